/*
 * Reads downloaded futures status, minute and buy/sell files and merges their records into one
 * history file per contract. The day and minute readers hand each contract's records to a sink, so
 * the direct writers here and other collectors share one parser. Writes go through
 * bFutWriteWithMigration, which first copies an old-layout file into a missing new one, and then
 * bFutMergeWrite. Minute prices need the factors of the day's status file, which must be present
 * first. The minute buffer is reused for each entry and folded in place, so a sink must finish
 * with it before it returns.
 */
#include "download/FutureConvert.h"

#include "decode/FutureCurStatus.h"
#include "kernel/FutureRow.h"
#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/StockInfoKeys.h"
#include "history/HisKinds.h"
#include "history/HisSettings.h"
#include "kernel/Commodity.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cmath>
#include <climits>
#include <cstdio>
#include <cstring>
#include <map>
#include <vector>

using namespace N_FutureFormat;

namespace {

using T_BsRecord = KIV::CommonInt32Record<long, 3>;

// Built byte by byte, so the pointer may be unaligned.
uint16_t wFutLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t dwFutLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// The civil month and day of a day number (days since 1970-01-01).
void vFutMonthDay(int32_t lDay, int& iMonth, int& iDay) {
    const int64_t z = static_cast<int64_t>(lDay) + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const int64_t doe = z - era * 146097;
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    iDay = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    iMonth = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
}

// A whole file into memory; false when it cannot be opened or read.
bool bFutReadFile(const std::string& sName, std::vector<uint8_t>& v) {
    FILE* f = N_Platform::pOpenFile(sName, "rb");
    if (!f) return false;
    v.clear();
    uint8_t a[65536];
    size_t n;
    while ((n = std::fread(a, 1, sizeof a, f)) > 0) v.insert(v.end(), a, a + n);
    // fread gives 0 both at the end and on an error; ferror tells them apart. An empty file
    // succeeds with v empty.
    const bool bOk = !std::ferror(f);
    std::fclose(f);
    return bOk;
}

// A float truncated to 32 bits; a value beyond them (only a damaged file
// gives one) saturates instead of being undefined.
int32_t lFutTruncate(float f) {
    if (!std::isfinite(f)) return 0;
    // 2147483520 is the largest float below 2 to the 31st, so everything from it upwards becomes
    // INT32_MAX. Smaller values are cut towards zero: -1.9 gives -1.
    if (f >= 2147483520.0f) return INT32_MAX;
    if (f <= -2147483648.0f) return INT32_MIN;
    return static_cast<int32_t>(f);
}

// A signed price x factor in single precision, truncated; stored as its bits.
uint32_t uFutScaled(int32_t lPrice, int iFactor) {
    // A float holds whole numbers exactly only up to 16777216; beyond that even factor 1 can
    // change the last digits, as 16777217 becomes 16777216. Negative prices survive as their bit
    // pattern and must be read back as signed.
    return static_cast<uint32_t>(lFutTruncate(static_cast<float>(lPrice) * static_cast<float>(iFactor)));
}

// Byte order is month, code low, code high, market. dwFutKey packs the same order: market 0x10,
// code 0x0123 and month 0x15 give 0x10012315.
T_StockInfoKeys tFutCommodityKey(const T_FutureKey& k) {
    T_StockInfoKeys t;
    t.abyKey[0] = k.byMonth;
    t.abyKey[1] = static_cast<uint8_t>(k.wCode);
    t.abyKey[2] = static_cast<uint8_t>(k.wCode >> 8);
    t.abyKey[3] = k.byMarket;
    return t;
}

bool bFutCommodityValid(const T_FutureKey& k) { return C_Commodity(tFutCommodityKey(k)).bIsValid(); }

// The three fields do not overlap, so different contracts give different numbers.
uint32_t dwFutKey(const T_FutureKey& k) {
    return k.byMonth | static_cast<uint32_t>(k.wCode) << 8 | static_cast<uint32_t>(k.byMarket) << 24;
}

// Works on a copy. A near/far value of 0 gives month 0, which is no alias, so callers test it
// before they use the result.
T_FutureKey tFutAlias(T_FutureKey k, uint8_t byNearFar) {
    k.byMonth = byFutureAliasMonth(byNearFar);
    return k;
}

// The old layout has only two hex digits for the code, hence the bound of 255.
bool bFutOldPathsOn(const T_FutureKey& k) { return g_tConfig.bFutureTransOldPath && k.wCode <= 255; }

// The history file of a kind opened by its path, with the limits the
// kind's own open gives a contract's file.
template <class File>
bool bFutOpenPath(File& f, const std::string& sPath, bool bOneMinute, bool bReadOnly = false) {
    if (bOneMinute) {
        const uint32_t uLimit = static_cast<uint32_t>(KIV::iHisTfeMin1Count());
        // A configured count above 30767 is not applied, and the file then keeps the limits it was
        // constructed with.
        if (uLimit <= 30767) f.vSetLimits(uLimit, uLimit);
    }
    // The base class is named so that an open declared by File itself is not chosen instead; here
    // the file is given by path, not by contract.
    return f.KIV::C_HisFileCore::bOpen(sPath.c_str(), bReadOnly);
}

// Records written into the open file: equal keys replaced, the others
// inserted in key order. A run of several records replaces what the file
// holds between its first and last key, so the stored records of that span
// whose keys the run lacks are merged in first and nothing stored is lost.
template <class File, class Record>
bool bFutMergeWrite(File& f, const Record* p, int n) {
    // A single record spans no other key, so it needs no merge. n must be at least 1: the code
    // below takes the front and back of the run.
    if (n == 1) return f.iWrite(p, 1) == 1;
    std::vector<Record> vNew(p, p + n);
    std::stable_sort(vNew.begin(), vNew.end(), [](const Record& a, const Record& b) { return a.m_Key < b.m_Key; });
    // The last of equal keys wins, as one write after another would leave it.
    std::vector<Record> vRun;
    for (const Record& r : vNew) {
        if (!vRun.empty() && vRun.back().m_Key == r.m_Key) vRun.back() = r;
        else vRun.push_back(r);
    }
    // The stored span is uFrom up to but not including uTo, so a last key that is found moves uTo
    // one on. With 10, 20, 30, 40 stored and a run of 15 and 30, the span is slots 1 to 2, holding
    // 20 and 30, and the result is 15, 20 and the new 30.
    uint32_t uFrom = 0, uTo = 0;
    f.bFindDate(vRun.front().m_Key, uFrom);
    if (f.bFindDate(vRun.back().m_Key, uTo)) ++uTo;
    std::vector<Record> vStored(uTo > uFrom ? uTo - uFrom : 0);
    if (!vStored.empty())
        vStored.resize(static_cast<size_t>(std::max(0, f.iReadRaw(uFrom, vStored.data(), uTo - uFrom))));
    std::vector<Record> vOut;
    vOut.reserve(vRun.size() + vStored.size());
    size_t i = 0, j = 0;
    while (i < vRun.size() || j < vStored.size()) {
        if (j == vStored.size() || (i < vRun.size() && vRun[i].m_Key <= vStored[j].m_Key)) {
            // On equal keys the new record is taken and the stored one stepped over.
            if (j < vStored.size() && vStored[j].m_Key == vRun[i].m_Key) ++j;
            vOut.push_back(vRun[i++]);
        } else {
            vOut.push_back(vStored[j++]);
        }
    }
    return f.iWrite(vOut.data(), static_cast<uint32_t>(vOut.size())) == static_cast<int>(vOut.size());
}

// Migration happens only while the new file does not exist, so it is not repeated once the new
// file is there. bMigrated speaks of the copy alone: it is reset on entry and stays true even if
// the merge afterwards fails.
template <class File, class Record>
bool bFutWriteWithMigration(File& f, const std::string& sPath, const std::string& sOldPath, bool bOneMinute,
                            const Record* p, int n, bool& bMigrated) {
    bMigrated = false;
    if (!sOldPath.empty() && !N_Platform::bPathExists(sPath) && N_Platform::bPathExists(sOldPath)) {
        std::vector<Record> vOld;
        File old(true);
        // The old file is opened read-only and without the one-minute limits, so it is read as it
        // stands.
        if (bFutOpenPath(old, sOldPath, false, true)) {
            vOld.resize(old.m_iRecordCount);
            old.vSeekRecord(0);
            vOld.resize(static_cast<size_t>(std::max(0, old.iReadRaw(vOld.data(), old.m_iRecordCount))));
            old.vClose();
        }
        // An old file without records does not bring a new one into being.
        if (!vOld.empty()) {
            if (!bFutOpenPath(f, sPath, bOneMinute)) return false;
            // The new file has nothing in it yet, so the old records go in as one plain write
            // without a merge.
            bMigrated = f.iWrite(vOld.data(), static_cast<uint32_t>(vOld.size())) > 0;
            f.vClose();
        }
    }
    // Checked after the migration: a call without records still carries the old history over, and
    // bFutMergeWrite is not reached with an empty run.
    if (n <= 0) return true;
    if (!bFutOpenPath(f, sPath, bOneMinute)) return false;
    const bool bOk = bFutMergeWrite(f, p, n);
    f.vClose();
    return bOk;
}

void vFutTraceMigrated(bool bMigrated, const std::string& sOld, const std::string& sNew) {
    if (bMigrated) iBugOut(0, "舊轉新[%s]=>[%s]", sOld.c_str(), sNew.c_str());
}

bool bFutLoadStatus(L_FutureCurStatus& t, const std::string& sName) {
    // The steps depend on each other and stop at the first failure. A table without rows is
    // refused too, with the same trace.
    if (!t.InitFirst() || !t.bLoad(sName, true) || !t.InitTable() || !t.bReady() || t.iCount() == 0) {
        iBugOut(0, "[期貨轉檔]狀態檔[%s]無法載入或沒有資料", sName.c_str());
        return false;
    }
    return true;
}

// Copied out because the row bytes need not be aligned for the struct.
T_FutureRow tFutRow(const uint8_t* p) {
    T_FutureRow r;
    std::memcpy(&r, p, sizeof r);
    return r;
}

T_FutureKey tFutRowKey(const T_FutureRow& r) { return T_FutureKey{r.byKind, r.wCode, r.byMonth}; }

void vFutShowRow(const T_FutureRow& r) {
    // One byte more than the field, so a name that fills it still ends in zero.
    char szName[sizeof r.szName + 1] = {};
    std::memcpy(szName, r.szName, sizeof r.szName);
    char sz[80];
    szContractName(sz, szName, r.byMonth);
    vTeleStockMsg(sz);
}

}  // namespace

