// Linked day documents: another commodity's history read on the main
// document's dates (overlays, box commodities, comparison charts), one bar
// per main bar, and kept aligned when the main document's bars change.
#include "chart/view/DayDoc.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "shell/IniRef.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace {

// Histories of this market come from the 64-bit files: the linked constructor sends it to
// vLoadLinkedDayBig or vLoadLinkedWeekMonth64 instead of vLoadLinked.
constexpr uint16_t kHongKongMarket = 278;

// Turns a count of decimals into the number stored prices are divided by: 2 gives 100. The count
// is held to 0-6, so a negative one gives 1 and the divisor is never zero.
float fDivisorOf(int iDecimals) {
    return static_cast<float>(std::pow(10.0, iDecimals < 0 ? 0 : iDecimals > 6 ? 6 : iDecimals));
}

// Used on bars that repeat an earlier price: the price carries on, but the trades must not be
// counted again.
void vClearVolumes(T_GRID_REC& b) { b.fVolume = b.fVolume2 = b.fOpenInterest = 0; }

// Whole days since 1970. Noon and midnight stamps of one date give the same number, which lets
// differently stamped files be compared.
int32_t lDayOf(int32_t lTime) { return lTime / 86400; }

// A record's close, open, high, low and volume (values 0-4), the second
// volume measure in hundreds.
template <class R>
void vTakePrices(const R& r, T_GRID_REC& b) {
    b.fClose = static_cast<float>(r.m_aValue[0]);
    b.fOpen = static_cast<float>(r.m_aValue[1]);
    b.fHigh = static_cast<float>(r.m_aValue[2]);
    b.fLow = static_cast<float>(r.m_aValue[3]);
    b.fVolume = static_cast<float>(r.m_aValue[4]);
    b.fVolume2 = b.fVolume / 100.0f;
}

// The first record at or after the day (the file's position for a read from it).
template <class R, class DayOf>
size_t uFirstFrom(const std::vector<R>& v, int iDay, DayOf&& fnDay, bool& bFound) {
    // Binary search, so the records must be in ascending day order. With nothing at or after the
    // day the result is v.size(), a cursor position with no records left; bFound is true only for
    // an exact match.
    const auto it = std::lower_bound(v.begin(), v.end(), iDay, [&](const R& r, int d) { return fnDay(r) < d; });
    bFound = it != v.end() && fnDay(*it) == iDay;
    return static_cast<size_t>(it - v.begin());
}

}  // namespace

// ---- single-record converters ----------------------------------------------------

bool C_DAY_DOC_MILD::bReadDayRecord(T_Cursor<I_DayHistorySource::T_DayRecord>& c, T_GRID_REC& b) {
    // The converters share one contract: false at the end of the records with b untouched,
    // otherwise b is reset and filled, so nothing of the previous record stays in it. Prices keep
    // the file's scale; the loaders divide them afterwards.
    const auto* r = c.pNext();
    if (!r) return false;
    b = T_GRID_REC{};
    b.lTime = static_cast<int32_t>(r->m_Key) * 86400 + 43200;
    // The cast through int32_t makes a value stored with its top bit set come out negative instead
    // of as a huge positive number.
    auto v = [r](int i) { return static_cast<float>(static_cast<int32_t>(r->m_aValue[i])); };
    b.fClose = v(0);
    b.fOpen = v(1);
    b.fHigh = v(2);
    b.fLow = v(3);
    b.fVolume = v(4);
    b.fVolume2 = v(4) / 100.0f;
    b.fAux1 = v(9);
    b.fAux2 = v(10);
    return true;
}

// Without a usable TEK.INI the answer is no, and futures bars keep the traded close.
bool C_DAY_DOC_MILD::bShowSettlement() {
    C_IniRef oTek(sTaskFile("TEK.INI").c_str());
    if (!oTek.bUsable()) return false;
    const C_IniSection oSection(oTek, "日  線");
    return C_IniKey(oSection, "顯示結算價").lReadInt() != 0;
}

