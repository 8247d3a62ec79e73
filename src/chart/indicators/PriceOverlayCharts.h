#pragma once
// The price overlays that stand in for the candles or lie over them: the bar
// chart BAR (chart id 1, high-low lines with a close tick), the parabolic
// SAR (id 17, the stops of the rising and the falling phase), the tower
// chart 寶塔 (id 21, blocks between two closes), the close line CLOSE (id 22)
// and the contrarian points CDP (id 25, five levels of every bar and the
// next period's levels to the right of the last bar).
#include "chart/framework/ChartArgs.h"
#include "chart/framework/PriceIndexedChart.h"

// The price overlays' parameter panel: the price-chart panel with the given
// line limits and the cursor-position row.
class C_PRICE_OVERLAY : public C_PRICE_INDEXED_CHART {
public:
    C_PRICE_OVERLAY(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, const char* pszName,
                    int iMaxLines, int iMinLines);
    bool bOpenSetup(const T_Rect& rRect) override;
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }

protected:
    // "%dEMA" or "%d MA" per average line from line iFrom on.
    void vAverageCaptions(int iFrom);
    // "SHORT" (-1), "LONG" (-2), "%dEMA" or "%d MA" per line.
    void vTrendCaptions();
    // Every average line, the last first, as the K chart draws them.
    void vDrawAverages(int iFirstSeries, int iCount);
    // Every line over the visible bars: one polyline while the adjustment is
    // on, else in pieces split at the document's ex-right points, whatever
    // the document's kind; the last line first when bLastFirst.
    void vDrawLinesByExRight(bool bLastFirst);
    int m_iMaxLines, m_iMinLines;
};

class C_BAR_CHART : public C_PRICE_OVERLAY {
public:
    C_BAR_CHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vDrawLines() override;
    const char* pszClassName() const override { return "C_BAR_CHART"; }
};

class C_SAR : public C_PRICE_OVERLAY {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS();
        void vSetDefaults() override;
        int iDefaultPeriod(int n) override { return n == 0 ? 2 : 20; }
        int iDefaultExtra(int n) override { return n == 0 ? 2 : 6; }
        void vReadText(std::istream& is) override;
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
    };
    C_SAR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    // Limits entered the wrong way round are saved in order.
    ~C_SAR() override;
    void vDrawLines() override;
    // Every bar again from bar 1.
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_SAR"; }
};

// The row text of line iRow of a chart whose lines may be trend lines:
// "短多空" (-1), "長多空" (-2), else "%4dEMA" or "%4d MA".
void vTrendLineRowText(C_CHART_ARGS& rArgs, int iRow, char* psz, size_t uSize);

class C_TOWER : public C_PRICE_OVERLAY {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(1, "", 0) { vSetDefaults(); }
        int iDefaultPeriod(int n) override;
        // Its lines may be trend lines.
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
    };
    C_TOWER(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vDrawLines() override;
    const char* pszClassName() const override { return "C_TOWER"; }

protected:
    C_TOWER(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, const char* pszName, int iChartId);
    // The blocks of the visible bars; after each block the triggers become
    // (1 + h) x the lower and (1 - h) x the upper close (h = 0: the tower).
    // False when the pitch has no room ("密度過大無法顯示" written).
    bool bDrawTowerBlocks(float h);
};

class C_CLOSE : public C_PRICE_OVERLAY {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(2, " MA", 0) { vSetDefaults(); }
        int iDefaultPeriod(int n) override;
        int iDefaultColour(int n) override;
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
    };
    C_CLOSE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vDrawLines() override;
    const char* pszClassName() const override { return "C_CLOSE"; }
};

class C_CDP : public C_PRICE_OVERLAY {
public:
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(3, "", 0) { vSetDefaults(); }
        int iDefaultPeriod(int n) override;
    };
    enum { AH, NH, CDP, NL, AL, LEVELS };
    C_CDP(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vCompute(int iFirst) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    // The fixed colours: the levels', then the base table's for the averages.
    int iGetLineColour(int n) override;
    int iGetLineKind(int n) override;
    int iGetLineWidth(int n) override;
    const char* pszClassName() const override { return "C_CDP"; }
};
