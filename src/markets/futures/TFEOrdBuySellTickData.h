#pragma once
// "期貨委買賣量": the running order counts of a futures contract (or near/far
// pseudo key) as ticks, from the futures store's order buy/sell tick
// manager, in the four kinds of the contract ticks: "當日TICK" (today's
// list), "前日TICK" (the previous trade date's, of the contract the key
// stood for then), "雙日TICK" (both, the previous first) and "同日TICK"
// (the contract's trading day across both lists, from the first tick of its
// window on, for commodities with same-day trading periods). It builds the
// 0x5D back-fill request and describes itself into a data set.
#include "foundation/StockInfoKeys.h"
#include "kernel/TickData.h"
#include "markets/futures/RouteIndexTickData.h"
#include "markets/futures/TFETickData.h"
#include "markets/futures/TFETickStructInfo.h"
#include "tickfile/KernelTickManager.h"
#include "tickfile/TickFileFormat.h"
#include "tickfile/TickKeys.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace N_ApKernel::N_Kernel {

class C_RouteIndexKernel;
class C_TFEKernelEntity;

class T_TFEOrdBuySellTickData : public N_ApKernel::T_TickData, public I_TFEOrderTicks {
public:
    using T_Tick = NTick::NKernel::T_FutOrdBuySellTick;
    using T_TickKey = NTick::NKernel::T_FutBuySellKeyWithIDName;
    using C_Manager = NTick::NKernel::C_KernelTickManager<T_TickKey, T_Tick, NTick::NKernel::C_FutureTickRule>;
    static constexpr int kBackFillBatch = 600;
    static constexpr int kRequestSize = 22;

    using T_List = T_ManagerTickList<C_Manager, T_TickKey, T_Tick>;

    class C_TickDataBase {
    public:
        explicit C_TickDataBase(int iLists, bool bToday) : m_iLists(iLists), m_bToday(bToday) {}
        virtual ~C_TickDataBase() { vRelease(); }
        virtual C_TickDataBase* pClone() const = 0;
        void vAttach(C_RouteIndexKernel* pKernel, const T_StockInfoKeys& tKey);
        virtual void vReload();
        void vRelease();
        virtual int iCount();
        virtual const T_Tick& rTickAt(int i);
        bool bHasTickAt(int i) { return rTickAt(i).lTime != 0; }
        virtual bool bRefresh();

        const T_StockInfoKeys& rToday() const { return m_tDays.tToday; }
        const T_StockInfoKeys& rBefore() const { return m_tDays.tBefore; }
        // Today's contract's trade date (bBefore: its previous trade date).
        int32_t iMonth(bool bBefore) const { return bBefore ? m_tDays.iPrevMonth : m_tDays.iMonth; }
        int32_t iDay(bool bBefore) const { return bBefore ? m_tDays.iPrevDay : m_tDays.iDay; }

    protected:
        // After an attach (the kernel and key are new).
        virtual void vAttached() {}
        // Reason 0 attach, 1 a new trade date, 2 a mapping change.
        void vReadKeys(int iReason);
        int iReloadReason();
        static const T_Tick& rZero();

        C_RouteIndexKernel* m_pKernel = nullptr;
        C_Manager* m_pManager = nullptr;
        T_StockInfoKeys m_tKey{};
        T_ContractDays m_tDays;
        int m_iLists;  // 1 or 2 (the previous day's, then today's)
        bool m_bToday;  // with one list: today's
        T_List m_aLists[2];
    };
    class C_TickA : public C_TickDataBase {
    public:
        C_TickA() : C_TickDataBase(1, true) {}
        C_TickDataBase* pClone() const override;
    };
    class C_TickB : public C_TickDataBase {
    public:
        C_TickB() : C_TickDataBase(1, false) {}
        C_TickDataBase* pClone() const override;
    };
    class C_TickC : public C_TickDataBase {
    public:
        C_TickC() : C_TickDataBase(2, true) {}
        C_TickDataBase* pClone() const override;
    };
    // The contract's trading day: from the first tick of its window on,
    // in the previous day's list or today's, on to the end of today's
    // (later ticks are not cut). The window: the periods marked 同日範圍
    // of the near pseudo key's 開收盤時間, or, when its 交易日盤別 is 0, the
    // calendar day of the last trade, [d - 28800, d + 57599] in the ticks'
    // "time − 46800" scale.
    class C_TickD : public C_TickDataBase {
    public:
        C_TickD(N_ApKernel::C_Kernel* pView, C_TFEKernelEntity* pEntity)
            : C_TickDataBase(2, true), m_pView(pView), m_pEntity(pEntity) {}
        C_TickDataBase* pClone() const override;
        void vReload() override;
        int iCount() override;
        const T_Tick& rTickAt(int i) override;
        bool bRefresh() override;

