import java.util.Arrays;
import java.util.concurrent.atomic.AtomicInteger;

import xq.vork.rundo.Talvox.TalvoxService;

/**
 * Four threads, 25 requests each, with different texts and chunk sizes, and
 * a fifth that reloads the data meanwhile: every request's audio equals the
 * same request made alone.
 */
public class ConcurrencyTest {
    static final String[] TEXTS = {
        "Tere, maailm!",
        "Kuidas läheb? Hästi.",
        "Hommikul paistis päike, õhtul sadas vihma.",
        "Jah!",
        "Kas sa tuled homme, kui ilm on ilus?",
    };
    static final int[] CHUNKS = {4096, 1000, 2, 8192, 334};

    public static void main(String[] args) throws Exception {
        final String data = args[0];
        TalvoxService.InitHTS(data);
        final byte[][] refs = new byte[TEXTS.length][];
        for (int i = 0; i < TEXTS.length; i++) refs[i] = Speech.speak(TEXTS[i], 4096);

        final AtomicInteger mismatches = new AtomicInteger();
        final AtomicInteger done = new AtomicInteger();
        Thread[] threads = new Thread[4];
        for (int t = 0; t < threads.length; t++) {
            final int id = t;
            threads[t] = new Thread(() -> {
                for (int i = 0; i < 25; i++) {
                    int text = (id + i) % TEXTS.length;
                    int chunk = CHUNKS[(id * 3 + i) % CHUNKS.length];
                    Speech.Recorder r = new Speech.Recorder();
                    TalvoxService.SynthHTS(TEXTS[text], chunk, r);
                    if (!Arrays.equals(refs[text], r.pcm())) {
                        mismatches.incrementAndGet();
                        System.err.println("thread " + id + " request " + i + ": other audio than alone");
                    }
                    done.incrementAndGet();
                }
            });
        }
        Thread loader = new Thread(() -> {
            for (int i = 0; i < 5; i++) {
                TalvoxService.InitHTS(data);
                Thread.yield();
            }
        });
        for (Thread th : threads) th.start();
        loader.start();
        for (Thread th : threads) th.join();
        loader.join();
        Check.equal(100, done.get(), "requests done");
        Check.equal(0, mismatches.get(), "requests whose audio differs from the same request alone");
        Check.finish("ConcurrencyTest");
    }
}
