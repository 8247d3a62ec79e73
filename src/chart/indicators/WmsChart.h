#pragma once
// The Williams overbought/oversold chart WMS (chart id 16): per line, where
// the close stands below the highest high of its window, as a percentage of
// the window's range, on a fixed 0-100 scale turned upside down (0 at the
// top).
#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekChart.h"

class C_WMS : public C_TEKCHART {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(2, "% WMS", 0) { vSetDefaults(); }
        int iDefaultPeriod(int n) override;
    };
    C_WMS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_WMS() override;

    double dValueToY(float fValue) override;
    float dYToValue(int iRow, int iFlag) override;
    void vAddGridSteps(int n, T_ScaledValue& rValue) override;
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_WMS"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
};
