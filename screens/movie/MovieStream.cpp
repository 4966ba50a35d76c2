/*
 * Wraps a DirectShow multimedia stream that decodes a file's video into one DirectDraw surface
 * while its sound goes to the default renderer. Open builds the chain from stream to primary video
 * to DirectDraw stream to sample, and each link needs the one before. After Play, every
 * UpdateFrame puts the due picture into the surface for the caller to copy. The transport calls do
 * nothing, and the times read 0, without an open stream.
 */
#include "screens/movie/MovieStream.h"

CMovieStream::~CMovieStream() { Release(); }

bool CMovieStream::Open(const char* path, IDirectDraw* directDraw) {
    CoInitialize(nullptr);
    // Drops an earlier movie, so one object can open several in turn.
    Release();
    if (!directDraw || !path) return false;
    if (CoCreateInstance(CLSID_AMMultiMediaStream, nullptr, CLSCTX_INPROC_SERVER, IID_IAMMultiMediaStream,
                         reinterpret_cast<void**>(&m_stream)) != S_OK)
        return false;
    // Release skips null pointers, so this one exit serves however far the building got.
    auto fail = [this] {
        Release();
        return false;
    };
    if (FAILED(m_stream->Initialize(STREAMTYPE_READ, 0, nullptr))) return fail();
    if (FAILED(m_stream->AddMediaStream(directDraw, &MSPID_PrimaryVideo, 0, nullptr))) return fail();
    if (FAILED(m_stream->AddMediaStream(nullptr, &MSPID_PrimaryAudio, AMMSF_ADDDEFAULTRENDERER, nullptr))) return fail();
    char16_t wide[260];
    // The length -1 includes the terminator; a path that needs more than 260 units returns 0 and
    // fails here.
    if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide, 260) == 0) return fail();
    if (FAILED(m_stream->OpenFile(wide, 0))) return fail();
    if (FAILED(m_stream->GetMediaStream(MSPID_PrimaryVideo, &m_primary))) return fail();
    if (FAILED(m_primary->QueryInterface(IID_IDirectDrawMediaStream, reinterpret_cast<void**>(&m_ddStream)))) return fail();
    DDSURFACEDESC desc{};
    desc.dwSize = sizeof desc;
    if (FAILED(m_ddStream->GetFormat(nullptr, nullptr, &desc, nullptr))) return fail();
    m_width = static_cast<int>(desc.dwWidth);
    m_height = static_cast<int>(desc.dwHeight);
    // The size comes from the movie, but the pixel format is left out of the flags, so the surface
    // takes the display's format.
    desc.dwFlags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.ddsCaps.dwCaps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    IDirectDrawSurface* surface = nullptr;
    if (directDraw->CreateSurface(&desc, &surface, nullptr) != DD_OK) return fail();
    // Attached before the sample is made, so that a failure there also releases the surface
    // through m_surface.
    m_surface.Attach(surface);
    if (FAILED(m_ddStream->CreateSample(surface, nullptr, 0, &m_sample))) return fail();
    return true;
}

bool CMovieStream::Play() {
    Seek(0);
    if (m_stream) m_stream->SetState(STREAMSTATE_RUN);
    return true;
}

bool CMovieStream::UpdateFrame() {
    IDirectDrawSurface* surface = m_surface.GetSurface();
    if (!m_sample || !surface || surface->IsLost() != DD_OK) return true;
    // Without flags or an event the call waits until the sample is filled. The end of the stream
    // is a success code other than S_OK, so FAILED would miss it.
    return m_sample->Update(0, nullptr, nullptr, 0) != S_OK;
}

void CMovieStream::Seek(STREAM_TIME time) {
    if (m_stream) m_stream->Seek(time);
}

STREAM_TIME CMovieStream::GetTime() {
    STREAM_TIME t = 0;
    if (m_stream) m_stream->GetTime(&t);
    return t;
}

STREAM_TIME CMovieStream::GetDuration() {
    STREAM_TIME t = 0;
    if (m_stream) m_stream->GetDuration(&t);
    return t;
}

bool CMovieStream::CreateSample() {
    if (m_sample) m_sample->Release();
    // Cleared first, so a failed creation leaves null and not a released pointer.
    m_sample = nullptr;
    IDirectDrawSurface* surface = m_surface.GetSurface();
    return m_ddStream && surface && SUCCEEDED(m_ddStream->CreateSample(surface, nullptr, 0, &m_sample));
}

// Pointers are nulled after their release, which makes a repeated call harmless. The width and
// height keep their last values.
void CMovieStream::Release() {
    if (m_sample) m_sample->Release();
    if (m_ddStream) m_ddStream->Release();
    if (m_primary) m_primary->Release();
    if (m_stream) m_stream->Release();
    m_sample = nullptr;
    m_ddStream = nullptr;
    m_primary = nullptr;
    m_stream = nullptr;
    m_surface.ReleaseSurface();
}
