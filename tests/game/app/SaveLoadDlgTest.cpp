/*
 * Runs the save and load dialog against real files in a temporary folder and checks both the list
 * on screen and the bytes on disk. A test writes its files first, then calls Open, which runs the
 * modal dialog and lets the test's function act on it before closing it. Answers to message boxes
 * and the colour choice are queued before the click that needs them, as nothing else can reply
 * while the dialog runs. In number order slot n stands in row n - 1, so many checks turn a row
 * into a file that way.
 */
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/app/NUVApp.h"
#include "game/app/GameApp.h"
#include "game/data/SaveFile.h"
#include "game/script/Script.h"
#include "platform/CommCtrl.h"
#include "platform/DialogInput.h"
#include "platform/Resources.h"
#include "platform/Window.h"
#include "screens/dialogs/SaveLoadDlg.h"
#include "tests/game/support/AppFixture.h"

namespace {

namespace fs = std::filesystem;

// The dialog over the application's window; the base folder is a fresh folder whose save\ holds
// the files a test writes.
class SaveLoadDlgTest : public AppFixture {
protected:
    void SetUp() override {
        setenv("NUV_AUDIO", "null", 1);
        // A fixed clock lets the saving test expect an exact date text and year.
        setenv("NUV_LOCAL_TIME", "2026-12-19 10:45", 1);
        AppFixture::SetUp();
        g_hInstance = nuv::ToInstance(&nuv::g_programResources);
        std::strcpy(g_classNameBuffer, "NUV_TEST_CLASS");
        std::strcpy(g_titleBuffer, "Velmora");
        ASSERT_EQ(app->GetWindow()->Create(), 1u);
        app->GetWindow()->SetClientSize(800, 600);
        ASSERT_EQ(app->GetDraw()->Init(app->GetWindow()->GetHandle(), 800, 600, 0, 0x800, 0), 1u);
        dir = fs::temp_directory_path() / ("nuvsave" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "save");
        // The global outlives the fixture, so the old value is kept for TearDown.
        savedAppDirectory = g_appDirectory;
        // The new folder is in place before SetBasePath runs, and it ends in a slash.
        g_appDirectory = dir.string() + "/";
        app->GetScript()->SetBasePath(0);
        app->GetScript()->GetGameData().AllocSaveBuffers();
        Settings() = SystemData{};
        // 0 would mean that there is no last row, a case that has a test of its own.
        Settings().saveLastRow = 1;
    }
    void TearDown() override {
        // The window goes first, while the application that owns it still exists.
        app->GetWindow()->Destroy();
        g_hInstance = nullptr;
        g_appDirectory = savedAppDirectory;
        unsetenv("NUV_LOCAL_TIME");
        AppFixture::TearDown();
        fs::remove_all(dir);
    }
    SystemData& Settings() { return app->GetScript()->GetGameData().GetSystemData(); }
    CSaveLoadDlg& Dialog() { return *app->GetSaveLoadDlg(); }
    fs::path File(int n) { return dir / "save" / ("File" + std::to_string(n) + ".sav"); }
    // A file of a save file's size with its header; the rest counts up.
    void WriteSave(const fs::path& path, int year, const char* date, uint32_t colour = 0xFFFFFF, uint32_t importance = 0) {
        std::vector<uint8_t> bytes(savefile::kFileSize);
        // A pattern instead of zeros makes a byte that was moved or cleared stand out. Byte 100,
        // for example, holds 700 mod 256 = 188.
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
        SaveHeader h{};
        h.year = year;
        std::strcpy(h.dateText, date);
        std::strcpy(h.scenario, "Prologue");
        std::strcpy(h.comment, "old comment");
        h.colour = colour;
        h.importance = importance;
        // The header goes over the start of the pattern, so everything behind it is still filler
        // that a later rewrite must leave alone.
        std::memcpy(bytes.data(), &h, sizeof h);
        // The stream is a temporary, so the file is closed and complete when this statement ends.
        std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    std::vector<char> Bytes(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Opens the dialog in `mode`; `work` acts while it is open, then 戻る.
    void Open(uint8_t mode, std::function<void(HWND)> work) {
        // Registered before DoModal, which doesn't return until the dialog closes. The function
        // may already have closed it, hence the IsWindow check before the button is clicked.
        nuv::headless::OnDialog([work](HWND d) {
            work(d);
            if (IsWindow(d)) nuv::dialog::Click(GetDlgItem(d, 1071));
        });
        Dialog().DoModal(g_hInstance, app->GetWindow()->GetHandle(), mode);
    }
    static HWND List(HWND d) { return GetDlgItem(d, 1065); }
    static int Rows(HWND d) { return static_cast<int>(SendMessageA(List(d), LVM_GETITEMCOUNT, 0, 0)); }
    static std::string Cell(HWND d, int row, int column) {
        // Holds 63 characters and the closing zero; a longer cell text is cut.
        char text[64] = {};
        LVITEMA item{};
        item.iSubItem = column;
        item.pszText = text;
        item.cchTextMax = sizeof text;
        SendMessageA(List(d), LVM_GETITEMTEXTA, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
        return text;
    }
    // The slot numbers in list order, for the first `n` rows.
    static std::vector<int> Order(HWND d, int n) {
        std::vector<int> out;
        // Column 0 shows the slot number, which stays with its row's file when a sort moves the
        // row.
        for (int r = 0; r < n; ++r) out.push_back(std::atoi(Cell(d, r, 0).c_str()));
        return out;
    }
    fs::path dir;
    std::string savedAppDirectory;
};

TEST_F(SaveLoadDlgTest, SlotNumbersOfNames) {
    struct Row {
        const char* name;
        int32_t slot;
    } rows[] = {{"File1.sav", 1},   {"FILE3.SAV", 3},  {"file1023.Sav", 1023}, {"File01.sav", 0}, {"File0.sav", 0},
                {"File1024.sav", 0}, {"File5000.sav", 0}, {"Filex.sav", 0},      {"File12.sav.bak", 0}, {"File.sav", 0},
                {"Fil1.sav", 0},     {"File-1.sav", 0}};
    // 0 means that the name is no slot. Letter case doesn't matter, but the number must lie
    // between 1 and 1023, have no leading zero and be followed by the extension and nothing else.
    for (const Row& r : rows) EXPECT_EQ(SaveSlotOfName(r.name), r.slot) << r.name;
}

TEST_F(SaveLoadDlgTest, HueOfColours) {
    struct Row {
        COLORREF colour;
        double hue;
    } rows[] = {{RGB(255, 0, 0), 0}, {RGB(0, 255, 0), 120}, {RGB(0, 0, 255), 240}, {RGB(128, 128, 128), 0},
                {RGB(0, 0, 0), 0},   {RGB(255, 0, 128), 329.88}, {RGB(255, 255, 0), 60}};
    // Worked for RGB(255, 0, 128): red is the largest and the spread is 255, so the hue is 60 * (0
    // - 128) / 255 = -30.12, and adding 360 gives 329.88. Greys have no spread to divide by and
    // count as 0.
    for (const Row& r : rows) EXPECT_NEAR(RgbToHue(r.colour), r.hue, 0.01) << std::hex << r.colour;
}

TEST_F(SaveLoadDlgTest, TheListingDecidesThePages) {
    struct Row {
        const char* name;
        std::vector<int> files;
        // Pages have ten rows, and a full last page adds an empty one. Slot 37 needs four pages,
        // so 40 rows; slots 1 to 10 fill the first page, so 20. Slot 200 lies past the limit of
        // 100 rows.
        int rows;
    } rows[] = {
        {"empty folder", {}, 10}, {"slots 1 to 10", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 20}, {"slot 37 alone", {37}, 40},
        {"slot 200", {200}, 100},
    };
    for (const Row& r : rows) {
        fs::remove_all(dir / "save");
        fs::create_directories(dir / "save");
        for (int n : r.files) WriteSave(File(n), 2026, "2026/12/01/10:00");
        Open(CSaveLoadDlg::kLoadMode, [&](HWND d) { EXPECT_EQ(Rows(d), r.rows) << r.name; });
    }
}

TEST_F(SaveLoadDlgTest, NamesThatAreNoSaveFilesAreSafe) {
    WriteSave(dir / "save" / "File01.sav", 2026, "A");
    WriteSave(dir / "save" / "FILE3.SAV", 2026, "2026/12/03/10:00");
    WriteSave(dir / "save" / "File0.sav", 2026, "B");
    WriteSave(dir / "save" / "File5000.sav", 2026, "C");
    // A folder with a fitting name must not be taken for a file: row 6 shows no data, and the file
    // count below leaves it out.
    fs::create_directories(dir / "save" / "File7.sav");
    std::ofstream(dir / "save" / "File8.sav") << "short";  // a short file: no data
    Open(CSaveLoadDlg::kLoadMode, [&](HWND d) {
        EXPECT_EQ(Rows(d), 10);
        EXPECT_EQ(Cell(d, 2, 1), "2026/12/03/10:00");  // FILE3.SAV is slot 3
        EXPECT_EQ(Cell(d, 6, 2), "NO DATA");
        EXPECT_EQ(Cell(d, 7, 2), "NO DATA");
        EXPECT_EQ(Cell(d, 0, 2), "NO DATA");  // File01.sav is not slot 1
        EXPECT_EQ(Dialog().GetFileCount(), 2);  // FILE3.SAV and File8.sav
    });
}

TEST_F(SaveLoadDlgTest, EverySortKeyBothWays) {
    WriteSave(File(1), 2026, "2026/12/01/10:00", RGB(0, 0, 255), 0);
    WriteSave(File(2), 2026, "2026/12/03/10:00", RGB(255, 0, 0), 1);
    WriteSave(File(4), 2026, "2026/12/02/10:00", RGB(0, 255, 0), 0);
    struct Row {
        // The id of the column button that is clicked.
        int button;
        int32_t key, direction;  // after the click
        std::vector<int> first;
    } rows[] = {
        {1062, 0, 1, {10, 9, 8, 7}},  // number: the active key flips to descending
        {1062, 0, 0, {1, 2, 3, 4}},   // and back
        {1064, 1, 0, {2, 4, 1, 3}},   // date, newest first; rows without data after
        {1064, 1, 1, {1, 4, 2, 3}},
        {1061, 2, 0, {2, 0, 0, 3}},   // importance, protected first (ties in no set order: 0)
        {1061, 2, 1, {0, 0, 2, 3}},
        {1063, 3, 0, {2, 4, 1, 3}},   // hue ascending: red 0, green 120, blue 240
        {1063, 3, 1, {1, 4, 2, 3}},
    };
    Open(CSaveLoadDlg::kLoadMode, [&](HWND d) {
        // The rows build on one another: the first click on a key selects it, and the second flips
        // the direction. Their order can't be changed freely.
        for (const Row& r : rows) {
            // The sort keeps the direction when the key changes.
            if (Settings().saveSortKey != r.key) Settings().saveSortDirection = r.direction;
            nuv::dialog::Click(GetDlgItem(d, r.button));
            EXPECT_EQ(Settings().saveSortKey, r.key) << r.button;
            EXPECT_EQ(Settings().saveSortDirection, r.direction) << r.button;
            const std::vector<int> got = Order(d, 4);
            // With a key other than the number, only the first three rows are compared; the fourth
            // entry of the list isn't checked.
            if (r.key != 0) {
                // The three rows with data come first, then the rows without.
                for (int i = 0; i < 3; ++i) {
                    // A 0 marks a place where rows tie, so whichever slot stands there is
                    // accepted.
                    if (r.first[i]) {
                        EXPECT_EQ(got[i], r.first[i]) << r.button << " " << r.direction << " row " << i;
                    }
                }
                // Sorted copies compare which slots are in front, whatever their order. This also
                // covers the places skipped as ties.
                std::vector<int> withData(got.begin(), got.begin() + 3);
                std::sort(withData.begin(), withData.end());
                EXPECT_EQ(withData, (std::vector<int>{1, 2, 4})) << r.button << " " << r.direction;
            } else {
                // By number, empty rows take part in the sort like any other, so all four rows are
                // compared.
                EXPECT_EQ(got, r.first) << r.button << " " << r.direction;
            }
        }
    });
}

// The chosen row stays the one acted on after sorting moves it.
TEST_F(SaveLoadDlgTest, TheChosenRowFollowsItsFileThroughASort) {
    WriteSave(File(1), 2026, "2026/12/01/10:00");
    WriteSave(File(3), 2026, "2026/12/03/10:00");
    Open(CSaveLoadDlg::kLoadMode, [&](HWND d) {
        nuv::dialog::SelectRows(List(d), {0});  // slot 1
        nuv::dialog::Click(GetDlgItem(d, 1064));  // by date: slot 3 first
        // The mark is an index into the list, so it has to move along with the file: slot 1 goes
        // from row 0 to row 1 when slot 3 comes first.
        const int mark = static_cast<int>(SendMessageA(List(d), LVM_GETSELECTIONMARK, 0, 0));
        EXPECT_EQ(Cell(d, mark, 0), "1");
    });
}

TEST_F(SaveLoadDlgTest, WithNoLastRowOnlyTheFirstRowIsChosen) {
    Settings().saveLastRow = 0;
    WriteSave(File(1), 2026, "2026/12/01/10:00");
    WriteSave(File(2), 2026, "2026/12/01/10:00");
    Open(CSaveLoadDlg::kSaveMode, [&](HWND d) {
        EXPECT_EQ(SendMessageA(List(d), LVM_GETSELECTEDCOUNT, 0, 0), 1);
        // Starting at -1 searches from the top and gives the first selected row.
        EXPECT_EQ(SendMessageA(List(d), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 0);
    });
}

TEST_F(SaveLoadDlgTest, ACommentColourAndProtectionRewriteOnlyTheirBytes) {
    WriteSave(File(2), 2026, "2026/12/01/10:00");
    const std::vector<char> before = Bytes(File(2));
    Open(CSaveLoadDlg::kSaveMode, [&](HWND d) {
        nuv::dialog::SelectRows(List(d), {1});
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, 1059)));
        // The button for storing the comment is enabled only while there is typed text that has
        // not been stored. It is off before the typing and off again after the click.
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, 1060)));
        nuv::dialog::Type(GetDlgItem(d, 1059), "new words");
        EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, 1060)));
        nuv::dialog::Click(GetDlgItem(d, 1060));
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, 1060)));
        // The queued colour is the answer to the colour dialog that the next click opens.
        nuv::headless::QueueColour(RGB(1, 2, 3));
        nuv::dialog::Click(GetDlgItem(d, 1070));
        EXPECT_EQ(Dialog().GetRowColour(1), RGB(1, 2, 3));
        COLORREF text, back;
        nuv::dialog::RowColours(List(d), 1, &text, &back);
        EXPECT_EQ(back, RGB(1, 2, 3));
        // The text takes the inverse of the background so that it stays readable: RGB(1, 2, 3)
        // gives RGB(254, 253, 252).
        EXPECT_EQ(text, RGB(1, 2, 3) ^ 0xFFFFFF);
        nuv::dialog::ClickRowCheck(List(d), 1);
    });
    const std::vector<char> after = Bytes(File(2));
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
        // The comment takes 260 bytes from 78 to 337, and the colour and the importance take eight
        // from 340. Bytes 338 and 339 between them are padding and have to keep their old values
        // too.
        const bool mayChange = (i >= 78 && i < 338) || (i >= 340 && i < 348);
        if (!mayChange) {
            ASSERT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    SaveHeader h;
    std::memcpy(&h, after.data(), sizeof h);
    EXPECT_STREQ(h.comment, "new words");
    EXPECT_EQ(h.colour, RGB(1, 2, 3));
    EXPECT_EQ(h.importance, 1u);
}

