#include "screening/RobotItems.h"

#include "decode/LegacyFile.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DamagedFile.h"
#include "foundation/FolderUtil.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {

void vRobotTerminate(char* p, size_t n) {
    if (strnlen(p, n) == n) p[n - 1] = 0;
}

void vRobotTerminateRef(T_FS2FormulaRef& r) {
    vRobotTerminate(r.szTitle, sizeof r.szTitle);
    vRobotTerminate(r.szFormula, sizeof r.szFormula);
    vRobotTerminate(r.szGroup, sizeof r.szGroup);
    if (r.iParamCount < 0 || r.iParamCount > 8) r.iParamCount = 0;
}

// A stored start or end as the time field gives it: the hours' first digit
// takes 0-2 and the second 0-9, so up to 29:59. The editor here stops at
// 23:59; a later time read from the file is a time the day never reaches.
bool bRobotFieldTime(int32_t i) { return i >= 0 && i <= 29 * 3600 + 59 * 60; }

std::string sRobotClockText(int32_t iSeconds) {
    if (iSeconds == 0) return "-";
    char sz[16];
    std::snprintf(sz, sizeof sz, "%02d:%02d", iSeconds / 3600, iSeconds % 3600 / 60);
    return sz;
}

// The text up to its NUL: channel texts are sent with one.
std::string sRobotUntilNul(const std::string& s) {
    const size_t n = s.find('\0');
    return n == std::string::npos ? s : s.substr(0, n);
}

bool bRobotTwoDigits(const std::string& s, size_t uAt, int& i) {
    const char a = s[uAt], b = s[uAt + 1];
    if (a < '0' || a > '9' || b < '0' || b > '9') return false;
    i = (a - '0') * 10 + (b - '0');
    return true;
}

}  // namespace

// ---- records

void T_RobotSchedule::vSetRepeatDefaults() {
    iMode = kRobotModeRepeated;
    iStart = kRobotRepeatStart;
    iEnd = kRobotRepeatEnd;
    iPeriod = kRobotRepeatPeriod;
    vSetCompletion(0, 0, 0, 0);
}

void T_RobotSchedule::vSetCompletion(int iMonth, int iDay, int iHour, int iMinute) {
    wDoneMonth = static_cast<uint16_t>(iMonth);
    wDoneDay = static_cast<uint16_t>(iDay);
    wDoneHour = static_cast<uint16_t>(iHour);
    wDoneMinute = static_cast<uint16_t>(iMinute);
    std::memset(szDone, 0, sizeof szDone);
    if (iMonth != 0 && iDay != 0)
        std::snprintf(szDone, sizeof szDone, "%02d/%02d %02d:%02d", iMonth, iDay, iHour, iMinute);
    else
        szDone[0] = '-';
}

std::string T_RobotSchedule::sText(int iColumn) const {
    switch (iColumn) {
    case 6: return iMode == kRobotModeTimed ? "定時" : iMode == kRobotModeRepeated ? "重複" : "";
    case 7: return sRobotClockText(iPeriod);
    case 8: return sRobotClockText(iStart);
    case 9: return sRobotClockText(iEnd);
    case 10: return std::string(szDone, strnlen(szDone, sizeof szDone));
    default: return "";
    }
}

void T_RobotItem::vInit() {
    vZero();
    iGroup = -1;
    iGoldIndex = -1;
}

void T_RobotItem::vZero() { std::memset(static_cast<void*>(this), 0, sizeof *this); }

void T_RobotItem::vMakeNew() {
    vClear();
    byInUse = 1;
    std::memset(static_cast<void*>(&tSchedule), 0, sizeof tSchedule);
    tSchedule.iMode = kRobotModeTimed;
    tSchedule.iStart = kRobotNewStart;
    tSchedule.vSetCompletion(0, 0, 0, 0);
}

void T_RobotItem::vClear() {
    byInUse = 0;
    iEnabled = 0;
    iEngine = kRobotEngineSmart;
    iCondition = 0;
    iReserved = 0;
    iGroup = -1;
    iGoldIndex = -1;
    std::memset(szName, 0, sizeof szName);
    std::memset(static_cast<void*>(&tSetting), 0, sizeof tSetting);
}

void T_RobotItem::vCopyFrom(const T_RobotItem& o) { std::memcpy(static_cast<void*>(this), &o, sizeof *this); }

// ---- the file

