/*
 * Decodes a sound into a DirectSound buffer, either once in full or as a ring kept filled by a
 * chain of one-shot timers. For a stream, Play arms the first timer; StreamTimerProc calls
 * ReadStream, which decodes into the part already played, and then arms the next. The decoders,
 * the write position and the end count are shared with the timer thread under m_lock, which must
 * allow re-entry because locked methods call each other. Waiting for a running callback has to
 * happen with the lock free, since the callback needs it to finish.
 */
#include "sound/buffer/SoundBuffer.h"

#include <cstring>
#include <vector>

#include "engine/log/ErrorLog.h"
#include "platform/Files.h"
#include "platform/Time.h"
#include "sound/acm/Acm.h"
#include "sound/buffer/RingSpan.h"
#include "sound/manager/SoundManager.h"
#include "sound/wave/WaveChunks.h"

CSoundBuffer::CSoundBuffer() = default;

CSoundBuffer::~CSoundBuffer() {
    // No refill may run on a buffer that is going away; waiting never holds the lock.
    {
        // Kill sets the id to 0, so a callback waiting for this lock sees that its own id is no
        // longer the armed one and returns without arming another.
        CSoundLockGuard guard(m_lock);
        Kill();
    }
    nuv::mm::KillTimerAndWait(0);
    CSoundManager::RemoveStream(this);
    CSoundLockGuard guard(m_lock);
    ReleaseDsb();
}

void CSoundBuffer::ReleaseDsb() {
    if (m_buffer) m_buffer->Release();
    m_buffer = nullptr;
}

// Stop needs the DirectSound buffer, and for a stream decodes again to prime it, so the buffer is
// released after it and the decoders are closed last.
void CSoundBuffer::Empty() {
    CSoundManager::RemoveStream(this);
    Stop();
    ReleaseDsb();
    m_mp3.Close();
    m_ogg.Close();
    m_kind = kKindNone;
}

// Any failure with the full flags is followed by one attempt with the reduced set. The result goes
// straight into m_buffer, so an earlier buffer must have been released by then.
HRESULT CSoundBuffer::CreateDsb(IDirectSound* ds, const WAVEFORMATEX* format, uint32_t size, DWORD flags,
                                DWORD reduced) {
    if (!ds) return DSERR_INVALIDPARAM;
    WAVEFORMATEX pcm = *format;
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = flags;
    desc.dwBufferBytes = size;
    desc.lpwfxFormat = &pcm;
    HRESULT hr = ds->CreateSoundBuffer(&desc, &m_buffer, nullptr);
    if (hr == DS_OK) return hr;
    desc.dwFlags = reduced;
    return ds->CreateSoundBuffer(&desc, &m_buffer, nullptr);
}

HRESULT CSoundBuffer::LockRestoring(DWORD offset, DWORD bytes, void** p1, DWORD* n1, void** p2, DWORD* n2,
                                    DWORD flags) {
    HRESULT hr = m_buffer->Lock(offset, bytes, p1, n1, p2, n2, flags);
    // Restoring a lost buffer brings back its memory but not its sound, which suits the callers,
    // as they write the locked region anyway. A second failure is returned to them.
    if (hr == DSERR_BUFFERLOST) {
        m_buffer->Restore();
        hr = m_buffer->Lock(offset, bytes, p1, n1, p2, n2, flags);
    }
    return hr;
}

