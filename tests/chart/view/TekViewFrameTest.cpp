// The chart view's frame, value panel and marks over commodities the
// kernel knows: the title row (written or scrolling), the left column by
// commodity kind and settings, the caption of the close, the limit marks of
// the value cells, the cursor-mode marks, the wider chart's label strip,
// a failed redraw step and the marquee timers of the title and the boxes.
#include "chart/view/DayDoc.h"
#include "chart/view/TekView.h"

#include "support/ChartViewFixture.h"
#include "support/DayScreenFixture.h"
#include "support/FakeRecordLink.h"
#include "support/TraceCapture.h"

#include "chart/framework/ChartRegistry.h"
#include "chart/framework/StockCapital.h"
#include "display/DrawApi.h"
#include "display/TextOut.h"
#include "foundation/AppFolders.h"
#include "foundation/IniKeeper.h"
#include "gui/Clock.h"
#include "lists/HistoryDateRange.h"
#include "shell/IniRef.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <map>
#include <vector>
#include <stdexcept>

namespace {

using chartview::tStockKey;

class C_FrameDatedDoc : public C_FakeTekDoc {
public:
    using C_FakeTekDoc::C_FakeTekDoc;
    std::string sGetBarDateText(int iBar) const override {
        T_TimePos t;
        pPosToTime(&t, iBar);
        return t.first ? C_DAY_DOC_MILD::sRocDateText(t.first) : std::string();
    }
};

class C_Capitals : public I_StockCapitalSource {
public:
    double dCapital(const std::string& sCode) override {
        const auto it = m.find(sCode);
        return it == m.end() ? 0 : it->second;
    }
    std::map<std::string, double> m;
};

// The live fields of the limit marks, on top of the fake kernel's layout.
int32_t g_iLimitState = 0, g_iTradeDay = 0;
struct T_LimitItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    T_LimitItem() : T_StructItemPrepareTableInt32("漲跌停狀態") {}
    int32_t iGetInt32(N_ApKernel::T_Data*) override { return g_iLimitState; }
};
struct T_TradeDayItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    T_TradeDayItem() : T_StructItemPrepareTableInt32("交易日") {}
    int32_t iGetInt32(N_ApKernel::T_Data*) override { return g_iTradeDay; }
};
class C_LimitLayout : public C_FakeCurStatusStructInfo {
public:
    C_LimitLayout() {
        iAddItem(std::make_unique<T_LimitItem>());
        iAddItem(std::make_unique<T_TradeDayItem>());
    }
};
class C_LimitKernel : public C_FakeRecordKernel {
public:
    C_LimitKernel() : C_FakeRecordKernel("上櫃", 0, "TW") { m_pCurStatusInfo = std::make_shared<C_LimitLayout>(); }
};

// A chart that fails to draw while the flag is set.
bool g_bDrawFails = false;
class C_FailingChart : public testcharts::C_TestLineChart {
public:
    explicit C_FailingChart(const T_ChartBuild& b) : C_TestLineChart(b, 1) {}
    void vDrawLines() override {
        if (g_bDrawFails) throw std::runtime_error("draw");
        C_TestLineChart::vDrawLines();
    }
};
C_TEKCHART* pMakeFailing(const T_ChartBuild& b) { return new C_FailingChart(b); }

