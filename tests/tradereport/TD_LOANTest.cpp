// The margin balance query: open purchases and short sales of the back
// office with the day's margin trades, the lots of each run summed from its
// rows, the dates of the Republic's years, prices in hundredths and the
// maintenance ratio; missing and damaged files.
#include "tradereport/TD_LOAN.h"

#include "TdDealFixture.h"
#include "TdTestBackOffice.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

class TdLoan : public C_DealScreenTest {
protected:
    void SetUp() override {
        C_DealScreenTest::SetUp();
        m_pQuery = std::make_unique<C_TD_LOAN>();
        ASSERT_EQ(1, m_pQuery->bInitial());
        m_pQuery->m_fnProbe = [this](int x, int y, const std::string& s, int c) { m_probe.v.push_back({x, y, s, c}); };
        m_pQuery->m_fnStockName = [](const std::string& s) { return s == "2330" ? std::string("台積電") : std::string(); };
        m_pQuery->m_fnUnit = [](const std::string&) { return 1000; };
        vPutBackOfficeFile("BKOFFICE/MRGNBUY.DAT", sMarginLine("000123", "2330  ", "990312", "0002", "00100000") +
                                                       sMarginLine("000123", "2330  ", "050312", "0003", "00050000"));
        vPutBackOfficeFile("BKOFFICE/SHRTSALE.DAT", sMarginLine("000123", "2330  ", "990313", "0004", "00070000", true));
        vPutBackOfficeFile("BKOFFICE/CUSTRATE.DAT", sRateLine("000123", "0015000"));
    }
    std::unique_ptr<C_TD_LOAN> m_pQuery;
    C_DrawProbe m_probe;
};

TEST_F(TdLoan, RunsDatesPricesAndTheRatio) {
    vWriteDealData(sDealImage({
        tOrder("A0001", "2303", "下單", "3000", "資買"),
        tDeal("A0001", "2303", "52.50", "3000", "157500", "資買", "09:30:05"),
        tOrder("B0002", "2303", "下單", "1000", "現買"),
        tDeal("B0002", "2303", "52.00", "1000", "52000", "現買", "09:31:00"),  // a cash trade: not here
    }));
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));  // by the stock name column: code, then date
    const auto vLines = m_probe.vCells(*m_pQuery);
    ASSERT_EQ(4u, vLines.size());
    struct T_Case {
        int iLine, iCode;
        const char* pszText;
        int iColour;
    } const aCases[] = {
        // The day's trade: kind 0, its time kept, 3000 shares as 3 lots, the price text in hundredths.
        {0, 12, "2303", 14}, {0, 22, "買", 15}, {0, 20, "09:30:05", 15}, {0, 15, "3", 10}, {0, 18, "52.50", 15}, {0, 19, "157500", 15},
        {0, 30, "", 15},
        // 2330's purchases: "  050312" sorts before "  990312"; the lots of the run on its last row.
        {1, 12, "台積電", 14}, {1, 20, "105-0312", 13}, {1, 30, "", 13}, {1, 22, "資買", 13},
        {2, 12, "", 14}, {2, 20, "99-0312", 13}, {2, 30, "5", 13}, {2, 31, "", 13},
        {3, 22, "券賣", 11}, {3, 31, "4", 11}, {3, 30, "", 11}, {3, 19, "70000", 11}, {3, 18, "0.00", 15},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(std::to_string(c.iLine) + "/" + std::to_string(c.iCode));
        ASSERT_TRUE(vLines[size_t(c.iLine)].count(c.iCode));
        EXPECT_EQ(c.pszText, vLines[size_t(c.iLine)].at(c.iCode).first);
        EXPECT_EQ(c.iColour, vLines[size_t(c.iLine)].at(c.iCode).second);
    }
    ASSERT_NE(nullptr, m_probe.pFind("維持率:"));
    EXPECT_EQ("維持率:150.00", m_probe.pFind("維持率:")->s);
    // Every run's lots equal a sum over the rows of the fixture.
    int64_t llBuy = 0, llShort = 0;
    for (const T_TdLoanRow& r : m_pQuery->vRows()) (r.cKind == 1 ? llBuy : r.cKind == 2 ? llShort : llBuy) += r.cKind ? r.iLots : 0;
    EXPECT_EQ(std::to_string(llBuy), vLines[2].at(30).first);
    EXPECT_EQ(std::to_string(llShort), vLines[3].at(31).first);
}

