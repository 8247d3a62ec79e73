#pragma once
// The emerging-stock tick detail 423: the ticks of one emerging stock in a
// paged grid of two blocks (time, bid, ask, trade, volume coloured by its
// side), the title line with the day's total volume, the screen frame's
// lower parts and the code label. SPACE or ENTER on 422 opens it; ESC and
// SPACE go back to 422. The lower panel is kept in OCS_TICK.set beside the
// table of 422.
#include "gui/Control.h"
#include "gui/GridView.h"
#include "kernel/Tick.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_Commodity;
namespace N_Frame {
class C_ScreenFrame;
}
namespace N_GUI::N_Controls {
class C_Lable;
class C_KivMark;
}  // namespace N_GUI::N_Controls

namespace N_OCS_Detail {

// The row record: every row of the grid is this record with its row index.
struct T_TickDetailRow {
    enum { F_TIME, F_BID, F_ASK, F_PRICE, F_VOLUME, F_COUNT };
    C_Commodity* pCommodity = nullptr;
    N_ApKernel::C_Tick* pTick = nullptr;
    int32_t iRow = 0;
    int32_t iReference = 0;
    int32_t iDecimals = 0;
    int32_t aiField[F_COUNT] = {-1, -1, -1, -1, -1};
    int32_t iTotalField = 0;  // 0: not looked up yet
};

// The price with its last `decimals` digits as compact digits; colour 15
// at the reference, 12 above, 11 below.
std::string szFormatTickPrice(int64_t iValue, int64_t iReference, int iDecimals, int& iColor);
// The volume column's side: true for the ask side.
bool bAskSide(int64_t p, int64_t b, int64_t a, int64_t r);

class C_OCS_DetailDataProcess : public N_GUI::N_Controls::C_GridView::I_Data {
public:
    C_OCS_DetailDataProcess();
    ~C_OCS_DetailDataProcess() override;

    void vSetCommodity(C_Commodity* pCommodity, const char* pszRange);
    void* pGetRow(int32_t iIndex) override;
    int32_t iGetRowCount() override;
    int64_t iGetTotalVolume();
    // New ticks since the last look (false while unbound).
    bool bTicksChanged();

    T_TickDetailRow m_tRow;
    N_ApKernel::C_Tick m_oTick;
    int32_t m_iRowCount = 0;
};

class C_OCS_DetailTitle : public N_GUI::C_Control {
public:
    C_OCS_DetailTitle();
    ~C_OCS_DetailTitle() override;
    C_OCS_DetailTitle(const C_OCS_DetailTitle&) = delete;
    C_OCS_DetailTitle& operator=(const C_OCS_DetailTitle&) = delete;

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vOnKey(N_GUI::T_GuiEvent* pEvent) override;
    void vDraw() override;
    void vSetFontSize(int iSize);
    void vSetName(const char* psz);
    void vSetTotal(int64_t iTotal);
    bool bHitMark(int32_t x, int32_t y) const;

    int32_t m_iFontSize = 16;
    std::unique_ptr<N_GUI::N_Controls::C_KivMark> m_pMark;
    enum { L_TITLE, L_NAME, L_VALUE, L_CAPTION, L_COUNT };
    std::array<std::unique_ptr<N_GUI::N_Controls::C_Lable>, L_COUNT> m_apLabel;
    bool m_bMarkHit = false;
};

class C_OCS_TickDetail {
public:
    static constexpr uint32_t kBackFillMs = 60000;

    explicit C_OCS_TickDetail(C_SHUTTLE* pNavigator);
    ~C_OCS_TickDetail();
    C_OCS_TickDetail(const C_OCS_TickDetail&) = delete;
    C_OCS_TickDetail& operator=(const C_OCS_TickDetail&) = delete;

    void vLoadSettings();
    bool bSaveSettings();
    void vLayout();
    void vRedrawAll();
    void vRelayout();
    void vRefresh();
    void vShowCodeLabel();
    std::string sBuildMenuText() const;
    // 0 stays; another value ends the screen with that code.
    int32_t iOnKey(int32_t iKey);
    int32_t iOnMouse(int32_t iKey, int32_t x, int32_t y);
    // Binds the commodity, draws and moves to the newest page.
    void vStart();
    // The newest page followed: PGDN while the grid stands on the last page.
    void vFollowNewTicks();
    int32_t iRun();

    std::unique_ptr<N_GUI::N_Controls::C_GridView> m_pGrid;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    std::unique_ptr<C_OCS_DetailTitle> m_pTitle;
    std::unique_ptr<C_OCS_DetailDataProcess> m_pData;
    C_SHUTTLE* m_pNavigator;
    std::unique_ptr<C_Commodity> m_pCommodity;
    int32_t m_iLower = 5;
    int32_t m_iFontSize = 16;
    int32_t m_iAreaBottom = 0;
    uint32_t m_dwFillStart = 0, m_dwFillDue = 0;
    int32_t m_iPagesFollowed = 0;
    std::string m_sCode;
    std::unique_ptr<N_GUI::N_Controls::C_Lable> m_pCodeLabel;
    // The back-fill requests made, in order.
    std::vector<std::string> m_vBackFills;
    bool m_bDataTraced = false;

private:
    void vBackFill(const char* pszMode);
    void vGridKey(int32_t iKey);
};

}  // namespace N_OCS_Detail

int32_t iEmergingTickDetailScreen(C_SHUTTLE* pNavigator);
// 423 under "iEmergingScreen".
void vRegisterEmergingTickDetailScreen();
