import java.io.ByteArrayOutputStream;
import java.io.File;
import java.nio.file.Files;
import java.util.Arrays;

import xq.vork.rundo.Talvox.MyCallback;
import xq.vork.rundo.Talvox.TalvoxService;

/** The native driver's WAV file holds exactly the samples the Java callback receives. */
public class DriverAgreementTest {
    static class Collector extends MyCallback {
        final ByteArrayOutputStream bytes = new ByteArrayOutputStream();

        @Override
        public int audioAvailable(byte[] audio, int offset, int length) {
            bytes.write(audio, offset, length);
            return 0;
        }
    }

    public static void main(String[] args) throws Exception {
        String data = args[0];
        File tmp = new File(args[1], "agreement");
        tmp.mkdirs();
        String etts = args[2];
        String text = "Tere, maailm! Kuidas läheb?";

        TalvoxService.InitHTS(data);
        Collector cb = new Collector();
        TalvoxService.SynthHTS(text, 4096, cb);
        byte[] fromJava = cb.bytes.toByteArray();
        Check.that(fromJava.length > 16000, "Java received speech (" + fromJava.length + " bytes)");

        File wav = new File(tmp, "out.wav");
        Process p = new ProcessBuilder(etts, "--data", data, "--debug-dir", tmp.getPath(),
                                       "--wav", wav.getPath(), text)
                .redirectErrorStream(true).redirectOutput(new File(tmp, "etts.log")).start();
        Check.equal(0, p.waitFor(), "etts exit status");
        byte[] file = Files.readAllBytes(wav.toPath());
        Check.that(file.length >= 44, "WAV header present");
        byte[] fromWav = Arrays.copyOfRange(file, 44, file.length);
        Check.equal(fromJava.length, fromWav.length, "bytes in the WAV file and through Java");
        Check.that(Arrays.equals(fromJava, fromWav), "the same samples in the WAV file and through Java");
        Check.finish("DriverAgreementTest");
    }
}
