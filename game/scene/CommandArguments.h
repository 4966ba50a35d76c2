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

}  // namespace command