TEST_F(SaveLoadDlgTest, ACancelledOverwriteLeavesTheFileAsItWas) {
    WriteSave(File(1), 2026, "2026/12/01/10:00");
    const std::vector<char> before = Bytes(File(1));
    Open(CSaveLoadDlg::kSaveMode, [&](HWND d) {
        nuv::dialog::SelectRows(List(d), {0});
        // The answers are used in the order they were queued: the first accepts the save, the
        // second refuses to replace the existing file.
        nuv::headless::QueueAnswer(IDOK);      // セーブしてもよろしいですか
        nuv::headless::QueueAnswer(IDCANCEL);  // 上書きしてよろしいですか。
        nuv::dialog::Click(GetDlgItem(d, 1068));
        EXPECT_EQ(Dialog().GetRowColour(0), 0xFFFFFFu);
        EXPECT_EQ(Cell(d, 0, 1), "2026/12/01/10:00");
        // Later clicks write the slot table into the file: it still holds the old header.
        nuv::dialog::SelectRows(List(d), {0});
        // Two clicks switch the protection on and off again, and each writes the header. If the
        // refused save had changed the slot table, its new header would reach the file here.
        nuv::dialog::ClickRowCheck(List(d), 0);
        nuv::dialog::ClickRowCheck(List(d), 0);
    });
    EXPECT_EQ(Bytes(File(1)), before);
    ASSERT_EQ(nuv::headless::MessageBoxes().size(), 2u);
    EXPECT_EQ(nuv::headless::MessageBoxes()[1].caption, "保存");
    EXPECT_EQ(Settings().saveLastRow, 1);
}

