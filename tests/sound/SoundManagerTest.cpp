/*
 * Checks the device and the stream list that all CSoundManager instances share through static
 * members. Init creates the device, CreateBuffer and AddStream put buffers on the list, and the
 * destruction of a manager releases the device and empties the list, even while another manager
 * lives. Without a device the same calls report failure or do nothing.
 */
#include <gtest/gtest.h>

#include "sound/buffer/SoundBuffer.h"
#include "sound/manager/SoundManager.h"
#include "tests/sound/SoundData.h"
#include "tests/sound/SoundTest.h"

namespace {

using SoundManagerTest = SoundTest;

TEST_F(SoundManagerTest, WithoutADeviceEverythingRefusesPolitely) {
    // Overrides the null device chosen by the fixture; it has to be set before Init. The next
    // SetUp sets it back.
    setenv("NUV_AUDIO", "none", 1);
    CSoundManager manager;
    EXPECT_EQ(CSoundManager::SetPrimaryFormat(2, 44100, 16), CSoundManager::kNoDevice);
    EXPECT_EQ(manager.Init(nullptr), DSERR_NODRIVER);
    EXPECT_EQ(CSoundManager::IsInitialized(), 0u);
    CSoundBuffer b;
    const auto file = sounddata::OggTone(100);
    EXPECT_EQ(manager.CreateBuffer(&b, file.data(), static_cast<uint32_t>(file.size()), 2), 1u);
    // Adding without a device is ignored, so the count stays 0 and the removal finds nothing.
    CSoundManager::AddStream(&b);
    EXPECT_EQ(CSoundManager::GetStreamCount(), 0u);
    EXPECT_EQ(CSoundManager::RemoveStream(&b), 0u);
    CSoundManager::RestoreAll();
}

TEST_F(SoundManagerTest, InitOnceAndSharedByEveryInstance) {
    CSoundManager engine;
    ASSERT_EQ(engine.Init(nullptr), 0);
    EXPECT_EQ(engine.GetReceiverName(), "CSoundManager");
    IDirectSound* device = CSoundManager::GetDirectSound();
    // A second Init returns 1 for "already done" and leaves the device pointer as it was.
    EXPECT_EQ(engine.Init(nullptr), 1);
    EXPECT_EQ(CSoundManager::GetDirectSound(), device);
    {
        // The game's second manager sees the same device; the first to go releases it.
        auto* game = new CSoundManager;
        CSoundBuffer b;
        const auto file = sounddata::OggTone(100);
        // With a last argument of 0 the call succeeds but makes no buffer; with 2 it makes one and
        // lists it as a stream.
        EXPECT_EQ(game->CreateBuffer(&b, file.data(), static_cast<uint32_t>(file.size()), 0), 0u);
        EXPECT_EQ(b.GetBuffer(), nullptr);
        EXPECT_EQ(game->CreateBuffer(&b, file.data(), static_cast<uint32_t>(file.size()), 2), 0u);
        EXPECT_EQ(CSoundManager::GetStreamCount(), 1u);
        // The buffer is still alive here, so the empty list afterwards comes from the manager and
        // not from the buffer's own destructor.
        delete game;
        EXPECT_EQ(CSoundManager::GetDirectSound(), nullptr);
        EXPECT_EQ(CSoundManager::GetStreamCount(), 0u);
    }
}

// Buffers can be listed without holding any sound. Removal returns 1 if the buffer was listed and
// 0 otherwise, so an unknown buffer or a repeated removal leaves the count alone.
TEST_F(SoundManagerTest, StreamListKeepsOrderAndCount) {
    CSoundManager manager;
    ASSERT_EQ(manager.Init(nullptr), 0);
    CSoundBuffer a, b;
    CSoundManager::AddStream(&a);
    CSoundManager::AddStream(&b);
    EXPECT_EQ(CSoundManager::GetStreamCount(), 2u);
    CSoundBuffer other;
    EXPECT_EQ(CSoundManager::RemoveStream(&other), 0u);
    EXPECT_EQ(CSoundManager::GetStreamCount(), 2u);
    EXPECT_EQ(CSoundManager::RemoveStream(&a), 1u);
    EXPECT_EQ(CSoundManager::RemoveStream(&a), 0u);
    EXPECT_EQ(CSoundManager::GetStreamCount(), 1u);
    EXPECT_EQ(manager.EventProc(nullptr, WM_ACTIVATEAPP, 1, 0), 0);
}

}  // namespace
