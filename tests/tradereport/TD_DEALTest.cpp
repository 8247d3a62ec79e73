// The deal query over small DEALDATA fixtures: the merge by detail mode, the
// cancel's remaining quantity, deals without an order, the presort limit,
// the stock filter of rows and totals, the cells drawn, the rate commands,
// the live prices redrawn only when they moved, and damaged files.
#include "tradereport/TD_DEAL.h"

#include "TdDealFixture.h"

#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

// Fields of packed records are compared by value (+field): the assertions take
// their arguments by reference, which a packed field cannot be bound to.
namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

// Each test gets a fresh screen from the base class and a query with no host. The tests feed it
// either through iRowsOf, which merges bytes in memory, or through vWriteDealData and bQuery,
// which also draw, so that m_probe can read the cells back.
class TdDeal : public C_DealScreenTest {
protected:
    // The base set-up runs first. A failed bInitial returns from here before the probe is
    // attached, and gtest then skips the test body but still runs TearDown.
    void SetUp() override {
        C_DealScreenTest::SetUp();
        m_pQuery = std::make_unique<C_TD_DEAL>(nullptr, &m_prices);
        ASSERT_EQ(1, m_pQuery->bInitial());
        m_probe.vAttach(*m_pQuery);
    }
    // Reverse order of SetUp: the query goes while the base fixture and m_prices are still there.
    void TearDown() override {
        m_pQuery.reset();
        C_DealScreenTest::TearDown();
    }
    // Fake prices: a price and an update counter per stock code.
    struct C_FakePrices : I_TdLivePrices {
        std::map<std::string, std::pair<int32_t, uint8_t>> m;
        int iDraws = 0;
        // Takes a code with leading blanks, as in right-aligned fields: "  2330" finds "2330". A
        // text of blanks alone becomes empty, and a code that is not in the map gives false, which
        // is how a test plays a stock without a live price.
        bool bFind(const std::string& s, T_CommodityLocator& t) override {
            std::string c = s;
            c.erase(0, c.find_first_not_of(' '));
            if (!m.count(c)) return false;
            t = T_CommodityLocator();
            std::snprintf(t.szCode, sizeof t.szCode, "%s", c.c_str());
            return true;
        }
        // The lookup by [] would add a zero entry for an unknown code, so the locator has to come
        // from a successful bFind.
        int32_t iPrice(const T_CommodityLocator& t) override { return m[t.szCode].first; }
        bool bSnapshot(const T_CommodityLocator& t, T_UpdateCounterRow& r) override {
            r = T_UpdateCounterRow{};
            // The counter sits in slot 2 of the snapshot, and bPriceChanged must read the same
            // slot. Any difference counts as a change, so the price itself need not differ.
            r.aby[2] = m[t.szCode].second;
            return true;
        }
        bool bPriceChanged(const T_CommodityLocator& t, const T_UpdateCounterRow& r) override {
            return r.aby[2] != m[t.szCode].second;
        }
        void vDrawPrice(int, int, int32_t, const T_CommodityLocator&) override { ++iDraws; }
    };
    // Merges the records under one detail mode and returns the row count, without a file or a
    // drawn page. The rows are cleared first, so a case counts its own records only, and
    // references into earlier rows must not be used after the call.
    int iRowsOf(const std::vector<T_DealRecord>& v, int iMode) {
        m_pQuery->vClearRows();
        m_pQuery->m_nDisplayMode = static_cast<int16_t>(iMode);
        const std::string s = sDealImage(v);
        m_pQuery->bMergeImage(reinterpret_cast<const uint8_t*>(s.data()), s.size());
        return m_pQuery->iGetRowCount();
    }
    C_FakePrices m_prices;
    std::unique_ptr<C_TD_DEAL> m_pQuery;
    C_DrawProbe m_probe;
};

