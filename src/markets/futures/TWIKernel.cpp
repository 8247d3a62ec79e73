/*
 * Presents the futures store as the market "摩根" by adding four computed columns to the store's
 * layout and registering the hooks that create, start and clear the kernel. The added items take
 * the row from the data object they are given and work out their value at each read; only the
 * basis goes back to the store, for a second row. A clear changes nothing here and is passed on as
 * a broadcast.
 */
#include "markets/futures/TWIKernel.h"

#include "kernel/FutureRow.h"
#include "decode/SecondsCount.h"
#include "foundation/Channel.h"
#include "foundation/DataSetTable.h"
#include "kernel/CurStatusStructItem.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelLink.h"
#include "kernel/MisQuoteRecord.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/TFETickData.h"

#include <cstring>
#include <memory>
#include <string>

namespace N_ApKernel::N_Kernel {

namespace {

// Gives null for a null pointer and for data of another type, so callers test the result before
// they read the row.
const uint8_t* pTWIKernelRowOf(N_ApKernel::T_Data* p) {
    auto* d = dynamic_cast<T_RouteIndexCurStatusData*>(p);
    return d ? d->m_pRow : nullptr;
}

// "期交所ID": the row's exchange id text.
struct T_ExchangeIdItem : N_ApKernel::T_CurStatusStructItem {
    T_ExchangeIdItem() : T_CurStatusStructItem("期交所ID", N_ApKernel::kszTypeString) {}
    std::string sGetString(N_ApKernel::T_Data* pData, const std::string&) override {
        const uint8_t* r = pTWIKernelRowOf(pData);
        // The length stops at 7 bytes, so an id with no terminating zero among them is cut there
        // and the read does not run on.
        return r ? std::string(N_FutureRow::pszExchangeId(r), strnlen(N_FutureRow::pszExchangeId(r), 7)) : "";
    }
};

enum E_Extra { EX_TRADE_DAY, EX_BASIS, EX_INOUT };

// One class serves three columns, with m_e choosing the calculation. The text form is the decimal
// text of iGetInt32; the table form differs for the trade day.
struct T_ExtraItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    T_ExtraItem(const char* pszName, E_Extra e, C_RouteIndexKernel* pStore)
        : T_StructItemPrepareTableInt32(pszName, N_ApKernel::kszTypeInt32), m_e(e), m_pStore(pStore) {}

    int32_t iGetInt32(N_ApKernel::T_Data* pData) override {
        const uint8_t* r = pTWIKernelRowOf(pData);
        if (!r) return 0;
        switch (m_e) {
        case EX_TRADE_DAY: {
            // The last trade's year with the row's trade month and day, at
            // midnight, on the layout's time base.
            const int32_t t = N_FutureRow::iValue(r, MF_LAST_TIME) < 46800 ? 46800 : N_FutureRow::iValue(r, MF_LAST_TIME);
            // A last trade time below 46800, such as the 0 of a row without a trade, was raised to
            // 46800 above, so the conversion still has a time to take a year from.
            T_PacketDate d;
            T_PacketTime tm;
            vSecondsToDateTime(t, d, tm);
            d.byMonth = N_FutureRow::byTradeMonth(r);
            d.byDay = N_FutureRow::byTradeDay(r);
            tm.byHour = tm.byMinute = tm.bySecond = tm.byHundredths = 0;
            return static_cast<int32_t>(lDateTimeToSeconds(d, tm) - 46800);
        }
        case EX_BASIS: {
            // Against the commodity row (month code 0) of the same product.
            auto* d = dynamic_cast<T_RouteIndexCurStatusData*>(pData);
            // d cannot be null here, because r came from the same cast and was tested. Only bytes
            // 1 to 3 of the key are copied; the others keep what a new T_StockInfoKeys holds.
            T_StockInfoKeys k;
            std::memcpy(k.abyKey + 1, d->m_tKey.abyKey + 1, 3);
            uint8_t a[kFutureRowSize];
            // The base row is copied into a local buffer. Without a store, or when the copy fails,
            // the basis reads 0.
            if (!m_pStore || !m_pStore->bCopyCurStatus(k, a)) return 0;
            const int32_t iOwn = N_FutureRow::iValue(r, MF_PRICE), iBase = N_FutureRow::iValue(a, MF_PRICE);
            // Both prices must be present: 17050 against 17000 gives 50, but 17050 against a
            // missing price gives 0 and not 17050.
            return iOwn == 0 || iBase == 0 ? 0 : iOwn - iBase;
        }
        // EX_INOUT has no case of its own and lands here. State 12 reads 2, state 15 reads 1 and
        // the rest read 0.
        default: return N_FutureRow::byInOutState(r) == 12 ? 2 : N_FutureRow::byInOutState(r) == 15 ? 1 : 0;
        }
    }
    std::string sGetString(N_ApKernel::T_Data* pData, const std::string&) override {
        return std::to_string(iGetInt32(pData));
    }
    bool bUpdateColumn(N_ApKernel::T_Data* pData, C_DataSetTable* pTable) override {
        // The trade day's column holds the stored day of the trade date.
        if (m_e == EX_TRADE_DAY) {
            const uint8_t* r = pTWIKernelRowOf(pData);
            // For a trade date on the 17th the column gets 17, while iGetInt32 would return the
            // whole date in seconds.
            return bWriteToDataSet(r ? N_FutureRow::byTradeDay(r) : 0, pTable);
        }
        return bWriteToDataSet(iGetInt32(pData), pTable);
    }

