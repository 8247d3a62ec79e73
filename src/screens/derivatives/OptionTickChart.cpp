/*
 * Runs the option tick chart as a load, loop and leave cycle. iOptionTickChart builds a fresh
 * screen object, bInit resolves the contract from the navigator and sets up layout, chart and
 * back-fill, and iRun then polls keys, timers and two channels until a screen code of 0 or more
 * ends it. Changes that need a new layout or contract are not applied in place: the handler alters
 * the navigator or a setting and returns the screen's own code, iRun saves the settings, and the
 * next entry reads them back. The navigator therefore has to outlive the screen object, whose
 * destructor still uses it.
 */
#include "screens/derivatives/OptionTickChart.h"
#include "screens/tick/OptionTickExport.h"
#include "shell/ScreenCodes.h"

#include "decode/MarketStats.h"
#include "display/DrawApi.h"
#include "display/InfoPopup.h"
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
#include "frame/LayoutScenario.h"
#include "frame/PopMenuWindow.h"
#include "frame/ScreenFrame.h"
#include "frame/WebPages.h"
#include "kernel/Commodity.h"
#include "kernel/CurValueReader.h"
#include "kernel/Tick.h"
#include "kernel/TickBackFillLink.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "quotefields/OrderSizePanel.h"
#include "screens/derivatives/OptionQuoteTable.h"
#include "screens/quote/ReadWriteScreen.h"
#include "screens/tick/TickChart.h"
#include "screens/tick/TickScreenCommon.h"
#include "shell/ScreenEntries.h"
#include "shell/SystemConfig.h"
#include "frame/ServiceKeys.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

PFN_RunOptionTickMenu g_pfnOptionTickMenu = nullptr;

// The key path runs a menu call of its own and ignores x and y, which F1 passes as -1. The mouse
// path parses the text into a window first and opens it at the given point. An abandoned key menu
// gives "", which the callers take as no choice.
std::string sShowMenu(const std::string& sText, bool bMouse, int32_t x, int32_t y) {
    if (!bMouse) {
        N_PopMenu::T_PopMenuCall call(sText);
        return call.bRun(2, 0, nullptr) ? call.m_sReturn : std::string();
    }
    N_PopMenu::T_PopMenuHolder holder;
    holder.m_pWindow->m_tReader.bParse(sText);
    return N_PopMenu::sShowPopupMenu(holder, x, y, sText);
}

int32_t iOptionTickKey(const char* pszName) { return iKeyNameToCodeSafe(pszName); }


// Empty fields are kept, so "a,,b" gives three parts and "" gives one empty part. The result thus
// has at least one element, and a trailing comma adds an empty last one; iTakeLinkNotice relies on
// the exact count to tell its two notice forms apart.
std::vector<std::string> vSplitCommas(const std::string& s) {
    std::vector<std::string> v;
    size_t b = 0;
    for (;;) {
        const size_t e = s.find(',', b);
        v.push_back(s.substr(b, e == std::string::npos ? std::string::npos : e - b));
        if (e == std::string::npos) break;
        b = e + 1;
    }
    return v;
}

// Nine digits is the limit because the text goes to atoi next: 999999999 still fits an int32,
// while ten digits might not. An empty text is no number.
bool bAllDigits(const std::string& s) {
    return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The position in this list is m_iLower, which also becomes the frame's mode, while the word is
// what SETTING.DAT holds. Reordering the names changes what a stored word selects; renaming one
// makes existing settings fall back to 5.
const char* const kLowerNames[6] = {"LOWER_NONE", "LOWER_LOWER", "LOWER_NEWS", "LOWER_NEWS_TIME", "LOWER_TIME",
                                    "LOWER_ALL"};

}  // namespace

void vSetOptionTickMenuRunner(PFN_RunOptionTickMenu pfn) { g_pfnOptionTickMenu = pfn; }

// Example of the wrap: a timer due at 0xFFFFFF00 is checked when the counter already reads
// 0x00000040. The plain comparison fails, but the second test sees a low clock and a high due time
// and answers true; without it the timer would wait for almost a whole turn of the counter.
bool C_OptionTickChartScreen::bDue(uint32_t dwNow, uint32_t dwDue) {
    return dwNow >= dwDue || (dwNow < 0x10000000u && dwDue >= 0xF0000000u);
}

C_OptionTickChartScreen::C_OptionTickChartScreen()
    : m_pRecord(std::make_unique<C_ReadWrite_SCREEN>()),
      m_pChart(std::make_unique<N_ChartGUI::C_NTickChart>()),
      m_pOrderPanel(std::make_unique<C_OrderSizePanel>()),
      m_pFrame(std::make_unique<N_Frame::C_ScreenFrame>()) {
    // One clock reading starts all three timers. The panels are due at once, while the back-fill
    // waits its full period because bInit makes the first request itself.
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwBackFillStart = m_dwMappingStart = m_dwPanelStart = dwNow;
    m_dwBackFillDue = dwNow + kBackFillMs;
    m_dwMappingDue = dwNow + kMappingMs;
    m_dwPanelDue = dwNow;
}

