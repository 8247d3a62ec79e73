// The live bars of the day document: polling the kernel, the back-fill
// requests, and merging the previous day's and today's bars into the
// history by the bar key and the group.
#include "chart/view/DayDoc.h"

#include "feed/TickReqManger.h"
#include "decode/TradeDate.h"
#include "foundation/BugOut.h"
#include "kernel/CurStatus.h"
#include "kernel/Kernel.h"
#include "kernel/TradingSessions.h"
#include "platform/Clock.h"

#include <algorithm>

namespace {
constexpr uint32_t kBackfillSpan = 59400;
constexpr uint16_t kDayDocLiveHongKongMarket = 278;

bool bUsableBar(const T_GRID_REC& b) { return b.fClose > 0 && b.fHigh > 0 && b.fLow > 0; }
}  // namespace

bool C_DAY_DOC_MILD::bIsMarketIndex() const { return m_bMarketIndex; }

bool C_DAY_DOC_MILD::bIsMarketIndexCommodity(const C_Commodity& o) {
    const T_CommodityLocator& l = o.rLocator();
    if (!l.bIsDynamicKey() && (l.tKey.wKind() == 0 || l.tKey.wKind() == 1) && l.bIsIndexKind()) return true;
    // The market and sector indexes of the index kernel (the weighted index
    // "1000" of the quote main screen's index block is one).
    if (o.bIsWeightSector()) return true;
    N_ApKernel::C_CurStatus s;
    o.oGetCurStatus(s);
    return s.pGetKernel() && s.pGetKernel()->rName() == "新大盤類股";
}

// m_pToday is made last and marks that both days exist. The refreshes dereference both pointers
// without a test, so the path to them must come through here first.
void C_DAY_DOC_MILD::vEnsureLive() {
    if (m_pToday) return;
    auto inputs = [this](bool bPrevious) {
        return m_fnLiveInputs ? m_fnLiveInputs(bPrevious) : pNewKernelDayBarInputs(m_oCommodity, bPrevious);
    };
    // The stock and futures kernels keep the day volumes as 32-bit integers,
    // the Hong Kong market's kernel (the market word of the commodity's own
    // key) as doubles.
    const bool bDoubles =
        !m_oCommodity.rLocator().bIsDynamicKey() && m_oCommodity.rOwnKey().wMarket() == kDayDocLiveHongKongMarket;
    const std::string sType = bDoubles ? "Double," : "Int32,";
    m_pYesterday = std::make_unique<C_ArrangeDay>();
    m_pYesterday->bSetup(m_oCommodity, sType + "前日日線", inputs(true));
    m_pToday = std::make_unique<C_ArrangeDay>();
    m_pToday->bSetup(m_oCommodity, sType + "當日日線", inputs(false));
}

// The first test that holds ends the poll, so a forced poll or a data arrival leaves m_bFirstPoll
// as it was for the next one.
bool C_DAY_DOC_MILD::bPollLive(bool bForce) {
    if (bForce) return true;
    if (bTakeDataArrived()) {
        vKeepArrival();
        return true;
    }
    if (m_iKind < 0 || !m_oCommodity.bIsValid()) return false;
    if (bIsMarketIndex() && bPollOrderStat()) return true;
    vEnsureLive();
    I_DayBarInputs* pIn = m_pToday->pInputs();
    // An index sends no back-fill requests. Once one of the four columns is non-zero it reports a
    // change at each poll; while the four are zero, only the first poll answers true.
    if (bIsMarketIndex()) {
        bool bTrading = false;
        for (const char* s : {"成交價", "最高價", "最低價", pIn ? pszIndexVolumeColumn(*pIn) : "成交量"})
            if (pIn && pIn->llValue(s) != 0) bTrading = true;
        if (!bTrading && !m_bFirstPoll) return false;
        m_bFirstPoll = false;
        return true;
    }
    // Runs before m_bFirstPoll is cleared, because the Hong Kong request passes that flag on.
    vRequestBackfill();
    if (m_bFirstPoll) {
        m_bFirstPoll = false;
        return true;
    }
    return bTicksChanged();
}

bool C_DAY_DOC_MILD::bTicksChanged() {
    bool b = false;
    for (C_ArrangeDay* p : {m_pToday.get(), m_pYesterday.get()})
        if (p && p->pInputs() && p->pInputs()->bTicksChanged()) b = true;
    return b;
}

