/*
 * Exercises the image pool, a fixed row of slots that each hold a reference count, a name, a
 * colour, a size and a surface. AllocSolid and AllocLoad take the lowest free slot and return its
 * number, while CreateSolid and Load fill a slot the caller names. AddRef and Release move the
 * count, and a slot whose count reaches 0 can be taken again. The tests also cover a full pool, a
 * picture the archive lacks and numbers outside the slots.
 */
#include "game/scene/ImagePool.h"

#include <cstring>
#include <string>

#include "tests/game/scene/ScenePictures.h"
#include "tests/game/support/ScriptArchive.h"
#include "tests/support/Headless.h"

namespace {

using scenetest::Bmp;
using scenetest::Pixel;

class ImagePoolTest : public HeadlessTest {
protected:
    // GoogleTest builds a new fixture for each test, so slot numbers start from 0 again and no
    // test sees another's pictures.
    CImagePool pool;
};

TEST_F(ImagePoolTest, AllocationTakesTheLowestFreeSlot) {
    ScriptArchive arc({{"a.bmp", Bmp(4, 3, 1, 2, 3)}});
    EXPECT_EQ(pool.AllocSolid(2, 2, 0, 0, 0), 0);
    EXPECT_EQ(pool.AllocSolid(2, 2, 0, 0, 0), 1);
    EXPECT_EQ(pool.AllocSolid(2, 2, 0, 0, 0), 2);
    // Slots 0 to 2 are taken, so freeing 1 leaves a gap below 3. The first load fills the gap and
    // the second has to go on to 3.
    EXPECT_EQ(pool.Release(1), 0);
    EXPECT_EQ(pool.AllocLoad("a.bmp", arc.Get()), 1);
    // The pool never looks pictures up by name: a second load takes another slot.
    EXPECT_EQ(pool.AllocLoad("a.bmp", arc.Get()), 3);
    EXPECT_EQ(pool.GetEntry(3)->refCount, 1);
    EXPECT_STREQ(pool.GetEntry(3)->name, "a.bmp");
    EXPECT_EQ(pool.GetEntry(3)->width, 4);
    EXPECT_EQ(pool.GetEntry(3)->height, 3);
    // (3, 2) is the last pixel of the 4 by 3 picture, with red in the high byte: 1, 2, 3 reads as
    // 0x010203.
    EXPECT_EQ(Pixel(*pool.GetSurface(3), 3, 2), 0x010203u);
}

TEST_F(ImagePoolTest, AFullPoolRefusesBothAllocationsAndChangesNothing) {
    // The 1 by 1 size and the colour 9 differ from both refused requests, so a slot overwritten by
    // either would show in the loop below.
    for (int32_t n = 0; n < CImagePool::kSlots; ++n) ASSERT_EQ(pool.AllocSolid(1, 1, 9, 9, 9), n);
    ScriptArchive arc({{"a.bmp", Bmp(4, 3, 1, 2, 3)}});
    EXPECT_EQ(pool.AllocLoad("a.bmp", arc.Get()), -1);
    EXPECT_EQ(pool.AllocSolid(2, 2, 1, 1, 1), -1);
    for (int32_t n = 0; n < CImagePool::kSlots; ++n) {
        EXPECT_EQ(pool.GetEntry(n)->refCount, 1);
        EXPECT_EQ(pool.GetEntry(n)->width, 1);
        EXPECT_EQ(pool.GetEntry(n)->red, 9);
    }
}

TEST_F(ImagePoolTest, ReleaseCountsDownAndFreesAtZero) {
    struct Row {
        const char* name;
        int32_t count;  // 0: a free slot
        int32_t result;
        bool keepsPicture;
    } rows[] = {
        {"count 1 frees", 1, 0, false},
        {"count 3 keeps", 3, 2, true},
        {"free slot stays free", 0, 0, false},
    };
    for (const Row& r : rows) {
        // The second row leaves slot 7 with a count of 2, and the third needs it free: FreeAll
        // empties slots whatever their count.
        pool.FreeAll();
        if (r.count > 0) pool.CreateSolid(7, r.count, 5, 4, 1, 2, 3);
        EXPECT_EQ(pool.Release(7), r.result) << r.name;
        EXPECT_EQ(pool.GetEntry(7)->refCount, r.result) << r.name;
        EXPECT_EQ(pool.GetSurface(7)->GetWidth(), r.keepsPicture ? 5 : 0) << r.name;
        EXPECT_STREQ(pool.GetEntry(7)->name, r.keepsPicture ? CImagePool::kSolidName : "") << r.name;
        // A freed slot is the next one taken.
        if (!r.keepsPicture) {
            // The pool is empty at this point, so the search from the bottom gives 0.
            EXPECT_EQ(pool.AllocSolid(1, 1, 0, 0, 0), 0) << r.name;
        }
    }
    pool.FreeAll();
    pool.CreateSolid(4, 1, 1, 1, 0, 0, 0);
    EXPECT_EQ(pool.AddRef(4), 2);
    EXPECT_EQ(pool.Release(4), 1);
}

TEST_F(ImagePoolTest, ASolidSlotRecordsItsColourSizeAndTheNoPictureName) {
    ASSERT_EQ(pool.AllocSolid(800, 600, 0, 0, 0), 0);
    const ImageEntry* e = pool.GetEntry(0);
    EXPECT_EQ(e->refCount, 1);
    // "no picture named" in Shift-JIS, terminator included.
    EXPECT_EQ(std::memcmp(e->name, "\x8E\x77\x92\xE8\x96\xB3\x82\xB5", 9), 0);
    EXPECT_EQ(std::strcmp(e->name, CImagePool::kSolidName), 0);
    EXPECT_EQ(e->red + e->green + e->blue, 0);
    EXPECT_EQ(e->width, 800);
    EXPECT_EQ(e->height, 600);

    ASSERT_EQ(pool.AllocSolid(6, 5, 10, 20, 30), 1);
    e = pool.GetEntry(1);
    EXPECT_EQ(std::vector<int>({e->red, e->green, e->blue}), std::vector<int>({10, 20, 30}));
    // 10, 20, 30 are 0x0A, 0x14, 0x1E. The first and the last pixel of the 6 by 5 surface are read
    // to see that the fill reaches both corners.
    EXPECT_EQ(Pixel(*pool.GetSurface(1), 0, 0), 0x0A141Eu);
    EXPECT_EQ(Pixel(*pool.GetSurface(1), 5, 4), 0x0A141Eu);
}

TEST_F(ImagePoolTest, AMissingPictureStillOccupiesItsSlot) {
    ScriptArchive arc({{"a.bmp", Bmp(4, 3, 1, 2, 3)}});
    // The slot number comes back even when the archive has no such picture, so it does not tell
    // whether the load worked; the size of 0 by 0 does.
    ASSERT_EQ(pool.AllocLoad("nothere.bmp", arc.Get()), 0);
    EXPECT_EQ(pool.GetEntry(0)->refCount, 1);
    EXPECT_STREQ(pool.GetEntry(0)->name, "nothere.bmp");
    EXPECT_EQ(pool.GetEntry(0)->width, 0);
    EXPECT_EQ(pool.GetEntry(0)->height, 0);
    EXPECT_EQ(pool.AllocLoad("a.bmp", arc.Get()), 1);
}

// A reload over a solid slot takes the picture's size and zeroes the colour; Free keeps colour
// and size but empties the name and the surface.
TEST_F(ImagePoolTest, LoadAtAGivenSlotAndFree) {
    ScriptArchive arc({{"a.bmp", Bmp(4, 3, 1, 2, 3)}});
    pool.CreateSolid(5, 1, 9, 8, 50, 60, 70);
    // The second argument is the reference count the slot starts with, and it replaces the 1 set
    // by CreateSolid.
    EXPECT_EQ(pool.Load(5, 2, "a.bmp", arc.Get()), 1);
    ImageEntry* e = pool.GetEntry(5);
    EXPECT_EQ(e->refCount, 2);
    EXPECT_EQ(e->width, 4);
    EXPECT_EQ(e->red + e->green + e->blue, 0);

    pool.CreateSolid(6, 1, 9, 8, 50, 60, 70);
    EXPECT_EQ(pool.Free(6), 1);
    e = pool.GetEntry(6);
    EXPECT_EQ(e->refCount, 0);
    EXPECT_STREQ(e->name, "");
    // Size and colour outlive the picture, so only the count tells that a slot is free.
    EXPECT_EQ(e->width, 9);
    EXPECT_EQ(e->height, 8);
    EXPECT_EQ(e->red, 50);
    EXPECT_EQ(pool.GetSurface(6)->GetWidth(), 0);
}

// A layer without a picture holds -1; a damaged save can hold anything.
TEST_F(ImagePoolTest, NumbersOutsideTheSlotsAreRefused) {
    for (const int32_t n : {-1, -100, 100, 1000}) {
        EXPECT_EQ(pool.GetEntry(n), nullptr) << n;
        EXPECT_EQ(pool.GetSurface(n), nullptr) << n;
        EXPECT_EQ(pool.AddRef(n), 0) << n;
        EXPECT_EQ(pool.Release(n), 0) << n;
        EXPECT_EQ(pool.Load(n, 1, "a.bmp", nullptr), 0) << n;
        EXPECT_EQ(pool.CreateSolid(n, 1, 2, 2, 0, 0, 0), 0) << n;
        EXPECT_EQ(pool.Free(n), 0) << n;
    }
    EXPECT_NE(pool.GetEntry(99), nullptr);
    // Slot 0 is still free, so none of the refused CreateSolid calls fell back to another slot.
    EXPECT_EQ(pool.AllocSolid(1, 1, 0, 0, 0), 0);
}

}  // namespace
