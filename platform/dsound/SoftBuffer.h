// One secondary (or the primary) buffer of the software DirectSound.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/DSound.h"

namespace nuv::dsound {

class Mixer;

class SoftBuffer : public IDirectSoundBuffer {
public:
    // Secondary: `format` is PCM checked by the device. Primary: format null, size 0.
    SoftBuffer(Mixer& mixer, DWORD flags, const WAVEFORMATEX* format, DWORD size, bool priorityLevel);

    ULONG AddRef() override;
    ULONG Release() override;
    HRESULT GetStatus(DWORD* status) override;
    HRESULT GetCurrentPosition(DWORD* play, DWORD* write) override;
    HRESULT SetCurrentPosition(DWORD play) override;
    HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                 DWORD flags) override;
    HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) override;
    HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) override;
    HRESULT Stop() override;
    HRESULT SetVolume(LONG volume) override;
    HRESULT GetVolume(LONG* volume) override;
    HRESULT SetPan(LONG pan) override;
    HRESULT SetFormat(const WAVEFORMATEX* format) override;
    HRESULT Restore() override;

    // Mixer side, under the mixer's lock.
    bool IsPlayingLocked() const { return m_playing && !m_primary; }
    // Adds `frames` output frames into `acc` (interleaved stereo), or only moves on when acc is null.
    void MixLocked(int32_t* acc, uint32_t frames);
    void LoseLocked(int failedRestores);
    uint64_t PlayedLocked() const { return m_played; }

private:
    ~SoftBuffer() override;
    void UpdateGainsLocked();
    template <int Bits, int Channels>
    void MixFrames(int32_t* acc, uint32_t frames);
    void SkipFrames(uint64_t frames);

    Mixer& m_mixer;
    ULONG m_refs = 1;
    DWORD m_flags;
    bool m_primary;
    bool m_priorityLevel;
    WAVEFORMATEX m_format{};
    DWORD m_size;
    DWORD m_frames = 0;     // whole frames in the buffer
    DWORD m_lead = 0;       // write cursor lead in bytes
    uint64_t m_step = 0;    // source frames per output frame, 32.32
    uint64_t m_position = 0;  // source frame, 32.32
    bool m_playing = false;
    bool m_looping = false;
    bool m_everPlayed = false;
    bool m_lost = false;
    int m_failedRestores = 0;
    LONG m_volume = 0;
    LONG m_pan = 0;
    int32_t m_gainLeft = 32768;   // Q15
    int32_t m_gainRight = 32768;
    std::vector<uint8_t> m_data;
    std::vector<uint8_t> m_staging;
    bool m_locked = false;
    uint64_t m_played = 0;  // output frames mixed while playing
};

}  // namespace nuv::dsound
