#include "lists/StockListServices.h"

#include "foundation/AppFolders.h"
#include "foundation/BugOut.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Kernel.h"
#include "kernel/KernelLookup.h"

#include <atomic>

namespace {

class C_BuiltInListServices : public I_StockListServices {
public:
    bool bFindPresentKey(const std::string& sKeyText, T_StockInfoKeys& tOut) override {
        C_Commodity c(sKeyText.c_str());
        if (!c.bIsValid() || !c.pGetKey()) return false;
        tOut = *c.pGetKey();
        return true;
    }
    int32_t iCollectCommodities(std::vector<T_ListCommodity>& vOut) override {
        vOut.clear();
        vMissing();
        return 0;
    }
    void vKernelKeys(const char* pszKernel, std::vector<T_StockInfoKeys>& vOut) override {
        vOut.clear();
        if (N_ApKernel::C_ApKernel* m = N_ApKernel::pGetLookupManager()) m->pGetAllKeysOf(pszKernel, vOut, nullptr, nullptr);
    }
    bool bIsIndexFutures(const T_StockInfoKeys& key) override {
        const N_ApKernel::C_CurStatus c = N_ApKernel::oGetCurStatusByKey(key);
        const N_ApKernel::C_Kernel* k = c.pGetKernel();
        return k && (k->rName() == "摩根" || k->rName() == "台指");
    }
    void vRegisterCommodityList(const std::vector<T_StockInfoKeys>&) override { vMissing(); }
    void vUnregisterCommodityList(const std::vector<T_StockInfoKeys>&) override {}
    bool bCollectCommodities(uint8_t, int32_t, std::vector<T_StockInfoKeys>& vOut) override {
        vOut.clear();
        vMissing();
        return false;
    }
    int32_t iFsStockItemOf(int32_t iWindow) override {
        // The quote-screen record's first block, through the path layer.
        C_DataSet set;
        const std::string sPath = sWindowSystemFileOf("NQUOSCRN.SET", iWindow);
        if (!bLoadDataSetFile(sPath.c_str(), set, "ZIP")) return -1;
        C_DataSetRow row(set.pFindTable("STK_SCREEN"));
        if (!row.bIsValid()) return -1;
        return row.tGetCell("FS_stock_item").iGetInt16() & 0x0F;
    }

private:
    void vMissing() {
        if (!m_bTraced.exchange(true)) iBugOut(0, "[C_StockListFile] 商品集合與核心清單尚未連接");
    }
    std::atomic<bool> m_bTraced{false};
};

C_BuiltInListServices g_builtIn;
std::atomic<I_StockListServices*> g_stockListServicesP{nullptr};

}  // namespace

I_StockListServices& rStockListServices() {
    I_StockListServices* p = g_stockListServicesP.load(std::memory_order_acquire);
    return p ? *p : g_builtIn;
}
void vSetStockListServices(I_StockListServices* p) { g_stockListServicesP.store(p, std::memory_order_release); }
