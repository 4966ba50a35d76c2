// The save and load dialog: opening, the list and its sorting, the picture and the comment, and
// the save files' paths. The player's actions are in SaveLoadDlgActions.cpp.
#include "screens/dialogs/SaveLoadDlg.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "engine/image/DirectDrawSurface.h"
#include "game/app/GameApp.h"
#include "game/data/SaveFile.h"
#include "game/script/Script.h"
#include "platform/CommCtrl.h"
#include "platform/Files.h"
#include "platform/Window.h"

namespace {

constexpr WORD kDialog = 114;
constexpr int kPicture = 1058, kComment = 1059, kList = 1065;
constexpr const char* kSaveFolder = "save\\";
constexpr const char* kEmptyDate = "0000 00/00 00:00";
constexpr const char* kNoData = "NO DATA";
constexpr COLORREF kWhite = 0xFFFFFF;

// The dialog being shown, for its procedure.
CSaveLoadDlg* g_open = nullptr;

// Sort keys and their buttons: 0 number, 1 date, 2 importance, 3 colour.
constexpr int kSortButtons[4] = {1062, 1064, 1061, 1063};

struct Tool {
    int id;
    const char* text;
};
// Button 1068 is not in this table because its text depends on the mode; WM_INITDIALOG adds it
// separately.
const Tool kTools[] = {
    {1059, "コメント入力領域"},         {1060, "コメントを決定"},   {1061, "重要度順に並び替え"},
    {1062, "番号順に並び替え"},         {1063, "設定色順に並び替え"}, {1064, "日付順に並び替え"},
    {1067, "データを保存してゲームに戻る"}, {1069, "選択中のデータを削除"}, {1070, "データの色を設定"},
    {1071, "戻る"},
};

// The table is indexed by slot number. Slots start at 1, so entry 0 belongs to no file.
SaveHeader* Slots() { return GameApp()->GetScript()->GetGameData().GetSlotTable(); }
SystemData& Settings() { return GameApp()->GetScript()->GetGameData().GetSystemData(); }
std::string BaseFolder() { return GameApp()->GetScript()->GetBasePath(); }

// Reads at most 63 bytes of a cell. The buffer starts zeroed, so a cell that yields nothing comes
// back as an empty string.
std::string CellText(HWND list, int32_t row, int32_t column) {
    char text[64] = {};
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = text;
    item.cchTextMax = sizeof text;
    SendMessageA(list, LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
    return text;
}

void SetCellText(HWND list, int32_t row, int32_t column, const char* text) {
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text);
    SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

UINT RowState(HWND list, int32_t row, UINT mask) {
    return static_cast<UINT>(SendMessageA(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), mask));
}

// The cast through intptr_t keeps a row of -1 intact in 64 bits; the list view takes -1 as a
// change to all rows.
void SetRowState(HWND list, int32_t row, UINT state, UINT mask) {
    LVITEMA item{};
    item.state = state;
    item.stateMask = mask;
    SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(static_cast<intptr_t>(row)), reinterpret_cast<LPARAM>(&item));
}

// In a list view with check boxes, state image 2 is the checked box and image 1 the unchecked one.
// SetChecked writes the same two values.
int32_t Checked(HWND list, int32_t row) {
    return RowState(list, row, LVIS_STATEIMAGEMASK) == INDEXTOSTATEIMAGEMASK(2) ? 1 : 0;
}

void SetChecked(HWND list, int32_t row, int32_t on) {
    SetRowState(list, row, INDEXTOSTATEIMAGEMASK(on ? 2 : 1), LVIS_STATEIMAGEMASK);
}

// The record's texts, terminated whatever the file held.
void TerminateTexts(SaveHeader& h) {
    h.dateText[sizeof h.dateText - 1] = 0;
    h.scenario[sizeof h.scenario - 1] = 0;
    h.comment[sizeof h.comment - 1] = 0;
}

// A zero year stands for an empty slot. InitList clears the whole table first, so a slot whose
// header could not be read also counts as empty.
bool HasData(int32_t slot) { return slot > 0 && slot < CSaveLoadDlg::kSlots && Slots()[slot].year != 0; }

}  // namespace

