// The foreign markets' kinds: international indexes and currencies
// "NATIONAL_INDEX" (date in His\GlobalF.log, checked against the day file
// of YDX) and international futures and finance "GLOBAL_FINANCE" (date
// pair His\gftrans.log and SYSTEM\gftrans.log, read back from the day file
// HIS\DAY\future\81\0018\FF).
#include "decode/SecondsCount.h"
#include "display/TeleChannel.h"
#include "download/ConvertDateLog.h"
#include "download/FinanceConvert.h"
#include "download/NationIndexConvert.h"
#include "download/TeleFiles.h"
#include "download/TeleKinds.h"
#include "download/TeleSystem.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "history/HisKinds.h"
#include "platform/WinPath.h"
#include "shell/ShellState.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <set>
#include <string>

namespace {

// Set through vSetNationIndexConverter and not owned: nothing here deletes it. A run loads the
// pointer once, so the object must outlive any run that may have picked it up.
std::atomic<I_NationIndexConverter*> g_pNationIndexConverter{nullptr};
// Keeps the trace about an absent converter to one line for the life of the process.
std::atomic<bool> g_bNationIndexAbsenceTraced{false};

constexpr const char* kGlobalFLog = "His\\GlobalF.log";
constexpr const char* kGfTransLog = "His\\gftrans.log";

// Reads the key of the last record of an open history file. An empty file succeeds with key 0,
// while a failed read returns false; both lLastConvertedDay methods turn that failure into 0 as
// well.
template <class File>
bool bGlbLastKey(File& f, int32_t& lKey) {
    lKey = 0;
    if (f.m_iRecordCount == 0) return true;
    typename File::RecordType r{};
    if (f.iReadRaw(f.m_iRecordCount - 1, &r, 1) != 1) return false;
    lKey = r.m_Key;
    return true;
}

// Writes one text line per minute record, grouped by symbol in the map's order. Mode "w" empties
// an existing file first, so a dump holds the last run's records alone.
template <class Map>
void vGlbDumpMinutes(const char* pszFile, const Map& map) {
    FILE* f = N_Platform::pOpenFile(pszFile, "w");
    if (!f) {
        iBugOut(0, "[國際指數][%s]無法寫入", pszFile);
        return;
    }
    for (const auto& [sSymbol, v] : map)
        for (const T_NationIndexMinRecord& r : v)
            std::fprintf(f, "%s time=%ld open=%.2lf,high=%.2lf,low=%.2lf,close=%.2lf,vol=%.2lf,dot=%.2lf,money=%.2lf\n",
                         sSymbol.c_str(), static_cast<long>(r.m_Key), double(r.m_aValue[0]), double(r.m_aValue[1]),
                         double(r.m_aValue[2]), double(r.m_aValue[3]), double(r.m_aValue[4]), double(r.m_aValue[5]),
                         double(r.m_aValue[6]));
    std::fclose(f);
}

}  // namespace

// A null pointer puts bConvertDays back into its "no converter" path. A run already under way
// keeps the pointer it loaded.
void vSetNationIndexConverter(I_NationIndexConverter* p) { g_pNationIndexConverter = p; }

// The three dumps are independent up to the last: a minute file that cannot be opened is traced
// and the next one is still tried. Relative names put them in the working folder.
void vWriteNationIndexDumps(const T_NationIndexMaps& maps) {
    vGlbDumpMinutes("MIN1.txt", maps.map1);
    vGlbDumpMinutes("MIN5.txt", maps.map5);
    FILE* f = N_Platform::pOpenFile("Day.txt", "w");
    if (!f) {
        iBugOut(0, "[國際指數][%s]無法寫入", "Day.txt");
        return;
    }
    for (const auto& [sSymbol, v] : maps.mapDay)
        for (const T_NationIndexDayRecord& r : v)
            std::fprintf(f,
                         "%s time=%ld open=%.2lf,high=%.2lf,low=%.2lf,close=%.2lf,vol=%.2lf,dot=%.2lf,money=%.2lf,"
                         "tickNo=%.2lf ,%.2lf, %.2lf, %.2lf\n",
                         sSymbol.c_str(), static_cast<long>(r.m_Key), double(r.m_aValue[0]), double(r.m_aValue[1]),
                         double(r.m_aValue[2]), double(r.m_aValue[3]), double(r.m_aValue[4]), double(r.m_aValue[5]),
                         double(r.m_aValue[6]), double(r.m_aValue[7]), double(r.m_aValue[8]), double(r.m_aValue[9]),
                         double(r.m_aValue[10]));
    std::fclose(f);
}

