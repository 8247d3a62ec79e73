#pragma once
// The futures ticks of one contract (or pseudo key) for readers outside the
// futures store, in four kinds: "當日TICK" (today's list), "前日TICK" (the
// previous trade date's list, of the contract the key stood for then),
// "雙日TICK" (both, the previous first) and "同日TICK" (one calendar day
// across both lists, for commodities that trade past midnight). And the
// 5-item tick layout that reads them.
#include "foundation/StockInfoKeys.h"
#include "kernel/KernelTickLink.h"
#include "kernel/TickData.h"
#include "kernel/TickStructInfo.h"
#include "tickfile/KernelTickManager.h"
#include "tickfile/TickWatch.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace N_ApKernel::N_Kernel {

class C_RouteIndexKernel;
class C_RouteIndexKernelEntity;

// The days a tick view of a futures key reads: today's and the previous
// day's contract (a near or far pseudo key through the mapping) and their
// trade dates.
struct T_ContractDays {
    T_StockInfoKeys tToday{}, tBefore{};
    int32_t iMapCounter = 0;
    int32_t iMonth = -1, iDay = -1, iPrevMonth = -1, iPrevDay = -1;
};
// Read under the kernel's lock, where fnUnderLock sees the entity too (the
// view takes its tick manager); the key itself without a kernel or entity.
// iReason 1 (a new trade date before the mapping followed): yesterday's
// list is the one of today's contract so far.
T_ContractDays tReadContractDays(C_RouteIndexKernel* pKernel, const T_StockInfoKeys& tKey, int iReason,
                                 const std::function<void(C_RouteIndexKernelEntity&)>& fnUnderLock);
// What moved since the days were read: today's trade date, the mapping
// (pseudo keys only).
struct T_ContractMoves {
    bool bDate = false, bMapping = false;
};
T_ContractMoves tContractMoves(C_RouteIndexKernel* pKernel, const T_StockInfoKeys& tKey, const T_ContractDays& t);

// One open tick list of a kernel tick manager: the list is held from
// vOpen to vClose, and bChanged tells from the manager's change byte of the
// list whether ticks arrived since the last look.
template <typename Manager, typename Key, typename Tick>
struct T_ManagerTickList {
    Key tKey{};
    bool bKey = false;
    const std::vector<Tick>* pTicks = nullptr;
    uint8_t bySeen = 0;
    void vOpen(Manager* pManager) {
        if (pTicks || !pManager || !bKey) return;
        pTicks = pManager->pAcquireTicks(tKey);
        bySeen = pManager->byCounter(pManager->iCounterSlot(tKey));
    }
    void vClose(Manager* pManager) {
        if (pTicks && pManager) pManager->vReleaseTicks(tKey);
        pTicks = nullptr;
    }
    int iCount() const { return pTicks ? static_cast<int>(pTicks->size()) : 0; }
    const Tick* pAt(int i) const { return pTicks && i >= 0 && i < iCount() ? &(*pTicks)[static_cast<size_t>(i)] : nullptr; }
    bool bChanged(Manager* pManager) {
        if (!pManager || !bKey) return false;
        const uint8_t by = pManager->byCounter(pManager->iCounterSlot(tKey));
        if (by == bySeen) return false;
        bySeen = by;
        return true;
    }
};

// A kind object of a futures tick data object: the ticks of the days its
// kind reads, from the reload (the lists held) to the release.
template <class Tick>
class C_FutureTickView {
public:
    virtual ~C_FutureTickView() = default;
    virtual C_FutureTickView* pClone() const = 0;
    virtual void vReload() = 0;
    virtual int iCount() = 0;
    // The tick at an index; a zero tick out of range.
    virtual const Tick& rTickAt(int i) = 0;
    virtual void vRelease() = 0;
    // Changed since the last call.
    virtual bool bRefresh() = 0;
    bool bHasTickAt(int i) { return rTickAt(i).lTime != 0; }
};

// The kinds of a futures tick data object (what its range chooses), on a
// view base View that holds the kernel (m_pKernel), the key (m_tKey) and
// the tick manager (m_pManager) and gives vAttach (kernel, key), vOpenList
// (opens a list of today or of the previous day), bListsChanged (the
// refresh test over the open lists; it may read the days again) and
// rZero (the zero tick out of range).

// One day's list: "當日TICK" (bToday) or "前日TICK".
template <class View, bool bToday>
class C_OneDayTicks : public View {
public:
    using T_Tick = typename View::T_Tick;
    ~C_OneDayTicks() override { C_OneDayTicks::vRelease(); }
    View* pClone() const override {
        auto* p = new C_OneDayTicks;
        p->vAttach(this->m_pKernel, this->m_tKey);
        return p;
    }
    void vReload() override {
        vRelease();
        this->vOpenList(m_oList, bToday);
    }
    int iCount() override { return m_oList.iCount(); }
    const T_Tick& rTickAt(int i) override {
        const T_Tick* p = m_oList.pAt(i);
        return p ? *p : View::rZero();
    }
    void vRelease() override { m_oList.vClose(this->m_pManager); }
    bool bRefresh() override { return this->bListsChanged(m_oList, nullptr); }

private:
    typename View::T_List m_oList;
};

