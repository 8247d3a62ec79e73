// The institutional-investor kind "JP": each day's base files (".QSD",
// ".QS1") into the institutional store and the stocks' JP files, recorded in
// JP\CONVDATE; then the day's other statistics, futures institutional trades
// and large traders; the large-trader store tidied and "updateJP" sent.
#include "download/ChipKinds.h"
#include "download/FileArrAccessor.h"
#include "download/FileArrReader.h"
#include "download/TeleFiles.h"
#include "download/TeleKinds.h"
#include "download/TeleServices.h"
#include "download/TeleSystem.h"
#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/FolderUtil.h"
#include "kernel/CommoditySet.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <string>

namespace {

uint16_t usJpConvCapacity() { return static_cast<uint16_t>(g_tConfig.nJpHis > 0 ? g_tConfig.nJpHis : 32767); }

// The day added to (or replaced in) JP\CONVDATE; a failure is traced and the
// run goes on.
void vRecordJpConvDay(int32_t lDay, const char* pszDate) {
    try {
        bMakeDirectoryTree("JP\\");
        C_FileArrAccessor<T_JP_NEW_DATE, short> f(kJpConvDateFile, usJpConvCapacity());
        T_JP_NEW_DATE t;
        t.sDay = static_cast<int16_t>(lDay);
        const bool b = f.bWrite(t);
        f.vClose();
        if (!b) iBugOut(0, "◢█◣三大法人記錄日期失敗[%s]", pszDate);
    } catch (const std::exception&) {
        iBugOut(0, "◢█◣三大法人記錄日期失敗[%s]", pszDate);
    }
}

void vSendJpNotice(N_System::N_Channel::C_Channel* p, const char* pszText) {
    char szNotice[10] = {};
    std::memcpy(szNotice, pszText, std::strlen(pszText));
    if (p) p->iSend(szNotice, sizeof szNotice);
}

}  // namespace

namespace N_TeleHistory {

bool C_StockJpHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    I_InstitutionalConversion& c = rInstitutionalConversion();
    try {
        iTeleMemoryReport("[三大法人]開始轉檔");
        vTeleTransType("三大法人");
        vTeleMessage("三大法人轉檔開始");
        // Once a day's base data is recorded, the other files of that day and
        // of the later ones go with their conversion.
        bool bBaseRecorded = false;
        for (int32_t d = lFirst; d <= lLast; ++d) {
            std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
            iBugOut(0, "[三大法人][QSD][QS1]轉檔日期[%s]", m_szDate);
            if (c.iConvertQsdDay(d, "") == 1 && c.iConvertQs1Day(d, "") == 1) {
                bBaseRecorded = true;
                iBugOut(0, "[三大法人][QSD][QS1]記錄轉檔日期[%s]", m_szDate);
                vRecordJpConvDay(d, m_szDate);
                if (bDeleteFiles) {
                    vDeleteIntermediateFile(d, ".QSD", "");
                    vDeleteIntermediateFile(d, ".QS1", "");
                }
            }
            bool abOther[3] = {};
            static const struct {
                const char* pszTrace;
                int iType;
                const char* pszExt;
            } kOther[3] = {{"[三大法人][OTH]轉檔日期[%s]", 0, ".OTH"},
                           {"[三大法人][OTT]轉檔日期[%s]", 1, ".OTT"},
                           {"[三大法人][OTI]轉檔日期[%s]", 6, ".OTI"}};
            for (int k = 0; k < 3; ++k) {
                iBugOut(0, kOther[k].pszTrace, m_szDate);
                abOther[k] = c.bConvertOtherDay(d, kOther[k].iType, "");
            }
            iBugOut(0, "[期貨三大法人]轉檔日期[%s]", m_szDate);
            const bool bFutures = c.bConvertFuturesJPDay(d, "");
            iBugOut(0, "[三大法人大額交易前五大前十大]轉檔日期[%s]", m_szDate);
            const bool bLarge = c.iConvertLargeTradeDay(d, "") == 1;
            if (!bDeleteFiles || !bBaseRecorded) continue;
            for (int k = 0; k < 3; ++k)
                if (abOther[k]) vDeleteIntermediateFile(d, kOther[k].pszExt, "");
            if (bFutures) vDeleteIntermediateFile(d, ".FOQ", "");
            if (bLarge) {
                vDeleteIntermediateFile(d, ".TLD", "");
                vDeleteIntermediateFile(d, ".TL_", "");
            }
        }
        vTeleMessage("整理三大法人歷史資料");
        iBugOut(0, "[三大法人]刪除資料庫[FOQ.JP]的舊資料");
        c.vDeleteOldLargeTrade();
        iBugOut(0, "[三大法人]刪除資料庫[FOQ.JP]的舊資料完畢");
        vTeleMessage("三大法人轉檔完畢");
        iBugOut(0, "[三大法人]轉檔完畢");
        vSendJpNotice(m_chHisDataUpdate.get(), "updateJP");
        return true;
    } catch (...) {
        iTeleMemoryReport("[C_StockJpHisData]◢█◣三大法人轉檔有問題");
        return false;
    }
}

// Also read by the chip-ranking screen's thread beside a running
// conversion: the reader opens JP\CONVDATE only for its header, after any
// accessor of the conversion was closed.
int32_t C_StockJpHisData::lLastConvertedDay() {
    int32_t lJp = 0;
    {
        // Read with the stocks' 14-byte record size: the file is then not
        // valid, but its header's last key is the newest day.
        const std::string sPath = N_Platform::bPathExists(kJpConvDateFile)
                                      ? std::string(kJpConvDateFile)
                                      : C_CommodityFilePath("JP", ".JP").szGetPath("2330", 255);
        const C_FileArrReaderBase<short> r(sPath, static_cast<int>(sizeof(T_JP_DATA)), kFileArrHeaderSize);
        lJp = r.sLastKey();
        if (lJp < 0) {
            iBugOut(0, "[三大法人] %s 的表頭日期[%d]不對，當作沒有", sPath.c_str(), lJp);
            lJp = 0;
        }
    }
    iBugOut(0, "三大法人[%d]", lJp);
    I_InstitutionalConversion& c = rInstitutionalConversion();
    int32_t lLarge = 0, lFutures = 0;
    if (!c.bGetLargeTradeMaxDate(lLarge)) lLarge = 0;
    iBugOut(0, "大額交易[%d]", lLarge);
    if (!c.bGetFuturesJPMaxDate(lFutures)) lFutures = 0;
    iBugOut(0, "期貨交易[%d]", lFutures);
    int32_t lDay = lJp;
    if (lLarge != 0 && lLarge < lDay) lDay = lLarge;
    if (lFutures != 0 && lFutures < lDay) lDay = lFutures;
    iBugOut(0, "三大法人轉檔日期取[%d]", lDay);
    return lDay;
}

}  // namespace N_TeleHistory
