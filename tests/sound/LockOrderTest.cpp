/*
 * Checks that CSoundLock reports a thread which takes its lock kinds out of order: buffer first,
 * then decoder, then the stream list. The fixture installs an observer that counts reports in
 * g_breaks and removes it afterwards; a test nests locks and compares the count.
 */
#include <gtest/gtest.h>

#include <thread>

#include "sound/buffer/SoundBuffer.h"
#include "sound/lock/SoundLock.h"
#include "sound/manager/SoundStreams.h"

namespace {

int g_breaks = 0;
void Count(uint32_t, uint32_t) { ++g_breaks; }

class LockOrderTest : public testing::Test {
protected:
    void SetUp() override {
        g_breaks = 0;
        CSoundLock::SetObserver(&Count);
    }
    void TearDown() override { CSoundLock::SetObserver(nullptr); }
};

TEST_F(LockOrderTest, BufferAfterDecoderOrListIsCaught) {
    CSoundLock buffer(CSoundLock::kBuffer), decoder(CSoundLock::kDecoder);
    struct OrderCase {
        const char* name;
        CSoundLock* first;
        CSoundLock* second;
        int breaks;
    };
    // Each row nests second inside first on one thread. Only a step backwards counts; skipping a
    // kind or entering the held lock again does not.
    const OrderCase cases[] = {
        {"buffer then decoder", &buffer, &decoder, 0},
        {"buffer then list", &buffer, &g_soundStreamLock, 0},
        {"decoder then list", &decoder, &g_soundStreamLock, 0},
        {"decoder then buffer", &decoder, &buffer, 1},
        {"list then buffer", &g_soundStreamLock, &buffer, 1},
        {"list then decoder", &g_soundStreamLock, &decoder, 1},
        {"re-entering the held buffer", &buffer, &buffer, 0},
    };
    for (const OrderCase& c : cases) {
        SCOPED_TRACE(c.name);
        g_breaks = 0;
        c.first->Enter();
        c.second->Enter();
        c.second->Leave();
        c.first->Leave();
        EXPECT_EQ(g_breaks, c.breaks);
    }
}

TEST_F(LockOrderTest, EachThreadKeepsItsOwnLocks) {
    CSoundLock buffer(CSoundLock::kBuffer), decoder(CSoundLock::kDecoder);
    decoder.Enter();
    // The main thread still holds the decoder here. If held locks were tracked for the whole
    // process, this would count as decoder then buffer.
    std::thread other([&] {
        buffer.Enter();
        buffer.Leave();
    });
    other.join();
    decoder.Leave();
    EXPECT_EQ(g_breaks, 0);
    // Left again, the decoder no longer counts for this thread.
    buffer.Enter();
    buffer.Leave();
    EXPECT_EQ(g_breaks, 0);
}

}  // namespace
