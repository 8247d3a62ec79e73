// The second-generation search over the formula platform itself: a group
// "E2E" with UP=stk.c>utl.average(stk.c,5) in the user folder, run by the driver over the
// self-select list of the small test market's listed and OTC stocks, with
// day histories the test market's history tool wrote. The kept stocks are
// those whose last close, as the tool prints it back, is above the mean of
// its last five closes.
#include "support/FsRunFixture.h"

#include "decode/OldKindCount.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "formula/FmaBuilder.h"
#include "formula/FmaCompiler.h"
#include "formula/FmaGroup.h"
#include "formula/data/FormulaStockKey.h"
#include "formula/data/RawDataInterface.h"
#include "formula/data/SeriesFilePath.h"
#include "formula/data/TarnClass.h"
#include "quoteserver/HistoryMaker.h"
#include "lists/StockListFile.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "quoteserver/MarketData.h"
#include "screening/FS2Engine.h"
#include "screening/FS2Searcher.h"
#include "screening/ScreeningFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

// The stocks by their codes and the fixture's trade day, as the history
// tool wrote them; no kernels.
class C_FS2TestKeys final : public N_FormulaData::I_StockKeySources {
public:
    // Uses the same test as bResolveCode, so a code reported as known here is one that also
    // resolves to a key.
    bool bNameTableKnows(const char* psz) override { return bStockText(psz); }
    void vEmergingCommodities(std::map<std::string, T_StockInfoKeys>&) override {}
    void vInternationalSymbols(std::map<std::string, T_NameID>&) override {}
    bool bCodeOfKey(const T_StockInfoKeys&, std::string&) override { return false; }
    // Takes the code text unchanged and puts its number in word 0 of the key: "1101" gives 1101.
    // The number must fit 16 bits. When the text is refused, both outputs stay as the caller left
    // them.
    bool bResolveCode(const char* psz, std::string& sCode, T_StockInfoKeys& tKey) override {
        if (!bStockText(psz)) return false;
        sCode = psz;
        tKey.vSetWord(0, static_cast<uint16_t>(std::atoi(psz)));
        return true;
    }
    // The null check has to come first, since the later conditions read the first character. Texts
    // that begin with R, O or T are refused before the general series-code check sees them.
    static bool bStockText(const char* psz) {
        return psz != nullptr && *psz != '\0' && *psz != 'R' && *psz != 'O' && *psz != 'T' &&
               N_FormulaData::bIsSeriesCodeText(psz);
    }
};

class C_FS2TestSources final : public N_FormulaData::I_TarnSources {
public:
    // Validity comes from parsing the text with the fixture's own keys. The other fields keep
    // their defaults.
    N_FormulaData::T_TarnCommodity tCommodity(const char* psz) override {
        N_FormulaData::T_TarnCommodity c;
        N_FormulaData::C_StockIDKey k(&m_keys);
        k.bParse(psz);
        c.bValid = k.bValid();
        return c;
    }
    // Must be the day passed to the history tool as --date. The data source would otherwise work
    // towards a day other than the last one written.
    int iTradeDay() override { return N_QuoteServer::C_HistoryMaker::iDayOf(2026, 12, 17); }
    int iIntlShowsVolume(const char*) override { return -1; }
    N_FormulaData::I_StockKeySources* pKeySources() override { return &m_keys; }
    N_FormulaData::I_TopJPSource* pTopJP() override { return nullptr; }

private:
    // Its address is handed out by pKeySources and to the key parser, so it has to live as long as
    // this object is in use.
    C_FS2TestKeys m_keys;
};

// Every key of the fixture is a stock named by its code.
class C_FS2TestCommodities : public I_FS2Commodities {
public:
    bool bIsValid(const T_StockInfoKeys& k) override { return k.wCode() != 0; }
    bool bSearchRejects(const T_StockInfoKeys&) override { return false; }
    std::string sName(const T_StockInfoKeys& k) override { return sCode(k); }
    // The number is printed without leading zeros: code 50 gives "50".
    std::string sCode(const T_StockInfoKeys& k) override { return std::to_string(k.wCode()); }
    std::string sStockID(const T_StockInfoKeys& k) override { return sCode(k); }
};

