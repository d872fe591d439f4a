package xq.vork.rundo.Talvox;

/**
 * Receives the synthesized audio of a request, chunk by chunk, while the
 * native library is still synthesizing.  The library passes the same array
 * on every call and overwrites it with the next chunk, so a subclass must use
 * or copy the bytes before it returns.
 *
 * <p>A subclass that also declares {@code public void rangeStart(int frame,
 * int start, int end)} is told, for every word, just before the chunk that
 * holds the word's first frame, the UTF-16 indices of the word in the
 * request's text ({@code start} inclusive, {@code end} exclusive); the
 * frame counts the request's samples from 0.  Without it the library spends
 * nothing on words.
 */
public class MyCallback {
    /**
     * Called for every chunk of signed 16-bit little-endian mono PCM.
     *
     * @param audio  the reused chunk array
     * @param offset always 0
     * @param length number of valid bytes at the start of the array
     * @return 0 (or any other non-negative number) to go on; a negative
     *         number ends the request, as Android's callback answers ERROR
     *         once its request was stopped
     */
    public int audioAvailable(byte[] audio, int offset, int length) {
        return 0;
    }
}
