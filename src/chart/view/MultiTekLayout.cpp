/*
 * Shows up to three charts at once in rounds of load, run and save, and starts another round while
 * a run ends with code 174. One layout object lives through all rounds, so the current pane and
 * the mark of a changed layout carry over. bLoad fills codes, texts and rectangles; bPrepare then
 * gives each shown pane a copy of the caller's navigator and builds its chart from the stored text
 * or from that copy. In iRun, iOnKey sees a key first and the current pane's screen gets what it
 * leaves. bSave reads the panes' navigators, so it must run before vDestroyPanes.
 */
#include "chart/view/MultiTekLayout.h"

#include "chart/framework/TekDoc.h"
#include "chart/view/DayTekScreen.h"
#include "chart/view/MinTekScreen.h"
#include "chart/view/TekScreen.h"
#include "chart/view/TekView.h"
#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyNameTable.h"
#include "display/KeyScript.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/IniFile.h"
#include "frame/MenuEngine.h"
#include "kernel/Commodity.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"
#include "lists/Shuttle.h"
#include "platform/Big5.h"
#include "shell/IniRef.h"
#include "shell/ScreenCodes.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char* const kSection = "通用";

int K_MultiTekLayout(const char* pszName) { return iKeyNameToCodeSafe(pszName); }

// At most 29 bytes, never ending inside a two-byte character.
std::string sCut29(const std::string& s) { return s.substr(0, N_Platform::uBig5CutPos(s, 29)); }

// A decimal value of the file: absent or empty gives the default, text that
// is not a number 0.
long lValueOf(C_IniFile* p, const char* pszKey, long lDefault) {
    const char* v = p ? p->pGetValue(pszKey, kSection) : nullptr;
    if (!v || !*v) return lDefault;
    return std::strtol(v, nullptr, 10);
}

// Must hold before sTypedCode is called, which indexes m_vSectorKinds without a range check of its
// own.
bool bTypedCodeMode(const C_SHUTTLE& n) {
    return n.m_iSectorMode == 1 && n.m_iSectorIndex >= 0 &&
           n.m_iSectorIndex < static_cast<int>(n.m_vSectorKinds.size());
}
std::string sTypedCode(const C_SHUTTLE& n) {
    const T_SectorKind& k = n.m_vSectorKinds[static_cast<size_t>(n.m_iSectorIndex)];
    // strnlen stops at the array's end, so a text that fills szText with no terminating zero is
    // not read past it.
    return std::string(k.szText, strnlen(k.szText, sizeof k.szText));
}
int iActiveListType(const C_SHUTTLE& n) { return n.m_aLists[n.m_iActiveList == 1 ? 1 : 0].m_iListType; }

// Typed-code mode wins over the list type, and types 23 and 24 win over the stock key.
// sNavigatorCommodityText tests in the same order, so that the saved text names the commodity the
// pane is built from; change both together.
C_Commodity oMultiTekLayoutNavigatorCommodity(const C_SHUTTLE& n) {
    if (bTypedCodeMode(n)) return C_Commodity(sTypedCode(n).c_str());
    const int t = iActiveListType(n);
    if (t == 23 || t == 24) {
        const T_IdText id = n.GetCurId();
        return C_Commodity(T_NameID{id.iId, id.sText});
    }
    return C_Commodity(n.m_CurStock.tKey);
}

}  // namespace

// ---- one pane ---------------------------------------------------------------

