/*
 * Checks the emulated window image, presentation, display mode and capture against one window of
 * fixed size. HeadlessTest::SetUp runs first, then the fixture registers a class and creates the
 * window that each test resizes, draws into or presents. Expected numbers follow from the frame:
 * an outer size of 806x624 leaves a client area of 800x600, so 6 is lost in width and 24 in
 * height.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

#include "platform/Display.h"
#include "platform/Menu.h"
#include "platform/Window.h"
#include "tests/support/Headless.h"

namespace {

LRESULT Plain(HWND h, UINT m, WPARAM w, LPARAM l) { return DefWindowProcA(h, m, w, l); }

class DisplayTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        WNDCLASSA wc{};
        wc.lpfnWndProc = Plain;
        wc.lpszClassName = "D";
        RegisterClassA(&wc);
        hwnd = CreateWindowExA(0, "D", "t", 0x00CA0000, 0, 0, 806, 624, nullptr, nullptr, nullptr, nullptr);
    }
    HWND hwnd = nullptr;
};

TEST_F(DisplayTest, TheImageFollowsTheClientSizeAndKeepsItsPixels) {
    nuv::WindowImage image{};
    ASSERT_TRUE(nuv::LockWindowImage(hwnd, &image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 600);
    EXPECT_EQ(image.pixels[0], 0u);
    // The mark sits at row 1, column 2, inside both the old and the new size. It is looked up
    // again through the stride of the second lock, because a resize may change both the pointer
    // and the stride.
    image.pixels[1 * image.stride + 2] = 0x123456;
    MoveWindow(hwnd, 0, 0, 406, 324, TRUE);
    ASSERT_TRUE(nuv::LockWindowImage(hwnd, &image));
    EXPECT_EQ(image.width, 400);
    EXPECT_EQ(image.height, 300);
    EXPECT_EQ(image.pixels[1 * image.stride + 2], 0x123456u);
}

TEST_F(DisplayTest, PresentingCountsOnlyWhatLiesInTheClientArea) {
    nuv::PresentWindowImage(hwnd, RECT{0, 0, 10, 10});
    // This rectangle starts at x = 900, past the client width of 800, so the count stays at 1.
    nuv::PresentWindowImage(hwnd, RECT{900, 0, 1000, 10});
    EXPECT_EQ(nuv::headless::PresentCount(), 1);
}

TEST_F(DisplayTest, TheEmulatedModeIsTheDesktopTheGameSees) {
    DEVMODEA mode{};
    ASSERT_TRUE(EnumDisplaySettingsA(nullptr, ENUM_CURRENT_SETTINGS, &mode));
    EXPECT_EQ(mode.dmPelsWidth, 1024u);
    mode.dmPelsWidth = 800;
    mode.dmPelsHeight = 600;
    EXPECT_EQ(ChangeDisplaySettingsA(&mode, CDS_FULLSCREEN), DISP_CHANGE_SUCCESSFUL);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 800);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 600);
    EXPECT_TRUE(nuv::VirtualDisplayModeSet());
    // A null mode ends the emulated one, and the width reads 1024 again.
    ChangeDisplaySettingsA(nullptr, 0);
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 1024);
    nuv::SetVirtualDisplayMode(800, 600, 16);
    EXPECT_EQ(nuv::DisplayBitsPerPixel(), 16);
    nuv::RestoreVirtualDisplayMode();
    EXPECT_FALSE(nuv::VirtualDisplayModeSet());
}

TEST_F(DisplayTest, SetWindowPosMovesSizesAndKeepsWhatItIsToldToKeep) {
    // The zero position and size are ignored because of the two flags, so the right edge stays at
    // 806.
    SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    RECT r;
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.right, 806);
    SetWindowPos(hwnd, nullptr, -3, -40, 806, 643, SWP_NOZORDER);
    GetWindowRect(hwnd, &r);
    EXPECT_EQ(r.left, -3);
    EXPECT_EQ(r.top, -40);
    // Top plus height: -40 + 643 = 603.
    EXPECT_EQ(r.bottom, 603);
}

TEST_F(DisplayTest, ACaptureIsA24BitBmpOfTheClientImage) {
    MoveWindow(hwnd, 0, 0, 9, 25, TRUE);  // a 3x1 client area
    nuv::WindowImage image{};
    ASSERT_TRUE(nuv::LockWindowImage(hwnd, &image));
    ASSERT_EQ(image.width, 3);
    ASSERT_EQ(image.height, 1);
    image.pixels[0] = 0x112233;
    image.pixels[2] = 0xFF0000;
    auto path = std::filesystem::temp_directory_path() / ("nuvcap" + std::to_string(getpid()) + ".bmp");
    ShowWindow(hwnd, SW_SHOW);
    ASSERT_TRUE(nuv::headless::CaptureWindow(path.string()));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(path);
    ASSERT_EQ(bytes.size(), 54u + 12u);  // one row of 9 bytes padded to 12
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[28], 24);
    // Pixels are stored blue first: 0x112233 becomes 33 22 11, the untouched middle pixel three
    // zeros, and 0xFF0000 becomes 00 00 FF. The three padding bytes are left out.
    std::vector<unsigned char> row(bytes.begin() + 54, bytes.begin() + 63);
    EXPECT_EQ(row, (std::vector<unsigned char>{0x33, 0x22, 0x11, 0, 0, 0, 0, 0, 0xFF}));
}

}  // namespace
