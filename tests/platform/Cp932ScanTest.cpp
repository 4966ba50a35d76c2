/*
 * Checks the byte-level scanning of Shift-JIS text: which bytes open a double-byte character, how
 * one character is read out at a byte offset, and how names are compared without regard to case.
 * The tables centre on trail bytes that look like ASCII, which a plain byte scan would mistake for
 * letters or backslashes.
 */
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/Cp932.h"

namespace {

TEST(Cp932Scan, LeadBytesComeFromTheFixedRanges) {
    for (int c = 0; c < 256; ++c) {
        bool lead = (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
        EXPECT_EQ(nuv::IsLeadByte(static_cast<unsigned char>(c)), lead) << c;
    }
}

TEST(Cp932Scan, ReadMbChar) {
    struct Row {
        std::string text;
        size_t position;
        size_t length;
        std::string expected;
    } rows[] = {
        {"a\x83\x5C" "b", 0, 1, "a"},
        {"a\x83\x5C" "b", 1, 2, "\x83\x5C"},
        {"a\x83\x5C" "b", 3, 1, "b"},
        {"a\x83\x5C" "b", 4, 0, ""},
        {"ab\x82", 2, 1, "\x82"},  // a lead byte at the end stands alone
    };
    for (const Row& r : rows) {
        char buffer[4];
        // The filler makes a missing terminator show up in the string comparison below.
        std::memset(buffer, 'x', sizeof buffer);
        EXPECT_EQ(nuv::ReadMbChar(r.text.data(), buffer, sizeof buffer, r.position, r.text.size()), r.length);
        EXPECT_EQ(std::string(buffer), r.expected);
    }
    char small[2];
    // Two bytes of text need a third for the terminator, so nothing is read and the length is 0.
    EXPECT_EQ(nuv::ReadMbChar("\x83\x5C", small, sizeof small, 0, 2), 0u);
}

TEST(Cp932Scan, CaseFoldingIsAsciiOnly) {
    struct Row {
        std::string a, b;
        bool equal;
    } rows[] = {
        {"KW", "kw", true},
        {"WinNumber", "WINNUMBER", true},
        {"\x83\x41", "\x83\x61", false},  // "ア": its trail byte is "A" and stays as it is
        {"\x83\x41", "\x83\x41", true},
        {"a", "ab", false},
        {"\xC0", "\xE0", false},
    };
    for (const Row& r : rows) EXPECT_EQ(nuv::EqualsNoCase(r.a, r.b), r.equal) << r.a << " " << r.b;
    // The prefix is the second argument and must stand at the very start; a text shorter than it
    // never matches.
    EXPECT_TRUE(nuv::StartsWithNoCase("g_flag", "G_"));
    EXPECT_TRUE(nuv::StartsWithNoCase("G_", "G_"));
    EXPECT_FALSE(nuv::StartsWithNoCase("G", "G_"));
    EXPECT_FALSE(nuv::StartsWithNoCase("xG_", "G_"));
}

}  // namespace