T_MultiTekPane::T_MultiTekPane(int iPane, int iScreenCode, const T_PaneRect& r, const C_Commodity& o, bool bReload) {
    // Panes count from 0 in these names, so the top pane uses mtek0.ini and mline0.ini, while the
    // keys in the layout's own file count from 1.
    char szName[32];
    std::snprintf(szName, sizeof szName, "mtek%d.ini", iPane);
    const std::string sTek = sTaskFile(szName);
    m_pTekIni = std::make_unique<C_IniRef>(sTek.c_str(), false);
    if (bReload) m_pTekIni->bOpen(sTek.c_str());
    std::snprintf(szName, sizeof szName, "mline%d.ini", iPane);
    const std::string sLine = sTaskFile(szName);
    m_pLineIni = std::make_unique<C_IniRef>(sLine.c_str(), false);
    if (bReload) m_pLineIni->bOpen(sLine.c_str());
    // The views take their rectangle with the right and bottom edges inside.
    const T_BoxRect tView{r.left, r.top, r.right - 1, r.bottom - 1};
    if (iScreenCode == 172) {
        std::unique_ptr<C_DAY_TEK_VIEW> pView;
        m_pScreen = pCreateDayTekScreen(m_pTekIni.get(), m_pLineIni.get(), o, tView, pView);
        m_pView = std::move(pView);
    } else {
        std::unique_ptr<C_MIN5_TEK_VIEW> pView;
        m_pScreen = pCreateMin5TekScreen(m_pTekIni.get(), m_pLineIni.get(), o, tView, pView);
        m_pView = std::move(pView);
    }
}

// The factories received raw pointers to the two settings references and own neither, so the
// references must outlive the screen and the view.
T_MultiTekPane::~T_MultiTekPane() {
    m_pScreen.reset();
    m_pView.reset();
    m_pLineIni.reset();
    m_pTekIni.reset();
}

// ---- the layout -------------------------------------------------------------

C_MultiTekLayout::C_MultiTekLayout() = default;
C_MultiTekLayout::~C_MultiTekLayout() { vDestroyPanes(); }

bool C_MultiTekLayout::bLoad(const std::string& sPath) {
    // The reference is made once and kept, so a later call reads through it again whatever path it
    // passes. Without a usable file the defaults give two panes and code 172 throughout.
    if (!m_pSettings) m_pSettings = std::make_unique<C_IniRef>(sPath.c_str(), false);
    C_IniFile* p = m_pSettings->bUsable() ? m_pSettings->pFile() : nullptr;
    vArrangePanes(lValueOf(p, "視窗排列", 1));
    for (int i = 0; i < kMaxPanes; ++i) {
        char szKey[16];
        std::snprintf(szKey, sizeof szKey, "Tek%d", i + 1);
        m_aiCodes[i] = static_cast<int>(lValueOf(p, szKey, 172));
        if (!p) continue;  // an unreadable file keeps the stored commodities
        std::snprintf(szKey, sizeof szKey, "CZID%d", i + 1);
        const char* v = p->pGetValue(szKey, kSection);
        m_asCommodities[i] = sCut29(v ? v : "");
    }
    return true;
}

// Heights come from a whole-number division and the last pane takes the remainder: a height of
// 1000 with three panes gives 0-333, 333-666 and 666-1000. Rectangles beyond the count are
// emptied, so bHolds finds no point in them.
void C_MultiTekLayout::vArrangePanes(long lValue) {
    const int W = iGetScreenWidth(), H = iGetScreenHeight();
    m_iCount = lValue == 0 ? 1 : lValue == 1 ? 2 : 3;
    const int h = H / m_iCount;
    for (int i = 0; i < kMaxPanes; ++i) m_aRects[i] = T_PaneRect{};
    for (int i = 0; i < m_iCount; ++i) m_aRects[i] = T_PaneRect{0, i * h, W, i == m_iCount - 1 ? H : (i + 1) * h};
}

std::string sNavigatorCommodityText(const C_SHUTTLE& n) {
    if (bTypedCodeMode(n)) return sCut29(sTypedCode(n));
    const int t = iActiveListType(n);
    if (t == 23 || t == 24) return sCut29(n.GetCurId().sToText());
    return sCut29(T_StockInfoKeys::sKeyText(n.m_CurStock.tKey));
}

