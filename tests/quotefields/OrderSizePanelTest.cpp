// The order-size panel over a fake listed-stock kernel whose fields and
// ticks the tests set, drawn on a headless screen with the test font.
#include "support/GuiTestScreen.h"
#include "support/FakeNameDirectory.h"
#include "support/FakeRecordKernel.h"

#include "display/SurfacePng.h"
#include "gui/QuoteCellPainter.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/KernelLookup.h"
#include "quotefields/OrderSizePanel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using guitest::C_GuiScreenTest;

// The stock's fields by display name; a name not in the map is not in the
// layout at all.
struct T_PanelRecord {
    // Both the integer fields and the last price read this map with operator[], so a name that no
    // test has set reads 0 and gains an entry instead of failing.
    std::map<std::string, int32_t> mInt;
    double dNav = 0.0;
};

// A window on the record, not a copy of it: m_p points at the kernel's own record, so a value a
// test writes shows at once through data objects handed out earlier.
struct T_PanelData : N_ApKernel::T_Data {
    explicit T_PanelData(T_PanelRecord* p) : m_p(p) {}
    // The clone shares m_p, so it is no snapshot either; comparing an old clone with new data
    // would find no difference here. The caller receives a new object from plain new.
    T_Data* pClone() const override { return new T_PanelData(m_p); }
    bool bIsValid() override { return true; }
    const char* szGetCode() override { return "2330"; }
    int32_t lGetLast() override { return m_p->mInt["成交價"]; }
    T_PanelRecord* m_p;
};

// One integer field that looks itself up in the record by its own name. The cast needs p to be a
// T_PanelData, which holds because the kernel below creates no other kind.
struct T_IntField : N_ApKernel::T_StructItemPrepareTableInt32 {
    explicit T_IntField(const char* psz) : T_StructItemPrepareTableInt32(psz) {}
    int32_t iGetInt32(N_ApKernel::T_Data* p) override { return static_cast<T_PanelData*>(p)->m_p->mInt[m_sName]; }
};
// The net value as a double field (a kernel may keep it so).
struct T_NavField : N_ApKernel::T_CurStatusStructItem {
    T_NavField() : T_CurStatusStructItem("淨值", N_ApKernel::kszTypeDouble) {}
    double dGetDouble(N_ApKernel::T_Data* p) override { return static_cast<T_PanelData*>(p)->m_p->dNav; }
};

class C_PanelLayout : public N_ApKernel::C_CurStatusStructInfo {
public:
    // The names must match, character for character, the keys that the tests write into mInt; a
    // misspelt key would leave the field at 0. 淨值 is added apart from the others because its value
    // comes from dNav, while 前淨值 is an ordinary integer.
    C_PanelLayout() {
        for (const char* psz : {"成交價", "大單外盤", "大單內盤", "中單外盤", "中單內盤", "小單外盤", "小單內盤", "前淨值",
                                "股價淨值比區間最高", "股價淨值比區間最低"})
            iAddItem(std::make_unique<T_IntField>(psz));
        iAddItem(std::make_unique<T_NavField>());
    }
};

class C_PanelKernel : public C_FakeRecordKernel {
public:
    C_PanelKernel() { m_pCurStatusInfo = std::make_shared<C_PanelLayout>(); }
    using C_FakeRecordKernel::pNewCurStatusData;
    // Gives null for a key without a record. Each known key gets a new data object, but they all
    // share m_tRecord, so this kernel can serve just one stock with values of its own.
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& k) override {
        return m_mRecords.count(k) ? new T_PanelData(&m_tRecord) : nullptr;
    }
    T_PanelRecord m_tRecord;
};

// Opens the inherited kernel list to the fixture. The pointer is stored raw, so the kernel has to
// live as long as the manager is in use.
class C_Manager : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

T_StockInfoKeys tStock() {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, 2330);
    return k;
}

