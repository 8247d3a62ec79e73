// Week and month files folded from the day files of the same commodity.
#include "history/HisKinds.h"
#include "history/WMPeriod.h"

#include "foundation/BugOut.h"

#include <algorithm>
#include <exception>
#include <functional>
#include <iterator>
#include <new>
#include <type_traits>
#include <vector>

namespace KIV {

int iDayOfDate(int y, int m, int d) {
    y -= m <= 2;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yoe = y - era * 400;
    const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

namespace {

// The civil year and month of a day number.
void vCivilFromDays(int z, int& y, int& m) {
    z += 719468;
    const int era = (z >= 0 ? z : z - 146096) / 146097;
    const int doe = z - era * 146097;
    const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int mp = (5 * doy + 2) / 153;
    m = mp + (mp < 10 ? 3 : -9);
    y = yoe + era * 400 + (m <= 2);
}

constexpr int kMonthBase = 23641;

}  // namespace

int iWeekKey(int iDay) { return (iDay + 4) / 7; }

int iMonthKey(int iDay) {
    int y = 0, m = 0;
    vCivilFromDays(iDay, y, m);
    return 12 * y + (m - 1) - kMonthBase;
}

int iPeriodFirstDay(int iPeriod, bool bWeek) {
    if (bWeek) return 7 * iPeriod - 4;
    const int iMonths = iPeriod + kMonthBase;  // 12 * year + month - 1, never negative here
    return iDayOfDate(iMonths / 12, iMonths % 12 + 1, 1);
}

namespace {

// How a day value enters its period.
enum class E_Fold { Last, First, Max, Min, Sum };

// One week/month kind: its records, the rule of each value, which days may
// enter a recomputed period and the value whose zero means "no day yet".
template <class WM, class Day>
struct T_FoldKind {
    using V = std::remove_extent_t<decltype(WM::m_aValue)>;
    static constexpr int kValues = std::extent_v<decltype(WM::m_aValue)>;
    std::function<E_Fold(int)> fnRule;
    std::function<V(const Day&, int)> fnValue;
    std::function<bool(const Day&)> fnEnters;
    int iEmptyValue;  // index of the value that is 0 while the period is to be started afresh
};

template <class WM, class DayFile>
class C_Folder {
public:
    using Day = typename DayFile::RecordType;
    using Kind = T_FoldKind<WM, Day>;
    using DayOpen = std::function<bool(DayFile&)>;

    C_Folder(HistoryFile<WM>& wm, bool bWeek, const Kind& kind, DayOpen fnOpenDay)
        : m_wm(wm), m_bWeek(bWeek), m_kind(kind), m_fnOpenDay(std::move(fnOpenDay)) {}

    bool bStarting(const WM& r) const { return r.m_aValue[m_kind.iEmptyValue] == 0; }

    void vStart(WM& r, int iPeriod, const Day& d) const {
        r = WM{};
        r.m_Key = static_cast<int16_t>(iPeriod);
        r.m_sFirstDay = static_cast<int16_t>(d.m_Key);
        r.m_sEndDay = static_cast<int16_t>(d.m_Key + 1);
        for (int k = 0; k < Kind::kValues; ++k) r.m_aValue[k] = m_kind.fnValue(d, k);
    }

    void vAdd(WM& r, const Day& d) const {
        r.m_sEndDay = static_cast<int16_t>(d.m_Key + 1);
        for (int k = 0; k < Kind::kValues; ++k) {
            const auto v = m_kind.fnValue(d, k);
            // A value of the packed record, taken and put back: no reference to it.
            auto out = r.m_aValue[k];
            switch (m_kind.fnRule(k)) {
                case E_Fold::Last: out = v; break;
                case E_Fold::First: break;
                case E_Fold::Max: out = std::max(out, v); break;
                case E_Fold::Min: out = std::min(out, v); break;
                case E_Fold::Sum: out = static_cast<typename Kind::V>(out + v); break;
            }
            r.m_aValue[k] = out;
        }
    }

    // The period's record computed from the day file's days in [iFrom, iTo];
    // a substitute replaces the day file's record of its day.
    bool bCompute(int iFrom, int iTo, int iPeriod, const Day* pSubstitute, WM& out) const {
        out = WM{};
        if (m_pWholeDays) {
            // A rebuild holds the whole day file already.
            const auto it = std::lower_bound(m_pWholeDays->begin(), m_pWholeDays->end(), iFrom,
                                             [](const Day& d, int iKey) { return d.m_Key < iKey; });
            const size_t uAt = static_cast<size_t>(it - m_pWholeDays->begin());
            vComputeFrom(m_pWholeDays->data() + uAt, static_cast<int>(m_pWholeDays->size() - uAt), iFrom, iTo, iPeriod,
                         pSubstitute, out);
            return !bStarting(out);
        }
        DayFile day(true);
        if (!bOpenDay(day)) return false;
        uint32_t i0 = 0, i1 = 0;
        day.bFindDate(iFrom, i0);
        day.bFindDate(iTo, i1);
        if (i1 + 1 < i0) return false;
        std::vector<Day> v(i1 - i0 + 3);
        const int iGot = day.iRead(i0, v.data(), static_cast<uint32_t>(v.size()));
        day.vClose();
        vComputeFrom(v.data(), iGot, iFrom, iTo, iPeriod, pSubstitute, out);
        return !bStarting(out);
    }

    // Days in key order from about iFrom on, into the period's record.
    void vComputeFrom(const Day* p, int n, int iFrom, int iTo, int iPeriod, const Day* pSubstitute, WM& out) const {
        for (int i = 0; i < n; ++i) {
            const Day& d = (pSubstitute && pSubstitute->m_Key == p[i].m_Key) ? *pSubstitute : p[i];
            if (!m_kind.fnEnters(d) || d.m_Key < iFrom) continue;
            if (d.m_Key > iTo) break;
            if (bStarting(out)) vStart(out, iPeriod, d);
            else vAdd(out, d);
        }
    }

    // The period of each day record, recomputed from the day file where the
    // batch leaves a period and at its last record. False when the week or
    // month file could not be read or written.
    bool bFold(const Day* p, int n) {
        int iNotedFirst = 0, iNotedPeriod = 0;
        for (int i = 0; i < n; ++i) {
            const int iPeriod = iPeriodKey(p[i].m_Key, m_bWeek);
            if (iPeriod <= 0) break;
            uint32_t uIndex = 0;
            if (!m_wm.bFindDate(iPeriod, uIndex)) {
                WM r;
                vStart(r, iPeriod, p[i]);
                if (!m_wm.bInsertAt(uIndex, r)) return bWriteFailed();
            }
            const int iFirst = iPeriodFirstDay(iPeriod, m_bWeek);
            if (i == 0) {
                iNotedFirst = iFirst;
                iNotedPeriod = iPeriod;
            } else if (iFirst != iNotedFirst) {
                // The batch left the noted period: compute it again. The
                // record holds the day after its last day.
                if (!bRecompute(iNotedPeriod, iNotedFirst, p[i - 1].m_Key, &p[i])) return bWriteFailed();
                iNotedFirst = iFirst;
                iNotedPeriod = iPeriod;
            }
            if (i == n - 1 && !bRecompute(iPeriod, iFirst, p[i].m_Key, &p[i])) return bWriteFailed();
        }
        return true;
    }

    // Empties the file and folds the whole day file into it.
    bool bRebuild(const char* pszAllocTrace, const char* pszId) {
        DayFile day(true);
        if (!bOpenDay(day)) return false;
        int iFirst = 0, iLast = 0;
        day.bGetFirstLastDate(iFirst, iLast);
        if (iFirst == 0 || iLast == 0) {
            day.vClose();
            vEmpty();
            return false;
        }
        vEmpty();
        std::vector<Day> v;
        try {
            v.resize(day.m_iRecordCount);
        } catch (const std::bad_alloc&) {
            iBugOut(0, pszAllocTrace, pszId);
            return false;
        }
        const int iGot = day.iReadLast(v.data(), day.m_iRecordCount);
        day.vClose();
        v.resize(static_cast<size_t>(std::max(iGot, 0)));
        m_pWholeDays = &v;
        const bool bOk = bFold(v.data(), iGot);
        m_pWholeDays = nullptr;
        return bOk;
    }

    // A file recreated by its open's repair: the first day of the day file
    // decides whether it is rebuilt.
    bool bDayFileFirst(int& iFirst) const {
        DayFile day(true);
        if (!bOpenDay(day)) return false;
        int iLast = 0;
        day.bGetFirstLastDate(iFirst, iLast);
        return true;
    }

private:
    bool bOpenDay(DayFile& day) const {
        day.m_bExistingOnly = true;  // a missing day file is not created by a reader
        return m_fnOpenDay(day);
    }

    // Empties the week or month file.
    void vEmpty() {
        if (m_wm.m_iRecordCount > 0) m_wm.bKeepLast(0);
    }

    // Computes the record of iPeriod from its first calendar day to the later
    // of its last day and iDay; a period no day entered keeps its record.
    bool bRecompute(int iPeriod, int iFrom, int iDay, const Day* pSubstitute) {
        uint32_t uIndex = 0;
        WM cur;
        if (!m_wm.bFindDate(iPeriod, uIndex) || m_wm.iRead(uIndex, &cur, 1) != 1) return false;
        WM out;
        if (!bCompute(iFrom, std::max(cur.m_sEndDay - 1, iDay), iPeriod, pSubstitute, out)) return true;
        return m_wm.bWriteAt(uIndex, out);
    }

    bool bWriteFailed() const {
        iBugOut(0, "[His Error]週月線寫入失敗[%s]", m_wm.sPath().c_str());
        return false;
    }

    HistoryFile<WM>& m_wm;
    bool m_bWeek;
    const std::vector<Day>* m_pWholeDays = nullptr;  // during a rebuild
    const Kind& m_kind;
    DayOpen m_fnOpenDay;
};

// A day value of the stock files: negative values count as 0.
uint32_t uUnsigned(uint32_t v) { return static_cast<int32_t>(v) < 0 ? 0u : v; }

const T_FoldKind<WMRecord, DayRecord46> kStockKind{
    [](int k) {
        static constexpr E_Fold a[] = {E_Fold::Last, E_Fold::First, E_Fold::Max, E_Fold::Min, E_Fold::Sum};
        return a[k];
    },
    [](const DayRecord46& d, int k) { return uUnsigned(d.m_aValue[k]); },
    [](const DayRecord46& d) { return uUnsigned(d.m_aValue[2]) != 0 && uUnsigned(d.m_aValue[3]) != 0; },
    3};

// The index day files' values are unsigned counts, folded as floats.
const T_FoldKind<WMIndexRecord, CommonRecord<long, 26>> kIndexKind{
    [](int k) {
        if (k < 4) {
            static constexpr E_Fold a[] = {E_Fold::Last, E_Fold::First, E_Fold::Max, E_Fold::Min};
            return a[k];
        }
        return k < 18 ? E_Fold::Sum : E_Fold::First;
    },
    [](const CommonRecord<long, 26>& d, int k) { return static_cast<float>(d.m_aValue[k]); },
    [](const CommonRecord<long, 26>& d) { return d.m_aValue[2] != 0 && d.m_aValue[3] != 0; },
    3};

const T_FoldKind<WMBigVolRecord, CommonFloatRecord<short, 4>> kBigVolKind{
    [](int k) { return k < 3 ? E_Fold::Sum : E_Fold::Last; },
    [](const CommonFloatRecord<short, 4>& d, int k) { return d.m_aValue[k]; },
    [](const CommonFloatRecord<short, 4>& d) {
        return d.m_aValue[0] != 0 && d.m_aValue[1] != 0 && d.m_aValue[2] != 0;
    },
    2};

template <class Day>
bool bAnyValue(const Day& d) {
    const auto a = aValuesOf(d);  // an aligned copy: iterators into the packed values are misaligned
    return std::any_of(a.begin(), a.end(), [](auto v) { return v != 0; });
}

const T_FoldKind<WMFutureJPRecord, CommonInt32Record<short, 6>> kFutureKind{
    [](int k) { return k < 3 ? E_Fold::Sum : E_Fold::Last; },
    [](const CommonInt32Record<short, 6>& d, int k) { return d.m_aValue[k]; },
    &bAnyValue<CommonInt32Record<short, 6>>, 0};

const T_FoldKind<WMFutureTOPJPRecord, CommonInt32Record<short, 5>> kTopKind{
    [](int) { return E_Fold::Last; },
    [](const CommonInt32Record<short, 5>& d, int k) { return d.m_aValue[k]; },
    &bAnyValue<CommonInt32Record<short, 5>>, 4};

constexpr const char* kExceptionTrace = "【Exception】ID[%s]週月線邏輯有誤[%s][%d]";
constexpr const char* kExceptionSource = "Common\\kivhis";

// Runs a rebuild; an exception is traced and fails it.
template <class Fn>
bool bGuarded(const char* pszId, Fn fn) {
    try {
        return fn();
    } catch (const std::exception&) {
        if (pszId) iBugOut(0, kExceptionTrace, pszId, kExceptionSource, __LINE__);
        else iBugOut(0, "【Exception】大額交易週月線邏輯有誤[%s][%d]", kExceptionSource, __LINE__);
        return false;
    }
}

// After a damaged-file repair recreated the file, a day file whose first
// day is not 0 rebuilds it once; false when the day file does not open.
template <class Folder, class Rebuild>
bool bRebuildIfRecreated(C_HisFileCore& wm, const Folder& folder, bool bTestFirstDay, Rebuild fnRebuild) {
    if (!wm.m_bDirty) return true;
    wm.m_bDirty = false;
    int iFirst = 0;
    if (!folder.bDayFileFirst(iFirst)) return false;
    if (!bTestFirstDay || iFirst != 0) fnRebuild();
    return true;
}

// The kinds opened by id: the fold, then the one rebuild of a file a repair
// recreated; the rebuild from the stored id.
template <class File, class Folder, class Day, class Rebuild>
bool bUpdateById(File& f, Folder folder, const Day* pDays, int n, bool bTestFirstDay, Rebuild fnRebuild) {
    if (!f.m_pFile || f.m_bReadOnly || !pDays) return false;
    const bool bOk = folder.bFold(pDays, n);
    return bRebuildIfRecreated(f, folder, bTestFirstDay, fnRebuild) && bOk;
}

template <class File, class Folder>
bool bRebuildById(File& f, Folder folder, const char* pszAllocTrace) {
    const std::optional<std::string>& sName = f.m_sId ? f.m_sId : f.m_sIndexName;
    if (!sName || !f.m_pFile || f.m_bReadOnly) return false;
    return bGuarded(sName->c_str(), [&] { return folder.bRebuild(pszAllocTrace, sName->c_str()); });
}

// The day file of a week or month file opened by id or by index-file name.
template <class File, class Day>
bool bOpenDayOf(const File& f, Day& d) {
    if (f.m_sId) return d.bOpen(f.m_sId->c_str());
    return f.m_sIndexName && d.bOpenIndex(f.m_sIndexName->c_str());
}

}  // namespace

// ---- stocks -------------------------------------------------------------------

namespace {
C_Folder<WMRecord, DayHisFile> tStockFolder(WMHisFile& f) {
    return {f, f.m_bWeek, kStockKind, [&f](DayHisFile& d) { return bOpenDayOf(f, d); }};
}
}  // namespace

bool WMHisFile::bComputePeriod(int iFrom, int iTo, int iPeriod, const DayRecord46* pSubstitute, WMRecord& out) {
    return tStockFolder(*this).bCompute(iFrom, iTo, iPeriod, pSubstitute, out);
}

bool WMHisFile::bUpdateFromDays(const DayRecord46* pDays, int n) {
    return bUpdateById(*this, tStockFolder(*this), pDays, n, true, [&] { return bRebuild(0); });
}

bool WMHisFile::bRebuild(int iDay) {
    return iDay >= 0 && bRebuildById(*this, tStockFolder(*this), "重整[%s]歷史資料時，記憶體配置失敗");
}

// ---- big-volume days -------------------------------------------------------------

namespace {
C_Folder<WMBigVolRecord, BigVolDayHisFile> tBigVolFolder(WMBigVolHisFile& f) {
    return {f, f.m_bWeek, kBigVolKind,
            [&f](BigVolDayHisFile& d) { return bOpenDayOf(f, d); }};
}
}  // namespace

bool WMBigVolHisFile::bComputePeriod(int iFrom, int iTo, int iPeriod, const CommonFloatRecord<short, 4>* pSubstitute,
                                     WMBigVolRecord& out) {
    return tBigVolFolder(*this).bCompute(iFrom, iTo, iPeriod, pSubstitute, out);
}

bool WMBigVolHisFile::bUpdateFromDays(const CommonFloatRecord<short, 4>* pDays, int n) {
    return bUpdateById(*this, tBigVolFolder(*this), pDays, n, true, [&] { return bRebuild(0); });
}

bool WMBigVolHisFile::bRebuild(int iDay) {
    return iDay >= 0 && bRebuildById(*this, tBigVolFolder(*this), "[含鉅量] 重整[%s]歷史資料時，記憶體配置失敗");
}

// ---- index long/short power ------------------------------------------------------

namespace {
C_Folder<WMIndexRecord, IndexDayHisFile> tIndexFolder(WMIndexHisFile& f) {
    return {f, f.m_bWeek, kIndexKind,
            [&f](IndexDayHisFile& d) { return bOpenDayOf(f, d); }};
}
}  // namespace

bool WMIndexHisFile::bComputePeriod(int iFrom, int iTo, int iPeriod, const CommonRecord<long, 26>* pSubstitute,
                                    WMIndexRecord& out) {
    return tIndexFolder(*this).bCompute(iFrom, iTo, iPeriod, pSubstitute, out);
}

bool WMIndexHisFile::bUpdateFromDays(const CommonRecord<long, 26>* pDays, int n) {
    return bUpdateById(*this, tIndexFolder(*this), pDays, n, false, [&] { return bRebuild(); });
}

bool WMIndexHisFile::bRebuild() {
    return bRebuildById(*this, tIndexFolder(*this), "重整[%s]歷史資料時，記憶體配置失敗");
}

// ---- futures institutional days ---------------------------------------------------

namespace {
// The day file is opened by the key, yet a stored id is required as for the
// other kinds.
C_Folder<WMFutureJPRecord, JPFutureHisFile> tFutureFolder(WMFutureHisJPFile& f, const T_HisKeyParts& k) {
    return {f, f.m_bWeek, kFutureKind, [&f, k](JPFutureHisFile& d) { return f.m_sId && d.bOpenKey(k); }};
}
}  // namespace

bool WMFutureHisJPFile::bComputePeriod(const T_HisKeyParts& k, int iFrom, int iTo, int iPeriod,
                                       const CommonInt32Record<short, 6>* pSubstitute, WMFutureJPRecord& out) {
    return tFutureFolder(*this, k).bCompute(iFrom, iTo, iPeriod, pSubstitute, out);
}

bool WMFutureHisJPFile::bUpdateFromDaysKey(const T_HisKeyParts& k, const CommonInt32Record<short, 6>* pDays, int n) {
    if (!m_pFile || m_bReadOnly || !pDays) return false;
    return tFutureFolder(*this, k).bFold(pDays, n);
}

bool WMFutureHisJPFile::bRebuildKey(const T_HisKeyParts& k) {
    return bRebuildById(*this, tFutureFolder(*this, k), "重整[%s]歷史資料時，記憶體配置失敗");
}

// ---- futures large traders --------------------------------------------------------

namespace {
C_Folder<WMFutureTOPJPRecord, JPTOPisFile> tTopFolder(WMFutureTOPHisJPFile& f, const T_HisKeyParts& k,
                                                      bool bContract) {
    return {f, f.m_bWeek, kTopKind,
            [k, bContract](JPTOPisFile& d) { return bContract ? d.bOpenContractKey(k) : d.bOpenKey(k); }};
}
}  // namespace

bool WMFutureTOPHisJPFile::bComputePeriod(const T_HisKeyParts& k, bool bContract, int iFrom, int iTo, int iPeriod,
                                          const CommonInt32Record<short, 5>* pSubstitute, WMFutureTOPJPRecord& out) {
    return tTopFolder(*this, k, bContract).bCompute(iFrom, iTo, iPeriod, pSubstitute, out);
}

bool WMFutureTOPHisJPFile::bUpdateFromDaysKey(const T_HisKeyParts& k, const CommonInt32Record<short, 5>* pDays, int n,
                                              bool bContract) {
    if (!m_pFile || m_bReadOnly || !pDays) return false;
    return tTopFolder(*this, k, bContract).bFold(pDays, n);
}

bool WMFutureTOPHisJPFile::bRebuildKey(const T_HisKeyParts& k) {
    if (!m_pFile || m_bReadOnly) return false;
    return bGuarded(nullptr, [&] {
        return tTopFolder(*this, k, false).bRebuild("重整[大額交易]歷史資料時，記憶體配置失敗", "");
    });
}

}  // namespace KIV
