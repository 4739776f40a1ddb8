// Shows one short system toast; handed to the activity to run on its user-interface thread.
package com.bakeshop.bridge;

import android.content.Context;
import android.widget.Toast;

public final class ToastTask implements Runnable {
    private final Context context;
    private final String text;

    public ToastTask(Context context, String text) {
        this.context = context;
        this.text = text;
    }

    @Override public void run() {
        Toast.makeText(context, text, Toast.LENGTH_SHORT).show();
    }
}
