/*
 * Runs CWaveChunks over RIFF files built in memory, both well-formed and damaged. Find walks the
 * chunks, and its result tells which part is missing, or is 0 when format and data were found. The
 * sizes stored in a file are not believed beyond the block that was passed in, which the cases
 * with false sizes check.
 */
#include <gtest/gtest.h>

#include "sound/wave/WaveChunks.h"
#include "tests/sound/SoundData.h"

namespace {

using sounddata::Chunk;
using sounddata::Riff;

// Multiples of 7 cut to a byte, so that neighbouring bytes differ.
std::vector<uint8_t> Samples(size_t n) {
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<uint8_t>(i * 7);
    return v;
}

// The size and offset are compared only where the result is 0; failing cases leave them at 0.
struct RiffCase {
    const char* name;
    std::vector<uint8_t> file;
    uint32_t result;
    uint32_t dataSize;
    size_t dataOffset;  // of the data from the file's start
};

// The plain offset of 44 is 12 bytes of RIFF header, 8 + 16 of fmt and 8 of data header. A LIST of
// 10 bytes in front adds 18 and gives 62; a junk chunk of 3 adds 8 + 3 and one pad byte and gives
// 56. The search for data starts after fmt, so data in front of it is reported as missing.
TEST(WaveChunksTest, FindsFormatAndDataOrSaysWhatIsMissing) {
    const auto fmt = sounddata::PcmFmt(2, 44100, 16);
    const auto data = Samples(400);
    auto lying = Riff({{"fmt ", fmt}, {"data", data, 100000}});
    auto bigRiff = Riff({{"fmt ", fmt}, {"data", data}});
    // The low two bytes of the RIFF size, stored little-endian: the file now claims 65535 bytes,
    // far more than it has.
    bigRiff[4] = 0xFF;
    bigRiff[5] = 0xFF;
    const RiffCase cases[] = {
        {"plain", Riff({{"fmt ", fmt}, {"data", data}}), 0, 400, 44},
        {"not RIFF", std::vector<uint8_t>(64, 'x'), CWaveChunks::kNotWave, 0, 0},
        {"RIFF of another form", Riff({{"fmt ", fmt}, {"data", data}}, "AVI "), CWaveChunks::kNotWave, 0, 0},
        {"no fmt", Riff({{"data", data}}), CWaveChunks::kNoFormat, 0, 0},
        {"no data", Riff({{"fmt ", fmt}}), CWaveChunks::kNoData, 0, 0},
        {"data before fmt is not seen", Riff({{"data", data}, {"fmt ", fmt}}), CWaveChunks::kNoData, 0, 0},
        {"LIST first", Riff({{"LIST", Samples(10)}, {"fmt ", fmt}, {"data", data}}), 0, 400, 62},
        {"odd chunk padded", Riff({{"junk", Samples(3)}, {"fmt ", fmt}, {"data", data}}), 0, 400, 56},
        {"odd data", Riff({{"fmt ", fmt}, {"data", Samples(401)}}), 0, 401, 44},
        {"data size lies: cut to the block", lying, 0, 400, 44},
        {"RIFF size lies: bounded by the block", bigRiff, 0, 400, 44},
        {"fmt too short", Riff({{"fmt ", std::vector<uint8_t>(fmt.begin(), fmt.begin() + 14)}, {"data", data}}),
         CWaveChunks::kNoFormat, 0, 0},
        {"truncated header", std::vector<uint8_t>{'R', 'I', 'F', 'F', 4, 0}, CWaveChunks::kNotWave, 0, 0},
    };
    for (const RiffCase& c : cases) {
        SCOPED_TRACE(c.name);
        CWaveChunks wave;
        ASSERT_EQ(wave.Find(c.file.data(), static_cast<uint32_t>(c.file.size())), c.result);
        if (c.result != 0) continue;
        EXPECT_EQ(wave.GetDataSize(), c.dataSize);
        // The data pointer points into the caller's file and is no copy, so the file must outlive
        // the use of it.
        EXPECT_EQ(wave.GetData() - c.file.data(), static_cast<ptrdiff_t>(c.dataOffset));
        EXPECT_EQ(wave.GetFormat()->nChannels, 2);
        EXPECT_EQ(wave.GetFormat()->nBlockAlign, 4);
    }
}

TEST(WaveChunksTest, FormatExtrasAreCutToTheChunk) {
    // cbSize claims 40 extra bytes, the chunk holds 2.
    auto fmt = sounddata::Fmt(0x11, 1, 22050, 4, 256, {0xF9, 0x01});
    // The 16 bytes of fixed format fields come first, so index 16 is the low byte of cbSize.
    fmt[16] = 40;
    auto file = Riff({{"fmt ", fmt}, {"data", Samples(512)}});
    CWaveChunks wave;
    ASSERT_EQ(wave.Find(file.data(), static_cast<uint32_t>(file.size())), 0u);
    EXPECT_EQ(wave.GetFormat()->cbSize, 2);
}

// The size of 10 shows that the pointer itself is checked, before any byte is read.
TEST(WaveChunksTest, NullBlockFailsToOpen) {
    CWaveChunks wave;
    EXPECT_EQ(wave.Find(nullptr, 10), CWaveChunks::kOpenFailed);
}

}  // namespace
