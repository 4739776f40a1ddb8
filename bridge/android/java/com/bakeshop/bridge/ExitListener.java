// The game's answer object for one exit request: the native library calls it, the game hears it.
package com.bakeshop.bridge;

import com.korvane.sdkproxy.OnExitListener;

public final class ExitListener implements OnExitListener {
    @Override public native void onExitConfirm();
    @Override public native void onExitCancel();
}
