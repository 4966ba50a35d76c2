// One DirectSound secondary buffer and the decoder that feeds it: static (the whole sound as PCM)
// or streaming (a one-second ring refilled every 500 ms on the timer thread while it plays).
#pragma once

#include <cstdint>
#include <string>

#include "platform/DSound.h"
#include "sound/acm/Mp3.h"
#include "sound/buffer/MmTimer.h"
#include "sound/lock/SoundLock.h"
#include "sound/ogg/OggVorbis.h"

class CSoundBuffer : public CMmTimer {
public:
    static constexpr uint32_t kKindNone = 0;
    static constexpr uint32_t kKindStatic = 1;
    static constexpr uint32_t kKindStream = 2;
    static constexpr DWORD kStaticFlags = 0x80E0;
    static constexpr DWORD kStaticFlagsReduced = 0x8080;
    static constexpr DWORD kStreamFlags = 0x181E0;
    static constexpr DWORD kStreamFlagsReduced = 0x18180;
    static constexpr UINT kRefillMs = 500;
    static constexpr uint32_t kEndOfSource = 99;
    // Restore attempts of a lost buffer, 10 ms apart.
    static constexpr int kRestoreTries = 100;

    CSoundBuffer();
    ~CSoundBuffer() override;

    // 0; 2 no memory file; the MP3 parser's code when the block is neither WAVE, MP3 nor Ogg;
    // 4 no fmt; 5 no data; 6 a WAVE format ACM cannot convert; 9 conversion failed; 7 no buffer;
    // 8 lock failed; 10 unlock failed.
    uint32_t CreateStaticSoundBuffer(IDirectSound* ds, const void* data, uint32_t size);
    // 0; 1 neither Ogg Vorbis nor MP3/WAVE; 7, 8, 10 as above.
    uint32_t CreateStreamSoundBuffer(IDirectSound* ds, const void* data, uint32_t size);
    // 0; 1 nothing loaded; 2 already playing. A lost buffer: RestoreIfLost's result.
    uint32_t Play(uint32_t loop);
    // 0; 1 not playing or nothing loaded. The refill timer keeps running.
    uint32_t Pause();
    // Rewinds and re-primes a playing or paused buffer, so that it plays from the start again.
    void Stop();
    uint32_t IsPlaying();
    // 1 outside -10000..0 (unchanged); else 0 or DirectSound's result.
    uint32_t SetVolume(int32_t volume);
    void SetMute(uint32_t mute);
    uint32_t IsMute() const { return m_mute; }
    HRESULT SetPan(LONG pan);
    IDirectSoundBuffer* GetBuffer() const { return m_buffer; }
    // Waits for a running refill first: never call it holding this buffer's lock.
    void Release();
    // 0; 1 nothing loaded; 2 status failed.
    uint32_t RestoreIfLost();
    // 0; 1 when the file cannot be read or the creation fails.
    uint32_t LoadStaticFromFile(IDirectSound* ds, const char* fileName);
    // 15 nothing loaded; 13 paused; 16 nothing played yet; 8 lock failed; 10 unlock failed; else
    // the decoder's code for the first region (99: the source ended).
    uint32_t ReadStream();
    uint32_t Decode(void* destination, uint32_t bytes, uint32_t loop);

    static void StreamTimerProc(UINT timerId, UINT message, DWORD_PTR user, DWORD_PTR, DWORD_PTR);

    int32_t GetVolume() const { return m_volume; }
    uint32_t GetKind() const { return m_kind; }
    uint32_t GetRingSize() const { return m_ringSize; }
    uint32_t GetWritePosition() const { return m_writePosition; }
    uint32_t GetEndCount() const { return m_endCount; }
    uint32_t IsPaused() const { return m_paused; }
    CSoundLock& GetLock() { return m_lock; }
    CMp3& GetMp3() { return m_mp3; }
    COggVorbis& GetOgg() { return m_ogg; }

private:
    // Under the lock: unregister, stop, release the DirectSound buffer, close both decoders.
    void Empty();
    HRESULT CreateDsb(IDirectSound* ds, const WAVEFORMATEX* format, uint32_t size, DWORD flags, DWORD reduced);
    HRESULT LockRestoring(DWORD offset, DWORD bytes, void** p1, DWORD* n1, void** p2, DWORD* n2, DWORD flags);
    void ApplyVolume();
    void ReleaseDsb();

    uint32_t m_writePosition = 0;
    uint32_t m_paused = 0;
    uint32_t m_ringSize = 0;
    CSoundLock m_lock{CSoundLock::kBuffer};
    IDirectSoundBuffer* m_buffer = nullptr;
    uint32_t m_mute = 0;
    int32_t m_volume = 0;
    uint32_t m_endCount = 0;
    uint32_t m_kind = kKindNone;
    CMp3 m_mp3;
    COggVorbis m_ogg;
    std::string m_fileName;
    uint32_t m_loop = 0;
};
