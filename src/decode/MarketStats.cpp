/*
 * Keeps the market statistics in one heap block, loads and saves its tables as the data files, and
 * holds the rules for the sector volumes, index series, foreign curves and message boards.
 * bAllocStatTables comes first; vDescribe then publishes the block's addresses in g_at, through
 * which rMarketStats lets the packet handlers write straight into the tables. The day series of
 * index 1 lives apart from the block, with its own start and end, and its file is written value by
 * value. Only the trading clock has a lock here, so callers must keep the other tables to one
 * thread or hold a lock of their own. Saving is left to the process for which bLegacyDataWriter is
 * true.
 */
#include "decode/MarketStats.h"

#include "decode/LegacyData.h"
#include "decode/LegacyFile.h"
#include "decode/TradeDate.h"
#include "foundation/BugOut.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// The tables keep their files' packed layouts; each starts on an eight-byte
// boundary so that a reader's pointer into a table's int32 series (the
// formulas' index summaries, the charts' curves) is an aligned one.
struct T_MarketTables {
    alignas(8) T_CurrentTotals totals;
    alignas(8) T_OrderTradeFive bsFive;
    alignas(8) T_OrderTradeMinute bsMinute;
    alignas(8) T_WeightedFive wghFive;
    alignas(8) T_WeightedMinute wghMinute;
    alignas(8) T_NineMinute nineMinute;
    alignas(8) T_NitnMinute nitnMinute;
    alignas(8) T_TradeCounts trade;
    alignas(8) T_FixedTrade fixed;
};

// The members are cleared and copied as raw bytes, so nothing that needs a constructor may be
// added. What stands outside market[] exists once; of these, the first four tables are reached
// through the listed market's pointers.
struct T_Stats {
    T_MarketTables market[2];  // listed, OTC
    alignas(8) T_NineFive nineFive;
    alignas(8) T_NitnFive nitnFive;
    alignas(8) T_LimitFive limit;
    alignas(8) T_GroupFive group;
    alignas(8) T_ForeignCurves curves;
    alignas(8) T_Board exchange;
    alignas(8) T_Board emergency;
    alignas(8) T_Sec5Block sec5;
    alignas(8) T_TradingClock clock;
    alignas(8) T_SectorVolume sectors;
    alignas(8) T_LatestIndex latest;
};

// Null before bAllocStatTables and after vFreeStatTables. Every pointer the accessors give out
// leads into this block and dies with it.
std::unique_ptr<T_Stats> g_p;
std::mutex g_clockLock;  // over g_p->clock
// Addresses only, no data: they must be rebuilt by vDescribe whenever g_p changes, or they would
// point into freed memory.
T_MarketStats g_at[2] = {};
std::atomic<bool> g_bNewEmergency{false};
int32_t g_iSec5Block = -1;   // the current five-second block, -1 none

// A window on the day in five-second slots: v[i] belongs to second lStart + 5 * i, and iCount
// slots are in use. 32400 is 9:00, and the usual 720 slots cover one hour. A 0 stands for no
// value, in the slots as in lHigh and lLow.
struct T_Series {
    int32_t n = 720;
    std::vector<int32_t> v;
    int32_t lStart = 32400;
    int32_t iCount = 0;
    int32_t lHigh = 0, lLow = 0;
    // 0x1 marks a new value, 0x4 a new high or low, and 0x6 a shifted window; a reset sets all
    // four low bits.
    uint8_t byBits = 0;
    bool bOpen = false;
};
T_Series g_s;

constexpr char kRind[] = "CVS_RIND.DAT";

std::string sStatsPath(const char* pszName) { return sLegacyDataPath() + pszName; }

void vResetCurves(T_ForeignCurves& c) {
    std::memset(&c, 0, sizeof c);
    // Emptied curves count as changed, so both bytes of each row's mark are set after the
    // clearing.
    for (uint16_t& w : c.awChanged) w = 0x0101;
}

void vDescribe() {
    for (int m = 0; m < 2; ++m) {
        T_MarketStats& t = g_at[m];
        // The pointers are emptied first. Without a block they stay null, and that is what the
        // callers of rMarketStats test for.
        t = T_MarketStats{};
        if (!g_p) continue;
        t.pTotals = &g_p->market[m].totals;
        t.pBsFive = &g_p->market[m].bsFive;
        t.pBsMinute = &g_p->market[m].bsMinute;
        t.pWghFive = &g_p->market[m].wghFive;
        t.pWghMinute = &g_p->market[m].wghMinute;
        t.pNineMinute = &g_p->market[m].nineMinute;
        t.pNitnMinute = &g_p->market[m].nitnMinute;
        t.pTrade = &g_p->market[m].trade;
        t.pFixed = &g_p->market[m].fixed;
        // The five-minute index tables and the limit and group tables exist for the listed market
        // only; the OTC pointers stay null.
        if (m == 0) {
            t.pNineFive = &g_p->nineFive;
            t.pNitnFive = &g_p->nitnFive;
            t.pLimit = &g_p->limit;
            t.pGroup = &g_p->group;
        }
    }
}

