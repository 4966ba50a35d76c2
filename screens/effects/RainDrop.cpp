/*
 * Moves one raindrop and keeps its line in screen coordinates. Update projects head and tail
 * through the shared view, stores the ends, then lowers the drop by kFall. Draw uses only the
 * stored ends, so repeated draws between two updates show the same line.
 */
#include "screens/effects/RainDrop.h"

#include "engine/image/DirectDrawSurface.h"
#include "platform/Random.h"

namespace {

constexpr float kAhead = 0.1f;  // head and tail lie this far ahead along z

}  // namespace

CRainDrop::CRainDrop(const weather::ParticleRefs& refs) : m_refs(refs) {
    SetName("rain");
    SetHandler(0, &CRainDrop::Update);
    SetHandler(1, &CRainDrop::Draw);
    Respawn();
}

CRainDrop::~CRainDrop() = default;

void CRainDrop::GetLine(int32_t* out) const {
    out[0] = m_x1;
    out[1] = m_y1;
    out[2] = m_x2;
    out[3] = m_y2;
}

void CRainDrop::Respawn() {
    weather::Respawn(&m_position, m_refs.world);
    m_tail = -(1.4f + static_cast<float>(nuv::Rand()) / 32767.0f);
    m_visible = 0;
    m_x1 = m_y1 = m_x2 = m_y2 = 0;
}

uint32_t CRainDrop::Update() {
    const float floor = -m_refs.world[1] / 2;
    const CVector head(m_position.x, m_position.y, m_position.z + kAhead);
    const CVector tail(m_position.x, m_position.y + m_tail, m_position.z + kAhead);
    const weather::Projection h = weather::Project(*m_refs.view, head, m_refs.stage.centreX, m_refs.stage.centreY);
    const weather::Projection t = weather::Project(*m_refs.view, tail, m_refs.stage.centreX, m_refs.stage.centreY);
    // The tail stops at the floor from the next step on.
    if (m_position.y + m_tail < floor) m_tail = floor - m_position.y;
    m_visible = h.visible && t.visible ? 1 : 0;
    if (m_visible) {
        m_x1 = h.x;
        m_y1 = h.y;
        m_x2 = t.x;
        m_y2 = t.y;
    }
    m_position.y -= kFall;
    // Respawn also clears m_visible, so a drop that falls through drops the line just projected
    // and stays undrawn until the next Update projects its new place.
    if (m_position.y < floor) Respawn();
    return 0;
}

uint32_t CRainDrop::Draw() {
    CDirectDrawSurface* target = m_refs.stage.target;
    if (!m_visible || !target) return 0;
    if (m_position.z >= m_refs.threshold && m_refs.mask)
        target->DrawLineMasked(m_x1, m_y1, m_x2, m_y2, kLevel, *m_refs.mask);
    else
        target->DrawLine(m_x1, m_y1, m_x2, m_y2, kLevel);
    return 0;
}
