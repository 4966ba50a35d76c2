// A software DirectSound: secondary buffers mixed into the 44100 Hz 16-bit stereo output of SDL2
// audio or of a null device that consumes output in step with the clock (NUV_AUDIO=sdl|null|none;
// unset means sdl, or null under the headless backend, whose clock is virtual).
#pragma once

#include "platform/MmSystem.h"

constexpr HRESULT DS_OK = 0;
constexpr HRESULT DSERR_ALLOCATED = static_cast<HRESULT>(0x8878000A);
constexpr HRESULT DSERR_CONTROLUNAVAIL = static_cast<HRESULT>(0x8878001E);
constexpr HRESULT DSERR_INVALIDPARAM = static_cast<HRESULT>(0x80070057);
constexpr HRESULT DSERR_INVALIDCALL = static_cast<HRESULT>(0x88780032);
constexpr HRESULT DSERR_PRIOLEVELNEEDED = static_cast<HRESULT>(0x88780046);
constexpr HRESULT DSERR_BADFORMAT = static_cast<HRESULT>(0x88780064);
constexpr HRESULT DSERR_NODRIVER = static_cast<HRESULT>(0x88780078);
constexpr HRESULT DSERR_BUFFERLOST = static_cast<HRESULT>(0x88780096);
constexpr HRESULT DSERR_OUTOFMEMORY = static_cast<HRESULT>(0x8007000E);

constexpr DWORD DSSCL_NORMAL = 1;
constexpr DWORD DSSCL_PRIORITY = 2;

constexpr DWORD DSBCAPS_PRIMARYBUFFER = 0x00000001;
constexpr DWORD DSBCAPS_STATIC = 0x00000002;
constexpr DWORD DSBCAPS_CTRLFREQUENCY = 0x00000020;
constexpr DWORD DSBCAPS_CTRLPAN = 0x00000040;
constexpr DWORD DSBCAPS_CTRLVOLUME = 0x00000080;
constexpr DWORD DSBCAPS_CTRLPOSITIONNOTIFY = 0x00000100;
constexpr DWORD DSBCAPS_GLOBALFOCUS = 0x00008000;
constexpr DWORD DSBCAPS_GETCURRENTPOSITION2 = 0x00010000;

constexpr DWORD DSBPLAY_LOOPING = 0x00000001;
constexpr DWORD DSBSTATUS_PLAYING = 0x00000001;
constexpr DWORD DSBSTATUS_BUFFERLOST = 0x00000002;
constexpr DWORD DSBSTATUS_LOOPING = 0x00000004;
constexpr DWORD DSBLOCK_FROMWRITECURSOR = 0x00000001;
constexpr DWORD DSBLOCK_ENTIREBUFFER = 0x00000002;

constexpr LONG DSBVOLUME_MIN = -10000;
constexpr LONG DSBVOLUME_MAX = 0;
constexpr LONG DSBPAN_LEFT = -10000;
constexpr LONG DSBPAN_RIGHT = 10000;
constexpr DWORD DSBSIZE_MIN = 4;
constexpr DWORD DSBSIZE_MAX = 0x0FFFFFFF;

// 36 bytes on the original system.
struct DSBUFFERDESC {
    DWORD dwSize;
    DWORD dwFlags;
    DWORD dwBufferBytes;  // 0 for the primary buffer
    DWORD dwReserved;
    WAVEFORMATEX* lpwfxFormat;  // null for the primary buffer
    uint8_t guid3DAlgorithm[16];
};