// Names the status file that belongs to a minute file: 20240105.mf4 gives 20240105.df4, and an
// extension not listed gives .df0. The stem ends at the first dot, so the name must have none
// before its extension. With bSimex only .mf3 is told apart.
std::string sFutureDayFileOf(const std::string& sName, bool bSimex) {
    const size_t uDot = sName.find('.');
    const std::string sStem = sName.substr(0, uDot);
    const char* pszExt = ".df0";
    if (bSimex) {
        if (sName.find(".mf3") != std::string::npos) pszExt = ".df3";
    } else {
        for (const char* psz : {".mf6", ".mf5", ".mf4", ".mf3"})
            if (sName.find(psz) != std::string::npos) {
                static const std::map<std::string, const char*> kDay{
                    {".mf6", ".df6"}, {".mf5", ".df5"}, {".mf4", ".df4"}, {".mf3", ".df3"}};
                pszExt = kDay.at(psz);
                break;
            }
    }
    return sStem + pszExt;
}

namespace {

}  // namespace

// Checks the whole minute file, loads the factors from the status file, then converts entry by
// entry. A failure in the first two steps returns false before the sink has seen anything.
bool bReadFutureMinFile(const std::string& sName, bool bSimex, const T_FutureMinSink& fnSink) {
    std::vector<uint8_t> v;
    if (!bFutReadFile(sName, v)) return false;
    if (v.size() < sizeof(T_FutureMinFileHeader)) {
        iBugOut(0, "[期貨分線]檔案[%s]檔頭不足", sName.c_str());
        return false;
    }
    T_FutureMinFileHeader h;
    std::memcpy(&h, v.data(), sizeof h);
    // Simex files are measured with a fixed record size, the others with the size their header
    // gives.
    if (iCountMinuteEntries(v.data(), v.size(), h, bSimex ? kSimexRecordSize : h.wRecordSize, kMinEntryLeast,
                            bSimex ? kSimexRecordSize : kMinRecordLeast) == 0) {
        iBugOut(0, "[期貨分線]檔案[%s]格式錯誤 E[%u] R[%u] X[%u]", sName.c_str(), h.wEntrySize, h.wRecordSize,
                h.wExtraSize);
        return false;
    }
    L_FutureCurStatus tStatus;
    if (!bFutLoadStatus(tStatus, sFutureDayFileOf(sName, bSimex))) return false;
    // Holds only contracts that have a reference price and are known commodities. An entry of any
    // other contract finds no factor below and is skipped.
    std::map<uint32_t, int> mapFactor;
    std::vector<uint32_t> vKeys;
    tStatus.vGetKeys(vKeys);
    for (uint32_t dw : vKeys) {
        const uint8_t* pRow = tStatus.pFindRow(dw);
        if (!pRow) continue;
        const T_FutureRow r = tFutRow(pRow);
        vFutShowRow(r);
        if (r.aiValues[5] == 0 || !bFutCommodityValid(tFutRowKey(r))) continue;
        mapFactor[dwFutKey(tFutRowKey(r))] = iFutureScaleFactor(r.byDecimals);
    }
    // Allocated once at the largest size; an entry with more records is cut to kMaxEntryRecords.
    std::vector<KIV::MinRecord32> vRecords(kMaxEntryRecords);
    bWalkFutureEntries(v.data(), v.size(), false, bSimex, [&](const T_FutureEntryView& e) {
        const T_FutureKey k{e.pHeader[kMinEntryMarket], wFutLe16(e.pHeader + kMinEntryCode), e.pHeader[kMinEntryMonth]};
        const auto it = mapFactor.find(dwFutKey(k));
        if (!bFutCommodityValid(k) || it == mapFactor.end()) return;
        char szName[kMinEntryNearFar - kMinEntryName + 1] = {};
        std::memcpy(szName, e.pHeader + kMinEntryName, sizeof szName - 1);
        vTeleStockMsg(szName);
        const int n = std::min(e.iCount, kMaxEntryRecords);
        // The entry's flag byte goes into bits 8 to 15 of value 5 in each of its records: 0x02 is
        // stored as 0x0200.
        const uint32_t dwFlag = bSimex ? 0u : static_cast<uint32_t>(e.pHeader[kMinEntryFlag]) << 8;
        for (int i = 0; i < n; ++i) {
            // Records may be longer or shorter than the fields read here. The surplus is cut, and
            // missing fields read as zero from the cleared buffer.
            uint8_t a[kMinRecBuffer] = {};
            std::memcpy(a, e.pRecords + static_cast<size_t>(i) * static_cast<size_t>(e.iRecordSize),
                        static_cast<size_t>(std::min(e.iRecordSize, kMinRecBuffer)));
            KIV::MinRecord32& m = vRecords[static_cast<size_t>(i)];
            m = KIV::MinRecord32{};
            // 18060 gives minute 1. The arithmetic is unsigned, so a time below 18000 wraps to a
            // large key; the greatest possible, 71582788, still fits the signed type.
            m.m_Key = static_cast<int32_t>((dwFutLe32(a + kMinRecTime) - 18000u) / 60u);
            m.m_aValue[0] = uFutScaled(static_cast<int32_t>(dwFutLe32(a + kMinRecClose)), it->second);
            m.m_aValue[1] = uFutScaled(static_cast<int32_t>(dwFutLe32(a + kMinRecOpen)), it->second);
            m.m_aValue[2] = uFutScaled(static_cast<int32_t>(dwFutLe32(a + kMinRecHigh)), it->second);
            m.m_aValue[3] = uFutScaled(static_cast<int32_t>(dwFutLe32(a + kMinRecLow)), it->second);
            m.m_aValue[4] = dwFutLe32(a + kMinRecVolume);
            m.m_aValue[5] = dwFlag;
        }
        // The near/far byte is passed raw; sinks reduce it with byFutureNearFar.
        fnSink(k, vRecords.data(), n, e.pHeader[kMinEntryNearFar]);
    });
    return true;
}

