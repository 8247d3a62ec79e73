/*
 * Checks the indicator columns (averages, DIF, MACD, D-M, RSV and J2) by drawing one cell at a
 * time and comparing text, colour and sort value. A fake hub holds one stock with its price fields
 * and stored day and minute records; the fixture fills it, a test changes single fields or
 * records, and the probe then builds the column by name. Day lines combine the stored record with
 * today's price fields, minute lines combine it with the ticks handed to the probe. Settings are
 * global, so they are reset before and after each test.
 */
#include "ColumnProbe.h"
#include "support/FakeHub.h"
#include "SignalFixtures.h"

#include "gui/QuoteCellFormat.h"
#include "quotefields/IndicatorItems.h"
#include "quotefields/QuoteFieldSettings.h"

#include <gtest/gtest.h>

using N_Quote::C_Quote_Field::pNewIndicatorItem;
using N_Quote::T_QuoteTick;

namespace {

// The columns set a text colour but leave the background alone; the shared check below expects
// this kind.
constexpr int32_t E_IndicatorItems = N_GUI::N_Controls::GRID_NO_COLOR;

// The signal fixtures' day: close 51.50, open 50.00, high 52.00, low 49.50.
const std::map<int32_t, int32_t> kIndicatorItemsInts = {{3, 2}, {6, 5150}, {7, 5000}, {8, 5200}, {9, 4950}, {12, 5000}, {62, kSignalNow}};

// The stored window spans 48.00 to 51.80. Today's high of 52.00 widens it to exactly 4.00, which
// keeps the expected RSV values round.
T_RSVRecord tDayRsv() {
    T_RSVRecord r;
    r.vBars.push_back({kSignalYesterday - 86400, 5100, 4800, 4900, 5000});
    r.vBars.push_back({kSignalYesterday, 5180, 4900, 5000, 5100});
    // Differs on purpose from what the two bars give (78.95), so a test can tell the stored figure
    // from a computed one.
    r.fRSV = 70;
    r.fPrevRSV = 60;
    return r;
}

// The minute history ends yesterday at fast = slow = 51.0 over 30 bars,
// yesterday's last bar spanning 49.00-53.00.
T_DIFRecord tMinuteDif() {
    T_DIFRecord r;
    // Equal fast and slow averages would give a DIF of 0, so a shown 0.30 can only come from this
    // stored field.
    r.fDIF = 0.3f;
    r.fPrevDIF = 0.2f;
    r.fEMAFast = 51.0f;
    r.fEMASlow = 51.0f;
    r.iBars = 30;
    r.iDate = kSignalYesterday + 48600;
    return r;
}

// 09:01, 09:06, 09:11 at 51.00, 51.50, 52.00 (signal_fixture.py).
const std::vector<T_QuoteTick> kUp = {{32460, 0, 5100}, {32760, 0, 5150}, {33060, 0, 5200}};

// Holds one stock on the board chosen last; the probe and rInts() both follow m_iBoard.
class IndicatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        N_Quote::rQuoteFieldSettings() = N_Quote::T_QuoteFieldSettings();
        N_Quote::rQuoteFieldSettings().iDayRsvBars = 9;
        // The key must be set before vSetBoard, which files the stock under it.
        m_key = tStockKey(0, 2330);
        vSetBoard(0);
    }
    void TearDown() override { N_Quote::rQuoteFieldSettings() = N_Quote::T_QuoteFieldSettings(); }
    void vSetBoard(int32_t b) {
        T_FakeCommodity& c = m_hub.rAdd(b, m_key);
        c.mInt = kIndicatorItemsInts;
        c.mText = {{1, "2330"}};
        // 33 is today's first average and 34 the earlier one it is coloured against.
        c.mDouble = {{33, 123.456}, {34, 100.0}};
        m_hub.m_mDIF[b]["2330"]["日DIF"] = tSignalDayDif();
        m_hub.m_mRSV[b]["2330"]["日RSV"] = tDayRsv();
        m_hub.m_mDIF[b]["2330"]["分DIF"] = tMinuteDif();
        // The stored minute bar sets the window 49.00-53.00, wider than the ticks used below.
        T_RSVRecord m;
        m.vBars.push_back({kSignalYesterday + 48600, 5300, 4900, 5000, 5000});
        m_hub.m_mRSV[b]["2330"]["分RSV"] = m;
        m_iBoard = b;
    }
    T_ColumnProbe tSee(const char* psz, const std::vector<T_QuoteTick>& v = {}) {
        return tProbeColumn(psz, m_key, m_iBoard, v);
    }
    // Relies on rAdd handing back the existing entry for the same board and key, so one field can
    // be changed and the rest stay.
    std::map<int32_t, int32_t>& rInts() { return m_hub.rAdd(m_iBoard, m_key).mInt; }
    C_FakeHub m_hub;
    T_StockInfoKeys m_key;
    int32_t m_iBoard = 0;
};

