// The day and minute bar text files, compared byte for byte (CR LF, Big5).
#include "convert/BarTextExport.h"
#include "convert/TextExportFormat.h"

#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "history/HisKinds.h"
#include "platform/TraceSink.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace N_TextExport;

// Checks the bar exports at two levels: the formatting helpers on plain values, and whole exports
// on small history files that the tests write first. The fixture clears both folders and the
// global export kind; a test then stores records, runs an export and reads the text back. A tap
// copies trace messages into g_vTraces, so a refusal can be told by its message as well as by the
// false return. Day numbers count from 1970-01-01, and integer records hold prices in hundredths.
constexpr int kDay = 19727;  // 2024-01-05

// Lets expected text be written with plain \n. The input must not hold CR LF already, or its CR
// would be doubled.
std::string sCrLf(const std::string& s) {
    std::string o;
    for (char c : s) {
        if (c == '\n') o += '\r';
        o += c;
    }
    return o;
}

// A file that cannot be opened reads as an empty string, so a missing export shows up as a text
// mismatch. Binary mode keeps the CR LF pairs visible to the comparison.
std::string sReadNative(const std::string& sWinPath) {
    std::ifstream in(N_Platform::sNativePath(sWinPath), std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// vTap and bTraced both hold this lock around g_vTraces, so a message arriving on another thread
// cannot move the vector's storage during a search.
std::mutex g_traceLock;
std::vector<std::string> g_vTraces;
void vTap(void*, const N_Platform::T_TraceMessage& m) {
    std::lock_guard<std::mutex> g(g_traceLock);
    g_vTraces.push_back(m.sData);
}

class BarTextExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::error_code ec;
        // Leftovers would mislead: an old text file could satisfy a later read, and old HIS
        // records could turn up in an export. The error_code overload keeps a failed removal from
        // throwing.
        std::filesystem::remove_all(N_Platform::sNativePath(".\\TXT"), ec);
        std::filesystem::remove_all(N_Platform::sNativePath(".\\HIS"), ec);
        // Emptied before the tap goes in, so bTraced cannot find a message from the previous test.
        g_vTraces.clear();
        N_Platform::vSetTraceTap(&vTap, nullptr);
        // Tests set this global to 1, 7 or 11; without the reset the next test would start under
        // the kind its predecessor left.
        g_iExportKind = 0;
    }
    void TearDown() override { N_Platform::vSetTraceTap(nullptr, nullptr); }

    // Matches a part of any message since SetUp. Messages pile up within a test, so a hit does not
    // tell which of several exports traced it.
    bool bTraced(const std::string& sPart) {
        std::lock_guard<std::mutex> g(g_traceLock);
        for (const std::string& s : g_vTraces)
            if (s.find(sPart) != std::string::npos) return true;
        return false;
    }

    // A failed ASSERT leaves only this helper: the failure is recorded but the calling test runs
    // on. The file object is gone on return, before the export reads the history.
    static void vDay(const char* pszCode, std::vector<KIV::DayRecord46> v) {
        KIV::DayHisFile f(false);
        ASSERT_TRUE(f.bOpen(pszCode));
        ASSERT_EQ(static_cast<int>(v.size()), f.iWrite(v.data(), static_cast<uint32_t>(v.size())));
    }
    // Value order is close, open, high, low, volume, as in the printed columns. 59300 prints as
    // 593.00. A negative price is stored as its unsigned 32-bit pattern and has to come out signed
    // again. The key is cut to 16 bits, so iDay must not exceed 32767.
    static KIV::DayRecord46 tDay(int iDay, int32_t c, int32_t o, int32_t h, int32_t l, uint32_t vol) {
        KIV::DayRecord46 r;
        r.m_Key = static_cast<int16_t>(iDay);
        r.m_aValue[0] = static_cast<uint32_t>(c);
        r.m_aValue[1] = static_cast<uint32_t>(o);
        r.m_aValue[2] = static_cast<uint32_t>(h);
        r.m_aValue[3] = static_cast<uint32_t>(l);
        r.m_aValue[4] = vol;
        return r;
    }
    // The key counts minutes: day * 1440 plus the minute of the day, so kDay * 1440 + 545 means
    // 9:05.
    static KIV::MinRecord32 tMin(int iMinuteKey, int32_t c, uint32_t vol) {
        KIV::MinRecord32 r;
        r.m_Key = iMinuteKey;
        // Four neighbouring values make swapped columns visible: 59000 gives 590.00, 590.01,
        // 590.02 and 590.03.
        for (int i = 0; i < 4; ++i) r.m_aValue[i] = static_cast<uint32_t>(c + i);
        r.m_aValue[4] = vol;
        return r;
    }
    // Leaves sSymbol and iMarket alone; the float-kind test fills them in itself.
    static T_ExportCommodity tStock(const char* pszCode, const char* pszName, int iKind = 0) {
        T_ExportCommodity c;
        c.sCode = pszCode;
        c.sName = pszName;
        c.iKind = iKind;
        return c;
    }
};

