// The real-time message list on a headless screen: the status labels, the
// keys' answers, following the arrivals on the last page only, and the
// colours of a stock and a futures report as drawn.
#include "tradereport/TD_RealTimeLogList.h"

#include "support/GuiTestScreen.h"

#include "foundation/KeyCode.h"
#include "gui/GridViewEntity.h"
#include "platform/WinPath.h"
#include "shell/ScreenEntries.h"
#include "tradereport/DataProcess.h"
#include "tradereport/TdDatagram.h"
#include "tradereport/TradeReportScreens.h"

#include "TdTestBackOffice.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

TEST(TdListStatus, LabelsAndFollowing) {
    struct T_Case {
        int32_t n, s, c, iRemembered;
        const char* pszCount;
        const char* pszPage;
        bool bFollow;
    };
    const T_Case cases[] = {
        {20, 40, 45, 0, "筆數:41~45 / 45", "頁數:3 / 3", true},   // the last page
        {20, 0, 45, 0, "筆數:1~20 / 45", "頁數:1 / 3", true},     // the remembered page
        {20, 20, 40, 1, "筆數:21~40 / 40", "頁數:2 / 3", true},
        {20, 20, 45, 2, "筆數:21~40 / 45", "頁數:2 / 3", false},  // paged away from the end
        {20, 0, 0, 0, "筆數:0~0 / 0", "頁數:1 / 1", true},  // nothing yet: not "1~0"
    };
    for (const T_Case& c : cases) {
        const T_TdListStatus t = tTdListStatus(c.n, c.s, c.c, c.iRemembered);
        EXPECT_EQ(c.pszCount, t.sCount) << c.s << "/" << c.c;
        EXPECT_EQ(c.pszPage, t.sPage) << c.s << "/" << c.c;
        EXPECT_EQ(c.bFollow, t.bFollow) << c.s << "/" << c.c;
    }
    EXPECT_TRUE(tTdListStatus(0, 0, 45, 0).sCount.empty()) << "no rows per page: the labels keep their texts";
}

class TdListScreen : public guitest::C_GuiScreenTest, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeScreen("1280x1024", true);
        vMakeRoot();
        N_Platform::T_LocalTime t;
        t.iYear = 2026;
        t.iMonth = 1;
        t.iDay = 2;
        m_pHost->m_clock.m_tLocal = t;
        m_oSend.iOpenBroadcaster(kTdReportChannel);
    }
    void TearDown() override {
        m_oSend.vClose();
        vRemoveRoot();
        vDropScreen();
    }
    static T_TdReportRecord tStock(int i, const char* pszMarket = "") {
        T_StockDeal d;
        char sz[32];
        std::snprintf(sz, sizeof sz, "09:%02d:%02d", i / 60, i % 60);
        d.sTime = sz;
        d.sMarket = pszMarket;
        const auto p = vStockDeal(d);
        return tMakeTdRecord(p.data(), int(p.size()));
    }
    void vWriteLog(int n) {
        std::filesystem::create_directories(m_sRoot + "/TDLOG");
        std::ofstream out(m_sRoot + "/TDLOG/20260102.LOG", std::ios::binary);
        for (int i = 0; i < n; ++i) out.write(reinterpret_cast<const char*>(tStock(i).abyData), kTdRecordSize);
    }
    void vArrive(const T_TdReportRecord& r) { m_oSend.iSend(r.abyData, kTdRecordSize); }
    // Starts the list as iRun does, without its loop.
    void vOpen(C_TD_RealTimeLogList& l) {
        l.vLayout();
        l.rGrid().vSetFocus(true);
        l.rGrid().vSendKey(KEY_CTRL | KEY_END);
        l.rGrid().vDraw();
        l.vUpdateStatus();  // the first pass moves to the end, the next one shows it
        l.vUpdateStatus();
    }
    // A key as the loop takes it: the list first, then the grid.
    static void vKey(C_TD_RealTimeLogList& l, int32_t iCode) {
        l.iOnKey(iCode);
        l.rGrid().vSendKey(iCode);
        l.vUpdateStatus();
    }
    static int32_t iFirst(C_TD_RealTimeLogList& l) { return l.rGrid().m_pEntity->iGetAttribute("資料顯示起始位置"); }
    static int32_t iPerPage(C_TD_RealTimeLogList& l) { return l.rGrid().m_pEntity->iGetAttribute("資料顯示數量"); }

    N_System::N_Channel::C_Channel m_oSend;
};

TEST_F(TdListScreen, KeysAnswerTheirCodes) {
    struct T_Case {
        int iKey;
        int32_t iAnswer;
    };
    for (const T_Case& c : {T_Case{KEY_ESC, 371}, T_Case{KEY_CLOSING, 101}}) {
        m_pHost->vPost(KEY_PGUP);
        m_pHost->vPost('x');
        m_pHost->vPost(c.iKey);
        EXPECT_EQ(c.iAnswer, iShowTradeReportLogList()) << c.iKey;
    }
}

TEST_F(TdListScreen, ACancelledFontDialogChangesNothing) {
    C_TD_RealTimeLogList l;
    const int32_t iBefore = iGetFontSize();
    m_pHost->vPost('U');
    m_pHost->vPost(KEY_ESC);  // closes the dialog
    m_pHost->vPost(KEY_ESC);  // leaves the list
    EXPECT_EQ(371, l.iRun());
    EXPECT_EQ(iBefore, iGetFontSize());
    EXPECT_EQ(iBefore, l.rGrid().m_pEntity->iGetAttribute("字型大小"));
}

