// A timed wait that Enter or a click can cut short when its starter allows it; the opening
// holds each picture with it.
#pragma once

#include <cstdint>

#include "screens/effects/Transition.h"

class CWaitTask : public CTransition {
public:
    CWaitTask();
    ~CWaitTask() override;

    // Lists the wait for `ms` from now; the starter then links it and sets the click skip.
    void Start(uint32_t ms);
    // The shared skips, and the skipped word. Never consumes.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    uint32_t WasSkipped() const { return m_skipped; }

private:
    uint32_t Update();

    uint32_t m_duration = 0;
    uint32_t m_startTime = 0;
    uint32_t m_skipped = 0;
};
