// The technical-analysis screen's keys of pages, lists, web pages, user
// charts, linkage channels and layout scenarios, and the stand-ins of the
// program services they use.
#include "chart/view/ChartMenus.h"
#include "chart/view/TekScreen.h"

#include "chart/framework/TekDoc.h"
#include "chart/view/TekView.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyNameTable.h"
#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "frame/LayoutScenario.h"
#include "frame/MainMenu.h"
#include "frame/ScreenHelpers.h"
#include "frame/StockPageHelpers.h"
#include "frame/WebPages.h"
#include "kernel/Commodity.h"
#include "lists/Shuttle.h"
#include "lists/StockChooser.h"
#include "shell/ExitCheck.h"
#include "shell/SystemConfig.h"
#include "frame/ServiceKeys.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <set>

namespace {
// Looks the key's name up in the key-name table on each call. The result is a run-time value, so
// the handlers below compare it in chains of ifs; it can't be a case label.
int K_TekScreenCommands(const char* pszName) { return iKeyNameToCodeSafe(pszName); }

// Traces each text once per run: the set remembers what was already written, and insert reports
// true just for a new text. Pressing F3 ten times gives one line, and F4 after it gives its own,
// because the texts differ. The lock covers both the set and the trace.
void vTraceNotAttached(const char* pszWhat) {
    static std::mutex s_lock;
    static std::set<std::string> s_traced;
    std::lock_guard<std::mutex> l(s_lock);
    if (s_traced.insert(pszWhat).second) iBugOut(0, "[Tek] not attached: %s", pszWhat);
}
}  // namespace

// ---- the stand-ins -----------------------------------------------------------

void I_TekScreenServices::vQuoteScreenOnUserList(C_SHUTTLE&) { vTraceNotAttached("the quote screen settings (F3)"); }
void I_TekScreenServices::vQuoteScreenOnListed(C_SHUTTLE&) { vTraceNotAttached("the quote screen settings (F4)"); }
// The option tick chart reads its series from the navigator's option-panel key.
void I_TekScreenServices::vSetPanelKey(C_SHUTTLE& rNavigator) {
    // The current key is copied before iSetCurStockKey runs, so m_tSecondKey holds the key that
    // was current on entry. The locator is then built from that copy.
    rNavigator.m_tSecondKey = rNavigator.m_CurStock.tKey;
    T_CommodityLocator tLocator;
    tLocator.vSetKey(rNavigator.m_tSecondKey);
    rNavigator.iSetCurStockKey(tLocator);
}
void I_TekScreenServices::vEditHistory(const C_Commodity&, bool, int, int) { vTraceNotAttached("the history editor"); }
void I_TekScreenServices::vEditSimulatedBars(const std::string&, const std::string&, const std::string&) {
    vTraceNotAttached("the simulated K-bar editor");
}
bool I_TekScreenServices::bChooseUserChart(int, std::string&) {
    vTraceNotAttached("the user-chart list");
    // False reads as "nothing chosen": iOnCommandKey then ends the key as handled and leaves the
    // chart as it is. sFile is not written.
    return false;
}
bool I_TekScreenServices::bQuickSaveToUserList(const T_StockInfoKeys&, bool) {
    vTraceNotAttached("the self-select groups");
    return false;
}
bool I_TekScreenServices::bShowStockDocPage(C_SHUTTLE&) { return N_Frame::bRunStockDocViewer(0); }
// The integer answer turns into a bool here: any value but 0 makes iOnPageKey leave for screen
// 351, and 0 keeps the chart on screen.
bool I_TekScreenServices::bOpenPriceVolumeTable(C_SHUTTLE&) { return N_Frame::iOpenPriceVolumeTable(); }
int I_TekScreenServices::iRunStockNewsScreen(C_SHUTTLE&) { return N_Frame::iRunStockNewsScreen(false); }
void I_TekScreenServices::vOpenBasicAnalysis(const std::string& sCode) {
    N_Frame::vOpenWebPage("基本分析", sCode.c_str());
}
void I_TekScreenServices::vRaiseLayoutSwitch() { vTraceNotAttached("the layout switch"); }
bool I_TekScreenServices::bGetCommodityInfoRecord(const C_Commodity&, uint8_t*) {
    vTraceNotAttached("the commodities' stored current records (the title row is not redrawn when one changes)");
    // False means "nothing changed", so the caller's 30-byte record stays as it was.
    return false;
}

