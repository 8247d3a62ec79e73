#include "convert/TransJPDownload.h"

#include "convert/FuOpJPDB.h"
#include "convert/TransFutureJP.h"
#include "convert/OtherItemsConvert.h"
#include "convert/TransJP.h"
#include "convert/TransLargeTrade.h"
#include "display/TeleChannel.h"
#include "download/TeleData.h"
#include "history/TopJPDB.h"
#include "platform/WinPath.h"

#include <string>

namespace {

// The large-trader store is read and tidied only when it is there.
bool bTopJPStoreExists() { return N_Platform::bPathExists(std::string(kTopJPFolder) + "\\" + kTopJPName); }

// The program's surroundings for the institutional converters: their
// message texts on the download screen; their clearing leaves the transfer
// type ("三大法人") standing for the kind's next step.
class C_InstitutionalEnv : public I_TeleConvertEnv {
public:
    void vCleanSubsFolder() override { r().vCleanSubsFolder(); }
    void vUnpackPkz() override { r().vUnpackPkz(); }
    void vUnpackPlz() override { r().vUnpackPlz(); }
    bool bRunDownloadedProgram(const std::string& s) override { return r().bRunDownloadedProgram(s); }
    void vConvertDropFolder() override { r().vConvertDropFolder(); }
    bool bReloadIdTable() override { return r().bReloadIdTable(); }
    void vReadIndexLastDay(int& n, int32_t& l) override { r().vReadIndexLastDay(n, l); }
    bool bCheckAlarmHistoryUpdate(int n, int32_t l) override { return r().bCheckAlarmHistoryUpdate(n, l); }
    void vRefreshAlarmSettings(const char* p) override { r().vRefreshAlarmSettings(p); }
    void vAnnounce(const char* p) override { r().vAnnounce(p); }
    void vTeleMessage(const std::string& s) override { r().vTeleMessage(s); }
    void vTeleTransType(const std::string& s) override { r().vTeleTransType(s); }
    void vClearTeleLines() override {
        vTeleMessageClear();
        vTeleStockMsgClear();
    }
    void vClearStartMark() override { r().vClearStartMark(); }

private:
    static I_TeleConvertEnv& r() { return rProgramTeleConvertEnv(); }
};

}  // namespace

I_TeleConvertEnv* pInstitutionalTeleEnv() {
    static C_InstitutionalEnv s;
    return &s;
}

int C_TransJPDownload::iConvertQsdDay(int32_t lDay, const std::string& sFolder) {
    return bConvertJPDay(lDay, sFolder, pInstitutionalTeleEnv()) ? 1 : 0;
}

int C_TransJPDownload::iConvertQs1Day(int32_t lDay, const std::string& sFolder) {
    C_TransJP o(pInstitutionalTeleEnv());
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
    return vConvertFutureJPDay(lDay, false, sFolder, pInstitutionalTeleEnv());
}

int C_TransJPDownload::iConvertLargeTradeDay(int32_t lDay, const std::string& sFolder) {
    return bConvertLargeTradeDay(lDay, "TLD", "TL_", false, sFolder, pInstitutionalTeleEnv()) ? 1 : 0;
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
