/*
 * Owns one byte per pixel and fills, copies or adds rectangles of it. The creating methods go
 * through Create, which makes one block for the pixels and a table of row pointers; the rectangle
 * methods reach pixels through that table, after ClipOne or ClipPair has cut the request down to
 * what exists. m_raw marks a plane that holds data and is the pointer to free, while m_data is the
 * aligned start inside the same block. A plane must be released before it can be created again.
 */
#include "engine/image/AlphaPlane.h"

#include <cstring>
#include <new>

#include "engine/image/DIB.h"

namespace {

// Above this many bytes a plane is refused like an allocation failure.
constexpr int64_t kMaxPlaneBytes = int64_t{1} << 30;

// Four saturating byte additions at once: the low seven bits add without crossing bytes, the
// eighth bit and its carry are worked out per byte, and overflowing bytes become 255.
inline uint32_t AddSaturate4(uint32_t a, uint32_t b) {
    uint32_t low = (a & 0x7F7F7F7Fu) + (b & 0x7F7F7F7Fu);
    uint32_t sum = low ^ ((a ^ b) & 0x80808080u);
    // For 200 + 100, low is 0xAC and sum 0x2C (300 - 256); the top bit of low & (a | b) shows the
    // carry, which becomes 0xFF and turns the byte into 255.
    uint32_t carry = ((a & b) | (low & (a | b))) & 0x80808080u;
    return sum | ((carry >> 7) * 0xFFu);
}

// Whole groups of four go through the packed addition, the zero to three bytes left one by one;
// memcpy lets d and s start at any address.
void AddRow(uint8_t* d, const uint8_t* s, int n) {
    int i = 0;
    for (; i + 4 <= n; i += 4) {
        uint32_t a, b;
        std::memcpy(&a, d + i, 4);
        std::memcpy(&b, s + i, 4);
        a = AddSaturate4(a, b);
        std::memcpy(d + i, &a, 4);
    }
    for (; i < n; ++i) {
        int v = d[i] + s[i];
        d[i] = static_cast<uint8_t>(v > 255 ? 255 : v);
    }
}

}  // namespace

CAlphaPlane::~CAlphaPlane() { Release(); }

int CAlphaPlane::Create(int width, int height) {
    if (m_raw) return 1;
    if (width <= 0 || height <= 0) return 2;
    // Two spare rows plus 8 bytes of room for the alignment: 100 x 50 takes 100 * 52 + 8 = 5208.
    // The 64-bit result cannot wrap before the limit is tested.
    int64_t bytes = static_cast<int64_t>(width) * (static_cast<int64_t>(height) + 2) + 8;
    if (bytes > kMaxPlaneBytes) return 2;
    uint8_t* raw = new (std::nothrow) uint8_t[static_cast<size_t>(bytes)];
    uint8_t** rows = new (std::nothrow) uint8_t*[static_cast<size_t>(height)];
    if (!raw || !rows) {
        delete[] raw;
        delete[] rows;
        return 2;
    }
    // The spare rows are zeroed too, so reads past the last row give the same bytes every run.
    std::memset(raw, 0, static_cast<size_t>(bytes));
    m_raw = raw;
    // Moves the start up by 1 to 8 bytes, which the 8 extra bytes cover; an address already
    // aligned moves by the full 8.
    m_data = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(raw) & ~uintptr_t{7}) + 8);
    m_rows = rows;
    m_width = width;
    m_height = height;
    for (int y = 0; y < height; ++y) m_rows[y] = m_data + static_cast<size_t>(y) * width;
    return 0;
}

int CAlphaPlane::CreateFromBottomUp(int width, int height, const uint8_t* bottomUpRows) {
    int r = Create(width, height);
    if (r) return r;
    for (int y = 0; y < height; ++y)
        std::memcpy(m_rows[y], bottomUpRows + static_cast<size_t>(height - 1 - y) * width, static_cast<size_t>(width));
    return 0;
}

int CAlphaPlane::FromRgb(const uint8_t* pixels, int width, int height) {
    int r = Create(width, height);
    if (r) return r;
    // Width 5 has 15 bytes of pixels and a row distance of 16.
    const size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    for (int y = 0; y < height; ++y) {
        const uint8_t* src = pixels + stride * y;
        uint8_t* dst = m_rows[y];
        for (int x = 0; x < width; ++x) dst[x] = src[3 * x];
    }
    return 0;
}

int CAlphaPlane::LoadFromBmp(const char* name, CArchive* archive) {
    CDIB picture;
    if (picture.Read(name, archive) != 0) return 1;
    int r = FromRgb(picture.GetBits(), picture.GetWidth(), picture.GetHeight());
    picture.Release();
    return r;
}

