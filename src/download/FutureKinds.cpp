// The futures kinds' conversions: index futures "TFEINDEX" (families 4 and
// 6, day by day or all days collected at once, then the old-format step
// "TFE" of family 3), stock futures "TFESTOCK" (family 5) and the
// Singapore-listed futures "SIMEX" (family 0), with their conversion-date
// pairs His\<name>.log and SYSTEM\<name>.log.
#include "download/FutureKinds.h"

#include "display/TeleChannel.h"
#include "download/ConvertDateLog.h"
#include "download/FutureCollect.h"
#include "download/FutureConvert.h"
#include "download/TeleFiles.h"
#include "download/TeleKinds.h"
#include "download/TeleSystem.h"
#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/FolderUtil.h"
#include "foundation/Packages.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <set>
#include <string>

namespace {

using T_FutureConverter = bool (*)(const std::string&, int32_t);

// The texts of a kind's conversion.
struct T_FutureKindTexts {
    const char* pszStartTitle;
    const char* pszKindName;
    const char* pszStartText;
    // The one text used directly as a format: vFutKindDay passes it to iBugOut with the day text
    // as sole argument, so it must hold exactly one %s. pszEndTrace is printed through "%s"
    // instead.
    const char* pszDayTrace;
    const char* pszEndText;
    const char* pszEndTrace;
    const char* pszErrorText;
};

// Start title, start text and both end texts equal those of kTfeIndexTexts, and the index kind
// runs this kind as its last step, so one index run shows them twice. The kind name, the error
// text and the brackets in the day trace tell the two apart.
constexpr T_FutureKindTexts kTfeTexts{"[台指期貨]開始轉檔", "台灣期貨", "台指期貨轉檔開始", "[台指期貨]轉檔日期[%s]",
                                      "台指期貨轉檔完畢", "[台指期貨]轉檔完畢", "[C_TfeHisData]◢█◣舊台指期貨轉檔有問題"};
constexpr T_FutureKindTexts kTfeIndexTexts{"[台指期貨]開始轉檔", "台指期貨", "台指期貨轉檔開始", "台指期貨轉檔日期[%s]",
                                           "台指期貨轉檔完畢", "[台指期貨]轉檔完畢",
                                           "[C_TfeIndexHisData]◢█◣台指期貨轉檔有問題"};
constexpr T_FutureKindTexts kTfeStockTexts{"[個股期貨]開始轉檔", "個股期貨", "個股期貨轉檔開始", "個股期貨轉檔日期[%s]",
                                           "個股期貨轉檔完畢", "[個股期貨]轉檔完畢",
                                           "[C_TfeSTOCKHisData]◢█◣個股期貨轉檔有問題"};
constexpr T_FutureKindTexts kSimexTexts{"[富台期貨]開始轉檔", "富台期貨", "富台期貨轉檔開始", "[富台期貨]轉檔日期[%s]",
                                        "富台期貨轉檔完畢", "[富台期貨]轉檔完畢", "[C_SimexHisData]◢█◣富台期貨轉檔有問題"};

// Returns the free physical memory of the memory report.
int32_t iFutKindStart(const T_FutureKindTexts& t) {
    // Only the index kind uses this figure, to choose between collecting all days and going day by
    // day.
    const int32_t iFreeKB = iTeleMemoryReport(t.pszStartTitle);
    vTeleTransType(t.pszKindName);
    vTeleMessage(t.pszStartText);
    return iFreeKB;
}

void vFutKindEnd(const T_FutureKindTexts& t) {
    vTeleMessage(t.pszEndText);
    iBugOut(0, "%s", t.pszEndTrace);
}

// The buffer is taken as a reference to an array of 11, so sizeof gives 11 and not the size of a
// pointer; a longer day text is cut to 10 characters.
void vFutKindDay(const T_FutureKindTexts& t, char (&szDate)[11], int32_t lDay) {
    std::snprintf(szDate, sizeof szDate, "%s", sTeleDayText(lDay).c_str());
    iBugOut(0, t.pszDayTrace, szDate);
}

// Any exception ends the kind's conversion with its error text (the start
// is inside too: a kind never throws at the conversion thread).
template <class F>
bool bFutKindGuarded(const T_FutureKindTexts& t, F&& fn) {
    try {
        return fn();
    } catch (...) {
        // Days finished before the exception keep their written records and raised log dates; the
        // remaining days and the end text are skipped.
        vTeleMemoryReportQuiet(t.pszErrorText);
        return false;
    }
}

// The pair His\<name> and SYSTEM\<name>: synced (the larger copy wins, one
// copy always rewritten), then both raised to lDay when it is later; lDay
// 0 only syncs.
void vFutSyncLogPair(const std::string& sName, int32_t lDay) {
    bMakeDirectoryTree("His\\");
    bMakeDirectoryTree(sSystemFile(""));
    C_ConvertDateLog his, sys;
    his.Open("His\\" + sName);
    sys.Open(sSystemFile(sName));
    // With day 100 in His and 120 in SYSTEM, His becomes 120. An lDay of 125 then raises both to
    // 125, while 110 leaves both at 120.
    if (sys.lDay() > his.lDay())
        his.vSetDay(sys.lDay());
    else
        sys.vSetDay(his.lDay());
    // The two copies hold the same day by now, so testing one is enough.
    if (lDay > 0 && his.lDay() < lDay) {
        his.vSetDay(lDay);
        sys.vSetDay(lDay);
    }
    if (!his.Close() || !sys.Close()) iBugOut(0, "[期貨轉檔]轉檔日期檔[%s]寫入失敗", sName.c_str());
}

int32_t lFutLogDay(const std::string& sPath) {
    bMakeDirectoryTree("His\\");
    C_ConvertDateLog log;
    log.Open(sPath);
    const int32_t l = log.lDay();
    log.Close();
    return l;
}

// The extensions carry their leading dot here; vFutDeleteCvs puts the dot in itself and takes them
// without one.
void vFutDeleteDay(int32_t lDay, std::initializer_list<const char*> vExt) {
    for (const char* psz : vExt) vDeleteIntermediateFile(lDay, psz, "");
}

void vFutDeleteCvs(int32_t lDay, std::initializer_list<const char*> vExt) {
    for (const char* psz : vExt) {
        const std::string s = std::string("cvstrans\\") + sTeleDayText(lDay) + "." + psz;
        // The result is ignored: a file that is not there needs no deleting.
        std::remove(N_Platform::sNativePath(s).c_str());
    }
}

}  // namespace

