// Rendering a layer state into a surface: for the screen, and for the picture kept in a save.
#include <algorithm>

#include "game/scene/GameMain.h"
#include "game/script/Script.h"

namespace {

// The alpha blits read the source's plane without clipping to it.
bool PlaneCovers(CDirectDrawSurface* picture, int32_t w, int32_t h) {
    const CAlphaPlane* plane = picture->GetAlphaPlane();
    return plane->HasData() && plane->GetWidth() >= w && plane->GetHeight() >= h;
}

}  // namespace

int32_t CGameMain::SmoothZoomScale(int32_t rate) {
    // The single-precision constant with the product kept wider, as the original's arithmetic
    // did: a plain float product would round 50 x 10.24 up to 512.
    return static_cast<int32_t>(static_cast<double>(rate) * static_cast<double>(10.24f));
}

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

void CGameMain::ComposeLayersHighlighted(CDirectDrawSurface* target, const LayerState& state) {
    Compose(target, state, true);
}

void CGameMain::Compose(CDirectDrawSurface* target, const LayerState& state, bool highlighted) {
    if (!target) return;
    target->FillRect(0, 0, target->GetWidth(), target->GetHeight(), 0, 0, 0);
    for (const int32_t k : state.order) {
        if (k < 0 || k >= LayerState::kLayers) continue;
        const LayerRecord& record = state.layers[k];
        CDirectDrawSurface* picture = LayerPicture(record);
        if (!picture) continue;
        int32_t w = picture->GetWidth(), h = picture->GetHeight();
        const int32_t x = record.x - state.backgroundX, y = record.y - state.backgroundY;
        if (record.rate == 100) {
            target->Blt(x, y, w, h, picture, 0, 0, record.kind);
        } else if (record.kind == 0) {
            if (highlighted) {
                // Narrowed to the screen's edges; the rotate-zoom pivot moves with the corner.
                if (x + w > kSceneWidth) w = kSceneWidth - x;
                if (y + h > kSceneHeight) h = kSceneHeight - y;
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
        std::copy(state.overlay, state.overlay + sizeof name - 1, name);
        overlay.Load(name, m_pictArchive);
        if (overlay.GetWidth() > 0 && overlay.GetHeight() > 0)
            target->ScreenBlt(0, 0, target->GetWidth(), target->GetHeight(), &overlay, 0, 0);
        overlay.Release();
    }
    if (state.reversal == 1) target->Invert();
}

void CGameMain::VeilHighlight(CDirectDrawSurface* target, const char* file, int32_t x, int32_t y, int32_t w,
                              int32_t h) {
    char mask[32] = {};
    if (!m_script || !m_script->FindHighlight(file, mask)) return;
    mask[sizeof mask - 1] = '\0';
    CDirectDrawSurface veil;
    if (veil.Create(w, h, CDirectDrawSurface::kSystemMemory) == 0) {
        veil.FillRect(0, 0, w, h, 255, 255, 255);
        CAlphaPlane* plane = veil.GetAlphaPlane();
        plane->Release();
        // A mask smaller than the layer veils only the part it covers.
        if (plane->LoadFromBmp(mask, m_pictArchive) == 0)
            target->Blt(x, y, std::min(w, plane->GetWidth()), std::min(h, plane->GetHeight()), &veil, 0, 0, 2);
    }
    veil.Release();
}
