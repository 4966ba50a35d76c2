/*
 * Tests CDIB from raw BMP bytes up to a painted window. Most cases build a numbered picture,
 * encode it with the project's BMP writer, sometimes damage one header field or the length, and
 * hand the bytes to the reader directly, through a file or through an archive. ExpectPicture is
 * the shared check for a picture that was read well; refused input must leave an object without
 * bits. The file tests replace the global application directory and put it back afterwards.
 */
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/NUVApp.h"
#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "engine/image/DIB.h"
#include "engine/log/ErrorLog.h"
#include "platform/Gdi.h"
#include "platform/Window.h"
#include "tests/engine/image/BmpFixtures.h"
#include "tests/support/Headless.h"
#include "tools/arcpack/ArchiveWriter.h"

namespace {

using nuv::bmpwriter::Kind;
using nuv::bmpwriter::Picture;
using bmpfixture::Put16;
using bmpfixture::Put32;
using nuv::bmpwriter::Encode;


// The picture's pixels and alpha match `p`; the padding and the spare rows are zero.
void ExpectPicture(const CDIB& dib, CDIB& mutableDib, const Picture& p, bool alpha) {
    // These stop the helper on a wrong size, because the loops below index rows and pixels by the
    // size of p.
    ASSERT_EQ(dib.GetWidth(), p.width);
    ASSERT_EQ(dib.GetHeight(), p.height);
    // Rows are padded to a multiple of 4 bytes: a width of 3 gives 9 bytes and a stride of 12, a
    // width of 5 gives 15 and 16.
    const uint32_t stride = (p.width * 3 + 3) & ~3;
    EXPECT_EQ(dib.GetStride(), stride);
    // The image size leaves out the row padding. A 5x3 picture reports 45 although its three rows
    // take 48 bytes.
    EXPECT_EQ(dib.GetImageSize(), 3u * p.width * p.height);
    EXPECT_EQ(dib.HasAlpha(), alpha ? 1u : 0u);
    CAlphaPlane* plane = mutableDib.GetAlphaPlane();
    ASSERT_EQ(plane->GetWidth(), p.width);
    ASSERT_EQ(plane->GetHeight(), p.height);
    for (int y = 0; y < p.height; ++y) {
        // Row y starts y strides after the first byte, in the same top-down order as p, so a
        // reader that left the rows in the bottom-up order of a BMP file would fail here.
        EXPECT_EQ(dib.GetRowTable()[y], dib.GetBits() + stride * y);
        for (int x = 0; x < p.width; ++x) {
            const uint8_t* px = dib.GetPixelPtr(x, y);
            for (int c = 0; c < 3; ++c) EXPECT_EQ(px[c], p.bgr[3 * (p.width * y + x) + c]) << x << "," << y;
            EXPECT_EQ(plane->GetRow(y)[x], alpha ? p.alpha[p.width * y + x] : 0) << x << "," << y;
        }
    }
    // Two further rows are allocated behind the picture and must stay zero, so a write past the
    // last row shows up here.
    for (uint32_t i = 0; i < 2 * stride; ++i) ASSERT_EQ(dib.GetBits()[stride * p.height + i], 0) << "spare byte " << i;
}

struct ReadCase {
    const char* name;
    std::function<std::vector<uint8_t>()> bytes;
    int result;
};

// Starts from a well-formed file and lets the callback spoil one thing, so the result code can be
// put down to that change alone.
std::vector<uint8_t> Patched(Kind kind, int w, int h, const std::function<void(std::vector<uint8_t>&)>& patch) {
    std::vector<uint8_t> b = Encode(bmpfixture::Make(w, h), kind);
    patch(b);
    return b;
}

TEST(DIBReaderTest, GoodFilesAreReadWithTheirAlpha) {
    struct Row {
        const char* name;
        int w, h;
        Kind kind;
        bool alpha;
    } rows[] = {
        {"24-bit 3x2, padding 3", 3, 2, Kind::Rgb24, false},
        {"24-bit 3x2 with the alpha marker", 3, 2, Kind::Rgb24Alpha, true},
        {"32-bit 2x2", 2, 2, Kind::Rgba32, true},
        {"24-bit 1x1", 1, 1, Kind::Rgb24, false},
        {"24-bit 1x1 with alpha", 1, 1, Kind::Rgb24Alpha, true},
        {"32-bit 5x3", 5, 3, Kind::Rgba32, true},
        {"32-bit 3x2, version 5 header with the standard bit fields", 3, 2, Kind::Rgba32V5, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        Picture p = bmpfixture::Make(r.w, r.h);
        std::vector<uint8_t> file = Encode(p, r.kind);
        CDIB dib;
        ASSERT_EQ(dib.CreateFromBmp(file.data(), file.size()), 0);
        EXPECT_EQ(dib.IsCreated(), 1u);
        EXPECT_NE(dib.GetDC(), nullptr);
        ExpectPicture(dib, dib, p, r.alpha);
    }
}

TEST(DIBReaderTest, BitFieldsWithoutAnAlphaMaskStillReadTheFourthByte) {
    // The pixels read as BI_RGB, whatever the alpha mask says.
    Picture p = bmpfixture::Make(3, 2);
    std::vector<uint8_t> file = Encode(p, Kind::Rgba32V5);
    // The four masks are stored as red, green, blue and alpha, 4 bytes each, so the alpha mask is
    // 12 bytes after the first.
    Put32(file, nuv::bmpwriter::kMasksV5 + 12, 0);
    CDIB dib;
    ASSERT_EQ(dib.CreateFromBmp(file.data(), file.size()), 0);
    ExpectPicture(dib, dib, p, true);
}

TEST(DIBReaderTest, BadFilesAreRefusedAndLeaveTheImageEmpty) {
    using B = std::vector<uint8_t>&;
    // Result 3 is kept for the bit depths 8 and 16; every other row expects 1. The offset rows
    // cover different checks: 55 still lies inside the file but leaves too few bytes for the rows,
    // while 0xFFFFFFF0 is negative when read as signed. A 32-bit width of 0x40000000 needs 4 *
    // 2^30 = 2^32 bytes a row, which wraps to 0 in 32-bit arithmetic, so a size check done that
    // way would let it through.
    const ReadCase rows[] = {
        {"8-bit", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { Put16(b, bmpfixture::kBits, 8); }); }, 3},
        {"16-bit", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { Put16(b, bmpfixture::kBits, 16); }); }, 3},
        {"empty", [] { return std::vector<uint8_t>(); }, 1},
        {"header cut short", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { b.resize(40); }); }, 1},
        {"last row cut short", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { b.pop_back(); }); }, 1},
        {"alpha plane cut short", [] { return Patched(Kind::Rgb24Alpha, 3, 2, [](B b) { b.pop_back(); }); }, 1},
        {"32-bit cut short", [] { return Patched(Kind::Rgba32, 2, 2, [](B b) { b.pop_back(); }); }, 1},
        {"marker without plane", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { Put16(b, 6, 1); }); }, 1},
        {"negative height", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { Put32(b, bmpfixture::kHeight, -2); }); }, 1},
        {"zero height", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { Put32(b, bmpfixture::kHeight, 0); }); }, 1},
        {"zero width", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { Put32(b, bmpfixture::kWidth, 0); }); }, 1},
        {"negative width", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { Put32(b, bmpfixture::kWidth, -3); }); }, 1},
        {"zero offset", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { Put32(b, bmpfixture::kOffset, 0); }); }, 1},
        {"offset past the end", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { Put32(b, bmpfixture::kOffset, b.size() + 1); }); }, 1},
        {"negative offset", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { Put32(b, bmpfixture::kOffset, 0xFFFFFFF0u); }); }, 1},
        {"rows moved past the end", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { Put32(b, bmpfixture::kOffset, 55); }); }, 1},
        {"huge width and height", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) {
             // Both fields are the largest signed 32-bit value, so the product of width, height
             // and bytes per pixel doesn't fit 32 bits.
             Put32(b, bmpfixture::kWidth, 0x7FFFFFFF);
             Put32(b, bmpfixture::kHeight, 0x7FFFFFFF); }); }, 1},
        {"huge height in a small file", [] { return Patched(Kind::Rgb24, 1, 1, [](B b) { Put32(b, bmpfixture::kHeight, 100000000); }); }, 1},
        {"huge 32-bit width", [] { return Patched(Kind::Rgba32, 2, 2, [](B b) { Put32(b, bmpfixture::kWidth, 0x40000000); }); }, 1},
        {"info header too small", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { Put32(b, bmpfixture::kInfoSize, 12); }); }, 1},
        {"compressed", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { Put32(b, 30, 1); }); }, 1},
        {"bit fields, red and blue swapped", [] { return Patched(Kind::Rgba32V5, 3, 2, [](B b) {
             // Red now claims the low byte and blue the third, the reverse of the standard layout.
             // The reader refuses this instead of reordering the channels.
             Put32(b, nuv::bmpwriter::kMasksV5, 0xFF);
             Put32(b, nuv::bmpwriter::kMasksV5 + 8, 0xFF0000);
         }); }, 1},
        {"bit fields, 10 bits of green", [] { return Patched(Kind::Rgba32V5, 3, 2, [](B b) {
             // This mask covers bits 10 to 19, ten bits that are not aligned to one byte.
             Put32(b, nuv::bmpwriter::kMasksV5 + 4, 0x000FFC00);
         }); }, 1},
        {"bit fields, alpha in the low byte", [] { return Patched(Kind::Rgba32V5, 3, 2, [](B b) {
             Put32(b, nuv::bmpwriter::kMasksV5 + 12, 0xFF);
         }); }, 1},
        {"bit fields in a 24-bit file", [] { return Patched(Kind::Rgb24, 3, 2, [](B b) { Put32(b, 30, 3); }); }, 1},
    };
    for (const ReadCase& r : rows) {
        std::vector<uint8_t> file = r.bytes();
        CDIB dib;
        EXPECT_EQ(dib.CreateFromBmp(file.data(), file.size()), r.result) << r.name;
        // The return code alone is not enough: a failed read must not leave bits, an alpha flag or
        // a width behind.
        EXPECT_EQ(dib.IsCreated(), 0u) << r.name;
        EXPECT_EQ(dib.GetBits(), nullptr) << r.name;
        EXPECT_EQ(dib.HasAlpha(), 0u) << r.name;
        EXPECT_EQ(dib.GetWidth(), 0) << r.name;
    }
}

