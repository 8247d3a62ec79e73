#pragma once
// Screen 145: the tick screen entry RT_Tick, which sends a commodity to the
// tick screen of its market, and the stock tick screen of one stock on the
// whole screen: the day's trend chart (price line, volume bars, price
// scale, CDP levels, an overlay line, the 5-minute average-volume line and
// a cursor), the quote labels, the right-hand panels and the screen frame.
// Ten bytes of display choices live in the window's "RT_TICK.DAT".
#include "decode/Best5Packer.h"
#include "decode/CurStatus.h"
#include "foundation/StockInfoKeys.h"
#include "frame/PageCycle.h"
#include "frame/ScreenHelpers.h"
#include "screens/tick/StockTickServices.h"
#include "tickfile/TickFileFormat.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class C_Commodity;
class C_OrderSizePanel;
class C_SHUTTLE;
struct T_CUR_STATUS;
namespace N_Frame {
class C_ScreenFrame;
}
namespace N_GUI {
class C_Application;
namespace N_Controls {
class C_Marquee;
}
}  // namespace N_GUI

// The state bytes of "RT_TICK.DAT".
struct T_StockTickState {
    enum : int {
        kScaleMode = 0,     // 1 limit scale, 0 high/low scale
        kLowerPanel = 1,    // lower-panel mode
        kPageTurn = 2,      // bytes 2-3, little-endian: page turning on
        kStripMode = 4,     // frame strips: 15, 12, 10, 8
        kCursorLine = 5,    // 0, 1
        kAnnotation = 6,    // 0 none, 1 CDP levels, 2 change percentages
        kOverlay = 7,       // 0 none, 1 market index, 2 average price, 3 sector index
        kFiveMinute = 8,    // 0, 1
        kOrderView = 9,     // 0 market index trend, 1 order sizes, 2 valuation
    };
    static constexpr std::array<uint8_t, 10> kDefaults = {0, 0, 0, 0, 15, 1, 1, 1, 0, 0};
    static constexpr const char* kFileName = "RT_TICK.DAT";
    // Values a byte that indexes behaviour may take; anything else is that
    // byte's default (the file is checked only for its size).
    static void vNormalise(std::array<uint8_t, 10>& ab);
};

// The stock tick screen. One object per run of the screen, made by RT_Tick.
class C_StockTickScreen {
public:
    C_StockTickScreen();
    virtual ~C_StockTickScreen();
    C_StockTickScreen(const C_StockTickScreen&) = delete;
    C_StockTickScreen& operator=(const C_StockTickScreen&) = delete;

    // ---- layout, set-up and loop
    void vResetLayout();
    void vLayoutPanels();
    void vDrawScreenFrame();
    int vInitPV_Mem(C_SHUTTLE* pShuttle);
    int32_t iRun();
    // One pass of the loop's key handling; the next screen code, or -1.
    // Mouse codes take their position from m_iMouseX/m_iMouseY.
    int32_t iHandleKey(int32_t iKey);
    // iHandleKey's groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnViewKey(int32_t k);
    int32_t iOnMouseKey(int32_t k);
    int32_t iOnScreenKey(int32_t k);
    int32_t iOnServiceKey(int32_t k);
    // The menu of F1 (with its sub-menus) or of the right button (flat).
    void vBuildPopupMenuText(std::string& sText, bool bFull) const;
    void vShowPopupMenu(bool bFull);
    // Linkage with the other one-commodity screens of the group.
    void vBroadcastLinkage();
    void vLoadLinkGroup();
    void vSaveLinkGroup();
    // One message of the group's channel: the screen code it asks for
    // (the commodity made current), or -1 when it changes nothing.
    int32_t iTakeLinkageMessage(const std::string& sMessage);
    void vSetPageCycleTime();
    // Alt+1..Alt+6, Alt+Q, Alt+X: trace lines only.
    void vTraceDiagnostics(int32_t iKey);
    void vTakeRecords();
    void vUpdateTickScreen(bool bForce, bool bReload);
    void vUpdateTickScreenTimed();

    // ---- state file
    // The price-volume arrays; false when they cannot be had.
    virtual bool bAllocPriceVolumeMemory();
    void vReleaseScreenState();
    int iSetPriceScaleMode(int32_t iKey);
    void vWriteState();

    // ---- price window and scales
    bool bSetupPriceScale();
    void vFitScaleToDayRange();
    int iFitScaleToHighLow();
    void vDrawLimitPriceScale();
    void vDrawHighLowPriceScale();
    void vComputeCdpLevels();
    void vDrawCdpLines();
    void vDrawChartBackground();
    void vDrawVolumeScale();

    // ---- price-volume memory
    void vAddPriceVolume(int32_t iPrice, int32_t iVolume);
    void vBuildPriceVolumeMemory();