// Undoes the registration made in vLoadStrikeKeys under the same conditions, then drops the parts
// in a set order. m_pOption exists only after bInit has accepted an option contract, so a failed
// start does not overwrite the remembered key in ComboKey.DAT.
C_OptionTickChartScreen::~C_OptionTickChartScreen() {
    I_OptionTableLinks& l = rOptionTableLinks();
    if (m_bRegistered && l.bHasEventBuffer() && !l.bLanEdition() && m_pNavigator) {
        const T_StockInfoKeys& u = m_pNavigator->m_CurStock.tKey;
        l.vRegisterSlotKey(u.bIsDynamic() ? 4 : u.wKind(), u.wCode(), false);
        l.vRegisterFilterKey(m_aFilter, false);
    }
    m_pRecord.reset();
    m_pIndex.reset();
    if (m_pOption) bSaveComboKey(m_tOptionKey);
    m_pOrderPanel->vReset();
    m_pReader.reset();
    m_pOption.reset();
    m_vKeys.clear();
    m_pTick.reset();
    m_pChart.reset();
    m_pFrame.reset();
    m_pOrderPanel.reset();
}

// The packed copy is thrown away; the conversion serves as a second test, so a record that reads
// but cannot be packed also stops the start.
bool C_OptionTickChartScreen::bReadScreenRecord() {
    if (!m_pRecord->bReadSetting()) return false;
    T_PackedScreen packed{};
    return m_pRecord->bToPacked(&packed);
}

// ---- settings ------------------------------------------------------------------

void C_OptionTickChartScreen::vLoadSettings() {
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds);
    // The defaults are set before the table is looked for, so a missing table or row gives
    // same-day ticks, the last trades and lower mode 5. With several rows each one overwrites the
    // values of the row before.
    m_bTwoDay = false;
    m_iSideMode = 1;
    m_iLower = 5;
    if (C_DataSetTable* t = ds.pFindTable(kOptionTickTable)) {
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r) {
            m_bTwoDay = r.tGetCell("Tick模式").sGetString() == "雙日Tick";
            // Just the one word selects the theoretical value; an empty or unknown text falls to
            // the last trades.
            m_iSideMode = r.tGetCell("Tab狀態").sGetString() == "理論價" ? 0 : 1;
            const std::string s = r.tGetCell("Lower狀態").sGetString();
            // Reset for every row, so an unknown word gives 5 and not the mode of an earlier row.
            m_iLower = 5;
            for (int i = 0; i < 6; ++i)
                if (s == kLowerNames[i]) m_iLower = i;
        }
    }
    // Loaded through a local so that a failed load leaves the present link group as it is.
    int32_t g = 0;
    if (bLoadLinkSettings(g)) m_iLinkGroup = g;
}

// Writes nothing while a layout reload is pending. The whole setting set is read first and handed
// back with this one table changed, so the other tables read with it are kept in the set that is
// saved.
void C_OptionTickChartScreen::vSaveSettings() {
    if (N_Frame::bLayoutReloadPending()) return;
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds);
    const char* pszMode = m_bTwoDay ? "雙日Tick" : "同日Tick";
    const char* pszTab = m_iSideMode == 0 ? "理論價" : "最近成交";
    // The clamp keeps the index inside the six names whatever m_iLower holds.
    const char* pszLower = kLowerNames[std::clamp<int32_t>(m_iLower, 0, 5)];
    C_DataSetTable* t = ds.pFindTable(kOptionTickTable);
    // The first save has to create the table and its columns before a row can be filled; later
    // saves reuse the first row.
    if (!t) {
        t = ds.pTable(kOptionTickTable);
        C_DataSetTableRef ref(t);
        ref.bAddStringColumn("Tick模式", "");
        ref.bAddStringColumn("Tab狀態", "");
        ref.bAddStringColumn("Lower狀態", "");
    }
    C_DataSetRow r = t->tBegin();
    if (!r.bIsValid()) r.vAppendRow();
    r.tGetCell("Tick模式").vSetString(pszMode);
    r.tGetCell("Tab狀態").vSetString(pszTab);
    r.tGetCell("Lower狀態").vSetString(pszLower);
    C_ScreenSetting::bSaveSetting(ds);
    // The link group's own table, through the window's one store of it.
    bSaveLinkSettings(m_iLinkGroup);
}

// ---- the contract ----------------------------------------------------------------