bool I_TekScreenServices::bChooseBroker(const int*, int, int&) {
    vTraceNotAttached("the broker-branch chooser ('#')");
    // Answers as a cancelled picker does; iBrokerId is not written, so a caller may read it only
    // after true.
    return false;
}

// ---- the screen --------------------------------------------------------------

bool bProgramLeaving() { return g_bExitAll.load(); }

// A screen without a document counts as refused, so callers may ask this before they test m_pDoc.
// Kind 112 is not among the refused classes; the keys that refuse it test it themselves.
bool FO_TEK_SCREEN::bRefusedClass() const {
    if (!m_pDoc) return true;
    const C_Commodity& o = m_pDoc->m_oCommodity;
    return bIsDynamicCommodity(o) || o.bIsWeightSector() || o.bIsIntlFinance() || o.bIsIntlDaily();
}

void FO_TEK_SCREEN::vRefuse() {
    N_Frame::vBeepAndWait(250);
    vShowErrorMessage(0, "此商品不支援此功能。", 1.0f);
}

// Since -1 is a real answer here (linkage off), callers must compare with -2 and not test for a
// negative value.
int FO_TEK_SCREEN::iLinkChannelOfKey(int iKey) {
    if (iKey == 0) return -2;
    if (iKey == K_TekScreenCommands("HIDE_KEY_LF")) return -1;
    // Channel 9 is matched by its key code directly; the loop below resolves names for channels 0
    // to 8 only.
    if (iKey == 50553) return 9;
    for (int i = 0; i <= 8; ++i)
        if (iKey == K_TekScreenCommands(("HIDE_KEY_L" + std::to_string(i)).c_str())) return i;
    return -2;
}

// A channel outside -1 to 9 becomes 0, not -1: 12 gives 0, while -1 is kept. The member is set
// even while the program is leaving; only the write to the settings is skipped then.
void FO_TEK_SCREEN::vSetLinkChannel(int iChannel) {
    m_iLinkChannel = iChannel < -1 || iChannel > 9 ? 0 : iChannel;
    if (!bProgramLeaving()) N_Frame::vSaveLinkChannel(m_iLinkChannel);
}

// The keys of the screens and pages one commodity leads to.
int FO_TEK_SCREEN::iOnPageKey(int k, int* pNext, C_SHUTTLE& rNavigator) {
    // The market comes from the navigator's current stock, but the kind from the document's
    // commodity, which is why only the second needs the null test.
    const uint16_t wMarket = rNavigator.m_CurStock.tKey.wMarket();
    const bool b112 = m_pDoc && m_pDoc->m_oCommodity.bIsKind112();
    if (k == KEY_F3) {  // F3
        rTekScreenServices().vQuoteScreenOnUserList(rNavigator);
        *pNext = 144;
        return 2;
    }
    if (k == KEY_F4) {  // F4
        // A sector entry still pending would be opened before the current commodity on the next
        // build, so it is cleared before the screen is left.
        vClearPendingSectorEntry(rNavigator);
        rTekScreenServices().vQuoteScreenOnListed(rNavigator);
        *pNext = 144;
        return 2;
    }
    if (k == KEY_F11) {  // F11
        if (bRefusedClass()) {
            vRefuse();
            return 0;
        }
        // The page is shown for market 0 only. Another market that is not refused skips it, yet
        // still leaves with the navigator's screen code.
        if (wMarket == 0) rTekScreenServices().bShowStockDocPage(rNavigator);
        *pNext = rNavigator.m_iScreenCode;
        return 2;
    }
    if (k == KEY_F12) {  // F12
        // Both switches must be on. Otherwise the key is used up with 0 and no later group gets to
        // see it.
        if (!(g_tConfig.bUsedDeal && g_tConfig.bInquireDeal)) return 0;
        *pNext = 371;
        return 2;
    }
    if (k == K_TekScreenCommands("C_F11")) {
        *pNext = 280;
        return 2;
    }
    if (k == K_TekScreenCommands("C_F12")) {
        // Besides bUsedDeal, one of the two inquiry switches is enough here, unlike F12, which
        // needs its single inquiry switch.
        if (!(g_tConfig.bUsedDeal && (g_tConfig.bInquireCash || g_tConfig.bInquireGhr))) return 0;
        *pNext = 372;
        return 2;
    }
    if (k == K_TekScreenCommands("C_F5")) {
        if (bRefusedClass() || b112) {
            vRefuse();
            return 0;
        }
        if (rTekScreenServices().bOpenPriceVolumeTable(rNavigator)) {
            *pNext = 351;
            return 2;
        }
        iPollKey();  // one pending key is dropped
        return 0;
    }
    if (k == K_TekScreenCommands("A_F11")) {
        *pNext = rNavigator.m_iScreenCode;
        // *pNext is already set at this point, but the answer 0 makes it meaningless: it counts
        // only together with 2.
        if (bRefusedClass() || b112) {
            vRefuse();
            return 0;
        }
        if (wMarket == 0) {
            // Answers 116 and 101 replace the next screen. Any other answer keeps the navigator's
            // own code set above, so the user comes back to the same screen.
            const int r = rTekScreenServices().iRunStockNewsScreen(rNavigator);
            // A layout switch of the news screen goes to every screen.
            if (r == 116) {
                *pNext = 116;
                rTekScreenServices().vRaiseLayoutSwitch();
            } else if (r == 101) {
                *pNext = 101;
            }
        }
        return 2;
    }
    return -1;
}

