// Test double: the host application's activity with its own entry points, which record their calls.
package com.bakeshop.test;

import android.app.Activity;
import com.korvane.sdkproxy.SdkProxy;

public class TestActivity extends Activity {
    public void HideSplash() { SdkProxy.calls.add("activity.HideSplash()"); }
    public void OpenTerms() { SdkProxy.calls.add("activity.OpenTerms()"); }
    public void OpenPrivacy() { SdkProxy.calls.add("activity.OpenPrivacy()"); }
    public void OpenHelp() { throw new IllegalStateException("the help page is broken"); }
}
