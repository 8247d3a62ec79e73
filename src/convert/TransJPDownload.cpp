#include "convert/TransJPDownload.h"

#include "convert/FuOpJPDB.h"
#include "convert/TransFutureJP.h"
#include "convert/OtherItemsConvert.h"
#include "convert/TransJP.h"
#include "convert/TransLargeTrade.h"
#include "history/TopJPDB.h"
#include "platform/WinPath.h"

#include <string>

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
// The kind deletes the day's files after a conversion that succeeded.
bool C_TransJPDownload::bConvertFuturesJPDay(int32_t lDay, const std::string& sFolder) {
    return vConvertFutureJPDay(lDay, false, sFolder);
}

int C_TransJPDownload::iConvertLargeTradeDay(int32_t lDay, const std::string& sFolder) {
    return bConvertLargeTradeDay(lDay, "TLD", "TL_", false, sFolder) ? 1 : 0;
}

void C_TransJPDownload::vDeleteOldLargeTrade() {
    if (bTopJPStoreExists()) bPruneTopJP();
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

// The futures table's newest day; a store that is not there is not made by asking.
bool C_TransJPDownload::bGetFuturesJPMaxDate(int32_t& lDay) {
    lDay = 0;
    if (!N_Platform::bPathExists("FuOpJP.JP") && !N_Platform::bPathExists("HIS\\MISC\\FOQ\\FuOpJP.JP")) return false;
    C_FuOpJPDB db;
    db.m_iTable = 0;
    return db.bOpen() && db.bGetMaxDate(lDay);
}
