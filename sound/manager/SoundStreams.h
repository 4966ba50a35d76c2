// The list of streaming buffers and its lock: static objects of the engine, built before the
// entry function runs. The list holds pointers only and owns no buffer.
#pragma once

#include <list>

#include "sound/lock/SoundLock.h"

class CSoundBuffer;

extern std::list<CSoundBuffer*> g_soundStreams;
extern CSoundLock g_soundStreamLock;
