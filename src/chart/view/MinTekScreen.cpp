/*
 * Runs the minute-bar chart screen, turning keys into setting changes, back-fill requests or a
 * move to another screen. The entry loop picks a commodity from the navigator, builds a view from
 * the two INI files, then a screen whose document takes its kind and multiplier from that view. A
 * key handler answers 0 when nothing more is to be done, 1 with a key left in *pKey, or 2 with the
 * next screen code in *pNext. A new period is stored in the view and answered with code 173, on
 * which the loop builds view, document and screen afresh. The view must therefore exist before the
 * screen and outlive it.
 */
#include "chart/view/MinTekScreen.h"

#include "chart/view/ChartMenus.h"
#include "chart/view/DayTekScreen.h"
#include "chart/view/IndicatorMenu.h"
#include "display/DrawApi.h"
#include "foundation/KeyCode.h"
#include "display/KeyNameTable.h"
#include "display/TextTarget.h"
#include "feed/RequestPackets.h"
#include "feed/TickReqManger.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "frame/MainMenu.h"
#include "frame/PopMenuWindow.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Tick.h"
#include "kernel/TickData.h"
#include "lists/Shuttle.h"
#include "shell/AppAccessors.h"
#include "shell/IniRef.h"
#include "shell/ScreenCodes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

namespace {
int K_MinTekScreen(const char* pszName) { return iKeyNameToCodeSafe(pszName); }

// Answers of the number prompt that are not numbers. Both are negative, so they can't collide with
// a minute count, which is accepted from 1 up.
constexpr int kMinTekScreenRedrawAnswer = -65385;
constexpr int kMinTekScreenClosingAnswer = -64537;
const char* const kMinTekScreenCommon = "通用/一般";

// The box chart ids of the minute screen's hidden keys.
const std::pair<const char*, int> kHiddenCharts[] = {
    {"HIDE_KEY_INDEX_R", 62},          {"HIDE_KEY_WEIGHT_R", 63},
    {"HIDE_KEY_INDEX_BUY_SEL_DIFF", 242}, {"HIDE_KEY_INDEX_BUY_SEL_NUM_DIFF", 243},
    {"HIDE_KEY_MIN_INDEX_BUY_SELL_TRADE_DIFF", 248}, {"HIDE_KEY_FUT_BS_ORDER", 96},
    {"HIDE_KEY_FUT_BS_QUANTITY", 97},  {"HIDE_KEY_FUT_BS_AVG", 98}};

// One day's ticks of a world index or rate, all of them: the tick container
// turns the text into its request packet, which goes to the request queue.
void vQueueDayBackFill(N_ApKernel::C_Tick& t, const std::string& sId, int32_t iDay) {
    // The request text is id, day, 0 and -1 joined by commas: id "X" and day 5 give "X,5,0,-1". An
    // id too long for the buffer is cut by snprintf, not written past its end.
    char sz[96];
    const unsigned long ulDay = static_cast<uint32_t>(iDay);
    std::snprintf(sz, sizeof sz, "%s,%lu,%d,%d", sId.c_str(), ulDay, 0, -1);
    C_DataSetTable tTable;
    t.pGetData()->vMakeBackFillRequest(sz, tTable);
    // Without a request row there is nothing to queue, and tBegin below needs a row to stand on.
    if (!tTable.pBody() || tTable.pBody()->iRowCount() <= 0) return;
    C_DataSetRow row = tTable.tBegin();
    int iSize = 0;
    const uint8_t* p = row.tGetCell("補Tick封包結構").pGetBinary(iSize);
    // The length column the containers write; never past the bytes held.
    const int iLength = std::min(static_cast<int>(row.tGetCell("結構長度").lGetInt32()), iSize);
    if (p && iLength > 0) rTickReqManger().vReqRawTickBackFill(p, iLength);
}

// Exactly one route is taken, and the order of the tests decides it: an index that is also dynamic
// gets the named command, and an option with a dynamic key goes through its tick container.
void vForceBackFillOf(const C_Commodity& o) {
    const T_CommodityLocator& l = o.rLocator();
    N_ApKernel::C_Tick t;
    if (o.bIsWeightSector() || o.sGetCode().rfind("M_", 0) == 0) {
        N_Feed::vSendNamedCommand("INDEX_STATUS");
    } else if (bIsDynamicCommodity(o)) {
        o.oGetTick(t, nullptr);
        // The container is dereferenced for each of the two days below, so an unusable one ends
        // the request here.
        if (!t.bIsUsable() || !t.pGetData()) return;
        N_ApKernel::C_CurStatus cs;
        o.oGetCurStatus(cs);
        for (const char* pszDay : {"交易日", "前交易日"})
            vQueueDayBackFill(t, o.rNameID().sName, cs.iGetInt32ByName(pszDay));
    } else if (o.bIsOption()) {
        o.oGetTick(t, nullptr);
        if (t.bIsUsable()) t.vForEachTickData("強迫回補");
    } else if (l.bIsDynamicKey()) {
        // The request key's own size sets how many bytes are copied, so the commodity's key must
        // hold at least that many.
        T_TickReqKey k;
        std::copy(o.rOwnKey().abyKey, o.rOwnKey().abyKey + sizeof k.abyKey, k.abyKey);
        // Two requests for the same key, differing in the last flag alone.
        rTickReqManger().vReqTickBackFill(k, true, true);
        rTickReqManger().vReqTickBackFill(k, true, false);
    } else {
        rTickReqManger().vReqTickBackFillByKey(o.rOwnKey().abyKey, true);
    }
}
}  // namespace

