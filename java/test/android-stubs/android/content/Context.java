package android.content;

import android.content.res.AssetManager;

import java.io.File;

/** Declarations of the platform class, for compiling the sample service in the tests only. */
public abstract class Context {
    public abstract AssetManager getAssets();

    public abstract File getNoBackupFilesDir();
}
