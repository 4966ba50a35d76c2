/*
 * Checks how the system settings and the system-wide script variables travel between memory and
 * sys/system.dat. Loading lays the defaults and the names from name.csv over the record, reads the
 * file over them as far as it goes, and hands the system-wide values to the variable table. Saving
 * goes the other way, from the table into the record and from there to disk. The variables must be
 * defined before either call, since their names and ranges decide what is copied and how it is
 * clamped. The expected records are built by byte offset, so a change in the layout of SystemData
 * fails here.
 */
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#include "game/data/GameData.h"
#include "game/data/SystemDefaults.h"
#include "game/script/NameTable.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/support/Headless.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kRecord = sizeof(SystemData);

// Copies in the machine's byte order and works at any offset. The caller keeps at + 4 within the
// vector.
void PutI32(std::vector<uint8_t>& bytes, size_t at, int32_t v) { std::memcpy(bytes.data() + at, &v, 4); }

// Takes the whole record with any padding, so a comparison also covers bytes that belong to no
// field.
std::vector<uint8_t> Bytes(const SystemData& data) {
    const auto* p = reinterpret_cast<const uint8_t*>(&data);
    return std::vector<uint8_t>(p, p + kRecord);
}

class SystemDataFile : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        dir = fs::temp_directory_path() / ("nuvsystem" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        // The trailing slash is needed, as the load and save calls take this as the folder their
        // file name is added to.
        base = dir.string() + "/";
        names.SetArchive(csv.Get());
        Define(*data);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Index 1 is a game variable between two system-wide ones (of either case).
    static void Define(CGameData& d) {
        CVariableTable& v = d.GetVariables();
        // The index is also the slot in the record's systemVariables. The narrow ranges give the
        // clamping test limits to run into.
        v.Define(0, "G_CLEARED", 0, 0, 1);
        v.Define(1, "mood", 0, -10, 10);
        v.Define(2, "g_count", 0, 0, 100);
        v.SetCount(3);
    }
    // A second object with the same variables plays the part of the next program start: all it can
    // know of the first comes from the file.
    std::unique_ptr<CGameData> Fresh() {
        auto d = std::make_unique<CGameData>();
        Define(*d);
        return d;
    }
    fs::path File() const { return dir / "sys" / "system.dat"; }
    void WriteFile(const std::vector<uint8_t>& bytes) {
        fs::create_directories(dir / "sys");
        std::ofstream(File(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                      static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<uint8_t> ReadBack() const {
        std::ifstream in(File(), std::ios::binary);
        return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    }

    ScriptArchive csv{{{"name.csv", "r,g,b,name\r\n255,220,160,ルカ,\r\n160,200,255,ミオ,\r\n"}}};
    CNameTable names;
    fs::path dir;
    std::string base;
    std::unique_ptr<CGameData> data = std::make_unique<CGameData>();
};

// The factory record byte by byte: every field the defaults do not name stays 0.
std::vector<uint8_t> DefaultImage() {
    std::vector<uint8_t> b(kRecord, 0);
    const int32_t reserved[8] = {446, 324, 24, 18, 50, 300, 600, 200};
    for (int i = 0; i < 8; ++i) PutI32(b, 4 + 4 * i, reserved[i]);
    const char face[] = "\x82\x6C\x82\x72\x20\x83\x53\x83\x56\x83\x62\x83\x4E";  // ＭＳ ゴシック
    // The terminating zero is left out of the copy, since the vector is already zero there.
    std::memcpy(b.data() + 37, face, sizeof face - 1);
    PutI32(b, 72, 1);
    b[88] = b[89] = b[90] = 255;
    PutI32(b, 92, 1);
    PutI32(b, 100, 3);
    PutI32(b, 104, 3);
    b[113] = b[114] = 255;
    // The colours of name.csv with red in the lowest byte: 255,220,160 is FF, DC, A0 and gives
    // 0x00A0DCFF.
    PutI32(b, 116, 0x00A0DCFF);
    PutI32(b, 120, 0x00FFC8A0);
    std::memcpy(b.data() + 276, "\x83\x8B\x83\x4A", 4);        // ルカ
    // Each name has 260 bytes, so the second one starts at 276 + 260 = 536.
    std::memcpy(b.data() + 276 + 260, "\x83\x7E\x83\x49", 4);  // ミオ
    for (size_t at : {10676u, 10732u, 10740u, 26964u, 26968u}) PutI32(b, at, 1);
    PutI32(b, 10692, 128);
    return b;
}

TEST_F(SystemDataFile, WithoutAFileTheDefaultsAndTheNamesOfNameCsvStand) {
    // Whatever the record held before is gone, and no variable is touched.
    std::memset(&data->GetSystemData(), 0x5A, kRecord);
    // The default record holds 0 for this variable. That it stays 1 shows that without a file the
    // record's values are not copied into the table.
    data->GetVariables().SetAt(0, 1);
    ASSERT_EQ(data->LoadSystem(base.c_str(), &names), 1);
    EXPECT_EQ(Bytes(data->GetSystemData()), DefaultImage());
    EXPECT_EQ(data->GetVariables().Get("G_CLEARED"), 1);
    EXPECT_FALSE(fs::exists(dir / "sys")) << "reading creates nothing";
}

TEST_F(SystemDataFile, ASystemWideVariableSurvivesExitAndStartAndAGameVariableIsLeftAlone) {
    CVariableTable& v = data->GetVariables();
    v.Set("G_CLEARED", 1);
    v.Set("g_count", 42);
    v.Set("mood", 7);
    // The value differs from the 7 in mood, so a save that copied every variable would be caught
    // by the check for 5 below.
    data->GetSystemData().systemVariables[1] = 5;  // the game variable's slot keeps what it held
    ASSERT_EQ(data->SaveSystem(base.c_str()), 1);
    ASSERT_EQ(fs::file_size(File()), kRecord);
    EXPECT_EQ(data->GetSystemData().systemVariables[0], 1);
    EXPECT_EQ(data->GetSystemData().systemVariables[2], 42);
    EXPECT_EQ(data->GetSystemData().systemVariables[1], 5);
    EXPECT_EQ(ReadBack(), Bytes(data->GetSystemData()));

    auto next = Fresh();
    // The loaded record has 5 in this variable's slot, and 3 must stand after the load.
    next->GetVariables().Set("mood", 3);
    ASSERT_EQ(next->LoadSystem(base.c_str(), &names), 1);
    EXPECT_EQ(next->GetVariables().Get("G_CLEARED"), 1);
    EXPECT_EQ(next->GetVariables().Get("g_count"), 42);
    EXPECT_EQ(next->GetVariables().Get("mood"), 3);
    EXPECT_EQ(Bytes(next->GetSystemData()), Bytes(data->GetSystemData()));
}

TEST_F(SystemDataFile, StoredValuesAreClampedToTheVariablesRanges) {
    std::vector<uint8_t> bytes = DefaultImage();
    // The system variables start at offset 18964 with four bytes each, so + 0 is G_CLEARED and + 8
    // is g_count. With their ranges, -3 becomes 0 and 500 becomes 100.
    PutI32(bytes, 18964 + 0, -3);
    PutI32(bytes, 18964 + 8, 500);
    WriteFile(bytes);
    ASSERT_EQ(data->LoadSystem(base.c_str(), &names), 1);
    EXPECT_EQ(data->GetVariables().Get("G_CLEARED"), 0);
    EXPECT_EQ(data->GetVariables().Get("g_count"), 100);
    EXPECT_EQ(data->GetSystemData().systemVariables[2], 500) << "the record holds what the file holds";
}

TEST_F(SystemDataFile, AShortFileIsReadAsFarAsItGoesOverTheDefaults) {
    struct Row {
        const char* name;
        size_t size;
    } rows[] = {{"empty", 0}, {"inside the text settings", 98}, {"one byte short", kRecord - 1}};
    for (const Row& r : rows) {
        std::vector<uint8_t> full(kRecord, 0);
        // The values differ from the defaults, which are 0, 1, 0 and 1 at these offsets, so each
        // comparison tells file bytes from default bytes.
        PutI32(full, 0, 1);      // full screen
        PutI32(full, 92, 7);     // text speed
        PutI32(full, 96, 1);     // auto mode: the 98-byte file holds half of it
        PutI32(full, 26968, 0);  // button bar
        full.resize(r.size);
        WriteFile(full);
        auto d = Fresh();
        std::memset(&d->GetSystemData(), 0x5A, kRecord);
        ASSERT_EQ(d->LoadSystem(base.c_str(), &names), 1) << r.name;
        std::vector<uint8_t> expected = DefaultImage();
        // With 98 bytes the file gives the lower half of the value at 96 and the defaults give the
        // upper half, which is zero, so it reads as 1.
        std::copy(full.begin(), full.end(), expected.begin());
        EXPECT_EQ(Bytes(d->GetSystemData()), expected) << r.name;
    }
}

TEST_F(SystemDataFile, TheDefaultButtonKeepsTheGalleryTheVariablesTheNewGameFlagAndTheSortButNotTheRow) {
    struct Row {
        int32_t keep;
        bool kept;
    } rows[] = {{1, true}, {0, false}};
    for (const Row& r : rows) {
        auto s = std::make_unique<SystemData>();
        // From zero, each field set below gets a value unlike its default, so keeping it and
        // resetting it give different results.
        std::memset(s.get(), 0, kRecord);
        s->pictureSeen[5] = 1;
        s->pictureSeen[2047] = 1;
        s->systemVariables[3] = 77;
        s->newGameStarted = 1;
        s->reserved10764 = 1;
        s->saveSortKey = 2;
        s->saveSortDirection = 1;
        s->saveLastRow = 4;
        s->textSpeed = 9;
        s->windowAlpha = 10;
        s->bgmMute = 1;
        std::strcpy(s->characterNames[7], "old");
        SetDefaultSystemData(*s, r.keep, &names);
        const uint32_t seen = r.kept ? 1 : 0;
        EXPECT_EQ(s->pictureSeen[5], seen) << r.keep;
        EXPECT_EQ(s->pictureSeen[2047], seen) << r.keep;
        EXPECT_EQ(s->systemVariables[3], r.kept ? 77 : 0) << r.keep;
        EXPECT_EQ(s->newGameStarted, r.kept ? 1 : 0) << r.keep;
        EXPECT_EQ(s->reserved10764, r.kept ? 1 : 0) << r.keep;
        EXPECT_EQ(s->saveSortKey, r.kept ? 2 : 0) << r.keep;
        EXPECT_EQ(s->saveSortDirection, r.kept ? 1 : 0) << r.keep;
        EXPECT_EQ(s->saveLastRow, 0) << r.keep;
        EXPECT_EQ(s->textSpeed, 1) << r.keep;
        EXPECT_EQ(s->windowAlpha, 128) << r.keep;
        EXPECT_EQ(s->bgmMute, 0) << r.keep;
        EXPECT_STREQ(s->characterNames[0], "ルカ") << r.keep;
        // name.csv has two rows, so the old eighth name has to be cleared and not just left
        // unwritten.
        EXPECT_STREQ(s->characterNames[7], "") << r.keep;
    }
}

TEST_F(SystemDataFile, AFailedWriteLeavesTheOldFileAndTheRecord) {
    std::vector<uint8_t> old(kRecord, 0x11);
    WriteFile(old);
    data->GetVariables().Set("g_count", 42);
    // A file size limit below the record makes the write fail even for root.
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit low = saved;
    low.rlim_cur = 4096;
    // Writing past the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
    // the write fail with an error that SaveSystem can report.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &low), 0);
    // The result is kept and checked only after the limit and the handler are back, so that they
    // do not affect the test's own output or later tests.
    const int32_t result = data->SaveSystem(base.c_str());
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(ReadBack(), old);
    // The 42 has not entered the record: it takes the new values only once the file is written.
    EXPECT_EQ(data->GetSystemData().systemVariables[2], 0);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "sys"), fs::directory_iterator()), 1) << "no temporary left";
    // Without the limit the same call writes, making the folder when it is missing.
    fs::remove_all(dir / "sys");
    EXPECT_EQ(data->SaveSystem(base.c_str()), 1);
    EXPECT_EQ(fs::file_size(File()), kRecord);
}

}  // namespace
