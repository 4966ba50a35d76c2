/*
 * Checks the registry calls against a text file in .reg format, which stands in for the registry
 * and is named by NUV_REGISTRY. The fixture points that variable at a temporary file; a test
 * writes the file, then opens a key and queries its values. The file has to be complete before
 * RegOpenKeyExA, and a handle serves only until RegCloseKey.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Registry.h"

namespace {

class RegistryTest : public testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side from sharing a file.
        path = std::filesystem::temp_directory_path() / ("nuvreg" + std::to_string(getpid()) + ".reg");
        setenv("NUV_REGISTRY", path.c_str(), 1);
    }
    void TearDown() override {
        // A test that wrote nothing is fine here: remove returns false for a missing file.
        std::filesystem::remove(path);
        unsetenv("NUV_REGISTRY");
    }
    // Binary mode keeps the line ends as given. The temporary stream closes at the end of the
    // statement, so the text is on disk before a key is opened.
    void Write(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::filesystem::path path;
};

const char* kKey = "Software\\MARBLECAT\\QEVLIN";

TEST_F(RegistryTest, AMissingFileIsAMissingKey) {
    // Starts non-null to show that a failed open clears the handle.
    HKEY k = reinterpret_cast<HKEY>(1);
    EXPECT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &k), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(k, nullptr);
}

TEST_F(RegistryTest, StringsAndDwordsComeBackAsWritten) {
    // The first key has a value of the same name, which must not be found under the second. In the
    // file a backslash and a quote are each escaped by a backslash, and dword digits are
    // hexadecimal: 0000000a is 10.
    Write("Windows Registry Editor Version 5.00\r\n\r\n"
          "[HKEY_CURRENT_USER\\Software\\Other]\r\n\"INSTALL_PATH\"=\"/wrong/\"\r\n\r\n"
          "[HKEY_CURRENT_USER\\Software\\MARBLECAT\\QEVLIN]\r\n"
          "\"INSTALL_PATH\"=\"C:\\\\Games\\\\\\\"V\\\"\\\\\"\r\n"
          "\"PICT_ARC\"=\"/games/" "\xE3\x82\xBD" "/Pict.arc\"\r\n"
          "\"INSTALL_TYPE\"=dword:0000000a\r\n");
    HKEY k = nullptr;
    // Key names match in any case, as do value names further down.
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, "software\\marblecat\\qevlin", 0, KEY_READ, &k), ERROR_SUCCESS);
    char buf[260];
    DWORD size = sizeof buf, type = 0;
    ASSERT_EQ(RegQueryValueExA(k, "INSTALL_PATH", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
    EXPECT_EQ(type, REG_SZ);
    EXPECT_STREQ(buf, "C:\\Games\\\"V\"\\");
    // The size counts the terminator: 13 characters give 14.
    EXPECT_EQ(size, std::string(buf).size() + 1);
    // The size goes in as room and comes out as length, so it is set again before each query.
    size = sizeof buf;
    ASSERT_EQ(RegQueryValueExA(k, "PICT_ARC", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
    // The file holds this character as UTF-8 E3 82 BD. Its second CP932 byte is 5C, the code of a
    // backslash, and must survive as part of the character.
    EXPECT_STREQ(buf, "/games/\x83\x5C/Pict.arc");  // CP932
    DWORD number = 0;
    size = 4;
    ASSERT_EQ(RegQueryValueExA(k, "install_type", nullptr, &type, reinterpret_cast<BYTE*>(&number), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, REG_DWORD);
    EXPECT_EQ(number, 10u);
    size = sizeof buf;
    EXPECT_EQ(RegQueryValueExA(k, "MEDIA_TYPE", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size),
              ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(RegCloseKey(k), ERROR_SUCCESS);
    EXPECT_EQ(RegQueryValueExA(k, "PICT_ARC", nullptr, &type, reinterpret_cast<BYTE*>(buf), &size),
              ERROR_INVALID_HANDLE);
}

TEST_F(RegistryTest, SizesAndOverlongValues) {
    Write("[HKEY_CURRENT_USER\\Software\\MARBLECAT\\QEVLIN]\n\"A\"=\"abc\"\n\"LONG259\"=\"" + std::string(259, 'x') +
          "\"\n\"LONG260\"=\"" + std::string(260, 'x') + "\"\n");
    HKEY k = nullptr;
    ASSERT_EQ(RegOpenKeyExA(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &k), ERROR_SUCCESS);
    DWORD size = 0;
    // Without a buffer only the size is asked for: three characters and the terminator.
    EXPECT_EQ(RegQueryValueExA(k, "A", nullptr, nullptr, nullptr, &size), ERROR_SUCCESS);
    EXPECT_EQ(size, 4u);
    char small[3];
    size = sizeof small;
    EXPECT_EQ(RegQueryValueExA(k, "A", nullptr, nullptr, reinterpret_cast<BYTE*>(small), &size), ERROR_MORE_DATA);
    EXPECT_EQ(size, 4u);
    char buf[300];
    size = sizeof buf;
    EXPECT_EQ(RegQueryValueExA(k, "LONG259", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size), ERROR_SUCCESS);
    size = sizeof buf;
    // Although buf has room, a value of 260 characters counts as absent; 259 plus the terminator
    // is the longest that is found.
    EXPECT_EQ(RegQueryValueExA(k, "LONG260", nullptr, nullptr, reinterpret_cast<BYTE*>(buf), &size),
              ERROR_FILE_NOT_FOUND);
    RegCloseKey(k);
}

}  // namespace