// A number is right-aligned in ten places and followed by two blanks. A longer one widens the
// column instead of losing digits: 1234567.891 takes eleven places. A negative that rounds to zero
// loses its sign, so -0.001 becomes 0.00 with two decimals but stays -0.001 with three.
TEST(TextExportFormat, NumberColumns) {
    struct Case {
        double d;
        const char* psz2;
        const char* psz3;
    } const cases[] = {
        {593.0, "    593.00  ", "   593.000  "},
        {12.3456, "     12.35  ", "    12.346  "},
        {0.0, "      0.00  ", "     0.000  "},
        {-37.63, "    -37.63  ", "   -37.630  "},
        {-0.05, "     -0.05  ", "    -0.050  "},
        {-0.001, "      0.00  ", "    -0.001  "},
        {1234567.891, "1234567.89  ", "1234567.891  "},
    };
    for (const Case& c : cases) {
        std::string s2, s3;
        vAppendPrice2Dec(s2, c.d);
        vAppendPrice3Dec(s3, c.d);
        EXPECT_EQ(c.psz2, s2) << c.d;
        EXPECT_EQ(c.psz3, s3) << c.d;
    }
    // Two calls on one string show that the helper appends. 4294967295, the largest unsigned
    // 32-bit value, fills the ten places exactly.
    std::string v;
    vAppendVolume(v, 123);
    vAppendVolume(v, 4294967295.0);
    EXPECT_EQ("       123  4294967295  ", v);
}

// The ROC year is the Gregorian year less 1911, padded to three digits: day 10957 is 2000-01-01
// and gives 089.
TEST(TextExportFormat, RocDatesAndCodeStems) {
    EXPECT_EQ("113-0105", sRocDate(19727));
    EXPECT_EQ("1130105", sRocDateDigits(19727));
    EXPECT_EQ("089-0101", sRocDate(10957));
    // A stem ends at the first blank, so "7005A 1" gives "7005A". A backslash, a slash or a double
    // dot empties the whole stem instead of being stripped out, and the exports refuse an empty
    // stem.
    struct Case {
        const char* pszCode;
        const char* pszStem;
    } const cases[] = {{"2330  ", "2330"}, {"1000", "1000"}, {"..\\x", ""}, {"a\\b", ""},
                       {"../x", ""},      {"a..b", ""},    {"", ""},       {"7005A 1", "7005A"}};
    for (const Case& c : cases) EXPECT_EQ(c.pszStem, sCodeStem(c.pszCode)) << c.pszCode;
}

