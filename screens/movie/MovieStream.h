// The movie's multimedia stream: its primary video stream decoded into an embedded surface
// through one stream sample.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "platform/Movie.h"

class CMovieStream {
public:
    CMovieStream() = default;
    ~CMovieStream();
    CMovieStream(const CMovieStream&) = delete;
    CMovieStream& operator=(const CMovieStream&) = delete;

    // Builds the stream for the file on the DirectDraw object; false (everything released) when
    // it cannot.
    bool Open(const char* path, IDirectDraw* directDraw);
    // From time 0, running.
    bool Play();
    // True when the surface is lost or the sample's update does not succeed (the end of the
    // stream, or an error); otherwise the frame that is due is in the surface.
    bool UpdateFrame();
    void Seek(STREAM_TIME time);
    STREAM_TIME GetTime();
    STREAM_TIME GetDuration();
    // A new sample on the whole embedded surface, the old one released.
    bool CreateSample();
    // Sample, DirectDraw media stream, primary video stream, multimedia stream, then the surface.
    void Release();

    CDirectDrawSurface* GetSurface() { return &m_surface; }
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    IAMMultiMediaStream* m_stream = nullptr;
    IMediaStream* m_primary = nullptr;
    IDirectDrawMediaStream* m_ddStream = nullptr;
    IDirectDrawStreamSample* m_sample = nullptr;
    CDirectDrawSurface m_surface;
    int m_width = 0;
    int m_height = 0;
};
