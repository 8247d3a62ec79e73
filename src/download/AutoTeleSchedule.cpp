/*
 * Holds up to four download times for one day and answers whether one of them falls due now. The
 * setup fills the entries from the file or the defaults and closes those already past; the polling
 * check then rebuilds them when the date moves on and remembers which entry fired. Firing does not
 * close an entry: that takes one of the two mark methods. The times are mirrored into
 * g_aiDownloadTimes as they are set.
 */
#include "download/AutoTeleSchedule.h"

#include "decode/TradeDate.h"
#include "display/ScreenManager.h"
#include "foundation/BugOut.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "shell/DownloadTimes.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>

namespace {

constexpr uint8_t kSessionRunning = 0xBB;

// Hours and minutes from the start of a line, blanks and tabs skipped, the
// two numbers separated by one character.
int32_t lAutoTeleLineTime(const char* psz) {
    while (*psz == ' ' || *psz == '\t') ++psz;
    // "16:30" gives 16 * 3600 + 30 * 60 = 59400. A line without a leading number gives 0, which
    // the due check treats as no entry.
    char* pEnd = nullptr;
    const long lHour = std::strtol(psz, &pEnd, 10);
    long lMinute = 0;
    if (pEnd != psz && *pEnd != '\0') lMinute = std::strtol(pEnd + 1, nullptr, 10);
    // Digits beyond any time of day are held to a range whose seconds fit.
    const long long ll = std::clamp<long long>(lHour, -500000, 500000) * 3600 +
                         std::clamp<long long>(lMinute, -30000000, 30000000) * 60;
    // Each part can reach 1800000000, so their sum of up to 3600000000 needs 64 bits and is
    // clamped before narrowing.
    return static_cast<int32_t>(std::clamp<long long>(ll, INT32_MIN, INT32_MAX));
}

// A clock set back to an earlier date gives false, so the entries are not rebuilt then.
bool bAutoTeleLater(const N_Platform::T_LocalTime& t, int iYear, int iMonth, int iDay) {
    if (t.iYear != iYear) return t.iYear > iYear;
    if (t.iMonth != iMonth) return t.iMonth > iMonth;
    return t.iDay > iDay;
}

}  // namespace

C_AutoTeleSchedule::C_AutoTeleSchedule(std::function<uint32_t()> fnSeed, std::function<uint8_t()> fnMarketState)
    : m_fnSeed(std::move(fnSeed)), m_fnMarketState(std::move(fnMarketState)) {}

bool C_AutoTeleSchedule::bLoadAutoTeleTim() {
    g_iShutdownLineTime = -1;
    FILE* pFile = N_Platform::pOpenFile("SYSTEM\\AUTOTELE.TIM", "r");
    if (!pFile) return false;
    char sz[80];
    for (int n = 0; n < 4; ++n) {
        // A file with fewer than four lines leaves the remaining entries as they were, 0 after
        // vFillEntries.
        if (!std::fgets(sz, sizeof(sz), pFile)) break;
        int32_t lTime = lAutoTeleLineTime(sz);
        // An asterisk anywhere in the line makes it the shutdown time, and its slot must then
        // never start a download.
        if (std::strchr(sz, '*')) {
            g_tConfig.iAutoShutdownTime = lTime;
            // Kept for the write-back: written as 99:00 the line would give
            // no shutdown time at the next start.
            if (lTime >= 0 && lTime < 86400) g_iShutdownLineTime = lTime;
            lTime = kNeverDue;
        }
        m_aEntry[n].lTime = lTime;
        g_aiDownloadTimes[n] = lTime;
    }
    std::fclose(pFile);
    vWriteAutoDownloadTimes();
    return true;
}

void C_AutoTeleSchedule::vDefaultDownloadTimes() {
    std::mt19937 gen(m_fnSeed ? m_fnSeed() : std::random_device{}());
    std::uniform_int_distribution<int32_t> dist(0, 1799);
    // One offset for all four keeps their spacing: r = 600 gives 07:10, 16:10, 19:10 and 23:10.
    // The largest, 1799, still ends the day at 23:29:59.
    const int32_t r = dist(gen);
    for (int n = 0; n < 4; ++n) {
        m_aEntry[n].lTime = kDefaultTimes[n] + r;
        g_aiDownloadTimes[n] = m_aEntry[n].lTime;
    }
}

