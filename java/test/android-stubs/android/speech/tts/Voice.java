package android.speech.tts;

import java.util.Locale;
import java.util.Set;

/** Declarations of the platform class, for compiling the sample service in the tests only; name and locale kept. */
public class Voice {
    public static final int QUALITY_NORMAL = 300;
    public static final int LATENCY_NORMAL = 300;

    private final String name;
    private final Locale locale;

    public Voice(String name, Locale locale, int quality, int latency, boolean requiresNetworkConnection,
                 Set<String> features) {
        this.name = name;
        this.locale = locale;
    }

    public String getName() {
        return name;
    }

    public Locale getLocale() {
        return locale;
    }
}