// Mode 0 keeps a row per deal, 1 a row per price and 2 one row per order. The first deal takes
// over its order's row instead of adding one, so an order with two deals gives two rows in mode 0,
// not three.
TEST_F(TdDeal, DealsMergeByTheDetailMode) {
    const auto order = tOrder("A0001", "2330", "下單", "3000");
    struct T_Case {
        const char* pszName;
        std::vector<T_DealRecord> v;
        int iMode, iRows;
    } aCases[] = {
        {"two deals at one price, by price", {order, tDeal("A0001", "2330", "600.00", "1000", "600000"), tDeal("A0001", "2330", "600.00", "1000", "600000")}, 1, 1},
        {"two deals at one price, each its own", {order, tDeal("A0001", "2330", "600.00", "1000", "600000"), tDeal("A0001", "2330", "600.00", "1000", "600000")}, 0, 2},
        {"two prices, by price", {order, tDeal("A0001", "2330", "600.00", "1000", "600000"), tDeal("A0001", "2330", "601.00", "1000", "601000")}, 1, 2},
        {"three deals, two prices, by price", {order, tDeal("A0001", "2330", "600.00", "1000", "600000"), tDeal("A0001", "2330", "601.00", "1000", "601000"), tDeal("A0001", "2330", "600.00", "1000", "600000")}, 1, 2},
        {"all into the order", {order, tDeal("A0001", "2330", "600.00", "1000", "600000"), tDeal("A0001", "2330", "601.00", "1000", "601000")}, 2, 1},
        {"a deal without its order", {order, tDeal("B0002", "2303", "45.00", "1000", "45000", "現賣")}, 1, 2},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(+c.iRows, iRowsOf(c.v, +c.iMode));
    }
    // The merged row sums what it took, and the order's row holds it.
    iRowsOf(aCases[0].v, 1);
    const T_DealRow& r = *m_pQuery->vRows()[0];
    EXPECT_EQ(1, +r.nKind);
    // 1000 + 1000 shares and 600000 + 600000 in amount, while the order quantity of 3000 still
    // comes from the order record.
    EXPECT_EQ(2000, +r.iDealQuantity);
    EXPECT_DOUBLE_EQ(1200000.0, +r.dDealAmount);
    EXPECT_EQ(3000, +r.iOrderQuantity);
    // The orphan deal starts a row of its own, a deal row.
    iRowsOf(aCases[5].v, 1);
    EXPECT_EQ(1, +m_pQuery->vRows()[1]->nKind);
    // The orphan is a "現賣" deal, hence nBuy 0. The order it did not match stays an order row of
    // kind 0.
    EXPECT_EQ(0, +m_pQuery->vRows()[1]->nBuy);
    EXPECT_EQ(0, +m_pQuery->vRows()[0]->nKind);
}

TEST_F(TdDeal, ACancelLeavesTheRestOfTheOrderAndAChangeSetsIt) {
    ASSERT_EQ(0, +m_pQuery->m_pFormat->nU);
    // Each record keeps its own row here. The cancel takes 400 from the earlier quantity of 1000,
    // so its row holds the 600 that remain.
    iRowsOf({tOrder("A0001", "2330", "下單", "1000"), tOrder("A0001", "2330", "取消", "400", "現買", "1000")}, 1);
    ASSERT_EQ(2, +m_pQuery->iGetRowCount());
    const T_DealRow& r = *m_pQuery->vRows()[1];
    EXPECT_EQ(600, +r.iOrderQuantity);
    EXPECT_EQ("取消", std::string(r.sChange).erase(0, r.sChange.find_first_not_of(' ')));
    // A "改量" record carries the new quantity itself: 700 is stored as it stands, not 1000 - 700 =
    // 300.
    iRowsOf({tOrder("A0001", "2330", "下單", "1000"), tOrder("A0001", "2330", "改量", "700", "現買", "1000")}, 1);
    EXPECT_EQ(700, +m_pQuery->vRows()[1]->iOrderQuantity);
    // "下單" leaves blanks in the change text.
    EXPECT_EQ(std::string::npos, m_pQuery->vRows()[0]->sChange.find_first_not_of(' '));
}

