import android.speech.tts.SynthesisCallback;
import android.speech.tts.SynthesisRequest;
import android.speech.tts.TestRequests;
import android.speech.tts.TextToSpeech;
import android.speech.tts.Voice;

import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

import xq.vork.rundo.Talvox.TalvoxTtsService;

/**
 * The sample Android service, driven as the platform drives it, through the
 * real libetts.so: requests made as the platform fills them, a callback that
 * behaves like the platform's, the data copied from "assets" (a directory).
 */
public class TtsServiceTest {
    static final String[] FILES = {"vork.htsvoice", "stems.gzxt", "format.gzxt"};
    static final String VOICE = "et-EE-vork";
    static final String TEXT = "Tere, maailm! Kuidas läheb?";
    static final String LONG = "Eesti keel on läänemeresoome keel, mida räägib emakeelena umbes miljon inimest. "
        + "Kirjakeel põhineb põhjaeesti murretel, aga lõunaeesti murded on omapärased ja vanad. "
        + "Hommikul paistis päike, päeval tuli pilvi juurde, õhtul sadas vihma ja tuul oli tugev.";

    /** The service with its data root and assets in directories of the test. */
    static final class TestService extends TalvoxTtsService {
        final Path root;
        final Path assets;
        int assetOpens;

        TestService(Path root, Path assets) {
            this.root = root;
            this.assets = assets;
        }

        @Override
        protected File dataRoot() {
            return root.toFile();
        }

        @Override
        protected InputStream openAsset(String name) throws IOException {
            assetOpens++;
            return Files.newInputStream(assets.resolve(name));
        }

        void synth(SynthesisRequest r, SynthesisCallback cb) { onSynthesizeText(r, cb); }

        void stop() { onStop(); }

        int available(String lang, String country) { return onIsLanguageAvailable(lang, country, ""); }

        int loadLanguage(String lang, String country) { return onLoadLanguage(lang, country, ""); }

        String[] language() { return onGetLanguage(); }
    }

    /** Records what the service calls, in order; answers SUCCESS as the platform does while it plays. */
    static final class FakeCallback implements SynthesisCallback {
        final int max;
        final List<String> events = new ArrayList<>();
        final ByteArrayOutputStream audio = new ByteArrayOutputStream();
        int chunks;
        int badChunks;  // empty, odd, or larger than max
        int[] started;
        int errorCode;
        Runnable onFirstChunk;

        FakeCallback(int max) { this.max = max; }

        private void note(String e) {
            if (events.isEmpty() || !events.get(events.size() - 1).equals(e) || !e.equals("audio")) events.add(e);
        }

        @Override public int getMaxBufferSize() { return max; }

        @Override public int start(int sampleRateInHz, int audioFormat, int channelCount) {
            note("start");
            started = new int[] {sampleRateInHz, audioFormat, channelCount};
            return TextToSpeech.SUCCESS;
        }

        @Override public int audioAvailable(byte[] buffer, int offset, int length) {
            note("audio");
            if (length <= 0 || length > max || length % 2 != 0 || offset < 0 || offset + length > buffer.length)
                badChunks++;
            audio.write(buffer, offset, length);
            if (++chunks == 1 && onFirstChunk != null) onFirstChunk.run();
            return TextToSpeech.SUCCESS;
        }

        @Override public int done() {
            note("done");
            return TextToSpeech.SUCCESS;
        }

        @Override public void error(int code) {
            note("error");
            errorCode = code;
        }

        String order() { return String.join(" ", events); }
    }

    static FakeCallback speak(TestService s, String text, int max, int rate, int pitch) {
        FakeCallback cb = new FakeCallback(max);
        s.synth(TestRequests.make(text, "est", "EST", "", rate, pitch), cb);
        return cb;
    }

    static String[] listed(Path dir) {
        String[] names = dir.toFile().list();
        if (names == null) return new String[0];
        Arrays.sort(names);
        return names;
    }

    static void deleteTree(File f) {
        File[] children = f.listFiles();
        if (children != null)
            for (File c : children) deleteTree(c);
        f.delete();
    }

