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
        Check.finish("NormalizeTest");
    }
}