std::string sMinuteTitle(int iKind, int m) {
    // Kinds other than 3 and 4 have no title here. A multiplier below 1 counts as 1, so an unset 0
    // still gives a valid title.
    if (iKind != 3 && iKind != 4) return "";
    return C_MIN5_TEK_DOC::sTitleOf(iKind, std::max(m, 1));
}

// The title is the name under which the view looks up its date-line setting, so kind and
// multiplier must already be set. With date lines on the grid is keyed by day, otherwise by hour.
T_PeriodKey pfnMinuteDateGrid(C_TEK_VIEW& v) {
    const std::string s = sMinuteTitle(v.iGetMinuteKind(), v.iGetMinuteMultiplier());
    return v.bShowDateLines(s) ? &iDayKey : &iHourKey;
}

int C_MIN5_TEK_VIEW::iIndicatorMenu() { return iRunIndicatorMenu(sMinuteIndicatorMenuText(vFormulaChartNames())); }

// pView is read while the document is being built, before the base class holds it, so it can't be
// null.
FO_MIN5_TEK_SCREEN::FO_MIN5_TEK_SCREEN(const C_Commodity& o, C_TEK_VIEW* pView, T_PeriodKey pfnDateGrid, bool bNested,
                                       I_MinHistorySource* pSource)
    : FO_TEK_SCREEN(std::make_unique<C_MIN5_TEK_DOC>(o, pView->iGetMinuteKind(), pView->iGetMinuteMultiplier(),
                                                     pfnDateGrid, pSource),
                    pView, 173) {
    m_bNested = bNested;
}

// Stores the new period in the view and names the screen that shows it: kinds 0 to 2 go to the day
// chart (172), 3 and 4 come back to this one (173).
int FO_MIN5_TEK_SCREEN::iSwitchPeriod(int iKind, int iMultiplier, int* pNext) {
    C_TEK_VIEW& v = *m_pView;
    switch (iKind) {
    case 0:
    case 1:
    case 2:
        v.vSetDayKind(iKind);
        v.vSetDayMultiplier(iMultiplier);
        *pNext = 172;
        return 2;
    case 3:
    case 4:
        // Choosing the period already shown answers 0 and leaves *pNext alone, which spares a
        // rebuild of the whole chart.
        if (v.iGetMinuteKind() == iKind && v.iGetMinuteMultiplier() == iMultiplier) return 0;
        v.vSetMinuteKind(iKind);
        v.vSetMinuteMultiplier(iMultiplier);
        *pNext = 173;
        return 2;
    default:
        return 0;
    }
}

