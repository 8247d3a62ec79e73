/*
 * Computes derived stock fields on demand from a history source and a chip source, keeping no
 * results between calls. bGetInt32 and bGetDouble choose a rule by field index: averages and
 * period changes combine stored sums or bars with the last price, while the rest read the chip
 * source and convert. Whether the newest bar belongs to the current trade date decides how the
 * last price enters, so results also depend on the global g_lTradeDate. A null source gives false
 * and a zero value.
 */
#include "markets/stock/StockDerivedFields.h"

#include "decode/SecondsCount.h"
#include "decode/TradeDate.h"
#include "shell/SystemConfig.h"

#include <cmath>

namespace N_ApKernel::N_Kernel {

namespace {

int32_t iToday() { return g_lTradeDate.load(std::memory_order_relaxed) / 86400; }

uint32_t uMin(uint32_t a, uint32_t b) { return a < b ? a : b; }

int32_t iNearest(double d) { return static_cast<int32_t>(std::lround(d)); }

void vDateOfDay(int32_t iDay, T_PacketDate& d) {
    T_PacketTime t{};
    // The widening to 64 bits must come before the multiplication: from day 24856 on, the product
    // with 86400 no longer fits an int32_t.
    vSecondsToDateTime(static_cast<int64_t>(iDay) * 86400 - 43200, d, t);
}

}  // namespace

// The periods are copied from the settings here, so a later change of g_tConfig reaches this
// object only through vSetPeriods.
C_StockDerivedFields::C_StockDerivedFields(I_StockHistorySource* pHistory, I_StockChipSource* pChip)
    : m_pHistory(pHistory), m_pChip(pChip),
      m_aiPeriods{g_tConfig.tDayM1.iCount, g_tConfig.tDayM2.iCount, g_tConfig.tDayM3.iCount, g_tConfig.tDayM4.iCount,
                  g_tConfig.tDayM5.iCount} {}

void C_StockDerivedFields::vSetPeriods(const int (&a)[5]) {
    for (int i = 0; i < 5; ++i) m_aiPeriods[i] = a[i];
}

bool C_StockDerivedFields::bChip(const std::string& sCode, int iItem, double& d) {
    d = 0.0;
    return m_pChip && m_pChip->bGetValue(sCode, iItem, d);
}

bool C_StockDerivedFields::bSamePeriod(E_BarList eList, int32_t iTradeDay, int32_t iBarDay) {
    // Adding 3 moves the week boundary: days 4 to 10 all give 1, and day 11 gives 2.
    if (eList == BARS_WEEK) return (iTradeDay + 3) / 7 == (iBarDay + 3) / 7;
    T_PacketDate a{}, b{};
    T_PacketTime t{};
    vSecondsToDateTime(static_cast<int64_t>(iTradeDay) * 86400 + kSecondsCountBase, a, t);
    vDateOfDay(iBarDay, b);
    switch (eList) {
        case BARS_MONTH: return a.iYear == b.iYear && a.byMonth == b.byMonth;
        // The month quotient runs from 0 to 3, so multiplying the year by 10 keeps it from running
        // into the next year.
        case BARS_QUARTER: return a.iYear * 10 + a.byMonth / 4 == b.iYear * 10 + b.byMonth / 4;
        case BARS_YEAR: return a.iYear == b.iYear;
        default: return false;
    }
}

// Returns the average in the integer price units of P; bGetDouble scales it afterwards. The final
// branch takes whatever index is left, so callers must pass only the moving-average and long/short
// indices.
bool C_StockDerivedFields::bAverage(int iField, const std::string& sCode, int32_t P, double& dValue) {
    // Which period, which entry and which day of the three.
    int iPeriod;
    bool bLongShort = false;
    int iWhich;  // 0 today, 1 previous day, 2 the day before
    if (iField >= 96 && iField <= 105) {
        // Indices come in pairs of current and previous: 99 gives offset 3, hence the second
        // period (3 / 2 = 1) and the previous day (3 % 2 = 1).
        iPeriod = m_aiPeriods[(iField - 96) / 2];
        iWhich = (iField - 96) % 2;
    } else if (iField >= 128 && iField <= 132) {
        iPeriod = m_aiPeriods[iField - 128];
        iWhich = 2;
    } else {
        bLongShort = true;
        iPeriod = iField <= 151 ? 60 : 20;
        iWhich = (iField - 150) % 2;
    }
    T_MaSums s;
    if (!m_pHistory || !m_pHistory->bGetSums(sCode, iPeriod, bLongShort, s)) return false;
    const uint32_t N = static_cast<uint32_t>(iPeriod);
    const bool bToday = s.iDay == iToday();
    int64_t v;
    // A stock with fewer bars than the period is averaged over the bars it has.
    int64_t n = uMin(s.uCount, N);
    if (iWhich == 0) {
        if (bToday) {
            v = s.llCurrent;
        } else if (P != 0) {
            v = s.llCurrent + P;
            // Today's bar is not stored yet, so the last price stands in as one more close. With N
            // = 5, 3 bars divide by 4, while 20 bars still divide by 5.
            n = uMin(s.uCount + 1, N);
        } else {
            v = s.llPrevious;
        }
    } else {
        const int64_t llSum = iWhich == 1 ? s.llPrevious : s.llSecond;
        const int64_t llNoTrade = iWhich == 1 ? s.llPreviousNoTrade : s.llSecondNoTrade;
        if (bToday) {
            v = llSum;
        } else if (P != 0) {
            if (s.uCount != 0) {
                v = llSum;
            } else {
                // Without a single stored bar the last price is the whole window, and n goes from
                // 0 to 1.
                v = P;
                n += 1;
            }
        } else {
            v = llNoTrade;
            // In a short history the window one day back holds one bar less: 3 bars with N = 5
            // divide by 2. With no bars n becomes -1, which the check below turns into 0.
            if (n < static_cast<int64_t>(N)) n -= 1;
        }
    }
    dValue = n > 0 ? static_cast<double>(v) / static_cast<double>(n) : 0.0;
    return true;
}

bool C_StockDerivedFields::bPeriodChange(E_BarList eList, const std::string& sCode, int32_t P, double& dValue) {
    dValue = 0.0;
    std::vector<T_HisBar> v;
    if (!m_pHistory || !m_pHistory->bGetBars(sCode, eList, v) || v.empty()) return false;
    const T_HisBar& b0 = v.back();
    // A single bar is compared with itself, so without a last price the change is 0.
    const T_HisBar& b1 = v.size() >= 2 ? v[v.size() - 2] : v.back();
    if (b1.fClose == 0.0f || b0.fClose == 0.0f) return true;
    const double c0 = b0.fClose, c1 = b1.fClose;
    // With closes c1 = 100 and c0 = 110, no last price gives 10 %. A last price of 121 gives 21 %
    // while the newest bar's period is still running, and 10 % once a new period has begun,
    // because c0 is then the finished one.
    if (P == 0)
        dValue = (c0 - c1) / c1 * 100.0;
    else if (bSamePeriod(eList, iToday(), b0.iDay))
        dValue = (P - c1) / c1 * 100.0;
    else
        dValue = (P - c0) / c0 * 100.0;
    return true;
}

bool C_StockDerivedFields::bGetInt32(int iField, const std::string& sCode, int32_t, int32_t& iValue) {
    iValue = 0;
    double d = 0.0;
    switch (iField) {
        case 72: return m_pChip && m_pChip->bGetCapital(sCode, iValue);
        case 127: {
            T_MaSums s;
            std::vector<T_HisBar> v;
            // The sums are fetched just for the bar count and the newest day; the first period
            // merely names an entry to ask for.
            if (!m_pHistory || !m_pHistory->bGetSums(sCode, m_aiPeriods[0], false, s) || s.uCount <= 3) return false;
            if (!m_pHistory->bGetBars(sCode, BARS_DAY, v) || v.empty()) return false;
            // Picks the close before the previous trading day. With 10 bars, index 7 is taken when
            // the newest is today's, otherwise index 8; a list too short for that falls back to
            // its newest bar.
            const int k = s.iDay == iToday() ? 2 : 1;
            const int iAt = static_cast<int>(v.size()) - k - 1;
            iValue = static_cast<int32_t>((iAt < 0 ? v.back() : v[static_cast<size_t>(iAt)]).fClose);
            return true;
        }
        case 70: case 71: {
            double a = 0, b = 0, c = 0;
            const int iBase = iField == 70 ? 82 : 83;
            // The non-short-circuiting | is needed: with || the first value found would leave the
            // others unread and the sum incomplete.
            const bool bAny = bChip(sCode, iBase, a) | bChip(sCode, iBase + 2, b) | bChip(sCode, iBase + 4, c);
            iValue = static_cast<int32_t>(a) + static_cast<int32_t>(b) + static_cast<int32_t>(c);
            return bAny;
        }
        case 139: {
            double dNow = 0, dEarlier = 0;
            if (!bChip(sCode, 138, dNow)) return false;
            // A missing earlier balance counts as 0, so the change then equals the whole current
            // balance.
            bChip(sCode, I_StockChipSource::kLendingEarlier, dEarlier);
            iValue = static_cast<int32_t>(std::trunc(dNow)) - static_cast<int32_t>(std::trunc(dEarlier));
            return true;
        }
        default: break;
    }
    if (!bChip(sCode, iField, d)) return false;
    switch (iField) {
        case 63: case 64: case 65: case 73: case 74: case 75: case 76: case 77: case 80: case 81: case 94: case 95:
        case 137:
            // Stored as hundredths. Rounding matters, since 0.29 * 100 is slightly below 29 in
            // binary and a plain cast would give 28.
            iValue = iNearest(d * 100.0);
            break;
        case 92: case 93: iValue = iNearest(d); break;
        case 68: case 69: case 138: iValue = static_cast<int32_t>(std::trunc(d)); break;
        default: iValue = static_cast<int32_t>(d); break;  // integers as stored
    }
    return true;
}

bool C_StockDerivedFields::bGetDouble(int iField, const std::string& sCode, int32_t iLast, int32_t iDecimals,
                                      double& dValue) {
    dValue = 0.0;
    if ((iField >= 96 && iField <= 105) || (iField >= 128 && iField <= 132) || (iField >= 150 && iField <= 153)) {
        if (!bAverage(iField, sCode, iLast, dValue)) return false;
        // Turns integer price units into a price: 12345 with 2 decimals becomes 123.45.
        dValue /= std::pow(10.0, iDecimals);
        return true;
    }
    // Relies on the order of E_BarList: 140 to 143 map to week, month, quarter and year.
    if (iField >= 140 && iField <= 143) return bPeriodChange(static_cast<E_BarList>(BARS_WEEK + iField - 140), sCode, iLast, dValue);
    if (iField == 136) {
        double dValueTraded = 0, dCount = 0;
        bChip(sCode, I_StockChipSource::kDayTradeValue, dValueTraded);
        // The count alone decides whether the field is present; a zero count skips the division.
        const bool bHas = bChip(sCode, I_StockChipSource::kDayTradeCount, dCount);
        dValue = dCount != 0.0 ? dValueTraded / dCount : 0.0;
        return bHas;
    }
    // 66, 67, 107 to 126: as stored (114: whatever the store keeps as the
    // previous non-operating income ratio).
    return bChip(sCode, iField, dValue);
}

}  // namespace N_ApKernel::N_Kernel
