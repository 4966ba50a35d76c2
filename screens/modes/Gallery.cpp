/*
 * Turns mouse messages into hover, pressed and state words and lets the per-frame Update act on
 * them for the galleries of the extras menu. EventProc only notes the hover and the button, and
 * passes releases to the derived class, which picks a new state; Update then draws the idle
 * picture, leaves, or hands over to OtherState. Hit tests and drawing read the same button table
 * and slot grid, so a change of place in one table moves both.
 */
#include "screens/modes/Gallery.h"

#include "engine/image/DirectDrawSurface.h"
#include "game/app/GameApp.h"
#include "screens/effects/CrossEffect.h"
#include "screens/modes/ModeAdd.h"

namespace {

// Drawn only while hovered, opaque: 168 x 56 for the two back buttons, 56 x 40 for the pages.
struct CommonButton {
    // The pointer's rectangle starts one pixel inside the drawn one: the first button is drawn
    // from 632, 57 and tested from 633, 58.
    RECT rect;
    POINT at, size, cell, pressedCell;
};
// In the order of the codes from kBack on, because both users index it with code - 1.
const CommonButton kCommon[] = {
    {{633, 58, 800, 113}, {632, 57}, {168, 56}, {168, 288}, {168, 344}},
    {{633, 1, 800, 56}, {632, 0}, {168, 56}, {0, 288}, {0, 344}},
    {{258, 100, 313, 139}, {257, 99}, {56, 40}, {336, 288}, {336, 288}},
    {{488, 100, 543, 139}, {487, 99}, {56, 40}, {392, 288}, {392, 288}},
};

constexpr uint8_t kVeilLevel = 128;

}  // namespace

CGallery::CGallery(CDirectDrawSurface* surfaces, int32_t count, int32_t leaving)
    : CScreenTask(surfaces, count, kNone, kIdle), m_leaving(leaving) {}

CCrossEffect* CGallery::Fade() { return GameApp()->GetCrossEffect(1); }

LRESULT CGallery::EventProc(HWND, UINT message, WPARAM, LPARAM) {
    if (m_link.IsStopped() || message < WM_MOUSEMOVE || message > WM_RBUTTONUP) return 0;
    switch (message) {
    case WM_MOUSEMOVE: {
        const POINT at = MousePosition();
        // The releases act on this word and do not test the position again.
        m_hover = HitTest(at.x, at.y);
        return 0;
    }
    case WM_LBUTTONDOWN:
        m_pressed = 1;
        return 0;
    case WM_LBUTTONUP:
        m_pressed = 0;
        return OnLeftUp();
    case WM_RBUTTONUP:
        return OnRightUp();
    default:
        return 0;
    }
}

uint32_t CGallery::Update() {
    if (!Prologue()) return 0;
    // A yes to the question leaves for the title, not for the extras menu.
    if (TakeReturnAnswer(m_leaving) && m_state == m_leaving) GameApp()->GetModeAdd()->RequestClose();
    // The opening fade makes the gallery wait, so this state is first seen when the fade is over.
    if (m_state == kFadeIn) {
        m_state = kIdle;
    } else if (m_state == kIdle) {
        Draw(BackSurface());
    } else if (m_state == m_leaving) {
        Leave();
    } else {
        OtherState();
    }
    return 0;
}

void CGallery::FadeToSelf(bool wait) {
    // The screen is saved before anything new is drawn; the fade needs both pictures whole while
    // it writes the back surface.
    CDirectDrawSurface* old = WorkSurface(2);
    CopyBack(old);
    CDirectDrawSurface* grid = WorkSurface(1);
    Draw(grid);
    CCrossEffect* fade = Fade();
    fade->Start(kFadeMs, BackSurface(), old, grid, 1, nullptr);
    fade->SetClickSkip(1);
    if (wait) WaitOn(fade->GetWaitLink());
}

int32_t CGallery::HitTestCommon(int32_t x, int32_t y, int32_t last) {
    for (int32_t code = kBack; code <= last; ++code)
        if (Contains(kCommon[code - 1].rect, x, y)) return code;
    return kNone;
}

void CGallery::DrawCommon(CDirectDrawSurface* target, CDirectDrawSurface* sheet, int32_t last) const {
    if (m_hover < kBack || m_hover > last) return;
    const CommonButton& b = kCommon[m_hover - 1];
    const POINT cell = m_pressed == 1 ? b.pressedCell : b.cell;
    target->Blt(b.at.x, b.at.y, b.size.x, b.size.y, sheet, cell.x, cell.y, 0);
}

int32_t CGallery::HitTestSlots(const SlotGrid& grid, int32_t page, int32_t count, int32_t x, int32_t y) {
    for (int32_t k = 0; k < grid.slots; ++k) {
        // Entries run on across pages, so the first missing one ends the loop: with 20 slots and
        // 23 entries, page 2 answers for slots 0 to 2 only.
        if ((page - 1) * grid.slots + k >= count) break;
        const int32_t left = grid.xs[k % grid.columns], top = grid.ys[k / grid.columns];
        // The edges count as outside: a slot at 60 that is 120 wide takes x from 61 to 179.
        if (left + 1 <= x && x < left + grid.width && top + 1 <= y && y < top + grid.height) return kFirstSlot + k;
    }
    return kNone;
}

void CGallery::DrawGrid(CDirectDrawSurface* target, const SlotGrid& grid, CDirectDrawSurface* page,
                        CDirectDrawSurface* sheet, CDirectDrawSurface* thumbnails, int32_t pageNumber, int32_t count,
                        const int32_t* unlocked) const {
    target->Blt(0, 0, kWidth, kHeight, page, 0, 0, 0);
    for (int32_t k = 0; k < grid.slots; ++k) {
        if ((pageNumber - 1) * grid.slots + k >= count) break;
        const int32_t x = grid.xs[k % grid.columns], y = grid.ys[k / grid.columns];
        if (unlocked[k]) {
            const int32_t cx = (k % grid.columns) * grid.cellStrideX + grid.cellInset;
            const int32_t cy = (k / grid.columns) * grid.cellStrideY + (pageNumber - 1) * grid.pageStride + grid.cellInset;
            target->Blt(x, y, grid.width, grid.height, thumbnails, cx, cy, 1);
        } else {
            target->Blt(x, y, grid.width, grid.height, page, x, y, 0);
        }
        if (m_hover == kFirstSlot + k) target->FillRectAlpha(x, y, grid.width, grid.height, kVeilLevel, 255, 255, 255);
    }
    DrawCommon(target, sheet, kNextPage);
}

int32_t CGallery::TurnPage(int32_t page, int32_t pages, int32_t code) {
    // Any code but kPreviousPage turns forward. Of three pages, 1 goes back to 3 and 3 goes on to
    // 1; a single page stays.
    if (code == kPreviousPage) return page <= 1 ? pages : page - 1;
    return page >= pages ? 1 : page + 1;
}
