// Chooses the backend on first use: NUV_PLATFORM=gtk (default) or headless.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/MmTimer.h"
#include "platform/backend/Backend.h"

namespace nuv::backend {

std::unique_ptr<Backend> MakeHeadless();
std::unique_ptr<Backend> MakeGtk();  // null when no display opens

namespace {
Backend* g_chosen = nullptr;
bool g_headless = false;
}

Backend& Current() {
    static std::unique_ptr<Backend> backend = [] {
        const char* name = std::getenv("NUV_PLATFORM");
        std::unique_ptr<Backend> b;
        if (name && std::strcmp(name, "headless") == 0) {
            b = MakeHeadless();
            g_headless = true;
        } else {
            if (name && *name && std::strcmp(name, "gtk") != 0)
                std::fprintf(stderr, "NUV_PLATFORM=%s is not known; using gtk\n", name);
            b = MakeGtk();
            if (!b) {
                std::fprintf(stderr,
                             "No display could be opened (is DISPLAY set?). Run with NUV_PLATFORM=headless "
                             "to run without one.\n");
                std::exit(1);
            }
        }
        g_chosen = b.get();
        return b;
    }();
    // The timers follow the backend's clock. Set after the backend stands, so that the timer
    // thread, made here at the latest, ends before the backend goes at exit.
    static const bool clockSet = (nuv::mm::UseRealClock(!g_headless), true);
    (void)clockSet;
    return *backend;
}

bool HeadlessChosen() { return g_chosen && g_headless; }

}  // namespace nuv::backend
