// The speaker's name chip: a 56 x 32 cell of NAMECHIP.BMP placed by name_plate.csv.
#include <cstring>

#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"

namespace {

// Draws a chip by clearing its cell in colour and alpha, then copying both from the chip picture.
// The clearing comes before the speaker is looked up, so a missing or unknown speaker leaves an
// empty cell and not the previous chip.
constexpr int32_t kChipWidth = 56, kChipHeight = 32;
constexpr int32_t kChipRecord = 7;

}  // namespace

void CGameMain::DrawNameChip(const char* speaker) {
    if (!m_script) return;
    const WindowRecord& chip = State().windowRecords[kChipRecord];
    // An image number of -1 means no picture; the null passed on makes DrawNameChipAt return at
    // once.
    DrawNameChipAt(chip.image == -1 ? nullptr : m_imagePool.GetSurface(chip.image), 0, 0, speaker);
}

void CGameMain::DrawNameChipAt(CDirectDrawSurface* target, int32_t x, int32_t y, const char* speaker) {
    if (!target || target->GetWidth() <= 0) return;
    CAlphaPlane* plane = target->GetAlphaPlane();
    target->FillRect(x, y, kChipWidth, kChipHeight, 0, 0, 0);
    plane->FillRect(x, y, kChipWidth, kChipHeight, 0);
    if (!speaker || !m_script || m_nameChips.GetWidth() <= 0) return;
    // The speaker field of a page may use all its bytes.
    char name[33] = {};
    // Copies at most 32 bytes; the 33rd stays 0 as the terminator.
    std::strncpy(name, speaker, sizeof name - 1);
    int32_t cellX = 0, cellY = 0;
    if (!m_script->FindNamePlate(name, &cellX, &cellY)) return;
    target->Blt(x, y, kChipWidth, kChipHeight, &m_nameChips, cellX, cellY, 0);
    plane->Blt(x, y, kChipWidth, kChipHeight, *m_nameChips.GetAlphaPlane(), cellX, cellY, 0);
}
