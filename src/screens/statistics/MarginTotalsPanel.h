#pragma once
// The margin totals panel ("融資融券總計") over the margin trading table
// (key T): the market's margin lots and amounts over the table's day range,
// each amount with its share of the market's day volume over the same days.
// It draws over the caller's screen, waits for a key and leaves the redraw
// to the caller.
#include <cstdint>

namespace N_TableOI {

// The market margin ring's fields the panel reads (124-byte records of
// "1000" and "4000"); amounts in thousands of NT dollars.
struct T_MarginTotals {
    int16_t nDay = 0;
    uint32_t dwOffset = 0, dwMoneyRemain = 0, dwStockRemain = 0, dwRemainAmount = 0;
    // The flows, summed over the range: past the 32-bit fields of its days.
    int64_t llMoneyBuy = 0, llMoneySell = 0, llMoneyCash = 0;
    int64_t llStockSell = 0, llStockBuy = 0, llStockCash = 0;
    int64_t llBuyAmount = 0, llSellAmount = 0, llCashAmount = 0;
    int64_t llShortAmount = 0, llCoverAmount = 0;
    // The balances before the range.
    uint32_t dwPrevMoneyRemain = 0, dwPrevStockRemain = 0, dwPrevRemainAmount = 0;
    static T_MarginTotals tFromRecord(const uint8_t* p);
};

// The eleven value texts of the panel, as drawn (row 資增 has two pieces).
struct T_MarginPanelTexts {
    const char* apszLabel[11];
    char aszValue[11][64];
    char szRemainAmount[64];  // the second piece of 資增
    int aiColor[11];
    int iRemainAmountColor;
};
// S is the market volume sum over 100; a divisor of 0 gives the share 0.
T_MarginPanelTexts tMarginPanelTexts(double dS, const T_MarginTotals& t);

class C_MarginTotalsPanel {
public:
    C_MarginTotalsPanel();
    // Reads, draws and waits; iKind 1 the OTC market, any other the listed.
    void vShow(int32_t iStartDay, int32_t iEndDay, int iKind, uint32_t dwDayTradeLots);
    void vDrawFrame();
    void vDrawValues(double dS, const T_MarginTotals& t);

    int32_t m_f, m_r, m_w, m_iLeft, m_iRight, m_iTop, m_iBottom, m_t, m_xLabel, m_xValue;
};

// Sums the ring records (oldest first) as the panel does; false when no
// record lies on or after the start day. iLastDay is the day of the last
// record taken.
bool bSumMarginTotals(const uint8_t* pRecords, int n, int32_t iStartDay, int32_t iEndDay, T_MarginTotals& tOut,
                      int32_t& iLastDay);

}  // namespace N_TableOI
