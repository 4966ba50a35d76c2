// The demo story parses cleanly: every line of main.txt gives a known line code, none an error.
#include <algorithm>
#include <memory>
#include <vector>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "game/data/ScriptState.h"
#include "game/scene/History.h"
#include "game/script/Script.h"
#include "tests/support/Headless.h"

namespace {

class DemoScriptTest : public HeadlessTest {
protected:
    bool Open(CArchive& a, const char* name) {
        a.SetKey(kArchiveIndexKey);
        return a.Open((std::string(NUV_DEMO_DIR) + "/" + name).c_str()) == 1;
    }
};

TEST_F(DemoScriptTest, MainRunsToTheEndWithoutAnErrorLine) {
    CArchive scripts, bgm, se, voice;
    ASSERT_TRUE(Open(scripts, "Script.arc"));
    ASSERT_TRUE(Open(bgm, "Bgm.arc") && Open(se, "Se.arc") && Open(voice, "Voice.arc"));
    auto script = std::make_unique<CScript>();
    auto history = std::make_unique<CHistory>();
    auto state = std::make_unique<ScriptState>();
    script->SetScriptArchive(&scripts);
    script->SetHistory(history.get());
    ASSERT_EQ(script->LoadNumCsv("num.csv"), 1);
    for (int n = 0; n < CScript::kSoundChannels; ++n)
        script->GetSoundChannel(n)->SetArchive(n < 2 ? &bgm : n < CScript::kFirstVoiceChannel ? &se : &voice);
    script->ResetState(*state);
    ASSERT_EQ(script->LoadScriptFile(*state, "main.txt"), 1);
    std::vector<int32_t> codes;
    for (int i = 0; i < 100; ++i) {
        int32_t code = script->ParseLine(*state);
        codes.push_back(code);
        if (code == CScript::kEndOfStory) break;
    }
    ASSERT_FALSE(codes.empty());
    EXPECT_EQ(codes.back(), CScript::kEndOfStory);
    for (int32_t c : codes) EXPECT_NE(c, CScript::kError);
    EXPECT_NE(std::find(codes.begin(), codes.end(), CScript::kSound), codes.end());
    EXPECT_NE(std::find(codes.begin(), codes.end(), CScript::kPageWait), codes.end());
}

}  // namespace
