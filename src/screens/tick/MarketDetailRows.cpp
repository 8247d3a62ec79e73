// The market time-sharing detail's data: the table modes, the statistics
// scope setting, the tick rate, the page's slot rows, the last filled slot
// and the texts of times, changes and ratios.
#include "screens/tick/MarketDetail.h"

#include "foundation/SmallHelpers.h"
#include "frame/MarketStatsSetting.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

const char* pszMarketDetailModeText(int iMode) {
    static const char* const kTexts[6] = {"五分鐘 上市", "五分鐘 櫃檯", "一分鐘 上市",
                                          "一分鐘 櫃檯", "  所有 上市", "  所有 櫃檯"};
    return iMode >= 0 && iMode < 6 ? kTexts[iMode] : kTexts[2];
}

bool bLoadMarketFormat() {
    int v = 1;
    if (!N_Frame::bReadMarketStatsSetting(&v)) N_Frame::bWriteMarketStatsSetting(1);
    return v == 1;
}

void vSaveMarketFormat(bool bStocksOnly) { N_Frame::bWriteMarketStatsSetting(bStocksOnly ? 1 : 0); }

int32_t iMarketSlotShownTime(int iMode, int32_t iSlot, int32_t iTime, int32_t iPrevTime) {
    constexpr int32_t kClose = C_MarketDetailScreen::kCloseTime, kOpen = 9 * 3600;
    if (iTime > kClose || (iTime == kClose && iPrevTime == kClose)) return -1;
    const int iKind = iMarketDetailSlotKind(iMode);
    if (iTime == 0) {
        if (iSlot == 0) iTime = kOpen;
        else if (iPrevTime > 0 && iPrevTime < kClose && iKind != 2) iTime = iPrevTime + (iKind == 0 ? 300 : 60);
    }
    if (iKind == 2) return iTime;
    const int32_t iStep = iKind == 0 ? 300 : 60;
    if ((iTime - kOpen) % iStep == 0) return iTime;
    // Up to the end of the slot: the next multiple of 5 minutes (or the next minute), seconds 0.
    const int32_t iMinutes = iTime / 60, iStepMinutes = iStep / 60;
    return (iMinutes / iStepMinutes + 1) * iStepMinutes * 60;
}

int64_t llMarketRatioHundredths(int32_t a, int32_t b) {
    if (b == 0) return 0;
    // The quotient in single precision; the rounding step in double, so that
    // 1/8 (0.125f) becomes 0.13 as the table shows it.
    const float q = static_cast<float>(a) / static_cast<float>(b);
    const double d = (std::fabs(static_cast<double>(q)) + 0.005) * 100.0;
    const int64_t v = static_cast<int64_t>(d);
    return q < 0 ? -v : v;
}

std::string sMarketChangeText(int32_t iChange) {
    const long m = std::labs(static_cast<long>(iChange));
    char sz[32];
    std::snprintf(sz, sizeof sz, "%5ld.%02ld", m / 100, m % 100);
    std::string s = sz;
    const size_t i = s.find_first_not_of(' ');
    const char c = iChange >= 0 ? '+' : '-';
    if (i == std::string::npos || i == 0) s.insert(s.begin(), c);
    else s[i - 1] = c;
    return s;
}

int32_t C_MarketDetailScreen::iTicksPerSlot() const {
    return m_iSlotKind == 2 ? 1 : m_iSlotKind == 1 ? m_tPage.iTicksPerMinute : m_tPage.iTicksPer5Min;
}

void C_MarketDetailScreen::vMeasureTickRate() {
    // Both times above 0 (a pre-open tick at time 0 would give a rate of 0),
    // and a rate of 0 (more than a minute between the ticks) keeps the old one.
    if (!m_pSource || m_pSource->iTickCount() < 2) return;
    const int32_t t0 = m_pSource->iValue(0, MI_TIME), t1 = m_pSource->iValue(1, MI_TIME);
    const int32_t d = t1 - t0;
    if (t0 <= 0 || t1 <= 0 || d <= 0) return;
    if (60 / d > 0) m_tPage.iTicksPerMinute = 60 / d;
    if (300 / d > 0) m_tPage.iTicksPer5Min = 300 / d;
}

