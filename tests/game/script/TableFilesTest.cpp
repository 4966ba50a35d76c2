/*
 * Loads the game's CSV tables from small archives built for each test and checks what is kept,
 * what is dropped and which message a failure shows. The flow is the same throughout: pack the
 * text, hand the archive to the script or the name table, load, then look entries up. The loaders
 * treat blank rows differently: the variable table skips them, the icon list stores them as empty
 * entries, and the highlight table ends there. Too many rows do not make a load fail; the surplus
 * is ignored.
 */
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/data/SystemData.h"
#include "game/script/NameTable.h"
#include "game/script/Script.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/support/Headless.h"

namespace {

// Puts the row number in place of each # in the pattern: "v#,#,0,5000" with n = 2 gives
// "v0,0,0,5000" and "v1,1,0,5000". The header is copied unchanged, so it must bring its own line
// end, or be empty for a table whose first line is already data.
std::string Rows(const std::string& header, int n, const std::string& pattern) {
    std::string s = header;
    for (int i = 0; i < n; ++i) {
        std::string row = pattern;
        // The search restarts after each replacement and ends because the inserted digits contain
        // no #.
        for (size_t p; (p = row.find('#')) != std::string::npos;) row.replace(p, 1, std::to_string(i));
        s += row + "\r\n";
    }
    return s;
}

// The script starts without an archive, so a test must call Use before a load can succeed. The
// archive object stays in the test body because its destructor deletes the folder.
class TableFiles : public HeadlessTest {
protected:
    void Use(ScriptArchive& arc) { script->SetScriptArchive(arc.Get()); }
    const std::vector<nuv::headless::MessageBoxRecord>& Boxes() { return nuv::headless::MessageBoxes(); }

