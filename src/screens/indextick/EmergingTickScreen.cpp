/*
 * Runs the tick screen for one emerging stock. iEmergingTick builds a C_OCS_TickManager, whose
 * iRun binds the navigator's current stock to the panels in bStart, paints once and then loops
 * over timers, keys, table reloads, linkage messages and automatic paging. What these steps return
 * steers the loop: below 1 the screen stays, from 1 on it is the code of the screen to open next
 * and the run ends. The stock is read from the navigator in bStart alone, so changing it means
 * moving the navigator and leaving with a screen code. Settings have to be loaded before vLayout,
 * because the lower pane they choose decides the height left for the panels.
 */
#include "screens/indextick/EmergingTickScreen.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyNameTable.h"
#include "display/MessageBoxes.h"
#include "display/TextOut.h"
#include "display/ValueDrawing.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/StockInfoKeys.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenHelpers.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "gui/GuiEvent.h"
#include "gui/Lable.h"
#include "kernel/Commodity.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "quotefields/OrderSizePanel.h"
#include "screens/indextick/EmergingTickPanels.h"
#include "screens/indextick/TickScreenChannels.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickFieldAccess.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"
#include "frame/ServiceKeys.h"
#include "frame/KeyinID.h"
#include "screens/quote/ShuttleKeyinNavigator.h"

#include <cstdio>
#include <cstdlib>

