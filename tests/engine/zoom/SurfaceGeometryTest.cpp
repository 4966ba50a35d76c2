/*
 * Runs the zoom, rotation and line operations through whole surfaces, checking return codes,
 * single pixels, alpha planes and dirty rectangles. A test calls Start with its colour depth,
 * creates and paints surfaces, draws, and reads bytes back through Lock. Lock failures are queued
 * just before the call that should meet them. The last test repeats the operations on surfaces
 * made by CreateSurface, whose bits are reached without locking.
 */
#include <gtest/gtest.h>

#include "engine/display/DirectDrawManager.h"
#include "engine/image/DirectDrawSurface.h"
#include "tests/engine/display/DisplayFixture.h"

namespace {

using nuv::headless::DirectDrawCall;

class SurfaceGeometry : public DisplayTest {
protected:
    // Must run before a test creates surfaces. The depth is set ahead of Init and the primary
    // surface, so both see it. A failed ASSERT leaves only this method, and the test body still
    // goes on.
    void Start(int bits) {
        CDIB::InitBlendTables();
        SetDisplayBpp(bits);
        primary.Release();
        ASSERT_EQ(manager.Init(Hwnd(), 0, 0), 0);
        ASSERT_EQ(manager.CreatePrimarySurface(&primary), 0);
    }
    static void Paint(CDirectDrawSurface& s, uint8_t byte, uint8_t alpha) {
        uint8_t* p = s.Lock();
        // Fills whole rows by pitch, padding included. As one byte is repeated, the same call
        // works at 16 and 32 bits: 0xAB gives the pixel 0xABABABAB.
        std::memset(p, byte, static_cast<size_t>(s.GetPitch()) * s.GetHeight());
        s.Unlock();
        s.GetAlphaPlane()->Fill(alpha);
    }
    CDirectDrawManager& manager = *GetDirectDrawManager();
    CDirectDrawSurface primary;
};

TEST_F(SurfaceGeometry, SmoothZoomThroughTheSurfaceAndItsCodes) {
    Start(16);
    CDirectDrawSurface src, dst, video;
    ASSERT_EQ(src.Create(4, 4, 0x800), 0);
    ASSERT_EQ(dst.Create(8, 8, 0x800), 0);
    ASSERT_EQ(video.Create(8, 8, 0x4000), 0);
    Paint(src, 0xFF, 255);
    Paint(dst, 0, 0);
    EXPECT_EQ(dst.SmoothZoomBlt(2, 2, &src, 1024), 0);
    uint16_t pixel;
    // Pixel (3,3), two bytes per pixel. With the picture placed at (2,2) it shows source pixel
    // (1,1), whose neighbours are white as well.
    std::memcpy(&pixel, dst.Lock() + dst.GetPitch() * 3 + 2 * 3, 2);
    EXPECT_EQ(pixel, 30u << 11 | 62u << 5 | 31u);
    EXPECT_EQ(dst.GetAlphaPlane()->GetRow(3)[3], 255);
    EXPECT_EQ(dst.HasDirtyRect(), 0u);  // left to the caller
    // Four pixels at 5/1024 give width 0, code 1. Starting at x 9 lies beyond the 8 columns, code
    // 3.
    EXPECT_EQ(dst.SmoothZoomBlt(0, 0, &src, 5), 1);
    EXPECT_EQ(dst.SmoothZoomBlt(9, 0, &src, 1024), 3);
    nuv::headless::FailDirectDraw(DirectDrawCall::Lock, 1, DDERR_SURFACEBUSY);
    // Code 1 also reports a destination that cannot be locked, and code 2 below a source that
    // cannot, so these codes have more than one cause.
    EXPECT_EQ(video.SmoothZoomBlt(0, 0, &src, 1024), 1);
    nuv::headless::FailDirectDraw(DirectDrawCall::Lock, 1, DDERR_SURFACEBUSY);
    EXPECT_EQ(dst.SmoothZoomBlt(0, 0, &video, 1024), 2);
}

TEST_F(SurfaceGeometry, RotateZoomMarksTheWholeSurfaceAndCopiesFourBytes) {
    Start(32);
    CDirectDrawSurface src, dst;
    ASSERT_EQ(src.Create(2, 2, 0x800), 0);
    ASSERT_EQ(dst.Create(6, 5, 0x800), 0);
    // The source alpha is zero, yet the pixels below must arrive: this operation does not hold
    // them back by it.
    Paint(src, 0xAB, 0);
    Paint(dst, 0, 0);
    EXPECT_EQ(dst.RotateZoomBlt(1, 1, 1, 1, &src, 0, 1024.0f), 0);
    int l, t, r, b;
    dst.GetDirtyRect(&l, &t, &r, &b);
    // Only a 2 by 2 picture is drawn, but the whole 6 by 5 surface is marked.
    EXPECT_EQ(std::vector<int>({l, t, r, b}), std::vector<int>({0, 0, 6, 5}));
    uint32_t p;
    std::memcpy(&p, dst.Lock() + dst.GetPitch() * 2 + 4 * 2, 4);
    EXPECT_EQ(p, 0xABABABABu);
    // Pixel (3,3) lies just past the copied square, so it must still be zero.
    std::memcpy(&p, dst.Lock() + dst.GetPitch() * 3 + 4 * 3, 4);
    EXPECT_EQ(p, 0u);
}

TEST_F(SurfaceGeometry, KeyedAndLinesThroughTheSurface) {
    Start(32);
    CDirectDrawSurface sheet, dst, video;
    ASSERT_EQ(sheet.Create(5, 5, 0x800), 0);
    ASSERT_EQ(dst.Create(10, 10, 0x800), 0);
    ASSERT_EQ(video.Create(10, 10, 0x4000), 0);
    Paint(sheet, 0x11, 0);
    Paint(dst, 0, 0);
    EXPECT_EQ(dst.RotateZoomBltKeyed(0, 0, &sheet, 0, 0, 5, 5, 0, 3.9f), 1);
    // A picture wholly outside gives 2 here, where SmoothZoomBlt gives 3.
    EXPECT_EQ(dst.RotateZoomBltKeyed(-40, 0, &sheet, 0, 0, 5, 5, 0, 1024.0f), 2);
    EXPECT_EQ(dst.RotateZoomBltKeyed(0, 0, &sheet, 0, 0, 5, 5, 0, 1024.0f), 0);
    EXPECT_EQ(dst.Lock()[0], 0x11);
    EXPECT_EQ(dst.HasDirtyRect(), 0u);

    // The surface's own alpha holds its line back wherever it is non-zero.
    dst.GetAlphaPlane()->FillRect(5, 0, 1, 10, 128);
    // Both ends lie outside the ten columns and are clipped. Pixel 4 takes the value 64, while
    // pixel 5, in the column just given alpha 128, stays 0.
    EXPECT_EQ(dst.DrawLine(-3, 8, 20, 8, 64), 0);
    EXPECT_EQ(dst.Lock()[dst.GetPitch() * 8 + 4 * 4], 64);
    EXPECT_EQ(dst.Lock()[dst.GetPitch() * 8 + 4 * 5], 0);
    // A line entirely left of the surface still counts as success.
    EXPECT_EQ(dst.DrawLine(-5, -5, -1, 20, 64), 0);
    nuv::headless::FailDirectDraw(DirectDrawCall::Lock, 1, DDERR_SURFACEBUSY);
    EXPECT_EQ(video.DrawLine(0, 0, 3, 3, 64), 1);
}

TEST_F(SurfaceGeometry, TheDibFormDoesTheCdibOperation) {
    Start(32);
    CDirectDrawSurface src, dst;
    ASSERT_EQ(src.CreateSurface(manager.GetDirectDraw(), 3, 3, 0x800, 0), 0);
    ASSERT_EQ(dst.CreateSurface(manager.GetDirectDraw(), 6, 6, 0x800, 0), 0);
    std::memset(src.GetBits(), 0x80, src.GetStride() * 3);
    src.GetAlphaPlane()->Fill(255);
    EXPECT_EQ(dst.SmoothZoomBlt(1, 1, &src, 1024), 0);
    EXPECT_EQ(dst.GetPixelPtr(2, 2)[1], 0x80);  // 888 copies exactly
    EXPECT_EQ(dst.RotateZoomBlt(0, 0, 0, 0, &src, 512, 1024.0f), 0);
    EXPECT_EQ(dst.HasDirtyRect(), 0u);  // the DIB form marks nothing
    EXPECT_EQ(dst.DrawLine(0, 5, 5, 5, 255), 0);
    EXPECT_EQ(dst.GetPixelPtr(3, 5)[0], 255);
}

}  // namespace
