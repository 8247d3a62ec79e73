/*
 * Reads the history files of each stock code, turns their records into bars and fills the per-code
 * maps that the getters answer from. A run makes one of two passes, the common one or the extended
 * one, chosen by a configuration switch. The day, week, month and minute vectors are working space
 * for a single code: a load clears and refills them, so the calculations for a code must follow
 * its load and precede the next. Results go into the maps under m_csData, and the ready flag is
 * raised when the pass ends.
 */
#include "markets/index/HisDataManger.h"

#include "decode/SecondsCount.h"
#include "decode/TradeDate.h"
#include "feed/TickReqManger.h"
#include "foundation/BugOut.h"
#include "history/HisKinds.h"
#include "kernel/Kernel.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <climits>

namespace N_ApKernel {

namespace {

// These must match the owner kernel's name exactly. Day and minute figures depend on them, since
// just these two markets have their day files loaded.
const char* const kszListed = "上市";
const char* const kszOtc = "上櫃";

// Day numbers whose noon, and the noon before, fit the 32-bit seconds count
// (1901-12-14 to 2038-01-18); a record of another day is damaged.
constexpr int32_t kMaxDayNumber = 24854;
// The limit leaves room for the noon: 24854 * 86400 + 43200 = 2147428800 still fits, while day
// 24855 would overflow.
bool bDayNumberFits(int32_t iDay) { return iDay >= -kMaxDayNumber && iDay <= kMaxDayNumber; }
// Minutes since 1970 whose seconds fit the same count.
constexpr int32_t kMaxMinuteNumber = INT32_MAX / 60;
bool bMinuteNumberFits(int32_t iMinute) { return iMinute >= -kMaxMinuteNumber && iMinute <= kMaxMinuteNumber; }

// Every record of an opened file; empty when it holds none or none can be read.
template <class Record>
std::vector<Record> vReadAll(KIV::HistoryFile<Record>& f) {
    std::vector<Record> v(f.m_iRecordCount);
    if (v.empty()) return v;
    // The read may deliver fewer records than the file announces, so the vector is cut to the
    // number read. A count of 0 or less gives an empty vector.
    const int n = f.iReadRecords(v.data(), f.m_iRecordCount);
    v.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return v;
}

}  // namespace

// Numbers months without gaps as (year - 1900) * 12 + month, so January 2024 is 1489 and December
// 2024 is 1500. The 13 hours added turn the noon of the day before, which vBuildQuarterYear
// passes, into 01:00 of the day itself. The sum is made in 64 bits so that it cannot overflow.
int32_t iMonthKeyOfSeconds(int32_t iSeconds) {
    T_PacketDate d{};
    T_PacketTime t{};
    vSecondsToDateTime(static_cast<int64_t>(iSeconds) + 46800, d, t);
    return (d.iYear - 1900) * 12 + d.byMonth;
}

C_HisDataManger::C_HisDataManger()
    : m_fnBackFill([](const T_StockInfoKeys& k, bool bForced) {
          rTickReqManger().vReqTickBackFillByKey(k.abyKey, bForced);
      }) {}

// Stopping here, in the destructor's body, happens while the maps and vectors still exist, as
// members are destroyed after it.
C_HisDataManger::~C_HisDataManger() { vStop(); }

void C_HisDataManger::vRun() { vRunOnce(); }

// Needs a non-null owner kernel, which both passes check first.
bool C_HisDataManger::bOwnerIsStockMarket() const {
    const std::string& s = m_pOwnerKernel->rName();
    return s == kszListed || s == kszOtc;
}

void C_HisDataManger::vRunOnce() {
    if (!m_pOwnerKernel) return;
    if (g_tConfig.bPennaflex) {
        vRunExtendedPass();
        return;
    }
    const char* pszOwner = m_pOwnerKernel->rName().c_str();
    iBugOut(0, "[%s] 準備通用報價欄位[日檔] start...", pszOwner);
    for (const std::string& sCode : m_vStockCodes) {
        // Checked once per code, so a stop request takes effect after the current code is
        // finished.
        if (bStopFlag()) break;
        const bool bWeek = bLoadWeekRecords(sCode);
        const bool bMonth = bLoadMonthRecords(sCode);
        if (bWeek) vKeepWeekBars(sCode);
        if (bMonth) {
            vKeepMonthBars(sCode);
            vKeepQuarterBars(sCode);
            vKeepYearBars(sCode);
        }
        if (bOwnerIsStockMarket() && bLoadDayRecords(sCode)) vCalcCommonMa(sCode);
    }
    iBugOut(0, "[%s] 準備通用報價欄位[日檔] ...end", pszOwner);
    // The release store makes the map contents visible to a thread that reads the flag with
    // acquire. The flag is raised after a stopped pass too, so it does not promise an entry for
    // every code.
    m_bReady.store(true, std::memory_order_release);
}

void C_HisDataManger::vRunExtendedPass() {
    if (!m_pOwnerKernel) return;
    const char* pszOwner = m_pOwnerKernel->rName().c_str();
    iBugOut(0, "[%s] 準備青嵐報價欄位[日檔] start...", pszOwner);
    for (const std::string& sCode : m_vStockCodes) {
        if (bStopFlag()) break;
        if (bOwnerIsStockMarket()) {
            bLoadDayRecords(sCode);
            // The load's result can be ignored because it empties the vector before anything can
            // fail, so records of the previous code cannot be taken for this one's.
            if (!m_vDay.empty()) {
                vCalcMaSums(sCode);
                vCalcMaLines(sCode);
                vCalcDayRsv(sCode);
                vCalcDayDif(sCode);
                vCalcDayDifVectors(sCode);
                vCalcDayJ2(sCode);
                vKeepDayBars(sCode);
                vCalcCommonMa(sCode);
            }
        }
        const bool bWeek = bLoadWeekRecords(sCode);
        const bool bMonth = bLoadMonthRecords(sCode);
        if (bWeek) vKeepWeekBars(sCode);
        if (bMonth) {
            vKeepMonthBars(sCode);
            vKeepQuarterBars(sCode);
            vKeepYearBars(sCode);
        }
    }
    iBugOut(0, "[%s] 準備青嵐報價欄位[日檔] ...end", pszOwner);
    const T_SystemConfig& c = g_tConfig;
    // Minute files are read in a second loop, after the day, week and month data of the codes, and
    // not at all when the three minute switches are off.
    if (c.tMinRsv.bOn || c.bMinDifDm || c.tMinJ2.bOn) {
        iBugOut(0, "[%s] 準備青嵐報價欄位[分檔] start...", pszOwner);
        for (const std::string& sCode : m_vStockCodes) {
            if (bStopFlag()) break;
            bLoadMinuteRecords(sCode);
            if (m_vMinute.empty()) continue;
            vCalcMinuteDif(sCode);
            vCalcMinuteRsv(sCode);
            vCalcMinuteJ2(sCode);
        }
        iBugOut(0, "[%s] 準備青嵐報價欄位[分檔] ...end", pszOwner);
    }
    m_bReady.store(true, std::memory_order_release);
}

// ---- reading the history files ------------------------------------------------

bool C_HisDataManger::bLoadDayRecords(const std::string& sCode) {
    // Cleared before the file is opened, so a failed load leaves nothing of the previous code
    // behind.
    m_vDay.clear();
    m_vDayRaw.clear();
    KIV::DayHisFile f(true);
    // A pass over every code must not leave empty files behind: a file
    // that does not exist counts as unreadable.
    f.m_bExistingOnly = true;
    if (!f.bOpen(sCode.c_str())) {
        iBugOut(0, "%s 日線歷史資料讀不到", sCode.c_str());
        return false;
    }
    const std::vector<KIV::DayRecord46> v = vReadAll(f);
    if (v.empty()) return false;
    m_vDay.reserve(v.size());
    int iOutOfRange = 0;
    for (const KIV::DayRecord46& r : v) {
        if (!bDayNumberFits(r.m_Key)) {
            ++iOutOfRange;
            continue;
        }
        T_KRecord k;
        k.fClose = static_cast<float>(r.m_aValue[0]);
        k.fOpen = static_cast<float>(r.m_aValue[1]);
        k.fHigh = static_cast<float>(r.m_aValue[2]);
        k.fLow = static_cast<float>(r.m_aValue[3]);
        // The time is the noon of the day, and dividing by 86400 gives the day number back: day
        // 20000 becomes 1728043200.
        k.iTime = static_cast<int32_t>(r.m_Key) * 86400 + 43200;
        m_vDay.push_back(k);
    }
    if (iOutOfRange) iBugOut(0, "%s 日線歷史資料 %d 筆日期超出範圍, 不讀", sCode.c_str(), iOutOfRange);
    if (m_vDay.empty()) return false;
    // The raw copy must be taken before the adjustment below. The moving-average sums read it,
    // while J2 and the day bars use the adjusted records.
    m_vDayRaw = m_vDay;
    C_TEK_DivTranslate tDiv;
    tDiv.vLoad(sCode);
    if (m_vDay.front().iTime != 0) tDiv.vSetReferenceTime(m_vDay.front().iTime);
    if (g_tConfig.bDivUse)
        for (T_KRecord& k : m_vDay) {
            T_KRecord tAdjusted;
            tDiv.bTranslateRecord(k, tAdjusted, iDayKeyOfSeconds);
            k = tAdjusted;
        }
    // Every pass replaces the code's adjuster: a new pass follows newly
    // converted ex-rights data, which the J2 live step and the hub must use.
    std::lock_guard<std::recursive_mutex> h(m_csData);
    m_mapDivTranslate[sCode] = tDiv;
    return true;
}

// Minute records are not adjusted for ex-rights, and their open is not taken over. Their times are
// minutes turned into seconds, so dividing by 86400 works on them as on day records.
bool C_HisDataManger::bLoadMinuteRecords(const std::string& sCode) {
    m_vMinute.clear();
    KIV::MinHisFile f(true);
    f.m_bExistingOnly = true;
    if (!f.bOpen(sCode.c_str(), true)) {
        iBugOut(0, "%s 分線歷史資料讀不到", sCode.c_str());
        return false;
    }
    const std::vector<KIV::MinRecord32> v = vReadAll(f);
    if (v.empty()) return false;
    m_vMinute.reserve(v.size());
    int iOutOfRange = 0;
    for (const KIV::MinRecord32& r : v) {
        if (!bMinuteNumberFits(r.m_Key)) {
            ++iOutOfRange;
            continue;
        }
        T_KRecord k;
        k.fClose = static_cast<float>(r.m_aValue[0]);
        k.fHigh = static_cast<float>(r.m_aValue[2]);
        k.fLow = static_cast<float>(r.m_aValue[3]);
        k.iTime = r.m_Key * 60;
        m_vMinute.push_back(k);
    }
    if (iOutOfRange) iBugOut(0, "%s 分線歷史資料 %d 筆時間超出範圍, 不讀", sCode.c_str(), iOutOfRange);
    return !m_vMinute.empty();
}

namespace {

// The newest iKept week or month records, oldest first; false as the reads
// of those kinds answer.
bool bLoadPeriodRecords(const std::string& sCode, bool bWeek, int32_t iKept, std::vector<T_KRecord>& vOut) {
    KIV::WMHisFile f(true);
    f.m_bExistingOnly = true;
    if (!f.bOpen(sCode.c_str(), bWeek)) {
        iBugOut(0, bWeek ? "%s 週線歷史資料讀不到" : "%s 月線歷史資料讀不到", sCode.c_str());
        return false;
    }
    if (f.m_iRecordSize > 46) return false;
    const std::vector<KIV::WMRecord> v = vReadAll(f);
    if (v.empty()) return false;
    const int n = static_cast<int>(v.size());
    // A negative limit counts as 0 and keeps nothing. With 100 records and a limit of 24 the loop
    // runs from 76 to 99. Damaged records in that span are dropped and not made up for with older
    // ones.
    const int iFirst = std::max(0, n - std::max(iKept, 0));
    int iOutOfRange = 0;
    for (int i = iFirst; i < n; ++i) {
        const KIV::WMRecord& r = v[static_cast<size_t>(i)];
        if (!bDayNumberFits(r.m_sEndDay)) {
            ++iOutOfRange;
            continue;
        }
        T_KRecord k;
        k.fClose = static_cast<float>(r.m_aValue[0]);
        k.fOpen = static_cast<float>(r.m_aValue[1]);
        k.fHigh = static_cast<float>(r.m_aValue[2]);
        k.fLow = static_cast<float>(r.m_aValue[3]);
        // Here the time is a plain day number, not seconds as in the day and minute records. Code
        // that reads week, month, quarter or year bars must not divide it by 86400.
        k.iTime = r.m_sEndDay;
        vOut.push_back(k);
    }
    if (iOutOfRange)
        iBugOut(0, bWeek ? "%s 週線歷史資料 %d 筆日期超出範圍, 不讀" : "%s 月線歷史資料 %d 筆日期超出範圍, 不讀", sCode.c_str(),
                iOutOfRange);
    return !vOut.empty();
}

// Extends a bar by a later month. The open stays that of the first month while close and time are
// overwritten, so the months must arrive oldest first.
void vMerge(T_KRecord& tBar, const T_KRecord& tMonth) {
    tBar.iTime = tMonth.iTime;
    tBar.fClose = tMonth.fClose;
    tBar.fLow = std::min(tBar.fLow, tMonth.fLow);
    tBar.fHigh = std::max(tBar.fHigh, tMonth.fHigh);
}

}  // namespace

bool C_HisDataManger::bLoadWeekRecords(const std::string& sCode) {
    m_vWeek.clear();
    return bLoadPeriodRecords(sCode, true, m_iWeekBarsKept, m_vWeek);
}

bool C_HisDataManger::bLoadMonthRecords(const std::string& sCode) {
    // The quarters and years are built from the months, so they are emptied with them and stay
    // empty when the month file cannot be read.
    m_vMonth.clear();
    m_vQuarter.clear();
    m_vYear.clear();
    if (!bLoadPeriodRecords(sCode, false, m_iMonthBarsKept, m_vMonth)) return false;
    vBuildQuarterYear();
    return true;
}

// Walks the months from old to new and either opens a quarter or year bar or merges the month into
// the newest one. January 2024, key 1489, opens both; 1490 and 1491 are merged; April, key 1492,
// opens a quarter but is merged into the year.
void C_HisDataManger::vBuildQuarterYear() {
    int32_t iPrevious = -1;
    int iQuarterPos = 0, iMonthIndex = 0;
    for (size_t i = 0; i < m_vMonth.size(); ++i) {
        const T_KRecord& m = m_vMonth[i];
        // Day number times 86400 is midnight, and 12 hours less is the noon before. The range
        // check at loading keeps this within 32 bits.
        const int32_t k = m_pfnMonthKey(m.iTime * 86400 - 43200);
        const bool bNew = k != iPrevious;
        if (bNew) {
            // A remainder of 1 marks the first month of a quarter. December has remainder 0 by 12,
            // hence its own case below.
            iQuarterPos = k % 3 == 1 ? 0 : k % 3 == 2 ? 1 : 2;
            iMonthIndex = k % 12 == 0 ? 11 : k % 12 - 1;
        }
        // The first record opens a bar even in the middle of a quarter, so back() has an element
        // to return. A second record of the same month is merged.
        if (bNew && (iQuarterPos == 0 || i == 0))
            m_vQuarter.push_back(m);
        else
            vMerge(m_vQuarter.back(), m);
        if (bNew && (iMonthIndex == 0 || i == 0))
            m_vYear.push_back(m);
        else
            vMerge(m_vYear.back(), m);
        iPrevious = k;
    }
}

// ---- lookups -------------------------------------------------------------------

bool C_HisDataManger::bGetDivTranslate(const std::string& sCode, C_TEK_DivTranslate& t) {
    // The adjuster is copied out under the lock. On false the caller's object is unchanged, and
    // the live J2 step then goes on with the one it constructed.
    std::lock_guard<std::recursive_mutex> h(m_csData);
    auto it = m_mapDivTranslate.find(sCode);
    if (it == m_mapDivTranslate.end()) return false;
    t = it->second;
    return true;
}

}  // namespace N_ApKernel
