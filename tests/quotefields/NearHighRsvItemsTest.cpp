/*
 * Checks the near-high flags (普1, 普2), the flags that also want a high RSV (鼎1, 鼎2) and the RSV
 * ratio S比. The fixture puts one stock and its day RSV record into a fake hub; each test alters
 * price fields, the record or the global settings and then draws the column by name. The flags
 * show 1 or 0, while the ratio can also leave its cell empty. Both settings objects are reset
 * around each test, since thresholds and filters changed here would otherwise carry over.
 */
#include "ColumnProbe.h"
#include "support/FakeHub.h"
#include "SignalFixtures.h"

#include "gui/QuoteCellFormat.h"
#include "quotefields/NearHighRsvItems.h"
#include "quotefields/QuoteFieldSettings.h"

#include <gtest/gtest.h>

namespace {

using N_Quote::C_Quote_Field::pNewNearHighRsvItem;

// The kind of a cell left without a colour; an empty ratio cell has it for its text as well.
constexpr int32_t E_NearHighRsvItems = N_GUI::N_Controls::GRID_NO_COLOR;

// Close 51.50, open 50.00, high 52.00 (0.96% above the close), low 49.50.
const std::map<int32_t, int32_t> kNearHighRsvItemsInts = {{3, 2}, {6, 5150}, {7, 5000}, {8, 5200},
                                          {9, 4950}, {12, 5000}, {62, kSignalNow}};

T_RSVRecord tNearHighRsvItemsRsv() { return tSignalDayRsv(); }

class NearHighRsvTest : public ::testing::Test {
protected:
    void SetUp() override {
        N_GUI::N_Controls::rQuoteCellSettings() = N_GUI::N_Controls::T_QuoteCellSettings();
        N_Quote::rQuoteFieldSettings() = N_Quote::T_QuoteFieldSettings();
        N_Quote::rQuoteFieldSettings().iDayRsvBars = 9;
        // Must come before vBoard, which stores the stock under this key.
        m_key = tStockKey(0, 2330);
        vBoard(0);
    }
    void TearDown() override {
        N_GUI::N_Controls::rQuoteCellSettings() = N_GUI::N_Controls::T_QuoteCellSettings();
        N_Quote::rQuoteFieldSettings() = N_Quote::T_QuoteFieldSettings();
    }
    // Refills prices and record for the given board, undoing earlier changes there, and makes it
    // the board that tSee draws.
    void vBoard(int32_t iBoard) {
        T_FakeCommodity& c = m_hub.rAdd(iBoard, m_key);
        c.mInt = kNearHighRsvItemsInts;
        c.mText = {{1, "2330"}};
        m_hub.m_mRSV[iBoard]["2330"]["日RSV"] = tNearHighRsvItemsRsv();
        m_iBoard = iBoard;
    }
    std::map<int32_t, int32_t>& rInts() { return m_hub.rAdd(m_iBoard, m_key).mInt; }
    // Indexing creates an entry that is not there, so calling this after the records are cleared
    // would bring back an empty one.
    T_RSVRecord& rRsv() { return m_hub.m_mRSV[m_iBoard]["2330"]["日RSV"]; }
    T_ColumnProbe tSee(const char* psz) { return tProbeColumn(psz, m_key, m_iBoard); }
    C_FakeHub m_hub;
    T_StockInfoKeys m_key;
    int32_t m_iBoard = 0;
};

TEST_F(NearHighRsvTest, EveryIndexHasItsClass) { EXPECT_EQ(iColumnsMadeBy(pNewNearHighRsvItem), 5); }

TEST_F(NearHighRsvTest, TheNearHighTests) {
    struct T_Case {
        int32_t iClose, iOpen, iHigh, iRef;
        int32_t i1, i2;   // 普1 (H1 1.0), 普2 (H2 1.5)
    };
    // The second row lies between the two limits, so it passes 普2 alone. The third is close enough
    // to its high for both and fails on the open; the last two each lack one needed price.
    const T_Case kCases[] = {
        {5200, 5000, 5200, 5000, 1, 1},     // at the high
        {9880, 9800, 10000, 9700, 0, 1},    // 1.2% under the high
        {5150, 5160, 5200, 5000, 0, 0},     // under the open
        {5150, 5000, 0, 5000, 0, 0},        // no high
        {5150, 5000, 5200, 0, 0, 0},        // no reference
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.iClose);
        // The four fields are written anew for each case, so nothing carries over from the row
        // before.
        rInts()[6] = c.iClose;
        rInts()[7] = c.iOpen;
        rInts()[8] = c.iHigh;
        rInts()[12] = c.iRef;
        const T_ColumnProbe a = tSee("普1"), b = tSee("普2");
        EXPECT_EQ(a.iValue, c.i1);
        EXPECT_EQ(a.dValue, c.i1);
        EXPECT_EQ(a.cell.strData, c.i1 ? "1" : "0");
        EXPECT_EQ(a.cell.iTextColor, 15);
        EXPECT_EQ(b.iValue, c.i2);
    }
}

