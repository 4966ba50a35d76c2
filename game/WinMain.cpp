// The program's entry function.
#include "game/app/GameApp.h"
#include "engine/image/DirectDrawSurface.h"
#include "platform/Display.h"
#include "platform/WinMain.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand) {
    CGameApp* app = new CGameApp;
    // Comes before the checks, whose message boxes may take their title from this module's string
    // resource.
    app->SetModule(instance);
    // The registry is read only once the single-instance check has passed; either refusal goes
    // straight to the delete.
    if (app->CheckSingleInstance() && app->ReadInstallInfo()) {
        AppInit(instance, previous, commandLine, showCommand, 103, 1, 2);
        app->Create(800, 600, 0x800, CGameApp::WantsDib(commandLine));
        // GDI full screen changes the display mode itself.
        if (app->GetDraw()->GetSecondarySurface()->GetPixelFormat() == 0) ChangeDisplaySettingsA(nullptr, 0);
    }
    delete app;
    return 0;
}
