#pragma once
// The statistics window of the deal query (A_W on 371): per stock the
// shares bought and sold with their average prices, amounts, tax and fee;
// per order the ordered and cancelled quantities; per stock the totals of
// both. Three views of one full-screen text window, TAB between them.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace N_TradeReport {

class C_TD_DEAL;

struct T_DealStockEntry {
    std::string sName, sCode;
    double dBuyAmount = 0, dSellAmount = 0;
    int32_t iBuyShares = 0, iSellShares = 0;
    int32_t iOrdered = 0, iCancelled = 0;
};
struct T_DealOrderEntry {
    std::string sName, sCode, sBuySell, sOrderPrice, sOrderNumber;
    int32_t iOrdered = 0, iCancelled = 0;
};

// The average price of an amount over shares: 0 without shares.
double dTdAveragePrice(double dAmount, int32_t iShares);

class T_DealStatistics {
public:
    explicit T_DealStatistics(C_TD_DEAL& rDeal);

    // Draws the window and reads keys until ESC or the program closes.
    void vRun();
    bool bCollect();
    // Line mode 1 starts the first line, 2 a new one, 0 goes on: 3 past the
    // width, 4 past the height (nothing written), 5 written.
    int iPutText(const std::string& sText, int iColour, int iLineMode);
    // The view's header and the entries of its page.
    void vDrawView();
    // One key of the loop: false to leave.
    bool bKey(int iKey);
    static int iLinesPerPage();
    int iEntryCount(int iView) const;

    std::vector<T_DealStockEntry> m_vStocks;
    std::vector<T_DealOrderEntry> m_vOrders;
    // Every text written (x, y, text, colour).
    std::function<void(int, int, const std::string&, int)> m_fnProbe;

private:
    void vDrawFrame();

    C_TD_DEAL& m_rDeal;
    int m_x = 20, m_y = 42;
};

// The page shown of each view, kept between openings.
int16_t* pTdStatisticsPages();

}  // namespace N_TradeReport