// Multiples of five use five-minute units, the rest one-minute units: 15 becomes kind 3 with
// multiplier 3, 7 becomes kind 4 with multiplier 7. n must be at least 1, since 0 would pass as a
// multiple of five.
int FO_MIN5_TEK_SCREEN::iApplyMinutes(int n, int* pNext) {
    return n % 5 == 0 ? iSwitchPeriod(3, n / 5, pNext) : iSwitchPeriod(4, n, pNext);
}

// The result starts as 1, meaning *pKey holds the outcome: the chosen item's key, or 0 after a
// cancel. Entering a minute count replaces it with the answer of iApplyMinutes, which is 0 when
// the period is unchanged.
int FO_MIN5_TEK_SCREEN::iPeriodMenu(int* pKey, int* pNext, C_SHUTTLE& rNavigator) {
    N_PopMenu::T_PopMenuCall call(sPeriodMenuText("多分線設定"));
    const bool bChosen = call.bRun(0, 0, nullptr);
    int r = 1;
    if (bChosen && call.m_sReturn == "HIDE_KEY_A1") {
        const int n = iAskNumber("多分線設定", 4);
        if (n >= 1) {
            r = iApplyMinutes(n, pNext);
        } else if (n == kMinTekScreenRedrawAnswer) {
            *pNext = rNavigator.m_iScreenCode;
            // Going to the navigator's current screen code with answer 2 has that screen entered
            // again.
            r = 2;
        } else if (n == kMinTekScreenClosingAnswer) {
            *pNext = 101;
            r = 2;
        } else {
            *pKey = 0;
        }
    } else {
        *pKey = bChosen ? call.m_iKeyCode : 0;
    }
    // Reached on every path, including a cancelled menu.
    vSaveChartSettings(*m_pView, rNavigator);
    return r;
}

// Flips the stored setting for index futures, MSCI futures and options, and answers false for
// others so that the caller leaves the chart as it is. The new value takes effect when the caller
// has the chart rebuilt.
bool FO_MIN5_TEK_SCREEN::bToggleElectronic() {
    if (!m_pDoc) return false;
    const C_Commodity& o = m_pDoc->m_oCommodity;
    const C_ArrangeMinTick::T_Flags f = C_ArrangeMinTick::tFlagsOf(o);
    if (!(f.bIndexFutures || f.bMsciFutures || o.bIsOption())) return false;
    C_IniRef* p = m_pView->pTekIni();
    const long l = lReadInt(p, kMinTekScreenCommon, "電子交易", 10, 0);
    // The exclusive or turns 0 into 1 and 1 into 0.
    vWriteInt(p, kMinTekScreenCommon, "電子交易", l ^ 1);
    return true;
}

// Walks the chain of documents, so commodities linked to the chart are requested along with the
// main one.
void FO_MIN5_TEK_SCREEN::vForceBackFill() {
    for (C_TEK_DOC* p = m_pDoc.get(); p; p = p->pNextDoc()) {
        const C_Commodity o = p->m_oCommodity;
        vForceBackFillOf(o);
    }
}

