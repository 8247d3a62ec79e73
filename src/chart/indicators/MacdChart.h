#pragma once
// The MACD chart (chart id 4, "MACD"): the exponential averages of the
// weighted price (2C + H + L) / 4 over 12 and 24 bars, their difference DIF
// scaled by 100, the signal line MACD (an exponential average of DIF over
// 9 bars, starting from 0) and the histogram DIF - MACD.
#include "chart/framework/ChartArgs.h"
#include "chart/framework/TekChart.h"

class C_MACD : public C_TEKCHART {
public:
    // Two lines (short and long period) and the signal period.
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(2, "", 0) { vSetDefaults(); }
        int iDefaultPeriod(int n) override { return n == 0 ? 12 : 24; }
        int iDefaultExtra(int) override { return 9; }
        // The one extra value, at least 1, whatever the index.
        void vSetExtra(int n, int v) override;
        int iGetExtraCount() override { return 1; }
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
    };

    enum : int { DIF = 0, SIGNAL = 1, HISTOGRAM = 2, SHORT_AVERAGE = 3, LONG_AVERAGE = 4, SERIES = 5 };

    C_MACD(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_MACD() override;

    void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) override;
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    // Throws EXP_CHART_ARGS when the vector lacks either line.
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_MACD"; }

    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }

private:
    void vCheckArgs() const;
};
