// Rain, snow and leaves on the virtual clock and the seeded random numbers: the physics steps,
// the counts, the wind, the sizes drawn, the culling near the camera and the scene put back under
// the particles.
#include <memory>
#include <set>

#include "engine/file/ArchiveKey.h"
#include "game/app/GameApp.h"
#include "platform/Random.h"
#include "screens/effects/FallingObject.h"
#include "screens/effects/LeafEffect.h"
#include "screens/effects/RainDrop.h"
#include "screens/effects/RainEffect.h"
#include "screens/effects/SnowEffect.h"
#include "screens/effects/SnowParticle.h"
#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/AppFixture.h"
#include "tests/game/support/ScriptArchive.h"

namespace {

using scenetest::Bmp;
using scenetest::Pixel;

// Gives each test a back surface and a scene of 800 x 600, a picture archive with a white flake
// and a red leaf strip, and a seeded random sequence on a fixed clock.
class Weather : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        nuv::SRand(7);
        nuv::headless::SetTime(100000);
        ASSERT_EQ(Back()->Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
        ASSERT_EQ(scene.Create(800, 600, CDirectDrawSurface::kSystemMemory), 0);
        // Blue 64 reads back as 0x000040, the colour by which the tests recognise the scene on the
        // back surface.
        scene.FillRect(0, 0, 800, 600, 0, 0, 64);
        app->GetPictArchive()->SetKey(kArchiveIndexKey);
        ASSERT_EQ(app->GetPictArchive()->Open(pict.Path().c_str()), 1u);
    }
    // Moves the clock and runs one pass of the task list as a game frame. The default of 33 ms is
    // just over the 32 ms interval of the snow, so the flakes can step in each such frame.
    void Frame(uint32_t ms = 33) {
        nuv::headless::Advance(ms);
        app->GetTaskList()->Run(0);
        app->GetTaskList()->Run(1);
        app->GetTaskList()->EndFrame();
    }
    // The cast is unchecked, so P must be the particle type of the effect passed in. Callers use
    // the result at once and therefore start the effect with at least one particle.
    template <class P>
    P* First(CWeatherEffect* effect) {
        return static_cast<P*>(effect->GetParticleList()->GetFirst());
    }
    // Counts what is in the list, including particles that are still waiting to be removed.
    uint32_t Listed(CWeatherEffect* effect) { return effect->GetParticleList()->GetCount(); }

    ScriptArchive pict{{{"yuki.bmp", Bmp(8, 8, 255, 255, 255)}, {"sakura00.bmp", Bmp(288, 48, 255, 0, 0)}}};
    CDirectDrawSurface scene;
    CAlphaPlane mask;
};

TEST_F(Weather, SnowAndRainTakeTheirFirstStepTwoIntervalsAfterTheStartLeavesEveryFrame) {
    CSnowEffect* snow = app->GetSnowEffect();
    CRainEffect* rain = app->GetRainEffect();
    CLeafEffect* leaves = app->GetLeafEffect();
    snow->Start(10, &scene, "yuki.bmp", nullptr, 0);
    rain->Start(10, &scene, nullptr, 0);
    leaves->Start(10, &scene, 0, nullptr, 0);
    const float snowY = First<CSnowParticle>(snow)->GetPosition().y;
    const float rainY = First<CRainDrop>(rain)->GetPosition().y;
    const float leafY = First<CFallingObject>(leaves)->GetPosition().y;
    // The frames below add up to 1, 63, 64, 127 and 128 ms after the start. Snow first moves at
    // 64, twice its 32 ms interval, and rain at 128, twice 64 ms.
    Frame(1);
    EXPECT_NE(First<CFallingObject>(leaves)->GetPosition().y, leafY);
    Frame(62);  // 63 ms
    EXPECT_EQ(First<CSnowParticle>(snow)->GetPosition().y, snowY);
    Frame(1);  // 64 ms
    EXPECT_NE(First<CSnowParticle>(snow)->GetPosition().y, snowY);
    Frame(63);  // 127 ms
    EXPECT_EQ(First<CRainDrop>(rain)->GetPosition().y, rainY);
    Frame(1);
    // The drop has fallen by exactly one step of 1.6, so the long wait is not made up for with
    // extra steps.
    EXPECT_FLOAT_EQ(First<CRainDrop>(rain)->GetPosition().y, rainY - 1.6f);
}

