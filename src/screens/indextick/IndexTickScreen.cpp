/*
 * Runs the two index tick chart screens, 492 and 542, from opening to the code of the screen that
 * follows. vInit binds one commodity to chart, title and panel and applies the stored settings;
 * iRun then draws, asks for back-fill and loops over periodic updates, keys, reload notices and
 * link messages. A key handler returns 0 to stay, or a screen code that ends the loop. Settings
 * such as the day mode and the lower panel take effect by leaving with the screen's own code: the
 * destructor stores them and the next vInit loads them. iRunIndexTick wraps each run, logs its
 * result and turns exceptions into code 144.
 */
#include "screens/indextick/IndexTickScreen.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "foundation/KeyGroup.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "foundation/SharedSettingRows.h"
#include "foundation/StockInfoKeys.h"
#include "frame/CommonScreenKeys.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenFrame.h"
#include "frame/ScreenHelpers.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "feed/RequestPackets.h"
#include "gui/Application.h"
#include "kernel/Commodity.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/TickData.h"
#include "lists/Shuttle.h"
#include "platform/Clock.h"
#include "screens/indextick/TickScreenChannels.h"
#include "screens/quote/QuoteBlockServices.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/quote/ShuttleKeyinNavigator.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickChart.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/LinkTexts.h"
#include "shell/MappingTable.h"
#include "shell/ScreenCodes.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"
#include "frame/ServiceKeys.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

namespace N_IndexTick {

namespace {

// While this is null the real pop-up menus are shown; a function set here answers in their place.
PFN_RunIndexTickMenu g_pfnMenu = nullptr;

int32_t iKey(const char* pszName) { return iKeyNameToCodeSafe(pszName); }

// Returns the name of the chosen key, or an empty string when the full menu closes without a
// choice. Each round builds the menu anew, as long as the answer is "重新顯示選單". Only the short menu
// uses x and y.
std::string sRunMenu(const std::string& sText, bool bFull, int32_t x, int32_t y) {
    if (g_pfnMenu) return g_pfnMenu(sText, bFull);
    for (;;) {
        std::string s;
        if (bFull) {
            N_PopMenu::T_PopMenuCall call(sText);
            s = call.bRun(2, 0, nullptr) ? call.m_sReturn : std::string();
        } else {
            N_PopMenu::T_PopMenuHolder holder;
            holder.m_pWindow->m_tReader.bParse(sText);
            s = N_PopMenu::sShowPopupMenu(holder, x, y, sText);
        }
        if (s != "重新顯示選單") return s;
    }
}

}  // namespace

void vSetIndexTickMenuRunner(PFN_RunIndexTickMenu pfn) { g_pfnMenu = pfn; }

// The mapping table is loaded on each call; if that fails the answer is false and the screen shows
// the amount.
bool bIntlIndexShowsVolume(const std::string& sSymbol) {
    C_MappingTable t;
    return t.bLoad() && t.bIntlIndexShowsVolume(sSymbol.c_str());
}

// The millisecond counter wraps at 32 bits, after about 49.7 days. With a due time of 0xFFFFF000
// and a counter that has wrapped to 0x10, the plain comparison would wait for almost a whole
// round; the second test recognises this as due.
bool bIndexTickDue(uint32_t dwNow, uint32_t dwDue) {
    return dwNow >= dwDue || (dwNow < 0x10000000u && dwDue > 0xEFFFFFFFu);
}

C_TickScreenBase::C_TickScreenBase(E_Screen eScreen)
    : m_eScreen(eScreen),
      m_tSource(eScreen == S_NATIONAL ? T_TickSource::V_DETAIL : T_TickSource::V_INDEX),
      m_pChart(std::make_unique<N_ChartGUI::C_NTickChart>()),
      m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()),
      m_pRecord(std::make_unique<C_ReadWrite_SCREEN>()) {
    if (eScreen == S_NATIONAL) {
        m_pTitle = std::make_unique<NationalTick::C_TickTitle>();
        m_pPanel = std::make_unique<NationalTick::C_TickCurStatus>();
    } else {
        m_pTitle = std::make_unique<N_STKIDXTick::C_TickTitle>();
        m_pPanel = std::make_unique<N_STKIDXTick::C_TickCurStatus>();
    }
    // A configured font size of 0 or below leaves the class's own default in place.
    const int f = iGetFontSize();
    if (f > 0) m_iFontSize = f;
    m_dwDue = N_Platform::dwGetTickCount();
}

C_TickScreenBase::~C_TickScreenBase() {
    // Settings are stored only when vInit ran to its end, so a screen that failed half-way does
    // not overwrite them.
    if (m_bInitDone) vSaveSettings();
    m_pFrame.reset();
    m_pPanel.reset();
    // Released here, while m_tSource still exists, because the chart's panes were given that
    // source's commodity as a plain pointer.
    m_pChart.reset();
    m_pTitle.reset();
}

// ---- settings ------------------------------------------------------------------------

