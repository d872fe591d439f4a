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
        Check.equal(1, TalvoxService.InitHTS(null), "InitHTS(null)");

        CountingCallback cb = new CountingCallback();
        Check.equal(1, TalvoxService.SynthHTS("", 4096, cb), "SynthHTS of an empty text");
        Check.equal(0, cb.calls, "callback calls for an empty text");

        Check.equal(1, TalvoxService.SynthHTS(null, 4096, cb), "SynthHTS(null text)");
        Check.equal(0, cb.calls, "callback calls for a null text");
        Check.equal(1, TalvoxService.SynthHTS("\u0000Tere.", 4096, cb), "text cut at U+0000");
        Check.equal(0, cb.calls, "callback calls for a text that starts with U+0000");

        TalvoxService.ShutdownHTS();
        Check.finish("FoundationTest");
    }
}
