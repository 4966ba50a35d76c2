/*
 * Checks named mutexes and the drive list. The mutex tests create, open and close handles under
 * one name, first within a process and then across a fork. The drive test sets NUV_DRIVES itself
 * and clears it before its last check.
 */
#include <cstdlib>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "platform/Files.h"
#include "platform/Kernel.h"

namespace {

// The process id keeps test programs that run at the same time from meeting under one name.
std::string UniqueName(const char* base) { return std::string(base) + std::to_string(getpid()); }

TEST(Mutex, CreatingIsAtomicAndTheNameStaysTakenUntilClosed) {
    std::string name = UniqueName("nuv_test_app");
    EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, name.c_str()), nullptr);
    HANDLE first = CreateMutexA(nullptr, FALSE, name.c_str());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(GetLastError(), 0u);
    // Creating a taken name still returns a usable handle; only GetLastError tells the two cases
    // apart, so it has to be read before another call can change it.
    HANDLE second = CreateMutexA(nullptr, FALSE, name.c_str());
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(GetLastError(), ERROR_ALREADY_EXISTS);
    HANDLE opened = OpenMutexA(SYNCHRONIZE, FALSE, name.c_str());
    EXPECT_NE(opened, nullptr);
    CloseHandle(second);
    CloseHandle(opened);
    EXPECT_NE(OpenMutexA(SYNCHRONIZE, FALSE, name.c_str()), nullptr);  // still held by the first
    EXPECT_TRUE(ReleaseMutex(first));
    CloseHandle(first);
    EXPECT_EQ(OpenMutexA(SYNCHRONIZE, FALSE, name.c_str()), nullptr);
}

TEST(Mutex, AnotherProcessSeesTheName) {
    std::string name = UniqueName("nuv_test_menu");
    HANDLE held = CreateMutexA(nullptr, FALSE, name.c_str());
    ASSERT_NE(held, nullptr);
    pid_t child = fork();
    if (child == 0) {
        HANDLE h = CreateMutexA(nullptr, FALSE, name.c_str());
        // A failed expectation in the child would not reach the parent's test results, so the
        // outcome travels as the exit code, with 0 for success.
        _exit(h && GetLastError() == ERROR_ALREADY_EXISTS && OpenMutexA(SYNCHRONIZE, FALSE, name.c_str()) ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    CloseHandle(held);
}

TEST(Drives, TheListAndTheTypesComeFromTheTable) {
    setenv("NUV_DRIVES", "Q:=/tmp", 1);
    char buf[256];
    DWORD n = GetLogicalDriveStringsA(sizeof buf, buf);
    std::string list(buf, n);
    // The explicit length of 4 keeps the zero that ends each entry; without it the string would
    // stop after "C:\".
    EXPECT_EQ(list.substr(0, 4), std::string("C:\\\0", 4));
    EXPECT_NE(list.find(std::string("Q:\\\0", 4)), std::string::npos);
    // A buffer of 2 is too small, so the result is the size needed: the n characters of the list
    // plus one closing zero.
    EXPECT_EQ(GetLogicalDriveStringsA(2, buf), n + 1);
    EXPECT_EQ(GetDriveTypeA("C:\\"), DRIVE_FIXED);
    EXPECT_EQ(GetDriveTypeA("q:\\"), DRIVE_CDROM);
    EXPECT_EQ(GetDriveTypeA("Z:\\"), DRIVE_NO_ROOT_DIR);
    unsetenv("NUV_DRIVES");
    EXPECT_EQ(GetDriveTypeA("Q:\\"), DRIVE_NO_ROOT_DIR);  // read anew every time
}

}  // namespace
