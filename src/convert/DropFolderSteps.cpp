// The program's steps of the drop-folder walk: the converters of the
// history download (src/download), the institutional conversion of this
// library, and the services of the subsystems above (fundamentals, broker
// branches, news, price-volume, other items, large traders) through the
// download's service interfaces, always on the folder "cvstrans\".
#include "convert/DropFolder.h"

#include "convert/DropMaintainSql.h"
#include "convert/TransFutureJP.h"
#include "convert/TransIMD.h"
#include "convert/TransJP.h"
#include "convert/TransJPDownload.h"
#include "convert/TransLargeTrade.h"
#include "convert/TransNationalIndex.h"
#include "display/TeleChannel.h"
#include "download/BigVolConvert.h"
#include "download/DayLineConvert.h"
#include "download/FinanceConvert.h"
#include "download/FutureConvert.h"
#include "download/FutureKinds.h"
#include "download/GHRTransManger.h"
#include "download/GhxConvert.h"
#include "download/HlyStore.h"
#include "download/MarginConvert.h"
#include "download/MinLineConvert.h"
#include "download/OcsDayConvert.h"
#include "download/OptionConvert.h"
#include "download/PowerConvert.h"
#include "download/TeleFiles.h"
#include "download/TeleHistory.h"
#include "download/TeleServices.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <cstdio>
#include <cstdlib>

#include <mutex>
#include <set>
#include <strings.h>

