// Rendering a layer state into a surface: for the screen, and for the picture kept in a save.
#include <algorithm>

#include "engine/math/Saturate.h"
#include "game/app/GameApp.h"
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/scene/LayerOrder.h"
#include "game/scene/MesWinDraw.h"
#include "game/scene/WaitIcon.h"
#include "game/script/Script.h"
#include "screens/dialogs/ConfirmDialog.h"

namespace {

// Draws a layer state and the message windows into surfaces. Compose paints the layers in their
// sorted order, then the overlay, then the inversion; its two callers differ in the highlight
// veils and in whether the windows are marked for redrawing. The windows go on top in a separate
// step, either once through DrawWindows or repeatedly through RedrawWindows, which first restores
// the scene from m_sceneSurfaces[0]. RefreshWindows rebuilds the window pictures themselves from
// the messages and the player's settings. Window w uses record w for its background and record w +
// 3 for its text.
constexpr int32_t kBarRecord = 6;
// The highlight bar as the windows are drawn and as they are redrawn each frame of a reveal.
constexpr int32_t kBarWidth = 680, kBarHeight = 28;
constexpr int32_t kRedrawBarWidth = 400, kRedrawBarHeight = 24;
constexpr int32_t kButtonBarY = 576, kButtonBarHeight = 16;

// The alpha blits read the source's plane without clipping to it.
bool PlaneCovers(CDirectDrawSurface* picture, int32_t w, int32_t h) {
    const CAlphaPlane* plane = picture->GetAlphaPlane();
    return plane->HasData() && plane->GetWidth() >= w && plane->GetHeight() >= h;
}

}  // namespace

// Turns a percentage into the scale SmoothZoomBlt takes, cutting off the fraction. The float
// constant lies just below 10.24, so 50 gives 511 and 200 gives 2047, not 512 and 2048.
int32_t CGameMain::SmoothZoomScale(int32_t rate) {
    // The single-precision constant with the product kept wider, as the original's arithmetic
    // did: a plain float product would round 50 x 10.24 up to 512.
    return static_cast<int32_t>(static_cast<double>(rate) * static_cast<double>(10.24f));
}

// Decides whether a layer is drawn at all: null means the caller leaves it out. A priority of -1
// hides a layer that still holds its picture. The alpha plane is checked only for a kind other
// than 0, since a plain copy does not need one.
CDirectDrawSurface* CGameMain::LayerPicture(const LayerRecord& record) {
    if (record.used != 1 || record.priority == -1 || record.image == -1) return nullptr;
    CDirectDrawSurface* picture = m_imagePool.GetSurface(record.image);
    if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0) return nullptr;
    if (record.kind != 0 && !PlaneCovers(picture, picture->GetWidth(), picture->GetHeight())) return nullptr;
    return picture;
}

void CGameMain::ComposeLayers(CDirectDrawSurface* target, const LayerState& state) {
    Compose(target, state, false);
    m_windowsRedraw = 1;
}

// Leaves m_windowsRedraw alone, unlike ComposeLayers, so making this picture does not cause the
// windows to be drawn again.
void CGameMain::ComposeLayersHighlighted(CDirectDrawSurface* target, const LayerState& state) {
    Compose(target, state, true);
}