// One file of parts laid end to end.
struct T_Part {
    void* p;
    size_t n;
};

// The file must be exactly as long as the parts together. The test comes before the first copy, so
// a missing file or one of another length leaves the tables as they were; only the wrong length is
// traced.
bool bLoadParts(const char* pszName, std::initializer_list<T_Part> parts) {
    size_t total = 0;
    for (const T_Part& t : parts) total += t.n;
    std::string bytes;
    if (!bReadWholeFile(sStatsPath(pszName), bytes)) return false;
    if (bytes.size() != total) {
        iBugOut(0, "[LegacyData] %s: %zu bytes, not %zu; not read", pszName, bytes.size(), total);
        return false;
    }
    size_t at = 0;
    for (const T_Part& t : parts) {
        std::memcpy(t.p, bytes.data() + at, t.n);
        at += t.n;
    }
    return true;
}

// The parts carry no names or lengths in the file, so their order here must be the one bLoadParts
// is given for the same file.
void vSaveParts(const char* pszName, std::initializer_list<T_Part> parts) {
    std::string out;
    for (const T_Part& t : parts) out.append(static_cast<const char*>(t.p), t.n);
    if (!bReplaceFile(sStatsPath(pszName), out)) iBugOut(0, "[LegacyData] %s cannot be written; the old file stays", pszName);
}

// The boards' file has no length test of its own: at most the board's
// 24 802 bytes are taken and the count is held to the records there are.
void vLoadBoard(const char* pszName, T_Board& b) {
    std::string bytes;
    // A missing or empty file leaves the board as it is.
    if (!bReadWholeFile(sStatsPath(pszName), bytes) || bytes.empty()) return;
    if (bytes.size() > static_cast<size_t>(kBoardFileSize)) {
        iBugOut(0, "[LegacyData] %s: %zu bytes, only %d read", pszName, bytes.size(), kBoardFileSize);
        bytes.resize(kBoardFileSize);
    }
    // A shorter file fills only the beginning of the board; the rest keeps what it held.
    std::memcpy(&b, bytes.data(), bytes.size());
    if (b.wCount > kBoardRecords) b.wCount = kBoardRecords;
}

// Twelve five-second slots a minute, with ten minutes beyond the session: 270 minutes give 280 *
// 12 = 3360 slots.
int32_t iSlotLimit() { return (iStatTradingMinutes() + 10) * 12; }

void vRecomputeExtremes() {
    g_s.lHigh = g_s.lLow = 0;
    for (int32_t i = 0; i < g_s.iCount; ++i) {
        const int32_t v = g_s.v[static_cast<size_t>(i)];
        // An empty slot must not count, or the low would fall to 0. With no values at all both
        // extremes stay 0.
        if (!v) continue;
        if (v > g_s.lHigh) g_s.lHigh = v;
        if (!g_s.lLow || v < g_s.lLow) g_s.lLow = v;
    }
}

// The window moves by a sixth of its size, 120 slots or ten minutes for 720, so that it does not
// shift with every value. At least 1, or the loops that step by it would not end.
int32_t iShiftStep() { return std::max<int32_t>(1, g_s.n / 6); }

// The value at offset k × 4 of CVS_RIND.DAT, zeros filling a shorter file.
bool bWriteRindSlot(int32_t k, int32_t lValue) {
    // Opened without truncation, because the earlier slots of the day must stay.
    const int fd = iOpenFile(sStatsPath(kRind), O_WRONLY | O_CREAT);
    if (fd < 0) return false;
    bool ok = true;
    const int32_t len = iFileLength(fd);
    const int32_t have = len < 0 ? 0 : len / 4;
    // With three values in the file and k = 5, zeros go to slots 3 and 4 before the value goes to
    // slot 5. A broken value at the end is not counted and gets overwritten.
    if (have < k) {
        std::vector<int32_t> zeros(static_cast<size_t>(k - have), 0);
        ok = iSeekFile(fd, have * 4) == have * 4 && bWriteExact(fd, zeros.data(), static_cast<int32_t>(zeros.size() * 4));
    }
    ok = ok && iSeekFile(fd, k * 4) == k * 4 && bWriteExact(fd, &lValue, 4);
    // The close stands first in the condition, so that the file is closed even when a write has
    // failed.
    ok = iCloseFile(fd) == 0 && ok;
    return ok;
}

}  // namespace

