/*
 * Builds the 57 field items of the warrant record and computes those that differ from the listed
 * layout. The constructor picks an item class by field number. Each item keeps its warrant number,
 * and the ones built on the listed integer item also pass a listed number to their base, so shared
 * fields run the listed code. Best orders are decoded straight from the row's own block, and the
 * underlying stock is found through the name table. The items hold no market data: every value is
 * read from the row behind the T_Data passed in.
 */
#include "markets/stock/StockKernelCCurStatusStructInfo.h"

#include "decode/NameTableRecords.h"
#include "decode/StockNameLookup.h"
#include "decode/StockNameTable.h"
#include "markets/stock/StockKernelACurStatusData.h"

#include <cstring>
#include <memory>
#include <vector>

namespace N_ApKernel::N_Kernel {

namespace {

using T_CRow = T_StockKernelACurStatusData;
using C_CInfo = C_StockKernelCCurStatusStructInfo;

struct T_OwnField {
    const char* pszName;
    const char* pszType;
    // Entries with -1 are built as T_PlainItem, so iListedIndex never hands -1 to the listed
    // integer item.
    int iListed;  // the listed field it computes as; -1 none
};

// Fields 48 to 56.
const T_OwnField kOwnFields[] = {
    {"標的股代碼", "String", -1}, {"標的股名稱", "String", -1}, {"到期日", "String", -1},
    {"股名字體色", "Int32", 51},  {"股名背景色", "Int32", 52},  {"買賣盤狀態", "Int32", 54},
    {"漲跌停狀態", "Int32", 55},  {"內外盤狀態", "Int32", 58},  {"試撮合狀態", "Int32", 59},
};

// Fields below 48 keep their number. Field 53 is entry 5 of kOwnFields and computes as listed
// field 54.
int iListedIndex(int i) { return i < 48 ? i : kOwnFields[i - 48].iListed; }

T_CRow* pCRowOf(T_Data* p) { return static_cast<T_CRow*>(p); }

uint16_t wCRow16(const uint8_t* pRow, int32_t iOffset) {
    uint16_t w;
    std::memcpy(&w, pRow + iOffset, 2);
    return w;
}

std::string sField(const char* p, size_t n) { return std::string(p, strnlen(p, n)); }

// The warrant's row in the name table, -1 without one.
int32_t iNameRow(uint16_t wCode) { return iFindStockRowByKindCode(2, wCode); }

}  // namespace

C_StockKernelCCurStatusStructInfo::C_StockKernelCCurStatusStructInfo()
    : C_Listed(C_StockKernelBCurStatusStructInfo::tRules(), T_OwnItems{}) {
    // Items are added in field order, so the loop index is the field number throughout.
    for (int i = 0; i < kFieldCount; ++i) {
        const char* pszName = i < 48 ? C_Listed::pszFieldName(i) : kOwnFields[i - 48].pszName;
        const char* pszType = i < 48 ? C_Listed::pszFieldType(i) : kOwnFields[i - 48].pszType;
        std::unique_ptr<N_ApKernel::T_CurStatusStructItem> p;
        // For the best orders the remainder gives the level: field 22 is (22 - 15) % 5, level 2 of
        // the buys. Fields 45 and 46 share the sell class, but their integer value is 0.
        if (i <= 2 || i == 41 || (i >= 48 && i <= 50))
            p = std::make_unique<T_PlainItem>(i, pszName, pszType);
        else if (i >= 15 && i <= 24)
            p = std::make_unique<T_BestBuyItem>(i, pszName, pszType, (i - 15) % 5);
        else if ((i >= 25 && i <= 34) || i == 45 || i == 46)
            p = std::make_unique<T_BestSellItem>(i, pszName, pszType, i <= 34 ? (i - 25) % 5 : 0);
        else
            p = std::make_unique<T_StructItemPrepareTableInt32>(i, pszName, pszType);
        iAddItem(std::move(p));
    }
}

// The header byte holds the buy count in bits 1 to 3 and the sell count in bits 5 to 7; 0xAA gives
// 5 and 5. Pairs are 8 bytes, price then volume, so the volume of sell level 0 is then at block +
// 3 + 40 + 4. A null row or a class without a block reads as 0.
int32_t C_CInfo::iRowLevel(const uint8_t* pRow, bool bBuy, int iLevel, bool bVolume) {
    if (!pRow) return 0;
    const int32_t iBlock = iBest5Block(wCRow16(pRow, T_CRow::kClassWord));
    if (iBlock < 0) return 0;
    const uint8_t byHeader = pRow[iBlock + 2];
    const int b = byHeader >> 1 & 7, s = byHeader >> 5 & 7;
    if (bBuy ? iLevel >= b : iLevel >= s) return 0;
    const int iPair = bBuy ? iLevel : b + iLevel;
    // Counts from the server are unchecked: a pair past the block's ten
    // or past the row is absent.
    const int32_t iAt = iBlock + 3 + 8 * iPair + (bVolume ? 4 : 0);
    if (iPair >= 10 || iAt + 4 > T_CRow::kRowSize) return 0;
    int32_t v;
    std::memcpy(&v, pRow + iAt, 4);
    return v;
}

// Both texts are cleared first, so a false return leaves them empty. The first stock of the
// collected group is taken.
bool C_CInfo::bUnderlying(uint16_t wCode, std::string& sCode, std::string& sName) {
    sCode.clear();
    sName.clear();
    const C_StockNameTable* t = pGetStockNameTable();
    const int32_t iRow = iNameRow(wCode);
    std::vector<int32_t> v;
    if (!t || iRow < 0 || iCollectGroupB(iRow, v) <= 0 || v.empty()) return false;
    const T_StockNameRecord* p = t->pGetRecord(v.front());
    if (!p) return false;
    sCode = sField(p->szCode, sizeof p->szCode);
    sName = sField(p->szName, sizeof p->szName);
    // A record without a name falls back to the text of up to 7 bytes that starts at byLinkKind.
    if (sName.empty()) sName = sField(reinterpret_cast<const char*>(&p->byLinkKind), 7);
    return true;
}

C_CInfo::T_StructItemPrepareTableInt32::T_StructItemPrepareTableInt32(int iIndex, const char* pszName,
                                                                     const char* pszType)
    : C_Listed::T_StructItemPrepareTableInt32(iListedIndex(iIndex), pszName, pszType), m_iWarrantIndex(iIndex) {}

int32_t C_CInfo::T_StructItemPrepareTableInt32::iGetInt32(T_Data* pData) {
    switch (m_iWarrantIndex) {
        case 40: {
            // No extended trading for warrants: bits 3 read as none.
            if (!pData || !pCRowOf(pData)->pGetRow()) return 0;
            // Status 1 (falling) gives 2 and status 2 (rising) gives 1; sGetString tests the raw
            // status, not this value.
            static const int32_t kTrend[4] = {0, 2, 1, 0};
            return kTrend[pCRowOf(pData)->pGetRow()[T_CRow::kPacket6Status] & 3];
        }
        case 51: return 0xFFFFFF;
        case 52: return 0;
        default: return C_Listed::T_StructItemPrepareTableInt32::iGetInt32(pData);
    }
}

std::string C_CInfo::T_StructItemPrepareTableInt32::sGetString(T_Data* pData, const std::string& sText) {
    switch (m_iWarrantIndex) {
        case 40: {
            if (!pData || !pCRowOf(pData)->pGetRow()) return sText;
            const int t = pCRowOf(pData)->pGetRow()[T_CRow::kPacket6Status] & 3;
            return t == 1 ? "趨跌" : t == 2 ? "趨漲" : "";
        }
        case 56: return pData && bStateTest(pData) ? "試撮合" : "";
        default: return C_Listed::T_StructItemPrepareTableInt32::sGetString(pData, sText);
    }
}

bool C_CInfo::T_StructItemPrepareTableInt32::bUpdateColumn(T_Data* pData, C_DataSetTable* pTable) {
    switch (m_iWarrantIndex) {
        // Both colours are constants, so they never count as changed.
        case 51: case 52: return false;
        case 56:
            // A new state is recorded and reported as a change; the value
            // follows with the next write.
            if (bSwapTrialMark(pTable, bStateTest(pData) ? 1 : 0)) return true;
            return bWriteToDataSet(iGetInt32(pData), pTable);
        default: return C_Listed::T_StructItemPrepareTableInt32::bUpdateColumn(pData, pTable);
    }
}

int32_t C_CInfo::T_BestBuyItem::iGetInt32(T_Data* pData) {
    if (!pData) return 0;
    // Fields 15 to 19 ask for prices and 20 to 24 for volumes of the same levels.
    return iRowLevel(pCRowOf(pData)->pGetRow(), true, m_iLevel, m_iWarrantIndex >= 20);
}

int32_t C_CInfo::T_BestSellItem::iGetInt32(T_Data* pData) {
    if (!pData || m_iWarrantIndex > 34) return 0;
    return iRowLevel(pCRowOf(pData)->pGetRow(), false, m_iLevel, m_iWarrantIndex >= 30);
}

std::string C_CInfo::T_PlainItem::sGetString(T_Data* pData, const std::string& sText) {
    if (m_iIndex < 48) return C_Listed::T_PlainItem::sGetString(pData, sText);
    if (!pData || !pCRowOf(pData)->pGetRow()) return sText;
    const uint16_t wCode = wCRow16(pCRowOf(pData)->pGetRow(), T_CRow::kCodeWord);
    if (m_iIndex == 50) {
        char sz[20] = {};
        iGetStockTags(iNameRow(wCode), sz);
        return sz;
    }
    std::string sCode, sName;
    // The result can be ignored, because a failed lookup leaves both strings empty.
    bUnderlying(wCode, sCode, sName);
    return m_iIndex == 48 ? sCode : sName;
}

}  // namespace N_ApKernel::N_Kernel
