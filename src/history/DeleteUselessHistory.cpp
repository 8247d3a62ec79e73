#include "history/DeleteUselessHistory.h"

#include "display/MessageBoxes.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/SQLiteDb.h"
#include "history/ExpiredHistory.h"
#include "history/HisFileSys.h"
#include "platform/WinPath.h"

#include <exception>

namespace KIV {

namespace {

bool bAskDialog(const std::string& sText) { return iYesNoBox(sText, 0, 0) == 1; }

F_HisAsk g_pfnAsk = nullptr;

bool bAsk(const std::string& sText) { return (g_pfnAsk ? g_pfnAsk : &bAskDialog)(sText); }

void vStatus(const char* psz) { rHisCheckMarket().vStatus(psz); }

// A store step of the compaction: an exception of a store's database object
// is traced and the next step follows.
template <class F>
void vGuardedStep(const char* pszStep, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        iBugOut(0, "[重整壓縮資料庫][%s]失敗[%s]", pszStep, e.what());
    } catch (...) {
        iBugOut(0, "[重整壓縮資料庫][%s]失敗", pszStep);
    }
}

void vVacuumThin(const char* pszText, const char* pszPath) {
    vStatus(pszText);
    // Opening a missing file would leave an empty database behind.
    if (!N_Platform::bPathExists(pszPath)) return;
    C_SQLiteDb db;
    if (!db.bOpen(pszPath)) return;
    iBugOut(0, "%s", pszText);
    db.iExec("VACUUM");
    db.vClose();
}

}  // namespace

void vSetHisAsk(F_HisAsk pfnAsk) { g_pfnAsk = pfnAsk; }

const std::set<std::string>& rProtectedHisStores() {
    static const std::set<std::string> s = [] {
        std::set<std::string> r;
        for (const char* psz : {"HIS\\MISC\\TJP\\TOPJP", "HIS\\BASIC\\BASIC.DB", "His\\HisCheck.set",
                                "HIS\\MISC\\FuOpJP.JP", "HIS\\MISC\\FOQ\\FuOpJP.JP", "HIS\\MII\\MII.DB", "HIS\\OOW\\OIBro.DB",
                                "HIS\\BROKER\\TOP.DB", "HIS\\BROKER\\StkVol.DB", "HIS\\BROKER\\INFO.DB",
                                "HIS\\BROKER\\TURNOVER.DB"})
            r.insert(sHisUpper(psz));
        return r;
    }();
    return s;
}

C_DeleteUselessHistoryData::C_DeleteUselessHistoryData() {
    m_bTradeDateKnown = bReadCutOff(m_iCutOffDay, m_sCutOffDate);
}

C_DeleteUselessHistoryData::~C_DeleteUselessHistoryData() = default;

bool C_DeleteUselessHistoryData::bRun() {
    // The folders of the older layout go whole.
    for (const char* psz : {".\\DAY\\", ".\\MONTH\\", ".\\WEEK\\", ".\\MIN5\\", ".\\MIN5N\\", ".\\MIN1\\",
                            ".\\MIN1N\\", ".\\PQL\\"})
        if (N_Platform::bIsFolder(psz)) bDeleteHisTree(psz);

    vStatus("期貨資料");
    m_oFuture.bCheck();
    m_oFuture.bMoveKeepSet(m_setKeepFiles);

    vStatus("選擇權");
    m_oOption.bBuildKeepList();
    for (const char* psz : {"HIS\\DAY\\Option\\", "HIS\\MIN5\\Option\\", "HIS\\MIN1\\Option\\"})
        m_oOption.bCheckFolder(psz);
    m_oOption.bMoveKeepSet(m_setKeepFiles);

    vStatus("權證資料");
    m_oSubs.bCheck();
    m_oSubs.bMoveKeepSet(m_setKeepFiles);

    vStatus("技術分析");
    m_oDM.bCheck();
    m_oDM.bMoveKeepSet(m_setKeepFiles);

    vStatus("三大法人");
    iBugOut(0, "[刪除無用歷史資料][三大法人][刪除jp資料夾]");
    m_oJP.bCheckFolder("JP\\");
    m_oOther.bCheckFolder("OTHER\\");
    m_oJP.bMoveKeepSet(m_setKeepFiles);
    m_oOther.bMoveKeepSet(m_setKeepFiles);

    vStatus("融資券");
    m_oYLoan.bCheckFolder("YLOAN\\");
    m_oYLoan.vCheckBorrowStore();
    m_oYLoan.bMoveKeepSet(m_setKeepFiles);

    vStatus("集保庫存");
    m_oGHR.bCheckFolder("GHR\\");
    m_oGHR.bMoveKeepSet(m_setKeepFiles);

    vStatus("分價量表");
    m_oPQL.bCheckFolder("His\\PQL\\");
    m_oPQL.bMoveKeepSet(m_setKeepFiles);

    vStatus("外資分析");
    m_oTWF.bCheckFolder("TWF\\");
    m_oTWF.bMoveKeepSet(m_setKeepFiles);

    vStatus("清理券商進出");
    m_oBroker.bCheck();
    m_oBroker.bMoveKeepSet(m_setKeepFiles);

    vStatus("清理個股新聞");
    m_oNews.bCheckFolder("His\\News\\");
    m_oNews.bMoveKeepSet(m_setKeepFiles);

    vStatus("國際原物料");
    m_oIMD.bCheck();
    m_oIMD.bMoveKeepSet(m_setKeepFiles);

    m_setKeepFiles.insert(rProtectedHisStores().begin(), rProtectedHisStores().end());
    bDeleteUnregisteredFiles("HIS\\");
    vStatus("清理完成");
    return true;
}

