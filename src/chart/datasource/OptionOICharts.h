#pragma once
// The institutional traders' net open interest in the index options, one
// value per bar of the index futures' chart: 外選額/外選口 (90, 91, foreign
// investors), 投選額/投選口 (92, 93, investment trusts), 自選額/自選口 (94,
// 95, dealers), in contract value (thousands) or in contracts. The rows come
// from the futures/options institutional store through a query the program
// installs at start (the store's library sits above the charts).
#include "chart/framework/SeriesCaptionChart.h"
#include "chart/framework/TekChart.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct T_OptOIRow {
    int32_t iDay = 0;        // days since 1970-01-01
    int32_t lValue = 0;      // 多空未平倉契約金額淨額(千元)
    int32_t lContracts = 0;  // 多空未平倉口數淨額
};

// The option table's rows of a product and trader type; false when the store
// could not be opened or queried.
using F_OptOIQuery = std::function<bool(const std::string& sProduct, const std::string& sIdentity,
                                        std::vector<T_OptOIRow>& vRows)>;
void vSetOptOIQuery(F_OptOIQuery fn);

// One row per record of the document, laid as daily records on its bars:
// the last row of a day in force at the bar (on minute bars from noon of
// that day); zeros before the first row; bars past the loaded ones repeat.
std::vector<T_OptOIRow> vAlignOptionRows(std::vector<T_OptOIRow> vRows, const C_TEK_DOC& oDoc);

class C_OptOIBase : public C_SERIES_CAPTION_CHART {
public:
    C_OptOIBase(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int iChartId, const char* pszName);
    bool bOpenSetup(const T_Rect&) override { return false; }
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    // The series is filled once, when the chart is made.
    void vCompute(int) override {}
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    const std::vector<T_OptOIRow>& rRows() const { return m_vRows; }

protected:
    // Loads the trader type's rows and fills series 0 with value or contracts.
    void vLoad(const char* pszIdentity, bool bValue);
    std::vector<T_OptOIRow> m_vRows;
};

#define TQ_OPT_OI_CHART(NAME)                                          \
    class NAME : public C_OptOIBase {                                  \
    public:                                                            \
        NAME(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);        \
        const char* pszClassName() const override { return #NAME; }    \
    };
TQ_OPT_OI_CHART(C_OptOIFCMoney)
TQ_OPT_OI_CHART(C_OptOIFCNum)
TQ_OPT_OI_CHART(C_OptOIITMoney)
TQ_OPT_OI_CHART(C_OptOIITCNum)
TQ_OPT_OI_CHART(C_OptOIDealerMoney)
TQ_OPT_OI_CHART(C_OptOIDealerNum)
#undef TQ_OPT_OI_CHART

void vRegisterOptionOICharts();