uint32_t CSoundBuffer::CreateStaticSoundBuffer(IDirectSound* ds, const void* data, uint32_t size) {
    CSoundLockGuard guard(m_lock);
    Empty();
    CWaveChunks wave;
    uint32_t found = wave.Find(data, size);
    if (found == CWaveChunks::kOpenFailed) {
        g_errorLog.Print("CSoundBuffer::CreateStaticSoundBuffer : mmioOpenの失敗");
        return 2;
    }
    enum class Source { Acm, Ogg, Pcm } source;
    CAcm acm;
    COggVorbis ogg;
    const WAVEFORMATEX* format = nullptr;
    uint32_t pcmSize = 0;
    if (found == CWaveChunks::kNotWave) {
        // A block that is not RIFF WAVE is tried as MPEG audio and then as Ogg Vorbis. If both
        // refuse it, the MPEG code is the one returned.
        uint32_t mp3 = acm.Open(data, size);
        if (mp3 == 0) {
            source = Source::Acm;
        } else if (ogg.Open(data, size) == 0) {
            source = Source::Ogg;
            format = ogg.GetFormat();
            pcmSize = ogg.GetPcmSize();
        } else {
            g_errorLog.Print("CSoundBuffer::CreateStaticSoundBuffer : Waveファイルでない");
            return mp3;
        }
    } else if (found == CWaveChunks::kNoFormat) {
        g_errorLog.Print("CSoundBuffer::CreateStaticSoundBuffer : fmtチャンクが指定できない");
        return 4;
    } else if (found == CWaveChunks::kNoData) {
        g_errorLog.Print("CSoundBuffer::CreateStaticSoundBuffer : データチャンクなさげ");
        return 5;
    } else if (wave.GetFormat()->wFormatTag == WAVE_FORMAT_PCM) {
        source = Source::Pcm;
        format = wave.GetFormat();
        pcmSize = wave.GetDataSize();
    } else {
        if (acm.OpenAcmStream(wave.GetFormat(), wave.GetData(), wave.GetDataSize()) != 0) {
            g_errorLog.Print("CSoundBuffer::非対応のWAVE FORMAT");
            return 6;
        }
        source = Source::Acm;
    }
    if (source == Source::Acm) {
        format = acm.GetDestFormat();
        pcmSize = acm.GetDestSize();
    }

    std::vector<uint8_t> work(static_cast<size_t>(pcmSize) + 4096);
    if (source == Source::Acm) {
        if (acm.ConvertAll(work) != 0) {
            g_errorLog.Print("CSoundBuffer::Acmでの変換に失敗");
            return 9;
        }
        // The size known before the conversion was for the work buffer; the DirectSound buffer
        // gets the size really produced, so no unconverted tail is played.
        pcmSize = acm.GetConvertedSize();
    } else if (source == Source::Ogg) {
        ogg.Decode(work.data(), pcmSize, 0);
    } else {
        std::memcpy(work.data(), wave.GetData(), pcmSize);
    }

    if (CreateDsb(ds, format, pcmSize, kStaticFlags, kStaticFlagsReduced) != DS_OK) {
        g_errorLog.Print("CSoundBuffer::CreateStatocSoundBufferのCreateSoundBuffer()で失敗");
        m_buffer = nullptr;
        return 7;
    }
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (LockRestoring(0, pcmSize, &p1, &n1, &p2, &n2, 0) != DS_OK) {
        g_errorLog.Print("CSoundBuffer::CreateStaticSoundBufferのLock()に失敗");
        ReleaseDsb();
        return 8;
    }
    std::memcpy(p1, work.data(), n1);
    if (p2 && n2) std::memcpy(p2, work.data() + n1, n2);
    if (m_buffer->Unlock(p1, n1, p2, n2) != DS_OK) {
        g_errorLog.Print("CSoundBuffer::CreateStaticSoundBufferのUnlock()に失敗");
        ReleaseDsb();
        return 10;
    }
    m_kind = kKindStatic;
    return 0;
}

uint32_t CSoundBuffer::CreateStreamSoundBuffer(IDirectSound* ds, const void* data, uint32_t size) {
    CSoundLockGuard guard(m_lock);
    Empty();
    const WAVEFORMATEX* format = nullptr;
    if (m_ogg.OpenCopy(data, size) == 0) {
        format = m_ogg.GetFormat();
    } else if (m_mp3.OpenStream(data, size) == 0) {
        format = m_mp3.GetDestFormat();
    } else {
        g_errorLog.Print("CSoundBuffer::CreateStreamSoundBuffer m_Mp3.Open error\n");
        return 1;
    }
    // One second of PCM: 44100 Hz, 16-bit stereo gives 176400 bytes, so a refill every 500 ms
    // replaces about half.
    m_ringSize = format->nAvgBytesPerSec;
    if (CreateDsb(ds, format, m_ringSize, kStreamFlags, kStreamFlagsReduced) != DS_OK) {
        g_errorLog.Print("CSoundBuffer::CreateStreamSoundBufferのCreateSoundBuffer()で失敗");
        m_buffer = nullptr;
        m_mp3.Close();
        m_ogg.Close();
        return 7;
    }
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (LockRestoring(0, m_ringSize, &p1, &n1, &p2, &n2, 0) != DS_OK) {
        g_errorLog.Print("CSoundBuffer::CreateStreamSoundBufferのLock()に失敗");
        Empty();
        return 8;
    }
    Decode(p1, n1, 0);
    if (m_buffer->Unlock(p1, n1, p2, n2) != DS_OK) {
        g_errorLog.Print("CSoundBuffer::CreateSteramSoundBufferのUnlock()に失敗");
        Empty();
        return 10;
    }
    m_kind = kKindStream;
    // The ring was just filled from offset 0, so the first refill starts over at 0 and writes up
    // to the play cursor.
    m_writePosition = 0;
    return 0;
}

void CSoundBuffer::ApplyVolume() {
    if (m_buffer) m_buffer->SetVolume(m_mute ? DSBVOLUME_MIN : m_volume);
}

