#include "app/ScreenTickLists.h"

#include "kernel/CommodityLocator.h"
#include "quotefields/QuoteRow.h"
#include "tickfile/OldTickManager.h"
#include "tickfile/TickList.h"

#include <memory>
#include <mutex>
#include <vector>

namespace {

using NTick::NKernel::C_TickList;

// The lists key today's ticks by the day the stock tick manager keys them
// by: the market's trade date, not the computer's.
class C_MarketDayServices : public NTick::NKernel::I_TickListServices {
public:
    void vToday(uint8_t& byMonth, uint8_t& byDay) override {
        NTick::NKernel::T_OldStockInfoKeysWithNameID k{};
        vMakeTickKey(k, 0, 0);
        byMonth = k.byMonth;
        byDay = k.byDay;
    }
};

// One screen's list as a quote row reads it.
class C_RowTickList : public N_Quote::I_ScreenTickList {
public:
    explicit C_RowTickList(int32_t iScreen) : m_iScreen(iScreen) {}

    void vSetCommodity(const T_StockInfoKeys& key) override {
        C_TickList* p = NTick::NKernel::pTickListOf(m_iScreen);
        if (!p) return;
        // The same commodity again: only what arrived since.
        if (p->rCommodity().iRow >= 0 && p->rCommodity().tKey == key) {
            p->bPoll();
            return;
        }
        T_CommodityLocator t;
        t.vSetKey(key);
        p->bSetCommodity(t);
    }
    int32_t iNewTickCount() override {
        C_TickList* p = NTick::NKernel::pTickListOf(m_iScreen);
        if (!p || !(p->bTicksChanged() || p->bNewTick())) return 0;
        return p->iCount();
    }
    void vCopyTo(std::vector<N_Quote::T_QuoteTick>& vOut) override {
        vOut.clear();
        C_TickList* p = NTick::NKernel::pTickListOf(m_iScreen);
        if (!p) return;
        const int32_t n = p->iCount();
        vOut.reserve(static_cast<size_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            const NTick::NKernel::T_ONETICK t = p->pGetTick(i);
            // A slot without a deal price holds no trade: it would pull a
            // five-minute bar's low to 0.
            if (t.lDeal <= 0) continue;
            // A stored time of 0 stays 0: the tick came without a time.
            const int32_t iTime = t.wTime == 0 ? 0 : static_cast<int32_t>(NTick::NKernel::dwUnpackTickTime(t.wTime));
            vOut.push_back({iTime, t.wTickLow, t.lDeal});
        }
    }
    void vClearNewTicks() override {
        if (C_TickList* p = NTick::NKernel::pTickListOf(m_iScreen)) p->vClearChangeFlags();
    }

private:
    int32_t m_iScreen;
};

class C_ProgramScreenTickLists : public N_Quote::I_ScreenTickLists {
public:
    N_Quote::I_ScreenTickList* pForScreen(int32_t iScreen) override {
        if (!NTick::NKernel::pTickListOf(iScreen)) return nullptr;
        std::lock_guard<std::mutex> hold(m_lock);
        // Views are made once per screen index and kept, so a row may hold
        // one across a new cycle.
        while (static_cast<int32_t>(m_vViews.size()) <= iScreen)
            m_vViews.push_back(std::make_unique<C_RowTickList>(static_cast<int32_t>(m_vViews.size())));
        return m_vViews[static_cast<size_t>(iScreen)].get();
    }

private:
    std::mutex m_lock;
    std::vector<std::unique_ptr<C_RowTickList>> m_vViews;
};

C_MarketDayServices g_tServices;
C_ProgramScreenTickLists g_tLists;

}  // namespace

N_Quote::I_ScreenTickLists& rScreenTickLists() { return g_tLists; }

// The lists themselves (over the old tick manager) are made with the
// status tables; a row finds its screen's list when it reads.
void vSetupScreenTickLists() {
    NTick::NKernel::vSetTickListServices(&g_tServices);
    N_Quote::vSetScreenTickLists(&g_tLists);
}

void vFreeScreenTickLists() {
    N_Quote::vSetScreenTickLists(nullptr);
    NTick::NKernel::vSetTickListServices(nullptr);
}
