// The futures tick trend screen: its cell rules, its layout, and a
// tick-trend area over a fake futures kernel on a headless screen.
#include "support/GuiTestScreen.h"
#include "frame/WebPages.h"
#include "support/FutureTickKernel.h"

#include "foundation/KeyCode.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "lists/Shuttle.h"
#include "screens/tick/FutureTickScreen.h"
#include "screens/tick/FutureTickSetting.h"
#include "screens/tick/FutureTickTrend.h"
#include "screens/tick/TickCalculateVolume.h"
#include "screens/tick/TickChart.h"

#include <algorithm>
#include <random>

using namespace futfix;

namespace {

// Builds the expected glyphs for the fractional digits of a price. Each character code drops by
// 32, so '5' (53) becomes 21 and the ten digits land on codes 16 to 25. Pass digits alone, as
// other characters would land outside those ten codes.
std::string sGlyphs(const char* pszDigits) {
    std::string s(pszDigits);
    for (char& c : s) c = static_cast<char>(c - 32);
    return s;
}

}  // namespace

// ---- cell rules -----------------------------------------------------------------------

TEST(FutureTickRules, PricesKeepTheirFractionalGlyphsAndCutToTheWidth) {
    // v is the price without its decimal point: 123456 with two decimals is 1234.56 and fills six
    // cells, since the change of glyph marks the fraction and no point is written. 1234567 needs
    // seven cells, so its last digit is cut on the right. 5 gets its leading zeros (0.05), and -5
    // keeps its sign although its whole part is 0.
    struct T_Case {
        int32_t v;
        int iWidth, iDecimals;
        std::string sExpected;
    } const cases[] = {
        {123456, 6, 2, "1234" + sGlyphs("56")},
        {1234567, 6, 2, "12345" + sGlyphs("6")},
        {5, 6, 2, "   0" + sGlyphs("05")},
        {-5, 6, 2, "  -0" + sGlyphs("05")},
        {17250, 6, 0, " 17250"},
        {17250, 7, 0, "  17250"},
        {1725, 6, 1, "  172" + sGlyphs("5")},
    };
    for (const T_Case& c : cases)
        EXPECT_EQ(sFuturePriceText(c.v, c.iWidth, c.iDecimals), c.sExpected) << c.v << " w" << c.iWidth;
}

TEST(FutureTickRules, PriceColoursFollowReferenceAndLimits) {
    // The reference is 100 and the limits are 110 and 90. Text colour 14 belongs to a price
    // exactly on a limit, while the fill also covers prices beyond it: 111 keeps fill 4 but its
    // text goes back to 12, the colour of a price above the reference. 89 does the same on the low
    // side with 9 and 11.
    struct T_Case {
        int32_t v;
        int iText, iFill;
    } const cases[] = {
        {100, 15, 0}, {101, 12, 0}, {99, 11, 0}, {110, 14, 4}, {111, 12, 4}, {90, 14, 9}, {89, 11, 9},
    };
    for (const T_Case& c : cases) {
        EXPECT_EQ(iFuturePriceColor(c.v, 100, 110, 90), c.iText) << c.v;
        EXPECT_EQ(iFuturePriceFill(c.v, 110, 90), c.iFill) << c.v;
    }
}

TEST(FutureTickRules, OrderStatRowAgreesWithBisectRight) {
    // The fixed seed makes a failing run repeat. The numbers are reduced with % rather than a
    // standard distribution, because mt19937's output is fixed by the standard and a
    // distribution's is not.
    std::mt19937 rng(7);
    for (int iRun = 0; iRun < 300; ++iRun) {
        const int n = static_cast<int>(rng() % 12);
        std::vector<int32_t> v;
        int32_t t = static_cast<int32_t>(rng() % 5);
        for (int i = 0; i < n; ++i) {
            // The step is at least 1, so the times rise strictly and duplicates do not occur. A
            // search by halves needs that ascending order.
            t += 1 + static_cast<int32_t>(rng() % 4);
            v.push_back(t);
        }
        // Runs from before the first possible time to two past the last one, so hits, gaps and
        // both ends are covered. With n = 0 the loop still runs on an empty vector, and the search
        // must then answer without reading a row.
        for (int32_t T = -1; T <= t + 2; ++T) {
            // bisect.bisect_right(times, T) - 1, answered 0 before the first row and for n < 2.
            int iExpected = static_cast<int>(std::upper_bound(v.begin(), v.end(), T) - v.begin()) - 1;
            // For times {3, 5, 9} and T = 6, upper_bound stops at index 2 and the expected row is
            // 1. For T = 2 it stops at index 0, which gives -1 and is raised to 0. A single row is
            // answered with 0 whatever T is.
            if (n < 2 || iExpected < 0) iExpected = 0;
            const int r = iFindOrderStatRow(n, T, [&](int i, int32_t& o) {
                o = v[size_t(i)];
                return true;
            });
            ASSERT_EQ(r, iExpected) << "n " << n << " T " << T;
        }
    }
}