// The lock is entered and left by hand, because RestoreIfLost sleeps between its tries and must be
// called with the lock free. The loop flag is stored before the playing test, so a call that
// returns 2 still changes how a running stream treats its end.
uint32_t CSoundBuffer::Play(uint32_t loop) {
    m_lock.Enter();
    if (!m_buffer) {
        m_lock.Leave();
        return 1;
    }
    m_loop = loop;
    if (m_paused) {
        m_paused = 0;
    } else {
        DWORD status = 0;
        m_buffer->GetStatus(&status);
        if (status & DSBSTATUS_PLAYING) {
            m_lock.Leave();
            return 2;
        }
        m_buffer->SetCurrentPosition(0);
    }
    ApplyVolume();
    // A stream's ring has to loop whatever the caller asked for; the end of the sound is found by
    // StreamTimerProc, not by DirectSound.
    DWORD flags = (loop == 1 || m_kind == kKindStream) ? DSBPLAY_LOOPING : 0;
    if (m_buffer->Play(0, 0, flags) == DSERR_BUFFERLOST) {
        m_lock.Leave();
        return RestoreIfLost();
    }
    if (m_kind == kKindStream) {
        // One refill chain per buffer: a resume replaces the chain that ran during the pause.
        Kill();
        SetOneShot(kRefillMs, StreamTimerProc, reinterpret_cast<DWORD_PTR>(this));
    }
    m_lock.Leave();
    return 0;
}

// While m_paused is set, ReadStream returns 13 before it touches the write position, so the timer
// chain can go on without overwriting sound that has not been heard yet.
uint32_t CSoundBuffer::Pause() {
    CSoundLockGuard guard(m_lock);
    if (!m_buffer) return 1;
    DWORD status = 0;
    m_buffer->GetStatus(&status);
    if (!(status & DSBSTATUS_PLAYING)) return 1;
    m_paused = 1;
    m_buffer->Stop();
    return 0;
}

void CSoundBuffer::Stop() {
    CSoundLockGuard guard(m_lock);
    if (!m_buffer) return;
    DWORD status = 0;
    m_buffer->GetStatus(&status);
    if (!(status & DSBSTATUS_PLAYING) && !m_paused) return;
    if (m_mp3.IsOpen()) m_mp3.Rewind();
    m_ogg.ClearLeftover();
    if (m_ogg.IsOpen()) m_ogg.SeekMs(0);
    m_writePosition = 0;
    m_endCount = 0;
    Kill();
    m_buffer->Stop();
    m_buffer->SetCurrentPosition(0);
    m_paused = 0;
    if (m_kind != kKindStream) return;
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    if (LockRestoring(0, m_ringSize, &p1, &n1, &p2, &n2, 0) != DS_OK) return;
    // The rewound source fills the ring again, so the next Play has its first second ready.
    Decode(p1, n1, 0);
    m_buffer->Unlock(p1, n1, p2, n2);
}

uint32_t CSoundBuffer::IsPlaying() {
    CSoundLockGuard guard(m_lock);
    if (!m_buffer) return 0;
    DWORD status = 0;
    m_buffer->GetStatus(&status);
    return (status & DSBSTATUS_PLAYING) ? 1 : 0;
}

// The value is kept even while muted or without a buffer; Play and SetMute hand it to DirectSound
// later through ApplyVolume.
uint32_t CSoundBuffer::SetVolume(int32_t volume) {
    if (volume > 0 || volume < DSBVOLUME_MIN) return 1;
    m_volume = volume;
    if (m_mute || !m_buffer) return 0;
    return static_cast<uint32_t>(m_buffer->SetVolume(volume));
}

void CSoundBuffer::SetMute(uint32_t mute) {
    m_mute = mute;
    ApplyVolume();
}

HRESULT CSoundBuffer::SetPan(LONG pan) { return m_buffer ? m_buffer->SetPan(pan) : DSERR_INVALIDCALL; }

void CSoundBuffer::Release() {
    {
        CSoundLockGuard guard(m_lock);
        Kill();
    }
    // A refill that already runs finishes before anything goes away.
    nuv::mm::KillTimerAndWait(0);
    CSoundLockGuard guard(m_lock);
    Empty();
}

