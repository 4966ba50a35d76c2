/*
 * Checks a key=value text store by its round trip: text goes in through Parse or Load, and Save's
 * output is compared byte for byte. That output shows what the parser kept, in what order and with
 * which line ends. The later tests load plain files, archive entries, a path on a mapped drive and
 * inputs of refused size. In these tests 1 means success and 0 failure, and a failed Load must
 * leave the keys already held alone.
 */
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "engine/file/ConfigFile.h"
#include "engine/log/ErrorLog.h"
#include "tests/engine/file/TempDir.h"
#include "tests/support/Headless.h"
#include "tools/arcpack/ArchiveLayout.h"
#include "tools/arcpack/ArchiveWriter.h"

namespace {

class ConfigFileTest : public HeadlessTest {
protected:
    // Writes to one fixed name, so a second call in the same test replaces the first result.
    // EXPECT is used because ASSERT cannot return from a function that has a value.
    std::string Saved(CConfigFile& config) {
        std::string path = dir.File("out.ini");
        EXPECT_EQ(config.Save(path.c_str()), 1u);
        return TempDir::Read(path);
    }
    TempDir dir;
};

TEST_F(ConfigFileTest, ParsesToTheBytesSaveWrites) {
    // Blanks go even from inside a value, and output is sorted by key bytes. In the row with a
    // stray LF, CR LF ends the first line and the next key is "\nb"; LF (0x0A) sorts before 'a'
    // (0x61), so that line is saved first.
    struct Row {
        const char* what;
        std::string text;
        std::string saved;
    } rows[] = {
        {"blanks closed up", "key = va lue\r\n", "key=value\r\n"},
        {"tabs too, no final line end", "\tk\t=\tv\t", "k=v\r\n"},
        {"first definition holds", "a=1\r\na=2\r\n", "a=1\r\n"},
        {"empty value defines nothing", "a=\r\nb = \r\n", ""},
        {"comment", "//a=1\r\n", ""},
        {"comment after blanks", " \t// a=1\r\n", ""},
        {"slash inside a line is no comment", "a=//1\r\n", "a=//1\r\n"},
        {"split at the first =", "a=b=c\r\n", "a=b=c\r\n"},
        {"empty key", "=v\r\n", "=v\r\n"},
        {"no =", "noequals\r\n", ""},
        {"LF alone is a byte of the line", "a=1\nb=2\n", "a=1\nb=2\n\r\n"},
        {"CR alone ends a line", "a=1\rb=2\r", "a=1\r\nb=2\r\n"},
        {"LF after CR belongs to the line end only once", "a=1\r\n\nb=2\r\n", "\nb=2\r\na=1\r\n"},
        {"key order", "b=2\r\nB=3\r\na=1\r\n", "B=3\r\na=1\r\nb=2\r\n"},
        {"Shift-JIS", "ムービーの読み飛ばし = ON\r\n", "ムービーの読み飛ばし=ON\r\n"},
        {"empty text", "", ""},
    };
    for (const Row& r : rows) {
        // A new object for each row, because Parse keeps earlier definitions and would mix the
        // rows.
        CConfigFile config;
        EXPECT_EQ(config.Parse(r.text.data(), static_cast<uint32_t>(r.text.size())), 1u) << r.what;
        EXPECT_EQ(Saved(config), r.saved) << r.what;
    }
}

TEST_F(ConfigFileTest, GetAddsAnAbsentKeySetReplaces) {
    CConfigFile config;
    std::string text = "a=1\r\n";
    config.Parse(text.data(), static_cast<uint32_t>(text.size()));
    EXPECT_EQ(config.GetString("a"), "1");
    // Reading an absent key also inserts it with an empty value, which is why "z=" turns up in the
    // saved text below. Parse would drop that line again.
    EXPECT_EQ(config.GetString("z"), "");
    config.SetString("a", "2");
    EXPECT_EQ(Saved(config), "a=2\r\nz=\r\n");
    config.Clear();
    EXPECT_EQ(Saved(config), "");
}

TEST_F(ConfigFileTest, LoadsFilesAndMergesKeepingEarlierKeys) {
    std::string first = dir.File("first.ini"), second = dir.File("second.ini");
    TempDir::Write(first, {'a', '=', '1', '\r', '\n'});
    // The repeated key must lose to the first file's value, and the last line must count without a
    // line end.
    TempDir::Write(second, {'a', '=', '2', '\r', '\n', 'b', '=', '3'});
    CConfigFile config;
    EXPECT_EQ(config.Load(first.c_str(), nullptr), 1u);
    EXPECT_EQ(config.Load(second.c_str(), nullptr), 1u);
    EXPECT_EQ(config.Load(dir.File("missing.ini").c_str(), nullptr), 0u);
    EXPECT_EQ(Saved(config), "a=1\r\nb=3\r\n");
}

TEST_F(ConfigFileTest, LoadsFromAnArchive) {
    arcpack::ArchiveWriter writer(true);
    std::string text = "1=ic01.bmp\r\n2=ic02.bmp\r\n";
    std::string error;
    ASSERT_TRUE(writer.Add("InstantChange.csv", std::vector<uint8_t>(text.begin(), text.end()), &error));
    std::string path = dir.File("Script.arc");
    ASSERT_TRUE(writer.WriteTo(path, &error));
    CArchive archive;
    archive.SetKey(kArchiveIndexKey);
    ASSERT_EQ(archive.Open(path.c_str()), 1u);

    CConfigFile config;
    config.SetString("x", "kept");
    // A name the archive lacks fails without touching the key set before.
    EXPECT_EQ(config.Load("missing.csv", &archive), 0u);
    EXPECT_EQ(Saved(config), "x=kept\r\n");
    // The entry was added as "InstantChange.csv", so this also checks that lookup ignores case.
    EXPECT_EQ(config.Load("instantchange.csv", &archive), 1u);
    EXPECT_EQ(config.GetString("2"), "ic02.bmp");
}

TEST_F(ConfigFileTest, MissingSettingFileWrittenWithItsOneKey) {
    // The start-up case: nothing to load, one key set, saved through a Windows path.
    std::filesystem::create_directories(dir.File("sys"));
    std::string root = dir.File("");
    // Maps drive T: to the test folder, so T:\sys\setting.ini becomes sys/setting.ini below it.
    setenv("NUV_DRIVES", ("T:=" + root).c_str(), 1);
    CConfigFile config;
    EXPECT_EQ(config.Load("T:\\sys\\setting.ini", nullptr), 0u);
    config.SetString("ムービーの読み飛ばし", "OFF");
    EXPECT_EQ(config.Save("T:\\sys\\setting.ini"), 1u);
    EXPECT_EQ(TempDir::Read(dir.File("sys/setting.ini")), "ムービーの読み飛ばし=OFF\r\n");
    // Save does not create folders; a path into an absent one fails.
    EXPECT_EQ(config.Save("T:\\nofolder\\setting.ini"), 0u);
    // The environment belongs to the whole process, so the mapping must not reach later tests.
    unsetenv("NUV_DRIVES");
    // Nothing but the file itself is left in the folder.
    size_t files = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir.File("sys"))) files += e.is_regular_file();
    EXPECT_EQ(files, 1u);
}

