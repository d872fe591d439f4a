import java.io.ByteArrayOutputStream;
import java.util.ArrayList;
import java.util.Arrays;
import java.util.List;

import xq.vork.rundo.Talvox.MyCallback;
import xq.vork.rundo.Talvox.TalvoxService;

/** Shared by the service-contract tests: a recording callback, requests, and measures of the audio. */
final class Speech {
    /** Copies every chunk and notes when it arrived; answers what answer() says. */
    static class Recorder extends MyCallback {
        final ByteArrayOutputStream bytes = new ByteArrayOutputStream();
        final List<Long> arrivals = new ArrayList<>();

        @Override
        public int audioAvailable(byte[] audio, int offset, int length) {
            synchronized (this) {
                arrivals.add(System.nanoTime());
            }
            bytes.write(audio, offset, length);
            return answer(arrivals.size());
        }

        /** The result for the n-th chunk (from 1). */
        int answer(int n) { return 0; }

        synchronized int chunks() { return arrivals.size(); }

        /** Chunks whose callback began after the given time. */
        synchronized int chunksAfter(long nanos) {
            int n = 0;
            for (long t : arrivals) if (t > nanos) n++;
            return n;
        }

        byte[] pcm() { return bytes.toByteArray(); }
    }

    static byte[] speak(String text, int chunk) {
        Recorder r = new Recorder();
        TalvoxService.SynthHTS(text, chunk, r);
        return r.pcm();
    }

    static short[] samples(byte[] pcm) {
        short[] s = new short[pcm.length / 2];
        for (int i = 0; i < s.length; i++) s[i] = (short) ((pcm[2 * i] & 0xFF) | (pcm[2 * i + 1] << 8));
        return s;
    }

    /**
     * The median F0 of the loud, periodic 40 ms frames, by normalized
     * autocorrelation; the shortest lag within 90 % of the best is taken, so
     * that a multiple of the period does not count as the period.  0 when
     * no frame is periodic.
     */
    static double medianF0(byte[] pcm, int rate) {
        short[] s = samples(pcm);
        int frame = rate / 25;
        int minLag = rate / 600;
        int maxLag = rate / 50;
        List<Double> f0s = new ArrayList<>();
        for (int start = 0; start + frame + maxLag < s.length; start += frame / 2) {
            double energy = 0;
            for (int i = 0; i < frame; i++) energy += (double) s[start + i] * s[start + i];
            if (energy / frame < 1e6) continue;
            double[] r = new double[maxLag + 2];
            double best = 0;
            for (int lag = minLag; lag <= maxLag; lag++) {
                double num = 0;
                double e2 = 0;
                for (int i = 0; i < frame; i++) {
                    num += (double) s[start + i] * s[start + i + lag];
                    e2 += (double) s[start + i + lag] * s[start + i + lag];
                }
                r[lag] = num / Math.sqrt(energy * e2 + 1);
                best = Math.max(best, r[lag]);
            }
            if (best < 0.5) continue;
            for (int lag = minLag; lag <= maxLag; lag++) {
                if (r[lag] >= 0.9 * best && (lag == maxLag || r[lag] >= r[lag + 1])) {
                    f0s.add((double) rate / lag);
                    break;
                }
            }
        }
        if (f0s.isEmpty()) return 0;
        Double[] a = f0s.toArray(new Double[0]);
        Arrays.sort(a);
        return a[a.length / 2];
    }

    private Speech() {}
}