// The limit counts records, the deal and its order included: 1998 fillers make exactly 2000 and
// are sorted, 1999 make 2001 and are not.
TEST_F(TdDeal, OnlyUpTo2000RecordsArePresorted) {
    // A deal before its order: presorted, the order comes first and takes it.
    auto vFile = [](int iFillers) {
        // The deal stands before its order on purpose, since only a sort can then bring the two
        // together in one row.
        std::vector<T_DealRecord> v = {tDeal("Z9999", "2330", "600.00", "1000", "600000"),
                                       tOrder("Z9999", "2330", "下單", "1000")};
        for (int i = 0; i < iFillers; ++i) {
            char sz[16];
            std::snprintf(sz, sizeof sz, "F%04d", i);
            v.push_back(tOrder(sz, "2303", "下單", "1000"));
        }
        return v;
    };
    iRowsOf(vFile(1998), 1);
    // 2000 records give 1999 rows, because the deal shares the row of its order.
    ASSERT_EQ(1999, +m_pQuery->iGetRowCount());
    // The row is searched by its number, so the test does not depend on where the sort puts Z9999.
    // Exactly one hit proves the merge.
    int iZ = 0;
    for (const auto& p : m_pQuery->vRows())
        if (p->sOrderNumber.find("Z9999") != std::string::npos) {
            ++iZ;
            EXPECT_EQ(1, +p->nKind);
            EXPECT_EQ(1000, +p->iDealQuantity);
        }
    EXPECT_EQ(1, iZ);
    // 2001 records: file order, the deal's row first, the order's next, and
    // the rows stop at 2000.
    iRowsOf(vFile(1999), 1);
    // Unsorted, the deal, its order and the 1999 fillers would need 2001 rows, so the last filler
    // finds no place.
    ASSERT_EQ(2000, +m_pQuery->iGetRowCount());
    EXPECT_EQ(1, +m_pQuery->vRows()[0]->nKind);
    EXPECT_EQ(0, +m_pQuery->vRows()[1]->nKind);
    EXPECT_EQ(m_pQuery->vRows()[0]->sOrderNumber, m_pQuery->vRows()[1]->sOrderNumber);
}

// The same file is queried again under each typed stock. The lines on the page and the totals must
// both follow the filter, and an empty code means every stock.
TEST_F(TdDeal, TheTypedStockFiltersRowsAndTotals) {
    const std::vector<T_DealRecord> v = {
        tOrder("A0001", "2330", "下單", "2000"),
        tDeal("A0001", "2330", "600.00", "1000", "600000"),
        tDeal("A0001", "2330", "601.00", "1000", "601000"),
        tOrder("B0002", "2303", "下單", "3000", "現賣"),
        tDeal("B0002", "2303", "45.00", "3000", "135000", "現賣"),
        tOrder("C0003", "2303", "下單", "1000", "融資買"),
        tDeal("C0003", "2303", "44.50", "1000", "44500", "融資買"),
    };
    vWriteDealData(sDealImage(v));
    // The totals computed here from the fixture, by stock.
    std::map<std::string, std::pair<double, double>> mSums;
    for (const T_DealRecord& r : v) {
        // Only records of kind '1', the deals, carry an amount that counts; orders are passed
        // over.
        if (r[0] != '1') continue;
        const double d = dTdDealAmount(sTdDealField(r.data(), 19, 16));
        // Field 11 is the stock and 22 the buy/sell text. Looking for "買" puts "現買" and "融資買" on
        // the same side, so 2303 gets 44500 bought and 135000 sold.
        auto& s = mSums[sTdDealField(r.data(), 11, 4)];
        (sTdDealField(r.data(), 22, 16).find("買") != std::string::npos ? s.first : s.second) += d;
    }
    struct T_Case {
        const char* pszStock;
        int iLines;
        double dBuy, dSell;
    } aCases[] = {
        {"", 4, mSums["2330"].first + mSums["2303"].first, -(mSums["2330"].second + mSums["2303"].second)},
        {"2330", 2, mSums["2330"].first, -mSums["2330"].second},
        {"2303", 2, mSums["2303"].first, -mSums["2303"].second},
        {"9999", 0, 0, 0},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszStock);
        m_tKey.vSetStockCode(c.pszStock);
        // Texts drawn for the case before must go, or pFind could match an old total.
        m_probe.v.clear();
        ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
        EXPECT_EQ(+c.iLines, +m_pQuery->iRowsOnPage());
        const C_TD_DEAL::T_Totals t = m_pQuery->tTotals(&m_tKey);
        EXPECT_DOUBLE_EQ(+c.dBuy, +t.dBuy);
        EXPECT_DOUBLE_EQ(+c.dSell, +t.dSell);
        char sz[64];
        std::snprintf(sz, sizeof sz, "買進:%.0f", c.dBuy);
        EXPECT_NE(nullptr, m_probe.pFind(sz)) << sz;
        // Lines whose stock cell is missing or blank are passed over, because a further price line
        // of the same order does not repeat the order's details.
        for (const auto& line : m_probe.vCells(*m_pQuery))
            if (*c.pszStock && line.count(11) && !line.at(11).first.empty()) EXPECT_EQ(c.pszStock, line.at(11).first);
    }
    // Margin and short-sale kinds from the buy/sell text.
    m_tKey.vSetStockCode("");
    m_pQuery->bQuery(&m_tKey, 0, 0);
    // Only C0003, bought with "融資買", gets trade kind 1; the plain "現買" and "現賣" rows do not.
    int iMargin = 0;
    for (const auto& p : m_pQuery->vRows()) iMargin += p->nTradeKind == 1;
    EXPECT_EQ(1, iMargin);
}