    std::unique_ptr<CScript> script = std::make_unique<CScript>();
};

// The header and the blank line produce no record, and the last row counts although it has no line
// end, so five records remain. Values are stored as written, even where the minimum is above the
// maximum.
TEST_F(TableFiles, NumCsvRows) {
    ScriptArchive arc({{"num.csv",
                        "name,initial,min,max\r\n"
                        "a,1,0,10\r\n"
                        "\r\n"
                        "G_b, 2,-5,10\r\n"
                        "c,5,10,3\r\n"
                        "a,9,0,10\r\n"
                        "d,-7,-9,-1"}});
    Use(arc);
    ASSERT_EQ(script->LoadNumCsv("num.csv"), 1);
    const CVariableTable& t = script->GetVariables();
    ASSERT_EQ(t.GetCount(), 5);
    struct Row {
        const char* name;
        int32_t initial, minimum, maximum;
    } rows[] = {{"a", 1, 0, 10}, {"G_b", 2, -5, 10}, {"c", 5, 10, 3}, {"a", 9, 0, 10}, {"d", -7, -9, -1}};
    for (int32_t i = 0; i < 5; ++i) {
        const VariableRecord* r = t.GetRecord(i);
        EXPECT_STREQ(r->name, rows[i].name);
        EXPECT_EQ(r->value, rows[i].initial) << i;
        EXPECT_EQ(r->initial, rows[i].initial) << i;
        EXPECT_EQ(r->minimum, rows[i].minimum) << i;
        EXPECT_EQ(r->maximum, rows[i].maximum) << i;
    }
    // Both rows named a are kept, and a lookup by name takes the later one.
    EXPECT_EQ(t.Get("a"), 9);
    // Record 1 is G_b, whose prefix marks it as system-wide.
    EXPECT_TRUE(t.IsSystemWide(1));
    EXPECT_TRUE(Boxes().empty());
}

TEST_F(TableFiles, NumCsvStopsAt2000Rows) {
    // 2000 rows fill the table exactly; the 2001st is dropped and the load still returns 1.
    for (int n : {2000, 2001}) {
        ScriptArchive arc({{"num.csv", Rows("h\r\n", n, "v#,#,0,5000")}});
        Use(arc);
        ASSERT_EQ(script->LoadNumCsv("num.csv"), 1);
        EXPECT_EQ(script->GetVariables().GetCount(), 2000) << n;
        EXPECT_EQ(script->GetVariables().Get("v1999"), 1999);
        EXPECT_EQ(script->GetVariables().Get("v2000"), -1);
    }
}

TEST_F(TableFiles, IconListBlankRowHidesLaterRows) {
    ScriptArchive arc({{"iconlist.csv",
                        "no,key,file\r\n"
                        "1,heart,heart.bmp\r\n"
                        "2,star,star.bmp\r\n"
                        "\r\n"
                        "3,moon,moon.bmp\r\n"}});
    Use(arc);
    ASSERT_EQ(script->LoadIconListCsv("iconlist.csv"), 1);
    CIconList& icons = script->GetIconList();
    // The blank line takes index 2, so moon lands at 3 and the count is 4. Find stops at the empty
    // key and never reaches moon, while GetFile goes straight to the index and does.
    EXPECT_EQ(icons.GetCount(), 4);
    EXPECT_EQ(icons.Find("heart"), 0);
    EXPECT_EQ(icons.Find("star"), 1);
    EXPECT_EQ(icons.Find("moon"), -1);
    EXPECT_EQ(icons.Find("Heart"), -1);
    char file[32];
    EXPECT_EQ(icons.GetFile(3, file), 1);
    EXPECT_STREQ(file, "moon.bmp");
    // An empty entry fails in the same way as an index outside the list.
    EXPECT_EQ(icons.GetFile(2, file), 0);
    EXPECT_EQ(icons.GetFile(255, file), 0);
    EXPECT_EQ(icons.GetFile(-1, file), 0);
}

TEST_F(TableFiles, IconListKeeps255Rows) {
    ScriptArchive arc({{"iconlist.csv", Rows("h\r\n", 300, "#,k#,f#.bmp")}});
    Use(arc);
    ASSERT_EQ(script->LoadIconListCsv("iconlist.csv"), 1);
    CIconList& icons = script->GetIconList();
    // Of the 300 rows the first 255 are kept, so 254 is the last valid index.
    EXPECT_EQ(icons.GetCount(), 255);
    char file[32];
    for (int i = 0; i < 255; ++i) {
        ASSERT_EQ(icons.GetFile(i, file), 1);
        EXPECT_EQ(std::string(file), "f" + std::to_string(i) + ".bmp");
    }
    EXPECT_EQ(icons.Find("k254"), 254);
    EXPECT_EQ(icons.Find("k255"), -1);
}

// This table has no header, so the first line is already an entry. A trailing comma does no harm,
// but the blank line ends the reading and bg03 is never stored.
TEST_F(TableFiles, HighlightEndsAtAShortLine) {
    ScriptArchive arc({{"highlight.csv",
                        "bg01.bmp,bg01m.bmp\r\n"
                        "bg02.bmp,bg02m.bmp,\r\n"
                        "\r\n"
                        "bg03.bmp,bg03m.bmp\r\n"}});
    Use(arc);
    ASSERT_EQ(script->LoadHighlightCsv("highlight.csv"), 1);
    EXPECT_EQ(script->GetHighlightCount(), 2);
    char value[32];
    EXPECT_EQ(script->FindHighlight("bg02.bmp", value), 1);
    EXPECT_STREQ(value, "bg02m.bmp");
    EXPECT_EQ(script->FindHighlight("bg03.bmp", value), 0);
    // The whole key has to match; the beginning of a stored name is not enough.
    EXPECT_EQ(script->FindHighlight("bg01", value), 0);
}

// A key shorter than 32 bytes is compared up to its NUL: the sanitizers would catch a read
// past this exactly sized buffer.
TEST_F(TableFiles, LookupsReadNoFurtherThanTheKey) {
    ScriptArchive arc({{"highlight.csv", "a,mask.bmp\r\n"}, {"name_plate.csv", "b,56,32\r\n"}});
    Use(arc);
    ASSERT_EQ(script->LoadHighlightCsv("highlight.csv"), 1);
    ASSERT_EQ(script->LoadNamePlateCsv("name_plate.csv"), 1);
    // Two bytes hold just the letter and its NUL.
    auto a = std::make_unique<char[]>(2);
    std::strcpy(a.get(), "a");
    char value[32];
    EXPECT_EQ(script->FindHighlight(a.get(), value), 1);
    auto b = std::make_unique<char[]>(2);
    std::strcpy(b.get(), "b");
    int32_t x = 0, y = 0;
    EXPECT_EQ(script->FindNamePlate(b.get(), &x, &y), 1);
    EXPECT_EQ(x, 56);
    EXPECT_EQ(y, 32);
    // A key longer than the 32 bytes compared must not match the stored "a" merely because it
    // starts with the same letter.
    std::string longKey(40, 'a');
    EXPECT_EQ(script->FindHighlight(longKey.c_str(), value), 0);
}

TEST_F(TableFiles, RowsPastTheLimitsAreDropped) {
    ScriptArchive arc({{"highlight.csv", Rows("", 400, "p#.bmp,m#.bmp")},
                       {"name_plate.csv", Rows("", 150, "n#,#,#")}});
    Use(arc);
    ASSERT_EQ(script->LoadHighlightCsv("highlight.csv"), 1);
    ASSERT_EQ(script->LoadNamePlateCsv("name_plate.csv"), 1);
    // The limits are 365 highlights and 100 name plates. Rows are numbered from 0, so p364 and n99
    // are the last ones kept.
    EXPECT_EQ(script->GetHighlightCount(), 365);
    EXPECT_EQ(script->GetNamePlateCount(), 100);
    char value[32];
    EXPECT_EQ(script->FindHighlight("p364.bmp", value), 1);
    EXPECT_EQ(script->FindHighlight("p365.bmp", value), 0);
    int32_t x = 0, y = 0;
    EXPECT_EQ(script->FindNamePlate("n99", &x, &y), 1);
    EXPECT_EQ(x, 99);
    EXPECT_EQ(script->FindNamePlate("n100", &x, &y), 0);
}

TEST_F(TableFiles, NameCsvColoursAndNames) {
    ScriptArchive arc({{"name.csv",
                        "r,g,b,name\r\n"
                        "255,0,0,赤,\r\n"
                        "0,128,255,青\r\n"}});
    CNameTable names;
    names.SetArchive(arc.Get());
    auto data = std::make_unique<SystemData>();
    std::memset(data.get(), 0, sizeof *data);
    // Entry 5 has no row in the file, so these old values show whether loading clears the entries
    // it does not fill.
    std::strcpy(data->characterNames[5], "stale");
    data->characterColours[5] = 7;
    ASSERT_EQ(names.Load(*data), 1);
    // Red is the lowest byte, then green, then blue: 0,128,255 in the second row becomes
    // 0x00FF8000.
    EXPECT_EQ(data->characterColours[0], 0x000000FFu);
    EXPECT_STREQ(data->characterNames[0], "赤");
    // Without a comma after the name the carriage return stays in it.
    EXPECT_EQ(data->characterColours[1], 0x00FF8000u);
    EXPECT_STREQ(data->characterNames[1], "青\r");
    EXPECT_STREQ(data->characterNames[5], "");
    EXPECT_EQ(data->characterColours[5], 0u);
}

TEST_F(TableFiles, NameCsvStopsAt40Rows) {
    ScriptArchive arc({{"name.csv", Rows("h\r\n", 60, "#,0,0,n#,")}});
    CNameTable names;
    names.SetArchive(arc.Get());
    auto data = std::make_unique<SystemData>();
    std::memset(data.get(), 0, sizeof *data);
    // A 41st row written past the arrays could change this value, so it must still be 1234 after
    // loading. Row 39 has red 39 and no other colour, hence the plain 39 below.
    data->windowDisplay = 1234;  // the field after the names
    ASSERT_EQ(names.Load(*data), 1);
    EXPECT_STREQ(data->characterNames[39], "n39");
    EXPECT_EQ(data->characterColours[39], 39u);
    EXPECT_EQ(data->windowDisplay, 1234);
}

// An entry of zero bytes is reported just like one that is not in the archive. The four script
// tables share one text, while the name table has its own.
TEST_F(TableFiles, MissingTablesShowTheirMessage) {
    ScriptArchive arc({{"empty.csv", ""}, {"other.txt", "x"}});
    Use(arc);
    EXPECT_EQ(script->LoadNumCsv("num.csv"), 0);
    EXPECT_EQ(script->LoadIconListCsv("empty.csv"), 0);
    EXPECT_EQ(script->LoadHighlightCsv("highlight.csv"), 0);
    EXPECT_EQ(script->LoadNamePlateCsv("name_plate.csv"), 0);
    CNameTable names;
    names.SetArchive(arc.Get());
    auto data = std::make_unique<SystemData>();
    std::strcpy(data->characterNames[0], "old");
    EXPECT_EQ(names.Load(*data), 0);
    // The names are cleared even though the load failed, so old ones do not remain in use.
    EXPECT_STREQ(data->characterNames[0], "");
    ASSERT_EQ(Boxes().size(), 5u);
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(Boxes()[i].text, "スクリプトがありません");
        EXPECT_EQ(Boxes()[i].caption, "ERROR");
    }
    EXPECT_EQ(Boxes()[4].text, "NAME.csv がありません");
    EXPECT_EQ(Boxes()[4].caption, "ERROR");
}

// Without a call to Use, the load reports the same message as for a missing file.
TEST_F(TableFiles, NoArchiveYetFailsWithTheMessage) {
    EXPECT_EQ(script->LoadNumCsv("num.csv"), 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "スクリプトがありません");
}

// The variables of the earlier load must not survive a failed one: the count drops to 0 and the
// old name is no longer found.
TEST_F(TableFiles, AFailedReloadEmptiesTheTable) {
    ScriptArchive good({{"num.csv", "h\r\nv,1,0,9\r\n"}});
    Use(good);
    ASSERT_EQ(script->LoadNumCsv("num.csv"), 1);
    ScriptArchive bad({{"x.txt", "x"}});
    Use(bad);
    EXPECT_EQ(script->LoadNumCsv("num.csv"), 0);
    EXPECT_EQ(script->GetVariables().GetCount(), 0);
    EXPECT_EQ(script->GetVariables().Get("v"), -1);
}

}  // namespace
