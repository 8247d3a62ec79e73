/*
 * Checks time conversion in both directions between Unix seconds and the 64-bit count of 100 ns
 * units, then the packing into DOS date and time words. The comparison tests build on that: two
 * stamps are equal when they lie within one 2-second DOS step, and stamps with no DOS form are
 * judged more coarsely. The last test sends stamps through a real file. The fixture fixes the time
 * zone, because DOS fields hold local time.
 */
#include "foundation/FileTime.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>

namespace {

class FileTimeTest : public ::testing::Test {
protected:
    // tzset makes the C library take up the new TZ. Without a fixed zone (UTC+8 here) the expected
    // DOS fields and the local-midnight case would change with the machine.
    void SetUp() override {
        ::setenv("TZ", "Asia/Taipei", 1);
        ::tzset();
    }
};

// 2024-03-05 10:20:30 in Taipei.
constexpr int64_t kBase = 1709605230;

}  // namespace

TEST_F(FileTimeTest, UnixSecondsConvertExactly) {
    EXPECT_EQ(W_FileTime::FromUnix(0).ullValue(), 116444736000000000ULL);
    // The nanoseconds are a multiple of 100, so the 100 ns count loses nothing on the way back.
    T_FileTime t = W_FileTime::FromUnix(kBase, 123456700);
    int64_t s, ns;
    W_FileTime::vToUnix(t, s, ns);
    EXPECT_EQ(s, kBase);
    EXPECT_EQ(ns, 123456700);
    // Stamps past what the count holds (a transferred file's time from
    // outside) are held at its bounds, where the product overflowed.
    const struct {
        // 1837468647982 s plus the 11644473600 s from 1601 to 1970, times 10^7, passes 2^64 and
        // would wrap to 44387142110448384, a believable positive count. -11644473601 s is one
        // second before 1601, so it gives 0.
        int64_t llSeconds, llNanoseconds;
        uint64_t ullValue;
    } kEdges[] = {
        {INT64_MAX, 0, uint64_t(INT64_MAX)},
        {1837468647982, 0, uint64_t(INT64_MAX)},
        {INT64_MIN, 0, 0},
        {-11644473601, 0, 0},
        {0, INT64_MAX, 116444736000000000ULL + uint64_t(INT64_MAX / 100)},
    };
    for (const auto& c : kEdges)
        EXPECT_EQ(W_FileTime::FromUnix(c.llSeconds, c.llNanoseconds).ullValue(), c.ullValue) << c.llSeconds;
}

TEST_F(FileTimeTest, DosTimeIsLocalTime) {
    uint16_t d, t;
    ASSERT_TRUE(W_FileTime::bToDosDateTime(W_FileTime::FromUnix(kBase), d, t));
    EXPECT_EQ(d, ((2024 - 1980) << 9) | (3 << 5) | 5);
    // DOS time keeps seconds halved: 30 is stored as 15.
    EXPECT_EQ(t, (10 << 11) | (20 << 5) | 15);
    EXPECT_FALSE(W_FileTime::bToDosDateTime(W_FileTime::FromUnix(0), d, t));  // 1970: before DOS time
}

TEST_F(FileTimeTest, TimesWithinOneDosStepCountAsTheSame) {
    struct Case {
        int64_t llA, llB;
        bool bSame;
    };
    // With 20:59 and 21:01 the packed time words differ by 3 (29 against 32 in the low bits), so
    // plain subtraction of the words would call them different.
    const Case cases[] = {
        {kBase, kBase, true},
        {kBase, kBase + 1, true},
        {kBase, kBase + 2, true},
        {kBase + 2, kBase, true},
        {kBase, kBase + 4, false},
        {kBase + 4, kBase, false},
        {kBase + 29, kBase + 31, true},        // 2 s apart across a minute
        {kBase - 37230 - 2, kBase - 37230, true},  // 2 s apart across local midnight
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.llA) + " " + std::to_string(c.llB));
        int r = W_FileTime::iCompare(W_FileTime::FromUnix(c.llA), W_FileTime::FromUnix(c.llB));
        EXPECT_EQ(r == 0, c.bSame);
    }
    EXPECT_LT(W_FileTime::iCompare(W_FileTime::FromUnix(kBase), W_FileTime::FromUnix(kBase + 100)), 0);
}

TEST_F(FileTimeTest, OutsideDosTimeTheHighHalvesDecide) {
    T_FileTime a = W_FileTime::FromUnix(0), b = a;
    b.dwLowDateTime += 1000;
    if (b.dwLowDateTime < a.dwLowDateTime) --b.dwHighDateTime;
    EXPECT_EQ(W_FileTime::iCompare(a, b), 0);
    // One step of the high half is 2^32 units of 100 ns, about 429 seconds.
    b.dwHighDateTime += 1;
    EXPECT_NE(W_FileTime::iCompare(a, b), 0);
}

TEST_F(FileTimeTest, SetAndGetAccessAndWriteTimesOfAFile) {
    std::string path = ::testing::TempDir() + "/tq-ft-" + std::to_string(::getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    W_FileTime ft;
    T_FileTime access = W_FileTime::FromUnix(kBase, 500), write = W_FileTime::FromUnix(kBase + 60, 1200);
    ASSERT_TRUE(ft.bSetTimes(path, nullptr, &access, &write));
    T_FileTime c, a, w;
    ASSERT_TRUE(ft.bGetTimes(path, &c, &a, &w));
    EXPECT_EQ(a.ullValue(), access.ullValue());
    EXPECT_EQ(w.ullValue(), write.ullValue());
    EXPECT_NE(c.ullValue(), 0u);
    std::remove(path.c_str());
    EXPECT_FALSE(ft.bGetTimes(path, &c, &a, &w));
    EXPECT_FALSE(ft.bSetTimes(path, nullptr, &access, &write));
}
