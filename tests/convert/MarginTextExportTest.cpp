// The margin and foreign-investor text files and the margin rankings over
// hand-built ring files, compared byte for byte.
#include "ExportNameTable.h"

#include "convert/BarTextExport.h"
#include "convert/MarginTextExport.h"

#include "decode/StockNameLookup.h"
#include "foundation/LittleEndian.h"
#include "history/RingFile.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace margintxt {

using namespace N_TextExport;

// Writes margin and foreign-holding records for a few stocks, runs the text exports over them and
// compares the files they leave, line ends included. The helpers turn readable figures into ring
// records, and the fixture installs the name table that decides which stocks can appear. The
// exports also read the global g_iExportKind, so a test sets it before the call and the fixture
// puts it back to 0. Traces are collected through a tap for the cases where the outcome shows in a
// message. The ranking tests add the listed total's record, which fixes the day being ranked. The
// day constant counts days from 1970-01-01.
constexpr int kDay = 19727;  // 2024-01-05, "113-0105"

// Lets the expected texts be written with plain \n. The input must not hold \r\n already, or the
// result would be \r\r\n.
std::string sCrLf(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '\n') o += '\r';
        o += c;
    }
    return o;
}

std::string sReadNative(const std::string& sWinPath) {
    // Binary mode keeps \r\n as it is on disk. A file that cannot be opened reads as an empty
    // string.
    std::ifstream in(N_Platform::sNativePath(sWinPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Guards g_vTraces between the tap that appends and bTraced that searches.
std::mutex g_traceLock;
std::vector<std::string> g_vTraces;
void vTap(void*, const N_Platform::T_TraceMessage& m) {
    std::lock_guard<std::mutex> g(g_traceLock);
    g_vTraces.push_back(m.sData);
}

using exporttest::T_Row;
using exporttest::vInstallRows;

// A stock's margin day: the figures in line order (total, buy, sell,
// repayment, balance, limit, short buy, short sell, short repayment, short
// balance), the previous balances and the status code.
struct T_Margin {
    int iDay;
    uint32_t aLine[10];
    // The rankings subtract these from the balances in aLine[4] and aLine[9] to get the day's
    // change.
    uint32_t uPrevBalance, uPrevShort;
    // Exactly two characters are copied from here, so it must hold at least two; blanks mean no
    // status.
    const char* pszStatus;
};

// Moves the figures from printed order to record order; the two differ for the limit and for the
// short buy and sell.
T_OIRecord tOI(const T_Margin& m) {
    T_OIRecord r{};
    r.sDay = static_cast<int16_t>(m.iDay);
    r.uA = m.aLine[0];
    // The limit is the sixth printed figure but sits outside the auD array.
    r.uB = m.aLine[5];
    r.auD[0] = m.aLine[1];
    r.auD[1] = m.aLine[2];
    r.auD[2] = m.aLine[3];
    r.auD[3] = m.aLine[4];
    r.auD[4] = m.uPrevBalance;
    // The record keeps short sell (5) before short buy (6), while the line prints buy first. For
    // k2330Day, buy 6 goes to auD[6] and sell 3 to auD[5], and the file shows 6 then 3.
    r.auD[6] = m.aLine[6];
    r.auD[5] = m.aLine[7];
    r.auD[7] = m.aLine[8];
    r.auD[8] = m.aLine[9];
    r.auD[9] = m.uPrevShort;
    // Blank the whole flag first, then put the status in its third and fourth characters.
    std::memset(r.acFlag, ' ', sizeof r.acFlag);
    std::memcpy(r.acFlag + 2, m.pszStatus, 2);
    return r;
}

// Writes the stock's whole ring in one go. Callers list the days in ascending order, so the newest
// record comes last.
void vWriteOI(const char* pszCode, const std::vector<T_Margin>& v) {
    std::vector<T_OIRecord> vRecords;
    for (const T_Margin& m : v) vRecords.push_back(tOI(m));
    C_FILE_OI f;
    // A failed ASSERT leaves this helper but not the test that called it.
    ASSERT_EQ(static_cast<int>(vRecords.size()), f.iWriteFile(pszCode, static_cast<int>(vRecords.size()), vRecords.data()));
}

// A market total's 124-byte record: {offset, value} pairs over a zeroed record.
std::vector<uint8_t> vMarketRecord(int iDay, std::initializer_list<std::pair<int, int32_t>> l) {
    // Starting from zeros, a test names just the fields it cares about. The day takes bytes 0 and
    // 1, and each value takes four bytes from its offset, so offsets must lie at least four apart.
    std::vector<uint8_t> v(kOIBigRecordSize, 0);
    N_LittleEndian::vPutI16(v.data(), 0, static_cast<int16_t>(iDay));
    for (const auto& [o, x] : l) N_LittleEndian::vPutI32(v.data(), o, x);
    return v;
}

// Adds one day per call; several days are built by calling it in ascending day order.
void vWriteTwf(const char* pszCode, int iDay, int32_t lCapital, int32_t lRemain, int32_t lHeld, int16_t sReason) {
    T_TWFInput r{};
    r.sDay = static_cast<int16_t>(iDay);
    r.lCapital = lCapital;
    r.alValue[0] = lRemain;
    // No expected text contains 77, so an export that picked this slot by mistake would fail the
    // comparison.
    r.alValue[1] = 77;
    r.alValue[2] = lHeld;
    r.sValue = sReason;
    C_FILE_TWF f;
    ASSERT_TRUE(f.bWriteRecord(pszCode, &r, iDay));
}

const T_Margin k2330Before{kDay - 1, {500, 1, 2, 3, 1990, 555, 4, 5, 6, 40}, 1980, 41, "  "};
// Its previous balances, 1990 and 40, are the balances of k2330Before. The mixed-case status must
// print the same text as OX.
const T_Margin k2330Day{kDay, {12345, 10, 4, 1, 2000, 777, 6, 3, 2, 50}, 1990, 40, "oX"};

class MarginTextExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* psz : {".\\TXT", ".\\YLOAN", ".\\TWF", ".\\CurTXT"}) {
            std::error_code ec;
            // .\CurTXT is removed too and not recreated here; tests that write there must create
            // it.
            std::filesystem::remove_all(N_Platform::sNativePath(psz), ec);
        }
        // Emptied before the tap goes in, so that messages of an earlier test cannot satisfy
        // bTraced.
        g_vTraces.clear();
        N_Platform::vSetTraceTap(&vTap, nullptr);
        g_iExportKind = 0;
        // The leading number is the market: 0 for listed, 1 for OTC. 1000 and 1001 are index
        // codes, which some exports list and others leave out.
        vInstallRows({{0, "1000", "加權指數"}, {0, "2330", "台積電"}, {0, "2317", "鴻海"}, {0, "2303", "聯電"},
                      {0, "1001", "其他指數"}, {1, "6488", "環球晶"}});
    }
    void TearDown() override {
        // The tap is taken out first, so nothing traced during the cleanup is recorded.
        N_Platform::vSetTraceTap(nullptr, nullptr);
        vFreeNameTables();
        g_iExportKind = 0;
    }
    bool bTraced(const std::string& sPart) {
        std::lock_guard<std::mutex> g(g_traceLock);
        for (const std::string& s : g_vTraces)
            if (s.find(sPart) != std::string::npos) return true;
        return false;
    }
};

