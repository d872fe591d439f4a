package android.text.style;

import android.os.PersistableBundle;

/**
 * Declarations of the platform class, for compiling the sample service in
 * the tests only: its type and argument names, and a span that keeps what it
 * is made with.
 */
public class TtsSpan {
    public static final String TYPE_TEXT = "android.type.text";
    public static final String TYPE_CARDINAL = "android.type.cardinal";
    public static final String TYPE_ORDINAL = "android.type.ordinal";
    public static final String TYPE_DECIMAL = "android.type.decimal";
    public static final String TYPE_FRACTION = "android.type.fraction";
    public static final String TYPE_MEASURE = "android.type.measure";
    public static final String TYPE_TIME = "android.type.time";
    public static final String TYPE_DATE = "android.type.date";
    public static final String TYPE_TELEPHONE = "android.type.telephone";
    public static final String TYPE_ELECTRONIC = "android.type.electronic";
    public static final String TYPE_MONEY = "android.type.money";
    public static final String TYPE_DIGITS = "android.type.digits";
    public static final String TYPE_VERBATIM = "android.type.verbatim";

    public static final String ARG_TEXT = "android.arg.text";
    public static final String ARG_NUMBER = "android.arg.number";
    public static final String ARG_INTEGER_PART = "android.arg.integer_part";
    public static final String ARG_FRACTIONAL_PART = "android.arg.fractional_part";
    public static final String ARG_NUMERATOR = "android.arg.numerator";
    public static final String ARG_DENOMINATOR = "android.arg.denominator";
    public static final String ARG_UNIT = "android.arg.unit";
    public static final String ARG_HOURS = "android.arg.hours";
    public static final String ARG_MINUTES = "android.arg.minutes";
    public static final String ARG_WEEKDAY = "android.arg.weekday";
    public static final String ARG_DAY = "android.arg.day";
    public static final String ARG_MONTH = "android.arg.month";
    public static final String ARG_YEAR = "android.arg.year";
    public static final String ARG_COUNTRY_CODE = "android.arg.country_code";
    public static final String ARG_NUMBER_PARTS = "android.arg.number_parts";
    public static final String ARG_EXTENSION = "android.arg.extension";
    public static final String ARG_PROTOCOL = "android.arg.protocol";
    public static final String ARG_USERNAME = "android.arg.username";
    public static final String ARG_PASSWORD = "android.arg.password";
    public static final String ARG_DOMAIN = "android.arg.domain";
    public static final String ARG_PORT = "android.arg.port";
    public static final String ARG_PATH = "android.arg.path";
    public static final String ARG_QUERY_STRING = "android.arg.query_string";
    public static final String ARG_FRAGMENT_ID = "android.arg.fragment_id";
    public static final String ARG_CURRENCY = "android.arg.money";
    public static final String ARG_DIGITS = "android.arg.digits";
    public static final String ARG_VERBATIM = "android.arg.verbatim";

    public static final int WEEKDAY_SUNDAY = 1;
    public static final int WEEKDAY_SATURDAY = 7;
    public static final int MONTH_JANUARY = 0;
    public static final int MONTH_DECEMBER = 11;

    private final String type;
    private final PersistableBundle args;

    public TtsSpan(String type, PersistableBundle args) {
        this.type = type;
        this.args = args != null ? args : new PersistableBundle();
    }

    public String getType() {
        return type;
    }

    public PersistableBundle getArgs() {
        return args;
    }
}
