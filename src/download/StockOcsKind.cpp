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

// What each of the three ways through a day traces: the kind's single
// days, its several days at once and the drop folder's day. A null text is
// not traced.
struct T_OcsTexts {
    bool bUnzipAsked;            // the extraction's result decides
    const char* pszUnzipFailed;  // the archive's name
    const char* pszMissing;      // the archive's name
    const char* pszLoadFailed;   // the plain file's name
    const char* pszUnzipShown;   // shown with the plain file's name
    const char* pszStartsLater;
    const char* pszOtherKind;
    const char* pszWriteFailed;  // the plain file's name and the code
};
const T_OcsTexts kOcsSingle{true, nullptr, nullptr, nullptr, "[%s]失敗", nullptr, "跑錯中間檔了吧..[%d][%d]", nullptr};
const T_OcsTexts kOcsMulti{true,
                           "[興櫃日線][多日轉檔] 中間檔[%s]解壓縮失敗",
                           "[興櫃日線][多日轉檔] 中間檔[%s]不存在",
                           "[興櫃日線][多日轉檔] 中間檔[%s]載入失敗",
                           "[%s]不存在",
                           "[興櫃日線][多日轉檔] 不要轉興櫃的ID[%s]，生效日[%s]，轉檔日[%s]",
                           "[興櫃日線][多日轉檔]跑錯中間檔了吧..[%d][%d]",
                           nullptr};
const T_OcsTexts kOcsDrop{false,
                          "[興櫃日線][單日轉檔]中間檔[%s]解壓縮失敗",
                          "[興櫃日線][單日轉檔]中間檔[%s]不存在",
                          "[興櫃][單日轉檔]中間檔[%s] 載入失敗",
                          nullptr,
                          "[興櫃日線][單日轉檔] 不要轉興櫃的ID[%s]，生效日[%s]，轉檔日[%s]",
                          "[興櫃日線][單日轉檔] 跑錯中間檔了吧..[%d][%d]",
                          "[興櫃日線][單日轉檔] 中間檔[%s], ID[%s]轉檔有誤"};

// The day's ".d_2" loaded from the folder ("" the working folder): the
// archive extracted first when there is one.
bool bLoadOcsDayFile(int32_t lDay, const std::string& sFolder, const T_OcsTexts& x, C_OcsDayFile& tFile) {
    const std::string sDay = sTeleDayText(lDay);
    const std::string sZip = sFolder + sDay + ".dd2", sPlain = sFolder + sDay + ".d_2";
    if (N_Platform::bPathExists(sZip)) {
        const bool bUnzipped = sFolder.empty() ? bUnzipHere(sZip) : bUnzipFileTo(sZip, sFolder);
        if ((!bUnzipped && x.bUnzipAsked) || !N_Platform::bPathExists(sPlain)) {
            if (x.pszUnzipShown) vTeleMessage(sOcsFormat(x.pszUnzipShown, sPlain));
            if (x.pszUnzipFailed) iBugOut(0, x.pszUnzipFailed, sZip.c_str());
            return false;
        }
    } else if (!N_Platform::bPathExists(sPlain)) {
        vTeleMessage(sOcsFormat("[%s]不存在", sPlain));
        if (x.pszMissing) iBugOut(0, x.pszMissing, sZip.c_str());
        return false;
    }
    if (!tFile.bLoadFile(sPlain)) {
        vTeleMessage(sOcsFormat("[%s]失敗", sPlain));
        if (x.pszLoadFailed) iBugOut(0, x.pszLoadFailed, sPlain.c_str());
        return false;
    }
    return true;
}

// The rows of a loaded day: written (pStore null) or collected; the ways
// that trace a later start skip such a stock.
void vWalkOcsRows(int32_t lDay, const std::string& sPlain, const C_OcsDayFile& tFile, const T_OcsTexts& x,
                  T_OcsDayStore* pStore) {
    for (const C_OcsDayFile::T_Row& r : tFile.vRows()) {
        if (C_OcsDayFile::wKind(r) != 112) {
            iBugOut(0, x.pszOtherKind, int(C_OcsDayFile::wKind(r)), int(r[20] | r[21] << 8));
            continue;
        }
        const std::string sCode = C_OcsDayFile::sCode(r);
        vTeleStockMsg(C_OcsDayFile::sName(r));
        if (pStore) (*pStore)[sCode];
        if (x.pszStartsLater) {
            const int32_t lStart = iGetStockDays(sCode.c_str());
            if (lStart != 0 && lStart > lDay) {
                iBugOut(0, x.pszStartsLater, sCode.c_str(), sTeleDayText(lStart).c_str(), sTeleDayText(lDay).c_str());
                continue;
            }
        }
        KIV::DayRecord46 d;
        if (!bMakeOcsDayRecord(r, lDay, d)) continue;
        if (pStore) {
            (*pStore)[sCode].push_back(d);
        } else if (!bWriteDayAndWeeks(sCode, d)) {
            vTeleMessage(sOcsFormat("[%s]轉檔有誤", sCode));
            if (x.pszWriteFailed) iBugOut(0, x.pszWriteFailed, sPlain.c_str(), sCode.c_str());
        }
    }
    vTeleStockMsgClear();
}

bool bOcsDay(int32_t lDay, const std::string& sFolder, const T_OcsTexts& x, const char* pszShown,
             T_OcsDayStore* pStore) {
    C_OcsDayFile f;
    if (!bLoadOcsDayFile(lDay, sFolder, x, f)) return false;
    vTeleMessage(sTeleDayText(lDay) + pszShown);
    vWalkOcsRows(lDay, sFolder + sTeleDayText(lDay) + ".d_2", f, x, pStore);
    return true;
}

}  // namespace

bool bConvertOcsDay(int32_t lDay) { return bOcsDay(lDay, "", kOcsSingle, " 興櫃日線", nullptr); }

bool bLoadOcsDays(int32_t lDay, T_OcsDayStore& tStore) { return bOcsDay(lDay, "", kOcsMulti, " 興櫃日線", &tStore); }

bool bWriteOcsAccumulated(T_OcsDayStore& tStore) {
    vTeleMessage("資料寫入中...");
    bool bOk = true;
    for (const auto& [sCode, v] : tStore) {
        if (v.empty()) continue;
        vTeleStockMsg(sCode);
        if (!bWriteDaysAndWeeks(sCode, v)) {
            // The converter's own source name and stage, as its readers know them.
            iBugOut(0, "[興櫃日線][多日轉檔]寫入檔案錯誤[File][%s], [Line][%d], [ID][%s]", "..\\..\\..\\Function\\TRANSDM",
                    4903, sCode.c_str());
            bOk = false;
        }
    }
    vTeleStockMsgClear();
    tStore.clear();
    return bOk;
}

bool bConvertOcsDropDay(int32_t lDay) { return bOcsDay(lDay, "cvstrans\\", kOcsDrop, "興櫃日線", nullptr); }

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