TEST(TextExportFormat, FileNamesByKind) {
    // An empty name means that the kind has no such file: 12, 13 and 112 have day files only, and
    // 2 has neither. The all-stock names put the ROC date digits where the single-stock names put
    // the code.
    struct Case {
        int iKind;
        const char *pszDay, *pszMin, *pszAllDay, *pszAllMin;
    } const cases[] = {
        {0, "X_DD.TXT", "X_MM.TXT", "1130105DD.TXT", "1130105MM.TXT"},
        {1, "X_DO.TXT", "X_MO.TXT", "1130105DO.TXT", "1130105MO.TXT"},
        {3, "X_DW.TXT", "X_MW.TXT", "1130105DW.TXT", "1130105MW.TXT"},
        {4, "X_DF.TXT", "X_MF.TXT", "1130105DF.TXT", "1130105MF.TXT"},
        {10, "X_DX.TXT", "X_MX.TXT", "1130105DX.TXT", "1130105MX.TXT"},
        {11, "X_DN.TXT", "X_MN.TXT", "1130105DN.TXT", "1130105MN.TXT"},
        {12, "X_DI.TXT", "", "1130105DI.TXT", ""},
        {13, "X_DT.TXT", "", "1130105DT.TXT", ""},
        {112, "X_DS.TXT", "", "1130105DS.TXT", ""},
        {2, "", "", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.pszDay, sOneFileName("X", c.iKind, false)) << c.iKind;
        EXPECT_EQ(c.pszMin, sOneFileName("X", c.iKind, true)) << c.iKind;
        EXPECT_EQ(c.pszAllDay, sAllFileName(kDay, c.iKind, false)) << c.iKind;
        EXPECT_EQ(c.pszAllMin, sAllFileName(kDay, c.iKind, true)) << c.iKind;
    }
}

TEST_F(BarTextExportTest, OneStockOverOneDayListsThatDay) {
    // The earlier day must stay out of a one-day export. The low of -3763 has to print as -37.63,
    // which fails if the stored bits are read as unsigned.
    vDay("2330", {tDay(kDay - 1, 59000, 58800, 59500, 58700, 21000), tDay(kDay, 59300, 59000, 59600, -3763, 25000)});
    ASSERT_TRUE(bExportDayBarsOne(kDay, tStock("2330", "台積電"), kDay));
    EXPECT_EQ(sCrLf("2330   台積電  \n"
                    " 日  期       收          開          高          低          量\n"
                    "113-0105      593.00      590.00      596.00      -37.63       25000  \n"),
              sReadNative(".\\TXT\\DAY\\2330_DD.TXT"));
    // A backwards range exports the same days, in file order.
    ASSERT_TRUE(bExportDayBarsOne(kDay, tStock("2330", "台積電"), kDay - 1));
    const std::string s = sReadNative(".\\TXT\\DAY\\2330_DD.TXT");
    EXPECT_NE(std::string::npos, s.find("113-0104      590.00"));
    EXPECT_LT(s.find("113-0104"), s.find("113-0105"));
}

// A stock with history but no bar in the range still counts as a success. Kind 1 also moves the
// output to the _DO name.
TEST_F(BarTextExportTest, DayWithoutRecordGivesTheTwoHeadingLines) {
    vDay("2330", {tDay(kDay - 1, 59000, 58800, 59500, 58700, 21000)});
    g_iExportKind = 1;
    ASSERT_TRUE(bExportDayBarsOne(kDay, tStock("2330", "台積電", 1), kDay));
    EXPECT_EQ(sCrLf("2330   台積電  \n"
                    " 日  期       收          開          高          低          量\n"),
              sReadNative(".\\TXT\\DAY\\2330_DO.TXT"));
}

