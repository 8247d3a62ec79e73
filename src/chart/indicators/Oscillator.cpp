/*
 * Gives derived charts a percent range and a shared setup panel, and turns on their reference
 * lines.
 */
#include "chart/indicators/Oscillator.h"

C_OSCILLATOR::C_OSCILLATOR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs,
                           const char* pszName, const char* pszLineSuffix)
    : C_TEKCHART(pDoc, rSection, pArgs, pszName, pszLineSuffix) {
    // Or-ed in, so flags set by the base constructor stay.
    m_dwFlags |= TEK_REFERENCE_LINES;
}

void C_OSCILLATOR::vRecalcRange(int iFirst, int iCount) { vSetPercentRange(iFirst, iCount); }

bool C_OSCILLATOR::bOpenSetup(const T_Rect& rRect) { return bRunSetupPanel(rRect, 5, 1, true); }
