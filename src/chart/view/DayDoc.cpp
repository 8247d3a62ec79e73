/*
 * Reads a commodity's stored history into chart bars and groups them into days, weeks, months,
 * quarters, years or multiples of these. The constructor drives it: it picks the period key and
 * group size, loads the records through the history source, fills in the side data, groups, builds
 * the dividend-adjusted copy and takes a snapshot in m_vHistory, before typed-in bars are applied.
 * The loaders share m_vRecords and must run in that order, because the side data is matched to
 * bars that are already there. Adjusted views share m_oAdjuster and its reference time.
 */
#include "chart/view/DayDoc.h"

#include "chart/view/SimulatedBars.h"

#include "foundation/BugOut.h"
#include "history/HisKinds.h"
#include "foundation/StockInfoKeys.h"
#include "shell/MappingTable.h"
#include "shell/SystemConfig.h"

#include "foundation/AppFolders.h"
#include "shell/IniRef.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace {

// Every record of an open file (those a short file holds).
template <class File, class Record>
bool bReadAll(File& f, std::vector<Record>& v) {
    // Sizes the buffer by the file's record count, then cuts it to what iRead returned, so a short
    // read leaves no blank records at the end. A count of zero skips the read, and a zero or
    // negative result leaves v empty. The result is true even then: it says the file was open, not
    // that it held data.
    v.resize(f.m_iRecordCount);
    const int n = v.empty() ? 0 : f.iRead(0, v.data(), static_cast<uint32_t>(v.size()));
    v.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return true;
}

// Reads history files with no state of its own: a call makes its own file object and sets
// m_bExistingOnly before opening. bReadDays and bReadWeekMonth clear v first; the readers built on
// bReadAll leave v as it came when the open fails, so callers pass an empty vector.
class C_HistoryFileSource : public I_DayHistorySource {
public:
    bool bReadDays(const std::string& sCode, std::vector<T_DayRecord>& v) override {
        v.clear();
        KIV::DayHisFile f(true);
        f.m_bExistingOnly = true;
        if (!f.bOpen(sCode.c_str())) return false;
        v.resize(f.m_iRecordCount);
        const int n = v.empty() ? 0 : f.iRead(0, v.data(), static_cast<uint32_t>(v.size()));
        v.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return true;
    }
    bool bReadWeekMonth(const std::string& sCode, bool bWeek, std::vector<KIV::WMRecord>& v) override {
        v.clear();
        KIV::WMHisFile f(true);
        f.m_bExistingOnly = true;
        if (!f.bOpen(sCode.c_str(), bWeek)) return false;
        v.resize(f.m_iRecordCount);
        const int n = v.empty() ? 0 : f.iRead(0, v.data(), static_cast<uint32_t>(v.size()));
        v.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return true;
    }
    int iNameDecimals(const C_Commodity& o) override { return o.rLocator().iGetDecimals(); }

