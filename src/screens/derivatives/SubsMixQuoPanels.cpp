#include "screens/derivatives/SubsMixQuoPanels.h"

#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/HelpMenus.h"
#include "frame/LayoutScenario.h"
#include "frame/PopMenuWindow.h"
#include "feed/TickReqManger.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatusInterface.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/TickInterface.h"
#include "lists/KindCode.h"
#include "platform/Big5.h"
#include "platform/Clock.h"
#include "screens/derivatives/SubsInfo.h"
#include "screens/derivatives/SubsMixQuoData.h"
#include "screens/tick/TickCalculate.h"
#include "screens/tick/TickChart.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace N_SUBS_MixQuo {

namespace {

constexpr int32_t kShiftLeft = KEY_SHIFT | KEY_LEFT;
constexpr int32_t kShiftRight = KEY_SHIFT | KEY_RIGHT;
constexpr int32_t kCtrlUp = KEY_CTRL | KEY_UP;
constexpr int32_t kCtrlDown = KEY_CTRL | KEY_DOWN;
constexpr int32_t kCtrlB = 578;
constexpr size_t kTextBytes = 99;  // the 100-byte buffers of the facts and titles

std::string sCut(const std::string& s, size_t uMax) { return s.substr(0, N_Platform::uBig5CutPos(s, uMax)); }

// "%s 至 %s" and the like, bounded and cut on a character boundary.
std::string sJoin(std::initializer_list<std::string> v) {
    std::string s;
    for (const std::string& t : v) s += t;
    return sCut(s, kTextBytes);
}

void vBackFillDefault(int iKind, const C_Commodity& c, bool bForced) {
    if (iKind == 0) {
        vReqTickBackFillAll(c, bForced, false);
        return;
    }
    if (const T_StockInfoKeys* p = c.pGetKey()) rTickReqManger().vReqTickBackFillByKey(p->abyKey, bForced);
}
PFN_SubsBackFill g_pfnBackFill = nullptr;
PFN_SubsPopMenu g_pfnPopMenu = nullptr;

void vBackFill(int iKind, const C_Commodity& c, bool bForced) {
    (g_pfnBackFill ? g_pfnBackFill : vBackFillDefault)(iKind, c, bForced);
}

int32_t iRunPopMenu(const std::string& sText) {
    if (g_pfnPopMenu) return g_pfnPopMenu(sText);
    N_PopMenu::T_PopMenuCall call(sText);
    return call.bRun(2, 0, nullptr) ? call.m_iKeyCode : 0;
}

void vSetLabel(N_GUI::N_Controls::C_Lable& l, const std::string& s, int32_t iColor, int32_t iBack) {
    l.vSetText(s);
    l.vSetTextColor(iColor);
    l.vSetBkColor(iBack);
}

}  // namespace

void vSetSubsBackFillHook(PFN_SubsBackFill pfn) { g_pfnBackFill = pfn; }
void vSetSubsPopMenuHook(PFN_SubsPopMenu pfn) { g_pfnPopMenu = pfn; }

int32_t iPanelRowHeight(int32_t f) {
    if (f < 21) return 16;
    if (f < 25) return 20;
    if (f < 33) return 24;
    return 32;
}

// ---------------------------------------------------------------------------
// The binding

T_CommodityBinding::T_CommodityBinding() = default;

T_CommodityBinding::~T_CommodityBinding() { vReset(); }

void T_CommodityBinding::vReset() {
    curStatusPtr.vRelease();
    tickPtr.vRelease();
    curStatus = N_ApKernel::C_CurStatus();
    tick = N_ApKernel::C_Tick();
    iDecimalsIdx = iRefIdx = iLimitUpIdx = iLimitDownIdx = iTradeIdx = -1;
    iTickTimeIdx = iTickPriceIdx = iTickVolumeIdx = -1;
}