// psz must have room for 80 characters. The high four bits of the month byte are printed first,
// then the low four as two digits: 0x5C gives "5-12" after the name. Month 0 prints the name
// alone.
void szContractName(char* psz, const char* pszName, uint8_t byMonth) {
    if (byMonth)
        std::snprintf(psz, 80, "%s%d-%02d", pszName ? pszName : "", byMonth >> 4, byMonth & 0x0F);
    else
        std::snprintf(psz, 80, "%s", pszName ? pszName : "");
}

// Rows carry month and day without a year, so the day number is looked for near lDay: 0 to 4 days
// back first, then 0 to 4 ahead. Whole day numbers are compared, so a year's end is no obstacle:
// 12-31 sought from 01-02 is found two days back. Gives 0 when no day matches.
int16_t sFindTradeDay(int iMonth, int iDayOfMonth, int32_t lDay) {
    char szWant[32];
    std::snprintf(szWant, sizeof szWant, "%02d-%02d", iMonth, iDayOfMonth);
    for (int iPass = 0; iPass < 2; ++iPass)
        for (int i = 0; i <= 4; ++i) {
            const int32_t d = iPass == 0 ? lDay - i : lDay + i;
            if (d == -1) continue;  // the simulated day
            int m, dd;
            vFutMonthDay(d, m, dd);
            char sz[32];
            std::snprintf(sz, sizeof sz, "%02d-%02d", m, dd);
            if (std::strcmp(sz, szWant) == 0) return static_cast<int16_t>(d);
        }
    return 0;
}