namespace N_TeleHistory {

// Compares the date log with the last key of the YDX day file and stores the outcome back in the
// log, so this query also writes. The smaller date wins, because a log that runs ahead of the data
// must not hide days the day file does not hold.
int32_t C_NationalIndexHisData::lLastConvertedDay() {
    bMakeDirectoryTree("His\\");
    C_ConvertDateLog log;
    log.Open(kGlobalFLog);
    const int32_t l = log.lDay();
    int32_t f = 0;
    KIV::DayFloatHisFile his(true);
    if (his.bOpen("YDX", 1584)) {
        if (!bGlbLastKey(his, f)) f = 0;
        his.vClose();
    }
    // With 20000 in the log and 19998 as the file's last key the result is 19998. With no log date
    // the file's key counts alone.
    int32_t lResult = l != 0 ? std::min(l, f) : f;
    // Neither source has a date, so the day before today is used, with the day turning 18000
    // seconds (five hours) after the clock's midnight. Three hours into day 20000 this gives 19999
    // - 1 = 19998, six hours into it 19999.
    if (l == 0 && f == 0) lResult = static_cast<int32_t>((lGetNowSeconds() - 18000) / 86400 - 1);
    log.vSetDay(lResult);
    log.Close();
    return lResult;
}

// Converts each day of the range in one of two modes. Single-day mode advances the log and removes
// the source files after each day; multi-day mode gathers the days in maps and does both once at
// the end. False comes only from an exception: a day that fails to convert is passed over, and the
// call still returns true.
bool C_NationalIndexHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    // The run tag is copied once: the shell writes it only during a reset.
    const std::string sTag = g_tStartup.sExecutableText;
    const char* pszTag = sTag.c_str();
    I_NationIndexConverter* pConverter = g_pNationIndexConverter.load();
    if (!pConverter) {
        // exchange returns the former value, so even with several threads only the first caller
        // sees false and traces.
        if (!g_bNationIndexAbsenceTraced.exchange(true))
            iBugOut(0, "[%s][國際指數]國際指數轉檔程式未提供，轉檔日期不變", pszTag);
        return true;
    }
    T_NationIndexMaps maps;
    try {
        const int32_t iFreeKB = iTeleMemoryReport("[國際指數]開始轉檔");
        // The system is always "XP or later" here.
        const bool bSingle = !(iFreeKB >= kNationIndexMultiDayMemoryKB && lFirst != lLast);
        iBugOut(0, "[%s][國際指數][%s日轉檔模式]，日期[%ld]-[%ld]", pszTag, bSingle ? "單" : "多",
                static_cast<long>(lFirst), static_cast<long>(lLast));
        std::set<std::string> setDelete;
        int32_t lConverted = 0;
        for (int32_t d = lFirst; d <= lLast; ++d) {
            std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
            iBugOut(0, "[%s][國際指數][轉檔日期][%s]", pszTag, m_szDate);
            // A failed day leaves lConverted at the last success: if day 12 of 10 to 12 fails, it
            // stays 11.
            if (!pConverter->bConvertDay(bSingle, d, maps)) continue;
            lConverted = d;
            if (bSingle) {
                if (bDeleteFiles) {
                    vDeleteIntermediateFile(d, ".FFI", "");
                    vDeleteIntermediateFile(d, ".FFA", "");
                }
                bMakeDirectoryTree("His\\");
                C_ConvertDateLog log;
                log.Open(kGlobalFLog);
                // The date only moves forward, so converting an older day again leaves the log as
                // it is.
                if (log.lDay() < d) {
                    log.vSetDay(d);
                    iBugOut(0, "[%s][國際指數]設定日期[%s]", pszTag, m_szDate);
                }
                log.Close();
            } else if (bDeleteFiles) {
                // Only the names are noted here. The day's data is still waiting for
                // bWriteCollected, and the sources have to stay until that has succeeded.
                setDelete.insert(sTeleDayText(d) + ".FFI");
                setDelete.insert(sTeleDayText(d) + ".FFA");
            }
        }
        vWriteNationIndexDumps(maps);
        // The date moves and the sources go only after a successful write. On failure both stay as
        // they were, so the same days can be converted again.
        if (!bSingle && pConverter->bWriteCollected(maps)) {
            bMakeDirectoryTree("His\\");
            C_ConvertDateLog log;
            log.Open(kGlobalFLog);
            // lConverted is 0 when no day succeeded, which does not pass a log date of 0 or more.
            if (log.lDay() < lConverted) {
                log.vSetDay(lConverted);
                std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(lConverted).c_str());
                iBugOut(0, "[%s][國際指數]設定日期[%s]", pszTag, m_szDate);
            }
            if (bDeleteFiles) {
                vTeleMessage("中間檔案刪除中...");
                int i = 0;
                for (const std::string& s : setDelete) {
                    char sz[32];
                    std::snprintf(sz, sizeof sz, "%d/%d", ++i, static_cast<int>(setDelete.size()));
                    vTeleStockMsg(sz);
                    // A file that cannot be removed is not tried again: the loop pauses and goes
                    // on to the next name.
                    if (N_Platform::bPathExists(s) && std::remove(N_Platform::sNativePath(s).c_str()) != 0)
                        vTeleSleep(50);
                }
            }
            log.Close();
        }
        vTeleTransType("國際指數");
        iBugOut(0, "[%s][國際指數]轉檔完畢", pszTag);
        return true;
    } catch (...) {
        // Dates already logged for finished days in single-day mode remain in force after an
        // exception.
        vTeleMemoryReportQuiet("[C_NationalIndexHisData] ◢█◣國際指數轉檔有問題");
        return false;
    }
}

