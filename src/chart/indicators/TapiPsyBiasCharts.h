#pragma once
// Three small oscillators: TAPI (chart id 7), the volume over the close;
// PSY (id 8), the share of rising bars over a window in percent (6 and 13
// bars); BIAS (id 9), the close against its average in percent (5 and 22).
#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekChart.h"

class C_TAPI : public C_TEKCHART {
public:
    C_TAPI(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_TAPI() override;
    // No parameters: no panel.
    bool bOpenSetup(const T_Rect& rRect) override;
    // A close of 0 stores the no-value marker, never an infinite quotient.
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_TAPI"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }

private:
    int m_iVolumeField = 4;
};

class C_PSY : public C_TEKCHART {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(2, " PSY", 0) {}
        int iDefaultPeriod(int n) override;
    };
    C_PSY(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_PSY() override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_PSY"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
};

class C_BIAS : public C_TEKCHART {
public:
    C_BIAS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_BIAS() override;
    // Index futures and month-coded commodities step by a tenth of the value
    // step, 0.5 away from zero, whatever the count.
    void vAddGridSteps(int n, T_ScaledValue& rValue) override;
    // The BIAS lines only, not their averages.
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_BIAS"; }
    // Series j < L the BIAS of line j, L + j its average of the close.
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    bool bFuturesSteps() const;

private:
    int iLines() const;
};