TEST_F(TdLoan, TheRatioFieldInEitherForm) {
    for (const char* psz : {"0015000", "0000150"}) {
        vPutBackOfficeFile("BKOFFICE/CUSTRATE.DAT", sRateLine("000123", psz));
        ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0)) << psz;
        EXPECT_DOUBLE_EQ(150.0, m_pQuery->dRatio()) << psz;
    }
}

TEST_F(TdLoan, MissingAndDamagedFiles) {
    // No ratio file: the rows stay, the ratio is 0.
    std::filesystem::remove(m_sRoot + "/BKOFFICE/CUSTRATE.DAT");
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
    EXPECT_EQ(3u, m_pQuery->vRows().size());
    EXPECT_EQ(0.0, m_pQuery->dRatio());
    ASSERT_NE(nullptr, m_probe.pFind("維持率:"));
    EXPECT_EQ("維持率:0.00", m_probe.pFind("維持率:")->s);
    // A non-digit quantity is left out.
    vPutBackOfficeFile("BKOFFICE/MRGNBUY.DAT", sMarginLine("000123", "2330  ", "990312", "00X2", "00100000") +
                                                   sMarginLine("000123", "2317  ", "050312", "0003", "00050000"));
    ASSERT_EQ(1, m_pQuery->bQuery(&m_tKey, 0, 0));
    EXPECT_EQ(2u, m_pQuery->vRows().size());
    // No purchases file, or no short sales file: no rows at all.
    for (const char* psz : {"BKOFFICE/MRGNBUY.DAT", "BKOFFICE/SHRTSALE.DAT"}) {
        vPutBackOfficeFile("BKOFFICE/MRGNBUY.DAT", sMarginLine("000123", "2330  ", "990312", "0002", "00100000"));
        vPutBackOfficeFile("BKOFFICE/SHRTSALE.DAT", sMarginLine("000123", "2330  ", "990313", "0004", "00070000", true));
        std::filesystem::remove(m_sRoot + "/" + psz);
        EXPECT_EQ(0, m_pQuery->bQuery(&m_tKey, 0, 0)) << psz;
        EXPECT_TRUE(m_pQuery->vRows().empty()) << psz;
    }
}

TEST(TdLoanTexts, PricesAndAmounts) {
    struct T_Case {
        const char* psz;
        int32_t iPrice, iAmount;
    } const aCases[] = {
        {"52.50", 5250, 52}, {"1,234.05$", 123405, 1234}, {"600", 60000, 600}, {"-12,000$", -1200000, 12000}, {"", 0, 0},
        // Past the 32-bit field: held at its ends, never wrapped to another price.
        {"21474837", INT32_MAX, 21474837}, {"-99999999999999999999.99", INT32_MIN, INT32_MAX}, {"30000000.00", INT32_MAX, 30000000},
    };
    for (const T_Case& c : aCases) {
        EXPECT_EQ(c.iPrice, iTdLoanPriceText(c.psz)) << c.psz;
        EXPECT_EQ(c.iAmount, iTdLoanAmountText(c.psz)) << c.psz;
    }
}

// NUL bytes inside a text are left out as the separators are: the digits
// after one still count.
TEST(TdLoanTexts, NulBytesInsideATextAreLeftOut) {
    using namespace std::string_literals;
    struct T_Case {
        std::string s;
        int32_t iPrice, iAmount;
    } const aCases[] = {
        {"12\0"s "34", 123400, 1234}, {"\0"s "5.\0"s "25", 525, 5}, {"1,\0"s "0\0"s "0$", 10000, 100},
        {"\0"s, 0, 0}, {"-\0"s "7+", -700, 7},
    };
    for (const T_Case& c : aCases) {
        EXPECT_EQ(c.iPrice, iTdLoanPriceText(c.s)) << c.s.size();
        EXPECT_EQ(c.iAmount, iTdLoanAmountText(c.s)) << c.s.size();
    }
}

}  // namespace
