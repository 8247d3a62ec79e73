#pragma once
// The base of every market-data kernel: name, market id and region, the two
// channel endpoints to and from the quote-server session, the two record
// layouts, and the packet pump that feeds the kernel's packet operation.
// Screens, the update hub and the commodity objects reach a kernel only
// through the virtual operations here.
#include "feed/NameID.h"
#include "foundation/StockInfoKeys.h"
#include "foundation/Channel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace N_ApKernel {

class C_CurStatusStructInfo;
class C_TickStructInfo;
class I_HisDataLookup;
struct T_Data;
struct T_TickData;

constexpr uint32_t kKernelPumpBudgetMs = 64;

class C_Kernel {
public:
    // Both layouts empty, both endpoints closed, channels not open.
    C_Kernel(const char* pszName, uint16_t wMarketId, const char* pszRegion);
    virtual ~C_Kernel();
    C_Kernel(const C_Kernel&) = delete;
    C_Kernel& operator=(const C_Kernel&) = delete;

    virtual bool bHasCommodity(const T_NameID& tNameID);
    virtual bool bHasCommodity(const T_StockInfoKeys& tKey) = 0;
    // New data objects that the caller owns; null when not served.
    virtual T_Data* pNewCurStatusData(const T_NameID& tNameID);
    virtual T_Data* pNewCurStatusData(const T_StockInfoKeys& tKey) = 0;
    virtual T_TickData* pNewTickData(const T_NameID& tNameID);
    // pszKind chooses one of several tick streams; null is the ordinary one.
    virtual T_TickData* pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) = 0;
    // Decodes one server packet; only the pump calls it.
    virtual void vProcessPacket(const uint8_t* pData, int iLength) = 0;
    // One pass of the periodic work, on exactly one kernel thread.
    virtual void vRoutine() = 0;
    // Appends the key of every commodity; callers empty the vector first.
    virtual void vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1, const char* pszFilter2);
    virtual T_StockInfoKeys GetKeyByText(const char* pszField, const char* pszText);
    virtual bool bRefreshListsOnRead();
    // Is the word one of the comma-separated region words (case ignored)?
    virtual bool bIsInRegion(const char* pszRegion);
    virtual void vGetAllNameIDs(std::vector<T_NameID>& vNameIDs, const char* pszFilter1, const char* pszFilter2);
    virtual T_NameID GetNameIDByText(const char* pszField, const char* pszText);
    virtual void vShowAll();
    // The derived-data manager (history-derived fields); not owned by the
    // caller, null for kernels without one.
    virtual I_HisDataLookup* pGetHisDataManager();
    // The tick field "時間" holds Taipei seconds of the day (the stock
    // markets' kernels) rather than a seconds count that lists show with
    // +46800 through the date-time split.
    virtual bool bTickTimesAreTimesOfDay() const { return false; }

    std::string sGetName() const { return m_sName; }
    const std::string& rName() const { return m_sName; }
    uint16_t wGetMarketId() const { return m_wMarketId; }
    const std::string& sGetRegion() const { return m_sRegion; }
    bool bChannelsOpen() const { return m_bChannelsOpen; }

    // The packet pump: opens the session channels on its first pass, then
    // hands queued packets to vProcessPacket until the queue is empty or
    // 64 ms have passed. Derived routines call it.
    void vPump();
    // Packets waiting on the receive endpoint; 0 while it is not open.
    int iQueueSize();

    N_System::N_Channel::C_Channel& rSendChannel() { return m_oSend; }
    N_System::N_Channel::C_Channel& rReceiveChannel() { return m_oReceive; }
    C_CurStatusStructInfo* pGetCurStatusStructInfo() const { return m_pCurStatusInfo.get(); }
    C_TickStructInfo* pGetTickStructInfo() const { return m_pTickInfo.get(); }

protected:
    // For a kernel with a channel of its own: opens the receive endpoint on
    // it and marks the channels open, so the send endpoint stays closed.
    bool bOpenOwnChannel(const char* pszName);
    // True while the pump hands a run of queued packets to vProcessPacket:
    // per-packet work that can wait for the run's end (the status files'
    // save window) is left to vAfterPacketRun then.
    bool bInPacketRun() const { return m_bInPacketRun; }
    // Called by the pump after every run it handed out, also when the
    // budget or a packet that threw ends the pass early, with the tick count
    // read after the run's last packet. Nothing by default.
    virtual void vAfterPacketRun(uint32_t dwNow);

    // Owned layouts, set by the derived constructor (shared only so that this
    // header needs no layout definitions).
    std::shared_ptr<C_CurStatusStructInfo> m_pCurStatusInfo;
    std::shared_ptr<C_TickStructInfo> m_pTickInfo;

private:
    void vEndPacketRun(uint32_t dwNow);

    std::string m_sName;
    uint16_t m_wMarketId;
    std::string m_sRegion;
    N_System::N_Channel::C_Channel m_oReceive;
    N_System::N_Channel::C_Channel m_oSend;
    bool m_bChannelsOpen = false;
    bool m_bInPacketRun = false;
};

}  // namespace N_ApKernel
