// The miscellaneous settings dialog of the chart screens (A_X): the
// overlays of box 0 and their charts, the S_LEFT/S_RIGHT step and the 赤隼
// stock count; and the overlay chooser over the indicator menu.
#include "chart/view/ChartCatalogue.h"
#include "chart/view/CentredWindow.h"
#include "chart/view/ChartMenus.h"
#include "chart/view/TekScreen.h"

#include "chart/framework/TekDoc.h"
#include "chart/view/TekView.h"
#include "display/DrawApi.h"
#include "display/HighlightStyle.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/KeyNameTable.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "foundation/IniFile.h"
#include "frame/ScreenHelpers.h"
#include "platform/Big5.h"
#include "shell/IniRef.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
constexpr const char* kTekSettingsDialogCommon = "通用/一般";
const char* const kOverlayKeys[4] = {"疊圖一", "疊圖二", "疊圖三", "疊圖四"};
const char* const kLabels[7] = {"重疊圖", "疊圖一", "疊圖二", "疊圖三", "疊圖四", "Shift+左右移動量", "赤隼公式計算支數"};

// An empty text and any text atoi reads as 0 are treated alike, so "000" gets the default just as
// "" does.
bool bEmptyOrZero(const std::string& s) { return s.empty() || std::atoi(s.c_str()) == 0; }
}  // namespace

// This base version finds no definition and leaves the name argument untouched, so
// vLoadOverlayUserChart adds no entry and the overlay keeps its catalogue name. The static flag
// limits the trace to one line, as the dialog may ask again on each repaint.
bool I_TekScreenServices::bLoadUserChartDefinition(const std::string&, std::string&) {
    static bool s_bTraced = false;
    if (!s_bTraced) iBugOut(0, "[Tek] not attached: the user-chart definitions");
    s_bTraced = true;
    return false;
}

void FO_TEK_SCREEN::vReadMiscSettings(T_MiscSettings& t) {
    C_IniRef* p = m_pView->pTekIni();
    const std::string sSection = m_pDoc ? m_pDoc->sGetIniSection() : std::string();
    t.bOverlays = lReadInt(p, kTekSettingsDialogCommon, "重疊圖", 10, 0) != 0;
    // The ini holds the chart id plus one, so a missing key reads as 0 and becomes -1, meaning no
    // overlay. A stored 222 gives id 221, the user chart.
    for (int k = 0; k < 4; ++k) t.aiOverlay[k] = static_cast<int>(lReadInt(p, sSection, kOverlayKeys[k], 10, 0)) - 1;
    const long lStep = lReadInt(p, kTekSettingsDialogCommon, "Shift+左右移動量", 10, 0);
    // A missing or zero step is shown as 10, while a field the user empties becomes 1 when it is
    // left or saved.
    t.sShiftStep = std::to_string(lStep == 0 ? 10 : lStep);
    // The cast keeps the low 16 bits: a stored 65566 would show as 30.
    t.sFalconCount = std::to_string(static_cast<uint16_t>(lReadInt(p, kTekSettingsDialogCommon, "赤隼公式計算支數", 10, 0)));
}

void FO_TEK_SCREEN::vSaveMiscSettings(const T_MiscSettings& t) {
    C_IniRef* p = m_pView->pTekIni();
    const std::string sSection = m_pDoc ? m_pDoc->sGetIniSection() : std::string();
    vWriteInt(p, kTekSettingsDialogCommon, "重疊圖", t.bOverlays ? 1 : 0);
    // The four overlays belong to the document's own section, while the switch, the step and the
    // stock count are shared by all documents through the common section.
    for (int k = 0; k < 4; ++k) {
        vWriteInt(p, sSection, kOverlayKeys[k], t.aiOverlay[k] + 1);
        if (t.aiOverlay[k] == 221) vApplyOverlayUserChart(k);
    }
    // Enter does not pass through leaveRow, so the defaults for an empty or zero number have to be
    // applied again here.
    vWriteInt(p, kTekSettingsDialogCommon, "Shift+左右移動量", bEmptyOrZero(t.sShiftStep) ? 1 : std::atoi(t.sShiftStep.c_str()));
    vWriteInt(p, kTekSettingsDialogCommon, "赤隼公式計算支數", bEmptyOrZero(t.sFalconCount) ? 30 : std::atoi(t.sFalconCount.c_str()));
    // The file is written at once only if it has changes and the program is not already shutting
    // down.
    if (p && p->pFile() && p->pFile()->bDirty() && !bProgramLeaving()) p->pFile()->bSave();
}