// Differs from bReadDayRecord in two ways: value 6 becomes the open interest, and value 7 replaces
// the close when the setting is on and the value is not zero. With closes 18000 and 18010 in
// values 0 and 7, the bar closes at 18010; open, high and low stay as stored.
bool C_DAY_DOC_MILD::bReadFuturesDayRecord(T_Cursor<I_DayHistorySource::T_DayRecord>& c, T_GRID_REC& b) {
    const auto* r = c.pNext();
    if (!r) return false;
    b = T_GRID_REC{};
    b.lTime = static_cast<int32_t>(r->m_Key) * 86400 + 43200;
    auto v = [r](int i) { return static_cast<float>(static_cast<int32_t>(r->m_aValue[i])); };
    // The setting is read for every record: the user may switch it while the chart runs.
    b.fClose = bShowSettlement() && r->m_aValue[7] != 0 ? v(7) : v(0);
    b.fOpen = v(1);
    b.fHigh = v(2);
    b.fLow = v(3);
    b.fVolume = v(4);
    b.fOpenInterest = v(6);
    return true;
}

bool C_DAY_DOC_MILD::bReadWeekMonthRecord(T_Cursor<KIV::WMRecord>& c, T_GRID_REC& b) {
    const KIV::WMRecord* r = c.pNext();
    if (!r) return false;
    b = T_GRID_REC{};
    // The end day is exclusive, so the stamp is noon of the day before it: end day 19730 gives
    // noon of day 19729, the last day the record covers.
    b.lTime = static_cast<int32_t>(r->m_sEndDay) * 86400 - 43200;
    vTakePrices(*r, b);
    return true;
}

bool C_DAY_DOC_MILD::bReadDayBigRecord(T_Cursor<I_DayHistorySource::T_BigDayRecord>& c, T_GRID_REC& b) {
    const auto* r = c.pNext();
    if (!r) return false;
    b = T_GRID_REC{};
    b.lTime = static_cast<int32_t>(r->m_Key) * 86400 + 43200;
    vTakePrices(*r, b);
    return true;
}

bool C_DAY_DOC_MILD::bReadWeekMonth64Record(T_Cursor<KIV::WM64Record>& c, T_GRID_REC& b) {
    const KIV::WM64Record* r = c.pNext();
    if (!r) return false;
    b = T_GRID_REC{};
    b.lTime = static_cast<int32_t>(r->m_sEndDay) * 86400 - 43200;
    vTakePrices(*r, b);
    return true;
}

bool C_DAY_DOC_MILD::bReadDayFloatRecord(T_Cursor<I_DayHistorySource::T_FloatDayRecord>& c, T_GRID_REC& b) {
    const auto* r = c.pNext();
    if (!r) return false;
    b = T_GRID_REC{};
    // Stamped at midnight, unlike the noon stamps of the other day records; comparisons by lDayOf
    // are not affected, comparisons of exact times are.
    b.lTime = static_cast<int32_t>(r->m_Key) * 86400;
    vTakePrices(*r, b);
    return true;
}

// ---- the date-aligned reading ------------------------------------------------------

