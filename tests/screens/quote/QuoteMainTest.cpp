// The quote main screen on the headless screen: a visit from a fresh
// window, the quote-type keys and restarts, redirects, the kernel-reload
// channel, record repairs, block rectangles, and the grid drawn with live
// rows that repaint when the hub's values change.
#include "QuoteTestFixture.h"

#include "display/SurfacePng.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/ScreenSetting.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "screens/quote/QuoteBigTrade.h"
#include "screens/quote/QuoteMain.h"
#include "screens/quote/QuoteTSEOTC.h"
#include "shell/ScreenEntries.h"

#include <cmath>
#include <cstring>
#include <functional>

using namespace N_Quote;
using quotetest::C_QuoteScreenTest;

namespace {

// A host that runs a step on a given sleep of the event reads.
class C_QuoteMainStepHost : public guitest::C_ScriptedHost {
public:
    void vSleep(uint32_t ms) override {
        C_ScriptedHost::vSleep(ms);
        ++m_iSleeps;
        auto it = m_mSteps.find(m_iSleeps);
        if (it != m_mSteps.end()) it->second();
    }
    int m_iSleeps = 0;
    std::map<int, std::function<void()>> m_mSteps;
};

class QuoteMainTest : public C_QuoteScreenTest {
protected:
    void SetUp() override {
        C_QuoteScreenTest::SetUp();
        m_pHost.reset();
        auto* p = new C_QuoteMainStepHost();
        m_pHost.reset(p);
        m_pStep = p;
        m_pHost->m_clock.m_dwTick = 100000;
    }
    void vKeysAt(int iSleep, int iCode) {
        m_pStep->m_mSteps[iSleep] = [this, iCode] { m_pHost->vPost(iCode); };
    }
    C_ReadWrite_SCREEN tRecord() {
        C_ReadWrite_SCREEN r;
        r.bReadSetting();
        return r;
    }
    C_QuoteMainStepHost* m_pStep = nullptr;
    C_SHUTTLE m_shuttle;
};

TEST_F(QuoteMainTest, FreshWindowShowsListedStocksAndSavesOnEscape) {
    vKeysAt(3, 27);
    EXPECT_EQ(101, iQuoteMain(&m_shuttle));
    C_DataSet set;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(set, "NQUOSCRN.SET"));
    for (const char* t : {"版號", "LOCAL", "STK_SCREEN", "NT_SCREEN", "上市櫃(610R05)", "共用設定(385R02)"})
        EXPECT_TRUE(set.bHasTable(t)) << t;
    EXPECT_EQ(1, tRecord().blocks[0].user_type);
}

TEST_F(QuoteMainTest, QuoteTypeKeysRestartTheScreenWithTheNewBlock) {
    vKeysAt(3, 147);  // F4
    EXPECT_EQ(144, iQuoteMain(&m_shuttle));
    m_pStep->m_iSleeps = 0;
    vKeysAt(3, 1170);  // A_F3
    EXPECT_EQ(144, iQuoteMain(&m_shuttle));
    EXPECT_EQ(2, tRecord().blocks[0].user_type);
    C_Quote_Main m(&m_shuttle);
    ASSERT_EQ(144, m.iPrepare());
    ASSERT_TRUE(m.bInitQuoteMain());
    ASSERT_TRUE(m.m_apBlocks[0]);
    EXPECT_EQ("上櫃股", m.m_apBlocks[0]->m_sTitle);
    EXPECT_EQ((std::vector<std::string>{"6488"}), vCodes(*m.m_apBlocks[0]));
}

