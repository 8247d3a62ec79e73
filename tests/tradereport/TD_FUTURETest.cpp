// The futures and options query over small DEALDATA fixtures: fills merged
// by price or kept each, the detail lines of both rule sets, the second
// leg's framed second line, the price texts, orphan fills and bad files.
#include "tradereport/TD_FUTURE.h"

#include "TdDealFixture.h"

#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

// A futures record: kind and (code, text) pairs by the kind's layout.
T_DealRecord tFuture(char cKind, std::initializer_list<std::pair<int, std::string>> fields,
                     std::initializer_list<std::pair<int, std::string>> raw = {}) {
    // The two writers are handed only the record, a code and a text, so the kind byte must be in
    // place before the first of them runs.
    T_DealRecord r{};
    r[0] = uint8_t(cKind);
    // Every field goes through the writer once, so one the caller doesn't name is a written field
    // and not the zero bytes of r{}.
    for (int i = 0; i < kTdDealFieldCount; ++i) vPutTdFutureRawField(r.data(), i, "");
    for (const auto& f : fields) vPutTdFutureField(r.data(), f.first, f.second);
    // Raw pairs are numbered by a scheme of their own, not by code: in the second leg fixture
    // below, raw 4 comes back as the name under code 12 and raw 6 as the buy/sell text under code
    // 3. They go in last, over whatever the loops above wrote.
    for (const auto& f : raw) vPutTdFutureRawField(r.data(), f.first, f.second);
    return r;
}
// Defaults to an order for 2 at 1712300, which is 17123 in hundredths, with fill quantity (15) and
// fill price (18) at 0. The two blanks before the name matter, since the price text looks for 台指期
// behind them.
T_DealRecord tFutOrder(const std::string& sNumber, const std::string& sChange = "下單", char cKind = '2') {
    return tFuture(cKind, {{10, sNumber}, {12, "  台指期01 "}, {6, sChange}, {0, "2"}, {1, "1712300"}, {3, "買進"},
                           {4, "新倉"}, {5, "RD"}, {13, "09:01:02"}, {15, "0"}, {18, "0"}});
}
T_DealRecord tFutFill(const std::string& sNumber, const std::string& sPrice, const std::string& sQuantity,
                      char cKind = '3') {
    // A fill repeats its order's texts.
    return tFuture(cKind, {{10, sNumber}, {12, "  台指期01 "}, {0, "2"}, {1, "1712300"}, {3, "買進"}, {13, "09:05:00"},
                           {15, sQuantity}, {18, sPrice}});
}

