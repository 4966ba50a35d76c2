// UpDate Scroll and Scroll2: the whole background composed into a canvas of its own size, and a
// screen-size window travelling over it from (x0, y0) to (x1, y1).
#include <algorithm>

#include "game/app/GameApp.h"
#include "game/data/ScriptState.h"
#include "game/scene/CommandArguments.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "screens/effects/Scroll2Effect.h"
#include "screens/effects/ScrollEffect.h"

// Composes the current layers into a canvas as large as the background, or as the scene if there
// is no usable background picture. The background offset is set to 0 for this and put back
// afterwards, so the canvas holds the picture unshifted. StartScroll then writes the end position
// into the records and scene surface 0 before it starts the effect, which only shows the way
// there.
void CGameMain::ComposeScrollCanvas(ScriptState& state) {
    LayerState& current = state.currentLayers;
    int32_t w = kSceneWidth, h = kSceneHeight;
    if (current.layers[0].image != -1)
        if (CDirectDrawSurface* background = m_imagePool.GetSurface(current.layers[0].image);
            background && background->GetWidth() > 0 && background->GetHeight() > 0) {
            w = background->GetWidth();
            h = background->GetHeight();
        }
    m_scrollCanvas.Release();
    m_scrollCanvas.Create(w, h, CDirectDrawSurface::kSystemMemory);
    const int32_t x = current.backgroundX, y = current.backgroundY;
    current.backgroundX = current.backgroundY = 0;
    ComposeLayers(&m_scrollCanvas, current);
    current.backgroundX = x;
    current.backgroundY = y;
}

bool CGameMain::StartScroll(bool overlay) {
    CGameApp* app = GameApp();
    CDirectDrawSurface* target = BackSurface();
    ScriptState& state = State();
    auto value = [this](int32_t k) { return command::Value(m_script, k); };
    const int32_t x0 = value(2), y0 = value(3), x1 = value(4), y1 = value(5);
    // A negative time becomes 0; cast directly, -1 would turn into 4294967295.
    const uint32_t duration = static_cast<uint32_t>(std::max(0, value(6)));
    // Must come before the overlay is loaded into the layers: the effect draws that picture
    // itself, and it would otherwise be in the canvas too.
    ComposeScrollCanvas(state);
    CDirectDrawSurface* overlayPicture = nullptr;
    int32_t dx = 0, dy = 0;
    if (overlay) {
        // Slot s is record s + 1; outside 0..49 the window travels without a picture over it.
        const int32_t slot = value(7);
        dx = value(8);
        dy = value(9);
        if (slot >= 0 && slot < LayerState::kLayers - 1) {
            const char* file = command::Argument(m_script, 10);
            // Both states get the same picture and place, so the current and the next scene agree
            // on this layer.
            for (LayerState* layers : {&state.nextLayers, &state.currentLayers}) {
                LayerRecord& record = layers->layers[slot + 1];
                LoadLayerImageRate100(record, file, m_pictArchive);
                // The layer rests where the journey ends: x1 = 400 and dx = 50 give 450. The sum
                // is made in 64 bits and clamped, so large script values cannot overflow.
                record.x = static_cast<int32_t>(std::clamp<int64_t>(int64_t{x1} + dx, INT32_MIN, INT32_MAX));
                record.y = static_cast<int32_t>(std::clamp<int64_t>(int64_t{y1} + dy, INT32_MIN, INT32_MAX));
            }
            overlayPicture = m_imagePool.GetSurface(state.currentLayers.layers[slot + 1].image);
        }
    }
    state.currentLayers.backgroundX = x1;
    state.currentLayers.backgroundY = y1;
    ComposeLayers(&m_sceneSurfaces[0], state.currentLayers);
    CTransition* effect;
    uint32_t started;
    if (overlay) {
        CScroll2Effect* scroll = app->GetScroll2Effect();
        started = scroll->Start(duration, x0, y0, x1, y1, target, &m_scrollCanvas, 1, dx, dy, overlayPicture);
        effect = scroll;
    } else {
        CScrollEffect* scroll = app->GetScrollEffect();
        started = scroll->Start(duration, x0, y0, x1, y1, target, &m_scrollCanvas, 1);
        effect = scroll;
    }
    if (!started) return false;
    // The wait is set up here because StartSceneTransition returns this method's result directly,
    // without its own WaitFor.
    WaitFor(effect, kStopped);
    if (!overlay) {
        // The plain scroll puts its first view, at (x0, y0), on the work and back surfaces at
        // once, and the message windows are drawn after that copy.
        m_workSurface.Blt(0, 0, kSceneWidth, kSceneHeight, &m_scrollCanvas, x0, y0, 0);
        target->Blt(0, 0, kSceneWidth, kSceneHeight, &m_scrollCanvas, x0, y0, 0);
        if (CMesWinDraw* drawer = app->GetMesWinDraw()) drawer->Draw();
    }
    return true;
}
