#pragma once
// The working object behind the emerging-stock kernel: its row table and
// the stock packet shell that decodes "p" packets into it, the dynamic
// commodity table, the notify queues, the kernel tick manager, the channels
// to the update hub and the status files CUR_OCS.DAT and DYCUR_OCS.DAT. At
// start its rows are checked against the emerging-stock name file.
#include "decode/XnameCurStatus.h"
#include "foundation/Channel.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/DyCommodityTable.h"
#include "kernel/DyPacketPump.h"
#include "markets/stock/StockKernelEntity.h"
#include "tickfile/KernelTickManager.h"

#include <cstdint>
#include <utility>
#include <vector>
#include <memory>
#include <mutex>
#include <string>

class L_PacketShell_Stock;

namespace N_ApKernel {
struct T_Data;
}

namespace N_ApKernel::N_Kernel {

class C_OCSKernelEntity {
public:
    static constexpr uint16_t kKind = 112;
    static constexpr int32_t kDrainLimit = 5002;
    static constexpr uint32_t kSaveIntervalMs = 60000;
    static constexpr int kTickCacheLimit = 600;

    C_OCSKernelEntity();
    ~C_OCSKernelEntity();
    C_OCSKernelEntity(const C_OCSKernelEntity&) = delete;
    C_OCSKernelEntity& operator=(const C_OCSKernelEntity&) = delete;

    // Mode text "唯讀", "讀寫" or another; false (traced) when a step fails.
    bool bInitial(const char* pszMode);
    // "!" and "p"; "P" only with word 112 at 3-4; "Z" at length 8.
    static bool bTakesPacket(const uint8_t* pPacket, int32_t iLength);
    void vProcessPacket(const uint8_t* pPacket, int32_t iLength);
    bool bDecodePacket(const uint8_t* pPacket, int32_t iLength);
    void vProcessCurStatusNotifyQueue();
    void vProcessTickNotifyQueue();
    void vProcessDynamicNotices();
    void vRoutine();
    void vNotifyCurStatus(const T_StockInfoKeys& tKey);
    void vSaveStatusFiles();
    void vLoadTradeDate();
    void vSetTradeDate(int32_t lSeconds);
    // "手動清盤" or "清盤" clears the market (not in mode 2).
    void vClear(const char* pszReason);
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& tKey);

    // The rows of the emerging-stock name file into a table that has had its
    // InitFirst (ONAME2.STK, else ONAME.STK, in the name folder); false when
    // no file opens or the one that opens is short or damaged.
    bool bFillFromNameFile(L_XnameCurStatus& rTable) const;
    // Rows in the table's order with their keys; empty when not ready.
    void vGetCommodityList(std::vector<std::pair<uint8_t*, T_StockInfoKeys>>& vList);
    uint8_t* pFindRow(const T_StockInfoKeys& tKey);

    std::recursive_mutex& rRowLock() { return m_dataLock; }
    C_DyCommodityTable& rDy() { return m_oDy; }
    L_XnameCurStatus* pStore() const { return m_opCurStatus.get(); }
    NTick::NKernel::C_GenericKernelTickManager* pTickManager() const { return m_opTickManager.get(); }
    const char* pszNoRowTrace() const { return "興櫃的key找不到cur"; }
    int iMode() const { return m_iMode; }
    int iTickMode() const { return m_iTickMode; }
    uint8_t byMonth() const { return m_byMonth; }
    uint8_t byDay() const { return m_byDay; }
    int32_t lTradeDate() const { return m_lTradeDate; }
    // File names and the name file's folder (tests point them elsewhere).
    std::string m_sCurFile = "CUR_OCS.DAT";
    std::string m_sDyCurFile = "DYCUR_OCS.DAT";
    std::string m_sTradeDateFile = "CVS_TI.DAT";
    std::string m_sNameFolder = ".\\";

private:
    bool bFail(const char* pszText);
    void vCheckWithNameFile();
    bool bFillFromImage(const std::vector<uint8_t>& vImage, L_XnameCurStatus& rTable) const;

    C_DyCommodityTable m_oDy;
    C_DyPacketPump m_oDyPump;
    std::unique_ptr<L_XnameCurStatus> m_opCurStatus;
    std::unique_ptr<L_PacketShell_Stock> m_opPacketShell;
    std::unique_ptr<NTick::NKernel::C_GenericKernelTickManager> m_opTickManager;
    std::unique_ptr<C_NotifyFifo> m_opTickNotifyQueue;
    uint32_t m_dwLastSave = 0;
    uint32_t m_dwNextSave = 0;
    N_System::N_Channel::C_Channel m_oClientLogin;
    N_System::N_Channel::C_Channel m_oDyNotices;
    std::unique_ptr<C_NotifyFifo> m_opCurStatusNotifyQueue;
    int32_t m_lTradeDate = 0;
    uint8_t m_byMonth = 0;
    uint8_t m_byDay = 0;
    bool m_bDateWaitTraced = false;
    int m_iMode = 2;
    int m_iTickMode = 3;
    std::string m_sTickPath = ".\\TICK";
    N_System::N_Channel::C_Channel m_oCurStatusNotice;
    N_System::N_Channel::C_Channel m_oTickNotice;  // opened; emerging stocks send no tick notices
    std::recursive_mutex m_dataLock;
};

}  // namespace N_ApKernel::N_Kernel