// The factor that brings a price to two decimals. Bit 3 marks the low three bits as a count of
// decimals: 0x08 gives 100, 0x09 gives 10, 0x0A gives 1. More than two decimals are not scaled
// down, so 0x0B also gives 1, as does a byte without bit 3.
int iFutureScaleFactor(uint8_t byDecimals) {
    int iDivisor = 100;
    if (byDecimals & 0x08) {
        iDivisor = 1;
        for (int i = 0; i < (byDecimals & 7); ++i) iDivisor *= 10;
    }
    return iDivisor < 100 ? 100 / iDivisor : 1;
}

uint8_t byFutureNearFar(uint8_t byFlag) {
    // The top bit is ignored: 0x81 counts as 1, while 3 gives 0. Values already reduced pass
    // unchanged, so applying it twice does no harm.
    const uint8_t b = byFlag & 0x7F;
    return b == 1 || b == 2 ? b : 0;
}

// The aliases use month bytes whose low four bits are 15 and 14, which no month from 1 to 12 has,
// so they do not share a file name with a dated contract.
uint8_t byFutureAliasMonth(uint8_t byNearFar) {
    switch (byFutureNearFar(byNearFar)) {
        case 1: return 0xFF;
        case 2: return 0xFE;
        default: return 0;
    }
}

