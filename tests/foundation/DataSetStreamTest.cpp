// The binary form of data sets, compact integers and counted texts.
#include <gtest/gtest.h>

#include <climits>
#include <sstream>
#include <streambuf>

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/DataSetTypeInfo.h"

namespace {

// Takes ints so that bytes from 0x80 up can sit in a braced list without a narrowing error. The
// cast keeps the low eight bits, and push_back keeps zero bytes that a plain string literal would
// end at.
std::string sDataSetStreamBytes(std::initializer_list<int> l) {
    std::string s;
    for (int b : l) s.push_back(static_cast<char>(b));
    return s;
}

// Failed comparisons of binary strings print readably this way. The loop variable must be
// unsigned: a negative char would widen to eight hex digits and be cut. Each byte gives two digits
// and a space, which with the terminator just fills the four-byte buffer; the trailing space is
// why expected texts look like "01 00 ".
std::string sHex(const std::string& s) {
    std::string out;
    char a[4];
    for (unsigned char c : s) {
        snprintf(a, sizeof a, "%02X ", c);
        out += a;
    }
    return out;
}

std::string sWritten(const C_DataSet& ds) {
    std::vector<uint8_t> v;
    vSaveDataSetToBuffer(v, ds);
    return std::string(v.begin(), v.end());
}

// An input that cannot seek, as a compressed block stream or a pipe.
class C_PipeBuf : public std::streambuf {
public:
    // The get area points into m_s, so it is set only after the text has been moved into the
    // member. No seek method is overridden, and the base class answers a seek with -1, so tellg
    // and seekg report failure to the reader under test.
    explicit C_PipeBuf(std::string s) : m_s(std::move(s)) { setg(m_s.data(), m_s.data(), m_s.data() + m_s.size()); }

private:
    std::string m_s;
};

// The form is a count byte followed by that many value bytes, lowest byte first, using as few as
// the value needs but at least one. So 0 still takes 01 00, and 65536 becomes 03 00 00 01.
TEST(CompactInt, UnsignedWriterTable) {
    struct Case {
        uint32_t u;
        std::string sExpect;
    } cases[] = {
        {0, sDataSetStreamBytes({0x01, 0x00})},
        {1, sDataSetStreamBytes({0x01, 0x01})},
        {255, sDataSetStreamBytes({0x01, 0xFF})},
        {256, sDataSetStreamBytes({0x02, 0x00, 0x01})},
        {65535, sDataSetStreamBytes({0x02, 0xFF, 0xFF})},
        {65536, sDataSetStreamBytes({0x03, 0x00, 0x00, 0x01})},
        {0xFFFFFFFFu, sDataSetStreamBytes({0x04, 0xFF, 0xFF, 0xFF, 0xFF})},
        {0x01000000u, sDataSetStreamBytes({0x04, 0x00, 0x00, 0x00, 0x01})},
    };
    for (const auto& c : cases) {
        std::ostringstream o;
        WriteCompactUInt(o, c.u);
        EXPECT_EQ(sHex(o.str()), sHex(c.sExpect)) << c.u;
        std::istringstream in(o.str());
        // Starts at 7, a value no case uses, so a reader that stored nothing would be noticed.
        uint32_t uBack = 7;
        ReadCompactInt(in, uBack);
        EXPECT_EQ(uBack, c.u);
    }
}

// A negative value is written as its magnitude, not in two's complement: -256 has the magnitude
// 0x100 and becomes 82 00 01, two value bytes plus the sign bit in the count byte. INT_MIN is the
// edge case, because its magnitude 0x80000000 does not fit a positive int32_t, yet it must come
// back unchanged.
TEST(CompactInt, SignedWriterSetsBitSevenForNegatives) {
    struct Case {
        int32_t i;
        std::string sExpect;
    } cases[] = {
        {-5, sDataSetStreamBytes({0x81, 0x05})},
        {5, sDataSetStreamBytes({0x01, 0x05})},
        {-256, sDataSetStreamBytes({0x82, 0x00, 0x01})},
        {INT_MIN, sDataSetStreamBytes({0x84, 0x00, 0x00, 0x00, 0x80})},
        {INT_MAX, sDataSetStreamBytes({0x04, 0xFF, 0xFF, 0xFF, 0x7F})},
    };
    for (const auto& c : cases) {
        std::ostringstream o;
        WriteCompactInt(o, c.i);
        EXPECT_EQ(sHex(o.str()), sHex(c.sExpect)) << c.i;
        std::istringstream in(o.str());
        int32_t iBack = 7;
        ReadCompactInt(in, iBack);
        EXPECT_EQ(iBack, c.i);
    }
}

// Two kinds of failure are kept apart. A count above eight is a format error and sets the bad
// flag, while input that ends too early sets only the fail flag. In both cases the target keeps
// its 77. A count of zero is valid and stores 0, with or without the sign bit.
TEST(CompactInt, ReaderTable) {
    struct Case {
        const char* pszWhat;
        std::string sIn;
        int32_t iExpect;  // target starts at 77
        bool bBad, bFail;
    } cases[] = {
        {"negative four bytes", sDataSetStreamBytes({0x84, 0x05, 0x00, 0x00, 0x00}), -5, false, false},
        {"no value bytes", sDataSetStreamBytes({0x00}), 0, false, false},
        {"negative zero bytes", sDataSetStreamBytes({0x80}), 0, false, false},
        {"eight bytes keep the low 32 bits", sDataSetStreamBytes({0x08, 1, 2, 3, 4, 5, 6, 7, 8}), 0x04030201, false, false},
        {"nine value bytes", sDataSetStreamBytes({0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9}), 77, true, true},
        {"0x7F value bytes", sDataSetStreamBytes({0x7F}), 77, true, true},
        {"short input", sDataSetStreamBytes({0x02, 0x01}), 77, false, true},
        {"empty input", "", 77, false, true},
    };
    for (const auto& c : cases) {
        std::istringstream in(c.sIn);
        int32_t i = 77;
        ReadCompactInt(in, i);
        EXPECT_EQ(i, c.iExpect) << c.pszWhat;
        EXPECT_EQ(in.bad(), c.bBad) << c.pszWhat;
        EXPECT_EQ(in.fail(), c.bFail) << c.pszWhat;
    }
}

// The cast gives 0xFFFE1DC0, which needs all four value bytes, hence five with the count byte. The
// count byte carries no sign bit here, so the signed reader puts the 32 bits back as they were,
// and these read as -123456.
TEST(CompactInt, NegativeThroughTheUnsignedWriterReadsBackTheSameBits) {
    std::ostringstream o;
    WriteCompactUInt(o, static_cast<uint32_t>(-123456));
    EXPECT_EQ(o.str().size(), 5u);
    std::istringstream in(o.str());
    int32_t i = 0;
    ReadCompactInt(in, i);
    EXPECT_EQ(i, -123456);
}

// A counted text is its length as a compact integer and then its bytes.
TEST(CountedText, EmptyTextAndEmbeddedZero) {
    std::ostringstream o;
    vWritePackedString(o, "");
    EXPECT_EQ(sHex(o.str()), "01 00 ");
    // The first text claims three bytes, 'a', zero and 'b', and the second holds 'z'. The zero
    // ends the stored value, but the reader still has to take all three bytes, or the next length
    // would be read from the middle of the first text.
    std::istringstream in(sDataSetStreamBytes({0x01, 0x03, 'a', 0x00, 'b', 0x01, 0x01, 'z'}));
    std::string s = "old";
    vReadPackedString(in, s);
    EXPECT_EQ(s, "a");
    vReadPackedString(in, s);  // the cut text consumed all three bytes
    EXPECT_EQ(s, "z");
}

// A negative length is a format error, whether the sign comes from bit 7 of the count byte or from
// four 0xFF bytes that read back as -1. A length that is merely longer than the input sets only
// the fail flag.
TEST(CountedText, DamagedLengthsFailWithoutLargeAllocations) {
    struct Case {
        const char* pszWhat;
        std::string sIn;
        bool bBad;
    } cases[] = {
        {"length with bit 7", sDataSetStreamBytes({0x81, 0x05, 'a'}), true},
        {"length 2^31-1 on a short input", sDataSetStreamBytes({0x04, 0xFF, 0xFF, 0xFF, 0x7F, 'a', 'b'}), false},
        {"four-byte pattern of a negative length", sDataSetStreamBytes({0x04, 0xFF, 0xFF, 0xFF, 0xFF, 'a'}), true},
    };
    for (const auto& c : cases) {
        // The input cannot seek, so the reader cannot learn by seeking how much is left. It has to
        // stay within bounds while it reads.
        C_PipeBuf buf(c.sIn);
        std::istream in(&buf);
        std::string s = "old";
        vReadPackedString(in, s);
        EXPECT_TRUE(in.fail()) << c.pszWhat;
        EXPECT_EQ(in.bad(), c.bBad) << c.pszWhat;
        // The claimed 2^31-1 bytes must not be reserved before they arrive; with two bytes really
        // present, the text's capacity has to stay within 128 KB.
        EXPECT_LE(s.capacity(), 128u * 1024) << c.pszWhat;
    }
}

// Builds the set whose stored bytes are kWorkedExample. Names, column order, defaults and values
// all show up in those bytes, so a change here needs the same change there.
C_DataSet tWorkedExample() {
    C_DataSet ds;
    ds.vSetName("S");
    C_DataSetTable* p = ds.pTable("T");
    C_DataSetTableRef ref(p);
    ref.bAddInt32Column("x");
    ref.bAddStringColumn("s", "");
    C_DataSetRow row = p->tBegin();
    row.vAppendRow();
    row.tGetCell("x").vSetInt32(5);
    row.tGetCell("s").vSetString("ab");
    return ds;
}

// FormatErrorsSetTheBadFlag overwrites single bytes of this block by offset. Inserting or removing
// a byte shifts those offsets, and the size check in the next test has to follow.
const std::string kWorkedExample = sDataSetStreamBytes({
    0x01, 0x03, 0x64, 0x73, 0x62, 0x01, 0x01, 0x53, 0x01, 0x01, 0x01, 0x02, 0x74, 0x62, 0x01, 0x01, 0x54,
    0x01, 0x02, 0x01, 0x01, 0x01, 0x02, 0x63, 0x62, 0x01, 0x05, 0x49, 0x4E, 0x54, 0x33, 0x32, 0x01, 0x01,
    0x78, 0x00, 0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x00, 0x01, 0x02, 0x63, 0x65, 0x01, 0x02, 0x63, 0x62,
    0x01, 0x06, 0x53, 0x54, 0x52, 0x49, 0x4E, 0x47, 0x01, 0x01, 0x73, 0x01, 0x00, 0x01, 0x02, 0x61, 0x62,
    0x01, 0x02, 0x63, 0x65, 0x01, 0x02, 0x74, 0x65, 0x01, 0x03, 0x64, 0x73, 0x65,
});

TEST(DataSetStream, WorkedExampleIsByteExactAndReadsBack) {
    ASSERT_EQ(kWorkedExample.size(), 81u);
    EXPECT_EQ(sHex(sWritten(tWorkedExample())), sHex(kWorkedExample));

    C_DataSet ds;
    std::istringstream in(kWorkedExample);
    ds.vRead(in);
    // good() is also false once the end-of-file flag is set, so this demands that the reader stops
    // exactly behind the closing marker and does not try to look one byte further.
    ASSERT_TRUE(in.good());
    EXPECT_EQ(ds.sGetName(), "S");
    C_DataSetRow row(ds.pFindTable("T"));
    ASSERT_TRUE(row.bIsValid());
    EXPECT_EQ(row.tGetCell("x").lGetInt32(), 5);
    EXPECT_EQ(row.tGetCell("s").sGetString(), "ab");
    EXPECT_EQ(C_DataSetTableRef(ds.pFindTable("T")).iRowCount(), 1);
    EXPECT_EQ(ds.pFindTable("T")->sGetName(), "T");
}

// The fourteen bytes are five for the opening marker with its length, two for the empty name, two
// for the table count of zero and five for the closing marker.
TEST(DataSetStream, EmptySetIsFourteenBytes) {
    const std::string sExpect = sDataSetStreamBytes({0x01, 0x03, 0x64, 0x73, 0x62, 0x01, 0x00, 0x01, 0x00, 0x01, 0x03, 0x64, 0x73, 0x65});
    EXPECT_EQ(sHex(sWritten(C_DataSet())), sHex(sExpect));
    C_DataSet ds;
    // Reading replaces the contents of the target, so a table that was there before must be gone
    // even though the stream holds none.
    ds.pTable("stale");
    std::istringstream in(sExpect);
    ds.vRead(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(ds.iTableCount(), 0);
}

// Defaults are part of the stored column, not of the rows. With no rows written, only a row
// appended after loading can show that -1.5 and "def" made the trip.
TEST(DataSetStream, TableWithoutRowsKeepsItsDefaults) {
    C_DataSet ds;
    C_DataSetTableRef ref(ds.pTable("T"));
    ref.bAddDoubleColumn("d", -1.5);
    ref.bAddStringColumn("s", "def");
    ref.bAddInt16Column("i");
    std::vector<uint8_t> v;
    vSaveDataSetToBuffer(v, ds);
    C_DataSet back;
    ASSERT_TRUE(bLoadDataSetFromBuffer(v.data(), v.size(), back));
    C_DataSetTable* p = back.pFindTable("T");
    EXPECT_EQ(C_DataSetTableRef(p).iRowCount(), 0);
    C_DataSetRow row(p);
    row.vAppendRow();
    EXPECT_EQ(row.tGetCell("d").dGetDouble(), -1.5);
    EXPECT_EQ(row.tGetCell("s").sGetString(), "def");
}

// Writes a table block by hand, for column types only a stream can make.
std::string sTableBlock(const std::string& sName, const std::string& sType, const std::string& sValues, int iRows) {
    // A table is its opening marker, name, column count and row count, then each column as a block
    // of its own, then the closing marker. This helper always writes one column.
    std::ostringstream o;
    vWritePackedString(o, "tb");
    vWritePackedString(o, sName);
    WriteCompactUInt(o, 1);
    WriteCompactUInt(o, iRows);
    vWritePackedString(o, "cb");
    vWritePackedString(o, sType);
    vWritePackedString(o, "c");
    // These raw bytes are the column's default followed by one value per row, in the encoding of
    // the type. For UINT8 with two rows, 7, 200, 1 means default 7 and the values 200 and 1. The
    // caller has to keep their number in step with iRows.
    o << sValues;
    vWritePackedString(o, "ce");
    vWritePackedString(o, "te");
    return o.str();
}

// Wraps finished table blocks in the markers, name and table count of a set. A negative iCount
// stands for the real number of blocks.
std::string sSetOf(const std::vector<std::string>& vTables, int iCount = -1) {
    std::ostringstream o;
    vWritePackedString(o, "dsb");
    vWritePackedString(o, "N");
    WriteCompactUInt(o, iCount < 0 ? vTables.size() : iCount);
    for (const auto& s : vTables) o << s;
    vWritePackedString(o, "dse");
    return o.str();
}

TEST(DataSetStream, EveryTypeRoundTripsThroughAMemoryBuffer) {
    C_DataSet ds;
    ds.vSetName("名稱");
    C_DataSetTable* p = ds.pTable("表");
    C_DataSetTableRef ref(p);
    ref.bAddInt8Column("i8");
    ref.bAddInt16Column("i16");
    ref.bAddUInt16Column("u16");
    ref.bAddInt32Column("i32");
    ref.bAddUInt32Column("u32");
    ref.bAddDoubleColumn("d", 3.5);
    ref.bAddStringColumn("s", "預設");
    ref.bAddBinaryColumn("b");
    C_DataSetRow row = p->tBegin();
    for (int i = 0; i < 3; ++i) {
        row.vAppendRow();
        row.tGetCell("i8").vSetInt8(-i);
        row.tGetCell("i16").vSetInt16(-1000 * i);
        // The 16-bit setter serves unsigned columns too and keeps the low sixteen bits, so 65002
        // in the last row reads back as -534 through the signed getter.
        row.tGetCell("u16").vSetInt16(65000 + i);
        row.tGetCell("i32").vSetInt32(-100000 * i);
        row.tGetCell("u32").vSetInt32(static_cast<int32_t>(0xF0000000u + i));
        row.tGetCell("d").vSetDouble(i / 3.0);
        // Row 1 is left out, so that its text must come back as the column default.
        if (i != 1) row.tGetCell("s").vSetString("許" + std::to_string(i));
        const uint8_t ab[] = {0, 0xFF, static_cast<uint8_t>(i)};
        // Row 0 stays without a binary value, row 1 gets two bytes and row 2 gets three, which
        // covers empty and differing lengths in one column.
        if (i) row.tGetCell("b").vSetBinary(ab, i + 1);
    }
    ds.pTable("empty");
    const std::string sFirst = sWritten(ds);
    C_DataSet back;
    std::vector<uint8_t> v(sFirst.begin(), sFirst.end());
    vLoadDataSetFromBuffer(v, back);
    // Comparing the bytes of a second write checks every table, column, default and value at once,
    // including the table that has neither columns nor rows.
    EXPECT_EQ(sHex(sWritten(back)), sHex(sFirst));
    C_DataSetRow r(back.pFindTable("表"));
    r.vSeek(2);
    EXPECT_EQ(r.tGetCell("u16").iGetInt16(), static_cast<int16_t>(65002));
    EXPECT_EQ(r.tGetCell("d").dGetDouble(), 2 / 3.0);
    EXPECT_EQ(r.tGetCell("s").sGetString(), "許2");
    r.vSeek(1);
    EXPECT_EQ(r.tGetCell("s").sGetString(), "預設");
    EXPECT_EQ(r.tGetCell("b").iGetBinarySize(), 2);

    // UINT8 comes only from a stream.
    const std::string sUInt8 = sSetOf({sTableBlock("U", "UINT8", sDataSetStreamBytes({7, 200, 1}), 2)});
    C_DataSet u;
    ASSERT_TRUE(bLoadDataSetFromBuffer(reinterpret_cast<const uint8_t*>(sUInt8.data()), sUInt8.size(), u));
    EXPECT_EQ(C_DataSetTableRef(u.pFindTable("U")).iColumnType("c"), DSTYPE_UINT8);
    // The cast to uint8_t makes the check independent of the sign the getter gives the byte: 200
    // and -56 are the same eight bits.
    EXPECT_EQ(static_cast<uint8_t>(C_DataSetRow(u.pFindTable("U")).tGetCell("c").iGetInt8()), 200);
    EXPECT_EQ(sHex(sWritten(u)), sHex(sUInt8));
}

// A repeated table name is not a format error. The second table must still be read to its end,
// because the set's closing marker follows it and the stream has to stay good; its contents are
// then dropped, so the cell holds 1 and not 2.
TEST(DataSetStream, DuplicateTableNameKeepsTheFirst) {
    const std::string s = sSetOf({sTableBlock("T", "INT8", sDataSetStreamBytes({0, 1}), 1), sTableBlock("T", "INT8", sDataSetStreamBytes({0, 2}), 1)});
    C_DataSet ds;
    std::istringstream in(s);
    ds.vRead(in);
    EXPECT_TRUE(in.good());
    EXPECT_EQ(ds.iTableCount(), 1);
    EXPECT_EQ(C_DataSetRow(ds.pFindTable("T")).tGetCell("c").iGetInt8(), 1);
}

// Cuts at every byte inside the second of three tables: only the first stays.
TEST(DataSetStream, CutInsideTheSecondTableKeepsTheFirstOnly) {
    const std::string a = sTableBlock("A", "STRING", sDataSetStreamBytes({1, 0, 1, 1, 'x'}), 1);
    const std::string b = sTableBlock("B", "INT32", sDataSetStreamBytes({0, 0, 0, 0, 9, 0, 0, 0}), 1);
    const std::string c = sTableBlock("C", "INT8", sDataSetStreamBytes({0}), 0);
    const std::string sFull = sSetOf({a, b, c});
    const size_t uStartB = sFull.find(b);
    ASSERT_NE(uStartB, std::string::npos);
    // Even the last cut, which lacks only the final byte of B's closing marker, must leave B out.
    // A table therefore joins the set only when it has been read completely, and no half-filled
    // table becomes visible.
    for (size_t uCut = uStartB; uCut < uStartB + b.size(); ++uCut) {
        C_DataSet ds;
        std::istringstream in(sFull.substr(0, uCut));
        ds.vRead(in);
        EXPECT_FALSE(in.good()) << uCut;
        EXPECT_TRUE(ds.bHasTable("A")) << uCut;
        EXPECT_FALSE(ds.bHasTable("B")) << uCut;
        EXPECT_EQ(ds.iTableCount(), 1) << uCut;
        EXPECT_EQ(ds.sGetName(), "N");
    }
}

// Damage inside the worked example: each must leave the stream bad.
TEST(DataSetStream, FormatErrorsSetTheBadFlag) {
    // uAt is an offset into kWorkedExample. Damage up to the table's closing marker loses the
    // table, while damage in the set's closing marker comes after the table is complete, so that
    // table stays although the stream is bad.
    struct Case {
        const char* pszWhat;
        size_t uAt;
        int iByte;
        bool bKeepsTable;
    } cases[] = {
        {"opening marker", 2, 'x', false},  {"table marker", 12, 'x', false}, {"column marker", 23, 'x', false},
        {"type name", 28, 'X', false},      {"column close", 45, 'x', false}, {"table close", 74, 'x', false},
        {"set close", 79, 'x', true},       {"count byte 9", 19, 0x09, false},
    };
    for (const auto& c : cases) {
        std::string s = kWorkedExample;
        s[c.uAt] = static_cast<char>(c.iByte);
        C_DataSet ds;
        std::istringstream in(s);
        ds.vRead(in);
        EXPECT_TRUE(in.bad()) << c.pszWhat;
        EXPECT_EQ(ds.bHasTable("T"), c.bKeepsTable) << c.pszWhat;
    }
}

// The column markers are compared as counted texts of exactly their bytes:
// a zero byte inside must not cut a longer text down to the marker.
TEST(DataSetStream, ColumnMarkersMustBeExactlyTheirTwoBytes) {
    // Builds a table of one INT8 column and no rows, so the single zero byte is the column's
    // default and only the two markers vary between cases.
    auto sTable = [](const std::string& sOpen, const std::string& sClose) {
        std::ostringstream o;
        vWritePackedString(o, "tb");
        vWritePackedString(o, "T");
        WriteCompactUInt(o, 1);
        WriteCompactUInt(o, 0);
        vWritePackedString(o, sOpen);
        vWritePackedString(o, "INT8");
        vWritePackedString(o, "c");
        o.put(0);
        vWritePackedString(o, sClose);
        vWritePackedString(o, "te");
        return o.str();
    };
    // The explicit lengths passed to std::string keep the zero bytes in the cases. Read the way
    // vReadPackedString reads, "cb", zero, "x" would come out as "cb" and wrongly pass.
    struct Case {
        const char* pszWhat;
        std::string sOpen, sClose;
        bool bGood;
    } cases[] = {
        {"exact markers", "cb", "ce", true},
        {"cb, a zero byte and one more", std::string("cb\0x", 4), "ce", false},
        {"cb and a trailing zero", std::string("cb\0", 3), "ce", false},
        {"ce and a trailing zero", "cb", std::string("ce\0", 3), false},
        {"a single c", "c", "ce", false},
        {"empty marker", "", "ce", false},
    };
    for (const auto& c : cases) {
        C_DataSet ds;
        std::istringstream in(sSetOf({sTable(c.sOpen, c.sClose)}));
        ds.vRead(in);
        EXPECT_EQ(!in.bad(), c.bGood) << c.pszWhat;
        EXPECT_EQ(ds.bHasTable("T"), c.bGood) << c.pszWhat;
    }
}

TEST(DataSetStream, RepeatedColumnNameInATableIsAnError) {
    // Both column blocks are well formed on their own; only the repeated name is wrong. Unlike a
    // repeated table name, this sets the bad flag and the whole table is dropped, not just the
    // second column.
    std::ostringstream o;
    vWritePackedString(o, "tb");
    vWritePackedString(o, "T");
    WriteCompactUInt(o, 2);
    WriteCompactUInt(o, 0);
    for (int i = 0; i < 2; ++i) {
        vWritePackedString(o, "cb");
        vWritePackedString(o, "INT8");
        vWritePackedString(o, "same");
        o.put(0);
        vWritePackedString(o, "ce");
    }
    vWritePackedString(o, "te");
    C_DataSet ds;
    std::istringstream in(sSetOf({o.str()}));
    ds.vRead(in);
    EXPECT_TRUE(in.bad());
    EXPECT_EQ(ds.iTableCount(), 0);
}

TEST(DataSetStream, DamagedCountsFailBeforeLargeAllocations) {
    // The input stops right after the first column's type, so whatever the counts claim, almost
    // nothing follows them. Negative counts pass through the unsigned writer as four bytes: -1
    // becomes 0xFFFFFFFF, which reads back as -1.
    auto sHead = [](int32_t iColumns, int32_t iRows) {
        std::ostringstream o;
        vWritePackedString(o, "dsb");
        vWritePackedString(o, "");
        WriteCompactUInt(o, 1);
        vWritePackedString(o, "tb");
        vWritePackedString(o, "T");
        WriteCompactUInt(o, iColumns);
        WriteCompactUInt(o, iRows);
        vWritePackedString(o, "cb");
        vWritePackedString(o, "INT8");
        return o.str();
    };
    struct Case {
        const char* pszWhat;
        std::string sIn;
        bool bSeekable;
    } cases[] = {
        {"2^31-1 rows, seekable", sHead(1, INT_MAX), true},
        {"2^31-1 rows, not seekable", sHead(1, INT_MAX), false},
        {"2^31-1 rows and no columns", sHead(0, INT_MAX), true},
        {"negative row count", sHead(1, -1), true},
        {"negative column count", sHead(-2, 1), true},
        {"huge table count", sDataSetStreamBytes({1, 3, 'd', 's', 'b', 1, 0, 0x84, 1, 0, 0, 0}), true},
    };
    for (const auto& c : cases) {
        C_DataSet ds;
        C_PipeBuf pipe(c.sIn);
        std::istringstream mem(c.sIn);
        std::istream in(&pipe);
        std::istream& s = c.bSeekable ? static_cast<std::istream&>(mem) : in;
        ds.vRead(s);
        // Each case must end with the bad flag, not just the fail flag, so a count that cannot be
        // right is treated as a format error and not as input that ended early.
        EXPECT_TRUE(s.bad()) << c.pszWhat;
        EXPECT_EQ(ds.iTableCount(), 0) << c.pszWhat;
    }
}

TEST(DataSetStream, ReadersDoNothingOnAStreamThatIsNotGood) {
    std::istringstream in(kWorkedExample);
    // With the fail flag set beforehand the reader may not touch the input, yet it still clears
    // the set. A caller thus does not mistake old tables for loaded ones.
    in.setstate(std::ios::failbit);
    C_DataSet ds;
    ds.pTable("stale");
    ds.vRead(in);
    EXPECT_EQ(ds.iTableCount(), 0);  // cleared, nothing read
    std::ostringstream o;
    o.setstate(std::ios::badbit);
    tWorkedExample().vWrite(o);
    EXPECT_EQ(o.str(), "");
}

}  // namespace