TEST(DIBReaderTest, ASecondPictureIsRefused) {
    std::vector<uint8_t> a = Encode(bmpfixture::Make(3, 2), Kind::Rgb24);
    std::vector<uint8_t> b = Encode(bmpfixture::Make(1, 1), Kind::Rgba32);
    CDIB dib;
    ASSERT_EQ(dib.CreateFromBmp(a.data(), a.size()), 0);
    EXPECT_EQ(dib.CreateFromBmp(b.data(), b.size()), 1);
    // Create returns 0 here although it makes nothing, because the object already holds a picture.
    // The check below shows that the 3x2 picture survives both calls.
    EXPECT_EQ(dib.Create(8, 8, 1, 24), 0);
    ExpectPicture(dib, dib, bmpfixture::Make(3, 2), false);
}

TEST(DIBTest, FileNameAndRelease) {
    CDIB dib;
    EXPECT_STREQ(dib.GetFileName(), "none");
    EXPECT_EQ(dib.GetReceiverName(), "CDIB");
    EXPECT_EQ(dib.Release(), 0);
    // Release on an object without a picture leaves the name at "none", while releasing a real
    // picture empties the name. Code that compares the name must expect both values.
    EXPECT_STREQ(dib.GetFileName(), "none");  // nothing to release
    ASSERT_EQ(dib.Create(4, 4, 1, 24), 0);
    EXPECT_EQ(dib.Release(), 0);
    EXPECT_STREQ(dib.GetFileName(), "");
    EXPECT_EQ(dib.GetBits(), nullptr);
    EXPECT_EQ(dib.GetDC(), nullptr);
    EXPECT_EQ(dib.GetImageSize(), 0u);
    EXPECT_FALSE(dib.GetAlphaPlane()->HasData());
    // A released object can be used again, unlike one that still holds a picture.
    EXPECT_EQ(dib.Create(2, 2, 1, 24), 0);
    EXPECT_EQ(dib.IsCreated(), 1u);
}