void C_TickScreenBase::vLoadSettings() {
    // Tables or rows missing from the settings leave the members as they are, except the lower
    // panel, which falls back to LOWER_ALL.
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds);
    if (C_DataSetTable* t = ds.pFindTable(pszTableName())) {
        C_DataSetRow r = t->tBegin();
        if (r.bIsValid()) {
            // Anything but "雙日TICK", including an empty cell, counts as one day.
            m_sDayMode = r.tGetCell("天數").sGetString() == "雙日TICK" ? "雙日TICK" : "當日TICK";
            m_sWidthMode = r.tGetCell("顯示模式").sGetString();
            m_sCursorState = r.tGetCell("游標狀態").sGetString();
            m_iPriceLineMode = r.tGetCell("股票Tick圖").iGetInt16();
        }
    }
    // Set before the search, so it holds when no "Lower_Status" row exists. The loop does not stop
    // at a match, so the last such row wins.
    m_iLower = LOWER_ALL;
    if (C_DataSetTable* t = ds.pFindTable("共用設定"))
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            if (r.tGetCell("名稱").sGetString() == "Lower_Status")
                m_iLower = iLowerPanelByName(r.tGetCell("Data").sGetString());
    // These screens use the stored group as it stands (no clamp).
    if (C_DataSetTable* t = ds.pFindTable("連動機制"))
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            if (r.tGetCell("名稱").sGetString() == "連動") m_iLinkGroup = r.tGetCell("Data").lGetInt32();
}

// Loads the whole set again, replaces this screen's table and the shared rows, and writes
// everything back, so the other tables in the set survive. Nothing is written while a layout
// reload is pending.
void C_TickScreenBase::vSaveSettings() {
    if (N_Frame::bLayoutReloadPending()) return;
    const char* pszLower = pszLowerPanelName(m_iLower);
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds);
    // The old table is removed first, so the new one holds exactly one row, the one vLoadSettings
    // reads.
    ds.bRemoveTable(pszTableName());
    {
        C_DataSetTable* t = ds.pTable(pszTableName());
        C_DataSetTableRef ref(t);
        ref.bAddStringColumn("天數", "");
        ref.bAddStringColumn("顯示模式", "");
        ref.bAddStringColumn("游標狀態", "");
        ref.bAddInt16Column("股票Tick圖");
        C_DataSetRow r = t->tBegin();
        r.vAppendRow();
        r.tGetCell("天數").vSetString(m_sDayMode);
        r.tGetCell("顯示模式").vSetString(m_sWidthMode);
        r.tGetCell("游標狀態").vSetString(m_sCursorState);
        r.tGetCell("股票Tick圖").vSetInt16(m_iPriceLineMode);
    }
    vSetSharedLowerStatus(ds, pszLower);
    vSetLinkChannelRow(ds, m_iLinkGroup);
    C_ScreenSetting::bSaveSetting(ds);
}

// ---- set-up ---------------------------------------------------------------------------

void C_TickScreenBase::vInit(C_SHUTTLE* pNavigator) {
    // The order matters: the source is bound before the panes receive its commodity, the settings
    // are loaded before their texts go to the chart, and the frame is laid out before the parts
    // are placed around it.
    m_pNavigator = pNavigator;
    m_pRecord = std::make_unique<C_ReadWrite_SCREEN>();
    m_iPriceLineMode = 0;
    const bool bNational = m_eScreen == S_NATIONAL;
    T_NameID tId;
    if (pNavigator) {
        const T_IdText c = pNavigator->GetCurId();
        tId.iID = c.iId;
        tId.sName = c.sText;
    }
    // 492 names its commodity by id and name, even an empty one; 542 uses the navigator's key and
    // stays unbound without a navigator.
    if (bNational) m_tSource.vBind(tId);
    else if (pNavigator) m_tSource.vBind(pNavigator->m_CurStock.tKey);
    // The refresh units are 55 ms each, so 20 units would be 1100 ms. iRun replaces this due time
    // once it starts.
    m_dwDue = N_Platform::dwGetTickCount() + uint32_t(m_iRefreshUnits) * 55u;
    vLoadSettings();
    N_ChartGUI::C_NTickChart& c = *m_pChart;
    c.vSetPaneCount(2);
    c.vBindMasterPane();
    // Both panes show the same commodity, the price above and the volume or amount below.
    c.vBindPaneCommodity(0, m_tSource.m_pCommodity.get(), nullptr);
    c.vBindPaneCommodity(1, m_tSource.m_pCommodity.get(), nullptr);
    N_ChartGUI::T_TickChartPane& p0 = *c.m_vPanes[0];
    N_ChartGUI::T_TickChartPane& p1 = *c.m_vPanes[1];
    // The kernel's tick store knows "同日TICK" for the screen's "當日TICK".
    const char* pszDays = m_sDayMode == "雙日TICK" ? "雙日TICK" : "同日TICK";
    p0.iSetDataItem(pszDays);
    p1.iSetDataItem(pszDays);
    p0.iSetDataItem(pszUpperItem());
    c.vSetPaneGraphStyle("單折線圖", 0);
    c.vSetPaneGraphStyle("柱狀圖", 1);
    c.iSetCursorOption("顯示昨收", 0);
    c.iSetCursorOption("不顯示昨收", 1);
    p0.iSetLineNames("黃,亮綠");
    p1.iSetLineNames("亮紅,青綠");
    c.iSetScaleOption("平均刻度", -1);
    c.iSetScaleOption("最高最低模式", -1);
    c.iSetScaleOption(m_sWidthMode, -1);
    c.iSetCursorOption(m_sCursorState, -1);
    c.iSetCursorOption("顯示Y軸刻度", -1);
    c.iSetCursorOption("不顯示X軸刻度", 0);
    c.iSetCursorOption("顯示X軸刻度", 1);
    // Comes after the defaults above, because it replaces the upper pane's data item and graph
    // style according to the stored mode.
    vApplyPriceLineMode();
    if (bNational) {
        m_bVolume = bIntlIndexShowsVolume(tId.sName);
        p1.iSetDataItem(m_bVolume ? "成交量" : "成交金額");
    } else {
        m_bVolume = false;
        p1.iSetDataItem("新大盤類股總成交金額");
    }
    // The day mode is given to both panes again once their data items are chosen, and to the
    // screen's own ticks as well, so that all of them cover the same days.
    p0.iSetDataItem(pszDays);
    p1.iSetDataItem(pszDays);
    if (N_ApKernel::T_TickData* d = m_tSource.m_oTick.pGetData()) d->vSetRange(pszDays);
    if (bNational) {
        m_pPanel->vBind(tId);
        m_pTitle->vBind(tId, pszDays);
    } else {
        const T_StockInfoKeys k = pNavigator ? pNavigator->m_CurStock.tKey : T_StockInfoKeys();
        m_pPanel->vBind(k);
        m_pTitle->vBind(k, pszDays);
    }
    // The flag must reach both strips before the first draw: it decides which field they read and
    // whether the number is scaled.
    m_pPanel->m_bVolume = m_bVolume;
    m_pTitle->m_bVolume = m_bVolume;
    // vLayout reads the frame's top edge, so the frame needs its mode and its own layout first.
    m_pFrame->m_iMode = m_iLower;
    m_pFrame->vLayout();
    vLayout();
    // Set last, because the destructor takes it as leave to store the settings.
    m_bInitDone = true;
}

