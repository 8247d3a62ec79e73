/*
 * Checks the text forms of scaled integers, where 1234 with two decimals stands for 12.34, and the
 * keyboard entry that turns typed text back into such integers. The formatters write into a
 * caller's buffer and the printers to a FILE, which sPrinted captures as a string. Many formatters
 * save the cell of the decimal point by showing decimals as compact digits, spelt C("34") here.
 * The entry functions take their keys from a replaceable reader, which KeyInTest points at a
 * scripted list.
 */
#include "gui/FixedPointText.h"

#include "foundation/KeyCode.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace N_GUI;

namespace {

// Compact digits 0x10-0x19 spelt with the digit, for readable expectations.
std::string C(const char* p) {
    std::string s;
    for (; *p; ++p) s.push_back(cCompactDigit(*p));
    return s;
}

struct ScaledCase {
    int32_t v;
    // Zero sets no extra limit; 3 leaves three cells, so 1234 shows 12 and a compact 3.
    int iCut;
    int d;
    std::string sWant;
};

// The whole part takes at least two cells and is never cut, while decimals are added only up to
// four cells in all. So 12345 (123.45) shows 123 and a compact 4, and 1234567 (12345.67) shows
// 12345, truncated and not rounded.
TEST(FixedPointTextTest, FormatScaledCompact) {
    const std::vector<ScaledCase> kCases = {
        {5, 0, 2, " 0" + C("05")},       {1234, 0, 2, "12" + C("34")},
        {1234567, 0, 2, "12345"},        {12345, 0, 2, "123" + C("4")},
        {-5, 0, 2, "-0" + C("05")},      {1234, 3, 2, "12" + C("3")},
        {123, 0, 1, "12" + C("3")},      {99, 0, 2, " 0" + C("99")},
    };
    for (const auto& c : kCases) {
        char buf[32];
        sFormatScaledCompact(buf, sizeof buf, c.v, c.iCut, c.d);
        EXPECT_EQ(std::string(buf), c.sWant) << c.v << " cut " << c.iCut << " d " << c.d;
    }
    // Four bytes hold three cells and the terminator, so the fourth cell of 1234 is dropped.
    char small[4];
    sFormatScaledCompact(small, sizeof small, 1234, 0, 2);
    EXPECT_EQ(std::string(small), "12" + C("3"));  // never past the buffer
}

struct ChangeCase {
    int32_t v;
    int d;
    std::string sWant;
};

// Zero gives an empty text and any other value carries its sign. With two decimals the text ends
// at four cells, sign included: 1234 loses its last decimal and 12345 both. With four decimals
// trailing zeros go, so 1500 (0.1500) shows +0 and a compact 15, and 10000 only +1.
TEST(FixedPointTextTest, FormatSignedChange) {
    const std::vector<ChangeCase> kCases = {
        {0, 2, ""},
        {5, 2, "+0" + C("05")},
        {-5, 2, "-0" + C("05")},
        {123, 2, "+1" + C("23")},
        {-999, 2, "-9" + C("99")},
        {1234, 2, "+12" + C("3")},
        {12345, 2, "+123"},
        {-1234, 2, "-12" + C("3")},
        {1500, 4, "+0" + C("15")},
        {-12345, 4, "-1" + C("2345")},
        {10000, 4, "+1"},
        {123456, 4, " +1" + C("2") + "3"},
        {1234567, 4, " +123"},
    };
    for (const auto& c : kCases) {
        char buf[32];
        vFormatSignedChange(buf, c.v, c.d);
        EXPECT_EQ(std::string(buf), c.sWant) << c.v << " d " << c.d;
    }
}

// Unlike the narrow form, the text is right-aligned in seven cells whatever the number of
// decimals: 5 with none is five blanks and +5. Zero is still an empty text, not seven blanks.
TEST(FixedPointTextTest, FormatSignedChangeWide) {
    const std::vector<ChangeCase> kCases = {
        {0, 2, ""},
        {5, 2, "   +0" + C("05")},
        {-12, 2, "   -0" + C("12")},
        {123, 2, "   +1" + C("23")},
        {7, 1, "    +0" + C("7")},
        {9999, 4, " +0" + C("9999")},
        {-999, 3, "  -0" + C("999")},
        {5, 0, "     +5"},
        {123456789, 2, "+1234" + C("56")},
    };
    for (const auto& c : kCases) {
        char buf[32];
        vFormatSignedChangeWide(buf, sizeof buf, c.v, c.d);
        EXPECT_EQ(std::string(buf), c.sWant) << c.v << " d " << c.d;
    }
}

TEST(FixedPointTextTest, SmallFormatters) {
    struct Case {
        int32_t v;
        std::string sWant;
    };
    // Three decimals with a real point, right-aligned in eight cells. Zero is written out here and
    // not left empty.
    for (const Case& c : std::vector<Case>{{-1234, "  -1.234"},
                                           {1234, "   1.234"},
                                           {-123456, "-123.456"},
                                           {-12345, " -12.345"},
                                           {0, "   0.000"}}) {
        char buf[32];
        vFormatMillis(buf, c.v);
        EXPECT_EQ(std::string(buf), c.sWant) << "millis " << c.v;
    }
    // The last two digits are decimals, and they fill what the whole part leaves of six cells:
    // 12345 has room for both, 123456 for one and 1234567 for none.
    for (const Case& c : std::vector<Case>{{1234567, " 12345"},
                                           {123456, " 1234" + C("5")},
                                           {12345, " 123" + C("45")}}) {
        char buf[32];
        vFormatVolume(buf, c.v);
        EXPECT_EQ(std::string(buf), c.sWant) << "volume " << c.v;
    }
    char buf[32];
    // Right-aligned in six cells with the last two digits compact. No zeros are filled in, so 5 is
    // a lone compact digit after five blanks.
    vFormatCompactTail(buf, 1234, 2);
    EXPECT_EQ(std::string(buf), "  12" + C("34"));
    vFormatCompactTail(buf, 5, 2);
    EXPECT_EQ(std::string(buf), "     " + C("5"));
    vFormatCompactTail(buf, 123456, 6);
    EXPECT_EQ(std::string(buf), "1" + C("23456"));  // never the first

    // vCompactDecimals rewrites the text in place, so these are writable arrays and not literals.
    // It removes the first point and compacts the digits after it; a later point stays, and a text
    // without a point is unchanged.
    char t1[] = "12.35";
    vCompactDecimals(t1);
    EXPECT_EQ(std::string(t1), "12" + C("35"));
    char t2[] = "1.2.3";
    vCompactDecimals(t2);
    EXPECT_EQ(std::string(t2), "1" + C("2") + "." + C("3"));
    char t3[] = "125";
    vCompactDecimals(t3);
    EXPECT_EQ(std::string(t3), "125");
}

// Both sides of each limit are tested, since a limit belongs to the band above it: 499 still gives
// 1 and 500 already gives 5.
TEST(FixedPointTextTest, TickSizeAtBoundaries) {
    const std::vector<std::pair<int32_t, int>> kCases = {
        {0, 1},     {499, 1},    {500, 5},     {1499, 5},     {1500, 10},  {4999, 10},
        {5000, 50}, {14999, 50}, {15000, 100}, {99999, 100}, {100000, 500}};
    for (const auto& [p, want] : kCases) EXPECT_EQ(iTickSizeForPrice(p), want) << p;
}

// With a and b both given, their mean is held against r: 150 and 50 average exactly 100 and are
// marked, 150 and 51 are just above and are not. With both zero, c is compared instead, and again
// equality marks. In the last case a + b is 4000000000, beyond a signed 32-bit integer, so the sum
// must be formed in a wider type.
TEST(FixedPointTextTest, PriceMarkKind) {
    struct Case {
        int32_t r, a, b, c;
        int want;
    };
    for (const Case& c : std::vector<Case>{{0, 5, 0, 0, 0},
                                           {100, 5, 0, 0, 2},
                                           {100, 999999, 50, 0, 2},
                                           {100, 150, 50, 0, 2},
                                           {100, 150, 51, 0, 0},
                                           {100, 150, 999999, 0, 0},
                                           {100, 0, 0, 100, 2},
                                           {100, 0, 0, 101, 0},
                                           {100, 0, 5, 0, 0},
                                           {2000000000, 2000000000, 2000000000, 0, 2}})
        EXPECT_EQ(iPriceMarkKind(c.r, c.a, c.b, c.c), c.want) << c.r << " " << c.a << " " << c.b << " " << c.c;
}

template <typename F>
std::string sPrinted(F f) {
    char* p = nullptr;
    size_t n = 0;
    FILE* pf = open_memstream(&p, &n);
    f(pf);
    // The pointer and size given to open_memstream are valid only after a flush or close, so the
    // stream is closed before they are read. The buffer then belongs to the caller, hence the free
    // below.
    std::fclose(pf);
    std::string s(p, n);
    std::free(p);
    return s;
}

TEST(FixedPointTextTest, TextPrinters) {
    struct Scaled {
        int32_t v;
        int d;
        const char* pWant;
    };
    // The number is right-aligned in nine cells with two blanks after it. Up to five decimals are
    // honoured; with 6 the value is printed unscaled, as with 0.
    for (const Scaled& c : std::vector<Scaled>{{1235, 2, "    12.35  "},
                                               {15, 1, "      1.5  "},
                                               {123, 3, "    0.123  "},
                                               {123456, 5, "  1.23456  "},
                                               {12345, 4, "   1.2345  "},
                                               {-50, 2, "    -0.50  "},
                                               {-1505, 2, "   -15.05  "},
                                               {5, 0, "        5  "},
                                               {5, 6, "        5  "}})
        EXPECT_EQ(sPrinted([&](FILE* f) { vPrintScaledValue(f, c.v, c.d); }), c.pWant) << c.v << " d " << c.d;

    struct Mark {
        const char* pCode;
        std::string sWant;
    };
    // The first character of the code decides 資 and the second 券, in either letter case. Every
    // result fills eight cells, a full-width character counting two, so an unknown, too short or
    // null code still keeps the columns after it aligned.
    for (const Mark& c : std::vector<Mark>{{"ox", "停資券  "},
                                           {"OX", "停資券  "},
                                           {"o ", "  停資  "},
                                           {" x", "  停券  "},
                                           {"@%", "限資券  "},
                                           {"@ ", "  限資  "},
                                           {" %", "  限券  "},
                                           {"zz", "        "},
                                           {"O", "        "},
                                           {nullptr, "        "}})
        EXPECT_EQ(sPrinted([&](FILE* f) { vPrintCreditMark(f, c.pCode); }), c.sWant)
            << (c.pCode ? c.pCode : "null");
    EXPECT_EQ(sPrinted([](FILE* f) { vPrintCount(f, 5); }), "       5  ");
    // Zero and negative counts print as ten blanks, the same width as a number.
    EXPECT_EQ(sPrinted([](FILE* f) { vPrintCount(f, 0); }), "          ");
    EXPECT_EQ(sPrinted([](FILE* f) { vPrintCount(f, -3); }), "          ");
}

// ---- scripted entry ----------------------------------------------------

std::vector<int> g_vKeys;
size_t g_iNext = 0;
// A script that runs out answers KEY_ESC, so an entry loop that asks for more keys ends instead of
// waiting forever.
int iScriptedKey() { return g_iNext < g_vKeys.size() ? g_vKeys[g_iNext++] : KEY_ESC; }

// The reader is a plain function pointer and can carry no state, so the script lives in globals
// that vScript rewinds for each case. TearDown takes the scripted reader out again.
class KeyInTest : public ::testing::Test {
protected:
    void SetUp() override { vSetKeyInReader(&iScriptedKey); }
    void TearDown() override { vSetKeyInReader(nullptr); }
    static void vScript(const std::vector<int>& v) {
        g_vKeys = v;
        g_iNext = 0;
    }
    static std::vector<int> vKeys(const std::string& s) { return std::vector<int>(s.begin(), s.end()); }
};

TEST_F(KeyInTest, NumberEntry) {
    struct Case {
        int iFirst;
        std::string sKeys;
        int w, d;
        int32_t want;
    };
    // The result is scaled by d decimals and truncated: 12.345 gives 1234. A second point or an
    // inner minus is ignored, but a deleted point may be typed again. Keys beyond width w are
    // dropped, so 12345 in three cells is 123. No digits, no digit before the point, or Esc gives
    // -1. The last case saturates, because 4294967295 cut to 32 bits would read as that same -1.
    const std::vector<Case> kCases = {
        {'1', "2.5\r", 10, 2, 1250},   {'1', "2\r", 10, 2, 1200},     {'-', "0.5\r", 10, 2, -50},
        {'-', "\r", 10, 2, -1},        {0, "\r", 10, 2, -1},          {'-', ".5\r", 10, 2, -1},
        {'1', "2.345\r", 10, 2, 1234}, {'1', "\b5\r", 10, 2, 500},    {'1', "..2\r", 10, 2, 120},
        {'-', "1-2\r", 10, 2, -1200},  {'1', "2345\r", 3, 2, 12300},  {'1', ".\b.5\r", 10, 2, 150},
        {'7', "\r", 10, 0, 7},         {'x', "3\r", 10, 1, 30},       {'1', "2\x1b", 10, 2, -1},
        {'-', "12.5\r", 10, 1, -125}, {'4', "294967295\r", 12, 0, 2147483647},
    };
    for (const auto& c : kCases) {
        vScript(vKeys(c.sKeys));
        EXPECT_EQ(lKeyInNumber(0, 0, c.w, c.iFirst, c.d), c.want)
            << static_cast<char>(c.iFirst) << c.sKeys << " d " << c.d;
    }
    vScript({'1', KEY_CLOSING});
    EXPECT_EQ(lKeyInNumber(0, 0, 10, 0, 2), -1);
}

TEST_F(KeyInTest, IntegerEntry) {
    struct Case {
        int iFirst;
        std::string sKeys;
        int w;
        int32_t want;
    };
    // The first key is handled like the others: a letter is skipped, and a backspace can delete
    // it, which leaves nothing and gives -1.
    for (const Case& c : std::vector<Case>{{'1', "23\r", 10, 123},
                                           {0, "\r", 10, -1},
                                           {'1', "a2\r", 10, 12},
                                           {'1', "23\r", 2, 12},
                                           {'x', "4\r", 10, 4},
                                           {'9', "\b\r", 10, -1},
                                           {'5', "\x1b", 10, -1},
                                           // 19 digits at most, saturated, never read as -1
                                           {'9', "999999999999999999999\r", 40, 2147483647},
                                           {'4', "294967295\r", 10, 2147483647}}) {
        vScript(vKeys(c.sKeys));
        EXPECT_EQ(lKeyInInteger(0, 0, c.w, c.iFirst), c.want) << static_cast<char>(c.iFirst) << c.sKeys;
    }
}

TEST_F(KeyInTest, TextEntry) {
    // Room for the widest entry below, six characters, and the terminator.
    char buf[8];
    vScript(vKeys("ab\r"));
    EXPECT_EQ(iKeyInText(0, 0, buf, 6), 1);
    EXPECT_STREQ(buf, "ab");
    vScript(vKeys("ab\bc\r"));
    EXPECT_EQ(iKeyInText(0, 0, buf, 6), 1);
    EXPECT_STREQ(buf, "ac");
    vScript(vKeys("abc\r"));
    EXPECT_EQ(iKeyInText(0, 0, buf, 2), 1);
    EXPECT_STREQ(buf, "ab");
    vScript({KEY_ESC});
    EXPECT_EQ(iKeyInText(0, 0, buf, 6), 0);
    // Closing abandons the entry even though a character was already typed.
    vScript({'a', KEY_CLOSING});
    EXPECT_EQ(iKeyInText(0, 0, buf, 6), 0);
}

}  // namespace