std::string sFutureHisFolder(E_FutureData e, const T_FutureKey& k, bool bOld) {
    // Indexed by E_FutureData, so the order here must follow the enumerators.
    static const char* const kPrefix[] = {"HIS\\DAY\\future\\", "HIS\\MIN1\\future\\", "HIS\\MIN5\\future\\",
                                          "HIS\\MIN1\\future\\BS\\", "HIS\\MIN5\\future\\BS\\"};
    char sz[64];
    std::snprintf(sz, sizeof sz, bOld ? "%s%02X\\%02X\\" : "%s%02X\\%04X\\", kPrefix[e], k.byMarket, k.wCode);
    return sz;
}

// The file name is the month byte in two hex digits without an extension: 5C for 0x5C, FF for the
// near alias.
std::string sFutureHisPath(E_FutureData e, const T_FutureKey& k, bool bOld) {
    char sz[8];
    std::snprintf(sz, sizeof sz, "%02X", k.byMonth);
    return sFutureHisFolder(e, k, bOld) + sz;
}

bool bWriteFutureDayRecords(const std::string& sPath, const std::string& sOldPath, const KIV::DayRecord46* p, int n,
                            bool& bMigrated) {
    KIV::TFEHisFile f(false);
    return bFutWriteWithMigration(f, sPath, sOldPath, false, p, n, bMigrated);
}

bool bWriteFutureMinFile(const std::string& sPath, const std::string& sOldPath, bool bOneMinute,
                         const KIV::MinRecord32* p, int n, bool& bMigrated) {
    KIV::MinHisFile f(false);
    return bFutWriteWithMigration(f, sPath, sOldPath, bOneMinute, p, n, bMigrated);
}

// Groups by position, not by clock: seven records become one of five and one of two. A result is
// stored at or before the first record of its group, so writing in place does not overwrite
// records still to be read. Value 5 stays that of the group's first record.
int iFoldFiveMinutes(KIV::MinRecord32* p, int n) {
    int iGroups = 0;
    for (int i = 0; i < n; i += 5) {
        KIV::MinRecord32 g = p[i];
        for (int j = i + 1; j < std::min(n, i + 5); ++j) {
            const KIV::MinRecord32& r = p[j];
            // Compared as signed, because negative prices are stored as bit patterns and would
            // otherwise rank as the highest.
            g.m_aValue[2] = static_cast<uint32_t>(std::max(static_cast<int32_t>(g.m_aValue[2]), static_cast<int32_t>(r.m_aValue[2])));
            g.m_aValue[3] = static_cast<uint32_t>(std::min(static_cast<int32_t>(g.m_aValue[3]), static_cast<int32_t>(r.m_aValue[3])));
            // Close and key come from the last record so far, so a finished group carries its last
            // minute; the open stays from the first.
            g.m_aValue[0] = r.m_aValue[0];
            g.m_aValue[4] += r.m_aValue[4];
            g.m_Key = r.m_Key;
        }
        p[iGroups++] = g;
    }
    return iGroups;
}

