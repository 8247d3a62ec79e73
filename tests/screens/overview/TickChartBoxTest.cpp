// The tick-chart box: its chart lines over the sessions, its bottom line
// (against a table computed apart from the program), its clocks, and the
// box bound to the world-index and exchange-rate kernels fed by the test
// quote server.
#include "OverviewFixture.h"

#include "kernel/TickBackFillQueue.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/TFEKernel.h"

#include <fstream>
#include <sstream>

using namespace N_Chart;
using namespace overviewtest;

namespace {

// One session 09:00-13:30 with half-hour margins, as normalised.
std::vector<T_TradingSession> vOneSession() { return {{32400, 48600, 1800, 1800}}; }
// 09:00-10:00 and 11:00-13:30, the gap split in two halves.
std::vector<T_TradingSession> vTwoSessions() { return {{32400, 36000, 1800, 1800}, {39600, 48600, 1800, 1800}}; }

// The expected coordinates below follow from this inner size: x is 2 + position * iXScale / 10000,
// where the position is seconds into the day's sessions and every division truncates.
constexpr int kW = 200, kH = 150, kFs = 16;

// Plots ticks with the day's length worked out from the sessions, so a test can't pass a total
// that disagrees with them.
T_TickChartPlot tPlot(const std::vector<T_TickPoint>& v, int32_t ref, const std::vector<T_TradingSession>& s) {
    int32_t iTotal = 0;
    // Margins don't count towards the length: one session gives 16200 seconds, the two-session day
    // 3600 + 9000 = 12600. An empty list leaves 0.
    for (const T_TradingSession& e : s) iTotal += e.iClose - e.iOpen;
    return tPlotTicks(v, ref, s, iTotal, kW, kH, kFs, 2);
}

}  // namespace

// The zero must not become the low either: three ticks give two segments, and the low stays 90.
TEST(TickChartPlot, ZeroPriceIsNeitherDrawnNorCounted) {
    const T_TickChartPlot r = tPlot({{32460, 100}, {32520, 0}, {32580, 90}}, 100, vOneSession());
    ASSERT_TRUE(r.bDrawn);
    EXPECT_EQ(r.iLow, 90);
    EXPECT_EQ(r.iHigh, 100);
    ASSERT_EQ(r.vSegments.size(), 2u);
    // The line goes from the first tick straight to the third.
    EXPECT_EQ(r.vSegments[1].x1, r.vSegments[0].x2);
    // The third tick is 180 seconds after the open at 32400, hence the 180.
    EXPECT_EQ(r.vSegments[1].x2, 2 + 180 * r.iXScale / 10000);
}

// Ticks in the same second share one x, so each price step has to show as a vertical line instead
// of being dropped. Each segment takes its colour from its own step: 100 to 95 falls, 95 to 97
// rises, although 97 is still below the reference.
TEST(TickChartPlot, EqualTimesDrawAVerticalSegment) {
    const T_TickChartPlot r = tPlot({{33000, 100}, {33000, 95}, {33000, 97}}, 100, vOneSession());
    ASSERT_EQ(r.vSegments.size(), 3u);
    // Starts at 1 because the first tick has a segment of its own, with no earlier tick to compare
    // with.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(r.vSegments[i].x1, r.vSegments[i].x2) << i;
        EXPECT_NE(r.vSegments[i].y1, r.vSegments[i].y2) << i;
    }
    EXPECT_EQ(r.vSegments[1].iColor, 11) << "falling";
    EXPECT_EQ(r.vSegments[2].iColor, 12) << "rising";
}

// With half-hour margins the session accepts times from 30600 to 50400. Early times are pulled to
// the start even when they lie before the lead margin, and times in the trail margin are pulled to
// the close, but a time past the trail margin is left out.
TEST(TickChartPlot, MarginsAndTimesBeforeTheOpenAreClamped) {
    struct T_Case {
        const char* psz;
        int32_t iTime;
        int32_t iPosition;  // seconds into the day's sessions; -1 not drawn
    };
    const T_Case kCases[] = {
        {"before the lead margin", 28000, 1}, {"in the lead margin", 31000, 1}, {"at the open", 32400, 1},
        {"an hour in", 36000, 3600},          {"at the close", 48600, 16200}, {"in the trail margin", 49500, 16200},
        {"after the trail margin", 51000, -1},
    };
    for (const T_Case& c : kCases) {
        SCOPED_TRACE(c.psz);
        // A first tick an hour in, then the one of the case.
        const T_TickChartPlot r = tPlot({{36000, 100}, {c.iTime, 101}}, 100, vOneSession());
        // The tick at 36000 keeps its segment, so a count of 1 shows that just the late tick was
        // dropped.
        if (c.iPosition < 0) {
            EXPECT_EQ(r.vSegments.size(), 1u);
            continue;
        }
        ASSERT_EQ(r.vSegments.size(), 2u);
        EXPECT_EQ(r.vSegments[1].x2, 2 + c.iPosition * r.iXScale / 10000);
        EXPECT_LE(r.vSegments[1].x2, 2 + kW);
    }
}

