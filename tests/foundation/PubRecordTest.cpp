#include "foundation/Best5Index.h"
#include "foundation/CompactDwords.h"
#include "foundation/PubRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>

namespace {

using T_Record = std::array<uint8_t, T_PubRecord::kSize>;

int32_t iAt(const T_Record& r, int32_t o) {
    int32_t v;
    std::memcpy(&v, r.data() + o, 4);
    return v;
}
void vSet(T_Record& r, int32_t o, int32_t v) { std::memcpy(r.data() + o, &v, 4); }

// Every byte non-zero, so that each cleared and each kept byte shows.
T_Record tFilled(uint16_t wKind) {
    T_Record r;
    for (int i = 0; i < T_PubRecord::kSize; ++i) r[i] = uint8_t(i % 251 + 1);
    std::memcpy(r.data() + 22, &wKind, 2);
    return r;
}

bool bZero(const T_Record& r, int32_t from, int32_t to) {
    for (int32_t i = from; i < to; ++i)
        if (r[i]) return false;
    return true;
}

TEST(PubRecordDailyReset, StockKindsRollTheReference) {
    struct T_Case {
        const char* pszName;
        uint16_t wKind;
        bool bTraded, bForced;
        int32_t iBestFrom;
    };
    for (const T_Case& c : {T_Case{"kind 0 traded", 0, true, false, 152}, T_Case{"kind 1 idle", 1, false, false, 150},
                            T_Case{"kind 6 idle, forced", 6, false, true, 150},
                            T_Case{"kind 254 traded", 254, true, false, 152}}) {
        SCOPED_TRACE(c.pszName);
        T_Record r = tFilled(c.wKind);
        vSet(r, 62, 1000);
        vSet(r, 126, 55);
        vSet(r, 130, 44);
        if (!c.bTraded) {
            for (int32_t o : {90, 94, 102, 126}) vSet(r, o, 0);
        } else {
            vSet(r, 102, 1050);
        }
        const T_Record before = r;
        T_PubRecord::vDailyReset(r.data(), c.bForced);
        const bool bRolls = c.bTraded || c.bForced;
        EXPECT_EQ(iAt(r, 62), bRolls ? iAt(before, 102) : 1000);
        EXPECT_EQ(iAt(r, 130), bRolls ? iAt(before, 126) : 44);
        EXPECT_TRUE(bZero(r, 66, 130));
        EXPECT_TRUE(bZero(r, 134, 138));
        EXPECT_TRUE(bZero(r, 138, 265)) << "day area and best prices";
        EXPECT_TRUE(bZero(r, 60, 62));
        EXPECT_TRUE(bZero(r, 26, 30));
        EXPECT_EQ(iAt(r, 335), c.bForced ? 1000 : iAt(before, 335)) << "the reference before a forced roll";
        EXPECT_EQ(iAt(r, 274), iAt(before, 274));
        EXPECT_EQ(iAt(r, 278), iAt(before, 278));
        EXPECT_EQ(std::memcmp(r.data() + 282, before.data() + 282, 10), 0);
        EXPECT_TRUE(bZero(r, 265, 274));
        EXPECT_TRUE(bZero(r, 292, 335));
        EXPECT_TRUE(bZero(r, 339, 389));
        EXPECT_EQ(std::memcmp(r.data(), before.data(), 26), 0) << "identity kept";
    }
}

TEST(PubRecordDailyReset, OtherKinds) {
    {
        T_Record r = tFilled(2);
        const T_Record before = r;
        T_PubRecord::vDailyReset(r.data(), false);
        EXPECT_EQ(iAt(r, 62), iAt(before, 102));
        EXPECT_TRUE(bZero(r, 138, 146)) << "the 84-byte block";
        EXPECT_TRUE(bZero(r, 166, 247)) << "its best prices";
        EXPECT_EQ(r[150], before[150]) << "the day area stays";
    }
    {
        T_Record r = tFilled(3);
        T_PubRecord::vDailyReset(r.data(), false);
        EXPECT_TRUE(bZero(r, 138, 265));
    }
    {
        T_Record r = tFilled(94);
        const T_Record before = r;
        T_PubRecord::vDailyReset(r.data(), false);
        EXPECT_EQ(std::memcmp(r.data() + 62, before.data() + 62, 265 - 62), 0);
    }
    {
        T_Record r = tFilled(112);
        const T_Record before = r;
        T_PubRecord::vDailyReset(r.data(), false);
        for (int32_t o : {0, 4, 12, 52, 80, 140, 73}) EXPECT_EQ(iAt(r, 62 + o), 0) << o;
        EXPECT_EQ(r[62 + 60], 0);
        EXPECT_EQ(r[62 + 79], 0);
        EXPECT_EQ(iAt(r, 62 + 8), iAt(before, 62 + 8)) << "kept";
        EXPECT_EQ(iAt(r, 62 + 56), iAt(before, 62 + 56)) << "kept";
    }
    {
        T_Record r = tFilled(77);
        const T_Record before = r;
        T_PubRecord::vDailyReset(r.data(), false);
        EXPECT_TRUE(bZero(r, 62, 265));
        EXPECT_EQ(std::memcmp(r.data() + 30, before.data() + 30, 30), 0);
    }
}

TEST(CompactDwords, UnpacksEachWidth) {
    struct T_Case {
        const char* pszName;
        std::vector<uint8_t> aPacked;
        std::vector<uint32_t> vValues;
    };
    // Header bits: 31-30 count width - 1, then 2 bits per value.
    const T_Case cases[] = {
        {"none", {0x00, 0x00, 0x00, 0x00, 0x00}, {}},
        {"one byte", {0x00, 0x00, 0x00, 0x00, 0x01, 0x7F}, {0x7F}},
        {"1, 2, 3, 4 bytes", {0x00, 0x00, 0xC0, 0x06, 0x04, 0x01, 0x02, 0x01, 0x03, 0x02, 0x01, 0x04, 0x03, 0x02, 0x01},
         {0x01, 0x0102, 0x010203, 0x01020304}},
        {"two-byte count", {0x00, 0x00, 0x00, 0x40, 0x02, 0x00, 0x09, 0x08}, {0x09, 0x08}},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        uint32_t a[17] = {};
        std::memcpy(a, c.aPacked.data(), c.aPacked.size());
        const uint32_t dwHeader = a[0];
        ASSERT_TRUE(vUnpackCompactDwords(a));
        EXPECT_EQ(a[0], dwHeader);
        ASSERT_EQ(a[1], c.vValues.size());
        for (size_t i = 0; i < c.vValues.size(); ++i) EXPECT_EQ(a[2 + i], c.vValues[i]) << i;
    }
    uint32_t full[17] = {0xFFFFFFFFu >> 2, 15};
    for (int i = 0; i < 15; ++i) std::memset(reinterpret_cast<uint8_t*>(full) + 5 + 4 * i, i + 1, 4);
    ASSERT_TRUE(vUnpackCompactDwords(full)) << "fifteen 4-byte values fill the buffer";
    EXPECT_EQ(full[16], 0x0F0F0F0Fu);
    uint32_t bad[17] = {0, 16};
    EXPECT_FALSE(vUnpackCompactDwords(bad)) << "a count of 16 is refused";
    EXPECT_EQ(bad[1], 16u);
}

TEST(Best5Index, TwoBinarySearches) {
    C_Best5Index index({{0x0200, {30, 10, 20}}, {0x0100, {5}}, {0x0200, {15}}});
    EXPECT_EQ(index.iGroupCount(), 2);
    EXPECT_EQ(index.iFind(0x0200, 10), 0);
    EXPECT_EQ(index.iFind(0x0200, 15), 1);
    EXPECT_EQ(index.iFind(0x0200, 30), 3);
    EXPECT_EQ(index.iFind(0x0100, 5), 0);
    EXPECT_EQ(index.iFind(0x0300, 5), -1) << "unknown group";
    EXPECT_EQ(index.iFind(0x0200, 11), -1) << "unknown code";
    EXPECT_EQ(C_Best5Index().iFind(0, 0), -1);
}

}  // namespace
