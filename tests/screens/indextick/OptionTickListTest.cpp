// The option tick list (432) and the option ticks' text export: the cells
// with their market-price marks and colours, the caption's strike and
// call/put mark, SetupKIV.DAT, the series chosen from the navigator and
// ComboKey.DAT, the entry's answers, the keys and menu, the file's stem
// and its bytes, and an export that would go through a link.
#include "screens/indextick/OptionTickList.h"

#include "support/OptionTableFixture.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/MessageBoxes.h"
#include "foundation/AppFolders.h"
#include "frame/ScreenFrame.h"
#include "kernel/Commodity.h"
#include "kernel/Tick.h"
#include "platform/WinPath.h"
#include "screens/derivatives/ComboKeyFile.h"
#include "screens/quote/ReadWriteScreen.h"
#include "shell/ShellState.h"
#include "support/CompactDigits.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using N_TestSupport::sCompactShown;

TEST(OptionTickListTexts, LowerWordsStrikeAndTheCallPutMark) {
    struct T_Word {
        const char* pszWord;
        uint8_t byFlags;
    } kRead[] = {{"LOWER_ALL", 15}, {"LOWER_NEWS", 4}, {"LOWER_LOWER", 2}, {"LOWER_NONE", 0}, {"lower_news", 15}, {"", 15}};
    for (const T_Word& w : kRead) EXPECT_EQ(byOptionListLowerOf(w.pszWord), w.byFlags) << w.pszWord;
    struct T_Flags {
        uint8_t byFlags;
        const char* pszWord;
    } kWrite[] = {{15, "LOWER_ALL"}, {4, "LOWER_NEWS"}, {2, "LOWER_LOWER"}, {0, "LOWER_NONE"}, {6, "LOWER_ALL"}};
    for (const T_Flags& f : kWrite) EXPECT_STREQ(pszOptionListLowerWord(f.byFlags), f.pszWord) << int(f.byFlags);
    // "L 4 → 2 → 0 → 15" keeps its words.
    EXPECT_EQ(iTickListFrameMode(byOptionListLowerOf("LOWER_NEWS")), 3);

    EXPECT_EQ(sCompactShown(sOptionListStrike(9000, 0)), " 9000");
    EXPECT_EQ(sCompactShown(sOptionListStrike(182005, 1)), "18200<5>");
    EXPECT_EQ(sCompactShown(sOptionListStrike(5, 2)), "    <5>");  // only digits take the glyphs
    EXPECT_EQ(sCompactShown(sOptionListStrike(1234, 12)), " 1234");  // decimals out of range count as 0

    const std::vector<T_OptionListMark> vCall = vOptionListMarks('C'), vPut = vOptionListMarks('P');
    ASSERT_EQ(vCall.size(), 3u);
    ASSERT_EQ(vPut.size(), 3u);
    EXPECT_STREQ(vCall[0].pszText, "買權(");
    EXPECT_EQ(vCall[0].iColour, 10);
    EXPECT_STREQ(vCall[1].pszText, "CALL");
    EXPECT_EQ(vCall[1].iColour, 12);
    EXPECT_EQ(vCall[1].iHalfFonts, 32);
    EXPECT_EQ(vCall[2].iHalfFonts, 36);
    EXPECT_STREQ(vPut[0].pszText, "賣權(");
    EXPECT_STREQ(vPut[1].pszText, "PUT");
    EXPECT_EQ(vPut[1].iColour, 11);
    EXPECT_EQ(vPut[2].iHalfFonts, 35);
}