// The label follows the sign of buys minus sells: above zero "買超" in colour 13, otherwise "賣超" in
// colour 10. A net of exactly zero falls on the sell side, and a negative net keeps its minus sign
// behind the label.
TEST_F(TdDeal, TheNetLabelAndColour) {
    struct T_Case {
        std::vector<T_DealRecord> v;
        const char* pszNet;
        int iColour;
    } aCases[] = {
        {{tDeal("A1", "2330", "600.00", "1000", "600000"), tDeal("B1", "2330", "600.00", "1000", "600000", "現賣")}, "賣超:0", 10},
        {{tDeal("A1", "2330", "600.00", "1000", "600000")}, "買超:600000", 13},
        {{tDeal("B1", "2330", "600.00", "1000", "600000", "現賣")}, "賣超:-600000", 10},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszNet);
        vWriteDealData(sDealImage(c.v));
        m_probe.v.clear();
        ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
        const T_Drawn* p = m_probe.pFind(c.pszNet);
        ASSERT_NE(nullptr, p);
        EXPECT_EQ(+c.iColour, +p->iColour);
    }
}

TEST_F(TdDeal, TheCellsOfAPage) {
    // Set before the query, because the fee cells are worked out from these rates: 600000 *
    // 0.001425 = 855 for the first buy.
    m_pQuery->m_pFormat->fBrokerFee = 0.001425f;
    m_pQuery->m_pFormat->fTaxFee = 0.003f;
    vWriteDealData(sDealImage({
        tOrder("A0001", "2330", "下單", "2000"),
        tDeal("A0001", "2330", "600.00", "1000", "600000", "現買", "09:15:00"),
        tDeal("A0001", "2330", "601.00", "1000", "601000", "現買", "9:99"),
        tOrder("B0002", "2303", "下單", "3000", "現賣"),
        tDeal("B0002", "2303", "45.00", "3000", "135000", "現賣", "10:00:00"),
    }));
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
    const auto vLines = m_probe.vCells(*m_pQuery);
    ASSERT_EQ(3u, vLines.size());
    // The cells are looked up by column code, not by place on the screen. Colour 13 marks the
    // texts of a buy and 11 those of a sell, while prices keep 15 and names 14 on either side.
    struct T_Case {
        int iLine, iCode;
        const char* pszText;
        int iColour;
    } aCases[] = {
        {0, 10, "A0001", 13}, {0, 0, "2,000", 13},   {0, 1, "600.00", 15},  {0, 12, "台積電", 14},
        {0, 15, "1,000", 13}, {0, 18, "600.00", 15}, {0, 21, "09:15:00", 13}, {0, 19, "600,000$", 13},
        {0, 23, "855$", 13},  {0, 24, "", 13},
        // The second price of the order: no order number, quantity or name again.
        {1, 10, "", 13},      {1, 0, "", 13},        {1, 12, "", 14},       {1, 18, "601.00", 15},
        {1, 21, "XX:XX:XX", 13},
        {2, 10, "B0002", 11}, {2, 12, "聯電", 14},   {2, 24, "405$", 11},   {2, 23, "192$", 11},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(std::to_string(c.iLine) + "/" + std::to_string(c.iCode));
        // Checked first because at() throws on a missing column, which would end the test without
        // naming the cell.
        ASSERT_TRUE(vLines[size_t(c.iLine)].count(c.iCode));
        EXPECT_EQ(c.pszText, vLines[size_t(c.iLine)].at(c.iCode).first);
        EXPECT_EQ(+c.iColour, vLines[size_t(c.iLine)].at(c.iCode).second);
    }
}

