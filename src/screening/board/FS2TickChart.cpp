/*
 * Drives a panel with a two-pane tick chart and side controls for futures or stocks, or a detail
 * list that replaces them all. Binding a commodity prepares the current view, lays it out,
 * restarts the back-fill clock and draws. The timer refreshes what the view shows and, outside the
 * detail list, sends periodic back-fill requests. Keys go first to the controls in view, then
 * change a setting, pass it to the chart and redraw. The settings steer set-up, layout, drawing
 * and keys alike; they are loaded on construction and saved on destruction.
 */
#include "screening/board/FS2TickChart.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "display/ValueDrawing.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "frame/FrameServices.h"
#include "frame/PopMenuWindow.h"
#include "gui/GuiEvent.h"
#include "kernel/Commodity.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/TickData.h"
#include "platform/Clock.h"
#include "quotefields/OrderSizePanel.h"
#include "screening/board/FS2QuoSettings.h"
#include "screens/tick/TickChart.h"

#include <cstdio>

namespace N_FS2MixQuo {

namespace {

using D = C_FS2CommodityData;

constexpr int32_t kTickRightButton = MOUSE_RBUTTON_DOWN;

// Reading and writing address these by position: 2 and 4 hold mode numbers, the other four hold
// texts.
const char* const kTickColumns[6] = {"時間刻度", "價位刻度", "委買賣Tick圖", "現貨揭示", "股票Tick圖", "分時明細"};

// One choice of what a chart pane plots. Two-line graphs carry two legend texts parted by a comma.
struct T_TickPaneMode {
    const char *pszItem, *pszGraph, *pszLegend;
};
// The index is the stored futures mode, so a new order would change what saved settings select.
// The length is repeated in the 0 to 6 check on reading and in the modulo 7 of the W key.
const T_TickPaneMode kFuturesPaneModes[7] = {
    {"成交量", "柱狀圖", "成交量"},
    {"累計均買-累計均賣", "單折線圖", "均買-均賣"},
    {"累計委買筆數&累計委賣筆數", "雙折線圖", "買筆,賣筆"},
    {"累計委買口數&累計委賣口數", "雙折線圖", "買口,賣口"},
    {"累計均買&累計均賣", "雙折線圖", "均買,均賣"},
    {"累計委買口數/累計委賣口數&累計委買筆數/累計委賣筆數", "雙折線圖", "買口/賣口,買筆/賣筆"},
    {"累計委買口數-累計委賣口數&累計委買筆數-累計委賣筆數", "雙折線圖", "買口-賣口,買筆-賣筆"},
};
// Indexed by the stored stock mode, with the same tie to the 0 to 3 check and the modulo 4.
const T_TickPaneMode kStockPaneModes[4] = {
    {"成交價", "單折線圖", "成交價"},
    {"成交價&大盤指數", "雙折線圖", "成交,大盤"},
    {"成交價&均價", "雙折線圖", "成交,均價"},
    {"成交價&類股指數", "雙折線圖", "成交,類股"},
};

// Rounds halves up for values from zero: 229.68 gives 230. The cast cuts toward zero, so negative
// values would not round the same way.
int32_t iTickRound(double v) { return static_cast<int32_t>(v + 0.5); }

// The key name is both the returned value and the hot key. Texts go into the markup as they are,
// so they must hold no quote or angle bracket.
void vTickPanelMenuItem(std::string& s, const char* pszKey, const char* pszText) {
    s += "<Item Return='";
    s += pszKey;
    s += "' HotKey='";
    s += pszKey;
    s += "'>";
    s += pszText;
    s += "</Item>";
}

// Passes requests on to the program's own back-fill. The order counts are asked for only while the
// tick object is usable.
class C_ProgramTickBackFill : public I_FS2TickBackFill {
public:
    void vTickList(N_ApKernel::C_Tick& rTick, const char* pszMode) override {
        if (rTick.bIsUsable()) rTick.vForEachTickData(pszMode);
    }
    void vFutures(const C_Commodity& rCommodity, bool bForced) override {
        vReqTickBackFillAll(rCommodity, bForced, false);
    }
    void vStock(const T_StockInfoKeys& tKey, bool bForced) override { vReqTickBackFillByName(tKey, bForced, false); }
};

}  // namespace

// One instance, made on first use and shared by the panels that were given no back-filler.
I_FS2TickBackFill& rProgramTickBackFill() {
    static C_ProgramTickBackFill s;
    return s;
}

// Without the table the defaults of the struct stand. Each row overwrites the one before, so the
// last row decides.
T_FS2TickSettings tReadTickSettings(C_DataSet& ds) {
    T_FS2TickSettings t;
    C_DataSetTable* p = ds.pFindTable(kTickTable);
    if (!p || !p->pBody()) return t;
    int aiColumn[6];
    for (int c = 0; c < 6; ++c) aiColumn[c] = p->pBody()->iFindColumn(kTickColumns[c]);
    for (int i = p->pBody()->iFirstRow(); i >= 0; i = p->pBody()->iNextRow(i)) {
        // A missing column reads as empty text or 0, which gives the "off" choice or mode 0.
        auto text = [&](int c) { return aiColumn[c] < 0 ? std::string() : C_DataSetCell(p, aiColumn[c], i).sGetString(); };
        auto number = [&](int c) { return aiColumn[c] < 0 ? 0 : C_DataSetCell(p, aiColumn[c], i).iGetInt16(); };
        t.bAutoWidth = text(0) == "自動寬度";
        t.bLimitRange = text(1) == "漲停跌停模式";
        const int iFutures = number(2), iStock = number(4);
        // The number later indexes a mode table, so a stored 7 or -1 becomes 0.
        t.iFuturesMode = iFutures >= 0 && iFutures <= 6 ? iFutures : 0;
        t.bSpotOverlay = text(3) == "顯示副圖";
        t.iStockMode = iStock >= 0 && iStock <= 3 ? iStock : 0;
        t.bDetailView = text(5) == "開啟";
    }
    return t;
}

void vWriteTickSettings(C_DataSet& ds, const T_FS2TickSettings& t) {
    C_DataSetTable* p = ds.pTable(kTickTable);
    C_DataSetTableRef r(p);
    for (int c : {0, 1, 3, 5}) r.bAddStringColumn(kTickColumns[c], "");
    for (int c : {2, 4}) r.bAddInt16Column(kTickColumns[c]);
    C_DataSetRow row = p->tBegin();
    if (!row.bIsValid()) {
        // The row is fetched again after the append, so that the writes below go through a valid
        // one.
        row.vAppendRow();
        row = p->tBegin();
    }
    // The first text of each pair must match the one tReadTickSettings compares with; any other
    // text reads back as off.
    row.tGetCell(kTickColumns[0]).vSetString(t.bAutoWidth ? "自動寬度" : "交易盤寬度");
    row.tGetCell(kTickColumns[1]).vSetString(t.bLimitRange ? "漲停跌停模式" : "最高最低模式");
    row.tGetCell(kTickColumns[2]).vSetInt16(t.iFuturesMode);
    row.tGetCell(kTickColumns[3]).vSetString(t.bSpotOverlay ? "顯示副圖" : "不顯示副圖");
    row.tGetCell(kTickColumns[4]).vSetInt16(t.iStockMode);
    row.tGetCell(kTickColumns[5]).vSetString(t.bDetailView ? "開啟" : "關閉");
}

std::string C_FS2TickChart::sMenuText(E_Menu eMenu) {
    struct T_Row {
        const char* apszKey[3];
        const char* apszText[3];
    };
    // One row per menu line, one column per menu, picked by eMenu. A null key leaves the line out,
    // as in the last two rows, which only the middle menu has.
    static const T_Row kRows[] = {
        {{"C_TAB", "C_TAB", "C_TAB"}, {"切換主操作視窗", "切換主操作視窗", "切換主操作視窗"}},
        {{"SPACE", "SPACE", "SPACE"}, {"TICK走勢圖切換", "分時價量明細切換", "分時價量明細切換"}},
        {{"C_B", "C_B", "C_B"}, {"即時資料補送", "即時資料補送", "即時資料補送"}},
        {{"PGUP", "TAB", "TAB"}, {"上一頁", "期貨時間軸比例切換", "股票分價/分量/最近成交切換"}},
        {{"PGDN", "+", "+"}, {"下一頁", "期貨時間軸縮小", "股票顯示比例切換(漲停跌停模式)"}},
        {{"C_HOME", "-", "-"}, {"移至第一頁", "期貨時間軸放大", "股票顯示比例切換(最高最低模式)"}},
        {{"C_END", "W", "W"}, {"移至最後一頁", "期貨委買委賣走勢切換", "股票大盤類股圖切換"}},
        {{nullptr, "C_S", nullptr}, {nullptr, "期貨顯示比例切換", nullptr}},
        {{nullptr, "C_W", nullptr}, {nullptr, "期貨現貨疊圖切換", nullptr}},
    };
    std::string s = "<Menu>";
    int iRow = 0;
    for (const T_Row& r : kRows) {
        if (r.apszKey[eMenu]) vTickPanelMenuItem(s, r.apszKey[eMenu], r.apszText[eMenu]);
        // Counts table rows, skipped ones included. The first three rows have a key in each menu,
        // so the separator follows the common lines.
        if (++iRow == 3) s += "<Item Set='分隔線' />";
    }
    s += "</Menu>";
    return s;
}

// Takes over key bytes 1 to 3 only; the others keep the values of a new key. The result is the
// second commodity of the upper futures pane.
T_StockInfoKeys C_FS2TickChart::tOverlayKey(const T_StockInfoKeys& tFutures) {
    T_StockInfoKeys k;
    for (int i = 1; i <= 3; ++i) k.abyKey[i] = tFutures.abyKey[i];
    return k;
}

const char* C_FS2TickChart::pszMarketIndexCode(const T_StockInfoKeys& tStock) {
    T_CommodityLocator t;
    t.tKey = tStock;
    return t.iGetKind() == 1 ? "4000" : "1000";
}

// A null back-filler selects the program's own. The chart options set here do not depend on the
// commodity; the set-up functions add the rest.
C_FS2TickChart::C_FS2TickChart(I_FS2TickBackFill* pBackFill)
    : m_pChart(std::make_unique<N_ChartGUI::C_NTickChart>()),
      m_pTrend(std::make_unique<C_OrderSizePanel>()),
      m_pBackFill(pBackFill ? pBackFill : &rProgramTickBackFill()) {
    m_tMessage.vSetText("該商品不存在");
    m_tMessage.m_iHAlign = N_GUI::N_Controls::ALIGN_CENTER;
    m_tCaption.vSetText("估");
    m_tEstimate.m_iHAlign = N_GUI::N_Controls::ALIGN_RIGHT;
    vLoadSetting();
    vSetFocusHandler(this, [](void* p, N_GUI::T_GuiEvent*) {
        C_FS2TickChart* pPanel = static_cast<C_FS2TickChart*>(p);
        pPanel->vOutline(pPanel->m_bFocus != 0);
    });
    // The right button is handled like a key, which is how it reaches the menus.
    vSetEventHandler(kTickRightButton, this, [](void* p, N_GUI::T_GuiEvent* e) {
        static_cast<C_FS2TickChart*>(p)->vOnKey(e);
    });
    vSetTimer(&C_FS2TickChart::vTimerThunk, N_ChartGUI::C_NTickChart::kRefreshMs);
    N_ChartGUI::C_NTickChart& c = *m_pChart;
    // The set-up functions use panes 0 and 1 without a check, so both must exist before a
    // commodity is bound.
    c.vSetPaneCount(2);
    c.vBindMasterPane();
    c.iSetCursorOption("顯示昨收", 0);
    c.iSetCursorOption("不顯示昨收", 1);
    c.iSetCursorOption("不允許圖擋文", -1);
    c.iSetScaleOption("平均刻度", -1);
    c.iSetCursorOption("顯示Y軸刻度", -1);
    c.iSetCursorOption("不顯示X軸刻度", 0);
    c.iSetCursorOption("顯示X軸刻度", 1);
}

C_FS2TickChart::~C_FS2TickChart() { vSaveSetting(); }

void C_FS2TickChart::vTimerThunk(N_GUI::C_Control* pControl, N_GUI::T_GuiEvent*) {
    static_cast<C_FS2TickChart*>(pControl)->vOnTimer();
}

void C_FS2TickChart::vLoadSetting() {
    C_DataSet ds;
    bLoadFS2QuoFile(ds);
    m_tSettings = tReadTickSettings(ds);
}

void C_FS2TickChart::vSaveSetting() const {
    // The lambda works on a copy of the settings, not on the panel.
    const T_FS2TickSettings t = m_tSettings;
    bRewriteFS2QuoFile([t](C_DataSet& ds) { vWriteTickSettings(ds, t); });
}

// The due time may wrap past the 32-bit limit. At 4294967000 with a wait of 1000 it becomes 704,
// and the unsigned difference that vOnTimer takes is still 1000.
void C_FS2TickChart::vRestartBackFill(uint32_t dwFirst) {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwLastBackFill = dwNow;
    m_dwNextBackFill = dwNow + dwFirst;
}

// Without a valid commodity the data binding stays as it was; the cleared flag alone makes drawing
// show the message and stops keys and timer. With one, binding comes first because set-up and
// layout branch on its flags.
void C_FS2TickChart::vSetCommodity(const C_Commodity* pCommodity) {
    if (!pCommodity || !pCommodity->bIsValid()) {
        m_bLoaded = false;
        vDraw();
        return;
    }
    m_bLoaded = true;
    m_tData.bBind(pCommodity);
    vSetupView();
    vSetRect(m_iOuterX, m_iOuterY, m_iOuterWidth, m_iOuterHeight);
    vRestartBackFill(kFirstBackFillMs);
    vDraw();
}

// Prepares only the view now in use, so a switch between the chart and the detail list has to come
// through here again.
void C_FS2TickChart::vSetupView() {
    if (m_tSettings.bDetailView) m_tDetail.vSetCommodityData(&m_tData);
    else if (m_tData.bIsFuturesStyle()) vSetupFuturesChart();
    else vSetupStockChart();
}

void C_FS2TickChart::vSetupFuturesChart() {
    N_ChartGUI::C_NTickChart& c = *m_pChart;
    C_Commodity* pMain = const_cast<C_Commodity*>(m_tData.m_pCommodity);
    // The overlay is remade before pane 0 is bound to it. Without a key it stays null and the pane
    // has one commodity only.
    m_pOverlay.reset();
    if (const T_StockInfoKeys* pKey = pMain->pGetKey()) m_pOverlay = std::make_unique<C_Commodity>(tOverlayKey(*pKey));
    N_ChartGUI::T_TickChartPane& p0 = *c.m_vPanes[0];
    N_ChartGUI::T_TickChartPane& p1 = *c.m_vPanes[1];
    p0.vBindCommodity(pMain, m_pOverlay.get());
    p0.iSetDataItem("雙成交價");
    p0.iSetGraphStyle("雙折線圖");
    p0.iSetLineNames("黃,亮綠");
    c.iSetCursorOption("不顯示線色文字", 0);
    p1.vBindCommodity(pMain, nullptr);
    if (m_tData.m_bFutureA) {
        p1.iSetDataItem("成交量");
        p1.iSetGraphStyle("柱狀圖");
        c.iSetCursorOption("不顯示線色文字", 1);
    } else {
        // The index is always 0 to 6: reading the settings clamps it and the W key wraps it.
        const T_TickPaneMode& m = kFuturesPaneModes[m_tSettings.iFuturesMode];
        p1.iSetDataItem(m.pszItem);
        c.vSetPaneGraphStyle(m.pszGraph, 1);
        p1.iSetLegend(m.pszLegend);
        c.iSetCursorOption("顯示線色文字", 1);
    }
    p1.iSetLineNames("亮紅,青綠");
    c.iSetScaleOption("最高最低模式", 1);
    c.iSetScaleOption("交易盤寬度", -1);
    c.iSetScaleOption(m_tSettings.bLimitRange ? "漲停跌停模式" : "最高最低模式", 0);
    c.iSetScaleOption(m_tSettings.bAutoWidth ? "自動寬度" : "交易盤寬度", -1);
    c.iSetCursorOption(m_tSettings.bSpotOverlay ? "顯示副圖" : "不顯示副圖", 0);
    // The panes and the shared tick data get the same range, here the one for futures; the stock
    // set-up uses the other.
    for (auto& p : c.m_vPanes) p->iSetDataItem(N_ApKernel::kszRangeSameDay);
    if (N_ApKernel::T_TickData* t = m_tData.m_oTick.pGetData()) t->vSetRange(N_ApKernel::kszRangeSameDay);
    if (m_tData.m_bFutureB) m_tBSInfo.vBind(&m_tData);
    c.m_byLayoutNeeded = 1;
}

void C_FS2TickChart::vSetupStockChart() {
    N_ChartGUI::C_NTickChart& c = *m_pChart;
    C_Commodity* pMain = const_cast<C_Commodity*>(m_tData.m_pCommodity);
    N_ChartGUI::T_TickChartPane& p0 = *c.m_vPanes[0];
    N_ChartGUI::T_TickChartPane& p1 = *c.m_vPanes[1];
    const T_TickPaneMode& m = kStockPaneModes[m_tSettings.iStockMode];
    p0.vBindCommodity(pMain, nullptr);
    p0.iSetDataItem(m.pszItem);
    p0.iSetGraphStyle(m.pszGraph);
    p0.iSetLegend(m.pszLegend);
    c.iSetCursorOption("顯示線色文字", 0);
    p0.iSetLineNames("黃,亮綠");
    p1.vBindCommodity(pMain, nullptr);
    p1.iSetDataItem("內外盤成交量");
    p1.iSetGraphStyle("雙柱狀圖");
    p1.iSetLineNames("亮青綠,亮紅");
    c.iSetCursorOption("不顯示線色文字", 1);
    c.iSetScaleOption("最高最低模式", -1);
    c.iSetScaleOption("交易盤寬度", -1);
    c.iSetScaleOption(m_tSettings.bLimitRange ? "漲停跌停模式" : "最高最低模式", 0);
    for (auto& p : c.m_vPanes) p->iSetDataItem(N_ApKernel::kszRangeToday);
    if (N_ApKernel::T_TickData* t = m_tData.m_oTick.pGetData()) t->vSetRange(N_ApKernel::kszRangeToday);
    // The mode lives in the panel and not in the saved settings: it survives a change of stock but
    // is not stored.
    m_tBest5.vBind(&m_tData, m_iBest5Mode);
    // vDrawStockSide hands this pointer to the trend panel, so a draw must follow each set-up
    // before the timer uses the trend again.
    m_pMarketIndex.reset();
    if (const T_StockInfoKeys* pKey = pMain->pGetKey())
        m_pMarketIndex = std::make_unique<C_Commodity>(pszMarketIndexCode(*pKey));
    c.m_byLayoutNeeded = 1;
}

// Splits the area inside the border of 2 by view and kind of commodity. It reads the detail
// setting and the futures flags, so it has to run again when either changes, even if the rectangle
// is the same.
void C_FS2TickChart::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    m_iOuterX = x;
    m_iOuterY = y;
    m_iOuterWidth = w;
    m_iOuterHeight = h;
    const int32_t X = x + 2, Y = y + 2, W = w - 4, H = h - 4;
    C_Control::vSetRect(X, Y, W, H);
    // The readout labels use one step below the screen font: 24 gives 20, 32 gives 24, anything
    // larger 32.
    const int32_t s = iGetFontSize(), f = s < 21 ? 16 : s < 25 ? 20 : s < 33 ? 24 : 32;
    for (N_GUI::N_Controls::C_Lable* p : {&m_tTimeLabel, &m_tPriceLabel, &m_tVolumeLabel}) p->vSetFontSize(f);
    m_tMessage.vSetRect(X, Y, W, H);
    // The detail list takes the whole area. The chart areas keep their old values until the next
    // layout without it.
    if (m_tSettings.bDetailView) {
        m_tDetail.vSetRect(X, Y, W, H);
        return;
    }
    int32_t l = X, m = Y, CW = W, CH = H;
    if (m_tData.m_bFutureA) {
        // Both futures flags: the chart takes the whole area.
    } else if (m_tData.m_bFutureB) {
        // With W 400 the chart gets the left 240 and the order information the right 160.
        m_tBSInfo.vSetRect(X + iTickRound(W * 0.6), Y, iTickRound(W * 0.4), H);
        CW = iTickRound(W * 0.6);
    } else {
        // For W 400 and H 300 the side column starts at X + 232 and is 168 wide. The best five get
        // the upper 225, less a gap of 3, and 75 remain for two strips.
        const int32_t d = X + iTickRound(W * 0.58), c = iTickRound(W * 0.42), e = (H / 4) * 3;
        // The lower strip takes the remainder of the halving, so an odd height is used up: 75
        // splits into 37 and 38.
        const int32_t L = (H - e) - (H - e) / 2;
        m_tBest5.vSetRect(d, Y, c, e - 3);
        // Both area arrays hold x, y, width and height; drawing adds them up to corners.
        m_aiTrendArea[0] = d + 3;
        m_aiTrendArea[1] = Y + e + 3;
        m_aiTrendArea[2] = c - 6;
        m_aiTrendArea[3] = (H - e) / 2 - 6;
        // The lower strip is halved, 84 and 84 in the example. Caption and estimate share the left
        // half at 42 each, less their gaps, and the volume bar takes the right half.
        const int32_t y2 = Y + e + (H - e) / 2 + 2, c2 = iTickRound(c / 2.0), c4 = iTickRound(c2 / 2.0);
        m_tCaption.vSetRect(d + 2, y2, c4 - 4, L - 4);
        m_tEstimate.vSetRect(d + c4 + 2, y2, c4 - 4, L - 4);
        m_aiBarArea[0] = d + c2 + 2;
        m_aiBarArea[1] = y2;
        m_aiBarArea[2] = c2 - 4;
        m_aiBarArea[3] = L - 14;
        CW = iTickRound(W * 0.58);
    }
    m_aiChartArea[0] = l;
    m_aiChartArea[1] = m;
    m_aiChartArea[2] = CW;
    m_aiChartArea[3] = CH;
    // Time gets half of the chart width, price and volume a quarter each. For 232 that is 116, 58
    // and 58. The price label starts 2 earlier and is 2 wider, so it still ends where volume
    // begins.
    const int32_t t = iTickRound(CW / 2.0), u = iTickRound(t / 2.0);
    m_tTimeLabel.vSetRect(l, m, t, f);
    m_tPriceLabel.vSetRect(l + t - 2, m, u + 2, f);
    m_tVolumeLabel.vSetRect(l + t + u, m, u, f);
    // The chart starts below the label strip, whose height is the label font size.
    m_pChart->vSetRect(l, m + f, CW - 3, CH - f);
}

