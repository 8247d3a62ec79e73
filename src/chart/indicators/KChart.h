#pragma once
// The K-line chart (chart id 0, "K"): one candle per visible bar, the close
// averages over them (5, 22 and 65 bars by default), the high and low
// labels, and the caption rows with the close each average drops next.
#include "chart/framework/PriceIndexedChart.h"

class C_KCHART : public C_PRICE_INDEXED_CHART {
public:
    // pArgs null: three average lines.
    C_KCHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs = nullptr);
    ~C_KCHART() override;

    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const char* pszClassName() const override { return "C_KCHART"; }

    // "MA顯示" of the chart's section: absent or empty is on.
    void vReadAverageSwitch();
};