namespace {

// Must name the same folder as kDropFolder in the walk; otherwise the steps and deletions here
// would miss the files the walk lists.
constexpr const char* kDropSteps = "cvstrans\\";

// Steps whose converter this program does not reach yet: each traces once
// and converts nothing; the walk still deletes the category's files.
void vDropNotAttached(const char* pszCategory) {
    // The set remembers the texts already traced, and insert reports whether this one is new. The
    // lock covers both the set and the trace, so two threads cannot log the same text twice.
    static std::mutex s_tLock;
    static std::set<std::string> s_setTraced;
    std::lock_guard<std::mutex> h(s_tLock);
    if (s_setTraced.insert(pszCategory).second) iBugOut(0, "[cvstrans] not attached: %s", pszCategory);
}

using T_FutureFn = bool (*)(const std::string&, int32_t);

// The technical-analysis, block-trade and new-high/low converters under the
// names of their steps.
constexpr auto& bConvertStockDayFile = bTransDay;
// These are references to functions, not copies. Deduction through auto& needs a single candidate,
// so a second overload of a target would stop its alias from compiling.
constexpr auto& bConvertWarrantDayFile = bTransWarrantDay;
constexpr auto& bConvertMin5File = bTransMin;
constexpr auto& bConvertWarrantMinFile = bTransWarrantMin;
constexpr auto& bConvertIbsFile = bTransPower;
constexpr auto& bConvertBigVolDayFile = bLoadDd4DayFile;
constexpr auto& bConvertHlyDay = bTransHLY;

// Has no data members: the warrant switch lives in the global g_bTeleSubs, so a change made during
// the walk is seen by all other code that reads it.
class C_ProgramDropSteps : public I_DropFolderSteps {
public:
    // Maps each step to one converter call and reduces the differing results, counts and status
    // codes included, to true or false. The walk relies on that value for the check, unpack,
    // option-day and raw-material steps.
    bool bStep(E_DropStep e, int32_t lDay, const char* pszArg, int iArg) override {
        const std::string f = kDropSteps;
        // The futures, option and finance converters take a 16-bit day number, which holds days up
        // to 32767; the others get the full lDay.
        const int16_t s = static_cast<int16_t>(lDay);
        switch (e) {
        case E_DropStep::STOCK_DAY: return bConvertStockDayFile(lDay, f);
        case E_DropStep::WARRANT_DAY: return bConvertWarrantDayFile(lDay, f);
        case E_DropStep::MIN5: return bConvertMin5File(lDay, f);
        case E_DropStep::WARRANT_MIN: return bConvertWarrantMinFile(lDay, f);
        case E_DropStep::IBS: return bConvertIbsFile(lDay, f);
        // The step takes a whole path, not a day and folder. A null argument becomes an empty
        // string because std::string must not be built from null.
        case E_DropStep::BIG_VOL_DAY: return bConvertBigVolDayFile(pszArg ? pszArg : "");
        case E_DropStep::PQ_UNZIP: return rPriceVolumeConversion().bUnzipPQFiles(lDay, iArg, f);
        case E_DropStep::PQ_CONVERT: return rPriceVolumeConversion().bConvertPQFilesOneDay(lDay, iArg, f);
        case E_DropStep::MARGIN_CHECK: return bCheckMarginFile(lDay, iArg, f);
        case E_DropStep::MARGIN_CONVERT: return bConvertMarginDay(lDay, iArg, f);
        case E_DropStep::BORROW: {
            // The converter needs a map to work with; this one is scratch and is dropped when the
            // step ends.
            T_MarginRemainMap m;
            return bConvertOowDay(lDay, kOISingleDayMode, m, f);
        }
        // The converter returns a number, and only a positive one counts as success.
        case E_DropStep::FOREIGN: return bConvertTwfDay(lDay, iArg, f) > 0;
        case E_DropStep::GHX: return bConvertGhxDay(lDay, kDropSteps);
        case E_DropStep::GHR: {
            GHRTransManger t;
            return t.bConvertGhrDay(lDay, kDropSteps);
        }
        case E_DropStep::BAS_CHECK: return rFundamentalsConversion().bCheckBasSqlFiles(lDay, f);
        case E_DropStep::BAS_IMPORT: return rFundamentalsConversion().iImportBasSqlFiles(lDay, f) > 0;
        case E_DropStep::BAS_SUMMARY: return rFundamentalsConversion().bBuildBasSummary();
        case E_DropStep::BROKER_DROP:
            // The right side of the comma makes the whole expression false, so the step fails
            // whenever the conversion answers false, with the trace written only the first time.
            return rBrokerConversion().bConvertBrokerDropFiles() || (vDropNotAttached("券商進出 (cvstrans\\*.BK0)"), false);
        case E_DropStep::BROKER_SMX: return iApplyDropMaintainSql(f) > 0;
        // The maintenance call returns nothing; the comma runs it and then gives true.
        case E_DropStep::BROKER_MAINTAIN: return rBrokerConversion().vMaintainBrokerDB(), true;
        case E_DropStep::FUTURES_PAIR: {
            // For "fd3/df3" with iArg 0 the slash is at 3, so the packed extension is "fd3", the
            // unpacked one "df3", and kFns[0] converts the day file. Text without a slash converts
            // nothing.
            const std::string sPair = pszArg ? pszArg : "";
            const size_t i = sPair.find('/');
            if (i == std::string::npos) return false;
            // The order is fixed by the numbers C_DropWalk puts in its pairs: 0 day, 1 minute, 2
            // buy/sell, 3 second minute.
            static const T_FutureFn kFns[4] = {bConvertFutureDayFile, bConvertFutureMinFile, bConvertFutureBuySellFile,
                                               bConvertSimexMinFile};
            // Checked before kFns is indexed, since a number outside 0 to 3 would read beyond the
            // table.
            if (iArg < 0 || iArg > 3) return false;
            // The strings from substr live until the full expression ends, so their c_str pointers
            // stay valid throughout the call.
            return bConvertIntermediateFile(s, sPair.substr(0, i).c_str(), sPair.substr(i + 1).c_str(), kFns[iArg],
                                            kDropSteps) == 1;
        }
        case E_DropStep::OPTION_DAY: return bConvertOptionDay(s, 0, iArg, kDropSteps) == 1;
        case E_DropStep::OPTION_MIN: return iConvertOptionMinute(s, iArg, kDropSteps) == 1;
        case E_DropStep::STOCK_NEWS: return rNewsConversion().bConvertStockNewsDay(lDay, f);
        case E_DropStep::INTL_FINANCE: {
            // Each packed name is paired by index with its unpacked one: "fd1" with "df1", "fm2"
            // with "mf2". Both tables of a pair must be changed together.
            static const char* const kDayPacked[2] = {"fd1", "fd2"};
            static const char* const kDayUnpacked[2] = {"df1", "df2"};
            static const char* const kMinPacked[2] = {"fm1", "fm2"};
            static const char* const kMinUnpacked[2] = {"mf1", "mf2"};
            const int iDay = iConvertFinanceFiles(s, kDayPacked, kDayUnpacked, bConvertFinanceDayFile, true, kDropSteps);
            // The minute files are converted whatever the day files gave, and the two numbers are
            // added for a single answer.
            const int iMin = iConvertFinanceFiles(s, kMinPacked, kMinUnpacked, bConvertFinanceMinFile, true, kDropSteps);
            return iDay + iMin > 0;
        }
        case E_DropStep::INTL_INDEX: {
            TELE_TRANS_NATIONAL_INDEX t;
            T_NationIndexMaps maps;
            return t.bConvertDay(lDay, maps, f);
        }
        case E_DropStep::INSTITUTIONAL_QSD: {
            C_TransJP t(pInstitutionalTeleEnv());
            // The result is kept because pruning and the DBInfo update run even after a failed
            // conversion, and the caller must still learn how the conversion went.
            const bool b = t.bConvertQSD(lDay, f);
            t.vPruneMII();
            t.vUpdateDBInfo();
            return b;
        }
        case E_DropStep::INSTITUTIONAL_QS1: {
            C_TransJP t(pInstitutionalTeleEnv());
            return t.bConvertQS1(lDay, f);
        }
        case E_DropStep::OTHER_ITEMS: return rInstitutionalConversion().bConvertOtherDay(lDay, iArg, f);
        // Both delete the day's files they converted: the walk would
        // otherwise start the category again at each one left.
        case E_DropStep::LARGE_TRADE:
            return bConvertLargeTradeDay(lDay, "TLD", "TL_", true, f, pInstitutionalTeleEnv());
        case E_DropStep::FUTURES_JP: return vConvertFutureJPDay(lDay, true, f, pInstitutionalTeleEnv());
        case E_DropStep::RAW_MATERIALS: {
            C_TransIMD t(true);
            T_ImdDayMap map;
            // The walk asks with 0 first and with 1 only if that answered false. The map filled by
            // the read is dropped with the step.
            return iArg == 1 ? t.bReadImd2File(lDay, map, f) : t.bReadImdFile(lDay, map, f);
        }
        case E_DropStep::HLY: return bConvertHlyDay(lDay, f);
        case E_DropStep::EMERGING_DAY: return N_TeleHistory::bConvertOcsDropDay(lDay);
        }
        // Reached only by a value that is no enumerator. Leaving out a default case lets a
        // compiler warn when a new step is not handled above.
        return false;
    }
    // Loads TELE.SET again on each call, so an edited setting takes effect at the next read. The
    // first row whose key matches decides.
    int iReadTeleSwitch(const char* pszKey) override {
        C_DataSet ds;
        if (!C_ScreenSetting::bLoadSharedSettingNoRoot(ds, "TELE.SET")) return -1;
        C_DataSetTable* t = ds.pFindTable("TeleSet");
        if (!t) return -1;
        for (C_DataSetRow row = t->tBegin(); row.bIsValid(); ++row)
            if (::strcasecmp(row.tGetCell("Key").sGetString().c_str(), pszKey) == 0)
                return row.tGetCell("IsChoice").sGetString().rfind('Y', 0) == 0 ? 1 : 0;
        // A missing row differs from one not chosen: with -1 the technical routine keeps its
        // earlier warrant choice, while 0 would switch it off.
        return -1;
    }
    bool bSubsChosen() override { return g_bTeleSubs; }
    void vSetSubsChosen(bool b) override { g_bTeleSubs = b; }
    void vTransType(const std::string& sText) override { vTeleTransType(sText); }
    void vTransTypeClear() override { vTeleTransTypeClear(); }
    void vMessage(const std::string& sText) override { vTeleMessage(sText); }
    // The day's name, its older Gregorian "yy-mm-dd" name and the older name
    // of the Republic of China year modulo 100 ("13-01-05"); a missing file
    // is no error.
    void vDeleteIntermediate(int32_t lDay, const char* pszExt) override {
        vDeleteIntermediateFile(lDay, pszExt, kDropSteps);
        const std::string sDash = sTeleDayText(lDay, true);
        // The substr below counts on the ten-character form "2013-01-05"; a day that yields
        // another length has no older name to delete.
        if (lDay < 0 || sDash.size() != 10) return;
        char szRoc[8];
        // 2024 gives 113, then 13; 2013 gives 102, then "02". Adding 100 before the second
        // remainder keeps a year before 1911 from turning negative, as 1905 gives -6 and then 94.
        // With substr(4) supplying "-01-05", the name becomes "02-01-05" plus the extension.
        std::snprintf(szRoc, sizeof szRoc, "%02d", ((std::atoi(sDash.c_str()) - 1911) % 100 + 100) % 100);
        std::remove(N_Platform::sNativePath(std::string(kDropSteps) + szRoc + sDash.substr(4) + pszExt).c_str());
    }
    void vSleep(uint32_t dwMs) override { N_Platform::vSleep(dwMs); }
};

}  // namespace

I_DropFolderSteps& rProgramDropSteps() {
    static C_ProgramDropSteps s_t;
    return s_t;
}