bool T_CommodityBinding::bBind(C_Commodity* p) {
    if (!p || !p->bIsValid()) return false;
    vReset();
    commodity = p;
    curStatusPtr = p->oGetCurStatusPtr();
    // The interface flag: the commodity is served through a shared
    // current-status interface (as the rows of the grid decide it).
    bInterface = !curStatusPtr.bEmpty();
    if (bInterface) {
        iRefIdx = curStatusPtr->iGetIdByName("參考價");
        iTradeIdx = curStatusPtr->iGetIdByName("成交價");
        tickPtr = p->oGetTickPtr();
        if (!tickPtr.bEmpty()) {
            iTickTimeIdx = tickPtr->iGetIdByName("時間");
            iTickPriceIdx = tickPtr->iGetIdByName("成交價");
            iTickVolumeIdx = tickPtr->iGetIdByName("成交量");
        }
        return true;
    }
    p->oGetCurStatus(curStatus);
    iDecimalsIdx = curStatus.iGetIndexByName("小數位數");
    iRefIdx = curStatus.iGetIndexByName("參考價");
    iLimitUpIdx = curStatus.iGetIndexByName("漲停價");
    iLimitDownIdx = curStatus.iGetIndexByName("跌停價");
    iTradeIdx = curStatus.iGetIndexByName("成交價");
    p->oGetTick(tick, nullptr);
    iTickTimeIdx = N_ChartGUI::iTickIndex(tick, "時間");
    iTickPriceIdx = N_ChartGUI::iTickIndex(tick, "成交價");
    iTickVolumeIdx = N_ChartGUI::iTickIndex(tick, "成交量");
    return true;
}

int32_t T_CommodityBinding::iGetInt(int32_t i) const {
    if (i < 0 || !commodity) return 0;
    if (bInterface) return curStatusPtr.bEmpty() ? 0 : curStatusPtr->iGetInt32(i);
    return curStatus.bIsReady() ? curStatus.iGetInt32ByIndex(i) : 0;
}

bool T_CommodityBinding::bTradeChanged() {
    if (iTradeIdx < 0 || !commodity) return false;
    if (bInterface) return !curStatusPtr.bEmpty() && curStatusPtr->bIsChanged(iTradeIdx);
    return curStatus.bIsReady() && curStatus.bGetFieldToDataSet(iTradeIdx);
}

bool T_CommodityBinding::bReadTick(int32_t i, int32_t& iTime, int32_t& iPrice, int32_t& iVolume) {
    iTime = iPrice = iVolume = 0;
    if (i < 0 || !commodity) return false;
    if (bInterface) {
        if (tickPtr.bEmpty()) return false;
        N_APKernel::N_Interface::I_Tick& t = *tickPtr;
        // The source is held for the read; the row cursor is put back.
        t.vBeginBatch();
        const int iRow = t.iGetRow();
        t.vSetRow(i);
        if (iTickTimeIdx >= 0) iTime = t.iGetValue(iTickTimeIdx);
        if (iTickPriceIdx >= 0) iPrice = t.iGetValue(iTickPriceIdx);
        if (iTickVolumeIdx >= 0) iVolume = t.iGetValue(iTickVolumeIdx);
        t.vSetRow(iRow);
        t.vEndBatch();
        return true;
    }
    if (!tick.pGetData()) return false;
    tick.vLock();
    const bool bIn = i < tick.iGetCount();
    if (bIn) {
        const N_ApKernel::C_TickRow r = tick.oGetRow(i);
        if (iTickTimeIdx >= 0) iTime = r.iGetInt32ByIndex(iTickTimeIdx);
        if (iTickPriceIdx >= 0) iPrice = r.iGetInt32ByIndex(iTickPriceIdx);
        if (iTickVolumeIdx >= 0) iVolume = r.iGetInt32ByIndex(iTickVolumeIdx);
    }
    tick.vUnlock();
    return bIn;
}

std::string T_CommodityBinding::sFormatPrice(int32_t v, int32_t& iColor) const {
    const int32_t iRef = iGetInt(iRefIdx);
    iColor = v == iRef ? 15 : v > iRef ? 12 : 11;
    return sCompactPrice(v, bInterface ? 2 : iGetInt(iDecimalsIdx));
}

void T_CommodityBinding::vFormatLimitPriceCell(int32_t v, std::string& s, int32_t& iColor, int32_t& iBack) const {
    if (v == 0) {
        s.clear();
        iColor = iBack = 0;
        return;
    }
    const int32_t up = bInterface ? 0 : iGetInt(iLimitUpIdx);
    const int32_t down = bInterface ? 0 : iGetInt(iLimitDownIdx);
    s = sFormatPrice(v, iColor);
    iBack = 0;
    if (up != 0 && v >= up) {
        iBack = 12;
        iColor = 14;
    } else if (down != 0 && v <= down) {
        iBack = 9;
        iColor = 14;
    }
}

