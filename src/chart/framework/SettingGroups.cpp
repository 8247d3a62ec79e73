// Setting groups, the manager's part: storing copies the layout, the display
// type and options, every box's chart id, commodity and parameters from the
// document's section to the group "自定<N>"; recalling copies them from the
// group into the section it names, where the next document step builds them.
#include "chart/framework/ChartManager.h"

#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekChart.h"
#include "chart/framework/TekDoc.h"
#include "kernel/Commodity.h"
#include "platform/Big5.h"
#include "shell/IniRef.h"

#include <cstdio>

namespace {

// Cuts where uBig5CutPos says for uBytes and not at uBytes itself, since a Big5 character can take
// two bytes.
std::string sSettingGroupsCut(const std::string& s, size_t uBytes) { return s.substr(0, N_Platform::uBig5CutPos(s, uBytes)); }

std::string sGroupSection(int iGroup) { return "自定" + std::to_string(iGroup); }
std::string sBoxSection(const std::string& s, int iBox) { return s + "~圖" + std::to_string(iBox + 1); }
// Box 0 of group 2 for section "日  線" gives "自定2~日  線~圖1": the group's parameters are kept apart
// for each document section.
std::string sGroupBoxSection(int iGroup, const std::string& s, int iBox) {
    return sGroupSection(iGroup) + "~" + s + "~圖" + std::to_string(iBox + 1);
}
// Holds no document section, so the self-set label is stored once per group and box.
std::string sGroupUserSection(int iGroup, int iBox) { return sGroupSection(iGroup) + "~圖" + std::to_string(iBox + 1); }
std::string sNumbered(const char* pszKey, int iBox) { return pszKey + std::to_string(iBox + 1); }

// An unusable INI reads as empty text, which callers can't tell from an empty value.
std::string sRead(C_IniRef* p, const std::string& sSection, const std::string& sKey) {
    if (!p || !p->bUsable()) return std::string();
    const C_IniSection s(*p, sSection.c_str());
    return sIniGetText(C_IniKey(s, sKey.c_str()), "");
}
// A null pszValue removes the key.
void vWrite(C_IniRef* p, const std::string& sSection, const std::string& sKey, const char* pszValue) {
    if (!p || !p->bUsable()) return;
    const C_IniSection s(*p, sSection.c_str());
    bIniSetValue(C_IniKey(s, sKey.c_str()), pszValue);
}
// With bStrict an unusable INI gives -1 and not the default; bLoadSettingGroup looks for that -1
// to recognise an incomplete group.
int32_t lGet(C_IniRef* p, const std::string& sSection, const char* pszKey, int iBase, int32_t lDefault, bool bStrict) {
    if (!p || !p->bUsable()) return bStrict ? -1 : lDefault;
    const C_IniSection s(*p, sSection.c_str());
    return lIniGetInt(C_IniKey(s, pszKey), iBase, lDefault, bStrict);
}

// The layout and option keys a group must hold, with their bases and
// defaults; "顯示日期線" is copied but not checked.
struct T_GroupKey {
    const char* pszKey;
    int iBase;
    int32_t lDefault;
    bool bChecked;
};
// bLoadSettingGroup walks this table for its copy, check and repair passes, so an entry added here
// is recalled, but it is stored only if vSaveSettingGroup writes it too.
constexpr T_GroupKey kGroupKeys[] = {
    {"視窗格局", 10, 3, true},   {"顯示型式", 10, 0, true},   {"多股分析反白", 0, 1, true},
    {"顯示刻度線", 0, 1, true},  {"顯示日期線", 0, 1, false}, {"對數座標", 0, 0, true},
    {"百分比座標", 0, 0, true},  {"較寬圖形", 0, 0, true},
};

}  // namespace

// Gates the "顯示結算價" key in both storing and recalling, which also require the section "日  線".
// Without a document it is false.
bool C_TEK_CHART_MANAGER::bReadsSettlement() const {
    if (!m_pDoc) return false;
    const C_Commodity& o = m_pDoc->m_oCommodity;
    return o.rLocator().bIsDynamicKey() || o.bIsOption();
}