// The simulated bars, the redraw, the layouts, one stock chosen, the display type.
int FO_TEK_SCREEN::iOnChartCommandKey(int k, int* pNext, C_SHUTTLE& rNavigator) {
    C_TEK_VIEW& v = *m_pView;
    auto save = [&] { vSaveChartSettings(v, rNavigator); };
    const uint16_t wMarket = rNavigator.m_CurStock.tKey.wMarket();
    if (k == K_TekScreenCommands("A_F9")) {
        // The section name must match exactly, including its two inner spaces. On another chart no
        // editor opens, but the screen is still left and built again.
        if (m_pDoc && m_pDoc->sGetIniSection() == "日  線") {
            C_Commodity o(m_pDoc->m_oCommodity);
            // The code text, as the day document's key of the stored rows.
            char szCode[32];
            std::string sCode = o.szGetCodeText(szCode, sizeof szCode);
            // The stored rows are keyed by at most 20 bytes of the code text, so a 23-byte code is
            // passed as its first 20.
            if (sCode.size() > 20) sCode.resize(20);
            rTekScreenServices().vEditSimulatedBars(sCode, o.sGetName(), m_pDoc->sGetIniSection());
        }
        // The chart is built again: the document reads the stored rows anew.
        *pNext = m_iScreenCode;
        return 2;
    }
    if (k == K_TekScreenCommands("VK_REDRAW_KIV")) {
        *pNext = rNavigator.m_iScreenCode;
        return 2;
    }
    if (k == K_TekScreenCommands("CA_F10")) {
        N_Frame::bSaveLayoutScenario();
        return 0;
    }
    if (k == '?') {
        // In another market the key is used up without opening the chooser.
        if (wMarket != 0) return 0;
        T_CommodityLocator t;
        if (iChooseOneStock(t, true) != 1) return 0;
        // The new key is set before save() runs, because saving also stores the navigator's place,
        // which must be that of the chosen stock.
        rNavigator.iSetCurStockKey(t);
        vClearPendingSectorEntry(rNavigator);
        *pNext = m_iScreenCode;
        save();
        return 2;
    }
    if (k == K_TekScreenCommands("A_I")) {
        v.vToggleDisplayType();
        // The screen is not left here, so these flags are what asks the view to draw the new
        // display type.
        v.vSet(VIEW_CURSOR_MOVED | VIEW_WINDOW_CHANGED | VIEW_FRAME);
        save();
        return 0;
    }
    return -1;
}

