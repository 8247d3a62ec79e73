#pragma once
// The rows of the one-stock broker ranking: for one stock and a date range
// what each head-office broker (TOP.DB), the dealers as a whole ("999",
// MII.DB) and each user broker group with members (990-998) bought and
// sold of it, derived into lots, averages, inventory and lock rate; and
// the ten column items the grids show them through.
#include "broker/BrkStkData.h"
#include "broker/BrokerRecord.h"
#include "gui/GridView.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

class C_BrokerNameMap;

namespace N_BRKONESTK {

// How the foot-line subtotal adds up: the first N rows (mode 0) or the
// brokers over X lots (mode 1).
struct T_SubtotalChoice {
    int16_t nMode = 0;
    int16_t nValue = 0;
    bool bAsk();
};

class C_BRKData : public N_BRKBRK::C_BrkRankRows {
public:
    C_BRKData();
    ~C_BRKData() override;
    C_BRKData(const C_BRKData&) = delete;
    C_BRKData& operator=(const C_BRKData&) = delete;

    // Dates as "yyyy-mm-dd"; false when neither store gives anything.
    bool bCompute(const std::string& sStockId, const std::string& sStartDate, const std::string& sEndDate);
    // Sets the sums of "999" from MII.DB; false when it cannot be opened.
    bool bAddDealerLine(const std::string& sStockId, const std::string& sStartDate, const std::string& sEndDate);
    // Fields 1-8 from the four sums with the stock's unit and float shares.
    void vDeriveRecord(T_BrkStkRecord& r, double a, double b, double c, double d) const;

    // The value a column sorts by; false for a name outside the list.
    static bool bSortValue(const T_BrkStkRecord& r, const std::string& sColumn, double& d);
    bool bSortBy(const std::string& sColumn) override;

    // The subtotal of the choice. sColumn is the binding under the title
    // cursor: mode 1 takes the brokers whose 買張, 賣張 or 差額 exceed the
    // threshold, and gives false on any other column.
    bool bComputeSubtotal(T_BrkStkRecord& r, const T_SubtotalChoice& t, const std::string& sColumn) const;

    const T_BrkStkRecord* pRecord(const std::string& sId) const;
    std::string sNameOf(const std::string& sId) const;

    std::string m_sStockId;
    int32_t m_lTradeUnit = 1000;
    int32_t m_lFloatShares = 0;
    std::map<std::string, T_BrkStkRecord> m_mBrokers;
    std::map<std::string, T_BrkStkTotals> m_mSums;

    // What the computation reaches outside besides the base's; tests replace them.
    std::function<bool(std::vector<std::string>&, int)> m_fnGroup;   // members of group code 990-999
    const C_BrokerNameMap* m_pBrokers = nullptr;                        // with the pseudo-brokers

    // One column; its name is the binding and sort name.
    class C_Item : public N_BRKBRK::C_BrkCellItem {
    public:
        C_Item(const char* pszName, C_BRKData* pData) : C_BrkCellItem(pszName), m_pData(pData) {}
        void vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool bSelected) override;
        double dGetValue(void* pRow) override;
        int m_iSpare = 0;
        C_BRKData* m_pData;
    };
    class C_Nunber;
    class C_Name;
    class C_BuySheet;
    class C_BuySheetAvg;
    class C_SellSheet;
    class C_SellSheetAvg;
    class C_BuySellDiff;
    class C_StoreCost;
    class C_StoreMoney;
    class C_LockRate;
};

// The column names in order: "順序碼", "名稱", "買張", "買均", "賣張",
// "賣均", "差額", "庫存成本", "庫存金額", "鎖定率".
extern const char* const kOneStkItemNames[10];
void vAddBrkOneStkItems(std::vector<N_GUI::N_Controls::C_GridView::I_Item*>& v, C_BRKData* p, bool bWithNumber);

// The two grids' row sources: the left in ranked order, the right reversed.
class C_BRKDataOne : public C_RecordTableView { public: explicit C_BRKDataOne(C_BRKData* p); };
class C_BRKDataTwo : public C_RecordTableView { public: explicit C_BRKDataTwo(C_BRKData* p); };

}  // namespace N_BRKONESTK