// Returns 0 to stay in the dialog, 1 to save and 2 to abandon. Edits go to t alone, except that
// choosing a user chart also changes m_sUserChartFile and the overlay map, which Esc does not roll
// back.
int FO_TEK_SCREEN::iMiscSettingsKey(T_MiscSettings& t, int iKey) {
    // Leaving a number row fills an empty or zero text with its default.
    auto leaveRow = [&] {
        if (t.iRow == 5 && bEmptyOrZero(t.sShiftStep)) t.sShiftStep = "1";
        if (t.iRow == 6 && bEmptyOrZero(t.sFalconCount)) t.sFalconCount = "30";
    };
    // Null on rows 0 to 4, which makes digits and Backspace do nothing there.
    std::string* pText = t.iRow == 5 ? &t.sShiftStep : t.iRow == 6 ? &t.sFalconCount : nullptr;
    if (iKey == KEY_UP || iKey == KEY_LEFT) {
        leaveRow();
        // Adding 6 modulo 7 steps up one row without going negative: row 0 goes to 6 and row 3 to
        // 2.
        t.iRow = (t.iRow + 6) % 7;
    } else if (iKey == KEY_DOWN || iKey == KEY_RIGHT) {
        leaveRow();
        t.iRow = (t.iRow + 1) % 7;
    } else if (iKey == KEY_PGUP) {
        if (t.iRow == 0) t.bOverlays = true;
        else if (t.iRow <= 4) {
            const int iId = iChooseOverlayChart();
            // -1 means the chooser was left without a chart, so the old overlay stays.
            if (iId != -1) {
                t.aiOverlay[t.iRow - 1] = iId;
                if (iId == 221) vLoadOverlayUserChart(t.iRow);
            }
        }
    } else if (iKey == KEY_PGDN) {
        if (t.iRow == 0) t.bOverlays = false;
        else if (t.iRow <= 4) t.aiOverlay[t.iRow - 1] = -1;
    } else if (iKey == KEY_BACKSPACE) {
        if (pText && !pText->empty()) pText->pop_back();
    } else if (iKey >= '0' && iKey <= '9') {
        // Typing stops at four characters, so a typed number is at most 9999. A longer text read
        // from the ini must first be shortened with Backspace.
        if (pText && pText->size() < 4) *pText += static_cast<char>(iKey);
    } else if (iKey == KEY_ESC || iKey == KEY_CLOSING) {
        return 2;
    } else if (iKey == KEY_ENTER) {
        return 1;
    }
    return 0;
}

std::string FO_TEK_SCREEN::sOverlayName(const std::string& sCatalogueName, int iIndex) {
    // The map is keyed 1 to 4 while iIndex runs 0 to 3. A failed load adds no entry, so the lookup
    // is tried again on the next repaint.
    if (!m_mOverlayUserCharts.count(iIndex + 1)) {
        m_pView->sGetOverlayUserSetLabel(iIndex, m_sUserChartFile);
        vLoadOverlayUserChart(iIndex + 1);
    }
    const auto it = m_mOverlayUserCharts.find(iIndex + 1);
    if (it == m_mOverlayUserCharts.end() || it->second.sName.empty()) return sCatalogueName;
    char sz[100];
    std::snprintf(sz, sizeof sz, "%s: %s", sCatalogueName.c_str(), it->second.sName.c_str());
    // A Big5 character takes two bytes, so the length comes from uBig5CutPos rather than a plain
    // cut that could split one.
    m_sOverlayName = std::string(sz, N_Platform::uBig5CutPos(sz, 99));
    return m_sOverlayName;
}

void FO_TEK_SCREEN::vLoadOverlayUserChart(int iOverlay) {
    std::string sName;
    if (m_sUserChartFile.empty() || !rTekScreenServices().bLoadUserChartDefinition(m_sUserChartFile, sName)) return;
    // The entry is created only after the definition has loaded; a key in the map therefore means
    // there is a file to apply on saving.
    T_OverlayUserChart& r = m_mOverlayUserCharts[iOverlay];
    r.sFile = m_sUserChartFile.substr(0, 259);
    r.sName = sName.substr(0, N_Platform::uBig5CutPos(sName, 32));
}

