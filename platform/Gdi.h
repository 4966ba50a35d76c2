// GDI: DIB sections, device contexts and block transfers between them.
// User-interface thread only (calls are serialised, but nothing here is meant for other threads).
#pragma once

#include "platform/Win32.h"

struct HDC__;
using HDC = HDC__*;
struct HBITMAP__;
using HBITMAP = HBITMAP__*;
using HGDIOBJ = void*;
struct HFONT__;
using HFONT = HFONT__*;
using COLORREF = DWORD;  // 0x00BBGGRR

constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b) { return r | (g << 8) | (static_cast<DWORD>(b) << 16); }
constexpr COLORREF CLR_INVALID = 0xFFFFFFFF;

// Compression and colour-table usage.
constexpr DWORD BI_RGB = 0;
constexpr UINT DIB_RGB_COLORS = 0;

// Raster operations BitBlt offers.
constexpr DWORD SRCCOPY = 0x00CC0020;   // d := s
constexpr DWORD SRCPAINT = 0x00EE0086;  // d := d | s
constexpr DWORD SRCAND = 0x008800C6;    // d := d & s

// The two headers of a BMP file, as stored (little-endian, the file header packed to 2 bytes).
#pragma pack(push, 2)
struct BITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    DWORD bfOffBits;
};
#pragma pack(pop)
static_assert(sizeof(BITMAPFILEHEADER) == 14);

struct BITMAPINFOHEADER {
    DWORD biSize;
    LONG biWidth;
    LONG biHeight;  // positive: rows bottom-up; negative: top-down
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    DWORD biClrUsed;
    DWORD biClrImportant;
};
static_assert(sizeof(BITMAPINFOHEADER) == 40);

struct RGBQUAD {
    BYTE rgbBlue, rgbGreen, rgbRed, rgbReserved;
};

struct BITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    RGBQUAD bmiColors[1];
};

struct PAINTSTRUCT {
    HDC hdc;
    BOOL fErase;
    RECT rcPaint;
    BOOL fRestore;
    BOOL fIncUpdate;
    BYTE rgbReserved[32];
};

// A DIB section: biSize of at least 40 (only the first 40 bytes are read), width > 0, height
// non-zero, 1 plane, 24 bits, BI_RGB. Rows are 3 x width rounded up to a multiple of 4 bytes.
// The memory is zero-filled and never moves while the bitmap exists; *bits receives its first
// byte (the top row for a negative height, the bottom row otherwise). NULL (and *bits NULL) for
// anything else, also for sizes whose bytes would pass 1 GiB. `hdc`, `section` and `offset`
// play no part (no file mapping is offered).
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* info, UINT usage, void** bits, HANDLE section,
                         DWORD offset);

// A memory DC; `hdc` (NULL for the screen) is not consulted. It starts with a 1x1 stock bitmap
// selected, which SelectObject hands back when the first bitmap is selected.
HDC CreateCompatibleDC(HDC hdc);
// Selects a bitmap into a memory DC and returns the one it replaces; NULL when the DC or the
// object is not valid, or when the bitmap is selected into another DC.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
// Frees a memory DC; the bitmap selected into it survives and is free to be selected again.
BOOL DeleteDC(HDC hdc);
// Frees a bitmap and its memory. FALSE for an unknown handle, a stock object, or a bitmap still
// selected into a DC (which then stays valid).
BOOL DeleteObject(HGDIOBJ object);

// The DC of a window's client area: it draws into the window's client image (platform/Display.h),
// which keeps its pixels and can be read back with BitBlt; what is drawn is presented.
// NULL for a dead window. GetDC(NULL) is the virtual screen: reading it gives the desktop, black,
// with every shown top-level window's client image at its screen position; what is drawn into it
// is not kept.
HDC GetDC(HWND hwnd);
// Frees a DC from GetDC; 1 when it was one, 0 otherwise.
int ReleaseDC(HWND hwnd, HDC hdc);
// Validates the whole client area (no WM_PAINT follows for it) and fills `paint` with the
// window's DC, fErase FALSE and the client rectangle. NULL for a dead window.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* paint);
// Frees the DC BeginPaint gave; always TRUE.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* paint);

// Copies width x height pixels from (srcX, srcY) of `src` to (x, y) of `dst` with SRCCOPY,
// SRCPAINT or SRCAND. Only the pixels whose source and destination both lie inside their images
// are touched. Pixels are converted to the destination's format first (24 to 32 bits sets the
// fourth byte to 0; 24 to 555/565 truncates each field, so pure green becomes exactly the colour
// key 0x03E0/0x07E0; 555/565 to 24 shifts each field up and leaves its low bits 0); SRCPAINT and
// SRCAND then combine the bits in that format. DCs over DirectDraw surface memory
// (IDirectDrawSurface::GetDC, platform/DDraw.h) are in the surface's format. The same image
// may be source and destination, overlapping areas included. FALSE for an invalid DC, a DC
// without an image, or another raster operation; TRUE otherwise, also when nothing remains.
BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, DWORD rop);

