#pragma once
// The broker-branch charts of the day chart: 進出 (43, lots bought up and
// sold down), 買賣S (44, the net with its averages), 庫存V (45, the running
// inventory with its averages) over the document's broker array of one code
// (-1 the main force of the broker filter), and 買賣家 (275, branches that
// bought more than 0.8 % of the day's volume less those that sold as much).
#include "chart/datasource/BrokerData.h"
#include "chart/framework/ChartArgs.h"
#include "chart/framework/ChartSetup.h"
#include "chart/framework/TekChart.h"
#include "chart/view/BrokerCharts.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

// No broker array of the chart's code in the document.
struct EXP_BRK_ARRAY_ABSENT {};

class C_BRK_RANGE : public C_RANGE_TEXT {
public:
    C_BRK_RANGE(double dBuy, double dSell, double dBuyMoney, double dSellMoney);
    bool bGetItem(int i, std::string& s) override;
    std::string m_asLines[4];
};

class C_TEKCHART_BRK : public C_TEKCHART {
public:
    // The panel of the family: the base panel with Tab for the filter editor.
    class FO_SETUP : public FO_CHART_SETUP {
    public:
        FO_SETUP(C_CHART_ARGS* pArgs, const T_Rect& rArea, const std::string& sName, const T_IniSectionRef* pSection,
                 bool bShiftColours);
        int iDefaultColour(int iLine, bool bOpenValue) override;
        int iDefaultPeriod(int iLine, bool bOpenValue) override;
        int iOnKey(int& iKey, int& iRow, char* pszEntry, size_t uEntrySize) override;
        int m_iFilterEdits = 0;

    private:
        bool m_bShiftColours;
    };

    C_TEKCHART_BRK(C_TEK_DOC* pDoc, int iCode, C_CHART_ARGS* pArgs, const T_IniSectionRef& rSection, const char* pszName);
    ~C_TEKCHART_BRK() override;
    float dYToValue(int iRow, int iFlag) override;
    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int iFirst, int iEnd) override;
    bool bOpenSetup(const T_Rect& rRect) override;

    // The title: the filter for code -1, else the branch's name.
    std::string sFilterTitle() const;
    void vDrawFilterTitle(int iWidth);
    int iCode() const { return m_iCode; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    C_BRK_AUTO_ARRAY* pArray() const { return m_pArray; }
    bool m_bWait = false;

protected:
    // The records the compute reads: waits for the loader with the wait flag.
    std::vector<T_FLOAT_BRKDATA> vRecords();
    // Lines + n series widened, then the span rule.
    void vRangeOf(int iFirst, int iCount, int nSeries);
    void vCaptionColumn(int iMode, int iRecord, int iWidth, int iFirstSeries, const std::vector<std::string>& vsTail,
                        const std::vector<int>& viTailColours, const std::vector<const std::vector<float>*>& vTailValues);
    int iLines() const { return m_pArgs ? m_pArgs->iGetLineCount() : 0; }

    C_BRK_AUTO_ARRAY* m_pArray = nullptr;
    int m_iCode;
    std::map<std::string, std::string> m_mNames;
    bool m_bShiftColours = false;
};

// The span rule: when a sixtieth of the span exceeds the maximum, the
// maximum becomes span / 60 (so all-negative data keep a band above zero).
void vApplySpanRule(T_ScaledValue& tMax, const T_ScaledValue& tSpan, bool& bChanged);

class C_BRK_BUY_SELL : public C_TEKCHART_BRK {
public:
    C_BRK_BUY_SELL(C_TEK_DOC* pDoc, int iCode, const T_IniSectionRef& rSection, bool bWait = false);
    void vCompute(int iFirst) override;
    void vRecalcRange(int iFirst, int iCount) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const char* pszClassName() const override { return "C_BRK_BUY_SELL"; }
};

class C_BRK_BUY_OVER_SELL : public C_TEKCHART_BRK {
public:
    C_BRK_BUY_OVER_SELL(C_TEK_DOC* pDoc, int iCode, const T_IniSectionRef& rSection, bool bWait = false);
    void vCompute(int iFirst) override;
    void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) override;
    void vRecalcRange(int iFirst, int iCount) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const char* pszClassName() const override { return "C_BRK_BUY_OVER_SELL"; }

private:
    std::vector<float> m_vBuy, m_vSell;
};

class C_SVOLUME : public C_TEKCHART_BRK {
public:
    C_SVOLUME(C_TEK_DOC* pDoc, int iCode, const T_IniSectionRef& rSection, bool bWait = false);
    void vCompute(int iFirst) override;
    void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) override;
    void vRecalcRange(int iFirst, int iCount) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const char* pszClassName() const override { return "C_SVOLUME"; }
};

class C_BKD_BUYSELL : public C_TEKCHART {
public:
    C_BKD_BUYSELL(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, C_CHART_ARGS* pArgs = nullptr);
    ~C_BKD_BUYSELL() override;
    void vCompute(int iFirst) override;
    void vGetCursorValue(int iRecord, int iMode, T_ScaledValue& rValue) override;
    void vRecalcRange(int iFirst, int iCount) override;
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const char* pszClassName() const override { return "C_BKD_BUYSELL"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }
    const std::vector<T_BROKER_NO>& rCounts() const { return m_vCounts; }

private:
    C_BRK_BROKENO_ARRAY* m_pArray = nullptr;
    std::map<int, double> m_mLimits;
    std::vector<T_BROKER_NO> m_vCounts;
};

void vRegisterBrokerCharts();