// Command 581 asks for the broker fee and 596 for the tax. Both hand the current rate to the
// key-in function as its starting text, and both answer true even when the input is cancelled or
// refused.
TEST_F(TdDeal, TheRateCommandsShowAndKeepTheRate) {
    std::vector<std::pair<std::string, std::string>> vShown;
    std::string sAnswer;
    // Plays the input box: it records the caption and the text offered, then returns false for a
    // cancel or overwrites the text with sAnswer. It holds this test's locals by reference, so it
    // may not be called once the body has ended.
    m_pQuery->m_fnKeyIn = [&](const std::string& sCaption, std::string& s) {
        vShown.emplace_back(sCaption, s);
        if (sAnswer.empty()) return false;
        s = sAnswer;
        return true;
    };
    sAnswer = "0.001425";
    EXPECT_TRUE(m_pQuery->bMenuCommand(581));
    // An empty answer is a cancel. The second call changes nothing and only serves to see the rate
    // that the first one kept.
    sAnswer.clear();
    EXPECT_TRUE(m_pQuery->bMenuCommand(581));
    ASSERT_EQ(2u, vShown.size());
    EXPECT_EQ("手續費: ", vShown[1].first);
    EXPECT_EQ("0.001425", vShown[1].second);
    // Saved: a new query object reads it back.
    C_TD_DEAL tOther(nullptr, &m_prices);
    EXPECT_EQ("0.001425", sTdRateText(tOther.m_pFormat->fBrokerFee));
    // Not a rate: the old one stays.
    for (const char* psz : {"abc", "-0.1", "1.5", "nan"}) {
        sAnswer = psz;
        EXPECT_TRUE(m_pQuery->bMenuCommand(596));
        EXPECT_EQ("0.003", sTdRateText(m_pQuery->m_pFormat->fTaxFee)) << psz;
    }
    EXPECT_EQ("證交稅: ", vShown.back().first);
    sAnswer = "0.0015";
    m_pQuery->bMenuCommand(596);
    EXPECT_EQ("0.0015", sTdRateText(m_pQuery->m_pFormat->fTaxFee));
}

// The steps run on one query and build on each other. 1075 selects mode 0 and leaves the columns
// alone, so column 12 stays first in the third step after 1073 put it there; 1073 and 1074 also
// bring back mode 1.
TEST_F(TdDeal, TheModeAndFormatCommands) {
    struct T_Case {
        int iCommand;
        bool bAnswer;
        int iMode;
        int iFirstCode;  // the first column after the command
    } aCases[] = {
        {1075, true, 0, 10}, {1073, true, 1, 12}, {1075, true, 0, 12}, {1074, true, 1, 10},
        {1073, true, 1, 12}, {1072, true, 1, 10}, {1076, true, 1, 10}, {1077, false, 1, 10}, {0, false, 1, 10},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.iCommand);
        EXPECT_EQ(c.bAnswer, m_pQuery->bMenuCommand(c.iCommand));
        EXPECT_EQ(+c.iMode, m_pQuery->m_nDisplayMode);
        // m_anShown holds indexes into vEntries, so the first shown column takes two lookups to
        // reach its code.
        EXPECT_EQ(+c.iFirstCode, m_pQuery->m_pFormat->vEntries[size_t(m_pQuery->m_anShown[0])].cCode);
    }
}

// The first argument picks the layout named in the title and the display mode picks the part after
// the backslash: "分筆明細" for 0, "分價明細" for 1. In the case with mode 2 that part is absent.
TEST_F(TdDeal, TheTitleNamesTheModes) {
    struct C_Host : I_TdQueryHost {
        std::string s;
        void vDrawTdTitle(const std::string& t) override { s = t; }
    } host;
    // The host is declared before the query that points to it and so outlives it.
    C_TD_DEAL q(&host, &m_prices);
    ASSERT_EQ(1, q.bInitial());
    struct T_Case {
        int iTitle, iDisplay;
        const char* pszTitle;
    } aCases[] = {
        {0, 1, "成交回報查詢系統(依股票揭示\\分價明細)"},
        {1, 0, "成交回報查詢系統(依委託號揭示\\分筆明細)"},
        {-1, 2, "成交回報查詢系統(依委託號揭示)"},
        {4, 1, "成交回報查詢系統(依內定格式揭示\\分價明細)"},
    };
    for (const T_Case& c : aCases) {
        q.m_nDisplayMode = static_cast<int16_t>(c.iDisplay);
        q.vShowTitle(c.iTitle);
        EXPECT_EQ(c.pszTitle, host.s);
    }
}

