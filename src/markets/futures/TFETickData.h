#pragma once
// The ticks of a TAIEX-futures contract (or pseudo key) as the view "台指"
// hands them out, in four kinds: "當日TICK", "前日TICK", "雙日TICK" read as
// the store's tick views do, and "同日TICK", which follows the contract's
// trading day as its 開收盤時間 defines it: the day may begin in the
// previous trade date's list (a night session) and go on into today's.
// A contract without a same-day period reads "同日TICK" as "當日TICK".
// The views "摩根" and "國際金融" serve the same kinds by their own rules
// (T_TWITickData, C_InterFinanceTickData).
#include "markets/futures/RouteIndexTickData.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace N_ApKernel {
class C_Kernel;
}

namespace N_ApKernel::N_Kernel {

class C_TFEKernel;
class C_TFEKernelEntity;

// How a view finds its trading day.
struct T_SameDayRules {
    // 台指: the 同日範圍 marks of its trading periods make the window;
    // otherwise (the other views) the least open to the greatest close of
    // the periods, and "同日TICK" needs two overlapping periods.
    bool bSessionMarks = true;
    // A manual clear of the store searches the start again.
    bool bClearRule = true;
    // Each window computation writes a trace line.
    bool bTraceWindow = false;
};

// The kinds A to C are the store's (over the view's store).
class T_TFETickData : public C_KindTickData<C_RouteIndexTickView> {
public:
    // One row of 開收盤時間, in the table's order.
    struct T_HoursRow {
        int32_t iDay = 0, iCount = 0, iSameDay = 0, iOpen = 0, iClose = 0;
        bool operator==(const T_HoursRow& o) const {
            return iDay == o.iDay && iCount == o.iCount && iSameDay == o.iSameDay && iOpen == o.iOpen &&
                   iClose == o.iClose;
        }
    };

    // "同日TICK": from the first tick of the trading day's window on.
    class C_TickDataD : public C_TwoDayTicks<C_TickDataBase> {
    public:
        C_TickDataD(N_ApKernel::C_Kernel* pView, C_TFEKernelEntity* pEntity, const T_SameDayRules& tRules)
            : m_pView(pView), m_pEntity(pEntity), m_tRules(tRules) {}
        // Attaches to the store and the key and computes the window.
        void vAttachView(const T_StockInfoKeys& tKey);
        C_TickDataBase* pClone() const override;
        void vReload() override;
        bool bRefresh() override;

        int32_t iWindowStart() const { return m_iWindowStart; }
        int32_t iWindowEnd() const { return m_iWindowEnd; }
        int iStart() const { return m_iStart; }
        bool bStartInBefore() const { return m_bStartInBefore; }
        bool bSettled() const { return m_bSettled; }

    private:
        // Reason 0 plain, 1 a new trade date, 2 a new mapping.
        void vComputeWindow(int iReason);
        void vFindStart();
        bool bBeforeChanged();
        // The trading-hours key of today's contract: month, code word and
        // kind, the rest clear (台指); the commodity's near pseudo key, or a
        // month-0 key itself (the other views).
        T_StockInfoKeys tHoursKey() const;
        int32_t iLastTradeTime();

        N_ApKernel::C_Kernel* m_pView;
        C_TFEKernelEntity* m_pEntity;
        T_SameDayRules m_tRules;
        int32_t m_iWindowStart = 0, m_iWindowEnd = -1;
        bool m_bSettled = false;
        int m_iBeforeCount = 0;
        bool m_bGapAtSearch = false;
        uint16_t m_wClear = 0;
        int32_t m_iPeriods = 0;
        std::vector<T_HoursRow> m_vHours;
        // The window came from the least open and the greatest close; the
        // last trade time seen since.
        bool m_bSpanWindow = false;
        int32_t m_iLastSeen = 0;
    };

    T_TFETickData(C_TFEKernel* pView, const T_StockInfoKeys& tKey);
    T_TFETickData(N_ApKernel::C_Kernel* pView, C_TFEKernelEntity* pEntity, const T_StockInfoKeys& tKey,
                  const T_SameDayRules& tRules = T_SameDayRules{});
    T_TFETickData(const T_TFETickData& o);
    ~T_TFETickData() override = default;

    T_TickData* pClone() const override { return new T_TFETickData(*this); }
    // 前日TICK B, 雙日TICK C, 同日TICK D (A without a same-day period),
    // any other A.
    void vSetRange(const char* pszRange) override;

    const T_Tick& rTickAt(int i);
    C_TickDataBase* pKind() { return m_pKind.get(); }
    // 台指: a row of the key's 開收盤時間 whose 同日範圍 is 1. The other
    // views: a period that opens before the one before it closes.
    bool bHasSameDaySessions();

    // 開收盤時間 of a key through the view's layout (empty when it cannot
    // be read).
    static std::vector<T_HoursRow> vReadHours(N_ApKernel::C_Kernel* pView, const T_StockInfoKeys& tKey);
    // An int32 item of a key's row through the view's layout (0 when it
    // cannot be read).
    static int32_t iReadInt(N_ApKernel::C_Kernel* pView, const T_StockInfoKeys& tKey, const char* pszItem);
    // The window of the periods marked 同日範圍 (the first one's open to the
    // last one's close) in the ticks' "time − 46800" scale; fnLastTrade
    // gives 最後成交時間 when times of day need their day. False, the
    // bounds untouched, without a marked period.
    static bool bMarkedPeriodsWindow(const std::vector<T_HoursRow>& v, const std::function<int32_t()>& fnLastTrade,
                                     int32_t& iStart, int32_t& iEnd);

protected:
    N_ApKernel::C_Kernel* m_pView;
    C_TFEKernelEntity* m_pEntity;
    T_SameDayRules m_tRules;
    T_StockInfoKeys m_tKey;
};

// "摩根": the window always spans the periods; a manual clear of the store
// is the first refresh rule.
class T_TWITickData : public T_TFETickData {
public:
    T_TWITickData(N_ApKernel::C_Kernel* pView, C_TFEKernelEntity* pEntity, const T_StockInfoKeys& tKey)
        : T_TFETickData(pView, pEntity, tKey, T_SameDayRules{false, true, false}) {}
    T_TickData* pClone() const override { return new T_TWITickData(*this); }
};

// "國際金融": as "摩根", without the manual-clear rule, and each window
// computation traced.
class C_InterFinanceTickData : public T_TFETickData {
public:
    C_InterFinanceTickData(N_ApKernel::C_Kernel* pView, C_TFEKernelEntity* pEntity, const T_StockInfoKeys& tKey)
        : T_TFETickData(pView, pEntity, tKey, T_SameDayRules{false, false, true}) {}
    T_TickData* pClone() const override { return new C_InterFinanceTickData(*this); }
};

// The views' 5-item tick layout: "時間" (the tick time less 46800, 0 below
// it), "委買價", "委賣價", "成交價", "成交量".
class C_TWITickStructInfo : public N_ApKernel::C_TickStructInfo {
public:
    C_TWITickStructInfo();
};
class C_InterFinanceTickStructInfo : public C_TWITickStructInfo {};

}  // namespace N_ApKernel::N_Kernel
