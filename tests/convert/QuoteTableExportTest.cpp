// The current quote tables: the market tables' headings, columns and skipped
// rows, the summary and world tables over fake sources (daily values up to
// 08:45, live ones after), and the driver's stop at the first failed table.
#include "convert/QuoteTableExport.h"

#include "decode/CurStatus.h"
#include "foundation/LittleEndian.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace quotetables {

using namespace N_TextExport;

// Binary mode keeps the \r\n line ends as they are in the file. A file that cannot be opened reads
// as empty text, which then fails against the expected table.
std::string sReadFile(const std::string& sWinPath) {
    std::ifstream in(N_Platform::sNativePath(sWinPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool bExists(const std::string& sWinPath) { return std::filesystem::exists(N_Platform::sNativePath(sWinPath)); }

// A current row: the record's 18 figures in field order, then two totals at
// iTotalsAt (0: none).
T_QuoteTableRow tRow(uint16_t wCode, const char* pszName, const char* pszCode, std::vector<int32_t> vFields,
                     size_t uTotalsAt = 0, int32_t lBid = 0, int32_t lAsk = 0) {
    T_QuoteTableRow r;
    r.wCodeWord = wCode;
    r.sName = pszName;
    r.sCode = pszCode;
    // The record is just long enough for its totals: an offset of 76 gives 84 bytes. With no
    // offset it has the size of T_CUR_STATUS.
    r.vRecord.assign(uTotalsAt ? uTotalsAt + 8 : sizeof(T_CUR_STATUS), 0);
    // Figure i goes to byte 4 * i, low byte first. The 18 figures of kTraded end at byte 72, so
    // totals at 76 do not overlap them.
    for (size_t i = 0; i < vFields.size(); ++i) N_LittleEndian::vPutI32(r.vRecord.data(), static_cast<int>(4 * i), vFields[i]);
    if (uTotalsAt) {
        N_LittleEndian::vPutI32(r.vRecord.data(), static_cast<int>(uTotalsAt), lBid);
        N_LittleEndian::vPutI32(r.vRecord.data(), static_cast<int>(uTotalsAt + 4), lAsk);
    }
    return r;
}

// yesterday's volume, previous close, limits, open, high, low, bid, ask,
// trade, total, current, inner, outer, the two limit volumes (not shown),
// fixed, yesterday's fixed.
const std::vector<int32_t> kTraded{900,  60000, 66000, 54000, 60500, 61000, 59900, 60100, 60200,
                                   60150, 4321, 5,     2000,  2300,  97,    98,    7,     8};

constexpr const char* kHeading21 =
    "股名,代碼,漲跌,昨日量,昨收,漲停,跌停,開盤,最高,最低,買進,賣出,成交,總量,現量,內盤,外盤,定價量,昨定價量,買量,賣量\r\n";
// The same columns as above without the last two, the bid and ask volumes.
constexpr const char* kHeading19 =
    "股名,代碼,漲跌,昨日量,昨收,漲停,跌停,開盤,最高,最低,買進,賣出,成交,總量,現量,內盤,外盤,定價量,昨定價量\r\n";

// The values sit at the edges of the pseudo codes: 0xFFB0 is one while 0xFFAF and 0xFFB1 are not,
// 0xFFD2 is one but not 0xFFD3, and 0xFFFE is one but not 0xFFFF.
TEST(QuoteTableRows, PseudoCodeWords) {
    for (uint16_t w : {0xFFB0, 0xFFC0, 0xFFC9, 0xFFD2, 0xFFE0, 0xFFF0, 0xFFFE}) EXPECT_TRUE(bIsPseudoQuoteRow(w)) << w;
    for (uint16_t w : {0xFFAF, 0xFFB1, 0xFFBF, 0xFFD3, 0xFFDF, 0xFFFF, 0x0001, 0x7FFF}) EXPECT_FALSE(bIsPseudoQuoteRow(w)) << w;
}

TEST(QuoteTableRows, ListedTableSkipsPseudoRowsAndRowsWithoutARecord) {
    std::vector<T_QuoteTableRow> v;
    // The trade of 60150 against a close of 60000 gives +1.50. The blank at the end of the code
    // must be gone in the written row.
    v.push_back(tRow(1, "台積電", "2330 ", kTraded, 76, 1234, 5678));
    v.push_back(tRow(0xFFE1, "加權指數", "1000", kTraded, 76));
    // This row has a name and a code but an empty vRecord, and that alone keeps it out of the
    // table.
    T_QuoteTableRow tNone;
    tNone.wCodeWord = 2;
    tNone.sName = "無資料";
    tNone.sCode = "9999";
    v.push_back(tNone);
    std::vector<int32_t> vNoClose = kTraded;
    // Without a previous close there is nothing to measure the change against: the column shows a
    // plain 0, while the close itself is still written as 0.00.
    vNoClose[1] = 0;
    v.push_back(tRow(3, "新股", "6999", vNoClose, 76));
    std::vector<int32_t> vSame = kTraded;
    // Index 9 is the trade and index 1 the previous close. An unchanged price also gives a plain
    // 0, not +0.00.
    vSame[9] = vSame[1];
    v.push_back(tRow(4, "平盤", "1101", vSame, 76));
    EXPECT_EQ(std::string(kHeading21) +
                  "台積電,2330,+1.50,900,600.00,660.00,540.00,605.00,610.00,599.00,601.00,602.00,601.50,4321,5,2000,2300,7,8,1234,5678\r\n"
                  "新股,6999,0,900,0.00,660.00,540.00,605.00,610.00,599.00,601.00,602.00,601.50,4321,5,2000,2300,7,8,0,0\r\n"
                  "平盤,1101,0,900,600.00,660.00,540.00,605.00,610.00,599.00,601.00,602.00,600.00,4321,5,2000,2300,7,8,0,0\r\n",
              sQuoteTableText(0, v));
}

TEST(QuoteTableRows, TwiHasNineteenColumnsTheOthersTwentyOne) {
    // The record does carry totals, 11 and 22, so the shorter table of kind 3 comes from the kind
    // and not from missing data.
    const std::vector<T_QuoteTableRow> v{tRow(1, "摩台", "9001", kTraded, 76, 11, 22)};
    const struct {
        int iKind;
        size_t uColumns;
        const char* pszHeading;
    } kCases[] = {{0, 21, kHeading21}, {1, 21, kHeading21}, {4, 21, kHeading21}, {3, 19, kHeading19}};
    for (const auto& c : kCases) {
        const std::string s = sQuoteTableText(c.iKind, v);
        ASSERT_EQ(0u, s.rfind(c.pszHeading, 0)) << c.iKind;
        // One row is left after the heading, so its commas plus one are its columns; the heading
        // is counted the same way, to keep the two in step.
        const std::string sLine = s.substr(std::strlen(c.pszHeading));
        EXPECT_EQ(c.uColumns, static_cast<size_t>(std::count(sLine.begin(), sLine.end(), ',')) + 1) << c.iKind;
        EXPECT_EQ(c.uColumns, static_cast<size_t>(std::count(c.pszHeading, c.pszHeading + std::strlen(c.pszHeading), ',')) + 1);
    }
}

// The tap is a plain function and its context argument is not used, so the lines it gathers need a
// place outside the test.
std::vector<std::string> g_vQuoteTraces;
void vQuoteTap(void*, const N_Platform::T_TraceMessage& m) { g_vQuoteTraces.push_back(m.sData); }

// A name with a comma is written as it is (the format has no quotes) and
// traced once per file.
TEST(QuoteTableRows, ANameWithACommaIsTracedOncePerTable) {
    g_vQuoteTraces.clear();
    N_Platform::vSetTraceTap(&vQuoteTap, nullptr);
    const std::vector<T_QuoteTableRow> v{tRow(1, "A,B", "1111", kTraded, 76), tRow(2, "C,D", "2222", kTraded, 76)};
    const std::string s = sQuoteTableText(0, v);
    // The tap comes off as soon as the text is made, so the counts below are of this table's
    // traces alone.
    N_Platform::vSetTraceTap(nullptr, nullptr);
    EXPECT_NE(std::string::npos, s.find("\r\nA,B,1111,+1.50,"));
    EXPECT_NE(std::string::npos, s.find("\r\nC,D,2222,+1.50,"));
    // The first name with a comma is traced and the second is not, though both rows are written.
    EXPECT_EQ(1, std::count_if(g_vQuoteTraces.begin(), g_vQuoteTraces.end(),
                               [](const std::string& t) { return t.find("A,B") != std::string::npos; }));
    EXPECT_EQ(0, std::count_if(g_vQuoteTraces.begin(), g_vQuoteTraces.end(),
                               [](const std::string& t) { return t.find("C,D") != std::string::npos; }));
}

// A TAIEX futures row keeps its totals in its book extension.
TEST(QuoteTableRows, FuturesTotalsComeFromTheBookExtension) {
    // The totals lie 85 bytes further on than in a stock's row, at 161. Kind 4 has to read them
    // there to print 345 and 678.
    const std::vector<T_QuoteTableRow> v{tRow(1, "台指", "7000", kTraded, 76 + 85, 345, 678)};
    const std::string s = sQuoteTableText(4, v);
    EXPECT_NE(std::string::npos, s.find(",7,8,345,678\r\n")) << s;
}

// Stands in for the live data with values that can be worked out by hand, and notes the symbols
// and folders it is asked for, so a test can tell which source a table used.
class C_FakeSources : public I_QuoteTableSources {
public:
    bool bMarketSummary(int iMarket, T_MarketSummary& t) override {
        t = iMarket == 0 ? m_tListed : m_tOtc;
        return true;
    }
    bool bDailyCloses(const std::string& sSymbol, double& dPrev, double& dLast) override {
        m_vSymbols.push_back(sSymbol);
        // HKHAY has no prices, to show how a row without data is written; the other symbols rise
        // from 100 to 101.
        dPrev = sSymbol == "HKHAY" ? 0 : 100;
        dLast = sSymbol == "HKHAY" ? 0 : 101;
        return true;
    }
    bool bLiveSlot(int i, int32_t& lPrev, int32_t& lCurrent) override {
        // Slot 0 goes from 1000 to 1005, slot 1 from 2000 to 2005 and so on; slot 9 has a previous
        // value of 10000 but no current one.
        lPrev = 1000 * (i + 1);
        lCurrent = i == 9 ? 0 : lPrev + 5;
        return true;
    }
    bool bExportJpRanking(const std::string& sFolder) override {
        m_vJp.push_back(sFolder);
        return true;
    }
    T_MarketSummary m_tListed, m_tOtc;
    std::vector<std::string> m_vSymbols, m_vJp;
};

class QuoteTableFilesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The folders are cleared before the test as well as after, since a run that broke off
        // would leave its tables behind and the existence checks would find them.
        vRemoveFolders();
        // Only this folder is made beforehand; the export of the full set makes TXT\CurTXT itself.
        std::filesystem::create_directories(N_Platform::sNativePath(".\\CurTXT"));
        vSetQuoteTableSources(&m_fake);
    }
    void TearDown() override {
        // The exporter holds a bare pointer to m_fake, so it is taken back before the fixture, and
        // the fake with it, is destroyed.
        vSetQuoteTableSources(nullptr);
        vRemoveFolders();
    }
    static void vRemoveFolders() {
        for (const char* psz : {".\\CurTXT", ".\\TXT\\CurTXT", ".\\YLOAN"}) {
            std::error_code ec;
            std::filesystem::remove_all(N_Platform::sNativePath(psz), ec);
        }
    }
    C_FakeSources m_fake;
};

TEST_F(QuoteTableFilesTest, TheSummaryWritesZerosWhereAMarketHasNoPosition) {
    T_MarketSummary& t = m_fake.m_tListed;
    t.iIndexPosition = 12;
    // The index columns are in hundredths, so the change is 1762345 - 1750000 = 12345, written
    // +123.45. The turnover has three decimals: 2345678 becomes 2345.678.
    t.lPrevClose = 1750000;
    t.lIndex = 1762345;
    t.lTurnover = 2345678;
    t.iOrderSlot = 3;
    // Averages are lots over counts: 1000 / 400 and 300 / 120 both give 2.50. The ask count of 0
    // must give 0.00 instead of a division by zero.
    t.lBidLots = 1000, t.lBidCount = 400, t.lAskLots = 900, t.lAskCount = 0, t.lTradeLots = 300, t.lTradeCount = 120;
    t.iLimitUp = 5, t.iLimitDown = 1, t.iUnchanged = 100, t.iRising = 400, t.iFalling = 300;
    // The OTC market keeps its default positions, so its index and order columns are plain zeros,
    // yet its count of limit-up stocks is still written.
    m_fake.m_tOtc.iLimitUp = 2;
    ASSERT_EQ(0, iExportIndexTable(".\\CurTXT"));
    EXPECT_EQ("名稱,昨收,指數,漲跌,金額,委買張數,委買筆數,平均買張,委賣張數,委賣筆數,平均賣張,成交張數,成交筆數,平均成交,"
              "漲停家數,跌停家數,平盤家數,上漲家數,下跌家數\r\n"
              "集中,17500.00,17623.45,+123.45,2345.678,1000,400,2.50,900,0,0.00,300,120,2.50,5,1,100,400,300\r\n"
              "店頭,0,0,0,0,0,0,0,0,0,0,0,0,0,2,0,0,0,0\r\n",
              sReadFile(".\\CurTXT\\INDEX.TXT"));
}

TEST_F(QuoteTableFilesTest, TheWorldTableTakesDailyValuesUpTo0845AndLiveOnesAfter) {
    // 08:45 itself still belongs to the daily values. Each row has its own number of decimals, so
    // the same 100 appears as 100.00, 100.0000 or 100.
    ASSERT_EQ(0, iExportWorldTable(".\\CurTXT", 8, 45));
    EXPECT_EQ("名稱,昨收,現價,漲跌\r\n"
              "日圓,100.00,101.00,+1.00\r\n歐元,100.0000,101.0000,+1.0000\r\n英鎊,100.0000,101.0000,+1.0000\r\n"
              "瑞郎,100.0000,101.0000,+1.0000\r\n台幣,100.000,101.000,+1.000\r\n美科,100.00,101.00,+1.00\r\n"
              "道瓊,100.0,101.0,+1.0\r\nＳＰ,100.00,101.00,+1.00\r\n日經,100,101,+1\r\n恆生,0,0,+0\r\n",
              sReadFile(".\\CurTXT\\M_INDEX.TXT"));
    // The symbols are asked for in the order of the rows, so a change to one order has to be made
    // in the other too.
    EXPECT_EQ((std::vector<std::string>{"USJPY", "USXEY", "GBUSY", "USCHY", "USTDY", "NSDQY", "DJIA", "SPY", "SGNIY", "HKHAY"}),
              m_fake.m_vSymbols);
    // The live values are whole numbers scaled by each row's decimals: 1000 is 10.00 in the first
    // row and 2000 is 0.2000 in the second. The last row has no current value, so its change is +0
    // and not -10000.
    ASSERT_EQ(0, iExportWorldTable(".\\CurTXT", 8, 46));
    EXPECT_EQ("名稱,昨收,現價,漲跌\r\n"
              "日圓,10.00,10.05,+0.05\r\n歐元,0.2000,0.2005,+0.0005\r\n英鎊,0.3000,0.3005,+0.0005\r\n"
              "瑞郎,0.4000,0.4005,+0.0005\r\n台幣,5.000,5.005,+0.005\r\n美科,60.00,60.05,+0.05\r\n"
              "道瓊,700.0,700.5,+0.5\r\nＳＰ,80.00,80.05,+0.05\r\n日經,9000,9005,+5\r\n恆生,10000,0,+0\r\n",
              sReadFile(".\\CurTXT\\M_INDEX.TXT"));
    // 07:00 is daily again, 06:59 live.
    m_fake.m_vSymbols.clear();
    ASSERT_EQ(0, iExportWorldTable(".\\CurTXT", 7, 0));
    EXPECT_EQ(10u, m_fake.m_vSymbols.size());
    m_fake.m_vSymbols.clear();
    // The list of symbols stays empty because the live table does not ask for daily closes; this
    // is how the test sees which source was used.
    ASSERT_EQ(0, iExportWorldTable(".\\CurTXT", 6, 59));
    EXPECT_TRUE(m_fake.m_vSymbols.empty());
}

TEST_F(QuoteTableFilesTest, EveryTableWrittenGivesZero) {
    EXPECT_EQ(0, iExportQuoteTables());
    for (const char* psz : {".\\TXT\\CurTXT\\TSE.TXT", ".\\TXT\\CurTXT\\OTC.TXT", ".\\TXT\\CurTXT\\TFE.TXT",
                            ".\\TXT\\CurTXT\\TWI.TXT", ".\\CurTXT\\INDEX.TXT", ".\\CurTXT\\M_INDEX.TXT",
                            ".\\CurTXT\\OI_MONEY.TXT", ".\\CurTXT\\OI_STOCK.TXT"})
        EXPECT_TRUE(bExists(psz)) << psz;
    EXPECT_EQ(std::vector<std::string>{"CurTXT"}, m_fake.m_vJp);
}

TEST_F(QuoteTableFilesTest, AnOtcTableThatCannotBeWrittenEndsTheRunWithTwo) {
    // A folder that already has the table's name keeps the file from being opened for writing.
    std::filesystem::create_directories(N_Platform::sNativePath(".\\TXT\\CurTXT\\OTC.TXT"));
    EXPECT_EQ(2, iExportQuoteTables());
    // The listed table comes before the OTC one and stays on disk; a failed run does not take back
    // what it has written.
    EXPECT_TRUE(bExists(".\\TXT\\CurTXT\\TSE.TXT"));
    for (const char* psz : {".\\TXT\\CurTXT\\TFE.TXT", ".\\TXT\\CurTXT\\TWI.TXT", ".\\CurTXT\\INDEX.TXT", ".\\CurTXT\\M_INDEX.TXT"})
        EXPECT_FALSE(bExists(psz)) << psz;
    // The ranking export is part of the same chain, so it is not reached either.
    EXPECT_TRUE(m_fake.m_vJp.empty());
}

}  // namespace quotetables
