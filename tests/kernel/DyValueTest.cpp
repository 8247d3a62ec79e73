/*
 * Pins the byte form of single values, the holder that owns such bytes, its file form and the
 * table of field names. Encoders write a type byte followed by a magnitude or text, and the
 * readers take sign, width and decimals from that type byte. C_DyValue keeps one block of these
 * bytes and counts its changes. No block, an empty block and an unreadable block are different
 * states with different answers, and callers depend on that.
 */
#include "kernel/DyFieldNames.h"
#include "kernel/DyValue.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using T_Bytes = std::vector<uint8_t>;

// Five bytes are the most an encoded int32 takes: the type byte and four of magnitude.
T_Bytes aInt(int32_t i) {
    uint8_t a[5];
    const int32_t n = iEncodeDyInt32(i, a);
    return T_Bytes(a, a + n);
}

TEST(DyValueEncoding, IntegersTakeTheShortestMagnitude) {
    struct T_Case {
        int32_t iValue;
        T_Bytes aExpected;
    };
    // The low bits of the type byte hold the number of magnitude bytes minus one, and 0x10 marks a
    // negative. 256 needs two bytes, low byte first: 01, 00 01. For -65536 the magnitude 0x010000
    // takes three, so the type is 0x12.
    for (const T_Case& c : {T_Case{0, {0x00, 0x00}}, T_Case{255, {0x00, 0xFF}}, T_Case{256, {0x01, 0x00, 0x01}},
                            T_Case{-1, {0x10, 0x01}}, T_Case{16777216, {0x03, 0x00, 0x00, 0x00, 0x01}},
                            T_Case{-65536, {0x12, 0x00, 0x00, 0x01}},
                            T_Case{INT32_MIN, {0x13, 0x00, 0x00, 0x00, 0x80}}}) {
        EXPECT_EQ(aInt(c.iValue), c.aExpected) << c.iValue;
        int32_t d = -1;
        const int32_t iBack = iDyValueToInt32(c.aExpected.data(), d);
        // The most negative value has no 31-bit magnitude: it reads as no value.
        EXPECT_EQ(iBack, c.iValue == INT32_MIN ? kDyNoValue32 : c.iValue);
        EXPECT_EQ(d, 0);
    }
}

// Up to 15 bytes the length sits in the type byte: "ABC" is 0x43, three letters and a zero, 5
// bytes. From 16 on, 0x84 is followed by a length byte, so 16 letters take 1 + 1 + 16 + 1 = 19. A
// length of 256 does not fit that byte and is refused.
TEST(DyValueEncoding, TextsShortLongAndRefused) {
    uint8_t a[300];
    ASSERT_EQ(iEncodeDyText("ABC", a), 5);
    EXPECT_EQ(T_Bytes(a, a + 5), (T_Bytes{0x43, 'A', 'B', 'C', 0}));
    EXPECT_EQ(iEncodeDyText(std::string(15, 'x').c_str(), a), 17);
    EXPECT_EQ(a[0], 0x4F);
    ASSERT_EQ(iEncodeDyText(std::string(16, 'y').c_str(), a), 19);
    EXPECT_EQ(a[0], 0x84);
    EXPECT_EQ(a[1], 16);
    EXPECT_EQ(a[18], 0);
    EXPECT_EQ(iDyValueSize(a), 19);
    a[0] = 0x55;
    EXPECT_EQ(iEncodeDyText(std::string(256, 'z').c_str(), a), 0);
    EXPECT_EQ(a[0], 0x55) << "nothing written";
    EXPECT_EQ(iEncodeDyText(nullptr, a), 0);
}

