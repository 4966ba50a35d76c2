/*
 * Pages through the CG thumbnails and shows the pictures of an unlocked entry one after another.
 * OnClick chooses the entry and calls ShowPicture for its first picture; in the viewer each
 * further left click calls it again, with m_pictureIndex and m_scrollStep telling what comes next.
 * ShowPicture returns 0 when nothing is left, and OnLeftUp then calls it with -1 to go back to the
 * grid. Locks are read from the script's system data at each drawing and click, so no copy of them
 * can go stale.
 */
#include "screens/modes/ModeCg.h"

#include <string>

#include "game/app/GameApp.h"
#include "game/data/PictureSeen.h"
#include "game/script/Script.h"
#include "screens/effects/CrossEffect.h"
#include "screens/effects/ScrollEffect.h"
#include "screens/modes/ExtraData.h"
#include "screens/modes/ModeAdd.h"

namespace {

constexpr int32_t kSlotX[] = {60, 200, 340, 480, 620};
// The rows are 105, 106 and 105 apart, which is why they are listed and not computed.
constexpr int32_t kSlotY[] = {168, 273, 379, 484};

enum Surface { kPage, kParts, kThumbnails, kViewed };

}  // namespace

// Slot 7 of page 2 takes its thumbnail from 2 * 140 + 4 = 284 and 105 + 416 + 4 = 525. A page's
// last row of cells ends at 315 + 4 + 90 = 409, inside the 416 of its stride.
const CGallery::SlotGrid CModeCg::kGrid = {kSlots, 5, 120, 90, kSlotX, kSlotY, 140, 105, 416, 4};

CModeCg::CModeCg() : CGallery(m_pictures, 4, kLeaving) {
    SetHandler(0, &CModeCg::Update);
    SetName("CModeCg::EventProc");
}

CModeCg::~CModeCg() = default;

void CModeCg::Start(CDirectDrawSurface*) {
    CGameApp* app = GameApp();
    m_pageCount = PageCount(app->GetExtraData()->GetCgCount(), kSlots);
    Open();
    m_page = 1;
    ResetWords(kFadeIn);
    m_selected = 0;
    ReleasePictures();
    LoadPicture(m_pictures[kParts], "addmode_parts.bmp");
    LoadPicture(m_pictures[kThumbnails], "cgmode_samnail.bmp");
    LoadPage(1);
    // Draws the grid, so the page number and the three grid pictures must be in place first.
    FadeToSelf();
    EnableScreenMenus(0);
    Fade()->ClearSkipped();
    app->GetScrollEffect()->ClearSkipped();
}

void CModeCg::Finish() { CScreenTask::Finish(); }

void CModeCg::Leave() {
    Finish();
    m_state = 0;
}

void CModeCg::LoadPage(int32_t page) {
    // A page out of range keeps the picture already loaded.
    if (page < 1 || page > m_pageCount) return;
    LoadPicture(m_pictures[kPage], ("cgmode_p" + std::to_string(page) + ".bmp").c_str());
}

// One seen picture unlocks the whole entry. Empty names are passed over and a picture without a
// flag counts as unseen. An entry outside the table is locked, which Draw relies on for the slots
// past the last entry.
int32_t CModeCg::IsEntryUnlocked(int32_t entry) const {
    CGameApp* app = GameApp();
    const CExtraData* tables = app->GetExtraData();
    if (entry < 0 || entry >= tables->GetCgCount()) return 0;
    SystemData& seen = app->GetScript()->GetGameData().GetSystemData();
    const ExtraCgEntry& slot = tables->GetCg(entry);
    for (int32_t k = 0; k < slot.count; ++k) {
        if (!slot.pictures[k].name[0]) continue;
        const uint32_t* flag = PictureSeenFlag(seen, app->GetPictArchive(), (std::string(slot.pictures[k].name) + ".bmp").c_str());
        if (flag && *flag) return 1;
    }
    return 0;
}

int32_t CModeCg::HitTest(int32_t x, int32_t y) const {
    const int32_t slot = HitTestSlots(kGrid, m_page, GameApp()->GetExtraData()->GetCgCount(), x, y);
    return slot != kNone ? slot : HitTestCommon(x, y, kNextPage);
}

void CModeCg::Draw(CDirectDrawSurface* target) {
    int32_t unlocked[kSlots];
    for (int32_t k = 0; k < kSlots; ++k) unlocked[k] = IsEntryUnlocked((m_page - 1) * kSlots + k);
    DrawGrid(target, kGrid, &m_pictures[kPage], &m_pictures[kParts], &m_pictures[kThumbnails], m_page,
             GameApp()->GetExtraData()->GetCgCount(), unlocked);
}

