// The depository balance query: holdings and the day's cash trades in one
// list, the subtotal of each stock summed from its rows in sort order — the
// same on every drawing, wherever the page ends — and damaged lines left out.
#include "tradereport/TD_KEEP.h"

#include "lists/RocDateEntry.h"

#include "TdDealFixture.h"
#include "TdTestBackOffice.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

class TdKeep : public C_DealScreenTest {
protected:
    void SetUp() override {
        C_DealScreenTest::SetUp();
        m_pQuery = std::make_unique<C_TD_KEEP>();
        ASSERT_EQ(1, m_pQuery->bInitial());
        m_pQuery->m_fnProbe = [this](int x, int y, const std::string& s, int c) { m_probe.v.push_back({x, y, s, c}); };
        m_pQuery->m_fnStockName = [](const std::string& s) { return s == "2330" ? std::string("台積電") : std::string(); };
    }
    // Line → (name, buy/sell, shares, subtotal) of the last drawing.
    std::vector<std::map<int, std::pair<std::string, int>>> vPage(int16_t nFirst) {
        m_probe.v.clear();
        m_pQuery->vShowPage(&m_tKey, nFirst);
        return m_probe.vCells(*m_pQuery);
    }
    std::unique_ptr<C_TD_KEEP> m_pQuery;
    C_DrawProbe m_probe;
};

TEST_F(TdKeep, AHoldingAndTheDaysSaleMakeOneGroup) {
    vPutBackOfficeFile("BKOFFICE/CNTLDPST.DAT", sDepositLine("2330  ", "0001234", "150102", "00001000") +
                                                    sDepositLine("2317  ", "0001235", "150102", "00009000"));
    vWriteDealData(sDealImage({
        tOrder("A0001", "2330", "下單", "300", "現賣"),
        tDeal("A0001", "2330", "600.00", "300", "180000", "現賣", "10:00:00"),
        tOrder("B0002", "2303", "下單", "-200", "現買"),
        tDeal("B0002", "2303", "45.00", "-200", "9000", "現買", "10:05:00"),
        tOrder("C0003", "2303", "下單", "1000", "資買"),
        tDeal("C0003", "2303", "45.00", "1000", "45000", "資買", "10:06:00"),  // a margin trade: not here
    }));
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
    const auto vLines = m_probe.vCells(*m_pQuery);
    struct T_Case {
        int iLine, iCode;
        const char* pszText;
        int iColour;
    } const aCases[] = {
        // 2303: the day's purchase of a negative quantity shows 0 shares; no name known: the code.
        {0, 12, "2303", 15}, {0, 22, "買  ", 15}, {0, 32, "0", 10}, {0, 33, "0", 15}, {0, 20, "10:05:00", 15},
        // 2330: the holding (blank time) before the sale, the subtotal on the sale.
        {1, 12, "台積電", 14}, {1, 32, "1000", 10}, {1, 33, "", 15}, {1, 22, "", 15},
        {2, 12, "", 15}, {2, 22, "賣  ", 15}, {2, 32, "300", 10}, {2, 33, "700", 15},
    };
    ASSERT_EQ(3u, vLines.size());
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(std::to_string(c.iLine) + "/" + std::to_string(c.iCode));
        ASSERT_TRUE(vLines[size_t(c.iLine)].count(c.iCode));
        EXPECT_EQ(c.pszText, vLines[size_t(c.iLine)].at(c.iCode).first);
        EXPECT_EQ(c.iColour, vLines[size_t(c.iLine)].at(c.iCode).second);
    }
}

