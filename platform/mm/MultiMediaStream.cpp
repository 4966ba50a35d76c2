// The multimedia stream over MoviePlayback: samples that draw the due frame into a DirectDraw
// surface.
#include <algorithm>
#include <memory>
#include <string>

#include "platform/Cp932.h"
#include "platform/Files.h"
#include "platform/Movie.h"
#include "platform/Time.h"
#include "platform/gdi/ConvertRow.h"
#include "platform/mm/MoviePlayback.h"

// Only the first field is given and the language zeroes the rest, which is enough to tell these
// five apart.
const GUID CLSID_AMMultiMediaStream{0x49C47CE5};
const GUID IID_IAMMultiMediaStream{0xBEBE595C};
const GUID IID_IDirectDrawMediaStream{0xF4104FCE};
const GUID MSPID_PrimaryVideo{0xA35FF56A};
const GUID MSPID_PrimaryAudio{0xA35FF56B};

namespace {

// Open CoInitialize calls of this thread; threads do not see each other's count.
thread_local int t_comInits = 0;

// The pixel format of a surface from its description's masks.
bool FormatOf(const DDPIXELFORMAT& f, nuv::gdi::PixelFormat* out) {
    switch (f.dwRGBBitCount) {
    // Five green bits in the middle (0x03E0) mean 555; whatever other mask a 16-bit surface has is
    // taken as 565. At 24 and 32 bits the depth alone decides. On false `*out` stays unset.
    case 16: *out = f.dwGBitMask == 0x03E0 ? nuv::gdi::PixelFormat::Rgb555 : nuv::gdi::PixelFormat::Rgb565; return true;
    case 24: *out = nuv::gdi::PixelFormat::Bgr888; return true;
    case 32: *out = nuv::gdi::PixelFormat::Bgrx8888; return true;
    default: return false;
    }
}

// The count starts at 1, and that reference belongs to whoever wrote `new`. It is a plain integer,
// so references must not be taken and dropped from several threads at once.
template <class Base>
class Counted : public Base {
public:
    DWORD AddRef() override { return ++m_refs; }
    DWORD Release() override {
        // Copied out because m_refs is gone once the object has deleted itself.
        const DWORD left = --m_refs;
        if (left == 0) delete this;
        return left;
    }

protected:
    DWORD m_refs = 1;
};

class MultiMediaStream;

// The stream holds a counted reference to this object, so the pointer back is uncounted: counted
// both ways, neither would ever be freed. After Detach the pointer is null, and GetFormat and
// CreateSample answer MS_E_NOSTREAM.
class VideoStream : public Counted<IDirectDrawMediaStream> {
public:
    explicit VideoStream(MultiMediaStream* owner) : m_owner(owner) {}
    HRESULT QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        if (!(iid == IID_IDirectDrawMediaStream)) return E_NOINTERFACE;
        AddRef();
        *object = static_cast<IDirectDrawMediaStream*>(this);
        return S_OK;
    }
    HRESULT GetFormat(DDSURFACEDESC* current, void** palette, DDSURFACEDESC* desired, DWORD* flags) override;
    HRESULT CreateSample(IDirectDrawSurface* surface, const RECT* rect, DWORD flags,
                         IDirectDrawStreamSample** sample) override;
    MultiMediaStream* Owner() const { return m_owner; }
    void Detach() { m_owner = nullptr; }

private:
    MultiMediaStream* m_owner;
};

