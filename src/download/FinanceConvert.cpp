/*
 * Converts downloaded finance day and minute files into the futures history files.
 * iConvertFinanceFiles finds and unpacks the two variants and hands each unpacked file to the
 * converter it was given. The day converter reads a status table and writes one day record per
 * contract; the minute converter checks the whole file, then walks its entries and writes each
 * through bWriteFinanceMinRecords. That writer folds the caller's buffer in place, so one-minute
 * data has to be written before five-minute data.
 */
#include "download/FinanceConvert.h"

#include "decode/FutureCurStatus.h"
#include "kernel/FutureRow.h"
#include "display/TeleChannel.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/Packages.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

using namespace N_FutureFormat;

namespace {

uint16_t wFinLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t dwFinLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

// An empty file counts as read and leaves v empty, so callers check the size themselves.
bool bFinReadFile(const std::string& sName, std::vector<uint8_t>& v) {
    FILE* f = N_Platform::pOpenFile(sName, "rb");
    if (!f) return false;
    v.clear();
    uint8_t a[65536];
    size_t n;
    while ((n = std::fread(a, 1, sizeof a, f)) > 0) v.insert(v.end(), a, a + n);
    const bool bOk = !std::ferror(f);
    std::fclose(f);
    return bOk;
}

void vFinTraceMigrated(bool bMigrated, const std::string& sOld, const std::string& sNew) {
    if (bMigrated) iBugOut(0, "舊轉新[%s]=>[%s]", sOld.c_str(), sNew.c_str());
}

}  // namespace

int iConvertFinanceFiles(int16_t sDay, const char* const apszPacked[2], const char* const apszUnpacked[2],
                         T_FinanceConverter fnConvert, bool bDelete, const char* pszFolder) {
    // The folder is put straight before the file name, so it has to end with its separator; null
    // means the working folder.
    const std::string sText = sTeleDayText(sDay), sFolder = pszFolder ? pszFolder : "";
    int iCount = 0;
    for (int i = 0; i < 2; ++i) {
        const std::string sPacked = sFolder + sText + "." + apszPacked[i];
        const std::string sUnpacked = sFolder + sText + "." + apszUnpacked[i];
        // Without a packed file the conversion still runs on an unpacked one already there; when
        // that is missing too, the converter's own load fails and the variant is not counted.
        if (N_Platform::bPathExists(sPacked)) {
            const bool bUnzipped = sFolder.empty() ? bUnzipHere(sPacked) : bUnzipFileTo(sPacked, sFolder);
            if (!bUnzipped) {
                iBugOut(0, "[國際金融][中間檔案][%s]解壓縮失敗", sPacked.c_str());
                continue;
            }
            if (!N_Platform::bPathExists(sUnpacked)) {
                iBugOut(0, "[國際金融][中間檔案][%s]不存在", sUnpacked.c_str());
                continue;
            }
        }
        if (fnConvert(sUnpacked, sDay)) ++iCount;
        if (bDelete) {
            // The error_code form does not throw when one of the pair does not exist.
            std::error_code ec;
            std::filesystem::remove(N_Platform::sNativePath(sPacked), ec);
            std::filesystem::remove(N_Platform::sNativePath(sUnpacked), ec);
        }
    }
    return iCount;
}

bool bConvertFinanceDayFile(const std::string& sName, int32_t lDay) {
    L_FutureCurStatus t;
    // The steps run in this order and stop at the first that fails. An empty table is refused
    // below without a trace.
    if (!t.InitFirst() || !t.bLoad(sName, true) || !t.InitTable() || !t.bReady()) {
        iBugOut(0, "[國際金融][中間檔案][%s]載入失敗", sName.c_str());
        return false;
    }
    if (t.iCount() == 0) return false;
    std::vector<uint32_t> vKeys;
    t.vGetKeys(vKeys);
    for (uint32_t dw : vKeys) {
        const uint8_t* pRow = t.pFindRow(dw);
        if (!pRow) continue;
        // The row is copied because its decimals byte is changed below, and the table's own row
        // must stay as loaded.
        T_FutureRow r;
        std::memcpy(&r, pRow, sizeof r);
        // The name field may fill its whole width without a terminator; the extra zero byte ends
        // it.
        char szName[sizeof r.szName + 1] = {};
        std::memcpy(szName, r.szName, sizeof r.szName);
        char sz[80];
        szContractName(sz, szName, r.byMonth);
        vTeleStockMsg(sz);
        // Value 5 is the reference price that tFutureDayRecord falls back on. A contract without
        // one is shown but not written.
        if (r.aiValues[5] == 0) continue;
        // Prices as they stand: the record is made with the factor of two
        // decimals, 1, whatever the row's decimals byte says.
        r.byDecimals = 0x0A;
        const KIV::DayRecord46 d = tFutureDayRecord(reinterpret_cast<const uint8_t*>(&r), lDay);
        vWriteFutureDayRecord(T_FutureKey{r.byKind, r.wCode, r.byMonth}, d, byFutureNearFar(r.byNearFar));
    }
    return true;
}

