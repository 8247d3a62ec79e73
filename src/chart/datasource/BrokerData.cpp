/*
 * Builds per-day buy and sell totals of brokers for one stock from SQLite stores, on background
 * threads, and lays them over the bars of a chart document. An array object owns its loader: its
 * load call stops the last run, hands over stock, shape, stores and mode in that order, and then
 * starts the thread. The main-force and group loads walk back from the newest stored day in
 * windows, gather records in a map keyed by day and publish the whole result after each step.
 * Published records sit behind a mutex and readers take copies, while a second mutex and a
 * condition variable tell waiters that the run has ended. A process-wide filter chooses one of
 * three main-force rules and its threshold.
 */
#include "chart/datasource/BrokerData.h"

#include "chart/view/DayTekScreen.h"
#include "decode/IntlDailyData.h"
#include "decode/SecondsCount.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/SQLiteDb.h"
#include "frame/ScreenHelpers.h"
#include "history/BrokerDateText.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <utility>

namespace {

// The source name in the loaders' trace lines.
constexpr const char* kSource = "Tek\\TEK_BRK";
constexpr const char* kTopPath = "his\\Broker\\TOP.DB";
constexpr const char* kVolPath = "his\\Broker\\StkVol.DB";
constexpr const char* kMiiPath = "his\\MII\\MII.DB";

// Guards the filter and its loaded flag together, since the loading code reads them from outside
// the thread that sets them.
std::mutex g_mFilter;
T_BrokerFilter g_tFilter;
bool g_bFilterLoaded = false;

// Reads the 4-byte record (little-endian fields); a short read fails.
bool bReadFilterFile(const std::string& sPath, T_BrokerFilter& t) {
    FILE* p = N_Platform::pOpenFile(sPath, "rb");
    if (!p) return false;
    unsigned char a[4];
    const size_t n = std::fread(a, 1, sizeof a, p);
    std::fclose(p);
    if (n != sizeof a) return false;
    // Bytes are joined low first, so the host's byte order does not matter: 0x02 0x01 gives 258.
    // The 16-bit cast restores the sign, so 0xFF 0xFF gives -1.
    t.nKind = static_cast<int16_t>(a[0] | (a[1] << 8));
    t.nValue = static_cast<int16_t>(a[2] | (a[3] << 8));
    return true;
}

// ---- the broker statistics' stand-in -----------------------------------------------

// A year of days: the history length while no broker statistics are loaded.
constexpr int kAbsentBrokerHistoryDays = 365;

// Lets callers use a reference without testing for null. Its answers lead to quiet ends: the
// cleared id list makes a group load stop, and the cleared name map makes sGetBrokerName fall back
// to the hex code.
class C_AbsentBrokerStatistics : public I_BrokerStatistics {
public:
    int iGetHisDefLength() override { return kAbsentBrokerHistoryDays; }
    void vGetBrokerGroupIds(std::vector<std::string>& v, int) override { v.clear(); }
    bool bLoadFloatShares() override { return false; }
    bool bFloatSharesLoaded() override { return false; }
    int iGetFloatShares(const std::string&) override { return 0; }
    void vLoadBrokerNames(std::map<std::string, std::string>& m) override { m.clear(); }
    bool bEditBrokerFilter(const std::string&, const std::string&) override { return false; }
};

// Not owned: nothing here deletes the object, so whoever attaches it must keep it alive while
// loader threads may still call it.
std::atomic<I_BrokerStatistics*> g_pStatistics{nullptr};
std::atomic<bool> g_bStatisticsTraced{false};

// ---- queries -------------------------------------------------------------------------

// A figure of the stores as the rules take it: a damaged store's NaN is 0
// and its huge numbers are held at 2^53, which floats and 64-bit sums hold.
double dHeldFigure(double d) {
    constexpr double kMax = 9007199254740992.0;
    // NaN is the one value unequal to itself. It is caught first because comparisons with NaN are
    // false, and the clamp would hand it through.
    if (!(d == d)) return 0;
    return std::clamp(d, -kMax, kMax);
}

// Shares of a row held in 32 bits, so that a whole-share count converts.
double dHeldShares(double d) { return std::clamp(dHeldFigure(d), -2147483647.0, 2147483647.0); }

// Clamped before the cast, since converting a double outside the 64-bit range is undefined. The
// fraction is dropped toward zero, so 2.9 gives 2.
int64_t llHeld(double d) {
    constexpr double kMax = 9007199254740992.0;
    if (!(d == d)) return 0;
    return static_cast<int64_t>(std::clamp(d, -kMax, kMax));
}

// The columns of a result by name.
class C_Columns {
public:
    // The name index is built once and the values are read from the statement's current row, so
    // one object serves the whole step loop. It must not outlive the statement. Names are
    // lowercased here and on lookup, and of two equal names the later column wins.
    explicit C_Columns(sqlite3_stmt* p) : m_p(p) {
        for (int i = 0; i < sqlite3_column_count(p); ++i) {
            const char* psz = sqlite3_column_name(p, i);
            std::string s = psz ? psz : "";
            for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            m_mIndex[s] = i;
        }
    }
    std::string sText(const char* pszName) const {
        const int i = iIndex(pszName);
        // A missing column and an SQL NULL both end as an empty string. The text is copied because
        // SQLite's pointer does not survive the next step.
        const unsigned char* psz = i < 0 ? nullptr : sqlite3_column_text(m_p, i);
        return psz ? reinterpret_cast<const char*>(psz) : std::string();
    }
    double dValue(const char* pszName) const {
        const int i = iIndex(pszName);
        return dHeldFigure(i < 0 ? 0.0 : sqlite3_column_double(m_p, i));
    }
    // Read as text and converted as a decimal number.
    double dFromText(const char* pszName) const { return dHeldFigure(std::strtod(sText(pszName).c_str(), nullptr)); }

private:
    int iIndex(const char* pszName) const {
        std::string s = pszName;
        for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        const auto it = m_mIndex.find(s);
        return it == m_mIndex.end() ? -1 : it->second;
    }
    sqlite3_stmt* m_p;
    std::map<std::string, int> m_mIndex;
};

// Every row of the statement with the values bound; the rows read.
int iEachRow(C_SQLiteDb& db, const std::string& sSql, const std::vector<std::string>& vValues,
             const std::function<void(const C_Columns&)>& fn) {
    // A statement that cannot be prepared yields 0, the same as an empty result, so callers cannot
    // tell the two apart.
    sqlite3_stmt* p = db.pPrepareBound(sSql.c_str(), vValues);
    if (!p) return 0;
    int n = 0;
    C_Columns c(p);
    // The loop ends on any result but a row, so rows delivered before an error still count.
    while (sqlite3_step(p) == SQLITE_ROW) {
        fn(c);
        ++n;
    }
    sqlite3_finalize(p);
    return n;
}

float fTruncated(float f) { return std::trunc(f); }

// The terms in 64 bits over shares held in 32: no product or difference of
// a damaged row wraps.
struct T_RowTerms {
    int64_t iNet = 0;       // shares
    int64_t iNetLots = 0;   // whole lots
    double dMoneyNet = 0;
};
// Each side is cut to whole lots before the subtraction, so lots and shares can disagree. With
// unit 1000, buying 1999 and selling 1000 nets 999 shares but 1 - 1 = 0 lots. Buying 2000 and
// selling 1999 nets 1 share but 1 lot.
T_RowTerms tTerms(double dBuy, double dSell, double dBuyMoney, double dSellMoney, int iUnit) {
    // The unit is a divisor below, so zero or less must be replaced first.
    if (iUnit <= 0) iUnit = 1000;
    dBuy = dHeldShares(dBuy);
    dSell = dHeldShares(dSell);
    T_RowTerms t;
    t.iNet = static_cast<int64_t>(dBuy - dSell);
    t.iNetLots = static_cast<int64_t>(dBuy) / iUnit - static_cast<int64_t>(dSell) / iUnit;
    t.dMoneyNet = dHeldFigure(dBuyMoney) / iUnit - dHeldFigure(dSellMoney) / iUnit;
    return t;
}

// The rules' unit: 1000 for none, as the loader takes it.
int iRuleUnit(const T_RuleInput& in) { return in.iUnit > 0 ? in.iUnit : 1000; }

// A null stop pointer means that the rules run to their end.
bool bStopped(const T_RuleInput& in) { return in.pStop && in.pStop->load(std::memory_order_acquire); }

// Walks the branch rows day by day: fnRow adds a row to the accumulators,
// fnClose stores a day.
struct T_Acc {
    float B = 0, S = 0, BM = 0, SM = 0;
};
// Rows of one date must be adjacent, which the loader's "order by Date" provides. A date that came
// back later would be closed twice, and the stores behind fnClose replace the earlier sum.
void vWalkDays(const T_RuleInput& in, const std::vector<T_TopRow>& vTop,
               const std::function<void(const T_TopRow&, T_Acc&)>& fnRow,
               const std::function<void(const std::string&, const T_Acc&)>& fnClose) {
    std::string sDay;
    bool bOpen = false;
    T_Acc a;
    for (const T_TopRow& r : vTop) {
        // Leaves without closing the open day, so a half-summed day is not stored.
        if (bStopped(in)) return;
        // The open flag keeps the first row from closing a day that never began.
        if (bOpen && r.sDate != sDay) {
            fnClose(sDay, a);
            a = T_Acc{};
        }
        sDay = r.sDate;
        bOpen = true;
        fnRow(r, a);
    }
    // The last day has no following row to close it.
    if (bOpen) fnClose(sDay, a);
}

// The day is assigned, not added to. Neighbouring main-force windows share their border day, so
// its second reading must replace the first instead of doubling it. Dealer figures have to be
// added after this, or they would be overwritten.
void vStoreTruncated(T_DayTotals& m, const std::string& sDate, const T_Acc& a) {
    const int d = lDateTextToDay(sDate);
    T_FLOAT_BRKDATA r;
    r.sDay = static_cast<int16_t>(d);
    r.fBuy = fTruncated(a.B);
    r.fSell = fTruncated(a.S);
    r.fBuyMoney = fTruncated(a.BM);
    r.fSellMoney = fTruncated(a.SM);
    m[d] = r;
}

// Finds or creates the day's record, so dealer figures have a place even on a day without branch
// rows. The reference stays valid while other days are inserted, because the container is a
// std::map.
T_FLOAT_BRKDATA& rDayEntry(T_DayTotals& m, int d) {
    auto it = m.find(d);
    if (it == m.end()) {
        T_FLOAT_BRKDATA r;
        r.sDay = static_cast<int16_t>(d);
        it = m.emplace(d, r).first;
    }
    return it->second;
}

bool bLessDay(const T_FLOAT_BRKDATA& a, const T_FLOAT_BRKDATA& b) {
    // A total order: day-0 records first, then ascending day.
    const bool za = a.sDay == 0, zb = b.sDay == 0;
    // Exactly one record has day 0, and that one goes first, even ahead of negative days.
    if (za != zb) return za;
    return a.sDay < b.sDay;
}

}  // namespace

