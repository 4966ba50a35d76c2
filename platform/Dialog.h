// Dialogs from resources/ descriptions, their controls and the small messages they answer, the
// colour chooser and the About box. User-interface thread only.
//
// A dialog is a window of its own (class "#32770"); each control is a child window with an id.
// Control rectangles come from dialog units: x pixels = units x the dialog font's average character
// width / 4, y pixels = units x its height / 8 (both backends use the same numbers). What the game
// relies on:
// - DialogBoxParamA: the dialog is created hidden, WM_INITDIALOG is sent (wParam the first control,
//   lParam the parameter; TRUE gives that control the focus), then it is shown and runs modally:
//   the owner is disabled (no mouse or key input reaches it; paint and sent messages still do), the
//   same queue is pumped, no frame of the game runs. EndDialog ends the run; the dialog is
//   destroyed and its result returned. -1 when the resource is missing.
// - CreateDialogParamA: a modeless child dialog (a page inside a tab control) at the position its
//   resource gives inside the parent, hidden until ShowWindow; its own WM_INITDIALOG.
// - The dialog procedure returns TRUE for a handled message; for WM_NOTIFY the sender gets the
//   value set with SetWindowLongA(dialog, DWL_MSGRESULT, value).
// - Notifications the controls send to their dialog: WM_COMMAND (BN_CLICKED from buttons, EN_CHANGE
//   from edits whenever their text changes, also by SetDlgItemTextA/SetDlgItemInt, LBN_SELCHANGE),
//   WM_NOTIFY (TCN_SELCHANGING/TCN_SELCHANGE, LVN_ITEMCHANGED for every state change of a row also
//   by LVM_SETITEMSTATE, NM_CLICK, NM_DBLCLK, LVN_KEYDOWN, NM_CUSTOMDRAW per row when it is drawn),
//   WM_HSCROLL from trackbars moved by the player (TB_THUMBTRACK, then TB_ENDTRACK).
// - Keys: Enter sends WM_COMMAND IDOK, Esc WM_COMMAND IDCANCEL (after LVN_KEYDOWN when a list view
//   has the focus); the close box sends WM_CLOSE, which the default handling turns into IDCANCEL.
#pragma once

#include "platform/Gdi.h"
#include "platform/Win32.h"

using INT_PTR = intptr_t;
using DLGPROC = INT_PTR (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

constexpr DWORD WS_DISABLED = 0x08000000;
constexpr DWORD WS_GROUP = 0x00020000;
constexpr DWORD WS_TABSTOP = 0x00010000;
constexpr DWORD DS_MODALFRAME = 0x0080;
constexpr DWORD DS_CONTROL = 0x0400;

constexpr int DWL_MSGRESULT = 0;

constexpr UINT WM_SETTEXT = 0x000C;
constexpr UINT WM_GETTEXT = 0x000D;
constexpr UINT WM_GETTEXTLENGTH = 0x000E;

// Buttons.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_GROUPBOX = 0x0007;
constexpr DWORD BS_AUTORADIOBUTTON = 0x0009;
constexpr DWORD BS_PUSHLIKE = 0x1000;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;
constexpr WORD BN_CLICKED = 0;

// Edits.
constexpr DWORD ES_MULTILINE = 0x0004;
constexpr DWORD ES_AUTOVSCROLL = 0x0040;
constexpr DWORD ES_WANTRETURN = 0x1000;
constexpr WORD EN_CHANGE = 0x0300;

// List boxes.
constexpr UINT LB_ADDSTRING = 0x0180;
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr LRESULT LB_ERR = -1;
constexpr WORD LBN_SELCHANGE = 1;

// Creation from a resource; `name` is MAKEINTRESOURCEA(id).
INT_PTR DialogBoxParamA(HINSTANCE instance, const char* name, HWND owner, DLGPROC proc, LPARAM param);
HWND CreateDialogParamA(HINSTANCE instance, const char* name, HWND parent, DLGPROC proc, LPARAM param);
// Ends a modal run with `result` (a modeless dialog is hidden). FALSE for what is no dialog.
BOOL EndDialog(HWND dialog, INT_PTR result);

// Controls by id. The text calls convert nothing: text is CP932.
HWND GetDlgItem(HWND dialog, int id);
int GetDlgCtrlID(HWND control);
BOOL SetDlgItemTextA(HWND dialog, int id, const char* text);
UINT GetDlgItemTextA(HWND dialog, int id, char* buffer, int max);
// Decimal text; GetDlgItemInt reads an optional sign and digits (leading blanks skipped) and sets
// *ok to FALSE when there are none.
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
UINT GetDlgItemInt(HWND dialog, int id, BOOL* ok, BOOL isSigned);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
LRESULT SendDlgItemMessageA(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL SetWindowTextA(HWND hwnd, const char* text);
int GetWindowTextA(HWND hwnd, char* buffer, int max);

// A disabled control takes no input from the player and sends nothing; returns whether it was
// disabled before.
BOOL EnableWindow(HWND hwnd, BOOL enable);
BOOL IsWindowEnabled(HWND hwnd);
// The keyboard focus inside a dialog (a control or the dialog); returns the previous focus.
HWND SetFocus(HWND hwnd);
HWND GetFocus();
HWND GetParent(HWND hwnd);

// Bitmaps of the resource module (drawn in code), as 24-bit DIB sections; NULL when missing.
HBITMAP LoadBitmapA(HINSTANCE instance, const char* name);
// A solid brush and FillRect on any DC (the swatches and the frames the dialogs paint).
HBRUSH CreateSolidBrush(COLORREF color);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);

// The colour chooser: modal over its owner; with CC_RGBINIT it starts on rgbResult. TRUE with
// rgbResult set when the player confirms, FALSE (nothing changed) for Cancel or the close box.
constexpr DWORD CC_RGBINIT = 0x0001;
struct CHOOSECOLORA {
    DWORD lStructSize;
    HWND hwndOwner;
    HWND hInstance;
    COLORREF rgbResult;
    COLORREF* lpCustColors;  // 16 colours
    DWORD Flags;
    LPARAM lCustData;
    void* lpfnHook;
    const char* lpTemplateName;
};
BOOL ChooseColorA(CHOOSECOLORA* choose);

// The About box: modal over its owner, showing `app` (text before a '#' is the title), the line
// `other` and the icon. Always TRUE.
int ShellAboutA(HWND owner, const char* app, const char* other, HICON icon);
