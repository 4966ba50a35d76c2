/*
 * Checks the two sorts that fill an order array with record numbers, highest priority first and
 * equal priorities by rising number. Each test zeroes a whole state, sets priorities, sorts and
 * compares the order.
 */
#include "game/scene/LayerOrder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/ScriptState.h"

namespace {

std::vector<int32_t> LastEntries(const LayerState& s, int n) {
    return std::vector<int32_t>(s.order + LayerState::kLayers - n, s.order + LayerState::kLayers);
}

TEST(LayerOrder, HigherPriorityFirstEqualOnesInIndexOrder) {
    struct Row {
        const char* name;
        // Record 0 is the background, so slot n is record n + 1: slots 4, 7 and 2 are records 5, 8
        // and 3.
        std::vector<std::pair<int, int32_t>> priorities;  // record, priority; others 100
        std::vector<int32_t> first3, last3;
    } rows[] = {
        {"all default: background first, slot 49 last", {}, {0, 1, 2}, {48, 49, 50}},
        {"slots 4, 7, 2 at 3, 2, 1 come last in that order", {{5, 3}, {8, 2}, {3, 1}}, {0, 1, 2}, {5, 8, 3}},
        {"hidden records sort after all others", {{1, -1}, {0, 0}}, {2, 3, 4}, {50, 0, 1}},
        {"a higher priority goes before the background", {{30, 200}}, {30, 0, 1}, {48, 49, 50}},
    };
    for (const Row& r : rows) {
        auto s = std::make_unique<LayerState>();
        std::memset(s.get(), 0, sizeof *s);
        for (LayerRecord& l : s->layers) l.priority = 100;
        for (auto [k, p] : r.priorities) s->layers[k].priority = p;
        for (int32_t& o : s->order) o = 7;  // stale contents are replaced
        SortLayerOrder(*s);
        EXPECT_EQ(std::vector<int32_t>(s->order, s->order + 3), r.first3) << r.name;
        EXPECT_EQ(LastEntries(*s, 3), r.last3) << r.name;
        // Each record must appear exactly once: kLayers entries that mark kLayers different
        // records leave no room for a duplicate.
        std::vector<bool> seen(LayerState::kLayers);
        for (int32_t o : s->order) seen[o] = true;
        EXPECT_EQ(std::count(seen.begin(), seen.end(), true), LayerState::kLayers) << r.name;
    }
}

TEST(LayerOrder, TheChoiceBarSortsLastAmongTheWindows) {
    auto state = std::make_unique<ScriptState>();
    std::memset(state.get(), 0, sizeof *state);
    for (WindowRecord& w : state->windowRecords) w.priority = 0;
    // With 5 for window 2, -1 for window 6 and 0 for the others, 2 comes first, the equal ones
    // keep their index order and 6 ends the list.
    state->windowRecords[6].priority = -1;
    state->windowRecords[2].priority = 5;
    SortWindowOrder(*state);
    EXPECT_EQ(std::vector<int32_t>(state->windowOrder, state->windowOrder + 8),
              std::vector<int32_t>({2, 0, 1, 3, 4, 5, 7, 6}));
}

}  // namespace