void C_TEK_CHART_MANAGER::vSaveUserChartLabel(const std::string& s, int iGroup, int i) {
    const std::string v = sSettingGroupsCut(sRead(m_pTekIni, sBoxSection(s, i), sChartArgsKey("自設")), 98);
    vWrite(m_pTekIni, sGroupUserSection(iGroup, i), sChartArgsKey("自設"), v.c_str());
}

// Updates the INI and, when the box holds a chart, the box itself, so the label in memory matches
// the file. The test i < 12 guards the box array.
void C_TEK_CHART_MANAGER::vLoadUserChartLabel(const std::string& s, int iGroup, int i) {
    const std::string v = sSettingGroupsCut(sRead(m_pTekIni, sGroupUserSection(iGroup, i), sChartArgsKey("自設")), 98);
    vWrite(m_pTekIni, sBoxSection(s, i), sChartArgsKey("自設"), v.c_str());
    if (i < 12 && m_aBoxes[i].pChart()) m_aBoxes[i].vSetUserSetLabel(v);
}

// The key is built from the name of the chart in the box, so a box without a chart stores nothing.
// An empty text in the section returns early and leaves what the group already holds.
void C_TEK_CHART_MANAGER::vSaveBoxArgs(const std::string& s, int iGroup, int i) {
    C_TEKCHART* p = i < 12 ? m_aBoxes[i].pChart() : nullptr;
    if (!p) return;
    const std::string sKey = sChartArgsKey(p->sGetName().c_str());
    const std::string v = sSettingGroupsCut(sRead(m_pTekIni, sBoxSection(s, i), sKey), 98);
    if (v.empty()) return;
    const std::string sGroupBox = sGroupBoxSection(iGroup, s, i);
    vWrite(m_pTekIni, sGroupBox, sKey, nullptr);
    vWrite(m_pTekIni, sGroupBox, sKey, v.c_str());
}

// Mirror of vSaveBoxArgs: the key comes from the chart the box holds at the time of the call, and
// an empty text in the group leaves the section's parameters as they are.
void C_TEK_CHART_MANAGER::vLoadBoxArgs(const std::string& s, int iGroup, int i) {
    C_TEKCHART* p = i < 12 ? m_aBoxes[i].pChart() : nullptr;
    if (!p) return;
    const std::string sKey = sChartArgsKey(p->sGetName().c_str());
    const std::string v = sSettingGroupsCut(sRead(m_pTekIni, sGroupBoxSection(iGroup, s, i), sKey), 98);
    if (v.empty()) return;
    vWrite(m_pTekIni, sBoxSection(s, i), sKey, nullptr);
    vWrite(m_pTekIni, sBoxSection(s, i), sKey, v.c_str());
}