class TekViewFrame : public C_DayScreenTest {
protected:
    void SetUp() override {
        C_DayScreenTest::SetUp();
        vScreen("1024x768");
        m_oManager.vAdd(&m_oLimitKernel);
        m_oManager.vAdd(&m_oFuturesKernel);
        vSetStockCapitalSource(&m_oCapitals);
        g_iLimitState = g_iTradeDay = 0;
        g_bDrawFails = false;
    }
    void TearDown() override {
        m_pFrameView.reset();
        m_pDoc.reset();
        vSetStockCapitalSource(nullptr);
        C_DayScreenTest::TearDown();
    }
    void vStock(uint16_t wCode, const char* pszName, uint16_t wMarket = 0) {
        T_StockInfoKeys k = tStockKey(wCode);
        k.vSetMarket(wMarket);
        m_oKernel.m_mRecords[k] = {std::to_string(wCode), pszName, 0, 0, 0, 0.0, true};
    }
    // The view over 200 test bars of the commodity in that section, drawn once.
    C_TEK_VIEW& rDrawn(const std::string& sTekText, const C_Commodity& o, const char* pszSection = "日  線") {
        m_pFrameView.reset();
        m_pDoc.reset();
        m_pTek.reset();
        vDestroyIniKeeper();
        std::ofstream(m_sRoot + "/SYSTEM/TEK.INI", std::ios::binary) << sTekText;
        vCreateIniKeeper();
        m_pTek = std::make_unique<C_IniRef>(sTaskFile("TEK.INI").c_str(), true);
        m_pDoc = std::make_unique<C_FrameDatedDoc>(o);
        m_pDoc->m_sTitle = pszSection;
        m_pDoc->m_vRecords = testcharts::vTestBars(200);
        m_pFrameView = std::make_unique<C_TEK_VIEW>(m_pTek.get(), nullptr,
                                                    T_BoxRect{0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1});
        m_pFrameView->doc(m_pDoc.get());
        m_pFrameView->vSet(VIEW_FRAME);
        m_pFrameView->xorCursor(true);
        return *m_pFrameView;
    }
    // The text of a title column row where a centred text of that length
    // stands; "" when the row has no pixel of the colour.
    std::string sColumnRow(C_TEK_VIEW& v, int iRow, int iColour, size_t uLength) {
        const int F = iGetFontSize(), y = F + 3 + iRow * F, w = v.rLeftColumnBox().right;
        if (uLength == 0) return iCount(0, y, w - 1, y, iColour) == 0 ? "" : "<pixels>";
        const int x = std::max(0, (w - static_cast<int>(uLength) * F / 2) / 2);
        return sReadText(x, y, static_cast<int>(uLength), F, iColour);
    }
    // The left column box's pixels of a colour (inside its frame).
    int iColumnPixels(C_TEK_VIEW& v, int iColour) {
        const int F = iGetFontSize();
        return iCount(0, F + 3, v.rLeftColumnBox().right - 1, F + 3 + 3 * F + 1, iColour);
    }
    int iCellX(C_TEK_VIEW& v, int k) { return v.iLeftPartWidth() + iGetFontSize() + k * v.iCellWidth(); }

    C_LimitKernel m_oLimitKernel;
    C_FakeRecordKernel m_oFuturesKernel{"台指", 0, "TW"};
    C_Capitals m_oCapitals;
    std::unique_ptr<C_FrameDatedDoc> m_pDoc;
    std::unique_ptr<C_TEK_VIEW> m_pFrameView;
};