class OrderSizePanelTest : public C_GuiScreenTest {
protected:
    // The directory entry, the record, the tick series and the lookup manager are all in place
    // before the commodity is built from its code. The assertion then stops the test early if the
    // stock did not resolve, instead of letting the drawing checks fail.
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        m_dir.vAdd(0, 2330, "2330", "台積電", 2);
        m_kernel.m_mRecords[tStock()] = {"2330", "台積電", 0, 0, 0, 0.0, true};
        m_kernel.m_mSeries[tStock()] = {};
        m_manager.vAdd(&m_kernel);
        N_ApKernel::vSetLookupManager(&m_manager);
        m_pStock = std::make_unique<C_Commodity>("2330");
        ASSERT_TRUE(m_pStock->bIsValid());
        bSetFontSize(16);
        // Read back instead of assumed, because the expected positions in the tests are multiples
        // of this value.
        m_iFs = iGetFontSize();
    }
    // Runs opposite to the set-up: the panel was given a raw pointer to the stock, so it lets go
    // first. The lookup manager is global and m_manager dies with the fixture, so it must be set
    // back to null or it would dangle into the next test.
    void TearDown() override {
        m_panel.vReset();
        m_pStock.reset();
        N_ApKernel::vSetLookupManager(nullptr);
        C_GuiScreenTest::TearDown();
    }
    T_PanelRecord& rRecord() { return m_kernel.m_tRecord; }
    // A reference to the kernel's live series: adding a tick here changes what the kernel holds,
    // with no further call.
    std::vector<T_FakeTick>& rTicks() { return m_kernel.m_mSeries[tStock()].vToday; }
    // The arguments go big, medium, small, each with the buy side (外盤) before the sell side (內盤),
    // the same order as the columns of T_HeadlineCase.
    void vSizes(int32_t bb, int32_t bs, int32_t mb, int32_t ms, int32_t sb, int32_t ss) {
        auto& m = rRecord().mInt;
        m["大單外盤"] = bb, m["大單內盤"] = bs, m["中單外盤"] = mb, m["中單內盤"] = ms, m["小單外盤"] = sb,
        m["小單內盤"] = ss;
    }
    // Lends the panel the fixture's stock and selects the view. The default bottom of 240 leaves
    // room for every row at font 16; tests that need a tighter or taller area pass their own.
    void vPlace(int iView, int iBottom = 240) { m_panel.vSetArea(kL, kT, kR, iBottom, m_pStock.get(), iView); }
    // The text of colour c on glyph row y from the first pixel of that colour
    // at or after x (every Big5 text begins with a lead byte, bit 7 set).
    std::string sTextFrom(int x, int y, int iColor, int nColumns = 16) const {
        // Scans one pixel row up to kR, so the text may start at any x. If the colour is absent
        // the result is an empty string, which fails a text comparison clearly.
        for (int i = x; i < kR; ++i)
            if (dwAt(i, y) == dwPal(iColor)) return sReadText(i, y, nColumns, m_iFs, iColor);
        return {};
    }
    // A pass drew nothing: the surface still holds the sentinel fill.
    bool bUntouched(int iSentinel) const { return iCount(kL - 4, kT - 4, kR + 4, 300, iSentinel) == (kR - kL + 9) * (305 - kT); }

    // With these bounds bUntouched counts x 36 to 364 and y 36 to 300, both ends included: 329 by
    // 265 pixels, a margin of four around the left, top and right edges to catch drawing outside
    // the area.
    static constexpr int kL = 40, kT = 40, kR = 360;
    C_FakeNameDirectory m_dir;
    C_PanelKernel m_kernel;
    C_Manager m_manager;
    std::unique_ptr<C_Commodity> m_pStock;
    C_OrderSizePanel m_panel;
    int m_iFs = 16;
};

// ---- order sizes ---------------------------------------------------------

std::string sSix(int32_t v) {
    // Right-aligned in six columns, as the panel prints its sizes: 15 becomes four blanks and 15.
    // Sixteen bytes hold any int32_t, whose longest form has eleven characters.
    char ac[16];
    std::snprintf(ac, sizeof ac, "%6d", v);
    return ac;
}

