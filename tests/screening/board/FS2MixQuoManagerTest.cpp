// The screened-stock board's manager over the program's listed-stock kernel
// fed by the test quote server's market, with its outside steps recorded by
// fake services: the list keys and their files, the combined and full
// layouts and Shift+F3 by focus, sorting by a header and back, a board of
// zero rows, saving to a potential group, the keys that leave, "R" by
// trading hours, the refresh dialog's values, the gold stocks over a fake
// alarm source, and Shift+F11's page argument.
#include "screening/board/FS2MixQuoManager.h"

#include "support/FrameTestServices.h"
#include "support/GuiTestScreen.h"
#include "support/TraceCapture.h"
#include "decode/StockNameLookup.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "feed/ServerEventLinks.h"
#include "frame/ScreenFrame.h"
#include "gui/GridViewEntity.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/StockDerivedThreads.h"
#include "markets/stock/StockKernelAEntity.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "platform/ThreadSys.h"
#include "platform/WinPath.h"
#include "quoteserver/MarketData.h"
#include "screening/board/FS2QuoData.h"
#include "screening/board/FS2QuoSettings.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "screening/board/FS2TekAnalysis.h"
#include "shell/ExitCheck.h"
#include "shell/ShellState.h"
#include "shell/SystemConfig.h"
#include "support/TempRootFolder.h"
#include "shell/ScreenEntries.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

using namespace N_FS2MixQuo;
using N_ApKernel::N_Kernel::C_KernelStockA;
using N_QuoteServer::C_MarketData;
using N_QuoteServer::T_Packet;

// Stands in for the older packet handling: it takes no packet and reports no request to clear or
// reconnect.
class C_BoardMgrNoLegacy : public N_Feed::I_LegacyPackets {
public:
    int iProcessLegacyPacket(const uint8_t*, int) override { return 0; }
    bool bTakeApClearRequest() override { return false; }
    bool bTakeReconnectRequest() override { return false; }
};

// Swallows the kernel's requests to its derived worker threads, so bInitial and the packets played
// in leave no such work running behind a test.
class C_BoardMgrNoThreads : public N_ApKernel::N_Kernel::I_StockDerivedThreads {
public:
    void vSetCodes(const std::vector<std::string>&) override {}
    void vRestartHisData() override {}
    void vRestartChipAnalysis() override {}
    void vSetReloadFlag(const std::string&) override {}
};

// Deriving gives the tests a way to put a kernel into the base's m_vKernels directly. The pointer
// is stored as it is.
class C_BoardMgrKernels : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

T_StockInfoKeys tBoardMgrKey(uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, wCode);
    return k;
}

// The fake records this number when the board chooses the self-select list, and the F3 case
// expects it.
constexpr int kSelfSelectType = 5;

// What the board asked of the world.
struct T_BoardMgrLog {
    std::vector<std::string> vLoaded;
    // The list files the fake can load, by name. A name missing here is a file that does not load.
    std::map<std::string, std::vector<T_StockInfoKeys>> mLists;
    std::vector<std::pair<std::string, size_t>> vSaved;
    std::vector<int> vQuoTypes;
    std::vector<std::pair<std::string, std::string>> vPages;
    std::vector<std::pair<std::string, bool>> vRequests;
    std::vector<int32_t> vTyped;
    std::vector<std::string> vLinked;   // the key texts sent to the linked screens
    // Answers set by a test before it sends a key; the fake hands them back in place of the code
    // entry and the menu.
    int32_t iTypedAnswer = 0;
    int iMenuAnswer = 0;
    int iMenus = 0;
    int iAlarmSetups = 0;
    int iNews = 0;
    bool bEstimate = false;
    int32_t iColumnAnswer = 1;
    int iColumnsDropped = 0;   // columns the fake dialog takes off the grid before it answers
    int iColumnDialogs = 0;
    bool bAskAnswer = true;
    int32_t iAskValue = 0;
    // The board's clock. It stands still unless a test moves it, which makes the refresh timer
    // exact.
    uint32_t dwNow = 1000;
};

// Writes what the board asks for into the fixture's log and answers from it. The log is held by
// reference, so it has to outlive the board that owns this object.
class C_BoardMgrServices : public I_FS2BoardServices {
public:
    explicit C_BoardMgrServices(T_BoardMgrLog& r) : m_r(r) {}
    uint32_t dwNow() override { return m_r.dwNow; }
    void vSetQuoType(int iType) override { m_r.vQuoTypes.push_back(iType); }
    // The self-select list chosen: the kind a list of stocks gives.
    void vSelectUserStockList() override { m_r.vQuoTypes.push_back(kSelfSelectType); }
    void vOpenWebPage(const std::string& sPage, const std::string& sText) override { m_r.vPages.emplace_back(sPage, sText); }
    void vSendLinkage(const std::string& sKeyText) override { m_r.vLinked.push_back(sKeyText); }
    // Returns the prepared answer at once. A menu item is the character of its key, and 0 means
    // that nothing was chosen.
    int iRunMenu(const std::string&, bool, int, int) override {
        ++m_r.iMenus;
        return m_r.iMenuAnswer;
    }
    // Keeps the file name and the number of keys; the keys themselves are not recorded.
    bool bSaveGroup(const std::string& sFile, const std::vector<T_StockInfoKeys>& v) override {
        m_r.vSaved.emplace_back(sFile, v.size());
        return true;
    }
    // The name is logged before the lookup, so a list that fails to load is recorded as well. In
    // that case v is left untouched.
    bool bLoadList(const std::string& sFile, std::vector<T_StockInfoKeys>& v) override {
        m_r.vLoaded.push_back(sFile);
        auto it = m_r.mLists.find(sFile);
        if (it == m_r.mLists.end()) return false;
        v = it->second;
        return true;
    }
    // The value is written even when the answer is a cancel, so the caller has to go by the result
    // and not by the number.
    bool bAskMinutes(int32_t& i) override {
        i = m_r.iAskValue;
        return m_r.bAskAnswer;
    }
    bool bHasVolumeEstimate(N_Frame::C_ScreenFrame&) override { return m_r.bEstimate; }
    void vAlarmSetup() override { ++m_r.iAlarmSetups; }
    int32_t iKeyInCode(int32_t iKey, C_SHUTTLE*) override {
        m_r.vTyped.push_back(iKey);
        return m_r.iTypedAnswer;
    }
    // Takes columns off the end of the board's real grid before it answers. After a cancel, the
    // grid has already changed and the board has to put the layout back.
    int32_t iRunColumnDialog(N_GUI::N_Controls::C_GridView& g, N_GUI::N_Controls::C_GridView::I_Data&) override {
        ++m_r.iColumnDialogs;
        std::vector<N_GUI::N_Controls::T_GridColumn>& v = *g.m_pEntity->pGetColumns();
        for (int i = 0; i < m_r.iColumnsDropped && !v.empty(); ++i) v.pop_back();
        return m_r.iColumnAnswer;
    }
    void vRequestCurStatus(const T_StockInfoKeys& k, bool bFutures) override {
        m_r.vRequests.emplace_back(T_StockInfoKeys::sKeyText(k), bFutures);
    }

private:
    T_BoardMgrLog& m_r;
};

