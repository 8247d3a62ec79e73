#pragma once
// Screen 146, the price-volume detail table (分時價量明細表): every tick of
// the current commodity — time, bid, ask, price, volume — in two columns a
// page, following the newest tick while the user is on the last page; the
// day's total volume top right. One layout byte in "RT_PQLST.DAT".
// Screen 165, the securities-borrowing sellable balance list (借券可賣明細表),
// is the same table over the stock's balance ticks: time, balance, the
// change against the previous tick and since before the open; its layout
// byte in "RT_SSBList.DAT".
#include "frame/ScreenHelpers.h"
#include "foundation/StockInfoKeys.h"
#include "tickfile/TickFileFormat.h"

#include <cstdint>
#include <memory>
#include <string>

class C_SHUTTLE;
namespace N_Frame {
class C_ScreenFrame;
}
namespace N_GUI {
class C_Application;
namespace N_Controls {
class C_Marquee;
}
}  // namespace N_GUI

// The frame mode of a time-sharing screen's layout byte (15 all, 12 news
// and clock, 10 clock and strips, 8 clock); -1 keeps the frame's mode.
int iTimeSharingFrameMode(uint8_t byLayout);
// The L key: odd → 12, 12 → 10, 10 → 8, any other even value → 15.
uint8_t byNextTimeSharingLayout(uint8_t byLayout);

class C_PriceVolumeDetailScreen {
public:
    static constexpr const char* kStateFile = "RT_PQLST.DAT";
    static constexpr const char* kLendingStateFile = "RT_SSBList.DAT";
    static constexpr uint8_t kDefaultLayout = 15;

    // bLending: screen 165.
    explicit C_PriceVolumeDetailScreen(C_SHUTTLE* pShuttle, bool bLending = false);
    ~C_PriceVolumeDetailScreen();
    C_PriceVolumeDetailScreen(const C_PriceVolumeDetailScreen&) = delete;
    C_PriceVolumeDetailScreen& operator=(const C_PriceVolumeDetailScreen&) = delete;

    bool bInit();
    void vLayout();
    void vDrawStatic();
    void vIdle();
    // One key or mouse code; -1 to stay, else the next screen code.
    int32_t iOnKey(int32_t k);
    // Its groups; each answers kKeyNotTaken for a key not its own.
    int32_t iOnViewKey(int32_t k);
    int32_t iOnScreenKey(int32_t k);
    int32_t iOnServiceKey(int32_t k);
    int32_t iRun();

    void vDrawRow(int x, int y, int32_t i);
    void vDrawLendingRow(int x, int y, int32_t i);
    const char* pszStateFile() const { return m_bLending ? kLendingStateFile : kStateFile; }
    void vDrawTotal();
    void vUpdateRows(bool bForce);
    void vRedrawPage(bool bClear);
    void vOnPageKey(int32_t k);
    std::string sMenuText() const;
    // The shown time of a tick time word (below 21600: +64800).
    static int32_t iShownSeconds(uint16_t wTime);

    C_SHUTTLE* m_pShuttle = nullptr;
    bool m_bLending = false;
    int32_t m_iOwn = 146;
    int32_t m_iOpeningBalance = 0;  // 165: the base of the cumulative change
    T_CommodityLocator m_tStock;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    N_Frame::T_LogoBox m_tLogo;
    std::unique_ptr<N_GUI::C_Application> m_pApp;
    std::unique_ptr<N_GUI::N_Controls::C_Marquee> m_pMarquee;
    bool m_bMarquee = false;
    uint8_t m_byLayout = kDefaultLayout, m_byLayoutRead = kDefaultLayout;
    uint32_t m_dwBackFillLast = 0, m_dwBackFillNext = 0;
    bool m_bTitlePending = true;

    // ---- geometry
    int m_iF = 16, m_iH = 8;
    int m_iBottom = 0, m_iRows = 0;
    int m_iTop = 0, m_iTableBottom = 0, m_iFirstRowY = 0, m_iLastRowY = 0;
    int m_iLeft = 0;  // L: the table's left edge
    int xColumn(int iColumn) const { return iColumn == 0 ? m_iLeft + 2 : m_iLeft + 31 * m_iH + 4; }

    // ---- paging
    int32_t m_iPageFirst = 0;
    int32_t m_iLast = -1;
    bool m_bFollow = true;
    int m_iMouseX = 0, m_iMouseY = 0;
    std::string m_sName;
};

// The entry of screen code 146 on the calling screen's navigator.
int32_t iPriceVolumeDetailScreen(C_SHUTTLE* pShuttle);
// The entry of screen code 165.
int32_t iLendingDetailScreen(C_SHUTTLE* pShuttle);
