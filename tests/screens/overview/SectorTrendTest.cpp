// Screen 147, the sector index trends: the lists of RT_NINE.XML and the
// kernel's groups, the state file and the TV-mode start, paging, the common
// range and the cell scale, captions, the points a trend reads, the keys,
// the refresh marks and the back-fill timer, over a fake feed.
#include "support/TypedCodeFakes.h"
#include "support/TypedCodeCases.h"
#include "support/TickTestFixture.h"
#include "support/ScreenLoopFakes.h"

#include "foundation/KeyCode.h"
#include "frame/MainMenu.h"
#include "screens/overview/SectorTrendScreen.h"
#include "shell/CommandLine.h"
#include "shell/ShellState.h"

#include <fstream>
#include <map>

using namespace ticktest;
using namespace N_Overview;

namespace {

struct T_FakeIndex {
    std::string sName;
    std::map<std::string, int32_t> mStatus;
    std::vector<int32_t> vPrices, vVolumes;
    bool bNew = false;
    int iBackFills = 0, iForced = 0;
    std::vector<int> vRead;  // the ticks read for "成交價"
};

struct T_FakeKinds {
    std::map<std::string, T_FakeIndex> mIndexes;
    std::map<int, std::vector<std::string>> mGroups;
};

class C_FakeIndex : public I_SectorTrendCommodity {
public:
    C_FakeIndex(T_FakeKinds& k, std::string s) : m_k(k), m_s(std::move(s)) {}
    T_FakeIndex& r() { return m_k.mIndexes[m_s]; }
    std::string sCode() override { return m_s; }
    std::string sName() override { return r().sName; }
    int32_t iStatus(const char* p) override {
        auto it = r().mStatus.find(p);
        return it == r().mStatus.end() ? 0 : it->second;
    }
    bool bHasNewTicks() override {
        const bool b = r().bNew;
        r().bNew = false;
        return b;
    }
    void vLock() override {}
    void vUnlock() override {}
    int iTickCount() override { return static_cast<int>(r().vPrices.size()); }
    int32_t iTick(int i, const char* p) override {
        const bool bPrice = std::string(p) == "成交價";
        if (bPrice) r().vRead.push_back(i);
        const std::vector<int32_t>& v = bPrice ? r().vPrices : r().vVolumes;
        return i >= 0 && i < static_cast<int>(v.size()) ? v[static_cast<size_t>(i)] : 0;
    }
    void vBackFill(bool bForced) override { ++(bForced ? r().iForced : r().iBackFills); }

private:
    T_FakeKinds& m_k;
    std::string m_s;
};

class C_FakeFeed : public I_SectorTrendFeed {
public:
    explicit C_FakeFeed(T_FakeKinds& k) : m_k(k) { vSetSectorTrendFeed(this); }
    ~C_FakeFeed() override { vSetSectorTrendFeed(nullptr); }
    bool bKindCodes(int iGroup, std::vector<std::string>& v) override {
        auto it = m_k.mGroups.find(iGroup);
        if (it == m_k.mGroups.end()) return false;
        v = it->second;
        return true;
    }
    std::unique_ptr<I_SectorTrendCommodity> pOpen(const std::string& s) override {
        return std::make_unique<C_FakeIndex>(m_k, s);
    }
    T_FakeKinds& m_k;
};

class SectorTrendTest : public C_TickScreenTest {
protected:
    void SetUp() override {
        vOpen("1024x768", 16);
        vResetSectorTrendProcessFlags();
        g_tCycle.byLayoutReload = 0;
        g_tSwitches.bTvMode = false;
    }
    void TearDown() override {
        g_tSwitches.bTvMode = false;
        vResetSectorTrendProcessFlags();
        C_TickScreenTest::TearDown();
    }
    // n kinds "M_0103nn" in group 2 at reference 100.00 (and "1000" at 20000.00).
    void vGroup(int iGroup, int n) {
        std::vector<std::string>& v = m_k.mGroups[iGroup];
        for (int i = 0; i < n; ++i) {
            char sz[32];
            std::snprintf(sz, sizeof sz, "M_01%02d%02d", iGroup, i + 1);
            v.push_back(sz);
            T_FakeIndex& x = m_k.mIndexes[sz];
            x.sName = "類股" + std::to_string(i);
            x.mStatus["參考價"] = 10000;
        }
        m_k.mIndexes["1000"].mStatus["參考價"] = 2000000;
    }
    void vWriteXml(const std::string& s) { std::ofstream(m_sRoot + "/RT_NINE.XML", std::ios::binary) << s; }
    void vWriteState(const std::string& s) {
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        std::ofstream(m_sRoot + "/SYSTEM/RT_NINE.DAT", std::ios::binary) << s;
    }
    std::string sState() const {
        std::ifstream f(m_sRoot + "/SYSTEM/RT_NINE.DAT", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    std::unique_ptr<C_SectorTrendScreen> pInit(bool bExpected = true) {
        auto p = std::make_unique<C_SectorTrendScreen>();
        EXPECT_EQ(bExpected, p->bInit(&m_nav));
        return p;
    }
    T_FakeKinds m_k;
    C_FakeFeed m_feed{m_k};
};

TEST_F(SectorTrendTest, DefinitionFileListsAndTheKernelsGroups) {
    vGroup(2, 3);
    // Without the file: the kernel's STKTYPE kinds in its order.
    auto p = pInit();
    EXPECT_EQ(3, p->m_iCount);
    EXPECT_TRUE(p->m_avCodes[0].empty());
    vWriteXml("<?xml version=\"1.0\" encoding=\"big5\"?><MARKETS>"
              "<MARKET><MARKETNAME ETYPE=\"STKTYPE\"/><KINDIDS><KINDID O=\"A1\"/><KINDID O=\"A2\"/></KINDIDS>"
              "<KINDIDS><KINDID O=\"A3\"/></KINDIDS></MARKET>"
              "<MARKET><MARKETNAME ETYPE=\"stktype\"/><KINDIDS><KINDID O=\"LOWER\"/></KINDIDS></MARKET>"
              "<MARKET><KINDIDS><KINDID O=\"NONAME\"/></KINDIDS></MARKET>"
              "<MARKET><MARKETNAME ETYPE=\"TSEOTH\"/><KINDIDS><KINDID O=\"T1\"/><KINDID/></KINDIDS></MARKET>"
              "<MARKET><MARKETNAME ETYPE=\"STKTYPE\"/><KINDIDS><KINDID O=\"A4\"/></KINDIDS></MARKET>"
              "</MARKETS>");
    C_SectorTrendScreen s;
    ASSERT_TRUE(s.bLoadSectorXml());
    EXPECT_EQ((std::vector<std::string>{"A1", "A2", "A3", "A4"}), s.m_avCodes[0]);
    EXPECT_EQ((std::vector<std::string>{"T1", ""}), s.m_avCodes[2]) << "a missing O is an empty code";
    EXPECT_TRUE(s.m_avCodes[1].empty());
    EXPECT_EQ(4, pInit()->m_iCount) << "the file's list wins over the kernel's";
    // Neither a file list nor kernel kinds: no screen.
    m_k.mGroups.clear();
    vWriteState(std::string("\x00\x0F\x04", 3));  // mode 4, OTCTYPE
    EXPECT_EQ(144, iSectorTrendScreen(&m_nav));
}

TEST_F(SectorTrendTest, StateFileDefaultsAndTheTvStart) {
    vGroup(2, 3);
    vGroup(4, 3);
    vWriteState(std::string("\x00\x0F\x02\x00", 4));
    auto p = pInit();
    EXPECT_EQ(std::string("\x00\x0F\x01", 3), sState()) << "four bytes: the defaults, written at once";
    EXPECT_EQ(1, p->iMode());
    EXPECT_EQ(5, p->m_iCols);
    EXPECT_EQ(4, p->m_iRows);
    // The mode change written at exit only when it changed.
    p->m_abyState[2] = 2;
    p->vSaveState();
    EXPECT_EQ(std::string("\x00\x0F\x02", 3), sState());
    // TV mode on a 640×480 screen: the first entry and one after another screen start at mode 0.
    vDropScreen();
    const std::string sOldRoot = m_sRoot;
    vOpen("640x480", 16);
    std::error_code ec;
    std::filesystem::remove_all(sOldRoot, ec);
    g_tSwitches.bTvMode = true;
    vResetSectorTrendProcessFlags();
    auto t = pInit();
    EXPECT_TRUE(t->m_bTv);
    EXPECT_EQ(0, t->iMode());
    EXPECT_EQ(3, t->m_iCols);
    t.reset();
    // The first entry starts at mode 0 whatever the file says; TAB re-enters
    // 147 with mode 1, which then stays.
    vWriteState(std::string("\x00\x0F\x02", 3));
    m_pHost->vPost(KEY_TAB);
    EXPECT_EQ(147, iSectorTrendScreen(&m_nav));
    EXPECT_EQ(1, pInit()->iMode());
    m_pHost->vPost(KEY_F1 + 1);  // F2 leaves for 142
    EXPECT_EQ(142, iSectorTrendScreen(&m_nav));
    EXPECT_EQ(0, pInit()->iMode());
}

TEST_F(SectorTrendTest, PagesAndPageKeys) {
    struct {
        int n, iPages;
    } const kCases[] = {{20, 1}, {21, 2}, {1, 1}, {40, 2}};
    for (const auto& c : kCases) {
        m_k = {};
        vGroup(2, c.n);
        EXPECT_EQ(c.iPages, pInit()->m_iPages) << c.n;
    }
    // 18 sectors on 3 × 3 pages.
    m_k = {};
    vGroup(4, 18);
    vWriteState(std::string("\x00\x0F\x00", 3));
    auto p = pInit();
    ASSERT_EQ(9, p->iPageSize());
    p->vDrawTitleAndGrid();
    EXPECT_EQ("五分鐘 上市分類指數 (01/02)", p->sTitle());
    EXPECT_EQ(-1, p->iHandleKey(KEY_END));
    EXPECT_EQ(9, p->m_iFirst);
    EXPECT_EQ("五分鐘 上市分類指數 (02/02)", p->sTitle());
    EXPECT_EQ(-1, p->iHandleKey(KEY_PGDN));
    EXPECT_EQ(9, p->m_iFirst) << "PGDN on the last page does nothing";
    EXPECT_EQ(-1, p->iHandleKey(KEY_PGUP));
    EXPECT_EQ(0, p->m_iFirst);
    EXPECT_EQ(-1, p->iHandleKey(KEY_PGDN));
    EXPECT_EQ(-1, p->iHandleKey(KEY_HOME));
    EXPECT_EQ(0, p->m_iFirst);
}

TEST_F(SectorTrendTest, CommonRangeSkipsUntradedSectorsAndScalesEveryCell) {
    vGroup(2, 3);
    auto set = [&](const char* s, int32_t ref, int32_t high, int32_t low) {
        T_FakeIndex& x = m_k.mIndexes[s];
        x.mStatus["參考價"] = ref;
        x.mStatus["最高價"] = high;
        x.mStatus["最低價"] = low;
    };
    set("M_010201", 10000, 10350, 9900);  // +3.5 %, −1 %
    set("M_010202", 20000, 20100, 19000);  // +0.5 %, −5 %
    set("M_010203", 10000, 20000, 0);      // not traded: skipped
    auto p = pInit();
    p->vComputeCommonRange();
    EXPECT_EQ(35 + 1, p->m_iHighestRise);
    EXPECT_EQ(-50 - 1, p->m_iDeepestFall);
    int iTop = 0, iBottom = 0;
    p->vCellScale(2000000, iTop, iBottom);
    EXPECT_EQ(2072000, iTop);     // trunc(1036 × 2000)
    EXPECT_EQ(1898000, iBottom);  // trunc(949 × 2000)
    p->vCellScale(0, iTop, iBottom);
    EXPECT_EQ(iTop, iBottom) << "a reference of 0 gives no scale: no line";
    // Nothing traded: the range is still not empty.
    set("M_010201", 10000, 0, 0);
    set("M_010202", 10000, 0, 0);
    p->vComputeCommonRange();
    EXPECT_EQ(1, p->m_iHighestRise);
    EXPECT_EQ(-1, p->m_iDeepestFall);
}

TEST_F(SectorTrendTest, CaptionsShowTheChangeInItsColour) {
    vGroup(2, 4);
    struct {
        const char* pszCode;
        int32_t ref, price;
        const char* pszText;
        int iColor;
    } const kCases[] = {
        {"M_010201", 10000, 10000, "+0.00%", 15},
        {"M_010202", 10000, 9877, "-1.23%", 11},
        {"M_010203", 10000, 0, "+0.00%", 15},  // no price: the reference
        {"M_010204", 0, 500, "+0.00%", 12},    // a reference of 0: change 0
    };
    for (const auto& c : kCases) {
        m_k.mIndexes[c.pszCode].mStatus["參考價"] = c.ref;
        m_k.mIndexes[c.pszCode].mStatus["成交價"] = c.price;
    }
    auto p = pInit();
    for (int i = 0; i < 4; ++i) {
        int iColor = -1;
        EXPECT_EQ(kCases[i].pszText, p->sCaptionText(i, &iColor)) << kCases[i].pszCode;
        EXPECT_EQ(kCases[i].iColor, iColor) << kCases[i].pszCode;
    }
    // The nine-category caption also shows the price.
    m_k.mIndexes["M_010202"].mStatus["成交價"] = 12345;
    p->m_iCols = 3;
    EXPECT_EQ("  123.45 +23.45%", p->sCaptionText(1, nullptr));
}

// The caption row a 5 x 4 cell shows on the screen, read back pixel by
// pixel: a wide cell (1024 x 768, cells 200 pixels wide) still shows only
// the name's first six bytes, never half a character, with the value three
// glyphs in, just as those texts drawn alone at those places.
TEST_F(SectorTrendTest, AWideCellShowsTheNamesFirstSixBytesOnTheScreen) {
    struct {
        const char* pszName;
        const char* pszShown;
    } const kCases[] = {
        {"電子零組件類", "電子零"},
        {"A電子零組件", "A電子"},
        {"水泥類", "水泥類"},
        {"ABCDEFGHIJ", "ABCDEF"},
    };
    vGroup(2, 1);
    T_FakeIndex& x = m_k.mIndexes["M_010201"];
    x.mStatus["成交價"] = 10123;
    auto p = pInit();
    ASSERT_EQ(5, p->m_iCols);
    const int fs = iGetFontSize(), L = p->iCellLeft(1), T = p->iCellTop(2), e = fs / 8;
    ASSERT_GE(p->m_iCellW, 200) << "a cell wide enough for the whole name";
    auto row = [&] {
        std::vector<uint32_t> v;
        for (int y = T; y < T + e + fs; ++y)
            for (int xx = L; xx < L + p->m_iCellW; ++xx) v.push_back(dwAt(xx, y));
        return v;
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszName);
        x.sName = c.pszName;
        vSetFillStyle(1, 0);
        vDrawBar(0, 0, m_pScreen->m_nWidth - 1, m_pScreen->m_nHeight - 1);
        p->vDrawCellCaption(2, 1, 0);
        const std::vector<uint32_t> vDrawn = row();
        int iColor = 0;
        const std::string sValue = p->sCaptionText(0, &iColor);
        vDrawBar(0, 0, m_pScreen->m_nWidth - 1, m_pScreen->m_nHeight - 1);
        vTextOut(L + e, T + e, c.pszShown, 15);
        vTextOut(L + 3 * (fs + 1), T + e, sValue, static_cast<uint32_t>(iColor));
        EXPECT_EQ(row(), vDrawn);
    }
}

TEST_F(SectorTrendTest, FiveMinuteTrendReadsTheLastMinuteOfEachBar) {
    vGroup(2, 1);
    T_FakeIndex& x = m_k.mIndexes["M_010201"];
    x.mStatus["最低價"] = 9900;
    x.mStatus["最高價"] = 10100;
    x.vPrices.assign(13, 10050);
    x.vVolumes = {100, 200, 150, 400, 500, 600, 700, 800, 900, 1000, 1100, 1200, 1300};  // one went down
    auto p = pInit();
    ASSERT_FALSE(p->m_bOneMinute);
    p->vDrawTitleAndGrid();
    p->vDrawTrends();
    // k = 0, 5, 10: ticks 4, 9 and min(14, 13) = 13, which reads 0 and breaks the line.
    EXPECT_EQ((std::vector<int>{4, 9, 13}), x.vRead);
    // Mode 2: every minute from tick 0.
    x.vRead.clear();
    p->m_abyState[2] = 2;
    p->m_bOneMinute = true;
    p->vDrawTrends();
    EXPECT_EQ(13u, x.vRead.size());
    EXPECT_EQ(0, x.vRead.front());
}

TEST_F(SectorTrendTest, KeysChangeModeAndLayoutByReEntering) {
    vGroup(2, 3);
    vGroup(3, 3);
    vGroup(4, 3);
    auto p = pInit();
    struct {
        int iMode, iKey, iModeAfter;
    } const kModes[] = {{4, KEY_F1 + 4, 3}, {3, KEY_F1 + 4, 2}, {0, KEY_F1 + 4, 1}, {1, KEY_F1 + 4, 0},
                        {4, KEY_TAB, 0},    {1, KEY_TAB, 2}};
    for (const auto& c : kModes) {
        p->m_abyState[2] = static_cast<uint8_t>(c.iMode);
        EXPECT_EQ(147, p->iHandleKey(c.iKey));
        EXPECT_EQ(c.iModeAfter, p->iMode()) << c.iMode << " " << c.iKey;
    }
    for (int iCode : {12, 10, 8, 15}) {
        EXPECT_EQ(147, p->iHandleKey('L'));
        EXPECT_EQ(iCode, p->m_abyState[1]);
    }
    struct {
        int iKey, iResult;
    } const kScreens[] = {{KEY_ESC, 144},     {KEY_F1 + 1, 142},      {KEY_F1 + 2, 144},      {KEY_F1 + 5, 148},
                          {KEY_F1 + 6, 150},  {1024 + KEY_F1 + 4, 152}, {1024 + KEY_F1 + 5, 152}, {1024 + KEY_F1 + 6, 153},
                          {KEY_CLOSING, 101}, {KEY_REDRAW, 147}};
    for (const auto& c : kScreens) EXPECT_EQ(c.iResult, p->iHandleKey(c.iKey)) << c.iKey;
    // SPACE switches the view on the 19-category pages only.
    p->m_abyState[2] = 1;
    EXPECT_EQ(-1, p->iHandleKey(KEY_SPACE));
    EXPECT_TRUE(p->m_bValues);
    p->m_abyState[2] = 0;
    p->m_bValues = false;
    EXPECT_EQ(-1, p->iHandleKey(KEY_SPACE));
    EXPECT_FALSE(p->m_bValues);
    // The menu: every item begins with a tab.
    const std::string sMenu = p->sMenuText();
    EXPECT_EQ(0u, sMenu.find("<Menu>\t<Item Return='ESC'\tHotKey='ESC'>返回</Item>"));
    EXPECT_NE(std::string::npos, sMenu.find("\t<Item Return='A_F5'\tHotKey='A_F5'>類股資金分佈圖</Item>"));
    EXPECT_NE(std::string::npos, sMenu.find("\t<Item Set='分隔線' />\t<Item Return='TAB'"));
}

// A typed stock opens its tick screen; a user-sector number opens no screen.
TEST_F(SectorTrendTest, TypedCodesOpenTheTypedStocksTickScreenAndNothingElse) {
    typedtest::C_OneTypedStock codes("2317", 2317);
    vGroup(2, 3);
    auto p = pInit();
    for (const typedtest::T_TypedCase& c : typedtest::kTickScreenCases) {
        SCOPED_TRACE(c.pszTyped);
        const uint16_t wBefore = m_nav.m_CurStock.tKey.wCode();
        EXPECT_EQ(c.iResult, typedtest::iTypeCode(*m_pHost, c.pszTyped, [&](int32_t k) { return p->iHandleKey(k); }));
        EXPECT_EQ(c.wStockAfter ? c.wStockAfter : wBefore, m_nav.m_CurStock.tKey.wCode());
    }
}

TEST_F(SectorTrendTest, NewTicksOfTheWeightedIndexMarkEveryCell) {
    m_k.mGroups[2] = {"1000", "M_010201", "M_010202"};
    vGroup(3, 0);
    m_k.mIndexes["M_010201"].mStatus["參考價"] = 10000;
    auto p = pInit();
    p->vDrawTitleAndGrid();
    p->vRefresh();  // the first refresh marks everything (full redraw)
    EXPECT_FALSE(p->m_bFullRedraw);
    m_pHost->m_clock.m_dwTick += 1001;
    p->vRefresh();
    EXPECT_EQ((std::vector<bool>{false, false, false}), p->m_vChanged);
    m_k.mIndexes["1000"].bNew = true;  // the base commodity is "1000"
    m_pHost->m_clock.m_dwTick += 1001;
    p->vRefresh();
    EXPECT_EQ((std::vector<bool>{true, true, true}), p->m_vChanged);
    // Only one second apart at most.
    m_k.mIndexes["M_010202"].bNew = true;
    m_pHost->m_clock.m_dwTick += 500;
    p->vRefresh();
    EXPECT_TRUE(m_k.mIndexes["M_010202"].bNew);
}

// Each pass: the trade-report notice step (with trade reports on; once in
// the loop and once in the idle step, the check postponed as the screen
// opens), the idle step with the popup alarms, then a jump of the popup
// window before the event.
TEST_F(SectorTrendTest, LoopRunsNoticesAndPopupsAndTakesThePopupJump) {
    vGroup(2, 3);
    for (bool bTradeReports : {true, false}) {
        SCOPED_TRACE(bTradeReports);
        C_FakeScreenLoop loop(bTradeReports);
        EXPECT_EQ(145, iSectorTrendScreen(&m_nav));
        EXPECT_EQ(3, loop.m_iTakes);
        EXPECT_EQ(3, loop.m_iShown);
        EXPECT_EQ(bTradeReports ? 1 : 0, loop.m_iPostponed);
        EXPECT_EQ(bTradeReports ? 6 : 0, loop.m_iRoutines);
    }
}

TEST_F(SectorTrendTest, BackFillAfterFiveSecondsThenByTheCountTwiceThenEveryMinute) {
    vGroup(2, 4);
    auto p = pInit();
    const int iOpened = m_k.mIndexes["M_010201"].iBackFills;
    EXPECT_EQ(1, iOpened);
    struct {
        uint32_t dwStep;
        int iMore;
    } const kSteps[] = {{4949, 0}, {1, 1}, {4 * 495 - 1, 1}, {1, 2}, {4 * 495, 3}, {59399, 3}, {1, 4}};
    for (const auto& s : kSteps) {
        m_pHost->m_clock.m_dwTick += s.dwStep;
        p->vIdle();
        EXPECT_EQ(iOpened + s.iMore, m_k.mIndexes["M_010201"].iBackFills) << s.dwStep;
    }
    // A deadline in the top sixteenth is reached by a count that wrapped past zero.
    p->m_dwNextBackFill = 0xF0000010u;
    m_pHost->m_clock.m_dwTick = 5;
    p->vIdle();
    EXPECT_EQ(iOpened + 5, m_k.mIndexes["M_010201"].iBackFills);
    EXPECT_EQ(-1, p->iHandleKey(512 + 'B'));
    EXPECT_EQ(1, m_k.mIndexes["M_010204"].iForced);
}

}  // namespace

// A 5 x 4 cell's caption: the name's first six bytes, never half a
// character, and the value three glyphs in, in a cell of any width.
TEST(SectorTrendCaption, TheNameKeepsItsFirstSixBytes) {
    struct {
        const char* pszName;
        int fs;
        const char* pszShown;
    } const kCases[] = {
        {"電子零組件", 24, "電子零"},
        {"電子零組件", 16, "電子零"},
        {"水泥", 24, "水泥"},
        {"其他電子類指數", 20, "其他電"},
        {"A電子零組件", 24, "A電子"},  // never half a character
        {"ABCDEFGH", 16, "ABCDEF"},
    };
    for (const auto& c : kCases) {
        const int L = 10;
        const auto t = C_SectorTrendScreen::tCaptionPlace(c.pszName, L, c.fs);
        EXPECT_EQ(c.pszShown, std::string(c.pszName).substr(0, t.uNameBytes)) << c.pszName;
        EXPECT_EQ(L + 3 * (c.fs + 1), t.xValue) << c.pszName;
    }
}