// Gives 1 when the converter read the unpacked file, and 0 when that file is missing or the
// converter refused it. The folder is put before the name as it stands, so it must end with a
// separator; null or empty means the current folder.
int bConvertIntermediateFile(int16_t sDay, const char* pszPacked, const char* pszUnpacked, T_FutureConverter fnConvert,
                             const char* pszFolder) {
    const std::string sText = sTeleDayText(sDay), sFolder = pszFolder ? pszFolder : "";
    const std::string sPacked = sFolder + sText + "." + pszPacked, sUnpacked = sFolder + sText + "." + pszUnpacked;
    // A missing packed file is no failure in itself: an unpacked file already in place is
    // converted as it is. The unpacking result is not looked at, as the existence test below
    // decides.
    if (N_Platform::bPathExists(sPacked)) {
        if (sFolder.empty())
            bUnzipHere(sPacked);
        else
            bUnzipFileTo(sPacked, sFolder);
    }
    if (!N_Platform::bPathExists(sUnpacked)) return 0;
    return fnConvert(sUnpacked, sDay) ? 1 : 0;
}

// These four clear the copies under cvstrans, not the files in the current folder that the
// conversions below work on and vFutDeleteDay removes.
void vDeleteSimexTransFiles(int32_t lDay) { vFutDeleteCvs(lDay, {"fd0", "df0", "fm0", "mf0"}); }
void vDeleteTfeTransFiles(int32_t lDay) { vFutDeleteCvs(lDay, {"fd3", "df3", "fm3", "mf3"}); }
void vDeleteTfeIndexTransFiles(int32_t lDay) {
    vFutDeleteCvs(lDay, {"fd4", "df4", "fm4", "mf4", "fd6", "df6", "fm6", "mf6"});
}
void vDeleteTfeStockTransFiles(int32_t lDay) { vFutDeleteCvs(lDay, {"fd5", "df5", "fm5", "mf5"}); }