// The closed hour between the sessions takes no width: 39600 opens the second session and sits at
// position 3600, the first one's length. The close at 48600 is 3600 + 9000 = 12600.
TEST(TickChartPlot, SecondSessionStartsAtTheFirstOnesLength) {
    const T_TickChartPlot r = tPlot({{35000, 100}, {39600, 102}, {48600, 101}}, 100, vTwoSessions());
    ASSERT_EQ(r.vSegments.size(), 3u);
    // 2000000 / 12600 truncates to 158. The second session then starts at x = 2 + 56 = 58 and the
    // day ends at 2 + 199 = 201, within the limit of 202.
    EXPECT_EQ(r.iXScale, kW * 10000 / 12600);
    EXPECT_EQ(r.vSegments[1].x2, 2 + 3600 * r.iXScale / 10000);
    // The day's last tick ends the chart, inside the inner width.
    EXPECT_EQ(r.vSegments[2].x2, 2 + 12600 * r.iXScale / 10000);
    EXPECT_LE(r.vSegments[2].x2, 2 + kW);
}

// A flat price at the reference has no spread of its own, so the range is widened by one price
// unit (high 501), which keeps the vertical scale from dividing by zero.
TEST(TickChartPlot, FlatPriceEqualToTheReferenceLiesHalfway) {
    const T_TickChartPlot r = tPlot({{33000, 500}, {34000, 500}, {35000, 500}}, 500, vOneSession());
    ASSERT_TRUE(r.bDrawn);
    EXPECT_EQ(r.iHigh, 501);
    const int32_t fh = iSmallFontSize(kFs);
    // With kFs 16 the small font is 16 too, so the plot height is 150 - 32 - 32 = 86. Half of it
    // is 43, and below the 32 pixels of header that gives y = 75.
    const int32_t iHalf = (kH - 2 * kFs - 2 * fh) * 10000 / 2 / 10000 + 2 * kFs;
    EXPECT_EQ(r.iReferenceY, iHalf);
    for (const T_TickSegment& s : r.vSegments) {
        EXPECT_EQ(s.y2, iHalf);
        EXPECT_EQ(s.iColor, 15);
    }
}

// Each case takes away one input and keeps the others usable, so each condition must stop the
// drawing by itself.
TEST(TickChartPlot, NothingWithoutReferenceSessionsOrTicks) {
    EXPECT_FALSE(tPlot({{33000, 500}}, 0, vOneSession()).bDrawn) << "reference 0: no line";
    EXPECT_FALSE(tPlot({{33000, 500}}, 500, {}).bDrawn) << "no sessions";
    EXPECT_FALSE(tPlot({}, 500, vOneSession()).bDrawn) << "no ticks";
}

TEST(TickChartPlot, SecondsCountsTakeTheirTimeOfTheDay) {
    // 2026-12-17 10:00 as the program's seconds count: the day's start is
    // 18000 above a multiple of 86400.
    const int32_t iDay = 18000 + 20439 * 86400;
    // The same two ticks, once as times of the day and once as full counts, must give equal
    // segments. Taking 18000 off the full count and reducing it modulo 86400 leaves 36000 again.
    const T_TickChartPlot a = tPlot({{36000, 100}, {39600, 101}}, 100, vOneSession());
    const T_TickChartPlot b = tPlot({{iDay + 36000, 100}, {iDay + 39600, 101}}, 100, vOneSession());
    EXPECT_EQ(a.vSegments, b.vSegments);
}

// The result is the next size strictly below, so 33 gives 32 but 32 gives 24. 16 is the floor and
// maps to itself.
TEST(TickChartFonts, OneSizeBelowTheScreens) {
    for (auto [fs, fh] : {std::pair{40, 32}, {33, 32}, {32, 24}, {25, 24}, {24, 20}, {21, 20}, {20, 16}, {16, 16}})
        EXPECT_EQ(iSmallFontSize(fs), fh) << fs;
}