    bool bReadFuturesInst(const C_Commodity& o, std::vector<T_FuturesInstRecord>& v) override {
        KIV::JPFutureHisFile f(true);
        f.m_bExistingOnly = true;
        return f.bOpen(o.rLocator().tKey.abyKey) && bReadAll(f, v);
    }
    bool bReadLargeTraders(const C_Commodity& o, std::vector<T_LargeTraderRecord>& v) override {
        KIV::JPTOPisFile f(true);
        f.m_bExistingOnly = true;
        const auto& k = o.rLocator().tKey.abyKey;
        // The all-months series has its own file; a month contract its contract's.
        const bool bOpen = k[0] == 0xFF ? f.bOpen(k) : f.bOpenContract(k);
        return bOpen && bReadAll(f, v);
    }
    bool bReadOrderStat(const std::string& sCode, std::vector<T_OrderStatRecord>& v) override {
        KIV::IndexDayHisFile f(true);
        f.m_bExistingOnly = true;
        return f.bOpen(sCode.c_str()) && bReadAll(f, v);
    }
    bool bReadBlockVolume(const std::string& sCode, std::vector<T_BlockRecord>& v) override {
        KIV::BigVolDayHisFile f(true);
        f.m_bExistingOnly = true;
        return f.bOpen(sCode.c_str()) && bReadAll(f, v);
    }
    bool bReadFuturesInstWM(const C_Commodity& o, bool bWeek, std::vector<KIV::WMFutureJPRecord>& v) override {
        KIV::WMFutureHisJPFile f(true);
        f.m_bExistingOnly = true;
        return f.bOpen(nullptr, o.rLocator().tKey.abyKey, bWeek) && bReadAll(f, v);
    }
    bool bReadLargeTradersWM(const C_Commodity& o, bool bWeek, std::vector<KIV::WMFutureTOPJPRecord>& v) override {
        KIV::WMFutureTOPHisJPFile f(true);
        f.m_bExistingOnly = true;
        const auto& k = o.rLocator().tKey.abyKey;
        // The same split as in the day form: a key starting with 0xFF takes bOpenTLD, another key
        // takes bOpen.
        const bool bOpen = k[0] == 0xFF ? f.bOpenTLD(k, bWeek) : f.bOpen(k, bWeek);
        return bOpen && bReadAll(f, v);
    }
    bool bReadBlockVolumeWM(const std::string& sCode, bool bWeek, std::vector<KIV::WMBigVolRecord>& v) override {
        KIV::WMBigVolHisFile f(true);
        f.m_bExistingOnly = true;
        return f.bOpen(sCode.c_str(), bWeek) && bReadAll(f, v);
    }
    bool bReadOrderStatWM(const std::string& sCode, bool bWeek, std::vector<KIV::WMIndexRecord>& v) override {
        KIV::WMIndexHisFile f(true);
        f.m_bExistingOnly = true;
        return f.bOpen(sCode.c_str(), bWeek) && bReadAll(f, v);
    }
    bool bReadFuturesDays(const C_Commodity& o, std::vector<T_DayRecord>& v) override {
        KIV::TFEHisFile f(true);
        f.m_bExistingOnly = true;
        // The TAIEX and MSCI futures' files go by the code ("7000A"); the
        // futures download writes their days by the contract's key, as it
        // does every contract's, which the minute charts read: the days
        // there after the code file's last follow its own.
        if (o.bIsTwiFutures() || o.bIsTfeFutures()) {
            KIV::DayHisFile d(true);
            d.m_bExistingOnly = true;
            const bool bCode = d.bOpenNoMap(o.sGetCode().c_str()) && bReadAll(d, v);
            std::vector<T_DayRecord> vKey;
            // Without the key file the result rests on the code file alone. Otherwise one of the
            // two is enough, so a contract with only key-file days still loads.
            if (!f.bOpenFuture(o.rOwnKey()) || !bReadAll(f, vKey)) return bCode;
            // v.back() moves on with each push, so the days stay strictly ascending and none
            // appears twice. If the code file ends on day 19700 and the key file holds 19699,
            // 19700 and 19701, only 19701 is added.
            for (const T_DayRecord& r : vKey)
                if (v.empty() || r.m_Key > v.back().m_Key) v.push_back(r);
            return bCode || !vKey.empty();
        }
        const auto& k = o.rLocator().tKey;
        // An option series' file is its contract's folder and its strike with the call/put letter.
        if (o.bIsOption())
            return f.bOpenOption(k.abyKey, static_cast<int32_t>(k.dwValue4()), static_cast<char>(k.abyKey[8])) &&
                   bReadAll(f, v);
        return f.bOpenFuture(k.abyKey) && bReadAll(f, v);
    }
    bool bReadFloatDays(const C_Commodity& o, std::vector<T_FloatDayRecord>& v) override {
        KIV::DayFloatHisFile f(true);
        f.m_bExistingOnly = true;
        return f.bOpen(o.sGetCode().c_str(), o.rNameID().iID) && bReadAll(f, v);
    }
    bool bReadBigDays(const std::string& sCode, std::vector<T_BigDayRecord>& v) override {
        KIV::DayBigHisFile f(true);
        f.m_bExistingOnly = true;
        return f.bOpen(sCode.c_str()) && bReadAll(f, v);
    }
    bool bReadWeekMonth64(const std::string& sCode, bool bWeek, std::vector<KIV::WM64Record>& v) override {
        KIV::WMBigHisFile f(true);
        f.m_bExistingOnly = true;
        return f.bOpen(sCode.c_str(), bWeek) && bReadAll(f, v);
    }
    bool bLoadEvents(const std::string& sCode, C_ChartDivTranslate& r) override { return r.bLoad(sCode); }
    bool bDividendsAllowed() override { return g_tConfig.bDivUse; }
};

// Close, open, high and low of the stored integers over D; volume and volume / 100.
// The integers lie in packed records: they are copied out, never read in place.
void vSetFromStored(T_GRID_REC& b, const void* pStored, float D) {
    // The stored order is close, open, high, low, volume, not the usual open-first order. With D =
    // 100 a stored close of 12345 becomes 123.45; the volume is not divided by D.
    uint32_t a[5];
    std::memcpy(a, pStored, sizeof a);
    b.fClose = static_cast<float>(a[0]) / D;
    b.fOpen = static_cast<float>(a[1]) / D;
    b.fHigh = static_cast<float>(a[2]) / D;
    b.fLow = static_cast<float>(a[3]) / D;
    b.fVolume = static_cast<float>(a[4]);
    b.fVolume2 = static_cast<float>(a[4]) / 100.0f;
}