int CAlphaPlane::SetData(const uint8_t* bytes, size_t size) {
    if (!m_raw) return 1;
    if (size != static_cast<size_t>(m_width) * m_height) return 2;
    std::memcpy(m_data, bytes, size);
    return 0;
}

int CAlphaPlane::Fill(uint8_t value) {
    if (m_data) std::memset(m_data, value, static_cast<size_t>(m_width) * m_height);
    return 0;
}

int CAlphaPlane::FillChecked(uint8_t value) {
    if (!m_raw) return 1;
    return Fill(value);
}

int CAlphaPlane::FillRect(int x, int y, int width, int height, uint8_t value) {
    Clip c;
    // An empty plane has width and height 0, so ClipOne refuses it and the null row table is never
    // read.
    if (!ClipOne(x, y, m_width, m_height, width, height, &c)) return 1;
    for (int j = 0; j < c.height; ++j) std::memset(m_rows[c.y + j] + c.x, value, static_cast<size_t>(c.width));
    return 0;
}

int CAlphaPlane::Blt(int dx, int dy, int width, int height, const CAlphaPlane& source, int sx, int sy, int mode) {
    if (!m_raw) return 2;
    if (!source.m_raw) return 3;
    ClipResult c;
    if (!ClipPair(dx, dy, m_width, m_height, source.m_width, source.m_height, width, height, sx, sy, &c)) return 4;
    if (mode != 0 && mode != 1) return 1;
    for (int j = 0; j < c.height; ++j) {
        uint8_t* d = m_rows[c.dy + j] + c.dx;
        const uint8_t* s = source.m_rows[c.sy + j] + c.sx;
        if (mode == 0)
            std::memcpy(d, s, static_cast<size_t>(c.width));
        else
            AddRow(d, s, c.width);
    }
    return 0;
}

int CAlphaPlane::Release() {
    if (!m_raw && !m_rows) return 0;
    delete[] m_rows;
    delete[] m_raw;
    m_data = nullptr;
    m_rows = nullptr;
    m_raw = nullptr;
    m_height = 0;
    m_width = 0;
    return 0;
}

int CAlphaPlane::ClipOne(int x, int y, int areaW, int areaH, int w, int h, Clip* out) {
    *out = Clip{};
    const int64_t x1 = static_cast<int64_t>(x) + w, y1 = static_cast<int64_t>(y) + h;
    // x + w is 64-bit because it can exceed int. An x of INT_MIN ends below 0 for every w and
    // leaves here, which keeps the later -x in range.
    if (w <= 0 || h <= 0 || areaW <= 0 || areaH <= 0 || x >= areaW || y >= areaH || x1 - 1 < 0 || y1 - 1 < 0) return 0;
    // With x = -3, w = 10 and an area of 5, x1 is 7: cw becomes 7, then 5 after the right edge,
    // with skipX 3.
    int64_t cw = x < 0 ? x1 : w, ch = y < 0 ? y1 : h;
    if (x1 > areaW) cw -= x1 - areaW;
    if (y1 > areaH) ch -= y1 - areaH;
    out->x = x < 0 ? 0 : x;
    out->y = y < 0 ? 0 : y;
    out->skipX = x < 0 ? -x : 0;
    out->skipY = y < 0 ? -y : 0;
    out->width = static_cast<int>(cw);
    out->height = static_cast<int>(ch);
    return 1;
}

int CAlphaPlane::ClipPair(int dx, int dy, int dstW, int dstH, int srcW, int srcH, int w, int h, int sx, int sy,
                          ClipResult* out) {
    *out = ClipResult{};
    // What the source cuts off moves the destination with it; what the destination then cuts
    // off moves the source start.
    Clip s, d;
    if (!ClipOne(sx, sy, srcW, srcH, w, h, &s)) return 0;
    // For sx = -4, w = 8 and dx = 10, source pixel 0 belongs at 14; a 16-wide destination then
    // leaves two pixels, 14 and 15. Skips are never negative, so only the upper bound needs a
    // test.
    const int64_t ddx = static_cast<int64_t>(dx) + s.skipX, ddy = static_cast<int64_t>(dy) + s.skipY;
    if (ddx > INT32_MAX || ddy > INT32_MAX) return 0;
    if (!ClipOne(static_cast<int>(ddx), static_cast<int>(ddy), dstW, dstH, s.width, s.height, &d)) return 0;
    out->dx = d.x;
    out->dy = d.y;
    out->sx = s.x + d.skipX;
    out->sy = s.y + d.skipY;
    out->width = d.width;
    out->height = d.height;
    return 1;
}