// May be called again: the new block replaces the old one, and pointers taken earlier must be
// fetched anew. When memory runs out, the old block is given up as well and the accessors answer
// null.
bool bAllocStatTables() {
    try {
        g_p = std::make_unique<T_Stats>();
    } catch (const std::bad_alloc&) {
        g_p.reset();
        vDescribe();
        return false;
    }
    std::memset(static_cast<void*>(g_p.get()), 0, sizeof(T_Stats));
    vResetCurves(g_p->curves);
    // -1 means that no minute has come yet; with 0 the first packet of minute 0 would look like a
    // repeat in vAddSectorVolume.
    std::fill(std::begin(g_p->sectors.aiLastSlot), std::end(g_p->sectors.aiLastSlot), -1);
    g_iSec5Block = -1;
    vDescribe();
    return true;
}

void vFreeStatTables() {
    g_p.reset();
    // Must follow the reset, so that rMarketStats gives null pointers and not addresses in the
    // freed block.
    vDescribe();
}

bool bStatTablesAllocated() { return g_p != nullptr; }
// The reference is valid without tables too; its members are null then. Any number but 1 means the
// listed market.
const T_MarketStats& rMarketStats(int iMarket) { return g_at[iMarket == 1 ? 1 : 0]; }
T_ForeignCurves* pForeignCurves() { return g_p ? &g_p->curves : nullptr; }
T_Board* pExchangeBoard() { return g_p ? &g_p->exchange : nullptr; }
T_Board* pEmergencyBoard() { return g_p ? &g_p->emergency : nullptr; }
T_Sec5Block* pSec5Block() { return g_p ? &g_p->sec5 : nullptr; }
// Copies the clock out under the lock, so a reader does not see a half-written one.
bool bGetTradingClock(T_TradingClock& tOut) {
    std::lock_guard<std::mutex> hold(g_clockLock);
    if (!g_p) return false;
    tOut = g_p->clock;
    return true;
}
void vSetTradingMinutes(uint16_t wMinutes) {
    std::lock_guard<std::mutex> hold(g_clockLock);
    if (g_p) g_p->clock.wMinutes = wMinutes;
}
T_SectorVolume* pSectorVolume() { return g_p ? &g_p->sectors : nullptr; }
T_LatestIndex& rLatestIndex() {
    // Stands in while there are no tables, so that the reference always leads somewhere; what is
    // written to it does not reach a later block.
    static T_LatestIndex s_tNone{};
    return g_p ? g_p->latest : s_tNone;
}
// Reading and clearing are one step, so a message that arrives in between is not lost.
bool bTakeNewEmergencyMessage() { return g_bNewEmergency.exchange(false); }

int iStatTradingMinutes() {
    T_TradingClock c{};
    const int m = bGetTradingClock(c) ? c.wMinutes : 0;
    // 270 covers both missing tables and a clock that has not been set.
    return m ? m : 270;
}