// Mode 0 draws the price alone. Mode 1 adds the average as a second line on 492, while 542 stays
// with a single line. A stored value other than 0 or 1 leaves the pane as it was.
void C_TickScreenBase::vApplyPriceLineMode() {
    N_ChartGUI::C_NTickChart& c = *m_pChart;
    N_ChartGUI::T_TickChartPane& p0 = *c.m_vPanes[0];
    if (m_iPriceLineMode == 0) {
        p0.iSetDataItem(pszUpperItem());
        c.vSetPaneGraphStyle("單折線圖", 0);
        p0.iSetLegend("成交價");
    } else if (m_iPriceLineMode == 1) {
        const bool bNational = m_eScreen == S_NATIONAL;
        p0.iSetDataItem(bNational ? "成交價&均價" : "新大盤類股成交價");
        c.vSetPaneGraphStyle(bNational ? "雙折線圖" : "單折線圖", 0);
        p0.iSetLegend("成交,均價");
    }
}

// With font 16, width 800 and a frame top of 501, B is 500: the title is at (48, 1) with height
// 18, the panel at (20, 468) with height 32, and the chart at (20, 26), 762 wide and 426 high.
void C_TickScreenBase::vLayout() {
    const int f = m_iFontSize, W = iGetScreenWidth();
    // Without a lower panel the area reaches the bottom of the screen, otherwise it ends just
    // above the frame.
    const int B = (m_iLower == LOWER_NONE ? iGetScreenHeight() : m_pFrame->m_iFrameTop) - 1;
    m_tTitleRect = {3 * f, 1, W - 2, f + 2};
    m_pTitle->vSetFontSize(f);
    m_pTitle->vSetRect(m_tTitleRect.x, m_tTitleRect.y, m_tTitleRect.w, m_tTitleRect.h);
    const int x = f == 32 ? 24 : f == 40 ? 32 : 20;
    m_tPanelRect = {x, B - 2 * f, W - 2, 2 * f};
    m_pPanel->vSetFontSize(f);
    m_pPanel->vSetRect(m_tPanelRect.x, m_tPanelRect.y, m_tPanelRect.w, m_tPanelRect.h);
    const int y = static_cast<int>(0.5 * f + (f + 2));
    m_tChartRect = {x, y, (W - 2) - f - x, (B - 2 * f) - f - y};
    m_pChart->vSetRect(m_tChartRect.x, m_tChartRect.y, m_tChartRect.w, m_tChartRect.h);
}

// The area is cleared first, since the parts then paint over it one after another.
void C_TickScreenBase::vRedrawAll() {
    N_Frame::vClearToTVModeArea();
    m_pFrame->bUpdate(1);
    m_pTitle->vDraw();
    m_pChart->vDraw();
    m_pPanel->vDraw();
}

// ---- back-fill and the loop's step ---------------------------------------------------

