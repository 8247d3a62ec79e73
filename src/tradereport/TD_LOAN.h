#pragma once
// The margin balance query of code 372: the account's open margin
// purchases (BKOFFICE\MRGNBUY.DAT) and short sales (SHRTSALE.DAT), its
// day's margin trades from the deal query, the lots of each run of
// purchases or short sales of a stock, and the maintenance ratio of
// CUSTRATE.DAT in the footer. A run's lots are summed from its rows in sort
// order whenever its last row is drawn: nothing is carried between drawings.
#include "tradereport/TdBalanceQuery.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace N_TradeReport {

struct T_TdLoanRow {
    std::string sAccount;
    std::string sCode;      // six characters, left-aligned
    std::string sKindText;  // "資買", "券賣" or the day's trade's buy/sell text
    uint8_t cKind = 0;      // 1 a margin purchase, 2 a short sale, 0 a day's trade
    std::string sDate;      // "  yymmdd", or the trade's time
    int32_t iLots = 0;
    int32_t iAmount = 0;
    int32_t iPrice = 0;     // hundredths
};

// "52.50" (',' and '$' dropped) as 5250; "%d.%d" as the back office writes it.
int32_t iTdLoanPriceText(const std::string& s);
// An amount text without ',', '$', '+' and '-' as an integer; 0 when not one.
int32_t iTdLoanAmountText(const std::string& s);

class C_TD_LOAN : public C_TdBalanceQuery {
public:
    explicit C_TD_LOAN(I_TdQueryHost* pHost = nullptr, C_TD_DEAL* pDeal = nullptr);
    ~C_TD_LOAN() override;

    int bInitial() override;
    void vShowTitle(int iMode) override;
    int bSortBy(int16_t nEntry) override;
    int bQuery(T_TdQueryKey* pKey, int16_t nSortEntry, int16_t nFirstRow) override;
    void vShowPage(T_TdQueryKey* pKey, int16_t nFirstRow) override;
    void vDrawFooter();

    // The lots of the run of kind cKind (1 or 2) whose last row is at sort
    // position i; false when that row ends no such run.
    bool bRunLots(int i, uint8_t cKind, int64_t& llSum) const;

    const std::vector<T_TdLoanRow>& vRows() const { return m_vRows; }
    double dRatio() const { return m_dRatio; }

    // The trading unit of a stock (shares a lot).
    std::function<int(const std::string&)> m_fnUnit;

private:
    const T_TdLoanRow* pAt(int i) const;

    std::vector<T_TdLoanRow> m_vRows;
    double m_dRatio = 0;
};

}  // namespace N_TradeReport