TEST(FutureTickRules, SecondPriceAtTheTimeOrTheTickBefore) {
    const std::vector<std::pair<int32_t, int32_t>> v = {{10, 100}, {20, 200}, {30, 300}};
    auto f = [&](int i, int32_t& t, int32_t& p) {
        t = v[size_t(i)].first;
        p = v[size_t(i)].second;
    };
    // A time between two ticks takes the earlier one: 15 lies between 10 and 20 and gives 100. 31
    // lies past the end and gives the last price, 300. 5 comes before the first tick, so nothing
    // is found and the price is not compared.
    struct T_Case {
        int32_t T;
        bool bFound;
        int32_t iPrice;
    } const cases[] = {{5, false, 0}, {10, true, 100}, {15, true, 100}, {20, true, 200}, {31, true, 300}};
    for (const T_Case& c : cases) {
        int32_t p = 0;
        EXPECT_EQ(bFindSecondPrice(3, c.T, f, p), c.bFound) << c.T;
        if (c.bFound) {
            EXPECT_EQ(p, c.iPrice) << c.T;
        }
    }
    int32_t p = 0;
    EXPECT_FALSE(bFindSecondPrice(0, 10, f, p)) << "no comparison ticks";
}

TEST(FutureTickRules, StatisticsColoursAndZeroDivisors) {
    EXPECT_EQ(sRatioText(0, 0), "  0.00");
    // 1/8 is exactly 0.125 in binary, a true tie, and the expected text is 0.12. Formatting with
    // round-half-up would give 0.13 here, so a change of rounding method shows up in this line. A
    // zero divisor must give 0.00 and not the text of an infinity.
    EXPECT_EQ(sRatioText(1, 8), "  0.12");
    EXPECT_EQ(sRatioText(5, 0), "  0.00");
    // The neutral value depends on the row: row 0 turns around 1, row 1 around 0. Rows 10 and 11
    // treat zero differently, 11 for the first and 12 for the second, so they can't share one
    // comparison.
    struct T_Case {
        int iRow;
        double v;
        int iColor;
    } const cases[] = {
        {0, 0, 11}, {0, 1, 15}, {0, 1.5, 12}, {1, 0, 15}, {1, -3, 11}, {1, 4, 12}, {2, 0, 12},  {5, 0, 11},
        {4, 7, 15}, {10, 0, 11}, {10, 1, 12}, {11, -1, 11}, {11, 0, 12}, {13, 0, 15}, {14, 0.5, 11}, {16, 0, 12},
        {17, 0, 11},
    };
    for (const T_Case& c : cases) EXPECT_EQ(iStatRowColor(c.iRow, c.v), c.iColor) << c.iRow << " " << c.v;
}

TEST(FutureTickRules, InformationColumnsByScreenWidth) {
    // R is the last pixel column, so 1023 stands for a screen 1024 wide. The cases at 1024 and
    // 1025 pin the border where six characters become seven. The font counts as well: 1600 with
    // font 16 gives nine, yet the wider 1919 with font 40 gives seven.
    struct T_Case {
        bool bBook;
        int R, p, c;
    } const cases[] = {{true, 1023, 16, 5}, {false, 1023, 16, 6},  {false, 1024, 16, 6}, {false, 1025, 16, 7},
                       {false, 1599, 40, 6}, {false, 1600, 16, 9}, {false, 1919, 40, 7}};
    for (const T_Case& c : cases) EXPECT_EQ(iInfoColumnChars(c.bBook, c.R, c.p), c.c) << c.R;
}