void C_FS2TickChart::vOutline(bool bFocus) {
    const int32_t x2 = m_iOuterX + m_iOuterWidth - 1, y2 = m_iOuterY + m_iOuterHeight - 1;
    const int iColor = bFocus ? 12 : 3;
    vDrawRectangleColor(m_iOuterX, m_iOuterY, x2, y2, iColor);
    vDrawRectangleColor(m_iOuterX + 1, m_iOuterY + 1, x2 - 1, y2 - 1, iColor);
}

// Clears the whole outer rectangle first, so nothing of another view remains, and then draws the
// frame over it.
void C_FS2TickChart::vDraw() {
    vSetFillStyle(1, 0);
    vDrawBar(m_iOuterX, m_iOuterY, m_iOuterX + m_iOuterWidth - 1, m_iOuterY + m_iOuterHeight - 1);
    vOutline(m_bFocus != 0);
    if (!m_bLoaded || !m_tData.bIsValid()) {
        m_tMessage.vDraw();
        return;
    }
    if (m_tSettings.bDetailView) {
        m_tDetail.vDraw();
        return;
    }
    // With both futures flags the panel has no area of its own: not drawn, not refreshed.
    if (bIsTaiwanFutures()) m_tBSInfo.vDraw();
    if (!m_tData.bIsFuturesStyle()) vDrawStockSide();
    m_pChart->vDraw();
    // Forgetting the last tick makes the readout fill and draw its labels again; with the cursor
    // on the same tick it would otherwise return early, leaving the strip blank after the clear.
    m_iLastReadout = -1;
    vShowCursorValues();
}

