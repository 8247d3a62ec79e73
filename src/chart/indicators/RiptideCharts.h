#pragma once
// The K-line charts of the 瀾湧 series that carry the short and long trend
// lines: the day-candle chart 日燭線 (id 226, smoothed candles whose close is
// the mean of the bar's four prices and whose open is the middle of the
// previous candle's body, its lines over those closes) and the double
// long/short chart 雙多空 (id 227, the candles with both trend lines); the
// double dragon 雙遊龍 (id 230) and the golden finger 金手指 (id 229).
#include "chart/indicators/KChart.h"

#include <memory>
#include <string>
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
    // Exactly two lines, no typing; Ctrl+Backspace gives both trend lines back.
    class FO_SETUP;
    C_DOBULEEMPTY(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    bool bOpenSetup(const T_Rect& rRect) override;
    const char* pszClassName() const override { return "C_DOBULEEMPTY"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
};

class C_BuySellMarks;
class C_TEKCHART;

// The dragon charts' lines are codes, not periods: the chart's own computes
// give them their values.
class C_DRAGON_ARGS : public C_AVGLINE_ARGS {
public:
    // Line i defaults to code aiCodes[i] in colour aiColours[i]; asRows and
    // asCaptions name a code (the first of the table for aiCodes[0]).
    C_DRAGON_ARGS(std::vector<int> vCodes, std::vector<int> vColours, std::vector<const char*> vRows,
                  std::vector<const char*> vCaptions, bool bRowsByCode);
    int iDefaultPeriod(int n) override;
    int iDefaultColour(int n) override;
    void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
    // The caption of line i ("" for a code of no meaning here).
    std::string sCaption(int i) const;

private:
    int iIndexOfCode(int iCode) const;
    std::vector<int> m_vCodes, m_vColours;
    std::vector<const char*> m_vRows, m_vCaptions;
    bool m_bRowsByCode;
};

// 雙遊龍 (id 230): the short dragon (the mean of the 3/5/8/13-bar averages)
// with its 6-bar average and the long dragon (6/12/26/72) with its 8-bar
// average, each pair a filled band over the candles.
class C_DOUBLEFLYINGDRAGON : public C_PRICE_INDEXED_CHART {
public:
    // The common panel without typed periods (also the golden finger's).
    class FO_SETUP;
    C_DOUBLEFLYINGDRAGON(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_DOUBLEFLYINGDRAGON() override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vRecalcRange(int iFirst, int iCount) override;
    void vCalcScale(int iWidth, int iHeight) override;
    void vCompute(int iFirst) override;
    void vDrawLines() override;
    // The cursor bar's high, whatever the cursor position selects.
    void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) override;
    const char* pszClassName() const override { return "C_DOUBLEFLYINGDRAGON"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    C_BuySellMarks* pMarks() const { return m_pMarks.get(); }

private:
    std::unique_ptr<C_TEKCHART> m_pShort, m_pLong;
    std::unique_ptr<C_BuySellMarks> m_pMarks;
};

// 金手指 (id 229): FG = (the mean of the 5/8/13/21-bar averages + K of a
// 5/5/36 KD) x 0.112 with its 6-bar average FM as a band and its 12-bar
// average MM, on a range of their own, without candles.
class C_GOLDFINGURE : public C_PRICE_INDEXED_CHART {
public:
    // The double dragon's key handler: periods cannot be typed.
    using FO_SETUP = C_DOUBLEFLYINGDRAGON::FO_SETUP;
    C_GOLDFINGURE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_GOLDFINGURE() override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) override;
    void vRecalcRange(int iFirst, int iCount) override;
    void vCalcScale(int iWidth, int iHeight) override;
    void vCompute(int iFirst) override;
    void vDrawLines() override;
    const char* pszClassName() const override { return "C_GOLDFINGURE"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }

private:
    std::unique_ptr<C_TEKCHART> m_pKd, m_pMean;
};
