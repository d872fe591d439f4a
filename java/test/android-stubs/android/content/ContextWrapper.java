package android.content;

import android.content.res.AssetManager;

import java.io.File;

/** Declarations of the platform class, for compiling the sample service in the tests only. */
public class ContextWrapper extends Context {
    public ContextWrapper(Context base) {
        // Real enough for a service made by a test: the platform only stores base.
    }

    @Override
    public AssetManager getAssets() {
        throw new RuntimeException("Stub!");
    }

    @Override
    public File getNoBackupFilesDir() {
        throw new RuntimeException("Stub!");
    }
}
