package android.speech.tts;

/** For the tests: a request as the platform fills it, through its package-private setters. */
public final class TestRequests {
    public static SynthesisRequest make(CharSequence text, String lang, String country, String voiceName, int rate,
                                        int pitch) {
        SynthesisRequest r = new SynthesisRequest(text, null);
        r.setLanguage(lang, country, "");
        r.setVoiceName(voiceName);
        r.setSpeechRate(rate);
        r.setPitch(pitch);
        return r;
    }

    private TestRequests() {}
}
