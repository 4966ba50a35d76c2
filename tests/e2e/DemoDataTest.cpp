// The demo data the builder made: archives the game can read and a registry file pointing at them.
#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/file/Archive.h"
#include "engine/file/ArchiveKey.h"
#include "platform/Registry.h"

namespace {

// Set at build time through a macro; the tests only read from this directory.
const std::string kDemo = NUV_DEMO_DIR;

// A missing entry and an empty one both give an empty string, so one check on the result catches
// either.
std::string ReadEntry(CArchive& archive, const char* name) {
    uint32_t size = 0;
    if (!archive.GetFileSize(name, &size)) return "";
    std::string data(size, '\0');
    archive.ReadFile(name, data.data());
    return data;
}

TEST(DemoData, TheScriptArchiveHoldsShiftJisTextWithCrLf) {
    CArchive script;
    script.SetKey(kArchiveIndexKey);
    ASSERT_EQ(script.Open((kDemo + "/Script.arc").c_str()), 1u);
    std::string main = ReadEntry(script, "MAIN.TXT");
    // The line end is part of the search, so a script converted to bare LF fails here.
    EXPECT_NE(main.find("【ルカ】\r\n"), std::string::npos);  // this literal is Shift-JIS too
    EXPECT_NE(main.find("<KW>"), std::string::npos);
    for (const char* table : {"num.csv", "iconlist.csv", "highlight.csv", "name_plate.csv", "name.csv"})
        EXPECT_FALSE(ReadEntry(script, table).empty()) << table;
}

TEST(DemoData, TheSoundArchivesHoldOggFiles) {
    struct Row {
        const char* archive;
        const char* entry;
    } rows[] = {{"Bgm.arc", "bgm_evening.ogg"}, {"Se.arc", "se_bell.ogg"}, {"Voice.arc", "ruka_0001.ogg"}};
    for (const Row& r : rows) {
        CArchive archive;
        archive.SetKey(kArchiveIndexKey);
        ASSERT_EQ(archive.Open((kDemo + "/" + r.archive).c_str()), 1u) << r.archive;
        // These are the four bytes COggVorbis::Open asks for. A missing entry gives an empty
        // string, whose substr is empty too, so the comparison fails without throwing.
        EXPECT_EQ(ReadEntry(archive, r.entry).substr(0, 4), "OggS") << r.entry;
    }
}

TEST(DemoData, TheRegistryFilePointsAtTheArchives) {
    // Set before the key is opened, so that the lookup below can use the demo's file.
    setenv("NUV_REGISTRY", (kDemo + "/registry.reg").c_str(), 1);
    HKEY key = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\MARBLECAT\\QEVLIN", 0, KEY_READ, &key), ERROR_SUCCESS);
    for (const char* name : {"PICT_ARC", "SCRIPT_ARC", "BGM_ARC", "VOICE_ARC", "SE_ARC"}) {
        char path[260];
        // Set anew for each value, because RegQueryValueExA overwrites it with the length it
        // stored.
        DWORD size = sizeof path;
        ASSERT_EQ(RegQueryValueExA(key, name, nullptr, nullptr, reinterpret_cast<BYTE*>(path), &size), ERROR_SUCCESS);
        CArchive archive;
        archive.SetKey(kArchiveIndexKey);
        EXPECT_EQ(archive.Open(path), 1u) << name;
    }
    RegCloseKey(key);
    // The environment belongs to the whole process; later tests should not inherit the demo's
    // registry.
    unsetenv("NUV_REGISTRY");
}

}  // namespace
