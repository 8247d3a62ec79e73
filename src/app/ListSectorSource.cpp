#include "app/ListSectorSource.h"

#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "foundation/StockInfoKeys.h"
#include "kernel/StockNameDirectory.h"
#include "lists/KindCode.h"

#include <algorithm>
#include <cstring>

namespace {

std::string sField(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

const C_StockNameTable* pLoadedTable() {
    const C_StockNameTable* t = pGetStockNameTable();
    return t && t->bLoaded() ? t : nullptr;
}

class C_ListSectorSource : public I_SectorSource {
public:
    bool bHasNameTable() override { return pLoadedTable() != nullptr; }
    int32_t iCollectCategories(int32_t iType, std::vector<int32_t>& v) override {
        return ::iCollectCategories(iType, v, 0);
    }
    bool bGetCategory(int32_t iCategory, std::string& sCode, std::string& sName) override {
        const C_StockNameTable* t = pLoadedTable();
        const T_NameCategory* p = t && iCategory >= 0 && iCategory < t->iCategoryCount() ? t->pCategory(iCategory)
                                                                                       : nullptr;
        if (!p) return false;
        sCode = sField(p->szCode, sizeof p->szCode);
        sName = sField(p->szName, sizeof p->szName);
        return true;
    }
    int32_t iCollectByCategoryBit(int32_t iCategory, std::vector<int32_t>& v) override {
        v.clear();
        const C_StockNameTable* t = pLoadedTable();
        return t ? t->iCollectByCategoryBit(iCategory, v) : 0;
    }
    // The master table: the old kinds' rows one kind after the other.
    int32_t iMasterRowCount() override {
        int32_t n = 0;
        for (int32_t k = 0; k < 8; ++k) n += std::max<int32_t>(0, iGetOldKindCount(k));
        return n;
    }
    std::string sMasterRowCode(int32_t iRow) override {
        for (int32_t k = 0; k < 8 && iRow >= 0; ++k) {
            const int32_t n = std::max<int32_t>(0, iGetOldKindCount(k));
            if (iRow < n) {
                N_ApKernel::I_StockNameDirectory& d = N_ApKernel::rStockNameDirectory();
                N_ApKernel::T_NameEntry e;
                return d.bGetOldByKindRow(k, iRow, e) ? e.sCode : d.sCodeByKindRow(k, iRow);
            }
            iRow -= n;
        }
        return std::string();
    }
};

C_ListSectorSource g_source;

}  // namespace

void vInstallListSectorSource(bool bInstall) { vSetSectorSource(bInstall ? &g_source : nullptr); }
