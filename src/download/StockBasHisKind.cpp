// The fundamentals kind "BAS": each day's four SQL statement files applied
// to BASIC.DB, then the database tidied and its summary tables rebuilt, and
// "updateDB" sent. Its day is the one the database records.
#include "download/TeleFiles.h"
#include "download/TeleKinds.h"
#include "download/TeleServices.h"
#include "download/TeleSystem.h"
#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"

#include <cstdio>
#include <cstring>
#include <string>

namespace N_TeleHistory {

int32_t C_StockBasHisData::lLastConvertedDay() {
    int32_t lDay = 0;
    try {
        // No date, a negative date and an exception all come out as day 0.
        if (!rFundamentalsConversion().bGetBasMaxDate(lDay) || lDay < 0) lDay = 0;
    } catch (...) {
        iBugOut(0, "[基本分析] 讀取資料庫日期失敗");
        lDay = 0;
    }
    return lDay;
}

bool C_StockBasHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    I_FundamentalsConversion& c = rFundamentalsConversion();
    try {
        iTeleMemoryReport("[基本分析]開始轉檔");
        vTeleTransType("基本分析");
        vTeleMessage("基本分析轉檔開始");
        bool bAnyDay = false;
        for (int32_t d = lFirst; d <= lLast; ++d) {
            std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
            iBugOut(0, "[基本分析]轉檔日期[%s]", m_szDate);
            // A try of its own for each day: an exception here is reported with the day number,
            // and the next day is still imported. It also jumps past the deletion, so that day's
            // files stay.
            try {
                // A day without its statement files is skipped and does not by itself cause the
                // tidying below.
                if (!c.bCheckBasSqlFiles(d, "")) continue;
                // Set before the import, so the tidying and the summary also run when the import
                // throws, as it may already have changed the database.
                bAnyDay = true;
                m_iErrorCode = c.iImportBasSqlFiles(d, "");
                // A partial import counts as converted: its files go too.
                if (m_iErrorCode != 1)
                    iBugOut(0, "[基本分析] 轉檔日期[%s]的檔案只部分匯入[%d]，仍刪除中間檔", m_szDate, m_iErrorCode);
                if (bDeleteFiles)
                    for (const char* psz : {".PSQ", ".PSZ", ".PSX", ".PSY", ".SQL", ".SQ2", ".SQ3", ".SQ4"})
                        vDeleteIntermediateFile(d, psz, "");
            } catch (...) {
                char szTitle[96];
                std::snprintf(szTitle, sizeof szTitle, "[C_StockBasHisData]◢█◣基本分析轉檔有問題[%ld]", static_cast<long>(d));
                iTeleMemoryReport(szTitle);
            }
        }
        // Done once after the whole range rather than after each day. The two steps have separate
        // handlers, so a failed cleanup does not prevent the rebuild of the summary.
        if (bAnyDay) {
            try {
                c.bDeleteUselessBasHistory();
            } catch (...) {
                iBugOut(0, "[基本分析] 刪除資料庫的無用歷史資料失敗");
            }
            vTeleMessage("個股比較資料轉檔中...");
            try {
                c.bBuildBasSummary();
            } catch (...) {
                iTeleMemoryReport("[C_StockBasHisData]◢█◣基本分析個股比較資料有問題");
            }
        }
        vTeleMessage("基本分析轉檔完畢");
        iBugOut(0, "[基本分析]轉檔完畢");
        // The whole array is sent: the eight letters and two zero bytes, which also end the text.
        char szNotice[10] = {};
        std::memcpy(szNotice, "updateDB", 8);
        // Sent even when no day had files; without a channel the notice is left out and the result
        // is still true.
        if (m_chHisDataUpdate) m_chHisDataUpdate->iSend(szNotice, sizeof szNotice);
        return true;
    } catch (...) {
        iTeleMemoryReport("[C_StockBasHisData]◢█◣基本分析轉檔有問題");
        return false;
    }
}

}  // namespace N_TeleHistory
