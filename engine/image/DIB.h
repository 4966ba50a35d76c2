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
