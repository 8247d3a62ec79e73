#include "app/DownloadWiring.h"

#include "app/ConvertWiring.h"

#include "broker/BrokerConversion.h"
#include "chart/datasource/ShareholdingData.h"
#include "chart/indicators/NewHighLowChart.h"
#include "convert/DivTrans.h"
#include "convert/DropFolder.h"
#include "download/AutoTeleSchedule.h"
#include "download/FileArrAccessor.h"
#include "download/GHRTransManger.h"
#include "download/HlyStore.h"
#include "download/TeleData.h"
#include "download/TeleDialog.h"
#include "download/TeleServices.h"
#include "download/TeleTransfer.h"
#include "fundamentals/BasicImport.h"
#include "fundamentals/BasicSql.h"
#include "fundamentals/BrieflyResultSql.h"
#include "foundation/BugOut.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/Packages.h"
#include "foundation/WholeFile.h"
#include "history/ExpiredHistory.h"
#include "history/HisCheckStat.h"
#include "shell/CycleServices.h"
#include "markets/index/ChipSources.h"
#include "shell/ScreenEntries.h"
#include "shell/ShellServices.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// The new-high and new-low chart's reader over the long/short line store.
class C_HlyStoreReader : public I_HlyReader {
public:
    bool bLoadHlyKind(int iKind, T_HlyDayMap& rDays) override {
        rDays.clear();
        T_HLYData t;
        T_HLYSeries m;
        t.vGetSeries(iKind, m);
        for (const auto& [lDay, r] : m)
            for (int k = 0; k < 7; ++k) rDays[lDay].auCounts[k] = static_cast<uint32_t>(r.alCount[k]);
        return true;
    }
};

// The publisher key of downloaded programs and packages: the installation's
// file twquote.pub beside the executable (hex text), never a file of the
// data root, which the server can write.
void vInstallPublisherKey() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) return;
    std::istringstream in;
    bOpenWholeNative((exe.parent_path() / "twquote.pub").string(), in);
    if (!in) return;
    std::string sLine, sHex;
    std::getline(in, sLine);
    for (char c : sLine)
        if (!std::isspace(static_cast<unsigned char>(c))) sHex.push_back(c);
    const bool bHex = sHex.size() == 64 && sHex.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos;
    if (!bHex) {
        iBugOut(0, "[Download] twquote.pub is not a publisher key: downloaded programs stay unverified");
        return;
    }
    vSetPackagePublicKey(sHex);
}

// The distribution store GHR\GHR.db behind its readers: the chip analysis
// (before the stock kernels are built), the day chart's 散戶/大戶 charts and
// the history clean-up.
void vInstallShareholdingStore() {
    N_ApKernel::T_ChipSources t = N_ApKernel::tGetChipSources();
    t.fnHolding = [] { return pNewGhrChipHoldingStore(); };
    N_ApKernel::vSetChipSources(t);
    vSetEquityStoreOpener([] { return pNewGhrEquityStore(); });
    static std::unique_ptr<KIV::I_HisStores> s_pStores = pNewGhrHisStores(KIV::rHisStores());
    KIV::vSetHisStores(s_pStores.get());
}

// The fundamentals database for the download's kind and the drop folder.
class C_FundamentalsConversion : public I_FundamentalsConversion {
public:
    bool bCheckBasSqlFiles(int32_t lDay, const std::string& sFolder) override {
        return ::bCheckBasSqlFiles(static_cast<int16_t>(lDay), sFolder.c_str());
    }
    // A database error of the transactions or the schema is traced here, as
    // an aborted day.
    int iImportBasSqlFiles(int32_t lDay, const std::string& sFolder) override {
        try {
            return C_BAS_SQL::bImportSqlFiles(lDay, sFolder.c_str());
        } catch (const CppSQLite3Exception& e) {
            iBugOut(0, "[基本分析] 轉檔中斷[%s]", e.szErrorMessage());
            return -1;
        }
    }
    bool bDeleteUselessBasHistory() override { return ::bDeleteUselessBasHistory(); }
    bool bBuildBasSummary() override { return ::bBuildBasSummary(); }
    bool bGetBasMaxDate(int32_t& lDay) override {
        int i = 0;
        const bool b = ::bGetBasMaxDate(&i);
        lDay = i;
        return b;
    }
};

}  // namespace

I_HlyReader& rHlyStoreReader() {
    static C_HlyStoreReader s_tHlyReader;
    return s_tHlyReader;
}

void vInstallDownloadWiring() {
    // The automatic download times, built whenever CONFIG.DAT is read and
    // at every construction of the cycle.
    static C_AutoTeleSchedule s_tSchedule;
    vSetDownloadSchedule(&s_tSchedule);
    // Main-menu H with the automatic download on.
    vRegisterEntry("vMarkDownloadEntriesRequested", [](T_EntryCall&) {
        rDownloadSchedule().vMarkDueEntriesRequested();
        return 1;
    });
    // The server's file transfer of the download runs.
    static C_TeleTransfer s_tTransfer;
    vSetTeleTransfer(&s_tTransfer);
    vInstallPublisherKey();
    // The long/short line history of the new-high and new-low chart.
    vSetHlyReader(&rHlyStoreReader());
    vInstallShareholdingStore();
    vInstallConvertWiring();
    static C_FundamentalsConversion s_tFundamentals;
    vSetFundamentalsConversion(&s_tFundamentals);
    vInstallInstitutionalDownload();
    // The clean-up cuts the institutional record files through their writer.
    KIV::vSetJpFileTrim(&iTrimJpRecordFile);
    vSetDropFolderConversion(&rProgramDropFolder());
    vSetDividendStore(&rProgramDividendStore());
    // The broker-branch stores of the download's kind "TOP".
    vInstallBrokerConversion();
    // The download screen 115; a non-zero answer makes the shell end the
    // cycle with the download screen as the next one.
    // A cycle ends after its conversion run: the run writes history files and
    // reaches the kernels, the alarms and the screens that the teardown frees.
    vAddCycleHook(E_CycleHook::TEARDOWN_BEGIN, [] {
        N_TeleHistory::C_TeleData& t = N_TeleHistory::rTeleData();
        if (!t.bRunning()) return;
        iBugOut(0, "[TeleData] the cycle ends after the conversion run");
        t.vStop();
        iBugOut(0, "[TeleData] the conversion run ended");
    });
    vRegisterEntry("iHistoryDownloadDialog",
                   [](T_EntryCall& c) { return N_TeleHistory::bHistoryDownloadScreen(c.iArg1 != 0) ? 1 : 0; });
}
