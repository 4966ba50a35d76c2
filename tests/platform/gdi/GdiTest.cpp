/*
 * Checks bitmaps, device contexts, block copies and window painting through the GDI calls alone.
 * Most tests build small 24-bit images, each selected into a memory DC of its own, write pixels
 * straight into the section's memory, copy with BitBlt and read the memory back. Handles follow
 * strict ownership: a bitmap belongs to one DC at a time and can't be deleted while it is
 * selected. The last test carries the same copies to a window and back.
 */
#include <cstdint>
#include <cstring>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Gdi.h"
#include "platform/Window.h"
#include "tests/support/Headless.h"

namespace {

// The sign of the height sets the row order: positive stores the bottom row first, negative the
// top row first.
BITMAPINFO Info(LONG width, LONG height, WORD bits = 24) {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = bits;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A 24-bit top-down section selected into its own memory DC.
struct Image {
    // `top` and `pitch` hide the row order from At. A bottom-up image of 2x2 has a stride of 8, so
    // `top` is bits + 8 and `pitch` is -8, and row 1 falls on the start of the memory.
    Image(int w, int h, bool topDown = true) : width(w), height(h), stride((w * 3 + 3) & ~3) {
        BITMAPINFO info = Info(w, topDown ? -h : h);
        void* p = nullptr;
        bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &p, nullptr, 0);
        bits = static_cast<uint8_t*>(p);
        dc = CreateCompatibleDC(nullptr);
        old = SelectObject(dc, bitmap);
        top = topDown ? bits : bits + stride * (h - 1);
        pitch = topDown ? stride : -stride;
    }
    ~Image() {
        // The section has to leave the DC first, or DeleteObject would refuse it.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bitmap);
    }
    // Does no range check: x and y must lie inside the image, counted from its upper left corner
    // in either row order.
    uint8_t* At(int x, int y) { return top + pitch * y + 3 * x; }
    void Set(int x, int y, uint32_t rgb) {
        At(x, y)[0] = rgb & 0xFF;
        At(x, y)[1] = (rgb >> 8) & 0xFF;
        At(x, y)[2] = (rgb >> 16) & 0xFF;
    }
    uint32_t Get(int x, int y) { return At(x, y)[0] | (At(x, y)[1] << 8) | (At(x, y)[2] << 16); }
    int width, height, stride;
    HBITMAP bitmap;
    HDC dc;
    HGDIOBJ old;
    uint8_t* bits;
    uint8_t* top;
    int pitch;
};

// Each refused row departs from a valid header in its depth or its size. The last has rows of
// 120000 bytes, times 40000 rows, or 4.8 billion bytes.
TEST(GdiTest, DibSectionsTakeOnly24BitUncompressed) {
    struct Row {
        const char* name;
        BITMAPINFO info;
        bool made;
    } rows[] = {
        {"top-down", Info(3, -2), true},
        {"bottom-up", Info(3, 2), true},
        {"8-bit", Info(3, 2, 8), false},
        {"32-bit", Info(3, 2, 32), false},
        {"zero width", Info(0, 2), false},
        {"negative width", Info(-3, 2), false},
        {"zero height", Info(3, 0), false},
        {"more than 1 GiB", Info(40000, -40000), false},
    };
    for (Row& r : rows) {
        // Starts as a non-null value so that a refused call is seen to clear the pointer.
        void* bits = reinterpret_cast<void*>(1);
        HBITMAP b = CreateDIBSection(nullptr, &r.info, DIB_RGB_COLORS, &bits, nullptr, 0);
        EXPECT_EQ(b != nullptr, r.made) << r.name;
        EXPECT_EQ(bits != nullptr, r.made) << r.name;
        if (b) {
            // Both accepted images are 3x2 with rows of 12 bytes, so these 16 bytes lie within the
            // 24 allocated. New sections must start zeroed.
            for (int i = 0; i < 8 * 2; ++i) EXPECT_EQ(static_cast<uint8_t*>(bits)[i], 0) << r.name;
            EXPECT_TRUE(DeleteObject(b));
        }
    }
    BITMAPINFO shortHeader = Info(3, 2);
    // The dimensions are valid here, so only the header size, below that of BITMAPINFOHEADER, can
    // cause the refusal.
    shortHeader.bmiHeader.biSize = 12;
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection(nullptr, &shortHeader, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(GdiTest, SelectionOwnsTheBitmapUntilTheDcGoes) {
    BITMAPINFO info = Info(2, -2);
    void* bits = nullptr;
    HBITMAP b = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    HGDIOBJ stock = SelectObject(first, b);
    EXPECT_NE(stock, nullptr);
    EXPECT_EQ(SelectObject(second, b), nullptr);  // one DC at a time
    EXPECT_FALSE(DeleteObject(b));                // still selected
    EXPECT_FALSE(DeleteObject(stock));
    EXPECT_EQ(SelectObject(first, stock), b);
    EXPECT_NE(SelectObject(second, b), nullptr);
    // The bitmap is still selected into `second`. Deleting that DC releases it, which is why
    // DeleteObject succeeds two lines on. A second deletion of either handle reports failure.
    EXPECT_TRUE(DeleteDC(second));
    EXPECT_FALSE(DeleteDC(second));
    EXPECT_TRUE(DeleteObject(b));
    EXPECT_FALSE(DeleteObject(b));
    EXPECT_TRUE(DeleteDC(first));
    EXPECT_EQ(SelectObject(first, stock), nullptr);
}

// The colours make each result traceable: 0x0F0F0F OR 0x102030 is 0x1F2F3F, and AND gives 0. With
// x = -1, source column 1 lands in column 0 of the destination and column 1 keeps its old value.
// Parts cut off at an edge, even the whole block, still return TRUE; an operation it doesn't know
// returns FALSE and writes nothing.
TEST(GdiTest, BitBltCombinesAndClips) {
    struct Row {
        const char* name;
        int x, y, w, h, sx, sy;
        DWORD rop;
        BOOL result;
        uint32_t at00, at10, at01, at11;  // destination 2x2 afterwards (started 0x0F0F0F)
    } rows[] = {
        {"copy", 0, 0, 2, 2, 0, 0, SRCCOPY, TRUE, 0x010203, 0x102030, 0xF0F0F0, 0xFFFFFF},
        {"or", 0, 0, 2, 2, 0, 0, SRCPAINT, TRUE, 0x0F0F0F, 0x1F2F3F, 0xFFFFFF, 0xFFFFFF},
        {"and", 0, 0, 2, 2, 0, 0, SRCAND, TRUE, 0x010203, 0x000000, 0x000000, 0x0F0F0F},
        {"destination cut on the left", -1, 0, 2, 2, 0, 0, SRCCOPY, TRUE, 0x102030, 0x0F0F0F, 0xFFFFFF, 0x0F0F0F},
        {"source cut on the top", 0, 0, 2, 2, 0, -1, SRCCOPY, TRUE, 0x0F0F0F, 0x0F0F0F, 0x010203, 0x102030},
        {"source past the right", 0, 0, 2, 2, 1, 0, SRCCOPY, TRUE, 0x102030, 0x0F0F0F, 0xFFFFFF, 0x0F0F0F},
        {"outside", 2, 0, 2, 2, 0, 0, SRCCOPY, TRUE, 0x0F0F0F, 0x0F0F0F, 0x0F0F0F, 0x0F0F0F},
        {"unknown operation", 0, 0, 2, 2, 0, 0, 0x00660046, FALSE, 0x0F0F0F, 0x0F0F0F, 0x0F0F0F, 0x0F0F0F},
    };
    for (const Row& r : rows) {
        // The source is bottom-up and the destination top-down, so a copy that ignored the row
        // order would swap the rows.
        Image src(2, 2, false), dst(2, 2);
        src.Set(0, 0, 0x010203);
        src.Set(1, 0, 0x102030);
        src.Set(0, 1, 0xF0F0F0);
        src.Set(1, 1, 0xFFFFFF);
        for (int i = 0; i < 4; ++i) dst.Set(i % 2, i / 2, 0x0F0F0F);
        EXPECT_EQ(BitBlt(dst.dc, r.x, r.y, r.w, r.h, src.dc, r.sx, r.sy, r.rop), r.result) << r.name;
        EXPECT_EQ(dst.Get(0, 0), r.at00) << r.name;
        EXPECT_EQ(dst.Get(1, 0), r.at10) << r.name;
        EXPECT_EQ(dst.Get(0, 1), r.at01) << r.name;
        EXPECT_EQ(dst.Get(1, 1), r.at11) << r.name;
    }
}

TEST(GdiTest, BitBltWithinOneImageReadsBeforeItWrites) {
    // The source block is rows 1 and 2. Moving down shares pixel (1, 2) and moving up shares (1,
    // 1), so a fixed row order would overwrite one of them before it is read. Each pixel holds 16
    // * y + x, which tells where it came from.
    for (int dy : {1, -1}) {
        Image img(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x) img.Set(x, y, 16 * y + x);
        ASSERT_TRUE(BitBlt(img.dc, 1, 1 + dy, 2, 2, img.dc, 0, 1, SRCCOPY));
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 2; ++x) EXPECT_EQ(img.Get(1 + x, 1 + dy + y), 16u * (1 + y) + x) << dy;
    }
}

TEST(GdiTest, BitBltFailsWithoutAnImage) {
    Image img(2, 2);
    HDC bare = CreateCompatibleDC(nullptr);
    EXPECT_TRUE(BitBlt(img.dc, 0, 0, 1, 1, bare, 0, 0, SRCCOPY));  // the 1x1 stock bitmap
    EXPECT_FALSE(BitBlt(img.dc, 0, 0, 1, 1, nullptr, 0, 0, SRCCOPY));
    DeleteDC(bare);
    // The same handle worked above; once deleted it must fail as the null one does.
    EXPECT_FALSE(BitBlt(img.dc, 0, 0, 1, 1, bare, 0, 0, SRCCOPY));
}

// Leaves every message to the default handling, so the test itself does the painting.
LRESULT Plain(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

class GdiWindowTest : public HeadlessTest {};

TEST_F(GdiWindowTest, WindowImagesKeepTheirPixelsAndPaintingValidates) {
    WNDCLASSA wc{};
    wc.lpfnWndProc = Plain;
    wc.lpszClassName = "GdiWindow";
    ASSERT_NE(RegisterClassA(&wc), 0);
    HWND hwnd = CreateWindowExA(0, "GdiWindow", "t", 0, 0, 0, 16, 16, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(hwnd, nullptr);
    ShowWindow(hwnd, SW_SHOW);  // the first show asks for a paint

    Image picture(2, 1);
    picture.Set(0, 0, 0x123456);
    picture.Set(1, 0, 0xABCDEF);
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(ps.hdc, dc);
    RECT client;
    GetClientRect(hwnd, &client);
    EXPECT_EQ(ps.rcPaint.right, client.right);
    EXPECT_TRUE(BitBlt(dc, 0, 0, 2, 1, picture.dc, 0, 0, SRCCOPY));
    EXPECT_TRUE(EndPaint(hwnd, &ps));
    MSG m;
    // The paint that the first show asked for was met by BeginPaint and EndPaint. Draining the
    // queue must therefore turn up no WM_PAINT.
    bool painted = false;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) painted |= m.message == WM_PAINT;
    EXPECT_FALSE(painted);

    Image back(2, 1);
    // A DC fetched anew must still show what was painted through the earlier one, so the pixels
    // belong to the window and not to the DC.
    HDC again = GetDC(hwnd);
    ASSERT_TRUE(BitBlt(back.dc, 0, 0, 2, 1, again, 0, 0, SRCCOPY));
    EXPECT_EQ(ReleaseDC(hwnd, again), 1);
    EXPECT_EQ(back.Get(0, 0), 0x123456u);
    EXPECT_EQ(back.Get(1, 0), 0xABCDEFu);
    // A DC can be released once; the second release returns 0.
    EXPECT_EQ(ReleaseDC(hwnd, again), 0);

    DestroyWindow(hwnd);
    EXPECT_EQ(GetDC(hwnd), nullptr);
}

}  // namespace
