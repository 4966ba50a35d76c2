// An 8-bit plane of width x height bytes: the alpha of an image (0 transparent, 255 opaque) or a
// free-standing mask. Rows are top-down and packed (the row distance is the width); the data
// starts at an 8-byte-aligned address and two zeroed spare rows follow the last row.
#pragma once

#include <cstddef>
#include <cstdint>

class CArchive;

class CAlphaPlane {
public:
    // A clipped span pair: where drawing starts, how much of the rectangle was cut off at the
    // left and top, and what remains.
    struct Clip {
        int x = 0, y = 0;
        int skipX = 0, skipY = 0;
        int width = 0, height = 0;
    };
    // The result of clipping a transfer between two planes.
    struct ClipResult {
        int dx = 0, dy = 0;
        int sx = 0, sy = 0;
        int width = 0, height = 0;
    };

    CAlphaPlane() = default;
    virtual ~CAlphaPlane();
    CAlphaPlane(const CAlphaPlane&) = delete;
    CAlphaPlane& operator=(const CAlphaPlane&) = delete;

    // 1 when the plane holds data already, 2 when the memory cannot be had (or the size is not
    // positive), else 0 with every byte 0.
    int Create(int width, int height);
    // As Create, then the rows given bottom-up (the first becomes the last) are copied in.
    int CreateFromBottomUp(int width, int height, const uint8_t* bottomUpRows);
    // As Create, then each byte is the blue byte of a 24-bit pixel; source rows are top-down at
    // the image row length (3 x width rounded up to 4).
    int FromRgb(const uint8_t* pixels, int width, int height);
    // The blue channel of a picture read from the archive entry or, without an archive, from a
    // loose file of the application directory; 1 when it cannot be read.
    int LoadFromBmp(const char* name, CArchive* archive);
    // 1 when empty, 2 when size is not width x height, else the bytes in row order; 0.
    int SetData(const uint8_t* bytes, size_t size);
    int Fill(uint8_t value);
    // 1 when empty, else as Fill.
    int FillChecked(uint8_t value);
    // 1 when the rectangle misses the plane, else its inside part := value; 0.
    int FillRect(int x, int y, int width, int height, uint8_t value);
    // Mode 0 copies, mode 1 adds with saturation, for every pixel pair whose destination lies in
    // this plane and whose source lies in `source`. 2 when this plane is empty, 3 when the source
    // is, 4 when nothing remains after clipping, 1 for another mode, else 0. The two areas must
    // not overlap within one plane.
    int Blt(int dx, int dy, int width, int height, const CAlphaPlane& source, int sx, int sy, int mode);
    // Every byte of this plane mapped back into `source` turned by `angle` (1024 per turn,
    // clockwise) and scaled by zoom / 1024 about its point (cx, cy), which lands on (x + cx,
    // y + cy); bytes falling outside the source keep their value. A zoom of 0 draws nothing. 0.
    int RotateZoomBlt(int x, int y, int cx, int cy, const CAlphaPlane& source, int angle, float zoom);
    int Release();

    // Row y, or null when the plane has no rows.
    uint8_t* GetRow(int y) const { return m_rows ? m_rows[y] : nullptr; }
    uint8_t* GetData() const { return m_data; }
    uint8_t** GetRowTable() const { return m_rows; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    bool HasData() const { return m_raw != nullptr; }

    // 1 with the clipped span of a (w x h) rectangle at (x, y) in an (areaW x areaH) area, else 0.
    static int ClipOne(int x, int y, int areaW, int areaH, int w, int h, Clip* out);
    // 1 with the part of a transfer whose pixels lie inside both planes, else 0.
    static int ClipPair(int dx, int dy, int dstW, int dstH, int srcW, int srcH, int w, int h, int sx, int sy,
                        ClipResult* out);

private:
    uint8_t* m_data = nullptr;
    uint8_t** m_rows = nullptr;
    uint8_t* m_raw = nullptr;
    int32_t m_height = 0;
    int32_t m_width = 0;
};
