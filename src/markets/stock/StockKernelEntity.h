#pragma once
// The working object behind a stock-market kernel (listed or OTC): the
// status table and the shells that decode packets into it, the market's
// dynamic commodity table, the notify queues, the two tick managers, the
// channels to the update hub, the status files and the estimated day volume.
#include "decode/XnameCurStatus.h"
#include "foundation/Channel.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/DyCommodityTable.h"
#include "kernel/DyPacketPump.h"
#include "markets/stock/NotifyFifo.h"
#include "markets/stock/RowKeyQueue.h"
#include "markets/stock/StockMarketConfig.h"
#include "markets/stock/StockTickSink.h"
#include "tickfile/StockTickFiles.h"

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class L_PacketShell_Stock;

namespace N_ApKernel {
struct T_Data;
}

namespace N_ApKernel::N_Kernel {

class I_StockDerivedData;
class I_StockDerivedThreads;

// The estimate's remembered {last volume, time}; one per stock, so that
// a stock between trades keeps its own time.
struct T_EstimateCache {
    int32_t iLastVolume = 0;
    int iHour = 0;
    int iMinute = 0;
    bool bValid = false;
};

// What the market kernels share of their start and their status saves:
// the access text ("唯讀" 0 and tick files read, "讀寫" 1 and tick files
// written, else 2 and no tick files), the save window of their status
// files (due outside [last, next], taken across the tick count's wrap, or
// at a client login), and the client-login messages of a pass (true when
// one is exactly "Client登入").
void vModesFromAccess(const char* pszMode, int& iMode, int& iTickMode);
bool bSaveDueInWindow(uint32_t dwLast, uint32_t dwNext, uint32_t dwNow, bool bLogin);
bool bTakeClientLogins(N_System::N_Channel::C_Channel& rChannel);
// The row table's status file written beside it and renamed over it.
bool bSaveRowTableFile(L_XnameCurStatus& rTable, const std::string& sFile);
// The trade date of a CVS_TI.DAT: its first four bytes when it is exactly
// six bytes long.
bool bReadTradeDateFile(const std::string& sPath, int32_t& lSeconds);
void vTradeMonthDay(int32_t lSeconds, uint8_t& byMonth, uint8_t& byDay);
// The rows' keys by ascending code text, one per code text; the first
// row's key of a code text (empty when none).
void vKeysByCodeText(L_XnameCurStatus& rTable, std::vector<T_StockInfoKeys>& vKeys);
T_StockInfoKeys oKeyOfCodeText(L_XnameCurStatus& rTable, const char* pszCode);

class C_StockKernelEntity {
public:
    static constexpr int32_t kDrainLimit = 5002;
    static constexpr uint32_t kSaveIntervalMs = 60000;
    static constexpr int32_t kTradeUnitMin = 39;  // through the flag byte at 38
    static constexpr int32_t kSSBUnitMin = 34;    // through the tick count at 30

    C_StockKernelEntity(const T_StockMarketConfig& rConfig, std::unique_ptr<I_StockTickSink> pTicks);
    virtual ~C_StockKernelEntity();
    C_StockKernelEntity(const C_StockKernelEntity&) = delete;
    C_StockKernelEntity& operator=(const C_StockKernelEntity&) = delete;

    // Mode text "唯讀", "讀寫" or another; false (traced) when a step fails.
    bool bInitial(const char* pszMode);
    void vSaveStatusFiles();
    // The packet into the rows and their notices, then the login and save
    // checks (bDecodeRows and vCheckSave in one).
    bool bDecodePacket(const uint8_t* pPacket, int32_t iLength);
    // The packet into the rows under one hold of the row lock, with the
    // changed rows' notices; the pump's runs check the saves once a run.
    // bGather keeps the notices for vSendRunNotices instead of sending them,
    // and keeps the row lock held on to the run's next packet: a tick step
    // (vProcessTickNotifyQueue, vProcessSSBTickNotifyQueue) or vEndRunHold
    // lets it go.
    bool bDecodeRows(const uint8_t* pPacket, int32_t iLength, bool bGather = false);
    // Lets go of the row lock a run's decoding kept (the run's end).
    void vEndRunHold() {
        if (m_runHold.owns_lock()) m_runHold.unlock();
    }
    // The notices a run gathered: each changed row once, in the order of
    // its first change.
    void vSendRunNotices();
    // Client logins taken and the status files saved when due at dwNow.
    void vCheckSave(uint32_t dwNow);
    std::recursive_mutex& rRowLock() { return m_dataLock; }
    void vProcessTickNotifyQueue();
    void vProcessSSBTickNotifyQueue();
    // Both tick steps after a packet; in line, as a kernel without tick
    // files (mode 3) has none to take.
    void vProcessTickQueues() {
        if (m_iTickMode == 3) return;
        vProcessTickNotifyQueue();
        vProcessSSBTickNotifyQueue();
    }
    // True once the trade date is known (traces the first wait).
    bool bTradeDateKnown();
    void vNotifyCurStatus(const T_StockInfoKeys& tKey);
    void vRoutine();
    void vProcessDynamicNotices();
    void vProcessHisDataUpdate();
    // "手動清盤" or "清盤" clears the market (not in mode 2).
    void vClear(const char* pszReason);
    void vSetTradeDate(int32_t lSeconds);
    void vLoadTradeDate();
    // The estimated day volume for the accumulated volume v.
    int32_t iEstimateVolume(int32_t iVolume, T_EstimateCache& rCache);

    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& tKey);
    I_StockDerivedData* pDerived() const { return m_pDerived; }
    uint8_t* pFindRow(const T_StockInfoKeys& tKey);
    bool bHasRow(const T_StockInfoKeys& tKey);
    // Keys of the rows by ascending code text, one per code text.
    void vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys);
    T_StockInfoKeys oFindKeyByCode(const char* pszCode);
    // Keys of every stock of the market (code word set, the market's kind
    // word) notified.
    void vNotifyAllListed();
    void vNotifyMarketKeys(const std::vector<T_StockInfoKeys>& vKeys);

    // Seams for tests and for the modules that own the derived threads.
    void vSetDerived(I_StockDerivedData* pData, I_StockDerivedThreads* pThreads);
    I_StockDerivedThreads& rThreads() const;
    // Trading minutes of the session (0: 270); the application's by default.
    void vSetTradingMinutes(int (*pfn)()) { m_pfnTradingMinutes = pfn; }

    C_DyCommodityTable& rDy() { return m_oDy; }
    L_XnameCurStatus* pStore() const { return m_pXnCurStatus.get(); }
    I_StockTickSink* pTicks() const { return m_pTicks.get(); }
    bool bTicksReady() const { return m_bTicksReady; }
    const T_StockMarketConfig& rConfig() const { return m_rConfig; }
    const char* pszNoRowTrace() const { return m_rConfig.pszNoRowTrace; }
    int iMode() const { return m_iMode; }
    int iTickMode() const { return m_iTickMode; }
    uint8_t byMonth() const { return m_byMonth; }
    uint8_t byDay() const { return m_byDay; }
    int32_t lTradeDate() const { return m_lTradeDate; }
    int32_t iMarketTrialState() const { return m_iMarketTrialState; }
    const std::vector<std::string>& vCodes() const { return m_vCodes; }
    // File names, program paths (tests point them elsewhere).
    std::string m_sCurFile;
    std::string m_sHntFile;
    std::string m_sDyCurFile;
    std::string m_sTradeDateFile = "CVS_TI.DAT";

