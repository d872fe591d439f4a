import xq.vork.rundo.Talvox.TalvoxService;

/** SetNormalizeHTS through a real JVM: numbers are spoken only with the stage on. */
public class NormalizeTest {
    static byte[] speak(String text) {
        return AudioStreamTest.speak(text, 4096).pcm();
    }

    public static void main(String[] args) {
        TalvoxService.InitHTS(args[0]);
        byte[] plainOn = speak("Tere, maailm.");
        byte[] numbersOn = speak("Aku 85%.");
        TalvoxService.SetNormalizeHTS(false);
        byte[] plainOff = speak("Tere, maailm.");
        byte[] numbersOff = speak("Aku 85%.");
        TalvoxService.SetNormalizeHTS(true);
        byte[] numbersAgain = speak("Aku 85%.");

        Check.that(java.util.Arrays.equals(plainOn, plainOff), "text without numbers sounds the same either way");
        Check.that(numbersOn.length > numbersOff.length, "85% is spoken only with normalization on");
        Check.that(java.util.Arrays.equals(numbersOn, numbersAgain), "the setting can be turned on again");
        // What a screen reader sends sounds as the words a reader says.
        String[][] read = {{"b", "bee"}, {",", "koma"}, {" ", "t\u00fchik"}, {"ETV", "ee tee vee"},
                           {"7-le", "seitsmele"}};
        for (String[] r : read)
            Check.that(java.util.Arrays.equals(speak(r[0]), speak(r[1])), "\"" + r[0] + "\" sounds as " + r[1]);
        Check.finish("NormalizeTest");
    }
}
