/*
 * Serves the navigator's side lists by finding a market-data kernel, asking it for keys or items
 * and copying the answer into the caller's list. Kernels are found by name, key or item through
 * the lookup manager, which is fetched on each call, so a request made before it exists gets false
 * or 0. Futures contracts and sector kinds take other routes, through the record link and the TARN
 * kernel. rNavigatorServices chooses between these built-in services and an installed replacement.
 */
#include "lists/NavigatorServices.h"

#include "decode/IntlDailyData.h"
#include "decode/TypeUnoKernel.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CommoditySet.h"
#include "kernel/ContractName.h"
#include "kernel/CurValueReader.h"
#include "kernel/Kernel.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelLookup.h"
#include "kernel/TARNKernel.h"
#include "lists/KindCode.h"

#include <atomic>
#include <cstring>

namespace {

class C_KernelNavigatorServices : public I_NavigatorServices {
public:
    // The kernels of the program's kernel manager.
    bool bKernelKeys(const std::string& sKernel, const std::string& s1, const std::string& s2,
                     std::vector<T_StockInfoKeys>& v) override {
        // Cleared before the lookup, so a missing kernel leaves no old keys behind. True says only
        // that the kernel was found; the list may still be empty.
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
        // A missing kernel counts as unchanged.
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
        // Unlike in bKernelItemsForItem, an empty list is answered with false here, just like a
        // missing manager.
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
    void vListIntlCodes(int32_t iMap, std::vector<T_IdText>& v) override { ::vListIntlCodes(v, iMap == 1); }
    bool bCommodityKeyFromText(const std::string& sText, T_StockInfoKeys& tOut) override {
        C_Commodity c(sText.c_str());
        if (!c.bIsValid() || !c.pGetKey()) return false;
        // The key is reached through the local c, so its value is copied out and not the pointer.
        tOut = *c.pGetKey();
        return true;
    }
    // Every contract of both futures kernels, its code in the shown form;
    // the first that is the text gives bytes 0-3 of its current record.
    bool bFindContractKey(const std::string& sShownCode, T_StockInfoKeys& tOut) override {
        I_KernelRecordLink* pLink = pKernelRecordLink();
        if (!pLink) return false;
        std::vector<T_StockInfoKeys> vKeys;
        ::bCollectCommodities(vKeys, false, COLLECT_ALL);
        for (const T_StockInfoKeys& k : vKeys) {
            C_ContractName n;
            if (!n.bFind(&k, pLink)) continue;
            char ac[24] = {};
            // strncpy adds no terminator to a code of 20 or more characters; the zeroed rest of
            // the 24 bytes supplies it.
            std::strncpy(ac, n.sGetCode().c_str(), 20);
            // The letter conversion runs only when bToDisplayCode answers false. The text asked
            // for must then equal the result exactly, case included.
            if (!bToDisplayCode(ac, 10, 1)) bConvertLetterCode(ac, 1);
            if (sShownCode != ac) continue;
            C_CurValueReader r;
            // The first match is final: when its record cannot be bound the search ends, and later
            // contracts are not tried.
            if (!r.bBind(&k, pLink)) return false;
            r.vLoad();
            tOut.vClear();
            for (size_t i = 0; i < 4; ++i) {
                const int32_t b = r.iLiveRecordByte(i);
                // Tested before the cast, because a negative answer such as -1 would turn into the
                // plausible byte 255. tOut may be partly filled when this returns false.
                if (b < 0) return false;
                tOut.abyKey[i] = static_cast<uint8_t>(b);
            }
            return true;
        }
        return false;
    }
    void vBuildIntlMarketMap(std::map<std::string, std::string>& m) override { ::vBuildIntlMarketMap(m, true); }
    bool bSectorKernelExists() override { return pSectorKernel() != nullptr; }
    // The kernel's kinds are copied under its lock.
    bool bGetKindList(int32_t iGroup, std::vector<T_SectorKind>& v) override {
        v.clear();
        N_ApKernel::N_Kernel::C_TypeUnoKernel* p = pSectorKernel();
        std::vector<N_ApKernel::N_Kernel::T_KindListRecord> vKinds;
        if (!p || !p->bGetKindList(vKinds, iGroup)) return false;
        for (const auto& r : vKinds) {
            T_SectorKind k;
            // The full 16 bytes are copied, padding included, so both source fields must be at
            // least that wide.
            std::memcpy(k.szText, r.szCode, sizeof k.szText);
            std::memcpy(k.szText2, r.szName, sizeof k.szText2);
            v.push_back(k);
        }
        return true;
    }

private:
    // Null while the TARN kernel does not exist, so callers must test the result.
    static N_ApKernel::N_Kernel::C_TypeUnoKernel* pSectorKernel() {
        return g_pTARNKernel ? N_ApKernel::N_Kernel::pTypeUnoKernelOf(g_pTARNKernel->pKernelOf(N_ApKernel::KR_SECTOR_KIND))
                             : nullptr;
    }
    static N_ApKernel::C_ApKernel* pManager() { return N_ApKernel::pGetLookupManager(); }
    // The pointer refers to the characters of s itself and holds only while the caller's string
    // lives unchanged.
    static const char* pszOrNull(const std::string& s) { return s.empty() ? nullptr : s.c_str(); }
};

C_KernelNavigatorServices g_none;
std::atomic<I_NavigatorServices*> g_navigatorServicesP{nullptr};

}  // namespace

I_NavigatorServices& rNavigatorServices() {
    I_NavigatorServices* p = g_navigatorServicesP.load(std::memory_order_acquire);
    return p ? *p : g_none;
}
// Ownership stays with the caller, who must keep the object alive while a thread may still use the
// reference. Release here and acquire in rNavigatorServices make the finished object visible along
// with its pointer.
void vSetNavigatorServices(I_NavigatorServices* p) { g_navigatorServicesP.store(p, std::memory_order_release); }