TEST(DIBTest, CreateMakesABlackPictureWithZeroAlpha) {
    CDIB dib;
    ASSERT_EQ(dib.Create(5, 3, 1, 24), 0);
    EXPECT_EQ(dib.GetStride(), 16u);
    EXPECT_EQ(dib.GetImageSize(), 45u);
    EXPECT_EQ(dib.HasAlpha(), 0u);
    // Five rows of 16 bytes: the three of the picture and the two spare ones.
    for (uint32_t i = 0; i < 16 * 5; ++i) ASSERT_EQ(dib.GetBits()[i], 0) << i;  // spare rows too
    ASSERT_TRUE(dib.GetAlphaPlane()->HasData());
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(dib.GetAlphaPlane()->GetRow(y)[x], 0);

    // Refused sizes also return 0, so callers have to ask IsCreated to learn whether there is a
    // picture. The last pair needs 3 * 2^40 bytes, far beyond a 32-bit size.
    for (auto [w, h] : {std::pair{0, 3}, {3, 0}, {-2, 2}, {1 << 20, 1 << 20}}) {
        CDIB refused;
        EXPECT_EQ(refused.Create(w, h, 1, 24), 0);
        EXPECT_EQ(refused.IsCreated(), 0u) << w << "x" << h;
        EXPECT_EQ(refused.GetBits(), nullptr);
    }
}

