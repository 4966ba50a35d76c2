// Menus as a model; the backend shows a window's bar and is told about every change.
#include <map>
#include <memory>

#include "platform/Menu.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "platform/backend/Backend.h"
#include "platform/core/MenuData.h"
#include "platform/core/Queue.h"
#include "platform/core/WindowData.h"

namespace nuv::core {
namespace {

// Owns the menus: `all` holds the data under the handle's number, while the other maps store bare
// handles. A menu without an entry in `parents` is a root, that is, a bar, a system menu or one
// not attached to anything.
struct Menus {
    std::map<uintptr_t, std::unique_ptr<MenuData>> all;
    std::map<uintptr_t, HMENU> parents;  // pop-up -> the menu holding it
    std::map<HWND, HMENU> systemMenus;
    // Handles are plain numbers counted up from here and not reused before ResetMenus, so the
    // handle of a destroyed menu finds nothing instead of a different menu.
    uintptr_t next = 0x5000;
};

Menus& M() {
    static Menus m;
    return m;
}

// The data lives on the heap behind a unique_ptr, so the returned pointer survives later
// insertions into the map and ends only when the menu is erased.
MenuData* NewMenu() {
    auto data = std::make_unique<MenuData>();
    data->handle = reinterpret_cast<HMENU>(M().next++);
    MenuData* raw = data.get();
    M().all[reinterpret_cast<uintptr_t>(raw->handle)] = std::move(data);
    return raw;
}

// Copies a resource table into the model, recursing for pop-ups. Each pop-up is linked both ways:
// down through the entry's popup, up through `parents`, which Root needs to find the window.
HMENU Build(const MenuItemResource* items, size_t count) {
    MenuData* menu = NewMenu();
    HMENU handle = menu->handle;
    for (size_t i = 0; i < count; ++i) {
        const MenuItemResource& r = items[i];
        MenuEntry e;
        e.id = r.id;
        e.text = r.text ? r.text : "";
        e.separator = (r.flags & MF_SEPARATOR) != 0;
        e.state = r.flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
        e.checkable = (r.flags & MF_CHECKED) != 0;
        if (r.flags & MF_POPUP) {
            e.popup = Build(r.children, r.childCount);
            M().parents[reinterpret_cast<uintptr_t>(e.popup)] = handle;
        }
        // Built children may have moved the map, never the menu itself.
        FindMenu(handle)->entries.push_back(e);
    }
    return handle;
}

// The entry for `item` by command (searching pop-ups) or by position.
MenuEntry* FindEntry(HMENU menu, UINT item, UINT flags, HMENU* holder = nullptr) {
    MenuData* m = FindMenu(menu);
    if (!m) return nullptr;
    // MF_BYCOMMAND is 0, so a missing MF_BYPOSITION means a search by command. Positions count
    // within `menu` alone and don't descend into pop-ups.
    if (flags & MF_BYPOSITION) {
        if (item >= m->entries.size()) return nullptr;
        if (holder) *holder = menu;
        return &m->entries[item];
    }
    for (MenuEntry& e : m->entries) {
        // Depth first, first match wins. Separators and pop-up entries don't match by id, so
        // looking for command 0 won't hit the separator of the system menu, whose id is 0.
        if (!e.popup && !e.separator && e.id == item) {
            if (holder) *holder = menu;
            return &e;
        }
        if (e.popup) {
            if (MenuEntry* found = FindEntry(e.popup, item, flags, holder)) return found;
        }
    }
    return nullptr;
}

// Climbs from pop-up to holder until no parent is recorded. A menu that isn't a pop-up is its own
// root.
HMENU Root(HMENU menu) {
    for (;;) {
        auto it = M().parents.find(reinterpret_cast<uintptr_t>(menu));
        if (it == M().parents.end()) return menu;
        menu = it->second;
    }
}

// The owner is looked up through the root, so a change deep in a pop-up still reaches the window.
// Menus not attached to a window change silently.
void Changed(HMENU menu) {
    HWND owner = MenuOwner(menu);
    if (WindowData* w = owner ? Find(owner) : nullptr)
        if (w->native) backend::Current().WindowMenuChanged(*w);
}

HMENU MakeSystemMenu() {
    static const MenuItemResource items[] = {
        {static_cast<UINT>(SC_RESTORE), "元のサイズに戻す(&R)", 0, nullptr, 0},
        {static_cast<UINT>(SC_MOVE), "移動(&M)", 0, nullptr, 0},
        {static_cast<UINT>(SC_SIZE), "サイズ変更(&S)", 0, nullptr, 0},
        {static_cast<UINT>(SC_MINIMIZE), "最小化(&N)", 0, nullptr, 0},
        {static_cast<UINT>(SC_MAXIMIZE), "最大化(&X)", 0, nullptr, 0},
        {0, "", MF_SEPARATOR, nullptr, 0},
        {static_cast<UINT>(SC_CLOSE), "閉じる(&C)", 0, nullptr, 0},
    };
    // Each call builds a separate menu, so changes to one window's system menu don't show in
    // another's.
    HMENU menu = Build(items, sizeof items / sizeof items[0]);
    FindMenu(menu)->system = true;
    return menu;
}

// Pop-ups go first, while the entries naming them still exist. Erasing children from the map
// leaves `m` valid. The entry in a holding menu is not touched; DeleteMenu removes that itself.
void Destroy(HMENU menu) {
    MenuData* m = FindMenu(menu);
    if (!m) return;
    for (MenuEntry& e : m->entries)
        if (e.popup) Destroy(e.popup);
    M().parents.erase(reinterpret_cast<uintptr_t>(menu));
    M().all.erase(reinterpret_cast<uintptr_t>(menu));
}

}  // namespace

MenuData* FindMenu(HMENU menu) {
    auto it = M().all.find(reinterpret_cast<uintptr_t>(menu));
    return it == M().all.end() ? nullptr : it->second.get();
}

// Menu bars are tried first, then the system menus made so far, which WindowShowingMenu is not
// relied on to know.
HWND MenuOwner(HMENU menu) {
    HMENU root = Root(menu);
    if (HWND w = WindowShowingMenu(root)) return w;
    for (auto& [hwnd, sys] : M().systemMenus)
        if (sys == root) return hwnd;
    return nullptr;
}

void ChooseMenuCommand(HWND hwnd, UINT id) {
    WindowData* w = Find(hwnd);
    if (!w || w->disabled > 0) return;
    auto sys = M().systemMenus.find(hwnd);
    // The system menu takes precedence: an id found there is posted as WM_SYSCOMMAND. Otherwise
    // the id must be an enabled entry of the window's own menu, or nothing is posted.
    bool isSystem = sys != M().systemMenus.end() && FindEntry(sys->second, id, MF_BYCOMMAND);
    if (!isSystem) {
        MenuEntry* e = w->menu ? FindEntry(w->menu, id, MF_BYCOMMAND) : nullptr;
        if (!e || (e->state & (MF_GRAYED | MF_DISABLED))) return;
    }
    PostMessageA(hwnd, isSystem ? WM_SYSCOMMAND : WM_COMMAND, id, 0);
}

void ResetMenus() { M() = Menus{}; }

}  // namespace nuv::core

