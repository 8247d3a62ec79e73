#pragma once
// Screen 148, the market time-sharing detail (指數及買賣分時明細): the
// listed or the OTC market index slot by slot through the day — five
// minutes, one minute or one tick a slot — with the market's order and
// trade totals of each slot. Six table modes combine the slot and the
// market; the mode and the layout byte live in "RT_WTBL.DAT".
#include "frame/ScreenHelpers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
namespace N_Frame {
class C_ScreenFrame;
}
namespace N_GUI {
class C_Application;
namespace N_Controls {
class C_Lable;
}
}  // namespace N_GUI

// The row items of one tick, read in the screen's statistics scope.
enum E_MarketItem : int {
    MI_INDEX, MI_TIME, MI_AMOUNT, MI_BUY_COUNT, MI_SELL_COUNT, MI_BUY_VOLUME, MI_SELL_VOLUME,
    MI_TRADE_COUNT, MI_TRADE_VOLUME, MI_COUNT
};

// The index commodity of the screen with its three tick streams (the
// index ticks, "委買賣" and "成交統計"), all read at one tick index.
class I_MarketDetailSource {
public:
    virtual ~I_MarketDetailSource() = default;
    // The count of the index ticks.
    virtual int iTickCount() = 0;
    // 0 for a tick outside the stream or a field its layout lacks.
    virtual int32_t iValue(int iTick, E_MarketItem e) = 0;
    // The current status's field ("參考價", "成交價"); 0 without it.
    virtual int32_t iStatus(const char* pszName) = 0;
    // True once after any stream of the scope took new data.
    virtual bool bNewData() = 0;
    // Queues the commodity's streams for back-fill, then walks the scope's
    // handles in "正常回補" or, forced, "強迫回補".
    virtual void vBackFill(bool bForced) = 0;
};

class I_MarketDetailFeed {
public:
    virtual ~I_MarketDetailFeed() = default;
    // "M_010300" or "M_020300" of the kernel "新大盤類股"; bStocksOnly reads
    // the stock figures of the statistics streams. Null when it cannot be built.
    virtual std::unique_ptr<I_MarketDetailSource> pOpen(const char* pszCode, bool bStocksOnly) = 0;
};
// The installed feed, else the program's kernels.
I_MarketDetailFeed& rMarketDetailFeed();
void vSetMarketDetailFeed(I_MarketDetailFeed* pFeed);

// One page row: the index value at the slot's last tick, the cumulative
// amount and the slot's amount, the slot's order and trade figures and the
// time of its last tick (seconds after midnight).
struct T_MarketSlotRow {
    int32_t iIndex = 0, iCumAmount = 0, iAmount = 0;
    int32_t iBuyCount = 0, iSellCount = 0, iBuyVolume = 0, iSellVolume = 0;
    int32_t iTradeCount = 0, iTradeVolume = 0, iTime = 0;
};

// The six table modes: 0/1 five minutes, 2/3 one minute, 4/5 every tick;
// even listed, odd OTC.
const char* pszMarketDetailModeText(int iMode);
inline int iMarketDetailSlotKind(int iMode) { return iMode <= 1 ? 0 : iMode <= 3 ? 1 : 2; }
inline bool bMarketDetailOtc(int iMode) { return iMode % 2 != 0; }
// TAB: the next mode; the TV wall: the other market at the same slot.
inline int iNextMarketDetailMode(int iMode) { return (iMode + 1) % 6; }
inline int iOtherMarketDetailMode(int iMode) { return iMode % 2 ? iMode - 1 : iMode + 1; }

// The time shown for a row: -1 for "定 價", else seconds after midnight
// rounded up to the slot's end (modes 0-1 five minutes, 2-3 one minute).
int32_t iMarketSlotShownTime(int iMode, int32_t iSlot, int32_t iTime, int32_t iPrevTime);
// a / b in single precision, rounded half away from zero to hundredths.
int64_t llMarketRatioHundredths(int32_t a, int32_t b);
// The index's change as "%5ld.%02ld" with its sign before the first digit.
std::string sMarketChangeText(int32_t iChange);

// The scope of the statistics: true for stocks only (the value 1, which is
// also the default). A table of another version is removed; an absent one
// is made with the row ("設定內容", "1.0", 1).
bool bLoadMarketFormat();
void vSaveMarketFormat(bool bStocksOnly);

