package xq.vork.rundo.Talvox;

import android.os.PersistableBundle;
import android.text.Spanned;
import android.text.style.TtsSpan;

import java.util.ArrayList;
import java.util.Arrays;
import java.util.HashMap;
import java.util.List;
import java.util.Locale;
import java.util.Map;

/**
 * A request's text with its TtsSpans as the pieces SynthSegmentsHTS takes:
 * the text between spans as it is, and each span as its arguments say
 * (else its own text), with the say-as reading of its type (cardinal,
 * ordinal, digits, telephone, date, characters for verbatim) or written as
 * the engine reads such a thing in plain text (a clock time "10:30", an
 * amount "12,50 €", a measure "7 km", an address).  A span inside or across
 * one taken already is passed over.
 */
final class SpanReader {
    final List<String> texts = new ArrayList<>();
    final List<String> interpretAs = new ArrayList<>();
    final List<String> formats = new ArrayList<>();
    // Per piece: where it begins among the pieces joined, where its source
    // begins and ends in the request's text, and whether it is that text.
    private final List<int[]> origins = new ArrayList<>();
    private int joined;
    private int sourceStart;
    private int sourceEnd;
    private boolean verbatim;

    private static final String[] MONTHS = {"jaanuar", "veebruar", "märts", "aprill", "mai", "juuni", "juuli",
                                            "august", "september", "oktoober", "november", "detsember"};
    private static final String[] WEEKDAYS = {"pühapäev", "esmaspäev", "teisipäev", "kolmapäev", "neljapäev",
                                              "reede", "laupäev"};
    private static final Map<String, String> UNITS = new HashMap<>();
    private static final Map<String, String> CURRENCIES = new HashMap<>();

    static {
        String[][] units = {{"meter", "m"}, {"kilometer", "km"}, {"centimeter", "cm"}, {"millimeter", "mm"},
                            {"square meter", "m²"}, {"cubic meter", "m³"}, {"square kilometer", "km²"},
                            {"kilogram", "kg"}, {"gram", "g"}, {"liter", "l"}, {"hour", "h"}, {"minute", "min"},
                            {"second", "s"}, {"degree celsius", "°C"}, {"kilometer per hour", "km/h"},
                            {"kilobyte", "kB"}, {"megabyte", "MB"}, {"gigabyte", "GB"}, {"terabyte", "TB"},
                            {"percent", "%"}};
        for (String[] u : units) UNITS.put(u[0], u[1]);
        CURRENCIES.put("EUR", "€");
        CURRENCIES.put("USD", "$");
        CURRENCIES.put("GBP", "£");
    }

    /** The pieces of text; without spans, one piece of plain text. */
    static SpanReader of(CharSequence text) {
        SpanReader r = new SpanReader();
        if (!(text instanceof Spanned)) {
            r.from(0, text.length(), true);
            r.plain(text.toString());
            return r;
        }
        Spanned spanned = (Spanned) text;
        TtsSpan[] spans = spanned.getSpans(0, text.length(), TtsSpan.class);
        // In the order of the text; of two at one place, the longer.
        Arrays.sort(spans, (a, b) -> spanned.getSpanStart(a) != spanned.getSpanStart(b)
                                         ? Integer.compare(spanned.getSpanStart(a), spanned.getSpanStart(b))
                                         : Integer.compare(spanned.getSpanEnd(b), spanned.getSpanEnd(a)));
        int at = 0;
        for (TtsSpan span : spans) {
            int start = spanned.getSpanStart(span);
            int end = spanned.getSpanEnd(span);
            if (start < at || end > text.length() || end <= start) continue;
            r.from(at, start, true);
            r.plain(text.subSequence(at, start).toString());
            r.from(start, end, false);
            r.span(span, text.subSequence(start, end).toString());
            at = end;
        }
        r.from(at, text.length(), true);
        r.plain(text.subSequence(at, text.length()).toString());
        return r;
    }

    /**
     * The request's text that the pieces joined hold from start to end: a
     * piece of the text's own characters maps index by index, any other (a
     * span read by its arguments or its type) to the whole span.  Null
     * outside the pieces.
     */
    int[] source(int start, int end) {
        int[] first = pieceAt(start);
        int[] last = pieceAt(Math.max(start, end - 1));
        if (first == null || last == null) return null;
        int from = first[3] == 1 ? first[1] + (start - first[0]) : first[1];
        int to = last[3] == 1 ? last[1] + (end - last[0]) : last[2];
        return new int[] {from, Math.max(from, to)};
    }

