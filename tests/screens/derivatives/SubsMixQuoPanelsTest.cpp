// The two panels of the warrant comprehensive quote: the facts of an
// American and a European warrant from the warrant list, the cut code and
// the code the list does not know, the scroll rule; the tick chart panel's
// binding of a warrant with its underlying (or alone), the foreign
// underlying's rows and back-fills, the back-fill window across the wrap of
// the millisecond counter, the scale keys kept in SUBSQuo.set, the readout
// without a cursor; and the binding's cell rules.
#include "screens/derivatives/SubsMixQuoPanels.h"

#include "support/GuiTestScreen.h"
#include "support/FakeNameDirectory.h"
#include "support/TraceCapture.h"
#include "FakeWarrantKernel.h"
#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "kernel/Commodity.h"
#include "kernel/KernelLookup.h"
#include "platform/WinPath.h"
#include "screens/derivatives/SubsInfo.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickChart.h"
#include "screens/tick/TickChartGraph.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <vector>

namespace fs = std::filesystem;
using namespace N_SUBS_MixQuo;

namespace {

// Builds an expected price text: s, each digit of v as the byte 0x10 + d, then sEnd. A price of
// 1.60 is "1" followed by 0x16 and 0x10, with no decimal point.
std::string sSubsMixQuoPanelsCompact(const std::string& s, std::initializer_list<int> v, const std::string& sEnd = "") {
    std::string r = s;
    for (int d : v) r += static_cast<char>(0x10 + d);
    return r + sEnd;
}

// Used both to index the fake kernel's records and to build commodities, so the two agree on the
// key.
T_StockInfoKeys tSubsMixQuoPanelsKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

// The warrant list of these tests: an American and a European call on
// 2330, a code of nine characters and a warrant on a foreign underlying.
const char kSubsMixQuoPanelsList[] =
    "<?xml version=\"1.0\" encoding=\"big5\"?>\n<XNAME>\n<KIND NAME=\"認購權證\">\n"
    "<STOCK ID=\"030001\" NAMEV2=\"台積電購01\" DROPDATE=\"\" PSTRIKE=\"1000.00\" VOLUME=\"5000\" RATIO=\"0.100\" "
    "REFPSTRIKE=\"990.00\" OTYPE=\"1\" EXERSTART=\"2026/01/02\" EXEREND=\"2026/05/02\" STARTDATE=\"2025/11/02\" "
    "BROKER=\"元大\" STRIKE_CURR_CODE=\"TWD\">2330</STOCK>\n"
    "<STOCK ID=\"030002\" NAMEV2=\"台積電購02\" DROPDATE=\"\" OTYPE=\"0\" EXERSTART=\"2026/02/01\" "
    "EXEREND=\"2026/08/01\" STARTDATE=\"2025/12/01\" BROKER=\"凱基\">2330</STOCK>\n"
    "<STOCK ID=\"123456789\" NAMEV2=\"長碼購\" OTYPE=\"1\" BROKER=\"群益\">2330</STOCK>\n"
    "<STOCK ID=\"03000F\" NAMEV2=\"外標購\" OTYPE=\"1\" BROKER=\"群益\">FORE</STOCK>\n"
    "</KIND>\n</XNAME>\n";

// One back-fill request as the panel made it. The code is kept as text, so entries stay readable
// after the commodity itself is gone.
struct T_BackFillCall {
    int iKind;
    std::string sCode;
    bool bForced;
};
// Global because the hook is a plain function without a context argument; SetUp empties it for
// each test.
std::vector<T_BackFillCall> g_vBackFills;
void vRecordBackFill(int iKind, const C_Commodity& c, bool bForced) {
    g_vBackFills.push_back({iKind, c.sGetCode(), bForced});
}
// The answer the next menu gives. A test sets it before sending the key that opens the menu.
int32_t g_iMenuAnswer = 0;
std::string g_sMenuText;
// Stands in for the popup menu: keeps the menu's text for inspection and returns at once, so no
// test waits for a user.
int32_t iAnswerMenu(const std::string& s) {
    g_sMenuText = s;
    return g_iMenuAnswer;
}

// Prepares what the two panels read: a warrant list on disk, the name table, kernel records and
// hooks for back-fills and the menu. Each test gets a root folder of its own, so the settings file
// starts out missing.
class SubsPanels : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        // The base class sets up the screen first; the panels are created and drawn on it.
        C_GuiScreenTest::SetUp();
        vMakeRoot();
        m_root = m_sRoot;
        fs::create_directories(m_root / "SUBS");
        fs::create_directories(m_root / "SYSTEM");
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before the reload below reads it.
        std::ofstream(m_root / "SUBS" / "SUBS.XML", std::ios::binary) << kSubsMixQuoPanelsList;
        N_TRANS_SUBS::vReloadSubsInfo();
        while (N_TRANS_SUBS::rSubsInfoList().bIsLoading()) N_Platform::vSleep(1);
        // Loading runs in the background; the end of loading alone does not mean success, hence
        // the separate check.
        ASSERT_TRUE(N_TRANS_SUBS::rSubsInfoList().bIsLoaded());
        m_dir.vAdd(0, 2330, "2330", "台積電", 2);
        // A code of ten characters, one longer than the matching nine-character entry in the list.
        m_dir.vAdd(0, 2454, "1234567890", "長碼股", 2);
        vAdd(30001, "030001", "台積電購01", "2330");
        vAdd(30002, "030002", "台積電購02", "2330");
        vAdd(30015, "03000F", "外標購", "FORE");
        // Known to the name table and the kernel but absent from the list, for the case that shows
        // dashes.
        vAdd(30020, "099999", "清單外", "2330");
        T_Rec& s = m_kernel.m_mRecs[tSubsMixQuoPanelsKey(0, 2330)];
        s.sCode = "2330", s.sName = "台積電";
        // With two decimals these are 1010.00 traded against a reference of 1000.00, a gain of 1
        // %.
        s.m = {{"小數位數", 2}, {"參考價", 100000}, {"成交價", 101000}, {"漲停價", 110000}, {"跌停價", 90000}};
        m_kernel.m_mRecs[tSubsMixQuoPanelsKey(0, 2454)] = T_Rec{"1234567890", "長碼股", {{"小數位數", 2}}, {}};
        m_manager.vAdd(&m_kernel);
        N_ApKernel::vSetLookupManager(&m_manager);
        g_vBackFills.clear();
        vSetSubsBackFillHook(vRecordBackFill);
        vSetSubsPopMenuHook(iAnswerMenu);
    }
    // The hooks and the lookup are global and point into this test, so they are cleared before the
    // fixture goes; the base class is torn down last, mirroring SetUp.
    void TearDown() override {
        vSetSubsBackFillHook(nullptr);
        vSetSubsPopMenuHook(nullptr);
        N_ApKernel::vSetLookupManager(nullptr);
        vRemoveRoot();
        C_GuiScreenTest::TearDown();
    }
    // Adds a warrant to the name table and the kernel, priced at 1.60 against 1.50 with limits of
    // 2.00 and 1.00. pszStock is the underlying's code from which the chart panel finds its second
    // line.
    void vAdd(uint16_t wCode, const char* pszCode, const char* pszName, const char* pszStock) {
        m_dir.vAdd(2, wCode, pszCode, pszName, 2);
        T_Rec& r = m_kernel.m_mRecs[tSubsMixQuoPanelsKey(2, wCode)];
        r.sCode = pszCode, r.sName = pszName;
        r.m = {{"小數位數", 2}, {"參考價", 150}, {"成交價", 160}, {"漲停價", 200}, {"跌停價", 100}};
        r.mText["標的股代碼"] = pszStock;
    }
    static std::string sValue(C_SUBSBasicInfo& p, const char* pszName) {
        for (const T_InfoEntry& e : p.m_vEntries)
            if (e.name == pszName) return e.value;
        // A marker that no fact can equal, so a label that is missing is not mistaken for an empty
        // value.
        return "<no entry>";
    }
    // Saves the screen as drawn so far, so the panel must be drawn before the call. The picture
    // goes to the folder named by TQ_SNAPSHOT_DIR, or to the test's root folder when that is unset
    // or empty.
    void vSnapshot(const char* pszName) {
        const char* pszDir = std::getenv("TQ_SNAPSHOT_DIR");
        const fs::path dir = pszDir && *pszDir ? fs::path(pszDir) : m_root;
        EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, (dir / pszName).string()));
    }

    fs::path m_root;
    C_FakeNameDirectory m_dir;
    C_WarrantKernel m_kernel;
    C_Manager m_manager;
};

