#pragma once
// The market index's order-book statistics as charts: the difference of
// the buy and the sell orders (買賣差, id 242, quantities; 買賣筆, id 243,
// counts) as bars with their averages; the average size of a buy order, a
// sell order and their difference (均買/均賣/均差, ids 244-246) as lines;
// and the gap between the orders and the trades (BS-T, ids 247 day and 248
// minute). They read fields 25-28 and 31 of the K records (on another
// commodity those are 0).
#include "chart/framework/SeriesCaptionChart.h"
#include "chart/framework/TekChart.h"

// 242 and 243: series 0 the raw difference, series i + 1 the average of line i.
class C_TEKCHART_INDEX_BUY_SELL : public C_SERIES_CAPTION_CHART {
public:
    C_TEKCHART_INDEX_BUY_SELL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iFlag);
    ~C_TEKCHART_INDEX_BUY_SELL() override;
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_TEKCHART_INDEX_BUY_SELL"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    // The raw values of every record into series 0.
    virtual void vRawPass();

protected:
    // The chart under that name and id; no raw pass yet.
    C_TEKCHART_INDEX_BUY_SELL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs,
                              const char* pszName, int iChartId, int iFlag);
    // Today's record before the statistics arrive: its fields iFrom..iTo all 0.
    bool bEmptyLastBar(int i, int iFrom, int iTo) const;
    // Every average line from the last to the first, from bar n.
    void vAverages(int iFirst);
    // The visible part of every average line, from the last to the first.
    void vDrawAverageLines();
    int m_iFlag;
    int m_iLines = 0;
};

// 244-246: series 0 the average buy size (flag 0), sell size (1) or their
// difference (2); drawn as lines, values read as whole numbers.
class C_TEKCHART_INDEX_BUY_SELL_LINE : public C_TEKCHART_INDEX_BUY_SELL {
public:
    C_TEKCHART_INDEX_BUY_SELL_LINE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iFlag);
    float dYToValue(int iRow, int iFlag) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const char* pszClassName() const override { return "C_TEKCHART_INDEX_BUY_SELL_LINE"; }
    void vRawPass() override;
};

// 247 (flag 0, bars) and 248 (flag 1, lines): B-T = buy orders - trades,
// S-T = sell orders - trades (stored negated for flag 0).
class C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF : public C_TEKCHART {
public:
    C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs,
                                         int iFlag);
    float dYToValue(int iRow, int iFlag) override;
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_TEKCHART_INDEX_BUY_SELL_TRADE_DIFF"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }

private:
    int m_iFlag;
};