TEST_F(TekViewFrame, TitleRowAndTitleColumnByCommodity) {
    vStock(2330, "台積電");
    vStock(1101, "台灣水泥");      // 8 bytes: written
    vStock(2002, "中國鋼鐵公司");  // 12 bytes: scrolls
    vStock(9000, "電子指數");
    vStock(1015, "港股一", 278);
    T_StockInfoKeys tFutures;
    tFutures.vSetNew(0x81, 1, 12);
    m_oKernel.m_mRecords[tFutures] = {"FITXZ6", "台指期", 0, 0, 0, 0.0, true};
    m_oCapitals.m = {{"2330", 1234567}, {"1101", 12345}, {"1015", 5000}};
    T_StockInfoKeys tHongKong = tStockKey(1015);
    tHongKong.vSetMarket(278);
    oTestCommodity(1);  // the outside-market symbols resolve
    T_NameID tDaily;
    tDaily.iID = 480;
    tDaily.sName = "GC;NYM";

    struct Row {
        const char* pszWhat;
        C_Commodity o;
        const char* pszSection;
        const char* pszTek;
        const char* pszTitle;  // written directly in yellow; null: scrolls
        int iColumnColour;
        const char* pszCode;
        int iCodeColour;
        const char* pszCapital;  // "" none
        const char* pszClose;
    };
    const Row rows[] = {
        {"stock", C_Commodity(tStockKey(2330)), "日  線", "[日  線]\r\n顯示結算價=1\r\n", "台積電", 1, "2330", 15, "123億", "收"},
        {"8-byte name, overlay on", C_Commodity(tStockKey(1101)), "日  線", "[通用/一般]\r\n重疊圖=1\r\n", "台灣水泥", 3,
         "1101", 15, "1.23億", "收"},
        {"9 bytes and more scroll", C_Commodity(tStockKey(2002)), "日  線", "", nullptr, 1, "2002", 15, "", "收"},
        {"futures with settlement", C_Commodity(tFutures), "日  線", "[日  線]\r\n顯示結算價=1\r\n", "台指期", 1, "FITXZ6", 15, "", "結"},
        {"futures on a week chart", C_Commodity(tFutures), "週  線", "[週  線]\r\n顯示結算價=1\r\n", "台指期", 1, "FITXZ6", 15, "", "收"},
        {"electronic trading on minutes", C_Commodity(tStockKey(9000)), "五分線", "[通用/一般]\r\n電子交易=1\r\n",
         "電子指數", 1, "G.9000", 15, "", "收"},
        {"electronic trading on days", C_Commodity(tStockKey(9000)), "日  線", "[通用/一般]\r\n電子交易=1\r\n",
         "電子指數", 1, ".9000", 15, "", "收"},
        {"another market: code as is, no capital", C_Commodity(tHongKong), "日  線", "[日  線]\r\n顯示結算價=1\r\n",
         "港股一", 1, "1015", 15, "", "收"},
        {"outside market: cut at ';'", C_Commodity(tDaily), "日  線", "", "GC;NYM", 1, "GC", 15, "", "收"},
    };
    const int F = iGetFontSize();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszWhat);
        C_TEK_VIEW& v = rDrawn(r.pszTek, r.o, r.pszSection);
        const auto before = vSurface();
        m_pHost->m_clock.m_dwTick += 200;
        if (r.pszTitle) {
            EXPECT_EQ(sReadText(3 * F + 2, 1, 8, F, 14), r.pszTitle);
            EXPECT_FALSE(v.bDispatchEvent());
            EXPECT_EQ(vSurface(), before) << "a written title does not scroll";
        } else {
            EXPECT_TRUE(v.bDispatchEvent());
            EXPECT_NE(vSurface(), before) << "the marquee moved";
        }
        EXPECT_GT(iColumnPixels(v, r.iColumnColour), 0);
        EXPECT_EQ(iColumnPixels(v, r.iColumnColour == 1 ? 3 : 1), 0);
        EXPECT_EQ(sColumnRow(v, 0, 15, std::strlen(r.pszSection)), r.pszSection);
        EXPECT_EQ(sColumnRow(v, 1, r.iCodeColour, std::strlen(r.pszCode)), r.pszCode);
        EXPECT_EQ(sColumnRow(v, 2, 15, std::strlen(r.pszCapital)), r.pszCapital);
        EXPECT_EQ(sReadText(v.iLeftPartWidth(), 1, 2, F, 7), r.pszClose);
    }
}

TEST_F(TekViewFrame, AnOptionIsTitledByItsStrikeAndLetter) {
    T_StockInfoKeys k;
    k.vSet(0x90, 1, 12, 18000, 'C');
    C_TEK_VIEW& v = rDrawn("[日  線]\r\n顯示結算價=1\r\n", C_Commodity(k));
    const int F = iGetFontSize();
    EXPECT_EQ(sReadText(3 * F + 2, 1, 8, F, 14), "18000 C");
    EXPECT_EQ(sReadText(v.iLeftPartWidth(), 1, 2, F, 7), "結");
}

