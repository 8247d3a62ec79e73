#pragma once
// The fundamentals charts of the day chart: the price-earnings and
// price-to-book lines (本益比 66, 淨值比 258) and bands over the candles
// (本益流 262, 淨值流 259) from the stock's other-data file and the
// financial analysis; EPS, monthly revenue and its growth, the margins,
// ROE and ROA (260, 261, 263-269) from the fundamentals arrays; and the
// dividend yield (殖利率 274). The line charts keep series 0 as the figure,
// series 1 empty and series 2 + k the average line k.
#include "chart/datasource/BasicData.h"
#include "chart/framework/ChartArgs.h"
#include "chart/framework/PriceIndexedChart.h"
#include "chart/framework/TekChart.h"

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

namespace N_GUI {
struct T_DivEvent;
}

#pragma pack(push, 1)
struct T_OTHER {
    int16_t sDay = 0;
    uint32_t uPE = 0;     // x 100
    int32_t lUnused = 0;
    int32_t lYield = 0;   // x 100; -1: not given
    uint32_t uPB = 0;     // x 100
    uint8_t abRest[24] = {};
};
#pragma pack(pop)
static_assert(sizeof(T_OTHER) == 42);

// The stock's "OTHER\<code>.OTH", oldest first: false when the file is
// missing or its header is bad. Only the records actually read are given
// (a header count of 0 gives none).
bool bReadOtherRecords(const C_TEK_DOC& rDoc, std::vector<T_OTHER>& v);
// The walk of the records over the bars (one value per bar, 0 before the
// first matching record, the newest record's value after it); bRepeatZero:
// a bar after the first that would take 0 takes the bar before's value.
void vWalkOtherRecords(const std::vector<T_OTHER>& v, const C_TEK_DOC& rDoc, bool bPB, bool bRepeatZero,
                       std::vector<float>& vOut);

// The parameters whose slot 8 offers a value per line from a table.
class C_TABLE_ARGS : public C_AVGLINE_ARGS {
public:
    C_TABLE_ARGS(int iDefaultLines, const char* pszLabel, int iMode, std::initializer_list<int> l);
    int iDefaultPeriod(int n) override;

private:
    std::vector<int> m_vOffered;
};

// The line charts: the figure in colour 14 (or as bars), the average lines
// in their colours, the caption column.
class C_BAS_LINE_CHART : public C_TEKCHART {
public:
    C_BAS_LINE_CHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, const char* pszName,
                     const char* pszCaption, int iMaxLines, bool bBars);

    void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) override;
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;

    int iLines() const;
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    bool bComputed() const { return m_bReady; }

protected:
    // Series and captions of the loaded parameters.
    void vBuildSeries();
    // Average line k of series 0 from the bar over the document's bars.
    void vMovingAverages(int iFirst);

    std::string m_sCaption;  // "PE " ...
    int m_iMaxLines;
    bool m_bBars;
    bool m_bChangeRow = true;
};

class C_PE : public C_BAS_LINE_CHART {
public:
    C_PE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_PE"; }

protected:
    C_PE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const char* pszName, const char* pszCaption, bool bPB);
    bool m_bPB = false;
};

class C_PBR : public C_PE {
public:
    C_PBR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    const char* pszClassName() const override { return "C_PBR"; }
};

// The bands over the candles: band k at bar j = multiple k x PE(j) (C_PEC)
// or multiple k x book value / 100 (C_PBC).
class C_MULTIPLE_BANDS : public C_PRICE_INDEXED_CHART {
public:
    ~C_MULTIPLE_BANDS() override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    int iBands() const;
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    bool bComputed() const { return m_bReady; }
    // "%.2f PE " of the multiple, "%.2f PB " of the multiple / 100.
    std::string sBandCaption(int k) const;

protected:
    C_MULTIPLE_BANDS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_TABLE_ARGS* pArgs, const char* pszName,
                     bool bPB);
    C_Basic_AUTO_ARRAY* m_pArray = nullptr;
    bool m_bPB;
};

class C_PEC : public C_MULTIPLE_BANDS {
public:
    C_PEC(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_PEC"; }
};

class C_PBC : public C_MULTIPLE_BANDS {
public:
    C_PBC(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_PBC"; }
};

// ---- revenue, earnings and ratios ---------------------------------------------

// The figure of a bar of the family's charts.
enum class E_BasFigure { kEps, kRevenue, kYoY, kMoM, kGross, kOperating, kNonOperating, kRoe, kRoa };

class C_BAS_FIGURE_CHART : public C_BAS_LINE_CHART {
public:
    C_BAS_FIGURE_CHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, E_BasFigure eFigure);
    ~C_BAS_FIGURE_CHART() override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override;
    E_BasFigure eFigure() const { return m_eFigure; }
    bool bMonthly() const { return m_eFigure == E_BasFigure::kRevenue || m_eFigure == E_BasFigure::kYoY ||
                                   m_eFigure == E_BasFigure::kMoM; }

private:
    // The main figure of bar b (appended to series 0).
    void vPushFigure(int b, int iQuarter);
    void vRepeat();

    E_BasFigure m_eFigure;
    C_Basic_AUTO_ARRAY* m_pArray = nullptr;
};

// The average of one period per earlier month or quarter: the bar's value
// and the value on the last bar of each of the n - 1 periods before, never
// before the first key. bQuarter: keys yyyyq, else yyyymm.
float fPeriodAverage(const std::vector<float>& vMain, const C_TEK_DOC& rDoc, int b, int n, int32_t lFirstKey,
                     bool bQuarter);
int iBarMonthKey(int32_t lTime);
int iBarQuarterKey(int32_t lTime);

// ---- dividend yield ---------------------------------------------------------------

class C_DIVIDEND_YIELD : public C_BAS_LINE_CHART {
public:
    C_DIVIDEND_YIELD(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_DIVIDEND_YIELD() override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_DIVIDEND_YIELD"; }
    // The estimate x 100 for a price, a dividend year and the stock's
    // dividends, from the last four quarters' EPS; 0 for a price below 1.
    int iEstimateYield(int iPrice, int iYear, const std::vector<N_GUI::T_DivEvent>& vDividends) const;

private:
    C_Basic_AUTO_ARRAY* m_pArray = nullptr;
};

// The UTC year now, from the injectable clock (days / 365.25 + 1970).
int iCurrentUtcYear();

// The fundamentals charts' makers with the monthly rules.
void vRegisterFundamentalCharts();
