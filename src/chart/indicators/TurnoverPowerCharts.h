#pragma once
// Two volume charts, an averaged line per period: 周轉 (chart id 68, the
// turnover rate: the volume over a hundredth of the share capital) and 力道
// (id 69, the smoothed volume-weighted close change, in hundreds).
#include "chart/framework/ChartArgs.h"
#include "chart/framework/SeriesAverages.h"
#include "chart/framework/TekChart.h"

class C_TURNOVER : public C_TEKCHART {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(3, "", 0) { vSetDefaults(); }
        int iDefaultPeriod(int n) override;
    };
    // The volume of a record over the divisor.
    class FO_TURNOVER : public FO_MA_VALUE {
    public:
        explicit FO_TURNOVER(float fDivisor) : m_fDivisor(fDivisor) {}
        float fGetValue(const T_GRID_REC& r) const override { return r.fVolume / m_fDivisor; }

    private:
        float m_fDivisor;
    };
    C_TURNOVER(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_TURNOVER() override;
    // A stock without a known capital computes nothing: the series keep their values.
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_TURNOVER"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
};

class C_POWER : public C_TEKCHART {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(3, "", 0) { vSetDefaults(); }
        int iDefaultPeriod(int n) override;
    };
    C_POWER(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_POWER() override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_POWER"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    int iWeightField() const { return m_iWeightField; }

private:
    int m_iWeightField = 4;
};