// Stores the count less one, which vArrangePanes turns back: three panes are written as 2. Codes
// and texts of panes not shown are written too, so a smaller layout does not lose them, and a pane
// without a navigator keeps the text it had. Having no usable file counts as success.
bool C_MultiTekLayout::bSave() {
    C_IniFile* p = m_pSettings && m_pSettings->bUsable() ? m_pSettings->pFile() : nullptr;
    if (!p) return true;
    p->bSetValue("視窗排列", std::to_string(m_iCount - 1).c_str(), kSection);
    for (int i = 0; i < kMaxPanes; ++i) {
        char szKey[16];
        std::snprintf(szKey, sizeof szKey, "Tek%d", i + 1);
        p->bSetValue(szKey, std::to_string(m_aiCodes[i]).c_str(), kSection);
    }
    for (int i = 0; i < kMaxPanes; ++i) {
        if (m_apNavigators[i]) m_asCommodities[i] = sNavigatorCommodityText(*m_apNavigators[i]);
        char szKey[16];
        std::snprintf(szKey, sizeof szKey, "CZID%d", i + 1);
        p->bSetValue(szKey, m_asCommodities[i].c_str(), kSection);
    }
    if (p->bDirty()) p->bSave();
    return true;
}

void C_MultiTekLayout::vDestroyPanes() {
    for (int i = 0; i < kMaxPanes; ++i) {
        m_apPanes[i].reset();
        m_apNavigators[i].reset();
    }
}

void C_MultiTekLayout::vDrawPaneFrame(int i, int iColour) {
    if (i < 0 || i >= m_iCount) return;
    const T_PaneRect& r = m_aRects[i];
    // The rectangle is in screen coordinates, so the viewport has to cover the whole screen before
    // the frame is drawn.
    vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
    vSetColor(iColour);
    vDrawRectangle(r.left, r.top, r.right - 1, r.bottom - 1);
}

// Only a failing bPrepare makes this false, and the pane then stays in m_apPanes, so the caller
// must act on the result.
bool C_MultiTekLayout::bBuildPane(int i, int iCode, const C_Commodity& o) {
    m_apPanes[i] = std::make_unique<T_MultiTekPane>(i, iCode, m_aRects[i], o, m_bReload);
    FO_TEK_SCREEN* s = m_apPanes[i]->pScreen();
    return !s || s->bPrepare();
}

bool C_MultiTekLayout::bBuildPaneFromText(int i, int iCode) {
    // The old pane goes first, so that it and its successor never hold the same two settings files
    // at once.
    m_apPanes[i].reset();
    m_aiCodes[i] = iCode;
    // A pane with no stored commodity borrows the top pane's, for instance when the layout grows
    // to three and CZID3 is empty.
    if (m_asCommodities[i].empty()) m_asCommodities[i] = m_asCommodities[0];
    const C_Commodity o(m_asCommodities[i].c_str());
    if (!o.bIsValid()) {
        iBugOut(0, "[MultiTek] pane %d: the stored commodity [%s] does not resolve", i + 1, m_asCommodities[i].c_str());
        return false;
    }
    // The navigator has to follow the text, because key handling, bSave and a later chart switch
    // take the pane's commodity from it.
    if (m_apNavigators[i]) {
        vSetNavigatorCommodity(o, *m_apNavigators[i]);
        m_apNavigators[i]->m_iScreenCode = iCode;
    }
    return bBuildPane(i, iCode, o);
}

bool C_MultiTekLayout::bBuildPaneFromNavigator(int i, int iCode) {
    m_apPanes[i].reset();
    // The new code is recorded before anything can fail, so a caller that may go back must keep
    // the old one beforehand, as vSwitchPaneType does.
    m_aiCodes[i] = iCode;
    if (!m_apNavigators[i]) return false;
    const C_Commodity o = oMultiTekLayoutNavigatorCommodity(*m_apNavigators[i]);
    if (!o.bIsValid()) {
        iBugOut(0, "[MultiTek] pane %d: the navigator's commodity does not resolve", i + 1);
        return false;
    }
    return bBuildPane(i, iCode, o);
}

