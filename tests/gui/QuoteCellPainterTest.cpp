// The quote cell painters on a headless screen: limit backgrounds and
// reference colours, the update marks of flash types 0-3 with QUOBAR on
// and off (saved as a snapshot), the percentage and ratio texts, the
// reader and futures painters, and the one-row text box.
#include "support/GuiTestScreen.h"
#include "support/TestOutput.h"
#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"
#include "foundation/StockInfoKeys.h"
#include "gui/FixedPointText.h"
#include "gui/QuoteCellPainter.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

using namespace N_GUI;

namespace {

// Compact digits written with the digit, for readable expectations.
std::string sCompact(const char* p) {
    std::string s;
    // Each character is converted, digit or not, so blanks and % have to stay outside the call.
    for (; *p; ++p) s.push_back(N_GUI::cCompactDigit(*p));
    return s;
}

class C_FakeKinds : public I_OldKindCounter {
public:
    int32_t iGetOldKindCount(int32_t) override { return 100; }
};

// Answers alike for every commodity except in bIsFuture, which goes by kind 3. A test changes the
// public members to move the limits or decimals for the next draw.
class C_FakeSource : public I_CellQuoteSource {
public:
    bool bGetLimits(const T_CommodityLocator&, T_PriceLimits& o) override {
        o = m_tLimits;
        return true;
    }
    int iGetDecimals(const T_CommodityLocator&) override { return m_iDecimals; }
    bool bIsFuture(const T_CommodityLocator& t) override { return t.iGetKind() == 3; }
    T_PriceLimits m_tLimits{1000, 1100, 900};
    int m_iDecimals = 2;
};

class C_FakeReader : public I_QuoteFieldReader {
public:
    // The count test keeps an unset field at 0 without adding it to the map.
    int32_t lGetValue(int i) override { return m_mFields.count(i) ? m_mFields[i] : 0; }
    std::map<int, int32_t> m_mFields;
};

T_CommodityLocator tStock(uint16_t wKind = 0) {
    T_CommodityLocator t;
    t.iRow = 5;
    vSetCommodityKey(t.tKey, wKind, 2330);
    return t;
}

class QuoteCellPainterTest : public guitest::C_GuiScreenTest {
protected:
    // Reads a cell text back as the font walks it: a compact digit
    // advances one pixel less than a half-width character.
    std::string sReadText(int x, int y, int n, int f, int iColor) const {
        // Reads one character per call, because a fixed step would drift: at size 20 a half-width
        // character advances 10 pixels and a compact digit 9, so "11" plus two compact zeros spans
        // 38. An empty reading becomes a blank and trailing blanks are cut, so expectations can
        // hold leading blanks but no trailing ones.
        std::string s;
        for (int c = 0; c < n; ++c) {
            const std::string b = C_GuiScreenTest::sReadText(x, y, 1, f, iColor);
            const char ch = b.empty() ? ' ' : b[0];
            s.push_back(ch);
            x += (ch >= 0x10 && ch <= 0x19) ? f / 2 - 1 : f / 2;
        }
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        // The setters take pointers to members of this fixture, so TearDown has to clear them
        // before the object goes away.
        vSetOldKindCounter(&m_tKinds);
        vSetCellQuoteSource(&m_tSource);
        m_bSavedQuoBar = g_tConfig.bQuoBar;
    }
    void TearDown() override {
        g_tConfig.bQuoBar = m_bSavedQuoBar;
        vSetCellQuoteSource(nullptr);
        vSetOldKindCounter(nullptr);
        vSetQuoteBackground(0);
        C_GuiScreenTest::TearDown();
    }
    C_FakeKinds m_tKinds;
    C_FakeSource m_tSource;
    bool m_bSavedQuoBar = true;
};

TEST(QuoteCellRulesTest, LimitBackgroundAndReferenceColour) {
    // Text colour 14 needs an exact limit: 1150 is above 1100, so its background is still 4 but
    // its text takes 12. With both limits 0, even 2000 against a reference of 1000 is not
    // limit-up.
    const T_PriceLimits t{1000, 1100, 900};
    const T_PriceLimits none{1000, 0, 0};
    struct {
        int32_t price;
        T_PriceLimits limits;
        bool zeroRule;
        int bk, color;
    } cases[] = {
        {1100, t, false, 4, 14},   // at limit-up: light red, yellow text
        {1150, t, false, 4, 12},   // above it: still limit-up background
        {900, t, false, 9, 14},    // at limit-down
        {1050, t, false, 0, 12},   {950, t, false, 0, 11},   {1000, t, false, 0, 15},
        {0, t, false, 0, 11},      // no price: the quote background
        {1050, none, true, 0, 12}, // zero-limit rule
        {2000, none, false, 0, 12},  // no limits: never marked limit-up
    };
    for (const auto& c : cases) {
        EXPECT_EQ(iLimitBackground(c.price, c.limits, c.zeroRule), c.bk) << c.price;
        EXPECT_EQ(iColorByReference(c.price, c.limits), c.color) << c.price;
    }
    // A set background of 6 replaces 0 for a price inside the limits, though not under the
    // zero-limit rule. The setting is shared, and this plain TEST has no fixture to restore it, so
    // it is put back at the end.
    vSetQuoteBackground(6);
    EXPECT_EQ(iLimitBackground(1050, t, false), 6);
    EXPECT_EQ(iLimitBackground(1050, none, true), 0) << "the zero-limit rule uses colour 0";
    vSetQuoteBackground(0);
}

TEST(QuoteCellRulesTest, PercentAndRatioTexts) {
    // p is the difference in hundredths of a percent: 1050 against 1000 gives 500, shown as 5.00%,
    // and 2500 gives 15000. There form 1 switches to whole percent, while form 2 keeps the first
    // four digits with the third one compact.
    struct {
        int32_t v, r;
        int form;
        std::string want;
    } percent[] = {
        {1100, 1000, 1, "10" + sCompact("0") + "%"},   // p 1000: 10.0%
        {1050, 1000, 1, "5" + sCompact("00") + "%"},   // p 500: 5.00%
        {1004, 1000, 1, "0" + sCompact("40") + "%"},   // p 40: 0.40%
        {2500, 1000, 1, "150%"},                // p 15000: whole percent
        {2500, 1000, 2, "15" + sCompact("0") + "0"},   // without that case: cut after four
        {950, 1000, 1, "5" + sCompact("00") + "%"},    // magnitude of a fall
        {1000, 1000, 1, ""},                    // equal: nothing
        {0, 1000, 1, ""},
        {1050, 1000, 3, "  5" + sCompact("00") + "%"}, {1004, 1000, 3, "  0" + sCompact("40") + "%"},
    };
    char s[32];
    for (const auto& c : percent) {
        vFormatPercentText(s, c.v, c.r, c.form);
        EXPECT_EQ(std::string(s), c.want) << c.v << "/" << c.r << " form " << c.form;
    }
    // With b 100 and c 10000, p equals a - b, so 1334 gives 1234 and the text 12.34%. A base of 0
    // gives an empty text in place of a division.
    struct {
        int32_t a, b, c;
        bool wide;
        std::string want;
    } ratio[] = {
        {125, 100, 10000, false, " 0" + sCompact("25") + "%"},    // p 25
        {1334, 100, 10000, false, "12" + sCompact("34") + "%"},   // p 1234
        {105, 100, 10000, false, " 0" + sCompact("05") + "%"},    // p 5: both places digits
        {125, 100, 10000, true, "  0" + sCompact("25") + "%"},
        {100, 100, 10000, false, ""},                       // a - b not positive
        {125, 0, 10000, false, ""},
    };
    for (const auto& c : ratio) {
        vFormatRatioText(s, c.a, c.b, c.c, c.wide);
        EXPECT_EQ(std::string(s), c.want) << c.a << " wide " << c.wide;
    }
}

TEST_F(QuoteCellPainterTest, UpdateMarksAtLimitsWithAndWithoutQuoBar) {
    const int f = 20;
    // Rows: limit-up and limit-down; columns: flash types 0-3; the lower
    // half of the snapshot repeats them with QUOBAR "N".
    for (int pass = 0; pass < 2; ++pass) {
        g_tConfig.bQuoBar = pass == 0;
        for (int type = 0; type <= 3; ++type) {
            // At size 20 the flash types stand 60 pixels apart, the two limit rows 40 and the two
            // passes 100, so cells do not overlap and the counts below see one cell at a time.
            const int x = 20 + type * 3 * f, yUp = 20 + pass * 100, yDown = yUp + 2 * f;
            vDrawPriceCellSized(x, yUp, 1100, tStock(), type, f);
            vDrawPriceCellSized(x, yDown, 900, tStock(), type, f);
            const int x2 = x + 4 * f / 2 - 2, y2 = yUp + f - 2;
            SCOPED_TRACE("pass " + std::to_string(pass) + " type " + std::to_string(type));
            EXPECT_EQ(sReadText(x, yUp, 4, f, 14), "11" + sCompact("00")) << "limit price in yellow";
            EXPECT_EQ(sReadText(x, yDown, 4, f, 14), "9" + sCompact("00"));
            // The fill is counted one pixel inside the frame line. iCount includes both ends, so
            // the top edge from x + 1 to x2 has x2 - x pixels, 38 at this size; a solid frame
            // fills them and a dotted one must come out lower.
            const int inner8 = iCount(x + 2, yUp + 2, x2 - 1, y2 - 1, 8);
            const int frame7 = iCount(x + 1, yUp + 1, x2, yUp + 1, 7);
            if (type == 0) {
                EXPECT_EQ(dwAt(x + 1, yUp + 1), dwPal(4)) << "plain limit-up background";
                EXPECT_EQ(dwAt(x + 1, yDown + 1), dwPal(9)) << "plain limit-down background";
                EXPECT_EQ(inner8 + frame7, 0);
            } else {
                EXPECT_GT(frame7, 0) << "a frame in colour 7";
                if (pass == 0)
                    EXPECT_GT(inner8, 0) << "a fill in colour 8";
                else
                    EXPECT_EQ(inner8, 0) << "QUOBAR N: frame only";
                if (type == 3) {
                    EXPECT_EQ(frame7, x2 - x) << "a solid frame";
                }
                if (type == 1) {
                    EXPECT_LT(frame7, x2 - x) << "a dotted frame";
                }
            }
            EXPECT_EQ(dwAt(x, yUp), dwPal(4)) << "the cell's corner keeps the background";
        }
    }
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "quote_cell_marks.png"));
}