void vLoadStatFiles() {
    // The tables must be allocated before this call. Each file is read on its own, so one that is
    // missing or has a wrong length does not stop the others.
    if (!g_p) return;
    T_Stats& s = *g_p;
    vLoadBoard("EXCHANGE.DAT", s.exchange);
    vLoadBoard("EMERGMSG.DAT", s.emergency);
    bLoadParts("FURINDEX.DAT", {{&s.curves, sizeof s.curves}});
    bLoadParts("CVS_GEEG.DAT", {{&s.group, sizeof s.group}});
    // The block number is not in the file and is worked out from the block's start: 32700 gives 1.
    // A start before 9:00 leaves it as it was.
    if (bLoadParts("CVS_SEC5.DAT", {{&s.sec5, sizeof s.sec5}}) && s.sec5.wStart >= 32400)
        g_iSec5Block = (s.sec5.wStart - 32400) / 300;
    bLoadParts("OTC_NITN.DAT", {{&s.market[1].nitnMinute, sizeof s.market[1].nitnMinute}});
    bLoadParts("CVS_WGH.DAT", {{&s.market[0].wghFive, sizeof s.market[0].wghFive}, {&s.market[0].wghMinute, sizeof s.market[0].wghMinute}});
    bLoadParts("CVS_NINE.DAT", {{&s.nineFive, sizeof s.nineFive}, {&s.market[0].nineMinute, sizeof s.market[0].nineMinute}});
    bLoadParts("CVS_NITN.DAT", {{&s.nitnFive, sizeof s.nitnFive}, {&s.market[0].nitnMinute, sizeof s.market[0].nitnMinute}});
    bLoadParts("OTC_NINE.DAT", {{&s.market[1].nineMinute, sizeof s.market[1].nineMinute}});
    bLoadParts("CVS_BS.DAT", {{&s.market[0].bsFive, sizeof s.market[0].bsFive}, {&s.market[0].bsMinute, sizeof s.market[0].bsMinute}});
    bLoadParts("CVS_EXBS.DAT", {{&s.limit, sizeof s.limit}});
    bLoadParts("CVS_TRAD.DAT", {{&s.market[0].trade, sizeof s.market[0].trade}});
    bLoadParts("OTC_TRAD.DAT", {{&s.market[1].trade, sizeof s.market[1].trade}});
    bLoadParts("CVS_WS.DAT", {{&s.market[0].totals, sizeof s.market[0].totals}});
    bLoadParts("CVS_FIXW.DAT", {{&s.market[0].fixed, sizeof s.market[0].fixed}});
    // Read into a local copy, so that the file access happens outside the lock and other threads
    // do not see the minutes before they are corrected.
    T_TradingClock clock{};
    if (bLoadParts("CVS_TI.DAT", {{&clock, sizeof clock}})) {
        // Two session lengths are accepted, 180 and 270 minutes; any other number in the file
        // becomes 270.
        if (clock.wMinutes != 180) clock.wMinutes = 270;
        {
            std::lock_guard<std::mutex> hold(g_clockLock);
            s.clock = clock;
        }
        g_lTradeDate.store(clock.lDate, std::memory_order_relaxed);
    }
    bLoadParts("OTC_WGH.DAT", {{&s.market[1].wghFive, sizeof s.market[1].wghFive}, {&s.market[1].wghMinute, sizeof s.market[1].wghMinute}});
    bLoadParts("OTC_BS.DAT", {{&s.market[1].bsFive, sizeof s.market[1].bsFive}, {&s.market[1].bsMinute, sizeof s.market[1].bsMinute}});
    bLoadParts("OTC_WS.DAT", {{&s.market[1].totals, sizeof s.market[1].totals}});
    bLoadParts("OTC_FIXW.DAT", {{&s.market[1].fixed, sizeof s.market[1].fixed}});
}

void vSaveStatFiles() {
    if (!g_p || !bLegacyDataWriter()) return;
    T_Stats& s = *g_p;
    // The size is the file's, not that of T_Board, matching the limit in vLoadBoard.
    vSaveParts("EXCHANGE.DAT", {{&s.exchange, kBoardFileSize}});
    vSaveParts("EMERGMSG.DAT", {{&s.emergency, kBoardFileSize}});
    vSaveParts("FURINDEX.DAT", {{&s.curves, sizeof s.curves}});
    vSaveParts("CVS_WGH.DAT", {{&s.market[0].wghFive, sizeof s.market[0].wghFive}, {&s.market[0].wghMinute, sizeof s.market[0].wghMinute}});
    vSaveParts("CVS_NINE.DAT", {{&s.nineFive, sizeof s.nineFive}, {&s.market[0].nineMinute, sizeof s.market[0].nineMinute}});
    vSaveParts("CVS_NITN.DAT", {{&s.nitnFive, sizeof s.nitnFive}, {&s.market[0].nitnMinute, sizeof s.market[0].nitnMinute}});
    vSaveParts("CVS_BS.DAT", {{&s.market[0].bsFive, sizeof s.market[0].bsFive}, {&s.market[0].bsMinute, sizeof s.market[0].bsMinute}});
    vSaveParts("CVS_EXBS.DAT", {{&s.limit, sizeof s.limit}});
    vSaveParts("CVS_GEEG.DAT", {{&s.group, sizeof s.group}});
    vSaveParts("CVS_TRAD.DAT", {{&s.market[0].trade, sizeof s.market[0].trade}});
    vSaveParts("OTC_TRAD.DAT", {{&s.market[1].trade, sizeof s.market[1].trade}});
    vSaveParts("CVS_WS.DAT", {{&s.market[0].totals, sizeof s.market[0].totals}});
    vSaveParts("CVS_FIXW.DAT", {{&s.market[0].fixed, sizeof s.market[0].fixed}});
    vSaveParts("CVS_SEC5.DAT", {{&s.sec5, sizeof s.sec5}});
    // The date comes from g_lTradeDate and not from the clock in the block, and minutes of 0 are
    // saved as 270.
    T_TradingClock clock{g_lTradeDate.load(std::memory_order_relaxed), static_cast<uint16_t>(iStatTradingMinutes())};
    vSaveParts("CVS_TI.DAT", {{&clock, sizeof clock}});
    vSaveParts("OTC_WGH.DAT", {{&s.market[1].wghFive, sizeof s.market[1].wghFive}, {&s.market[1].wghMinute, sizeof s.market[1].wghMinute}});
    vSaveParts("OTC_BS.DAT", {{&s.market[1].bsFive, sizeof s.market[1].bsFive}, {&s.market[1].bsMinute, sizeof s.market[1].bsMinute}});
    vSaveParts("OTC_WS.DAT", {{&s.market[1].totals, sizeof s.market[1].totals}});
    vSaveParts("OTC_FIXW.DAT", {{&s.market[1].fixed, sizeof s.market[1].fixed}});
    vSaveParts("OTC_NINE.DAT", {{&s.market[1].nineMinute, sizeof s.market[1].nineMinute}});
    vSaveParts("OTC_NITN.DAT", {{&s.market[1].nitnMinute, sizeof s.market[1].nitnMinute}});
}

