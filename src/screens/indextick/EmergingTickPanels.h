#pragma once
// The panels of the emerging-stock tick screen 422: the tick chart with the
// name and the cursor read-out line, the current-status panel of three rows,
// and the best-five panel with its four modes (best bid and ask, the five
// levels with the latest ticks, the price and the volume distribution
// tables). All of them read the commodity through one field-index record.
// Their timers are served by the screen's loop (vOnTimer with the tick
// count), so that a test moves them with an injected clock.
#include "gui/Control.h"
#include "kernel/CurStatus.h"
#include "kernel/Tick.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;
namespace N_ChartGUI {
class C_NTickChart;
}
namespace N_GUI {
class C_Application;
namespace N_Controls {
class C_Lable;
class C_Marquee;
}  // namespace N_Controls
}  // namespace N_GUI

namespace N_OCS_Tick {

// A commodity with its current-status and tick handles and the positions of
// the fields the panels read (-1 where the layout has none).
struct T_CommodityFieldIndex {
    enum E_Cur {
        C_BID1, C_BID2, C_BID3, C_BID4, C_BID5,
        C_ASK1, C_ASK2, C_ASK3, C_ASK4, C_ASK5,
        C_BIDV1, C_BIDV2, C_BIDV3, C_BIDV4, C_BIDV5,
        C_ASKV1, C_ASKV2, C_ASKV3, C_ASKV4, C_ASKV5,
        C_PRICE, C_VOLUME, C_HIGH, C_LOW, C_TODAY_AVG, C_REFERENCE, C_TRADES, C_TOTAL_VOLUME, C_AMOUNT,
        C_YESTERDAY_AVG, C_OPEN, C_DECIMALS, C_COUNT
    };
    enum E_Tick { T_TIME, T_BID, T_ASK, T_PRICE, T_VOLUME, T_COUNT };

    T_CommodityFieldIndex();
    // False for a null commodity or one no kernel holds; the indexes are
    // looked up by name otherwise.
    bool bBind(C_Commodity* pCommodity);
    static const char* pszCurName(int i);
    static const char* pszTickName(int i);
    bool bBound() const { return m_pCommodity != nullptr; }
    // The field's value (0 when it cannot be read) and its changed test.
    int64_t iCur(int i) const;
    bool bChanged(int i);
    // The tick count under the store's lock (0 without ticks), and whether
    // new ticks came since the last look of this handle.
    int iTickCount();
    bool bTicksChanged();

    C_Commodity* m_pCommodity = nullptr;
    N_ApKernel::C_CurStatus m_oCur;
    int m_aiCur[C_COUNT];
    N_ApKernel::C_Tick m_oTick;
    int m_aiTick[T_COUNT];
};

// A tick field's value at the row (Int32 items first), 0 when unreadable.
int64_t iTickInt(const N_ApKernel::C_TickRow& rRow, int iField);

// Whether the commodity is valid and a kernel holds its current status.
bool bCommodityExists(C_Commodity* pCommodity);

// Price in hundredths, zero-padded to 3 characters (4 when negative), its
// last two as compact digits; nothing for 0. Colour 15 at the reference,
// 12 above, 11 below.
std::string sFormatPrice(int64_t iPrice, int64_t iReference, int& iColor);
// The reference is "參考價", or "開盤價" while that is missing or 0.
std::string sFormatPrice(int64_t iPrice, const T_CommodityFieldIndex& rIndex, int& iColor);
// "%02d:%02d:%02d" of the time broken down as UTC with the hour 8 back,
// (hour + 16) mod 24, so that the UTC hours 0-7 never give a negative hour.
std::string sFormatTickTime(int32_t iTime);
// The read-out's time of a tick: the kernel's seconds after the local
// midnight (below 86400) show as they are, other times through sFormatTickTime.
std::string sReadoutTime(int64_t iTime);
std::string sFormatInteger(int64_t iValue);
// The value zero-padded to decimals + 1 (+1 when negative), its last
// `decimals` characters as compact digits; colour as sFormatPrice.
std::string sFormatPriceDecimals(int64_t iValue, int64_t iReference, int iDecimals, int& iColor);
// 0 → "0"; below 100000 as it is; from 1000000 "%ldM"; else "%ldK".
std::string sFormatVolume(int64_t iValue);

// ---- the tick chart panel ------------------------------------------------------------

class C_OCSTickChart : public N_GUI::C_Control {
public:
    static constexpr uint32_t kTimerMs = 333;
    static constexpr uint32_t kBackFillMs = 60000;
    static constexpr uint32_t kFirstBackFillMs = 1000;

