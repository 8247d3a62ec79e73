// The option kinds' conversions: index options "TFE_OPTION" (mode 0, date
// in His\opttrans.log, an older SYSTEM\opttrans.log read while it holds 0)
// and stock options "STOCK_OPTION" (mode 1, His\stockopt.log). Both read the
// same day files; STOCK_OPTION runs after TFE_OPTION.
#include "download/ConvertDateLog.h"
#include "download/OptionConvert.h"
#include "download/TeleFiles.h"
#include "download/TeleKinds.h"
#include "download/TeleSystem.h"
#include "display/TeleChannel.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"

#include <cstdio>
#include <initializer_list>
#include <string>

namespace {

// One set of texts per kind, so both kinds share one conversion routine. pszDayTrace,
// pszDateWritten and pszFailure are printf formats and must hold exactly one %s, filled with the
// day text; the start and end traces are printed through "%s" instead.
struct T_OptionKindTexts {
    const char* pszStartTitle;
    const char* pszKindName;
    const char* pszStartText;
    const char* pszStartTrace;
    const char* pszDayTrace;
    const char* pszDateWritten;
    const char* pszFailure;
    const char* pszEndText;
    const char* pszEndTrace;
    const char* pszErrorText;
};

constexpr T_OptionKindTexts kOptionTexts{
    "[C_OptionHisData]◢█◣台指選擇權轉檔", "台指選擇權", "台指選擇權轉檔開始", "[台指選擇權]開始轉檔",
    "[台指選擇權]轉檔日期[%s]", "[台指選擇權]寫入轉檔日期[%s]", "[台指選擇權] %s 轉檔失敗", "台指選擇權轉檔完畢",
    "[台指選擇權]轉檔完畢", "[C_OptionHisData]◢█◣台指選擇權轉檔有問題"};
constexpr T_OptionKindTexts kStockOptionTexts{
    "[C_StockOptionHisData] 個股選擇權轉檔", "個股選擇權", "個股選擇權轉檔開始", "[個股選擇權]開始轉檔",
    "[個股選擇權]轉檔日期[%s]", "[個股選擇權]寫入轉檔日期[%s]", "[個股選擇權] %s 轉檔失敗", "個股選擇權轉檔完畢",
    "[個股選擇權]轉檔完畢", "[C_StockOptionHisData] ◢█◣個股選擇權轉檔有問題"};

constexpr const char* kOptTransLog = "His\\opttrans.log";
constexpr const char* kStockOptLog = "His\\stockopt.log";

// His\opttrans.log's day; while it holds 0, the SYSTEM copy's, stored into it.
int32_t lOptTransDay() {
    // The folder is made first, so the log has a place to be created in on a first run.
    bMakeDirectoryTree("His\\");
    C_ConvertDateLog his;
    his.Open(kOptTransLog);
    if (his.lDay() == 0) {
        C_ConvertDateLog sys;
        sys.Open(sSystemFile("opttrans.log"));
        const int32_t l = sys.lDay();
        sys.Close();
        // A SYSTEM day of 0 is not stored, so His\opttrans.log keeps its 0 and the next call looks
        // at the SYSTEM copy again.
        if (l != 0) his.vSetDay(l);
    }
    // Read again rather than reusing the first value, so a day just taken from the SYSTEM copy is
    // the one returned.
    const int32_t l = his.lDay();
    his.Close();
    return l;
}

int32_t lStockOptDay() {
    bMakeDirectoryTree("His\\");
    C_ConvertDateLog log;
    log.Open(kStockOptLog);
    const int32_t l = log.lDay();
    log.Close();
    return l;
}

// The conversion of both kinds: the mode, the date file and what a
// converted day deletes (none for an empty list).
bool bOptConvertDays(const T_OptionKindTexts& t, char (&szDate)[11], int iMode, const char* pszLog,
                     int32_t (*fnLastDay)(), std::initializer_list<const char*> vDelete, int32_t lFirst,
                     int32_t lLast, bool bDeleteFiles) {
    try {
        iTeleMemoryReport(t.pszStartTitle);
        vTeleTransType(t.pszKindName);
        vTeleMessage(t.pszStartText);
        iBugOut(0, "%s", t.pszStartTrace);
        // Both ends are included; with lFirst above lLast nothing is converted and the result is
        // still true.
        for (int32_t d = lFirst; d <= lLast; ++d) {
            std::snprintf(szDate, sizeof szDate, "%s", sTeleDayText(d).c_str());
            iBugOut(0, t.pszDayTrace, szDate);
            // Read afresh for each day because the previous pass may have raised the log. The day
            // conversion needs it to decide whether its file may replace CUR_OPT.DAT.
            const int32_t lLastConverted = fnLastDay();
            const int16_t s = static_cast<int16_t>(d);
            // The minute file is tried only after the day file converted, and the day counts only
            // when both return 1.
            const bool bConverted =
                bConvertOptionDay(s, lLastConverted, iMode, nullptr) == 1 && iConvertOptionMinute(s, iMode, nullptr) == 1;
            // A failed day keeps its files and does not touch the date log, and the loop goes on
            // with the next day. The function's result stays true; only an exception makes it
            // false.
            if (!bConverted) {
                iBugOut(0, t.pszFailure, szDate);
                continue;
            }
            if (bDeleteFiles)
                for (const char* psz : vDelete) vDeleteIntermediateFile(d, psz, "");
            C_ConvertDateLog log;
            log.Open(pszLog);
            // The log only moves forward: with 20000 in it, converting day 19998 again leaves
            // 20000, while day 20001 is stored.
            if (log.lDay() < d) {
                iBugOut(0, t.pszDateWritten, szDate);
                log.vSetDay(d);
            }
            if (!log.Close()) iBugOut(0, "[選擇權轉檔]轉檔日期檔[%s]寫入失敗", pszLog);
        }
        vTeleMessage(t.pszEndText);
        iBugOut(0, "%s", t.pszEndTrace);
        return true;
    } catch (...) {
        // An exception ends the whole range, so the days after it are not tried; dates already
        // logged for earlier days remain.
        vTeleMemoryReportQuiet(t.pszErrorText);
        return false;
    }
}

}  // namespace

