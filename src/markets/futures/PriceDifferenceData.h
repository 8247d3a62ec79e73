#pragma once
// What screens read of a spread of "價差": its data object (the caller's
// key and the kernel's row), the 52-item layout that takes the price offset
// off in its int reads (the data-set writes keep the stored values), the
// tick data of the row's trade date and the 5-item tick layout.
#include "kernel/CurStatus.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "markets/futures/RouteIndexCurStatusData.h"
#include "markets/futures/RouteIndexTickData.h"

#include <cstdint>
#include <memory>

namespace N_ApKernel::N_Kernel {

class C_PriceDifferenceKernel;

// Valid while the stored reference price is 0 and the stored last price is
// not -999999999. After a manual clear of the kernel (its clear count
// moved) the row is looked up again before any read, so that no reader
// holds a deleted row.
struct T_PriceDifferenceCurStatusData : T_RouteIndexCurStatusData {
    T_PriceDifferenceCurStatusData(C_PriceDifferenceKernel* pKernel, const T_StockInfoKeys& tKey, const uint8_t* pRow,
                                   uint16_t wClearCount);
    N_ApKernel::T_Data* pClone() const override;
    bool bIsValid() override;
    void vLockRecord() override;

    C_PriceDifferenceKernel* m_pKernel;
    uint16_t m_wClearCount;

private:
    void vRefresh();
};

class C_PriceDifferenceCurStatusStructInfo : public N_ApKernel::C_CurStatusStructInfo {
public:
    static constexpr int kFieldCount = 52;
    C_PriceDifferenceCurStatusStructInfo();
};

// The ticks of the spread's trade date, whatever kind is asked: there are
// no pseudo keys and no previous day's range.
class T_PriceDifferenceTickData : public N_ApKernel::T_TickData {
public:
    using T_Tick = NTick::NKernel::T_ComboTick;
    using T_List = T_RouteIndexTickData::T_List;

    class C_TickDataA {
    public:
        C_TickDataA(C_PriceDifferenceKernel* pKernel, const T_StockInfoKeys& tKey);
        ~C_TickDataA() { vClose(); }
        C_TickDataA(const C_TickDataA&) = delete;
        C_TickDataA& operator=(const C_TickDataA&) = delete;
        void vOpen();
        void vClose();
        int iCount() const { return m_pManager ? m_tList.iCount() : 0; }
        const T_Tick& rTickAt(int i) const;
        // A new trade date of the row (the caller opens again), else new ticks.
        bool bRefresh();
        const T_List& rList() const { return m_tList; }

    private:
        void vTickKey(uint8_t byMonth, uint8_t byDay);
        C_PriceDifferenceKernel* m_pKernel;
        T_StockInfoKeys m_tKey;
        T_RouteIndexTickData::C_TickManager* m_pManager = nullptr;
        // The row's fields alone: the trade date is all it is asked for, and
        // the date the ticks are keyed by is what a new one is told from.
        N_ApKernel::C_CurStatus m_oHandle;
        int m_aiDateItem[2] = {-1, -1};
        int32_t m_aiDate[2] = {0, 0};
        NTick::NKernel::T_OldStockInfoKeysWithNameID m_tTickKey{};
        T_List m_tList;
    };

    T_PriceDifferenceTickData(C_PriceDifferenceKernel* pKernel, const T_StockInfoKeys& tKey);
    T_PriceDifferenceTickData(const T_PriceDifferenceTickData& o);
    ~T_PriceDifferenceTickData() override;

    T_TickData* pClone() const override { return new T_PriceDifferenceTickData(*this); }
    void vLock() override { m_pKind->vOpen(); }
    void vUnlock() override { m_pKind->vClose(); }
    int iGetCount() override { return m_pKind->iCount(); }
    bool bHasChanged() override { return m_pKind->bRefresh(); }
    bool bHasTickAt(int i) override { return m_pKind->rTickAt(i).lTime != 0; }
    // Any kind name: a fresh C_TickDataA of the row's trade date.
    void vSetRange(const char* pszRange) override;

    const T_Tick& rTickAt(int i) const { return m_pKind->rTickAt(i); }
    C_TickDataA& rKind() { return *m_pKind; }

private:
    C_PriceDifferenceKernel* m_pKernel;
    T_StockInfoKeys m_tKey;
    std::unique_ptr<C_TickDataA> m_pKind;
};

class C_PriceDifferenceTickStructInfo : public N_ApKernel::C_TickStructInfo {
public:
    C_PriceDifferenceTickStructInfo();
};

}  // namespace N_ApKernel::N_Kernel