// Binds one panel to an American, a European and again the American warrant, to show that labels
// and values follow the binding in both directions.
TEST_F(SubsPanels, FactsOfAnAmericanThenAEuropeanWarrant) {
    C_SUBSBasicInfo p;
    // The 4 is what the panel needs beside its rows; ten row heights then give exactly ten rows,
    // one per fact.
    p.vSetRect(10, 10, 400, 4 + 10 * p.m_iRowHeight);
    C_Commodity a(tSubsMixQuoPanelsKey(2, 30001)), e(tSubsMixQuoPanelsKey(2, 30002));
    // The binding keeps the address it is given, so the commodity has to live as long as it is
    // bound.
    ASSERT_TRUE(p.binding.bBind(&a));
    p.vDraw();
    // The style is appended to the listed name and comes from OTYPE: 1 gives 美式 and 0 gives 歐式.
    EXPECT_EQ(sValue(p, "權證名稱"), "台積電購01-美式");
    EXPECT_EQ(sValue(p, "發行公司"), "元大");
    EXPECT_EQ(sValue(p, "證券組合"), "2330");  // not an interface stock: its code
    EXPECT_EQ(sValue(p, "權證類別"), "美式");
    EXPECT_EQ(sValue(p, "發行單位數量"), "5000仟單位");
    EXPECT_EQ(sValue(p, "履約期間"), "2026/01/02 至 2026/05/02");
    // The original strike is REFPSTRIKE, the current one PSTRIKE; the list gives them different
    // values so that a mix-up would show.
    EXPECT_EQ(sValue(p, "原始履約價"), "990.00");
    EXPECT_EQ(sValue(p, "行使比例"), "0.100");
    EXPECT_EQ(sValue(p, "履約價"), "1000.00");
    EXPECT_EQ(sValue(p, "交易幣別"), "TWD");
    // Every fact is on a row of its own, as the labels were drawn.
    ASSERT_EQ(p.m_vRows.size(), 10u);
    EXPECT_EQ(p.m_vRows[5]->oName.m_sText, "履約期間");
    EXPECT_EQ(p.m_vRows[5]->oValue.m_sText, "2026/01/02 至 2026/05/02");
    vSnapshot("warrant_facts_american.png");

    ASSERT_TRUE(p.binding.bBind(&e));
    p.vDraw();
    EXPECT_EQ(p.m_vEntries[5].name, "上市-履約日");
    // For a European warrant the period runs from STARTDATE to EXEREND. EXERSTART, 2026/02/01 in
    // the list, is not used, and the label of the entry changes with it.
    EXPECT_EQ(sValue(p, "上市-履約日"), "2025/12/01 至 2026/08/01");
    EXPECT_EQ(sValue(p, "權證類別"), "歐式");
    EXPECT_EQ(sValue(p, "發行單位數量"), "仟單位");  // the file gives no volume
    vSnapshot("warrant_facts_european.png");

    ASSERT_TRUE(p.binding.bBind(&a));
    p.vDraw();
    // The label is rewritten on each change of style; were it changed just for European warrants,
    // it would stay wrong here.
    EXPECT_EQ(p.m_vEntries[5].name, "履約期間");
    EXPECT_EQ(sValue(p, "履約期間"), "2026/01/02 至 2026/05/02");
}