class TdFuture : public C_DealScreenTest {
protected:
    // GoogleTest runs TearDown even after a fatal failure here, so the global flag is saved before
    // the first ASSERT that could end this method.
    void SetUp() override {
        C_DealScreenTest::SetUp();
        m_bSavedNonOrder = g_tConfig.bNonOrder;
        g_tConfig.bNonOrder = false;
        m_pQuery = std::make_unique<C_TD_FUTURE>(nullptr);
        ASSERT_EQ(1, m_pQuery->bInitial());
        m_pQuery->m_fnProbe = [this](int x, int y, const std::string& s, int c) { m_probe.v.push_back({x, y, s, c}); };
    }
    void TearDown() override {
        g_tConfig.bNonOrder = m_bSavedNonOrder;
        // The query's probe callback writes into m_probe, which is declared later and so destroyed
        // earlier; dropping the query here ends it while the probe still lives.
        m_pQuery.reset();
        C_DealScreenTest::TearDown();
    }
    // Feeds the records to the query from memory, with no file, and returns how many it kept.
    // Records of the last call are cleared first because the case tables run through one query.
    size_t uTake(const std::vector<T_DealRecord>& v, int iMode) {
        m_pQuery->vClearRecords();
        // Set before the image is taken, since fills are merged while records are collected: the
        // same order and two fills leave 2 records in mode 1 and 3 in mode 0.
        m_pQuery->m_nDisplayMode = static_cast<int16_t>(iMode);
        const std::string s = sDealImage(v);
        m_pQuery->bTakeImage(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        return m_pQuery->vRecords().size();
    }
    bool m_bSavedNonOrder = false;
    std::unique_ptr<C_TD_FUTURE> m_pQuery;
    C_DrawProbe m_probe;
};

// Mode 1 adds a fill to an earlier one of the same order and price, even with another order's
// record between them. Fills at price 0 stay apart.
TEST_F(TdFuture, FillsAreCollectedByTheDetailMode) {
    struct T_Case {
        const char* pszName;
        std::vector<T_DealRecord> v;
        int iMode;
        size_t uRecords;
        const char* pszLastQuantity;
    } aCases[] = {
        {"by price, one price", {tFutOrder("F0001"), tFutFill("F0001", "1712300", "1"), tFutFill("F0001", "1712300", "2")}, 1, 2, "3"},
        {"by price, two prices", {tFutOrder("F0001"), tFutFill("F0001", "1712300", "1"), tFutFill("F0001", "1712400", "2")}, 1, 3, "2"},
        {"by price, price 0", {tFutOrder("F0001"), tFutFill("F0001", "0", "1"), tFutFill("F0001", "0", "2")}, 1, 3, "2"},
        {"each fill", {tFutOrder("F0001"), tFutFill("F0001", "1712300", "1"), tFutFill("F0001", "1712300", "2")}, 0, 3, "2"},
        {"another order between", {tFutOrder("F0001"), tFutFill("F0001", "1712300", "1"), tFutOrder("F0002"), tFutFill("F0001", "1712300", "2")}, 1, 3, "3"},
        {"stock records skipped", {tOrder("A1", "2330", "下單", "1000"), tFutOrder("F0001")}, 1, 1, "0"},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Fatal on purpose: the index below starts at uRecords - 1 and would run past the end if
        // fewer records were kept.
        ASSERT_EQ(c.uRecords, uTake(c.v, c.iMode));
        // The newest record of the order holds the sum.
        size_t uAt = c.uRecords - 1;
        while (uAt > 0 && m_pQuery->sField(m_pQuery->vRecords()[uAt], 10) != m_pQuery->sField(c.v.back(), 10)) --uAt;
        // With another order between, the walk back passes F0002 at index 2 and stops at index 1,
        // where the quantity is 1 + 2 = 3.
        std::string s = m_pQuery->sField(m_pQuery->vRecords()[uAt], 15);
        // The field may come padded with blanks. If it is all blanks, npos + 1 wraps to 0 and the
        // whole text goes.
        s.erase(s.find_last_not_of(' ') + 1);
        EXPECT_EQ(c.pszLastQuantity, s);
    }
}

TEST_F(TdFuture, TheFirstRuleSetPutsTheFirstFillOnTheOrdersLine) {
    struct T_Case {
        const char* pszName;
        std::vector<T_DealRecord> v;
        int iLines;
    } aCases[] = {
        {"order and one fill", {tFutOrder("F0001"), tFutFill("F0001", "1712300", "1")}, 1},
        {"order and two fills", {tFutOrder("F0001"), tFutFill("F0001", "1712300", "1"), tFutFill("F0001", "1712400", "1")}, 2},
        {"order alone", {tFutOrder("F0001")}, 1},
        {"order and its cancel", {tFutOrder("F0001"), tFutOrder("F0001", "取消")}, 1},
        {"a fill of no order after another order", {tFutOrder("F0001"), tFutFill("F0009", "1712300", "1")}, 2},
        {"a fill of no order first", {tFutFill("F0009", "1712300", "1"), tFutOrder("F0001")}, 2},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Mode 0 keeps one record per fill, so any joining of records into lines comes from
        // vBuildLines: an order with two fills is 3 records but 2 lines.
        uTake(c.v, 0);
        m_pQuery->vBuildLines(false);
        ASSERT_EQ(c.iLines, m_pQuery->iGetRowCount());
        for (const T_TdFutureLine& l : m_pQuery->vLines()) EXPECT_FALSE(l.sOrderNumber.empty());
    }
    // The order's line carries the order and its first fill.
    uTake(aCases[0].v, 0);
    m_pQuery->vBuildLines(false);
    const T_TdFutureLine& l = m_pQuery->vLines()[0];
    EXPECT_EQ(2, l.iOrderQuantity);
    EXPECT_EQ(1712300, l.iOrderPrice);
    EXPECT_EQ(1, l.iFillQuantity);
    EXPECT_EQ(1712300, l.iFillPrice);
    EXPECT_EQ(1, l.nBuy);
    // The orphan keeps its own line; the order before it keeps its number.
    uTake(aCases[4].v, 0);
    m_pQuery->vBuildLines(false);
    EXPECT_EQ("F0001", m_pQuery->vLines()[0].sOrderNumber);
    // Still 0, so the orphan's quantity was not booked on the order that happens to precede it.
    EXPECT_EQ(0, m_pQuery->vLines()[0].iFillQuantity);
    EXPECT_EQ("F0009", m_pQuery->vLines()[1].sOrderNumber);
    EXPECT_EQ(1, m_pQuery->vLines()[1].iFillQuantity);
    // The cancel wrote its text onto the order's line.
    uTake(aCases[3].v, 0);
    m_pQuery->vBuildLines(false);
    EXPECT_EQ("取消", m_pQuery->vLines()[0].sChange);
}

// With true, fills sharing an order number are not joined: F0001 has two lines here, although no
// order record came in.
TEST_F(TdFuture, WithoutOrderReportsEveryFillIsALine) {
    uTake({tFutFill("F0001", "1712300", "1"), tFutFill("F0001", "1712400", "1"), tFutFill("F0002", "1712400", "3")}, 0);
    m_pQuery->vBuildLines(true);
    ASSERT_EQ(3, m_pQuery->iGetRowCount());
    EXPECT_EQ(1, m_pQuery->vLines()[1].iFillQuantity);
    EXPECT_EQ(1712400, m_pQuery->vLines()[1].iFillPrice);
    EXPECT_EQ("F0002", m_pQuery->vLines()[2].sOrderNumber);
}

TEST_F(TdFuture, ASecondLegTakesTwoFramedLines) {
    const T_DealRecord leg = tFuture('4', {{10, "F0003"}, {12, "TXO 17000C"}, {6, "下單"}, {0, "1"}, {1, "12550"}, {3, "買進"},
                                           {13, "091500"}, {15, "0"}, {18, "0"}},
                                     {{4, "  TXO 17100C "}, {6, "賣出"}, {8, "0"}});
    // Goes through the file because bQuery reads the records from there, then builds and draws the
    // lines.
    vWriteDealData(sDealImage({tFutOrder("F0001"), leg, tFutOrder("F0005")}));
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 1, 0));
    // The leg is one line in the list but two on the screen, hence 3 rows and 4 drawn lines. The
    // cells below are indexed by drawn line, so 1 and 2 both belong to the leg and F0005 moves
    // down to 3.
    ASSERT_EQ(3, m_pQuery->iGetRowCount());
    EXPECT_EQ(4, m_pQuery->iDisplayLinesDrawn());
    EXPECT_TRUE(m_pQuery->vLines()[1].bSecondLeg());
    const T_Drawn* pFrame = m_probe.pFind("[]");
    ASSERT_NE(nullptr, pFrame);
    EXPECT_EQ(8, pFrame->iColour);
    const auto vCells = m_probe.vCells(*m_pQuery);
    ASSERT_EQ(4u, vCells.size());
    EXPECT_EQ("TXO 17000C", vCells[1].at(12).first);
    EXPECT_EQ("TXO 17100C", vCells[2].at(12).first);
    EXPECT_EQ("賣出", vCells[2].at(3).first);
    EXPECT_EQ("125.50", vCells[1].at(1).first);
    EXPECT_EQ("12.550", vCells[2].at(1).first);
    EXPECT_EQ("F0005", vCells[3].at(10).first);
    // The "台指" name gives integers.
    EXPECT_EQ("17123", vCells[0].at(1).first);
}

