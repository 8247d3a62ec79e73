// The quote-cell formatting: texts byte for byte (compact digits written as
// "[..]" in the expectations) and colour kinds, under each setting.
#include "gui/QuoteCellFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

using namespace N_GUI::N_Controls;

namespace {

// "12[34]" is "12" followed by compact 3 and compact 4.
std::string X(const std::string& s) {
    // A bracket switches the state and is dropped, so "1[50]%" becomes 1, compact 5, compact 0 and
    // %. The match is per byte, so an expectation can hold no literal bracket and no Big5
    // character whose second byte is 0x5B or 0x5D.
    std::string r;
    bool bCompact = false;
    for (char c : s) {
        if (c == '[') bCompact = true;
        else if (c == ']') bCompact = false;
        else r += bCompact ? N_GUI::N_Controls::cCompactDigit(c) : c;
    }
    return r;
}

// Used for text and background alike. In a row ending in 0, E the 0 is a placeholder, which vCheck
// does not compare.
constexpr int32_t E = GRID_NO_COLOR;   // an empty cell's colour kinds
constexpr int32_t kRgb = 1;

// The trailing defaults keep rows short: {"k0", fn, "T", 14} expects text colour 14 of kind 0, an
// empty background kind and no check of the background colour. Rows are filled by position, so a
// new field belongs at the end.
struct Case {
    const char* pszWhat;
    std::function<void(T_CellInfo&)> fn;
    std::string sText;
    int32_t iTextColor;        // ignored when the text kind is E
    int32_t iTextKind = 0;
    int32_t iBackKind = E;
    int32_t iBackColor = -1;   // -1: not checked
};

// Settings for one group of cases; put back after each.
class QuoteCellFormat : public ::testing::Test {
protected:
    // The settings live behind a reference that outlasts the test object, so without this reset a
    // width or filter set by one test would reach the next.
    void SetUp() override { rQuoteCellSettings() = T_QuoteCellSettings{}; }
    void TearDown() override { rQuoteCellSettings() = T_QuoteCellSettings{}; }

    // Each case runs on a fresh T_CellInfo, so no text or colour kind carries over from the row
    // above. The EXPECT checks do not stop the loop, so one mismatch leaves the rest of the table
    // running.
    void vCheck(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            T_CellInfo info;
            // The seed tells an emptied text from an untouched one: a row expecting "" proves that
            // the formatter cleared it, while the zero price row expects "old".
            info.strData = "old";
            c.fn(info);
            EXPECT_EQ(info.strData, X(c.sText)) << c.pszWhat;
            EXPECT_EQ(info.iTextColorKind, c.iTextKind) << c.pszWhat;
            if (c.iTextKind != E) {
                EXPECT_EQ(info.iTextColor, c.iTextColor) << c.pszWhat;
            }
            EXPECT_EQ(info.iBackColorKind, c.iBackKind) << c.pszWhat;
            if (c.iBackColor >= 0) {
                EXPECT_EQ(info.iBackColor, c.iBackColor) << c.pszWhat;
            }
        }
    }
    T_QuoteCellSettings& s() { return rQuoteCellSettings(); }
};

