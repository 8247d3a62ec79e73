#include "lists/NavigatorServices.h"

#include "foundation/BugOut.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"

#include <atomic>

namespace {

class C_KernelNavigatorServices : public I_NavigatorServices {
public:
    // The kernels of the program's kernel manager.
    bool bKernelKeys(const std::string& sKernel, const std::string& s1, const std::string& s2,
                     std::vector<T_StockInfoKeys>& v) override {
        v.clear();
        N_ApKernel::C_Kernel* k = pManager() ? pManager()->pFindKernel(sKernel.c_str()) : nullptr;
        if (!k) return false;
        k->vGetAllKeys(v, pszOrNull(s1), pszOrNull(s2));
        return true;
    }
    bool bKernelKeysForKey(const T_StockInfoKeys& key, const std::string& s1, const std::string& s2,
                           std::vector<T_StockInfoKeys>& v) override {
        v.clear();
        N_ApKernel::C_Kernel* k = pManager() ? pManager()->pFindKernelByKey(key) : nullptr;
        if (!k) return false;
        k->vGetAllKeys(v, pszOrNull(s1), pszOrNull(s2));
        return true;
    }
    int32_t iKernelListChanged(const std::string& sKernel) override {
        N_ApKernel::C_Kernel* k = pManager() ? pManager()->pFindKernel(sKernel.c_str()) : nullptr;
        return k && k->bRefreshListsOnRead() ? 1 : 0;
    }
    int32_t iKernelListChangedForKey(const T_StockInfoKeys& key) override {
        N_ApKernel::C_Kernel* k = pManager() ? pManager()->pFindKernelByKey(key) : nullptr;
        return k && k->bRefreshListsOnRead() ? 1 : 0;
    }
    bool bKernelItems(const std::string& sKernel, const std::string& s1, const std::string& s2,
                      std::vector<T_IdText>& v) override {
        v.clear();
        if (!pManager()) return false;
        std::vector<T_NameID> items;
        pManager()->pListOf(sKernel.c_str(), items, pszOrNull(s1), pszOrNull(s2));
        for (const T_NameID& n : items) v.emplace_back(n.iID, n.sName);
        return !items.empty();
    }
    bool bKernelItemsForItem(const T_IdText& item, const std::string& s1, const std::string& s2,
                             std::vector<T_IdText>& v) override {
        v.clear();
        T_NameID id;
        id.iID = item.iId;
        id.sName = item.sText;
        N_ApKernel::C_Kernel* k = pManager() ? pManager()->pFindKernelByNameID(id) : nullptr;
        if (!k) return false;
        std::vector<T_NameID> items;
        k->vGetAllNameIDs(items, pszOrNull(s1), pszOrNull(s2));
        for (const T_NameID& n : items) v.emplace_back(n.iID, n.sName);
        return true;
    }
    void vListIntlCodes(int32_t, std::vector<T_IdText>& v) override { bMissing(v); }
    bool bCommodityKeyFromText(const std::string& sText, T_StockInfoKeys& tOut) override {
        C_Commodity c(sText.c_str());
        if (!c.bIsValid() || !c.pGetKey()) return false;
        tOut = *c.pGetKey();
        return true;
    }
    bool bFindContractKey(const std::string&, T_StockInfoKeys&) override {
        std::vector<int> v;
        return bMissing(v);
    }
    void vBuildIntlMarketMap(std::map<std::string, std::string>& m) override {
        std::vector<int> v;
        bMissing(v);
        m.clear();
    }
    bool bSectorKernelExists() override { return false; }
    bool bGetKindList(int32_t, std::vector<T_SectorKind>& v) override { return bMissing(v); }

private:
    static N_ApKernel::C_ApKernel* pManager() { return N_ApKernel::pGetLookupManager(); }
    static const char* pszOrNull(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }
    template <typename V>
    bool bMissing(V& v) {
        v.clear();
        if (!m_bTraced.exchange(true)) iBugOut(0, "[C_SHUTTLE] 核心清單服務尚未連接");
        return false;
    }
    std::atomic<bool> m_bTraced{false};
};

C_KernelNavigatorServices g_none;
std::atomic<I_NavigatorServices*> g_navigatorServicesP{nullptr};

}  // namespace

I_NavigatorServices& rNavigatorServices() {
    I_NavigatorServices* p = g_navigatorServicesP.load(std::memory_order_acquire);
    return p ? *p : g_none;
}
void vSetNavigatorServices(I_NavigatorServices* p) { g_navigatorServicesP.store(p, std::memory_order_release); }