// ---- filter, dates, statistics ------------------------------------------------------------

T_BrokerFilter tBrokerFilter() {
    // Copied under the lock, so kind and value belong to the same setting.
    std::lock_guard<std::mutex> g(g_mFilter);
    return g_tFilter;
}

bool bBrokerFilterLoaded() {
    std::lock_guard<std::mutex> g(g_mFilter);
    return g_bFilterLoaded;
}

void vSetBrokerFilter(const T_BrokerFilter& t) {
    std::lock_guard<std::mutex> g(g_mFilter);
    g_tFilter = t;
    // Marks the filter as loaded, so that a later vLoadBrokerFilter does not replace a filter set
    // by hand with the one on disk.
    g_bFilterLoaded = true;
}

void vLoadBrokerFilter() {
    if (bBrokerFilterLoaded()) return;
    T_BrokerFilter t;
    // The task file wins, and the system file is read only if the first cannot be read in full. If
    // both fail the flag stays clear, so the next load tries the disk again.
    if (bReadFilterFile(sTaskFile("FILTERF8.DAT"), t) || bReadFilterFile(sSystemFile("FILTER.DAT"), t)) vSetBrokerFilter(t);
}

void vResetBrokerFilter() {
    std::lock_guard<std::mutex> g(g_mFilter);
    g_tFilter = T_BrokerFilter{};
    // With the flag cleared, the next vLoadBrokerFilter reads the files again.
    g_bFilterLoaded = false;
}

float fFilterThreshold(const T_BrokerFilter& t) {
    // Kind 0 holds a share of the day's volume in ten-thousandths, raised by a small margin: a
    // value of 50 gives 0.005 + 0.000005 = 0.005005. For the other kinds the value is used as it
    // stands, as lots for kind 1 and as a count of places for kind 2.
    if (t.nKind == 0) return static_cast<float>(static_cast<double>(static_cast<float>(t.nValue) / 10000.0f) + 0.000005);
    return static_cast<float>(t.nValue);
}

// Passing c_str() picks the const char* overload, so this does not call itself.
int lDateTextToDay(const std::string& s) { return static_cast<int>(::lDateTextToDay(s.c_str())); }

std::string vFormatRocDate(int iDay) {
    // Compared in 16 bits, the width in which records hold their day, so 65535 matches as well as
    // -1.
    if (static_cast<int16_t>(iDay) == -1) return "模 擬 日";
    char sz[32] = {};
    N_Frame::vFormatIsoDate(iDay, sz, sizeof sz, true);
    return sz;
}

// The release store pairs with the acquire loads below: a thread that sees the pointer also sees
// the object fully built.
void vSetBrokerStatistics(I_BrokerStatistics* p) { g_pStatistics.store(p, std::memory_order_release); }

I_BrokerStatistics& rBrokerStatistics() {
    static C_AbsentBrokerStatistics s_absent;
    // Read once into a local, so that a detach on another thread between the test and the use
    // cannot turn it into null.
    I_BrokerStatistics* p = g_pStatistics.load(std::memory_order_acquire);
    if (p) return *p;
    vTraceAbsentBrokerStatistics();
    return s_absent;
}

