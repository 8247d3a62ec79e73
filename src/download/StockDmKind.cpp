// The technical-analysis kind "DM": a range of downloaded days converted
// into the stock, warrant and long/short power history, five days at a time
// in memory when the machine has the room, else day by day.
#include "download/StockDmKind.h"

#include "download/ConvertDateLog.h"
#include "download/HlyStore.h"
#include "download/MinLineConvert.h"
#include "download/TeleFiles.h"
#include "download/TeleKinds.h"
#include "download/TeleServices.h"
#include "download/TeleSystem.h"
#include "display/TeleChannel.h"
#include "foundation/BugOut.h"
#include "foundation/Channel.h"
#include "foundation/FolderUtil.h"
#include "shell/SystemConfig.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// The converters used unless others are set. Each method passes on to the free function of the
// same name; the leading :: is needed, because without it the name would find the method itself.
// The single-day methods pass "" for the working folder.
class C_ProgramDmConverters : public I_DmConverters {
public:
    bool bTransDayToMemory(int32_t l, T_TeleDayStore& t) override { return ::bTransDayToMemory(l, t); }
    bool bTransMinToMemory(int32_t l, T_TeleMinStore& t) override { return ::bTransMinToMemory(l, t); }
    bool bTransWarrantDayToMemory(int32_t l, T_TeleDayStore& t) override { return ::bTransWarrantDayToMemory(l, t); }
    bool bTransWarrantMinToMemory(int32_t l, T_TeleMinStore& t) override { return ::bTransWarrantMinToMemory(l, t); }
    bool bTransPowerToMemory(int32_t l, T_TelePowerStore& d, T_TelePowerStore& m) override {
        return ::bTransPowerToMemory(l, d, m);
    }
    bool bWriteDayMinFromMemory(const T_TeleDayStore& d, const T_TeleMinStore& m, const T_TeleDayStore& wd,
                                const T_TeleMinStore& wm) override {
        return ::bWriteDayMinFromMemory(d, m, wd, wm);
    }
    bool bWritePowerFromMemory(const T_TelePowerStore& d, const T_TelePowerStore& m) override {
        return ::bWritePowerFromMemory(d, m);
    }
    bool bTransDay(int32_t l) override { return ::bTransDay(l, ""); }
    bool bTransMin(int32_t l) override { return ::bTransMin(l, ""); }
    bool bTransWarrantDay(int32_t l) override { return ::bTransWarrantDay(l, ""); }
    bool bTransWarrantMin(int32_t l) override { return ::bTransWarrantMin(l, ""); }
    bool bTransPower(int32_t l) override { return ::bTransPower(l, ""); }
    bool bTransHLY(int32_t l) override { return ::bTransHLY(l, ""); }
    void vTransExRightsData() override { rDividendStore().bRebuildDividendStore(false); }
};

// Null means that the program's own converters are used.
std::atomic<I_DmConverters*> g_pDmConverters{nullptr};

// A step that threw: its text names it; the conversion ends.
struct T_DmStepFailed {
    // Only the pointer is kept, so the text must outlive the throw, as a literal does. Null means
    // that the handler writes no text.
    const char* pszText;
};

// Tells a step that returned false from one that threw. False is handed back and the other steps
// go on; an exception becomes T_DmStepFailed with the step's text. One already in that form passes
// unchanged, so the innermost text is kept.
template <class F>
bool bDmStep(const char* pszFailText, F&& fn) {
    try {
        return fn();
    } catch (const T_DmStepFailed&) {
        throw;
    } catch (...) {
        throw T_DmStepFailed{pszFailText};
    }
}

// The two modes' trace texts: one day converted straight into the files,
// or several days gathered in memory and written together.
enum { DM_DAY, DM_MIN, DM_WARRANT_DAY, DM_WARRANT_MIN, DM_POWER };
// apszFail is indexed by the DM_ values above, so its texts must stay in the order day, minute,
// warrant day, warrant minute, power.
struct T_DmMode {
    const char* pszTag;
    const char* apszFail[5];  // by step
    const char* pszPowerDone;
};
const T_DmMode kDmSingleDay{"[單日轉檔]",
                            {"[C_StockDmHisData]◢█◣[技術分析][單日轉檔]日線轉檔有問題",
                             "[C_StockDmHisData]◢█◣[技術分析][單日轉檔]分線轉檔有問題",
                             "[C_StockDmHisData]◢█◣[技術分析][單日轉檔]權證日線轉檔有問題",
                             "[C_StockDmHisData]◢█◣[技術分析][單日轉檔]權證分線轉檔有問題",
                             "[C_StockDmHisData]◢█◣[技術分析][單日轉檔]多空力道轉檔有問題"},
                            "多空力道轉檔完畢"};
