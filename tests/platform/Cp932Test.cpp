/*
 * Checks the Shift-JIS helpers that must respect character boundaries, the conversion to and from
 * UTF-8, and the form of the current directory.
 */
#include <string>

#include <gtest/gtest.h>

#include "platform/Cp932.h"
#include "platform/Files.h"

namespace {

// "ソ" is 0x83 0x5C in Shift-JIS: its trail byte is a backslash.
const std::string kSo = "\x83\x5C";

TEST(Cp932, EndsWithSingleByteBackslash) {
    struct Row {
        std::string s;
        bool expected;
    } rows[] = {
        {"", false},
        {"C:\\", true},
        {"C:\\games", false},
        {"C:\\" + kSo, false},
        {"C:\\" + kSo + "\\", true},
        {kSo + kSo, false},
        {"\\" + kSo, false},
    };
    for (const Row& r : rows) EXPECT_EQ(nuv::EndsWithSingleByte(r.s, '\\'), r.expected) << r.s;
}

TEST(Cp932, CutNeverSplitsADoubleByteCharacter) {
    std::string s = "ab" + kSo + "c";
    // The string has five bytes. A limit of 10 is clamped to 5, and a limit of 3 falls between
    // 0x83 and 0x5C, so the cut moves back to 2.
    EXPECT_EQ(nuv::CutToCharBoundary(s, 10), 5u);
    EXPECT_EQ(nuv::CutToCharBoundary(s, 4), 4u);
    EXPECT_EQ(nuv::CutToCharBoundary(s, 3), 2u);
}

TEST(Cp932, ConvertsBothWaysAndReplacesWhatItCannotHold) {
    EXPECT_EQ(nuv::Cp932ToUtf8(kSo), reinterpret_cast<const char*>(u8"ソ"));
    EXPECT_EQ(nuv::Utf8ToCp932(reinterpret_cast<const char*>(u8"ソ")), kSo);
    // Four UTF-8 bytes form one character, hence a single "?".
    EXPECT_EQ(nuv::Utf8ToCp932("a\xF0\x9F\x98\x80" "b"), "a?b");
    EXPECT_EQ(nuv::Cp932ToUtf8("a\x81"), "a?");
}

TEST(Files, CurrentDirectoryIsAWindowsPathOnDriveC) {
    char buf[4096];
    DWORD n = GetCurrentDirectoryA(sizeof buf, buf);
    ASSERT_GT(n, 2u);
    EXPECT_EQ(std::string(buf, 3), "C:\\");
    // A buffer too small gets the needed size, terminator included.
    EXPECT_EQ(GetCurrentDirectoryA(2, buf), n + 1);
}

}  // namespace
