#pragma once
// The directional movement chart (chart id 14, "DMI"): +DI, -DI, ADX and
// ADXR of one period (14), always computed from bar 0.
#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekChart.h"

class C_DMI : public C_TEKCHART {
public:
    // Four lines of one period; the panel edits line 3's and copies it.
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(4, " DMI", 0) {}
        int iDefaultPeriod(int) override { return 14; }
        int iDefaultExtra(int) override { return 14; }
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
    };

    enum : int { PLUS_DI = 0, MINUS_DI = 1, ADX = 2, ADXR = 3, SERIES = 4 };

    // Throws EXP_CHART_ARGS when the loaded vector is empty.
    C_DMI(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_DMI() override;

    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    // Colour 9 for a line beyond the vector's lines.
    int iGetLineColour(int n) override;
    // Always from bar 0, whatever the first bar asked.
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_DMI"; }

    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    const std::vector<std::string>& rCaptions() const { return m_vsLabels; }
    // After an accepted panel: lines 0-2 take line 3's period.
    void vCopyPanelPeriod();
};