// Prices are integers scaled by the decimal count: 1234 with 2 decimals is 12.34, the change of 34
// is 0.34, and the rate is 34 / 1200 = 2.83 %. A price of 0 falls back to the reference, so the
// change is 0 in the neutral colour 15. A negative decimal count acts as 0.
TEST(TickChartPriceLine, ChangeAndRateTexts) {
    EXPECT_EQ(tPriceLineText(1234, 1200, 2, false).sText, "12.34(+0.34)");
    EXPECT_EQ(tPriceLineText(1234, 1200, 2, false).iColor, 12);
    EXPECT_EQ(tPriceLineText(1234, 1200, 2, true).sText, "12.34(+2.83%)");
    EXPECT_EQ(tPriceLineText(0, 1200, 0, false).sText, "1200(+0)");
    EXPECT_EQ(tPriceLineText(0, 1200, 0, false).iColor, 15);
    // An oversized decimal count prints at most eight decimals, in bounds.
    EXPECT_EQ(tPriceLineText(1234, 1200, 2000000000, false).sText, "0.00001234(+0.00000034)");
    EXPECT_EQ(tPriceLineText(1234, 1200, -3, false).sText, "1234(+34)");
}

// Each row holds price, reference, decimals, mode (non-zero for the rate), text and colour. The
// fields are split at white space, so the expected text can't contain a blank.
TEST(TickChartPriceLine, MatchesTheIndependentTable) {
    std::ifstream f(std::string(TQ_TEST_DATA_DIR) + "/price_lines.txt");
    ASSERT_TRUE(f.good());
    std::string sLine;
    int n = 0;
    while (std::getline(f, sLine)) {
        std::istringstream s(sLine);
        int64_t p = 0, r = 0;
        int d = 0, iMode = 0, iColor = 0;
        std::string sText;
        s >> p >> r >> d >> iMode >> sText >> iColor;
        const T_PriceLineText t = tPriceLineText(p, r, d, iMode != 0);
        EXPECT_EQ(t.sText, sText) << sLine;
        EXPECT_EQ(t.iColor, iColor) << sLine;
        ++n;
    }
    // Without this count an empty or cut-off table would pass, since the loop would compare little
    // or nothing.
    EXPECT_GT(n, 50);
}

// Both ends of the window count as inside, so b is not due and b + 1 is. A time before a is due as
// well, so a clock that was set back doesn't block the timer. Across the wrap, t = 0 lies 256 ms
// after a = 0xFFFFFF00 and is still inside the 10000 ms.
TEST(TickChartClock, DueOutsideTheWindowAlsoAcrossTheWrap) {
    struct T_Case {
        uint32_t t, a, b;
        bool bDue;
    };
    const uint32_t a = 0xFFFFFF00u, b = a + 10000u;  // wraps to 0x2610
    const T_Case kCases[] = {
        {a + 1, a, b, false},        {0xFFFFFFFFu, a, b, false}, {0, a, b, false},       {b - 1, a, b, false},
        {b, a, b, false},            {b + 1, a, b, true},        {a - 1, a, b, true},    {a, a, b, false},
        {5000, 1000, 11000, false},  {11001, 1000, 11000, true}, {999, 1000, 11000, true},
        {11000, 1000, 11000, false},
    };
    for (const T_Case& c : kCases) EXPECT_EQ(bTickChartClockDue(c.t, c.a, c.b), c.bDue) << c.t << " " << c.a;
}

// ---- bound to the kernels -------------------------------------------------------

namespace {

// Stands in as the process-wide back-fill queue for as long as it lives and notes the mode of each
// request without carrying any out. Declare it before the box, so that it is destroyed after the
// box.
class C_RecordingQueue : public N_ApKernel::I_TickBackFillQueue {
public:
    C_RecordingQueue() { N_ApKernel::vSetTickBackFillQueue(this); }
    ~C_RecordingQueue() override { N_ApKernel::vSetTickBackFillQueue(nullptr); }
    void vQueue(N_System::N_Memory::C_SharePtr<N_ApKernel::T_TickData>, const char* pszMode) override {
        // A null mode is stored as an empty string, because constructing a std::string from a null
        // pointer is undefined.
        m_vModes.emplace_back(pszMode ? pszMode : "");
    }
    std::vector<std::string> m_vModes;
};

}  // namespace

class TickChartBoxTest : public C_OverviewTest {};