TEST_F(QuoteCellFormat, NamesCutMarksAndMarketColours) {
    const std::string sTwo = "\xA5\x78\xB9\x71";   // two Big5 characters
    // After k come four marks in the order A, B, C, D. Their precedence is B, then C, then A, then
    // D. B and C colour the background and leave the text at 15; A and D change the text colour. A
    // D of 9 keeps the colour of k 3, which is 12, and k 2 and 7 ignore the marks.
    vCheck({
        {"k5 two chars", [&](T_CellInfo& c) { sFormatNameCell(c, sTwo, 5, 0, 0, 0, 0); }, "\xA5\x78  \xB9\x71", 15},
        {"k5 cut at blank", [&](T_CellInfo& c) { sFormatNameCell(c, "AB CD", 5, 0, 0, 0, 0); }, "AB", 15},
        {"k5 long kept", [&](T_CellInfo& c) { sFormatNameCell(c, "ABCDEFGH", 5, 0, 0, 0, 0); }, "ABCDEFGH", 15},
        {"k0", [](T_CellInfo& c) { sFormatNameCell(c, "T", 0, 0, 0, 0, 0); }, "T", 14},
        {"k1", [](T_CellInfo& c) { sFormatNameCell(c, "T", 1, 0, 0, 0, 0); }, "T", 10},
        {"k3", [](T_CellInfo& c) { sFormatNameCell(c, "T", 3, 0, 0, 0, 0); }, "T", 12},
        {"k2 no marks", [](T_CellInfo& c) { sFormatNameCell(c, "T", 2, 1, 1, 1, 1); }, "T", 15},
        {"k7 no marks", [](T_CellInfo& c) { sFormatNameCell(c, "T", 7, 1, 1, 1, 1); }, "T", 15},
        {"B first", [](T_CellInfo& c) { sFormatNameCell(c, "T", 0, 1, 1, 1, 1); }, "T", 15, 0, kRgb, 0x808000},
        {"C", [](T_CellInfo& c) { sFormatNameCell(c, "T", 0, 1, 0, 1, 1); }, "T", 15, 0, kRgb, 0xE65788},
        {"A", [](T_CellInfo& c) { sFormatNameCell(c, "T", 0, 2, 0, 0, 1); }, "T", 0x8000FF, kRgb},
        {"D1", [](T_CellInfo& c) { sFormatNameCell(c, "T", 0, 0, 0, 0, 1); }, "T", 0x6060FF, kRgb},
        {"D2", [](T_CellInfo& c) { sFormatNameCell(c, "T", 0, 0, 0, 0, 2); }, "T", 13},
        {"D3", [](T_CellInfo& c) { sFormatNameCell(c, "T", 1, 0, 0, 0, 3); }, "T", 15},
        {"D4", [](T_CellInfo& c) { sFormatNameCell(c, "T", 0, 0, 0, 0, 4); }, "T", 0x5DAFFB, kRgb},
        {"D5", [](T_CellInfo& c) { sFormatNameCell(c, "T", 0, 0, 0, 0, 5); }, "T", 0xFFC0C0, kRgb},
        {"D6", [](T_CellInfo& c) { sFormatNameCell(c, "T", 0, 0, 0, 0, 6); }, "T", 0xFF6060, kRgb},
        {"D7", [](T_CellInfo& c) { sFormatNameCell(c, "T", 0, 0, 0, 0, 7); }, "T", 0x4070C0, kRgb},
        {"D9 unchanged", [](T_CellInfo& c) { sFormatNameCell(c, "T", 3, 0, 0, 0, 9); }, "T", 12},
    });
    // k 5 keeps the caller's colour.
    T_CellInfo c;
    // 6 differs from the 15 of a fresh cell, so the 15 in the k 5 rows above is the untouched
    // default and not a colour set by the formatter.
    c.iTextColor = 6;
    sFormatNameCell(c, "T", 5, 0, 0, 0, 0);
    EXPECT_EQ(c.iTextColor, 6);
}

