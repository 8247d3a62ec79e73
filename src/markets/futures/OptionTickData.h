#pragma once
// An option's ticks for readers outside the options kernel, in four kinds:
// "當日TICK" (the current trade date's list), "前日TICK" (the previous
// trade date's), "雙日TICK" (both, the previous first) and "同日TICK" (the
// trading day of the option's sessions, which may begin in the previous
// date's list); the dates are those of the option's product record. Its
// back-fill request, and the 5-item tick layout.
#include "foundation/StockInfoKeys.h"
#include "kernel/CurStatus.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "markets/futures/RouteIndexTickData.h"

#include <cstdint>
#include <memory>
#include <string>

namespace N_ApKernel::N_Kernel {

class C_OptionKernel;

class T_OptionTickData : public N_ApKernel::T_TickData {
public:
    using T_Tick = NTick::NKernel::T_ComboTick;
    using T_TickKey = NTick::NKernel::T_OldStockInfoKeysWithNameID;
    using T_List = T_RouteIndexTickData::T_List;
    using C_TickManager = NTick::NKernel::C_GenericKernelTickManager;

    class C_TickDataBase {
    public:
        virtual ~C_TickDataBase() = default;
        // The kernel, the key, the tick manager (none in tick mode 3), the
        // commodity handle and its two trade-date items.
        virtual void vAttach(C_OptionKernel* pKernel, const T_StockInfoKeys& tKey);
        virtual C_TickDataBase* pClone() const = 0;
        virtual void vRefresh() = 0;
        virtual int iCount() = 0;
        // A zero tick out of range and before the attach.
        virtual const T_Tick& rTickAt(int i) = 0;
        virtual void vRelease() = 0;
        virtual bool bChanged() = 0;
        bool bHasTickAt(int i) { return rTickAt(i).lTime != 0; }
        // The current (else the previous) trade date of the product record;
        // 0s without one.
        void vTradeDate(bool bCurrent, uint8_t& byMonth, uint8_t& byDay) const;

    protected:
        T_TickKey tListKey(bool bCurrent) const;
        void vOpen(T_List& l, bool bCurrent);
        // The handle's trade-date items wrote new values.
        bool bTradeDateChanged();
        static const T_Tick& rZero();

        C_OptionKernel* m_pKernel = nullptr;
        T_StockInfoKeys m_tKey{};
        C_TickManager* m_pManager = nullptr;
        N_ApKernel::C_CurStatus m_oHandle;
        int m_iMonthItem = -1, m_iDayItem = -1;
    };

    // "當日TICK" (bCurrent) and "前日TICK": one list P.
    class C_OneList : public C_TickDataBase {
    public:
        explicit C_OneList(bool bCurrent) : m_bCurrent(bCurrent) {}
        ~C_OneList() override { vRelease(); }
        C_TickDataBase* pClone() const override;
        void vRefresh() override { vOpen(m_oP, m_bCurrent); }
        int iCount() override { return m_oP.iCount(); }
        const T_Tick& rTickAt(int i) override;
        void vRelease() override { m_oP.vClose(m_pManager); }
        bool bChanged() override;

    private:
        bool m_bCurrent;
        T_List m_oP;
    };
    class C_TickDataA : public C_OneList {
    public:
        C_TickDataA() : C_OneList(true) {}
    };
    class C_TickDataB : public C_OneList {
    public:
        C_TickDataB() : C_OneList(false) {}
    };

    // "雙日TICK": P of the previous date, then Q of the current one.
    class C_TickDataC : public C_TickDataBase {
    public:
        ~C_TickDataC() override { vRelease(); }
        C_TickDataBase* pClone() const override;
        void vRefresh() override;
        int iCount() override { return m_oP.iCount() + m_oQ.iCount(); }
        const T_Tick& rTickAt(int i) override;
        void vRelease() override;
        bool bChanged() override;

    private:
        T_List m_oP, m_oQ;
    };

    // "同日TICK": from the first tick inside the trading day's range on,
    // in P (the previous date) and on into Q, or in Q alone.
    class C_TickDataD : public C_TickDataBase {
    public:
        ~C_TickDataD() override { vRelease(); }
        void vAttach(C_OptionKernel* pKernel, const T_StockInfoKeys& tKey) override;
        C_TickDataBase* pClone() const override;
        void vRefresh() override;
        int iCount() override;
        const T_Tick& rTickAt(int i) override;
        void vRelease() override;
        bool bChanged() override;

        int32_t iRangeStart() const { return m_iR0; }
        int32_t iRangeEnd() const { return m_iR1; }
        int iStart() const { return m_iStart; }
        bool bStartInP() const { return m_bStartInP; }
        bool bRangeComplete() const { return m_bComplete; }
        int32_t iSession() const { return m_iSession; }

    private:
        void vSetUp();
        void vFindStart();
        bool bRangeMoved();

        T_List m_oP, m_oQ;
        int32_t m_iR0 = 0, m_iR1 = -1;
        int32_t m_iSession = 0;
        int m_iHoursItem = -1, m_iLastTimeItem = -1;
        int m_iStart = -1;
        bool m_bStartInP = false;
        bool m_bComplete = false;
        int m_iLastSeenP = 0;
        uint16_t m_wClearCount = 0;
        int32_t m_iLastTime = 0;
    };

    T_OptionTickData(C_OptionKernel* pKernel, const T_StockInfoKeys& tKey);
    T_OptionTickData(const T_OptionTickData& o);
    ~T_OptionTickData() override = default;

    T_TickData* pClone() const override { return new T_OptionTickData(*this); }
    void vLock() override { if (m_pView) m_pView->vRefresh(); }
    void vUnlock() override { if (m_pView) m_pView->vRelease(); }
    int iGetCount() override { return m_pView ? m_pView->iCount() : 0; }
    bool bHasChanged() override { return m_pView && m_pView->bChanged(); }
    bool bHasTickAt(int i) override { return m_pView && m_pView->bHasTickAt(i); }
    // "前日TICK" B, "雙日TICK" C, "同日TICK" D (A when the option has no
    // same-day session, and the range name then reads "當日TICK"), any
    // other A.
    void vSetRange(const char* pszRange) override;
    // "first,last": the 22-byte request '[' of the key, both numbers and
    // the date (the previous trade date for "前日TICK").
    void vMakeBackFillRequest(const char* pszRange, C_DataSetTable& tTable) override;
    int iGetBackFillBatch() override { return 600; }
    void vDescribe(C_DataSet& tDataSet) override;

    const T_Tick& rTickAt(int i) const;
    C_TickDataBase* pView() const { return m_pView.get(); }
    const T_StockInfoKeys& rKey() const { return m_tKey; }
    // A row of the option's 開收盤時間 whose 同日範圍 is 1.
    bool bHasSameDaySession() const;

private:
    C_OptionKernel* m_pKernel;
    T_StockInfoKeys m_tKey;
    std::unique_ptr<C_TickDataBase> m_pView;
};

class C_OptionTickStructInfo : public N_ApKernel::C_TickStructInfo {
public:
    C_OptionTickStructInfo();
};

}  // namespace N_ApKernel::N_Kernel
