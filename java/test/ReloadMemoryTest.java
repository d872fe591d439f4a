import java.io.BufferedWriter;
import java.io.File;
import java.io.FileOutputStream;
import java.io.OutputStreamWriter;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.StandardCopyOption;
import java.util.Random;
import java.util.zip.GZIPOutputStream;

import xq.vork.rundo.Talvox.TalvoxService;

/**
 * Android calls InitHTS again when the user switches voices or the service
 * restarts: five loads of a large dictionary keep resident memory within a
 * few MiB of one load.  Not under AddressSanitizer, which holds freed memory
 * back on purpose.
 */
public class ReloadMemoryTest {
    static final int STEMS = 300000;
    static final long SLACK_KIB = 6 * 1024;

    static long residentKiB() throws Exception {
        for (String line : Files.readAllLines(new File("/proc/self/status").toPath())) {
            if (line.startsWith("VmRSS:")) return Long.parseLong(line.replaceAll("[^0-9]", ""));
        }
        return -1;
    }

    /** In a JVM of its own with a fixed, pre-touched heap, so that only the library's memory moves. */
    static void measure(String data) throws Exception {
        long before = residentKiB();
        TalvoxService.InitHTS(data);
        long once = residentKiB();
        for (int i = 0; i < 4; i++) TalvoxService.InitHTS(data);
        long fiveTimes = residentKiB();
        System.out.println("resident: before " + before + " KiB, after one InitHTS " + once
                           + " KiB, after five " + fiveTimes + " KiB");
        Check.that(once - before > 2 * SLACK_KIB, "the dictionary is large enough to show (" + (once - before) + " KiB)");
        Check.that(fiveTimes - once < SLACK_KIB,
                   "five InitHTS keep resident memory within " + SLACK_KIB / 1024 + " MiB of one (grew by "
                   + (fiveTimes - once) + " KiB)");
        Speech.Recorder r = new Speech.Recorder();
        TalvoxService.SynthHTS("Tere, maailm!", 4096, r);
        Check.that(r.pcm().length > 8000, "speech after the reloads");
        Check.finish("ReloadMemoryTest");
    }

    public static void main(String[] args) throws Exception {
        if (args.length == 2 && args[0].equals("--measure")) {
            measure(args[1]);
            return;
        }
        String preload = System.getenv("LD_PRELOAD");
        if (preload != null && preload.contains("asan")) {
            System.out.println("ReloadMemoryTest: skipped under AddressSanitizer");
            return;
        }
        File data = new File(args[1], "rss-data");
        data.mkdirs();
        File demo = new File(args[0]);
        for (String name : new String[] {"vork.htsvoice", "format.gzxt"})
            Files.copy(new File(demo, name).toPath(), new File(data, name).toPath(), StandardCopyOption.REPLACE_EXISTING);
        // Distinct made-up stems in the demo dictionary's line layout.
        Random rnd = new Random(9);
        String letters = "abdeghijklmnoprstuvõäöü";
        try (BufferedWriter w = new BufferedWriter(new OutputStreamWriter(
                new GZIPOutputStream(new FileOutputStream(new File(data, "stems.gzxt"))), StandardCharsets.ISO_8859_1))) {
            StringBuilder sb = new StringBuilder();
            for (int i = 0; i < STEMS; i++) {
                sb.setLength(0);
                for (int k = 0; k < 8 + rnd.nextInt(6); k++) sb.append(letters.charAt(rnd.nextInt(letters.length())));
                sb.append(Integer.toString(i, 36).replaceAll("[0-9]", "x"));
                w.write(sb.toString());
                w.write("\tI\ti\t\t\t\n");
            }
        }
        String java = System.getProperty("java.home") + File.separator + "bin" + File.separator + "java";
        Process p = new ProcessBuilder(java, "-Xcheck:jni", "-Xms64m", "-Xmx64m", "-XX:+AlwaysPreTouch",
                                       "-Djava.library.path=" + System.getProperty("java.library.path"),
                                       "-cp", System.getProperty("java.class.path"), "ReloadMemoryTest",
                                       "--measure", data.getPath())
                .inheritIO().start();
        System.exit(p.waitFor());
    }
}
