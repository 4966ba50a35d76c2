// The attenuation a volume setting stands for.
#pragma once

#include <cstdint>

#include "engine/math/Saturate.h"

// Hundredths of a decibel: (setting + extra steps) x -70. A setting no dialog can give (a broken
// system.dat) saturates instead of wrapping, so the sound buffers refuse it as out of range.
inline int32_t SettingVolume(int32_t setting, int32_t extraSteps = 0) {
    return SaturateToInt32((int64_t{setting} + extraSteps) * -70);
}
