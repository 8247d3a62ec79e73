// The index kernel's tick caches: which record a tick of a number starts
// from, repeats folding into the cached record, the order of the numbers,
// across the chunks the records lie in.
#include "markets/index/IDXTickCache.h"
#include "tickfile/IndexTickFileFormat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <map>

using N_ApKernel::N_Kernel::C_IDXTickCache;
using N_ApKernel::N_Kernel::T_IDX_BSTick;
using N_ApKernel::N_Kernel::T_IDX_Tick;
using N_ApKernel::N_Kernel::T_IDX_TSTick;

namespace {

// One tick of a case: its number, whether it continues the previous tick,
// the price written into its record, and what the record held before.
struct T_Step {
    uint32_t dwNumber;
    bool bContinues;
    int32_t iPrice;
    bool bRepeat;          // expected
    int32_t iStartPrice;   // expected: the price the record held when taken
};

struct T_Case {
    const char* pszName;
    std::vector<T_Step> vSteps;
    std::vector<uint32_t> vNumbers;  // expected order afterwards
};

const T_Case kCases[] = {
    {"FirstNumberStartsFromZeros", {{5, true, 100, false, 0}}, {5}},
    {"NewNumberContinuesTheHighest", {{0, true, 100, false, 0}, {1, true, 110, false, 100}, {2, true, 120, false, 110}},
     {0, 1, 2}},
    {"AfterTheCloseANewNumberStartsFromZeros", {{0, true, 100, false, 0}, {1, false, 110, false, 0}}, {0, 1}},
    {"RepeatFoldsIntoItsOwnRecord",
     {{0, true, 100, false, 0}, {1, true, 110, false, 100}, {0, true, 105, true, 100}, {2, true, 120, false, 110}},
     {0, 1, 2}},
    {"LateLowerNumberStartsFromTheHighestAndKeepsTheOrder",
     {{0, true, 100, false, 0}, {4, true, 140, false, 100}, {2, true, 120, false, 140}, {5, true, 150, false, 140},
      {2, true, 121, true, 120}},
     {0, 2, 4, 5}},
    {"NumbersWithGaps", {{10, true, 1, false, 0}, {1000, true, 2, false, 1}, {100000, true, 3, false, 2}},
     {10, 1000, 100000}},
};

class IDXTickCacheCases : public ::testing::TestWithParam<T_Case> {};

TEST_P(IDXTickCacheCases, RecordsOfTheNumbers) {
    C_IDXTickCache<T_IDX_Tick> cache;
    int i = 0;
    for (const T_Step& s : GetParam().vSteps) {
        SCOPED_TRACE(i++);
        bool bRepeat = true;
        T_IDX_Tick& t = cache.rRecord("M_010300", s.dwNumber, s.bContinues, bRepeat);
        EXPECT_EQ(bRepeat, s.bRepeat);
        EXPECT_EQ(t.iPrice, s.iStartPrice);
        t.iPrice = s.iPrice;
    }
    EXPECT_EQ(cache.vNumbers("M_010300"), GetParam().vNumbers);
}

INSTANTIATE_TEST_SUITE_P(Cases, IDXTickCacheCases, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<T_Case>& i) { return std::string(i.param.pszName); });