CSaveLoadDlg::CSaveLoadDlg() {
    std::fill(std::begin(m_rowColours), std::end(m_rowColours), kWhite);
    // -1 means no file was found for the slot; InitList stores the slot's own number when there is
    // one.
    std::fill(std::begin(m_slotPresent), std::end(m_slotPresent), -1);
}

CSaveLoadDlg::~CSaveLoadDlg() {
    // The dialog procedure reaches the object through g_open, so the pointer must not outlive it.
    if (g_open == this) g_open = nullptr;
}

int32_t SaveSlotOfName(const char* name) {
    if (!name || strncasecmp(name, "File", 4) != 0) return 0;
    const char* p = name + 4;
    if (*p < '1' || *p > '9') return 0;  // no digit, or a leading zero
    int32_t n = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        n = n * 10 + (*p - '0');
        // Checked after each digit, so n is refused before it can grow enough to overflow: 1023
        // passes, 1024 gives 0.
        if (n >= CSaveLoadDlg::kSlots) return 0;
    }
    // What follows the digits must be exactly the extension, so File12a.sav gives 0 while
    // FILE12.SAV gives 12.
    return strcasecmp(p, ".sav") == 0 ? n : 0;
}

std::string MakeSavePath(int32_t slot) {
    char name[32];
    std::snprintf(name, sizeof name, "File%d.sav", slot);
    return BaseFolder() + kSaveFolder + name;
}

int32_t LoadGameFile(HWND, int32_t slot) {
    char path[MAX_PATH * 2];
    std::snprintf(path, sizeof path, "%s\\%sFile%d.sav", BaseFolder().c_str(), kSaveFolder, slot);
    // The base folder ends in a backslash already; a doubled one names the same folder.
    return GameApp()->GetScript()->GetGameData().LoadFile(path) ? 1 : 0;
}

int32_t SaveGameFromScreen(int32_t slot) {
    if (GameApp()->GetScript()->GetGameData().SaveFile(MakeSavePath(slot).c_str())) return 1;
    MessageBoxA(GameApp()->GetWindow()->GetHandle(), "保存に失敗しました", "ERROR", MB_OK);
    return 0;
}

// Draws the saved picture into a memory surface, then copies that straight onto the control's
// device context. The control does not keep the picture, so WM_PAINT has to call this again. When
// no header can be read the copy still happens, which replaces the picture of the slot shown
// before.
void ShowSaveThumbnail(int32_t slot, HWND dialog) {
    CDirectDrawSurface picture;
    if (picture.Create(savefile::kThumbWidth, savefile::kThumbHeight, CDirectDrawSurface::kSystemMemory) != 0) return;
    std::vector<uint8_t> header(savefile::kHeaderBlock);
    if (ReadSaveHeader(MakeSavePath(slot).c_str(), header.data())) DrawSaveThumbnail(header.data(), &picture);
    HWND control = GetDlgItem(dialog, kPicture);
    HDC from = nullptr;
    if (!control || picture.GetDC(&from) != 0) return;
    HDC to = GetDC(control);
    BitBlt(to, 0, 0, savefile::kThumbWidth, savefile::kThumbHeight, from, 0, 0, SRCCOPY);
    ReleaseDC(control, to);
    picture.ReleaseDC(from);
}

void ShowSlotComment(HWND dialog, int32_t index) {
    const int32_t slot = index + 1;
    // Callers pass a row's number less one, so a row without a number arrives as index -1, becomes
    // slot 0 and is turned away here.
    if (slot < 1 || slot >= CSaveLoadDlg::kSlots) return;
    SetDlgItemTextA(dialog, kComment, Slots()[slot].comment);
    ShowSaveThumbnail(slot, dialog);
}

// A COLORREF holds red in its low byte. For 0xB4DCDC red and green are 220 and blue is 180, so max
// is 220 and d is 40; red is tested first, giving (220 - 180) / 40 = 1, which is 60 degrees.
double RgbToHue(COLORREF colour) {
    const double r = colour & 0xFF, g = (colour >> 8) & 0xFF, b = (colour >> 16) & 0xFF;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    if (max == 0 || max == min) return 0;
    const double d = max - min;
    double h = r == max ? (g - b) / d : g == max ? 2 + (b - r) / d : 4 + (r - g) / d;
    h *= 60;
    // Only the red branch can go below zero. Full red with full blue gives -1, so -60, which wraps
    // to 300.
    return h < 0 ? h + 360 : h;
}

