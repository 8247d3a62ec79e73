#include "convert/LiveQuoteSources.h"

#include "decode/CurTables.h"
#include "decode/MarketStats.h"

#include <mutex>

namespace N_TextExport {

// The packet thread holds the rows' lock through each legacy packet, so a
// copy taken under it is one packet's state: a row never mixes two minutes.
bool C_LiveQuoteSources::bMarketSummary(int iMarket, T_MarketSummary& t) {
    if (iMarket != 0 && iMarket != 1) return false;
    std::lock_guard<std::recursive_mutex> hold(rLegacyRowsLock());
    const T_MarketStats& s = rMarketStats(iMarket);
    if (!bStatTablesAllocated() || !s.pTotals || !s.pWghMinute || !s.pBsFive || !s.pTrade) return false;
    T_MarketSummary o;
    // A position outside the series (a damaged CVS_WGH.DAT) counts as none.
    const int iMinute = s.pWghMinute->nHigh;
    if (iMinute >= 0 && iMinute < kMinuteSlots) {
        o.iIndexPosition = iMinute;
        o.lPrevClose = s.pWghMinute->al[0][0];
        o.lIndex = s.pWghMinute->al[0][iMinute];
    }
    o.lTurnover = s.pTotals->lAmount;
    const int iSlot = s.pBsFive->cHigh;
    if (iSlot >= 0 && iSlot < kFiveSlots) {
        // Series B, S, T, b, s, t: lots and counts of bids, asks and trades.
        o.iOrderSlot = iSlot;
        o.lBidLots = s.pBsFive->al[0][iSlot];
        o.lAskLots = s.pBsFive->al[1][iSlot];
        o.lTradeLots = s.pBsFive->al[2][iSlot];
        o.lBidCount = s.pBsFive->al[3][iSlot];
        o.lAskCount = s.pBsFive->al[4][iSlot];
        o.lTradeCount = s.pBsFive->al[5][iSlot];
    }
    // Rising, falling, unchanged, at limit up, at limit down.
    o.iRising = s.pTrade->awCount[0];
    o.iFalling = s.pTrade->awCount[1];
    o.iUnchanged = s.pTrade->awCount[2];
    o.iLimitUp = s.pTrade->awCount[3];
    o.iLimitDown = s.pTrade->awCount[4];
    t = o;
    return true;
}

bool C_LiveQuoteSources::bLiveSlot(int iSlot, int32_t& lPrev, int32_t& lCurrent) {
    if (iSlot < 0 || iSlot >= kCurveRows) return false;
    std::lock_guard<std::recursive_mutex> hold(rLegacyRowsLock());
    const T_ForeignCurves* p = pForeignCurves();
    if (!p) return false;
    int iAt = p->awHigh[iSlot];
    if (iAt >= kCurvePoints) iAt = kCurvePoints - 1;
    // The last value the row holds: a point not yet sent is 0.
    int32_t lLast = 0;
    for (int i = iAt; i >= 0 && lLast <= 0; --i) {
        const int32_t v = p->al[iSlot][i];   // packed: read by value
        lLast = v > 0 ? v : 0;
    }
    lPrev = p->al[iSlot][0];
    lCurrent = lLast;
    return true;
}

}  // namespace N_TextExport
