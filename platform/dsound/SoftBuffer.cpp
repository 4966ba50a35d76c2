/*
 * Holds the samples of one sound and adds them, resampled and scaled by volume and pan, to the
 * mixer's sum. The play position is a 32.32 source frame that moves only when output is consumed,
 * so methods that read or change playback first call PumpLocked to bring it up to date. Callers
 * write into a staging copy between Lock and Unlock, while mixing reads the real data. The mixer's
 * lock guards the state shared with the audio thread.
 */
#include "platform/dsound/SoftBuffer.h"

#include <cmath>
#include <cstring>

#include "platform/dsound/Mixer.h"

namespace nuv::dsound {

namespace {
// Turns hundredths of a decibel into a factor where 32768 is full volume: 0 gives 32768, -600
// gives 16423, and the minimum gives true silence.
int32_t GainQ15(LONG hundredthsDb) {
    if (hundredthsDb <= DSBVOLUME_MIN) return 0;
    return static_cast<int32_t>(std::lround(32768.0 * std::pow(10.0, hundredthsDb / 2000.0)));
}
}  // namespace

SoftBuffer::SoftBuffer(Mixer& mixer, DWORD flags, const WAVEFORMATEX* format, DWORD size, bool priorityLevel)
    : m_mixer(mixer), m_flags(flags), m_primary(flags & DSBCAPS_PRIMARYBUFFER), m_priorityLevel(priorityLevel),
      m_size(size) {
    if (format) {
        m_format = *format;
        m_format.cbSize = 0;
        // Trailing bytes that do not fill a frame are never played: 10 bytes of 4-byte frames hold
        // 2 frames.
        m_frames = size / m_format.nBlockAlign;
        // At 22050 Hz the step is 0x80000000, half a source frame for each output frame.
        m_step = (static_cast<uint64_t>(m_format.nSamplesPerSec) << 32) / Mixer::kRate;
        // About 15 ms, whole frames, and always short of the buffer.
        DWORD leadFrames = (m_format.nSamplesPerSec * 15 + 999) / 1000;
        if (leadFrames >= m_frames) leadFrames = m_frames > 1 ? m_frames - 1 : 0;
        // For 22050 Hz with 4-byte frames the lead is 331 frames, or 1324 bytes.
        m_lead = leadFrames * m_format.nBlockAlign;
        // 8-bit PCM is unsigned, with its midpoint at 0x80; 16-bit PCM is signed around 0.
        uint8_t silence = m_format.wBitsPerSample == 8 ? 0x80 : 0;
        m_data.assign(size, silence);
        m_staging.resize(size);
    } else {
        m_format = {WAVE_FORMAT_PCM, 2, Mixer::kRate, Mixer::kRate * 4, 4, 16, 0};
    }
    // Registration comes last, because the audio thread may mix the buffer as soon as it is
    // listed.
    std::lock_guard<std::mutex> lock(m_mixer.Lock());
    m_mixer.AddLocked(this);
}

SoftBuffer::~SoftBuffer() = default;

ULONG SoftBuffer::AddRef() {
    std::lock_guard<std::mutex> lock(m_mixer.Lock());
    return ++m_refs;
}

ULONG SoftBuffer::Release() {
    {
        // The buffer leaves the mixer's list under the lock before it is deleted, so the audio
        // thread cannot reach a dying object.
        std::lock_guard<std::mutex> lock(m_mixer.Lock());
        if (--m_refs > 0) return m_refs;
        m_mixer.RemoveLocked(this);
    }
    delete this;
    return 0;
}

HRESULT SoftBuffer::GetStatus(DWORD* status) {
    if (!status) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_mixer.Lock());
    m_mixer.PumpLocked();
    DWORD s = 0;
    if (m_playing) s |= DSBSTATUS_PLAYING | (m_looping ? DSBSTATUS_LOOPING : 0);
    if (m_lost) s |= DSBSTATUS_BUFFERLOST;
    *status = s;
    return DS_OK;
}

