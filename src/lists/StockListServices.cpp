/*
 * Answers the list files' questions about contracts, commodities, kernels, push and window
 * settings. The built-in object holds no state and asks the kernel layer or reads the settings
 * file at each call. rStockListServices returns it unless vSetStockListServices has installed
 * another object, so callers go through that function and need not know which one answers.
 */
#include "lists/StockListServices.h"

#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityPush.h"
#include "kernel/CommoditySet.h"
#include "kernel/CurStatus.h"
#include "kernel/Data.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"

#include <atomic>

namespace {

// Over the kernel manager's futures kernels, the push registry and the
// window's quote-screen settings.
class C_KernelListServices : public I_StockListServices {
public:
    // A contract is present once a kernel of the manager holds its record;
    // till then its list row waits to be resolved.
    bool bFindPresentKey(const std::string& sKeyText, T_StockInfoKeys& tOut) override {
        // tOut is written only on success, so a caller's key stays as it was when the contract is
        // absent.
        C_Commodity c(sKeyText.c_str());
        if (!c.bIsValid() || !c.pGetKey()) return false;
        if (c.pGetKey()->bIsDynamic()) {
            const N_ApKernel::C_CurStatus h = N_ApKernel::oGetCurStatusByKey(*c.pGetKey());
            if (!h.pGetData() || !h.pGetData()->bIsValid()) return false;
        }
        tOut = *c.pGetKey();
        return true;
    }
    int32_t iCollectCommodities(std::vector<T_ListCommodity>& vOut) override {
        vOut.clear();
        C_CommoditySet set;
        std::vector<T_StockInfoKeys> vKeys;
        ::bCollectCommodities(vKeys, false, COLLECT_ALL);
        // The collected keys serve only to tell an empty set, which gives 0, from a failure below,
        // which gives -1. The caller needs the difference: bResolvePending keeps waiting on 0 but
        // reports failure on -1.
        if (vKeys.empty()) return 0;
        std::vector<C_Commodity> v;
        if (!set.bCollectOther(v)) return -1;
        for (const C_Commodity& c : v)
            if (const T_StockInfoKeys* k = c.pGetKey()) vOut.push_back(T_ListCommodity{c.sGetCode(), *k});
        // Counts only commodities that have a key, so it can be lower than the number collected.
        return static_cast<int32_t>(vOut.size());
    }
    void vKernelKeys(const char* pszKernel, std::vector<T_StockInfoKeys>& vOut) override {
        // Cleared first, so that without a manager the caller gets an empty list and no leftovers.
        vOut.clear();
        if (N_ApKernel::C_ApKernel* m = N_ApKernel::pGetLookupManager()) m->pGetAllKeysOf(pszKernel, vOut, nullptr, nullptr);
    }
    bool bIsIndexFutures(const T_StockInfoKeys& key) override {
        const N_ApKernel::C_CurStatus c = N_ApKernel::oGetCurStatusByKey(key);
        const N_ApKernel::C_Kernel* k = c.pGetKernel();
        // A key whose status has no kernel is not an index future.
        return k && (k->rName() == "摩根" || k->rName() == "台指");
    }
    void vRegisterCommodityList(const std::vector<T_StockInfoKeys>& v) override { vRegisterCommodityPushList(v); }
    void vUnregisterCommodityList(const std::vector<T_StockInfoKeys>& v) override { vUnregisterCommodityPushList(v); }
    // A futures market byte other than 0 keeps the generic months only (near, far, 0).
    bool bCollectCommodities(uint8_t byMarket, int32_t iMode, std::vector<T_StockInfoKeys>& vOut) override {
        vOut.clear();
        // The leading colons reach the free function; the plain name would find this member.
        return ::bCollectCommodities(vOut, byMarket != 0, iMode);
    }
    int32_t iFsStockItemOf(int32_t iWindow) override {
        // The quote-screen record's first block, through the path layer.
        C_DataSet set;
        const std::string sPath = sWindowSystemFileOf("NQUOSCRN.SET", iWindow);
        if (!bLoadDataSetFile(sPath.c_str(), set, "ZIP")) return -1;
        C_DataSetRow row(set.pFindTable("STK_SCREEN"));
        if (!row.bIsValid()) return -1;
        // Only the low four bits count: a stored 0x13 gives 3. The result is therefore 0 to 15, or
        // -1 from the returns above, and the caller checks the range it can use.
        return row.tGetCell("FS_stock_item").iGetInt16() & 0x0F;
    }
};

C_KernelListServices g_builtIn;
// Null stands for the built-in object. The pointer is not owned here, so an installed object must
// live until it is replaced and no caller still uses it.
std::atomic<I_StockListServices*> g_stockListServicesP{nullptr};

}  // namespace

I_StockListServices& rStockListServices() {
    // Acquire pairs with the release in vSetStockListServices: a thread that sees the new pointer
    // also sees the object as it was set up before.
    I_StockListServices* p = g_stockListServicesP.load(std::memory_order_acquire);
    return p ? *p : g_builtIn;
}
void vSetStockListServices(I_StockListServices* p) { g_stockListServicesP.store(p, std::memory_order_release); }