// The text is in sEsc notation, where braces mark the decimal digits: 123{4}{6} reads 123.46.
struct T_IndicatorItemsCell {
    const char* pszText;
    int32_t iColor;
};
void vIndicatorItemsExpect(const T_ColumnProbe& t, const T_IndicatorItemsCell& c, const char* psz) {
    EXPECT_EQ(sEsc(t.cell.strData), c.pszText) << psz;
    EXPECT_EQ(t.cell.iTextColor, c.iColor) << psz;
    EXPECT_EQ(t.cell.iBackColorKind, E_IndicatorItems) << psz;
}

TEST_F(IndicatorTest, EveryIndexHasItsClass) { EXPECT_EQ(iColumnsMadeBy(pNewIndicatorItem), 15); }

TEST_F(IndicatorTest, MovingAverages) {
    const T_ColumnProbe t = tSee("MA1");
    vIndicatorItemsExpect(t, {"123{4}{6}", 12}, "MA1");
    // The sort value is the average times 10000, finer than the two decimals shown.
    EXPECT_EQ(t.iValue, 1234560);
    EXPECT_DOUBLE_EQ(t.dValue, 123.456);
    EXPECT_EQ(tSee("MA2").cell.strData, "");   // 0.0: empty
}

TEST_F(IndicatorTest, DayLinesWithTodaysBar) {
    // DIF 0.92366 over 0.8; signal 0.58473 over 0.45; D-M 0.33943 over 0.3005.
    T_ColumnProbe t = tSee("日DIF");
    vIndicatorItemsExpect(t, {"0{9}{2}", 12}, "日DIF");
    // DIF sorts in hundredths, cut to 92, whereas MACD and D-M below sort in ten-thousandths.
    EXPECT_EQ(t.iValue, 92);
    t = tSee("日MACD");
    vIndicatorItemsExpect(t, {"0{5}{8}", 12}, "日MACD");
    EXPECT_EQ(t.iValue, 5847);
    t = tSee("日D-M");
    vIndicatorItemsExpect(t, {"0{3}{4}", 12}, "日D-M");
    EXPECT_EQ(t.iValue, 3389);
    // RSV over nine bars with today's: 87.5 against the stored 70.
    t = tSee("日RSV");
    // High 52.00 is today's, low 48.00 is from the oldest bar: (51.50 - 48.00) / 4.00 = 87.5.
    // Three bars are enough although nine are configured.
    vIndicatorItemsExpect(t, {"87{5}{0}", 12}, "日RSV");
    EXPECT_EQ(t.iValue, 8750);
}

TEST_F(IndicatorTest, BeforeTheFirstTradeAndOnceStored) {
    // A close of 0 means no trade yet, so no bar of today is added and the stored 0.80 stands.
    rInts()[6] = 0;
    vIndicatorItemsExpect(tSee("日DIF"), {"0{8}{0}", 12}, "close 0");
    EXPECT_EQ(tSee("日DIF").iValue, 80);
    vIndicatorItemsExpect(tSee("日MACD"), {"0{5}{0}", 12}, "close 0");
    rInts()[6] = 5150;
    // A record already dated today includes today's price; adding the 51.50 again would count the
    // day twice.
    m_hub.m_mDIF[0]["2330"]["日DIF"].iDate = kSignalToday * 86400;
    vIndicatorItemsExpect(tSee("日DIF"), {"0{8}{0}", 12}, "stored");
    vIndicatorItemsExpect(tSee("日D-M"), {"0{3}{0}", 12}, "stored");   // 0.3005 against 0.2505
    m_hub.m_mRSV[0]["2330"]["日RSV"].vBars.back().iDate = kSignalToday * 86400;
    // Stored today: the stored bars, (51.00 - 48.00) / (51.80 - 48.00), against fPrevRSV.
    vIndicatorItemsExpect(tSee("日RSV"), {"78{9}{5}", 12}, "stored");
    // The sort value is the stored fRSV of 70 in hundredths, while the text is computed from the
    // bars.
    EXPECT_EQ(tSee("日RSV").iValue, 7000);
}