// The decimals are clamped to 0..6, so the divisor is never below 1: -1 gives 1, 2 gives 100, 9
// gives 1000000.
float fDivisor(int iDecimals) { return static_cast<float>(std::pow(10.0, iDecimals < 0 ? 0 : iDecimals > 6 ? 6 : iDecimals)); }

}  // namespace

// The table is loaded on first need. The output is set to false before anything can fail, so a
// caller that ignores the result still gets a defined value.
bool I_DayHistorySource::bIntlShowsVolume(const std::string& sSymbol, bool& bShowsVolume) {
    bShowsVolume = false;
    C_MappingTable& t = rMappingTable();
    if (!t.bLoaded() && !t.bLoad()) return false;
    bShowsVolume = t.bIntlIndexShowsVolume(sSymbol.c_str());
    return true;
}

// One object serves the documents that are given no source of their own. It is built on the first
// call and lives until the program ends, so a document may keep a plain pointer to it.
I_DayHistorySource& rHistoryFileSource() {
    static C_HistoryFileSource s;
    return s;
}

// The base class gets the key of the next larger period for its labels: years for kinds 2 and 6,
// months for the rest. A source passed in is not owned and must outlive the document.
C_DAY_DOC_MILD::C_DAY_DOC_MILD(const C_Commodity& o, int k, int n, I_DayHistorySource* pSource)
    : C_TEK_DOC(o, (k == 2 || k == 6) ? &iYearKey : &iMonthKey), m_pSource(pSource ? pSource : &rHistoryFileSource()) {
    m_bMarketIndex = bIsMarketIndexCommodity(m_oCommodity);
    m_pfnBarKey = (k == 1 || k == 5) ? &iWeekKey : (k == 2 || k == 6 || k == 7 || k == 8) ? &iMonthKey : &iDayKey;
    m_bQuarter = k == 7;
    m_bYear = k == 8;
    m_iKind = -1;
    m_iGroupSize = n < 1 ? 1 : n;
    if (m_bQuarter || m_bYear) {
        // Quarters and years are month bars in groups of 3 or 12. Setting k to 2 sends them down
        // the month path below, and m_iKind also becomes 2, so later code tells them apart by
        // m_bQuarter and m_bYear. The n passed in is not used for them.
        m_iGroupSize = m_bQuarter ? 3 : 12;
        m_pfnLabelKey = &iMonthKey;
        k = 2;
    }
    // Kinds 0 to 2 need a valid commodity. With an invalid one nothing is read and m_iKind stays
    // -1, yet vFinishLoad still runs and marks the empty document as loaded.
    const bool bLoads = ((k >= 0 && k <= 2) && m_oCommodity.bIsValid()) || k == 5 || k == 6;
    if (k < 0 || k > 6 || k == 3 || k == 4) {
        m_bLoaded = true;  // nothing to load, no title
        return;
    }
    m_bHasBlockVolume = bComputeHasBlockVolume() ? 1 : 0;
    if (bLoads && bIsOutsideMarket()) {
        m_iKind = k;
        vLoadOutsideMarket();
    } else if (bLoads) {
        m_iKind = k;
        m_iDecimals = iSettleDecimals();
        // Plain commodities have ready-made week and month files. Kinds 5 and 6, and commodities
        // that are not plain, are built from day records, so their side data is loaded per day and
        // merged by vGroup along with the prices.
        if ((k == 1 || k == 2) && bIsPlain()) {
            vLoadWeekMonth(k == 1);
            vLoadBlockVolumeWM(k == 1 ? 1 : 2);
            vLoadLongShortPowerWM(k == 1 ? 1 : 2);
        } else {
            vLoadDays(m_iDecimals);
            vLoadBlockVolume();
            vLoadFuturesInst();
            vLoadLargeTraders();
            vLoadLongShortPower();
        }
        // A period key other than the day's needs grouping even when n is 1, since that is what
        // turns day records into weeks or months.
        if (m_iGroupSize > 1 || m_pfnBarKey != &iDayKey) vGroup();
        if (k == 1 || k == 2 || k == 5 || k == 6) {
            const int iWM = (k == 1 || k == 5) ? 1 : 2;
            vLoadFuturesInstWM(m_iGroupSize, iWM);
            vLoadLargeTradersWM(m_iGroupSize, iWM);
        }
        // The load-time copy follows the grouping: one adjusted bar per bar.
        bBuildAdjusted();
    }
    // Must follow the grouping and come before the typed-in bars: it copies m_vRecords to
    // m_vHistory, which has to hold history bars only.
    vFinishLoad();
    // The bars the user typed in, as every refresh of a single-day document applies them.
    if (m_iKind >= 0 && m_pfnBarKey == &iDayKey && m_iGroupSize == 1) bApplySimulatedBars();
}

C_DAY_DOC_MILD::~C_DAY_DOC_MILD() = default;

