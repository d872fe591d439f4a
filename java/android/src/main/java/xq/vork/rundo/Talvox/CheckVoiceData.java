package xq.vork.rundo.Talvox;

import android.app.Activity;
import android.content.Intent;
import android.os.Bundle;
import android.speech.tts.TextToSpeech;

import java.io.IOException;
import java.io.InputStream;
import java.util.ArrayList;

/**
 * The platform's CHECK_TTS_DATA: answers the one voice, "est-EST", as
 * available when the APK holds its data files, else as unavailable.
 */
public class CheckVoiceData extends Activity {
    /** The voice as the platform lists it: ISO 639-3 language, ISO 3166 alpha-3 country. */
    static final String VOICE = TalvoxTtsService.LANGUAGE + "-" + TalvoxTtsService.COUNTRY;

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        ArrayList<String> available = new ArrayList<>();
        ArrayList<String> unavailable = new ArrayList<>();
        (VoiceData.inAssets(this::openAsset) ? available : unavailable).add(VOICE);
        Intent result = new Intent();
        result.putStringArrayListExtra(TextToSpeech.Engine.EXTRA_AVAILABLE_VOICES, available);
        result.putStringArrayListExtra(TextToSpeech.Engine.EXTRA_UNAVAILABLE_VOICES, unavailable);
        setResult(available.isEmpty() ? TextToSpeech.Engine.CHECK_VOICE_DATA_FAIL
                                      : TextToSpeech.Engine.CHECK_VOICE_DATA_PASS, result);
        finish();
    }

    /** One data file of the APK's assets. */
    protected InputStream openAsset(String name) throws IOException {
        return getAssets().open(TalvoxTtsService.ASSET_DIR + "/" + name);
    }
}
