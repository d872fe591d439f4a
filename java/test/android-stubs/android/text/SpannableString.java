package android.text;

import java.lang.reflect.Array;
import java.util.ArrayList;
import java.util.List;

/**
 * Declarations of the platform class, for compiling the sample service in
 * the tests only.  Real enough for a test to make a request's text: it
 * keeps the spans set on it and hands them out as the platform does.
 */
public class SpannableString implements Spanned {
    private final String text;
    private final List<Object> spans = new ArrayList<>();
    private final List<int[]> ranges = new ArrayList<>();

    public SpannableString(CharSequence source) {
        text = source.toString();
    }

    public void setSpan(Object what, int start, int end, int flags) {
        spans.add(what);
        ranges.add(new int[] {start, end});
    }

    @Override
    public <T> T[] getSpans(int start, int end, Class<T> type) {
        List<T> found = new ArrayList<>();
        for (int i = 0; i < spans.size(); i++) {
            int[] r = ranges.get(i);
            if (type.isInstance(spans.get(i)) && r[0] <= end && r[1] >= start) found.add(type.cast(spans.get(i)));
        }
        @SuppressWarnings("unchecked")
        T[] out = (T[]) Array.newInstance(type, found.size());
        return found.toArray(out);
    }

    @Override
    public int getSpanStart(Object tag) {
        int i = spans.indexOf(tag);
        return i < 0 ? -1 : ranges.get(i)[0];
    }

    @Override
    public int getSpanEnd(Object tag) {
        int i = spans.indexOf(tag);
        return i < 0 ? -1 : ranges.get(i)[1];
    }

    @Override
    public int length() {
        return text.length();
    }

    @Override
    public char charAt(int index) {
        return text.charAt(index);
    }

    @Override
    public CharSequence subSequence(int start, int end) {
        return text.subSequence(start, end);
    }

    @Override
    public String toString() {
        return text;
    }
}