namespace N_OCS_Tick {

namespace {

constexpr const char* kszSettingFile = "OCS_TICK.set";

// Null means the real pop-up menu is shown. The pointer is shared by the whole process, not held
// per manager.
PFN_RunEmergingMenu g_pfnMenu = nullptr;

int32_t iEmergingTickScreenKey(const char* pszName) { return iKeyNameToCodeSafe(pszName); }

// Rounds by adding a half and truncating, which is right for the non-negative sizes used here:
// 686.08 gives 686 and 498.55 gives 499. A negative value would go wrong, as the cast cuts towards
// zero.
int iEmergingTickScreenHalfUp(double d) { return static_cast<int>(d + 0.5); }

// Returns the chosen menu text, or an empty string when the menu is cancelled. An installed runner
// replaces the whole loop, so it also has to deal with the redisplay entry itself.
std::string sEmergingTickScreenRunMenu(const std::string& sText, bool bFull) {
    if (g_pfnMenu) return g_pfnMenu(sText, bFull);
    for (;;) {
        N_PopMenu::T_PopMenuCall call(sText);
        const std::string s = call.bRun(2, bFull ? 0 : 12, nullptr) ? call.m_sReturn : std::string();
        // The redisplay entry is the one answer that goes round again, with a new call object on
        // the same text. A cancelled menu yields the empty string, which differs from it and so
        // ends the loop.
        if (s != "重新顯示選單") return s;
    }
}

// Adapts sBuildMenu to the chart's plain function pointer. The pointer p must be the manager that
// the constructor stored as m_pMenuOwner, since the cast is unchecked.
std::string sChartMenu(void* p, bool bFull) {
    return sEmergingTickScreenRunMenu(static_cast<C_OCS_TickManager*>(p)->sBuildMenu(bFull), bFull);
}

}  // namespace

// Passing null brings back the built-in pop-up menu.
void vSetEmergingMenuRunner(PFN_RunEmergingMenu pfn) { g_pfnMenu = pfn; }

// Splits the volume of the ticks into inner (sold at the bid side) and outer (bought at the ask
// side). With both quotes present the price is compared with their middle, doubled to stay in
// integers: bid 4990, ask 5010 and price 5000 give 10000 >= 10000, so a trade exactly in the
// middle counts as outer. The reference r matters only when neither side has a quote.
void vThermometerSums(const std::vector<T_ThermoTick>& v, int64_t r, int64_t& iInner, int64_t& iOuter) {
    iInner = iOuter = 0;
    for (const T_ThermoTick& t : v) {
        const int64_t b = t.iBid, a = t.iAsk, p = t.iPrice;
        bool bOuter;
        // The order of these tests matters. The zero cases come first, so the middle is computed
        // only from two real quotes, and 999999 on either side is sorted out before it could
        // distort the sum a + b. A 999999 bid is tested ahead of a 999999 ask, so with both the
        // tick is outer.
        if (p <= 0) bOuter = false;
        else if (b == 0 && a != 0) bOuter = false;
        else if (b == 0 && a == 0) bOuter = p >= r;
        else if (b != 0 && a == 0) bOuter = true;
        else if (b == 999999) bOuter = true;
        else if (a == 999999) bOuter = false;
        else bOuter = 2 * p >= a + b;
        (bOuter ? iOuter : iInner) += t.iVolume;
    }
    // Without any volume both sums become 1, which gives the bar two equal halves instead of a
    // total of zero. A caller therefore cannot tell 1/1 from real volumes of one each.
    if (iInner == 0 && iOuter == 0) iInner = iOuter = 1;
}

// Computes the panel rectangles from the width W, the usable height H, the full screen height Hs
// and the font size fs. For W 1024, H 767 and fs 16 the left column is 686 wide and the right one
// starts at 686 with width 338, together 1024. The code label hangs on Hs, not H, so it stays at
// the screen's bottom whatever the lower pane takes.
T_EmergingLayout tEmergingLayout(int W, int H, int Hs, int fs) {
    T_EmergingLayout l;
    l.tCode = {W - 3 * fs - 1, Hs - fs - 1, 3 * fs, fs};
    const int L = iEmergingTickScreenHalfUp(0.67 * W);
    l.tChart = {0, 0, L, H - 3 * fs - 8};
    // Starts where the chart ends and is one pixel taller than the space left in H. With H 767 and
    // fs 16 it covers rows 711 to 767, the last row of a 768-row screen.
    l.tStatus = {0, H - 3 * fs - 8, L, 3 * fs + 9};
    const int R = iEmergingTickScreenHalfUp(0.6699999999999999 * W), RW = iEmergingTickScreenHalfUp(0.33 * W);
    l.tBest5 = {R, 0, RW, iEmergingTickScreenHalfUp(0.65 * H)};
    l.tTrend = {R + 3, iEmergingTickScreenHalfUp(0.6599999999999999 * H), RW, iEmergingTickScreenHalfUp(iEmergingTickScreenHalfUp(0.34 * H) * 0.65)};
    // The height falls to 0 or below on a very low area: H 144 gives 14 - 14 = 0.
    // vUpdateThermometer tests for that before it draws.
    l.tThermo = {R + 2, 2 + iEmergingTickScreenHalfUp(0.9 * H), RW - 4, iEmergingTickScreenHalfUp(0.1 * H) - 14};
    return l;
}

// ---- construction and settings ---------------------------------------------------------

C_OCS_TickManager::C_OCS_TickManager(C_SHUTTLE* pNavigator)
    : m_pNavigator(pNavigator),
      m_pChart(std::make_unique<C_OCSTickChart>()),
      m_pStatus(std::make_unique<C_OCSCurChart>()),
      m_pCode(std::make_unique<N_GUI::N_Controls::C_Lable>()),
      m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()),
      m_pBest5(std::make_unique<C_StockTypeBest5>()),
      m_pTrend(std::make_unique<C_OrderSizePanel>()),
      m_pThermo(std::make_unique<T_CommodityFieldIndex>()),
      m_pRecord(std::make_unique<C_ReadWrite_SCREEN>()) {
    // These defaults stand when the settings file or one of its tables cannot be read, so they
    // must be set before bLoadSettings.
    m_tPaging.m_iPeriod = 30000;
    m_tPaging.m_bOn = 0;
    m_iLower = 5;
    m_iBest5Mode = 1;
    m_pChart->m_pfnMenu = &sChartMenu;
    m_pChart->m_pMenuOwner = this;
    bLoadSettings();
    // A failed load leaves the group at its member default; g is copied only on success.
    int32_t g = 0;
    if (bLoadLinkSettings(g)) m_iLinkGroup = g;
    // Must exist before vLayout, which hands its raw pointer to the trend panel. That panel
    // follows this commodity and not the screen's stock, so bStart does not touch it.
    m_pIndex = std::make_unique<C_Commodity>("1000");
    vLayout();
}

C_OCS_TickManager::~C_OCS_TickManager() {
    // The trend panel was given m_pIndex as a raw pointer, so it is reset while that commodity
    // still exists.
    m_pTrend->vReset();
    m_vLinkFields.clear();
    m_pCommodity.reset();
    m_pIndex.reset();
}

// Returns false when the file cannot be loaded; the constructor ignores this and goes on with its
// defaults. A table that is absent or has no row likewise leaves its values alone.
bool C_OCS_TickManager::bLoadSettings() {
    C_DataSet ds;
    if (!C_ScreenSetting::bLoadSetting(ds, kszSettingFile)) return false;
    if (C_DataSetTable* t = ds.pFindTable("Lower設定")) {
        C_DataSetRow r = t->tBegin();
        if (r.bIsValid()) m_iLower = iLowerPanelByName(r.tGetCell("LowerFlag").sGetString());
    }
    if (C_DataSetTable* t = ds.pFindTable("興櫃走勢")) {
        C_DataSetRow r = t->tBegin();
        if (r.bIsValid()) {
            m_tPaging.m_bOn = r.tGetCell("自動翻頁開關").lGetInt32() != 0 ? 1 : 0;
            m_tPaging.m_iPeriod = r.tGetCell("自動翻頁時間").lGetInt32();
            // A period outside the dialog's range would turn pages at once or never.
            if (m_tPaging.m_iPeriod < T_PageCycle::kMinPeriod || m_tPaging.m_iPeriod > T_PageCycle::kMaxPeriod)
                m_tPaging.m_iPeriod = T_PageCycle::kDefaultPeriod;
        }
        // The countdown starts after the period has been read and checked, not before, so that it
        // does not begin on the constructor's value.
        m_tPaging.vStart();
    }
    return true;
}

