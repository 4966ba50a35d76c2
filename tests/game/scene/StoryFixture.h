// The application's own game main playing a one-file story from our archives, frames run by hand
// on the virtual clock: for the effects that the story starts and that draw on the back surface.
#pragma once

#include <memory>
#include <string>

#include "game/app/GameApp.h"
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "platform/Window.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/AppFixture.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/support/Headless.h"

namespace storytest {

using scenetest::Bmp;
using scenetest::Pixel;

class StoryTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        ASSERT_EQ(Back()->Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
    }
    // main.txt of the given lines (CR LF added), started with the pictures of `pictures`.
    void Play(const std::string& lines, ScriptArchive* pictures) {
        scripts = std::make_unique<ScriptArchive>(
            std::initializer_list<std::pair<std::string, std::string>>{{"main.txt", lines}});
        Script()->SetScriptArchive(scripts->Get());
        Script()->GetGameData().AllocSaveBuffers();
        Main()->SetSources(Script(), pictures->Get());
        Main()->StartScript("main.txt");
        Main()->Start();
    }
    CScript* Script() { return app->GetScript(); }
    CGameMain* Main() { return app->GetGameMain(); }
    ScriptState& State() { return *Script()->GetGameData().GetState(); }
    SystemData& Settings() { return Script()->GetGameData().GetSystemData(); }
    // One frame `ms` after the last.
    void Frame(uint32_t ms = 33) {
        nuv::headless::Advance(ms);
        app->GetTaskList()->Run(0);
        app->GetTaskList()->Run(1);
        app->GetTaskList()->EndFrame();
    }
    bool FramesUntilWaiting(int n) {
        for (int i = 0; i < n; ++i) {
            Frame();
            if (Waiting()) return true;
        }
        return false;
    }
    bool Waiting() { return Main()->GetWaitLink()->IsStopped() != 0; }
    void Send(UINT message, WPARAM wParam = 0) {
        app->GetWindow()->GetReceiverList()->Dispatch(nullptr, message, wParam, 0);
    }
    uint32_t BackAt(int x, int y) { return Pixel(*Back(), x, y); }

    std::unique_ptr<ScriptArchive> scripts;
};

}  // namespace storytest
