// The text settings of one message window: colour, text origin, cell size, face. Part of the
// script state, so the layout is a file format.
#pragma once

#include <cstddef>
#include <cstdint>

struct FontRecord {
    uint8_t red, green, blue;
    uint8_t reserved3;
    int32_t originX;
    int32_t originY;
    int32_t cellWidth;
    int32_t cellHeight;
    char face[32];
    uint8_t flags[3];
    uint8_t reserved55;
};
static_assert(sizeof(FontRecord) == 56);
static_assert(offsetof(FontRecord, red) == 0);
static_assert(offsetof(FontRecord, green) == 1);
static_assert(offsetof(FontRecord, blue) == 2);
static_assert(offsetof(FontRecord, reserved3) == 3);
static_assert(offsetof(FontRecord, originX) == 4);
static_assert(offsetof(FontRecord, originY) == 8);
static_assert(offsetof(FontRecord, cellWidth) == 12);
static_assert(offsetof(FontRecord, cellHeight) == 16);
static_assert(offsetof(FontRecord, face) == 20);
static_assert(offsetof(FontRecord, flags) == 52);
static_assert(offsetof(FontRecord, reserved55) == 55);