void C_DAY_DOC_MILD::vReadAligned(std::vector<T_GRID_REC>& O, const C_TEK_DOC& M,
                                  const std::function<bool(T_GRID_REC&)>& fnNext) {
    // Walks main bars and source records together, both in ascending time, and leaves O with one
    // bar per main bar. For main days 10, 11, 14 and source days 10, 12, 13, 14: bar 10 takes
    // record 10, bar 11 repeats it without volume, and bar 14 merges records 12, 13 and 14.
    O.clear();
    const std::vector<T_GRID_REC>& vMain = M.m_vRecords;
    if (vMain.empty()) return;
    O.reserve(vMain.size());
    // Only the main document's base bars are matched with the source; those after them are filled
    // at the end. The max with 0 keeps a negative count from turning into a huge size_t.
    const size_t b = std::min(vMain.size(), static_cast<size_t>(std::max(M.m_iBaseCount, 0)));
    const bool bMinutes = M.m_iKind == 3 || M.m_iKind == 4;
    // The main bar comes before the source bar; the source record belongs to the main bar.
    auto before = [bMinutes](const T_GRID_REC& m, const T_GRID_REC& s) {
        return bMinutes ? m.lTime < s.lTime : lDayOf(m.lTime) < lDayOf(s.lTime);
    };
    // On minute charts a further record is merged once its day has begun by the bar's time; on
    // other charts, once its day is not later than the bar's.
    auto within = [bMinutes](const T_GRID_REC& s, const T_GRID_REC& m) {
        return bMinutes ? static_cast<int64_t>(lDayOf(s.lTime)) * 86400 <= m.lTime : lDayOf(s.lTime) <= lDayOf(m.lTime);
    };
    T_GRID_REC src;
    if (fnNext(src)) {
        bool bExhausted = false;
        while (O.size() < b && !bExhausted) {
            const T_GRID_REC& m = vMain[O.size()];
            if (before(m, src)) {
                // The source has nothing new for this main bar, so the last price is repeated
                // under the main bar's time. src stays pending for a later bar.
                T_GRID_REC carried = O.empty() ? T_GRID_REC{} : O.back();
                vClearVolumes(carried);
                carried.lTime = m.lTime;
                O.push_back(carried);
                continue;
            }
            // The first pass of the loop below merges src itself, so cur starts with src's prices
            // but with volumes at zero.
            T_GRID_REC cur = src;
            vClearVolumes(cur);
            for (;;) {
                cur.vMerge(src);
                if (!fnNext(src)) {
                    bExhausted = true;
                    break;
                }
                // src now holds the first record beyond this bar and starts the next one. When the
                // records run out instead, cur is still stored before the outer loop ends.
                if (!within(src, m)) break;
            }
            O.push_back(cur);
        }
    }
    // Covers bars after the base count, bars after the last record and a source with no records at
    // all. Callers rely on O having as many bars as the main document.
    while (O.size() < vMain.size()) {
        T_GRID_REC f = O.empty() ? T_GRID_REC{} : O.back();
        vClearVolumes(f);
        O.push_back(f);
    }
}

template <class R>
std::vector<int32_t> C_DAY_DOC_MILD::vAlignedPeriodStarts(const C_TEK_DOC& M, const std::vector<R>& v) {
    // One start stamp per main bar. Since k only moves forward, both the bars and the records must
    // be in ascending order.
    std::vector<int32_t> vOut;
    size_t k = 0;
    for (const T_GRID_REC& m : M.m_vRecords) {
        const int iDay = lDayOf(m.lTime);
        // The record whose days [first, end) hold the bar's day.
        while (k < v.size() && v[k].m_sEndDay <= iDay) ++k;
        // A bar of day 19725 inside a record from 19723 up to 19730 gets noon of 19723. A bar in a
        // gap repeats the previous start, or uses its own time when there is none yet.
        if (k < v.size() && v[k].m_sFirstDay <= iDay)
            vOut.push_back(static_cast<int32_t>(v[k].m_sFirstDay) * 86400 + 43200);
        else
            vOut.push_back(vOut.empty() ? m.lTime : vOut.back());
    }
    return vOut;
}

// ---- the linked form ---------------------------------------------------------------