    // ---- mappings
    int iPriceToY(int32_t p, int32_t R, int32_t T, int32_t B, int e, int f) const;
    static int iMapToRange(int32_t v, int32_t lo, int32_t hi, int y0, int y1);
    int iLabelGap(int y1, int y2, int iDefault1, int iDefault2) const;
    int iTimeToX(const NTick::NKernel::T_ONETICK& t) const;
    int iVolumeToY(int32_t v) const;
    int iPriceY(int32_t p) const;

    // ---- drawing the ticks
    void vDrawPriceSegment(int32_t i);
    void vDrawVolumeBar(int32_t i);
    int iDrawAveragePriceLine();
    void vDrawOverlayLine();
    void vDrawNewestTick();
    void vDrawAllTicks(int iFlags);
    void vDrawFiveMinuteLine(int32_t iLast);

    // ---- cursor
    void vCycleCursorMode();
    void vDrawCursorLine();
    void vDrawCursorInfo();
    void vMoveCursor(int32_t iKey);

    // ---- the stock's values
    void vDrawStockName();
    void vDrawQuoteValues();
    // The inner/outer volume split of the day, right of the estimate.
    void vDrawInOutBar();
    void vDrawTrialMatchState();
    void vDrawTrialNotice();
    // The quote block's cells redraw only when what they show changed.
    enum : int {
        kCellBid, kCellAsk, kCellOpen, kCellUpLimit, kCellHigh, kCellDownLimit, kCellDeal, kCellLow,
        kCellAverage, kCellReference, kCellVolume, kCellEstimate, kCellAverageVolume, kCellYesterdayVolume,
        kQuoteCells
    };
    bool bQuoteCellChanged(int iCell, std::initializer_list<int32_t> v);
    void vForgetQuoteCells();
    int32_t iDealPrice() const;
    bool bSmallPriceFont() const;
    // Reads the kernel record; true when a field the screen shows changed.
    bool bRefreshStatus();

    // ---- the right-hand panel: order book and tick list (mode 0), the
    // price-volume tables by price (1) and by volume (2), the ladder (3)
    void vDrawLowerPanelFrame();
    void vCycleLowerPanelMode();
    void vDrawLowerPanel();
    void vDrawBestFiveRows();
    void vDrawBestOneRow();
    void vDrawTickList();
    void vSortPriceVolume(bool bByVolume);
    void vDrawPriceVolumeList();
    bool bScrollPriceVolumeList(int32_t iKey);
    void vDrawBestFiveLadder();
    void vDrawBestOneLadder();
    void vDrawLadderTotals();
    void vRememberPriceVolumeRow();
    void vResetLowerPanelMarks();
    // A book other than the one last drawn (its change bits aside).
    bool bTakeBook(T_Best5Book& tBook);
    int iLowerPanelMode() const;
    int iTickHeaderY() const;
    // The tick list's outer-trade rule: its volume in colour 12, else 11.
    static bool bIsOuterTrade(int32_t iBid, int32_t iAsk, int32_t iPrice, int32_t iReference);

    // Tick i of the screen's list; valid ticks have a volume of 0 or more and
    // a deal price inside the price window.
    NTick::NKernel::T_ONETICK tTick(int32_t i) const;
    bool bTickValid(const NTick::NKernel::T_ONETICK& t) const;
    static int32_t iTickSeconds(const NTick::NKernel::T_ONETICK& t);
    // The scale-step class of a price (not the trimming unit).
    static int32_t iScaleStepClass(int32_t p);
    bool bHasLimits() const;
    std::string sOverlayCode() const;
    // Places the order-size panel in the order rectangle with the view of
    // state byte 9: the market index's trend, or the stock's order sizes or
    // valuation. Its next drawing is a full one.
    void vPlaceOrderPanel();

    // ---- geometry (pixels)
    int m_iContentBottom = 0;
    int m_iTV = 0;
    int m_iRowCapacity = 8;
    int m_iModeCount = 3;
    int m_iChartTop = 0, m_iChartBottom = 0, m_iSeparator = 0, m_iVolumeTop = 0;
    int m_iQuoteRowY = 0;
    int m_iPanelTop = 6, m_iPanelBottom = 0;
    int m_iEstimateY = 0;
    int m_iOrderTop = 0, m_iOrderBottom = 0;
    int m_iRightLeft = 0, m_iRightRight = 0;
    int m_iQuoteLeft = 0;
    int m_iQuotePitch = 0;  // from one quote column to the next
    int m_iChartLeft = 0, m_iChartRight = 0;
    int m_iTimeOrigin = 0;
    int m_aiAuxColumns[4] = {};
    int m_iTitleHeight = 0;
    int m_iF = 16, m_iS = 16;
    int16_t m_nRiseLabelX = 0;

