// One page of the backlog ring.
#pragma once

#include <cstddef>
#include <cstdint>

#include "game/scene/FontRecord.h"
#include "game/scene/MessageText.h"

struct HistoryEntry {
    MessageText text;  // laid out again for an 800 x 200 box
    FontRecord font;   // of the page's window
    uint32_t window;   // the message window the page was shown in
};
static_assert(sizeof(HistoryEntry) == 8952);
static_assert(offsetof(HistoryEntry, text) == 0);
static_assert(offsetof(HistoryEntry, font) == 8892);
static_assert(offsetof(HistoryEntry, window) == 8948);
