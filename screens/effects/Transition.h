// The shape every transition and screen effect shares: a task stepped once a frame (phase 0 is
// its Update), a receiver that lets the player cut it short, and the child end of a wait link
// that wakes its starter at the finish.
#pragma once

#include <cstdint>

#include "engine/task/Task.h"
#include "engine/task/WaitLink.h"
#include "engine/window/EventReceiver.h"

// N levels over D ms: the level advances by stepsPerMs every msPerStep ms (both at least 1), so
// the real running time differs from D.
struct LevelTiming {
    uint32_t msPerStep;
    uint32_t stepsPerMs;
};
// D of 0 counts as 1.
LevelTiming ComputeLevelTiming(uint32_t duration, uint32_t levels);
// min(levels - 1, stepsPerMs x (elapsed / msPerStep)).
uint32_t LevelAt(const LevelTiming& timing, uint32_t elapsed, uint32_t levels);

// A scale run from `from` to `to` over D ms: range = |to - from|, ms per step = D / range and
// units per step = range / D, each truncated toward zero and at least 1.
struct ScaleTiming {
    uint32_t msPerStep;
    float stepsPerMs;
    float from, to;
    bool growing;
};
// D of 0 counts as 1. The caller refuses from equal to to before.
ScaleTiming ComputeScaleTiming(uint32_t duration, float from, float to);
// from +- stepsPerMs x (elapsed / msPerStep), clamped to `to`.
float ScaleAt(const ScaleTiming& timing, uint32_t elapsed);

class CTransition : public CTask, public CEventReceiver {
public:
    CTransition();
    ~CTransition() override;
    CTransition(const CTransition&) = delete;
    CTransition& operator=(const CTransition&) = delete;

    // Enter key-up or a left-button release asks for a skip while click-skippable. Never consumes.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void SetClickSkip(uint32_t value) { m_clickSkip = value; }
    CWaitLink* GetWaitLink() { return &m_link; }
    uint32_t IsSkipRequested() const { return m_skipRequest; }

protected:
    // Lists the receiver (game kind) and the task (priority 0x80000000), un-stops the link and
    // clears the skip request.
    void Activate();
    // Activate, then the effect-running flag. The notify flag is stored first.
    void Begin(uint32_t notify);
    // A Start that cannot run: the flag is cleared so that a starter checking the result goes on.
    uint32_t Refuse();
    // The shared end body: signal when asked, kill the task, drop the receiver, stop, clear the flag.
    void Finish();
    // The same end for a wait that never raised the effect-running flag: the flag stays.
    void FinishWait();
    // Update contract steps 1 and 2: false while the effect is idle.
    bool IsRunning();
    // Step 3: true once for a pending skip request, which it clears.
    bool TakeSkip();
    void RequestSkip() { m_skipRequest = 1; }
    // For effects that list themselves with Activate and leave the effect-running flag alone.
    void SetNotify(uint32_t notify) { m_notify = notify; }
    uint32_t IsClickSkippable() const { return m_clickSkip; }

private:
    CWaitLink m_link;
    uint32_t m_skipRequest = 0;
    uint32_t m_clickSkip = 0;
    uint32_t m_notify = 0;
};