bool C_OptionTickChartScreen::bInit(C_SHUTTLE* pNavigator) {
    // The order of the steps matters: settings give the lower mode, the mode is needed for the
    // frame's layout, and the layout comes before the chart takes its rectangle. The contract is
    // resolved last, as the strike list, the reader, the ticks and the chart panes all need it.
    // False at any point makes iOptionTickChart answer 431.
    m_pNavigator = pNavigator;
    if (!pNavigator) return false;
    vSetViewPort(0, 0, iGetMaxX(), iGetMaxY(), 1);
    vSetFillStyle(1, 0);
    vDrawBar(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1);
    if (!bReadScreenRecord()) {
        iBugOut(0, "[選擇權走勢圖]讀取報價畫面紀錄失敗");
        return false;
    }
    vLoadSettings();
    C_ReadWrite_SCREEN& rec = *m_pRecord;
    // Any active value other than 1 means block 0; bStepStrike writes the position back by the
    // same choice, and the two must agree.
    m_iStrikePos = rec.blocks[rec.active == 1 ? 1 : 0].t_head;
    m_pFrame->m_iMode = m_iLower;
    m_pFrame->vLayout();
    vLayout();
    m_pChart->vSetPaneCount(2);
    m_pChart->vBindMasterPane();
    // The rectangle's right and bottom edges are inclusive, hence the + 1: left 10 and right 109
    // make a width of 100.
    m_pChart->vSetRect(m_tChart.left, m_tChart.top, m_tChart.right - m_tChart.left + 1,
                       m_tChart.bottom - m_tChart.top + 1);
    // Two checks follow each other: the navigator's commodity has to be a futures or options
    // contract, and the key resolved from it has to be an option with strike and letter.
    C_Commodity cur(pNavigator->m_CurStock.tKey);
    if (!bIsContractCommodity(cur)) {
        iBugOut(0, "[選擇權走勢圖]商品[%s]不是契約", T_StockInfoKeys::sKeyText(pNavigator->m_CurStock.tKey).c_str());
        return false;
    }
    if (!bResolveOptionKey(cur)) return false;
    m_pOption = std::make_unique<C_Commodity>(m_tOptionKey);
    if (!bIsOptionContract(*m_pOption)) {
        iBugOut(0, "[選擇權走勢圖]選擇權[%s]無法建立", T_StockInfoKeys::sKeyText(m_tOptionKey).c_str());
        // Cleared so that the destructor does not save a key that gave no option contract.
        m_pOption.reset();
        return false;
    }
    vLoadStrikeKeys();
    m_pReader = std::make_unique<C_CurValueReader>();
    // A failed bind is logged and the screen still opens, since the ticks are fetched separately
    // below.
    if (!m_pReader->bBind(&m_tOptionKey, pKernelRecordLink()))
        iBugOut(0, "[選擇權走勢圖]選擇權[%s]沒有即時資料", T_StockInfoKeys::sKeyText(m_tOptionKey).c_str());
    m_pTick = std::make_unique<N_ApKernel::C_Tick>();
    m_pOption->oGetTick(*m_pTick, nullptr);
    vConfigureChart();
    m_pIndex = std::make_unique<C_Commodity>("1000");
    m_pOrderPanel->vSetArea(m_tOrder.left, m_tOrder.top, m_tOrder.right, m_tOrder.bottom, m_pIndex.get(),
                            C_OrderSizePanel::VIEW_TREND);
    if (m_pIndex->bIsValid()) vReqTickBackFillAll(*m_pIndex, false, false);
    if (m_pTick->bIsUsable()) m_pTick->vForEachTickData("正常回補");
    m_pFrame->bUpdate(1);
    return true;
}

// Both panes show the same option, pane 0 its price as a line and pane 1 its volume as bars, with
// the X scale under the lower pane. The one-day or two-day choice is handed over here and not
// again later, which is why switching it re-enters the screen.
void C_OptionTickChartScreen::vConfigureChart() {
    N_ChartGUI::C_NTickChart& c = *m_pChart;
    c.vBindPaneCommodity(0, m_pOption.get(), nullptr);
    c.vBindPaneCommodity(1, m_pOption.get(), nullptr);
    if (c.m_vPanes.size() >= 2) {
        N_ChartGUI::T_TickChartPane& p0 = *c.m_vPanes[0];
        N_ChartGUI::T_TickChartPane& p1 = *c.m_vPanes[1];
        p0.iSetDataItem("成交價");
        c.vSetPaneGraphStyle("單折線圖", 0);
        p0.iSetLineNames("黃");
        c.iSetCursorOption("顯示昨收", 0);
        p1.iSetDataItem("成交量");
        c.vSetPaneGraphStyle("柱狀圖", 1);
        p1.iSetLineNames("亮紅");
        c.iSetCursorOption("不顯示昨收", 1);
        const char* pszDay = m_bTwoDay ? "雙日TICK" : "同日TICK";
        p0.iSetDataItem(pszDay);
        p1.iSetDataItem(pszDay);
    }
    for (const char* psz : {"平均刻度", "最高最低模式", "交易盤寬度"}) c.iSetScaleOption(psz, -1);
    c.iSetCursorOption("顯示Y軸刻度", -1);
    c.iSetCursorOption("不顯示X軸刻度", 0);
    c.iSetCursorOption("顯示X軸刻度", 1);
}

