#include "WordsSoundDriver.h"

#include <algorithm>

WordsSoundDriver::WordsSoundDriver(SoundDriver& audio, const std::string& input) : audio(audio), input(input) {}

bool WordsSoundDriver::open(const std::string& path) {
    return out.open(path);
}

bool WordsSoundDriver::close() {
    return out.close();
}

void WordsSoundDriver::beginRequest(size_t inputAt) {
    requestSample = samples;
    requestInput = inputAt;
}

int WordsSoundDriver::write(char* buff, size_t offset, size_t buff_size) {
    // The words of the chunk were written before it: a reader of both sees
    // each word's line no later than its sound.
    if (out.failed() || !out.flush()) return 0;
    const int answer = audio.write(buff, offset, buff_size);
    if (answer != 0) samples += buff_size / 2;
    return answer;
}

void WordsSoundDriver::mark(const char* name, size_t sample) {
    audio.mark(name, sample);
}

void WordsSoundDriver::event(const TextEvent& e) {
    if (e.kind != TextEvent::word || out.failed()) return;
    const size_t begin = std::min(requestInput + e.begin, input.size());
    const size_t end = std::min(std::max(requestInput + e.end, begin), input.size());
    line = std::to_string(requestSample + e.sample);
    line += '\t';
    line += std::to_string(begin);
    line += '\t';
    line += std::to_string(end);
    line += '\t';
    // A line feed inside the span (a word read across lines) would cut the line.
    for (size_t i = begin; i < end; ++i) line += input[i] == '\n' || input[i] == '\t' ? ' ' : input[i];
    line += '\n';
    out.write(line.data(), line.size());
}
