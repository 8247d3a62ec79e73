#pragma once
// The tick back-fill of the ten user lists after a download (option row
// "USER_TICK"): every item of USERST0.DAT to USERST9.DAT is queued on the
// tick request manager, and the run waits list by list until the queue is
// empty, showing the lists' progress, until ESC, a broken connection or the
// program's exit.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <vector>

// What the back-fill touches outside the download.
class I_UserTickEnv {
public:
    virtual ~I_UserTickEnv() = default;
    // The items of user list n (0-9); false when it cannot be loaded.
    virtual bool bLoadUserList(int n, std::vector<T_StockInfoKeys>& vKeys) = 0;
    // The item's name-table row exists and its kind can be shown.
    virtual bool bIsValid(const T_StockInfoKeys& tKey) = 0;
    virtual bool bIsFuture(const T_StockInfoKeys& tKey) = 0;
    // A back-fill by an 11-byte key.
    virtual void vQueueByKey(const uint8_t* pbyKey, bool bForced) = 0;
    // The contract of the full key for today's trading date, queued for its
    // tick container with the previous-day flag as given; false when no
    // contract is found.
    virtual bool bQueueContract(const T_StockInfoKeys& tKey, bool bPreviousDay) = 0;
    // Requests still queued (read under the manager's lock).
    virtual int iQueued() = 0;
    virtual bool bExitRequested() = 0;
    // The quote-server session is connected or connecting.
    virtual bool bSessionUp() = 0;
    // One key (global keys handled), 0 when none; the screen flushed first.
    virtual int iPollKey() = 0;
    virtual void vClearSecondMessage() = 0;
};
// The program's: the user-list files, the name tables, the tick request
// manager, the session and the screen's keys.
I_UserTickEnv& rProgramUserTickEnv();

// The item's short key: its code word and kind word (4 for a dynamic key).
T_StockInfoKeys tUserTickShortKey(const T_StockInfoKeys& tKey);

// True after the tenth list; false at an exit, ESC (or the closing code)
// with "使用者中斷", or a broken session with "線路中斷".
bool bBackFillUserListTicks(I_UserTickEnv& rEnv);
bool bBackFillUserListTicks();