void C_OptionTickChartScreen::vLoadStrikeKeys() {
    // The first four key bytes select the option series; the strike and the call or put letter lie
    // beyond them, so one filter covers the series' whole strike list.
    std::memcpy(m_aFilter.data(), m_tOptionKey.abyKey, 4);
    m_vKeys.clear();
    I_KernelRecordLink* p = pKernelRecordLink();
    // Bytes 1 and 2 form a little-endian 16-bit number: 0x34 and 0x12 give 0x1234. If the kernel
    // link is absent or not ready the list stays empty, and bStepStrike then refuses to move.
    if (p && p->bIsReady(RT_OPTIONS, 0))
        p->bGetOptionKeys(m_vKeys, m_aFilter[0], static_cast<uint16_t>(m_aFilter[1] | m_aFilter[2] << 8), m_aFilter[3]);
    if (!m_vKeys.empty() && m_pNavigator) {
        std::vector<T_CommodityLocator> v;
        for (const T_StockInfoKeys& k : m_vKeys) {
            // Keys without a strike are left out of the navigator's list, though m_vKeys keeps
            // them.
            if (k.dwValue4() == 0) continue;
            T_CommodityLocator loc;
            loc.vSetKey(k);
            v.push_back(loc);
        }
        m_pNavigator->rActive().vSetLocators(v);
    }
    I_OptionTableLinks& l = rOptionTableLinks();
    // m_bRegistered stops a second registration when the list is loaded again and tells the
    // destructor that there is one to take back.
    if (l.bHasEventBuffer() && !l.bLanEdition() && m_pNavigator && !m_bRegistered) {
        const T_StockInfoKeys& u = m_pNavigator->m_CurStock.tKey;
        l.vRegisterSlotKey(u.bIsDynamic() ? 4 : u.wKind(), u.wCode(), true);
        l.vRegisterFilterKey(m_aFilter, true);
        m_bRegistered = true;
    }
}

// Moves one strike up or down the call list, wrapping at both ends. The present strike is found by
// value, so this works from a put as well. The result is left in the navigator's second key;
// m_tOptionKey is unchanged until the screen is entered again.
bool C_OptionTickChartScreen::bStepStrike(bool bNext) {
    if (m_vKeys.size() < 2 || !m_pNavigator) return false;
    // The call keys after key 0, in the kernel's order: key b of the
    // stepping is the b-th of them (the kernel lists the calls first, so
    // this is also the b-th key of the list).
    std::vector<size_t> vCalls;
    for (size_t i = 1; i < m_vKeys.size(); ++i)
        if (m_vKeys[i].abyKey[8] == 'C') vCalls.push_back(i);
    const int n = static_cast<int>(vCalls.size());
    if (n == 0) return false;
    // b counts from 1, and 0 means the present strike is not in the list. With n = 3, next from 3
    // gives 1 and previous from 1 gives 3; from 0, next gives the first strike and previous the
    // last.
    int b = 0;
    for (int j = 0; j < n; ++j)
        if (m_vKeys[vCalls[static_cast<size_t>(j)]].dwValue4() == m_tOptionKey.dwValue4()) b = j + 1;
    if (bNext) {
        b = b + 1 > n ? 1 : b + 1;
    } else {
        b = b - 1 < 1 ? n : b - 1;
    }
    const uint32_t dwStrike = m_vKeys[vCalls[static_cast<size_t>(b - 1)]].dwValue4();
    m_iStrikePos = b - 1;
    C_ReadWrite_SCREEN& rec = *m_pRecord;
    rec.blocks[rec.active == 1 ? 1 : 0].t_head = static_cast<int16_t>(m_iStrikePos);
    T_StockInfoKeys& opt = m_pNavigator->m_tSecondKey;
    // An empty second key is first filled from the shown contract, so product, month and letter
    // are there before the strike is replaced.
    if (opt.dwValue4() == 0) opt = m_tOptionKey;
    // The strike goes into bytes 4 to 7, low byte first: 18000 is 0x4650 and is stored as 50 46 00
    // 00. Byte 8 is not touched, so a put stays a put.
    opt.abyKey[4] = static_cast<uint8_t>(dwStrike);
    opt.abyKey[5] = static_cast<uint8_t>(dwStrike >> 8);
    opt.abyKey[6] = static_cast<uint8_t>(dwStrike >> 16);
    opt.abyKey[7] = static_cast<uint8_t>(dwStrike >> 24);
    return true;
}

// ---- linkage ---------------------------------------------------------------------

void C_OptionTickChartScreen::vBroadcastLink() {
    if (m_pNavigator) vBroadcastLinkedCommodity(*m_pNavigator);
}

