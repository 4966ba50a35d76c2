// The draw orders of the scene and of the window records: indexes sorted by priority, higher
// first, equal priorities in index order, so the entry drawn last (in front) has the smallest
// priority value and, among equals, the highest index.
#pragma once

#include <cstdint>

#include "game/scene/LayerState.h"

struct ScriptState;

void SortLayerOrder(LayerState& state);
void SortWindowOrder(ScriptState& state);
// 1.
int32_t SetWindowRecordPos(WindowRecord& record, int32_t x, int32_t y);
