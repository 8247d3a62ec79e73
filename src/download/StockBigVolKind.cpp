// The block-trade volume kind "BigVol": each day's ".DD4" into the
// big-volume day, week and month files, day by day or, with the memory for
// it, the whole range at once; then the purge of the days before each
// stock's big-volume start day.
#include "download/BigVolConvert.h"
#include "download/TeleFiles.h"
#include "download/TeleKinds.h"
#include "download/TeleSystem.h"
#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "history/HisKinds.h"

#include <cstdio>
#include <set>
#include <string>

namespace {
// Free physical memory (KB) that several days at once must exceed.
constexpr int32_t kBigVolMultiDayMemoryKB = 307200;
}  // namespace

namespace N_TeleHistory {

int32_t C_StockBigVolHisDate::lLastConvertedDay() {
    KIV::BigVolDayHisFile f(true);
    if (!f.bOpen("1000")) return 0;
    int iFirst = 0, iLast = 0;
    return f.bGetFirstLastDate(iFirst, iLast) ? iLast : 0;
}

bool C_StockBigVolHisDate::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    try {
        const int32_t iFreeKB = iTeleMemoryReport("[含鉅額量]開始轉檔");
        const bool bMultiDay = iFreeKB > kBigVolMultiDayMemoryKB && lFirst != lLast;
        vTeleTransType("含鉅額量");
        vTeleMessage("含鉅額量轉檔開始");
        bool bConverted = false;
        if (!bMultiDay) {
            for (int32_t d = lFirst; d <= lLast; ++d) {
                std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
                iBugOut(0, "[含鉅額量][單日轉檔]轉檔日期[%s]", m_szDate);
                if (bLoadDd4DayFile(std::string(m_szDate) + ".DD4") && bDeleteFiles) {
                    bConverted = true;
                    vDeleteIntermediateFile(d, ".DD4", "");
                }
            }
            iBugOut(0, "[含鉅額量][單日轉檔]清除含鉅額量無效歷史資料");
            // As the single-day loop sets it: only a day converted with its file deleted.
            if (bConverted) vPurgeBigVolBeforeStart();
            vTeleMessage("含鉅額量轉檔完畢");
            iBugOut(0, "[含鉅額量][單日轉檔]轉檔完畢");
            return true;
        }
        T_BigVolStore tStore;
        std::set<std::pair<std::string, int32_t>> setFiles;
        for (int32_t d = lFirst; d <= lLast; ++d) {
            std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
            iBugOut(0, "[含鉅額量][多日轉檔]轉檔日期[%s]", m_szDate);
            if (bLoadDd4Days(std::string(m_szDate) + ".DD4", tStore)) {
                bConverted = true;
                setFiles.emplace(std::string(m_szDate) + ".DD4", d);
            }
        }
        iBugOut(0, "[含鉅額量][多日轉檔] 將資料寫入檔案");
        if (bWriteDd4Accumulated(tStore) && bDeleteFiles && !setFiles.empty()) {
            vTeleMessage("中間檔案刪除中...");
            int i = 0;
            for (const auto& [sName, d] : setFiles) {
                char sz[32];
                std::snprintf(sz, sizeof sz, "%d/%d", ++i, static_cast<int>(setFiles.size()));
                vTeleStockMsg(sz);
                vDeleteIntermediateFile(d, ".DD4", "");
            }
        }
        iBugOut(0, "[含鉅額量][多日轉檔]清除含鉅額量無效歷史資料");
        if (bConverted) vPurgeBigVolBeforeStart();
        vTeleMessage("含鉅額量轉檔完畢");
        iBugOut(0, "[含鉅額量][多日轉檔]轉檔完畢");
        return true;
    } catch (...) {
        iTeleMemoryReport("[C_StockBigVolHisDate]◢█◣含鉅額量轉檔有問題");
        return false;
    }
}

}  // namespace N_TeleHistory
