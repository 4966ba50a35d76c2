// The in-game save and load screen: twelve pages of five save slots drawn over the story. The
// game saves and loads through the save and load dialog instead; the application makes this
// screen and asks it whether it runs, but nothing starts it.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/modes/InGameScreen.h"

class CModeSaveLoad : public CInGameScreen {
public:
    // Page buttons 1 to 12, then the slot panels 13 to 17 of the current page.
    static constexpr int32_t kNone = 0, kFirstPanel = 13, kPanels = 5, kPages = 12;

    CModeSaveLoad();
    ~CModeSaveLoad() override;

    // The button or panel under a client point; page buttons are tested first.
    int32_t HitTest(int32_t x, int32_t y) const override;
    // The save slot of a panel code on a page: (page - 1) x 5 + panel, panels counted from 1;
    // 0 for a code that is no panel.
    static int32_t SlotOf(int32_t page, int32_t code);

    int32_t GetPage() const { return m_page; }
    int32_t GetMode() const { return m_mode; }
    int32_t GetSelectedSlot() const { return m_selectedSlot; }

private:
    enum Picture { kSavedScreen, kPagePicture, kPageButtons, kComposed, kPictures };
    CDirectDrawSurface m_pictures[kPictures];
    int32_t m_mode = 0;  // 0 save, 1 load
    int32_t m_page = 1;
    int32_t m_selectedSlot = 0;
};
