// The weighted-index calculator over fake current-status and tick
// interfaces, and the index-kernel price and amount calculators over the
// fake kernel.
#include "TickChartFixture.h"

#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "kernel/TickValueReader.h"
#include "screens/tick/TickCalculateIndex.h"

#include <gtest/gtest.h>

using namespace chartfix;
using namespace N_ChartGUI;

namespace {

// Maps point index to value for the main series. A missing series and an empty one both give an
// empty map, so tests cannot tell them apart here.
std::map<int, int> mValues(const T_TickChartData& d) {
    std::map<int, int> m;
    if (const N_ChartGUI::T_Series* p = d.pSeries(kszMainSeries))
        for (const auto& [i, t] : *p) m[i] = t.iValue;
    return m;
}

// Ids: 4 時間 (the interface's row time), 7 成交價.
class C_FakeTick : public N_APKernel::N_Interface::I_Tick {
public:
    // A name other than these two gets -1, the answer for an unknown field.
    int iGetIdByName(const std::string& s) override { return s == "時間" ? 4 : s == "成交價" ? 7 : -1; }
    // A row outside the table reads as 0 instead of failing, since iMoveRow and vSetRow do not
    // clamp.
    int iGetValue(int iId) override {
        if (m_iRow < 0 || m_iRow >= int(m_vRows.size())) return 0;
        return iId == 4 ? m_vRows[size_t(m_iRow)].first : iId == 7 ? m_vRows[size_t(m_iRow)].second : 0;
    }
    std::string sGetText(int) override { return {}; }
    // Reading consumes the change: the first call after m_iCounter moves returns true and the next
    // returns false. Tests therefore edit m_vRows first and then bump the counter once.
    bool bIsChanged(int iId) override {
        if (iId != 7) return false;
        const bool b = m_iCounter != m_iSeen;
        m_iSeen = m_iCounter;
        return b;
    }
    bool bIsStreamChanged(int) override { return false; }
    int iGetRow() override { return m_iRow; }
    int iMoveRow(int d) override { return m_iRow += d; }
    void vSetRow(int r) override { m_iRow = r; }
    int iGetCount(int) override { return int(m_vRows.size()); }
    void vBeginBatch() override { ++m_iBatches; }
    void vEndBatch() override {}
    void vDump() override {}
    bool bIsExtraRowCode(const std::string&) override { return false; }

    std::vector<std::pair<int, int>> m_vRows;  // time, price
    int m_iRow = 0;
    int m_iCounter = 0;
    int m_iSeen = 0;
    int m_iBatches = 0;
};

// Ids: 1 參考價, 2 開收盤時間.
class C_FakeCur : public N_APKernel::N_Interface::I_CurStatus {
public:
    int iGetIdByName(const std::string& s) override { return s == "參考價" ? 1 : s == "開收盤時間" ? 2 : -1; }
    void vGetReaders(std::map<int, C_CurValueReader*>&) override {}
    C_CurValueReader* pGetReader(int) override { return nullptr; }
    int32_t iGetInt32(int iId) override { return iId == 1 ? m_iReference : 0; }
    std::string sGetText(int) override { return {}; }
    void vGetTable(int iId, C_DataSetTable& t) override {
        // Only the session id fills the table; for another id it is left as it came.
        if (iId != 2) return;
        C_DataSetTableRef(&t).bAddInt32Column("開盤時間");
        C_DataSetTableRef(&t).bAddInt32Column("收盤時間");
        C_DataSetRow r = t.tBegin();
        // One row, 9:00 to 13:30. Both columns are added before it because its cells are looked up
        // by column name.
        r.vAppendRow();
        r.tGetCell("開盤時間").vSetInt32(hms(9, 0));
        r.tGetCell("收盤時間").vSetInt32(hms(13, 30));
    }
    bool bIsChanged(int) override { return false; }
    void vDump() override {}
    int m_iReference = 0;
};


}  // namespace

// ---- weighted index