// A figure above its reference is 12, below it 11 and equal to it 15; the change cells compare
// with zero. In "dec flag" colour 14 takes precedence, since 1 against 0 would otherwise give 12.
TEST_F(QuoteCellFormat, DecimalChangeAndFixedDecimals) {
    // A negative n gives two compact decimals, 0 truncates (12.7 to 12, -0.4 to -0 with its sign)
    // and 2 drops the last two digits, so 12345 becomes 123 and -99 leaves an empty cell. With
    // fixed decimals, 12345 at two places is 123.45, and m 1 leaves 12. The rows 1.23456 and
    // 1.23996 rule out a plain cut, which would give 1.23 for both.
    vCheck({
        {"dec n0 -0.4", [](T_CellInfo& c) { sFormatDecimalCell(c, -0.4f, 0, 0, false); }, "-0", 11},
        {"dec n0 12.7", [](T_CellInfo& c) { sFormatDecimalCell(c, 12.7f, 12.7f, 0, false); }, "12", 15},
        {"dec n2 small", [](T_CellInfo& c) { sFormatDecimalCell(c, -99.0f, 0, 2, false); }, "", 0, E},
        {"dec n2", [](T_CellInfo& c) { sFormatDecimalCell(c, 12345.0f, 0, 2, false); }, "123", 12},
        {"dec n<0", [](T_CellInfo& c) { sFormatDecimalCell(c, 1.5f, 2, -1, false); }, "1[50]", 11},
        {"dec flag", [](T_CellInfo& c) { sFormatDecimalCell(c, 1.0f, 0, 0, true); }, "1", 14},
        {"chg -1.5 P", [](T_CellInfo& c) { sFormatChangeCell(c, -1.5f, true, -1, false); }, "1[50]%", 11},
        {"chg 1.23456", [](T_CellInfo& c) { sFormatChangeCell(c, 1.23456f, false, -1, false); }, "1[23]", 12},
        {"chg 1.23996", [](T_CellInfo& c) { sFormatChangeCell(c, 1.23996f, false, -1, false); }, "1[24]", 12},
        {"chg zero hidden", [](T_CellInfo& c) { sFormatChangeCell(c, 0, true, -1, false); }, "", 0, E},
        {"chg zero shown", [](T_CellInfo& c) { sFormatChangeCell(c, 0, true, 0, true); }, "0%", 15},
        {"chg n0 no P", [](T_CellInfo& c) { sFormatChangeCell(c, -7.9f, false, 0, false); }, "-7", 11},
        {"fix CT 5", [](T_CellInfo& c) { sFormatFixedDecimals(c, 5, 0, 2, -1); }, "0[05]", 12},
        {"fix CT -5", [](T_CellInfo& c) { sFormatFixedDecimals(c, -5, 0, 2, -1); }, "-0[05]", 11},
        {"fix CT 12345", [](T_CellInfo& c) { sFormatFixedDecimals(c, 12345, 12345, 2, -1); }, "123[45]", 15},
        {"fix m0", [](T_CellInfo& c) { sFormatFixedDecimals(c, -12345, 0, 2, 0); }, "-123", 11},
        {"fix m1", [](T_CellInfo& c) { sFormatFixedDecimals(c, 12345, 0, 2, 1); }, "12", 12},
        {"fix m1 small", [](T_CellInfo& c) { sFormatFixedDecimals(c, -999, 0, 2, 1); }, "", 0, E},
        {"str +", [](T_CellInfo& c) { sFormatFixedDecimalsStr(c, 150, 2); }, "+1[50]", 12},
        {"str -", [](T_CellInfo& c) { sFormatFixedDecimalsStr(c, -150, 2); }, "-1[50]", 11},
        {"str 0", [](T_CellInfo& c) { sFormatFixedDecimalsStr(c, 0, 2); }, "", 0, E},
        {"intsign on", [](T_CellInfo& c) { sFormatIntSignCell(c, -3, true); }, "-3", 11},
        {"intsign off", [](T_CellInfo& c) { sFormatIntSignCell(c, -3, false); }, "-3", 15},
    });
}