// Covers the lookup by a shortened code, a code without an entry, and commodities that cannot be
// bound.
TEST_F(SubsPanels, CodesTheListDoesNotKnowShowDashes) {
    C_SUBSBasicInfo p;
    p.vSetRect(0, 0, 300, 200);
    // A code of ten characters is looked up by its first nine.
    C_Commodity lng(tSubsMixQuoPanelsKey(0, 2454));
    ASSERT_EQ(lng.sGetCode(), "1234567890");
    ASSERT_TRUE(p.binding.bBind(&lng));
    p.vDraw();
    // The values come from the entry 123456789, which the full ten characters would not have
    // matched.
    EXPECT_EQ(sValue(p, "權證名稱"), "長碼購-美式");
    EXPECT_EQ(sValue(p, "發行公司"), "群益");
    // A warrant missing from the list: every value dashes, nothing left
    // over from the warrant before.
    C_Commodity gone(tSubsMixQuoPanelsKey(2, 30020));
    ASSERT_TRUE(p.binding.bBind(&gone));
    p.vDraw();
    for (const T_InfoEntry& e : p.m_vEntries) EXPECT_EQ(e.value, "------") << e.name;
    // An invalid commodity is refused and leaves the binding.
    C_Commodity bad("ZZZZZZ");
    ASSERT_FALSE(bad.bIsValid());
    EXPECT_FALSE(p.binding.bBind(&bad));
    EXPECT_FALSE(p.binding.bBind(nullptr));
    // A refused bind returns false and keeps the commodity bound before, so the panel goes on
    // showing it.
    EXPECT_EQ(p.binding.commodity, &gone);
}

