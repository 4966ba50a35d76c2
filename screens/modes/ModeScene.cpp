/*
 * Runs the paged scene gallery and hands a chosen scene over to the game main task. Start loads
 * the sheets and the current page; LoadPage also fills m_unlocked, which Draw reads instead of
 * evaluating the unlock variables itself. A click on an unlocked thumbnail just sets kToReplay;
 * the frames then fade to black and go on to kReplay, which suspends the gallery and starts the
 * script. Start leaves m_page as it is, so the gallery reopens where it was.
 */
#include "screens/modes/ModeScene.h"

#include <string>

#include "game/app/GameApp.h"
#include "game/app/MenuItems.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "screens/effects/CrossEffect.h"
#include "screens/modes/ExtraData.h"
#include "screens/modes/ModeAdd.h"

namespace {

// Four columns by two rows give the kSlots (8) cells of a page, so a change here goes with kSlots
// and kGrid.
constexpr int32_t kSlotX[] = {27, 222, 419, 616};
constexpr int32_t kSlotY[] = {180, 405};

enum Surface { kPage, kParts, kThumbnails };

}  // namespace

const CGallery::SlotGrid CModeScene::kGrid = {kSlots, 4, 160, 120, kSlotX, kSlotY, 160, 120, 240, 0};

CModeScene::CModeScene() : CGallery(m_pictures, 3, kLeaving) {
    SetHandler(0, &CModeScene::Update);
    SetName("CModeScene::EventProc");
}

CModeScene::~CModeScene() = default;

void CModeScene::Start(CDirectDrawSurface*) {
    CGameApp* app = GameApp();
    app->GetGameMain()->SetSceneMode(1, 0);
    app->SetMenuItemText(menu::kReturnToTitle, "ﾀｲﾄﾙへ戻る(&R)");
    m_pageCount = PageCount(app->GetExtraData()->GetSceneCount(), kSlots);
    Open();
    ResetWords(kFadeIn);
    ReleasePictures();
    LoadPicture(m_pictures[kParts], "addmode_parts.bmp");
    LoadPicture(m_pictures[kThumbnails], "kaiso_samnail.bmp");
    // Needs m_pageCount from above, as LoadPage ignores a page beyond it.
    LoadPage(m_page);
    FadeToSelf();
    EnableScreenMenus(0);
}

void CModeScene::Finish() {
    CScreenTask::Finish();
    GameApp()->GetGameMain()->SetSceneMode(0, 0);
    EnableScreenMenus(0);
}

// Sets the end marks itself, because Finish would also reset the scene mode and wake the extras
// menu during the replay.
void CModeScene::Suspend() {
    ReleasePictures();
    SetKill(1);
    SetRemoved(1);
    m_link.SetStopped(1);
    CGameApp* app = GameApp();
    app->EnableMenuItem(menu::kReturnToTitle, 1);
    app->EnableMenuItem(menu::kOptionPages, 1);
    app->EnableMenuItem(menu::kSave, 0);
    app->EnableMenuItem(menu::kLoad, 0);
}

void CModeScene::Leave() {
    Finish();
    m_state = 0;
}

int32_t CModeScene::IsEntryUnlocked(int32_t entry) {
    CGameApp* app = GameApp();
    const CExtraData* tables = app->GetExtraData();
    // The last page asks for entries past the table: with 10 scenes page 2 covers 8 to 15, and 10
    // to 15 stop here as locked before GetScene is indexed.
    if (entry < 0 || entry >= tables->GetSceneCount()) return 0;
    return app->GetScript()->EvalOperand(tables->GetScene(entry).unlock) == 1 ? 1 : 0;
}

void CModeScene::LoadPage(int32_t page) {
    if (page < 1 || page > m_pageCount) return;
    LoadPicture(m_pictures[kPage], ("kaiso_p" + std::to_string(page) + ".bmp").c_str());
    for (int32_t k = 0; k < kSlots; ++k) m_unlocked[k] = IsEntryUnlocked((page - 1) * kSlots + k);
}

int32_t CModeScene::HitTest(int32_t x, int32_t y) const {
    const int32_t slot = HitTestSlots(kGrid, m_page, GameApp()->GetExtraData()->GetSceneCount(), x, y);
    return slot != kNone ? slot : HitTestCommon(x, y, kNextPage);
}

void CModeScene::Draw(CDirectDrawSurface* target) {
    DrawGrid(target, kGrid, &m_pictures[kPage], &m_pictures[kParts], &m_pictures[kThumbnails], m_page,
             GameApp()->GetExtraData()->GetSceneCount(), m_unlocked);
}

LRESULT CModeScene::OnClick(int32_t code) {
    switch (code) {
    case kBack:
        m_state = kLeaving;
        return 1;
    case kToTitle:
        m_state = kLeaving;
        GameApp()->GetModeAdd()->RequestClose();
        return 1;
    case kPreviousPage:
    case kNextPage:
        m_page = TurnPage(m_page, m_pageCount, code);
        LoadPage(m_page);
        FadeToSelf();
        return 1;
    default:
        if (code < kFirstSlot || code >= kFirstSlot + kSlots) return 0;
        // Entries count from 0: on page 2 the third thumbnail is 1 x 8 + 2 = 10.
        m_selected = (m_page - 1) * kSlots + code - kFirstSlot;
        if (!IsEntryUnlocked(m_selected)) return 0;
        m_state = kToReplay;
        return 1;
    }
}

void CModeScene::OtherState() {
    if (m_state == kToReplay) {
        CDirectDrawSurface* old = WorkSurface(2);
        CopyBack(old);
        CDirectDrawSurface* black = WorkSurface(1);
        FillBlack(black);
        FadeTo(Fade(), kFadeMs, old, black, 0, kReplay);
    } else if (m_state == kReplay) {
        StartReplay();
    }
}

void CModeScene::StartReplay() {
    Suspend();
    CGameApp* app = GameApp();
    const std::string file = std::string(app->GetExtraData()->GetScene(m_selected).script) + ".txt";
    CGameMain* story = app->GetGameMain();
    story->StartScript(file.c_str());
    story->Start();
    // The scene goes over counted from 1, entry 10 as 11, because Start and Finish pass 0 for no
    // scene.
    story->SetSceneMode(1, m_selected + 1);
    app->SetSceneReplay(1);
    app->StopBgm();
}

LRESULT CModeScene::OnLeftUp() { return OnClick(m_hover); }

LRESULT CModeScene::OnRightUp() {
    // Outside kIdle a right click is ignored, so it can't turn a replay already chosen into a
    // leave.
    if (m_state != kIdle) return 0;
    m_state = kLeaving;
    return 1;
}
