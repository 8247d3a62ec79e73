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

// The base of an option's kind objects: the kernel, the key, the tick
// manager (none in tick mode 3), the commodity handle and its two
// trade-date items.
class C_OptionTickView : public C_FutureTickView<NTick::NKernel::T_ComboTick> {
public:
    using T_Tick = NTick::NKernel::T_ComboTick;
    using T_TickKey = NTick::NKernel::T_OldStockInfoKeysWithNameID;
    using T_List = C_RouteIndexTickView::T_List;
    using C_TickManager = NTick::NKernel::C_GenericKernelTickManager;

    // Every read answers 0, false or a zero tick before the attach.
    virtual void vAttach(C_OptionKernel* pKernel, const T_StockInfoKeys& tKey);
    C_OptionTickView* pClone() const override = 0;
    // The current (else the previous) trade date of the product record;
    // 0s without one.
    void vTradeDate(bool bCurrent, uint8_t& byMonth, uint8_t& byDay) const;

protected:
    T_TickKey tListKey(bool bCurrent) const;
    // The list of the current (else the previous) trade date, closed
    // first; nothing without a tick manager.
    void vOpenList(T_List& l, bool bCurrent);
    // The handle's trade-date items wrote new values.
    bool bTradeDateChanged();
    // A new trade date or new ticks in a list (every list is looked at).
    bool bListsChanged(T_List& rA, T_List* pB);
    static const T_Tick& rZero();

    C_OptionKernel* m_pKernel = nullptr;
    T_StockInfoKeys m_tKey{};
    C_TickManager* m_pManager = nullptr;
    N_ApKernel::C_CurStatus m_oHandle;
    int m_iMonthItem = -1, m_iDayItem = -1;
};

// The kinds A and B read one list P of the current (previous) trade date,
// C both: P of the previous date, then Q of the current one.
class T_OptionTickData : public C_KindTickData<C_OptionTickView> {
public:
    // "同日TICK": from the first tick inside the trading day's range on,
    // in P (the previous date) and on into Q, or in Q alone.
    class C_TickDataD : public C_TwoDayTicks<C_TickDataBase> {
    public:
        void vAttach(C_OptionKernel* pKernel, const T_StockInfoKeys& tKey) override;
        C_TickDataBase* pClone() const override;
        void vReload() override;
        bool bRefresh() override;

        int32_t iRangeStart() const { return m_iR0; }
        int32_t iRangeEnd() const { return m_iR1; }
        int iStart() const { return m_iStart; }
        bool bStartInP() const { return m_bStartInBefore; }
        bool bRangeComplete() const { return m_bComplete; }
        int32_t iSession() const { return m_iSession; }

    private:
        void vSetUp();
        void vFindStart();
        bool bRangeMoved();

        int32_t m_iR0 = 0, m_iR1 = -1;
        int32_t m_iSession = 0;
        int m_iHoursItem = -1, m_iLastTimeItem = -1;
        bool m_bComplete = false;
        int m_iLastSeenP = 0;
        uint16_t m_wClearCount = 0;
        int32_t m_iLastTime = 0;
    };

    T_OptionTickData(C_OptionKernel* pKernel, const T_StockInfoKeys& tKey);
    T_OptionTickData(const T_OptionTickData& o);
    ~T_OptionTickData() override = default;

    T_TickData* pClone() const override { return new T_OptionTickData(*this); }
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
    C_TickDataBase* pView() const { return m_pKind.get(); }
    const T_StockInfoKeys& rKey() const { return m_tKey; }
    // A row of the option's 開收盤時間 whose 同日範圍 is 1.
    bool bHasSameDaySession() const;

private:
    C_OptionKernel* m_pKernel;
    T_StockInfoKeys m_tKey;
};

class C_OptionTickStructInfo : public N_ApKernel::C_TickStructInfo {
public:
    C_OptionTickStructInfo();
};

}  // namespace N_ApKernel::N_Kernel
