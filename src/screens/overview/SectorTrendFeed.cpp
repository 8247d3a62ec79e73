// The sector index trends' commodities from the kernels: a code text as a
// commodity (the sector kinds are weighted kinds of "大盤類股"), its
// current status by field name and its tick interface's "成交價" and
// "成交量" streams; the kind groups through the commodity services.
#include "screens/overview/SectorTrendScreen.h"

#include "foundation/SharePtr.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityServices.h"
#include "kernel/CurStatusInterface.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/TickInterface.h"
#include "kernel/TickSet.h"

#include <atomic>

namespace N_Overview {

namespace {

// Adapts kernel commodities and sector categories to the interfaces the trend screen draws from. A
// commodity takes its tick and status pointers once, when built, and looks up the two stream ids
// then; later reads go through these and give 0 or empty text when something is absent.
// rSectorTrendFeed returns the registered feed, or the kernel one while none is set. Tick reads
// belong between vLock and vUnlock.
class C_KernelCommodity : public I_SectorTrendCommodity {
public:
    explicit C_KernelCommodity(const std::string& sCode) : m_o(sCode.c_str()) {
        m_pTick = m_o.oGetTickPtr();
        m_pCur = m_o.oGetCurStatusPtr();
        if (m_pTick.bEmpty()) return;
        N_APKernel::N_Interface::I_Tick* q = m_pTick.pGet();
        // Without a tick interface both ids stay -1, which makes iTick return 0.
        m_iPrice = q->iGetIdByName("成交價");
        m_iVolume = q->iGetIdByName("成交量");
        for (int i : {m_iPrice, m_iVolume})
            if (i >= 0) q->vPrepare(i);
    }
    std::string sCode() override { return m_o.bIsValid() ? m_o.sGetCode() : std::string(); }
    std::string sName() override { return m_o.bIsValid() ? m_o.sGetName() : std::string(); }
    int32_t iStatus(const char* pszField) override {
        if (m_pCur.bEmpty()) return 0;
        const int i = m_pCur.pGet()->iGetIdByName(pszField);
        // An unknown field reads 0, the same as a field without a value.
        return i >= 0 ? m_pCur.pGet()->iGetInt32(i) : 0;
    }
    bool bHasNewTicks() override { return ::bHasNewTicks(m_pTick); }
    void vLock() override {
        if (!m_pTick.bEmpty()) m_pTick.pGet()->vBeginBatch();
    }
    void vUnlock() override {
        if (!m_pTick.bEmpty()) m_pTick.pGet()->vEndBatch();
    }
    // Counting also refreshes the tick pointer, so two calls can give different results.
    int iTickCount() override { return ::iRefresh(m_pTick); }
    int32_t iTick(int i, const char* pszField) override {
        if (m_pTick.bEmpty() || i < 0) return 0;
        N_APKernel::N_Interface::I_Tick* q = m_pTick.pGet();
        // Any name other than "成交量" reads the price stream.
        const int iId = std::string(pszField) == "成交量" ? m_iVolume : m_iPrice;
        if (iId < 0 || i >= q->iGetCount(iId)) return 0;
        // The row is state held by the interface: it must be set before each read of a value.
        q->vSetRow(i);
        return q->iGetValue(iId);
    }
    void vBackFill(bool bForced) override {
        if (m_o.bIsValid()) vReqTickBackFillAll(m_o, bForced, false);
    }

private:
    // Declared before the two pointers taken from it, so it is destroyed after them.
    C_Commodity m_o;
    N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_Tick> m_pTick;
    N_System::N_Memory::C_SharePtr<N_APKernel::N_Interface::I_CurStatus> m_pCur;
    int m_iPrice = -1, m_iVolume = -1;
};

class C_KernelFeed : public I_SectorTrendFeed {
public:
    // Appends to vOut without clearing it. False means the kind data is not ready or the group is
    // empty; vOut is then unchanged.
    bool bKindCodes(int iGroup, std::vector<std::string>& vOut) override {
        N_ApKernel::I_CommodityServices& r = N_ApKernel::rCommodityServices();
        if (!r.bSectorKindReady()) return false;
        std::vector<std::pair<std::string, std::string>> v;
        r.vGetSectorCategories(iGroup, v);
        for (auto& [sCode, sName] : v) vOut.push_back(sCode);
        return !v.empty();
    }
    // Returns an object even for a code the kernel does not know; its texts are then empty.
    std::unique_ptr<I_SectorTrendCommodity> pOpen(const std::string& sCode) override {
        return std::make_unique<C_KernelCommodity>(sCode);
    }
};

C_KernelFeed g_kernelFeed;
std::atomic<I_SectorTrendFeed*> g_pFeed{nullptr};

}  // namespace

I_SectorTrendFeed& rSectorTrendFeed() {
    I_SectorTrendFeed* p = g_pFeed.load();
    return p ? *p : g_kernelFeed;
}

// Null restores the kernel feed. The object is not owned and must outlive its use.
void vSetSectorTrendFeed(I_SectorTrendFeed* p) { g_pFeed.store(p); }

}  // namespace N_Overview
