// Menus: a model kept by the platform, shown as the window's menu bar by the GTK backend. Choosing a
// command posts WM_COMMAND with its id; changing an item from code never posts anything.
#pragma once

#include "platform/Win32.h"

constexpr UINT MF_BYCOMMAND = 0x0000;
constexpr UINT MF_BYPOSITION = 0x0400;
constexpr UINT MF_ENABLED = 0x0000;
constexpr UINT MF_GRAYED = 0x0001;
constexpr UINT MF_DISABLED = 0x0002;
constexpr UINT MF_UNCHECKED = 0x0000;
constexpr UINT MF_CHECKED = 0x0008;
constexpr UINT MF_STRING = 0x0000;
constexpr UINT MF_POPUP = 0x0010;
constexpr UINT MF_SEPARATOR = 0x0800;

constexpr WPARAM SC_SIZE = 0xF000;
constexpr WPARAM SC_MINIMIZE = 0xF020;
constexpr WPARAM SC_MAXIMIZE = 0xF030;
constexpr WPARAM SC_RESTORE = 0xF120;
constexpr WPARAM SC_SCREENSAVE = 0xF140;

// A fresh copy of the menu resource; null when the module has none of that number.
HMENU LoadMenuA(HINSTANCE instance, const char* name);
BOOL DestroyMenu(HMENU menu);
HMENU GetSubMenu(HMENU menu, int position);
int GetMenuItemCount(HMENU menu);
// By command (searching pop-ups too) or by position. Previous check state, or -1 when missing.
DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags);
// MF_ENABLED, MF_GRAYED or MF_DISABLED; the previous state, or -1 when missing.
BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags);
// The item's MF_ flags (MF_CHECKED, MF_GRAYED, MF_DISABLED, MF_POPUP, MF_SEPARATOR); -1 when missing.
UINT GetMenuState(HMENU menu, UINT item, UINT flags);
// Replaces the item's id, text and state by those given (MF_STRING with a CP932 text).
BOOL ModifyMenuA(HMENU menu, UINT item, UINT flags, uintptr_t newId, const char* text);
BOOL DeleteMenu(HMENU menu, UINT item, UINT flags);
BOOL DrawMenuBar(HWND hwnd);
// The window's system menu (Restore, Move, Size, Minimise, Maximise, Close); `revert` puts the
// default back and returns null. Its commands arrive as WM_SYSCOMMAND.
HMENU GetSystemMenu(HWND hwnd, BOOL revert);

BOOL SetForegroundWindow(HWND hwnd);

// The input method: nothing to open or close here.
struct HIMC__;
using HIMC = HIMC__*;
HIMC ImmGetContext(HWND hwnd);
BOOL ImmReleaseContext(HWND hwnd, HIMC context);
BOOL ImmSetOpenStatus(HIMC context, BOOL open);