TEST_F(SaveLoadDlgTest, AProtectedRowIsNeitherDeletedNorOverwritten) {
    WriteSave(File(1), 2026, "2026/12/01/10:00", 0xFFFFFF, 1);
    const std::vector<char> before = Bytes(File(1));
    Open(CSaveLoadDlg::kSaveMode, [&](HWND d) {
        nuv::dialog::SelectRows(List(d), {0});
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, 1069)));
        // The disabled button can't be clicked, so the command goes straight to the dialog, whose
        // handler has to refuse it by itself.
        SendMessageA(d, WM_COMMAND, 1069, 0);  // the Delete key's way
        // Accepts the save question, which is box 1. The refusals to delete and to overwrite are
        // boxes 0 and 2.
        nuv::headless::QueueAnswer(IDOK);
        SendMessageA(d, WM_COMMAND, 1068, 0);
    });
    EXPECT_EQ(Bytes(File(1)), before);
    const auto& boxes = nuv::headless::MessageBoxes();
    ASSERT_EQ(boxes.size(), 3u);
    EXPECT_EQ(boxes[0].caption, "警告！");
    EXPECT_NE(boxes[0].text.find("削除が出来ません"), std::string::npos);
    EXPECT_NE(boxes[2].text.find("上書きが出来ません"), std::string::npos);
}