HRESULT SoftBuffer::GetCurrentPosition(DWORD* play, DWORD* write) {
    if (m_primary) return DSERR_INVALIDCALL;
    std::lock_guard<std::mutex> lock(m_mixer.Lock());
    m_mixer.PumpLocked();
    DWORD p = 0, w = 0;
    // Until the first Play both cursors read 0, even if a position has been set.
    if (m_everPlayed && m_frames) {
        DWORD frame = static_cast<DWORD>(m_position >> 32);
        // A position set inside the trailing partial frame lands on m_frames itself: byte 9 of 10
        // with 4-byte frames is frame 2 of 2, reported as 0.
        if (frame >= m_frames) frame %= m_frames;
        p = frame * m_format.nBlockAlign;
        w = p + m_lead;
        // The lead is shorter than the buffer, so one subtraction is enough to wrap.
        if (w >= m_frames * m_format.nBlockAlign) w -= m_frames * m_format.nBlockAlign;
    }
    if (play) *play = p;
    if (write) *write = w;
    return DS_OK;
}

HRESULT SoftBuffer::SetCurrentPosition(DWORD play) {
    if (m_primary) return DSERR_INVALIDCALL;
    std::lock_guard<std::mutex> lock(m_mixer.Lock());
    if (play >= m_size) return DSERR_INVALIDPARAM;
    m_mixer.PumpLocked();
    // Rounds down to a whole frame and clears the fraction: byte 6 with 4-byte frames becomes
    // frame 1.
    m_position = static_cast<uint64_t>(play / m_format.nBlockAlign) << 32;
    return DS_OK;
}

HRESULT SoftBuffer::Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                         DWORD flags) {
    if (m_primary || !part1 || !bytes1) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_mixer.Lock());
    m_mixer.PumpLocked();
    if (m_lost) return DSERR_BUFFERLOST;
    if (m_locked) return DSERR_INVALIDCALL;
    if (flags & DSBLOCK_ENTIREBUFFER) {
        offset = 0;
        bytes = m_size;
    } else if (flags & DSBLOCK_FROMWRITECURSOR) {
        DWORD frame = m_everPlayed && m_frames ? static_cast<DWORD>(m_position >> 32) % m_frames : 0;
        offset = m_everPlayed ? (frame * m_format.nBlockAlign + m_lead) % m_size : 0;
    }
    if (offset >= m_size || bytes == 0 || bytes > m_size) return DSERR_INVALIDPARAM;
    // A range past the end continues at the start: 300 bytes from offset 900 of 1000 become 100
    // and then 200. The offset was checked above, so the subtraction cannot wrap.
    DWORD first = bytes < m_size - offset ? bytes : m_size - offset;
    DWORD second = bytes - first;
    if (second && (!part2 || !bytes2)) return DSERR_INVALIDPARAM;
    // The staging area is filled with the current sound first, so bytes the caller leaves alone
    // are written back unchanged by Unlock.
    std::memcpy(m_staging.data() + offset, m_data.data() + offset, first);
    if (second) std::memcpy(m_staging.data(), m_data.data(), second);
    *part1 = m_staging.data() + offset;
    *bytes1 = first;
    if (part2) *part2 = second ? m_staging.data() : nullptr;
    if (bytes2) *bytes2 = second;
    m_locked = true;
    return DS_OK;
}

HRESULT SoftBuffer::Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) {
    std::lock_guard<std::mutex> lock(m_mixer.Lock());
    if (!m_locked) return DSERR_INVALIDCALL;
    uint8_t* base = m_staging.data();
    // Unlock finds the target offset from the pointer itself, so it must lie in the staging area.
    // The bounds come before the subtraction, which would otherwise be meaningless.
    auto inside = [&](void* p, DWORD n) {
        auto* b = static_cast<uint8_t*>(p);
        return b >= base && b <= base + m_size && n <= static_cast<DWORD>(base + m_size - b);
    };
    // A refused call leaves the buffer locked, so Unlock can be called again with the right
    // pointers.
    if (!part1 || !inside(part1, bytes1) || (part2 && !inside(part2, bytes2))) return DSERR_INVALIDPARAM;
    // Time already passed must be mixed from the old data before the new bytes replace it.
    m_mixer.PumpLocked();
    size_t off1 = static_cast<uint8_t*>(part1) - base;
    std::memcpy(m_data.data() + off1, part1, bytes1);
    if (part2 && bytes2) {
        size_t off2 = static_cast<uint8_t*>(part2) - base;
        std::memcpy(m_data.data() + off2, part2, bytes2);
    }
    m_locked = false;
    return DS_OK;
}

