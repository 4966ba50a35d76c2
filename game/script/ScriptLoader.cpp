// Loading a script, the new-game reset and label jumps of the script object.
#include <cstring>
#include <initializer_list>
#include <new>

#include "engine/file/Archive.h"
#include "game/data/ScriptState.h"
#include "game/scene/History.h"
#include "game/script/Script.h"

namespace {

void ResetFont(FontRecord& font) {
    std::memset(&font, 0, sizeof font);
    font.red = font.green = font.blue = 255;
    font.cellWidth = 21;
    font.cellHeight = 21;
    std::strcpy(font.face, "ＭＳ ゴシック");
}

// Zero is not the starting value for image and priority, so both are set after the wipe.
void ResetRecord(LayerRecord& record) {
    std::memset(&record, 0, sizeof record);
    record.image = -1;
    record.priority = 100;
}

}  // namespace

// Does the steps that can fail first and changes the state only afterwards. The name must not
// point into state.scriptName, because that field is zeroed before the name is copied from it.
int32_t CScript::LoadScriptFile(ScriptState& state, const char* name) {
    // The name goes into the state only once the script is in: a failed load keeps the old
    // script running under its own name, so saves record what really runs.
    size_t length = std::strlen(name);
    // The comparison leaves room for the terminating zero. Unlike the failures below, a name that
    // is too long shows no message.
    if (length >= sizeof state.scriptName) return 0;
    uint32_t size = 0;
    // The signed cast rejects empty files and sizes of 2 GiB or more, which also keeps size + 1
    // below from wrapping to 0.
    if (!m_scriptArchive || !m_scriptArchive->IsOpened() || !m_scriptArchive->GetFileSize(name, &size) ||
        static_cast<int32_t>(size) <= 0) {
        ShowError("スクリプトサイズが取得できませんでした");
        return 0;
    }
    // The nothrow form returns null when memory runs out, so the failure can be reported like the
    // others.
    std::unique_ptr<char[]> text(new (std::nothrow) char[size + 1]);
    if (!text) {
        ShowError("スクリプト領域確保できませんでした");
        return 0;
    }
    if (!m_scriptArchive->ReadFile(name, text.get())) {
        ShowError("スクリプトファイルが読み込めませんでした");
        return 0;
    }
    // Parse measures the text with strlen, so the extra byte must hold the terminator.
    text[size] = 0;
    // A text that reads as empty gives an empty script rather than the previous tokens.
    if (!m_source.Parse(text.get())) m_source.Clear();
    m_scriptText = std::move(text);
    std::memset(state.scriptName, 0, sizeof state.scriptName);
    std::memcpy(state.scriptName, name, length);
    state.lineIndex = 0;
    // The lookup uses the name just stored, so it has to come after the copy.
    m_gameData.SetReadFileIndex(m_gameData.FindReadFile(state.scriptName));
    m_gameData.SetKwOrdinal(CGameData::GetKwIndex(m_source, 0));
    return 1;
}

// Brings the state and the script object's own text and history back to their new-game values. No
// script is loaded here; the name is left empty and the position at 0.
int32_t CScript::ResetState(ScriptState& state) {
    for (int32_t w = 0; w < ScriptState::kWindows; ++w) {
        ClearMessageText(state.messages[w]);
        ResetFont(state.fonts[w]);
        WindowSetting& setting = state.windowSettings[w];
        setting.frame = 0;
        std::memset(setting.reserved4, 0, 20);
    }
    std::memset(state.reserved27148, 0, sizeof state.reserved27148);
    if (m_history) m_history->Clear();

    m_scriptText.reset();
    state.scriptText = 0;
    std::memset(state.scriptName, 0, sizeof state.scriptName);
    std::memset(state.sceneName, 0, sizeof state.sceneName);
    state.lineIndex = 0;
    state.choiceRun = 0;
    std::memset(state.textChoices, 0, sizeof state.textChoices);
    std::memset(state.maskChoices, 0, sizeof state.maskChoices);
    std::memset(state.maskChoicePicture, 0, sizeof state.maskChoicePicture);
    state.textChoiceCount = 0;
    state.maskChoiceCount = 0;
    std::memset(state.callStackNames, 0, sizeof state.callStackNames);
    std::memset(state.callStackLines, 0, sizeof state.callStackLines);
    state.callStackDepth = 0;
    std::memset(state.soundSlots, 0, sizeof state.soundSlots);
    std::memset(&state.rain, 0, sizeof state.rain);
    std::memset(&state.snow, 0, sizeof state.snow);
    std::memset(&state.leaves, 0, sizeof state.leaves);
    std::memset(state.reserved71760, 0, sizeof state.reserved71760);
    state.winDisplay = 0;
    state.windowPosition = 1;

    for (LayerState* layers : {&state.currentLayers, &state.nextLayers}) {
        std::memset(layers, 0, sizeof *layers);
        for (LayerRecord& record : layers->layers) ResetRecord(record);
    }
    for (WindowRecord& record : state.windowRecords) ResetRecord(record);
    // This must stay after the loop, which gives each window record priority 100.
    state.windowRecords[6].priority = -1;

    m_gameData.GetVariables().ResetGameVariables();
    return 1;
}

// Returns 0 without resetting anything when there is no game state.
int32_t CScript::Reset() {
    ScriptState* state = m_gameData.GetState();
    return state ? ResetState(*state) : 0;
}

// Looks the label up in the loaded script only. An unknown label returns 0 and leaves the position
// alone. A label at the very end of a script with 5 tokens has index 5, one past the last token,
// so the next ParseLine ends the story.
int32_t CScript::JumpToLabel(ScriptState& state, const char* label) {
    int32_t index = m_source.GetLabels().Find(label);
    if (index == -1) return 0;
    state.lineIndex = index;
    // The ordinal follows from the position, so it is worked out again for the new index.
    m_gameData.SetKwOrdinal(CGameData::GetKwIndex(m_source, index));
    return 1;
}
