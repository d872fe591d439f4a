package android.os;

/** Declarations of the platform interface, for compiling the sample service in the tests only. */
public class Build {
    public static class VERSION {
        /** The platform's API level; not a constant, as on a device. */
        public static final int SDK_INT = Integer.getInteger("android.sdk", 26);
    }
}
