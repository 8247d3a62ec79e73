#pragma once
// Screen 172, the day chart: the day view and its document for the
// navigator's commodity, run by the technical-analysis screen until a key
// asks for another screen; a period or multiplier change leaves with 172 and
// the entry builds everything again.
#include "chart/view/DayDoc.h"
#include "chart/view/DocDataArray.h"
#include "chart/view/TekScreen.h"
#include "chart/view/TekView.h"
#include "shell/IniRef.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;

// The maker of a broker branch's data array for a day document (the broker
// library installs it; null: no array, the broker charts read nothing).
using F_MakeBrokerArray = std::unique_ptr<C_DOC_DATA_ARRAY> (*)(C_DAY_TEK_DOC& rDoc, int iBrokerId);
void vSetBrokerArrayMaker(F_MakeBrokerArray fn);

// The day document of the chart screen: the day document with the main
// broker the view chose and the data arrays of the data-source charts, made
// by the installed maker in the constructor (null without one).
class C_DAY_TEK_DOC : public C_DAY_DOC_MILD {
public:
    C_DAY_TEK_DOC(const C_Commodity& oCommodity, int iKind, int iMultiplier, int iMainBroker,
                  I_DayHistorySource* pSource = nullptr);
    // The linked form (overlays, box commodities): the arrays of the other
    // commodity, the broker arrays of -1 and of the main document's broker.
    C_DAY_TEK_DOC(const C_Commodity& oCommodity, C_DAY_TEK_DOC& rMain);
    ~C_DAY_TEK_DOC() override;
    std::unique_ptr<C_TEK_DOC> pNewLinkedDoc(const C_Commodity& oCommodity) override;
    // Today's market breadth for the four market codes ("1000", "4000",
    // "M_010300", "M_020300"); any other commodity answers false without
    // touching a file. True when an array took the record.
    bool bRefreshCompanions() override;
    // A commodity whose breadth arrays take today's record.
    bool bIsBreadthCommodity() const;
    int m_iMainBroker = -1;

    std::unique_ptr<C_DOC_DATA_ARRAY> m_pNewAdlArray;
    std::unique_ptr<C_DOC_DATA_ARRAY> m_pAdlArray;
    std::unique_ptr<C_DOC_DATA_ARRAY> m_pJpArray;
    // The fundamentals arrays: monthly revenue, financial analysis, income
    // statement, quarter EPS.
    std::unique_ptr<C_DOC_DATA_ARRAY> m_pBasicArrays[4];
    // Securities lending, day trading, the market's margin statistics.
    std::unique_ptr<C_DOC_DATA_ARRAY> m_pBorrowArray;
    std::unique_ptr<C_DOC_DATA_ARRAY> m_pDayTradeArray;
    std::unique_ptr<C_DOC_DATA_ARRAY> m_pOiRemainArray;
    // Margin purchases and short sales of the stock (or market total).
    std::unique_ptr<C_DOC_DATA_ARRAY> m_pOiArray;
    // The foreign investors' holdings.
    std::unique_ptr<C_DOC_DATA_ARRAY> m_pTwfArray;
    // The broker branches' arrays by broker id.
    std::map<int, std::unique_ptr<C_DOC_DATA_ARRAY>> m_mBrokerArrays;
    // Adds the array of the broker when it is not there; drops it.
    void vAddBrokerArray(int iBrokerId);
    void vRemoveBrokerArray(int iBrokerId);
    // The broker's array, or null.
    C_DOC_DATA_ARRAY* pBrokerArray(int iBrokerId) const;
    // The branch-count array of the buyer/seller chart.
    std::unique_ptr<C_DOC_DATA_ARRAY> m_pBrokerNoArray;
    // The depository holdings and the shareholding distribution.
    std::unique_ptr<C_DOC_DATA_ARRAY> m_pGhrArray;
    std::unique_ptr<C_DOC_DATA_ARRAY> m_pEquityArray;
};