// The limit test comes before the reference: "price at upper" has 1100 below its reference 2000
// and still expects 14 on background 4. A zero price returns without touching the cell, hence
// "old" and no colour kinds.
TEST_F(QuoteCellFormat, PricesLimitsAndMarketTexts) {
    // The sign arguments are tested before the price, so a bid of 1 shows a mark or nothing and
    // not 0.01. Without a sign, 999999 becomes the market text, in 12 for a bid and 11 for an ask.
    // The last flag turns a bid of 50 and an ask of 100 into M, but an ask of 101 stays 1.01.
    vCheck({
        {"price up", [](T_CellInfo& c) { sFormatPriceCell(c, 1050, 1000, 1100, 900, 2); }, "10[50]", 12},
        {"price at upper", [](T_CellInfo& c) { sFormatPriceCell(c, 1100, 2000, 1100, 900, 2); }, "11[00]", 14, 0, 0, 4},
        {"price at lower", [](T_CellInfo& c) { sFormatPriceCell(c, 900, 1000, 1100, 900, 2); }, "9[00]", 14, 0, 0, 9},
        {"price zero", [](T_CellInfo& c) { sFormatPriceCell(c, 0, 1000, 1100, 900, 2); }, "old", 0, E},
        {"bid X", [](T_CellInfo& c) { sFormatBidPriceCell(c, 1, 1, 0, 0, 2, 1, 0, false, false); }, " Ｘ ", 10},
        {"bid O", [](T_CellInfo& c) { sFormatBidPriceCell(c, 1, 1, 0, 0, 2, 2, 1, false, false); }, " Ｏ ", 10},
        {"bid limit", [](T_CellInfo& c) { sFormatBidPriceCell(c, 1, 1, 0, 0, 2, 0, 1, false, false); }, " ▲ ", 12},
        {"bid t2", [](T_CellInfo& c) { sFormatBidPriceCell(c, 1, 1, 0, 0, 2, 0, 2, false, false); }, "", 0, E},
        {"bid market", [](T_CellInfo& c) { sFormatBidPriceCell(c, 999999, 1, 0, 0, 2, 0, 0, false, false); }, "市價", 12},
        {"bid M", [](T_CellInfo& c) { sFormatBidPriceCell(c, 50, 1000, 0, 0, 2, 0, 0, false, true); }, "  M ", 12},
        {"bid 50 no S", [](T_CellInfo& c) { sFormatBidPriceCell(c, 50, 1000, 0, 0, 2, 0, 0, false, false); }, "0[50]", 11},
        {"bid ext", [](T_CellInfo& c) { sFormatBidPriceCell(c, 999999999, 1, 0, 0, 0, 0, 0, true, true); }, " 市價 ", 12},
        {"ask s1", [](T_CellInfo& c) { sFormatAskPriceCell(c, 1, 1, 0, 0, 2, 1, false, false); }, "", 0, E},
        {"ask s2", [](T_CellInfo& c) { sFormatAskPriceCell(c, 1, 1, 0, 0, 2, 2, false, false); }, " ▼ ", 11},
        {"ask market", [](T_CellInfo& c) { sFormatAskPriceCell(c, 999999, 1, 0, 0, 2, 0, false, false); }, "市價", 11},
        {"ask M", [](T_CellInfo& c) { sFormatAskPriceCell(c, 100, 1, 0, 0, 2, 0, false, true); }, "  M ", 11},
        {"ask plain", [](T_CellInfo& c) { sFormatAskPriceCell(c, 101, 101, 0, 0, 2, 0, false, true); }, "1[01]", 15},
        {"star", [](T_CellInfo& c) { sFormatWithSign(c, 1, 1, 0, 0, 2, 3, 0); }, " ★ ", 10},
        {"hash", [](T_CellInfo& c) { sFormatWithSign(c, 150, 100, 0, 0, 2, 3, 1); }, "#1[50]", 12},
        {"no hash y0", [](T_CellInfo& c) { sFormatWithSign(c, 150, 100, 0, 0, 2, 0, 0); }, "1[50]", 12},
    });
}

TEST_F(QuoteCellFormat, PercentagesFollowThePercentMark) {
    for (bool bMark : {true, false}) {
        s().bPercentMark = bMark;
        // Joined into the expected texts when the table is built, so one table serves both
        // settings while the formatter has to pick the setting up by itself.
        const std::string p = bMark ? "%" : "";
        // 1050 against 1000 is 5.00 percent. n 0 keeps the whole part and n 1 drops its last
        // digit, so 1250 gives 2 and 1050 gives nothing, which clears the colour kinds too. A zero
        // base yields an empty cell instead of a division.
        vCheck({
            {"pct n<0", [](T_CellInfo& c) { sFormatChangePercentCell(c, 1050, 1000, -1); }, "5[00]" + p, 12},
            {"pct n0", [](T_CellInfo& c) { sFormatChangePercentCell(c, 950, 1000, 0); }, "-5" + (bMark ? std::string("%") : ""), 11},
            {"pct n1", [](T_CellInfo& c) { sFormatChangePercentCell(c, 1250, 1000, 1); }, "2" + p, 12},
            {"pct n1 small", [](T_CellInfo& c) { sFormatChangePercentCell(c, 1050, 1000, 1); }, "", 0, E},
            {"pct equal", [](T_CellInfo& c) { sFormatChangePercentCell(c, 1000, 1000, -1); }, "", 0, E},
            {"c2 -", [](T_CellInfo& c) { sFormatChangePercentC2Cell(c, 985, 1000); }, "-1[50]" + p, 11},
            {"c2 zero base", [](T_CellInfo& c) { sFormatChangePercentC2Cell(c, 985, 0); }, "", 0, E},
        });
    }
}

