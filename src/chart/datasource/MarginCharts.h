#pragma once
// The margin-trading charts of the day chart over the margin array: 融資M/R
// and 融券M/R (30-33, purchases and sales), 券資R (34), the daily changes
// 資增M/R, 券增M/R (35-38), the balances 資餘M/R, 券餘M/R (39-42, R over the
// file's quota) and the margin-short offsets 資沖M/R (201, 202).
#include "chart/datasource/FundamentalCharts.h"
#include "chart/datasource/MarginData.h"

#include <memory>
#include <string>
#include <vector>

// The range box: the change of both balances over the range and the
// short/margin ratio at its end.
class C_OI_RANGE : public C_RANGE_TEXT {
public:
    explicit C_OI_RANGE(std::vector<std::string> v) : m_vLines(std::move(v)) {}
    bool bGetItem(int i, std::string& s) override;
    int iLineCount() const { return static_cast<int>(m_vLines.size()); }

private:
    std::vector<std::string> m_vLines;
};

class C_TEKCHART_OI : public C_BAS_LINE_CHART {
public:
    C_TEKCHART_OI(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int iChartId);
    ~C_TEKCHART_OI() override;

    void vCompute(int iFirst) override;
    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int iFirst, int iEnd) override;
    void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) override;
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const char* pszClassName() const override { return "C_TEKCHART_OI"; }

    // The value of bar i of series 0 (or 1 for the two-line charts), as the
    // chart computes it from the records, the bar's volume and the quota.
    static float fValue(int iChartId, int iSeries, const std::vector<T_FLOATOI>& v, int i, int32_t iVolume,
                        uint32_t uQuota);
    // The two-line charts 30-33 (no parameters, no averages).
    bool bTwoLines() const { return m_iChartId >= 30 && m_iChartId <= 33; }
    // The charts that need the quota: nothing without it.
    bool bNeedsQuota() const;
    uint32_t m_lInfo = 0;

protected:
    C_OI_AUTO_ARRAY* m_pArray = nullptr;
};

#define TQ_OI_CHART(NAME, ID)                                                                           \
    class NAME : public C_TEKCHART_OI {                                                                 \
    public:                                                                                             \
        NAME(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_TEKCHART_OI(pDoc, rSection, ID) {} \
        const char* pszClassName() const override { return #NAME; }                                     \
    };
TQ_OI_CHART(C_CHART_CASH, 30)
TQ_OI_CHART(C_CHART_CASHR, 31)
TQ_OI_CHART(C_CHART_SHEET, 32)
TQ_OI_CHART(C_CHART_SHEETR, 33)
TQ_OI_CHART(C_CHART_CS_RTO, 34)
TQ_OI_CHART(C_CHART_MADD, 35)
TQ_OI_CHART(C_CHART_MADDR, 36)
TQ_OI_CHART(C_CHART_SADD, 37)
TQ_OI_CHART(C_CHART_SADDR, 38)
TQ_OI_CHART(C_CHART_MREM, 39)
TQ_OI_CHART(C_CHART_MREMR, 40)
TQ_OI_CHART(C_CHART_SREM, 41)
TQ_OI_CHART(C_CHART_SREMR, 42)
TQ_OI_CHART(C_CHART_OFFSET_BAR, 201)
TQ_OI_CHART(C_CHART_OFFSETR_BAR, 202)
#undef TQ_OI_CHART

// Registers 30-42, 201 and 202 with the chart factory.
void vRegisterMarginCharts();
// The chart of an id of the family, or null.
C_TEKCHART* pNewMarginChart(int iChartId, C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