bool C_MultiTekLayout::bPrepare(C_SHUTTLE& rCaller) {
    m_bReload = rCaller.m_bySettingsReload != 0;
    vDestroyPanes();
    for (int i = 0; i < m_iCount; ++i) {
        m_apNavigators[i] = std::make_unique<C_SHUTTLE>(rCaller);
        bool bFromText = false;
        // Without the reload mark every pane shows the caller's commodity. With it, the top pane
        // follows the caller and the lower ones their stored text, if any. After a layout change
        // the top pane needs its text too, because iRun has by then copied the current pane's
        // navigator over the caller's.
        if (m_bReload) bFromText = m_bLayoutChanged || (i > 0 && !m_asCommodities[i].empty());
        const bool bBuilt = bFromText ? bBuildPaneFromText(i, m_aiCodes[i]) : bBuildPaneFromNavigator(i, m_aiCodes[i]);
        if (!bBuilt) return false;
    }
    m_bLayoutChanged = false;
    vDrawPaneFrame(m_iCurrent, 14);
    return true;
}

void C_MultiTekLayout::vSwitchPaneType(int i, int iCode) {
    // A pane whose new chart cannot stand keeps the chart it had: a commodity
    // that no longer resolves leaves the old screen as it is; a new screen
    // that is not ready gives way to the old kind built again.
    const int iOldCode = m_aiCodes[i];
    m_bReload = false;
    // Tested ahead of the build, since bBuildPaneFromNavigator releases the old pane before it
    // looks at the commodity.
    if (!m_apNavigators[i] || !oMultiTekLayoutNavigatorCommodity(*m_apNavigators[i]).bIsValid()) {
        iBugOut(0, "[MultiTek] pane %d: its commodity does not resolve, it keeps chart %d", i + 1, iOldCode);
        if (m_apPanes[i] && m_apPanes[i]->pScreen()) m_apPanes[i]->pScreen()->bPrepare();
        return;
    }
    if (bBuildPaneFromNavigator(i, iCode)) return;
    iBugOut(0, "[MultiTek] pane %d: chart %d is not ready, it shows chart %d again", i + 1, iCode, iOldCode);
    if (!bBuildPaneFromNavigator(i, iOldCode)) iBugOut(0, "[MultiTek] pane %d: chart %d is not ready either", i + 1, iOldCode);
}

int C_MultiTekLayout::iChooseLayout() {
    static const char* const kItems[] = {" 單群組 ", " 雙群組 ", " 三群組 "};
    std::vector<std::string> vTexts(std::begin(kItems), std::end(kItems));
    // The menu gets writable pointers into vTexts, so those strings must stay alive and unchanged
    // until it returns.
    std::vector<char*> vItems;
    for (std::string& s : vTexts) vItems.push_back(s.data());
    int16_t nChanges = 0;
    vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
    // Starting from the outside-click code enters the loop, which shows the menu again until it
    // ends in some other way.
    int r = N_Frame::MENU_CLICK_OUTSIDE;
    while (r == N_Frame::MENU_CLICK_OUTSIDE) r = N_Frame::iShowListMenu(vItems.data(), nullptr, 3, &nChanges);
    return r;
}

