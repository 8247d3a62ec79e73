/*
 * Links the frame layer's task state to the screens' navigators and to one record per screen. The
 * navigator adapter keeps the screen code and the fallback list type in the loop's shuttle and the
 * other values in the record. The registered entries find the record by the screen's index, wrap
 * it with the shuttle in an adapter and hand that to the frame layer. A save first pulls the
 * calling thread's own navigator into the record; the reverse function pushes a record back into
 * that navigator. The lookups class answers the frame layer's questions about codes, keys and
 * fonts.
 */
#include "app/TaskStateWiring.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "display/TextOut.h"
#include "foundation/SmallHelpers.h"
#include "frame/WebPages.h"
#include "kernel/Commodity.h"
#include "lists/Shuttle.h"
#include "lists/TypedCodeLookup.h"
#include "shell/ScreenEntries.h"
#include "shell/ShellState.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <mutex>

int C_ShuttleTaskNavigator::iScreenCode() const { return m_rNav.iNextCode; }
void C_ShuttleTaskNavigator::vSetScreenCode(int iCode) { m_rNav.iNextCode = iCode; }
// A positive type in the record wins over the shuttle's: record 12 with shuttle 7 gives 12, record
// 0 with shuttle 7 gives 7.
int C_ShuttleTaskNavigator::iActiveListType() const {
    return m_rRecord.iListType > 0 ? m_rRecord.iListType : m_rNav.iListType;
}

int C_ShuttleTaskNavigator::iSetListType(int iType) {
    m_rNav.iListType = iType;
    // Without this reset a type from an earlier save would go on hiding the new one in
    // iActiveListType.
    m_rRecord.iListType = 0;
    return iType;
}

int C_ShuttleTaskNavigator::iSetCurStockKey(const T_CommodityLocator& tLocator) {
    m_rRecord.tStock = tLocator;
    return 1;
}

void C_ShuttleTaskNavigator::GetCurId(int32_t& iNumber, std::string& sText) const {
    iNumber = m_rRecord.iIdNumber;
    sText = m_rRecord.sIdText;
}

void C_ShuttleTaskNavigator::vSetCurId(int32_t iNumber, const std::string& sText) {
    m_rRecord.iIdNumber = iNumber;
    m_rRecord.sIdText = sText;
}

namespace {

std::mutex g_recordLock;
std::map<int, C_ShuttleTaskNavigator::T_Record> g_mRecords;  // nodes stay put as screens are added

}  // namespace

// The first request for a screen creates its record with default values. The lock covers this
// lookup and insertion only; callers use the reference after it is released.
C_ShuttleTaskNavigator::T_Record& rScreenTaskRecord(int iScreen) {
    std::lock_guard<std::mutex> hold(g_recordLock);
    return g_mRecords[iScreen];
}

void vTakeScreenNavigatorState(C_ShuttleTaskNavigator::T_Record& rRecord) {
    if (!bScreenShuttleReady()) return;
    C_SHUTTLE& n = rScreenShuttle();
    C_StockList& l = n.rActive();
    // A type outside 1 to 48 is not taken over, so the record keeps the one it had.
    if (l.m_iListType >= 1 && l.m_iListType <= 48) rRecord.iListType = l.m_iListType;
    // At most two characters are taken, whether or not a zero follows them.
    rRecord.sKindCode.assign(l.m_szSectorCode, strnlen(l.m_szSectorCode, 2));
    rRecord.tStock = n.m_CurStock;
    // The identifier is the navigator's current one only while its mark is
    // up (a world symbol); a commodity by key leaves the last symbol behind,
    // which is not where the window was.
    const T_IdText t = n.m_bIdCurrent ? n.GetCurId() : T_IdText{};
    rRecord.iIdNumber = t.iId;
    rRecord.sIdText = t.sText;
}

void vGiveScreenNavigatorState(const C_ShuttleTaskNavigator::T_Record& rRecord, int iListType) {
    C_SHUTTLE& n = rScreenShuttle();
    C_StockList& l = n.rActive();
    // The whole field is cleared first, so that a shorter code leaves nothing of the last one: "C"
    // after "AB" gives "C", not "CB".
    std::memset(l.m_szSectorCode, 0, sizeof l.m_szSectorCode);
    std::memcpy(l.m_szSectorCode, rRecord.sKindCode.data(), std::min<size_t>(rRecord.sKindCode.size(), 2));
    // A type out of range, such as 0 or 49, opens list 1.
    n.iSetListType(iListType >= 1 && iListType <= 48 ? iListType : 1);
    // A key equal to the default one means that no commodity was recorded; the navigator then
    // keeps its own.
    if (!(rRecord.tStock.tKey == T_StockInfoKeys{})) {
        // The task state keeps only the key: the locator finds its row in
        // this cycle's name tables, which the screens need.
        T_CommodityLocator tStock;
        tStock.vSetKey(rRecord.tStock.tKey);
        n.iSetCurStockKey(tStock);
    }
    // The text decides: with an empty one the navigator's identifier stays, whatever the number
    // is.
    if (!rRecord.sIdText.empty()) n.vSetCurId(T_IdText{rRecord.iIdNumber, rRecord.sIdText});
}

