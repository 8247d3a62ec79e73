#pragma once
// The row source of the financial screening ranking: the FINHEALTH rows of
// BASIC.DB that meet the screening's conditions, kept when their stock is in
// the chosen market or list and its quote values pass the quote conditions;
// 25 columns (four of its own, the rest quote columns by name), a
// multi-column ranking, and the save of the rows as a potential-stock group.
#include "foundation/CppSQLite3Table.h"
#include "foundation/StockInfoKeys.h"
#include "gui/GridView.h"
#include "quotefields/QuoteRow.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

class C_BRIEFLY_RESULT_SQL;

namespace N_TableFinSelf {

using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::T_GridColumn;

// A bound of this value is no bound.
inline constexpr double kFinSelfNoBound = 1000000.0;
inline constexpr double kFinSelfLowest = -1.7976931348623157e308;

struct T_FinSelfBounds {
    double dLower = kFinSelfNoBound;
    double dUpper = kFinSelfNoBound;
};

// A kept stock: its quote row (what the quote columns read), the result
// table and the row of the stock in it.
struct T_FinSelfRow : N_Quote::T_QuoteRow {
    CppSQLite3Table* pTable = nullptr;
    int32_t iTableRow = 0;
};

struct T_FinSelfSortRecord {
    int32_t iRow = 0;
    std::vector<double> vKeys;
    std::string sCode;
};

// < 0 when a ranks before b: the first differing key decides, the greater
// first; a NaN key ranks below every number (so the order stays strict and
// weak); then the code texts ascending. Key vectors of different lengths tie.
int iCompareSortRecords(const T_FinSelfSortRecord& a, const T_FinSelfSortRecord& b);

// The three columns read from FINHEALTH, and the FINHEALTH field of a
// column name (null for a quote column or an unknown name).
bool bIsFinHealthColumn(const std::string& sName);
const char* pszFinHealthField(const std::string& sName);
// The FINHEALTH year-quarter as shown: 20234 "112年4季", 20230 "112年度", 0 "".
std::string sFinSelfPeriodText(int32_t v);

class C_FinSelf_Data : public C_GridView::I_Data {
public:
    class C_Item0;
    class C_Item1;
    class C_Item2;
    class C_Item3;

    // Market choices.
    enum : int32_t { kListed = 0, kOtc = 1, kBoth = 2, kSelfList = 3, kPotential = 4 };

    C_FinSelf_Data();
    ~C_FinSelf_Data() override;

    bool bIsRowDirty(int32_t) override { return false; }
    bool bIsRowSelectable(int32_t) override { return true; }
    // The kept row shown at a display index (through the sort index),
    // with its result row selected; null past the rows.
    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override { return static_cast<int32_t>(m_vRows.size()); }

    void vClear();
    // False, nothing changed, when the clause cannot be built.
    bool bRunFilter(std::vector<T_GridColumn>* pColumns);
    bool bBuildFilterClause(std::string& sClause) const;
    bool bPassQuoteConditions(T_FinSelfRow& row);
    bool bToggleSortColumn(const std::string& sName);
    bool bApplySort();
    bool bSortByKeys(const std::vector<C_GridView::I_Item*>& vKeys);
    void vResetRowBindings();
    // Asks for the group; the group written, negative when cancelled.
    int32_t iSaveAsPotentialGroup();
    // Writes the kept stocks, in storage order, as group n.
    bool bWritePotentialGroup(int32_t n);

    // The "basID" of the row shown at a display index; empty past the rows.
    std::string sCodeAt(int32_t iIndex);
    // The kept stocks' keys in display order.
    std::vector<T_StockInfoKeys> vShownKeys();
    bool bReaderOpen() const;

    std::unique_ptr<C_BRIEFLY_RESULT_SQL> m_pReader;
    std::vector<std::unique_ptr<T_FinSelfRow>> m_vRows;
    std::map<std::string, T_FinSelfBounds> m_mConditions;
    CppSQLite3Table m_tResult;
    int32_t m_iCurrentRow = 0;
    int32_t m_iMarket = -1;
    int32_t m_iList = -1;
    std::set<std::string> m_sSortSet;
    std::vector<int32_t> m_vSortIndex;
    std::vector<T_GridColumn>* m_pColumns = nullptr;   // not owned
    std::vector<C_GridView::I_Item*> m_vSortItems;     // not owned

private:
    static void vMark(T_GridColumn& c, bool bOn);
    bool bCollectKeys(std::vector<T_StockInfoKeys>& v, bool& bRestricted) const;
};

// Where the screening reaches outside: the keys of a kernel by name, and
// the group dialog of the save. Tests install their own; null restores.
using FnFinSelfKernelKeys = std::function<void(const char* pszKernel, std::vector<T_StockInfoKeys>&)>;
using FnFinSelfChooseGroup = std::function<int32_t()>;
void vSetFinSelfKernelKeys(FnFinSelfKernelKeys fn);
void vSetFinSelfGroupChooser(FnFinSelfChooseGroup fn);

}  // namespace N_TableFinSelf
