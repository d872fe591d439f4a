package android.content;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.Map;

/**
 * Declarations of the platform class, for compiling the sample service in
 * the tests only.  Real enough to carry an action and extras.
 */
public class Intent {
    private final String action;
    private final Map<String, Object> extras = new HashMap<>();

    public Intent() {
        this(null);
    }

    public Intent(String action) {
        this.action = action;
    }

    public String getAction() {
        return action;
    }

    public Intent putExtra(String name, String value) {
        extras.put(name, value);
        return this;
    }

    public Intent putStringArrayListExtra(String name, ArrayList<String> value) {
        extras.put(name, value);
        return this;
    }

    public String getStringExtra(String name) {
        Object v = extras.get(name);
        return v instanceof String ? (String) v : null;
    }

    @SuppressWarnings("unchecked")
    public ArrayList<String> getStringArrayListExtra(String name) {
        Object v = extras.get(name);
        return v instanceof ArrayList ? (ArrayList<String>) v : null;
    }
}
