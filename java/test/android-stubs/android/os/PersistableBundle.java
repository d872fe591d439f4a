package android.os;

import java.util.HashMap;
import java.util.Map;

/**
 * Declarations of the platform class, for compiling the sample service in
 * the tests only.  Real enough for a test to give a span its arguments.
 */
public final class PersistableBundle {
    private final Map<String, Object> values = new HashMap<>();

    public PersistableBundle() {}

    public boolean isEmpty() {
        return values.isEmpty();
    }

    public boolean containsKey(String key) {
        return values.containsKey(key);
    }

    public void putString(String key, String value) {
        values.put(key, value);
    }

    public void putInt(String key, int value) {
        values.put(key, value);
    }

    public String getString(String key) {
        Object v = values.get(key);
        return v instanceof String ? (String) v : null;
    }

    public int getInt(String key) {
        return getInt(key, 0);
    }

    public int getInt(String key, int defaultValue) {
        Object v = values.get(key);
        return v instanceof Integer ? (Integer) v : defaultValue;
    }
}
