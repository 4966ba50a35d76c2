#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "game/data/GameData.h"
#include "game/script/ScriptSource.h"
#include "platform/Headless.h"
#include "tests/support/Headless.h"
#include "tools/arcpack/ArchiveWriter.h"

namespace {

namespace fs = std::filesystem;

class ReadFlagFileTest : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        dir = fs::temp_directory_path() / ("nuvkidoku" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        base = dir.string() + "/";
        arcpack::ArchiveWriter w(true);
        std::string error;
        auto add = [&](const char* name, const std::string& text) {
            ASSERT_TRUE(w.Add(name, std::vector<uint8_t>(text.begin(), text.end()), &error)) << error;
        };
        add("b.txt", "a<KW>b<KW >c<kw><KW>");   // 2 tags: "<KW >" and "<kw>" do not count
        add("A.txt", "<KW><KW><KW>");           // 3
        add("num.csv", "<KW>");                 // a table counts nothing
        ASSERT_TRUE(w.WriteTo((dir / "Script.arc").string(), &error)) << error;
        archive.SetKey(kArchiveIndexKey);
        ASSERT_EQ(archive.Open((dir / "Script.arc").c_str()), 1u);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path dir;
    std::string base;
    CArchive archive;
};

TEST_F(ReadFlagFileTest, TheTableIsBuiltInDirectoryOrderAndSurvivesTheFile) {
    EXPECT_EQ(CGameData::CountKwTags(&archive, "b.txt"), 2u);
    EXPECT_EQ(CGameData::CountKwTags(&archive, "num.csv"), 0u);
    CGameData data;
    ASSERT_TRUE(data.LoadReadFlags(base.c_str(), &archive));  // missing: built and written
    ASSERT_TRUE(fs::exists(dir / "sys/kidoku.dat"));
    EXPECT_EQ(fs::file_size(dir / "sys/kidoku.dat"), 4u + 36u * 3u + 5u + 100000u);
    // Directory order is by lower-cased name: A.txt, b.txt, num.csv.
    EXPECT_EQ(data.FindReadFile("a.TXT"), 0);
    EXPECT_EQ(data.FindReadFile("B.txt"), 1);
    int32_t flag = -1;
    ASSERT_TRUE(data.GetReadFlag(1, 1, &flag));
    EXPECT_EQ(flag, 0);
    ASSERT_TRUE(data.SetReadFlag(1, 2, 1));
    ASSERT_TRUE(data.SaveReadFlags(base.c_str()));
    // The records are scrambled in the file, so the names do not stand there in the clear.
    std::ifstream in(dir / "sys/kidoku.dat", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.find("b.txt"), std::string::npos);
    CGameData again;
    ASSERT_TRUE(again.LoadReadFlags(base.c_str(), &archive));
    ASSERT_TRUE(again.GetReadFlag(1, 2, &flag));
    EXPECT_EQ(flag, 1);
    ASSERT_TRUE(again.GetReadFlag(0, 3, &flag));
    EXPECT_EQ(flag, 0);
}

TEST_F(ReadFlagFileTest, AFileTooShortForItsCountIsRebuilt) {
    fs::create_directories(dir / "sys");
    std::ofstream(dir / "sys/kidoku.dat", std::ios::binary) << std::string("\xFF\xFF\x00\x00", 4);
    CGameData data;
    ASSERT_TRUE(data.LoadReadFlags(base.c_str(), &archive));
    EXPECT_EQ(data.FindReadFile("A.txt"), 0);
    EXPECT_EQ(fs::file_size(dir / "sys/kidoku.dat"), 4u + 36u * 3u + 5u + 100000u);
}

TEST_F(ReadFlagFileTest, ATableWhoseNamesMatchNoScriptIsRebuilt) {
    // A table of the right size made for other scripts would find no page of these.
    CGameData data;
    ASSERT_TRUE(data.LoadReadFlags(base.c_str(), &archive));
    ASSERT_TRUE(data.SetReadFlag(0, 1, 1));
    ASSERT_TRUE(data.SaveReadFlags(base.c_str()));
    const fs::path file = dir / "sys/kidoku.dat";
    std::string bytes;
    {
        std::ifstream in(file, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The first letter of every name moved on by ten: "A.txt" reads as "K.txt", and so on.
    std::string other = bytes;
    for (int i = 0; i < 3; ++i) other[4 + 32 * i] = static_cast<char>(other[4 + 32 * i] + 10);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << other;
    CGameData rebuilt;
    ASSERT_TRUE(rebuilt.LoadReadFlags(base.c_str(), &archive));
    EXPECT_EQ(rebuilt.FindReadFile("A.txt"), 0);
    int32_t flag = -1;
    ASSERT_TRUE(rebuilt.GetReadFlag(0, 1, &flag));
    EXPECT_EQ(flag, 0);
    EXPECT_TRUE(nuv::headless::MessageBoxes().empty());

    // One name still matching keeps the table as it is.
    other = bytes;
    for (int i = 1; i < 3; ++i) other[4 + 32 * i] = static_cast<char>(other[4 + 32 * i] + 10);
    std::ofstream(file, std::ios::binary | std::ios::trunc) << other;
    CGameData kept;
    ASSERT_TRUE(kept.LoadReadFlags(base.c_str(), &archive));
    ASSERT_TRUE(kept.GetReadFlag(0, 1, &flag));
    EXPECT_EQ(flag, 1);
}

TEST_F(ReadFlagFileTest, OffsetsPastTheFlagsAreRebuilt) {
    CGameData built;
    ASSERT_TRUE(built.LoadReadFlags(base.c_str(), &archive));
    std::vector<uint8_t> table = built.GetReadFlagTable();
    // b.txt's offset far past the block: its pages could never be flagged.
    table[4 + 32 * 3 + 4] = 0xFF;
    table[4 + 32 * 3 + 7] = 0x7F;
    built.SetReadFlagTable(table);
    ASSERT_TRUE(built.SaveReadFlags(base.c_str()));
    CGameData data;
    ASSERT_TRUE(data.LoadReadFlags(base.c_str(), &archive));
    EXPECT_EQ(data.GetReadFlagTable().size(), 4u + 36u * 3u + 5u + 100000u);
    ASSERT_TRUE(data.SetReadFlag(1, 2, 1));
    int32_t flag = 0;
    ASSERT_TRUE(data.GetReadFlag(1, 2, &flag));
    EXPECT_EQ(flag, 1);
}

TEST_F(ReadFlagFileTest, WithoutATableTheLookupsStaySilent) {
    CGameData data;
    int32_t flag = 5;
    EXPECT_EQ(data.FindReadFile("A.txt"), 0);
    EXPECT_FALSE(data.GetReadFlag(0, 1, &flag));
    EXPECT_FALSE(data.SetReadFlag(0, 1, 1));
    EXPECT_EQ(flag, 5);
    EXPECT_TRUE(nuv::headless::MessageBoxes().empty());
}

TEST_F(ReadFlagFileTest, TwoPagesOnOneLineHaveTheirOwnFlags) {
    CScriptSource source;
    ASSERT_EQ(source.Parse("x<KW>y<KW>\r\nz<KW>\r\n"), 1);
    // Tokens x, <KW>, y, <KW>, z, <KW>: the ordinals asked with the line past each KW.
    EXPECT_EQ(CGameData::GetKwIndex(source, 2), 1);
    EXPECT_EQ(CGameData::GetKwIndex(source, 4), 2);
    EXPECT_EQ(CGameData::GetKwIndex(source, 6), 3);
    CGameData data;
    ASSERT_TRUE(data.LoadReadFlags(base.c_str(), &archive));
    // b.txt's two tags on one line use its own two bytes; A.txt's third page is not b.txt's first.
    ASSERT_TRUE(data.SetReadFlag(0, 3, 1));
    int32_t flag = -1;
    ASSERT_TRUE(data.GetReadFlag(1, 1, &flag));
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(CGameData::CountKwTags(&archive, "b.txt"), 2u);
}

}  // namespace
