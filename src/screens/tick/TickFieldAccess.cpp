/*
 * Binds a commodity, finds the positions of its fields by name and reads single values through
 * them. vBind creates the commodity and fetches both handles and the field indexes; the read
 * functions then take such an index together with a status or tick row. An index of -1 marks a
 * field that was not found, and tick reads answer 0 for it.
 */
#include "screens/tick/TickFieldAccess.h"

#include "display/DrawApi.h"
#include "kernel/Kernel.h"
#include "kernel/TickStructInfo.h"

namespace {

// Callers may use the row's tick and data unchecked once this returns an item, as both were tested
// here.
N_ApKernel::T_TickStructItem* pTickItem(const N_ApKernel::C_TickRow& r, int iField) {
    const N_ApKernel::C_Tick* p = r.pGetTick();
    if (!p || !p->bIsUsable() || !p->bIsOpen() || !p->pGetData()) return nullptr;
    N_ApKernel::C_TickStructInfo* pInfo = p->pGetKernel() ? p->pGetKernel()->pGetTickStructInfo() : nullptr;
    // The unsigned cast lets one comparison reject negative indexes too: -1 becomes 4294967295.
    if (!pInfo || static_cast<unsigned>(iField) >= static_cast<unsigned>(pInfo->iGetItemCount())) return nullptr;
    return pInfo->pGetItem(iField);
}

}  // namespace

int64_t iGetCurFieldInt(const N_ApKernel::C_CurStatus& rCur, int iField) { return rCur.llGetInt64ByIndex(iField); }

double dGetCurFieldDouble(const N_ApKernel::C_CurStatus& rCur, int iField) { return rCur.dGetDoubleByIndex(iField); }

int64_t iGetTickFieldInt(const N_ApKernel::C_TickRow& rRow, int iField) {
    N_ApKernel::T_TickStructItem* p = pTickItem(rRow, iField);
    if (!p) return 0;
    N_ApKernel::T_TickData* pData = rRow.pGetTick()->pGetData();
    const int64_t v = p->llGetInt64(pData, rRow.iGetRow());
    // Some layouts answer an "Int32" item only through its 32-bit read (the
    // world indexes' time and price): 0 there is read again that way.
    return v == 0 && p->sGetType() == "Int32" ? p->iGetInt32(pData, rRow.iGetRow()) : v;
}

double dGetTickFieldDouble(const N_ApKernel::C_TickRow& rRow, int iField) {
    N_ApKernel::T_TickStructItem* p = pTickItem(rRow, iField);
    return p ? p->dGetDouble(rRow.pGetTick()->pGetData(), rRow.iGetRow()) : 0.0;
}

bool bTicksAreSecondsCounts(const N_ApKernel::C_Tick& rTick) {
    const N_ApKernel::C_Kernel* p = rTick.pGetKernel();
    return p && (p->wGetMarketId() == 0x630 || p->wGetMarketId() == 0x400);
}

int32_t iChartTickTime(const N_ApKernel::C_TickRow& rRow, int iField) {
    constexpr int32_t kShift = 46800;
    const int32_t t = rRow.iGetInt32ByIndex(iField);
    // The no-value mark must leave before the shift, or it would turn into an ordinary-looking
    // time. Otherwise 79200 becomes 32400, and sTimeLabel adds the same 46800 back for full time
    // stamps.
    if (!rRow.pGetTick() || !bTicksAreSecondsCounts(*rRow.pGetTick()) || t == 0x7FFFFFFF) return t;
    return t >= kShift ? t - kShift : 0;
}

T_TickSource::~T_TickSource() {
    // Members would otherwise be destroyed in reverse order of declaration, with the commodity
    // last; here it goes before the tick and status handles.
    m_pCommodity.reset();
    m_oTick = N_ApKernel::C_Tick();
    m_oCur = N_ApKernel::C_CurStatus();
}

const char* T_TickSource::pszCurName(int i) {
    // The order must match E_Cur, because vLookUp stores each index under the same position.
    static const char* const k[C_COUNT] = {"名稱",     "參考價",   "開盤價",   "最高價",    "最低價",
                                           "成交價",   "總成交量", "小數位數", "總成交金額"};
    return i >= 0 && i < C_COUNT ? k[i] : nullptr;
}

const char* T_TickSource::pszTickName(E_Variant e, int i) {
    static const char* const kDetail[T_COUNT] = {"時間", "委買價", "委賣價", "成交價", "成交量", "成交金額"};
    static const char* const kIndex[T_COUNT] = {"成交時間", nullptr, nullptr, "成交價", "總成交量", "總成交金額"};
    if (i < 0 || i >= T_COUNT) return nullptr;
    return e == V_DETAIL ? kDetail[i] : kIndex[i];
}

void T_TickSource::vBind(const T_NameID& tNameID) {
    // Without this reset the new commodity would be constructed while the old one still existed.
    m_pCommodity.reset();
    m_pCommodity = std::make_unique<C_Commodity>(tNameID);
    vLookUp();
}

void T_TickSource::vBind(const T_StockInfoKeys& tKey) {
    m_pCommodity.reset();
    m_pCommodity = std::make_unique<C_Commodity>(tKey);
    vLookUp();
}

void T_TickSource::vLookUp() {
    m_pCommodity->oGetCurStatus(m_oCur);
    for (int i = 0; i < C_COUNT; ++i) m_aiCur[i] = m_oCur.iGetIndexByName(pszCurName(i));
    m_pCommodity->oGetTick(m_oTick, nullptr);
    N_ApKernel::C_TickStructInfo* pInfo =
        m_oTick.bIsUsable() && m_oTick.pGetKernel() ? m_oTick.pGetKernel()->pGetTickStructInfo() : nullptr;
    for (int i = 0; i < T_COUNT; ++i) {
        const char* psz = pszTickName(m_eVariant, i);
        // Names the variant does not use, or a tick handle that is not usable yet, give -1. This
        // class looks the indexes up again only at the next vBind.
        m_aiTick[i] = pInfo && psz ? pInfo->iGetIndexByName(psz) : -1;
    }
}

void vClearFramedBox(int x1, int y1, int x2, int y2) {
    // The fill covers the border pixels as well, so the frame has to come after it.
    vSetFillStyle(1, 0);
    vDrawBar(x1, y1, x2, y2);
    vDrawRectangleColor(x1, y1, x2, y2, 7);
}
