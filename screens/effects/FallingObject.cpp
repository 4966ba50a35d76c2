/*
 * Moves one leaf and draws it as a turned, zoomed cell of its strip. Update steps the inherited
 * physics, then advances the leaf's own angle and cell; Draw combines these with the projected
 * position and scale. The strip surface is only pointed at here, so its owner must keep it alive
 * while the leaf exists.
 */
#include "screens/effects/FallingObject.h"

#include "engine/image/DirectDrawSurface.h"
#include "platform/Random.h"

const LeafType CFallingObject::kLeafTypes[kTypes] = {
    {"sakura00.bmp", 48, 48, 6, 500},    {"sakura01.bmp", 48, 48, 8, 50},     {"sakura02.bmp", 48, 48, 8, 50},
    {"midoriha00.bmp", 80, 64, 6, 500},  {"midoriha01.bmp", 80, 80, 8, 50},   {"midoriha02.bmp", 112, 48, 8, 50},
    {"chaha00.bmp", 80, 64, 6, 500},     {"chaha01.bmp", 80, 80, 8, 50},      {"chaha02.bmp", 112, 48, 8, 50},
};

// The base gets no picture, since Draw uses m_leaf. A type outside the table becomes 0, which
// keeps later look-ups in range.
CFallingObject::CFallingObject(const weather::ParticleRefs& refs, int32_t type, CDirectDrawSurface* leaf)
    : CSnowParticle(refs, nullptr), m_leaf(leaf), m_type(type >= 0 && type < kTypes ? type : 0) {
    SetName("fallingobject");
    SetHandler(0, &CFallingObject::Update);
    SetHandler(1, &CFallingObject::Draw);
    // Each leaf turns at its own pace from its own angle.
    m_spin = nuv::Rand() % 10;
    m_angle = nuv::Rand() % 1024;
}

CFallingObject::~CFallingObject() = default;

// Integer division drops the fraction before the cast: scale 600 with a 48-wide cell gives n = 50
// and 51200 / 48 = 1066.
float CFallingObject::LeafZoom(int32_t scale, int32_t cellWidth) {
    int32_t n = scale / 12;
    if (n < 1) n = 2;
    // In 64 bits: a leaf right at the camera has a scale in the tens of thousands.
    return static_cast<float>(static_cast<int64_t>(n) * 1024 / cellWidth);
}

uint32_t CFallingObject::Update() {
    Step(kGravity);
    const LeafType& type = kLeafTypes[m_type];
    ++m_tick;
    m_angle = (m_angle + m_spin) % 1024;
    // The tick must pass hold, so with hold 50 the cell changes on the 51st update; after the last
    // cell it returns to 0.
    if (m_tick > type.hold) {
        m_tick = 0;
        m_cell = m_cell + 1 < type.frames ? m_cell + 1 : 0;
    }
    return 0;
}

uint32_t CFallingObject::Draw() {
    CDirectDrawSurface* target = m_refs.stage.target;
    if (!m_visible || !target) return 0;
    const LeafType& type = kLeafTypes[m_type];
    const float zoom = LeafZoom(m_projection.scale, type.cellWidth);
    const int sx = m_cell * type.cellWidth;
    if (const CAlphaPlane* mask = MaskHere())
        target->RotateZoomBltKeyedMasked(m_projection.x, m_projection.y, m_leaf, sx, 0, type.cellWidth,
                                         type.cellHeight, m_angle, zoom, *mask);
    else
        target->RotateZoomBltKeyed(m_projection.x, m_projection.y, m_leaf, sx, 0, type.cellWidth, type.cellHeight,
                                   m_angle, zoom);
    return 0;
}