TEST_F(QuoteCellFormat, VolumesAndTheirFilter) {
    // The colour follows the argument after the volume and not the volume itself: 0 gives 11, 2
    // gives 12 and 1 gives 15. A zero volume empties the cell even with the filter off.
    vCheck({
        {"vol s0", [](T_CellInfo& c) { sFormatVolumeCell(c, 12, 0, 0); }, "12", 11},
        {"vol s2 #", [](T_CellInfo& c) { sFormatVolumeCell(c, 12, 2, 2); }, "#12", 12},
        {"vol s1", [](T_CellInfo& c) { sFormatVolumeCell(c, 12, 1, 0); }, "12", 15},
        {"vol 0", [](T_CellInfo& c) { sFormatVolumeCell(c, 0, 1, 0); }, "", 0, E},
    });
    // Set after the first table, so the volume of 12 there was not held against the threshold. The
    // threshold itself passes: 49 is blanked and 50 is shown.
    s().bTradeVolFilter = true;
    s().iTradeVolThreshold = 50;
    vCheck({
        {"filtered", [](T_CellInfo& c) { sFormatVolumeCell(c, 49, 1, 0); }, "", 0, E},
        {"at threshold", [](T_CellInfo& c) { sFormatVolumeCell(c, 50, 1, 0); }, "50", 15},
    });
}

// Each rate member under w < 0, w = 0 and w > 0.
TEST_F(QuoteCellFormat, RatesUnderEachWidthSetting) {
    // Pairs a width with the rows expected under it. The rows are built before any width is set,
    // but their lambdas run later, inside vCheck, and so see the width of the current group.
    struct W {
        int32_t w;
        std::vector<Case> cases;
    };
    // A negative w shows two compact decimals, 0 the whole part, and a positive w drops that many
    // digits from the right: 3 against 2 gives 150.00, 150 and 15. The osc colour follows its last
    // two arguments and not the sign of the figure. At w 1 a negative osc figure is emptied, while
    // the limit rate keeps its sign, so -150 becomes -15.
    const std::vector<W> widths = {
        {-1,
         {{"volinc", [](T_CellInfo& c) { sFormatVolIncreaseCell(c, 3, 2); }, "150[00]%", 15},
          {"guess", [](T_CellInfo& c) { sFormatGuessRateCell(c, 1, 3); }, "33[33]%", 15},
          {"osc", [](T_CellInfo& c) { sFormatOscCell(c, 90, 100, 50, 1, 2); }, "20[00]%", 11},
          {"inout a0", [](T_CellInfo& c) { sFormatInOutVolRateCell(c, 0, 5); }, "10000[00]%", 12},
          {"inout", [](T_CellInfo& c) { sFormatInOutVolRateCell(c, 4, 2); }, "50[00]%", 11},
          {"limit", [](T_CellInfo& c) { sFormatLimitVolRateCell(c, 1, 8); }, "12[50]", 15},
          {"rsv", [](T_CellInfo& c) { sFormatRsvRateCell(c, 1.0f, 8.0f); }, "12[50]", 15},
          {"updown", [](T_CellInfo& c) { sFormatUpDownRateRatioCell(c, 110, 100, 0, 0, 0); }, "", 0, E},
          {"updown g", [](T_CellInfo& c) { sFormatUpDownRateRatioCell(c, 110, 100, 105, 100, 0); }, "200[00]", 12}}},
        {0,
         {{"volinc", [](T_CellInfo& c) { sFormatVolIncreaseCell(c, 3, 2); }, "150", 15},
          {"osc", [](T_CellInfo& c) { sFormatOscCell(c, 90, 100, 50, 2, 2); }, "-20", 12},
          {"inout b0", [](T_CellInfo& c) { sFormatInOutVolRateCell(c, 4, 0); }, "0", 11},
          {"limit", [](T_CellInfo& c) { sFormatLimitVolRateCell(c, 1, 8); }, "12", 15},
          {"rsv b<1", [](T_CellInfo& c) { sFormatRsvRateCell(c, 3.0f, 0.5f); }, "1", 15},
          {"updown t>g", [](T_CellInfo& c) { sFormatUpDownRateRatioCell(c, 110, 100, 105, 100, 0.5); }, "10", 12}}},
        {1,
         {{"volinc", [](T_CellInfo& c) { sFormatVolIncreaseCell(c, 3, 2); }, "15", 15},
          {"volinc small", [](T_CellInfo& c) { sFormatVolIncreaseCell(c, 1, 20); }, "", 0, E},
          {"osc neg not abs", [](T_CellInfo& c) { sFormatOscCell(c, 0, 100, 50, 1, 2); }, "", 0, E},
          {"inout", [](T_CellInfo& c) { sFormatInOutVolRateCell(c, 1, 3); }, "30", 12},
          {"limit abs", [](T_CellInfo& c) { sFormatLimitVolRateCell(c, -3, 2); }, "-15", 15},
          {"rsv", [](T_CellInfo& c) { sFormatRsvRateCell(c, 2.0f, 1.0f); }, "20", 15},
          {"updown", [](T_CellInfo& c) { sFormatUpDownRateRatioCell(c, 101, 100, 105, 100, 0); }, "2", 12},
          {"updown small", [](T_CellInfo& c) { sFormatUpDownRateRatioCell(c, 1001, 1000, 105, 100, 0); }, "", 0, E}}},
        // A width beyond any figure's digits leaves every cell empty.
        {40,
         {{"volinc", [](T_CellInfo& c) { sFormatVolIncreaseCell(c, 2000000000, 1); }, "", 0, E},
          {"inout", [](T_CellInfo& c) { sFormatInOutVolRateCell(c, 1, 2000000000); }, "", 0, E},
          {"limit abs", [](T_CellInfo& c) { sFormatLimitVolRateCell(c, -2000000000, 1); }, "", 0, E}}},
    };
    for (const W& w : widths) {
        s() = T_QuoteCellSettings{};
        s().iVolIncreaseColSize = s().iGuessRate = s().iOscWidth = s().iInOutVolRate = w.w;
        s().iLimitVolRateWidth = s().iUpDownRateRateWidth = s().iRsvRateWidth = w.w;
        // Row names such as "volinc" occur in all four groups, so the trace adds w to a failure
        // message to tell them apart.
        SCOPED_TRACE(w.w);
        vCheck(w.cases);
    }
}

