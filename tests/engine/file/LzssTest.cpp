/*
 * Tests the LZSS decoder against hand-made streams, then against the packing tool's encoder, and
 * last against the size bound LzssMaxDecodedSize. The streams use a 4096-byte window that starts
 * as zeros and is first written at 0xFEE. A flag byte governs up to eight items, lowest bit first:
 * 1 for a literal, 0 for a two-byte reference. Decode is the shared path, and its byte count
 * matters as much as its output, since cut-off input gives a short result.
 */
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/file/Lzss.h"
#include "tools/arcpack/LzssEncoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Decodes into a buffer of exactly the destination size, so a write past it or a read past the
// source shows under AddressSanitizer.
Bytes Decode(const Bytes& source, uint32_t destinationSize, uint32_t* written = nullptr) {
    auto src = std::make_unique<uint8_t[]>(source.size());
    std::copy(source.begin(), source.end(), src.get());
    // The 0xCC filling makes bytes that are counted but never written differ from the zeros an
    // unwritten window gives. The resize below then trims to the count.
    Bytes out(destinationSize, 0xCC);
    uint32_t n = LzssDecode(src.get(), static_cast<uint32_t>(source.size()), out.data(), destinationSize);
    if (written) *written = n;
    out.resize(n);
    return out;
}

TEST(Lzss, DecodesTheFormat) {
    struct Row {
        const char* what;
        // A reference holds the low 8 bits of the position, then a byte with the high 4 bits above
        // the length minus 3. For example 0xEE, 0xF3 is position 0xFEE, length 3 + 3 = 6.
        Bytes source;
        uint32_t destinationSize;
        Bytes expected;
    } rows[] = {
        {"eight literals", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8}, 8, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"unwritten window reads zeros", {0x00, 0x00, 0x1F}, 18, Bytes(18, 0)},
        // Literal 'A' at 0xFEE, then position 0xFEE (r - 1), length 18.
        {"last byte repeated", {0x01, 'A', 0xEE, 0xFF}, 19, Bytes(19, 'A')},
        // Two literals, then position 0xFEE length 6 copies "AB" three times over itself.
        {"overlapping copy", {0x03, 'A', 'B', 0xEE, 0xF3}, 8, {'A', 'B', 'A', 'B', 'A', 'B', 'A', 'B'}},
        {"flag byte after eight items", {0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 0x01, 9}, 9, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"final reference runs past the end", {0x01, 'x', 0xEE, 0xFF}, 5, Bytes(5, 'x')},
        {"source ends inside a reference", {0x01, 'x', 0xEE}, 10, {'x'}},
        {"source ends after a flag byte", {0x01}, 10, {}},
        {"source ends before a literal", {0xFF, 'a', 'b'}, 10, {'a', 'b'}},
        {"empty source", {}, 4, {}},
        {"empty destination", {0xFF, 1}, 0, {}},
    };
    for (const Row& r : rows) {
        uint32_t written = 0;
        EXPECT_EQ(Decode(r.source, r.destinationSize, &written), r.expected) << r.what;
        // Checked apart from the bytes, so that a source that stops early must report only what it
        // produced.
        EXPECT_EQ(written, r.expected.size()) << r.what;
    }
}

TEST(Lzss, WindowWrapsAfter4096Bytes) {
    // 4096 literals fill the whole window; position 0xFEE then holds the first byte written.
    Bytes source;
    Bytes expected;
    for (int i = 0; i < 4096; ++i) {
        if (i % 8 == 0) source.push_back(0xFF);
        source.push_back(static_cast<uint8_t>(i * 7));
        expected.push_back(static_cast<uint8_t>(i * 7));
    }
    // The write position is back at 0xFEE after 4096 bytes. The reference 0xEE, 0xF0 copies 3
    // bytes from there, the oldest in the window: 0, 7 and 14.
    source.insert(source.end(), {0x00, 0xEE, 0xF0});
    expected.insert(expected.end(), {0, 7, 14});
    EXPECT_EQ(Decode(source, static_cast<uint32_t>(expected.size())), expected);
}

