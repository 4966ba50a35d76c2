// What a script sound channel plays, kept in the script state so that a loaded game can start its
// looping sounds again; a file format.
#pragma once

#include <cstddef>
#include <cstdint>

struct ScriptSoundSlot {
    char name[32];
    uint32_t replay;  // a looping sound: started again after loading
    uint32_t loop;
};
static_assert(sizeof(ScriptSoundSlot) == 40);
static_assert(offsetof(ScriptSoundSlot, name) == 0);
static_assert(offsetof(ScriptSoundSlot, replay) == 32);
static_assert(offsetof(ScriptSoundSlot, loop) == 36);
