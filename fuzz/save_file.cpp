// Save files: a file of any size is refused unless it is a save's size; a save of any decoded
// content is read, and the display is rebuilt from its state, which must tolerate every field.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/file/Archive.h"
#include "fuzz/TempFolder.h"
#include "fuzz/WriteBytes.h"
#include "game/data/GameData.h"
#include "platform/Headless.h"
#include "game/data/SaveFile.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "game/script/TableRows.h"

namespace {

const std::string& SavePath() {
    static const fuzz::TempFolder folder("nuvfuzz_save", "");
    static const std::string path = folder.Path() + "File1.sav";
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
    if (size == 0) return 0;
    // An odd first byte writes the bytes as they are; an even one makes a save whose decoded
    // body begins with them.
    std::vector<uint8_t> file;
    const bool raw = data[0] & 1;
    if (raw) {
        file.assign(data + 1, data + size);
    } else {
        file.assign(savefile::kFileSize, 0);
        const size_t n = std::min(size - 1, savefile::kBodySize);
        std::memcpy(file.data() + savefile::kHeaderBlock, data + 1, n);
        ScrambleBytes(false, savefile::kSaveBodyKey, file.data() + savefile::kHeaderBlock, savefile::kBodySize);
    }
    if (!fuzz::WriteBytes(SavePath(), file.data(), file.size())) return 0;

    auto script = std::make_unique<CScript>();
    ReadNumRows("name,initial,min,max\r\nG_CLEARED,0,0,1\r\nmood,0,-10,10\r\n", script->GetVariables());
    CGameData& game = script->GetGameData();
    game.AllocSaveBuffers();
    std::vector<uint8_t> header(savefile::kHeaderBlock);
    const int32_t headerRead = ReadSaveHeader(SavePath().c_str(), header.data());
    const int32_t read = game.ReadSaveFile(SavePath().c_str(), *game.GetState(), game.GetSaveHeader());
    if (headerRead != read || (read == 1) != (file.size() == savefile::kFileSize)) __builtin_trap();
    if (!read) return 0;
    const CVariableTable& variables = script->GetVariables();
    if (variables.Get("G_CLEARED") != 0) __builtin_trap();  // never from a file
    const VariableRecord* mood = variables.GetRecord(1);
    if (mood->value < mood->minimum || mood->value > mood->maximum) __builtin_trap();
    // An archive that holds nothing: no picture name of the file reaches the file system.
    CArchive pictures;
    auto main = std::make_unique<CGameMain>(script.get(), &pictures);
    main->RestoreDisplay();
    return 0;
}
