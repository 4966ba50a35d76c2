/*
 * Turns elapsed time into fade levels or scales and carries an effect from its start to its
 * finish. Activate lists the task and opens the link; a derived Update then asks IsRunning, next
 * TakeSkip, works out its progress from the time since the start, and ends through Finish or
 * FinishWait. Window messages only set a flag, so a skip takes effect at the next Update.
 */
#include "screens/effects/Transition.h"

#include <algorithm>
#include <cmath>

#include "game/app/GameApp.h"

// For 256 levels, 1000 ms gives 1 level every 3 ms and reaches level 255 at 765 ms; 100 ms gives 2
// levels every ms and reaches it at 128 ms. levels must be at least 1.
LevelTiming ComputeLevelTiming(uint32_t duration, uint32_t levels) {
    if (duration == 0) duration = 1;
    LevelTiming t;
    t.msPerStep = duration < levels ? 1 : duration / levels;
    t.stepsPerMs = std::max<uint32_t>(1, levels / duration);
    return t;
}

uint32_t LevelAt(const LevelTiming& timing, uint32_t elapsed, uint32_t levels) {
    // The 64-bit product cannot wrap before the clamp, however long the elapsed time.
    const uint64_t level = static_cast<uint64_t>(timing.stepsPerMs) * (elapsed / timing.msPerStep);
    return static_cast<uint32_t>(std::min<uint64_t>(level, levels - 1));
}

ScaleTiming ComputeScaleTiming(uint32_t duration, float from, float to) {
    const float d = static_cast<float>(duration ? duration : 1);
    const float range = std::fabs(to - from);
    ScaleTiming t;
    // A range below one unit would step less than once a day: held at the u32 limit.
    t.msPerStep = static_cast<uint32_t>(std::clamp(std::trunc(d / range), 1.0f, 4294967040.0f));
    t.stepsPerMs = std::max(1.0f, std::trunc(range / d));
    t.from = from;
    t.to = to;
    t.growing = from < to;
    return t;
}

float ScaleAt(const ScaleTiming& timing, uint32_t elapsed) {
    const float moved = timing.stepsPerMs * static_cast<float>(elapsed / timing.msPerStep);
    return timing.growing ? std::min(timing.to, timing.from + moved) : std::max(timing.to, timing.from - moved);
}

CTransition::CTransition() {
    m_link.Reset();
    m_skipRequest = 0;
    m_clickSkip = 0;
}

CTransition::~CTransition() = default;

LRESULT CTransition::EventProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (m_link.IsStopped()) return 0;
    if (m_clickSkip && ((message == WM_KEYUP && wParam == VK_RETURN) || message == WM_LBUTTONUP)) m_skipRequest = 1;
    return 0;
}

void CTransition::Activate() {
    CGameApp* app = GameApp();
    app->GetWindow()->GetReceiverList()->Add(this, kKindGame);
    app->GetTaskList()->Add(this, 0x80000000u);
    m_link.SetStopped(0);
    // Drops a request left from an earlier run, which would otherwise end this one on its first
    // Update.
    m_skipRequest = 0;
}

void CTransition::Begin(uint32_t notify) {
    m_notify = notify;
    Activate();
    GameApp()->SetEffectRunning(1);
}

uint32_t CTransition::Refuse() {
    GameApp()->SetEffectRunning(0);
    return 0;
}

void CTransition::Finish() {
    FinishWait();
    GameApp()->SetEffectRunning(0);
}

void CTransition::FinishWait() {
    if (m_notify == 1) m_link.Signal();
    SetKill(1);
    SetRemoved(1);
    m_link.SetStopped(1);
}

bool CTransition::IsRunning() {
    return m_link.Wake();
}

bool CTransition::TakeSkip() {
    if (!m_skipRequest) return false;
    m_skipRequest = 0;
    return true;
}
