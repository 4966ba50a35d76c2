#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // No test needs a display.
    setenv("NUV_PLATFORM", "headless", 1);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
