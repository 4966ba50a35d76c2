// Failures the headless backend injects into the software DirectDraw, which has none of its own.
#pragma once

#include <cstdint>

#include "platform/DDraw.h"

namespace nuv::ddraw {

enum class FaultKind { Lock, CreateSurface, Restore };

// Surfaces made before the latest loss, and not restored since, are lost.
uint32_t LossGeneration();
void LoseAllSurfaces();
// The next `count` calls of that kind fail with `code`.
void InjectFaults(FaultKind kind, int count, HRESULT code);
// DD_OK, or the code of an injected failure of that kind, which is then used up.
HRESULT TakeFault(FaultKind kind);
void ClearFaults();

}  // namespace nuv::ddraw
