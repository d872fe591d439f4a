import java.util.Arrays;

import xq.vork.rundo.Talvox.TalvoxService;

/** Android's speech rate and pitch, and the sample rate the service passes to SynthesisCallback.start. */
public class ProsodyTest {
    static final String TEXT = "Hommikul paistis päike, õhtul sadas vihma.";

    static byte[] speakWith(int rate, int pitch) {
        TalvoxService.SetProsodyHTS(rate, pitch);
        return Speech.speak(TEXT, 4096);
    }

    public static void main(String[] args) {
        TalvoxService.InitHTS(args[0]);
        int rate = TalvoxService.GetSampleRateHTS();
        Check.equal(16000, rate, "GetSampleRateHTS on the demo data");

        byte[] normal = Speech.speak(TEXT, 4096);
        Check.that(Arrays.equals(normal, speakWith(100, 100)), "100, 100 is the voice's own speech");

        double half = (double) speakWith(200, 100).length / normal.length;
        Check.that(half > 0.4 && half < 0.6, "rate 200 gives about half the samples (ratio " + half + ")");
        double slow = (double) speakWith(50, 100).length / normal.length;
        Check.that(slow > 1.6 && slow < 2.4, "rate 50 gives about twice the samples (ratio " + slow + ")");

        byte[] high = speakWith(100, 200);
        Check.equal(normal.length, high.length, "pitch leaves the length alone");
        double f0 = Speech.medianF0(normal, rate);
        double f0High = Speech.medianF0(high, rate);
        System.out.println("median F0: pitch 100 " + Math.round(f0) + " Hz, pitch 200 " + Math.round(f0High) + " Hz");
        Check.that(f0 > 50, "F0 found in normal speech (" + f0 + " Hz)");
        Check.that(f0High / f0 > 1.7 && f0High / f0 < 2.3,
                   "pitch 200 raises F0 an octave (" + f0 + " Hz -> " + f0High + " Hz)");
        double f0Low = Speech.medianF0(speakWith(100, 70), rate);
        Check.that(f0Low < f0 * 0.85, "pitch 70 lowers F0 (" + f0 + " Hz -> " + f0Low + " Hz)");

        // Clamped to 25..400.
        Check.that(Arrays.equals(speakWith(400, 400), speakWith(100000, 100000)), "large values clamp to 400");
        Check.that(Arrays.equals(speakWith(25, 25), speakWith(-5, 0)), "small values clamp to 25");

        // A change during a request applies to the next one only.
        TalvoxService.SetProsodyHTS(100, 100);
        Speech.Recorder changing = new Speech.Recorder() {
            @Override
            int answer(int n) {
                if (n == 1) TalvoxService.SetProsodyHTS(200, 100);
                return 0;
            }
        };
        TalvoxService.SynthHTS(TEXT, 4096, changing);
        Check.that(Arrays.equals(normal, changing.pcm()), "a change during a request leaves it alone");
        Check.that(Speech.speak(TEXT, 4096).length < normal.length * 6 / 10, "and applies to the next request");

        // InitHTS restores the voice's own rate and pitch.
        TalvoxService.SetProsodyHTS(300, 50);
        TalvoxService.InitHTS(args[0]);
        Check.that(Arrays.equals(normal, Speech.speak(TEXT, 4096)), "InitHTS resets rate and pitch");
        Check.finish("ProsodyTest");
    }
}
