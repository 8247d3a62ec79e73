#include "ColumnProbe.h"
#include "support/FakeHub.h"
#include "SignalFixtures.h"

#include "gui/QuoteCellFormat.h"
#include "kernel/TEKDivTranslate.h"
#include "quotefields/DifSignalItems.h"
#include "quotefields/QuoteFieldRegistry.h"
#include "quotefields/QuoteFieldSettings.h"

#include <gtest/gtest.h>

#include <memory>

using N_GUI::N_Controls::T_CellInfo;
using N_Quote::T_QuoteRow;
using N_Quote::C_Quote_Field::C_DifSignalField;
using N_Quote::C_Quote_Field::C_Field_Base;
using N_Quote::C_Quote_Field::pNewDifSignalItem;

namespace {

constexpr int32_t kToday = kSignalToday;
constexpr int32_t kNow = kSignalNow;
constexpr int32_t kYesterday = kSignalYesterday;

// Prices in hundredths: close 51.50, open 50.00, high 52.00, low 49.50, so
// the demand price is (2 x 51.50 + 52.00 + 49.50) / 4 = 51.125.
const std::map<int32_t, int32_t> kInts = {{3, 2},    {6, 5150},  {7, 5000},   {8, 5200},
                                          {9, 4950}, {12, 5000}, {15, 4900}, {62, kNow}};

T_DIFRecord tDayDif() { return tSignalDayDif(); }

// The same state one day earlier, for yesterday's bar.
T_SeriesRecord tSeries(float fDifBefore) {
    T_SeriesRecord r;
    r.vValues.assign(21, 0.0);
    r.vValues[0] = 0.9;                 // yesterday's DIF (newest)
    r.vValues[1] = fDifBefore;          // the day before
    r.vValues[2] = 0.7;
    r.vValues[6] = 51.0;                // fast EMA, the day before
    r.vValues[11] = 51.0;               // slow EMA, the day before
    r.vValues[15] = 30;                 // bar count
    r.vValues[17] = 0.5;                // signal, the day before
    r.vValues[18] = 0.45;               // and the day before that
    r.vValues[20] = kYesterday;
    return r;
}

T_RSVRecord tDayBars() {
    T_RSVRecord r;
    r.vBars.push_back({kYesterday - 86400, 5100, 4900, 5000, 5000});
    r.vBars.push_back({kYesterday, 5200, 4950, 5000, 5150});
    return r;
}

class DifSignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        N_GUI::N_Controls::rQuoteCellSettings() = N_GUI::N_Controls::T_QuoteCellSettings();
        N_Quote::rQuoteFieldSettings() = N_Quote::T_QuoteFieldSettings();
        m_key = tStockKey(0, 2330);
        T_FakeCommodity& c = m_hub.rAdd(0, m_key);
        c.mInt = kInts;
        c.mText = {{0, "台積電"}, {1, "2330"}};
        m_hub.m_mDIF[0]["2330"]["日DIF"] = tDayDif();
        m_hub.m_mSeries[0]["2330"]["日VecDIF"] = tSeries(0.8f);
        m_hub.m_mRSV[0]["2330"]["日RSV"] = tDayBars();
    }
    void TearDown() override {
        N_GUI::N_Controls::rQuoteCellSettings() = N_GUI::N_Controls::T_QuoteCellSettings();
        N_Quote::rQuoteFieldSettings() = N_Quote::T_QuoteFieldSettings();
    }
    T_QuoteRow tRow(int32_t iBoard = 0) {
        T_QuoteRow row;
        row.bSetCommodity(m_key);
        row.m_iMarket = iBoard;
        return row;
    }
    // The column by name, refreshed on the fixture row.
    struct T_Seen {
        T_CellInfo cell;
        int32_t iValue = 0, iYesterday = 0;
    };
    T_Seen tSee(const char* pszName, int32_t iBoard = 0, const std::vector<N_Quote::T_QuoteTick>& vTicks = {}) {
        T_ColumnProbe p = tProbeColumn(pszName, m_key, iBoard, vTicks);
        T_Seen t;
        t.cell = p.cell;
        t.iValue = p.iValue;
        if (auto* d = dynamic_cast<C_DifSignalField*>(p.pColumn.get())) t.iYesterday = d->iGetYesterdayValue();
        return t;
    }
    C_FakeHub m_hub;
    T_StockInfoKeys m_key;
};

TEST_F(DifSignalTest, EveryNameHasItsClass) {
    EXPECT_EQ(iColumnsMadeBy(pNewDifSignalItem), 12);
    for (const char* psz : {"M1", "M2", "M3", "M01", "M02", "昨M1", "昨M2", "昨M3", "M4", "M5", "M6", "M7"}) {
        std::unique_ptr<C_Field_Base> p(N_Quote::C_Quote_Field::pNewItem(psz, 0));
        EXPECT_NE(p, nullptr) << psz;
    }
}