// Sector volumes: sectors 0-21 only reach the file.

namespace {
constexpr size_t kFivePart = sizeof(int32_t) * kSavedSectors * 3 * kFiveSlots;
constexpr size_t kMinutePart = sizeof(int32_t) * kSavedSectors * 3 * kMinuteSlots;
// The file is a two-byte high slot and the five-minute values, then the same for the minutes. A
// changed table size stops the build here before it could write a file that the loader refuses.
static_assert(2 + kFivePart + 2 + kMinutePart == kSectorVolumeFileSize);
}  // namespace

bool iLoadSectorVolume(const std::string& sPathName) {
    if (!g_p) return false;
    std::string bytes;
    if (!bReadWholeFile(sPathName, bytes)) return false;
    if (bytes.size() != static_cast<size_t>(kSectorVolumeFileSize)) {
        iBugOut(0, "[LegacyData] %s: %zu bytes, not %d; not read", sPathName.c_str(), bytes.size(),
                kSectorVolumeFileSize);
        return false;
    }
    // aiLastSlot, alLastA and alLastB are not part of the file and keep their values through a
    // load.
    T_SectorVolume& v = g_p->sectors;
    const char* p = bytes.data();
    std::memcpy(&v.nHighFive, p, 2);
    std::memcpy(v.alFive, p + 2, kFivePart);
    std::memcpy(&v.nHighMinute, p + 2 + kFivePart, 2);
    std::memcpy(v.alMinute, p + 4 + kFivePart, kMinutePart);
    return true;
}

void vSaveSectorVolume(const std::string& sPathName) {
    if (!g_p || !bLegacyDataWriter()) return;
    const T_SectorVolume& v = g_p->sectors;
    std::string out;
    out.append(reinterpret_cast<const char*>(&v.nHighFive), 2);
    out.append(reinterpret_cast<const char*>(v.alFive), kFivePart);
    out.append(reinterpret_cast<const char*>(&v.nHighMinute), 2);
    out.append(reinterpret_cast<const char*>(v.alMinute), kMinutePart);
    if (!bReplaceFile(sPathName, out)) iBugOut(0, "[LegacyData] %s cannot be written; the old file stays", sPathName.c_str());
}

void vAddSectorVolume(int iMarket, int s, int m, int32_t lA, int32_t lB) {
    if (!g_p || s < 0 || s >= kSectors || m < 0 || m > 270) return;
    T_SectorVolume& v = g_p->sectors;
    int32_t* a = v.alMinute[3 * s];
    int32_t* b = v.alMinute[3 * s + 1];
    int written;
    // Minute 10 with 500 and then again with 530 leaves 500 in slot 10 and puts 30 into slot 11. A
    // third packet with 540 makes that 40, because the growth is measured from the first value and
    // replaces the earlier one.
    if (m == v.aiLastSlot[s]) {
        // The same minute again: its growth goes to the next one.
        written = std::min(m + 1, 270);
        // A value that falls back counts as no growth, so the slot does not go below 0.
        a[written] = std::max<int32_t>(0, lA - v.alLastA[s]);
        b[written] = std::max<int32_t>(0, lB - v.alLastB[s]);
    } else if (m > v.aiLastSlot[s]) {
        written = m;
        // Added and not assigned, since the slot may already hold growth carried over from the
        // minute before.
        a[m] += lA;
        b[m] += lB;
        v.alLastA[s] = lA;
        v.alLastB[s] = lB;
        v.aiLastSlot[s] = m;
    } else {
        // A minute older than the sector's last one is dropped.
        return;
    }
    // 0x2 says that something changed; 0x1 is added when the slot is the highest one or a new
    // highest. The test must come before the mark is raised.
    const uint16_t bits = static_cast<uint16_t>(0x2 | (written >= v.nHighMinute ? 0x1 : 0));
    if (written > v.nHighMinute) v.nHighMinute = static_cast<int16_t>(written);
    v.wMinuteChange |= bits;
    if (iMarket == 0) {
        // The five-minute sums are kept for the listed market only. Slot 8 gives c = 2, and the
        // minutes 6 to 8 are added afresh, so replaced growth is not counted twice.
        const int c = (written - 1) / 5 + 1;
        if (c < kFiveSlots) {
            int32_t sa = 0, sb = 0;
            for (int i = std::max(0, 5 * c - 4); i <= written; ++i) {
                sa += a[i];
                sb += b[i];
            }
            v.alFive[s][0][c] = sa;
            v.alFive[s][1][c] = sb;
            const uint16_t fiveBits = static_cast<uint16_t>(0x2 | (c >= v.nHighFive ? 0x1 : 0));
            if (c > v.nHighFive) v.nHighFive = static_cast<int16_t>(c);
            v.wFiveChange |= fiveBits;
        }
    }
}