TEST_F(TdListScreen, TheEntryIsRegisteredForCode376AndKeyD) {
    vRegisterTradeReportScreens();
    ASSERT_TRUE(bHasEntry("iShowTradeReportLogList"));
    m_pHost->vPost(KEY_ESC);
    T_Shuttle nav;
    T_EntryCall call;
    call.pszName = "iShowTradeReportLogList";
    call.pNav = &nav;
    EXPECT_EQ(371, iCallService(call, 0));
    EXPECT_EQ(371, nav.iNextCode);
    vRegisterEntry("iShowTradeReportLogList", nullptr);
}

TEST_F(TdListScreen, FollowsArrivalsOnTheLastPageOnly) {
    vWriteLog(45);
    C_TD_RealTimeLogList l;
    vOpen(l);
    const int32_t n = iPerPage(l);
    ASSERT_GT(n, 5);
    ASSERT_LT(n, 45);
    EXPECT_EQ(44 / n * n, iFirst(l)) << "the newest records are in view";
    char sz[64];
    std::snprintf(sz, sizeof sz, "筆數:%d~45 / 45", int(44 / n * n + 1));
    EXPECT_EQ(sz, l.sCountText());
    // Arrivals until a new page begins: the view moves with them.
    const int iMore = n - 45 % n + 1;
    for (int i = 0; i < iMore; ++i) vArrive(tStock(100 + i));
    l.rData().vReceiveReports();
    l.vUpdateStatus();
    ASSERT_EQ(45 + iMore, l.rData().iGetRowCount());
    l.vUpdateStatus();
    EXPECT_EQ((45 + iMore) / n * n, iFirst(l)) << "the arrival at the new page's top is visible";
    EXPECT_EQ(44 / n * n + n, iFirst(l));
    // Paged away: the view stays while records arrive.
    vKey(l, KEY_PGUP);
    const int32_t iAway = iFirst(l);
    EXPECT_LT(iAway, 44 / n * n + n);
    vArrive(tStock(200));
    l.rData().vReceiveReports();
    l.vUpdateStatus();
    l.vUpdateStatus();
    EXPECT_EQ(iAway, iFirst(l));
    // Back on the last page it follows again.
    vKey(l, KEY_CTRL | KEY_END);
    for (int i = 0; i < n; ++i) vArrive(tStock(300 + i));
    l.rData().vReceiveReports();
    l.vUpdateStatus();
    l.vUpdateStatus();
    EXPECT_EQ((l.rData().iGetRowCount() - 1) / n * n, iFirst(l));
}

TEST_F(TdListScreen, DrawsTheTitleAndTheColoursOfAStockAndAFuturesReport) {
    {
        std::filesystem::create_directories(m_sRoot + "/TDLOG");
        std::ofstream out(m_sRoot + "/TDLOG/20260102.LOG", std::ios::binary);
        out.write(reinterpret_cast<const char*>(tStock(1, "店頭").abyData), kTdRecordSize);
        T_FutureDeal f;
        f.sKindText = "市價";
        f.sTime = "093000";
        auto p = vFutureDeal(f);
        out.write(reinterpret_cast<const char*>(tMakeTdRecord(p.data(), int(p.size())).abyData), kTdRecordSize);
        f.sKindText = "沖銷";
        f.sTime = "093100";
        p = vFutureDeal(f);
        out.write(reinterpret_cast<const char*>(tMakeTdRecord(p.data(), int(p.size())).abyData), kTdRecordSize);
    }
    // The screen font of 16: all eight columns fit 1280 pixels.
    ASSERT_TRUE(bSetFontSize(16));
    C_TD_RealTimeLogList l;
    vClear(7);
    vOpen(l);
    ASSERT_EQ(8u, l.rGrid().m_pEntity->m_tCursor.vBlocks.at(0).vRows.at(0).vCells.size());
    const int W = m_pScreen->m_nWidth, H = m_pScreen->m_nHeight;
    const int F = iGetFontSize();
    // The title band: background 4 with the title in colour 14.
    EXPECT_GT(iCount(2, 2, W - 4, int(1.5 * F) - 1, 4), 0);
    EXPECT_GT(iCount(2, 2, W - 4, int(1.5 * F) - 1, 14), 0);
    // Rows by time: the OTC stock's name in 10, then 市價 in 1 and 沖銷 in 4
    // in the kind column, each inside its own cell.
    const auto& vRows = l.rGrid().m_pEntity->m_tCursor.vBlocks.at(0).vRows;
    auto iIn = [&](int iRow, int iCell, int iColor) {
        const auto& r = vRows.at(size_t(iRow)).vCells.at(size_t(iCell)).tRect;
        return iCount(r.x, r.y, r.iRight(), r.iBottom(), iColor);
    };
    EXPECT_GT(iIn(0, 2, 10), 0);
    EXPECT_EQ(0, iIn(1, 2, 10)) << "a futures name is not OTC";
    EXPECT_GT(iIn(1, 6, 1), 0);
    EXPECT_GT(iIn(2, 6, 4), 0);
    EXPECT_EQ(0, iIn(2, 6, 1));
    // The status band: background 1.
    EXPECT_GT(iCount(2, H - F - 2, W - 4, H - 4, 1), 0);
    EXPECT_EQ("筆數:1~3 / 3", l.sCountText());
    EXPECT_EQ("頁數:1 / 1", l.sPageText());
}

}  // namespace