class WeightPriceTest : public C_ChartTest {
protected:
    void SetUp() override {
        C_ChartTest::SetUp();
        // The kernel record is set up before the commodity with the same key is created.
        rStock(2330, 500);
        m_pCommodity = std::make_unique<C_Commodity>(chartfix::tKey(0, 2330));
    }
    // What binding a weighted-kind commodity gives: its two interfaces.
    void vAttach(C_TickCalculate_Weight_Price& c) {
        // Binding comes first, as the fields below are then set by hand over what it left.
        c.vBind(m_pCommodity.get(), nullptr);
        ASSERT_FALSE(c.bIsReady()) << "a stock is not a weighted kind";
        c.m_bWeightKind = 1;
        // The plain pointers let a test change rows and the reference price while the calculator
        // is using the same fakes.
        c.m_pWeightTick.vReset(m_pTick = new C_FakeTick);
        c.m_pWeightCurStatus.vReset(m_pCur = new C_FakeCur);
        // These ids must match the ones the two fakes answer to: 1 and 2 in C_FakeCur, 4 and 7 in
        // C_FakeTick.
        c.m_iReferenceField = 1;
        c.m_iSessionField = 2;
        c.m_iTimeField = 4;
        c.m_iValueField = 7;
    }
    std::unique_ptr<C_Commodity> m_pCommodity;
    C_FakeTick* m_pTick = nullptr;
    C_FakeCur* m_pCur = nullptr;
};

TEST_F(WeightPriceTest, RowsWithoutTimeGetNoPointAndLaterRowsKeepTheirNumbers) {
    T_Pane<C_TickCalculate_Weight_Price> p;
    vAttach(p.c);
    m_pCur->m_iReference = 10000;
    // Row 0 has time 0 and gets no point. The others are stored under 1 and 2, so a point's key is
    // its row number and not a running count.
    m_pTick->m_vRows = {{0, 9990}, {hms(9, 1), 10010}, {hms(9, 2), 10020}};
    p.vLayout();
    EXPECT_EQ(mValues(p.tData), (std::map<int, int>{{1, 10010}, {2, 10020}}));
    EXPECT_EQ(p.tData.iDecimals, 2);
    EXPECT_EQ(p.tData.iLimitUp, 0);
    EXPECT_EQ(p.tData.iLimitDown, 0);
    EXPECT_EQ(p.tAxis.m_oSessions.iCount(), 1) << "the interface's session table";
    // The same time with another value keeps the first value; a new row is added.
    m_pTick->m_vRows[1].second = 10050;
    m_pTick->m_vRows.push_back({hms(9, 3), 10030});
    // Bumped after both edits, so the next update sees them as one change.
    ++m_pTick->m_iCounter;
    EXPECT_TRUE(p.c.bUpdate());
    EXPECT_EQ(mValues(p.tData), (std::map<int, int>{{1, 10010}, {2, 10020}, {3, 10030}}));
    // Row 1 is not listed although its value went to 10050, because its time was already stored.
    EXPECT_EQ(p.c.rChanged(kszMainSeries), std::vector<int>{3});
    EXPECT_TRUE(p.c.bUpdate()) << "with a reference price every call reports a change";
    EXPECT_FALSE(p.c.bSessionsChanged());
}

TEST_F(WeightPriceTest, AZeroReferencePriceLeavesTheSeriesEmpty) {
    T_Pane<C_TickCalculate_Weight_Price> p;
    vAttach(p.c);
    // The row itself is complete, with a time and a value, so the reference price left at 0 is
    // what keeps the series empty.
    m_pTick->m_vRows = {{hms(9, 1), 10010}};
    p.vLayout();
    EXPECT_TRUE(mValues(p.tData).empty());
    ++m_pTick->m_iCounter;
    EXPECT_TRUE(p.c.bUpdate()) << "new rows";
    // The call before consumed the counter change, so nothing is left to report.
    EXPECT_FALSE(p.c.bUpdate()) << "no reference price: no change without new rows";
}