TEST_F(Weather, ALoweredCountRemovesOnlyParticlesOutOfViewAndKeepsItExactly) {
    CSnowEffect* snow = app->GetSnowEffect();
    snow->Start(120, &scene, "yuki.bmp", nullptr, 0);
    snow->SetCount(60);
    snow->SetCount(30);
    // Lowering the count removes nothing at once. The 90 surplus flakes stay listed until they can
    // go unseen.
    EXPECT_EQ(Listed(snow), 120u);
    // The limit of 3000 frames turns a removal that never finishes into a failure instead of an
    // endless loop.
    for (int i = 0; i < 3000 && Listed(snow) > 30; ++i) {
        Frame();
        for (CTask* p = snow->GetParticleList()->GetFirst(); p; p = snow->GetParticleList()->GetNextOf(p))
            if (p->GetKill()) {
                ASSERT_FALSE(static_cast<CWeatherParticle*>(p)->IsVisible());
            }
    }
    // Goes on well past the target to show that the removals stop at 30.
    for (int i = 0; i < 100; ++i) Frame();
    EXPECT_EQ(Listed(snow), 30u);
    EXPECT_EQ(snow->GetPendingRemovals(), 0);
    // Raised again while removals wait: those particles stay instead of new ones.
    snow->SetCount(10);
    // With 30 listed, a count of 10 leaves 20 removals pending, and raising it to 25 takes 15 of
    // them back.
    snow->SetCount(25);
    EXPECT_EQ(Listed(snow), 30u);
    EXPECT_EQ(snow->GetPendingRemovals(), 5);
    // Cancels the last 5 removals and adds 10 new flakes to the 30 still there.
    snow->SetCount(40);
    EXPECT_EQ(Listed(snow), 40u);
    EXPECT_EQ(snow->GetPendingRemovals(), 0);
    // A count of 0 stops the effect and empties the list immediately, without waiting for
    // particles to leave the view.
    snow->SetCount(0);
    EXPECT_FALSE(snow->IsRunning());
    EXPECT_EQ(Listed(snow), 0u);
    // A stopped effect makes no particles.
    snow->SetCount(50);
    EXPECT_EQ(Listed(snow), 0u);
}

TEST_F(Weather, AStartWhileRunningKeepsCountAndMask) {
    CRainEffect* rain = app->GetRainEffect();
    CAlphaPlane other;
    rain->Start(120, &scene, &mask, 0);
    rain->SetCount(50);
    // The running rain ignores this second start: the count stays 50, the 120 - 50 = 70 removals
    // stay pending, and scene and mask are the first ones.
    rain->Start(120, Back(), &other, 1);
    EXPECT_EQ(rain->GetCount(), 50);
    EXPECT_EQ(rain->GetPendingRemovals(), 70);
    EXPECT_EQ(rain->GetMask(), &mask);
    EXPECT_EQ(rain->GetScene(), &scene);
}

TEST_F(Weather, WindWithoutYDriftsWithoutJitterAndAnyYJitters) {
    CSnowEffect* snow = app->GetSnowEffect();
    snow->Start(20, &scene, "yuki.bmp", nullptr, 0);
    snow->SetWindDirection(0.01f, 0, 0);
    // 64 ms is the first step of the snow, so each flake has been accelerated from rest exactly
    // once.
    Frame(64);
    for (CTask* p = snow->GetParticleList()->GetFirst(); p; p = snow->GetParticleList()->GetNextOf(p)) {
        const CVector& v = static_cast<CSnowParticle*>(p)->GetVelocity();
        // Wind and fall are added to the velocity first, then the sum is damped by 0.97.
        EXPECT_FLOAT_EQ(v.x, 0.01f * 0.97f);
        EXPECT_FLOAT_EQ(v.y, -0.0012f * 0.97f);
        EXPECT_EQ(v.z, 0.0f);
    }
    snow->SetWindDirection(0, 1, 0);
    Frame(32);
    std::set<float> xs;
    for (CTask* p = snow->GetParticleList()->GetFirst(); p; p = snow->GetParticleList()->GetNextOf(p))
        xs.insert(static_cast<CSnowParticle*>(p)->GetVelocity().x);
    // Without jitter the 20 flakes would share one x velocity, and the set would hold a single
    // value.
    EXPECT_GT(xs.size(), 10u);
}

