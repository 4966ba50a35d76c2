// The display side of the script's commands: layer edits of the next scene, the scene commit,
// the timed wait. Commands whose screens and effects are not built yet are accepted unchanged.
#include <cstring>

#include "engine/file/Archive.h"
#include "game/app/GameApp.h"
#include "game/data/FieldText.h"
#include "game/data/PictureSeen.h"
#include "game/data/ScriptState.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "game/scene/LayerOrder.h"
#include "game/script/Script.h"

namespace {

using command::Argument;
using command::Is;

// Carries out the script commands that change what is shown. Layer commands edit only
// state.nextLayers, so nothing appears until UpDate calls CommitScene, which composes both states
// and then makes the next one current. ExecCommand handles some commands itself, offers the rest
// to the specialised handlers in turn, and leaves what none of them takes to ExecLayer. ExecUpDate
// then shows the commit at once or through a transition.
void ClearParts(PartsRecord& parts) { std::memset(&parts, 0, sizeof parts); }

}  // namespace

// Returns 1 for every command but UpDate, which passes on its own result. A name that nobody knows
// falls through ExecLayer without effect and also gives 1.
int32_t CGameMain::ExecCommand(ScriptState& state) {
    const char* name = m_script->GetCommandName();
    if (Is(name, "UpDate")) {
        return ExecUpDate(state);
    } else if (Is(name, "TW")) {
        // Counted from the moment the page is fully shown.
        // A negative or non-numeric length would wait for ever, past every click: no wait.
        const int32_t ms = m_script->EvalOperand(Argument(m_script, 1));
        if (Argument(m_script, 1)[0] && !m_skip && ms > 0) m_pendingWait = static_cast<uint32_t>(ms);
    } else if (Is(name, "WinClear")) {
        m_reveal = {};
        const int32_t w = state.CurrentWindow();
        m_textLayer.RenderTo(TextImage(w), state.messages[w], 0, 0, 1);
        m_windowsRedraw = 1;
        state.windowRecords[w + 3].x = WindowHome::kTextX;
        state.windowRecords[w + 3].y = WindowHome::kTextY;
    } else if (Is(name, "WinFrame")) {
        const int32_t w = state.CurrentWindow();
        if (Is(Argument(m_script, 1), "ON")) {
            // ON brings back background and text together, while the other branch hides only the
            // background, so the text stays on the bare scene.
            state.windowRecords[w].visible = state.windowRecords[w + 3].visible = 1;
        } else {
            state.windowRecords[w].visible = 0;
        }
        m_windowsRedraw = 1;
    } else if (Is(name, "MoroeEffect")) {
        LayerState& next = state.nextLayers;
        // Zeroed before the copy of at most size - 1 characters, which keeps the name terminated
        // and leaves nothing of a longer earlier one.
        std::memset(next.overlay, 0, sizeof next.overlay);
        next.overlayOn = Is(Argument(m_script, 1), "ON") ? 1 : 0;
        if (next.overlayOn) std::strncpy(next.overlay, Argument(m_script, 2), sizeof next.overlay - 1);
    } else if (Is(name, "SndPlay") || Is(name, "SndStop")) {
        ExecSound(name);
    } else if (Is(name, "Reversal")) {
        state.nextLayers.reversal = Is(Argument(m_script, 1), "ON") ? 1 : 0;
    } else if (Is(name, "SltRun")) {
        StopAutoOrSkip();
        SetupChoices();
        m_choiceIndex = -1;
        // Must follow SetupChoices, which clears the message page and writes the choice texts into
        // it.
        m_script->PushHistoryPage(state);
    } else if (Is(name, "SltMaskRun")) {
        StopAutoOrSkip();
        SetupMaskChoices();
    } else if (Is(name, "SltMaskSet")) {
        m_select.LoadMask(FieldText(state.maskChoicePicture).c_str(), m_pictArchive);
    } else if (ExecLayerTint(state, name) || ExecWindowCommand(state, name) || ExecWeatherCommand(state, name) ||
               ExecEffect(state, name) || ExecSystemCommand(state, name) || ExecDateCommand(name)) {
        // Handled in GameMainExec*.cpp.
    } else {
        ExecLayer(state, name);
    }
    return 1;
}