constexpr const char* kDayHeading =
    "代  碼  股            名    當日總量    資買    資賣    資償        資餘        限資    券買    券賣    券償        券餘        限券    狀態\n";

// Position matters: O or @ counts in the first place, X or % in the second, so "X " gives blanks.
// A mixture such as O% is no code either. Each text fills eight columns, counting a Chinese
// character as two, which keeps the lines aligned.
TEST(MarginStatusText, TheSixCodesAnyCaseAndBlanksOtherwise) {
    const struct {
        const char* pszCode;
        const char* pszText;
    } kCases[] = {{"OX", "停資券  "}, {"ox", "停資券  "}, {"O ", "  停資  "}, {"o ", "  停資  "},
                  {" X", "  停券  "}, {" x", "  停券  "}, {"@%", "限資券  "}, {"@ ", "  限資  "},
                  {" %", "  限券  "}, {"  ", "        "}, {"X ", "        "}, {"O%", "        "}};
    for (const auto& c : kCases) {
        std::string s;
        vPrintMarginStatus(s, c.pszCode);
        EXPECT_EQ(c.pszText, s) << "[" << c.pszCode << "]";
    }
}

// The number is right-aligned in eight columns and followed by two blanks. Zero and negative codes
// give ten blanks, so the width stays the same.
TEST(MarginStatusText, AReasonAboveZeroIsPrintedElseBlanks) {
    const struct {
        int iCode;
        const char* pszText;
    } kCases[] = {{3, "       3  "}, {0, "          "}, {-2, "          "}, {12345, "   12345  "}};
    for (const auto& c : kCases) {
        std::string s;
        vPrintReasonCode(s, c.iCode);
        EXPECT_EQ(c.pszText, s) << c.iCode;
    }
}