// Draws the side column in full. The forced refresh is needed because bar and estimate are
// otherwise drawn only on a change.
void C_FS2TickChart::vDrawStockSide() {
    m_tBest5.vDraw();
    const int32_t* a = m_aiTrendArea;
    m_pTrend->vSetArea(a[0], a[1], a[0] + a[2], a[1] + a[3], m_pMarketIndex.get(), 0);
    m_pTrend->vDraw();
    vRefreshStockSide(true);
}

// Bar and estimate are checked apart, so a change of the total volume alone redraws only the
// estimate with its caption. With bForce the fields are not asked for changes.
void C_FS2TickChart::vRefreshStockSide(bool bForce) {
    D& d = m_tData;
    if (bForce || d.m_oCurStatus.bGetFieldToDataSet(d.m_aiStatus[D::kInnerVolume]) ||
        d.m_oCurStatus.bGetFieldToDataSet(d.m_aiStatus[D::kOuterVolume])) {
        const int32_t* b = m_aiBarArea;
        vDrawPercentBar(b[0], b[1], static_cast<float>(d.iStatus(D::kInnerVolume)),
                        static_cast<float>(d.iStatus(D::kOuterVolume)), b[0] + b[2], b[1] + b[3]);
    }
    if (bForce || d.m_oCurStatus.bGetFieldToDataSet(d.m_aiStatus[D::kTotalVolume])) {
        const int64_t ll = N_Frame::rFrameServices().lEstimateDayVolume(d.iStatus(D::kTotalVolume));
        m_tEstimate.vSetText(std::to_string(ll));
        m_tEstimate.vDraw();
        m_tCaption.vDraw();
    }
}