// Sets the flag in the system data as soon as the picture is named for the next scene, without
// waiting for UpDate. A file that has no flag is ignored.
void CGameMain::MarkPictureSeen(const char* file) {
    if (uint32_t* seen = PictureSeenFlag(m_script->GetGameData().GetSystemData(), m_pictArchive, file)) *seen = 1;
}

void CGameMain::ExecLayer(ScriptState& state, const char* name) {
    LayerState& next = state.nextLayers;
    auto value = [this](int32_t n) { return m_script->EvalOperand(Argument(m_script, n)); };
    // Slot s is record s + 1; outside 0..49 the script is wrong and nothing changes.
    auto slotRecord = [&next](int32_t slot) -> LayerRecord* {
        return slot >= -1 && slot < LayerState::kLayers - 1 ? &next.layers[slot + 1] : nullptr;
    };
    if (Is(name, "BgSet")) {
        const char* file = Argument(m_script, 1);
        LoadLayerImage(next.layers[0], file, m_pictArchive, 0);
        MarkPictureSeen(file);
    } else if (Is(name, "ChrSet")) {
        const int32_t slot = value(1);
        // slotRecord accepts -1 as the background, so the extra test keeps a character command
        // from replacing it.
        LayerRecord* record = slot >= 0 ? slotRecord(slot) : nullptr;
        if (!record) return;
        ClearParts(next.parts[slot + 1]);
        const char* file = Argument(m_script, 2);
        LoadLayerImage(*record, file, m_pictArchive, 0);
        CDirectDrawSurface* picture = m_imagePool.GetSurface(record->image);
        // The tint belongs to the layer and outlives its picture, so it is applied again to the
        // one just loaded.
        if (record->tintLevel != 0 && picture)
            picture->FadeToColor(record->tintLevel, record->tintColour[0], record->tintColour[1], record->tintColour[2]);
        MarkPictureSeen(file);
    } else if (Is(name, "BgSetColor")) {
        MakeColorLayer(next.layers[0], kSceneWidth, kSceneHeight, static_cast<uint8_t>(value(1)),
                       static_cast<uint8_t>(value(2)), static_cast<uint8_t>(value(3)), 255);
    } else if (Is(name, "BgSetXY")) {
        // Compose subtracts this offset from every layer, characters included: with backgroundX =
        // 100 a layer at x = 300 is drawn at 200.
        next.backgroundX = value(1);
        next.backgroundY = value(2);
    } else if (Is(name, "ChrSetXY")) {
        const int32_t slot = value(1);
        LayerRecord* record = slot >= 0 ? slotRecord(slot) : nullptr;
        if (!record) return;
        record->x = value(2);
        record->y = value(3);
        // Leaving out the fourth argument resets the zoom to full size; it does not keep the
        // earlier rate.
        record->rate = Argument(m_script, 4)[0] ? value(4) : 100;
    } else if (Is(name, "BgSetRate")) {
        next.layers[0].rate = Is(Argument(m_script, 1), "Def") ? 100 : value(1);
    } else if (Is(name, "ChrSetPry")) {
        // All character layers are first taken out with -1, which LayerPicture treats as hidden,
        // so one that no argument names disappears without losing its picture.
        for (int32_t k = 1; k < LayerState::kLayers; ++k) next.layers[k].priority = -1;
        for (int32_t k = 1; k <= 50; ++k) {
            const int32_t v = value(k);
            // The argument's position is the priority and its value the slot: a 2 as first
            // argument gives record 3 priority 1. If a slot is named twice, the later position
            // wins.
            if (v >= 0 && v <= 4) next.layers[v + 1].priority = k;
        }
    } else if (Is(name, "ChrDel")) {
        const bool all = Is(Argument(m_script, 1), "ALL");
        const int32_t slot = all ? 0 : value(1);
        // Starts at 1, so neither ALL nor a slot of -1 can delete the background. A slot out of
        // range matches no record.
        for (int32_t k = 1; k < LayerState::kLayers; ++k) {
            if (!all && k - 1 != slot) continue;
            ReleaseLayerImage(next.layers[k]);
            ClearParts(next.parts[k]);
        }
    }
    // Tints, parts, windows, weather, effects and dates: GameMainExec*.cpp.
}

