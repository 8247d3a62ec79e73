#pragma once
// The underlying's quote panel at the top of the option quotation screen
// (431): a first line with the "選  擇  權" title box and the name of the
// series' first call, a second line with five labelled values of the
// underlying (trade, change, open, high, low). A changed value is redrawn
// at once and blinks three times 2000 ms apart; the manager owns the panel,
// the main object draws and refreshes it.
#include "foundation/StockInfoKeys.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_Commodity;
class C_CurValueReader;
struct T_RepeatTimerTable;
struct T_UpdateCounterRow;
namespace N_Frame {
struct T_LogoBox;
}

// Where a commodity's values come from, by its key: 2 an option (new form
// with a strike), 1 a futures (new form), 4 an old key of kind 0, 0 any
// other old key.
int32_t iUnderlyingSourceType(const T_StockInfoKeys& tKey);
// True for a locator of type 0 (an old key of a kind other than 0).
bool bIsOldOtherKind(const T_CommodityLocator& tLocator);
// The underlying of a navigator key: bytes 0-3 of it, or the near-month
// pseudo key {255, 0, 0, 148} for the futures exchange's index series
// 12, 13, 15 and 16.
T_StockInfoKeys tUnderlyingKey(const T_StockInfoKeys& tNavigatorKey);

// The values one cell is drawn from (scaled integers).
struct T_UnderlyingValues {
    int32_t lBid = 0, lAsk = 0, lTrade = 0, lReference = 0, lOpen = 0, lHigh = 0, lLow = 0;
    int32_t lTotalVolume = 0, lLastVolume = 0, lOpenInterest = 0;
    int32_t iLastVolumeColour = 15;
    int32_t iDecimals = 2;
    std::string sCode;
};
// The text and colour of cell kind iCell (0-13, the catalogue order "買進"
// .. "未平倉"); false (nothing drawn) when the cell has nothing to show.
// bReader: the values came from the value reader, which shows a price of 1
// to 100 as the market-order mark "   M  ".
bool bFormatUnderlyingCell(int iCell, const T_UnderlyingValues& v, bool bReader, std::string& sText, int& iColour);
// The catalogue's labels.
const std::array<const char*, 14>& rUnderlyingLabels();

class C_ShowOneCurStock {
public:
    static constexpr int kShownCells = 5;
    static constexpr uint32_t kBlinkMs = 2000;
    // The shown cells, in order: trade, change, open, high, low.
    static constexpr std::array<int, kShownCells> kShownOrder = {2, 3, 7, 8, 9};

    // One cell as the last refresh drew it: blink -1 without a mark.
    struct T_DrawnCell {
        int iCell = -1;
        std::string sText;
        int iColour = 0;
        int iBlink = -1;
    };

    C_ShowOneCurStock();
    virtual ~C_ShowOneCurStock();
    C_ShowOneCurStock(const C_ShowOneCurStock&) = delete;
    C_ShowOneCurStock& operator=(const C_ShowOneCurStock&) = delete;

    bool bInit(C_SHUTTLE* pNavigator, int32_t iLeft, int32_t iTop, int32_t iRight, int32_t iBottom, int32_t iFontSize,
               int32_t iFontHeight, int32_t iLineHeight, int32_t iBorder);
    void vSetNameCommodity(const T_StockInfoKeys& tKey);
    void vDraw();
    // Redraws the changed and the due cells; the number drawn.
    int iRefresh();
    void vRelease();
    // A click on the product-name box or the title box (both open the
    // screen's function menu).
    bool bHit(int32_t x, int32_t y) const;

    std::string m_sSeriesText;   // at most 20 characters
    std::string m_sProductKey;   // the first 4 characters are shown
    bool m_bContractList = false;
    bool m_bFirstDraw = true;
    int32_t m_iSourceType = 0;
    T_StockInfoKeys m_tKey;
    std::vector<T_DrawnCell> m_vDrawn;  // the cells of the last refresh
    int32_t m_iLeft = 0, m_iTop = 0, m_iRight = 0, m_iBottom = 0;
    int32_t m_iFontSize = 16, m_iFontHeight = 16, m_iLineHeight = 18, m_iBorder = 2;
    std::unique_ptr<T_RepeatTimerTable> m_pBlinks;

private:
    // The value reader for futures and option keys (and any new-form key
    // of a contract list); a stock (a stock option's underlying on a
    // contract list) is read from its current row.
    bool bUsesReader() const { return (m_bContractList && m_tKey.bIsNewForm()) || m_iSourceType == 1; }
    void vReadValues(T_UnderlyingValues& v);
    bool bCellChanged(int iCell);
    void vDrawCell(int k, int iCell, const T_UnderlyingValues& v, int iBlink);

    C_SHUTTLE* m_pNavigator = nullptr;
    std::unique_ptr<C_Commodity> m_pCommodity;
    std::unique_ptr<C_Commodity> m_pNameCommodity;
    std::unique_ptr<C_CurValueReader> m_pReader;
    std::unique_ptr<T_UpdateCounterRow> m_pLastSeen;
    std::unique_ptr<T_UpdateCounterRow> m_pNowSeen;
    std::unique_ptr<N_Frame::T_LogoBox> m_pAreas;
    std::vector<std::string> m_vLabels;
    uint32_t m_dwBlinkMs = kBlinkMs;
};
