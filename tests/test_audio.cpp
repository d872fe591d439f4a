// The engine's audio module on its own record, bound to a recording driver.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdarg>
#include <cstdint>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "SoundDriver.h"
#include "HTSaudio.h"

namespace {

using Bytes = std::vector<unsigned char>;

class RecordingDriver : public SoundDriver {
public:
    int write(char* buff, size_t, size_t buff_size) override {
        chunks.emplace_back(buff, buff + buff_size);
        return answer;
    }
    std::vector<Bytes> chunks;
    int answer = 1;
};

// An audio record as the engine holds it, bound to a recording driver.
class AudioModuleTest : public ::testing::Test {
protected:
    void SetUp() override {
        HTS_Audio_initialize(&audio);
        iface()->soundDriver = &rec;
        iface()->stop = &stop;
    }
    void TearDown() override {
        HTS_Audio_clear(&audio);
        EttsAudio_release_interface(&audio);
    }
    HTS_AudioInterface* iface() { return static_cast<HTS_AudioInterface*>(audio.audio_interface); }
    void writeSamples(const std::vector<short>& samples) {
        for (short s : samples) HTS_Audio_write(&audio, s);
    }
    HTS_Audio audio{};
    HTS_Boolean stop = FALSE;
    RecordingDriver rec;
};

TEST_F(AudioModuleTest, InitializeGivesAnUnboundRecordAndNoBuffer) {
    HTS_Audio fresh{};
    HTS_Audio_initialize(&fresh);
    ASSERT_NE(fresh.audio_interface, nullptr);
    auto* ai = static_cast<HTS_AudioInterface*>(fresh.audio_interface);
    EXPECT_EQ(ai->soundDriver, nullptr);
    EXPECT_EQ(ai->stop, nullptr);
    EXPECT_EQ(fresh.buff, nullptr);
    EXPECT_EQ(fresh.sampling_frequency + fresh.max_buff_size + fresh.buff_size, 0u);
    EttsAudio_release_interface(&fresh);
    EXPECT_EQ(fresh.audio_interface, nullptr);
}

TEST_F(AudioModuleTest, SamplesArriveLittleEndian) {
    HTS_Audio_set_parameter(&audio, 16000, 4);
    writeSamples({258, -2});
    ASSERT_EQ(rec.chunks.size(), 1u);
    EXPECT_EQ(rec.chunks[0], (Bytes{0x02, 0x01, 0xFE, 0xFF}));
    writeSamples({32767, -32768});
    ASSERT_EQ(rec.chunks.size(), 2u);
    EXPECT_EQ(rec.chunks[1], (Bytes{0xFF, 0x7F, 0x00, 0x80}));
    EXPECT_EQ(audio.buff_size, 0u);
}

struct ChunkingCase {
    size_t requested;
    size_t samples;
    std::vector<size_t> chunkSizes;  // after writing the samples and one flush
};

class AudioChunkingTest : public AudioModuleTest, public ::testing::WithParamInterface<ChunkingCase> {};

TEST_P(AudioChunkingTest, FullChunksThenTheRestNeverEmpty) {
    const ChunkingCase& c = GetParam();
    HTS_Audio_set_parameter(&audio, 16000, c.requested);
    std::vector<short> samples;
    for (size_t i = 0; i < c.samples; ++i) samples.push_back(static_cast<short>(i * 997 - 30000));
    writeSamples(samples);
    HTS_Audio_flush(&audio);
    HTS_Audio_flush(&audio);  // nothing pending: no empty chunk
    std::vector<size_t> sizes;
    Bytes all;
    for (const auto& ch : rec.chunks) {
        sizes.push_back(ch.size());
        all.insert(all.end(), ch.begin(), ch.end());
    }
    EXPECT_EQ(sizes, c.chunkSizes);
    Bytes expected;
    if (!c.chunkSizes.empty())
        for (short s : samples) {
            expected.push_back(static_cast<unsigned char>(s & 0xFF));
            expected.push_back(static_cast<unsigned char>((static_cast<unsigned short>(s) >> 8) & 0xFF));
        }
    EXPECT_EQ(all, expected);
}

INSTANTIATE_TEST_SUITE_P(Table, AudioChunkingTest,
                         ::testing::Values(ChunkingCase{4, 5, {4, 4, 2}},  // 10 bytes in chunks of 4
                                           ChunkingCase{4, 4, {4, 4}},     // exact multiple: no extra call
                                           ChunkingCase{6, 7, {6, 6, 2}}, ChunkingCase{2, 3, {2, 2, 2}},
                                           ChunkingCase{100, 3, {6}},      // larger than the sentence
                                           ChunkingCase{5, 5, {4, 4, 2}},  // odd sizes are rounded down
                                           ChunkingCase{7, 3, {6}}, ChunkingCase{1, 3, {}},  // no room for a sample
                                           ChunkingCase{0, 3, {}},                           // no buffer
                                           ChunkingCase{4, 0, {}}));

TEST_F(AudioModuleTest, SameParametersKeepBufferAndPendingBytes) {
    HTS_Audio_set_parameter(&audio, 16000, 8);
    writeSamples({1, 2});
    short* buff = audio.buff;
    HTS_Audio_set_parameter(&audio, 16000, 8);
    EXPECT_EQ(audio.buff, buff);
    EXPECT_EQ(audio.buff_size, 4u);
    EXPECT_TRUE(rec.chunks.empty());
    writeSamples({3, 4});
    ASSERT_EQ(rec.chunks.size(), 1u);
    EXPECT_EQ(rec.chunks[0], (Bytes{1, 0, 2, 0, 3, 0, 4, 0}));
}

TEST_F(AudioModuleTest, NewSizeFlushesOnceAndReplacesBuffer) {
    HTS_Audio_set_parameter(&audio, 16000, 8);
    writeSamples({1, 2});
    HTS_Audio_set_parameter(&audio, 16000, 4);
    ASSERT_EQ(rec.chunks.size(), 1u);
    EXPECT_EQ(rec.chunks[0], (Bytes{1, 0, 2, 0}));
    EXPECT_EQ(audio.max_buff_size, 4u);
    EXPECT_EQ(audio.buff_size, 0u);
    writeSamples({5, 6});
    ASSERT_EQ(rec.chunks.size(), 2u);
    EXPECT_EQ(rec.chunks[1], (Bytes{5, 0, 6, 0}));
    // Another sampling rate alone also makes a new buffer.
    HTS_Audio_set_parameter(&audio, 22050, 4);
    EXPECT_EQ(audio.sampling_frequency, 22050u);
}

TEST_F(AudioModuleTest, RefusedChunkSetsTheStopFlag) {
    HTS_Audio_set_parameter(&audio, 16000, 4);
    writeSamples({1, 2});
    EXPECT_EQ(stop, FALSE);
    rec.answer = 0;
    writeSamples({3, 4});
    EXPECT_EQ(stop, TRUE);
    EXPECT_EQ(rec.chunks.size(), 2u);
    EXPECT_EQ(audio.buff_size, 0u);
}

TEST_F(AudioModuleTest, RefusedChunkEndsTheRequestUntilTheNextBinding) {
    HTS_Audio_set_parameter(&audio, 16000, 4);
    rec.answer = 0;
    writeSamples({1, 2});
    ASSERT_EQ(rec.chunks.size(), 1u);
    EXPECT_TRUE(EttsAudio_request_over(&audio));
    // The engine may still write the rest of its frame: nothing goes out.
    stop = FALSE;
    rec.answer = 1;
    writeSamples({3, 4, 5});
    HTS_Audio_flush(&audio);
    EXPECT_EQ(rec.chunks.size(), 1u);
    EXPECT_EQ(stop, TRUE);
    // A new binding is a new request.
    iface()->over = false;
    writeSamples({6, 7});
    EXPECT_EQ(rec.chunks.size(), 2u);
}

struct StopCase {
    unsigned long stopsBefore;  // stops counted when the request took its ticket
    int stopAfterSample;        // -1: no stop during the request
    size_t chunks;              // chunks delivered of the eight samples in chunks of two
};

class AudioStopTest : public AudioModuleTest, public ::testing::WithParamInterface<StopCase> {};

TEST_P(AudioStopTest, AStopAfterTheTicketEndsTheRequestWithinASample) {
    const StopCase c = GetParam();
    std::atomic<unsigned long> count{c.stopsBefore};
    iface()->stopCount = &count;
    iface()->stopTicket = c.stopsBefore;
    HTS_Audio_set_parameter(&audio, 16000, 4);
    for (short s = 0; s < 8; ++s) {
        if (s == c.stopAfterSample) count.fetch_add(1);
        HTS_Audio_write(&audio, s);
    }
    HTS_Audio_flush(&audio);
    EXPECT_EQ(rec.chunks.size(), c.chunks);
    EXPECT_EQ(stop, c.stopAfterSample >= 0 ? TRUE : FALSE);
    EXPECT_EQ(EttsAudio_request_over(&audio), c.stopAfterSample >= 0);
    // Only whole chunks, and only those complete before the stop.
    for (size_t i = 0; i < rec.chunks.size(); ++i)
        EXPECT_EQ(rec.chunks[i],
                  (Bytes{static_cast<unsigned char>(2 * i), 0, static_cast<unsigned char>(2 * i + 1), 0}));
}

INSTANTIATE_TEST_SUITE_P(Table, AudioStopTest,
                         ::testing::Values(StopCase{0, -1, 4}, StopCase{5, -1, 4}, StopCase{0, 0, 0}, StopCase{3, 3, 1},
                                           StopCase{0, 4, 2}, StopCase{0, 7, 3}));

TEST_F(AudioModuleTest, PendingBytesWithoutDriverAreDropped) {
    HTS_Audio_set_parameter(&audio, 16000, 8);
    writeSamples({1, 2});
    iface()->soundDriver = nullptr;
    HTS_Audio_flush(&audio);
    EXPECT_EQ(audio.buff_size, 0u);
    writeSamples({3, 4, 5, 6});  // a full chunk with nobody listening
    iface()->soundDriver = &rec;
    writeSamples({7});
    HTS_Audio_flush(&audio);
    ASSERT_EQ(rec.chunks.size(), 1u);
    EXPECT_EQ(rec.chunks[0], (Bytes{7, 0}));
}

TEST_F(AudioModuleTest, ClearFlushesReleasesAndKeepsTheBinding) {
    HTS_Audio_set_parameter(&audio, 16000, 8);
    writeSamples({9});
    HTS_Audio_clear(&audio);
    ASSERT_EQ(rec.chunks.size(), 1u);
    EXPECT_EQ(rec.chunks[0], (Bytes{9, 0}));
    EXPECT_EQ(audio.buff, nullptr);
    EXPECT_EQ(audio.sampling_frequency + audio.max_buff_size + audio.buff_size, 0u);
    EXPECT_EQ(iface()->soundDriver, &rec);
    writeSamples({1, 2, 3, 4});  // no buffer: nothing stored, nothing sent
    EXPECT_EQ(rec.chunks.size(), 1u);
    HTS_Audio_set_parameter(&audio, 16000, 2);
    writeSamples({8});
    EXPECT_EQ(rec.chunks.size(), 2u);
}

TEST_F(AudioModuleTest, InitializeAgainReusesTheInterfaceRecord) {
    // As the engine does after each HTS_Engine_clear; LeakSanitizer checks
    // that no record is lost on the way.
    void* record = audio.audio_interface;
    for (int i = 0; i < 100; ++i) {
        HTS_Audio_set_parameter(&audio, 16000, 64 + 2 * i);
        HTS_Audio_clear(&audio);
        HTS_Audio_initialize(&audio);
    }
    EXPECT_EQ(audio.audio_interface, record);
    EXPECT_EQ(iface()->soundDriver, nullptr);
    EXPECT_EQ(iface()->stop, nullptr);
    EXPECT_EQ(iface()->stopCount, nullptr);
    EXPECT_FALSE(iface()->over);
}

// No record, or a record whose interface could not be made (initialize
// found no memory for it): every function returns without touching memory or
// saying anything, samples are dropped and no request counts as over.
TEST(AudioModuleNull, NullRecordIsIgnored) {
    HTS_Audio bare{};
    for (HTS_Audio* audio : {static_cast<HTS_Audio*>(nullptr), &bare}) {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        HTS_Audio_set_parameter(audio, 16000, 4);
        EttsAudio_set_hold(audio, true);
        const std::string names[] = {"m"};
        EttsAudio_bind_marks(audio, names, 1);
        EttsAudio_queue_mark(audio, 0);
        for (short s : {1, 2, 3}) HTS_Audio_write(audio, s);
        EttsAudio_mark(audio);
        EttsAudio_end_marks(audio);
        EttsAudio_mark_rest(audio);
        EXPECT_FALSE(EttsAudio_request_over(audio));
        HTS_Audio_flush(audio);
        if (audio) {
            // The bytes had nowhere to go: dropped, even the partial chunk.
            EXPECT_NE(audio->buff, nullptr);
            EXPECT_EQ(audio->buff_size, 0u);
        }
        HTS_Audio_clear(audio);
        EttsAudio_release_interface(audio);
        if (!audio) HTS_Audio_initialize(audio);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    }
    EXPECT_EQ(bare.buff, nullptr);
    EXPECT_EQ(bare.buff_size + bare.max_buff_size + bare.sampling_frequency, 0u);
    EXPECT_EQ(bare.audio_interface, nullptr);
}

}  // namespace

namespace {

// A hold over two engine calls, as a sentence's pieces make them: each
// call's own flush at its end keeps the partial chunk, which the next call's
// samples fill; without the hold the flush sends it.
TEST_F(AudioModuleTest, HoldKeepsThePartialChunkOverTheCallsFlushes) {
    HTS_Audio_set_parameter(&audio, 16000, 4);
    EttsAudio_set_hold(&audio, true);
    writeSamples({10, 11, 12});
    HTS_Audio_flush(&audio);  // the engine's at the end of its call: held
    ASSERT_EQ(rec.chunks.size(), 1u);
    EXPECT_EQ(rec.chunks[0], (Bytes{10, 0, 11, 0}));
    writeSamples({20, 21});
    HTS_Audio_flush(&audio);
    ASSERT_EQ(rec.chunks.size(), 2u);
    EXPECT_EQ(rec.chunks[1], (Bytes{12, 0, 20, 0}));
    EttsAudio_set_hold(&audio, false);
    HTS_Audio_flush(&audio);
    ASSERT_EQ(rec.chunks.size(), 3u);
    EXPECT_EQ(rec.chunks[2], (Bytes{21, 0}));
    EXPECT_EQ(stop, FALSE);
}

}  // namespace
