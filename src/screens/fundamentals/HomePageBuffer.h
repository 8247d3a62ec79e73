#pragma once
// What the fundamentals home page shows of one stock, loaded once per stock
// from BASIC.DB: the company rows and, for each statement table, the
// stock's newest records (at most 44, newest first), so that paging never
// touches the database. It also keeps the row "合併營收" of the window's
// "BasicTable.set".
#include "fundamentals/BasicRecords.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class C_BAS_HOMEPAGE_BUFFER {
public:
    static constexpr int kSlots = 44;
    // The counts, in the order of the tables.
    enum E_Count {
        CNT_INCOME_STAT = 0, CNT_BLNC_SHEET, CNT_FIN_ANALYSIS, CNT_FIN_SOLD, CNT_FIN_EARN, CNT_FIC_DIV, CNT_FIC_CASH,
        CNT_FIC_MET, CNT_BLNC_SHEET_IFRS, CNT_CASH_FLOW_IFRS, CNT_INCOME_STAT_IFRS, CNT_INCOME_STAT_CSIN,
        CNT_INCOME_STAT_CNSOD, CNT_BLNC_SHEET_CNSOD, CNT_COUNT
    };

    C_BAS_HOMEPAGE_BUFFER();
    virtual ~C_BAS_HOMEPAGE_BUFFER();
    C_BAS_HOMEPAGE_BUFFER(const C_BAS_HOMEPAGE_BUFFER&) = delete;
    C_BAS_HOMEPAGE_BUFFER& operator=(const C_BAS_HOMEPAGE_BUFFER&) = delete;

    // Loads one stock; false for a null code, tables still allocated, or a
    // stock without its CORBAS or BBSCOR row. A damaged table is reported
    // ("商品%s基本面資料毀損,請洽客服!") and the load still answers true.
    bool bLoad(const char* pszCode, bool bConsolidated);
    bool bAllocate();
    void vFree();

    // One member per record kind; the table number picks the target where
    // two tables share a record (2/12/14 income, 10/15 IFRS balance sheet).
    // Keeps at most 44 of the n records of the buffer's code, newest first;
    // the count is the number of slots filled.
    void vKeepRecords(int iTable, int n, const T_BAS_INCOME_ROW* p);
    void vKeepRecords(int n, const T_BAS_BLNC_SHEET* p);
    void vKeepRecords(int n, const T_BAS_FIN_ANALYSIS* p);
    void vKeepRecords(int n, const T_BAS_FIN_SOLD* p);
    void vKeepRecords(int n, const T_BAS_FIN_EARN* p);
    void vKeepRecords(int n, const T_BAS_FIC_DIV* p);
    void vKeepRecords(int n, const T_BAS_FIC_CASH* p);
    void vKeepRecords(int n, const T_BAS_FIC_MET* p);
    void vKeepRecords(int iTable, int n, const T_BAS_BLNC_SHEET_IFRS* p);
    void vKeepRecords(int n, const T_BAS_CASH_FLOW_IFRS* p);

    void vLoadSettings();
    void vSaveSettings();

    // Sets the code that vKeepRecords matches (bLoad does it).
    void vSetCode(const std::string& s) { m_sCode = s.substr(0, 20); }

    bool bConsolidatedRevenue() const { return m_bConsolidatedRevenue; }
    const T_BAS_CORBAS& rCompany() const { return m_tCompany; }
    const T_BAS_BBSCOR& rProfile() const { return m_tProfile; }
    const std::string& sCode() const { return m_sCode; }
    uint16_t uCount(E_Count e) const { return m_auCount[e]; }
    // Null before a load or after vFree.
    const T_BAS_INCOME_STAT* pIncomeStat() const { return m_pIncomeStat; }
    const T_BAS_BLNC_SHEET* pBalanceSheet() const { return m_pBalanceSheet; }
    const T_BAS_FIN_ANALYSIS* pFinAnalysis() const { return m_pFinAnalysis; }
    const T_BAS_FIN_SOLD* pFinSold() const { return m_pFinSold; }
    const T_BAS_FIN_EARN* pFinEarn() const { return m_pFinEarn; }
    const T_BAS_FIC_DIV* pFicDiv() const { return m_pFicDiv; }
    const T_BAS_FIC_CASH* pFicCash() const { return m_pFicCash; }
    const T_BAS_FIC_MET* pFicMet() const { return m_pFicMet; }
    const T_BAS_BLNC_SHEET_IFRS* pBalanceSheetIfrs() const { return m_pBalanceSheetIfrs; }
    const T_BAS_CASH_FLOW_IFRS* pCashFlowIfrs() const { return m_pCashFlowIfrs; }
    const T_BAS_INCOME_STAT_IFRS* pIncomeStatIfrs() const { return m_pIncomeStatIfrs; }
    const std::vector<T_BAS_INCOME_STAT_IFRS>& vIncomeStatCsin() const { return m_vIncomeStatCsin; }
    const T_BAS_INCOME_STAT_IFRS* pIncomeStatCnsod() const { return m_pIncomeStatCnsod; }
    const T_BAS_BLNC_SHEET_IFRS* pBalanceSheetCnsod() const { return m_pBalanceSheetCnsod; }

    // The damage notice (the error box for 2 s); null restores it.
    static void vSetDamageNotice(std::function<void(const std::string&)> fn);
    // The window settings file of the row (default "BasicTable.set" of the
    // calling screen's folder); for tests.
    static void vSetSettingsFile(const std::string& sFile);

private:
    bool m_bConsolidatedRevenue = false;
    T_BAS_CORBAS m_tCompany{};
    T_BAS_BBSCOR m_tProfile{};
    T_BAS_INCOME_STAT* m_pIncomeStat = nullptr;
    T_BAS_BLNC_SHEET* m_pBalanceSheet = nullptr;
    T_BAS_FIN_ANALYSIS* m_pFinAnalysis = nullptr;
    T_BAS_FIN_SOLD* m_pFinSold = nullptr;
    T_BAS_FIN_EARN* m_pFinEarn = nullptr;
    T_BAS_FIC_DIV* m_pFicDiv = nullptr;
    T_BAS_FIC_CASH* m_pFicCash = nullptr;
    T_BAS_FIC_MET* m_pFicMet = nullptr;
    T_BAS_BLNC_SHEET_IFRS* m_pBalanceSheetIfrs = nullptr;
    T_BAS_CASH_FLOW_IFRS* m_pCashFlowIfrs = nullptr;
    T_BAS_INCOME_STAT_IFRS* m_pIncomeStatIfrs = nullptr;
    std::vector<T_BAS_INCOME_STAT_IFRS> m_vIncomeStatCsin;
    T_BAS_INCOME_STAT_IFRS* m_pIncomeStatCnsod = nullptr;
    T_BAS_BLNC_SHEET_IFRS* m_pBalanceSheetCnsod = nullptr;
    uint16_t m_auCount[CNT_COUNT] = {};
    std::string m_sCode;
};