TEST_F(TekViewFrame, LimitMarksOfTheLastDayBar) {
    const T_StockInfoKeys k = tStockKey(6488);
    m_oLimitKernel.m_mRecords[k] = {"6488", "環球晶", 100, 0, 0, 0.0, true};
    const int iLastDay = 19700 + 199;
    struct Row {
        const char* pszWhat;
        const char* pszSection;
        int iState;
        int iTradeDay;
        bool bCursorBack;
        int iColour;             // the mark's colour
        bool abMarked[4];        // close, open, high, low
    };
    const Row rows[] = {
        {"limit up", "日  線", 1, iLastDay, false, 4, {true, false, true, false}},
        {"limit down", "日  線", 2, iLastDay, false, 9, {true, false, false, true}},
        {"an earlier bar", "日  線", 1, iLastDay, true, 4, {false, false, false, false}},
        {"a minute chart", "五分線", 1, iLastDay, false, 4, {false, false, false, false}},
        {"the live day is after the last bar", "日  線", 1, iLastDay + 1, false, 4, {false, false, false, false}},
    };
    const int F = iGetFontSize();
    for (const Row& r : rows) {
        SCOPED_TRACE(r.pszWhat);
        g_iLimitState = r.iState;
        g_iTradeDay = r.iTradeDay * 86400 + 3600;
        C_TEK_VIEW& v = rDrawn("", C_Commodity(k), r.pszSection);
        if (r.bCursorBack) {
            v.xorCursor(true);
            v.vMoveCursor(-1);
            v.xorCursor(true);
        }
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(iCount(iCellX(v, c), 1, iCellX(v, c) + v.iCellWidth() - F, F, r.iColour) > 0, r.abMarked[c])
                << "cell " << c;
    }
}

// A futures month's cells show its bars in the decimals of its quote (the
// kernel row's 小數位數), not the document's hundredths: a contract quoted in
// whole points, one in tenths; a stock keeps the document's decimals.
TEST_F(TekViewFrame, AFuturesMonthsCellsShowItsQuotesDecimals) {
    T_StockInfoKeys tMonth;
    tMonth.vSetNew(0x94, 3, 0x71);
    m_oFuturesKernel.m_mRecords[tMonth] = {"7003F", "金融01", 0, 0, 0, 0.0, true};
    vStock(2330, "台積電");
    C_FakeLink oLink;
    T_Record& r = oLink.rNew(oLink.m_mFutures, tMonth);
    vSetKernelRecordLink(&oLink);
    struct Row {
        const char* pszWhat;
        C_Commodity o;
        uint8_t byDecimals;  // the kernel row's decimals byte
        int iShown;
    };
    const Row rows[] = {
        {"whole points", C_Commodity(tMonth), 0x08, 0},
        {"tenths", C_Commodity(tMonth), 0x09, 1},
        {"a stock", C_Commodity(tStockKey(2330)), 0x09, 2},
    };
    const int F = iGetFontSize();
    for (const Row& w : rows) {
        SCOPED_TRACE(w.pszWhat);
        r[187] = w.byDecimals;
        C_TEK_VIEW& v = rDrawn("", w.o);
        v.vDrawValuePanel();
        // The close cell against the cell drawn alone with the decimals meant.
        const int x = iCellX(v, 0), x2 = x + v.iCellWidth() - F;
        auto cell = [&] {
            std::vector<uint32_t> a;
            for (int y = 0; y <= F; ++y)
                for (int i = x; i <= x2; ++i) a.push_back(dwAt(i, y));
            return a;
        };
        const std::vector<uint32_t> vShown = cell();
        T_GRID_REC tBar, tPrev;
        ASSERT_TRUE(m_pDoc->pGetRecord(&tBar, 199) && m_pDoc->pGetRecord(&tPrev, 198));
        vSetFillStyle(1, 0u);
        vDrawBar(x, 0, x2, F);
        vDrawPriceCell(x, 0, v.iCellWidth() - F, F, tBar.fClose, tPrev.fClose, w.iShown, 0);
        EXPECT_EQ(vShown, cell());
        int n = 0;
        for (uint32_t d : vShown) n += d == dwPal(14);
        EXPECT_GT(n, 0) << "the close is written";
    }
    vSetKernelRecordLink(nullptr);
}

