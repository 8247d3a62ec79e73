#include "app/TaskStateWiring.h"

#include "foundation/SmallHelpers.h"
#include "shell/ScreenEntries.h"
#include "shell/ShellState.h"

#include <map>
#include <mutex>

int C_ShuttleTaskNavigator::iScreenCode() const { return m_rNav.iNextCode; }
void C_ShuttleTaskNavigator::vSetScreenCode(int iCode) { m_rNav.iNextCode = iCode; }
int C_ShuttleTaskNavigator::iActiveListType() const { return m_rNav.iListType; }

int C_ShuttleTaskNavigator::iSetListType(int iType) {
    m_rNav.iListType = iType;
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

C_ShuttleTaskNavigator::T_Record& rScreenTaskRecord(int iScreen) {
    std::lock_guard<std::mutex> hold(g_recordLock);
    return g_mRecords[iScreen];
}

void vRegisterTaskStateEntries() {
    vRegisterEntry("vRestoreScreenTask", [](T_EntryCall& c) {
        if (!c.pNav) return 0;
        // The loop passes the screen's index; the task state finds its
        // entry from the calling thread's screen, which is the same.
        C_ShuttleTaskNavigator nav(*c.pNav, rScreenTaskRecord(c.iArg1));
        N_Frame::vRestoreTaskState(nav);
        return 1;
    });
}

bool bTaskFileWritesAllowed() { return g_tCycle.byLayoutReload == 0; }

void vInstallTaskFileWriteGate() { vSetTaskFileWriteGate(&bTaskFileWritesAllowed); }