bool C_DeleteUselessHistoryData::bDeleteUnregisteredFiles(const std::string& sFolder) {
    for (const T_HisEntry& e : vListHisFolder(sFolder)) {
        if (e.bFolder) {
            const std::string sSub = sFolder + e.sName + "\\";
            bDeleteUnregisteredFiles(sSub);
            if (i64DirectorySize(sSub) == 0) bRemoveDirectory(sSub, false);
            iBugOut(0, "[刪除無用歷史資料][刪除][空的資料夾][%s]", sSub.c_str());
            continue;
        }
        rHisCheckMarket().vStatus(e.sName);
        const std::string sPath = sFolder + e.sName;
        const std::string sUpper = sHisUpper(sPath);
        if (m_setKeepFiles.count(sUpper) || !m_bTradeDateKnown) continue;
        const T_HisFileStat st = tHisFileStat(sPath);
        if (!st.bRead) continue;
        if (st.llSize != 0 && st.sDay.compare(m_sCutOffDate) >= 0) continue;
        iBugOut(0, "[刪除無用歷史資料][補充][刪除][%s], Last Modified Day[%s]", sUpper.c_str(), st.sDay.c_str());
        if (!bDeleteFileRetry(sPath, 2)) iBugOut(0, "[刪除無用歷史資料][補充][刪除][%s]失敗", sUpper.c_str());
    }
    return true;
}

void vDeleteDelistedHistory() {
    if (!bAsk("警告!!此項功能針對已下市商品檔案，全面刪除相關歷史資料檔案!請務必於當日正常連線後，重新回補雲梭星商品檔案後，"
              "才可以執行此功能，而且刪除歷史資料屬於不可回復作業，執行前請務必確認。由於歷史資料繁多，視電腦效能不同，"
              "預估可能需要1-3個小時以上。請再度確認要執行本作業？"))
        return;
    vStatus("開始清理無用歷史資料");
    {
        C_DeleteUselessHistoryData o;
        o.bRun();
        vDeleteInvalidFiles();
        vStatus("完成");
    }
}

void vCompactDatabases() {
    if (!bAsk("警告!!此項功能針對已刪除的資料庫，重整壓縮資料庫，包含券商進出表、基本分析、三大法人、融資融券、集保庫存"
              "五大資料庫，重整壓縮資料庫屬於不可回復作業，執行前請務必確認。由於資料繁多，視電腦效能不同，預估可能需要2-8個"
              "小時以上。請再度確認要執行本作業？"))
        return;
    vStatus("開始重整壓縮資料庫");
    bCompactAllDatabases();
    vStatus("重整壓縮完成");
}

bool bCompactBrokerDatabases() {
    vVacuumThin("重整中(1/8)...TOP.DB", "HIS\\BROKER\\TOP.DB");
    vVacuumThin("重整中(2/8)...StkVol.DB", "HIS\\BROKER\\StkVol.DB");
    vVacuumThin("重整中(3/8)...INFO.DB", "HIS\\BROKER\\INFO.DB");
    vVacuumThin("重整中(4/8)...TURNOVER.DB", "HIS\\BROKER\\TURNOVER.DB");
    return true;
}

bool bCompactAllDatabases() {
    vStatus("重整壓縮券商進出");
    bCompactBrokerDatabases();
    vStatus("重整壓縮基本分析");
    vStatus("重整中(5/8)...BASIC.DB");
    iBugOut(0, "重整中(5/8)...BASIC.DB");
    vGuardedStep("BASIC.DB", [] { rHisStores().vVacuumFundamentals(); });
    vStatus("重整壓縮三大法人");
    vGuardedStep("Mii.DB", [] { bVacuumInstitutionalStore(); });
    vStatus("重整壓縮融資融券");
    vGuardedStep("OIBro.DB", [] { vVacuumBorrowStore(); });
    vStatus("重整壓縮集保庫存");
    // Shown after the store's open, whether it opened or not, before its
    // compaction; once, even when the step fails.
    bool bShown = false;
    auto vShow = [&bShown] {
        if (bShown) return;
        bShown = true;
        vStatus("重整中(8/8)...GHR.DB");
        iBugOut(0, "重整中(8/8)...GHR.DB");
    };
    vGuardedStep("GHR.DB", [&] {
        bool bOpened = false;
        rHisStores().vVacuumShareholding(bOpened, vShow);
    });
    vShow();
    return true;
}

}  // namespace KIV
