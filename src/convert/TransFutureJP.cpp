#include "convert/TransFutureJP.h"

#include "display/TeleChannel.h"

#include "convert/FuOpJPDB.h"
#include "download/TeleData.h"
#include "download/TeleHistory.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/StreamAdapter.h"
#include "foundation/WholeFile.h"
#include "history/HisKinds.h"
#include "kernel/Commodity.h"
#include "platform/WinPath.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

namespace {

struct T_FutureJPProduct {
    const char* pszName;
    const char* pszCode;
};
constexpr T_FutureJPProduct kFutureJPProducts[6] = {
    {"臺股期貨", "7000A"},   {"電子期貨", "7001A"},     {"金融期貨", "7002A"},
    {"非金電期貨", "7010A"}, {"櫃買指數期貨", "7009A"}, {"小型臺指期貨", "7003A"}};

// Record of the day file: day, then foreign investors', dealers' and
// trusts' net lots traded, then their net open interest in the same order.
using T_FutureJPDay = KIV::CommonInt32Record<short, 6>;
static_assert(sizeof(T_FutureJPDay) == 26);

bool bProgramFutureJPKey(const std::string& sCode, uint8_t (&abKey)[11]) {
    const C_Commodity c(sCode.c_str());
    if (!c.bIsValid() || !c.bIsTfeFutures()) return false;
    std::memcpy(abKey, c.rLocator().tKey.abyKey, sizeof abKey);
    return true;
}

T_FutureJPKeyResolver& rFutureJPKeyResolver() {
    static T_FutureJPKeyResolver fn;
    return fn;
}

std::string sFoqPath(int32_t lDay, const std::string& sFolder) { return sFolder + sTeleDayText(lDay) + ".FOQ"; }

T_FuOpJPRow tFoqRow(const C_DataSetRow& row) {
    T_FuOpJPRow r;
    r.iDay = iDayFromDateText(row.tGetCell("日期").sGetString());
    r.sProduct = row.tGetCell("商品名稱").sGetString();
    r.sIdentity = row.tGetCell("身份別").sGetString();
    for (int k = 0; k < 12; ++k) r.alValue[k] = row.tGetCell(kFuOpJPValueColumns[k]).lGetInt32();
    return r;
}

void vFoqMessage(I_TeleConvertEnv* pEnv, const char* psz) {
    if (pEnv) pEnv->vTeleMessage(psz);
}

void vSaveFoqRows(C_FuOpJPDB& db, const std::vector<T_FuOpJPRow>& v) {
    db.vExec("BEGIN TRANSACTION");
    for (const T_FuOpJPRow& r : v) {
        vTeleStockMsg(r.sProduct);
        db.bSaveRow(r);
    }
    db.vExec("COMMIT TRANSACTION");
}

}  // namespace

void vSetFutureJPKeyResolver(T_FutureJPKeyResolver fn) { rFutureJPKeyResolver() = std::move(fn); }

bool bLoadFoqFile(int32_t lDay, C_DataSet& ds, const std::string& sFolder) {
    const std::string sPath = sFoqPath(lDay, sFolder);
    if (!N_Platform::bPathExists(sPath)) {
        iBugOut(0, "[三大法人] 中間檔案 %s 不存在", sPath.c_str());
        return false;
    }
    std::istringstream in;
    bOpenWholeNative(N_Platform::sNativePath(sPath), in);
    if (!in) {
        iBugOut(0, "[三大法人] 開啟中間檔案 %s 失敗", sPath.c_str());
        return false;
    }
    N_System::N_IO::C_ZlibInStream z(in.rdbuf());
    ds.vRead(z);
    // A damaged stream or a set without the two tables converts nothing.
    if (z.fail() || (!ds.pFindTable("FutContract_Table") && !ds.pFindTable("OptContract_Table"))) {
        iBugOut(0, "[三大法人] 中間檔案 %s 讀取失敗", sPath.c_str());
        return false;
    }
    return true;
}

void vDeleteFoqFile(int32_t lDay, const std::string& sFolder) {
    std::error_code ec;
    std::filesystem::remove(N_Platform::sNativePath(sFoqPath(lDay, sFolder)), ec);
}

bool vConvertFutureJPDay(int32_t lDay, bool bDelete, const std::string& sFolder, I_TeleConvertEnv* pEnv) {
    C_DataSet ds;
    if (!bLoadFoqFile(lDay, ds, sFolder)) return false;
    vFoqMessage(pEnv, "期貨交易");
    C_FuOpJPDB db;
    db.m_iTable = 0;
    db.bOpen();
    std::vector<T_FuOpJPRow> vRows;
    std::map<int32_t, std::map<std::string, T_FutureJPDay>> mapDays;
    if (C_DataSetTable* t = ds.pFindTable("FutContract_Table")) {
        for (C_DataSetRow row = t->tBegin(); row.bIsValid(); ++row) {
            T_FuOpJPRow r = tFoqRow(row);
            vRows.push_back(r);
            auto [it, bNew] = mapDays[r.iDay].try_emplace(r.sProduct);
            T_FutureJPDay& d = it->second;
            if (bNew) d = T_FutureJPDay{}, d.m_Key = static_cast<short>(r.iDay);
            int iGroup = -1;
            if (r.sIdentity.find("外資") != std::string::npos) iGroup = 0;
            else if (r.sIdentity.find("自營商") != std::string::npos) iGroup = 1;
            else if (r.sIdentity.find("投信") != std::string::npos) iGroup = 2;
            if (iGroup < 0) continue;
            int32_t al[6];
            std::memcpy(al, reinterpret_cast<const unsigned char*>(&d) + sizeof(short), sizeof al);
            al[iGroup] += r.alValue[4];
            al[3 + iGroup] += r.alValue[10];
            std::memcpy(reinterpret_cast<unsigned char*>(&d) + sizeof(short), al, sizeof al);
        }
    }
    vSaveFoqRows(db, vRows);
    vRows.clear();
    db.m_iTable = 1;
    vFoqMessage(pEnv, "選擇權交易");
    if (C_DataSetTable* t = ds.pFindTable("OptContract_Table"))
        for (C_DataSetRow row = t->tBegin(); row.bIsValid(); ++row) vRows.push_back(tFoqRow(row));
    vSaveFoqRows(db, vRows);
    if (pEnv) pEnv->vClearTeleLines();
    vTeleStockMsgClear();
    vRows.clear();
    const T_FutureJPKeyResolver& fn = rFutureJPKeyResolver();
    for (const auto& [iDay, mapProducts] : mapDays) {
        for (const auto& [sName, tDay] : mapProducts) {
            const T_FutureJPProduct* p = nullptr;
            for (const T_FutureJPProduct& e : kFutureJPProducts)
                if (sName == e.pszName) p = &e;
            if (!p) continue;
            uint8_t abKey[11] = {};
            if (!(fn ? fn(p->pszCode, abKey) : bProgramFutureJPKey(p->pszCode, abKey))) continue;
            const KIV::T_HisKeyParts k = KIV::tHisKeyParts(abKey);
            KIV::JPFutureHisFile f(false);
            if (f.bOpenKey(k)) {
                f.iWrite(tDay);
                f.vClose();
            }
            for (bool bWeek : {true, false}) {
                KIV::WMFutureHisJPFile wm(false);
                if (wm.bOpenKey(p->pszCode, k, bWeek)) {
                    wm.bUpdateFromDaysKey(k, &tDay, 1);
                    wm.vClose();
                }
            }
        }
    }
    if (bDelete) vDeleteFoqFile(lDay, sFolder);
    db.vClose();
    return true;
}