void C_TickScreenBase::vBackFill(int iWhen) {
    // iWhen is 1 when the screen starts, 2 for the periodic refresh and 3 for the C_B key. The key
    // forces a full back-fill on both screens, the start only on 542.
    if (!m_tSource.m_pCommodity) return;
    const bool bForced = iWhen == 3 || (iWhen == 1 && m_eScreen == S_TAIWAN);
    N_ApKernel::C_Tick& t = m_tSource.m_oTick;
    // An unusable tick is only logged; the requests below are still sent.
    if (t.bIsUsable()) t.vForEachTickData(bForced ? "強迫回補" : "正常回補");
    else iBugOut(0, "沒有 construct Tick");
    if (m_eScreen == S_NATIONAL) {
        // The current status is requested along with the ticks at the start and on the timer, but
        // not for the key.
        if (iWhen != 3) N_Feed::vReqCurStatusRefill(m_tSource.m_pCommodity->rNameID());
    } else {
        vReqTickBackFillAll(*m_tSource.m_pCommodity, bForced, false);
    }
}

void C_TickScreenBase::vPeriodicStep() {
    // One round of iRun's loop: sends the timed back-fill when it is due, then lets frame, title,
    // chart and panel take over new data.
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (!m_bDataTraced && m_tSource.m_pCommodity && m_tSource.m_oTick.bIsUsable()) {
        N_ApKernel::C_Tick& t = m_tSource.m_oTick;
        N_ChartGUI::C_TickPass pass(&t);
        if (t.iGetCount() > 0) {
            // Once, so that a scripted run waits for the back-fill instead of sleeping.
            m_bDataTraced = true;
            iBugOut(0, "[%s] %s 走勢資料到達[%d]", m_eScreen == S_NATIONAL ? "iNationalTickScreen" : "iIndexTickScreen",
                    m_tSource.m_pCommodity->sGetCode().c_str(), t.iGetCount());
        }
    }
    if (bIndexTickDue(dwNow, m_dwDue)) {
        vBackFill(2);
        // Counted from now and not from the old due time, so a delayed round is not followed by
        // several requests in a row.
        m_dwDue = dwNow + kRefreshMs;
    }
    m_pFrame->bUpdate(0);
    m_pTitle->vOnTickUpdate();
    m_pChart->vRefresh();
    m_pPanel->vUpdate(false);
}

// ---- linkage ---------------------------------------------------------------------------

std::string C_TickScreenBase::sBroadcastText() const {
    // An index with id 24 and text TWI gives "技術分析,24,TWI"; 542 puts the text of its stock key
    // there instead. Without a navigator 542 sends only the prefix.
    std::string s;
    if (m_eScreen == S_NATIONAL) {
        const T_IdText t = m_pNavigator ? m_pNavigator->GetCurId() : T_IdText();
        s = std::to_string(t.iId) + "," + t.sText;
    } else if (m_pNavigator) {
        s = T_StockInfoKeys::sKeyText(m_pNavigator->m_CurStock.tKey);
    }
    // The limit of 99 bytes applies to the commodity part alone, before the prefix is added.
    if (s.size() > 99) s.resize(99);
    return "技術分析," + s;
}

// Does nothing unless linking is switched on in the configuration. The channel is opened and
// closed for each message.
void C_TickScreenBase::vBroadcast() {
    if (!g_tConfig.bQuoControl) return;
    const std::string s = sBroadcastText();
    N_System::N_Channel::C_Channel out;
    out.iOpenBroadcaster("連動機制#00");
    // The length includes the terminating zero, so the receiver gets a complete C string.
    out.iSend(s.c_str(), static_cast<int>(s.size()) + 1);
    N_Shell::vSetLastLinkText(N_Shell::kLinkChart, 0, s.c_str());
    out.vClose();
}

// Returns the screen code the link leads to; iRun leaves only for a value above 0. The split
// fields stay in m_vLinkFields.
int32_t C_TickScreenBase::iFollowLinkMessage(const std::string& sText) {
    m_vLinkFields = vSplitLinkFields(sText);
    return m_pNavigator ? iFollowTrendLink(m_vLinkFields, *m_pNavigator) : 0;
}

// ---- keys ------------------------------------------------------------------------------