void T_CommodityBinding::vFormatTimeCell(int32_t iTime, std::string& s, int32_t& iColor, int32_t& iBack) {
    const int64_t ll = iTime;
    const int64_t llDay = ((ll % 86400) + 86400) % 86400;
    // The warrant kernel's ticks hold Taipei seconds of the day: they show as
    // they are. A whole date's seconds show with the hour eight behind,
    // wrapped into the day ((hour + 16) mod 24, never a negative hour).
    const bool bTimeOfDay = ll >= 0 && ll < 86400;
    const int h = static_cast<int>(bTimeOfDay ? llDay / 3600 : (llDay / 3600 + 16) % 24);
    const int m = static_cast<int>(llDay % 3600 / 60), sec = static_cast<int>(llDay % 60);
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02d:%02d:%02d", h, m, sec);
    s = sz;
    iColor = 15;
    iBack = 0;
}

void T_CommodityBinding::vFormatIntCell(int32_t v, std::string& s, int32_t& iColor, int32_t& iBack) {
    s = std::to_string(v);
    iColor = 15;
    iBack = 0;
}

// ---------------------------------------------------------------------------
// The facts panel

C_SUBSBasicInfo::C_SUBSBasicInfo() {
    for (const char* psz : {"權證名稱", "發行公司", "證券組合", "權證類別", "發行單位數量", "履約期間", "原始履約價",
                            "行使比例", "履約價", "交易幣別"}) {
        T_InfoEntry e;
        e.name = psz;
        m_vEntries.push_back(e);
    }
    m_iRowHeight = iPanelRowHeight(iGetFontSize());
    vSetFocusHandler(this, vOnFocus);
    vSetEventHandler(MOUSE_RBUTTON_DOWN, this, vOnRightButton);
}

C_SUBSBasicInfo::~C_SUBSBasicInfo() = default;

void C_SUBSBasicInfo::vOnFocus(void* pData, N_GUI::T_GuiEvent* pEvent) {
    static_cast<C_SUBSBasicInfo*>(pData)->vDrawFrame(pEvent && pEvent->cState ? 12 : 3);
}

void C_SUBSBasicInfo::vOnRightButton(void* pData, N_GUI::T_GuiEvent* pEvent) {
    static_cast<C_SUBSBasicInfo*>(pData)->vOnKey(pEvent);
}

void C_SUBSBasicInfo::vDrawFrame(int32_t iColor) {
    if (m_iWidth <= 0 || m_iHeight <= 0) return;
    const int x2 = m_iX + m_iWidth - 1, y2 = m_iY + m_iHeight - 1;
    N_GUI::vFrameScreenRect(m_iX, m_iY, x2, y2, iColor);
    N_GUI::vFrameScreenRect(m_iX + 1, m_iY + 1, x2 - 1, y2 - 1, iColor);
}

void C_SUBSBasicInfo::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    C_Control::vSetRect(x, y, w, h);
    m_iRowHeight = iPanelRowHeight(iGetFontSize());
    const int32_t H = m_iRowHeight;
    m_vRows.clear();
    const int32_t n = std::max(0, (h - 4) / H);
    const int32_t nameW = static_cast<int32_t>((w - 4) * 0.35 + 0.5);
    const int32_t valueW = static_cast<int32_t>((w - 4) * 0.65 + 0.5);
    for (int32_t i = 0; i < n; ++i) {
        auto p = std::make_unique<T_LabelPair>();
        const int32_t ry = y + 2 + i * H;
        for (N_GUI::N_Controls::C_Lable* l : {&p->oName, &p->oValue}) {
            l->m_iHAlign = N_GUI::N_Controls::ALIGN_LEFT;
            l->vSetFontSize(H);
        }
        p->oName.vSetRect(x + 2, ry, nameW, H);
        p->oValue.vSetRect(x + 2 + nameW, ry, valueW, H);
        m_vRows.push_back(std::move(p));
    }
}

bool C_SUBSBasicInfo::bScroll(int32_t d) {
    const int32_t iEntries = static_cast<int32_t>(m_vEntries.size());
    const int32_t iRows = static_cast<int32_t>(m_vRows.size());
    if (iEntries < iRows) return false;
    int32_t n = m_iFirst + d;
    if (n > iEntries - iRows) return false;
    if (n <= 0) n = 0;
    m_iFirst = n;
    return true;
}