// Everything the procedure needs is stored before DialogBoxParamA, because WM_INITDIALOG arrives
// inside that call and already uses the mode, owner and instance. The call's own result is not
// used: the caller asks GetResult whether a game was loaded.
uint32_t CSaveLoadDlg::DoModal(HINSTANCE instance, HWND owner, uint8_t mode) {
    m_instance = instance;
    m_owner = owner;
    m_mode = mode;
    g_open = this;
    DialogBoxParamA(instance, MAKEINTRESOURCEA(kDialog), owner, SaveLoadDlgProc, 0);
    m_toolTip.Reset();
    return 1;
}

// Puts the dialog's middle over the owner's. An owner 800 wide at left 100 and a dialog 500 wide
// give 100 + 400 - 250 = 250 for the new left edge.
void CSaveLoadDlg::CenterOnOwner(HWND dialog) {
    RECT o{}, w{};
    if (!GetWindowRect(m_owner, &o) || !GetWindowRect(dialog, &w)) return;
    const int width = w.right - w.left, height = w.bottom - w.top;
    MoveWindow(dialog, o.left + (o.right - o.left) / 2 - width / 2, o.top + (o.bottom - o.top) / 2 - height / 2, width,
               height, TRUE);
}

// The item is appended after the last one, while the number and the colour come from `row`. The
// two agree only if rows are added in order without gaps, as InitList and SaveOrLoad do. The item
// has to exist before its other two columns can be set.
void CSaveLoadDlg::InsertRow(HWND dialog, int32_t row, const char* date, const char* scenario, COLORREF colour) {
    HWND list = GetDlgItem(dialog, kList);
    char number[16];
    std::snprintf(number, sizeof number, "%d", row + 1);
    LVITEMA item{};
    item.mask = LVIF_TEXT;
    item.iItem = static_cast<int>(SendMessageA(list, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = number;
    const int at = static_cast<int>(SendMessageA(list, LVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item)));
    SetCellText(list, at, 1, date);
    SetCellText(list, at, 2, scenario);
    if (row >= 0 && row < kSlots) m_rowColours[row] = colour;
}

// `row` must be the index the new item gets, since the check box is then set by that index.
void CSaveLoadDlg::AppendEmptyRow(HWND dialog, int32_t row) {
    InsertRow(dialog, row, kEmptyDate, kNoData, kWhite);
    SetChecked(GetDlgItem(dialog, kList), row, 0);
}

// Rebuilds the dialog's whole state: columns and captions by mode, then a scan of the save folder
// into the slot table, then ten rows per page, and at last the stored sorting and the row used
// last. The order matters, since the number of rows depends on the scan and the row to choose
// depends on the sorting.
void CSaveLoadDlg::InitList(HWND dialog) {
    HWND list = GetDlgItem(dialog, kList);
    m_result = 0;
    std::fill(std::begin(m_rowColours), std::end(m_rowColours), kWhite);
    InitCommonControls();
    static const struct {
        const char* title;
        int width;
    } columns[] = {{"NO", 50}, {"ｾｰﾌﾞ日付", 115}, {"ｼﾅﾘｵ名", 210}};
    for (int i = 0; i < 3; ++i) {
        LVCOLUMNA c{};
        c.mask = LVCF_TEXT | LVCF_WIDTH | LVCF_SUBITEM;
        c.cx = columns[i].width;
        c.pszText = const_cast<char*>(columns[i].title);
        c.iSubItem = i;
        SendMessageA(list, LVM_INSERTCOLUMNA, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&c));
    }
    SendMessageA(list, LVM_DELETEALLITEMS, 0, 0);
    // A zero mask makes the control take all the extended styles given here. The check boxes are
    // needed by Checked and SetChecked, which work on their state images.
    SendMessageA(list, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
                 LVS_EX_GRIDLINES | LVS_EX_CHECKBOXES | LVS_EX_FULLROWSELECT | LVS_EX_HEADERDRAGDROP);
    if (m_mode == kSaveMode) {
        SetWindowTextA(dialog, "セーブするファイルを選択して下さい");
        SetDlgItemTextA(dialog, 1067, "セーブ");
        EnableWindow(GetDlgItem(dialog, 1068), TRUE);
    } else {
        SetWindowTextA(dialog, "ロードするファイルを選択して下さい");
        SetDlgItemTextA(dialog, 1067, "ロード");
        EnableWindow(GetDlgItem(dialog, 1068), FALSE);
    }
    m_fileCount = 0;
    std::fill(std::begin(m_slotPresent), std::end(m_slotPresent), -1);
    m_closeAfter = 0;
    m_pageCount = 1;
    // HasData looks only at this table, so entries left from an earlier opening would show files
    // that have since gone.
    std::memset(Slots(), 0, sizeof(SaveHeader) * kSlots);
    // Names that are no save file's (File01.sav, File0.sav, File5000.sav, notes.sav) are passed
    // over and not counted: no slot shows them.
    const std::string folder = BaseFolder() + kSaveFolder;
    WIN32_FIND_DATAA found;
    HANDLE find = FindFirstFileA((folder + "*.sav").c_str(), &found);
    std::vector<uint8_t> header(savefile::kHeaderBlock);
    for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileA(find, &found)) {
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) continue;
        const int32_t n = SaveSlotOfName(found.cFileName);
        if (!n) continue;
        const std::string path = folder + found.cFileName;
        if (std::FILE* f = nuv::OpenFile(path.c_str(), "rb")) {
            std::fclose(f);
            // Marked as soon as the file opens. If its header then fails to read, the slot's year
            // stays 0 and the row below is still shown as empty.
            m_slotPresent[n] = n;
            if (ReadSaveHeader(path.c_str(), header.data())) std::memcpy(&Slots()[n], header.data(), sizeof(SaveHeader));
            TerminateTexts(Slots()[n]);
            // Ten slots to a page: slot 10 gives 9 / 10 + 1 = 1, slot 11 gives 2. The highest slot
            // decides, so gaps below it appear as empty rows.
            m_pageCount = std::max(m_pageCount, (n - 1) / 10 + 1);
        }
        ++m_fileCount;
    }
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
    // Full pages get one more so that there is a free row to save in: 10 files on 1 page make it
    // 2.
    if (m_pageCount * 10 <= m_fileCount) ++m_pageCount;
    // With the cap at 10 pages the list has at most 100 rows, so files numbered above 100 are
    // counted but have no row.
    m_pageCount = std::min(m_pageCount, kMaxPages);
    for (int32_t row = 0; row < m_pageCount * 10; ++row) {
        const int32_t slot = row + 1;
        if (m_slotPresent[slot] != -1 && HasData(slot)) {
            const SaveHeader& h = Slots()[slot];
            // The top byte of the stored colour is dropped, as a plain COLORREF has zero there.
            InsertRow(dialog, row, h.dateText, h.scenario, h.colour & 0xFFFFFF);
            SetChecked(list, row, h.importance == 1);
        } else {
            AppendEmptyRow(dialog, row);
        }
    }
    // Sorting comes before the choice of a row because saveLastRow is a place in the list as
    // displayed, not a slot number.
    SortRows(dialog, Settings().saveSortKey, Settings().saveSortDirection);
    SetFocus(list);
    // With no row chosen yet (0) the first row is chosen: -1 would select every row, and one
    // Delete would then remove every unprotected save.
    const int32_t row = std::clamp(Settings().saveLastRow - 1, 0, m_pageCount * 10 - 1);
    SetRowState(list, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    // The selection mark is kept apart from the selected state. ChosenRow reads the mark, so both
    // have to be set.
    SendMessageA(list, LVM_SETSELECTIONMARK, 0, row);
    SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
}

