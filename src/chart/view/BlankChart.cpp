/*
 * Draws a refusal text where a chart would stand, and builds that text from the months per bar of
 * a month-keyed document.
 */
#include "chart/view/BlankChart.h"

#include "chart/framework/ChartArgs.h"
#include "chart/view/DayDoc.h"

#include <cstdio>

C_BLANK::C_BLANK(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const std::string& sMessage)
    : C_TEKCHART(pDoc, rSection, new C_CHART_ARGS(), "ERROR"), m_sMessage(sMessage) {}

C_BLANK::~C_BLANK() = default;

void C_BLANK::vDrawLines() { vChartText(0, 0, m_sMessage, 15, m_iCharHeight); }

std::string sMonthlyRefusal(const C_TEK_DOC* pDoc, E_MonthlyRule eRule, const char* pszFormat) {
    // The cast of a null document yields null, so that too gives the empty text.
    const auto* p = dynamic_cast<const C_DAY_DOC_MILD*>(pDoc);
    if (!p || p->m_pfnBarKey != &iMonthKey || !pszFormat) return {};
    const int n = p->m_iGroupSize;
    // Twelve months per bar are refused under both rules, three only under kB.
    if (n == 1 || (eRule == E_MonthlyRule::kA && n == 3)) return {};
    char sz[80];
    std::snprintf(sz, sizeof sz, pszFormat, n);
    return sz;
}
