#include "download/TeleServices.h"

#include "foundation/BugOut.h"

#include <atomic>

namespace {

// What each group's stand-in traces at start and when it is asked.
constexpr const char* kTransferWhat = "server file transfer: every day's request fails";
constexpr const char* kCommandsWhat =
    "maintenance commands of the server (only the download's transfer commands are read on \"Command to C_ExDB\")";
constexpr const char* kDropFolderWhat = "drop-folder conversion (cvstrans): nothing converted";
constexpr const char* kDividendWhat = "dividend store rebuild (HIS\\MISC\\DIV\\DIV_FILE): nothing converted";
constexpr const char* kNationalIndexWhat = "international-index conversion (FFA, FFI): nothing converted";
constexpr const char* kRawMaterialsWhat = "raw-materials conversion (IMD, IMD2): nothing converted";
constexpr const char* kInstitutionalWhat =
    "institutional conversion (MII.DB, JP ring files, futures institutional stores): nothing converted";
constexpr const char* kPriceVolumeWhat = "price-volume conversion (HIS\\PQL): nothing converted";
constexpr const char* kFundamentalsWhat = "fundamentals conversion (BASIC.DB): nothing converted";
constexpr const char* kBrokerWhat = "broker-branch conversion (BK0, broker databases): nothing converted";
constexpr const char* kAlarmWhat = "alarm history check: never rebuilt after a conversion";
constexpr const char* kNewsWhat = "history news conversion (BNS): nothing converted";
constexpr const char* kNewVersionWhat = "new-version download: refused";

// Takes the same text as the group's slot, so the line at start and the line when asked can be
// matched in the trace.
void vStandInAsked(const char* pszWhat) { iBugOut(0, "[Download] asked, no service: %s", pszWhat); }

class C_TransferStandIn : public I_TeleTransfer {
public:
    // Fails without a trace line of its own. The parameters are unnamed because the answer does
    // not depend on them.
    bool bRunSession(int32_t, int32_t, int) override { return false; }
};
class C_CommandsStandIn : public I_TeleCommands {
public:
    int iRunCommand(const char* pszCommand, int32_t, int32_t, int) override {
        // The command goes into a %s, so the caller must pass a real, zero-terminated text.
        iBugOut(0, "iProcessCommand[%s] not read: only the download's transfer commands are", pszCommand);
        return 1;
    }
};
class C_DropFolderStandIn : public I_DropFolderConversion {
public:
    bool bConvertDropFolder() override { return vStandInAsked(kDropFolderWhat), false; }
};
class C_DividendStandIn : public I_DividendStore {
public:
    bool bRebuildDividendStore(bool) override { return vStandInAsked(kDividendWhat), false; }
};
class C_NationalIndexStandIn : public I_NationalIndexConversion {
public:
    bool bConvertNationalIndexDay(int32_t, bool) override { return vStandInAsked(kNationalIndexWhat), false; }
    // Silent, since the day conversion above already traces: three days asked and one write leave
    // three lines, not four.
    bool bWriteNationalIndexDays() override { return false; }
};
class C_RawMaterialsStandIn : public I_RawMaterialsConversion {
public:
    bool bConvertImdDay(int32_t, bool, bool) override { return vStandInAsked(kRawMaterialsWhat), false; }
    // Silent for the same reason as the international-index write.
    bool bWriteImdDays() override { return false; }
};
class C_InstitutionalStandIn : public I_InstitutionalConversion {
public:
    // The only method of this group that traces. The others stay quiet so that one day run through
    // several of them does not repeat the same line.
    int iConvertQsdDay(int32_t, const std::string&) override { return vStandInAsked(kInstitutionalWhat), 0; }
    int iConvertQs1Day(int32_t, const std::string&) override { return 0; }
    bool bConvertOtherDay(int32_t, int, const std::string&) override { return false; }
    bool bConvertFuturesJPDay(int32_t, const std::string&) override { return false; }
    int iConvertLargeTradeDay(int32_t, const std::string&) override { return 0; }
    void vDeleteOldLargeTrade() override {}
    // The day is set to 0 before false is returned, so a caller that reads it anyway finds 0, the
    // value the kinds also use for no day, and not a leftover.
    bool bGetLargeTradeMaxDate(int32_t& lDay) override { return lDay = 0, false; }
    bool bGetFuturesJPMaxDate(int32_t& lDay) override { return lDay = 0, false; }
};
class C_PriceVolumeStandIn : public I_PriceVolumeConversion {
public:
    bool bUnzipPQFiles(int32_t, int, const std::string&) override { return vStandInAsked(kPriceVolumeWhat), false; }
    bool bConvertPQFilesOneDay(int32_t, int, const std::string&) override { return false; }
    // The assignment runs from right to left, so both ends of the range become 0.
    bool bGetPQDateRange(int32_t& lFirst, int32_t& lLast) override { return lFirst = lLast = 0, false; }
    bool bReadPQFilesToMemory(int32_t, int, const std::string&) override { return false; }
    // Answers 1, not 0; look at what the callers do with the value before changing it.
    int iWritePQFromMemory() override { return 1; }
};
class C_FundamentalsStandIn : public I_FundamentalsConversion {
public:
    bool bCheckBasSqlFiles(int32_t, const std::string&) override { return vStandInAsked(kFundamentalsWhat), false; }
    int iImportBasSqlFiles(int32_t, const std::string&) override { return 0; }
    bool bDeleteUselessBasHistory() override { return false; }
    bool bBuildBasSummary() override { return false; }
    bool bGetBasMaxDate(int32_t& lDay) override { return lDay = 0, false; }
};
class C_BrokerStandIn : public I_BrokerConversion {
public:
    // Returns nothing, so a plain call is enough. It traces as the day conversion does: one call
    // here and two days asked leave three lines.
    void vApplyBrokerMaintainSql() override { vStandInAsked(kBrokerWhat); }
    bool bConvertBrokerDay(int32_t) override { return vStandInAsked(kBrokerWhat), false; }
    void vMaintainBrokerDB() override {}
    bool bGetTopDateRange(int32_t& lFirst, int32_t& lLast) override { return lFirst = lLast = 0, false; }
};
class C_AlarmHistoryStandIn : public I_AlarmHistory {
public:
    // False tells the caller that no update was found, whatever count and day it passes.
    bool bCheckAlarmHistoryUpdate(int, int32_t) override { return false; }
};
class C_NewsStandIn : public I_NewsConversion {
public:
    bool bConvertStockNewsDay(int32_t, const std::string&) override { return vStandInAsked(kNewsWhat), false; }
};
class C_NewVersionStandIn : public I_NewVersionDownload {
public:
    bool bDownloadNewVersion() override { return vStandInAsked(kNewVersionWhat), false; }
};

// One installed pointer and one stand-in per group.
template <class I, class S>
struct T_ServiceSlot {
    std::atomic<I*> pInstalled{nullptr};
    S tStandIn;
    const char* pszWhat;
    explicit T_ServiceSlot(const char* psz) : pszWhat(psz) {}
    I& rGet() {
        // Loaded once into a local: with two loads the pointer could turn null between the test
        // and the use. A reference already handed out does not follow a later change, so callers
        // should ask again rather than keep it.
        I* p = pInstalled.load();
        return p ? *p : tStandIn;
    }
    void vTrace() const {
        // An installed service makes this silent, so the trace lists only what is lacking.
        if (!pInstalled.load()) iBugOut(0, "[Download] not attached: %s", pszWhat);
    }
};

// The slots are objects of this file, and the order of start-up across files is not fixed. Install
// services from running code, not from the constructor of another file's global object.
T_ServiceSlot<I_TeleTransfer, C_TransferStandIn> g_tTransfer{kTransferWhat};
T_ServiceSlot<I_TeleCommands, C_CommandsStandIn> g_tCommands{kCommandsWhat};
T_ServiceSlot<I_DropFolderConversion, C_DropFolderStandIn> g_tDropFolder{kDropFolderWhat};
T_ServiceSlot<I_DividendStore, C_DividendStandIn> g_tDividend{kDividendWhat};
T_ServiceSlot<I_NationalIndexConversion, C_NationalIndexStandIn> g_tNationalIndex{kNationalIndexWhat};
T_ServiceSlot<I_RawMaterialsConversion, C_RawMaterialsStandIn> g_tRawMaterials{kRawMaterialsWhat};
T_ServiceSlot<I_InstitutionalConversion, C_InstitutionalStandIn> g_tInstitutional{kInstitutionalWhat};
T_ServiceSlot<I_PriceVolumeConversion, C_PriceVolumeStandIn> g_tPriceVolume{kPriceVolumeWhat};
T_ServiceSlot<I_FundamentalsConversion, C_FundamentalsStandIn> g_tFundamentals{kFundamentalsWhat};
T_ServiceSlot<I_BrokerConversion, C_BrokerStandIn> g_tBroker{kBrokerWhat};
T_ServiceSlot<I_AlarmHistory, C_AlarmHistoryStandIn> g_tAlarm{kAlarmWhat};
T_ServiceSlot<I_NewsConversion, C_NewsStandIn> g_tNews{kNewsWhat};
T_ServiceSlot<I_NewVersionDownload, C_NewVersionStandIn> g_tNewVersion{kNewVersionWhat};

}  // namespace

