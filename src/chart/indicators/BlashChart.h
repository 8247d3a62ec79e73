#pragma once
// BLASH (chart id 70): a main line, the smoothed (L + H + 2C) / 4 over 3
// bars, and two lead bands around it from the averaged distances of the
// high and the low to it, each pushed forward by half its last step. In
// lead-bar mode (the default) the chart shows its candles and, right of the
// last bar, the projected box of the next bar with its values in the
// caption rows; in line mode it draws the two bands and the main line.
#include "chart/framework/ChartArgs.h"
#include "chart/framework/PriceIndexedChart.h"

#include <iosfwd>
#include <vector>

class C_BLASH : public C_PRICE_INDEXED_CHART {
public:
    // Three lines (line 0's period is the averaging period; the colours of
    // lines 0-2 colour the upper band, the lower band and the main line)
    // and a trailing mode switch that is no extra value: 1 lead bar, 0 lines.
    class C_ARGS : public C_AVGLINE_ARGS {
    public:
        C_ARGS() : C_AVGLINE_ARGS(3, "", 0) { vSetDefaults(); }
        int iDefaultPeriod(int) override { return 5; }
        void vSetDefaults() override;
        void vReadText(std::istream& is) override;
        int iGetExtraCount() override { return 0; }
        // "採用%3d天", then "LeadBar" or "Line"; no text after.
        void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
        bool bLeadBar() const { return m_vValues.size() > 12 && m_vValues[12] != 0; }
        // The panel's '+' (true) and '-' (false).
        void vSetLeadBar(bool b);
    };
    enum : int { PH = 0, PL = 1, PM = 2, SERIES = 3 };
    // The projected box of the next bar, from the last drawing.
    enum : int { BOX_TOP, UPPER_BOTTOM, PROJECTED_MAIN, LOWER_TOP, BOX_BOTTOM, LEAD_VALUES };

    // The panel of the period row and the mode row, with '+' LeadBar and '-' Line.
    class FO_SETUP;

    C_BLASH(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_BLASH() override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vCompute(int iFirst) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const char* pszClassName() const override { return "C_BLASH"; }

    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    const std::vector<float>& rUpperBase() const { return m_vUpperBase; }
    const std::vector<float>& rLowerBase() const { return m_vLowerBase; }
    float fLeadValue(int i) const { return m_afLead[i]; }
    // The box's colour of the last drawing: 14 both bases rising, 10 both
    // falling, 15 otherwise; 0 when no box was drawn.
    int iLeadColour() const { return m_iLeadColour; }
    bool bLeadBar() const;

private:
    // A smoothed average of a field by the routine fitting the document.
    void vSmoothedField(std::vector<float>& vOut, int iFirst, int iEnd, const class FO_MA_VALUE& fo, int n);
    // A smoothed average of a work series, the previous value carried across
    // the ex-right bars of an unadjusted day, week or month document.
    void vSmoothedWork(std::vector<float>& vOut, const std::vector<float>& vSource, int iFirst, int iEnd, int n);
    // The value of bar iBar - 1 on the basis of bar iBar.
    float fOnBasisOf(float f, int iBar);
    bool bExRight() const;
    void vDrawLeadBar();

    std::vector<float> m_vHigh, m_vLow, m_vHighDistance, m_vLowDistance, m_vHighAverage, m_vLowAverage, m_vUpperBase,
        m_vLowerBase;
    float m_afLead[LEAD_VALUES];
    int m_iLeadColour = 0;
};
