// Save files: the body scrambler, the thumbnail, the header block alone, and a save made in a
// running story read back into it.
#include <algorithm>
#include <climits>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

#include "game/app/GameApp.h"
#include "game/data/SaveFile.h"
#include "game/data/ScriptState.h"
#include "game/scene/GameMain.h"
#include "game/script/Script.h"
#include "platform/Headless.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/engine/display/DisplayFixture.h"
#include "tests/game/support/AppFixture.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/sound/SoundData.h"
#include "sound/buffer/SoundBuffer.h"
#include "sound/manager/SoundManager.h"

namespace {

namespace fs = std::filesystem;
using scenetest::Bmp;

// A file that cannot be opened gives an empty string, so a size check on the result also catches a
// missing file.
std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Any earlier content is dropped. The stream is a temporary that closes at the end of the
// statement, so the bytes are in the file before the next call reads it.
void WriteAll(const fs::path& p, const std::string& bytes) {
    std::ofstream(p, std::ios::binary) << bytes;
}

TEST(SaveScramble, DecodingUndoesEncodingOverAWholeBody) {
    std::vector<uint8_t> body(savefile::kBodySize);
    // The fixed seed makes the same body on each run, so a failure can be repeated.
    std::mt19937 random(7);
    for (uint8_t& b : body) b = static_cast<uint8_t>(random());
    std::vector<uint8_t> copy = body;
    // The first argument picks the direction: false encodes and true decodes, both in place. The
    // inequality after this call matters, because a scrambler that did nothing would pass the
    // round trip too.
    ScrambleBytes(false, savefile::kSaveBodyKey, copy.data(), copy.size());
    EXPECT_NE(copy, body);
    ScrambleBytes(true, savefile::kSaveBodyKey, copy.data(), copy.size());
    EXPECT_EQ(copy, body);
}

TEST(SaveScramble, EachKeyByteGrowsByItsPlacePlusOne) {
    // Eight key bytes and the terminating zero. Seventeen equal input bytes cover two full passes
    // of the key and the first byte of a third. The last key byte is 0xFF to make the sums wrap:
    // 0x10 + 0xFF leaves 0x0F.
    const char key[9] = "\x01\x02\x03\x04\x05\x06\x07\xFF";
    std::vector<uint8_t> bytes(17, 0x10);
    ScrambleBytes(false, key, bytes.data(), bytes.size());
    // Each row is one pass. After a pass, key byte k has grown by k + 1, so the first goes 1, 2, 3
    // and gives 0x11, 0x12, 0x13. The last goes from 0xFF to 0x07 by adding 8 modulo 256, which
    // gives 0x17 in the second row.
    const std::vector<uint8_t> expected = {0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x0F,   // + key
                                           0x12, 0x14, 0x16, 0x18, 0x1A, 0x1C, 0x1E, 0x17,   // + k + 1
                                           0x13};
    EXPECT_EQ(bytes, expected);
    // The same input byte one key length later comes out different, so a run of equal bytes does
    // not repeat every eight bytes.
    EXPECT_NE(bytes[0], bytes[8]);
}

class SaveThumbnail : public AppFixture {};

TEST_F(SaveThumbnail, AWhiteScreenIsAllWhite) {
    CDirectDrawSurface screen;
    ASSERT_EQ(screen.Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
    screen.FillRect(0, 0, 800, 600, 255, 255, 255);
    // The filler 7 is neither 0 nor 255, so a picture byte left unwritten and a header byte
    // overwritten both show up.
    std::vector<uint8_t> header(savefile::kHeaderBlock, 7);
    MakeSaveThumbnail(header.data(), &screen);
    for (size_t i = savefile::kPictureOffset; i < savefile::kHeaderBlock; ++i) ASSERT_EQ(header[i], 255) << i;
    EXPECT_EQ(header[0], 7);  // the header fields are not the picture's
}

TEST_F(SaveThumbnail, ACheckerboardAveragesThroughTheStretch) {
    // The stretch to 640x480 drops source rows and columns, so each 5x5 block mixes the squares
    // unevenly: the expected values come from the same stretch.
    CDirectDrawSurface screen;
    ASSERT_EQ(screen.Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) {
            // Pixel bytes stand in the order blue, green, red. Red is 0 or 255, green 0 or 127 and
            // blue stays 0, so channels that were swapped or mixed would give wrong averages.
            uint8_t* p = screen.GetPixelPtr(x, y);
            p[2] = ((x + y) & 1) ? 255 : 0;
            p[1] = static_cast<uint8_t>(p[2] / 2);
            p[0] = 0;
        }
    std::vector<uint8_t> header(savefile::kHeaderBlock);
    MakeSaveThumbnail(header.data(), &screen);
    CDIB source, big;
    source.Create(800, 600, 1, 24);
    // The stretch fills only the left upper 640x480 of this bitmap. The last block, 127 across and
    // 95 down, ends at pixel 639,479, so nothing outside that area is read.
    big.Create(800, 600, 1, 24);
    source.CopyFromSurface(&screen);
    big.StretchBlt(0, 0, 640, 480, &source, 0, 0, 800, 600);
    // The first two blocks, one inside and the last one in each direction: an error in the step
    // between blocks adds up and shows at the far end.
    for (int ty : {0, 1, 47, 95})
        for (int tx : {0, 1, 64, 127}) {
            uint32_t red = 0, green = 0;
            for (int y = 5 * ty; y < 5 * ty + 5; ++y)
                for (int x = 5 * tx; x < 5 * tx + 5; ++x) {
                    red += big.GetPixelPtr(x, y)[2];
                    green += big.GetPixelPtr(x, y)[1];
                }
            // The picture is stored from the top row down, 128 pixels of three bytes to a row with
            // no padding between rows.
            const uint8_t* p = header.data() + savefile::kPictureOffset + 3 * (ty * 128 + tx);
            // The division drops the fraction, so the thumbnail has to round down as well to
            // match.
            EXPECT_EQ(p[2], red / 25) << tx << "," << ty;
            EXPECT_EQ(p[1], green / 25) << tx << "," << ty;
            EXPECT_EQ(p[0], 0);
            // A single source pixel would have red 0 or 255. A value strictly between them shows
            // that several pixels were averaged.
            EXPECT_GT(p[2], 0);
            EXPECT_LT(p[2], 255);
        }
    // Drawing it back gives the stored bytes.
    CDirectDrawSurface thumb;
    ASSERT_EQ(thumb.Create(128, 96, CDirectDrawSurface::kSystemMemory), 0);
    DrawSaveThumbnail(header.data(), &thumb);
    // The pixel at x 9, y 5 starts 3 * (5 * 128 + 9) = 1947 bytes into the picture. The two
    // coordinates differ so that swapping them would read another place.
    const uint8_t* p = header.data() + savefile::kPictureOffset + 3 * (5 * 128 + 9);
    EXPECT_EQ(scenetest::Pixel(thumb, 9, 5), static_cast<uint32_t>(p[2] << 16 | p[1] << 8 | p[0]));
}

// The thumbnail is read straight from the screen through the stretch's tables; it must equal,
// byte for byte, the one made by drawing the 640x480 stretch first (a 24-bit copy of the screen,
// the stretch, then the 5x5 averages), in the DIB form and every display format, at the save's
// size and at others.
struct ThumbnailCase {
    int bits;  // 0: the DIB form, no device
    int width, height;
};
// The last two sizes are odd: 333x257 is enlarged to 640x480 and 1001x703 is reduced. The DIB form
// comes back after the 24-bit display, which also tests leaving a display mode between cases.
const ThumbnailCase kThumbnailCases[] = {{0, 800, 600},  {32, 800, 600}, {16, 800, 600}, {15, 800, 600},
                                         {24, 800, 600}, {0, 333, 257},  {32, 1001, 703}};

// The slow reference: it returns 96 * 128 * 3 = 36864 bytes in the file's order, top row first and
// blue, green, red within a pixel. It must stay independent of MakeSaveThumbnail, or the
// comparison would prove nothing.
std::vector<uint8_t> ThumbnailThroughTheStretch(CDirectDrawSurface& screen) {
    const int w = screen.GetWidth(), h = screen.GetHeight();
    CDIB copy, big;
    copy.Create(w, h, 1, 24);
    // Whatever the screen's format, the copy turns it into 24 bits first, so the stretch and the
    // sums below work on one byte per channel.
    copy.CopyFromSurface(&screen);
    big.Create(640, 480, 1, 24);
    big.StretchBlt(0, 0, 640, 480, &copy, 0, 0, w, h);
    std::vector<uint8_t> picture;
    for (int ty = 0; ty < 96; ++ty)
        for (int tx = 0; tx < 128; ++tx)
            for (int c = 0; c < 3; ++c) {
                uint32_t sum = 0;
                for (int y = 5 * ty; y < 5 * ty + 5; ++y)
                    for (int x = 5 * tx; x < 5 * tx + 5; ++x) sum += big.GetPixelPtr(x, y)[c];
                picture.push_back(static_cast<uint8_t>(sum / 25));
            }
    return picture;
}

class SaveThumbnailFormats : public DisplayTest {
protected:
    // The primary surface goes before the display is handed back to GDI, and both before the base
    // class tears down what they rest on.
    void TearDown() override {
        primary.Release();
        ReturnDisplayToGdi();
        DisplayTest::TearDown();
    }
    CDirectDrawSurface primary;
};

TEST_F(SaveThumbnailFormats, EqualsTheDrawnStretchByteForByte) {
    std::mt19937 random(11);
    for (const ThumbnailCase& c : kThumbnailCases) {
        SCOPED_TRACE(std::to_string(c.bits) + " bits, " + std::to_string(c.width) + "x" + std::to_string(c.height));
        // The surface of the previous case is released before the display changes depth and a new
        // primary is created in the same object.
        primary.Release();
        if (c.bits) {
            SetDisplayBpp(c.bits);
            ASSERT_EQ(GetDirectDrawManager()->Init(Hwnd(), 0, 0), 0);
            ASSERT_EQ(GetDirectDrawManager()->CreatePrimarySurface(&primary), 0);
        } else {
            ReturnDisplayToGdi();
        }
        CDirectDrawSurface screen;
        ASSERT_EQ(screen.Create(c.width, c.height, CDirectDrawSurface::kSystemMemory), 0);
        // Format 0 is the DIB form. Without this check a surface that fell back to it would pass
        // every display case while testing none of the display formats.
        ASSERT_EQ(screen.GetPixelFormat() == 0, c.bits == 0);
        uint8_t* p = screen.Lock();
        // The fill runs over the whole pitch, so bytes between the end of a row and the next one
        // are random too. Code that took the width for the pitch would pick them up and differ
        // from the reference.
        for (int i = 0; i < screen.GetPitch() * c.height; ++i) p[i] = static_cast<uint8_t>(random());
        screen.Unlock();
        std::vector<uint8_t> header(savefile::kHeaderBlock, 7);
        MakeSaveThumbnail(header.data(), &screen);
        const std::vector<uint8_t> expected = ThumbnailThroughTheStretch(screen);
        ASSERT_TRUE(std::equal(expected.begin(), expected.end(), header.begin() + savefile::kPictureOffset));
        EXPECT_EQ(header[0], 7);
    }
}

// A story inside a real application: main.txt calls sub.txt with JumpR, which shows a page.
class SaveFileTest : public AppFixture {
protected:
    // The order matters. The null sound device is named in the environment before the application
    // comes up, and the archives, save buffers and variables are in place before the story starts,
    // as its first lines use them. Each test then begins on the first page of sub.txt.
    void SetUp() override {
        setenv("NUV_AUDIO", "null", 1);
        AppFixture::SetUp();
        // The process id keeps test processes that run side by side out of each other's folder.
        dir = fs::temp_directory_path() / ("nuvsave" + std::to_string(getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        path = (dir / "File1.sav").string();
        ASSERT_EQ(Back()->Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
        ASSERT_EQ(app->GetSoundManager()->Init(nullptr), 0);
        for (int c = 0; c < CScript::kSoundChannels; ++c) Script()->GetSoundChannel(c)->SetArchive(sounds.Get());
        Script()->SetScriptArchive(scripts.Get());
        Script()->GetGameData().AllocSaveBuffers();
        // The story's first line sets score to 9, so the 5 given here tells a variable the script
        // has set from one it has not.
        Define("score", 5);
        Define("G_seen", 1);
        Main()->SetSources(Script(), pict.Get());
        Main()->StartScript("main.txt");
        Main()->Start();
        ASSERT_TRUE(FramesUntilPage());
    }
    // The application is taken down first and the folder with its files is removed after it.
    void TearDown() override {
        AppFixture::TearDown();
        fs::remove_all(dir);
    }
    // Appends at the current count and then raises the count by one, so indices follow the order
    // of the calls. The full int range means that no value set by a test is clamped.
    void Define(const char* name, int32_t value) {
        CVariableTable& v = Script()->GetVariables();
        const int32_t n = v.GetCount();
        v.Define(n, name, value, INT_MIN, INT_MAX);
        v.SetCount(n + 1);
    }
    int32_t Value(const char* name) { return Script()->GetVariables().Get(name); }
    CScript* Script() { return app->GetScript(); }
    CGameMain* Main() { return app->GetGameMain(); }
    CGameData& Data() { return Script()->GetGameData(); }
    ScriptState& State() { return *Data().GetState(); }
    // One step of the game: the test clock moves on 33 ms, then the task list runs with 0 and with
    // 1.
    void Frame() {
        nuv::headless::Advance(33);
        app->GetTaskList()->Run(0);
        app->GetTaskList()->Run(1);
    }
    // Runs a frame before it looks, so a click sent just before the call has a chance to be
    // handled. The limit of 60 frames, about two seconds of game time, turns a story that never
    // reaches a page into a failure and not a hang.
    bool FramesUntilPage() {
        for (int i = 0; i < 60; ++i) {
            Frame();
            if (Main()->IsPageWaiting()) return true;
        }
        return false;
    }
    void Save() {
        // The image list in the state is refreshed from the pool right before writing. Without it
        // the file would carry whatever list the state last held, and a load could not bring the
        // layers' pictures back.
        std::memcpy(State().images, Main()->GetImagePool().GetEntries(), sizeof State().images);
        ASSERT_EQ(Data().SaveFile(path.c_str()), 1);
    }

    // The jump leaves main.txt on the call stack while sub.txt shows its pages, and "back home"
    // comes only after the return. One sound is played in a loop and the other only loaded, so a
    // load has to tell the two apart.
    ScriptArchive scripts{{{"main.txt", "<Mov score,9>\r\n<JumpR start,sub.txt>\r\nback home<KW>\r\n"},
                           {"sub.txt", "[start]\r\n<SndPlay bgm01,bgm.wav,loop>\r\n<SndLoad se01,se.wav>\r\n<BgSet bg.bmp>\r\n<ChrSet 1,chr.bmp,100,50>\r\n<UpDate>\r\n"
                                       "first page<KW>\r\nsecond page<KW>\r\n<Return>\r\n"},
                           {"other.txt", "elsewhere<KW>\r\n"}}};
    static std::string Wave() {
        // 22050 equal samples at 22050 per second, which is one second of sound.
        const std::vector<uint8_t> bytes = sounddata::PcmWave(std::vector<int16_t>(22050, 1000), 1, 22050);
        return std::string(bytes.begin(), bytes.end());
    }
    ScriptArchive sounds{{{"bgm.wav", Wave()}, {"se.wav", Wave()}}};
    ScriptArchive pict{{{"bg.bmp", Bmp(800, 600, 200, 100, 50)}, {"chr.bmp", Bmp(100, 100, 255, 0, 0, 255)}}};
    fs::path dir;
    std::string path;
};

TEST_F(SaveFileTest, AFileHoldsHeaderPictureAndTheScrambledBody) {
    // Set in the game's own header block, this value must reach the start of the file, which is
    // not scrambled.
    reinterpret_cast<SaveHeader*>(Data().GetSaveHeader())->importance = 1;
    Save();
    const std::string bytes = ReadAll(path);
    ASSERT_EQ(bytes.size(), savefile::kFileSize);
    EXPECT_EQ(reinterpret_cast<const SaveHeader*>(bytes.data())->importance, 1u);
    // The scrambled body does not show the script's name in the clear.
    EXPECT_EQ(bytes.find("sub.txt"), std::string::npos);
    std::vector<uint8_t> body(bytes.begin() + savefile::kHeaderBlock, bytes.end());
    ScrambleBytes(true, savefile::kSaveBodyKey, body.data(), body.size());
    // The body starts with the ScriptState, whose first field is the script name.
    EXPECT_STREQ(reinterpret_cast<const char*>(body.data()), "sub.txt");
    int32_t score = 0;
    // The variables follow the ScriptState directly. As score was defined first, its value is the
    // first four bytes there.
    std::memcpy(&score, body.data() + sizeof(ScriptState), 4);
    EXPECT_EQ(score, 9);
    // The thumbnail shows the scene: the background's colour away from the character at the left.
    const uint8_t* p = reinterpret_cast<const uint8_t*>(bytes.data()) + savefile::kPictureOffset + 3 * (10 * 128 + 120);
    // Each thumbnail pixel covers 6.25 screen pixels, so 120,10 lies near 750,62 on the screen.
    // The background was made with red 200, green 100 and blue 50, and blue is stored first.
    EXPECT_EQ(p[0], 50);
    EXPECT_EQ(p[1], 100);
    EXPECT_EQ(p[2], 200);
}

TEST_F(SaveFileTest, ALoadContinuesWhereTheSaveWas) {
    Save();
    const int32_t line = State().lineIndex;
    // A full copy, because State() returns the live record, which the frames below and the load
    // both change.
    const ScriptState saved = State();
    // With the music stopped here, finding it playing after the load proves that the load started
    // it.
    Script()->GetSoundChannel(0)->Stop();
    // Play on past the return, change the variables, then load.
    app->GetWindow()->GetReceiverList()->Dispatch(nullptr, WM_LBUTTONUP, 0, 0);
    for (int i = 0; i < 30; ++i) Frame();
    Script()->GetVariables().Set("score", 1);
    Script()->GetVariables().Set("G_seen", 77);
    ASSERT_EQ(Data().LoadFile(path.c_str()), 1);
    EXPECT_STREQ(State().scriptName, "sub.txt");
    EXPECT_EQ(State().lineIndex, line);
    // One entry, for the JumpR in main.txt. Its line must come back as well, or the return from
    // sub.txt would continue in the wrong place.
    EXPECT_EQ(State().callStackDepth, 1);
    EXPECT_STREQ(State().callStackNames[0], "main.txt");
    EXPECT_EQ(State().callStackLines[0], saved.callStackLines[0]);
    EXPECT_EQ(std::memcmp(&State().messages, &saved.messages, sizeof saved.messages), 0);
    EXPECT_EQ(std::memcmp(&State().currentLayers, &saved.currentLayers, sizeof saved.currentLayers), 0);
    EXPECT_EQ(Value("score"), 9);
    EXPECT_EQ(Value("G_seen"), 77);  // system-wide: never from a file
    // The looping music plays again; the loaded effect is loaded and silent.
    EXPECT_STREQ(Script()->GetSoundChannel(0)->GetFileName(), "bgm.wav");
    EXPECT_EQ(Script()->GetSoundChannel(0)->GetSoundBuffer()->IsPlaying(), 1u);
    EXPECT_EQ(Script()->GetSoundChannel(2)->GetSoundBuffer()->IsPlaying(), 0u);
    EXPECT_STREQ(Script()->GetSoundChannel(2)->GetFileName(), "se.wav");
    // The layers' pictures are back in their slots.
    const LayerRecord& chr = State().currentLayers.layers[2];
    ASSERT_NE(Main()->GetImagePool().GetSurface(chr.image), nullptr);
    EXPECT_EQ(Main()->GetImagePool().GetSurface(chr.image)->GetWidth(), 100);
    // The script runs on from the saved line: the next page comes from sub.txt.
    app->GetWindow()->GetReceiverList()->Dispatch(nullptr, WM_LBUTTONUP, 0, 0);
    ASSERT_TRUE(FramesUntilPage() || Main()->IsPageWaiting());
    EXPECT_STREQ(State().scriptName, "sub.txt");
    // A later line than the saved one shows that the click moved the story on and did not just
    // show the first page again.
    EXPECT_GT(State().lineIndex, line);
}

TEST_F(SaveFileTest, AFileThatIsNoSaveChangesNothing) {
    Save();
    const std::string good = ReadAll(path);
    // The same file with its script name pointing nowhere.
    std::vector<uint8_t> body(good.begin() + savefile::kHeaderBlock, good.end());
    ScrambleBytes(true, savefile::kSaveBodyKey, body.data(), body.size());
    // Nine bytes take in the terminating zero, so nothing of the old name is left behind the new
    // one. The body is scrambled again afterwards, which leaves the name as the only thing wrong
    // with this file.
    std::memcpy(body.data(), "gone.txt", 9);
    ScrambleBytes(false, savefile::kSaveBodyKey, body.data(), body.size());
    const std::string unknown = good.substr(0, savefile::kHeaderBlock) + std::string(body.begin(), body.end());
    struct Row {
        const char* what;
        std::string bytes;
    };
    // The size has to match exactly: one byte less, one byte more and no bytes at all are each
    // refused. The last row has the right size and gets as far as the script name.
    const Row rows[] = {{"short", good.substr(0, good.size() - 1)},
                        {"long", good + "x"},
                        {"empty", ""},
                        {"unknown script", unknown}};
    // The file holds 9 for score, so a load that copied the variables before it refused the file
    // would be seen.
    Script()->GetVariables().Set("score", 3);
    const ScriptState before = State();
    std::vector<uint8_t> header(Data().GetSaveHeader(), Data().GetSaveHeader() + savefile::kHeaderBlock);
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        WriteAll(path, r.bytes);
        EXPECT_EQ(Data().LoadFile(path.c_str()), 0);
        EXPECT_EQ(std::memcmp(&State(), &before, sizeof before), 0);
        EXPECT_EQ(Value("score"), 3);
        EXPECT_TRUE(std::equal(header.begin(), header.end(), Data().GetSaveHeader()));
        // The page still waits for its click, so the refused load has not disturbed the running
        // scene.
        EXPECT_EQ(Main()->IsPageWaiting(), 1);
    }
    EXPECT_EQ(Data().LoadFile((dir / "missing.sav").string().c_str()), 0);
    EXPECT_EQ(Data().LoadFile(dir.string().c_str()), 0);  // a folder
    EXPECT_EQ(std::memcmp(&State(), &before, sizeof before), 0);
    // The script that runs is still the saved game's own.
    EXPECT_STREQ(State().scriptName, "sub.txt");
}

TEST_F(SaveFileTest, TheHeaderBlockIsRewrittenAloneInAnExistingFile) {
    std::vector<uint8_t> block(savefile::kHeaderBlock, 0xA5);
    // Only an existing save can get a new header: for a missing file the call returns 0 and leaves
    // no file behind.
    EXPECT_EQ(WriteSaveHeader(path.c_str(), block.data()), 0);
    EXPECT_FALSE(fs::exists(path));
    Save();
    const std::string before = ReadAll(path);
    ASSERT_EQ(WriteSaveHeader(path.c_str(), block.data()), 1);
    const std::string after = ReadAll(path);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after.substr(0, savefile::kHeaderBlock), std::string(savefile::kHeaderBlock, '\xA5'));
    // The scrambled body keeps its bytes and the file its length, so the block is replaced in
    // place.
    EXPECT_EQ(after.substr(savefile::kHeaderBlock), before.substr(savefile::kHeaderBlock));
    std::vector<uint8_t> read(savefile::kHeaderBlock);
    ASSERT_EQ(ReadSaveHeader(path.c_str(), read.data()), 1);
    EXPECT_EQ(read, block);
    EXPECT_EQ(ReadSaveHeader((dir / "none.sav").string().c_str(), read.data()), 0);
}

}  // namespace
