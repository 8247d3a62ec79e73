#pragma once
// The one-stock broker ranking (screen 212): for the shuttle's stock and
// the broker date range, every broker that traded it, the dealers and the
// user groups, ranked on two mirrored grids, with the foot-line subtotal,
// the stock stepped with C_PGUP/C_PGDN, the charts and the printout.
#include "broker/BrkOneStkData.h"
#include "broker/BrkRankingScreen.h"
#include "broker/BrkSubtotal.h"
#include "broker/BrokerNameMap.h"
#include "gui/GridView.h"
#include "gui/Lable.h"
#include "broker/BrkStkPrint.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct T_Shuttle;
class C_SHUTTLE;
struct T_CommodityLocator;

namespace N_BRKONESTK {

// What the screen reaches besides the ranking screens' own outside calls
// (N_BRKBRK::rBrkScreenEnv); tests replace them.
struct T_OneStkEnv {
    std::function<int(T_CommodityLocator&)> fnChooseStock;   // 1 when a stock was chosen
    T_BrkProgress tProgress;                                   // the computation's (the status box by default)
};
T_OneStkEnv& rOneStkEnv();
void vResetOneStkEnv();

// Makes sure the screen shuttle holds a valid stock; false when cancelled.
bool bAskOneStock(C_SHUTTLE& sh);
// Makes sure the shuttle holds a broker date range.
bool bAskOneStkDateRange(T_Shuttle& nav);

class C_BRKONESTKPRN : public N_BRKBRK::C_BrkRankPrn {
public:
    C_BRKONESTKPRN(const std::vector<std::string>* pRows, const std::map<std::string, T_BrkStkRecord>* pBrokers,
                   const C_BRKData* pData);
    void vAddTitle(const std::string& sTitle);
    void vSetPrintInfo(int32_t iStartDay, int32_t iEndDay, int32_t iRowCount, bool bHalfScreen, int32_t iShownRows,
                       const char* pszTitle, const std::string& sStockName);
    void vPrintColumnHeads() override;   // the stock line
    void vPrint() override;              // the body
    void vPrintTitleBlock();
    // One line of the given rows (left side first), its line end included.
    std::string sLine(int32_t i) const;
    std::string sSide(const std::string& sId, int iRank) const;

    int32_t m_iPageNumber = 0;
    std::string m_sStockName;
    std::string m_sTitle;

private:
    const std::vector<std::string>* m_pRows;
    const std::map<std::string, T_BrkStkRecord>* m_pBrokers;
    const C_BRKData* m_pData;
};

class C_BrkOneStkScreen : public N_BRKBRK::C_BrkRankingScreen {
public:
    C_BrkOneStkScreen();

    bool bSetup(T_Shuttle* pNav, int iMarketKind, const std::string& sStart, const std::string& sEnd);
    bool bLoadStock(const std::string& sStockId, const std::string& sStartDate, const std::string& sEndDate);
    int32_t iRun();
    int32_t iOnKey(int32_t c) override;
    int32_t iOnMouse(int32_t c, int32_t x, int32_t y) override;
    void vReload();

    void vLayout() override;
    void vLayoutHeader(int f);
    void vSetHeaderTexts(const std::string& sStockName, const std::string& sDate);
    void vLayoutFootLine(int f);
    void vSetFootTexts(const std::string& sCapital, const std::string& sUnit, const std::string& sCurrency);
    void vClearFootLine();
    std::string sMenuText() const override;
    // The subtotal command (C_S).
    void vSubtotal();

    N_GUI::N_Controls::T_LabelTriple m_tFoot;
    C_BrkSubtotalBar m_tSubtotal;
    C_BRKData m_tData;
    C_BRKDataOne m_tLeftRows;
    C_BRKDataTwo m_tRightRows;
    std::vector<int32_t> m_vBrokerNumbers;
    uint8_t m_bSubtotalShown = 0;
    C_BrokerNameMap m_tBrokers;   // with the pseudo-brokers

private:
    int32_t iOnEnter() override { return iBrokerChart(); }
    int32_t iChart(bool bMinute) override;
    void vNewRange() override { vReload(); }
    void vPrint() override;
    int32_t iOnOtherKey(int32_t c) override;
    void vLeadColumn(N_GUI::N_Controls::T_GridColumn& c) const override;
    void vFootTexts();
    int32_t iBrokerChart();
    int32_t iAfterChart(int n);
    void vTakeStock(const T_CommodityLocator& t);
    std::string sDateText() const;
    // The range as "yyyy-mm-dd" texts.
    void vQueryDates(std::string& sStart, std::string& sEnd) const;
    bool m_bSubtotalReady = false;
};

int iBrkOneStkMain(T_Shuttle& nav, int iMarketKind);

}  // namespace N_BRKONESTK