class C_BoardMgrGold : public I_FS2GoldSource {
public:
    bool bLoadGroups(std::vector<T_FS2GoldGroup>& v) override {
        v = m_vGroups;
        return true;
    }
    // Appends the matching hits in the order the test listed them. Sorting and dropping duplicates
    // is left to the board.
    void vConditionHits(const std::string& s, std::vector<T_FS2GoldHitRow>& v) override {
        for (const T_FS2GoldHitRow& r : m_vHits)
            if (r.sCondition == s) v.push_back(r);
    }
    // Counts the entries whose flag is set; entries with a false flag stay in the map but do not
    // count.
    int iCountGoldHits() override {
        int n = 0;
        for (const auto& [c, m] : m_tMap)
            for (const auto& [k, b] : m) n += b ? 1 : 0;
        return n;
    }
    T_FS2GoldHitMap tCopyGoldHits() override { return m_tMap; }
    void vReplaceGoldHits(const T_FS2GoldHitMap& t) override { m_tMap = t; }
    std::string sAlarmKeysText() override { return {}; }

    std::vector<T_FS2GoldGroup> m_vGroups;
    std::vector<T_FS2GoldHitRow> m_vHits;
    T_FS2GoldHitMap m_tMap;
};

// An empty control in the tick panel's place. The counter goes up by one for a commodity and back
// to 0 for null, so a test can tell a bound panel from a cleared one.
class C_BoardMgrTick : public I_FS2TickPanel {
public:
    explicit C_BoardMgrTick(int& rBound) : m_rBound(rBound) {}
    N_GUI::C_Control& rControl() override { return m_oArea; }
    void vSetCommodity(const C_Commodity* p) override { m_rBound = p ? m_rBound + 1 : 0; }
    bool bDetailView() const override { return false; }

private:
    N_GUI::C_Control m_oArea;
    int& m_rBound;
};

