// The margin and lending kind "OI": a range of downloaded days converted into
// the margin ring files, the lending store and the margin remainders; with
// the room in memory the remainders of five days are written at once.
#include "download/StockOiKind.h"

#include "display/TeleChannel.h"
#include "download/ConvertDateLog.h"
#include "download/OIBroDB.h"
#include "download/TeleFiles.h"
#include "download/TeleKinds.h"
#include "download/TeleSystem.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/FolderUtil.h"
#include "history/HisKinds.h"
#include "history/RingFile.h"
#include "platform/WinPath.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

class C_ProgramOiConverters : public I_OiConverters {
public:
    bool bCheckMarginFile(int32_t l, int m) override { return ::bCheckMarginFile(l, m, ""); }
    bool bConvertMarginDay(int32_t l, int m) override { return ::bConvertMarginDay(l, m, ""); }
    bool bConvertOowDay(int32_t l, uint8_t by, T_MarginRemainMap& map) override {
        return ::bConvertOowDay(l, by, map, "");
    }
    bool bWriteCollectedRemainders(T_MarginRemainMap& map) override {
        return ::bWriteCollectedRemainders(kOIMultiDayMode, map);
    }
    // The conversion takes the listed stocks from the name table itself.
    void vConvertOldFormat() override { C_FILE_OI().bConvertOldFormat(); }
};

std::atomic<I_OiConverters*> g_pOiConverters{nullptr};

constexpr const char* kOiDayExts[3] = {".OOY", ".OOT", ".OOW"};

// His\OI.log raised to the day when it is later.
void vRaiseOiLog(int32_t lDay) {
    bMakeDirectoryTree("His\\");
    C_ConvertDateLog log;
    log.Open(kOiDateLog);
    if (log.lDay() < lDay) log.vSetDay(lDay);
    if (!log.Close()) iBugOut(0, "[融資融券] %s 寫入失敗", kOiDateLog);
}

}  // namespace

I_OiConverters& rOiConverters() {
    static C_ProgramOiConverters s_tProgram;
    I_OiConverters* p = g_pOiConverters.load();
    return p ? *p : s_tProgram;
}

void vSetOiConverters(I_OiConverters* p) { g_pOiConverters = p; }

namespace N_TeleHistory {

int32_t C_StockOiHisData::lLastConvertedDay() {
    bMakeDirectoryTree("His\\");
    C_ConvertDateLog log;
    log.Open(kOiDateLog);
    const int32_t lLog = log.lDay();
    int iFirst = 0, iLast = 0;
    int32_t lDay = C_FILE_OI().bGetLastKeys("1000", iFirst, iLast) ? iLast : 0;
    C_OIBroDB db;
    db.bOpen();
    if (db.m_bOpen) db.bBeginTransaction();
    int32_t lMin = 0, lMax = 0;
    db.bReadDateRange(lMin, lMax);
    if (lDay > lMax && lMax != 0) lDay = lMax;
    {
        KIV::OIRemainDayHisFile f(true);
        f.m_bExistingOnly = true;
        if (f.bOpen("M_010300")) {
            const uint32_t n = f.m_iRecordCount;
            T_MarginRemainRecord r;
            if (f.iRead(n > 1 ? n - 1 : 0, &r, 1) == 1 && r.m_Key != 0 && lDay > r.m_Key) lDay = r.m_Key;
            f.vClose();
        }
    }
    db.vCommitAndClose();
    int32_t lResult = lDay;
    if (lLog > 0 && lLog <= lDay) lResult = lLog;
    else log.vSetDay(lDay);
    log.Close();
    return lResult;
}

bool C_StockOiHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    I_OiConverters& c = rOiConverters();
    T_MarginRemainMap mRemainders;
    std::set<std::pair<int32_t, std::string>> setDelete;
    try {
        // The XP flag is always set here; the memory report's figure decides.
        const int32_t iFreeKB = iTeleMemoryReport("[融資融券]轉檔開始");
        const bool bSingle = iFreeKB < kOiMultiDayMemoryKB || lFirst == lLast;
        c.vConvertOldFormat();
        vTeleTransType("融資融券");
        vTeleMessage("融資融券轉檔開始");
        auto bMarket = [&](int32_t d, int iMarket) { return c.bCheckMarginFile(d, iMarket) && c.bConvertMarginDay(d, iMarket); };
        if (bSingle) {
            for (int32_t d = lFirst; d <= lLast; ++d) {
                std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
                iBugOut(0, "[融資融券]轉檔日期[%s]", m_szDate);
                const bool bListed = bMarket(d, 0);
                const bool bOtc = bMarket(d, 1);
                const bool bLending = c.bConvertOowDay(d, kOISingleDayMode, mRemainders);
                if (!(bListed && bOtc && bLending)) continue;
                vRaiseOiLog(d);
                if (bDeleteFiles)
                    for (const char* pszExt : kOiDayExts) vDeleteIntermediateFile(d, pszExt, "");
            }
        } else {
            int i = 1;
            int32_t lGood = 0;
            for (int32_t d = lFirst; d <= lLast; ++d, ++i) {
                std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
                iBugOut(0, "[融資融券]轉檔日期[%s]", m_szDate);
                const bool bListed = bMarket(d, 0);
                const bool bOtc = bMarket(d, 1);
                const bool bLending = c.bConvertOowDay(d, kOIMultiDayMode, mRemainders);
                if (bListed && bOtc && bLending) {
                    lGood = d;
                    if (bDeleteFiles)
                        for (const char* pszExt : kOiDayExts) setDelete.emplace(d, pszExt);
                }
                if (i % 5 != 0 && d != lLast) continue;
                if (c.bWriteCollectedRemainders(mRemainders)) {
                    vTeleMessage("中間檔案刪除中...");
                    const long n = static_cast<long>(setDelete.size());
                    long k = 0;
                    for (const auto& [lDay, sExt] : setDelete) {
                        char sz[48];
                        std::snprintf(sz, sizeof sz, "刪除中間檔[%ld/%ld]", ++k, n);
                        vTeleStockMsg(sz);
                        vDeleteIntermediateFile(lDay, sExt, "");
                        if (N_Platform::bPathExists(sIntermediateFileName(lDay, sExt))) vTeleSleep(50);
                    }
                    if (lGood > 0) vRaiseOiLog(lGood);
                } else {
                    iBugOut(0, "[融資融券][大盤融資維持率]寫入檔案失敗，觸發寫入的日期[%s]", m_szDate);
                }
                // The names of a failed batch are never deleted later either.
                setDelete.clear();
            }
        }
        vTeleMessage("融資融券轉檔完畢");
        iBugOut(0, "[融資融券]轉檔完畢");
        char szNotice[10] = {};
        std::memcpy(szNotice, "updateOI", 8);
        if (m_chHisDataUpdate) m_chHisDataUpdate->iSend(szNotice, sizeof szNotice);
        return true;
    } catch (...) {
        iBugOut(0, "[C_StockOiHisData]◢█◣[融資融券]轉檔有問題");
        iTeleMemoryReport("[融資融券]轉檔");
        return false;
    }
}

}  // namespace N_TeleHistory
