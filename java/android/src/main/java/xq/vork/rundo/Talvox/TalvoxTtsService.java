package xq.vork.rundo.Talvox;

import android.media.AudioFormat;
import android.os.Build;
import android.speech.tts.SynthesisCallback;
import android.speech.tts.SynthesisRequest;
import android.speech.tts.TextToSpeech;
import android.speech.tts.TextToSpeechService;
import android.speech.tts.Voice;

import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.util.ArrayList;
import java.util.HashSet;
import java.util.List;
import java.util.Locale;

/**
 * Android's speech service for Estonian on top of libetts.so.  The voice and
 * the dictionaries ship as assets; they are copied once into a directory of
 * their own version (VoiceData) and loaded with InitHTS on a worker thread:
 * the platform asks for the first load from onCreate on the main thread,
 * which must not wait for a copy of megabytes.  Until the load is over the
 * language counts as available, since the APK holds its data; a load that
 * failed makes it missing, and the next load request tries again.  Requests
 * arrive on the platform's one synthesis thread, which waits for the load;
 * onStop comes from another.  A request's TtsSpans are read as the app meant
 * them (SpanReader).
 */
public class TalvoxTtsService extends TextToSpeechService {
    /** ISO 639-3, as the platform names languages to an engine. */
    static final String LANGUAGE = "est";
    /** ISO 3166 alpha-3. */
    static final String COUNTRY = "EST";
    static final String VOICE_NAME = "et-EE-vork";
    static final String ASSET_DIR = "etts";
    /** The range SetProsodyHTS takes, in percent of normal. */
    static final int PROSODY_MIN = 25;
    static final int PROSODY_MAX = 400;

    private enum Load { NOT_STARTED, RUNNING, LOADED, FAILED }

    private final Object loadLock = new Object();
    private Load load = Load.NOT_STARTED;  // guarded by loadLock

    @Override
    protected int onIsLanguageAvailable(String lang, String country, String variant) {
        if (!LANGUAGE.equals(lang)) return TextToSpeech.LANG_NOT_SUPPORTED;
        synchronized (loadLock) {
            if (load == Load.FAILED) return TextToSpeech.LANG_MISSING_DATA;
        }
        return COUNTRY.equals(country) ? TextToSpeech.LANG_COUNTRY_AVAILABLE : TextToSpeech.LANG_AVAILABLE;
    }

    @Override
    protected String[] onGetLanguage() {
        return new String[] {LANGUAGE, COUNTRY, ""};
    }

