#pragma once
// The 57-item record layout of the futures store's contracts ("名稱" ..
// "期交所ID") over T_RouteIndexCurStatusData, and the naming rules that
// give contracts and near/far pseudo keys their names and input codes.
#include "kernel/CurStatusStructInfo.h"

#include <cstdint>
#include <string>
#include <vector>

class L_FutOpenCloseTable;
struct T_StockInfoKeys;

namespace N_ApKernel::N_Kernel {

class C_RouteIndexKernel;

#pragma pack(push, 1)
// One row of the futures name table: kind, code word, code text.
struct T_FutureNameRow {
    uint8_t byKind;
    uint16_t wCode;
    char szCode[14];
};
static_assert(sizeof(T_FutureNameRow) == 17);
#pragma pack(pop)

using T_FutureNameTable = std::vector<T_FutureNameRow>;

constexpr uint8_t kNearPseudoMonth = 0xFF;
constexpr uint8_t kFarPseudoMonth = 0xFE;

// The display name of item i of the store's layout and the row position
// its value lies at (-1: not a row value, or i out of range).
const char* pszRouteIndexItemName(int i);
int32_t iRouteIndexItemAt(int i);

// 名稱 and 輸入碼 of a row as the key names it (at most 31 bytes each).
std::string sRouteIndexName(const T_StockInfoKeys& tKey, const uint8_t* pRow, const T_FutureNameTable* pNames);
std::string sRouteIndexInputCode(const T_StockInfoKeys& tKey, const uint8_t* pRow, const T_FutureNameTable* pNames);
// The views' rules. 摩根's 名稱: "%s近"/"%s遠" for pseudo keys, "%s%1d-%02d"
// for months 1-12 of every commodity, else the plain name. 國際金融's
// 名稱: the same for any month nibble 1-15; its 輸入碼: the code text, the
// last two bytes "@N"/"@F" for a near/far pseudo key when it is longer
// than 2 bytes. The name table plays no part in them.
std::string sTWIName(const T_StockInfoKeys& tKey, const uint8_t* pRow, const T_FutureNameTable* pNames);
std::string sInterFinanceName(const T_StockInfoKeys& tKey, const uint8_t* pRow, const T_FutureNameTable* pNames);
std::string sInterFinanceInputCode(const T_StockInfoKeys& tKey, const uint8_t* pRow, const T_FutureNameTable* pNames);

class C_RouteIndexCurStatusStructInfo : public N_ApKernel::C_CurStatusStructInfo {
public:
    static constexpr int kFieldCount = 57;

    // 名稱 or 輸入碼 of a row as the key names it.
    using T_NameRule = std::string (*)(const T_StockInfoKeys&, const uint8_t*, const T_FutureNameTable*);

    // pKernel gives the open/close table of 開收盤時間 (null: none).
    C_RouteIndexCurStatusStructInfo(C_RouteIndexKernel* pKernel, const T_FutureNameTable* pNames);

    const T_FutureNameTable* pNames() const { return m_pNames; }
    // The kernel's table, taken once and kept.
    L_FutOpenCloseTable* pOpenCloseTable();
    C_RouteIndexKernel* pKernel() const { return m_pKernel; }
    std::string sName(const T_StockInfoKeys& tKey, const uint8_t* pRow) const { return m_fnName(tKey, pRow, m_pNames); }
    std::string sInputCode(const T_StockInfoKeys& tKey, const uint8_t* pRow) const {
        return m_fnInputCode(tKey, pRow, m_pNames);
    }

protected:
    // The views' layouts: the first iItems items ("名稱" .. "開收盤時間"
    // at most) with their own naming rules; they add their own after.
    C_RouteIndexCurStatusStructInfo(C_RouteIndexKernel* pKernel, const T_FutureNameTable* pNames, int iItems,
                                    T_NameRule fnName, T_NameRule fnInputCode);

private:
    C_RouteIndexKernel* m_pKernel;
    T_NameRule m_fnName;
    T_NameRule m_fnInputCode;
    L_FutOpenCloseTable* m_pOpenClose = nullptr;
    const T_FutureNameTable* m_pNames;
};

}  // namespace N_ApKernel::N_Kernel
