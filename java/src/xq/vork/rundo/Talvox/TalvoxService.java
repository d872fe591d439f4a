package xq.vork.rundo.Talvox;

/**
 * The Java face of the native Estonian synthesizer (libetts.so).  The calls
 * must not overlap: the library holds one engine and one analyser for the
 * whole process.
 */
public class TalvoxService {
    static {
        System.loadLibrary("etts");
    }

    /** Loads the voice and the dictionaries from a directory; always returns 1. */
    public static native int InitHTS(String dataroot);

    /**
     * Speaks a text: audio reaches cb in chunks of maxbufflen bytes before
     * the call returns; always returns 1.
     */
    public static native int SynthHTS(String text, int maxbufflen, MyCallback cb);

    /** Does nothing; the voice stays loaded until the library is unloaded. */
    public static native void ShutdownHTS();

    /** Whether later texts have numbers, symbols and abbreviations read aloud (on by default). */
    public static native void SetNormalizeHTS(boolean on);
}