// The self-select lists, the basic analysis and the web pages.
int FO_TEK_SCREEN::iOnServiceKey(int k, C_SHUTTLE& rNavigator) {
    const uint16_t wMarket = rNavigator.m_CurStock.tKey.wMarket();
    const bool b112 = m_pDoc && m_pDoc->m_oCommodity.bIsKind112();
    if (k == K_TekScreenCommands("A_F10")) {
        if (!m_pDoc) return 0;
        const C_Commodity& o = m_pDoc->m_oCommodity;
        // Tests the classes one by one instead of calling bRefusedClass, because a weight-sector
        // commodity is accepted here and has its own branch below.
        if (bIsDynamicCommodity(o) || o.bIsIntlFinance() || o.bIsIntlDaily()) {
            vRefuse();
            return 0;
        }
        // The branch decides both key and list: kind 112 goes to the emerging-stock list, weight
        // sectors to the ordinary one, each with pGetKey, whose null answer saves nothing. What
        // remains is saved by its own key, in market 0 only.
        if (b112) {
            if (const T_StockInfoKeys* p = o.pGetKey()) rTekScreenServices().bQuickSaveToUserList(*p, true);
        } else if (o.bIsWeightSector()) {
            if (const T_StockInfoKeys* p = o.pGetKey()) rTekScreenServices().bQuickSaveToUserList(*p, false);
        } else if (wMarket == 0) {
            rTekScreenServices().bQuickSaveToUserList(o.rOwnKey(), false);
        }
        return 0;
    }
    if (k == K_TekScreenCommands("S_F11")) {
        std::string sCode;
        if (m_pDoc) {
            const C_Commodity& o = m_pDoc->m_oCommodity;
            // For other kinds, or without a document, the code stays empty and the page is opened
            // all the same.
            if (o.bIsKind0() || o.bIsKind1() || o.bIsKind2() || o.bIsKind5() || o.bIsKind112()) sCode = o.sGetCode();
        }
        rTekScreenServices().vOpenBasicAnalysis(sCode);
        return 0;
    }
    if (k == K_TekScreenCommands("C_I")) {
        N_Frame::bRunServiceKey(KEY_CTRL | 'I');
        return 0;
    }
    if (k == K_TekScreenCommands("HIDE_KEY_TEACHINGWEBSITE") || k == K_TekScreenCommands("HIDE_KEY_TARNFBWEBSITE") || k == K_TekScreenCommands("HIDE_KEY_INVEST_NOTE")) {
        const char* pszPage = k == K_TekScreenCommands("HIDE_KEY_TEACHINGWEBSITE") ? "雲梭星線上教學網頁"
                              : k == K_TekScreenCommands("HIDE_KEY_TARNFBWEBSITE") ? "產品交流FB"
                                                                  : "投資筆記";
        N_Frame::vOpenWebPage(pszPage, "");
        return 0;
    }
    return -1;
}

// Asks the groups in a fixed order; the first answer of 0 or more ends the key, and -1 passes it
// on. The groups get the key by value, so the only key replaced here is the ']' menu's choice.
int FO_TEK_SCREEN::iOnCommandKey(int* pKey, int* pNext, C_SHUTTLE& rNavigator) {
    C_TEK_VIEW& v = *m_pView;
    const int k = *pKey;
    if (const int r = iOnPageKey(k, pNext, rNavigator); r >= 0) return r;
    if (const int r = iOnChartCommandKey(k, pNext, rNavigator); r >= 0) return r;
    if (const int r = iOnServiceKey(k, rNavigator); r >= 0) return r;
    if (const int r = iOnSwitchKey(k, pNext, rNavigator); r >= 0) return r;
    if (const int r = iOnCommodityKey(k, pNext, rNavigator); r >= 0) return r;
    if (k == K_TekScreenCommands("A_X")) {
        vMiscSettingsDialog();
        v.vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
        *pNext = m_iScreenCode;
        return 2;
    }
    if (k == ']') {
        // The line-drawing menu: the chosen row's key is handled as typed.
        *pKey = iTekLineMenu();
        v.vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
        // A chosen row returns 1, so the caller runs the replaced key through the handler again.
        // With nothing chosen *pKey is 0 and the key ends as handled.
        return *pKey != 0 ? 1 : 0;
    }
    if (k == K_TekScreenCommands("A_H")) {
        v.vSetBoxCommodityByCode(nullptr);
        v.vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
        return 0;
    }
    if (const int iChannel = iLinkChannelOfKey(k); iChannel != -2) {
        vSetLinkChannel(iChannel);
        return 0;
    }
    // Holds -2 for "not a user-chart key", -1 for "choose from the list" and 0 to 99 for a direct
    // chart. HIDE_KEY_HONGKONG7, for example, gives 7.
    int iUserChart = -2;
    if (k == 'Z' || k == 'z') iUserChart = -1;
    // A key that reaches this point unmatched costs up to 100 name lookups, so cheaper tests
    // belong above the loop. Z skips it, as the index is already set.
    for (int i = 0; i <= 99 && iUserChart == -2; ++i) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "HIDE_KEY_HONGKONG%d", i);
        if (k == K_TekScreenCommands(sz)) iUserChart = i;
    }
    if (iUserChart != -2) {
        std::string sFile;
        if (!rTekScreenServices().bChooseUserChart(iUserChart, sFile)) return 0;
        iBugOut(0, "自設指標2 filename[%s]", sFile.c_str());
        v.vSetChartId(221);
        // The chart reads its definition file when it is built.
        v.bSetChartUserSetLabel(sFile);
        // The id is set again after the file, because the chart reads the definition while it is
        // being built; the first call came before the file was known.
        v.vSetChartId(221);
        return 0;
    }
    return -1;
}