TEST(FutureTickRules, TimersPassOutsideTheirWindowAcrossTheWrap) {
    // The arguments are the present count, the start and the window. A distance of exactly 100 is
    // still inside, 101 is past it. Across the wrap the distance is taken in unsigned 32 bits: 10
    // - 0xFFFFFF00 is 266 and has passed, 20 - 0xFFFFFFF0 is 36 and has not.
    EXPECT_FALSE(bFutureTimerPassed(1100, 1000, 100));
    EXPECT_TRUE(bFutureTimerPassed(1101, 1000, 100));
    EXPECT_TRUE(bFutureTimerPassed(10, 0xFFFFFF00u, 100)) << "the counter wrapped past the window";
    EXPECT_FALSE(bFutureTimerPassed(20, 0xFFFFFFF0u, 100));
}

TEST(FutureTickScreenRules, PanelFontLowerCycleFrameModeAndAreas) {
    // The bands of the entry: above 32 gives 32, 25-32 gives 24, 21-24 gives 20, else 16.
    const int aiMain[] = {40, 32, 24, 20, 16};
    const int aiPanel[] = {32, 24, 20, 16, 16};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(iTTickPanelFont(aiMain[i]), aiPanel[i]) << aiMain[i];
    EXPECT_EQ(iTTickPanelFont(21), 20);
    EXPECT_EQ(iTTickPanelFont(25), 24);
    // Each result is fed back in, so the steps form a closed cycle: 15, 4, 2, 0 and back to 15.
    // The frame modes below are checked for these four values.
    uint8_t c = 15;
    const uint8_t aSteps[] = {4, 2, 0, 15};
    for (uint8_t s : aSteps) {
        c = byNextTTickLowerFlag(c);
        EXPECT_EQ(c, s);
    }
    EXPECT_EQ(iTTickFrameMode(15), 5);
    EXPECT_EQ(iTTickFrameMode(4), 3);
    EXPECT_EQ(iTTickFrameMode(2), 1);
    EXPECT_EQ(iTTickFrameMode(0), 4);

    T_TTickRect a[2];
    ASSERT_TRUE(bPlaceTTickAreas(0, 0, 0, 1279, 900, 2, a));
    EXPECT_EQ(a[0].iLeft, 0);
    EXPECT_EQ(a[0].iBottom, 900);
    ASSERT_TRUE(bPlaceTTickAreas(1, 0, 0, 1279, 900, 2, a));
    // h is 899 / 2 = 449. The first area covers rows 2 to 449 and the second 451 to 898, so both
    // are 448 rows high with row 450 free between them. The integer division drops the odd row.
    const int h = (0 + 900 - 2 + 1) / 2;
    EXPECT_EQ(a[0].iLeft, 2);
    EXPECT_EQ(a[0].iTop, 2);
    EXPECT_EQ(a[0].iRight, 1277);
    EXPECT_EQ(a[0].iBottom, h);
    EXPECT_EQ(a[1].iTop, 2 + h);
    EXPECT_EQ(a[1].iBottom, 898);
    EXPECT_FALSE(bPlaceTTickAreas(2, 0, 0, 1279, 900, 2, a));
    EXPECT_TRUE(a[1].bHolds(a[1].iLeft - 1, a[1].iTop - 1, 1)) << "one pixel of slack";
    EXPECT_FALSE(a[1].bHolds(a[1].iLeft - 2, a[1].iTop, 1));
    // A rebuild code has to lead back to the kind it was made from. 144, the code Esc returns from
    // the area, must not be taken for one of them and gives -1.
    for (int k = 0; k < 4; ++k) EXPECT_EQ(iTTickKindOfCode(iTTickRebuildCode(k)), k);
    EXPECT_EQ(iTTickKindOfCode(144), -1);
}

// ---- the area over a fake kernel ----------------------------------------------------------

