// The line parser on arbitrary bytes: one input is one script line, run once through the parser
// (so its commands run against a fresh state) and once as a command line of its own length.
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "game/data/ScriptState.h"
#include "game/script/Script.h"
#include "platform/Headless.h"

// Commands may show their message boxes (Return without a call, a script that cannot load):
// the headless backend answers and records them.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    setenv("NUV_PLATFORM", "headless", 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CScript* script = new CScript;
    static ScriptState* state = new ScriptState;
    nuv::headless::Reset();
    std::memset(state, 0, sizeof *state);
    script->ResetState(*state);
    std::string line(reinterpret_cast<const char*>(data), size);
    script->GetSource().Clear();
    script->GetSource().AddToken(line, 1);
    script->ParseLine(*state);
    script->ParseCommand(*state, line.c_str(), static_cast<int32_t>(line.size()));
    size_t sum = std::strlen(script->GetCommandName());
    for (int32_t i = 0; i < script->GetArgumentCount(); ++i) {
        size_t n = std::strlen(script->GetArgument(i));
        if (n >= CScript::kArgumentSize) __builtin_trap();
        sum += n;
    }
    if (script->GetArgumentCount() > CScript::kMaxArguments) __builtin_trap();
    return static_cast<int>(sum & 0);
}