TEST_F(TickChartBoxTest, BindsAWorldIndexWithItsSessionsTicksAndPrice) {
    vLogin();
    vPlayUntilTraded(3);
    C_TickChartBox box(T_NameID{1584, "DJI"});
    box.vSetRect(4, 17, 200, 160);
    // A reference into the box, not a copy: the checks after vDraw read the plot which that draw
    // left in m_tLastPlot.
    C_TickChartData& d = box.rData();
    ASSERT_TRUE(d.bIsBound());
    EXPECT_EQ(d.sName(), "道瓊工業");
    ASSERT_EQ(d.m_vSessions.size(), 1u);
    EXPECT_EQ(d.m_vSessions[0].iOpen, 32400);
    EXPECT_EQ(d.m_iTotal, 16200);
    const C_GlobalMarket::T_Symbol& t = rSymbol("DJI");
    EXPECT_EQ(d.iTradePrice(), t.iLast);
    EXPECT_EQ(d.iReference(), t.iReference);
    EXPECT_EQ(d.tPriceLine().sText, tPriceLineText(t.iLast, t.iReference, 2, false).sText);
    EXPECT_GE(static_cast<int>(d.vReadTicks().size()), 3);
    box.vDraw();
    EXPECT_TRUE(d.m_tLastPlot.bDrawn);
    EXPECT_FALSE(d.m_tLastPlot.vSegments.empty());
    // The name in yellow at the top, the reference line in white.
    EXPECT_GT(iCount(4, 17, 203, 17 + 2 + 16, 14), 0);
    // iReferenceY counts from the top of the box, so the box's own 17 is added. Requiring over 100
    // of the 191 pixels leaves room for other drawing that crosses the line.
    EXPECT_GT(iCount(4 + 2, 17 + d.m_tLastPlot.iReferenceY, 4 + 2 + 190, 17 + d.m_tLastPlot.iReferenceY, 15), 100);
    EXPECT_EQ(box.GetId().sName, "DJI");
}

TEST_F(TickChartBoxTest, ExchangeRateBindsByItsSymbol) {
    vLogin();
    C_TickChartBox box(T_NameID{1024, "TWD"});
    ASSERT_TRUE(box.rData().bIsBound());
    EXPECT_EQ(box.rData().sName(), "美元台幣");
    EXPECT_EQ(box.rData().iDecimals(), 4);
}

// The box is made before the login and starts unbound, so binding has to come from vRefresh. A
// refresh that falls due while disconnected still restarts the ten seconds: after it, 9000 ms is
// too early and 9000 + 1001 = 10001 ms is due.
TEST_F(TickChartBoxTest, RebindsEveryTenSecondsOnlyWhileConnected) {
    C_TickChartBox box(T_NameID{1584, "NKI"});
    box.vSetRect(0, 0, 200, 160);
    ASSERT_FALSE(box.rData().bIsBound()) << "no record before the login";
    vLogin();
    m_pHost->m_clock.m_dwTick += 10001;
    box.rData().vRefresh();
    EXPECT_FALSE(box.rData().bIsBound()) << "not connected";
    rConnected() = true;
    m_pHost->m_clock.m_dwTick += 9000;
    box.rData().vRefresh();
    EXPECT_FALSE(box.rData().bIsBound()) << "not due yet";
    m_pHost->m_clock.m_dwTick += 1001;
    box.rData().vRefresh();
    EXPECT_TRUE(box.rData().bIsBound());
    EXPECT_EQ(box.rData().m_iTotal, 16200);
}

// Binding must not queue a request itself: the list is still empty at 59999 ms and fills at 60001
// ms. One refresh may queue several requests, so the loop checks the mode of each.
TEST_F(TickChartBoxTest, NormalBackFillEverySixtySecondsWhenBound) {
    vLogin();
    C_RecordingQueue q;
    C_TickChartBox box(T_NameID{1584, "HSI"});
    ASSERT_TRUE(box.rData().bIsBound());
    m_pHost->m_clock.m_dwTick += 59999;
    box.rData().vRefresh();
    EXPECT_TRUE(q.m_vModes.empty());
    m_pHost->m_clock.m_dwTick += 2;
    box.rData().vRefresh();
    ASSERT_FALSE(q.m_vModes.empty());
    for (const std::string& s : q.m_vModes) EXPECT_EQ(s, "正常回補");
}