TEST_F(IndicatorTest, WidthsAndTheRsvFilter) {
    T_DIFRecord& r = m_hub.m_mDIF[0]["2330"]["日DIF"];
    r.fDIF = -0.4f;
    // No trade, so the stored -0.4 is shown unchanged. With no decimals it becomes 0 but keeps its
    // minus sign.
    rInts()[6] = 0;
    N_Quote::rQuoteFieldSettings().iDifWidth = 0;
    EXPECT_EQ(tSee("日DIF").cell.strData, "-0");
    N_Quote::rQuoteFieldSettings().bRsvFilter = true;
    // The filter blanks the middle range and leaves the high and low ends visible. The window
    // stays 48.00-52.00 in these cases, so only the close moves the RSV.
    rInts()[6] = 5000;   // (50.00 - 48.00) / 4.00: 50
    EXPECT_EQ(tSee("日RSV").cell.strData, "");
    rInts()[6] = 5160;   // 90
    EXPECT_EQ(sEsc(tSee("日RSV").cell.strData), "90{0}{0}");
    rInts()[6] = 4840;   // 10
    EXPECT_EQ(sEsc(tSee("日RSV").cell.strData), "10{0}{0}");
    rInts()[6] = 4860;   // 15.0005, within 0.001 of the band
    EXPECT_EQ(sEsc(tSee("日RSV").cell.strData), "15{0}{0}");
}

TEST_F(IndicatorTest, J2Lines) {
    T_J2Record j;
    j.dJ2 = 55.5;
    j.dPrevJ2 = 60;
    // The mark turns the minute cell to colour 14; the day cell ignores it and takes 11 because
    // 55.5 is under 60.
    j.byMark = 1;
    m_hub.m_mJ2[0] = {{"日J2", j}, {"分J2", j}};
    T_ColumnProbe t = tSee("日J2");
    vIndicatorItemsExpect(t, {"55{5}{0}", 11}, "日J2");
    EXPECT_EQ(t.iValue, 5550);
    vIndicatorItemsExpect(tSee("分J2"), {"55{5}{0}", 14}, "分J2 marked");
}

TEST_F(IndicatorTest, OtherMarketsShowOnlyTheAverages) {
    // RSV and DIF records are filed for this board too, so their empty cells come from the board
    // and not from absent data.
    vSetBoard(2);
    for (const char* psz : {"日J2", "分J2", "日RSV", "分RSV", "日DIF", "分DIF", "日MACD", "分MACD", "日D-M", "分D-M"}) {
        const T_ColumnProbe t = tSee(psz, kUp);
        EXPECT_EQ(t.cell.strData, "") << psz;
        EXPECT_EQ(t.cell.iBackColorKind, E_IndicatorItems) << psz;
        EXPECT_EQ(t.iValue, 0) << psz;
    }
    EXPECT_EQ(tSee("日J2").cell.iTextColor, 0);
    EXPECT_EQ(sEsc(tSee("MA1").cell.strData), "123{4}{6}");
}

TEST_F(IndicatorTest, MinuteLinesOverTodaysTicks) {
    // DIF 3.6927 then 10.2136, oscillator 2.9541 then 7.5800.
    vIndicatorItemsExpect(tSee("分DIF", kUp), {"10{2}{1}", 12}, "分DIF");
    // DIF less oscillator: 10.2136 - 7.5800 = 2.6336.
    vIndicatorItemsExpect(tSee("分MACD", kUp), {"2{6}{3}", 12}, "分MACD");
    vIndicatorItemsExpect(tSee("分D-M", kUp), {"7{5}{8}", 12}, "分D-M");
    // RSV 75 over the stored bar and today's, against 62.5 without the last.
    vIndicatorItemsExpect(tSee("分RSV", kUp), {"75{0}{0}", 12}, "分RSV");
    // The last tick gives (52.00 - 49.00) / 4.00 = 75, the one before it (51.50 - 49.00) / 4.00 =
    // 62.5.
    EXPECT_EQ(tSee("分RSV", kUp).iValue, 7500);
    // A tick without a time: yellow.
    const std::vector<T_QuoteTick> vNoTime = {{32460, 0, 5100}, {0, 0, 5150}, {33060, 0, 5200}};
    // Colour 14 warns that a tick was passed over; it replaces the rise or fall colour.
    EXPECT_EQ(tSee("分DIF", vNoTime).cell.iTextColor, 14);
    EXPECT_EQ(tSee("分RSV", vNoTime).cell.iTextColor, 14);
    // No ticks: the record's values.
    vIndicatorItemsExpect(tSee("分DIF"), {"0{3}{0}", 12}, "no ticks");
    vIndicatorItemsExpect(tSee("分D-M"), {"0{3}{0}", 12}, "no ticks");   // 0.3 against 0.2
}

}  // namespace