// A price cell's change arrow beside its text: right after it while the
// cell has room, at the cell's end when it would pass it, left out when the
// text leaves it none; never cut by the cell, never over the text.
TEST_F(TekViewFrame, APriceCellsArrowStandsWholeInItsCell) {
    const int F = iGetFontSize(), x = 100, S = 16, tw = 6 * S / 2;  // "105000": 1050.00 with small decimals
    struct T_Case {
        const char* pszWhat;
        int iWidth;
        float fPrev;  // against 1050
        int iArrowLeft;  // the arrow's first ink column in the cell, -1: none
    };
    const T_Case aCases[] = {
        {"room to spare", tw + 12, 1040, tw + 1},
        {"room for it exactly", tw + 7, 1040, tw + 1},
        {"one pixel short", tw + 6, 1040, tw},
        {"a fall, one pixel short", tw + 6, 1060, tw},
        {"the text fills the cell", tw + 2, 1040, -1},
        {"no change", tw + 12, 1050, -1},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        vClear(0);
        vDrawPriceCell(x, 0, c.iWidth, S, 1050, c.fPrev, 2, 0);
        const int iColour = c.fPrev < 1050 ? 12 : 11;
        int iLeft = -1, n = 0;
        for (int i = x; i < x + c.iWidth + 16; ++i)
            for (int y = 0; y <= F; ++y)
                if (dwAt(i, y) == dwPal(iColour)) {
                    if (iLeft < 0) iLeft = i - x;
                    ++n;
                }
        EXPECT_EQ(iLeft, c.iArrowLeft);
        EXPECT_EQ(n, c.iArrowLeft < 0 ? 0 : 20) << "the arrow whole";
        EXPECT_EQ(sReadText(x, (F - S) / 2, 1, S, 14), "1") << "the text stands";
    }
}

// Cursor mode 1 with the cursor value at the window's high: the upper
// segment has no height, the lower frame reads 100%.
TEST_F(TekViewFrame, RangeScaleWithTheCursorAtTheHigh) {
    vStock(2330, "台積電");
    C_TEK_VIEW& v = rDrawn("", C_Commodity(tStockKey(2330)));
    v.xorCursor(true);
    v.vCycleCursorMode();
    float fMax = 0;
    for (int i = v.iFirstBar(); i < v.iFirstBar() + v.iBarCount() && i < 200; ++i)
        fMax = std::max(fMax, m_pDoc->m_vRecords[static_cast<size_t>(i)].fHigh);
    v.vSetCursorValue(T_ScaledValue{100, fMax});
    v.xorCursor(false);  // the window is laid out again without taking the cursor value
    auto* pChart = dynamic_cast<C_PRICE_INDEXED_CHART*>(v.rBox(0).pChart());
    ASSERT_NE(pChart, nullptr);
    float fMin = 1e9f;
    for (int i = v.iFirstBar(); i < v.iFirstBar() + v.iBarCount() && i < 200; ++i)
        fMin = std::min(fMin, m_pDoc->m_vRecords[static_cast<size_t>(i)].fLow);
    const int yMax = static_cast<int>(pChart->dValueToY(fMax) + 0.5), yMin = static_cast<int>(pChart->dValueToY(fMin) + 0.5);
    const T_BoxRect& p = v.rBox(0).m_rcPlot;
    const int x0 = p.left + 1, y0 = p.top + 1;
    // The strip the marks clear first: only they draw in it.
    auto strip = [&](int iColour) { return iCount(x0, y0 + yMax - 1, x0 + 32, y0 + yMin + 1, iColour); };
    EXPECT_GT(strip(3), 0) << "the lower frame";
    EXPECT_EQ(strip(4), 0) << "no upper frame";
    EXPECT_EQ(strip(12), 0) << "no upper percentage";
    // Where the text "100%" of the lower segment stands (centred on x 16, at
    // the segment's middle), every light cyan pixel is one of that text's,
    // and its other pixels lie under the yellow quarter marks.
    const int tx = x0, ty = y0 + (yMax + yMin) / 2 - 4;
    std::vector<uint32_t> vShown;
    for (int y = ty; y < ty + 8; ++y)
        for (int x = tx; x < tx + 32; ++x) vShown.push_back(dwAt(x, y));
    vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
    vSetFillStyle(1, 0, 0, 0);
    vDrawBar(tx, ty, tx + 31, ty + 7);
    vSetColor(11);
    vOutTextXY8x8(tx, ty, "100%");
    int iText = 0;
    for (int y = ty, i = 0; y < ty + 8; ++y)
        for (int x = tx; x < tx + 32; ++x, ++i) {
            const bool bText = dwAt(x, y) == dwPal(11);
            iText += bText;
            if (vShown[static_cast<size_t>(i)] == dwPal(11)) {
                EXPECT_TRUE(bText) << x << "," << y;
            } else if (bText) {
                EXPECT_EQ(vShown[static_cast<size_t>(i)], dwPal(14)) << x << "," << y;
            }
        }
    EXPECT_GT(iText, 20);
}