// True exactly when both bReadsFuturesFile and bIsOutsideMarket are false. A condition added to
// either of those must be added here too, or the commodity would be read from the week or month
// file.
bool C_DAY_DOC_MILD::bIsPlain() const {
    const C_Commodity& c = m_oCommodity;
    return !(c.bIsTwiFutures() || c.bIsTfeFutures() || bIsNewStyle() || c.iGetOldKind() == 4 ||
             c.bIsIntlIndex() || c.bIsForex() || c.bIsIntlDaily());
}

bool C_DAY_DOC_MILD::bIsOutsideMarket() const {
    const C_Commodity& c = m_oCommodity;
    return c.bIsIntlIndex() || c.bIsForex() || c.bIsIntlDaily();
}

void C_DAY_DOC_MILD::vLoadOutsideMarket() {
    C_Commodity& c = m_oCommodity;
    const std::string sSymbol = c.sGetCode();
    // The trace lines lead with the commodity's name.
    const std::string sName = c.sGetName();
    if (c.bIsIntlDaily()) {
        m_iDecimals = 2;
    } else {
        const std::unique_ptr<I_DayBarInputs> p = pNewKernelDayBarInputs(c, false);
        // These decimals are not used for scaling here: the float records already hold prices.
        // Without kernel inputs they are 0.
        m_iDecimals = p ? static_cast<int>(p->llValue("小數位數")) : 0;
    }
    iBugOut(0, "[%s][%d]技術分析開檔,國際指數ID[%s]", sName.c_str(), m_iKind, sSymbol.c_str());
    bool bVolume = false;
    if (c.bIsIntlDaily()) {
        bVolume = true;
        iBugOut(0, "[%s] 國際原物料[%d][%s]顯示成交量", sName.c_str(), c.rNameID().iID, sSymbol.c_str());
    } else if (m_pSource->bIntlShowsVolume(sSymbol, bVolume)) {
        iBugOut(0, bVolume ? "[%s]SymbolId[%s] 顯示成交量" : "[%s]SymbolId[%s] 顯示成交金額", sName.c_str(),
                sSymbol.c_str());
    } else {
        // The source may have written to bVolume before it failed, so it is set back and the
        // turnover is shown.
        bVolume = false;
        iBugOut(0, "[%s] 找不到Mapping.TBL", sName.c_str());
    }
    const bool bHundreds = sSymbol == "TWO" || sSymbol == "TWI";
    std::vector<I_DayHistorySource::T_FloatDayRecord> v;
    m_pSource->bReadFloatDays(c, v);
    m_vRecords.clear();
    m_vRecords.reserve(v.size());
    for (const auto& r : v) {
        T_GRID_REC b;
        // Stamped at midnight, without the half day that the other loaders add. The grouping below
        // depends on this.
        b.lTime = static_cast<int32_t>(r.m_Key) * 86400;
        b.fClose = r.m_aValue[0];
        b.fOpen = r.m_aValue[1];
        b.fHigh = r.m_aValue[2];
        b.fLow = r.m_aValue[3];
        // The one volume field of the bar carries either value 4, the volume, or value 6, the
        // turnover, as decided above. For the two symbols tested by bHundreds it is then divided
        // by 100.
        b.fVolume = bVolume ? r.m_aValue[4] : r.m_aValue[6];
        if (bHundreds) b.fVolume /= 100.0f;
        m_vRecords.push_back(b);
        vRepairLastRecord(m_vRecords);
    }
    // A midnight stamp belongs to the day it starts: the keys end a period
    // on its last second.
    if (m_iGroupSize > 1 || m_pfnBarKey != &iDayKey) {
        // With the flag on, vGroup takes the key of the time plus one second: day 19723, stamped
        // 1704067200, is keyed as 1704067201. It is switched off again because the flag belongs to
        // these midnight stamps only.
        m_bKeyPlusOne = true;
        vGroup();
        m_bKeyPlusOne = false;
    }
}

bool C_DAY_DOC_MILD::bReadsFuturesFile() const {
    const C_Commodity& c = m_oCommodity;
    return c.bIsTwiFutures() || c.bIsTfeFutures() || bIsNewStyle() || c.iGetOldKind() == 4;
}

bool C_DAY_DOC_MILD::bIsNewStyle() const { return m_oCommodity.bIsDynamicLocator() || m_oCommodity.bIsOption(); }

