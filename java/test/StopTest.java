import java.util.Arrays;
import java.util.concurrent.CountDownLatch;
import java.util.concurrent.TimeUnit;

import xq.vork.rundo.Talvox.TalvoxService;

/**
 * Ending a request as Android's service does: StopHTS from another thread,
 * a callback that answers -1 or throws; and what must not end one: a stop
 * when nothing runs, a nested call from the callback.
 */
public class StopTest {
    static final String SHORT = "Tere, maailm! Kuidas läheb?";
    static final String LONG = "Eesti keel on läänemeresoome keel. "
            + "Seda räägib emakeelena umbes miljon inimest, peamiselt Eestis. "
            + "Kirjakeel põhineb põhjaeesti murretel, aga lõunaeesti murded on omapärased. "
            + "Kas sa tuled homme, kui ilm on ilus, meiega mereäärde? "
            + "Hommikul paistis päike, õhtul sadas vihma ja tuul oli tugev. "
            + "Raamatukogu on avatud esmaspäevast reedeni, laupäeval lühemalt. Jah!";

    public static void main(String[] args) throws Exception {
        TalvoxService.InitHTS(args[0]);
        final byte[] longRef = Speech.speak(LONG, 1024);
        final byte[] shortRef = Speech.speak(SHORT, 4096);
        Check.that(longRef.length > 16000 * 2 * 10, "the long text is long (" + longRef.length + " bytes)");

        // A stop from a second thread in the middle of the request.  The
        // third chunk's callback waits until the stop was made (as a slow
        // audio sink would), so the stop lands mid-request on any machine.
        final CountDownLatch started = new CountDownLatch(1);
        final CountDownLatch stopped = new CountDownLatch(1);
        Speech.Recorder running = new Speech.Recorder() {
            @Override
            int answer(int n) {
                if (n == 3) {
                    started.countDown();
                    try {
                        stopped.await(60, TimeUnit.SECONDS);
                    } catch (InterruptedException e) {
                        Thread.currentThread().interrupt();
                    }
                }
                return 0;
            }
        };
        final long[] stopReturned = new long[1];
        Thread stopper = new Thread(() -> {
            try {
                started.await();
            } catch (InterruptedException e) {
                return;
            }
            TalvoxService.StopHTS();
            stopReturned[0] = System.nanoTime();
            stopped.countDown();
        });
        stopper.start();
        TalvoxService.SynthHTS(LONG, 1024, running);
        long returned = System.nanoTime();
        stopper.join();
        Check.that(stopReturned[0] > 0, "StopHTS returned");
        Check.that(running.chunksAfter(stopReturned[0]) <= 1,
                   "at most one chunk after StopHTS returned, got " + running.chunksAfter(stopReturned[0]));
        Check.that(running.chunks() <= 4, "chunks of the stopped request: " + running.chunks());
        Check.that(running.pcm().length < longRef.length / 4,
                   "the stopped request ended early (" + running.pcm().length + " of " + longRef.length + " bytes)");
        System.out.println("StopHTS to SynthHTS return: " + (returned - stopReturned[0]) / 1000 + " us");
        Check.that(Arrays.equals(longRef, Speech.speak(LONG, 1024)), "the request after a stop is whole");

        // A stop before the request, and one after it: neither silences the next.
        TalvoxService.StopHTS();
        Check.that(Arrays.equals(shortRef, Speech.speak(SHORT, 4096)), "a stop before a request silences nothing");
        TalvoxService.StopHTS();
        TalvoxService.StopHTS();
        Check.that(Arrays.equals(shortRef, Speech.speak(SHORT, 4096)), "stops between requests silence nothing");

        // A callback answering -1, as Android's does once its request was stopped.
        Speech.Recorder refusing = new Speech.Recorder() {
            @Override
            int answer(int n) { return -1; }
        };
        Check.equal(1, TalvoxService.SynthHTS(LONG, 1024, refusing), "SynthHTS result after -1");
        Check.equal(1, refusing.chunks(), "chunks after the callback answered -1");
        Check.that(Arrays.equals(shortRef, Speech.speak(SHORT, 4096)), "the request after a -1 is whole");

        // A callback that throws: the request ends, Java sees the exception.
        Speech.Recorder throwing = new Speech.Recorder() {
            @Override
            int answer(int n) { throw new IllegalStateException("listener gone"); }
        };
        Throwable seen = null;
        try {
            TalvoxService.SynthHTS(LONG, 1024, throwing);
        } catch (IllegalStateException e) {
            seen = e;
        }
        Check.that(seen != null && "listener gone".equals(seen.getMessage()),
                   "the callback's exception is thrown from SynthHTS");
        Check.equal(1, throwing.chunks(), "chunks after the callback threw");
        Check.that(Arrays.equals(shortRef, Speech.speak(SHORT, 4096)), "the request after an exception is whole");

        // A nested call from the callback is refused at once; the outer request goes on.
        final Speech.Recorder inner = new Speech.Recorder();
        final int[] nestedResults = new int[2];
        Speech.Recorder nesting = new Speech.Recorder() {
            @Override
            int answer(int n) {
                if (n == 1) {
                    nestedResults[0] = TalvoxService.SynthHTS(SHORT, 4096, inner);
                    nestedResults[1] = TalvoxService.InitHTS(args[0]);
                    TalvoxService.ShutdownHTS();
                }
                return 0;
            }
        };
        TalvoxService.SynthHTS(SHORT, 4096, nesting);
        Check.that(Arrays.equals(shortRef, nesting.pcm()), "the outer request is whole");
        Check.equal(0, inner.chunks(), "chunks of the refused nested request");
        Check.that(nestedResults[0] == 1 && nestedResults[1] == 0, "a nested SynthHTS returns 1, a nested InitHTS 0");
        Check.that(Arrays.equals(shortRef, Speech.speak(SHORT, 4096)), "the request after a nested call is whole");
        Check.finish("StopTest");
    }
}