class FS2MixQuoManagerTest : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        // The host clock is set to the same day as the date packet played below.
        m_pHost->m_clock.m_tLocal = N_Platform::T_LocalTime{2026, 12, 17, 10, 0, 0, 0, 4};
        vMakeRoot();
        // These two are program-wide and may still hold what an earlier test left in them.
        g_tCycle.byLayoutReload = 0;
        g_bExitAll = false;
        N_Feed::rServerEventLinks().pLegacy = &m_oLegacy;
        const std::vector<uint8_t> v = m_market.vNameTable();
        // The stream is a temporary: it closes, and so flushes, at the end of this statement,
        // before the table is loaded. The loader is given the bare file name, so the temporary
        // root has to exist by now.
        std::ofstream(m_sRoot + "/XNAME8.STK", std::ios::binary)
            .write(reinterpret_cast<const char*>(v.data()), std::streamsize(v.size()));
        ASSERT_TRUE(bLoadStockNameTable("XNAME8.STK"));
        N_ApKernel::N_Kernel::vInstallStockNameDirectory();
        m_pListed = std::make_unique<C_KernelStockA>();
        // The derived threads are replaced before bInitial, while the kernel has not been started
        // yet.
        m_pListed->pGetEntity()->vSetDerived(nullptr, &m_oThreads);
        m_pListed->pGetEntity()->vSetTradingMinutes([] { return 270; });
        ASSERT_TRUE(m_pListed->pGetEntity()->bInitial("讀寫"));
        m_manager.vAdd(m_pListed.get());
        N_ApKernel::vSetLookupManager(&m_manager);
        vPlay(C_MarketData::oDatePacket(2026, 12, 17));
        for (const T_Packet& p : m_market.vSnapshot()) vPlay(p);
        // The tick panel's slot holds a panel that records what the board hands it.
        vSetFS2TickPanelFactory([this] { return std::make_unique<C_BoardMgrTick>(m_iTickBound); });
        // 2330 stands before 2317 on purpose of contrast: the list order differs from the code
        // order, so a sort can be seen. USERST4.DAT and FS_STK05.dat are left out and fail to
        // load.
        m_log.mLists["FS_STK09.dat"] = {tBoardMgrKey(2330), tBoardMgrKey(2317)};
        m_log.mLists["FS_STK.DAT"] = {tBoardMgrKey(2317)};
        m_log.mLists["USERST9.DAT"] = {tBoardMgrKey(2330)};
        // The news viewer the shared Ctrl+N opens.
        vRegisterEntry("vShowRealtimeNewsViewer", [this](T_EntryCall&) {
            ++m_log.iNews;
            return 0;
        });
    }
    // The entry and the panel factory hold lambdas over this fixture, so they are replaced first.
    // The board goes while the lookup and the kernel still stand; then the lookup is cleared, and
    // the kernel is destroyed last of the three.
    void TearDown() override {
        vRegisterEntry("vShowRealtimeNewsViewer", {});
        vSetFS2GoldSource(nullptr);
        vSetFS2TickPanelFactory(nullptr);
        m_pBoard.reset();
        N_ApKernel::vSetLookupManager(nullptr);
        m_pListed.reset();
        N_Feed::rServerEventLinks().pLegacy = nullptr;
        vRemoveRoot();
        guitest::C_GuiScreenTest::TearDown();
    }
    // Packets the listed-stock kernel does not take are dropped without a failure.
    void vPlay(const T_Packet& p) {
        if (C_KernelStockA::bTakesPacket(p.data(), static_cast<int>(p.size())))
            m_pListed->vProcessPacket(p.data(), static_cast<int>(p.size()));
    }
    // Builds the board on first use, so a test can set the log, the settings file or the gold
    // source beforehand. After m_pBoard.reset() the next call opens a new board. The grid gets the
    // focus because Shift+F3 and typed digits depend on it.
    C_FS2MixQuoManager& rBoard() {
        if (!m_pBoard) {
            m_pBoard = std::make_unique<C_FS2MixQuoManager>(&m_nav, std::make_unique<C_BoardMgrServices>(m_log), true);
            m_pBoard->m_oGrid.vSetFocus(true);
        }
        return *m_pBoard;
    }
    // Offers the key to the common keys first and to the grid's keys if they return 0. The panel
    // with the focus plays no part here.
    int32_t iGridKey(int32_t k) {
        N_GUI::T_GuiEvent ev;
        ev.iCode = k;
        int32_t r = rBoard().iCommonKey(&ev);
        return r != 0 ? r : rBoard().iGridKey(&ev);
    }
    // Sends the key through the board's full dispatch, where the focus counts. Tests of focus and
    // of leaving the board use this one.
    int32_t iKey(int32_t k) {
        N_GUI::T_GuiEvent ev;
        ev.iCode = k;
        return rBoard().iDispatchInput(&ev);
    }
    // The input codes from top to bottom, as the data now orders them, so sorting and reloading
    // show up in the result.
    std::vector<std::string> vRowCodes() {
        std::vector<std::string> v;
        C_FS2QuoData& d = *rBoard().m_pData;
        for (int32_t i = 0; i < d.iGetRowCount(); ++i)
            v.push_back(static_cast<T_FS2QuoRow*>(d.pGetRow(i))->sText(T_FS2QuoRow::kInputCode));
        return v;
    }
    std::string sNameTitle() { return rBoard().m_oGrid.m_pEntity->m_tLeaderColumn.HeaderText; }
    // A panel belongs to the current layout while it is in the board's control list; a panel taken
    // out still exists.
    bool bAttached(N_GUI::C_Control* p) {
        auto& v = rBoard().m_vControls;
        return std::find(v.begin(), v.end(), p) != v.end();
    }

    // The board is declared last and so would be destroyed first, ahead of the log, the navigator
    // and the kernel it works with.
    C_BoardMgrNoLegacy m_oLegacy;
    C_BoardMgrNoThreads m_oThreads;
    C_MarketData m_market{7};
    std::unique_ptr<C_KernelStockA> m_pListed;
    C_BoardMgrKernels m_manager;
    C_SHUTTLE m_nav;
    T_BoardMgrLog m_log;
    int m_iTickBound = 0;   // commodities handed to the tick panel since it was last cleared
    std::unique_ptr<C_FS2MixQuoManager> m_pBoard;
};

TEST_F(FS2MixQuoManagerTest, ListKeysNameTheirFilesAndTitles) {
    struct T_Case {
        int32_t iKey;
        const char* pszFile;
        const char* pszTitle;
        size_t uRows;
    };
    // A digit means the list one below it, and 0 counts as ten: Ctrl+0 reads number 09, Alt+5
    // number 4, and Ctrl+1 the file without a number. Alt+5 has no file in the fake, and the board
    // then shows zero rows instead of keeping the previous ones.
    const T_Case k[] = {{KEY_CTRL | '0', "FS_STK09.dat", "潛力10", 2},
                        {KEY_CTRL | '1', "FS_STK.DAT", "潛力01", 1},
                        {KEY_ALT | '0', "USERST9.DAT", "自選10", 1},
                        {KEY_ALT | '5', "USERST4.DAT", "自選05", 0}};
    for (const T_Case& c : k) {
        m_log.vLoaded.clear();
        EXPECT_EQ(iGridKey(c.iKey), 0);
        // In the first case the board is built inside iGridKey, after the log was cleared. The
        // exact match therefore also shows that opening the board reads no list file.
        EXPECT_EQ(m_log.vLoaded, std::vector<std::string>{c.pszFile}) << c.pszFile;
        EXPECT_EQ(sNameTitle(), c.pszTitle);
        EXPECT_EQ(vRowCodes().size(), c.uRows) << c.pszFile;
        EXPECT_FALSE(rBoard().m_tSettings.bGoldMode);
    }
    // "~" back to the gold stocks: no list file is read.
    m_log.vLoaded.clear();
    iGridKey('~');
    EXPECT_TRUE(rBoard().m_tSettings.bGoldMode);
    EXPECT_EQ(sNameTitle(), "黃金股");
    EXPECT_TRUE(m_log.vLoaded.empty());
}