TEST_F(QuoteCellPainterTest, PriceCellsNeedAValidCommodity) {
    T_CommodityLocator bad;
    vDrawPriceCell(10, 10, 1050, bad, 0);
    vDrawPriceCellSized(10, 10, 1050, bad, 0, 20);
    EXPECT_EQ(iCount(0, 0, 200, 60, 0), 201 * 61) << "nothing drawn";
    vDrawVolumePriceCell(10, 10, 105000, tStock(0), 0, 20);
    EXPECT_EQ(iCount(0, 0, 200, 60, 0), 201 * 61) << "a stock is no futures commodity";

    // The cell background is colour 0, the same as the untouched screen. Clearing to 3 makes the
    // right edge of the cell visible to the two pixel checks.
    vClear(3);
    m_tSource.m_tLimits = {10000, 11000, 9000};
    vDrawVolumePriceCell(10, 10, 10550, tStock(3), -1, 20);
    char s[32];
    vFormatVolume(s, 10550);
    EXPECT_EQ(sReadText(10, 10, 7, 20, 12), std::string(s)) << "above the reference";
    EXPECT_EQ(dwAt(10 + 69, 10 + 19), dwPal(0)) << "3.5 sizes wide";
    EXPECT_EQ(dwAt(10 + 70, 10), dwPal(3));

    // A five-character price widens the cell to 2.5 font sizes.
    vClear(3);
    // Limits of 0 bring in the zero-limit rule, and the reference of 100000 puts 12345 below it,
    // hence colour 11. Three decimals turn the price into 12.345, five digits.
    m_tSource.m_tLimits = {100000, 0, 0};
    m_tSource.m_iDecimals = 3;
    const int f = iGetFontSizeByKind(FONT_KIND_MAIN);
    vDrawPriceCell(10, 10, 12345, tStock(), -1);
    EXPECT_EQ(sReadText(10, 10, 5, f, 11), "12" + sCompact("345"));
    EXPECT_EQ(dwAt(10 + 5 * f / 2 - 1, 10 + f - 1), dwPal(0));
    EXPECT_EQ(dwAt(10 + 5 * f / 2, 10 + f - 1), dwPal(3));
    EXPECT_EQ(dwAt(10, 10 + f - 1), dwPal(0)) << "the zero-limit rule: colour 0";
}