// Calls must come in order: Initialize, AddMediaStream for the video (and for the sound, if
// wanted), then OpenFile. Until OpenFile succeeds there is no playback, and the state, seek and
// time calls fail.
class MultiMediaStream : public Counted<IAMMultiMediaStream> {
public:
    ~MultiMediaStream() override {
        if (m_video) {
            // A caller may hold the video stream longer than this object lives, so its pointer
            // back is cleared before our reference goes.
            m_video->Detach();
            m_video->Release();
        }
    }
    HRESULT Initialize(STREAM_TYPE type, DWORD, void*) override {
        if (type != STREAMTYPE_READ) return E_FAIL;
        m_initialised = true;
        return S_OK;
    }
    HRESULT AddMediaStream(void* object, const MSPID* purpose, DWORD, IMediaStream** stream) override {
        if (!m_initialised || !purpose) return E_FAIL;
        if (*purpose == MSPID_PrimaryVideo) {
            if (!object) return E_POINTER;  // the DirectDraw object
            // Adding the video again hands out the same stream. m_video keeps the first reference;
            // a caller that asks for the pointer gets one of its own.
            if (!m_video) m_video = new VideoStream(this);
            if (stream) {
                m_video->AddRef();
                *stream = m_video;
            }
            return S_OK;
        }
        if (*purpose == MSPID_PrimaryAudio) {
            // Sound has no stream object: the caller gets null along with S_OK. The flag is read
            // in OpenFile, so sound added later does not affect a movie already open.
            if (stream) *stream = nullptr;
            m_sound = true;
            return S_OK;
        }
        return MS_E_NOSTREAM;
    }
    HRESULT OpenFile(const char16_t* path, DWORD) override {
        if (!m_initialised || !path || !m_video) return E_FAIL;
        // Back to CP932 through UTF-8: the game converted its ANSI path.
        std::string utf8;
        // Each unit becomes one to three bytes by its size: 0x3042 gives E3 81 82.
        for (const char16_t* p = path; *p; ++p) {
            const char16_t c = *p;
            if (c < 0x80) {
                utf8 += static_cast<char>(c);
            } else if (c < 0x800) {
                utf8 += static_cast<char>(0xC0 | (c >> 6));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            } else {
                utf8 += static_cast<char>(0xE0 | (c >> 12));
                utf8 += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
                utf8 += static_cast<char>(0x80 | (c & 0x3F));
            }
        }
        const std::string cp932 = nuv::Utf8ToCp932(utf8);
        // The new playback is opened before the old one is destroyed, which joins its worker
        // thread. When opening fails the old movie is gone too, as null replaces it.
        m_decoder = nuv::mm::MoviePlayback::Open(nuv::HostPath(cp932.c_str()), m_sound);
        return m_decoder ? S_OK : E_FAIL;
    }
    HRESULT GetMediaStream(REFMSPID purpose, IMediaStream** stream) override {
        if (!stream) return E_POINTER;
        if (!(purpose == MSPID_PrimaryVideo) || !m_video) return MS_E_NOSTREAM;
        m_video->AddRef();
        *stream = m_video;
        return S_OK;
    }
    HRESULT SetState(STREAM_STATE state) override {
        if (!m_decoder) return E_FAIL;
        // Every state other than STREAMSTATE_RUN stops the clock.
        m_decoder->SetRunning(state == STREAMSTATE_RUN);
        return S_OK;
    }
    HRESULT Seek(STREAM_TIME time) override {
        if (!m_decoder) return E_FAIL;
        m_decoder->Seek(time);
        return S_OK;
    }
    HRESULT GetTime(STREAM_TIME* time) override {
        if (!time) return E_POINTER;
        if (!m_decoder) return E_FAIL;
        *time = m_decoder->Time();
        return S_OK;
    }
    HRESULT GetDuration(STREAM_TIME* duration) override {
        if (!duration) return E_POINTER;
        if (!m_decoder) return E_FAIL;
        *duration = m_decoder->Duration();
        return S_OK;
    }

    // Null before a successful OpenFile. The pointer is borrowed and the next OpenFile invalidates
    // it, so callers fetch it afresh each time.
    nuv::mm::MoviePlayback* Decoder() const { return m_decoder.get(); }

private:
    bool m_initialised = false;
    bool m_sound = false;
    VideoStream* m_video = nullptr;
    std::unique_ptr<nuv::mm::MoviePlayback> m_decoder;
};

// Counted references to both the stream and the surface keep the movie and its target alive for as
// long as the sample exists, whatever the caller releases first.
class StreamSample : public Counted<IDirectDrawStreamSample> {
public:
    StreamSample(MultiMediaStream* stream, IDirectDrawSurface* surface, const RECT& rect)
        : m_stream(stream), m_surface(surface), m_rect(rect) {
        m_stream->AddRef();
        m_surface->AddRef();
    }
    ~StreamSample() override {
        m_surface->Release();
        m_stream->Release();
    }
    // Draws before it returns; the flags, event and callback arguments are ignored. At the end of
    // the movie the surface is not touched, and MS_S_ENDOFSTREAM is a success code, so a caller
    // has to compare for it.
    HRESULT Update(DWORD, HANDLE, void*, uintptr_t) override {
        nuv::mm::MoviePlayback* d = m_stream->Decoder();
        if (!d) return E_FAIL;
        if (!d->ShowDue()) return MS_S_ENDOFSTREAM;
        if (d->Shown().empty()) return S_OK;  // the worker has nothing yet (it gave up on a picture)
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        if (HRESULT r = m_surface->Lock(nullptr, &desc, DDLOCK_WAIT, nullptr); r != DD_OK) return r;
        nuv::gdi::PixelFormat format;
        // With an unsupported depth nothing is drawn, but the surface still has to be unlocked.
        if (FormatOf(desc.ddpfPixelFormat, &format)) {
            // The picture is cropped, never scaled: a 640x480 movie in a 320x240 rectangle shows
            // its top left quarter.
            const int w = std::min<int>(d->Width(), m_rect.right - m_rect.left);
            const int h = std::min<int>(d->Height(), m_rect.bottom - m_rect.top);
            const int bytes = nuv::gdi::BytesPerPixel(format);
            auto* top = static_cast<uint8_t*>(desc.lpSurface);
            // Source rows are packed at Width() * 4 bytes, while the surface's rows are lPitch
            // apart, which can be more than their pixels need. A left edge of 8 on a 16-bit
            // surface starts 16 bytes into the row.
            for (int y = 0; y < h; ++y)
                nuv::gdi::ConvertRow(nuv::gdi::PixelFormat::Bgrx8888, d->Shown().data() + static_cast<size_t>(y) * d->Width() * 4,
                                     format, top + static_cast<ptrdiff_t>(m_rect.top + y) * desc.lPitch + m_rect.left * bytes, w);
        }
        m_surface->Unlock(nullptr);
        return S_OK;
    }

private:
    MultiMediaStream* m_stream;
    IDirectDrawSurface* m_surface;
    RECT m_rect;
};

