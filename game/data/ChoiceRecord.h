// One text choice or mask choice of the script state; a file format.
#pragma once

#include <cstddef>
#include <cstdint>

struct ChoiceRecord {
    // A mask choice keeps its colour inside the unused text: R, G, B at record bytes 148 to 150.
    static constexpr size_t kMaskColourInText = 148 - 66;

    uint8_t used;            // 0 text choice, 1 mask choice
    uint8_t index;
    uint8_t reserved2[32];
    char label[32];
    char text[150];
};
static_assert(sizeof(ChoiceRecord) == 216);
static_assert(offsetof(ChoiceRecord, used) == 0);
static_assert(offsetof(ChoiceRecord, index) == 1);
static_assert(offsetof(ChoiceRecord, reserved2) == 2);
static_assert(offsetof(ChoiceRecord, label) == 34);
static_assert(offsetof(ChoiceRecord, text) == 66);
static_assert(offsetof(ChoiceRecord, text) + ChoiceRecord::kMaskColourInText == 148);
