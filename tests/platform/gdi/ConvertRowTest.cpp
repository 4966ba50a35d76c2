// The row loops against the one-pixel rule they must keep (RawToRgb, then RgbToRaw), for every
// pair of formats, on random pixels, with row lengths that leave every possible tail.
#include <cstdint>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gdi/ConvertRow.h"

namespace {

using nuv::gdi::BytesPerPixel;
using nuv::gdi::PixelFormat;

constexpr PixelFormat kFormats[] = {PixelFormat::Bgr888, PixelFormat::Bgrx8888, PixelFormat::Rgb555,
                                    PixelFormat::Rgb565};

const char* Name(PixelFormat f) {
    switch (f) {
    case PixelFormat::Bgr888: return "888";
    case PixelFormat::Bgrx8888: return "8888";
    case PixelFormat::Rgb555: return "555";
    case PixelFormat::Rgb565: return "565";
    }
    return "?";
}

TEST(ConvertRow, EveryPairGivesThePixelRuleForEveryRowLength) {
    std::mt19937 random(7);
    for (PixelFormat from : kFormats)
        for (PixelFormat to : kFormats)
            for (int count : {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 800}) {
                const int sb = BytesPerPixel(from), db = BytesPerPixel(to);
                std::vector<uint8_t> src(static_cast<size_t>(count) * sb);
                for (uint8_t& b : src) b = static_cast<uint8_t>(random());
                // One byte past the row shows a write beyond it.
                std::vector<uint8_t> dst(static_cast<size_t>(count) * db + 1, 0xA5);
                nuv::gdi::ConvertRow(from, src.data(), to, dst.data(), count);
                int wrong = 0;
                for (int i = 0; i < count; ++i) {
                    const uint32_t want = nuv::gdi::RgbToRaw(to, nuv::gdi::RawToRgb(from, nuv::gdi::LoadRaw(from, &src[i * sb])));
                    std::vector<uint8_t> px(4, 0);
                    nuv::gdi::StoreRaw(to, px.data(), want);
                    for (int k = 0; k < db; ++k) wrong += dst[i * db + k] != px[k];
                }
                EXPECT_EQ(wrong, 0) << Name(from) << " to " << Name(to) << ", " << count << " pixels";
                EXPECT_EQ(dst.back(), 0xA5) << Name(from) << " to " << Name(to) << ", " << count << " pixels";
            }
}

}  // namespace
