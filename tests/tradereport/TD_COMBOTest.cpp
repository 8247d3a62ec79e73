// The combined query: margin lines, holdings and the day's trades in one
// list, the amounts and lots of each run summed from its rows, the footer's
// ratio and credit used, dark-grey odd lines and the live price redrawn only
// when it moved.
#include "tradereport/TD_COMBO.h"

#include "tradereport/TD_DEAL.h"

#include "TdDealFixture.h"
#include "TdTestBackOffice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <map>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

struct C_ComboPrices : I_TdLivePrices {
    std::map<std::string, std::pair<int32_t, uint8_t>> m{{"2330", {60000, 1}}};
    int iDraws = 0;
    bool bFind(const std::string& c, T_CommodityLocator& t) override {
        if (!m.count(c)) return false;
        t = T_CommodityLocator();
        std::snprintf(t.szCode, sizeof t.szCode, "%s", c.c_str());
        return true;
    }
    int32_t iPrice(const T_CommodityLocator& t) override { return m[t.szCode].first; }
    bool bSnapshot(const T_CommodityLocator& t, T_UpdateCounterRow& r) override {
        r = T_UpdateCounterRow{};
        r.aby[2] = m[t.szCode].second;
        return true;
    }
    bool bPriceChanged(const T_CommodityLocator& t, const T_UpdateCounterRow& r) override {
        return r.aby[2] != m[t.szCode].second;
    }
    void vDrawPrice(int, int, int32_t, const T_CommodityLocator&) override { ++iDraws; }
};

class TdCombo : public C_DealScreenTest {
protected:
    void SetUp() override {
        C_DealScreenTest::SetUp();
        m_pQuery = std::make_unique<C_TD_COMBO>(nullptr, nullptr, &m_prices);
        ASSERT_EQ(1, m_pQuery->bInitial());
        m_pQuery->m_fnProbe = [this](int x, int y, const std::string& s, int c) { m_probe.v.push_back({x, y, s, c}); };
        m_pQuery->m_fnOddLine = [this](int i) { m_vOdd.push_back(i); };
        m_pQuery->m_fnStockName = [](const std::string& s) { return s == "2330" ? std::string("台積電") : std::string(); };
        m_pQuery->m_fnUnit = [](const std::string&) { return 1000; };
        vPutBackOfficeFile("BKOFFICE/MRGNBUY.DAT", sMarginLine("000123", "2330  ", "990312", "0002", "00100000") +
                                                       sMarginLine("000123", "2330  ", "990313", "0001", "00050000"));
        vPutBackOfficeFile("BKOFFICE/SHRTSALE.DAT", sMarginLine("000123", "2317  ", "990314", "0004", "00070000", true));
        vPutBackOfficeFile("BKOFFICE/CNTLDPST.DAT", sDepositLine("2603  ", "0001234", "050312", "00003000"));
        vWriteDealData(sDealImage({
            tOrder("A0001", "2303", "下單", "2000", "資買"),
            tDeal("A0001", "2303", "52.50", "2000", "105000", "資買", "09:30:05"),
        }));
    }
    std::unique_ptr<C_TD_COMBO> m_pQuery;
    C_ComboPrices m_prices;
    C_DrawProbe m_probe;
    std::vector<int> m_vOdd;
};

TEST_F(TdCombo, RunsFooterAndOddLines) {
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));  // by code, then date
    const auto vLines = m_probe.vCells(*m_pQuery);
    ASSERT_EQ(5u, vLines.size());
    struct T_Case {
        int iLine, iCode;
        const char* pszText;
    } const aCases[] = {
        // 2303: the day's margin trade has kind 0 and counts in no sum.
        {0, 11, "2303"}, {0, 20, "09:30:05"}, {0, 28, ""}, {0, 30, ""},
        {1, 11, "2317"}, {1, 29, "70000"}, {1, 31, "4"},
        {2, 11, "2330"}, {2, 12, "台積電"}, {2, 28, ""}, {2, 30, ""},
        {3, 11, ""}, {3, 28, "150000"}, {3, 30, "3"},
        {4, 11, "2603"}, {4, 20, "105-0312"}, {4, 32, "3000"},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(std::to_string(c.iLine) + "/" + std::to_string(c.iCode));
        ASSERT_TRUE(vLines[size_t(c.iLine)].count(c.iCode));
        EXPECT_EQ(c.pszText, vLines[size_t(c.iLine)].at(c.iCode).first);
    }
    EXPECT_EQ((std::vector<int>{1, 3}), m_vOdd);
    // The credit used is an independent sum over the fixture's purchases.
    int64_t llBuy = 0;
    for (const T_TdComboRow& r : m_pQuery->vRows()) llBuy += r.cKind == 1 ? r.iAmount : 0;
    EXPECT_EQ(150000, llBuy);
    const T_Drawn* p = m_probe.pFind("整戶維持率:");
    ASSERT_NE(nullptr, p);  // no CUSTRATE.DAT in this fixture
    EXPECT_EQ("整戶維持率:0.00     融資已使用額度:150000     融券已使用額度:70000", p->s);
}

TEST_F(TdCombo, PricesAreRedrawnOnlyWhenTheyMoved) {
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
    const int iFirst = m_prices.iDraws;
    EXPECT_GT(iFirst, 0);  // 2330's first line (the others are not in the market)
    m_pQuery->iRefreshPrices(0);
    EXPECT_EQ(iFirst, m_prices.iDraws);
    m_prices.m["2330"] = {60100, 2};
    m_pQuery->iRefreshPrices(0);
    EXPECT_GT(m_prices.iDraws, iFirst);
    const int iAfter = m_prices.iDraws;
    m_pQuery->iRefreshPrices(0);
    EXPECT_EQ(iAfter, m_prices.iDraws);
}

// The flash of a moved price inverts its cell and back; bars fill with the
// copy writer, so the cell must not stay white around the redrawn price.
TEST_F(TdCombo, APriceFlashLeavesNoWhiteCell) {
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
    m_prices.m["2330"] = {60100, 2};
    m_pQuery->iRefreshPrices(0);
    const T_Drawn* p = nullptr;
    for (const T_Drawn& d : m_probe.v)
        if (d.s == "60100" && d.iColour == -1) p = &d;
    ASSERT_NE(nullptr, p);
    for (int dx : {1, 10, 20}) EXPECT_EQ(dwPal(0), dwAt(p->x + dx, p->y + 4)) << dx;
}

TEST_F(TdCombo, MissingFiles) {
    for (const char* psz : {"BKOFFICE/MRGNBUY.DAT", "BKOFFICE/SHRTSALE.DAT", "BKOFFICE/CNTLDPST.DAT"}) {
        const std::string sPath = m_sRoot + "/" + psz;
        std::string sKept;
        {
            std::ifstream f(sPath, std::ios::binary);
            sKept.assign(std::istreambuf_iterator<char>(f), {});
        }
        std::filesystem::remove(sPath);
        EXPECT_EQ(0, m_pQuery->bQuery(&m_tKey, 0, 0)) << psz;
        EXPECT_TRUE(m_pQuery->vRows().empty()) << psz;
        vPutBackOfficeFile(psz, sKept);
    }
    vPutBackOfficeFile("BKOFFICE/CUSTRATE.DAT", sRateLine("000123", "0015000"));
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
    EXPECT_DOUBLE_EQ(150.0, m_pQuery->dRatio());
}

}  // namespace
