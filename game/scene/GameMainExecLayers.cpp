// The layer commands that redraw a layer's own picture: tints and parts pictures. Each loads the
// picture afresh, so a copy that the current scene still shows is never touched.
#include <cstring>

#include "game/data/FieldText.h"
#include "game/data/ScriptState.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"

namespace {

using command::Argument;
using command::Is;

// Slot s is record s + 1, -1 the background; null outside.
LayerRecord* SlotRecord(LayerState& state, int32_t slot) {
    return slot >= -1 && slot < LayerState::kLayers - 1 ? &state.layers[slot + 1] : nullptr;
}

}  // namespace

bool CGameMain::ExecLayerTint(ScriptState& state, const char* name) {
    LayerState& next = state.nextLayers;
    auto value = [this](int32_t k) { return command::Value(m_script, k); };
    if (Is(name, "ChrSetARGB") || Is(name, "BgSetARGB")) {
        const int32_t slot = value(1);
        LayerRecord* record = SlotRecord(next, slot);
        if (!record) return true;
        record->tintLevel = static_cast<uint8_t>(value(2));
        record->tintColour[0] = static_cast<uint8_t>(value(3));
        record->tintColour[1] = static_cast<uint8_t>(value(4));
        record->tintColour[2] = static_cast<uint8_t>(value(5));
        record->tint = record->tintLevel != 0 ? 1 : 0;
        next.lastEdited = slot + 1;
        ReloadLayer(next, slot + 1);
        return true;
    }
    if (Is(name, "ChrSetParts")) {
        const int32_t slot = value(1);
        if (!SlotRecord(next, slot)) return true;
        next.lastEdited = slot + 1;
        PartsRecord& parts = next.parts[slot + 1];
        std::memset(&parts, 0, sizeof parts);
        // Parts drawn in earlier stay in the picture until it is loaded again.
        if (Is(Argument(m_script, 2), "del")) return true;
        std::strncpy(parts.file, Argument(m_script, 2), sizeof parts.file - 1);
        parts.x = value(3);
        parts.y = value(4);
        ReloadLayer(next, slot + 1);
        return true;
    }
    return false;
}

void CGameMain::ReloadLayer(LayerState& next, int32_t k) {
    LayerRecord& record = next.layers[k];
    // A colour layer, or a slot never given a picture, has no name to load again: reloading
    // would take a pool slot for an empty picture and lose the colour.
    if (record.file[0] == '\0') return;
    LoadLayerImage(record, record.file, m_pictArchive, 0);
    DrawPartsAndTint(next, k);
}

void CGameMain::DrawPartsAndTint(const LayerState& next, int32_t k) {
    const LayerRecord& record = next.layers[k];
    CDirectDrawSurface* picture = m_imagePool.GetSurface(record.image);
    if (!picture || picture->GetWidth() <= 0) return;
    const PartsRecord& parts = next.parts[k];
    if (parts.file[0] != '\0') {
        CDirectDrawSurface piece;
        piece.Load(FieldText(parts.file).c_str(), m_pictArchive);
        const int32_t w = piece.GetWidth(), h = piece.GetHeight();
        if (w > 0 && h > 0) {
            picture->Blt(parts.x, parts.y, w, h, &piece, 0, 0, 0);
            picture->GetAlphaPlane()->Blt(parts.x, parts.y, w, h, *piece.GetAlphaPlane(), 0, 0, 0);
        }
        piece.Release();
    }
    // Applied in the DIB form too, as ChrSet does, so a tint looks the same in both drawing modes.
    if (record.tintLevel != 0)
        picture->FadeToColor(record.tintLevel, record.tintColour[0], record.tintColour[1], record.tintColour[2]);
}