    private int[] pieceAt(int index) {
        int[] found = null;
        for (int[] o : origins) {
            if (o[0] > index) break;
            found = o;
        }
        return found;
    }

    /** The next pieces come from the request's text from start to end; verbatim: as it stands there. */
    private void from(int start, int end, boolean verbatim) {
        sourceStart = start;
        sourceEnd = end;
        this.verbatim = verbatim;
    }

    String[] texts() { return texts.toArray(new String[0]); }

    String[] interpretAs() { return interpretAs.toArray(new String[0]); }

    String[] formats() { return formats.toArray(new String[0]); }

    private void add(String text, String kind, String format) {
        if (text.isEmpty()) return;
        // A plain piece made from a span's arguments is not the span's text.
        boolean same = verbatim && text.length() == sourceEnd - sourceStart;
        origins.add(new int[] {joined, sourceStart, sourceEnd, same ? 1 : 0});
        joined += text.length();
        texts.add(text);
        interpretAs.add(kind);
        formats.add(format);
    }

    private void plain(String text) { add(text, null, null); }

    private void span(TtsSpan span, String shown) {
        PersistableBundle a = span.getArgs();
        String type = span.getType();
        if (type == null) type = "";
        switch (type) {
            case TtsSpan.TYPE_CARDINAL: add(or(a.getString(TtsSpan.ARG_NUMBER), shown), "cardinal", null); break;
            case TtsSpan.TYPE_ORDINAL: add(or(a.getString(TtsSpan.ARG_NUMBER), shown), "ordinal", null); break;
            case TtsSpan.TYPE_DIGITS: add(or(a.getString(TtsSpan.ARG_DIGITS), shown), "digits", null); break;
            case TtsSpan.TYPE_VERBATIM: add(or(a.getString(TtsSpan.ARG_VERBATIM), shown), "characters", null); break;
            case TtsSpan.TYPE_TEXT: plain(or(a.getString(TtsSpan.ARG_TEXT), shown)); break;
            case TtsSpan.TYPE_TELEPHONE: add(telephone(a, shown), "telephone", null); break;
            case TtsSpan.TYPE_DATE: date(a, shown); break;
            case TtsSpan.TYPE_TIME: plain(time(a, shown)); break;
            case TtsSpan.TYPE_DECIMAL: plain(or(decimal(a), shown)); break;
            case TtsSpan.TYPE_FRACTION: plain(or(fraction(a), shown)); break;
            case TtsSpan.TYPE_MONEY: plain(money(a, shown)); break;
            case TtsSpan.TYPE_MEASURE: plain(measure(a, shown)); break;
            case TtsSpan.TYPE_ELECTRONIC: plain(electronic(a, shown)); break;
            default: plain(shown);
        }
    }

    private static String or(String arg, String shown) { return arg != null && !arg.isEmpty() ? arg : shown; }

    private static String telephone(PersistableBundle a, String shown) {
        String parts = a.getString(TtsSpan.ARG_NUMBER_PARTS);
        if (parts == null || parts.isEmpty()) return shown;
        StringBuilder b = new StringBuilder();
        String country = a.getString(TtsSpan.ARG_COUNTRY_CODE);
        if (country != null && !country.isEmpty()) b.append(country.startsWith("+") ? "" : "+").append(country).append(' ');
        b.append(parts);
        String extension = a.getString(TtsSpan.ARG_EXTENSION);
        if (extension != null && !extension.isEmpty()) b.append(' ').append(extension);
        return b.toString();
    }

    /** A date as Estonian writes it: the weekday, then day, month and year ("pühapäev, 24.12.2026"). */
    private void date(PersistableBundle a, String shown) {
        int day = a.getInt(TtsSpan.ARG_DAY, 0);
        int month = a.getInt(TtsSpan.ARG_MONTH, -1);
        int year = a.getInt(TtsSpan.ARG_YEAR, Integer.MIN_VALUE);
        boolean hasYear = a.containsKey(TtsSpan.ARG_YEAR);
        int weekday = a.getInt(TtsSpan.ARG_WEEKDAY, 0);
        boolean hasMonth = month >= 0 && month < MONTHS.length;
        if (day >= 1 && day <= 31 && hasMonth) {
            if (weekday >= 1 && weekday <= 7) plain(WEEKDAYS[weekday - 1] + ", ");
            add(day + "." + (month + 1) + (hasYear ? "." + year : ""), "date", hasYear ? "dmy" : "dm");
        } else if (hasMonth) {
            plain(MONTHS[month] + (hasYear ? " " + year : ""));
        } else if (hasYear) {
            plain(Integer.toString(year));
        } else {
            add(shown, "date", null);
        }
    }