void vTraceAbsentBrokerStatistics() {
    if (g_pStatistics.load(std::memory_order_acquire)) return;
    // The exchange lets one caller through, so the line is written once however many threads ask
    // for the statistics.
    if (!g_bStatisticsTraced.exchange(true))
        iBugOut(0,
                "[Tek] not attached: broker-branch statistics (HisDef.Dat, BRKDEF.DAT, INFO.DB, float shares): 365 "
                "days, no user groups, branch ids for names, no filter editor");
}

std::string sGetBrokerName(const std::map<std::string, std::string>& m, int iCode) {
    char sz[16];
    // Names are keyed by the code in upper-case hex without padding: 39424 looks up "9A00". An
    // unknown code or an empty name shows that same text.
    std::snprintf(sz, sizeof sz, "%X", static_cast<unsigned>(iCode));
    const auto it = m.find(sz);
    return it == m.end() || it->second.empty() ? std::string(sz) : it->second;
}

// ---- the main-force rules --------------------------------------------------------------

void vSumByVolumeShare(const T_RuleInput& in, const std::vector<T_TopRow>& vTop, const std::vector<T_DealerRow>& vDealers,
                       T_DayTotals& m) {
    // Without volumes no limit can be worked out, so the totals are left as they were.
    if (bStopped(in) || !in.pVolumes) return;
    const std::map<int, int64_t>& mVol = *in.pVolumes;
    // The limit is the day's volume times the share: 20000 with 0.005005 gives 100.1, so 100 net
    // lots fall short and 101 count. A day without a volume has no limit, and its rows are passed
    // over.
    auto limitOf = [&](const std::string& sDate, float& fLimit) {
        const auto it = mVol.find(lDateTextToDay(sDate));
        if (it == mVol.end()) return false;
        fLimit = static_cast<float>(it->second) * in.fThreshold;
        return true;
    };
    vWalkDays(
        in, vTop,
        [&](const T_TopRow& r, T_Acc& a) {
            float fLimit = 0;
            // The row is skipped but its day is already open in vWalkDays, so a day on which no
            // branch counts is still stored, with zero totals.
            if (!limitOf(r.sDate, fLimit)) return;
            const T_RowTerms t = tTerms(r.dBuy, r.dSell, r.dBuyMoney, r.dSellMoney, iRuleUnit(in));
            // The sign of the net shares picks the side, while the amount tested and added is in
            // whole lots.
            if (t.iNet > 0 && static_cast<float>(t.iNetLots) >= fLimit) {
                a.B += static_cast<float>(t.iNetLots);
                a.BM += static_cast<float>(t.dMoneyNet);
            } else if (t.iNet < 0 && static_cast<float>(-t.iNetLots) >= fLimit) {
                // The net is negative here, so subtracting it makes the sell total grow: -120 lots
                // add 120.
                a.S -= static_cast<float>(t.iNetLots);
                a.SM -= static_cast<float>(t.dMoneyNet);
            }
        },
        [&](const std::string& s, const T_Acc& a) { vStoreTruncated(m, s, a); });
    // Dealers come after the branch walk, because closing a day there replaces its record. Their
    // rows carry no money, so the money totals stay those of the branches.
    for (const T_DealerRow& r : vDealers) {
        if (bStopped(in)) return;
        float fLimit = 0;
        if (!limitOf(r.sDate, fLimit)) continue;
        const T_RowTerms t = tTerms(r.dBuy, r.dSell, 0, 0, iRuleUnit(in));
        // A dealer must exceed the limit, while a branch that just meets it already counts.
        if (t.iNet > 0 && static_cast<float>(t.iNetLots) > fLimit)
            rDayEntry(m, lDateTextToDay(r.sDate)).fBuy += static_cast<float>(t.iNetLots);
        else if (t.iNet < 0 && static_cast<float>(-t.iNetLots) > fLimit)
            rDayEntry(m, lDateTextToDay(r.sDate)).fSell -= static_cast<float>(t.iNetLots);
    }
}

void vSumByLots(const T_RuleInput& in, const std::vector<T_TopRow>& vTop, const std::vector<T_DealerRow>& vDealers,
                T_DayTotals& m) {
    if (bStopped(in)) return;
    // The threshold is in lots and is turned into shares to match iNet: 50 lots of 1000 make
    // 50000.
    const int64_t iLimit = llHeld(static_cast<double>(iRuleUnit(in)) * in.fThreshold);
    vWalkDays(
        in, vTop,
        [&](const T_TopRow& r, T_Acc& a) {
            const T_RowTerms t = tTerms(r.dBuy, r.dSell, r.dBuyMoney, r.dSellMoney, iRuleUnit(in));
            // Scaled to shares here and divided by the same unit below, which gives back iNetLots
            // exactly. The test uses net shares but the sum uses lots: buying 61000 and selling
            // 10999 nets 50001 shares, which passes a limit of 50000, and adds 61 - 10 = 51 lots.
            const int64_t iWhole = t.iNetLots * iRuleUnit(in);
            // The second test keeps a net of zero out of the buys when the limit is zero or below.
            if (t.iNet >= iLimit && t.iNet >= 1) {
                a.B += static_cast<float>(iWhole / iRuleUnit(in));
                a.BM += static_cast<float>(t.dMoneyNet);
            } else if (std::abs(t.iNet) >= iLimit && t.iNet < 0) {
                a.S -= static_cast<float>(iWhole / iRuleUnit(in));
                a.SM -= static_cast<float>(t.dMoneyNet);
            }
        },
        [&](const std::string& s, const T_Acc& a) { vStoreTruncated(m, s, a); });
    // Added on top of the stored branch totals, so this loop has to follow the walk. Here dealers
    // face the same test as branches.
    for (const T_DealerRow& r : vDealers) {
        if (bStopped(in)) return;
        const T_RowTerms t = tTerms(r.dBuy, r.dSell, 0, 0, iRuleUnit(in));
        const int64_t iWhole = t.iNetLots * iRuleUnit(in);
        if (t.iNet >= iLimit && t.iNet >= 1)
            rDayEntry(m, lDateTextToDay(r.sDate)).fBuy += static_cast<float>(iWhole / iRuleUnit(in));
        else if (std::abs(t.iNet) >= iLimit && t.iNet < 0)
            rDayEntry(m, lDateTextToDay(r.sDate)).fSell -= static_cast<float>(iWhole / iRuleUnit(in));
    }
}

