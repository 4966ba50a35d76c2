/*
 * Checks how Windows paths become host paths and how files are opened, read and replaced through
 * them. The fixture builds a small tree in the temporary folder and names it as drive T: in
 * NUV_DRIVES, which the path mapping consults. Tests then go through nuv::HostPath, the Win32
 * style handle calls or the whole-file helpers, and compare the result with the real tree under
 * root. TearDown unsets the variable and deletes the tree.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <iterator>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Files.h"

namespace {

// In C++20 a u8 literal has the type char8_t, which std::string does not accept, so the bytes are
// reinterpreted unchanged as UTF-8.
std::string U8(const char8_t* s) { return reinterpret_cast<const char*>(s); }

// A folder of our own as drive T:, with names in mixed case.
class FilesTest : public testing::Test {
protected:
    // The process id in the folder name keeps test programs running at the same time apart. The
    // folders must exist before Write is called, since an ofstream does not create them. The pair
    // same.txt and SAME.TXT needs a host file system that tells case apart; otherwise the second
    // write would replace the first.
    void SetUp() override {
        root = std::filesystem::temp_directory_path() / ("nuvfiles" + std::to_string(getpid()));
        std::filesystem::create_directories(root / "Sys");
        std::filesystem::create_directories(root / U8(u8"ソフト") / "Data");
        Write("Sys/Setting.INI", "a=1\r\n");
        Write(U8(u8"ソフト") + "/Data/Voice.arc", "0123456789");
        Write("same.txt", "lower");
        Write("SAME.TXT", "upper");
        // Entries have the form letter, ":=", folder, and are separated by semicolons. T: is given
        // with a trailing slash and D: without one; the expected paths show a single slash after
        // the folder in both cases.
        setenv("NUV_DRIVES", ("T:=" + root.string() + "/;D:=/media/disc").c_str(), 1);
    }
    void TearDown() override {
        unsetenv("NUV_DRIVES");
        std::filesystem::remove_all(root);
    }
    void Write(const std::string& name, const std::string& text) {
        std::ofstream(root / name, std::ios::binary) << text;
    }
    // The rest is appended as plain text, so it has to begin with a slash.
    std::string R(const std::string& rest) { return root.string() + rest; }
    std::filesystem::path root;
};

TEST_F(FilesTest, MapsWindowsPaths) {
    struct Row {
        std::string in;
        std::string out;
    } rows[] = {
        {"C:\\x\\y", "/x/y"},
        {"c:\\x", "/x"},
        {"C:", "/"},
        {"C:\\", "/"},
        {"\\x\\y", "/x/y"},
        {"D:", "/media/disc"},
        {"D:QEV.exe", "/media/disc/QEV.exe"},
        {"d:\\Voice.arc", "/media/disc/Voice.arc"},
        {"E:\\Voice.arc", ""},
        {"/games/velmora/Pict.arc", "/games/velmora/Pict.arc"},
        {"sys\\setting.ini", "sys/setting.ini"},
        // "ソ" (83 5C) and "表" (95 5C) end in a backslash byte that is no separator.
        {"C:\\\x83\x5C\\\x95\x5C\\x", U8(u8"/ソ/表/x")},
        {"C:\\\x83\x5C\x83\x74\x83\x67\\x", U8(u8"/ソフト/x")},
    };
    // Paths on C:, and those with a leading backslash but no letter, start at the host root.
    // "D:QEV.exe" shows that the separator after the colon may be absent, and the unlisted drive
    // E: gives an empty string. Input bytes are Shift-JIS while the results are UTF-8, so 83 5C
    // has to be read as one character before the path is split.
    for (const Row& r : rows) EXPECT_EQ(nuv::HostPath(r.in.c_str()), r.out) << r.in;
}

TEST_F(FilesTest, FindsNamesWithoutRegardToCase) {
    struct Row {
        std::string in;
        std::string out;
    } rows[] = {
        {"T:\\sys\\setting.ini", R("/Sys/Setting.INI")},
        {"T:\\SYS\\SETTING.INI", R("/Sys/Setting.INI")},
        {"T:\\sys\\new.ini", R("/Sys/new.ini")},  // a file to create keeps its given name
        {"T:\\nofolder\\sys\\x", R("/nofolder/sys/x")},
        {"T:\\\x83\x5C\x83\x74\x83\x67\\DATA\\voice.ARC", R(U8(u8"/ソフト/Data/Voice.arc"))},
        {"T:\\same.txt", R("/same.txt")},  // an exact name wins over its twin
        {"T:\\SAME.TXT", R("/SAME.TXT")},
        {"T:\\Same.txt", R("/SAME.TXT")},  // else the first in byte order
    };
    // Folders that exist take their real spelling even when the last name is missing, as in
    // "/Sys/new.ini". After a folder that is not found, the rest stays as given: "/nofolder/sys/x"
    // does not pick up "Sys". "Same.txt" matches neither twin exactly, and "SAME.TXT" sorts first
    // because capital letters have the lower byte values.
    for (const Row& r : rows) EXPECT_EQ(nuv::HostPath(r.in.c_str()), r.out) << r.in;
}

TEST_F(FilesTest, EnvironmentOverridesDriveC) {
    // The drive letter may be in lower case. Paths with no letter follow the same entry, so "\sys"
    // also lands under root.
    setenv("NUV_DRIVES", ("c:=" + root.string()).c_str(), 1);
    EXPECT_EQ(nuv::HostPath("C:\\sys\\setting.ini"), R("/Sys/Setting.INI"));
    EXPECT_EQ(nuv::HostPath("\\sys"), R("/Sys"));
}

TEST_F(FilesTest, ReadsThroughHandles) {
    HANDLE f = CreateFileA("T:\\\x83\x5C\x83\x74\x83\x67\\data\\VOICE.arc", GENERIC_READ, FILE_SHARE_READ, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(f, INVALID_HANDLE_VALUE);
    // Starting at 7 shows that GetFileSize really writes the high half.
    DWORD high = 7;
    EXPECT_EQ(GetFileSize(f, &high), 10u);
    EXPECT_EQ(high, 0u);
    char buf[16] = {};
    DWORD got = 0;
    EXPECT_TRUE(ReadFile(f, buf, 4, &got, nullptr));
    EXPECT_EQ(std::string(buf, got), "0123");
    // The first read leaves the position at 4, and 2 more gives 6. The next read asks for 16 bytes
    // but gets only the four from 6 to 9. From the end, 10 - 3 = 7.
    EXPECT_EQ(SetFilePointer(f, 2, nullptr, FILE_CURRENT), 6u);
    EXPECT_TRUE(ReadFile(f, buf, 16, &got, nullptr));
    EXPECT_EQ(std::string(buf, got), "6789");  // short at the end of the file
    EXPECT_TRUE(ReadFile(f, buf, 16, &got, nullptr));
    // Reading at the end of the file succeeds with zero bytes; it is not an error.
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(SetFilePointer(f, -3, nullptr, FILE_END), 7u);
    LONG hi = 0;
    EXPECT_EQ(SetFilePointer(f, 1, &hi, FILE_BEGIN), 1u);
    // A target before the start of the file is refused.
    EXPECT_EQ(SetFilePointer(f, -5, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
    EXPECT_TRUE(CloseHandle(f));
    // Once closed, the handle is rejected by CloseHandle, ReadFile and GetFileSize alike.
    EXPECT_FALSE(CloseHandle(f));
    EXPECT_FALSE(ReadFile(f, buf, 1, &got, nullptr));
    EXPECT_EQ(got, 0u);
    EXPECT_EQ(GetFileSize(f, nullptr), INVALID_FILE_SIZE);
}

TEST_F(FilesTest, OpensOnlyExistingFilesForReading) {
    auto open = [](const char* name, DWORD access, DWORD disposition) {
        return CreateFileA(name, access, FILE_SHARE_READ, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
    };
    EXPECT_EQ(open("T:\\missing.arc", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(open("T:\\sys", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(open("E:\\x", GENERIC_READ, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    // The file exists, so these two calls fail because of their arguments: the first asks for an
    // access other than GENERIC_READ, the second for a disposition other than OPEN_EXISTING.
    EXPECT_EQ(open("T:\\same.txt", 0x40000000, OPEN_EXISTING), INVALID_HANDLE_VALUE);
    EXPECT_EQ(open("T:\\same.txt", GENERIC_READ, 2), INVALID_HANDLE_VALUE);
    HANDLE a = open("T:\\same.txt", GENERIC_READ, OPEN_EXISTING);
    HANDLE b = open("T:\\same.txt", GENERIC_READ, OPEN_EXISTING);
    ASSERT_NE(a, INVALID_HANDLE_VALUE);
    // Opening one file twice gives two separate handles, and each needs its own CloseHandle.
    EXPECT_NE(a, b);
    CloseHandle(a);
    CloseHandle(b);
}

TEST_F(FilesTest, WholeFileReplacement) {
    const char text[] = "b=2\r\n";
    // The length is 5, which leaves out the terminating zero of the array.
    EXPECT_TRUE(nuv::WriteWholeFile("T:\\sys\\setting.ini", text, 5));
    std::FILE* f = nuv::OpenFile("t:\\SYS\\setting.ini", "rb");
    ASSERT_NE(f, nullptr);
    char buf[16] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 5u);
    std::fclose(f);
    EXPECT_EQ(std::string(buf), "b=2\r\n");
    // A missing folder is not created for the file, and an unmapped drive fails as well.
    EXPECT_FALSE(nuv::WriteWholeFile("T:\\nofolder\\x.ini", text, 5));
    EXPECT_FALSE(nuv::WriteWholeFile("E:\\x.ini", text, 5));
    size_t entries = 0;
    for (const auto& e : std::filesystem::directory_iterator(root / "Sys")) entries += e.is_regular_file();
    // One regular file means two things: the data went into the existing "Setting.INI" rather than
    // a second file in lower case, and no temporary was left behind.
    EXPECT_EQ(entries, 1u);
}

TEST_F(FilesTest, OnlyRegularFilesAreFiles) {
    // A pipe with no writer would block an ordinary open for ever; a folder or a device read as a
    // file would ask for its nonsense size.
    ASSERT_EQ(mkfifo((root / "pipe.dat").c_str(), 0600), 0);
    std::filesystem::create_directories(root / "folder.dat");
    for (const char* name : {"T:\\pipe.dat", "T:\\folder.dat", "/dev/null", "/dev/zero"}) {
        EXPECT_EQ(CreateFileA(name, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                              nullptr),
                  INVALID_HANDLE_VALUE)
            << name;
        // The write modes are tried too, since "wb" and "ab" would otherwise open a pipe or a
        // device as readily as a file.
        for (const char* mode : {"rb", "r+b", "wb", "ab"}) EXPECT_EQ(nuv::OpenFile(name, mode), nullptr) << name << " " << mode;
    }
    // A regular file still opens in every mode, and writing creates one.
    for (const char* mode : {"rb", "r+b", "ab", "wb"}) {
        std::FILE* f = nuv::OpenFile("T:\\same.txt", mode);
        EXPECT_NE(f, nullptr) << mode;
        if (f) std::fclose(f);
    }
    std::FILE* created = nuv::OpenFile("T:\\new.txt", "wb");
    ASSERT_NE(created, nullptr);
    std::fclose(created);
    // Whole-file replacement leaves a folder in the way alone.
    EXPECT_FALSE(nuv::WriteWholeFile("T:\\folder.dat", "x", 1));
    EXPECT_TRUE(std::filesystem::is_directory(root / "folder.dat"));
}

TEST_F(FilesTest, WholeFileReplacementRemovesTheTemporariesOfKilledWriters) {
    // A process that has ended stands for a writer killed during its write.
    pid_t child = fork();
    // The child leaves through _exit so that it runs neither the test program's exit handlers nor
    // the rest of this test.
    if (child == 0) _exit(0);
    ASSERT_GT(child, 0);
    // Until it is waited for, an ended child remains as a zombie that still holds its process id,
    // and could pass for a running writer.
    waitpid(child, nullptr, 0);
    const std::string dead = "system.dat.tmp" + std::to_string(child) + "_3";
    const std::string live = "system.dat.tmp" + std::to_string(getpid()) + "_999";
    // Only the first of these four may go. The second carries the id of this running process, the
    // third has no id after "tmp", and the fourth belongs to a different target file.
    for (const std::string& name : {dead, live, std::string("system.dat.tmpnotours"), "other.dat.tmp" + std::to_string(child) + "_0"})
        Write("Sys/" + name, "partial");
    EXPECT_TRUE(nuv::WriteWholeFile("T:\\sys\\system.dat", "new", 3));
    EXPECT_FALSE(std::filesystem::exists(root / "Sys" / dead));
    EXPECT_TRUE(std::filesystem::exists(root / "Sys" / live)) << "a running writer's file stays";
    EXPECT_TRUE(std::filesystem::exists(root / "Sys/system.dat.tmpnotours"));
    EXPECT_TRUE(std::filesystem::exists(root / "Sys" / ("other.dat.tmp" + std::to_string(child) + "_0")));
    std::ifstream in(root / "Sys/system.dat", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()), "new");
}

}  // namespace
