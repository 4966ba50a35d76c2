#include "game/scene/GameMain.h"

#include <cstring>

CGameMain::CGameMain(CScript* script, CArchive* pictArchive) : m_script(script), m_pictArchive(pictArchive) {}

CDirectDrawSurface* CGameMain::GetSceneSurface(int32_t n) {
    return n == 0 || n == 1 ? &m_sceneSurfaces[n] : nullptr;
}

int32_t CGameMain::LoadLayerImage(LayerRecord& record, const char* name, CArchive* archive, int32_t force100) {
    // Callers pass the record's own name (re-tinting a layer); both clears below would empty it.
    char copy[sizeof record.file] = {};
    if (name) std::strncpy(copy, name, sizeof copy - 1);
    std::memset(record.file, 0, sizeof record.file);
    ReleaseLayerImage(record);
    std::memcpy(record.file, copy, sizeof record.file);
    record.image = m_imagePool.AllocLoad(copy, archive);
    record.visible = 0;
    record.used = 1;
    if (force100 == 1 || record.rate == 0) record.rate = 100;
    CDirectDrawSurface* picture = m_imagePool.GetSurface(record.image);
    record.kind = picture && picture->HasAlpha() ? 2 : 0;
    return 1;
}

int32_t CGameMain::LoadLayerImageRate100(LayerRecord& record, const char* name, CArchive* archive) {
    return LoadLayerImage(record, name, archive, 1);
}

int32_t CGameMain::MakeColorLayer(LayerRecord& record, int32_t width, int32_t height, uint8_t r, uint8_t g,
                                  uint8_t b, uint8_t alpha) {
    std::memset(record.file, 0, sizeof record.file);
    ReleaseLayerImage(record);
    record.fillColour[0] = r;
    record.fillColour[1] = g;
    record.fillColour[2] = b;
    record.image = m_imagePool.AllocSolid(width, height, r, g, b);
    if (CDirectDrawSurface* picture = m_imagePool.GetSurface(record.image)) {
        CAlphaPlane* plane = picture->GetAlphaPlane();
        plane->Release();
        if (plane->Create(width, height) == 0) plane->Fill(alpha);
    }
    record.visible = 0;
    record.used = 1;
    record.rate = 100;
    record.kind = 2;
    return 1;
}

int32_t CGameMain::ReleaseLayerImage(LayerRecord& record) {
    if (record.image == -1) return 0;
    m_imagePool.Release(record.image);
    std::memset(record.file, 0, sizeof record.file);
    record.fillColour[0] = record.fillColour[1] = record.fillColour[2] = 255;
    record.image = -1;
    return 1;
}