std::string sRobotItemFile(int iScreen) {
    return iScreen < 0 ? std::string() : sTaskFileOf(kRobotItemFile, iScreen);
}

bool bRobotItemValid(const T_RobotItem& t, std::string* psWhy) {
    const char* pszWhy = nullptr;
    const T_RobotSchedule& s = t.tSchedule;
    const int32_t iEngine = t.iEngine, iGroup = t.iGroup, iCondition = t.iCondition, iGold = t.iGoldIndex;
    const int32_t iMode = s.iMode, iStart = s.iStart, iEnd = s.iEnd;
    const int32_t iScope = t.tSetting.iScope, iList = t.tSetting.iList, iCategory = t.tSetting.iCategory;
    if (t.byInUse > 1) pszWhy = "in use";
    else if (iEngine < kRobotEngineSmart || iEngine > kRobotEngineGold) pszWhy = "engine";
    else if (iGroup < -1 || iGroup > 9) pszWhy = "group";
    // The condition list also hands back its scope codes (-2 to -5) and the
    // published conditions (100-199), and the item keeps them as chosen; the
    // run refuses them, the item and its schedule stay.
    else if (iCondition < -5 || iCondition > 199) pszWhy = "condition";
    else if (iGold < -1) pszWhy = "gold index";
    else if (iMode != kRobotModeTimed && iMode != kRobotModeRepeated) pszWhy = "mode";
    else if (!bRobotFieldTime(iStart) || !bRobotFieldTime(iEnd)) pszWhy = "time";
    else if (strnlen(t.szName, sizeof t.szName) == sizeof t.szName) pszWhy = "name";
    else if (strnlen(s.szDone, sizeof s.szDone) == sizeof s.szDone) pszWhy = "completion";
    else if (iScope < kFS2ScopeAll || iScope > kFS2ScopePotential) pszWhy = "scope";
    else if (iList < 0 || iList > 9) pszWhy = "list";
    else if (iCategory < -1) pszWhy = "category";
    if (pszWhy && psWhy) *psWhy = pszWhy;
    return pszWhy == nullptr;
}

bool bParseRobotItems(const std::string& s, T_RobotItems& aItems, bool bTrace, int* piDamaged) {
    if (piDamaged) *piDamaged = 0;
    if (s.size() != kRobotFileSize) {
        if (bTrace) iBugOut(0, "[ROBOT] ROBOT.DAT is %zu bytes, not %zu: not read", s.size(), kRobotFileSize);
        return false;
    }
    for (int i = 0; i < kRobotItemCount; ++i) {
        T_RobotItem& t = aItems[static_cast<size_t>(i)];
        std::memcpy(static_cast<void*>(&t), s.data() + static_cast<size_t>(i) * sizeof(T_RobotItem), sizeof t);
        std::string sWhy;
        if (!bRobotItemValid(t, &sWhy)) {
            if (bTrace) iBugOut(0, "[ROBOT] ROBOT.DAT item %d: bad %s, loaded empty", i + 1, sWhy.c_str());
            if (piDamaged) ++*piDamaged;
            t.vInit();
            continue;
        }
        for (T_FS2FormulaRef& r : t.tSetting.atDisplay) vRobotTerminateRef(r);
        vRobotTerminateRef(t.tSetting.tSearch);
    }
    return true;
}

std::string sRobotItemBytes(const T_RobotItems& aItems) {
    std::string s(kRobotFileSize, '\0');
    std::memcpy(s.data(), aItems.data(), kRobotFileSize);
    return s;
}

namespace {

// The file's bytes in one read of its size (a running robot reads it before
// every pass, a thousand times a second while its items wait); false when it
// cannot be opened or read.
bool bReadRobotBytes(const std::string& sPath, std::string& s) { return bReadWholeFile(sPath, s); }

// Whether the file on disk is one the reader takes whole (a missing one is).
bool bRobotFileWhole(const std::string& sPath) {
    if (!bPathExists(sPath)) return true;
    std::string s;
    T_RobotItems a;
    int iDamaged = 0;
    return bReadRobotBytes(sPath, s) && bParseRobotItems(s, a, false, &iDamaged) && iDamaged == 0;
}

}  // namespace

