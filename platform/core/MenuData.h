// The platform's model of menus, read by the backends.
#pragma once

#include <string>
#include <vector>

#include "platform/Win32.h"

namespace nuv::core {

struct MenuData;

struct MenuEntry {
    UINT id = 0;
    std::string text;  // CP932, "&" before the access key
    UINT state = 0;    // MF_CHECKED, MF_GRAYED, MF_DISABLED
    bool separator = false;
    bool checkable = false;  // it carried a check mark in the resource or got one from code
    HMENU popup = nullptr;
};

struct MenuData {
    HMENU handle = nullptr;
    std::vector<MenuEntry> entries;
    bool system = false;
};

MenuData* FindMenu(HMENU menu);
// The window whose bar shows `menu` (or one of its pop-ups), or null.
HWND MenuOwner(HMENU menu);
// A command chosen in a backend: WM_COMMAND (WM_SYSCOMMAND for a system menu) is posted.
void ChooseMenuCommand(HWND hwnd, UINT id);
void ResetMenus();

}  // namespace nuv::core
