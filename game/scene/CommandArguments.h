// How the display side reads the command the script has just parsed: keywords compare whole and
// without regard to case, and arguments count from 1 after the command name.
#pragma once

#include <cstdint>
#include <strings.h>

#include "game/script/Script.h"

namespace command {

inline bool Is(const char* text, const char* keyword) { return strcasecmp(text, keyword) == 0; }

// The script keeps the arguments from 0.
inline const char* Argument(const CScript* script, int32_t k) { return script->GetArgument(k - 1); }

inline int32_t Value(const CScript* script, int32_t k) { return script->EvalOperand(Argument(script, k)); }

// A duration in ms: a missing, negative or non-numeric one is 0, since as -1 it would run for
// weeks and hold auto mode until a click.
inline uint32_t Duration(const CScript* script, int32_t k) {
    const int32_t v = Value(script, k);
    return v < 0 ? 0u : static_cast<uint32_t>(v);
}

}  // namespace command
