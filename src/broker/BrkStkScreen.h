#pragma once
// The broker picks ranking (screen 215) on the broker ranking frame: the
// broker picker, the broker date range, and a screen of two grids over one
// ranked data object, the right one reversed, so that in half-screen mode
// the top and the bottom of the ranking stand side by side.
#include "broker/BrkFrame.h"
#include "broker/BrkRankingScreen.h"
#include "broker/BrkStkData.h"
#include "broker/BrokerNameMap.h"
#include "gui/GridView.h"
#include "gui/Lable.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

struct T_Shuttle;
class C_SHUTTLE;

namespace N_BRKBRK {

// What the screens reach outside themselves; tests replace them.
struct T_BrkScreenEnv {
    // The date range dialog between the first and last stored day, opened
    // on the given defaults; false when cancelled.
    std::function<bool(int32_t iFirst, int32_t iLast, int32_t& iStart, int32_t& iEnd)> fnDateRange;
    // The broker day chart of the shuttle's stock and broker.
    std::function<int(C_SHUTTLE&, const std::vector<int32_t>&)> fnBrokerChart;
    // A screen by its entry name and code.
    std::function<int(const char*, int)> fnScreen;
    // A yes/no question; true for yes.
    std::function<bool(const std::string&)> fnAskYesNo;
};
T_BrkScreenEnv& rBrkScreenEnv();
void vResetBrkScreenEnv();

// Header routines of the ranking screens; the left and centre widths are in font sizes.
void vLayoutHeader(N_GUI::N_Controls::T_LabelTriple& h, int f, int iLeftWidth = 4, int iCenterWidth = 8);
void vSetHeaderTexts(N_GUI::N_Controls::T_LabelTriple& h, const std::string& sBroker, const std::string& sDate,
                     const char* pszTitle = "券商選股排行表");
void vLayoutFootLine(N_GUI::N_Controls::C_Lable& l, int f);
// The ranking screens' quote font in the window's SETTING.DAT.
bool bLoadBrkQuoteFormat(int& iSize);
bool bSaveBrkQuoteFormat(int iSize);

// The broker picker: 1 with "id name" of the chosen broker, 101 cancelled.
int iChooseBroker(std::string& sPick, const C_BrokerNameMap& rBrokers);
// The broker picker over a broker chart's own brokers (numeric codes), named
// from INFO.DB: 1 with the chosen code, 101 cancelled.
int iChooseChartBroker(const int* piBrokers, int iCount, int& iBrokerId);
// Makes sure the shuttle holds a broker date range (aiSelect[0..1]).
bool bAskBrokerDateRange(T_Shuttle& nav);
// The header's date text "%03d-%02d%02d 至 %03d-%02d%02d".
std::string sBrkDateText(int32_t iStart, int32_t iEnd);

class C_BrkStkPrn;

class C_BrkStkScreen : public C_BrkRankingScreen {
public:
    // A ranking's own data object and the two row adapters over it.
    struct T_BrkRows {
        std::unique_ptr<C_BrkSTKData> pData;
        std::unique_ptr<N_GUI::N_Controls::C_GridView::I_Data> pLeft, pRight;
    };

protected:
    explicit C_BrkStkScreen(T_BrkRows tRows);

private:
    T_BrkRows m_tRows;   // first: the references below point into it

public:
    C_BrkStkScreen();

    bool bSetup(T_Shuttle* pNav, const std::string& sPick, int32_t iStartDay, int32_t iEndDay, int iMarketKind);
    int32_t iRun();
    int32_t iOnKey(int32_t c) override;

    void vLayout() override;
    void iSortBy(const std::string& sColumn) override;
    std::string sMenuText() const override;
    void vPlaceCursorOn(const std::string& sCode);

    N_GUI::N_Controls::C_Lable m_tFoot;
    T_BrkMarketStocks m_tStocks;   // this screen's own code-to-name map
    C_BrkSTKData& m_tData;
    std::string m_sBrokerId;
    std::string m_sBrokerName;
    std::vector<int32_t> m_vBrokerNumbers;
    C_BrokerNameMap m_tBrokers;
    N_GUI::N_Controls::C_GridView::I_Data& m_tLeftRows;
    N_GUI::N_Controls::C_GridView::I_Data& m_tRightRows;

protected:
    // What another ranking on this frame changes.
    virtual void vCompute(const char* pszStart, const char* pszEnd);
    virtual std::unique_ptr<C_BrkStkPrn> pNewPrinter();
    bool m_bChartListOnEnter = false;              // ENTER hands the chart the ranked list
    bool m_bPostOtherChart = false;                // a chart asking for the other one posts its key

    int32_t iOnEnter() override { return iBrokerChart(); }
    int32_t iChart(bool bMinute) override;
    void vNewRange() override;
    void vRangeKept() override { vBroadcastLink(); }
    void vPrint() override;
    int32_t iOnOtherKey(int32_t c) override;
    void vAfterMove() override { vBroadcastLink(); }
    void vOnOtherShown(N_GUI::N_Controls::C_GridView& o) override;
    void vPlaceGrid(N_GUI::N_Controls::C_GridView& g, int x, int w, int iGap);
    int32_t iBrokerChart();
    int32_t iPriceVolume();
    void vTraceComputed(const char* pszStart, const char* pszEnd) const;
};

int iBrkStkMain(T_Shuttle& nav, int iMarketKind);

}  // namespace N_BRKBRK