class C_FS2KeepResult : public I_FS2ResultTarget {
public:
    bool bShowResult(int) override { return true; }
    // Keeps the last message only; the test prints it when the search fails.
    void vShowError(const std::string& s) override { m_sError = s; }
    std::string m_sError;
};

// The globals set up here hold plain pointers to members of this fixture. TearDown therefore has
// to clear them before the members are destroyed.
class FS2OverThePlatform : public N_FsRunTest::C_FsRunFixture {
protected:
    void SetUp() override {
        C_FsRunFixture::SetUp();
        // The universe, the date and the 60 days are given again in aPrintedCloses. Change them in
        // both places, or the expected closes come from a different history than the one searched.
        const std::string sWrite = std::string(TQ_MKHISTORY) + " --data " + m_sRoot +
                                   " --universe small --date 2026-12-17 --days 60 --minute-days 1 >/dev/null 2>&1";
        // The tool's output is thrown away, so its exit status is the one sign of failure here.
        ASSERT_EQ(std::system(sWrite.c_str()), 0);
        m_pMarket = std::make_unique<N_QuoteServer::C_MarketData>(1, N_QuoteServer::E_Universe::kSmall, 5000, 12, 2026, 17);
        const std::vector<uint8_t> v = m_pMarket->vNameTable();
        auto p = std::make_unique<C_StockNameTable>();
        // The table still belongs to the unique_ptr at this point, so a failed load frees it and
        // installs nothing.
        ASSERT_TRUE(p->bLoadImage(v.data(), static_cast<int64_t>(v.size()), 8));
        // Copies the table's counts for kinds 0 to 7 into the old per-kind counters; ranges with
        // another kind number are passed over.
        for (const T_KindRange& k : p->aKinds())
            if (k.iKind >= 0 && k.iKind <= 7) vSetOldKindCount(k.iKind, k.iCount);
        // Ownership leaves the unique_ptr here, and p is null afterwards. TearDown replaces the
        // installed table with null.
        vInstallStockNameTable(p.release());
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        vSetFS2ResultTarget(&m_tTarget);
        vSetFS2Commodities(&m_tCommodities);
        // The raw series: the stocks' histories up to the fixture's day.
        N_User_RW_Interface::vSetRawDataFactory([this] {
            // Every call builds a new interface over the shared m_tSources. The lambda holds this,
            // so the factory must not outlast the fixture.
            return std::make_unique<N_FormulaData::I_RawDataInterface>(
                N_FormulaData::pNewHistoryRawDataSource(&m_tSources));
        });
    }
    // googletest calls this even after a failed assertion in SetUp, so it also has to cope with a
    // set-up that stopped halfway. The base goes last, after the globals have let go of the
    // fixture.
    void TearDown() override {
        N_User_RW_Interface::vSetRawDataFactory(nullptr);
        vSetFS2ResultTarget(nullptr);
        vSetFS2Commodities(nullptr);
        vInstallStockNameTable(nullptr);
        C_FsRunFixture::TearDown();
    }
    // Returns the closes in the order the tool prints them; the test takes the fifth as the
    // latest. A tool that cannot be run gives a short or empty list, which the caller's size check
    // reports.
    std::vector<double> aPrintedCloses(const std::string& sCode) const {
        const std::string sRead = std::string(TQ_MKHISTORY) + " --data " + m_sRoot + " --print " + sCode +
                                  " --bars 5 --universe small --date 2026-12-17 --days 60";
        std::vector<double> a;
        FILE* f = ::popen(sRead.c_str(), "r");
        if (!f) return a;
        char sz[256];
        while (std::fgets(sz, sizeof sz, f)) {
            unsigned uDate, uOpen, uHigh, uLow, uClose;
            // Only a line that yields all five numbers counts, so other output is skipped. Prices
            // are printed in hundredths: 12345 becomes 123.45.
            if (std::sscanf(sz, "day\t%u\t%u\t%u\t%u\t%u", &uDate, &uOpen, &uHigh, &uLow, &uClose) == 5)
                a.push_back(uClose / 100.0);
        }
        ::pclose(f);
        return a;
    }
    std::unique_ptr<N_QuoteServer::C_MarketData> m_pMarket;
    C_FS2KeepResult m_tTarget;
    C_FS2TestSources m_tSources;
    C_FS2TestCommodities m_tCommodities;
};

}  // namespace

