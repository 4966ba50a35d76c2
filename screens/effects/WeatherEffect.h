// What rain, snow and leaves share: a task after the game main and the transitions that keeps a
// private list of particle tasks in a 10 x 10 x 10 world box, seen by a camera at (0, 0, -2) and
// projected about the centre of the back surface. Each frame it puts its scene picture back
// under the particles (unless a transition draws there), steps the particles' physics every
// interval and draws them every frame.
#pragma once

#include <cstdint>

#include "engine/math/Matrix.h"
#include "engine/math/Vector.h"
#include "engine/task/Task.h"
#include "engine/task/TaskList.h"

class CAlphaPlane;
class CDirectDrawSurface;

namespace weather {

constexpr uint32_t kEffectPriority = 0x90000000u;
constexpr uint32_t kParticlePriority = 0x80000000u;
constexpr float kFocal = 400.0f;
// Points nearer the camera than this are not drawn: the scale 400 / z grows without bound.
constexpr float kNearZ = 0.01f;

// (rand() - 16383) x 6.103888e-5: about -1 to 1.
float Spread();
// A point above the box: x and z within it, y between half and one and a half box heights over
// its centre; a fresh Spread per axis in the order x, y, z.
void Respawn(CVector* position, const float* world);

// A point seen through the view: screen position and scale 400 / z, truncated, about the centre.
struct Projection {
    int32_t x = 0, y = 0, scale = 0;
    uint32_t visible = 0;
};
Projection Project(const CMatrix& view, const CVector& point, int32_t centreX, int32_t centreY);

// The surface everything is drawn on, and its centre.
struct Stage {
    CDirectDrawSurface* target = nullptr;
    int32_t centreX = 0, centreY = 0;
};

// What a particle reads of its effect (world size, view, wind) and where it draws; the mask and
// threshold are the effect's when the particle was made.
struct ParticleRefs {
    const float* world = nullptr;
    const CMatrix* view = nullptr;
    const CVector* wind = nullptr;
    Stage stage;
    const CAlphaPlane* mask = nullptr;
    float threshold = 0;
};

}  // namespace weather

// A drop, flake or leaf: handler 0 its physics step, handler 1 its drawing.
class CWeatherParticle : public CTask {
public:
    uint32_t IsVisible() const { return m_visible; }

protected:
    uint32_t m_visible = 0;
};

class CWeatherEffect : public CTask {
public:
    CWeatherEffect();
    ~CWeatherEffect() override;
    CWeatherEffect(const CWeatherEffect&) = delete;
    CWeatherEffect& operator=(const CWeatherEffect&) = delete;

    // When running: out of the application's list, every particle deleted at once.
    virtual void Stop();
    // Below 1 stops. More particles are made at once; fewer are removed later, each once it is
    // out of view. A stopped effect keeps none.
    void SetCount(int32_t n);
    void SetInterval(int32_t ms) { m_interval = ms; }
    void SetCameraPosition(float x, float y, float z) { m_cameraPosition = CVector(x, y, z); }
    // Integer degrees, kept in radians.
    void SetCameraDirection(int32_t x, int32_t y, int32_t z);
    // 0 leaves the back surface alone (the backlog covers it); 1 draws again.
    void SetDrawing(uint32_t on) { m_drawing = on; }

    uint32_t IsRunning() const { return m_running; }
    uint32_t IsDrawing() const { return m_drawing; }
    int32_t GetCount() const { return m_count; }
    int32_t GetInterval() const { return m_interval; }
    int32_t GetPendingRemovals() const { return m_pendingRemovals; }
    CTaskList* GetParticleList() { return &m_particles; }
    const CAlphaPlane* GetMask() const { return m_mask; }
    CDirectDrawSurface* GetScene() const { return m_scene; }
    const CMatrix& GetView() const { return m_view; }
    const float* GetWorldSize() const { return m_worldSize; }

protected:
    // A new particle placed by Respawn, with the current mask and threshold.
    virtual CWeatherParticle* MakeParticle() = 0;
    // The pictures of the start, before its particles are made.
    virtual void LoadPictures() {}
    // Stores the start's parameters, lists the task, makes `count` particles and the view; the
    // first physics step comes two intervals later. False (nothing changed) while running or for
    // a count below 1.
    bool Begin(int32_t count, CDirectDrawSurface* scene, CAlphaPlane* mask, float threshold);
    // The frame: the view, the scene picture under the particles, then physics on an update frame
    // (every frame with `everyFrame`) and the drawing.
    void RunFrame(bool everyFrame);
    void BuildView();
    void AddParticles(int32_t n);
    // What a new particle reads; `wind` null for rain.
    weather::ParticleRefs Refs(const CVector* wind) const;

    float m_threshold = 0;
    float m_worldSize[3] = {10.0f, 10.0f, 10.0f};
    CTaskList m_particles;
    CVector m_cameraPosition{0, 0, -2.0f};
    CVector m_cameraDirection{0, 0, 0};
    CMatrix m_view{CMatrix::kIdentity};
    CDirectDrawSurface* m_scene = nullptr;
    CAlphaPlane* m_mask = nullptr;
    weather::Stage m_stage;
    uint32_t m_lastUpdate = 0;
    int32_t m_count = 0;
    uint32_t m_running = 0;
    int32_t m_interval = 0;
    int32_t m_pendingRemovals = 0;
    uint32_t m_drawing = 1;

private:
    void PutSceneBack();
    // Kills invisible particles while removals are pending.
    void RemoveSurplus();
};