// Fonts (FreeType faces found through fontconfig) and text.
constexpr BYTE DEFAULT_CHARSET = 1;
constexpr BYTE SHIFTJIS_CHARSET = 128;
constexpr LONG FW_NORMAL = 400;
constexpr LONG FW_BOLD = 700;
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;
constexpr DWORD TRUETYPE_FONTTYPE = 4;
constexpr int LF_FACESIZE = 32;

struct LOGFONTA {
    LONG lfHeight;
    LONG lfWidth;
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    char lfFaceName[LF_FACESIZE];
};

struct TEXTMETRICA {
    LONG tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading, tmAveCharWidth, tmMaxCharWidth,
        tmWeight, tmOverhang, tmDigitizedAspectX, tmDigitizedAspectY;
    BYTE tmFirstChar, tmLastChar, tmDefaultChar, tmBreakChar, tmItalic, tmUnderlined, tmStruckOut,
        tmPitchAndFamily, tmCharSet;
};

using FONTENUMPROCA = int (*)(const LOGFONTA* font, const TEXTMETRICA* metrics, DWORD fontType, LPARAM lParam);

// A font from its description. Only the height, the weight and the face name matter: the text
// is always code page 932 whatever lfCharSet says, and every other field is ignored. A positive
// height is the cell height: em = h x unitsPerEm / (winAscent + winDescent) and the cell's top is
// the y that TextOutA gets; a negative height is the em itself; 0 means a 16-pixel cell. The face
// name (CP932) goes through fontconfig with our own rules: "ＭＳ ゴシック" is IPAGothic, "ＭＳ 明朝"
// IPAMincho, "ＭＳ Ｐゴシック" IPAPGothic, and any other name the best match covering Japanese.
// A weight of 600 or more on a face that has no bold is emboldened. NULL when no face is found.
HFONT CreateFontIndirectA(const LOGFONTA* font);
// SelectObject (above) also takes a font into any DC and returns the font held before (a stock
// font at first); DeleteObject frees a font that no DC holds.

// The colour text is drawn in; returns the previous one (black at first), CLR_INVALID for an
// invalid DC.
COLORREF SetTextColor(HDC hdc, COLORREF color);
// TRANSPARENT or OPAQUE; returns the previous mode (OPAQUE at first), 0 for an invalid DC or
// mode. Text never fills its background in either mode (the game draws transparently only).
int SetBkMode(HDC hdc, int mode);
// Draws `count` CP932 bytes at (x, y), the top-left of the first cell, in the text colour, ink
// two-level (no anti-aliasing), clipped to the image; each character advances by its width.
// FALSE for an invalid DC or a DC without an image.
BOOL TextOutA(HDC hdc, int x, int y, const char* text, int count);
// The width of `count` CP932 bytes as TextOutA advances, and the cell height.
BOOL GetTextExtentPoint32A(HDC hdc, const char* text, int count, SIZE* size);
// With a NULL family: "ＭＳ ゴシック", "ＭＳ 明朝", "ＭＳ Ｐゴシック" first, then every installed family
// covering Japanese by its Japanese name (CP932, at most 31 bytes), each once, as TrueType faces
// of SHIFTJIS_CHARSET. A named family is reported once when it resolves to a face. Stops when
// `proc` returns 0 and returns its last result (1 when nothing was listed).
int EnumFontFamiliesA(HDC hdc, const char* family, FONTENUMPROCA proc, LPARAM lParam);

namespace nuv {
// Not a Windows call: starts loading the font configuration on a thread of its own (several
// milliseconds), which the first font otherwise waits for. The text renderer calls it when it is
// set up, long before the first page.
void StartLoadingFonts();
// Not a Windows call: renders the glyphs of `count` CP932 bytes in the DC's font that are not yet
// kept, several at once on worker threads, so that drawing them later finds them ready. TextOutA
// draws the same pixels either way. FALSE for an invalid DC.
BOOL RenderGlyphsAhead(HDC hdc, const char* text, int count);
}  // namespace nuv

// Scales the source rectangle (srcX, srcY, srcWidth, srcHeight) onto the destination rectangle with
// SRCCOPY, nearest pixel: destination pixel i takes source pixel srcX + i * srcWidth / width (and the
// same for rows), so results repeat exactly. Pixels whose source or destination lies outside its
// image are skipped. FALSE for an invalid DC, another raster operation or an extent that is not
// positive; TRUE otherwise.
BOOL StretchBlt(HDC dst, int x, int y, int width, int height, HDC src, int srcX, int srcY, int srcWidth,
                int srcHeight, DWORD rop);
