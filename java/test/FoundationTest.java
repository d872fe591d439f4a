import xq.vork.rundo.Talvox.MyCallback;
import xq.vork.rundo.Talvox.TalvoxService;

/** The JNI surface through a real JVM: results, empty and null arguments. */
public class FoundationTest {
    static class CountingCallback extends MyCallback {
        int calls;

        @Override
        public int audioAvailable(byte[] audio, int offset, int length) {
            calls++;
            return 0;
        }
    }

    public static void main(String[] args) {
        String data = args[0];
        Check.equal(1, TalvoxService.InitHTS(data), "InitHTS on the demo data");
        Check.equal(0, TalvoxService.InitHTS(null), "InitHTS(null)");
        // Refused as null is, leaving the voice loaded: "" would look for "/vork.htsvoice".
        Check.equal(0, TalvoxService.InitHTS(""), "InitHTS(\"\")");

        CountingCallback cb = new CountingCallback();
        Check.equal(1, TalvoxService.SynthHTS("", 4096, cb), "SynthHTS of an empty text");
        Check.equal(0, cb.calls, "callback calls for an empty text");

        Check.equal(1, TalvoxService.SynthHTS(null, 4096, cb), "SynthHTS(null text)");
        Check.equal(0, cb.calls, "callback calls for a null text");
        // U+0000 is a gap between tokens, as a space is; it does not end the text.
        byte[] spaced = Speech.speak("Tere maailm.", 4096);
        Check.that(spaced.length > Speech.speak("Tere.", 4096).length, "two words are longer than one");
        Check.that(java.util.Arrays.equals(spaced, Speech.speak("Tere\u0000maailm.", 4096)),
                   "the word after U+0000 is spoken");
        Check.that(java.util.Arrays.equals(Speech.speak("Tere.", 4096), Speech.speak("\u0000Tere.", 4096)),
                   "a text that starts with U+0000 is spoken");

        TalvoxService.ShutdownHTS();
        Check.finish("FoundationTest");
    }
}
