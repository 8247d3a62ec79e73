// The price-volume kind "PQ": each day's packed stock files (and, with the
// option row "SUBS", the warrant files) merged into the price-volume
// histories, one day at a time or, with room in memory, five days at a time;
// its date in His\PQ.log.
#include "download/ChipKinds.h"
#include "download/ConvertDateLog.h"
#include "download/TeleFiles.h"
#include "download/TeleKinds.h"
#include "download/TeleServices.h"
#include "download/TeleSystem.h"
#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "platform/WinPath.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>
#include <utility>

namespace {

using T_PqDeleteQueue = std::set<std::pair<int32_t, std::string>>;

// His\PQ.log raised to lLastDay when later; iLine > 0 traces the update.
void vRaisePqLog(int32_t lLastDay, int iLine) {
    bMakeDirectoryTree("His\\");
    C_ConvertDateLog log;
    log.Open(kPqDateLog);
    if (iLine > 0) iBugOut(0, "LINE=%d 分價量表日期更新 檔案日=%d 轉檔日=%d", iLine, log.lDay(), lLastDay);
    if (lLastDay > log.lDay()) log.vSetDay(lLastDay);
    if (!log.Close()) iBugOut(0, "[分價量表] %s 寫入失敗", kPqDateLog);
}

// Each queued file once, in queue order; a file that cannot be deleted costs
// one pause and stays.
void vDeletePqQueue(T_PqDeleteQueue& q) {
    vTeleMessage("中間檔案刪除中...");
    const long n = static_cast<long>(q.size());
    long k = 0;
    for (const auto& [lDay, sExt] : q) {
        char sz[48];
        std::snprintf(sz, sizeof sz, "刪除中間檔[%ld/%ld]", ++k, n);
        vTeleStockMsg(sz);
        vDeleteIntermediateFile(lDay, sExt, "");
    }
    q.clear();
}

}  // namespace

namespace N_TeleHistory {

int32_t C_StockPqHisData::lLastConvertedDay() {
    bMakeDirectoryTree("His\\");
    C_ConvertDateLog log;
    log.Open(kPqDateLog);
    int32_t lDay = log.lDay();
    if (lDay <= 0) {
        int32_t lFirst = 0, lLast = 0;
        lDay = rPriceVolumeConversion().bGetPQDateRange(lFirst, lLast) && lLast > 0 ? lLast : 0;
        log.vSetDay(lDay);
    }
    if (!log.Close()) iBugOut(0, "[分價量表] %s 寫入失敗", kPqDateLog);
    return lDay;
}

bool C_StockPqHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    I_PriceVolumeConversion& c = rPriceVolumeConversion();
    T_PqDeleteQueue qDelete;
    const bool bSubs = g_bTeleSubs.load();
    bool bResult = false;
    try {
        vTeleTransType("分價量表");
        // The XP flag is always set here; the memory report's figure decides.
        const int32_t iFreeKB = iTeleMemoryReport("[分價量表]開始轉檔");
        vTeleMessage("分價量表轉檔開始");
        int32_t lastDay = 0;
        if (!(iFreeKB > kPqMultiDayMemoryKB && lFirst != lLast)) {
            iBugOut(0, "[分價量表][單日轉檔]模式");
            for (int32_t d = lFirst; d <= lLast; ++d) {
                std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
                iBugOut(0, "[分價量表][單日轉檔]轉檔日期[%s]", m_szDate);
                if (!(c.bUnzipPQFiles(d, 0, "") && c.bConvertPQFilesOneDay(d, 0, ""))) continue;
                if (!bSubs) {
                    lastDay = d;
                    if (bDeleteFiles)
                        for (const char* psz : {".PQ4", ".P_4"}) vDeleteIntermediateFile(d, psz, "");
                    continue;
                }
                if (c.bUnzipPQFiles(d, 1, "") && c.bConvertPQFilesOneDay(d, 1, "")) {
                    lastDay = d;
                    if (bDeleteFiles)
                        for (const char* psz : {".PQ5", ".P_5", ".PQ4", ".P_4"}) vDeleteIntermediateFile(d, psz, "");
                }
            }
            vRaisePqLog(lastDay, 2335);
            bResult = true;
        } else {
            iBugOut(0, "[分價量表][多日轉檔]模式");
            int iCounted = 0;
            int iWrite = 2;
            // Whether the memory store holds anything since the last write.
            bool bGathered = false;
            // After a failed batch the stored day stays where it was, so that
            // the next run takes its days again, and the result is false.
            bool bBatchFailed = false;
            std::string sWriteFrom, sWriteTo;
            for (int32_t d = lFirst; d <= lLast; ++d) {
                std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
                iBugOut(0, "[分價量表][多日轉檔]轉檔日期[%s]", m_szDate);
                if (c.bUnzipPQFiles(d, 0, "") && c.bReadPQFilesToMemory(d, 0, "")) {
                    bGathered = true;
                    if (!bSubs) {
                        lastDay = d;
                        for (const char* psz : {".PQ4", ".P_4"}) qDelete.emplace(d, psz);
                    } else {
                        // A day without its warrant files is not counted.
                        if (!c.bUnzipPQFiles(d, 1, "")) continue;
                        if (c.bReadPQFilesToMemory(d, 1, "")) {
                            lastDay = d;
                            for (const char* psz : {".PQ5", ".P_5", ".PQ4", ".P_4"}) qDelete.emplace(d, psz);
                        }
                    }
                }
                if (++iCounted < 5) continue;
                sWriteFrom = sTeleDayText(std::max(d - 5, lFirst));
                sWriteTo = m_szDate;
                iBugOut(0, "[分價量表][多日轉檔] 資料寫入檔案, 日期[%s]~[%s]", sWriteFrom.c_str(), sWriteTo.c_str());
                const bool bHad = bGathered;
                iWrite = c.iWritePQFromMemory();
                bGathered = false;
                if (iWrite == 0) break;
                iCounted = 0;
                if (iWrite != 2 && bHad) {
                    // A failed write: its days keep their files.
                    iBugOut(0, "[分價量表][多日轉檔] 資料寫入失敗, 日期[%s]~[%s]", sWriteFrom.c_str(), sWriteTo.c_str());
                    bBatchFailed = true;
                    qDelete.clear();
                    continue;
                }
                if (bDeleteFiles) vDeletePqQueue(qDelete);
                if (!bBatchFailed) vRaisePqLog(lastDay, 2245);
            }
            iBugOut(0, "[分價量表][多日轉檔]資料寫入檔案, 日期[%s]~[%s]", sWriteFrom.c_str(), sWriteTo.c_str());
            if (iWrite != 0) {
                // Only a final write that wrote something succeeds: when the
                // counted days were a multiple of five the store is empty here
                // (1) and the run reports false, though every day was written.
                const int iFinal = c.iWritePQFromMemory();
                if (iFinal == 2) {
                    if (bDeleteFiles) vDeletePqQueue(qDelete);
                    if (!bBatchFailed) vRaisePqLog(lastDay, 0);
                    bResult = !bBatchFailed;
                }
            }
        }
        vTeleMessage("分價量表轉檔完畢");
        iBugOut(0, "[分價量表]轉檔完畢");
    } catch (...) {
        iTeleMemoryReport("[C_StockPqHisData]◢█◣[分價量表]轉檔有問題");
        bResult = false;
    }
    c.vFreePQMemory();
    return bResult;
}

}  // namespace N_TeleHistory