void vClearSectorVolume() {
    if (!g_p) return;
    T_SectorVolume& v = g_p->sectors;
    std::memset(&v, 0, sizeof v);
    std::fill(std::begin(v.aiLastSlot), std::end(v.aiLastSlot), -1);
}

// The day series of index 1.

void vSetIndexSeriesCapacity(int32_t n) { g_s.n = n > 0 ? n : 720; }

int iInitIndexSeries() {
    try {
        // The size is taken from g_s.n here, so vSetIndexSeriesCapacity takes effect with the next
        // start of the series.
        g_s.v.assign(static_cast<size_t>(g_s.n), 0);
    } catch (const std::bad_alloc&) {
        g_s.bOpen = false;
        return -1;
    }
    g_s.bOpen = true;
    g_s.lStart = 32400;
    g_s.iCount = 0;
    g_s.lHigh = g_s.lLow = 0;
    g_s.byBits = 0;
    std::string bytes;
    // With no file, or one that does not consist of whole four-byte values, the series starts
    // empty and the result is 0; -1 is kept for lack of memory.
    if (!bReadWholeFile(sStatsPath(kRind), bytes) || bytes.size() % 4 != 0) return 0;
    int32_t have = std::min<int32_t>(static_cast<int32_t>(bytes.size() / 4), iSlotLimit());
    // The oldest steps are skipped until the rest fits: 1000 values with 720 slots give 120, 240,
    // then 360, so 640 values stay and the window starts at 32400 + 1800 = 34200.
    int32_t from = 0;
    while (have - from > g_s.n) from += iShiftStep();
    g_s.lStart = 32400 + 5 * from;
    g_s.iCount = have - from;
    if (g_s.iCount > 0) std::memcpy(g_s.v.data(), bytes.data() + 4 * from, static_cast<size_t>(g_s.iCount) * 4);
    vRecomputeExtremes();
    return g_s.iCount;
}

void vAddIndexValue(int32_t lTime, int32_t lValue) {
    if (lTime < 32400) return;
    // Adding 2 rounds to the nearest slot: 32402 gives 0 and 32403 gives 1. Later times share the
    // last slot, so the file cannot grow without limit.
    const int32_t k = std::min((lTime - 32400 + 2) / 5, iSlotLimit() - 1);
    // The file comes first: if it cannot be written, the series in memory does not take the value
    // either. A process that is not the writer goes straight to the memory.
    if (bLegacyDataWriter() && !bWriteRindSlot(k, lValue)) return;
    if (!g_s.bOpen) return;
    int32_t j = (lTime - g_s.lStart + 2) / 5;
    // The value is older than the window; by now the file has it, if this process writes one.
    if (j < 0) return;
    bool shifted = false;
    // With 720 slots a value for j = 720 moves the window by 120: the start advances 600 seconds,
    // the value lands in slot 600 and the freed slots at the end are zeroed. A long gap takes
    // several rounds.
    while (j >= g_s.n) {
        const int32_t m = iShiftStep();
        std::move(g_s.v.begin() + m, g_s.v.end(), g_s.v.begin());
        std::fill(g_s.v.end() - m, g_s.v.end(), 0);
        g_s.lStart += 5 * m;
        j -= m;
        g_s.iCount = std::max(0, g_s.iCount - m);
        g_s.byBits |= 0x6;
        shifted = true;
    }
    // The old high or low may have left the window with the shifted values.
    if (shifted) vRecomputeExtremes();
    for (int32_t i = g_s.iCount; i < j; ++i) g_s.v[static_cast<size_t>(i)] = 0;
    g_s.v[static_cast<size_t>(j)] = lValue;
    // A late value fills its slot without shortening the series.
    if (g_s.iCount < j + 1) g_s.iCount = j + 1;
    if (lValue > g_s.lHigh) {
        g_s.lHigh = lValue;
        g_s.byBits |= 0x4;
    }
    // A low of 0 means that there is none yet, so the first value sets it.
    if (lValue < g_s.lLow || !g_s.lLow) {
        g_s.lLow = lValue;
        g_s.byBits |= 0x4;
    }
    g_s.byBits |= 0x1;
}

