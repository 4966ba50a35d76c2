// The scene gallery: pages of eight thumbnails of the story's scenes, each unlocked by its
// variable. A click on an unlocked one fades to black and replays the scene's script in the game
// main task; when the replay ends, the game main task starts the gallery again on its page.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/modes/Gallery.h"

class CModeScene : public CGallery {
public:
    enum State : int32_t { kLeaving = 3, kToReplay = 4, kReplay = 5 };
    static constexpr int32_t kSlots = 8;

    CModeScene();
    ~CModeScene() override;

    // Also when a replay ends: the gallery comes back on the page it was on.
    void Start(CDirectDrawSurface* back);
    // Ends the gallery and wakes the extras menu.
    void Finish();
    // Ends the gallery for a replay; the extras menu keeps waiting.
    void Suspend();
    void Draw(CDirectDrawSurface* target) override;
    LRESULT OnClick(int32_t code);
    // The page picture and the unlocked marks of page p (1..page count); nothing otherwise.
    void LoadPage(int32_t page);
    // The extras menu opens the gallery on its first page.
    void SetPage(int32_t page) { m_page = page; }

    int32_t GetPage() const { return m_page; }
    int32_t GetPageCount() const { return m_pageCount; }
    int32_t GetSelected() const { return m_selected; }
    int32_t IsUnlocked(int32_t slot) const { return m_unlocked[slot]; }

protected:
    int32_t HitTest(int32_t x, int32_t y) const override;
    void Leave() override;
    void OtherState() override;
    LRESULT OnLeftUp() override;
    LRESULT OnRightUp() override;

private:
    static const SlotGrid kGrid;
    // 1 when the entry exists and its unlock field reads 1.
    static int32_t IsEntryUnlocked(int32_t entry);
    void StartReplay();

    CDirectDrawSurface m_pictures[3];  // page, parts sheet, thumbnail sheet
    int32_t m_page = 1;
    int32_t m_pageCount = 1;
    int32_t m_selected = 0;
    int32_t m_unlocked[kSlots] = {};
};
