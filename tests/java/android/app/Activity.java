// Test double: the running activity. Its user-interface thread is a fresh Java thread per task, so
// the bridge's toast really arrives from another thread; tests wait for it with awaitUiThread().
package android.app;

import android.content.Context;

public class Activity extends Context {
    private Thread lastUiTask;

    public synchronized void runOnUiThread(Runnable task) {
        lastUiTask = new Thread(task, "ui");
        lastUiTask.start();
    }

    public void awaitUiThread() throws InterruptedException {
        Thread t;
        synchronized (this) {
            t = lastUiTask;
        }
        if (t != null) t.join();
    }
}