TEST_F(QuoteCellFormat, RateFiltersBlankBelowTheirThresholds) {
    // The widths stay at their defaults, under which these rates show two compact decimals. The
    // filters compare the percentage: against 40, 1 of 3 is 33.33 and blank, while 1 of 2 is 50.00
    // and shown.
    s().bGuessVolRefRateFilter = true;
    s().fGuessThreshold = 40;
    s().bInOutVolRateFilter = true;
    s().fInOutThreshold = 60;
    s().bRsvRateFilter = true;
    s().fRsvThreshold = 20;
    s().bPercentMark = false;
    // Two kinds of empty differ here: equal osc figures leave no text but still set text colour 12
    // with kind 0, whereas a zero base leaves the text kind at E.
    vCheck({
        {"guess below", [](T_CellInfo& c) { sFormatGuessRateCell(c, 1, 3); }, "", 0, E},
        {"guess above", [](T_CellInfo& c) { sFormatGuessRateCell(c, 1, 2); }, "50[00]", 15},
        {"inout below", [](T_CellInfo& c) { sFormatInOutVolRateCell(c, 4, 2); }, "", 0, E},
        {"inout above", [](T_CellInfo& c) { sFormatInOutVolRateCell(c, 2, 2); }, "100[00]", 12},
        {"rsv below", [](T_CellInfo& c) { sFormatRsvRateCell(c, 1.0f, 8.0f); }, "", 0, E},
        {"rsv above", [](T_CellInfo& c) { sFormatRsvRateCell(c, 1.0f, 4.0f); }, "25[00]", 15},
        {"osc equal", [](T_CellInfo& c) { sFormatOscCell(c, 5, 5, 50, 3, 2); }, "", 12, 0},
        {"osc base 0", [](T_CellInfo& c) { sFormatOscCell(c, 5, 4, 0, 3, 2); }, "", 0, E},
    });
}