// The panel has ten entries, so the last first entry allowed is 10 minus the visible rows: with
// four rows that is 6. A scroll up asks for a redraw even when it cannot move, a scroll down does
// not.
TEST_F(SubsPanels, ScrollRule) {
    // iRows is the number of visible rows, iFirst the entry on top before the scroll and d the
    // direction: 1 for down, -1 for up.
    struct T_Case {
        int32_t iRows, iFirst, d;
        bool bRedraw;
        int32_t iFirstAfter;
        const char* pszWhat;
    } kCases[] = {
        {12, 0, 1, false, 0, "more rows than entries: no scroll"},
        {10, 0, 1, false, 0, "as many rows as entries: down does nothing"},
        {10, 0, -1, true, 0, "as many rows as entries: up redraws on 0"},
        {4, 0, 1, true, 1, "down one"},
        {4, 6, 1, false, 6, "down on the last possible first entry"},
        {4, 0, -1, true, 0, "up on the top row redraws without moving"},
        {4, 3, -1, true, 2, "up one"},
    };
    for (const T_Case& c : kCases) {
        C_SUBSBasicInfo p;
        // The height is worked back from the wanted number of rows, so the cases hold for any row
        // height.
        p.vSetRect(0, 0, 300, 4 + c.iRows * p.m_iRowHeight);
        ASSERT_EQ(static_cast<int32_t>(p.m_vRows.size()), c.iRows) << c.pszWhat;
        p.m_iFirst = c.iFirst;
        EXPECT_EQ(p.bScroll(c.d), c.bRedraw) << c.pszWhat;
        EXPECT_EQ(p.m_iFirst, c.iFirstAfter) << c.pszWhat;
    }
    // The keys: up and down scroll, anything else is ignored.
    C_SUBSBasicInfo p;
    p.vSetRect(0, 0, 300, 4 + 4 * p.m_iRowHeight);
    N_GUI::T_GuiEvent k = guitest::tKey(KEY_DOWN);
    p.vOnKey(&k);
    p.vOnKey(&k);
    EXPECT_EQ(p.m_iFirst, 2);
    k = guitest::tKey(KEY_RIGHT);
    p.vOnKey(&k);
    EXPECT_EQ(p.m_iFirst, 2);
    k = guitest::tKey(KEY_UP);
    p.vOnKey(&k);
    EXPECT_EQ(p.m_iFirst, 1);
}

