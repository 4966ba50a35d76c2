/*
 * Holds a 24-bit picture in a GDI bitmap section, with its alpha in a separate plane. Read fetches
 * a file or archive entry whole and hands it to CreateFromBmp, which checks the header against the
 * size, makes the section and turns the bottom-up file rows into top-down ones; Create makes a
 * black picture instead. Both go through CreateSection and then FinishCreation, whose m_created
 * flag blocks a second creation until Release. The lighten methods read the blend tables, so
 * InitBlendTables has to run first.
 */
#include "engine/image/DIB.h"

#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "engine/app/NUVApp.h"
#include "engine/file/Archive.h"
#include "engine/image/BlendTables.h"
#include "engine/image/Mmx.h"
#include "engine/log/ErrorLog.h"
#include "platform/Cp932.h"
#include "platform/Files.h"

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr size_t kHeadersSize = kFileHeaderSize + sizeof(BITMAPINFOHEADER);
// A section (rows and spare rows) above this is refused before anything is allocated.
constexpr uint64_t kMaxSectionBytes = uint64_t{1} << 30;
// Files and entries above this cannot hold a picture we accept.
constexpr uint64_t kMaxFileBytes = kMaxSectionBytes * 2;

uint16_t Le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t Le32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }

// 32-bit files with bit fields, as common image tools write them with a version 4 or 5 header:
// the standard masks mean the BI_RGB layout, as Windows' DIB sections read them. The masks follow
// the 40 bytes of the info header (inside a longer header); the alpha mask only in a header that
// holds one. False for any other masks, or masks cut off by the end of the file.
constexpr uint32_t kBitFields = 3;
bool HasStandardMasks(const uint8_t* data, size_t size, uint32_t infoSize) {
    const size_t at = kHeadersSize;
    if (size < at + 12) return false;
    if (Le32(data + at) != 0x00FF0000 || Le32(data + at + 4) != 0x0000FF00 || Le32(data + at + 8) != 0x000000FF)
        return false;
    // A header under 56 bytes ends before the alpha mask at byte 66, where pixels may already
    // stand.
    if (infoSize < 56) return true;
    if (size < at + 16) return false;
    const uint32_t alpha = Le32(data + at + 12);
    // An alpha mask of 0 passes too; CreateFromBmp takes the fourth byte as alpha in either case.
    return alpha == 0xFF000000 || alpha == 0;
}

uint32_t RowLength24(int width) { return (static_cast<uint32_t>(width) * 3 + 3) & ~3u; }

// The name as the application directory sees it; names with a drive or a root stay as they are.
std::string InAppDirectory(const char* name) {
    // name[0] is tested before name[1], so an empty name is not read past its NUL.
    if (name[0] == '\\' || name[0] == '/' || (name[0] && name[1] == ':')) return name;
    return g_appDirectory + name;
}

// The whole file in one read, or false when it cannot be opened or read.
bool ReadWholeFile(const std::string& path, std::unique_ptr<uint8_t[]>* data, size_t* size) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD high = 0;
    DWORD low = GetFileSize(file, &high);
    bool ok = low != INVALID_FILE_SIZE && high == 0 && low <= kMaxFileBytes;
    if (ok) {
        data->reset(new (std::nothrow) uint8_t[low]);
        DWORD got = 0;
        // A short read counts as failure; an empty file passes here and CreateFromBmp refuses it
        // by its size.
        ok = *data && ReadFile(file, data->get(), low, &got, nullptr) && got == low;
        *size = low;
    }
    CloseHandle(file);
    return ok;
}

}  // namespace

CDIB::CDIB() {
    SetReceiverName("CDIB");
    std::strcpy(m_fileName, "none");
    TestProcessorForMmx();
}

CDIB::~CDIB() { Release(); }

LRESULT CDIB::EventProc(HWND hwnd, UINT message, WPARAM, LPARAM) {
    if (message == WM_PAINT) {
        PAINTSTRUCT paint;
        // BeginPaint and EndPaint mark the window area as drawn; without the pair, WM_PAINT would
        // keep coming back.
        HDC dc = BeginPaint(hwnd, &paint);
        BitBlt(dc, 0, 0, m_width, m_height, m_dc, 0, 0, SRCCOPY);
        EndPaint(hwnd, &paint);
    }
    return 0;
}