// Counts the entries only if they fill the data exactly. Any cut entry, leftover bytes or sizes
// out of range give 0, the same as a file without entries. An entry of 23 bytes with 2 records of
// 28 takes 79 bytes.
int iCountMinuteEntries(const uint8_t* p, size_t n, const T_FutureMinFileHeader& h, int iRecordSize, int iEntryLeast,
                        int iRecordLeast) {
    const int e = h.wEntrySize;
    if (e < iEntryLeast || e > kMaxPartSize || iRecordSize < iRecordLeast || iRecordSize > kMaxPartSize) return 0;
    size_t uPos = sizeof(T_FutureMinFileHeader) + h.wExtraSize;
    if (n < uPos) return 0;
    int iCount = 0;
    while (uPos < n) {
        // uPos does not pass n, so the remainder can be compared without an unsigned underflow.
        if (n - uPos < static_cast<size_t>(e)) return 0;
        const size_t uRecords = static_cast<size_t>(wFutLe16(p + uPos + kMinEntryCount)) * static_cast<size_t>(iRecordSize);
        uPos += static_cast<size_t>(e);
        if (n - uPos < uRecords) return 0;
        uPos += uRecords;
        ++iCount;
    }
    return iCount;
}

bool bWalkFutureEntries(const uint8_t* p, size_t n, bool bBuySell, bool bSimex,
                        const std::function<void(const T_FutureEntryView&)>& fnEntry) {
    if (n < sizeof(T_FutureMinFileHeader)) return false;
    T_FutureMinFileHeader h;
    std::memcpy(&h, p, sizeof h);
    const int r = bSimex ? kSimexRecordSize : h.wRecordSize;
    const int iEntryLeast = bBuySell ? kBsEntryLeast : kMinEntryLeast;
    const int iRecordLeast = bBuySell ? kBsRecordLeast : bSimex ? kSimexRecordSize : kMinRecordLeast;
    // This check covers every entry, which is why the loop below copies and advances without
    // testing the end again.
    if (iCountMinuteEntries(p, n, h, r, iEntryLeast, iRecordLeast) == 0) return false;
    size_t uPos = sizeof h + h.wExtraSize;
    uint8_t aHeader[kMaxPartSize] = {};
    while (uPos < n) {
        // Cleared for each entry, so header fields beyond a short entry header read as zero and
        // not as the previous entry's bytes. The view points into this buffer and holds only
        // during the call.
        std::memset(aHeader, 0, sizeof aHeader);
        std::memcpy(aHeader, p + uPos, h.wEntrySize);
        uPos += h.wEntrySize;
        const int iCount = wFutLe16(aHeader + kMinEntryCount);
        fnEntry(T_FutureEntryView{aHeader, iCount, p + uPos, r});
        uPos += static_cast<size_t>(iCount) * static_cast<size_t>(r);
    }
    return true;
}

bool bReadFutureDayFile(const std::string& sName, int32_t lDay, const T_FutureDaySink& fnSink) {
    L_FutureCurStatus tStatus;
    if (!bFutLoadStatus(tStatus, sName)) return false;
    std::vector<uint32_t> vKeys;
    tStatus.vGetKeys(vKeys);
    for (uint32_t dw : vKeys) {
        const uint8_t* pRow = tStatus.pFindRow(dw);
        if (!pRow) continue;
        const T_FutureRow r = tFutRow(pRow);
        // Shown before the checks, so contracts that are then skipped appear too.
        vFutShowRow(r);
        if (r.aiValues[5] == 0) continue;
        const T_FutureKey k = tFutRowKey(r);
        if (!bFutCommodityValid(k)) continue;
        // The sink gets a near/far value already reduced to 0, 1 or 2, unlike the minute reader's
        // sink.
        fnSink(k, tFutureDayRecord(pRow, lDay), byFutureNearFar(r.byNearFar));
    }
    return true;
}