int C_DAY_DOC_MILD::iSettleDecimals() {
    const std::string s = m_oCommodity.sGetCode();
    // A test on the start of the code: "7005A" matches, "17005" does not.
    const bool b7005 = s.rfind("7005", 0) == 0 || s.rfind("7006", 0) == 0;
    // Registered before the decimals are asked from the kernel; m_oEventPush holds the
    // registration for the life of the document.
    if (bIsNewStyle() && m_oCommodity.pGetKey()) m_oEventPush.vRegister(*m_oCommodity.pGetKey());
    if (bIsNewStyle() || m_oCommodity.iGetOldKind() == 4) {
        // The kernel's status column, as the live bars read it.
        const std::unique_ptr<I_DayBarInputs> p =
            m_fnLiveInputs ? m_fnLiveInputs(false) : pNewKernelDayBarInputs(m_oCommodity, false);
        const int d = p ? static_cast<int>(p->llValue("小數位數")) : 0;
        if (!m_oCommodity.bIsTwiFutures() && !m_oCommodity.bIsTfeFutures()) return d;
        // For the TAIEX and MSCI futures the kernel's figure counts only when it is 4. Otherwise
        // the code decides: a 7005 or 7006 code gives 3 and another code gives 2, even if the
        // kernel answered 0.
        return d == 4 ? 4 : b7005 ? 3 : 2;
    }
    if (b7005) return 3;
    return m_pSource->iNameDecimals(m_oCommodity);
}

void C_DAY_DOC_MILD::vLoadFuturesDays(int iDecimals) {
    std::vector<I_DayHistorySource::T_DayRecord> v;
    m_pSource->bReadFuturesDays(m_oCommodity, v);
    const float D = fDivisor(iDecimals);
    // The settlement price stands for the close in day documents of
    // contracts and new-style commodities when the window asks for it.
    const bool bSettle = m_pfnBarKey == &iDayKey &&
                         (bIsNewStyle() || m_oCommodity.iGetOldKind() == 4) && bShowSettlement();
    m_vRecords.clear();
    m_vRecords.reserve(v.size());
    for (const auto& r : v) {
        T_GRID_REC b;
        // Noon of the day. Day documents rely on this stamp when side data is matched by date and
        // when typed-in bars are placed.
        b.lTime = static_cast<int32_t>(r.m_Key) * 86400 + 43200;
        uint32_t a[8];  // copied out of the packed record
        static_assert(sizeof r.m_aValue >= sizeof a);
        std::memcpy(a, r.m_aValue, sizeof a);
        // Compared as a signed number, so zero or a negative value counts as no settlement and the
        // traded close stays.
        const bool bSettlement = bSettle && static_cast<int32_t>(a[7]) > 0;
        b.fClose = static_cast<float>(bSettlement ? a[7] : a[0]) / D;
        b.fOpen = static_cast<float>(a[1]) / D;
        // High and low are widened so that the bar still encloses its close. With a high of 18150,
        // a low of 18050 and a settlement of 18160, close and high become 18160 and the low stays
        // 18050.
        b.fHigh = static_cast<float>(bSettlement ? std::max(a[7], a[2]) : a[2]) / D;
        b.fLow = static_cast<float>(bSettlement ? std::min(a[7], a[3]) : a[3]) / D;
        b.fVolume = static_cast<float>(a[4]);
        b.fOpenInterest = static_cast<float>(a[6]);
        m_vRecords.push_back(b);
    }
}

void C_DAY_DOC_MILD::vLoadDays(int iDecimals) {
    if (bReadsFuturesFile()) {
        vLoadFuturesDays(iDecimals);
        return;
    }
    std::vector<I_DayHistorySource::T_DayRecord> v;
    m_pSource->bReadDays(m_oCommodity.sGetCode(), v);
    const float D = fDivisor(iDecimals);
    m_vRecords.clear();
    m_vRecords.reserve(v.size());
    for (const auto& r : v) {
        T_GRID_REC b;
        b.lTime = static_cast<int32_t>(r.m_Key) * 86400 + 43200;
        vSetFromStored(b, r.m_aValue, D);
        b.fAux1 = static_cast<float>(r.m_aValue[9]);
        b.fAux2 = static_cast<float>(r.m_aValue[10]);
        m_vRecords.push_back(b);
        // Runs after each push, while the new record is the last one and its predecessor is
        // already in place.
        vRepairLastRecord(m_vRecords);
    }
}

void C_DAY_DOC_MILD::vLoadWeekMonth(bool bWeek) {
    std::vector<KIV::WMRecord> v;
    m_pSource->bReadWeekMonth(m_oCommodity.sGetCode(), bWeek, v);
    const float D = fDivisor(m_pSource->iNameDecimals(m_oCommodity));
    m_vRecords.clear();
    m_vPeriodStarts.clear();
    for (const KIV::WMRecord& r : v) {
        T_GRID_REC b;
        // Noon of the day before m_sEndDay: an end day of 19730 gives noon of day 19729. The first
        // day is stamped at its own noon, without that step back.
        b.lTime = static_cast<int32_t>(r.m_sEndDay) * 86400 - 43200;
        vSetFromStored(b, r.m_aValue, D);
        m_vRecords.push_back(b);
        vRepairLastRecord(m_vRecords);
        // Kept in step with m_vRecords, one start per record read, so an index means the same bar
        // in both.
        m_vPeriodStarts.push_back(static_cast<int32_t>(r.m_sFirstDay) * 86400 + 43200);
    }
}

