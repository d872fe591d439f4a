import java.io.ByteArrayOutputStream;
import java.io.File;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.util.ArrayList;
import java.util.List;
import java.util.Locale;

import xq.vork.rundo.Talvox.TalvoxService;

/**
 * The text a user has read aloud is nobody else's: a request writes none of
 * its words to standard output, to standard error or to the log (which on
 * the desktop is standard error), and writes no file.  The request runs in a
 * child JVM, so that everything the library writes on either stream is
 * caught, and the log is seen to work by the line that gives the length.
 */
public class PrivacyTest {
    static final String TEXT = "Salajane pangakood: neliteist kuusteist. Märgusõna Kapsapea, ütles Mihkel! "
        + "Uus rida @#%& tähestikuväline ✓ ja lõpetamata lause";

    public static void main(String[] args) throws Exception {
        if (args.length > 0 && args[0].equals("--child")) {
            child(args[1]);
            return;
        }
        File debugDir = new File(args[1], "privacy-debug");
        debugDir.mkdirs();
        List<String> cmd = new ArrayList<>();
        cmd.add(System.getProperty("java.home") + File.separator + "bin" + File.separator + "java");
        cmd.add("-Xcheck:jni");
        cmd.add("-Djava.library.path=" + System.getProperty("java.library.path"));
        cmd.add("-cp");
        cmd.add(System.getProperty("java.class.path"));
        cmd.add("PrivacyTest");
        cmd.add("--child");
        cmd.add(args[0]);
        ProcessBuilder pb = new ProcessBuilder(cmd);
        pb.environment().put("ETTS_DEBUG_DIR", debugDir.getPath());
        Process p = pb.start();
        p.getOutputStream().close();
        ByteArrayOutputStream err = new ByteArrayOutputStream();
        Thread errReader = new Thread(() -> drain(p.getErrorStream(), err));
        errReader.start();
        ByteArrayOutputStream out = new ByteArrayOutputStream();
        drain(p.getInputStream(), out);
        errReader.join();
        int rc = p.waitFor();

        String stdout = out.toString("UTF-8");
        String stderr = err.toString("ISO-8859-1");  // whatever the bytes, each is one char
        Check.equal(0, rc, "child JVM exit status (stderr: " + stderr + ")");
        Check.that(stdout.startsWith("audio bytes "), "the child spoke: " + stdout);
        Check.that(stderr.contains("text of " + TEXT.length() + " characters"), "the log holds the length: " + stderr);
        // Every word of four letters or more, in the forms the library could
        // write it: UTF-8, Latin-9 (as ISO-8859-1 chars) and lower-cased.
        String written = (stdout + "\n" + stderr + "\n" + new String(stderr.getBytes(StandardCharsets.ISO_8859_1),
                                                                     StandardCharsets.UTF_8)).toLowerCase(Locale.ROOT);
        for (String word : TEXT.split("[^\\p{L}]+")) {
            if (word.length() < 4) continue;
            String w = word.toLowerCase(Locale.ROOT);
            Check.that(!written.contains(w), "the word " + word + " was written: " + written);
        }
        String[] files = debugDir.list();
        Check.equal(0, files == null ? 0 : files.length, "files in the debug directory");
        Check.finish("PrivacyTest");
    }

    static void child(String data) {
        if (TalvoxService.InitHTS(data) != 1) System.exit(2);
        Speech.Recorder r = new Speech.Recorder();
        TalvoxService.SynthHTS(TEXT, 4096, r);
        System.out.println("audio bytes " + r.pcm().length);
        System.exit(r.pcm().length > 0 ? 0 : 3);
    }

    static void drain(InputStream in, ByteArrayOutputStream to) {
        byte[] buf = new byte[8192];
        try {
            for (int n; (n = in.read(buf)) > 0;) to.write(buf, 0, n);
        } catch (java.io.IOException e) {
            throw new RuntimeException(e);
        }
    }
}