TEST(DIBTest, PixelPointersStayInsideThePicture) {
    CDIB dib;
    EXPECT_EQ(dib.GetPixelPtr(0, 0), nullptr);
    ASSERT_EQ(dib.Create(3, 2, 1, 24), 0);
    struct Row {
        int x, y;
        // The stride for width 3 is 12, so pixel (2, 1) is at 12 + 2 * 3 = 18 and pixel (1, 1) at
        // 12 + 3 = 15.
        int offset;  // -1: null
    } rows[] = {{0, 0, 0}, {2, 1, 12 + 6}, {1, 1, 15}, {3, 0, -1}, {0, 2, -1}, {-1, 0, -1}, {0, -1, -1}};
    for (const Row& r : rows) {
        uint8_t* p = dib.GetPixelPtr(r.x, r.y);
        if (r.offset < 0)
            EXPECT_EQ(p, nullptr) << r.x << "," << r.y;
        else
            EXPECT_EQ(p, dib.GetBits() + r.offset) << r.x << "," << r.y;
    }
}

// The expected value is c - c * level / 255 + level. Colour 200 at level 128 gives 200 - 100 + 128
// = 228, and 255 stays 255 at level 40 because 215 + 40 = 255. Only alpha 255 counts as opaque: at
// 254 the pixel is still lightened in full.
TEST(DIBTest, LightenMovesTowardWhiteExceptWhereOpaque) {
    CDIB::InitBlendTables();
    struct Row {
        uint8_t colour, level, alpha, expected;
    } rows[] = {
        {100, 0, 0, 100}, {100, 255, 0, 255}, {200, 128, 0, 228}, {0, 77, 254, 77}, {255, 40, 0, 255},
        {100, 255, 255, 100},
    };
    for (const Row& r : rows) {
        CDIB dib;
        ASSERT_EQ(dib.Create(2, 1, 1, 24), 0);
        // Six bytes cover both pixels of the single row. Pixel 1 is lightened and pixel 0 serves
        // as the neighbour that must not change.
        std::fill(dib.GetBits(), dib.GetBits() + 6, r.colour);
        dib.GetAlphaPlane()->GetRow(0)[1] = r.alpha;
        dib.LightenPixel(1, 0, r.level);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(dib.GetBits()[3 + c], r.expected) << int(r.colour) << " " << int(r.level);
        EXPECT_EQ(dib.GetBits()[0], r.colour);

        // The same with a separate mask; the picture's own alpha is then ignored.
        CDIB other;
        ASSERT_EQ(other.Create(2, 1, 1, 24), 0);
        std::fill(other.GetBits(), other.GetBits() + 6, r.colour);
        // The picture's own alpha is made opaque everywhere, so a lightened result can only come
        // from the separate mask.
        other.GetAlphaPlane()->Fill(255);
        CAlphaPlane mask;
        ASSERT_EQ(mask.Create(2, 1), 0);
        mask.GetRow(0)[1] = r.alpha;
        other.LightenPixelMasked(1, 0, r.level, mask);
        EXPECT_EQ(other.GetBits()[3], r.expected);
    }
    // Without a mask's data every pixel is lightened.
    CDIB dib;
    ASSERT_EQ(dib.Create(1, 1, 1, 24), 0);
    // This plane was never created, so it has no data to consult.
    CAlphaPlane none;
    dib.LightenPixelMasked(0, 0, 255, none);
    EXPECT_EQ(dib.GetBits()[0], 255);
}

class DIBFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id in the name keeps test processes that run at the same time out of each
        // other's directory.
        dir = std::filesystem::temp_directory_path() / ("nuvdib" + std::to_string(getpid()));
        std::filesystem::create_directories(dir / "sub");
        saved = g_appDirectory;
        // The trailing backslash is required, because relative names are appended to this string
        // directly.
        g_appDirectory = WindowsPath(dir.string()) + "\\";
    }
    void TearDown() override {
        g_appDirectory = saved;
        std::filesystem::remove_all(dir);
    }
    // Turns a path such as /tmp/a into C:\tmp\a, the form the engine expects in its application
    // directory.
    static std::string WindowsPath(std::string posix) {
        for (char& c : posix)
            if (c == '/') c = '\\';
        return "C:" + posix;
    }
    void Write(const std::string& relative, const std::vector<uint8_t>& bytes) {
        FILE* f = std::fopen((dir / relative).string().c_str(), "wb");
        // A fatal assertion leaves only this helper. The test that called it goes on and then
        // fails again at its own read.
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::filesystem::path dir;
    std::string saved;
};

TEST_F(DIBFileTest, ReadsRelativeToTheAppDirectoryWithoutChangingTheCurrentOne) {
    Picture p = bmpfixture::Make(3, 2);
    Write("sub/pic.bmp", Encode(p, Kind::Rgb24Alpha));
    const std::filesystem::path before = std::filesystem::current_path();
    CDIB dib;
    ASSERT_EQ(dib.Read("sub\\pic.bmp", nullptr), 0);
    // The read must resolve the name against the application directory without changing the
    // process-wide current directory.
    EXPECT_EQ(std::filesystem::current_path(), before);
    EXPECT_STREQ(dib.GetFileName(), "sub\\pic.bmp");
    ExpectPicture(dib, dib, p, true);
    EXPECT_EQ(dib.Read("sub\\pic.bmp", nullptr), 1);  // holds a picture already

    CDIB byFullPath;
    EXPECT_EQ(byFullPath.Read((g_appDirectory + "sub\\pic.bmp").c_str(), nullptr), 0);
}

TEST_F(DIBFileTest, MissingAndWrongFilesGiveTheirCodes) {
    Write("eight.bmp", Patched(Kind::Rgb24, 3, 2, [](std::vector<uint8_t>& b) { Put16(b, bmpfixture::kBits, 8); }));
    // The two rows need 2 * 12 = 24 bytes behind at least 54 bytes of headers, so 60 bytes keep
    // the headers but lose part of the rows.
    Write("short.bmp", Patched(Kind::Rgb24, 3, 2, [](std::vector<uint8_t>& b) { b.resize(60); }));
    struct Row {
        const char* name;
        int result;
    } rows[] = {{"missing.bmp", 1}, {"eight.bmp", 3}, {"short.bmp", 1}, {"sub", 1}};
    // The name "sub" is the directory made in SetUp, which exists but can't be read as a picture.
    for (const Row& r : rows) {
        CDIB dib;
        EXPECT_EQ(dib.Read(r.name, nullptr), r.result) << r.name;
        EXPECT_EQ(dib.IsCreated(), 0u) << r.name;
    }
}