TEST_F(WeightPriceTest, WithoutTheWeightedKindNothingHappens) {
    T_Pane<C_TickCalculate_Weight_Price> p;
    // Bound directly and not through vAttach, so the weighted flag and both interfaces stay unset,
    // and neither points nor sessions are loaded.
    p.c.vBind(m_pCommodity.get(), nullptr);
    p.vLayout();
    EXPECT_FALSE(p.c.bIsReady());
    EXPECT_FALSE(p.c.bUpdate());
    EXPECT_TRUE(mValues(p.tData).empty());
    EXPECT_EQ(p.tAxis.m_oSessions.iCount(), 0);
}

// ---- index kernel

class IndexCalculatorTest : public C_ChartTest {
protected:
    void SetUp() override {
        C_ChartTest::SetUp();
        m_pSeries = &rStock(2330, 10000);
        // Deliberately unlike 9:00 to 13:30, so a test can see whether the sessions came from this
        // record or from the fixed stock session.
        rRecord(2330).vSessions = {{hms(8, 45), hms(13, 45)}};
        // Lets the tests tell the two calculators apart: the amount one passes this limit on, the
        // price one reports 0.
        rRecord(2330).mValues["漲停價"] = 11000;
        m_pCommodity = std::make_unique<C_Commodity>(chartfix::tKey(0, 2330));
    }
    void vAdd(int iTime, int iPrice, int iAmount) {
        chartfix::T_Row r;
        r.a[F_TRADE_TIME] = iTime;
        r.a[F_PRICE] = iPrice;
        r.a[F_AMOUNT] = iAmount;
        m_pSeries->vRows.push_back(r);
        // Rows are plain data, so the counter has to move for the change to be noticed. Tests that
        // edit a row in place bump it themselves.
        ++m_pSeries->iCounter;
    }
    // The index-code flag comes from the commodity's resolution through the
    // index-code table; the test stands it in after binding.
    template <class T>
    void vBind(T& c) {
        // Binding must come before the flag is set. The check in between shows that binding alone
        // does not make this commodity ready.
        c.vBind(m_pCommodity.get(), nullptr);
        EXPECT_FALSE(c.bIsReady());
        c.m_bIndexKind = 1;
    }
    chartfix::T_Ticks* m_pSeries = nullptr;
    std::unique_ptr<C_Commodity> m_pCommodity;
};

TEST_F(IndexCalculatorTest, AmountsAreTheIncrementsOfTheDaysTotal) {
    // Totals 1000, 1500, 1500, 1200 and 90000 become 1000, 500 (1500 - 1000), 0 (1500 - 1500),
    // 1200 and 90000. The first tick has no predecessor and so gives its own total.
    vAdd(hms(9, 0), 1, 1000);
    vAdd(hms(9, 1), 1, 1500);
    vAdd(hms(9, 2), 1, 1500);
    vAdd(hms(9, 3), 1, 1200);   // the total went down: the total itself
    vAdd(hms(13, 31), 1, 90000);  // after the close: the total itself
    T_Pane<C_TickCalculate_IDX_Amount> p;
    p.tOption.sGraphKind = "柱狀圖";
    vBind(p.c);
    p.vLayout();
    EXPECT_EQ(mValues(p.tData), (std::map<int, int>{{0, 1000}, {1, 500}, {2, 0}, {3, 1200}, {4, 90000}}));
    // The maximum is 1200 from the fourth tick, although the 90000 is stored in the series.
    EXPECT_EQ(p.tData.pScaleY->m_tRange.iMax, 1200) << "a point after 13:30 does not raise the maximum";
    EXPECT_EQ(p.tData.pScaleY->m_tRange.iMin, 0);
    EXPECT_EQ(p.tData.iDecimals, 3);
    EXPECT_EQ(p.tData.iLimitUp, 11000);
}

