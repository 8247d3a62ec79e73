// Small helpers the screens share: framed and filled boxes, thick lines, the
// product-name box and the clickable areas of a screen, the commodity-kind
// marks, the TV display-mode viewport, beeps and waits that keep the global
// key handling alive, free disk space, the memory report, day numbers and
// ROC dates, and text trimming.
#pragma once

#include "display/TVMode.h"

#include <cstdint>
#include <map>
#include <string>

namespace N_Frame {

// ---- boxes, lines and marks --------------------------------------------

struct T_HotRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
};
using T_HotAreaMap = std::map<int32_t, T_HotRect>;

struct T_LogoBox {
    T_HotRect tRect;
    T_HotAreaMap mAreas;
};

// The process-wide fill pattern of boxes (1 = solid).
void vSetBoxPattern(int iPattern);
int iGetBoxPattern();

void vDrawBoxWithFill(int x1, int y1, int x2, int y2, int iColor, bool bFrame, int iColorKind = 0);
void vFillBox(int x1, int y1, int x2, int y2, int iColor, int iColorKind = 0);
void vDrawWhiteFrame2(int x1, int y1, int x2, int y2);
void vDrawThickLine(int x1, int y1, int x2, int y2, int iThickness);
void vDrawLogoBox(T_LogoBox& tBox, int x, int y, int iFontKind);
void vDrawLogoFrame();
// Borders are outside; -100 when no area holds the point.
int iFindHotArea(const T_HotAreaMap& mAreas, int x, int y);

void vDrawOtcMark(int x, int y, int iFontKind);
// The statistics source mark: 0 "全", 1 "股", 2 "基", 3 "購", 4 "售".
void vDrawSourceTag(int x, int y, int iTag);
// The sub-index mark: 0 "不含金", 1 "不含電", 2 "非金電"; other tags an empty box.
void vDrawSubIndexTag(int x, int y, int iFontKind, int iTag);
// A solid rectangle of the colour, corners included (the background is unused).
void vFillSolidBar(int x1, int y1, int x2, int y2, int iColor, int iBkColor);
void vDrawWarrantMark(int x, int y);
void vDrawDepositaryMark(int x, int y);
void vDrawSecondClassMark(int x, int y);
void vDrawIndexFuturesMark(int x, int y);
void vDrawMsciFuturesMark(int x, int y);
void vDrawSectorScopeMark(int x, int y, int iFontKind, int iType);
void vDrawKindMark(int x, int y, int iType);

// ---- screen area and display mode --------------------------------------

// The TV display mode lives with the display (display/TVMode.h).
using ::bIsTVModeScreen;
using ::vSetTVMode;
using ::vSetViewPortTV;
void vClearToTVModeArea();
void vRememberResolutionClass();
int iRememberedResolutionClass();

// ---- sound and waiting -------------------------------------------------

// Beeps block for their duration so the timing of callers is kept.
class I_Beeper {
public:
    virtual ~I_Beeper() = default;
    virtual void vBeep(int iHz, int iMs) = 0;
    // Queues a wave file (a native path) on the sound device, and waits
    // until it has played with bWait. False with one trace line when there
    // is no device or the file cannot be read; a beeper without a device
    // plays none.
    virtual bool bPlayWave(const std::string& sNativePath, bool bWait);
    // Plays a wave file over and over, asynchronously, until the next wave
    // is played or the loop is stopped; the same falses as bPlayWave.
    virtual bool bLoopWave(const std::string& sNativePath);
    // Stops a looping wave (nothing when none loops).
    virtual void vStopWave() {}
};
// The installed beeper (the built-in one when none is).
I_Beeper& rBeeper();
// Null restores the built-in beeper (silent, but blocking for the time).
void vSetBeeper(I_Beeper* p);

// Whether the quote-server session is active; the session installs it.
class I_SessionState {
public:
    virtual ~I_SessionState() = default;
    virtual bool bSessionActive() = 0;
};
void vSetSessionState(I_SessionState* p);

// One beep through the installed beeper (it blocks for its duration).
void vBeep(int iHz, int iMs);
void vWaitServingKeys(uint32_t dwMs);
void vBeepAndWait(uint32_t dwMs);
void vBeepTimes(int iCount);

// ---- system values -----------------------------------------------------

// Free bytes available to the program on the data folder's file system
// (the name keeps the old one; the value is in bytes).
int64_t iGetDiskFreeMB(const char* pPath = ".");
void vLogMemoryStatus();
void vLogMemoryStatusText(int32_t* pPhysicalKB, int32_t* pVirtualKB, const char* pText);

// ---- dates and times ---------------------------------------------------

constexpr int32_t SIMULATED_DAY = -1;

int32_t iTodayDayNumber();
bool bIsNonTradingDay(int32_t iDay);
int32_t iMonthNumber(int32_t iDay);
// Writes the ROC date (style 0 "yy-mm-dd", style 1 "yyy-mmdd"); returns the
// month index 0-11 (other styles write nothing), -1 for the simulated day.
int sFormatTradeDate(int32_t iDay, char* pBuf, int iSize, int iStyle);
void sFormatRocDate(int32_t iDay, std::string& sOut);
void vFormatRocDateDigits(int32_t iDay, char* pBuf);
void vFormatRocDateText(int32_t iDay, char* pBuf, int iSize);
void vFormatIsoDate(int32_t iDay, char* pBuf, int iSize, bool bDash);
bool bParseDateText(const char* pText, char* pBuf);
bool bSplitDateNumber(int64_t lNumber, int32_t& iDayOut);
int64_t iParseHhMmToSeconds(const char* pText);

// Calendar helpers of the day numbers (days since 1970-01-01).
int32_t iDayFromCivil(int iYear, int iMonth, int iDay);
void vCivilFromDay(int32_t iDayNumber, int& iYear, int& iMonth, int& iDay);

// ---- texts and numbers -------------------------------------------------

int iRightTrim(char* pText);
void vTrimTrailingControls(char* pText);
std::string sTrimLeft(const std::string& s);
std::string sTrimRight(const std::string& s);
std::string sTrim(const std::string& s);
double fRoundHalfCent(double v);

}  // namespace N_Frame