bool C_OCS_TickManager::bSaveSettings() {
    // While a layout reload is pending nothing is written, so this screen's values do not go over
    // the settings file at that moment.
    if (N_Frame::bLayoutReloadPending()) return false;
    C_DataSet ds;
    {
        C_DataSetTable* t = ds.pTable("Lower設定");
        // The columns have to be there before the row is appended and its cells are set by name.
        // The same holds for the paging table below.
        C_DataSetTableRef(t).bAddStringColumn("LowerFlag", "");
        C_DataSetRow r = t->tBegin();
        r.vAppendRow();
        r.tGetCell("LowerFlag").vSetString(pszLowerPanelName(m_iLower));
    }
    {
        C_DataSetTable* t = ds.pTable("興櫃走勢");
        C_DataSetTableRef ref(t);
        ref.bAddInt32Column("自動翻頁開關");
        ref.bAddInt32Column("自動翻頁時間");
        C_DataSetRow r = t->tBegin();
        r.vAppendRow();
        r.tGetCell("自動翻頁開關").vSetInt32(m_tPaging.m_bOn);
        r.tGetCell("自動翻頁時間").vSetInt32(m_tPaging.m_iPeriod);
    }
    return C_ScreenSetting::bSaveSetting(ds, kszSettingFile);
}

// ---- layout and drawing --------------------------------------------------------------

void C_OCS_TickManager::vLayout() {
    const int W = iGetScreenWidth(), Hs = iGetScreenHeight();
    int fs = iGetFontSize();
    if (fs <= 0) fs = 16;
    // The frame needs the mode before its own layout, and m_iFrameTop is read only after that
    // layout has run; another order would size the panels from an old frame top.
    m_pFrame->m_iMode = m_iLower;
    m_pFrame->vLayout();
    // One less than the height, since the rectangles are worked out against the last usable row.
    // Without a lower pane that is the screen's bottom, otherwise the row just above the frame.
    const int H = (m_iLower == LOWER_NONE ? Hs : m_pFrame->m_iFrameTop) - 1;
    m_tLayout = tEmergingLayout(W, H, Hs, fs);
    const T_EmergingLayout& l = m_tLayout;
    m_pCode->vSetRect(l.tCode.x, l.tCode.y, l.tCode.w, l.tCode.h);
    m_pCode->vSetFontSize(fs);
    m_pCode->vSetTextColor(15);
    m_pCode->vSetBkColor(0);
    m_pChart->m_iFontSize = fs;
    m_pChart->vSetRect(l.tChart.x, l.tChart.y, l.tChart.w, l.tChart.h);
    m_pStatus->vSetFontSize(fs);
    m_pStatus->vSetRect(l.tStatus.x, l.tStatus.y, l.tStatus.w, l.tStatus.h);
    m_pBest5->vSetRect(l.tBest5.x, l.tBest5.y, l.tBest5.w, l.tBest5.h);
    // Unlike the vSetRect calls, this one takes inclusive right and bottom corners, hence the - 1.
    m_pTrend->vSetArea(l.tTrend.x, l.tTrend.y, l.tTrend.x + l.tTrend.w - 1, l.tTrend.y + l.tTrend.h - 1, m_pIndex.get(),
                       C_OrderSizePanel::VIEW_TREND);
}

// Clears the whole screen first, so each part has to be painted again afterwards. Both the trend
// panel and the thermometer are forced, because with no new data they could otherwise leave their
// cleared areas blank.
void C_OCS_TickManager::vRedrawAll() {
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1);
    m_pChart->vDraw();
    m_pStatus->vDraw();
    m_pCode->vSetText(m_pCommodity ? m_pCommodity->sGetCode() : "");
    m_pCode->vDraw();
    m_pFrame->bUpdate(1);
    m_pBest5->vDraw();
    m_pTrend->m_byForceRedraw = 1;
    m_pTrend->vDrawTickTrend();
    vUpdateThermometer(true);
}