void C_SUBSBasicInfo::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent) return;
    int32_t d = 0;
    if (pEvent->iCode == KEY_UP) d = -1;
    else if (pEvent->iCode == KEY_DOWN) d = 1;
    else return;
    if (bScroll(d)) vDraw();
}

T_InfoEntry* C_SUBSBasicInfo::pFindEntry(const std::string& sName, int iLine) {
    for (T_InfoEntry& e : m_vEntries)
        if (e.name == sName) return &e;
    iBugOut(0, "[邏輯有誤]notfind[%s][%s][%d]", sName.c_str(), __FILE__, iLine);
    return nullptr;
}

void C_SUBSBasicInfo::vRefreshFacts() {
    C_Commodity* c = binding.commodity;
    if (!c || !c->bIsValid()) return;
    for (T_InfoEntry& e : m_vEntries) e.value = "------";
    char sz[10] = {};
    const std::string sCode = sCut(c->sGetCode(), 9);
    std::memcpy(sz, sCode.data(), sCode.size());
    if (!bToDisplayCode(sz, 10, 1)) bConvertLetterCode(sz, 1);
    N_TRANS_SUBS::T_SubsInfo t;
    if (!N_TRANS_SUBS::bGetSubsInfo(sz, t)) return;
    auto set = [this](const char* pszName, const std::string& s) {
        if (T_InfoEntry* e = pFindEntry(pszName, __LINE__)) e->value = s;
    };
    set("權證名稱", sJoin({t.strName, "-", t.strDropDate, t.strStyle}));
    set("發行公司", t.strBroker);
    {
        C_Commodity u(t.strStock.c_str());
        const bool bInterfaceStock = !u.oGetCurStatusPtr().bEmpty();
        set("證券組合", bInterfaceStock ? u.sGetName() : t.strStock);
    }
    set("權證類別", t.strStyle);
    set("發行單位數量", sJoin({t.strVolume, "仟單位"}));
    set("原始履約價", t.strRefStrike);
    set("行使比例", t.strRatio);
    set("履約價", t.strStrike);
    set("交易幣別", t.strStrikeCurrCode);
    // The exercise period: an American warrant from its exercise start, a
    // European one from its listing; the row's name follows the style.
    const bool bEuropean = t.strStyle == "歐式";
    const char* pszFrom = bEuropean ? "履約期間" : "上市-履約日";
    const char* pszTo = bEuropean ? "上市-履約日" : "履約期間";
    for (T_InfoEntry& e : m_vEntries)
        if (e.name == pszFrom) {
            e.name = pszTo;
            break;
        }
    set(pszTo, sJoin({bEuropean ? t.strStartDate : t.strExerStart, " 至 ", t.strExerEnd}));
}

void C_SUBSBasicInfo::vDraw() {
    if (m_iWidth <= 0 || m_iHeight <= 0) return;
    N_GUI::vFillScreenRect(m_iX, m_iY, m_iX + m_iWidth - 1, m_iY + m_iHeight - 1, 0);
    vDrawFrame(m_bFocus ? 12 : 3);
    vRefreshFacts();
    const size_t n = m_vEntries.size();
    for (size_t i = 0; i < m_vRows.size() && static_cast<size_t>(m_iFirst) + i < n; ++i) {
        const T_InfoEntry& e = m_vEntries[static_cast<size_t>(m_iFirst) + i];
        T_LabelPair& r = *m_vRows[i];
        vSetLabel(r.oName, e.name, e.nameColor, e.nameBack);
        r.oName.vDraw();
        vSetLabel(r.oValue, e.value, e.valueColor, e.valueBack);
        r.oValue.vDraw();
    }
}

// ---------------------------------------------------------------------------
// The tick chart panel

C_SUBSTickChart::C_SUBSTickChart() : m_pChart(std::make_unique<N_ChartGUI::C_NTickChart>()) {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwBackFillStart = dwNow;
    m_dwBackFillEnd = dwNow + kBackFillMs;
    vLoadScaleSetting();
    vSetFocusHandler(this, vOnFocus);
    vSetEventHandler(MOUSE_RBUTTON_DOWN, this, vOnRightButton);
    // The control keeps its timers and hands them to the application it
    // is attached to.
    vSetTimer(vTimer, kTimerMs);
    m_pChart->vSetPaneCount(1);
    m_pChart->vBindMasterPane();
    vSetLabel(m_oTitle, "", 14, 0);
    m_oMessage.vSetText("該商品不存在");
}