// A quote-type key changes the active block of this visit (TAB made it
// block 1) and leaves the rest of the visit's record as it is; the big-trade
// list as the only block stays the big-trade list, and F10 and the list
// editor keys do nothing on it.
TEST_F(QuoteMainTest, QuoteTypeKeysChangeTheActiveBlockOfTheVisit) {
    {
        C_Quote_Main m(&m_shuttle);
        ASSERT_EQ(144, m.iPrepare());
        m.m_oSettings.quo_no = 2;
        m.m_oSettings.active = 0;
        m.m_oSettings.blocks[1].quo_type = 1;
        m.m_oSettings.blocks[1].user_type = 1;
        ASSERT_TRUE(m.m_oSettings.bSaveSetting());
        ASSERT_TRUE(m.bInitQuoteMain());
        EXPECT_EQ(0, m.iOnKey(KEY_TAB));
        ASSERT_EQ(1, m.m_oSettings.active);
        m.m_oSettings.lower_flag = 10;  // L in this visit
        EXPECT_EQ(144, m.iOnKey(1170));  // A_F3
        EXPECT_EQ(1, m.m_oSettings.active);
        EXPECT_EQ(2, m.m_oSettings.blocks[1].user_type);
        EXPECT_EQ(1, m.m_oSettings.blocks[0].user_type);
        EXPECT_EQ(10, m.m_oSettings.lower_flag);
        // C_F8 leaves for the international board with its type in block 1,
        // the visit's layout kept.
        vRegisterEntry("iInternationalQuoteBoard", [](T_EntryCall&) { return 144; });
        EXPECT_EQ(471, m.iOnKey(663));
        vRegisterEntry("iInternationalQuoteBoard", nullptr);
        EXPECT_EQ(1, m.m_oSettings.active);
        EXPECT_EQ(16, m.m_oSettings.blocks[1].user_type);
        EXPECT_EQ(1, m.m_oSettings.blocks[0].user_type);
        EXPECT_EQ(10, m.m_oSettings.lower_flag);
    }
    C_ReadWrite_SCREEN r = tRecord();
    r.quo_no = 1;
    r.active = 0;
    r.blocks[0].quo_type = 2;
    r.blocks[0].user_type = 44;
    ASSERT_TRUE(r.bSaveSetting());
    C_Quote_Main m(&m_shuttle);
    ASSERT_EQ(144, m.iPrepare());
    ASSERT_TRUE(m.bInitQuoteMain());
    ASSERT_EQ(0, m.iBigTradeBlock());
    EXPECT_EQ(0, m.iOnKey(KEY_F10));
    EXPECT_EQ(0, m.iOnKey(50528));  // HIDE_KEY_SELF1
    EXPECT_EQ(144, m.iOnKey(1172));  // A_F5
    EXPECT_EQ(2, m.m_oSettings.blocks[0].quo_type) << "still the big-trade list";
    EXPECT_EQ(2, tRecord().blocks[0].quo_type);
}

TEST_F(QuoteMainTest, ScreenKeysAndRedirectsReturnTheirCodes) {
    struct Case {
        int32_t iKey, iResult;
    } cases[] = {{145, 142}, {81, 157}, {593, 157}, {665, 491}, {0xFC19, 101}};
    for (const Case& c : cases) {
        m_pStep->m_iSleeps = 0;
        m_pStep->m_mSteps.clear();
        vKeysAt(2, c.iKey);
        EXPECT_EQ(c.iResult, iQuoteMain(&m_shuttle)) << c.iKey;
    }
    m_shuttle.m_iViaCQ = 1;  // came from the sector quote screen
    m_pStep->m_iSleeps = 0;
    vKeysAt(2, 27);
    EXPECT_EQ(157, iQuoteMain(&m_shuttle));
    // A quote type that is a screen of its own builds nothing.
    C_ReadWrite_SCREEN r = tRecord();
    r.blocks[0].user_type = 34;
    ASSERT_TRUE(r.bSaveSetting());
    C_Quote_Main m(&m_shuttle);
    EXPECT_EQ(164, m.iPrepare());
    EXPECT_EQ(164, iQuoteMain(&m_shuttle));
    EXPECT_FALSE(m.m_apBlocks[0]);
}

TEST_F(QuoteMainTest, KernelReloadRestartsAndOtherTextsAreDropped) {
    N_System::N_Channel::C_Channel out;
    out.iOpenBroadcaster("需要重新Reload的Kernel");
    auto send = [&out](const char* s) { out.iSend(s, static_cast<int>(std::strlen(s)) + 1); };
    m_pStep->m_mSteps[2] = [&] { send("不相干"); };
    m_pStep->m_mSteps[4] = [&] { send("台灣上市"); };
    EXPECT_EQ(144, iQuoteMain(&m_shuttle));
    EXPECT_GE(m_pStep->m_iSleeps, 4);
    for (const char* s : {"台灣上櫃", "台灣櫃檯", "新大盤類股"}) EXPECT_TRUE(C_Quote_Main::bIsReloadText(s)) << s;
    EXPECT_FALSE(C_Quote_Main::bIsReloadText("台灣期貨"));
}