// Takes the date from the day file alone; the two gftrans logs are not consulted. A missing,
// unopened, empty or unreadable file gives 0.
int32_t C_GlobalFinanceHisData::lLastConvertedDay() {
    const std::string sPath = "HIS\\DAY\\future\\81\\0018\\FF";
    if (!N_Platform::bPathExists(sPath)) return 0;
    KIV::TFEHisFile f(true);
    // The qualified name calls the base class's bOpen even where TFEHisFile has one of its own.
    if (!f.KIV::C_HisFileCore::bOpen(sPath.c_str(), true)) return 0;
    int32_t l = 0;
    if (!bGlbLastKey(f, l)) l = 0;
    f.vClose();
    return l;
}

// Each day has a pair of day files and a pair of minute files, and it counts as done only when
// both pairs were converted completely. As with the indexes, an incomplete day does not make the
// call fail.
bool C_GlobalFinanceHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    try {
        iTeleMemoryReport("[C_GlobalFinanceHisData]◢█◣國際金融轉檔");
        vTeleTransType("國際金融");
        vTeleMessage("國際金融轉檔開始");
        iBugOut(0, "[國際金融]開始轉檔");
        static const char* const kDayPacked[2] = {"fd1", "fd2"};
        static const char* const kDayUnpacked[2] = {"df1", "df2"};
        static const char* const kMinPacked[2] = {"fm1", "fm2"};
        static const char* const kMinUnpacked[2] = {"mf1", "mf2"};
        for (int32_t d = lFirst; d <= lLast; ++d) {
            std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
            iBugOut(0, "[國際金融]轉檔日期[%s]", m_szDate);
            const int16_t s = static_cast<int16_t>(d);
            const int iDay = iConvertFinanceFiles(s, kDayPacked, kDayUnpacked, bConvertFinanceDayFile, false, nullptr);
            const int iMin = iConvertFinanceFiles(s, kMinPacked, kMinUnpacked, bConvertFinanceMinFile, false, nullptr);
            // With iDay 2 and iMin 1 the day is left: its files stay, both logs keep their dates,
            // and the loop goes on with the next day.
            if (iDay != 2 || iMin != 2) continue;
            if (bDeleteFiles)
                for (const char* psz : {".fd1", ".fd2", ".df1", ".df2", ".fm1", ".fm2", ".mf1", ".mf2"})
                    vDeleteIntermediateFile(d, psz, "");
            bMakeDirectoryTree("His\\");
            bMakeDirectoryTree(sSystemFile(""));
            C_ConvertDateLog his, sys;
            his.Open(kGfTransLog);
            sys.Open(sSystemFile("gftrans.log"));
            // A log without a date takes over the other one's before the comparison. With 0 and
            // 20000 in the logs and d = 19990, his becomes 20000 and is not set back to 19990.
            if (his.lDay() == 0 && sys.lDay() != 0) his.vSetDay(sys.lDay());
            // The test looks at his alone, but a newer day goes into both logs so that they agree.
            if (his.lDay() < d) {
                his.vSetDay(d);
                sys.vSetDay(d);
            }
            if (!his.Close() || !sys.Close()) iBugOut(0, "[國際金融]轉檔日期檔[%s]寫入失敗", "gftrans.log");
        }
        vTeleMessage("國際金融轉檔完畢");
        iBugOut(0, "[國際金融]轉檔完畢");
        return true;
    } catch (...) {
        vTeleMemoryReportQuiet("[C_GlobalFinanceHisData]◢█◣國際金融轉檔有問題");
        return false;
    }
}

}  // namespace N_TeleHistory