C_SUBSTickChart::~C_SUBSTickChart() {
    vSaveScaleSetting();
    // The chart lets go of both commodities before the underlying goes.
    m_pChart.reset();
    m_pUnderlying.reset();
}

void C_SUBSTickChart::vTimer(N_GUI::C_Control* p, N_GUI::T_GuiEvent*) { static_cast<C_SUBSTickChart*>(p)->vOnTimer(); }

void C_SUBSTickChart::vOnFocus(void* pData, N_GUI::T_GuiEvent* pEvent) {
    static_cast<C_SUBSTickChart*>(pData)->vDrawFrame(pEvent && pEvent->cState ? 12 : 3);
}

void C_SUBSTickChart::vOnRightButton(void* pData, N_GUI::T_GuiEvent* pEvent) {
    static_cast<C_SUBSTickChart*>(pData)->vOnKey(pEvent);
}

void C_SUBSTickChart::vDrawFrame(int32_t iColor) {
    if (m_iOuterW <= 0 || m_iOuterH <= 0) return;
    const int x2 = m_iOuterX + m_iOuterW - 1, y2 = m_iOuterY + m_iOuterH - 1;
    N_GUI::vFrameScreenRect(m_iOuterX, m_iOuterY, x2, y2, iColor);
    N_GUI::vFrameScreenRect(m_iOuterX + 1, m_iOuterY + 1, x2 - 1, y2 - 1, iColor);
}

bool C_SUBSTickChart::bShowing() const {
    return bActive && m_tWarrant.commodity && m_tWarrant.commodity->bIsValid();
}

void C_SUBSTickChart::vSetRect(int32_t x, int32_t y, int32_t w, int32_t h) {
    m_iOuterX = x, m_iOuterY = y, m_iOuterW = w, m_iOuterH = h;
    C_Control::vSetRect(x + 2, y + 2, w - 4, h - 4);
    const int32_t F = iPanelRowHeight(iGetFontSize());
    for (N_GUI::N_Controls::C_Lable* l : {&m_oTitle, &m_oTime, &m_oPrice, &m_oVolume}) l->vSetFontSize(F);
    m_oList.vSetFontSize(F);
    int32_t cx = m_iX, cy = m_iY, cw = m_iWidth, ch = m_iHeight;
    if (bWarrant) {
        // The right fifth of the inner rectangle (the right part of the
        // list layer's rectangles, whose type the drawing layer's shadows).
        const auto iPart = [](int32_t iSize, double f) { return static_cast<int32_t>(iSize * f + 0.5); };
        m_iListX = m_iX + iPart(m_iWidth, 0.8), m_iListY = m_iY;
        m_iListW = iPart(m_iWidth, 0.2), m_iListH = m_iHeight;
        m_oList.vSetRect(m_iListX + 2, m_iListY + 2, m_iListW - 4, m_iListH - 4);
        cw = static_cast<int32_t>(m_iWidth * 0.8 + 0.5);
    }
    m_pChart->vSetRect(cx, cy + 2 * F, cw - 3, ch - 2 * F);
    m_oTitle.vSetRect(cx, cy, cw, F);
    const int32_t yr = cy + F;
    const int32_t w6 = static_cast<int32_t>(cw * 0.6 + 0.5);
    const int32_t A = static_cast<int32_t>(w6 * 0.5 + 0.5);
    const int32_t C = static_cast<int32_t>(static_cast<int32_t>(cw * 0.4 + 0.5) * 0.5 + 0.5);
    m_oTime.vSetRect(cx + A, yr, A, F);
    m_oPrice.vSetRect(cx + w6, yr, C, F);
    m_oVolume.vSetRect(cx + w6 + C, yr, C - 2, F);
    m_oMessage.vSetRect(m_iX, m_iY, m_iWidth, m_iHeight);
}