// Reference counted like COM objects; no query for other interfaces.
class IDirectSoundBuffer {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    // DSBSTATUS_PLAYING (and _LOOPING) while playing; DSBSTATUS_BUFFERLOST once lost.
    virtual HRESULT GetStatus(DWORD* status) = 0;
    // Byte offsets in the buffer: play = what the output has consumed; write = play plus a
    // block-aligned lead of about 15 ms. Both 0 until the buffer is first played.
    virtual HRESULT GetCurrentPosition(DWORD* play, DWORD* write) = 0;
    virtual HRESULT SetCurrentPosition(DWORD play) = 0;
    // Hands out `bytes` from `offset` as one region, or two when the span wraps past the end
    // (the second starting at offset 0). The regions are a staging copy of the buffer's bytes;
    // Unlock with the same pointers commits them. DSERR_BUFFERLOST while lost.
    virtual HRESULT Lock(DWORD offset, DWORD bytes, void** part1, DWORD* bytes1, void** part2, DWORD* bytes2,
                         DWORD flags) = 0;
    virtual HRESULT Unlock(void* part1, DWORD bytes1, void* part2, DWORD bytes2) = 0;
    // From the current position, once (stops at the end, position 0) or looping (DSBPLAY_LOOPING).
    // A playing buffer just takes the new flags. DSERR_BUFFERLOST while lost.
    virtual HRESULT Play(DWORD reserved, DWORD priority, DWORD flags) = 0;
    // Keeps the position.
    virtual HRESULT Stop() = 0;
    // Hundredths of a dB, DSBVOLUME_MIN (silence) to 0: gain 10^(v/2000). DSERR_INVALIDPARAM
    // outside, DSERR_CONTROLUNAVAIL without DSBCAPS_CTRLVOLUME.
    virtual HRESULT SetVolume(LONG volume) = 0;
    virtual HRESULT GetVolume(LONG* volume) = 0;
    // -10000 (left only) to 10000: the other side is attenuated by |pan|. Needs DSBCAPS_CTRLPAN.
    virtual HRESULT SetPan(LONG pan) = 0;
    // The primary buffer only (needs DSSCL_PRIORITY): 8/16-bit PCM, 1 or 2 channels. The mixer's
    // output stays 44100 Hz 16-bit stereo.
    virtual HRESULT SetFormat(const WAVEFORMATEX* format) = 0;
    // Clears a loss (the bytes are kept; the buffer stays stopped).
    virtual HRESULT Restore() = 0;

protected:
    virtual ~IDirectSoundBuffer() = default;
};

class IDirectSound {
public:
    virtual ULONG AddRef() = 0;
    virtual ULONG Release() = 0;
    virtual HRESULT SetCooperativeLevel(HWND window, DWORD level) = 0;
    // Secondary buffers: 8-bit unsigned or 16-bit signed PCM, 1 or 2 channels, any rate from 100 to
    // 200000 Hz, DSBSIZE_MIN..DSBSIZE_MAX bytes (DSERR_INVALIDPARAM / DSERR_BADFORMAT otherwise);
    // the bytes start as silence. The primary buffer: DSBCAPS_PRIMARYBUFFER, no size, no format.
    virtual HRESULT CreateSoundBuffer(const DSBUFFERDESC* desc, IDirectSoundBuffer** buffer, void* outer) = 0;

protected:
    virtual ~IDirectSound() = default;
};

// The default device only (device must be null). DSERR_NODRIVER with NUV_AUDIO=none; when SDL2
// opens no device, the null device is used and a line goes to stderr. Buffers stay usable (and
// silent) after the device is released.
HRESULT DirectSoundCreate(const void* device, IDirectSound** ds, void* outer);

namespace nuv::dsound {

// Headless: the buffer is lost (stopped; Lock and Play give DSERR_BUFFERLOST) and its next
// `failedRestores` Restore calls fail with DSERR_BUFFERLOST.
void InjectLoss(IDirectSoundBuffer* buffer, int failedRestores);
// The output frames (44100 Hz) the buffer has played since it was created, counted on while it
// loops: a clock of what was heard.
uint64_t PlayedFrames(IDirectSoundBuffer* buffer);
// Mixes `frames` of the output into `out` (interleaved stereo) as the device would consume them,
// moving every play cursor on. For tests and measurements of the null device.
void MixForTest(int16_t* out, DWORD frames);
// Live buffers (secondary and primary) of every device.
int LiveBuffers();

}  // namespace nuv::dsound
