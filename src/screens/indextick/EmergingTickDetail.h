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
#include "screens/indextick/TickDetailScreen.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace N_GUI::N_Controls {
class C_Lable;
}  // namespace N_GUI::N_Controls

namespace N_OCS_Detail {

// The row record: every row of the grid is this record with its row index.
struct T_TickDetailRow : N_TickDetail::T_TickDetailRowBase {
    enum { F_TIME, F_BID, F_ASK, F_PRICE, F_VOLUME, F_COUNT };
};

// The price with its last `decimals` digits as compact digits; colour 15
// at the reference, 12 above, 11 below.
std::string szFormatTickPrice(int64_t iValue, int64_t iReference, int iDecimals, int& iColor);
// The volume column's side: true for the ask side.
bool bAskSide(int64_t p, int64_t b, int64_t a, int64_t r);

class C_OCS_DetailDataProcess : public N_TickDetail::C_TickDetailRows {
public:
    C_OCS_DetailDataProcess();
    ~C_OCS_DetailDataProcess() override;

    void vSetCommodity(C_Commodity* pCommodity, const char* pszRange);
    void* pGetRow(int32_t iIndex) override;
    int64_t iGetTotalVolume();

    T_TickDetailRow m_tRow;
};

class C_OCS_DetailTitle : public N_TickDetail::C_TickDetailTitle {
public:
    C_OCS_DetailTitle();
    void vSetTotal(int64_t iTotal);

    enum { L_TITLE, L_NAME, L_VALUE, L_CAPTION, L_COUNT };
};

class C_OCS_TickDetail : public N_TickDetail::C_TickDetailScreen {
public:
    static constexpr uint32_t kBackFillMs = 60000;

    explicit C_OCS_TickDetail(C_SHUTTLE* pNavigator);
    ~C_OCS_TickDetail() override;

    void vLoadSettings();
    bool bSaveSettings();
    void vLayout() override;
    void vRedrawAll() override;
    void vRefresh() override;
    void vShowCodeLabel();
    std::string sBuildMenuText() const override;
    int32_t iOnKey(int32_t iKey) override;
    void vStart() override;
    void vShowTotal() override { m_pTitle->vSetTotal(m_pData->iGetTotalVolume()); }
    // The newest page followed: PGDN while the grid stands on the last page.
    void vFollowNewTicks() override;

    std::unique_ptr<C_OCS_DetailTitle> m_pTitle;
    std::unique_ptr<C_OCS_DetailDataProcess> m_pData;
    int32_t m_iPagesFollowed = 0;
    std::unique_ptr<N_GUI::N_Controls::C_Lable> m_pCodeLabel;

private:
    void vBackFill(bool bForced) override;
    bool bTitleMarkHit(int32_t x, int32_t y) const override;
    // A strip ends 423 with its screen.
    int32_t iStripResult(int32_t h) const override { return h; }
    int32_t iReloadResult(N_System::N_Channel::C_Channel& rReload) override;
};

}  // namespace N_OCS_Detail

int32_t iEmergingTickDetailScreen(C_SHUTTLE* pNavigator);
// 423 under "iEmergingScreen".
void vRegisterEmergingTickDetailScreen();