TEST_F(QuoteCellPainterTest, ReaderCellsTakeTheirFieldsFromTheReader) {
    C_FakeReader r;
    // Field 6 is the limit-down price that 1800 meets, and field 7 the reference that 2100 lies
    // above.
    r.m_mFields = {{5, 2200}, {6, 1800}, {7, 2000}, {47, 1}};
    const int f = iGetFontSizeByKind(FONT_KIND_SECOND);
    vDrawReaderPriceCell(10, 10, 1800, r, -1);
    char s[32];
    vFormatCompactTail(s, 1800, 1);
    EXPECT_EQ(sReadText(10, 10, 6, f, 14), std::string(s)) << "at limit-down: yellow";
    EXPECT_EQ(dwAt(10, 10), dwPal(9));
    vClear(3);
    vDrawReaderPriceCellSized(10, 10, 2100, r, false, -1, 20);
    EXPECT_EQ(iCount(0, 0, 100, 40, 3), 101 * 41) << "the screen shows no price";
    vDrawReaderPriceCellSized(10, 10, 2100, r, true, -1, 20);
    vFormatCompactTail(s, 2100, 1);
    EXPECT_EQ(sReadText(10, 10, 6, 20, 12), std::string(s));
}

TEST_F(QuoteCellPainterTest, ChangeAndCountCells) {
    const int f = iGetFontSizeByKind(FONT_KIND_MAIN);
    vDrawChangeCell(10, 10, 0, 2);
    EXPECT_EQ(sReadText(10, 10, 4, f, 11) + sReadText(10, 10, 4, f, 12), "") << "no change, no text";
    vDrawChangeCell2(10, 100, 150, -1, 20);
    char s[32];
    vFormatSignedChange(s, 150, 2);
    EXPECT_EQ(sReadText(10, 100, 4, 20, 12), std::string(s));
    vDrawChangeCell3(10, 140, -15, 2, -1, 20);
    vFormatSignedChangeWide(s, sizeof s, -15, 2);
    EXPECT_EQ(sReadText(10, 140, 7, 20, 11), std::string(s));
    // Six digits do not fit the five columns and become asterisks, while a negative count leaves
    // the cell blank.
    vDrawCountCell5(10, 180, 123456, 13, -1, 20);
    EXPECT_EQ(sReadText(10, 180, 5, 20, 13), "*****");
    vDrawCountCell5(10, 220, -4, 13, -1, 20);
    EXPECT_EQ(sReadText(10, 220, 5, 20, 13), "");
    // 1234 - 1200 is 34, shown as +0.34 at two decimals. The bracket starts four sizes, or eight
    // half-width columns, to the right, which is why the price reads back as three blanks and
    // 12.34. A reference of 0 gives dashes in colour 15.
    vDrawPriceChangeCell(10, 260, 1234, 1200);
    EXPECT_EQ(sReadText(10 + 4 * f, 260, 7, f, 12), "(+0.34)");
    EXPECT_EQ(sReadText(10, 260, 8, f, 12), "   12.34");
    vDrawPriceChangeCell(10, 320, 1234, 0);
    EXPECT_EQ(sReadText(10 + 4 * f, 320, 7, f, 15), "(-----)");
    vDrawPrice3Cell(10, 380, -5, 15, 0);
    EXPECT_EQ(sReadText(10, 380, 9, f, 15), "   -0.005");
}