int C_MultiTekLayout::iOnKey(int iKey, int* pNext) {
    auto vMoveTo = [&](int iPane) {
        vDrawPaneFrame(m_iCurrent, 0);
        m_iCurrent = iPane;
        vDrawPaneFrame(m_iCurrent, 14);
    };
    if (iKey == KEY_ESC) {
        // The screen to return to follows the current pane's navigator, not the caller's, and
        // typed-code mode again goes before the list type.
        const C_SHUTTLE* n = m_iCurrent < kMaxPanes ? m_apNavigators[m_iCurrent].get() : nullptr;
        int t = n ? iActiveListType(*n) : 0;
        if (n && bTypedCodeMode(*n)) *pNext = 142;
        else if (t == 23 || t == 24) *pNext = 492;
        else if (t == 16) *pNext = 473;
        else *pNext = 145;
        return 3;
    }
    if (iKey == KEY_F8) {  // F8: the full-screen day chart
        *pNext = 172;
        return 3;
    }
    if (iKey == KEY_F9) {  // F9: the full-screen minute chart
        *pNext = 173;
        return 3;
    }
    if (iKey == K_MultiTekLayout("C_TAB")) {
        // The modulo wraps from the last pane to the top one: with three panes, (2 + 1) % 3 is 0.
        if (m_iCount > 0) vMoveTo((m_iCurrent + 1) % m_iCount);
        return 1;
    }
    // Reported as handled, so the pane's screen never receives this key.
    if (iKey == K_MultiTekLayout("C_F6")) return 1;
    if (iKey == K_MultiTekLayout("C_INS")) {
        const int r = iChooseLayout();
        // A menu index is the pane count less one, so picking the layout already shown equals
        // m_iCount - 1 and changes nothing.
        if (r < 0 || r > 2 || r == m_iCount - 1) return 1;
        // The count is set before leaving so that bSave writes it and the next bLoad arranges by
        // it. The current pane is pulled back into range: index 2 becomes 1 when three panes
        // shrink to two.
        m_iCount = r + 1;
        if (m_iCurrent >= m_iCount) m_iCurrent = m_iCount - 1;
        m_bLayoutChanged = true;
        return 2;
    }
    if (iKey == MOUSE_LBUTTON_DOWN) {
        int x = 0, y = 0;
        bGetMousePos(x, y);
        for (int i = 0; i < m_iCount; ++i) {
            if (!m_aRects[i].bHolds(x, y)) continue;
            if (i != m_iCurrent) vMoveTo(i);
            // Returning 0 lets the same click go on to the pane it has just made current.
            return 0;
        }
        return 1;
    }
    return 0;
}

int C_MultiTekLayout::iRun(C_SHUTTLE& rCaller) {
    if (!bPrepare(rCaller)) return SCREEN_QUOTE_MAIN;
    {
        std::string sPanes;
        for (int i = 0; i < m_iCount; ++i) {
            const FO_TEK_SCREEN* s = m_apPanes[i] ? m_apPanes[i]->pScreen() : nullptr;
            sPanes += std::string(" ") + std::to_string(m_aiCodes[i]) + ":" +
                      (s && s->pDoc() ? s->pDoc()->m_oCommodity.sGetCode() : std::string("-"));
        }
        iBugOut(0, "[Tek] 多圖 IN %d%s", m_iCount, sPanes.c_str());
    }
    // The cast reads the code as a signed 16-bit number, so 0xFFB0 compares as -80. The 142 or 145
    // chosen here is only a starting value, which stands until a key handler stores another code.
    const int16_t nWord = static_cast<int16_t>(rCaller.m_CurStock.tKey.wCode());
    int iNext = (nWord == -80 || (nWord >= -64 && nWord <= -46) || (nWord >= -32 && nWord <= -2)) ? 142 : 145;
    for (;;) {
        for (int i = 0; i < m_iCount; ++i)
            if (m_apPanes[i] && m_apPanes[i]->pView()) m_apPanes[i]->pView()->bDispatchEvent();
        int iKey = iPollKey();
        // While no key waits, every shown pane takes its live updates, not just the current one.
        while (iKey == 0) {
            for (int i = 0; i < m_iCount; ++i)
                if (m_apPanes[i] && m_apPanes[i]->pScreen()) m_apPanes[i]->pScreen()->vLiveUpdate();
            bOfferScriptedKey();
            iKey = iPollKey();
        }
        const int r = iOnKey(iKey, &iNext);
        if (r == 2) {
            iNext = 174;
            break;
        }
        if (r == 3) break;
        if (r == 1) continue;
        if (iKey == MOUSE_MOVE) continue;
        // Read after iOnKey, because a click may have changed the current pane.
        const int c = m_iCurrent;
        FO_TEK_SCREEN* s = m_apPanes[c] ? m_apPanes[c]->pScreen() : nullptr;
        if (s && m_apNavigators[c] && s->bProcessKeys(&iKey, *m_apNavigators[c], &iNext)) {
            // A pane asking for 172 or 173 gets its chart swapped in place; the same codes set by
            // F8 and F9 come with result 3 and have already left the loop.
            if (iNext != 172 && iNext != 173) break;
            vSwitchPaneType(c, iNext);
        }
        // The frame lies on the outermost pixels of the pane's own view, so it is drawn again
        // after the screen has handled a key.
        vDrawPaneFrame(m_iCurrent, 14);
    }
    for (int i = 0; i < m_iCount; ++i)
        if (m_apPanes[i] && m_apPanes[i]->pScreen()) vTraceShownBars(*m_apPanes[i]->pScreen(), "多圖");
    // The caller takes over the current pane's navigator, so the next screen opens on the
    // commodity last used there.
    if (m_iCurrent >= 0 && m_iCurrent < kMaxPanes && m_apNavigators[m_iCurrent]) rCaller = *m_apNavigators[m_iCurrent];
    return iNext;
}

