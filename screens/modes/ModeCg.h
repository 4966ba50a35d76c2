// The CG gallery: pages of twenty thumbnails of the event pictures, each shown once the player
// has seen one of its pictures, and a viewer that shows a slot's pictures one click at a time,
// each cross-faded in, or faded in and then scrolled.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/modes/Gallery.h"

class CModeCg : public CGallery {
public:
    enum State : int32_t { kViewer = 3, kLeaving = 4 };
    static constexpr int32_t kSlots = 20;
    static constexpr uint32_t kFirstFadeMs = 1000;

    CModeCg();
    ~CModeCg() override;

    void Start(CDirectDrawSurface* back);
    void Finish();
    void Draw(CDirectDrawSurface* target) override;
    // 1 when the gallery acted on the click.
    LRESULT OnClick(int32_t code);
    // The page picture of page p (1..page count); nothing otherwise.
    void LoadPage(int32_t page);
    // 1 when one of the entry's pictures has been seen.
    int32_t IsEntryUnlocked(int32_t entry) const;
    // One step of the viewer for `entry`, or -1 to close it: 1 while it goes on, 0 when the entry
    // has no picture left (the caller closes it).
    int32_t ShowPicture(int32_t entry);

    int32_t GetPage() const { return m_page; }
    int32_t GetPageCount() const { return m_pageCount; }
    int32_t GetSelected() const { return m_selected; }
    int32_t GetPictureIndex() const { return m_pictureIndex; }
    int32_t GetScrollStep() const { return m_scrollStep; }

protected:
    int32_t HitTest(int32_t x, int32_t y) const override;
    void Leave() override;
    LRESULT OnLeftUp() override;
    LRESULT OnRightUp() override;

private:
    static const SlotGrid kGrid;

    CDirectDrawSurface m_pictures[4];  // page, parts sheet, thumbnail sheet, viewed picture
    int32_t m_pageCount = 1;
    int32_t m_page = 1;
    int32_t m_selected = 0;
    int32_t m_pictureIndex = 0;
    int32_t m_scrollStep = 0;
};
