/*
 * Echoes debug text to stderr when NUV_LOG is exactly "1", read once at the first call.
 */
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/MmSystem.h"

void OutputDebugStringA(const char* text) {
    static const bool echo = [] {
        const char* log = std::getenv("NUV_LOG");
        return log && std::strcmp(log, "1") == 0;
    }();
    if (echo && text) std::fputs(text, stderr);
}
