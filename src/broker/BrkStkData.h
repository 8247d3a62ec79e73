#pragma once
// The rows of the broker picks ranking: one record per stock of the market
// kind, what the branch or group bought and sold of it over the range, and
// the thirteen column items the two grids show them through.
#include "broker/BrokerRecord.h"
#include "gui/GridView.h"
#include "screens/statistics/RecordTableData.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

// The stocks of one market kind in name-table order with their names. Each
// screen holds its own, handed to its data object and its computation, so
// that a second window on another market changes nothing here.
struct T_BrkMarketStocks {
    int iKind = 0;
    std::vector<std::string> vCodes;
    std::map<std::string, std::string> mNames;
    void vLoad(int iMarketKind);
    bool bHas(const std::string& sCode) const { return mNames.count(sCode) > 0; }
};

// How a computation shows that it is working: the status box and one
// polled key (dropped), on the computing screen's own thread.
struct T_BrkProgress {
    std::function<void(const std::string&)> fnShow;
    std::function<int()> fnPoll;
    void vShow(const std::string& s) const;
    void vPoll() const;
};

// The spinner of a single-broker computation: the next of its four texts at
// most every 110 ms of the tick count (wrap-safe), with one key polled.
class C_BrkSpinner {
public:
    explicit C_BrkSpinner(const T_BrkProgress& p);
    void vTick();
    int iPhase() const { return m_iPhase; }

private:
    const T_BrkProgress& m_rProgress;
    uint32_t m_dwLast = 0;
    bool m_bShown = false;
    int m_iPhase = 0;
};

namespace N_BRKBRK {

// A cell text formatted into the screen's 20-byte cell: "過大" when the
// number does not fit rather than a cut one.
std::string sCellText(const char* pszFormat, double d);
// "%.02f" with its two decimals in compact digits and no point.
std::string sCompactPrice(double d);

// The ranked rows the broker rankings share: the ids in ranked order, the
// row being drawn (its rank shows in the number column) and what the
// computation reaches outside.
class C_BrkRankRows : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_vRows.size()); }
    // The rows by the column's value, larger first; false without rows.
    virtual bool bSortBy(const std::string& sColumn) = 0;

    std::vector<std::string> m_vRows;
    int32_t m_iCurrentRow = 0;
    uint8_t m_bSorted = 0;
    T_BrkProgress m_tProgress;
    std::function<T_BrkStockFacts(const std::string&)> m_fnFacts;

protected:
    // Orders m_vRows as the records' values, larger first; false without records.
    bool bRankBy(const std::map<std::string, T_BrkStkRecord>& m,
                 const std::function<double(const T_BrkStkRecord&)>& fnValue);
};

// The rows of a ranking of the market's stocks: a record per stock, named
// from the screen's own stock map.
class C_BrkStockRows : public C_BrkRankRows {
public:
    const T_BrkStkRecord* pRecord(const std::string& sStockId) const;
    std::string sNameOf(const std::string& sStockId) const;

    const T_BrkMarketStocks* m_pStocks = nullptr;   // the screen's
    std::map<std::string, T_BrkStkRecord> m_mStocks;

protected:
    // Empties the rows before a computation.
    void vClearRows();
    // Appends the stock with its record derived from the totals and its facts.
    void vAddRecord(const std::string& sStockId, const T_BrkStkTotals& t, const T_DeriveSwitches& w);
    // The stocks of the map in table order, each with its totals (none for one not in mTotals).
    template <class T, class F>
    void vAddMarket(const std::map<std::string, T>& mTotals, F fnAdd) {
        static const T_BrkMarketStocks kNoStocks;
        for (const std::string& sCode : (m_pStocks ? *m_pStocks : kNoStocks).vCodes) {
            const auto it = mTotals.find(sCode);
            fnAdd(it == mTotals.end() ? T{} : it->second, sCode);
        }
    }
};

// A ranking column: its text is the cell's, without colours.
class C_BrkCellItem : public N_GUI::N_Controls::C_GridView::I_Item {
public:
    explicit C_BrkCellItem(const char* pszName) : I_Item(pszName) {}
    std::string sGetText(void* pRow) override;

protected:
    // The cell's text and colour on the row's background.
    static void vSetCell(N_GUI::N_Controls::T_CellInfo* pInfo, const std::string& s, int iColor);
};

class C_BrkSTKData : public C_BrkStockRows {
public:
    C_BrkSTKData();
    ~C_BrkSTKData() override;

    // Dates as "yyyy-mm-dd"; false only when TOP.DB cannot be opened for a
    // broker group.
    bool bCompute(const std::string& sBrokerId, const std::string& sStartDate, const std::string& sEndDate,
                  int iMarketKind);
    void vAddStock(const T_BrkStkTotals& t, const std::string& sStockId);

    // The value a column sorts by.
    static double dSortValue(const T_BrkStkRecord& r, const std::string& sColumn);
    bool bSortBy(const std::string& sColumn) override;

    std::function<bool(std::vector<std::string>&, int)> m_fnGroup;   // the user groups
};

// One column of the ranking; the binding name is the column's item name.
class C_BrkStkItem : public C_BrkCellItem {
public:
    C_BrkStkItem(const char* pszName, C_BrkSTKData* pData) : C_BrkCellItem(pszName), m_pData(pData) {}
    void vGetCellInfo(void* pRow, N_GUI::N_Controls::T_CellInfo* pInfo, bool bSelected) override;
    double dGetValue(void* pRow) override;

    C_BrkSTKData* m_pData;
};

// The thirteen items in column order: "順序碼", "名稱", "買張", "買均",
// "賣張", "賣均", "差額", "庫存成本", "庫存金額", "鎖定率", "股本", "股數",
// "幣別".
void vAddBrkStkItems(std::vector<N_GUI::N_Controls::C_GridView::I_Item*>& v, C_BrkSTKData* pData);
extern const char* const kBrkStkItemNames[13];

// The two grids' row sources: the left in ranked order, the right reversed.
class C_DataLith : public C_RecordTableView { public: explicit C_DataLith(C_BrkSTKData* p); };
class C_DataRight : public C_RecordTableView { public: explicit C_DataRight(C_BrkSTKData* p); };

}  // namespace N_BRKBRK
