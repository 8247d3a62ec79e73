#include "lists/NavigatorServices.h"

#include "foundation/BugOut.h"
#include "kernel/Commodity.h"

#include <atomic>

namespace {

class C_NoNavigatorServices : public I_NavigatorServices {
public:
    bool bKernelKeys(const std::string&, const std::string&, const std::string&, std::vector<T_StockInfoKeys>& v) override {
        return bMissing(v);
    }
    bool bKernelKeysForKey(const T_StockInfoKeys&, const std::string&, const std::string&,
                           std::vector<T_StockInfoKeys>& v) override {
        return bMissing(v);
    }
    int32_t iKernelListChanged(const std::string&) override { return 0; }
    int32_t iKernelListChangedForKey(const T_StockInfoKeys&) override { return 0; }
    bool bKernelItems(const std::string&, const std::string&, const std::string&, std::vector<T_IdText>& v) override {
        return bMissing(v);
    }
    bool bKernelItemsForItem(const T_IdText&, const std::string&, const std::string&, std::vector<T_IdText>& v) override {
        return bMissing(v);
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
    template <typename V>
    bool bMissing(V& v) {
        v.clear();
        if (!m_bTraced.exchange(true)) iBugOut(0, "[C_SHUTTLE] 核心清單服務尚未連接");
        return false;
    }
    std::atomic<bool> m_bTraced{false};
};

C_NoNavigatorServices g_none;
std::atomic<I_NavigatorServices*> g_p{nullptr};

}  // namespace

I_NavigatorServices& rNavigatorServices() {
    I_NavigatorServices* p = g_p.load(std::memory_order_acquire);
    return p ? *p : g_none;
}
void vSetNavigatorServices(I_NavigatorServices* p) { g_p.store(p, std::memory_order_release); }