void C_DAY_DOC_MILD::vRequestBackfill() {
    const uint32_t dwNow = N_Platform::dwGetTickCount();
    // The elapsed time, not a due time: a due time near the counter's wrap
    // would come round to a small number and fire at every poll.
    if (m_bBackfillAsked && !N_Platform::bTickElapsed(dwNow, m_dwBackfillLast, kBackfillSpan)) return;
    if (m_fnBackfill) m_fnBackfill();
    else vSendBackfillRequests();
    m_bBackfillAsked = true;
    m_dwBackfillLast = dwNow;
}

void C_DAY_DOC_MILD::vSendBackfillRequests() {
    const T_CommodityLocator& l = m_oCommodity.rLocator();
    C_TickReqManger& q = rTickReqManger();
    if (!l.bIsDynamicKey() && l.tKey.wMarket() == kDayDocLiveHongKongMarket) {
        q.vReqHKStockTickBackFill(l.tKey.abyKey, m_bFirstPoll);
    } else if (l.bIsDynamicKey() || m_oCommodity.bIsIntlIndex() || m_oCommodity.bIsForex()) {
        // Dynamic keys, international indexes and forex send their request through today's inputs,
        // so these must exist first; with null inputs nothing is sent.
        vEnsureLive();
        if (I_DayBarInputs* p = m_pToday->pInputs()) p->vRequestStreamBackfill(C_TickReqManger::kNormalMode);
    } else if (m_oCommodity.iGetOldKind() == 4) {
        T_TickReqKey k;
        std::copy(l.tKey.abyKey, l.tKey.abyKey + sizeof k.abyKey, k.abyKey);
        q.vReqTickBackFill(k, false, true);
        q.vReqTickBackFill(k, false, false);
    } else {
        // The queue keeps one of two equal requests.
        q.vReqTickBackFillByKey(l.tKey.abyKey, false);
        q.vReqTickBackFillByKey(l.tKey.abyKey, false);
    }
}

// Rebuilds the end of m_vRecords from the loaded history and the live bars. False means that the
// records were left as they were.
bool C_DAY_DOC_MILD::bRefreshLastBars() {
    if (m_iKind < 0 || !m_oCommodity.bIsValid()) return false;
    vEnsureLive();
    if (bIsMarketIndex()) return bRefreshIndex();
    if (m_oCommodity.bIsIntlIndex() || m_oCommodity.bIsForex()) return bRefreshIntl();
    return bRefreshOrdinary();
}

// Drops what earlier refreshes merged, so that a live bar is not merged on top of its own earlier
// state.
void C_DAY_DOC_MILD::vRestoreHistory() { m_vRecords = m_vHistory; }

bool C_DAY_DOC_MILD::bRefreshOrdinary() {
    I_DayBarInputs* pIn = m_pToday->pInputs();
    if (pIn) {
        auto reread = [pIn](const char* s, int& rOut) {
            if (pIn->bColumnChanged(s)) rOut = static_cast<int>(pIn->llValue(s));
        };
        reread("小數位數", m_iDecimals);
        reread("漲停價", m_iLimitUp);
        reread("跌停價", m_iLimitDown);
    }
    // 0 means that the next bar opens a new group. With groups of 5, position 4 gives (4 + 1) % 5
    // = 0, while position 2 gives 3 and the bar belongs to the group already begun.
    const int g = m_iGroupSize > 0 ? (m_iGroupPos + 1) % m_iGroupSize : 0;
    bool bChanged = false;
    int iFirst = 0;
    T_GRID_REC b;
    const bool bPrevious = m_pYesterday->bBuildBar(b);
    // A previous bar that could be built resets the records even when it is not usable, so it
    // counts as a change either way.
    if (bPrevious) {
        vRestoreHistory();
        if (bUsableBar(b)) vMergeLiveBar(b, g);
        bChanged = true;
    }
    // Taken after yesterday's merge and before today's: today's bar may alter the present last
    // record or follow it, so the adjusted prices are redone from there.
    iFirst = m_iBaseCount < 2 ? 0 : std::max(iGetRecordCount() - 1, 0);
    int iLast = iFirst;
    if (m_pToday->bBuildBar(b)) {
        // The history is restored once per refresh. A second restore here would drop the previous
        // day's bar just merged.
        if (!bPrevious) vRestoreHistory();
        if (bUsableBar(b)) vMergeLiveBar(b, g);
        iLast = std::max(iGetRecordCount() - 1, 0);
        bChanged = true;
    }
    if (!bChanged) return false;
    vExtendPeriodStarts(iLast);
    // Simulated bars may insert before the live part: then every bar moved.
    if (m_pfnBarKey == &iDayKey && m_iGroupSize == 1 && bApplySimulatedBars()) {
        iFirst = 0;
        iLast = iGetRecordCount() - 1;
    }
    vUpdateAdjusted(iFirst, iLast);
    if (m_iLoadedCount > iLast) m_iLoadedCount = std::max(iLast, 0);
    return true;
}

