// The broker-branch kind "TOP" (each day's ".BK0" into the broker-branch
// databases, which are then tidied) and the foreign-investor kind "TWF"
// (each day's ".TWF", ".TWO" and, with the option row "SUBS", ".TWT" into the
// foreign-investor ring files). Neither keeps a file of its own.
#include "download/ChipKinds.h"
#include "download/MarginConvert.h"
#include "download/TeleFiles.h"
#include "download/TeleKinds.h"
#include "download/TeleServices.h"
#include "download/TeleSystem.h"
#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "history/RingFile.h"

#include <atomic>
#include <cstdio>
#include <string>

namespace {

class C_ProgramTwfConversion : public I_TwfConversion {
public:
    int iConvertTwfDay(int32_t lDay, int iMarket) override { return ::bConvertTwfDay(lDay, iMarket, ""); }
};

std::atomic<I_TwfConversion*> g_pTwfConversion{nullptr};

}  // namespace

I_TwfConversion& rTwfConversion() {
    static C_ProgramTwfConversion s_tProgram;
    I_TwfConversion* p = g_pTwfConversion.load();
    return p ? *p : s_tProgram;
}

void vSetTwfConversion(I_TwfConversion* p) { g_pTwfConversion = p; }

namespace N_TeleHistory {

int32_t C_StockTopHisData::lLastConvertedDay() {
    int32_t lFirst = 0, lLast = 0;
    if (!rBrokerConversion().bGetTopDateRange(lFirst, lLast) || lLast < 0) return 0;
    return lLast;
}

bool C_StockTopHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    I_BrokerConversion& c = rBrokerConversion();
    try {
        iTeleMemoryReport("[券商進出]開始轉檔");
        vTeleTransType("券商進出");
        vTeleMessage("券商進出轉檔開始");
        iBugOut(0, "[券商進出] 轉檔開始");
        for (int32_t d = lFirst; d <= lLast; ++d) {
            std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
            iBugOut(0, "[券商進出][BKO]轉檔日期[%s]", m_szDate);
            if (c.bConvertBrokerDay(d) && bDeleteFiles) vDeleteIntermediateFile(d, ".BK0", "");
        }
        iBugOut(0, "[券商進出][整理券商歷史資料][%d]", lLast + 1);
        vTeleMessage("整理券商歷史資料");
        c.vMaintainBrokerDB();
        vTeleMessage("券商進出轉檔完畢");
        iBugOut(0, "[券商進出]轉檔完畢");
        return true;
    } catch (...) {
        iTeleMemoryReport("[C_StockTopHisData]◢█◣券商進出轉檔有問題");
        return false;
    }
}

int32_t C_StockTwfHisData::lLastConvertedDay() {
    C_FILE_TWF f;
    int iFirst = 0, iLast = 0;
    if (!f.bGetLastKeys("2330", iFirst, iLast)) return 0;
    return iLast > 0 ? iLast : 0;
}

bool C_StockTwfHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    I_TwfConversion& c = rTwfConversion();
    const bool bSubs = g_bTeleSubs.load();
    try {
        iTeleMemoryReport("[外資分析]開始轉檔");
        vTeleTransType("外資分析");
        vTeleMessage("外資分析轉檔開始");
        for (int32_t d = lFirst; d <= lLast; ++d) {
            std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
            iBugOut(0, "[外資分析]轉檔日期[%s]", m_szDate);
            if (c.iConvertTwfDay(d, 0) > 0) {
                iBugOut(0, "[外資分析]轉檔上市");
                if (bDeleteFiles) vDeleteIntermediateFile(d, ".TWF", "");
            }
            if (c.iConvertTwfDay(d, 1) > 0) {
                iBugOut(0, "[外資分析]轉檔上櫃");
                if (bDeleteFiles) vDeleteIntermediateFile(d, ".TWO", "");
            }
            if (bSubs) {
                iBugOut(0, "[外資分析]轉檔權證");
                if (c.iConvertTwfDay(d, 2) > 0 && bDeleteFiles) vDeleteIntermediateFile(d, ".TWT", "");
            }
        }
        vTeleMessage("外資分析轉檔完畢");
        iBugOut(0, "[外資分析]轉檔完畢");
        return true;
    } catch (...) {
        iTeleMemoryReport("[C_StockTwfHisData]◢█◣[外資分析]轉檔有問題");
        return false;
    }
}

}  // namespace N_TeleHistory
