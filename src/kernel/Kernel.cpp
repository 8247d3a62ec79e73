/*
 * Gives the base kernel its default answers and runs its packet pump. Packets flow from the
 * receive endpoint, where a run is peeked, to vProcessPacket one at a time; the finished ones are
 * then dropped from the queue and vAfterPacketRun hears that the run is over. m_bChannelsOpen
 * decides whether vPump still has to open the market's channels, and m_bInPacketRun tells derived
 * kernels that they are inside a run.
 */
#include "kernel/Kernel.h"

#include "feed/TickWindow.h"
#include "foundation/BugOut.h"
#include "platform/Big5.h"
#include "platform/Clock.h"

#include <cstdio>
#include <cstring>

namespace N_ApKernel {

C_Kernel::C_Kernel(const char* pszName, uint16_t wMarketId, const char* pszRegion)
    : m_sName(pszName ? pszName : ""), m_wMarketId(wMarketId), m_sRegion(pszRegion ? pszRegion : "") {}

// The derived part is already gone here, so nothing below may count on its overrides. The resets
// give up this object's share of the layouts; another shared_ptr holder would keep them alive.
C_Kernel::~C_Kernel() {
    m_pCurStatusInfo.reset();
    m_pTickInfo.reset();
    m_oSend.vClose();
    m_oReceive.vClose();
}

// Defaults for kernels that serve keys only: a caller sees "not held", null, an empty value or an
// untouched vector. The key overloads stay pure virtual, so a derived kernel has to answer those
// itself.
bool C_Kernel::bHasCommodity(const T_NameID&) { return false; }
T_Data* C_Kernel::pNewCurStatusData(const T_NameID&) { return nullptr; }
T_TickData* C_Kernel::pNewTickData(const T_NameID&) { return nullptr; }
void C_Kernel::vGetAllKeys(std::vector<T_StockInfoKeys>&, const char*, const char*) {}
T_StockInfoKeys C_Kernel::GetKeyByText(const char*, const char*) { return T_StockInfoKeys{}; }
bool C_Kernel::bRefreshListsOnRead() { return false; }
void C_Kernel::vGetAllNameIDs(std::vector<T_NameID>&, const char*, const char*) {}
T_NameID C_Kernel::GetNameIDByText(const char*, const char*) { return T_NameID{}; }
void C_Kernel::vShowAll() {}
I_HisDataLookup* C_Kernel::pGetHisDataManager() { return nullptr; }
void C_Kernel::vAfterPacketRun(uint32_t) {}

bool C_Kernel::bIsInRegion(const char* pszRegion) {
    if (!pszRegion) return false;
    char szRegion[260];
    // strtok_r writes zeros over the commas, so it works on a copy, cut at 259 bytes. Empty items
    // are skipped ("A,,B" gives "A" and "B"), but blanks stay part of an item, and an empty region
    // list matches nothing.
    std::snprintf(szRegion, sizeof szRegion, "%s", m_sRegion.c_str());
    char* pSave = nullptr;
    for (char* pItem = strtok_r(szRegion, ",", &pSave); pItem; pItem = strtok_r(nullptr, ",", &pSave)) {
        if (N_Platform::bBig5EqualNoCase(pItem, pszRegion)) return true;
    }
    return false;
}

bool C_Kernel::bOpenOwnChannel(const char* pszName) {
    // On failure the flag stays false, so the next vPump opens the channels named after the market
    // id instead.
    if (m_oReceive.iOpenListener(pszName) < 0) return false;
    m_bChannelsOpen = true;
    return true;
}

int C_Kernel::iQueueSize() { return m_oReceive.iQueueSize(); }

void C_Kernel::vPump() {
    if (!m_bChannelsOpen) {
        char szName[64];
        std::snprintf(szName, sizeof szName, "接收TS的封包 市場別(%u)", unsigned(m_wMarketId));
        m_oReceive.iOpenListener(szName);
        std::snprintf(szName, sizeof szName, "傳送封包給TS 市場別(%u)", unsigned(m_wMarketId));
        m_oSend.iOpenBroadcaster(szName);
        m_bChannelsOpen = true;
    }
    // The packets are looked at by the run and stay queued while they are
    // decoded: one endpoint lock to see a run, one to drop what was done.
    // The clock is read once a packet, for the budget; the run's end hears
    // the last reading. The budget starts with the first run: a pass that
    // finds nothing queued reads no clock.
    constexpr int kRun = 32;
    N_System::N_Channel::T_ChannelBlock* apRun[kRun];
    uint64_t uGeneration = 0;
    int n = m_oReceive.iPeekBlocks(apRun, kRun, uGeneration);
    if (n == 0) return;
    const uint32_t dwStart = N_Platform::dwGetTickCount();
    uint32_t dwNow = dwStart;
    for (;;) {
        m_bInPacketRun = true;
        for (int i = 0; i < n; ++i) {
            const unsigned char* pData = apRun[i]->tData.pData;
            const int iLength = apRun[i]->tData.iLength;
            try {
                // Runs without a copy on the bytes of the queued block, which is why the block may
                // be dropped only afterwards.
                vProcessPacket(pData, iLength);
            } catch (...) {
                iBugOut(0, "[Kernel Exception][%s][%s][%d]", m_sName.c_str(), "APKernel/I_KERNEL", 46);
                // A null packet becomes an empty text. The bytes are copied by length because a
                // packet need not end in a zero; the trace shows them up to the first zero byte.
                std::string sBytes(reinterpret_cast<const char*>(pData ? pData : reinterpret_cast<const unsigned char*>("")),
                                   pData ? size_t(iLength) : 0);
                iBugOut(0, "最後一次處理的封包 [%d][%s]", iLength, sBytes.c_str());
                // One bad packet must not block the queue: it goes with its trace.
                m_oReceive.vDropBlocks(apRun, i + 1, uGeneration);
                // Needs a fresh reading: the throw skipped the one below, so dwNow still belongs
                // to the packet before.
                vEndPacketRun(N_Platform::dwGetTickCount());
                return;
            }
            dwNow = N_Platform::dwGetTickCount();
            // Tested after the packet, so a pass handles at least one and a slow packet can
            // overrun the budget. If time runs out at i = 4, five blocks are dropped and the rest
            // wait for the next pass.
            if (!bTickInWindow(dwStart, kKernelPumpBudgetMs, dwNow)) {
                m_oReceive.vDropBlocks(apRun, i + 1, uGeneration);
                vEndPacketRun(dwNow);
                return;
            }
        }
        // Must come before the next peek, which would otherwise hand out the same blocks again.
        m_oReceive.vDropBlocks(apRun, n, uGeneration);
        vEndPacketRun(dwNow);
        n = m_oReceive.iPeekBlocks(apRun, kRun, uGeneration);
        if (n == 0) return;
    }
}

void C_Kernel::vEndPacketRun(uint32_t dwNow) {
    // Cleared first, so that work put off during the run sees bInPacketRun() false and is done
    // now. An exception from the hook ends here, since vPump calls this outside its own try block.
    m_bInPacketRun = false;
    try {
        vAfterPacketRun(dwNow);
    } catch (...) {
        iBugOut(0, "[Kernel Exception][%s][%s][after a run of packets]", m_sName.c_str(), "APKernel/I_KERNEL");
    }
}

}  // namespace N_ApKernel