std::string C_TickScreenBase::sBuildMenu(bool bFull) const {
    // The national screens' rows and the others'.
    constexpr uint32_t kNational = 1, kOther = 2;
    using R = N_Frame::T_HelpMenuRow;
    // The key name fills the first two fields of the row. The chosen name comes back from sRunMenu
    // and is turned into a key code by iKey, so it must be a name iKey knows.
    constexpr auto row = [](const char* pszKey, const char* pszText, uint32_t uWhen = 0) {
        return R{pszKey, pszKey, pszText, "\t", "\t", uWhen};
    };
    static const R kFull[] = {
        N_Frame::oHelpTextMenu("主畫面"),
        row("ESC", "返回"),
        row("F2", "大盤走勢", kOther),
        row("F3", "自選股報價畫面"),
        row("F4", "上市股票報價"),
        row("F5", "九/十九大類股走勢", kOther),
        row("F8", "日線技術分析"),
        row("F9", "分線技術分析", kNational),
        N_Frame::kHelpEndTextMenu,
        N_Frame::oHelpTextMenu("報價"),
        row("SPACE", "個股分時明細"),
        row("TAB", "時間刻度切換", kNational),
        row("W", "均價線切換", kNational),
        N_Frame::kHelpEndTextMenu,
        N_Frame::oHelpTextMenu("設定"),
        N_Frame::oHelpRows(kIndexTickCursorMenu),
        N_Frame::kHelpLayoutMenu,
        row("L", "指數及新聞列切換"),
        N_Frame::oHelpRows(kIndexTickFullMenuTail),
    };
    static const R kShort[] = {
        row("ESC", "返回"),
        row("F8", "技術分析", kNational),
        row("F8", "日線技術分析", kOther),
        row("SPACE", "分時價量明細"),
        row("TAB", "時間刻度切換", kNational),
        row("W", "均價線切換", kNational),
        row("L", "指數及新聞列切換"),
        row("C_B", "即時資料補送"),
        N_Frame::oHelpRows(kTickLinkKeyRows),
        row("C_N", "即時新聞總覽"),
        N_Frame::kHelpMenuSeparator,
        row("PGUP", "上一個商品"),
        row("PGDN", "下一個商品"),
        row("HOME", "第一筆價位"),
        row("END", "最後一筆價位"),
        {"", "左右鍵", "游標移動"},
        {"", "Shift+左右鍵", "游標快速移動"},
        N_Frame::kHelpLayoutMenu,
    };
    // Rows marked kNational or kOther belong to one screen; uIf tells sTickScreenMenu which of the
    // two is open.
    const uint32_t uIf = m_eScreen == S_NATIONAL ? kNational : kOther;
    return bFull ? sTickScreenMenu(kFull, m_iLinkGroup, uIf) : sTickScreenMenu(kShort, m_iLinkGroup, uIf);
}

// Steps through the world index list on 492 and the stock list on 542. Only a result of 1 counts
// as a move.
bool C_TickScreenBase::bMoveNavigator(int iStep) {
    if (!m_pNavigator) return false;
    if (m_eScreen == S_NATIONAL) return m_pNavigator->iLoadIntlList(iStep) == 1;
    return m_pNavigator->iNextStockInfo(iStep, 1) == 1;
}

void C_TickScreenBase::vTitleFollowsChart() { m_pTitle->vSetCursor(m_pChart->iGetCursorIndex()); }

// Looks the sector's code up in the navigator's list before F8 leaves for the day chart.
// Commodities whose kind is not 95 are left alone.
void C_TickScreenBase::vPlaceSectorIndex() {
    if (!m_pNavigator || m_pNavigator->m_CurStock.iGetKind() != 95) return;
    std::string s = std::to_string(N_Quote::rQuoteBlockServices().iSectorKindToCode(m_pNavigator->m_CurStock.tKey.wCode()));
    // Codes of up to four characters are compared as they are; a longer one takes the prefix, so
    // 12345 is searched as "M_012345".
    if (s.size() > 4) s = "M_0" + s;
    // The navigator's sector-index list, as the quote blocks place it for F8.
    // A sector the list does not hold is opened by its own key, not by the
    // list's first entry.
    int iPos = -1;
    const std::vector<T_SectorKind>& v = m_pNavigator->m_vSectorKinds;
    for (size_t i = 0; i < v.size(); ++i)
        if (s == v[i].szText) {
            iPos = static_cast<int>(i);
            break;
        }
    if (iPos < 0) {
        m_pNavigator->vSetSectorMode(0);
        return;
    }
    // Index and mode are set together; the mode is what makes the navigator use the list position.
    m_pNavigator->m_iSectorIndex = iPos;
    m_pNavigator->m_iSectorMode = 1;
}