const T_DmMode kDmMultiDay{"[多日轉檔]",
                           {"[C_StockDmHisData]◢█◣[技術分析][多日轉檔]日線轉檔有問題",
                            "[C_StockDmHisData]◢█◣[技術分析][多日轉檔]分線轉檔有問題",
                            "[C_StockDmHisData]◢█◣[技術分析][多日轉檔]權證日線轉檔有問題",
                            "[C_StockDmHisData]◢█◣[技術分析][多日轉檔]權證分線轉檔有問題",
                            "[C_StockDmHisData]◢█◣[技術分析][多日轉檔]多空力道轉檔有問題"},
                           "多空力道寫入記憶體完畢"};

// One day's steps in their order, each traced; every step runs even after
// another failed. True when all that ran succeeded.
template <class F>
bool bDmConvertOneDay(const T_DmMode& m, const char* pszDay, bool bWarrants, bool bWarrantMinutes, F&& fnStep) {
    // Runs one step between a start trace and a result trace. When the step throws, the second
    // trace is not written, because the exception leaves the day at once.
    auto bTraced = [&](int iStep, const char* pszWhat) {
        iBugOut(0, "[技術分析]%s開始轉%s Day[%s]", m.pszTag, pszWhat, pszDay);
        const bool b = bDmStep(m.apszFail[iStep], [&] { return fnStep(iStep); });
        iBugOut(0, "[技術分析]%s%s轉檔%s Day[%s]", m.pszTag, pszWhat, b ? "完成" : "失敗", pszDay);
        return b;
    };
    // Each result is stored before the next step starts; joining the calls with && would skip the
    // later steps after a false.
    const bool bDayOk = bTraced(DM_DAY, "日線");
    const bool bMinOk = bTraced(DM_MIN, "分線");
    iBugOut(0, "[技術分析]%s轉完日分線 Day[%s]", m.pszTag, pszDay);
    // Starts as true so that a day is not held back by warrants that are switched off. bWm does
    // the same for the warrant minutes.
    bool bWarrantOk = true;
    if (bWarrants) {
        const bool bWd = bTraced(DM_WARRANT_DAY, "權證日線");
        bool bWm = true;
        if (bWarrantMinutes) {
            bWm = bTraced(DM_WARRANT_MIN, "權證分線");
            iBugOut(0, "[技術分析]%s轉完權證日分線 Day[%s]", m.pszTag, pszDay);
        } else {
            iBugOut(0, "[技術分析]%s因設定檔不轉權證分線 Day[%s]", m.pszTag, pszDay);
        }
        bWarrantOk = bWd && bWm;
    }
    // Not run through bTraced, since its closing text differs between the modes and is written
    // whatever the step returned.
    iBugOut(0, "[技術分析]%s開始轉多空力道 Day[%s]", m.pszTag, pszDay);
    const bool bPowerOk = bDmStep(m.apszFail[DM_POWER], [&] { return fnStep(DM_POWER); });
    iBugOut(0, "[技術分析]%s%s Day[%s]", m.pszTag, m.pszPowerDone, pszDay);
    return bDayOk && bMinOk && bPowerOk && bWarrantOk;
}

// The day's intermediate files in the order they are deleted; the
// long/short line file only once its content is in its store.
std::vector<const char*> vDmDayFiles(bool bWarrants, bool bHlyMerged) {
    // Without warrants and with the lines merged, the list is ".DD5", ".D_5", ".5M4", ".5_4",
    // ".HLY", ".IBS". The names are literals, so the pointers stay valid after the vector is gone.
    std::vector<const char*> v{".DD5", ".D_5", ".5M4", ".5_4"};
    if (bHlyMerged) v.push_back(".HLY");
    if (bWarrants) v.insert(v.end(), {".DD6", ".D_6", ".5_5", ".5M5"});
    v.push_back(".IBS");
    return v;
}

using T_DmNames = std::vector<std::pair<int32_t, const char*>>;

// A converted day: its long/short lines merged from the working folder (the
// download leaves the file there), then its names for deletion.
void vAddDmNames(T_DmNames& v, int32_t lDay, bool bWarrants, bool bDelete) {
    // Must come before the test of bDelete: the merge is part of the conversion and is due even
    // when the files are kept.
    const bool bMerged = rDmConverters().bTransHLY(lDay);
    if (!bDelete) return;
    // Keeps a day and name from being queued twice. The pairs compare the name by its pointer, not
    // by its letters, which fits names that come from the literals of vDmDayFiles.
    for (const char* psz : vDmDayFiles(bWarrants, bMerged))
        if (std::find(v.begin(), v.end(), std::make_pair(lDay, psz)) == v.end()) v.emplace_back(lDay, psz);
}

