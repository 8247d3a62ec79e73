#pragma once
// The listed-stock record layout: 154 named fields over the 389-byte status
// row, the shared best-five store, the dynamic commodity table, the special
// stock table, the name table, the trade date and the derived data. Field
// indexes are stable; callers may keep them.
//
// The fields are described by one table (name, type word, item class)
// rather than 154 item classes: the items of one class differ only in
// their index, which selects the value.
#include "kernel/CurStatusStructInfo.h"

#include <cstdint>
#include <string>

class C_DyCommodityTable;

namespace N_ApKernel::N_Kernel {

// The trading-halt state of a code's dynamic record: field 219, 0 without
// record or field.
int32_t iHaltState(C_DyCommodityTable* pDy, const std::string& sCode);
// Its text with the time of field 217 (state 1) or 218 (2, 3) as hh:mm:ss;
// empty for another state; sText without record, state or time.
std::string sHaltText(C_DyCommodityTable* pDy, const std::string& sCode, const std::string& sText);
// A "Table" field's session: one row of "開盤時間" and "收盤時間".
void vFillSessionTable(C_DataSetTable& tTable, int32_t iOpen, int32_t iClose);

struct T_StockKernelACurStatusData;

// What tells the listed layout from its OTC twin.
struct T_StockLayoutRules {
    bool bTrialMark = true;              // fields 6 and 7 answer the trial-value query
    int32_t iDefaultNameColour = 0x00FFFF;
};

class C_StockKernelACurStatusStructInfo : public N_ApKernel::C_CurStatusStructInfo {
public:
    static constexpr int kFieldCount = 154;

    // An integer field: INT32 snapshot column, and the trial tests.
    struct T_StructItemPrepareTableInt32 : N_ApKernel::T_StructItemPrepareTableInt32 {
        T_StructItemPrepareTableInt32(int iIndex, const char* pszName, const char* pszType)
            : N_ApKernel::T_StructItemPrepareTableInt32(pszName, pszType), m_iIndex(iIndex) {}
        int32_t iGetInt32(T_Data* pData) override;
        double dGetDouble(T_Data* pData) override;
        std::string sGetString(T_Data* pData, const std::string& sText) override;
        void vGetTable(T_Data* pData, C_DataSetTable& tTable) override;
        void vPrepareColumn(C_DataSetTable* pTable) override;
        bool bUpdateColumn(T_Data* pData, C_DataSetTable* pTable) override;
        int32_t iGetMark(T_Data* pData) override;
        bool bValueTest(T_Data* pData);
        bool bStateTest(T_Data* pData);
        bool bDelayedOpenTest(T_Data* pData);
        int iGetIndex() const { return m_iIndex; }
        // Stores the trial state in the snapshot's hidden column of the
        // field; true when it differs from the one stored before.
        bool bSwapTrialMark(C_DataSetTable* pTable, int32_t iState) const;

    protected:
        const T_StockLayoutRules& rRules() const;
        int m_iIndex;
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
    // Names, codes and the values derived straight from the item base.
    struct T_PlainItem : N_ApKernel::T_CurStatusStructItem {
        T_PlainItem(int iIndex, const char* pszName, const char* pszType)
            : T_CurStatusStructItem(pszName, pszType), m_iIndex(iIndex) {}
        std::string sGetString(T_Data* pData, const std::string& sText) override;
        double dGetDouble(T_Data* pData) override;
        void vGetTable(T_Data* pData, C_DataSetTable& tTable) override;
        void vPrepareColumn(C_DataSetTable* pTable) override;
        bool bUpdateColumn(T_Data* pData, C_DataSetTable* pTable) override;
        int m_iIndex;
    };

    explicit C_StockKernelACurStatusStructInfo(const T_StockLayoutRules& tRules = T_StockLayoutRules());
    const T_StockLayoutRules& rRules() const { return m_tRules; }
    // Display name and type word of field i (0 to kFieldCount - 1).
    static const char* pszFieldName(int i);
    static const char* pszFieldType(int i);

    // The best-five block of a kind word (150 for 0, 5, 254; 148 for 1, 6,
    // 253; 164 for 2, 251, 252); -1 for a kind without one. The entry starts
    // 2 bytes after the block.
    static int32_t iBest5Block(uint16_t wKind);
    // The row's own best-five totals: buy and sell volume (unsigned sums).
    static bool bRowBookTotals(const uint8_t* pRow, uint32_t& uBuy, uint32_t& uSell, int32_t* piBuyLevels = nullptr,
                               int32_t* piSellLevels = nullptr);
    // The shared store's level k of a side; 0 when absent.
    static int32_t iStoreLevel(const uint8_t* pRow, bool bBuy, int iLevel, bool bVolume);

protected:
    // A layout that builds its own items over the listed ones.
    struct T_OwnItems {};
    C_StockKernelACurStatusStructInfo(const T_StockLayoutRules& tRules, T_OwnItems) : m_tRules(tRules) {}

private:
    T_StockLayoutRules m_tRules;
};

// The OTC layout: the same fields; fields 6 and 7 answer no trial mark, the
// default name colour is green; which trial test creates "##TSE" field 234
// is the OTC record handle's.
class C_StockKernelBCurStatusStructInfo : public C_StockKernelACurStatusStructInfo {
public:
    C_StockKernelBCurStatusStructInfo() : C_StockKernelACurStatusStructInfo(tRules()) {}
    static T_StockLayoutRules tRules() {
        T_StockLayoutRules t;
        t.bTrialMark = false;
        t.iDefaultNameColour = 0x00FF00;
        return t;
    }
};

}  // namespace N_ApKernel::N_Kernel