TEST_F(NearHighRsvTest, DingWantsTheRsvLevel) {
    EXPECT_EQ(tSee("鼎1").iValue, 1);   // 87.5 against 85
    EXPECT_EQ(tSee("鼎2").iValue, 1);
    // Only the RSV half fails now, 87.5 against 88; the price is still near its high.
    N_Quote::rQuoteFieldSettings().aiRsvThreshold[0] = 88;
    EXPECT_EQ(tSee("鼎1").iValue, 0);
    EXPECT_EQ(tSee("鼎1").cell.strData, "0");
    // A flat window (one bar, high = low): the stored latest RSV decides.
    N_Quote::rQuoteFieldSettings().aiRsvThreshold[0] = 85;
    N_Quote::rQuoteFieldSettings().iDayRsvBars = 1;
    // With high equal to low the RSV has no range to divide by. Close equal to open and high still
    // counts as near the high, so the stored RSV alone decides.
    rInts()[8] = rInts()[9] = rInts()[6] = rInts()[7] = 5150;
    rRsv().fRSV = 90;
    EXPECT_EQ(tSee("鼎1").iValue, 1);
    rRsv().fRSV = 80;
    EXPECT_EQ(tSee("鼎1").iValue, 0);
    // Not served.
    rRsv().fRSV = 90;
    // The stored 90 would pass, so the 0 comes from the absent record.
    m_hub.m_mRSV.clear();
    EXPECT_EQ(tSee("鼎1").iValue, 0);
}

TEST_F(NearHighRsvTest, TheRsvRatio) {
    struct T_Case {
        const char* pszWhat;
        int32_t iClose, iLow;
        // While the last stored bar is yesterday's, fLatest is yesterday's RSV and the divisor.
        // fEarlier goes unused: 87.5 over 60 would give about 146.
        float fLatest, fEarlier;
        int32_t iValue;
        double dValue;
        const char* pszText;
    };
    // 87.5005 / 70 = 125.0007%; with yesterday's 0.5 the ratio is 1 (100 in
    // hundredths) as the code says; (49.60 - 48.00) / 4.00 gives 40.
    const T_Case kCases[] = {
        {"ratio", 5150, 4950, 70, 60, 12500, 125.0007, "125{0}{0}"},
        {"yesterday under 1", 4960, 4900, 0.5f, 60, 100, 1.0, "1{0}{0}"},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.pszWhat);
        rInts()[6] = c.iClose;
        // Both lows stay above the stored 48.00, so the window remains 4.00 wide.
        rInts()[9] = c.iLow;
        rRsv().fRSV = c.fLatest;
        rRsv().fPrevRSV = c.fEarlier;
        const T_ColumnProbe t = tSee("S比");
        EXPECT_EQ(t.iValue, c.iValue);
        EXPECT_NEAR(t.dValue, c.dValue, 1e-3);
        EXPECT_EQ(sEsc(t.cell.strData), c.pszText);
        EXPECT_EQ(t.cell.iTextColor, 15);
    }
}

TEST_F(NearHighRsvTest, TheRatioOnAStoredTodayAndItsFilters) {
    // The history already ends with today: value 0; the cell shows the nine
    // stored bars' RSV (51.00 - 48.00) / (51.80 - 48.00) = 78.95 over the
    // earlier 60: 131.5798%, cut (not rounded) to two decimals.
    rRsv().vBars.back().iDate = kSignalToday * 86400;
    T_ColumnProbe t = tSee("S比");
    // The sort value is 0 although the cell shows a ratio, so such a row sorts apart from its
    // text.
    EXPECT_EQ(t.iValue, 0);
    EXPECT_EQ(t.dValue, 0.0);
    EXPECT_EQ(sEsc(t.cell.strData), "131{5}{7}");
    // RSVFilter 85-100 / 0-15 hides 78.95.
    N_Quote::rQuoteFieldSettings().bRsvFilter = true;
    t = tSee("S比");
    EXPECT_EQ(t.cell.strData, "");
    EXPECT_EQ(t.cell.iTextColorKind, E_NearHighRsvItems);
    // An index row shows nothing.
    N_Quote::rQuoteFieldSettings().bRsvFilter = false;
    // The filter is off again and the record is filed for this board as well, so the empty cell is
    // due to the board.
    vBoard(3);
    t = tSee("S比");
    EXPECT_EQ(t.cell.strData, "");
    EXPECT_EQ(t.cell.iTextColorKind, E_NearHighRsvItems);
    EXPECT_EQ(t.cell.iBackColorKind, E_NearHighRsvItems);
}

}  // namespace