// Fills the three labels from the tick under the cursor. The timer does not call it; drawing and
// the cursor keys do.
void C_FS2TickChart::vShowCursorValues() {
    if (!m_tData.bIsValid()) return;
    const int k = m_pChart->iGetCursorIndex();
    if (m_pChart->m_byCursorShown && k != -1) {
        // Same tick as last time: the labels already show it, so neither a read nor a draw is
        // needed.
        if (k == m_iLastReadout) return;
        m_iLastReadout = k;
        N_ApKernel::C_Tick& t = m_tData.m_oTick;
        if (N_ApKernel::T_TickData* p = t.pGetData()) p->bHasChanged();
        int32_t iTime = 0, iPrice = 0, iVolume = 0;
        // The lock spans the count check and the row read, so the row cannot go away in between. A
        // cursor past the last row leaves all three values at 0.
        t.vLock();
        if (t.bIsOpen() && k < t.iGetCount()) {
            const N_ApKernel::C_TickRow r = t.oGetRow(k);
            // A column the tick table does not have reads as 0.
            auto read = [&](int e) { return m_tData.m_aiTick[e] < 0 ? 0 : r.iGetInt32ByIndex(m_tData.m_aiTick[e]); };
            iTime = read(D::kTickTime);
            iPrice = read(D::kTickTrade);
            iVolume = read(D::kTickVolume);
        }
        t.vUnlock();
        std::string s;
        int32_t iFore = 15, iBack = 0;
        m_tData.vTimeCell(iTime, s, iFore, iBack);
        m_tTimeLabel.vSetText(s);
        m_tTimeLabel.vSetTextColor(iFore);
        m_tTimeLabel.vSetBkColor(iBack);
        s.clear();
        m_tData.vPriceCell(iPrice, s, iFore, iBack);
        m_tPriceLabel.vSetText(s);
        m_tPriceLabel.vSetTextColor(iFore);
        m_tPriceLabel.vSetBkColor(iBack);
        m_tVolumeLabel.vSetText(std::to_string(iVolume));
        m_tVolumeLabel.vSetTextColor(15);
        m_tVolumeLabel.vSetBkColor(0);
    } else {
        // Without a cursor the labels are emptied and the remembered tick is dropped, so a cursor
        // that returns to the same tick is shown again.
        m_iLastReadout = -1;
        for (N_GUI::N_Controls::C_Lable* p : {&m_tTimeLabel, &m_tPriceLabel, &m_tVolumeLabel}) {
            p->vSetText("");
            p->vSetTextColor(0);
            p->vSetBkColor(0);
        }
    }
    m_tTimeLabel.vDraw();
    m_tPriceLabel.vDraw();
    m_tVolumeLabel.vDraw();
}

