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

struct ResourceModule {
    const StringResource* strings;
    size_t stringCount;
    const IconResource* icons;
    size_t iconCount;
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