// ---- the one-row text box --------------------------------------------------

std::vector<int> g_vCellKeys;
// Has to go back to 0 whenever g_vCellKeys is refilled, or the first of the new keys are skipped.
size_t g_uNext = 0;
// Answers ESC once the keys are used up, so the edit ends in a cancel instead of reading past the
// vector. The state is global because the reader is installed as a plain function pointer, which
// can carry none.
int iScripted() { return g_uNext < g_vCellKeys.size() ? g_vCellKeys[g_uNext++] : KEY_ESC; }

TEST_F(QuoteCellPainterTest, KeyInTextBoxEditsBehindItsLabelAndPutsTheScreenBack) {
    vSetKeyInReader(&iScripted);
    vClear(5);
    // auto makes a copy here, so drawing the box cannot change the picture it is compared with.
    const auto before = vSurface();
    char buf[32] = "old";
    g_vCellKeys = {'a', 'b', 'c'};
    g_uNext = 0;
    // The keys run out into ESC: cancelled, screen restored.
    EXPECT_EQ(iKeyInTextBox("名稱:", buf), 0);
    EXPECT_EQ(vSurface(), before);

    // 16 - 5 bytes of room behind the five-byte label.
    std::vector<int> v;
    // Sixteen keys for eleven places: the last five are refused and Enter still returns 1. The
    // result holds no trace of "old", so typing replaces the former text.
    for (char c : std::string("0123456789abcdef")) v.push_back(c);
    v.push_back(KEY_ENTER);
    g_vCellKeys = v;
    g_uNext = 0;
    EXPECT_EQ(iKeyInTextBox("名稱:", buf), 1);
    EXPECT_STREQ(buf, "0123456789a");
    EXPECT_EQ(vSurface(), before);
    vSetKeyInReader(nullptr);
}

}  // namespace