// Adds up all ticks of the day afresh on each update instead of carrying the sums on, so a
// back-fill that changes earlier ticks is counted correctly. Does nothing until bStart has bound
// the commodity.
void C_OCS_TickManager::vUpdateThermometer(bool bForce) {
    T_CommodityFieldIndex& r = *m_pThermo;
    if (!r.bBound()) return;
    // bTicksChanged is asked first even when forced, because asking marks the ticks as seen by
    // this handle. With the operands swapped, a forced redraw would leave the change pending and
    // the next vStep would sum everything again.
    if (!r.bTicksChanged() && !bForce) return;
    std::vector<T_ThermoTick> v;
    N_ApKernel::C_Tick& t = r.m_oTick;
    // An unusable tick handle leaves v empty, and the sums then become 1 and 1.
    if (t.bIsUsable()) {
        N_ChartGUI::C_TickPass pass(&t);
        const int n = t.iGetCount();
        v.reserve(size_t(n > 0 ? n : 0));
        const int* f = r.m_aiTick;
        for (int i = 0; i < n; ++i) {
            const N_ApKernel::C_TickRow row = t.oGetRow(i);
            v.push_back({iTickInt(row, f[T_CommodityFieldIndex::T_BID]),
                         iTickInt(row, f[T_CommodityFieldIndex::T_ASK]),
                         iTickInt(row, f[T_CommodityFieldIndex::T_PRICE]),
                         iTickInt(row, f[T_CommodityFieldIndex::T_VOLUME])});
        }
    }
    vThermometerSums(v, r.iCur(T_CommodityFieldIndex::C_REFERENCE), m_iInner, m_iOuter);
    const T_EmergingRect& b = m_tLayout.tThermo;
    // The sums are already stored at this point, so they stay current for the closing log line
    // even when there is no room for the bar.
    if (b.w <= 0 || b.h <= 0) return;
    vSetFillStyle(1, 0);
    vDrawBar(b.x, b.y, b.x + b.w - 1, b.y + b.h - 1);
    vDrawPercentBar(b.x, b.y, float(m_iInner), float(m_iOuter), b.x + b.w - 1, b.y + b.h - 1);
}

// ---- the run -------------------------------------------------------------------------

bool C_OCS_TickManager::bStart() {
    m_pCommodity.reset();
    // Without a navigator the commodity stays null, and the existence test below decides on that.
    if (m_pNavigator) m_pCommodity = std::make_unique<C_Commodity>(m_pNavigator->m_CurStock.tKey);
    if (!bCommodityExists(m_pCommodity.get())) return false;
    C_Commodity* p = m_pCommodity.get();
    m_pChart->vSetCommodity(p);
    m_pStatus->vBind(p);
    m_pBest5->vSetCommodity(p, m_iBest5Mode);
    m_pBest5->vSetMode(m_iBest5Mode);
    *m_pThermo = T_CommodityFieldIndex();
    m_pThermo->bBind(p);
    // Set last, once everything is bound. iEmergingTick relies on it before it dereferences
    // m_pCommodity.
    m_bStarted = true;
    return true;
}

// One pass of the periodic work. It needs a successful bStart, since the trace below dereferences
// m_pCommodity. All three panel timers get the same tick count, so they judge their periods by one
// moment.
void C_OCS_TickManager::vStep() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (!m_bDataTraced && m_pStatus->m_tIndex.iCur(T_CommodityFieldIndex::C_PRICE) > 0 && m_pThermo->iTickCount() > 0) {
        // Once, so that a scripted run waits for the back-fill instead of sleeping.
        m_bDataTraced = true;
        iBugOut(0, "[iEmergingTick] %s 走勢資料到達[%d]", m_pCommodity->sGetCode().c_str(), m_pThermo->iTickCount());
    }
    m_pChart->vServeTimer(dwNow);
    m_pStatus->vServeTimer(dwNow);
    m_pBest5->vServeTimer(dwNow);
    m_pTrend->vDrawTickTrend();
    vUpdateThermometer(false);
    m_pFrame->bUpdate(0);
    if (m_pChart->m_bMarquee) m_pChart->m_pMarqueeApp->vRunTimers();
}

// Moves to the next list item when the paging countdown has run out. Returns 0 to stay, or this
// screen's own code so that a new run binds the new stock.
int32_t C_OCS_TickManager::iPagingStep() {
    if (!m_tPaging.m_bOn || !m_pNavigator) return 0;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (!bCountdownExpired(dwNow, m_tPaging.m_uStart, m_tPaging.m_uDue)) return 0;
    // The shared page-cycle settings are read once, at the first expiry. Until then the period
    // from this screen's own settings file applies.
    if (!m_tPaging.m_bLoaded) {
        bLoadPageCycleSettings(m_tPaging);
        m_tPaging.m_bLoaded = 1;
    }
    // Restarted before the move is tried, so a list that cannot move waits a full period again
    // instead of retrying on each pass.
    m_tPaging.vStart();
    if (!m_pNavigator->bNextKeyListItem(1)) return 0;
    vBroadcast();
    return SCREEN_EMERGING_TICK;
}

