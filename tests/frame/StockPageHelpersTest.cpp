/*
 * Checks the helpers behind the stock pages: the trading-hours guard, user stock lists, the
 * price-volume table, document pages, news, quote columns and download extensions. The helpers
 * reach the rest of the program through one services interface, which the fixture fills with a
 * fake for the length of each test. A test sets the fake's members, calls a helper, and compares
 * both the result and the fake's call log, so the order of side effects is checked too. Tests that
 * run several cases clear the log between them where they compare it.
 */
#include "frame/StockPageHelpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/WinPath.h"
#include "shell/ScreenDispatch.h"
#include "support/TempRootFolder.h"

using namespace N_Frame;
using ::testing::ElementsAre;

namespace {

// Calls with an effect are mostly added to v in the order they come, while questions are answered
// from the members below. The setters for list type, current commodity and pending screen code
// only store their value, so tests read those members instead of the log.
class C_Fake : public I_StockPageServices {
public:
    void vSetActiveUserListNumber(int n) override { v.push_back("number " + std::to_string(n)); }
    void vClearActiveList() override { v.push_back("clear"); }
    bool bLoadActiveList(const std::string& s) override {
        v.push_back("load " + s);
        return m_bLoads;
    }
    void vResetActivePosition() override { v.push_back("position 0"); }
    bool bSaveActiveList(const std::string& s) override {
        v.push_back("save " + s);
        return true;
    }
    int iActiveListType() override { return m_iType; }
    void vSetActiveListType(int i) override { m_iType = i; }
    T_CommodityLocator tCurrent() override { return m_tCur; }
    void vSetCurrent(const T_CommodityLocator& t) override { m_tCur = t; }
    int iPendingScreenCode() override { return m_iPending; }
    void vSetPendingScreenCode(int i) override { m_iPending = i; }
    void vSetScreenCode(int i) override { v.push_back("screen " + std::to_string(i)); }
    void vSaveTaskState() override { v.push_back("task state"); }
    std::string sCode(const T_CommodityLocator&) override { return m_sCode; }
    bool bIsFuture(const T_CommodityLocator&) override { return m_bFuture; }
    bool bHasCurrentRow(const T_CommodityLocator&) override { return m_bRow; }
    bool bIsDynamicKind(const T_CommodityLocator&) override { return m_bDynamic; }
    bool bPriceVolumeFieldsSet(const T_CommodityLocator&) override { return m_bFields; }
    bool bHasOldCurRecord(const T_CommodityLocator&) override { return m_bRecord; }
    // Notes which screen is on top while the page runs, then gives the next scripted answer. An
    // empty queue answers 2, which ends the viewer's loop, so a test that scripts too few pages
    // does not hang.
    int iRunFundamentalsPage(int i) override {
        v.push_back("page " + std::to_string(i));
        m_vOnTop.push_back(iRunningScreenCode(0));
        const int r = m_dPages.empty() ? 2 : m_dPages.front();
        if (!m_dPages.empty()) m_dPages.pop_front();
        return r;
    }
    // An empty m_sChosen plays a user who picks nothing; otherwise the key and the code are both
    // handed back.
    bool bChooseOneStock(T_CommodityLocator& t, std::string& s) override {
        if (m_sChosen.empty()) return false;
        vSetCommodityKey(t.tKey, 0, 99);
        s = m_sChosen;
        return true;
    }
    int iRunHistoryNews() override {
        const int r = m_dNews.empty() ? 1 : m_dNews.front();
        if (!m_dNews.empty()) m_dNews.pop_front();
        v.push_back("news");
        return r;
    }
    bool bIsLanClient() override { return m_bLan; }
    bool bNetCalculate() override { return m_bNetCalc; }
    int iDayNumber() override { return m_iDay; }
    int iSecondsOfDay() override { return m_iSec; }
    uint8_t byMarketStatus() override { return m_byStatus; }
    void vShowBox(const std::string& s) override { v.push_back("box " + s); }
    int iWaitKey() override {
        v.push_back("wait");
        return 13;
    }
    int iPollKey() override {
        v.push_back("poll");
        return 0;
    }
    void vBeepAndWait(int ms) override { v.push_back("beep " + std::to_string(ms)); }
    // Keeps only the start of a trace text, so tests compare its beginning and not the details
    // after it.
    void vTrace(const std::string& s) override { v.push_back("trace " + s.substr(0, 25)); }

