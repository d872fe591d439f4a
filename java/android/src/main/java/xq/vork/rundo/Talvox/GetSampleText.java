package xq.vork.rundo.Talvox;

import android.app.Activity;
import android.content.Intent;
import android.os.Bundle;
import android.speech.tts.TextToSpeech;

/**
 * The platform's GET_SAMPLE_TEXT: the sentence the settings speak to let
 * the user hear the voice, for Estonian (the request's "language" extra,
 * or none); another language is not supported.
 */
public class GetSampleText extends Activity {
    static final String SAMPLE = "Tere! Nii kõlab eesti keele kõnesüntees.";

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        Intent request = getIntent();
        String lang = request != null ? request.getStringExtra("language") : null;
        boolean ours = lang == null || lang.isEmpty() || TalvoxTtsService.LANGUAGE.equals(lang) || "et".equals(lang);
        Intent result = new Intent();
        if (ours) result.putExtra(TextToSpeech.Engine.EXTRA_SAMPLE_TEXT, SAMPLE);
        setResult(ours ? TextToSpeech.LANG_AVAILABLE : TextToSpeech.LANG_NOT_SUPPORTED, result);
        finish();
    }
}
