#pragma once
// The K-line chart (chart id 0, "K"): one candle per visible bar, the close
// averages over them (5, 22 and 65 bars by default), the high and low
// labels, and the caption rows with the close each average drops next.
// With "買賣點顯示" on when it is built it also carries the buy and sell marks.
#include "chart/framework/PriceIndexedChart.h"

#include <memory>

class C_BuySellMarks;

class C_KCHART : public C_PRICE_INDEXED_CHART {
public:
    // The info box of a bar range: average price, change, change and
    // pull-back percentages, each line within 30 bytes.
    class C_KRange : public C_RANGE_TEXT {
    public:
        bool bGetItem(int i, std::string& sText) override;
        int m_iLines = 0;
        char m_aszLines[4][30] = {};
    };

    // pArgs null: three average lines.
    C_KCHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs = nullptr);
    ~C_KCHART() override;

    void vRecalcRange(int iFirst, int iCount) override;
    void vCalcScale(int iWidth, int iHeight) override;
    void vCompute(int iFirst) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    // Over the unadjusted records [iFirst, iEnd).
    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int iFirst, int iEnd) override;
    // The price panel for up to ten lines; "MA顯示" read again after it.
    bool bOpenSetup(const T_Rect& rRect) override;
    const char* pszClassName() const override { return "C_KCHART"; }

    // The mark set; null while the marks are off.
    C_BuySellMarks* pMarks() const { return m_pMarks.get(); }
    int iTopMargin() const { return m_iTopMargin; }
    int iVertMargins() const { return m_iVertMargins; }

    // "MA顯示" of the chart's section: absent or empty is on.
    void vReadAverageSwitch();

protected:
    // The rows of the closes each line drops next, from row y: the close of
    // the record (cursor - period + 1), or "%d CLOSE" in label mode.
    void vDrawDeductionRows(int iRecord, int iMode, int iWidth, int y, int iLines);
    // A K chart under another name and id; bReadAverageSwitch false leaves
    // "MA顯示" unread (the averages always drawn).
    C_KCHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, const char* pszName, int iChartId,
             bool bReadAverageSwitch);

private:
    std::unique_ptr<C_BuySellMarks> m_pMarks;
};
