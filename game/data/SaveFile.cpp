// Save files: the header block, the thumbnail picture and the scrambled body of the script state
// and the variables' values, written whole and read back.
#include "game/data/SaveFile.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/image/DirectDrawSurface.h"
#include "game/app/GameApp.h"
#include "game/data/FieldText.h"
#include "game/data/GameData.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "platform/Files.h"

namespace savefile {

const char kSaveBodyKey[9] = "vM7pQx2e";

}  // namespace savefile

namespace {

using savefile::kBodySize;
using savefile::kFileSize;
using savefile::kHeaderBlock;

// A save file is exactly its size; anything else is refused before a byte of it is used.
bool ReadSaveBytes(const char* path, uint8_t* out, size_t count) {
    std::FILE* f = path ? nuv::OpenFile(path, "rb") : nullptr;
    if (!f) return false;
    // The full file size is checked even when only the header block is wanted, so a cut-off save
    // is refused for its header too.
    bool ok = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) == static_cast<long>(kFileSize) &&
              std::fseek(f, 0, SEEK_SET) == 0 && std::fread(out, 1, count, f) == count;
    std::fclose(f);
    return ok;
}

// A file read whole and its body decoded: the state with its script-text word cleared, then the
// values.
struct DecodedSave {
    uint8_t header[kHeaderBlock];
    ScriptState state;
    int32_t values[CVariableTable::kCapacity];
};

// Returns null when the file is refused; otherwise the caller owns the decoded copy, and nothing
// of the running game has been touched.
std::unique_ptr<DecodedSave> ReadDecoded(const char* path) {
    std::vector<uint8_t> bytes(kFileSize);
    if (!ReadSaveBytes(path, bytes.data(), kFileSize)) return nullptr;
    uint8_t* body = bytes.data() + kHeaderBlock;
    ScrambleBytes(true, savefile::kSaveBodyKey, body, kBodySize);
    auto save = std::make_unique<DecodedSave>();
    std::memcpy(save->header, bytes.data(), kHeaderBlock);
    std::memcpy(&save->state, body, sizeof(ScriptState));
    std::memcpy(save->values, body + sizeof(ScriptState), sizeof save->values);
    save->state.scriptText = 0;
    return save;
}

}  // namespace

// Each of the eight key bytes grows by its position plus one after every use, modulo 256. Byte 0
// is shifted by key[0], byte 8 by key[0] + 1; byte 7 by key[7], byte 15 by key[7] + 8. Decoding
// must therefore start at the body's first byte, and `key` must hold at least eight bytes.
void ScrambleBytes(bool decode, const char* key, uint8_t* bytes, size_t length) {
    uint8_t w[8];
    std::memcpy(w, key, sizeof w);
    for (size_t i = 0; i < length; ++i) {
        const size_t k = i % 8;
        bytes[i] = static_cast<uint8_t>(decode ? bytes[i] - w[k] : bytes[i] + w[k]);
        w[k] = static_cast<uint8_t>(w[k] + k + 1);
    }
}

int32_t ReadSaveHeader(const char* path, uint8_t* buffer) {
    return buffer && ReadSaveBytes(path, buffer, kHeaderBlock) ? 1 : 0;
}

// Swaps the header block of an existing save. The body goes back still scrambled, byte for byte,
// so it needs no decoding; a missing or wrongly sized file gives 0.
int32_t WriteSaveHeader(const char* path, const uint8_t* buffer) {
    if (!buffer) return 0;
    auto file = std::make_unique<uint8_t[]>(kFileSize);
    if (!ReadSaveBytes(path, file.get(), kFileSize)) return 0;
    std::memcpy(file.get(), buffer, kHeaderBlock);
    return nuv::WriteWholeFile(path, file.get(), kFileSize) ? 1 : 0;
}

