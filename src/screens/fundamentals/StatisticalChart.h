#pragma once
// The chart page's widget: a series of yearly, quarterly or monthly
// figures laid into fixed slots (ten years, or the quarters or months of
// the last two years) and drawn as one or two bar charts, each with a
// scaled table of the same figures under it.
#include "screens/fundamentals/BarChart.h"
#include "screens/fundamentals/FormatTable.h"

#include <cstdint>
#include <memory>

class C_BAS_STATISTICAL_CHART {
public:
    enum E_Kind : int16_t { KIND_YEAR = 0, KIND_QUARTER = 1, KIND_MONTH = 2, KIND_NONE = 3 };
    static constexpr int kTitleBytes = 100;

    C_BAS_STATISTICAL_CHART();
    virtual ~C_BAS_STATISTICAL_CHART();
    C_BAS_STATISTICAL_CHART(const C_BAS_STATISTICAL_CHART&) = delete;
    C_BAS_STATISTICAL_CHART& operator=(const C_BAS_STATISTICAL_CHART&) = delete;

    void vReset();
    // n periods and their figures; false (the title kept) for a null title,
    // no records, a series of no kind or one older than 1981.
    bool bSetData(int n, const int32_t* plPeriods, const double* pdFigures, const char* pszTitle);
    void vDraw();
    // The empty month grid with the title.
    void vDrawNoData();

    // The kind of one period value, by its digits.
    static int16_t iPeriodKind(int32_t l);
    // Its first four digits.
    static int iPeriodYear(int32_t l);
    // The slot key of a period: year Y as Y00, a quarter as Y2q, a month as
    // Ymm; 0 for a period of no kind.
    static int32_t iSlotKey(int32_t l);

    int16_t iKind() const { return m_iKind; }
    int16_t iLatestYear() const { return m_iLatestYear; }
    const char* pszTitle() const { return m_szTitle; }
    C_BAS_TEXT_BAR_CHART<double>* pChart(int i) { return m_pCharts && i >= 0 && i < 2 ? &m_pCharts[i] : nullptr; }
    C_BAS_ADVANCED_FORMAT_TABLE* pTable(int i) { return m_pTables && i >= 0 && i < 2 ? &m_pTables[i] : nullptr; }

    int16_t m_iBackColor = 0;

private:
    void vSetTitle(const char* psz);
    void vFillScreen();
    bool bBuild(int n, const int32_t* plPeriods, const double* pdFigures);

    int16_t m_iKind = KIND_NONE;
    int16_t m_iLatestYear = 0;
    std::unique_ptr<C_BAS_TEXT_BAR_CHART<double>[]> m_pCharts;
    std::unique_ptr<C_BAS_ADVANCED_FORMAT_TABLE[]> m_pTables;
    char m_szTitle[kTitleBytes] = {};
};
