#pragma once
// The institutional-investor charts: the day's net buying of foreign
// investors, investment trusts and dealers (法人S ... 自營S, ids 58-61) and
// its running total (法人T ... 自營T, 78-81) from the commodity's file
// "JP\<code>.JP"; on an index future, the day change of their open interest
// (法人BS ..., 234-237) and the open interest itself (法人OI ..., 238-241)
// from the document's K records (fields 12-14). Each with its averages and
// the institutional info box.
#include "chart/datasource/DataArray.h"
#include "chart/datasource/JpRecordFormat.h"
#include "chart/indicators/CaptionColumnChart.h"

#include <cstdint>
#include <string>
#include <vector>


// Records of one day summed with 32-bit wrap (no signed overflow).
int32_t lWrapAdd(int32_t a, int32_t b);

class C_JP_AUTO_ARRAY : public C_DISCARDABLE_ARRAY<T_JP_DATA> {
public:
    using C_DISCARDABLE_ARRAY::C_DISCARDABLE_ARRAY;
    // Only while empty: the file aligned to the bars; a missing file gives empty records.
    void vLoad() override;
};
// The document's institutional array; null for any other document.
C_JP_AUTO_ARRAY* pJpArrayOf(C_TEK_DOC* pDoc);
// "JP\<code>.JP" (".<digit>" for a commodity with a year selector).
std::string sJpFilePath(const C_Commodity& o);

// The info box of the file variant: four lines.
class C_JP_RANGE : public C_RANGE_TEXT {
public:
    C_JP_RANGE(const T_JP_DATA& tSum, bool bScaled);
    bool bGetItem(int i, std::string& sText) override;
    int iLineCount() const { return static_cast<int>(m_vLines.size()); }

private:
    std::vector<std::string> m_vLines;
};

#pragma pack(push, 1)
struct T_JP_FUTURE_SUM {
    int16_t sDate = 0;
    int32_t lForeign = 0, lTrust = 0, lDealer = 0, lTop5 = 0, lTop10 = 0;
};
#pragma pack(pop)
static_assert(sizeof(T_JP_FUTURE_SUM) == 22);

// The info box of the futures variant: six lines when shown, else none.
class C_JP_Future_RANGE : public C_RANGE_TEXT {
public:
    C_JP_Future_RANGE(const T_JP_FUTURE_SUM& tSum, bool bShown);
    bool bGetItem(int i, std::string& sText) override;
    int iLineCount() const { return static_cast<int>(m_vLines.size()); }

private:
    std::vector<std::string> m_vLines;
};
// The futures box of bars [a, b) of a document (also the large-trader charts').
std::unique_ptr<C_RANGE_TEXT> pFuturesJpRange(const C_TEK_DOC* pDoc, int a, int b);

// The chart's name and id of the mask (any mask but 1, 2, 4 is "法人").
struct T_JpChartName {
    const char* pszName;
    int iId;
};
T_JpChartName tJpChartName(bool bLine, bool bFutures, int iMask);

class C_TEKCHART_JP : public C_CAPTION_COLUMN_CHART {
public:
    // iMask: 1 foreign, 2 trusts, 4 dealers, 7 all three. A null vector gets
    // one " MA" line of 20 bars.
    C_TEKCHART_JP(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iMask, bool bFutures);
    ~C_TEKCHART_JP() override;

    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int iFirst, int iEnd) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_TEKCHART_JP"; }

    int iMask() const { return m_iInvestorMask; }
    bool bFutures() const { return m_bFutures; }

protected:
    C_TEKCHART_JP(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iMask, bool bFutures,
                  bool bLine);
    // Series 0 from the array or the K records.
    virtual void vComputeValues();
    // The masked amounts of a record, each over the divisor, added in float.
    float fMaskedAmount(const T_JP_DATA& r) const;

    C_JP_AUTO_ARRAY* m_pArray = nullptr;
    int m_iInvestorMask = 7;
    bool m_bFutures = false;
    float m_fDivisor = 1;
};

class C_TEKCHART_JP_LINE : public C_TEKCHART_JP {
public:
    C_TEKCHART_JP_LINE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs, int iMask,
                       bool bFutures);
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const char* pszClassName() const override { return "C_TEKCHART_JP_LINE"; }

protected:
    void vComputeValues() override;
};