// Read from the cell's text rather than worked out from the index, because sorting moves the
// numbers between rows. Text without a number gives 0, which is no slot.
int32_t CSaveLoadDlg::RowNumber(HWND dialog, int32_t row) const {
    return std::atoi(CellText(GetDlgItem(dialog, kList), row, 0).c_str());
}

int32_t CSaveLoadDlg::ChosenRow(HWND dialog) const {
    return static_cast<int32_t>(SendDlgItemMessageA(dialog, kList, LVM_GETSELECTIONMARK, 0, 0));
}

// The items stay where they are and their contents trade places: three texts, the background
// colour, the check box and the selected state. The focus is not in the mask and stays at its
// index. Both indices must be valid for m_rowColours.
void CSaveLoadDlg::SwapRows(HWND list, int32_t a, int32_t b) {
    for (int32_t column = 0; column < 3; ++column) {
        const std::string ta = CellText(list, a, column), tb = CellText(list, b, column);
        SetCellText(list, a, column, tb.c_str());
        SetCellText(list, b, column, ta.c_str());
    }
    std::swap(m_rowColours[a], m_rowColours[b]);
    const UINT mask = LVIS_STATEIMAGEMASK | LVIS_SELECTED;
    // Both states are read before either is written; otherwise the second row would get its own
    // state back.
    const UINT sa = RowState(list, a, mask), sb = RowState(list, b, mask);
    SetRowState(list, a, sb, mask);
    SetRowState(list, b, sa, mask);
    // The selection mark goes with its row, so the chosen file stays the one acted on.
    const int32_t mark = static_cast<int32_t>(SendMessageA(list, LVM_GETSELECTIONMARK, 0, 0));
    if (mark == a || mark == b) SendMessageA(list, LVM_SETSELECTIONMARK, 0, mark == a ? b : a);
}

