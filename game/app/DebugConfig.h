// The development switches: cleared at start-up and never set, since the debug query answers 0.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

struct CDebugConfig {
    uint32_t scriptFromFiles;
    uint32_t debugWindow;
    uint32_t stopPerCommand;
    char looseFilesFolder[260];

    void Clear() { std::memset(this, 0, sizeof *this); }
};
static_assert(sizeof(CDebugConfig) == 272);
static_assert(offsetof(CDebugConfig, looseFilesFolder) == 12);

// The debug hooks: the query is always 0, the others do nothing.
inline uint32_t ReturnZero() { return 0; }
inline void NoOpArg(uintptr_t) {}
inline uint32_t ReturnZeroArg(uintptr_t) { return 0; }