TEST_F(DIBFileTest, ReadsFromPackedAndPlainArchives) {
    Picture p = bmpfixture::Make(3, 2);
    for (bool packed : {true, false}) {
        SCOPED_TRACE(packed ? "packed" : "plain");
        arcpack::ArchiveWriter writer(packed);
        std::string error;
        ASSERT_TRUE(writer.Add("Pic.bmp", Encode(p, Kind::Rgb24Alpha), &error)) << error;
        ASSERT_TRUE(writer.Add("quad.bmp", Encode(bmpfixture::Make(2, 2), Kind::Rgba32), &error)) << error;
        ASSERT_TRUE(writer.Add("eight.bmp", Patched(Kind::Rgb24, 3, 2, [](std::vector<uint8_t>& b) {
            Put16(b, bmpfixture::kBits, 8); }), &error)) << error;
        const std::string path = (dir / "Pict.arc").string();
        ASSERT_TRUE(writer.WriteTo(path, &error)) << error;
        CArchive archive;
        // The key is set before Open for both kinds of archive, the plain one included.
        archive.SetKey(kArchiveIndexKey);
        ASSERT_EQ(archive.Open(path.c_str()), 1u);

        CDIB dib;
        // The entry was added as "Pic.bmp", so the lookup ignores case, and the image keeps the
        // name as the caller spelled it.
        ASSERT_EQ(dib.Read("PIC.bmp", &archive), 0);
        EXPECT_STREQ(dib.GetFileName(), "PIC.bmp");
        ExpectPicture(dib, dib, p, true);
        CDIB quad;
        ASSERT_EQ(quad.Read("quad.bmp", &archive), 0);
        ExpectPicture(quad, quad, bmpfixture::Make(2, 2), true);

        CDIB missing;
        EXPECT_EQ(missing.Read("none.bmp", &archive), 1);
        // A failed lookup must not store the requested name in the image.
        EXPECT_STREQ(missing.GetFileName(), "none");
        CDIB eight;
        EXPECT_EQ(eight.Read("eight.bmp", &archive), 3);
        EXPECT_EQ(eight.IsCreated(), 0u);
        // An unsupported format is also reported in the error log, with the entry name at the end
        // of the text.
        EXPECT_EQ(g_errorLog.GetLastText(), "CDIB::Readで無効なフォーマットのファイル eight.bmp");
    }
}

LRESULT DefaultProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class DIBPaintTest : public HeadlessTest {};

TEST_F(DIBPaintTest, PaintCopiesThePictureToTheWindow) {
    WNDCLASSA wc{};
    // The window's own procedure does not paint the picture, so what appears in the window comes
    // from the direct EventProc call below.
    wc.lpfnWndProc = DefaultProc;
    wc.lpszClassName = "DibPaint";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND hwnd = CreateWindowExA(0, "DibPaint", "t", 0, 0, 0, 8, 8, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);

    std::vector<uint8_t> file = Encode(bmpfixture::Make(3, 2), Kind::Rgb24);
    CDIB picture;
    ASSERT_EQ(picture.CreateFromBmp(file.data(), file.size()), 0);
    EXPECT_EQ(picture.EventProc(hwnd, WM_PAINT, 0, 0), 0);
    EXPECT_EQ(picture.EventProc(hwnd, WM_LBUTTONUP, 0, 0), 0);

    // Read the window back through its DC.
    CDIB back;
    // A new picture is black, and no colour byte of the fixture is zero, so matching bytes must
    // have come through the window.
    ASSERT_EQ(back.Create(3, 2, 1, 24), 0);
    HDC window = GetDC(hwnd);
    ASSERT_TRUE(BitBlt(back.GetDC(), 0, 0, 3, 2, window, 0, 0, SRCCOPY));
    ReleaseDC(hwnd, window);
    // Nine bytes are the three pixels of a row. The three padding bytes are not compared.
    for (int y = 0; y < 2; ++y)
        for (int i = 0; i < 9; ++i) EXPECT_EQ(back.GetRowTable()[y][i], picture.GetRowTable()[y][i]) << y << " " << i;
}

}  // namespace
