#pragma once
// The price averages over the candles: AVG (chart id 71), one smoothed
// average each of the high, the low, the open and the close, every one with
// its own period (5 bars by default).
#include "chart/framework/ChartArgs.h"
#include "chart/framework/PriceIndexedChart.h"

class C_AVG : public C_PRICE_INDEXED_CHART {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(4, "", 0) { vSetDefaults(); }
        int iDefaultPeriod(int) override { return 5; }
        // "%4d H", "%4d L", "%4d O", "%4d C"; later rows the common text.
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
    };
    // The K-record field of line i: high, low, open, close.
    static int iFieldOfLine(int i);

    C_AVG(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    bool bOpenSetup(const T_Rect& rRect) override;
    void vCompute(int iFirst) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const char* pszClassName() const override { return "C_AVG"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
};