void vDeleteDmNames(const T_DmNames& v) {
    // With nothing to delete, the deletion message is not shown either.
    if (v.empty()) return;
    vTeleMessage("中間檔案刪除中...");
    for (size_t i = 0; i < v.size(); ++i) {
        char sz[32];
        std::snprintf(sz, sizeof sz, "%zu/%zu", i + 1, v.size());
        vTeleStockMsg(sz);
        vDeleteIntermediateFile(v[i].first, v[i].second, "");
    }
}

// His\DM.log raised to the day when it is later; the marker of the
// conversion touched.
void vRaiseDmLog(int iLine, int32_t lDay) {
    // iLine is the line of the call and shows in the trace which mode raised the date. The trace
    // comes before the change, so it gives the old day beside the new one.
    bMakeDirectoryTree("His\\");
    C_ConvertDateLog log;
    log.Open(kDmDateLog);
    iBugOut(0, "LINE=%d 技術分析日期更新 檔案日=%d 轉檔日=%d", iLine, log.lDay(), lDay);
    if (lDay > log.lDay()) log.vSetDay(lDay);
    // Touched even when the log already held this day or a later one.
    vTouchTelTransTim();
    if (!log.Close()) iBugOut(0, "[技術分析] %s 寫入失敗", kDmDateLog);
}

}  // namespace

// The program's object is built on the first call and lives until the program ends, so the
// reference stays valid.
I_DmConverters& rDmConverters() {
    static C_ProgramDmConverters s_tProgram;
    I_DmConverters* p = g_pDmConverters.load();
    return p ? *p : s_tProgram;
}

// Ownership stays with the caller: the object must live as long as conversions may use it. Null
// returns to the program's own converters.
void vSetDmConverters(I_DmConverters* p) { g_pDmConverters = p; }