// Clears the target to black first, so areas no layer covers do not keep an older picture. A bad
// entry in the order list or a layer without a usable picture is passed over, and the rest are
// still drawn.
void CGameMain::Compose(CDirectDrawSurface* target, const LayerState& state, bool highlighted) {
    if (!target) return;
    target->FillRect(0, 0, target->GetWidth(), target->GetHeight(), 0, 0, 0);
    for (const int32_t k : state.order) {
        if (k < 0 || k >= LayerState::kLayers) continue;
        const LayerRecord& record = state.layers[k];
        CDirectDrawSurface* picture = LayerPicture(record);
        if (!picture) continue;
        int32_t w = picture->GetWidth(), h = picture->GetHeight();
        // Places and offsets come from the script: far outside the screen they only clamp.
        const int32_t x = SaturateToInt32(int64_t{record.x} - state.backgroundX);
        const int32_t y = SaturateToInt32(int64_t{record.y} - state.backgroundY);
        if (record.rate == 100) {
            target->Blt(x, y, w, h, picture, 0, 0, record.kind);
        } else if (record.kind == 0) {
            if (highlighted) {
                // Narrowed to the screen's edges; the rotate-zoom pivot moves with the corner.
                if (int64_t{x} + w > kSceneWidth) w = SaturateToInt32(int64_t{kSceneWidth} - x);
                // Only the part inside the edge is kept: a layer 100 pixels above the lower edge
                // with h = 300 gets h = 100. One that starts beyond the edge ends at zero or less
                // and is skipped, veil included.
                if (int64_t{y} + h > kSceneHeight) h = SaturateToInt32(int64_t{kSceneHeight} - y);
                if (w <= 0 || h <= 0) continue;
            }
            target->RotateZoomBlt(x, y, w, h, picture, 0, static_cast<float>(record.rate) * 10.24f);
        } else {
            if (highlighted && !picture->HasAlpha()) continue;
            target->SmoothZoomBlt(x, y, picture, SmoothZoomScale(record.rate));
        }
        if (highlighted) VeilHighlight(target, record.file, x, y, w, h);
    }
    if (state.overlayOn == 1) {
        CDirectDrawSurface overlay;
        char name[sizeof state.overlay] = {};
        // Copies one byte less than the field holds, so the name stays terminated even when the
        // field is full.
        std::copy(state.overlay, state.overlay + sizeof name - 1, name);
        overlay.Load(name, m_pictArchive);
        if (overlay.GetWidth() > 0 && overlay.GetHeight() > 0)
            target->ScreenBlt(0, 0, target->GetWidth(), target->GetHeight(), &overlay, 0, 0);
        overlay.Release();
    }
    // Comes last so that the overlay is inverted together with the layers.
    if (state.reversal == 1) target->Invert();
}

// Lays white over a layer through a mask: the veil is a plain white surface whose alpha plane is
// replaced by the mask picture. A layer without a highlight entry, or a mask that does not load,
// leaves the target as it was.
void CGameMain::VeilHighlight(CDirectDrawSurface* target, const char* file, int32_t x, int32_t y, int32_t w,
                              int32_t h) {
    char mask[32] = {};
    if (!m_script || !m_script->FindHighlight(file, mask)) return;
    mask[sizeof mask - 1] = '\0';
    CDirectDrawSurface veil;
    if (veil.Create(w, h, CDirectDrawSurface::kSystemMemory) == 0) {
        veil.FillRect(0, 0, w, h, 255, 255, 255);
        // The veil's own plane is dropped first, so the size read below is that of the loaded
        // mask. With w = 300 and a mask 200 wide, 200 columns are veiled.
        CAlphaPlane* plane = veil.GetAlphaPlane();
        plane->Release();
        // A mask smaller than the layer veils only the part it covers.
        if (plane->LoadFromBmp(mask, m_pictArchive) == 0)
            target->Blt(x, y, std::min(w, plane->GetWidth()), std::min(h, plane->GetHeight()), &veil, 0, 0, 2);
    }
    veil.Release();
}

// Gives null for a window number out of range and for a text record without a picture.
CDirectDrawSurface* CGameMain::TextImage(int32_t window) {
    if (window < 0 || window >= ScriptState::kWindows) return nullptr;
    const WindowRecord& record = State().windowRecords[window + 3];
    return record.image == -1 ? nullptr : m_imagePool.GetSurface(record.image);
}

// Without an application or a drawer object the windows count as shown.
bool CGameMain::WindowsShown() const {
    if (!g_pApp) return true;
    CMesWinDraw* drawer = GameApp()->GetMesWinDraw();
    return !drawer || drawer->GetShown() == 1;
}

uint32_t CGameMain::GetWinDisplay() const {
    return m_script ? m_script->GetGameData().GetState()->winDisplay : 0;
}

// Uses m_script unchecked, so callers test it first. The bar depends on a choice being hovered,
// whatever its visible flag says, and the backgrounds depend on the player's setting; text windows
// and other records are left to their own flags.
bool CGameMain::WindowRecordDrawn(int32_t k) const {
    if (k < 0 || k >= ScriptState::kWindowRecords) return false;
    if (k == kBarRecord) return m_choiceIndex != -1;
    if (k < ScriptState::kWindows) return m_script->GetGameData().GetSystemData().windowDisplay != 0;
    return true;
}

void CGameMain::DrawWindowRecords(CDirectDrawSurface* target, int32_t barWidth, int32_t barHeight) {
    ScriptState& state = State();
    for (const int32_t k : state.windowOrder) {
        if (!WindowRecordDrawn(k)) continue;
        const WindowRecord& record = state.windowRecords[k];
        if (record.used != 1 || record.visible != 1 || record.image == -1) continue;
        CDirectDrawSurface* picture = m_imagePool.GetSurface(record.image);
        if (!picture || picture->GetWidth() <= 0 || picture->GetHeight() <= 0) continue;
        // The bar takes the caller's size instead of its picture's, as the two drawing paths use
        // different bars.
        const int32_t w = k == kBarRecord ? barWidth : picture->GetWidth();
        const int32_t h = k == kBarRecord ? barHeight : picture->GetHeight();
        target->Blt(record.x, record.y, w, h, picture, 0, 0, record.kind);
    }
}