// Both descriptions get the movie's size, and either may be null. dwFlags names only width and
// height, as no pixel format is filled in.
HRESULT VideoStream::GetFormat(DDSURFACEDESC* current, void**, DDSURFACEDESC* desired, DWORD* flags) {
    if (!m_owner || !m_owner->Decoder()) return MS_E_NOSTREAM;
    for (DDSURFACEDESC* d : {current, desired}) {
        if (!d) continue;
        d->dwFlags = DDSD_WIDTH | DDSD_HEIGHT;
        d->dwWidth = static_cast<DWORD>(m_owner->Decoder()->Width());
        d->dwHeight = static_cast<DWORD>(m_owner->Decoder()->Height());
    }
    if (flags) *flags = 0;
    return S_OK;
}

HRESULT VideoStream::CreateSample(IDirectDrawSurface* surface, const RECT* rect, DWORD, IDirectDrawStreamSample** sample) {
    if (!surface || !sample) return E_POINTER;
    if (!m_owner || !m_owner->Decoder()) return MS_E_NOSTREAM;
    // Without a rectangle the sample covers the whole surface.
    RECT r{0, 0, 0, 0};
    if (rect) {
        r = *rect;
    } else {
        DDSURFACEDESC desc{};
        desc.dwSize = sizeof desc;
        if (surface->GetSurfaceDesc(&desc) != DD_OK) return E_FAIL;
        r = RECT{0, 0, static_cast<LONG>(desc.dwWidth), static_cast<LONG>(desc.dwHeight)};
    }
    *sample = new StreamSample(m_owner, surface, r);
    return S_OK;
}

}  // namespace

HRESULT CoInitialize(void*) { return t_comInits++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
    // A surplus call is ignored; a negative count would make the next first CoInitialize return
    // S_FALSE.
    if (t_comInits > 0) --t_comInits;
}

HRESULT CoCreateInstance(REFCLSID clsid, void*, DWORD, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    if (!(clsid == CLSID_AMMultiMediaStream)) return REGDB_E_CLASSNOTREG;
    if (!(iid == IID_IAMMultiMediaStream)) return E_NOINTERFACE;
    *object = static_cast<IAMMultiMediaStream*>(new MultiMediaStream);
    return S_OK;
}

// The source is read as CP932 whatever code page is asked for. Size 0 returns the number of units
// needed; a buffer too small returns 0 with nothing written.
int MultiByteToWideChar(UINT, DWORD, const char* source, int sourceLength, char16_t* out, int size) {
    if (!source) return 0;
    const size_t n = sourceLength < 0 ? std::char_traits<char>::length(source) : static_cast<size_t>(sourceLength);
    const std::string utf8 = nuv::Cp932ToUtf8(std::string_view(source, n));
    std::u16string wide;
    for (size_t i = 0; i < utf8.size();) {
        const auto c = static_cast<unsigned char>(utf8[i]);
        uint32_t cp = c;
        int len = 1;
        if (c >= 0xF0) { cp = c & 0x07; len = 4; }
        else if (c >= 0xE0) { cp = c & 0x0F; len = 3; }
        else if (c >= 0xC0) { cp = c & 0x1F; len = 2; }
        // Each following byte adds six bits: E3 81 82 goes 3, 0xC1, 0x3042. The size check keeps a
        // sequence cut short from reading past the end.
        for (int k = 1; k < len && i + k < utf8.size(); ++k) cp = (cp << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
        i += len;
        if (cp >= 0x10000) {
            // Beyond 16 bits a surrogate pair is needed: 0x1F600 leaves 0xF600, giving D83D DE00.
            cp -= 0x10000;
            wide += static_cast<char16_t>(0xD800 + (cp >> 10));
            wide += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            wide += static_cast<char16_t>(cp);
        }
    }
    // A negative length means the source is null-terminated, and the terminator counts: "ab"
    // returns 3 with -1, but 2 with length 2.
    if (sourceLength < 0) wide += u'\0';
    if (size == 0) return static_cast<int>(wide.size());
    if (!out || static_cast<int>(wide.size()) > size) return 0;
    std::copy(wide.begin(), wide.end(), out);
    return static_cast<int>(wide.size());
}