int FO_MIN5_TEK_SCREEN::iOnKey(int* pKey, int* pNext, C_SHUTTLE& rNavigator) {
    const int k = *pKey;
    // Mouse codes share the key channel and are split off before any key comparison.
    if (k >= 0xFFDA && k <= 0xFFE5) return iOnMouse(pKey, pNext, rNavigator);
    if (k == KEY_F1) {
        T_ChartMenuState t;
        if (m_pDoc) {
            const C_Commodity& o = m_pDoc->m_oCommodity;
            t.bOrdinary = !bIsDynamicCommodity(o) && o.rLocator().tKey.wMarket() == 0 && !o.bIsIntlFinance();
        }
        t.bMouseOn = lReadInt(m_pView->pTekIni(), "通用/一般", "滑鼠作用", 0, 1) != 0;
        t.bSimulatedBars = lReadInt(m_pView->pTekIni(), "通用/一般", "模擬K線", 0, 0) != 0;
        // The stored channel, else the screen's own.
        t.iLinkChannel = m_iLinkChannel;
        vLoadLinkChannel(t.iLinkChannel);
        *pKey = iRunChartMenu(sMinuteMainMenuText(t));
        return 1;
    }
    if (k == K_MinTekScreen("A_O")) {
        if (!bToggleElectronic()) return 0;
        vSaveChartSettings(*m_pView, rNavigator);
        *pNext = 173;
        return 2;
    }
    if (k == K_MinTekScreen("C_F9")) {
        // The history editor on the chart's minute bars (five-minute unless
        // the chart shows one-minute bars); the chart is built again after it.
        if (m_pDoc)
            rTekScreenServices().vEditHistory(m_pDoc->m_oCommodity, false, 1, m_pView->iGetMinuteKind() == 4 ? 0 : 1);
        *pNext = 173;
        return 2;
    }
    if (k == K_MinTekScreen("C_F10")) return iPeriodMenu(pKey, pNext, rNavigator);
    if (k == KEY_INS) {
        *pKey = m_pView->iIndicatorMenu();
        return 1;
    }
    if (k == K_MinTekScreen("C_F11")) {
        *pNext = 280;
        return 2;
    }
    if (k == KEY_F8) {  // F8
        *pNext = 172;
        return 2;
    }
    if (k == K_MinTekScreen("C_F6")) {
        *pNext = 174;
        return 2;
    }
    if (k == K_MinTekScreen("C_B")) {
        vForceBackFill();
        return 0;
    }
    // A name whose code is 0 is skipped. Otherwise a key of 0, which a cancelled menu leaves
    // behind, would match it and switch the chart.
    for (const auto& [pszName, iId] : kHiddenCharts) {
        if (k != K_MinTekScreen(pszName) || K_MinTekScreen(pszName) == 0) continue;
        m_pView->vSetChartId(iId);
        return 0;
    }
    return FO_TEK_SCREEN::iOnKey(pKey, pNext, rNavigator);
}

// ---- the entry --------------------------------------------------------------

namespace {
// The sources are tried in order: the typed-code list, then the current identifier for list types
// 23 and 24, then the current stock's locator. An index outside the list falls through to the next
// source.
C_Commodity oNavigatorCommodity(C_SHUTTLE& rNavigator, bool& bByCode) {
    bByCode = false;
    // A typed-code list (the sector indexes the index screens page through)
    // gives its current code, as the day chart takes it.
    if (rNavigator.m_iSectorMode == 1 && rNavigator.m_iSectorIndex >= 0 &&
        rNavigator.m_iSectorIndex < static_cast<int>(rNavigator.m_vSectorKinds.size()))
    {
        // strnlen bounds the read, so a text that fills its whole array without a terminator is
        // still taken correctly.
        const T_SectorKind& t = rNavigator.m_vSectorKinds[static_cast<size_t>(rNavigator.m_iSectorIndex)];
        return C_Commodity(std::string(t.szText, ::strnlen(t.szText, sizeof t.szText)).c_str());
    }
    // World indexes and exchange rates (a typed .DJI, the international
    // lists) are the navigator's current identifier.
    const int iType = rNavigator.rActive().m_iListType;
    if (iType == 23 || iType == 24) {
        bByCode = false;
        const T_IdText t = rNavigator.GetCurId();
        T_NameID n;
        n.iID = t.iId;
        n.sName = t.sText;
        return C_Commodity(n);
    }
    const T_CommodityLocator& l = rNavigator.m_CurStock;
    // With both key byte 3 and the key's code zero, the key doesn't identify the commodity, so it
    // is built from the locator's code text.
    bByCode = l.tKey.abyKey[3] == 0 && l.tKey.wCode() == 0;
    return bByCode ? C_Commodity(l.sGetCode().c_str()) : C_Commodity(l.tKey);
}
}  // namespace