HRESULT SoftBuffer::Play(DWORD, DWORD, DWORD flags) {
    if (m_primary) return DS_OK;
    std::lock_guard<std::mutex> lock(m_mixer.Lock());
    // Pumping while still stopped uses up the idle time; otherwise the next pump would count it as
    // played. Playback goes on from the current position, without a rewind.
    m_mixer.PumpLocked();
    if (m_lost) return DSERR_BUFFERLOST;
    m_playing = m_frames > 0;
    m_looping = flags & DSBPLAY_LOOPING;
    m_everPlayed = true;
    return DS_OK;
}

HRESULT SoftBuffer::Stop() {
    std::lock_guard<std::mutex> lock(m_mixer.Lock());
    // Counts the sound up to this moment; the position is then kept for a later Play.
    m_mixer.PumpLocked();
    m_playing = false;
    return DS_OK;
}

HRESULT SoftBuffer::SetVolume(LONG volume) {
    if (!(m_flags & DSBCAPS_CTRLVOLUME)) return DSERR_CONTROLUNAVAIL;
    if (volume < DSBVOLUME_MIN || volume > DSBVOLUME_MAX) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_mixer.Lock());
    // Output due before the change is consumed at the old volume.
    m_mixer.PumpLocked();
    m_volume = volume;
    UpdateGainsLocked();
    return DS_OK;
}

HRESULT SoftBuffer::GetVolume(LONG* volume) {
    if (!volume) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_mixer.Lock());
    *volume = m_volume;
    return DS_OK;
}

HRESULT SoftBuffer::SetPan(LONG pan) {
    if (!(m_flags & DSBCAPS_CTRLPAN)) return DSERR_CONTROLUNAVAIL;
    if (pan < DSBPAN_LEFT || pan > DSBPAN_RIGHT) return DSERR_INVALIDPARAM;
    std::lock_guard<std::mutex> lock(m_mixer.Lock());
    m_mixer.PumpLocked();
    m_pan = pan;
    UpdateGainsLocked();
    return DS_OK;
}

HRESULT SoftBuffer::SetFormat(const WAVEFORMATEX* format) {
    if (!m_primary) return DSERR_INVALIDCALL;
    if (!m_priorityLevel) return DSERR_PRIOLEVELNEEDED;
    if (!format || format->wFormatTag != WAVE_FORMAT_PCM || (format->nChannels != 1 && format->nChannels != 2) ||
        (format->wBitsPerSample != 8 && format->wBitsPerSample != 16) || format->nSamplesPerSec < 100 ||
        format->nSamplesPerSec > 200000)
        return DSERR_BADFORMAT;
    std::lock_guard<std::mutex> lock(m_mixer.Lock());
    // The format is only recorded: the mix stays at Mixer::kRate in stereo whatever is set here.
    m_format = *format;
    m_format.cbSize = 0;
    return DS_OK;
}

HRESULT SoftBuffer::Restore() {
    std::lock_guard<std::mutex> lock(m_mixer.Lock());
    // After LoseLocked(2) two calls fail and the third clears the loss. Playback stays off until
    // Play is called again.
    if (m_failedRestores > 0) {
        --m_failedRestores;
        return DSERR_BUFFERLOST;
    }
    m_lost = false;
    return DS_OK;
}

void SoftBuffer::LoseLocked(int failedRestores) {
    m_lost = true;
    m_playing = false;
    m_failedRestores = failedRestores;
}

// Pan only weakens the opposite side. With volume -600 and pan 600 the right gain is 16423 and the
// left is 16423 * 16423 >> 15, or 8231.
void SoftBuffer::UpdateGainsLocked() {
    int32_t gain = GainQ15(m_volume);
    m_gainLeft = m_pan > 0 ? static_cast<int32_t>((static_cast<int64_t>(gain) * GainQ15(-m_pan)) >> 15) : gain;
    m_gainRight = m_pan < 0 ? static_cast<int32_t>((static_cast<int64_t>(gain) * GainQ15(m_pan)) >> 15) : gain;
}

// Moves on without producing sound. A looping buffer may pass its end several times: frame 90 of
// 100 plus 250 frames at step 1 is 340, which wraps to 40. Otherwise the end stops playback and
// rewinds. A count of 0 just applies the end rule to the present position.
void SoftBuffer::SkipFrames(uint64_t frames) {
    uint64_t end = static_cast<uint64_t>(m_frames) << 32;
    m_position += m_step * frames;
    if (m_position >= end) {
        if (m_looping) {
            m_position %= end;
        } else {
            m_playing = false;
            m_position = 0;
        }
    }
}

