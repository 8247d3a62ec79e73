#include "download/OptionConvert.h"

#include "decode/FutureCurStatus.h"
#include "kernel/FutureRow.h"
#include "display/TeleChannel.h"
#include "download/FutureConvert.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/Packages.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

using namespace N_FutureFormat;
using namespace N_OptionFormat;

namespace {

std::atomic<T_OptionStatusReload> g_fnOptionStatusReload{nullptr};

constexpr const char* kOptionStatusFile = "CUR_OPT.DAT";

uint16_t wOptLe16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }
uint32_t dwOptLe32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

bool bOptReadFile(const std::string& sName, std::vector<uint8_t>& v) {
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

bool bOptOldPathsOn(const T_OptionKey& k) { return g_tConfig.bFutureTransOldPath && k.wCode <= 255; }

void vOptTraceMigrated(bool bMigrated, const std::string& sOld, const std::string& sNew) {
    if (bMigrated) iBugOut(0, "舊轉新[%s]=>[%s]", sOld.c_str(), sNew.c_str());
}

// The day of a file's modification time, as the download counts days.
int64_t llOptFileDay(const struct stat& st) { return (static_cast<int64_t>(st.st_mtime) - 18000) / 86400; }

// The minute converters' shared walk; bMin1: the fallback file (key time
// / 60, no flag byte).
bool bOptConvertMinutes(const std::string& sName, int iMode, bool bMin1) {
    std::vector<uint8_t> v;
    if (!bOptReadFile(sName, v)) return false;
    T_FutureMinFileHeader h{};
    if (v.size() < sizeof h) {
        iBugOut(0, "[選擇權分線]檔案[%s]檔頭不足", sName.c_str());
        return false;
    }
    std::memcpy(&h, v.data(), sizeof h);
    if (iCountOptionMinuteEntries(v.data(), v.size(), h) == 0) {
        iBugOut(0, "[選擇權分線]檔案[%s]格式錯誤 E[%u] R[%u] X[%u]", sName.c_str(), h.wEntrySize, h.wRecordSize,
                h.wExtraSize);
        return false;
    }
    std::vector<KIV::MinRecord32> vRecords(kMaxEntryRecords);
    size_t uPos = sizeof h + h.wExtraSize;
    const size_t uRecord = h.wRecordSize;
    while (uPos < v.size()) {
        uint8_t aHeader[kMaxPartSize] = {};
        std::memcpy(aHeader, v.data() + uPos, h.wEntrySize);
        uPos += h.wEntrySize;
        const int iCount = wOptLe16(aHeader + kOptEntryCount);
        const uint8_t* pRecords = v.data() + uPos;
        uPos += static_cast<size_t>(iCount) * uRecord;
        const int n = std::min(iCount, kMaxEntryRecords);
        const uint32_t dwFlag = bMin1 ? 0u : static_cast<uint32_t>(aHeader[kOptEntryFlag]) << 8;
        for (int i = 0; i < n; ++i) {
            uint8_t a[kMinRecBuffer] = {};
            std::memcpy(a, pRecords + static_cast<size_t>(i) * uRecord, std::min<size_t>(uRecord, kMinRecBuffer));
            KIV::MinRecord32& m = vRecords[static_cast<size_t>(i)];
            m = KIV::MinRecord32{};
            const uint32_t dwTime = dwOptLe32(a + kMinRecTime);
            m.m_Key = static_cast<int32_t>(bMin1 ? dwTime / 60u : (dwTime - 18000u) / 60u);
            m.m_aValue[0] = dwOptLe32(a + kMinRecClose);
            m.m_aValue[1] = dwOptLe32(a + kMinRecOpen);
            m.m_aValue[2] = dwOptLe32(a + kMinRecHigh);
            m.m_aValue[3] = dwOptLe32(a + kMinRecLow);
            m.m_aValue[4] = dwOptLe32(a + kMinRecVolume);
            m.m_aValue[5] = dwFlag;
        }
        T_OptionKey k;
        k.byMarket = aHeader[kOptEntryMarket];
        k.wCode = wOptLe16(aHeader + kOptEntryCode);
        k.byMonth = aHeader[kOptEntryMonth];
        k.lStrike = static_cast<int32_t>(dwOptLe32(aHeader + kOptEntryStrike));
        k.cCallPut = static_cast<char>(aHeader[kOptEntryCallPut]);
        if (!bOptionModeTakes(k.byMarket, k.wCode, iMode)) continue;
        char sz[64];
        if (k.byMonth)
            std::snprintf(sz, sizeof sz, "%d-%02d %d%c", k.byMonth >> 4, k.byMonth & 0x0F, k.lStrike, k.cCallPut);
        else
            std::snprintf(sz, sizeof sz, "%d%c", k.lStrike, k.cCallPut);
        vTeleStockMsg(sz);
        bWriteOptionMinRecords(k, vRecords.data(), n);
    }
    return true;
}

}  // namespace