TEST_F(FS2OverThePlatform, KeepsTheStocksWhoseCloseIsAboveTheirFiveDayMean) {
    NPlatform::MyCompiler c;
    c.vOpenText("#GroupName=\"E2E\"\r\n#public:\r\n[day]UP=stk.c>utl.average(stk.c,5);\r\n");
    ASSERT_TRUE(c.bRun());
    std::filesystem::create_directories(m_sRoot + "/USERFMA");
    // The file name and the group name in the source text are both E2E, which is also the group
    // the search setting asks for below.
    ASSERT_TRUE(c.rBuilder().rGroup().bSaveFile(m_sRoot + "/USERFMA/E2E.fma"));

    std::vector<T_StockInfoKeys> vKeys;
    std::vector<std::string> vCodes;
    for (const auto& s : m_pMarket->rUniverse().vStocks()) {
        if (s.byMarket != N_QuoteServer::kMarketListed && s.byMarket != N_QuoteServer::kMarketOtc) continue;
        T_StockInfoKeys k;
        // Listed stocks go in as market 0 and OTC stocks as 1. vKeys and vCodes grow together, so
        // index i means the same stock in both.
        vSetCommodityKey(k, s.byMarket == N_QuoteServer::kMarketListed ? 0 : 1, s.wCode);
        vKeys.push_back(k);
        vCodes.push_back(s.sCode);
    }
    C_StockListFile f;
    f.m_sListName = "USERST0.DAT";
    f.vSetGroupKeys(vKeys);
    ASSERT_TRUE(f.bSave(f.m_sListName));

    T_FS2SearchSetting t;
    t.iScope = kFS2ScopeSelf;
    std::snprintf(t.tSearch.szTitle, 33, "UP");
    std::snprintf(t.tSearch.szFormula, 33, "UP");
    std::snprintf(t.tSearch.szGroup, 33, "E2E");
    t.tSearch.wPeriod = 2;  // day bars
    C_FS2Searcher s;
    ASSERT_TRUE(s.bSearch(t)) << m_tTarget.m_sError;
    std::vector<T_FS2Result> vRows;
    T_FS2SearchSetting tRead;
    // The rows are read back from the stored result, so the check covers the writing and reading
    // of it as well as the search.
    ASSERT_TRUE(bReadFS2Result(vRows, tRead, -1));
    // A close equal to its mean (within rounding) is left out of the comparison.
    std::vector<uint16_t> aKept, aExpected, aEven;
    for (size_t i = 0; i < vKeys.size(); ++i) {
        const std::vector<double> a = aPrintedCloses(vCodes[i]);
        // Stops before a[4] is read from a list that is too short.
        ASSERT_EQ(a.size(), 5u) << vCodes[i];
        const double dMean = (a[0] + a[1] + a[2] + a[3] + a[4]) / 5;
        // Prices are whole hundredths, so a real difference from a mean of five is at least 0.01 /
        // 5 = 0.002, far above this tolerance. Closes of 10, 10, 10, 10, 11 have the mean 10.2,
        // and the stock is expected.
        if (std::fabs(a[4] - dMean) < 1e-6) aEven.push_back(vKeys[i].wCode());
        else if (a[4] > dMean) aExpected.push_back(vKeys[i].wCode());
    }
    for (const T_FS2Result& r : vRows)
        if (std::find(aEven.begin(), aEven.end(), r.tKey.wCode()) == aEven.end()) aKept.push_back(r.tKey.wCode());
    // Compares order as well as content: the rows must come in the order of the self-select list.
    EXPECT_EQ(aKept, aExpected);
    EXPECT_FALSE(aExpected.empty());
    // Together with the check above, this rules out a market where keeping nothing or keeping
    // everything would pass.
    EXPECT_LT(aExpected.size(), vKeys.size()) << "the fixture keeps some stocks and drops others";
}