void CGameMain::DrawWindows(CDirectDrawSurface* target) {
    if (!target || !m_script) return;
    DrawWindowRecords(target, kBarWidth, kBarHeight);
    DrawButtonBar(target);
}

// Restores the scene under all windows before drawing any of them. Without that, blended pictures
// would build up on themselves with each call, and restoring one window after drawing another
// could wipe out an overlap.
void CGameMain::RedrawWindows(CDirectDrawSurface* target) {
    if (!target || !m_script) return;
    ScriptState& state = State();
    for (const int32_t k : state.windowOrder) {
        if (!WindowRecordDrawn(k)) continue;
        const WindowRecord& record = state.windowRecords[k];
        // The visible flag is not tested here, so a background that WinFrame has just hidden is
        // wiped from the target too.
        if (record.used != 1 || record.image == -1) continue;
        CDirectDrawSurface* picture = m_imagePool.GetSurface(record.image);
        if (!picture) continue;
        target->Blt(record.x, record.y, picture->GetWidth(), picture->GetHeight(), &m_sceneSurfaces[0], record.x,
                    record.y, 0);
    }
    // The bar's cells blend with what lies under them: that part is restored too.
    if (ButtonBarShown())
        target->Blt(0, kButtonBarY, kSceneWidth, kButtonBarHeight, &m_sceneSurfaces[0], 0, kButtonBarY, 0);
    DrawWindowRecords(target, kRedrawBarWidth, kRedrawBarHeight);
    DrawButtonBar(target);
}

void CGameMain::DrawWaitIcon(CDirectDrawSurface* target) {
    if (!m_script || m_waitLink.IsStopped()) return;
    const ScriptState& state = State();
    if (state.choiceMode == 1 || state.waitIcon == 0) return;
    if (g_pApp && GameApp()->GetTaskList()->Contains(GameApp()->GetConfirmDialog())) return;
    // Advances even when the icon is not drawn below, so its animation does not depend on the page
    // being complete.
    CWaitIcon::Advance();
    if (m_pageWait && m_revealMode == -1 && !m_speakerPause)
        CWaitIcon::Draw(target, &m_workSurface, m_parts.GetWidth() > 0 ? &m_parts : nullptr);
}

void CGameMain::RefreshWindows() {
    if (!m_script) return;
    ScriptState& state = State();
    // The drawing loops walk windowOrder, so it is sorted before the windows are next drawn.
    SortWindowOrder(state);
    const SystemData& settings = m_script->GetGameData().GetSystemData();
    for (int32_t w = 0; w < ScriptState::kWindows; ++w) {
        if (CDirectDrawSurface* text = TextImage(w)) {
            // A picture rebuilt from the pool's table (a WinImage text image) has no plane yet.
            CAlphaPlane* plane = text->GetAlphaPlane();
            if (!plane->HasData() && text->GetWidth() > 0) plane->Create(text->GetWidth(), text->GetHeight());
            m_reveal = {};
            m_textLayer.RenderTo(text, state.messages[w], 0, 0, state.choiceMode == 1 ? 0 : 1);
        }
        const WindowRecord& back = state.windowRecords[w];
        if (CDirectDrawSurface* picture = back.image == -1 ? nullptr : m_imagePool.GetSurface(back.image)) {
            picture->FillRect(0, 0, picture->GetWidth(), picture->GetHeight(),
                              static_cast<uint8_t>(settings.windowColour[0]),
                              static_cast<uint8_t>(settings.windowColour[1]),
                              static_cast<uint8_t>(settings.windowColour[2]));
            // Opacity lives in the plane, apart from the colour filled above, so both must be
            // renewed when the settings change.
            picture->GetAlphaPlane()->Fill(static_cast<uint8_t>(settings.windowAlpha));
        }
    }
    const WindowRecord& bar = state.windowRecords[6];
    // The bar gets a fixed opacity that does not follow windowAlpha.
    if (CDirectDrawSurface* picture = bar.image == -1 ? nullptr : m_imagePool.GetSurface(bar.image))
        picture->GetAlphaPlane()->Fill(128);
}
