/*
 * Checks the lookup tables CEffectTable builds for a given screen size: integer and float sines,
 * ramp, dither and six per-pixel maps. Expected values come from hand-worked entries, from
 * formulas evaluated here for a whole 800 x 600 screen, and from a cr.dat file whose contents
 * replace the computed tables when it is complete. Init looks for that file in the current
 * directory, so the fixture changes directory first and a test writes cr.dat before it calls Init.
 */
#include "engine/math/EffectTable.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace {

// Runs in a folder of its own, since the tables look for cr.dat in the current directory.
class EffectTableTest : public testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder. The old
    // directory must be saved before the change, since TearDown returns to it.
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("nuvtables" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
        saved = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    // Leaves the folder before deleting it, so the process is never left in a directory that no
    // longer exists.
    void TearDown() override {
        std::filesystem::current_path(saved);
        std::filesystem::remove_all(dir);
    }
    // cr.dat for a w x h screen, `cut` bytes short: every byte of table t is t + 1 (so each
    // table is told apart).
    void WriteCrDat(int w, int h, size_t cut) {
        const size_t pixels = static_cast<size_t>(w) * h;
        // Sizes in file order: one dither byte per pixel, the ramp, six maps of 16-bit entries,
        // then sine and cosine with 1024 16-bit entries each.
        const size_t sizes[] = {pixels, CEffectTable::kRampSize, 2 * pixels, 2 * pixels, 2 * pixels,
                                2 * pixels, 2 * pixels, 2 * pixels, 2048, 2048};
        std::vector<uint8_t> bytes;
        for (size_t t = 0; t < 10; ++t) bytes.insert(bytes.end(), sizes[t], static_cast<uint8_t>(t + 1));
        bytes.resize(bytes.size() - cut);
        std::FILE* f = std::fopen("cr.dat", "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    std::filesystem::path dir, saved;
};

TEST_F(EffectTableTest, SineAndCosineEntries) {
    CEffectTable t;
    ASSERT_TRUE(t.Init(16, 8));
    // Entries are scaled by 1024 and cut toward zero, not rounded: at 1023 the sine is about
    // -6.28, giving -6, and the cosine about 1023.98, giving 1023.
    struct Row {
        int i, sine, cosine;
    } rows[] = {{0, 0, 1024}, {256, 1024, 0}, {512, 0, -1024}, {768, -1024, 0}, {1023, -6, 1023}};
    for (const Row& r : rows) {
        EXPECT_EQ(t.GetSine()[r.i], r.sine) << r.i;
        EXPECT_EQ(t.GetCosine()[r.i], r.cosine) << r.i;
    }
    // The float sine's turn is 6.283184, so its quarter turn falls just short of 1.
    EXPECT_FLOAT_EQ(t.GetFloatSine()[1024], static_cast<float>(std::sin(1024 * 6.283184 / 4096)));
    // Index 5119 is 4096 + 1023, so the float table has to run a quarter turn past the full one.
    EXPECT_FLOAT_EQ(t.GetFloatSine()[5119], static_cast<float>(std::sin(5119 * 6.283184 / 4096)));
    EXPECT_NEAR(t.GetFloatSine()[2048], 6.5e-7f, 1e-7f);
}

TEST_F(EffectTableTest, RampDitherAndPolarMaps) {
    CEffectTable t;
    ASSERT_TRUE(t.Init(800, 600));
    const uint8_t* ramp = t.GetRamp();
    // The ramp's zero point is index 524288. Above it 2048 indices make one step, so 526336 gives
    // 1 and the last index, 524287 above zero, gives 255; below it the value stays 0.
    EXPECT_EQ(ramp[524287], 0);
    EXPECT_EQ(ramp[524288], 0);
    EXPECT_EQ(ramp[526336], 1);
    EXPECT_EQ(ramp[1048575], 255);
    EXPECT_EQ(t.GetDither()[0], 10);
    EXPECT_EQ(t.GetDither()[800 * 5 + 7], 14);  // D[5 mod 4][7 mod 4]
    auto at = [](int x, int y) { return static_cast<size_t>(y) * 800 + x; };
    // Angles are 1024 * sin(angle / pi) for map 1. Left of the centre the angle is pi, so 1024 *
    // sin(1) = 861. Straight above it is -pi / 2, giving -490.9, which wraps to 533.1 and is cut
    // to 533. The distances use a 3-4-5 triangle.
    struct Row {
        const char* name;
        const uint16_t* map;
        int x, y, value;
    } rows[] = {
        {"map 1 at the centre", t.GetHalfTurnAngleMap(), 400, 300, 0},
        {"map 1 left of the centre", t.GetHalfTurnAngleMap(), 399, 300, 861},
        {"map 1 straight above", t.GetHalfTurnAngleMap(), 400, 299, 533},
        {"map 1 straight below", t.GetHalfTurnAngleMap(), 400, 301, 490},
        {"map 2 distance", t.GetDistanceMap(), 403, 304, 5},
        {"map 4 distance from the top centre", t.GetTopDistanceMap(), 403, 4, 5},
        {"map 5 at the centre", t.GetIrisMap(), 400, 300, 861},
        {"map 5 at 10", t.GetIrisMap(), 410, 300, 854},
        {"map 5 at 100", t.GetIrisMap(), 500, 300, 100},
        {"map 5 at 400", t.GetIrisMap(), 0, 300, 25},
        {"map 6 as map 2", t.GetDistanceMap2(), 403, 304, 5},
    };
    for (const Row& r : rows) EXPECT_EQ(r.map[at(r.x, r.y)], r.value) << r.name;
    EXPECT_EQ(t.GetTopAngleMap()[at(400, 0)], 0);
}

TEST_F(EffectTableTest, CrDatWholeIsReadAndShortIsIgnored) {
    // For an 8 x 6 screen: dither, ramp, six 16-bit maps, sine and cosine.
    constexpr size_t kCrDatSize = 48 + CEffectTable::kRampSize + 6 * 96 + 2 * 2048;
    // The last row leaves 47 bytes, one fewer than the 48 dither bytes of an 8 x 6 screen.
    struct Row {
        const char* name;
        size_t cut;
        bool read;
    } rows[] = {{"whole", 0, true},
                {"one byte short", 1, false},
                {"shorter than the dither", kCrDatSize - 47, false}};
    for (const Row& r : rows) {
        WriteCrDat(8, 6, r.cut);
        CEffectTable t;
        ASSERT_TRUE(t.Init(8, 6));
        if (r.read) {
            // A 16-bit entry holds the same byte twice, so byte order doesn't matter: the third
            // block reads as 0x0303. The file keeps the maps in another order than the numbering
            // used by the map tests.
            EXPECT_EQ(t.GetDither()[0], 1) << r.name;
            EXPECT_EQ(t.GetRamp()[0], 2) << r.name;
            EXPECT_EQ(t.GetHalfTurnAngleMap()[0], 0x0303) << r.name;
            EXPECT_EQ(t.GetTopAngleMap()[0], 0x0404) << r.name;
            EXPECT_EQ(t.GetIrisMap()[0], 0x0505) << r.name;
            EXPECT_EQ(t.GetDistanceMap()[0], 0x0606) << r.name;
            EXPECT_EQ(t.GetDistanceMap2()[47], 0x0808) << r.name;
            EXPECT_EQ(t.GetSine()[256], 0x0909) << r.name;
            EXPECT_EQ(t.GetCosine()[1023], 0x0A0A) << r.name;
        } else {
            // A file one byte short still holds a full dither block, yet the computed values are
            // expected, so loading is all or nothing.
            EXPECT_EQ(t.GetDither()[0], 10) << r.name;
            EXPECT_EQ(t.GetRamp()[0], 0) << r.name;
            EXPECT_EQ(t.GetSine()[256], 1024) << r.name;
            EXPECT_EQ(t.GetCosine()[1023], 1023) << r.name;
        }
        // The float sine has no block in the file and is computed either way.
        EXPECT_FLOAT_EQ(t.GetFloatSine()[1], static_cast<float>(std::sin(6.283184 / 4096))) << r.name;
    }
}

// The maps straight from their formulas, one pixel after another, as the oracle of the computation
// the tables use (which is free to split the work).
TEST_F(EffectTableTest, EveryMapEntryEqualsItsFormula) {
    const int w = 800, h = 600;
    CEffectTable t;
    ASSERT_TRUE(t.Init(w, h));
    const double pi = 3.14159265358979323846;
    // One added turn is enough, as the sine keeps the angle at -1024 or above. The fmod turns
    // exactly 1024 into 0.
    auto wrapAngle = [](double a) {
        return static_cast<uint16_t>(static_cast<int>(a < 0 ? a + 1024.0 : std::fmod(a, 1024.0)));
    };
    auto wrapDistance = [](double d) { return static_cast<uint16_t>(static_cast<int>(std::fmod(d, 1024.0))); };
    // Mismatches are counted per map, so one wrong formula gives one failure instead of up to
    // 480,000.
    int wrong[6] = {};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const size_t at = static_cast<size_t>(y) * w + x;
            const double dx = x - w / 2, dy = y - h / 2;
            const double d = std::sqrt(dx * dx + dy * dy);
            wrong[0] += t.GetHalfTurnAngleMap()[at] != wrapAngle(1024.0 * std::sin(std::atan2(dy, dx) / pi));
            wrong[1] += t.GetDistanceMap()[at] != wrapDistance(d);
            wrong[2] += t.GetTopAngleMap()[at] != wrapAngle(1024.0 * std::sin(std::atan2(double(y), dx) / (2.0 * pi)));
            wrong[3] += t.GetTopDistanceMap()[at] != wrapDistance(std::sqrt(dx * dx + double(y) * y));
            // The fmax avoids a division by zero at the centre and holds the sine's argument at 1
            // or below.
            wrong[4] += t.GetIrisMap()[at] != wrapAngle(1024.0 * std::sin(2.0 * pi / std::fmax(2.0 * pi, d * 2.0 / pi)));
            wrong[5] += t.GetDistanceMap2()[at] != wrapDistance(d);
        }
    for (int m = 0; m < 6; ++m) EXPECT_EQ(wrong[m], 0) << "map " << m + 1;
}

TEST_F(EffectTableTest, FreeNullsEveryTable) {
    CEffectTable t;
    ASSERT_TRUE(t.Init(4, 4));
    t.Free();
    EXPECT_EQ(t.GetSine(), nullptr);
    EXPECT_EQ(t.GetIrisMap(), nullptr);
    EXPECT_EQ(t.GetFloatSine(), nullptr);
    // A width of zero is refused.
    EXPECT_FALSE(t.Init(0, 4));
}

}  // namespace
