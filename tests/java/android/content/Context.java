// Test double: just enough of the platform's context for the bridge's toast.
package android.content;

public class Context {
    public Context getApplicationContext() {
        return this;
    }
}