// ---- the navigator's commodity ---------------------------------------------

void vSetNavigatorCommodity(const C_Commodity& o, C_SHUTTLE& n) {
    if (o.bIsWeightSector()) {
        // Mode 1 must survive this branch, hence the early return; the other branches end by
        // setting it to 0, as typed-code mode would otherwise hide the commodity they set.
        n.m_iSectorMode = 1;
        n.vSelectNamedList(o.sGetCode().c_str());
        return;
    }
    if (bIsDynamicCommodity(o)) {
        // A kernel that is missing contributes nothing.
        std::vector<T_IdText> vList;
        if (const N_ApKernel::C_ApKernel* pKernels = N_ApKernel::pGetLookupManager()) {
            for (const char* pszKernel : {"國際指數", "國際外匯"}) {
                std::vector<T_NameID> v;
                pKernels->pListOf(pszKernel, v, "", "");
                for (const T_NameID& t : v) vList.emplace_back(t.iID, t.sName);
            }
        }
        // Type 24 is one of the two list types whose commodity is read from the current id, which
        // is why the id is set along with it.
        n.iSetListType(24);
        n.vSetCurId(T_IdText(o.rNameID().iID, o.rNameID().sName));
        n.vSetIdListItems(vList);
    } else {
        if (o.bIsIntlFinance()) n.iSetListType(16);
        n.iSetCurStockKey(o.rLocator());
    }
    n.m_iSectorMode = 0;
    n.m_iSectorIndex = 0;
}

// ---- the entry --------------------------------------------------------------

int iMultiTekMain(C_SHUTTLE& rNavigator) {
    int iResult = 144;
    // Declared outside the try block, so the teardown below also runs after an exception. An
    // exception skips bSave and leads to screen 144.
    auto pLayout = std::make_unique<C_MultiTekLayout>();
    try {
        for (;;) {
            pLayout->bLoad(sTaskFile("multitek.ini"));
            iResult = pLayout->iRun(rNavigator);
            // The program leaving writes no layout on its way out.
            if (!bProgramLeaving()) pLayout->bSave();
            if (iResult != 174) break;
        }
    } catch (const std::exception& e) {
        iBugOut(0, "[MultiTek] Exception %s", e.what());
        iResult = 144;
    } catch (...) {
        iBugOut(0, "[MultiTek] Exception");
        iResult = 144;
    }
    pLayout->vDestroyPanes();
    pLayout.reset();
    // The panes draw through viewports of their own, so the next screen is handed the full one.
    vSetViewPort(0, 0, iGetScreenWidth() - 1, iGetScreenHeight() - 1, 1);
    return iResult;
}