namespace N_TeleHistory {

int32_t C_StockDmHisData::lLastConvertedDay() {
    bMakeDirectoryTree("His\\");
    C_ConvertDateLog log;
    log.Open(kDmDateLog);
    if (log.lDay() > 0) return log.lDay();
    // With no day in the log, the last day found in the data of "1000" is used and stored, so the
    // next call can take it from the log.
    const int32_t lDay = lLastDataDay("1000");
    log.vSetDay(lDay);
    log.Close();
    return lDay;
}

// Converts the range in one of two modes, then does the work due once per range: the ex-rights
// data, the stale screening result and the update notice. False means that something threw; a day
// whose step merely returned false leaves the result true, but keeps its files and does not raise
// the date itself.
bool C_StockDmHisData::bConvertDays(int32_t lFirst, int32_t lLast, bool bDeleteFiles) {
    I_DmConverters& c = rDmConverters();
    vTeleTransType("技術分析");
    vTeleMessage("技術分析轉檔開始");
    iBugOut(0, "[技術分析]開始轉檔");
    bool bResult = false;
    // Both warrant settings are read once, so the whole range is converted alike even if a setting
    // changes meanwhile.
    const bool bWarrants = g_bTeleSubs;
    const bool bWarrantMinutes = g_tConfig.bTeleSubsMin;
    // Declared outside the try so that they can be emptied after a failure as well.
    T_TeleDayStore tDay, tWarrantDay;
    T_TeleMinStore tMin, tWarrantMin;
    T_TelePowerStore tPowerDay, tPowerMin;
    T_DmNames vNames;
    auto vEmptyStores = [&] {
        tDay.clear();
        tWarrantDay.clear();
        tMin.clear();
        tWarrantMin.clear();
        tPowerDay.clear();
        tPowerMin.clear();
    };
    try {
        // The XP flag is always set here; the memory report's figure decides.
        const int32_t iFreeKB = iTeleMemoryReport("[技術分析]轉檔開始");
        // A single day takes the direct way however much memory is free.
        const bool bMultiDay = iFreeKB > kDmMultiDayMemoryKB && lFirst != lLast;
        if (bMultiDay) {
            iBugOut(0, "[C_StockDmHisData]技術分析啟用多日轉檔模式");
            for (int32_t lFrom = lFirst; lFrom <= lLast;) {
                // Batches of at most five days: the range 100 to 111 runs as 100-104, 105-109 and
                // 110-111.
                const int32_t lTo = std::min(lFrom + 4, lLast);
                // The stores still hold the batch before; without emptying them its records would
                // be written a second time.
                vEmptyStores();
                vNames.clear();
                // The last day of the batch that converted fully; 0 means none did.
                int32_t lConverted = 0;
                for (int32_t d = lFrom; d <= lTo; ++d) {
                    std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
                    const bool bOk = bDmConvertOneDay(kDmMultiDay, m_szDate, bWarrants, bWarrantMinutes, [&](int iStep) {
                        switch (iStep) {
                            case DM_DAY: return c.bTransDayToMemory(d, tDay);
                            case DM_MIN: return c.bTransMinToMemory(d, tMin);
                            case DM_WARRANT_DAY: return c.bTransWarrantDayToMemory(d, tWarrantDay);
                            case DM_WARRANT_MIN: return c.bTransWarrantMinToMemory(d, tWarrantMin);
                            default: return c.bTransPowerToMemory(d, tPowerDay, tPowerMin);
                        }
                    });
                    // A failed day adds no names and does not become lConverted. What its steps
                    // put into the stores is still written with the batch.
                    if (bOk) {
                        vAddDmNames(vNames, d, bWarrants, bDeleteFiles);
                        lConverted = d;
                    }
                }
                iBugOut(0, "[技術分析][多日轉檔][%s含權證] 將日線、分線、多空資料從記憶體寫入檔案中...,日期[%s]~[%s]",
                        bWarrants ? "有" : "不", sTeleDayText(lFrom).c_str(), sTeleDayText(lTo).c_str());
                // The power stores are written only after the day and minute data succeeded. If
                // either fails, this batch keeps its files and the date stays, and the next batch
                // is still tried.
                const bool bWritten = c.bWriteDayMinFromMemory(tDay, tMin, tWarrantDay, tWarrantMin) &&
                                      c.bWritePowerFromMemory(tPowerDay, tPowerMin);
                if (bWritten) {
                    // Deletion waits for the write, because until then the converted records exist
                    // only in memory and the files are needed to convert again.
                    vDeleteDmNames(vNames);
                    // A batch without a converted day leaves the date as it is.
                    if (lConverted > 0) vRaiseDmLog(__LINE__, lConverted);
                }
                vNames.clear();
                lFrom = lTo + 1;
            }
        } else {
            iBugOut(0, "[C_StockDmHisData]技術分析啟用單日轉檔模式");
            for (int32_t d = lFirst; d <= lLast; ++d) {
                vNames.clear();
                std::snprintf(m_szDate, sizeof m_szDate, "%s", sTeleDayText(d).c_str());
                // The same steps as in the other mode, but each writes into the history files
                // itself, so the day can be logged and its files deleted at once.
                const bool bOk = bDmConvertOneDay(kDmSingleDay, m_szDate, bWarrants, bWarrantMinutes, [&](int iStep) {
                    switch (iStep) {
                        case DM_DAY: return c.bTransDay(d);
                        case DM_MIN: return c.bTransMin(d);
                        case DM_WARRANT_DAY: return c.bTransWarrantDay(d);
                        case DM_WARRANT_MIN: return c.bTransWarrantMin(d);
                        default: return c.bTransPower(d);
                    }
                });
                if (bOk) {
                    vAddDmNames(vNames, d, bWarrants, bDeleteFiles);
                    vRaiseDmLog(__LINE__, d);
                }
                // After a failed day the list is empty and nothing is deleted.
                vDeleteDmNames(vNames);
            }
        }
        iBugOut(0, "[技術分析]日線、分線轉檔完成!");
        vTeleMessage("個股除權除息資料轉檔中...");
        // Done once for the whole range, after all its days, and also when some of them failed.
        try {
            c.vTransExRightsData();
        } catch (...) {
            // Written only for a range of days, as the step's other traces.
            throw T_DmStepFailed{lFirst != lLast ? "[C_StockDmHisData]◢█◣[技術分析]個股除權除息資料轉檔有問題" : nullptr};
        }
        vTeleMessage("個股除權除息資料轉檔完畢...");
        bDropStaleScreeningResult();
        vTeleMessage("技術分析轉檔完畢");
        bResult = true;
    } catch (const T_DmStepFailed& e) {
        // The text is null when the ex-rights step threw for a single day; only the memory report
        // is then written.
        if (e.pszText) iBugOut(0, "%s", e.pszText);
        iTeleMemoryReport("[技術分析]轉檔");
        bResult = false;
    } catch (...) {
        iBugOut(0, "[C_StockDmHisData]◢█◣[技術分析]轉檔有問題");
        bResult = false;
    }
    // Reached on success and on failure alike, so the memory of the last batch is given back in
    // both cases.
    vEmptyStores();
    // Zero-filled, and sent whole: 19 letters followed by 11 zero bytes. The notice goes out after
    // a failed conversion too, since earlier days may already have changed the history.
    char szNotice[30] = {};
    std::memcpy(szNotice, "UpDateGorvatVerData", std::strlen("UpDateGorvatVerData"));
    m_chHisDataUpdate->iSend(szNotice, sizeof szNotice);
    iBugOut(0, bResult ? "[技術分析]轉檔完畢" : "[技術分析]轉檔失敗");
    return bResult;
}

}  // namespace N_TeleHistory