void C_OCS_TickManager::vBroadcast() {
    if (g_tConfig.bQuoControl && m_pNavigator) vBroadcastLinkedCommodity(*m_pNavigator);
}

int32_t C_OCS_TickManager::iFollowLinkMessage(const std::string& sText) {
    m_vLinkFields = vSplitLinkFields(sText);
    if (!m_pNavigator) return 0;
    // The linkage mark is set before the message is followed, through the reference the navigator
    // returns.
    m_pNavigator->rLinkageMark() = 1;
    return iFollowTrendLink(m_vLinkFields, *m_pNavigator);
}

int32_t C_OCS_TickManager::iRun() {
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1);
    // Leaves before the channels are opened and before anything is saved, so a stock that cannot
    // be shown does not touch the settings.
    if (!bStart()) return SCREEN_EMERGING_QUOTE;
    vRedrawAll();
    C_TickScreenChannels tChannels;
    tChannels.vOpenLink(m_iLinkGroup);
    int32_t r = 0;
    int32_t iMouseX = -1, iMouseY = -1;
    while (r < 1) {
        vStep();
        const int32_t k = iNextTickScreenKey(iMouseX, iMouseY);
        if (k != 0) {
            N_GUI::T_GuiEvent e = tTickScreenKeyEvent(k);
            const bool bMouse = bTickScreenMouseKey(k);
            // Keyboard keys go to the chart and the best-five panel before the screen's own
            // handling. Of the mouse keys only the right button reaches the chart, which opens its
            // short menu.
            if (!bMouse || k == MOUSE_RBUTTON_DOWN) m_pChart->vOnKey(&e);
            if (!bMouse) m_pBest5->vOnKey(&e);
            r = bMouse ? iOnMouse(k, iMouseX, iMouseY) : iOnKey(k);
            if (r == 0 && (k == KEY_PGUP || k == KEY_PGDN)) m_pCode->vDraw();
            // Leaves at once, because iFollowLink below assigns r anew and would overwrite the
            // screen code the key has chosen.
            if (r >= 1) break;
        }
        std::string sNotice;
        // A reload of the emerging market's table ends the run with the same 422, so that the
        // commodity and its field positions are bound anew.
        if (tChannels.iReloadCode({{"台灣興櫃", 422}}, &sNotice) == 422) {
            iBugOut(0, "%s 異動 離開興櫃走勢", sNotice.c_str());
            r = 422;
            break;
        }
        const auto follow = [this](const std::string& s) { return iFollowLinkMessage(s); };
        r = tChannels.iFollowLink(m_iLinkGroup, "興櫃走勢", follow);
        // Paging is tried only when no linkage message has already chosen a screen.
        if (r < 1) r = iPagingStep();
        if (r >= 1) break;
        // Keeps the loop from using a whole processor core; keys and timers are looked at again
        // after about 10 ms.
        N_Platform::vSleep(10);
    }
    // Reached on each regular way out of the loop, but not when an exception leaves iRun.
    bSaveSettings();
    bSaveLinkSettings(m_iLinkGroup);
    vBroadcast();
    tChannels.vClose();
    return r;
}

// ---- keys ------------------------------------------------------------------------------

std::string C_OCS_TickManager::sBuildMenu(bool bFull) const {
    using R = N_Frame::T_HelpMenuRow;
    // The key name fills both of the row's first two fields.
    constexpr auto row = [](const char* pszKey, const char* pszText) { return R{pszKey, pszKey, pszText}; };
    // Static, so the rows are built once at the first call and must not depend on this manager.
    // The link group, which can change, is passed to sTickScreenMenu separately.
    static const R kFull[] = {
        N_Frame::oHelpTextMenu("主畫面"),
        row("ESC", "返回"),
        row("ENTER", "個股走勢圖"),
        row("F2", "大盤走勢"),
        row("F3", "自選股報價畫面"),
        row("F4", "上市股票報價"),
        row("F5", "九/十九大類股走勢"),
        row("F6", "大盤分時明細"),
        row("F7", "潮汐分析"),
        row("F8", "日線技術分析"),
        N_Frame::kHelpEndTextMenu,
        N_Frame::oHelpTextMenu("報價"),
        row("SPACE", "個股分時明細"),
        row("TAB", "買賣五檔切換分價量表"),
        N_Frame::kHelpEndTextMenu,
        N_Frame::oHelpTextMenu("設定"),
        N_Frame::oHelpRows(kIndexTickCursorMenu),
        N_Frame::kHelpLayoutMenu,
        row("L", "指數及新聞列切換"),
        row("DEL", "自動翻頁開關"),
        row("S_DEL", "翻頁時間設定"),
        N_Frame::oHelpRows(kIndexTickFullMenuTail),
    };
    static const R kShort[] = {
        row("ESC", "返回"),
        row("SPACE", "個股分時明細"),
        row("TAB", "買賣五檔/分價量表"),
        row("?", "查詢個股"),
        row("L", "指數及新聞列切換"),
        N_Frame::oHelpRows(kIndexTickCursorMenu),
        row("A_F10", "快速儲存自選股"),
        row("L", "指數及新聞列切換"),
        row("DEL", "自動翻頁開關"),
        row("S_DEL", "翻頁時間設定"),
        N_Frame::oHelpRows(kTickLinkKeyRows),
        N_Frame::oHelpTitle("  ", "Background='黑'", "\t", "\t"),
        row("F1", "F1索引鍵"),
        row("F2", "大盤走勢"),
        row("F8", "日線技術分析"),
        row("F3", "自選股報價"),
        row("F4", "上市股票報價"),
        row("A_F7", "國際重要指數"),
        row("C_F10", "國際指數報價"),
        row("F5", "九/十九大類股走勢"),
        row("F11", "基本面分析"),
        row("S_F11", "進階基本分析Web"),
        row("A_F11", "個股新聞"),
        row("C_I", "產業總覽(加值)"),
    };
    // The cursor submenu's position row on both menus.
    return sTickScreenMenu(bFull ? std::span<const R>(kFull) : std::span<const R>(kShort), m_iLinkGroup,
                           kIndexTickCursorPosition);
}

