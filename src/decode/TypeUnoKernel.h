#pragma once
// The kernel of the market and sector index kinds ("大盤類股", market 0,
// region "1,TW"): the class-95 index rows and the market statistics rows
// of the quote server, kept in an XNAME store and saved in CUR_XN.DAT, their
// ticks in a generic kernel tick manager, and the sector kinds of
// SKINDIDX.XML by market type. It serves no layout through the kernel
// interface; readers take its rows and kinds through the accessors below,
// each under the kernel lock.
#include "decode/IDXKind.h"
#include "kernel/Kernel.h"
#include "tickfile/KernelTickManager.h"
#include "tickfile/TickKeys.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class L_XnameCurStatus;
class L_PacketShell_Stock;

namespace N_ApKernel::N_Kernel {

#pragma pack(push, 1)
// One entry of a kind list: code and short name, each cut to 15 characters.
struct T_KindListRecord {
    char szCode[16];
    char szName[16];
};
static_assert(sizeof(T_KindListRecord) == 32);

// A related-series request: a sector or price code and an attribute number
// (2 to 17) of its kind.
struct T_SeriesRequest {
    char szCode[16];
    int32_t iAttribute;
};
#pragma pack(pop)

class C_TypeUnoKernelEntity;

class C_TypeUnoKernel : public N_ApKernel::C_Kernel {
public:
    // The current-status mode of a kernel that does not work (a member: the
    // futures kernels' header names its own mode 2 alike, in this namespace).
    static constexpr int32_t CUR_STATUS_MODE_NOT_USE = 2;
    static constexpr uint32_t kSaveIntervalMs = 356400;
    static constexpr uint32_t kCounterWrap = 10000;

    C_TypeUnoKernel(int32_t iCurStatusMode, int32_t iTickMode);
    ~C_TypeUnoKernel() override;

    using C_Kernel::bHasCommodity;
    using C_Kernel::pNewCurStatusData;
    using C_Kernel::pNewTickData;
    bool bHasCommodity(const T_StockInfoKeys&) override { return false; }
    N_ApKernel::T_Data* pNewCurStatusData(const T_StockInfoKeys&) override { return nullptr; }
    N_ApKernel::T_TickData* pNewTickData(const T_StockInfoKeys&, const char*) override { return nullptr; }
    void vProcessPacket(const uint8_t* pData, int iLength) override;
    void vRoutine() override;

    // The status file path (its folder is the data folder) and the tick folder.
    bool bInitial(const char* pszCurStatusFile, const char* pszTickFolder);
    // "清盤" or "手動清盤"; every reason broadcasts the reload notice.
    void vClear(const char* pszReason);
    bool bReloadKindIndex();
    // Groups 0 (all, "O"), 1 (all, "P"), 2 "STKTYPE", 3 "OTCTYPE", 4 "TSEOTH".
    bool bGetKindList(std::vector<T_KindListRecord>& v, int iGroup);
    std::string sGetPriceCode(const std::string& sSectorCode);
    // Rows are 389 bytes and stay valid while the kernel lives.
    const uint8_t* pGetSeriesRow(const T_SeriesRequest& tRequest);
    const uint8_t* pGetRowByCode(const char* pszCode);
    const uint8_t* pGetRowByKey(const T_StockInfoKeys& tKey);
    int iRegisterTickCounter(const NTick::NKernel::T_OldStockInfoKeysWithNameID& tKey);
    uint32_t iGetTickCounter(int iSlot);
    NTick::NKernel::C_GenericKernelTickManager* pGetTickManager();
    void vSaveOnClientLogin();

    std::recursive_mutex& rLock() { return m_lock; }
    C_TypeUnoKernelEntity* pGetEntity() const { return m_pEntity.get(); }

private:
    std::recursive_mutex m_lock;
    std::unique_ptr<C_TypeUnoKernelEntity> m_pEntity;
    // The LAN data server's client logins ask for a save.
    N_System::N_Channel::C_Channel m_oClientLogin;
};

class C_TypeUnoKernelEntity {
public:
    C_TypeUnoKernelEntity(int32_t iCurStatusMode, int32_t iTickMode);
    ~C_TypeUnoKernelEntity();

