import java.io.ByteArrayOutputStream;
import java.util.ArrayList;
import java.util.List;

import xq.vork.rundo.Talvox.MyCallback;
import xq.vork.rundo.Talvox.TalvoxService;

/**
 * The audio stream as the Android service sees it: chunk sizes, sentence
 * ends, real speech, faulty sizes and callbacks.  The same text gives the same
 * samples in every request, so requests with different chunk sizes are
 * compared byte for byte.
 */
public class AudioStreamTest {
    static final String TERE = "Tere, maailm!";
    static final String KUIDAS = "Kuidas läheb?";
    static final String BOTH = TERE + " " + KUIDAS;

    /** Copies every chunk and remembers its length and the array it came in. */
    static class Recorder extends MyCallback {
        final ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        final List<Integer> lengths = new ArrayList<>();
        final List<byte[]> arrays = new ArrayList<>();
        int badOffsets;

        @Override
        public int audioAvailable(byte[] audio, int offset, int length) {
            if (offset != 0) badOffsets++;
            lengths.add(length);
            if (arrays.isEmpty() || arrays.get(arrays.size() - 1) != audio) arrays.add(audio);
            bytes.write(audio, offset, length);
            return 0;
        }

        byte[] pcm() { return bytes.toByteArray(); }
    }

    /** Throws on its first chunk. */
    static class Thrower extends MyCallback {
        int calls;

        @Override
        public int audioAvailable(byte[] audio, int offset, int length) {
            calls++;
            throw new IllegalStateException("listener gone");
        }
    }

    static Recorder speak(String text, int chunk) {
        Recorder r = new Recorder();
        Check.equal(1, TalvoxService.SynthHTS(text, chunk, r), "SynthHTS result, chunk " + chunk);
        Check.equal(0, r.badOffsets, "chunks with an offset other than 0, chunk " + chunk);
        return r;
    }

    /** The chunk lengths a sentence of n bytes must arrive in. */
    static List<Integer> chunking(int n, int chunk) {
        List<Integer> l = new ArrayList<>();
        for (int done = 0; done < n; done += chunk) l.add(Math.min(chunk, n - done));
        return l;
    }

    static List<Integer> chunking(int first, int second, int chunk) {
        List<Integer> l = chunking(first, chunk);
        l.addAll(chunking(second, chunk));
        return l;
    }

    static byte[] concat(byte[] a, byte[] b) {
        byte[] c = new byte[a.length + b.length];
        System.arraycopy(a, 0, c, 0, a.length);
        System.arraycopy(b, 0, c, a.length, b.length);
        return c;
    }

    /** Speech, not silence or noise: a plausible length at 16 kHz and a loud share of samples. */
    static void checkSpeech(byte[] pcm, String what) {
        Check.that(pcm.length % 2 == 0, what + ": whole 16-bit samples");
        int samples = pcm.length / 2;
        Check.that(samples > 16000 / 4 && samples < 16000 * 10, what + ": plausible length, " + samples + " samples");
        int loud = 0;
        int maxAbs = 0;
        for (int i = 0; i + 1 < pcm.length; i += 2) {
            int s = (short) ((pcm[i] & 0xFF) | (pcm[i + 1] << 8));
            if (Math.abs(s) > 500) loud++;
            maxAbs = Math.max(maxAbs, Math.abs(s));
        }
        Check.that(loud > samples / 20, what + ": not silent (" + loud + " loud samples)");
        Check.that(maxAbs < 32768 && loud < samples, what + ": not saturated noise");
    }

    public static void main(String[] args) {
        Check.equal(1, TalvoxService.InitHTS(args[0]), "InitHTS");

        // Each sentence alone gives the reference bytes.
        byte[] tere = speak(TERE, 4096).pcm();
        byte[] kuidas = speak(KUIDAS, 4096).pcm();
        checkSpeech(tere, TERE);
        checkSpeech(kuidas, KUIDAS);
        byte[] both = concat(tere, kuidas);

        // Both sentences in one request, at several chunk sizes; an odd size
        // is rounded down to whole samples, one larger than a sentence gives
        // one chunk per sentence.
        int[][] sizes = {{4096, 4096}, {1024, 1024}, {4, 4}, {2, 2}, {4095, 4094}, {3, 2}, {1 << 22, 1 << 22}};
        for (int[] s : sizes) {
            Recorder r = speak(BOTH, s[0]);
            String what = "chunk " + s[0];
            Check.that(java.util.Arrays.equals(both, r.pcm()), what + ": the sentences' bytes in order");
            Check.that(r.lengths.equals(chunking(tere.length, kuidas.length, s[1])),
                       what + ": full chunks except the last of each sentence, none empty");
            Check.equal(1, r.arrays.size(), what + ": one array reused for every chunk");
            if (!r.arrays.isEmpty()) Check.equal(Math.min(s[1], 1 << 22), r.arrays.get(0).length, what + ": array length");
        }

        // No sample fits: no audio, no exception, and the next request works.
        for (int size : new int[] {0, 1, -1, -4096, Integer.MIN_VALUE}) {
            Recorder r = speak(BOTH, size);
            Check.equal(0, r.lengths.size(), "callback calls for chunk size " + size);
        }

        // Two requests in a row, the second with smaller chunks.
        Recorder big = speak(BOTH, 4096);
        Recorder small = speak(BOTH, 1024);
        Check.that(java.util.Arrays.equals(both, big.pcm()) && java.util.Arrays.equals(both, small.pcm()),
                   "4096 then 1024: both requests carry exactly the text's bytes");
        Check.that(small.lengths.equals(chunking(tere.length, kuidas.length, 1024)), "1024 after 4096: chunking");

        // A null callback and a throwing one: no crash; the exception reaches the caller.
        Check.equal(1, TalvoxService.SynthHTS(BOTH, 4096, null), "SynthHTS with a null callback");
        Thrower t = new Thrower();
        boolean thrown = false;
        try {
            TalvoxService.SynthHTS(BOTH, 4096, t);
        } catch (IllegalStateException e) {
            thrown = true;
        }
        Check.that(thrown, "the callback's exception is thrown from SynthHTS");
        Check.equal(1, t.calls, "a throwing callback gets no further chunks");
        Check.that(java.util.Arrays.equals(both, speak(BOTH, 4096).pcm()), "request after faulty callbacks");

        // Whatever happens to a trailing sentence without an end mark, the
        // complete one before it arrives first and whole.
        byte[] unfinished = speak(TERE + " Kuidas", 4096).pcm();
        Check.that(unfinished.length >= tere.length
                   && java.util.Arrays.equals(tere, java.util.Arrays.copyOf(unfinished, tere.length)),
                   "a complete sentence before an unfinished one is delivered first");

        TalvoxService.ShutdownHTS();
        Check.that(java.util.Arrays.equals(both, speak(BOTH, 4096).pcm()), "request after ShutdownHTS");
        Check.finish("AudioStreamTest");
    }
}
