#pragma once
// Everything the futures store "期貨與國際金融" keeps: the futures status
// table and its packet shell, the dynamic store of "Channel#941", the
// open/close table, the filters, the futures name table, the tick managers
// and the timers. The kernel takes its lock around every call.
#include "decode/FutOpenCloseTable.h"
#include "decode/FutureCurStatus.h"
#include "decode/FutureFilter.h"
#include "decode/PacketShellMIS.h"
#include "foundation/Channel.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/DyCommodityTable.h"
#include "kernel/PacketShellService.h"
#include "markets/futures/RouteIndexCurStatusStructInfo.h"
#include "tickfile/KernelTickManager.h"
#include "tickfile/TickKeys.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace N_ApKernel::N_Kernel {

// Cur-status modes.
enum : int32_t { CUR_STATUS_MODE_READ = 0, CUR_STATUS_MODE_WRITE = 1, CUR_STATUS_MODE_NOT_USE = 2 };

constexpr uint32_t kSaveIntervalMs = 594000;
constexpr uint32_t kMappingWindowMs = 10000;
constexpr int32_t kRoutineDrainLimit = 5002;

// The near/far-month mapping of pseudo keys (255 near, 254 far) to dated
// contracts. The store keeps the trade date it is given and asks the
// mapping for keys; none installed: pseudo keys map to nothing.
class I_NearFarMapping {
public:
    virtual ~I_NearFarMapping() = default;
    // Today's trade date changed (year digit, month, day).
    virtual void vSetToday(int32_t iYearDigit, int32_t iMonth, int32_t iDay) = 0;
    // Rebuilds from the store's rows.
    virtual void vRebuild(const L_FutureCurStatus& rStore) = 0;
    // The contract of a pseudo key today (bBefore: the previous trading
    // day); false for any other key.
    virtual bool bMap(const T_StockInfoKeys& tKey, bool bBefore, T_StockInfoKeys& tOut) const = 0;
};

// The futures ticks and cur-status notices the handlers queue, for the
// tick and hub side of the store; none installed: they are dropped.
class I_RouteIndexNotices {
public:
    virtual ~I_RouteIndexNotices() = default;
    virtual void vCurStatusChanged(const T_StockInfoKeys& tKey, const uint8_t* pRow) = 0;
    virtual void vTick(const T_MisTickNotice& tNotice) = 0;
};

class C_RouteIndexKernelEntity {
public:
    using C_TickManager = NTick::NKernel::C_GenericKernelTickManager;
    using C_BuySellTickManager =
        NTick::NKernel::C_KernelTickManager<NTick::NKernel::T_FutBuySellKeyWithIDName, NTick::NKernel::T_FutOrdBuySellTick,
                                            NTick::NKernel::C_FutureTickRule>;

    C_RouteIndexKernelEntity(int32_t iCurStatusMode, int32_t iTickMode);
    ~C_RouteIndexKernelEntity();
    C_RouteIndexKernelEntity(const C_RouteIndexKernelEntity&) = delete;
    C_RouteIndexKernelEntity& operator=(const C_RouteIndexKernelEntity&) = delete;

    bool bInitial(const char* pszCurStatusFile, const char* pszTickPath);
    // An 8-byte 'Z' packet: the trade date.
    void vTradeDatePacket(const uint8_t* p, int32_t iLength);
    // A '|' packet; whether the shell (or the open/close table) took it.
    bool bPacketHandler(const uint8_t* p, int32_t iLength);
    void vRoutine();
    void vSaveCurStatus();

