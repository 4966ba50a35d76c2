#include "game/scene/LayerOrder.h"

#include <utility>

#include "game/data/ScriptState.h"

namespace {

// A bubble sort that swaps only on a strictly smaller earlier priority, which keeps equal
// priorities in index order.
void SortByPriority(const LayerRecord* records, int32_t* order, int32_t count) {
    for (int32_t i = 0; i < count; ++i) order[i] = i;
    for (int32_t pass = 0; pass < count - 1; ++pass)
        for (int32_t i = 0; i < count - 1 - pass; ++i)
            if (records[order[i]].priority < records[order[i + 1]].priority) std::swap(order[i], order[i + 1]);
}

}  // namespace

void SortLayerOrder(LayerState& state) { SortByPriority(state.layers, state.order, LayerState::kLayers); }

void SortWindowOrder(ScriptState& state) {
    SortByPriority(state.windowRecords, state.windowOrder, ScriptState::kWindowRecords);
}

int32_t SetWindowRecordPos(WindowRecord& record, int32_t x, int32_t y) {
    record.x = x;
    record.y = y;
    return 1;
}