I_TeleTransfer& rTeleTransfer() { return g_tTransfer.rGet(); }
void vSetTeleTransfer(I_TeleTransfer* p) { g_tTransfer.pInstalled.store(p); }
I_TeleCommands& rTeleCommands() { return g_tCommands.rGet(); }
void vSetTeleCommands(I_TeleCommands* p) { g_tCommands.pInstalled.store(p); }
I_DropFolderConversion& rDropFolderConversion() { return g_tDropFolder.rGet(); }
void vSetDropFolderConversion(I_DropFolderConversion* p) { g_tDropFolder.pInstalled.store(p); }
I_DividendStore& rDividendStore() { return g_tDividend.rGet(); }
void vSetDividendStore(I_DividendStore* p) { g_tDividend.pInstalled.store(p); }
I_NationalIndexConversion& rNationalIndexConversion() { return g_tNationalIndex.rGet(); }
void vSetNationalIndexConversion(I_NationalIndexConversion* p) { g_tNationalIndex.pInstalled.store(p); }
I_RawMaterialsConversion& rRawMaterialsConversion() { return g_tRawMaterials.rGet(); }
void vSetRawMaterialsConversion(I_RawMaterialsConversion* p) { g_tRawMaterials.pInstalled.store(p); }
I_InstitutionalConversion& rInstitutionalConversion() { return g_tInstitutional.rGet(); }
void vSetInstitutionalConversion(I_InstitutionalConversion* p) { g_tInstitutional.pInstalled.store(p); }
I_PriceVolumeConversion& rPriceVolumeConversion() { return g_tPriceVolume.rGet(); }
void vSetPriceVolumeConversion(I_PriceVolumeConversion* p) { g_tPriceVolume.pInstalled.store(p); }
I_FundamentalsConversion& rFundamentalsConversion() { return g_tFundamentals.rGet(); }
void vSetFundamentalsConversion(I_FundamentalsConversion* p) { g_tFundamentals.pInstalled.store(p); }
I_BrokerConversion& rBrokerConversion() { return g_tBroker.rGet(); }
void vSetBrokerConversion(I_BrokerConversion* p) { g_tBroker.pInstalled.store(p); }
I_AlarmHistory& rAlarmHistory() { return g_tAlarm.rGet(); }
void vSetAlarmHistory(I_AlarmHistory* p) { g_tAlarm.pInstalled.store(p); }
I_NewsConversion& rNewsConversion() { return g_tNews.rGet(); }
void vSetNewsConversion(I_NewsConversion* p) { g_tNews.pInstalled.store(p); }
I_NewVersionDownload& rNewVersionDownload() { return g_tNewVersion.rGet(); }
void vSetNewVersionDownload(I_NewVersionDownload* p) { g_tNewVersion.pInstalled.store(p); }

// Writes one line per empty slot: with two services installed, eleven of the thirteen slots are
// reported. The slots are in no common list, so a new one needs its own line here or its absence
// goes unreported.
void vTraceTeleStandIns() {
    g_tTransfer.vTrace();
    g_tCommands.vTrace();
    g_tDropFolder.vTrace();
    g_tDividend.vTrace();
    g_tNationalIndex.vTrace();
    g_tRawMaterials.vTrace();
    g_tInstitutional.vTrace();
    g_tPriceVolume.vTrace();
    g_tFundamentals.vTrace();
    g_tBroker.vTrace();
    g_tAlarm.vTrace();
    g_tNews.vTrace();
    g_tNewVersion.vTrace();
}