// Records the quote type for the quote screen and hands the screen code back, so that a key
// handler can return both in one step. The type is stored as one byte and must stay within 0 to
// 255.
int32_t C_OCS_TickManager::iQuoteType(int iType, int32_t iScreen) {
    m_pRecord->bSetQuoType(static_cast<uint8_t>(iType));
    return iScreen;
}

// Steps to the previous (-1) or next (1) stock and returns the screen to open, or 0 when there was
// no move. Other programs are told of the new stock only after the navigator has really moved.
int32_t C_OCS_TickManager::iStepNavigator(int iStep) {
    if (!m_pNavigator) return 0;
    // Turning a page by hand switches automatic paging off. The toggle comes first, so the message
    // shows the new state.
    if (m_tPaging.m_bOn) {
        m_tPaging.vToggle();
        vShowErrorMessage(0, m_tPaging.m_bOn ? "自動翻頁開啟" : "自動翻頁關閉", 1.0f);
    }
    // In a list of type 12 the next item is shown on this same screen; in other lists the step
    // goes through iNextStockInfo and ends on the ordinary stock tick screen.
    if (m_pNavigator->rActive().m_iListType == 12) {
        if (!m_pNavigator->bNextKeyListItem(iStep)) return 0;
        vBroadcast();
        return SCREEN_EMERGING_TICK;
    }
    if (m_pNavigator->iNextStockInfo(iStep, 1) != 1) return 0;
    vBroadcast();
    return SCREEN_STOCK_TICK;
}

// The best five, the detail and quote screens, the lower pane, the pages, the paging.
int32_t C_OCS_TickManager::iOnViewKey(int32_t k) {
    if (k == KEY_TAB) {
        // Cycles through the four modes: from the default 1 to 2, 3, 0 and back to 1.
        m_iBest5Mode = (m_iBest5Mode + 1) % 4;
        m_pBest5->vSetMode(m_iBest5Mode);
        m_pBest5->vDraw();
        return 0;
    }
    if (k == KEY_ENTER || k == KEY_SPACE) return SCREEN_EMERGING_STOCK;
    if (k == KEY_ESC) return SCREEN_QUOTE_MAIN;
    if (k == 'L' || k == 'l') {
        m_iLower = iNextLowerPanel(m_iLower);
        // Falls into the redraw branch below, because another lower pane changes the height of the
        // panels above it.
        k = KEY_REDRAW;
    }
    if (k == KEY_REDRAW) {
        vLayout();
        vRedrawAll();
        return 0;
    }
    if (k == KEY_PGUP || k == KEY_PGDN) return iStepNavigator(k == KEY_PGUP ? -1 : 1);
    // Returning 0 marks these keys as taken without any effect, so no later handler sees them.
    if (k == 'U' || k == 'u' || k == iEmergingTickScreenKey("F9") || k == iEmergingTickScreenKey("A_D")) return 0;
    if (k == KEY_DEL) {
        m_tPaging.vToggle();
        vShowErrorMessage(0, m_tPaging.m_bOn ? "自動翻頁開啟" : "自動翻頁關閉", 1.0f);
        return 0;
    }
    if (k == iEmergingTickScreenKey("S_DEL")) {
        m_tPaging.vInit();
        return 0;
    }
    return kKeyNotTaken;
}