TEST_F(QuoteMainTest, RecordRepairsAndBlockRectangles) {
    C_ReadWrite_SCREEN r = tRecord();
    r.quo_no = 0;
    r.lower_flag = 10;
    r.blocks[0].user_type = 9;  // no class for this type
    ASSERT_TRUE(r.bSaveSetting());
    {
        C_Quote_Main m(&m_shuttle);
        ASSERT_EQ(144, m.iPrepare());
        m.m_oSettings.quo_no = 0;  // a record read straight from a damaged file
        ASSERT_TRUE(m.bInitQuoteMain());
        EXPECT_EQ(1, m.m_oSettings.quo_no);
        EXPECT_EQ(15, m.m_oSettings.lower_flag);
        EXPECT_EQ(1, m.m_oSettings.blocks[0].user_type);
        EXPECT_EQ("上市股", m.m_apBlocks[0]->m_sTitle);
        EXPECT_EQ(iGetScreenWidth(), m.m_apBlocks[0]->m_iWidth);
        EXPECT_EQ(m.m_iQuoteBottom, m.m_apBlocks[0]->m_iHeight);
    }
    for (int iPos : {0, 1}) {
        C_Quote_Main m(&m_shuttle);
        ASSERT_EQ(144, m.iPrepare());
        m.m_oSettings.quo_no = 2;
        m.m_oSettings.pos_flag = static_cast<uint8_t>(iPos);
        m.m_oSettings.blocks[1].user_type = 35;
        ASSERT_TRUE(m.bInitQuoteMain());
        ASSERT_TRUE(m.m_apBlocks[1]);
        const C_Quote_Base& a = *m.m_apBlocks[0];
        const C_Quote_Base& b = *m.m_apBlocks[1];
        const int W = iGetScreenWidth(), H = m.m_iQuoteBottom;
        const int half = iPos == 0 ? static_cast<int>(std::floor(W * 0.5 + 0.5)) : static_cast<int>(std::floor(H * 0.5 + 0.5));
        if (iPos == 0) {
            EXPECT_EQ(half, a.m_iWidth);
            EXPECT_EQ(half, b.m_iX);
            EXPECT_EQ(H, b.m_iHeight);
        } else {
            EXPECT_EQ(half, a.m_iHeight);
            EXPECT_EQ(half, b.m_iY);
            EXPECT_EQ(W, b.m_iWidth);
        }
        EXPECT_EQ("上市櫃", b.m_sTitle);
    }
}

TEST_F(QuoteMainTest, GridShowsLiveRowsAndRepaintsAChangedCell) {
    C_Quote_Main m(&m_shuttle);
    ASSERT_EQ(144, m.iPrepare());
    ASSERT_TRUE(m.bInitQuoteMain());
    C_Quote_Base& b = *m.m_apBlocks[0];
    m.vDrawQuote();
    auto* e = b.m_oGrid.m_pEntity.get();
    ASSERT_FALSE(e->m_tCursor.vBlocks.empty());
    const auto& block = e->m_tCursor.vBlocks[0];
    ASSERT_GE(block.vRows.size(), 2u);
    ASSERT_FALSE(block.tHeader.vCells.empty());
    const auto& hdr = block.tHeader.vCells[0].tRect;
    EXPECT_EQ("上市股", sTextIn(hdr.x, hdr.y, hdr.w));
    // Rows in code order: 1101 first, its name and trade price drawn.
    const auto& row0 = block.vRows[0];
    ASSERT_GE(row0.vCells.size(), 4u);
    EXPECT_EQ("N1101", sTextIn(row0.vCells[0].tRect.x, row0.vCells[0].tRect.y, row0.vCells[0].tRect.w));
    const auto& trade = row0.vCells[3];
    ASSERT_EQ("成交", trade.pColumn->DataBinding);
    // Compact digits are narrower than a half-width column: the bytes are
    // read up to the first of them.
    EXPECT_EQ("101\x15", sTextIn(trade.tRect.x, trade.tRect.y, trade.tRect.w).substr(0, 4));
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "quote_main_listed.png"));
    // The hub reports a new trade for 1101 only: the next 64 ms refresh
    // repaints its cell, the other row stays byte for byte.
    const auto& row1 = block.vRows[1].vCells[3].tRect;
    auto before = [&](const N_GUI::N_Controls::T_GridRect& r) {
        std::vector<uint32_t> v;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) v.push_back(dwAt(x, y));
        return v;
    };
    const auto vRow1 = before(row1);
    T_FakeCommodity& c = m_hub.rAdd(0, tStockKey(0, 1101));
    c.mInt[6] = 10200;
    c.mInt[22] = 1240;
    c.iCounter = 2;
    m_pHost->m_clock.m_dwTick += 70;
    m.vRunTimers();
    EXPECT_EQ("102\x10", sTextIn(trade.tRect.x, trade.tRect.y, trade.tRect.w).substr(0, 4));
    EXPECT_EQ(vRow1, before(row1));
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "quote_main_listed_changed.png"));
}

}  // namespace

