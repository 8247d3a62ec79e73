// The foreign investor table's rows: the rates of the issued, remaining and
// held lots, the computation from the stocks' ring files over a day range
// with its result file, the sort, the subtotal and the printout's lines.
#include "support/StatTableFixture.h"

#include "history/RingFileFormat.h"
#include "screens/statistics/TableTWF.h"
#include "screens/statistics/TwfTableScreen.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace stattest;

namespace {

std::string sPercent(float f) {
    char sz[16];
    std::snprintf(sz, sizeof sz, "%.2f", f * 100.0);
    return sz;
}

TEST(TwfRates, TheBaseIsTheIssuedLotsUnlessRemainingAndHeldExceedThem) {
    struct T_Case {
        uint32_t dwIssued, dwRemain, dwHeld;
        const char *pszRemain, *pszHold, *pszLimit;
    };
    for (const T_Case& c : {T_Case{10000, 3000, 5000, "30.00", "50.00", "80.00"},
                            T_Case{10000, 4000, 8000, "33.33", "66.67", "100.00"},
                            T_Case{0, 0, 0, "0.00", "0.00", "0.00"},
                            T_Case{0, 1000, 3000, "25.00", "75.00", "100.00"}}) {
        SCOPED_TRACE(std::to_string(c.dwIssued) + "/" + std::to_string(c.dwRemain) + "/" + std::to_string(c.dwHeld));
        float fRemain = -1, fHold = -1;
        vTwfRates(c.dwIssued, c.dwRemain, c.dwHeld, fRemain, fHold);
        EXPECT_EQ(c.pszRemain, sPercent(fRemain));
        EXPECT_EQ(c.pszHold, sPercent(fHold));
        EXPECT_EQ(c.pszLimit, sPercent(fHold + fRemain));
    }
}

T_TWFInput tTwf(int iDay, int32_t lIssued, int32_t lRemain, int32_t lHeld, int16_t nReason) {
    T_TWFInput r{};
    r.sDay = static_cast<int16_t>(iDay);
    r.lCapital = lIssued;
    r.alValue[0] = lRemain;
    r.alValue[2] = lHeld;
    r.sValue = nReason;
    return r;
}

class TableTWFTest : public C_StatTableTest {
protected:
    void SetUp() override {
        C_StatTableTest::SetUp();
        vInstallNames({{0, 0x0101, "1101", "台泥"}, {0, 0x0102, "1102", "亞泥"}, {0, 0x0103, "1103", "嘉泥"},
                       {1, 0x0201, "5347", "世界"}});
        // 1101: records around the range; 1102: its ring starts inside the range; 1103: none.
        vWriteTwf("1101", {tTwf(16798, 10000, 3500, 4000, 2), tTwf(16800, 10000, 3400, 4100, 0),
                           tTwf(16805, 10000, 3200, 4600, 1), tTwf(16808, 10000, 3000, 5000, 3),
                           tTwf(16810, 10000, 1000, 7000, 4)});
        vWriteTwf("1102", {tTwf(16803, 20000, 9000, 1000, 0), tTwf(16807, 20000, 8000, 1500, 0)});
        vWriteTwf("5347", {tTwf(16808, 5000, 100, 200, 0)});
    }
    // Day by day, as the conversion stores them (the header takes the issued lots).
    static void vWriteTwf(const char* pszCode, const std::vector<T_TWFInput>& v) {
        C_FILE_TWF f;
        for (const T_TWFInput& r : v) ASSERT_TRUE(f.bWriteRecord(pszCode, &r, r.sDay)) << pszCode << " " << r.sDay;
        f.vClose();
    }
    C_StatusTexts m_tStatus;
    C_TradingHours m_tHours;
};

TEST_F(TableTWFTest, ARangeGivesEveryListedStockARowAndItsResultFile) {
    std::vector<T_TwfTableRecord> v(static_cast<size_t>(iGetOldKindCount(0)));
    ASSERT_EQ(3u, v.size());
    C_TABLE_FILE_TWF f(0);
    T_ResultArray t = T_ResultArray::tOf(v);
    // The screen asks for the day before the start: the range 16801-16808.
    ASSERT_EQ(3, f.iGetResults(16800, 16808, t));
    EXPECT_FALSE(vFileBytes("TWF\\41A041A8.TBX").empty());

    EXPECT_EQ(0x0101, v[0].wCode);
    EXPECT_EQ(10000u, +v[0].dwIssued);
    EXPECT_EQ(3000u, +v[0].dwRemain);
    EXPECT_EQ(5000u, +v[0].dwHeld);
    // Measured from the last record on or before day 16800.
    EXPECT_EQ(900, +v[0].lChange);
    EXPECT_EQ(3, +v[0].nReason);
    EXPECT_EQ("80.00", sPercent(v[0].fLimitRate));
    // A ring that starts inside the range: from its oldest record.
    EXPECT_EQ(500, +v[1].lChange);
    EXPECT_EQ(1500u, +v[1].dwHeld);
    // No ring file: the code word and zeros.
    EXPECT_EQ(0x0103, +v[2].wCode);
    EXPECT_EQ(0u, +v[2].dwIssued);
    EXPECT_EQ(0, +v[2].lChange);

    // The second request reads the file back.
    std::vector<T_TwfTableRecord> v2(v.size());
    T_ResultArray t2 = T_ResultArray::tOf(v2);
    ASSERT_EQ(3, C_TABLE_FILE_TWF(0).iGetResults(16800, 16808, t2));
    EXPECT_EQ(0, std::memcmp(v.data(), v2.data(), v.size() * sizeof v[0]));
}

TEST_F(TableTWFTest, OtcStocksHaveTheirOwnFileName) {
    std::vector<T_TwfTableRecord> v(static_cast<size_t>(iGetOldKindCount(1)));
    T_ResultArray t = T_ResultArray::tOf(v);
    ASSERT_EQ(1, C_TABLE_FILE_TWF(1).iGetResults(16800, 16808, t));
    EXPECT_FALSE(vFileBytes("TWF\\41A041A8.TBO").empty());
    EXPECT_EQ(200u, +v[0].dwHeld);
}

TEST_F(TableTWFTest, SortAndSubtotalFollowTheColumnsValues) {
    std::vector<T_TwfTableRecord> v(3);
    T_ResultArray t = T_ResultArray::tOf(v);
    ASSERT_EQ(3, C_TABLE_FILE_TWF(0).iGetResults(16800, 16808, t));
    N_TableTWF::C_DataTWF d;
    d.vSetData(3, v.data(), 0);
    struct T_Case {
        const char* pszColumn;
        std::vector<uint16_t> vOrder;
    };
    for (const T_Case& c : {T_Case{"外資持張增減量", {0x0101, 0x0102, 0x0103}},
                            T_Case{"外資尚可投資張數", {0x0102, 0x0101, 0x0103}},
                            T_Case{"外資持股率", {0x0101, 0x0102, 0x0103}}}) {
        SCOPED_TRACE(c.pszColumn);
        d.vSortByColumn(c.pszColumn);
        std::vector<uint16_t> vGot;
        for (int p = 0; p < 3; ++p) vGot.push_back(static_cast<const T_TwfTableRecord*>(d.pGetRow(p))->wCode);
        EXPECT_EQ(c.vOrder, vGot);
    }
    // The second view counts every row and shows them from the end.
    N_TableTWF::C_DataTWFTwo two(&d);
    EXPECT_EQ(3, two.iGetRowCount());
    EXPECT_EQ(d.pGetRow(2), two.pGetRow(0));
    // INS on ranks 3 and 1: the marks swap and the sums take ranks 1 to 3.
    N_TableTWF::T_TwfSubtotal s;
    s.vInsert(2, d);
    s.vInsert(0, d);
    EXPECT_EQ(0, s.iFromMark);
    EXPECT_EQ(2, s.iToMark);
    EXPECT_EQ(3000 + 8000, s.llRemain);
    EXPECT_EQ(5000 + 1500, s.llHeld);
    EXPECT_EQ(900 + 500, s.llChange);
    EXPECT_TRUE(s.bClearOnMove());
}

TEST_F(TableTWFTest, APrintedReasonOfZeroIsBlank) {
    T_TwfTableRecord r{};
    r.wCode = 0x0101;
    r.dwRemain = 3000;
    r.dwHeld = 5000;
    r.fRemainRate = 0.3f;
    r.fHoldRate = 0.5f;
    r.fLimitRate = 0.8f;
    r.lChange = -12;
    const C_CPRN_TWF prn(0, &r, 1, 16801, 16808, {});
    const std::string s = prn.sLine(0, r);
    EXPECT_NE(std::string::npos, s.find("    30.00%      3000      5000    50.00%       -12    80.00%"));
    EXPECT_EQ(s.size(), s.find("80.00%") + 6) << "no reason column";
    r.nReason = 7;
    EXPECT_EQ(prn.sLine(0, r).size(), s.size() + 7);
}

}  // namespace
