// The display switches of the chart screens: the switch dialog (A_P) and
// the three switches the menus flip directly.
#include "chart/view/TekScreen.h"

#include "chart/framework/TekDoc.h"
#include "chart/view/TekView.h"
#include "display/HighlightStyle.h"
#include "display/KeyNameTable.h"
#include "gui/SwitchDialog.h"
#include "kernel/Commodity.h"
#include "shell/IniRef.h"
#include "shell/SystemConfig.h"

#include <memory>
#include <vector>

namespace {
int K_TekDisplaySwitches(const char* pszName) { return iKeyNameToCodeSafe(pszName); }
constexpr const char* kTekDisplaySwitchesCommon = "通用/一般";

// Any value other than 0 counts as on and becomes 0. The default decides the first flip of an
// absent key: "滑鼠作用" with default 1 is written as 0.
void vFlipSwitch(C_TEK_VIEW& v, const char* pszKey, long lDefault) {
    const long l = lReadInt(v.pTekIni(), kTekDisplaySwitchesCommon, pszKey, 0, lDefault);
    vWriteInt(v.pTekIni(), kTekDisplaySwitchesCommon, pszKey, l == 0 ? 1 : 0);
}
}  // namespace

// Gives -1 for a key that is no switch, 0 when the chart can stay, and 2 with the screen's own
// code in *pNext when it must be built again.
int FO_TEK_SCREEN::iOnSwitchKey(int iKey, int* pNext, C_SHUTTLE& rNavigator) {
    C_TEK_VIEW& v = *m_pView;
    // Turned away before the comparisons, so that 0 cannot match whatever code a key name yields.
    if (iKey == 0) return -1;
    if (iKey == K_TekDisplaySwitches("HIDE_KEY_TEK_DEVIDE")) {
        g_tConfig.bDivUse = !g_tConfig.bDivUse;
        *pNext = m_iScreenCode;
        return 2;
    }
    if (iKey == K_TekDisplaySwitches("HIDE_KEY_SWITCH_KBAR")) {
        vFlipSwitch(v, "模擬K線", 0);
        if (!bProgramLeaving()) v.vSaveSettings();
        *pNext = m_iScreenCode;
        return 2;
    }
    if (iKey == K_TekDisplaySwitches("HIDE_MOUSE_ON_KCHART")) {
        vFlipSwitch(v, "滑鼠作用", 1);
        vSaveChartSettings(v, rNavigator);
        return 0;
    }
    if (iKey == K_TekDisplaySwitches("A_P")) return bDisplaySwitches(rNavigator, pNext) ? 2 : 0;
    return -1;
}

bool FO_TEK_SCREEN::bDisplaySwitches(C_SHUTTLE& rNavigator, int* pNext) {
    using N_DialogBoxes::BoolSetting;
    C_TEK_VIEW& v = *m_pView;
    const std::string sSection = m_pDoc ? m_pDoc->sGetIniSection() : std::string();
    // The settlement price belongs to futures, whose keys are dynamic, and options.
    const bool bSettles = m_pDoc && (m_pDoc->m_oCommodity.rLocator().bIsDynamicKey() || m_pDoc->m_oCommodity.bIsOption()) &&
                          sSection == "日  線";
    const long lSettle = bSettles ? lReadInt(v.pTekIni(), sSection, "顯示結算價", 0, 0) : 0;
    const long lSimulated = lReadInt(v.pTekIni(), kTekDisplaySwitchesCommon, "模擬K線", 0, 0);
    // The order is fixed: changed() below addresses the switches by their position in this list.
    std::vector<std::shared_ptr<BoolSetting>> vSwitches = {
        std::make_shared<BoolSetting>("顯示反白開關", g_iHighlightStyle.load() == 1),
        std::make_shared<BoolSetting>("列印反白開關", v.iGetHighlightOption() == 1),
        std::make_shared<BoolSetting>("除權還原總開關", g_tConfig.bDivUse),
        std::make_shared<BoolSetting>("顯示結算價開關", lSettle != 0),
        std::make_shared<BoolSetting>("模擬K線開關", lSimulated != 0)};
    {
        // The inner block destroys the dialog before the view is marked for redrawing.
        N_DialogBoxes::C_OtherSwitchDialog d;
        if (d.bSetSettings(vSwitches)) d.vRun();
    }
    v.vSet(VIEW_FRAME | VIEW_WINDOW_CHANGED | VIEW_CURSOR_MOVED | VIEW_LINES);
    auto changed = [&](size_t i) { return vSwitches[i]->m_bValue != vSwitches[i]->m_bDefault; };
    bool bRebuild = false;
    if (changed(0)) {
        // The exclusive or swaps styles 1 and 11 (binary 0001 and 1011), and the dialog shows the
        // switch as on for 1.
        g_iHighlightStyle ^= 10;
        bRebuild = true;
    }
    // The print option needs just the captions drawn again, so it asks for no rebuild.
    if (changed(1)) {
        v.vSetHighlightOption(vSwitches[1]->m_bValue ? 1 : 0);
        v.vDrawCaptionsAll(v.iCursor(), v.bIsSet(VIEW_TEXT_MODE));
    }
    if (changed(2)) {
        g_tConfig.bDivUse = !g_tConfig.bDivUse;
        bRebuild = true;
    }
    // The settlement switch is listed for every commodity, but a change counts only where bSettles
    // holds.
    if (changed(3) && bSettles) {
        // Writes the opposite of the value read before the dialog, which is the new state because
        // the switch has changed.
        vWriteInt(v.pTekIni(), sSection, "顯示結算價", lSettle == 0 ? 1 : 0);
        bRebuild = true;
    }
    if (changed(4)) {
        vWriteInt(v.pTekIni(), kTekDisplaySwitchesCommon, "模擬K線", lSimulated == 0 ? 1 : 0);
        bRebuild = true;
    }
    // Comes after all the writes above, so that they are included in what is saved.
    vSaveChartSettings(v, rNavigator);
    // *pNext stays untouched when nothing needs a rebuild.
    if (bRebuild) *pNext = m_iScreenCode;
    return bRebuild;
}
