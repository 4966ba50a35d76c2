// The task that puts the message windows and the page-wait icon on the back surface each frame,
// after the game main task and before the display.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "engine/task/Task.h"

class CTaskList;

// What the drawer asks of the game main task.
class CMesWinHost {
public:
    virtual ~CMesWinHost() = default;
    // 1 in the normal display state.
    virtual int32_t GetTaskState() const = 0;
    // The script state's window-display switch.
    virtual uint32_t GetWinDisplay() const = 0;
    virtual void DrawWindows(CDirectDrawSurface* target) = 0;
    virtual void DrawWaitIcon(CDirectDrawSurface* target) = 0;
};

class CMesWinDraw : public CTask {
public:
    static constexpr uint32_t kPriority = 0xA0000000u;

    CMesWinDraw();

    // Into the application's task list (a second addition is refused there); shown := 1.
    void Start();
    void Start(CTaskList* list);
    // Phase 0. Nothing while suspended; while shown: the windows in the normal display state
    // with the window-display switch on, then the wait icon. 0.
    uint32_t Draw();

    void SetHost(CMesWinHost* host) { m_host = host; }
    // Null: the display's back surface.
    void SetTarget(CDirectDrawSurface* target) { m_target = target; }
    uint32_t GetSuspended() const { return m_suspended; }
    void SetSuspended(uint32_t value) { m_suspended = value; }
    uint32_t GetShown() const { return m_shown; }
    void SetShown(uint32_t value) { m_shown = value; }

private:
    uint32_t m_suspended = 0;
    uint32_t m_shown = 0;
    CMesWinHost* m_host = nullptr;
    CDirectDrawSurface* m_target = nullptr;
};
