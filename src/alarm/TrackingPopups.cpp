/*
 * Tests each tick of the tracked stocks for two alert systems and keeps their queues, checked
 * lists and day histories. bStartTracking builds a complete C_Tracking and publishes it under
 * g_mxTracking; vOnTick then finds the stock, runs the big trade test and, where switched on, the
 * breakout test. A new alert is recorded as checked, queued and written to the history, and
 * bShowNext later takes it from the queue for display. Enter leaves a jump request that
 * iTakePopupJump collects. A monitor's own mutex is taken while g_mxTracking is held, never the
 * other way round.
 */
#include "alarm/TrackingPopups.h"

#include "alarm/MarkupTable.h"
#include "alarm/PopHistory.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/LinkList.h"
#include "foundation/LittleEndian.h"
#include "gui/FixedPointText.h"
#include "platform/WinPath.h"
#include "tickfile/TickFileFormat.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>

namespace N_Alarm {

namespace {

// One kind of breakout alert: pszStatus is the popup's text, pszHistory and iColor go into the
// history line.
struct T_OwlType {
    uint8_t byType;
    const char* pszStatus;
    const char* pszHistory;
    int32_t iColor;
};
constexpr T_OwlType kaOwlTypes[] = {
    {1, " !! 挑戰壓力", "挑戰壓力", 2},  {2, "▲▲突破壓力", "突破壓力", 12}, {4, " == 測試支撐", "測試支撐", 2},
    {5, "▽▽跌破支撐", "跌破支撐", 9}, {7, "▼▼突破失敗", "突破失敗", 12}, {8, "△△跌破失敗", "跌破失敗", 9},
};
const T_OwlType* pOwlType(uint8_t by) {
    for (const T_OwlType& t : kaOwlTypes)
        if (t.byType == by) return &t;
    return nullptr;
}

std::string sTrackNative(const std::string& sWin) { return N_Platform::sNativePath(sWin); }

// The history folder of a system, ending with '\'.
std::string sTrackFolder(int32_t iSystem) { return sPopHistoryFolder(iSystem); }

// The state of one system. mx guards it once the tracking is published; while bStartTracking fills
// it no other thread can reach it.
struct C_Monitor {
    std::mutex mx;
    C_LinkList<T_PopupRecord> dqQueue;
    std::vector<T_CheckedRecord> vChecked;
    // Alerts waiting to be shown are taken from the front; vChecked keeps every alert recorded so
    // far, so that a repeated tick does not raise it again.
    std::vector<int32_t> vDayFiles;
    std::string sHistoryPath;
    uint8_t byBeep = 0;
    uint8_t byWindow = 0;
    int16_t iTolerance = 2;
    int32_t iNewLines = 0;
    // Negative means that no jump is asked for; otherwise it is the screen code, and tJump holds
    // the stock.
    int16_t iJumpRequest = -1;
    T_PopupRecord tJump;
    // 雪鴞's checked-file header as loaded.
    bool bHeader = false;
    int32_t iHeaderYear = 0;
    uint8_t byHeaderDay = 0, byHeaderMonth = 0;
};

// All that one run of the tracking owns. vTable may be searched only through pFindStock, which
// sorts it when bDirty is set.
struct C_Tracking {
    uint8_t byJumpSelector = 0;
    std::vector<T_TrackedStock> vTable;
    bool bTable = false;
    bool bDirty = false;
    // List lines whose code no commodity had when they were read.
    std::vector<T_TrackedStock> vPending;
    std::vector<std::pair<int16_t, uint16_t>> vPop2List;
    int16_t iPop2Count = 0;
    C_Monitor aMonitor[2];
};

I_TrackingServices* g_pServices = nullptr;
I_PopupDisplay* g_pDisplay = nullptr;
PFN_UnscrambleLine g_pfnUnscramble = nullptr;
// Guards the tracking object's life and its table; the monitors have their
// own locks, always taken inside this one.
std::mutex g_mxTracking;
std::unique_ptr<C_Tracking> g_pTracking;

// Sorts the table on the first search after a change, then searches by key. The caller has to hold
// g_mxTracking or own the object alone, and the pointer lasts only until the table is sorted or
// added to again.
T_TrackedStock* pFindStock(C_Tracking& t, int32_t iKind, int32_t iRow) {
    if (!t.bTable) return nullptr;
    if (t.bDirty) {
        std::sort(t.vTable.begin(), t.vTable.end(),
                  [](const T_TrackedStock& a, const T_TrackedStock& b) { return a.dwKey() < b.dwKey(); });
        t.bDirty = false;
    }
    T_TrackedStock k;
    k.iKind = static_cast<int16_t>(iKind);
    k.iRow = static_cast<int16_t>(iRow);
    const uint32_t dw = k.dwKey();
    auto it = std::lower_bound(t.vTable.begin(), t.vTable.end(), dw,
                               [](const T_TrackedStock& a, uint32_t d) { return a.dwKey() < d; });
    return it != t.vTable.end() && it->dwKey() == dw ? &*it : nullptr;
}

// Cuts to the field's size, counted in bytes, and always ends the text with a zero; uSize must be
// at least 1.
void vCopyCut(char* pDst, size_t uSize, const std::string& s) {
    const size_t u = std::min(s.size(), uSize - 1);
    std::memcpy(pDst, s.data(), u);
    pDst[u] = '\0';
}

// ---- settings files

void vReadSettings(C_Monitor& m, const char* pszFile) {
    FILE* f = std::fopen(sTrackNative(sSystemFile(pszFile)).c_str(), "rb");
    if (!f) return;
    uint8_t ab[4];
    // A missing file, or one shorter than four bytes, leaves the defaults: beep and window off and
    // a tolerance of 2.
    if (std::fread(ab, 1, 4, f) == 4) {
        m.byBeep = ab[0];
        m.byWindow = ab[1];
        if (std::strcmp(pszFile, "POPUP2.DAT") == 0) m.iTolerance = N_LittleEndian::i16(ab, 2);
    }
    std::fclose(f);
}

// Four bytes: the beep, the window and a little-endian tolerance. vStopLocked is the only caller,
// so a switch changed during a run reaches the disk when the tracking stops or restarts.
void vWriteSettings(const C_Monitor& m, const char* pszFile, int16_t iTolerance) {
    FILE* f = std::fopen(sTrackNative(sSystemFile(pszFile)).c_str(), "wb");
    if (!f) return;
    uint8_t ab[4] = {m.byBeep, m.byWindow, 0, 0};
    N_LittleEndian::vPut<int16_t>(ab, 2, iTolerance);
    std::fwrite(ab, 1, 4, f);
    std::fclose(f);
}

// ---- checked files

std::string sCheckedFile(int32_t iSystem) { return sTrackNative(sTrackFolder(iSystem) + "CHECKED.DAT"); }

void vPackChecked(const T_CheckedRecord& r, uint8_t* p) {
    // Cleared first, so bytes of the record that no field fills are written as zero.
    std::memset(p, 0, kCheckedRecordSize);
    N_LittleEndian::vPut<int32_t>(p, 0, r.lSeconds);
    N_LittleEndian::vPut<int32_t>(p, 4, r.iKind);
    N_LittleEndian::vPut<int32_t>(p, 8, r.iRow);
    N_LittleEndian::vPut<int32_t>(p, 12, r.lVolume);
    N_LittleEndian::vPut<int32_t>(p, 16, r.lPrice);
    p[20] = r.byState;
    p[21] = r.byStateCopy;
    N_LittleEndian::vPut<int32_t>(p, 22, r.lLastEvent);
}

T_CheckedRecord tUnpackChecked(const uint8_t* p, bool bOwl) {
    T_CheckedRecord r;
    r.lSeconds = N_LittleEndian::i32(p, 0);
    r.iKind = N_LittleEndian::i32(p, 4);
    r.iRow = N_LittleEndian::i32(p, 8);
    r.lVolume = N_LittleEndian::i32(p, 12);
    // 鐵衛 compares only the first four fields, so its other fields are not taken from the file and
    // keep their defaults.
    if (bOwl) {
        r.lPrice = N_LittleEndian::i32(p, 16);
        r.byState = p[20];
        r.byStateCopy = p[21];
        r.lLastEvent = N_LittleEndian::i32(p, 22);
    }
    return r;
}

bool bLoadCheckedList(C_Monitor& m, int32_t iSystem) {
    const bool bOwl = iSystem == kTrackOwl;
    m.bHeader = false;
    const std::string sPath = sCheckedFile(iSystem);
    FILE* f = std::fopen(sPath.c_str(), "rb");
    if (!f) return false;
    std::vector<uint8_t> v;
    uint8_t ab[4096];
    for (size_t n; (n = std::fread(ab, 1, sizeof ab, f)) > 0;) v.insert(v.end(), ab, ab + n);
    std::fclose(f);
    // Only 雪鴞's file begins with a header, which holds the day it belongs to; its records start
    // behind it.
    const size_t uHead = bOwl ? kCheckedHeaderSize : 0;
    if (v.size() < uHead || (v.size() - uHead) % kCheckedRecordSize != 0) {
        // Removed, so the day's records are written anew as whole records
        // (雪鴞's goes as stale at once, having no header).
        iBugOut(0, "[Tracking] %s has a length of %zu, not of whole records: not loaded", sPath.c_str(), v.size());
        std::error_code ec;
        if (!bOwl) std::filesystem::remove(sPath, ec);
        return false;
    }
    if (bOwl) {
        m.bHeader = true;
        m.iHeaderYear = N_LittleEndian::i32(v.data(), 0);
        m.byHeaderDay = v[4];
        m.byHeaderMonth = v[5];
    }
    // Cleared only once the file has proved to be whole, so a refused file leaves the list as it
    // was.
    vClearList(m.vChecked);
    for (size_t u = uHead; u + kCheckedRecordSize <= v.size(); u += kCheckedRecordSize)
        bListAppend(m.vChecked, tUnpackChecked(v.data() + u, bOwl));
    return true;
}

// Gives true only when a file was really removed. Without a file there is nothing to remove and
// the result is false, so the caller has to look at bHeader as well.
bool bDropStaleChecked(C_Monitor& m) {
    int32_t y = 0, mo = 0, d = 0;
    g_pServices->vLocalDate(y, mo, d);
    if (m.bHeader && m.iHeaderYear == y && m.byHeaderDay == d && m.byHeaderMonth == mo) return false;
    std::error_code ec;
    return std::filesystem::remove(sCheckedFile(kTrackOwl), ec);
}

void vAppendChecked(int32_t iSystem, const T_CheckedRecord& r) {
    const std::string sPath = sCheckedFile(iSystem);
    // "r+b" opens an existing file without emptying it and fails when there is none; only then
    // does "w+b" create it, and only a new file of 雪鴞 gets the date header.
    FILE* f = std::fopen(sPath.c_str(), "r+b");
    if (!f) {
        f = std::fopen(sPath.c_str(), "w+b");
        if (!f) return;
        if (iSystem == kTrackOwl) {
            int32_t y = 0, mo = 0, d = 0;
            g_pServices->vLocalDate(y, mo, d);
            uint8_t ab[kCheckedHeaderSize] = {};
            N_LittleEndian::vPut<int32_t>(ab, 0, y);
            ab[4] = static_cast<uint8_t>(d);
            ab[5] = static_cast<uint8_t>(mo);
            std::fwrite(ab, 1, sizeof ab, f);
        }
    }
    uint8_t ab[kCheckedRecordSize];
    vPackChecked(r, ab);
    std::fseek(f, 0, SEEK_END);
    std::fwrite(ab, 1, sizeof ab, f);
    std::fclose(f);
}

// True when the alert was raised already; otherwise it is recorded.
bool bCheckPopup(C_Monitor& m, int32_t iSystem, const T_PopupRecord& t) {
    const bool bOwl = iSystem == kTrackOwl;
    for (const T_CheckedRecord& r : m.vChecked) {
        if (r.lSeconds != t.lSeconds || r.iKind != t.iKind || r.iRow != t.iRow) continue;
        // At the same second and stock, 雪鴞 takes an equal price or an equal volume as a repeat,
        // while 鐵衛 needs an equal volume. Two 鐵衛 trades of 500 and 600 in one second are therefore
        // two alerts.
        if (bOwl ? (r.lPrice == t.lPrice || r.lVolume == t.lVolume) : r.lVolume == t.lVolume) return true;
    }
    T_CheckedRecord r;
    r.lSeconds = t.lSeconds;
    r.iKind = t.iKind;
    r.iRow = t.iRow;
    r.lVolume = t.lVolume;
    if (bOwl) {
        r.lPrice = t.lPrice;
        r.byState = t.byState;
        r.byStateCopy = t.byStateCopy;
        r.lLastEvent = t.lLastEvent;
    }
    bListAppend(m.vChecked, r);
    // A net client keeps 鐵衛's alerts in memory only; 雪鴞's are written in either case.
    if (bOwl || !g_pServices->bIsNetClient()) vAppendChecked(iSystem, r);
    return false;
}

// ---- day histories

bool bAppendPopupHistory(C_Monitor& m, int32_t iSystem, const T_PopupRecord& t) {
    int32_t y = 0, mo = 0, d = 0;
    g_pServices->vLocalDate(y, mo, d);
    // Worked out anew for each alert, so the first one after midnight opens a new day file.
    m.sHistoryPath = sTrackNative(sTrackingDayFile(iSystem, y, mo, d));
    std::error_code ec;
    const bool bExists = std::filesystem::exists(m.sHistoryPath, ec);
    const auto uSize = bExists ? std::filesystem::file_size(m.sHistoryPath, ec) : 0;
    // The size is trusted only when file_size gave no error; a failed query must not cause a good
    // file to be emptied.
    if (bExists && !ec && uSize < std::strlen(kszPopupHistoryHeader)) {
        // A day file cut inside its header is started again.
        iBugOut(0, "[Tracking] %s is cut short: started again", m.sHistoryPath.c_str());
        FILE* f = std::fopen(m.sHistoryPath.c_str(), "w+b");
        if (f) {
            std::fputs(kszPopupHistoryHeader, f);
            std::fclose(f);
        }
    } else if (!bExists) {
        FILE* f = std::fopen(m.sHistoryPath.c_str(), "w+b");
        if (f) {
            std::fputs(kszPopupHistoryHeader, f);
            std::fclose(f);
        }
        // The index keeps the three newest days, always followed by the
        // line that offers every day (the monitor's chooser needs it).
        bWriteHistoryIndex(sTrackFolder(iSystem));
        if (iSystem == kTrackIron) std::filesystem::remove(sCheckedFile(kTrackIron), ec);
    }
    // Append mode puts each write at the end, wherever the check of the last byte has moved the
    // position.
    FILE* f = std::fopen(m.sHistoryPath.c_str(), "a+b");
    if (!f) return false;
    // A last line cut before its line end is closed first.
    if (std::fseek(f, -1, SEEK_END) == 0 && std::fgetc(f) != '\n') {
        std::fseek(f, 0, SEEK_END);
        std::fputc('\n', f);
    }
    // The total and yesterday's volume come from the values at this moment, not from the tick.
    const std::string s = sPopupHistoryLine(t, g_pServices->tCurValues(t.iKind, t.iRow));
    std::fwrite(s.data(), 1, s.size(), f);
    std::fclose(f);
    return true;
}

// ---- the tests of a tick

int32_t lTickSeconds(const NTick::NKernel::T_ONETICK& tTick) {
    // A tick without a deal price, or with a negative volume, has no usable time and gives -1.
    if (tTick.lDeal <= 0 || tTick.lVolume < 0) return -1;
    const int32_t l = tTick.wTime;
    // Times below 21600 are moved up by 64800, so they sort after the rest: 3600 becomes 68400 and
    // 21599 becomes 86399, while 32400 stays as it is.
    return l < 21600 ? l + 64800 : l;
}

int16_t iTradeDirection(const NTick::NKernel::T_ONETICK& tTick, const T_TrackCurValues& tCur, int32_t iKind,
                        int32_t iRow, bool bInverted) {
    int16_t i = 0;
    // At a limit price, or with neither bid nor ask, the direction stays 0, which the inversion
    // below does not change either.
    const bool bAtLimit = tTick.lDeal == tCur.lLimitUp || tTick.lDeal == tCur.lLimitDown;
    if (!bAtLimit && !(tTick.lBid == 0 && tTick.lAsk == 0)) {
        i = N_GUI::iPriceMarkKind(tTick.lDeal, tTick.lBid, tTick.lAsk, tCur.lReference) == 2 ? 1 : -1;
        if (g_pServices->iTickCount(iKind, iRow) >= 2) {
            NTick::NKernel::T_ONETICK tOld{};
            // The first guess from the price mark is overruled when bid and ask both moved the
            // same way since the tick read here: from 100/101 to 101/102 gives 1 whatever the deal
            // price was. If only one side moved, the guess stands.
            if (g_pServices->bReadTick(iKind, iRow, tTick.wTickLow, tOld) && tOld.lBid > 0 && tOld.lAsk > 0) {
                if (tTick.lBid > tOld.lBid && tTick.lAsk > tOld.lAsk) i = 1;
                else if (tTick.lBid < tOld.lBid && tTick.lAsk < tOld.lAsk) i = -1;
            }
        }
    }
    return bInverted ? static_cast<int16_t>(-i) : i;
}

// Fills what both tests share. Direction, status, type and the breakout state are left to the
// caller.
void vMakeRecord(T_PopupRecord& r, const T_TrackedStock& e, const NTick::NKernel::T_ONETICK& tTick, int32_t lSeconds) {
    int32_t y = 0, mo = 0, d = 0;
    g_pServices->vLocalDate(y, mo, d);
    // The remainders keep every number at two digits, so the texts have a known length.
    std::snprintf(r.szDate, sizeof r.szDate, "%02u/%02u", static_cast<unsigned>(mo) % 100u,
                  static_cast<unsigned>(d) % 100u);
    const uint32_t l = lSeconds < 0 ? 0u : static_cast<uint32_t>(lSeconds);
    std::snprintf(r.szTime, sizeof r.szTime, "%02u:%02u:%02u", l / 3600u % 100u, l / 60u % 60u, l % 60u);
    r.iKind = e.iKind;
    r.iRow = e.iRow;
    std::string sCode, sName;
    g_pServices->vCommodityTexts(e.iKind, e.iRow, sCode, sName);
    vCopyCut(r.szCode, sizeof r.szCode, sCode);
    vCopyCut(r.szName, sizeof r.szName, sName);
    r.wTickTime = tTick.wTime;
    r.lBid = tTick.lBid;
    r.lAsk = tTick.lAsk;
    r.lPrice = tTick.lDeal;
    r.lVolume = tTick.lVolume;
    r.lSeconds = lSeconds;
    r.wTickPos = tTick.wTickLow;
}

// Raises a 鐵衛 alert when the tick's volume reaches the stock's threshold. The caller holds
// g_mxTracking, under which e stays valid.
void vBigTradeTest(C_Tracking& t, const T_TrackedStock& e, const NTick::NKernel::T_ONETICK& tTick) {
    const int32_t lSeconds = lTickSeconds(tTick);
    // 32700 seconds is 09:05:00. Up to and including that second the opening threshold applies,
    // afterwards the regular one.
    const bool bRegular = lSeconds > 32700;
    const bool bInverted = e.lBigTrade < 0;
    int64_t lThreshold = bRegular ? e.lBigTrade : e.lOpening;
    // A negative lBigTrade marks an inverted stock. A list value of -100 with the default opening
    // of -300 gives thresholds of 100 and 300, and the trade direction is turned round.
    if (bInverted) lThreshold = -lThreshold;
    if (tTick.lVolume < lThreshold) return;
    T_PopupRecord r;
    vMakeRecord(r, e, tTick, lSeconds);
    r.iInverted = bInverted ? 1 : 0;
    r.iDirection = iTradeDirection(tTick, g_pServices->tCurValues(e.iKind, e.iRow), e.iKind, e.iRow, bInverted);
    vCopyCut(r.szStatus, sizeof r.szStatus, r.iDirection < 0 ? "▼▼" : r.iDirection == 0 ? "！！" : "▲▲");
    C_Monitor& m = t.aMonitor[kTrackIron];
    // Held from the check to the history line, so that the checked list, the queue, the file and
    // the count of new lines agree for anyone else who takes this lock.
    std::lock_guard<std::mutex> g(m.mx);
    if (bCheckPopup(m, kTrackIron, r)) return;
    bListAppend(m.dqQueue, r);
    if (!g_pServices->bIsNetClient()) bAppendPopupHistory(m, kTrackIron, r);
    ++m.iNewLines;
}

// Compares the price with resistance R and support S and raises an alert when the stock moves into
// another zone. e.byState remembers the last alert, so staying in a zone does not raise it again.
void vBreakoutTest(C_Tracking& t, T_TrackedStock& e, const NTick::NKernel::T_ONETICK& tTick) {
    C_Monitor& m = t.aMonitor[kTrackOwl];
    int16_t n;
    {
        std::lock_guard<std::mutex> g(m.mx);
        n = m.iTolerance;
    }
    const int32_t P = tTick.lDeal;
    // The tolerance counts price steps. With P = 1234 the step is 5, and n = 2 gives 10; a
    // resistance of 1240 then covers 1230 to 1250, so E becomes 1240 and the price counts as
    // touching it.
    const int64_t tol = static_cast<int64_t>(lPriceStep(P)) * n;
    const int32_t R = e.lResistance, S = e.lSupport;
    int32_t E = P;
    if (R - tol <= P && P <= R + tol) E = R;
    else if (S - tol <= P && P <= S + tol) E = S;
    if (E <= 0) return;
    const int32_t lSeconds = lTickSeconds(tTick);
    // At most one event per second for a stock. This also drops ticks that arrive out of order.
    if (lSeconds <= e.lLastEvent) return;
    // O is the state before this tick. Starting from 0, a touch of R gives type 1, a price above
    // it type 2, and a fall back between the lines type 7. A return to exactly R after type 2
    // gives nothing, and the state stays 2. On the support side types 4, 5 and 8 work in the same
    // way.
    const uint8_t O = e.byState;
    uint8_t byType = 0;
    if (E > R) byType = O == 2 ? 0 : 2;
    else if (E == R) {
        // With both lines at one price a touch cannot be told to be resistance or support.
        if (R == S) return;
        byType = O == 1 || O == 2 ? 0 : 1;
    } else if (E > S) byType = O == 2 ? 7 : O == 5 ? 8 : 0;
    else if (E == S) byType = O == 4 || O == 5 ? 0 : 4;
    else byType = O == 5 ? 0 : 5;
    if (byType != 0) {
        // Type 7 puts the state back to 0, so the next touch of the resistance is reported again.
        e.byState = e.byStateCopy = byType == 7 ? 0 : byType;
        e.lLastEvent = lSeconds;
    }
    // A quiet stock does not report touches, but its state has already moved on, so later
    // breakouts are judged as for any other stock.
    if (e.byQuiet == 1 && (byType == 1 || byType == 4)) return;
    if (byType == 0) return;
    T_PopupRecord r;
    vMakeRecord(r, e, tTick, lSeconds);
    r.byType = byType;
    // The lookup cannot give null here: the types set above are 1, 2, 4, 5, 7 and 8, and
    // kaOwlTypes has all six.
    vCopyCut(r.szStatus, sizeof r.szStatus, pOwlType(byType)->pszStatus);
    r.iDirection = iTradeDirection(tTick, g_pServices->tCurValues(e.iKind, e.iRow), e.iKind, e.iRow, false);
    // Taken after the update, because bStartTracking restores the stock from these fields through
    // the checked file.
    r.byState = e.byState;
    r.byStateCopy = e.byStateCopy;
    r.lLastEvent = e.lLastEvent;
    std::lock_guard<std::mutex> g(m.mx);
    if (bCheckPopup(m, kTrackOwl, r)) return;
    bListAppend(m.dqQueue, r);
    bAppendPopupHistory(m, kTrackOwl, r);
    ++m.iNewLines;
}

// ---- IWARDEN.TXT

void vLoadTrackedTable(C_Tracking& t) {
    FILE* f = std::fopen(sTrackNative("IWARDEN.TXT").c_str(), "rb");
    if (!f) {
        iBugOut(0, "[Tracking] IWARDEN.TXT not found: no stock is tracked");
        return;
    }
    // Filled apart from t.vTable and moved there at the end. Lines whose code is not found go to
    // t.vPending instead.
    std::vector<T_TrackedStock> v;
    char sz[255];
    int32_t iLine = 0, iSkipped = 0;
    while (std::fgets(sz, sizeof sz, f)) {
        ++iLine;
        // Empty lines are passed over, as is one that begins with 0x1A, the old DOS end-of-file
        // mark.
        if (sz[0] == '\r' || sz[0] == '\n' || sz[0] == 0x1A) continue;
        // Has to run on the raw line before it is split, since the separators are looked for in
        // the unscrambled text.
        if (g_pfnUnscramble) g_pfnUnscramble(sz);
        std::vector<std::string> vField;
        iSplitCells(sz, ",\r\n", vField);
        std::string sCode = vField.empty() ? std::string() : vField[0];
        // A usable line has at least two cells and a code cell of no more than six characters
        // whose first five begin with a number above 0.
        if (vField.size() < 2 || sCode.size() > 6 || std::atol(sCode.substr(0, 5).c_str()) <= 0) {
            // A plain or damaged line unscrambles into no code: named once, then counted.
            if (++iSkipped == 1) iBugOut(0, "[Tracking] IWARDEN.TXT line %d does not read as a stock: skipped", iLine);
            continue;
        }
        sCode = sCode.substr(0, 5);
        // A code of four characters is padded to five: "1234" is kept as "1234 " in szListCode
        // and, with iLen 4, as "1234" in szCode. iResolvePendingCodes tells the length from that
        // blank.
        if (sCode.size() == 4) sCode += ' ';
        T_TrackedStock e;
        const auto lField = [&](size_t i) { return static_cast<int32_t>(std::atol(vField[i].c_str())); };
        // The number of cells decides which values are present. Two cells take three times the big
        // trade value for the opening, so 500 gives 1500; any count without a case keeps the
        // defaults.
        switch (vField.size()) {
        case 2:
            e.lBigTrade = lField(1);
            e.lOpening = static_cast<int32_t>(3LL * e.lBigTrade);
            break;
        case 3:
            e.lBigTrade = lField(1);
            e.lOpening = lField(2);
            break;
        case 6:
            e.lBigTrade = lField(1);
            e.lOpening = lField(2);
            e.lResistance = lField(3);
            e.lSupport = lField(4);
            e.byQuiet = static_cast<uint8_t>(std::atoi(vField[5].c_str()));
            break;
        default: break;
        }
        const int32_t iLen = sCode.size() == 5 && sCode[4] == ' ' ? 4 : 5;
        vCopyCut(e.szCode, sizeof e.szCode, sCode.substr(0, static_cast<size_t>(iLen)));
        vCopyCut(e.szListCode, sizeof e.szListCode, sCode);
        // A code the name tables do not know yet (a first start loads them
        // from the server later) waits; it never matches a tick meanwhile.
        if (!g_pServices->bLocateCode(sCode.c_str(), iLen, e.iKind, e.iRow)) {
            iBugOut(0, "[Tracking] IWARDEN.TXT: no commodity %s yet, the line waits", sCode.c_str());
            t.vPending.push_back(e);
            continue;
        }
        v.push_back(e);
    }
    std::fclose(f);
    if (iSkipped > 1) iBugOut(0, "[Tracking] IWARDEN.TXT: %d lines do not read as stocks", iSkipped);
    t.vTable = std::move(v);
    // Set even when no line was usable, so an empty table counts as loaded; only a missing file
    // leaves it false.
    t.bTable = true;
    t.bDirty = true;
}

// Each record is a 16-bit kind followed by a 16-bit row. Records are added behind those already in
// vPop2List, which is not emptied here.
int32_t iLoadPop2List(C_Tracking& t) {
    t.iPop2Count = 0;
    const std::string sPath = sTrackNative(sSystemFile("USERPOP2.DAT"));
    std::error_code ec;
    const auto uSize = std::filesystem::file_size(sPath, ec);
    if (ec) return 0;
    FILE* f = std::fopen(sPath.c_str(), "rb");
    if (!f) return 0;
    int32_t n = 0;
    bool bWhole = uSize % 4 == 0;
    uint8_t ab[4];
    while (bWhole && std::fread(ab, 1, 4, f) == 4) {
        t.vPop2List.emplace_back(N_LittleEndian::i16(ab, 0), N_LittleEndian::u16(ab, 2));
        ++n;
    }
    std::fclose(f);
    // iPop2Count is still 0 at this point, so records read before a file turned out short are not
    // used by bMarkPop2.
    if (!bWhole || static_cast<uint64_t>(n) * 4 != uSize) {
        iBugOut(0, "[Tracking] USERPOP2.DAT has a length of %llu, not of whole records: no own stocks",
                static_cast<unsigned long long>(uSize));
        return 0;
    }
    // Held to 32767, the largest value the 16-bit count can take.
    t.iPop2Count = static_cast<int16_t>(std::min<int32_t>(n, 32767));
    return t.iPop2Count;
}

// Changes only the stocks in the list. One that is taken off the list keeps its mark unless the
// marks were cleared before the list was reloaded.
bool bMarkPop2(C_Tracking& t, bool bOn) {
    if (!t.bTable) return false;
    for (int32_t i = 0; i < t.iPop2Count && i < static_cast<int32_t>(t.vPop2List.size()); ++i)
        if (T_TrackedStock* p = pFindStock(t, t.vPop2List[i].first, t.vPop2List[i].second)) p->byOwlOn = bOn ? 1 : 0;
    return true;
}

// The caller must hold g_mxTracking. Each monitor's lock is released at the end of its pass,
// before reset destroys the mutex.
void vStopLocked() {
    if (!g_pTracking) return;
    C_Tracking& t = *g_pTracking;
    for (int32_t i = 0; i < 2; ++i) {
        C_Monitor& m = t.aMonitor[i];
        std::lock_guard<std::mutex> g(m.mx);
        vWriteSettings(m, i == 0 ? "POPUP1.DAT" : "POPUP2.DAT", i == 0 ? 0 : m.iTolerance);
    }
    g_pTracking.reset();
}

// Takes one alert from a system's queue and shows it. The result is true when one was taken,
// whether or not it was shown.
bool bShowNext(int32_t iSystem) {
    if (!g_pDisplay) return false;
    T_PopupRecord r;
    bool bBeep, bWindow;
    {
        std::lock_guard<std::mutex> gl(g_mxTracking);
        if (!g_pTracking || !g_pDisplay->bOnFirstScreen()) return false;
        C_Monitor& m = g_pTracking->aMonitor[iSystem];
        std::lock_guard<std::mutex> g(m.mx);
        if (m.dqQueue.empty()) return false;
        // Copied, because both locks are released before the popup is shown. The display waits for
        // a key, and vOnTick needs g_mxTracking all that time.
        r = m.dqQueue.front();
        bListRemoveAt(m.dqQueue, 0);
        bBeep = m.byBeep == 1;
        bWindow = m.byWindow == 1;
    }
    // With beep and window both off the alert is still used up, so the queue does not grow with
    // old alerts.
    if (!bBeep && !bWindow) return true;
    const int32_t iKey = g_pDisplay->iShowPopup(iSystem, r, g_pServices->tCurValues(r.iKind, r.iRow), bBeep, bWindow);
    std::lock_guard<std::mutex> gl(g_mxTracking);
    // The tracking may have been stopped or started anew during the wait, so the object is looked
    // up again rather than kept.
    if (!g_pTracking) return true;
    C_Monitor& m = g_pTracking->aMonitor[iSystem];
    std::lock_guard<std::mutex> g(m.mx);
    // Enter stores the stock for iTakePopupJump; Esc drops the alerts of this system that are
    // still waiting. Any other key, or the timeout, changes nothing.
    if (iKey == 13) {
        m.tJump = r;
        m.iJumpRequest = kTickScreenCode;
    } else if (iKey == 27) {
        vClearList(m.dqQueue);
    }
    return true;
}

class C_TrackingPopupManager : public I_PopupAlarmManager {
public:
    // Runs f on a monitor with both locks held, taken in the usual order. f must not call a
    // function that takes either lock again, as these mutexes are not recursive.
    template <typename F>
    static auto tWith(int32_t iSystem, F f) {
        std::lock_guard<std::mutex> gl(g_mxTracking);
        // Stands in while nothing is running, so the callers need no test of their own. A switch
        // set on it can be read back but is neither saved nor carried over to the next start.
        static C_Monitor s_tNone;
        C_Monitor& m = g_pTracking ? g_pTracking->aMonitor[iSystem] : s_tNone;
        std::lock_guard<std::mutex> g(m.mx);
        return f(m);
    }
    // 鐵衛's alarm switch is both bytes: the window and its beep.
    bool bAlarmOn() override {
        return tWith(0, [](C_Monitor& m) { return m.byBeep != 0 || m.byWindow != 0; });
    }
    void vSetAlarmOn(bool b) override {
        tWith(0, [b](C_Monitor& m) { return m.byBeep = m.byWindow = b ? 1 : 0; });
    }
    bool bMessageOn() override {
        return tWith(1, [](C_Monitor& m) { return m.byWindow != 0; });
    }
    void vSetMessageOn(bool b) override {
        tWith(1, [b](C_Monitor& m) { return m.byWindow = b ? 1 : 0; });
    }
    bool bSoundOn() override {
        return tWith(1, [](C_Monitor& m) { return m.byBeep != 0; });
    }
    void vSetSoundOn(bool b) override {
        tWith(1, [b](C_Monitor& m) { return m.byBeep = b ? 1 : 0; });
    }
    int32_t iNewLines(int32_t iKind) override {
        // Any kind other than 1 means 鐵衛.
        return tWith(iKind == 1 ? 1 : 0, [](C_Monitor& m) { return m.iNewLines; });
    }
    void vClearNewLines(int32_t iKind) override {
        tWith(iKind == 1 ? 1 : 0, [](C_Monitor& m) { return m.iNewLines = 0; });
    }
    bool bShowNextPopup() override { return N_Alarm::bShowNextPopup(); }
    bool bShowNextPopup2() override { return N_Alarm::bShowNextPopup2(); }
    void vSetUserPop2Alarms(bool bOn) override { bMarkPop2Stocks(bOn); }
    // The list is emptied first: the monitor reloads it after the editor saved.
    int32_t iLoadPop2StockList() override {
        std::lock_guard<std::mutex> gl(g_mxTracking);
        if (!g_pTracking) return 0;
        vClearList(g_pTracking->vPop2List);
        return iLoadPop2List(*g_pTracking);
    }
};

}  // namespace

const char* const kszPopupHistoryHeader =
    "<TITLE><F=10>日期,<F=10>時間,<F=10>股名,<F=10>代號,<F=10>狀態,<F=10>價位,<F=10>漲跌,<F=10>現量,<F=10>總量,<F="
    "10>昨收量\n";

void vListSortDescending(std::vector<int32_t>& v, int32_t iLast) {
    // iLast is the index of the last element to sort, not a count, and one out of range leaves the
    // list alone. With iLast 2, the list 1, 3, 2, 9 becomes 3, 2, 1, 9.
    if (iLast < 0 || static_cast<size_t>(iLast) >= v.size()) return;
    std::stable_sort(v.begin(), v.begin() + iLast + 1, [](int32_t a, int32_t b) { return a > b; });
}

int32_t lPriceStep(int32_t p) {
    struct T_Step {
        int32_t lBelow, lStep;
    };
    static constexpr T_Step kaSteps[] = {{500, 1},       {1500, 5},       {5000, 10},       {15000, 50},
                                         {100000, 100},  {200000, 500},   {500000, 1000},   {1500000, 5000},
                                         {10000000, 100000}};
    // Each bound is exclusive: 499 has a step of 1 and 500 already has 5. Prices from 10000000 on
    // fall through to the last step.
    for (const T_Step& s : kaSteps)
        if (p < s.lBelow) return s.lStep;
    return 500000;
}

// Writes the value with its last two digits as the bytes 0x10 to 0x19, which stand for digits
// behind the point. 1234 becomes "12" and the bytes 0x13 0x14, read as 12.34. Text beyond four
// bytes is cut, so 12345 reads as 123.4. The buffer must hold 12 bytes.
void vFormatPriceText(char* pszOut, int32_t lValue) {
    const int n = std::snprintf(pszOut, 12, "%ld", static_cast<long>(lValue));
    for (int i = std::max(0, n - 2); i < n; ++i) pszOut[i] = static_cast<char>(pszOut[i] - 0x20);
    if (n > 4) pszOut[4] = '\0';
}

float fParsePriceText(const char* psz) {
    std::string s;
    bool bPoint = false;
    // Reads at most 20 bytes. The first byte from 0x10 to 0x19 puts in the point, so "12" followed
    // by 0x13 0x14 gives "12.34"; bytes that fit no case are skipped.
    for (int i = 0; i < 20 && psz[i] != '\0'; ++i) {
        const unsigned char c = static_cast<unsigned char>(psz[i]);
        if (i == 0 && c == '-') s += '-';
        else if (c >= '0' && c <= '9') s += static_cast<char>(c);
        else if (c >= 0x10 && c <= 0x19) {
            if (!bPoint) s += '.';
            bPoint = true;
            s += static_cast<char>(c + 0x20);
        }
    }
    return static_cast<float>(std::atof(s.c_str()));
}

void vSetLineUnscrambler(PFN_UnscrambleLine p) { g_pfnUnscramble = p; }

// Keeps plain pointers and takes no lock, so both objects must outlive the tracking and be set
// before it starts.
void vSetTrackingServices(I_TrackingServices* pServices, I_PopupDisplay* pDisplay) {
    g_pServices = pServices;
    g_pDisplay = pDisplay;
}

std::string sTrackingDayFile(int32_t iSystem, int32_t iYear, int32_t iMonth, int32_t iDay) {
    char sz[16];
    // The padding with zeros gives every name the same length, so sorting the names as text also
    // sorts them by day.
    std::snprintf(sz, sizeof sz, "%04d%02d%02d", static_cast<int>(iYear % 10000), static_cast<int>(iMonth % 100),
                  static_cast<int>(iDay % 100));
    return sTrackFolder(iSystem) + sz + ".POP";
}

std::string sPopupHistoryLine(const T_PopupRecord& t, const T_TrackCurValues& tCur) {
    const char* pszStatus = "";
    int32_t iStatusColor = 15;
    // A type found in kaOwlTypes decides the status; only without one does the direction choose
    // the arrows.
    if (const T_OwlType* p = pOwlType(t.byType)) {
        pszStatus = p->pszHistory;
        iStatusColor = p->iColor;
    } else if (t.iDirection < 0) {
        pszStatus = "▼▼";
        iStatusColor = 11;
    } else if (t.iDirection == 0) {
        pszStatus = "！！";
    } else {
        pszStatus = "▲▲";
        iStatusColor = 12;
    }
    const int64_t lChange = static_cast<int64_t>(t.lPrice) - tCur.lReference;
    int32_t iChangeColor = 15, iPriceColor = 15, iBack = 0;
    if (lChange > 0) {
        iChangeColor = iPriceColor = 12;
        // The limit colours apply only to a price that differs from the reference, since a change
        // of 0 enters neither branch.
        if (t.lPrice == tCur.lLimitUp) iPriceColor = 14, iBack = 12;
    } else if (lChange < 0) {
        iChangeColor = iPriceColor = 11;
        if (t.lPrice == tCur.lLimitDown) iPriceColor = 14, iBack = 9;
    }
    char szPrice[12], szChange[16];
    vFormatPriceText(szPrice, t.lPrice < 0 ? 0 : t.lPrice);
    if (lChange == 0) std::snprintf(szChange, sizeof szChange, " ");
    else {
        char sz[12];
        // The difference of two 32-bit values can exceed 32 bits, so it is held to INT32_MAX
        // before it is narrowed.
        vFormatPriceText(sz, static_cast<int32_t>(std::min<int64_t>(lChange < 0 ? -lChange : lChange, INT32_MAX)));
        std::snprintf(szChange, sizeof szChange, "%c%s", lChange > 0 ? '+' : '-', sz);
    }
    char sz[512];
    // The ten cells follow the order of the columns in kszPopupHistoryHeader; a change to one
    // needs the same change in the other.
    std::snprintf(sz, sizeof sz, "%s,%s,<f=14>%s,%s,<f=%d>%s,<f=%d><b=%d>%s,<f=%d>%s,%ld,%ld,%ld\n", t.szDate, t.szTime,
                  t.szName, t.szCode, static_cast<int>(iStatusColor), pszStatus, static_cast<int>(iPriceColor),
                  static_cast<int>(iBack), szPrice, static_cast<int>(iChangeColor), szChange,
                  static_cast<long>(t.lVolume), static_cast<long>(tCur.lTotalVolume),
                  static_cast<long>(tCur.lYesterdayVolume));
    return sz;
}

bool bStartTracking() {
    if (!g_pServices) {
        iBugOut(0, "[Tracking] no services installed: the tracking does not start");
        return false;
    }
    // Has to come before the settings are read: stopping writes the switches of the running
    // object, and the new one then picks them up.
    vStopTracking();
    // Built privately and published only when complete, so vOnTick never sees a half-loaded table
    // and a failed start leaves nothing behind.
    auto p = std::make_unique<C_Tracking>();
    // Both history folders are made here: without the 鐵衛 one its
    // histories and checked file would never be written.
    for (const std::string& s :
         {sSystemFile("POPUPHIS"), sSystemFile("POPUPHIS\\POP2HIS"), std::string("POPUPHIS")}) {
        if (!bPathExists(s) && !bMakeDirectoryTree(s)) {
            iBugOut(0, "[Tracking] the history folder %s could not be created", s.c_str());
            return false;
        }
    }
    vReadSettings(p->aMonitor[0], "POPUP1.DAT");
    vReadSettings(p->aMonitor[1], "POPUP2.DAT");
    iLoadPop2List(*p);
    vLoadTrackedTable(*p);
    // Needs both the list and the table, so it follows the two loads.
    bMarkPop2(*p, true);
    bLoadCheckedList(p->aMonitor[0], kTrackIron);
    bLoadCheckedList(p->aMonitor[1], kTrackOwl);
    C_Monitor& mOwl = p->aMonitor[1];
    // A file removed as stale, or one that gave no header, leaves an empty list. Only a file of
    // the current day restores the stocks.
    if (bDropStaleChecked(mOwl)) vClearList(mOwl.vChecked);
    else if (!mOwl.bHeader) vClearList(mOwl.vChecked);
    else
        for (const T_CheckedRecord& r : mOwl.vChecked)
            if (T_TrackedStock* e = pFindStock(*p, r.iKind, r.iRow)) {
                // Records are in the order they were written, so for a stock with several of them
                // the last one sets its state.
                e->byState = r.byState;
                e->byStateCopy = r.byStateCopy;
                e->lLastEvent = r.lLastEvent;
            }
    {
        std::lock_guard<std::mutex> g(g_mxTracking);
        g_pTracking = std::move(p);
    }
    // The hook is set last, when the object is already in place for the first tick.
    g_pServices->vSetTickHook(true);
    iBugOut(0, "[Tracking] started");
    return true;
}

void vStopTracking() {
    // The hook goes first, so no tick reaches an object on its way out, and
    // a tick never starts the tracking again.
    if (g_pServices) g_pServices->vSetTickHook(false);
    std::lock_guard<std::mutex> g(g_mxTracking);
    vStopLocked();
}

bool bTrackingRunning() {
    std::lock_guard<std::mutex> g(g_mxTracking);
    return g_pTracking != nullptr;
}

// The lock is held through both tests and the files they write, so the stock pointer stays valid
// and ticks are handled one at a time.
void vOnTick(uint16_t wRow, const NTick::NKernel::T_ONETICK& tTick, uint16_t wKind) {
    std::lock_guard<std::mutex> g(g_mxTracking);
    if (!g_pTracking) return;
    C_Tracking& t = *g_pTracking;
    T_TrackedStock* e = pFindStock(t, wKind, wRow);
    if (!e) return;
    vBigTradeTest(t, *e, tTick);
    if (e->byOwlOn == 1) vBreakoutTest(t, *e, tTick);
}

int32_t iResolvePendingCodes() {
    std::lock_guard<std::mutex> g(g_mxTracking);
    if (!g_pTracking || g_pTracking->vPending.empty()) return 0;
    C_Tracking& t = *g_pTracking;
    int32_t n = 0;
    for (auto it = t.vPending.begin(); it != t.vPending.end();) {
        const int32_t iLen = it->szListCode[4] == ' ' ? 4 : 5;
        if (!g_pServices->bLocateCode(it->szListCode, iLen, it->iKind, it->iRow)) {
            ++it;
            continue;
        }
        iBugOut(0, "[Tracking] IWARDEN.TXT: %s found, now tracked", it->szCode);
        t.vTable.push_back(*it);
        // erase gives the element after the removed one, so the loop moves on without stepping.
        it = t.vPending.erase(it);
        ++n;
    }
    if (n > 0) {
        // Must be set before bMarkPop2: the new stocks were added at the end, and the search works
        // only on a sorted table. The marks are set again because these stocks were not in the
        // table at the start.
        t.bDirty = true;
        bMarkPop2(t, true);
    }
    return n;
}

bool bShowNextPopup() { return bShowNext(kTrackIron); }
bool bShowNextPopup2() { return bShowNext(kTrackOwl); }

int32_t iTakePopupJump(int32_t& iKind, int32_t& iRow) {
    std::lock_guard<std::mutex> gl(g_mxTracking);
    if (!g_pTracking) return -1;
    // Either system's request is served, 鐵衛 first, so 雪鴞's jumps are taken.
    for (C_Monitor& m : g_pTracking->aMonitor) {
        std::lock_guard<std::mutex> g(m.mx);
        if (m.iJumpRequest < 0) continue;
        const int32_t i = m.iJumpRequest;
        // Cleared as it is read, so a request is served once. If both systems have one, the second
        // is given by the next call.
        m.iJumpRequest = -1;
        iKind = m.tJump.iKind;
        iRow = m.tJump.iRow;
        return i;
    }
    return -1;
}

int32_t iLoadPop2StockList() {
    std::lock_guard<std::mutex> g(g_mxTracking);
    return g_pTracking ? iLoadPop2List(*g_pTracking) : 0;
}

bool bMarkPop2Stocks(bool bOn) {
    std::lock_guard<std::mutex> g(g_mxTracking);
    return g_pTracking && bMarkPop2(*g_pTracking, bOn);
}

I_PopupAlarmManager& rTrackingPopupManager() {
    static C_TrackingPopupManager s_t;
    return s_t;
}

bool bTrackedStockOf(int32_t iKind, int32_t iRow, T_TrackedStock& tOut) {
    std::lock_guard<std::mutex> g(g_mxTracking);
    if (!g_pTracking) return false;
    const T_TrackedStock* p = pFindStock(*g_pTracking, iKind, iRow);
    // A copy is given out, since the pointer may not be used once the lock is released. tOut is
    // left unchanged when the stock is not tracked.
    if (p) tOut = *p;
    return p != nullptr;
}

size_t uQueuedPopups(int32_t iSystem) {
    std::lock_guard<std::mutex> gl(g_mxTracking);
    if (!g_pTracking) return 0;
    C_Monitor& m = g_pTracking->aMonitor[iSystem == 1 ? 1 : 0];
    std::lock_guard<std::mutex> g(m.mx);
    return m.dqQueue.size();
}

int32_t iPop2StockCount() {
    std::lock_guard<std::mutex> g(g_mxTracking);
    return g_pTracking ? g_pTracking->iPop2Count : 0;
}

}  // namespace N_Alarm