namespace {

// Sets up two fake kernels behind one lookup manager, with the services, navigator and option
// block an area works on. A test prepares records with rContract, creates the area with rBind and
// drives it with iKey or by calling its draw methods, then reads the pixels or the fakes' logs.
class FutureTrendTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        guitest::C_GuiScreenTest::SetUp();
        m_tManager.vAdd(&m_tTaiex);
        m_tManager.vAdd(&m_tMsci);
        N_ApKernel::vSetLookupManager(&m_tManager);
        // The area fills the test screen (its surface may be smaller than the monitor).
        m_iRight = m_pScreen->m_nWidth - 1;
        m_iBottom = m_pScreen->m_nHeight - 1;
    }
    void TearDown() override {
        // The area goes first, while the manager and the kernels can still be reached. The global
        // pointer is cleared next because m_tManager dies with the fixture, and the following test
        // would otherwise find a dangling address.
        m_pArea.reset();
        N_ApKernel::vSetLookupManager(nullptr);
        guitest::C_GuiScreenTest::TearDown();
    }
    // A contract of a kernel with its comparison (month 0) record.
    T_Record& rContract(C_Kernel& k, const T_StockInfoKeys& key) {
        // r is held while the month 0 record is inserted below and is returned to the test, so
        // m_mRecords must be a container whose references survive an insertion. Tests go on
        // changing the record through it after the area is bound.
        T_Record& r = k.m_mRecords[key];
        T_StockInfoKeys c = key;
        c.abyKey[0] = 0;
        k.m_mRecords[c].mValues["參考價"] = 17000;
        // Naming the entry is enough to create an empty series. Order statistics are created for
        // the Taiex kernel alone, which is why the MSCI test finds a null m_pOrders.
        k.m_mSeries[c];
        k.m_mSeries[key];
        if (&k == &m_tTaiex) k.m_mOrders[key];
        r.mValues["參考價"] = 17000;
        r.mValues["漲停價"] = 18700;
        r.mValues["跌停價"] = 15300;
        return r;
    }
    C_FutureTickTrendArea& rBind(const T_StockInfoKeys& key) {
        m_tNav.m_CurStock.tKey = key;
        // On a second call the new area is constructed before the old one is destroyed. Area and
        // options are set before the binding. The option block goes in by address, so tests see
        // what a key changed by reading m_tOption.
        m_pArea = std::make_unique<C_FutureTickTrendArea>();
        m_pArea->vSetArea(0, 0, m_iRight, m_iBottom, 17, 1);
        m_pArea->vSetOptions(&m_tOption, 0, 0, 1, 1);
        EXPECT_TRUE(m_pArea->bBindCommodity(&m_tNav, nullptr));
        return *m_pArea;
    }
    int32_t iKey(int32_t k) {
        // -1 stays in r when a key ends nothing, so a test can tell such a key from one that
        // returns a screen code. The key is a copy because bOnKey takes it by reference, and its
        // bool result is dropped here.
        int32_t r = -1;
        m_pArea->bOnKey(r, k, 0, 0);
        return r;
    }
    // Members are destroyed in reverse order, so the area declared further down goes before the
    // options, navigator, services and manager it was given, and the manager goes before the
    // kernels whose addresses it holds.
    C_Kernel m_tTaiex{"台指"};
    C_Kernel m_tMsci{"摩根"};
    tickfake::C_Manager m_tManager;
    C_FakeServices m_tServices;
    C_SHUTTLE m_tNav;
    T_TickChartOption m_tOption;
    std::unique_ptr<C_FutureTickTrendArea> m_pArea;
    int m_iRight = 1279, m_iBottom = 900;
    const T_StockInfoKeys m_tTx = tContract(0x94, 1, 0x61);
    const T_StockInfoKeys m_tMx = tContract(0x95, 2, 0x61);
};

}  // namespace

TEST_F(FutureTrendTest, BindingRegistersBothContractsAndBacksFillInItsOrder) {
    rContract(m_tTaiex, m_tTx);
    C_FutureTickTrendArea& a = rBind(m_tTx);
    // Registration and back-fill run in different orders: the main contract is pushed first, while
    // the back-fill list below starts with the comparison contract.
    ASSERT_EQ(m_tServices.m_vPushed.size(), 2u);
    EXPECT_EQ(m_tServices.m_vPushed[0], m_tTx);
    EXPECT_EQ(m_tServices.m_vPushed[1].abyKey[0], 0) << "the comparison contract has month 0";
    const std::vector<C_FakeServices::T_BackFill> vOrder = {
        {0, false, true}, {0x61, false, true}, {0, false, false}, {0x61, false, false}};
    EXPECT_EQ(m_tServices.m_vBackFill, vOrder) << "comparison/1, main/1, comparison/0, main/0";
    EXPECT_TRUE(a.m_bBook);
    EXPECT_EQ(m_tTaiex.m_mSeries[m_tTx].sRange, "同日TICK");
    // The day range first; the back-fill then walks the store's own ranges.
    const std::vector<std::string>& vOrderTexts = m_tTaiex.m_mOrders[m_tTx].vTexts;
    ASSERT_GE(vOrderTexts.size(), 2u) << "the order statistics ticks are back-filled too";
    EXPECT_EQ(vOrderTexts.front(), "同日TICK");
    // The log is emptied so that the four entries counted next come from the key alone. They
    // differ from those of the binding by being forced.
    m_tServices.m_vBackFill.clear();
    iKey(578);  // C_B
    ASSERT_EQ(m_tServices.m_vBackFill.size(), 4u);
    EXPECT_TRUE(m_tServices.m_vBackFill[0].bForced);
}

