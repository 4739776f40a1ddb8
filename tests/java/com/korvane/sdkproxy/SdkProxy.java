// Test double of the native SDK, written from what the game expects of it: every static method the
// bridge calls, with those names and parameter types, records its call in `calls` and answers what
// the test set. The fire* helpers call the listeners the bridge handed over, from a new Java thread,
// as the real library does.
package com.korvane.sdkproxy;

import android.app.Activity;
import java.util.ArrayList;
import java.util.Collections;
import java.util.List;

public class SdkProxy {
    public static final List<String> calls = Collections.synchronizedList(new ArrayList<>());
    public static int constructed = 0;

    public static String config = "{}";
    public static boolean configThrows = false;
    public static boolean appInfoThrows = false;
    public static String appInfo = "";
    public static String channel = "test-channel";
    public static String appName = "Bakeshop";
    public static String packageName = "com.bakeshop.game";
    public static String versionName = "1.2.3";
    public static String versionCode = "42";
    public static boolean bannerLoaded, interstitialLoaded, videoLoaded;

    public static final List<OnExitListener> exitListeners = Collections.synchronizedList(new ArrayList<>());
    public static volatile OnAdListener bannerListener, interstitialListener, videoListener;

    public SdkProxy() {
        constructed++;
    }

    public static void reset() {
        calls.clear();
        constructed = 0;
        config = "{}";
        configThrows = false;
        appInfoThrows = false;
        appInfo = "";
        versionCode = "42";
        bannerLoaded = interstitialLoaded = videoLoaded = false;
        exitListeners.clear();
        bannerListener = interstitialListener = videoListener = null;
    }

    public static void clearCalls() {
        calls.clear();
    }

    private static String who(Activity a) {
        return a == null ? "null" : "activity";
    }

    // ---- what the bridge calls ----------------------------------------------------------------

    public static void init(Activity a) { calls.add("init(" + who(a) + ")"); }

    public static void showToast(Activity a, String msg, int duration) {
        calls.add("showToast(" + who(a) + "," + msg + "," + duration + ")");
    }

    public static String getConfig() {
        calls.add("getConfig()");
        if (configThrows) throw new IllegalStateException("configuration service is down");
        return config;
    }

    public static String getAppInfo(String dot, String k) {
        calls.add("getAppInfo(" + dot + "," + k + ")");
        if (appInfoThrows) throw new IllegalStateException("app info is broken");
        return appInfo;
    }

    public static void onMoreGame(Activity a) { calls.add("onMoreGame(" + who(a) + ")"); }
    public static String getChannel() { calls.add("getChannel()"); return channel; }
    public static String getAppName() { calls.add("getAppName()"); return appName; }
    public static String getPackageName() { calls.add("getPackageName()"); return packageName; }
    public static String getAppVersionName() { calls.add("getAppVersionName()"); return versionName; }
    public static String getAppVersionCode() { calls.add("getAppVersionCode()"); return versionCode; }

    public static void logEvent(String name, String data) { calls.add("logEvent(" + name + "," + data + ")"); }

    public static void onExit(Activity a, OnExitListener listener) {
        calls.add("onExit(" + who(a) + "," + (listener != null ? "listener" : "null") + ")");
        exitListeners.add(listener);
    }

    public static void openTerms(Activity a) { calls.add("openTerms(" + who(a) + ")"); }
    public static void openPrivacy(Activity a) { calls.add("openPrivacy(" + who(a) + ")"); }

    public static void loadBannerAd(Activity a, AdPosition position, OnAdListener listener) {
        calls.add("loadBannerAd(" + who(a) + "," + position + "," + (listener != null ? "listener" : "null") + ")");
        bannerListener = listener;
    }
    public static boolean isBannerAdLoaded(Activity a) { calls.add("isBannerAdLoaded(" + who(a) + ")"); return bannerLoaded; }
    public static void showBannerAd(Activity a) { calls.add("showBannerAd(" + who(a) + ")"); }
    public static void hideBannerAd(Activity a) { calls.add("hideBannerAd(" + who(a) + ")"); }
    public static void destroyBannerAd(Activity a) { calls.add("destroyBannerAd(" + who(a) + ")"); }

    public static void loadInterstitialAd(Activity a, OnAdListener listener) {
        calls.add("loadInterstitialAd(" + who(a) + "," + (listener != null ? "listener" : "null") + ")");
        interstitialListener = listener;
    }
    public static boolean isInterstitialAdLoaded(Activity a) { calls.add("isInterstitialAdLoaded(" + who(a) + ")"); return interstitialLoaded; }
    public static void showInterstitialAd(Activity a) { calls.add("showInterstitialAd(" + who(a) + ")"); }
    public static void destroyInterstitialAd(Activity a) { calls.add("destroyInterstitialAd(" + who(a) + ")"); }

    public static void loadRewardVideoAd(Activity a, OnAdListener listener) {
        calls.add("loadRewardVideoAd(" + who(a) + "," + (listener != null ? "listener" : "null") + ")");
        videoListener = listener;
    }
    public static boolean isRewardVideoAdLoaded(Activity a) { calls.add("isRewardVideoAdLoaded(" + who(a) + ")"); return videoLoaded; }
    public static void showRewardVideoAd(Activity a) { calls.add("showRewardVideoAd(" + who(a) + ")"); }
    public static void destroyRewardVideoAd(Activity a) { calls.add("destroyRewardVideoAd(" + who(a) + ")"); }

    // ---- test helpers: callbacks from the library's own thread --------------------------------

    private static void onOtherThread(Runnable r) throws InterruptedException {
        Thread t = new Thread(r, "sdk");
        t.start();
        t.join();
    }

    // Answers exit request number `index` (0 = the first).
    public static void fireExit(int index, boolean confirm) throws InterruptedException {
        OnExitListener l = exitListeners.get(index);
        onOtherThread(() -> {
            if (confirm) l.onExitConfirm();
            else l.onExitCancel();
        });
    }

    // `which`: "banner", "interstitial" or "video"; `event`: the listener method's name.
    public static void fireAd(String which, String event, String text, float amount) throws InterruptedException {
        OnAdListener l = which.equals("banner") ? bannerListener : which.equals("interstitial") ? interstitialListener : videoListener;
        if (l == null) throw new IllegalStateException("no " + which + " listener was handed over");
        onOtherThread(() -> {
            switch (event) {
                case "onAdLoaded": l.onAdLoaded(); break;
                case "onAdFailed": l.onAdFailed(text); break;
                case "onAdOpened": l.onAdOpened(); break;
                case "onAdClosed": l.onAdClosed(); break;
                case "onAdLeftApplication": l.onAdLeftApplication(); break;
                case "onAdStarted": l.onAdStarted(); break;
                case "onAdRewarded": l.onAdRewarded(text, amount); break;
                case "onAdCompleted": l.onAdCompleted(); break;
                default: throw new IllegalArgumentException(event);
            }
        });
    }
}