TEST_F(FS2MixQuoManagerTest, CombinedAndFullLayoutsAndShiftF3ByFocus) {
    C_FS2MixQuoManager& b = rBoard();
    const int32_t W = b.m_iScreenWidth, H = b.m_iBoardHeight;
    ASSERT_GT(H, 0);
    // Half the width is rounded up and half the height down: 801 by 601 would give 401 and 300.
    // The grid then starts at 601 - 300 + 2 = 303 and keeps a margin of 2 on its sides, which
    // takes 4 off its width and height.
    const int32_t W2 = (W + 1) / 2;
    EXPECT_EQ(b.m_oGrid.m_iX, 2);
    EXPECT_EQ(b.m_oGrid.m_iY, H - H / 2 + 2);
    EXPECT_EQ(b.m_oGrid.m_iWidth, W2 - 4);
    EXPECT_EQ(b.m_oGrid.m_iHeight, H / 2 - 4);
    EXPECT_EQ(b.m_pTek->m_iOuterHeight, H / 2 + 2);
    EXPECT_TRUE(bAttached(b.m_pTek.get()));
    iKey(KEY_SHIFT | KEY_F3);
    EXPECT_EQ(b.m_tSettings.iScreenMode, 1);
    // The full layout gives the grid the whole board less the same margin, and the checks below
    // see the chart and tick panels leave the control list.
    EXPECT_EQ((T_FS2Rect{b.m_oGrid.m_iX, b.m_oGrid.m_iY, b.m_oGrid.m_iWidth, b.m_oGrid.m_iHeight}),
              (T_FS2Rect{2, 2, W - 4, H - 4}));
    EXPECT_FALSE(bAttached(b.m_pTek.get()));
    EXPECT_FALSE(bAttached(&b.m_pTick->rControl()));
    iKey(KEY_SHIFT | KEY_F3);
    EXPECT_EQ(b.m_tSettings.iScreenMode, 0);
    EXPECT_TRUE(bAttached(b.m_pTek.get()));
    // From the chart panel the board stays combined.
    b.m_pTek->vSetFocus(true);
    // Guards the last step: if the chart had not taken the focus from the grid, the key would
    // switch the layout and test something else.
    ASSERT_FALSE(b.m_oGrid.m_pEntity->m_bFocus);
    iKey(KEY_SHIFT | KEY_F3);
    EXPECT_EQ(b.m_tSettings.iScreenMode, 0);
}

TEST_F(FS2MixQuoManagerTest, SortByCodeAscendingThenBackToTheListOrder) {
    iGridKey(KEY_CTRL | '0');
    ASSERT_EQ(vRowCodes(), (std::vector<std::string>{"2330", "2317"}));
    // Loading the list also handed the commodity of the cursor row to the tick panel and the
    // chart.
    EXPECT_GT(m_iTickBound, 0);
    EXPECT_TRUE(rBoard().m_pTek->m_bBound);
    // The first choice of the code column sorts ascending. Choosing it again drops the sort: the
    // rows return to the file's order and the sort column goes back to the name column.
    rBoard().vChangeSortColumn("代碼");
    EXPECT_EQ(vRowCodes(), (std::vector<std::string>{"2317", "2330"}));
    EXPECT_EQ(rBoard().m_tSettings.sSortColumn, "代碼");
    rBoard().vChangeSortColumn("代碼");
    EXPECT_EQ(vRowCodes(), (std::vector<std::string>{"2330", "2317"}));
    EXPECT_EQ(rBoard().m_tSettings.sSortColumn, "名稱");
    // Descending by the total volume, whatever it is.
    rBoard().vChangeSortColumn("總量");
    const auto* r0 = static_cast<T_FS2QuoRow*>(rBoard().m_pData->pGetRow(0));
    const auto* r1 = static_cast<T_FS2QuoRow*>(rBoard().m_pData->pGetRow(1));
    // The volumes come from the generated market, so the check allows equal ones and names no row.
    EXPECT_GE(r0->iValue(T_FS2QuoRow::kTotalVolume), r1->iValue(T_FS2QuoRow::kTotalVolume));
}

TEST_F(FS2MixQuoManagerTest, ZeroRowsAreHarmlessAndSaveAnEmptyGroup) {
    iGridKey(KEY_ALT | '5');
    ASSERT_EQ(rBoard().m_pData->iGetRowCount(), 0);
    // The sort column is set directly, so that bSortRows has a column to sort by and still reports
    // false for want of rows.
    rBoard().m_tSettings.sSortColumn = "代碼";
    EXPECT_FALSE(rBoard().bSortRows());
    rBoard().vChangeSortColumn("成交");
    rBoard().iSelectCurrentStock();
    rBoard().vStoreListToShuttle();
    // Without a row there is no commodity: the chart is unbound and the tick panel was last given
    // null.
    EXPECT_FALSE(rBoard().m_pTek->m_bBound);
    EXPECT_EQ(m_iTickBound, 0);
    iGridKey(KEY_CTRL | 'B');
    EXPECT_TRUE(m_log.vRequests.empty());
    EXPECT_EQ(iGridKey(KEY_ENTER), 0);
    EXPECT_EQ(iGridKey(KEY_F8), 0);
    // Menu item '0' is FS_STK.DAT. The empty list is still written, with zero keys, rather than
    // skipped.
    m_log.iMenuAnswer = '0';
    iGridKey('V');
    ASSERT_EQ(m_log.vSaved.size(), 1u);
    EXPECT_EQ(m_log.vSaved[0], (std::pair<std::string, size_t>{"FS_STK.DAT", 0}));
}

TEST_F(FS2MixQuoManagerTest, SaveMenuItemsWriteTheirGroupInDisplayOrder) {
    iGridKey(KEY_CTRL | '0');
    struct T_Case {
        int iAnswer;
        const char* pszFile;
    };
    // The menu counts from zero, unlike the list keys: item '1' writes FS_STK01.dat, whereas
    // Ctrl+1 reads FS_STK.DAT. The last answer is the number 0, not the character, and saves
    // nothing.
    for (const T_Case& c : {T_Case{'9', "FS_STK09.dat"}, T_Case{'1', "FS_STK01.dat"}, T_Case{0, nullptr}}) {
        m_log.vSaved.clear();
        m_log.iMenuAnswer = c.iAnswer;
        iGridKey('V');
        if (!c.pszFile) EXPECT_TRUE(m_log.vSaved.empty());
        else EXPECT_EQ(m_log.vSaved, (std::vector<std::pair<std::string, size_t>>{{c.pszFile, 2}}));
    }
}