TEST_F(FutureTrendTest, NormalBackFillEverySixtySeconds) {
    rContract(m_tTaiex, m_tTx);
    C_FutureTickTrendArea& a = rBind(m_tTx);
    m_tServices.m_vBackFill.clear();
    // The fake clock moves by hand: 59 s after the binding nothing may be requested, and at 60.5 s
    // the same four requests as at the binding are due.
    m_pHost->m_clock.m_dwTick += 59000;
    a.vRefresh(true);
    EXPECT_TRUE(m_tServices.m_vBackFill.empty());
    m_pHost->m_clock.m_dwTick += 1500;
    a.vRefresh(true);
    EXPECT_EQ(m_tServices.m_vBackFill.size(), 4u);
}

TEST_F(FutureTrendTest, SavedKeyOnlyWhenTheRouteIndexKernelKnowsIt) {
    rContract(m_tTaiex, m_tTx);
    const T_StockInfoKeys other = tContract(0x94, 1, 0x62);
    rContract(m_tTaiex, other);
    m_tNav.m_CurStock.tKey = m_tTx;
    // Both contracts have records in the kernel, so the list of known keys is the one thing that
    // differs between the passes. Month 0x62 is taken when the list holds it, otherwise the area
    // falls back to the navigator's 0x61.
    for (bool bKnown : {false, true}) {
        m_tServices.m_vKnown.clear();
        if (bKnown) m_tServices.m_vKnown.push_back(other);
        C_FutureTickTrendArea a;
        a.vSetArea(0, 0, m_iRight, m_iBottom, 17, 1);
        a.vSetOptions(&m_tOption, 0, 0, 1, 2);
        ASSERT_TRUE(a.bBindCommodity(&m_tNav, other.abyKey));
        EXPECT_EQ(a.rGetCommodityKey().abyKey[0], bKnown ? 0x62 : 0x61);
    }
}

TEST_F(FutureTrendTest, MsciContractHasNoBookAndOnlyVolumeBars) {
    rContract(m_tMsci, m_tMx);
    // Style 4 is chosen before the binding to show that the pane ignores it here and still gets
    // the volume bars. The option itself must keep its 4, as it is shared with contracts that do
    // use it.
    m_tOption.iSecondChartStyle = 4;
    C_FutureTickTrendArea& a = rBind(m_tMx);
    EXPECT_FALSE(a.m_bBook);
    EXPECT_EQ(a.m_tMain.m_pOrders, nullptr);
    EXPECT_EQ(a.m_tLayout.iChartRight, m_iRight - 2 * 1 - 1);
    N_ChartGUI::T_TickChartPane& p1 = *a.m_pChart->m_vPanes[1];
    EXPECT_NE(dynamic_cast<N_ChartGUI::C_TickCalculate_Volume*>(p1.m_pCalculator.get()), nullptr);
    EXPECT_EQ(p1.m_oOption.sGraphKind, "柱狀圖");
    iKey('W');
    EXPECT_EQ(m_tOption.iSecondChartStyle, 4) << "W does nothing for MSCI Taiwan futures";
}

TEST_F(FutureTrendTest, WStepsNineItemsAndCtrlWCyclesTheSubChart) {
    rContract(m_tTaiex, m_tTx);
    C_FutureTickTrendArea& a = rBind(m_tTx);
    EXPECT_LT(a.m_tLayout.iChartRight, a.m_tLayout.iBookLeft);
    for (int i = 1; i <= 9; ++i) {
        iKey('W');
        EXPECT_EQ(m_tOption.iSecondChartStyle, i % 9);
        EXPECT_EQ(a.m_pChart->m_vPanes[1]->m_oOption.vLegends.empty(), false);
    }
    // Off → two trade prices → price with average → off; switching off
    // hides the sub-chart and leaves pane 0's series as it was.
    struct T_Step {
        uint8_t bShow;
        int iStyle;
        bool bTwoPrice;
    } const steps[] = {{1, 1, true}, {1, 2, false}, {0, 0, false}};
    for (const T_Step& s : steps) {
        iKey(599);  // C_W
        EXPECT_EQ(m_tOption.bShowData2, s.bShow);
        EXPECT_EQ(m_tOption.iData2Style, s.iStyle);
        // The calculator is fetched again after each key, because changing the style replaces the
        // object and a pointer from the previous step could dangle.
        auto* p = a.m_pChart->m_vPanes[0]->m_pCalculator.get();
        EXPECT_EQ(dynamic_cast<N_ChartGUI::C_TickCalculate_TwoPrice*>(p) != nullptr, s.bTwoPrice) << s.iStyle;
    }
}

