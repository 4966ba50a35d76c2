// A headless main window with the engine's receiver list, a fresh folder for errorlog.txt, and
// the log lines written while a test runs.
#pragma once

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/app/NUVApp.h"
#include "engine/log/ErrorLog.h"
#include "engine/window/NUVWindow.h"
#include "platform/Display.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "tests/support/Headless.h"

// The main window has a menu bar, as the game's has: the full-screen rectangle counts it.
inline const nuv::MenuItemResource kMenuItems[] = {{40001, "File", 0, nullptr, 0}};
inline const nuv::MenuResource kMenus[] = {{115, kMenuItems, 1}};
inline const nuv::ResourceModule kMenuModule = {nullptr, 0, nullptr, 0, kMenus, 1};

class DisplayTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        dir = std::filesystem::temp_directory_path() / ("nuvdisplay" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        saved = std::filesystem::current_path();
        std::filesystem::current_path(dir);
        g_errorLog.SetMode(1);
        std::strcpy(g_classNameBuffer, "NUV_TEST_CLASS");
        std::strcpy(g_titleBuffer, "t");
        ASSERT_EQ(window.Create(), 1u);
        window.SetMenu(LoadMenuA(nuv::ToInstance(&kMenuModule), MAKEINTRESOURCEA(115)));
        window.SetClientSize(800, 600);
        window.CenterOnScreen();
    }
    void TearDown() override {
        window.Destroy();
        g_errorLog.SetMode(0);
        std::filesystem::current_path(saved);
        std::filesystem::remove_all(dir);
    }
    HWND Hwnd() const { return window.GetHandle(); }
    // The texts of errorlog.txt, without the date and time.
    std::vector<std::string> Log() const {
        std::ifstream in(dir / "errorlog.txt", std::ios::binary);
        std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<std::string> lines;
        for (size_t at = 0; at < all.size();) {
            size_t end = all.find("\r\n", at);
            if (end == std::string::npos) end = all.size();
            std::string line = all.substr(at, end - at);
            const size_t text = line.find(" : ");
            lines.push_back(text == std::string::npos ? line : line.substr(text + 3));
            at = end + 2;
        }
        return lines;
    }
    bool Logged(const std::string& line) const {
        for (const std::string& l : Log())
            if (l == line) return true;
        return false;
    }
    std::vector<std::string> ReceiverNames() {
        std::vector<std::string> names;
        for (CEventReceiver* r : window.GetReceiverList()->GetReceivers()) names.push_back(r->GetReceiverName());
        return names;
    }
    // The client image's pixel (x, y) as 0x00RRGGBB.
    uint32_t ClientPixel(int x, int y) const {
        nuv::WindowImage image{};
        if (!nuv::LockWindowImage(Hwnd(), &image)) return 0xDEADBEEF;
        return image.pixels[static_cast<size_t>(y) * image.stride + x];
    }

    std::filesystem::path dir, saved;
    CNUVWindow window;
};

// NUV_DISPLAY_BPP for the software DirectDraw made after it.
inline void SetDisplayBpp(int bits) { setenv("NUV_DISPLAY_BPP", std::to_string(bits).c_str(), 1); }
