#pragma once
// Everything the options kernel "選擇權" keeps: the option status table
// (product records with their series under them, and the session rows) and
// its packet shell, the dynamic store of "Channel#942", the open/close
// table, the tick manager with its notice queue and per-commodity tick
// counters, the save timer and the trade date. The kernel takes its lock
// around every call.
#include "decode/FutOpenCloseTable.h"
#include "decode/FutureCurStatus.h"
#include "decode/PacketShellMIS.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/DyCommodityTable.h"
#include "kernel/MisPacketHandlers.h"
#include "kernel/PacketShellService.h"
#include "tickfile/KernelTickManager.h"
#include "tickfile/TickKeys.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace N_ApKernel::N_Kernel {

// The options kernel's status modes (the values the kernel manager passes).
enum : int32_t { OPT_STATUS_MODE_READ = 0, OPT_STATUS_MODE_WRITE = 1, OPT_STATUS_MODE_NOT_USE = 2 };

constexpr uint32_t kOptionSaveIntervalMs = 420000;
constexpr int32_t kOptionDyDrainLimit = 5002;
constexpr uint8_t kOptionRoute = 0x94;

class C_OptionKernelEntity {
public:
    using C_TickManager = NTick::NKernel::C_GenericKernelTickManager;
    using T_TickKey = NTick::NKernel::T_OldStockInfoKeysWithNameID;

    C_OptionKernelEntity(int32_t iCurStatusMode, int32_t iTickMode);
    ~C_OptionKernelEntity();
    C_OptionKernelEntity(const C_OptionKernelEntity&) = delete;
    C_OptionKernelEntity& operator=(const C_OptionKernelEntity&) = delete;

    // The trade date of CVS_TI.DAT, the dynamic store, the status table and
    // its filter, the shell, the tick manager, the save timer and the
    // open/close table. False (with its trace line) on the first failure.
    bool bInitial(const char* pszCurStatusFile, const char* pszTickPath);
    void vSetTradeDate(int32_t iSeconds);
    // '*' and '|' run a routine pass ('|' of code 0xC351 excepted), an
    // 8-byte 'Z' sets the trade date; anything else is dropped.
    void vProcessPacket(const uint8_t* p, int32_t iLength);
    // Nothing between the packets: the routine passes run with them.
    void vRoutine() {}
    // Both status files, in mode 1 only.
    void vSave();
    // Every text broadcasts the reload notice; "清盤" and "手動清盤" also
    // clear the records, the dynamic values, the ticks and the counters.
    void vClear(const char* pszText);
    void vShowAll() const;
    // The status table again from its file; steps the clear count on
    // success (the data objects' rows are gone).
    bool bReloadCurStatusTable();
    bool bLoadOpenCloseTable();
    // Loads the table again and announces it; false when neither file loads.
    bool bReloadOpenCloseTable();

    // An option key: a route and a strike (no lookup).
    static bool bIsValidKey(const T_StockInfoKeys& tKey) { return tKey.abyKey[3] != 0 && tKey.dwValue4() != 0; }
    // The option row of a key (the product row for a zero strike); null
    // without one or in mode 2.
    const uint8_t* pGetCurStatus(const T_StockInfoKeys& tKey) const;
    // The product row of key bytes 0-3, product index 1 read as 2.
    const uint8_t* pGetFutureCurStatus(const T_StockInfoKeys& tKey) const;
    // Every option series, product by product in table order.
    void vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, bool bLog = false) const;
    // The series of one product and month, matched exactly.
    bool bGetKeys(std::vector<T_StockInfoKeys>& vKeys, uint8_t byRoute, uint16_t wIndex, uint8_t byMonth) const;

    int32_t iRegisterTickCounter(const T_TickKey& tKey);
    int32_t iGetTickCounter(int32_t iSlot) const;
    int32_t iGetOtherTickCounter(int32_t iSlot) const;
    int32_t iGetTradeTickCounter(int32_t iSlot) const;
    // The tick key of a 45-byte tick-list key: key bytes 0-8, both texts,
    // month and day.
    static T_TickKey tTickKeyOfList(const uint8_t* pListKey);

    // Is the save due at now, for a timer started at dwStart and due at
    // dwDeadline? Due when now lies outside [start, deadline]; a deadline
    // below the start is a wrapped interval.
    static bool bSaveDue(uint32_t dwNow, uint32_t dwStart, uint32_t dwDeadline);
    // A tick notice's time: the long time less 46800 (0 below it); with the
    // kernel's date as the fallback and a long time of at most one day,
    // the day of the option's last trade (else its product's) plus the
    // short time less 10800.
    static int32_t iNoticeTime(int32_t iLongTime, uint16_t wShortTime, bool bFallback, const uint8_t* pOptionRow,
                               const uint8_t* pProductRow);

    int32_t iCurStatusMode() const { return m_iCurStatusMode; }
    int32_t iTickMode() const { return m_iTickMode; }
    int32_t iTradeDate() const { return m_iTradeDate; }
    const uint8_t* pTradeDate() const { return m_abyTradeDate; }
    uint8_t byTradeMonth() const { return m_abyTradeDate[0]; }
    uint8_t byTradeDay() const { return m_abyTradeDate[1]; }
    uint16_t wClearCount() const { return m_wClearCount; }
    L_FutureCurStatus* pCurStatus() const { return m_opCurStatus.get(); }
    L_FutOpenCloseTable* pOpenCloseTable() const {
        return m_iCurStatusMode == OPT_STATUS_MODE_NOT_USE ? nullptr : m_opFutOpenCloseTable.get();
    }
    C_DyCommodityTable& rDynamicStore() { return m_oDyTable; }
    const C_DyCommodityTable& rDynamicStore() const { return m_oDyTable; }
    C_TickManager* pGetTickManager() const { return m_opTickManager.get(); }
    uint32_t dwSaveStart() const { return m_dwSaveStart; }
    uint32_t dwSaveDeadline() const { return m_dwSaveDeadline; }

private:
    void vRoutinePass(const uint8_t* p, int32_t iLength);
    void vDrainCurStatusNotices();
    void vTickNotices();
    void vStepClearCount();
    void vDeleteOldTickFolders();

    uint8_t m_abyTradeDate[2] = {0, 0};  // month, day: also the data objects' fallback
    int32_t m_iCurStatusMode;
    int32_t m_iTickMode;
    uint16_t m_wClearCount = 0;
    int32_t m_iTradeDate = 0;
    std::string m_sCurStatusFile;
    std::string m_sTickPath;
    std::unique_ptr<L_FutureCurStatus> m_opCurStatus;
    std::unique_ptr<L_PacketShell_MIS> m_opPacketShell;
    C_DyCommodityTable m_oDyTable;
    std::unique_ptr<C_PacketShellService_0x942> m_opDyService;
    std::unique_ptr<L_FutOpenCloseTable> m_opFutOpenCloseTable;
    std::unique_ptr<std::vector<T_MisChangeNotice>> m_opCurStatusNotifyQueue;
    std::unique_ptr<std::vector<T_MisTickNotice>> m_opTickNotifyQueue;
    size_t m_uCurStatusRead = 0, m_uTickRead = 0;
    uint32_t m_dwSaveStart = 0, m_dwSaveDeadline = 0;
    std::unique_ptr<C_TickManager> m_opTickManager;
    std::map<T_TickKey, int32_t, NTick::NKernel::T_KeyBytesDayOrder<T_TickKey>> m_mTickCounter;
    std::vector<uint32_t> m_vAllTicks, m_vOtherTicks, m_vTradeTicks;
};

}  // namespace N_ApKernel::N_Kernel
