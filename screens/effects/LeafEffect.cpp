/*
 * Feeds the snow effect with leaves of one kind. Start picks the kind, LoadPictures fills the
 * strips of all kinds, and MakeParticle hands each new leaf a pointer to its strip in m_leaves.
 */
#include "screens/effects/LeafEffect.h"

#include "game/app/GameApp.h"
#include "platform/Random.h"

CLeafEffect::CLeafEffect() {
    SetName("CLeafEffect");
    SetHandler(0, &CLeafEffect::Update);
}

CLeafEffect::~CLeafEffect() = default;

void CLeafEffect::Start(int32_t count, CDirectDrawSurface* scene, int32_t kind, CAlphaPlane* mask, float threshold) {
    if (IsRunning() || count < 1) return;
    // There are three kinds of strips; a missing argument (-1) or any other number is the first.
    m_kind = kind >= 0 && kind <= 2 ? kind : 0;
    Begin(count, scene, mask, threshold);
}

void CLeafEffect::LoadPictures() {
    m_wind.Zero();
    for (int32_t t = 0; t < CFallingObject::kTypes; ++t) {
        m_leaves[t].Release();
        m_leaves[t].Load(CFallingObject::kLeafTypes[t].picture, GameApp()->GetPictArchive());
    }
}

void CLeafEffect::Stop() {
    if (!IsRunning()) return;
    // Leaves hold plain pointers to the strips, so the base stops before these are released.
    CSnowEffect::Stop();
    for (CDirectDrawSurface& leaf : m_leaves) leaf.Release();
}

CWeatherParticle* CLeafEffect::MakeParticle() {
    // Kind 1 gives types 3 to 5, one of its three strips at random.
    const int32_t type = nuv::Rand() % 3 + 3 * m_kind;
    return new CFallingObject(Refs(&m_wind), type, &m_leaves[type]);
}

uint32_t CLeafEffect::Update() {
    RunFrame(true);
    return 0;
}