// The detail view refreshes only its list and returns before the back-fill clock is looked at.
// Otherwise the side controls go first, then the chart, then the periodic request.
void C_FS2TickChart::vOnTimer() {
    if (!m_bLoaded || !m_tData.bIsValid()) return;
    if (m_tSettings.bDetailView) {
        m_tDetail.vRefresh();
        return;
    }
    if (m_tData.bIsFuturesStyle()) {
        if (bIsTaiwanFutures()) {
            const int k = m_pChart->iGetCursorIndex();
            // Follows the chart cursor; -1 stands for no tick chosen.
            m_tBSInfo.vSetCursorTick(m_pChart->m_byCursorShown && k != -1 ? k : -1);
        }
    } else {
        m_tBest5.vUpdate();
        m_pTrend->vDraw();
        vRefreshStockSide(false);
    }
    m_pChart->vRefresh();
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // Due once the time since the last request reaches the period; a wrap of
    // the counter counts as elapsed.
    if (N_Platform::bTickElapsed(dwNow, m_dwLastBackFill, m_dwNextBackFill - m_dwLastBackFill) && m_tData.bIsValid()) {
        vBackFill(false);
        // Restarted only after the request, so the period runs from request to request.
        vRestartBackFill(kBackFillMs);
    }
}

void C_FS2TickChart::vBackFill(bool bForced) {
    const bool bFutureA = m_tData.m_bFutureA, bFutureB = m_tData.m_bFutureB;
    if (bFutureA || bFutureB) {
        // The periodic request asks for the order counts whenever there are
        // any; the forced one only for a commodity of the "台指" market alone.
        if (bFutureB && !(bForced && bFutureA))
            m_pBackFill->vTickList(m_tData.m_oFuturesTick, bForced ? "強迫回補" : "正常回補");
        m_pBackFill->vFutures(*m_tData.m_pCommodity, bForced);
    } else if (const T_StockInfoKeys* pKey = m_tData.m_pCommodity->pGetKey()) {
        m_pBackFill->vStock(*pKey, bForced);
    }
}