    C_OCSTickChart();
    ~C_OCSTickChart() override;
    C_OCSTickChart(const C_OCSTickChart&) = delete;
    C_OCSTickChart& operator=(const C_OCSTickChart&) = delete;

    void vSetCommodity(C_Commodity* pCommodity);
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;
    // The 333 ms timer: refresh, read-out, the normal back-fill when due.
    void vOnTimer();
    // Serves the timer when its period passed.
    void vServeTimer(uint32_t dwNow);
    void vUpdateReadout();
    void vSetupPanes();
    void vBackFill(const char* pszMode);

    int32_t m_aiInner[4] = {0, 0, 0, 0};
    enum { L_NAME, L_TIME, L_PRICE, L_VOLUME, L_COUNT };
    std::array<std::unique_ptr<N_GUI::N_Controls::C_Lable>, L_COUNT> m_apLabel;
    T_CommodityFieldIndex m_tIndex;
    uint32_t m_dwFillStart = 0, m_dwFillDue = 0;
    std::unique_ptr<N_ChartGUI::C_NTickChart> m_pChart;
    int m_iReadout = -1;
    int m_iReadoutDraws = 0;  // how often the read-out was written
    std::string m_sName;
    std::unique_ptr<N_GUI::C_Application> m_pMarqueeApp;
    std::unique_ptr<N_GUI::N_Controls::C_Marquee> m_pMarquee;
    uint8_t m_bMarquee = 0;
    int m_iFontSize = 16;
    uint32_t m_dwTimer = 0;
    // The back-fill requests made, in order ("正常回補", "強迫回補").
    std::vector<std::string> m_vBackFills;
    // The full (F1) and the short (right button) menu texts; the screen
    // builds them (they carry its linkage group).
    std::string (*m_pfnMenu)(void* pScreen, bool bFull) = nullptr;
    void* m_pMenuOwner = nullptr;
};

// ---- the current-status panel --------------------------------------------------------

class C_OCSCurChart : public N_GUI::C_Control {
public:
    static constexpr uint32_t kTimerMs = 1000;
    enum E_Cell {
        P_BID, P_ASK, P_PRICE, P_VOLUME,
        P_CHANGE, P_PERCENT, P_YESTERDAY_AVG, P_TODAY_AVG,
        P_OPEN, P_HIGH, P_LOW, P_TOTAL, P_COUNT
    };

    C_OCSCurChart();
    ~C_OCSCurChart() override;
    C_OCSCurChart(const C_OCSCurChart&) = delete;
    C_OCSCurChart& operator=(const C_OCSCurChart&) = delete;

    void vBind(C_Commodity* pCommodity);
    void vSetFontSize(int iSize) { m_iFontSize = iSize; }
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vDraw() override;
    void vUpdateValues();
    void vServeTimer(uint32_t dwNow);
    N_GUI::N_Controls::C_Lable& rCaption(int i) { return *m_apLabel[size_t(i)]; }
    N_GUI::N_Controls::C_Lable& rValue(int i) { return *m_apLabel[size_t(P_COUNT + i)]; }

