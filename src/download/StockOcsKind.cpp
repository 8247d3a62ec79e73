// The emerging-stock day line kind "OCS": the day's ".d_2" into the
// emerging stocks' day, week and month files, its date in His\OCS.log.
// Several days at once (with the memory for it) are collected and written
// once; their intermediate files are deleted only after that write
// succeeded, so a failed write leaves both the log and the files for the
// next run.
#include "download/ConvertDateLog.h"
#include "download/OcsDayConvert.h"
#include "download/OcsDayFile.h"
#include "download/TeleDayRecord.h"
#include "download/TeleFiles.h"
#include "download/TeleKinds.h"
#include "download/TeleSystem.h"
#include "decode/StockNameLookup.h"
#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "foundation/Packages.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <exception>
#include <set>
#include <string>

namespace N_TeleHistory {

namespace {

// Free physical memory (KB) that several days at once must exceed.
constexpr int32_t kOcsMultiDayMemoryKB = 307200;
constexpr const char* kOcsLog = "His\\OCS.log";

std::string sOcsFormat(const char* pszFormat, const std::string& a, const std::string& b = "",
                       const std::string& c = "") {
    char sz[512];
    std::snprintf(sz, sizeof sz, pszFormat, a.c_str(), b.c_str(), c.c_str());
    return sz;
}

// The day's ".d_2" loaded from the folder ("" the working folder): the
// archive extracted first when there is one. bDropFolder: the archive's
// extraction result is not asked, the plain file must then exist.
bool bLoadOcsDayFile(int32_t lDay, const std::string& sFolder, const char* pszMode, C_OcsDayFile& tFile) {
    const std::string sDay = sTeleDayText(lDay);
    const std::string sZip = sFolder + sDay + ".dd2", sPlain = sFolder + sDay + ".d_2";
    if (N_Platform::bPathExists(sZip)) {
        const bool bUnzipped = sFolder.empty() ? bUnzipHere(sZip) : bUnzipFileTo(sZip, sFolder);
        if (!bUnzipped || !N_Platform::bPathExists(sPlain)) {
            vTeleMessage(sOcsFormat("[%s]不存在", sPlain));
            iBugOut(0, "[興櫃日線][%s] 中間檔[%s]解壓縮失敗", pszMode, sZip.c_str());
            return false;
        }
    } else if (!N_Platform::bPathExists(sPlain)) {
        vTeleMessage(sOcsFormat("[%s]不存在", sPlain));
        iBugOut(0, "[興櫃日線][%s] 中間檔[%s]不存在", pszMode, sZip.c_str());
        return false;
    }
    if (!tFile.bLoadFile(sPlain)) {
        vTeleMessage(sOcsFormat("[%s]失敗", sPlain));
        iBugOut(0, "[興櫃日線][%s] 中間檔[%s]載入失敗", pszMode, sPlain.c_str());
        return false;
    }
    return true;
}

bool bOcsStartsLater(const std::string& sCode, int32_t lDay, const char* pszMode) {
    const int32_t lStart = iGetStockDays(sCode.c_str());
    if (lStart == 0 || lStart <= lDay) return false;
    iBugOut(0, "[興櫃日線][%s] 不要轉興櫃的ID[%s]，生效日[%s]，轉檔日[%s]", pszMode, sCode.c_str(),
            sTeleDayText(lStart).c_str(), sTeleDayText(lDay).c_str());
    return true;
}

// The rows of a loaded day: written (pStore null) or collected.
void vWalkOcsRows(int32_t lDay, const C_OcsDayFile& tFile, bool bSkipLater, const char* pszMode,
                  T_OcsDayStore* pStore) {
    for (const C_OcsDayFile::T_Row& r : tFile.vRows()) {
        if (C_OcsDayFile::wKind(r) != 112) {
            iBugOut(0, "[興櫃日線][%s] 跑錯中間檔了吧..[%d][%d]", pszMode, int(C_OcsDayFile::wKind(r)),
                    int(r[20] | r[21] << 8));
            continue;
        }
        const std::string sCode = C_OcsDayFile::sCode(r);
        vTeleStockMsg(C_OcsDayFile::sName(r));
        if (pStore) (*pStore)[sCode];
        if (bSkipLater && bOcsStartsLater(sCode, lDay, pszMode)) continue;
        KIV::DayRecord46 d;
        if (!bMakeOcsDayRecord(r, lDay, d)) continue;
        if (pStore) {
            (*pStore)[sCode].push_back(d);
        } else if (iWriteDaysAndWeeks(sCode, {d}) != 1) {
            vTeleMessage(sOcsFormat("[%s]轉檔有誤", sCode));
            iBugOut(0, "[興櫃日線][%s] Day[%s], ID[%s]轉檔有誤", pszMode, sTeleDayText(lDay).c_str(), sCode.c_str());
        }
    }
    vTeleStockMsgClear();
}

}  // namespace

bool bConvertOcsDay(int32_t lDay) {
    C_OcsDayFile f;
    if (!bLoadOcsDayFile(lDay, "", "單日轉檔", f)) return false;
    vTeleMessage(sTeleDayText(lDay) + " 興櫃日線");
    vWalkOcsRows(lDay, f, false, "單日轉檔", nullptr);
    return true;
}

bool bLoadOcsDays(int32_t lDay, T_OcsDayStore& tStore) {
    C_OcsDayFile f;
    if (!bLoadOcsDayFile(lDay, "", "多日轉檔", f)) return false;
    vTeleMessage(sTeleDayText(lDay) + " 興櫃日線");
    vWalkOcsRows(lDay, f, true, "多日轉檔", &tStore);
    return true;
}

bool bWriteOcsAccumulated(T_OcsDayStore& tStore) {
    vTeleMessage("資料寫入中...");
    bool bOk = true;
    for (const auto& [sCode, v] : tStore) {
        if (v.empty()) continue;
        vTeleStockMsg(sCode);
        if (iWriteDaysAndWeeks(sCode, v) != 1) {
            iBugOut(0, "[興櫃日線][多日轉檔]寫入檔案錯誤[ID][%s]", sCode.c_str());
            bOk = false;
        }
    }
    vTeleStockMsgClear();
    tStore.clear();
    return bOk;
}

bool bConvertOcsDropDay(int32_t lDay) {
    C_OcsDayFile f;
    if (!bLoadOcsDayFile(lDay, "cvstrans\\", "單日轉檔", f)) return false;
    vTeleMessage(sTeleDayText(lDay) + "興櫃日線");
    vWalkOcsRows(lDay, f, true, "單日轉檔", nullptr);
    return true;
}

int32_t C_OCSHisData::lLastConvertedDay() {
    C_ConvertDateLog log;
    log.Open(kOcsLog);
    const int32_t l = log.lDay();
    log.Close();
    return l;
}

bool C_OCSHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    T_OcsDayStore tStore;
    try {
        const int32_t iFreeKB = iTeleMemoryReport("[興櫃日線]開始轉檔");
        vTeleTransType("興櫃日線");
        vTeleMessage("興櫃日線轉檔開始");
        if (!(iFreeKB > kOcsMultiDayMemoryKB && lFirst != lLast)) {
            for (int32_t d = lFirst; d <= lLast; ++d) {
                std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
                iBugOut(0, "[興櫃日線][單日轉檔] Day[%s]", m_szDate);
                if (!bConvertOcsDay(d)) {
                    vTeleMessage(sOcsFormat("Day[%s] 轉檔失敗", m_szDate));
                    iBugOut(0, "[興櫃日線][單日轉檔] Day[%s] 轉檔失敗", m_szDate);
                    continue;
                }
                iBugOut(0, "[興櫃日線][單日轉檔] 轉完 Day[%s]", m_szDate);
                C_ConvertDateLog log;
                log.Open(kOcsLog);
                if (d > log.lDay()) log.vSetDay(d);
                if (bDeleteFiles) {
                    vDeleteIntermediateFile(d, ".DD2", "");
                    vDeleteIntermediateFile(d, ".D_2", "");
                }
                log.Close();
            }
        } else {
            C_ConvertDateLog log;
            log.Open(kOcsLog);
            const int32_t lLogged = log.lDay();
            int32_t lNewest = 0;
            std::set<int32_t> setLoaded;
            for (int32_t d = lFirst; d <= lLast; ++d) {
                std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
                iBugOut(0, "[興櫃日線][多日轉檔]  Day[%s]", m_szDate);
                if (!bLoadOcsDays(d, tStore)) {
                    vTeleMessage(sOcsFormat("Day [%s] 轉檔失敗", m_szDate));
                    iBugOut(0, "[興櫃日線][多日轉檔] Day [%s] 轉檔失敗", m_szDate);
                    continue;
                }
                if (d > lLogged) lNewest = d;
                setLoaded.insert(d);
            }
            iBugOut(0, "[興櫃日線][多日轉檔] 將興櫃資料寫入檔案");
            // The files go only with the days written: a failed write keeps them.
            if (bWriteOcsAccumulated(tStore)) {
                if (lNewest > lLogged) log.vSetDay(lNewest);
                if (bDeleteFiles)
                    for (int32_t d : setLoaded) {
                        vDeleteIntermediateFile(d, ".DD2", "");
                        vDeleteIntermediateFile(d, ".D_2", "");
                    }
            }
            log.Close();
        }
        vTeleMessage("興櫃日線轉檔完畢");
        iBugOut(0, "[興櫃日線]轉檔完畢");
        return true;
    } catch (...) {
        iTeleMemoryReport("[C_OCSHisData] ◢█◣興櫃日線轉檔有問題");
        tStore.clear();
        return false;
    }
}

}  // namespace N_TeleHistory