bool C_DAY_DOC_MILD::bRefreshIntl() {
    I_DayBarInputs* pIn = m_pToday->pInputs();
    if (pIn && pIn->bColumnChanged("小數位數")) m_iDecimals = static_cast<int>(pIn->llValue("小數位數"));
    const int g = m_iGroupSize > 0 ? (m_iGroupPos + 1) % m_iGroupSize : 0;
    bool bPrevious = false, bChanged = false;
    T_GRID_REC b;
    // The previous trading day only when the history stops before it.
    const int32_t lPrev = pIn ? static_cast<int32_t>(pIn->llValue("前交易日")) : 0;
    // The column holds year, month and day as one decimal number. Values outside the month and day
    // ranges are refused below, before llDaysFromCivil is called.
    const int y = lPrev / 10000, m = lPrev / 100 % 100, d = lPrev % 100;
    const bool bPrevMissing = lPrev > 0 && m_iBaseCount >= 1 && m >= 1 && m <= 12 && d >= 1 && d <= 31 &&
                              m_lLastHisTime < N_Tek::llDaysFromCivil(y, m, d) * 86400;
    if (bPrevMissing && m_pYesterday->bBuildBar(b)) {
        vRestoreHistory();
        if (bUsableBar(b)) vMergeLiveBar(b, g);
        bPrevious = bChanged = true;
    }
    if (m_pToday->bBuildBar(b)) {
        if (!bPrevious) vRestoreHistory();
        if (bUsableBar(b)) vMergeLiveBar(b, g);
        bChanged = true;
    }
    if (!bChanged) return false;
    const int iLast = std::max(iGetRecordCount() - 1, 0);
    if (m_pfnBarKey == &iDayKey && m_iGroupSize == 1) bApplySimulatedBars();
    vUpdateAdjusted(0, iGetRecordCount() - 1);
    if (m_iLoadedCount > iLast) m_iLoadedCount = iLast;
    return true;
}

bool C_DAY_DOC_MILD::bRefreshIndex() {
    // Market indexes read the commodity service (the sessions of the index
    // and of its sub-indexes); the chart screen's loop reports its absence.
    if (!pCommodityService()) throw EXP_CommodityServiceAbsent();
    I_DayBarInputs* pIn = m_pToday->pInputs();
    if (!pIn) return false;
    T_GRID_REC b;
    // The columns hold hundredths: 1712345 becomes 17123.45.
    b.fOpen = static_cast<float>(pIn->llValue("開盤價")) / 100.0f;
    b.fClose = static_cast<float>(pIn->llValue("成交價")) / 100.0f;
    b.fHigh = static_cast<float>(pIn->llValue("最高價")) / 100.0f;
    b.fLow = static_cast<float>(pIn->llValue("最低價")) / 100.0f;
    b.fVolume = static_cast<float>(llIndexVolume(*pIn));
    // A volume of 2505 gives (2505 - 5) / 1000 = 2.5; 5 or less gives 0 instead of a negative
    // value.
    b.fVolume2 = b.fVolume - 5 > 0 ? (b.fVolume - 5) / 1000.0f : 0;
    // Cuts the trade date to its midnight and adds 43200 seconds for noon, so 100000 gives 86400 +
    // 43200 = 129600.
    b.lTime = g_lTradeDate.load() / 86400 * 86400 + 43200;
    if (!(b.fHigh > b.fLow)) b = T_GRID_REC{};  // zeroed: stops below
    // Restored before the usability test, so that an unusable bar leaves the plain history on the
    // chart and not the last live state.
    vRestoreHistory();
    const int g = m_iGroupSize > 0 ? (m_iGroupPos + 1) % m_iGroupSize : 0;
    if (m_iBaseCount == 0) m_vRecords.clear();
    if (!bUsableBar(b)) return true;
    // An index without an open starts at the last close; with no record to take it from, no bar is
    // added.
    if (b.fOpen <= 0) {
        if (m_vRecords.empty()) return true;
        b.fOpen = m_vRecords.back().fClose;
    }
    // Has to precede the merge, which takes the bar by value.
    vReadOrderStats(b);
    if (vMergeLiveBar(b, g) && !m_vRecords.empty()) {
        // Today already in the history: its prices stay, but statistics the
        // history lacks are taken from the streams.
        T_GRID_REC& r = m_vRecords.back();
        if (std::all_of(std::begin(r.afOrderStat), std::end(r.afOrderStat), [](float f) { return f == 0; }))
            std::copy(std::begin(b.afOrderStat), std::end(b.afOrderStat), r.afOrderStat);
    }
    const int iLast = std::max(iGetRecordCount() - 1, 0);
    vExtendPeriodStarts(iLast);
    vUpdateAdjusted(m_iBaseCount < 2 ? 0 : m_iBaseCount - 1, iLast);
    if (m_iLoadedCount > iLast) m_iLoadedCount = iLast;
    return true;
}