// Follows a warrant into the chart: its underlying is found, both lines share one pane, and the
// quote list has four cells for each of the two.
TEST_F(SubsPanels, ChartOfAWarrantWithItsUnderlying) {
    C_SUBSTickChart t;
    t.vSetRect(0, 0, 800, 400);
    C_Commodity w(tSubsMixQuoPanelsKey(2, 30001));
    t.vSetCommodity(&w);
    ASSERT_TRUE(t.bActive);
    ASSERT_TRUE(t.bWarrant);
    ASSERT_TRUE(t.m_pUnderlying);
    EXPECT_EQ(t.m_pUnderlying->sGetCode(), "2330");
    // The panel owns the underlying it looked up, and the binding and the pane point to that same
    // object.
    EXPECT_EQ(t.m_tUnderlying.commodity, t.m_pUnderlying.get());
    ASSERT_EQ(t.m_pChart->m_vPanes.size(), 1u);
    // The reference stays in use after the second commodity is set below: the pane is reconfigured
    // in place, not replaced.
    N_ChartGUI::T_TickChartPane& p = *t.m_pChart->m_vPanes[0];
    EXPECT_EQ(p.m_pMain, &w);
    EXPECT_EQ(p.m_pSecond, t.m_pUnderlying.get());
    EXPECT_NE(dynamic_cast<N_ChartGUI::C_TickCalculate_RatioPrice*>(p.m_pCalculator.get()), nullptr);
    EXPECT_NE(dynamic_cast<N_ChartGUI::C_TwoBendLineChartGraph*>(p.m_pGraph.get()), nullptr);
    // One colour per line, the warrant's first and the underlying's second.
    EXPECT_EQ(p.m_oOption.vLineColors, (std::vector<std::string>{"黃", "亮綠"}));
    EXPECT_EQ(t.m_oTitle.m_sText, "台積電購01-台積電  美式");
    // The quote list: the warrant 1.60 against 1.50, the stock 1010 against 1000.
    ASSERT_EQ(t.m_oList.m_vItems.size(), 8u);
    const auto& v = t.m_oList.m_vItems;
    EXPECT_EQ(v[0].sText, "台積電購01");
    EXPECT_EQ(v[0].iColor, 14);
    EXPECT_EQ(v[1].sText, sSubsMixQuoPanelsCompact("1", {6, 0}));
    EXPECT_EQ(v[1].iColor, 12);
    // The change against the reference: 1.60 - 1.50 = 0.10, with its sign.
    EXPECT_EQ(v[2].sText, sSubsMixQuoPanelsCompact("+0", {1, 0}));
    EXPECT_EQ(v[2].iColor, 12);
    EXPECT_EQ(v[3].sText, sSubsMixQuoPanelsCompact("+6", {6, 7}, "%"));  // 10 / 150
    EXPECT_EQ(v[4].sText, "台積電");
    EXPECT_EQ(v[4].iColor, 10);
    EXPECT_EQ(v[5].sText, sSubsMixQuoPanelsCompact("1010", {0, 0}));
    EXPECT_EQ(v[7].sText, sSubsMixQuoPanelsCompact("+1", {0, 0}, "%"));
    vSnapshot("warrant_tick_chart.png");

    // Another commodity: its trade-price line alone, no list.
    C_Commodity s(tSubsMixQuoPanelsKey(0, 2330));
    // Cleared by hand to show that setting a commodity makes the panel active again.
    t.bActive = false;
    t.vSetCommodity(&s);
    EXPECT_TRUE(t.bActive);
    EXPECT_FALSE(t.bWarrant);
    EXPECT_EQ(p.m_pMain, &s);
    // The underlying of the warrant before must leave the pane, or a second line would be drawn
    // for the stock.
    EXPECT_EQ(p.m_pSecond, nullptr);
    // typeid demands exactly this class, where a dynamic_cast would also accept a calculator
    // derived from it.
    EXPECT_EQ(typeid(*p.m_pCalculator), typeid(N_ChartGUI::C_TickCalculate_Price));
    EXPECT_EQ(t.m_oTitle.m_sText, "台積電");
    // An invalid commodity changes nothing.
    C_Commodity bad("ZZZZZZ");
    ASSERT_FALSE(bad.bIsValid());
    t.vSetCommodity(&bad);
    EXPECT_EQ(t.m_tWarrant.commodity, &s);
}