C_DAY_DOC_MILD::C_DAY_DOC_MILD(const C_Commodity& o, C_DAY_DOC_MILD& M)
    : C_TEK_DOC(o, M.pfnLabelKey()), m_pSource(M.m_pSource) {
    m_bMarketIndex = bIsMarketIndexCommodity(m_oCommodity);
    m_bQuarter = M.m_bQuarter;
    m_bYear = M.m_bYear;
    // The grouping settings have to be copied before loading, because the loaders choose their
    // file by the bar key.
    m_pfnBarKey = M.m_pfnBarKey;
    m_iGroupSize = M.m_iGroupSize;
    m_iGroupPos = -1;
    m_bHasBlockVolume = bComputeHasBlockVolume() ? 1 : 0;
    if (m_oCommodity.bIsIntlDaily()) m_iDecimals = 2;
    // The loaders read the main document's first bar without checking, so an empty main document
    // must be stopped here. vFinishLoad runs in either case.
    if (m_oCommodity.bIsValid() && M.bIsReady() && !M.m_vRecords.empty()) {
        m_iKind = M.m_iKind;
        const T_CommodityLocator& l = m_oCommodity.rLocator();
        // The fixed key is looked at only after the locator is known not to be a dynamic one.
        if (!l.bIsDynamicKey() && l.tKey.wMarket() == kHongKongMarket) {
            if (m_pfnBarKey == &iDayKey && m_iKind == 0) vLoadLinkedDayBig(M);
            else vLoadLinkedWeekMonth64(M);
        } else if (m_oCommodity.bIsIntlIndex() || m_oCommodity.bIsForex() || m_oCommodity.bIsIntlDaily()) {
            vLoadLinkedOutsideMarket(M);
        } else {
            vLoadLinked(M);
        }
    }
    vFinishLoad();
}

void C_DAY_DOC_MILD::vLoadLinkedOutsideMarket(const C_DAY_DOC_MILD& M) {
    const std::string sSymbol = m_oCommodity.sGetCode();
    std::vector<I_DayHistorySource::T_FloatDayRecord> v;
    if (m_iKind == 0) {
        // These files hold prices as floats, so no division by decimals follows in either branch.
        iBugOut(0, "[%d]技術分析開檔,another國際指數ID[%s]", m_iKind, sSymbol.c_str());
        m_pSource->bReadFloatDays(m_oCommodity, v);
        bool bFound = false;
        const size_t u = uFirstFrom(v, lDayOf(M.m_vRecords.front().lTime),
                                    [](const I_DayHistorySource::T_FloatDayRecord& r) { return r.m_Key; }, bFound);
        iBugOut(0, "[%s]從[%i]開始讀到[%i]，[%i]", sSymbol.c_str(), static_cast<int>(u), static_cast<int>(v.size()),
                bFound ? 1 : 0);
        T_Cursor<I_DayHistorySource::T_FloatDayRecord> c{&v, u};
        vReadAligned(m_vRecords, M, [&c](T_GRID_REC& b) { return bReadDayFloatRecord(c, b); });
        return;
    }
    iBugOut(0, "[%d]技術分析開檔,another週月線國際指數ID[%s]", m_iKind, sSymbol.c_str());
    if (m_pfnBarKey == &iDayKey) return;
    // Week and month bars of the whole file, grouped on their own; the
    // chain's alignment puts them on the main document's bars.
    m_pSource->bReadFloatDays(m_oCommodity, v);
    T_Cursor<I_DayHistorySource::T_FloatDayRecord> c{&v, 0};
    T_GRID_REC b;
    m_vRecords.clear();
    while (bReadDayFloatRecord(c, b)) {
        m_vRecords.push_back(b);
        vRepairLastRecord(m_vRecords);
    }
    // The flag is set for this one grouping only and has to be cleared again before other code
    // computes period keys.
    m_bKeyPlusOne = true;
    vGroup();
    m_bKeyPlusOne = false;
}

