#pragma once
// The two add-on tracking systems: 鐵衛 (kind 0) reports the big trades of
// its tracked stocks, 雪鴞 (kind 1) the challenges and breaks of their
// resistance and support prices. One tracking object watches every legacy
// tick through the tick manager's hook, queues popup records per system,
// writes the day histories and the checked files, and serves the pop-up
// monitor (I_PopupAlarmManager) and the first screen's popup window.
#include "alarm/PopupAlarmManager.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace NTick::NKernel {
struct T_ONETICK;
}

namespace N_Alarm {

// The list helpers of the queues and day lists: sorts the first iLast + 1
// values descending; a last index at or past the count changes nothing.
void vListSortDescending(std::vector<int32_t>& v, int32_t iLast);

// The price step of a price in hundredths (an older tick-size table).
int32_t lPriceStep(int32_t lPrice);
// "%ld" with its last two characters turned into compact digits (code
// minus 0x20), cut to 4 bytes. pszOut holds at least 12 bytes.
void vFormatPriceText(char* pszOut, int32_t lValue);
// The inverse: digits kept, compact digits after a ".", a leading "-".
float fParsePriceText(const char* psz);

inline constexpr int32_t kTrackIron = 0;   // 鐵衛
inline constexpr int32_t kTrackOwl = 1;    // 雪鴞
inline constexpr int32_t kTickScreenCode = 145;

struct T_PopupRecord {
    char szDate[6] = {};
    char szTime[9] = {};
    char szStatus[15] = {};
    int32_t iKind = 0;
    int32_t iRow = 0;
    char szCode[7] = {};
    char szName[7] = {};
    // The tick's time, bid, ask, price and volume.
    uint16_t wTickTime = 0;
    int32_t lBid = 0, lAsk = 0, lPrice = 0, lVolume = 0;
    int16_t iDirection = 0;
    int32_t lSeconds = 0;
    uint16_t wTickPos = 0;
    int16_t iInverted = 0;
    uint8_t byType = 0;
    // 雪鴞: the stock's state after the alert.
    uint8_t byState = 0, byStateCopy = 0;
    int32_t lLastEvent = 0;
};

// One 26-byte record of a checked file.
struct T_CheckedRecord {
    int32_t lSeconds = 0, iKind = 0, iRow = 0, lVolume = 0, lPrice = 0;
    uint8_t byState = 0, byStateCopy = 0;
    int32_t lLastEvent = 0;
};
inline constexpr size_t kCheckedRecordSize = 26;
inline constexpr size_t kCheckedHeaderSize = 6;

struct T_TrackedStock {
    int16_t iKind = 255;
    int16_t iRow = 255;
    char szCode[10] = {};
    char szListCode[10] = {};
    int32_t lBigTrade = 501;
    int32_t lOpening = 1503;
    int32_t lResistance = 0;
    int32_t lSupport = 0;
    uint8_t byQuiet = 0;
    uint8_t byOwlOn = 0;
    uint8_t byState = 0;
    uint8_t byStateCopy = 0;
    int32_t lLastEvent = 32400;
    uint32_t dwKey() const { return static_cast<uint32_t>(static_cast<uint16_t>(iKind)) << 16 | static_cast<uint16_t>(iRow); }
};

// The values of a commodity's current record (0 when it cannot be located).
struct T_TrackCurValues {
    int32_t lYesterdayVolume = 0;
    int32_t lReference = 0;
    int32_t lLimitUp = 0;
    int32_t lLimitDown = 0;
    int32_t lTotalVolume = 0;
};

// What the tracking needs of the program: the tables, the tick manager, the
// installation and the local date. Tests install their own.
class I_TrackingServices {
public:
    virtual ~I_TrackingServices() = default;
    // The kind word and row of a code (the length counted as the lookup
    // wants it); false when no commodity has it.
    virtual bool bLocateCode(const char* pszCode, int32_t iLength, int16_t& iKind, int16_t& iRow) = 0;
    virtual void vCommodityTexts(int32_t iKind, int32_t iRow, std::string& sCode, std::string& sName) = 0;
    virtual T_TrackCurValues tCurValues(int32_t iKind, int32_t iRow) = 0;
    virtual bool bIsNetClient() = 0;
    virtual void vLocalDate(int32_t& iYear, int32_t& iMonth, int32_t& iDay) = 0;
    virtual int32_t iTickCount(int32_t iKind, int32_t iRow) = 0;
    virtual bool bReadTick(int32_t iKind, int32_t iRow, int32_t iPos, NTick::NKernel::T_ONETICK& tOut) = 0;
    // Registers (true) or removes (false) vOnTick as the hook.
    virtual void vSetTickHook(bool bOn) = 0;
};

// What showing a popup needs of the first screen: whether the calling
// thread runs it, and the window itself (drawn, beeped, waited on); the
// key that ended the wait (13 Enter, 27 Esc, anything else).
class I_PopupDisplay {
public:
    virtual ~I_PopupDisplay() = default;
    virtual bool bOnFirstScreen() = 0;
    virtual int32_t iShowPopup(int32_t iSystem, const T_PopupRecord& t, const T_TrackCurValues& tCur, bool bBeep,
                               bool bWindow) = 0;
};

// The line unscrambler of IWARDEN.TXT, in place; null leaves lines as read.
using PFN_UnscrambleLine = void (*)(char* pszLine);
void vSetLineUnscrambler(PFN_UnscrambleLine p);

// The services stay owned by the caller and outlive the tracking.
void vSetTrackingServices(I_TrackingServices* pServices, I_PopupDisplay* pDisplay);

// Makes the tracking object anew (the old one stopped first); false when the
// history folders cannot be created.
bool bStartTracking();
// Unregisters the tick hook, saves the settings files and frees the object.
void vStopTracking();
bool bTrackingRunning();
// The tick manager's hook: (row, tick, kind word). Without a tracking
// object it does nothing.
void vOnTick(uint16_t wRow, const NTick::NKernel::T_ONETICK& tTick, uint16_t wKind);

// Looks the list lines up whose code had no commodity yet (the name tables
// of a first start come later); the number now tracked.
int32_t iResolvePendingCodes();

// The display side.
bool bShowNextPopup();
bool bShowNextPopup2();
// The pending jump of either system, 鐵衛 first: the screen code with the
// record's (kind, row) given out; -1 when none.
int32_t iTakePopupJump(int32_t& iKind, int32_t& iRow);

// 雪鴞's own list: appends SYSTEM\USERPOP2.DAT's records, the count (0 for
// a missing or malformed file); marks the listed stocks of the table.
int32_t iLoadPop2StockList();
bool bMarkPop2Stocks(bool bOn);

// The pop-up monitor's manager over the tracking object.
I_PopupAlarmManager& rTrackingPopupManager();

// Histories (the folder of the system, the local date of the services).
std::string sTrackingDayFile(int32_t iSystem, int32_t iYear, int32_t iMonth, int32_t iDay);
// The history line of a popup record.
std::string sPopupHistoryLine(const T_PopupRecord& t, const T_TrackCurValues& tCur);
extern const char* const kszPopupHistoryHeader;

// For tests: the tracked stock of a (kind, row), copied; false when none.
bool bTrackedStockOf(int32_t iKind, int32_t iRow, T_TrackedStock& tOut);
size_t uQueuedPopups(int32_t iSystem);
int32_t iPop2StockCount();

}  // namespace N_Alarm