// A warrant whose underlying is not a domestic commodity keeps the four cells of the second block,
// but with placeholders, and asks for back-fills of itself alone.
TEST_F(SubsPanels, ForeignUnderlyingRowsAndBackFills) {
    C_SUBSTickChart t;
    t.vSetRect(0, 0, 800, 400);
    // A warrant on a domestic stock first: its underlying must not linger
    // in the binding once the foreign one replaces it.
    C_Commodity first(tSubsMixQuoPanelsKey(2, 30001));
    t.vSetCommodity(&first);
    ASSERT_NE(t.m_tUnderlying.commodity, nullptr);
    C_Commodity w(tSubsMixQuoPanelsKey(2, 30015));
    // The clock is set before the commodity, because the back-fill window is counted from the
    // moment the commodity is set.
    m_pHost->m_clock.m_dwTick = 5000;
    t.vSetCommodity(&w);
    EXPECT_EQ(t.m_tUnderlying.commodity, nullptr);
    // Starts the count afresh, so that what follows holds the requests of the timer and the key
    // alone.
    g_vBackFills.clear();
    ASSERT_TRUE(t.bActive);
    EXPECT_FALSE(t.bDomesticUnderlying);
    const auto& v = t.m_oList.m_vItems;
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v[4].sText, "外標的");
    EXPECT_EQ(v[5].sText, " ");
    EXPECT_EQ(v[6].sText, "0");
    EXPECT_EQ(v[7].sText, "0");
    EXPECT_EQ(t.m_pChart->m_vPanes[0]->m_pSecond, nullptr);
    // Neither the minute's back-fill nor Ctrl+B asks for the underlying.
    m_pHost->m_clock.m_dwTick = 6001;
    t.vOnTimer();
    // 578 is the key code of Ctrl+B.
    N_GUI::T_GuiEvent k = guitest::tKey(578);
    t.vOnKey(&k);
    // One request from the timer, 1001 ms after the commodity was set, and one from the key. With
    // a domestic underlying there would be four.
    ASSERT_EQ(g_vBackFills.size(), 2u);
    for (const T_BackFillCall& c : g_vBackFills) {
        EXPECT_EQ(c.sCode, "03000F");
        EXPECT_EQ(c.iKind, 1);
    }
    // The timer's request is an ordinary one, the user's is forced.
    EXPECT_FALSE(g_vBackFills[0].bForced);
    EXPECT_TRUE(g_vBackFills[1].bForced);
}

// The timer asks first when more than 1000 ms have passed since the commodity was set, then again
// when more than 60000 ms have passed since the last request. The second start value lies 256 ms
// before the 32-bit counter wraps, so the very first step, 333 ms later, already crosses zero.
TEST_F(SubsPanels, BackFillWindowAcrossTheWrap) {
    for (uint32_t dwStart : {1000u, 0xFFFFFF00u}) {
        g_vBackFills.clear();
        C_SUBSTickChart t;
        t.vSetRect(0, 0, 800, 400);
        C_Commodity w(tSubsMixQuoPanelsKey(2, 30001));
        m_pHost->m_clock.m_dwTick = dwStart;
        t.vSetCommodity(&w);
        // dwAfter counts from the moment the commodity was set; uCalls is the running total, not
        // the calls of that step. Both limits are strict: 1000 gives nothing and 1001 gives two,
        // 1001 + 60000 adds nothing and one more millisecond adds two.
        struct T_Step {
            uint32_t dwAfter;
            size_t uCalls;  // the warrant and its underlying: two a request
        } kSteps[] = {{333, 0}, {1000, 0}, {1001, 2}, {1001 + 30000, 2}, {1001 + 60000, 2}, {1001 + 60001, 4},
                      {1001 + 120002, 6}};
        for (const T_Step& s : kSteps) {
            // Unsigned addition wraps as the real counter does, so elapsed time must be taken as
            // an unsigned difference and not by comparing tick values.
            m_pHost->m_clock.m_dwTick = dwStart + s.dwAfter;
            t.vOnTimer();
            EXPECT_EQ(g_vBackFills.size(), s.uCalls) << std::hex << dwStart << std::dec << " +" << s.dwAfter;
        }
        // An ASSERT, since the lines below index into the list.
        ASSERT_EQ(g_vBackFills.size(), 6u);
        EXPECT_EQ(g_vBackFills[0].sCode, "030001");
        EXPECT_EQ(g_vBackFills[1].sCode, "2330");
        EXPECT_FALSE(g_vBackFills[0].bForced);
        // Ctrl+B forces both at once and starts the minute again.
        N_GUI::T_GuiEvent k = guitest::tKey(578);
        t.vOnKey(&k);
        ASSERT_EQ(g_vBackFills.size(), 8u);
        EXPECT_TRUE(g_vBackFills[6].bForced && g_vBackFills[7].bForced);
        // Exactly 60000 ms after the forced request is still inside the minute, so the timer stays
        // quiet.
        m_pHost->m_clock.m_dwTick += 60000;
        t.vOnTimer();
        EXPECT_EQ(g_vBackFills.size(), 8u);
    }
    // An inactive panel asks for nothing.
    g_vBackFills.clear();
    C_SUBSTickChart idle;
    // Far beyond both limits; what keeps the panel quiet is that it was never given a commodity.
    m_pHost->m_clock.m_dwTick += 200000;
    idle.vOnTimer();
    EXPECT_TRUE(g_vBackFills.empty());
}