// Drawing an unbound box must still work and leave its frame. The box spans x 10 to 109, and the
// second count looks inside the frame for colour 14, in which a bound box writes its name.
TEST_F(TickChartBoxTest, UnknownSymbolDrawsOnlyTheFrame) {
    vLogin();
    C_TickChartBox box(T_NameID{1584, "NOPE"});
    box.vSetRect(10, 10, 100, 80);
    box.rData().m_iFrameColor = 15;
    box.vDraw();
    EXPECT_FALSE(box.rData().bIsBound());
    EXPECT_GT(iCount(10, 10, 109, 10, 15), 90) << "the frame";
    EXPECT_EQ(iCount(12, 12, 107, 87, 14), 0) << "no name";
}

// The rectangle is set before the vector grows, so the layout has to survive along with the
// binding. v[0] is indexed afresh each time, because growth invalidates references to the
// elements.
TEST_F(TickChartBoxTest, CopyKeepsTheBindingAndTheLayout) {
    vLogin();
    std::vector<C_TickChartBox> v;
    v.emplace_back(T_NameID{1584, "SP5"});
    v[0].vSetRect(0, 0, 120, 90);
    v.emplace_back(T_NameID{1024, "EUR"});
    v.emplace_back(T_NameID{1584, "KOR"});  // the vector grows: copies
    EXPECT_TRUE(v[0].rData().bIsBound());
    EXPECT_EQ(v[0].rData().m_iInnerWidth, 120 - 5);
    EXPECT_EQ(v[0].rData().sName(), "標普500");
    EXPECT_EQ(v[0].rData().m_iTotal, 16200);
}

// A futures contract's box: the kernel's session table dates its rows by the
// day start, which is not the status's 交易日 (midnight less 46800), so the
// box takes every row of the table, as the commodity's current day.
TEST_F(TickChartBoxTest, AFuturesContractKeepsEverySessionOfItsTable) {
    m_market.vSetTradeDate(2026, 12, 28);
    N_ApKernel::N_Kernel::C_RouteIndexKernel store(1, 2);
    ASSERT_TRUE(store.bInitial("CUR_FU.DAT", ".\\TICK"));
    N_System::N_Channel::C_Channel send;
    ASSERT_GE(send.iOpenBroadcaster("RIKernelPacket"), 0);
    // Sends one batch and then lets the store process it. Packets that are empty or don't begin
    // with '|' are skipped.
    auto vSend = [&](const std::vector<T_Packet>& v) {
        for (const T_Packet& p : v)
            if (!p.empty() && p[0] == '|') send.iSend(p.data(), static_cast<int>(p.size()));
        store.vRoutine();
    };
    // Every contract trades once (a trade ends with its dynamic record).
    std::vector<T_Packet> vTrades;
    // n goes up just for packets that begin with '|', 0xFD, 0xC6, the dynamic record, so the loop
    // ends after as many of those as there are contracts. The size test comes first to keep p[1]
    // and p[2] in bounds.
    for (size_t n = 0; n < m_market.vContracts().size();) {
        vTrades.push_back(m_market.oNextFutures());
        const T_Packet& p = vTrades.back();
        n += p.size() > 2 && p[0] == '|' && p[1] == 0xFD && p[2] == 0xC6;
    }
    vSend(m_market.vSnapshot());
    vSend(m_market.vSessionRows());
    vSend(vTrades);
    // The view reads the store's data and must be registered with the manager before bBind looks
    // the contract up.
    N_ApKernel::N_Kernel::C_TFEKernel view(&store);
    m_manager.vAdd(&view);
    const uint32_t dwKey = m_market.vContracts()[0].dwKey();  // TX's near month
    C_TickChartData d;
    std::memcpy(d.m_tKey.abyKey, &dwKey, 4);
    ASSERT_TRUE(d.bBind());
    // A real trade date has to be present, otherwise the session check below would not show that
    // rows dated differently are kept.
    ASSERT_GT(d.m_pCur->iGetInt32ByName("交易日"), 0);
    d.vLoadSessions();
    // The night session 15:00-05:00 and the day session 08:45-13:45.
    ASSERT_EQ(d.m_vSessions.size(), 2u);
    // The night session runs past midnight, yet its close must still be greater than its open: 14
    // hours is 50400 seconds, and with the 18000 of the day session the total is 68400.
    EXPECT_EQ(d.m_vSessions[0].iClose - d.m_vSessions[0].iOpen, 14 * 3600);
    EXPECT_EQ(d.m_vSessions[1].iClose - d.m_vSessions[1].iOpen, 5 * 3600);
    EXPECT_EQ(d.m_iTotal, 19 * 3600);
    send.vClose();
}