TEST(WeatherSizes, FlakesAndLeavesGrowWithTheScale) {
    // n is scale / 12, truncated. A flake is n pixels wide but at least 2. The leaf zoom is n x
    // 1024 / cell size, truncated: scale 120 gives n = 10, so 10240 / 48 = 213 and 10240 / 112 =
    // 91.
    struct Row {
        int32_t scale, flake;
        float leafZoom48, leafZoom112;
    } rows[] = {
        {6, 2, 42, 18},      // n = 0 counts as 2
        {20, 2, 21, 9},      // n = 1: a leaf cell about one pixel wide
        {23, 2, 21, 9},
        {24, 2, 42, 18},
        {120, 10, 213, 91},
        {40000, 3333, 71104, 30473},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.scale);
        EXPECT_EQ(CSnowParticle::FlakeSize(r.scale), r.flake);
        EXPECT_EQ(CFallingObject::LeafZoom(r.scale, 48), r.leafZoom48);
        EXPECT_EQ(CFallingObject::LeafZoom(r.scale, 112), r.leafZoom112);
    }
}

TEST(WeatherProjection, PointsAtOrBehindTheCameraAreNotDrawn) {
    const CMatrix view(CMatrix::kIdentity);
    // The scale is 400 / z, so a point at distance 2 gets 200. A point in front of the camera but
    // extremely close, at 1e-6, is dropped like those behind it.
    struct Row {
        float z;
        uint32_t visible;
        int32_t scale;
    } rows[] = {{1.0f, 1, 400}, {2.0f, 1, 200}, {0.02f, 1, 20000}, {1e-6f, 0, 0}, {0.0f, 0, 0}, {-1.0f, 0, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.z);
        const weather::Projection p = weather::Project(view, CVector(0.5f, 0.25f, r.z), 400, 300);
        EXPECT_EQ(p.visible, r.visible);
        EXPECT_EQ(p.scale, r.scale);
        if (r.visible) {
            // At z = 2 the point lands at x = 0.5 x 200 + 400 = 500 and y = 300 - 0.25 x 200 =
            // 250. World y points up and screen y down, hence the subtraction.
            EXPECT_EQ(p.x, static_cast<int32_t>(0.5f * r.scale + 400));
            EXPECT_EQ(p.y, static_cast<int32_t>(300 - 0.25f * r.scale));
        }
    }
    // A far camera cannot push a position out of int.
    CMatrix far(CMatrix::kIdentity);
    // The unlimited results would be around 1e12, and converting such a float to int is undefined.
    // Both coordinates are held at 1000000000 instead.
    far.Translate(3e9f, -3e9f, 0);
    const weather::Projection p = weather::Project(far, CVector(0, 0, 1), 400, 300);
    EXPECT_EQ(p.visible, 1u);
    EXPECT_EQ(p.x, 1000000000);
    EXPECT_EQ(p.y, 1000000000);
}

TEST_F(Weather, TheScenePictureGoesBackUnlessATransitionDraws) {
    CRainEffect* rain = app->GetRainEffect();
    rain->Start(5, &scene, nullptr, 0);
    // Red differs from the scene, so the pixel read back tells whether the scene was copied.
    Back()->FillRect(0, 0, 800, 600, 255, 0, 0);
    app->SetEffectRunning(1);
    Frame();
    EXPECT_EQ(Pixel(*Back(), 0, 0), 0xFF0000u);
    app->SetEffectRunning(0);
    Back()->ClearDirtyRect();
    Frame();
    EXPECT_EQ(Pixel(*Back(), 0, 0), 0x000040u);
    // Handed the back surface itself, it copies nothing but still shows the frame.
    rain->Stop();
    // The rain is stopped first, because a start while it runs would keep the old scene.
    Frame();
    rain->Start(5, Back(), nullptr, 0);
    Back()->ClearDirtyRect();
    Frame();
    int left, top, right, bottom;
    Back()->GetDirtyRect(&left, &top, &right, &bottom);
    // The whole surface is marked as changed, although no scene picture was copied.
    EXPECT_EQ(right - left, 800);
    EXPECT_EQ(bottom - top, 600);
}