    /** Never waits (the platform calls it on the main thread): starts the load and answers what is known now. */
    @Override
    protected int onLoadLanguage(String lang, String country, String variant) {
        int available = onIsLanguageAvailable(lang, country, variant);
        if (available != TextToSpeech.LANG_NOT_SUPPORTED) startLoad();
        return available;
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

    /** Never waits, as onLoadLanguage: ERROR for another voice, or when the last load failed. */
    @Override
    public int onLoadVoice(String voiceName) {
        if (onIsValidVoiceName(voiceName) != TextToSpeech.SUCCESS) return TextToSpeech.ERROR;
        int available = onIsLanguageAvailable(LANGUAGE, COUNTRY, "");
        startLoad();
        return available >= 0 ? TextToSpeech.SUCCESS : TextToSpeech.ERROR;
    }

    @Override
    protected void onStop() {
        // Never blocks; the running request returns within milliseconds.
        TalvoxService.StopHTS();
    }

    @Override
    protected void onSynthesizeText(SynthesisRequest request, SynthesisCallback callback) {
        CharSequence text = request.getCharSequenceText();
        String lang = request.getLanguage();
        boolean ours = onIsValidVoiceName(request.getVoiceName()) == TextToSpeech.SUCCESS
            || onIsLanguageAvailable(lang, request.getCountry(), request.getVariant()) != TextToSpeech.LANG_NOT_SUPPORTED;
        if (text == null || !ours) {
            fail(callback, TextToSpeech.ERROR_INVALID_REQUEST);
            return;
        }
        if (!awaitLoad()) {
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
        SpanReader pieces = SpanReader.of(text);
        int spoken;
        try {
            // The library's chunks are never larger than maxBytes.
            spoken = TalvoxService.SynthSegmentsHTS(pieces.texts(), pieces.interpretAs(), pieces.formats(), maxBytes,
                                                    forwarderFor(callback, pieces));
        } catch (RuntimeException e) {
            // Thrown by the platform's audioAvailable and handed on by the library.
            fail(callback, TextToSpeech.ERROR_SYNTHESIS);
            return;
        }
        if (spoken != 1) {
            fail(callback, TextToSpeech.ERROR_SYNTHESIS);
            return;
        }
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

    /** A request that failed: error(), then done(), which the platform wants after error() too. */
    private static void fail(SynthesisCallback callback, int code) {
        callback.error(code);
        callback.done();
    }

    /** The platform's rangeStart came with API 26: before it, the library is not asked for words at all. */
    private static MyCallback forwarderFor(SynthesisCallback callback, SpanReader pieces) {
        return Build.VERSION.SDK_INT >= 26 ? new RangeForwarder(callback, pieces) : new Forwarder(callback);
    }

    /** Hands each chunk on; once the platform refuses one (stopped, or its queue failed), the request ends. */
    private static class Forwarder extends MyCallback {
        final SynthesisCallback callback;

        Forwarder(SynthesisCallback callback) {
            this.callback = callback;
        }

        @Override
        public int audioAvailable(byte[] audio, int offset, int length) {
            // The platform copies the bytes before it returns.
            return callback.audioAvailable(audio, offset, length) == TextToSpeech.SUCCESS ? 0 : -1;
        }
    }

    /**
     * Also hands on where each word begins, so that an app's
     * UtteranceProgressListener.onRangeStart can highlight it: the library
     * calls rangeStart just before the chunk that holds the word's frame.
     */
    private static final class RangeForwarder extends Forwarder {
        private final SpanReader pieces;

        RangeForwarder(SynthesisCallback callback, SpanReader pieces) {
            super(callback);
            this.pieces = pieces;
        }

        /** The library counts in the pieces joined; the app, in its own text. */
        public void rangeStart(int frame, int start, int end) {
            int[] range = pieces.source(start, end);
            if (range != null) callback.rangeStart(frame, range[0], range[1]);
        }
    }

    /**
     * Starts the copy and load on a worker thread unless one runs or the
     * data is loaded; after a failed load, only when asked to load again
     * (onLoadLanguage, onLoadVoice), not for each request.
     */
    private void startLoad() {
        startLoad(true);
    }

    private void startLoad(boolean again) {
        synchronized (loadLock) {
            if (load == Load.RUNNING || load == Load.LOADED || (load == Load.FAILED && !again)) return;
            load = Load.RUNNING;
        }
        Thread worker = new Thread(this::runLoad, "etts-load");
        worker.setDaemon(true);
        worker.start();
    }

    private void runLoad() {
        boolean ok = false;
        try {
            File dir = new VoiceData(dataRoot(), this::openAsset).prepare();
            ok = TalvoxService.InitHTS(dir.getPath()) == 1;
        } catch (IOException | RuntimeException e) {
            ok = false;
        } finally {
            synchronized (loadLock) {
                load = ok ? Load.LOADED : Load.FAILED;
                loadLock.notifyAll();
            }
        }
    }

    /**
     * Starts the load if needed and waits for it (on the synthesis thread,
     * never the main one); true when the voice and both dictionaries are
     * loaded.
     */
    protected boolean awaitLoad() {
        startLoad(false);
        synchronized (loadLock) {
            while (load == Load.RUNNING) {
                try {
                    loadLock.wait();
                } catch (InterruptedException e) {
                    Thread.currentThread().interrupt();
                    return false;
                }
            }
            return load == Load.LOADED;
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
}
