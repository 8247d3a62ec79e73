#pragma once
// The user-defined indicator chart (chart id 221, "自設"): the chart
// definition file that the section's key "參數 自設" names (a ".cht" file)
// gives formula lines and conditions; each names a function of a formula
// group. The chart compiles them into one formula run over the document's
// commodity and period, lays the results on the bars and draws them as
// lines, bars, bands and signs.
#include "chart/framework/PriceIndexedChart.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class C_CustomChartDef;
class C_XmlDocument;
struct T_CustomChartView;

// The result of one added function, as the formula platform numbers it.
struct T_UserChartResultRef {
    int32_t iKind = -1;
    int32_t iIndex = -1;
};

// One compiled template and its execution state, as the chart runs them.
class I_UserChartRun {
public:
    virtual ~I_UserChartRun() = default;
    virtual void vAddSearchPath(const std::string& sFolder) = 0;
    // Adds group.function with the period code, the multiplier and eight
    // arguments; rRef is the result of the function just added.
    virtual bool bAddFunction(const std::string& sGroup, const std::string& sFunction, uint8_t cPeriodCode,
                              uint8_t cMultiplier, const double adArgs[8], T_UserChartResultRef& rRef) = 0;
    virtual std::string sErrorText() = 0;
    // Makes the execution state over the template for the document's commodity.
    virtual bool bStart(const C_TEK_DOC& oDoc) = 0;
    // The whole history (bRealtime: with its real-time step), or only the newest bars.
    virtual bool bExecute(bool bRealtime) = 0;
    virtual bool bExecuteRealtime() = 0;
    // A result's values and their times (day numbers or minute keys).
    virtual const std::vector<double>& rValues(const T_UserChartResultRef& r) = 0;
    virtual const std::vector<int32_t>& rTimes(const T_UserChartResultRef& r) = 0;
    // Whether new real-time data reached the state since the last ask.
    virtual bool bRefreshData() = 0;
};

// Makes a run over the template folder; an empty function means no formula
// platform: every chart then shows the platform's absence as its error text.
using F_NewUserChartRun = std::function<std::unique_ptr<I_UserChartRun>(const std::string& sFolder)>;
void vSetUserChartRunMaker(F_NewUserChartRun fn);

// The formula platform's period code and word of a document kind, and its
// time unit in seconds; false for a kind outside 0-4.
bool bUserChartPeriod(int iKind, uint8_t& cCode, std::string& sWord, int& iUnit);

class C_SelftChart : public C_PRICE_INDEXED_CHART {
public:
    static constexpr int kChartId = 221;
    // pPreference: the window's user-chart document (kept by the manager).
    C_SelftChart(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_XmlDocument* pPreference);
    ~C_SelftChart() override;

    int iOverlayState() override;
    void vResetRange() override;
    void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) override;
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect& rRect) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    void vCompute(int iFirst) override;
    void vCalcScale(int iWidth, int iHeight) override;
    const char* pszClassName() const override { return "C_SelftChart"; }

    // How many user-defined charts are alive in the program.
    static int iLiveCount() { return s_iLive.load(); }

    // The chart's own value-to-row mapping (the signs on trace lines).
    int iSignRow(float fValue) const;
    // The sign text of a condition at a bar: the five price and volume
    // signs show that bar's value, small digits after the point.
    std::string sSignText(const std::string& sSign, int iBar) const;
    // The label of a line in the caption area.
    static std::string sCaptionLabel(const std::string& sParameter, const std::string& sSuffix);

    const C_CustomChartDef* pDefinition() const { return m_pDef.get(); }
    bool bCompileError() const { return m_bCompileError; }
    const std::string& sErrorText() const { return m_sErrorText; }
    bool bRecomputePending() const { return m_cRecompute != 0; }
    int iTimeUnit() const { return m_iTimeUnit; }
    const std::string& sPeriodText() const { return m_sPeriodText; }
    uint8_t cPeriodCode() const { return m_cPeriodCode; }
    int iSignUnit() const { return m_iSignUnit; }
    int iTopMargin() const { return m_iTopMargin; }
    int iVertMargins() const { return m_iVertMargins; }
    const std::vector<float>& rSeries(int i) const { return m_pSeries[i]; }
    I_UserChartRun* pRun() const { return m_pRun.get(); }

private:
    class C_LiveLink;
    const T_CustomChartView* pActiveView() const;
    void vLoadDefinition();
    bool bCompile();
    void vDropRun();
    void vLaySeries(int i, int iFirst);
    void vDrawSecondPass();
    void vDrawCondition(int i);

    std::unique_ptr<C_CustomChartDef> m_pDef;
    std::unique_ptr<I_UserChartRun> m_pRun;
    std::unique_ptr<C_LiveLink> m_pLive;
    std::vector<T_UserChartResultRef> m_vRefs;
    bool m_bCompileError = false;
    std::string m_sErrorText;
    uint8_t m_cRecompute = 0;
    int32_t m_iTimeUnit = 86400;
    int32_t m_iTraceCounter = 0;
    int32_t m_iSignUnit = 16;
    uint8_t m_cPeriodCode = 0;
    std::string m_sPeriodText;
    C_XmlDocument* m_pPreference = nullptr;

    static std::atomic<int> s_iLive;
};

// Registers chart id 221 with the chart factory.
void vRegisterUserCharts();