TEST_F(DifSignalTest, TodayAndYesterdayBothSignal) {
    for (const char* psz : {"M1", "M2", "M3"}) {
        const T_Seen t = tSee(psz);
        EXPECT_EQ(t.cell.strData, "1") << psz;
        EXPECT_EQ(t.cell.iTextColor, 15) << psz;   // same as yesterday
        EXPECT_EQ(t.iValue, 1) << psz;
        EXPECT_EQ(t.iYesterday, 1) << psz;
    }
    for (const char* psz : {"昨M1", "昨M2"}) EXPECT_EQ(tSee(psz).cell.strData, "1") << psz;
    // The signal is not new: the new-signal columns stay empty.
    EXPECT_EQ(tSee("M01").cell.strData, "");
    EXPECT_EQ(tSee("M02").cell.strData, "");
}

TEST_F(DifSignalTest, ANewSignalShowsInTheNewSignalColumnsAndTurnsRed) {
    // The day before had a DIF of 0.95: yesterday's 0.9237 is not above it.
    m_hub.m_mSeries[0]["2330"]["日VecDIF"] = tSeries(0.95f);
    const T_Seen t = tSee("M1");
    EXPECT_EQ(t.cell.strData, "1");
    EXPECT_EQ(t.cell.iTextColor, 12);
    EXPECT_EQ(t.iYesterday, 0);
    EXPECT_EQ(tSee("昨M1").cell.strData, "0");
    EXPECT_EQ(tSee("M01").cell.strData, "1");
    EXPECT_EQ(tSee("M02").cell.strData, "1");
}

TEST_F(DifSignalTest, SignalLostTurnsGreen) {
    T_DIFRecord r = tDayDif();
    r.fDIF = 0.95f;   // today's 0.9237 is not above it
    m_hub.m_mDIF[0]["2330"]["日DIF"] = r;
    const T_Seen t = tSee("M1");
    EXPECT_EQ(t.cell.strData, "0");
    EXPECT_EQ(t.cell.iTextColor, 11);
}

TEST_F(DifSignalTest, M2AlsoWantsARisingSignalLine) {
    T_DIFRecord r = tDayDif();
    r.fPrevSignal = 0.6f;   // 0.58473 is below it
    m_hub.m_mDIF[0]["2330"]["日DIF"] = r;
    EXPECT_EQ(tSee("M1").iValue, 1);
    EXPECT_EQ(tSee("M2").iValue, 0);
}

TEST_F(DifSignalTest, M3WantsTheCloseNearTheHigh) {
    // 51.00 is 1.92% under 52.00, beyond the 1.5% of H2.
    m_hub.rAdd(0, m_key).mInt[6] = 5100;
    EXPECT_EQ(tSee("M3").iValue, 0);
    N_Quote::rQuoteFieldSettings().dNearHigh2 = 2.0;
    m_hub.rAdd(0, m_key).mInt[6] = 5150;
    EXPECT_EQ(tSee("M3").iValue, 1);
}

TEST_F(DifSignalTest, NoLiveStepOnceTheHistoryHoldsToday) {
    T_DIFRecord r = tDayDif();
    r.iDate = kToday * 86400;
    m_hub.m_mDIF[0]["2330"]["日DIF"] = r;
    EXPECT_EQ(tSee("M1").iValue, 0);
    EXPECT_EQ(tSee("M2").iValue, 0);
}

TEST_F(DifSignalTest, NoRecordsNoSignal) {
    m_hub.m_mDIF.clear();
    m_hub.m_mSeries.clear();
    m_hub.m_mRSV.clear();
    for (const char* psz : {"M1", "M2", "M3", "昨M1", "昨M2", "昨M3"}) EXPECT_EQ(tSee(psz).iValue, 0) << psz;
    EXPECT_EQ(tSee("M4").cell.strData, "");
}

TEST_F(DifSignalTest, YesterdayWantsThreeBarsOfHistory) {
    T_SeriesRecord s = tSeries(0.8f);
    s.vValues[15] = 2;
    m_hub.m_mSeries[0]["2330"]["日VecDIF"] = s;
    EXPECT_EQ(tSee("昨M1").iValue, 0);
}

