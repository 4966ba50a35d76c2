// sys\system.dat of arbitrary bytes and length: the file is read as far as it goes over the
// defaults, and every "G_" variable ends inside its range.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/TempFolder.h"
#include "fuzz/WriteBytes.h"
#include "game/data/GameData.h"
#include "game/script/TableRows.h"

namespace {

const std::string& Folder() {
    static const fuzz::TempFolder folder("nuvfuzz_system", "sys");
    static const std::string path = folder.Path();
    return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = Folder() + "sys/system.dat";
    if (!fuzz::WriteBytes(path, data, size)) return 0;

    auto game = std::make_unique<CGameData>();
    ReadNumRows("name,initial,min,max\r\nG_CLEARED,0,0,1\r\nmood,0,-10,10\r\nG_COUNT,5,-3,300\r\n",
                game->GetVariables());
    auto system = std::make_unique<SystemData>();
    if (game->ReadSystemDat(*system, Folder().c_str(), nullptr) != 1) __builtin_trap();
    // The file's bytes, as far as it goes.
    if (std::memcmp(system.get(), data, size < sizeof(SystemData) ? size : sizeof(SystemData)) != 0) __builtin_trap();
    const CVariableTable& variables = game->GetVariables();
    for (int32_t i = 0; i < variables.GetCount(); ++i) {
        const VariableRecord* r = variables.GetRecord(i);
        if (r->value < r->minimum || r->value > r->maximum) __builtin_trap();
    }
    return 0;
}
