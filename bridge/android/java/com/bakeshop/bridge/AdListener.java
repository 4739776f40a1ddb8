// The game's listener for one ad client. `peer` names the client on the game's side; a client that
// is gone simply hears nothing.
package com.bakeshop.bridge;

import com.korvane.sdkproxy.OnAdListener;

public final class AdListener implements OnAdListener {
    static final int LOADED = 0, FAILED = 1, OPENED = 2, CLOSED = 3, LEFT_APPLICATION = 4, STARTED = 5, REWARDED = 6,
                     COMPLETED = 7;

    private final long peer;

    public AdListener(long peer) {
        this.peer = peer;
    }

    private static native void event(long peer, int what, String text, float amount);

    @Override public void onAdLoaded() { event(peer, LOADED, null, 0); }
    @Override public void onAdFailed(String errorReason) { event(peer, FAILED, errorReason, 0); }
    @Override public void onAdOpened() { event(peer, OPENED, null, 0); }
    @Override public void onAdClosed() { event(peer, CLOSED, null, 0); }
    @Override public void onAdLeftApplication() { event(peer, LEFT_APPLICATION, null, 0); }
    @Override public void onAdStarted() { event(peer, STARTED, null, 0); }
    @Override public void onAdRewarded(String type, float amount) { event(peer, REWARDED, type, amount); }
    @Override public void onAdCompleted() { event(peer, COMPLETED, null, 0); }
}