void C_MarketDetailScreen::vComputeRows() {
    m_vRows.assign(static_cast<size_t>(std::max(m_iRows, 0)), T_MarketSlotRow{});
    m_iFilled = 0;
    if (!m_pSource) return;
    I_MarketDetailSource& src = *m_pSource;
    const int32_t n = src.iTickCount();
    if (!m_bSeenTicks) {
        if (n == 0) {
            m_tPage.iMaxFilled = 0;
            m_tPage.iPageFirst = 0;
        } else {
            // The first tick places the page on the slot that holds it.
            m_bSeenTicks = true;
            vMeasureTickRate();
            m_iSlotCount = m_iSlotKind == 2 ? n - 1 : n / iTicksPerSlot() + 1;
            m_iPage = m_iRows > 0 ? m_iSlotCount / m_iRows : 0;
            m_tPage.iPageFirst = m_iPage * m_iRows;
        }
    }
    m_tPage.iBaseValue = n > 0 ? src.iValue(0, MI_INDEX) : 0;
    if (m_tPage.iBaseValue == 0) m_tPage.iBaseValue = src.iStatus("參考價");
    vMeasureTickRate();
    const int32_t k = iTicksPerSlot();
    static constexpr E_MarketItem kOrders[4] = {MI_BUY_COUNT, MI_SELL_COUNT, MI_BUY_VOLUME, MI_SELL_VOLUME};
    for (int i = 0; i < m_iRows; ++i) {
        const int32_t s = m_tPage.iPageFirst + i;
        const int32_t d = std::min(s * k, n - 1), p = std::min((s - 1) * k, n - 1);
        if (d == p || d < 0) break;
        auto at = [&](int32_t t, E_MarketItem e) { return t >= 0 ? src.iValue(t, e) : 0; };
        T_MarketSlotRow& r = m_vRows[static_cast<size_t>(i)];
        r.iIndex = at(d, MI_INDEX);
        r.iTime = at(d, MI_TIME);
        r.iCumAmount = at(d, MI_AMOUNT);
        const int32_t ap = at(p, MI_AMOUNT);
        r.iAmount = r.iCumAmount > 0 && ap >= 0 ? r.iCumAmount - ap : 0;
        int32_t* apOrders[4] = {&r.iBuyCount, &r.iSellCount, &r.iBuyVolume, &r.iSellVolume};
        for (int j = 0; j < 4; ++j) *apOrders[j] = at(d, kOrders[j]);
        r.iTradeCount = at(d, MI_TRADE_COUNT);
        r.iTradeVolume = at(d, MI_TRADE_VOLUME);
        if (r.iTime <= kCloseTime) {
            for (int j = 0; j < 4; ++j) {
                const int32_t fd = *apOrders[j], fp = at(p, kOrders[j]);
                // Before the first slot there is nothing to subtract: the
                // slot holds all so far. A previous figure of 0 is a gap: 0.
                if (p < 0) *apOrders[j] = fd > 0 ? fd : 0;
                else *apOrders[j] = fp != 0 && fd > 0 && fp >= 0 ? fd - fp : 0;
            }
            const int32_t cp = at(p, MI_TRADE_COUNT), vp = at(p, MI_TRADE_VOLUME);
            r.iTradeCount = r.iTradeCount > 0 && cp >= 0 ? r.iTradeCount - cp : 0;
            r.iTradeVolume = r.iTradeVolume > 0 && vp >= 0 ? r.iTradeVolume - vp : 0;
        }
        ++m_iFilled;
    }
}

int32_t C_MarketDetailScreen::iLastFilledSlot(int32_t s) {
    if (!m_pSource || s < 0) return -1;
    I_MarketDetailSource& src = *m_pSource;
    const int32_t k = iTicksPerSlot();
    const int32_t iStart = m_iSlotKind == 2 ? s : s * k;
    const int32_t n = src.iTickCount();
    const int64_t lo = m_tPage.iBaseValue / 2, hi = static_cast<int64_t>(m_tPage.iBaseValue) * 3 / 2;
    // Ticks beyond the count read as zero, so the walk starts at the last one.
    for (int32_t t = std::min(iStart, n - 1); t >= 0; --t) {
        const int64_t v = src.iValue(t, MI_INDEX);
        const bool bFilled = (v > lo && v < hi) || src.iValue(t, MI_BUY_COUNT) > 0 || src.iValue(t, MI_SELL_COUNT) > 0 ||
                             src.iValue(t, MI_BUY_VOLUME) > 0 || src.iValue(t, MI_SELL_VOLUME) > 0;
        if (!bFilled) continue;
        if (m_iSlotKind == 2) return t;
        return t / k + (t < iStart ? 1 : 0);
    }
    return -1;
}
