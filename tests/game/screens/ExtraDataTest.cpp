// The gallery tables read from their three files: the fields of a value, the pictures of a CG
// slot and their keys, the tracks and scenes, and the files that are missing.
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Headless.h"
#include "screens/modes/ExtraData.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/support/Headless.h"

namespace {

// Checks how the gallery tables are parsed and what becomes of odd text or an absent file. Texts
// written in the tests go through a ScriptArchive into Load, which is expected to return 1 when
// the three files are there and 0 when one is not; the getters then show the entries. SplitFields
// is also called directly, since its count and its stored pieces follow different rules. No table
// is shared: the tests make their own CExtraData.
class ExtraDataTest : public HeadlessTest {};

TEST_F(ExtraDataTest, SplitFieldsCountsTheCommasButSkipsEmptyPieces) {
    const std::string longPiece(40, 'x');
    std::string many;
    for (int i = 0; i < 40; ++i) many += (i ? "," : "") + std::to_string(i);
    // The count is the commas plus one, up to 32, or 0 without a piece, while the pieces are
    // packed to the front: "a,,b" has two commas and so counts 3, yet b lands in field 1 and field
    // 2 is empty.
    struct Row {
        const char* name;
        std::string text;
        int32_t count;
        std::vector<std::string> fields;
    } rows[] = {
        {"leading comma", ",a", 2, {"a", ""}},
        {"doubled comma", "a,,b", 3, {"a", "b", ""}},
        {"six numbers", "1,0,600,0,0,3000", 6, {"1", "0", "600", "0", "0", "3000"}},
        {"commas alone have no piece", ",,,", 0, {"", ""}},
        {"a piece holds 31 bytes", longPiece, 1, {std::string(31, 'x')}},
        {"at most 32 fields", many, 32, {"0", "1"}},
    };
    // One object serves all rows, so a row also shows that the split before it left nothing
    // behind: after the six numbers, fields 0 and 1 of the commas alone must read empty.
    CExtraData data;
    for (const Row& r : rows) {
        EXPECT_EQ(data.SplitFields(r.text.c_str()), r.count) << r.name;
        for (size_t k = 0; k < r.fields.size(); ++k) EXPECT_EQ(data.GetField(static_cast<int32_t>(k)), r.fields[k]) << r.name;
    }
    data.SplitFields(many.c_str());
    // Field 31 is the last that fits; the numbers 32 to 39 of the text are dropped.
    EXPECT_STREQ(data.GetField(31), "31");
}

TEST_F(ExtraDataTest, TheTablesHoldTheSlotsPicturesTracksAndScenes) {
    // Slot 3 has no key though the count is 5, the picture of cg2 has a key with too few fields,
    // and cg4 names twelve pictures for ten places.
    ScriptArchive files({
        {"extra_cg.csv",
         "count=5\r\ncg0=plain,slide\r\nslide=1,0,0,0,200,3000\r\ncg1=,first\r\ncg2=odd\r\nodd=1,2,3\r\n"
         "cg4=p0,p1,p2,p3,p4,p5,p6,p7,p8,p9,p10,p11\r\n"},
        {"extra_bgm.csv", "count=2\r\nbgm0=track_a,ignored\r\n"},
        {"extra_mem.csv", "count=2\r\nmem0=scene_a,AN_UNLOCK_NAME_LONGER_THAN_SIXTEEN\r\nmem1=scene_b\r\n"},
    });
    CExtraData data;
    ASSERT_EQ(data.Load(files.Get()), 1u);
    ASSERT_EQ(data.GetCgCount(), 5);
    const ExtraCgEntry& two = data.GetCg(0);
    ASSERT_EQ(two.count, 2);
    EXPECT_STREQ(two.pictures[0].name, "plain");
    EXPECT_EQ(two.pictures[0].type, 0);
    EXPECT_EQ(two.pictures[0].time, 1000) << "no key of its own: a 1000 ms cross-fade at (0, 0)";
    const ExtraCgPicture& slide = two.pictures[1];
    EXPECT_EQ(slide.type, 1);
    EXPECT_EQ(slide.endY, 200);
    EXPECT_EQ(slide.time, 3000);
    const ExtraCgEntry& leading = data.GetCg(1);
    EXPECT_EQ(leading.count, 2) << "the empty piece is skipped, the count is not";
    EXPECT_STREQ(leading.pictures[0].name, "first");
    EXPECT_STREQ(leading.pictures[1].name, "");
    const ExtraCgPicture& odd = data.GetCg(2).pictures[0];
    // Copying the three fields would give 1 + 2 + 3 = 6, and the default of a picture without a
    // key would give 1000.
    EXPECT_EQ(odd.type + odd.x + odd.y + odd.time, 0) << "three fields are not six: all stay 0";
    EXPECT_EQ(data.GetCg(3).count, 0) << "a slot without a value is empty";
    EXPECT_EQ(data.GetCg(4).count, 10) << "a slot holds ten pictures";
    EXPECT_STREQ(data.GetCg(4).pictures[9].name, "p9");

    ASSERT_EQ(data.GetBgmCount(), 2);
    EXPECT_STREQ(data.GetBgm(0).name, "track_a");
    EXPECT_STREQ(data.GetBgm(1).name, "");
    ASSERT_EQ(data.GetSceneCount(), 2);
    EXPECT_STREQ(data.GetScene(0).script, "scene_a");
    EXPECT_STREQ(data.GetScene(0).unlock, "AN_UNLOCK_NAME_L") << "an unlock name holds 16 bytes";
    EXPECT_STREQ(data.GetScene(1).unlock, "");
    data.Release();
    EXPECT_EQ(data.GetCgCount() + data.GetBgmCount() + data.GetSceneCount(), 0);
}

TEST_F(ExtraDataTest, ACountThatIsNegativeMissingOrHugeGivesFewEntries) {
    struct Row {
        const char* count;
        int32_t entries;
    } rows[] = {{"count=-3\r\n", 0}, {"other=1\r\n", 0}, {"count=many\r\n", 0}, {"count=2147483647\r\n", CExtraData::kMaxEntries}};
    for (const Row& r : rows) {
        ScriptArchive files({{"extra_cg.csv", r.count}, {"extra_bgm.csv", r.count}, {"extra_mem.csv", r.count}});
        CExtraData data;
        // A bad count is no failure: Load still returns 1, and the tables are empty or cut to
        // kMaxEntries.
        ASSERT_EQ(data.Load(files.Get()), 1u) << r.count;
        EXPECT_EQ(data.GetCgCount(), r.entries) << r.count;
        EXPECT_EQ(data.GetBgmCount(), r.entries) << r.count;
        EXPECT_EQ(data.GetSceneCount(), r.entries) << r.count;
    }
}

TEST_F(ExtraDataTest, AMissingFileEndsTheLoadWithItsMessage) {
    const std::pair<std::string, std::string> cg{"extra_cg.csv", "count=1\r\ncg0=a\r\n"};
    const std::pair<std::string, std::string> bgm{"extra_bgm.csv", "count=1\r\nbgm0=b\r\n"};
    // Load reads the CG, music and scene files in that order and stops at the first that is
    // absent, so the first row fails on extra_cg.csv although its music file is there.
    struct Row {
        std::unique_ptr<ScriptArchive> files;
        const char* message;
        int32_t cgCount;
    } rows[] = {
        {std::unique_ptr<ScriptArchive>(new ScriptArchive({bgm})), "extra_cg.csvのサイズ取得が出来ませんでした。", 0},
        {std::unique_ptr<ScriptArchive>(new ScriptArchive({cg})), "extra_bgm.csvのサイズ取得が出来ませんでした。", 1},
        {std::unique_ptr<ScriptArchive>(new ScriptArchive({cg, bgm})), "extra_mem.csvのサイズ取得が出来ませんでした。", 1},
    };
    for (const Row& r : rows) {
        // Without the reset the boxes of earlier rows would still be counted and the size below
        // would not be 1.
        nuv::headless::Reset();
        CExtraData data;
        EXPECT_EQ(data.Load(r.files->Get()), 0u) << r.message;
        ASSERT_EQ(nuv::headless::MessageBoxes().size(), 1u) << r.message;
        EXPECT_EQ(nuv::headless::MessageBoxes()[0].text, r.message);
        EXPECT_EQ(nuv::headless::MessageBoxes()[0].caption, "ERROR");
        EXPECT_EQ(data.GetCgCount(), r.cgCount) << "the tables read so far stay";
    }
}

}  // namespace