TEST_F(FutureTrendTest, LimitScaleKeyNeedsTheLimitScaleFlag) {
    rContract(m_tTaiex, m_tTx);
    rBind(m_tTx);
    iKey(595);  // C_S
    EXPECT_EQ(m_tOption.bUpDownLimitScaleY, 0);
    m_tServices.m_bLimitScale = true;
    rBind(m_tTx);
    iKey(595);
    EXPECT_EQ(m_tOption.bUpDownLimitScaleY, 1);
}

// The menu's 產品交流 items open their pages; the screen stays.
class C_PageCalls : public N_Frame::I_PageWindowHost {
public:
    bool bFindWindow(const std::string&) override { return false; }
    bool bStartViewer(const std::string& s, uint32_t) override {
        // Recorded although it is refused: the exact comparison in the test would then show a
        // "start" entry if a viewer had been tried before the shell.
        m_vCalls.push_back("start " + s);
        return false;
    }
    void vPlaceWindow(const std::string&, int) override {}
    bool bSendCopyData(const std::string&, uint32_t, const std::vector<char>&) override { return false; }
    bool bShellOpen(const std::string& s) override {
        m_vCalls.push_back("shell " + s);
        return true;
    }
    void vCloseWindow(const std::string&) override {}
    std::vector<std::string> m_vCalls;
};

TEST_F(FutureTrendTest, TheProductPagesOfTheMenuOpenAndTheScreenStays) {
    C_PageCalls host;
    N_Frame::vSetPageWindowHost(&host);
    N_Frame::T_WebLinkDefaults d;
    d.sHomePage = "https://home.example/";
    d.sSocialPage = "https://social.example/";
    N_Frame::vSetWebLinkDefaults(d);
    rBind(m_tTx);
    for (int32_t k : {54017, 54018}) EXPECT_EQ(iKey(k), -1) << k;
    // Defaults and host are global, and the host is a local object of this test, so both are put
    // back before it goes out of scope.
    N_Frame::vSetWebLinkDefaults(N_Frame::T_WebLinkDefaults());
    N_Frame::vSetPageWindowHost(nullptr);
    EXPECT_EQ(host.m_vCalls, (std::vector<std::string>{"shell https://home.example/", "shell https://social.example/"}));
}

TEST_F(FutureTrendTest, KeysEndingTheScreen) {
    rContract(m_tTaiex, m_tTx);
    rBind(m_tTx);
    EXPECT_EQ(iKey(KEY_ESC), 144);
    EXPECT_EQ(iKey(KEY_SPACE), 423);
    m_pArea->m_bChartToStripFlag = 1;
    EXPECT_EQ(iKey(KEY_SPACE), 424);
    EXPECT_EQ(iKey('O'), 431);
    EXPECT_EQ(iKey(660), 351);
    EXPECT_EQ(iKey(KEY_CLOSING), 101);
    // Called directly because iKey hides both the returned bool and the key. False together with
    // an unchanged key lets the caller go on handling it.
    int32_t k = 'I', r = -1;
    EXPECT_FALSE(m_pArea->bOnKey(r, k, 0, 0));
    EXPECT_EQ(k, 'I') << "I also reaches the screen";
}

TEST_F(FutureTrendTest, KernelStateValueMakesTheAreaAskForARebuild) {
    rContract(m_tTaiex, m_tTx);
    C_FutureTickTrendArea& a = rBind(m_tTx);
    m_tNav.m_iNearFarHandle = 5;
    m_tServices.m_iValue = 6;
    EXPECT_FALSE(a.bKernelStateChanged()) << "at most once per 8 s";
    m_pHost->m_clock.m_dwTick += 8001;
    // The service's 6 differs from the navigator's 5, so a rebuild is asked for and 6 is stored.
    // Without that store the same difference would ask again after every further 8 s.
    EXPECT_TRUE(a.bKernelStateChanged());
    EXPECT_EQ(m_tNav.m_iNearFarHandle, 6);
    m_pHost->m_clock.m_dwTick += 8001;
    EXPECT_FALSE(a.bKernelStateChanged()) << "the navigator keeps the new value";
}

