#pragma once
// The tick panel of the screened-stock board: the current commodity's
// intraday ticks either as a two-pane tick chart with a cursor read-out and
// a side panel chosen by the kind of commodity (the best five with price
// and volume tables, the market-index trend, the inner/outer bar and the
// estimated day volume for a stock; the bid/ask statistics for a "台指"
// futures commodity), or as the tick detail table over the whole panel
// (SPACE switches). It keeps the ticks complete with a back-fill request a
// second after binding and then once a minute, and at once on Ctrl+B.
//
// Its settings are the table "Tick走勢圖設定" of FS2Quo.set, read once at
// construction and written once at destruction.
#include "gui/Control.h"
#include "gui/Lable.h"
#include "screening/board/FS2CommodityData.h"
#include "screening/board/FS2DetailTable.h"
#include "screening/board/FS2FuturesBSInfo.h"
#include "screening/board/FS2StockBest5.h"

#include <cstdint>
#include <memory>
#include <string>

class C_Commodity;
class C_DataSet;
class C_OrderSizePanel;
struct T_StockInfoKeys;

namespace N_ChartGUI {
class C_NTickChart;
}

namespace N_FS2MixQuo {

inline constexpr const char* kTickTable = "Tick走勢圖設定";

// The back-fill requests of the panel; the program's queue them on the
// quote-server connection.
class I_FS2TickBackFill {
public:
    virtual ~I_FS2TickBackFill() = default;
    // Every part of a tick list ("正常回補" or "強迫回補").
    virtual void vTickList(N_ApKernel::C_Tick& rTick, const char* pszMode) = 0;
    // The futures commodity's tick series.
    virtual void vFutures(const C_Commodity& rCommodity, bool bForced) = 0;
    // A stock's ticks by its key.
    virtual void vStock(const T_StockInfoKeys& tKey, bool bForced) = 0;
};
I_FS2TickBackFill& rProgramTickBackFill();

struct T_FS2TickSettings {
    bool bDetailView = false;
    bool bAutoWidth = false;     // else trading-hours width
    bool bLimitRange = false;    // else the high/low range
    int32_t iFuturesMode = 0;    // 0-6
    int32_t iStockMode = 0;      // 0-3
    bool bSpotOverlay = false;   // hidden unless the table says "顯示副圖"
};
// The last row not marked deleted of the table wins; values outside their
// range read as the defaults.
T_FS2TickSettings tReadTickSettings(C_DataSet& ds);
// Into the table's first row (created with the missing columns).
void vWriteTickSettings(C_DataSet& ds, const T_FS2TickSettings& t);

class C_FS2TickChart : public N_GUI::C_Control {
public:
    static constexpr uint32_t kFirstBackFillMs = 1000;
    static constexpr uint32_t kBackFillMs = 60000;
    enum E_Menu { kDetailMenu, kFuturesMenu, kStockMenu };
    // Where a menu opens for the key that asked: at the mouse (true) for
    // the detail menu on F1 or the right button and the stock menu on the
    // right button, else at the menu's default place.
    static bool bMenuAtMouse(E_Menu eMenu, int32_t iCode);

    // pBackFill null: the program's requests.
    explicit C_FS2TickChart(I_FS2TickBackFill* pBackFill = nullptr);
    ~C_FS2TickChart() override;
    C_FS2TickChart(const C_FS2TickChart&) = delete;
    C_FS2TickChart& operator=(const C_FS2TickChart&) = delete;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;

    // The board's current commodity; an invalid one shows "該商品不存在".
    void vSetCommodity(const C_Commodity* pCommodity);
    // The 333 ms control timer.
    void vOnTimer();

    static std::string sMenuText(E_Menu eMenu);
    // The spot index drawn over a futures price: byte 0 and bytes 4-10 zero,
    // bytes 1-3 those of the futures key.
    static T_StockInfoKeys tOverlayKey(const T_StockInfoKeys& tFutures);
    // The market index of a stock: "4000" for kind word 1, else "1000".
    static const char* pszMarketIndexCode(const T_StockInfoKeys& tStock);

    bool bLoaded() const { return m_bLoaded; }
    bool bIsTaiwanFutures() const { return m_tData.m_bFutureB && !m_tData.m_bFutureA; }
    N_ChartGUI::C_NTickChart& rChart() { return *m_pChart; }

    int32_t m_iOuterX = 0, m_iOuterY = 0, m_iOuterWidth = 0, m_iOuterHeight = 0;
    N_GUI::N_Controls::C_Lable m_tTimeLabel, m_tPriceLabel, m_tVolumeLabel;
    C_FS2CommodityData m_tData;
    uint32_t m_dwLastBackFill = 0, m_dwNextBackFill = 0;
    N_GUI::N_Controls::C_Lable m_tMessage;
    std::unique_ptr<N_ChartGUI::C_NTickChart> m_pChart;
    C_FS2DetailTable m_tDetail;
    N_GUI::N_Controls::C_Lable m_tCaption, m_tEstimate;
    int32_t m_aiBarArea[4] = {0, 0, 0, 0};    // x, y, width, height
    int32_t m_aiTrendArea[4] = {0, 0, 0, 0};
    C_StockTypeBest5 m_tBest5;
    int32_t m_iBest5Mode = 1;
    std::unique_ptr<C_OrderSizePanel> m_pTrend;
    C_FuturesBSInfo m_tBSInfo;
    std::unique_ptr<C_Commodity> m_pOverlay;
    std::unique_ptr<C_Commodity> m_pMarketIndex;
    bool m_bLoaded = false;
    T_FS2TickSettings m_tSettings;
    int32_t m_iLastReadout = -1;
    int32_t m_aiChartArea[4] = {0, 0, 0, 0};  // x, y, width, height of the chart with its read-out

private:
    static void vTimerThunk(N_GUI::C_Control* pControl, N_GUI::T_GuiEvent* pEvent);
    void vSetupFuturesChart();
    void vSetupStockChart();
    void vSetupView();
    void vBackFill(bool bForced);
    void vRestartBackFill(uint32_t dwFirst);
    void vOnDetailKey(N_GUI::T_GuiEvent* pEvent);
    void vOnFuturesKey(N_GUI::T_GuiEvent* pEvent);
    void vOnStockKey(N_GUI::T_GuiEvent* pEvent);
    void vRunMenu(E_Menu eMenu, N_GUI::T_GuiEvent* pEvent);
    void vShowCursorValues();
    void vRefreshStockSide(bool bForce);
    void vDrawStockSide();
    void vOutline(bool bFocus);
    void vLoadSetting();
    void vSaveSetting() const;

    I_FS2TickBackFill* m_pBackFill;
};

}  // namespace N_FS2MixQuo
