// The task that plays the story. For now it holds what the scene composition needs: the two
// composed scene surfaces, the image pool and the windows-redraw flag; the layer states
// themselves live in the script state and are handed in.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "game/scene/ImagePool.h"
#include "game/scene/LayerState.h"

class CArchive;
class CScript;

class CGameMain {
public:
    static constexpr int32_t kSceneWidth = 800;
    static constexpr int32_t kSceneHeight = 600;

    // The script answers the highlight table; pictures come from the picture archive (null:
    // loose files of the application directory).
    CGameMain(CScript* script, CArchive* pictArchive);
    CGameMain(const CGameMain&) = delete;
    CGameMain& operator=(const CGameMain&) = delete;

    CImagePool& GetImagePool() { return m_imagePool; }
    // 0 the current scene, 1 the next scene; null otherwise.
    CDirectDrawSurface* GetSceneSurface(int32_t n);
    int32_t GetWindowsRedraw() const { return m_windowsRedraw; }
    void SetWindowsRedraw(int32_t flag) { m_windowsRedraw = flag; }

    // The scene for the screen; raises the windows-redraw flag.
    void ComposeLayers(CDirectDrawSurface* target, const LayerState& state);
    // The scene for a save picture: scaled layers without an alpha plane from their file are
    // left out, opaque scaled layers stay inside 800x600, and highlight.csv veils layers white.
    void ComposeLayersHighlighted(CDirectDrawSurface* target, const LayerState& state);

    // Each returns 1 (ReleaseLayerImage 0 for a record without a picture).
    int32_t LoadLayerImage(LayerRecord& record, const char* name, CArchive* archive, int32_t force100);
    int32_t LoadLayerImageRate100(LayerRecord& record, const char* name, CArchive* archive);
    int32_t MakeColorLayer(LayerRecord& record, int32_t width, int32_t height, uint8_t r, uint8_t g, uint8_t b,
                           uint8_t alpha);
    int32_t ReleaseLayerImage(LayerRecord& record);

    // The integer zoom of a scaled layer with alpha: rate x 10.24, truncated (50 gives 511).
    static int32_t SmoothZoomScale(int32_t rate);

private:
    void Compose(CDirectDrawSurface* target, const LayerState& state, bool highlighted);
    // The picture of a drawable record, else null.
    CDirectDrawSurface* LayerPicture(const LayerRecord& record);
    void VeilHighlight(CDirectDrawSurface* target, const char* file, int32_t x, int32_t y, int32_t w, int32_t h);

    CScript* m_script;
    CArchive* m_pictArchive;
    CDirectDrawSurface m_sceneSurfaces[2];
    CImagePool m_imagePool;
    int32_t m_windowsRedraw = 0;
};
