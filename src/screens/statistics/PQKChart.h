#pragma once
// The K chart of the price-volume table: the candles of the commodity's
// days and up to two moving averages of the daily average traded price
// (each day's volume-weighted mean of its price-volume pairs). A K chart in
// every other respect: document, scaling, cursor and captions.
#include "chart/indicators/KChart.h"

#include <cstdint>
#include <vector>

class C_PQ_SOURCE;

class C_PQ_KCHART : public C_KCHART {
public:
    // One bar of the history range.
    struct T_DayAverage {
        int32_t iBar = 0;
        int16_t sDay = 0;
        float fAverage = 0;
        float afLine[2] = {0, 0};
    };

    C_PQ_KCHART(C_PQ_SOURCE* pSource, const T_IniSectionRef& rSection);
    ~C_PQ_KCHART() override;

    // The bar, day and daily average of every bar of the history range.
    void vBuildDailyAverage();
    // The two lines over periods p1 and p2 (1 to 90 each).
    void vComputeAverageLines(int p1, int p2);
    // Line 0 or 1 at a bar; -1 outside the history range.
    float fGetAverageLine(int iLine, int iBar) const;
    // Candles, then the average lines.
    void vDrawLines() override;
    void vDrawAverageLines();

    void vSetLineCount(int n) { m_iLines = n < 0 ? 0 : n > 2 ? 2 : n; }
    int iLineCount() const { return m_iLines; }
    // The first bar of the history range (-1 without one) and its entries.
    int iFirstHistoryBar() const { return m_iFirstBar; }
    const std::vector<T_DayAverage>& rDays() const { return m_vDays; }
    const char* pszClassName() const override { return "C_PQ_KCHART"; }

private:
    C_PQ_SOURCE* m_pSource;
    std::vector<T_DayAverage> m_vDays;
    int m_iFirstBar = -1;
    int m_iLines = 2;
};

// The line colours: 14 the first, 2 the second.
constexpr int kPQLineColour[2] = {14, 2};
