// The market order statistics table: the base values of a five-minute
// window or of the day's close, and the fourteen rows of counts, averages,
// ratios and shares of the limit-up buying and limit-down selling.
#include "foundation/SmallHelpers.h"
#include "screens/analysis/OrderStatScreen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace N_Analysis {

namespace {

// Tick and current-status names of the base values.
const char* const kTickNames[OV_COUNT] = {"委買張數", "委賣張數", "委買筆數", "委賣筆數",
                                          "漲停委買張數", "漲停委買筆數", "漲停委賣張數", "漲停委賣筆數",
                                          "跌停委買張數", "跌停委買筆數", "跌停委賣張數", "跌停委賣筆數"};
// Both name tables are indexed by E_OrderValue, so their order has to follow the enumeration. The
// current status uses shorter names than the ticks for the same values, so the tables cannot be
// exchanged.
const char* const kStatusNames[OV_COUNT] = {"委買張", "委賣張", "委買筆", "委賣筆",
                                            "漲停委買張", "漲停委買筆", "漲停委賣張", "漲停委賣筆",
                                            "跌停委買張", "跌停委買筆", "跌停委賣張", "跌停委賣筆"};

// A missing commodity or a negative row reads as 0, which lets the callers pass on the row -1 of
// an empty source unchecked.
int64_t lAt(I_TrendCommodity* p, int iRow, const char* pszName) {
    return p && iRow >= 0 ? p->iValue(iRow, pszName) : 0;
}

// The value of a window from its end and start ticks.
int64_t lWindowValue(I_TrendCommodity* p, int e, int s, const char* pszName) {
    // The ticks carry running totals, so a window is the end row less the start row: 120 at e and
    // 90 at s give 30. A negative s, as in window 0, leaves the end value whole, and an end value
    // below 1 or a negative start value gives 0.
    const int64_t ve = lAt(p, e, pszName);
    if (s < 0) return ve;
    const int64_t vs = lAt(p, s, pszName);
    return ve < 1 || vs < 0 ? 0 : ve - vs;
}

// Needs groups 0 and 1 filled first. The results may be negative.
void vDifference(T_OrderStatTable& t) {
    for (int i = 0; i < OV_COUNT; ++i) t.aGroups[2][static_cast<size_t>(i)] = t.aGroups[0][static_cast<size_t>(i)] -
                                                                              t.aGroups[1][static_cast<size_t>(i)];
}

// "%*ld.%02ld" of hundredths with iInt characters before the point; a value
// from -0.99 to -0.01 as "-0.%02ld" right-aligned to the same width.
std::string sHundredths(int64_t r, int iInt) {
    char sz[48];
    // Division drops the sign of such values: -45 / 100 is 0, which would print as 0.45. They are
    // written as text with their own minus and padded to the usual iInt + 3 characters.
    if (r < 0 && r > -100) {
        char s[16];
        std::snprintf(s, sizeof s, "-0.%02ld", static_cast<long>(-r));
        std::snprintf(sz, sizeof sz, "%*s", iInt + 3, s);
    } else if (r < 0) {
        std::snprintf(sz, sizeof sz, "%*ld.%02ld", iInt, static_cast<long>(r / 100), static_cast<long>((-r) % 100));
    } else {
        std::snprintf(sz, sizeof sz, "%*ld.%02ld", iInt, static_cast<long>(r / 100), static_cast<long>(r % 100));
    }
    return sz;
}

}  // namespace

T_OrderStatTable tOrderStatWindow(I_TrendCommodity* pMarket, I_TrendCommodity* pFunds, int a) {
    T_OrderStatTable t;
    t.iWindow = a;
    const int M = pMarket ? pMarket->iRowCount() : 0, G = pFunds ? pFunds->iRowCount() : 0;
    // Window 3 runs from row 10 to row 15. Both ends are limited by the shorter source, so market
    // and funds are read at the same rows: with 14 rows in one of them e becomes 13. If either
    // source is empty, e is -1 and the values read at it are 0.
    const int e = std::min({5 * a, M - 1, G - 1}), s = std::min({5 * a - 5, M - 1, G - 1});
    for (int i = 0; i < OV_COUNT; ++i) {
        t.aGroups[0][static_cast<size_t>(i)] = lWindowValue(pMarket, e, s, kTickNames[i]);
        t.aGroups[1][static_cast<size_t>(i)] = lWindowValue(pFunds, e, s, kTickNames[i]);
    }
    vDifference(t);
    t.lIndex = lAt(pMarket, e, "成交價");
    t.lReference = lAt(pMarket, 0, "成交價");
    // The first tick's price serves as the reference; the status is asked only when that price is
    // 0.
    if (t.lReference == 0 && pMarket) t.lReference = pMarket->iStatus("參考價");
    t.lTurnover = lAt(pMarket, e, "成交量");
    t.lWindowTurnover = lWindowValue(pMarket, e, s, "成交量");
    return t;
}