void C_DAY_DOC_MILD::vMergeDay(T_GRID_REC& a, const T_GRID_REC& t) {
    // vMerge changes a in place, so the old values are saved first. The listed fields are then set
    // to the plain sum, whatever vMerge made of them: 500 and 300 give 800. The other fields keep
    // vMerge's result.
    T_GRID_REC tBefore = a;
    a.vMerge(t);
    for (int i = 12; i <= 16; ++i) a.rField(i) = tBefore.fField(i) + t.fField(i);
    for (int i = 21; i <= 32; ++i) a.rField(i) = tBefore.fField(i) + t.fField(i);
}

// Compacts m_vRecords in place. Records with the same period key are merged into the last output
// bar; a new key moves m_iGroupPos on, and position 0 opens a new bar. The records must be in time
// order, since a key is compared only with the one before it. m_iGroupPos keeps the last bar's
// position afterwards.
void C_DAY_DOC_MILD::vGroup() {
    const T_PeriodKey f = m_pfnBarKey;
    size_t uOut = 0;
    bool bHave = false;
    int iLastKey = 0;
    for (size_t i = 0; i < m_vRecords.size(); ++i) {
        // A copy, because the output slots lie in the same vector. uOut never passes i, so no
        // unread record is overwritten.
        const T_GRID_REC r = m_vRecords[i];
        const int key = f(m_bKeyPlusOne ? r.lTime + 1 : r.lTime);
        if (bHave && i > 0 && key == iLastKey) {
            vMergeDay(m_vRecords[uOut - 1], r);
            continue;
        }
        iLastKey = key;
        if (m_bQuarter) {
            // The position comes from the calendar, not from counting, so a history that begins
            // inside a quarter still breaks at the right month. Keys with remainders 2, 0, 1, 2
            // get positions 1, 2, 0, 1 and give two bars: the first two months and the last two.
            const int m = key % 3;
            m_iGroupPos = m == 1 ? 0 : m == 2 ? 1 : 2;
        } else if (m_bYear) {
            // Remainder 1 is position 0 and starts a year; remainder 0 is position 11 and ends it.
            const int m = key % 12;
            m_iGroupPos = m == 0 ? 11 : m - 1;
        } else {
            // Counts from the first record: starting at -1 with a size of 3 the positions run 0,
            // 1, 2, 0. With a size of 1 the position is always 0, so each new key opens a bar.
            m_iGroupPos = m_iGroupPos + 1 >= m_iGroupSize ? 0 : m_iGroupPos + 1;
        }
        // bHave covers the very first record, which must open a bar even when its calendar
        // position is not 0.
        if (m_iGroupPos != 0 && bHave) {
            vMergeDay(m_vRecords[uOut - 1], r);
        } else {
            m_vRecords[uOut++] = r;
            bHave = true;
        }
    }
    m_vRecords.resize(uOut);
    // The starts were one per file record and no longer line up once several records share a bar.
    if (!m_vPeriodStarts.empty() && m_iGroupSize > 1) m_vPeriodStarts.clear();
}

void C_DAY_DOC_MILD::vFinishLoad() {
    if (m_iKind >= 0) {
        if (m_bQuarter) m_sTitle = "季  線";
        else if (m_bYear) m_sTitle = "年  線";
        else {
            const bool bDay = m_pfnBarKey == &iDayKey, bWeek = m_pfnBarKey == &iWeekKey;
            if (m_iGroupSize <= 1) m_sTitle = bDay ? "日  線" : bWeek ? "週  線" : "月  線";
            else {
                char sz[32];
                // The number is padded to two places, so 5 gives "5 日線" and 10 gives "10日線".
                std::snprintf(sz, sizeof sz, "%-2d%s", m_iGroupSize, bDay ? "日線" : bWeek ? "週線" : "月線");
                m_sTitle = sz;
            }
        }
    }
    m_sUnit = "日";
    m_bLoaded = true;
    m_iBaseCount = m_iLoadedCount = iGetRecordCount();
    m_lLastHisTime = m_vRecords.empty() ? 0 : m_vRecords.back().lTime;
    m_oLastHisRecord = m_vRecords.empty() ? T_GRID_REC{} : m_vRecords.back();
    m_vHistory = m_vRecords;
}

