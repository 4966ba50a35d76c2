// The scene as data: the background and fifty character layers with their draw order, and the
// window records that share the layer record's layout. Part of the script state, so the layouts
// are file formats.
#pragma once

#include <cstddef>
#include <cstdint>

struct LayerRecord {
    int32_t visible;      // window records only
    int32_t used;
    int32_t kind;         // 0 opaque copy, 2 per-pixel alpha
    char file[32];
    int32_t image;        // image pool slot, -1 none
    int32_t x;
    int32_t y;
    int32_t priority;     // 100 by default; -1 hides a layer record
    int32_t rate;         // scale in percent
    int32_t tint;
    uint8_t tintLevel;
    uint8_t tintColour[3];
    uint8_t fillColour[3];
    uint8_t reserved75;
};
static_assert(sizeof(LayerRecord) == 76);
static_assert(offsetof(LayerRecord, visible) == 0);
static_assert(offsetof(LayerRecord, used) == 4);
static_assert(offsetof(LayerRecord, kind) == 8);
static_assert(offsetof(LayerRecord, file) == 12);
static_assert(offsetof(LayerRecord, image) == 44);
static_assert(offsetof(LayerRecord, x) == 48);
static_assert(offsetof(LayerRecord, y) == 52);
static_assert(offsetof(LayerRecord, priority) == 56);
static_assert(offsetof(LayerRecord, rate) == 60);
static_assert(offsetof(LayerRecord, tint) == 64);
static_assert(offsetof(LayerRecord, tintLevel) == 68);
static_assert(offsetof(LayerRecord, tintColour) == 69);
static_assert(offsetof(LayerRecord, fillColour) == 72);
static_assert(offsetof(LayerRecord, reserved75) == 75);

using WindowRecord = LayerRecord;

// Where a message window stands until WinPos moves it, and where its text image lies inside it.
struct WindowHome {
    static constexpr int32_t kX = 0, kY = 400;
    static constexpr int32_t kTextDX = 46, kTextDY = 32;
    static constexpr int32_t kTextX = kX + kTextDX, kTextY = kY + kTextDY;
};

struct PartsRecord {
    char file[32];
    int32_t x;
    int32_t y;
};
static_assert(sizeof(PartsRecord) == 40);
static_assert(offsetof(PartsRecord, file) == 0);
static_assert(offsetof(PartsRecord, x) == 32);
static_assert(offsetof(PartsRecord, y) == 36);

struct LayerState {
    static constexpr int32_t kLayers = 51;  // 0 background, n + 1 character slot n

    LayerRecord layers[kLayers];
    int32_t order[kLayers];
    PartsRecord parts[kLayers];
    int32_t lastEdited;
    uint8_t reserved6124[32];
    int32_t backgroundX;
    int32_t backgroundY;
    char overlay[32];
    int32_t overlayOn;
    int32_t reversal;
};
static_assert(sizeof(LayerState) == 6204);
static_assert(offsetof(LayerState, layers) == 0);
static_assert(offsetof(LayerState, order) == 3876);
static_assert(offsetof(LayerState, parts) == 4080);
static_assert(offsetof(LayerState, lastEdited) == 6120);
static_assert(offsetof(LayerState, reserved6124) == 6124);
static_assert(offsetof(LayerState, backgroundX) == 6156);
static_assert(offsetof(LayerState, backgroundY) == 6160);
static_assert(offsetof(LayerState, overlay) == 6164);
static_assert(offsetof(LayerState, overlayOn) == 6196);
static_assert(offsetof(LayerState, reversal) == 6200);
