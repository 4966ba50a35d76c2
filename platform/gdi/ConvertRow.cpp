#include "platform/gdi/ConvertRow.h"

#include <cstring>

namespace nuv::gdi {
namespace {

// 0x00RRGGBB of every 16-bit word, built once from RawToRgb.
template <PixelFormat F>
const uint32_t* WordTable() {
    static const uint32_t* table = [] {
        auto* t = new uint32_t[65536];
        for (uint32_t v = 0; v < 65536; ++v) t[v] = RawToRgb(F, v);
        return t;
    }();
    return table;
}

template <PixelFormat F>
inline uint32_t ToRgb(const uint8_t* p) {
    if constexpr (F == PixelFormat::Rgb555 || F == PixelFormat::Rgb565) {
        uint16_t w;
        std::memcpy(&w, p, 2);
        return WordTable<F>()[w];
    } else {
        return RawToRgb(F, LoadRaw(F, p));
    }
}

template <PixelFormat F, PixelFormat T>
void Convert(const uint8_t* __restrict src, uint8_t* __restrict dst, int count) {
    constexpr int sb = BytesPerPixel(F), db = BytesPerPixel(T);
    if constexpr ((F == PixelFormat::Rgb555 || F == PixelFormat::Rgb565) && T == PixelFormat::Bgrx8888) {
        const uint32_t* table = WordTable<F>();
        for (int i = 0; i < count; ++i) {
            uint16_t w;
            std::memcpy(&w, src + 2 * i, 2);
            std::memcpy(dst + 4 * i, &table[w], 4);
        }
    } else if constexpr (F == PixelFormat::Bgr888 && T == PixelFormat::Bgrx8888) {
        // Four pixels from three words; the last pixel of a row never reads past its 3 bytes.
        int i = 0;
        for (; i + 4 <= count; i += 4) {
            uint32_t a, b, c;
            std::memcpy(&a, src + 3 * i, 4);
            std::memcpy(&b, src + 3 * i + 4, 4);
            std::memcpy(&c, src + 3 * i + 8, 4);
            uint32_t out[4] = {a & 0xFFFFFF, (a >> 24) | ((b & 0xFFFF) << 8), (b >> 16) | ((c & 0xFF) << 16), c >> 8};
            std::memcpy(dst + 4 * i, out, 16);
        }
        for (; i < count; ++i) StoreRaw(T, dst + 4 * i, RawToRgb(F, LoadRaw(F, src + 3 * i)));
    } else {
        for (int i = 0; i < count; ++i) StoreRaw(T, dst + db * i, RgbToRaw(T, ToRgb<F>(src + sb * i)));
    }
}

template <PixelFormat F>
void ConvertFrom(const uint8_t* src, PixelFormat to, uint8_t* dst, int count) {
    switch (to) {
    case PixelFormat::Bgr888: Convert<F, PixelFormat::Bgr888>(src, dst, count); return;
    case PixelFormat::Bgrx8888: Convert<F, PixelFormat::Bgrx8888>(src, dst, count); return;
    case PixelFormat::Rgb555: Convert<F, PixelFormat::Rgb555>(src, dst, count); return;
    case PixelFormat::Rgb565: Convert<F, PixelFormat::Rgb565>(src, dst, count); return;
    }
}

}  // namespace

void ConvertRow(PixelFormat from, const uint8_t* src, PixelFormat to, uint8_t* dst, int count) {
    if (count <= 0) return;
    switch (from) {
    case PixelFormat::Bgr888: ConvertFrom<PixelFormat::Bgr888>(src, to, dst, count); return;
    case PixelFormat::Bgrx8888: ConvertFrom<PixelFormat::Bgrx8888>(src, to, dst, count); return;
    case PixelFormat::Rgb555: ConvertFrom<PixelFormat::Rgb555>(src, to, dst, count); return;
    case PixelFormat::Rgb565: ConvertFrom<PixelFormat::Rgb565>(src, to, dst, count); return;
    }
}

}  // namespace nuv::gdi