    private static String time(PersistableBundle a, String shown) {
        if (!a.containsKey(TtsSpan.ARG_HOURS)) return shown;
        return String.format(Locale.ROOT, "%d:%02d", a.getInt(TtsSpan.ARG_HOURS), a.getInt(TtsSpan.ARG_MINUTES, 0));
    }

    /** A number of a decimal, money or measure span, with a decimal comma; null without one. */
    private static String decimal(PersistableBundle a) {
        String number = a.getString(TtsSpan.ARG_NUMBER);
        if (number != null && !number.isEmpty()) return number;
        String integer = a.getString(TtsSpan.ARG_INTEGER_PART);
        if (integer == null || integer.isEmpty()) return null;
        String fraction = a.getString(TtsSpan.ARG_FRACTIONAL_PART);
        return fraction == null || fraction.isEmpty() ? integer : integer + "," + fraction;
    }

    private static String fraction(PersistableBundle a) {
        String numerator = a.getString(TtsSpan.ARG_NUMERATOR);
        String denominator = a.getString(TtsSpan.ARG_DENOMINATOR);
        if (numerator == null || denominator == null) return null;
        String integer = a.getString(TtsSpan.ARG_INTEGER_PART);
        return (integer != null && !integer.isEmpty() ? integer + " " : "") + numerator + "/" + denominator;
    }

    private static String money(PersistableBundle a, String shown) {
        String amount = decimal(a);
        if (amount == null) return shown;
        String currency = a.getString(TtsSpan.ARG_CURRENCY);
        if (currency == null || currency.isEmpty()) return amount;
        String symbol = CURRENCIES.get(currency.toUpperCase(Locale.ROOT));
        return amount + " " + (symbol != null ? symbol : currency);
    }

    private static String measure(PersistableBundle a, String shown) {
        String amount = decimal(a);
        if (amount == null) amount = fraction(a);
        if (amount == null) return shown;
        String unit = a.getString(TtsSpan.ARG_UNIT);
        if (unit == null || unit.isEmpty()) return amount;
        return amount + " " + unitOf(unit);
    }

    /** The unit as the engine's abbreviation ("kilometer" km, "meter/second" m/s); else as given. */
    static String unitOf(String unit) {
        String u = unit.toLowerCase(Locale.ROOT).trim().replace('-', ' ').replace("/", " per ");
        u = u.replaceAll(" +", " ");
        String known = known(u);
        if (known != null) return known;
        int per = u.indexOf(" per ");
        if (per > 0) {
            String top = known(u.substring(0, per));
            String bottom = known(u.substring(per + 5));
            if (top != null && bottom != null) return top + "/" + bottom;
        }
        return unit;
    }

    /** The abbreviation of a unit named in the singular or the plural; null when there is none. */
    private static String known(String unit) {
        String known = UNITS.get(unit);
        if (known == null && unit.endsWith("s")) known = UNITS.get(unit.substring(0, unit.length() - 1));
        return known;
    }

    /** A web or mail address from its parts, as the engine reads one in text. */
    private static String electronic(PersistableBundle a, String shown) {
        String domain = a.getString(TtsSpan.ARG_DOMAIN);
        if (domain == null || domain.isEmpty()) return shown;
        String protocol = a.getString(TtsSpan.ARG_PROTOCOL);
        String user = a.getString(TtsSpan.ARG_USERNAME);
        StringBuilder b = new StringBuilder();
        if (protocol != null && !protocol.isEmpty()) b.append(protocol).append("://");
        if (user != null && !user.isEmpty()) {
            b.append(user);
            String password = a.getString(TtsSpan.ARG_PASSWORD);
            if (password != null && !password.isEmpty()) b.append(':').append(password);
            b.append('@');
        }
        b.append(domain);
        if (a.containsKey(TtsSpan.ARG_PORT)) b.append(':').append(a.getInt(TtsSpan.ARG_PORT));
        String path = a.getString(TtsSpan.ARG_PATH);
        if (path != null && !path.isEmpty()) b.append(path.startsWith("/") ? "" : "/").append(path);
        String query = a.getString(TtsSpan.ARG_QUERY_STRING);
        if (query != null && !query.isEmpty()) b.append('?').append(query);
        String fragment = a.getString(TtsSpan.ARG_FRAGMENT_ID);
        if (fragment != null && !fragment.isEmpty()) b.append('#').append(fragment);
        return b.toString();
    }
}
