#include "convert/PQConvert.h"

#include "decode/StockNameLookup.h"
#include "display/TeleChannel.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/Packages.h"
#include "history/HisFileSys.h"
#include "history/PQHisFile.h"
#include "platform/WinPath.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <new>

namespace {

const char* pszPQArchiveExt(int iKind) { return iKind == 0 ? ".PQ4" : ".PQ5"; }
const char* pszPQFileExt(int iKind) { return iKind == 0 ? ".P_4" : ".P_5"; }

using F_PQDay = std::function<void(const std::string& sCode, const std::vector<T_PQ_ITEM>& v)>;

bool bPQSameName(const std::string& a, const std::string& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

// Reads the unpacked file; fnDay receives every commodity's pairs, scaled.
bool bReadPQFile(int iKind, int32_t lDay, const std::string& sPath, bool bMulti, const F_PQDay& fnDay) {
    const char* pszMode = bMulti ? "[多日轉檔]" : "[單日轉檔]";
    const std::string sDayText = sTeleDayText(lDay);
    vTeleMessage(sDayText + "價量轉檔");
    FILE* p = N_Platform::pOpenFile(sPath, "rb");
    if (!p) {
        vTeleMessage(sDayText + "開檔失敗！");
        iBugOut(0, "[分價量表]%s 中間檔案 %s開檔失敗", pszMode, sPath.c_str());
        bDeleteFileRetry(sPath, 1);
        return false;
    }
    std::unique_ptr<FILE, int (*)(FILE*)> hold(p, std::fclose);
    T_PQFileHeader h{};
    if (std::fread(&h, sizeof h, 1, p) != 1 || h.wDay != static_cast<uint16_t>(lDay)) {
        vTeleMessage(sDayText + "日期不符！");
        iBugOut(0, "[分價量表]%s 中間檔案 %s 檔頭有誤", pszMode, sPath.c_str());
        return false;
    }
    const uint16_t wTypes = h.wTypes;
    if (wTypes == 0) {
        if (bMulti) iBugOut(0, "[分價量表][多日轉檔] 中間檔案 %s iTypeno[%d]有誤", sPath.c_str(), 0);
        return false;
    }
    std::vector<tPQ_Data_info> vTypes;
    try {
        vTypes.resize(wTypes);
    } catch (const std::bad_alloc&) {
        vTeleMessage(sDayText + "記憶體失敗！");
        iBugOut(0, "[分價量表]%s 中間檔案 %s 轉檔配置變數[tPQ_Data_info] 記憶體失敗", pszMode, sPath.c_str());
        return false;
    }
    if (std::fread(vTypes.data(), sizeof(tPQ_Data_info), wTypes, p) != wTypes) {
        iBugOut(0, "[分價量表]%s 中間檔案 %s 讀入變數[tPQ_Data_info] 記憶體失敗", pszMode, sPath.c_str());
        return false;
    }
    if (h.lFirstOffset < 0 || std::fseek(p, h.lFirstOffset, SEEK_SET) != 0) {
        iBugOut(0, "[分價量表]%s 中間檔案 %s 檔頭有誤", pszMode, sPath.c_str());
        return false;
    }
    std::vector<T_PQ_ITEM> v;
    for (const tPQ_Data_info& tInfo : vTypes) {
        const uint8_t byType = tInfo.byType;
        const uint32_t uCount = tInfo.uCount;
        // A skipped type's records are not read: it is the file's last.
        if (iKind == 0 ? byType == 2 : byType != 2) continue;
        for (uint32_t u = 0; u < uCount; ++u) {
            T_PQCommodityHead c{};
            if (std::fread(&c, sizeof c, 1, p) != 1) {
                // Past the end every read fails: the file is cut here.
                iBugOut(0, "[分價量表]%s 中間檔案 %s 商品資料不完整，讀到第[%u]筆", pszMode, sPath.c_str(), u);
                return true;
            }
            const uint16_t wNumber = c.wNumber;
            const int16_t sPairs = c.sPairs;
            const uint8_t byFlags = c.byFlags;
            const T_StockNameRecord* pStock = pFindStockByKindCode(byType, wNumber);
            if (sPairs <= 0) {
                if (!bMulti) iBugOut(0, "[分價量表][單日轉檔] 中間檔案 %s, 分價量表資料數[%d]不合理", sPath.c_str(), sPairs);
                continue;
            }
            v.assign(static_cast<size_t>(sPairs), T_PQ_ITEM{});
            if (std::fread(v.data(), sizeof(T_PQ_ITEM), v.size(), p) != v.size()) {
                iBugOut(0, "[分價量表]%s 中間檔案 %s 讀入變數[tData] 記憶體失敗", pszMode, sPath.c_str());
                return true;
            }
            if (!pStock) {
                if (!bMulti) iBugOut(0, "[分價量表][單日轉檔] 無效Xname type=[%d] uno=[%d]", byType, wNumber);
                continue;
            }
            char szCode[sizeof pStock->szCode + 1] = {};
            std::memcpy(szCode, pStock->szCode, sizeof pStock->szCode);
            const int iRecordDecimals = (byFlags & 0x08) ? (byFlags & 0x07) : 2;
            const int iDecimals = pStock->byDecimals;
            if (iRecordDecimals != iDecimals)
                for (T_PQ_ITEM& t : v) t.lPrice = lPQScaledPrice(t.lPrice, iRecordDecimals, iDecimals);
            vTeleStockMsg(szCode);
            fnDay(szCode, v);
        }
    }
    return true;
}

}  // namespace

int32_t lPQScaledPrice(int32_t lPrice, int iRecordDecimals, int iCommodityDecimals) {
    const int n = std::abs(iRecordDecimals - iCommodityDecimals);
    const float f = std::pow(10.0f, static_cast<float>(n));
    // Fewer decimals in the record than the commodity's: the price grows.
    const float fScaled = iRecordDecimals > iCommodityDecimals ? static_cast<float>(lPrice) / f : static_cast<float>(lPrice) * f;
    return static_cast<int32_t>(std::trunc(fScaled));
}

bool bUnzipPQFiles(int32_t lDay, int iKind, const std::string& sFolder) {
    const std::string sDayText = sTeleDayText(lDay);
    const std::string sArchive = sFolder + sDayText + pszPQArchiveExt(iKind);
    const std::string sEntry = sDayText + pszPQFileExt(iKind);
    const std::string sFile = sFolder + sEntry;
    if (!N_Platform::bPathExists(sArchive)) {
        if (N_Platform::bPathExists(sFile)) return true;
        vTeleMessage(sArchive + "檔案不存在！");
        iBugOut(0, "[分價量表] 中間檔案 %s 不存在", sArchive.c_str());
        return false;
    }
    // Only the day's file leaves the archive, whatever else it lists.
    const bool bUnzipped = bUnzipMembersTo(sArchive, sFolder.empty() ? ".\\" : sFolder,
                                           [&](const std::string& s) { return bPQSameName(s, sEntry); });
    if (bUnzipped && N_Platform::bPathExists(sFile)) return true;
    vTeleMessage(sArchive + "解壓縮失敗！");
    iBugOut(0, "[分價量表] 中間檔案 %s 解壓縮失敗", sArchive.c_str());
    return false;
}

int iConvertPQFilesOneDay(int iKind, int32_t lDay, const std::string& sFolder) {
    const std::string sPath = sFolder + sTeleDayText(lDay) + pszPQFileExt(iKind);
    try {
        return bReadPQFile(iKind, lDay, sPath, false, [lDay](const std::string& sCode, const std::vector<T_PQ_ITEM>& v) {
            PQHisFile f(sCode);
            if (f.bIsValid()) f.putDayPQ(lDay, v);
        }) ? 1 : 0;
    } catch (const std::exception&) {
        iBugOut(0, "[分價量表][單日轉檔] 中間檔案 %s 轉檔錯誤", sPath.c_str());
        return 0;
    }
}

bool bReadPQFileMultiDay(int iKind, int32_t lDay, T_PQ_DAY_MAP& map, const std::string& sFolder) {
    const std::string sPath = sFolder + sTeleDayText(lDay) + pszPQFileExt(iKind);
    try {
        return bReadPQFile(iKind, lDay, sPath, true, [&](const std::string& sCode, const std::vector<T_PQ_ITEM>& v) {
            map[sCode][static_cast<uint16_t>(lDay)] = v;
        });
    } catch (const std::exception&) {
        iBugOut(0, "[分價量表][多日轉檔] 中間檔案 %s 轉檔錯誤", sPath.c_str());
        return false;
    }
}

int iWritePQDayMap(T_PQ_DAY_MAP& map) {
    if (map.empty()) return 1;
    vTeleMessage("分價量表資料寫入中...");
    std::string sCode;
    int iLine = 0;
    int iResult = 2;
    try {
        for (const auto& [sKey, mapDays] : map) {
            sCode = sKey;
            iLine = 1;
            vTeleStockMsg(sCode);
            // By a reference of its own: clang 14 captures no structured binding in a lambda.
            const auto& mapDaysOfCode = mapDays;
            auto fnPut = [&](PQHisFile& f) {
                for (const auto& [wDay, v] : mapDaysOfCode)
                    if (!v.empty()) f.putDayPQ(wDay, v);
            };
            bool bNew = false;
            {
                PQHisFile f(sCode);
                if (!f.bIsValid()) {
                    iResult = 1;
                    break;
                }
                bNew = f.bIsNew();
                iLine = 2;
                fnPut(f);
            }
            if (bNew) {
                // A file new at this opening is written once more, with the same days.
                iLine = 3;
                PQHisFile f(sCode);
                if (!f.bIsValid()) {
                    iResult = 0;
                    break;
                }
                fnPut(f);
            }
        }
    } catch (const std::exception&) {
        iBugOut(0, "[分價量表][多日轉檔] 資料寫入檔案錯誤, ID[%s], line:[%d]", sCode.c_str(), iLine);
        iResult = 1;
    }
    vTeleStockMsgClear();
    map.clear();
    return iResult;
}

bool bGetPQDayRangeOf(const std::string& sCode, int32_t& lFirst, int32_t& lLast) {
    PQHisFile f(sCode, PQHisFile::READER);
    const int n = f.iGetDayCount();
    if (n <= 0) return false;
    lFirst = f.iGetDay(0);
    lLast = f.iGetDay(n - 1);
    return true;
}

bool bGetPQDayRange(int32_t& lFirst, int32_t& lLast) { return bGetPQDayRangeOf("2330", lFirst, lLast); }

bool C_PriceVolumeService::bUnzipPQFiles(int32_t lDay, int iType, const std::string& sFolder) {
    return ::bUnzipPQFiles(lDay, iType, sFolder);
}

bool C_PriceVolumeService::bConvertPQFilesOneDay(int32_t lDay, int iType, const std::string& sFolder) {
    return iConvertPQFilesOneDay(iType, lDay, sFolder) == 1;
}

bool C_PriceVolumeService::bGetPQDateRange(int32_t& lFirst, int32_t& lLast) { return bGetPQDayRange(lFirst, lLast); }

bool C_PriceVolumeService::bReadPQFilesToMemory(int32_t lDay, int iType, const std::string& sFolder) {
    return bReadPQFileMultiDay(iType, lDay, m_mapGathered, sFolder);
}

int C_PriceVolumeService::iWritePQFromMemory() { return iWritePQDayMap(m_mapGathered); }

void C_PriceVolumeService::vFreePQMemory() { m_mapGathered.clear(); }