    bool bInitial(const char* pszCurStatusFile, const char* pszTickFolder);
    bool bProcess(const uint8_t* pData, int iLength);
    void vFlushTicks();
    void vClear(const char* pszReason);
    bool bReadKindIndex();
    bool bGetKindList(std::vector<T_KindListRecord>& v, int iGroup) const;
    std::string sGetPriceCode(const std::string& sSectorCode) const;
    const uint8_t* pGetSeriesRow(const T_SeriesRequest& tRequest);
    const uint8_t* pGetRowByCode(const char* pszCode);
    const uint8_t* pGetRowByKey(const T_StockInfoKeys& tKey);
    int iRegisterTickCounter(const NTick::NKernel::T_OldStockInfoKeysWithNameID& tKey);
    uint32_t iGetTickCounter(int iSlot) const;
    void vSaveCurStatus();
    // Removes the day folders of the tick folder's "Index" folder but the
    // trade date's, once there are seven or more.
    void vTidyIndexFolder();
    void vSetTradeDate(uint32_t dwSeconds);

    int32_t iCurStatusMode() const { return m_iCurStatusMode; }
    int32_t iTickMode() const { return m_iTickMode; }
    uint32_t dwTradeDate() const { return m_dwTradeDate; }
    uint8_t byMonth() const { return m_byMonth; }
    uint8_t byDay() const { return m_byDay; }
    const std::string& rDataFolder() const { return m_sDataFolder; }
    const std::string& rTickFolder() const { return m_sTickFolder; }
    L_XnameCurStatus* pStore() const { return m_opCurStatus.get(); }
    NTick::NKernel::C_GenericKernelTickManager* pTickManager() const { return m_opTickManager.get(); }
    const T_KindMap& rKinds() const { return m_mKinds; }

private:
    class C_Queue;
    bool bFail(const char* pszText);
    void vLoadTradeDate();
    void vPumpOneTick();

    uint32_t m_dwTradeDate = 0;
    uint8_t m_byMonth = 0;
    uint8_t m_byDay = 0;
    int32_t m_iCurStatusMode;
    int32_t m_iTickMode;
    std::string m_sDataFolder;
    std::unique_ptr<L_XnameCurStatus> m_opCurStatus;
    std::unique_ptr<L_PacketShell_Stock> m_opPacketShell;
    std::string m_sCurStatusFile;
    bool m_bTimer = false;
    uint32_t m_dwSaveDeadline = 0;
    uint32_t m_dwSaveStart = 0;
    T_KindMap m_mKinds;
    std::unique_ptr<NTick::NKernel::C_GenericKernelTickManager> m_opTickManager;
    std::unique_ptr<C_Queue> m_opTickNotifyQueue;
    std::unique_ptr<C_Queue> m_opCurStatusQueue;
    std::unique_ptr<C_Queue> m_opRawQueue;
    struct T_FirstFive {
        bool operator()(const NTick::NKernel::T_OldStockInfoKeysWithNameID& a,
                        const NTick::NKernel::T_OldStockInfoKeysWithNameID& b) const;
    };
    std::map<NTick::NKernel::T_OldStockInfoKeysWithNameID, int, T_FirstFive> m_mCounterSlots;
    std::vector<uint32_t> m_vCounters;
    std::string m_sTickFolder;
};

// Registers "大盤類股" with the program's kernel registry (a link kernel:
// started with "CUR_XN.DAT" and ".\TICK").
void vRegisterTypeUnoKernel();
// The kernel in a manager's link; null when absent.
C_TypeUnoKernel* pTypeUnoKernelOf(N_ApKernel::C_Kernel* p);

}  // namespace N_ApKernel::N_Kernel
