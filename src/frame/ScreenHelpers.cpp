/*
 * Draws the boxes, marks and lines of the screens and gives them blocking waits, memory figures,
 * day-number arithmetic and text parsing. The marks come down to vFillBox, which sets the
 * display's fill style and leaves it set, while the thick line and the screen clearing put back
 * the state they found. Beeper and session state are raw pointers installed from outside and read
 * afresh at each use; without them a silent beeper and plain sleeps take over. Dates travel as day
 * numbers, and the ROC texts all go through sFormatTradeDate.
 */
#include "frame/ScreenHelpers.h"

#include "display/DrawApi.h"
#include "display/InputQueue.h"
#include "foundation/KeyCode.h"
#include "display/KeyFilter.h"
#include "display/TextOut.h"
#include "foundation/BugOut.h"
#include "gui/DateRange.h"
#include "platform/Clock.h"

#include <sys/statvfs.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

namespace N_Frame {

namespace {

std::atomic<int> g_iBoxPattern{1};
// 255 means that no class is remembered: before the first vRememberResolutionClass call, or when
// that call found no current screen.
std::atomic<int> g_iResolutionClass{255};

int iFont(int iKind) { return iGetFontSizeByKind(iKind); }

}  // namespace

// ---- boxes, lines and marks --------------------------------------------

void vSetBoxPattern(int iPattern) { g_iBoxPattern = iPattern; }
int iGetBoxPattern() { return g_iBoxPattern; }

// The pattern is read once, so the fill and the frame test agree even if another thread changes it
// in between. With the solid pattern 1 the frame is skipped despite bFrame, as it would have the
// colour of the fill.
void vDrawBoxWithFill(int x1, int y1, int x2, int y2, int iColor, bool bFrame, int iColorKind) {
    const int iPattern = g_iBoxPattern;
    vSetFillStyle(iPattern, static_cast<uint32_t>(iColor), 0, iColorKind);
    vDrawBar(x1, y1, x2, y2);
    if (bFrame && iPattern != 1) vDrawRectangleColor(x1, y1, x2, y2, iColor);
}

// Uses the solid pattern whatever vSetBoxPattern has set, so marks and clearing do not change with
// it.
void vFillBox(int x1, int y1, int x2, int y2, int iColor, int iColorKind) {
    vSetFillStyle(1, static_cast<uint32_t>(iColor), 0, iColorKind);
    vDrawBar(x1, y1, x2, y2);
}

// The corners are put in order first because the bars are two pixels thick and must grow inward:
// with x1 = 50 and x2 = 10 unswapped, x1 + 1 and x2 - 1 would lie outside the box.
void vDrawWhiteFrame2(int x1, int y1, int x2, int y2) {
    if (x1 > x2) std::swap(x1, x2);
    if (y1 > y2) std::swap(y1, y2);
    vFillBox(x1, y1, x2, y1 + 1, 15);
    vFillBox(x1, y2 - 1, x2, y2, 15);
    vFillBox(x1, y1, x1 + 1, y2, 15);
    vFillBox(x2 - 1, y1, x2, y2, 15);
}

// Thickness 3 is left to the display's own line style; any other is built from parallel one-pixel
// lines, with 0 taken as 1 and a negative value drawing nothing. The caller's line settings are
// restored at the end.
void vDrawThickLine(int x1, int y1, int x2, int y2, int iThickness) {
    if (iThickness < 0) return;
    T_LineSettings tSaved;
    vGetLineSettings(&tSaved);
    const uint16_t wPattern = static_cast<uint16_t>(tSaved.upattern);
    if (iThickness == 3) {
        vSetLineStyle(tSaved.linestyle, wPattern, 3);
        vDrawLine(x1, y1, x2, y2);
    } else {
        const int t = iThickness == 0 ? 1 : iThickness;
        vSetLineStyle(tSaved.linestyle, wPattern, 1);
        // A vertical line has to be shifted in x, since a shift in y would just lengthen it.
        // Slanted lines and single points take the y shift.
        const bool bVertical = x1 == x2 && y1 != y2;
        for (int h = 1; h <= t; ++h) {
            // The copies alternate around the given line: thickness 4 gives the shifts 0, 1, -1,
            // 2, so an even thickness has its extra line on the right or below.
            const int s = (h % 2 == 0) ? h / 2 : -(h / 2);
            if (bVertical)
                vDrawLine(x1 + s, y1, x2 + s, y2);
            else
                vDrawLine(x1, y1 + s, x2, y2 + s);
        }
    }
    vSetLineStyle(tSaved.linestyle, wPattern, tSaved.thickness);
}

static void vLogo(int x, int y, int iKind) {
    const int f = iFont(iKind);
    vFillBox(x, y, x + 3 * f + 1, y + f + 2, 0);
    vDrawRectangleColor(x, y, x + 3 * f + 1, y + f + 1, 4);
    vTextOutByKind(x + 1, y + 1, "雲梭星", 14, iKind);
}

// The clickable area is the filled box and is stored under id 0, replacing an earlier entry there;
// other areas in the map stay.
void vDrawLogoBox(T_LogoBox& tBox, int x, int y, int iFontKind) {
    const int f = iFont(iFontKind);
    tBox.tRect = T_HotRect{x, y, x + 3 * f + 1, y + f + 2};
    tBox.mAreas[0] = tBox.tRect;
    vLogo(x, y, iFontKind);
}

// Unlike the hot-area form, the outline runs down to the fill's last row.
void vDrawLogoFrame() {
    const int f = iFont(FONT_KIND_MAIN);
    vFillBox(0, 0, 3 * f + 1, f + 2, 0);
    vDrawRectangleColor(0, 0, 3 * f + 1, f + 2, 4);
    vTextOutByKind(1, 1, "雲梭星", 14, FONT_KIND_MAIN);
}

// The map is walked in ascending id, so where areas overlap the lowest id wins. With left 10 and
// right 12 just x = 11 is inside.
int iFindHotArea(const T_HotAreaMap& mAreas, int x, int y) {
    for (const auto& [id, r] : mAreas)
        if (r.left < x && x < r.right && r.top < y && y < r.bottom) return id;
    return -100;
}

// The box is iCells characters wide plus one pixel: 3 cells of a font size of 16 end at x + 49. A
// null or empty text still paints the box, which is how unknown tags get an empty mark.
static void vMark(int x, int y, int iCells, int iExtraHeight, const char* pText, int iKind) {
    const int f = iFont(iKind);
    vFillBox(x, y, x + iCells * f + 1, y + f + iExtraHeight, 1);
    if (pText && *pText) vTextOutByKind(x + 1, y + 1, pText, 14, iKind);
}

void vDrawOtcMark(int x, int y, int iFontKind) { vMark(x, y, 1, 0, "櫃", iFontKind); }

void vDrawSourceTag(int x, int y, int iTag) {
    static const char* const kTags[] = {"全", "股", "基", "購", "售"};
    vMark(x, y, 1, 0, (iTag >= 0 && iTag < 5) ? kTags[iTag] : "", FONT_KIND_MAIN);
}

void vDrawSubIndexTag(int x, int y, int iFontKind, int iTag) {
    static const char* const kTags[] = {"不含金", "不含電", "非金電"};
    vMark(x, y, 3, 1, (iTag >= 0 && iTag < 3) ? kTags[iTag] : "", iFontKind);
}

void vFillSolidBar(int x1, int y1, int x2, int y2, int iColor, int) { vFillBox(x1, y1, x2, y2, iColor); }
void vDrawWarrantMark(int x, int y) { vMark(x, y, 2, 1, "權證", FONT_KIND_MAIN); }
void vDrawDepositaryMark(int x, int y) { vMark(x, y, 2, 1, "存託", FONT_KIND_MAIN); }
void vDrawSecondClassMark(int x, int y) { vMark(x, y, 3, 1, "二類股", FONT_KIND_MAIN); }
void vDrawIndexFuturesMark(int x, int y) { vMark(x, y, 4, 1, "台指期貨", FONT_KIND_MAIN); }
void vDrawMsciFuturesMark(int x, int y) { vMark(x, y, 4, 1, "摩根期貨", FONT_KIND_MAIN); }

void vDrawSectorScopeMark(int x, int y, int iFontKind, int iType) {
    static const char* const kTexts[] = {"不含金", "不含電", "非金電"};
    vMark(x, y, 3, 1, (iType >= 0 && iType < 3) ? kTexts[iType] : "", iFontKind);
}

// Same texts as vDrawSourceTag, but the box is one pixel taller.
void vDrawKindMark(int x, int y, int iType) {
    static const char* const kTexts[] = {"全", "股", "基", "購", "售"};
    vMark(x, y, 1, 1, (iType >= 0 && iType < 5) ? kTexts[iType] : "", FONT_KIND_MAIN);
}

// ---- screen area and display mode --------------------------------------

void vClearToTVModeArea() {
    if (!pCurrentScreen()) return;
    T_ViewSettings tView;
    // The viewport is shared display state, so the caller's is saved here and put back after the
    // fill. In TV mode the temporary one starts at row 40.
    vGetViewSettings(&tView);
    const int w = iGetScreenWidth(), h = iGetScreenHeight();
    if (bIsTVModeScreen())
        vSetViewPort(0, 40, w, h + 40, 1);
    else
        vSetViewPort(0, 0, w - 1, h - 1, 1);
    vFillBox(0, 0, w, h, 0);
    vSetViewPort(tView.left, tView.top, tView.right, tView.bottom, tView.clip);
}

void vRememberResolutionClass() { g_iResolutionClass = pCurrentScreen() ? iGetResolutionClass() : 255; }
int iRememberedResolutionClass() { return g_iResolutionClass; }

// ---- sound and waiting -------------------------------------------------

namespace {

class C_SilentBeeper : public I_Beeper {
public:
    void vBeep(int, int iMs) override { rInputHost().vSleep(static_cast<uint32_t>(iMs)); }
};

C_SilentBeeper g_tSilentBeeper;
// Neither pointer is owned here: nothing deletes the objects, so whoever installs one must keep it
// alive until it is replaced or no longer used.
std::atomic<I_Beeper*> g_pBeeper{nullptr};
std::atomic<I_SessionState*> g_pSession{nullptr};
std::once_flag g_tSessionTrace;

// With no session object installed the answer is no, and the trace is written once per process
// however many waits ask.
bool bSessionActive() {
    I_SessionState* p = g_pSession;
    if (!p) {
        std::call_once(g_tSessionTrace, [] { iBugOut(0, "screen helpers: quote-server session state not attached; waits sleep"); });
        return false;
    }
    return p->bSessionActive();
}

// Keys are served during the wait only while a session is active; otherwise the thread just
// sleeps, 10 ms longer than asked.
void vWaitAfterBeep(uint32_t dwMs) {
    if (bSessionActive())
        vWaitServingKeys(dwMs);
    else
        rInputHost().vSleep(dwMs + 10);
}

}  // namespace

bool I_Beeper::bPlayWave(const std::string& sNativePath, bool) {
    iBugOut(0, "[Sound] no sound device: %s not played", sNativePath.c_str());
    return false;
}

// The qualified call bypasses an override of bPlayWave, so a beeper that can play but not loop
// reports failure instead of playing the wave once.
bool I_Beeper::bLoopWave(const std::string& sNativePath) { return I_Beeper::bPlayWave(sNativePath, false); }

I_Beeper& rBeeper() {
    I_Beeper* p = g_pBeeper;
    return p ? *p : g_tSilentBeeper;
}

void vSetBeeper(I_Beeper* p) { g_pBeeper = p; }
void vBeep(int iHz, int iMs) { rBeeper().vBeep(iHz, iMs); }
void vSetSessionState(I_SessionState* p) { g_pSession = p; }

// Ends on the deadline by a plain comparison of tick counts, with the wrap
// rule for a count that has passed zero under a deadline set before. An exit
// request ends the wait too (the closing screen must not be held).
void vWaitServingKeys(uint32_t dwMs) {
    // The integer division shortens the wait in steps of 56 ms: 250 gives 4 * 55 = 220 ms, 100
    // gives 55, and anything below 56 gives 0 and returns at once.
    const uint32_t dwDeadline = N_Platform::dwGetTickCount() + (dwMs / 56) * 55;
    for (;;) {
        const uint32_t dwNow = N_Platform::dwGetTickCount();
        if (dwNow >= dwDeadline) return;
        // The limits test the top four bits: a deadline of 0xFFFFFFF0 and a count of 0x00000010
        // end the wait, although the count is the smaller number.
        if (dwNow < 268435456u && dwDeadline > 4026531839u) return;
        if (rKeyFilterHooks().bCheckExitRequest()) return;
        rInputHost().vFlushScreen();
        rInputHost().vSleep(10);
        T_InputEvent ev;
        // Keys typed meanwhile are dropped; a pending restart keeps its key and ends the wait.
        while (iReadInputEvent(ev) != 0) {
            vFilterGlobalKeyEvent(ev);
            if (ev.wCode == KEY_CLOSING) return;
        }
    }
}

void vBeepAndWait(uint32_t dwMs) {
    rBeeper().vBeep(1000, 200);
    vWaitAfterBeep(dwMs);
}

// Each round is a 200 ms beep and two waits. With a session they last about 220 and 55 ms, without
// one 260 and 55; the second wait serves the global keys in both cases.
void vBeepTimes(int iCount) {
    for (int i = 0; i < iCount; ++i) {
        rBeeper().vBeep(1000, 200);
        vWaitAfterBeep(250);
        vWaitServingKeys(100);
    }
}

// ---- system values -----------------------------------------------------

int64_t iGetDiskFreeMB(const char* pPath) {
    struct statvfs st {};
    if (statvfs(pPath ? pPath : ".", &st) != 0) return 0;
    return static_cast<int64_t>(st.f_bavail) * static_cast<int64_t>(st.f_frsize);
}

namespace {

// A "Key: value kB" line of a /proc file, or -1.
int64_t lProcValue(const char* pFile, const char* pKey) {
    std::ifstream f(pFile);
    std::string sLine;
    // The colon must follow the key directly, so a longer name that begins with the key does not
    // match. The number parse skips the blanks and stops at the unit; a file that cannot be opened
    // yields no line and so -1.
    const size_t n = std::strlen(pKey);
    while (std::getline(f, sLine))
        if (sLine.compare(0, n, pKey) == 0 && sLine.size() > n && sLine[n] == ':')
            return std::strtoll(sLine.c_str() + n + 1, nullptr, 10);
    return -1;
}

// Minor plus major faults of this process, or -1.
int64_t lPageFaults() {
    std::ifstream f("/proc/self/stat");
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // The process name stands in parentheses and may itself hold blanks or parentheses, so the
    // fields are counted from the last closing one.
    const size_t iParen = s.rfind(')');
    if (iParen == std::string::npos) return -1;
    std::istringstream in(s.substr(iParen + 2));
    std::vector<std::string> v;
    std::string w;
    while (in >> w) v.push_back(w);
    // After the name: state(0) ppid pgrp session tty tpgid flags minflt(7) cminflt majflt(9).
    if (v.size() < 10) return -1;
    return std::strtoll(v[7].c_str(), nullptr, 10) + std::strtoll(v[9].c_str(), nullptr, 10);
}

}  // namespace

void vLogMemoryStatus() { vLogMemoryStatusText(nullptr, nullptr, nullptr); }

void vLogMemoryStatusText(int32_t* pPhysicalKB, int32_t* pVirtualKB, const char* pText) {
    if (pText) iBugOut(0, "%s", pText);
    const int64_t lFaults = lPageFaults();
    const int64_t lPeak = lProcValue("/proc/self/status", "VmHWM");
    const int64_t lRss = lProcValue("/proc/self/status", "VmRSS");
    // The process figures are logged together or not at all; the system figures below are logged
    // in either case.
    if (lFaults >= 0 && lPeak >= 0 && lRss >= 0) {
        iBugOut(0, "雲梭星記憶體使用狀態：");
        iBugOut(0, "分頁錯誤PageFaultCount: %ld", static_cast<long>(lFaults));
        iBugOut(0, "記憶體最高峰PeakWorkingSetSize: %ld K", static_cast<long>(lPeak));
        iBugOut(0, "記憶體狀態WorkingSetSize: %ld K", static_cast<long>(lRss));
    }
    const int64_t lAvail = std::max<int64_t>(0, lProcValue("/proc/meminfo", "MemAvailable"));
    const int64_t lLimit = lProcValue("/proc/meminfo", "CommitLimit");
    const int64_t lCommitted = lProcValue("/proc/meminfo", "Committed_AS");
    // What can still be committed, in kB; it is 0 when a value cannot be read or more is already
    // committed than the limit.
    const int64_t lVirtual = (lLimit >= 0 && lCommitted >= 0) ? std::max<int64_t>(0, lLimit - lCommitted) : 0;
    iBugOut(0, "目前系統可用記憶體:");
    iBugOut(0, "虛 擬 記 憶 體: %10ldK", static_cast<long>(lVirtual));
    iBugOut(0, "實 體 記 憶 體: %10ldK", static_cast<long>(lAvail));
    // The results are 32-bit kB counts, so they stop at INT32_MAX, about 2 TB, instead of wrapping
    // to a negative number. Either result pointer may be null.
    const auto iClamp = [](int64_t v) { return static_cast<int32_t>(std::min<int64_t>(v, INT32_MAX)); };
    if (pPhysicalKB) *pPhysicalKB = iClamp(lAvail);
    if (pVirtualKB) *pVirtualKB = iClamp(lVirtual);
}

// ---- dates and times ---------------------------------------------------

int32_t iDayFromCivil(int y, int m, int d) { return N_DialogBoxes::iDayFromCivil(y, m, d); }

void vCivilFromDay(int32_t z, int& y, int& m, int& d) { N_DialogBoxes::vCivilFromDay(z, y, m, d); }

// The trading day changes at 05:00 local time: the day number of a moment is
// that of its local clock five hours earlier. Every screen uses this rule.
int32_t iTodayDayNumber() {
    const N_Platform::T_LocalTime t = N_Platform::rClock().tLocalTime();
    // 18000 is the five hours in seconds. On 1970-01-02 at 04:59:59 the sum is 86399, still day 0;
    // at 05:00:00 it is 86400, day 1.
    const int64_t llSec = static_cast<int64_t>(iDayFromCivil(t.iYear, t.iMonth, t.iDay)) * 86400 +
                          t.iHour * 3600 + t.iMinute * 60 + t.iSecond - 18000;
    // Division truncates toward zero, so negative sums are shifted to round down: -3600 gives
    // -89999 / 86400 = -1, not 0.
    return static_cast<int32_t>(llSec >= 0 ? llSec / 86400 : (llSec - 86399) / 86400);
}

bool bIsNonTradingDay(int32_t iDay) {
    // Day 0 was a Thursday, hence the 4, with Sunday as 0; the second modulo keeps days before
    // 1970 in range.
    const int w = ((iDay + 4) % 7 + 7) % 7;
    if (w == 0) return true;
    if (w != 6) return false;
    int y, m, d;
    vCivilFromDay(iDay, y, m, d);
    // The first and third Saturday of a month count as trading days: the 3rd does, the 10th does
    // not. Holidays on weekdays are not looked up here.
    const bool bFirstOrThird = (d >= 1 && d <= 7) || (d >= 15 && d <= 21);
    return !bFirstOrThird;
}

int32_t iMonthNumber(int32_t iDay) {
    int y, m, d;
    vCivilFromDay(iDay, y, m, d);  // a whole day number is the date at noon too
    // January 1970 is month 0, as 1970 * 12 + 1 = 23641; December 1969 is -1.
    return y * 12 + m - 23641;
}

namespace {

struct T_RocDate {
    int iYear, iMonth, iDay;  // ROC year, month 1-12
};

// Counts in blocks of 1461 days, four years with the leap year last, which fits 1969 to 2099. Day
// 11323 is 2001-01-01, ROC year 90; earlier days count from 1969-01-01, ROC year 58, which is day
// -365.
T_RocDate tRocDate(int32_t iDay) {
    int iBase;
    int32_t d = iDay;
    if (d > 11322) {
        iBase = 90;
        d -= 11323;
    } else {
        iBase = 58;
        d += 365;
    }
    if (d < 0) d = 0;  // before 1969: not a day the program keeps
    // The last day of a block gives 1460 / 365 = 4; the cap keeps it in the leap year as day index
    // 365, December 31.
    const int q = std::min(3, (d % 1461) / 365);
    T_RocDate t{iBase + q + 4 * (d / 1461), 1, 0};
    int iDoy = d % 1461 - 365 * q;
    const int kLengths[12] = {31, q == 3 ? 29 : 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    int i = 0;
    while (i < 11 && iDoy >= kLengths[i]) iDoy -= kLengths[i++];
    t.iMonth = i + 1;
    t.iDay = iDoy + 1;
    return t;
}

const char* const kSimulatedDay = "模 擬 日";

}  // namespace

int sFormatTradeDate(int32_t iDay, char* pBuf, int iSize, int iStyle) {
    // The marker -1 is also the number of 1969-12-31, so that date cannot be formatted as itself
    // here.
    if (iDay == SIMULATED_DAY) {
        if (pBuf && iSize > 0 && (iStyle == 0 || iStyle == 1))
            std::snprintf(pBuf, static_cast<size_t>(iSize), "%s", kSimulatedDay);
        return -1;
    }
    const T_RocDate t = tRocDate(iDay);
    // A null buffer is allowed for callers that want just the month index. Day 11382 gives
    // "90-03-01" in style 0 and "090-0301" in style 1; style 0 shows ROC year 100 as 00.
    if (pBuf && iSize > 0) {
        if (iStyle == 0)
            std::snprintf(pBuf, static_cast<size_t>(iSize), "%02d-%02d-%02d", t.iYear % 100, t.iMonth, t.iDay);
        else if (iStyle == 1)
            std::snprintf(pBuf, static_cast<size_t>(iSize), "%03d-%02d%02d", t.iYear, t.iMonth, t.iDay);
    }
    return t.iMonth - 1;
}

void sFormatRocDate(int32_t iDay, std::string& sOut) {
    char buf[32];
    sFormatTradeDate(iDay, buf, sizeof buf, 1);
    sOut = buf;
}

// "090-0301" becomes "0900301", so pBuf needs 8 bytes for a three-digit year. The simulated day
// has no digits and gives an empty text.
void vFormatRocDateDigits(int32_t iDay, char* pBuf) {
    char buf[32];
    sFormatTradeDate(iDay, buf, sizeof buf, 1);
    int j = 0;
    for (const char* p = buf; *p; ++p)
        if (*p >= '0' && *p <= '9') pBuf[j++] = *p;
    pBuf[j] = 0;
}

void vFormatRocDateText(int32_t iDay, char* pBuf, int iSize) { sFormatTradeDate(iDay, pBuf, iSize, 1); }

// Has no case for the simulated day: -1 comes out as 1969-12-31.
void vFormatIsoDate(int32_t iDay, char* pBuf, int iSize, bool bDash) {
    if (!pBuf || iSize <= 0) return;
    int y, m, d;
    vCivilFromDay(iDay, y, m, d);
    std::snprintf(pBuf, static_cast<size_t>(iSize), bDash ? "%04d-%02d-%02d" : "%04d%02d%02d", y, m, d);
}

// Needs exactly three numbers; on false pBuf is left untouched, on true it must have room for 32
// bytes.
bool bParseDateText(const char* pText, char* pBuf) {
    if (!pText || !pBuf) return false;
    std::vector<std::string> vParts(1);
    for (const char* p = pText; *p; ++p) {
        if (*p == '/' || *p == '-')
            vParts.emplace_back();
        else
            vParts.back().push_back(*p);
    }
    if (vParts.size() != 3) return false;
    int aValues[3];
    for (int i = 0; i < 3; ++i) {
        const std::string& s = vParts[i];
        // Nine digits at most keep atoi within an int. An empty part, as in "2001//5", is refused
        // here.
        if (s.empty() || s.size() > 9) return false;
        for (char c : s)
            if (c < '0' || c > '9') return false;
        aValues[i] = std::atoi(s.c_str());
    }
    int y = aValues[0];
    const int m = aValues[1], d = aValues[2];
    if (y < 1 || y > 3000 || m < 1 || m > 12 || d < 1 || d > 31) return false;
    // Years below 1000 are ROC years: "90/3/1" gives "2001-03-01".
    if (y < 1000) y += 1911;
    std::snprintf(pBuf, 32, "%04d-%02d-%02d", y, m, d);
    return true;
}

bool bSplitDateNumber(int64_t lNumber, int32_t& iDayOut) {
    // Exactly eight digits are accepted: 20010301 splits into 2001, 3 and 1. iDayOut is written
    // only on success.
    if (lNumber < 10000000 || lNumber > 99999999) return false;
    const int y = static_cast<int>(lNumber / 10000);
    const int m = static_cast<int>(lNumber / 100 % 100);
    const int d = static_cast<int>(lNumber % 100);
    // A month or day that no calendar has would land on another date.
    if (m < 1 || m > 12 || d < 1 || d > 31) return false;
    iDayOut = iDayFromCivil(y, m, d);
    return true;
}

int64_t iParseHhMmToSeconds(const char* pText) {
    if (!pText) return 0;
    const char* p = pText;
    while (*p == ' ' || *p == '\t') ++p;
    // A number past a billion stays at a billion: the sums below cannot
    // overflow, and a caller's range check still refuses the text.
    static constexpr int64_t kMost = 1000000000;
    auto lDigits = [&p]() {
        int64_t v = 0;
        for (int n = 0; n < 19 && *p >= '0' && *p <= '9'; ++n, ++p) v = std::min(v * 10 + (*p - '0'), kMost);
        while (*p >= '0' && *p <= '9') ++p;
        return v;
    };
    const int64_t h = lDigits();
    // Any single character separates hours from minutes, and the end of the text is not stepped
    // over. "09:30" gives 34200; "0930" is read as 930 hours.
    if (*p) ++p;
    const int64_t m = lDigits();
    return h * 3600 + m * 60;
}

// ---- texts and numbers -------------------------------------------------

int iRightTrim(char* pText) {
    if (!pText) return 0;
    int n = static_cast<int>(std::strlen(pText));
    while (n > 0) {
        const unsigned char c = static_cast<unsigned char>(pText[n - 1]);
        if (c < 0x01 || c > 0x20) break;
        pText[--n] = 0;
    }
    // The result is the index of the last character kept, not a length: "AB" with trailing blanks
    // gives 1 and an all-blank text -1. Null gives 0.
    return n - 1;
}

void vTrimTrailingControls(char* pText) {
    if (!pText) return;
    int n = static_cast<int>(std::strlen(pText));
    while (n > 0) {
        // Without the unsigned cast, bytes from 0x80 up, as in Chinese text, could be negative and
        // be cut as controls.
        const unsigned char c = static_cast<unsigned char>(pText[n - 1]);
        if (c >= 0x20) break;
        if (c == '\t') {
            // A tab reached from the end becomes one space and stops the trimming: "AB", tab, CR,
            // LF ends as "AB" and a space.
            pText[n - 1] = ' ';
            break;
        }
        pText[--n] = 0;
    }
}

namespace {
bool bBlank(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }
}  // namespace

std::string sTrimLeft(const std::string& s) {
    size_t i = 0;
    while (i < s.size() && bBlank(s[i])) ++i;
    return s.substr(i);
}

std::string sTrimRight(const std::string& s) {
    size_t n = s.size();
    while (n > 0 && bBlank(s[n - 1])) --n;
    return s.substr(0, n);
}

std::string sTrim(const std::string& s) { return sTrimLeft(sTrimRight(s)); }

double fRoundHalfCent(double v) { return v >= 0 ? v + 0.005 : v - 0.005; }

}  // namespace N_Frame