TEST_F(DifSignalTest, TodaysPricesAreMovedOverAnExRightsEvent) {
    T_DIFRecord r = tDayDif();
    r.fDIF = 0.95f;   // unmoved, today's 0.9237 is not above it
    m_hub.m_mDIF[0]["2330"]["日DIF"] = r;
    EXPECT_EQ(tSee("M1").iValue, 0);
    // An event of 100 between the history's reference date and today lifts
    // today's prices by 100: demand 52.125 puts the DIF near 8.3.
    T_DivTranslateRecord d;
    d.vValues = {static_cast<double>(N_ApKernel::C_TEK_DivTranslate::uDateOfDay(kToday - 5)),
                 static_cast<double>(N_ApKernel::C_TEK_DivTranslate::uDateOfDay(kToday - 1)), 0.0, 100.0};
    m_hub.m_mDiv[0]["2330"]["日DIF"] = d;
    EXPECT_EQ(tSee("M1").iValue, 1);
    N_Quote::rQuoteFieldSettings().bDivUse = false;   // "BISDIVUSE" off: used as they are
    EXPECT_EQ(tSee("M1").iValue, 0);
}

TEST_F(DifSignalTest, M4OnTheStoredMinuteState) {
    T_DIFRecord r;
    r.fDIF = 0.3f;
    r.fPrevDIF = 0.2f;
    r.fSignal = 0.1f;
    r.fPrevSignal = 0.05f;
    r.iDate = kToday * 86400 + 3000;   // the minute history holds today
    m_hub.m_mDIF[0]["2330"]["分DIF"] = r;
    T_RSVRecord rsv;
    rsv.vBars.push_back({kToday * 86400 + 3000, 5200, 4950, 5000, 5150});
    rsv.fRSV = 80;
    rsv.fPrevRSV = 60;
    m_hub.m_mRSV[0]["2330"]["分RSV"] = rsv;
    T_Seen t = tSee("M4");
    EXPECT_EQ(t.cell.strData, "1");
    EXPECT_EQ(t.cell.iBackColorKind, N_GUI::N_Controls::GRID_NO_COLOR);
    EXPECT_EQ(t.iValue, 1);
    // A falling RSV: no signal, and the cell stays empty.
    rsv.fPrevRSV = 90;
    m_hub.m_mRSV[0]["2330"]["分RSV"] = rsv;
    t = tSee("M4");
    EXPECT_EQ(t.cell.strData, "");
    EXPECT_EQ(t.iValue, 0);
}

TEST_F(DifSignalTest, M4StepsTodaysFiveMinuteBars) {
    // The minute history ends yesterday at fast = slow = 51.0 over 30 bars.
    T_DIFRecord r;
    r.fEMAFast = 51.0f;
    r.fEMASlow = 51.0f;
    r.iBars = 30;
    r.iDate = kYesterday + 48600;
    m_hub.m_mDIF[0]["2330"]["分DIF"] = r;
    // Yesterday's last stored bar spans 49.00-53.00.
    T_RSVRecord rsv;
    rsv.vBars.push_back({kYesterday + 48600, 5300, 4900, 5000, 5000});
    m_hub.m_mRSV[0]["2330"]["分RSV"] = rsv;
    // 09:01, 09:06, 09:11 at 51.00, 51.50, 52.00: the DIF goes 0.0005, 3.69,
    // 10.21, its oscillator 0.0004, 2.95, 7.58, and the RSV over the window
    // from 62.5 to 75.
    const std::vector<N_Quote::T_QuoteTick> vUp = {{32460, 0, 5100}, {32760, 0, 5150}, {33060, 0, 5200}};
    T_Seen t = tSee("M4", 0, vUp);
    EXPECT_EQ(t.cell.strData, "1");
    EXPECT_EQ(t.iValue, 1);
    const std::vector<N_Quote::T_QuoteTick> vDown = {{32460, 0, 5100}, {32760, 0, 5050}, {33060, 0, 5000}};
    t = tSee("M4", 0, vDown);
    EXPECT_EQ(t.cell.strData, "");
    EXPECT_EQ(t.iValue, 0);
    // A tick without a time: no signal at all.
    const std::vector<N_Quote::T_QuoteTick> vNoTime = {{32460, 0, 5100}, {0, 0, 5150}, {33060, 0, 5200}};
    EXPECT_EQ(tSee("M4", 0, vNoTime).iValue, 0);
}

TEST_F(DifSignalTest, M4IsEmptyOutsideTheStockMarkets) {
    T_DIFRecord r;
    r.fDIF = 0.3f;
    r.fPrevDIF = 0.2f;
    r.fSignal = 0.1f;
    r.fPrevSignal = 0.05f;
    r.iDate = kToday * 86400 + 3000;
    T_RSVRecord rsv;
    rsv.vBars.push_back({kToday * 86400 + 3000, 5200, 4950, 5000, 5150});
    rsv.fRSV = 80;
    rsv.fPrevRSV = 60;
    T_FakeCommodity& c = m_hub.rAdd(2, m_key);
    c.mInt = kInts;
    c.mText = {{1, "2330"}};
    m_hub.m_mDIF[2]["2330"]["分DIF"] = r;
    m_hub.m_mRSV[2]["2330"]["分RSV"] = rsv;
    EXPECT_EQ(tSee("M4", 2).cell.strData, "");
}

