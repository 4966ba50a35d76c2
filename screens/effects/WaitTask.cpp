/*
 * Waits by comparing elapsed time with m_duration each frame and, with notify set to 1, signals
 * its link at the end.
 */
#include "screens/effects/WaitTask.h"

#include "engine/time/Clock.h"

CWaitTask::CWaitTask() { SetHandler(0, &CWaitTask::Update); }

CWaitTask::~CWaitTask() = default;

void CWaitTask::Start(uint32_t ms) {
    SetNotify(1);
    m_startTime = GetTime();
    m_duration = ms;
    Activate();
    m_skipped = 0;
}

LRESULT CWaitTask::EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    const uint32_t before = IsSkipRequested();
    CTransition::EventProc(hwnd, message, wParam, lParam);
    // Recorded separately because TakeSkip clears the request, while WasSkipped must still answer
    // after the wait has ended.
    if (!before && IsSkipRequested()) m_skipped = 1;
    return 0;
}

uint32_t CWaitTask::Update() {
    if (!IsRunning()) return 0;
    // Unsigned difference: the wait ends on time across the clock's wrap.
    if (TakeSkip() || GetTime() - m_startTime >= m_duration) FinishWait();
    return 0;
}