bool bConvertFinanceMinFile(const std::string& sName, int32_t) {
    std::vector<uint8_t> v;
    if (!bFinReadFile(sName, v)) return false;
    T_FutureMinFileHeader h{};
    if (v.size() < sizeof h) {
        iBugOut(0, "[國際金融][分線][%s]檔頭不足", sName.c_str());
        return false;
    }
    std::memcpy(&h, v.data(), sizeof h);
    // iCountMinuteEntries gives 0 when any entry runs past the end or when there is none, so a cut
    // file is refused before a single record is written.
    if (h.wEntrySize != kFinanceEntrySize || h.wRecordSize != kFinanceRecordSize ||
        iCountMinuteEntries(v.data(), v.size(), h, kFinanceRecordSize, kMinEntryLeast, kFinanceRecordSize) == 0) {
        iBugOut(0, "[國際金融][分線][%s]格式錯誤 E[%u] R[%u] X[%u]", sName.c_str(), h.wEntrySize, h.wRecordSize,
                h.wExtraSize);
        return false;
    }
    std::vector<KIV::MinRecord32> vRecords(kMaxEntryRecords);
    // The walk steps over entries by kSimexRecordSize while the loop below steps by
    // kFinanceRecordSize; the two constants have to agree for the records to line up.
    bWalkFutureEntries(v.data(), v.size(), false, true, [&](const T_FutureEntryView& e) {
        const T_FutureKey k{e.pHeader[kMinEntryMarket], wFinLe16(e.pHeader + kMinEntryCode), e.pHeader[kMinEntryMonth]};
        char szName[kMinEntryNearFar - kMinEntryName + 1] = {};
        std::memcpy(szName, e.pHeader + kMinEntryName, sizeof szName - 1);
        char sz[80];
        szContractName(sz, szName, k.byMonth);
        vTeleStockMsg(sz);
        // The buffer is shared by all entries and holds kMaxEntryRecords; records beyond that are
        // dropped.
        const int n = std::min(e.iCount, kMaxEntryRecords);
        for (int i = 0; i < n; ++i) {
            const uint8_t* a = e.pRecords + static_cast<size_t>(i) * kFinanceRecordSize;
            KIV::MinRecord32& m = vRecords[static_cast<size_t>(i)];
            m = KIV::MinRecord32{};
            // The key is a minute number: 18000 gives 0, 18060 gives 1 and 18119 still 1. The
            // subtraction is unsigned, so a smaller time wraps to a large positive key, not a
            // negative one.
            m.m_Key = static_cast<int32_t>((dwFinLe32(a + kMinRecTime) - 18000u) / 60u);
            // The stored order is close, open, high, low, volume, unlike the order usual in names.
            // Prices are taken unscaled.
            m.m_aValue[0] = dwFinLe32(a + kMinRecClose);
            m.m_aValue[1] = dwFinLe32(a + kMinRecOpen);
            m.m_aValue[2] = dwFinLe32(a + kMinRecHigh);
            m.m_aValue[3] = dwFinLe32(a + kMinRecLow);
            m.m_aValue[4] = dwFinLe32(a + kMinRecVolume);
        }
        bWriteFinanceMinRecords(k, vRecords.data(), n, e.pHeader[kMinEntryNearFar]);
    });
    return true;
}

bool bWriteFinanceMinRecords(const T_FutureKey& k, KIV::MinRecord32* p, int n, uint8_t byFlag) {
    const uint8_t byNearFar = byFutureNearFar(byFlag);
    T_FutureKey a = k;
    a.byMonth = byFutureAliasMonth(byNearFar);
    // The old layout names the code with two hex digits, so only codes up to 255 have an old path.
    const bool bOld = k.wCode <= 255, bOldOn = g_tConfig.bFutureTransOldPath && bOld;
    bool bMigrated = false;
    for (const E_FutureData e : {FUTURE_MIN1, FUTURE_MIN5}) {
        const bool bOne = e == FUTURE_MIN1;
        // Folding overwrites p and shortens n, hence the one-minute pass comes first. It stands
        // before the folder checks, so a failed one-minute folder does not leave the five-minute
        // pass with unfolded records.
        if (!bOne) n = iFoldFiveMinutes(p, n);
        if (bOldOn && bMakeDirectoryTree(sFutureHisFolder(e, k, true))) {
            // The empty old path switches migration off for files that are themselves in the old
            // layout.
            bWriteFutureMinFile(sFutureHisPath(e, k, true), "", bOne, p, n, bMigrated);
            if (byNearFar) bWriteFutureMinFile(sFutureHisPath(e, a, true), "", bOne, p, n, bMigrated);
        }
        // Only this record size is skipped. The alias needs no folder of its own, as the month is
        // not part of the folder name.
        if (!bMakeDirectoryTree(sFutureHisFolder(e, k, false))) continue;
        const std::string sNew = sFutureHisPath(e, k, false), sOld = bOld ? sFutureHisPath(e, k, true) : "";
        bWriteFutureMinFile(sNew, sOld, bOne, p, n, bMigrated);
        vFinTraceMigrated(bMigrated, sOld, sNew);
        if (byNearFar) {
            const std::string sNewA = sFutureHisPath(e, a, false), sOldA = bOld ? sFutureHisPath(e, a, true) : "";
            bWriteFutureMinFile(sNewA, sOldA, bOne, p, n, bMigrated);
            if (bOne) vFinTraceMigrated(bMigrated, sOldA, sNewA);
        }
    }
    return true;
}
