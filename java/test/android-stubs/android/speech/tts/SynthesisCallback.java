package android.speech.tts;

/** Declarations of the platform interface, for compiling the sample service in the tests only. */
public interface SynthesisCallback {
    int getMaxBufferSize();

    int start(int sampleRateInHz, int audioFormat, int channelCount);

    int audioAvailable(byte[] buffer, int offset, int length);

    int done();

    void error(int errorCode);

    /** API 26: the text from start to end is about to be spoken, at frame markerInFrames of the audio. */
    default void rangeStart(int markerInFrames, int start, int end) {}
}