namespace N_TeleHistory {

// This kind and SIMEX take their last day from the data of one code, the index and stock kinds
// from a log file, though all four raise logs when converting.
int32_t C_TfeHisData::lLastConvertedDay() { return lLastDataDay("7000"); }
int32_t C_SimexHisData::lLastConvertedDay() { return lLastDataDay("9000"); }
int32_t C_TfeIndexHisData::lLastConvertedDay() { return lFutLogDay(kTwifdLog); }
int32_t C_TfeSTOCKHisData::lLastConvertedDay() { return lFutLogDay(kTwiStockFdLog); }

// True means the loop ran to its end, not that every day converted: a failed day only leaves the
// logs unraised and the loop goes on. False comes only from an exception.
bool C_TfeHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    return bFutKindGuarded(kTfeTexts, [&] {
        iFutKindStart(kTfeTexts);
        for (int32_t d = lFirst; d <= lLast; ++d) {
            vFutKindDay(kTfeTexts, m_szDate, d);
            const int16_t s = static_cast<int16_t>(d);
            // The day file must come first, because the minute converter reads the unpacked day
            // file and skips entries without a day record. If it fails, the minute file is not
            // tried.
            bool bGood = bConvertIntermediateFile(s, "fd3", "df3", bConvertFutureDayFile, nullptr) == 1;
            bGood = bGood && bConvertIntermediateFile(s, "fm3", "mf3", bConvertFutureMinFile, nullptr) == 1;
            // The buy/sell pair is tried whatever the others gave.
            bGood = bConvertIntermediateFile(s, "fbm", "bfm", bConvertFutureBuySellFile, nullptr) == 1 && bGood;
            // All three conversions must succeed. With only the buy/sell file missing, the day and
            // minute records stay written but neither log moves.
            if (bGood) {
                vFutSyncLogPair("TWIFD.log", d);
                vFutSyncLogPair("TWISTOCKFD.log", d);
            }
            // Runs for failed days too, unlike the index kind, which keeps the files of a family
            // that did not convert.
            if (bDeleteFiles) vFutDeleteDay(d, {".fd3", ".df3", ".fm3", ".mf3", ".fbm", ".bfm"});
        }
        vFutKindEnd(kTfeTexts);
        return true;
    });
}

bool C_TfeSTOCKHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    return bFutKindGuarded(kTfeStockTexts, [&] {
        iFutKindStart(kTfeStockTexts);
        for (int32_t d = lFirst; d <= lLast; ++d) {
            vFutKindDay(kTfeStockTexts, m_szDate, d);
            const int16_t s = static_cast<int16_t>(d);
            // Day file before minute file, as the minute converter depends on it; the && also
            // drops the minute step when the day file fails.
            const bool bGood = bConvertIntermediateFile(s, "fd5", "df5", bConvertFutureDayFile, nullptr) == 1 &&
                               bConvertIntermediateFile(s, "fm5", "mf5", bConvertFutureMinFile, nullptr) == 1;
            if (bGood) vFutSyncLogPair("TWISTOCKFD.log", d);
            if (bDeleteFiles) vFutDeleteDay(d, {".fd5", ".df5", ".fm5", ".mf5"});
        }
        vFutKindEnd(kTfeStockTexts);
        return true;
    });
}

bool C_SimexHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    return bFutKindGuarded(kSimexTexts, [&] {
        iFutKindStart(kSimexTexts);
        for (int32_t d = lFirst; d <= lLast; ++d) {
            vFutKindDay(kSimexTexts, m_szDate, d);
            const int16_t s = static_cast<int16_t>(d);
            // The minute file needs its own converter, since SIMEX records are read as 28 bytes
            // whatever the file header says.
            const bool bGood = bConvertIntermediateFile(s, "fd0", "df0", bConvertFutureDayFile, nullptr) == 1 &&
                               bConvertIntermediateFile(s, "fm0", "mf0", bConvertSimexMinFile, nullptr) == 1;
            if (bGood) vFutSyncLogPair("TFEFD.log", d);
            if (bDeleteFiles) vFutDeleteDay(d, {".fd0", ".df0", ".fm0", ".mf0"});
        }
        vFutKindEnd(kSimexTexts);
        return true;
    });
}