TEST_F(ConfigFileTest, RefusesATextOfHugeSizeWithoutTakingTheRoom) {
    // Sparse files: the sizes are real but cost no disk. The packed entry claims no more than its
    // stored bytes could unpack to, so only the reader's own bound stands in the way.
    constexpr uint32_t kHuge = 0xF0000000u, kStored = 0x7FFFFFFFu;
    arcpack::Record record;
    record.name = "extra_cg.csv";
    record.size = kHuge;
    record.storedSize = kStored;
    record.offset = 8 + 44;
    std::string arc = dir.File("Script.arc");
    TempDir::Write(arc, arcpack::LayOut({record}, true, kArchiveIndexKey));
    // Extends the archive so that the entry's stored range, offset plus storedSize, ends exactly
    // at the end of the file.
    std::filesystem::resize_file(arc, 8 + 44 + uint64_t{kStored});
    CArchive archive;
    archive.SetKey(kArchiveIndexKey);
    ASSERT_EQ(archive.Open(arc.c_str()), 1u);
    std::string ini = dir.File("setting.ini");
    TempDir::Write(ini, {'a', '=', '1', '\r', '\n'});
    std::filesystem::resize_file(ini, kHuge);

    CConfigFile config;
    config.SetString("x", "kept");
    EXPECT_EQ(config.Load("extra_cg.csv", &archive), 0u);
    // A refusal must also be logged with the file's name, not just returned as 0.
    EXPECT_NE(g_errorLog.GetLastText().find("extra_cg.csv"), std::string::npos);
    EXPECT_EQ(config.Load(ini.c_str(), nullptr), 0u);
    EXPECT_NE(g_errorLog.GetLastText().find("setting.ini"), std::string::npos);
    EXPECT_EQ(Saved(config), "x=kept\r\n");
}

}  // namespace