void vResetIndexSeries() {
    std::fill(g_s.v.begin(), g_s.v.end(), 0);
    g_s.lStart = 32400;
    g_s.iCount = 0;
    g_s.lHigh = g_s.lLow = 0;
    g_s.byBits = 0xF;
    if (bLegacyDataWriter()) {
        // Only an existing file is cut back.
        const int fd = iOpenFile(sStatsPath(kRind), O_WRONLY | O_TRUNC);
        if (fd >= 0) iCloseFile(fd);
    }
}

void vFreeIndexSeries() {
    g_s.v.clear();
    g_s.v.shrink_to_fit();
    // Must be false once the vector is empty, since vAddIndexValue writes into it whenever bOpen
    // is set.
    g_s.bOpen = false;
    g_s.iCount = 0;
}

T_IndexSeriesView tIndexSeries() {
    T_IndexSeriesView v;
    v.lStart = g_s.lStart;
    v.iCount = g_s.iCount;
    v.lHigh = g_s.lHigh;
    v.lLow = g_s.lLow;
    v.byBits = g_s.byBits;
    // Points into the live vector, not at a copy: iInitIndexSeries and vFreeIndexSeries can make
    // it invalid, and vAddIndexValue moves the values under it.
    v.pValues = g_s.v.empty() ? nullptr : g_s.v.data();
    return v;
}

void vAddSec5Value(int32_t t, int32_t v) {
    // The day series gets the value first and does so without tables too; the tests below concern
    // the five-minute block alone.
    vAddIndexValue(t, v);
    if (!g_p || t < 32400) return;
    T_Sec5Block& blk = g_p->sec5;
    if (g_iSec5Block >= 0 && t < blk.wStart) return;
    const int32_t b = (t - 32400) / 300;
    // Block 54 starts at 32400 + 54 * 300 = 48600, which is 13:30; later times get no block.
    if (b > 54) return;
    if (b != g_iSec5Block) {
        // Slot 0 carries the last value of the block before, so that the new one continues from
        // it; the first block takes the weighted index of its five-minute slot. It has to be read
        // before the block is cleared.
        const int32_t last = g_iSec5Block >= 0 ? blk.al[blk.byLast] : g_p->market[0].wghFive.al[0][b];
        std::memset(&blk, 0, sizeof blk);
        blk.wStart = static_cast<uint16_t>(32400 + 300 * b);
        blk.al[0] = last;
        g_iSec5Block = b;
    }
    // The start of the block is slot 1 and its last second, 299 on, is slot 60, as slot 0 is taken
    // by the carried value.
    const int32_t k = (t - blk.wStart) / 5 + 1;
    if (k > 60) return;
    // Skipped slots get -1, which tells them from a value of 0.
    for (int32_t i = blk.byLast + 1; i < k; ++i) blk.al[i] = -1;
    blk.al[k] = v;
    blk.byLast = static_cast<uint8_t>(k);
    blk.byChanged = 1;
    g_p->latest.lValue = v;
}

// Foreign curves.

void vResetCurve(int iRow, int32_t lLength, int32_t lClose) {
    if (!g_p || iRow < 0 || iRow >= kCurveRows) return;
    T_ForeignCurves& c = g_p->curves;
    // The row is marked only if something differs, so a repeated reset does not set off a redraw.
    bool changed = c.awHigh[iRow] != 0 || c.al[iRow][0] != lClose;
    for (int i = 1; i < kCurvePoints; ++i) {
        changed = changed || c.al[iRow][i] != 0;
        c.al[iRow][i] = 0;
    }
    c.awHigh[iRow] = 0;
    // Point 0 is the close, which is why vSetCurvePoint refuses a start of 0.
    c.al[iRow][0] = lClose;
    // A length out of range leaves the former one in place; the rest of the reset still holds.
    if (lLength >= 0 && lLength <= kCurvePoints) {
        changed = changed || c.awLength[iRow] != lLength;
        c.awLength[iRow] = static_cast<uint16_t>(lLength);
    }
    if (changed) c.awChanged[iRow] = 1;
}