TEST(DyValueEncoding, ReadersAcceptTheirWidthsOnly) {
    struct T_Case {
        const char* pszName;
        T_Bytes a;
        int32_t iSize;
        int32_t i32, iDec32;
        int64_t i64;
        double d;
    };
    // Short decimal types pack two numbers in the low four bits: bytes minus one, then decimals
    // minus one. 0x3C has 00 and 11, so one byte and 4 decimals, and 0x30 makes it negative:
    // -0.0005. The long form 0x82 0xF7 has 7 for eight bytes and 15 for 16 decimals. Eight bytes
    // are too wide for the 32-bit reader, which gives no value yet still reports the decimals. The
    // largest positive number of each width doubles as its no-value mark, so one less is the
    // highest readable value.
    const T_Case cases[] = {
        {"decimal 1", {0x21, 0x39, 0x30}, 3, 12345, 1, 12345, 1234.5},
        {"negative 4 decimals", {0x3C, 0x05}, 2, -5, 4, -5, -0.0005},
        {"long decimal 16", {0x82, 0xF7, 1, 0, 0, 0, 0, 0, 0, 0}, 10, kDyNoValue32, 16, 1, 1e-16},
        {"32-bit mark", {0x03, 0xFF, 0xFF, 0xFF, 0x7F}, 5, kDyNoValue32, 0, 0x7FFFFFFF, 2147483647.0},
        {"below the mark", {0x03, 0xFE, 0xFF, 0xFF, 0x7F}, 5, 2147483646, 0, 2147483646, 2147483646.0},
        {"long negative", {0x81, 0x01, 0x34, 0x12}, 4, -0x1234, 0, -0x1234, -4660.0},
        {"64-bit mark", {0x07, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}, 9, kDyNoValue32, 0, kDyNoValue64, 0.0},
        {"nine bytes", {0x08, 1, 0, 0, 0, 0, 0, 0, 0, 0}, 10, kDyNoValue32, 0, kDyNoValue64, 0.0},
        {"text", {0x41, 'A', 0}, 3, kDyNoValue32, 0, kDyNoValue64, 0.0},
        {"table", {0x52, 0, 0, 0}, 4, kDyNoValue32, 0, kDyNoValue64, 0.0},
        {"invalid 0x60", {0x60, 1}, 0, kDyNoValue32, 0, kDyNoValue64, 0.0},
        {"invalid 0x7F", {0x7F, 1}, 0, kDyNoValue32, 0, kDyNoValue64, 0.0},
        {"invalid 0x86", {0x86, 1}, 0, kDyNoValue32, 0, kDyNoValue64, 0.0},
        {"invalid 0xBF", {0xBF, 1}, 0, kDyNoValue32, 0, kDyNoValue64, 0.0},
        {"invalid 0xC0", {0xC0, 1}, 0, kDyNoValue32, 0, kDyNoValue64, 0.0},
        {"invalid 0xFF", {0xFF, 1}, 0, kDyNoValue32, 0, kDyNoValue64, 0.0},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(iDyValueSize(c.a.data()), c.iSize);
        // Starts at -1 so that an expected 0 shows the reader set it, also for values it refuses.
        int32_t d = -1;
        EXPECT_EQ(iDyValueToInt32(c.a.data(), d), c.i32);
        EXPECT_EQ(d, c.iDec32);
        EXPECT_EQ(llDyValueToInt64(c.a.data(), d), c.i64);
        EXPECT_DOUBLE_EQ(dDyValueToDouble(c.a.data()), c.d);
    }
    int32_t d = 9;
    EXPECT_EQ(iDyValueToInt32(nullptr, d), kDyNoValue32);
    EXPECT_EQ(iDyValueSize(nullptr), 0);
}

TEST(DyValueHolder, ReadsCountsAndCopies) {
    C_DyValue v;
    EXPECT_EQ(v.iGetInt32(), 0) << "no block reads as 0";
    EXPECT_EQ(v.pGetData(), nullptr);
    const T_Bytes a{0x21, 0x39, 0x30};
    ASSERT_TRUE(v.bSetData(a.data(), 3));
    EXPECT_EQ(v.byChangeCounter(), 1);
    EXPECT_EQ(v.iGetInt32(), 12345);
    EXPECT_EQ(v.byDecimals(), 1);
    EXPECT_EQ(v.pGetText(), nullptr);

    C_DyValue empty, fromEmpty;
    fromEmpty.bSetData(a.data(), 3);
    // Assigning from a holder that never had data leaves an empty block behind, so the result
    // reads as no value, whereas the source itself still reads as 0.
    fromEmpty = empty;
    EXPECT_EQ(fromEmpty.iGetInt32(), kDyNoValue32) << "an empty block is not a missing block";
    EXPECT_EQ(fromEmpty.iGetSize(), 0);

    C_DyValue copy(v);
    EXPECT_EQ(copy.byChangeCounter(), 1);
    EXPECT_NE(copy.pGetData(), v.pGetData()) << "a deep copy";
    copy = copy;
    EXPECT_EQ(copy.byChangeCounter(), 1) << "self-assignment changes nothing";

    uint8_t t[20];
    const int32_t n = iEncodeDyText("名稱", t);
    v.bSetData(t, n);
    EXPECT_STREQ(v.pGetText(), "名稱");
    EXPECT_EQ(v.sGetText(), "名稱");
    EXPECT_EQ(copy.iGetInt32(), 12345) << "the copy keeps its own block";

    // Two changes came before, so the total is 302 and the uint8_t counter shows 302 - 256 = 46.
    // Equal counters therefore do not prove that nothing changed.
    for (int i = 0; i < 300; ++i) v.bSetData(a.data(), 3);
    EXPECT_EQ(v.byChangeCounter(), static_cast<uint8_t>(2 + 300)) << "the counter wraps at 256";

    C_DyValue shared;
    // Sharing works because bSetData installs a new block and leaves the old bytes alone. If it
    // wrote in place, the next call would change the value under every holder sharing the block.
    shared.vShareBlock(v);
    EXPECT_EQ(shared.pGetData(), v.pGetData()) << "shared, not copied";
    v.bSetData(t, n);
    EXPECT_EQ(shared.iGetInt32(), 12345) << "a new block never changes the old one";
}

