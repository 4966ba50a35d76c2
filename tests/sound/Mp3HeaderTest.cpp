/*
 * Feeds CMp3Header::Parse small made-up MP3 blocks and checks either its refusal code or the wave
 * format and source range it derives from the first frame header. Each case varies one thing: a
 * header byte, a tag or the length.
 */
#include <gtest/gtest.h>

#include "sound/acm/Mp3Header.h"
#include "tests/sound/SoundData.h"

namespace {

using sounddata::Mp3Block;

// The fields after result matter only when result is 0; refused files leave them at 0.
struct HeaderCase {
    const char* name;
    std::vector<uint8_t> file;
    uint32_t result;
    uint32_t rate, channels, blockSize, avgBytes;
    uint32_t sourceOffset, sourceLength;
};

TEST(Mp3HeaderTest, FirstFrameHeaderDescribesTheStream) {
    // An ID3v1 tag is the last 128 bytes of a file and begins with TAG, so the source shrinks to
    // 1000 - 4 - 128 = 868 bytes.
    auto tagged = Mp3Block(0xFB, 0x90, 0x40, 1000);
    std::memcpy(tagged.data() + 1000 - 128, "TAG", 3);
    const HeaderCase cases[] = {
        // 0xFB: MPEG-1 layer III, no CRC; 0x90: 128 kbit/s, 44100 Hz.
        {"128k 44.1k stereo", Mp3Block(0xFB, 0x90, 0x00, 1000), 0, 44100, 2, 417, 16000, 4, 996},
        {"320k 48k", Mp3Block(0xFB, 0xE4, 0x00, 1000), 0, 48000, 2, 960, 40000, 4, 996},
        {"32k 32k mono", Mp3Block(0xFB, 0x18, 0xC0, 1000), 0, 32000, 1, 144, 4000, 4, 996},
        {"layer II table", Mp3Block(0xFD, 0x90, 0x00, 1000), 0, 44100, 2, 522, 20000, 4, 996},
        {"layer I table", Mp3Block(0xFF, 0x90, 0x00, 1000), 0, 44100, 2, 940, 36000, 4, 996},
        {"ID3v1 tag left out", tagged, 0, 44100, 2, 417, 16000, 4, 868},
        {"ID3v2 tag skipped", sounddata::WithId3v2(300, Mp3Block(0xFB, 0x90, 0x00, 1000)), 0, 44100, 2, 417, 16000,
         314, 996},
        {"128 bytes is too short", Mp3Block(0xFB, 0x90, 0x00, 128), 5, 0, 0, 0, 0, 0, 0},
        {"ID3v2 leaves 128 bytes", sounddata::WithId3v2(300, Mp3Block(0xFB, 0x90, 0x00, 128)), 6, 0, 0, 0, 0, 0, 0},
        {"ID3v2 larger than the file", sounddata::WithId3v2(5000, {}), 6, 0, 0, 0, 0, 0, 0},
        {"no sync byte", std::vector<uint8_t>(200, 0x12), 7, 0, 0, 0, 0, 0, 0},
        {"MPEG-2", Mp3Block(0xF3, 0x90, 0x00, 1000), 8, 0, 0, 0, 0, 0, 0},
        {"MPEG-2.5", Mp3Block(0xE3, 0x90, 0x00, 1000), 8, 0, 0, 0, 0, 0, 0},
        {"reserved layer", Mp3Block(0xF9, 0x90, 0x00, 1000), 1, 0, 0, 0, 0, 0, 0},
        {"free bit rate", Mp3Block(0xFB, 0x00, 0x00, 1000), 1, 0, 0, 0, 0, 0, 0},
        {"invalid bit rate", Mp3Block(0xFB, 0xF0, 0x00, 1000), 1, 0, 0, 0, 0, 0, 0},
        {"reserved sampling rate", Mp3Block(0xFB, 0x9C, 0x00, 1000), 1, 0, 0, 0, 0, 0, 0},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMp3Header header;
        ASSERT_EQ(header.Parse(c.file.data(), static_cast<uint32_t>(c.file.size())), c.result);
        if (c.result != 0) continue;
        const MPEGLAYER3WAVEFORMAT& f = header.GetFormat();
        EXPECT_EQ(f.wfx.wFormatTag, 0x55);
        EXPECT_EQ(f.wfx.nSamplesPerSec, c.rate);
        EXPECT_EQ(f.wfx.nChannels, c.channels);
        EXPECT_EQ(f.nBlockSize, c.blockSize);
        EXPECT_EQ(f.wfx.nAvgBytesPerSec, c.avgBytes);
        EXPECT_EQ(f.wfx.cbSize, 12);
        EXPECT_EQ(f.nCodecDelay, 1393);
        // The source is a pointer into the caller's bytes, so the file must outlive its use.
        EXPECT_EQ(header.GetSource() - c.file.data(), static_cast<ptrdiff_t>(c.sourceOffset));
        EXPECT_EQ(header.GetSourceLength(), c.sourceLength);
    }
}

}  // namespace