TEST_F(FS2MixQuoManagerTest, KeysThatLeaveAndTheirQuoteTypes) {
    iGridKey(KEY_CTRL | '0');
    struct T_Case {
        int32_t iKey;
        int32_t iResult;
        int iQuoType;   // -1 none
    };
    // Sending a key returns the code of the screen to go to and leaves the board usable, so one
    // board serves the whole table. Where a quote type is expected, it has to be written exactly
    // once.
    const T_Case k[] = {{'G', 324, -1},          {KEY_ESC, 101, 26},          {KEY_ENTER, 145, 26},
                        {KEY_F8, 172, 26},       {KEY_F4, 144, 1},            {KEY_F3, 144, kSelfSelectType},
                        {KEY_SHIFT | KEY_F6, 325, -1},
                        {KEY_CTRL | KEY_F8, 471, 16}, {KEY_ALT | KEY_F7, 153, 26}, {KEY_CLOSING, 101, 26}};
    for (const T_Case& c : k) {
        m_log.vQuoTypes.clear();
        EXPECT_EQ(iKey(c.iKey), c.iResult) << c.iKey;
        if (c.iQuoType < 0) EXPECT_TRUE(m_log.vQuoTypes.empty()) << c.iKey;
        else EXPECT_EQ(m_log.vQuoTypes, std::vector<int>{c.iQuoType}) << c.iKey;
    }
    // The count is not cleared between keys: one of the keys above opened the alarm setup, and it
    // did so once.
    EXPECT_EQ(m_log.iAlarmSetups, 1);
    // Ctrl+B asks the current status of the cursor row, a stock.
    iKey(KEY_CTRL | 'B');
    // The request log was not cleared before either, so none of the leaving keys asked for a
    // status. The false marks a stock.
    EXPECT_EQ(m_log.vRequests,
              (std::vector<std::pair<std::string, bool>>{{T_StockInfoKeys::sKeyText(tBoardMgrKey(2330)), false}}));
    // While the program leaves no quote type is written.
    g_bExitAll = true;
    m_log.vQuoTypes.clear();
    EXPECT_EQ(iKey(KEY_ESC), 101);
    EXPECT_TRUE(m_log.vQuoTypes.empty());
    g_bExitAll = false;
}

TEST_F(FS2MixQuoManagerTest, LowerStripCycleAndRefreshDialog) {
    C_FS2MixQuoManager& b = rBoard();
    b.m_tSettings.iLowerMode = 0;
    // Five presses of L go once round the strip's modes and end at the first again.
    for (int i = 0; i < 5; ++i) iKey('L');
    EXPECT_EQ(b.m_tSettings.iLowerMode, 0);
    struct T_Case {
        bool bAnswer;
        int32_t iValue, iMs;
    };
    // Minutes become milliseconds with a minimum of one minute: 0 gives 60000 and 5 gives 300000.
    // The cancelled 9 leaves 300000 in place.
    for (const T_Case& c : {T_Case{true, 0, 60000}, T_Case{true, 5, 300000}, T_Case{false, 9, 300000}}) {
        m_log.bAskAnswer = c.bAnswer;
        m_log.iAskValue = c.iValue;
        // The clock moves 7 for each dialog: 1007, 1014, 1021. The last accepted answer came at
        // 1014, which is the time the timer has to hold afterwards.
        m_log.dwNow += 7;
        iGridKey('T');
        EXPECT_EQ(b.m_tSettings.iRefreshMs, c.iMs) << c.iValue;
    }
    // Re-armed from the accepted answer (the cancelled one left it).
    EXPECT_EQ(b.m_dwArmed, m_log.dwNow - 7);
    // The refresh falls due once more than the interval has passed: not yet at 300000, but at
    // 300001.
    EXPECT_FALSE(b.bRefreshDue(b.m_dwArmed + 300000));
    EXPECT_TRUE(b.bRefreshDue(b.m_dwArmed + 300001));
}

TEST_F(FS2MixQuoManagerTest, RInTradingHoursOutsideGoldModeDoesNothing) {
    iGridKey(KEY_CTRL | '0');
    m_log.bEstimate = true;
    // Loading the list may have shown waiting texts. Emptied here, the record tells whether "R"
    // started any work.
    rBoard().m_vWaitingShown.clear();
    iGridKey('R');
    EXPECT_FALSE(rBoard().m_tSettings.bGoldMode);
    EXPECT_TRUE(rBoard().m_vWaitingShown.empty());
    EXPECT_EQ(vRowCodes().size(), 2u);
    // Outside trading hours "R" switches the gold stocks on and gathers them.
    m_log.bEstimate = false;
    // No gold source is installed in this test; the mode and the title change all the same.
    iGridKey('R');
    EXPECT_TRUE(rBoard().m_tSettings.bGoldMode);
    EXPECT_EQ(sNameTitle(), "黃金股");
}

TEST_F(FS2MixQuoManagerTest, GoldStocksOnceInConditionThenKeyOrder) {
    C_BoardMgrGold gold;
    // The source is a local of this test. TearDown takes the pointer back before it destroys the
    // board.
    vSetFS2GoldSource(&gold);
    const std::string k2330 = T_StockInfoKeys::sKeyText(tBoardMgrKey(2330));
    const std::string k2317 = T_StockInfoKeys::sKeyText(tBoardMgrKey(2317));
    const std::string k1101 = T_StockInfoKeys::sKeyText(tBoardMgrKey(1101));
    gold.m_vGroups = {{"黃金股設定", true, {{"A條件", true}, {"B條件", true}}}};
    // 2330 meets both conditions and is listed under B first. It has to appear once, at its place
    // under A, which comes first in the group; B then adds just 1101.
    gold.m_vHits = {{k2330, "B條件"}, {k1101, "B條件"}, {k2330, "A條件"}, {k2317, "A條件"}};
    iGridKey('R');
    std::vector<std::string> vWant;
    for (const std::string* p : {&k2317, &k2330, &k1101})  // A: 2317 < 2330 by key text; B adds 1101
        vWant.push_back(*p);
    // The expected order follows the key texts themselves, so the test does not depend on how a
    // key is written out.
    if (k2317 > k2330) std::swap(vWant[0], vWant[1]);
    EXPECT_EQ(rBoard().m_tSettings.vGoldKeys, vWant);
    EXPECT_EQ(rBoard().m_pData->iGetRowCount(), 3);
    // Every condition off: nothing changes, one trace line.
    const std::vector<std::string> vBefore = rBoard().m_tSettings.vGoldKeys;
    // The hits are emptied along with the conditions. Had the board gathered anyway, it would end
    // with no rows instead of keeping its three.
    gold.m_vGroups[0].vConditions = {{"A條件", false}, {"B條件", false}};
    gold.m_vHits.clear();
    // Capturing starts after the first "R", so the line found belongs to the second.
    C_TraceCapture trace;
    iGridKey('R');
    EXPECT_EQ(rBoard().m_tSettings.vGoldKeys, vBefore);
    EXPECT_EQ(rBoard().m_pData->iGetRowCount(), 3);
    EXPECT_TRUE(trace.bHasLineStarting("[黃金股設定][vCalculateAlarmCondition] 設定裡面全面條件都沒有on起來，不計算"));
}

