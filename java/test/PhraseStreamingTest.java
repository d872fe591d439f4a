import xq.vork.rundo.Talvox.TalvoxService;

/** SetPhraseStreamingHTS through a real JVM: a sentence with pauses inside is as long either way, its samples differ. */
public class PhraseStreamingTest {
    static byte[] speak(String text) {
        return AudioStreamTest.speak(text, 4096).pcm();
    }

    public static void main(String[] args) {
        TalvoxService.InitHTS(args[0]);
        String text = "Kui me eile \u00f5htul linnast koju s\u00f5itsime, hakkas sadama tugevat vihma, tuul murdis "
                + "teeservas mitu vana puud ja elekter kadus kogu k\u00fclas, nii et pidime \u00f5htust s\u00f6\u00f6ma.";
        byte[] byDefault = speak(text);
        TalvoxService.SetPhraseStreamingHTS(false);
        byte[] whole = speak(text);
        byte[] wholeAgain = speak(text);
        TalvoxService.SetPhraseStreamingHTS(true);
        byte[] phrasesAgain = speak(text);

        Check.that(byDefault.length > 0 && byDefault.length == whole.length, "the pieces join to the whole's length");
        Check.that(!java.util.Arrays.equals(byDefault, whole), "by default the sentence is spoken piece by piece");
        Check.that(java.util.Arrays.equals(whole, wholeAgain), "whole sentences give the same samples each time");
        Check.that(java.util.Arrays.equals(byDefault, phrasesAgain), "the setting can be turned on again");

        // Turned off from inside the first callback: the request's later
        // sentences stay piece by piece, the next request is whole.
        String two = "Tere. " + text;
        byte[] twoPieces = speak(two);
        TalvoxService.SetPhraseStreamingHTS(false);
        byte[] twoWhole = speak(two);
        TalvoxService.SetPhraseStreamingHTS(true);
        Speech.Recorder changing = new Speech.Recorder() {
            @Override
            int answer(int n) {
                if (n == 1) TalvoxService.SetPhraseStreamingHTS(false);
                return 0;
            }
        };
        TalvoxService.SynthHTS(two, 4096, changing);
        Check.that(java.util.Arrays.equals(twoPieces, changing.pcm()), "a change during a request leaves it alone");
        Check.that(java.util.Arrays.equals(twoWhole, speak(two)), "and applies to the next request");
        TalvoxService.SetPhraseStreamingHTS(true);
        Check.finish("PhraseStreamingTest");
    }
}