void FO_TEK_SCREEN::vApplyOverlayUserChart(int iIndex) {
    const auto it = m_mOverlayUserCharts.find(iIndex + 1);
    // Without a loaded entry the label held by the view is left as it is.
    if (it != m_mOverlayUserCharts.end()) m_pView->vSetOverlayUserSetLabel(iIndex, it->second.sFile);
}

int FO_TEK_SCREEN::iChooseOverlayChart() {
    int iKey = m_pView->iIndicatorMenu();
    for (;;) {
        // A key that has a menu text opens a further menu; the loop ends at the first key without
        // one, which is then looked up as a chart. Key 0 from any of these menus cancels the whole
        // choice.
        const std::string sMenu = sDataSourceMenuText(iKey, false);
        if (sMenu.empty()) break;
        iKey = iRunChartMenu(sMenu);
        if (iKey == 0) return -1;
    }
    // The user chart is picked before returning, because the caller loads its definition from
    // m_sUserChartFile next.
    if (iKey == 'Z' || iKey == 'z') rTekScreenServices().bChooseUserChart(-1, m_sUserChartFile);
    return iCatalogueChartOfKey(iKey);
}

void FO_TEK_SCREEN::vMiscSettingsDialog() {
    const int F = iGetFontSize(), SW = iGetScreenWidth(), SH = iGetScreenHeight();
    // The box is cut to the screen if the font is large: with F = 24 it wants 816 by 336 pixels.
    const int w = std::min(SW, 34 * F), h = std::min(SH, 12 * F + 48);
    const T_CentredWindow win(w, h);
    const int x1 = win.x1, y1 = win.y1, x2 = win.x2, y2 = win.y2;
    N_Frame::vDrawBoxWithFill(x1, y1, x2, y2, 0, true);
    vDrawRectangleColor(x1 + 2, y1 + 2, x2 - 2, y2 - 2, 15);
    const int xLabel = x1 + F, xValue = x1 + 12 * F, yRow = y1 + 2 * F + F / 2;
    vTextOut(x1 + (w - 18 * F / 2) / 2, y1 + F / 2, "技 術 分 析 雜 項 設 定", 15);
    for (int i = 0; i < 7; ++i) vTextOut(xLabel, yRow + i * (F + 4), kLabels[i], 14);
    vTextOut(x1 + F, y2 - F - 6, "Enter儲存離開,Esc放棄離開", 15);
    T_MiscSettings t;
    vReadMiscSettings(t);
    auto value = [&](int i) -> std::string {
        if (i == 0) return t.bOverlays ? "開" : "關";
        if (i == 5) return t.sShiftStep;
        if (i == 6) return t.sFalconCount;
        const int iId = t.aiOverlay[i - 1];
        if (iId == -1) return "無";
        const char* p = pszCatalogueName(iId);
        // An id the catalogue does not know shows as none.
        if (!p) return "無";
        return iId == 221 ? sOverlayName(p, i - 1) : std::string(p);
    };
    for (int r = 0;;) {
        for (int i = 0; i < 7; ++i) {
            const int y = yRow + i * (F + 4);
            vSetFillStyle(i == t.iRow ? g_iHighlightStyle.load() : 1, i == t.iRow ? 1 : 0, 0, 0);
            // The bar is repainted on each pass, so a shorter value leaves nothing of the longer
            // one before it.
            vDrawBar(xValue - 2, y - 1, x2 - F, y + F);
            vTextOut(xValue, y, value(i), i == t.iRow ? 15 : 11);
        }
        const char* pszHint = t.iRow == 0 ? "PgUp開,PgDn關" : t.iRow <= 4 ? "PgUp新增,PgDn移除" : "Backspace清除";
        vSetFillStyle(1, 0, 0, 0);
        vDrawBar(x1 + F, y2 - 2 * F - 10, x2 - F, y2 - F - 8);
        vTextOut(x1 + F, y2 - 2 * F - 10, pszHint, 10);
        vFlushScreen();
        r = iMiscSettingsKey(t, iWaitKey());
        // Only result 1 writes the settings; both results then leave the loop and reach vRestore.
        if (r == 1) vSaveMiscSettings(t);
        if (r != 0) break;
    }
    win.vRestore();
}
