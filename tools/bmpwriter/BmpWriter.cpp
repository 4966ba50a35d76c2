/*
 * Encodes a top-down picture as a complete BMP file in memory. Encode checks the buffers, sizes
 * the file from the kind, fills in the headers and copies the rows in reverse order; WriteFile
 * saves the result.
 */
#include "tools/bmpwriter/BmpWriter.h"

#include <cstdio>

namespace nuv::bmpwriter {
namespace {

void Put16(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    out[at] = static_cast<uint8_t>(v);
    out[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

}  // namespace

std::vector<uint8_t> Encode(const Picture& p, Kind kind) {
    if (p.width <= 0 || p.height <= 0) return {};
    const size_t w = static_cast<size_t>(p.width), h = static_cast<size_t>(p.height);
    const bool withAlpha = kind != Kind::Rgb24;
    // Sizes must match exactly, since the loops below index without checks. Alpha is not looked at
    // for Rgb24.
    if (p.bgr.size() != w * h * 3 || (withAlpha && p.alpha.size() != w * h)) return {};

    const bool bits32 = kind == Kind::Rgba32 || kind == Kind::Rgba32V5;
    const size_t offset = kind == Kind::Rgba32V5 ? kPixelOffsetV5 : kPixelOffset;
    // 24-bit rows are padded to a multiple of 4 bytes: a width of 5 needs 15 and takes 16. The
    // alpha plane has no padding.
    const size_t row = bits32 ? w * 4 : (w * 3 + 3) & ~size_t{3};
    const size_t rows = row * h;
    const size_t total = offset + rows + (kind == Kind::Rgb24Alpha ? w * h : 0);
    // The zero fill supplies the row padding and every header field not set below, such as the
    // compression field of the kinds without bit fields.
    std::vector<uint8_t> out(total, 0);
    out[0] = 'B';
    out[1] = 'M';
    Put32(out, 2, static_cast<uint32_t>(total));
    if (kind == Kind::Rgb24Alpha) Put16(out, 6, kAlphaMarker);
    Put32(out, 10, static_cast<uint32_t>(offset));
    // The info header's own size: 54 - 14 = 40, or 138 - 14 = 124.
    Put32(out, 14, static_cast<uint32_t>(offset - 14));
    Put32(out, 18, static_cast<uint32_t>(p.width));
    // A positive height tells readers that the rows run bottom-up.
    Put32(out, 22, static_cast<uint32_t>(p.height));
    Put16(out, 26, 1);
    Put16(out, 28, bits32 ? 32 : 24);
    // Counts the pixel rows only; an alpha plane shows up just in the file size above.
    Put32(out, 34, static_cast<uint32_t>(rows));
    Put32(out, 38, 2835);  // 72 dpi
    Put32(out, 42, 2835);
    if (kind == Kind::Rgba32V5) {
        Put32(out, 30, 3);  // BI_BITFIELDS
        const uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
        for (int i = 0; i < 4; ++i) Put32(out, kMasksV5 + 4 * i, masks[i]);
        Put32(out, kMasksV5 + 16, 0x73524742);  // "sRGB" as the colour space
    }

    // Rows bottom-up, the alpha plane too.
    for (size_t y = 0; y < h; ++y) {
        // With a height of 3, source row 0 lands in file row 2.
        uint8_t* dst = &out[offset + row * (h - 1 - y)];
        const uint8_t* src = &p.bgr[w * 3 * y];
        for (size_t x = 0; x < w; ++x) {
            if (bits32) {
                dst[4 * x] = src[3 * x];
                dst[4 * x + 1] = src[3 * x + 1];
                dst[4 * x + 2] = src[3 * x + 2];
                dst[4 * x + 3] = p.alpha[w * y + x];
            } else {
                dst[3 * x] = src[3 * x];
                dst[3 * x + 1] = src[3 * x + 1];
                dst[3 * x + 2] = src[3 * x + 2];
            }
        }
        if (kind == Kind::Rgb24Alpha)
            for (size_t x = 0; x < w; ++x) out[offset + rows + w * (h - 1 - y) + x] = p.alpha[w * y + x];
    }
    return out;
}

bool WriteFile(const std::string& path, const Picture& picture, Kind kind) {
    std::vector<uint8_t> bytes = Encode(picture, kind);
    // Encoding comes before fopen, so a bad picture leaves an existing file untouched.
    if (bytes.empty()) return false;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    // fclose stands first so that the file is closed even after a short write.
    return std::fclose(f) == 0 && ok;
}

}  // namespace nuv::bmpwriter