TEST_F(Weather, TheDrawingSwitchLeavesTheBackSurfaceAlone) {
    CSnowEffect* snow = app->GetSnowEffect();
    snow->Start(50, &scene, "yuki.bmp", nullptr, 0);
    app->SetWeatherDrawing(0);
    Back()->FillRect(0, 0, 800, 600, 255, 0, 0);
    // The effect stays started while drawing is off, so switching it on again needs no new start.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(Pixel(*Back(), 0, 0), 0xFF0000u);
    app->SetWeatherDrawing(1);
    Frame();
    EXPECT_EQ(Pixel(*Back(), 0, 0), 0x000040u);
}

TEST_F(Weather, LeafKindsOutsideTheTableAreTheFirstAndStopsClearTheEffectFlag) {
    CLeafEffect* leaves = app->GetLeafEffect();
    for (int32_t kind : {-1, 3, 2147483647, 1}) {
        SCOPED_TRACE(kind);
        leaves->Start(30, &scene, kind, nullptr, 0);
        const int32_t expected = kind == 1 ? 1 : 0;
        EXPECT_EQ(leaves->GetKind(), expected);
        for (CTask* p = leaves->GetParticleList()->GetFirst(); p; p = leaves->GetParticleList()->GetNextOf(p)) {
            const int32_t type = static_cast<CFallingObject*>(p)->GetType();
            // Each kind has three leaf types of its own: kind 0 uses 0 to 2 and kind 1 uses 3 to
            // 5.
            EXPECT_GE(type, 3 * expected);
            EXPECT_LT(type, 3 * expected + 3);
        }
        app->SetEffectRunning(1);
        leaves->Stop();
        EXPECT_EQ(app->IsEffectRunning(), 0u);
        Frame();
        EXPECT_FALSE(app->GetTaskList()->Contains(leaves));
    }
    // Rain's stop leaves the flag to the transition.
    app->GetRainEffect()->Start(5, &scene, nullptr, 0);
    app->SetEffectRunning(1);
    app->GetRainEffect()->Stop();
    EXPECT_EQ(app->IsEffectRunning(), 1u);
}

TEST_F(Weather, FlakesAreDrawnAsSquaresOfTheirSize) {
    // One flake, the scene black, the flake white: what is lit is the flake's square.
    scene.FillRect(0, 0, 800, 600, 0, 0, 0);
    CSnowEffect* snow = app->GetSnowEffect();
    snow->Start(1, &scene, "yuki.bmp", nullptr, 0);
    auto* flake = First<CSnowParticle>(snow);
    // The flake may start outside the view, so frames run until it drifts in, with a limit in case
    // it never does.
    for (int i = 0; i < 400 && !flake->IsVisible(); ++i) Frame(32);
    ASSERT_TRUE(flake->IsVisible());
    Frame(1);  // drawn again where it is
    const weather::Projection& p = flake->GetProjection();
    const int32_t size = CSnowParticle::FlakeSize(p.scale);
    int lit = 0;
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x)
            if (Pixel(*Back(), x, y) != 0) ++lit;
    // Only the part of the square on the surface can be lit. At x = -3 with size 10 the columns
    // are min(800, 7) - max(0, -3) = 7, and a square wholly outside gives 0.
    const int inX = std::max(0, std::min(800, p.x + size) - std::max(0, p.x));
    const int inY = std::max(0, std::min(600, p.y + size) - std::max(0, p.y));
    EXPECT_EQ(lit, inX * inY);
}

}  // namespace
