// A game application on a clean headless platform, made the program's application for the test;
// it goes while it still is, as at the real exit.
#pragma once

#include <memory>

#include "engine/display/DirectDrawManager.h"
#include "game/app/GameApp.h"
#include "tests/support/Headless.h"

// The display manager outlives every application: a test that gave it a device hands it back in
// GDI mode (no device, pixel format 0), as the other tests expect it.
inline void ReturnDisplayToGdi() {
    GetDirectDrawManager()->Init(nullptr, 0, 1);
    GetDirectDrawManager()->SetArchive(nullptr);
}

class AppFixture : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        app = std::make_unique<CGameApp>();
        g_pApp = app.get();
    }
    void TearDown() override {
        app.reset();
        g_pApp = nullptr;
    }
    // The display's back surface, which no display mode has made yet.
    CDirectDrawSurface* Back() { return app->GetDraw()->GetSecondarySurface(); }

    std::unique_ptr<CGameApp> app;
};
