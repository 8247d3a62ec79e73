#pragma once
// The depository balance query of code 373: the account's holdings in the
// central depository (BKOFFICE\CNTLDPST.DAT) and its day's cash trades from
// the deal query, with a subtotal per stock. A group's subtotal is summed
// from its rows in sort order whenever its last row is drawn, so a group cut
// by the page end, paging back and the main screen's refresh of the same
// page always show the same sums.
#include "tradereport/TdBalanceQuery.h"

#include <cstdint>
#include <string>
#include <vector>

namespace N_TradeReport {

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

class C_TD_KEEP : public C_TdBalanceQuery {
public:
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

private:
    const T_TdKeepRow* pAt(int i) const;

    std::vector<T_TdKeepRow> m_vRows;
};

}  // namespace N_TradeReport