int32_t CGameData::WriteSaveFile(const char* path, ScriptState& state, uint8_t* header) {
    if (!path || !header) return 0;
    CDirectDrawSurface screen;
    // Without a surface or a game main the drawing is skipped, but the save still goes ahead.
    if (screen.Create(CGameMain::kSceneWidth, CGameMain::kSceneHeight, CDirectDrawSurface::kSystemMemory) == 0 &&
        g_pApp && GameApp()->GetGameMain()) {
        CGameMain* main = GameApp()->GetGameMain();
        main->ComposeLayersHighlighted(&screen, state.currentLayers);
        main->DrawWindows(&screen);
    }
    MakeSaveThumbnail(header, &screen);

    auto file = std::make_unique<uint8_t[]>(kFileSize);
    std::memcpy(file.get(), header, kHeaderBlock);
    uint8_t* body = file.get() + kHeaderBlock;
    std::memcpy(body, &state, sizeof state);
    // Cleared in the file's copy only; the running state keeps its word.
    std::memset(body + offsetof(ScriptState, scriptText), 0, sizeof state.scriptText);
    for (int32_t i = 0; i < CVariableTable::kCapacity; ++i) {
        // Every value is stored by index, system-wide ones included; value 3 lies 12 bytes after
        // the state. The choice of which to take back is made on loading.
        const int32_t value = m_variables.GetRecord(i)->value;
        std::memcpy(body + sizeof(ScriptState) + 4 * static_cast<size_t>(i), &value, 4);
    }
    ScrambleBytes(false, savefile::kSaveBodyKey, body, kBodySize);
    return nuv::WriteWholeFile(path, file.get(), kFileSize) ? 1 : 0;
}

int32_t CGameData::SaveFile(const char* path) {
    if (!m_state || !m_saveHeader) return 0;
    return WriteSaveFile(path, *m_state, m_saveHeader.get());
}

// System-wide variables are skipped, so loading an older save does not roll them back.
void CGameData::TakeGameVariables(const int32_t* values) {
    for (int32_t i = 0; i < CVariableTable::kCapacity; ++i)
        if (!m_variables.IsSystemWide(i)) m_variables.SetAt(i, values[i]);
}

// Decoding comes first, so a refused file leaves `state`, `header` and the variables unchanged.
// Unlike LoadFile, this neither loads the script nor rebuilds the display.
int32_t CGameData::ReadSaveFile(const char* path, ScriptState& state, uint8_t* header) {
    if (!header) return 0;
    std::unique_ptr<DecodedSave> save = ReadDecoded(path);
    if (!save) return 0;
    std::memcpy(header, save->header, kHeaderBlock);
    state = save->state;
    TakeGameVariables(save->values);
    return 1;
}

int32_t CGameData::LoadFile(const char* path) {
    CScript* script = g_pApp ? GameApp()->GetScript() : nullptr;
    CGameMain* main = g_pApp ? GameApp()->GetGameMain() : nullptr;
    if (!script || !main || !m_state || !m_saveHeader) return 0;
    // Everything is checked on a copy first: a file that is refused, or whose script cannot be
    // loaded, leaves the running game as it was.
    std::unique_ptr<DecodedSave> save = ReadDecoded(path);
    if (!save) return 0;
    ScriptState& loaded = save->state;
    // Kept aside because LoadScriptFile works on this same state; putting it back afterwards
    // resumes the game at the saved line.
    const int32_t line = loaded.lineIndex;
    // The last step that can refuse the load; from here on the running game is overwritten.
    if (!script->LoadScriptFile(loaded, FieldText(loaded.scriptName).c_str())) return 0;
    loaded.lineIndex = line;

    std::memcpy(m_saveHeader.get(), save->header, kHeaderBlock);
    *m_state = loaded;
    TakeGameVariables(save->values);
    // Runs after the state and variables are replaced, so the reset and the rebuilt display belong
    // to the loaded game.
    main->ResetState();
    main->RestoreDisplay();
    return 1;
}
