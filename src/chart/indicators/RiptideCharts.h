#pragma once
// The K-line charts of the 瀾湧 series that carry the short and long trend
// lines: the day-candle chart 日燭線 (id 226, smoothed candles whose close is
// the mean of the bar's four prices and whose open is the middle of the
// previous candle's body, its lines over those closes) and the double
// long/short chart 雙多空 (id 227, the candles with both trend lines).
#include "chart/indicators/KChart.h"

#include <vector>

class C_TOWER2 : public C_KCHART {
public:
    C_TOWER2(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    bool bOpenSetup(const T_Rect& rRect) override;
    void vCompute(int iFirst) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const char* pszClassName() const override { return "C_TOWER2"; }
    // The day-candle closes of every record (the last series).
    const std::vector<float>& rDayCloses() const { return m_pSeries[m_iSeriesCount - 1]; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
};

class C_DOBULEEMPTY : public C_KCHART {
public:
    C_DOBULEEMPTY(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    bool bOpenSetup(const T_Rect& rRect) override;
    const char* pszClassName() const override { return "C_DOBULEEMPTY"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
};