// A group is the rows of one order. The file holds A0003 first, so the expected lists can only
// come from sorting.
TEST_F(TdDeal, GroupsSortByTheChosenColumn) {
    vWriteDealData(sDealImage({
        tOrder("A0003", "2303", "下單", "1000"),
        tOrder("A0001", "2330", "下單", "1000"),
        tDeal("A0001", "2330", "600.00", "1000", "600000"),
        tDeal("A0001", "2330", "601.00", "1000", "601000"),
        tOrder("A0002", "2303", "下單", "1000"),
    }));
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
    // Reads the rows through m_anSortOrder, the order in which they are shown; the index into
    // vRows alone would not tell it. The number is copied before its blanks are cut, so the row is
    // left untouched.
    auto vNumbers = [this] {
        std::vector<std::string> v;
        for (int i = 0; i < m_pQuery->iGetRowCount(); ++i) {
            std::string s = m_pQuery->vRows()[size_t(m_pQuery->m_anSortOrder[i])]->sOrderNumber;
            v.push_back(s.erase(0, s.find_first_not_of(' ')));
        }
        return v;
    };
    // By order number (display position 0 of the default order).
    EXPECT_EQ((std::vector<std::string>{"A0001", "A0001", "A0002", "A0003"}), vNumbers());
    // By the stock name column: the stock code, groups kept whole.
    ASSERT_EQ(1, m_pQuery->bSortBy(1));
    // 2303 comes before 2330, and within 2303 the order numbers decide: A0002, then A0003. Both
    // rows of A0001 stay side by side.
    EXPECT_EQ((std::vector<std::string>{"A0002", "A0003", "A0001", "A0001"}), vNumbers());
}

// The refresh compares each line's counter with the one remembered when its price was last drawn,
// and returns how many prices it drew.
TEST_F(TdDeal, OnlyMovedPricesAreRedrawn) {
    m_prices.m = {{"2330", {60000, 1}}, {"2303", {4500, 1}}};
    vWriteDealData(sDealImage({
        tOrder("A0001", "2330", "下單", "2000"),
        tDeal("A0001", "2330", "600.00", "1000", "600000"),
        tDeal("A0001", "2330", "601.00", "1000", "601000"),
        tOrder("B0002", "2303", "下單", "3000", "現賣"),
        tOrder("C0003", "9999", "下單", "3000", "現賣"),
    }));
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
    struct T_Step {
        const char* pszStock;  // whose counter steps first, or none
        int iDrawn;
    } aSteps[] = {{nullptr, 2}, {nullptr, 0}, {"2303", 1}, {nullptr, 0}, {"2330", 1}, {"9999", 0}};
    for (const T_Step& s : aSteps) {
        // The count check keeps 9999 out of the map, since [] would add it and give it a price.
        if (s.pszStock && m_prices.m.count(s.pszStock)) ++m_prices.m[s.pszStock].second;
        EXPECT_EQ(+s.iDrawn, +m_pQuery->iRefreshDealPrices(&m_tKey, 0)) << (s.pszStock ? s.pszStock : "-");
    }
    // A page draw and a menu command forget what was drawn.
    m_pQuery->vShowPage(&m_tKey, 0);
    EXPECT_EQ(2, +m_pQuery->iRefreshDealPrices(&m_tKey, 0));
    m_pQuery->bMenuCommand(1076);
    EXPECT_EQ(2, +m_pQuery->iRefreshDealPrices(&m_tKey, 0));
    // The stock filter keeps the other stock's price off the page.
    m_tKey.vSetStockCode("2330");
    m_pQuery->vShowPage(&m_tKey, 0);
    EXPECT_EQ(1, +m_pQuery->iRefreshDealPrices(&m_tKey, 0));
}

