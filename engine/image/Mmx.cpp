/*
 * Holds one process-wide flag that TestProcessorForMmx works out from CPUID and two overrides and
 * IsMmxAvailable hands out; it is 0 until the first test runs.
 */
#include "engine/image/Mmx.h"

#include <cstdlib>
#include <cstring>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

namespace {
int g_mmxAvailable = 0;
int g_mmxDisabledForTest = 0;

int ProcessorHasMmx() {
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    if (!__get_cpuid(1, &eax, &ebx, &ecx, &edx)) return 0;
    return (edx >> 23) & 1;
#else
    return 0;
#endif
}

bool DisabledByEnvironment() {
    const char* v = std::getenv("NUV_NO_MMX");
    // Any other value, such as 0, leaves the choice to CPUID.
    return v && std::strcmp(v, "1") == 0;
}
}  // namespace

void TestProcessorForMmx() {
    g_mmxAvailable = 0;
    if (g_mmxDisabledForTest || DisabledByEnvironment()) return;
    g_mmxAvailable = ProcessorHasMmx();
}

int IsMmxAvailable() { return g_mmxAvailable; }

void SetMmxDisabledForTest(int disabled) { g_mmxDisabledForTest = disabled ? 1 : 0; }