void vWriteFutureDayRecord(const T_FutureKey& k, const KIV::DayRecord46& d, uint8_t byNearFar) {
    bool bMigrated = false;
    // Old-layout files are written first, with migration off. If the new file is still missing,
    // the copy taken below then already holds this day, and the write that follows replaces it by
    // its equal key.
    if (bFutOldPathsOn(k) && bMakeDirectoryTree(sFutureHisFolder(FUTURE_DAY, k, true))) {
        bWriteFutureDayRecords(sFutureHisPath(FUTURE_DAY, k, true), "", &d, 1, bMigrated);
        if (byNearFar)
            bWriteFutureDayRecords(sFutureHisPath(FUTURE_DAY, tFutAlias(k, byNearFar), true), "", &d, 1, bMigrated);
    }
    if (!bMakeDirectoryTree(sFutureHisFolder(FUTURE_DAY, k, false))) return;
    const bool bOld = k.wCode <= 255;
    bWriteFutureDayRecords(sFutureHisPath(FUTURE_DAY, k, false), bOld ? sFutureHisPath(FUTURE_DAY, k, true) : "", &d, 1,
                           bMigrated);
    // The alias shares the contract's folder, so no further folder is made.
    if (byNearFar) {
        const T_FutureKey a = tFutAlias(k, byNearFar);
        const std::string sNew = sFutureHisPath(FUTURE_DAY, a, false), sOld = bOld ? sFutureHisPath(FUTURE_DAY, a, true) : "";
        bWriteFutureDayRecords(sNew, sOld, &d, 1, bMigrated);
        vFutTraceMigrated(bMigrated, sOld, sNew);
    }
}

bool bConvertFutureDayFile(const std::string& sName, int32_t lDay) {
    return bReadFutureDayFile(sName, lDay, vWriteFutureDayRecord);
}

// Builds the day record from one status row: a full candle when the day traded, otherwise four
// equal prices.
KIV::DayRecord46 tFutureDayRecord(const uint8_t* pRow, int32_t lDay) {
    const T_FutureRow r = tFutRow(pRow);
    const int f = iFutureScaleFactor(r.byDecimals);
    const int32_t lOpen = r.aiValues[0], lHigh = r.aiValues[1], lLow = r.aiValues[2], lRef = r.aiValues[5],
                  lLast = r.aiValues[7];
    KIV::DayRecord46 d{};
    // All four prices are needed; one zero makes the record flat at the last price, or at the
    // reference price when there is no last.
    if (lLast != 0 && lOpen != 0 && lHigh != 0 && lLow != 0) {
        d.m_aValue[0] = uFutScaled(lLast, f);
        d.m_aValue[1] = uFutScaled(lOpen, f);
        // High and low are widened to take in the last price: high 105 with last 106 is stored as
        // 106.
        d.m_aValue[2] = uFutScaled(std::max(lHigh, lLast), f);
        d.m_aValue[3] = uFutScaled(std::min(lLow, lLast), f);
    } else {
        const uint32_t u = uFutScaled(lLast != 0 ? lLast : lRef, f);
        for (int i = 0; i < 4; ++i) d.m_aValue[i] = u;
    }
    d.m_aValue[4] = static_cast<uint32_t>(r.aiValues[33]);
    d.m_aValue[5] = r.wTickCounter;
    d.m_aValue[6] = static_cast<uint32_t>(r.aiValues[40]);
    // Without its own value this slot repeats value 0, which is already scaled.
    d.m_aValue[7] = r.aiValues[39] != 0 ? uFutScaled(r.aiValues[39], f) : d.m_aValue[0];
    // The key follows the row's own trade date, not lDay; it is 0 when that date is more than 4
    // days away.
    d.m_Key = sFindTradeDay(r.byTradeMonth, r.byTradeDay, lDay);
    return d;
}

bool bWriteFutureMinRecords(const T_FutureKey& k, KIV::MinRecord32* p, int n, uint8_t byFlag) {
    const uint8_t byNearFar = byFutureNearFar(byFlag);
    const T_FutureKey a = tFutAlias(k, byNearFar);
    const bool bOld = k.wCode <= 255;
    bool bMigrated = false;
    for (const E_FutureData e : {FUTURE_MIN1, FUTURE_MIN5}) {
        const bool bOne = e == FUTURE_MIN1;
        // Overwrites the one-minute records, so this pass has to be the second. It precedes the
        // folder checks, so the fold does not depend on whether the one-minute files could be
        // written.
        if (!bOne) n = iFoldFiveMinutes(p, n);
        if (bFutOldPathsOn(k) && bMakeDirectoryTree(sFutureHisFolder(e, k, true))) {
            bWriteFutureMinFile(sFutureHisPath(e, k, true), "", bOne, p, n, bMigrated);
            if (byNearFar) bWriteFutureMinFile(sFutureHisPath(e, a, true), "", bOne, p, n, bMigrated);
        }
        if (!bMakeDirectoryTree(sFutureHisFolder(e, k, false))) continue;
        const std::string sNew = sFutureHisPath(e, k, false), sOld = bOld ? sFutureHisPath(e, k, true) : "";
        bWriteFutureMinFile(sNew, sOld, bOne, p, n, bMigrated);
        if (bOne) vFutTraceMigrated(bMigrated, sOld, sNew);
        if (byNearFar)
            bWriteFutureMinFile(sFutureHisPath(e, a, false), bOld ? sFutureHisPath(e, a, true) : "", bOne, p, n,
                                bMigrated);
    }
    // The results of the single writes are not passed on.
    return true;
}

