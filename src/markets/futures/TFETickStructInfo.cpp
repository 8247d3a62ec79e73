/*
 * Turns tick rows into the values of a nine-column layout, one integer per column and row. The
 * constructor registers one item per column, and an item decides at read time where its value
 * lies: in an order buy/sell tick when the data's kind says so, otherwise in a plain tick of one
 * of two store types. A column that the tick at hand does not carry reads 0, which lets one layout
 * serve both kinds.
 */
#include "markets/futures/TFETickStructInfo.h"

#include "markets/futures/RouteIndexTickData.h"
#include "markets/futures/TFETickData.h"

#include <memory>

namespace N_ApKernel::N_Kernel {

namespace {

constexpr int32_t kTFETickStructInfoTimeShift = 46800;

// A time below the shift gives 0, not a negative number: 50400 becomes 3600, 46800 becomes 0 and
// 100 becomes 0.
int32_t iTime(int32_t t) { return t > kTFETickStructInfoTimeShift - 1 ? t - kTFETickStructInfoTimeShift : 0; }

// The order must match kNames in the constructor, which casts the name's index to this enum.
enum E_Field { TF_TIME, TF_BID, TF_ASK, TF_DEAL, TF_VOLUME, TF_BUY_ORDERS, TF_SELL_ORDERS, TF_BUY_VOLUME, TF_SELL_VOLUME };

struct T_TFETickItem : N_ApKernel::T_TickStructItem {
    T_TFETickItem(const char* pszName, E_Field eField) : T_TickStructItem(pszName, "Int32"), m_eField(eField) {}
    int32_t iGetInt32(N_ApKernel::T_TickData* pData, int iRow) override {
        if (!pData) return 0;
        if (pData->sGetTickKind() == kszOrderBuySellTicks) {
            auto* d = dynamic_cast<I_TFEOrderTicks*>(pData);
            if (!d) return 0;
            const NTick::NKernel::T_FutOrdBuySellTick& t = d->rOrderTickAt(iRow);
            switch (m_eField) {
            case TF_TIME: return iTime(t.lTime);
            case TF_BUY_ORDERS: return t.lBuyOrders;
            case TF_SELL_ORDERS: return t.lSellOrders;
            case TF_BUY_VOLUME: return t.lBuyLots;
            case TF_SELL_VOLUME: return t.lSellLots;
            default: return 0;
            }
        }
        // p stays null when the data is neither of the two plain tick types, and the column then
        // reads 0.
        const NTick::NKernel::T_ComboTick* p = nullptr;
        if (auto* d = dynamic_cast<T_TFETickData*>(pData)) p = &d->rTickAt(iRow);
        else if (auto* r = dynamic_cast<T_RouteIndexTickData*>(pData)) p = &r->rTickAt(iRow);
        if (!p) return 0;
        const NTick::NKernel::T_ComboTick& t = *p;
        switch (m_eField) {
        case TF_TIME: return iTime(t.lTime);
        case TF_BID: return t.lBid;
        case TF_ASK: return t.lAsk;
        case TF_DEAL: return t.lDeal;
        case TF_VOLUME: return t.lVolume;
        default: return 0;
        }
    }
    E_Field m_eField;
};

}  // namespace

C_TFETickStructInfo::C_TFETickStructInfo() {
    const char* const kNames[kItemCount] = {"時間", "委買價", "委賣價", "成交價", "成交量",
                                            "累計委買筆數", "累計委賣筆數", "累計委買口數", "累計委賣口數"};
    for (int i = 0; i < kItemCount; ++i) iAddItem(std::make_unique<T_TFETickItem>(kNames[i], static_cast<E_Field>(i)));
}

}  // namespace N_ApKernel::N_Kernel