// Compares each row with every later one and swaps at once, so after each pass row i holds its
// final content. At 100 rows this is 4950 comparisons, each reading cells through messages. Empty
// rows are kept at the end for every key but the number.
void CSaveLoadDlg::SortRows(HWND dialog, int32_t key, int32_t direction) {
    HWND list = GetDlgItem(dialog, kList);
    // OnListNotice returns at once while this is set. Without it the state changes made by each
    // swap would rewrite file headers in the middle of the sorting.
    m_sorting = 1;
    const int32_t rows = m_pageCount * 10;
    for (int32_t i = 0; i + 1 < rows; ++i) {
        for (int32_t j = i + 1; j < rows; ++j) {
            // Read again for every pair, since a swap changes the number shown in row i.
            const int32_t ni = RowNumber(dialog, i), nj = RowNumber(dialog, j);
            bool swap = false;
            if (key == 0) {
                swap = direction == 0 ? ni > nj : ni < nj;
            } else if (!HasData(nj)) {
                // The later row is tested first, so two empty rows are never swapped and an empty
                // one never moves up, whichever the direction.
                swap = false;
            } else if (!HasData(ni)) {
                swap = true;
            } else if (key == 1) {
                const int c = std::strcmp(CellText(list, i, 1).c_str(), CellText(list, j, 1).c_str());
                // Comparing as text works because the year comes first and the other fields are
                // padded to two digits. Direction 0 puts the newest first.
                swap = direction == 0 ? c < 0 : c > 0;
            } else if (key == 2) {
                const int32_t a = Checked(list, i), b = Checked(list, j);
                // Direction 0 brings the protected rows to the front.
                swap = direction == 0 ? a < b : a > b;
            } else if (key == 3) {
                // Hues are cut to whole degrees. White and greys have hue 0 and so rank equal with
                // pure red.
                const int32_t a = static_cast<int32_t>(RgbToHue(m_rowColours[i]));
                const int32_t b = static_cast<int32_t>(RgbToHue(m_rowColours[j]));
                swap = direction == 0 ? a > b : a < b;
            }
            if (swap) SwapRows(list, i, j);
        }
    }
    SetFocus(list);
    m_sorting = 0;
}

// Pressing the button of the current key turns the direction round; another key keeps the
// direction in force. Both are stored in the system data, where InitList picks them up at the next
// opening.
void CSaveLoadDlg::SortButton(HWND dialog, int32_t key) {
    SystemData& s = Settings();
    if (s.saveSortKey == key)
        s.saveSortDirection = s.saveSortDirection ? 0 : 1;
    else
        s.saveSortKey = key;
    SortRows(dialog, s.saveSortKey, s.saveSortDirection);
}

