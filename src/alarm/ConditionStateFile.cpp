/*
 * Turns one condition's runtime and its per-commodity states into a zlib-compressed data set and
 * back, and keeps that data set in a file named by two checked identifiers. Saving resolves the
 * path, builds the whole byte image in memory and only then hands it to the atomic write. Loading
 * runs the other way and gives the caller nothing until every row has passed. Both directions
 * pause between batches of rows through one replaceable callback, the only state shared here,
 * which a mutex guards.
 */
#include "alarm/ConditionStateFile.h"

#include "alarm/AlarmSetFormat.h"
#include "foundation/WholeFile.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/FolderUtil.h"
#include "foundation/StreamAdapter.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <sstream>

namespace N_Alarm {

namespace {
std::mutex g_statePauseLock;
std::function<void()> g_fnStatePause;

// Copies the callback under the lock but calls it after release, so a callback that itself calls
// vSetConditionStatePause does not deadlock on the non-recursive mutex.
void vStatePause() {
    std::function<void()> fn;
    {
        std::lock_guard<std::mutex> hold(g_statePauseLock);
        fn = g_fnStatePause;
    }
    if (fn)
        fn();
    else
        N_Platform::vSleep(1);
}

// Serves both tables, which use the same column name for their payload. The length is checked
// before anything is copied, and a null pointer yields an empty state, not a failure.
bool bStateCell(const C_DataSetRow& row, std::string& sOut) {
    int iLength = 0;
    const uint8_t* p = row.tGetCell(kszStateBinaryData).pGetBinary(iLength);
    if (iLength < 0 || iLength > kMaxStateBytes) return false;
    sOut.assign(p ? reinterpret_cast<const char*>(p) : "", p ? static_cast<size_t>(iLength) : 0);
    return true;
}
}  // namespace

void vSetConditionStatePause(std::function<void()> fn) {
    std::lock_guard<std::mutex> hold(g_statePauseLock);
    g_fnStatePause = std::move(fn);
}

// The last five characters must be digits and everything before them upper-case hex: "0A100012"
// splits into "0A1" and "00012". Eight characters is the minimum, which also keeps size() - 5 from
// wrapping. No separator or dot can pass, so an identifier cannot add a path level.
bool bIsAlarmIdentifier(const std::string& s) {
    if (s.size() < 8) return false;
    const size_t uHex = s.size() - 5;
    for (size_t i = 0; i < uHex; ++i)
        if (!((s[i] >= '0' && s[i] <= '9') || (s[i] >= 'A' && s[i] <= 'F'))) return false;
    for (size_t i = uHex; i < s.size(); ++i)
        if (s[i] < '0' || s[i] > '9') return false;
    return true;
}

bool bConditionStatePath(const std::string& sAlarmFolder, const std::string& sIndex, const std::string& sConditionID,
                         std::string& sPath) {
    if (!bIsAlarmIdentifier(sIndex) || !bIsAlarmIdentifier(sConditionID)) return false;
    // sPath receives this program form; the native form serves only for the check. On refusal
    // sPath keeps its old value.
    const std::string s = sAlarmFolder + sIndex + "\\" + sConditionID;
    std::string sNative;
    if (!N_Platform::bOutsidePath(s, sNative)) return false;
    sPath = s;
    return true;
}

bool bWriteConditionStateBytes(const std::string& sRuntime, const T_ConditionStates& mStates, std::string& sOut) {
    // The size limit is tested before the length is narrowed to int for vSetBinary.
    if (sRuntime.size() > size_t(kMaxStateBytes)) return false;
    C_DataSet ds;
    C_DataSetTable* pDecision = ds.pTable(kszStateDecisionTable);
    C_DataSetTableRef(pDecision).bAddBinaryColumn(kszStateBinaryData);
    C_DataSetRow rowDecision = pDecision->tBegin();
    rowDecision.vAppendRow();
    rowDecision.tGetCell(kszStateBinaryData).vSetBinary(sRuntime.data(), static_cast<int>(sRuntime.size()));
    C_DataSetTable* pCommodities = ds.pTable(kszStateCommodityTable);
    {
        C_DataSetTableRef ref(pCommodities);
        ref.bAddStringColumn(kszStateStockID, "");
        ref.bAddBinaryColumn(kszStateBinaryData);
    }
    C_DataSetRow row = pCommodities->tBegin();
    int iRows = 0;
    for (const auto& [sKeyID, sState] : mStates) {
        if (sState.size() > size_t(kMaxStateBytes)) return false;
        row.vAppendRow();
        row.tGetCell(kszStateStockID).vSetString(sKeyID);
        row.tGetCell(kszStateBinaryData).vSetBinary(sState.data(), static_cast<int>(sState.size()));
        // Pauses after each full batch; a shorter last batch ends without one.
        if (++iRows % kStateRowsPerPause == 0) vStatePause();
    }
    return bSaveDataSetZlib(sOut, ds);
}

bool bReadConditionStateBytes(const std::string& sBytes, std::string& sRuntime, T_ConditionStates& mStates) {
    C_DataSet ds;
    std::istringstream in(sBytes);
    {
        N_System::N_IO::C_ZlibInStream z(in.rdbuf());
        ds.vRead(z);
        // Reaching the end of the stream may set the fail bit too, so only a failure without
        // end-of-file is refused.
        if (z.fail() && !z.eof()) return false;
    }
    C_DataSetTable* pDecision = ds.pFindTable(kszStateDecisionTable);
    if (!pDecision) return false;
    C_DataSetRow rowDecision = pDecision->tBegin();
    if (!rowDecision.bIsValid()) return false;
    std::string sNewRuntime;
    if (!bStateCell(rowDecision, sNewRuntime)) return false;
    // Every row is checked before anything reaches the caller.
    std::vector<std::pair<std::string, std::string>> vRows;
    // A missing commodity table is accepted as no states, whereas the decision table and its first
    // row are required.
    if (C_DataSetTable* t = ds.pFindTable(kszStateCommodityTable)) {
        int iRows = 0;
        for (C_DataSetRow row = t->tBegin(); row.bIsValid(); ++row) {
            std::string sState;
            if (!bStateCell(row, sState)) return false;
            vRows.emplace_back(row.tGetCell(kszStateStockID).sGetString(), std::move(sState));
            if (++iRows % kStateRowsPerPause == 0) vStatePause();
        }
    }
    sRuntime = std::move(sNewRuntime);
    // try_emplace leaves existing entries alone: if the map holds A and the file has A and B, only
    // B is added. Among duplicate rows the first wins.
    for (auto& [sKeyID, sState] : vRows) mStates.try_emplace(sKeyID, std::move(sState));
    return true;
}

bool bSaveConditionState(const std::string& sAlarmFolder, const std::string& sIndex, const std::string& sConditionID,
                         const std::string& sRuntime, const T_ConditionStates& mStates) {
    std::string sPath, sFolderNative;
    if (!bConditionStatePath(sAlarmFolder, sIndex, sConditionID, sPath) ||
        !N_Platform::bOutsidePath(sAlarmFolder + sIndex, sFolderNative)) {
        iBugOut(0, "[Alarm] no state file for group [%s] condition [%s]: not an alarm identifier", sIndex.c_str(),
                sConditionID.c_str());
        return false;
    }
    std::error_code ec;
    // The error_code overload does not throw on a file system error; ec is not read, and the write
    // below decides the result.
    std::filesystem::create_directories(sFolderNative, ec);
    std::string sBytes;
    // An oversized state returns here, before the existing file is touched.
    if (!bWriteConditionStateBytes(sRuntime, mStates, sBytes)) return false;
    return bWriteFileAtomic(sPath, sBytes);
}

bool bLoadConditionState(const std::string& sAlarmFolder, const std::string& sIndex, const std::string& sConditionID,
                         std::string& sRuntime, T_ConditionStates& mStates) {
    std::string sPath;
    if (!bConditionStatePath(sAlarmFolder, sIndex, sConditionID, sPath)) return false;
    std::string sBytes;
    // A file that cannot be read fails without a log line; only content that does not parse is
    // reported.
    if (eReadWholeFile(sPath, sBytes) != E_FileRead::kRead) return false;
    if (!bReadConditionStateBytes(sBytes, sRuntime, mStates)) {
        iBugOut(0, "[Alarm] state file %s is unreadable", sPath.c_str());
        return false;
    }
    return true;
}

}  // namespace N_Alarm
