// The price charts' parameter panel and the setup operation that runs it.
#include "chart/framework/PriceChartSetup.h"

#include "chart/framework/ChartArgs.h"
#include "shell/IniRef.h"

#include <cstdlib>

namespace {
constexpr const char* kszCommon = "通用/一般";
constexpr const char* kszCursorKey = "游標位置";
constexpr const char* kszModeRow = "-\t游標位置切換";

// A key's number as the panel reads it: at most 20 characters, 0 when absent
// or not a number.
int iReadNumber(const C_IniKey& rKey, bool& bEmpty) {
    // bEmpty separates a missing entry from a stored 0, which atoi alone cannot do. Leading digits
    // count: "12abc" reads as 12.
    std::string s = sIniGetText(rKey, "");
    if (s.size() > 20) s.resize(20);
    bEmpty = s.empty();
    return std::atoi(s.c_str());
}
}  // namespace

// Modes 0 and 1, and every value outside 2 to 4, take the default suffix.
const char* C_PRICE_INDEXED_CHART::FO_SETUP::pszModeSuffix(int iMode) {
    switch (iMode) {
        case 2: return " 低";
        case 3: return " 開";
        case 4: return " 收";
        default: return " 高";
    }
}

// Builds the legend rows and reads the starting values for the panel. Without a section nothing is
// read: the MA switch counts as on and m_iResult keeps the value the base class left.
C_PRICE_INDEXED_CHART::FO_SETUP::FO_SETUP(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName,
                                          const T_IniSectionRef* pSection, int iMaxLines, int iMinLines)
    : FO_CHART_SETUP(pArgs, rArea, sName, pSection, iMaxLines, iMinLines, true), m_sChartName(sName) {
    m_vLegend.push_back("+\tMA/EMA切換");
    if (bSwitchesTrendLines(m_sChartName)) m_vLegend.push_back("/\t長多空/短多空切換");
    bool bEmpty = true;
    int iShowMa = 1;
    if (m_sChartName == "K") {
        iShowMa = pSection ? iReadNumber(C_IniKey(*pSection, "MA顯示"), bEmpty) : 0;
        // A missing entry means shown; only an entry that reads as 0 hides the averages.
        m_vLegend.push_back(bEmpty || iShowMa != 0 ? "=\tMA顯示切換   顯示" : "=\tMA顯示切換 不顯示");
        m_vLegend.push_back("T\t線圖粗細");
    }
    if (pSection) {
        const C_IniSection tCommon(pSection->rRef(), kszCommon);
        bool bNone = true;
        m_iResult = iReadNumber(C_IniKey(tCommon, kszCursorKey), bNone);
    }
    // This row must stay the last one, because iOnKey rewrites m_vLegend.back() when the mode
    // changes.
    m_vLegend.push_back(std::string(kszModeRow) + pszModeSuffix(m_iResult));
    // The switch as the K chart reads it; the other charts keep it on and
    // never write it.
    m_bShowMa = bEmpty || iShowMa != 0;
    // Called once the legend is complete, so that every row is there when the width is worked out.
    vCalcWidth();
}

C_PRICE_INDEXED_CHART::FO_SETUP::~FO_SETUP() = default;

// Handles the two keys this panel adds and passes the others to the base class. '+' toggles the
// average line of the current row and redraws that row; with no row selected or no arguments it
// does nothing.
int C_PRICE_INDEXED_CHART::FO_SETUP::iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) {
    switch (iKey) {
        case '+':
            if (m_pArgs && iRow >= 0) {
                if (m_pArgs->bIsAverageLine(iRow)) m_pArgs->vClearAverageLine(iRow);
                else m_pArgs->vSetAverageLine(iRow);
                vDrawRow(iRow);
            }
            return 0;
        case '-':
            ++m_iResult;
            // The mode cycles 1, 2, 3, 4 and back to 1; a start value of 0 or one out of range
            // also lands on 1, except that a negative or oversized one needs no extra key press.
            if (m_iResult < 1 || m_iResult > 4) m_iResult = 1;
            m_vLegend.back() = std::string(kszModeRow) + pszModeSuffix(m_iResult);
            return 0;
        default: return FO_CHART_SETUP::iOnKey(iKey, iRow, pszEntry, uEntrySize);
    }
}

// Gives the panel the stored mode through m_iResult and runs it. A positive result becomes the new
// mode, while zero or a negative one keeps the mode just read. The mode is written back in every
// case, and only a result of 0 returns false.
bool C_PRICE_INDEXED_CHART::bRunPanelWithCursorMode(FO_CHART_SETUP& rPanel) {
    const C_IniSection tCommon(m_tSection.rRef(), kszCommon);
    bool bEmpty = true;
    m_iCursorMode = iReadNumber(C_IniKey(tCommon, kszCursorKey), bEmpty);
    rPanel.m_iResult = m_iCursorMode;
    const int iResult = iRunSetupPanel(rPanel);
    if (iResult > 0) m_iCursorMode = iResult;
    C_IniKey(tCommon, kszCursorKey).bWriteInt(m_iCursorMode);
    return iResult != 0;
}

bool C_PRICE_INDEXED_CHART::bRunPriceSetup(const T_Rect& rRect, int iMaxLines, int iMinLines,
                                           const std::string& sPanelName) {
    if (!m_pArgs) return false;
    // The panel works on the chart's own argument object, so its edits apply to m_pArgs directly.
    // An empty panel name falls back to the chart's m_sName, and that name decides which legend
    // rows appear.
    FO_SETUP oPanel(m_pArgs.get(), rRect, sPanelName.empty() ? m_sName : sPanelName, &m_tSection, iMaxLines,
                    iMinLines);
    return bRunPanelWithCursorMode(oPanel);
}