// The screens of the function keys and the information pages.
int32_t C_OCS_TickManager::iOnScreenKey(int32_t k) {
    if (k == iEmergingTickScreenKey("F2")) return iQuoteType(12, 142);
    if (k == iEmergingTickScreenKey("F3")) return iSelfSelectQuoteScreen();
    if (k == iEmergingTickScreenKey("F4")) return iQuoteType(1, 144);
    if (k == iEmergingTickScreenKey("F5")) return iQuoteType(12, 147);
    if (k == iEmergingTickScreenKey("F6")) return iQuoteType(12, 148);
    if (k == iEmergingTickScreenKey("F7")) return iQuoteType(12, 150);
    if (k == iEmergingTickScreenKey("F8")) return SCREEN_DAY_CHART;
    // After the viewer closes, a pending layout reload comes first. Otherwise the navigator's
    // screen code is used if it is in the list, for example 144; any other, such as 148, opens
    // this screen again.
    if (k == iEmergingTickScreenKey("F11")) {
        N_Frame::bRunStockDocViewer(0);
        if (N_Frame::bLayoutReloadPending()) return SCREEN_LAYOUT_RELOAD;
        if (m_pNavigator) {
            const int32_t s = m_pNavigator->m_iScreenCode;
            if (s == 101 || s == 142 || s == 144 || s == 147 || s == 150 || s == 172 || s == 173) return s;
        }
        return SCREEN_EMERGING_TICK;
    }
    if (k == iEmergingTickScreenKey("S_F3")) return iQuoteType(26, 324);
    return kKeyNotTaken;
}

// The basic analysis, the web pages and the news.
int32_t C_OCS_TickManager::iOnServiceKey(int32_t k) {
    if (k == iEmergingTickScreenKey("S_F11")) {
        N_Quote::rQuoteBlockServices().vOpenBasicAnalysis(m_pCommodity ? m_pCommodity->sGetCode() : "");
        return 0;
    }
    if (k == iEmergingTickScreenKey("C_I")) {
        N_Frame::bRunServiceKey(KEY_CTRL | 'I');
        return 0;
    }
    if (k == iEmergingTickScreenKey("C_N")) {
        N_Frame::bRunServiceKey(KEY_CTRL | 'N');
        vLayout();
        vRedrawAll();
        return 0;
    }
    if (k == iEmergingTickScreenKey("HIDE_KEY_TEACHINGWEBSITE")) {
        N_Frame::vOpenWebPage("雲梭星線上教學網頁", nullptr);
        return 0;
    }
    if (k == iEmergingTickScreenKey("HIDE_KEY_TARNFBWEBSITE")) {
        N_Frame::vOpenWebPage("產品交流FB", nullptr);
        return 0;
    }
    if (k == iEmergingTickScreenKey("HIDE_KEY_INVEST_NOTE")) {
        N_Frame::vOpenWebPage("投資筆記", nullptr);
        return 0;
    }
    return kKeyNotTaken;
}

// The quote main screen's other lists and markets, the self-select groups, the layouts.
int32_t C_OCS_TickManager::iOnQuoteTypeKey(int32_t k) {
    if (k == iEmergingTickScreenKey("C_F2")) return iQuoteType(12, 144);
    if (k == iEmergingTickScreenKey("C_F3")) return iQuoteType(3, 144);
    if (k == iEmergingTickScreenKey("C_F8")) return iQuoteType(16, 471);
    if (k == iEmergingTickScreenKey("C_F9")) return iQuoteType(18, 476);
    if (k == iEmergingTickScreenKey("C_F10")) return iQuoteType(23, 491);
    if (k == iEmergingTickScreenKey("A_F2")) {
        // Types 4 and 46 both open screen 144; this mode, 0 here and 1 for A_F6, is set on the
        // navigator before leaving.
        if (m_pNavigator) m_pNavigator->m_iFutMode = 0;
        return iQuoteType(4, 144);
    }
    if (k == iEmergingTickScreenKey("A_F3")) return iQuoteType(2, 144);
    if (k == iEmergingTickScreenKey("A_F6")) {
        if (m_pNavigator) m_pNavigator->m_iFutMode = 1;
        return iQuoteType(46, 144);
    }
    if (k == iEmergingTickScreenKey("A_F7")) return iQuoteType(12, 153);
    if (k == iEmergingTickScreenKey("A_F10")) {
        if (m_pCommodity && m_pNavigator) {
            // The shown stock is made the navigator's current one before it is added to the group.
            // A failed add is only logged, and the screen stays either way.
            m_pNavigator->iSetCurStockKey(m_pCommodity->rLocator());
            if (!N_Quote::rQuoteBlockServices().bAddToUserStockGroup(m_pCommodity->rLocator().tKey, -1))
                iBugOut(0, "[iEmergingTick] 加入自選股群組失敗");
        }
        return 0;
    }
    if (k == iEmergingTickScreenKey("CA_F10")) {
        N_Frame::bSaveLayoutScenario();
        return 0;
    }
    return kKeyNotTaken;
}

