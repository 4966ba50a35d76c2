// Whole scripts of arbitrary bytes (fuzz/script_parse.dict holds the command names): the text is
// tokenised and stepped line by line as the game main task steps it, the display side running
// the codes it takes, so that every command handler is reached. Each input's first line also
// goes once through the command parser alone, whose results must fit their fields.
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "platform/Headless.h"

// Commands may show their message boxes (Return without a call, a script that cannot load):
// the headless backend answers and records them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("NUV_PLATFORM", "headless", 1);
    return 0;
}

namespace {

bool ForDisplay(int32_t code) {
    switch (code) {
    case 1: case 2: case 3: case 6: case 9: case 11: case 12: case 13: case 14: case 17: case 18: case 20: case 22:
        return true;
    default:
        return false;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > 1 << 16) return 0;
    static CScript* script = [] {
        auto* s = new CScript;
        s->GetGameData().AllocSaveBuffers();
        return s;
    }();
    static CGameMain* main = new CGameMain(script, nullptr);
    nuv::headless::Reset();
    ScriptState& state = *script->GetGameData().GetState();
    std::memset(&state, 0, sizeof state);
    script->ResetState(state);
    const std::string text(reinterpret_cast<const char*>(data), size);

    const std::string first = text.substr(0, text.find('\n'));
    script->ParseCommand(state, first.c_str(), static_cast<int32_t>(first.size()));
    if (script->GetArgumentCount() > CScript::kMaxArguments) __builtin_trap();
    for (int32_t i = 0; i < script->GetArgumentCount(); ++i)
        if (std::strlen(script->GetArgument(i)) >= CScript::kArgumentSize) __builtin_trap();

    if (!script->GetSource().Parse(text.c_str())) return 0;
    state.lineIndex = 0;
    script->SetStoryEnded(0);
    for (int step = 0; step < 400 && !script->IsStoryEnded(); ++step) {
        const int32_t code = script->ParseLine(state);
        if (ForDisplay(code)) main->ExecCommand(state);
    }
    return 0;
}