// Takes two forms: three fields with a commodity text, as in "走勢畫面,433,X", or four with a numeric
// id and a name. Any other count is refused, including a name that itself contains a comma. The
// code returned is the one the sender put in the second field.
int32_t C_OptionTickChartScreen::iTakeLinkNotice(const std::string& sText) {
    if (!m_pNavigator) return -1;
    const std::vector<std::string> v = vSplitCommas(sText);
    if (v.empty() || v[0] != "走勢畫面" || !bAllDigits(v.size() > 1 ? v[1] : std::string())) return -1;
    const int32_t iCode = std::atoi(v[1].c_str());
    if (v.size() == 3) {
        C_Commodity c(v[2].c_str());
        // A notice for the commodity already current is ignored; otherwise it would end the loop
        // and rebuild the screen for no change. The four-field form makes the same test further
        // down.
        if (!bIsContractCommodity(c) || c.rLocator() == m_pNavigator->m_CurStock) return -1;
        m_pNavigator->iSetCurStockKey(c.rLocator());
        return iCode;
    }
    if (v.size() == 4) {
        if (!bAllDigits(v[2])) return -1;
        T_NameID id;
        id.iID = std::atoi(v[2].c_str());
        id.sName = v[3];
        C_Commodity c(id);
        if (!bIsContractCommodity(c)) return -1;
        const T_IdText t(id.iID, id.sName);
        if (t == m_pNavigator->GetCurId()) return -1;
        m_pNavigator->vSetCurId(t);
        return iCode;
    }
    return -1;
}

// ---- timers ----------------------------------------------------------------------

bool C_OptionTickChartScreen::bMappingChanged() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (!bDue(dwNow, m_dwMappingDue)) return false;
    I_KernelRecordLink* p = pKernelRecordLink();
    // Leaves before the timer is advanced, so the check is tried again on the next pass until the
    // kernel link is there.
    if (!p || !m_pNavigator) return false;
    m_dwMappingStart = dwNow;
    m_dwMappingDue = dwNow + kMappingMs;
    const int32_t h = p->iGetFuturesValue();
    if (h == m_pNavigator->m_iNearFarHandle) return false;
    // The handle is kept in the navigator and not in the screen, so the instance entered after the
    // change compares against the new value and does not report it again.
    m_pNavigator->m_iNearFarHandle = h;
    return true;
}

// Asks for the option's ticks and the index's ticks separately, each if it is usable. Forced or
// normal is passed on as a word to one and as a flag to the other.
void C_OptionTickChartScreen::vNormalBackFill(bool bForced) {
    if (m_pTick && m_pTick->bIsUsable()) m_pTick->vForEachTickData(bForced ? "強迫回補" : "正常回補");
    if (m_pIndex && m_pIndex->bIsValid()) vReqTickBackFillAll(*m_pIndex, bForced, false);
}

bool C_OptionTickChartScreen::bBackFillDue() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    if (!bDue(dwNow, m_dwBackFillDue)) return false;
    vNormalBackFill(false);
    m_dwBackFillStart = dwNow;
    m_dwBackFillDue = dwNow + kBackFillMs;
    return true;
}

// ---- menus and keys --------------------------------------------------------------

namespace {

// The F1 menu. The first field is a key name: the chosen row comes back as such a name, is turned
// into a code and ends in iHandleKey, so a new row also needs a branch there. Each heading opened
// by oHelpTextMenu needs its kHelpEndTextMenu; the cursor group is nested inside the settings
// group.
const N_Frame::T_HelpMenuRow kOptionTickFullMenu[] = {
    N_Frame::oHelpTextMenu("主畫面"),
    {"ESC", nullptr, "返回"},
    {"F8", nullptr, "日線技術分析"},
    {"F9", nullptr, "分線技術分析"},
    N_Frame::kHelpEndTextMenu,
    N_Frame::oHelpTextMenu("報價"),
    {"SPACE", nullptr, "個股分時明細"},
    {",", "<", "買權分時走勢"},
    {".", "&gt;", "賣權分時走勢"},
    {"TAB", nullptr, "隱含波動率等資料顯示"},
    {"C_T", nullptr, "兩日Tick資料切換"},
    N_Frame::kHelpEndTextMenu,
    N_Frame::oHelpTextMenu("設定"),
    N_Frame::oHelpTextMenu("游標移動"),
    N_Frame::oHelpRows(kTickCursorKeys),
    N_Frame::kHelpEndTextMenu,
    {"L", nullptr, "指數及新聞列切換"},
    {"C_B", nullptr, "補傳即時資料"},
    N_Frame::oHelpRows(kTickLinkKeyRows),
    {"A_T", nullptr, "分時價量轉文字檔"},
    N_Frame::kHelpEndTextMenu,
    N_Frame::oHelpTextMenu("重要資訊"),
    {"C_N", nullptr, "即時新聞總覽"},
    {"S_F1", nullptr, "交易所公告"},
    {"S_F2", nullptr, "交易所緊急公告"},
    N_Frame::kHelpEndTextMenu,
    N_Frame::oHelpRows(kTickProductsTextMenu),
};

// The right-button menu: mostly flat, with the cursor keys as its one submenu, and with the strike
// steps PGUP and PGDN listed directly.
const N_Frame::T_HelpMenuRow kOptionTickShortMenu[] = {
    {"ESC", nullptr, "返回"},
    {"F1", nullptr, "功能查詢鍵"},
    {"F8", nullptr, "技術分析"},
    {"SPACE", nullptr, "分時價量明細"},
    {",", "<", "買權分時走勢"},
    {".", "&gt;", "賣權分時走勢"},
    {"TAB", nullptr, "隱含波動率等資料顯示"},
    {"C_T", nullptr, "兩日Tick資料切換"},
    {"C_N", nullptr, "即時新聞總覽"},
    {"C_B", nullptr, "即時資料補送"},
    N_Frame::oHelpRows(kTickLinkKeyRows),
    {"A_T", nullptr, "分時價量轉文字檔"},
    {"PGUP", nullptr, "上一筆履約價"},
    {"PGDN", nullptr, "下一筆履約價"},
    {"L", nullptr, "指數及新聞列切換"},
    {"S_F1", nullptr, "交易所公告"},
    {"S_F2", nullptr, "交易所緊急公告"},
    N_Frame::oHelpTextMenu("游標移動"),
    {"HOME", nullptr, "第一筆"},
    {"END", nullptr, "最後一筆"},
    {"LEFT", nullptr, "向左移動"},
    {"RIGHT", nullptr, "向右移動"},
    {"S_LEFT", nullptr, "快速向左"},
    {"S_RIGHT", nullptr, "快速向右"},
    N_Frame::kHelpEndTextMenu,
};

}  // namespace