uint32_t CSoundBuffer::RestoreIfLost() {
    DWORD status = 0;
    {
        CSoundLockGuard guard(m_lock);
        if (!m_buffer) return 1;
        if (m_buffer->GetStatus(&status) != DS_OK) return 2;
        if (!(status & DSBSTATUS_BUFFERLOST)) return 0;
    }
    // Bounded: a device that never comes back leaves the buffer empty. The lock is not held while
    // sleeping, so a refill waiting for it is not held up.
    for (int tries = 0; tries < kRestoreTries; ++tries) {
        HRESULT hr;
        {
            CSoundLockGuard guard(m_lock);
            // Another thread may have released the buffer while the lock was free, so it is tested
            // on each try.
            if (!m_buffer) return 0;
            hr = m_buffer->Restore();
        }
        if (hr == DS_OK) break;
        if (hr == DSERR_BUFFERLOST) Sleep(10);
    }
    CSoundLockGuard guard(m_lock);
    // This is reached after a successful restore as well as after the last try. The contents are
    // lost in both cases, so a static sound is created again from its file, while a stream is left
    // without a buffer.
    ReleaseDsb();
    if (m_kind == kKindStatic) LoadStaticFromFile(CSoundManager::GetDirectSound(), m_fileName.c_str());
    return 0;
}

uint32_t CSoundBuffer::LoadStaticFromFile(IDirectSound* ds, const char* fileName) {
    std::string name = fileName ? fileName : "";
    HANDLE file = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return 1;
    DWORD size = GetFileSize(file, nullptr);
    std::vector<uint8_t> data(size);
    DWORD read = 0;
    BOOL ok = size == 0xFFFFFFFF ? FALSE : ReadFile(file, data.data(), size, &read, nullptr);
    CloseHandle(file);
    if (!ok || read != size) return 1;
    CSoundLockGuard guard(m_lock);
    if (CreateStaticSoundBuffer(ds, data.data(), size) != 0) return 1;
    m_fileName = name;
    m_kind = kKindStatic;
    return 0;
}

uint32_t CSoundBuffer::Decode(void* destination, uint32_t bytes, uint32_t loop) {
    if (m_mp3.IsOpen()) return m_mp3.CopyPcm(destination, bytes, loop);
    if (m_ogg.IsOpen()) return m_ogg.Decode(destination, bytes, loop);
    return 0;
}

uint32_t CSoundBuffer::ReadStream() {
    CSoundLockGuard guard(m_lock);
    if (!m_buffer) {
        g_errorLog.Print("CSoundBuffer::ReadStream m_lpDSB がNULL");
        return 15;
    }
    if (m_paused) return 13;
    DWORD play = 0, write = 0;
    if (m_buffer->GetCurrentPosition(&play, &write) != DS_OK)
        g_errorLog.Print("CSoundBuffer::ReadStream GetCurrentPositionが変");
    if (play == 0 && write == 0) return 16;
    // With a ring of 176400, a write position of 88200 and a play cursor at 44100, the span is
    // 132300 bytes: 88200 up to the end and 44100 from the start, leaving the write position at
    // 44100.
    RingSpan span = ComputeRingSpan(m_writePosition, play, m_ringSize);
    m_writePosition = span.newWrite;
    void* p1 = nullptr;
    void* p2 = nullptr;
    DWORD n1 = 0, n2 = 0;
    HRESULT hr = LockRestoring(span.offset, span.bytes, &p1, &n1, &p2, &n2, 0);
    if (hr != DS_OK) {
        g_errorLog.Print("CSoundBuffer::ReadStreamのLock()に失敗 hr = %d offset %d size %d", static_cast<int>(hr),
                         static_cast<int>(span.offset), static_cast<int>(span.bytes));
        return 8;
    }
    uint32_t result = Decode(p1, n1, m_loop);
    if (p2 && n2) Decode(p2, n2, m_loop);
    if (m_buffer->Unlock(p1, n1, p2, n2) != DS_OK) {
        g_errorLog.Print("CSoundBuffer::ReadStreamのUnlock()に失敗");
        return 10;
    }
    return result;
}

void CSoundBuffer::StreamTimerProc(UINT timerId, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
    auto* self = reinterpret_cast<CSoundBuffer*>(user);
    if (!self->IsActive()) return;
    CSoundLockGuard guard(self->m_lock);
    // Killed or replaced between the test above and the lock: a Stop stays a Stop.
    if (self->IsActive() != timerId) return;
    if (self->ReadStream() == kEndOfSource) {
        // The count is 0 at the first refill that reports the end and 2 at the third, which stops
        // the sound. The two 500 ms waits in between give the one-second ring time to play what it
        // still holds.
        if (self->m_endCount > 1) {
            DWORD play = 0, write = 0;
            if (self->m_buffer) self->m_buffer->GetCurrentPosition(&play, &write);
            g_errorLog.Print("CSoundBufferStream SILENCE!! but... a = %d b = %d", static_cast<int>(play),
                             static_cast<int>(write));
            self->Stop();
            return;
        }
        ++self->m_endCount;
    }
    // Every other result arms the next timer as well, a pause or a failed lock included, so one
    // failed refill does not end the stream.
    self->SetOneShot(kRefillMs, StreamTimerProc, user);
}
