/*
 * Checks when the MMX flag is worked out anew. Constructing a CDIB repeats the processor test,
 * which takes both the NUV_NO_MMX variable and the test hook into account, and IsMmxAvailable
 * reports what the latest run found.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "engine/image/DIB.h"
#include "engine/image/Mmx.h"

namespace {

class MmxTest : public testing::Test {
protected:
    // Both switches are cleared before the processor is tested again; in the other order the flag
    // could stay off for later tests in this process.
    void TearDown() override {
        unsetenv("NUV_NO_MMX");
        SetMmxDisabledForTest(0);
        TestProcessorForMmx();
    }
    static int ProcessorFlag() {
#if defined(__i386__) || defined(__x86_64__)
        return 1;  // every x86-64 processor has MMX
#else
        return 0;
#endif
    }
};

TEST_F(MmxTest, EveryImageConstructorRepeatsTheTest) {
    struct Row {
        const char* env;  // nullptr: unset
        int hook;
        int expected;
    } rows[] = {
        {nullptr, 0, ProcessorFlag()},
        {"1", 0, 0},
        {"0", 0, ProcessorFlag()},
        {"", 0, ProcessorFlag()},
        {nullptr, 1, 0},
        {"0", 1, 0},
    };
    for (const Row& r : rows) {
        if (r.env)
            setenv("NUV_NO_MMX", r.env, 1);
        else
            unsetenv("NUV_NO_MMX");
        SetMmxDisabledForTest(r.hook);
        CDIB image;
        EXPECT_EQ(IsMmxAvailable(), r.expected) << "env " << (r.env ? r.env : "unset") << ", hook " << r.hook;
    }
}

TEST_F(MmxTest, TheSwitchActsOnlyAtTheNextTest) {
    CDIB first;
    int before = IsMmxAvailable();
    SetMmxDisabledForTest(1);
    EXPECT_EQ(IsMmxAvailable(), before);
    CDIB second;
    EXPECT_EQ(IsMmxAvailable(), 0);
}

}  // namespace
