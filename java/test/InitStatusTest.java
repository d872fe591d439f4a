import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.util.Arrays;

import xq.vork.rundo.Talvox.TalvoxService;

/**
 * InitHTS tells the truth: 1 only when the voice and both dictionaries
 * loaded, 0 otherwise, and after a 0 nothing of the data is left to speak
 * with, not even the part that did load.  A good InitHTS afterwards speaks
 * as the first one did.
 */
public class InitStatusTest {
    /** One way to spoil a copy of the demo data. */
    interface Spoil {
        void apply(Path dir) throws IOException;
    }

    static final class Case {
        final String name;
        final Spoil spoil;

        Case(String name, Spoil spoil) {
            this.name = name;
            this.spoil = spoil;
        }
    }

    static void cut(Path file) throws IOException {
        byte[] all = Files.readAllBytes(file);
        Files.write(file, Arrays.copyOf(all, all.length / 2));
    }

    static final Case[] CASES = {
        new Case("stem dictionary missing", dir -> Files.delete(dir.resolve("stems.gzxt"))),
        new Case("formative dictionary missing", dir -> Files.delete(dir.resolve("format.gzxt"))),
        new Case("stem dictionary not gzip", dir -> Files.write(dir.resolve("stems.gzxt"), "kala\tS\ta\n".getBytes())),
        new Case("voice missing", dir -> Files.delete(dir.resolve("vork.htsvoice"))),
        new Case("voice cut in half", dir -> cut(dir.resolve("vork.htsvoice"))),
        new Case("everything missing", dir -> {
            for (String f : new String[] {"stems.gzxt", "format.gzxt", "vork.htsvoice"}) Files.delete(dir.resolve(f));
        }),
    };

    static final String TEXT = "Tere, maailm! Kuidas läheb?";

    public static void main(String[] args) throws IOException {
        Path demo = Paths.get(args[0]);
        Path scratch = Paths.get(args[1], "initstatus");
        Check.equal(1, TalvoxService.InitHTS(demo.toString()), "InitHTS on the demo data");
        byte[] reference = Speech.speak(TEXT, 4096);
        Check.that(reference.length > 16000, "speech with the demo data");

        for (int i = 0; i < CASES.length; i++) {
            Case c = CASES[i];
            Path dir = scratch.resolve("case" + i);
            Files.createDirectories(dir);
            for (String f : new String[] {"stems.gzxt", "format.gzxt", "vork.htsvoice"})
                Files.copy(demo.resolve(f), dir.resolve(f), StandardCopyOption.REPLACE_EXISTING);
            c.spoil.apply(dir);

            Check.equal(0, TalvoxService.InitHTS(dir.toString()), c.name + ": InitHTS");
            Check.equal(0, TalvoxService.GetSampleRateHTS(), c.name + ": no voice left after the failed InitHTS");
            Check.equal(0, Speech.speak(TEXT, 4096).length, c.name + ": no audio after the failed InitHTS");

            Check.equal(1, TalvoxService.InitHTS(demo.toString()), c.name + ": InitHTS on the demo data again");
            Check.that(Arrays.equals(reference, Speech.speak(TEXT, 4096)), c.name + ": the good InitHTS speaks as before");
        }
        Check.finish("InitStatusTest");
    }
}