TEST_F(QuoteCellFormat, CountsScaledValuesAndRatios) {
    // 12345 at three places is 12.345 and rounds to 12.35, mirrored for the negative. A positive d
    // cuts the whole part instead: 123456 is 123.456, and d 1 leaves 12. The large int64 rows
    // would lose their expected text if a value were narrowed to int32_t. In "prec equal" 1.2349
    // and 1.2301 differ as doubles and still expect 15, the colour of equality.
    vCheck({
        {"count", [](T_CellInfo& c) { sFormatCountCell(c, 7, 3); }, "7", 15},
        {"count fallback", [](T_CellInfo& c) { sFormatCountCell(c, 0, 3); }, "3", 15},
        {"count zero", [](T_CellInfo& c) { sFormatCountCell(c, 0, 0); }, "0", 15},
        {"weighted", [](T_CellInfo& c) { sFormatWeightedChangeCell(c, 10000, true, 110, 100, 5000); }, "+5[00]", 12},
        {"weighted off", [](T_CellInfo& c) { sFormatWeightedChangeCell(c, 10000, false, 110, 100, 5000); }, "", 0, E},
        {"weighted b=c", [](T_CellInfo& c) { sFormatWeightedChangeCell(c, 10000, true, 100, 100, 5000); }, "", 0, E},
        {"plain", [](T_CellInfo& c) { sFormatPlainDecimalsCell(c, -1234, 3); }, "-1[234]", 15},
        {"plain 0", [](T_CellInfo& c) { sFormatPlainDecimalsCell(c, 0, 3); }, "", 15},
        {"round C2", [](T_CellInfo& c) { sFormatScaledRoundCell(c, 12345, 0, 3, -1); }, "12[35]", 12},
        {"round C2 neg", [](T_CellInfo& c) { sFormatScaledRoundCell(c, -12345, 0, 3, -1); }, "-12[35]", 11},
        {"round d1", [](T_CellInfo& c) { sFormatScaledRoundCell(c, 123456, 0, 3, 1); }, "12", 12},
        {"round d2 small", [](T_CellInfo& c) { sFormatScaledRoundCell(c, 12345, 0, 3, 2); }, "", 12},
        {"round 0", [](T_CellInfo& c) { sFormatScaledRoundCell(c, 0, 0, 3, 2); }, "", 0, E},
        {"sint n0", [](T_CellInfo& c) { sFormatScaledIntCell(c, 1234, 2000, 0); }, "1234", 11},
        {"sint n2", [](T_CellInfo& c) { sFormatScaledIntCell(c, -1234, 0, 2); }, "-12", 11},
        {"sint n4 small", [](T_CellInfo& c) { sFormatScaledIntCell(c, 1234, 0, 4); }, "", 12},
        {"ratio C2", [](T_CellInfo& c) { sFormatRatioCell(c, -1, 2.5, 2.5); }, "2[50]", 15},
        {"ratio w0 neg", [](T_CellInfo& c) { sFormatRatioCell(c, 0, -3.0, 0); }, "", 0, E},
        {"ratio w1", [](T_CellInfo& c) { sFormatRatioCell(c, 1, 123.9, 0); }, "12", 12},
        {"sdec C2", [](T_CellInfo& c) { sFormatScaledDecimalsCell(c, 1234, 0, 2, -1); }, "12[34]", 12},
        {"sdec d1", [](T_CellInfo& c) { sFormatScaledDecimalsCell(c, -12345, 0, 2, 1); }, "-12", 11},
        {"sdec small", [](T_CellInfo& c) { sFormatScaledDecimalsCell(c, 999, 0, 2, 1); }, "", 0, E},
        {"i64 diff", [](T_CellInfo& c) { sFormatInt64DiffCell(c, 5000000000LL, 5000000001LL); }, "-1", 11, 0, 0, 0},
        {"i64 diff 0", [](T_CellInfo& c) { sFormatInt64DiffCell(c, 7, 7); }, "0", 15, 0, 0, 0},
        {"i64", [](T_CellInfo& c) { sFormatInt64Cell(c, 9000000000LL); }, "9000000000", 15, 0, 0, 0},
        {"prec 2", [](T_CellInfo& c) { sFormatPrecisionCell(c, 2, 1.231, 1.0); }, "1[23]", 12},
        {"prec equal", [](T_CellInfo& c) { sFormatPrecisionCell(c, 2, 1.2349, 1.2301); }, "1[24]", 15},
        {"prec 0", [](T_CellInfo& c) { sFormatPrecisionCell(c, 2, 0, 1.0); }, "", 0, E},
    });
}