// Values come from two places: grid lines, log scale, percent and width from the manager's current
// flags, the rest from the document's section. The section's name is stored as well, because
// bLoadSettingGroup uses it to choose where to write.
void C_TEK_CHART_MANAGER::vSaveSettingGroup(int iGroup) {
    const std::string C = sDocSection();
    const std::string G = sGroupSection(iGroup);
    vWrite(m_pTekIni, G, "SectionName", sSettingGroupsCut(C, 19).c_str());
    vWriteInt(m_pTekIni, G, "多股分析反白", lReadInt(m_pTekIni, C, "多股分析反白", 0, 1));
    vWriteInt(m_pTekIni, G, "視窗格局", lReadInt(m_pTekIni, C, "視窗格局", 10, 3));
    vWriteInt(m_pTekIni, G, "顯示型式", lReadInt(m_pTekIni, C, "顯示型式", 10, 0));
    vWriteInt(m_pTekIni, G, "顯示刻度線", bIsSet(MGR_GRID_LINES) ? 1 : 0);
    vWriteInt(m_pTekIni, G, "顯示日期線", lReadInt(m_pTekIni, C, "顯示日期線", 0, 1));
    vWriteInt(m_pTekIni, G, "對數座標", bIsSet(MGR_LOG_SCALE) ? 1 : 0);
    vWriteInt(m_pTekIni, G, "百分比座標", bIsSet(MGR_PERCENT) ? 1 : 0);
    vWriteInt(m_pTekIni, G, "較寬圖形", bIsSet(MGR_WIDER) ? 1 : 0);
    if (bReadsSettlement() && C == "日  線")
        vWriteInt(m_pTekIni, G, "顯示結算價", lReadInt(m_pTekIni, C, "顯示結算價", 0, 0));
    for (int i = 0; i < m_iBoxCount && i < 12; ++i) {
        const std::string sChart = sNumbered("視窗_", i);
        const long lId = lReadInt(m_pTekIni, C, sChart.c_str(), 0, iGetDefaultChartId(i));
        vWriteInt(m_pTekIni, G, sChart.c_str(), lId);
        // Chart id 221 carries a self-set label under its own key, which vSaveBoxArgs doesn't
        // copy.
        if (lId == 221) vSaveUserChartLabel(C, iGroup, i);
        vSaveBoxArgs(C, iGroup, i);
        const std::string sData = sNumbered("視窗資料_", i);
        vWrite(m_pTekIni, G, sData, sSettingGroupsCut(sRead(m_pTekIni, C, sData), 19).c_str());
    }
}

// Works in two passes when bStrict is set. The first copies the group's values with -1 standing
// for one that can't be read; if a checked key then reads -1 in the section, the second pass
// writes the checked keys again with their defaults allowed. The result is false in that case,
// though the section has been filled and the boxes are still recalled.
bool C_TEK_CHART_MANAGER::bLoadSettingGroup(int iGroup, bool bStrict) {
    const std::string G = sGroupSection(iGroup);
    std::string S = sSettingGroupsCut(sRead(m_pTekIni, G, "SectionName"), 19);
    // A group without a stored section name is recalled into "日  線".
    if (S.empty()) S = "日  線";
    for (const T_GroupKey& k : kGroupKeys)
        vWriteInt(m_pTekIni, S, k.pszKey, lGet(m_pTekIni, G, k.pszKey, k.iBase, k.lDefault, bStrict));
    bool bComplete = true;
    for (const T_GroupKey& k : kGroupKeys)
        if (k.bChecked && lReadInt(m_pTekIni, S, k.pszKey, 0, 0) == -1) bComplete = false;
    if (!bComplete) {
        for (const T_GroupKey& k : kGroupKeys)
            if (k.bChecked)
                vWriteInt(m_pTekIni, S, k.pszKey, lGet(m_pTekIni, G, k.pszKey, k.iBase, k.lDefault, false));
    }
    // The layout value is one less than the number of boxes: the default 3 gives 4. It must be
    // read after the repair above, since a leftover -1 would give 0 boxes and recall none.
    const int n = static_cast<int>(lReadInt(m_pTekIni, S, "視窗格局", 10, 3)) + 1;
    // Read without bStrict, so a missing value becomes 0 and doesn't make the group count as
    // incomplete.
    if (bReadsSettlement() && S == "日  線")
        vWriteInt(m_pTekIni, S, "顯示結算價", lGet(m_pTekIni, G, "顯示結算價", 0, 0, false));
    for (int i = 0; i < n && i < 12; ++i) {
        const std::string sChart = sNumbered("視窗_", i);
        // A box the group has no id for gets the manager's default chart for that position.
        const long lId = lReadInt(m_pTekIni, G, sChart.c_str(), 0, iGetDefaultChartId(i));
        vWriteInt(m_pTekIni, S, sChart.c_str(), lId);
        if (lId == 221) vLoadUserChartLabel(S, iGroup, i);
        vLoadBoxArgs(S, iGroup, i);
        const std::string sData = sNumbered("視窗資料_", i);
        vWrite(m_pTekIni, S, sData, sSettingGroupsCut(sRead(m_pTekIni, G, sData), 19).c_str());
    }
    return bComplete;
}