template <int Bits, int Channels>
void SoftBuffer::MixFrames(int32_t* acc, uint32_t frames) {
    const uint64_t end = static_cast<uint64_t>(m_frames) << 32;
    const uint8_t* data = m_data.data();
    auto sample = [data](DWORD frame, int channel) -> int32_t {
        if constexpr (Bits == 8) {
            // Centres the unsigned byte and widens it to the 16-bit range: 0x80 becomes 0 and 0xFF
            // becomes 32512.
            return (static_cast<int32_t>(data[frame * Channels + channel]) - 128) << 8;
        } else {
            const uint8_t* p = data + (frame * Channels + channel) * 2;
            return static_cast<int16_t>(static_cast<uint16_t>(p[0] | (p[1] << 8)));
        }
    };
    const int32_t gl = m_gainLeft, gr = m_gainRight;
    uint64_t pos = m_position;
    if (m_step == (uint64_t{1} << 32) && (pos & 0xFFFFFFFFu) == 0) {
        // At the output rate every output frame is one source frame: no interpolation.
        DWORD frame = static_cast<DWORD>(pos >> 32);
        for (uint32_t i = 0; i < frames; ++i, ++frame) {
            if (frame >= m_frames) {
                if (!m_looping) {
                    m_playing = false;
                    m_position = 0;
                    return;
                }
                frame = 0;
            }
            int32_t left = sample(frame, 0);
            int32_t right = Channels == 2 ? sample(frame, 1) : left;
            // A 16-bit sample times a gain of at most 32768 fits in 32 bits, and the shift makes
            // full gain leave the sample unchanged.
            acc[2 * i] += (left * gl) >> 15;
            acc[2 * i + 1] += (right * gr) >> 15;
        }
        m_position = static_cast<uint64_t>(frame) << 32;
        // The batch may finish exactly at the end; wrapping or stopping now lets GetStatus see it
        // without waiting for another mix.
        if (frame >= m_frames) SkipFrames(0);
        return;
    }
    for (uint32_t i = 0; i < frames; ++i) {
        if (pos >= end) {
            if (!m_looping) {
                m_playing = false;
                m_position = 0;
                return;
            }
            pos -= end;
        }
        DWORD frame = static_cast<DWORD>(pos >> 32);
        // The last frame blends into the first when looping, and is held otherwise, so nothing
        // past the data is read.
        DWORD next = frame + 1 < m_frames ? frame + 1 : (m_looping ? 0 : frame);
        // Only 14 bits of the fraction are used, so that the widest difference, 65535 times 16383,
        // still fits in 32 bits. Halfway is 8192: between 100 and 200 it gives 150.
        int32_t frac = static_cast<int32_t>((pos >> 18) & 0x3FFF);
        int32_t l0 = sample(frame, 0), l1 = sample(next, 0);
        int32_t left = l0 + (((l1 - l0) * frac) >> 14);
        int32_t right = left;
        if constexpr (Channels == 2) {
            int32_t r0 = sample(frame, 1), r1 = sample(next, 1);
            right = r0 + (((r1 - r0) * frac) >> 14);
        }
        acc[2 * i] += (left * gl) >> 15;
        acc[2 * i + 1] += (right * gr) >> 15;
        pos += m_step;
    }
    m_position = pos;
    if (m_position >= end) SkipFrames(0);
}

void SoftBuffer::MixLocked(int32_t* acc, uint32_t frames) {
    if (!m_playing || m_frames == 0) return;
    m_played += frames;
    // A silent buffer must still advance, or its cursors and its end would fall out of step.
    if (!acc || (m_gainLeft == 0 && m_gainRight == 0)) {
        SkipFrames(frames);
        return;
    }
    // Depth and channels are chosen once per call, leaving the per-frame loop with compile-time
    // constants.
    bool eight = m_format.wBitsPerSample == 8;
    bool stereo = m_format.nChannels == 2;
    if (eight) {
        stereo ? MixFrames<8, 2>(acc, frames) : MixFrames<8, 1>(acc, frames);
    } else {
        stereo ? MixFrames<16, 2>(acc, frames) : MixFrames<16, 1>(acc, frames);
    }
}

}  // namespace nuv::dsound
