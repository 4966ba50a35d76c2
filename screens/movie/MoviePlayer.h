// Holds the user-interface thread's COM initialisation for as long as the movie player lives.
#pragma once

#include "platform/Movie.h"

class CMoviePlayer {
public:
    CMoviePlayer() { CoInitialize(nullptr); }
    ~CMoviePlayer() { CoUninitialize(); }
    CMoviePlayer(const CMoviePlayer&) = delete;
    CMoviePlayer& operator=(const CMoviePlayer&) = delete;
};
