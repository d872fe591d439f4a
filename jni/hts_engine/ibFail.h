#ifndef IBFAIL_H
#define IBFAIL_H

#include <fstream>
#include <string>
#include <vector>

#include "InBuffer.h"

// Text read from a file, block by block: one of the three input sources,
// kept beside ibString and ibStdin, though only the tests read files now.  A
// file that cannot be opened reads as an empty input.
class ibFail : public InBuffer {
public:
    /* ibFail: opens the file at path for binary reading */
    explicit ibFail(const std::string& path);
    ~ibFail() override = default;

    /* openBufferReader: closes any open file, then opens the path; a failed open leaves the stream failed */
    void openBufferReader() override;
    /* closeBufferReader: closes the file unless the stream is failed or bad */
    void closeBufferReader() override;
    /* readBuffer: reads at most ruum bytes into buff and returns the count; 0 once the stream is failed */
    int readBuffer(char*& buff, int ruum) override;
    /* getBuffer: the working buffer (BUFSIZE bytes), owned by the source */
    char* getBuffer() override;
    /* getBufferSize: BUFSIZE */
    int getBufferSize() override;

private:
    std::string path;
    std::ifstream is;
    std::vector<char> buffer;
};

#endif
