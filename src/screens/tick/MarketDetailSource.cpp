// The market time-sharing detail's data in the kernel "新大盤類股": the
// market index commodity, its current status and its three tick streams.
#include "screens/tick/MarketDetail.h"

#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/KernelLookup.h"
#include "kernel/Tick.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/TickData.h"

#include <atomic>

namespace {

constexpr const char* kKernel = "新大盤類股";

// Which stream holds an item, and its field name, per scope.
struct T_ItemSource {
    int iStream;  // 0 the index ticks, 1 "委買賣", 2 "成交統計"
    const char* pszName;
};
// Both tables are indexed by E_MarketItem, so their entries must keep the order of that enum. This
// one uses stream 0 alone.
constexpr T_ItemSource kOverall[MI_COUNT] = {
    {0, "成交價"},           {0, "成交時間"},         {0, "總成交金額"},       {0, "整體委託買進筆數"},
    {0, "整體委託賣出筆數"}, {0, "整體委託買進數量"}, {0, "整體委託賣出數量"}, {0, "總成交筆數"},
    {0, "總成交量"}};
// Price and time still come from the index ticks; the other items come from streams 1 and 2 at the
// same tick number.
constexpr T_ItemSource kStocks[MI_COUNT] = {
    {0, "成交價"},           {0, "成交時間"},         {2, "股票成交金額"},     {1, "股票委託買進筆數"},
    {1, "股票委託賣出筆數"}, {1, "股票委託買進數量"}, {1, "股票委託賣出數量"}, {2, "股票成交筆數"},
    {2, "股票成交量"}};

class C_KernelMarketSource : public I_MarketDetailSource {
public:
    C_KernelMarketSource(std::unique_ptr<C_Commodity> p, bool bStocksOnly)
        : m_p(std::move(p)), m_bStocksOnly(bStocksOnly) {
        static const char* const kKinds[3] = {nullptr, "委買賣", "成交統計"};
        // All three streams are opened whatever the scope; bNewData and vBackFill limit themselves
        // to the ones in use.
        for (int i = 0; i < 3; ++i) m_p->oGetTick(m_at[i], kKinds[i], kKernel);
    }
    int iTickCount() override { return iCount(m_at[0]); }
    // Returns 0 for a bad item, a negative tick, an unusable stream or a tick past the stream's
    // end, so a shorter stream 1 or 2 reads as zero.
    int32_t iValue(int iTick, E_MarketItem e) override {
        if (e < 0 || e >= MI_COUNT || iTick < 0) return 0;
        const T_ItemSource& s = (m_bStocksOnly ? kStocks : kOverall)[e];
        N_ApKernel::C_Tick& t = m_at[s.iStream];
        if (!t.bIsUsable()) return 0;
        // The count check and the row read share one lock, so the row cannot go away between them.
        t.vLock();
        const int32_t v = iTick < t.iGetCount() ? t.oGetRow(iTick).iGetInt32ByName(s.pszName) : 0;
        t.vUnlock();
        return v;
    }
    // Fetches the status anew on each call and gives 0 until it is ready.
    int32_t iStatus(const char* pszName) override {
        N_ApKernel::C_CurStatus c;
        m_p->oGetCurStatus(c);
        return c.bIsReady() ? c.iGetInt32ByName(pszName) : 0;
    }
    bool bNewData() override {
        bool b = false;
        for (int i = 0; i < (m_bStocksOnly ? 3 : 1); ++i) {
            N_ApKernel::T_TickData* p = m_at[i].pGetData();
            if (p && p->bHasChanged()) b = true;
        }
        return b;
    }
    void vBackFill(bool bForced) override {
        vReqTickBackFillAll(*m_p, bForced, false);
        for (int i = 0; i < (m_bStocksOnly ? 3 : 1); ++i)
            if (m_at[i].bIsUsable()) m_at[i].vForEachTickData(bForced ? "強迫回補" : "正常回補");
    }

private:
    static int iCount(N_ApKernel::C_Tick& t) {
        if (!t.bIsUsable()) return 0;
        t.vLock();
        const int n = t.iGetCount();
        t.vUnlock();
        return n;
    }
    // Members are destroyed in reverse order, so the ticks declared below are released before the
    // commodity they came from.
    std::unique_ptr<C_Commodity> m_p;
    bool m_bStocksOnly;
    N_ApKernel::C_Tick m_at[3];
};

class C_KernelMarketFeed : public I_MarketDetailFeed {
public:
    // Null for a missing or unreadable code, a key the kernel does not know or an invalid
    // commodity; bInit then fails.
    std::unique_ptr<I_MarketDetailSource> pOpen(const char* pszCode, bool bStocksOnly) override {
        T_StockInfoKeys k;
        if (!pszCode || !bNewSectorKeyFromText(k, pszCode) || !N_ApKernel::bIsFoundKey(k)) return nullptr;
        auto p = std::make_unique<C_Commodity>(k);
        if (!p->bIsValid()) return nullptr;
        return std::make_unique<C_KernelMarketSource>(std::move(p), bStocksOnly);
    }
};

C_KernelMarketFeed g_kernelFeed;
// Null selects the kernel feed. The pointer is not owned, so a feed set here must live as long as
// it can be used.
std::atomic<I_MarketDetailFeed*> g_pFeed{nullptr};

}  // namespace

I_MarketDetailFeed& rMarketDetailFeed() {
    I_MarketDetailFeed* p = g_pFeed.load();
    return p ? *p : g_kernelFeed;
}

// Passing null goes back to the kernel feed.
void vSetMarketDetailFeed(I_MarketDetailFeed* pFeed) { g_pFeed.store(pFeed); }
