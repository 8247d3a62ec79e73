#pragma once
// Screen 473: the tick board of one commodity of the kernel "國際金融" —
// its name, an intraday tick chart (price over volume) and two rows of
// current values; PGUP/PGDN step through the kernel's commodities, ENTER
// and SPACE lead to its tick list 472. The width mode lives in the
// window's INDTICK.DAT, the lower flags and the list position in its
// NQUOSCRN.SET (saved when the last key asked for it).
#include "foundation/StockInfoKeys.h"
#include "frame/ScreenHelpers.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_Commodity;
class C_ReadWrite_SCREEN;
namespace N_ApKernel {
class C_CurStatus;
class C_Tick;
}  // namespace N_ApKernel
namespace N_ChartGUI {
class C_NTickChart;
}
namespace N_Frame {
class C_ScreenFrame;
}
namespace N_System::N_Channel {
class C_Channel;
}

#pragma pack(push, 1)
// INDTICK.DAT: 5 raw bytes.
struct T_IndTickState {
    uint8_t byDisplay = 0;    // the lower-panel flags (replaced on entry)
    uint16_t wWidthMode = 0;  // 0 "自動寬度", 3 "交易盤寬度"
    int16_t iReserved = 0;    // written back as read
};
static_assert(sizeof(T_IndTickState) == 5);
#pragma pack(pop)

// The window's INDTICK.DAT: at most 5 bytes are read (a short file fills
// only its own bytes, a missing one leaves zeros); a width mode other than
// 3 reads as 0. The write is whole, never while a layout reloads.
bool bReadIndTickState(T_IndTickState& t);
bool bWriteIndTickState(const T_IndTickState& t);
// The width mode as read: 3 stays, anything else is 0.
uint16_t wIndTickWidthMode(uint16_t w);

// A board price: right-aligned in 7 characters with at least k + 1
// digits, its last k digits as the compact digit glyphs; a text longer
// than 7 is cut to 7 and loses as many compact digits as it is too long.
std::string sIntlBoardPrice(int32_t v, int iDecimals);
// A change: "" when the price or the reference is not above 0 or they are
// equal; else the sign ('+' colour 12, '-' colour 11) and the magnitude as
// a board price.
bool bIntlBoardChange(int32_t iPrice, int32_t iReference, int iDecimals, char& cSign, std::string& sText, int& iColour);
// The board's position steps with wrap: -1 PGUP, +1 PGDN; a list of n
// entries; a position outside the list counts as 0.
int iIntlBoardStep(int iPosition, int n, int iStep);

// The menu runner for tests: the chosen item's Return name ("" none).
using PFN_RunBoardMenu = std::string (*)(const std::string& sText, bool bFull, int32_t x, int32_t y);
void vSetIntlBoardMenuRunner(PFN_RunBoardMenu pfn);

class C_IntlFinanceTickBoard {
public:
    static constexpr uint32_t kBackFillMs = 59400, kValuesMs = 990, kFuturesMs = 1980;
    enum E_Field { F_REF, F_BID, F_ASK, F_PRICE, F_VOLUME, F_OPEN, F_HIGH, F_LOW, F_OI, F_DECIMALS, F_COUNT };

    explicit C_IntlFinanceTickBoard(C_SHUTTLE* pNavigator);
    ~C_IntlFinanceTickBoard();
    C_IntlFinanceTickBoard(const C_IntlFinanceTickBoard&) = delete;
    C_IntlFinanceTickBoard& operator=(const C_IntlFinanceTickBoard&) = delete;

    bool bInit();
    int32_t iRun();
    // One key (mouse codes at x, y): a screen code, 0 to stay.
    int32_t iOnKey(int32_t iKey, int32_t x = -1, int32_t y = -1);
    // iOnKey's groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnChartKey(int32_t k);
    int32_t iOnScreenKey(int32_t k, int32_t x, int32_t y);
    int32_t iOnServiceKey(int32_t k);
    // The end of a visit: the record when the key-save flag is up, always INDTICK.DAT.
    void vTeardown();
    std::string sBuildMenu(bool bFull) const;
    // A reload notice: 473 to rebuild, 144 to leave, 0 to go on.
    static int32_t iOnReloadNotice(const std::string& sText);
    // A "走勢畫面" link message of 3 or 4 fields: its screen code, else 0.
    int32_t iFollowLink(const std::string& sText);
    // PGUP/PGDN: the neighbouring commodity becomes the navigator's.
    bool bStep(int iStep);
    void vDrawStatic();
    void vDrawValues(bool bAll);
    void vDrawCursorLine();
    void vDrawCodeBox();
    void vBroadcast();
    // The trace of the values as drawn (for the board's checks).
    struct T_Drawn {
        std::string sWhat, sText;
        int iColour = 0;
    };
    std::vector<T_Drawn> m_vDrawn;

    C_SHUTTLE* m_pNavigator = nullptr;
    bool m_bKeySave = false;
    bool m_bFollowedLink = false;
    int m_iPosition = 0;
    int m_iFs = 16;
    int m_iChartLeft = 0, m_iChartTop = 0, m_iChartRight = 0, m_iChartBottom = 0, m_iValueTop = 0;
    int m_iCursorShown = -1;
    int m_aiField[F_COUNT] = {};
    int32_t m_iDecimals = 0, m_iReference = 0;
    bool m_bFirstDraw = true, m_bCodeDrawn = false;
    T_StockInfoKeys m_tKey;
    int32_t m_iLinkGroup = 0;
    std::vector<T_StockInfoKeys> m_vKeys;
    T_IndTickState m_tState;
    uint8_t m_byPackedFlags = 0;
    std::unique_ptr<N_ChartGUI::C_NTickChart> m_pChart;
    std::unique_ptr<C_Commodity> m_pCommodity;
    std::unique_ptr<N_ApKernel::C_CurStatus> m_pCur;
    std::unique_ptr<N_ApKernel::C_Tick> m_pTick;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    std::unique_ptr<C_ReadWrite_SCREEN> m_pRecord;
    std::unique_ptr<N_System::N_Channel::C_Channel> m_pReload, m_pLink;
    int32_t m_iLinkOpen = -2;
    N_Frame::T_LogoBox m_tLogo;
    uint32_t m_dwBackFillDue = 0, m_dwValuesDue = 0, m_dwFuturesDue = 0;
    bool m_bTraced = false;

private:
    void vBackFill(bool bForced);
    void vPut(const char* pszWhat, int x, int y, const std::string& sText, int iColour, int iClearWidth);
    void vPrice(const char* pszWhat, int x, int y, int32_t v);
};

// The entry of screen 473: 471 when the board cannot start.
int32_t iIntlFinanceTickBoard(C_SHUTTLE* pNavigator);
// Registers "iIntlFinanceTickBoard" (code 473).
void vRegisterIntlFinanceTickBoard();
