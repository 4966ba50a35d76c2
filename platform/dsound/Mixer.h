// The software mixer: every live buffer, and the output that consumes the mix (SDL2 audio, or the
// clock when no device plays).
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "platform/MmSystem.h"

namespace nuv::dsound {

class SoftBuffer;

class Mixer {
public:
    static constexpr uint32_t kRate = 44100;
    static constexpr uint32_t kChannels = 2;

    static Mixer& Get();

    std::mutex& Lock() { return m_lock; }
    void AddLocked(SoftBuffer* buffer) { m_buffers.push_back(buffer); }
    void RemoveLocked(SoftBuffer* buffer);
    int CountLocked() const { return static_cast<int>(m_buffers.size()); }

    // Mixes and consumes `frames` output frames (takes the lock).
    void Mix(int16_t* out, uint32_t frames);
    // Without a real device playing, output is consumed in step with the clock: called under the
    // lock by every buffer operation before it reads or changes a position.
    void PumpLocked();
    // The output used while a device object lives; false when NUV_AUDIO=none.
    bool OpenDevice();
    void CloseDevice();

private:
    void MixLocked(int16_t* out, uint32_t frames);

    std::mutex m_lock;
    std::vector<SoftBuffer*> m_buffers;
    std::vector<int32_t> m_acc;
    std::vector<int16_t> m_scratch;
    int m_devices = 0;
    bool m_sdl = false;
    bool m_clockStarted = false;
    DWORD m_lastClock = 0;
    uint32_t m_clockCarry = 0;
};

}  // namespace nuv::dsound
