#include "ColumnProbe.h"
#include "support/FakeHub.h"
#include "SignalFixtures.h"

#include "gui/QuoteCellFormat.h"
#include "quotefields/QuoteFieldRegistry.h"
#include "quotefields/QuoteFieldSettings.h"
#include "quotefields/RsvDifSignalItems.h"

#include <gtest/gtest.h>

#include <memory>

using N_GUI::N_Controls::T_CellInfo;
using N_Quote::T_QuoteRow;
using N_Quote::C_Quote_Field::C_Field_Base;
using N_Quote::C_Quote_Field::pNewRsvDifSignalItem;

namespace {

constexpr int32_t E_RsvDifSignalItems = N_GUI::N_Controls::GRID_NO_COLOR;
constexpr int32_t kRsvDifSignalItemsToday = kSignalToday;
constexpr int32_t kRsvDifSignalItemsNow = kSignalNow;
constexpr int32_t kRsvDifSignalItemsYesterday = kSignalYesterday;

// Close 51.50, open 50.00, high 52.00 (0.96% above), low 49.50, reference 50.00.
const std::map<int32_t, int32_t> kRsvDifSignalItemsInts = {{3, 2}, {6, 5150}, {7, 5000}, {8, 5200}, {9, 4950}, {12, 5000}, {62, kRsvDifSignalItemsNow}};

// MA1..MA5 51.00 ... 47.00 (gaps 1.00) over the day before's 50.95 ... 46.99
// (gaps 0.99): every test 5, level 4.
const double kMa[5] = {51.0, 50.0, 49.0, 48.0, 47.0};
const double kPrevBull[5] = {50.95, 49.96, 48.97, 47.98, 46.99};
// The day before at 50.95, 50.00, ...: MA2 not rising, level 1.
const double kPrevFlat[5] = {50.95, 50.00, 48.97, 47.98, 46.99};

T_DIFRecord tDif() { return tSignalDayDif(); }

T_RSVRecord tRsvDifSignalItemsRsv() { return tSignalDayRsv(); }

class RsvDifSignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        N_GUI::N_Controls::rQuoteCellSettings() = N_GUI::N_Controls::T_QuoteCellSettings();
        N_Quote::rQuoteFieldSettings() = N_Quote::T_QuoteFieldSettings();
        N_Quote::rQuoteFieldSettings().iDayRsvBars = 9;
        m_key = tStockKey(0, 2330);
        vSetBoard(0);
        vSetAverages(kPrevFlat);
    }
    void TearDown() override {
        N_GUI::N_Controls::rQuoteCellSettings() = N_GUI::N_Controls::T_QuoteCellSettings();
        N_Quote::rQuoteFieldSettings() = N_Quote::T_QuoteFieldSettings();
    }
    void vSetBoard(int32_t iBoard) {
        T_FakeCommodity& c = m_hub.rAdd(iBoard, m_key);
        c.mInt = kRsvDifSignalItemsInts;
        c.mText = {{1, "2330"}};
        m_hub.m_mDIF[iBoard]["2330"]["日DIF"] = tDif();
        m_hub.m_mRSV[iBoard]["2330"]["日RSV"] = tRsvDifSignalItemsRsv();
        m_iBoard = iBoard;
    }
    void vSetAverages(const double (&prev)[5]) {
        T_FakeCommodity& c = m_hub.rAdd(m_iBoard, m_key);
        for (int k = 0; k < 5; ++k) {
            c.mDouble[33 + 3 * k] = kMa[k];
            c.mDouble[34 + 3 * k] = prev[k];
        }
    }
    std::map<int32_t, int32_t>& rInts() { return m_hub.rAdd(m_iBoard, m_key).mInt; }
    T_DIFRecord& rDif() { return m_hub.m_mDIF[m_iBoard]["2330"]["日DIF"]; }
    T_RSVRecord& rRsv() { return m_hub.m_mRSV[m_iBoard]["2330"]["日RSV"]; }
    T_ColumnProbe tSee(const char* pszName) { return tProbeColumn(pszName, m_key, m_iBoard); }
    int32_t iValue(const char* pszName) { return tSee(pszName).iValue; }
    C_FakeHub m_hub;
    T_StockInfoKeys m_key;
    int32_t m_iBoard = 0;
};

const char* const kFlags[] = {"標上", "轉上", "強上", "直上", "振高上", "極上", "極簡上", "端上", "錦上",
                              "簡1",  "簡2",  "微上", "基上", "順上",   "有上", "和上",   "中上"};

TEST_F(RsvDifSignalTest, EveryIndexHasItsClass) {
    EXPECT_EQ(iColumnsMadeBy(pNewRsvDifSignalItem), 23);
}