void C_DAY_DOC_MILD::vLoadLinked(const C_DAY_DOC_MILD& M) {
    const C_Commodity& c = m_oCommodity;
    const std::string sCode = c.sGetCode();
    // Futures and options are read from day records whatever the period; on a week or month chart
    // vReadAligned merges the days into each main bar.
    const bool bFutures =
        c.bIsTwiFutures() || c.bIsTfeFutures() || c.bIsDynamicLocator() || c.bIsOption() || c.iGetOldKind() == 4;
    m_iDecimals = sCode == "7005" || sCode == "7006" ? 3 : m_pSource->iNameDecimals(c);
    const int iFirstDay = lDayOf(M.m_vRecords.front().lTime);
    auto trace = [&](size_t u, size_t n, bool bFound) {
        iBugOut(0, "[%s]從[%i]開始讀到[%i]，[%i]", sCode.c_str(), static_cast<int>(u), static_cast<int>(n), bFound ? 1 : 0);
    };
    bool bFound = false;
    float D = fDivisorOf(m_iDecimals);
    if (bFutures || m_iKind == 0) {
        std::vector<I_DayHistorySource::T_DayRecord> v;
        if (bFutures) m_pSource->bReadFuturesDays(c, v);
        else m_pSource->bReadDays(sCode, v);
        const size_t u = uFirstFrom(v, iFirstDay, [](const I_DayHistorySource::T_DayRecord& r) { return r.m_Key; }, bFound);
        trace(u, v.size(), bFound);
        T_Cursor<I_DayHistorySource::T_DayRecord> cur{&v, u};
        if (bFutures) vReadAligned(m_vRecords, M, [&cur](T_GRID_REC& b) { return bReadFuturesDayRecord(cur, b); });
        else vReadAligned(m_vRecords, M, [&cur](T_GRID_REC& b) { return bReadDayRecord(cur, b); });
    } else {
        std::vector<KIV::WMRecord> v;
        m_pSource->bReadWeekMonth(sCode, m_pfnBarKey == &iWeekKey, v);
        // A record covers the days before its end day.
        const size_t u = uFirstFrom(v, iFirstDay + 1, [](const KIV::WMRecord& r) { return r.m_sEndDay; }, bFound);
        trace(u, v.size(), bFound);
        T_Cursor<KIV::WMRecord> cur{&v, u};
        vReadAligned(m_vRecords, M, [&cur](T_GRID_REC& b) { return bReadWeekMonthRecord(cur, b); });
        m_vPeriodStarts = vAlignedPeriodStarts(M, v);
        // Read again from the source, since m_iDecimals may have been set to 3 by code above.
        D = fDivisorOf(m_pSource->iNameDecimals(c));
    }
    // Scaling comes after the alignment, so repeated and filled bars, copied while still unscaled,
    // are divided exactly once like the rest: 12345 with two decimals becomes 123.45.
    for (T_GRID_REC& b : m_vRecords) {
        b.fClose /= D;
        b.fOpen /= D;
        b.fHigh /= D;
        b.fLow /= D;
    }
    // Must follow the division, so that the adjusted prices start from scaled ones.
    bBuildAdjusted();
    // Has an effect on day bars only, and finds them by their exact noon stamp.
    if (m_bMarketIndex) vLoadLinkedLongShortPower();
}

void C_DAY_DOC_MILD::vLoadLinkedDayBig(const C_DAY_DOC_MILD& M) {
    const std::string sCode = m_oCommodity.sGetCode();
    std::vector<I_DayHistorySource::T_BigDayRecord> v;
    m_pSource->bReadBigDays(sCode, v);
    bool bFound = false;
    const size_t u = uFirstFrom(v, lDayOf(M.m_vRecords.front().lTime),
                                [](const I_DayHistorySource::T_BigDayRecord& r) { return r.m_Key; }, bFound);
    T_Cursor<I_DayHistorySource::T_BigDayRecord> c{&v, u};
    vReadAligned(m_vRecords, M, [&c](T_GRID_REC& b) { return bReadDayBigRecord(c, b); });
    // The 64-bit files keep prices as the day file does: over the name's decimals.
    const float D = fDivisorOf(m_iDecimals = m_pSource->iNameDecimals(m_oCommodity));
    for (T_GRID_REC& b : m_vRecords) {
        b.fClose /= D;
        b.fOpen /= D;
        b.fHigh /= D;
        b.fLow /= D;
    }
}

