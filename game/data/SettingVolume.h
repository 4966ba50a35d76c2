// The attenuation a volume setting stands for.
#pragma once

#include <cstdint>
#include <limits>

// Hundredths of a decibel: (setting + extra steps) x -70. A setting no dialog can give (a broken
// system.dat) saturates instead of wrapping, so the sound buffers refuse it as out of range.
inline int32_t SettingVolume(int32_t setting, int32_t extraSteps = 0) {
    const int64_t volume = (int64_t{setting} + extraSteps) * -70;
    if (volume < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (volume > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(volume);
}