void vSumTopN(const T_RuleInput& in, const std::vector<T_TopRow>& vTop, const std::vector<T_DealerRow>& vDealers,
              T_DayTotals& m) {
    if (bStopped(in)) return;
    // The threshold is a count of places in this rule, and its fraction is dropped. With zero or
    // less neither side picks anybody.
    const int64_t N = llHeld(in.fThreshold);
    struct T_Part {
        int64_t iKey;
        double dMoney;
    };
    std::map<int, T_Part> mDealer;
    for (const T_DealerRow& r : vDealers) {
        const T_RowTerms t = tTerms(r.dBuy, r.dSell, 0, 0, iRuleUnit(in));
        // One entry per day, so a second dealer row of the same date replaces the first. The money
        // is 0, so a dealer can take a place and add lots but never money.
        mDealer[lDateTextToDay(r.sDate)] = {t.iNetLots * iRuleUnit(in), 0.0};
    }
    std::vector<T_Part> vParts;
    std::string sDay;
    auto close = [&]() {
        // Sorted ascending by net shares in whole lots, so the biggest sellers stand in front and
        // the biggest buyers at the back. With keys 5000, -3000 and 2000 and N = 1, the day gets 5
        // lots bought and 3 sold.
        std::stable_sort(vParts.begin(), vParts.end(), [](const T_Part& a, const T_Part& b) { return a.iKey < b.iKey; });
        T_FLOAT_BRKDATA r;
        const int d = lDateTextToDay(sDay);
        r.sDay = static_cast<int16_t>(d);
        int64_t n = 0;
        // Stops at N or at the first key that is not positive, so a day with too few net buyers
        // uses those it has and never borrows sellers.
        for (auto it = vParts.rbegin(); it != vParts.rend() && n < N && it->iKey > 0; ++it, ++n) {
            r.fBuy += static_cast<float>(it->iKey / iRuleUnit(in));
            r.fBuyMoney += static_cast<float>(it->dMoney / iRuleUnit(in));
        }
        n = 0;
        for (auto it = vParts.begin(); it != vParts.end() && n < N && it->iKey < 0; ++it, ++n) {
            r.fSell += static_cast<float>(-(it->iKey / iRuleUnit(in)));
            r.fSellMoney += static_cast<float>(std::abs(it->dMoney) / iRuleUnit(in));
        }
        // Replaces any earlier record of the day, so the border day shared by two windows is not
        // doubled.
        m[d] = r;
        vParts.clear();
    };
    for (const T_TopRow& r : vTop) {
        if (bStopped(in)) return;
        // An empty list doubles as the sign that no day is open, which works because close()
        // clears it and each row adds a part.
        if (!vParts.empty() && r.sDate != sDay) close();
        if (vParts.empty()) {
            sDay = r.sDate;
            // The dealers of the day join at its first branch row.
            const auto it = mDealer.find(lDateTextToDay(sDay));
            if (it != mDealer.end()) vParts.push_back(it->second);
        }
        const T_RowTerms t = tTerms(r.dBuy, r.dSell, r.dBuyMoney, r.dSellMoney, iRuleUnit(in));
        // The money is kept undivided here and close() divides it by the unit. Rank depends on
        // lots alone, never on money.
        vParts.push_back({t.iNetLots * iRuleUnit(in), dHeldFigure(r.dBuyMoney) - dHeldFigure(r.dSellMoney)});
    }
    if (!vParts.empty()) close();
}

// The text holds placeholders only, and the ids are bound as values. Two ids end in "in (?, ?)".
// The caller turns back on an empty id list before asking for the query.
std::string sGroupQuery(size_t nIds) {
    std::string s =
        "select Date, sum(BuyStock) as BuyStock, sum(SellStock) as SellStock, sum(BuyMoney) as BuyMoney, "
        "sum(SellMoney) as SellMoney from TOP where Date >= ? and Date <= ? and Stockid = ? and BrokerId in (";
    for (size_t i = 0; i < nIds; ++i) s += i == 0 ? "?" : ", ?";
    s += ") group by Date order by Date";
    return s;
}

// ---- alignment --------------------------------------------------------------------------

T_BrkDocShape tShapeOf(const C_TEK_DOC& rDoc) {
    // Copies the bars, so that the loader thread aligns against its own set while the document
    // goes on changing.
    T_BrkDocShape t;
    t.iKind = rDoc.m_iKind;
    t.iLoadedCount = rDoc.m_iLoadedCount;
    t.vBars = rDoc.m_vRecords;
    return t;
}

void vAlignBrkRecords(std::vector<T_FLOAT_BRKDATA>& vOut, const T_BrkDocShape& rDoc,
                      const std::vector<T_FLOAT_BRKDATA>& vSource) {
    // The cursor is shared by reference with the reading function below, which gives out one
    // record per call and then reports the end. The source is read in its given order, and
    // iCollectRecords supplies it by ascending day.
    size_t k = 0;
    vAlignRecordsOver(
        vOut, rDoc.vBars, rDoc.iLoadedCount, rDoc.iKind == 3 || rDoc.iKind == 4,
        [&](T_FLOAT_BRKDATA& r) {
            if (k >= vSource.size()) return false;
            r = vSource[k++];
            return true;
        },
        [](T_FLOAT_BRKDATA& o, const T_FLOAT_BRKDATA& r) {
            // Merging adds the figures and keeps the later record's day.
            o.sDay = r.sDay;
            o.fBuy += r.fBuy;
            o.fSell += r.fSell;
            o.fBuyMoney += r.fBuyMoney;
            o.fSellMoney += r.fSellMoney;
        },
        [](const std::vector<T_FLOAT_BRKDATA>&) { return T_FLOAT_BRKDATA{}; });
}

// Walks the source like vAlignBrkRecords, but a merge takes over the later record whole instead of
// adding to the earlier one.
void vAlignBrokerCounts(std::vector<T_BROKER_NO>& vOut, const T_BrkDocShape& rDoc, const std::vector<T_BROKER_NO>& vSource) {
    size_t k = 0;
    vAlignRecordsOver(
        vOut, rDoc.vBars, rDoc.iLoadedCount, rDoc.iKind == 3 || rDoc.iKind == 4,
        [&](T_BROKER_NO& r) {
            if (k >= vSource.size()) return false;
            r = vSource[k++];
            return true;
        },
        [](T_BROKER_NO& o, const T_BROKER_NO& r) { o = r; },
        [](const std::vector<T_BROKER_NO>&) { return T_BROKER_NO{}; });
}

// ---- the broker loader ---------------------------------------------------------------------

C_TekBrkDataPro::C_TekBrkDataPro(C_DAY_TEK_DOC* pDoc, C_BRK_AUTO_ARRAY* pArray)
    : m_pTop(std::make_unique<C_SQLiteDb>()), m_pMii(std::make_unique<C_SQLiteDb>()), m_pDoc(pDoc), m_pArray(pArray) {}

C_TekBrkDataPro::~C_TekBrkDataPro() {
    // The thread must have ended before the stores are closed, since it reads from them.
    vStop();
    vCloseStores();
    // The document's arrival flag is left alone: another loader may just
    // have set it, and only the view clears it after its recompute.
}

void C_TekBrkDataPro::vCloseStores() {
    for (C_SQLiteDb* p : {m_pTop.get(), m_pMii.get()})
        if (p->bIsOpen()) {
            // Ends the transaction begun in vOpenStores. Stores that are not open are skipped, so
            // closing twice does no harm.
            p->iExec("COMMIT");
            p->vClose();
        }
    m_bOpen.store(false, std::memory_order_release);
}