bool CDIB::CreateSection(const BITMAPINFOHEADER& header) {
    BITMAPINFO info{};
    info.bmiHeader = header;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return false;
    m_bitmap = bitmap;
    m_pixels = static_cast<uint8_t*>(bits);
    m_width = header.biWidth;
    // biHeight comes in as -(height + 2): negative for top-down rows, with the two spare rows
    // counted. For 100 rows it is -102, and this gives 100 back.
    m_height = -header.biHeight - 2;
    m_stride = RowLength24(m_width);
    m_imageSize = header.biSizeImage;
    // The spare rows are zeroed here whatever GDI gives, so reads just past the last row are the
    // same in every run; the picture rows are written by the caller.
    std::memset(m_pixels + static_cast<size_t>(m_stride) * m_height, 0, static_cast<size_t>(m_stride) * 2);
    return true;
}

void CDIB::FinishCreation() {
    m_dc = CreateCompatibleDC(nullptr);
    // The bitmap stays selected until Release, so drawing calls on m_dc reach the same memory as
    // m_pixels.
    SelectObject(m_dc, m_bitmap);
    m_created = 1;
}

int CDIB::Create(int width, int height, int, int) {
    if (m_created) return 0;
    if (width <= 0 || height <= 0 ||
        static_cast<uint64_t>(RowLength24(width)) * (static_cast<uint64_t>(height) + 2) > kMaxSectionBytes)
        return 0;
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = width;
    header.biHeight = -(height + 2);
    header.biPlanes = 1;
    header.biBitCount = 24;
    header.biCompression = BI_RGB;
    // Pixel bytes of the picture alone, without row padding or spare rows; CreateSection keeps the
    // number as m_imageSize.
    header.biSizeImage = 3u * static_cast<uint32_t>(width) * static_cast<uint32_t>(height);
    if (!CreateSection(header)) return 0;
    std::memset(m_pixels, 0, static_cast<size_t>(m_stride) * m_height);
    FinishCreation();
    m_rows = new uint8_t*[static_cast<size_t>(m_height)];
    for (int y = 0; y < m_height; ++y) m_rows[y] = m_pixels + static_cast<size_t>(m_stride) * y;
    m_alpha.Create(m_width, m_height);
    return 0;
}

int CDIB::Read(const char* name, CArchive* archive) {
    if (m_created) return kUnreadable;
    std::unique_ptr<uint8_t[]> data;
    size_t size = 0;
    // Called once the entry's size is known or the file is read, so a missing picture leaves the
    // earlier name while a rejected one leaves its own. The cut leaves room for the NUL, which
    // memcpy does not add.
    auto keepName = [&] {
        size_t n = nuv::CutToCharBoundary(name, sizeof m_fileName - 1);
        std::memcpy(m_fileName, name, n);
        m_fileName[n] = '\0';
    };
    if (archive) {
        uint32_t entrySize = 0;
        if (!archive->GetFileSize(name, &entrySize) || entrySize > kMaxFileBytes) return kUnreadable;
        keepName();
        data.reset(new (std::nothrow) uint8_t[entrySize]);
        if (!data || !archive->ReadFile(name, data.get())) return kUnreadable;
        int r = CreateFromBmp(data.get(), entrySize);
        if (r == kWrongFormat) g_errorLog.Print("CDIB::Readで無効なフォーマットのファイル %s", name);
        return r;
    }
    if (!ReadWholeFile(InAppDirectory(name), &data, &size)) return kUnreadable;
    keepName();
    return CreateFromBmp(data.get(), size);
}