    std::vector<std::string> v;
    bool m_bLoads = true, m_bFuture = false, m_bRow = true, m_bDynamic = false, m_bFields = true, m_bRecord = true;
    int m_iType = 1, m_iPending = 0;
    T_CommodityLocator m_tCur;
    std::string m_sCode = "2330", m_sChosen;
    std::deque<int> m_dPages, m_dNews;
    std::vector<int> m_vOnTop;  // the screen on top while each page ran
    bool m_bLan = true, m_bNetCalc = false;
    // Day numbers count from Thursday 1970-01-01 as 0, so 3 is a Sunday, 4 a Monday and 9 a
    // Saturday.
    int m_iDay = 4, m_iSec = 9 * 3600;  // a Monday at 09:00
    uint8_t m_byStatus = 0;
};

class StockPagesTest : public ::testing::Test {
protected:
    void SetUp() override { vSetStockPageServices(&f); }
    void TearDown() override { vSetStockPageServices(nullptr); }
    C_Fake f;
};

TEST_F(StockPagesTest, NotDuringTradingMatrix) {
    // For a LAN client without net calculation the guard refuses from 08:55:00 (32100) to 13:39:00
    // (49140), both ends included. Market status 0xBB refuses outside these hours too, as on
    // Saturday at 20:00, but a Sunday is let through even then.
    const struct {
        bool bLan, bNetCalc;
        int iDay, iSec;
        uint8_t byStatus;
        bool bRefused;
    } cases[] = {
        {true, false, 4, 9 * 3600, 0, true},     // LAN client, Monday 09:00
        {false, false, 4, 9 * 3600, 0, false},   // stand-alone or data server
        {true, true, 4, 9 * 3600, 0, false},     // NETCACULATE on
        {true, false, 3, 9 * 3600, 0, false},    // Sunday
        {true, false, 3, 9 * 3600, 0xBB, false}, // Sunday even with 0xBB
        {true, false, 4, 32100, 0, true},        // 08:55:00
        {true, false, 4, 32099, 0, false},
        {true, false, 4, 49140, 0, true},        // 13:39:00
        {true, false, 4, 49141, 0, false},
        {true, false, 9, 20 * 3600, 0xBB, true}, // Saturday evening, market status 0xBB
    };
    for (const auto& c : cases) {
        f.m_bLan = c.bLan;
        f.m_bNetCalc = c.bNetCalc;
        f.m_iDay = c.iDay;
        f.m_iSec = c.iSec;
        f.m_byStatus = c.byStatus;
        f.v.clear();
        EXPECT_EQ(bTradingGuardRefuses(), c.bRefused) << c.iDay << " " << c.iSec;
        EXPECT_TRUE(f.v.empty()) << "the test alone shows nothing and waits for nothing";
        // Despite its name, true means refused. This form also shows the box and waits for a key,
        // which the silent test above must not do.
        EXPECT_EQ(bNotDuringTrading(), c.bRefused) << c.iDay << " " << c.iSec;
        if (c.bRefused) {
            EXPECT_THAT(f.v, ElementsAre("box 盤中無法使用此計算.", "wait"));
        }
    }
}

TEST_F(StockPagesTest, SelectUserStockList) {
    // The result is the new list type: 5 by default, 31 when the current commodity is of kind 112,
    // and 11 when it is a future. The list is cleared before loading, and the loaded file is then
    // saved as the active list.
    EXPECT_EQ(iSelectUserStockList(3), 5);
    EXPECT_THAT(f.v, ElementsAre("number 3", "clear", "load USERST3.DAT", "position 0", "save USERSTK.DAT"));
    vSetCommodityKey(f.m_tCur.tKey, 112, 5);
    EXPECT_EQ(iSelectUserStockList(1), 31);
    // The kind is moved off 112 first, so that the future alone decides the type.
    vSetCommodityKey(f.m_tCur.tKey, 7, 5);
    f.m_bFuture = true;
    EXPECT_EQ(iSelectUserStockList(1), 11);
    EXPECT_EQ(f.m_iType, 11);
    // A list file that does not load leaves USERSTK.DAT as it was.
    f.v.clear();
    f.m_bLoads = false;
    iSelectUserStockList(2);
    // Saving after a failed load would overwrite the user's active list with the one just cleared.
    EXPECT_EQ(std::count(f.v.begin(), f.v.end(), "save USERSTK.DAT"), 0);
}

TEST_F(StockPagesTest, PriceVolumeTable) {
    // A five-character code is refused with a box, and a stock without its record is refused
    // silently. A dynamic kind needs no record, but missing price and volume fields refuse both
    // sorts, leaving a trace.
    const struct {
        const char* pszCode;
        bool bDynamic, bRecord, bFields;
        bool bOk;
        const char* pszFirstCall;  // empty: nothing shown
    } cases[] = {
        {"0050", false, true, true, true, ""},
        {"00501", false, true, true, false, "box 此商品不支援此功能"},
        {"2330", false, false, true, false, ""},
        {"2330", false, true, false, false, "trace 分價量表 CurStatus資訊"},
        {"TXF", true, false, true, true, ""},
        {"TXF", true, false, false, false, "trace 分價量表 CurStatus資訊"},
    };
    for (const auto& c : cases) {
        f.m_sCode = c.pszCode;
        f.m_bDynamic = c.bDynamic;
        f.m_bRecord = c.bRecord;
        f.m_bFields = c.bFields;
        f.v.clear();
        EXPECT_EQ(iOpenPriceVolumeTable(), c.bOk) << c.pszCode;
        if (*c.pszFirstCall) {
            ASSERT_FALSE(f.v.empty());
            EXPECT_EQ(f.v[0].substr(0, std::strlen(c.pszFirstCall)), c.pszFirstCall);
        } else {
            EXPECT_TRUE(f.v.empty());
        }
    }
}

TEST_F(StockPagesTest, PriceVolumeTableFromHistoryFiles) {
    const C_ScopedDataRoot root;
    // The folders are named after the first two characters of the code, 2 and 3 for 2330. With
    // both files present the table opens although the fields are not set.
    for (const char* p : {"his/PQL/2/3/2330", "his/DAY/2/3/2330"}) root.vWrite(p, "x");
    f.m_bFields = false;
    EXPECT_TRUE(iOpenPriceVolumeTable());
    // The same digits behind a relative path must not open the table.
    f.m_sCode = "../2330";
    EXPECT_FALSE(iOpenPriceVolumeTable());
}

TEST_F(StockPagesTest, StockDocPages) {
    // An answer of 2 or 3 from the page is passed on. Both 0 and 1 mean no data and give 0 with a
    // box and a beep, but only 0 also waits for a key. Without a current row the page is not run
    // at all, except for kind 112; code 0050 is refused for kind 0 but not for kind 2.
    const struct {
        int iPage;
        uint16_t wKind;
        bool bRow;
        const char* pszCode;
        int iShown;
        int iResult;
        std::vector<std::string> v;
    } cases[] = {
        {5, 0, true, "2330", 2, 2, {"page 5"}},
        {0, 0, true, "2330", 3, 3, {"page 0"}},
        {0, 0, true, "2330", 0, 0, {"page 0", "box 本股無相關資料提供查詢。", "beep 250", "wait"}},
        {0, 0, true, "2330", 1, 0, {"page 0", "box 本股無相關資料提供查詢。", "beep 250"}},
        {0, 0, false, "2330", 2, 0, {"box 本股無相關資料提供查詢。", "beep 250", "wait"}},
        {0, 112, false, "6999", 2, 2, {"page 0"}},
        {0, 0, true, "0050", 2, 0, {"box 本股無相關資料提供查詢。", "beep 250", "wait"}},
        {0, 2, true, "0050", 2, 2, {"page 0"}},
    };
    for (const auto& c : cases) {
        vSetCommodityKey(f.m_tCur.tKey, c.wKind, 1);
        f.m_bRow = c.bRow;
        f.m_sCode = c.pszCode;
        // Assigned anew for each case, because a refused case never takes its answer from the
        // queue.
        f.m_dPages = {c.iShown};
        f.m_iPending = 283;
        f.v.clear();
        EXPECT_EQ(iShowStockDocPage(c.iPage), c.iResult) << c.iPage << " " << c.pszCode << " " << c.iShown;
        EXPECT_EQ(f.v, c.v);
        // A failure turns the pending screen from 283 into 144, while success leaves it alone.
        EXPECT_EQ(f.m_iPending, c.iResult == 0 ? 144 : 283);
    }
    // The viewer shows the page again for as long as it answers 3, so three answers make three
    // runs. It leaves list type 0 behind, whatever was set before.
    f.m_dPages = {3, 3, 2};
    f.m_iType = 49;
    f.v.clear();
    EXPECT_TRUE(bRunStockDocViewer(7));
    EXPECT_THAT(f.v, ElementsAre("page 7", "page 7", "page 7"));
    EXPECT_EQ(f.m_iType, 0);
}

// The pages a screen opens with F11 (the tick screen, the sector trend) run
// over it without leaving it: while they show, 283 is the screen on top, and
// the screen that opened them is on top again after.
TEST_F(StockPagesTest, TheDocumentPagesAreTheScreenOnTopWhileTheyShow) {
    const int iBefore = iRunningScreenCode(0);
    // If the document pages were already on top, the checks below would prove nothing.
    ASSERT_NE(iBefore, SCREEN_STOCK_DOC_PAGES);
    f.m_dPages = {3, 2};
    f.m_vOnTop.clear();
    EXPECT_TRUE(bRunStockDocViewer(0));
    EXPECT_THAT(f.m_vOnTop, ElementsAre(SCREEN_STOCK_DOC_PAGES, SCREEN_STOCK_DOC_PAGES));
    EXPECT_EQ(iRunningScreenCode(0), iBefore);
}

TEST_F(StockPagesTest, StockNews) {
    const struct {
        const char* pszChosen;
        int iResult;
    } cases[] = {{"", 0}, {"2330", 1}, {"00501", 0}, {"1234 x", 1}, {"0050 ", 0}, {"12345", 0}};
    // Only the part before the blank counts as the code, so "1234 x" passes. Five characters are
    // refused, and so is 0050 although it has four.
    for (const auto& c : cases) {
        f.m_sChosen = c.pszChosen;
        f.m_dNews = {1};
        EXPECT_EQ(iRunStockNewsViewer(true), c.iResult) << c.pszChosen;
    }
    f.v.clear();
    // Answers 5 and 7 show the news again, and -2 leaves with 101. The screen code is set and the
    // task state saved once, before the first run. With false nobody is asked for a stock: the
    // code left over from the table, which would be refused, has no effect.
    f.m_dNews = {5, 7, -2};
    EXPECT_EQ(iRunStockNewsScreen(false), 101);
    EXPECT_THAT(f.v, ElementsAre("screen 163", "task state", "news", "news", "news"));
    // An answer of 0 leads to screen 145, while 116 is passed on as it is.
    f.m_dNews = {0};
    EXPECT_EQ(iRunStockNewsScreen(false), 145);
    f.m_dNews = {116};
    EXPECT_EQ(iRunStockNewsScreen(false), 116);
}

TEST(QuoteColumnsTest, DefaultNamesAndWidths) {
    std::vector<T_QuoteColumn> v;
    // List type 5 takes up to 30 columns and type 11 up to 16. Column 0 has neither name nor
    // width, so the named columns start at 1.
    EXPECT_EQ(iFillQuoteColumns(v, 30, 5), 30);
    ASSERT_EQ(v.size(), 30u);
    EXPECT_EQ(v[0].sName, "");
    EXPECT_EQ(v[0].iWidth, 0);
    EXPECT_EQ(v[1].sName, "買進");
    EXPECT_EQ(v[1].iWidth, 4);
    EXPECT_EQ(v[4].iWidth, 4);   // 漲跌, stock column
    EXPECT_EQ(v[7].iWidth, 5);   // 現量
    EXPECT_EQ(v[25].sTitle, "備註");
    EXPECT_EQ(v[25].iWidth, 12);
    EXPECT_EQ(v[28].sName, "區間量");
    EXPECT_EQ(v[29].sName, "");  // no thirtieth name: nothing read past the list
    EXPECT_EQ(v[29].iWidth, 0);

    std::vector<T_QuoteColumn> w;
    EXPECT_EQ(iFillQuoteColumns(w, 16, 11), 16);
    EXPECT_EQ(w[4].sName, "漲跌");
    // Widths depend on the list type as well as the name: this column is 4 wide in type 5 but 8
    // here.
    EXPECT_EQ(w[4].iWidth, 8);
    EXPECT_EQ(w[1].iWidth, 5);
    EXPECT_EQ(w[14].sName, "未平倉");
    EXPECT_EQ(w[15].iWidth, 6);

    std::vector<T_QuoteColumn> u(2);
    u[0].sName = "keep";
    // One column too many for either type, no columns, and a list type without a layout are all
    // refused with 0, and the caller's vector keeps its size and contents.
    for (auto [n, t] : {std::pair{31, 5}, {17, 11}, {0, 5}, {3, 7}}) EXPECT_EQ(iFillQuoteColumns(u, n, t), 0);
    EXPECT_EQ(u.size(), 2u);
    EXPECT_EQ(u[0].sName, "keep");
    EXPECT_EQ(iSetQuoteColumnWidth("未知", u, 1), 0);
    EXPECT_EQ(u[1].sTitle, "");
}

TEST_F(StockPagesTest, DownloadExtensions) {
    char sz[260];
    // A non-empty text argument puts a dot before the extension and an empty one leaves it out; an
    // unknown first number gives an empty string.
    EXPECT_STREQ(TeleExtension::cpGetMarginExtension(0, "x", sz), ".OOY");
    EXPECT_STREQ(TeleExtension::cpGetMarginExtension(1, "", sz), "OOT");
    EXPECT_STREQ(TeleExtension::cpGetMarginExtension(2, "x", sz), "");
    // A buffer of 3 has room for two characters and the terminator, so ".O" is all that fits.
    EXPECT_STREQ(TeleExtension::cpGetMarginTotalExtension("x", sz, 3), ".O");
    EXPECT_STREQ(TeleExtension::cpGetMarginTotalExtension("", sz, 260), "OOW");
    EXPECT_STREQ(TeleExtension::cpGetNationIndexExtension(0, sz), ".FFA");
    EXPECT_STREQ(TeleExtension::cpGetNationIndexExtension(1, sz), ".FFI");
    f.v.clear();
    // An unknown index gives an empty string and exactly one trace, which is why this test needs
    // the fixture's services.
    EXPECT_STREQ(TeleExtension::cpGetNationIndexExtension(2, sz), "");
    ASSERT_EQ(f.v.size(), 1u);
    EXPECT_EQ(f.v[0].substr(0, 16), "trace [NOT SPEC]");
}

}  // namespace