// Offers the key to the handlers in turn; the first that returns something other than kKeyNotTaken
// decides. A result of 0 also ends the search, meaning handled and stay.
int32_t C_OCS_TickManager::iOnKey(int32_t k) {
    if (k == KEY_CLOSING) return SCREEN_START;
    if (const int32_t r = iOnViewKey(k); r != kKeyNotTaken) return r;
    if (const int32_t r = iOnScreenKey(k); r != kKeyNotTaken) return r;
    if (const int32_t r = iOnServiceKey(k); r != kKeyNotTaken) return r;
    if (const int32_t r = iOnQuoteTypeKey(k); r != kKeyNotTaken) return r;
    // Eleven neighbouring codes choose the link group: 0xC56F gives -1, 0xC570 gives 0 and 0xC579
    // gives 9. iRun passes the member to iFollowLink on each pass, so the new group counts at
    // once, and it is saved when the run ends.
    if (k >= 0xC56F && k <= 0xC579) {
        m_iLinkGroup = k == 0xC56F ? -1 : k - 0xC570;
        return 0;
    }
    if (N_Frame::bSwitchLayoutScenario(k)) return SCREEN_LAYOUT_RELOAD;
    const int32_t c = k & 0xFF;
    // The test on k itself is needed because c is only the low byte: a code such as 0x131 would
    // otherwise pass for the digit 1.
    if (k < 0x100 && m_pNavigator && (c == '.' || (c >= '0' && c <= '9'))) {
        C_ShuttleKeyinNavigator nav(*m_pNavigator);
        int32_t r;
        {
            N_Frame::C_KeyinID box;
            // The typed character is handed over as the first of the input. The inner block
            // destroys the box before the result is broadcast.
            r = box.iKeyIn(c, nav);
        }
        if (r >= 1) {
            vBroadcast();
            return r;
        }
    }
    return 0;
}

// Turns wheel and double-click into key codes for iOnKey, so both ways share one behaviour. A
// double-click with a negative hit opens the day chart, 0 the news, and the three index codes the
// market trend; other hits do nothing.
int32_t C_OCS_TickManager::iOnMouse(int32_t k, int32_t x, int32_t y) {
    if (k == MOUSE_WHEEL_UP) return iOnKey(KEY_PGUP);
    if (k == MOUSE_WHEEL_DOWN) return iOnKey(KEY_PGDN);
    if (k == MOUSE_LBUTTON_DBLCLK) {
        const int h = m_pFrame->iHitTest(x, y);
        if (h == 142 || h == 143 || h == 153) return iOnKey(iEmergingTickScreenKey("F2"));
        if (h == 0) return iOnKey(iEmergingTickScreenKey("C_N"));
        if (h < 0) return iOnKey(iEmergingTickScreenKey("F8"));
    }
    return 0;
}

}  // namespace N_OCS_Tick

int32_t iEmergingTick(C_SHUTTLE* pNavigator) {
    iBugOut(0, "[iEmergingTick] IN");
    // The screen to go to if construction or the run throws.
    int32_t r = 144;
    try {
        N_OCS_Tick::C_OCS_TickManager s(pNavigator);
        r = s.iRun();
        // When bStart failed there may be no commodity to name, so the summary is written only
        // after a real start.
        if (s.m_bStarted) {
            const N_OCS_Tick::T_CommodityFieldIndex& t = s.m_pStatus->m_tIndex;
            using R = N_OCS_Tick::T_CommodityFieldIndex;
            iBugOut(0, "[iEmergingTick] %s 走勢筆數[%d] 成交[%lld] 委買一[%lld] 委賣一[%lld] 內外盤[%lld/%lld]",
                    s.m_pCommodity->sGetCode().c_str(), s.m_pThermo->iTickCount(),
                    static_cast<long long>(t.iCur(R::C_PRICE)), static_cast<long long>(t.iCur(R::C_BID1)),
                    static_cast<long long>(t.iCur(R::C_ASK1)), static_cast<long long>(s.m_iInner),
                    static_cast<long long>(s.m_iOuter));
        }
    } catch (const std::exception& e) {
        iBugOut(0, "[Exception] iEmergingTick() %s", e.what());
        // Set again because r may already hold the result of iRun when the logging after it
        // throws.
        r = 144;
    }
    iBugOut(0, "[iEmergingTick] OUT");
    return r;
}

// Makes the screen callable by name. The entry ignores its call arguments and always works on the
// shared shuttle, so the navigator is not null on this path.
void vRegisterEmergingTickScreen() {
    vRegisterEntry("iEmergingTick", [](T_EntryCall&) {
        return iEmergingTick(&rReadyScreenShuttle());
    });
}