    public static void main(String[] args) throws Exception {
        Path demo = Paths.get(args[0]);
        Path scratch = Paths.get(args[1], "ttsservice");
        deleteTree(scratch.toFile());  // a copy from an earlier run would count as made
        Files.createDirectories(scratch);

        // Languages and voices, as the platform asks.
        TestService s = new TestService(scratch.resolve("root"), demo);
        Check.equal(TextToSpeech.LANG_COUNTRY_AVAILABLE, s.available("est", "EST"), "est-EST");
        Check.equal(TextToSpeech.LANG_AVAILABLE, s.available("est", ""), "est");
        Check.equal(TextToSpeech.LANG_AVAILABLE, s.available("est", "FIN"), "est-FIN");
        Check.equal(TextToSpeech.LANG_NOT_SUPPORTED, s.available("fin", "FIN"), "fin-FIN");
        Check.equal(TextToSpeech.LANG_NOT_SUPPORTED, s.available(null, null), "no language");
        Check.that(Arrays.equals(new String[] {"est", "EST", ""}, s.language()), "onGetLanguage");
        List<Voice> voices = s.onGetVoices();
        Check.that(voices.size() == 1 && voices.get(0).getName().equals(VOICE)
                   && voices.get(0).getLocale().getISO3Language().equals("est"), "onGetVoices: one Estonian voice");
        Check.equal(TextToSpeech.SUCCESS, s.onIsValidVoiceName(VOICE), "onIsValidVoiceName of the voice");
        Check.equal(TextToSpeech.ERROR, s.onIsValidVoiceName("en-US-x"), "onIsValidVoiceName of another");
        Check.equal(TextToSpeech.ERROR, s.onLoadVoice("en-US-x"), "onLoadVoice of another");
        Check.that(VOICE.equals(s.onGetDefaultVoiceNameFor("est", "EST", "")), "default voice for est");

        // The data is copied once, into its version's directory; leftovers of
        // an older version and of a copy that was cut short go.
        Files.createDirectories(scratch.resolve("root/data-0"));
        Files.write(scratch.resolve("root/data-0/vork.htsvoice"), new byte[10]);
        Files.createDirectories(scratch.resolve("root/copying-1"));
        Files.write(scratch.resolve("root/copying-1/vork.htsvoice"), new byte[10]);
        Check.equal(TextToSpeech.SUCCESS, s.onLoadVoice(VOICE), "onLoadVoice");
        Check.that(Arrays.equals(new String[] {"data-1"}, listed(s.root)), "the data root holds one version: "
                   + Arrays.toString(listed(s.root)));
        for (String f : FILES)
            Check.that(Arrays.equals(Files.readAllBytes(demo.resolve(f)), Files.readAllBytes(s.root.resolve("data-1/" + f))),
                       "copy of " + f);
        Check.equal(3, s.assetOpens, "assets read for the first load");
        TestService again = new TestService(s.root, demo);
        Check.equal(TextToSpeech.LANG_COUNTRY_AVAILABLE, again.loadLanguage("est", "EST"), "onLoadLanguage");
        Check.equal(0, again.assetOpens, "assets read once the copy is there");

        // Start, audio in chunks of at most the platform's buffer, done.
        FakeCallback reference = speak(s, TEXT, 4096, 100, 100);
        Check.that("start audio done".equals(reference.order()), "order: " + reference.order());
        Check.that(reference.started != null && reference.started[0] == 16000 && reference.started[1] == 2
                   && reference.started[2] == 1, "start(16000, ENCODING_PCM_16BIT, 1)");
        Check.that(reference.audio.size() > 16000, "audio of the text");
        for (int max : new int[] {8192, 1000, 333, 2}) {
            FakeCallback cb = speak(s, max == 2 ? "Tere." : TEXT, max, 100, 100);
            Check.that("start audio done".equals(cb.order()), max + ": order " + cb.order());
            Check.equal(0, cb.badChunks, max + ": chunks empty, odd or over the buffer size");
            if (max != 2)
                Check.that(Arrays.equals(reference.audio.toByteArray(), cb.audio.toByteArray()),
                           max + ": the same audio in other chunks");
        }
        FakeCallback tiny = speak(s, TEXT, 1, 100, 100);
        Check.that("error done".equals(tiny.order()) && tiny.errorCode == TextToSpeech.ERROR_SYNTHESIS,
                   "a buffer without room for a sample: " + tiny.order());
        FakeCallback foreign = new FakeCallback(4096);
        s.synth(TestRequests.make(TEXT, "fin", "FIN", "", 100, 100), foreign);
        Check.that("error done".equals(foreign.order()) && foreign.errorCode == TextToSpeech.ERROR_INVALID_REQUEST,
                   "a request in another language: " + foreign.order());
        FakeCallback byVoice = new FakeCallback(4096);
        s.synth(TestRequests.make(TEXT, "", "", VOICE, 100, 100), byVoice);
        Check.that(Arrays.equals(reference.audio.toByteArray(), byVoice.audio.toByteArray()), "a request by voice name");

        // Rate and pitch over the platform's whole range; beyond 25..400 they are clamped.
        int normal = reference.audio.size();
        int fast = speak(s, TEXT, 4096, 200, 100).audio.size();
        int slow = speak(s, TEXT, 4096, 50, 100).audio.size();
        Check.that(fast < normal * 0.6 && slow > normal * 1.6, "rate: 200 " + fast + ", 100 " + normal + ", 50 " + slow);
        int[][] sameAs = {{1000, 400}, {10, 25}, {0, 100}, {-7, 100}};
        for (int[] p : sameAs) {
            Check.that(Arrays.equals(speak(s, TEXT, 4096, p[0], 100).audio.toByteArray(),
                                     speak(s, TEXT, 4096, p[1], 100).audio.toByteArray()),
                       "rate " + p[0] + " speaks as " + p[1]);
            Check.that(Arrays.equals(speak(s, TEXT, 4096, 100, p[0]).audio.toByteArray(),
                                     speak(s, TEXT, 4096, 100, p[1]).audio.toByteArray()),
                       "pitch " + p[0] + " speaks as " + p[1]);
        }
        byte[] high = speak(s, TEXT, 4096, 100, 200).audio.toByteArray();
        Check.that(high.length == normal && !Arrays.equals(high, reference.audio.toByteArray()),
                   "pitch 200: as long, other audio");

        // onStop from another thread ends the request even while the
        // callback still answers SUCCESS.
        FakeCallback whole = speak(s, LONG, 4096, 100, 100);
        FakeCallback stopped = new FakeCallback(4096);
        stopped.onFirstChunk = () -> {
            Thread t = new Thread(s::stop);
            t.start();
            try {
                t.join();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        };
        s.synth(TestRequests.make(LONG, "est", "EST", "", 100, 100), stopped);
        Check.that("start audio done".equals(stopped.order()), "stopped: order " + stopped.order());
        Check.that(stopped.chunks <= 2 && whole.chunks > 20, "chunks: stopped " + stopped.chunks + ", whole " + whole.chunks);
        Check.that(Arrays.equals(reference.audio.toByteArray(), speak(s, TEXT, 4096, 100, 100).audio.toByteArray()),
                   "the request after a stop is whole");

        // Missing or damaged data: error(), and nothing half-copied stays.
        Path partial = scratch.resolve("assets-without-stems");
        Path damaged = scratch.resolve("assets-damaged-voice");
        for (Path p : new Path[] {partial, damaged}) {
            Files.createDirectories(p);
            for (String f : FILES) Files.copy(demo.resolve(f), p.resolve(f), java.nio.file.StandardCopyOption.REPLACE_EXISTING);
        }
        Files.delete(partial.resolve("stems.gzxt"));
        byte[] voice = Files.readAllBytes(demo.resolve("vork.htsvoice"));
        Files.write(damaged.resolve("vork.htsvoice"), Arrays.copyOf(voice, voice.length / 2));
        Path[][] bad = {{partial, scratch.resolve("root-partial")}, {damaged, scratch.resolve("root-damaged")}};
        for (Path[] b : bad) {
            TestService broken = new TestService(b[1], b[0]);
            Check.equal(TextToSpeech.LANG_MISSING_DATA, broken.loadLanguage("est", "EST"), b[0] + ": onLoadLanguage");
            FakeCallback cb = speak(broken, TEXT, 4096, 100, 100);
            Check.that("error done".equals(cb.order()) && cb.errorCode == TextToSpeech.ERROR_NOT_INSTALLED_YET,
                       b[0] + ": " + cb.order());
            Check.equal(TextToSpeech.ERROR, broken.onLoadVoice(VOICE), b[0] + ": onLoadVoice");
        }
        Check.that(listed(scratch.resolve("root-partial")).length == 0, "no partial copy left: "
                   + Arrays.toString(listed(scratch.resolve("root-partial"))));
        // A service of good data loads again.
        TestService good = new TestService(s.root, demo);
        Check.that(Arrays.equals(reference.audio.toByteArray(), speak(good, TEXT, 4096, 100, 100).audio.toByteArray()),
                   "good data after bad");
        Check.finish("TtsServiceTest");
    }
}
