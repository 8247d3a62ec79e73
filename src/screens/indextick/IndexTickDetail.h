#pragma once
// The index tick lists: 493 lists a world index's ticks (time, index,
// change, amount or volume), 543 the Taiwan market or sector index's
// (time, index, change, the tick's amount), each in a paged grid of two
// blocks under a title line with the day's total and, over two days, the
// date of the page. SPACE on 492 and 542 opens them; ESC and SPACE go
// back. The twins share one implementation: the screen kind chooses the
// commodity (the navigator's id-and-name for 493, its key for 543), the
// tick fields, the time display and the fourth column. The day mode and
// the lower panel are kept in SETTING.DAT beside the charts' tables.
#include "gui/Control.h"
#include "gui/GridView.h"
#include "kernel/Tick.h"
#include "screens/indextick/TickDetailScreen.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
class C_Commodity;
struct T_NameID;
namespace N_Frame {
class C_ScreenFrame;
}

namespace N_IndexTickDetail {

enum E_Detail { D_NATIONAL = 493, D_TAIWAN = 543 };

// "%f" of the value; its fraction without trailing zeros, nothing after the
// integer part when the fraction is 0 (1.05 → "1.05", 3.0 → "3").
std::string sFormatDecimalTrimmed(double d);
// "%f" of the value cut to three decimals, none when the fraction is 0
// (12.3456 → "12.345").
std::string sFormatThousandths(double d);

// The row record: every row of the grid is this record with its row index.
struct T_TickDetailRow : N_TickDetail::T_TickDetailRowBase {
    // 493: 時間, 成交價, 成交金額, 交易模式, 成交量; 543: 成交時間, 成交價,
    // 總成交金額 (the last two absent).
    enum { F_TIME, F_PRICE, F_AMOUNT, F_MODE, F_VOLUME, F_COUNT };
    E_Detail eScreen = D_TAIWAN;
    bool bVolume = false;  // 493: the fourth column and the total show the volume
};

// The row source of both lists: n ticks give n − 1 rows.
class C_IndexDetailData : public N_TickDetail::C_TickDetailRows {
public:
    explicit C_IndexDetailData(E_Detail eScreen);
    ~C_IndexDetailData() override;

    void vSetCommodity(C_Commodity* pCommodity, const char* pszRange);
    void* pGetRow(int32_t iIndex) override;
    // The raw time of a clamped row (n or more: n − 1; negative: 1); 0
    // when the row cannot be read.
    int32_t iGetRowTime(int32_t iRow);
    // The day's total of the title: 493 "總成交量" (volume shown) or
    // "總成交金額", 543 "總成交金額".
    double dGetTotal();

    T_TickDetailRow m_tRow;
};

class C_IndexDetailTitle : public N_TickDetail::C_TickDetailTitle {
public:
    explicit C_IndexDetailTitle(E_Detail eScreen);

    void vSetRect(int32_t x, int32_t y, int32_t iWidth, int32_t iHeight) override;
    void vSetDate(const char* psz);
    void vSetTotal(double dTotal);

    E_Detail m_eScreen;
    enum { L_TITLE, L_NAME, L_DATE, L_VALUE, L_CAPTION, L_COUNT };
};

class C_IndexDetailScreen : public N_TickDetail::C_TickDetailScreen {
public:
    static constexpr uint32_t kBackFillMs = 59400;

    explicit C_IndexDetailScreen(E_Detail eScreen);
    ~C_IndexDetailScreen() override;

    void vInitial(C_SHUTTLE* pNavigator);
    void vLoadSettings();
    bool bSaveSettings();
    void vLayout() override;
    void vRedrawAll() override;
    void vRefresh() override;
    void vShowTotal() override { m_pTitle->vSetTotal(m_pData->dGetTotal()); }
    // The page's date over two days ("MM/DD" of the row the key shows), or
    // empty.
    void vUpdateDateLabel(int32_t iKey);
    std::string sBuildMenuText() const override;
    int32_t iOnKey(int32_t iKey) override;
    void vStart() override;
    // One PGDN for each new page while the grid stands on the last one.
    void vFollowNewTicks() override;
    const char* pszTableName() const;
    const char* pszName() const { return m_eScreen == D_NATIONAL ? "iIntlIndexTickDetail" : "iIndexTickList"; }

    E_Detail m_eScreen;
    std::unique_ptr<C_IndexDetailTitle> m_pTitle;
    std::unique_ptr<C_IndexDetailData> m_pData;
    std::unique_ptr<T_NameID> m_pId;  // 493's identifier
    std::string m_sDayMode = "當日TICK";
    int32_t m_iLastPage = 0;
    bool m_bInitDone = false;

private:
    void vBackFill(bool bForced) override;
    bool bTitleMarkHit(int32_t x, int32_t y) const override;
    int32_t iReloadResult(N_System::N_Channel::C_Channel& rReload) override;
};

}  // namespace N_IndexTickDetail

// The names the two screens' objects carry.
namespace NationalDetail {
using C_DetailDataProcess = N_IndexTickDetail::C_IndexDetailData;
using C_NationalTickTitle = N_IndexTickDetail::C_IndexDetailTitle;
}  // namespace NationalDetail
namespace N_STKIDXList {
using C_TickListDataProcess = N_IndexTickDetail::C_IndexDetailData;
using C_STKIDXTickTitle = N_IndexTickDetail::C_IndexDetailTitle;
}  // namespace N_STKIDXList

int32_t iIntlIndexTickDetailScreen(C_SHUTTLE* pNavigator);
int32_t iIndexTickListScreen(C_SHUTTLE* pNavigator);
// 493 under "iInternationalIndexTickDetail", 543 under "iTaiwanIndexTickList".
void vRegisterIndexTickDetailScreens();