// Both days' lists, the previous day's first, read from a start on: tick
// 0 is tick m_iStart of the list it lies in (-1: no ticks).
template <class View>
class C_TwoDayTicks : public View {
public:
    using T_Tick = typename View::T_Tick;
    ~C_TwoDayTicks() override { C_TwoDayTicks::vRelease(); }
    int iCount() override {
        if (m_iStart < 0) return 0;
        const int n = m_bStartInBefore ? m_oBefore.iCount() - m_iStart + m_oToday.iCount() : m_oToday.iCount() - m_iStart;
        return n > 0 ? n : 0;
    }
    const T_Tick& rTickAt(int i) override {
        const T_Tick* p = nullptr;
        if (m_iStart >= 0 && i >= 0) {
            const int n = m_bStartInBefore ? m_oBefore.iCount() - m_iStart : 0;
            p = !m_bStartInBefore ? m_oToday.pAt(m_iStart + i)
                : i < n           ? m_oBefore.pAt(m_iStart + i)
                                  : m_oToday.pAt(i - n);
        }
        return p ? *p : View::rZero();
    }
    void vRelease() override {
        m_oBefore.vClose(this->m_pManager);
        m_oToday.vClose(this->m_pManager);
    }

protected:
    void vOpenBoth() {
        vRelease();
        this->vOpenList(m_oBefore, false);
        this->vOpenList(m_oToday, true);
    }
    bool bBothChanged() { return this->bListsChanged(m_oBefore, &m_oToday); }

    typename View::T_List m_oBefore, m_oToday;
    int m_iStart = -1;
    bool m_bStartInBefore = false;
};

// "雙日TICK": both lists whole.
template <class View>
class C_BothDayTicks : public C_TwoDayTicks<View> {
public:
    C_BothDayTicks() {
        this->m_iStart = 0;
        this->m_bStartInBefore = true;
    }
    View* pClone() const override {
        auto* p = new C_BothDayTicks;
        p->vAttach(this->m_pKernel, this->m_tKey);
        return p;
    }
    void vReload() override { this->vOpenBoth(); }
    bool bRefresh() override { return this->bBothChanged(); }
};

// A futures tick data object that reads through the one kind object it
// owns (View, what the range chose); without one it answers nothing. The
// kinds "當日TICK" (A), "前日TICK" (B) and "雙日TICK" (C) are the same
// for all; each object has its own "同日TICK" (D).
template <class View>
class C_KindTickData : public N_ApKernel::T_TickData {
public:
    using C_TickDataBase = View;
    using T_Tick = typename View::T_Tick;
    using T_TickKey = typename View::T_TickKey;
    using C_TickManager = typename View::C_TickManager;
    using T_List = typename View::T_List;
    using C_TickDataA = C_OneDayTicks<View, true>;
    using C_TickDataB = C_OneDayTicks<View, false>;
    using C_TickDataC = C_BothDayTicks<View>;

    void vLock() override {
        if (m_pKind) m_pKind->vReload();
    }
    void vUnlock() override {
        if (m_pKind) m_pKind->vRelease();
    }
    int iGetCount() override { return m_pKind ? m_pKind->iCount() : 0; }
    bool bHasChanged() override { return m_pKind && m_pKind->bRefresh(); }
    bool bHasTickAt(int i) override { return m_pKind && m_pKind->bHasTickAt(i); }

protected:
    C_KindTickData(const char* pszName, const char* pszRange) : T_TickData(pszName, pszRange) {}
    // The copy reads through a clone of the kind object.
    C_KindTickData(const C_KindTickData& o) : T_TickData(o), m_pKind(o.m_pKind ? o.m_pKind->pClone() : nullptr) {}

    std::unique_ptr<View> m_pKind;
};

// The base of the futures store's kind objects: the kernel, the key, the
// days it reads and the tick manager.
class C_RouteIndexTickView : public C_FutureTickView<NTick::NKernel::T_ComboTick> {
public:
    using T_Tick = NTick::NKernel::T_ComboTick;
    using T_TickKey = NTick::NKernel::T_OldStockInfoKeysWithNameID;
    using C_TickManager = NTick::NKernel::C_GenericKernelTickManager;
    // One open tick list of the tick manager.
    using T_List = T_ManagerTickList<C_TickManager, T_TickKey, T_Tick>;

    // Binds the view to the kernel and the key and reads the keys.
    void vAttach(C_RouteIndexKernel* pKernel, const T_StockInfoKeys& tKey);
    C_RouteIndexTickView* pClone() const override = 0;

