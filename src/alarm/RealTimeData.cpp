/*
 * Copies a commodity's current values from C_DIRode into a block indexed by value id, and hands
 * them out as that block or as a map. A view has to be bound by bSetCommodity before pRefreshQuote
 * can read anything; until then it gives null. C_RealTimeDataMap asks the hub for a key's market,
 * then builds, binds and owns the view for that key.
 */
#include "alarm/RealTimeData.h"

#include "formula/data/FormulaStockKey.h"
#include "kernel/DIRode.h"

#include <iterator>

namespace N_Alarm {

namespace {
constexpr int32_t kaiRealTimeValueIds[] = {kRtDecimals,   kRtBid,          kRtAsk,           kRtLast,
                                          kRtOpen,       kRtHigh,         kRtLow,           kRtReference,
                                          kRtLimitUp,    kRtLimitDown,    kRtBidVolume,     kRtAskVolume,
                                          kRtTotalVolume, kRtCurrentVolume, kRtInnerVolume, kRtOuterVolume,
                                          kRtYesterdayVolume};
static_assert(std::size(kaiRealTimeValueIds) == 17);
}  // namespace

void T_QuoteValues::vFrom(const T_RealTimeValues& m) {
    ai.fill(0);
    // kIdLimit is 27, so ids 0 to 26 are copied and an id of 27 or a negative one is dropped
    // instead of writing outside the array.
    for (const auto& [iId, iValue] : m)
        if (iId >= 0 && iId < kIdLimit) ai[static_cast<size_t>(iId)] = iValue;
}

const T_QuoteValues* C_IRealTime::pRefreshQuote() {
    if (!bRefreshValues()) return nullptr;
    m_tQuote.vFrom(*pGetValues());
    return &m_tQuote;
}

void C_RealTimeData::vResetValues() {
    m_mTexts.clear();
    m_mValues.clear();
    m_tQuote = {};
    m_mTexts[kRtName];
    m_mTexts[kRtCode];
    for (int32_t i : kaiRealTimeValueIds) m_mValues[i] = 0;
}

void C_RealTimeData::vUnbind() {
    m_sName.clear();
    m_sCode.clear();
    m_iMarket = -1;
    m_tKey.vClear();
}

bool C_RealTimeData::bSetCommodity(int32_t iMarket, const T_StockInfoKeys& tKey) {
    // tKey must not refer to this view's own key: vUnbind clears that one before it is copied
    // below.
    vUnbind();
    vResetValues();
    if (iMarket == -1) return false;
    m_iMarket = iMarket;
    m_tKey = tKey;
    C_DIRode::rInstance().bGetCurString(m_iMarket, m_tKey, m_mTexts);
    m_sName = m_mTexts[kRtName];
    m_sCode = m_mTexts[kRtCode];
    return true;
}

const T_QuoteValues* C_RealTimeData::pRefreshQuote() {
    if (!bIsValid()) return nullptr;
    int32_t aiRead[std::size(kaiRealTimeValueIds)];
    // The hub fills aiRead in the order of the id list. A failed read returns before the block is
    // touched, so m_tQuote keeps the values of the last good refresh.
    if (!C_DIRode::rInstance().bGetCurInt32s(m_iMarket, m_tKey, kaiRealTimeValueIds, std::size(kaiRealTimeValueIds),
                                             aiRead))
        return nullptr;
    for (size_t i = 0; i < std::size(aiRead); ++i) m_tQuote.ai[static_cast<size_t>(kaiRealTimeValueIds[i])] = aiRead[i];
    return &m_tQuote;
}

// Writes through the mutable map although const. The keys are those vResetValues entered, so a
// view that was never reset gives an empty map.
const T_RealTimeValues* C_RealTimeData::pGetValues() const {
    for (auto& [iId, iValue] : m_mValues) iValue = m_tQuote[iId];
    return &m_mValues;
}

std::string C_RealTimeData::sGetStockID() const {
    if (!bIsValid()) return {};
    N_FormulaData::C_StockIDKey oKey;
    oKey.m_oKey = m_tKey;
    if (!oKey.bMakeIDText()) return {};
    return oKey.pszStockID();
}

C_RealTimeDataMap::~C_RealTimeDataMap() {
    for (auto& [k, p] : m_mViews)
        if (p) p->vUnbind();
}

void C_RealTimeDataMap::vAddCommodity(const T_StockInfoKeys& tKey) {
    if (tKey.abyKey[0] == 0 && tKey.abyKey[1] == 0 && tKey.abyKey[3] == 0) return;
    if (m_mViews.count(tKey)) return;
    const int32_t iMarket = C_DIRode::rInstance().eGetRegistMode(tKey);
    if (iMarket == -1) return;
    auto p = std::make_unique<C_RealTimeData>();
    p->bSetCommodity(iMarket, tKey);
    m_mViews.emplace(tKey, std::move(p));
}

// The map keeps ownership of the view, and no method here removes one before the map is destroyed.
C_RealTimeData* C_RealTimeDataMap::pFind(const T_StockInfoKeys& tKey) const {
    auto it = m_mViews.find(tKey);
    return it == m_mViews.end() ? nullptr : it->second.get();
}

}  // namespace N_Alarm
