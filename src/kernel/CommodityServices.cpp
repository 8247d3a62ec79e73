#include "kernel/CommodityServices.h"

#include "foundation/BugOut.h"

#include <atomic>

namespace N_ApKernel {

namespace {

class C_NoCommodityServices : public I_CommodityServices {
public:
    bool bSectorKindReady() override {
        vTrace();
        return false;
    }
    // Leaves the caller's list as it is, so earlier contents survive.
    void vGetSectorCategories(int, std::vector<std::pair<std::string, std::string>>&) override {}
    N_APKernel::N_Interface::I_CurStatus* pNewWeightKindCurStatus(const std::string&) override {
        vTrace();
        return nullptr;
    }
    N_APKernel::N_Interface::I_Tick* pNewWeightKindTick(N_APKernel::N_Interface::I_CurStatus*,
                                                        const std::string&) override {
        return nullptr;
    }
    bool bFindIntlDailyEntry(const T_NameID&, std::string&) override { return false; }

private:
    void vTrace() {
        // exchange returns the earlier value, so one thread alone writes the message even when
        // several arrive together.
        if (!m_bTraced.exchange(true))
            iBugOut(0, "sector kinds and weighted kinds not attached: sector codes stay unresolved");
    }
    std::atomic<bool> m_bTraced{false};
};

C_NoCommodityServices g_noServices;
std::atomic<I_CommodityServices*> g_pServices{nullptr};

}  // namespace

// The pointer is not owned: the object must outlive its use, including references already handed
// out. Release here pairs with acquire below, so a reader sees the object fully built.
void vSetCommodityServices(I_CommodityServices* p) { g_pServices.store(p, std::memory_order_release); }

I_CommodityServices& rCommodityServices() {
    I_CommodityServices* p = g_pServices.load(std::memory_order_acquire);
    return p ? *p : g_noServices;
}

}  // namespace N_ApKernel