using namespace nuv::core;

HMENU LoadMenuA(HINSTANCE instance, const char* name) {
    const nuv::ResourceModule* module = nuv::FromInstance(instance);
    // Only numeric resource names are accepted; the number is carried in the pointer value itself,
    // so `name` must not be read as a string.
    if (!module || !IS_INTRESOURCE(name)) return nullptr;
    WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    // Every successful load builds a new menu with its own handle, so two loads of one resource
    // can be changed independently.
    for (size_t i = 0; i < module->menuCount; ++i)
        if (module->menus[i].id == id) return Build(module->menus[i].items, module->menus[i].itemCount);
    return nullptr;
}

BOOL DestroyMenu(HMENU menu) {
    if (!FindMenu(menu)) return FALSE;
    Destroy(menu);
    return TRUE;
}

HMENU GetSubMenu(HMENU menu, int position) {
    MenuData* m = FindMenu(menu);
    if (!m || position < 0 || static_cast<size_t>(position) >= m->entries.size()) return nullptr;
    return m->entries[static_cast<size_t>(position)].popup;
}

// -1 marks an unknown menu, 0 an empty one.
int GetMenuItemCount(HMENU menu) {
    MenuData* m = FindMenu(menu);
    return m ? static_cast<int>(m->entries.size()) : -1;
}