namespace {

class AutoSortBoxTest : public QuoteMainTest {
protected:
    int32_t iAsk(int32_t iStored, std::initializer_list<int> keys, bool* pbResult) {
        for (int k : keys) m_pHost->vPost(k);
        int32_t v = iStored;
        *pbResult = bAskAutoSortTime(nullptr, v);
        return v;
    }
};

TEST_F(AutoSortBoxTest, TypedSecondsAreCheckedAndEscapeKeepsTheInterval) {
    bool b = false;
    EXPECT_EQ(2500, iAsk(30000, {'2', '.', '5', 13}, &b));
    EXPECT_TRUE(b);
    // One second is refused; the box comes again and ENTER keeps 30 s.
    EXPECT_EQ(30000, iAsk(30000, {'1', 13, 13}, &b));
    EXPECT_TRUE(b);
    // A stored 1500 ms is shown as 30 s, which ENTER takes.
    EXPECT_EQ(30000, iAsk(1500, {13}, &b));
    // ENTER, ESC and the closing code all keep the shown value: a stored
    // interval is taken again (to whole 10 ms), one below 2 s becomes 30 s,
    // and one above the box's range is kept as 999 s rather than asked for
    // ever.
    struct Case {
        int32_t iStored;
        int iKey;
        int32_t iWant;
    } aCases[] = {
        {45000, 13, 45000},       {45000, 27, 45000},     {45000, 0xFC19, 45000},  {45005, 27, 45000},
        {1500, 27, 30000},        {1500, 0xFC19, 30000},  {2000000, 13, 999000},   {2000000, 27, 999000},
        {999500, 0xFC19, 999000}, {999000, 27, 999000},
    };
    for (const Case& c : aCases) {
        EXPECT_EQ(c.iWant, iAsk(c.iStored, {c.iKey}, &b)) << c.iStored << " key " << c.iKey;
        EXPECT_TRUE(b) << c.iStored << " key " << c.iKey;
    }
}

TEST_F(QuoteMainTest, SpecialStocksToggleFlipsTheActiveEntryAndReloads) {
    C_ReadWrite_SCREEN r;
    C_Quote_TSE b;
    ASSERT_TRUE(b.bInitBlock(&m_shuttle, &r, 0));
    b.vReadQuoteSettingFile(false);
    b.vSetupGrid();
    EXPECT_EQ(2u, vCodes(b).size());
    b.vToggleSpecial();
    EXPECT_EQ(1, r.blocks[0].isShowSpecial);
    EXPECT_EQ(3u, vCodes(b).size());
    // An active index out of range stores nothing but still reloads.
    r.active = 2;
    vStock("上市", 0, 2330, "2330", {}, 0);
    b.vToggleSpecial();
    EXPECT_EQ(1, r.blocks[0].isShowSpecial);
    EXPECT_EQ(0, r.blocks[1].isShowSpecial);
    EXPECT_EQ(4u, vCodes(b).size());
}

}  // namespace

namespace {

class C_ThrowingSource : public quotetest::C_FakeStockSource {
public:
    bool bKernelKeys(const char*, std::vector<T_StockInfoKeys>&) override { throw std::runtime_error("kernel gone"); }
};

TEST_F(QuoteMainTest, AnExceptionInsideTheVisitEndsItOnTheStartScreen) {
    C_ThrowingSource src;  // installed over the fixture's source
    EXPECT_EQ(101, iQuoteMain(&m_shuttle));
}

}  // namespace

