#pragma once
// Commodity push registrations: one process-wide user count per commodity
// key. The first user sends a subscribe packet ("$+A", "$+c" or "$+C" by the
// key's form), which goes out twice more at the next two 30-second check
// points; the unsubscribe follows 20 to 30 s after the last user left. While
// the session is not in real-time state registrations are only counted, and
// entering it subscribes them all again.
#include "foundation/StockInfoKeys.h"

#include <cstdint>
#include <map>
#include <mutex>
#include <vector>

class C_CommodityPushRegistry {
public:
    static constexpr uint32_t kWindowMs = 10000;
    static constexpr int32_t kUnsubscribeDelayMs = 30000;
    static constexpr int32_t kResends = 2;
    static constexpr int kRealTimeState = 6;

    // How the maintenance sees the session; null members: the program's.
    struct T_Session {
        bool (*pfnConnected)() = nullptr;
        int (*pfnState)() = nullptr;
    };

    C_CommodityPushRegistry();
    explicit C_CommodityPushRegistry(T_Session tSession);

    bool bRegister(const T_StockInfoKeys& tKey);
    void vUnregister(const T_StockInfoKeys& tKey);
    void vRegisterList(const std::vector<T_StockInfoKeys>& vKeys);
    void vUnregisterList(const std::vector<T_StockInfoKeys>& vKeys);
    void vQueueUnsubscribe(const T_StockInfoKeys& tKey);
    void vQueueResend(const T_StockInfoKeys& tKey);
    void vRoutine();
    // Forgets every registration, the offline ones, the queued unsubscribes
    // and the resends; sends nothing (a manual clearing: the screens
    // register again as they show their commodities, and a later give-back
    // of a forgotten one does nothing).
    void vClear();

    bool bEnabled();
    int32_t iActiveCount(const T_StockInfoKeys& tKey);
    int32_t iOfflineCount(const T_StockInfoKeys& tKey);

private:
    void vRegisterLocked(const T_StockInfoKeys& tKey, bool bSendNow, std::vector<T_StockInfoKeys>* pLater);
    void vUnregisterLocked(const T_StockInfoKeys& tKey);
    void vBody();
    bool bConnected() const;
    int iState() const;

    std::recursive_mutex m_lock;
    T_Session m_tSession;
    bool m_bEnabled = false;
    std::map<T_StockInfoKeys, int32_t> m_mActive;
    std::map<T_StockInfoKeys, int32_t> m_mOffline;
    std::map<T_StockInfoKeys, int32_t> m_mPendingRemoval;  // remaining ms
    std::map<T_StockInfoKeys, int32_t> m_mResend;          // further sends
    uint32_t m_dwLastPass = 0;
    uint32_t m_dwNextPass = 0;
    uint32_t m_dwPassCounter = 0;
};

// Sign '+' or '-'; any other sign, or an old key with code word 0, sends
// nothing. The bytes sent, or 0.
int iSendSubscribePacket(const T_StockInfoKeys& tKey, char cSign);

// The process-wide registry.
void vInitPushRegistry();
void vExitPushRegistry();
bool bRegisterCommodityPush(const T_StockInfoKeys& tKey);
void vUnregisterCommodityPush(const T_StockInfoKeys& tKey);
void vRegisterCommodityPushList(const std::vector<T_StockInfoKeys>& vKeys);
void vUnregisterCommodityPushList(const std::vector<T_StockInfoKeys>& vKeys);
void vQueueUnsubscribe(const T_StockInfoKeys& tKey);
void vQueueResend(const T_StockInfoKeys& tKey);
void vPushRoutine();
void vClearCommodityPush();