// The chart's width, lower pane and price line; the cursor; the next commodity.
int32_t C_TickScreenBase::iOnChartKey(int32_t k) {
    // Returns 0 when the key is dealt with, a screen code to leave, or kKeyNotTaken so that iOnKey
    // tries the next group.
    const bool bNational = m_eScreen == S_NATIONAL;
    const int32_t iOwn = iOwnCode();
    if (k == iKey("TAB") && bNational) {
        // Any stored text other than "自動寬度", even an empty one, switches to it on the first press.
        m_sWidthMode = m_sWidthMode == "自動寬度" ? "交易盤寬度" : "自動寬度";
        m_pChart->iSetScaleOption(m_sWidthMode, -1);
        m_pChart->vDraw();
        vTitleFollowsChart();
        vSaveSettings();
        return 0;
    }
    if (k == KEY_ESC) {
        if (!bNational) return SCREEN_QUOTE_MAIN;
        // ESC on 492 goes back to the list the user came from: the recorded quote type decides,
        // and the navigator's active list only when the record cannot be read.
        if (m_pRecord->bReadSetting()) return m_pRecord->iGetQuoType() == 24 ? SCREEN_INTERNATIONAL_INDICES : SCREEN_QUOTE_MAIN;
        return m_pNavigator && m_pNavigator->rActive().m_iListType == 24 ? SCREEN_INTERNATIONAL_INDICES : SCREEN_QUOTE_MAIN;
    }
    if (k == KEY_SPACE) return bNational ? SCREEN_INTERNATIONAL_INDEX_TICK_DETAIL : SCREEN_TAIWAN_INDEX_TICK_LIST;
    if (k == 'L' || k == 'l') {
        // Steps through six states, 5 being followed by 0. Returning the own code closes the
        // screen; the destructor stores the new state and the next opening lays itself out with
        // it.
        m_iLower = (m_iLower + 1) % 6;
        return iOwn;
    }
    if (k == KEY_REDRAW) return iOwn;
    if ((k == 'W' || k == 'w') && bNational) {
        m_iPriceLineMode = (m_iPriceLineMode + 1) % 2;
        vApplyPriceLineMode();
        m_pChart->vDraw();
        vSaveSettings();
        return 0;
    }
    if (k == iKey("PGUP") || k == iKey("PGDN")) {
        // When there is nothing to move to, the screen stays and no message goes out.
        if (!bMoveNavigator(k == iKey("PGDN") ? 1 : -1)) return 0;
        // Sent after the move, so that linked screens receive the new commodity.
        vBroadcast();
        return bNational ? SCREEN_INTERNATIONAL_INDEX_TICK : SCREEN_STOCK_TICK;
    }
    if (k == iKey("END") || k == iKey("HOME") || k == iKey("LEFT") || k == iKey("RIGHT") || k == iKey("S_LEFT") ||
        k == iKey("S_RIGHT")) {
        // iRun has already given the key to the chart, so its cursor stands on the new tick and
        // only the title has to catch up.
        vTitleFollowsChart();
        return 0;
    }
    return kKeyNotTaken;
}

// The menu, the screens of the function keys, the web pages.
int32_t C_TickScreenBase::iOnScreenKey(int32_t k) {
    const bool bNational = m_eScreen == S_NATIONAL;
    if (k == iKey("F1")) {
        const std::string s = sRunMenu(sBuildMenu(true), true, -1, -1);
        const int32_t c = s.empty() ? 0 : iKey(s.c_str());
        // The chosen key takes the normal path through iOnKey, as if it had been pressed; closing
        // the menu without a choice does nothing.
        return c > 0 ? iOnKey(c) : 0;
    }
    // Taken without effect, so these keys do not go on to the shared key handling at the end of
    // iOnKey.
    if (k == iKey("F2") || k == iKey("F5") || k == iKey("F6") || k == iKey("F7") || k == iKey("A_F7")) return 0;
    if (k == iKey("F3")) return iSelfSelectQuoteScreen();
    if (k == iKey("F4")) {
        // The record is read before its type is changed, so that the save writes back its other
        // values along with the new type.
        m_pRecord->bReadSetting();
        m_pRecord->bSetQuoType(1);
        m_pRecord->bSaveSetting();
        return SCREEN_QUOTE_MAIN;
    }
    if (k == iKey("F8")) {
        if (bNational) {
            // The list type is switched before leaving, so the chart that opens next works on the
            // world index list.
            if (m_pNavigator) m_pNavigator->iSetListType(24);
        } else {
            vPlaceSectorIndex();
        }
        return SCREEN_DAY_CHART;
    }
    if (k == iKey("F9") && bNational) {
        if (m_pNavigator) m_pNavigator->iSetListType(24);
        return SCREEN_MINUTE_CHART;
    }
    if (k == iKey("S_F11") || k == iKey("C_I")) {
        N_Frame::vOpenWebPage(k == iKey("C_I") ? "產業總覽(加值功能)" : "基本分析", "");
        return 0;
    }
    return kKeyNotTaken;
}

