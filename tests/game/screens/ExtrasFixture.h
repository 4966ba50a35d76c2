// The application with its window, display and sound on the demo's install, its archives and
// gallery tables read as at start-up, on the virtual clock: the extras menu and its galleries run
// on the demo's own pictures, tables and music.
#pragma once

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/image/DirectDrawSurface.h"
#include "engine/window/Mouse.h"
#include "game/app/GameApp.h"
#include "game/script/Script.h"
#include "platform/Headless.h"
#include "platform/Menu.h"
#include "platform/Resources.h"
#include "screens/modes/ExtraData.h"
#include "screens/modes/ModeAdd.h"
#include "screens/modes/Title.h"
#include "sound/channel/SoundChannel.h"
#include "sound/manager/SoundManager.h"
#include "tests/game/support/AppFixture.h"
#include "tests/support/Headless.h"

class ExtrasFixture : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        setenv("NUV_REGISTRY", (std::string(NUV_DEMO_DIR) + "/registry.reg").c_str(), 1);
        setenv("NUV_AUDIO", "null", 1);
        std::strcpy(g_classNameBuffer, "NUV_TEST_CLASS");
        std::strcpy(g_titleBuffer, "Velmora");
        nuv::headless::SetTime(1000000);
        app = std::make_unique<CGameApp>();
        g_pApp = app.get();
        ASSERT_EQ(app->GetWindow()->Create(), 1u);
        app->GetWindow()->SetClientSize(800, 600);
        ASSERT_EQ(app->GetDraw()->Init(app->GetWindow()->GetHandle(), 800, 600, 0, 0x800, 0), 1u);
        ASSERT_TRUE(app->ReadInstallInfo());
        ASSERT_EQ(app->OpenArchives(), 1u);
        ASSERT_EQ(app->GetExtraData()->Load(app->GetScriptArchive()), 1u);
        ASSERT_EQ(app->GetSoundManager()->Init(nullptr), 0);
        app->GetScript()->GetGameData().AllocSaveBuffers();
        // The program's own menu bar, whose items the screens grey and rename.
        g_hInstance = nuv::ToInstance(&nuv::g_programResources);
        app->GetWindow()->SetMenu(LoadMenuA(g_hInstance, MAKEINTRESOURCEA(115)));
    }
    void TearDown() override {
        if (app) app->GetWindow()->Destroy();
        g_hInstance = nullptr;
        g_pApp = nullptr;
        app.reset();
        ReturnDisplayToGdi();
        unsetenv("NUV_REGISTRY");
        unsetenv("NUV_AUDIO");
    }

    CDirectDrawSurface* Back() { return app->GetDraw()->GetSecondarySurface(); }
    void Frame(uint32_t ms = 33) {
        nuv::headless::Advance(ms);
        app->GetTaskList()->Run(0);
        app->GetTaskList()->Run(1);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Send(UINT message) { app->GetWindow()->GetReceiverList()->Dispatch(nullptr, message, 0, 0); }
    void Move(int x, int y) {
        const LPARAM at = MAKELPARAM(x, y);
        g_mouse.EventProc(nullptr, WM_MOUSEMOVE, 0, at);
        app->GetWindow()->GetReceiverList()->Dispatch(nullptr, WM_MOUSEMOVE, 0, at);
    }
    void Click() {
        Send(WM_LBUTTONDOWN);
        Send(WM_LBUTTONUP);
    }
    void ClickAt(int x, int y) {
        Move(x, y);
        Click();
    }
    // Frames until `screen` runs and waits for nothing, at most five seconds.
    bool UntilActive(CScreenTask* screen, int32_t state) {
        for (int i = 0; i < 150; ++i) {
            if (screen->IsListed() && !screen->GetWaitLink()->IsStopped() && screen->GetState() == state &&
                !app->IsEffectRunning())
                return true;
            Frame();
        }
        return false;
    }
    // The title skipped to its idle state with the extras button shown, then the extras menu
    // opened from it and faded in.
    void OpenExtras() {
        app->GetScript()->GetVariables().Set("g_clear_flg", 1);
        app->GetTitle()->Start();
        Frames(2);
        Click();
        ASSERT_TRUE(UntilActive(app->GetTitle(), CTitle::kIdle));
        ClickAt(498, 495);
        Frame();
        ASSERT_TRUE(UntilActive(app->GetModeAdd(), CModeAdd::kIdle));
    }
    const char* Music() { return app->GetScript()->GetSystemBgm()->GetFileName(); }

    // Whether the back surface shows the picture's 800 x 600 window at (x0, y0) at a few points
    // away from every button.
    bool Shows(const char* name, int x0 = 0, int y0 = 0) {
        CDirectDrawSurface picture;
        if (picture.Load(name, app->GetPictArchive()) != 0) return false;
        const int points[][2] = {{20, 590}, {400, 300}, {780, 590}, {200, 150}};
        for (const auto& p : points)
            if (Pixel(Back(), p[0], p[1]) != Pixel(&picture, p[0] + x0, p[1] + y0)) return false;
        return true;
    }
    // The colour at (x, y) as 0xRRGGBB (32-bit surfaces).
    static uint32_t Pixel(CDirectDrawSurface* s, int x, int y) {
        const uint8_t* row = s->Lock();
        if (!row || x < 0 || y < 0 || x >= s->GetWidth() || y >= s->GetHeight()) return 0xFF000000u;
        const uint8_t* p = row + static_cast<size_t>(y) * s->GetPitch() + static_cast<size_t>(x) * 4;
        const uint32_t c = static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[1]) << 8 | p[0];
        s->Unlock();
        return c;
    }

    std::unique_ptr<CGameApp> app;
};
