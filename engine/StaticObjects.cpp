// The engine's static objects, defined in one place so that they are built in this order before
// the entry function runs, and destroyed in the reverse order after it returns. The error log
// exists before the application object, so constructors may log.
#include "engine/display/DirectDrawManager.h"
#include "engine/display/SurfaceRegistry.h"
#include "engine/log/ErrorLog.h"
#include "engine/math/EffectTable.h"
#include "engine/time/Clock.h"
#include "engine/window/Mouse.h"
#include "sound/manager/SoundStreams.h"

CMouseGlobal g_mouse;
CTimerResolution g_timerResolution;
CEffectTable g_effectTable;
CDirectDrawManager g_directDrawManager;
std::list<CSoundBuffer*> g_soundStreams;
CSoundLock g_soundStreamLock(CSoundLock::kStreamList);
CErrorLog g_errorLog("errorlog.txt");
CErrorLog g_choiceLog("sentaku.txt");
SurfaceRegistry g_surfaceRegistry;
