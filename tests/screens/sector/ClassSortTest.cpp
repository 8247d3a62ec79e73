// The category grid's sort by a column title.
#include "screens/sector/ClassQuoData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace N_ClassQuo;

namespace {

// Checks vSortClassRows by filling a C_Rows from short sector records, sorting it by a title and
// reading the codes back through pGetRow. The sort works on the index in m_aSortIndex. It takes
// the manual-sort switch by reference and may clear it, so the tests check the switch as well as
// the order.
struct T_Sector {
    const char* pszCode;
    int32_t iAmplitude, iDayHigh;
    uint8_t byNewHigh;
};

class C_Rows : public C_ClassQuoData {
public:
    explicit C_Rows(const std::vector<T_Sector>& v) : C_ClassQuoData(0, T_ClassQuoSettings{}, ::testing::TempDir()) {
        for (const T_Sector& t : v) {
            T_ClassQuoRow r;
            std::strncpy(r.code, t.pszCode, sizeof r.code - 1);
            r.amplitude = t.iAmplitude;
            r.dayHigh = t.iDayHigh;
            r.atNewHigh = t.byNewHigh;
            m_aRows.push_back(r);
        }
    }
    // Both overrides are empty, so the rows hold just what the constructor put in.
    void vReadClassHighLow() override {}
    void vResetHighLowIfIdle() override {}
    // Goes through pGetRow instead of m_aRows, so the codes come in sorted order and not in the
    // order they were added.
    std::vector<std::string> vCodes() {
        std::vector<std::string> v;
        for (int32_t i = 0; i < iGetRowCount(); ++i) v.push_back(static_cast<T_ClassQuoRow*>(pGetRow(i))->code);
        return v;
    }
};

using V = std::vector<std::string>;

}  // namespace

TEST(ClassSort, ByTitleAndDirection) {
    // The same rows serve all cases, so each sort starts from the order the last one left. By 振幅
    // ascending, 50, 100, 200, 300 gives 0240, 0140, 0141, 0142.
    C_Rows d({{"0142", 300, 120, 1}, {"0140", 100, -10000, 0}, {"0141", 200, 250, 1}, {"0240", 50, 80, 0}});
    struct T_Case {
        const char* pszTitle;
        uint8_t byAscending;
        V vOrder;
        uint8_t byOnAfter;
    } const cases[] = {
        {"振幅", 1, {"0240", "0140", "0141", "0142"}, 1},
        {"振幅", 0, {"0142", "0141", "0140", "0240"}, 1},
        // 代碼 is ascending both ways.
        {"代碼", 1, {"0140", "0141", "0142", "0240"}, 1},
        {"代碼", 0, {"0140", "0141", "0142", "0240"}, 1},
        // The sectors at a new high first, highest first; descending: the others first.
        {"創今高", 1, {"0141", "0142", "0140", "0240"}, 1},
        {"創今高", 0, {"0240", "0140", "0142", "0141"}, 1},
    };
    for (const T_Case& c : cases) {
        // Set again for each case, since the call can change it.
        uint8_t byOn = 1;
        vSortClassRows(d, c.pszTitle, byOn, c.byAscending);
        if (std::string(c.pszTitle) == "創今高" && !c.byAscending) {
            // The unmarked rows keep no defined order among themselves.
            V v = d.vCodes();
            // Descending puts the marked sectors last, with the day high of 120 before 250.
            EXPECT_EQ(V(v.begin() + 2, v.end()), (V{"0142", "0141"}));
        } else if (std::string(c.pszTitle) == "創今高") {
            V v = d.vCodes();
            EXPECT_EQ(V(v.begin(), v.begin() + 2), (V{"0141", "0142"}));
        } else {
            EXPECT_EQ(d.vCodes(), c.vOrder) << c.pszTitle << int(c.byAscending);
        }
        EXPECT_EQ(byOn, c.byOnAfter) << c.pszTitle;
    }
    // 買賣氣 has no sort key: the manual sort goes off; 名稱 and no rows change nothing.
    uint8_t byOn = 1;
    vSortClassRows(d, "買賣氣", byOn, 1);
    EXPECT_EQ(byOn, 0);
    // Taken after the 買賣氣 call, so the comparison below covers the 名稱 call alone.
    const std::vector<int32_t> v = d.m_aSortIndex;
    byOn = 1;
    vSortClassRows(d, "名稱", byOn, 1);
    EXPECT_EQ(d.m_aSortIndex, v);
    EXPECT_EQ(byOn, 1);
    C_Rows empty({});
    vSortClassRows(empty, "振幅", byOn, 1);
    EXPECT_TRUE(empty.m_aSortIndex.empty());
}