LRESULT CModeCg::OnClick(int32_t code) {
    switch (code) {
    case kNone:
        return 0;
    case kBack:
        // The break leads to the fade below, which the gallery waits for, so Leave comes only
        // after it.
        m_state = kLeaving;
        break;
    case kToTitle:
        m_state = kLeaving;
        GameApp()->GetModeAdd()->RequestClose();
        break;
    case kPreviousPage:
    case kNextPage:
        m_page = TurnPage(m_page, m_pageCount, code);
        LoadPage(m_page);
        break;
    default:
        if (code < kFirstSlot || code >= kFirstSlot + kSlots) return 0;
        // Code 7 on page 1 is slot 2 and entry 2; each later page adds kSlots.
        m_selected = (m_page - 1) * kSlots + code - kFirstSlot;
        // ShowPicture starts from these two, so they must be reset before the call.
        m_pictureIndex = 0;
        m_scrollStep = 0;
        // The viewer state is set only when a picture really started; otherwise the gallery stays
        // idle.
        if (IsEntryUnlocked(m_selected) && ShowPicture(m_selected) == 1) {
            m_state = kViewer;
            return 1;
        }
        break;
    }
    // A locked thumbnail, too, only fades the grid onto itself.
    FadeToSelf();
    return 1;
}

// Starts the next step of an entry and returns 1, or 0 when there is none; -1 closes the viewer.
int32_t CModeCg::ShowPicture(int32_t entry) {
    CGameApp* app = GameApp();
    CCrossEffect* fade = Fade();
    CScrollEffect* scroll = app->GetScrollEffect();
    if (entry == -1) {
        fade->ClearSkipped();
        scroll->ClearSkipped();
        m_state = kIdle;
        // Without the wait the gallery is not put to sleep for this fade.
        FadeToSelf(false);
        return 0;
    }
    const CExtraData* tables = app->GetExtraData();
    if (entry < 0 || entry >= tables->GetCgCount()) return 0;
    const ExtraCgEntry& slot = tables->GetCg(entry);
    const int32_t i = m_pictureIndex;
    // An empty name ends the entry here, even below the count, whereas the unlock test skips it
    // and looks on.
    if (i >= slot.count || !slot.pictures[i].name[0]) return 0;
    const ExtraCgPicture& picture = slot.pictures[i];
    LoadPicture(m_pictures[kViewed], (std::string(picture.name) + ".bmp").c_str());
    CDirectDrawSurface* old = WorkSurface(2);
    CopyBack(old);
    CDirectDrawSurface* shown = WorkSurface(1);
    // The picture's own corner is the source, so a scrolling picture fades in at the place where
    // its scroll begins.
    shown->Blt(0, 0, kWidth, kHeight, &m_pictures[kViewed], picture.x, picture.y, 0);
    auto fadeIn = [&](uint32_t ms) {
        fade->Start(ms, BackSurface(), old, shown, 1, nullptr);
        fade->SetClickSkip(1);
        fade->SetRightSkip(1);
        WaitOn(fade->GetWaitLink());
    };
    // A scroll that goes nowhere would start nothing and leave the viewer waiting: such a
    // picture is shown as one without a scroll.
    const bool scrolls = picture.type == 1 && (picture.x != picture.endX || picture.y != picture.endY);
    if (picture.type == 0 || (picture.type == 1 && !scrolls)) {
        fadeIn(picture.type == 0 ? static_cast<uint32_t>(picture.time) : kFirstFadeMs);
        m_pictureIndex = i + 1;
        m_scrollStep = 0;
    } else if (picture.type == 1 && m_scrollStep == 0) {
        fadeIn(kFirstFadeMs);
        // The index stays, so the next click comes back to this picture for its scroll. An entry
        // with one scrolling picture takes three clicks: the first fades it in, the second scrolls
        // it, the third finds index 1 past the end and returns to the grid.
        m_scrollStep = 1;
    } else if (picture.type == 1) {
        scroll->Start(static_cast<uint32_t>(picture.time), picture.x, picture.y, picture.endX, picture.endY,
                      BackSurface(), &m_pictures[kViewed], 1);
        scroll->SetClickSkip(1);
        scroll->SetRightSkip(1);
        WaitOn(scroll->GetWaitLink());
        m_pictureIndex = i + 1;
        m_scrollStep = 0;
    }
    return 1;
}

LRESULT CModeCg::OnLeftUp() {
    if (m_state == kIdle) {
        const LRESULT acted = OnClick(m_hover);
        if (acted) return acted;
    } else if (m_state == kViewer) {
        // EventProc drops the mouse while a fade or scroll is waited on, so a click that arrives
        // here asks for the next step.
        if (ShowPicture(m_selected) == 0) ShowPicture(-1);
        return 1;
    }
    return 0;
}

LRESULT CModeCg::OnRightUp() {
    if (m_state == kIdle) {
        m_state = kLeaving;
        return 1;
    }
    if (m_state == kViewer) {
        // Closes the entry at once, whatever pictures are still to come.
        ShowPicture(-1);
        return 1;
    }
    return 0;
}