    const T_StockInfoKeys& rToday() const { return m_tDays.tToday; }
    const T_StockInfoKeys& rBefore() const { return m_tDays.tBefore; }

protected:
    // Today's and the previous day's contract keys (reason 0: attach,
    // 1: a new trade date, 2: a mapping change) and today's dates.
    void vReadKeys(int iReason);
    // Reason 1 or 2 when the trade date or (pseudo keys) the mapping
    // moved; 0 otherwise.
    int iReloadReason();
    T_TickKey tListKey(bool bToday) const;
    // Opens today's (or the previous day's) list of the keys.
    void vOpenList(T_List& l, bool bToday);
    // A new trade date or mapping: the lists are let go, the days read
    // again, and true. Else whether ticks came to a list.
    bool bListsChanged(T_List& rA, T_List* pB);
    static const T_Tick& rZero();

    C_RouteIndexKernel* m_pKernel = nullptr;
    T_StockInfoKeys m_tKey{};
    C_TickManager* m_pManager = nullptr;
    T_ContractDays m_tDays;
};

class T_RouteIndexTickData : public C_KindTickData<C_RouteIndexTickView> {
public:
    // "同日TICK": the calendar day of the last trade across both lists.
    class C_TickDataD : public C_TwoDayTicks<C_TickDataBase> {
    public:
        C_TickDataBase* pClone() const override;
        void vReload() override;
        bool bRefresh() override;
        int32_t iStart() const { return m_iStart; }
        bool bStartInBefore() const { return m_bStartInBefore; }
        bool bPartial() const { return m_bPartial; }

    private:
        void vFindStart();
        int32_t iLastTradeTime();
        int32_t m_iWindowStart = 0, m_iWindowEnd = -1;
        bool m_bPartial = false;
        bool m_bForced = true;
        int m_iBeforeCount = -1;
    };

    T_RouteIndexTickData(C_RouteIndexKernel* pKernel, const T_StockInfoKeys& tKey);
    T_RouteIndexTickData(const T_RouteIndexTickData& o);
    ~T_RouteIndexTickData() override = default;

    T_TickData* pClone() const override { return new T_RouteIndexTickData(*this); }
    // The kind by name: 前日TICK B, 雙日TICK C, 同日TICK D (A when the
    // commodity trades not past midnight), any other A.
    void vSetRange(const char* pszRange) override;

    const T_Tick& rTickAt(int i) { return m_pKind->rTickAt(i); }
    C_TickDataBase& rView() { return *m_pKind; }
    const T_StockInfoKeys& rKey() const { return m_tKey; }

private:
    C_RouteIndexKernel* m_pKernel;
    T_StockInfoKeys m_tKey;
};

// Do the trading hours of a key (the open/close record, as the layout's
// "開收盤時間" reads it) reach past midnight: a period that closes after
// midnight or opens before the previous one closed.
bool bTradesPastMidnight(const uint8_t* pRecord, int32_t iLength);

// The store's tick manager as the tick readers' table: each watch pins one
// contract's day list (key bytes, then month and day) while attached.
class C_RouteIndexTickTable : public I_KernelTickTable {
public:
    explicit C_RouteIndexTickTable(NTick::NKernel::C_GenericKernelTickManager& rManager) : m_oSource(rManager) {}
    std::unique_ptr<I_TickListStore> pNewWatch() override;

private:
    NTick::NKernel::C_TickManagerSource<NTick::NKernel::C_GenericKernelTickManager> m_oSource;
};

// One of the five items of a futures tick layout (時間, 委買價, 委賣價, 成交價,
// 成交量, in that order) over the ticks TData::rTickAt gives: the time as
// fnTime makes it, the prices less iPriceOffset; 0 for other tick data.
template <class TData>
struct T_ComboTickItem : N_ApKernel::T_TickStructItem {
    using F_Time = int32_t (*)(int32_t);
    T_ComboTickItem(int iField, F_Time fnTime, int32_t iPriceOffset)
        : T_TickStructItem(kNames[iField], "Int32"), m_iField(iField), m_fnTime(fnTime), m_iPriceOffset(iPriceOffset) {}
    int32_t iGetInt32(N_ApKernel::T_TickData* pData, int iRow) override {
        auto* d = dynamic_cast<TData*>(pData);
        if (!d) return 0;
        const NTick::NKernel::T_ComboTick& t = d->rTickAt(iRow);
        switch (m_iField) {
        case 0: return m_fnTime(t.lTime);
        case 1: return iLessOffset(t.lBid);
        case 2: return iLessOffset(t.lAsk);
        case 3: return iLessOffset(t.lDeal);
        default: return t.lVolume;
        }
    }
    // A server's price below the offset's reach holds at the 32-bit bound.
    int32_t iLessOffset(int32_t l) const {
        return static_cast<int32_t>(std::max<int64_t>(int64_t{l} - m_iPriceOffset, INT32_MIN));
    }
    static constexpr const char* kNames[5] = {"時間", "委買價", "委賣價", "成交價", "成交量"};
    int m_iField;
    F_Time m_fnTime;
    int32_t m_iPriceOffset;
};

class C_RouteIndexTickStructInfo : public N_ApKernel::C_TickStructInfo {
public:
    C_RouteIndexTickStructInfo();
};

}  // namespace N_ApKernel::N_Kernel
