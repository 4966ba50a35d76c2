// The save and load dialog's actions: choosing rows, protecting, comments, colours, deleting,
// saving and loading.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "game/app/GameApp.h"
#include "game/app/MenuItems.h"
#include "game/data/SaveFile.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "platform/CommCtrl.h"
#include "platform/Cp932.h"
#include "platform/Files.h"
#include "platform/Time.h"
#include "platform/Window.h"
#include "screens/dialogs/SaveLoadDlg.h"

namespace {

constexpr int kComment = 1059, kSetComment = 1060, kDelete = 1069, kColour = 1070, kList = 1065;
constexpr COLORREF kWhite = 0xFFFFFF;
// In COLORREF order this is red 220, green 220, blue 180. SaveOrLoad gives it to each newly
// written save.
constexpr COLORREF kSavedColour = 0xB4DCDC;
constexpr const char* kWarning = "警告！";

SaveHeader* Slots() { return GameApp()->GetScript()->GetGameData().GetSlotTable(); }
SystemData& Settings() { return GameApp()->GetScript()->GetGameData().GetSystemData(); }

int32_t Checked(HWND list, int32_t row) {
    return SendMessageA(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_STATEIMAGEMASK) ==
                   static_cast<LRESULT>(INDEXTOSTATEIMAGEMASK(2))
               ? 1
               : 0;
}

// The search begins after the given row, so -1 starts at the top and each hit is the next start,
// until -1 comes back. The rows are ascending and a copy, so later changes to the selection do not
// disturb a loop over them.
std::vector<int32_t> SelectedRows(HWND list) {
    std::vector<int32_t> rows;
    for (int32_t r = -1; (r = static_cast<int32_t>(SendMessageA(list, LVM_GETNEXTITEM, static_cast<WPARAM>(r), LVNI_SELECTED))) >= 0;)
        rows.push_back(r);
    return rows;
}

void SetCellText(HWND list, int32_t row, int32_t column, const char* text) {
    LVITEMA item{};
    item.iSubItem = column;
    item.pszText = const_cast<char*>(text);
    SendMessageA(list, LVM_SETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
}

// Tested by opening for reading, so a file that cannot be opened counts as absent.
bool FileExists(int32_t slot) {
    std::FILE* f = nuv::OpenFile(MakeSavePath(slot).c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

bool ValidSlot(int32_t slot) { return slot > 0 && slot < CSaveLoadDlg::kSlots; }

// The page of the current window as a comment: its characters in order, each line break as
// CR LF, cut at a character boundary to fit the field with its terminator.
void PageComment(const ScriptState& state, char* out, size_t size) {
    const MessageText& page = state.messages[state.CurrentWindow()];
    std::string text;
    // The count is held between 0 and the array's size because it bounds the index into
    // page.chars.
    const int32_t count = std::min<int32_t>(std::max<int32_t>(page.charCount, 0), MessageText::kMaxChars);
    for (int32_t i = 0; i < count; ++i) {
        const char* c = page.chars[i].text;
        // A character may fill its array with no terminator, so the length is bounded by the
        // array.
        const size_t n = strnlen(c, sizeof page.chars[i].text);
        if (n == 1 && c[0] == '\n')
            text += "\r\n";
        else
            text.append(c, n);
    }
    const size_t keep = nuv::CutToCharBoundary(text, size - 1);
    // Clearing the whole field first supplies the terminator and leaves no old bytes behind the
    // text.
    std::memset(out, 0, size);
    std::memcpy(out, text.data(), keep);
}

}  // namespace

// Brings a file's header into line with the slot table without touching the rest. The block is
// read back from the file, only the comment, colour and importance are replaced, and the block is
// written again, so the date, scenario and the block's other bytes stay as they were. A slot with
// no readable file is passed over, which lets callers use this on empty rows too.
void CSaveLoadDlg::RewriteHeader(int32_t slot) {
    if (!ValidSlot(slot)) return;
    std::vector<uint8_t> block(savefile::kHeaderBlock);
    const std::string path = MakeSavePath(slot);
    if (!ReadSaveHeader(path.c_str(), block.data())) return;
    SaveHeader header;
    // The block is a plain byte buffer, so the header is copied out to a proper object and back
    // instead of being accessed in place.
    std::memcpy(&header, block.data(), sizeof header);
    const SaveHeader& from = Slots()[slot];
    std::memcpy(header.comment, from.comment, sizeof header.comment);
    header.colour = from.colour;
    header.importance = from.importance;
    std::memcpy(block.data(), &header, sizeof header);
    WriteSaveHeader(path.c_str(), block.data());
}

// Runs after a change in the list. It stores the check boxes of the selected rows and of the row
// under the pointer, shows the chosen row's comment and picture, and then sets the buttons to
// match the selection. The Delete key is the one other notice it acts on.
void CSaveLoadDlg::OnListNotice(HWND dialog, const NMHDR* header) {
    // Set while SortRows swaps rows and while SaveOrLoad moves the selection, when the notices
    // come from the program itself.
    if (m_sorting) return;
    if (header->code != LVN_ITEMCHANGED && header->code != LVN_BEGINDRAG && header->code != NM_CLICK) {
        if (header->code == LVN_KEYDOWN && reinterpret_cast<const NMLVKEYDOWN*>(header)->wVKey == VK_DELETE) Delete(dialog);
        return;
    }
    HWND list = GetDlgItem(dialog, kList);
    const int32_t mark = ChosenRow(dialog);
    if (mark < 0 || RowNumber(dialog, mark) == 0) return;
    bool protectedRow = false;
    const std::vector<int32_t> selected = SelectedRows(list);
    for (int32_t row : selected) {
        const int32_t number = RowNumber(dialog, row);
        const int32_t check = Checked(list, row);
        // Noted before the slot check, so one checked row among the selected ones protects the
        // whole selection.
        if (check) protectedRow = true;
        if (!ValidSlot(number)) continue;
        Slots()[number].importance = static_cast<uint32_t>(check);
        RewriteHeader(number);
    }
    if (header->code == LVN_ITEMCHANGED && (reinterpret_cast<const NMLISTVIEW*>(header)->uChanged & LVIF_STATE)) {
        // A check box can be clicked on a row that is not selected, which the loop above would
        // miss. The row under the pointer is therefore looked up and stored as well.
        LVHITTESTINFO hit{};
        GetCursorPos(&hit.pt);
        ScreenToClient(list, &hit.pt);
        const int32_t row = static_cast<int32_t>(SendMessageA(list, LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
        const int32_t number = row >= 0 && (hit.flags & LVHT_ONITEM) ? RowNumber(dialog, row) : 0;
        if (ValidSlot(number)) {
            Slots()[number].importance = static_cast<uint32_t>(Checked(list, row));
            RewriteHeader(number);
        }
    }
    const bool multiple = selected.size() > 1;
    ShowSlotComment(dialog, RowNumber(dialog, mark) - 1);
    // Exactly one unprotected row turns both buttons on. Otherwise only save mode turns them off;
    // in load mode they are left alone, so a protected save does not disable loading.
    if (!protectedRow && selected.size() == 1) {
        EnableWindow(GetDlgItem(dialog, 1067), TRUE);
        EnableWindow(GetDlgItem(dialog, 1068), TRUE);
    } else if (m_mode == kSaveMode) {
        EnableWindow(GetDlgItem(dialog, 1067), FALSE);
        EnableWindow(GetDlgItem(dialog, 1068), FALSE);
    }
    EnableWindow(GetDlgItem(dialog, kDelete), !protectedRow);
    EnableWindow(GetDlgItem(dialog, kColour), TRUE);
    EnableWindow(GetDlgItem(dialog, kComment), !multiple);
    // Only CommentEdited turns this on, once the text differs from the stored comment.
    EnableWindow(GetDlgItem(dialog, kSetComment), FALSE);
}

void CSaveLoadDlg::CommentEdited(HWND dialog) {
    const int32_t row = ChosenRow(dialog);
    const int32_t number = row >= 0 ? RowNumber(dialog, row) : 0;
    if (!ValidSlot(number)) return;
    // The same size as the stored field, so the text is cut exactly as StoreComment would cut it
    // before the two are compared.
    char text[sizeof(SaveHeader::comment)] = {};
    GetDlgItemTextA(dialog, kComment, text, sizeof text);
    // Text put into the field by ShowSlotComment equals the stored comment, so showing another row
    // does not turn the button on.
    EnableWindow(GetDlgItem(dialog, kSetComment), std::strcmp(text, Slots()[number].comment) != 0);
}

void CSaveLoadDlg::StoreComment(HWND dialog) {
    const int32_t row = ChosenRow(dialog);
    const int32_t number = row >= 0 ? RowNumber(dialog, row) : 0;
    if (ValidSlot(number)) {
        SaveHeader& h = Slots()[number];
        // Cleared first so that nothing of a longer earlier comment remains after the new
        // terminator and goes into the file.
        std::memset(h.comment, 0, sizeof h.comment);
        GetDlgItemTextA(dialog, kComment, h.comment, sizeof h.comment);
        RewriteHeader(number);
    }
    EnableWindow(GetDlgItem(dialog, kSetComment), FALSE);
    CheckDlgButton(dialog, kSetComment, BST_UNCHECKED);
}

// Applies one colour to every selected row. The row's background changes even if its slot has no
// file; RewriteHeader then writes nothing. Cancelling the colour box changes nothing.
void CSaveLoadDlg::ChangeColour(HWND dialog) {
    HWND list = GetDlgItem(dialog, kList);
    const std::vector<int32_t> rows = SelectedRows(list);
    if (rows.empty()) return;
    static COLORREF custom[16];
    // Filled with white on each call, so custom colours mixed earlier are not carried over.
    for (COLORREF& c : custom) c = kWhite;
    CHOOSECOLORA cc{};
    cc.lStructSize = sizeof cc;
    cc.hwndOwner = dialog;
    cc.rgbResult = kWhite;
    cc.lpCustColors = custom;
    cc.Flags = CC_RGBINIT;
    if (!ChooseColorA(&cc)) return;
    for (int32_t row : rows) {
        m_rowColours[row] = cc.rgbResult;
        const int32_t number = RowNumber(dialog, row);
        if (!ValidSlot(number)) continue;
        Slots()[number].colour = cc.rgbResult;
        RewriteHeader(number);
    }
    // The colours live in m_rowColours, where the control sees no change, so it must be told to
    // redraw. With 3 pages the rows are 0 to 29.
    SendMessageA(list, LVM_REDRAWITEMS, 0, m_pageCount * 10 - 1);
}

// All or nothing as to protection: the first loop looks at every selected row before anything is
// removed, and one checked row ends the whole action. The number column is left in place, so the
// row can still be saved to afterwards.
void CSaveLoadDlg::Delete(HWND dialog) {
    HWND list = GetDlgItem(dialog, kList);
    const std::vector<int32_t> rows = SelectedRows(list);
    for (int32_t row : rows) {
        if (!Checked(list, row)) continue;
        MessageBoxA(dialog,
                    "重要度保護がかかっていますので削除が出来ません。\n重要度チェックをはずしてから再度上書きしてください。",
                    kWarning, MB_OK);
        return;
    }
    if (MessageBoxA(dialog, "本当に削除してよろしいですか。", "削除", MB_OKCANCEL | MB_DEFBUTTON2) != IDOK) return;
    for (int32_t row : rows) {
        if (row < kSlots) m_rowColours[row] = kWhite;
        SetCellText(list, row, 1, "0000/00/00/00:00");
        SetCellText(list, row, 2, "NO DATA");
        const int32_t number = RowNumber(dialog, row);
        // Rows without a file are skipped here, so m_fileCount goes down only for files that were
        // found.
        if (!ValidSlot(number) || !FileExists(number)) continue;
        DeleteFileA(MakeSavePath(number).c_str());
        std::memset(Slots()[number].comment, 0, sizeof Slots()[number].comment);
        // Comes after the file and the comment are gone, so the field is emptied and the picture
        // turns blank.
        ShowSlotComment(dialog, number - 1);
        --m_fileCount;
    }
    // These stay off until the next change in the list lets OnListNotice set them again.
    for (int id : {kDelete, kColour, kSetComment, kComment}) EnableWindow(GetDlgItem(dialog, id), FALSE);
    SendMessageA(list, LVM_REDRAWITEMS, 0, m_pageCount * 10 - 1);
}

// Expects the new header to be in the game data already; SaveOrLoad puts it there. The question
// about overwriting comes before the game state is touched, so a refusal changes nothing.
bool CSaveLoadDlg::SaveToSlot(HWND dialog, int32_t slot) {
    CScript* script = GameApp()->GetScript();
    const std::string folder = std::string(script->GetBasePath()) + "save\\";
    // Fails when the folder already exists, which is the usual case, so the result is not looked
    // at.
    CreateDirectoryA(folder.c_str(), nullptr);
    // Must be asked before writing: afterwards the file exists either way and a new one could not
    // be told from an overwritten one.
    const bool existed = FileExists(slot);
    if (existed && MessageBoxA(dialog, "上書きしてよろしいですか。", "保存", MB_OKCANCEL | MB_DEFBUTTON2) != IDOK)
        return false;
    ScriptState* state = script->GetGameData().GetState();
    // The image pool's entries are copied into the state just before writing, so the file holds
    // them as they are now.
    std::memcpy(state->images, GameApp()->GetGameMain()->GetImagePool().GetEntries(), sizeof state->images);
    if (!SaveGameFromScreen(slot)) return false;
    // The list counts the new file only once it is written.
    if (!existed) ++m_fileCount;
    script->GetGameData().SaveReadFlags(script->GetBasePath());
    return true;
}

// Both buttons and the Enter key end here. After the confirmation exactly one row must be
// selected, and m_mode, not the button, decides between loading and saving. Loading always closes
// the dialog on success; saving builds a header, writes the file, then updates the list and moves
// the selection on to a free row.
void CSaveLoadDlg::SaveOrLoad(HWND dialog, int id) {
    const bool load = m_mode == kLoadMode;
    if (MessageBoxA(dialog, load ? "ロードしてもよろしいですか" : "セーブしてもよろしいですか", load ? "ロード" : "セーブ",
                    MB_OKCANCEL | MB_DEFBUTTON2) != IDOK)
        return;
    // Button 1067 closes the dialog after a save, 1068 leaves it open for another.
    m_closeAfter = id == 1067 ? 1 : 0;
    HWND list = GetDlgItem(dialog, kList);
    // This also guarantees that SelectedRows has a first element.
    if (SendMessageA(list, LVM_GETSELECTEDCOUNT, 0, 0) != 1) return;
    const int32_t row = SelectedRows(list)[0];
    const int32_t n = RowNumber(dialog, row);
    if (!ValidSlot(n)) return;
    CGameData& data = GameApp()->GetScript()->GetGameData();
    if (load) {
        // Stored one higher than the row's index, so 0 can mean that none was chosen yet; InitList
        // takes the 1 off again.
        Settings().saveLastRow = row + 1;
        std::memcpy(data.GetSaveHeader(), &Slots()[n], sizeof(SaveHeader));
        if (LoadGameFile(dialog, n)) {
            m_result = 1;
            for (UINT item : {menu::kReturnToTitle, menu::kSave, menu::kLoad, menu::kOptionPages})
                GameApp()->EnableMenuItem(item, 1);
            EndDialog(dialog, 1);
        } else {
            MessageBoxA(dialog, "データが選択されていません", kWarning, MB_OK);
        }
        return;
    }
    // The buttons are off for a protected row, but Enter in the list gets here without them, so
    // the check is repeated.
    if (Checked(list, row)) {
        MessageBoxA(dialog,
                    "重要度保護がかかっていますので上書きが出来ません。重要度チェックをはずしてから再度上書きしてください。",
                    kWarning, MB_OK);
        return;
    }
    // The new header goes into the buffer the file is written from; the list and the slot table
    // take it only once the file is written, so a refused overwrite changes nothing.
    SaveHeader header{};
    SYSTEMTIME now;
    GetLocalTime(&now);
    header.year = now.wYear;
    header.month = now.wMonth;
    header.day = now.wDay;
    header.hour = now.wHour;
    header.minute = now.wMinute;
    char date[64];
    // Months, days, hours and minutes are padded to two digits because SortRows compares dates as
    // text: unpadded, month 10 would sort before month 9.
    std::snprintf(date, sizeof date, "%d/%02d/%02d/%02d:%02d", header.year, header.month, header.day, header.hour,
                  header.minute);
    // The header starts zeroed and the copy stops one byte short of the field, so a terminator is
    // always left.
    std::memcpy(header.dateText, date, std::min(std::strlen(date), sizeof header.dateText - 1));
    header.colour = kSavedColour;
    // Checked rows have returned above, so this stores 0.
    header.importance = static_cast<uint32_t>(Checked(list, row));
    const ScriptState& state = *data.GetState();
    // Bounded by both arrays, since the scene name is copied without looking for its end; the line
    // below then sets the terminator.
    std::memcpy(header.scenario, state.sceneName, std::min(sizeof header.scenario - 1, sizeof state.sceneName));
    header.scenario[sizeof header.scenario - 1] = 0;
    PageComment(state, header.comment, sizeof header.comment);
    std::memset(data.GetSaveHeader(), 0, sizeof header);
    std::memcpy(data.GetSaveHeader(), &header, sizeof header);
    if (!SaveToSlot(dialog, n)) return;
    Settings().saveLastRow = row + 1;
    m_rowColours[row] = kSavedColour;
    Slots()[n] = header;
    // SaveToSlot has already counted a new file. The tenth file on a single page makes 10 >= 10,
    // so rows 10 to 19, numbered 11 to 20, are added and a free row remains. They go at the end,
    // so `row` still points at the saved one.
    if (m_pageCount < kMaxPages && m_fileCount >= m_pageCount * 10) {
        for (int32_t r = m_pageCount * 10; r < (m_pageCount + 1) * 10; ++r) AppendEmptyRow(dialog, r);
        ++m_pageCount;
    }
    SetCellText(list, row, 1, header.dateText);
    SetCellText(list, row, 2, header.scenario);
    const int32_t rows = m_pageCount * 10;
    // Finds the first row whose slot has no file and makes it the only selected one, ready for the
    // next save. If every row has a file, the selection stays where it is.
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t number = RowNumber(dialog, r);
        if (ValidSlot(number) && FileExists(number)) continue;
        LVITEMA none{};
        none.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        // Keeps OnListNotice quiet during the two state changes, which would otherwise rewrite
        // headers and set buttons for a passing selection.
        m_sorting = 1;
        // Row -1 addresses every row, so this clears the whole selection in one message.
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(&none));
        LVITEMA only{};
        only.stateMask = only.state = LVIS_SELECTED | LVIS_FOCUSED;
        SendMessageA(list, LVM_SETITEMSTATE, static_cast<WPARAM>(r), reinterpret_cast<LPARAM>(&only));
        m_sorting = 0;
        SendMessageA(list, LVM_SETSELECTIONMARK, 0, r);
        SendMessageA(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(r), FALSE);
        // With the notices silenced, the comment and picture of the newly chosen row have to be
        // refreshed here.
        ShowSlotComment(dialog, number - 1);
        break;
    }
    for (int idc : {kDelete, kColour, kComment, kSetComment}) EnableWindow(GetDlgItem(dialog, idc), FALSE);
    SendMessageA(list, LVM_REDRAWITEMS, 0, rows - 1);
    // m_result stays 0 after a save, because it reports only a loaded game.
    if (m_closeAfter) EndDialog(dialog, 1);
}
