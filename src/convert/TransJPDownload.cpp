#include "convert/TransJPDownload.h"

#include "convert/OtherItemsConvert.h"
#include "convert/TransJP.h"
#include "foundation/BugOut.h"
#include "history/TopJPDB.h"
#include "platform/WinPath.h"

#include <string>

const char* const kTransJPDownloadMissing =
    "futures institutional and large-trader conversions (FOQ, TLD): nothing converted";

namespace {

// The large-trader store is read and tidied only when it is there.
bool bTopJPStoreExists() { return N_Platform::bPathExists(std::string(kTopJPFolder) + "\\" + kTopJPName); }

}  // namespace

int C_TransJPDownload::iConvertQsdDay(int32_t lDay, const std::string& sFolder) {
    return bConvertJPDay(lDay, sFolder) ? 1 : 0;
}

int C_TransJPDownload::iConvertQs1Day(int32_t lDay, const std::string& sFolder) {
    C_TransJP o;
    const bool bOk = o.bConvertQS1(lDay, sFolder);
    o.vPruneMII();
    o.vUpdateDBInfo();
    return bOk ? 1 : 0;
}

bool C_TransJPDownload::bConvertOtherDay(int32_t lDay, int iType, const std::string& sFolder) {
    return bConvertOtherItems(lDay, iType, sFolder);
}
bool C_TransJPDownload::bConvertFuturesJPDay(int32_t, const std::string&) { return vTraceMissing(), false; }
int C_TransJPDownload::iConvertLargeTradeDay(int32_t, const std::string&) { return vTraceMissing(), 0; }

void C_TransJPDownload::vDeleteOldLargeTrade() {
    if (!bTopJPStoreExists()) return;
    C_TopJPDB db;
    if (db.bOpen()) db.bDeleteOld();
}

bool C_TransJPDownload::bGetLargeTradeMaxDate(int32_t& lDay) {
    lDay = 0;
    if (!bTopJPStoreExists()) return false;
    C_TopJPDB db;
    int i = 0;
    if (!db.bOpen() || !db.bGetMaxDate(i)) return false;
    lDay = i;
    return true;
}

// The futures institutional store comes with its conversion.
bool C_TransJPDownload::bGetFuturesJPMaxDate(int32_t& lDay) { return lDay = 0, false; }

void C_TransJPDownload::vTraceMissing() {
    if (!m_bTraced.exchange(true)) iBugOut(0, "[Download] asked, no service: %s", kTransJPDownloadMissing);
}