bool C_DAY_DOC_MILD::bBuildAdjusted() {
    // Cleared before the checks, so a refusal or a failed load leaves no stale copy behind.
    m_vAdjusted.clear();
    m_bHasAdjusted = 0;
    if (m_vRecords.empty() || !m_pSource->bDividendsAllowed()) return false;
    char sz[32];
    if (!m_pSource->bLoadEvents(m_oCommodity.szGetCodeText(sz, sizeof sz), m_oAdjuster)) return false;
    // The first bar's time is the reference for this copy; a time of 0 leaves the adjuster's own
    // value.
    if (m_vRecords.front().lTime != 0) m_oAdjuster.m_lRefTime = m_vRecords.front().lTime;
    for (const T_GRID_REC& r : m_vRecords) {
        T_GRID_REC out;
        m_oAdjuster.bTranslateRecord(r, out, m_pfnBarKey);
        m_vAdjusted.push_back(out);
    }
    m_bHasAdjusted = 1;
    return true;
}

int C_DAY_DOC_MILD::iNextEventIndex(int iBar) {
    const int n = iGetRecordCount();
    if (n == 0 || iBar < 0 || iBar >= n) return -1;
    T_GRID_REC t;
    if (!m_oAdjuster.bNextEvent(m_vRecords[static_cast<size_t>(iBar)], t)) return -1;
    // Finds the first bar at or after the event. An event on a day without trading lands on the
    // next bar; one later than the last bar gives -1.
    for (int i = 0; i < n; ++i)
        if (m_vRecords[static_cast<size_t>(i)].lTime >= t.lTime) return i;
    return -1;
}

bool C_DAY_DOC_MILD::bAdjustRecord(int iBar, const T_GRID_REC& tRecord, T_GRID_REC& tOut) {
    if (iBar < 0 || iBar >= iGetRecordCount()) return false;
    T_GRID_REC r = tRecord;
    // The bar's own time replaces the one passed in, so the adjustment is that of bar iBar. It is
    // worked out against the reference time last set by bBuildAdjusted, bBuildShown or
    // bSetAdjustReference.
    r.lTime = m_vRecords[static_cast<size_t>(iBar)].lTime;
    T_GRID_REC out;
    m_oAdjuster.bTranslateRecord(r, out, m_pfnBarKey);
    tOut = out;
    return true;
}

bool C_DAY_DOC_MILD::bBuildShown(int iReference, int iFirst, int iLast, std::vector<T_GRID_REC>& vOut) {
    const int n = iGetRecordCount();
    if (iReference < 0 || iFirst < 0 || iLast < 0 || iReference >= n || iFirst >= n || iLast >= n) return false;
    vOut.clear();
    // The reference stays in m_oAdjuster after the call and so also affects later bAdjustRecord
    // calls. A time of 0 leaves the old one. If iFirst is greater than iLast, vOut comes back
    // empty with a true result.
    if (const int32_t t = m_vRecords[static_cast<size_t>(iReference)].lTime) m_oAdjuster.m_lRefTime = t;
    for (int i = iFirst; i <= iLast; ++i) {
        T_GRID_REC out;
        m_oAdjuster.bTranslateRecord(m_vRecords[static_cast<size_t>(i)], out, m_pfnBarKey);
        vOut.push_back(out);
    }
    return true;
}

bool C_DAY_DOC_MILD::bSetAdjustReference(int iBar) {
    if (iBar < 0 || iBar >= iGetRecordCount()) return false;
    if (const int32_t t = m_vRecords[static_cast<size_t>(iBar)].lTime) m_oAdjuster.m_lRefTime = t;
    return true;
}

bool C_DAY_DOC_MILD::bIsReady() { return m_bLoaded && m_oCommodity.bIsValid(); }

int32_t C_DAY_DOC_MILD::iGetTimeAt(int iBar) const {
    return iBar >= 0 && iBar < iGetRecordCount() ? m_vRecords[static_cast<size_t>(iBar)].lTime : 0;
}

std::string C_DAY_DOC_MILD::sRocDateText(int32_t lTime) {
    // Widened to 64 bits before the time zone is added, so the sum cannot overflow. The ROC year
    // is the civil year less 1911: 5 March 2024 reads "113-0305", and 2005 gives "094".
    const N_Tek::T_CivilDate d = N_Tek::tCivilOf(static_cast<int64_t>(lTime) + N_Tek::kTimezoneBias);
    char sz[32];
    std::snprintf(sz, sizeof sz, "%03d-%02d%02d", d.iYear - 1911, d.iMonth, d.iDay);
    return sz;
}

std::string C_DAY_DOC_MILD::sGetBarDateText(int iBar) const {
    T_TimePos t;
    pPosToTime(&t, iBar);
    // A non-zero second is shown as a count, such as "+3", in place of a date.
    if (t.second != 0) return "+" + std::to_string(t.second);
    return sRocDateText(t.first);
}


// ---- simulated bars ---------------------------------------------------------

