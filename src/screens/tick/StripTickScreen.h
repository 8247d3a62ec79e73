#pragma once
// Screen 158: the ticks of the navigator's commodity summed into strips of
// 1 to 60 seconds (open, high, low, close, volume), and with ENTER the
// ticks of one minute one by one. Times are Taiwan times. The layout mode
// and the period live in the window's strptick.set, which also holds the
// index tick list's switch to this screen.
#include "frame/QuoTitle.h"
#include "screens/tick/FutureTickListRows.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class C_SHUTTLE;
class T_StripTickSetting;
namespace N_System::N_Channel {
class C_Channel;
}
namespace N_Frame {
class C_ScreenFrame;
class C_ListScreen;
struct T_LogoBox;
}  // namespace N_Frame

// "單分鐘分時明細" in detail mode, else "一分鐘分時明細彙整" for 60 s and
// " %d 秒分時明細彙整" for any other period.
std::string sStripModeTitle(bool bDetail, int32_t iPeriod);
// The L key's step of the frame's layout mode: + 1, 3 becomes 5, above 5 0.
int32_t iNextStripLayout(int32_t iLayout);

// The columns of the strip layout (時間 開 高 低 收 量, ids 0-5) or of the
// detail layout (時間 買進 賣出 成交 量, ids 0-4), each kept in QUOTITLE.INI
// under a section of its own ("StripTick", "StripTickDetail").
class C_NewStripTitle : public N_Frame::C_QuoTitle {
public:
    explicit C_NewStripTitle(bool bDetail = false);
    void vSetLayout(bool bDetail);
    int iInfoColumnId() override { return -1; }
    int iMarkedColumnId() override { return -1; }
    bool bFixedFirstColumn() override { return false; }
    int iDefaultIds(int32_t* piIds, int iMax) override;
    int iColumnGap() override { return 3; }
    int iRowGap() override { return 3; }

    bool m_bDetail = false;
};

// The screen's rows are the futures strip list's: one strip of the period
// (C_StripTickInfo) and one tick of the shown minute (C_DetailInfo, in its
// detail form: bid, ask, deal price, volume).
using C_StripTickInfo = C_FutureTickStripInfo;
using C_DetailInfo = C_FutureTickListInfo;

// The strips of one commodity (Taiwan times), rebuilt whole every 59 400 ms.
class C_StripTickData : public C_FutureTickStripData {
public:
    // A period below 1 is taken as 60 (the grouping divides by it).
    void vSetPeriod(int32_t iPeriod);
    bool vSetCommodity(const T_StockInfoKeys& tKey) { return bSetCommodity(tKey, false); }
    void vRequestRebuild() { m_bForced = true; }
    // The first strip of the time's period, 0 when none.
    int iFindRowByTime(int32_t t) const { return iFindBar(t); }
};

// The ticks of one minute (Taiwan times).
class C_DetailData : public C_FutureTickDetailData {
public:
    bool vSetCommodity(const T_StockInfoKeys& tKey) { return bSetCommodity(tKey, false); }
    void vSetMinute(int32_t t);
    bool bStepMinute(bool bForward) { return iStepMinute(bForward ? 1 : -1); }
};

class C_StripTickScreen {
public:
    static constexpr uint32_t kBackFillMs = 59400;

    explicit C_StripTickScreen(C_SHUTTLE* pNavigator);
    ~C_StripTickScreen();
    C_StripTickScreen(const C_StripTickScreen&) = delete;
    C_StripTickScreen& operator=(const C_StripTickScreen&) = delete;

    // Reads strptick.set, lays the frame out, binds both sources and draws.
    bool bInit();
    int32_t iRun();
    // One key (mouse codes with x, y): the next screen code, 0 to stay.
    int32_t iOnKey(int32_t iKey);
    // The ending's save of strptick.set (every ending but F8, F9 and the
    // futures clearing).
    void vSaveRecord();
    // A reload notice: 144 for "台指期貨,手動清盤" (any letter case), else 0.
    static int32_t iOnReloadNotice(const std::string& sText);
    void vDrawAll();
    void vDrawModeTitle();
    void vDrawPageNumber();
    void vChoosePeriod();
    // Strip mode ⇄ detail mode.
    void vSwitchMode(bool bDetail);
    // The time of the strip under the cursor, 0 past the data.
    int32_t iCursorStripTime();
    void vTraceStrips();

    C_SHUTTLE* m_pNavigator = nullptr;
    std::unique_ptr<T_StripTickSetting> m_pRecord;
    int m_iFont = 16, m_iListFont = 16, m_iWidth = 0, m_iHeight = 0, m_iFrameTop = 0;
    int32_t m_iLayout = 5, m_iPeriod = 60;
    bool m_bDetail = false;
    bool m_bSave = true;
    bool m_bFirstPass = true;
    int m_iStripsTraced = 0;
    uint32_t m_dwBackFillDue = 0;
    std::string m_sContract;
    C_NewStripTitle m_tTitle;
    C_StripTickData m_tStrips;
    C_DetailData m_tDetail;
    std::unique_ptr<N_Frame::C_ScreenFrame> m_pFrame;
    std::unique_ptr<N_Frame::C_ListScreen> m_pList;
    std::unique_ptr<N_Frame::T_LogoBox> m_pLogo;
    std::unique_ptr<N_System::N_Channel::C_Channel> m_pReload;
    bool m_bReloadOpen = false;

private:
    void vMakeList();
    void vLeaveWithCommodity();
};

// The entry of screen 158 with the window's navigator: the next code.
int32_t iStripTickScreen(C_SHUTTLE* pNavigator);
// Registers "iStripTicks" (code 158).
void vRegisterStripTickScreen();
