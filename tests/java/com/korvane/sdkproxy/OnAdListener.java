// Test double of the native SDK's ad listener.
package com.korvane.sdkproxy;

public interface OnAdListener {
    void onAdLoaded();

    void onAdFailed(String errorReason);

    void onAdOpened();

    void onAdClosed();

    void onAdLeftApplication();

    void onAdStarted();

    void onAdRewarded(String type, float amount);

    void onAdCompleted();
}
