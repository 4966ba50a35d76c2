// String-table entries and icons from the program's resource module.
#include <cstring>

#include "platform/Resources.h"
#include "platform/Window.h"

// Returns the number of bytes copied without the terminator, so both an unknown id and an empty
// text give 0. Longer text is cut to max - 1 bytes: "Hello" with max 4 stores "Hel" and returns 3.
int LoadStringA(HINSTANCE instance, UINT id, char* buffer, int max) {
    const nuv::ResourceModule* module = nuv::FromInstance(instance);
    if (!buffer || max <= 0) return 0;
    // Cleared before the lookup, so a missing module or id leaves an empty string, not the
    // caller's old bytes.
    buffer[0] = '\0';
    if (!module) return 0;
    for (size_t i = 0; i < module->stringCount; ++i) {
        if (module->strings[i].id != id) continue;
        size_t n = std::strlen(module->strings[i].text);
        if (n > static_cast<size_t>(max - 1)) n = static_cast<size_t>(max - 1);
        std::memcpy(buffer, module->strings[i].text, n);
        buffer[n] = '\0';
        return static_cast<int>(n);
    }
    return 0;
}

// The handle is the address of the module's own icon entry: nothing is allocated, and it stays
// usable only while that table does.
HICON LoadIconA(HINSTANCE instance, const char* name) {
    const nuv::ResourceModule* module = nuv::FromInstance(instance);
    if (!module || !IS_INTRESOURCE(name)) return nullptr;
    WORD id = static_cast<WORD>(reinterpret_cast<uintptr_t>(name));
    for (size_t i = 0; i < module->iconCount; ++i)
        if (module->icons[i].id == id)
            return reinterpret_cast<HICON>(const_cast<nuv::IconResource*>(&module->icons[i]));
    return nullptr;
}

HCURSOR LoadCursorA(HINSTANCE instance, const char* name) {
    // Only the system's standard cursors exist; the game asks for the arrow.
    if (instance || !IS_INTRESOURCE(name)) return nullptr;
    return reinterpret_cast<HCURSOR>(const_cast<char*>(name));
}

// Null comes back on the first call.
HCURSOR SetCursor(HCURSOR cursor) {
    static HCURSOR current = nullptr;
    HCURSOR previous = current;
    current = cursor;
    return previous;
}