// A stock without a record for the day keeps its line with code and name alone: 2317 has just the
// day before, and the index codes have no file. 6488 has figures but belongs to the OTC market, so
// it is missing from the listed file.
TEST_F(MarginTextExportTest, TheDayFileListsEveryListedStockAndFiguresOnlyForTheDay) {
    vWriteOI("2330", {k2330Before, k2330Day});
    vWriteOI("2317", {{kDay - 1, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 0, "  "}});
    vWriteOI("6488", {{kDay, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 0, 0, "  "}});
    // 2303's ring is damaged: a head past its count.
    vWriteOI("2303", {k2330Before, k2330Day});
    {
        // Opening for both reading and writing keeps the existing content. The enclosing block
        // closes the stream, so the changed bytes are on disk before the export reads them.
        std::fstream f(N_Platform::sNativePath(".\\YLOAN\\2303.TOI"), std::ios::in | std::ios::out | std::ios::binary);
        const int16_t sHead = 9;
        // The head is the 16-bit value at byte 2. Two records were written, so 9 cannot be a
        // position among them.
        f.seekp(2);
        f.write(reinterpret_cast<const char*>(&sHead), 2);
    }
    // The damaged ring does not fail the export; it costs 2303 its figures and leaves a trace with
    // the file's name.
    ASSERT_TRUE(bExportMarginDay(kDay, vListAllStocks()));
    // The record has a single limit, and 777 therefore appears in both limit columns.
    EXPECT_EQ(sCrLf(std::string("113-0105\n") + kDayHeading +
                    "1000    加權指數          \n"
                    "2330    台積電                 12345      10       4       1        2000         777       6       3       2          50         777  停資券  \n"
                    "2317    鴻海              \n"
                    "2303    聯電              \n"
                    "1001    其他指數          \n"),
              sReadNative(".\\TXT\\LOAN\\1130105OI.TXT"));
    EXPECT_TRUE(bTraced("[轉換成文字檔→融資融券資料]"));
    EXPECT_TRUE(bTraced("2303.TOI"));
}

TEST_F(MarginTextExportTest, TheOtcDayFileHoldsOnlyOtcStocks) {
    vWriteOI("6488", {{kDay, {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, 0, 0, "@ "}});
    // Set before the export, which uses the kind to choose the market. The file name is the same
    // as for the listed market.
    g_iExportKind = 1;
    ASSERT_TRUE(bExportMarginDay(kDay, vListAllStocks()));
    EXPECT_EQ(sCrLf(std::string("113-0105\n") + kDayHeading +
                    "6488    環球晶                     9       9       9       9           9           9       9       9       9           9           9    限資  \n"),
              sReadNative(".\\TXT\\LOAN\\1130105OI.TXT"));
}

TEST_F(MarginTextExportTest, OneStockOverARangeShowsEachDaysOwnLimit) {
    // The first record lies before the range and must not be printed.
    vWriteOI("2330", {{kDay - 5, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1}, 0, 0, "  "}, k2330Before, k2330Day});
    T_ExportCommodity t;
    // The trailing blanks stay in the heading line but are dropped from the file name,
    // 2330_OI.TXT.
    t.sCode = "2330  ";
    t.sName = "台積電";
    ASSERT_TRUE(bExportMarginStock(t, kDay - 1, kDay));
    EXPECT_EQ(sCrLf("2330  台積電          \n"
                    " 日  期     當日總量    資買    資賣    資償        資餘        限資    券買    券賣    券償        券餘        限券    狀態\n"
                    "113-0104         500       1       2       3        1990         555       4       5       6          40         555          \n"
                    "113-0105       12345      10       4       1        2000         777       6       3       2          50         777  停資券  \n"),
              sReadNative(".\\TXT\\LOAN\\2330_OI.TXT"));
}

