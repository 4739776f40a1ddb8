// Test double: records every toast shown as "text|duration".
package android.widget;

import android.content.Context;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

public class Toast {
    public static final int LENGTH_SHORT = 0;
    public static final int LENGTH_LONG = 1;
    public static final List<String> shown = Collections.synchronizedList(new ArrayList<>());

    private final CharSequence text;
    private final int duration;

    private Toast(CharSequence text, int duration) {
        this.text = text;
        this.duration = duration;
    }

    public static Toast makeText(Context context, CharSequence text, int duration) {
        if (context == null) throw new IllegalArgumentException("no context");
        return new Toast(text, duration);
    }

    public void show() {
        shown.add(text + "|" + duration);
    }
}