void C_SUBSTickChart::vSetCommodity(C_Commodity* p) {
    if (p && p->bIsValid()) {
        // Inactive until the new commodity is set up (the chart may still
        // name the underlying about to be replaced).
        bActive = false;
        bWarrant = p->iGetOldKind() == 2;
        bool bReady = true;
        if (bWarrant) {
            m_tWarrant.bBind(p);
            // The chart lets go of the old underlying before it is deleted.
            m_pChart->vBindPaneCommodity(0, nullptr, nullptr);
            // Nor may the underlying's binding keep pointing at it.
            m_tUnderlying.commodity = nullptr;
            m_tUnderlying.bInterface = false;
            m_pUnderlying.reset();
            const std::string sStock = m_tWarrant.curStatus.bIsReady()
                                           ? m_tWarrant.curStatus.sGetTextByName("標的股代碼", "")
                                           : std::string();
            m_pUnderlying = std::make_unique<C_Commodity>(sStock.c_str());
            bDomesticUnderlying = sStock != "FORE";
            if (!m_pUnderlying || (!m_pUnderlying->bIsValid() && bDomesticUnderlying)) {
                iBugOut(0, "[權證走勢圖]標的[%s]無法建立", sStock.c_str());
                bReady = false;
            } else {
                if (bDomesticUnderlying) m_tUnderlying.bBind(m_pUnderlying.get());
                N_TRANS_SUBS::T_SubsInfo t;
                if (N_TRANS_SUBS::bGetSubsInfo(p->sGetCode(), t))
                    m_oTitle.vSetText(
                        sJoin({t.strName, "-", m_pUnderlying->sGetName(), "  ", t.strDropDate, t.strStyle}));
                else
                    m_oTitle.vSetText(sCut(p->sGetName(), kTextBytes));
            }
        } else {
            m_tWarrant.bBind(p);
            m_oTitle.vSetText(sCut(p->sGetName(), kTextBytes));
        }
        if (bReady) {
            vConfigureChart();
            if (bWarrant) vSetListNames();
            vSetRect(m_iOuterX, m_iOuterY, m_iOuterW, m_iOuterH);
            const uint32_t dwNow = N_Platform::dwGetTickCount();
            m_dwBackFillStart = dwNow;
            m_dwBackFillEnd = dwNow + kFirstBackFillMs;
            bActive = true;
        }
    }
    vDraw();
}

void C_SUBSTickChart::vSetScale() { m_pChart->iSetScaleOption(bLimitMode ? "漲停跌停模式" : "最高最低模式", 0); }

void C_SUBSTickChart::vConfigureChart() {
    N_ChartGUI::C_NTickChart& c = *m_pChart;
    if (!c.m_vPanes.empty()) {
        N_ChartGUI::T_TickChartPane& p0 = *c.m_vPanes[0];
        if (bWarrant) {
            // A foreign underlying has no series of its own here: the
            // warrant's line alone.
            c.vBindPaneCommodity(0, m_tWarrant.commodity, bDomesticUnderlying ? m_pUnderlying.get() : nullptr);
        } else {
            c.vBindPaneCommodity(0, m_tWarrant.commodity, nullptr);
        }
        for (auto& p : c.m_vPanes) p->iSetDataItem("當日TICK");
        if (bWarrant) {
            p0.iSetDataItem("比例成交價");
            c.vSetPaneGraphStyle("雙折線圖", 0);
        } else {
            p0.iSetDataItem(m_tWarrant.bInterface ? "大盤成交價" : "成交價");
            c.vSetPaneGraphStyle("單折線圖", 0);
        }
        p0.iSetLineNames("黃,亮綠");
    }
    c.iSetCursorOption("顯示昨收", 0);
    c.iSetScaleOption("平均刻度", 0);
    c.iSetScaleOption("交易盤寬度", 0);
    c.iSetCursorOption("顯示Y軸刻度", 0);
    c.iSetCursorOption("顯示X軸刻度", 0);
    vSetScale();
}

void C_SUBSTickChart::vSetListNames() {
    m_oList.m_vItems.assign(8, N_GUI::N_Controls::T_ListItem{});
    m_oList.m_bShowCursor = 0;
    auto& v = m_oList.m_vItems;
    v[0].sText = m_tWarrant.commodity ? m_tWarrant.commodity->sGetName() : std::string();
    v[0].iColor = 14;
    v[4].sText = bDomesticUnderlying && m_tUnderlying.commodity ? m_tUnderlying.commodity->sGetName() : "外標的";
    v[4].iColor = 10;
}

