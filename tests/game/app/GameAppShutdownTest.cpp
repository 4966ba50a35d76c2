/*
 * Checks that a failed write at exit is logged and doesn't stop the rest of the shutdown. The
 * fixture writes a registry file that points the install path at a fresh folder, and the
 * application reads it before the test blocks one of the two data files.
 */
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "engine/log/ErrorLog.h"
#include "game/app/GameApp.h"
#include "game/script/Script.h"
#include "tests/game/support/AppFixture.h"

namespace {

namespace fs = std::filesystem;

// The application's install in a fresh folder, named by a registry file of its own.
class GameAppShutdown : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        dir = fs::temp_directory_path() / ("nuvshutdown" + std::to_string(getpid()));
        // A folder left by an earlier process with the same id would spoil the test.
        fs::remove_all(dir);
        fs::create_directories(dir / "sys");
        std::ofstream reg(dir / "registry.reg", std::ios::binary);
        reg << "[HKEY_CURRENT_USER\\Software\\MARBLECAT\\QEVLIN]\r\n\"INSTALL_PATH\"=\"" << dir.string() << "/\"\r\n";
        for (const char* name : {"PICT_ARC", "SCRIPT_ARC", "BGM_ARC", "VOICE_ARC", "SE_ARC", "MEDIA_TYPE"})
            reg << "\"" << name << "\"=\"x\"\r\n";
        reg << "\"INSTALL_TYPE\"=dword:00000000\r\n";
        // Closing flushes the text to disk; ReadInstallInfo below has to find the whole file.
        reg.close();
        setenv("NUV_REGISTRY", (dir / "registry.reg").c_str(), 1);
        ASSERT_TRUE(app->ReadInstallInfo());
    }
    void TearDown() override {
        AppFixture::TearDown();
        unsetenv("NUV_REGISTRY");
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(GameAppShutdown, AFileThatCannotBeWrittenAtTheExitIsLogged) {
    // A folder that holds something stands where system.dat goes: the rename over it fails.
    fs::create_directories(dir / "sys/system.dat/x");
    app->GetScript()->GetGameData().SetReadFlagTable(std::vector<uint8_t>(4 + 100000, 0));
    // Empties the last text first, so that the message found below must come from Shutdown.
    g_errorLog.Write("");
    EXPECT_EQ(app->Shutdown(), 1u);
    EXPECT_NE(g_errorLog.GetLastText().find("system.dat could not be written"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(dir / "sys/system.dat"));
    // One failed file must not keep the other from being written.
    EXPECT_TRUE(fs::is_regular_file(dir / "sys/kidoku.dat"));
}

}  // namespace
