// The minute arrangement's program source: a commodity's current status,
// its two-day tick store and its session table.
#include "formula/data/ArrangeMin2.h"
#include "formula/data/CommodityService.h"

#include "foundation/DataSetTable.h"
#include "kernel/Commodity.h"
#include "kernel/CurStatus.h"
#include "kernel/Tick.h"
#include "kernel/TickData.h"
#include "shell/MappingTable.h"

namespace N_FormulaData {

namespace {

// Answers the minute arrangement's questions from a status object and a tick store that the
// constructor fills from one commodity, together with its key and flags. The flags are settled
// once there and later steer how bTick reads a row. The sessions start empty, so vLoadSessions has
// to run before tFindSession has loaded sessions to search. bTick takes no lock itself; vBeginRead
// and vEndRead lock and unlock the tick store around a run of reads.
class C_CommodityArrangeSource final : public I_ArrangeSource {
public:
    explicit C_CommodityArrangeSource(const C_Commodity& c) {
        c.oGetCurStatus(m_oStatus);
        c.oGetTick(m_oTick, nullptr);
        // The store may have no data behind it; then no range is set, and bNewTicks and bTick
        // answer false.
        if (m_oTick.pGetData()) m_oTick.pGetData()->vSetRange(N_ApKernel::kszRangeTwoDays);
        m_tKey = c.rOwnKey();
        m_tFlags.bTwiFutures = c.bIsTwiFutures();
        m_tFlags.bTfeFutures = c.bIsTfeFutures();
        m_tFlags.bExtendedKind = tServedCommodity(c).bExtendedKind;
        m_tFlags.bInternational = c.bIsInternational();
        m_tFlags.bIntlFinance = c.bIsIntlFinance();
        if (m_tFlags.bInternational) {
            C_MappingTable& t = rMappingTable();
            // The mapping table is loaded here only if it is not loaded yet. When the load fails,
            // the lookup is skipped and the flag is false.
            m_tFlags.bIntlTakesVolume = (t.bLoaded() || t.bLoad()) && t.bIntlIndexShowsVolume(c.sGetCode().c_str());
        }
    }
    T_ArrangeFlags tFlags() override { return m_tFlags; }
    int32_t iTradeDay() override { return m_oStatus.iGetInt32ByName("交易日"); }
    int iDecimals() override { return m_oStatus.iGetInt32ByName("小數位數"); }
    // Read as a 32-bit integer and only widened, like dPrice in bTick; neither is divided by the
    // decimal places here.
    double dReference() override { return m_oStatus.iGetInt32ByName("參考價"); }
    bool bSessionFieldsChanged() override {
        // Each report is taken, so that none is left for the next ask.
        const bool a = m_oStatus.bIsFieldChanged("開收盤時間");
        const bool b = m_oStatus.bIsFieldChanged("交易日");
        const bool c = m_oStatus.bIsFieldChanged("前交易日日期");
        return a || b || c;
    }
    bool bReferenceChanged() override { return m_oStatus.bIsFieldChanged("參考價"); }
    bool bDecimalsChanged() override { return m_oStatus.bIsFieldChanged("小數位數"); }
    bool bNewTicks() override { return m_oTick.pGetData() && m_oTick.pGetData()->bHasChanged(); }
    void vLoadSessions() override {
        m_oSessions.vFreeTradingSessions();
        C_DataSetTable t;
        m_oStatus.vGetOpenCloseTime(t);
        m_oSessions.vLoadTradingSessions(&t);
        m_oSessions.vSetSessionExceptionRule(m_tKey.abyKey);
    }
    T_TradingSession tFindSession(int32_t iTime) override { return m_oSessions.pFindSession(iTime); }
    void vBeginRead() override { m_oTick.vLock(); }
    void vEndRead() override { m_oTick.vUnlock(); }
    int iTickCount() override { return m_oTick.iGetCount(); }
    bool bTick(int i, T_ArrangeTick& t) override {
        N_ApKernel::T_TickData* p = m_oTick.pGetData();
        // A missing row returns false before t is touched, so the caller's values stand.
        if (!p || !p->bHasTickAt(i)) return false;
        const N_ApKernel::C_TickRow r = m_oTick.oGetRow(i);
        t.iTime = r.iGetInt32ByName("時間");
        t.dPrice = r.iGetInt32ByName("成交價");
        // International rows give a 64-bit volume and an amount. For other rows the volume is read
        // as 32 bits and dAmount stays as the caller passed it.
        if (m_tFlags.bInternational) {
            t.dVolume = static_cast<double>(r.llGetInt64ByName("成交量"));
            t.dAmount = r.dGetDoubleByName("成交金額");
        } else {
            t.dVolume = r.iGetInt32ByName("成交量");
        }
        return true;
    }

private:
    N_ApKernel::C_CurStatus m_oStatus;
    N_ApKernel::C_Tick m_oTick;
    C_TradingSessions m_oSessions;
    T_StockInfoKeys m_tKey;
    T_ArrangeFlags m_tFlags;
};

}  // namespace

std::unique_ptr<I_ArrangeSource> pCommodityArrangeSource(const C_Commodity& rCommodity) {
    return std::make_unique<C_CommodityArrangeSource>(rCommodity);
}

}  // namespace N_FormulaData