struct T_HeadlineCase {
    const char* pszName;
    int32_t bb, bs, mb, ms, sb, ss;
    const char* pszHeadline;
    int iColor;
};

class OrderSizeHeadline : public OrderSizePanelTest, public ::testing::WithParamInterface<T_HeadlineCase> {};

// The totals of the three classes decide the side, and the headline gives the class with the
// largest net size on that side. For 15/10, 8/3 and 4/2 the nets are 5, 5 and 2, so buying leads
// and the tie goes to the big class. For 9/3, 1/4 and 2/5 both totals are 12, so the result is a
// balance even though the big class alone is 6 ahead.
TEST_P(OrderSizeHeadline, NamesTheLeadingClassInTheSideColour) {
    const T_HeadlineCase& c = GetParam();
    vSizes(c.bb, c.bs, c.mb, c.ms, c.sb, c.ss);
    vPlace(C_OrderSizePanel::VIEW_ORDER_SIZE);
    m_panel.vDrawOrderSize();
    EXPECT_EQ(std::string(c.pszHeadline), sTextFrom(kL, kT + 2, c.iColor));
    // The rows: buy values in 12 at L + 3 fs, sell values in 11 at L + 6 fs.
    const int y = kT + 2 + 3 * (m_iFs / 2);
    // The first buy value and the last sell value are opposite corners of the grid, so swapped
    // rows or columns show up. At font 16 they are read at (88, 66) and (136, 98).
    EXPECT_EQ(sSix(c.bb), sReadText(kL + 3 * m_iFs, y, 6, m_iFs, 12));
    EXPECT_EQ(sSix(c.ss), sReadText(kL + 6 * m_iFs, y + 2 * m_iFs, 6, m_iFs, 11));
}

INSTANTIATE_TEST_SUITE_P(Cases, OrderSizeHeadline,
                         ::testing::Values(T_HeadlineCase{"BigLeadsBuying", 15, 10, 8, 3, 4, 2, "大單買  5", 12},
                                           T_HeadlineCase{"MediumTiesSmallAboveBig", 3, 2, 9, 4, 7, 2, "中單買  5", 12},
                                           T_HeadlineCase{"SmallLeadsSelling", 1, 4, 2, 5, 1, 8, "小單賣  7", 11},
                                           T_HeadlineCase{"BigLeadsSelling", 1, 7, 3, 5, 4, 5, "大單賣  6", 11},
                                           T_HeadlineCase{"EqualTotalsBalance", 9, 3, 1, 4, 2, 5, "勢均力敵", 15},
                                           T_HeadlineCase{"AllZero", 0, 0, 0, 0, 0, 0, "勢均力敵", 15}),
                         [](const auto& i) { return std::string(i.param.pszName); });

// The bottom is 90. The first row covers y 66 to 81 and fits; the second would cover 82 to 97, so
// neither its label nor any part of its buy value may appear.
TEST_F(OrderSizePanelTest, RowsThatDoNotFitStopTheDrawing) {
    vSizes(10, 1, 20, 2, 30, 3);
    // Rows at T + 26 and T + 42 for font 16: only the first ends above the bottom.
    vPlace(C_OrderSizePanel::VIEW_ORDER_SIZE, kT + 50);
    m_panel.vDrawOrderSize();
    const int y = kT + 2 + 3 * (m_iFs / 2);
    EXPECT_EQ("大單", sReadText(kL, y, 4, m_iFs, 14));
    EXPECT_EQ("", sReadText(kL, y + m_iFs, 4, m_iFs, 14));
    EXPECT_EQ(0, iCount(kL, y + m_iFs, kR, kT + 50, 12));
}

