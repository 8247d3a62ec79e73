#pragma once
// What the oscillators of this library share: the fixed 0-100 value range
// with the reference lines at 20, 50 and 80, and the common parameter panel
// of one to five lines.
#include "chart/framework/TekChart.h"

class C_OSCILLATOR : public C_TEKCHART {
public:
    C_OSCILLATOR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, const char* pszName,
                 const char* pszLineSuffix);

    // The visible bars, and the range fixed at 0 to 100: the series never widen it.
    void vRecalcRange(int iFirst, int iCount) override;
    // The common oscillator panel: one to five lines, lines changeable.
    bool bOpenSetup(const T_Rect& rRect) override;
};
