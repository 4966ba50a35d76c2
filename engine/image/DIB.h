// A 24-bit top-down picture in a GDI DIB section, with two spare rows below the picture, a row
// table, a memory DC holding the section and an alpha plane. Reads BMP files of 24 bits (with
// an optional alpha plane after the rows) and 32 bits.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/image/AlphaPlane.h"
#include "engine/window/EventReceiver.h"
#include "platform/Gdi.h"

class CArchive;
class CDirectDrawSurface;

class CDIB : public CEventReceiver {
public:
    // Picture loading results.
    static constexpr int kRead = 0;
    static constexpr int kUnreadable = 1;
    static constexpr int kWrongFormat = 3;

    // Empty; runs the processor test that selects the MMX paths.
    CDIB();
    ~CDIB() override;
    CDIB(const CDIB&) = delete;
    CDIB& operator=(const CDIB&) = delete;

    // WM_PAINT: the whole picture to the window at (0, 0). Never consumes a message.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    // Builds the picture from a whole BMP file in memory; 0, 1 (exists already, unreadable or
    // refused by GDI) or 3 (neither 24 nor 32 bits). Every size and offset is checked against
    // `size` first.
    virtual int CreateFromBmp(const uint8_t* data, size_t size);
    // Frees everything; the file name becomes empty. 0.
    virtual int Release();

    // A black picture with a zero alpha plane; 0 always (an existing picture is kept, a refused
    // one leaves the image empty). Planes and bits are always 1 and 24.
    int Create(int width, int height, int planes, int bits);
    // From the archive entry of that name, or without an archive from the loose file of that
    // name in the application directory. Results as CreateFromBmp; 1 also when missing.
    int Read(const char* name, CArchive* archive);

    uint8_t* GetBits() const { return m_pixels; }
    HDC GetDC() const { return m_dc; }
    const char* GetFileName() const { return m_fileName; }
    uint32_t HasAlpha() const { return m_hasAlpha; }
    // Null when (x, y) lies outside the picture.
    uint8_t* GetPixelPtr(int x, int y) const;
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }
    uint32_t GetStride() const { return m_stride; }
    uint8_t** GetRowTable() const { return m_rows; }
    CAlphaPlane* GetAlphaPlane() { return &m_alpha; }
    uint32_t GetImageSize() const { return m_imageSize; }
    uint32_t IsCreated() const { return m_created; }

    // Toward white by `level`, except where the picture's own alpha is 255. Not clipped.
    void LightenPixel(int x, int y, uint8_t level);
    // The same, with `mask` deciding which pixels are left alone.
    void LightenPixelMasked(int x, int y, uint8_t level, const CAlphaPlane& mask);

    // The geometric blits, on the 24-bit picture (codes as the surface's forms give them).
    // The whole source scaled by scale / 1024 at (x, y), blended by its alpha, which is added into
    // this picture's alpha. 0; 1 zoomed width 0 or no picture here; 2 zoomed height 0 or no source
    // picture; 3 nothing left after clipping.
    int SmoothZoomBlt(int x, int y, CDIB* source, int scale);
    // Every pixel mapped back into the source turned by `angle` (1024 per turn, clockwise) and
    // scaled by zoom / 1024 about the source point (cx, cy), which lands on (x + cx, y + cy).
    // Pixels that fall outside the source keep their colour. 0.
    int RotateZoomBlt(int x, int y, int cx, int cy, CDIB* source, int angle, float zoom);
    // The cell (sx, sy, sw, sh) of a sheet turned and scaled about its centre, its unturned
    // top-left at (x, y); key green is transparent. 0; 1 zoom below 4.0; 2 the cell lies wholly
    // outside this picture.
    int RotateZoomBltKeyed(int x, int y, CDIB* source, int sx, int sy, int sw, int sh, int angle, float zoom);
    // The same, also leaving alone the pixels under a mask byte of 255.
    int RotateZoomBltKeyedMasked(int x, int y, CDIB* source, int sx, int sy, int sw, int sh, int angle, float zoom,
                                 const CAlphaPlane& mask);
    // A line lightened toward white by `level`, except where the picture's own alpha (or the mask)
    // is 255. 0.
    int DrawLine(int x1, int y1, int x2, int y2, uint8_t level);
    int DrawLineMasked(int x1, int y1, int x2, int y2, uint8_t level, const CAlphaPlane& mask);
    // Cohen-Sutherland against an inclusive rectangle: 0 inside (unchanged), 1 clipped, -1 outside.
    static int ClipLine(int* x1, int* y1, int* x2, int* y2, int left, int top, int right, int bottom);

    // The copy, keyed and alpha blits (mode 0 copy, 2 by the source's alpha plane, any other
    // value keyed on pure green). Nothing when the source is this picture.
    void Blt(int dx, int dy, int w, int h, CDIB* source, int sx, int sy, int mode);
    // The alpha blend of an already clipped rectangle; 1 when the source is this picture, else 0.
    int InnerAlphaBlt(int dx, int dy, int w, int h, CDIB* source, int sx, int sy);
    // A mixes into (dx, dy, w, h) toward B read from (sx, sy); A is read at the destination's own
    // coordinates. `out` receives the blended rectangle, zeros when nothing was blended.
    void CrossFade(int* out, CDIB* a, int dx, int dy, int w, int h, CDIB* b, int sx, int sy, int level);
    // The common extent of A, B and this picture mixed by one weight byte per pixel; map rows are
    // this picture's width apart.
    void BlendByMap(CDIB* a, CDIB* b, const uint8_t* map);
    // Fills and colour effects on the 24-bit picture (codes as the surface's forms give them).
    void FillRect(int x, int y, int w, int h, uint8_t blue, uint8_t green, uint8_t red);
    int FillRectAlpha(int x, int y, int w, int h, uint8_t level, uint8_t r, uint8_t g, uint8_t b);
    int FadeToColor(uint8_t level, uint8_t r, uint8_t g, uint8_t b);
    void Invert();
    int BrightCopy(CDIB* source, uint8_t value);
    int Noise(int x, int y, int w, int h);
    int AddStretchBlt(int x, int y, int w, int h, CDIB* source);
    // The GDI stretch copy of the source rectangle onto the destination rectangle (nearest pixel,
    // no alpha); non-zero on success.
    int StretchBlt(int dx, int dy, int dw, int dh, CDIB* source, int sx, int sy, int sw, int sh);
    int ScreenBlt(int dx, int dy, int w, int h, CDIB* source, int sx, int sy);
    // The whole surface through GDI when the sizes agree: 0, else 1.
    int CopyFromSurface(CDirectDrawSurface* surface);

    static void InitBlendTables();

protected:
    // Section, rows and DC for a picture of the current width and height; false when GDI refuses.
    bool CreateSection(const BITMAPINFOHEADER& header);
    void FinishCreation();
    void Lighten(uint8_t* pixel, uint8_t level);

    uint8_t* m_pixels = nullptr;
    uint8_t** m_rows = nullptr;
    uint32_t m_hasAlpha = 0;
    CAlphaPlane m_alpha;
    HDC m_dc = nullptr;
    uint32_t m_stride = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    char m_fileName[256];
    HBITMAP m_bitmap = nullptr;
    uint32_t m_imageSize = 0;
    uint32_t m_created = 0;
};
