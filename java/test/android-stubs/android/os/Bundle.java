package android.os;

/** Declarations of the platform class, for compiling the sample service in the tests only. */
public final class Bundle {
    public Bundle() {
        throw new RuntimeException("Stub!");
    }
}
