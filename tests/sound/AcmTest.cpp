/*
 * Checks the conversion of compressed sound to PCM, first through the acm calls and then through
 * CAcm, which takes a whole MP3 file. In both, a size bound is asked for first, a buffer of that
 * size is allocated, and only the part reported as written counts. Input may arrive in pieces that
 * ignore block and frame borders, so the stream has to keep what is incomplete until the next
 * call. Expected values come from the block arithmetic, known G.711 samples, or a separate
 * decoding of the same frames.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "platform/Acm.h"
#include "sound/acm/Acm.h"
#include "tests/sound/SoundData.h"
#include "tools/soundgen/Mp3Encoder.h"
#include "tools/soundgen/ToneSynth.h"

namespace {

// A format chunk may end before the cbSize field. Padding with zeros makes it long enough to be
// read as a WAVEFORMATEX with a cbSize of 0; longer chunks keep their extra bytes.
std::vector<uint8_t> Format(const std::vector<uint8_t>& fmtChunk) {
    std::vector<uint8_t> f = fmtChunk;
    if (f.size() < sizeof(WAVEFORMATEX)) f.resize(sizeof(WAVEFORMATEX), 0);
    return f;
}

// The 12 in the header is cbSize, the bytes that follow the WAVEFORMATEX part. The block size is
// the frame length in bytes, on which the size bound for layer III rests.
MPEGLAYER3WAVEFORMAT Mp3Format(uint16_t channels, uint32_t rate, uint16_t blockSize) {
    MPEGLAYER3WAVEFORMAT m{};
    m.wfx = {WAVE_FORMAT_MPEGLAYER3, channels, rate, 16000, 1, 0, 12};
    m.wID = 1;
    m.fdwFlags = 2;
    m.nBlockSize = blockSize;
    m.nFramesPerBlock = 1;
    m.nCodecDelay = 1393;
    return m;
}

// `input` is in compressed bytes and `expected` in bytes of 16-bit PCM.
struct SizeCase {
    const char* name;
    std::vector<uint8_t> format;
    uint32_t input;
    uint32_t expected;
};

// The bound decides which files are refused, so it is fixed per codec.
TEST(AcmTest, StreamSizeIsAFixedUpperBound) {
    auto mp3 = Mp3Format(2, 44100, 417);
    std::vector<uint8_t> mp3Bytes(reinterpret_cast<uint8_t*>(&mp3), reinterpret_cast<uint8_t*>(&mp3) + sizeof mp3);
    auto mono = Mp3Format(1, 48000, 960);
    std::vector<uint8_t> monoBytes(reinterpret_cast<uint8_t*>(&mono), reinterpret_cast<uint8_t*>(&mono) + sizeof mono);
    // Input is rounded up to whole blocks or frames. 300 bytes of MS ADPCM touch two blocks of
    // 256, giving 2 * 500 samples of 2 bytes, or 2000. 4166 bytes of layer III at 417 a frame make
    // 10 frames of 1152 samples, two channels and 2 bytes, or 46080; a single byte still counts as
    // a full frame.
    const SizeCase cases[] = {
        {"PCM copies", Format(sounddata::PcmFmt(2, 44100, 16)), 1000, 1000},
        {"A-law doubles", Format(sounddata::Fmt(6, 1, 8000, 8, 1)), 1000, 2000},
        {"mu-law doubles", Format(sounddata::Fmt(7, 2, 8000, 8, 2)), 1000, 2000},
        // 256-byte mono blocks: (256 - 7) * 2 + 2 = 500 samples.
        {"MS ADPCM by blocks", Format(sounddata::Fmt(2, 1, 22050, 4, 256)), 300, 2 * 500 * 2},
        // 512-byte stereo blocks: (512 - 8) * 2 / 2 + 1 = 505 samples.
        {"IMA ADPCM by blocks", Format(sounddata::Fmt(0x11, 2, 44100, 4, 512)), 1024, 2 * 505 * 2 * 2},
        {"GSM by blocks", Format(sounddata::Fmt(0x31, 1, 8000, 0, 65)), 65, 320 * 2},
        {"layer III by frames", mp3Bytes, 4166, 10 * 1152 * 2 * 2},
        {"layer III one byte", mp3Bytes, 1, 1152 * 2 * 2},
        {"layer III mono", monoBytes, 9596, 10 * 1152 * 2},
    };
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        auto* source = reinterpret_cast<const WAVEFORMATEX*>(c.format.data());
        WAVEFORMATEX dest{};
        // Only the tag is filled in. The flag tells acmFormatSuggest to keep it and to choose the
        // rest of the PCM format.
        dest.wFormatTag = WAVE_FORMAT_PCM;
        ASSERT_EQ(acmFormatSuggest(nullptr, source, &dest, sizeof dest, ACM_FORMATSUGGESTF_WFORMATTAG), 0u);
        HACMSTREAM stream = nullptr;
        ASSERT_EQ(acmStreamOpen(&stream, nullptr, source, &dest, nullptr, 0, 0, 0), 0u);
        DWORD size = 0;
        EXPECT_EQ(acmStreamSize(stream, c.input, &size, ACM_STREAMSIZEF_SOURCE), 0u);
        EXPECT_EQ(size, c.expected);
        // An input of zero bytes is an error, not a size of 0.
        EXPECT_NE(acmStreamSize(stream, 0, &size, ACM_STREAMSIZEF_SOURCE), 0u);
        acmStreamClose(stream, 0);
    }
}

TEST(AcmTest, SuggestionRefusesWhatCannotBeDecoded) {
    const std::vector<uint8_t> refused[] = {
        Format(sounddata::Fmt(0x99, 2, 44100, 16, 4)),   // unknown tag
        Format(sounddata::Fmt(2, 0, 22050, 4, 256)),     // no channels
        Format(sounddata::Fmt(0x11, 1, 0, 4, 256)),      // no rate
        Format(sounddata::Fmt(0x11, 1, 22050, 4, 3)),    // a block without room for its header
        Format(sounddata::Fmt(0x31, 2, 8000, 0, 65)),    // GSM is mono
    };
    // The refusal has to come from the suggestion itself, so no stream is opened here.
    for (const auto& f : refused) {
        WAVEFORMATEX dest{};
        dest.wFormatTag = WAVE_FORMAT_PCM;
        EXPECT_EQ(acmFormatSuggest(nullptr, reinterpret_cast<const WAVEFORMATEX*>(f.data()), &dest, sizeof dest,
                                   ACM_FORMATSUGGESTF_WFORMATTAG),
                  ACMERR_NOTPOSSIBLE);
    }
}

// Converts `input` in pieces of `piece` bytes through one stream, collecting what comes out.
std::vector<uint8_t> ConvertInPieces(const WAVEFORMATEX* source, const std::vector<uint8_t>& input, size_t piece) {
    WAVEFORMATEX dest{};
    dest.wFormatTag = WAVE_FORMAT_PCM;
    // These are EXPECT checks because the ASSERT forms return without a value, which a function
    // returning a vector can't do.
    EXPECT_EQ(acmFormatSuggest(nullptr, source, &dest, sizeof dest, ACM_FORMATSUGGESTF_WFORMATTAG), 0u);
    HACMSTREAM stream = nullptr;
    EXPECT_EQ(acmStreamOpen(&stream, nullptr, source, &dest, nullptr, 0, 0, 0), 0u);
    std::vector<uint8_t> out;
    for (size_t at = 0; at < input.size(); at += piece) {
        // The last piece may be shorter: 512 bytes in pieces of 100 end with one of 12.
        DWORD n = static_cast<DWORD>(std::min(piece, input.size() - at));
        DWORD bound = 0;
        EXPECT_EQ(acmStreamSize(stream, n, &bound, ACM_STREAMSIZEF_SOURCE), 0u);
        // Holds exactly the bound that was promised, so each conversion also tests that the bound
        // is enough.
        std::vector<uint8_t> dst(bound);
        ACMSTREAMHEADER h{};
        h.cbStruct = sizeof h;
        h.pbSrc = const_cast<BYTE*>(input.data() + at);
        h.cbSrcLength = n;
        h.pbDst = dst.data();
        h.cbDstLength = bound;
        EXPECT_EQ(acmStreamPrepareHeader(stream, &h, 0), 0u);
        EXPECT_EQ(acmStreamConvert(stream, &h, 0), 0u);
        // Every byte must be taken, even when it completes no block, because the next piece starts
        // right after this one and nothing is offered twice.
        EXPECT_EQ(h.cbSrcLengthUsed, n);
        EXPECT_LE(h.cbDstLengthUsed, bound);
        acmStreamUnprepareHeader(stream, &h, 0);
        // Appends only what was written. A piece that completes no block may add nothing.
        out.insert(out.end(), dst.begin(), dst.begin() + h.cbDstLengthUsed);
    }
    acmStreamClose(stream, 0);
    return out;
}

TEST(AcmTest, LawCodecsExpandEachByte) {
    // G.711: mu-law 0xFF and A-law 0xD5 are the smallest positive steps; 0x80 the largest.
    struct LawCase {
        uint16_t tag;
        uint8_t code;
        int16_t sample;
    };
    const LawCase cases[] = {{7, 0xFF, 0}, {7, 0x80, 32124}, {7, 0x00, -32124}, {6, 0xD5, 8}, {6, 0xAA, 32256}};
    for (const LawCase& c : cases) {
        SCOPED_TRACE(c.code);
        auto f = Format(sounddata::Fmt(c.tag, 1, 8000, 8, 1));
        // The code is sent twice, one byte per call, and each call must give one 16-bit sample: 4
        // bytes in all.
        auto out = ConvertInPieces(reinterpret_cast<const WAVEFORMATEX*>(f.data()), {c.code, c.code}, 1);
        ASSERT_EQ(out.size(), 4u);
        int16_t v;
        std::memcpy(&v, out.data(), 2);
        EXPECT_EQ(v, c.sample);
    }
}

TEST(AcmTest, PartialBlocksWaitForTheirRest) {
    // Two IMA ADPCM mono blocks of 256 bytes (505 samples each) handed over in pieces of 100.
    auto f = Format(sounddata::Fmt(0x11, 1, 22050, 4, 256));
    // The third piece brings the 256th byte, so the first two calls complete no block. A mono
    // block has a 4-byte header that holds the first sample, low byte first, then two samples per
    // byte: (256 - 4) * 2 + 1 = 505.
    std::vector<uint8_t> blocks(512, 0x00);
    blocks[0] = 0x34;  // first block's starting sample 0x1234
    blocks[1] = 0x12;
    auto out = ConvertInPieces(reinterpret_cast<const WAVEFORMATEX*>(f.data()), blocks, 100);
    ASSERT_EQ(out.size(), 2u * 505 * 2);
    int16_t first;
    std::memcpy(&first, out.data(), 2);
    EXPECT_EQ(first, 0x1234);
}

TEST(AcmTest, PcmIsCopied) {
    // The samples are 8 bits wide, so equal output also shows that they are not widened to 16. The
    // five bytes go in as 2, 2 and 1.
    auto f = Format(sounddata::PcmFmt(1, 8000, 8));
    std::vector<uint8_t> in = {1, 2, 3, 4, 5};
    EXPECT_EQ(ConvertInPieces(reinterpret_cast<const WAVEFORMATEX*>(f.data()), in, 2), in);
}

TEST(AcmTest, Mp3FramesSplitAcrossCallsDecodeAsWhole) {
    auto file = sounddata::Mp3Tone(1000, 44100, 2, 128);
    // Stops the test if the tone could not be encoded, since the comparison below would then hold
    // for two empty results.
    ASSERT_GT(file.size(), 10000u) << "no MP3 encoder";
    auto format = Mp3Format(2, 44100, 417);
    auto whole = ConvertInPieces(&format.wfx, file, file.size());
    // 1001 is no multiple of the frame length, so the cuts fall inside frames and at changing
    // places.
    auto pieces = ConvertInPieces(&format.wfx, file, 1001);
    // About a second of stereo PCM, the same however the frames were cut.
    EXPECT_GT(whole.size(), 44100u * 4 * 9 / 10);
    EXPECT_EQ(pieces, whole);
    int peak = 0;
    // Looks for the loudest sample, since silence of the right length would pass the checks above.
    // memcpy reads each pair of bytes without relying on alignment.
    for (size_t i = 0; i + 1 < whole.size(); i += 2) {
        int16_t v;
        std::memcpy(&v, whole.data() + i, 2);
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    EXPECT_GT(peak, 8000);
}

TEST(AcmTest, OpenConvertsAWholeMp3File) {
    auto file = sounddata::Mp3Tone(500, 44100, 1, 64);
    ASSERT_FALSE(file.empty());
    CAcm acm;
    // The calls build on each other: Open reads the format, GetDestSize then gives the bound for
    // the buffer, and GetConvertedSize is meaningful only after ConvertAll. Half a second of mono
    // is 22050 samples, of which at least four fifths must arrive.
    ASSERT_EQ(acm.Open(file.data(), static_cast<uint32_t>(file.size())), 0u);
    EXPECT_EQ(acm.GetDestFormat()->nChannels, 1);
    EXPECT_EQ(acm.GetDestFormat()->wBitsPerSample, 16);
    std::vector<uint8_t> pcm(acm.GetDestSize());
    ASSERT_EQ(acm.ConvertAll(pcm), 0u);
    // The first frame is skipped with its header; the rest comes out.
    EXPECT_GT(acm.GetConvertedSize(), 22050u * 2 * 8 / 10);
    EXPECT_LE(acm.GetConvertedSize(), acm.GetDestSize());
}

// Reads the first `bytes` bytes as 16-bit samples; an odd last byte is dropped. `pcm` may be
// longer, as a buffer sized by the bound is, but must not be shorter.
std::vector<int16_t> Samples(const std::vector<uint8_t>& pcm, uint32_t bytes) {
    std::vector<int16_t> out(bytes / 2);
    std::memcpy(out.data(), pcm.data(), out.size() * 2);
    return out;
}

// The hand-over starts 4 bytes into the first frame: that frame is lost, and the stray bytes
// before the second one must not take it along. Stray bytes between two frames neither.
TEST(AcmTest, AnMp3GivesEveryFrameAfterTheFirstAsLibavcodecDecodesThem) {
    const auto frames = soundgen::EncodeMp3Frames(soundgen::Tone(440.0, 44100, 2, 44100, 0.5), 44100, 2, 128);
    // Also makes sure that frame 20, before which stray bytes go, exists.
    ASSERT_GT(frames.size(), 30u) << "no MP3 encoder";
    // The reference decodes the frames without the first, so the decoder starts from the same
    // frame as the stream under test and the samples can be compared exactly.
    const std::vector<std::vector<uint8_t>> kept(frames.begin() + 1, frames.end());
    const auto expected = soundgen::DecodeMp3Frames(kept);
    ASSERT_EQ(expected.size(), kept.size() * 1152 * 2);
    struct StrayCase {
        const char* name;
        size_t before;  // stray bytes go before this frame; 0 for none
    };
    for (const StrayCase& c : {StrayCase{"only the rest of the first frame", 0}, StrayCase{"and between two frames", 20}}) {
        SCOPED_TRACE(c.name);
        auto withStray = frames;
        // The stray bytes include 0xFF followed by 0x00: the start of a frame's sync pattern
        // without the set bits that must follow, which must not be taken for a header.
        if (c.before) withStray[c.before].insert(withStray[c.before].begin(), {0x00, 0x12, 0xFF, 0x00, 0x55});
        const auto file = sounddata::Joined(withStray);
        CAcm acm;
        ASSERT_EQ(acm.Open(file.data(), static_cast<uint32_t>(file.size())), 0u);
        std::vector<uint8_t> pcm(acm.GetDestSize());
        ASSERT_EQ(acm.ConvertAll(pcm), 0u);
        // `expected` counts samples, hence the factor 2. The size must match exactly: a frame lost
        // to the stray bytes would leave it 1152 * 2 * 2 = 4608 bytes short.
        ASSERT_EQ(acm.GetConvertedSize(), expected.size() * 2);
        EXPECT_EQ(Samples(pcm, acm.GetConvertedSize()), expected);
    }
}

}  // namespace