TEST_F(SaveLoadDlgTest, TwoRowsGoAfterOneQuestion) {
    WriteSave(File(1), 2026, "2026/12/01/10:00");
    WriteSave(File(2), 2026, "2026/12/02/10:00");
    WriteSave(File(3), 2026, "2026/12/03/10:00");
    Open(CSaveLoadDlg::kSaveMode, [&](HWND d) {
        // Rows 0 and 2 are slots 1 and 3; the unselected slot between them has to survive.
        nuv::dialog::SelectRows(List(d), {0, 2});
        nuv::headless::QueueAnswer(IDOK);
        nuv::dialog::Key(List(d), VK_DELETE);
        EXPECT_EQ(Cell(d, 0, 2), "NO DATA");
        EXPECT_EQ(Cell(d, 2, 1), "0000/00/00/00:00");
        EXPECT_EQ(Dialog().GetFileCount(), 1);
        EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, 1069)));
    });
    EXPECT_FALSE(fs::exists(File(1)));
    EXPECT_TRUE(fs::exists(File(2)));
    EXPECT_FALSE(fs::exists(File(3)));
    ASSERT_EQ(nuv::headless::MessageBoxes().size(), 1u);
    EXPECT_EQ(nuv::headless::MessageBoxes()[0].caption, "削除");
    // With the second button as the default, a quick Enter cancels instead of deleting.
    EXPECT_EQ(nuv::headless::MessageBoxes()[0].type, static_cast<UINT>(MB_OKCANCEL | MB_DEFBUTTON2));
}

