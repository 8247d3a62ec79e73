#pragma once
// The blank chart a box gets instead of a chart the document's period does
// not allow: it draws its message at the top left in colour 15 and nothing
// else. The monthly rules decide it for the fundamentals charts: on a
// month-based document (month, quarter and year lines and their multiples)
// rule A allows 1 and 3 months per bar, rule B only 1; day and week
// documents always get the chart.
#include "chart/framework/TekChart.h"

#include <string>

class C_BLANK : public C_TEKCHART {
public:
    C_BLANK(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const std::string& sMessage);
    ~C_BLANK() override;

    void vWriteUserSetLabel(const std::string&) override {}
    std::string sReadUserSetLabel() override { return {}; }
    void vGetCursorValue(int, int, T_ScaledValue&) override {}
    void vAddGridSteps(int, T_ScaledValue&) override {}
    void vRecalcRange(int, int) override {}
    void vDrawCaptions(int, int, int) override {}
    void vCompute(int) override {}
    void vCalcScale(int, int) override {}
    double dValueToY(float) override { return 0; }
    bool bOpenSetup(const T_Rect&) override { return false; }
    void vDrawLines() override;
    void vShowDateLabels(bool) override {}
    void vShowGridLines(bool) override {}
    void vShowValueLabels(bool) override {}
    bool bChangeMargin(int) override { return false; }
    const char* pszClassName() const override { return "C_BLANK"; }

    const std::string& sMessage() const { return m_sMessage; }

private:
    std::string m_sMessage;
};

enum class E_MonthlyRule { kA, kB };
// The refusal message (its format takes the months per bar) when the
// document's period refuses the chart under the rule; empty when the chart
// is built.
std::string sMonthlyRefusal(const C_TEK_DOC* pDoc, E_MonthlyRule eRule, const char* pszFormat);
