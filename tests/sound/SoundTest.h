// Fixtures of the sound tests: a clean headless platform with the null sound device, and a lock
// order checker that fails the test when any thread takes a sound lock out of order.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "platform/MmTimer.h"
#include "sound/lock/SoundLock.h"
#include "sound/manager/SoundManager.h"
#include "tests/support/Headless.h"

class SoundTest : public HeadlessTest {
protected:
    void SetUp() override {
        setenv("NUV_AUDIO", "null", 1);
        HeadlessTest::SetUp();
        CSoundLock::SetObserver(&OnLockOrder);
    }
    void TearDown() override {
        nuv::mm::SetRealTimeTimers(0);
        CSoundLock::SetObserver(nullptr);
    }
    static void OnLockOrder(uint32_t taken, uint32_t held) {
        ADD_FAILURE() << "sound lock of rank " << taken << " taken while holding rank " << held;
    }
};

// With the device initialised; the manager goes (releasing the device) after the test body.
class SoundDeviceTest : public SoundTest {
protected:
    void SetUp() override {
        SoundTest::SetUp();
        m_manager = std::make_unique<CSoundManager>();
        ASSERT_EQ(m_manager->Init(nullptr), 0);
    }
    void TearDown() override {
        m_manager.reset();
        SoundTest::TearDown();
    }
    std::unique_ptr<CSoundManager> m_manager;
};