TEST_F(FS2MixQuoManagerTest, ShiftF11PassesOnePercentEncodedCode) {
    iGridKey(KEY_CTRL | '1');
    iKey(KEY_SHIFT | KEY_F11);
    ASSERT_EQ(m_log.vPages.size(), 1u);
    EXPECT_EQ(m_log.vPages[0], (std::pair<std::string, std::string>{"基本分析", "2317"}));
    // A code with "&", a space and a double-byte character stays one argument.
    EXPECT_EQ(sFS2PageCode("A& B\xA5\x78"), "A%26%20B%A5x");
    EXPECT_EQ(sFS2PageCode("a/b?c=d"), "a%2Fb%3Fc%3Dd");
}

}  // namespace

namespace {

TEST_F(FS2MixQuoManagerTest, TypedUserKindStaysFromTheGridAndLeavesFromTheTickPanel) {
    iGridKey(KEY_CTRL | '0');
    struct T_Case {
        int32_t iAnswer;
        bool bGrid;
        int32_t iResult;
        bool bQuoType;
    };
    // 305 is handled inside the board when typed from the grid: the result is 0 and no quote type
    // is written. From the tick panel the same answer leaves the board. Answers of 0 and -1 stay
    // in both.
    const T_Case k[] = {{305, true, 0, false}, {305, false, 305, true}, {145, true, 145, true},
                        {0, true, 0, false},   {-1, false, 0, false}};
    for (const T_Case& c : k) {
        m_log.iTypedAnswer = c.iAnswer;
        m_log.vQuoTypes.clear();
        m_log.vTyped.clear();
        EXPECT_EQ(rBoard().iTypedCode('2', c.bGrid), c.iResult) << c.iAnswer << c.bGrid;
        EXPECT_EQ(m_log.vTyped, std::vector<int32_t>{'2'});
        EXPECT_EQ(m_log.vQuoTypes.empty(), !c.bQuoType) << c.iAnswer << c.bGrid;
    }
    // 305 from the grid made the navigator list the fifth user kind (KINDST4.DAT).
    EXPECT_EQ(m_nav.rActive().m_iCategory, 4);
    // From the grid a digit starts the entry.
    m_log.iTypedAnswer = 0;
    m_log.vTyped.clear();
    // This goes through the full dispatch and not through iTypedCode, so it shows that the focused
    // grid passes a digit on.
    EXPECT_EQ(iKey('7'), 0);
    EXPECT_EQ(m_log.vTyped, std::vector<int32_t>{'7'});
}

}  // namespace

