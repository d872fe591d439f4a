import android.app.TestActivities;
import android.content.Intent;
import android.os.PersistableBundle;
import android.speech.tts.SynthesisCallback;
import android.speech.tts.SynthesisRequest;
import android.speech.tts.TestRequests;
import android.speech.tts.TextToSpeech;
import android.speech.tts.Voice;
import android.text.SpannableString;
import android.text.style.TtsSpan;

import java.io.ByteArrayOutputStream;
import java.io.RandomAccessFile;
import java.io.File;
import java.io.IOException;
import java.io.InputStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;
import java.util.Set;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;
import java.util.concurrent.atomic.AtomicInteger;

import xq.vork.rundo.Talvox.CheckVoiceData;
import xq.vork.rundo.Talvox.GetSampleText;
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
        final AtomicInteger assetOpens = new AtomicInteger();
        /** The threads that read the assets. */
        final Set<Thread> assetThreads = ConcurrentHashMap.newKeySet();
        /** When set, each asset waits for it to open. */
        volatile CountDownLatch gate;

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
            assetOpens.incrementAndGet();
            assetThreads.add(Thread.currentThread());
            CountDownLatch g = gate;
            try {
                if (g != null) g.await();
            } catch (InterruptedException e) {
                throw new IOException("interrupted");
            }
            return Files.newInputStream(assets.resolve(name));
        }

        void synth(SynthesisRequest r, SynthesisCallback cb) { onSynthesizeText(r, cb); }

        void stop() { onStop(); }

        int available(String lang, String country) { return onIsLanguageAvailable(lang, country, ""); }

        int loadLanguage(String lang, String country) { return onLoadLanguage(lang, country, ""); }

        String[] language() { return onGetLanguage(); }

        boolean loaded() { return awaitLoad(); }
    }

    /** The data check with its assets in a directory of the test. */
    static final class TestCheck extends CheckVoiceData {
        final Path assets;

        TestCheck(Path assets) { this.assets = assets; }

        @Override
        protected InputStream openAsset(String name) throws IOException {
            return Files.newInputStream(assets.resolve(name));
        }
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
        RuntimeException thrown;  // thrown from the first chunk, as a failing platform would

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
            if (++chunks == 1 && thrown != null) throw thrown;
            if (chunks == 1 && onFirstChunk != null) onFirstChunk.run();
            return TextToSpeech.SUCCESS;
        }

        final List<int[]> ranges = new ArrayList<>();  // frame, start, end, frames delivered before

        @Override public void rangeStart(int markerInFrames, int start, int end) {
            ranges.add(new int[] {markerInFrames, start, end, audio.size() / 2});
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

    /**
     * The platform's onCreate asks for the first load on the main thread:
     * it returns at once while the copy and InitHTS run on another thread,
     * and the language counts as available meanwhile.
     */
    static void checkLifecycle(Path scratch, Path demo) throws Exception {
        TestService s = new TestService(scratch.resolve("root-lifecycle"), demo);
        s.gate = new CountDownLatch(1);
        Thread main = new Thread(s::onCreate, "main");
        main.start();
        main.join(10000);
        Check.that(!main.isAlive(), "onCreate returns while the copy waits");
        Check.equal(TextToSpeech.LANG_COUNTRY_AVAILABLE, s.available("est", "EST"), "available while loading");
        s.gate.countDown();
        Check.that(s.loaded(), "loaded after onCreate");
        Check.that(!s.assetThreads.isEmpty() && !s.assetThreads.contains(main)
                   && !s.assetThreads.contains(Thread.currentThread()), "the copy ran on a worker thread");
        Check.equal(TextToSpeech.LANG_COUNTRY_AVAILABLE, s.available("est", "EST"), "available once loaded");
        Check.that("start audio done".equals(speak(s, TEXT, 4096, 100, 100).order()), "speaks after onCreate");
    }

    /** A copy cut short, damaged, or without its list of checksums is found out and made again. */
    static void checkRecopy(Path root, Path demo) throws Exception {
        Path dir = root.resolve("data-1");
        Runnable[] damages = {
            () -> truncate(dir.resolve("stems.gzxt"), 100),
            () -> flipByte(dir.resolve("vork.htsvoice"), 1000),
            () -> dir.resolve("files.crc").toFile().delete(),
            () -> dir.resolve("format.gzxt").toFile().delete(),
        };
        for (int i = 0; i < damages.length; i++) {
            damages[i].run();
            TestService s = new TestService(root, demo);
            Check.equal(TextToSpeech.LANG_COUNTRY_AVAILABLE, s.loadLanguage("est", "EST"), "damage " + i + ": load");
            Check.that(s.loaded(), "damage " + i + ": loaded from a new copy");
            Check.equal(3, s.assetOpens.get(), "damage " + i + ": copied again");
            for (String f : FILES)
                Check.that(Arrays.equals(Files.readAllBytes(demo.resolve(f)), Files.readAllBytes(dir.resolve(f))),
                           "damage " + i + ": copy of " + f);
        }
    }

    static void truncate(Path p, long size) {
        try (RandomAccessFile f = new RandomAccessFile(p.toFile(), "rw")) {
            f.setLength(size);
        } catch (IOException e) {
            throw new RuntimeException(e);
        }
    }

    static void flipByte(Path p, long at) {
        try (RandomAccessFile f = new RandomAccessFile(p.toFile(), "rw")) {
            f.seek(at);
            int b = f.read();
            f.seek(at);
            f.write(b ^ 0x55);
        } catch (IOException e) {
            throw new RuntimeException(e);
        }
    }

    /** A request the library refuses, or whose callback throws, ends in error(), then done(). */
    static void checkErrors(TestService s) {
        FakeCallback nested = new FakeCallback(4096);
        FakeCallback outer = new FakeCallback(4096);
        // From inside a running request the library refuses another.
        outer.onFirstChunk = () -> s.synth(TestRequests.make(TEXT, "est", "EST", "", 100, 100), nested);
        s.synth(TestRequests.make(TEXT, "est", "EST", "", 100, 100), outer);
        Check.that("start audio done".equals(outer.order()), "the running request: " + outer.order());
        Check.that("start error done".equals(nested.order()) && nested.errorCode == TextToSpeech.ERROR_SYNTHESIS,
                   "a request the library refuses: " + nested.order());
        FakeCallback throwing = new FakeCallback(4096);
        throwing.thrown = new IllegalStateException("the platform failed");
        s.synth(TestRequests.make(TEXT, "est", "EST", "", 100, 100), throwing);
        Check.that("start audio error done".equals(throwing.order()) && throwing.errorCode == TextToSpeech.ERROR_SYNTHESIS
                   && throwing.chunks == 1, "a callback that throws: " + throwing.order());
        Check.that("start audio done".equals(speak(s, TEXT, 4096, 100, 100).order()), "a request after the errors");
    }

    /** CHECK_TTS_DATA answers the installed voice; GET_SAMPLE_TEXT an Estonian sentence. */
    static void checkActivities(Path scratch, Path demo) throws Exception {
        Path[] assets = {demo, scratch.resolve("no-assets")};
        for (Path a : assets) {
            TestCheck check = new TestCheck(a);
            TestActivities.start(check, new Intent(TextToSpeech.Engine.ACTION_CHECK_TTS_DATA));
            boolean there = a == demo;
            Intent data = TestActivities.resultData(check);
            Check.equal(there ? TextToSpeech.Engine.CHECK_VOICE_DATA_PASS : TextToSpeech.Engine.CHECK_VOICE_DATA_FAIL,
                        TestActivities.resultCode(check), a + ": CHECK_TTS_DATA result");
            List<String> want = Arrays.asList("est-EST");
            Check.that(data != null
                       && (there ? want : new ArrayList<String>()).equals(
                              data.getStringArrayListExtra(TextToSpeech.Engine.EXTRA_AVAILABLE_VOICES))
                       && (there ? new ArrayList<String>() : want).equals(
                              data.getStringArrayListExtra(TextToSpeech.Engine.EXTRA_UNAVAILABLE_VOICES)),
                       a + ": the voices CHECK_TTS_DATA lists");
        }
        String[][] samples = {{"est", "yes"}, {null, "yes"}, {"fin", "no"}};
        for (String[] c : samples) {
            GetSampleText sample = new GetSampleText();
            Intent asked = new Intent(TextToSpeech.Engine.ACTION_GET_SAMPLE_TEXT);
            if (c[0] != null) asked.putExtra("language", c[0]);
            TestActivities.start(sample, asked);
            String text = TestActivities.resultData(sample).getStringExtra(TextToSpeech.Engine.EXTRA_SAMPLE_TEXT);
            boolean ours = c[1].equals("yes");
            Check.equal(ours ? TextToSpeech.LANG_AVAILABLE : TextToSpeech.LANG_NOT_SUPPORTED,
                        TestActivities.resultCode(sample), c[0] + ": GET_SAMPLE_TEXT result");
            Check.that(ours ? text != null && text.matches(".*[õäöü].*") : text == null,
                       c[0] + ": the sample text " + text);
        }
        String manifest = new String(Files.readAllBytes(MANIFEST), java.nio.charset.StandardCharsets.UTF_8);
        for (String action : new String[] {"CHECK_TTS_DATA", "GET_SAMPLE_TEXT"})
            Check.that(manifest.contains("<action android:name=\"android.speech.tts.engine." + action + "\" />"),
                       "the manifest declares " + action);
    }

    /** Hands the library's chunks to a fake platform callback. */
    static final class Relay extends xq.vork.rundo.Talvox.MyCallback {
        final FakeCallback cb;

        Relay(FakeCallback cb) { this.cb = cb; }

        @Override
        public int audioAvailable(byte[] audio, int offset, int length) {
            return cb.audioAvailable(audio, offset, length) == TextToSpeech.SUCCESS ? 0 : -1;
        }
    }

    static PersistableBundle args(Object... kv) {
        PersistableBundle b = new PersistableBundle();
        for (int i = 0; i + 1 < kv.length; i += 2) {
            if (kv[i + 1] instanceof Integer) b.putInt((String) kv[i], (Integer) kv[i + 1]);
            else b.putString((String) kv[i], (String) kv[i + 1]);
        }
        return b;
    }

    static byte[] spoken(TestService s, CharSequence text) {
        FakeCallback cb = new FakeCallback(4096);
        s.synth(TestRequests.make(text, "est", "EST", "", 100, 100), cb);
        Check.that("start audio done".equals(cb.order()), "order " + cb.order());
        return cb.audio.toByteArray();
    }

    /** One span case: the text it covers, its type and arguments, and the plain text read the same. */
    static final class SpanCase {
        final String shown;
        final String type;
        final PersistableBundle args;
        final String reads;

        SpanCase(String shown, String type, PersistableBundle args, String reads) {
            this.shown = shown;
            this.type = type;
            this.args = args;
            this.reads = reads;
        }
    }

    /** An app's TtsSpans are read as their arguments say, with the engine's readings of say-as. */
    static void checkSpans(TestService s) {
        SpanCase[] cases = {
            new SpanCase("palju", TtsSpan.TYPE_CARDINAL, args(TtsSpan.ARG_NUMBER, "1000000"), "1000000"),
            new SpanCase("1 000", TtsSpan.TYPE_CARDINAL, args(), "1000"),
            new SpanCase("kolmas", TtsSpan.TYPE_ORDINAL, args(TtsSpan.ARG_NUMBER, "3"), "3."),
            new SpanCase("aasta", TtsSpan.TYPE_DIGITS, args(TtsSpan.ARG_DIGITS, "1984"), "1 9 8 4"),
            new SpanCase("abc", TtsSpan.TYPE_VERBATIM, args(TtsSpan.ARG_VERBATIM, "ABC"), "A B C"),
            new SpanCase("telefon", TtsSpan.TYPE_TELEPHONE,
                         args(TtsSpan.ARG_COUNTRY_CODE, "372", TtsSpan.ARG_NUMBER_PARTS, "5123 4567"),
                         "+ 3 7 2, 5 1 2 3, 4 5 6 7"),
            new SpanCase("jõululaupäev", TtsSpan.TYPE_DATE,
                         args(TtsSpan.ARG_WEEKDAY, 5, TtsSpan.ARG_DAY, 24, TtsSpan.ARG_MONTH, 11, TtsSpan.ARG_YEAR, 2026),
                         "neljapäev, 24.12.2026"),
            new SpanCase("kevadel", TtsSpan.TYPE_DATE, args(TtsSpan.ARG_MONTH, 4, TtsSpan.ARG_YEAR, 2014), "mai 2014"),
            new SpanCase("hommikul", TtsSpan.TYPE_TIME, args(TtsSpan.ARG_HOURS, 10, TtsSpan.ARG_MINUTES, 5), "10:05"),
            new SpanCase("raha", TtsSpan.TYPE_MONEY,
                         args(TtsSpan.ARG_INTEGER_PART, "12", TtsSpan.ARG_FRACTIONAL_PART, "50",
                              TtsSpan.ARG_CURRENCY, "EUR"), "12,50 €"),
            new SpanCase("maad", TtsSpan.TYPE_MEASURE, args(TtsSpan.ARG_NUMBER, "7", TtsSpan.ARG_UNIT, "kilometer"),
                         "7 km"),
            new SpanCase("kiirusega", TtsSpan.TYPE_MEASURE,
                         args(TtsSpan.ARG_NUMBER, "90", TtsSpan.ARG_UNIT, "kilometers/hour"), "90 km/h"),
            new SpanCase("lehel", TtsSpan.TYPE_ELECTRONIC,
                         args(TtsSpan.ARG_PROTOCOL, "https", TtsSpan.ARG_DOMAIN, "www.neti.ee", TtsSpan.ARG_PATH,
                              "uudised"), "https://www.neti.ee/uudised"),
            new SpanCase("meilile", TtsSpan.TYPE_ELECTRONIC,
                         args(TtsSpan.ARG_USERNAME, "info", TtsSpan.ARG_DOMAIN, "neti.ee"), "info@neti.ee"),
            new SpanCase("tekst", "org.example.unknown", args(TtsSpan.ARG_TEXT, "muu"), "tekst"),
        };
        for (SpanCase c : cases) {
            SpannableString text = new SpannableString("Vaata " + c.shown + " ja mine.");
            text.setSpan(new TtsSpan(c.type, c.args), 6, 6 + c.shown.length(), 0);
            byte[] got = spoken(s, text);
            Check.that(Arrays.equals(spoken(s, "Vaata " + c.reads + " ja mine."), got),
                       c.type + " over \"" + c.shown + "\" reads as \"" + c.reads + "\"");
            // With arguments, what the span covers is not what is read.
            if (!c.args.isEmpty() && !c.reads.equals(c.shown))
                Check.that(!Arrays.equals(spoken(s, "Vaata " + c.shown + " ja mine."), got),
                           c.type + " over \"" + c.shown + "\" is not read as its text");
        }
        // Two spans side by side; one inside another is passed over.
        SpannableString two = new SpannableString("Vaata palju ja kolmas koht.");
        two.setSpan(new TtsSpan(TtsSpan.TYPE_CARDINAL, args(TtsSpan.ARG_NUMBER, "1000000")), 6, 11, 0);
        two.setSpan(new TtsSpan(TtsSpan.TYPE_DIGITS, args(TtsSpan.ARG_DIGITS, "99")), 7, 9, 0);
        two.setSpan(new TtsSpan(TtsSpan.TYPE_ORDINAL, args(TtsSpan.ARG_NUMBER, "3")), 15, 21, 0);
        Check.that(Arrays.equals(spoken(s, "Vaata 1000000 ja 3. koht."), spoken(s, two)), "spans side by side, one inside");
        // The native itself: arrays it cannot read speak nothing and answer 0.
        String[] one = {"Tere."};
        String[][][] refused = {{null, null, null}, {one, {null, null}, null}, {one, null, {null, null}}};
        for (String[][] r : refused) {
            FakeCallback cb = new FakeCallback(4096);
            Check.equal(0, xq.vork.rundo.Talvox.TalvoxService.SynthSegmentsHTS(r[0], r[1], r[2], 4096, new Relay(cb)),
                        "SynthSegmentsHTS of " + Arrays.deepToString(r));
            Check.equal(0, cb.chunks, "nothing spoken of " + Arrays.deepToString(r));
        }
        FakeCallback plain = new FakeCallback(4096);
        Check.equal(1, xq.vork.rundo.Talvox.TalvoxService.SynthSegmentsHTS(new String[] {"Tere, ", null, "maailm!"}, null,
                                                                          null, 4096, new Relay(plain)),
                    "SynthSegmentsHTS of plain pieces");
        Check.that(Arrays.equals(spoken(s, "Tere, maailm!"), plain.audio.toByteArray()), "plain pieces as one text");
    }

    /** The service hands each word's range on, with the text's own indices, before the audio of its frame. */
    static void checkRanges(TestService s) {
        SpannableString text = new SpannableString("Vaata kolmas \uD83D\uDC4B koht.");
        text.setSpan(new TtsSpan(TtsSpan.TYPE_ORDINAL, args(TtsSpan.ARG_NUMBER, "3")), 6, 12, 0);
        FakeCallback cb = new FakeCallback(4096);
        s.synth(TestRequests.make(text, "est", "EST", "", 100, 100), cb);
        StringBuilder words = new StringBuilder();
        boolean inTime = true;
        for (int[] r : cb.ranges) {
            words.append('[').append(text, r[1], r[2]).append(']');
            inTime &= r[3] <= r[0];
        }
        Check.that(words.toString().equals("[Vaata][kolmas][\uD83D\uDC4B][koht]"),
                   "the ranges of a request with a span: " + words);
        Check.that(inTime, "each range comes before the audio of its frame");
    }

    static Path MANIFEST;

    public static void main(String[] args) throws Exception {
        MANIFEST = Paths.get(args[2]);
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
        Check.that(s.loaded(), "the first load");
        Check.that(Arrays.equals(new String[] {"data-1"}, listed(s.root)), "the data root holds one version: "
                   + Arrays.toString(listed(s.root)));
        for (String f : FILES)
            Check.that(Arrays.equals(Files.readAllBytes(demo.resolve(f)), Files.readAllBytes(s.root.resolve("data-1/" + f))),
                       "copy of " + f);
        Check.equal(3, s.assetOpens.get(), "assets read for the first load");
        TestService again = new TestService(s.root, demo);
        Check.equal(TextToSpeech.LANG_COUNTRY_AVAILABLE, again.loadLanguage("est", "EST"), "onLoadLanguage");
        Check.that(again.loaded(), "a load from the copy");
        Check.equal(0, again.assetOpens.get(), "assets read once the copy is there");
        checkLifecycle(scratch, demo);
        checkRecopy(s.root, demo);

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
            // Until the load is over, the language counts as there.
            Check.equal(TextToSpeech.LANG_COUNTRY_AVAILABLE, broken.loadLanguage("est", "EST"), b[0] + ": first load");
            Check.that(!broken.loaded(), b[0] + ": the load fails");
            Check.equal(TextToSpeech.LANG_MISSING_DATA, broken.available("est", "EST"), b[0] + ": after the load");
            FakeCallback cb = speak(broken, TEXT, 4096, 100, 100);
            Check.that("error done".equals(cb.order()) && cb.errorCode == TextToSpeech.ERROR_NOT_INSTALLED_YET,
                       b[0] + ": " + cb.order());
            Check.equal(TextToSpeech.LANG_MISSING_DATA, broken.loadLanguage("est", "EST"), b[0] + ": onLoadLanguage");
            Check.that(!broken.loaded(), b[0] + ": the load asked for again fails again");
            Check.equal(TextToSpeech.ERROR, broken.onLoadVoice(VOICE), b[0] + ": onLoadVoice");
            Check.that(!broken.loaded(), b[0] + ": and again");
        }
        Check.that(listed(scratch.resolve("root-partial")).length == 0, "no partial copy left: "
                   + Arrays.toString(listed(scratch.resolve("root-partial"))));
        // A service of good data loads again.
        TestService good = new TestService(s.root, demo);
        Check.that(Arrays.equals(reference.audio.toByteArray(), speak(good, TEXT, 4096, 100, 100).audio.toByteArray()),
                   "good data after bad");
        checkErrors(s);
        checkActivities(scratch, demo);
        checkSpans(s);
        checkRanges(s);
        Check.finish("TtsServiceTest");
    }
}
