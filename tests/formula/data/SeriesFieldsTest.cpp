// The field vocabulary: every name to its code, kind and additivity.
#include "formula/data/SeriesFields.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace N_FormulaData;

// One row of the vocabulary. Codes are not unique to a name: V and DIV_V both give 5.
struct SeriesFieldCase {
    const char* pszName;
    int iCode;
    int iKind;  // with default kind 3
    bool bAdditive;
};

// Walks the whole table once and checks four lookups per row, so a change to a code, a kind range
// or the additive set shows up under the name it affects.
TEST(SeriesFields, EveryNameHasItsCodeKindAndAdditivityInAnyCase) {
    const SeriesFieldCase cases[] = {
        {"C", 1, 3, false}, {"O", 2, 3, false}, {"H", 3, 3, false}, {"L", 4, 3, false}, {"V", 5, 3, true},
        {"DIV_V", 5, 3, true}, {"DIV_C", 6, 3, true}, {"DIV_O", 7, 3, true}, {"DIV_H", 8, 3, true},
        {"DIV_L", 9, 3, true}, {"EXPEXT_VOL", 10, 3, true}, {"TICKNO", 11, 3, true},
        {"TOTALTRADEMONEY", 12, 3, true}, {"HOTPRICE", 13, 3, true}, {"TFE_IO", 14, 3, true},
        {"TFE_SETTLEMENTPRICE", 15, 3, true},
        {"OI_VOLUME", 42, 102, true}, {"OI_LIMIT", 43, 102, false}, {"OI_OFFSET", 44, 102, true},
        {"OI_MONEY_B", 45, 102, true}, {"OI_MONEY_S", 46, 102, true}, {"OI_MONEY_CASH", 47, 102, true},
        {"OI_MONEY_R", 48, 102, false}, {"OI_STOCK_S", 50, 102, true}, {"OI_STOCK_B", 51, 102, true},
        {"OI_STOCK_CASH", 52, 102, true}, {"OI_STOCK_R", 53, 102, false},
        {"JP_FC", 72, 101, true}, {"JP_IT", 73, 101, true}, {"JP_DEALER", 74, 101, true},
        {"JP_TOTAL", 75, 101, true},
        {"GHR_VOL", 102, 103, false}, {"GHR_RATE", 103, 103, false},
        {"BASIC_PE", 122, 104, false}, {"OTHER_FIXVOL", 123, 104, true},
        {"TOP_BUY_PERCENT", 142, 105, true}, {"TOP_BUY_PAPER", 143, 105, true}, {"TOP_BUY_RANK", 144, 105, true},
        {"TOP_SELL_PERCENT", 145, 105, true}, {"TOP_SELL_PAPER", 146, 105, true},
        {"TOP_SELL_RANK", 147, 105, true}, {"TOP_BUY_SELL_PERCENT", 148, 105, true},
        {"TOP_BUY_SELL_PAPER", 149, 105, true}, {"TOP_BUY_SELL_RANK", 150, 105, true},
        {"TOP_RESERVE_PERCENT", 151, 105, false}, {"TOP_RESERVE_PAPER", 152, 105, false},
        {"TOP_RESERVE_RANK", 153, 105, false},
        {"TWF_VOLUME", 182, 106, false}, {"TWF_INVEST_STOCKNO", 183, 106, false},
        {"TWF_HOLD_STOCKNO", 184, 106, false}, {"TWF_STATUS", 185, 106, true},
        {"DATE", 202, 3, false}, {"TIME", 203, 3, false}, {"DATETIME", 204, 3, false},
        {"BV_TOP5_JP", 221, 108, true}, {"BV_TOP10_JP", 222, 108, true}, {"BR_TOP5_JP", 223, 108, true},
        {"BR_TOP10_JP", 224, 108, true}, {"SV_TOP5_JP", 225, 108, true}, {"SV_TOP10_JP", 226, 108, true},
        {"SR_TOP5_JP", 227, 108, true}, {"SR_TOP10_JP", 228, 108, true},
        {"S_BV_TOP5_JP", 231, 108, true}, {"S_BV_TOP10_JP", 232, 108, true},
        {"S_BR_TOP5_JP", 233, 108, true}, {"S_BR_TOP10_JP", 234, 108, true},
        {"S_SV_TOP5_JP", 235, 108, true}, {"S_SV_TOP10_JP", 236, 108, true},
        {"S_SR_TOP5_JP", 237, 108, true}, {"S_SR_TOP10_JP", 238, 108, true},
    };
    // Ties the table to the size of the vocabulary: a name added there without a row here fails
    // before the loop runs.
    ASSERT_EQ(static_cast<int>(std::size(cases)), kSeriesFieldCount);
    for (const SeriesFieldCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::string sLower(c.pszName);
        // std::tolower is undefined for negative values other than EOF, hence the cast through
        // unsigned char.
        for (char& ch : sLower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        EXPECT_EQ(c.iCode, iSeriesFieldCode(c.pszName));
        EXPECT_EQ(c.iCode, iSeriesFieldCode(sLower.c_str()));
        // The second argument is the kind returned for codes outside the special ranges. Code 5
        // falls through to 3, while code 42 gives 102 whatever the default is.
        EXPECT_EQ(c.iKind, iDataKindOfField(c.iCode, 3));
        EXPECT_EQ(c.bAdditive, bIsAdditiveField(c.iCode));
        // Code 13, HOTPRICE, is the exception: it has a code, but the name check must refuse it.
        EXPECT_EQ(c.iCode != 13, bIsSeriesFieldName(sLower.c_str()));
    }
}

// The refused names are near misses, which rules out prefix matching and trimming: "OI_STOCK" is
// the start of OI_STOCK_S, "C " is C with a trailing space, and "HOT_PRICE" differs from HOTPRICE
// by an underscore. Empty and null input must give 0 and false as well.
TEST(SeriesFields, NamesOutsideTheTableHaveCodeZeroAndAreRefused) {
    for (const char* psz : {"", "CLOSE", "C ", "OI_STOCK", "HOT_PRICE", "DIV"}) {
        SCOPED_TRACE(psz);
        EXPECT_EQ(0, iSeriesFieldCode(psz));
        EXPECT_FALSE(bIsSeriesFieldName(psz));
    }
    EXPECT_EQ(0, iSeriesFieldCode(nullptr));
    EXPECT_FALSE(bIsSeriesFieldName(nullptr));
}

// Probes the codes on both sides of the range limits. The default is 7 here, which is no range's
// kind, so a 7 means the code fell into a gap: 69 still gives 102, while 70 gives 7. Kind 100, for
// codes 92 to 99, has no name in the table above, so this is the test that covers it.
TEST(SeriesFields, KindRangesEndWhereTheyAreDrawn) {
    const int cases[][2] = {{41, 7},   {42, 102},  {69, 102},  {70, 7},   {71, 7},   {72, 101}, {89, 101},
                            {90, 7},   {92, 100},  {99, 100},  {100, 7},  {101, 7},  {102, 103}, {119, 103},
                            {120, 7},  {122, 104}, {139, 104}, {140, 7},  {142, 105}, {179, 105}, {180, 7},
                            {182, 106}, {199, 106}, {200, 7},  {220, 7},  {221, 108}, {249, 108}, {250, 7}};
    // The failing code is appended to the message, because the loop sets no trace.
    for (const auto& c : cases) EXPECT_EQ(c[1], iDataKindOfField(c[0], 7)) << c[0];
}

}  // namespace
