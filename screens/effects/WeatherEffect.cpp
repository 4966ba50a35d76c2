/*
 * Runs a private list of particles inside one task and gives them a common view, stage and random
 * placement. Begin stores the settings, makes the particles and schedules the first step; RunFrame
 * then rebuilds the view, restores the scene, and runs the particles' physics and drawing.
 * SetCount changes the number while running, and Stop clears everything so that Begin can be
 * called again.
 */
#include "screens/effects/WeatherEffect.h"

#include <cmath>

#include "engine/image/DirectDrawSurface.h"
#include "engine/time/Clock.h"
#include "game/app/GameApp.h"
#include "platform/Random.h"

namespace weather {

namespace {

constexpr double kDegree = 0.017453292519943295;
constexpr float kSpreadStep = 6.103888e-5f;

// Truncated toward zero, held inside int32 so that a far point cannot overflow.
int32_t ScreenInt(float v) {
    constexpr float kLimit = 1.0e9f;
    // Written as a negated test so that NaN also lands here and never reaches the cast.
    if (!(v > -kLimit)) return -1000000000;
    if (v > kLimit) return 1000000000;
    return static_cast<int32_t>(v);
}

}  // namespace

float Spread() { return static_cast<float>(nuv::Rand() - 16383) * kSpreadStep; }

void Respawn(CVector* position, const float* world) {
    position->x = Spread() * world[0] / 2;
    // For a box 10 high this gives about 5 to 15, so particles made together arrive at different
    // times.
    position->y = Spread() * world[1] / 2 + world[1];
    position->z = Spread() * world[2] / 2;
}

Projection Project(const CMatrix& view, const CVector& point, int32_t centreX, int32_t centreY) {
    Projection p;
    CVector q;
    CVector::Transform(&q, point, view);
    // Also false for a NaN depth.
    if (!(q.z >= kNearZ)) return p;
    const float s = kFocal / q.z;
    p.x = ScreenInt(q.x * s + static_cast<float>(centreX));
    // Subtracted because screen y grows downward. With centre (400, 300), a view point (1, 0.5, 2)
    // has s = 200 and lands at (600, 200).
    p.y = ScreenInt(static_cast<float>(centreY) - q.y * s);
    p.scale = ScreenInt(s);
    p.visible = 1;
    return p;
}

}  // namespace weather

CWeatherEffect::CWeatherEffect() = default;

CWeatherEffect::~CWeatherEffect() { m_particles.RemoveAll(); }

void CWeatherEffect::Stop() {
    if (!m_running) return;
    SetKill(1);
    m_running = 0;
    m_particles.RemoveAll();
    m_pendingRemovals = 0;
}

// The list holds m_count plus m_pendingRemovals live particles. Going from 100 to 60 leaves 40
// pending; going on to 90 keeps 30 of those, leaves 10 pending and makes none.
void CWeatherEffect::SetCount(int32_t n) {
    if (n < 1) {
        Stop();
        return;
    }
    if (!m_running || n == m_count) return;
    if (n > m_count) {
        // Particles still waiting to go out of view stay instead of new ones.
        const int32_t wanted = n - m_count;
        const int32_t kept = wanted < m_pendingRemovals ? wanted : m_pendingRemovals;
        m_pendingRemovals -= kept;
        AddParticles(wanted - kept);
    } else {
        m_pendingRemovals += m_count - n;
    }
    m_count = n;
}

void CWeatherEffect::SetCameraDirection(int32_t x, int32_t y, int32_t z) {
    m_cameraDirection = CVector(static_cast<float>(x * weather::kDegree), static_cast<float>(y * weather::kDegree),
                                static_cast<float>(z * weather::kDegree));
}

bool CWeatherEffect::Begin(int32_t count, CDirectDrawSurface* scene, CAlphaPlane* mask, float threshold) {
    if (m_running || count < 1) return false;
    m_running = 1;
    m_count = count;
    m_scene = scene;
    m_mask = mask;
    m_threshold = threshold;
    m_pendingRemovals = 0;
    // Undoes the kill mark that Stop sets, before the task is listed again.
    SetKill(0);
    // The stage must be filled before AddParticles, because each particle receives its own copy of
    // it.
    m_stage.target = GameApp()->GetDraw()->GetSecondarySurface();
    m_stage.centreX = m_stage.target ? m_stage.target->GetWidth() / 2 : 0;
    m_stage.centreY = m_stage.target ? m_stage.target->GetHeight() / 2 : 0;
    GameApp()->GetTaskList()->Add(this, weather::kEffectPriority);
    LoadPictures();
    AddParticles(count);
    BuildView();
    // Set one interval ahead, and RunFrame adds another: starting at 1000 with interval 30, the
    // first timed step comes at 1060.
    m_lastUpdate = GetTime() + static_cast<uint32_t>(m_interval);
    return true;
}

void CWeatherEffect::AddParticles(int32_t n) {
    for (int32_t i = 0; i < n; ++i) m_particles.AddAutoDelete(MakeParticle(), weather::kParticlePriority, 1);
}

// World size, view and wind go out as pointers, so camera changes reach existing particles; stage,
// mask and threshold are copied values. The particles must not outlive this effect.
weather::ParticleRefs CWeatherEffect::Refs(const CVector* wind) const {
    weather::ParticleRefs refs;
    refs.world = m_worldSize;
    refs.view = &m_view;
    refs.wind = wind;
    refs.stage = m_stage;
    refs.mask = m_mask;
    refs.threshold = m_threshold;
    return refs;
}

// The world is moved opposite to the camera: with the camera at (0, 0, -2) and no rotation, the
// box centre lies at depth 2.
void CWeatherEffect::BuildView() {
    m_view.Identity();
    m_view.TranslateV(m_cameraPosition.Negate());
    m_view.RotateYXZV(m_cameraDirection.Negate());
}

void CWeatherEffect::PutSceneBack() {
    CDirectDrawSurface* back = m_stage.target;
    if (!back || !m_scene) return;
    const int w = back->GetWidth(), h = back->GetHeight();
    // The story hands the back surface itself: nothing to copy, but the frame must still be shown.
    if (m_scene == back)
        back->AddDirtyRect(0, 0, w, h);
    else
        back->Blt(0, 0, w, h, m_scene, 0, 0, 0);
}

void CWeatherEffect::RunFrame(bool everyFrame) {
    // Switching drawing off also halts the physics and the pending removals.
    if (!m_drawing) return;
    BuildView();
    // While a transition has raised the effect-running flag, restoring the scene would overwrite
    // its picture.
    if (!GameApp()->IsEffectRunning()) PutSceneBack();
    const uint32_t now = GetTime();
    m_particles.BeginFrame();
    if (everyFrame || m_lastUpdate + static_cast<uint32_t>(m_interval) <= now) {
        m_lastUpdate = now;
        // Physics comes before drawing, so the frame shows the new positions.
        m_particles.Run(0);
        m_particles.Run(1);
        m_particles.EndFrame();
        RemoveSurplus();
    } else {
        m_particles.Run(1);
        m_particles.EndFrame();
    }
}

void CWeatherEffect::RemoveSurplus() {
    for (CTask* p = m_particles.GetFirst(); p && m_pendingRemovals > 0; p = m_particles.GetNextOf(p)) {
        // The priority test comes before the cast, which is valid only for particles; the kill
        // test keeps one particle from being counted twice.
        if (p->GetPriority() != weather::kParticlePriority || p->GetKill() || static_cast<CWeatherParticle*>(p)->IsVisible()) continue;
        p->SetKill(1);
        --m_pendingRemovals;
    }
}
