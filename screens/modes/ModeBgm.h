// The music gallery: a button for each track of the music table; a click plays the track (or,
// on the track that plays, stops it and plays it again at the next click), and the last track
// started stays marked.
#pragma once

#include <cstdint>

#include "engine/image/DirectDrawSurface.h"
#include "screens/modes/Gallery.h"

class CModeBgm : public CGallery {
public:
    enum State : int32_t { kLeaving = 3 };
    static constexpr int32_t kFirstTrack = 3, kLastTrack = 15;

    CModeBgm();
    ~CModeBgm() override;

    void Start(CDirectDrawSurface* back);
    // Ends the gallery and wakes the extras menu.
    void Finish();
    void Draw(CDirectDrawSurface* target) override;
    // Codes 1 and 2 leave; 3 to 15 play, stop or play again track code - 3.
    void OnClick(int32_t code);
    int32_t GetPlaying() const { return m_playing; }

protected:
    int32_t HitTest(int32_t x, int32_t y) const override;
    void Leave() override;
    LRESULT OnLeftUp() override;
    LRESULT OnRightUp() override;

private:
    // A track button in its cell: the pressed (marked) one, or the hover cell 336 lower.
    void DrawTrack(CDirectDrawSurface* target, int32_t code, bool pressedCell);

    CDirectDrawSurface m_pictures[2];  // background, parts sheet
    int32_t m_playing = 0;
};