// The memory goes by line and not by stock: all 150 orders are for 2330, yet each line on the page
// needs its own entry and its own draw.
TEST_F(TdDeal, ThePriceMemoryHasALinePerRowOfATallPage) {
    // The screen of the base set-up is replaced before a new query is built, so that q is
    // initialised for the tall page.
    vDropScreen();
    vMakeScreen("3840x2160", true);
    ASSERT_TRUE(bSetFontSize(16));
    ASSERT_TRUE(bSetThirdFontSize(16));
    ASSERT_EQ(2160, iGetScreenHeight());
    ASSERT_EQ(102, C_TD_DATA::iRowsPerPage());
    std::vector<T_DealRecord> v;
    for (int i = 0; i < 150; ++i) {
        char sz[16];
        // Distinct order numbers, so that no two records share a row and 150 records give 150
        // rows.
        std::snprintf(sz, sizeof sz, "N%04d", i);
        v.push_back(tOrder(sz, "2330", "下單", "1000"));
    }
    m_prices.m = {{"2330", {60000, 1}}};
    vWriteDealData(sDealImage(v));
    C_TD_DEAL q(nullptr, &m_prices);
    ASSERT_EQ(1, q.bInitial());
    ASSERT_EQ(1, q.bQuery(&m_tKey, 0, 0));
    EXPECT_EQ(102u, +q.uPriceMemorySize());
    EXPECT_EQ(102, +q.iRowsOnPage());
    // The lock is 0 while rows follow the page and 1 on the last page, which starts at row 102 and
    // holds 150 - 102 = 48.
    EXPECT_EQ(0, +q.iPageLock());
    EXPECT_EQ(102, +q.iRefreshDealPrices(&m_tKey, 0));
    q.vShowPage(&m_tKey, 102);
    EXPECT_EQ(48, +q.iRowsOnPage());
    EXPECT_EQ(1, +q.iPageLock());
    EXPECT_EQ(48, +q.iRefreshDealPrices(&m_tKey, 0));
}

// When the row after the page is the cancel of the order on the last line, that line is drawn in
// colour 12 instead of 13, as the reader cannot see the cancel itself yet.
TEST_F(TdDeal, ACancelOnTheNextPageMarksThePagesLastLine) {
    const int R = C_TD_DATA::iRowsPerPage();
    // With more than two lines, the first and the last are different lines, which the colour
    // checks below rely on.
    ASSERT_GT(R, 2);
    // R - 1 orders, then the order of the page's last line and what follows it.
    auto vPage = [&](const T_DealRecord& tNext) {
        std::vector<T_DealRecord> v;
        for (int i = 0; i < R - 1; ++i) {
            char sz[16];
            std::snprintf(sz, sizeof sz, "A%04d", i);
            v.push_back(tOrder(sz, "2330", "下單", "1000"));
        }
        v.push_back(tOrder("Z9999", "2303", "下單", "2000"));
        v.push_back(tNext);
        return v;
    };
    const struct {
        const char* pszWhat;
        T_DealRecord tNext;
        bool bMarked;
    } aCases[] = {
        {"the cancel of the last order", tOrder("Z9999", "2303", "取消", "500", "現買", "2000"), true},
        {"a cancel of another order quantity", tOrder("Z9999", "2303", "取消", "500", "現買", "3000"), false},
        {"a quantity change", tOrder("Z9999", "2303", "改量", "1500", "現買", "2000"), false},
        {"a deal of the order", tDeal("Z9999", "2303", "45.00", "1000", "45000", "現買", "10:00:00"), false},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        vWriteDealData(sDealImage(vPage(c.tNext)));
        m_probe.v.clear();
        ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
        ASSERT_EQ(R, m_pQuery->iRowsOnPage());
        EXPECT_EQ(c.bMarked, m_pQuery->bCancelFollows());
        const auto vLines = m_probe.vCells(*m_pQuery);
        ASSERT_EQ(size_t(R), vLines.size());
        ASSERT_TRUE(vLines.back().count(10));
        EXPECT_EQ("Z9999", vLines.back().at(10).first);
        EXPECT_EQ(c.bMarked ? 12 : 13, vLines.back().at(10).second);
        EXPECT_EQ(13, vLines.front().at(10).second) << "only the last line";
        EXPECT_EQ("聯電", vLines.back().at(12).first) << "the name stays";
    }
    // The next page shows the cancel; its own last line is not marked.
    vWriteDealData(sDealImage(vPage(tOrder("Z9999", "2303", "取消", "500", "現買", "2000"))));
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
    // The second argument is the first row to show: row R is the cancel, alone on the second page
    // with nothing after it.
    m_pQuery->vShowPage(&m_tKey, int16_t(R));
    EXPECT_EQ(1, m_pQuery->iRowsOnPage());
    EXPECT_FALSE(m_pQuery->bCancelFollows());
}

