#pragma once
// The price bands over the candles: a middle average of the close and one
// or more band pairs around it. Series 0 is the middle line; band line k
// (k >= 1) has its lower band in series 2k - 1 and its upper one in 2k.
// The Bollinger bands (chart id 208, "布林") are m/10 sample deviations
// wide; the envelope (chart id 23, "軌道", EnvelopeChart.h) a share of the
// middle value.
#include "chart/framework/ChartArgs.h"
#include "chart/framework/PriceIndexedChart.h"

class C_PRICE_BANDS : public C_PRICE_INDEXED_CHART {
public:
    // The band lines' vector: line 0 the middle average's period, lines 1-4
    // the band widths; defaults by line from a table of five.
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS(const int (&aiDefaults)[5], const char* pszBandRow);
        int iDefaultPeriod(int n) override;
        // "採用%4d%s" with " MA" or "EMA"; the band rows with the width / 10.
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;

    private:
        int m_aiDefaults[5];
        const char* m_pszBandRow;
    };

    // pszBandCaption: the label of a band with its width / 10 and "UP" or "DN".
    C_PRICE_BANDS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_ARGS* pArgs, const char* pszName,
                  const char* pszBandCaption);
    ~C_PRICE_BANDS() override;

    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    // One row per series: the upper bands above the middle row, the lower
    // ones below it.
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;

    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    // The caption row of series b, in rows from the top.
    int iCaptionRow(int b) const;
    std::string sCaptionText(int b);

protected:
    // The middle average from iFirst and the band series grown to the records.
    void vComputeMiddle(int iFirst);

    const char* m_pszBandCaption;
};

class C_BOLLING : public C_PRICE_BANDS {
public:
    C_BOLLING(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_BOLLING() override;
    // Throws EXP_CHART_ARGS on an empty vector.
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_BOLLING"; }
};
