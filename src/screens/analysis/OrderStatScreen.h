#pragma once
// Screen 149, market order statistics: how the pending orders of the
// listed market are made up, for the market "1000" (大盤), the funds "1000G"
// (基金) and the market without the funds, one five-minute window of the
// day at a time or, after the close, the final table (定盤).
#include "frame/ScreenHelpers.h"
#include "screens/analysis/LeadIndicatorFeed.h"

#include <array>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>

class C_SHUTTLE;
namespace N_Frame {
class C_ScreenFrame;
}

namespace N_Analysis {

// The table does not fit the screen even without its gaps.
struct EXP_TableTooLarge : std::runtime_error {
    EXP_TableTooLarge() : std::runtime_error("EXP_TableTooLarge") {}
};

// The twelve base values of one source, in this order.
enum E_OrderValue : int {
    OV_BID_LOTS, OV_ASK_LOTS, OV_BID_ORDERS, OV_ASK_ORDERS,
    OV_UP_BID_LOTS, OV_UP_BID_ORDERS, OV_UP_ASK_LOTS, OV_UP_ASK_ORDERS,
    OV_DOWN_BID_LOTS, OV_DOWN_BID_ORDERS, OV_DOWN_ASK_LOTS, OV_DOWN_ASK_ORDERS,
    OV_COUNT
};
using T_OrderValues = std::array<int64_t, OV_COUNT>;

// What one table shows: the three groups (market, funds, market − funds)
// and the header.
struct T_OrderStatTable {
    bool bFinal = false;
    int iWindow = 0;
    std::array<T_OrderValues, 3> aGroups{};
    int64_t lIndex = 0, lReference = 0, lTurnover = 0, lWindowTurnover = 0;
};

// Window a from the ticks, or the final table from the current status.
T_OrderStatTable tOrderStatWindow(I_TrendCommodity* pMarket, I_TrendCommodity* pFunds, int a);
T_OrderStatTable tOrderStatFinal(I_TrendCommodity* pMarket, I_TrendCommodity* pFunds);

// Texts of the cells.
// x / y in hundredths, 8 (single cell) or 10 (one cell per group) wide.
std::string sOrderRatio(int64_t x, int64_t y, int iWidth);
// p(x, y) with "%".
std::string sOrderPercent(int64_t x, int64_t y);
std::string sOrderCount(int64_t v);
std::string sOrderChange(int64_t lChange);
// The header's change: index − reference, 0 while the index is not known
// (below 1): the minus of the whole reference is no change, and its nine
// characters would run over the caption's "成 交 值".
int64_t lOrderHeaderChange(const T_OrderStatTable& t);

// One cell of a row: its text and colour; iFrame > 0 frames it in that colour.
struct T_OrderCell {
    std::string sText;
    int iColor = 15;
    int iFrame = 0;
};
// Row r (0-13), column c (0-5; a one-cell-per-group row has its value in
// the first column of the group and an empty text in the second).
T_OrderCell tOrderCell(const T_OrderStatTable& t, int r, int c);
bool bOneCellPerGroup(int r);
extern const char* const kOrderRowCaptions[14];

// The screen's layout over H rows of the screen W wide; throws
// EXP_TableTooLarge.
struct T_OrderStatLayout {
    int x0 = 0, y0 = 0, iTop = 0, iColumn = 0, iCaption = 0, iRow = 0, iWidth = 0;
};
T_OrderStatLayout tOrderStatLayout(int F, int W, int H);

// The process-wide frame flag (initially on); tests reset it.
void vResetOrderStatProcessFlags();

class C_MarketOrderStatScreen {
public:
    C_MarketOrderStatScreen();
    ~C_MarketOrderStatScreen();
    C_MarketOrderStatScreen(const C_MarketOrderStatScreen&) = delete;
    C_MarketOrderStatScreen& operator=(const C_MarketOrderStatScreen&) = delete;

    int iFinalWindow() const;
    int iWindows();
    void vLayout();
    void vDrawTableFrame(bool bFinal);
    void vDrawValues(const T_OrderStatTable& t);
    void vRedraw();
    // One key; the next screen code, -1 to stay, -2 when the key is not one
    // of the screen's.
    int iOnKey(int iKey);
    // The new-data step: n follows the newest window while it stands on it;
    // a window past the newest one is drawn again when the market's
    // fixed-price record changed.
    void vNewData();
    // True (and the marker taken) when the fixed-price counter moved.
    bool bTakeMarketMarker();
    int iRun(C_SHUTTLE* pShuttle);
    void vBuildMenuText(std::string* pText) const;

    std::unique_ptr<I_TrendCommodity> m_pMarket, m_pFunds;  // "1000", "1000G"
    uint32_t m_dwNextBackFill = 0, m_dwLastBackFill = 0;
    T_OrderStatLayout m_t;
    int m_iScreenBottom = 0;
    uint8_t m_bFrame = 1;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    int m_n = 0, m_iAvailable = 0;
    bool m_bRedraw = true;
    int m_iLastDrawn = -1;  // 0 a window table, 1 the final table
    int m_iSeenMarketRows = -1, m_iSeenFundsRows = -1;
    uint8_t m_byMarketMarker = 0;  // the fixed-price counter last seen
    C_SHUTTLE* m_pShuttle = nullptr;
    int m_iMouseX = 0, m_iMouseY = 0;
};

// The entry: the next screen code (-1 without a context).
int iMarketOrderStatScreen(C_SHUTTLE* pShuttle);
void vRegisterMarketOrderStatScreen();

}  // namespace N_Analysis
