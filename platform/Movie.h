// Movie playback as the game's DirectShow player uses it: COM initialisation, the multimedia
// stream (IAMMultiMediaStream) with its primary video stream drawn into a DirectDraw surface
// through a stream sample, its sound through a buffer of our mixer. Decoding is FFmpeg's
// (libavformat, libavcodec, libswscale, libswresample) on a worker thread per stream, which keeps a
// few pictures and a fraction of a second of sound ahead: an Update never decodes.
//
// What the game relies on:
// - OpenFile fails (not S_OK) for a missing file and for one FFmpeg cannot read as a movie with a
//   video stream; nothing is kept then.
// - GetFormat's desired description gives the frame's width and height (DDSD_WIDTH | DDSD_HEIGHT).
// - The stream time runs from Seek's time while the state is running, in 100 ns units: the sound
//   the mixer has played since the seek, or the program's clock (timeGetTime: the virtual clock in
//   headless) for a movie without sound or without a sound device. Past the sound's end silence
//   plays, so the time reaches GetDuration, the movie's length.
// - Update copies the frame due at the stream time (the newest the worker has ready) into the
//   sample's surface, converted to the surface's pixel format, and returns S_OK; once the last frame has been shown and the time has
//   passed its end it returns MS_S_ENDOFSTREAM (and draws nothing). A lost surface gives
//   DDERR_SURFACELOST.
// - Release in any order frees everything; a sample keeps its stream alive.
// - With the primary audio stream added (AMMSF_ADDDEFAULTRENDERER) the movie's sound plays on its
//   own sound device, outside the game's volumes, while the state is running; a seek silences it
//   until the sound from the new time is ready.
// - Headless runs are synchronous (nuv::headless::SetMovieSynchronous): Update, Seek and SetState
//   wait for the worker, so a run on the virtual clock shows the same frames every time.
#pragma once

#include <cstdint>

#include "platform/DDraw.h"
#include "platform/Win32.h"

using STREAM_TIME = LONGLONG;  // 100 ns units

constexpr HRESULT S_OK = 0;
constexpr HRESULT S_FALSE = 1;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT E_POINTER = static_cast<HRESULT>(0x80004003u);
constexpr HRESULT REGDB_E_CLASSNOTREG = static_cast<HRESULT>(0x80040154u);
constexpr HRESULT MS_S_ENDOFSTREAM = static_cast<HRESULT>(0x00040003u);
constexpr HRESULT MS_E_NOSTREAM = static_cast<HRESULT>(0x80040409u);

inline bool SUCCEEDED(HRESULT r) { return r >= 0; }
inline bool FAILED(HRESULT r) { return r < 0; }

// Class, interface and purpose identities: only compared, never looked inside.
struct GUID {
    uint32_t value;
    bool operator==(const GUID& o) const { return value == o.value; }
};
using REFCLSID = const GUID&;
using REFIID = const GUID&;
using MSPID = GUID;
using REFMSPID = const GUID&;

extern const GUID CLSID_AMMultiMediaStream;
extern const GUID IID_IAMMultiMediaStream;
extern const GUID IID_IDirectDrawMediaStream;
extern const GUID MSPID_PrimaryVideo;
extern const GUID MSPID_PrimaryAudio;

constexpr DWORD CLSCTX_INPROC_SERVER = 0x1;
constexpr DWORD AMMSF_ADDDEFAULTRENDERER = 0x1;

enum STREAM_TYPE { STREAMTYPE_READ = 0, STREAMTYPE_WRITE = 1, STREAMTYPE_TRANSFORM = 2 };
enum STREAM_STATE { STREAMSTATE_STOP = 0, STREAMSTATE_RUN = 1 };

// S_OK on the first call of a thread, S_FALSE when it was initialised already.
HRESULT CoInitialize(void* reserved);
void CoUninitialize();
// Only CLSID_AMMultiMediaStream as IID_IAMMultiMediaStream exists (else REGDB_E_CLASSNOTREG or
// E_NOINTERFACE).
HRESULT CoCreateInstance(REFCLSID clsid, void* outer, DWORD context, REFIID iid, void** object);

class IDirectDrawStreamSample {
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    // Synchronous (no event, no APC): see the header's comment.
    virtual HRESULT Update(DWORD flags, HANDLE event, void* apc, uintptr_t apcData) = 0;

protected:
    virtual ~IDirectDrawStreamSample() = default;
};

class IMediaStream {
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    // IID_IDirectDrawMediaStream on the video stream.
    virtual HRESULT QueryInterface(REFIID iid, void** object) = 0;

protected:
    virtual ~IMediaStream() = default;
};

class IDirectDrawMediaStream : public IMediaStream {
public:
    // `desired` gets the frame size; `current`, `palette` and `flags` may be null.
    virtual HRESULT GetFormat(DDSURFACEDESC* current, void** palette, DDSURFACEDESC* desired, DWORD* flags) = 0;
    // A sample drawing into `surface` (its whole area when `rect` is null).
    virtual HRESULT CreateSample(IDirectDrawSurface* surface, const RECT* rect, DWORD flags,
                                 IDirectDrawStreamSample** sample) = 0;
};

class IAMMultiMediaStream {
public:
    virtual DWORD AddRef() = 0;
    virtual DWORD Release() = 0;
    virtual HRESULT Initialize(STREAM_TYPE type, DWORD flags, void* graph) = 0;
    // The primary video stream on a DirectDraw object, the primary audio stream with the default
    // renderer; `stream` may be null.
    virtual HRESULT AddMediaStream(void* streamObject, const MSPID* purpose, DWORD flags, IMediaStream** stream) = 0;
    virtual HRESULT OpenFile(const char16_t* path, DWORD flags) = 0;
    virtual HRESULT GetMediaStream(REFMSPID purpose, IMediaStream** stream) = 0;
    virtual HRESULT SetState(STREAM_STATE state) = 0;
    virtual HRESULT Seek(STREAM_TIME time) = 0;
    virtual HRESULT GetTime(STREAM_TIME* time) = 0;
    virtual HRESULT GetDuration(STREAM_TIME* duration) = 0;

protected:
    virtual ~IAMMultiMediaStream() = default;
};

// CP_ACP is code page 932 here. The count of UTF-16 units written (with the terminator when the
// source's length is -1); 0 when `size` is too small.
constexpr UINT CP_ACP = 0;
int MultiByteToWideChar(UINT codePage, DWORD flags, const char* source, int sourceLength, char16_t* out, int size);