#include "frame/MenuText.h"

namespace {

std::vector<N_PopMenu::T_MenuItem> vMenuRows(const std::string& sText) {
    N_PopMenu::T_XmlReaderHolder reader;
    EXPECT_TRUE(reader.bParse(sText)) << sText.substr(0, 80);
    N_PopMenu::T_MenuMap m;
    N_PopMenu::bParseMenuText(reader, m);
    return m[N_PopMenu::kRootMenuName];
}

TEST_F(QuoteMainTest, StockQuoteRightButtonMenuListsItsRowsInOrder) {
    const auto v = vMenuRows(C_Quote_Main::sPopMenuText(1, true, false, 0));
    ASSERT_EQ(43u, v.size());
    EXPECT_EQ("返回", v.front().sText);
    EXPECT_EQ("ESC", v.front().sReturn);
    EXPECT_EQ("股票損益表", v[18].sText);
    EXPECT_EQ("B", v[18].sReturn);
    EXPECT_EQ("個股新聞", v.back().sText);
    EXPECT_EQ("A_F11", v.back().sHotKey);
    // Another screen shows the statement row as a grey title.
    const auto v1 = vMenuRows(C_Quote_Main::sPopMenuText(1, true, false, 1));
    ASSERT_EQ(43u, v1.size());
    EXPECT_TRUE(v1[18].bTitle);
    // The sector block adds its linkage row by the flag.
    const auto v6 = vMenuRows(C_Quote_Main::sPopMenuText(6, true, true, 0));
    ASSERT_EQ(44u, v6.size());
    EXPECT_EQ("關閉連動視窗", v6[21].sText);
    EXPECT_EQ("HIDE_KEY_LF", v6[21].sReturn);
    EXPECT_TRUE(vMenuRows(C_Quote_Main::sPopMenuText(99, true, false, 0)).empty());
}

// The right-button menu's 43 rows stand in columns of 22 (of 20 on the
// futures blocks), not in one column down the screen.
TEST_F(QuoteMainTest, RightButtonMenuHoldsTwentyTwoRowsAColumn) {
    C_Quote_Main m(&m_shuttle);
    ASSERT_EQ(144, m.iPrepare());
    ASSERT_TRUE(m.bInitQuoteMain());
    m.vDrawQuote();
    const int F = iGetFontSize();
    auto line = [this, F](int y) {
        std::vector<uint32_t> v;
        for (int x = F; x < 9 * F; ++x) v.push_back(m_pScreen->dwGetPixel(x, y));
        return v;
    };
    // The menu's rows start near (F, F/2): row 3 is inside it, row 26 below
    // a column of 22 rows.
    const int yIn = F / 2 + 3 * F + F / 2, yBelow = F / 2 + 26 * F + F / 2;
    const std::vector<uint32_t> vIn0 = line(yIn), vBelow0 = line(yBelow);
    std::vector<uint32_t> vIn1, vBelow1;
    m_pStep->m_mSteps[m_pStep->m_iSleeps + 1] = [&] {
        vIn1 = line(yIn);
        vBelow1 = line(yBelow);
        m_pHost->vPost(27);
    };
    m.vShowPopMenu(1, true);
    ASSERT_FALSE(vIn1.empty()) << "the menu waited for a key";
    EXPECT_NE(vIn0, vIn1) << "the menu is drawn";
    EXPECT_EQ(vBelow0, vBelow1) << "its column ends after 22 rows";
    EXPECT_EQ(22, C_Quote_Main::iPopMenuRows(1, true));
    EXPECT_EQ(20, C_Quote_Main::iPopMenuRows(46, true));
    EXPECT_EQ(0, C_Quote_Main::iPopMenuRows(1, false));
}

TEST_F(QuoteMainTest, ChosenMenuRowIsTypedIntoTheScreen) {
    // F1 opens the index-key menu; ESC closes it, then ESC leaves the screen.
    vKeysAt(2, 144);
    vKeysAt(6, 27);
    vKeysAt(12, 27);
    EXPECT_EQ(101, iQuoteMain(&m_shuttle));
    // The right-button menu's hot key L types L: the frame layout moves on.
    C_Quote_Main m(&m_shuttle);
    ASSERT_EQ(144, m.iPrepare());
    ASSERT_TRUE(m.bInitQuoteMain());
    m_pHost->vPost('L');
    m.vShowPopMenu(1, true);
    T_InputEvent ev;
    int iTyped = 0;
    while (const int k = iReadInputEvent(ev)) iTyped = k;
    EXPECT_EQ('L', iTyped);
}

}  // namespace