TEST_F(RsvDifSignalTest, TheTableOnOneDay) {
    struct T_Case {
        const char* pszName;
        int32_t iFlat, iBull;   // with the day before's averages flat, then rising
    };
    const T_Case kCases[] = {
        {"標上", 1, 1},   {"轉上", 0, 1}, {"強上", 0, 1}, {"直上", 0, 1},
        {"振高上", 0, 1},  // level 1, then 4, against b = 1
        {"極上", 1, 1},   {"極簡上", 1, 1},
        {"端上", 0, 0},   // 87.5 under 95
        {"錦上", 0, 0},   // 0.96% beyond the seventh threshold 0.2%
        {"簡1", 1, 1},    {"簡2", 1, 1},  {"微上", 1, 1}, {"基上", 0, 1},
        {"順上", 0, 0},   // no estimated volume
        {"有上", 1, 1},   {"和上", 1, 1}, {"中上", 0, 1},
    };
    for (const T_Case& c : kCases) {
        const T_ColumnProbe t = tSee(c.pszName);
        EXPECT_EQ(t.iValue, c.iFlat) << c.pszName;
        EXPECT_EQ(t.dValue, c.iFlat) << c.pszName;
        EXPECT_EQ(t.cell.strData, c.iFlat ? "1" : "0") << c.pszName;
        EXPECT_EQ(t.cell.iTextColor, 15) << c.pszName;
        EXPECT_EQ(t.cell.iBackColorKind, E_RsvDifSignalItems) << c.pszName;
    }
    vSetAverages(kPrevBull);
    for (const T_Case& c : kCases) EXPECT_EQ(iValue(c.pszName), c.iBull) << c.pszName;
}

TEST_F(RsvDifSignalTest, APriceUnderTheOpenFailsEveryFlag) {
    vSetAverages(kPrevBull);
    rInts()[6] = 4990;
    for (const char* psz : kFlags) EXPECT_EQ(iValue(psz), 0) << psz;
}

TEST_F(RsvDifSignalTest, NearHighThresholds) {
    // 微上 needs only the gate and an RSV not below the stored one.
    N_Quote::rQuoteFieldSettings().dNearHigh2 = 1.0;
    rInts()[6] = 5148;   // 1% under 52.00
    EXPECT_EQ(iValue("微上"), 0);
    rInts()[6] = 5149;   // 0.98%
    EXPECT_EQ(iValue("微上"), 1);
    rInts()[8] = 0;      // no high: the near-high gate fails
    EXPECT_EQ(iValue("微上"), 0);
    // The seventh threshold: 51.95 is 0.096% under the high.
    rInts()[6] = 5195;
    rInts()[8] = 5200;
    EXPECT_EQ(iValue("錦上"), 1);
}

TEST_F(RsvDifSignalTest, AStoredTodayStopsTheDifStep) {
    rDif().iDate = kRsvDifSignalItemsToday * 86400;
    for (const char* psz : {"標上", "極簡上", "簡1", "有上", "和上"}) EXPECT_EQ(iValue(psz), 0) << psz;
    EXPECT_EQ(iValue("微上"), 1);
}

TEST_F(RsvDifSignalTest, NoTradeYetAppendsNoBar) {
    // Low 0: the RSV of the stored bars, (51.00 - 48.00) / (51.80 - 48.00)
    // = 78.95, against the stored previous 60, then 80.
    rInts()[9] = 0;
    EXPECT_EQ(iValue("微上"), 1);
    rRsv().fPrevRSV = 80;
    EXPECT_EQ(iValue("微上"), 0);
}

TEST_F(RsvDifSignalTest, AFlatWindowTakesTheStoredRsv) {
    // Only the last bar (no DayRSVSwitch) and high = low = close 51.50:
    // today's RSV is the stored 70, and 70 against a threshold of 70 passes.
    N_Quote::rQuoteFieldSettings().iDayRsvBars = 0;
    rInts()[8] = rInts()[9] = 5150;
    N_Quote::rQuoteFieldSettings().aiRsvThreshold[1] = 70;
    EXPECT_EQ(iValue("微上"), 1);
    N_Quote::rQuoteFieldSettings().aiRsvThreshold[1] = 71;
    EXPECT_EQ(iValue("微上"), 0);
}

TEST_F(RsvDifSignalTest, Simple2WithoutTheRisingRsv) {
    rRsv().fRSV = 90;   // today's 87.5 is below it
    EXPECT_EQ(iValue("簡1"), 0);
    EXPECT_EQ(iValue("簡2"), 1);
}

TEST_F(RsvDifSignalTest, TheVolumeGateOfShunShang) {
    rInts()[26] = 10000;
    rInts()[31] = 9900;   // 99%
    EXPECT_EQ(iValue("順上"), 0);
    rInts()[31] = 10000;
    EXPECT_EQ(iValue("順上"), 1);
}

TEST_F(RsvDifSignalTest, NotServedGivesZero) {
    m_hub.m_mDIF.clear();
    m_hub.m_mRSV.clear();
    vSetAverages(kPrevBull);
    for (const char* psz : kFlags) EXPECT_EQ(iValue(psz), 0) << psz;
    EXPECT_EQ(tSee("昨S").cell.strData, "");
}

