/*
 * Checks how the game main task and the script's sound channels work together: group volumes and
 * mutes, lowering music under a voice, fades that hold the story, and voices during skip. Settings
 * are written into the system data and reach the channels by an apply call, a parsed sound line or
 * a frame. Channels 0 and 1 carry music, 2 to 4 effects and 5 to 7 voices. A setting step is worth
 * -70, so 10 gives -700. Table tests reuse one task for all rows, so each row has to silence its
 * sounds and leave its modes behind.
 */
#include <climits>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "game/app/GameApp.h"
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "sound/manager/SoundManager.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/sound/SoundData.h"
#include "tests/support/Headless.h"

namespace {

std::string Wave(int16_t level) {
    // 22050 samples at a rate of 22050 make one second of constant level.
    std::vector<int16_t> pcm(22050, level);
    std::vector<uint8_t> bytes = sounddata::PcmWave(pcm, 1, 22050);
    return std::string(bytes.begin(), bytes.end());
}

// A game main task over its own script, with the application's sound manager on a silent device.
class GameMainSound : public HeadlessTest {
protected:
    void SetUp() override {
        // The variable is set before the sound manager's Init, so the device it opens is the
        // silent one.
        setenv("NUV_AUDIO", "null", 1);
        HeadlessTest::SetUp();
        app = std::make_unique<CGameApp>();
        g_pApp = app.get();
        ASSERT_EQ(app->GetSoundManager()->Init(nullptr), 0);
        script = std::make_unique<CScript>();
        main = std::make_unique<CGameMain>(script.get(), nullptr);
        // The script's channels and the two system channels take their files from the same small
        // archive, so any of them can play a.wav or b.wav.
        for (int i = 0; i < CScript::kSoundChannels; ++i) script->GetSoundChannel(i)->SetArchive(sounds.Get());
        script->GetSystemBgm()->SetArchive(sounds.Get());
        script->GetSystemSe()->SetArchive(sounds.Get());
    }
    void TearDown() override {
        // The task goes first because it was built on the script's pointer, then the script with
        // its channels, and last the application that gives the sound manager.
        main.reset();
        script.reset();
        g_pApp = nullptr;
        app.reset();
    }
    void Start(const std::string& story) {
        // Tests call this again for each row. The new archive replaces the old one and is handed
        // to the script before the story starts.
        scripts = std::make_unique<ScriptArchive>(std::initializer_list<std::pair<std::string, std::string>>{
            {"main.txt", story}});
        script->SetScriptArchive(scripts->Get());
        script->GetGameData().AllocSaveBuffers();
        main->StartScript("main.txt");
    }
    SystemData& Settings() { return script->GetGameData().GetSystemData(); }
    ScriptState& State() { return *script->GetGameData().GetState(); }
    CSoundChannel* Channel(int c) { return script->GetSoundChannel(c); }
    int32_t BufferVolume(int c) { return Channel(c)->GetSoundBuffer()->GetVolume(); }
    void Frame() {
        nuv::headless::Advance(33);
        main->Update();
    }
    // Parses one line and runs its display side, as the step does for a sound line.
    int32_t Exec(const std::string& line) {
        // This skips the task's Update, so no page, wait or skip takes part. A line that does not
        // parse as a sound has no display side here, and its code is just returned.
        const int32_t code = script->ParseCommand(State(), line.c_str(), static_cast<int32_t>(line.size()));
        if (code == CScript::kSound) main->ExecCommand(State());
        return code;
    }