// Call with the thread stopped: apart from the window list, the members reset here have no lock.
// The filter is copied, so a change made during a run waits for the next load and all windows of
// one run follow the same rule.
void C_TekBrkDataPro::vSetStock(const std::string& sStock, C_BRK_AUTO_ARRAY* pArray) {
    m_tFilter = tBrokerFilter();
    m_sStock = sStock;
    m_iUnit = GetStockUnitCurrency(sStock).iUnit;
    if (m_iUnit <= 0) m_iUnit = 1000;
    if (pArray) m_pArray = pArray;
    m_mVolumes.clear();
    m_mTotals.clear();
    m_vHandOver.clear();
    // Makes the next run start again with the step that loads nothing.
    m_bFirstStep = false;
    std::lock_guard<std::mutex> g(m_mWindows);
    m_vWindows.clear();
}

void C_TekBrkDataPro::vOpenStores() {
    vCloseStores();
    if (!m_pTop->bOpen(kTopPath, true)) {
        iBugOut(0, "Open TOP.DB Error [%s][%d] ", kSource, __LINE__);
        return;
    }
    // Both stores open or neither does, so m_bOpen stands for the pair.
    if (!m_pMii->bOpen("his\\MII\\Mii.DB", true)) {
        m_pTop->vClose();
        iBugOut(0, "Open MII.DB Error [%s][%d] ", kSource, __LINE__);
        return;
    }
    m_bOpen.store(true, std::memory_order_release);
    // One transaction spans the run in each store, so once reading has begun the windows see the
    // same state even if the store is updated meanwhile.
    m_pTop->iExec("BEGIN");
    m_pMii->iExec("BEGIN");
    std::string sMax, sMin;
    iEachRow(*m_pTop, "select * from DBInfo", {}, [&](const C_Columns& c) {
        sMax = c.sText("MaxDate");
        sMin = c.sText("MinDate");
    });
    m_iNewest = lDateTextToDay(sMax);
    m_iOldest = lDateTextToDay(sMin);
    const int L = rBrokerStatistics().iGetHisDefLength();
    // Limits the history to L days with both ends counted: with a newest day of 1000 and L = 365,
    // the oldest becomes 636.
    if (L < m_iNewest - m_iOldest) m_iOldest = m_iNewest - L + 1;
    // The window starts out empty at the newest day, and the steps move it back from there.
    m_iWindowEnd = m_iWindowStart = m_iNewest;
}

void C_TekBrkDataPro::vSetMode(int iCode) {
    // -1 selects the main-force rules, and any other code selects one broker, the dealers or a
    // group.
    m_iMode = iCode == -1 ? 1 : 2;
    char sz[16] = {};
    // The code becomes upper-case hex text, and bLoadBrokerCode later reads that text as decimal:
    // code 2457 turns into "999", which stands for the dealers there.
    if (iCode != -1) std::snprintf(sz, sizeof sz, "%X", static_cast<unsigned>(iCode));
    m_sCode = sz;
    if (m_sCode.size() > 4) m_sCode.resize(4);  // at most four characters
}

std::vector<std::pair<int, int>> C_TekBrkDataPro::vWindows() const {
    std::lock_guard<std::mutex> g(m_mWindows);
    return m_vWindows;
}

void C_TekBrkDataPro::vRun() {
    constexpr const char* kName = "C_TekBrkDataPro";
    try {
        vTraceRunning(kName);
        // A short start delay, so that a quick change of stock or chart does
        // not start a load; bounded by its sleeps whatever the clock does.
        const uint32_t dwStart = N_Platform::dwGetTickCount();
        for (int i = 0; i < 33 && !bStopFlag() && !N_Platform::bTickElapsed(N_Platform::dwGetTickCount(), dwStart, 33); ++i)
            N_Platform::vSleep(1);
        m_bDone.store(false, std::memory_order_release);
        if (m_iMode == 1) {
            // Each step publishes its own result, so the body is empty. The walk ends at the
            // oldest day or at the first window without branch rows.
            while (!bStopFlag() && bStepMainForce()) {
            }
            m_mVolumes.clear();
            m_mTotals.clear();
            vCloseStores();
        } else {
            // The dealers and a single branch finish in one step, while a group goes on window by
            // window.
            while (!bStopFlag() && bStepBrokerCode(m_sCode.c_str())) {
            }
        }
        // Set before the arrival flag is raised, so that a view answering that flag finds the run
        // already done.
        m_bDone.store(true, std::memory_order_release);
        if (m_pDoc) m_pDoc->vSetDataArrived();
        vTraceOutRun(kName);
    } catch (...) {
        // The flags stay clear: a waiting chart ends on the thread's end.
        iBugOut(0, "[Thread Exception] C_TekBrkDataPro[%s][%d]", kSource, __LINE__);
    }
    // Outside the try block, so that waiters are released after an exception too.
    if (m_pArray) m_pArray->vRunEnded();
}

bool C_TekBrkDataPro::bStepMainForce() {
    // The new window ends on the day the last one began. From 1000 the loads cover 910 to 1000,
    // then 820 to 910. The shared day is read twice, which is why the rules assign a day's branch
    // totals.
    m_iWindowEnd = m_iWindowStart;
    if (!m_bFirstStep) {
        m_bFirstStep = true;
        // The first call loads nothing and just asks for another step.
        return true;
    }
    m_iWindowStart = m_iWindowEnd - 90;
    if (!bLoadWindow(vFormatRocDate(m_iWindowStart), vFormatRocDate(m_iWindowEnd))) return false;
    vHandOver();
    return true;
}

int C_TekBrkDataPro::iCollectRecords() {
    m_vHandOver.clear();
    // Map order gives ascending days, as the alignment needs. The list is rebuilt from all totals
    // so far, not just from the last window.
    for (const auto& [d, r] : m_mTotals) m_vHandOver.push_back(r);
    m_iReadIndex = 0;
    return static_cast<int>(m_vHandOver.size());
}

void C_TekBrkDataPro::vHandOver() {
    iCollectRecords();
    std::vector<T_FLOAT_BRKDATA> v;
    // Each hand-over covers the whole result so far, because publishing replaces the array's
    // records instead of adding to them.
    vAlignBrkRecords(v, m_tShape, m_vHandOver);
    if (m_pArray) m_pArray->vPublish(std::move(v));
    if (m_pDoc) m_pDoc->vSetDataArrived();
}

