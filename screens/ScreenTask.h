// The shape every full screen shares: a task stepped once a frame (phase 0 is its Update), a
// receiver of the mouse and the waiting end of a wait link. A screen draws its whole picture onto
// the back surface itself, fades to a new picture through a cross-fade effect, and can start a
// child screen and sleep until it ends.
#pragma once

#include <cstdint>

#include "engine/task/Task.h"
#include "engine/task/WaitLink.h"
#include "engine/window/EventReceiver.h"
#include "platform/Win32.h"

class CCrossEffect;
class CDirectDrawSurface;

// A button of a screen: its pointer rectangle, and where its hover and pressed cells of the
// parts sheet come from and go to (each cell the rectangle's size).
struct ScreenButton {
    int32_t code;
    RECT rect;
    POINT hoverCell, hoverAt;
    POINT pressedCell, pressedAt;
};

class CScreenTask : public CTask, public CEventReceiver {
public:
    static constexpr uint32_t kPriority = 0x70000000;
    static constexpr int32_t kWidth = 800, kHeight = 600;

    ~CScreenTask() override;
    CScreenTask(const CScreenTask&) = delete;
    CScreenTask& operator=(const CScreenTask&) = delete;

    // Nothing while the screen waits; the hover on every move, the pressed word, then the
    // screen's own act on a release or a right-button release in its idle state. Never consumes.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The menu's and the key's return to title while this screen runs and no question is open:
    // asks, keeps the answer for the next Update and gives 1; otherwise 0.
    uint32_t ConfirmReturnToTitle();

    CWaitLink* GetWaitLink() { return &m_link; }
    int32_t GetState() const { return m_state; }
    int32_t GetHover() const { return m_hover; }
    int32_t IsPressed() const { return m_pressed; }
    uint32_t IsListed() const;

    // A half-open rectangle (left <= x < right, top <= y < bottom) holds the pointer for a test;
    // a look is drawn only while the pointer is strictly inside.
    static bool Contains(const RECT& r, int32_t x, int32_t y) {
        return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
    }
    static bool StrictlyInside(const RECT& r, int32_t x, int32_t y) {
        return r.left < x && x < r.right && r.top < y && y < r.bottom;
    }
    // The last position the mouse object kept.
    static POINT MousePosition();
    // The menu items that a running screen greys: return to title, save, load, the option pages.
    static void EnableScreenMenus(uint32_t enable);
    // Work surface 1 or 2 of the application, made 800 x 600 in system memory when it is not.
    static CDirectDrawSurface* WorkSurface(int n);
    static CDirectDrawSurface* BackSurface();
    // A button in its look from the current mouse position: the background's own rectangle onto
    // itself, the hover cell while the pointer is strictly inside, the pressed cell while also
    // pressed. `mode` 1 keys out pure green.
    static void DrawButton(CDirectDrawSurface* target, CDirectDrawSurface* background, CDirectDrawSurface* sheet,
                           const ScreenButton& button, int32_t pressed, int32_t mode);

protected:
    // `none` is the hover value of a point outside every button; `idle` the idle state's number.
    CScreenTask(CDirectDrawSurface* surfaces, int32_t count, int32_t none, int32_t idle);

    // Start's listing: the receiver (game kind), the task (at 0x70000000 for a full screen), the
    // link running.
    void Open(uint32_t priority = kPriority);
    // The screen's words as Start leaves them.
    void ResetWords(int32_t state);
    // Releases the surface and loads it by bare name from the picture archive; a missing picture
    // leaves it empty, and blits from it draw nothing.
    static void LoadPicture(CDirectDrawSurface& surface, const char* name);
    void ReleasePictures();
    // Update's prologue: the link's resume taken; false while the screen waits.
    bool Prologue();
    // The answer of the question ConfirmReturnToTitle asked, once: on yes the story stops and
    // the state becomes `leaving`, otherwise the idle state. False when none is pending.
    bool TakeReturnAnswer(int32_t leaving);

    // The old picture into `into`: the whole back surface.
    static void CopyBack(CDirectDrawSurface* into);
    static void FillBlack(CDirectDrawSurface* into);
    // The fade recipe: `fade` cross-fades the back surface from `from` to `to` over `ms`, this
    // screen waits on it and carries on in `next`.
    void FadeTo(CCrossEffect* fade, uint32_t ms, CDirectDrawSurface* from, CDirectDrawSurface* to, uint32_t clickSkip,
                int32_t next);
    // This screen sleeps until the child behind `child` signals.
    void WaitOn(CWaitLink* child);
    // The shared end: pictures released, the task and the receiver gone, the link stopped and the
    // waiter woken. The screen's own closing steps follow.
    void Finish();

    // The screen's pointer test of a client point.
    virtual int32_t HitTest(int32_t x, int32_t y) const = 0;
    // A left-button or right-button release in the idle state.
    virtual void OnRelease() {}
    virtual void OnRightRelease() {}

    CWaitLink m_link;
    CDirectDrawSurface* m_surfaces;
    int32_t m_surfaceCount;
    int32_t m_state = 1;
    int32_t m_hover;
    int32_t m_pressed = 0;
    int32_t m_confirmPending = 0;

private:
    int32_t m_none;
    int32_t m_idle;
};