// A day of several chunks: every record keeps its values, a number inserted
// near the front moves the later ones across the chunk borders intact, and
// the ids are apart.
TEST(IDXTickCache, ManyChunksKeepEveryRecord) {
    C_IDXTickCache<T_IDX_BSTick> cache;
    bool bRepeat = false;
    const uint32_t n = 5 * C_IDXTickCache<T_IDX_BSTick>::kChunk + 7;
    for (uint32_t i = 1; i <= n; ++i) {
        T_IDX_BSTick& t = cache.rRecord("M_010300", 2 * i, true, bRepeat);
        ASSERT_FALSE(bRepeat);
        t.aiOrderStat[59] = static_cast<int32_t>(i);
    }
    cache.rRecord("M_010300", 1, false, bRepeat).aiOrderStat[59] = -1;
    cache.rRecord("M_020300", 2, true, bRepeat).aiOrderStat[59] = -2;
    EXPECT_FALSE(bRepeat) << "another id's numbers are its own";
    const std::vector<uint32_t> v = cache.vNumbers("M_010300");
    ASSERT_EQ(v.size(), n + 1);
    EXPECT_EQ(v.front(), 1u);
    EXPECT_EQ(v.back(), 2 * n);
    for (uint32_t i = 1; i <= n; ++i) {
        EXPECT_EQ(cache.rRecord("M_010300", 2 * i, true, bRepeat).aiOrderStat[59], static_cast<int32_t>(i));
        ASSERT_TRUE(bRepeat);
    }
    EXPECT_EQ(cache.rRecord("M_010300", 1, true, bRepeat).aiOrderStat[59], -1);
    EXPECT_EQ(cache.rRecord("M_020300", 2, true, bRepeat).aiOrderStat[59], -2);
    EXPECT_EQ(cache.rRecord("M_010300", 2 * n + 2, true, bRepeat).aiOrderStat[59], static_cast<int32_t>(n))
        << "a new number continues the highest, not the last inserted";
    cache.vClear();
    EXPECT_EQ(cache.uIdCount(), 0u);
    EXPECT_EQ(cache.rRecord("M_010300", 4, true, bRepeat).aiOrderStat[59], 0);
    EXPECT_FALSE(bRepeat) << "the market clear forgets the day";
}

// Days played against a plain map of the same rules: in order, with late
// numbers and repeats reaching far back into the packed chunks, numbers in
// the gaps between chunks, a chunk grown past twice its size by late
// numbers, steps of either sign and the extreme values. Every record and the
// order of the numbers must come back as written.
struct T_DayCase {
    const char* pszName;
    uint32_t dwTicks;      // numbers handed out in order
    uint32_t dwStride;     // between two numbers in order
    uint32_t dwLateEvery;  // every so many ticks a late number (0: none)
    uint32_t dwRepeatEvery;
    bool bExtremes;        // fields jump between INT32_MIN, INT32_MAX and 0
    uint32_t dwLateSpan;   // late numbers only among the first so many (0: all)
};

const T_DayCase kDays[] = {
    {"InOrder", 1000, 1, 0, 0, false, 0},
    {"RepeatsFarBack", 1000, 1, 0, 3, false, 0},
    {"LateNumbersIntoTheGaps", 1500, 4, 2, 0, false, 0},
    {"LateNumbersAndRepeats", 2000, 3, 5, 7, false, 0},
    {"ExtremeValues", 700, 2, 9, 4, true, 0},
    {"OneChunkGrowsPastTwiceItsSize", 600, 50, 1, 5, false, 64 * 50},
};

class IDXTickCacheDays : public ::testing::TestWithParam<T_DayCase> {};

