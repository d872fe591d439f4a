package xq.vork.rundo.Talvox;

import java.io.BufferedReader;
import java.io.File;
import java.io.FileInputStream;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.InputStreamReader;
import java.io.OutputStream;
import java.nio.charset.StandardCharsets;
import java.util.HashMap;
import java.util.Map;
import java.util.zip.CRC32;

/**
 * The voice and the dictionaries, shipped as assets and copied once into a
 * directory of their own version.  A copy is filled under a scratch name
 * and renamed; the list of its files' sizes and checksums is written last,
 * so a copy without the list, or whose files no longer match it (cut short,
 * damaged on the storage), is found out and made again.
 */
final class VoiceData {
    /** Where the assets come from: the APK, or a test's directory. */
    interface Assets {
        InputStream open(String name) throws IOException;
    }

    /** Raise it whenever the assets change: the old copy is then replaced. */
    static final int VERSION = 1;
    static final String[] FILES = {"vork.htsvoice", "stems.gzxt", "format.gzxt"};
    /** The list of sizes and checksums, one "name size crc32" line per file. */
    static final String CHECK_FILE = "files.crc";

    private final File root;
    private final Assets assets;

    VoiceData(File root, Assets assets) {
        this.root = root;
        this.assets = assets;
    }

    /** Whether every data file is among the assets. */
    static boolean inAssets(Assets assets) {
        for (String name : FILES) {
            try (InputStream in = assets.open(name)) {
                if (in == null) return false;
            } catch (IOException e) {
                return false;
            }
        }
        return true;
    }

    /**
     * The directory of this version's data: the copy there when it is
     * whole, else a new copy from the assets.  Older versions, scratch
     * copies and a damaged copy are removed.
     */
    File prepare() throws IOException {
        File dir = new File(root, "data-" + VERSION);
        if (!intact(dir)) {
            deleteTree(dir);
            copy(dir);
        }
        File[] all = root.listFiles();
        if (all != null) {
            for (File f : all)
                if (!f.equals(dir)) deleteTree(f);
        }
        return dir;
    }

    /** Whether dir holds every file with the size and checksum its list gives. */
    static boolean intact(File dir) {
        Map<String, String> listed = new HashMap<>();
        try (BufferedReader in = new BufferedReader(
                 new InputStreamReader(new FileInputStream(new File(dir, CHECK_FILE)), StandardCharsets.US_ASCII))) {
            for (String line; (line = in.readLine()) != null;) {
                int space = line.indexOf(' ');
                if (space > 0) listed.put(line.substring(0, space), line.substring(space + 1));
            }
        } catch (IOException e) {
            return false;
        }
        for (String name : FILES) {
            File f = new File(dir, name);
            String want = listed.get(name);
            if (want == null || !want.startsWith(f.length() + " ")) return false;
            try (InputStream in = new FileInputStream(f)) {
                if (!want.equals(f.length() + " " + checksum(in, null))) return false;
            } catch (IOException e) {
                return false;
            }
        }
        return true;
    }

    private void copy(File dir) throws IOException {
        File scratch = new File(root, "copying-" + VERSION);
        deleteTree(scratch);
        if (!scratch.mkdirs()) throw new IOException("cannot make " + scratch);
        try {
            StringBuilder list = new StringBuilder();
            for (String name : FILES) {
                File f = new File(scratch, name);
                try (InputStream in = assets.open(name); FileOutputStream out = new FileOutputStream(f)) {
                    long crc = checksum(in, out);
                    // On disk before the list that vouches for it.
                    out.getFD().sync();
                    list.append(name).append(' ').append(f.length()).append(' ').append(crc).append('\n');
                }
            }
            try (FileOutputStream out = new FileOutputStream(new File(scratch, CHECK_FILE))) {
                out.write(list.toString().getBytes(StandardCharsets.US_ASCII));
                out.getFD().sync();
            }
            if (!scratch.renameTo(dir)) throw new IOException("cannot rename " + scratch + " to " + dir);
        } finally {
            deleteTree(scratch);
        }
    }

    /** The CRC-32 of what in gives, copied to out when it is not null. */
    private static long checksum(InputStream in, OutputStream out) throws IOException {
        CRC32 crc = new CRC32();
        byte[] buf = new byte[64 * 1024];
        for (int n; (n = in.read(buf)) > 0;) {
            crc.update(buf, 0, n);
            if (out != null) out.write(buf, 0, n);
        }
        return crc.getValue();
    }

    static void deleteTree(File f) {
        File[] children = f.listFiles();
        if (children != null) {
            for (File c : children) deleteTree(c);
        }
        f.delete();
    }
}
