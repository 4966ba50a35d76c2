// The platform's model of dialogs and their controls: what both backends show and what the
// player's actions change.
#pragma once

#include <string>
#include <vector>

#include "platform/CommCtrl.h"
#include "platform/Dialog.h"
#include "platform/Resources.h"

namespace nuv::core {

enum class ControlClass { Button, Static, Edit, ListView, ListBox, Tab, Trackbar, ToolTip };

struct ListRow {
    std::vector<std::string> texts;  // one per column
    UINT state = 0;                  // LVIS_ bits and the state image
    LPARAM param = 0;
};

struct ToolEntry {
    HWND tool;
    std::string text;
};

struct ControlData {
    HWND handle = nullptr;
    HWND dialog = nullptr;  // the parent that gets the notifications
    int id = 0;
    ControlClass cls = ControlClass::Static;
    ControlKind kind = ControlKind::Text;
    DWORD style = 0;
    bool enabled = true;
    std::string text;  // CP932
    UINT check = 0;
    // List views.
    DWORD exStyle = 0;
    std::vector<std::string> columns;
    std::vector<int> columnWidths;
    std::vector<ListRow> rows;
    int selectionMark = -1;
    int scrollTo = -1;  // the row LVM_ENSUREVISIBLE asked for
    // List boxes and tab controls.
    std::vector<std::string> items;
    int current = -1;
    // Trackbars.
    int rangeMin = 0, rangeMax = 100, position = 0;
    // Tooltips.
    std::vector<ToolEntry> tools;
};

struct DialogData {
    HWND handle = nullptr;
    WORD resourceId = 0;
    const DialogResource* resource = nullptr;
    DLGPROC proc = nullptr;
    bool ready = false;  // WM_INITDIALOG may be sent
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    LONG msgResult = 0;
    int unitX = 6, unitY = 12;  // the font's average character size
};

ControlData* FindControl(HWND hwnd);
DialogData* FindDialog(HWND hwnd);
// The top-level dialog a control or page belongs to, or null.
HWND TopDialogOf(HWND hwnd);
// Children of a window (controls, pages, owned tooltips), in creation order.
std::vector<HWND> ChildrenOf(HWND hwnd);

// Sends a notification from a control to its dialog and returns the dialog's answer.
LRESULT NotifyParent(ControlData& c, NMHDR& header);
void CommandToParent(ControlData& c, WORD code);
// Row colours through custom draw: the dialog's answer, or black on white.
void RowColours(ControlData& list, int row, COLORREF* text, COLORREF* background);
// The text a tooltip window holds for the control, or "".
std::string ToolTipFor(HWND control);
// The backend shows a change of this window's model, visibility, enabling or geometry.
void Changed(HWND hwnd);

// Called by the window table when a window is gone.
void ForgetDialogParts(HWND hwnd);
void ResetDialogs();

// A built-in window class ("#32770" and the controls), registered on first use.
bool RegisterBuiltinClass(const char* name);

}  // namespace nuv::core
