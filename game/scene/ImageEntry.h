// One slot of the image pool as the save file keeps it: the pool's table is copied into the
// script state raw, so the layout is a file format.
#pragma once

#include <cstddef>
#include <cstdint>

struct ImageEntry {
    int32_t refCount;  // 0: the slot is free
    char name[32];     // archive entry, the solid-colour name, or empty when free
    uint8_t red;
    uint8_t green;
    uint8_t blue;
    uint8_t reserved39;  // never written by the pool
    int32_t width;
    int32_t height;
};
static_assert(sizeof(ImageEntry) == 48);
static_assert(offsetof(ImageEntry, refCount) == 0);
static_assert(offsetof(ImageEntry, name) == 4);
static_assert(offsetof(ImageEntry, red) == 36);
static_assert(offsetof(ImageEntry, green) == 37);
static_assert(offsetof(ImageEntry, blue) == 38);
static_assert(offsetof(ImageEntry, reserved39) == 39);
static_assert(offsetof(ImageEntry, width) == 40);
static_assert(offsetof(ImageEntry, height) == 44);