// The changes come from the previous balances inside the same record: 1000 - 1500 = -500 for the
// amount, 300 - 320 = -20 for the margin lots and 40 - 30 = 10 for the short lots.
TEST_F(MarginTextExportTest, TheMarketTotalHasSeventeenColumnsWithSignedChanges) {
    // Outside the exported range. Its balance of 1 would turn the margin change into 299 if the
    // export subtracted the day before's record instead.
    std::vector<uint8_t> v = vMarketRecord(kDay - 1, {{26, 1}});
    // The pairs follow the printed columns, with each previous balance placed after its balance.
    // As in the stock records, short sell (96, 34) is stored before short buy (100, 38).
    const std::vector<uint8_t> d = vMarketRecord(
        kDay, {{76, -7000}, {14, 11}, {80, 8000}, {18, 12}, {84, 900}, {22, 13}, {88, 1000}, {26, 300}, {92, 1500}, {30, 320},
               {100, 2000}, {38, 14}, {96, 3000}, {34, 15}, {42, 16}, {46, 40}, {50, 30}});
    // The records lie back to back in one buffer, which iWriteFile takes together with their
    // count.
    v.insert(v.end(), d.begin(), d.end());
    C_FILE_OI f;
    ASSERT_EQ(2, f.iWriteFile("1000", 2, v.data()));
    ASSERT_TRUE(bExportMarketMargin(kDay, kDay, "加權指數"));
    EXPECT_EQ(sCrLf("1000    加權指數        \n"
                    " 日  期     資買金額    資買張數    資賣金額    資賣張數    現償金額    現償張數    資餘金額    資餘張數    資增金額    資增張數    券買金額    券買張數    券賣金額    券賣張數    現償張數    券餘張數    券增張數\n"
                    "113-0105       -7000          11        8000          12         900          13        1000         300        -500         -20        2000          14        3000          15          16          40          10  \n"),
              sReadNative(".\\TXT\\LOAN\\1000_OI.TXT"));
}

// Three degrees of data: 2330 has the day, so its ratio is 1234 / 10000 = 12.34%. 2317 has an
// earlier record, which still gives its capital of 20000. 2303 has no file and shows its name
// alone.
TEST_F(MarginTextExportTest, TheForeignDayFileLeavesOutIndexCodesAndShowsTheRatio) {
    vWriteTwf("2330", kDay - 1, 10000, 600, 1000, 0);
    vWriteTwf("2330", kDay, 10000, 500, 1234, 3);
    vWriteTwf("2317", kDay - 1, 20000, 1, 2, 0);
    // 1001 has a record for the very day, so its absence from the file comes from its code and not
    // from missing data.
    vWriteTwf("1001", kDay, 20000, 1, 2, 0);
    ASSERT_TRUE(bExportForeignDay(kDay));
    EXPECT_EQ(sCrLf("113-0105\n"
                    "                              外資尚可        外資        外資  與前日異\n"
                    " 代碼   股            名    股  本      投資張數    持有張數      持股率  動原因  \n"
                    "2330    台積電                 10000         500        1234      12.34%         3  \n"
                    "2317    鴻海                   20000  \n"
                    "2303    聯電              \n"),
              sReadNative(".\\TXT\\foreign\\1130105TT.TXT"));
}

TEST_F(MarginTextExportTest, OneStocksForeignDaysOverARange) {
    // The capital of 9000 differs from the later 10000, so a heading taken from the oldest record
    // would be noticed.
    vWriteTwf("2330", kDay - 3, 9000, 1, 1, 0);
    vWriteTwf("2330", kDay - 1, 10000, 600, 1000, 0);
    vWriteTwf("2330", kDay, 10000, 500, 1234, 3);
    T_ExportCommodity t;
    t.sCode = "2330";
    t.sName = "台積電";
    // Both ends of the range are included. The first day's ratio is 1000 / 10000 = 10.00%, and its
    // reason of 0 prints as blanks.
    ASSERT_TRUE(bExportForeignStock(t, kDay - 1, kDay));
    EXPECT_EQ(sCrLf("2330    台積電    股本: 10000     \n"
                    "            外資尚可        外資        外資  與前日異\n"
                    " 日  期     投資張數    持有張數      持股率    動原因\n"
                    "113-0104         600        1000      10.00%            \n"
                    "113-0105         500        1234      12.34%         3  \n"),
              sReadNative(".\\TXT\\foreign\\2330_TT.TXT"));
}