TEST_F(SaveLoadDlgTest, SavingWritesTheFileAndMovesOnToTheNextEmptyRow) {
    ScriptState& state = *app->GetScript()->GetGameData().GetState();
    std::strcpy(state.sceneName, "Chapter 2");
    MessageText& page = state.messages[state.CurrentWindow()];
    // A long page of double-byte characters with a break: the comment is cut on a character.
    page.charCount = MessageText::kMaxChars;
    // The break is the fourth character, so three whole characters come before it in the comment.
    for (int i = 0; i < MessageText::kMaxChars; ++i) std::strcpy(page.chars[i].text, i == 3 ? "\n" : "あ");
    Open(CSaveLoadDlg::kSaveMode, [&](HWND d) {
        nuv::dialog::SelectRows(List(d), {0});
        nuv::headless::QueueAnswer(IDOK);
        nuv::dialog::Click(GetDlgItem(d, 1068));
        EXPECT_EQ(Cell(d, 0, 1), "2026/12/19/10:45");
        EXPECT_EQ(Cell(d, 0, 2), "Chapter 2");
        EXPECT_EQ(Dialog().GetRowColour(0), 0xB4DCDCu);
        // The selection moves on to row 1, so a second save would go into an empty slot.
        EXPECT_EQ(SendMessageA(List(d), LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED), 1);
        EXPECT_EQ(Dialog().GetFileCount(), 1);
    });
    ASSERT_TRUE(fs::exists(File(1)));
    EXPECT_EQ(fs::file_size(File(1)), savefile::kFileSize);
    EXPECT_EQ(Settings().saveLastRow, 1);
    SaveHeader h;
    // The vector returned by Bytes is a temporary, but it lives until the end of this call, long
    // enough for the copy.
    std::memcpy(&h, Bytes(File(1)).data(), sizeof h);
    EXPECT_EQ(h.year, 2026);
    EXPECT_EQ(h.colour, 0xB4DCDCu);
    // Bounded by the field's size, so a comment without a closing zero can't run on into the next
    // fields.
    const size_t length = strnlen(h.comment, sizeof h.comment);
    EXPECT_LE(length, 259u);
    // Three characters of two bytes each plus the two-byte line break make 8; the page's single
    // newline is stored as a carriage return and a newline.
    EXPECT_EQ(std::string(h.comment, 8), "あああ\r\n");
    // Without the two bytes of the break only pairs may remain. A length of 259 would leave 257
    // and half a character, so the longest that passes is 258.
    EXPECT_EQ((length - 2) % 2, 0u);  // whole characters only
    EXPECT_TRUE(nuv::headless::MessageBoxes().size() == 1u);  // no overwrite question
}

