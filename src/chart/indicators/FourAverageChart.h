#pragma once
// The bull/bear four-average chart (chart id 20, "多空"): over the candles,
// one line FMA, the mean of four simple averages of the close (6, 12, 26
// and 72 bars by default).
#include "chart/framework/ChartArgs.h"
#include "chart/framework/PriceIndexedChart.h"

class C_FOURMAV : public C_PRICE_INDEXED_CHART {
public:
    // One line (the first period, the FMA colour) and three extra values
    // (the other three periods).
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        explicit C_ARGS(const int (&aiPeriods)[4]);
        int iDefaultPeriod(int n) override;
        int iDefaultExtra(int n) override;
        int iGetExtraCount() override { return 3; }
        // The stored text always holds the line and its three extras.
        void vReadText(std::istream& is) override;
        // Nothing is written when an extra value is 0, so saving removes
        // the key and the next chart has the defaults again.
        void vWriteText(std::ostream& os) override;
        // "%4d MA" with the line's period or the extra value.
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;

    private:
        int m_aiPeriods[4];
    };

    enum : int { FMA = 4, SERIES = 5 };

    // pArgs null: the chart's own vector of 6, 12, 26 and 72 bars.
    C_FOURMAV(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_ARGS* pArgs = nullptr);
    ~C_FOURMAV() override;

    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    // Throws EXP_CHART_ARGS without the line and its three extras.
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_FOURMAV"; }

    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
};