// The cursor line, the back-fill, the news, the day mode and the ticks' trace.
int32_t C_TickScreenBase::iOnServiceKey(int32_t k) {
    const bool bNational = m_eScreen == S_NATIONAL;
    if (k == iKey("C_BACKSPACE")) {
        m_sCursorState = m_sCursorState == "顯示游標" ? "不顯示游標" : "顯示游標";
        m_pChart->iSetCursorOption(m_sCursorState, -1);
        m_pChart->vDraw();
        vSaveSettings();
        return 0;
    }
    if (k == iKey("C_B")) {
        vBackFill(3);
        // The forced back-fill has just been sent, so the periodic one waits a full interval from
        // here.
        m_dwDue = N_Platform::dwGetTickCount() + kRefreshMs;
        return 0;
    }
    if (k == iKey("C_N")) {
        N_Frame::bRunServiceKey(KEY_CTRL | 'N');
        // The service key may have drawn over the chart, so the whole screen is painted again.
        vRedrawAll();
        return 0;
    }
    if (k == iKey("C_T") && bNational) {
        m_sDayMode = m_sDayMode == "雙日TICK" ? "當日TICK" : "雙日TICK";
        // The day range is applied in vInit, so the screen is left with its own code instead of
        // being changed in place; the destructor stores the new mode.
        return SCREEN_INTERNATIONAL_INDEX_TICK;
    }
    if (k == iKey("C_X")) {
        // Writes each loaded tick to the log, oldest index first. The pass stays open for the
        // whole loop, so the count and the rows are read under the same one.
        N_ApKernel::C_Tick& t = m_tSource.m_oTick;
        if (!t.bIsUsable()) return 0;
        N_ChartGUI::C_TickPass pass(&t);
        const int* f = m_tSource.m_aiTick;
        for (int i = 0; i < t.iGetCount(); ++i) {
            const N_ApKernel::C_TickRow r = t.oGetRow(i);
            const int64_t llTime = iGetTickFieldInt(r, f[T_TickSource::T_TIME]);
            const time_t tt = static_cast<time_t>(llTime);
            struct tm tm {};
            char szTime[64] = "";
            // The world indexes' ticks carry the market clock's seconds count.
            if (bNational) {
                tm = tmOfSecondsCount(llTime);
                asctime_r(&tm, szTime);
            } else if (localtime_r(&tt, &tm)) {
                asctime_r(&tm, szTime);
            }
            // asctime_r ends its text with a newline, which would split the log line. If the time
            // could not be converted the text is empty and this changes nothing.
            szTime[std::strcspn(szTime, "\n")] = 0;
            // The fields are narrowed to int to match the %d in the formats below.
            auto iField = [&](int e) { return int(iGetTickFieldInt(r, f[e])); };
            // The world indexes' ticks carry the best bid and ask as well.
            if (bNational)
                iBugOut(0, "[%d]%s 買【%d】賣【%d】成【%d】量【%d】金【%d】", i, szTime, iField(T_TickSource::T_BID),
                        iField(T_TickSource::T_ASK), iField(T_TickSource::T_PRICE), iField(T_TickSource::T_VOLUME),
                        iField(T_TickSource::T_AMOUNT));
            else
                iBugOut(0, "[%d]%s 成【%d】量【%d】金【%d】", i, szTime, iField(T_TickSource::T_PRICE),
                        iField(T_TickSource::T_VOLUME), iField(T_TickSource::T_AMOUNT));
        }
        return 0;
    }
    return kKeyNotTaken;
}

// The three groups are asked in turn and the first that takes the key decides. Link group keys and
// the keys shared by all screens come last, so this screen's own meaning of a key wins.
int32_t C_TickScreenBase::iOnKey(int32_t k) {
    if (k == KEY_CLOSING) return SCREEN_START;
    if (k == MOUSE_WHEEL_UP) k = iKey("PGUP");
    if (k == MOUSE_WHEEL_DOWN) k = iKey("PGDN");
    if (const int32_t r = iOnChartKey(k); r != kKeyNotTaken) return r;
    if (const int32_t r = iOnScreenKey(k); r != kKeyNotTaken) return r;
    if (const int32_t r = iOnServiceKey(k); r != kKeyNotTaken) return r;
    if (k >= 0xC56F && k <= 0xC579) {
        // The eleven codes give the groups -1 to 9: 0xC56F is -1, 0xC570 is 0 and 0xC579 is 9.
        // iRun passes the member on in each round, so the change takes effect without reopening.
        m_iLinkGroup = k - 0xC570;
        vSaveSettings();
        return 0;
    }
    // The keys the screens share: typed codes (named for this chart), the
    // scenario keys, the product pages; a screen they give is announced.
    if (!m_pNavigator) return 0;
    C_ShuttleKeyinNavigator nav(*m_pNavigator);
    int iNext = 0;
    if (!N_Frame::bHandleCommonScreenKey(k, iNext, nav, "Tick走勢") || iNext <= 0) return 0;
    // The navigator may have moved to a typed code by now, so the message names the commodity of
    // the next screen.
    vBroadcast();
    return iNext;
}

int32_t C_TickScreenBase::iOnMouse(int32_t k, int32_t x, int32_t y) {
    if (k == MOUSE_WHEEL_UP || k == MOUSE_WHEEL_DOWN) return iOnKey(k);
    if (k == MOUSE_LBUTTON_DBLCLK) {
        const int f = m_pTitle->m_iFontSize;
        // The top left corner, three font sizes wide and one high, opens the full menu: with font
        // 16 that is x from 0 to 47 and y from 0 to 15.
        if (x >= 0 && x < 3 * f && y >= 0 && y < f) return iOnKey(iKey("F1"));
        // Hit 0 in the frame opens the news and a negative result, outside its parts, the day
        // chart; other parts do nothing on a double click.
        const int h = m_pFrame->iHitTest(x, y);
        if (h == 0) return iOnKey(iKey("C_N"));
        if (h < 0) return iOnKey(iKey("F8"));
        return 0;
    }
    if (k == MOUSE_RBUTTON_DOWN) {
        const std::string s = sRunMenu(sBuildMenu(false), false, x, y);
        const int32_t c = s.empty() ? 0 : iKey(s.c_str());
        // Posted to the queue and not handled here, so the key comes back through iRun, where the
        // chart sees it before iOnKey does. HOME or END from the menu need this to move the
        // cursor.
        if (c > 0) bPostKey(c, 0);
    }
    return 0;
}