// Drives vDraw, which decides for itself whether to paint, unlike the tests that call one view's
// drawing method directly.
TEST_F(OrderSizePanelTest, AViewDrawsOnlyWhenItsFieldsOrTicksChanged) {
    vSizes(5, 1, 0, 0, 0, 0);
    rRecord().mInt["成交價"] = 300;
    rRecord().mInt["股價淨值比區間最高"] = 300;
    // With these values the price rows are 500, 400 and 300. Raising the low to 120 later moves
    // them to 510, 420 and 330, so the change is a visible one.
    rRecord().mInt["股價淨值比區間最低"] = 100;
    rRecord().dNav = 2.0;
    rTicks() = {{32400, 5000}, {32460, 5010}, {32520, 5020}};
    struct {
        int iView;
        std::function<void()> fnChange;
    } const aCases[] = {
        {C_OrderSizePanel::VIEW_ORDER_SIZE, [&] { rRecord().mInt["小單內盤"] = 9; }},
        {C_OrderSizePanel::VIEW_NET_VALUE, [&] { rRecord().mInt["股價淨值比區間最低"] = 120; }},
        {C_OrderSizePanel::VIEW_TREND, [&] { rTicks().push_back({32580, 5030}); }},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.iView);
        vClear(5);
        vPlace(c.iView);
        m_panel.vDraw();
        EXPECT_FALSE(bUntouched(5)) << "the first call after a placement draws the whole panel";
        // Wiping the finished picture matters: a repaint of identical pixels could not be seen on
        // top of the old drawing, but it does show against the sentinel.
        vClear(5);
        for (int i = 0; i < 3; ++i) m_panel.vDraw();
        EXPECT_TRUE(bUntouched(5)) << "nothing changed: no drawing";
        m_panel.m_byForceRedraw = 1;
        m_panel.vDraw();
        EXPECT_FALSE(bUntouched(5)) << "a host's full repaint";
        vClear(5);
        // Alters just the fake kernel's data. Nothing notifies the panel, so the next vDraw has to
        // find the difference itself.
        c.fnChange();
        m_panel.vDraw();
        EXPECT_FALSE(bUntouched(5)) << "a changed field or a new tick";
    }
}

// ---- valuation -----------------------------------------------------------

// expensive = (L + 0.75 d) NAV, fair = (L + 0.5 d) NAV, cheap = (L + 0.25 d) NAV, truncated.
struct T_ValuationCase {
    const char* pszName;
    int32_t P, H, L;
    double dNav;
    // Takes the place of the net value when dNav is 0.
    int32_t iPrevNav;
    int32_t iExpensive, iFair, iCheap;
    int iMarked;   // 0 expensive, 1 fair, 2 cheap
    const char* pszVerdict;
    int iColor;
};

class Valuation : public OrderSizePanelTest, public ::testing::WithParamInterface<T_ValuationCase> {};