// The detail menu opens at the mouse for F1 and the right button, the stock menu only for the
// right button, the futures menu for neither.
bool C_FS2TickChart::bMenuAtMouse(E_Menu eMenu, int32_t iCode) {
    if (eMenu == kDetailMenu) return iCode == KEY_F1 || iCode == kTickRightButton;
    return eMenu == kStockMenu && iCode == kTickRightButton;
}

// The choice is posted as an ordinary key and comes back through the key path, so menu and
// keyboard share one handling. The event's code is replaced too. A cancelled menu changes nothing.
void C_FS2TickChart::vRunMenu(E_Menu eMenu, N_GUI::T_GuiEvent* pEvent) {
    N_PopMenu::T_PopMenuCall call(sMenuText(eMenu));
    if (call.bRun(bMenuAtMouse(eMenu, pEvent->iCode) ? 1 : 0, 0, nullptr) && call.m_iKeyCode > 0) {
        pEvent->iCode = call.m_iKeyCode;
        bPostKey(call.m_iKeyCode, 0);
    }
}

void C_FS2TickChart::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || !m_bLoaded || !m_tData.bIsValid()) return;
    const int32_t k = pEvent->iCode;
    // The view being entered was not prepared while hidden, so the switch runs set-up, layout and
    // draw in the same order as a new commodity. The event then still goes to the view now in use.
    if (k == KEY_SPACE) {
        m_tSettings.bDetailView = !m_tSettings.bDetailView;
        vSetupView();
        vSetRect(m_iOuterX, m_iOuterY, m_iOuterWidth, m_iOuterHeight);
        vDraw();
    } else if (k == (KEY_CTRL | 'B')) {
        vBackFill(true);
        // A forced request also restarts the clock, so the periodic one does not follow right
        // behind it.
        vRestartBackFill(kBackFillMs);
    }
    if (m_tSettings.bDetailView) vOnDetailKey(pEvent);
    else if (m_tData.bIsFuturesStyle()) vOnFuturesKey(pEvent);
    else vOnStockKey(pEvent);
}

