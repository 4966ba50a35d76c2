/*
 * Drives CErrorLog on a file in a private temporary directory and checks both places a text can
 * end up: the last text, kept even when nothing is written, and the file, to which mode 1 appends.
 * The remaining tests cover the layout of a line, the cut of long texts and percent signs in plain
 * text.
 */
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "engine/log/ErrorLog.h"

namespace {

class ErrorLogTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running side by side out of each other's files.
        dir = std::filesystem::temp_directory_path() / ("nuvlog" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        file = (dir / "errorlog.txt").string();
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    std::string Contents() {
        std::ifstream in(file, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::filesystem::path dir;
    std::string file;
};

TEST_F(ErrorLogTest, ModeZeroKeepsTheTextAndWritesNoFile) {
    CErrorLog log(file.c_str());
    log.Print("CreateWindow %s", "done");
    EXPECT_EQ(log.GetLastText(), "CreateWindow done");
    EXPECT_FALSE(std::filesystem::exists(file));
    log.SetMode(2);  // any other mode behaves as 0
    log.Write("x");
    EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(ErrorLogTest, ModeOneAppendsDatedLinesWithCrLf) {
    CErrorLog log(file.c_str());
    log.SetMode(1);
    log.Write("first");
    log.PrintInt(-5);
    EXPECT_EQ(log.GetLastText(), "-5");
    std::regex line(R"(\d\d/\d\d/\d\d \d\d:\d\d:\d\d : first\r\n\d\d/\d\d/\d\d \d\d:\d\d:\d\d : -5\r\n)");
    EXPECT_TRUE(std::regex_match(Contents(), line)) << Contents();
}

TEST_F(ErrorLogTest, LineFormat) {
    // The fields count years from 1900 and months from 0, so 126 and 11 print as 26 and 12.
    std::tm when{};
    when.tm_year = 126;
    when.tm_mon = 11;
    when.tm_mday = 9;
    when.tm_hour = 7;
    when.tm_min = 5;
    when.tm_sec = 3;
    EXPECT_EQ(CErrorLog::FormatLine("flip DDERR_SURFACELOST", when), "12/09/26 07:05:03 : flip DDERR_SURFACELOST\r\n");
}

TEST_F(ErrorLogTest, LongTextsAreCutAt511BytesOnACharacterBoundary) {
    CErrorLog log(file.c_str());
    std::string exact(511, 'a');
    log.Print("%s", (exact + "tail").c_str());
    EXPECT_EQ(log.GetLastText(), exact);
    // A double-byte character across the limit is dropped whole.
    std::string text(510, 'a');
    // The lead byte would be byte 511 and its trail byte 512, so a plain cut would leave half a
    // character.
    text += "\x83\x5C";
    log.Print("%s", text.c_str());
    EXPECT_EQ(log.GetLastText(), std::string(510, 'a'));
}

TEST_F(ErrorLogTest, DataIsNeverTakenAsAFormat) {
    CErrorLog log(file.c_str());
    // %n would store through a missing argument if the text were formatted.
    log.Write("%s%n%d");
    EXPECT_EQ(log.GetLastText(), "%s%n%d");
}

}  // namespace
