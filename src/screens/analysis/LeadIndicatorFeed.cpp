/*
 * Connects the trend screen to the kernels. rLeadIndicatorFeed hands out the installed feed or the
 * kernel one, which opens commodities by code and statistics streams by kind, returning null when
 * the lookup fails. The two wrappers differ in locking: a stream leaves it to the caller, who
 * brackets a run of reads with vLock and vUnlock, while a commodity locks its ordinary tick series
 * inside each call. Status values are fetched anew on each request.
 */
#include "screens/analysis/LeadIndicatorFeed.h"

#include "feed/RequestPackets.h"
#include "foundation/SharePtr.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/CurStatusInterface.h"
#include "kernel/KernelLookup.h"
#include "kernel/Tick.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/TickData.h"
#include "kernel/TickInterface.h"
#include "kernel/UpdateCounters.h"

#include <atomic>
#include <vector>

namespace N_Analysis {

namespace {

// The stream lookup and the resend request share this code, so the rows asked for again belong to
// the commodity being read.
constexpr const char* kStatsCode = "M_010300";
constexpr const char* kStatsKernel = "新大盤類股";

// Owns the tick moved into it. Field ids are positions in m_vNames, so they mean nothing to
// another stream.
class C_KernelStream : public I_TrendStream {
public:
    explicit C_KernelStream(N_ApKernel::C_Tick&& t) : m_t(std::move(t)) {}
    ~C_KernelStream() override {
        // A tick still open when the stream is dropped is unlocked here.
        if (m_t.bIsOpen()) m_t.vUnlock();
    }
    void vLock() override { m_t.vLock(); }
    void vUnlock() override { m_t.vUnlock(); }
    int iCount() override { return m_t.iGetCount(); }
    int iField(const char* pszName) override {
        // A known name gives its old position and a new one is appended: asking for A, B, A
        // returns 0, 1, 0.
        for (size_t i = 0; i < m_vNames.size(); ++i)
            if (m_vNames[i] == pszName) return static_cast<int>(i);
        m_vNames.emplace_back(pszName);
        return static_cast<int>(m_vNames.size() - 1);
    }
    int32_t iValue(int iRow, int iField) override {
        // The row is checked against the current count, so the caller must hold the lock across
        // this call.
        if (iField < 0 || iField >= static_cast<int>(m_vNames.size()) || iRow < 0 || iRow >= iCount()) return 0;
        return m_t.oGetRow(iRow).iGetInt32ByName(m_vNames[static_cast<size_t>(iField)]);
    }
    bool bHasData(int iRow) override {
        N_ApKernel::T_TickData* p = m_t.pGetData();
        return p && iRow >= 0 && iRow < iCount() && p->bHasTickAt(iRow);
    }
    void vWalk(const char* pszMode) override { m_t.vForEachTickData(pszMode); }

private:
    N_ApKernel::C_Tick m_t;
    std::vector<std::string> m_vNames;
};

// A commodity's rows: through its tick interface where it has one (the
// weighted kinds), else its kernel's ordinary tick series.
class C_KernelCommodity : public I_TrendCommodity {
public:
    // p must not be null. The ordinary tick series is fetched only when there is no tick
    // interface, and the other methods choose their path by the same bEmpty test.
    explicit C_KernelCommodity(std::unique_ptr<C_Commodity> p) : m_p(std::move(p)) {
        m_pTick = m_p->oGetTickPtr();
        if (m_pTick.bEmpty()) m_p->oGetTick(m_tTick, nullptr);
    }
    bool bLoadField(const char* pszName) override {
        // The ordinary series has no separate field to load, so the answer is true at once.
        if (m_pTick.bEmpty()) return true;
        const int i = m_pTick.pGet()->iGetIdByName(pszName);
        if (i < 0) return false;
        m_pTick.pGet()->vPrepare(i);
        return true;
    }
    int iRowCount() override {
        if (!m_pTick.bEmpty()) {
            N_APKernel::N_Interface::I_Tick* q = m_pTick.pGet();
            // The price stream's length stands for the whole commodity; other fields can be
            // shorter, which is why iValue checks the count of its own field.
            return q->iGetCount(q->iGetIdByName("成交價"));
        }
        if (!m_tTick.bIsUsable()) return 0;
        m_tTick.vLock();
        const int n = m_tTick.iGetCount();
        m_tTick.vUnlock();
        return n;
    }
    int32_t iValue(int iRow, const char* pszName) override {
        if (iRow < 0) return 0;
        if (!m_pTick.bEmpty()) {
            N_APKernel::N_Interface::I_Tick* q = m_pTick.pGet();
            const int i = q->iGetIdByName(pszName);
            if (i < 0 || iRow >= q->iGetCount(i)) return 0;
            // The interface reads from its current row, so the row must be set before the value is
            // taken.
            q->vSetRow(iRow);
            return q->iGetValue(i);
        }
        if (!m_tTick.bIsUsable()) return 0;
        m_tTick.vLock();
        // The count is compared under the same lock as the read, so the row cannot fall outside in
        // between.
        const int32_t v = iRow < m_tTick.iGetCount() ? m_tTick.oGetRow(iRow).iGetInt32ByName(pszName) : 0;
        m_tTick.vUnlock();
        return v;
    }
    int32_t iStatus(const char* pszName) override {
        // The status interface wins where there is one, and a field it lacks gives 0 without
        // trying the ordinary status.
        if (auto c = m_p->oGetCurStatusPtr(); !c.bEmpty()) {
            const int i = c.pGet()->iGetIdByName(pszName);
            return i >= 0 ? c.pGet()->iGetInt32(i) : 0;
        }
        N_ApKernel::C_CurStatus s;
        m_p->oGetCurStatus(s);
        return s.bIsReady() ? s.iGetInt32ByName(pszName) : 0;
    }
    bool bStatusFlag(const char* pszName) override {
        auto c = m_p->oGetCurStatusPtr();
        // Change marks come from the status interface alone; a commodity without it reports false.
        if (c.bEmpty()) return false;
        const int i = c.pGet()->iGetIdByName(pszName);
        return i >= 0 && c.pGet()->bIsChanged(i);
    }
    void vBackFill(bool bForced) override { vReqTickBackFillAll(*m_p, bForced, false); }

private:
    std::unique_ptr<C_Commodity> m_p;
    N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_Tick> m_pTick;
    N_ApKernel::C_Tick m_tTick;
};

class C_KernelFeed : public I_LeadIndicatorFeed {
public:
    std::unique_ptr<I_TrendCommodity> pOpenCommodity(const std::string& sCode) override {
        auto p = std::make_unique<C_Commodity>(sCode.c_str());
        if (!p->bIsValid()) {
            // An id of the index kernel ("M_010300") by its key there.
            T_StockInfoKeys k;
            // The text must both parse as a key and be found in the kernel before a commodity is
            // built from it.
            if (!bNewSectorKeyFromText(k, sCode.c_str()) || !N_ApKernel::bIsFoundKey(k)) return nullptr;
            p = std::make_unique<C_Commodity>(k);
            if (!p->bIsValid()) return nullptr;
        }
        return std::make_unique<C_KernelCommodity>(std::move(p));
    }
    std::unique_ptr<I_TrendStream> pOpenStatsStream(const char* pszKind) override {
        T_StockInfoKeys k;
        if (!bNewSectorKeyFromText(k, kStatsCode) || !N_ApKernel::bIsFoundKey(k)) return nullptr;
        // A null or empty kind is passed on as null, which selects the index stream.
        N_ApKernel::C_Tick t = N_ApKernel::oGetTickByKey(k, pszKind && *pszKind ? pszKind : nullptr, kStatsKernel);
        if (!t.bIsUsable()) return nullptr;
        return std::make_unique<C_KernelStream>(std::move(t));
    }
    void vReqMarketStatsResend(int iFirst, int iLast) override {
        // Row numbers travel as 16 bits, so they must lie within 0 to 65535; 65536 would become 0.
        N_Feed::vReqTicksByCode(kStatsCode, static_cast<uint16_t>(iFirst), static_cast<uint16_t>(iLast));
    }
};

C_KernelFeed g_kernelFeed;
// Not owned: whoever installs a feed must reset this to null before destroying it.
std::atomic<I_LeadIndicatorFeed*> g_pFeed{nullptr};

}  // namespace

uint8_t I_LeadIndicatorFeed::byFixedPriceCounter() {
    C_UpdateCounters* p = g_pUpdateCounters;
    return p ? byReadCounter(p->m_byFixw) : 0;
}

I_LeadIndicatorFeed& rLeadIndicatorFeed() {
    // Loaded once, so the pointer tested is the pointer used even if another thread swaps the feed
    // meanwhile.
    I_LeadIndicatorFeed* p = g_pFeed.load();
    return p ? *p : g_kernelFeed;
}

void vSetLeadIndicatorFeed(I_LeadIndicatorFeed* pFeed) { g_pFeed.store(pFeed); }

}  // namespace N_Analysis