bool bWriteFutureBuySellRecords(const T_FutureKey& k, const T_BsRecord* p, int n, uint8_t byFlag) {
    const uint8_t byNearFar = byFutureNearFar(byFlag);
    // Writes one record size to the contract's file and, when near or far, to its alias. No old
    // path is given, so nothing is migrated.
    auto vWrite = [&](E_FutureData e, const T_BsRecord* pRecords, int iCount) {
        if (iCount <= 0 || !bMakeDirectoryTree(sFutureHisFolder(e, k, false))) return;
        KIV::BuySellHisFile f(false);
        bool bMigrated = false;
        bFutWriteWithMigration(f, sFutureHisPath(e, k, false), "", false, pRecords, iCount, bMigrated);
        if (byNearFar)
            bFutWriteWithMigration(f, sFutureHisPath(e, tFutAlias(k, byNearFar), false), "", false, pRecords, iCount,
                                   bMigrated);
    };
    vWrite(FUTURE_BS1, p, n);
    std::vector<T_BsRecord> vFive;
    // The five-minute file takes each fifth record as it stands instead of folding: 12 records
    // give those at 4 and 9, and the last two have no five-minute record.
    for (int i = 4; i < n; i += 5) vFive.push_back(p[i]);
    vWrite(FUTURE_BS5, vFive.data(), static_cast<int>(vFive.size()));
    return true;
}

bool bConvertFutureMinFile(const std::string& sName, int32_t) {
    // The writer itself is the sink, so each entry is stored before the next is read.
    return bReadFutureMinFile(sName, false, bWriteFutureMinRecords);
}

bool bConvertSimexMinFile(const std::string& sName, int32_t) { return bReadFutureMinFile(sName, true, bWriteFutureMinRecords); }

// Needs no status file, as no price factor applies, and does not check the contract against the
// known commodities. A file that cannot be opened returns false without a trace.
bool bConvertFutureBuySellFile(const std::string& sName, int32_t) {
    std::vector<uint8_t> v;
    if (!bFutReadFile(sName, v)) return false;
    std::vector<T_BsRecord> vRecords(kMaxEntryRecords);
    const bool bOk = bWalkFutureEntries(v.data(), v.size(), true, false, [&](const T_FutureEntryView& e) {
        const T_FutureKey k{e.pHeader[kBsEntryMarket], wFutLe16(e.pHeader + kBsEntryCode), e.pHeader[kBsEntryMonth]};
        C_Commodity c(tFutCommodityKey(k));
        vTeleStockMsg(c.sGetName());
        const int n = std::min(e.iCount, kMaxEntryRecords);
        for (int i = 0; i < n; ++i) {
            // Same padding as in the minute reader: short records read as zero past their end,
            // long ones are cut.
            uint8_t a[kBsRecBuffer] = {};
            std::memcpy(a, e.pRecords + static_cast<size_t>(i) * static_cast<size_t>(e.iRecordSize),
                        static_cast<size_t>(std::min(e.iRecordSize, kBsRecBuffer)));
            T_BsRecord& b = vRecords[static_cast<size_t>(i)];
            b.m_Key = static_cast<int32_t>((dwFutLe32(a + kBsRecTime) - 18000u) / 60u);
            b.m_aValue[0] = static_cast<int32_t>(dwFutLe32(a + kBsRecFirst));
            b.m_aValue[1] = static_cast<int32_t>(dwFutLe32(a + kBsRecSecond));
            float fValue;
            // Copied as bytes because the field need not be aligned. It is kept in thousandths:
            // 1.5 is stored as 1500 and -0.25 as -250.
            std::memcpy(&fValue, a + kBsRecFloat, 4);
            b.m_aValue[2] = lFutTruncate(fValue * 1000.0f);
        }
        bWriteFutureBuySellRecords(k, vRecords.data(), n, e.pHeader[kBsEntryNearFar]);
    });
    if (!bOk) iBugOut(0, "[期貨買賣力]檔案[%s]格式錯誤", sName.c_str());
    return bOk;
}
