#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/file/ArchiveCache.h"
#include "tests/support/Headless.h"

namespace {

class ArchiveCacheTest : public HeadlessTest {
protected:
    // Each record gets its own time stamp: the clock moves on between adds.
    uint32_t Add(const char* name, uint32_t size) {
        std::vector<char> data(size, name[0]);
        nuv::headless::Advance(10);
        return cache.Add(name, data.data(), size);
    }
    std::string Names() const {
        std::string s;
        for (const char* n : {"a", "b", "c", "d", "big"})
            if (cache.Contains(n)) s += std::string(s.empty() ? "" : ",") + n;
        return s;
    }
    CArchiveCache cache;
};

TEST_F(ArchiveCacheTest, OffWithLimitZero) {
    cache.SetLimit(0);
    EXPECT_EQ(Add("a", 10), 0u);
    EXPECT_EQ(cache.Find("a"), 0u);
    EXPECT_EQ(cache.GetTotal(), 0u);
}

TEST_F(ArchiveCacheTest, AddFindGet) {
    EXPECT_EQ(cache.GetLimit(), 20000000u);
    EXPECT_EQ(Add("a", 4), 0u);
    EXPECT_EQ(Add("a", 4), 1u);
    EXPECT_EQ(cache.Find("A"), 0u);  // exact bytes, unlike the archive index
    uint32_t at = cache.Find("a");
    ASSERT_NE(at, 0u);
    char out[6] = {'x', 'x', 'x', 'x', 'x', 'x'};
    cache.Get(at, out, 6);  // longer than the record: the rest is zeros
    EXPECT_EQ(std::string(out, 6), std::string("aaaa\0\0", 6));
    cache.Clear();
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(cache.GetTotal(), 0u);
}

TEST_F(ArchiveCacheTest, EvictsTheLeastUsedThenTheOldest) {
    cache.SetLimit(100);
    Add("a", 40);
    Add("b", 40);
    Add("c", 40);  // a is the oldest of the two unused records
    EXPECT_EQ(Names(), "b,c");
    cache.Get(cache.Find("b"), std::vector<char>(40).data(), 40);
    Add("d", 40);  // c is unused, b was read once
    EXPECT_EQ(Names(), "b,d");
    EXPECT_EQ(cache.GetTotal(), 80u);
}

TEST_F(ArchiveCacheTest, RecordLargerThanTheLimitIsNotKept) {
    cache.SetLimit(100);
    Add("a", 40);
    EXPECT_EQ(Add("big", 150), 0u);
    EXPECT_EQ(Names(), "a");
    EXPECT_EQ(cache.GetTotal(), 40u);
    cache.SetLimit(10);
    cache.Evict();
    EXPECT_EQ(cache.GetCount(), 0u);
    EXPECT_EQ(cache.GetTotal(), 0u);
}

}  // namespace
