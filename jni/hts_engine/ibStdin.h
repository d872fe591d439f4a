#ifndef IBSTDIN_H
#define IBSTDIN_H

#include <iostream>
#include <vector>

#include "InBuffer.h"

// Text read line by line from a stream (standard input for the native test
// driver).  Each non-empty line is delivered whole, across as many blocks as
// it needs, followed by its line feed so that line breaks separate words.
// Lines are read straight into the scanner's buffer, so a line of any length
// needs no more memory than one block.
class ibStdin : public InBuffer {
public:
    /* ibStdin: reads from in (not owned, must outlive the source) into a working buffer of bufferSize bytes (at least
     * 1) */
    explicit ibStdin(std::istream& in = std::cin, int bufferSize = BUFSIZE);
    ~ibStdin() override = default;

    /* openBufferReader: nothing to prepare beyond closeBufferReader */
    void openBufferReader() override;
    /* closeBufferReader: nothing to release */
    void closeBufferReader() override;
    /* readBuffer: the next at most ruum bytes of the current line, else of the next non-empty line; 0 at end of stream
     */
    int readBuffer(char*& buff, int ruum) override;
    /* getBuffer: the working buffer, owned by the source */
    char* getBuffer() override;
    /* getBufferSize: size of the working buffer */
    int getBufferSize() override;

private:
    std::istream& input;
    std::vector<char> buffer;
    bool inLine = false; /* the last block ended inside a line */
};

#endif
