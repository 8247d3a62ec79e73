// The router of screen 145 and one run of the stock tick screen.
#include "support/TickTestFixture.h"

#include "foundation/KeyCode.h"
#include "foundation/Channel.h"
#include "kernel/Tick.h"
#include "kernel/TickBackFillQueue.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"

#include <cstring>

using namespace ticktest;

namespace {

struct T_RouteCase {
    const char* pszName;
    uint16_t wKind;
    bool bDynamic;
    int32_t iRow;        // -1: no name-table row
    bool bFutures;       // the key belongs to 台指 or 摩根
    bool bBind;          // the tick list binds
    const char* pszEntry;  // registered entry and its answer
    int32_t iEntryResult;
    int32_t iExpected;
    const char* pszRun;  // the entry that ran, or ""
};

const T_RouteCase kRoutes[] = {
    {"Kind6GoesToTheQuoteMainScreen", 6, false, 3, false, true, "", 0, 144, ""},
    {"IndexRunsItsScreen", 95, false, 3, false, true, "iIndexTickScreen", 542, 542, "iIndexTickScreen"},
    {"IndexWithoutItsScreenStays", 95, false, 3, false, true, "", 0, 144, ""},
    {"EmergingRunsItsScreen", 112, false, 3, false, true, "iEmergingTick", 422, 422, "iEmergingTick"},
    {"EmergingWithoutItsScreenStays", 112, false, 3, false, true, "", 0, 144, ""},
    {"FuturesKeyRunsTheTrendScreen", 0, true, 3, true, true, "RT_TTick", 423, 423, "RT_TTick"},
    {"FuturesKeyWithoutTheTrendScreenStays", 0, true, 3, true, true, "", 0, 144, ""},
    {"OtherDynamicKeyStays", 0, true, 3, false, true, "RT_TTick", 423, 144, ""},
    {"StaticKeyWithoutRowStays", 0, false, -1, false, true, "", 0, 144, ""},
    {"OldFuturesKind3Stays", 3, false, 3, false, true, "", 0, 144, ""},
    {"OldFuturesKind4Stays", 4, false, 3, false, true, "", 0, 144, ""},
    {"UnboundTickListStays", 0, false, 3, false, false, "", 0, 144, ""},
};

class RouteTest : public ::testing::TestWithParam<T_RouteCase> {};

}  // namespace

TEST_P(RouteTest, SendsTheCommodityToItsScreen) {
    const T_RouteCase& c = GetParam();
    C_FakeTickServices svc;
    C_TenRows rows;
    C_TraceLines trace;
    svc.m_bFutures = c.bFutures;
    svc.m_bBind = c.bBind;
    if (*c.pszEntry) svc.m_mEntries[c.pszEntry] = c.iEntryResult;
    C_SHUTTLE nav;
    T_CommodityLocator& t = nav.m_CurStock;
    t.iRow = t.iCurrentRow = c.iRow;
    if (c.bDynamic) {
        t.tKey.abyKey[3] = 0x94;
        t.tKey.abyKey[0] = 7;
    } else {
        t.tKey = ticktest::tKey(c.wKind, 2330);
    }
    EXPECT_EQ(c.iExpected, RT_Tick(&nav));
    EXPECT_EQ(std::string(c.pszRun), svc.m_vRun.empty() ? std::string() : svc.m_vRun.front());
    // None of these cases reaches the stock tick screen.
    EXPECT_FALSE(trace.bHas("[RT_Tick] IN"));
}

INSTANTIATE_TEST_SUITE_P(Routing, RouteTest, ::testing::ValuesIn(kRoutes),
                         [](const auto& i) { return std::string(i.param.pszName); });

class StockTickRunTest : public C_TickScreenTest {};

TEST_F(StockTickRunTest, EscapeLeavesForTheQuoteMainScreenAndDropsTheRegistrations) {
    C_TraceLines trace;
    m_nav.m_CurStock = m_tStock;
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(144, RT_Tick(&m_nav));
    EXPECT_TRUE(trace.bHas("[RT_Tick] IN"));
    EXPECT_TRUE(trace.bHas("[RT_Tick] OUT"));
    EXPECT_EQ((std::vector<int>{1, 0}), m_svc.m_vRegistrations);
    EXPECT_EQ(1, m_svc.m_iStops);
    // Only the market index exists here: it alone is back-filled at set-up.
    EXPECT_TRUE(m_svc.m_vBackFilled.empty());
}

// While trade reports are watched the loop restarts their notice timer
// once and polls their notice routine on every pass; otherwise neither.
TEST_F(StockTickRunTest, TheTradeReportNoticesArePolledOnlyWhileWatched) {
    int nRestarts = 0, nPolls = 0;
    vRegisterEntry("vRestartTradeReportNotice", [&](T_EntryCall&) { return ++nRestarts, 0; });
    vRegisterEntry("vTradeReportNoticeRoutine", [&](T_EntryCall&) { return ++nPolls, 0; });
    const bool bWas = g_tConfig.bUsedDeal;
    for (bool bWatched : {false, true}) {
        SCOPED_TRACE(bWatched);
        nRestarts = nPolls = 0;
        g_tConfig.bUsedDeal = bWatched;
        m_nav.m_CurStock = m_tStock;
        m_pHost->vPost(KEY_ESC);
        EXPECT_EQ(144, RT_Tick(&m_nav));
        EXPECT_EQ(bWatched ? 1 : 0, nRestarts);
        if (bWatched) EXPECT_GE(nPolls, 1);
        else EXPECT_EQ(0, nPolls);
    }
    g_tConfig.bUsedDeal = bWas;
    vRegisterEntry("vRestartTradeReportNotice", {});
    vRegisterEntry("vTradeReportNoticeRoutine", {});
}