// The menu keys stop here; the list gets the rest.
void C_FS2TickChart::vOnDetailKey(N_GUI::T_GuiEvent* pEvent) {
    if (pEvent->iCode == KEY_F1 || pEvent->iCode == kTickRightButton) vRunMenu(kDetailMenu, pEvent);
    else m_tDetail.vOnKey(pEvent);
}

// The chart gets the key before the panel does, so its cursor has already moved when the labels
// are read at the end. The W and Ctrl+S branches need bIsTaiwanFutures.
void C_FS2TickChart::vOnFuturesKey(N_GUI::T_GuiEvent* pEvent) {
    N_ChartGUI::C_NTickChart& c = *m_pChart;
    c.vOnKey(pEvent);
    if (bIsTaiwanFutures()) m_tBSInfo.vOnKey(pEvent);
    // Copied before the menu runs, since vRunMenu may replace the code in the event.
    const int32_t k = pEvent->iCode;
    const bool bTaiwan = bIsTaiwanFutures();
    if (k == KEY_F1 || k == kTickRightButton) {
        vRunMenu(kFuturesMenu, pEvent);
    } else if (k == KEY_TAB) {
        // The option is chosen from the old value, then the flag is flipped: automatic width on
        // asks for the board width and becomes off.
        c.iSetScaleOption(m_tSettings.bAutoWidth ? "交易盤寬度" : "自動寬度", -1);
        m_tSettings.bAutoWidth = !m_tSettings.bAutoWidth;
        vDraw();
    } else if (k == '+' || k == '-') {
        if (m_tSettings.bAutoWidth) vShowCursorValues();
    } else if ((k == 'W' || k == 'w') && bTaiwan) {
        // Mode 6 goes on to 0. The item, style and legend are set as in the set-up, but the pane
        // is not bound again.
        m_tSettings.iFuturesMode = (m_tSettings.iFuturesMode + 1) % 7;
        const T_TickPaneMode& m = kFuturesPaneModes[m_tSettings.iFuturesMode];
        c.m_vPanes[1]->iSetDataItem(m.pszItem);
        c.vSetPaneGraphStyle(m.pszGraph, 1);
        c.m_vPanes[1]->iSetLegend(m.pszLegend);
        vDraw();
    } else if (k == (KEY_CTRL | 'S') && bTaiwan) {
        c.iSetScaleOption(m_tSettings.bLimitRange ? "最高最低模式" : "漲停跌停模式", 0);
        m_tSettings.bLimitRange = !m_tSettings.bLimitRange;
        vDraw();
    } else if (k == (KEY_CTRL | 'W')) {
        c.iSetCursorOption(m_tSettings.bSpotOverlay ? "不顯示副圖" : "顯示副圖", 0);
        m_tSettings.bSpotOverlay = !m_tSettings.bSpotOverlay;
        vDraw();
    } else if (k == KEY_END || k == KEY_HOME || k == KEY_LEFT || k == KEY_RIGHT || k == (KEY_SHIFT | KEY_LEFT) ||
               k == (KEY_SHIFT | KEY_RIGHT)) {
        vShowCursorValues();
    }
}

