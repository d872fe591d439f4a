#ifndef SDOUTPUT_H
#define SDOUTPUT_H

#include <cstddef>
#include <mutex>
#include <string>
#include <vector>

// What a speech-dispatcher output module writes on its standard output:
// replies, events and the audio messages that carry the samples to the
// server.  Several threads write here (the command reader its replies, the
// speaking thread its events and audio); each message goes out whole, so a
// reply never lands in the middle of an audio message.
class SdOutput {
public:
    /* SdOutput: writes to the file descriptor fd (not owned, not closed) */
    explicit SdOutput(int fd);

    /* send: writes text (one or more lines, each ended by "\n") as one message; false once the server is gone */
    bool send(const std::string& text);
    /* audio: writes one audio message of count 16-bit mono samples at rate Hz; false once the server is gone */
    bool audio(const short* samples, size_t count, int rate);
    /* mark: writes the index mark event for name; false once the server is gone */
    bool mark(const char* name);
    /* gone: a write failed (the server closed the pipe); nothing more is written */
    bool gone() const;

    /* encodeAudio: appends to out the audio message of count samples at rate Hz, with newline and 0x7D escaped */
    static void encodeAudio(const short* samples, size_t count, int rate, std::vector<char>& out);

private:
    /* flush: writes the buffer out whole and empties it; false once a write failed */
    bool flush();

    int fd;
    mutable std::mutex lock;
    std::vector<char> buffer;  // reused: its capacity grows to the largest message and stays
    bool failed = false;
};

#endif