void C_AutoTeleSchedule::vFillEntries() {
    for (T_Entry& e : m_aEntry) e = T_Entry{};
    if (!bLoadAutoTeleTim()) vDefaultDownloadTimes();
    // An index left from the old entries would let vMarkFiredDone close a new one.
    m_iFired = -1;
    const N_Platform::T_LocalTime t = N_Platform::rClock().tLocalTime();
    m_iYear = t.iYear;
    m_chMonth = static_cast<uint8_t>(t.iMonth);
    m_chDay = static_cast<uint8_t>(t.iDay);
}

bool C_AutoTeleSchedule::bInitDownloadSchedule() {
    if (!g_tConfig.bAutoTele && !g_tConfig.bAutoTeleSwitch) return true;
    m_dwNextCheck = N_Platform::dwGetTickCount();
    vFillEntries();
    const N_Platform::T_LocalTime t = N_Platform::rClock().tLocalTime();
    // Times before this second count as missed, so a late start does not fire them.
    const int32_t lNow = t.iHour * 3600 + t.iMinute * 60 + t.iSecond;
    for (T_Entry& e : m_aEntry)
        if (e.lTime < lNow) e.bDone = 1;
    m_dwNextCheck = N_Platform::dwGetTickCount() + kCheckEveryMs;
    m_bLoaded = true;
    return true;
}

bool C_AutoTeleSchedule::bIsDownloadDue() {
    const uint8_t byState = m_fnMarketState ? m_fnMarketState() : byMarketState();
    // Returns before m_dwNextCheck moves, so an overdue check runs on the first call after the
    // session.
    if (byState == kSessionRunning) return false;
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // The next check lies ahead while the difference, read signed, is
    // negative: the wrap of the counter does not matter.
    if (static_cast<int32_t>(dwNow - m_dwNextCheck) < 0) return false;
    const N_Platform::T_LocalTime t = N_Platform::rClock().tLocalTime();
    if (bAutoTeleLater(t, m_iYear, m_chMonth, m_chDay)) vFillEntries();
    // The minute's start, not the second: at 16:29:45 d is 59340, so an entry of 59400 is already
    // due, and it still is at 16:30:20.
    const int32_t d = t.iHour * 3600 + t.iMinute * 60;
    bool bDue = false;
    for (int n = 0; n < 4; ++n) {
        T_Entry& e = m_aEntry[n];
        if (e.lTime == 0) {
            e.bDone = 1;
            continue;
        }
        if (!e.bDone && d <= e.lTime && e.lTime <= d + 60) {
            // bDone stays 0 here, so a later check in the window can report the entry again until
            // it is marked.
            m_iFired = n;
            iBugOut(0, "☆★自動電傳★☆");
            vFocusFirstScreen();
            bDue = true;
            break;
        }
    }
    m_dwNextCheck = dwNow + kCheckEveryMs;
    return bDue;
}

void C_AutoTeleSchedule::vMarkFiredDone() {
    if (m_iFired >= 0 && m_iFired < 4) m_aEntry[m_iFired].bDone = 1;
}

void C_AutoTeleSchedule::vMarkDueEntriesRequested() {
    if (!m_bLoaded) return;
    const N_Platform::T_LocalTime t = N_Platform::rClock().tLocalTime();
    // Another day's entries would be rebuilt by the next check and forget the mark.
    if (bAutoTeleLater(t, m_iYear, m_chMonth, m_chDay)) vFillEntries();
    const int32_t d = t.iHour * 3600 + t.iMinute * 60;
    // The same upper bound as the due check, without the lower one, so missed entries close too.
    for (T_Entry& e : m_aEntry)
        if (e.lTime <= d + 60) e.bDone = 1;
}