void vSetOptionStatusReload(T_OptionStatusReload fn) { g_fnOptionStatusReload = fn; }

bool bOptionModeTakes(uint8_t byMarket, uint16_t wCode, int iMode) {
    const bool bIndexOption =
        byMarket == 0x94 && (wCode <= 3 || (wCode >= 9 && wCode <= 16) || (wCode >= 78 && wCode <= 82));
    // A mode other than 1 reads as the index options' mode 0.
    return iMode == 1 ? !bIndexOption : bIndexOption || byMarket != 0x94;
}

std::string sOptionHisFolder(E_OptionData e, const T_OptionKey& k, bool bOld) {
    static const char* const kPrefix[] = {"HIS\\DAY\\Option\\", "HIS\\MIN1\\Option\\", "HIS\\MIN5\\Option\\"};
    char sz[64];
    std::snprintf(sz, sizeof sz, bOld ? "%s%02X\\%02X\\%02X\\" : "%s%02X\\%04X\\%02X\\", kPrefix[e], k.byMarket,
                  k.wCode, k.byMonth);
    return sz;
}

std::string sOptionHisPath(E_OptionData e, const T_OptionKey& k, bool bOld) {
    char sz[24];
    std::snprintf(sz, sizeof sz, "%d%c", k.lStrike, k.cCallPut);
    return sOptionHisFolder(e, k, bOld) + sz;
}

KIV::DayRecord46 tOptionDayRecord(const uint8_t* pRow, int32_t lDay) {
    T_FutureRow r;
    std::memcpy(&r, pRow, sizeof r);
    const int32_t lOpen = r.aiValues[0], lHigh = r.aiValues[1], lLow = r.aiValues[2], lLast = r.aiValues[7];
    KIV::DayRecord46 d{};
    d.m_aValue[0] = static_cast<uint32_t>(lLast);
    if (lOpen != 0) {
        d.m_aValue[1] = static_cast<uint32_t>(lOpen);
        d.m_aValue[2] = static_cast<uint32_t>(std::max(lHigh, lLast));
        d.m_aValue[3] = static_cast<uint32_t>(std::min(lLow, lLast));
    } else {
        for (int i = 1; i < 4; ++i) d.m_aValue[i] = static_cast<uint32_t>(lLast);
    }
    d.m_aValue[4] = static_cast<uint32_t>(r.aiValues[33]);
    d.m_aValue[5] = r.wTickCounter;
    d.m_aValue[6] = static_cast<uint32_t>(r.aiValues[40]);
    const int32_t lSettle = r.aiValues[39];  // a copy: the record is packed
    d.m_aValue[7] = static_cast<uint32_t>(lSettle != 0 ? lSettle : lLast);
    d.m_Key = static_cast<int16_t>(lDay);
    return d;
}

