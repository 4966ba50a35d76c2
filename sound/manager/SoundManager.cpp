/*
 * Sets up the process's DirectSound device, creates buffers on it and keeps the streaming ones in
 * a shared list. Until Init has succeeded, nothing is created, listed or removed. A stream enters
 * the list once its creation has worked; RestoreAll and the destructor walk a copy of the list, so
 * they call no buffer while holding the list lock.
 */
#include "sound/manager/SoundManager.h"

#include <algorithm>
#include <vector>

#include "platform/MmTimer.h"
#include "sound/buffer/SoundBuffer.h"
#include "sound/manager/SoundStreams.h"

IDirectSound* CSoundManager::s_directSound = nullptr;
uint32_t CSoundManager::s_initialized = 0;
uint32_t CSoundManager::s_streamCount = 0;

namespace {
std::vector<CSoundBuffer*> ListedStreams() {
    CSoundLockGuard guard(g_soundStreamLock);
    return {g_soundStreams.begin(), g_soundStreams.end()};
}
}  // namespace

CSoundManager::CSoundManager() { SetReceiverName("CSoundManager"); }

// The device is static, so the end of any instance that finds one takes it down for all of them.
CSoundManager::~CSoundManager() {
    if (!s_directSound) return;
    // Buffers and their refills end before the device does.
    for (CSoundBuffer* buffer : ListedStreams()) buffer->Release();
    nuv::mm::KillTimerAndWait(0);
    // Cleared only after the releases: RemoveStream does nothing once this is 0, so a buffer could
    // no longer leave the list.
    s_initialized = 0;
    s_directSound->Release();
    s_directSound = nullptr;
}

HRESULT CSoundManager::Init(HWND window) {
    if (s_initialized) return 1;
    if (!s_directSound) {
        HRESULT hr = DirectSoundCreate(nullptr, &s_directSound, nullptr);
        if (hr != DS_OK) {
            s_directSound = nullptr;
            return hr;
        }
    }
    // A device left by an earlier failed attempt is used again. The priority level comes first
    // because DirectSound refuses SetFormat on the primary buffer without it.
    HRESULT hr = s_directSound->SetCooperativeLevel(window, DSSCL_PRIORITY);
    if (hr != DS_OK) return hr;
    hr = SetPrimaryFormat(2, 44100, 16);
    if (hr == DS_OK) s_initialized = 1;
    return hr;
}

HRESULT CSoundManager::SetPrimaryFormat(uint32_t channels, uint32_t rate, uint32_t bits) {
    if (!s_directSound) return kNoDevice;
    DSBUFFERDESC desc{};
    desc.dwSize = 36;
    desc.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* primary = nullptr;
    HRESULT hr = s_directSound->CreateSoundBuffer(&desc, &primary, nullptr);
    if (hr != DS_OK) return hr;
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = static_cast<WORD>(bits);
    // For 16-bit stereo this is 16 / 8 * 2 = 4 bytes a frame, which at 44100 Hz gives 176400 bytes
    // a second.
    format.nBlockAlign = static_cast<WORD>(bits / 8 * channels);
    format.nAvgBytesPerSec = format.nBlockAlign * rate;
    format.cbSize = 0;
    hr = primary->SetFormat(&format);
    primary->Release();
    return hr;
}

uint32_t CSoundManager::CreateBuffer(CSoundBuffer* buffer, const void* data, uint32_t size, uint32_t flags) {
    if (!s_initialized) return 1;
    // Static wins when both flags are set, and the buffer is then not listed here.
    if (flags & kFlagStatic) return buffer->CreateStaticSoundBuffer(s_directSound, data, size);
    if (flags & kFlagStream) {
        if (buffer->CreateStreamSoundBuffer(s_directSound, data, size) != 0) return 1;
        AddStream(buffer);
        return 0;
    }
    return 0;
}

void CSoundManager::AddStream(CSoundBuffer* buffer) {
    if (!s_initialized) return;
    CSoundLockGuard guard(g_soundStreamLock);
    // Duplicates are not checked: a buffer added twice is listed and counted twice, and
    // RemoveStream drops one entry a call.
    g_soundStreams.push_back(buffer);
    ++s_streamCount;
}

uint32_t CSoundManager::RemoveStream(CSoundBuffer* buffer) {
    if (!s_initialized) return 0;
    CSoundLockGuard guard(g_soundStreamLock);
    auto it = std::find(g_soundStreams.begin(), g_soundStreams.end(), buffer);
    if (it == g_soundStreams.end()) return 0;
    g_soundStreams.erase(it);
    --s_streamCount;
    return 1;
}

void CSoundManager::RestoreAll() {
    if (!s_initialized) return;
    // Copied under the list lock and restored without it: the order is buffer, then list.
    for (CSoundBuffer* buffer : ListedStreams()) buffer->RestoreIfLost();
}

LRESULT CSoundManager::EventProc(HWND, UINT message, WPARAM wParam, LPARAM) {
    if (message == WM_ACTIVATEAPP && wParam != 0) RestoreAll();
    return 0;
}
