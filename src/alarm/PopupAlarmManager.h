#pragma once
// The pop-up manager of the two add-on tracking systems (鐵衛, kind 0, and
// 雪鴞, kind 1) as the pop-up monitor reaches it: the switches, the counters
// of new history lines the queues raise, the step that shows the next
// queued pop-up, and 雪鴞's own-stock list. The tracking systems install it;
// without one the monitor does not open.
#include <cstdint>

namespace N_Alarm {

class I_PopupAlarmManager {
public:
    virtual ~I_PopupAlarmManager() = default;
    // 鐵衛's alarm switch.
    virtual bool bAlarmOn() = 0;
    virtual void vSetAlarmOn(bool b) = 0;
    // 雪鴞's message and sound switches.
    virtual bool bMessageOn() = 0;
    virtual void vSetMessageOn(bool b) = 0;
    virtual bool bSoundOn() = 0;
    virtual void vSetSoundOn(bool b) = 0;
    // The new history lines of a kind since the counter was last cleared.
    virtual int32_t iNewLines(int32_t iKind) = 0;
    virtual void vClearNewLines(int32_t iKind) = 0;
    // On the first screen: shows the oldest queued pop-up of 鐵衛 / 雪鴞.
    virtual bool bShowNextPopup() = 0;
    virtual bool bShowNextPopup2() = 0;
    // 雪鴞's own stocks: their alarms off or on, and the list reloaded from
    // SYSTEM\USERPOP2.DAT (the count).
    virtual void vSetUserPop2Alarms(bool bOn) = 0;
    virtual int32_t iLoadPop2StockList() = 0;
};

// Null until the tracking systems install theirs.
I_PopupAlarmManager* pPopupAlarmManager();
void vSetPopupAlarmManager(I_PopupAlarmManager* p);

}  // namespace N_Alarm
