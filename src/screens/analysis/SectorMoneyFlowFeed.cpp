// The sector money flow's sectors from the kernels: the kinds of group 2 of
// "大盤類股" through the commodity services, each a weighted-kind
// commodity whose tick interface carries its lots and turnover.
#include "screens/analysis/SectorMoneyFlowScreen.h"

#include "foundation/SharePtr.h"
#include "kernel/Commodity.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/TickInterface.h"
#include "kernel/TickSet.h"
#include "kernel/CommodityServices.h"

#include <atomic>
#include <cstring>

namespace N_Analysis {

namespace {

class C_KernelSector : public I_SectorFlowSector {
public:
    C_KernelSector(std::unique_ptr<C_Commodity> p, const std::string& sName)
        : m_p(std::move(p)), m_sKindName(sName) {
        m_pTick = m_p->oGetTickPtr();
        if (m_pTick.bEmpty()) return;
        N_APKernel::N_Interface::I_Tick* q = m_pTick.pGet();
        // The three streams; a name the interface lacks is skipped.
        m_iLots = q->iGetIdByName("總成交張數");
        m_iTurnover = q->iGetIdByName("成交量");
        for (int i : {m_iLots, m_iTurnover, q->iGetIdByName("成交價")})
            if (i >= 0) q->vPrepare(i);
    }
    std::string sCode() override { return m_p->sGetCode(); }
    std::string sTickCode() override { return sText("代碼", m_p->sGetCode()); }
    std::string sName() override { return sText("名稱", m_sKindName); }
    int iRefresh() override { return ::iRefresh(m_pTick); }
    bool bHasNewTicks() override { return ::bHasNewTicks(m_pTick); }
    void vBeginRead() override {
        if (!m_pTick.bEmpty()) m_pTick.pGet()->vBeginBatch();
    }
    void vEndRead() override {
        if (!m_pTick.bEmpty()) m_pTick.pGet()->vEndBatch();
    }
    int32_t iLots(int i) override { return iAt(m_iLots, i); }
    int32_t iTurnover(int i) override { return iAt(m_iTurnover, i); }
    void vBackFill(bool bForced) override { vReqTickBackFillAll(*m_p, bForced, false); }

private:
    std::string sText(const char* pszField, const std::string& sDefault) {
        if (m_pTick.bEmpty()) return sDefault;
        N_APKernel::N_Interface::I_Tick* q = m_pTick.pGet();
        const std::string s = q->sGetText(q->iGetIdByName(pszField));
        return s.empty() ? sDefault : s;
    }
    // A tick outside the stream reads 0, whatever the interface would answer there.
    int32_t iAt(int iId, int i) {
        if (m_pTick.bEmpty() || iId < 0 || i < 0) return 0;
        N_APKernel::N_Interface::I_Tick* q = m_pTick.pGet();
        if (i >= q->iGetCount(iId)) return 0;
        q->vSetRow(i);
        return q->iGetValue(iId);
    }
    std::unique_ptr<C_Commodity> m_p;
    std::string m_sKindName;
    T_TickPtr m_pTick;
    int m_iLots = -1, m_iTurnover = -1;
};

class C_SectorMoneyFlowFeedKernelFeed : public I_SectorFlowFeed {
public:
    bool bGetKinds(std::vector<std::pair<std::string, std::string>>& vOut) override {
        // Group 2 ("STKTYPE") of the sector-kind kernel, through the
        // commodity services the program installs over its kernel link.
        N_ApKernel::I_CommodityServices& r = N_ApKernel::rCommodityServices();
        if (!r.bSectorKindReady()) return false;
        const size_t uBefore = vOut.size();
        r.vGetSectorCategories(2, vOut);
        return vOut.size() > uBefore;
    }
    std::unique_ptr<I_SectorFlowSector> pOpen(const std::string& sCode, const std::string& sName) override {
        auto p = std::make_unique<C_Commodity>(sCode.c_str());
        if (!p->bIsValid()) return nullptr;
        return std::make_unique<C_KernelSector>(std::move(p), sName);
    }
};

C_SectorMoneyFlowFeedKernelFeed g_kernelSectorMoneyFlowFeedFeed;
std::atomic<I_SectorFlowFeed*> g_pSectorMoneyFlowFeedFeed{nullptr};

}  // namespace

I_SectorFlowFeed& rSectorFlowFeed() {
    I_SectorFlowFeed* p = g_pSectorMoneyFlowFeedFeed.load();
    return p ? *p : g_kernelSectorMoneyFlowFeedFeed;
}

void vSetSectorFlowFeed(I_SectorFlowFeed* p) { g_pSectorMoneyFlowFeedFeed.store(p); }

}  // namespace N_Analysis
