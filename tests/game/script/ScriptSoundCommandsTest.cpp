/*
 * Plays, loads and stops sounds through script commands and compares the streams with what the
 * story state records about them. SetUp builds the application and its sound manager with audio
 * set to null, then gives eight channels one archive with two waves. The commands address a
 * channel by name: bgm01 is 0, se02 is 3 and voice02 is 6.
 */
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/app/NUVApp.h"
#include "sound/manager/SoundManager.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/game/support/ScriptFixture.h"
#include "tests/sound/SoundData.h"

namespace {

std::string Wave(int16_t level) {
    std::vector<int16_t> pcm(22050, level);
    std::vector<uint8_t> bytes = sounddata::PcmWave(pcm, 1, 22050);
    return std::string(bytes.begin(), bytes.end());
}

class ScriptSound : public ScriptFixture {
protected:
    void SetUp() override {
        setenv("NUV_AUDIO", "null", 1);
        ScriptFixture::SetUp();
        app = std::make_unique<CNUVApp>();
        g_pApp = app.get();
        ASSERT_EQ(app->GetSoundManager()->Init(nullptr), 0);
        bgm = std::make_unique<ScriptArchive>(
            std::initializer_list<std::pair<std::string, std::string>>{{"a.wav", Wave(1000)}, {"b.wav", Wave(-1000)}});
        for (int i = 0; i < 8; ++i) script->GetSoundChannel(i)->SetArchive(bgm->Get());
    }
    void TearDown() override {
        // The script goes first since its channels were given the archive, and the global is
        // cleared before the application it points at is destroyed.
        script.reset();
        bgm.reset();
        g_pApp = nullptr;
        app.reset();
    }
    bool Playing(int ch) { return script->GetSoundStream(ch)->IsPlaying() != 0; }

    std::unique_ptr<CNUVApp> app;
    std::unique_ptr<ScriptArchive> bgm;
};

TEST_F(ScriptSound, LoopingPlayOfTheSameFileKeepsPlaying) {
    EXPECT_EQ(Run("<SndPlay bgm01,a.wav,loop>"), 9);
    ASSERT_TRUE(Playing(0));
    EXPECT_STREQ(state->soundSlots[0].name, "a.wav");
    EXPECT_EQ(state->soundSlots[0].replay, 1u);
    EXPECT_EQ(state->soundSlots[0].loop, 1u);
    // The same buffer after the second command shows that the running loop was kept and not opened
    // again.
    const void* buffer = script->GetSoundStream(0)->GetBuffer();
    EXPECT_EQ(Run("<SndPlay bgm01,a.wav,loop>"), 9);
    EXPECT_TRUE(Playing(0));
    EXPECT_EQ(script->GetSoundStream(0)->GetBuffer(), buffer);

    // A play without loop leaves the slot empty with replay 0, though the channel itself plays
    // b.wav.
    EXPECT_EQ(Run("<SndPlay bgm01,b.wav>"), 9);
    EXPECT_TRUE(Playing(0));
    EXPECT_STREQ(script->GetSoundChannel(0)->GetFileName(), "b.wav");
    EXPECT_STREQ(state->soundSlots[0].name, "");
    EXPECT_EQ(state->soundSlots[0].replay, 0u);

    EXPECT_EQ(Run("<SndStop BGM01>"), 9);
    EXPECT_FALSE(Playing(0));
    EXPECT_EQ(Run("<SndPlay bgm03,a.wav>"), 21);
    EXPECT_EQ(Run("<SndStop>"), 21);
}

TEST_F(ScriptSound, BufferedLoopRecordsTheLoadedFile) {
    EXPECT_EQ(Run("<SndLoad se02,b.wav>"), 1);
    EXPECT_FALSE(Playing(3));
    EXPECT_STREQ(state->soundSlots[3].name, "b.wav");
    // The word buf plays what SndLoad put in the channel, and the slot keeps the file's name.
    EXPECT_EQ(Run("<SndPlay se02,buf,loop>"), 9);
    EXPECT_TRUE(Playing(3));
    EXPECT_STREQ(state->soundSlots[3].name, "b.wav");
    EXPECT_EQ(state->soundSlots[3].replay, 1u);
    // The slot is emptied by the command itself, with no time passed for the 100 ms fade.
    EXPECT_EQ(Run("<SndStop se02,FADE,100>"), 9);
    EXPECT_EQ(state->soundSlots[3].replay, 0u);
    EXPECT_STREQ(state->soundSlots[3].name, "");
}

TEST_F(ScriptSound, VoiceInSkipModeOnlyKeepsItsName) {
    Run("<WinCurrent 1>");
    script->SetSkipMode(1);
    // In skip mode the command gives 21 and nothing sounds, but the name is still stored in
    // message 1, picked by WinCurrent.
    EXPECT_EQ(Run("<SndPlay voice02,a.wav>"), 21);
    EXPECT_STREQ(state->messages[1].voices[1], "a.wav");
    EXPECT_FALSE(Playing(6));
    script->SetSkipMode(0);
    EXPECT_EQ(Run("<SndPlay voice02,b.wav>"), 9);
    EXPECT_STREQ(state->messages[1].voices[1], "b.wav");
    EXPECT_TRUE(Playing(6));
    script->StopAllSounds();
    EXPECT_FALSE(Playing(6));
}

}  // namespace
