#pragma once
// The envelope (chart id 23, "軌道"): over the candles a middle average of
// the close (6 bars) and band pairs g/1000 of it above and below (3: 0.3 %).
#include "chart/indicators/BollingerChart.h"

class C_BOUNDARY : public C_PRICE_BANDS {
public:
    C_BOUNDARY(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_BOUNDARY() override;
    // Throws EXP_CHART_ARGS on an empty vector.
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_BOUNDARY"; }
};