std::string C_OptionTickChartScreen::sBuildMenuText(bool bFull) const {
    return bFull ? sTickScreenMenu(kOptionTickFullMenu, m_iLinkGroup) : sTickScreenMenu(kOptionTickShortMenu, m_iLinkGroup);
}

// The runner can answer with a request to show the menu again, so this loops until it gives
// anything else, "" included.
std::string C_OptionTickChartScreen::sRunContextMenu(int32_t x, int32_t y) {
    const std::string sText = sBuildMenuText(false);
    for (;;) {
        const std::string s = (g_pfnOptionTickMenu ? g_pfnOptionTickMenu : sShowMenu)(sText, true, x, y);
        if (s != "重新顯示選單") return s;
    }
}

// The context menu and the double click on the frame.
int32_t C_OptionTickChartScreen::iOnMouseKey(int32_t k, int32_t iX, int32_t iY) {
    if (k == MOUSE_RBUTTON_DOWN) {
        const std::string s = sRunContextMenu(iX, iY);
        const int32_t c = s.empty() ? 0 : iKeyNameToCodeSafe(s.c_str());
        if (c <= 0) return -1;
        // The choice is handled at once by calling back into iHandleKey, whereas a choice from the
        // F1 menu is posted as a key.
        return iHandleKey(c, iX, iY);
    }
    if (k == MOUSE_LBUTTON_DBLCLK && iX >= 0) {
        // A positive hit is itself the screen code to go to and wins over the logo area; a hit of
        // 0 is tested after the logo and opens the news.
        const int h = m_pFrame ? m_pFrame->iHitTest(iX, iY) : -1;
        if (h > 0) return h;
        if (N_Frame::iFindHotArea(m_tLogo.mAreas, iX, iY) == 0) return iHandleKey(iOptionTickKey("F1"));
        if (h == 0) return iHandleKey(iOptionTickKey("C_N"));
        return -1;
    }
    return kKeyNotTaken;
}

