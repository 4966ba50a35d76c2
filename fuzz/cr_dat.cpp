// cr.dat of arbitrary bytes and length for a small screen: a file that holds every table whole is
// taken, anything else leaves the tables computed.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "engine/math/EffectTable.h"
#include "fuzz/TempFolder.h"
#include "fuzz/WriteBytes.h"

namespace {

const std::string& Folder() {
    static const fuzz::TempFolder folder("nuvfuzz_crdat", "");
    static const std::string path = folder.Path();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!fuzz::WriteBytes(Folder() + "cr.dat", data, size)) return 0;
    // The table is read from the current folder; the fuzzer's own paths are relative to its own.
    const std::filesystem::path saved = std::filesystem::current_path();
    std::filesystem::current_path(Folder());
    CEffectTable table;
    const bool made = table.Init(4, 3);
    std::filesystem::current_path(saved);
    if (!made) return 0;
    if (!table.GetSine() || !table.GetRamp() || !table.GetFloatSine()) __builtin_trap();
    table.Free();
    return 0;
}