TEST(OptionTickListRows, MarketOrdersDashesTimesAndTheVolumesSide) {
    C_OptionTickListData d;
    d.m_iDecimals = 1;
    d.m_iReference = 1000;
    const int32_t M = kOptionMarketPrice;
    // time (UTC seconds), bid, ask, trade, volume
    ASSERT_TRUE(d.bTakeRecords({{1 * 3600 + 61, M, 1010, 1010, 3},
                                {1 * 3600 + 62, 990, M, 990, 4},
                                {0, 0, 1005, 995, 5},
                                {1781740805, 1000, 1010, 1010, 6}}));
    ASSERT_EQ(d.iRowCount(), 4);
    struct T_Cell {
        int iRow, iId;
        const char* pszText;  // null: a number cell
        int32_t lValue;
        int iColour;
    } kCells[] = {
        {0, 0, "09:01:01", 0, 14},
        {0, 1, "   M  ", 0, 12},  // a market bid: light red
        {0, 4, nullptr, 3, 12},   // and its volume too
        {1, 2, "   M  ", 0, 11},  // a market ask: light cyan
        {1, 4, nullptr, 4, 11},
        {1, 3, nullptr, 990, 11},  // below the reference
        {2, 0, "00:00:00", 0, 14},
        {2, 1, "-", 0, 15},  // no bid
        {2, 4, nullptr, 5, 12},  // the trade is not the bid
        {3, 0, "08:00:05", 0, 14},  // a time stamp: its time of day by the Taipei clock
        {3, 1, nullptr, 0, 15},  // the reference itself: white
        {3, 3, nullptr, 1010, 12},
    };
    for (const T_Cell& c : kCells) {
        std::string s;
        int32_t l = 0;
        N_Frame::I_Stock_Info* p = d.pRow(c.iRow);
        ASSERT_NE(p, nullptr);
        const int w = p->iColumnValue(c.iId, s, l);
        EXPECT_EQ(w >> 8, c.iColour) << c.iRow << "/" << c.iId;
        if (c.pszText) {
            EXPECT_EQ(s, c.pszText) << c.iRow << "/" << c.iId;
        } else if (c.lValue) {
            EXPECT_EQ(l, c.lValue) << c.iRow << "/" << c.iId;
        }
    }
    // A price cell is at most six characters and keeps its decimal.
    std::string s;
    int32_t l = 0;
    d.pRow(3)->iColumnValue(1, s, l);
    EXPECT_LE(s.size(), 6u);
    EXPECT_EQ(d.pRow(3)->iColumnDecimals(3), 1);
    EXPECT_EQ(d.pRow(3)->iColumnDecimals(4), 0);
    // A copy that shrank: the rows go down with it; grown again, each row
    // shows its own tick.
    EXPECT_TRUE(d.bTakeRecords({{100, 1, 2, 3, 4}}));
    EXPECT_EQ(d.iRowCount(), 1);
    EXPECT_EQ(d.pRow(1), nullptr);
    EXPECT_TRUE(d.bTakeRecords({{100, 1, 2, 3, 4}, {200, 5, 6, 7, 8}}));
    d.pRow(1)->iColumnValue(4, s, l);
    EXPECT_EQ(l, 8);
    EXPECT_FALSE(d.bTakeRecords({{100, 1, 2, 3, 4}, {200, 5, 6, 7, 8}}));
}

TEST(OptionTickExportTexts, StemsAreAsciiLettersAndDigitsOfTheConvertedCode) {
    struct T_Case {
        const char* pszCode;
        char cMonth;
        const char* pszStem;
    } kCases[] = {
        {"7000", 'M', "TXM"},       // the navigator's month letter is appended
        {"7000M", 0, "TXM"},        // the typed month
        {"7003F 小台", 0, "MTXF"},  // cut at the blank
        {"7001X", 'M', "TEX"},      // the typed month wins over the kept one
        {"7000", 0, "TXY"},         // no month: the product's no-month form
        {"9999", 'M', ""},          // no option product: no stem
        {"../..", 'M', ""},
    };
    for (const T_Case& c : kCases) EXPECT_EQ(sOptionExportStem(c.pszCode, c.cMonth), c.pszStem) << c.pszCode;
    EXPECT_EQ(sOptionExportName("TXO", 9000, 'C'), "TXO9000C.TXT");
    EXPECT_EQ(sOptionExportName("TXO", 0, '\0'), "TXO0.TXT");
}

