#pragma once
// The foreign-holding charts of the day chart over the foreign-holdings
// array: 資率 (49, the foreign share of the base lots), 外資 (50) and 全體
// (52) lots with their rate, and 增減 (51, the day's change of the
// all-foreign lots as bars). Without a base lot count they draw nothing.
#include "chart/datasource/FundamentalCharts.h"
#include "chart/datasource/TwfData.h"

#include <memory>
#include <string>

class C_TWF_RANGE : public C_RANGE_TEXT {
public:
    explicit C_TWF_RANGE(std::string s) : m_sLine(std::move(s)) {}
    bool bGetItem(int i, std::string& s) override {
        if (i != 0) return false;
        s = m_sLine;
        return true;
    }

private:
    std::string m_sLine;
};

class C_TEKCHART_TWF : public C_BAS_LINE_CHART {
public:
    C_TEKCHART_TWF(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int iChartId);
    ~C_TEKCHART_TWF() override;
    void vCompute(int iFirst) override;
    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int iFirst, int iEnd) override;
    void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) override;
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const char* pszClassName() const override { return "C_TEKCHART_TWF"; }
    uint32_t m_lInfo = 0;

protected:
    C_TWF_AUTO_ARRAY* m_pArray = nullptr;
};

#define TQ_TWF_CHART(NAME, ID)                                                                           \
    class NAME : public C_TEKCHART_TWF {                                                                 \
    public:                                                                                              \
        NAME(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection) : C_TEKCHART_TWF(pDoc, rSection, ID) {} \
        const char* pszClassName() const override { return #NAME; }                                      \
    };
TQ_TWF_CHART(C_CHART_INVR, 49)
TQ_TWF_CHART(C_CHART_HOLDV, 50)
TQ_TWF_CHART(C_CHART_HOLDS, 51)
TQ_TWF_CHART(C_CHART_HOLDT, 52)
#undef TQ_TWF_CHART

C_TEKCHART* pNewTwfChart(int iChartId, C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