    T_CommodityFieldIndex m_tIndex;
    std::array<std::unique_ptr<N_GUI::N_Controls::C_Lable>, 2 * P_COUNT> m_apLabel;
    uint8_t m_bFirstUpdate = 1;
    int m_iFontSize = 16;
    uint32_t m_dwTimer = 0;
};

// The change ("%.2f" of (price − r) / 100) and the change percentage (the
// float quotient (price − r) × 100 / r, "%.2f" and "%"), their decimals as
// compact digits in the place of the point; both empty while r is 0.
void vChangeTexts(int64_t iPrice, int64_t iReference, std::string& sChange, std::string& sPercent);

// ---- the best-five panel -------------------------------------------------------------

struct T_FourColumnRow {
    enum { E_BUY_PRICE = 0, E_BUY_VOL = 1, E_SELL_PRICE = 2, E_SELL_VOL = 3 };
    std::array<std::string, 4> asText;
    std::array<int, 4> aiFore{{15, 15, 15, 15}};
    std::array<int, 4> aiBack{{0, 0, 0, 0}};

    // Columns 0-2 by number; any other number is column 3.
    void vSetText(int iColumn, const std::string& s) { asText[size_t(iCol(iColumn))] = s; }
    const std::string& sGetText(int iColumn) const { return asText[size_t(iCol(iColumn))]; }
    void vSetColor(int iColor, int iColumn) {
        if (iColumn >= 0 && iColumn < 4) aiFore[size_t(iColumn)] = iColor;
    }
    // That column's background and every one after it become 0.
    void vClearBackground(int iColumn) {
        for (int i = iColumn < 0 ? 0 : iColumn; i < 4; ++i) aiBack[size_t(i)] = 0;
    }

private:
    static int iCol(int i) { return i >= 0 && i <= 2 ? i : 3; }
};

struct T_FourLabelLine {
    T_FourLabelLine();
    ~T_FourLabelLine();
    T_FourLabelLine(T_FourLabelLine&&) noexcept;
    T_FourLabelLine& operator=(T_FourLabelLine&&) noexcept;
    std::array<std::unique_ptr<N_GUI::N_Controls::C_Lable>, 4> apLabel;
};

class C_StockTypeBest5 : public N_GUI::C_Control {
public:
    static constexpr uint32_t kTimerMs = 1000;

    C_StockTypeBest5();
    ~C_StockTypeBest5() override;
    C_StockTypeBest5(const C_StockTypeBest5&) = delete;
    C_StockTypeBest5& operator=(const C_StockTypeBest5&) = delete;

    void vSetCommodity(C_Commodity* pCommodity, int iMode);
    void vSetMode(int iMode);
    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;
    void vOnTimer();
    void vServeTimer(uint32_t dwNow);

    // Mode-0 and mode-1 rows; true when something changed (or forced).
    bool bUpdateMode0(bool bForce);
    bool bUpdateMode1(bool bForce);
    // The price table from the day's ticks (forced, new ticks, or empty).
    void vRecomputeTable(bool bForce);
    // The table's entries in the mode's order: price with its volume.
    std::vector<std::pair<int64_t, int64_t>> vTableEntries() const;
    // UP and DOWN: true when the first shown row or entry moved.
    bool bScroll(int iStep);
    int iLineCount() const;

    T_CommodityFieldIndex m_tIndex;
    T_CommodityFieldIndex* m_pIndex = nullptr;
    std::unique_ptr<N_GUI::N_Controls::C_Lable> m_pTitle;
    std::vector<T_FourColumnRow> m_vRows;
    std::vector<T_FourLabelLine> m_vLines;       // modes 0 and 1
    int m_iFirstRow = 0;
    std::vector<T_FourLabelLine> m_vTableLines;  // modes 2 and 3
    std::map<int64_t, int64_t> m_mPriceVolume;
    int m_iLineHeight = 16;
    int64_t m_iReference = 0;
    int m_iDecimals = 0;
    int m_iMode = 1;
    int m_iFirstEntry = 0;
    uint32_t m_dwTimer = 0;

private:
    void vBuildRows();
    void vLayout();
    void vSetTitle();
    void vDrawLines();
    void vDrawTable(bool bForce);
    bool bPriceCell(bool bForce, int iField, int iRow, int iColumn);
    bool bVolumeCell(bool bForce, int iField, int iRow, int iColumn);
};

}  // namespace N_OCS_Tick
