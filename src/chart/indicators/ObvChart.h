#pragma once
// The on-balance-volume chart (chart id 3, "OBV"): the running total of the
// volume of rising bars less that of falling bars, in hundreds (stored, not
// drawn), and its averages over 5 and 22 bars by default.
#include "chart/framework/TekChart.h"

#include <vector>

class C_OBV : public C_TEKCHART {
public:
    C_OBV(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_OBV() override;

    // The range starts inverted, so the first widening takes the extremes.
    void vResetRange() override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_OBV"; }

    const std::vector<float>& rTotal() const { return m_vTotal; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    int iVolumeField() const { return m_iVolumeField; }

private:
    int m_iVolumeField = 4;
    std::vector<float> m_vTotal;
};
