// The history-news kind "HIS_NEWS" and the raw-materials kind "IMD": their
// days are converted by the news and raw-materials converters; here the day
// loop, the conversion dates and the deletion of the converted files.
#include "download/ConvertDateLog.h"
#include "download/TeleFiles.h"
#include "download/TeleKinds.h"
#include "download/TeleServices.h"
#include "download/TeleSystem.h"
#include "decode/IntlDailyData.h"
#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"

#include <cstdio>

namespace {

constexpr const char* kNewsDateLog = "His\\NEWS\\hisnews.log";
constexpr const char* kImdDateLog = "His\\Imd.log";
// Free physical memory (KB) from which several raw-materials days go at once.
constexpr int32_t kImdMultiDayMemoryKB = 307200;

// The folder is made first so that the log can be opened in it on a first run.
int32_t lReadDateLog(const char* pszPath, const char* pszFolder) {
    bMakeDirectoryTree(pszFolder);
    C_ConvertDateLog log;
    log.Open(pszPath);
    const int32_t l = log.lDay();
    log.Close();
    return l;
}

// The date only moves forward: with day 20000 stored, converting 19990 again leaves it at 20000.
void vRaiseImdLog(int32_t lDay) {
    bMakeDirectoryTree("His\\");
    C_ConvertDateLog log;
    log.Open(kImdDateLog);
    if (lDay > log.lDay()) log.vSetDay(lDay);
    if (!log.Close()) iBugOut(0, "[國際原物料] %s 寫入失敗", kImdDateLog);
}

}  // namespace

namespace N_TeleHistory {

int32_t C_StockHisNewsHisData::lLastConvertedDay() { return lReadDateLog(kNewsDateLog, "His\\NEWS\\"); }

// Days run in ascending order and one failed day does not stop the rest. True means that the loop
// ended without an exception, not that each day was converted.
bool C_StockHisNewsHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    try {
        iTeleMemoryReport("[個股新聞]開始轉檔");
        vTeleTransType("個股新聞");
        vTeleMessage("個股新聞轉檔開始");
        for (int32_t d = lFirst; d <= lLast; ++d) {
            std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
            char szShown[32];
            std::snprintf(szShown, sizeof szShown, "轉 %s 個股新聞", m_szDate);
            vTeleMessage(szShown);
            iBugOut(0, "[個股新聞][轉檔日期][%s]", m_szDate);
            // A day that was not converted neither raises the log nor loses its file, so it can be
            // tried again.
            if (!rNewsConversion().bConvertStockNewsDay(d, "")) continue;
            vRaiseNewsLog(d);
            if (bDeleteFiles) vDeleteIntermediateFile(d, ".BNS", "");
        }
        vTeleMessage("個股新聞轉檔完畢");
        iBugOut(0, "[個股新聞]轉檔完畢");
        return true;
    } catch (...) {
        iTeleMemoryReport("[C_StockHisNewsHisData] ◢█◣個股新聞轉檔有問題");
        return false;
    }
}

int32_t C_IMDHisData::lLastConvertedDay() { return lReadDateLog(kImdDateLog, "His\\"); }

bool C_IMDHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    try {
        const int32_t iFreeKB = iTeleMemoryReport("[國際原物料]開始轉檔");
        // A range is collected in memory only with enough free memory and more than one day;
        // otherwise each day is written at once.
        const bool bMultiDay = iFreeKB >= kImdMultiDayMemoryKB && lFirst != lLast;
        iBugOut(0, "[國際原物料][%s日轉檔模式]", bMultiDay ? "多" : "單");
        I_RawMaterialsConversion& c = rRawMaterialsConversion();
        int32_t lConverted = 0;
        std::vector<std::pair<int32_t, const char*>> vNames;
        for (int32_t d = lFirst; d <= lLast; ++d) {
            std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
            const bool bImd = c.bConvertImdDay(d, false, !bMultiDay);
            // Both files of a day are tried whatever the result of the other.
            const bool bImd2 = c.bConvertImdDay(d, true, !bMultiDay);
            if (bImd) {
                // Only the first file kind counts for the conversion date. As days ascend, this
                // ends as the newest converted one: if 101 fails in 100 to 102, it is 102.
                lConverted = d;
                if (!bMultiDay) vRaiseImdLog(d);
            }
            // Multi-day: a day's files go only once the batch is written.
            if (bImd && bDeleteFiles) vNames.emplace_back(d, ".IMD");
            if (bImd2 && bDeleteFiles) vNames.emplace_back(d, ".IMD2");
            if (!bMultiDay) {
                // In single-day mode the day is already written, so its files can go at once;
                // clearing the list keeps them from being deleted again with the next day.
                for (const auto& [l, psz] : vNames) vDeleteIntermediateFile(l, psz, "");
                vNames.clear();
            }
        }
        if (bMultiDay) {
            // If the collected days cannot be written, the date stays and the source files are
            // kept, so the range can be converted again.
            if (c.bWriteImdDays()) {
                if (lConverted > 0) vRaiseImdLog(lConverted);
                for (const auto& [l, psz] : vNames) vDeleteIntermediateFile(l, psz, "");
            }
        }
        // Reloaded after the writing, in both modes, so that it comes after the new data.
        vLoadIntlDailyData();
        vTeleMessage("國際原物料轉檔完畢");
        iBugOut(0, "[國際原物料]轉檔完畢");
        return true;
    } catch (...) {
        iTeleMemoryReport("[C_IMDHisData] ◢█◣國際原物料轉檔有問題");
        return false;
    }
}

}  // namespace N_TeleHistory
