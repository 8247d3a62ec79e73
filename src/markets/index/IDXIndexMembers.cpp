// The member listing of the index kernel's indexes, from the stock name
// table: what the market back-fill and the accessors of the shell read.
#include "markets/index/IDXKernel.h"

#include "decode/IDXKind.h"
#include "decode/NameTableRecords.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "markets/index/IDXKernelEntity.h"

#include <cstring>

namespace N_ApKernel::N_Kernel {

namespace {

constexpr const char* kListedIndexId = "M_010300";
constexpr const char* kOtcIndexId = "M_020300";

// A sector's short name without its closing "類" (walked by Big5 character).
std::string sSectorCategoryName(const std::string& sShortName) {
    static const std::string kClass = "類";
    size_t i = 0, uLast = 0;
    while (i < sShortName.size()) {
        // uLast keeps the start of the last character, so the comparison after the loop cannot
        // begin on the second byte of one. A lead byte at the very end counts as one byte, which
        // keeps the walk inside the string.
        uLast = i;
        i += static_cast<unsigned char>(sShortName[i]) >= 0x81 && i + 1 < sShortName.size() ? 2 : 1;
    }
    if (!sShortName.empty() && sShortName.compare(uLast, std::string::npos, kClass) == 0) return sShortName.substr(0, uLast);
    return sShortName;
}

void vAddMemberRow(const C_StockNameTable& t, int32_t iRow, std::vector<T_StockInfoKeys>& v) {
    const T_StockNameRecord* r = t.pGetRecord(iRow);
    if (!r) return;
    T_StockInfoKeys k;
    vSetCommodityKey(k, r->byKind, r->wCode);
    v.push_back(k);
}

}  // namespace

bool C_IDXKernel::bListIndexMembers(const std::string& sCode, std::vector<T_StockInfoKeys>& vMembers) {
    vMembers.clear();
    std::string sType, sID;
    T_KindAttributes vKind;
    {
        // The kernel's lock covers just the entity's part. The walk through the name table below
        // works on the copies taken here, so the kernel is not held up by it.
        std::lock_guard<std::recursive_mutex> h(m_lock);
        if (!m_pEntity || m_pEntity->iMode() == 2 || !m_pEntity->bFindOwnKind(sCode, sType, vKind)) return false;
        sID = vKind[KA_P];
        if (!m_pEntity->rDy().oFind(sID)) return false;
    }
    const C_StockNameTable* t = pGetStockNameTable();
    // The index is known by now, so a name table not yet loaded gives true with an empty list;
    // false is kept for an index without a record.
    if (!t || !t->bLoaded()) return true;
    if (sID == kListedIndexId || sID == kOtcIndexId) {
        int32_t iFirst = 0, iCount = 0;
        t->pGetKindRange(sID == kOtcIndexId ? 1 : 0, &iFirst, &iCount);
        for (int32_t i = 0; i < iCount; ++i) vAddMemberRow(*t, iFirst + i, vMembers);
        return true;
    }
    const int32_t iMarket = sType == "STKTYPE" ? 0 : sType == "OTCTYPE" ? 1 : -1;
    if (iMarket < 0) return true;  // the other groups' kinds name no category
    const std::string sName = sSectorCategoryName(vKind[KA_SNAME]);
    std::vector<int32_t> vCategories;
    iCollectCategories(iMarket, vCategories, 0);
    for (int32_t iCategory : vCategories) {
        const T_NameCategory* c = t->pCategory(iCategory);
        // The length is bounded by the array, so a name that fills it without a closing zero is
        // still read correctly.
        if (!c || std::string(c->szName, ::strnlen(c->szName, sizeof c->szName)) != sName) continue;
        std::vector<int32_t> vRows;
        t->iCollectByCategoryBit(iCategory, vRows);
        for (int32_t iRow : vRows) vAddMemberRow(*t, iRow, vMembers);
        // The first category of that name settles the list; going on would add the stocks of a
        // second one of the same name.
        break;
    }
    return true;
}

}  // namespace N_ApKernel::N_Kernel