TEST_F(TdKeep, AGroupCutByThePageEndKeepsItsSumOnEveryDrawing) {
    const int iRows = C_TD_DATA::iRowsPerPage();
    ASSERT_GT(iRows, 2);
    // 2303 fills the first page but one line; 2330's five holdings cross into the second page.
    std::string sLines;
    for (int i = 0; i < 5; ++i) sLines += sDepositLine("2330  ", "0001234", "150102", "0000" + std::to_string(1000 + i));
    vPutBackOfficeFile("BKOFFICE/CNTLDPST.DAT", sLines);
    std::vector<T_DealRecord> vDeals;
    for (int i = 0; i < iRows - 1; ++i) {
        char sz[16];
        std::snprintf(sz, sizeof sz, "B%04d", i);
        vDeals.push_back(tOrder(sz, "2303", "下單", "100", "現買"));
        vDeals.push_back(tDeal(sz, "2303", "45.00", std::to_string(100 + i), "4500", "現買", "10:00:00"));
    }
    vWriteDealData(sDealImage(vDeals));
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
    ASSERT_EQ(iRows - 1 + 5, m_pQuery->iGetRowCount());
    int64_t ll2303 = 0, ll2330 = 0;  // the sums over the fixture
    for (int i = 0; i < iRows - 1; ++i) ll2303 += 100 + i;
    for (int i = 0; i < 5; ++i) ll2330 += 1000 + i;

    const auto tChecks = [&](const char* pszWhen) {
        SCOPED_TRACE(pszWhen);
        auto v1 = vPage(0);
        ASSERT_EQ(size_t(iRows), v1.size());
        EXPECT_EQ(std::to_string(ll2303), v1[size_t(iRows - 2)].at(33).first);
        EXPECT_EQ("", v1[size_t(iRows - 1)].at(33).first);  // 2330 goes on
        auto v2 = vPage(static_cast<int16_t>(iRows));
        ASSERT_EQ(4u, v2.size());
        EXPECT_EQ(std::to_string(ll2330), v2[3].at(33).first);
        EXPECT_EQ("", v2[0].at(33).first);
    };
    tChecks("first");
    for (int i = 0; i < 10; ++i) vPage(static_cast<int16_t>(iRows));  // the refresh redraws the second page
    tChecks("after ten refreshes");
    vPage(0);
    vPage(static_cast<int16_t>(iRows));
    tChecks("after paging forward and back");
}

TEST_F(TdKeep, AStockWithoutANameShowsItsCodeUpToTheBlank) {
    vPutBackOfficeFile("BKOFFICE/CNTLDPST.DAT", sDepositLine("006208", "0001234", "150102", "00001000") +
                                                    sDepositLine("2303  ", "0001234", "150102", "00002000") +
                                                    sDepositLine("2330  ", "0001234", "150102", "00003000"));
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
    const auto vLines = m_probe.vCells(*m_pQuery);
    ASSERT_EQ(3u, vLines.size());
    const char* const aNames[] = {"", "2303", "台積電"};  // sorted by code
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(aNames[i], vLines[i].at(12).first) << i;
}

TEST_F(TdKeep, MissingFilesAndDamagedLines) {
    // No depository file and no trades: nothing.
    EXPECT_EQ(0, m_pQuery->bQuery(&m_tKey, 0, 0));
    EXPECT_TRUE(m_pQuery->vRows().empty());
    // No depository file: the trades alone.
    vWriteDealData(sDealImage({tOrder("A0001", "2330", "下單", "300", "現賣"),
                               tDeal("A0001", "2330", "600.00", "300", "180000", "現賣", "10:00:00")}));
    EXPECT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
    EXPECT_EQ(1u, m_pQuery->vRows().size());
    // A non-digit quantity and a last line cut before its quantity are left out.
    std::string sCut = sDepositLine("2603  ", "0001234", "150102", "00000700");
    vPutBackOfficeFile("BKOFFICE/CNTLDPST.DAT", sDepositLine("2317  ", "0001234", "150102", "00A01000") +
                                                    sDepositLine("2330  ", "0001234", "150102", "00002000") +
                                                    sCut.substr(0, 24));
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
    ASSERT_EQ(2u, m_pQuery->vRows().size());
    EXPECT_EQ(2000, m_pQuery->vRows()[0].iShares);
    EXPECT_EQ("2330  ", m_pQuery->vRows()[0].sCode);
}

TEST(TdRocDate, BackOfficeDatesAndTimes) {
    struct T_Case {
        const char* pszIn;
        const char* pszOut;
    } const aCases[] = {
        {"  990312", " 99-0312"}, {"  050312", "105-0312"}, {"  890101", "189-0101"}, {"  900101", " 90-0101"},
        {"09:30:05", "09:30:05"}, {"", ""},
    };
    for (const T_Case& c : aCases) EXPECT_EQ(c.pszOut, sRocDateText(c.pszIn)) << c.pszIn;
}

}  // namespace
