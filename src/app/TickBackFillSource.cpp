#include "app/TickBackFillSource.h"

#include "platform/Clock.h"
#include "tickfile/TickList.h"
#include "tickfile/TickWatch.h"

bool C_TickBackFillSource::bStockTicks(const T_TickReqKey& tKey, std::vector<bool>& vMissing) {
    vMissing.clear();
    NTick::NKernel::I_TickWatchSource* pSource = m_pStocks ? m_pStocks : NTick::NKernel::pStockTickSource();
    if (!pSource) return false;
    const N_Platform::T_LocalTime t = N_Platform::tGetLocalTime();
    const uint16_t wCode = static_cast<uint16_t>(tKey.abyKey[0] | (tKey.abyKey[1] << 8));
    const uint16_t wKind = static_cast<uint16_t>(tKey.abyKey[2] | (tKey.abyKey[3] << 8));
    NTick::NKernel::C_TickWatch watch(pSource);
    if (!watch.bAttachStock(NTick::NKernel::vMakeStockTickKey(wCode, wKind, uint8_t(t.iMonth), uint8_t(t.iDay))) ||
        !watch.bIsReady())
        return false;
    const int32_t n = watch.iCountStock();
    vMissing.resize(static_cast<size_t>(n > 0 ? n : 0));
    for (int32_t i = 0; i < n; ++i) {
        const NTick::NKernel::T_ONETICK k = watch.pGetStockEntry(i);
        // A tick is missing while its deal price and tick number are both 0.
        vMissing[size_t(i)] = k.lDeal == 0 && k.wTickLow == 0;
    }
    return true;
}
