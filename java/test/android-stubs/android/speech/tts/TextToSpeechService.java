package android.speech.tts;

import android.app.Service;

import java.util.List;

/** Declarations of the platform class, for compiling the sample service in the tests only. */
public abstract class TextToSpeechService extends Service {
    public TextToSpeechService() {
        // Real enough for a service made by a test.
    }

    /**
     * As the platform's: the service is made, then its language from the
     * settings (here always Estonian) is loaded, on the main thread.
     */
    public void onCreate() {
        onLoadLanguage("est", "EST", "");
    }

    protected abstract int onIsLanguageAvailable(String lang, String country, String variant);

    protected abstract String[] onGetLanguage();

    protected abstract int onLoadLanguage(String lang, String country, String variant);

    protected abstract void onStop();

    protected abstract void onSynthesizeText(SynthesisRequest request, SynthesisCallback callback);

    public List<Voice> onGetVoices() {
        throw new RuntimeException("Stub!");
    }

    public String onGetDefaultVoiceNameFor(String lang, String country, String variant) {
        throw new RuntimeException("Stub!");
    }

    public int onIsValidVoiceName(String voiceName) {
        throw new RuntimeException("Stub!");
    }

    public int onLoadVoice(String voiceName) {
        throw new RuntimeException("Stub!");
    }
}