    C_SHUTTLE* m_pShuttle = nullptr;
    T_CommodityLocator m_tStock;
    // The commodity's current and stored records: the screen's own copies
    // (vTakeRecords, at the start and at each update step), null without.
    const T_CUR_STATUS* m_pOldCur = nullptr;
    const T_CUR_STATUS* m_pStored = nullptr;
    T_CUR_STATUS m_tOldCur{};
    T_CUR_STATUS m_tStored{};
    // Reference index codes: the market index and the sector index (empty:
    // none); the order-size panel's copy of the market index is the first.
    std::string m_asReference[3];
    bool m_abReference[3] = {};
    std::unique_ptr<C_Commodity> m_pPanelIndex, m_pPanelStock;
    std::unique_ptr<C_OrderSizePanel> m_pOrderPanel;

    // ---- price window and chart scale
    int32_t m_iReference = 0;
    int32_t m_iUpper = 0, m_iLower = 0;
    int32_t m_iDayHigh = 0, m_iDayLow = 0;
    int32_t m_iHalfRange = 0;
    int32_t m_iStep = 0;
    int32_t m_iCdp = 0, m_iAH = 0, m_iAL = 0, m_iNH = 0, m_iNL = 0;
    int32_t m_iAxisTop = 0, m_iAxisBottom = 0;
    int32_t m_iVolumeMax = 1;
    int32_t m_iTimeStart = 32400, m_iTimeEnd = 48900;
    int32_t m_iCursor = 0, m_iLast = -1;
    int32_t m_iOverlayPrice = 0;  // the overlaid index's trade price last seen
    int32_t m_iStepCount = 0;

    // ---- price-volume memory
    std::unique_ptr<int32_t[]> m_pPrices, m_pVolumes;
    int32_t m_iPvCount = 0;
    int32_t m_iAveragePrice = 0, m_iAverageVolume = 0;
    uint8_t m_bChartRedraw = 1, m_bVolumeRedraw = 1, m_bFirstStep = 1;
    uint8_t m_bTitlePending = 1;

    std::array<uint8_t, 10> m_abState = T_StockTickState::kDefaults;
    std::array<uint8_t, 10> m_abStateRead = T_StockTickState::kDefaults;
    int32_t m_iClearing = 0;
    int32_t m_iLinkGroup = 0;
    int32_t m_iDecimals = 2;
    int32_t m_iNameDecimals = 0;  // as the name table gives them (0 when absent)
    std::string m_sCode, m_sName;

    // ---- the kernel record and what the quote block drew
    std::unique_ptr<I_StockStatusReader> m_pStatus;
    T_StockStatusFields m_tStatus;
    bool m_bStatusBound = false;
    int32_t m_iShownPE = 0;  // the 本益 cell's PE (x 100), 0 while empty
    struct T_QuoteCellShown {
        bool bShown = false;
        std::array<int32_t, 4> aiValue{};
    };
    std::array<T_QuoteCellShown, kQuoteCells> m_aQuoteShown{};
    bool m_bTrialShown = false;
    std::string m_sTrialShown;
    std::unique_ptr<N_GUI::C_Application> m_pApp;
    std::unique_ptr<N_GUI::N_Controls::C_Marquee> m_pMarquee;
    bool m_bMarqueeActive = false;

    // ---- keys, page turning and linkage
    int m_iMouseX = 0, m_iMouseY = 0;
    T_PageCycle m_tPageCycle;
    std::vector<std::string> m_vTokens;
    bool m_bFromLink = false;

    // ---- timers (tick counts): the reload deadline and the back-fill
    uint32_t m_dwReloadLast = 0, m_dwReloadNext = 0;
    uint32_t m_dwBackFillLast = 0, m_dwBackFillNext = 0;

    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    N_Frame::T_LogoBox m_tLogo;

    // ---- the right-hand panel
    int m_iLadderMiddle = 0, m_iLadderStep = 0;
    int32_t m_aiBidVolume[5] = {}, m_aiAskVolume[5] = {};
    int32_t m_iTickFirstShown = -1, m_iTickLastShown = -1;
    int32_t m_iPvFirst = 0;
    int32_t m_iPvRememberedFirst = 0, m_iPvRememberedPrice = 0, m_iPvRememberedVolume = 0, m_iPvRememberedCount = 0;
    bool m_bPvScrolled = false, m_bPvJustScrolled = false;
    T_Best5Book m_tShownBook{};
    bool m_bBookShown = false;
    std::array<int32_t, 4> m_aiBestOneShown{};
    bool m_bBestOneShown = false;
};

// The deadline test of the screen's timers: due at or past the deadline, or
// below it only when the tick count wrapped (its top four bits 0 and the
// deadline's all 1).
bool bStockTickDue(uint32_t dwNow, uint32_t dwNext);

// The 本益 cell's text of a PE in hundredths: "%04ld" with its last two
// characters as compact digits, a leading "0" as a blank, at most four
// characters (1234 gives "12" and compact "34").
std::string sPEText(int32_t iPE);

// The router of screen code 145 on the calling screen's navigator.
int32_t RT_Tick(C_SHUTTLE* pShuttle);
// Registers RT_Tick under the dispatcher's entry name "RT_Tick".
void vRegisterTickScreens();
