// The registry file of arbitrary bytes: the install key is looked up and each of its values read
// with a buffer too small, one just right and one too large, as the start-up reads them.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/TempFolder.h"
#include "fuzz/WriteBytes.h"
#include "platform/Registry.h"

namespace {

const std::string& File() {
    static const fuzz::TempFolder folder("nuvfuzz_registry", "");
    static const std::string path = folder.Path() + "registry.reg";
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("NUV_REGISTRY", File().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::WriteBytes(File(), data, size)) return 0;
    HKEY key = nullptr;
    if (RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\MARBLECAT\\QEVLIN", 0, KEY_READ, &key) != ERROR_SUCCESS) return 0;
    for (const char* name : {"INSTALL_PATH", "PICT_ARC", "SCRIPT_ARC", "BGM_ARC", "VOICE_ARC", "SE_ARC", "INSTALL_TYPE",
                             "MEDIA_TYPE"}) {
        DWORD type = 0, needed = 0;
        if (RegQueryValueExA(key, name, nullptr, &type, nullptr, &needed) != ERROR_SUCCESS) continue;
        if (needed > 260) __builtin_trap();  // a longer value counts as missing
        for (DWORD room : {needed ? needed - 1 : 0, needed, DWORD{260}}) {
            BYTE buffer[260];
            DWORD got = room;
            const LONG r = RegQueryValueExA(key, name, nullptr, &type, buffer, &got);
            if (r == ERROR_SUCCESS && got > room) __builtin_trap();
        }
    }
    RegCloseKey(key);
    return 0;
}