#include "shell/SystemConfig.h"
#include "support/TestOutput.h"

namespace {

TEST_F(QuoteMainTest, CursorMoveBroadcastsTheCommodityToLinkedWindows) {
    N_System::N_Channel::C_Channel in;
    in.iOpenListener("連動機制#00");
    auto texts = [&in] {
        std::vector<std::string> v;
        while (in.bHasMessage()) {
            v.emplace_back(reinterpret_cast<const char*>(in.pFrontData()));
            in.vPopFront();
        }
        return v;
    };
    const bool bSaved = g_tConfig.bQuoControl;
    C_Quote_Main m(&m_shuttle);
    ASSERT_EQ(144, m.iPrepare());
    ASSERT_TRUE(m.bInitQuoteMain());
    m.vDrawQuote();
    C_Quote_Base& b = *m.m_apBlocks[0];
    // Linkage off in the configuration: only the cursor label follows.
    g_tConfig.bQuoControl = false;
    b.m_oGrid.vSendKey(136);  // DOWN
    EXPECT_TRUE(texts().empty());
    EXPECT_EQ("123456", m.m_oCursorLabel.m_sText);
    g_tConfig.bQuoControl = true;
    b.m_oGrid.vSendKey(134);  // UP
    g_tConfig.bQuoControl = bSaved;
    const std::string sKey = T_StockInfoKeys::sKeyText(tStockKey(0, 1101));
    EXPECT_EQ((std::vector<std::string>{"走勢畫面,145," + sKey, "技術分析," + sKey}), texts());
    EXPECT_EQ("走勢畫面,145," + sKey, sLastTickLinkageText());
    EXPECT_EQ("技術分析," + sKey, sLastChartLinkageText());
    EXPECT_EQ("1101", m.m_oCursorLabel.m_sText);
}

}  // namespace

namespace {

// The keys whose screens or dialogs other parts of the program own: each
// calls its service by name, the screen redraws, and the answer is the key's.
TEST_F(QuoteMainTest, ServiceKeysCallTheirOwnersAndTradeReportsFollowTheConfiguration) {
    std::vector<std::string> vCalls;
    const char* const kNames[] = {"vAlarmSetupMain", "iShowTradeReportLogList", "iPop2Main", "vShowRealtimeNewsViewer"};
    for (const char* p : kNames)
        vRegisterEntry(p, [&vCalls](T_EntryCall& c) {
            vCalls.push_back(std::string(c.pszName) + ":" + std::to_string(c.iArg1));
            return 0;
        });
    C_Quote_Main m(&m_shuttle);
    ASSERT_EQ(144, m.iPrepare());
    ASSERT_TRUE(m.bInitQuoteMain());
    struct T_Case {
        int32_t iKey, iResult;
        const char* pszCall;
    };
    const T_Case kCases[] = {
        {71, 144, "vAlarmSetupMain:0"},          {68, 0, "iShowTradeReportLogList:0"},
        {406, 0, "iPop2Main:1"},                 {662, 0, "iPop2Main:0"},
        {590, 0, "vShowRealtimeNewsViewer:0"},   {84, 0, nullptr},
        {155, 0, nullptr},                       {667, 0, nullptr},
        {1179, 0, nullptr},
    };
    const T_SystemConfig tSaved = g_tConfig;
    g_tConfig.bUsedDeal = false;
    for (const T_Case& c : kCases) {
        vCalls.clear();
        EXPECT_EQ(c.iResult, m.iOnKey(c.iKey)) << c.iKey;
        EXPECT_EQ(vCalls, c.pszCall ? std::vector<std::string>{c.pszCall} : std::vector<std::string>{}) << c.iKey;
    }
    g_tConfig.bUsedDeal = true;
    g_tConfig.bInquireCash = false;
    EXPECT_EQ(371, m.iOnKey(84));
    EXPECT_EQ(371, m.iOnKey(155));
    EXPECT_EQ(0, m.iOnKey(667)) << "INQUIRE_CASH off";
    EXPECT_EQ(373, m.iOnKey(1179));
    g_tConfig = tSaved;
    for (const char* p : kNames) vRegisterEntry(p, nullptr);
}

TEST_F(QuoteMainTest, LinkageKeysAndTheInternationalBoard) {
    ASSERT_TRUE(m_shuttle.bInit());
    C_Quote_Main m(&m_shuttle);
    ASSERT_EQ(144, m.iPrepare());
    ASSERT_TRUE(m.bInitQuoteMain());
    ASSERT_TRUE(m.m_apBlocks[0]);
    EXPECT_EQ(0, m.iOnKey(50544));
    EXPECT_EQ(1, m.m_apBlocks[0]->m_bLinked);
    EXPECT_EQ(0, m.iOnKey(50543));
    EXPECT_EQ(0, m.m_apBlocks[0]->m_bLinked);
    const T_StockInfoKeys k = tStockKey(0, 1101);
    m_shuttle.rActive().vSetKeys(&k, 1);
    ASSERT_EQ(1, m_shuttle.rActive().m_iCount);
    // Without the board the type stays: 144 must not lead to 471 for ever.
    EXPECT_EQ(471, m.iOnKey(663));
    EXPECT_EQ(1, m.m_oSettings.iGetQuoType());
    EXPECT_EQ(1, m_shuttle.rActive().m_iCount);
    vRegisterEntry("iInternationalQuoteBoard", [](T_EntryCall&) { return 144; });
    EXPECT_EQ(471, m.iOnKey(663));
    vRegisterEntry("iInternationalQuoteBoard", nullptr);
    EXPECT_EQ(0, m_shuttle.rActive().m_iCount);
    EXPECT_EQ(16, m_shuttle.rActive().m_iListType);
    EXPECT_EQ(16, m.m_oSettings.iGetQuoType());
}

}  // namespace

