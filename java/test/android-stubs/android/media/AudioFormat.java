package android.media;

/** Declarations of the platform class, for compiling the sample service in the tests only. */
public final class AudioFormat {
    public static final int ENCODING_PCM_16BIT = 2;

    private AudioFormat() {
        throw new RuntimeException("Stub!");
    }
}