// The limits belong to the outer rows: a price equal to the expensive value is already expensive,
// one equal to the cheap value is already cheap, and anything between them is fair.
TEST_P(Valuation, MarksTheRowThePriceReaches) {
    const T_ValuationCase& c = GetParam();
    auto& m = rRecord().mInt;
    m["成交價"] = c.P, m["股價淨值比區間最高"] = c.H, m["股價淨值比區間最低"] = c.L, m["前淨值"] = c.iPrevNav;
    rRecord().dNav = c.dNav;
    vPlace(C_OrderSizePanel::VIEW_NET_VALUE);
    m_panel.vDrawNetValue();
    const int fs = m_iFs;
    EXPECT_EQ("個股評價", sReadText(kL + fs, kT + 2, 8, fs, c.iColor));
    EXPECT_EQ(c.pszVerdict, sReadText(kR - 2 * fs - 2 * fs, kT + 2, 4, fs, c.iColor));
    const int32_t aiValue[3] = {c.iExpensive, c.iFair, c.iCheap};
    const int aiColor[3] = {12, 15, 11};
    const char* const apszLabel[3] = {"昂貴價", "合理價", "便宜價"};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(r);
        // At font 16 the rows start at y 66, 90 and 114.
        const int y = kT + 3 * (fs / 2) + 2 + r * 3 * (fs / 2);
        EXPECT_EQ(apszLabel[r], sReadText(kL + 2 * fs, y, 6, fs, aiColor[r]));
        // Compared for all three rows, so a frame on a second row fails as well as a missing one.
        EXPECT_EQ(r == c.iMarked, dwAt(kL + 1, y) == dwPal(14)) << "the yellow frame of the marked row";
        // The value: the painter's own drawing of the hand-computed price.
        std::vector<uint32_t> vShown, vExpected;
        // The panel's pixels must be copied before the next lines, which paint the expected price
        // over the same place. One pixel row is compared, x 280 to 355 at font 16.
        for (int x = kR - 5 * fs; x < kR - 4; ++x) vShown.push_back(dwAt(x, y));
        vSetFillStyle(1, 0);
        vDrawBar(kR - 5 * fs, y, kR - 5, y + fs - 1);
        N_GUI::vDrawPriceCentered(kR - 2 * fs, y, aiValue[r], m_pStock->rLocator(), aiColor[r]);
        for (int x = kR - 5 * fs; x < kR - 4; ++x) vExpected.push_back(dwAt(x, y));
        EXPECT_EQ(vExpected, vShown);
        // Two blank strips would also be equal, so this makes sure that a price was really drawn.
        EXPECT_GT(std::count(vShown.begin(), vShown.end(), dwPal(aiColor[r])), 0);
    }
}

// The first three cases have d = 201, so the values before truncation are 250.75 x 1.5 = 376.125,
// 200.5 x 1.5 = 300.75 and 150.25 x 1.5 = 225.375. The last takes 2 from 前淨值 and gets 500, 400 and
// 300; its price of 200 lies below them all and still counts as cheap.
INSTANTIATE_TEST_SUITE_P(
    Cases, Valuation,
    ::testing::Values(T_ValuationCase{"AtExpensive", 376, 301, 100, 1.5, 0, 376, 300, 225, 0, "昂貴", 12},
                      T_ValuationCase{"BetweenIsFair", 301, 301, 100, 1.5, 0, 376, 300, 225, 1, "合理", 15},
                      T_ValuationCase{"AtCheap", 225, 301, 100, 1.5, 0, 376, 300, 225, 2, "便宜", 11},
                      T_ValuationCase{"NetValueZeroTakesThePrevious", 200, 300, 100, 0.0, 2, 500, 400, 300, 2, "便宜", 11}),
    [](const auto& i) { return std::string(i.param.pszName); });

// The first case has a net value but a band of zero width; the second has a band of 200 but
// neither a current nor a previous net value.
TEST_F(OrderSizePanelTest, WithoutABandOrANetValueTheVerdictIsADash) {
    struct {
        int32_t H, L;
        double dNav;
        int32_t iPrev;
    } const aCases[] = {{200, 200, 1.5, 0}, {300, 100, 0.0, 0}};
    for (const auto& c : aCases) {
        auto& m = rRecord().mInt;
        m["成交價"] = 250, m["股價淨值比區間最高"] = c.H, m["股價淨值比區間最低"] = c.L, m["前淨值"] = c.iPrev;
        rRecord().dNav = c.dNav;
        vClear(0);
        vPlace(C_OrderSizePanel::VIEW_NET_VALUE);
        m_panel.vDrawNetValue();
        // The dash headline is read at kT, two pixels higher than the headline with a verdict, and
        // as a single string of eleven columns.
        EXPECT_EQ("個股評價  -", sReadText(kL + m_iFs, kT, 11, m_iFs, 15));
        EXPECT_EQ(0, iCount(kL, kT + m_iFs + 3, kR, 240, 12) + iCount(kL, kT + m_iFs + 3, kR, 240, 11));
    }
}

// ---- price trend ---------------------------------------------------------

