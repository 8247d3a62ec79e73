#pragma once
// The gravity band 丙式引 (chart id 225, the day chart's): over the candles
// the gravity line, the mean of the 30 and the 72-day averages of the close
// ("30+72 MA"), and one or two bands a fixed percentage above and below it
// (10.0 % and 20.0 % by default).
#include "chart/framework/ChartArgs.h"
#include "chart/framework/PriceIndexedChart.h"

class C_QE_GRAVITY : public C_PRICE_INDEXED_CHART {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(2, "", 0) { vSetDefaults(); }
        // Line 0 is unused (50); band k is k x 100 tenths of a percent.
        int iDefaultPeriod(int n) override { return n <= 0 ? 50 : 100 * n; }
        // "30+72 MA", then "上下%5.1f %%" per band.
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
    };
    C_QE_GRAVITY(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    bool bOpenSetup(const T_Rect& rRect) override;
    void vCompute(int iFirst) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const char* pszClassName() const override { return "C_QE_GRAVITY"; }
    // Series 0 the gravity line; band k: 2k - 1 the lower line, 2k the upper.
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }

private:
    int m_iBands = 0;
};
