// Setting groups, the view's part: beside the manager's layout, charts and
// box commodities, a group "自定<N>" keeps the bar periods, the view options,
// the window and the cursor, and the screen code that stored it.
#include "chart/view/TekView.h"

#include "chart/framework/ChartPoint.h"
#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"
#include "display/DrawApi.h"
#include "platform/Big5.h"
#include "shell/IniRef.h"

#include <algorithm>

namespace {

// The section with the period settings in use: saving a group copies them out of it, and loading a
// group copies them back in.
const char* const kTekViewGroupsCommon = "通用/一般";

// An unusable store and a missing key both give empty text, so callers can only treat empty as
// "not stored".
std::string sRead(C_IniRef* p, const std::string& sSection, const char* pszKey) {
    if (!p || !p->bUsable()) return std::string();
    const C_IniSection s(*p, sSection.c_str());
    return sIniGetText(C_IniKey(s, pszKey), "");
}
// A null pszValue is passed on to the store and is how callers drop a key's old text.
void vWrite(C_IniRef* p, const std::string& sSection, const char* pszKey, const char* pszValue) {
    if (!p || !p->bUsable()) return;
    const C_IniSection s(*p, sSection.c_str());
    bIniSetValue(C_IniKey(s, pszKey), pszValue);
}

// The period keys of "通用/一般" a group keeps: key, base, default.
struct T_GroupViewKey {
    const char* pszKey;
    int iBase;
    long lDefault;
};
constexpr T_GroupViewKey kPeriodKeys[] = {
    {"日線類別", 10, 0}, {"日線乘子", 0, 1}, {"分線類別", 10, 3}, {"分線乘子", 0, 1}};

}  // namespace

void C_TEK_VIEW::vSaveSettingGroup(int iGroup, int iScreenCode) {
    C_TEK_CHART_MANAGER::vSaveSettingGroup(iGroup);
    const std::string G = "自定" + std::to_string(iGroup);
    // A key absent from the common section is stored with its default, so the group ends up with a
    // value of its own for each period key.
    for (const T_GroupViewKey& k : kPeriodKeys)
        vWriteInt(m_pTekIni, G, k.pszKey, lReadInt(m_pTekIni, kTekViewGroupsCommon, k.pszKey, k.iBase, k.lDefault));
    vWriteInt(m_pTekIni, G, "隱藏游標", bIsSet(VIEW_CURSOR_HIDDEN) ? 1 : 0);
    vWriteInt(m_pTekIni, G, "隱藏均抵", bIsSet(VIEW_MARKS_HIDDEN) ? 1 : 0);
    vWriteInt(m_pTekIni, G, "圖表文字顯示模式", bIsSet(VIEW_TEXT_MODE) ? 1 : 0);
    vWriteInt(m_pTekIni, G, "游標模式", m_iCursorMode);
    vWriteInt(m_pTekIni, G, "視窗寬度", m_iCount);
    const int n = m_pDoc ? m_pDoc->iGetRecordCount() : 0;
    vWriteInt(m_pTekIni, G, "游標在最後", n > 0 && m_iCursor == n - 1 ? 1 : 0);
    if (n > 0) {
        C_TEK_DOC::T_TimePos t;
        // Positions are kept as time text, since a bar number would point elsewhere once the
        // number of bars differs. The clamp keeps the lookup on a real bar: a cursor of -1 is
        // stored as the time of bar 0.
        m_pDoc->pPosToTime(&t, std::clamp(m_iCursor, 0, n - 1));
        vWrite(m_pTekIni, G, "游標", sChartTimeText(t.first, t.second).c_str());
        m_pDoc->pPosToTime(&t, std::clamp(m_iFirst, 0, n - 1));
        vWrite(m_pTekIni, G, "視窗左界", sChartTimeText(t.first, t.second).c_str());
    } else {
        // No bars, no positions: a group stored before keeps none of its old ones.
        vWrite(m_pTekIni, G, "游標", nullptr);
        vWrite(m_pTekIni, G, "視窗左界", nullptr);
    }
    vWriteInt(m_pTekIni, G, "資料型式", iScreenCode);
}

// Returns 0 when the manager's part fails, otherwise 1 with the cursor hidden and 2 with it shown.
// The settings are copied even after a failure, and they go to ini sections, not to the view's
// members.
int C_TEK_VIEW::iLoadSettingGroup(int iGroup, int* pScreenCode) {
    const int r = C_TEK_CHART_MANAGER::bLoadSettingGroup(iGroup, true) ? 1 : 0;
    const std::string G = "自定" + std::to_string(iGroup);
    for (const T_GroupViewKey& k : kPeriodKeys)
        vWriteInt(m_pTekIni, kTekViewGroupsCommon, k.pszKey, lReadInt(m_pTekIni, G, k.pszKey, k.iBase, k.lDefault));
    std::string S = sRead(m_pTekIni, G, "SectionName");
    S.resize(N_Platform::uBig5CutPos(S, 20));
    if (S.empty()) S = "日  線";
    vClear(VIEW_CURSOR_HIDDEN | VIEW_TEXT_MODE | VIEW_MARKS_HIDDEN);
    // The default window is 96 when the plot is wider than half the screen, else 64: on a screen
    // 1024 wide the half is 511, so a plot of 600 gives 96 and one of 400 gives 64.
    const long lWidth = (iGetScreenWidth() - 1) / 2 < iPlotWidth() ? 96 : 64;
    const T_GroupViewKey kViewKeys[] = {{"隱藏游標", 0, 1},        {"隱藏均抵", 0, 1}, {"圖表文字顯示模式", 0, 1},
                                     {"游標模式", 0, 0},        {"視窗寬度", 0, lWidth},
                                     {"游標在最後", 0, 1}};
    for (const T_GroupViewKey& k : kViewKeys)
        vWriteInt(m_pTekIni, S, k.pszKey, lReadInt(m_pTekIni, G, k.pszKey, k.iBase, k.lDefault));
    // A position the group lacks is dropped from S too, so one left there earlier does not survive
    // the load.
    for (const char* pszKey : {"游標", "視窗左界"}) {
        const std::string v = sRead(m_pTekIni, G, pszKey);
        vWrite(m_pTekIni, S, pszKey, v.empty() ? nullptr : v.c_str());
    }
    if (pScreenCode) *pScreenCode = static_cast<int>(lReadInt(m_pTekIni, G, "資料型式", 10, 172));
    vSet(VIEW_KEEP_OPTIONS);
    if (r != 1) return r;
    return lReadInt(m_pTekIni, S, "隱藏游標", 0, 0) == 1 ? 1 : 2;
}

bool C_TEK_VIEW::bSetChartUserSetLabel(const std::string& sText) {
    if (C_TEKCHART* p = rBox(iCurrentBox()).pChart()) p->vWriteUserSetLabel(sText);
    return true;
}