TEST_F(BarTextExportTest, AllListedDayFileHasDateHeadingAndALinePerCommodity) {
    vDay("1000", {tDay(kDay, 1768389, 1760000, 1770000, 1750000, 300000)});
    vDay("2330", {tDay(kDay, 59300, 59000, 59600, 58700, 25000)});
    // 2303 gets no history file, so its line must hold just the code and the padded name. Lines
    // follow the order of this list.
    const std::vector<T_ExportCommodity> v{tStock("1000", "加權指數"), tStock("2330", "台積電"),
                                           tStock("2303", "聯電")};
    ASSERT_TRUE(bExportDayBarsAll(kDay, 0, v));
    EXPECT_EQ(sCrLf("113-0105\n"
                    " 代碼   股            名      收          開          高          低          量\n"
                    "1000    加權指數            17683.89    17600.00    17700.00    17500.00      300000  \n"
                    "2330    台積電                593.00      590.00      596.00      587.00       25000  \n"
                    "2303    聯電              \n"),
              sReadNative(".\\TXT\\DAY\\1130105DD.TXT"));
    EXPECT_TRUE(bTraced("[轉換成文字檔→日線資料]"));
}

TEST_F(BarTextExportTest, NameTableListPutsIndexRowsFirst) {
    C_NameTableWriter w;
    w.vAddHeader({0, 1, 0, 0, 0, 0, 0, 0});
    // Rows are deliberately out of code order. 4000 carries 1 as its first argument and must not
    // be listed for kind 0.
    w.vAddStocks({C_NameTableWriter::tStock(0, 1, "2330", "台積電"), C_NameTableWriter::tStock(0, 2, "1000", "加權"),
                  C_NameTableWriter::tStock(1, 3, "4000", "櫃指"), C_NameTableWriter::tStock(0, 4, "1101", "台泥"),
                  C_NameTableWriter::tStock(0, 5, "1001", "其他指數")});
    const std::vector<uint8_t> a = w.aImage();
    auto p = std::make_unique<C_StockNameTable>();
    ASSERT_TRUE(p->bLoadImage(a.data(), static_cast<int64_t>(a.size()), 8));
    // release() gives up the unique_ptr's ownership, so p does not delete the table after it is
    // installed.
    vInstallStockNameTable(p.release());
    std::vector<std::string> vCodes;
    for (const T_ExportCommodity& c : vListNameTableKind(0)) vCodes.push_back(c.sCode);
    vFreeNameTables();
    // 1000 and 1001 move to the front, while the rest keep their table order: 2330 stays ahead of
    // 1101, so this is no sort by code.
    EXPECT_EQ((std::vector<std::string>{"1000", "1001", "2330", "1101"}), vCodes);
}

TEST_F(BarTextExportTest, ThreeCalendarDaysGiveThreeFilesHolidayToo) {
    vDay("2330", {tDay(kDay, 59300, 59000, 59600, 58700, 25000)});
    // 2024-01-05 is a Friday, so the loop runs into Saturday and Sunday. Both still get a file
    // with the date heading and a line without prices.
    for (int d = kDay; d < kDay + 3; ++d) ASSERT_TRUE(bExportDayBarsAll(d, 0, {tStock("2330", "台積電")}));
    const std::string sHoliday = sReadNative(".\\TXT\\DAY\\1130107DD.TXT");
    EXPECT_NE(std::string::npos, sHoliday.find("113-0107\r\n"));
    EXPECT_NE(std::string::npos, sHoliday.find("2330    台積電            \r\n"));
    EXPECT_FALSE(sReadNative(".\\TXT\\DAY\\1130106DD.TXT").empty());
}

// The key says 01:30 and the line says 9:30, so this kind is shifted by eight hours. Float values
// print as they are, without division by 100. The next day has no bar: its block keeps the name
// line and the closing empty line but drops the column heading.
TEST_F(BarTextExportTest, MinuteBlocksShiftFloatKindsAndEndInAnEmptyLine) {
    {
        KIV::MinFloatHisFile f(false);
        ASSERT_TRUE(f.bOpen("DJI", KIV::kMarketIntl, true));
        KIV::CommonFloatRecord<long, 7> r;
        r.m_Key = kDay * 1440 + 90;  // 01:30 in the file's clock
        r.m_aValue[0] = 37000.25f;
        r.m_aValue[1] = 36990.5f;
        r.m_aValue[2] = 37010.0f;
        r.m_aValue[3] = 36980.75f;
        r.m_aValue[4] = 1200;
        ASSERT_EQ(1, f.iWrite(r));
    }
    T_ExportCommodity c = tStock("DJI", "道瓊", 11);
    c.sSymbol = "DJI";
    c.iMarket = KIV::kMarketIntl;
    g_iExportKind = 11;
    std::string s;
    vWriteMinuteBarBlock(kDay, s, c);
    vWriteMinuteBarBlock(kDay + 1, s, c);
    EXPECT_EQ("DJI      道瓊            \n"
              "時 間       收          開          高          低          量\n"
              " 9:30    37000.25    36990.50    37010.00    36980.75        1200  \n"
              "\n"
              "DJI      道瓊            \n"
              "\n",
              s);
}