// Each block uses a panel of its own, so the mode can pass from one to the next through the
// settings file alone.
TEST_F(SubsPanels, ScaleKeysAreKeptInTheSettingsFile) {
    C_Commodity w(tSubsMixQuoPanelsKey(2, 30001));
    {
        C_SUBSTickChart t;
        EXPECT_FALSE(t.bLimitMode);  // no SUBSQuo.set yet
        t.vSetRect(0, 0, 800, 400);
        t.vSetCommodity(&w);
        N_GUI::T_GuiEvent k = guitest::tKey('+');
        t.vOnKey(&k);
        EXPECT_TRUE(t.bLimitMode);
    }
    C_DataSet ds;
    // Reads the file directly, to check the table, column and text that are stored and not just
    // that the panel understands its own output.
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(ds, kSubsQuoSettingFile));
    C_DataSetTable* p = ds.pFindTable(kTickChartTable);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->tBegin().tGetCell("價位刻度").sGetString(), "漲停跌停模式");
    {
        C_SUBSTickChart t;
        // A new panel takes the mode from the file on construction, before it has a rectangle or a
        // commodity.
        EXPECT_TRUE(t.bLimitMode);
        t.vSetRect(0, 0, 800, 400);
        t.vSetCommodity(&w);
        N_GUI::T_GuiEvent k = guitest::tKey('-');
        t.vOnKey(&k);
        EXPECT_FALSE(t.bLimitMode);
    }
    C_SUBSTickChart t;
    // Switching back with '-' was stored as well; otherwise this panel would start in limit mode.
    EXPECT_FALSE(t.bLimitMode);
    // Keys wait for a commodity: '+' on an empty panel changes nothing.
    N_GUI::T_GuiEvent k = guitest::tKey('+');
    t.vOnKey(&k);
    EXPECT_FALSE(t.bLimitMode);
}

// Covers the readout when no tick is under the cursor, then the way from the menu's answer to a
// key event.
TEST_F(SubsPanels, ReadoutWithoutACursorAndTheMenu) {
    C_SUBSTickChart t;
    t.vSetRect(0, 0, 800, 400);
    C_Commodity w(tSubsMixQuoPanelsKey(2, 30001));
    t.vSetCommodity(&w);
    ASSERT_LT(t.m_pChart->iGetCursorIndex(), 0);  // no ticks: no cursor
    // Put there by hand, so that an empty text afterwards proves the readout clears its labels
    // instead of leaving them alone.
    t.m_oTime.vSetText("stale");
    t.vCursorReadout();
    EXPECT_EQ(t.iLastCursor, -1);
    for (const auto* l : {&t.m_oTime, &t.m_oPrice, &t.m_oVolume}) {
        EXPECT_EQ(l->m_sText, "");
        EXPECT_EQ(l->m_iTextColor, 0);
        EXPECT_EQ(l->m_iBkColor, 0);
    }
    // F1 runs the menu; the chosen key goes to the screen's input queue.
    g_iMenuAnswer = 578;
    N_GUI::T_GuiEvent k = guitest::tKey(KEY_F1);
    t.vOnKey(&k);
    EXPECT_NE(g_sMenuText.find("<Item Return='C_B' HotKey='C_B'>即時資料補送</Item>"), std::string::npos);
    T_InputEvent ev;
    // The choice is not carried out inside the menu call: it is queued as a key, so menu and
    // keyboard end up on the same path.
    ASSERT_TRUE(pInputQueue(0)->bPop(ev));
    EXPECT_EQ(ev.wCode, 578);
}