bool C_TfeIndexHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    return bFutKindGuarded(kTfeIndexTexts, [&] {
        const int32_t iFreeKB = iFutKindStart(kTfeIndexTexts);
        // Collecting holds the records of all days in memory until one write at the end, so it
        // needs enough free memory and pays only for more than one day.
        if (iFreeKB >= kFutureMultiDayMemoryKB && lFirst != lLast) {
            iBugOut(0, "[台指期貨][多日轉檔]啟用多日轉檔模式");
            T_FutureDayMap mapDay;
            T_FutureMinMap map1, map5;
            std::set<std::string> setNames;
            // Stays 0 when no day had both families; the log pair is then synced without being
            // raised.
            int32_t lGood = 0;
            for (int32_t d = lFirst; d <= lLast; ++d) {
                vFutKindDay(kTfeIndexTexts, m_szDate, d);
                const std::string sDay = sTeleDayText(d);
                bool abGood[2] = {};
                const char* const aszFamily[2][4] = {{"fd4", "df4", "fm4", "mf4"}, {"fd6", "df6", "fm6", "mf6"}};
                for (int i = 0; i < 2; ++i) {
                    const char* const* a = aszFamily[i];
                    abGood[i] = bLoadFutureDayFile(d, a[0], a[1], mapDay) && bLoadFutureMinFile(d, a[2], a[3], map1, map5);
                    // Only a family whose day and minute files both loaded has its four files
                    // listed for deletion.
                    if (abGood[i])
                        for (int k = 0; k < 4; ++k) setNames.insert(sDay + "." + a[k]);
                }
                // Ends as the latest day with both families: if days 10 and 12 are complete and 11
                // has only one family, it is 12.
                if (abGood[0] && abGood[1]) lGood = d;
            }
            iBugOut(0, "將台指期日線、分線月線寫入檔案中...");
            // Logs and deletions wait for this write, so when it fails the listed files remain for
            // another run.
            if (bWriteCollectedFutureFiles(mapDay, map1, map5)) {
                vFutSyncLogPair("TWIFD.log", lGood);
                if (bDeleteFiles) {
                    vTeleMessage("中間檔案刪除中...");
                    int i = 0;
                    for (const std::string& s : setNames) {
                        // Two ints of at most 11 characters, the slash and the terminator take 24
                        // bytes at most.
                        char sz[32];
                        std::snprintf(sz, sizeof sz, "%d/%d", ++i, static_cast<int>(setNames.size()));
                        vTeleStockMsg(sz);
                        // A removal that fails only causes a pause; the file is not tried again.
                        if (N_Platform::bPathExists(s) && std::remove(N_Platform::sNativePath(s).c_str()) != 0)
                            vTeleSleep(50);
                    }
                    setNames.clear();
                }
            }
        } else {
            iBugOut(0, "[台指期貨][單日轉檔]啟用單日轉檔模式");
            for (int32_t d = lFirst; d <= lLast; ++d) {
                vFutKindDay(kTfeIndexTexts, m_szDate, d);
                const int16_t s = static_cast<int16_t>(d);
                // The two families are independent: family 6 is tried even when family 4 failed.
                const bool b4 = bConvertIntermediateFile(s, "fd4", "df4", bConvertFutureDayFile, nullptr) == 1 &&
                                bConvertIntermediateFile(s, "fm4", "mf4", bConvertFutureMinFile, nullptr) == 1;
                const bool b6 = bConvertIntermediateFile(s, "fd6", "df6", bConvertFutureDayFile, nullptr) == 1 &&
                                bConvertIntermediateFile(s, "fm6", "mf6", bConvertFutureMinFile, nullptr) == 1;
                if (!b4 && !b6) continue;
                // The date moves only when both families converted. With one alone, 0 is passed,
                // which syncs the copies and leaves the larger day standing.
                vFutSyncLogPair("TWIFD.log", b4 && b6 ? d : 0);
                if (bDeleteFiles) {
                    if (b4) vFutDeleteDay(d, {".fd4", ".df4", ".fm4", ".mf4"});
                    if (b6) vFutDeleteDay(d, {".fd6", ".df6", ".fm6", ".mf6"});
                }
            }
        }
        iBugOut(0, "台指期轉FD3、FM3");
        C_TfeHisData tTfe;
        // Runs over the same days after either mode. Its result is not used: it catches its own
        // exceptions, so a failure there does not end this kind. It can raise TWIFD.log as well,
        // by its own success.
        tTfe.bConvertDays(lFirst, lLast, bDeleteFiles);
        vFutKindEnd(kTfeIndexTexts);
        return true;
    });
}

}  // namespace N_TeleHistory