// Cursor mode 2: the change boxes stand on the plot's bottom, or on the
// low's height when that is less than 38 pixels above it.
TEST_F(TekViewFrame, ChangeBoxesStandOnTheBottomOrOnTheLow) {
    vStock(2330, "台積電");
    C_TEK_VIEW& v = rDrawn("", C_Commodity(tStockKey(2330)));
    v.xorCursor(true);
    v.vCycleCursorMode();
    v.vCycleCursorMode();
    ASSERT_EQ(v.iCursorMode(), 2);
    bool abSeen[2] = {false, false};  // on the low, on the bottom
    // Wider margins lift the low off the bottom step by step.
    for (int iStep = 0; iStep < 12 && !(abSeen[0] && abSeen[1]); ++iStep) {
        SCOPED_TRACE(iStep);
        v.xorCursor(true);
        auto* pChart = dynamic_cast<C_PRICE_INDEXED_CHART*>(v.rBox(0).pChart());
        ASSERT_NE(pChart, nullptr);
        float fMin = 1e9f;
        for (int i = v.iFirstBar(); i < v.iFirstBar() + v.iBarCount() && i < 200; ++i)
            fMin = std::min(fMin, m_pDoc->m_vRecords[static_cast<size_t>(i)].fLow);
        const T_BoxRect& p = v.rBox(0).m_rcPlot;
        const int h = p.bottom - p.top - 2, yMin = static_cast<int>(pChart->dValueToY(fMin) + 0.5);
        const bool bOnLow = h - yMin < 38;
        abSeen[bOnLow ? 0 : 1] = true;
        const int u = bOnLow ? yMin : h;
        const int x0 = p.left + 1, y0 = p.top + 1;
        EXPECT_GT(iCount(x0, y0 + u, x0 + 144, y0 + u, 14), 100) << "the boxes' bottom edge at " << u;
        EXPECT_GT(iCount(x0, y0 + u - 62, x0 + 144, y0 + u - 62, 14), 100) << "the second box's top";
        v.xorCursor(true);
        v.bChangeMargin(1);
    }
    EXPECT_TRUE(abSeen[0] && abSeen[1]);
}