// Status values are taken as they are, with no start row to subtract, and lWindowTurnover stays 0.
// A missing commodity leaves its group at 0.
T_OrderStatTable tOrderStatFinal(I_TrendCommodity* pMarket, I_TrendCommodity* pFunds) {
    T_OrderStatTable t;
    t.bFinal = true;
    for (int i = 0; i < OV_COUNT; ++i) {
        t.aGroups[0][static_cast<size_t>(i)] = pMarket ? pMarket->iStatus(kStatusNames[i]) : 0;
        t.aGroups[1][static_cast<size_t>(i)] = pFunds ? pFunds->iStatus(kStatusNames[i]) : 0;
    }
    vDifference(t);
    if (pMarket) {
        t.lIndex = pMarket->iStatus("成交價");
        t.lReference = pMarket->iStatus("參考價");
        t.lTurnover = pMarket->iStatus("成交金額");
    }
    return t;
}

std::string sOrderRatio(int64_t x, int64_t y, int iWidth) {
    // The quotient in single precision, then its product by 100 (7/10 is 70).
    const int64_t r = y < 1 ? 0 : static_cast<int64_t>(static_cast<float>(x) / static_cast<float>(y) * 100.0f);
    return sHundredths(r, iWidth - 3);
}

std::string sOrderPercent(int64_t x, int64_t y) {
    // Whole-number arithmetic in hundredths of a percent, cut off and not rounded: 1 of 3 is 3333,
    // or 33.33%. A zero or negative x or y gives 0, whereas sOrderRatio() keeps a negative x.
    const int64_t v = x > 0 && y > 0 ? x * 10000 / y : 0;
    char sz[48];
    vFormatHundredths(sz, sizeof sz, v, 7);
    return std::string(sz) + "%";
}

std::string sOrderCount(int64_t v) {
    char sz[32];
    std::snprintf(sz, sizeof sz, "%*ld", 8, static_cast<long>(v));
    return sz;
}

std::string sOrderChange(int64_t c) {
    // Changes from -0.99 to -0.01 would lose their minus in the division and print with a plus.
    // For the others the sign comes from the whole part, so -1234 gives -12.34 and 1234 gives
    // +12.34.
    if (c < 0 && c > -100) return sHundredths(c, 5);
    char sz[32];
    std::snprintf(sz, sizeof sz, "%+5ld.%02ld", static_cast<long>(c / 100), static_cast<long>(std::labs(c) % 100));
    return sz;
}

int64_t lOrderHeaderChange(const T_OrderStatTable& t) { return t.lIndex < 1 ? 0 : t.lIndex - t.lReference; }

const char* const kOrderRowCaptions[14] = {
    "委  託   張  數", "委  託   筆  數", "委  託   均  張", "買 張  /  賣 張", "買 筆  /  賣 筆",
    "漲  停   張  數", "漲  停   筆  數", "跌  停   張  數", "跌  停   筆  數", "市  價   均  張",
    "(市價)買張/賣張", "(市價)買筆/賣筆", "市價張數/總張數", "市價筆數/總筆數"};

// Has to agree with the rows of kind 'g' in kRows and with the row list in vDrawTableFrame().
bool bOneCellPerGroup(int r) { return r == 3 || r == 4 || r == 10 || r == 11; }

