#pragma once
// The futures and options query of code 374: the account's order and fill
// reports (record kinds '2' to '5' of DEALDATA\<account>.DAT) collected —
// fills of one order at one price summed in 分價明細 — and built into
// detail lines, one per order with extra lines for further fills and a
// second line for an order with a second leg.
//
// Futures records carry their texts from the start of each 17-byte field:
// kinds '2' and '3' by column code, kinds '4' and '5' (the combination
// orders) with the codes moved to other fields and widths of their own.
#include "tradereport/TD_DATA.h"
#include "tradereport/TdDealRecord.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace N_TradeReport {

// The price text of hundredths: integers for "台指" names (bytes 2-5) and
// for a million hundredths on, else three, two or one decimals by size.
std::string sTdFuturePrice(int32_t iHundredths, const std::string& sName);

struct T_TdFutureLine {
    int16_t nBuy = 0;
    std::string sOrderTime, sOrderNumber, sName, sSecondName, sMarket, sTradeKind, sBuySell, sSecondBuySell;
    int32_t iOrderPrice = 0;
    int32_t iOrderQuantity = 0;
    std::string sChange;
    int32_t iFillPrice = 0, iSecondFillPrice = 0;
    int32_t iFillQuantity = 0;
    bool bUsed = false;  // a record wrote into it

    bool bSecondLeg() const { return sSecondName.rfind("  ", 0) == 0; }
};

class C_TD_FUTURE : public C_TD_DATA {
public:
    using T_Record = std::array<uint8_t, 545>;

    explicit C_TD_FUTURE(I_TdQueryHost* pHost = nullptr);
    ~C_TD_FUTURE() override;

    int bInitial() override;
    void vShowTitle(int iMode) override;
    int bSortBy(int16_t nEntry) override;
    int bQuery(T_TdQueryKey* pKey, int16_t nSortEntry, int16_t nFirstRow) override;
    void vShowPage(T_TdQueryKey* pKey, int16_t nFirstRow) override;
    int16_t iGetRowCount() override { return m_nDetailCount; }

    // The runner's display-mode commands: 1075 分筆明細 (0), 1076 分價明細 (1).
    bool bModeCommand(int iCommand);
    // Takes the whole records of an image in order; false when none was collected.
    bool bTakeImage(const uint8_t* p, size_t n);
    void vClearRecords();
    // The detail lines of the collected records by the rule set ("NONORDER").
    void vBuildLines(bool bNoOrderReports);

    // The text of a column code of a record, by its kind's layout.
    std::string sField(const T_Record& r, int iCode) const;
    const std::vector<T_Record>& vRecords() const { return m_vRecords; }
    const std::vector<T_TdFutureLine>& vLines() const { return m_vLines; }
    int iDisplayLinesDrawn() const { return m_iDisplayLines; }

    // Every text drawn (x, y, text, colour); frames are reported with the text "[]".
    std::function<void(int, int, const std::string&, int)> m_fnProbe;

private:
    void vTakeRecord(const uint8_t* p);
    void vPut(int x, int y, const std::string& s, int iColour) const;
    void vDrawDetailLine(int iLine, const T_TdFutureLine& d, bool bSecond);
    int iCodeOfEntry(int16_t nEntry) const;

    std::vector<T_Record> m_vRecords;
    std::vector<T_TdFutureLine> m_vLines;
    int16_t m_nSortEntry = 0;
    int16_t m_nDetailCount = 0;
    int m_iDisplayLines = 0;
};

}  // namespace N_TradeReport