void C_SUBSTickChart::vFillQuoteRows(T_CommodityBinding& b, int32_t r) {
    auto& v = m_oList.m_vItems;
    if (v.size() < 8) return;
    const int32_t iPrice = b.iGetInt(b.iTradeIdx), iRef = b.iGetInt(b.iRefIdx);
    const int32_t d = iPrice - iRef;
    int32_t iBack = 0;
    b.vFormatLimitPriceCell(iPrice, v[r + 1].sText, v[r + 1].iColor, iBack);
    if (iPrice != 0 && iRef != 0 && d != 0) {
        int32_t iColor = 15;
        std::string s = b.sFormatPrice(d, iColor);
        v[r + 2].sText = d > 0 ? "+" + s : s;
        v[r + 2].iColor = d > 0 ? 12 : 11;
        const float p = static_cast<float>(d) * 100.0f / static_cast<float>(iRef);
        // sFormatPercent writes the "+" of a rise itself.
        v[r + 3].sText = sFormatPercent(p);
        v[r + 3].iColor = iPrice > iRef ? 12 : 11;
    } else {
        v[r + 2].sText = v[r + 3].sText = "0";
        v[r + 2].iColor = v[r + 3].iColor = 15;
    }
}

void C_SUBSTickChart::vFillForeignRows() {
    auto& v = m_oList.m_vItems;
    if (v.size() < 8) return;
    v[5].sText = " ";
    v[6].sText = v[7].sText = "0";
    v[6].iColor = v[7].iColor = 15;
}

void C_SUBSTickChart::vUpdateQuoteList(bool bFull) {
    if (!bWarrant) return;
    if (bFull && m_iListW > 0 && m_iListH > 0) {
        const int x2 = m_iListX + m_iListW - 1, y2 = m_iListY + m_iListH - 1;
        N_GUI::vFrameScreenRect(m_iListX, m_iListY, x2, y2, 15);
        N_GUI::vFrameScreenRect(m_iListX + 1, m_iListY + 1, x2 - 1, y2 - 1, 15);
    }
    bool bWarrantRows = false;
    if (m_tWarrant.bTradeChanged() || bFull) {
        vFillQuoteRows(m_tWarrant, 0);
        bWarrantRows = true;
    }
    const bool bUnderlyingChanged = bDomesticUnderlying && m_tUnderlying.bTradeChanged();
    if (bFull || bWarrantRows || bUnderlyingChanged) {
        if (bDomesticUnderlying) vFillQuoteRows(m_tUnderlying, 4);
        else vFillForeignRows();
        m_oList.vDraw();
    }
}

void C_SUBSTickChart::vCursorReadout() {
    if (!m_tWarrant.commodity || !m_tWarrant.commodity->bIsValid()) return;
    const int32_t i = m_pChart->iGetCursorIndex();
    if (i < 0) {
        iLastCursor = -1;
        for (N_GUI::N_Controls::C_Lable* l : {&m_oTime, &m_oPrice, &m_oVolume}) {
            vSetLabel(*l, "", 0, 0);
            l->vDraw();
        }
        return;
    }
    if (i == iLastCursor) return;
    iLastCursor = i;
    int32_t t = 0, p = 0, v = 0;
    m_tWarrant.bReadTick(i, t, p, v);
    std::string s;
    int32_t c = 0, b = 0;
    T_CommodityBinding::vFormatTimeCell(t, s, c, b);
    vSetLabel(m_oTime, s, c, b);
    m_tWarrant.vFormatLimitPriceCell(p, s, c, b);
    vSetLabel(m_oPrice, s, c, b);
    T_CommodityBinding::vFormatIntCell(v, s, c, b);
    vSetLabel(m_oVolume, s, c, b);
    for (N_GUI::N_Controls::C_Lable* l : {&m_oTime, &m_oPrice, &m_oVolume}) l->vDraw();
}

bool C_SUBSTickChart::bBackFillDue(uint32_t dwNow) const {
    const uint32_t s = m_dwBackFillStart, e = m_dwBackFillEnd;
    if (e >= s) return dwNow < s || dwNow > e;
    return dwNow > e && dwNow < s;
}