        int32_t iWindowStart() const { return m_iWindowStart; }
        int32_t iWindowEnd() const { return m_iWindowEnd; }
        int iStart() const { return m_iStart; }
        bool bStartInBefore() const { return m_bStartInBefore; }
        bool bSettled() const { return m_bSettled; }

    protected:
        void vAttached() override;

    private:
        // Reason 0 plain, 1 a new trade date, 2 a new mapping.
        void vComputeWindow(int iReason);
        void vFindStart();
        bool bBeforeChanged();
        T_StockInfoKeys tHoursKey() const;
        // A closed list with the key of today's (or the previous day's).
        T_List tListOf(bool bToday) const;

        N_ApKernel::C_Kernel* m_pView;
        C_TFEKernelEntity* m_pEntity;
        int32_t m_iWindowStart = 0, m_iWindowEnd = -1;
        int m_iStart = -1;
        bool m_bStartInBefore = false;
        bool m_bSettled = false;
        bool m_bGapAtSearch = false;
        int m_iBeforeCount = 0;
        uint16_t m_wClear = 0;
        int32_t m_iPeriods = 0;
        std::vector<T_TFETickData::T_HoursRow> m_vHours;
        int32_t m_iLastSeen = 0;
    };

    // pView and pEntity: the view whose layout reads the trading hours and
    // the last trade, and its entity's manual-clear count ("同日TICK").
    T_TFEOrdBuySellTickData(C_RouteIndexKernel* pKernel, const T_StockInfoKeys& tKey,
                            N_ApKernel::C_Kernel* pView = nullptr, C_TFEKernelEntity* pEntity = nullptr);
    T_TFEOrdBuySellTickData(const T_TFEOrdBuySellTickData& o);

    T_TickData* pClone() const override { return new T_TFEOrdBuySellTickData(*this); }
    void vLock() override { m_pView->vReload(); }
    void vUnlock() override { m_pView->vRelease(); }
    int iGetCount() override { return m_pView->iCount(); }
    bool bHasChanged() override { return m_pView->bRefresh(); }
    bool bHasTickAt(int i) override { return m_pView->bHasTickAt(i); }
    // 前日TICK B, 雙日TICK C, 同日TICK D (當日TICK without a period marked
    // 同日範圍), any other A.
    void vSetRange(const char* pszRange) override;
    // "first,last" (exactly two fields): the 22-byte request 0x5D.
    void vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) override;
    int iGetBackFillBatch() override { return kBackFillBatch; }
    void vDescribe(C_DataSet& tDataSet) override;
    // A row of the key's 開收盤時間 with 同日範圍 1.
    bool bHasSameDaySessions() const;

    const T_Tick& rTickAt(int i) { return m_pView->rTickAt(i); }
    // What 台指's tick layout reads (時間, 累計委買筆數 ..).
    const T_Tick& rOrderTickAt(int i) override { return m_pView->rTickAt(i); }
    C_TickDataBase& rView() { return *m_pView; }

private:
    C_RouteIndexKernel* m_pKernel;
    T_StockInfoKeys m_tKey;
    N_ApKernel::C_Kernel* m_pLayoutView;
    C_TFEKernelEntity* m_pEntity;
    std::unique_ptr<C_TickDataBase> m_pView;
};

}  // namespace N_ApKernel::N_Kernel
