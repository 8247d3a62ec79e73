#include "frame/TradeStatePanel.h"

#include <gtest/gtest.h>

#include <cstring>

#include "support/GuiTestScreen.h"

using namespace N_Frame;

namespace {

struct T_Row {
    int32_t up, down, bid, ask, trade, volume;
};

class C_TradeStatePanelRows : public I_TradeStateRows {
public:
    int iCount() override { return static_cast<int>(m_v.size()); }
    const uint8_t* pRow(int i) override {
        if (i < 0 || i >= iCount()) return nullptr;
        std::memset(m_ab, 0, sizeof m_ab);
        const T_Row& r = m_v[static_cast<size_t>(i)];
        // The old record: yesterday's volume and the reference price first.
        const int32_t a[11] = {0, 0, r.up, r.down, 0, 0, 0, r.bid, r.ask, r.trade, r.volume};
        std::memcpy(m_ab, a, sizeof a);
        return m_ab;
    }
    std::vector<T_Row> m_v;
    uint8_t m_ab[92];
};

class TradeStatePanelTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        vSetTradeStateRows(&m_rows);
    }
    void TearDown() override {
        vSetTradeStateRows(nullptr);
        guitest::C_GuiScreenTest::TearDown();
    }
    std::string sValue(const C_TradeStatePanel& p, int i) {
        int x = 0, y = 0;
        p.vValuePos(i, x, y);
        return sReadText(x, y, 4, iGetFontSize(), i % 2 == 0 ? 12 : 11);
    }
    // 1 rise, -1 fall, 0 blank.
    int iMark(const C_TradeStatePanel& p, int i) {
        int x = 0, y = 0;
        p.vValuePos(i, x, y);
        x += 4 * (iGetFontSize() / 2);
        if (sReadText(x, y, 1, iGetFontSize(), 12) == "\x0E") return 1;
        if (sReadText(x, y, 1, iGetFontSize(), 11) == "\x0F") return -1;
        return iCount(x, y, x + iGetFontSize() / 2 - 1, y + iGetFontSize() - 1, 0) ==
                       (iGetFontSize() / 2) * iGetFontSize()
                   ? 0
                   : 9;
    }
    C_TradeStatePanelRows m_rows;
};

TEST_F(TradeStatePanelTest, CountsTheStates) {
    m_rows.m_v = {
        {100, 80, 0, 0, 0, 0},       // no trade, no volume: no state
        {100, 80, 100, 0, 100, 5},   // locked at limit up with bids only
        {100, 80, 90, 91, 91, 3},    // trade at the ask
        {100, 80, 0, 80, 80, 2},     // locked at limit down with asks only
    };
    C_TradeStatePanel p;
    p.vInit(50, 50);
    EXPECT_TRUE(p.bDrawFrame());
    p.vUpdate(true);
    const int16_t aWant[6] = {2, 1, 1, 1, 1, 1};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(p.m_aiNew[i], aWant[i]) << i;
        EXPECT_EQ(iMark(p, i), 0) << i;  // the first display shows no marks
    }
    EXPECT_EQ(sValue(p, 0), "   2");
    EXPECT_EQ(sValue(p, 1), "   1");
    EXPECT_EQ(sReadText(50 + 2 + 4, 50 + 2 + 2, 8, iGetFontSize(), 10), "外盤成交");
}

TEST_F(TradeStatePanelTest, MarksCompareWithTheLastForcedCounts) {
    m_rows.m_v = {{100, 80, 90, 91, 91, 3}, {100, 80, 90, 91, 90, 3}};
    C_TradeStatePanel p;
    p.vInit(50, 50);
    p.bDrawFrame();
    p.vUpdate(true);  // 外盤 1, 內盤 1
    m_rows.m_v[1].trade = 91;
    p.vUpdate(false);  // before the deadline: nothing
    EXPECT_EQ(p.m_aiNew[0], 1);
    m_pHost->m_clock.m_dwTick += 90 * 55;
    p.vUpdate(false);  // 外盤 2, 內盤 0
    EXPECT_EQ(p.m_aiNew[0], 2);
    EXPECT_EQ(iMark(p, 0), 1);
    EXPECT_EQ(iMark(p, 1), -1);
    EXPECT_EQ(iMark(p, 2), 0);  // unchanged: blank
    m_rows.m_v[1].trade = 90;
    m_rows.m_v[0].trade = 90;
    m_pHost->m_clock.m_dwTick += 90 * 55;
    p.vUpdate(false);  // 外盤 0, 內盤 2: against the forced counts (1, 1), not the last pass
    EXPECT_EQ(iMark(p, 0), -1);
    EXPECT_EQ(iMark(p, 1), 1);
    m_rows.m_v[0].trade = 91;
    p.vUpdate(true);  // the last pass (0, 2) becomes the reference
    EXPECT_EQ(iMark(p, 0), 1);
    EXPECT_EQ(iMark(p, 1), -1);
}

TEST_F(TradeStatePanelTest, FrameRestoresNothingButSavesTheArea) {
    C_TradeStatePanel p;
    p.vInit(10, 10);
    EXPECT_EQ(p.m_iX2 - p.m_iX1, 12 * iGetFontSize());
    EXPECT_TRUE(p.bDrawFrame());
    EXPECT_GT(p.m_iSavedSize, 0);
    EXPECT_EQ(dwAt(10, 10), dwPal(15));
    p.vReset();
    EXPECT_EQ(p.m_iSavedSize, 0);
    EXPECT_EQ(p.m_aiOld[3], -1);
}

}  // namespace
