// sys\kidoku.dat of arbitrary bytes and length: the table is kept or rebuilt, and no lookup reads
// or writes outside it.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdlib>
#include <memory>
#include <string>

#include "fuzz/TempFolder.h"
#include "fuzz/WriteBytes.h"
#include "game/data/GameData.h"
#include "platform/Headless.h"

namespace {

const std::string& Folder() {
    static const fuzz::TempFolder folder("nuvfuzz_kidoku", "sys");
    static const std::string path = folder.Path();
    return path;
}

}  // namespace

// Message boxes (a name not found, a script that cannot be loaded): the headless backend answers
// and records them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("NUV_PLATFORM", "headless", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nuv::headless::Reset();
    const std::string path = Folder() + "sys/kidoku.dat";
    if (!fuzz::WriteBytes(path, data, size)) return 0;

    auto game = std::make_unique<CGameData>();
    // Without a Script archive a file that must be rebuilt cannot be: no table then.
    game->LoadReadFlags(Folder().c_str(), nullptr);
    game->FindReadFile("main.txt");
    for (int32_t file : {-1, 0, 1, 2, 1000, INT32_MAX})
        for (int32_t ordinal : {-1, 0, 1, 2, 100000, INT32_MAX}) {
            int32_t flag = 0;
            if (game->GetReadFlag(file, ordinal, &flag)) game->SetReadFlag(file, ordinal, static_cast<uint8_t>(flag + 1));
        }
    return 0;
}
