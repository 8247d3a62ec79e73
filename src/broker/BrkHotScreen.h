#pragma once
// The main-force ranking (screen 213): for every stock of a market what
// its main force, the traders that stood out by the chosen condition, did
// over the range: lots bought and sold net, inventory, its cost, amount and
// lock rate, on the ranking frame's two mirrored grids. ENTER opens the
// row's one-stock broker ranking in place.
#include "broker/BrkStkData.h"
#include "broker/BrkHotCalc.h"
#include "broker/BrkRankingScreen.h"
#include "broker/BrokerRecord.h"
#include "chart/datasource/BrokerData.h"
#include "gui/GridView.h"
#include "gui/Lable.h"
#include "broker/BrkStkPrint.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct T_Shuttle;

namespace N_BRKHOT {

// What the screen reaches outside; tests replace them.
struct T_HotEnv {
    std::function<int(T_BrokerFilter&)> fnChooseFilter;   // -1 when cancelled
    std::function<int(T_Shuttle&, int)> fnOneStock;       // screen 212
    T_BrkProgress tProgress;                              // the computation's (the status box by default)
};
T_HotEnv& rHotEnv();
void vResetHotEnv();

// The header's condition text: "以比例過濾 2.50%", "以張數過濾 200張",
// "以名次過濾 100名".
std::string sHotFilterText(const T_BrokerFilter& t);

class C_HOTData : public N_BRKBRK::C_BrkStockRows {
public:
    C_HOTData();

    // Always true; an empty result leaves no rows.
    bool bCompute(const T_BrokerFilter& t, int32_t lBegin, int32_t lEnd, int iMarketKind);
    void vAddStock(const T_HOTSum& s, const std::string& sCode);

    static double dSortValue(const T_BrkStkRecord& r, const std::string& sColumn, bool* pKnown = nullptr);
    bool bSortBy(const std::string& sColumn) override;
};

// One column; the binding name is the item's name.
class C_HotItem : public N_BRKBRK::C_BrkCellItem {
public:
    C_HotItem(const char* pszName, C_HOTData* p) : C_BrkCellItem(pszName), m_pData(p) {}
    void vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool bSelected) override;
    double dGetValue(void* pRow) override;
    C_HOTData* m_pData;
};
extern const char* const kHotItemNames[13];

class C_DataLith : public C_RecordTableView { public: explicit C_DataLith(C_HOTData* p); };
class C_DataRight : public C_RecordTableView { public: explicit C_DataRight(C_HOTData* p); };

class C_BrkHotPrn : public N_BRKBRK::C_BrkRankPrn {
public:
    C_BrkHotPrn(const std::vector<std::string>* pRows, const std::map<std::string, T_BrkStkRecord>* pStocks,
                const T_BrkMarketStocks* pNames, const T_BrokerFilter& t);
    void vSetPrintInfo(int32_t iStartDay, int32_t iEndDay, int32_t iRowCount, bool bHalfScreen);
    void vPrintColumnHeads() override;   // the condition line
    void vPrint() override;
    std::string sHeadLine() const;
    std::string sRowPieces(const std::string& sCode, int iRank) const;

private:
    const std::vector<std::string>* m_pRows;
    const std::map<std::string, T_BrkStkRecord>* m_pStocks;
    const T_BrkMarketStocks* m_pNames;
    T_BrokerFilter m_tFilter;
};

class C_BrkHotScreen : public N_BRKBRK::C_BrkRankingScreen {
public:
    C_BrkHotScreen();

    bool bSetup(T_Shuttle* pNav, const T_BrokerFilter& t, int iMarketKind);
    int32_t iRun();
    void vLayout() override;
    std::string sMenuText() const override;
    void vPlaceCursorOn(const std::string& sCode) { bPutCursorOn(sCode); }

    N_GUI::N_Controls::C_Lable m_tFoot;
    T_BrkMarketStocks m_tStocks;   // the screen's own code-to-name map
    C_HOTData m_tData;
    T_BrokerFilter m_tFilter;
    std::string m_sFilterText;
    C_DataLith m_tLeftRows;
    C_DataRight m_tRightRows;

private:
    int32_t iOnEnter() override { return iOneStock(); }
    int32_t iChart(bool bMinute) override;
    void vNewRange() override;
    void vPrint() override;
    int32_t iOnOtherKey(int32_t c) override;
    void vAfterMove() override { vBroadcastLink(); }
    void vHeaderTexts();
    int32_t iOneStock();
};

int iBrkHotMain(T_Shuttle& nav, int iMarketKind);

}  // namespace N_BRKHOT