// Input that yields no row makes the query answer 0; one usable record is enough for 1. Each case
// reuses the same query, so rows left from the case before would show up in the counts.
TEST_F(TdDeal, DamagedAndMissingFiles) {
    // No file: no rows, the query answers 0.
    EXPECT_EQ(0, m_pQuery->bQuery(&m_tKey, 0, 0));
    EXPECT_EQ(0, +m_pQuery->iGetRowCount());
    struct T_Case {
        const char* pszName;
        std::string sImage;
        int iQuery, iRows;
    } aCases[] = {
        {"empty", "", 0, 0},
        {"a torn last record", sDealImage({tOrder("A1", "2330", "下單", "1000"), tOrder("A2", "2330", "下單", "1000")}).substr(0, 545 + 300), 1, 1},
        {"less than a record", std::string(100, '0'), 0, 0},
        {"a price that is no number", sDealImage({tOrder("A1", "2330", "下單", "1000"), tDeal("A1", "2330", "六百", "1x00", "6e0q0")}), 1, 1},
        {"other record kinds", sDealImage({tDealRecord('3', {{10, "A1"}}), tDealRecord('X', {}), tOrder("A1", "2330", "下單", "1000")}), 1, 1},
        {"bytes of nothing", std::string(545 * 3, '\0'), 0, 0},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        vWriteDealData(c.sImage);
        m_probe.v.clear();
        EXPECT_EQ(+c.iQuery, m_pQuery->bQuery(&m_tKey, 0, 0));
        EXPECT_EQ(+c.iRows, +m_pQuery->iGetRowCount());
        EXPECT_EQ(+c.iRows, +m_pQuery->iRowsOnPage());
        // The key gets the length of the whole file, torn bytes included, also when the query
        // answers 0.
        EXPECT_EQ(int32_t(c.sImage.size()), +m_tKey.iFileSize);
    }
}

// These helpers are plain functions, so the test needs neither a screen nor a query.
TEST(TdDealTexts, NumbersTimesRatesAndFees) {
    struct T_Number {
        const char* psz;
        int64_t ll;
    } aNumbers[] = {{"  1,000", 1000}, {"$2,500", 2500}, {"", 0}, {"12a", 0}, {"-300", -300}, {"六百", 0}};
    for (const T_Number& c : aNumbers) EXPECT_EQ(c.ll, llTdDealNumber(c.psz)) << c.psz;
    struct T_Time {
        const char* psz;
        bool b;
    } aTimes[] = {{"09:15:00", true}, {"  23:59:59", true}, {"24:00:00", false}, {"09:60:00", false},
                  {"9:15:00", false}, {"09-15-00", false}, {"", false}, {"0a:15:00", false}};
    for (const T_Time& c : aTimes) EXPECT_EQ(c.b, bTdValidTime(c.psz)) << c.psz;
    EXPECT_EQ(1425, llTdFeeOf(1000000.0, 0.001425f));
    // The fee is taken from the size of the amount, so a negative sell amount costs the same as a
    // buy.
    EXPECT_EQ(1425, llTdFeeOf(-1000000.0, 0.001425f));
    EXPECT_EQ(0, llTdFeeOf(0, 0.001425f));
    EXPECT_EQ("0.001425", sTdRateText(0.001425f));
    // A float cannot hold 0.003 exactly; the text must give the short rate, not the digits of the
    // stored value.
    EXPECT_EQ("0.003", sTdRateText(0.003f));
    EXPECT_EQ("0", sTdRateText(0.0f));
    // Fields: the last w characters of the 16, right-aligned.
    uint8_t a[kTdDealRecordSize] = {};
    vPutTdDealField(a, 10, "A0001");
    EXPECT_EQ("A0001", sTdDealField(a, 10, 5));
    // The buffer began as zeros, so the blank in front shows that writing a field pads it on the
    // left. Width 4 cuts from the left, and width 0 asks for all 16 characters.
    EXPECT_EQ(" A0001", sTdDealField(a, 10, 6));
    EXPECT_EQ("0001", sTdDealField(a, 10, 4));
    EXPECT_EQ(std::string(11, ' ') + "A0001", sTdDealField(a, 10, 0));
    vPutTdDealField(a, 31, "LAST");
    EXPECT_EQ("LAST", sTdDealField(a, 31, 4));
    // Field 31 is the last of the record; an index past it reads as empty text instead of bytes
    // beyond the buffer.
    EXPECT_EQ("", sTdDealField(a, 32, 4));
}

}  // namespace
