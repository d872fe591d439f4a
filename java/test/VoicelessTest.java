import java.io.File;

import xq.vork.rundo.Talvox.MyCallback;
import xq.vork.rundo.Talvox.TalvoxService;

/** A data directory without a voice: requests speak nothing and do not crash; a later good load works. */
public class VoicelessTest {
    static class CountingCallback extends MyCallback {
        int bytes;

        @Override
        public int audioAvailable(byte[] audio, int offset, int length) {
            bytes += length;
            return 0;
        }
    }

    public static void main(String[] args) {
        File empty = new File(args[1], "voiceless");
        empty.mkdirs();

        Check.equal(0, TalvoxService.GetSampleRateHTS(), "GetSampleRateHTS before any InitHTS");
        Check.equal(0, TalvoxService.InitHTS(empty.getPath()), "InitHTS on a directory without a voice");
        Check.equal(0, TalvoxService.GetSampleRateHTS(), "GetSampleRateHTS without a voice");
        CountingCallback cb = new CountingCallback();
        Check.equal(1, TalvoxService.SynthHTS("Tere, maailm! Kuidas läheb?", 4096, cb), "SynthHTS without a voice");
        Check.equal(0, cb.bytes, "audio without a voice");

        Check.equal(1, TalvoxService.InitHTS(args[0]), "InitHTS on the demo data afterwards");
        Check.equal(16000, TalvoxService.GetSampleRateHTS(), "GetSampleRateHTS with the demo voice");
        CountingCallback again = new CountingCallback();
        TalvoxService.SynthHTS("Tere.", 4096, again);
        Check.that(again.bytes > 8000, "speech after the voice was loaded (" + again.bytes + " bytes)");
        Check.finish("VoicelessTest");
    }
}