// "M5", "M6", "M7" today and yesterday. Today: close 51.75 (0.48% under
// the high, 3.5% over 50.00), MA1..MA5 51.00 ... 47.00 rising over the day
// before's; yesterday: 51.50 on 49.00 (5.1%), the day before's averages
// under the reference 50.00 and rising over two days back. Grade 4 on both
// days; RSV of nine bars with today's (51.75 - 49.00) / (52.00 - 49.00).
class CompositeSignalTest : public DifSignalTest {
protected:
    void SetUp() override {
        DifSignalTest::SetUp();
        N_Quote::rQuoteFieldSettings().iDayRsvBars = 9;
        T_FakeCommodity& c = m_hub.rAdd(0, m_key);
        c.mInt[6] = 5175;
        const double today[5] = {51.0, 50.0, 49.0, 48.0, 47.0};
        const double prev[5] = {49.95, 48.96, 47.97, 46.98, 45.99};
        const double prev2[5] = {49.90, 48.92, 47.94, 46.96, 45.98};
        for (int k = 0; k < 5; ++k) {
            c.mDouble[33 + 3 * k] = today[k];
            c.mDouble[34 + 3 * k] = prev[k];
            c.mDouble[35 + 3 * k] = prev2[k];
        }
    }
    std::map<int32_t, int32_t>& rInts() { return m_hub.rAdd(0, m_key).mInt; }
};

TEST_F(CompositeSignalTest, BothDaysSignal) {
    for (const char* psz : {"M5", "M6", "M7"}) {
        const T_Seen t = tSee(psz);
        EXPECT_EQ(t.iValue, 1) << psz;
        EXPECT_EQ(t.iYesterday, 1) << psz;
        EXPECT_EQ(t.cell.strData, "1") << psz;
        EXPECT_EQ(t.cell.iTextColor, 15) << psz;
    }
}

TEST_F(CompositeSignalTest, EachRuleOnItsOwn) {
    // Yesterday's gain of exactly 3% (on 50.00): M6 and M7 new today.
    rInts()[15] = 5000;
    EXPECT_EQ(tSee("M6").iYesterday, 0);
    EXPECT_EQ(tSee("M6").cell.iTextColor, 12);
    EXPECT_EQ(tSee("M7").iYesterday, 0);
    EXPECT_EQ(tSee("M5").iYesterday, 1);   // M5 wants no gain
    rInts()[15] = 4900;
    // Today's gain of exactly 3%: M6 and M7 lost, M5 kept (its RSV is now
    // (51.50 - 49.00) / 3.00 = 83.33, over a fourth level of 80).
    rInts()[6] = 5150;
    N_Quote::rQuoteFieldSettings().aiRsvThreshold[3] = 80;
    EXPECT_EQ(tSee("M6").iValue, 0);
    EXPECT_EQ(tSee("M6").cell.iTextColor, 11);
    EXPECT_EQ(tSee("M7").iValue, 0);
    EXPECT_EQ(tSee("M5").iValue, 1);
    rInts()[6] = 5175;
    // The fourth RSV level above today's 91.67: M5 alone.
    N_Quote::rQuoteFieldSettings().aiRsvThreshold[3] = 92;
    EXPECT_EQ(tSee("M5").iValue, 0);
    EXPECT_EQ(tSee("M6").iValue, 1);
    N_Quote::rQuoteFieldSettings().aiRsvThreshold[3] = 85;
    // Grade 4 is not above R2 = 4: M7 alone, both days.
    N_Quote::rQuoteFieldSettings().iBullRankLevel = 4;
    EXPECT_EQ(tSee("M7").iValue, 0);
    EXPECT_EQ(tSee("M7").iYesterday, 0);
    EXPECT_EQ(tSee("M5").iValue, 1);
}

TEST_F(CompositeSignalTest, AStoredTodayStopsThemWhateverTheAverages) {
    T_DIFRecord r = tDayDif();
    r.iDate = kToday * 86400;
    m_hub.m_mDIF[0]["2330"]["日DIF"] = r;
    for (const char* psz : {"M5", "M6", "M7"}) EXPECT_EQ(tSee(psz).iValue, 0) << psz;
}

}  // namespace
