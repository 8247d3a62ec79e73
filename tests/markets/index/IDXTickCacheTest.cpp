// The index kernel's tick caches: which record a tick of a number starts
// from, repeats folding into the cached record, the order of the numbers,
// across the chunks the records lie in.
#include "markets/index/IDXTickCache.h"
#include "tickfile/IndexTickFileFormat.h"

#include <gtest/gtest.h>

using N_ApKernel::N_Kernel::C_IDXTickCache;
using N_ApKernel::N_Kernel::T_IDX_BSTick;
using N_ApKernel::N_Kernel::T_IDX_Tick;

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

}  // namespace