TEST(OptionTickExportTexts, TheFileHasTwoHeaderLinesAndOneLinePerTickWithCrLf) {
    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    vWriteOptionTicksText(f, "TXO", "臺指選", 9000, 'C', 1,
                          {{1 * 3600 + 1, kOptionMarketPrice, 1235, 1230, 12}, {5 * 3600 + 45 * 60, 1220, 1240, 1240, 7}});
    std::fflush(f);
    std::rewind(f);
    std::string s;
    char a[256];
    for (size_t n; (n = std::fread(a, 1, sizeof a, f)) > 0;) s.append(a, n);
    std::fclose(f);
    // Tick times are UTC; the file has the Taipei clock.
    const std::string sWant = std::string("TXO   臺指選  選擇權 9000C\r\n") +
                              "  時  間     買  進     賣  出     成  交    現  量\r\n" +
                              " 9:00:01          M      123.5      123.0        12  \r\n" +
                              "13:45:00      122.0      124.0      124.0         7  \r\n";
    EXPECT_EQ(s, sWant);
}

// ---- the screen over the fake options kernel ----------------------------------------------

class OptionTickList : public OptionQuoteTable {
protected:
    void SetUp() override {
        OptionQuoteTable::SetUp();
        for (uint32_t s : {17800u, 18000u, 18200u}) m_kernel.vKey(s, 'C');
        for (uint32_t s : {17800u, 18000u, 18200u}) m_kernel.vKey(s, 'P');
        C_FakeOptionKernel::vField(m_kernel.rOption(18000, 'C', 1), 7, 1500);
        // The navigator as the option tick chart leaves it: the product and
        // month current, the series in the panel key.
        T_StockInfoKeys p;
        p.vSetNew(kRoute, kProduct, kMonth);
        m_nav.m_CurStock.tKey = p;
        m_nav.m_tSecondKey = tOpt(18000, 'C');
        vSetup("[OptionTickList_MAIN]\r\nLowerStatus=LOWER_ALL\r\n");
    }
    static std::string sNative(const std::string& s) { return N_Platform::sNativePath(s); }
    void vSetup(const std::string& sText) {
        // The keeper's copy would hide a file written behind its back.
        vDestroyIniKeeper();
        std::ofstream(sNative(sTaskFile("SetupKIV.DAT")), std::ios::binary) << sText;
    }
    std::string sSetup() {
        std::ifstream f(sNative(sTaskFile("SetupKIV.DAT")), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    void vComboFile(const std::string& sBytes) {
        std::ofstream(sNative(sTaskFile(kComboKeyFile)), std::ios::binary) << sBytes;
    }
    static std::string sKeyBytes(const T_StockInfoKeys& k) {
        return std::string(reinterpret_cast<const char*>(k.abyKey), sizeof k.abyKey);
    }
};

TEST_F(OptionTickList, TheSeriesIsTheNavigatorsUnderlyingWithThePanelKeysStrikeAndLetter) {
    T_StockInfoKeys k;
    ASSERT_TRUE(C_OptionTickListData::bSeriesKey(m_nav, k));
    EXPECT_EQ(k, tOpt(18000, 'C'));
    C_OptionTickListScreen s(&m_nav);
    s.vLoadSetup();
    ASSERT_TRUE(s.bInit());
    EXPECT_EQ(s.m_tData.m_tSeries, tOpt(18000, 'C'));
    EXPECT_EQ(s.m_dwStrike, 18000u);
    EXPECT_EQ(s.m_tData.m_iDecimals, 1);
    EXPECT_EQ(s.m_tData.m_iReference, 1500);
    // The navigator's key and the series' underlying are registered for push.
    EXPECT_TRUE(s.m_tData.m_bRegistered);
}

TEST_F(OptionTickList, AnIncompleteKeyIsCompletedFromComboKeyOrTheEntryGoesBack) {
    // Strike and letter missing: taken from the file, the underlying kept.
    m_nav.m_tSecondKey = tOpt(0, 0);
    vComboFile(sKeyBytes(tOpt(18200, 'P')));
    {
        C_OptionTickListScreen s(&m_nav);
        s.vLoadSetup();
        ASSERT_TRUE(s.bInit());
        EXPECT_EQ(s.m_tData.m_tSeries, tOpt(18200, 'P'));
    }
    // No kind byte: the stored key replaces it whole.
    m_nav.m_tSecondKey = T_StockInfoKeys();
    {
        C_OptionTickListScreen s(&m_nav);
        s.vLoadSetup();
        ASSERT_TRUE(s.bInit());
        EXPECT_EQ(m_nav.m_tSecondKey, tOpt(18200, 'P'));
    }
    // A ComboKey.DAT of ten bytes is no key: back to the quote main screen.
    m_nav.m_tSecondKey = T_StockInfoKeys();
    vComboFile(sKeyBytes(tOpt(18200, 'P')).substr(0, 10));
    EXPECT_EQ(iOptionTickListScreen(&m_nav), 144);
    // Without the futures link the entry answers 0.
    m_nav.m_tSecondKey = tOpt(18000, 'C');
    vSetKernelRecordLink(nullptr);
    EXPECT_EQ(iOptionTickListScreen(&m_nav), 0);
}

TEST_F(OptionTickList, SetupKivKeepsTheFlagsAndASecondListIsRefused) {
    vSetup("[OptionTickList_MAIN]\r\nLowerStatus=LOWER_NEWS\r\nScreenNumber=2\r\nHalfScreenFlag[0]=7\r\n");
    {
        C_OptionTickListScreen s(&m_nav);
        s.vLoadSetup();
        EXPECT_EQ(s.m_byLower, 4);
        EXPECT_EQ(s.m_iScreenNumber, 0);  // above 1 reads as 0
        EXPECT_EQ(s.m_aiHalfScreen[0], 0);
        ASSERT_TRUE(s.bInit());
        EXPECT_EQ(s.m_pFrame->m_iMode, 3);
        EXPECT_EQ(s.iOnKey('L'), 432);
        EXPECT_EQ(s.m_byLower, 2);
    }
    // The screen's end writes all four keys.
    const std::string sText = sSetup();
    for (const char* p : {"LowerStatus=LOWER_LOWER", "ScreenNumber=0", "ActiveScreen=0", "HalfScreenFlag[0]=0"})
        EXPECT_NE(sText.find(p), std::string::npos) << p << " in " << sText;
    // A second list (ScreenNumber 1) is not this screen's: the entry answers 0.
    vSetup("[OptionTickList_MAIN]\r\nScreenNumber=1\r\n");
    EXPECT_EQ(iOptionTickListScreen(&m_nav), 0);
    // Nothing is written while a layout reloads.
    vSetup("[OptionTickList_MAIN]\r\nLowerStatus=LOWER_NONE\r\n");
    g_tCycle.byLayoutReload = 1;
    {
        C_OptionTickListScreen s(&m_nav);
        s.vLoadSetup();
        s.m_byLower = 15;
    }
    g_tCycle.byLayoutReload = 0;
    EXPECT_NE(sSetup().find("LOWER_NONE"), std::string::npos);
}

// A SetupKIV.DAT without the list's section shows the box and waits for a
// key; the defaults stay.
TEST_F(OptionTickList, AMissingSectionShowsItsBoxAndWaitsForAKey) {
    ASSERT_EQ(iGetFontSize(), 16);
    const std::string sBox = sErrorMessageText(0, " Read file section [OptionTickList_MAIN] fail !!! ");
    const int f = iGetFontSize(), n = static_cast<int>(sBox.size());
    const int x = iGetScreenWidth() / 2 - n * (f / 2) / 2, y = iGetScreenHeight() / 2 - 2 * f;
    struct T_Case {
        const char* pszFile;
        bool bBox;
        uint8_t byLower;
    } kCases[] = {
        {"[Other]\r\nLowerStatus=LOWER_NEWS\r\n", true, 15},
        {"", true, 15},
        {"[OptionTickList_MAIN]\r\nLowerStatus=LOWER_NEWS\r\n", false, 4},
    };
    for (const T_Case& c : kCases) {
        vSetup(c.pszFile);
        vScript({{'Z'}});
        C_OptionTickListScreen s(&m_nav);
        s.vLoadSetup();
        EXPECT_EQ(s.m_byLower, c.byLower) << c.pszFile;
        bool bShown = false;
        for (size_t i = 0; i < m_pSnap->m_vShots.size(); ++i) bShown = bShown || sShotText(i, x, y, n, 14) == sBox;
        EXPECT_EQ(bShown, c.bBox) << c.pszFile;
        // The box took the key; without one it is still queued.
        EXPECT_EQ(pInputQueue(0)->events.empty(), c.bBox) << c.pszFile;
        vDrainQueue();
    }
}

TEST_F(OptionTickList, KeysLeaveToTheChartAndTheMenuHoldsTheExport) {
    C_OptionTickListScreen s(&m_nav);
    s.vLoadSetup();
    ASSERT_TRUE(s.bInit());
    EXPECT_EQ(s.iOnKey(KEY_ESC), 433);
    EXPECT_EQ(s.iOnKey(KEY_SPACE), 433);
    EXPECT_EQ(s.iOnKey(KEY_REDRAW), 432);
    EXPECT_EQ(s.iOnKey(KEY_CLOSING), 101);
    EXPECT_EQ(C_OptionTickListScreen::iOnReloadNotice("台指期貨,手動清盤"), 144);
    EXPECT_EQ(C_OptionTickListScreen::iOnReloadNotice("台灣證券"), 0);
    const std::string sMenu = s.sMenu();
    size_t i = 0;
    for (const char* p : {"返回", "自選股票報價", "上市股票報價", "分隔線", "即時新聞總覽", "即時資料補送",
                          "分時價量轉文字檔", "交易所公告", "交易所緊急公告", "分隔線", "上一頁", "下一頁",
                          "第一筆價位", "最後一筆價位"}) {
        const size_t j = sMenu.find(p, i);
        ASSERT_NE(j, std::string::npos) << p;
        i = j + 1;
    }
}

TEST_F(OptionTickList, TheExportWritesIntoTheDataRootAndNeverThroughALink) {
    C_Commodity c(tOpt(18000, 'C'));
    N_ApKernel::C_Tick t;
    const std::string sFile = sNative(sDataRootFolder() + "TXM18000C.TXT");
    ASSERT_TRUE(bExportOptionTicks("7000", "臺指選", 'M', c, t));
    std::ifstream f(sFile, std::ios::binary);
    std::string sLine;
    ASSERT_TRUE(std::getline(f, sLine));
    EXPECT_EQ(sLine, "7000  臺指選  選擇權 18000C\r");
    // A code that names no product gives way to the series' own code's
    // letters; without those there is no file.
    const std::string sOwn = c.sGetCode();
    size_t n = 0;
    while (n < sOwn.size() && std::isalpha(static_cast<unsigned char>(sOwn[n]))) ++n;
    if (n > 0) {
        EXPECT_TRUE(bExportOptionTicks("", "", 'M', c, t));
        EXPECT_TRUE(std::filesystem::exists(sNative(sDataRootFolder() + sOwn.substr(0, n) + "18000C.TXT"))) << sOwn;
    }
    C_Commodity none(T_StockInfoKeys{});
    EXPECT_FALSE(bExportOptionTicks("9999", "", 'M', none, t));
    // A link at the file's name is left alone, and so is what it points to.
    std::filesystem::remove(sFile);
    const std::string sTarget = m_sRoot + "/target.txt";
    std::ofstream(sTarget) << "kept";
    std::filesystem::create_symlink(sTarget, sFile);
    EXPECT_FALSE(bExportOptionTicks("7000", "臺指選", 'M', c, t));
    std::ifstream g(sTarget);
    std::getline(g, sLine);
    EXPECT_EQ(sLine, "kept");
}

}  // namespace