TEST_F(FutureTrendTest, LevelOneMarketPriceOnlyWhileTrialMatching) {
    T_Record& r = rContract(m_tTaiex, m_tTx);
    r.mValues["小數位數"] = 0;
    r.mValues["委買價一"] = 999999999;
    r.mValues["委買價二"] = 50;
    C_FutureTickTrendArea& a = rBind(m_tTx);
    const int t = a.m_iThirdFont, g = a.m_iGap;
    const int x = a.m_tLayout.iBookLeft + 2 * g, y1 = a.m_tLayout.iBookTop + 2 * g + t;
    for (int iTrial : {0, 1}) {
        r.mValues["試撮合狀態"] = iTrial;
        // The screen is wiped behind the area's back, so a full redraw is requested in each pass.
        // Otherwise the text of the first pass could be read in the second.
        vClear(0);
        a.m_bFullRedraw = true;
        a.m_iReference = 17000;
        a.vDrawBest5();
        if (iTrial) EXPECT_EQ(sReadText(x, y1, 7, t, 12), "  市價 ");
        else EXPECT_EQ(sReadText(x, y1, 6, t, 12), "999999") << "written as a price, cut to its width";
        EXPECT_EQ(sReadText(x, y1 + t, 6, t, 11), "    50") << "level 2 is a price";
    }
}

TEST_F(FutureTrendTest, TheBooksVolumesStandInTheirColumnsInsideThePanel) {
    T_Record& r = rContract(m_tTaiex, m_tTx);
    r.mValues["小數位數"] = 0;
    r.mValues["委買價一"] = 22967;
    r.mValues["委買量一"] = 30;
    r.mValues["委賣價一"] = 22969;
    r.mValues["委賣量一"] = 1234;
    C_FutureTickTrendArea& a = rBind(m_tTx);
    const int t = a.m_iThirdFont, g = a.m_iGap;
    const int x = a.m_tLayout.iBookLeft + 2 * g, y1 = a.m_tLayout.iBookTop + 2 * g + t;
    vClear(0);
    a.m_bFullRedraw = true;
    a.m_iReference = 22978;
    a.vDrawBest5();
    // Four characters from the column's left: the bid volume from x + 3.5t,
    // the ask volume from x + 10t, which ends inside the panel.
    EXPECT_EQ(sReadText(x + static_cast<int>(3.5 * t), y1, 4, t, 15), "  30");
    EXPECT_EQ(sReadText(x + 10 * t, y1, 4, t, 15), "1234");
    // A half-width character is t / 2 pixels wide, so four of them starting at x + 10t end at x +
    // 12t, which must not cross the panel's right edge.
    EXPECT_LE(x + 10 * t + 4 * (t / 2), a.m_tLayout.iBookRight);
    EXPECT_EQ(iCount(a.m_tLayout.iBookRight, y1, a.m_iScreenRight, y1 + t - 1, 15), 0) << "nothing past the panel";
}

TEST_F(FutureTrendTest, NoLimitsLeaveBothLimitCellsEmpty) {
    T_Record& r = rContract(m_tTaiex, m_tTx);
    C_FutureTickTrendArea& a = rBind(m_tTx);
    const int p = a.m_tLayout.iPanelFont;
    const int c5 = iInfoColumnChars(true, a.m_iScreenRight, p);
    // Rebuilds the layout by hand: five columns of c5 characters and five gaps are centred in the
    // chart's width, with m as the margin. x0 is the first value cell, and x1 lies one column and
    // one gap further right.
    const int m = ((a.m_tLayout.iChartRight - a.m_tLayout.iChartLeft) - 5 * c5 * p - 5 * a.m_iGap) / 2;
    const int x0 = a.m_tLayout.iInfoX + m + 2 * p, x1 = x0 + c5 * p + a.m_iGap;
    const int y = a.m_tLayout.iInfoY;
    struct T_Case {
        int32_t iUp, iDown;
        bool bLimitsShown;
    } const cases[] = {{9999995, 1, false}, {18700, 1, true}};
    for (const T_Case& c : cases) {
        r.mValues["漲停價"] = c.iUp;
        r.mValues["跌停價"] = c.iDown;
        vClear(0);
        a.m_bFullRedraw = true;
        a.vDrawInfoValues();
        // Counts background pixels in a cell three characters wide. An untouched cell has all 3 *
        // p * p of them, 768 for a font of 16, so a smaller count proves that something was drawn.
        const int iUpDark = iCount(x0, y, x0 + 3 * p - 1, y + p - 1, 0);
        const int iDownDark = iCount(x1, y, x1 + 3 * p - 1, y + p - 1, 0);
        if (c.bLimitsShown) {
            EXPECT_LT(iUpDark, 3 * p * p) << "the limit-up price is written";
            EXPECT_EQ(sReadText(x1, y, 5, p, 11), "  M  ");
        } else {
            EXPECT_EQ(iUpDark, 3 * p * p) << "both cells stay empty";
            EXPECT_EQ(iDownDark, 3 * p * p);
        }
    }
}

