// Test double of the native SDK's exit listener.
package com.korvane.sdkproxy;

public interface OnExitListener {
    void onExitConfirm();

    void onExitCancel();
}
