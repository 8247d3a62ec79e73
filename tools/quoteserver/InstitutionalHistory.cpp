/*
 * Generates daily institutional net trades for stocks and daily positions for index futures as
 * seeded random walks, then turns them into the files and stores that carry them. vStock and
 * vFuturesPositions are the two sources: vQsdFile and bWriteAll format the stocks' days,
 * bWriteFutures, vFuOpRows and vLargeTraders the futures' days, and sFoqFile, sTlFile and
 * bWriteFuturesStores pack the rows of the last two. The walks are not cached: a call reseeds and
 * walks again from the first kept day, so the outputs agree with each other for one seed, universe
 * and day list. The kept days must be ascending, because lookups by day are binary searches.
 */
#include "quoteserver/InstitutionalHistory.h"

#include "download/FileArrReader.h"
#include "foundation/DyTableDataFileIO.h"
#include "foundation/FolderUtil.h"
#include "download/TeleHistory.h"
#include "history/HisKinds.h"
#include "quoteserver/HistoryMaker.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace N_QuoteServer {

namespace {

// A SplitMix64 generator: the state grows by a fixed odd constant and the output is a mix of it,
// so a start value fixes the whole sequence. Adding, dropping or reordering a draw shifts all
// values after it in that walk.
struct T_Stream {
    uint64_t u;
    uint64_t uNext() {
        uint64_t z = (u += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // The shift keeps the top 53 bits, which a double holds exactly, and the divisor is 2^53, so
    // the result is at least 0 and below 1.
    double dUnit() { return static_cast<double>(uNext() >> 11) / 9007199254740992.0; }
};

#pragma pack(push, 1)
// The record as bWriteAll hands it to the file writer, raw from memory: 2 bytes of day and three
// 4-byte nets. Without the packing the compiler would normally pad after the day and the size
// would be 16 instead of 14.
struct T_JpRecord {
    int16_t sDay;
    int32_t al[3];
};
#pragma pack(pop)
static_assert(sizeof(T_JpRecord) == 14);

}  // namespace

// Keeps the last iDays of the trading days, or all of them when there are fewer; a negative iDays
// counts as 0 and leaves no days, which makes the generators return empty results.
C_InstitutionalHistory::C_InstitutionalHistory(const C_Universe& rUniverse, uint32_t dwSeed,
                                               const std::vector<int>& vTradingDays, int iDays)
    : m_rUniverse(rUniverse), m_dwSeed(dwSeed) {
    const size_t n = std::min(vTradingDays.size(), static_cast<size_t>(std::max(iDays, 0)));
    m_vDays.assign(vTradingDays.end() - static_cast<std::ptrdiff_t>(n), vTradingDays.end());
}

// The stock's walk over all kept days, oldest first, in the groups' order foreign, trust, dealer.
// It is empty for an emerging-market stock or without days. iStock is not range-checked, so it
// must be a valid index into the universe's stocks.
std::vector<T_InstitutionalDay> C_InstitutionalHistory::vStock(int iStock) const {
    const T_UniverseStock& s = m_rUniverse.vStocks()[static_cast<size_t>(iStock)];
    std::vector<T_InstitutionalDay> v;
    if (s.byMarket == kMarketEmerging || m_vDays.empty()) return v;
    // The seed fills the high half and a constant mixed with the stock's index the low half, so
    // each stock has a sequence of its own and its figures don't depend on which stocks were asked
    // for before.
    T_Stream r{(static_cast<uint64_t>(m_dwSeed) << 32) ^ 0x4A500000u ^ static_cast<uint64_t>(iStock)};
    // The floor of 50 keeps a stock with little or no daily volume from having nets that all round
    // to 0.
    const double dVolume = std::max(s.iDailyVolume, 50);
    // Shares of the day's volume: foreign investors trade most, trusts least.
    const double adShare[3] = {0.20, 0.04, 0.08};
    double adBias[3];
    // Each group starts with a leaning between -0.2 and 0.2 toward selling or buying.
    for (double& d : adBias) d = (r.dUnit() - 0.5) * 0.4;
    for (int iDay : m_vDays) {
        T_InstitutionalDay t;
        t.iDay = iDay;
        int32_t* ap[3] = {&t.lForeign, &t.lTrust, &t.lDealer};
        for (int k = 0; k < 3; ++k) {
            // The leaning drifts by at most 0.05 a day and stays within 0.6 either way, so a group
            // tends to buy or sell for several days running.
            adBias[k] = std::clamp(adBias[k] + (r.dUnit() - 0.5) * 0.1, -0.6, 0.6);
            // The day's noise of up to 0.6 either way comes on top of the leaning. With a volume
            // of 1000, a foreign leaning of 0.1 and noise of 0.3, the net is 1000 * 0.20 * 0.4 =
            // 80.
            const double d = dVolume * adShare[k] * (adBias[k] + (r.dUnit() - 0.5) * 1.2);
            *ap[k] = static_cast<int32_t>(std::lround(d));
        }
        v.push_back(t);
    }
    return v;
}

namespace {

// Writes the low iBytes bytes of u, lowest first. It does not grow the vector, so uAt + iBytes
// must lie within its size.
void vPutQsdLe(std::vector<uint8_t>& v, size_t uAt, uint32_t u, int iBytes) {
    for (int i = 0; i < iBytes; ++i) v[uAt + static_cast<size_t>(i)] = static_cast<uint8_t>(u >> (8 * i));
}

// One record: a group's net n becomes a turnover t bought and sold besides
// it (t + n bought, t sold for a positive n), with up to 999 shares each.
std::vector<uint8_t> vQsdRecord(uint16_t wCode, uint16_t wKind, const int64_t (&allNet)[3], T_Stream& r) {
    // The 40 bytes are the code and kind words at 0 and 2, three buy and sell pairs of 4 bytes
    // each from 4 to 27, and three pairs of 2-byte odd-share counts from 28 to 39.
    std::vector<uint8_t> v(40, 0);
    vPutQsdLe(v, 0, wCode, 2);
    vPutQsdLe(v, 2, wKind, 2);
    for (int k = 0; k < 3; ++k) {
        const int64_t n = allNet[k];
        // The turnover is half the net's size plus a draw of 0 to 39, so both sides are
        // non-negative and buy less sell gives the net again. A net of -100 with a draw of 7 gives
        // 57 bought and 157 sold.
        const int64_t t = static_cast<int64_t>((n < 0 ? -n : n) / 2 + static_cast<int64_t>(r.uNext() % 40));
        const int64_t llBuy = t + std::max<int64_t>(n, 0), llSell = t + std::max<int64_t>(-n, 0);
        vPutQsdLe(v, 4 + 8 * static_cast<size_t>(k), static_cast<uint32_t>(llBuy), 4);
        vPutQsdLe(v, 8 + 8 * static_cast<size_t>(k), static_cast<uint32_t>(llSell), 4);
        vPutQsdLe(v, 28 + 4 * static_cast<size_t>(k), static_cast<uint32_t>(r.uNext() % 1000), 2);
        vPutQsdLe(v, 30 + 4 * static_cast<size_t>(k), static_cast<uint32_t>(r.uNext() % 1000), 2);
    }
    return v;
}

}  // namespace

// One day's records of one market: a record for each of its stocks that has that day, then one
// with their sums. A day outside the kept ones gives an empty result rather than a file without
// records.
std::vector<uint8_t> C_InstitutionalHistory::vQsdFile(int iDay, bool bOtc) const {
    if (!std::binary_search(m_vDays.begin(), m_vDays.end(), iDay)) return {};
    const uint8_t byMarket = bOtc ? kMarketOtc : kMarketListed;
    T_Stream r{(static_cast<uint64_t>(m_dwSeed) << 32) ^ 0x51534400u ^ static_cast<uint64_t>(iDay) ^ (bOtc ? 1u : 0u)};
    std::vector<std::vector<uint8_t>> vRecords;
    // The sums are 64 bits wide so that adding up many stocks' 32-bit nets cannot overflow here;
    // vQsdRecord stores the low 32 bits of the buy and sell figures.
    int64_t allIndex[3] = {};
    for (size_t i = 0; i < m_rUniverse.vStocks().size(); ++i) {
        const T_UniverseStock& s = m_rUniverse.vStocks()[i];
        if (s.byMarket != byMarket) continue;
        // The stock's whole walk is made again and one day picked from it, since a day's value
        // depends on all the draws before it. This keeps the record in step with what bWriteAll
        // writes for the same day.
        for (const T_InstitutionalDay& d : vStock(static_cast<int>(i)))
            if (d.iDay == iDay) {
                const int64_t allNet[3] = {d.lForeign, d.lTrust, d.lDealer};
                for (int k = 0; k < 3; ++k) allIndex[k] += allNet[k];
                vRecords.push_back(vQsdRecord(s.wCode, byMarket, allNet, r));
            }
    }
    // The market's record comes last because its sums are complete only after the loop, and its
    // own draws then follow those of the stocks.
    vRecords.push_back(vQsdRecord(bOtc ? 0x2000 : 0x1000, 95, allIndex, r));
    return W_DyTableDataFileIO::vImage(vRecords, sTeleDayText(iDay).c_str());
}

// Writes one file for each stock that has a walk. The first failure ends the run: iFiles then
// holds the number written so far, and those files stay in place. fnError may be empty.
bool C_InstitutionalHistory::bWriteAll(int& iFiles, const std::function<void(const std::string&)>& fnError) const {
    iFiles = 0;
    if (!bMakeDirectoryTree("JP\\")) {
        if (fnError) fnError("JP: the folder cannot be made");
        return false;
    }
    for (size_t i = 0; i < m_rUniverse.vStocks().size(); ++i) {
        const std::vector<T_InstitutionalDay> vDays = vStock(static_cast<int>(i));
        if (vDays.empty()) continue;
        std::vector<T_JpRecord> v;
        // The day is narrowed to 16 bits, so day numbers must stay at or below 32767.
        for (const T_InstitutionalDay& d : vDays) v.push_back({static_cast<int16_t>(d.iDay), {d.lForeign, d.lTrust, d.lDealer}});
        const std::string sPath = "JP\\" + m_rUniverse.vStocks()[i].sCode + ".JP";
        if (!bWriteLinearFileArr(sPath, v.data(), static_cast<int>(v.size()), static_cast<int>(sizeof(T_JpRecord)))) {
            if (fnError) fnError(sPath + ": institutional file");
            return false;
        }
        ++iFiles;
    }
    return true;
}

// The product's walk over the kept days, oldest first; the arrays are indexed foreign, trusts,
// dealers. A product for which sIndexFuturesCode gives no code has no walk, and callers take the
// empty result as a sign to skip it.
std::vector<T_FuturesPositionDay> C_InstitutionalHistory::vFuturesPositions(int iProduct) const {
    std::vector<T_FuturesPositionDay> v;
    const T_FuturesProduct& p = m_rUniverse.vFuturesProducts()[static_cast<size_t>(iProduct)];
    if (sIndexFuturesCode(p).empty() || m_vDays.empty()) return v;
    T_Stream r{(static_cast<uint64_t>(m_dwSeed) << 32) ^ 0x464F5100u ^ static_cast<uint64_t>(iProduct)};
    // The market's open interest about one day's contracts (TX trades the most).
    const double dVolume = p.sCode == "TX" ? 90000.0 : 20000.0;
    double dOpen = dVolume * (1.0 + 0.2 * r.dUnit());
    // Foreign investors hold the largest positions, trusts the smallest.
    const double adShare[3] = {0.25, 0.03, 0.08};
    double adOpen[3];
    // The starting position lies anywhere between fully short and fully long of the group's share
    // of the open interest.
    for (int k = 0; k < 3; ++k) adOpen[k] = dOpen * adShare[k] * (r.dUnit() - 0.5) * 2;
    double dTop5 = 0.26, dTop10 = 0.40;
    for (int iDay : m_vDays) {
        T_FuturesPositionDay t;
        t.iDay = iDay;
        // Open interest moves by at most 2% a day and stays between 0.6 and 1.6 times the
        // product's volume.
        dOpen = std::clamp(dOpen * (1.0 + 0.04 * (r.dUnit() - 0.5)), dVolume * 0.6, dVolume * 1.6);
        t.lOpenInterest = static_cast<int32_t>(std::lround(dOpen));
        for (int k = 0; k < 3; ++k) {
            // Each day's net trade pulls the position back toward flat now and then.
            const double dLimit = dOpen * adShare[k];
            // A random trade of up to 15% of the limit, less 5% of the position held. With open
            // interest of 100000 the foreign limit is 25000; holding 20000 and drawing 0.75 gives
            // 1875 - 1000 = 875 traded.
            const double d = dLimit * (0.3 * (r.dUnit() - 0.5)) - adOpen[k] * 0.05;
            const int32_t lTraded = static_cast<int32_t>(std::lround(d));
            t.alTraded[k] = lTraded;
            // The limit follows the day's open interest, so the position is clamped again each
            // day, even when the trade itself was small.
            adOpen[k] = std::clamp(adOpen[k] + lTraded, -dLimit, dLimit);
            t.alOpen[k] = static_cast<int32_t>(std::lround(adOpen[k]));
        }
        dTop5 = std::clamp(dTop5 + 0.01 * (r.dUnit() - 0.5), 0.18, 0.34);
        // The ten largest hold at least 0.08 more of the market than the five largest. As dTop5
        // ends at 0.34, the lower bound is at most 0.42 and stays under 0.55, which std::clamp
        // requires.
        dTop10 = std::clamp(dTop10 + 0.01 * (r.dUnit() - 0.5), dTop5 + 0.08, 0.55);
        const double dLongShare = 0.5 + 0.3 * (r.dUnit() - 0.5);
        // The long share lies between 0.35 and 0.65. With open interest of 100000, a top-five
        // share of 0.26 and a long share of 0.6, this gives 15600 long and 10400 short.
        t.lTop5Long = static_cast<int32_t>(std::lround(dOpen * dTop5 * dLongShare));
        t.lTop5Short = static_cast<int32_t>(std::lround(dOpen * dTop5 * (1 - dLongShare)));
        // The ten include the five, so only the difference of the shares is added. Carrying on
        // with a top-ten share of 0.40, 8400 more makes 24000 long, and the ten's figures are not
        // below the five's.
        t.lTop10Long = t.lTop5Long + static_cast<int32_t>(std::lround(dOpen * (dTop10 - dTop5) * dLongShare));
        t.lTop10Short = t.lTop5Short + static_cast<int32_t>(std::lround(dOpen * (dTop10 - dTop5) * (1 - dLongShare)));
        v.push_back(t);
    }
    return v;
}

// Writes, for each product with a walk, two day files and then their week and month files. The day
// files are written and closed before the others are opened and rebuilt; keep that order.
bool C_InstitutionalHistory::bWriteFutures(int& iFiles, const std::function<void(const std::string&)>& fnError) const {
    iFiles = 0;
    // Reports and returns false, so that a failing step can leave with a single return statement.
    auto bFail = [&](const std::string& s) {
        if (fnError) fnError(s);
        return false;
    };
    const auto& vProducts = m_rUniverse.vFuturesProducts();
    for (size_t i = 0; i < vProducts.size(); ++i) {
        const std::vector<T_FuturesPositionDay> vDays = vFuturesPositions(static_cast<int>(i));
        if (vDays.empty()) continue;
        const T_FuturesProduct& p = vProducts[i];
        // The near-month series' key: month code 0xFF, the product's code word and route.
        uint8_t abKey[11] = {0xFF, static_cast<uint8_t>(p.wIndex), static_cast<uint8_t>(p.wIndex >> 8), p.byRoute};
        const std::string sId = sIndexFuturesCode(p) + "A";
        // The records' order: foreign investors, dealers, trusts traded, then
        // their open interest in the same order; the five, then the ten
        // largest traders' long and short, and the market's open interest.
        std::vector<KIV::CommonInt32Record<short, 6>> vInst;
        std::vector<KIV::CommonInt32Record<short, 5>> vTop;
        for (const T_FuturesPositionDay& d : vDays) {
            KIV::CommonInt32Record<short, 6> a;
            a.m_Key = static_cast<int16_t>(d.iDay);
            // The walk's order is foreign, trusts, dealers, while the file wants dealers second;
            // hence the indexes 0, 2, 1.
            const int32_t al[6] = {d.alTraded[0], d.alTraded[2], d.alTraded[1], d.alOpen[0], d.alOpen[2], d.alOpen[1]};
            std::copy(al, al + 6, a.m_aValue);
            vInst.push_back(a);
            KIV::CommonInt32Record<short, 5> b;
            b.m_Key = static_cast<int16_t>(d.iDay);
            const int32_t ab[5] = {d.lTop5Long, d.lTop5Short, d.lTop10Long, d.lTop10Short, d.lOpenInterest};
            std::copy(ab, ab + 5, b.m_aValue);
            vTop.push_back(b);
        }
        KIV::JPFutureHisFile inst(false);
        // A write that takes fewer records than it was given counts as a failure too.
        if (!inst.bOpen(abKey) || inst.iWrite(vInst.data(), static_cast<uint32_t>(vInst.size())) != static_cast<int>(vInst.size()))
            return bFail(sId + ": futures institutional day file");
        inst.vClose();
        KIV::JPTOPisFile top(false);
        if (!top.bOpen(abKey) || top.iWrite(vTop.data(), static_cast<uint32_t>(vTop.size())) != static_cast<int>(vTop.size()))
            return bFail(sId + ": large-trader day file");
        top.vClose();
        for (bool bWeek : {true, false}) {
            KIV::WMFutureHisJPFile w(false);
            if (!w.bOpen(sId.c_str(), abKey, bWeek) || !w.bRebuild(abKey))
                return bFail(sId + ": futures institutional week or month file");
            w.vClose();
            KIV::WMFutureTOPHisJPFile t(false);
            if (!t.bOpenTLD(abKey, bWeek) || !t.bRebuild(abKey)) return bFail(sId + ": large-trader week or month file");
            t.vClose();
        }
        // Two day files plus a pair for each of week and month. The count rises only after all six
        // succeeded, so after a failure it covers whole products and leaves out files already
        // written for the failing one.
        iFiles += 6;
    }
    return true;
}

namespace {

// The product names of the exchange's statistics by the terminal's codes 7000-7003.
// The groups in the statistics' order, with their index in T_FuturesPositionDay (foreign, trusts, dealers).
const struct {
    const char* pszName;
    int iGroup;
} kFuturesStatGroups[3] = {{"自營商", 2}, {"投信", 1}, {"外資", 0}};

// Splits a number read as year * 10000 + month * 100 + day into zero-padded text with slashes.
std::string sStatDate(int iDay) {
    const int32_t l = C_HistoryMaker::iDateOf(iDay);
    char sz[16];
    std::snprintf(sz, sizeof sz, "%04d/%02d/%02d", static_cast<int>(l / 10000), static_cast<int>(l / 100 % 100),
                  static_cast<int>(l % 100));
    return sz;
}

// A group's row from its net lots traded and held: long and short around
// the net, values at a contract's worth in thousand NT$.
T_FuOpJPRow tStatRow(int iDay, const char* pszProduct, const char* pszGroup, int32_t lTraded, int32_t lOpen,
                     int32_t lWorth, int32_t lTurnover) {
    T_FuOpJPRow r;
    r.iDay = iDay;
    r.sProduct = pszProduct;
    r.sIdentity = pszGroup;
    // Half the net's size plus a fixed turnover goes on both sides, and the net is added to one of
    // them. A net of -100 traded with a turnover of 300 gives 350 long and 450 short.
    const int32_t lBase = std::abs(lTraded) / 2 + lTurnover;
    const int32_t lHeld = std::abs(lOpen) / 2 + lTurnover * 2;
    const int32_t al[6] = {lBase + std::max(lTraded, 0), lBase + std::max(-lTraded, 0), lTraded,
                           lHeld + std::max(lOpen, 0),   lHeld + std::max(-lOpen, 0),   lOpen};
    // Each lot count is followed by its value: slots 0 to 5 hold long, short and net traded, 6 to
    // 11 the same for held. The values are 32-bit products, so lots times worth must stay below
    // 2^31.
    for (int k = 0; k < 3; ++k) {
        r.alValue[2 * k] = al[k];
        r.alValue[2 * k + 1] = al[k] * lWorth;
        r.alValue[6 + 2 * k] = al[3 + k];
        r.alValue[6 + 2 * k + 1] = al[3 + k] * lWorth;
    }
    return r;
}

}  // namespace

// Gives an empty string, not null, for a product outside the table.
const char* pszFuturesStatName(const T_FuturesProduct& p) {
    static const struct {
        const char* pszCode;
        const char* pszName;
    } kNames[] = {{"TX", "臺股期貨"}, {"MTX", "小型臺指期貨"}, {"TE", "電子期貨"}, {"TF", "金融期貨"}};
    for (const auto& n : kNames)
        if (p.sCode == n.pszCode) return n.pszName;
    return "";
}

// An index future's contract worth in thousand NT$: its index at the
// reference times the exchange's point value (台指 200, 小台 50, 電子 4000,
// 金融 1000 NT$); a product walking without an index (the small universe's)
// at its near month's reference.
int32_t lContractWorth(const C_Universe& u, const T_FuturesProduct& p) {
    // An index reference of 2000000 is a level of 20000.00, so a TX contract is worth 20000 * 200
    // / 1000 = 4000.
    static const struct {
        const char* pszCode;
        int32_t lPointValue;
    } kPoints[] = {{"TX", 200}, {"MTX", 50}, {"TE", 4000}, {"TF", 1000}};
    double dIndex = 0;
    if (p.iUnderlyingIndex >= 0 && static_cast<size_t>(p.iUnderlyingIndex) < u.vIndexes().size()) {
        dIndex = u.vIndexes()[static_cast<size_t>(p.iUnderlyingIndex)].iReference / 100.0;
    } else if (p.iUnderlyingStock < 0) {
        // The first contract in the universe's list whose product has the same code and route sets
        // the level, with its price scaled down by the product's decimals.
        const auto& vProducts = u.vFuturesProducts();
        for (const T_FuturesContract& c : u.vFutures())
            if (vProducts[size_t(c.iProduct)].sCode == p.sCode && vProducts[size_t(c.iProduct)].byRoute == p.byRoute) {
                dIndex = c.iReference / std::pow(10.0, p.iDecimals);
                break;
            }
    }
    // A product on a single stock, or one without a usable reference, has a worth of 0, and so
    // does a code outside the table below. The statistics rows then carry lots with values of 0.
    if (dIndex <= 0) return 0;
    for (const auto& k : kPoints)
        if (p.sCode == k.pszCode) return static_cast<int32_t>(std::lround(dIndex * k.lPointValue / 1000.0));
    return 0;
}

namespace {

// Needs the days in ascending order, as vFuturesPositions returns them. The result points into v,
// so it is valid only while that vector lives unchanged; it is null when the day is absent.
const T_FuturesPositionDay* pPositionOf(const std::vector<T_FuturesPositionDay>& v, int iDay) {
    const auto it = std::lower_bound(v.begin(), v.end(), iDay,
                                     [](const T_FuturesPositionDay& d, int i) { return d.iDay < i; });
    return it != v.end() && it->iDay == iDay ? &*it : nullptr;
}

T_TopJPRecord tTopRecord(uint8_t byMonth, uint16_t wIndex, uint8_t byRoute, uint8_t byPutCall, const std::string& sId,
                         const T_FuturesPositionDay& d, double dScale) {
    T_TopJPRecord r;
    r.byMonth = byMonth;
    r.wContract = wIndex;
    r.byRoute = byRoute;
    r.byPutCall = byPutCall;
    std::strncpy(r.szCode, sId.c_str(), sizeof r.szCode - 1);
    // The parameter is a whole number, so the products with 0.6 below lose their fraction before
    // the scale applies: 101 * 0.6 becomes 60, and at a scale of 1.15 that gives 69.
    auto l = [dScale](int32_t v) { return static_cast<int32_t>(std::lround(v * dScale)); };
    // The specific institutions hold about three fifths of the largest traders' positions.
    const int32_t al[10] = {l(d.lTop5Long),   l(d.lTop5Short),        l(d.lTop10Long),        l(d.lTop10Short),
                            l(d.lOpenInterest), l(d.lTop5Long * 0.6), l(d.lTop5Short * 0.6),  l(d.lTop10Long * 0.6),
                            l(d.lTop10Short * 0.6), l(d.lOpenInterest)};
    // The ten values are copied as one block starting at g5b. Their order here must match the
    // record's fields from there on, and those must lie next to each other as 32-bit integers.
    std::memcpy(reinterpret_cast<unsigned char*>(&r) + offsetof(T_TopJPRecord, g5b), al, sizeof al);
    return r;
}

}  // namespace

// Three rows for each product, in the order of kFuturesStatGroups. With bOptions set, just the
// product with index word 0 gives rows, derived from its futures positions rather than from a walk
// of their own.
std::vector<T_FuOpJPRow> C_InstitutionalHistory::vFuOpRows(int iDay, bool bOptions) const {
    std::vector<T_FuOpJPRow> v;
    if (!std::binary_search(m_vDays.begin(), m_vDays.end(), iDay)) return v;
    const auto& vProducts = m_rUniverse.vFuturesProducts();
    for (size_t i = 0; i < vProducts.size(); ++i) {
        const std::string sCode = sIndexFuturesCode(vProducts[i]);
        if (sCode.empty() || (bOptions && vProducts[i].wIndex != 0)) continue;
        const std::vector<T_FuturesPositionDay> vDays = vFuturesPositions(static_cast<int>(i));
        const T_FuturesPositionDay* p = pPositionOf(vDays, iDay);
        if (!p) continue;
        const char* pszName = bOptions ? "臺指選擇權" : pszFuturesStatName(vProducts[i]);
        const int32_t lWorth = bOptions ? 5 : lContractWorth(m_rUniverse, vProducts[i]);
        for (const auto& g : kFuturesStatGroups) {
            // The options' figures are three times the futures' trades and half their open
            // positions, with the fraction cut off.
            const int32_t lTraded = bOptions ? p->alTraded[g.iGroup] * 3 : p->alTraded[g.iGroup];
            const int32_t lOpen = bOptions ? p->alOpen[g.iGroup] / 2 : p->alOpen[g.iGroup];
            // The turnover grows with the group's index: 300 lots for foreign investors, 500 for
            // trusts and 700 for dealers.
            v.push_back(tStatRow(iDay, pszName, g.pszName, lTraded, lOpen, lWorth, 300 + 200 * g.iGroup));
        }
    }
    return v;
}

std::vector<T_TopJPRecord> C_InstitutionalHistory::vLargeTraders(int iDay) const {
    std::vector<T_TopJPRecord> v;
    if (!std::binary_search(m_vDays.begin(), m_vDays.end(), iDay)) return v;
    const auto& vProducts = m_rUniverse.vFuturesProducts();
    const T_FuturesPositionDay* pFirst = nullptr;
    // Holds the walks for the whole call, because pFirst points into one of them and is still read
    // after the loop. A vector local to the loop body would leave it dangling.
    std::vector<std::vector<T_FuturesPositionDay>> vKeep(vProducts.size());
    for (size_t i = 0; i < vProducts.size(); ++i) {
        const T_FuturesProduct& p = vProducts[i];
        if (sIndexFuturesCode(p).empty()) continue;
        vKeep[i] = vFuturesPositions(static_cast<int>(i));
        const T_FuturesPositionDay* d = pPositionOf(vKeep[i], iDay);
        if (!d) continue;
        if (!pFirst) pFirst = d;
        v.push_back(tTopRecord(0, p.wIndex, p.byRoute, 0, p.sCode, *d, 1.0));
        v.push_back(tTopRecord(255, p.wIndex, p.byRoute, 0, p.sCode, *d, 1.15));
        // This product also stands in for the options: a call and a put record for each of the two
        // month codes, at scales of their own.
        if (p.wIndex == 0)
            for (uint8_t c : {uint8_t('C'), uint8_t('P')}) {
                v.push_back(tTopRecord(0, p.wIndex, p.byRoute, c, "TXO", *d, c == 'C' ? 0.7 : 0.8));
                v.push_back(tTopRecord(255, p.wIndex, p.byRoute, c, "TXO", *d, c == 'C' ? 0.9 : 1.0));
            }
    }
    // Without an index future there are no figures to scale, so the stock options get no records
    // either.
    if (!pFirst) return v;
    // The stock options' puts at a tenth of the index future's figures.
    for (const T_StockOptionProduct& o : m_rUniverse.vStockOptionProducts())
        for (uint8_t m : {uint8_t(0), uint8_t(255)})
            v.push_back(tTopRecord(m, o.wIndex, kTaifexKind, 'P', o.sCode, *pFirst, m == 255 ? 0.12 : 0.1));
    return v;
}

// Builds a set of two tables, futures then options, and returns it as compressed bytes. A day
// outside the kept ones gives an empty string.
std::string C_InstitutionalHistory::sFoqFile(int iDay) const {
    if (!std::binary_search(m_vDays.begin(), m_vDays.end(), iDay)) return {};
    C_DataSet ds;
    for (bool bOptions : {false, true}) {
        C_DataSetTable* t = ds.pTable(bOptions ? "OptContract_Table" : "FutContract_Table");
        C_DataSetTableRef ref(t);
        // The columns are added before any row, since the cells below are looked up by column
        // name.
        for (const char* psz : {"日期", "商品名稱", "身份別"}) ref.bAddStringColumn(psz, "");
        for (const char* psz : kFuOpJPValueColumns) ref.bAddInt32Column(psz);
        C_DataSetRow row = t->tBegin();
        for (const T_FuOpJPRow& r : vFuOpRows(iDay, bOptions)) {
            row.vAppendRow();
            row.tGetCell("日期").vSetString(sStatDate(iDay));
            row.tGetCell("商品名稱").vSetString(r.sProduct);
            row.tGetCell("身份別").vSetString(r.sIdentity);
            // The twelve values go in by position, so kFuOpJPValueColumns must list its names in
            // the order in which tStatRow fills alValue.
            for (int k = 0; k < 12; ++k) row.tGetCell(kFuOpJPValueColumns[k]).vSetInt32(r.alValue[k]);
        }
    }
    std::string sBytes;
    bSaveDataSetZlib(sBytes, ds);
    return sBytes;
}

std::string C_InstitutionalHistory::sTlFile(int iDay) const {
    const std::vector<T_TopJPRecord> v = vLargeTraders(iDay);
    if (v.empty()) return {};
    constexpr size_t B = sizeof(T_TopJPRecord);
    // One block of a record's size comes first as a header, so record i starts at (i + 1) * B;
    // three records make four blocks.
    std::string s((v.size() + 1) * B, '\0');
    const uint32_t au[3] = {static_cast<uint32_t>(B), static_cast<uint32_t>(B), static_cast<uint32_t>(v.size())};
    // The header has the record size twice and then the record count, each as 4 bytes, lowest
    // first, starting at offset 2. The rest of the block stays zero.
    for (int k = 0; k < 3; ++k)
        for (int b = 0; b < 4; ++b) s[2 + 4 * static_cast<size_t>(k) + static_cast<size_t>(b)] = static_cast<char>(au[k] >> (8 * b));
    for (size_t i = 0; i < v.size(); ++i) std::memcpy(&s[(i + 1) * B], &v[i], B);
    return s;
}

// Fills both stores from the same rows that sFoqFile and sTlFile pack. Failing to open either
// store gives false; a row that is not saved just doesn't count in iRows.
bool C_InstitutionalHistory::bWriteFuturesStores(int& iRows, const std::function<void(const std::string&)>& fnError) const {
    iRows = 0;
    C_FuOpJPDB fu;
    C_TopJPDB top;
    if (!fu.bOpen() || !top.bOpen()) {
        if (fnError) fnError("FuOpJP.JP or HIS\\MISC\\TJP\\TOPJP: the store cannot be opened");
        return false;
    }
    for (int iTable = 0; iTable < 2; ++iTable) {
        // Selects the table for the saves that follow: 0 takes the futures rows, 1 the options
        // rows. Each table gets a transaction of its own around all its days.
        fu.m_iTable = iTable;
        fu.vExec("BEGIN TRANSACTION");
        for (int iDay : m_vDays)
            for (const T_FuOpJPRow& r : vFuOpRows(iDay, iTable == 1)) iRows += fu.bSaveRow(r) ? 1 : 0;
        fu.vExec("COMMIT TRANSACTION");
    }
    top.bBegin();
    // The large-trader store keeps the days from the newest less 90, as the conversion's prune leaves it.
    for (int iDay : m_vDays)
        if (!m_vDays.empty() && iDay >= m_vDays.back() - 90)
            for (const T_TopJPRecord& r : vLargeTraders(iDay)) iRows += top.bWriteDay(r, iDay) ? 1 : 0;
    top.bCommit();
    return true;
}

}  // namespace N_QuoteServer
