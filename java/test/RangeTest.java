import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

import xq.vork.rundo.Talvox.TalvoxService;

/**
 * Word ranges through a real JVM: a callback whose class has
 * rangeStart(int, int, int) gets one call per word, with UTF-16 indices into
 * the request's text and the frame its first sound starts at, before the
 * chunk that holds that frame; a callback without it gets the same audio.
 */
public class RangeTest {
    /** Keeps every range with the frames delivered before it. */
    static class Ranges extends Speech.Recorder {
        final List<int[]> ranges = new ArrayList<>();

        public void rangeStart(int frame, int start, int end) {
            ranges.add(new int[] {frame, start, end, bytes.size() / 2});
        }
    }

    static Ranges speak(String text) {
        Ranges r = new Ranges();
        TalvoxService.SynthHTS(text, 4096, r);
        return r;
    }

    static String words(String text, Ranges r) {
        StringBuilder b = new StringBuilder();
        for (int[] w : r.ranges) b.append('[').append(text, w[1], w[2]).append(']');
        return b.toString();
    }

    public static void main(String[] args) {
        TalvoxService.InitHTS(args[0]);
        String[][] cases = {
            {"Tere, maailm!", "[Tere][maailm]"},
            // The emoji outside the BMP counts two units, and the words after it stay in place.
            {"Aitäh \uD83D\uDC4B sõber.", "[Aitäh][\uD83D\uDC4B][sõber]"},
            {"12. mai jne.", "[12.][mai][jne]"},
        };
        for (String[] c : cases) {
            Ranges r = speak(c[0]);
            Check.that(words(c[0], r).equals(c[1]), "the words of \"" + c[0] + "\": " + words(c[0], r));
            int last = -1;
            boolean ordered = true;
            boolean beforeAudio = true;
            for (int[] w : r.ranges) {
                ordered &= w[0] >= last;
                last = w[0];
                beforeAudio &= w[3] <= w[0];
            }
            Check.that(ordered, "the ranges of \"" + c[0] + "\" come in order");
            Check.that(beforeAudio, "each range of \"" + c[0] + "\" comes before the audio that holds its frame");
            Check.that(last < r.pcm().length / 2, "the last range's frame is in the audio");
        }
        // Without rangeStart, exactly the audio of before.
        String text = "Aitäh \uD83D\uDC4B sõber.";
        Check.that(Arrays.equals(Speech.speak(text, 4096), speak(text).pcm()), "a callback without ranges hears the same audio");
        // A stop in the first chunk: no range after it.
        Ranges stopped = new Ranges() {
            @Override
            int answer(int n) { return n == 1 ? -1 : 0; }
        };
        TalvoxService.SynthHTS("Esimene lause on pikk ja teine lause on veel pikem.", 4096, stopped);
        boolean none = true;
        for (int[] w : stopped.ranges) none &= w[3] == 0;
        Check.that(none, "no range after the request was stopped");
        Check.finish("RangeTest");
    }
}
