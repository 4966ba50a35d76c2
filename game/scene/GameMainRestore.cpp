// Rebuilding the display from a script state, after a load and at the start of a new script:
// the state holds records only, so every picture, surface, effect and sound comes back from them.
#include <cstring>
#include <set>

#include "game/app/GameApp.h"
#include "game/data/FieldText.h"
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/scene/LayerOrder.h"
#include "game/script/Script.h"

namespace {

// Rebuilds the display in order of dependence: shared pictures and surfaces, pool images, layers,
// windows, the two composed scenes, then choices, mask, weather and sound. Later steps use what
// earlier ones made, so the order matters. The mask, for example, is filled before RestoreWeather
// hands it to the effects. Page wait, history and skip mode are reset at the end.
constexpr uint32_t kStreaming = 2;

}  // namespace

int32_t CGameMain::RestoreDisplay() {
    ScriptState& state = State();
    m_parts.Release();
    m_parts.Load("WIN_PARTS.BMP", m_pictArchive);
    m_nameChips.Release();
    m_nameChips.Load("NAMECHIP.BMP", m_pictArchive);

    for (CDirectDrawSurface* s :
         {&m_sceneSurfaces[0], &m_sceneSurfaces[1], &m_newScene, &m_oldScene, &m_windowsPicture, &m_workSurface})
        if (s->GetWidth() != kSceneWidth) s->Create(kSceneWidth, kSceneHeight, CDirectDrawSurface::kSystemMemory);
    for (CDirectDrawSurface& s : m_sceneSurfaces) s.FillRect(0, 0, kSceneWidth, kSceneHeight, 128, 128, 128);
    CAlphaPlane* mask = WeatherMaskPlane();
    // Blanked here, so that an empty mask name or a picture that fails to load further down leaves
    // no mask from before.
    if (mask) mask->Fill(0);

    // Slot by slot, so that the image numbers in the records stay valid.
    m_imagePool.FreeAll();
    for (int32_t n = 0; n < CImagePool::kSlots; ++n) {
        const ImageEntry& e = state.images[n];
        // An empty name marks an unused slot.
        if (e.name[0] == '\0') continue;
        // A solid image has no file: it is made again from the size and colour in its entry. Both
        // branches also hand over the recorded reference count, since the layer records that hold
        // the image are not loaded anew.
        if (std::strcmp(FieldText(e.name).c_str(), CImagePool::kSolidName) == 0)
            m_imagePool.CreateSolid(n, e.refCount, e.width, e.height, e.red, e.green, e.blue);
        else
            m_imagePool.Load(n, e.refCount, FieldText(e.name).c_str(), m_pictArchive);
    }

    LayerRecord& background = state.nextLayers.layers[0];
    // A background without a file is a plain colour, painted again into its image.
    if (background.file[0] == '\0') {
        if (CDirectDrawSurface* picture = m_imagePool.GetSurface(background.image))
            picture->FillRect(0, 0, picture->GetWidth(), picture->GetHeight(), background.fillColour[0],
                              background.fillColour[1], background.fillColour[2]);
        background.kind = 0;
        state.currentLayers.layers[0].kind = 0;
    }
    // Only the next state's pictures, and a picture both states share only once.
    std::set<int32_t> drawn;
    for (int32_t k = 1; k < LayerState::kLayers; ++k) {
        const LayerRecord& record = state.nextLayers.layers[k];
        // The second part of insert's result is false for a number already in the set: if layers 3
        // and 7 both use image 12, it is drawn for layer 3 and passed over for layer 7.
        if (record.image == -1 || !drawn.insert(record.image).second) continue;
        DrawPartsAndTint(state.nextLayers, k);
    }

    SortLayerOrder(state.currentLayers);
    SortLayerOrder(state.nextLayers);
    RefreshWindows();
    ComposeLayers(&m_sceneSurfaces[0], state.currentLayers);
    ComposeLayers(&m_sceneSurfaces[1], state.nextLayers);

    if (state.choiceMode == 1) {
        SetupChoices();
    } else if (state.choiceMode == 2) {
        // The mask picture has to be loaded before the choices are set up from it.
        m_select.LoadMask(FieldText(state.maskChoicePicture).c_str(), m_pictArchive);
        SetupMaskChoices();
    }
    if (mask && state.weatherMask[0] != '\0') {
        CAlphaPlane picture;
        if (picture.LoadFromBmp(FieldText(state.weatherMask).c_str(), m_pictArchive) == 0)
            mask->Blt(0, 0, kSceneWidth, kSceneHeight, picture, 0, 0, 0);
    }
    RestoreWeather(state);
    RestoreSounds(state);
    DrawNameChip(state.messages[0].speakerName);
    // Comes after RestoreSounds, so that the mute and volume settings reach the channels just
    // started.
    ApplySoundSettingsAll();

    m_pageWait = 1;
    m_history.Clear();
    m_skip = 0;
    if (m_script) m_script->SetSkipMode(0);
    m_windowsRedraw = 1;
    return 1;
}

void CGameMain::RestoreSounds(const ScriptState& state) {
    if (!m_script) return;
    for (int32_t c = 0; c < CScript::kSoundChannels; ++c) {
        CSoundChannel* channel = m_script->GetSoundChannel(c);
        // Stopped before the slot is looked at, so a sound from before the load ends even where
        // the new slot is empty.
        if (channel->GetSoundBuffer()->IsPlaying()) channel->Stop();
        const ScriptSoundSlot& slot = state.soundSlots[c];
        if (slot.name[0] == '\0') continue;
        // Without the replay mark the file is only loaded into its channel, not played.
        if (slot.replay == 1)
            channel->PlayFile(kStreaming, FieldText(slot.name).c_str(), slot.loop);
        else
            channel->LoadOnly(kStreaming, FieldText(slot.name).c_str());
    }
}
