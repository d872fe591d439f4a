package xq.vork.rundo.Talvox;

/**
 * The Java face of the native Estonian synthesizer (libetts.so).  The library
 * holds one engine and one analyser for the whole process: InitHTS, SynthHTS,
 * SynthSegmentsHTS and ShutdownHTS take turns (a second caller waits for the first), while
 * StopHTS, SetProsodyHTS and GetSampleRateHTS may be called from any thread
 * at any time and never wait.
 */
public class TalvoxService {
    static {
        System.loadLibrary("etts");
    }

    /**
     * Loads the voice and the dictionaries from a directory and resets rate
     * and pitch to normal; waits for a running request.  Returns 1 when the
     * voice and both dictionaries loaded; 0 when something failed (nothing
     * is loaded then), when dataroot is null, or when called from inside
     * audioAvailable of a running request.
     */
    public static native int InitHTS(String dataroot);

    /**
     * Speaks a text: audio reaches cb in chunks of maxbufflen bytes before
     * the call returns.  Blocks until the text is spoken or the request is
     * ended by StopHTS, by a negative result of cb or by an exception thrown
     * by cb (which is then thrown from here).  A call from inside cb is
     * refused.  Always returns 1.
     */
    public static native int SynthHTS(String text, int maxbufflen, MyCallback cb);

    /**
     * Speaks texts one after another as one text, as SynthHTS speaks its
     * text, each texts[i] with interpretAs[i] read as SSML's say-as of that
     * name reads it ("characters", "spell-out", "digits", "telephone",
     * "date" with formats[i] the order of its parts such as "dmy",
     * "cardinal", "ordinal"; null, or either array null: plain text).  Ends
     * early as SynthHTS does.  Returns 1 when the text was spoken (or ended
     * early), 0 when nothing could be spoken: no voice is loaded, the call
     * came from inside cb, texts is null or the arrays differ in length.
     */
    public static native int SynthSegmentsHTS(String[] texts, String[] interpretAs, String[] formats, int maxbufflen,
                                              MyCallback cb);

    /** Waits for a running request, then does nothing; the voice stays loaded. */
    public static native void ShutdownHTS();

    /**
     * Ends the running SynthHTS (and those waiting for their turn) promptly;
     * at most one more chunk reaches its callback after this returns.  A stop
     * when nothing runs has no effect on later requests.  Never blocks.
     */
    public static native void StopHTS();

    /**
     * Speech rate and pitch in percent, as Android's SynthesisRequest gives
     * them (100 is normal, 200 twice as fast or an octave higher; clamped to
     * 25..400), for the requests that begin after this call, until the next
     * call or InitHTS.
     */
    public static native void SetProsodyHTS(int rate, int pitch);

    /** The loaded voice's sampling rate in Hz, 0 when no voice is loaded. */
    public static native int GetSampleRateHTS();

    /** Whether later texts have numbers, symbols and abbreviations read aloud (on by default). */
    public static native void SetNormalizeHTS(boolean on);

    /**
     * Whether later texts are spoken phrase by phrase (on by default): each
     * sentence is cut at its pauses, so its first audio comes after the
     * first phrase's work instead of the whole sentence's.  Off, each
     * sentence is made in one piece, sample for sample as from its label file.
     */
    public static native void SetPhraseStreamingHTS(boolean on);

    /** Punctuation levels of SetPunctuationHTS, as speech-dispatcher and screen readers name them. */
    public static final int PUNCTUATION_NONE = 0;
    public static final int PUNCTUATION_SOME = 1;
    public static final int PUNCTUATION_MOST = 2;
    public static final int PUNCTUATION_ALL = 3;

    /**
     * Which punctuation marks later texts read aloud by name, said before
     * the mark (which still ends its sentence or phrase), while numbers and
     * symbols are read aloud: PUNCTUATION_NONE (the default), _SOME (symbols
     * such as # % & * + / @), _MOST (also brackets, quotes, dashes, ";" and
     * ":") or _ALL (every mark).  Another value leaves the setting as it is.
     * Any thread, at any time; never waits.
     */
    public static native void SetPunctuationHTS(int level);
}