TEST_P(IDXTickCacheDays, EveryRecordComesBackAsWritten) {
    const T_DayCase& c = GetParam();
    C_IDXTickCache<T_IDX_BSTick> cache;
    std::map<uint32_t, T_IDX_BSTick> model;
    uint32_t dwSeed = 12345;
    auto uNext = [&] { return dwSeed = dwSeed * 1103515245u + 12345u; };
    auto vWrite = [&](T_IDX_BSTick& t, uint32_t dwStep) {
        // A few fields change a little, as ticks do; some jump.
        t.iTime += 1;
        t.iPrice += static_cast<int32_t>(uNext() % 21) - 10;
        // The step wraps as the cache's unsigned differences do: a field may
        // stand at an extreme (the delta is drawn before the field, as before).
        const uint32_t dwDelta = uNext() % 2000 - 1000u;
        const uint32_t dwField = uNext() % 60;
        t.aiOrderStat[dwField] = static_cast<int32_t>(static_cast<uint32_t>(t.aiOrderStat[dwField]) + dwDelta);
        if (c.bExtremes) {
            const int32_t a[] = {INT32_MIN, INT32_MAX, 0, -1};
            t.iTotalAmount = a[dwStep % 4];
            t.aiOrderStat[59] = a[(dwStep + 1) % 4];
        }
    };
    // One tick the way the kernel builds it, on both.
    auto vTick = [&](uint32_t n, uint32_t dwStep) {
        bool bRepeat = false;
        const bool bContinues = dwStep % 97 != 0;
        T_IDX_BSTick& t = cache.rRecord("M_010300", n, bContinues, bRepeat);
        auto it = model.find(n);
        ASSERT_EQ(bRepeat, it != model.end()) << "number " << n;
        if (it == model.end()) {
            const T_IDX_BSTick tStart = bContinues && !model.empty() ? model.rbegin()->second : T_IDX_BSTick{};
            it = model.emplace(n, tStart).first;
        }
        ASSERT_EQ(std::memcmp(&t, &it->second, sizeof t), 0) << "number " << n << " started from another record";
        vWrite(t, dwStep);
        it->second = t;
    };
    uint32_t dwHigh = 1000;
    for (uint32_t i = 1; i <= c.dwTicks; ++i) {
        dwHigh += c.dwStride;
        vTick(dwHigh, i);
        if (c.dwLateEvery && i % c.dwLateEvery == 0) {
            const uint32_t dwSpan = c.dwLateSpan ? std::min(c.dwLateSpan, dwHigh - 1000) : dwHigh - 1000;
            vTick(1000 + uNext() % dwSpan, i);
        }
        if (c.dwRepeatEvery && i % c.dwRepeatEvery == 0) {
            auto it = model.begin();
            std::advance(it, uNext() % model.size());
            vTick(it->first, i);
        }
        if (::testing::Test::HasFatalFailure()) return;
    }
    vTick(1, 0);  // below every number
    if (::testing::Test::HasFatalFailure()) return;
    std::vector<uint32_t> vWant;
    for (const auto& [n, t] : model) vWant.push_back(n);
    EXPECT_EQ(cache.vNumbers("M_010300"), vWant);
    for (const auto& [n, want] : model) {
        bool bRepeat = false;
        const T_IDX_BSTick& t = cache.rRecord("M_010300", n, true, bRepeat);
        ASSERT_TRUE(bRepeat) << n;
        ASSERT_EQ(std::memcmp(&t, &want, sizeof t), 0) << "number " << n;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, IDXTickCacheDays, ::testing::ValuesIn(kDays),
                         [](const ::testing::TestParamInfo<T_DayCase>& i) { return std::string(i.param.pszName); });

// A record whose size is not a multiple of 8 fields (the trade statistics:
// 13) packs its last field too; two ids interleaved stay apart.
TEST(IDXTickCache, LastFieldOfAnOddRecordAndInterleavedIds) {
    C_IDXTickCache<T_IDX_TSTick> cache;
    bool bRepeat = false;
    const uint32_t n = 3 * C_IDXTickCache<T_IDX_TSTick>::kChunk;
    for (uint32_t i = 0; i < n; ++i) {
        cache.rRecord("M_010300", i, true, bRepeat).aiTradeStat[11] = static_cast<int32_t>(i * 1000);
        cache.rRecord("M_020300", i, true, bRepeat).aiTradeStat[11] = -static_cast<int32_t>(i);
    }
    for (uint32_t i = 0; i < n; ++i) {
        EXPECT_EQ(cache.rRecord("M_010300", i, true, bRepeat).aiTradeStat[11], static_cast<int32_t>(i * 1000));
        EXPECT_EQ(cache.rRecord("M_020300", i, true, bRepeat).aiTradeStat[11], -static_cast<int32_t>(i));
    }
}

}  // namespace