int iTekMin5Main(C_SHUTTLE& rNavigator, bool bNested) {
    const int SW = iGetScreenWidth(), SH = iGetScreenHeight();
    if (T_FontSizes* p = pCurrentTextTarget() ? pCurrentTextTarget()->pFontSizes() : nullptr) p->iThird = 16;
    C_IniRef oTek(sTaskFile("TEK.INI").c_str(), false);
    C_IniRef oLine(sTaskFile("LINE.INI").c_str(), false);
    // The flag is cleared after both files are reopened, so one request causes one reload.
    if (rNavigator.m_bySettingsReload) {
        oTek.bOpen(sTaskFile("TEK.INI").c_str());
        oLine.bOpen(sTaskFile("LINE.INI").c_str());
        rNavigator.m_bySettingsReload = 0;
    }
    // The answer when the first pass finds no valid commodity.
    int iResult = 145;
    // Progress marker for the log line in the handler: 4 there means the failure came after the
    // screen was built and before its run ended.
    int iStep = 0;
    try {
        for (;;) {
            iStep = 1;
            // Built anew on each pass, because the grid and the document are derived from the
            // view's minute kind and multiplier.
            C_MIN5_TEK_VIEW oView(&oTek, &oLine, T_BoxRect{0, 0, SW - 1, SH - 1});
            const T_PeriodKey pfnGrid = pfnMinuteDateGrid(oView);
            iStep = 2;
            bool bByCode = false;
            const C_Commodity oCommodity = oNavigatorCommodity(rNavigator, bByCode);
            if (!oCommodity.bIsValid()) return iResult;
            iStep = 3;
            {
                // The inner block destroys the screen at its end, while the view it points to is
                // still alive.
                FO_MIN5_TEK_SCREEN oScreen(oCommodity, &oView, pfnGrid, bNested);
                iStep = 4;
                iBugOut(0, "[Tek] 分線 IN %s %s", oCommodity.sGetCode().c_str(), oScreen.pDoc()->m_sTitle.c_str());
                iResult = oScreen.iRun(rNavigator);
                iStep = 5;
                vTraceShownBars(oScreen, "分線");
            }
            if (iResult != 173) break;
        }
    } catch (...) {
        // The exception may have left a smaller viewport, so the full screen is restored. The
        // sector list and stock index are reset before control passes to the tick screen.
        vSetViewPort(0, 0, SW - 1, SH - 1, 1);
        rNavigator.m_iSectorMode = 0;
        rNavigator.m_iCurStockIndex = 0;
        iBugOut(0, "分線 Exception1[%d][%s][%d]", iGetCurrentScreenIndex(), "Tek\\TEKMIN5", iStep);
        return SCREEN_STOCK_TICK;
    }
    return iResult;
}

// The caller owns both objects and must keep the view longer than the screen. Assigning pViewOut
// destroys a view it already held, so a screen still using that one must be gone first.
std::unique_ptr<FO_MIN5_TEK_SCREEN> pCreateMin5TekScreen(C_IniRef* pTekIni, C_IniRef* pLineIni, const C_Commodity& o,
                                                         const T_BoxRect& rView,
                                                         std::unique_ptr<C_MIN5_TEK_VIEW>& pViewOut) {
    pViewOut = std::make_unique<C_MIN5_TEK_VIEW>(pTekIni, pLineIni, rView);
    const T_PeriodKey pfnGrid = pfnMinuteDateGrid(*pViewOut);
    return std::make_unique<FO_MIN5_TEK_SCREEN>(o, pViewOut.get(), pfnGrid, false);
}