int32_t C_TickScreenBase::iRun() {
    const bool bNational = m_eScreen == S_NATIONAL;
    C_TickScreenChannels tChannels;
    // Loaded again because the stored link group is needed to open the link channel on the next
    // line.
    vLoadSettings();
    tChannels.vOpenLink(m_iLinkGroup);
    vRedrawAll();
    // Asked for after the first draw, so the screen appears at once and fills up as the data
    // arrives.
    if (m_tSource.m_pCommodity) vBackFill(1);
    m_dwDue = N_Platform::dwGetTickCount() + kRefreshMs;
    int32_t r = 0;
    int32_t iMouseX = -1, iMouseY = -1;
    for (;;) {
        vPeriodicStep();
        const int32_t k = iNextTickScreenKey(iMouseX, iMouseY);
        if (k != 0) {
            N_GUI::T_GuiEvent e = tTickScreenKeyEvent(k);
            // The chart goes first, because the handlers below read its cursor to move the title.
            m_pChart->vOnKey(&e);
            r = bTickScreenMouseKey(k) ? iOnMouse(k, iMouseX, iMouseY) : iOnKey(k);
            if (r != 0) {
                // Reopening the same screen is announced as well, so linked screens are brought to
                // this commodity.
                if (r == iOwnCode()) vBroadcast();
                break;
            }
            m_pPanel->vOnKey(&e);
        }
        std::string sNotice;
        if (bNational) {
            // A kernel reload gives 492 and opens the screen again with fresh data; the 清盤 notice
            // gives 144 and leaves for that code instead.
            const int32_t c =
                tChannels.iReloadCode({{"InternationalKernel", 492}, {"InternationalKernel清盤", 144}}, &sNotice);
            if (c == 492) {
                N_Platform::vSleep(1);
                iBugOut(0, "InternationalKernel 異動 離開國際指數Tick");
                r = 492;
                break;
            }
            if (c == 144) {
                iBugOut(0, "★國際指數走勢圖收到[%s]回報價★", sNotice.c_str());
                r = 144;
                break;
            }
        } else if (tChannels.iReloadCode({{"台灣櫃檯", 542}, {"台灣上櫃", 542}, {"台灣上市", 542}}, &sNotice) ==
                   542) {
            N_Platform::vSleep(1);
            iBugOut(0, "台灣上市/台灣櫃檯 異動 離開台盤指數Tick");
            r = 542;
            break;
        }
        const auto follow = [this](const std::string& s) { return iFollowLinkMessage(s); };
        r = tChannels.iFollowLink(m_iLinkGroup, "Tick_NAT", follow);
        // A result of 0 or below means no message led to another screen, and the loop goes on
        // after a short pause.
        if (r > 0) break;
        N_Platform::vSleep(10);
    }
    // Each way out of the loop is a break, so the channels are closed in this one place.
    tChannels.vClose();
    return r;
}

}  // namespace N_IndexTick

namespace {

// T is the screen class to run. It lives inside the try block, so its destructor has stored the
// settings before "OUT" is logged.
template <class T>
int32_t iRunIndexTick(C_SHUTTLE* pNavigator, const char* pszName) {
    iBugOut(0, "[%s] IN", pszName);
    // The result when vInit or iRun throws; a normal run replaces it with the code of the next
    // screen.
    int32_t r = 144;
    try {
        T s;
        s.vInit(pNavigator);
        r = s.iRun();
        // The summary is read while the screen still exists, since the counts and prices come from
        // its own tick and status sources.
        N_ApKernel::C_Tick& t = s.m_tSource.m_oTick;
        int n = 0;
        if (t.bIsUsable()) {
            N_ChartGUI::C_TickPass pass(&t);
            n = t.iGetCount();
        }
        iBugOut(0, "[%s] %s 走勢筆數[%d] 成交[%lld] 金額[%.3f]", pszName,
                s.m_tSource.m_pCommodity ? s.m_tSource.m_pCommodity->sGetCode().c_str() : "", n,
                static_cast<long long>(iGetCurFieldInt(s.m_tSource.m_oCur, s.m_tSource.m_aiCur[T_TickSource::C_PRICE])),
                s.m_pPanel && s.m_tSource.m_pCommodity ? s.m_pPanel->dPanelAmount() : 0.0);
    } catch (const std::exception& e) {
        iBugOut(0, "[Exception] %s() %s", pszName, e.what());
        r = 144;
    }
    iBugOut(0, "[%s] OUT", pszName);
    return r;
}

}  // namespace

int32_t iNationalTickScreen(C_SHUTTLE* pNavigator) {
    return iRunIndexTick<NationalTick::C_TickScreen>(pNavigator, "iNationalTickScreen");
}

int32_t iIndexTickScreen(C_SHUTTLE* pNavigator) {
    return iRunIndexTick<N_STKIDXTick::C_TickScreen>(pNavigator, "iIndexTickScreen");
}

// Makes both screens reachable by name. The entries ignore the call's arguments and work on the
// shared navigator.
void vRegisterIndexTickScreens() {
    vRegisterEntry("iIndexTickScreen", [](T_EntryCall&) {
        return iIndexTickScreen(&rReadyScreenShuttle());
    });
    vRegisterEntry("iInternationalIndexTick", [](T_EntryCall&) {
        return iNationalTickScreen(&rReadyScreenShuttle());
    });
}