TEST_F(SaveLoadDlgTest, TenFilesAddAPageAndANoDataLoadWarns) {
    for (int n = 1; n <= 9; ++n) WriteSave(File(n), 2026, "2026/12/01/10:00");
    Open(CSaveLoadDlg::kSaveMode, [&](HWND d) {
        EXPECT_EQ(Rows(d), 10);
        // Row 9 is slot 10, the last empty row of the only page. Filling it must add the second
        // page while the dialog is still open.
        nuv::dialog::SelectRows(List(d), {9});
        nuv::headless::QueueAnswer(IDOK);
        nuv::dialog::Click(GetDlgItem(d, 1068));
        EXPECT_EQ(Rows(d), 20);
        EXPECT_EQ(Dialog().GetPageCount(), 2);
    });
    Open(CSaveLoadDlg::kLoadMode, [&](HWND d) {
        // Row 15 exists only because of the page just added, and slot 16 has no file.
        nuv::dialog::SelectRows(List(d), {15});
        nuv::headless::QueueAnswer(IDOK);
        nuv::dialog::Click(GetDlgItem(d, 1067));
        // The failed load must leave the dialog open so that another row can be chosen. Open then
        // closes it with the back button, and the result stays 0.
        EXPECT_TRUE(IsWindow(d));
    });
    EXPECT_EQ(nuv::headless::MessageBoxes().back().text, "データが選択されていません");
    EXPECT_EQ(Dialog().GetResult(), 0u);
}

}  // namespace