void C_SUBSTickChart::vBackFill(bool bForced) {
    C_Commodity* w = m_tWarrant.commodity;
    if (w && w->bIsValid()) {
        N_SUBS_MixQuo::vBackFill(m_tWarrant.bInterface ? 0 : 1, *w, bForced);
        if (bWarrant && m_tUnderlying.commodity && m_pUnderlying) {
            if (m_tUnderlying.bInterface) N_SUBS_MixQuo::vBackFill(0, *m_tUnderlying.commodity, bForced);
            else if (bDomesticUnderlying) N_SUBS_MixQuo::vBackFill(1, *m_tUnderlying.commodity, bForced);
        }
    }
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    m_dwBackFillStart = dwNow;
    m_dwBackFillEnd = dwNow + kBackFillMs;
}

void C_SUBSTickChart::vOnTimer() {
    if (!bShowing()) return;
    m_pChart->vRefresh();
    vCursorReadout();
    if (bWarrant) vUpdateQuoteList(false);
    if (bBackFillDue(N_Platform::dwGetTickCount())) vBackFill(false);
}

void C_SUBSTickChart::vDraw() {
    if (m_iOuterW > 0 && m_iOuterH > 0)
        N_GUI::vFillScreenRect(m_iOuterX, m_iOuterY, m_iOuterX + m_iOuterW - 1, m_iOuterY + m_iOuterH - 1, 0);
    vDrawFrame(m_bFocus ? 12 : 3);
    if (bShowing()) {
        m_oTitle.vDraw();
        m_pChart->vDraw();
        iLastCursor = -1;
        vCursorReadout();
        vUpdateQuoteList(true);
    } else {
        m_oMessage.vDraw();
    }
}

std::string C_SUBSTickChart::sMenuText() {
    static const N_Frame::T_HelpMenuRow kRows[] = {
        {"C_TAB", "C_TAB", "切換主操作視窗", "    ", " "},
        {"C_B", "C_B", "即時資料補送", "    ", " "},
        N_Frame::oHelpSeparator("    ", N_Frame::E_HelpMenuRow::SeparatorShut),
        {"+", "+", "股票顯示比例切換(漲停跌停模式)", "    ", " "},
        {"-", "-", "股票顯示比例切換(最高最低模式)", "    ", " "},
    };
    return N_Frame::sHelpMenuText(kRows, false);
}

void C_SUBSTickChart::vOnKey(N_GUI::T_GuiEvent* pEvent) {
    if (!pEvent || !bShowing()) return;
    const int32_t k = pEvent->iCode;
    switch (k) {
        case KEY_F1:
        case MOUSE_RBUTTON_DOWN: {
            const int32_t iKey = iRunPopMenu(sMenuText());
            if (iKey > 0) bPostKey(iKey, 0);
            break;
        }
        case KEY_END:
        case KEY_HOME:
        case KEY_LEFT:
        case KEY_RIGHT:
        case kShiftLeft:
        case kShiftRight:
            // The chart moves its cursor; '+' and '-' are the panel's own
            // scale keys and never reach the chart's zoom.
            m_pChart->vOnKey(pEvent);
            vCursorReadout();
            break;
        case KEY_UP:
        case KEY_DOWN:
            if (bWarrant) {
                N_GUI::T_GuiEvent e = *pEvent;
                e.iCode = k == KEY_UP ? kCtrlUp : kCtrlDown;
                m_oList.vOnKey(&e);
            }
            break;
        case '+':
        case '-':
            bLimitMode = k == '+';
            vSetScale();
            vDraw();
            break;
        case kCtrlB: vBackFill(true); break;
        default: break;
    }
}

void C_SUBSTickChart::vLoadScaleSetting() {
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds, kSubsQuoSettingFile);
    C_DataSetTable* t = ds.pFindTable(kTickChartTable);
    if (!t) return;
    for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
        bLimitMode = r.tGetCell("價位刻度").sGetString() == "漲停跌停模式";
}

void C_SUBSTickChart::vSaveScaleSetting() {
    if (N_Frame::bLayoutReloadPending()) return;
    C_DataSet ds;
    C_ScreenSetting::bLoadSetting(ds, kSubsQuoSettingFile);
    C_DataSetTable* t = ds.pTable(kTickChartTable);
    C_DataSetTableRef(t).bAddStringColumn("價位刻度", "");
    C_DataSetRow r = t->tBegin();
    if (!r.bIsValid()) r.vAppendRow();
    r.tGetCell("價位刻度").vSetString(bLimitMode ? "漲停跌停模式" : "最高最低模式");
    C_ScreenSetting::bSaveSetting(ds, kSubsQuoSettingFile);
}

}  // namespace N_SUBS_MixQuo
