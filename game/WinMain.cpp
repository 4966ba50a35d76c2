// The program's entry function.
#include "engine/app/NUVApp.h"
#include "platform/WinMain.h"

int WinMain(HINSTANCE instance, HINSTANCE previous, char* commandLine, int showCommand) {
    CNUVApp app;
    AppInit(instance, previous, commandLine, showCommand, 103, 1, 2);
    app.Create(800, 600, 0x800, 0);
    return 0;
}
