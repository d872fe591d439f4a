package xq.vork.rundo.Talvox;

import android.media.AudioFormat;
import android.speech.tts.SynthesisCallback;
import android.speech.tts.SynthesisRequest;
import android.speech.tts.TextToSpeech;
import android.speech.tts.TextToSpeechService;
import android.speech.tts.Voice;

import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;

/**
 * Android's speech service for Estonian on top of libetts.so.  The voice and
 * the dictionaries ship as assets; they are copied once into a directory of
 * their own version, which appears whole or not at all (it is filled under a
 * scratch name and renamed), and loaded with InitHTS on first use.  Requests
 * arrive on the platform's one synthesis thread; onStop comes from another.
 */
public class TalvoxTtsService extends TextToSpeechService {
    /** ISO 639-3, as the platform names languages to an engine. */
    static final String LANGUAGE = "est";
    /** ISO 3166 alpha-3. */
    static final String COUNTRY = "EST";
    static final String VOICE_NAME = "et-EE-vork";
    /** Raise it whenever the assets change: the old copy is then replaced. */
    static final int DATA_VERSION = 1;
    static final String ASSET_DIR = "etts";
    static final String[] DATA_FILES = {"vork.htsvoice", "stems.gzxt", "format.gzxt"};
    /** The range SetProsodyHTS takes, in percent of normal. */
    static final int PROSODY_MIN = 25;
    static final int PROSODY_MAX = 400;

    private final Object loadLock = new Object();
    private boolean loaded;  // guarded by loadLock

    @Override
    protected int onIsLanguageAvailable(String lang, String country, String variant) {
        if (!LANGUAGE.equals(lang)) return TextToSpeech.LANG_NOT_SUPPORTED;
        return COUNTRY.equals(country) ? TextToSpeech.LANG_COUNTRY_AVAILABLE : TextToSpeech.LANG_AVAILABLE;
    }

    @Override
    protected String[] onGetLanguage() {
        return new String[] {LANGUAGE, COUNTRY, ""};
    }

    @Override
    protected int onLoadLanguage(String lang, String country, String variant) {
        int available = onIsLanguageAvailable(lang, country, variant);
        if (available < 0) return available;
        return ensureLoaded() ? available : TextToSpeech.LANG_MISSING_DATA;
    }

    @Override
    public List<Voice> onGetVoices() {
        List<Voice> voices = new ArrayList<>();
        voices.add(new Voice(VOICE_NAME, new Locale("et", "EE"), Voice.QUALITY_NORMAL, Voice.LATENCY_NORMAL, false,
                             new HashSet<String>()));
        return voices;
    }

    @Override
    public String onGetDefaultVoiceNameFor(String lang, String country, String variant) {
        return onIsLanguageAvailable(lang, country, variant) >= 0 ? VOICE_NAME : null;
    }

    @Override
    public int onIsValidVoiceName(String voiceName) {
        return VOICE_NAME.equals(voiceName) ? TextToSpeech.SUCCESS : TextToSpeech.ERROR;
    }

    @Override
    public int onLoadVoice(String voiceName) {
        if (onIsValidVoiceName(voiceName) != TextToSpeech.SUCCESS) return TextToSpeech.ERROR;
        return ensureLoaded() ? TextToSpeech.SUCCESS : TextToSpeech.ERROR;
    }

    @Override
    protected void onStop() {
        // Never blocks; the running SynthHTS returns within milliseconds.
        TalvoxService.StopHTS();
    }

