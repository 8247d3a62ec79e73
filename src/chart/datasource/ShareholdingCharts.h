#pragma once
// The shareholding charts of the day chart: 集保V (54, the depository
// holdings and their rate on a fixed 0-100 scale), 集保S (56, the change of
// the holdings), and the distribution charts 散戶張, 大戶張, 散戶數, 大戶數
// (86-89: lots and holders below or from a threshold in lots the user picks
// from a fixed list).
#include "chart/datasource/ShareholdingData.h"
#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartSetup.h"
#include "chart/framework/TekChart.h"

#include <memory>
#include <string>
#include <vector>

// 30 for 0 and 1, then 50, 100, 200, 400, 600, 800, 1000 for 2..8.
int iEquityThresholdChoice(int i);

class C_ARGS_EQUITY : public C_AVGLINE_ARGS {
public:
    explicit C_ARGS_EQUITY(int iLarge);
    int iDefaultPeriod(int n) override;
    void vSetDefaults() override;
    void vRowText(int iRow, char* pszBuffer, size_t uSize) override;
    // The index of a value in the choice list, 0 when absent.
    int iGetPanelValue(int v) override;
    int iGetChoiceCount() override { return static_cast<int>(m_vChoices.size()); }
    int iGetChoice() override { return m_iLarge ? 2 : 1; }
    const std::vector<int>& rChoices() const { return m_vChoices; }

private:
    std::vector<int> m_vChoices;
    int m_iLarge;
};

class C_GHR_RANGE : public C_RANGE_TEXT {
public:
    explicit C_GHR_RANGE(std::string s) : m_sLine(std::move(s)) {}
    bool bGetItem(int i, std::string& s) override {
        if (i != 0) return false;
        s = m_sLine;
        return true;
    }
    std::string m_sLine;
};

class C_TEKCHART_GHR : public C_TEKCHART {
public:
    C_TEKCHART_GHR(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const char* pszName);
    ~C_TEKCHART_GHR() override;
    // "集保庫存增減": holdings(first) - holdings(last) of the range.
    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int iFirst, int iEnd) override;
    bool bOpenSetup(const T_Rect&) override { return false; }
    void vCompute(int) override {}
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }

protected:
    C_GHR_AUTO_ARRAY* m_pArray = nullptr;
};

class C_CHART_LSTORE : public C_TEKCHART_GHR {
public:
    C_CHART_LSTORE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vRecalcRange(int iFirst, int iCount) override;
    void vDrawLines() override;
    const char* pszClassName() const override { return "C_CHART_LSTORE"; }
};

class C_CHART_LSTORES : public C_TEKCHART_GHR {
public:
    C_CHART_LSTORES(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    void vRecalcRange(int iFirst, int iCount) override;
    void vDrawLines() override;
    const char* pszClassName() const override { return "C_CHART_LSTORES"; }
};

// The distribution charts: bLarge for the holders from the threshold up,
// bCount for head counts instead of lots.
class C_EQUITY_CHART : public C_TEKCHART {
public:
    C_EQUITY_CHART(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, const char* pszName, int iChartId, bool bLarge,
                   bool bCount);
    ~C_EQUITY_CHART() override;
    void vCompute(int iFirst) override;
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int iFirst, int iEnd) override;
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    // One value per bar (lots or holders), from the array's rows.
    std::vector<int64_t> vBarValues();

protected:
    C_EQUITY_ARRAY* m_pArray = nullptr;
    bool m_bLarge, m_bCount;
};

class C_RetailShare : public C_EQUITY_CHART {
public:
    C_RetailShare(C_TEK_DOC* d, const T_IniSectionRef& s) : C_EQUITY_CHART(d, s, "散戶張", 86, false, false) {}
    const char* pszClassName() const override { return "C_RetailShare"; }
};
class C_LargeStockShare : public C_EQUITY_CHART {
public:
    C_LargeStockShare(C_TEK_DOC* d, const T_IniSectionRef& s) : C_EQUITY_CHART(d, s, "大戶張", 87, true, false) {}
    const char* pszClassName() const override { return "C_LargeStockShare"; }
};
class C_RetailPsrsonNum : public C_EQUITY_CHART {
public:
    C_RetailPsrsonNum(C_TEK_DOC* d, const T_IniSectionRef& s) : C_EQUITY_CHART(d, s, "散戶數", 88, false, true) {}
    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int, int) override { return nullptr; }
    const char* pszClassName() const override { return "C_RetailPsrsonNum"; }
};
class C_LargeStockPersonNum : public C_EQUITY_CHART {
public:
    C_LargeStockPersonNum(C_TEK_DOC* d, const T_IniSectionRef& s) : C_EQUITY_CHART(d, s, "大戶數", 89, true, true) {}
    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int, int) override { return nullptr; }
    const char* pszClassName() const override { return "C_LargeStockPersonNum"; }
};

// The value records of the rows: groups of one date (at most 16 rows),
// each {date, lots, holders} below (or from, bLarge) the threshold in lots.
struct T_EquityValue {
    int16_t sDay = 0;  // the alignment reads the day first
    int32_t lDate = 0;
    int64_t llLots = 0;
    int32_t lCount = 0;
};
std::vector<T_EquityValue> vEquityValues(const std::vector<T_EquityData>& vRows, int iThreshold, bool bLarge);

void vRegisterShareholdingCharts();
