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
#include "markets/futures/PrepareRouteIndexStkInfoKeys.h"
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

// The hub channels of the TAIEX-futures and the MSCI-Taiwan boards.
constexpr const char* kHubChannels[2] = {"TFEKernelToDIRode", "TWIKernelToDIRode"};
constexpr const char* kHubTickChannels[2] = {"TFEKernelToDIRode(Tick)", "TWIKernelToDIRode(Tick)"};
constexpr int32_t kCurStatusNoticeSize = 15;
constexpr int32_t kTickNoticeSize = 54;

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
    // 'Z' to vTradeDatePacket, '|' to bPacketHandler; anything else is dropped.
    void vProcessPacket(const uint8_t* p, int32_t iLength);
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
    // Every commodity row, contract and pseudo key of the mapping, in
    // display order.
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
    // was loaded, and its bit. -1 for a key not in the table (0 in
    // cur-status mode 2).
    int32_t iGetFlagIndex(const T_StockInfoKeys& tKey) const;
    bool bTestFlag(int32_t iIndex) const;

    // The near/far mapping; the routine rebuilds it every 10 s when dirty.
    C_PrepareRouteIndexStkInfoKeys& rMapping() { return m_oMapping; }
    const C_PrepareRouteIndexStkInfoKeys& rMapping() const { return m_oMapping; }
    void vRebuildMapping();
    bool bMappingDirty() const { return m_bMappingDirty; }
    // When the today map points the near (255) or far (254) pseudo key of
    // the contract's commodity at exactly this contract, the key becomes
    // that pseudo key.
    bool bToPseudoKey(T_StockInfoKeys& tKey, uint8_t byPseudo) const;

    // The hub notices: 15 bytes of a changed record (flag 0 valid, 1
    // missing or withdrawn, 2 the mapping of a pseudo key changed), 54 of a
    // trade tick; a second one under the pseudo key of the near or far
    // contract. A key no filter takes goes nowhere: -1.
    int32_t iHubOf(const T_StockInfoKeys& tKey) const;
    // Filter i takes the key (kind byte set, bytes 4-7 clear); false for
    // an i out of 0-2.
    bool bFilterAccepts(int i, const T_StockInfoKeys& tKey) const;
    void vNotifyCurStatus(const T_StockInfoKeys& tKey, const uint8_t* pRow);
    void vNotifyTick(uint32_t dwKey, const NTick::NKernel::T_ComboTick& tTick);
    void vNotifyNearFarKeys(const std::vector<T_StockInfoKeys>& vChanged);

    // The tick counters of a tick key (all ticks, other ticks, trade ticks).
    int32_t iRegisterTickCounter(const NTick::NKernel::T_OldStockInfoKeysWithNameID& tKey);
    int32_t iGetTickCounter(int32_t iIndex) const;
    int32_t iGetOtherTickCounter(int32_t iIndex) const;
    int32_t iGetTradeTickCounter(int32_t iIndex) const;
    // The tick key of a contract key and a trade date.
    static NTick::NKernel::T_OldStockInfoKeysWithNameID tTickKey(const uint8_t* pKey, uint8_t byMonth, uint8_t byDay);

    // "手動清盤", "刪除無效CurStatus"; any other text changes nothing.
    void vClearMessage(const char* pszText);
    // Deletes the rows whose key is not listed and whose trade date is not
    // that of their commodity's listed keys; steps the manual-clear count
    // when any went, so that holders of rows fetch them again.
    bool bDeleteUnlistedRecords(std::vector<T_StockInfoKeys> vKeys);
    // At teardown in tick mode 1: the day folders of the tick path that no
    // listed key names (see bDeleteOldTickFolders of tickfile).
    void vDeleteOldTickFolders();
    bool bCheckOpenCloseTable();
    // The teardown: unlisted rows go, then old tick folders, then the save.
    void vClose();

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
    void vTickIntake();
    void vOrderBuySellIntake();
    void vClearEverything();
    void vDeleteRow(uint32_t dwKey);
    void vStepManualClearCount();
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
    C_PrepareRouteIndexStkInfoKeys m_oMapping;
    N_System::N_Channel::C_Channel m_aoHub[2];
    N_System::N_Channel::C_Channel m_aoHubTick[2];
    std::map<NTick::NKernel::T_OldStockInfoKeysWithNameID, int32_t,
             NTick::NKernel::T_KeyBytesDayOrder<NTick::NKernel::T_OldStockInfoKeysWithNameID>>
        m_mTickCounterIndex;
    std::vector<int32_t> m_vAllTickCounters, m_vOtherTickCounters, m_vTradeTickCounters;
    size_t m_uTickRead = 0;
    bool m_abReloadFilter[3] = {false, false, false};
    bool m_bClosed = false;
    std::map<uint32_t, uint16_t> m_mTradeDates;  // per contract the trade date the mapping saw
};

}  // namespace N_ApKernel::N_Kernel
