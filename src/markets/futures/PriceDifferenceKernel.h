#pragma once
// "價差" (market 0, region "1,TW"): the futures calendar spreads, the rows
// of kind 150 of the server's '|' packets. It is not a view over the
// futures store: it listens on "RIKernelPacket" beside the store (each
// listener gets its own copy of every packet) and keeps its own status
// table "CUR_PD.DAT", packet shell and tick manager. It has no pseudo keys,
// no near/far mapping, no order ticks and no hub notices.
#include "kernel/MisPacketHandlers.h"
#include "markets/futures/LockedEntityKernel.h"
#include "tickfile/KernelTickManager.h"
#include "tickfile/TickKeys.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class L_FutureCurStatus;
class L_PacketShell_MIS;

namespace N_ApKernel::N_Kernel {

constexpr uint8_t kSpreadKind = 150;
// Spread prices carry this offset as the server sends them; the layouts
// take it off in their int reads.
constexpr int32_t kSpreadPriceOffset = 100000000;
constexpr uint32_t kSpreadSaveIntervalMs = 59400;

class C_PriceDifferenceKernelEntity {
public:
    using C_TickManager = NTick::NKernel::C_GenericKernelTickManager;

    // "唯讀" 0, "讀寫" 1; any other text: cur-status mode 2 (the kernel
    // stays empty) and tick mode 3 (no ticks).
    C_PriceDifferenceKernelEntity(const std::string& sCurStatusMode, const std::string& sTickMode);
    ~C_PriceDifferenceKernelEntity();
    C_PriceDifferenceKernelEntity(const C_PriceDifferenceKernelEntity&) = delete;
    C_PriceDifferenceKernelEntity& operator=(const C_PriceDifferenceKernelEntity&) = delete;

    // False in cur-status mode 2 or when a step fails; a missing or
    // unreadable status file leaves the table empty.
    bool bInitial(const char* pszCurStatusFile, const char* pszTickPath);
    // A '|' packet; whether the shell took it. Both queues are drained.
    bool bProcessPacket(const uint8_t* p, int32_t iLength);
    // '|' packets to bProcessPacket; there is no 'Z' handling.
    void vProcessPacket(const uint8_t* p, int32_t iLength) {
        if (p && iLength > 0 && p[0] == '|') bProcessPacket(p, iLength);
    }
    void vFlushTicks();
    void vSaveCurStatus();
    // The listed spreads: rows in key order, "------" rows left out, the
    // commodity row (code word 0, month 0) not listed but giving the
    // reference trade date that later rows must have.
    void vGetKeys(std::vector<T_StockInfoKeys>& vKeys) const;
    // Deletes the "------" rows (the key list never holds them).
    bool bDeleteInvalidRows(const std::vector<T_StockInfoKeys>& vKeys);
    // At teardown in tick mode 1: the day folders no listed spread's trade
    // date or previous trade date names.
    void vDeleteOldTickFolders();
    // "手動清盤": every row and the ticks go, and the clear count steps.
    void vClear(const char* pszText);
    void vClose();

    // Kind byte set, bytes 4-7 clear, and the table's filter (kind 150) takes it.
    bool bIsValidKey(const T_StockInfoKeys& tKey) const;
    // The table's row of a key, with no validity test; null without one.
    const uint8_t* pGetCurStatus(const T_StockInfoKeys& tKey) const;
    // One queued tick notice into the tick manager (what the drain does
    // per entry): false when the entry is dropped.
    bool bStoreTick(const T_MisTickNotice& n);
    // A tick time as stored: ((t - 46800) as unsigned, mod 86400) + 28800.
    static int32_t iStoredTime(int32_t iTime);

    int32_t iCurStatusMode() const { return m_iCurStatusMode; }
    int32_t iTickMode() const { return m_iTickMode; }
    uint16_t wClearCount() const { return m_wClearCount; }
    L_FutureCurStatus* pCurStatus() const { return m_opCurStatus.get(); }
    C_TickManager* pGetTickManager() const { return m_opTickManager.get(); }
    const std::string& sTickPath() const { return m_sTickPath; }

private:
    bool bSetCurStatusFilter();

    int32_t m_iCurStatusMode;
    int32_t m_iTickMode;
    std::string m_sCurStatusFile;
    std::string m_sTickPath;
    std::unique_ptr<L_FutureCurStatus> m_opCurStatus;
    std::unique_ptr<L_PacketShell_MIS> m_opPacketShell;
    std::vector<T_MisChangeNotice> m_vCurStatusQueue;
    std::vector<T_MisTickNotice> m_vTickQueue;
    std::unique_ptr<C_TickManager> m_opTickManager;
    bool m_bSaveTimer = false;
    uint32_t m_dwSaveDue = 0;
    uint16_t m_wClearCount = 0;
    bool m_bClosed = false;
};

class C_PriceDifferenceKernel : public C_LockedEntityKernel<C_PriceDifferenceKernelEntity> {
public:
    C_PriceDifferenceKernel(const std::string& sCurStatusMode, const std::string& sTickMode);

    // The key's row (no validity test here: the data object has its own);
    // null without a row.
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys& tKey) override;
    // "當日TICK" whatever kind is asked; null in tick mode 3.
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys& tKey, const char* pszKind) override;
    // The pump (under the kernel lock for the whole pass), then the ticks' flush.
    void vRoutine() override;
    // The entity's keys; an empty list without one.
    void vGetAllKeys(std::vector<T_StockInfoKeys>& vKeys, const char* pszFilter1, const char* pszFilter2) override;

    bool bInitial(const char* pszCurStatusFile, const char* pszTickPath);
    // Broadcasts "台灣價差" for every clear; "手動清盤" also empties the
    // table and the ticks.
    void vReceiveClearMessage(const char* pszText);

    // Under the kernel lock: the row of a key and the clear count, for the
    // data objects, which fetch their row again after a manual clear.
    const uint8_t* pFindRow(const T_StockInfoKeys& tKey);
    uint16_t wClearCount();
    C_PriceDifferenceKernelEntity* pEntity() const { return m_pEntity.get(); }
};

// Registers "價差" (the kernel manager passes its one mode text for both modes).
void vRegisterPriceDifferenceKernel();

}  // namespace N_ApKernel::N_Kernel