    // The store's row of a key when it is a valid contract row; pseudo keys
    // are mapped first.
    const uint8_t* pGetCurStatus(const T_StockInfoKeys& tKey) const;
    bool bIsValidKey(const T_StockInfoKeys& tKey) const;
    bool bMapNearFarKey(const T_StockInfoKeys& tKey, bool bBefore, T_StockInfoKeys& tOut) const;
    // Every contract key in key order.
    void vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys) const;
    void vShowAll() const;

    int32_t iCurStatusMode() const { return m_iCurStatusMode; }
    int32_t iTickMode() const { return m_iTickMode; }
    int32_t iTradeDate() const { return m_iTradeDate; }
    // The mapping's date of today (year digit, month, day); 0s until a
    // valid 'Z' packet came, and how often it changed.
    void vGetToday(int32_t& iYearDigit, int32_t& iMonth, int32_t& iDay) const;
    int32_t iTodayChanges() const { return m_iTodayChanges; }
    const std::string& sFolder() const { return m_sFolder; }
    L_FutureCurStatus* pCurStatus() const { return m_opCurStatus.get(); }
    L_FutOpenCloseTable* pOpenCloseTable() const { return m_opFutOpenCloseTable.get(); }
    C_DyCommodityTable& rDynamicStore() { return m_oDyTable; }
    const T_FutureNameTable& rNameTable() const { return m_vNameTable; }
    T_FutureNameTable* pNameTable() { return &m_vNameTable; }
    C_TickManager* pGetTickManager() const { return m_opTickManager.get(); }
    C_BuySellTickManager* pGetBuySellTickManager() const { return m_opFutBuySellTickManager.get(); }
    uint16_t wClearCount() const { return m_wManualClearCount; }

    // The cur-status flag table: an index per contract key that changed or
    // was loaded, and its bit. 0 for a key not in the table.
    int32_t iGetFlagIndex(const T_StockInfoKeys& tKey) const;
    bool bTestFlag(int32_t iIndex) const;

    void vSetNearFarMapping(I_NearFarMapping* p) { m_pMapping = p; }
    void vSetNotices(I_RouteIndexNotices* p) { m_pNotices = p; }

    // Is the save due at this tick count? Due at or past the due value, and
    // also when the due value's top four bits are all set while the
    // count's are all clear (the count wrapped).
    static bool bSaveDue(uint32_t dwNow, uint32_t dwDue);
    // A valid contract row: present, exchange id not "------", code or
    // name text non-empty.
    static bool bIsValidRow(const uint8_t* pRow);

private:
    std::string sPathOf(const char* pszName) const;
    void vLoadNameTable();
    // Filter 1 ("Fut_Fil3.dat") or 2 ("Fut_Fil1.dat") from its file; a
    // missing file leaves a filter that takes nothing.
    void vLoadFilter(int i);
    void vDrainNotices();
    void vInitialFlagTable();
    void vMarkFlag(uint32_t dwKey);
    // A change record of the dynamic store: a market state (試撮, 禁刪,
    // 暫停) of a commodity row announces every contract of the commodity.
    void vMarketState(const uint8_t* p, int32_t iLength);

    int32_t m_iCurStatusMode;
    int32_t m_iTickMode;
    int32_t m_iTradeDate = 0;
    int32_t m_aiToday[3] = {0, 0, 0};
    int32_t m_iTodayChanges = 0;
    std::string m_sCurStatusFile;
    std::string m_sFolder;
    std::unique_ptr<L_FutureCurStatus> m_opCurStatus;
    std::unique_ptr<L_PacketShell_MIS> m_opPacketShell;
    C_DyCommodityTable m_oDyTable;
    std::unique_ptr<C_PacketShellService_0x941> m_opDyService;
    N_System::N_Channel::C_Channel m_oMarketState;
    std::unique_ptr<L_FutOpenCloseTable> m_opFutOpenCloseTable;
    T_FutureNameTable m_vNameTable;
    L_FutureFilter m_aFilters[3];  // the TAIEX-futures filter, "Fut_Fil3.dat", "Fut_Fil1.dat"
    std::unique_ptr<C_TickManager> m_opTickManager;
    std::vector<T_MisTickNotice> m_vTickQueue;
    std::vector<T_MisChangeNotice> m_vCurStatusQueue;
    bool m_bTickQueue = false;
    std::string m_sTickPath;
    bool m_bSaveTimer = false;
    uint32_t m_dwSaveDue = 0;
    uint16_t m_wManualClearCount = 0;
    bool m_bMappingDirty = true;
    uint32_t m_dwMappingStart = 0;
    int32_t m_iSeenCount = -1;
    std::map<uint32_t, int32_t> m_mFlagIndex;
    std::vector<bool> m_vFlags;
    N_System::N_Channel::C_Channel m_oOrderCounts;
    N_System::N_Channel::C_Channel m_oFileNotify;
    std::unique_ptr<C_BuySellTickManager> m_opFutBuySellTickManager;
    I_NearFarMapping* m_pMapping = nullptr;
    I_RouteIndexNotices* m_pNotices = nullptr;
};

}  // namespace N_ApKernel::N_Kernel