// The formatting rules that need no kernel: prices on an unbound binding, times and plain numbers.
TEST(SubsPanelCells, PricesLimitsAndTimes) {
    T_CommodityBinding b;  // unbound: decimals 0 and reference 0 read as 0
    int32_t c = 0, back = 0;
    std::string s;
    EXPECT_EQ(b.sFormatPrice(5, c), "5");
    // With a reference of 0 the price 5 counts as a rise, hence the colour of a rise.
    EXPECT_EQ(c, 12);
    b.vFormatLimitPriceCell(0, s, c, back);
    EXPECT_EQ(s, "");
    // The colour left by the call before is overwritten: a price of 0 resets text and both
    // colours.
    EXPECT_EQ(c, 0);
    EXPECT_EQ(back, 0);
    // Values below one day are seconds since midnight and shown as they are. Larger ones hold a
    // date: 1766016000 is a whole number of days, so 13 hours on top give 13 - 8 = 5 o'clock, and
    // 07:59:59 wraps back to 23:59:59.
    struct T_Time {
        int32_t t;
        const char* psz;
    } kTimes[] = {
        // The warrant kernel's times of the day show as the market clock.
        {0, "00:00:00"},
        {9 * 3600 + 5 * 60 + 7, "09:05:07"},
        {13 * 3600 + 30 * 60, "13:30:00"},
        {86399, "23:59:59"},
        // Whole dates: the time of day with the hour eight behind, wrapped.
        {1766016000 + 13 * 3600, "05:00:00"},
        {1766016000 + 7 * 3600 + 59 * 60 + 59, "23:59:59"},
        {1766016000 + 8 * 3600, "00:00:00"},
    };
    for (const T_Time& x : kTimes) {
        // Static, because a time needs neither the decimals nor the reference of a bound
        // commodity.
        T_CommodityBinding::vFormatTimeCell(x.t, s, c, back);
        EXPECT_EQ(s, x.psz) << x.t;
        EXPECT_EQ(c, 15);
        EXPECT_EQ(back, 0);
    }
    T_CommodityBinding::vFormatIntCell(-42, s, c, back);
    EXPECT_EQ(s, "-42");
    EXPECT_EQ(c, 15);
}

// The same price cell once a warrant is bound, when decimals, reference and limits come from the
// kernel.
TEST_F(SubsPanels, BoundPricesAndLimitColours) {
    C_Commodity w(tSubsMixQuoPanelsKey(2, 30001));
    T_CommodityBinding b;
    ASSERT_TRUE(b.bBind(&w));
    EXPECT_FALSE(b.bInterface);
    // A field index of 0 or more means the kernel knows the field.
    EXPECT_GE(b.iTradeIdx, 0);
    EXPECT_EQ(b.iGetInt(b.iRefIdx), 150);
    // The limits are tested before the reference: 200 and above give 14 on 12, 100 and below give
    // 14 on 9, negative prices included. Between them the reference of 150 decides: 160 gives 12,
    // 120 gives 11, and 150 itself 15. A price of 0 is an empty cell, not one below the limit.
    struct T_Case {
        int32_t v;
        std::string sText;
        int32_t iColor, iBack;
    } kCases[] = {
        {12345, sSubsMixQuoPanelsCompact("123", {4, 5}), 14, 12},  // above the limit-up 2.00
        {200, sSubsMixQuoPanelsCompact("2", {0, 0}), 14, 12},      // at the limit-up
        {160, sSubsMixQuoPanelsCompact("1", {6, 0}), 12, 0},
        {150, sSubsMixQuoPanelsCompact("1", {5, 0}), 15, 0},
        {120, sSubsMixQuoPanelsCompact("1", {2, 0}), 11, 0},
        {100, sSubsMixQuoPanelsCompact("1", {0, 0}), 14, 9},  // at the limit-down
        {5, sSubsMixQuoPanelsCompact("0", {0, 5}), 14, 9},
        {-5, sSubsMixQuoPanelsCompact("-0", {0, 5}), 14, 9},
        {0, "", 0, 0},
    };
    for (const T_Case& c : kCases) {
        std::string s;
        // Starting from -1, a value no case expects, shows up an output the call leaves unwritten.
        int32_t iColor = -1, iBack = -1;
        b.vFormatLimitPriceCell(c.v, s, iColor, iBack);
        EXPECT_EQ(s, c.sText) << c.v;
        EXPECT_EQ(iColor, c.iColor) << c.v;
        EXPECT_EQ(iBack, c.iBack) << c.v;
    }
}

}  // namespace