TEST_F(OrderSizePanelTest, NoTickOrOneTickShowsTheEmptyGrid) {
    // A line needs two points, so one tick must look the same as none. Assigning zero elements
    // empties the series.
    for (size_t n : {0u, 1u}) {
        rTicks().assign(n, T_FakeTick{32400, 5000});
        vClear(5);
        vPlace(C_OrderSizePanel::VIEW_TREND);
        m_panel.vDrawTickTrend();
        EXPECT_GT(iCount(kL, kT, kR, 240, 7), 0) << "the dotted grid";
        EXPECT_EQ(0, iCount(kL, kT, kR, 240, 15) + iCount(kL, kT, kR, 240, 12) + iCount(kL, kT, kR, 240, 11))
            << "no reference line, trend or label";
    }
}

// Eleven equal prices have no range to scale by; the trend is then expected at half height, in
// colour 11, with no red.
TEST_F(OrderSizePanelTest, FlatPricesSitInTheMiddleAndRisesAreRed) {
    rTicks().assign(11, T_FakeTick{32400, 5000});
    vPlace(C_OrderSizePanel::VIEW_TREND);
    m_panel.vDrawTickTrend();
    const int yMiddle = m_panel.m_iInnerTop + (m_panel.m_iInnerBottom - m_panel.m_iInnerTop) / 2;
    EXPECT_EQ(dwPal(15), dwAt(kL, yMiddle)) << "the reference line";
    EXPECT_GT(iCount(m_panel.m_iInnerLeft + 1, yMiddle - 1, kR, yMiddle + 1, 11), 0) << "the flat trend";
    EXPECT_EQ(0, iCount(kL, kT, kR, 240, 12));

    // The sixth tick, 5100, stands against the first, 5000, and the seventh, 5050, against the
    // second, 5010: both are higher five ticks on.
    rTicks() = {{32400, 5000}, {0, 5010}, {0, 5020}, {0, 5030}, {0, 5040}, {0, 5100}, {0, 5050}};
    // The screen is not cleared first. The check above found no pixel of colour 12, so any found
    // now comes from this drawing.
    m_panel.vDrawTickTrend();
    EXPECT_GT(iCount(kL, kT, kR, 240, 12), 0) << "a rise over five ticks is red";
}

// ---- snapshots -------------------------------------------------------------

TEST_F(OrderSizePanelTest, SnapshotsOfTheThreeViews) {
    // The nets are +40, -15 and +10, so the size view has a leading class; the price of 330 set
    // below lies between 225 and 376, which gives the value view a fair verdict.
    vSizes(120, 80, 60, 75, 30, 20);
    auto& m = rRecord().mInt;
    m["成交價"] = 330, m["股價淨值比區間最高"] = 301, m["股價淨值比區間最低"] = 100;
    rRecord().dNav = 1.5;
    // A sawtooth that slips downwards: prices climb by 10 for thirteen ticks, from 5000 to 5120,
    // then restart 15 lower at 4985, so the picture holds both rises and falls.
    for (int i = 0; i < 60; ++i) rTicks().push_back({32400 + 60 * i, 5000 + (i % 13) * 10 - (i / 13) * 15});
    for (int fs : {16, 24}) {
        bSetFontSize(fs);
        m_iFs = iGetFontSize();
        ASSERT_EQ(fs, m_iFs);
        for (int v = 0; v < 3; ++v) {
            vClear(0);
            // The area grows with the font: the bottom is 220 for size 16 and 300 for size 24.
            vPlace(v, 60 + 10 * fs);
            m_panel.vDraw();
            const char* pszDir = std::getenv("TQ_SNAPSHOT_DIR");
            const std::string s = (pszDir ? std::string(pszDir) + "/" : ::testing::TempDir()) + "order_size_panel_view" +
                                  std::to_string(v) + "_" + std::to_string(fs) + ".png";
            // Checks that the picture was written, not what it shows; the images are for looking
            // at.
            EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, s)) << s;
        }
    }
}

}  // namespace
