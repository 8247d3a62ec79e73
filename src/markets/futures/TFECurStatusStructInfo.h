#pragma once
// The 67-item record layout of the TAIEX-futures view "台指" over
// T_TFECurStatusData. Items 0-56 are the futures store's items of the same
// index, read through the store's layout, except where the view differs:
// the name rule, the trial-matching values that show while the contract's
// commodity is in trial matching (市場狀態 試撮) or in the no-cancel phase
// (禁刪), the exchange ID, and the data-set writes of 最後成交時間 and
// 小數位數. Items 57-66 are the view's own (交易日 .. 合約名稱).
#include "kernel/CurStatusStructInfo.h"
#include "markets/futures/RouteIndexCurStatusStructInfo.h"

#include <cstdint>
#include <memory>
#include <string>

class C_DataSetTable;
class C_DyCommodityTable;
class L_FutOpenCloseTable;
struct T_StockInfoKeys;

namespace N_ApKernel::N_Kernel {

class C_RouteIndexKernel;
class C_TFEKernelEntity;

// The market states of a commodity's 市場狀態 (dynamic field 233).
// The columns of 開收盤時間.
constexpr const char* kHoursDay = "交易日";
constexpr const char* kHoursCount = "交易日盤別";
constexpr const char* kHoursSameDay = "同日範圍";
constexpr const char* kHoursOpen = "開盤時間";
constexpr const char* kHoursClose = "收盤時間";

enum E_TFEMarketState : int32_t { TFE_STATE_NONE = 0, TFE_STATE_NO_CANCEL = 1, TFE_STATE_TRIAL = 2, TFE_STATE_HALT = 3 };

// 名稱 of the view: "%s近"/"%s遠" for pseudo keys, "%s%02d" for months 1-12
// whether or not the commodity has a name-table row; at most 49 bytes.
std::string sTFEName(const T_StockInfoKeys& tKey, const uint8_t* pRow);

class C_TFECurStatusStructInfo : public N_ApKernel::C_CurStatusStructInfo {
public:
    static constexpr int kFieldCount = 67;

    // Either pointer may be null: the items then answer 0 and empty texts
    // where they need the store.
    C_TFECurStatusStructInfo(C_TFEKernelEntity* pEntity, C_RouteIndexKernel* pStore, const T_FutureNameTable* pNames);
    ~C_TFECurStatusStructInfo() override;

    // Item 51, 開收盤時間: its table and its change test (TFECurStatusStructInfo.cpp).
    struct T_Item51;

    C_TFEKernelEntity* pEntity() const { return m_pEntity; }
    // The store's dynamic records, fetched once through the entity.
    C_DyCommodityTable* pDyCommodityTable();
    // The market state of the data object's commodity (record
    // "%02X/%04X/00" of its kind and code word): 2 試撮, 1 禁刪, 3 暫停,
    // else 0.
    int32_t iMarketState(N_ApKernel::T_Data* pData);
    // 試撮 or 禁刪.
    bool bIsTrialMatching(N_ApKernel::T_Data* pData) { const int32_t i = iMarketState(pData); return i == 1 || i == 2; }
    // 開收盤時間 of a data object: rows of 交易日, 交易日盤別, 同日範圍,
    // 開盤時間 and 收盤時間 (seconds) from the session row's period lists,
    // else from the open/close table (shifted by the roll exceptions for
    // the near pseudo key on the first trading day after a roll).
    void vFillTradingHours(N_ApKernel::T_Data* pData, C_DataSetTable& tTable);
    // The store's open/close table, fetched once through the entity.
    L_FutOpenCloseTable* pOpenCloseTable();
    // The store's layout, whose items answer the items "as the store".
    C_RouteIndexCurStatusStructInfo& rStoreLayout() { return *m_pStoreLayout; }

private:
    C_TFEKernelEntity* m_pEntity;
    C_DyCommodityTable* m_pDy = nullptr;
    L_FutOpenCloseTable* m_pOpenClose = nullptr;
    std::unique_ptr<C_RouteIndexCurStatusStructInfo> m_pStoreLayout;
};

}  // namespace N_ApKernel::N_Kernel
