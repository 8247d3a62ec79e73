#pragma once
// The warrant record layout: 57 named fields over the 389-byte warrant row.
// Fields 0 to 47 are the listed layout's fields 0 to 47 (same names, types
// and computations), except that the best orders are read from the row's
// own best-five block and the trend knows no extended trading; 48 to 56 are
// the underlying stock, the expiry date and five status fields.
#include "markets/stock/StockKernelACurStatusStructInfo.h"

#include <cstdint>
#include <string>

namespace N_ApKernel::N_Kernel {

class C_StockKernelCCurStatusStructInfo : public C_StockKernelACurStatusStructInfo {
public:
    static constexpr int kFieldCount = 57;
    using C_Listed = C_StockKernelACurStatusStructInfo;

    // A warrant field computed as the listed field of the same name where
    // the two agree; iIndex is the warrant field.
    struct T_StructItemPrepareTableInt32 : C_Listed::T_StructItemPrepareTableInt32 {
        T_StructItemPrepareTableInt32(int iIndex, const char* pszName, const char* pszType);
        int32_t iGetInt32(T_Data* pData) override;
        std::string sGetString(T_Data* pData, const std::string& sText) override;
        bool bUpdateColumn(T_Data* pData, C_DataSetTable* pTable) override;
        int m_iWarrantIndex;
    };
    struct T_BestBuyItem : T_StructItemPrepareTableInt32 {
        T_BestBuyItem(int iIndex, const char* pszName, const char* pszType, int iLevel)
            : T_StructItemPrepareTableInt32(iIndex, pszName, pszType), m_iLevel(iLevel) {}
        int32_t iGetInt32(T_Data* pData) override;
        int m_iLevel;
    };
    struct T_BestSellItem : T_StructItemPrepareTableInt32 {
        T_BestSellItem(int iIndex, const char* pszName, const char* pszType, int iLevel)
            : T_StructItemPrepareTableInt32(iIndex, pszName, pszType), m_iLevel(iLevel) {}
        int32_t iGetInt32(T_Data* pData) override;
        int m_iLevel;
    };
    // Names and codes, the session table, the underlying stock and the expiry.
    struct T_PlainItem : C_Listed::T_PlainItem {
        using C_Listed::T_PlainItem::T_PlainItem;
        std::string sGetString(T_Data* pData, const std::string& sText) override;
    };

    C_StockKernelCCurStatusStructInfo();

    // Level iLevel of a side of the row's own best-five block (sells follow
    // the b buys); 0 when the level is absent.
    static int32_t iRowLevel(const uint8_t* pRow, bool bBuy, int iLevel, bool bVolume);
    // The warrant's underlying stock in the name table: code text and name;
    // false without table, warrant or link.
    static bool bUnderlying(uint16_t wCode, std::string& sCode, std::string& sName);
};

}  // namespace N_ApKernel::N_Kernel