// The contract shown, its charts, strikes, side panel, days, lower pane and cursor.
int32_t C_OptionTickChartScreen::iOnChartKey(int32_t k) {
    C_SHUTTLE* n = m_pNavigator;
    // Used before leaving for the day and minute charts, so that the navigator carries the option
    // there and not the commodity the screen was opened from. The second key is preferred if it
    // has a strike.
    auto contract = [&]() {
        // The navigator's current commodity becomes the shown contract.
        if (!n) return;
        T_CommodityLocator loc;
        loc.vSetKey(n->m_tSecondKey.dwValue4() ? n->m_tSecondKey : m_tOptionKey);
        n->iSetCurStockKey(loc);
    };
    if (k == 27) return SCREEN_OPTION_QUOTATION;
    if (k == 13 || k == ' ') return SCREEN_OPTION_TICK_LIST;
    if (k == ',' || k == '.') {
        // "," turns a call into the put of its strike and a put into the
        // call; "." gives the put, and stays on a put.
        const uint8_t byNow = m_tOptionKey.abyKey[8];
        const uint8_t byWant = k == '.' ? 'P' : byNow == 'C' ? 'P' : 'C';
        // "." on a put asks for what is already shown, so the screen stays.
        if (byNow == byWant) return -1;
        if (n) {
            n->m_tSecondKey = m_tOptionKey;
            n->m_tSecondKey.abyKey[8] = byWant;
        }
        return SCREEN_OPTION_TICK_CHART;
    }
    if (k == iOptionTickKey("F1")) {
        const std::string s = (g_pfnOptionTickMenu ? g_pfnOptionTickMenu : sShowMenu)(sBuildMenuText(true), false, -1, -1);
        const int32_t c = s.empty() ? 0 : iKeyNameToCodeSafe(s.c_str());
        if (c > 0) bPostKey(c, 0);
        return -1;
    }
    if (k == iOptionTickKey("F8") || k == iOptionTickKey("F9")) {
        contract();
        return k == iOptionTickKey("F8") ? SCREEN_DAY_CHART : SCREEN_MINUTE_CHART;
    }
    if (k == iOptionTickKey("PGUP") || k == iOptionTickKey("PGDN")) {
        // False means fewer than two keys or no call to step to; nothing has been changed then,
        // and nothing is broadcast.
        if (!bStepStrike(k == iOptionTickKey("PGDN"))) return -1;
        if (g_tConfig.bQuoControl) vBroadcastLink();
        return SCREEN_OPTION_TICK_CHART;
    }
    if (k == iOptionTickKey("TAB")) {
        // Unlike most switches here, this one redraws its panel in place. The new mode reaches
        // SETTING.DAT when the loop next saves.
        m_bForce = true;
        m_iSideMode = m_iSideMode == 1 ? 0 : 1;
        vDrawSidePanelLabels();
        vDrawSidePanel();
        return -1;
    }
    if (k == iOptionTickKey("C_T")) {
        // The flip survives the re-entry because iRun saves it before leaving and the new instance
        // loads it.
        m_bTwoDay = !m_bTwoDay;
        return SCREEN_OPTION_TICK_CHART;
    }
    if (k == 'L' || k == 'l') {
        // Cycles through the six lower modes, 5 going back to 0. The frame takes its mode in
        // bInit, hence the re-entry. The screen record is saved here, the mode itself by iRun.
        m_iLower = (m_iLower + 1) % 6;
        if (!N_Frame::bLayoutReloadPending()) m_pRecord->bSaveSetting();
        return SCREEN_OPTION_TICK_CHART;
    }
    if (k == iOptionTickKey("HOME") || k == iOptionTickKey("END") || k == iOptionTickKey("LEFT") || k == iOptionTickKey("RIGHT") || k == iOptionTickKey("S_LEFT") ||
        k == iOptionTickKey("S_RIGHT")) {
        N_GUI::T_GuiEvent e;
        e.iKind = N_GUI::GUI_EVENT_KEY;
        e.iCode = k;
        m_pChart->vOnKey(&e);
        return -1;
    }
    return kKeyNotTaken;
}

// The back-fill, the news, the boards, the ticks' export, the links and the web pages.
int32_t C_OptionTickChartScreen::iOnServiceKey(int32_t k) {
    C_SHUTTLE* n = m_pNavigator;
    if (k == iOptionTickKey("C_B")) {
        vNormalBackFill(true);
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        // Restarts the timer from the forced request, so the normal one does not follow until a
        // full period later.
        m_dwBackFillStart = dwNow;
        m_dwBackFillDue = dwNow + kBackFillMs;
        return -1;
    }
    if (k == iOptionTickKey("C_N")) {
        N_Frame::bRunServiceKey(KEY_CTRL | 'N');
        return SCREEN_OPTION_TICK_CHART;
    }
    if (k == iOptionTickKey("S_F1") || k == iOptionTickKey("S_F2")) {
        // Without a board the popup gets an empty text and a size of 1, so no null pointer is
        // read.
        const T_Board* p = k == iOptionTickKey("S_F1") ? pExchangeBoard() : pEmergencyBoard();
        C_InfoPopup popup;
        popup.iShow(p ? reinterpret_cast<const char*>(p->ab) : "", 0, p ? 24800 : 1, 0);
        popup.vClose();
        return SCREEN_OPTION_TICK_CHART;
    }
    if (k == iOptionTickKey("A_T")) {
        if (m_pOption && m_pTick && n) bExportOptionTicksToText(*m_pOption, *m_pTick, *n);
        return -1;
    }
    if (k == iOptionTickKey("HIDE_KEY_LF")) {
        m_iLinkGroup = -1;
        vSaveSettings();
        return -1;
    }
    const int32_t iL0 = iOptionTickKey("HIDE_KEY_L0");
    // The test for a positive iL0 matters: with an unknown key name, low key codes could otherwise
    // be taken as groups. iL0 + 3 selects group 3. iRun notices the new group in the same pass and
    // moves its listener.
    if (iL0 > 0 && k >= iL0 && k <= iL0 + 9) {
        m_iLinkGroup = k - iL0;
        vSaveSettings();
        return -1;
    }
    if (k == iOptionTickKey("HIDE_KEY_TEACHINGWEBSITE")) {
        N_Frame::vOpenWebPage("雲梭星線上教學網頁", nullptr);
        return -1;
    }
    if (k == iOptionTickKey("HIDE_KEY_TARNFBWEBSITE")) {
        N_Frame::vOpenWebPage("產品交流FB", nullptr);
        return -1;
    }
    if (k == iOptionTickKey("HIDE_KEY_INVEST_NOTE")) {
        N_Frame::vOpenWebPage("投資筆記", nullptr);
        return -1;
    }
    return kKeyNotTaken;
}

