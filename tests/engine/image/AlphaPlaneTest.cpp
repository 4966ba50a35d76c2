/*
 * Tests an 8-bit plane: its memory layout, creation from several sources, fills, clipped copies
 * and loading from a bitmap. Most tests prepare small planes, run one operation and compare both
 * its result code and the whole content, so a write to a wrong byte shows too. Codes are per
 * method: 0 is success, but 1 or 2 means something different in Create, SetData and Blt. The file
 * test at the end redirects the global application directory to a temporary folder and puts it
 * back afterwards.
 */
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/app/NUVApp.h"
#include "engine/image/AlphaPlane.h"
#include "tests/engine/image/BmpFixtures.h"

namespace {

// Collects the picture rows top down, width bytes from each, so spare rows are left out of the
// comparison.
std::vector<uint8_t> Bytes(const CAlphaPlane& p) {
    std::vector<uint8_t> out;
    for (int y = 0; y < p.GetHeight(); ++y) out.insert(out.end(), p.GetRow(y), p.GetRow(y) + p.GetWidth());
    return out;
}

// A plane whose byte (x, y) is base + y * width + x.
void Ramp(CAlphaPlane& p, int width, int height, int base) {
    // A failed ASSERT leaves only this helper, which must therefore return void.
    ASSERT_EQ(p.Create(width, height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.GetRow(y)[x] = static_cast<uint8_t>(base + y * width + x);
}

TEST(AlphaPlaneTest, CreateGivesAlignedPackedZeroRowsWithZeroSpareRows) {
    for (int width : {1, 3, 7, 8, 13}) {
        CAlphaPlane p;
        ASSERT_EQ(p.Create(width, 5), 0);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p.GetData()) % 8, 0u) << width;
        // Rows follow each other without padding: at width 3, row 1 starts at byte 3. Only the
        // start of the data is held to 8 bytes.
        for (int y = 0; y < 5; ++y) EXPECT_EQ(p.GetRow(y), p.GetData() + y * width);
        // The picture rows and the two spare rows after them.
        for (int i = 0; i < width * 7; ++i) ASSERT_EQ(p.GetData()[i], 0) << width << " byte " << i;
    }
}

TEST(AlphaPlaneTest, CreatingTwiceOrFromNothingIsRefused) {
    CAlphaPlane p;
    ASSERT_EQ(p.Create(2, 2), 0);
    p.Fill(9);
    // A plane that has data refuses a new Create and keeps its size and content; Release has to
    // come first.
    EXPECT_EQ(p.Create(4, 4), 1);
    EXPECT_EQ(p.GetWidth(), 2);
    EXPECT_EQ(Bytes(p), std::vector<uint8_t>(4, 9));
    // The last pair asks for 2^40 bytes, a product that does not fit in 32 bits. It must be
    // refused like the zero and negative sizes.
    for (auto [w, h] : {std::pair{0, 3}, {3, 0}, {-1, 3}, {3, -1}, {1 << 20, 1 << 20}}) {
        CAlphaPlane q;
        EXPECT_EQ(q.Create(w, h), 2) << w << "x" << h;
        EXPECT_FALSE(q.HasData());
        EXPECT_EQ(q.GetRow(0), nullptr);
    }
}

TEST(AlphaPlaneTest, CreateFromBottomUpTurnsTheRows) {
    const uint8_t src[] = {1, 2, 3, 4};
    CAlphaPlane p;
    // The source's first row is the bottom of the picture, so {1, 2} ends up last.
    ASSERT_EQ(p.CreateFromBottomUp(2, 2, src), 0);
    EXPECT_EQ(Bytes(p), (std::vector<uint8_t>{3, 4, 1, 2}));
}

TEST(AlphaPlaneTest, FromRgbTakesTheBlueBytesAtTheImageRowLength) {
    // 3 pixels a row: 9 bytes and 3 of padding.
    std::vector<uint8_t> rgb(24, 0xEE);
    // Only the first byte of each pixel is set. The other colours and the padding stay 0xEE, so a
    // wrong step or row length shows up in the result.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) rgb[12 * y + 3 * x] = static_cast<uint8_t>(10 * y + x);
    CAlphaPlane p;
    ASSERT_EQ(p.FromRgb(rgb.data(), 3, 2), 0);
    EXPECT_EQ(Bytes(p), (std::vector<uint8_t>{0, 1, 2, 10, 11, 12}));
    EXPECT_EQ(p.FromRgb(rgb.data(), 3, 2), 1);
}

TEST(AlphaPlaneTest, SetDataChecksTheSize) {
    const uint8_t bytes[] = {5, 6, 7, 8, 9, 10};
    CAlphaPlane p;
    EXPECT_EQ(p.SetData(bytes, 6), 1);
    ASSERT_EQ(p.Create(3, 2), 0);
    // The length must match width * height exactly. One byte fewer or more is refused before
    // anything is written.
    EXPECT_EQ(p.SetData(bytes, 5), 2);
    EXPECT_EQ(p.SetData(bytes, 7), 2);
    EXPECT_EQ(Bytes(p), std::vector<uint8_t>(6, 0));
    EXPECT_EQ(p.SetData(bytes, 6), 0);
    EXPECT_EQ(Bytes(p), std::vector<uint8_t>(bytes, bytes + 6));
}

TEST(AlphaPlaneTest, FillsTouchOnlyThePlane) {
    CAlphaPlane empty;
    // On an empty plane Fill reports success, while FillChecked and FillRect return 1.
    EXPECT_EQ(empty.Fill(3), 0);
    EXPECT_EQ(empty.FillChecked(3), 1);
    EXPECT_EQ(empty.FillRect(0, 0, 1, 1, 3), 1);

    CAlphaPlane p;
    ASSERT_EQ(p.Create(5, 3), 0);
    EXPECT_EQ(p.FillChecked(7), 0);
    EXPECT_EQ(Bytes(p), std::vector<uint8_t>(15, 7));
    EXPECT_EQ(p.GetData()[15], 0);  // spare rows stay as they were
}

TEST(AlphaPlaneTest, FillRectClipsToThePlane) {
    // The result is 1 when clipping leaves nothing. In "half left and above", x = -2 with width 4
    // leaves columns 0 and 1, and y = -1 with height 2 leaves row 0. A rectangle at x = -2 with
    // width 2 ends right at the edge and so covers nothing.
    struct Row {
        const char* name;
        int x, y, w, h;
        int result;
        std::vector<uint8_t> expected;  // 4x3 plane after filling with 1
    } rows[] = {
        {"inside", 1, 1, 2, 1, 0, {0, 0, 0, 0, 0, 1, 1, 0, 0, 0, 0, 0}},
        {"half left and above", -2, -1, 4, 2, 0, {1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"past right and below", 3, 2, 5, 5, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        {"covering everything", -9, -9, 99, 99, 0, std::vector<uint8_t>(12, 1)},
        {"right of the plane", 4, 0, 2, 2, 1, std::vector<uint8_t>(12, 0)},
        {"left of the plane", -2, 0, 2, 2, 1, std::vector<uint8_t>(12, 0)},
        {"below the plane", 0, 3, 2, 2, 1, std::vector<uint8_t>(12, 0)},
        {"zero width", 0, 0, 0, 2, 1, std::vector<uint8_t>(12, 0)},
        {"negative height", 0, 0, 2, -2, 1, std::vector<uint8_t>(12, 0)},
    };
    for (const Row& r : rows) {
        CAlphaPlane p;
        ASSERT_EQ(p.Create(4, 3), 0);
        EXPECT_EQ(p.FillRect(r.x, r.y, r.w, r.h, 1), r.result) << r.name;
        EXPECT_EQ(Bytes(p), r.expected) << r.name;
    }
}

TEST(AlphaPlaneTest, BltClipsOnBothSides) {
    // Destination 4x3 of zeros, source 3x2 with bytes 1..6 (row 0: 1 2 3, row 1: 4 5 6).
    struct Row {
        const char* name;
        // A cut on one side moves the other side as well. In "both cut", sx = -1 drops a column
        // and moves dx from -1 to 0, leaving 2 columns that land in rows 1 and 2. In "cut source
        // misses the destination", the same cut leaves columns -2 and -1, so nothing is drawn and
        // the result is 4.
        int dx, dy, w, h, sx, sy;
        int result;
        std::vector<uint8_t> expected;
    } rows[] = {
        {"whole source", 0, 0, 3, 2, 0, 0, 0, {1, 2, 3, 0, 4, 5, 6, 0, 0, 0, 0, 0}},
        {"destination left of the plane", -1, 0, 3, 2, 0, 0, 0, {2, 3, 0, 0, 5, 6, 0, 0, 0, 0, 0, 0}},
        {"destination above the plane", 0, -1, 3, 2, 0, 0, 0, {4, 5, 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"destination past the right and bottom", 2, 2, 3, 2, 0, 0, 0, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
        {"source left and above", 0, 0, 3, 2, -1, -1, 0, {0, 0, 0, 0, 0, 1, 2, 0, 0, 0, 0, 0}},
        {"source wider than itself", 0, 0, 9, 9, 1, 0, 0, {2, 3, 0, 0, 5, 6, 0, 0, 0, 0, 0, 0}},
        {"both cut", -1, 1, 3, 2, -1, 0, 0, {0, 0, 0, 0, 1, 2, 0, 0, 4, 5, 0, 0}},
        {"source right of the source", 0, 0, 2, 2, 3, 0, 4, std::vector<uint8_t>(12, 0)},
        {"source below the source", 0, 0, 2, 2, 0, 2, 4, std::vector<uint8_t>(12, 0)},
        {"destination outside", 4, 0, 2, 2, 0, 0, 4, std::vector<uint8_t>(12, 0)},
        {"destination above", 0, -2, 2, 2, 0, 0, 4, std::vector<uint8_t>(12, 0)},
        {"cut source misses the destination", -3, 0, 3, 1, -1, 0, 4, std::vector<uint8_t>(12, 0)},
        {"empty rectangle", 0, 0, 0, 2, 0, 0, 4, std::vector<uint8_t>(12, 0)},
    };
    for (const Row& r : rows) {
        CAlphaPlane dst, src;
        ASSERT_EQ(dst.Create(4, 3), 0);
        Ramp(src, 3, 2, 1);
        EXPECT_EQ(dst.Blt(r.dx, r.dy, r.w, r.h, src, r.sx, r.sy, 0), r.result) << r.name;
        EXPECT_EQ(Bytes(dst), r.expected) << r.name;
    }
}

TEST(AlphaPlaneTest, BltSkipsTheSourceColumnsCutOnTheLeft) {
    CAlphaPlane dst, src;
    ASSERT_EQ(dst.Create(120, 1), 0);
    Ramp(src, 100, 1, 0);
    // Ten columns fall off the left, so 90 remain and the first one written is source column 10.
    // Columns 90 to 119 must stay zero.
    EXPECT_EQ(dst.Blt(-10, 0, 100, 1, src, 0, 0, 0), 0);
    for (int x = 0; x < 90; ++x) ASSERT_EQ(dst.GetRow(0)[x], x + 10) << x;
    for (int x = 90; x < 120; ++x) ASSERT_EQ(dst.GetRow(0)[x], 0) << x;
}

TEST(AlphaPlaneTest, BltResultCodes) {
    CAlphaPlane empty, a, b;
    ASSERT_EQ(a.Create(2, 2), 0);
    ASSERT_EQ(b.Create(2, 2), 0);
    b.Fill(5);
    // The last argument picks the mode: 0 copies, 1 adds with saturation, and 2 is refused with 1.
    // An empty destination gives 2, an empty source 3, and a rectangle clipped to nothing 4.
    EXPECT_EQ(empty.Blt(0, 0, 2, 2, b, 0, 0, 0), 2);
    EXPECT_EQ(a.Blt(0, 0, 2, 2, empty, 0, 0, 0), 3);
    EXPECT_EQ(a.Blt(0, 0, 2, 2, b, 0, 0, 2), 1);
    EXPECT_EQ(a.Blt(5, 5, 2, 2, b, 0, 0, 2), 4);  // clipping comes first
    EXPECT_EQ(Bytes(a), std::vector<uint8_t>(4, 0));
}

TEST(AlphaPlaneTest, SaturatingAddMatchesTheByteRuleAtEveryWidth) {
    // Sums on both sides of the limit: 127 + 128 = 255 just fits, 128 + 128 = 256 must be held at
    // 255.
    const uint8_t pairs[][2] = {{200, 100}, {128, 128}, {100, 100}, {255, 255}, {0, 0}, {127, 128}, {1, 254}, {255, 1}};
    // Widths 1 to 19 leave every possible remainder for a loop that handles 4 or 8 bytes at a
    // time.
    for (int width = 1; width <= 19; ++width) {
        CAlphaPlane dst, src;
        ASSERT_EQ(dst.Create(width, 2), 0);
        ASSERT_EQ(src.Create(width + 1, 2), 0);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < width; ++x) {
                // Since 3 and 8 share no factor, eight neighbouring columns go through all eight
                // pairs. Adding y and width shifts which pair falls on which column.
                const uint8_t* p = pairs[(x * 3 + y + width) % 8];
                dst.GetRow(y)[x] = p[0];
                src.GetRow(y)[x + 1] = p[1];
            }
        // Worked out before the Blt, which overwrites the destination values it depends on.
        std::vector<uint8_t> expected;
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < width; ++x)
                expected.push_back(static_cast<uint8_t>(std::min(255, dst.GetRow(y)[x] + src.GetRow(y)[x + 1])));
        // An odd source start puts the source rows off any 4-byte boundary.
        EXPECT_EQ(dst.Blt(0, 0, width, 2, src, 1, 0, 1), 0);
        EXPECT_EQ(Bytes(dst), expected) << "width " << width;
    }
    CAlphaPlane a, b;
    ASSERT_EQ(a.Create(3, 1), 0);
    ASSERT_EQ(b.Create(3, 1), 0);
    // The sums are 300, 256 and 200. The first two saturate, and no carry may spill into the
    // neighbouring byte.
    const uint8_t da[] = {200, 128, 100}, db[] = {100, 128, 100};
    a.SetData(da, 3);
    b.SetData(db, 3);
    EXPECT_EQ(a.Blt(0, 0, 3, 1, b, 0, 0, 1), 0);
    EXPECT_EQ(Bytes(a), (std::vector<uint8_t>{255, 255, 200}));
}

TEST(AlphaPlaneTest, ReleaseEmptiesThePlane) {
    CAlphaPlane p;
    // Releasing an empty plane is no error, and after a release the plane can be created again.
    EXPECT_EQ(p.Release(), 0);
    ASSERT_EQ(p.Create(3, 3), 0);
    EXPECT_EQ(p.Release(), 0);
    EXPECT_FALSE(p.HasData());
    EXPECT_EQ(p.GetData(), nullptr);
    EXPECT_EQ(p.GetWidth(), 0);
    EXPECT_EQ(p.GetHeight(), 0);
    EXPECT_EQ(p.Create(1, 1), 0);
}

class AlphaPlaneFileTest : public testing::Test {
protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("nuvplane" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        saved = g_appDirectory;
        // Builds a Windows-style path with a closing separator: /tmp/x becomes C:\tmp\x\. The test
        // can then name its files relative to the application directory.
        g_appDirectory = "C:" + dir.string() + "/";
        for (char& c : g_appDirectory)
            if (c == '/') c = '\\';
    }
    void TearDown() override {
        // The directory is a global, so other tests in the process would otherwise look in a
        // removed folder.
        g_appDirectory = saved;
        std::filesystem::remove_all(dir);
    }
    std::filesystem::path dir;
    std::string saved;
};

TEST_F(AlphaPlaneFileTest, LoadFromBmpTakesTheBlueChannel) {
    nuv::bmpwriter::Picture pic = bmpfixture::Make(3, 2);
    ASSERT_TRUE(nuv::bmpwriter::WriteFile((dir / "mask.bmp").string(), pic, nuv::bmpwriter::Kind::Rgb24));
    CAlphaPlane p;
    ASSERT_EQ(p.LoadFromBmp("mask.bmp", nullptr), 0);
    std::vector<uint8_t> blue;
    // The picture holds three bytes per pixel with blue first, so every third byte is the expected
    // plane, in the same row order.
    for (size_t i = 0; i < pic.bgr.size(); i += 3) blue.push_back(pic.bgr[i]);
    EXPECT_EQ(Bytes(p), blue);

    CAlphaPlane missing;
    // A file that cannot be found gives 1 and leaves the plane empty.
    EXPECT_EQ(missing.LoadFromBmp("nothing.bmp", nullptr), 1);
    EXPECT_FALSE(missing.HasData());
}

}  // namespace