    ScriptArchive sounds{{{"a.wav", Wave(1000)}, {"b.wav", Wave(-1000)}}};
    std::unique_ptr<ScriptArchive> scripts;
    std::unique_ptr<CGameApp> app;
    std::unique_ptr<CScript> script;
    std::unique_ptr<CGameMain> main;
};

TEST_F(GameMainSound, EachGroupTakesItsMuteAndVolumeAndOnlyTheWholeSetReachesTheSystemChannels) {
    Settings().bgmVolume = 10;
    Settings().seVolume = 20;
    Settings().voiceVolume = 30;
    Settings().bgmMute = 1;
    Settings().voiceMute = 1;
    ApplySoundSettings(script.get());
    // The rows take the first and last channel of each group. Volumes 10, 20 and 30 become -700,
    // -1400 and -2100, and a muted group still stores its volume.
    const struct {
        int channel;
        int32_t volume;
        uint32_t mute;
    } rows[] = {{0, -700, 1}, {1, -700, 1}, {2, -1400, 0}, {4, -1400, 0}, {5, -2100, 1}, {7, -2100, 1}};
    for (const auto& r : rows) {
        EXPECT_EQ(Channel(r.channel)->GetChannelVolume(), r.volume) << r.channel;
        EXPECT_EQ(Channel(r.channel)->GetFadeTarget(), r.volume) << r.channel;
        EXPECT_EQ(BufferVolume(r.channel), r.volume) << r.channel;
        EXPECT_EQ(Channel(r.channel)->GetSoundBuffer()->IsMute(), r.mute) << r.channel;
    }
    // The free function stops at the script's channels: both system buffers are still at 0.
    EXPECT_EQ(script->GetSystemBgm()->GetSoundBuffer()->GetVolume(), 0);
    EXPECT_EQ(script->GetSystemSe()->GetSoundBuffer()->GetVolume(), 0);

    // The task's version also covers the system channels. Music there follows the music settings
    // with its mute, effects follow theirs without one.
    main->ApplySoundSettingsAll();
    EXPECT_EQ(script->GetSystemBgm()->GetChannelVolume(), -700);
    EXPECT_EQ(script->GetSystemBgm()->GetSoundBuffer()->GetVolume(), -700);
    EXPECT_EQ(script->GetSystemBgm()->GetSoundBuffer()->IsMute(), 1u);
    EXPECT_EQ(script->GetSystemSe()->GetSoundBuffer()->GetVolume(), -1400);
    EXPECT_EQ(script->GetSystemSe()->GetSoundBuffer()->IsMute(), 0u);
    EXPECT_EQ(main->GetWindowsRedraw(), 0) << "the task is not listed";
}

TEST_F(GameMainSound, TheMusicIsLoweredOnceWhileAVoicePlaysAndComesBackAfterIt) {
    // Lowering adds ten steps: a setting of 10 becomes 20, so -1400. It needs the option, a
    // playing voice and playing music together.
    struct Row {
        const char* name;
        int32_t option;
        bool music;
        int32_t during, after;
    } rows[] = {
        {"ducked", 1, true, -1400, -700},
        {"option off", 0, true, -700, -700},
        {"no music playing", 1, false, -700, -700},
    };
    for (const Row& r : rows) {
        Start("abc<KW>\r\n");
        Settings().lowerBgmForVoice = r.option;
        Settings().bgmVolume = 10;
        ApplySoundSettings(script.get());
        main->Update();
        if (r.music) {
            ASSERT_EQ(Channel(0)->PlayFile(2, "a.wav", 1), 0) << r.name;
        }
        ASSERT_EQ(Channel(6)->PlayFile(2, "b.wav", 0), 0) << r.name;
        Frame();
        EXPECT_EQ(BufferVolume(0), r.during) << r.name;
        EXPECT_EQ(BufferVolume(1), r.during) << r.name << ": both music channels, playing or not";
        // Only the buffer is lowered. The channel keeps its own volume of -700, the level the
        // music has to come back to.
        EXPECT_EQ(Channel(0)->GetChannelVolume(), -700) << r.name;
        // Once: a volume set while the voice goes on is not lowered again.
        Channel(0)->GetSoundBuffer()->SetVolume(-300);
        Frame();
        EXPECT_EQ(BufferVolume(0), -300) << r.name;
        // The hand-set -300 is taken back first. In the rows that lower nothing, no later step
        // would change it, and the check after the voice would fail.
        Channel(0)->GetSoundBuffer()->SetVolume(r.during);
        Channel(6)->Stop();
        Frame();
        EXPECT_EQ(BufferVolume(0), r.after) << r.name;
        EXPECT_EQ(BufferVolume(1), r.after) << r.name;
        script->StopAllSounds();
        // A frame with all sounds stopped lets the task notice the silence before the next row
        // starts.
        Frame();
    }
}

TEST_F(GameMainSound, MusicLoweredForAVoiceDoesNotStayLoweredOrUnloweredWhenItsReasonGoes) {
    struct Row {
        const char* name;
        bool musicRestarts;  // else the option is switched off
        int32_t after;
    } rows[] = {
        {"the music stops and another starts while the voice goes on: lowered again", true, -1400},
        {"the option is switched off while lowered: back at once", false, -700},
    };
    for (const Row& r : rows) {
        Start("abc<KW>\r\n");
        Settings().lowerBgmForVoice = 1;
        Settings().bgmVolume = 10;
        ApplySoundSettings(script.get());
        main->Update();
        ASSERT_EQ(Channel(0)->PlayFile(2, "a.wav", 1), 0) << r.name;
        ASSERT_EQ(Channel(6)->PlayFile(2, "b.wav", 0), 0) << r.name;
        Frame();
        ASSERT_EQ(BufferVolume(0), -1400) << r.name;
        if (r.musicRestarts) {
            Channel(0)->Stop();
            // This frame sees a voice but no music, which ends the first lowering. Without it the
            // task would not meet the gap between the two pieces.
            Frame();
            ASSERT_EQ(Channel(0)->PlayFile(2, "b.wav", 1), 0) << r.name;
            Channel(0)->GetSoundBuffer()->SetVolume(-700);  // as a play without a fade sets it
        } else {
            // The voice is still playing here, so the return to -700 comes from the option alone.
            Settings().lowerBgmForVoice = 0;
        }
        Frame();
        EXPECT_EQ(BufferVolume(0), r.after) << r.name;
        EXPECT_EQ(BufferVolume(1), r.after) << r.name;
        script->StopAllSounds();
        Settings().lowerBgmForVoice = 1;
        Frame();
    }
}

TEST_F(GameMainSound, MusicSetBackToItsVolumeByTheSettingsDuringAVoiceIsLoweredAgain) {
    Start("abc<KW>\r\n");
    Settings().lowerBgmForVoice = 1;
    Settings().bgmVolume = 10;
    ApplySoundSettings(script.get());
    main->Update();
    ASSERT_EQ(Channel(0)->PlayFile(2, "a.wav", 1), 0);
    ASSERT_EQ(Channel(6)->PlayFile(2, "b.wav", 0), 0);
    Frame();
    ASSERT_EQ(BufferVolume(0), -1400);
    // The settings put the buffers back to -700 while the voice goes on, and the next frame has to
    // lower them again. That differs from the -300 set by hand in the earlier test, which is left
    // alone.
    main->ApplySoundSettingsAll();  // as a mute toggled from the menu
    ASSERT_EQ(BufferVolume(0), -700);
    Frame();
    EXPECT_EQ(BufferVolume(0), -1400);
    EXPECT_EQ(BufferVolume(1), -1400);
    Channel(6)->Stop();
    Frame();
    EXPECT_EQ(BufferVolume(0), -700);
    EXPECT_EQ(BufferVolume(1), -700);
}

TEST_F(GameMainSound, AWaitingFadeHoldsTheScriptForItsLengthUnlessSkipping) {
    struct Row {
        const char* line;
        int32_t skip;
        int frames;  // frames of 33 ms until the next page shows
    } rows[] = {
        {"<SndPlay se01,a.wav,,,FADES,2000>", 0, 61},
        {"<SndPlay se01,a.wav,,,FADES,2000>", 1, 1},
        {"<SndStop se01,FADES,1000>", 0, 31},
        {"<SndPlay se01,a.wav,,,FADE,2000>", 0, 1},
        {"<SndStop se01,FADES,-5>", 0, 1},
        {"<SndStop se01,FADES,long>", 0, 1},
    };
    for (const Row& r : rows) {
        Start(std::string(r.line) + "\r\nabc<KW>\r\n");
        // Skip must be on before the sound line runs, so the command gets an update of its own.
        if (r.skip) {
            main->QueueSystemCommand(11);
            main->Update();
            ASSERT_EQ(main->GetSkip(), 1);
        }
        main->Update();  // the sound line ends the step
        EXPECT_EQ(main->IsPageWaiting(), 0) << r.line;
        int frames = 0;
        // The limit of 200 frames turns a wait that never ends into a failed count instead of a
        // hanging test.
        while (!main->IsPageWaiting() && frames < 200) {
            Frame();
            ++frames;
        }
        EXPECT_EQ(frames, r.frames) << r.line << " skip " << r.skip;
        // The task is shared by the rows, so skip left on would shorten the waits of the next
        // ones.
        if (r.skip) main->StopAutoOrSkip();
        script->StopAllSounds();
    }
}

TEST_F(GameMainSound, APlayOrStopWithoutAFadeSetsTheChannelToItsGroupVolume) {
    Start("abc<KW>\r\n");
    Settings().bgmVolume = 5;
    Settings().seVolume = 20;
    Settings().voiceVolume = 40;
    const struct {
        const char* line;
        int channel;
        int32_t volume;  // -1 the volume words are left alone
    } rows[] = {
        {"<SndPlay bgm02,a.wav,loop>", 1, -350},
        {"<SndPlay SE03,a.wav>", 4, -1400},
        {"<SndPlay voice01,b.wav>", 5, -2800},
        {"<SndStop se02>", 3, -1400},
        {"<SndPlay se01,a.wav,,,fade,100>", 2, -1},
        {"<SndStop bgm01,FADE,100>", 0, -1},
    };
    for (const auto& r : rows) {
        CSoundChannel* c = Channel(r.channel);
        // -123 is no multiple of 70, so no setting can produce it, and finding it later means that
        // the value was not touched.
        c->SetChannelVolume(-123);
        c->SetFadeTarget(-123);
        c->GetSoundBuffer()->SetVolume(-123);
        ASSERT_EQ(Exec(r.line), CScript::kSound) << r.line;
        const int32_t expected = r.volume == -1 ? -123 : r.volume;
        EXPECT_EQ(c->GetChannelVolume(), expected) << r.line;
        // With a fade only the channel volume is checked.
        if (r.volume != -1) {
            EXPECT_EQ(c->GetFadeTarget(), expected) << r.line;
            EXPECT_EQ(BufferVolume(r.channel), expected) << r.line;
        }
    }
}

TEST_F(GameMainSound, SkipRunningIntoAnUnreadPagePlaysItsVoicesAgain) {
    struct Row {
        const char* name;
        int32_t skipUnread, autoMode;
        bool voice;
        int32_t skipAfter;
    } rows[] = {
        {"unread page: skip stops, the voice is heard", 0, 0, true, 0},
        {"auto on: skip goes on, the voice is heard", 0, 1, true, 1},
        {"skipping unread pages too: silent", 1, 0, false, 1},
    };
    for (const Row& r : rows) {
        Start("<SndPlay voice01,b.wav>\r\nabc<KW>\r\n");  // no read-flag table: every page is unread
        Settings().skipUnread = r.skipUnread;
        Settings().autoMode = r.autoMode;
        main->QueueSystemCommand(11);
        main->Update();
        ASSERT_EQ(main->GetSkip(), 1) << r.name;
        main->Update();  // the voice line is skipped, the page stops the step
        ASSERT_EQ(main->IsPageWaiting(), 1) << r.name;
        EXPECT_EQ(Channel(5)->GetSoundBuffer()->IsPlaying() != 0, r.voice) << r.name;
        EXPECT_EQ(main->GetSkip(), r.skipAfter) << r.name;
        // Auto and skip are both ended here, so the next row can turn skip on with the same
        // toggle.
        main->StopAutoOrSkipQuiet();
        main->StopSkip();
        script->StopAllSounds();
    }
}

TEST_F(GameMainSound, AVolumeSettingNoDialogGivesIsRefusedByTheBuffersInsteadOfWrapping) {
    // 61356676 x -70 wraps to -24 in 32 bits: almost full volume from a broken system.dat.
    const struct {
        const char* name;
        int32_t setting;
    } rows[] = {{"wraps near full volume", 61356676}, {"largest", INT32_MAX}, {"smallest", INT32_MIN},
                {"negative: louder than full", -1}};
    for (const auto& r : rows) {
        for (int c = 0; c < CScript::kSoundChannels; ++c) Channel(c)->GetSoundBuffer()->SetVolume(-123);
        // One value goes to all three groups, so the loop below can check every channel. A refused
        // volume leaves the -123 in place; -1 would become +70, above the full volume of 0.
        Settings().bgmVolume = Settings().seVolume = Settings().voiceVolume = r.setting;
        ApplySoundSettings(script.get());
        for (int c = 0; c < CScript::kSoundChannels; ++c) EXPECT_EQ(BufferVolume(c), -123) << r.name << " " << c;
    }
    // The lowered music adds ten steps first.
    for (int32_t setting : {61356666, INT32_MAX - 5}) {
        Start("abc<KW>\r\n");
        Settings().lowerBgmForVoice = 1;
        Settings().bgmVolume = setting;
        main->Update();
        ASSERT_EQ(Channel(0)->PlayFile(2, "a.wav", 1), 0);
        ASSERT_EQ(Channel(6)->PlayFile(2, "b.wav", 0), 0);
        // Set after the music starts and just before the frame, so what is left afterwards shows
        // whether the lowering reached the buffer.
        Channel(0)->GetSoundBuffer()->SetVolume(-123);
        Frame();
        EXPECT_EQ(BufferVolume(0), -123) << setting;
        script->StopAllSounds();
        Frame();
    }
}

}  // namespace
