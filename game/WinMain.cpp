// The program's entry function.
#include <cstring>

#include "game/app/GameApp.h"
#include "platform/Display.h"
#include "platform/WinMain.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand) {
    CGameApp* app = new CGameApp;
    app->SetModule(instance);
    if (app->CheckSingleInstance() && app->ReadInstallInfo()) {
        AppInit(instance, previous, commandLine, showCommand, 103, 1, 2);
        // Anywhere in the line, also inside another word; the case must match.
        const char* line = commandLine ? commandLine : "";
        uint32_t useDIB = std::strstr(line, "/USEDIB") || std::strstr(line, "-USEDIB") ? 1 : 0;
        app->Create(800, 600, 0x800, useDIB);
        // GDI full screen changes the display mode itself.
        if (useDIB) ChangeDisplaySettingsA(nullptr, 0);
    }
    delete app;
    return 0;
}