TEST_F(StockTickRunTest, ClosingLeavesAtOnceWithoutDroppingTheRegistrations) {
    m_nav.m_CurStock = m_tStock;
    m_pHost->vPost(KEY_CLOSING);
    EXPECT_EQ(101, RT_Tick(&m_nav));
    EXPECT_EQ((std::vector<int>{1}), m_svc.m_vRegistrations);
}

TEST_F(StockTickRunTest, ExistingReferenceIndexesAreBackFilledAtSetUp) {
    m_svc.m_mIndexes["1000"] = T_OverlayIndex{1700000, 1710000, 1690000};
    m_svc.m_mIndexes["121"] = T_OverlayIndex{10000, 10100, 9900};
    m_svc.m_sSector = "121";
    auto p = pScreen();
    EXPECT_EQ((std::vector<std::string>{"1000", "121"}), m_svc.m_vBackFilled);
    EXPECT_EQ("1000", p->m_asReference[0]);
}

// Ctrl+B asks again from the first tick each time, even twice within a
// minute: the stock and each existing reference index, forced; the set-up's
// requests are normal ones.
TEST_F(StockTickRunTest, CtrlBTwiceSendsTwoForcedRequests) {
    m_svc.m_mIndexes["1000"] = T_OverlayIndex{1700000, 1710000, 1690000};
    m_svc.m_mIndexes["121"] = T_OverlayIndex{10000, 10100, 9900};
    m_svc.m_sSector = "121";
    auto p = pScreen();
    EXPECT_TRUE(m_svc.m_vForcedIndexBackFills.empty());
    EXPECT_EQ(0, m_svc.m_iForcedStockBackFills);
    EXPECT_EQ(-1, p->iHandleKey(578));
    m_pHost->m_clock.m_dwTick += 1000;
    EXPECT_EQ(-1, p->iHandleKey(578));
    EXPECT_EQ(2, m_svc.m_iForcedStockBackFills);
    // The market index and the sector index, each once a press.
    EXPECT_EQ((std::vector<std::string>{"1000", "121", "1000", "121"}), m_svc.m_vForcedIndexBackFills);
}

// A tick handle without a tick container asks for nothing and says so.
TEST(TickBackFill, AHandleWithoutTicksTracesAndQueuesNothing) {
    struct C_Queue : N_ApKernel::I_TickBackFillQueue {
        int n = 0;
        void vQueue(N_System::N_Memory::C_SharePtr<N_ApKernel::T_TickData>, const char*) override { ++n; }
    } q;
    N_ApKernel::vSetTickBackFillQueue(&q);
    C_TraceLines trace;
    N_ApKernel::C_Tick h;
    h.vForEachTickData("強迫回補");
    N_ApKernel::vSetTickBackFillQueue(nullptr);
    EXPECT_TRUE(trace.bHas("沒有 construct Tick"));
    EXPECT_EQ(0, q.n);
}

TEST_F(StockTickRunTest, AnOtcStockTakesTheOtcIndex) {
    m_tStock.tKey = ticktest::tKey(1, 6488);
    auto p = pScreen();
    EXPECT_EQ("4000", p->m_asReference[0]);
    EXPECT_EQ("4000", p->m_asReference[2]);
}

TEST_F(StockTickRunTest, ModeCountFollowsTheOldStyleQuote) {
    m_svc.m_bOldStyle = true;
    EXPECT_EQ(4, pScreen()->m_iModeCount);
    m_svc.m_bOldStyle = false;
    EXPECT_EQ(3, pScreen()->m_iModeCount);
}

TEST_F(StockTickRunTest, ReloadOfTheListedKernelRebuildsInTheSameRun) {
    C_TraceLines trace;
    m_nav.m_CurStock = m_tStock;
    N_System::N_Channel::C_Channel out;
    out.iOpenBroadcaster("需要重新Reload的Kernel");
    // The first poll is the set-up's; the loop listens from the second on.
    m_svc.m_fnOnPoll = [&](int n) {
        if (n != 2) return;
        for (const char* s : {"台灣期貨", "台灣上市"}) out.iSend(s, static_cast<int>(std::strlen(s)) + 1);
    };
    m_svc.m_iClearing = 7;
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(144, RT_Tick(&m_nav));
    EXPECT_TRUE(trace.bHas("[台灣上市] 異動 走勢圖重畫[7,7]"));
    EXPECT_FALSE(trace.bHas("[台灣期貨]"));
    out.vClose();
}