    @Override
    protected void onSynthesizeText(SynthesisRequest request, SynthesisCallback callback) {
        CharSequence text = request.getCharSequenceText();
        String lang = request.getLanguage();
        boolean ours = onIsValidVoiceName(request.getVoiceName()) == TextToSpeech.SUCCESS
            || onIsLanguageAvailable(lang, request.getCountry(), request.getVariant()) >= 0;
        if (text == null || !ours) {
            fail(callback, TextToSpeech.ERROR_INVALID_REQUEST);
            return;
        }
        if (!ensureLoaded()) {
            fail(callback, TextToSpeech.ERROR_NOT_INSTALLED_YET);
            return;
        }
        int rate = TalvoxService.GetSampleRateHTS();
        int maxBytes = callback.getMaxBufferSize();
        // Two bytes a sample: a buffer that holds none cannot take audio.
        if (rate <= 0 || maxBytes < 2) {
            fail(callback, TextToSpeech.ERROR_SYNTHESIS);
            return;
        }
        if (callback.start(rate, AudioFormat.ENCODING_PCM_16BIT, 1) != TextToSpeech.SUCCESS) {
            callback.done();  // stopped before it began
            return;
        }
        TalvoxService.SetProsodyHTS(prosody(request.getSpeechRate()), prosody(request.getPitch()));
        Forwarder forwarder = new Forwarder(callback);
        // The library's chunks are never larger than maxBytes.
        TalvoxService.SynthHTS(text.toString(), maxBytes, forwarder);
        callback.done();
    }

    /**
     * A percentage from the platform as SetProsodyHTS takes it: 100 is
     * normal; the platform's settings reach 10 and 600 and apps may send any
     * int; what is not positive means normal.
     */
    static int prosody(int percent) {
        if (percent <= 0) return 100;
        return Math.max(PROSODY_MIN, Math.min(PROSODY_MAX, percent));
    }

    private static void fail(SynthesisCallback callback, int code) {
        callback.error(code);
        callback.done();
    }

    /** Hands each chunk on; once the platform refuses one (stopped, or its queue failed), the request ends. */
    private static final class Forwarder extends MyCallback {
        private final SynthesisCallback callback;

        Forwarder(SynthesisCallback callback) {
            this.callback = callback;
        }

        @Override
        public int audioAvailable(byte[] audio, int offset, int length) {
            // The platform copies the bytes before it returns.
            return callback.audioAvailable(audio, offset, length) == TextToSpeech.SUCCESS ? 0 : -1;
        }
    }

    /** Copies the data when needed and loads it; true when the voice and both dictionaries are loaded. */
    boolean ensureLoaded() {
        synchronized (loadLock) {
            if (loaded) return true;
            File dir;
            try {
                dir = prepareData();
            } catch (IOException e) {
                return false;
            }
            loaded = TalvoxService.InitHTS(dir.getPath()) == 1;
            return loaded;
        }
    }

    /** Where the copies of the data live; not backed up, since the APK holds them. */
    protected File dataRoot() {
        return new File(getNoBackupFilesDir(), "etts");
    }

    /** One data file of the APK's assets. */
    protected InputStream openAsset(String name) throws IOException {
        return getAssets().open(ASSET_DIR + "/" + name);
    }

    /**
     * The directory of this version's data, copied from the assets unless a
     * copy is there.  A copy is filled under a scratch name and renamed, so
     * a directory of that name is always whole; older versions are removed.
     */
    File prepareData() throws IOException {
        File root = dataRoot();
        File dir = new File(root, "data-" + DATA_VERSION);
        if (dir.isDirectory()) return dir;
        File scratch = new File(root, "copying-" + DATA_VERSION);
        deleteTree(scratch);
        if (!scratch.mkdirs()) throw new IOException("cannot make " + scratch);
        try {
            byte[] buf = new byte[64 * 1024];
            for (String name : DATA_FILES) {
                try (InputStream in = openAsset(name);
                     FileOutputStream out = new FileOutputStream(new File(scratch, name))) {
                    for (int n; (n = in.read(buf)) > 0;) out.write(buf, 0, n);
                    // On disk before the rename makes the directory count as whole.
                    out.getFD().sync();
                }
            }
            if (!scratch.renameTo(dir)) throw new IOException("cannot rename " + scratch + " to " + dir);
        } finally {
            deleteTree(scratch);
        }
        File[] all = root.listFiles();
        if (all != null) {
            for (File f : all)
                if (!f.equals(dir)) deleteTree(f);
        }
        return dir;
    }

    private static void deleteTree(File f) {
        File[] children = f.listFiles();
        if (children != null) {
            for (File c : children) deleteTree(c);
        }
        f.delete();
    }
}