// Answers true only when the history already covers the bar's time, and the records are then
// unchanged. B is a copy, so the fields filled in here do not reach the caller.
bool C_DAY_DOC_MILD::vMergeLiveBar(T_GRID_REC B, int g) {
    if (B.fOpen <= 0) B.fOpen = m_vRecords.empty() ? 0 : m_vRecords.back().fClose;
    if (m_bHasBlockVolume) {
        if (bIsMarketIndex()) {
            if (B.fVolume2Block <= 0) B.fVolume2Block = B.fVolume2;
        } else if (B.fVolumeBlock <= 0) {
            B.fVolumeBlock = B.fVolume;
        }
    }
    // Negative when the bar's period lies after the last record's. An empty list gives -1 and so
    // counts as a new period.
    const int d = m_vRecords.empty() ? -1 : m_pfnBarKey(m_vRecords.back().lTime) - m_pfnBarKey(B.lTime);
    if (g == 0 && d < 0) {
        if (bAcceptLiveBar(B)) m_vRecords.push_back(B);
    } else if (m_iGroupSize >= 2 && g == 0 && d == 0) {
        // The bar falls in the period of the last record, so it is merged there although g is 0.
        if (bAcceptLiveBar(B)) vMergeDay(m_vRecords.back(), B);
    } else if (m_iBaseCount != 0 || d != 0) {
        int32_t t = B.lTime;
        if (m_oCommodity.bIsIntlIndex() || m_oCommodity.bIsForex()) t -= N_Tek::kTimezoneBias + 46800;
        if (t <= m_lLastHisTime) return true;
        if (!m_vRecords.empty()) vMergeDay(m_vRecords.back(), B);
        else if (bAcceptLiveBar(B)) m_vRecords.push_back(B);
    } else if (bAcceptLiveBar(B)) {
        // Reached only with no base bars and d == 0. The list is not empty then, and the live bar
        // replaces the last record instead of being merged into it.
        m_vRecords.back() = B;
    }
    return false;
}

void C_DAY_DOC_MILD::vExtendPeriodStarts(int iLast) {
    // Day bars add no period starts. For other keys the missing entries up to iLast get that
    // record's time, and existing ones stay as they are.
    if (m_pfnBarKey == &iDayKey || iLast < 0 || iLast >= iGetRecordCount()) return;
    while (static_cast<int>(m_vPeriodStarts.size()) < iLast + 1)
        m_vPeriodStarts.push_back(m_vRecords[static_cast<size_t>(iLast)].lTime);
}

void C_DAY_DOC_MILD::vUpdateAdjusted(int a, int b) {
    if (b < 0) return;
    b = std::min(b, iGetRecordCount() - 1);
    a = std::max(a, 0);
    // Entries before a keep their earlier translation. With no records b becomes -1, so the resize
    // empties the array and the loop does not run.
    auto rebuild = [&](std::vector<T_GRID_REC>& v, int32_t lRef) {
        v.resize(static_cast<size_t>(b) + 1);
        if (lRef != 0) m_oAdjuster.m_lRefTime = lRef;
        for (int i = a; i <= b; ++i)
            m_oAdjuster.bTranslateRecord(m_vRecords[static_cast<size_t>(i)], v[static_cast<size_t>(i)], m_pfnBarKey);
    };
    // Each array has its own reference time, written into the shared adjuster just before its
    // translation: the first record's for m_vAdjusted, the m_iShownRef record's for m_vShown.
    if (m_bHasAdjusted) rebuild(m_vAdjusted, m_vRecords.empty() ? 0 : m_vRecords.front().lTime);
    if (m_bShowAdjusted && m_iShownRef >= 0 && m_iShownRef < iGetRecordCount())
        rebuild(m_vShown, m_vRecords[static_cast<size_t>(m_iShownRef)].lTime);
}