    E_Extra m_e;
    // Borrowed from the kernel's creator, not owned, and may be null.
    C_RouteIndexKernel* m_pStore;
};

}  // namespace

C_TWICurStatusStructInfo::C_TWICurStatusStructInfo(C_RouteIndexKernel* pStore, const T_FutureNameTable* pNames)
    : C_RouteIndexCurStatusStructInfo(pStore, pNames, 52, sTWIName, sRouteIndexInputCode) {
    std::unique_ptr<N_ApKernel::T_CurStatusStructItem> ap[] = {
        std::make_unique<T_ExchangeIdItem>(), std::make_unique<T_ExtraItem>("交易日", EX_TRADE_DAY, pStore),
        std::make_unique<T_ExtraItem>("價差", EX_BASIS, pStore),
        std::make_unique<T_ExtraItem>("內外盤狀態", EX_INOUT, pStore)};
    for (auto& p : ap) {
        // The owner is set before the move, since p no longer holds the item afterwards. The
        // array's order is the order of the columns behind the first 52.
        p->vSetOwner(this);
        iAddItem(std::move(p));
    }
}

C_TWIKernel::C_TWIKernel(C_RouteIndexKernel* pStore) : C_StoreViewKernel("摩根", pStore) {
    // The name table comes from m_oEntity, a base class member, so it is already constructed when
    // this body runs.
    m_pCurStatusInfo = std::make_shared<C_TWICurStatusStructInfo>(pStore, m_oEntity.pNameTable());
    m_pTickInfo = std::make_shared<C_TWITickStructInfo>();
}

const uint8_t* C_TWIKernel::pViewRow(const T_StockInfoKeys& tKey) { return m_oEntity.pStore()->pGetCurStatus(tKey); }

void C_TWIKernel::vReceiveClearMessage(const char*) {
    N_System::N_Channel::C_Channel reload;
    reload.iOpenBroadcaster("需要重新Reload的Kernel");
    // sizeof counts the terminating zero, so listeners receive it with the text.
    reload.iSend("摩根", int(sizeof("摩根")));
}

void vRegisterTWIKernel() {
    C_KernelRegistry::T_Maker t;
    // Built, and listed, with or without the futures store.
    t.fnCreate = [](const std::string&, C_KernelLink& rLink) -> std::unique_ptr<C_Kernel> {
        // The cast gives null when the link has no futures store or one of another type, and the
        // kernel is then made with a null store.
        return std::make_unique<C_TWIKernel>(dynamic_cast<C_RouteIndexKernel*>(rLink.pKernel(C_KernelLink::FUTURES_STORE)));
    };
    t.fnStart = [](C_Kernel&, const std::string&) { return true; };
    t.fnClear = [](C_Kernel& r, const char* pszText) {
        // Casting a pointer, not a reference, means that a kernel of another type is ignored and
        // no exception is thrown.
        if (auto* p = dynamic_cast<C_TWIKernel*>(&r)) p->vReceiveClearMessage(pszText);
    };
    rKernelRegistry().vRegister(KR_TWI, t);
}

}  // namespace N_ApKernel::N_Kernel
