#pragma once
// The depository balance query of code 373: the account's holdings in the
// central depository (BKOFFICE\CNTLDPST.DAT) and its day's cash trades from
// the deal query, with a subtotal per stock. A group's subtotal is summed
// from its rows in sort order whenever its last row is drawn, so a group cut
// by the page end, paging back and the main screen's refresh of the same
// page always show the same sums.
#include "tradereport/TD_DATA.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace N_TradeReport {

class C_TD_DEAL;

struct T_TdKeepRow {
    std::string sAccount;    // eight characters
    std::string sCode;       // six characters, left-aligned
    std::string sBuySell;    // four blanks for a holding
    std::string sTime;       // eight blanks for a holding
    int32_t iShares = 0;
};

// A sale ("賣" in the buy/sell text) takes its shares off the subtotal.
bool bTdKeepIsSale(const T_TdKeepRow& r);
bool bTdKeepIsTrade(const T_TdKeepRow& r);

class C_TD_KEEP : public C_TD_DATA {
public:
    // The deal query loads the day's trades; without one the query makes its own.
    explicit C_TD_KEEP(I_TdQueryHost* pHost = nullptr, C_TD_DEAL* pDeal = nullptr);
    ~C_TD_KEEP() override;

    int bInitial() override;
    void vShowTitle(int iMode) override;
    int bSortBy(int16_t nEntry) override;
    int bQuery(T_TdQueryKey* pKey, int16_t nSortEntry, int16_t nFirstRow) override;
    void vShowPage(T_TdQueryKey* pKey, int16_t nFirstRow) override;

    // The subtotal of the group whose last row is at sort position i; false
    // when that row is not its group's last.
    bool bGroupSubtotal(int i, int64_t& llSum) const;

    const std::vector<T_TdKeepRow>& vRows() const { return m_vRows; }

    // Every text the page draws (x, y, text, colour).
    std::function<void(int, int, const std::string&, int)> m_fnProbe;
    // The stock name of a code; empty when not known.
    std::function<std::string(const std::string&)> m_fnStockName;

private:
    const T_TdKeepRow* pAt(int i) const;
    void vPutCell(int iLine, int iPosition, const std::string& s, int iColour) const;

    std::vector<T_TdKeepRow> m_vRows;
    C_TD_DEAL* m_pDeal;
    std::unique_ptr<C_TD_DEAL> m_pOwnDeal;
};

// The program's name of a stock code (the name table), empty when not known.
std::string sTdProgramStockName(const std::string& sCode);
// The columns iFrom..iTo of a back-office line hold a number (digits and
// blanks); a shorter line or another character is traced and false.
bool bTdBalanceNumberOk(const std::string& sLine, int iFrom, int iTo, const char* pszFile);
// A code of the deal rows (blanks removed) left-aligned in six blanks.
std::string sTdSixCharCode(const std::string& sCode);

}  // namespace N_TradeReport
