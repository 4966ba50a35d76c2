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

struct ResourceModule {
    const StringResource* strings = nullptr;
    size_t stringCount = 0;
    const IconResource* icons = nullptr;
    size_t iconCount = 0;
    const MenuResource* menus = nullptr;
    size_t menuCount = 0;
};

inline HINSTANCE ToInstance(const ResourceModule* module) {
    return reinterpret_cast<HINSTANCE>(const_cast<ResourceModule*>(module));
}
inline const ResourceModule* FromInstance(HINSTANCE instance) {
    return reinterpret_cast<const ResourceModule*>(instance);
}

// Defined by the program (resources/); the entry passes it to WinMain as its instance.
extern const ResourceModule g_programResources;

}  // namespace nuv
