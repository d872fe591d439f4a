import xq.vork.rundo.Talvox.TalvoxService;

/** SetPunctuationHTS through a real JVM: each level says more marks, each name before its mark. */
public class PunctuationTest {
    static byte[] speak(String text) {
        return AudioStreamTest.speak(text, 4096).pcm();
    }

    public static void main(String[] args) {
        TalvoxService.InitHTS(args[0]);
        String text = "Tere, (kallis) *maailm*!";
        byte[] none = speak(text);
        int[] levels = {TalvoxService.PUNCTUATION_SOME, TalvoxService.PUNCTUATION_MOST, TalvoxService.PUNCTUATION_ALL};
        int before = none.length;
        for (int level : levels) {
            TalvoxService.SetPunctuationHTS(level);
            int now = speak(text).length;
            Check.that(now > before, "level " + level + " says more than the one below it");
            before = now;
        }
        byte[] all = speak(text);
        TalvoxService.SetPunctuationHTS(7);
        Check.that(java.util.Arrays.equals(speak(text), all), "a level that is none leaves the setting as it is");
        TalvoxService.SetPunctuationHTS(TalvoxService.PUNCTUATION_NONE);
        Check.that(java.util.Arrays.equals(speak(text), none), "none says no mark");
        Check.that(java.util.Arrays.equals(all,
                       speak("Tere koma, algussulg(kallis l\u00f5pusulg) t\u00e4rn*maailm t\u00e4rn* h\u00fc\u00fcum\u00e4rk!")),
                   "all says every mark's name before it");
        Check.finish("PunctuationTest");
    }
}