// Both the chart and the best five see each key before the panel acts on it, so the arrow keys can
// move the cursor and scroll the ladder alike.
void C_FS2TickChart::vOnStockKey(N_GUI::T_GuiEvent* pEvent) {
    N_ChartGUI::C_NTickChart& c = *m_pChart;
    c.vOnKey(pEvent);
    m_tBest5.vOnKey(pEvent);
    const int32_t k = pEvent->iCode;
    if (k == KEY_F1 || k == kTickRightButton) {
        vRunMenu(kStockMenu, pEvent);
    } else if (k == KEY_TAB) {
        // Cycles the four side views, 3 back to 0. Only the best five are redrawn, as the chart
        // does not depend on this mode.
        m_iBest5Mode = (m_iBest5Mode + 1) % 4;
        m_tBest5.vSetMode(m_iBest5Mode);
        m_tBest5.vDraw();
    } else if (k == '+' || k == '-') {
        // Each key sets its own range instead of toggling, so pressing + twice keeps the limit
        // range.
        m_tSettings.bLimitRange = k == '+';
        c.iSetScaleOption(k == '+' ? "漲停跌停模式" : "最高最低模式", 0);
        vDraw();
    } else if (k == 'W' || k == 'w') {
        // Steps through the four stock modes, 3 back to 0, and changes the upper pane; in the
        // futures view the same key changes the lower one.
        m_tSettings.iStockMode = (m_tSettings.iStockMode + 1) % 4;
        const T_TickPaneMode& m = kStockPaneModes[m_tSettings.iStockMode];
        c.m_vPanes[0]->iSetDataItem(m.pszItem);
        c.vSetPaneGraphStyle(m.pszGraph, 0);
        c.m_vPanes[0]->iSetLegend(m.pszLegend);
        vDraw();
    } else if (k == KEY_END || k == KEY_HOME || k == KEY_LEFT || k == KEY_RIGHT || k == (KEY_SHIFT | KEY_LEFT) ||
               k == (KEY_SHIFT | KEY_RIGHT)) {
        vShowCursorValues();
    }
}

}  // namespace N_FS2MixQuo
