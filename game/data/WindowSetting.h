// The settings of one message window that the script changes: frame, picture and priority. Part
// of the script state, so the layout is a file format.
#pragma once

#include <cstddef>
#include <cstdint>

struct WindowSetting {
    uint32_t frame;          // WinFrame: 1 shown
    uint8_t reserved4[36];   // the first 20 are cleared by a new game
    char picture[32];        // WinImage
    uint8_t priority;        // WinSetPry
    uint8_t reserved73[3];
};
static_assert(sizeof(WindowSetting) == 76);
static_assert(offsetof(WindowSetting, frame) == 0);
static_assert(offsetof(WindowSetting, reserved4) == 4);
static_assert(offsetof(WindowSetting, picture) == 40);
static_assert(offsetof(WindowSetting, priority) == 72);
static_assert(offsetof(WindowSetting, reserved73) == 73);