TEST(DyValueHolder, BrokenBlocksNeverReadPastTheirBytes) {
    // A long text whose declared length passes its block (a damaged file).
    C_DyValue v;
    const T_Bytes a{0x84, 200, 'A', 'B'};
    v.bSetData(a.data(), 4);
    // The length byte claims 200 but the block ends after two letters, so the text is cut to what
    // is present.
    EXPECT_EQ(v.sGetText(), "AB");
    const T_Bytes b{0x03, 0x01};  // 4-byte magnitude, 1 byte present
    v.bSetData(b.data(), 2);
    EXPECT_EQ(v.iGetInt32(), kDyNoValue32);
}

TEST(DyValueHolder, FileBlocksRoundTripAndRefuseBadMarks) {
    C_DyValue v;
    const T_Bytes a{0x01, 0x34, 0x12};
    v.bSetData(a.data(), 3);
    std::stringstream s;
    v.vWriteBlock(s);
    // The layout is the mark 01 02 'v' 'b', then 01 and the size 3, the three value bytes, and the
    // end mark 01 02 'v' 'e': 4 + 2 + 3 + 4 = 13 bytes.
    EXPECT_EQ(s.str(), std::string("\x01\x02vb\x01\x03\x01\x34\x12\x01\x02ve", 13));
    C_DyValue back;
    back.vReadBlock(s);
    EXPECT_TRUE(s.good());
    EXPECT_EQ(back.iGetInt32(), 0x1234);
    EXPECT_EQ(back.byChangeCounter(), 1);

    std::stringstream e;
    C_DyValue().vWriteBlock(e);
    // The length of 10 must be passed, since the size byte is zero and would end a plain C string
    // early.
    EXPECT_EQ(e.str(), std::string("\x01\x02vb\x01\x00\x01\x02ve", 10));
    C_DyValue none;
    none.bSetData(a.data(), 3);
    none.vReadBlock(e);
    EXPECT_TRUE(e.good());
    EXPECT_FALSE(none.bHasBlock()) << "size 0 loads as a value without a block";

    // Begin mark, size 1 and its byte are in order and only the last letter of the end mark
    // differs. The reader must check that mark before it replaces the old block, and it reports
    // the failure through the stream's bad bit.
    std::stringstream bad(std::string("\x01\x02vb\x01\x01\x07\x01\x02vx", 11));
    C_DyValue kept;
    kept.bSetData(a.data(), 3);
    kept.vReadBlock(bad);
    EXPECT_TRUE(bad.bad());
    EXPECT_EQ(kept.iGetInt32(), 0x1234) << "a bad end mark leaves the holder unchanged";
}

TEST(DyFieldNames, NamesAndIds) {
    struct T_Case {
        const char* pszName;
        int32_t iId;
    };
    for (const T_Case& c : {T_Case{"名稱", 1}, T_Case{"INDEX", 54}, T_Case{"年幅", 238}, T_Case{"成交筆數", 48},
                            T_Case{"總成交筆數", 68}, T_Case{"開收盤時間", 51}, T_Case{"市場狀態", 233},
                            T_Case{"權值股市值", 225}, T_Case{"週幅", 235}, T_Case{"無此欄位", 0}}) {
        EXPECT_EQ(iDyFieldId(c.pszName), c.iId) << c.iId;
        // Id 0 means the name is unknown, so there is no name to look up in return.
        if (c.iId) {
            EXPECT_EQ(sDyFieldName(c.iId), c.pszName);
        }
    }
    EXPECT_EQ(sDyFieldName(226), "");
    EXPECT_EQ(sDyFieldName(234), "");
    EXPECT_EQ(sDyFieldName(0), "");
    // The size counts entries and is no upper limit for ids: 238 is in use although the table
    // holds 236, and 226 and 234 have no name.
    EXPECT_EQ(C_DyFieldNames().uSize(), 236u);
}

}  // namespace