void CGameMain::CommitScene(ScriptState& state) {
    // Both surfaces are composed before the copy below overwrites the current state: index 0 holds
    // the new scene, index 1 the one being left.
    ComposeLayers(&m_sceneSurfaces[0], state.nextLayers);
    ComposeLayers(&m_sceneSurfaces[1], state.currentLayers);
    for (int32_t k = 0; k < LayerState::kLayers; ++k) {
        // Both states count their own references to pool pictures. A picture that stays in the
        // same layer gets one added and one released, so its count ends unchanged.
        if (state.nextLayers.layers[k].image != -1) m_imagePool.AddRef(state.nextLayers.layers[k].image);
        if (state.currentLayers.layers[k].image != -1) m_imagePool.Release(state.currentLayers.layers[k].image);
    }
    // The next state is kept as it is, so later commands edit on from the scene just shown.
    std::memcpy(&state.currentLayers, &state.nextLayers, sizeof state.currentLayers);
}

void CGameMain::CommitBackground(const char* file) {
    ScriptState& state = State();
    LoadLayerImageRate100(state.nextLayers.layers[0], file, m_pictArchive);
    // Compose draws in the order list's sequence, so the list is brought up to date before the
    // commit.
    SortLayerOrder(state.nextLayers);
    CommitScene(state);
}

int32_t CGameMain::ExecUpDate(ScriptState& state) {
    CGameApp* app = g_pApp ? GameApp() : nullptr;
    // Stays set when a transition starts; it is taken back below only if nothing runs.
    if (app) app->SetEffectRunning(1);
    CommitScene(state);
    m_newScene.Blt(0, 0, kSceneWidth, kSceneHeight, &m_sceneSurfaces[0], 0, 0, 0);
    m_oldScene.Blt(0, 0, kSceneWidth, kSceneHeight, &m_sceneSurfaces[1], 0, 0, 0);
    const char* kind = Argument(m_script, 1);
    const bool scroll = Is(kind, "Scroll"), scroll2 = Is(kind, "Scroll2");
    if (!scroll) m_workSurface.Blt(0, 0, kSceneWidth, kSceneHeight, &m_newScene, 0, 0, 0);
    // Skipping, or the setting that turns effects off, makes any kind instant, whatever the script
    // asked for.
    const bool instant = kind[0] == '\0' || Is(kind, "Normal") ||
                         m_script->GetGameData().GetSystemData().effectsOff == 1 || m_skip;
    if (instant && (scroll || scroll2)) {
        // With no scroll to run, its end position is taken straight from the arguments. Only the
        // current layers get it; the next state keeps its own offset.
        state.currentLayers.backgroundX = m_script->EvalOperand(Argument(m_script, 4));
        state.currentLayers.backgroundY = m_script->EvalOperand(Argument(m_script, 5));
    }
    if (instant) m_workSurface.Blt(0, 0, kSceneWidth, kSceneHeight, &m_oldScene, 0, 0, 0);
    // A kind that starts nothing leaves the committed scene to the next redraw.
    if (instant || !StartSceneTransition(kind)) {
        if (app) app->SetEffectRunning(0);
        // An InstantChange that cannot start is the one failure the command reports.
        return instant || !Is(kind, "InstantChange") ? 1 : 0;
    }
    return 1;
}
