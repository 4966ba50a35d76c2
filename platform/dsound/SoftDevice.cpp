/*
 * Creates the software sound device and its buffers, after checking what the caller passes in.
 * DirectSoundCreate opens the shared mixer's output and the device's destructor closes it, so the
 * two calls stay paired. Buffers are tied to the mixer rather than to the device that made them.
 * The free functions at the end reach into the mixer to force losses, count frames and mix
 * directly.
 */
#include "platform/dsound/SoftDevice.h"


#include "platform/dsound/Mixer.h"
#include "platform/dsound/SoftBuffer.h"

namespace nuv::dsound {

namespace {
constexpr DWORD kOriginalDescSize = 36;

// The block size must agree with the rest, such as 2 * 16 / 8 = 4, which also guarantees that
// SoftBuffer never divides by zero.
bool PlayablePcm(const WAVEFORMATEX& f) {
    return f.wFormatTag == WAVE_FORMAT_PCM && (f.nChannels == 1 || f.nChannels == 2) &&
           (f.wBitsPerSample == 8 || f.wBitsPerSample == 16) && f.nBlockAlign == f.nChannels * f.wBitsPerSample / 8 &&
           f.nSamplesPerSec >= 100 && f.nSamplesPerSec <= 200000;
}
}  // namespace

SoftDevice::~SoftDevice() { m_mixer.CloseDevice(); }

ULONG SoftDevice::AddRef() { return ++m_refs; }

ULONG SoftDevice::Release() {
    if (--m_refs > 0) return m_refs;
    delete this;
    return 0;
}

HRESULT SoftDevice::SetCooperativeLevel(HWND, DWORD level) {
    if (level < DSSCL_NORMAL || level > 3) return DSERR_INVALIDPARAM;
    m_level = level;
    return DS_OK;
}

HRESULT SoftDevice::CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer) {
    if (!buffer) return DSERR_INVALIDPARAM;
    *buffer = nullptr;
    if (!desc || outer || (desc->dwSize != sizeof(DSBUFFERDESC) && desc->dwSize != kOriginalDescSize))
        return DSERR_INVALIDPARAM;
    // SetCooperativeLevel refuses 0, so a successful call to it gets past this check.
    if (m_level == 0) return DSERR_PRIOLEVELNEEDED;
    if (desc->dwFlags & DSBCAPS_PRIMARYBUFFER) {
        // A primary buffer has no memory or format of its own at creation.
        if (desc->dwBufferBytes != 0 || desc->lpwfxFormat) return DSERR_INVALIDPARAM;
        *buffer = new SoftBuffer(m_mixer, desc->dwFlags, nullptr, 0, m_level >= DSSCL_PRIORITY);
        return DS_OK;
    }
    if (!desc->lpwfxFormat || desc->dwBufferBytes < DSBSIZE_MIN || desc->dwBufferBytes > DSBSIZE_MAX)
        return DSERR_INVALIDPARAM;
    if (!PlayablePcm(*desc->lpwfxFormat)) return DSERR_BADFORMAT;
    *buffer = new SoftBuffer(m_mixer, desc->dwFlags, desc->lpwfxFormat, desc->dwBufferBytes, false);
    return DS_OK;
}

}  // namespace nuv::dsound

HRESULT DirectSoundCreate(const void* device, IDirectSound** ds, void* outer) {
    if (!ds) return DSERR_INVALIDPARAM;
    *ds = nullptr;
    if (device || outer) return DSERR_INVALIDPARAM;
    auto& mixer = nuv::dsound::Mixer::Get();
    // A refused open was not counted, so there is nothing to close.
    if (!mixer.OpenDevice()) return DSERR_NODRIVER;
    *ds = new nuv::dsound::SoftDevice(mixer);
    return DS_OK;
}

namespace nuv::dsound {

// Stops the buffer, marks it lost and makes the next failedRestores calls to Restore fail.
void InjectLoss(IDirectSoundBuffer* buffer, int failedRestores) {
    if (!buffer) return;
    std::lock_guard<std::mutex> lock(Mixer::Get().Lock());
    static_cast<SoftBuffer*>(buffer)->LoseLocked(failedRestores);
}

uint64_t PlayedFrames(IDirectSoundBuffer* buffer) {
    if (!buffer) return 0;
    std::lock_guard<std::mutex> lock(Mixer::Get().Lock());
    // Brings the count up to the present clock before it is read.
    Mixer::Get().PumpLocked();
    return static_cast<SoftBuffer*>(buffer)->PlayedLocked();
}

void MixForTest(int16_t* out, DWORD frames) { Mixer::Get().Mix(out, frames); }

// Counts the primary as well as stopped buffers, until their last Release.
int LiveBuffers() {
    std::lock_guard<std::mutex> lock(Mixer::Get().Lock());
    return Mixer::Get().CountLocked();
}

}  // namespace nuv::dsound
