#pragma once
// The reversal charts on the price axis, whose lines may be the composite
// short or long trend line: the tower percent chart 寶塔％ (id 77, the tower
// blocks with turn triggers moved by a percentage band), the three-sun line
// 三陽線 (id 228) and the revised tower 寶塔修 (id 76) (a solid high-low bar
// per record coloured by a three-bar breakout state), and the new
// three-price chart 新三價 (id 75, a line-break brick per record).
#include "chart/indicators/PriceOverlayCharts.h"

#include <iosfwd>
#include <vector>

// The parameters of a chart with trend lines: line rows read "短多空" (-1),
// "長多空" (-2), "%4dEMA" or "%4d MA"; extra rows the given format.
class C_TREND_ARGS : public C_AVGLINE_ARGS {
public:
    // The default period of line i is vPeriods[i mod size]; iExtras extra
    // values of iExtraDefault.
    C_TREND_ARGS(int iLines, std::vector<int> vPeriods, int iExtras = 0, int iExtraDefault = 0,
                 const char* pszExtraFormat = nullptr);
    int iDefaultPeriod(int n) override;
    int iDefaultExtra(int n) override;
    void vSetDefaults() override;
    void vRowText(int iRow, char* pszBuffer, size_t uSize) override;

private:
    std::vector<int> m_vPeriods;
    int m_iExtras, m_iExtraDefault;
    const char* m_pszExtraFormat;
};

// One bar's extent and colour as the three-sun and new three-price charts
// keep it per record.
struct T_BarEntry {
    float fLow = 0;
    float fHigh = 0;
    int iColour = 3;
    bool operator==(const T_BarEntry&) const = default;
};

class C_TOWER1p : public C_TOWER {
public:
    C_TOWER1p(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vDrawLines() override;
    const char* pszClassName() const override { return "C_TOWER1p"; }
    // The band factor: the percent over 100.
    float fBand();
};

// The three-sun state machine and its bars, shared by 三陽線 and 寶塔修.
class C_THREESUN_BARS : public C_PRICE_OVERLAY {
public:
    C_THREESUN_BARS(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, const char* pszName,
                    int iChartId);
    ~C_THREESUN_BARS() override;
    void vCompute(int iFirst) override;
    void vDrawLines() override;
    // One entry per record: 4 up, 3 down (the bar's palette colour).
    const std::vector<T_BarEntry>& rStates() const { return m_vStates; }

protected:
    std::vector<T_BarEntry> m_vStates;
};

class C_THREESUN : public C_THREESUN_BARS {
public:
    C_THREESUN(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    const char* pszClassName() const override { return "C_THREESUN"; }
};

class C_HL : public C_THREESUN_BARS {
public:
    C_HL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    const char* pszClassName() const override { return "C_HL"; }
};

class C_NP3 : public C_PRICE_OVERLAY {
public:
    C_NP3(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_NP3() override;
    void vCompute(int iFirst) override;
    void vDrawLines() override;
    const char* pszClassName() const override { return "C_NP3"; }
    // One entry per record: the brick (or the flat entry at the close), 12
    // while the trend rises, else 3.
    const std::vector<T_BarEntry>& rBricks() const { return m_vBricks; }

private:
    std::vector<T_BarEntry> m_vBricks;
};
