// The movie player of the DirectDraw display: the stream's frames copied to the window each frame
// while the display presents nothing, until the stream ends or the player skips it.
#pragma once

#include <cstdint>
#include <string>

#include "screens/effects/Transition.h"
#include "screens/movie/MoviePlayer.h"
#include "screens/movie/MovieStream.h"

class CMovieDxShow : public CTransition {
public:
    CMovieDxShow();
    ~CMovieDxShow() override;

    // The file's full path. True when the movie started; else its box was shown.
    bool Play(const char* path);
    // To the end at the next frame.
    void Skip();
    // Ends the movie while it is listed: the display presents again, the waiter goes on.
    void Finish();
    LRESULT EventProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

    CMovieStream* GetStream() { return &m_stream; }
    const std::string& GetPath() const { return m_path; }

private:
    uint32_t Update();
    // The client area's size, and the main window's rectangle.
    void ClearClient();

    CMoviePlayer m_player;
    CMovieStream m_stream;
    std::string m_path;
};