bool C_DAY_DOC_MILD::bSimulatedBarsOn() {
    C_IniRef oTek(sTaskFile("TEK.INI").c_str());
    if (!oTek.bUsable()) return false;
    const C_IniSection oSection(oTek, "通用/一般");
    return C_IniKey(oSection, "模擬K線").lReadInt() != 0;
}

std::vector<C_DAY_DOC_MILD::T_SimEntry> C_DAY_DOC_MILD::vReadSimulatedEntries() {
    std::vector<T_SimEntry> v;
    char szCode[32];
    std::string sCode = m_oCommodity.szGetCodeText(szCode, sizeof szCode);
    // The shortened code is used both to fetch the stored value and to read its rows, so the two
    // always agree.
    if (sCode.size() > 20) sCode.resize(20);
    const std::vector<N_Tek::T_SimStoredRow> vRows =
        N_Tek::vReadSimulatedRows(N_Tek::sReadSimulatedValue("日  線", sCode), sCode);
    for (size_t i = 0; i < vRows.size(); ++i) {
        const N_Tek::T_SimStoredRow& r = vRows[i];
        // The first row with an unreadable price ends the list, but the rows before it are still
        // returned. The loop below only finds the text to trace: strtod must use up the whole
        // string, so "12x" is rejected.
        if (!r.bPricesRead()) {
            std::string sBad;
            for (const std::string& p : r.asPrice) {
                char* pEnd = nullptr;
                std::strtod(p.c_str(), &pEnd);
                if (p.empty() || *pEnd != 0) {
                    sBad = p;
                    break;
                }
            }
            iBugOut(0, "[Tek] 模擬K線 of %s: entry %d, [%s] is no number; the entries from it on are left out",
                    sCode.c_str(), static_cast<int>(i + 1), sBad.c_str());
            return v;
        }
        T_SimEntry e;
        e.bInUse = r.sMarker == "ｏ";
        // Rows marked "X" are kept with bInUse false, so callers must test that flag. A row with
        // another marker is skipped.
        if (r.sMarker != "X" && !e.bInUse) continue;
        e.tBar.lTime = r.lSeconds;
        e.tBar.fClose = std::strtof(r.asPrice[0].c_str(), nullptr);
        e.tBar.fOpen = std::strtof(r.asPrice[1].c_str(), nullptr);
        e.tBar.fHigh = std::strtof(r.asPrice[2].c_str(), nullptr);
        e.tBar.fLow = std::strtof(r.asPrice[3].c_str(), nullptr);
        v.push_back(e);
    }
    return v;
}

bool C_DAY_DOC_MILD::bApplySimulatedBars() {
    if (!bSimulatedBarsOn()) return false;
    // True because the switch is on, although there is no bar to place the rows against.
    if (m_vRecords.empty()) return true;
    // A row takes the place of the bar of its day (a history bar at noon,
    // the row at 00:00 UTC+8: one bar for the day) or goes in by its day,
    // stamped at noon as the history's bars are; a later row of a day wins.
    for (const T_SimEntry& e : vReadSimulatedEntries()) {
        if (!e.bInUse) continue;
        const int32_t iDay = N_Tek::iSimBarDay(e.tBar.lTime);
        T_GRID_REC s = e.tBar;
        bool bDone = false;
        for (size_t i = 0; i < m_vRecords.size() && !bDone; ++i) {
            const int32_t iBarDay = N_Tek::iSimBarDay(m_vRecords[i].lTime);
            if (iBarDay == iDay) {
                s.lTime = m_vRecords[i].lTime;
                // The whole record is replaced, not just its prices; only the time stamp of the
                // old bar is kept.
                m_vRecords[i] = s;
                bDone = true;
            } else if (iBarDay > iDay) {
                // With bars on days 100 and 102, a row for day 101 goes in at index 1, stamped 101
                // x 86400 + 43200 = 8769600. A second row for day 101 then finds this bar and
                // replaces it.
                s.lTime = iDay * 86400 + 43200;
                m_vRecords.insert(m_vRecords.begin() + static_cast<std::ptrdiff_t>(i), s);
                bDone = true;
            }
        }
        if (!bDone) {
            s.lTime = iDay * 86400 + 43200;
            m_vRecords.push_back(s);
        }
    }
    return true;
}

// Reads the switch and the stored rows anew on each call. False means that a typed-in bar already
// holds the live bar's day; rows that are switched off do not count.
bool C_DAY_DOC_MILD::bAcceptLiveBar(const T_GRID_REC& tBar) {
    if (!bSimulatedBarsOn()) return true;
    const int32_t iDay = N_Tek::iSimBarDay(tBar.lTime);
    for (const T_SimEntry& e : vReadSimulatedEntries())
        if (e.bInUse && N_Tek::iSimBarDay(e.tBar.lTime) == iDay) return false;
    return true;
}