namespace {

// A row: 'n' counts, 'r' ratios, 'p' percentages (buy x/y, sell x/y), 'g'
// one ratio per group (x/y); colours and frames of the buy and sell cells.
struct T_RowForm {
    char cKind;
    E_OrderValue bx, by, sx, sy;
    int iBuyColor, iSellColor, iBuyFrame, iSellFrame;
};

// One past the last valid index, so it must not be used to read a T_OrderValues. tOrderCell()
// tests the divisor for it and returns before reading the sell side of a 'g' row.
constexpr E_OrderValue X = OV_COUNT;  // unused
// The limit-up buying (market-price orders) is framed in light red, the
// limit-down selling in light green.
const T_RowForm kRows[14] = {
    {'n', OV_BID_LOTS, X, OV_ASK_LOTS, X, 12, 11, 0, 0},
    {'n', OV_BID_ORDERS, X, OV_ASK_ORDERS, X, 12, 11, 0, 0},
    {'r', OV_BID_LOTS, OV_BID_ORDERS, OV_ASK_LOTS, OV_ASK_ORDERS, 12, 11, 0, 0},
    {'g', OV_BID_LOTS, OV_ASK_LOTS, X, X, 15, 15, 0, 0},
    {'g', OV_BID_ORDERS, OV_ASK_ORDERS, X, X, 15, 15, 0, 0},
    {'n', OV_UP_BID_LOTS, X, OV_UP_ASK_LOTS, X, 14, 12, 12, 0},
    {'n', OV_UP_BID_ORDERS, X, OV_UP_ASK_ORDERS, X, 14, 12, 12, 0},
    {'n', OV_DOWN_BID_LOTS, X, OV_DOWN_ASK_LOTS, X, 11, 14, 0, 10},
    {'n', OV_DOWN_BID_ORDERS, X, OV_DOWN_ASK_ORDERS, X, 11, 14, 0, 10},
    {'r', OV_UP_BID_LOTS, OV_UP_BID_ORDERS, OV_DOWN_ASK_LOTS, OV_DOWN_ASK_ORDERS, 12, 11, 0, 0},
    {'g', OV_UP_BID_LOTS, OV_DOWN_ASK_LOTS, X, X, 15, 15, 0, 0},
    {'g', OV_UP_BID_ORDERS, OV_DOWN_ASK_ORDERS, X, X, 15, 15, 0, 0},
    {'p', OV_UP_BID_LOTS, OV_BID_LOTS, OV_DOWN_ASK_LOTS, OV_ASK_LOTS, 12, 11, 0, 0},
    {'p', OV_UP_BID_ORDERS, OV_BID_ORDERS, OV_DOWN_ASK_ORDERS, OV_ASK_ORDERS, 12, 11, 0, 0},
};

}  // namespace

T_OrderCell tOrderCell(const T_OrderStatTable& t, int r, int c) {
    T_OrderCell cell;
    if (r < 0 || r >= 14) return cell;
    const T_RowForm& f = kRows[r];
    // Columns come in pairs, buy then sell, for each group: column 3 is group 1, the funds, on the
    // sell side. A column out of range is held to the nearest group, while a row out of range
    // returns an empty cell.
    const T_OrderValues& v = t.aGroups[static_cast<size_t>(std::clamp(c / 2, 0, 2))];
    const bool bBuy = c % 2 == 0;
    if (f.cKind == 'g' && !bBuy) return cell;
    const E_OrderValue ex = bBuy || f.cKind == 'g' ? f.bx : f.sx, ey = bBuy || f.cKind == 'g' ? f.by : f.sy;
    // Count rows have no divisor, so y stays 0 for them. In row 12, column 1, x is the market's
    // limit-down sell lots and y all its sell lots, which gives their share in percent.
    const int64_t x = v[static_cast<size_t>(ex)], y = ey == X ? 0 : v[static_cast<size_t>(ey)];
    switch (f.cKind) {
    case 'n': cell.sText = sOrderCount(x); break;
    case 'r': cell.sText = sOrderRatio(x, y, 8); break;
    case 'g': cell.sText = sOrderRatio(x, y, 10); break;
    default: cell.sText = sOrderPercent(x, y); break;
    }
    cell.iColor = bBuy ? f.iBuyColor : f.iSellColor;
    cell.iFrame = bBuy ? f.iBuyFrame : f.iSellFrame;
    return cell;
}

}  // namespace N_Analysis
