// What the three galleries of the extras menu share: the gallery cross-fade, the buttons back to
// the extras menu and to the title (and the page buttons of the picture grids), the answer of the
// return-to-title question, and the grid of thumbnails that the CG and scene galleries page through.
#pragma once

#include <cstdint>

#include "screens/ScreenTask.h"

class CCrossEffect;
class CDirectDrawSurface;

class CGallery : public CScreenTask {
public:
    enum Common : int32_t { kNone = 0, kBack = 1, kToTitle = 2, kPreviousPage = 3, kNextPage = 4, kFirstSlot = 5 };
    enum State : int32_t { kFadeIn = 1, kIdle = 2 };
    static constexpr uint32_t kFadeMs = 500;

    // Nothing while the gallery waits or for messages outside the mouse's; the hover on every
    // move, the pressed word, then the gallery's own acts on the releases.
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    // The picture the gallery shows in its idle state.
    virtual void Draw(CDirectDrawSurface* target) = 0;

protected:
    // A grid of thumbnails: the slots' places on the screen, their size and where a slot's cell
    // lies in the thumbnail sheet for a page.
    struct SlotGrid {
        int32_t slots, columns, width, height;
        const int32_t* xs;
        const int32_t* ys;
        int32_t cellStrideX, cellStrideY, pageStride, cellInset;
    };

    CGallery(CDirectDrawSurface* surfaces, int32_t count, int32_t leaving);

    static CCrossEffect* Fade();
    // The frame every gallery shares: the pending answer, the fade-in's end, the idle picture and
    // the leaving state; the gallery's own states go to OtherState.
    uint32_t Update();
    virtual void OtherState() {}
    // Leaves for the extras menu (or, after RequestClose, the title).
    virtual void Leave() = 0;
    virtual LRESULT OnLeftUp() = 0;
    virtual LRESULT OnRightUp() = 0;

    // The gallery drawn afresh fades in over what the screen shows; with `wait` the gallery
    // sleeps until the fade ends.
    void FadeToSelf(bool wait = true);
    // Buttons 1 up to `last` of the common row, hit-tested and drawn from the parts sheet.
    static int32_t HitTestCommon(int32_t x, int32_t y, int32_t last);
    void DrawCommon(CDirectDrawSurface* target, CDirectDrawSurface* sheet, int32_t last) const;

    // The slots of page `page` whose entries exist (entry below `count`), tested like buttons.
    static int32_t HitTestSlots(const SlotGrid& grid, int32_t page, int32_t count, int32_t x, int32_t y);
    // The page picture, each existing slot's thumbnail when `unlocked` says so (else what the page
    // has there), the hover veil over the slot under the pointer, then the common buttons.
    void DrawGrid(CDirectDrawSurface* target, const SlotGrid& grid, CDirectDrawSurface* page,
                  CDirectDrawSurface* sheet, CDirectDrawSurface* thumbnails, int32_t pageNumber, int32_t count,
                  const int32_t* unlocked) const;
    // Previous or next page with wrap-around.
    static int32_t TurnPage(int32_t page, int32_t pages, int32_t code);
    // count / perPage + 1 pages for a positive count (a full last page is followed by an empty
    // one), else 1.
    static int32_t PageCount(int32_t count, int32_t perPage) { return count > 0 ? count / perPage + 1 : 1; }

private:
    int32_t m_leaving;
};
