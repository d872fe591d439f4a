package android.app;

import android.content.ContextWrapper;

/** Declarations of the platform class, for compiling the sample service in the tests only. */
public abstract class Service extends ContextWrapper {
    public Service() {
        super(null);
    }
}