namespace {

// The big-trade list as the second block: the right half, the grid beside
// it shows one row block, C_F1 takes it away again; alone (block 0) the
// keys that would build the screen again stay on it.
TEST_F(QuoteMainTest, TheBigTradeListIsABlockOfItsOwnKind) {
    {
        C_Quote_Main m(&m_shuttle);
        ASSERT_EQ(144, m.iPrepare());
        m.m_oSettings.quo_no = 2;
        m.m_oSettings.pos_flag = 0;
        m.m_oSettings.blocks[1].quo_type = 2;
        m.m_oSettings.blocks[1].user_type = 44;
        ASSERT_TRUE(m.bInitQuoteMain());
        ASSERT_TRUE(m.m_pBigTrade);
        EXPECT_EQ(1, m.iBigTradeBlock());
        EXPECT_FALSE(m.m_apBlocks[1]);
        const int W = iGetScreenWidth();
        EXPECT_EQ(static_cast<int>(std::floor(W * 0.5 + 0.5)), m.m_pBigTrade->m_iX);
        EXPECT_EQ(1, m.m_apBlocks[0]->m_oGrid.m_pEntity->iGetAttribute("區塊數量"));
        m.vDrawQuote();
        EXPECT_GT(m.m_pBigTrade->iCapacity(), 0) << "the ring follows the rows the grid shows";
        EXPECT_EQ(144, m.iOnKey(656));
        EXPECT_EQ(1, m.m_oSettings.quo_no);
        EXPECT_EQ(1, m.m_oSettings.blocks[1].quo_type);
        EXPECT_EQ(144, m.iOnKey(656));
        EXPECT_EQ(2, m.m_oSettings.quo_no);
        EXPECT_EQ(2, m.m_oSettings.blocks[1].quo_type);
        EXPECT_EQ(44, m.m_oSettings.blocks[1].user_type);
    }
    C_ReadWrite_SCREEN r = tRecord();
    r.quo_no = 1;
    r.blocks[0].quo_type = 2;
    r.blocks[0].user_type = 44;
    ASSERT_TRUE(r.bSaveSetting());
    vKeysAt(2, 587);   // C_K would build the status display: ignored
    vKeysAt(4, 27);
    EXPECT_EQ(101, iQuoteMain(&m_shuttle));
}

}  // namespace