TEST_F(QuoteCellFormat, SecondaryRangeWithAndWithoutItsFilter) {
    // The text is the size of the move against the base and the colour its direction: 90 against
    // 100 shows 10 in colour 11, without a minus sign.
    vCheck({
        {"d0", [](T_CellInfo& c) { sFormatSecondaryRangeCell(c, 90, 100, 100, true, 0); }, "10", 11},
        {"C2", [](T_CellInfo& c) { sFormatSecondaryRangeCell(c, 125, 100, 100, true, -1); }, "25[00]", 12},
        {"d1 small", [](T_CellInfo& c) { sFormatSecondaryRangeCell(c, 95, 100, 100, true, 1); }, "", 0, E},
        {"a=c", [](T_CellInfo& c) { sFormatSecondaryRangeCell(c, 100, 100, 100, true, 0); }, "", 0, E},
    });
    s().bSecondaryHighFilter = true;
    // The first four values form the ranges 1 to 2 and 10 to 20. A move of 10 lies in the second;
    // 5 lies in neither and is emptied, unless the flag argument is false. 102 against 100 sits
    // exactly on an edge, which floating-point arithmetic can miss by a hair, so that row needs
    // the tolerance.
    const double ad[7] = {1, 2, 10, 20, 1, 1, 1};
    std::copy(ad, ad + 7, s().adSecondary);
    vCheck({
        {"in range 2", [](T_CellInfo& c) { sFormatSecondaryRangeCell(c, 110, 100, 100, true, 0); }, "10", 12},
        {"edge tolerance", [](T_CellInfo& c) { sFormatSecondaryRangeCell(c, 102, 100, 100, true, 0); }, "2", 12},
        {"outside", [](T_CellInfo& c) { sFormatSecondaryRangeCell(c, 105, 100, 100, true, 0); }, "", 0, E},
        {"flag off", [](T_CellInfo& c) { sFormatSecondaryRangeCell(c, 105, 100, 100, false, 0); }, "5", 12},
    });
}

TEST_F(QuoteCellFormat, IntegerCellsUnderTheSimpleSwitch) {
    for (bool bSimple : {false, true}) {
        s().bBullIndexSimple = bSimple;
        SCOPED_TRACE(bSimple);
        // With the switch on, a 2 in A and a 0 in B, D and E are blanked. B alone keeps its
        // colour, 11 with kind 0, for the empty text; the others go to kind E. Rows that do not
        // mention bSimple must read the same in both states.
        vCheck({
            {"A 2", [](T_CellInfo& c) { sFormatIntCellA(c, 2); }, bSimple ? "" : "2", 15, bSimple ? E : 0},
            {"A 1", [](T_CellInfo& c) { sFormatIntCellA(c, 1); }, "1", 15},
            {"B 0", [](T_CellInfo& c) { sFormatIntCellB(c, 0, 1); }, bSimple ? "" : "0", 11},
            {"C", [](T_CellInfo& c) { sFormatIntCellC(c, 1, 0); }, "1", 15},
            {"C f", [](T_CellInfo& c) { sFormatIntCellC(c, 1, 1); }, "", 15},
            {"D 0", [](T_CellInfo& c) { sFormatIntCellD(c, 0); }, bSimple ? "" : "0", 15, bSimple ? E : 0},
            {"E 0", [](T_CellInfo& c) { sFormatIntCellE(c, 0, -1); }, bSimple ? "" : "0", 12, bSimple ? E : 0},
            {"E 3", [](T_CellInfo& c) { sFormatIntCellE(c, 3, 3); }, "3", 15},
        });
    }
}

}  // namespace
