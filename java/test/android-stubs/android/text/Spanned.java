package android.text;

/** Declarations of the platform interface, for compiling the sample service in the tests only. */
public interface Spanned extends CharSequence {
    <T> T[] getSpans(int start, int end, Class<T> type);

    int getSpanStart(Object tag);

    int getSpanEnd(Object tag);
}