TEST_F(IndexCalculatorTest, ATickWaitsWhileItsPredecessorHasNoAmount) {
    // Totals are 1000, 2000, 3000, 4000, then 0, then 7000. Tick 5 has an amount of its own but no
    // increment can be taken from a predecessor of 0, so it waits.
    for (int i = 0; i < 4; ++i) vAdd(hms(9, i), 1, 1000 * (i + 1));
    vAdd(hms(9, 4), 1, 0);
    vAdd(hms(9, 5), 1, 7000);
    T_Pane<C_TickCalculate_IDX_Amount> p;
    vBind(p.c);
    p.vLayout();
    EXPECT_EQ(p.c.rPending(kszMainSeries), std::vector<int>{5});
    EXPECT_EQ(mValues(p.tData).count(5), 0u);
    // With the predecessor at 6000 the waiting tick resolves to 7000 - 6000 = 1000 and leaves the
    // pending list.
    m_pSeries->vRows[4].a[F_AMOUNT] = 6000;
    ++m_pSeries->iCounter;
    EXPECT_TRUE(p.c.bUpdate());
    EXPECT_EQ(mValues(p.tData)[5], 1000) << "stored under its own index";
    EXPECT_TRUE(p.c.rPending(kszMainSeries).empty());
}

TEST_F(IndexCalculatorTest, AZeroPriceWaitsAndTheSessionIsAlwaysTheStockSession) {
    // Only the tick with price 0 waits; the next one is drawn at once, since a price does not
    // depend on its predecessor as an amount does.
    vAdd(hms(9, 0), 0, 1000);
    vAdd(hms(9, 1), 10010, 1500);
    T_Pane<C_TickCalculate_IDX_Price> p;
    vBind(p.c);
    p.vLayout();
    EXPECT_EQ(mValues(p.tData), (std::map<int, int>{{1, 10010}}));
    EXPECT_EQ(p.tData.iDecimals, 2);
    EXPECT_EQ(p.tData.iLimitUp, 0);
    ASSERT_EQ(p.tAxis.m_oSessions.iCount(), 1);
    const T_TradingSession s = p.tAxis.m_oSessions.oGetTradingSession(0);
    // The record says 8:45 to 13:45, so these times show that it was not used.
    EXPECT_EQ(std::make_pair(s.iOpen, s.iClose), std::make_pair(hms(9, 0), hms(13, 30)));
    EXPECT_FALSE(p.c.bSessionsChanged());
    // Once the price is there, the point goes in under index 0, ahead of the one already stored.
    m_pSeries->vRows[0].a[F_PRICE] = 9990;
    ++m_pSeries->iCounter;
    p.c.bUpdate();
    EXPECT_EQ(mValues(p.tData), (std::map<int, int>{{0, 9990}, {1, 10010}}));
}

TEST_F(IndexCalculatorTest, WithoutAReferencePriceOrTheFlagBothStayEmpty) {
    vAdd(hms(9, 0), 10000, 1000);
    rRecord(2330).mValues["參考價"] = 0;
    // An open price is on offer, so an empty series shows that it was not taken in place of the
    // reference.
    rRecord(2330).mValues["開盤價"] = 10000;
    T_Pane<C_TickCalculate_IDX_Price> a;
    vBind(a.c);
    a.vLayout();
    EXPECT_TRUE(mValues(a.tData).empty()) << "no fallback to the open";
    T_Pane<C_TickCalculate_IDX_Amount> b;
    vBind(b.c);
    b.vLayout();
    EXPECT_TRUE(mValues(b.tData).empty());
    // No tick is added and no counter moves here: the new reference price alone makes bUpdate
    // report a change.
    rRecord(2330).mValues["參考價"] = 10000;
    EXPECT_TRUE(b.c.bUpdate()) << "the reference price arrives";
    EXPECT_EQ(b.tData.iReference, 10000);
    T_Pane<C_TickCalculate_IDX_Price> c;
    // Calls the calculator's own vBind, not the fixture's, so the flag stays unset. The reference
    // price is 10000 by now, which leaves the flag as the only reason for the empty series.
    c.c.vBind(m_pCommodity.get(), nullptr);
    c.vLayout();
    EXPECT_TRUE(mValues(c.tData).empty()) << "without the index-code flag";
    EXPECT_FALSE(c.c.bUpdate());
}