void C_DAY_DOC_MILD::vLoadLinkedWeekMonth64(const C_DAY_DOC_MILD& M) {
    const std::string sCode = m_oCommodity.sGetCode();
    std::vector<KIV::WM64Record> v;
    m_pSource->bReadWeekMonth64(sCode, m_pfnBarKey == &iWeekKey, v);
    bool bFound = false;
    const size_t u = uFirstFrom(v, lDayOf(M.m_vRecords.front().lTime) + 1,
                                [](const KIV::WM64Record& r) { return r.m_sEndDay; }, bFound);
    T_Cursor<KIV::WM64Record> c{&v, u};
    vReadAligned(m_vRecords, M, [&c](T_GRID_REC& b) { return bReadWeekMonth64Record(c, b); });
    // Takes the whole record list, not the part from u, because it searches for each bar's period
    // by itself.
    m_vPeriodStarts = vAlignedPeriodStarts(M, v);
    const float D = fDivisorOf(m_iDecimals = m_pSource->iNameDecimals(m_oCommodity));
    for (T_GRID_REC& b : m_vRecords) {
        b.fClose /= D;
        b.fOpen /= D;
        b.fHigh /= D;
        b.fLow /= D;
    }
}

std::unique_ptr<C_TEK_DOC> C_DAY_DOC_MILD::pNewLinkedDoc(const C_Commodity& o) {
    // Gives null when the object's memory cannot be allocated, so the caller has to check the
    // result.
    return std::unique_ptr<C_TEK_DOC>(new (std::nothrow) C_DAY_DOC_MILD(o, *this));
}

// ---- alignment -----------------------------------------------------------------------

bool C_DAY_DOC_MILD::bAlignTo(const std::vector<T_GRID_REC>& M, std::vector<T_GRID_REC>& O, int a) {
    // Rebuilds O from index a so that its bars pair with M's by day. Bars before a are kept and
    // must already be aligned, because both indexes start at a. With main days 10, 12, 13 and
    // linked days 10, 11, 12, day 11 is dropped and 13 becomes a flat bar at the close of 12.
    if (a < 0) a = 0;
    std::vector<T_GRID_REC> R;
    size_t i = static_cast<size_t>(a), j = static_cast<size_t>(a);
    const T_PeriodKey fnLabel = pfnLabelKey();
    while (i < M.size() && j < O.size()) {
        const int32_t dO = lDayOf(O[j].lTime), dM = lDayOf(M[i].lTime);
        if (dO == dM) {
            R.push_back(O[j]);
            ++i;
            ++j;
        } else if (dO > dM) {
            // The main document has a day the linked one lacks.
            if (j == 0) {
                // There is no earlier linked bar to repeat, so an empty bar holds the place.
                T_GRID_REC z;
                z.lTime = M[i].lTime;
                R.push_back(z);
            } else {
                // Compares periods one step finer than the labels: months under year labels, weeks
                // under month labels. If the next linked bar lies in another such period, the
                // previous bar is repeated under the main bar's time; in the same period, or with
                // other labels, the next linked bar is used.
                T_PeriodKey fnKey = fnLabel == &iYearKey ? &iMonthKey : fnLabel == &iMonthKey ? &iWeekKey : nullptr;
                if (fnKey && fnKey(M[i].lTime) != fnKey(O[j].lTime)) {
                    T_GRID_REC p = O[j - 1];
                    p.lTime = M[i].lTime;
                    R.push_back(p);
                } else {
                    R.push_back(O[j]);
                }
            }
            // Only the main index advances; the linked bar still waits for its own day.
            ++i;
        } else {
            ++j;  // a day only the linked commodity traded
        }
    }
    // O is cut only now, because the loop above still read its old bars, O[j - 1] included. An O
    // shorter than a is left as it is and filled below.
    if (O.size() > static_cast<size_t>(a)) O.resize(static_cast<size_t>(a));
    O.insert(O.end(), R.begin(), R.end());
    while (O.size() < M.size()) {
        T_GRID_REC f = O.empty() ? T_GRID_REC{} : O.back();
        // Past the linked data the bar is flat at the last close, so it shows no range of its own.
        f.fOpen = f.fHigh = f.fLow = f.fClose;
        f.fVolume = f.fVolume2 = 0;
        O.push_back(f);
    }
    // The charts read the adjusted copy bar by bar: it follows the records.
    if (&O == &m_vRecords && m_bHasAdjusted) vUpdateAdjusted(a, iGetRecordCount() - 1);
    return true;
}