bool C_TekBrkDataPro::bLoadWindow(const std::string& sStartText, const std::string& sEndText) {
    if (sStartText.empty() || sEndText.empty()) return false;
    const int iStart = lDateTextToDay(sStartText), iEnd = lDateTextToDay(sEndText);
    // A window wholly before the oldest day ends the walk.
    if (iEnd < m_iOldest) return false;
    // A window that straddles the oldest day is cut to start on it.
    const std::string sStart = vFormatRocDate(std::max(m_iOldest, iStart)), sEnd = vFormatRocDate(iEnd);
    {
        // Other threads may ask for the window list during a run. The window is noted before the
        // read, so the list also holds windows that turn out empty.
        std::lock_guard<std::mutex> g(m_mWindows);
        m_vWindows.emplace_back(std::max(m_iOldest, iStart), iEnd);
    }
    if (!m_bOpen.load(std::memory_order_acquire)) return false;
    std::vector<T_TopRow> vTop;
    std::vector<T_DealerRow> vDealers;
    iEachRow(*m_pTop,
             "select Date, BrokerId, BuyStock, SellStock, BuyMoney, SellMoney from TOP where Stockid = ? and Date >= ? "
             "and Date <= ? order by Date",
             {m_sStock, sStart, sEnd}, [&](const C_Columns& c) {
                 vTop.push_back({c.sText("Date"), c.sText("BrokerId"), c.dValue("BuyStock"), c.dValue("SellStock"),
                                 c.dValue("BuyMoney"), c.dValue("SellMoney")});
             });
    iEachRow(*m_pMii,
             "select Date, StockId, BuyDEALER as BuyStock, SellDEALER as SellStock from MII where StockId = ? and "
             "Date >= ? and Date <= ? order by Date",
             {m_sStock, sStart, sEnd},
             [&](const C_Columns& c) { vDealers.push_back({c.sText("Date"), c.dValue("BuyStock"), c.dValue("SellStock")}); });
    // The branch rows make the window; a stock the dealers did not trade
    // in it has no dealer rows and its branches count all the same.
    if (vTop.empty()) return false;
    // Only the volume-share rule needs volumes, and they are read once for all windows. If the
    // read brings nothing, the next window tries again.
    if (m_tFilter.nKind == 0 && m_mVolumes.empty()) vLoadStockVolumes(m_sStock);
    m_fThreshold = fFilterThreshold(m_tFilter);
    // Carries a stop that was already asked for into the rules, which test it before they touch
    // the totals.
    m_bStopRules.store(bStopFlag(), std::memory_order_release);
    T_RuleInput in;
    in.iUnit = m_iUnit;
    in.fThreshold = m_fThreshold;
    in.pVolumes = &m_mVolumes;
    in.pStop = &m_bStopRules;
    switch (m_tFilter.nKind) {
        case 0: vSumByVolumeShare(in, vTop, vDealers, m_mTotals); break;
        case 1: vSumByLots(in, vTop, vDealers, m_mTotals); break;
        case 2: vSumTopN(in, vTop, vDealers, m_mTotals); break;
        // An unknown kind is traced and adds nothing, and the walk still goes on.
        default: iBugOut(0, "[%s][%d]", kSource, __LINE__); break;
    }
    return true;
}

void C_TekBrkDataPro::vLoadStockVolumes(const std::string& sStock) {
    C_SQLiteDb db;
    if (!db.bOpen(kVolPath, true)) {
        iBugOut(0, "Open StkVol.DB Error [%s][%d] ", kSource, __LINE__);
        return;
    }
    db.iExec("BEGIN");
    iEachRow(db, "select Date, StockVol from StkVol where StockId = ?", {sStock}, [&](const C_Columns& c) {
        // The value was held within 2^53 on reading, so the cast cannot overflow.
        m_mVolumes[lDateTextToDay(c.sText("Date"))] = static_cast<int64_t>(c.dValue("StockVol"));
    });
    db.iExec("COMMIT");
}

bool C_TekBrkDataPro::bStepBrokerCode(const char* pszCode) {
    if (!pszCode) return false;
    const bool b = bLoadBrokerCode(pszCode);
    // Published whatever the load returned, because for the dealers and for a single branch false
    // means finished, not failed.
    iCollectRecords();
    std::vector<T_FLOAT_BRKDATA> v;
    vAlignBrkRecords(v, m_tShape, m_vHandOver);
    if (m_pArray) m_pArray->vPublish(std::move(v));
    if (m_pDoc) m_pDoc->vSetDataArrived();
    if (!b) {
        vCloseStores();
        return false;
    }
    return true;
}

bool C_TekBrkDataPro::bLoadBrokerCode(const char* pszCode) {
    // Reads the hex text as decimal up to its first letter: "9A00" gives 9 and is loaded as a
    // plain branch.
    const int n = std::atoi(pszCode);
    if (n == 999) {
        vLoadDealers(m_sStock);
        return false;
    }
    if (n >= 990 && n <= 998) return bLoadBrokerGroup(n, m_sStock);
    // The code goes on as text, because the store is searched for the id as written.
    vLoadOneBroker(m_sStock, pszCode);
    return false;
}

void C_TekBrkDataPro::vLoadDealers(const std::string& sStock) {
    C_SQLiteDb db;
    if (!db.bOpen(kMiiPath, true)) {
        iBugOut(0, "Open MII.DB Error [%s][%d] ", kSource, __LINE__);
        return;
    }
    db.iExec("BEGIN");
    iEachRow(db, "select Date, BuyDEALER, SellDEALER from MII where StockId = ? order by Date", {sStock},
             [&](const C_Columns& c) {
                 const int d = lDateTextToDay(c.sText("Date"));
                 T_FLOAT_BRKDATA r;
                 r.sDay = static_cast<int16_t>(d);
                 // Divided as floats and not cut to whole lots, unlike the main-force rules: 1500
                 // shares with unit 1000 give 1.5. The money fields stay at their defaults.
                 r.fBuy = static_cast<float>(c.dValue("BuyDEALER")) / static_cast<float>(m_iUnit);
                 r.fSell = static_cast<float>(c.dValue("SellDEALER")) / static_cast<float>(m_iUnit);
                 m_mTotals[d] = r;
             });
    db.iExec("COMMIT");
}

// Reads all stored days of the branch in one query, without windows and without the history limit.
void C_TekBrkDataPro::vLoadOneBroker(const std::string& sStock, const std::string& sCode) {
    C_SQLiteDb db;
    if (!db.bOpen(kTopPath, true)) {
        iBugOut(0, "Open TOP.DB Error [%s][%d] ", kSource, __LINE__);
        return;
    }
    db.iExec("BEGIN");
    const float u = static_cast<float>(m_iUnit);
    iEachRow(db,
             "select Date, BuyStock, SellStock, BuyMoney, SellMoney from TOP where Stockid = ? and BrokerId = ? order by "
             "Date",
             {sStock, sCode}, [&](const C_Columns& c) {
                 const int d = lDateTextToDay(c.sText("Date"));
                 T_FLOAT_BRKDATA r;
                 r.sDay = static_cast<int16_t>(d);
                 r.fBuy = static_cast<float>(c.dValue("BuyStock")) / u;
                 r.fSell = static_cast<float>(c.dValue("SellStock")) / u;
                 r.fBuyMoney = static_cast<float>(c.dValue("BuyMoney")) / u;
                 r.fSellMoney = static_cast<float>(c.dValue("SellMoney")) / u;
                 m_mTotals[d] = r;
             });
    db.iExec("COMMIT");
}