// The day view: the chart view with the day screen's main-broker id, whose
// factory builds the broker-branch charts in front of the manager's.
class C_DAY_TEK_VIEW : public C_TEK_VIEW {
public:
    C_DAY_TEK_VIEW(C_IniRef* pTekIni, C_IniRef* pLineIni, const T_BoxRect& rView) : C_TEK_VIEW(pTekIni, pLineIni, rView) {}
    // INS: the day indicator menu; the chosen key code, 0 when cancelled.
    int iIndicatorMenu() override;
    // Box 4 shows the main broker's net buying when a main broker is set.
    int iGetDefaultChartId(int iBox) override;
    C_TEKCHART* pNewChart(int iBox, int iChartId, const char* pszSection, C_TEK_DOC* pDoc) override;
    // Null unless the document is a day chart document and the id a broker chart's.
    C_TEKCHART* pNewBrokerChart(int iChartId, int iBrokerId, C_TEK_DOC* pDoc, const T_IniSectionRef& rSection);
    // The broker charts that follow broker a follow broker b.
    void vRebuildBrokerCharts(int iOldBroker, int iNewBroker);
    // C_TAB: the current box's broker chart stops or starts following the main broker.
    void vToggleMainBroker();
    // The TEK.INI section of the box's charts.
    std::string sBoxSection(int iBox) const;
    int m_iMainBroker = -1;
};

class FO_DAY_TEK_SCREEN : public FO_TEK_SCREEN {
public:
    FO_DAY_TEK_SCREEN(const C_Commodity& oCommodity, C_DAY_TEK_VIEW* pView, const int* piBrokers, int iBrokerCount,
                      bool bNested, I_DayHistorySource* pSource = nullptr);

    int iOnKey(int* pKey, int* pNext, C_SHUTTLE& rNavigator) override;
    // Its groups; each answers kKeyNotTaken for a key not its own.
    int iOnDayMenuKey(int* pKey, int* pNext, C_SHUTTLE& rNavigator);
    int iOnDayChartKey(int* pKey, int* pNext, C_SHUTTLE& rNavigator);
    bool bNeedRefresh() override;
    int iSwitchPeriod(int iKind, int iMultiplier, int* pNext) override;
    // The commodity's stored current record differs from the copy, which is replaced.
    bool bDataChanged() override;

    // The two period menus (C_F10 and A_=).
    int iPeriodMenu(int* pKey, int* pNext, C_SHUTTLE& rNavigator);
    int iSecondPeriodMenu(int* pKey, int* pNext, C_SHUTTLE& rNavigator);
    // "多日線設定" and its week and month forms: n >= 1 stores the multiplier.
    int iAskMultiplier(int* pNext, C_SHUTTLE& rNavigator, bool bKeepKindOnCancel, int* pKey);

    // Makes the broker at index i of the list the main one; false outside the
    // list or while the main broker is not in it.
    bool bSelectBroker(int i);
    const int* m_piBrokers = nullptr;
    int m_iBrokerCount = 0;
    int m_iBrokerIndex = -1;
    uint8_t m_byMarketStatus = 0;
    uint8_t m_abyCurRecord[30] = {};

private:
    C_DAY_TEK_VIEW* m_pDayView;
};

// The entry of screen 172 over the navigator's commodity; the next screen code.
int iTekDayMain(C_SHUTTLE& rNavigator, bool bNested);
// The view and screen of a day pane, both the caller's: main broker -1, no
// broker list, not nested.
std::unique_ptr<FO_DAY_TEK_SCREEN> pCreateDayTekScreen(C_IniRef* pTekIni, C_IniRef* pLineIni,
                                                       const C_Commodity& oCommodity, const T_BoxRect& rView,
                                                       std::unique_ptr<C_DAY_TEK_VIEW>& pViewOut);
// The entry of the broker-branch screens: the day chart over TEKBRK.INI,
// paging through the broker ids; the next screen code (145 when the
// navigator's commodity is not usable).
int iTekDayBrokerMain(C_SHUTTLE& rNavigator, const int* piBrokers, int iCount);
// Registers the chart screens' entries with the screen dispatcher.
void vRegisterTekScreens();
