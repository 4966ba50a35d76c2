// The program's resources, described as tables by resources/ and found through the module
// instance handle, as Windows finds them in the executable.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/Win32.h"

namespace nuv {

struct StringResource {
    UINT id;
    const char* text;  // CP932
};

// A small picture drawn as text: one character per pixel, looked up in the palette
// ('.' or any character missing from it is transparent).
struct IconResource {
    WORD id;
    int width;
    int height;
    const char* const* rows;
    const char* paletteKeys;       // one character per colour
    const uint32_t* paletteColors;  // 0xRRGGBB, same order
};

// One entry of a menu: a command (id and text), a separator, or a pop-up with its entries.
// `flags` take the MF_ numbers of Menu.h (MF_POPUP, MF_SEPARATOR, MF_CHECKED, MF_GRAYED);
// "&" marks the access key.
struct MenuItemResource {
    UINT id;
    const char* text;  // CP932
    UINT flags;
    const MenuItemResource* children;
    size_t childCount;
};

struct MenuResource {
    WORD id;
    const MenuItemResource* items;
    size_t itemCount;
};

// Dialogs. Rectangles are in dialog units (platform/Dialog.h); `style` takes the window, button
// and edit styles of Dialog.h and CommCtrl.h beside the kind's own (WS_DISABLED disables it).
enum class ControlKind : uint8_t {
    Button,    // push button; BS_DEFPUSHBUTTON makes it the default (Enter)
    CheckBox,  // automatic check box; BS_PUSHLIKE draws it as a button
    Radio,     // automatic radio button; consecutive radios form one group; BS_PUSHLIKE
    GroupBox,
    Text,      // static text
    Frame,     // an area the dialog paints itself (pictures, samples, swatches); starts 0xF0F0F0
    Edit,      // ES_MULTILINE for several lines
    ListView,  // report view
    ListBox,
    Tab,
    Trackbar,
};

struct ControlResource {
    int id;  // -1 for controls no code names
    ControlKind kind;
    const char* text;  // CP932
    short x, y, cx, cy;
    DWORD style;
};

struct DialogResource {
    WORD id;
    const char* caption;  // CP932; null for a page without one
    const char* font;     // CP932 face name
    int pointSize;
    short x, y, cx, cy;  // a page's position inside its parent
    bool child;          // a page for a tab control rather than a window of its own
    const ControlResource* controls;
    size_t controlCount;
};

// A picture drawn by code into `pixels` (0x00RRGGBB, rows top-down, width x height).
struct BitmapResource {
    WORD id;
    int width;
    int height;
    void (*draw)(uint32_t* pixels, int width, int height);
};

struct ResourceModule {
    const StringResource* strings = nullptr;
    size_t stringCount = 0;
    const IconResource* icons = nullptr;
    size_t iconCount = 0;
    const MenuResource* menus = nullptr;
    size_t menuCount = 0;
    const DialogResource* dialogs = nullptr;
    size_t dialogCount = 0;
    const BitmapResource* bitmaps = nullptr;
    size_t bitmapCount = 0;
};

inline HINSTANCE ToInstance(const ResourceModule* module) {
    return reinterpret_cast<HINSTANCE>(const_cast<ResourceModule*>(module));
}
inline const ResourceModule* FromInstance(HINSTANCE instance) {
    return reinterpret_cast<const ResourceModule*>(instance);
}

// Defined by the program (resources/); the entry passes it to WinMain as its instance.
extern const ResourceModule g_programResources;

const DialogResource* FindDialogResource(HINSTANCE instance, WORD id);

}  // namespace nuv