bool C_TekBrkDataPro::bLoadBrokerGroup(int iGroup, const std::string& sStock) {
    // Moves back in the same overlapping windows as bStepMainForce, with the first call again
    // loading nothing. Returning true asks for another step.
    m_iWindowEnd = m_iWindowStart;
    if (!m_bFirstStep) {
        m_bFirstStep = true;
        return true;
    }
    m_iWindowStart = m_iWindowEnd - 90;
    if (m_iWindowEnd < m_iOldest) return false;
    std::vector<std::string> vIds;
    rBrokerStatistics().vGetBrokerGroupIds(vIds, iGroup);
    // With no ids there is nothing to sum, so the walk ends before a query is made.
    if (vIds.empty()) return false;
    C_SQLiteDb db;
    if (!db.bOpen(kTopPath, true)) {
        iBugOut(0, "Open TOP.DB Error [%s] [%d]", kSource, __LINE__);
        return false;
    }
    const int iStart = std::max(m_iOldest, m_iWindowStart);
    {
        std::lock_guard<std::mutex> g(m_mWindows);
        m_vWindows.emplace_back(iStart, m_iWindowEnd);
    }
    // The order must follow the placeholders of sGroupQuery: start, end, stock, then the ids.
    std::vector<std::string> vValues{vFormatRocDate(iStart), vFormatRocDate(m_iWindowEnd), sStock};
    vValues.insert(vValues.end(), vIds.begin(), vIds.end());
    db.iExec("BEGIN");
    const float u = static_cast<float>(m_iUnit);
    const int n = iEachRow(db, sGroupQuery(vIds.size()), vValues, [&](const C_Columns& c) {
        const int d = lDateTextToDay(c.sText("Date"));
        T_FLOAT_BRKDATA r;
        r.sDay = static_cast<int16_t>(d);
        r.fBuy = static_cast<float>(c.dFromText("BuyStock")) / u;
        r.fSell = static_cast<float>(c.dFromText("SellStock")) / u;
        r.fBuyMoney = static_cast<float>(c.dFromText("BuyMoney")) / u;
        r.fSellMoney = static_cast<float>(c.dFromText("SellMoney")) / u;
        // Each row is already the group's sum for its day, so assigning it keeps the shared border
        // day from being doubled.
        m_mTotals[d] = r;
    });
    db.iExec("COMMIT");
    // A window without rows ends the walk, even if older days hold some.
    return n > 0;
}

// ---- the broker array ------------------------------------------------------------------------

C_BRK_AUTO_ARRAY::C_BRK_AUTO_ARRAY(C_DAY_TEK_DOC* pDoc, int iCode) : C_DISCARDABLE_ARRAY(pDoc), m_iCode(iCode) {
    m_pLoader = std::make_unique<C_TekBrkDataPro>(pDoc, this);
}

// The loader goes first, while the mutexes and the condition variable still exist, because its
// thread publishes and reports its end through them.
C_BRK_AUTO_ARRAY::~C_BRK_AUTO_ARRAY() { m_pLoader.reset(); }

void C_BRK_AUTO_ARRAY::vLoad() {
    // The setters below change members that the thread reads without a lock, so the old run must
    // be over first.
    m_pLoader->vStop();
    // A reload (a new filter) shows nothing of the last one's records.
    vPublish({});
    std::string sCode = m_pDoc ? m_pDoc->m_oCommodity.sGetCode() : std::string();
    if (sCode.size() > 21) sCode.resize(21);
    // Must come before vSetStock, which takes the loader's copy of the filter.
    vLoadBrokerFilter();
    m_pLoader->vSetStock(sCode, this);
    if (m_pDoc) m_pLoader->vSetShape(tShapeOf(*m_pDoc));
    m_pLoader->vOpenStores();
    m_pLoader->vSetMode(m_iCode);
    {
        // Cleared before the start: a quick thread could otherwise report its end first, and
        // clearing the flag afterwards would leave waiters asleep for good.
        std::lock_guard<std::mutex> g(m_mRun);
        m_bRunEnded = false;
    }
    if (!m_pLoader->bStart()) {
        iBugOut(0, "[Tek] C_TekBrkDataPro: the loader thread cannot be made");
        // Without a thread nobody else would report the end, so waiters are released here.
        vRunEnded();
    }
    I_BrokerStatistics& r = rBrokerStatistics();
    // Runs on the calling thread while the loader is already at work.
    if (!r.bFloatSharesLoaded()) r.bLoadFloatShares();
    m_iFloatShares = r.iGetFloatShares(sCode);
}

void C_BRK_AUTO_ARRAY::vRunEnded() {
    // The flag changes under the mutex, so a waiter cannot miss the notice between testing the
    // flag and going to sleep.
    std::lock_guard<std::mutex> g(m_mRun);
    m_bRunEnded = true;
    m_cvRun.notify_all();
}

bool C_BRK_AUTO_ARRAY::bLoaderEnded() const {
    // The cast is needed because locking changes the mutex while this method is const.
    std::lock_guard<std::mutex> g(const_cast<std::mutex&>(m_mRun));
    return m_bRunEnded;
}

void C_BRK_AUTO_ARRAY::vWaitLoaderDone() {
    std::unique_lock<std::mutex> g(m_mRun);
    // Testing the flag covers false wake-ups and a run that ended before the wait. Calling this
    // from the loader thread would block forever, since that thread has yet to report its end.
    m_cvRun.wait(g, [this] { return m_bRunEnded; });
}

std::vector<T_FLOAT_BRKDATA> C_BRK_AUTO_ARRAY::vSnapshot() const {
    // Readers get a copy and can use it while the loader publishes again.
    std::lock_guard<std::mutex> g(m_mRecords);
    return m_vRecords;
}

void C_BRK_AUTO_ARRAY::vPublish(std::vector<T_FLOAT_BRKDATA>&& v) {
    std::lock_guard<std::mutex> g(m_mRecords);
    // The swap keeps the lock short: the old records move to the caller's vector and are freed
    // after the lock is gone.
    m_vRecords.swap(v);
}

// ---- the branch-count loader and array --------------------------------------------------------

C_TekBrkNoPro::C_TekBrkNoPro(C_DAY_TEK_DOC* pDoc, C_BRK_BROKENO_ARRAY* pArray)
    : m_pDoc(pDoc), m_pTop(std::make_unique<C_SQLiteDb>()), m_pArray(pArray) {}

C_TekBrkNoPro::~C_TekBrkNoPro() {
    // The thread uses the store, so it is stopped before the store is closed.
    vStop();
    m_pTop->vClose();
}