TEST(TdFuturePrices, TheTextsBySize) {
    struct T_Case {
        int32_t p;
        const char* pszName;
        const char* pszText;
    } aCases[] = {
        {5025, "  TXO", "50.250"}, {12550, "  TXO", "125.50"}, {987650, "  TXO", "9876.5"}, {1000000, "  TXO", "10000"},
        {1712300, "  台指期", "17123"}, {5025, "  台指期", "50"}, {5025, "台指期", "50.250"}, {0, "  TXO", ""},
        {99, "", "0.990"},
    };
    // Prices are in hundredths, and decimals shrink as the number grows: 5025 gives 50.250, 12550
    // gives 125.50 and 1000000 gives 10000. 台指期 after two blanks drops the fraction, so 5025 gives
    // 50; without those blanks it gives 50.250. Zero gives an empty text.
    for (const T_Case& c : aCases) EXPECT_EQ(c.pszText, sTdFuturePrice(c.p, c.pszName)) << c.p << " " << c.pszName;
}

TEST_F(TdFuture, TitleMissingAndDamagedFiles) {
    struct C_Host : I_TdQueryHost {
        std::string s;
        void vDrawTdTitle(const std::string& t) override { s = t; }
    } host;
    // The host is declared before the query that holds its pointer, so it outlives it.
    C_TD_FUTURE q(&host);
    ASSERT_EQ(1, q.bInitial());
    EXPECT_EQ(1, q.m_nDisplayMode);
    q.vShowTitle(1);
    EXPECT_EQ("期貨(選擇權)成交回報查詢系統(依委託號揭示\\分價明細)", host.s);
    EXPECT_TRUE(q.bModeCommand(1075));
    q.vShowTitle(-1);
    EXPECT_EQ("期貨(選擇權)成交回報查詢系統(依委託號揭示\\分筆明細)", host.s);
    // A refused command must also leave the mode alone: it stays at the 0 that 1075 set.
    EXPECT_FALSE(q.bModeCommand(1073));
    EXPECT_EQ(0, q.m_nDisplayMode);

    // No deal file has been written by this test yet, so this is the missing file case.
    EXPECT_EQ(0, m_pQuery->bQuery(&m_tKey, 0, 0));
    struct T_Case {
        const char* pszName;
        std::string sImage;
        int iQuery, iLines;
    } aCases[] = {
        {"empty", "", 0, 0},
        {"torn", sDealImage({tFutOrder("F1"), tFutOrder("F2")}).substr(0, 545 + 17), 1, 1},
        {"prices no number", sDealImage({tFuture('2', {{10, "F1"}, {1, "abc"}, {0, "x"}, {6, "下單"}})}), 1, 1},
        {"zero bytes", std::string(545 * 2, '\0'), 0, 0},
    };
    // The torn image holds one whole record of 545 bytes and 17 bytes of the next, which is left
    // out. Text in a number field still gives a line, while records with a zero kind byte give
    // none.
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        vWriteDealData(c.sImage);
        EXPECT_EQ(c.iQuery, m_pQuery->bQuery(&m_tKey, 0, 0));
        // One query serves all cases, so this also shows that the row of the case before is gone
        // when a file yields nothing.
        EXPECT_EQ(c.iLines, m_pQuery->iGetRowCount());
    }
}

}  // namespace
