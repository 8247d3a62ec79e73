// The week and month bar text files, byte for byte.
#include "convert/WMTextExport.h"
#include "convert/BarTextExport.h"

#include "history/HisKinds.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using namespace N_TextExport;

std::string sReadWM(const std::string& sWinPath) {
    std::ifstream in(N_Platform::sNativePath(sWinPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool bExistsWM(const std::string& sWinPath) {
    std::error_code ec;
    return std::filesystem::exists(N_Platform::sNativePath(sWinPath), ec);
}

// Week key, first day, end day (the day after the last), close.
KIV::WMRecord tPeriod(int iKey, int iFirst, int iEnd, uint32_t uClose) {
    KIV::WMRecord r;
    r.m_Key = static_cast<int16_t>(iKey);
    r.m_sFirstDay = static_cast<int16_t>(iFirst);
    r.m_sEndDay = static_cast<int16_t>(iEnd);
    r.m_aValue[0] = uClose;
    r.m_aValue[1] = uClose - 100;
    r.m_aValue[2] = uClose + 200;
    r.m_aValue[3] = uClose - 300;
    r.m_aValue[4] = 5000;
    return r;
}

T_ExportCommodity tListed(const char* pszCode, const char* pszName) {
    T_ExportCommodity c;
    c.sCode = pszCode;
    c.sName = pszName;
    return c;
}

class WMTextExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ec;
        std::filesystem::remove_all(N_Platform::sNativePath(".\\TXT"), ec);
        std::filesystem::remove_all(N_Platform::sNativePath(".\\HIS"), ec);
        // January 2-5, 8-12, 15-19, 22-26 2024 as weeks; January and February as months.
        vWrite("1000", true, {tPeriod(1, 19724, 19728, 1760000), tPeriod(2, 19730, 19735, 1770000),
                              tPeriod(3, 19737, 19742, 1780000), tPeriod(4, 19744, 19749, 1790000)});
        vWrite("1000", false, {tPeriod(1, 19724, 19754, 1790000), tPeriod(2, 19755, 19782, 1800000)});
        vWrite("2330", false, {tPeriod(1, 19724, 19754, 59300), tPeriod(2, 19755, 19782, 60000)});
    }
    static void vWrite(const char* pszCode, bool bWeek, const std::vector<KIV::WMRecord>& v) {
        KIV::WMHisFile f(false);
        ASSERT_TRUE(f.bOpen(pszCode, bWeek));
        ASSERT_EQ(static_cast<int>(v.size()), f.iWrite(v.data(), static_cast<uint32_t>(v.size())));
    }
};

TEST_F(WMTextExportTest, FourWeeksGiveFourFilesNamedByFirstDays) {
    const std::vector<T_ExportCommodity> v{tListed("1000", "加權指數"), tListed("2330", "台積電")};
    {
        int nFailed = -1;
        vExportWeekBarsRange(tListed("1000", "加權指數"), 19724, 19748, 0, v, &nFailed);
        EXPECT_EQ(nFailed, 0);
    }
    for (const char* psz : {"1130102WM.TXT", "1130108WM.TXT", "1130115WM.TXT", "1130122WM.TXT"})
        EXPECT_TRUE(bExistsWM(std::string(".\\TXT\\WEEK\\") + psz)) << psz;
    // 2330 has no week file: no line.
    EXPECT_EQ("113-0108\r\n代碼   股            名       收          開          高          低          量\r\n"
              "1000   加權指數            17700.00    17699.00    17702.00    17697.00        5000  \r\n",
              sReadWM(".\\TXT\\WEEK\\1130108WM.TXT"));
}

TEST_F(WMTextExportTest, OneDayMonthRangeTakesTheFirstMonthEndingAfterIt) {
    const std::vector<T_ExportCommodity> v{tListed("2330", "台積電")};
    {
        int nFailed = -1;
        vExportMonthBarsRange(tListed("1000", "加權指數"), 19740, 19740, 0, v, &nFailed);
        EXPECT_EQ(nFailed, 0);
    }
    // January's last trading day 2024-01-31, in the MIN folder.
    EXPECT_EQ("113-0131\r\n代碼   股            名       收          開          高          低          量\r\n"
              "2330   台積電                593.00      592.00      595.00      590.00        5000  \r\n",
              sReadWM(".\\TXT\\MIN\\1130131MsM.TXT"));
    EXPECT_FALSE(bExistsWM(".\\TXT\\MIN\\1130228MsM.TXT"));
    EXPECT_FALSE(bExistsWM(".\\TXT\\MONTH"));
}

TEST_F(WMTextExportTest, OneStockMonthFileGoesToMonth) {
    ASSERT_TRUE(bExportWMBarsOne(19724, tListed("2330", "台積電"), 19790, false));
    EXPECT_EQ("2330   台積電\r\n 日  期        收          開          高          低          量\r\n"
              "113-0131      593.00      592.00      595.00      590.00        5000  \r\n"
              "113-0228      600.00      599.00      602.00      597.00        5000  \r\n",
              sReadWM(".\\TXT\\MONTH\\2330_MsD.TXT"));
    // One day: the first month whose end day field is after it.
    ASSERT_TRUE(bExportWMBarsOne(19760, tListed("2330", "台積電"), 19760, false));
    EXPECT_NE(std::string::npos, sReadWM(".\\TXT\\MONTH\\2330_MsD.TXT").find("113-0228      600.00"));
    EXPECT_EQ(std::string::npos, sReadWM(".\\TXT\\MONTH\\2330_MsD.TXT").find("113-0131"));
}

TEST_F(WMTextExportTest, KindsWithoutWeekFilesAndBadCodesWriteNothing) {
    EXPECT_FALSE(bExportWeekBarsAll(19724, 3, {}));
    EXPECT_FALSE(bExportWMBarsOne(19724, tListed("..\\x", "x"), 19790, true));
    EXPECT_FALSE(bExistsWM(".\\TXT\\WEEK"));
    // A representative without a file exports nothing.
    {
        int nFailed = -1;
        vExportWeekBarsRange(tListed("4000", "櫃買"), 19724, 19790, 1, {}, &nFailed);
        EXPECT_EQ(nFailed, 0);
    }
    EXPECT_FALSE(bExistsWM(".\\TXT\\WEEK"));
}

// The status box follows each export: the file name, then the commodity
// ("週月線:" and its name for one commodity's file, its name for each line
// of a day's file).
TEST_F(WMTextExportTest, TheStatusBoxShowsTheFileAndTheCommodities) {
    std::vector<std::string> vShown;
    vSetExportStatus([&vShown](const char* psz) { vShown.push_back(psz); });
    struct T_Reset {
        ~T_Reset() { vSetExportStatus(nullptr); }
    } tReset;
    ASSERT_TRUE(bExportWMBarsOne(19724, tListed("2330", "台積電"), 19790, false));
    EXPECT_EQ(vShown, (std::vector<std::string>{"2330_MsD.TXT", "週月線:台積電"}));
    vShown.clear();
    const std::vector<T_ExportCommodity> v{tListed("1000", "加權指數"), tListed("2330", "台積電")};
    {
        int nFailed = -1;
        vExportMonthBarsRange(tListed("1000", "加權指數"), 19740, 19740, 0, v, &nFailed);
        EXPECT_EQ(nFailed, 0);
    }
    EXPECT_EQ(vShown, (std::vector<std::string>{"1130131MsM.TXT", "加權指數", "台積電"}));
}

}  // namespace