// The groups are asked in turn and the first that takes the key decides. The wheel is translated
// after the mouse group and before the chart group, so a wheel step behaves just as PGUP or PGDN.
int32_t C_OptionTickChartScreen::iHandleKey(int32_t k, int32_t iX, int32_t iY) {
    if (k == KEY_CLOSING) return SCREEN_START;
    if (k == KEY_CHAR_EVENT || k == 0) return -1;
    if (const int32_t r = iOnMouseKey(k, iX, iY); r != kKeyNotTaken) return r;
    if (k == MOUSE_WHEEL_UP) k = iOptionTickKey("PGUP");
    if (k == MOUSE_WHEEL_DOWN) k = iOptionTickKey("PGDN");
    if (const int32_t r = iOnChartKey(k); r != kKeyNotTaken) return r;
    if (const int32_t r = iOnServiceKey(k); r != kKeyNotTaken) return r;
    if (k == KEY_REDRAW) return SCREEN_OPTION_TICK_CHART;
    return -1;
}

// ---- the loop --------------------------------------------------------------------

int32_t C_OptionTickChartScreen::iRun() {
    vLoadSettings();
    // iGroup is the group the listener is open for; m_iLinkGroup is the one wanted. A negative
    // group means no listener.
    int32_t iGroup = m_iLinkGroup;
    N_System::N_Channel::C_Channel link, reload;
    char szName[32];
    if (iGroup >= 0) {
        std::snprintf(szName, sizeof szName, "連動機制#%02d", iGroup);
        link.iOpenListener(szName);
    }
    reload.iOpenListener("需要重新Reload的Kernel");
    vDrawStatic();
    vRefreshPanels(true);
    int32_t r = -1;
    // Set when a notice caused the exit, so that the change is not broadcast back to the group it
    // came from.
    bool bFromLink = false;
    int32_t iMouseX = -1, iMouseY = -1;
    for (;;) {
        m_pFrame->bUpdate(0);
        m_pChart->vRefresh();
        vRefreshPanels();
        vDrawCursorInfo();
        bBackFillDue();
        const int32_t k = iNextTickScreenKey(iMouseX, iMouseY);
        r = iHandleKey(k, iMouseX, iMouseY);
        // A near/far change replaces the key's result, even one that would have left for another
        // screen.
        if (bMappingChanged()) r = 433;
        std::string sNotice;
        // The reload notice outranks key, timer and link, and leaves the loop ahead of the save
        // below.
        if (iCheckReloadNotice(reload, {{"台指期貨,手動清盤", 144}}, &sNotice) == 144) {
            iBugOut(0, "★選擇權走勢圖收到[%s]回報價★", sNotice.c_str());
            r = 144;
            break;
        }
        if (m_iLinkGroup != iGroup) {
            link.vClose();
            iGroup = m_iLinkGroup;
            if (iGroup >= 0) {
                std::snprintf(szName, sizeof szName, "連動機制#%02d", iGroup);
                link.iOpenListener(szName);
            }
        }
        if (g_tConfig.bQuoControl && iGroup >= 0 && link.bHasMessage()) {
            const std::string s = sChannelFrontText(link);
            // Popped before it is judged, so a notice that is refused does not block the ones
            // behind it. One notice is taken per pass.
            link.vPopFront();
            const int32_t c = iTakeLinkNotice(s);
            if (c >= 0) {
                r = c;
                bFromLink = true;
            }
        }
        if (r >= 0) {
            // Saved on this way out because the next screen instance starts from the stored
            // settings.
            vSaveSettings();
            if (r == 433 && !bFromLink && g_tConfig.bQuoControl) vBroadcastLink();
            break;
        }
        N_Platform::vSleep(10);
    }
    link.vClose();
    reload.vClose();
    return r;
}

int32_t iOptionTickChart(C_SHUTTLE* pNavigator) {
    const int32_t iSaved = iGetThirdFontSize();
    const int32_t m = iGetFontSize();
    // Picks the size below the main font: 40 gives 32, 32 gives 24, 24 gives 20, and 20 or less
    // gives 16. This has to be done before the screen object lays itself out.
    bSetThirdFontSize(m > 32 ? 32 : m > 24 ? 24 : m > 20 ? 20 : 16);
    // Stays 431 when bInit fails. The inner block ends the screen, destructor included, before the
    // caller's font size is put back.
    int32_t r = 431;
    {
        auto p = std::make_unique<C_OptionTickChartScreen>();
        if (p->bInit(pNavigator)) r = p->iRun();
    }
    bSetThirdFontSize(iSaved);
    return r;
}

void vRegisterOptionTickChartScreen() {
    // The navigator is fetched when the entry runs, not at registration.
    vRegisterEntry("iOptionTickChart", [](T_EntryCall&) {
        return iRunGuardedScreen("iOptionTickChart", [] { return iOptionTickChart(&rReadyScreenShuttle()); });
    });
}