bool bReadRobotItems(T_RobotItems& aItems, int iScreen, bool bTrace, int* piDamaged, std::string* psCopy) {
    if (piDamaged) *piDamaged = 0;
    if (psCopy) psCopy->clear();
    const std::string sPath = sRobotItemFile(iScreen);
    if (sPath.empty()) return false;
    std::string s;
    if (!bReadRobotBytes(sPath, s)) {
        if (bTrace) iBugOut(0, "[ROBOT] %s cannot be opened", sPath.c_str());
        return false;
    }
    // Parsed into a copy: a short file leaves the items as they were.
    T_RobotItems aRead = aItems;
    int iDamaged = 0;
    const bool bParsed = bParseRobotItems(s, aRead, bTrace, &iDamaged);
    if (piDamaged) *piDamaged = iDamaged;
    // What is not read whole is kept aside at once (a reader that reads the
    // file again and again leaves that to the first read and to the writer).
    if (bTrace && (!bParsed || iDamaged > 0)) {
        const std::string sCopy = sKeepDamagedCopy(sPath, "讀取不完整");
        if (psCopy) *psCopy = sCopy.empty() ? "-" : sCopy;
    }
    if (!bParsed) return false;
    aItems = aRead;
    return true;
}

bool bWriteRobotItems(const T_RobotItems& aItems, int iScreen) {
    const std::string sPath = sRobotItemFile(iScreen);
    if (sPath.empty()) return false;
    // The records the reader could not take are the user's all the same:
    // the file is kept aside before it is replaced, or not replaced at all.
    if (!bRobotFileWhole(sPath) && !bDamagedFileSetAside(sPath, "讀取不完整")) return false;
    return bWriteFileAtomic(sPath, sRobotItemBytes(aItems));
}

// ---- channel texts

std::string sRobotCommandText(int iCommand, int iArgument) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%d,%d", iCommand, iArgument);
    return sz;
}

bool bParseRobotCommand(const std::string& sIn, int& iCommand, int& iArgument) {
    const std::string s = sRobotUntilNul(sIn);
    const size_t uComma = s.find(',');
    if (s.empty() || uComma == std::string::npos) return false;
    iCommand = std::atoi(s.substr(0, uComma).c_str());
    const char c = uComma + 1 < s.size() ? s[uComma + 1] : '\0';
    iArgument = c >= '0' && c <= '9' ? c - '0' : -1;
    return true;
}

bool bRobotStatusHasTime(int iStatus) {
    return iStatus == kRobotStatusItemStart || iStatus == kRobotStatusRunStart || iStatus == kRobotStatusRunState ||
           iStatus == kRobotStatusItemState;
}

std::string sRobotStatusText(int iItem, int iStatus, int iHour, int iMinute, int iSecond) {
    char sz[50];
    if (bRobotStatusHasTime(iStatus))
        std::snprintf(sz, sizeof sz, "%02d,%02d,%02d%02d%02d", iItem, iStatus, iHour, iMinute, iSecond);
    else if (iStatus == kRobotStatusItemDone || iStatus == kRobotStatusError || iStatus == kRobotStatusInterrupted ||
             iStatus == kRobotStatusIdle)
        std::snprintf(sz, sizeof sz, "%02d,%02d", iItem, iStatus);
    else
        return "";
    return sz;
}

bool bParseRobotStatus(const std::string& sIn, T_RobotStatusText& t) {
    const std::string s = sRobotUntilNul(sIn);
    if (s.size() < 5) return false;
    T_RobotStatusText r;
    if (!bRobotTwoDigits(s, 0, r.iItem) || !bRobotTwoDigits(s, 3, r.iStatus)) return false;
    if (r.iItem > 9) return false;
    r.bTimed = bRobotStatusHasTime(r.iStatus);
    if (r.bTimed) {
        if (s.size() < 12) return false;
        if (!bRobotTwoDigits(s, 6, r.iHour) || !bRobotTwoDigits(s, 8, r.iMinute) || !bRobotTwoDigits(s, 10, r.iSecond))
            return false;
    }
    t = r;
    return true;
}

std::string sRobotNoticeText(int iScreen, int iGroup) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%d,%d", iScreen, iGroup);
    return sz;
}

std::string sRobotGroupFile(int iGroup) {
    if (iGroup < 0 || iGroup > 9) return "";
    if (iGroup == 0) return "FS_STK.DAT";
    char sz[20];
    std::snprintf(sz, sizeof sz, "FS_STK%02d.dat", iGroup);
    return sz;
}