bool bConvertOptionDayFile(const std::string& sName, int32_t lDay, int iMode) {
    // A header whose row count runs past the file is a damaged file, not a
    // short day: nothing of it is written.
    {
        std::vector<uint8_t> v;
        T_FutureFileHeader h{};
        if (bOptReadFile(sName, v) && v.size() >= sizeof h) {
            std::memcpy(&h, v.data(), sizeof h);
            if (h.dwSize == static_cast<uint32_t>(kFutureRowSize) &&
                (static_cast<uint64_t>(h.dwCount) + 1) * kFutureRowSize > v.size()) {
                iBugOut(0, "[選擇權轉檔]狀態檔[%s]筆數超過檔案長度", sName.c_str());
                return false;
            }
        }
    }
    L_FutureCurStatus t;
    if (!t.InitFirst() || !t.bLoad(sName, true) || !t.InitTable() || !t.bReady() || t.iCount() == 0) {
        iBugOut(0, "[選擇權轉檔]狀態檔[%s]無法載入或沒有資料", sName.c_str());
        return false;
    }
    std::vector<uint32_t> vKeys;
    t.vGetKeys(vKeys);
    for (uint32_t dw : vKeys) {
        std::vector<std::pair<int32_t, uint8_t>> vSeries;
        t.vGetOptionSeries(dw, vSeries);
        for (const auto& [lStrike, byCallPut] : vSeries) {
            const uint8_t* pRow = t.pFindOptionRow(dw, lStrike, byCallPut);
            if (!pRow) continue;
            T_FutureRow r;
            std::memcpy(&r, pRow, sizeof r);
            const T_OptionKey k{r.byKind, r.wCode, r.byMonth, r.iStrike, static_cast<char>(r.byCallPut)};
            if (!bOptionModeTakes(k.byMarket, k.wCode, iMode)) continue;
            char szName[sizeof r.szName + 1] = {};
            std::memcpy(szName, r.szName, sizeof r.szName);
            char sz[80];
            szContractName(sz, szName, r.byMonth);
            vTeleStockMsg(sz);
            if (r.aiValues[7] == 0) continue;
            const KIV::DayRecord46 d = tOptionDayRecord(pRow, lDay);
            bool bMigrated = false;
            if (bOptOldPathsOn(k) && bMakeDirectoryTree(sOptionHisFolder(OPTION_DAY, k, true)))
                bWriteFutureDayRecords(sOptionHisPath(OPTION_DAY, k, true), "", &d, 1, bMigrated);
            if (bMakeDirectoryTree(sOptionHisFolder(OPTION_DAY, k, false)))
                bWriteFutureDayRecords(sOptionHisPath(OPTION_DAY, k, false),
                                       k.wCode <= 255 ? sOptionHisPath(OPTION_DAY, k, true) : "", &d, 1, bMigrated);
        }
    }
    return true;
}

bool bConvertOptionMinFile(const std::string& sName, int32_t, int iMode) {
    return bOptConvertMinutes(sName, iMode, false);
}

bool bConvertOptionMin1File(const std::string& sName, int32_t, int iMode) {
    return bOptConvertMinutes(sName, iMode, true);
}

bool bWriteOptionMinRecords(const T_OptionKey& k, KIV::MinRecord32* p, int n) {
    const bool bOld = k.wCode <= 255;
    bool bMigrated = false;
    for (const E_OptionData e : {OPTION_MIN1, OPTION_MIN5}) {
        const bool bOne = e == OPTION_MIN1;
        if (!bOne) n = iFoldFiveMinutes(p, n);
        if (bOptOldPathsOn(k) && bMakeDirectoryTree(sOptionHisFolder(e, k, true)))
            bWriteFutureMinFile(sOptionHisPath(e, k, true), "", bOne, p, n, bMigrated);
        if (!bMakeDirectoryTree(sOptionHisFolder(e, k, false))) continue;
        const std::string sNew = sOptionHisPath(e, k, false), sOld = bOld ? sOptionHisPath(e, k, true) : "";
        bWriteFutureMinFile(sNew, sOld, bOne, p, n, bMigrated);
        vOptTraceMigrated(bMigrated, sOld, sNew);
    }
    return true;
}