namespace {

TEST_F(FS2MixQuoManagerTest, CtrlBOnAFuturesRowAsksByTheCurrentCommodityOnly) {
    iGridKey(KEY_CTRL | '0');
    auto* pRow = static_cast<T_FS2QuoRow*>(rBoard().m_pData->pGetRow(0));
    ASSERT_NE(pRow, nullptr);
    // Only the mark on the row is changed; its key is still that of the stock. The request has to
    // take its key from the current commodity and carry the futures flag.
    pRow->m_bFutureB = true;
    iKey(KEY_CTRL | 'B');
    ASSERT_EQ(m_log.vRequests.size(), 1u);
    EXPECT_EQ(m_log.vRequests[0].first, T_StockInfoKeys::sKeyText(*rBoard().m_pCommodity->pGetKey()));
    EXPECT_TRUE(m_log.vRequests[0].second);
    // A current commodity that did not resolve sends nothing and says so.
    rBoard().m_pCommodity = std::make_unique<C_Commodity>(T_StockInfoKeys{});
    C_TraceCapture trace;
    iKey(KEY_CTRL | 'B');
    EXPECT_EQ(m_log.vRequests.size(), 1u);
    EXPECT_TRUE(trace.bHasLineStarting("[FS2MixQuo] Ctrl+B: the futures row"));
}

// "R" asks the frame's index strip: an estimate exists only when the listed
// index has a volume and the estimate is at least 1 and not that volume.
TEST_F(FS2MixQuoManagerTest, ProgramServicesReadTheIndexStripsEstimate) {
    struct T_Case {
        int64_t lVolume, lEstimate;
        bool bWant;
    };
    // An estimate equal to the volume of 500 says nothing new and counts as none, as does an
    // estimate of 0. With 500 traded, 900 is accepted, but the same 900 is refused while the
    // volume is 0.
    const T_Case k[] = {{0, 900, false}, {500, 0, false}, {500, -1, false}, {500, 900, true}};
    for (const T_Case& c : k) {
        // The fake services stand before the frame is built and are new for each case, so no
        // record value remains from the one before.
        frametest::C_FakeFrameServices fake;
        fake.pRecord("1000")->mValues["成交量"] = c.lVolume;
        fake.m_lEstimate = c.lEstimate;  // -1: the estimate is the volume itself
        N_Frame::C_ScreenFrame frame;
        EXPECT_EQ(pMakeProgramBoardServices()->bHasVolumeEstimate(frame), c.bWant) << c.lVolume << " " << c.lEstimate;
    }
}

// The linked screens hear of the cursor row only with the linkage switch on
// and a row there; the program sends the tick screen's and the chart's texts.
TEST_F(FS2MixQuoManagerTest, LinkageOnlyWithTheSwitchAndARow) {
    struct T_Case {
        bool bOn;
        int32_t iListKey;
        std::vector<std::string> vWant;
    };
    const T_Case k[] = {
        {true, KEY_CTRL | '0', {T_StockInfoKeys::sKeyText(tBoardMgrKey(2330))}},
        {false, KEY_CTRL | '0', {}},
        {true, KEY_CTRL | '5', {}},   // FS_STK05.dat: no rows
    };
    // The switch is program-wide; its old value is put back at the end of the test.
    const bool bWas = g_tConfig.bQuoControl;
    for (const T_Case& c : k) {
        SCOPED_TRACE(c.iListKey);
        g_tConfig.bQuoControl = c.bOn;
        // Builds the board before the log is cleared, so anything sent while it opens is not
        // counted. What remains is the single message of the list switch, for the first row.
        rBoard();
        m_log.vLinked.clear();
        iGridKey(c.iListKey);
        EXPECT_EQ(m_log.vLinked, c.vWant);
    }
    g_tConfig.bQuoControl = true;
    N_System::N_Channel::C_Channel listener;
    // The listener has to be open before the message is sent, so that the channel has someone to
    // deliver to.
    listener.iOpenListener("連動機制#00");
    const std::string sKey = T_StockInfoKeys::sKeyText(tBoardMgrKey(2317));
    pMakeProgramBoardServices()->vSendLinkage(sKey);
    std::vector<std::string> vHeard;
    const unsigned char* p = nullptr;
    int n = 0;
    while (listener.bFront(p, n)) {
        // The bytes are copied out before the message is taken off the queue.
        vHeard.emplace_back(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
        listener.vPopFront();
    }
    // Two messages in this order, the tick screen's and then the chart's. The closing zero byte is
    // part of the length sent, which is why it is appended to the expected text.
    EXPECT_EQ(vHeard, (std::vector<std::string>{"走勢畫面,145," + sKey + '\0', "技術分析," + sKey + '\0'}));
    g_tConfig.bQuoControl = bWas;
}

// A list switch whose worker cannot start leaves the rows as they were,
// shows no waiting text and says why; the next switch loads as usual.
TEST_F(FS2MixQuoManagerTest, AWorkerThatCannotStartSkipsTheJobAndTheBoardGoesOn) {
    iGridKey(KEY_CTRL | '0');
    ASSERT_EQ(vRowCodes(), (std::vector<std::string>{"2330", "2317"}));
    C_TraceCapture trace;
    // The first load may have left waiting texts; from here on the record belongs to the failing
    // switch.
    rBoard().m_vWaitingShown.clear();
    // Makes the next thread creation fail. Setting it back to 0 below lets the last switch start
    // its worker.
    N_Platform::vFailThreadCreations(1);
    iGridKey(KEY_CTRL | '1');
    N_Platform::vFailThreadCreations(0);
    EXPECT_EQ(vRowCodes(), (std::vector<std::string>{"2330", "2317"}));
    EXPECT_TRUE(rBoard().m_vWaitingShown.empty());
    EXPECT_TRUE(trace.bHasLineStarting("[FS2MixQuo] job 4 skipped: the worker thread could not start"));
    iGridKey(KEY_CTRL | '1');
    EXPECT_EQ(vRowCodes(), (std::vector<std::string>{"2317"}));
}

// Double clicks on the frame: a strip's screen is left to with quote type
// 26, the clock row (the marquee) opens the news as Ctrl+N does, anywhere
// else without a chosen row nothing happens; a single press does nothing.
TEST_F(FS2MixQuoManagerTest, DoubleClicksOnTheFrameStripsTheClockRowAndElsewhere) {
    struct T_Case {
        const char* pszWhat;
        int iLowerMode;          // the frame's mode
        int iCode;               // the mouse code
        bool bMarquee;           // in the marquee row, else in the index strip (mode 1) or far off
        int32_t iWant;
        int iNews;
        size_t uQuoTypes;
    };
    const T_Case k[] = {
        {"the index strip", 1, MOUSE_LBUTTON_DBLCLK, false, 142, 0, 1},
        {"the clock row", 3, MOUSE_LBUTTON_DBLCLK, true, 0, 1, 0},
        {"the clock row, pressed once", 3, MOUSE_LBUTTON_DOWN, true, 0, 0, 0},
        {"elsewhere, no row chosen", 0, MOUSE_LBUTTON_DBLCLK, false, 0, 0, 0},
    };
    for (const T_Case& c : k) {
        SCOPED_TRACE(c.pszWhat);
        // Board and log are new for each case. The new log also has no list files, so no row comes
        // from one.
        m_pBoard.reset();
        m_log = T_BoardMgrLog{};
        C_FS2MixQuoManager& b = rBoard();
        // L moves the mode one step on, so the mode before the wanted one is set first: 2 for mode
        // 3, and 4 for mode 0, where the cycle wraps. Going through the key brings the frame
        // along, whose rectangles are read below.
        b.m_tSettings.iLowerMode = c.iLowerMode == 0 ? 4 : c.iLowerMode - 1;
        iKey('L');
        ASSERT_EQ(b.m_pFrame->m_iMode, c.iLowerMode);
        // With a row chosen, a double click elsewhere could act on that row; the last case is
        // about having none.
        b.m_bRowChosen = false;
        N_GUI::T_GuiEvent ev;
        ev.iKind = N_GUI::GUI_EVENT_MOUSE;
        ev.iCode = c.iCode;
        const N_Frame::T_FrameRect& r = c.bMarquee ? b.m_pFrame->m_rcMarquee : b.m_pFrame->m_rcIndex;
        if (c.iLowerMode == 0) {
            ev.iX = 5;
            ev.iY = 5;
        } else {
            // An empty rectangle would put the click outside the strip, so the case stops here if
            // the frame has not laid it out.
            ASSERT_LT(r.left, r.right);
            ev.iX = r.left + 2;
            ev.iY = (r.top + r.bottom) / 2;
        }
        EXPECT_EQ(b.iDispatchInput(&ev), c.iWant);
        EXPECT_EQ(m_log.iNews, c.iNews);
        EXPECT_EQ(m_log.vQuoTypes.size(), c.uQuoTypes);
        if (c.uQuoTypes) EXPECT_EQ(m_log.vQuoTypes[0], 26);
    }
}

// U runs the font dialog for the screen's second size (five rows, saved);
// a confirmed size gives the grid the screen's font size, Esc changes nothing.
TEST_F(FS2MixQuoManagerTest, UChangesTheSecondFontSizeAndTheGridFollows) {
    C_FS2MixQuoManager& b = rBoard();
    ASSERT_TRUE(bSetSecondFontSize(16));
    ASSERT_TRUE(bSetThirdFontSize(16));
    ASSERT_NE(iGetFontSize(), 40);
    // 40 serves as a marker: it is not the screen's font size, so whether the dialog touched the
    // grid can be read from it.
    b.m_oGrid.m_pEntity->vSetAttribute("字型大小", 40);
    // The keys are queued before the dialog runs, because iGridKey returns only after the dialog
    // has ended.
    m_pHost->vPost(KEY_DOWN);
    m_pHost->vPost(KEY_ESC);
    iGridKey('U');
    EXPECT_EQ(b.m_oGrid.m_pEntity->iGetAttribute("字型大小"), 40);
    m_pHost->vPost(KEY_DOWN);
    m_pHost->vPost(KEY_ENTER);
    iGridKey('U');
    // One step down from 16 is 20. The third size keeps its 16, and the grid takes the screen's
    // font size rather than the number chosen in the dialog.
    EXPECT_EQ(iGetSecondFontSize(), 20);
    EXPECT_EQ(iGetThirdFontSize(), 16);
    EXPECT_EQ(b.m_oGrid.m_pEntity->iGetAttribute("字型大小"), iGetFontSize());
}

}  // namespace

namespace {

// The columns of a layout table of FS2Quo.set as the file now holds it; -1
// without the table.
int iStoredColumns(const char* pszTable) {
    C_DataSet ds;
    if (!bLoadFS2QuoFile(ds) || !ds.bHasTable(pszTable)) return -1;
    // The table is read into settings and a grid of its own, so counting the stored columns does
    // not disturb the board.
    T_FS2QuoBoardSettings t;
    N_GUI::N_Controls::C_GridView g;
    C_FS2QuoSettings s(t, *g.m_pEntity);
    if (std::string(pszTable) == kUserTable) s.bReadSettings(ds, true);
    else if (!s.bReadScreenLayout(ds)) return -1;
    return static_cast<int>(g.m_pEntity->pGetColumns()->size());
}

TEST_F(FS2MixQuoManagerTest, ColumnDialogAnswersKeepOrRestoreTheLayout) {
    struct T_Case {
        int32_t iAnswer;
        int iDropped;
        int iGridDelta;   // columns the grid has afterwards against before
        bool bStored;     // both layout tables hold the grid's layout
    };
    // 0 accepts: the two columns stay off and the layout is stored. 1 cancels: they come back and
    // nothing is stored. 2 asks for the defaults: the three dropped columns return, and that
    // layout is stored. 7 is no known answer and is left without effect.
    const T_Case k[] = {{0, 2, -2, true}, {1, 2, 0, false}, {2, 3, 0, true}, {7, 0, 0, false}};
    for (const T_Case& c : k) {
        SCOPED_TRACE(c.iAnswer);
        m_pBoard.reset();
        // The old board is closed before the file is emptied, so the new one opens with the
        // default columns and n is the default count.
        ASSERT_TRUE(bSaveFS2QuoFile(C_DataSet()));  // each case starts from an empty file
        C_FS2MixQuoManager& b = rBoard();
        // v refers to the grid's own column list and follows its changes, while n keeps the count
        // from before the dialog.
        std::vector<N_GUI::N_Controls::T_GridColumn>& v = *b.m_oGrid.m_pEntity->pGetColumns();
        const int n = static_cast<int>(v.size());
        // The fake drops up to three columns; with more than three, the list does not run empty.
        ASSERT_GT(n, 3);
        // 9 differs from the default of 6, so the check at the end shows that the width was really
        // reset.
        b.m_tSettings.iNameWidth = 9;
        m_log.iColumnAnswer = c.iAnswer;
        m_log.iColumnsDropped = c.iDropped;
        EXPECT_EQ(iGridKey('-'), 0);
        EXPECT_EQ(static_cast<int>(v.size()), n + c.iGridDelta);
        if (c.bStored) {
            EXPECT_EQ(iStoredColumns(kUserTable), n + c.iGridDelta);
            EXPECT_EQ(iStoredColumns(kScreenTable), n + c.iGridDelta);
        } else {
            EXPECT_EQ(iStoredColumns(kScreenTable), -1);
        }
        if (c.iAnswer == 2) {
            // The defaults: the name column narrows to 6, left aligned.
            EXPECT_EQ(b.m_tSettings.iNameWidth, 6);
            EXPECT_EQ(b.m_tSettings.iNameStyle, 0);
        }
    }
    // The log is kept across the cases, so one dialog for each of the four adds up here.
    EXPECT_EQ(m_log.iColumnDialogs, 4);
}

// An accepted layout is what the board opens with the next time.
TEST_F(FS2MixQuoManagerTest, AcceptedColumnsReturnWithTheNextBoard) {
    const int n = static_cast<int>(rBoard().m_oGrid.m_pEntity->pGetColumns()->size());
    m_log.iColumnAnswer = 0;
    m_log.iColumnsDropped = 1;
    iGridKey('-');
    // Closing the board leaves just the settings file to carry the layout over to the next one.
    m_pBoard.reset();
    EXPECT_EQ(static_cast<int>(rBoard().m_oGrid.m_pEntity->pGetColumns()->size()), n - 1);
    // A cancel in the new board returns to that layout, not to the defaults.
    m_log.iColumnAnswer = 1;
    m_log.iColumnsDropped = 2;
    iGridKey('-');
    // The cancel has to undo the two columns dropped now and keep the one given up before: n - 1,
    // neither n - 3 nor n.
    EXPECT_EQ(static_cast<int>(rBoard().m_oGrid.m_pEntity->pGetColumns()->size()), n - 1);
}

}  // namespace