bool C_ProgramTaskLookups::bNameTablesLoaded() { return pGetStockNameTable() != nullptr; }

uint16_t C_ProgramTaskLookups::wFirstStockCode() {
    const C_StockNameTable* p = pGetStockNameTable();
    // The result is 0 when the table is not loaded, when it has no "0001" and when that record is
    // of another kind.
    const T_StockNameRecord* r = p ? p->pFindByCode("0001") : nullptr;
    return r && r->byKind == 0 ? r->wCode : 0;
}

bool C_ProgramTaskLookups::bKindCodeResolves(const std::string& sCode) {
    if (sCode.empty()) return false;
    T_CommodityLocator t;
    // A negative result means the code was not found; a code that was found must still have a row
    // to count as resolved.
    if (lFindCommodityByCode(sCode.c_str(), static_cast<int32_t>(sCode.size()), t) < 0) return false;
    return bLocatorHasMarket(t);
}

bool C_ProgramTaskLookups::bLocatorHasMarket(const T_CommodityLocator& t) {
    // The row is looked up anew from the key, so a row already set in the caller's locator has no
    // say.
    T_CommodityLocator tPlaced;
    tPlaced.vSetKey(t.tKey);
    return tPlaced.bHasRow();
}

std::string C_ProgramTaskLookups::sCommodityKeyText(const T_StockInfoKeys& tKey) {
    C_Commodity o(tKey);
    return o.bIsValid() ? o.sGetKeyText() : std::string();
}

bool C_ProgramTaskLookups::bCommodityKeyFromText(const std::string& sText, T_StockInfoKeys& tKey) {
    C_Commodity o(sText.c_str());
    // On failure tKey is left as the caller passed it.
    if (!o.bIsValid()) return false;
    tKey = *o.pGetKey();
    return true;
}

int C_ProgramTaskLookups::iSecondFontSize() { return iGetSecondFontSize(); }
void C_ProgramTaskLookups::vSetSecondFontSize(int iSize) { bSetSecondFontSize(iSize); }

void vRegisterTaskStateEntries() {
    // Static, because the frame layer is given its address and uses it after this function has
    // returned.
    static C_ProgramTaskLookups s_lookups;
    N_Frame::vSetTaskLookups(&s_lookups);
    // The loop passes the screen's index; the task state finds its entry
    // from the calling thread's screen, which is the same.
    vRegisterEntry("vRestoreScreenTask", [](T_EntryCall& c) {
        if (!c.pNav) return 0;
        C_ShuttleTaskNavigator::T_Record& rRecord = rScreenTaskRecord(c.iArg1);
        // Cleared before the restore, so that the list type comes from the loop's shuttle and not
        // from the last save.
        rRecord.iListType = 0;
        C_ShuttleTaskNavigator nav(*c.pNav, rRecord);
        N_Frame::vRestoreTaskState(nav);
        return 1;
    });
    vRegisterEntry("vRememberScreen", [](T_EntryCall& c) {
        if (!c.pNav) return 0;
        C_ShuttleTaskNavigator nav(*c.pNav, rScreenTaskRecord(c.iArg1));
        N_Frame::vRememberCurrentScreen(nav);
        return 1;
    });
    vRegisterEntry("vSaveFrom", [](T_EntryCall& c) {
        if (!c.pNav) return 0;
        C_ShuttleTaskNavigator::T_Record& rRecord = rScreenTaskRecord(c.iArg1);
        // Has to come before the save, which reads these values through the adapter over the same
        // record.
        vTakeScreenNavigatorState(rRecord);
        C_ShuttleTaskNavigator nav(*c.pNav, rRecord);
        N_Frame::vSaveCurrentTaskState(nav);
        return 1;
    });
    vRegisterEntry("vRestoreScreenFontSettings", [](T_EntryCall&) { return N_Frame::bApplyQuoteFontSize() ? 1 : 0; });
    // Screen 0 during a layout reload: the task records are rebuilt by the
    // cycle; the page windows the scenario had open open again.
    vRegisterEntry("vResetBrowserTaskState", [](T_EntryCall&) { return N_Frame::bRestoreBrowserWindows() ? 1 : 0; });
}

// The flag is read at each call, so writing stops and resumes with the reload while the gate stays
// installed.
bool bTaskFileWritesAllowed() { return g_tCycle.byLayoutReload == 0; }

void vInstallTaskFileWriteGate() { vSetTaskFileWriteGate(&bTaskFileWritesAllowed); }
