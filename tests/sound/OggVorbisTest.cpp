/*
 * Decodes a generated Ogg tone through COggVorbis and checks the PCM it hands out, its return
 * codes, and the memory-backed seek, tell and read functions under the decoder. Decode serves a
 * request from PCM left over by an earlier read before it decodes more, so tests that replay the
 * stream clear that leftover and seek to 0. Each test starts with a freshly opened decoder.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "engine/log/ErrorLog.h"
#include "sound/ogg/OggVorbis.h"
#include "tests/sound/SoundData.h"
#include "tests/sound/SoundTest.h"

namespace {

class OggVorbisTest : public SoundTest {
protected:
    // Encoded once and shared by the tests. 300 ms at 44100 Hz is 13230 frames of 4 bytes, 52920
    // bytes of PCM.
    static const std::vector<uint8_t>& File() {
        static const std::vector<uint8_t> file = sounddata::OggTone(300);
        return file;
    }
    void SetUp() override {
        SoundTest::SetUp();
        ASSERT_EQ(m_ogg.OpenCopy(File().data(), static_cast<uint32_t>(File().size())), 0u);
    }
    // The code in result is 1 when the request had to read from the stream, 0 when the leftover
    // was enough and 99 when the stream ended before the request was filled.
    std::vector<uint8_t> DecodeAll(uint32_t bytes, uint32_t loop, uint32_t* result) {
        std::vector<uint8_t> out(bytes);
        *result = m_ogg.Decode(out.data(), bytes, loop);
        return out;
    }
    COggVorbis m_ogg;
};

TEST_F(OggVorbisTest, ReportsThePcmFormatAndSize) {
    const WAVEFORMATEX* f = m_ogg.GetFormat();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->wFormatTag, 1);
    EXPECT_EQ(f->nChannels, 2);
    EXPECT_EQ(f->nSamplesPerSec, 44100u);
    EXPECT_EQ(f->nBlockAlign, 4);
    EXPECT_EQ(f->nAvgBytesPerSec, 176400u);
    EXPECT_EQ(f->cbSize, 18);
    EXPECT_EQ(m_ogg.GetPcmSize(), 13230u * 4);
}

TEST_F(OggVorbisTest, RequestsOfAnySizeGiveTheSameStream) {
    uint32_t result = 0;
    const uint32_t total = m_ogg.GetPcmSize();
    auto whole = DecodeAll(total, 0, &result);
    EXPECT_EQ(result, 1u);
    // PCM still left over would come out ahead of the first sample after the seek.
    m_ogg.ClearLeftover();
    ASSERT_EQ(m_ogg.SeekMs(0), 0);
    std::vector<uint8_t> pieces;
    // The sizes cut through 4-byte frames and lie on both sides of 4096. One round takes 42396
    // bytes; the twelfth request is then shortened to the last 2325, so the stream is never asked
    // for more than it has.
    const uint32_t sizes[] = {1, 7, 4095, 4096, 4097, 100, 30000};
    for (uint32_t i = 0; pieces.size() < total; ++i) {
        uint32_t n = std::min<uint32_t>(sizes[i % 7], total - static_cast<uint32_t>(pieces.size()));
        auto part = DecodeAll(n, 0, &result);
        pieces.insert(pieces.end(), part.begin(), part.end());
    }
    EXPECT_EQ(pieces, whole);
}

TEST_F(OggVorbisTest, SmallRequestsComeFromTheLeftover) {
    uint32_t result = 0;
    // A 100-byte request makes the decoder produce more than it needs; the surplus becomes the
    // leftover that the next requests use up.
    DecodeAll(100, 0, &result);
    ASSERT_EQ(result, 1u);
    uint32_t left = m_ogg.GetLeftoverCount();
    ASSERT_GT(left, 10u);
    DecodeAll(10, 0, &result);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(m_ogg.GetLeftoverCount(), left - 10);
    // A request of exactly what is left empties the leftover without reading.
    DecodeAll(left - 10, 0, &result);
    EXPECT_EQ(result, 0u);
    EXPECT_EQ(m_ogg.GetLeftoverCount(), 0u);
}

TEST_F(OggVorbisTest, EndGivesZerosAndKeepsSayingSo) {
    uint32_t result = 0;
    const uint32_t total = m_ogg.GetPcmSize();
    // The request runs 1000 bytes past the end: the real PCM comes first and zeros fill the rest.
    auto first = DecodeAll(total + 1000, 0, &result);
    EXPECT_EQ(result, 99u);
    EXPECT_TRUE(std::all_of(first.begin() + total, first.end(), [](uint8_t b) { return b == 0; }));
    auto again = DecodeAll(5000, 0, &result);
    EXPECT_EQ(result, 99u);
    EXPECT_TRUE(std::all_of(again.begin(), again.end(), [](uint8_t b) { return b == 0; }));
}

TEST_F(OggVorbisTest, LoopingContinuesFromTheFirstSample) {
    uint32_t result = 0;
    const uint32_t total = m_ogg.GetPcmSize();
    auto once = DecodeAll(total, 0, &result);
    m_ogg.ClearLeftover();
    m_ogg.SeekMs(0);
    // 106240 bytes are two whole passes and 400 bytes of a third, so the request crosses the loop
    // point twice within one call.
    auto twice = DecodeAll(2 * total + 400, 1, &result);
    EXPECT_EQ(result, 1u);
    EXPECT_TRUE(std::equal(once.begin(), once.end(), twice.begin()));
    EXPECT_TRUE(std::equal(once.begin(), once.end(), twice.begin() + total));
    EXPECT_TRUE(std::equal(once.begin(), once.begin() + 400, twice.begin() + 2 * total));
}

TEST_F(OggVorbisTest, RefusedHeadersLeaveTheDecoderClosed) {
    // The signature is right and the rest is filler, so this gets past the signature check and
    // fails later: 3 from Open, 1 from OpenCopy. A wrong signature gives 2 from both.
    std::vector<uint8_t> fake = {'O', 'g', 'g', 'S'};
    fake.resize(200, 0x5A);
    COggVorbis a, b;
    EXPECT_EQ(a.Open(fake.data(), 200), 3u);
    EXPECT_EQ(b.OpenCopy(fake.data(), 200), 1u);
    EXPECT_FALSE(a.IsOpen());
    EXPECT_FALSE(b.IsOpen());
    EXPECT_EQ(a.GetFormat(), nullptr);
    EXPECT_EQ(a.Open(nullptr, 10), 1u);
    EXPECT_EQ(a.Open("RIFF....", 8), 2u);
    EXPECT_EQ(a.OpenCopy("RIFF....", 8), 2u);
    // A failed opening also closes what was open before.
    EXPECT_EQ(m_ogg.OpenCopy(fake.data(), 200), 1u);
    EXPECT_FALSE(m_ogg.IsOpen());
}

TEST_F(OggVorbisTest, MemorySeekFollowsItsOrigin) {
    COggVorbis& o = m_ogg;
    const long size = static_cast<long>(File().size());
    struct SeekCase {
        int64_t offset;
        int origin;
        int result;
        long position;
    };
    // The rows share one decoder and must stay in this order: SEEK_CUR starts from the 100 that
    // the first row set, and the refused seek must keep the position of the row before it.
    const SeekCase cases[] = {
        {100, SEEK_SET, 0, 100}, {50, SEEK_CUR, 0, 150}, {-10, SEEK_END, 0, size - 10},
        {-size - 1, SEEK_END, -1, size - 10},  // before the start: refused, position kept
        {(int64_t{1} << 32) + 5, SEEK_SET, 0, 5},  // only the low 32 bits
    };
    for (const SeekCase& c : cases) {
        EXPECT_EQ(o.fseek_memory(c.offset, c.origin), c.result);
        EXPECT_EQ(o.tell_memory(), c.position);
    }
    // An unknown origin is logged but still returns 0, and the position goes to the start, here
    // from 5 to 0.
    EXPECT_EQ(o.fseek_memory(3, 7), 0);
    EXPECT_EQ(o.tell_memory(), 0);
    EXPECT_EQ(g_errorLog.GetLastText(), "COggVorbis::fseek_memoryで無効なorigin");
    EXPECT_EQ(COggVorbis::SeekThunk(nullptr, 0, SEEK_SET), -1);
    EXPECT_EQ(COggVorbis::TellThunk(nullptr), -1);
}

TEST_F(OggVorbisTest, MemoryReadCountsWholeItems) {
    char buffer[16];
    // Ten bytes remain, fewer than the 16 asked for. The read uses them up, including the two that
    // make no whole item, so the next read finds nothing.
    m_ogg.fseek_memory(-10, SEEK_END);
    EXPECT_EQ(m_ogg.read_memory(buffer, 4, 4), 2u);  // 10 bytes copied: two whole items
    EXPECT_EQ(m_ogg.read_memory(buffer, 1, 4), 0u);
    EXPECT_EQ(m_ogg.read_memory(buffer, 0, 4), 0u);
}

}  // namespace
