// The depository-holdings kind "GHR": each day's ".GHX" into the holdings
// ring files, its ".GHR" into the shareholding-distribution store.
#include "download/GHRTransManger.h"
#include "download/GhxConvert.h"
#include "download/TeleFiles.h"
#include "download/TeleKinds.h"
#include "download/TeleSystem.h"
#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "history/RingFile.h"

#include <cstdio>
#include <cstring>

namespace N_TeleHistory {

int32_t C_StockGhrHisData::lLastConvertedDay() {
    C_FILE_GHR f;
    int iFirst = 0, iLast = 0;
    if (!f.bGetLastKeys("2330", iFirst, iLast)) return 0;
    return iLast > 0 ? iLast : 0;
}

bool C_StockGhrHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    try {
        iTeleMemoryReport("[集保庫存]開始轉檔");
        vTeleTransType("集保庫存");
        vTeleMessage("集保庫存轉檔開始");
        for (int32_t d = lFirst; d <= lLast; ++d) {
            std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
            iBugOut(0, "[集保庫存]轉檔日期[%s]", m_szDate);
            if (bConvertGhxDay(d, nullptr) && bDeleteFiles) vDeleteIntermediateFile(d, ".GHX", "");
            vTeleMessage(std::string(m_szDate) + ".GHR");
            {
                GHRTransManger store;
                store.bConvertGhrDay(d, nullptr);  // the day goes on whatever it gave
            }
            if (bDeleteFiles) vDeleteIntermediateFile(d, ".GHR", "");
        }
        vTeleMessage("集保庫存轉檔完畢");
        iBugOut(0, "[集保庫存]轉檔完畢");
        char szNotice[10] = {};
        std::memcpy(szNotice, "UpDateGHR", 9);
        if (m_chHisDataUpdate) m_chHisDataUpdate->iSend(szNotice, sizeof szNotice);
        return true;
    } catch (...) {
        iTeleMemoryReport("[C_StockGhrHisData]◢█◣集保庫存轉檔有問題");
        return false;
    }
}

}  // namespace N_TeleHistory