class C_MarketDetailScreen {
public:
    static constexpr const char* kStateFile = "RT_WTBL.DAT";
    static constexpr uint8_t kDefaultMode = 2, kDefaultLayout = 15;
    static constexpr int32_t kCloseTime = 48600;  // 13:30:00

    explicit C_MarketDetailScreen(C_SHUTTLE* pShuttle);
    ~C_MarketDetailScreen();
    C_MarketDetailScreen(const C_MarketDetailScreen&) = delete;
    C_MarketDetailScreen& operator=(const C_MarketDetailScreen&) = delete;

    bool bInit();
    void vLayout();
    void vDrawStatic();
    void vIdle();
    // Traces the source's tick count whenever it starts (or stops) having
    // ticks, as the back-fill and the live ticks come in: what the table
    // has to show, as a watcher of the trace sees it.
    void vTraceFedState();
    // One key or mouse code; -1 to stay, else the next screen code.
    int32_t iOnKey(int32_t k);
    // Its groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnViewKey(int32_t k);
    // The mouse over the title label (a click there is TAB).
    bool bMouseInTitle(int x, int y) const;
    // The label lights up (15) while the mouse is over it and goes back to 7
    // when it leaves; true when it was drawn again.
    bool bFollowTitleHover();
    int32_t iOnScreenKey(int32_t k);
    int32_t iOnServiceKey(int32_t k);
    int32_t iRun();

    void vComputeRows();
    void vDrawRow(int r);
    void vDrawRows();
    void vUpdate();
    void vOnPageKey(int32_t k);
    int32_t iLastFilledSlot(int32_t s);
    std::string sMenuText() const;
    // The ticks of one slot in the present slot kind (1 for every tick).
    int32_t iTicksPerSlot() const;
    // The tick rate from the first two ticks; a rate of 0 keeps the old one.
    void vMeasureTickRate();
    int xColumn(int c) const;
    int yRow(int r) const { return m_tPage.iHeaderTop + m_iF + 2 + r * (2 * m_iF + 1); }
    bool bTvWallDue(uint32_t dwNow) const;
    std::string sTitleText() const;

    C_SHUTTLE* m_pShuttle = nullptr;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    N_Frame::T_LogoBox m_tLogo;
    std::unique_ptr<N_GUI::C_Application> m_pApp;
    std::unique_ptr<N_GUI::N_Controls::C_Lable> m_pTitle;
    std::unique_ptr<I_MarketDetailSource> m_pSource;
    uint8_t m_abyState[2] = {kDefaultMode, kDefaultLayout};
    uint8_t m_abyRead[2] = {kDefaultMode, kDefaultLayout};
    int m_iMode = kDefaultMode;
    bool m_bStocksOnly = true;
    int m_iMarket = 0;  // 0 listed, 1 OTC
    uint32_t m_dwBackFillLast = 0, m_dwBackFillNext = 0;
    int m_iFedTraced = -1;  // 1 when the source had ticks at the last trace
    uint32_t m_dwTvWallStart = 0;
    uint64_t m_qwTvWallPeriod = 30000;  // ms, 64 bits: a huge setting cannot wrap

    // ---- geometry
    int m_iF = 16, m_iH = 8;
    int m_iBottom = 0, m_iRows = 0, m_iTableBottom = 0, m_iLeft = 0;

    // ---- the page: the header's top, the first slot shown, the highest
    // slot filled, the advance flag, the tick rate and the base value.
    struct T_Page {
        int iHeaderTop = 0;
        int32_t iPageFirst = 0, iMaxFilled = 0;
        bool bAdvance = false;
        int32_t iTicksPerMinute = 12, iTicksPer5Min = 60;
        int32_t iBaseValue = 0;
    } m_tPage;
    int32_t m_iSlotCount = 0, m_iPage = 0;
    int m_iSlotKind = 1;
    bool m_bFirstPass = true;
    bool m_bSeenTicks = false;
    std::vector<T_MarketSlotRow> m_vRows;
    int m_iFilled = 0;
    int32_t m_iLastRef = 0, m_iLastPrice = 0;
    bool m_bTitleHover = false;
    int m_iMouseX = 0, m_iMouseY = 0;
};

// The entry of screen code 148 on the calling screen's navigator.
int32_t iMarketDetailScreen(C_SHUTTLE* pShuttle);