// The data and the code are good, so the refusal rests on the kind alone. Each export has its own
// message, and not even the output folder is created.
TEST_F(MarginTextExportTest, TheWarrantKindMakesTheForeignExportsTraceAndWriteNothing) {
    vWriteTwf("2330", kDay, 10000, 500, 1234, 3);
    g_iExportKind = 2;
    T_ExportCommodity t;
    t.sCode = "2330";
    EXPECT_FALSE(bExportForeignDay(kDay));
    EXPECT_FALSE(bExportForeignStock(t, kDay, kDay));
    EXPECT_TRUE(bTraced("外資分析轉文字檔選到錯誤TYPE[2]"));
    EXPECT_TRUE(bTraced("外資分析轉個股文字檔選到錯誤TYPE[2]"));
    EXPECT_FALSE(std::filesystem::exists(N_Platform::sNativePath(".\\TXT\\foreign")));
}

TEST_F(MarginTextExportTest, BadCodesAndUnwritableFilesAreFailures) {
    T_ExportCommodity t;
    // The code becomes part of a file name, so one with a path separator, or an empty one, is
    // refused.
    for (const char* psz : {"..\\x", "a\\b", ""}) {
        t.sCode = psz;
        EXPECT_FALSE(bExportMarginStock(t, kDay, kDay)) << psz;
        EXPECT_FALSE(bExportForeignStock(t, kDay, kDay)) << psz;
    }
    EXPECT_FALSE(std::filesystem::exists(N_Platform::sNativePath(".\\x_OI.TXT")));
    // A folder where the file should go: nothing can be written there.
    std::filesystem::create_directories(N_Platform::sNativePath(".\\TXT\\LOAN\\1130105OI.TXT"));
    EXPECT_FALSE(bExportMarginDay(kDay, vListAllStocks()));
}

class MarginRankingTest : public MarginTextExportTest {
protected:
    void SetUp() override {
        // Must run first, because it deletes the folders that the following lines fill.
        MarginTextExportTest::SetUp();
        // The listed total's newest day is the ranking's day.
        const std::vector<uint8_t> v = vMarketRecord(kDay, {});
        C_FILE_OI f;
        ASSERT_EQ(1, f.iWriteFile("1000", 1, v.data()));
        std::filesystem::create_directories(N_Platform::sNativePath(".\\CurTXT"));
    }
    // Fills in just what a ranking uses: the two balances, at positions 4 and 9 of the printed
    // order, and their previous values.
    static T_Margin tRank(int iDay, uint32_t uBalance, uint32_t uPrev, uint32_t uShort, uint32_t uPrevShort) {
        return {iDay, {0, 0, 0, 0, uBalance, 0, 0, 0, 0, uShort}, uPrev, uPrevShort, "  "};
    }
};

