/*
 * Fills the main series of three index line charts from two sources. The weighted calculators read
 * the commodity's status and tick interfaces and walk the tick rows themselves; the others use the
 * kernel handles and hand a row rule to vAppendSeriesBy. In both, vBind resolves field ids first,
 * vRecompute stores the reference, decimals and limits, clears the data and calls vCalculate, and
 * bUpdate calls it again when new ticks came. The reference doubles as a gate: while it is 0,
 * vCalculate adds no points.
 */
#include "screens/tick/TickCalculateIndex.h"

#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Kernel.h"
#include "kernel/Tick.h"
#include "kernel/TickData.h"
#include "kernel/TickSet.h"
#include "kernel/TickStructInfo.h"

namespace N_ChartGUI {

namespace {

constexpr int kTickCalculateIndexInterfaceTimeId = 4;

}  // namespace

// ---- weighted kinds

C_TickCalculate_Weight::~C_TickCalculate_Weight() {
    m_pWeightCurStatus.vRelease();
    m_pWeightTick.vRelease();
}

bool C_TickCalculate_Weight::bIsReady() { return m_bWeightKind && bCommodityLoaded(); }

// A null main leaves the earlier binding as it was. A commodity of another kind only clears the
// flag, which makes bIsReady false and so keeps the other methods off the old handles and field
// ids.
void C_TickCalculate_Weight::vBind(C_Commodity* pMain, C_Commodity* pSecond) {
    (void)pSecond;
    if (!pMain) return;
    m_pCommodity = pMain;
    m_bWeightKind = pMain->bIsWeightSector() ? 1 : 0;
    if (!m_bWeightKind) return;
    m_pWeightCurStatus = pMain->oGetCurStatusPtr();
    m_pWeightTick = pMain->oGetTickPtr();
    N_APKernel::N_Interface::I_CurStatus* pCur = m_pWeightCurStatus.pGet();
    N_APKernel::N_Interface::I_Tick* pTick = m_pWeightTick.pGet();
    m_iReferenceField = pCur ? pCur->iGetIdByName("參考價") : -1;
    m_iSessionField = pCur ? pCur->iGetIdByName("開收盤時間") : -1;
    m_iDecimalsField = m_iLimitUpField = m_iLimitDownField = m_iTradeDayField = -1;
    m_iTimeField = pTick ? pTick->iGetIdByName("時間") : -1;
}

// The old sessions are freed before the readiness test, so a calculator that is not ready leaves
// the axis without any. When the status has no session field, the loader gets an empty table.
void C_TickCalculate_Weight::vLoadSessions() {
    if (!m_pAxis) return;
    C_TradingSessions& r = m_pAxis->m_oSessions;
    r.vFreeTradingSessions();
    if (!bIsReady()) return;
    C_DataSetTable t;
    if (!m_pWeightCurStatus.bEmpty() && m_iSessionField != -1) m_pWeightCurStatus->vGetTable(m_iSessionField, t);
    r.vLoadTradingSessions(&t);
}

void C_TickCalculate_Weight::vRefreshCount() {
    N_APKernel::N_Interface::I_Tick* p = m_pWeightTick.pGet();
    if (!p || !m_pData) return;
    p->vBeginBatch();
    m_pData->iTickCount = iRefresh(m_pWeightTick);
    p->vEndBatch();
}

// The reference is stored before vCalculate, which gives up on 0. The clear has to come before it
// too, because vCalculate keeps a stored value whose time is unchanged.
void C_TickCalculate_Weight::vRecompute() {
    if (!bIsReady() || !m_pData) return;
    vRefreshCount();
    N_APKernel::N_Interface::I_CurStatus* pCur = m_pWeightCurStatus.pGet();
    m_pData->iReference = pCur && m_iReferenceField != -1 ? pCur->iGetInt32(m_iReferenceField) : 0;
    m_pData->iDecimals = 2;
    m_pData->iLimitUp = m_pData->iLimitDown = 0;
    m_pData->vClearAll();
    vCalculate();
}

// Ticks are handled before the reference is read again, so vCalculate still works with the
// previous one. A reference of 0 read here is ignored and the stored one stays.
bool C_TickCalculate_Weight::bUpdate() {
    if (!bIsReady() || !m_pData) return false;
    bool bChanged = false;
    if (bHasNewTicks(m_pWeightTick)) {
        vRefreshCount();
        vCalculate();
        bChanged = true;
    }
    N_APKernel::N_Interface::I_CurStatus* pCur = m_pWeightCurStatus.pGet();
    if (pCur && m_iReferenceField != -1) {
        const int v = pCur->iGetInt32(m_iReferenceField);
        // Once the reference price is known every call reports a change.
        if (v != 0) {
            m_pData->iReference = v;
            return true;
        }
    }
    return bChanged;
}

void C_TickCalculate_Weight_Price::vBind(C_Commodity* pMain, C_Commodity* pSecond) {
    C_TickCalculate_Weight::vBind(pMain, pSecond);
    m_iValueField = m_pWeightTick.pGet() ? m_pWeightTick->iGetIdByName("成交價") : -1;
}

void C_TickCalculate_Weight_Price::vCalculate() {
    if (!bIsReady() || !m_pData) return;
    T_Series& s = m_pData->mapSeries[kszMainSeries];
    std::vector<int>& vChanged = m_mChanged[kszMainSeries];
    uint8_t& byRebuilt = m_mRebuilt[kszMainSeries];
    vChanged.clear();
    byRebuilt = 0;
    // The change list and flag are already reset here, so callers don't see the last pass's
    // results after this return.
    if (m_pData->iReference == 0) return;
    N_APKernel::N_Interface::I_Tick* p = m_pWeightTick.pGet();
    if (!p) return;
    // No return may be added between this call and vEndBatch, or the batch stays open.
    p->vBeginBatch();
    C_TickSet oSet = oGetTickSet(m_pWeightTick, 0);
    const int n = iRefresh(m_pWeightTick);
    // Each pass starts again at row 0, so rows skipped earlier, or met while the reference was 0,
    // are picked up by a later pass.
    for (int i = 0; i < n; ++i) {
        // A skipped row still advances both i and the row position, so the series keys stay equal
        // to the tick indexes.
        if (oSet.iGetValue(kTickCalculateIndexInterfaceTimeId) >= 1) {
            const int t = oSet.iGetValue(m_iTimeField);
            const int v = oSet.iGetValue(m_iValueField);
            auto it = s.find(i);
            if (it == s.end()) {
                s.emplace(i, T_TickPoint{t, v});
                if (!byRebuilt) vChanged.push_back(i);
            } else if (it->second.iTime != t) {
                it->second = T_TickPoint{t, v};
                // A changed time means the row was replaced. With rows 0 to 2 stored and row 3
                // new, the list is just 3; if row 1 also has another time, the flag is set and the
                // list stays empty, telling readers to take the whole series anew.
                if (!byRebuilt) {
                    byRebuilt = 1;
                    vChanged.clear();
                }
            }
            // The same time keeps its first value.
        }
        p->iMoveRow(1);
    }
    p->vEndBatch();
}

// ---- the index kernel

bool C_TickCalculate_IDX::bIsReady() { return m_bIndexKind && m_pCur && m_pTick && bCommodityLoaded(); }

// The base binding must run first, since the field lookups dereference the tick handle. The value
// field comes from the derived class through pszValueName.
void C_TickCalculate_IDX::vBind(C_Commodity* pMain, C_Commodity* pSecond) {
    if (!pMain) return;
    C_TickCalculate_Base::vBind(pMain, pSecond);
    m_bIndexKind = pMain->bIsSectorCategory() ? 1 : 0;
    m_iTimeField = iTickIndex(*m_pTick, "成交時間");
    m_iValueField = iTickIndex(*m_pTick, pszValueName());
}

void C_TickCalculate_IDX::vLoadSessions() {
    if (!m_pAxis) return;
    C_TradingSessions& r = m_pAxis->m_oSessions;
    r.vFreeTradingSessions();
    if (!bIsReady()) return;
    C_DataSetTable t;
    C_DataSetTableRef(&t).bAddInt32Column("開盤時間");
    C_DataSetTableRef(&t).bAddInt32Column("收盤時間");
    C_DataSetRow row = t.tBegin();
    row.vAppendRow();
    // Times are seconds since midnight: 32400 is 9 * 3600, and 48600 is 13 * 3600 + 30 * 60.
    row.tGetCell("開盤時間").vSetInt32(kOpen);
    row.tGetCell("收盤時間").vSetInt32(kClose);
    r.vLoadTradingSessions(&t);
    if (t.pBody()) t.pBody()->vClear();
}

void C_TickCalculate_IDX::vRecompute() {
    if (!bIsReady() || !m_pData) return;
    vStoreTickCount();
    m_pData->iReference = m_pCur->iGetInt32ByIndex(m_iReferenceField);
    vSetScale();
    m_pData->vClearAll();
    vCalculate();
}

// Unlike the weighted version, a reference is reported only when its field has news, and it is
// stored even if 0. Existing points are not recalculated for it.
bool C_TickCalculate_IDX::bUpdate() {
    if (!bIsReady() || !m_pData) return false;
    bool bChanged = false;
    if (m_pTick->bIsUsable() && m_pTick->pGetData()->bHasChanged()) {
        vStoreTickCount();
        vCalculate();
        bChanged = true;
    }
    if (m_iReferenceField >= 0 && m_pCur->bGetFieldToDataSet(m_iReferenceField)) {
        m_pData->iReference = m_pCur->iGetInt32ByIndex(m_iReferenceField);
        bChanged = true;
    }
    return bChanged;
}

void C_TickCalculate_IDX_Price::vSetScale() {
    m_pData->iDecimals = 2;
    m_pData->iLimitUp = m_pData->iLimitDown = 0;
}

void C_TickCalculate_IDX_Price::vCalculate() {
    if (!bIsReady() || !m_pData || m_pData->iReference == 0) return;
    const int iTime = m_iTimeField, iValue = m_iValueField;
    vAppendSeriesBy(m_pTick.get(), iTime, kszMainSeries, [iTime, iValue](N_ApKernel::C_Tick& t, int i, T_TickPoint& p) {
        p.iTime = t.oGetRow(i).iGetInt32ByIndex(iTime);
        p.iValue = iReadTickValue(t, i, iValue);
        // A row with a zero time or price stays pending and is not plotted as a drop to 0.
        return p.iTime != 0 && p.iValue != 0;
    });
}

void C_TickCalculate_IDX_Amount::vSetScale() {
    m_pData->iDecimals = 3;
    m_pData->iLimitUp = m_pCur->iGetInt32ByIndex(m_iLimitUpField);
    m_pData->iLimitDown = m_pCur->iGetInt32ByIndex(m_iLimitDownField);
}

void C_TickCalculate_IDX_Amount::vCalculate() {
    if (!bIsReady() || !m_pData || m_pData->iReference == 0) return;
    const int iTime = m_iTimeField, iValue = m_iValueField;
    vAppendSeriesBy(m_pTick.get(), iTime, kszMainSeries, [iTime, iValue](N_ApKernel::C_Tick& t, int k, T_TickPoint& p) {
        p.iTime = t.oGetRow(k).iGetInt32ByIndex(iTime);
        const int a = iReadTickValue(t, k, iValue);
        if (k >= 1 && t.pGetData()->bHasTickAt(k - 1)) {
            const int a0 = iReadTickValue(t, k - 1, iValue);
            if (a0 != 0) {
                // Up to the close, the point is the growth of the total: 500 then 620 gives 120. A
                // later row, or a total below its predecessor's, keeps its own amount: 620 after
                // the close stays 620, and 80 after 500 stays 80.
                p.iValue = p.iTime <= kClose && a >= a0 ? a - a0 : a;
                return true;
            }
        }
        if (k != 0) return false;  // waits for its predecessor's amount
        // Row 0 has no predecessor, so its whole amount is its point.
        p.iValue = a;
        return true;
    });
}

void C_TickCalculate_IDX_Amount::vAggregateSeries(int* pMax, int* pMin, const std::string& sName) {
    // Rows after the close carry undivided amounts, which would dwarf the per-tick steps if they
    // raised the maximum.
    vFoldSeries(pMax, pMin, sName, kClose);
    vApplyGraphRules(pMax, pMin, false);
}

}  // namespace N_ChartGUI