DWORD CheckMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuEntry* e = FindEntry(menu, item, flags);
    if (!e) return static_cast<DWORD>(-1);
    DWORD previous = e->state & MF_CHECKED;
    e->state = (e->state & ~MF_CHECKED) | (flags & MF_CHECKED);
    // Set but not cleared here, so an entry that is unchecked later still counts as one that can
    // carry a mark.
    if (flags & MF_CHECKED) e->checkable = true;
    Changed(menu);
    return previous;
}

BOOL EnableMenuItem(HMENU menu, UINT item, UINT flags) {
    MenuEntry* e = FindEntry(menu, item, flags);
    if (!e) return -1;
    BOOL previous = static_cast<BOOL>(e->state & (MF_GRAYED | MF_DISABLED));
    // MF_ENABLED is 0, so flags with neither bit set enable the entry again.
    e->state = (e->state & ~(MF_GRAYED | MF_DISABLED)) | (flags & (MF_GRAYED | MF_DISABLED));
    Changed(menu);
    return previous;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags) {
    MenuEntry* e = FindEntry(menu, item, flags);
    if (!e) return static_cast<UINT>(-1);
    UINT state = e->state;
    if (e->separator) state |= MF_SEPARATOR;
    // For a pop-up, the count of its entries sits above the low byte: 7 entries and no other state
    // give 0x10 | 0x700 = 0x710.
    if (e->popup) state |= MF_POPUP | (static_cast<UINT>(GetMenuItemCount(e->popup)) << 8);
    return state;
}

BOOL ModifyMenuA(HMENU menu, UINT item, UINT flags, uintptr_t newId, const char* text) {
    MenuEntry* e = FindEntry(menu, item, flags);
    if (!e) return FALSE;
    e->separator = (flags & MF_SEPARATOR) != 0;
    // With MF_POPUP, newId carries a menu handle instead of a command id.
    if (flags & MF_POPUP) {
        e->popup = reinterpret_cast<HMENU>(newId);
        M().parents[newId] = menu;
    } else {
        e->id = static_cast<UINT>(newId);
    }
    if (text && !e->separator) e->text = text;
    // The state is replaced, not merged: an earlier check mark is lost unless the flags repeat it.
    // The text, by contrast, stays when none is given.
    e->state = flags & (MF_CHECKED | MF_GRAYED | MF_DISABLED);
    Changed(menu);
    return TRUE;
}

BOOL DeleteMenu(HMENU menu, UINT item, UINT flags) {
    // A search by command may find the entry inside a nested pop-up, so the erase must work on the
    // menu that really holds it, not on `menu`.
    HMENU holder = nullptr;
    MenuEntry* e = FindEntry(menu, item, flags, &holder);
    if (!e) return FALSE;
    MenuData* m = FindMenu(holder);
    // The distance from the start of the vector is the index; the third entry gives 2.
    size_t index = static_cast<size_t>(e - m->entries.data());
    if (e->popup) Destroy(e->popup);
    m->entries.erase(m->entries.begin() + static_cast<long>(index));
    Changed(menu);
    return TRUE;
}

BOOL DrawMenuBar(HWND hwnd) {
    WindowData* w = Find(hwnd);
    if (!w) return FALSE;
    if (w->native) nuv::backend::Current().WindowMenuChanged(*w);
    return TRUE;
}

HMENU GetSystemMenu(HWND hwnd, BOOL revert) {
    if (!Find(hwnd)) return nullptr;
    auto it = M().systemMenus.find(hwnd);
    // Reverting only discards the changed menu. The next call without `revert` finds none and
    // builds a fresh one.
    if (revert) {
        if (it != M().systemMenus.end()) {
            Destroy(it->second);
            M().systemMenus.erase(it);
        }
        return nullptr;
    }
    if (it != M().systemMenus.end()) return it->second;
    HMENU menu = MakeSystemMenu();
    M().systemMenus[hwnd] = menu;
    return menu;
}

BOOL SetForegroundWindow(HWND hwnd) {
    WindowData* w = Find(hwnd);
    if (!w) return FALSE;
    if (w->native) nuv::backend::Current().WindowToFront(*w);
    return TRUE;
}

// The context is a mere non-null marker with nothing allocated behind it, so releasing it has
// nothing to free.
HIMC ImmGetContext(HWND hwnd) { return Find(hwnd) ? reinterpret_cast<HIMC>(1) : nullptr; }

BOOL ImmReleaseContext(HWND, HIMC) { return TRUE; }

BOOL ImmSetOpenStatus(HIMC context, BOOL) { return context ? TRUE : FALSE; }