// Listed and OTC stocks are ranked together, and names are cut to three characters. 2303 lacks the
// ranking's day and drops out in spite of its balance of 9000. 2317 is ranked by its record for
// that day, not by its newer one.
TEST_F(MarginRankingTest, SmallListsGiveEachBlockItsEntries) {
    vInstallRows({{0, "1000", "加權指數"}, {0, "2330", "台灣積體電路"}, {0, "2317", "鴻海"}, {0, "2303", "聯電"},
                  {1, "6488", "環球晶"}});
    vWriteOI("2330", {tRank(kDay, 5000, 4000, 100, 130)});
    vWriteOI("2317", {tRank(kDay, 3000, 3500, 200, 150), tRank(kDay + 1, 1, 1, 1, 1)});
    vWriteOI("2303", {tRank(kDay - 1, 9000, 1, 9, 1)});
    vWriteOI("6488", {tRank(kDay, 100, 90, 7, 7)});
    ASSERT_TRUE(bExportMarginRanking(".\\CurTXT", vListAllStocks()));
    // Changes are balance minus previous: 5000 - 4000 = +1000, 100 - 90 = +10 and 3000 - 3500 =
    // -500. With so few stocks, the decrease block holds the same entries in reverse, gains
    // included.
    EXPECT_EQ("融資增加前10名\r\n排名,股名,代號,增減,餘額\r\n"
              "1,台灣積,2330,+1000,5000\r\n2,環球晶,6488,+10,100\r\n3,鴻海,2317,-500,3000\r\n"
              "\r\n融資減少前10名\r\n排名,股名,代號,增減,餘額\r\n"
              "1,鴻海,2317,-500,3000\r\n2,環球晶,6488,+10,100\r\n3,台灣積,2330,+1000,5000\r\n"
              "\r\n融資餘額前10名\r\n排名,股名,代號,增減,餘額\r\n"
              "1,台灣積,2330,+1000,5000\r\n2,鴻海,2317,-500,3000\r\n3,環球晶,6488,+10,100\r\n",
              sReadNative(".\\CurTXT\\OI_MONEY.TXT"));
    // An unchanged balance prints as +0. The third block goes by balance, 200, 100, 7, whatever
    // the changes are.
    EXPECT_EQ("融券增加前10名\r\n排名,股名,代號,增減,餘額\r\n"
              "1,鴻海,2317,+50,200\r\n2,環球晶,6488,+0,7\r\n3,台灣積,2330,-30,100\r\n"
              "\r\n融券減少前10名\r\n排名,股名,代號,增減,餘額\r\n"
              "1,台灣積,2330,-30,100\r\n2,環球晶,6488,+0,7\r\n3,鴻海,2317,+50,200\r\n"
              "\r\n融券餘額前10名\r\n排名,股名,代號,增減,餘額\r\n"
              "1,鴻海,2317,+50,200\r\n2,台灣積,2330,-30,100\r\n3,環球晶,6488,+0,7\r\n",
              sReadNative(".\\CurTXT\\OI_STOCK.TXT"));
}

TEST_F(MarginRankingTest, BlocksStopAtTenAndTheDecreaseBlockStartsWithTheMostNegative) {
    std::vector<T_Row> vRows{{0, "1000", "加權指數"}};
    std::vector<std::string> vCodes;
    for (int i = 0; i < 14; ++i) vCodes.push_back(std::to_string(2400 + i));
    // vCodes is complete before c_str() is taken, so the pointers stay valid while the rows are
    // installed.
    for (const std::string& s : vCodes) vRows.push_back({0, s.c_str(), "股"});
    vInstallRows(vRows);
    // Stock i changes by i - 7 lots (2400: -7 … 2413: +6).
    for (int i = 0; i < 14; ++i) vWriteOI(vCodes[i].c_str(), {tRank(kDay, 1000 + i, 1007, 10, 10)});
    ASSERT_TRUE(bExportMarginRanking(".\\CurTXT", vListAllStocks()));
    std::istringstream in(sReadNative(".\\CurTXT\\OI_MONEY.TXT"));
    std::vector<std::string> vLines;
    // getline splits at \n and leaves the \r, which is why the expected lines end in one.
    for (std::string s; std::getline(in, s);) vLines.push_back(s);
    // Three blocks of title, heading and ten lines, two blank lines between.
    ASSERT_EQ(3u * 12u + 2u, vLines.size());
    // Index 2 follows title and heading. The first block fills 0 to 11, a blank line is 12, and
    // the second block's entries run from 15 to 24.
    EXPECT_EQ("1,股,2413,+6,1013\r", vLines[2]);
    // Ten entries down from +6 end at -3, so a loss can stand in the increase block.
    EXPECT_EQ("10,股,2404,-3,1004\r", vLines[11]);
    EXPECT_EQ("融資減少前10名\r", vLines[13]);
    EXPECT_EQ("1,股,2400,-7,1000\r", vLines[15]);
    EXPECT_EQ("10,股,2409,+2,1009\r", vLines[24]);
}

TEST_F(MarginRankingTest, AFileThatCannotBeWrittenIsAFailureAndTheOtherIsStillWritten) {
    // A folder under the file's name makes writing the margin ranking fail.
    std::filesystem::create_directories(N_Platform::sNativePath(".\\CurTXT\\OI_MONEY.TXT"));
    EXPECT_FALSE(bExportMarginRanking(".\\CurTXT", vListAllStocks()));
    // No stock has margin records here, yet the short ranking's file still has content.
    EXPECT_FALSE(sReadNative(".\\CurTXT\\OI_STOCK.TXT").empty());
}

}  // namespace margintxt
