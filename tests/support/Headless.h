// A fixture that starts every test on a clean headless platform.
#pragma once

#include <gtest/gtest.h>

#include "platform/Headless.h"

class HeadlessTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(nuv::headless::Active());
        nuv::headless::Reset();
    }
};