namespace N_TeleHistory {

int32_t C_OptionHisData::lLastConvertedDay() { return lOptTransDay(); }
int32_t C_StockOptionHisData::lLastConvertedDay() { return lStockOptDay(); }

bool C_OptionHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    // With STOCK_OPTION chosen too, the files stay for its run that follows.
    if (g_bTeleStockOption)
        return bOptConvertDays(kOptionTexts, m_szDate, 0, kOptTransLog, lOptTransDay, {}, lFirst, lLast, bDeleteFiles);
    // Run alone, this kind deletes the day's files itself: the day files shared by both kinds, and
    // the minute files that mode 0 reads (".OM3"/".MO3", else ".OM1"/".MO1").
    return bOptConvertDays(kOptionTexts, m_szDate, 0, kOptTransLog, lOptTransDay,
                           {".TOD", ".DTO", ".TOM", ".MTO", ".OD3", ".DO3", ".OM3", ".MO3", ".OD1", ".DO1", ".OM1", ".MO1"},
                           lFirst, lLast, bDeleteFiles);
}

bool C_StockOptionHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    // Mode 1 reads ".OM4"/".MO4" in place of ".OM3"/".MO3", so the deletion list differs from the
    // index options' list in just those two names.
    return bOptConvertDays(kStockOptionTexts, m_szDate, 1, kStockOptLog, lStockOptDay,
                           {".TOD", ".DTO", ".TOM", ".MTO", ".OD3", ".DO3", ".OM4", ".MO4", ".OD1", ".DO1", ".OM1", ".MO1"},
                           lFirst, lLast, bDeleteFiles);
}

}  // namespace N_TeleHistory
