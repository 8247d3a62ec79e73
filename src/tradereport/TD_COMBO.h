#pragma once
// The combined margin and depository query of code 375: open margin
// purchases and short sales, depository holdings and the day's trades of the
// account in one list with the lots and amounts of each run of purchases or
// short sales of a stock (summed from its rows when its last row is drawn),
// the live price of each stock's first line, and a footer with the
// maintenance ratio and the margin credit used.
#include "kernel/UpdateCounters.h"
#include "tradereport/TdBalanceQuery.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace N_TradeReport {

class C_TD_DEAL;
class I_TdLivePrices;

struct T_TdComboRow {
    std::string sAccount;
    std::string sCode;      // six characters, left-aligned
    uint8_t cKind = 0;      // 1 a margin purchase, 2 a short sale, 0 a holding or a day's trade
    std::string sKindText;  // "資買", "券賣", four blanks or the trade's text
    std::string sDate;      // "  yymmdd" or the trade's time
    int32_t iLots = 0;
    int32_t iAmount = 0;
    int32_t iShares = 0;
};

class C_TD_COMBO : public C_TdBalanceQuery {
public:
    explicit C_TD_COMBO(I_TdQueryHost* pHost = nullptr, C_TD_DEAL* pDeal = nullptr, I_TdLivePrices* pPrices = nullptr);
    ~C_TD_COMBO() override;

    int bInitial() override;
    void vShowTitle(int iMode) override;
    int bSortBy(int16_t nEntry) override;
    int bQuery(T_TdQueryKey* pKey, int16_t nSortEntry, int16_t nFirstRow) override;
    void vShowPage(T_TdQueryKey* pKey, int16_t nFirstRow) override;
    int iRefreshPrices(int16_t nFirstRow);
    void vDrawFooter();

    // The lots (bAmount false) or amounts of the run of kind cKind whose
    // last row is row i; false when row i ends no such run.
    bool bRunSum(int i, uint8_t cKind, bool bAmount, int64_t& llSum) const;

    const std::vector<T_TdComboRow>& vRows() const { return m_vRows; }
    double dRatio() const { return m_dRatio; }

    std::function<int(const std::string&)> m_fnUnit;
    // The dark-grey fills of the odd lines (line number), for the tests.
    std::function<void(int)> m_fnOddLine;

private:
    // A cell in the third font, right-aligned in its column.
    void vPutThirdFontCell(int iLine, int iPosition, const std::string& s, int iColour) const;
    void vPut(int x, int y, const std::string& s, int iColour) const;

    struct T_PriceMemory {
        bool bDrawn = false;
        std::string sCode;
        bool bCounted = false;
        T_UpdateCounterRow tCounters{};
        int32_t iPrice = 0;
    };
    std::vector<T_TdComboRow> m_vRows;
    std::vector<T_PriceMemory> m_vPriceMemory;  // one per line of the page
    int16_t m_nPageFirst = 0;
    I_TdLivePrices* m_pPrices;
    double m_dRatio = 0;
};

}  // namespace N_TradeReport