// Bars exist on 01-05 and 01-08 only. The two days between leave no trace, not even a date line,
// and the empty line stands between day blocks, not after the last.
TEST_F(BarTextExportTest, OneStockMinuteFileRepeatsDateAndHeadingPerDay) {
    {
        KIV::MinHisFile f(false);
        ASSERT_TRUE(f.bOpen("2330", true));
        const KIV::MinRecord32 a[] = {tMin(kDay * 1440 + 545, 59000, 10), tMin(kDay * 1440 + 550, 59100, 20),
                                      tMin((kDay + 3) * 1440 + 545, 59200, 30)};
        ASSERT_EQ(3, f.iWrite(a, 3));
    }
    ASSERT_TRUE(bExportMinuteBarsOne(tStock("2330", "台積電"), kDay, kDay + 3));
    EXPECT_EQ(sCrLf("2330   台積電  \n"
                    "113-0105\n"
                    "時 間       收          開          高          低          量\n"
                    " 9:05      590.00      590.01      590.02      590.03          10  \n"
                    " 9:10      591.00      591.01      591.02      591.03          20  \n"
                    "\n"
                    "113-0108\n"
                    "時 間       收          開          高          低          量\n"
                    " 9:05      592.00      592.01      592.02      592.03          30  \n"),
              sReadNative(".\\TXT\\MIN\\2330_MM.TXT"));
}

// The path-like code and the empty code both fail as file names. Kind 7 is refused with a
// different message for the single-stock file, the single line and the all-stock file, and the
// last one must not leave an empty file behind.
TEST_F(BarTextExportTest, BadCodesAndKindsWriteNothingAndTrace) {
    EXPECT_FALSE(bExportDayBarsOne(kDay, tStock("..\\..\\evil", "x"), kDay));
    EXPECT_TRUE(bTraced("不能當檔名"));
    EXPECT_FALSE(bExportDayBarsOne(kDay, tStock("", "x"), kDay));
    g_iExportKind = 7;
    EXPECT_FALSE(bExportDayBarsOne(kDay, tStock("2330", "x", 7), kDay));
    EXPECT_TRUE(bTraced("什麼太普？轉日線個股[7]"));
    std::string s;
    vWriteDayBarLine(kDay, s, tStock("2330", "x", 7));
    EXPECT_TRUE(s.empty());
    EXPECT_TRUE(bTraced("什麼太普？轉日線全部[7]"));
    EXPECT_FALSE(bExportDayBarsAll(kDay, 7, {}));
    EXPECT_TRUE(bTraced("◢█◣選到什麼鬼type？[7]"));
    std::error_code ec;
    EXPECT_FALSE(std::filesystem::exists(N_Platform::sNativePath(".\\TXT\\DAY\\1130105DD.TXT"), ec));
}

TEST_F(BarTextExportTest, AFileThatCannotBeOpenedFailsTheExport) {
    // A folder where the file should go: the open fails.
    std::filesystem::create_directories(N_Platform::sNativePath(".\\TXT\\DAY\\1130105DD.TXT"));
    EXPECT_FALSE(bExportDayBarsAll(kDay, 0, {tStock("2330", "台積電")}));
    EXPECT_TRUE(bTraced("無法開檔"));
}

}  // namespace
