/*
 * Finds a field's code by a linear search of one table, and answers from ranges and single values
 * which data kind serves a code and whether its bars may be summed. The table and the two code
 * tests are kept apart, so a new field may need an entry in each. The functions share no changing
 * state and can be called in any order.
 */
#include "formula/data/SeriesFields.h"

#include <strings.h>

namespace N_FormulaData {

// Names may share a code, as V and DIV_V share 5. No entry may use 0, because iSeriesFieldCode
// returns 0 for an unknown name.
const T_SeriesFieldName kSeriesFields[] = {
    {"C", 1}, {"O", 2}, {"H", 3}, {"L", 4}, {"V", 5}, {"DIV_V", 5},
    {"DIV_C", 6}, {"DIV_O", 7}, {"DIV_H", 8}, {"DIV_L", 9},
    {"EXPEXT_VOL", 10}, {"TICKNO", 11}, {"TOTALTRADEMONEY", 12}, {"HOTPRICE", 13}, {"TFE_IO", 14},
    {"TFE_SETTLEMENTPRICE", 15},
    {"OI_VOLUME", 42}, {"OI_LIMIT", 43}, {"OI_OFFSET", 44}, {"OI_MONEY_B", 45}, {"OI_MONEY_S", 46},
    {"OI_MONEY_CASH", 47}, {"OI_MONEY_R", 48}, {"OI_STOCK_S", 50}, {"OI_STOCK_B", 51},
    {"OI_STOCK_CASH", 52}, {"OI_STOCK_R", 53},
    {"JP_FC", 72}, {"JP_IT", 73}, {"JP_DEALER", 74}, {"JP_TOTAL", 75},
    {"GHR_VOL", 102}, {"GHR_RATE", 103},
    {"BASIC_PE", 122}, {"OTHER_FIXVOL", 123},
    {"TOP_BUY_PERCENT", 142}, {"TOP_BUY_PAPER", 143}, {"TOP_BUY_RANK", 144}, {"TOP_SELL_PERCENT", 145},
    {"TOP_SELL_PAPER", 146}, {"TOP_SELL_RANK", 147}, {"TOP_BUY_SELL_PERCENT", 148},
    {"TOP_BUY_SELL_PAPER", 149}, {"TOP_BUY_SELL_RANK", 150}, {"TOP_RESERVE_PERCENT", 151},
    {"TOP_RESERVE_PAPER", 152}, {"TOP_RESERVE_RANK", 153},
    {"TWF_VOLUME", 182}, {"TWF_INVEST_STOCKNO", 183}, {"TWF_HOLD_STOCKNO", 184}, {"TWF_STATUS", 185},
    {"DATE", 202}, {"TIME", 203}, {"DATETIME", 204},
    {"BV_TOP5_JP", 221}, {"BV_TOP10_JP", 222}, {"BR_TOP5_JP", 223}, {"BR_TOP10_JP", 224},
    {"SV_TOP5_JP", 225}, {"SV_TOP10_JP", 226}, {"SR_TOP5_JP", 227}, {"SR_TOP10_JP", 228},
    {"S_BV_TOP5_JP", 231}, {"S_BV_TOP10_JP", 232}, {"S_BR_TOP5_JP", 233}, {"S_BR_TOP10_JP", 234},
    {"S_SV_TOP5_JP", 235}, {"S_SV_TOP10_JP", 236}, {"S_SR_TOP5_JP", 237}, {"S_SR_TOP10_JP", 238},
};
const int kSeriesFieldCount = static_cast<int>(sizeof(kSeriesFields) / sizeof(kSeriesFields[0]));

int iSeriesFieldCode(const char* pszName) {
    if (pszName == nullptr) return 0;
    for (const T_SeriesFieldName& f : kSeriesFields)
        if (::strcasecmp(f.pszName, pszName) == 0) return f.wCode;
    return 0;
}

bool bIsSeriesFieldName(const char* pszName) {
    // The hot price has a code but is never requested.
    return iSeriesFieldCode(pszName) != 0 && ::strcasecmp(pszName, "HOTPRICE") != 0;
}

int iDataKindOfField(int iCode, int iDefaultKind) {
    struct T_Range {
        int iFrom, iTo, iKind;
    };
    // Both ends of a range belong to it. DATE, code 202, falls between 199 and 221 and so keeps
    // the caller's default kind.
    static constexpr T_Range kRanges[] = {
        {42, 69, KIND_YLOAN},  {72, 89, KIND_JP},       {92, 99, KIND_NEWBASIC}, {102, 119, KIND_GHR},
        {122, 139, KIND_OTHER}, {142, 179, KIND_BROKER}, {182, 199, KIND_TWF},    {221, 249, KIND_TOPJP},
    };
    for (const T_Range& r : kRanges)
        if (iCode >= r.iFrom && iCode <= r.iTo) return r.iKind;
    return iDefaultKind;
}

bool bIsAdditiveField(int iCode) {
    if (iCode >= 1 && iCode <= 4) return false;
    // These three are running totals in which each day already holds the days before it, so a sum
    // would count the early days again.
    if (iCode >= 151 && iCode <= 153) return false;
    if (iCode >= 182 && iCode <= 184) return false;
    if (iCode >= 202 && iCode <= 204) return false;
    // A code not named here, 0 included, counts as additive, so a new field that must not be
    // summed needs its own case.
    switch (iCode) {
        case 43: case 48: case 53: case 102: case 103: case 122: return false;
        default: return true;
    }
}

}  // namespace N_FormulaData