int CDIB::CreateFromBmp(const uint8_t* data, size_t size) {
    if (m_created) return kUnreadable;
    if (!data || size < kHeadersSize) return kUnreadable;
    const uint16_t bits = Le16(data + 28);
    if (bits != 24 && bits != 32) return kWrongFormat;

    // Nothing of the header is trusted: the rows (and the alpha plane) must lie inside the file.
    const uint16_t alphaMarker = Le16(data + 6);
    const uint32_t offset = Le32(data + 10);
    BITMAPINFOHEADER header;
    std::memcpy(&header, data + kFileHeaderSize, sizeof header);
    const int32_t width = static_cast<int32_t>(Le32(data + 18));
    const int32_t height = static_cast<int32_t>(Le32(data + 22));
    // A negative height, which marks top-down rows in a BMP, is refused: the copy loops below
    // count on bottom-up rows.
    if (Le32(data + 14) < sizeof header || width <= 0 || height <= 0) return kUnreadable;
    const uint64_t stride = RowLength24(width);
    if (stride * (static_cast<uint64_t>(height) + 2) > kMaxSectionBytes) return kUnreadable;
    // Four bytes per pixel need no padding, so only 24-bit rows use the rounded length.
    const uint64_t storedRow = bits == 24 ? stride : uint64_t{4} * width;
    const uint64_t pixelBytes = static_cast<uint64_t>(width) * height;
    uint64_t needed = storedRow * height;
    // A non-zero value in the reserved bytes 6 and 7 announces width x height alpha bytes after
    // the rows. A 5 x 4 picture then needs 4 * 16 + 20 = 84 bytes.
    if (bits == 24 && alphaMarker) needed += pixelBytes;
    // offset > size is tested before the subtraction, since size - offset is unsigned and would
    // wrap.
    if (offset < kHeadersSize || offset > size || size - offset < needed) return kUnreadable;

    if (bits == 32 && header.biCompression == kBitFields) {
        if (!HasStandardMasks(data, size, Le32(data + 14))) return kUnreadable;
        // The section is 24-bit, which bit fields do not apply to, so the file's value must not
        // reach CreateSection.
        header.biCompression = BI_RGB;
    }
    header.biBitCount = 24;
    header.biSizeImage = static_cast<uint32_t>(3 * pixelBytes);
    header.biHeight = -(height + 2);
    if (!CreateSection(header)) {
        m_hasAlpha = 0;
        return kUnreadable;
    }

    const uint8_t* rows = data + offset;
    if (bits == 24) {
        // Stored row height - 1 goes to row 0. File and section share the row length here, so the
        // padding is copied along.
        for (int y = 0; y < height; ++y)
            std::memcpy(m_pixels + stride * y, rows + storedRow * (height - 1 - y), stride);
        FinishCreation();
        if (alphaMarker) {
            m_hasAlpha = 1;
            m_alpha.CreateFromBottomUp(width, height, rows + storedRow * height);
        } else {
            m_alpha.Create(width, height);
        }
    } else {
        m_hasAlpha = 1;
        m_alpha.Create(width, height);
        for (int y = 0; y < height; ++y) {
            const uint8_t* src = rows + storedRow * (height - 1 - y);
            uint8_t* dst = m_pixels + stride * y;
            uint8_t* alpha = m_alpha.GetRow(y);
            for (int x = 0; x < width; ++x, src += 4, dst += 3) {
                dst[0] = src[0];
                dst[1] = src[1];
                dst[2] = src[2];
                alpha[x] = src[3];
            }
        }
        FinishCreation();
    }

    m_rows = new uint8_t*[static_cast<size_t>(height)];
    for (int y = 0; y < height; ++y) m_rows[y] = m_pixels + stride * y;
    return kRead;
}

int CDIB::Release() {
    // m_created guards a second call, so the destructor can follow an explicit Release.
    if (!m_created) return 0;
    m_alpha.Release();
    delete[] m_rows;
    m_rows = nullptr;
    // The DC goes first: GDI does not delete a bitmap that is still selected into one.
    DeleteDC(m_dc);
    m_dc = nullptr;
    DeleteObject(m_bitmap);
    m_bitmap = nullptr;
    m_pixels = nullptr;
    m_width = 0;
    m_height = 0;
    m_imageSize = 0;
    m_created = 0;
    m_hasAlpha = 0;
    m_fileName[0] = '\0';
    return 0;
}

uint8_t* CDIB::GetPixelPtr(int x, int y) const {
    // Spare rows count as outside: y equal to m_height gives null.
    if (!m_pixels || x < 0 || y < 0 || x >= m_width || y >= m_height) return nullptr;
    return m_pixels + static_cast<size_t>(m_stride) * y + static_cast<size_t>(x) * 3;
}

void CDIB::Lighten(uint8_t* pixel, uint8_t level) {
    // Moves each channel towards 255: c = 100 at level 128 gives 50 + 128 = 178. Level 0 changes
    // nothing and 255 gives white; the two parts never pass 255 together.
    for (int i = 0; i < 3; ++i) pixel[i] = static_cast<uint8_t>(BlendInvTable[(pixel[i] << 8) | level] + level);
}

void CDIB::LightenPixel(int x, int y, uint8_t level) {
    // A pixel with alpha 255 keeps its colour. x and y are used as given, so they must lie inside
    // the picture; GetPixelPtr is the method that tests them.
    if (m_alpha.HasData() && m_alpha.GetRow(y)[x] == 255) return;
    Lighten(m_pixels + static_cast<size_t>(m_stride) * y + static_cast<size_t>(x) * 3, level);
}

void CDIB::LightenPixelMasked(int x, int y, uint8_t level, const CAlphaPlane& mask) {
    // The mask stands in for the picture's own alpha, at the same coordinates; an empty mask
    // blocks nothing.
    if (mask.HasData() && mask.GetRow(y)[x] == 255) return;
    Lighten(m_pixels + static_cast<size_t>(m_stride) * y + static_cast<size_t>(x) * 3, level);
}

void CDIB::InitBlendTables() { BuildBlendTables(); }

