// A game application on the virtual clock with three small one-colour surfaces (target, old and
// new pictures in the DIB form), frames run by hand and messages through the receiver list.
#pragma once

#include <memory>

#include "game/app/GameApp.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/AppFixture.h"

namespace effecttest {

constexpr uint32_t kRed = 0xFF0000, kBlue = 0x0000FF;

class EffectTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        Make(kWidth, kHeight);
    }
    void Make(int w, int h) {
        for (CDirectDrawSurface* s : {&target, &oldPicture, &newPicture}) {
            s->Release();
            ASSERT_EQ(s->Create(w, h, CDirectDrawSurface::kSystemMemory), 0);
        }
        target.FillRect(0, 0, w, h, 0, 0, 0);
        oldPicture.FillRect(0, 0, w, h, 255, 0, 0);
        newPicture.FillRect(0, 0, w, h, 0, 0, 255);
    }
    void Frame() { app->GetTaskList()->Run(0); }
    void Send(UINT message, WPARAM wParam = 0) {
        app->GetWindow()->GetReceiverList()->Dispatch(nullptr, message, wParam, 0);
    }
    uint32_t Running() const { return app->IsEffectRunning(); }
    // Frames a millisecond apart until the effect-running flag drops or `limit` ms have passed:
    // the milliseconds it ran.
    uint32_t RunToEnd(uint32_t limit) {
        uint32_t elapsed = 0;
        while (Running() && elapsed < limit) {
            nuv::headless::Advance(1);
            ++elapsed;
            Frame();
        }
        return elapsed;
    }
    uint32_t At(int x, int y) const { return scenetest::Pixel(target, x, y); }
    bool All(uint32_t colour) const {
        for (int y = 0; y < target.GetHeight(); ++y)
            for (int x = 0; x < target.GetWidth(); ++x)
                if (At(x, y) != colour) return false;
        return true;
    }
    // Every channel at most `slack` below the colour's.
    bool AllNear(uint32_t colour, int slack) const {
        for (int y = 0; y < target.GetHeight(); ++y)
            for (int x = 0; x < target.GetWidth(); ++x)
                for (int shift : {0, 8, 16}) {
                    const int got = At(x, y) >> shift & 0xFF, want = colour >> shift & 0xFF;
                    if (got < want - slack || got > want) return false;
                }
        return true;
    }
    // The calling order of every starter, with the starter's own link stopped after a Start
    // that runs.
    void LinkStarter(CTransition* effect, uint32_t started) {
        if (!started) return;
        effect->GetWaitLink()->SetWaiter(&starter);
        effect->SetClickSkip(1);
        starter.SetStopped(1);
    }

    static constexpr int kWidth = 16, kHeight = 8;
    CDirectDrawSurface target, oldPicture, newPicture;
    CWaitLink starter;
};

}  // namespace effecttest