TEST_F(RsvDifSignalTest, TheSimpleVersionHidesZeros) {
    N_GUI::N_Controls::rQuoteCellSettings().bBullIndexSimple = true;
    EXPECT_EQ(tSee("轉上").cell.strData, "");
    EXPECT_EQ(tSee("標上").cell.strData, "1");
}

TEST_F(RsvDifSignalTest, YesterdaysRsv) {
    T_ColumnProbe t = tSee("昨S");
    EXPECT_EQ(t.iValue, 7000);
    EXPECT_EQ(t.dValue, 0.0);   // sorted by its integer only
    EXPECT_EQ(t.cell.strData, "70\x10\x10");
    EXPECT_EQ(t.cell.iTextColor, 15);
    // The history holds today: the stored previous RSV.
    rRsv().vBars.back().iDate = kRsvDifSignalItemsToday * 86400;
    EXPECT_EQ(iValue("昨S"), 6000);
    // The RSV filter's bands 85-100 and 0-15.
    N_Quote::rQuoteFieldSettings().bRsvFilter = true;
    EXPECT_EQ(tSee("昨S").cell.strData, "");
    rRsv().fPrevRSV = 85;
    EXPECT_EQ(tSee("昨S").cell.strData, "85\x10\x10");
    N_Quote::rQuoteFieldSettings().bRsvFilter = false;
    N_Quote::rQuoteFieldSettings().iRsvWidth = 0;
    EXPECT_EQ(tSee("昨S").cell.strData, "85");
}

TEST_F(RsvDifSignalTest, YesterdaysRsvOnlyForStocks) {
    vSetBoard(2);
    const T_ColumnProbe t = tSee("昨S");
    EXPECT_EQ(t.cell.strData, "");
    EXPECT_EQ(t.cell.iBackColorKind, E_RsvDifSignalItems);
    EXPECT_EQ(t.iValue, 7000);
}

// The composite day signals: the price filter (H2), today's gain above K5
// (3%), the trend grade above R2, the oscillator step and a rising RSV.
TEST_F(RsvDifSignalTest, TheCompositeDaySignals) {
    vSetAverages(kPrevBull);
    struct T_Case {
        const char* pszWhat;
        int32_t iClose, iHigh;
        int32_t i3, i4, i2Up, i3Up, i2;   // 普3, 普4, 極2上, 極3, 振2
    };
    // Reference 50.00 and open 50.00 throughout; RSV with today's bar
    // (close - 48.00) / (high - 48.00).
    const T_Case kCases[] = {
        // 51.75 under 52.00 (0.48%), gain 3.5%: RSV 93.75 over 70.
        {"gain 3.5%", 5175, 5200, 1, 1, 1, 1, 1},
        // A gain of exactly 3% is not above 3.
        {"gain 3%", 5150, 5200, 0, 0, 0, 0, 0},
        // 2% under the high fails the price filter.
        {"far from the high", 5175, 5281, 0, 0, 0, 0, 0},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        rInts()[6] = c.iClose;
        rInts()[8] = c.iHigh;
        EXPECT_EQ(iValue("普3"), c.i3);
        EXPECT_EQ(iValue("普4"), c.i4);
        EXPECT_EQ(iValue("極2上"), c.i2Up);
        EXPECT_EQ(iValue("極3"), c.i3Up);
        EXPECT_EQ(iValue("振2"), c.i2);
    }
}

TEST_F(RsvDifSignalTest, TheCompositeGradeAndRsvRules) {
    rInts()[6] = 5175;
    // The day before flat: grade 1, not above R2 = 1; grade 4 with R2 = 3.
    EXPECT_EQ(iValue("普3"), 1);
    EXPECT_EQ(iValue("普4"), 0);
    N_Quote::rQuoteFieldSettings().iBullRankLevel = 0;
    EXPECT_EQ(iValue("普4"), 1);
    N_Quote::rQuoteFieldSettings().iBullRankLevel = 1;
    vSetAverages(kPrevBull);
    N_Quote::rQuoteFieldSettings().iBullRankLevel = 3;
    EXPECT_EQ(iValue("普4"), 1);
    N_Quote::rQuoteFieldSettings().iBullRankLevel = 1;
    // RSV 90 (close 51.60) against a previous 92: 極2上 0 although 90 >= K1.
    rInts()[6] = 5160;
    rRsv().fRSV = 92;
    EXPECT_EQ(iValue("極2上"), 0);
    rRsv().fRSV = 89;
    EXPECT_EQ(iValue("極2上"), 1);
    // K1 95 stops 極3; 振2 with K2 = 0 needs only an RSV not falling.
    N_Quote::rQuoteFieldSettings().aiRsvThreshold[0] = 95;
    EXPECT_EQ(iValue("極3"), 0);
    EXPECT_EQ(iValue("振2"), 1);
    rRsv().fRSV = 92;
    EXPECT_EQ(iValue("振2"), 0);
    // The simple version shows only the 1s.
    N_GUI::N_Controls::rQuoteCellSettings().bBullIndexSimple = true;
    EXPECT_EQ(tSee("振2").cell.strData, "");
    EXPECT_EQ(tSee("普3").cell.strData, "1");
}

}  // namespace
