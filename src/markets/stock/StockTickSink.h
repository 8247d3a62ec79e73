#pragma once
// The two tick managers of a stock kernel entity behind one small door, so
// that the listed and OTC entities share their code while their managers
// keep their own key types (and so their own tick-file kind names).
#include "tickfile/StockTickFiles.h"

#include <cstdint>
#include <memory>
#include <string>

namespace N_ApKernel::N_Kernel {

class I_StockTickSink {
public:
    virtual ~I_StockTickSink() = default;
    virtual bool bInitialTrade(const std::string& sPath, int iTickMode) = 0;
    virtual bool bInitialBalance(const std::string& sPath, int iTickMode) = 0;
    // From a 44-byte trade unit; true for a live tick, with the tick.
    virtual bool bAddTrade(const uint8_t* pUnit, size_t uLen, uint8_t byMonth, uint8_t byDay,
                           NTick::NKernel::T_ComboTick& tTick, uint8_t (&abyKey)[11]) = 0;
    virtual void vAddBalance(const uint8_t* pUnit, size_t uLen, uint8_t byMonth, uint8_t byDay) = 0;
    virtual void vFlush() = 0;
    virtual void vClear() = 0;
};

// The back-fill of a stock's day (its trade ticks, or its sellable-balance
// ticks) once its day file was found damaged and set aside.
void vRefillStockDay(const uint8_t* pbyKey, bool bBalance);

// The manager's damaged-day refill on the back-fill of the stock's day.
template <typename Manager>
void vRefillStockDays(Manager& rManager, bool bBalance) {
    rManager.vSetDayRefill([bBalance](const auto& key) { vRefillStockDay(key.abyKey, bBalance); });
}

// A 44-byte trade unit into a trade manager; true for a live tick, with the
// tick and its commodity key. Every stock kernel hands over the 32-bit
// count: the 16-bit copy stalls at 65500 and would make later ticks collide.
template <typename Key, typename Manager>
bool bAddTradeTo(Manager* pManager, const uint8_t* p, size_t n, uint8_t byMonth, uint8_t byDay,
                 NTick::NKernel::T_ComboTick& tTick, uint8_t (&abyKey)[11]) {
    T_NoticeTick t{};
    if (!pManager || !bDecodeTradeNotice(p, n, true, t)) return false;
    const Key k = tMakeStockKey<Key>(t.abyKey, t.szID, byMonth, byDay);
    tTick = t.tTick;
    std::memcpy(abyKey, t.abyKey, 11);
    if (t.bLive) pManager->vAddTickA(k, t.dwNumber, t.tTick);
    else pManager->vAddTickB(k, t.dwNumber, t.tTick);
    return t.bLive;
}

template <typename Key, typename TradeManager, typename BalanceManager>
class C_StockTickSink : public I_StockTickSink {
public:
    bool bInitialTrade(const std::string& sPath, int iTickMode) override {
        m_pTrade = std::make_unique<TradeManager>();
        if (!m_pTrade->bInitial(sPath, iTickMode)) return false;
        m_pTrade->rStore().m_iCacheLimit = kStockCacheLimit;
        vRefillStockDays(*m_pTrade, false);
        return true;
    }
    bool bInitialBalance(const std::string& sPath, int iTickMode) override {
        m_pBalance = std::make_unique<BalanceManager>();
        if (!m_pBalance->bInitial(sPath, iTickMode)) return false;
        m_pBalance->rStore().m_iCacheLimit = kStockCacheLimit;
        vRefillStockDays(*m_pBalance, true);
        return true;
    }
    bool bAddTrade(const uint8_t* p, size_t n, uint8_t byMonth, uint8_t byDay, NTick::NKernel::T_ComboTick& tTick,
                   uint8_t (&abyKey)[11]) override {
        return bAddTradeTo<Key>(m_pTrade.get(), p, n, byMonth, byDay, tTick, abyKey);
    }
    void vAddBalance(const uint8_t* p, size_t n, uint8_t byMonth, uint8_t byDay) override {
        if (m_pBalance) bHandOverBalanceNotice<Key>(*m_pBalance, p, n, byMonth, byDay);
    }
    void vFlush() override {
        if (m_pTrade) m_pTrade->vFlush();
        if (m_pBalance) m_pBalance->vFlush();
    }
    void vClear() override {
        if (m_pTrade) {
            m_pTrade->vClear();
            m_pTrade->vFlush();
        }
        if (m_pBalance) {
            m_pBalance->vClear();
            m_pBalance->vFlush();
        }
    }
    TradeManager* pTrade() const { return m_pTrade.get(); }
    BalanceManager* pBalance() const { return m_pBalance.get(); }

private:
    std::unique_ptr<TradeManager> m_pTrade;
    std::unique_ptr<BalanceManager> m_pBalance;
};

// Warrants: trade ticks only, 100 ticks per block and 3000 entries per table.
class C_StockCTickSink : public I_StockTickSink {
public:
    bool bInitialTrade(const std::string& sPath, int iTickMode) override {
        m_pTrade = std::make_unique<C_StkCTickManager>(kWarrantBlockSize, kWarrantTableCapacity);
        if (!m_pTrade->bInitial(sPath, iTickMode)) return false;
        m_pTrade->rStore().m_iCacheLimit = kStockCacheLimit;
        vRefillStockDays(*m_pTrade, false);
        return true;
    }
    bool bInitialBalance(const std::string&, int) override { return true; }
    bool bAddTrade(const uint8_t* p, size_t n, uint8_t byMonth, uint8_t byDay, NTick::NKernel::T_ComboTick& tTick,
                   uint8_t (&abyKey)[11]) override {
        return bAddTradeTo<T_StkCKeyWithIDName>(m_pTrade.get(), p, n, byMonth, byDay, tTick, abyKey);
    }
    void vAddBalance(const uint8_t*, size_t, uint8_t, uint8_t) override {}
    void vFlush() override {
        if (m_pTrade) m_pTrade->vFlush();
    }
    void vClear() override {
        if (!m_pTrade) return;
        m_pTrade->vClear();
        m_pTrade->vFlush();
    }
    C_StkCTickManager* pTrade() const { return m_pTrade.get(); }

private:
    std::unique_ptr<C_StkCTickManager> m_pTrade;
};

using C_StockATickSink = C_StockTickSink<T_StkAKeyWithIDName, C_StkATickManager, C_StkASSBTickManager>;
using C_StockBTickSink = C_StockTickSink<T_StkBKeyWithIDName, C_StkBTickManager, C_StkBSSBTickManager>;

}  // namespace N_ApKernel::N_Kernel