TEST_F(TekViewFrame, TheWiderChartsLabelIsInTheLabelStrip) {
    vStock(2330, "台積電");
    C_TEK_VIEW& v = rDrawn("", C_Commodity(tStockKey(2330)));
    v.xorCursor(true);
    v.vToggleRightScale();
    v.xorCursor(true);
    const T_BoxRect& l = v.rBox(0).m_rcLabel;
    EXPECT_GT(iCount(l.left, l.bottom - 7, l.right, l.bottom, 13), 0);
    const auto drawn = vSurface();
    v.xorCursor(true);
    v.xorCursor(true);
    EXPECT_EQ(vSurface(), drawn) << "drawn the same by both calls";
}

TEST_F(TekViewFrame, AFailedRedrawStepKeepsItsBit) {
    vStock(2330, "台積電");
    vRegisterChartClass(9, &pMakeFailing);
    C_TEK_VIEW& v = rDrawn("", C_Commodity(tStockKey(2330)));
    v.xorCursor(true);
    v.vSetChartId(9);
    g_bDrawFails = true;
    C_TraceCapture oTrace;
    v.xorCursor(true);
    EXPECT_TRUE(v.bIsSet(VIEW_LINES)) << "the boxes were not drawn";
    EXPECT_TRUE(v.bIsSet(VIEW_CURSOR_MOVED)) << "the later step did not run";
    bool bTraced = false;
    for (const std::string& s : oTrace.vLines()) bTraced |= s.find("iDebugLine[4]") != std::string::npos;
    EXPECT_TRUE(bTraced);
    g_bDrawFails = false;
    v.xorCursor(true);
    v.xorCursor(true);
    EXPECT_FALSE(v.bIsSet(VIEW_LINES));
    EXPECT_FALSE(v.bIsSet(VIEW_CURSOR_MOVED));
}

// A box showing another commodity with a long name scrolls it in its label;
// the view's dispatch moves that marquee only when it is due.
TEST_F(TekViewFrame, BoxMarqueesMoveWhenTheirTimerIsDue) {
    vStock(2330, "台積電");
    vStock(2002, "中國鋼鐵公司");
    C_TEK_VIEW& v = rDrawn("[日  線]\r\n圖表文字顯示模式=1\r\n", C_Commodity(tStockKey(2330)));
    v.xorCursor(true);
    v.vSetBoxCommodityByCode("2002");
    v.xorCursor(true);
    ASSERT_TRUE(v.rBox(0).bMarqueeRunning());
    EXPECT_TRUE(v.bDispatchEvent());
    const auto before = vSurface();
    EXPECT_TRUE(v.bDispatchEvent());
    EXPECT_EQ(vSurface(), before) << "not due yet";
    m_pHost->m_clock.m_dwTick += 200;
    v.bDispatchEvent();
    EXPECT_NE(vSurface(), before);
}

}  // namespace

