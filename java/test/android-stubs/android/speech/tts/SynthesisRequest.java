package android.speech.tts;

import android.os.Bundle;

/**
 * Declarations of the platform class, for compiling the sample service in
 * the tests only.  Real enough for a test to make requests: the platform's
 * package-private setters fill what the getters give (TestRequests sets them).
 */
public final class SynthesisRequest {
    private final CharSequence text;
    private String language = "";
    private String country = "";
    private String variant = "";
    private String voiceName = "";
    private int speechRate = 100;
    private int pitch = 100;

    public SynthesisRequest(CharSequence text, Bundle params) {
        this.text = text;
    }

    public CharSequence getCharSequenceText() {
        return text;
    }

    public String getLanguage() {
        return language;
    }

    public String getCountry() {
        return country;
    }

    public String getVariant() {
        return variant;
    }

    public String getVoiceName() {
        return voiceName;
    }

    public int getSpeechRate() {
        return speechRate;
    }

    public int getPitch() {
        return pitch;
    }

    void setLanguage(String language, String country, String variant) {
        this.language = language;
        this.country = country;
        this.variant = variant;
    }

    void setVoiceName(String voiceName) {
        this.voiceName = voiceName;
    }

    void setSpeechRate(int speechRate) {
        this.speechRate = speechRate;
    }

    void setPitch(int pitch) {
        this.pitch = pitch;
    }
}
