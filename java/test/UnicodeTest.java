import java.util.Arrays;

import xq.vork.rundo.Talvox.TalvoxService;

/** Text outside Latin-9 through a real JVM: emoji, U+2212 and ½ are spoken as the words they stand for. */
public class UnicodeTest {
    static byte[] speak(String text) {
        return Speech.speak(text, 4096);
    }

    static void same(String unicode, String latin9, String what) {
        Check.that(Arrays.equals(speak(unicode), speak(latin9)), what);
    }

    public static void main(String[] args) {
        TalvoxService.InitHTS(args[0]);
        byte[] plain = speak("Aitäh.");
        byte[] waving = speak("Aitäh \uD83D\uDC4B.");
        Check.that(plain.length > 0, "the plain text is spoken");
        Check.that(waving.length > plain.length, "the emoji is spoken");
        same("Aitäh \uD83D\uDC4B.", "Aitäh  lehvitav käsi .", "the emoji is read by its name");
        same("\u22125 kraadi.", "-5 kraadi.", "U+2212 before a digit is a minus");
        same("2\u00BD tundi.", "2 ja pool tundi.", "½ after a digit is 'ja pool'");
        same("\u201ETere\u201C \u2013 maailm\u2026", "\"Tere\" - maailm...", "typographic marks are their ASCII forms");
        // An unpaired surrogate or a character without a name is skipped.
        same("Aitäh \uD83D.", "Aitäh .", "an unpaired surrogate is skipped");
        same("Aitäh \u0416.", "Aitäh .", "a character without a name is skipped");

        TalvoxService.SetNormalizeHTS(false);
        byte[] wavingOff = speak("Aitäh \uD83D\uDC4B.");
        TalvoxService.SetNormalizeHTS(true);
        Check.that(Arrays.equals(wavingOff, plain), "without normalization the emoji is skipped, as before");
        Check.finish("UnicodeTest");
    }
}
