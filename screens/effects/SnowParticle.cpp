/*
 * Moves one flake per physics step and draws it separately, so a frame without a step redraws it
 * at its stored projection. Handler 0 runs Step, which updates velocity and position and stores
 * the screen point, scale and visibility; handler 1 runs Draw, which reads them. A flake is
 * therefore not drawn before its first step. World size, view and wind are read through pointers
 * in m_refs, so what they point to must outlive the flake.
 */
#include "screens/effects/SnowParticle.h"

#include "engine/image/DirectDrawSurface.h"

namespace {

constexpr float kJitter = 0.002f;
constexpr float kDamping = 0.97f;
constexpr float kAhead = 0.01f;  // the projected point lies this far ahead along z

}  // namespace

CSnowParticle::CSnowParticle(const weather::ParticleRefs& refs, CDirectDrawSurface* flake)
    : m_refs(refs), m_flake(flake) {
    SetName("snow");
    SetHandler(0, &CSnowParticle::Update);
    SetHandler(1, &CSnowParticle::Draw);
    Respawn();
}

CSnowParticle::~CSnowParticle() = default;

// Scale is 400 / depth: at depth 2 it is 200, which gives 200 / 12 = 16 pixels.
int32_t CSnowParticle::FlakeSize(int32_t scale) {
    const int32_t size = scale / 12;
    return size < 2 ? 2 : size;
}

void CSnowParticle::Respawn() {
    weather::Respawn(&m_position, m_refs.world);
    m_velocity.Zero();
    m_visible = 0;
    m_projection = weather::Projection();
}

void CSnowParticle::Step(float gravity) {
    const float* world = m_refs.world;
    const CVector& wind = *m_refs.wind;
    m_velocity.y -= gravity;
    // wind.y only switches the jitter on; it is not added to the fall.
    if (wind.y != 0) {
        m_velocity.x += kJitter * weather::Spread();
        m_velocity.y += kJitter * weather::Spread();
        m_velocity.z += kJitter * weather::Spread();
    }
    m_velocity.x += wind.x;
    m_velocity.z += wind.z;
    m_velocity.x *= kDamping;
    // Damping caps the fall: under kGravity alone the speed levels off near 0.0012 x 0.97 / 0.03 =
    // 0.039 a step.
    m_velocity.y *= kDamping;
    m_velocity.z *= kDamping;
    m_position.x += m_velocity.x;
    m_position.y += m_velocity.y;
    m_position.z += m_velocity.z;
    if (m_position.y < -world[1] / 2) Respawn();
    // The tests are strict, so a flake just set on one side is not sent straight back by the
    // opposite test.
    if (m_position.x < -world[0] / 2) m_position.x = world[0] / 2;
    if (m_position.z < -world[2] / 2) m_position.z = world[2] / 2;
    if (m_position.x > world[0] / 2) m_position.x = -world[0] / 2;
    if (m_position.z > world[2] / 2) m_position.z = -world[2] / 2;
    const CVector ahead(m_position.x, m_position.y, m_position.z + kAhead);
    m_projection = weather::Project(*m_refs.view, ahead, m_refs.stage.centreX, m_refs.stage.centreY);
    m_visible = m_projection.visible;
}

const CAlphaPlane* CSnowParticle::MaskHere() const {
    return m_position.z >= m_refs.threshold ? m_refs.mask : nullptr;
}

uint32_t CSnowParticle::Update() {
    Step(kGravity);
    return 0;
}

uint32_t CSnowParticle::Draw() {
    CDirectDrawSurface* target = m_refs.stage.target;
    if (!m_visible || !target) return 0;
    const int32_t size = FlakeSize(m_projection.scale);
    if (const CAlphaPlane* mask = MaskHere())
        target->AddStretchBltMasked(m_projection.x, m_projection.y, size, size, m_flake, *mask);
    else
        target->AddStretchBlt(m_projection.x, m_projection.y, size, size, m_flake);
    return 0;
}