// A static procedure, so it finds its object through g_open. It returns TRUE for messages it has
// dealt with and FALSE to leave them to the dialog manager.
INT_PTR CSaveLoadDlg::SaveLoadDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    CSaveLoadDlg* self = g_open;
    if (!self) return FALSE;
    switch (message) {
    case WM_INITDIALOG: {
        self->CenterOnOwner(dialog);
        self->InitList(dialog);
        const int32_t key = Settings().saveSortKey;
        // The key comes from stored settings, so its range is checked before it indexes the four
        // buttons.
        if (key >= 0 && key < 4) CheckDlgButton(dialog, kSortButtons[key], BST_CHECKED);
        GameApp()->GetDraw()->SetFrameRate(30);
        self->m_toolTip.Create(dialog, self->m_instance);
        for (const Tool& t : kTools) self->m_toolTip.AddTool(dialog, t.id, t.text);
        self->m_toolTip.AddTool(dialog, 1068, self->m_mode == kLoadMode ? "データを読込" : "データを保存");
        // InitList has already given the list the focus; TRUE would let the dialog manager move it
        // to the default control.
        return FALSE;
    }
    case WM_NOTIFY: {
        const auto* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom != kList) return FALSE;
        if (header->code == NM_CUSTOMDRAW) {
            auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(lParam);
            if (draw->nmcd.dwDrawStage == CDDS_PREPAINT) {
                // A dialog procedure cannot return a notification's result directly: it is left in
                // DWL_MSGRESULT and TRUE is returned. This answer asks for a further notice for
                // each item, which the next branch handles.
                SetWindowLongA(dialog, DWL_MSGRESULT, static_cast<LONG>(CDRF_NOTIFYITEMDRAW));
            } else if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT && draw->nmcd.dwItemSpec < kSlots) {
                draw->clrTextBk = self->m_rowColours[draw->nmcd.dwItemSpec];
                // The text takes the complement of the background: white gives black, 0xB4DCDC
                // gives 0x4B2323.
                draw->clrText = draw->clrTextBk ^ 0xFFFFFF;
                SetWindowLongA(dialog, DWL_MSGRESULT, static_cast<LONG>(CDRF_NEWFONT));
            }
            return TRUE;
        }
        self->OnListNotice(dialog, header);
        return TRUE;
    }
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Needed even though its device context is not drawn on: it validates the update region,
        // and without that WM_PAINT would keep coming.
        BeginPaint(dialog, &ps);
        const int32_t row = self->ChosenRow(dialog);
        if (row >= 0 && self->RowNumber(dialog, row)) ShowSaveThumbnail(self->RowNumber(dialog, row), dialog);
        EndPaint(dialog, &ps);
        return TRUE;
    }
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case 1062: self->SortButton(dialog, 0); return TRUE;
        case 1064: self->SortButton(dialog, 1); return TRUE;
        case 1061: self->SortButton(dialog, 2); return TRUE;
        case 1063: self->SortButton(dialog, 3); return TRUE;
        case kComment: self->CommentEdited(dialog); return TRUE;
        case 1060: self->StoreComment(dialog); return TRUE;
        case 1070: self->ChangeColour(dialog); return TRUE;
        case 1069: self->Delete(dialog); return TRUE;
        case 1067:
        case 1068: self->SaveOrLoad(dialog, LOWORD(wParam)); return TRUE;
        case IDOK:
            // Enter arrives as IDOK. It acts only while the list has the focus, so Enter in
            // another control starts no save or load. Passing 1068 means the dialog stays open
            // after a save.
            if (GetFocus() == GetDlgItem(dialog, kList)) self->SaveOrLoad(dialog, 1068);
            return TRUE;
        case 1071:
            self->m_result = 0;
            EndDialog(dialog, 0);
            return TRUE;
        case IDCANCEL:
            EndDialog(dialog, 0);
            return TRUE;
        default:
            return FALSE;
        }
    case WM_CLOSE:
        EndDialog(dialog, 0);
        return TRUE;
    default:
        return FALSE;
    }
}
