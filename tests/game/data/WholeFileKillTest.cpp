// A process writing saves and system.dat, killed at random moments: each file is afterwards the
// old one or the new one, whole, never a mixture or a cut.
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "game/data/GameData.h"
#include "game/data/SaveFile.h"
#include "tests/support/Headless.h"

namespace {

namespace fs = std::filesystem;

// The writer runs as this test program started afresh (not a bare fork, whose child may inherit
// an allocator lock another thread held), told its folder and its ready pipe by these.
constexpr char kWriterFolder[] = "NUV_KILL_WRITER_FOLDER";
constexpr char kWriterReady[] = "NUV_KILL_WRITER_READY";

class WholeFileKill : public HeadlessTest {
protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        if (const char* folder = getenv(kWriterFolder)) {
            dir = folder;
        } else {
            dir = fs::temp_directory_path() / ("nuvkill" + std::to_string(getpid()));
            fs::remove_all(dir);
            fs::create_directories(dir / "sys");
        }
        base = dir.string() + "/";
        save = (dir / "File1.sav").string();
    }
    void TearDown() override {
        if (!getenv(kWriterFolder)) fs::remove_all(dir);
    }

    pid_t StartWriter(int ready) {
        setenv(kWriterFolder, dir.c_str(), 1);
        setenv(kWriterReady, std::to_string(ready).c_str(), 1);
        std::string self = fs::read_symlink("/proc/self/exe").string();
        std::string filter = "--gtest_filter=WholeFileKill.WriterUntilKilled";
        char* argv[] = {self.data(), filter.data(), nullptr};
        pid_t child = -1;
        const int error = posix_spawn(&child, self.c_str(), nullptr, nullptr, argv, environ);
        unsetenv(kWriterFolder);
        unsetenv(kWriterReady);
        return error == 0 ? child : -1;
    }

    // Writes save and system data with the same marker, round after round, until killed; says
    // on `ready` once the first round is written.
    [[noreturn]] void Writer(int ready) {
        auto data = std::make_unique<CGameData>();
        data->AllocSaveBuffers();
        for (int32_t i = 1;; ++i) {
            data->GetState()->lineIndex = i;
            reinterpret_cast<SaveHeader*>(data->GetSaveHeader())->year = i;
            data->WriteSaveFile(save.c_str(), *data->GetState(), data->GetSaveHeader());
            data->GetSystemData().textSpeed = i;
            data->GetSystemData().reserved10764 = i;
            data->SaveSystem(base.c_str());
            if (i == 1) {
                const char byte = 1;
                if (write(ready, &byte, 1) != 1) _exit(1);
            }
        }
    }

    fs::path dir;
    std::string base, save;
};

// Not a test by itself: the writer that the test below starts and kills.
TEST_F(WholeFileKill, WriterUntilKilled) {
    const char* ready = getenv(kWriterReady);
    if (!getenv(kWriterFolder) || !ready) GTEST_SKIP() << "started only by EachFileIsOldOrNewAndWhole";
    Writer(atoi(ready));
}

TEST_F(WholeFileKill, EachFileIsOldOrNewAndWhole) {
    std::mt19937 random(11);
    for (int round = 0; round < 25; ++round) {
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = StartWriter(pipeEnds[1]);
        ASSERT_GE(child, 0);
        // The kill falls at a random point of a later round.
        close(pipeEnds[1]);
        char byte = 0;
        ASSERT_EQ(read(pipeEnds[0], &byte, 1), 1);
        close(pipeEnds[0]);
        usleep(random() % 20000);
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(fs::exists(save));
        {  // the save
            ASSERT_EQ(fs::file_size(save), savefile::kFileSize) << round;
            auto data = std::make_unique<CGameData>();
            data->AllocSaveBuffers();
            ASSERT_EQ(data->ReadSaveFile(save.c_str(), *data->GetState(), data->GetSaveHeader()), 1);
            // Header block and body come from the same write.
            EXPECT_EQ(reinterpret_cast<SaveHeader*>(data->GetSaveHeader())->year, data->GetState()->lineIndex);
        }
        const fs::path system = dir / "sys/system.dat";
        ASSERT_TRUE(fs::exists(system));
        {  // the system data
            ASSERT_EQ(fs::file_size(system), sizeof(SystemData)) << round;
            auto data = std::make_unique<CGameData>();
            data->LoadSystem(base.c_str(), nullptr);
            EXPECT_EQ(data->GetSystemData().textSpeed, data->GetSystemData().reserved10764);
        }
    }
}

}  // namespace
