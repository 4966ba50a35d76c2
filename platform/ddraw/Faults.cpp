/*
 * Keeps a loss counter and one batch of pending failures per kind; surfaces compare their own
 * number with the counter, so one increment loses them all at once.
 */
#include "platform/ddraw/Faults.h"

namespace nuv::ddraw {
namespace {

struct Pending {
    int count = 0;
    HRESULT code = DD_OK;
};

struct State {
    uint32_t generation = 0;
    Pending pending[3];
};

State& S() {
    static State s;
    return s;
}

}  // namespace

uint32_t LossGeneration() { return S().generation; }

void LoseAllSurfaces() { ++S().generation; }

void InjectFaults(FaultKind kind, int count, HRESULT code) {
    // Replaces what was pending for that kind; counts do not add up.
    S().pending[static_cast<int>(kind)] = Pending{count, code};
}

HRESULT TakeFault(FaultKind kind) {
    Pending& p = S().pending[static_cast<int>(kind)];
    if (p.count <= 0) return DD_OK;
    --p.count;
    return p.code;
}

void ClearFaults() {
    for (Pending& p : S().pending) p = Pending{};
}

}  // namespace nuv::ddraw