TEST_F(FutureTrendTest, OuterAndInnerZeroShowZeroRatios) {
    rContract(m_tTaiex, m_tTx);
    C_FutureTickTrendArea& a = rBind(m_tTx);
    vClear(0);
    a.m_bFullRedraw = true;
    a.vDrawStatValues();
    const int t = a.m_iThirdFont, g = a.m_iGap;
    const int x = a.m_tLayout.iBookLeft + 8 * t + g, y0 = a.m_tLayout.iStatTop + 3 * g + 2 * t;
    EXPECT_EQ(sReadText(x, y0, 6, t, 11), "  0.00");
    EXPECT_EQ(sReadText(x, y0 + t + 1, 6, t, 15), "     0");
}

TEST_F(FutureTrendTest, EachTickGoesToTheOuterOrInnerVolumeByItsPriceAgainstItsBidAndAsk) {
    rContract(m_tTaiex, m_tTx);
    // time, bid, ask, price, volume; the reference is 17000.
    auto& ticks = m_tTaiex.m_mSeries[m_tTx];
    ticks.vAdd(9 * 3600, 17010, 17050, 17050, 3);       // at the ask: outer
    ticks.vAdd(9 * 3600 + 5, 17010, 17050, 17010, 5);   // at the bid: inner
    ticks.vAdd(9 * 3600 + 9, 17010, 17050, 17030, 7);   // at the middle: outer
    ticks.vAdd(9 * 3600 + 12, 0, 0, 16990, 11);         // no book, below the reference: inner
    // If the 999999 bid entered the middle, that would be about 508524 and 17040 would count as
    // inner. The tick is outer only when a market bid is kept out of that average.
    ticks.vAdd(9 * 3600 + 15, 999999, 17050, 17040, 13);  // a market bid: outer
    C_FutureTickTrendArea& a = rBind(m_tTx);
    a.m_iReference = 17000;
    vClear(0);
    a.m_bFullRedraw = true;
    a.vDrawStatValues();
    EXPECT_EQ(a.m_llOuter, 3 + 7 + 13);
    EXPECT_EQ(a.m_llInner, 5 + 11);
}

TEST_F(FutureTrendTest, ReadOutLineBlankWithoutCursorAndSpreadFromTheComparisonReference) {
    T_Record& r = rContract(m_tTaiex, m_tTx);
    r.mValues["參考價"] = 17000;
    m_tTaiex.m_mSeries[m_tTx].vAdd(9 * 3600, 17000, 17010, 17050, 3);
    T_StockInfoKeys c = m_tTx;
    c.abyKey[0] = 0;
    m_tTaiex.m_mSeries[c].vAdd(9 * 3600 + 30, 17020, 17030, 17020, 1);
    C_FutureTickTrendArea& a = rBind(m_tTx);
    int32_t iPrice = 0;
    ASSERT_TRUE(a.bFindSecondPrice(0, iPrice));
    EXPECT_EQ(iPrice, 17000) << "before the comparison's first tick: its reference";
    iPrice = 0;
    ASSERT_TRUE(a.bFindSecondPrice(5, iPrice));
    EXPECT_EQ(iPrice, 17000) << "a tick number past the list finds nothing: the comparison's reference";
    // The background is 7 rather than 0, so a line that was left alone would still show colour 7.
    // A count of zero proves the line was really blanked. The leftover tick number 3 must not
    // bring any text back while the cursor is -1.
    vClear(7);
    a.m_pChart->rDataControl().m_iCursor = -1;
    a.m_iCursorTick = 3;
    a.vDrawCursorLine(false);
    const int b = a.m_tLayout.iChartLeft + 10 * a.m_iMainFont;
    EXPECT_EQ(iCount(b, 1, m_iRight, a.m_iMainFont, 7), 0) << "the whole read-out line is blank";
}

