/*
 * Tests the application against real archives: rebuilding a lost picture, dropping the archive
 * pointer, and playing music and effects. The fixture brings up window and display, reads the
 * install information from the demo's registry file and opens the archives. The display manager
 * holds a pointer to the picture archive so it can reload surfaces by name, and must lose it when
 * the application ends. Sound settings are read when a sound starts, so the tests change them
 * between calls and watch the buffers.
 */
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/display/DirectDrawManager.h"
#include "engine/file/Archive.h"
#include "engine/image/DirectDrawSurface.h"
#include "game/app/GameApp.h"
#include "game/data/SystemData.h"
#include "game/script/Script.h"
#include "sound/buffer/SoundBuffer.h"
#include "sound/channel/SoundChannel.h"
#include "sound/manager/SoundManager.h"
#include "platform/DDraw.h"
#include "platform/Headless.h"
#include "tests/game/support/AppFixture.h"
#include "tests/support/Headless.h"

namespace {

// The application with its window and display, its archives opened from the demo's install.
class GameAppArchives : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        // Has to be set before ReadInstallInfo, whose result OpenArchives depends on.
        setenv("NUV_REGISTRY", (std::string(NUV_DEMO_DIR) + "/registry.reg").c_str(), 1);
        std::strcpy(g_classNameBuffer, "NUV_TEST_CLASS");
        std::strcpy(g_titleBuffer, "Velmora");
        app = std::make_unique<CGameApp>();
        g_pApp = app.get();
        ASSERT_EQ(app->GetWindow()->Create(), 1u);
        app->GetWindow()->SetClientSize(800, 600);
        ASSERT_EQ(app->GetDraw()->Init(app->GetWindow()->GetHandle(), 800, 600, 0, 0x800, 0), 1u);
        ASSERT_TRUE(app->ReadInstallInfo());
        ASSERT_EQ(app->OpenArchives(), 1u);
    }
    void TearDown() override {
        // The picture goes before the application and the display it was made with.
        picture.reset();
        // One test destroys the application itself, so it may already be gone.
        if (app) app->GetWindow()->Destroy();
        g_pApp = nullptr;
        app.reset();
        ReturnDisplayToGdi();
        unsetenv("NUV_REGISTRY");
    }
    std::unique_ptr<CGameApp> app;
    std::unique_ptr<CDirectDrawSurface> picture = std::make_unique<CDirectDrawSurface>();
};

TEST_F(GameAppArchives, ASurfaceLostForGoodIsReloadedFromThePictArchive) {
    EXPECT_EQ(GetDirectDrawManager()->GetArchive(), app->GetPictArchive());
    ASSERT_EQ(picture->Load("bg_dusk.bmp", app->GetPictArchive()), 0);
    const int w = picture->GetWidth(), h = picture->GetHeight();
    ASSERT_GT(w * h, 0);
    // Gives the picture's w * h * 4 bytes, or an empty string when Lock fails. An empty string
    // cannot pass the check for a non-zero byte below, nor equal the earlier contents.
    auto bytes = [&] {
        const uint8_t* p = picture->Lock();
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(w) * h * 4) : std::string();
    };
    const std::string before = bytes();
    // If the picture were all zeros, a surface rebuilt but never reloaded would compare equal.
    ASSERT_NE(before.find_first_not_of('\0'), std::string::npos);
    // Every surface lost, and none can be restored: each is rebuilt, the picture by its name.
    nuv::headless::LoseSurfaces();
    // A hundred failures are queued so that no surface can be restored during the check and the
    // reload path has to run.
    nuv::headless::FailDirectDraw(nuv::headless::DirectDrawCall::Restore, 100, DDERR_WRONGMODE);
    GetDirectDrawManager()->CheckSurfaceLost();
    EXPECT_EQ(picture->GetFileName(), "bg_dusk.bmp");
    EXPECT_EQ(bytes(), before);
}

TEST_F(GameAppArchives, TheDisplayForgetsTheArchiveWithTheApplication) {
    app->GetWindow()->Destroy();
    g_pApp = nullptr;
    app.reset();
    // The manager outlives the application, so a pointer kept here would refer to a destroyed
    // archive.
    EXPECT_EQ(GetDirectDrawManager()->GetArchive(), nullptr);
}

TEST_F(GameAppArchives, TheApplicationsMusicAndEffectsKeepWhatPlaysUnderTheSameName) {
    setenv("NUV_AUDIO", "null", 1);
    ASSERT_EQ(app->GetSoundManager()->Init(nullptr), 0);
    SystemData& settings = app->GetScript()->GetGameData().GetSystemData();
    CSoundBuffer* bgm = app->GetScript()->GetSystemBgm()->GetSoundBuffer();
    settings.bgmMute = 1;
    settings.bgmVolume = 5;
    app->PlayBgm("bgm_evening.ogg", 1, 0);
    ASSERT_EQ(app->IsBgmPlaying(), 1u);
    EXPECT_EQ(bgm->IsMute(), 1u);
    // A volume setting of n gives -70 * n: 5 becomes -350 here, and 2 becomes -140 after the
    // restart.
    EXPECT_EQ(bgm->GetVolume(), -350);
    // The same name while it plays: nothing happens, not even the new settings.
    settings.bgmMute = 0;
    settings.bgmVolume = 2;
    // The last argument asks for a restart. With 0, a name that is already playing returns without
    // touching the buffer.
    app->PlayBgm("bgm_evening.ogg", 1, 0);
    EXPECT_EQ(bgm->GetVolume(), -350);
    // Asked to restart, it starts again with them.
    app->PlayBgm("bgm_evening.ogg", 1, 1);
    EXPECT_EQ(bgm->IsMute(), 0u);
    EXPECT_EQ(bgm->GetVolume(), -140);
    app->StopBgm();
    EXPECT_EQ(app->IsBgmPlaying(), 0u);

    CSoundBuffer* se = app->GetScript()->GetSystemSe()->GetSoundBuffer();
    settings.seVolume = 4;
    app->PlaySystemSe("se_bell.ogg");
    ASSERT_EQ(se->IsPlaying(), 1u);
    EXPECT_EQ(se->GetVolume(), -280);
    // Would give -70 if the effect were started again, so staying at -280 shows the call did
    // nothing.
    settings.seVolume = 1;
    app->PlaySystemSe("se_bell.ogg");
    EXPECT_EQ(se->GetVolume(), -280) << "an effect playing under the same name is not started again";
    // Another name replaces the effect in the same buffer even while the first one plays, and
    // takes the current volume, 1 * -70.
    app->PlaySystemSe("se_light.ogg");
    EXPECT_EQ(se->GetVolume(), -70);
}

}  // namespace