protected:
    // The market's record handle of a row.
    virtual N_ApKernel::T_Data* pNewData(uint8_t* pRow);

private:
    // The changed rows the decoding queued; called with the row lock held.
    void vProcessCurStatusNotifyQueue(bool bGather);
    bool bFail(const char* pszText);
    void vTrace(const char* pszText);
    void vFillFromNameTable();
    void vReconcile();
    void vSendTickNotice(const T_StockInfoKeys& tKey, const NTick::NKernel::T_ComboTick& tTick);
    bool bTodayInTradeDateFile(bool& bFileExists);

    const T_StockMarketConfig& m_rConfig;
    C_DyCommodityTable m_oDy;
    C_DyPacketPump m_oDyPump;
    std::unique_ptr<L_XnameCurStatus> m_pXnCurStatus;
    std::unique_ptr<L_PacketShell_Stock> m_opPacketShell;
    std::unique_ptr<I_StockTickSink> m_pTicks;
    bool m_bTicksReady = false;
    std::unique_ptr<C_NotifyFifo> m_opTickNotifyQueue;
    std::unique_ptr<C_RowKeyQueue> m_opCurStatusNotifyQueue;
    std::unique_ptr<C_NotifyFifo> m_opSSBTickNotifyQueue;
    // Written by the kernel's thread only; the screens' tick handles read
    // them to follow the trade date.
    std::atomic<uint8_t> m_byMonth{0};
    std::atomic<uint8_t> m_byDay{0};
    bool m_bDateWaitTraced = false;
    uint32_t m_dwLastSave = 0;
    uint32_t m_dwNextSave = 0;
    N_System::N_Channel::C_Channel m_oDyNotices;
    N_System::N_Channel::C_Channel m_oClientLogin;
    N_System::N_Channel::C_Channel m_oCurStatusNotice;
    N_System::N_Channel::C_Channel m_oTickNotice;
    N_System::N_Channel::C_Channel m_oHisDataUpdate;
    I_StockDerivedData* m_pDerived = nullptr;
    I_StockDerivedThreads* m_pThreads = nullptr;
    // The rows' lock: the kernel thread holds it while a packet changes rows,
    // readers on other threads (screens, the DDE server) while they read.
    std::recursive_mutex m_dataLock;
    // The row lock kept from one decoding of a pumped run to the next. A
    // tick step lets it go first: readers take a tick manager's lock, then
    // the row lock.
    std::unique_lock<std::recursive_mutex> m_runHold{m_dataLock, std::defer_lock};
    std::vector<std::string> m_vCodes;
    int32_t m_lTradeDate = 0;
    int m_iMode = 2;
    int m_iTickMode = 3;
    std::string m_sTickPath = ".\\TICK";
    int32_t m_iMarketTrialState = 0;
    int (*m_pfnTradingMinutes)() = nullptr;
    // CVS_TI.DAT read once per tick second at most; the estimate asks on
    // every changed stock.
    uint32_t m_dwTradeFileChecked = 0;
    bool m_bTradeFileChecked = false;
    bool m_bTradeFileExists = false;
    bool m_bTradeFileToday = false;
    std::map<uint32_t, T_EstimateCache> m_mEstimate;  // by row key
    // Row keys changed in the pump's current run, each once: a busy stock's
    // book and trades of one run make one notice to the hub.
    std::vector<uint32_t> m_vRunNotices;
};

}  // namespace N_ApKernel::N_Kernel
