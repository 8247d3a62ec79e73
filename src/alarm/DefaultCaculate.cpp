/*
 * Decides whether a built-in alarm condition holds on the current real-time values. iKindOf turns
 * a condition's file, name and argument count into a kind; bProcessKind checks the view and hands
 * over to bProcessOneDefaultCondition, which either refreshes the quote for bQuoteMeets or runs
 * the trend line. The threshold kinds keep no state, while a trend line builds its bars and
 * anchors at the first test and reuses them under its AlarmConditionID until vClearAll. The answer
 * is a level, not an event: a condition that stays met is true on each call.
 */
#include "alarm/DefaultCaculate.h"

#include "alarm/AlarmSettings.h"
#include "alarm/BiasLineData.h"
#include "alarm/RealTimeData.h"
#include "foundation/BugOut.h"
#include "platform/TraceSink.h"

#include <array>
#include <cmath>
#include <cstring>
#include <iterator>

namespace N_Alarm {

namespace {
// Name, argument count, kind. The kinds do not follow the table order (the seventh row is kind 12)
// and must match the cases of bQuoteMeets. The trend line has to stay last, because
// vGetDefaultConditionNames leaves out the last row.
constexpr T_DefaultConditionRow kaDefaultRows[C_DefaultCaculate::kRowCount] = {
    {"委買價高於", 1, 0},  {"委買價低於", 1, 1},  {"委賣價高於", 1, 2},  {"委賣價低於", 1, 3},
    {"成交價高於", 1, 4},  {"成交價低於", 1, 5},  {"最高價高於", 1, 12}, {"最低價低於", 1, 13},
    {"漲跌高於", 1, 6},    {"漲跌低於", 1, 7},    {"漲跌幅高於", 1, 8},  {"漲跌幅低於", 1, 9},
    {"振幅高於", 1, 15},   {"總量大於", 1, 10},   {"現量大於", 1, 11},   {"量增率大於", 1, 14},
    {"買賣氣大於", 1, 16}, {"買賣氣小於", 1, 17}, {"委買量大於", 1, 18}, {"委賣量大於", 1, 19},
    {"趨勢線", 8, C_DefaultCaculate::kTrendLineKind}};

// The first row of that name; the kernel looks a row up for every test, so
// the lengths are compared before the bytes.
struct T_DefaultRowName {
    size_t uLength;
    const T_DefaultConditionRow* pRow;
};
const std::array<T_DefaultRowName, C_DefaultCaculate::kRowCount>& rDefaultRowNames() {
    // Built once, at the first lookup; the pointers stay good because they refer to the constant
    // table.
    static const auto s_a = [] {
        std::array<T_DefaultRowName, C_DefaultCaculate::kRowCount> a{};
        for (size_t i = 0; i < a.size(); ++i) a[i] = {std::strlen(kaDefaultRows[i].szName), &kaDefaultRows[i]};
        return a;
    }();
    return s_a;
}

const T_DefaultConditionRow* pFindDefaultRow(const std::string& sName) {
    for (const T_DefaultRowName& r : rDefaultRowNames())
        if (r.uLength == sName.size() && std::memcmp(r.pRow->szName, sName.data(), r.uLength) == 0) return r.pRow;
    return nullptr;
}

// 10 to the power of the decimal places, in single precision.
float fDecimalScale(int32_t iDecimals) {
    // Places 0 to 6 come from the table, others from pow: -1 gives 0.1, and dividing by that
    // multiplies the price by ten.
    static constexpr float kafScale[] = {1.0f, 10.0f, 100.0f, 1000.0f, 10000.0f, 100000.0f, 1000000.0f};
    if (iDecimals >= 0 && iDecimals < static_cast<int32_t>(std::size(kafScale))) return kafScale[iDecimals];
    return std::pow(10.0f, static_cast<float>(iDecimals));
}

// The change rules: D = 0 and T = 0 never fire; a negative threshold of
// "above" takes every rise and the falls down to T, of "below" the falls
// down to T only.
bool bChangeAbove(float d, float t) {
    if (t > 0) return d > 0 && d >= t;
    // With t = -2, a change of 1 or -1.5 fires, -3 does not.
    if (t < 0) return d > 0 || (d < 0 && d >= t);
    return false;
}
bool bChangeBelow(float d, float t) {
    // With t = 2, a change of -5 or 1.5 fires, 3 does not; with t = -2, -3 fires and -1 does not.
    if (t > 0) return d < 0 || (d > 0 && d <= t);
    if (t < 0) return d < 0 && d <= t;
    return false;
}

// A count of volume against the threshold truncated toward zero; compared
// in double, so no threshold (NaN, beyond 64 bits) is converted to an integer.
bool bVolumeReaches(int32_t iValue, double dThreshold) { return iValue > 0 && iValue >= std::trunc(dThreshold); }

// An argument used as an integer (times, counts, kind, series), truncated;
// false when it is no finite 32-bit value.
bool bIntegerArgument(double d, int32_t& iOut) {
    // The limits lie one beyond the 32-bit range because the cast truncates: 2147483647.9 still
    // becomes 2147483647, while 2147483648 would not fit.
    if (!std::isfinite(d) || d <= -2147483649.0 || d >= 2147483648.0) return false;
    iOut = static_cast<int32_t>(d);
    return true;
}

// Lines drawn on a logarithmic scale (kinds 2 and 3) are straight in ln
// space: v -> ln v, and -ln(-v) for a negative v.
float fBiasLineValue(float f, bool bLogScale) {
    if (!bLogScale) return f;
    if (f > 0) return static_cast<float>(std::log(static_cast<double>(f)));
    // The mirrored form keeps the sign: 100 becomes about 4.61 and -100 about -4.61. Zero has no
    // logarithm and stays 0.
    if (f < 0) return static_cast<float>(-std::log(-static_cast<double>(f)));
    return 0;
}

struct T_BiasLineArgs {
    int32_t iFirstTime = 0, iFirstBeyond = 0, iSecondTime = 0, iSecondBeyond = 0, iKind = 0, iExtra = 0;
    float fFirst = 0, fSecond = 0;
};

// Arguments 0 to 2 are the first anchor's time, bar offset and value, 3 to 5 the second's, 6 is
// the kind and 7 the series. On failure a may be partly filled.
bool bReadBiasLineArgs(const T_AlarmCondition& c, T_BiasLineArgs& a) {
    if (c.Argument.size() < 8) return false;
    const std::vector<double>& v = c.Argument;
    if (!bIntegerArgument(v[0], a.iFirstTime) || !bIntegerArgument(v[1], a.iFirstBeyond) ||
        !bIntegerArgument(v[3], a.iSecondTime) || !bIntegerArgument(v[4], a.iSecondBeyond) ||
        !bIntegerArgument(v[6], a.iKind) || !bIntegerArgument(v[7], a.iExtra))
        return false;
    a.fFirst = static_cast<float>(v[2]);
    a.fSecond = static_cast<float>(v[5]);
    // Tested after the narrowing, since a finite double can lie outside the range of a float.
    return std::isfinite(a.fFirst) && std::isfinite(a.fSecond);
}

bool bBarPosition(int32_t iBar, int32_t iBeyond, int32_t& iOut) {
    // Added in 64 bits, so an overflow is noticed instead of wrapping. The sum is not held to the
    // existing bars: bar 100 with offset 5 gives 105, an anchor beyond them if there are fewer.
    const int64_t ll = int64_t{iBar} + iBeyond;
    if (ll < INT32_MIN || ll > INT32_MAX) return false;
    iOut = static_cast<int32_t>(ll);
    return true;
}
}  // namespace

// Defined here, where I_BiasLineRawData is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
T_BiasLineState::T_BiasLineState() = default;
T_BiasLineState::~T_BiasLineState() = default;

C_DefaultCaculate::C_DefaultCaculate() = default;
C_DefaultCaculate::~C_DefaultCaculate() = default;

const T_DefaultConditionRow* C_DefaultCaculate::pRows() { return kaDefaultRows; }

void C_DefaultCaculate::vGetDefaultConditionNames(std::vector<std::string>& vOut) {
    vOut.clear();
    for (int i = 0; i < kRowCount - 1; ++i) vOut.emplace_back(kaDefaultRows[i].szName);
}

bool C_DefaultCaculate::bIsDefaultCondition(const std::string& sName) { return pFindDefaultRow(sName) != nullptr; }

void C_DefaultCaculate::vClearAll() { m_mBiasLines.clear(); }

// Under the default file, name and argument count must both fit a row. Under the trend-line file
// the name is not looked at and eight arguments are enough. Both ways can lead to kTrendLineKind.
int C_DefaultCaculate::iKindOf(const T_AlarmCondition& c) {
    if (c.DecFile == kszDefaultConditionFile) {
        const T_DefaultConditionRow* p = pFindDefaultRow(c.DecCondID);
        if (!p || c.Argument.size() != static_cast<size_t>(p->sArguments)) return kNotRunnable;
        return p->iKind;
    }
    if (c.DecFile == kszTrendLineFile) return c.Argument.size() == 8 ? kTrendLineKind : kNotRunnable;
    return kNotBuiltIn;
}

bool C_DefaultCaculate::bProcessKind(int iKind, const T_AlarmCondition& c, C_IRealTime* pView) {
    return pView && pView->bIsValid() && bProcessOneDefaultCondition(iKind, c, pView);
}

bool C_DefaultCaculate::bProcessDefaultCondition(const T_AlarmCondition& c, C_IRealTime* pView) {
    const int iKind = iKindOf(c);
    // Both special results of iKindOf are negative, so a foreign condition and an unusable one
    // give the same false as one that is not met.
    return iKind >= 0 && bProcessKind(iKind, c, pView);
}

bool C_DefaultCaculate::bProcessOneDefaultCondition(int iKind, const T_AlarmCondition& c, C_IRealTime* pView) {
    if (iKind >= kRowCount || !pView) return false;
    if (iKind == kTrendLineKind) {
        if (!bProcessBiasLine(c, pView)) return false;
        iBugOut(0, "bProcessBiasLine == true");
        return true;
    }
    // Only the threshold kinds need the quote; a null result counts as not met.
    const T_QuoteValues* pQuote = pView->pRefreshQuote();
    return pQuote && bQuoteMeets(iKind, c, *pQuote);
}

bool C_DefaultCaculate::bQuoteMeets(int iKind, const T_AlarmCondition& c, const T_QuoteValues& m) {
    if (c.Argument.empty()) return false;
    const double dT = c.Argument[0];
    // Prices are computed in float, so the threshold is narrowed as well: 1010 / 100 in float
    // equals 10.1f but is slightly above the double 10.1, and "at most 10.1" would fail at
    // equality.
    const float t = static_cast<float>(dT);
    auto fScale = [&] { return fDecimalScale(m[kRtDecimals]); };
    // A price above 0 against the threshold, by the comparison of its row.
    auto bPrice = [&](int32_t iId, bool bAtLeast) {
        const int32_t i = m[iId];
        // Without this, a missing price of 0 would satisfy the "below" conditions for any positive
        // threshold.
        if (i <= 0) return false;
        const float f = static_cast<float>(i) / fScale();
        return bAtLeast ? f >= t : f <= t;
    };
    switch (iKind) {
    case 0: return bPrice(kRtBid, true);
    case 1: return bPrice(kRtBid, false);
    case 2: return bPrice(kRtAsk, true);
    case 3: return bPrice(kRtAsk, false);
    case 4: return bPrice(kRtLast, true);
    case 5: return bPrice(kRtLast, false);
    case 12: return bPrice(kRtHigh, true);
    case 13: return bPrice(kRtLow, false);
    case 6:
    case 7: {
        // Before its first trade a commodity has no change: a last price of
        // 0 is not a fall to nothing.
        const int32_t iLast = m[kRtLast];
        if (iLast == 0) return false;
        // The difference is taken in 64 bits so that it cannot overflow. Last 10150, reference
        // 10000 and two decimals give a change of 1.5.
        const float d = static_cast<float>(int64_t{iLast} - m[kRtReference]) / fScale();
        return iKind == 6 ? bChangeAbove(d, t) : bChangeBelow(d, t);
    }
    case 8:
    case 9: {
        const int32_t iLast = m[kRtLast];
        const int32_t iRef = m[kRtReference];
        if (iRef <= 0 || iLast == iRef || iLast == 0) return false;
        // Both prices carry the same scale, which cancels out, so the decimals are not needed:
        // 10150 against 10000 gives 1.5 percent.
        const float d = static_cast<float>(int64_t{iLast} - iRef) / static_cast<float>(iRef) * 100.0f;
        return iKind == 8 ? bChangeAbove(d, t) : bChangeBelow(d, t);
    }
    case 15: {
        const int32_t iRef = m[kRtReference];
        const int64_t llRange = int64_t{m[kRtHigh]} - m[kRtLow];
        // Written as a negation so that a NaN threshold is refused too. High 10300, low 9900 and
        // reference 10000 give 4 percent.
        if (!(t > 0) || llRange <= 0 || iRef == 0) return false;
        return static_cast<float>(llRange) / static_cast<float>(iRef) * 100.0f >= t;
    }
    // A threshold of 99.9 counts as 99, so a volume of 99 fires; at a threshold of 0 or less, any
    // volume above 0 does.
    case 10: return bVolumeReaches(m[kRtTotalVolume], dT);
    case 11: return bVolumeReaches(m[kRtCurrentVolume], dT);
    case 18: return bVolumeReaches(m[kRtBidVolume], dT);
    case 19: return bVolumeReaches(m[kRtAskVolume], dT);
    case 14: {
        const int32_t iYesterday = m[kRtYesterdayVolume];
        if (!(t > 0) || iYesterday <= 0) return false;
        // This is the ratio itself, not the growth: 3000 against 2000 gives 150, not 50.
        return static_cast<float>(m[kRtTotalVolume]) / static_cast<float>(iYesterday) * 100.0f >= t;
    }
    case 16:
    case 17: {
        const int32_t iOuter = m[kRtOuterVolume];
        const int32_t iInner = m[kRtInnerVolume];
        // No inner volume: the ratio is undefined, the condition stays quiet.
        if (iOuter == 0 || !(t > 0) || iInner == 0) return false;
        // 100 means both sides are equal; 600 outer against 400 inner gives 150. An outer volume
        // of 0 was turned away above, so it does not fire the "below" kind as a ratio of 0.
        const float f = static_cast<float>(iOuter) / static_cast<float>(iInner) * 100.0f;
        return iKind == 16 ? f >= t : f <= t;
    }
    default:
        iBugOut(0, "[C_DefaultCaculate] bProcessOneDefaultCondition(%d) 漏加運算條件", iKind);
        return false;
    }
}

bool C_DefaultCaculate::bBuildBiasLine(const T_AlarmCondition& c, C_IRealTime& rView, bool bLogScale, float fFirst,
                                       float fSecond) {
    T_BiasLineArgs a;
    if (!bReadBiasLineArgs(c, a)) return false;
    // The state stays local until all steps have succeeded. A failure leaves no entry in
    // m_mBiasLines, and the next test starts the build again.
    auto pState = std::make_unique<T_BiasLineState>();
    pState->pRawData = pNewBiasLineRawData();
    I_BiasLineRawData* p = pState->pRawData.get();
    if (!p) return false;
    if (a.iExtra == 0 || a.iExtra == 2) {
        const std::vector<double> vParameters;
        if (!p->bAddSeries(rView.sGetStockID(), a.iExtra == 0 ? "C" : "v", c.PeriodType, c.PeriodCount,
                           &vParameters) ||
            !p->bLoad())
            return false;
    }
    if (!p->bRefreshAll()) return false;
    // The integer division drops the remainder: times 36000 and 36059 both search for 600.
    const int32_t i1 = p->iFindBar(0, a.iFirstTime / 60);
    const int32_t i2 = p->iFindBar(0, a.iSecondTime / 60);
    if (i1 == -1 || i2 == -1) return false;
    if (!bBarPosition(i1, a.iFirstBeyond, pState->iFirstBar) || !bBarPosition(i2, a.iSecondBeyond, pState->iSecondBar))
        return false;
    // Transformed once here, so the later tests work with the stored values directly.
    pState->fFirstValue = fBiasLineValue(fFirst, bLogScale);
    pState->fSecondValue = fBiasLineValue(fSecond, bLogScale);
    m_mBiasLines[c.AlarmConditionID] = std::move(pState);
    return true;
}

bool C_DefaultCaculate::bProcessBiasLine(const T_AlarmCondition& c, C_IRealTime* pView) {
    if (!pView || !pView->bIsValid()) return false;
    T_BiasLineArgs a;
    if (!bReadBiasLineArgs(c, a)) return false;
    if (a.fFirst == 0 || a.fSecond == 0) return false;
    // The lines below run on every tick of the commodity: the viewer is
    // looked for once, not once a line.
    const bool bTrace = N_Platform::bTraceViewerPresent();
    if (bTrace) iBugOut(0, "趨勢線 [%.2f] [%.2f]", static_cast<double>(a.fFirst), static_cast<double>(a.fSecond));
    // Kinds 0 and 1 come from a linear price scale: the drawn line is
    // straight there, so they compare prices as they are.
    const bool bLogScale = a.iKind == 2 || a.iKind == 3;
    // An existing state wins over the arguments: the anchors remain those of the build, even if c
    // now carries others under the same identifier. Only the kind is read anew each time.
    auto it = m_mBiasLines.find(c.AlarmConditionID);
    if (it == m_mBiasLines.end()) {
        if (!bBuildBiasLine(c, *pView, bLogScale, a.fFirst, a.fSecond)) return false;
        it = m_mBiasLines.find(c.AlarmConditionID);
    }
    T_BiasLineState& st = *it->second;
    I_BiasLineRawData& rData = *st.pRawData;
    if (!rData.bRefreshAll()) return false;
    const int32_t iBar = rData.iLastBar();
    const double* pValue = rData.pValueAligned(0, iBar, 0);
    float fCurrent = pValue ? static_cast<float>(*pValue) : 0.0f;
    if (bTrace) iBugOut(0, "趨勢線 fRTData [%.2f]", static_cast<double>(fCurrent));
    // Zero stands for no value and has to be tested before the transformation, because a price of
    // 1 becomes 0 in ln space.
    if (fCurrent == 0 || !std::isfinite(fCurrent)) return false;
    fCurrent = fBiasLineValue(fCurrent, bLogScale);
    // Equal positions would make the divisor below zero.
    if (st.iFirstBar == st.iSecondBar) return false;
    // Extends the line from the second anchor: with 100 at bar 10 and 110 at bar 20, bar 25 gives
    // 5 / 10 * 10 + 110 = 115. The anchors may come in either order.
    const float fLine = (static_cast<float>(iBar) - static_cast<float>(st.iSecondBar)) /
                            (static_cast<float>(st.iSecondBar) - static_cast<float>(st.iFirstBar)) *
                            (st.fSecondValue - st.fFirstValue) +
                        st.fSecondValue;
    if (fLine == 0) return false;
    // Kinds 0 and 2 fire at or above the line, every other kind at or below it; touching the line
    // is enough for both.
    if (a.iKind == 0 || a.iKind == 2) {
        if (bTrace)
            iBugOut(0, "趨勢線型態[%d],[%0.3f][%0.3f]", a.iKind, static_cast<double>(fLine),
                    static_cast<double>(fCurrent));
        return fCurrent >= fLine;
    }
    if (bTrace)
        iBugOut(0, "1 趨勢線型態[%d],[%0.3f][%0.3f]", a.iKind, static_cast<double>(fLine),
                static_cast<double>(fCurrent));
    return fLine >= fCurrent;
}

}  // namespace N_Alarm
