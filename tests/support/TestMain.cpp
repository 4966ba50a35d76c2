#include <cstdlib>

#include <gtest/gtest.h>

// fontconfig keeps allocations of its configuration that it never frees.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
    // No test needs a display.
    setenv("NUV_PLATFORM", "headless", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