int iCountOptionMinuteEntries(const uint8_t* p, size_t n, const T_FutureMinFileHeader& h) {
    const int e = h.wEntrySize, r = h.wRecordSize;
    if (e < kOptEntryLeast || e > kMaxPartSize || r < kMinRecordLeast || r > kMaxPartSize) return 0;
    size_t uPos = sizeof(T_FutureMinFileHeader) + h.wExtraSize;
    if (n < uPos) return 0;
    int iCount = 0;
    while (uPos < n) {
        if (n - uPos < static_cast<size_t>(e)) return 0;
        const size_t uRecords = static_cast<size_t>(wOptLe16(p + uPos + kOptEntryCount)) * static_cast<size_t>(r);
        uPos += static_cast<size_t>(e);
        if (n - uPos < uRecords) return 0;
        uPos += uRecords;
        ++iCount;
    }
    return iCount;
}

bool bReplaceOptionStatus(const std::string& sName, int32_t lLastConverted) {
    struct stat stDay{};
    if (!bFileStat(sName, stDay)) return false;
    struct stat stCur{};
    if (N_Platform::bPathExists(kOptionStatusFile) && bFileStat(kOptionStatusFile, stCur)) {
        const int64_t llDay = llOptFileDay(stDay);
        if (llDay < lLastConverted || llOptFileDay(stCur) >= llDay) return false;
        std::error_code ec;
        std::filesystem::remove(N_Platform::sNativePath(kOptionStatusFile), ec);
    }
    std::error_code ec;
    std::filesystem::rename(N_Platform::sNativePath(sName), N_Platform::sNativePath(kOptionStatusFile), ec);
    if (ec) return false;
    if (const T_OptionStatusReload fn = g_fnOptionStatusReload.load()) fn();
    return true;
}

int bConvertOptionFile(int16_t sDay, const char* pszPacked, const char* pszUnpacked, T_OptionConverter fnConvert,
                       bool bDelete, int32_t lLastConverted, int iMode, const char* pszFolder) {
    const std::string sText = sTeleDayText(sDay), sFolder = pszFolder ? pszFolder : "";
    const std::string sPacked = sFolder + sText + "." + pszPacked, sUnpacked = sFolder + sText + "." + pszUnpacked;
    if (N_Platform::bPathExists(sPacked)) {
        if (sFolder.empty())
            bUnzipHere(sPacked);
        else
            bUnzipFileTo(sPacked, sFolder);
    }
    if (!N_Platform::bPathExists(sUnpacked)) return 0;
    if (!fnConvert(sUnpacked, sDay, iMode)) return 0;
    const std::string sExt = pszPacked;
    if (sExt == "OD3" || sExt == "OD1") bReplaceOptionStatus(sUnpacked, lLastConverted);
    if (bDelete) {
        std::error_code ec;
        std::filesystem::remove(N_Platform::sNativePath(sPacked), ec);
        std::filesystem::remove(N_Platform::sNativePath(sUnpacked), ec);
    }
    return 1;
}

int bConvertOptionDay(int16_t sDay, int32_t lLastConverted, int iMode, const char* pszFolder) {
    if (bConvertOptionFile(sDay, "OD3", "DO3", bConvertOptionDayFile, false, lLastConverted, iMode, pszFolder) == 1)
        return 1;
    return bConvertOptionFile(sDay, "OD1", "DO1", bConvertOptionDayFile, false, lLastConverted, iMode, pszFolder) == 1
               ? 1
               : 0;
}

int iConvertOptionMinute(int16_t sDay, int iMode, const char* pszFolder) {
    const int i = iMode == 1
                      ? bConvertOptionFile(sDay, "OM4", "MO4", bConvertOptionMinFile, false, 0, 1, pszFolder)
                      : bConvertOptionFile(sDay, "OM3", "MO3", bConvertOptionMinFile, false, 0, iMode, pszFolder);
    if (i == 0) return bConvertOptionFile(sDay, "OM1", "MO1", bConvertOptionMin1File, false, 0, iMode, pszFolder);
    return i;
}
