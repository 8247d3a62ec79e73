#pragma once
// Result records of the statistics tables, as they lie in the tables' result
// files and in the screens' arrays: little-endian, no gaps, the same bytes in
// file and memory. A result file is a plain sequence of one kind of record.
#include <cstdint>
#include <string>

#pragma pack(push, 1)

// Depository holdings table, "GHR\<week><week>.TBX" (.TBO, .TBS, .TBD, .TBT).
struct T_GhrTableRecord {
    uint16_t wCode;       // the stock's code word (bytes 0-1 of its key)
    int32_t lHoldings;    // holdings at the end day; an unsigned 32-bit count
    int32_t lRatio;       // holdings ratio at the end day, 1/100 %
    int32_t lChange;      // holdings at the end day minus those at the start day

    uint32_t dwHoldings() const { return static_cast<uint32_t>(lHoldings); }
};
static_assert(sizeof(T_GhrTableRecord) == 14);


// Margin trading tables, "YLOAN\<day><day>.OIC" (.OIT over the counter).
// Sums run over the days of the range the stock's margin ring holds, "last"
// is the newest such day, "before" the day just before the range. The
// doubles lie at unaligned offsets: they are read and written by byte
// copies only (dGet/vPut), never through a reference.
struct T_OIRow {
    char szCode[16];          // the key of the lending and day-trade figures
    uint32_t dwCodeLength;
    uint32_t dwFifteen;       // always 15
    uint16_t wCode;           // the name table's code word
    uint32_t dwTotalVolume;   // 當日總量
    uint32_t dwLimit;         // 限額, of margin and of short sales
    int32_t lOffset;          // 資沖量
    int32_t lMoneyBuy;        // 資買
    int32_t lMoneySell;       // 資賣
    int32_t lMoneyCash;       // 資現償
    uint32_t dwMoneyRemain;   // 資餘額
    uint32_t dwMoneyBefore;
    int32_t lStockSell;       // 券賣
    int32_t lStockBuy;        // 券買
    int32_t lStockCash;       // 券現償
    uint32_t dwStockRemain;   // 券餘額
    uint32_t dwStockBefore;
    uint8_t byStatus;         // byte 54 of the last day record, carried unused
    char acMark[7];           // blank: no mark
    int32_t lBorrowDate;
    uint8_t abPrevBalance[8];  // f64 前日借券餘額 of the first day
    uint8_t abBorrowSold[8];   // f64 借券賣出
    uint8_t abBorrowReturn[8]; // f64 還券
    uint8_t abBorrowAdjust[8]; // f64 調整
    uint8_t abBorrowRemain[8]; // f64 借券餘額
    uint8_t abBorrowLimit[8];  // f64 券賣限額
    char acNote[5];
    uint8_t abDayTrade[8];     // f64 當沖量
    int32_t lDayTradeVolume;   // 總量 taken with the day-trade figures

    T_OIRow();

    static double dGet(const uint8_t (&a)[8]);
    static void vPut(uint8_t (&a)[8], double d);

    double dMoneyBuyRate() const;
    double dMoneySellRate() const;
    double dStockBuyRate() const;
    double dStockSellRate() const;
    double dBuyRate() const;
    double dSellRate() const;
    double dOffsetRate() const;
    double dMoneyRemainRate() const;
    double dStockRemainRate() const;
    double dStockOverMoney() const;
    double dMoneyIncreaseRate() const;
    double dStockIncreaseRate() const;
    // 資餘額 and 券餘額 less their balances before the range.
    int64_t llMoneyIncrease() const;
    int64_t llStockIncrease() const;
    // The mark bytes without their blanks.
    std::string szMarkText() const;
};
static_assert(sizeof(T_OIRow) == 155);

#pragma pack(pop)
