package android.content.res;

import java.io.IOException;
import java.io.InputStream;

/** Declarations of the platform class, for compiling the sample service in the tests only. */
public final class AssetManager {
    private AssetManager() {
        throw new RuntimeException("Stub!");
    }

    public InputStream open(String fileName) throws IOException {
        throw new RuntimeException("Stub!");
    }
}
