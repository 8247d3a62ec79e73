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

// 名稱 and 輸入碼 of a row as the key names it (at most 31 bytes each).
std::string sRouteIndexName(const T_StockInfoKeys& tKey, const uint8_t* pRow, const T_FutureNameTable* pNames);
std::string sRouteIndexInputCode(const T_StockInfoKeys& tKey, const uint8_t* pRow, const T_FutureNameTable* pNames);

class C_RouteIndexCurStatusStructInfo : public N_ApKernel::C_CurStatusStructInfo {
public:
    static constexpr int kFieldCount = 57;

    // pKernel gives the open/close table of 開收盤時間 (null: none).
    C_RouteIndexCurStatusStructInfo(C_RouteIndexKernel* pKernel, const T_FutureNameTable* pNames);

    const T_FutureNameTable* pNames() const { return m_pNames; }
    // The kernel's table, taken once and kept.
    L_FutOpenCloseTable* pOpenCloseTable();

private:
    C_RouteIndexKernel* m_pKernel;
    L_FutOpenCloseTable* m_pOpenClose = nullptr;
    const T_FutureNameTable* m_pNames;
};

}  // namespace N_ApKernel::N_Kernel
