/*
 * Plays the music table's tracks from a fixed board of thirteen buttons. A release hands the
 * hovered code to OnClick, which starts or stops a track or sets kLeaving, and the shared Update
 * then calls Leave. m_playing holds the button code of the track last started, not its table
 * index, with 0 for none; it outlives a stop, so the mark stays and the next click can start the
 * same track again.
 */
#include "screens/modes/ModeBgm.h"

#include <string>

#include "game/app/GameApp.h"
#include "game/app/MenuItems.h"
#include "screens/effects/CrossEffect.h"
#include "screens/modes/ExtraData.h"
#include "screens/modes/ModeAdd.h"

namespace {

// The rows of the track buttons: where a button is drawn, the pointer's rows and the sheet row
// of its pressed cell (its hover cell lies 336 lower). Codes 3 to 10 fill the left column, 11 to
// 15 the first five rows of the right one.
struct TrackRow {
    int32_t drawnY, top, bottom, sheetY;
};
constexpr TrackRow kRows[] = {
    {190, 191, 231, 412}, {230, 231, 271, 452}, {271, 272, 312, 493}, {311, 312, 352, 533},
    {351, 352, 392, 573}, {392, 393, 433, 614}, {431, 432, 472, 653}, {472, 473, 513, 694},
};
struct TrackColumn {
    int32_t firstCode, rows, left, right, drawnX, sheetX;
};
constexpr TrackColumn kColumns[] = {{3, 8, 104, 393, 103, 6}, {11, 5, 412, 701, 411, 314}};
constexpr int32_t kTrackWidth = 290, kTrackHeight = 40, kHoverOffset = 336;

}  // namespace

CModeBgm::CModeBgm() : CGallery(m_pictures, 2, kLeaving) {
    SetHandler(0, &CModeBgm::Update);
    SetName("CModeBgm::EventProc");
}

CModeBgm::~CModeBgm() = default;

void CModeBgm::Start(CDirectDrawSurface*) {
    Open();
    CGameApp* app = GameApp();
    app->StopBgmEx(1, 2000);
    m_confirmPending = 0;
    m_playing = 0;
    ResetWords(kFadeIn);
    LoadPicture(m_pictures[0], "bgm_mode.bmp");
    LoadPicture(m_pictures[1], "addmode_parts.bmp");
    // This calls Draw, so the words, m_playing and both pictures must be set by now; an old
    // m_playing would fade in with its mark.
    FadeToSelf();
    EnableScreenMenus(0);
}

void CModeBgm::Finish() {
    CScreenTask::Finish();
    CGameApp* app = GameApp();
    app->EnableMenuItem(menu::kReturnToTitle, 0);
    app->EnableMenuItem(menu::kSave, 0);
    // As the finish has always done: load and the option pages come back on the extras menu.
    app->EnableMenuItem(menu::kLoad, 1);
    app->EnableMenuItem(menu::kOptionPages, 1);
}

void CModeBgm::Leave() {
    Finish();
    // The extras menu starts its music only in its own Start, which does not run again after a
    // gallery, so it is started here. If the menu is to close, its Finish replaces this with the
    // title's music.
    GameApp()->PlayBgm("bgm012.ogg", 1, 0);
    // No state that Update acts on, so Leave is not called again.
    m_state = 0;
}

int32_t CModeBgm::HitTest(int32_t x, int32_t y) const {
    for (const TrackColumn& c : kColumns) {
        if (x < c.left || x >= c.right) continue;
        for (int32_t r = 0; r < c.rows; ++r)
            if (kRows[r].top <= y && y < kRows[r].bottom) return c.firstCode + r;
    }
    // Also reached from inside a column's width: 650, 80 is above the right column's rows and
    // gives kBack.
    return HitTestCommon(x, y, kToTitle);
}

void CModeBgm::DrawTrack(CDirectDrawSurface* target, int32_t code, bool pressedCell) {
    // Code 13 is row 2 of the right column: drawn at 411, 271 from sheet column 314, row 493 when
    // pressed or 829 when hovered.
    const TrackColumn& c = code < kColumns[1].firstCode ? kColumns[0] : kColumns[1];
    const TrackRow& r = kRows[code - c.firstCode];
    target->Blt(c.drawnX, r.drawnY, kTrackWidth, kTrackHeight, &m_pictures[1], c.sheetX,
                r.sheetY + (pressedCell ? 0 : kHoverOffset), 1);
}

void CModeBgm::Draw(CDirectDrawSurface* target) {
    target->Blt(0, 0, kWidth, kHeight, &m_pictures[0], 0, 0, 0);
    if (m_hover >= kFirstTrack && m_hover <= kLastTrack) DrawTrack(target, m_hover, m_pressed == 1);
    // The limit matters, since codes 3 and 4 are tracks here and page buttons in the picture
    // grids.
    DrawCommon(target, &m_pictures[1], kToTitle);
    // Drawn last, so the marked cell covers the hover cell when the pointer is on the same track.
    if (m_playing >= kFirstTrack && m_playing <= kLastTrack) DrawTrack(target, m_playing, true);
}

void CModeBgm::OnClick(int32_t code) {
    CGameApp* app = GameApp();
    if (code == kBack || code == kToTitle) {
        if (code == kToTitle) app->GetModeAdd()->RequestClose();
        m_state = kLeaving;
        return;
    }
    if (code < kFirstTrack || code > kLastTrack) return;
    const int32_t track = code - kFirstTrack;
    const CExtraData* tables = app->GetExtraData();
    // The board is fixed but the table may be shorter; a button without a track leaves the music
    // and the mark alone.
    if (track >= tables->GetBgmCount()) return;
    const std::string file = std::string(tables->GetBgm(track).name) + ".ogg";
    if (code != m_playing) {
        app->PlayBgm(file.c_str(), 1, 0);
        m_playing = code;
    } else if (app->IsBgmPlaying()) {
        app->StopBgm();
    } else {
        app->PlayBgm(file.c_str(), 1, 0);
    }
}

LRESULT CModeBgm::OnLeftUp() {
    if (m_state == kIdle) OnClick(m_hover);
    return 0;
}

LRESULT CModeBgm::OnRightUp() {
    if (m_state != kIdle) return 0;
    m_state = kLeaving;
    return 1;
}