namespace {

// The multipliers of TEK.INI read in any base; below 1 they count as 1 (a
// group size of 0 would divide by zero in the documents).
TEST_F(TekViewFrame, MultipliersBelowOneCountAsOne) {
    vStock(2330, "台積電");
    const std::pair<const char*, int> rows[] = {{"", 1}, {"0", 1}, {"-3", 1}, {"7", 7}, {"0x10", 16}, {"010", 8}};
    for (const auto& [pszValue, iWant] : rows) {
        SCOPED_TRACE(pszValue);
        const std::string s = std::string("[通用/一般]\r\n日線乘子=") + pszValue + "\r\n分線乘子=" + pszValue + "\r\n";
        C_TEK_VIEW& v = rDrawn(s, C_Commodity(tStockKey(2330)));
        EXPECT_EQ(v.iGetDayMultiplier(), iWant);
        EXPECT_EQ(v.iGetMinuteMultiplier(), iWant);
    }
}

// An empty document stores the "游標在最後" it found.
TEST_F(TekViewFrame, AnEmptyDocumentKeepsTheStoredCursorAtLast) {
    vStock(2330, "台積電");
    for (int iStored : {0, 1}) {
        SCOPED_TRACE(iStored);
        C_TEK_VIEW& v = rDrawn("[日  線]\r\n游標在最後=" + std::to_string(iStored) + "\r\n", C_Commodity(tStockKey(2330)));
        m_pDoc->m_vRecords.clear();
        v.doc(m_pDoc.get());
        EXPECT_EQ(v.iCursor(), -1);
        v.vSaveOptions(true);
        EXPECT_EQ(lReadInt(m_pTek.get(), "日  線", "游標在最後", 10, -1), iStored);
        EXPECT_EQ(lReadInt(m_pTek.get(), "日  線", "游標", 10, -1), -1) << "no positions without bars";
    }
}

bool bPickedDays(int32_t, int32_t, int32_t& iStart, int32_t& iEnd) {
    iStart = 19705;
    iEnd = 19703;
    return true;
}

// Minute bars picked by days start one day earlier: the scan from the last
// bar meets a day's last bar first, so the window opens on the last bar of
// the day before the first day picked (the same bars as a day section open
// on the picked day's last bar).
TEST_F(TekViewFrame, AMinuteRangeStartsADayEarlier) {
    vStock(2330, "台積電");
    vSetDateRangeRunner(&bPickedDays);
    const std::pair<const char*, int> rows[] = {{"五分線", 11}, {"日  線", 15}};
    for (const auto& [pszSection, iFirst] : rows) {
        SCOPED_TRACE(iFirst);
        C_TEK_VIEW& v = rDrawn("", C_Commodity(tStockKey(2330)), pszSection);
        // Four bars a day over ten days from day 19700.
        m_pDoc->m_vRecords = testcharts::vTestBars(40);
        for (int i = 0; i < 40; ++i)
            m_pDoc->m_vRecords[static_cast<size_t>(i)].lTime = 86400 * (19700 + i / 4) + 32400 + 3600 * (i % 4);
        v.doc(m_pDoc.get());
        ASSERT_TRUE(v.bSelectPeriod());
        EXPECT_EQ(v.iFirstBar(), iFirst);
        EXPECT_EQ(v.iCursor(), iFirst);
    }
    vSetDateRangeRunner(nullptr);
}

}  // namespace

namespace {

// Stored window and cursor texts out of range are ignored like texts that
// do not parse: the window the same as without them, one trace line each.
TEST_F(TekViewFrame, AbsurdStoredTimesAreIgnored) {
    vStock(2330, "台積電");
    const std::string sBase = "[日  線]\r\n使用原視窗、游標=1\r\n視窗寬度=60\r\n游標在最後=0\r\n";
    C_TEK_VIEW& r = rDrawn(sBase, C_Commodity(tStockKey(2330)));
    const int iFirst = r.iFirstBar(), iCount = r.iBarCount(), iCursor = r.iCursor();
    const std::string sDay = std::to_string(86400 * 19750 + 43200);
    // The traces: "視窗左界" is read only when it is a non-zero number.
    const std::pair<const char*, int> rows[] = {{"99999999999", 2}, {"0", 1}, {"-", 1}, {"12x", 2}, {"", 2}};
    for (const auto& [pszText, iTraces] : rows) {
        const std::string sText = *pszText ? pszText : sDay + "+99999999999";
        SCOPED_TRACE(sText);
        C_TraceCapture oTrace;
        C_TEK_VIEW& v = rDrawn(sBase + "視窗左界=" + sText + "\r\n游標=" + sText + "\r\n", C_Commodity(tStockKey(2330)));
        EXPECT_EQ(v.iFirstBar(), iFirst);
        EXPECT_EQ(v.iBarCount(), iCount);
        EXPECT_EQ(v.iCursor(), iCursor);
        int n = 0;
        for (const std::string& l : oTrace.vLines()) n += l.find("is no bar time") != std::string::npos;
        EXPECT_EQ(n, iTraces);
    }
}

}  // namespace