void C_TekBrkNoPro::vRun() {
    constexpr const char* kName = "C_TekBrkNoPro";
    try {
        vTraceRunning(kName);
        m_bDone.store(false, std::memory_order_release);
        if (m_mBarDays.empty()) {
            m_bDone.store(true, std::memory_order_release);
            // This early return skips the call at the end of the method, so waiters are released
            // here.
            m_pArray->vRunEnded();
            return;
        }
        // Opened for the run, not with the document: most documents never
        // show the counts.
        if (!m_pTop->bIsOpen() && !m_pTop->bOpen(kTopPath, true))
            iBugOut(0, "Open TOP.DB Error [%s][%d] ", kSource, __LINE__);
        // The keys are ordered, so the first and the last are the oldest and the newest bar day.
        const int iMin = m_mBarDays.begin()->first;
        int iEnd = m_mBarDays.rbegin()->first, iStart = iEnd - 90;
        std::vector<T_FLOAT_BRKDATA> v;
        // The walk goes on past windows without rows and ends once it is older than the oldest
        // bar, or on a stop or an unopened store.
        while (!bStopFlag() && iEnd >= iMin && m_pTop->bIsOpen()) {
            const size_t n0 = v.size();
            iEachRow(*m_pTop,
                     "select Date, BrokerId, BuyStock, SellStock from TOP where Stockid = ? and Date >= ? and Date <= ?",
                     {m_sCode, vFormatRocDate(iStart), vFormatRocDate(iEnd)}, [&](const C_Columns& c) {
                         // One record per branch row, so a day occurs as often as it has rows. The
                         // figures stay in shares and are not divided by the unit.
                         T_FLOAT_BRKDATA r;
                         r.sDay = static_cast<int16_t>(lDateTextToDay(c.sText("Date")));
                         r.fBuy = static_cast<float>(c.dValue("BuyStock"));
                         r.fSell = static_cast<float>(c.dValue("SellStock"));
                         v.push_back(r);
                     });
            if (v.size() > n0) {
                // Sorted privately, then published whole.
                std::stable_sort(v.begin(), v.end(), bLessDay);
                // A copy is published, because the private list keeps growing with later windows.
                m_pArray->vPublish(std::vector<T_FLOAT_BRKDATA>(v));
                if (m_pDoc) m_pDoc->vSetDataArrived();
            }
            // These windows must not overlap, because rows are appended and a shared day would be
            // held twice. After 910 to 1000 comes 819 to 909, and the start is cut at the oldest
            // bar day.
            iEnd = iStart - 1;
            iStart = std::max(iMin, iEnd - 90);
        }
        m_bDone.store(true, std::memory_order_release);
        if (m_pDoc) m_pDoc->vSetDataArrived();
        vTraceOutRun(kName);
    } catch (...) {
        iBugOut(0, "[Thread Exception] C_TekBrkNoPro[%s][%d]", kSource, __LINE__);
    }
    // Reached after an exception as well, so a waiting chart is not left hanging.
    m_pArray->vRunEnded();
}

C_BRK_BROKENO_ARRAY::C_BRK_BROKENO_ARRAY(C_DAY_TEK_DOC* pDoc) : C_DISCARDABLE_ARRAY(pDoc) {
    m_pLoader = std::make_unique<C_TekBrkNoPro>(pDoc, this);
}

// The loader is ended first, because its thread still uses this object's locks and records.
C_BRK_BROKENO_ARRAY::~C_BRK_BROKENO_ARRAY() { m_pLoader.reset(); }

void C_BRK_BROKENO_ARRAY::vLoad() {
    // Stopped first because the code text is changed below without a lock, and because a late
    // publish would bring back records of the last run.
    m_pLoader->vStop();
    if (m_pDoc) {
        m_pLoader->m_sCode = m_pDoc->m_oCommodity.sGetCode();
        if (m_pLoader->m_sCode.size() > 21) m_pLoader->m_sCode.resize(21);
    }
    {
        std::lock_guard<std::mutex> g(m_mRecords);
        m_vRecords.clear();
    }
    {
        std::lock_guard<std::mutex> g(m_mRun);
        // Cleared before the start, so that the end of a quick run is not overwritten.
        m_bRunEnded = false;
    }
    if (!m_pLoader->bStart()) {
        iBugOut(0, "[Tek] C_TekBrkNoPro: the loader thread cannot be made");
        vRunEnded();
    }
}

void C_BRK_BROKENO_ARRAY::vRunEnded() {
    // Held for the change, so that a waiter about to sleep does not miss the notice.
    std::lock_guard<std::mutex> g(m_mRun);
    m_bRunEnded = true;
    m_cvRun.notify_all();
}

bool C_BRK_BROKENO_ARRAY::bLoaderEnded() const {
    std::lock_guard<std::mutex> g(const_cast<std::mutex&>(m_mRun));
    return m_bRunEnded;
}

void C_BRK_BROKENO_ARRAY::vWaitLoaderDone() {
    std::unique_lock<std::mutex> g(m_mRun);
    m_cvRun.wait(g, [this] { return m_bRunEnded; });
}

std::vector<T_FLOAT_BRKDATA> C_BRK_BROKENO_ARRAY::vSnapshot() const {
    std::lock_guard<std::mutex> g(m_mRecords);
    return m_vRecords;
}

void C_BRK_BROKENO_ARRAY::vPublish(std::vector<T_FLOAT_BRKDATA>&& v) {
    std::lock_guard<std::mutex> g(m_mRecords);
    m_vRecords.swap(v);
}

// ---- the document's arrays ------------------------------------------------------------------

C_BRK_AUTO_ARRAY* pBrkArrayOf(C_TEK_DOC* pDoc, int iCode) {
    // A null document or one of another type gives null here, and so does a code without an array.
    auto* p = dynamic_cast<C_DAY_TEK_DOC*>(pDoc);
    if (!p) return nullptr;
    // find is used because operator[] would insert an empty entry for an unknown code.
    const auto it = p->m_mBrokerArrays.find(iCode);
    return it == p->m_mBrokerArrays.end() ? nullptr : dynamic_cast<C_BRK_AUTO_ARRAY*>(it->second.get());
}

C_BRK_BROKENO_ARRAY* pBrokerNoArrayOf(C_TEK_DOC* pDoc) {
    auto* p = dynamic_cast<C_DAY_TEK_DOC*>(pDoc);
    return p ? dynamic_cast<C_BRK_BROKENO_ARRAY*>(p->m_pBrokerNoArray.get()) : nullptr;
}

std::unique_ptr<C_DOC_DATA_ARRAY> pNewBrkArray(C_DAY_TEK_DOC& rDoc, int iCode) {
    // If the object's memory cannot be had, the result is an empty pointer instead of an
    // exception, and vAddBrkArray tests for it.
    return std::unique_ptr<C_DOC_DATA_ARRAY>(new (std::nothrow) C_BRK_AUTO_ARRAY(&rDoc, iCode));
}

void vAddBrkArray(C_DAY_TEK_DOC& rDoc, int iCode) {
    // An array that already exists is kept, with its records and any running load.
    if (rDoc.m_mBrokerArrays.count(iCode)) return;
    if (std::unique_ptr<C_DOC_DATA_ARRAY> p = pNewBrkArray(rDoc, iCode)) rDoc.m_mBrokerArrays[iCode] = std::move(p);
}

void vMakeBrokerArrays(C_DAY_TEK_DOC& rDoc) {
    vAddBrkArray(rDoc, -1);
    // If the main broker is also -1, the array made above is kept and no second one is added.
    vAddBrkArray(rDoc, rDoc.m_iMainBroker);
    // Unlike the arrays in the map, this one is replaced on each call, and destroying the old one
    // stops its loader.
    rDoc.m_pBrokerNoArray.reset(new (std::nothrow) C_BRK_BROKENO_ARRAY(&rDoc));
}
