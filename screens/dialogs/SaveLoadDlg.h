// The save and load dialog (114): the save folder's files as rows of a list view with slot
// number, date, scenario, a protecting check box, a row colour, a comment and the saved picture.
// Comments, colours and protection are written into the files' headers at once.
#pragma once

#include <cstdint>
#include <string>

#include "game/data/SaveHeader.h"
#include "platform/Dialog.h"
#include "screens/dialogs/ToolTip.h"

class CSaveLoadDlg {
public:
    static constexpr int32_t kSlots = 1024;
    static constexpr int32_t kMaxPages = 10;
    static constexpr uint8_t kSaveMode = 0;
    static constexpr uint8_t kLoadMode = 1;

    CSaveLoadDlg();
    virtual ~CSaveLoadDlg();

    // Runs the dialog modally in `mode` over `owner`; 1.
    uint32_t DoModal(HINSTANCE instance, HWND owner, uint8_t mode);
    // 1 when the dialog loaded a game.
    uint32_t GetResult() const { return m_result; }
    static INT_PTR SaveLoadDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

    // True when the file was written (a refused overwrite or a failed write: false).
    bool SaveToSlot(HWND dialog, int32_t slot);
    void RewriteHeader(int32_t slot);
    void ChangeColour(HWND dialog);
    void InitList(HWND dialog);
    void SortRows(HWND dialog, int32_t key, int32_t direction);
    void SwapRows(HWND list, int32_t a, int32_t b);
    void InsertRow(HWND dialog, int32_t row, const char* date, const char* scenario, COLORREF colour);
    void CenterOnOwner(HWND dialog);

    // What tests read.
    int32_t GetPageCount() const { return m_pageCount; }
    int32_t GetFileCount() const { return m_fileCount; }
    COLORREF GetRowColour(int32_t row) const { return row >= 0 && row < kSlots ? m_rowColours[row] : 0; }

private:
    void OnListNotice(HWND dialog, const NMHDR* header);
    void Delete(HWND dialog);
    void SaveOrLoad(HWND dialog, int id);
    void StoreComment(HWND dialog);
    void CommentEdited(HWND dialog);
    void SortButton(HWND dialog, int32_t key);
    void AppendEmptyRow(HWND dialog, int32_t row);
    // The slot number a row shows (its first column), 0 when empty.
    int32_t RowNumber(HWND dialog, int32_t row) const;
    // The one row the player chose: the selection mark, which follows its row through sorting.
    int32_t ChosenRow(HWND dialog) const;

    CToolTip m_toolTip;
    uint32_t m_sorting = 0;
    HINSTANCE m_instance = nullptr;
    HWND m_owner = nullptr;
    uint8_t m_mode = kSaveMode;
    COLORREF m_rowColours[kSlots];
    int32_t m_fileCount = 0;
    int32_t m_slotPresent[kSlots];
    uint32_t m_closeAfter = 0;
    int32_t m_pageCount = 1;
    uint32_t m_result = 0;
};

// The slot of a save file's name: "File<n>.sav" without regard to case, n from 1 to 1023 written
// without leading zeros; 0 for any other name.
int32_t SaveSlotOfName(const char* name);
// base folder + "save\" + "File<n>.sav".
std::string MakeSavePath(int32_t slot);
// The game continues from the slot's file; 1 when it was loaded.
int32_t LoadGameFile(HWND window, int32_t slot);
// The running game into the slot's file; 1 when written, else a box "保存に失敗しました".
int32_t SaveGameFromScreen(int32_t slot);
// The saved picture of the slot (a blank one without a file) into control 1058.
void ShowSaveThumbnail(int32_t slot, HWND dialog);
// The comment of slot index + 1 into 1059, and its picture.
void ShowSlotComment(HWND dialog, int32_t index);
// Hue in degrees (0 up to 360) of a COLORREF; 0 for greys.
double RgbToHue(COLORREF colour);
