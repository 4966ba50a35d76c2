// The engine's static objects, defined in one place so that they are built in this order before
// the entry function runs, and destroyed in the reverse order after it returns. The error log
// exists before the application object, so constructors may log.
#include "engine/display/DirectDrawManager.h"
#include "engine/display/SurfaceRegistry.h"
#include "engine/log/ErrorLog.h"
#include "engine/time/Clock.h"
#include "engine/window/Mouse.h"

CMouseGlobal g_mouse;
CTimerResolution g_timerResolution;
// The effect tables join here, before the DirectDraw manager.
CDirectDrawManager g_directDrawManager;
CErrorLog g_errorLog("errorlog.txt");
CErrorLog g_choiceLog("sentaku.txt");
SurfaceRegistry g_surfaceRegistry;
