import java.util.ArrayList;
import java.util.List;

/** Minimal assertion helper shared by the Java tests: collects failures, exits non-zero. */
final class Check {
    private static final List<String> failures = new ArrayList<>();

    static void that(boolean ok, String what) {
        if (!ok) {
            failures.add(what);
            System.err.println("FAILED: " + what);
        }
    }

    static void equal(long expected, long actual, String what) {
        that(expected == actual, what + ": expected " + expected + ", got " + actual);
    }

    /** Ends the test program: status 1 when any check failed. */
    static void finish(String name) {
        if (failures.isEmpty()) {
            System.out.println(name + ": all checks passed");
            System.exit(0);
        }
        System.err.println(name + ": " + failures.size() + " check(s) failed");
        System.exit(1);
    }

    private Check() {}
}