// Fixed seeds make the bytes the same on every run, so a failing row can be repeated.
Bytes Random(size_t n, uint32_t seed) {
    std::mt19937 rng(seed);
    Bytes b(n);
    for (auto& c : b) c = static_cast<uint8_t>(rng());
    return b;
}

// The first argument is a copy, so Concat(block, block) does not insert a vector into itself.
Bytes Concat(Bytes a, const Bytes& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TEST(Lzss, EncoderRoundTrips) {
    // Flat bands and steps, as drawn pictures have them.
    Bytes picture;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) picture.insert(picture.end(), {uint8_t(x / 16 * 20), uint8_t(y / 8 * 10), 128});
    // Random data has hardly any matches of its own, so the second half packs well only if the
    // encoder reaches back the full 4096 bytes. At 4097 the copy's start has just left the window.
    Bytes block = Random(4096, 3);
    Bytes longer = Random(4097, 4);
    const std::string text = "the cat sat on the mat; the cat sat on the hat";
    const Bytes prose(text.begin(), text.end());
    struct Row {
        const char* what;
        Bytes data;
    } rows[] = {
        {"empty", {}},
        {"one byte", {42}},
        {"zeros match the initial window", Bytes(10000, 0)},
        {"one repeated byte", Bytes(5000, 'z')},
        {"text", prose},
        {"random", Random(100000, 1)},
        {"repeat at distance 4096", Concat(block, block)},
        {"repeat at distance 4097", Concat(longer, longer)},
        {"picture", picture},
    };
    for (const Row& r : rows) {
        Bytes packed = arcpack::LzssEncode(r.data.data(), r.data.size());
        EXPECT_EQ(Decode(packed, static_cast<uint32_t>(r.data.size())), r.data) << r.what;
    }
    EXPECT_LT(arcpack::LzssEncode(picture.data(), picture.size()).size(), picture.size() / 4);
    Bytes twice = Concat(block, block);
    // The first 4096 bytes cost at most 4096 * 9 / 8 = 4608 as literals. The repeat needs about
    // 228 references, some 485 bytes with flags, which fits in the 700 allowed. Packing both
    // halves as literals would take 9216.
    EXPECT_LT(arcpack::LzssEncode(twice.data(), twice.size()).size(), block.size() * 9 / 8 + 700);
}

TEST(Lzss, MaxDecodedSizeIsReachedAndNeverPassed) {
    // The densest stream: flag bytes of references of 18 bytes, one literal for an odd byte left.
    for (uint32_t n = 0; n < 60; ++n) {
        Bytes source;
        for (uint32_t i = 0; i < n;) {
            // Bytes that follow this flag byte, at most 16 for eight references. With n = 21 the
            // first group takes 17 bytes and gives 144; the other 4 are a flag, a reference and a
            // literal, giving 19 more.
            const uint32_t after = std::min<uint32_t>(n - i - 1, 16);
            // An odd rest ends in a literal, whose bit comes after those of the references. With
            // after = 3 the flag is 1 << 1.
            source.push_back(after % 2 ? static_cast<uint8_t>(1u << (after / 2)) : 0);
            for (uint32_t k = 0; k < after / 2; ++k) source.insert(source.end(), {0x00, 0x0F});
            if (after % 2) source.push_back('L');
            i += 1 + after;
        }
        ASSERT_EQ(source.size(), n);
        uint32_t written = 0;
        // 10000 is far above what 59 bytes can give (487), so the source is what ends the
        // decoding.
        Decode(source, 10000, &written);
        EXPECT_EQ(written, LzssMaxDecodedSize(n)) << n << " source bytes";
    }
    for (uint32_t seed = 0; seed < 200; ++seed) {
        Bytes source = Random(1 + seed % 50, seed);
        uint32_t written = 0;
        Decode(source, 10000, &written);
        EXPECT_LE(written, LzssMaxDecodedSize(static_cast<uint32_t>(source.size()))) << "seed " << seed;
    }
    // The product is 36,380,899,440, so the bound has to be worked out in more than 32 bits.
    EXPECT_EQ(LzssMaxDecodedSize(0xFFFFFFFFu), 0xFFFFFFFFull / 17 * 144);
}

}  // namespace