void vSetCurvePoint(int iRow, int iStart, const int32_t* pValues, int iCount) {
    if (!g_p || iRow < 0 || iRow >= kCurveRows || iStart <= 0 || !pValues) return;
    T_ForeignCurves& c = g_p->curves;
    bool changed = false;
    for (int i = 0; i < iCount; ++i) {
        const int point = iStart + i;
        // Points beyond the row's end are dropped, while those before it stay stored.
        if (point >= kCurvePoints) break;
        if (c.al[iRow][point] != pValues[i]) changed = true;
        c.al[iRow][point] = pValues[i];
        if (point > c.awHigh[iRow]) c.awHigh[iRow] = static_cast<uint16_t>(point);
    }
    if (changed) c.awChanged[iRow] = 1;
}

// Boards.

void vPutBoardRecord(int32_t iNumber, int iPartOffset, const uint8_t* pPart) {
    // A part is 31 bytes long, so 31 is the last offset at which it still fits into a record of
    // 62.
    if (!g_p || !pPart || iNumber < 0 || iPartOffset < 0 || iPartOffset > 31) return;
    // Numbers from 9000 up belong to the emergency board, 9002 being its record 2.
    const bool emergency = iNumber >= 9000;
    T_Board& b = emergency ? g_p->emergency : g_p->exchange;
    const int32_t r = emergency ? iNumber - 9000 : iNumber;
    if (emergency) {
        g_bNewEmergency = true;
        // The first part of emergency record 0 begins a new set of messages, so the old ones are
        // emptied.
        if (r == 0 && iPartOffset == 0) std::memset(&b, 0, sizeof b);
    }
    if (r >= kBoardRecords) return;
    uint8_t rec[kBoardRecordSize] = {};
    // A later part is joined to what the record holds; a part at offset 0 starts from zeros, so
    // the end of an older, longer text does not remain behind it.
    if (iPartOffset > 0) std::memcpy(rec, b.ab[r], sizeof rec);
    std::memcpy(rec + iPartOffset, pPart, 31);
    std::memcpy(b.ab[r], rec, sizeof rec);
    b.wChanged = 1;
    if (b.wCount < r + 1) b.wCount = static_cast<uint16_t>(r + 1);
}

void vGetBoardRecord(bool bEmergency, int32_t iNumber, uint8_t* pRecord62) {
    if (!pRecord62) return;
    // Cleared before the tests, so the caller gets an empty record when the number is out of range
    // or there are no tables.
    std::memset(pRecord62, 0, kBoardRecordSize);
    if (!g_p || iNumber < 0 || iNumber >= kBoardRecords) return;
    std::memcpy(pRecord62, (bEmergency ? g_p->emergency : g_p->exchange).ab[iNumber], kBoardRecordSize);
}

void vClearStatTables() {
    // The block itself stays, so pointers taken earlier remain good. The trading clock and the
    // sector volumes are left alone; the latter have vClearSectorVolume.
    if (!g_p) return;
    T_Stats& s = *g_p;
    std::memset(&s.exchange, 0, sizeof s.exchange);
    std::memset(&s.emergency, 0, sizeof s.emergency);
    vResetCurves(s.curves);
    for (int m = 0; m < 2; ++m) {
        std::memset(&s.market[m].wghFive, 0, sizeof s.market[m].wghFive);
        std::memset(&s.market[m].wghMinute, 0, sizeof s.market[m].wghMinute);
        std::memset(&s.market[m].nineMinute, 0, sizeof s.market[m].nineMinute);
        std::memset(&s.market[m].nitnMinute, 0, sizeof s.market[m].nitnMinute);
        std::memset(&s.market[m].bsFive, 0, sizeof s.market[m].bsFive);
        std::memset(&s.market[m].bsMinute, 0, sizeof s.market[m].bsMinute);
        std::memset(&s.market[m].totals, 0, sizeof s.market[m].totals);
        std::memset(&s.market[m].fixed, 0, sizeof s.market[m].fixed);
        std::memset(&s.market[m].trade, 0, sizeof s.market[m].trade);
    }
    std::memset(&s.nineFive, 0, sizeof s.nineFive);
    std::memset(&s.nitnFive, 0, sizeof s.nitnFive);
    std::memset(&s.limit, 0, sizeof s.limit);
    std::memset(&s.group, 0, sizeof s.group);
    std::memset(&s.sec5, 0, sizeof s.sec5);
    // Goes together with the cleared block: an old number would make vAddSec5Value go on in a
    // block whose start is 0.
    g_iSec5Block = -1;
    s.latest = T_LatestIndex{};
    // The listed market's index tables are redrawn from their zeros.
    s.market[0].wghFive.byChange = 1;
    s.market[0].wghMinute.wChange = 1;
    s.nineFive.byChange = 1;
    s.market[0].nineMinute.wChange = 1;
    s.nitnFive.byChange = 1;
    s.market[0].nitnMinute.wChange = 1;
}
