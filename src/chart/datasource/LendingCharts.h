#pragma once
// The securities-lending, margin-maintenance and day-trade charts of the
// day chart: 借餘額 (254, and 253 built as it), 借增減 (255) of a stock from
// the lending array or of a market total from its margin statistics; the
// market's lending series (250-252); 資維率 (249), the market's margin
// maintenance ratio; 當沖M (270) and 當沖R (271) from the day-trade array.
#include "chart/datasource/FundamentalCharts.h"
#include "chart/datasource/LendingData.h"

#include <memory>
#include <string>
#include <vector>

class C_Security_Lending_RANGE : public C_RANGE_TEXT {
public:
    explicit C_Security_Lending_RANGE(std::string sLine) : m_sLine(std::move(sLine)) {}
    bool bGetItem(int i, std::string& s) override {
        if (i != 0) return false;
        s = m_sLine;
        return true;
    }

private:
    std::string m_sLine;
};

class C_CHART_OI_BORROW_STOCK_REMAIN : public C_BAS_LINE_CHART {
public:
    C_CHART_OI_BORROW_STOCK_REMAIN(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_CHART_OI_BORROW_STOCK_REMAIN() override;
    void vCompute(int iFirst) override;
    std::unique_ptr<C_RANGE_TEXT> pGetRangeInfo(int iFirst, int iEnd) override;
    const char* pszClassName() const override { return "C_CHART_OI_BORROW_STOCK_REMAIN"; }
    // The balance of every bar as the chart computes it; false without data.
    bool bBalances(std::vector<float>& v) const;

private:
    C_OI_Borrow_AUTO_ARRAY* m_pArray = nullptr;
    C_OI_Remain_AUTO_ARRAY* m_pRemain = nullptr;
    bool m_bMarket = false;
};

class C_CHART_OI_BORROW_STOCK_SADD : public C_BAS_LINE_CHART {
public:
    C_CHART_OI_BORROW_STOCK_SADD(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_CHART_OI_BORROW_STOCK_SADD() override;
    void vCompute(int iFirst) override;
    const char* pszClassName() const override { return "C_CHART_OI_BORROW_STOCK_SADD"; }

private:
    C_OI_Borrow_AUTO_ARRAY* m_pArray = nullptr;
    C_OI_Remain_AUTO_ARRAY* m_pRemain = nullptr;
    bool m_bMarket = false;
};

// Kinds 0 and 1 (ids 250, 251) are zeros; kind 2 (252) the market lending
// amount / 100; kind 3 the market lending balance.
class C_TEKCHART_OI_SoldBalShareMoney : public C_BAS_LINE_CHART {
public:
    C_TEKCHART_OI_SoldBalShareMoney(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, int iKind);
    ~C_TEKCHART_OI_SoldBalShareMoney() override;
    void vCompute(int iFirst) override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const char* pszClassName() const override { return "C_TEKCHART_OI_SoldBalShareMoney"; }

private:
    C_OI_Remain_AUTO_ARRAY* m_pRemain = nullptr;
    int m_iKind;
};

class C_TEKCHART_OI_REMAIN : public C_TEKCHART {
public:
    C_TEKCHART_OI_REMAIN(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    ~C_TEKCHART_OI_REMAIN() override;
    void vCompute(int iFirst) override;
    void vRecalcRange(int iFirst, int iCount) override;
    bool bOpenSetup(const T_Rect&) override { return false; }
    void vDrawLines() override;
    void vDrawCaptions(int iRecord, int iMode, int iWidth) override;
    const char* pszClassName() const override { return "C_TEKCHART_OI_REMAIN"; }
    const std::vector<float>& rSeries(int n) const { return m_pSeries[n]; }

private:
    C_OI_Remain_AUTO_ARRAY* m_pRemain = nullptr;
};

// 270 the day-trade lots, 271 their share of the volume in percent.
class C_CHART_DAY_TRADE : public C_BAS_LINE_CHART {
public:
    C_CHART_DAY_TRADE(C_TEK_DOC* pDoc, const T_IniSectionRef& rSection, bool bRate);
    ~C_CHART_DAY_TRADE() override;
    void vCompute(int iFirst) override;
    void vDrawLines() override;
    const char* pszClassName() const override { return m_bRate ? "C_CHART_DAY_TRADE_RATE" : "C_CHART_DAY_TRADE_VOL"; }

private:
    C_OI_Borrow_AUTO_ARRAY* m_pArray = nullptr;
    bool m_bRate;
};

void vRegisterLendingCharts();
