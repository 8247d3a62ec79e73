// The in-memory data set: columns, rows, cells, tables and sets.
#include <gtest/gtest.h>

#include <thread>

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/DataSetTypeInfo.h"
#include "foundation/LockedDataSet.h"

namespace {

// The match is case-sensitive, so "int32" selects nothing and leaves id 0 and size 0. STRING and
// BINARY also have size 0, because their values have no fixed width; the id, not the size, tells
// them from an unknown type.
TEST(DataSetTypeInfo, SelectsByIdAndExactNameElseNone) {
    struct Case {
        const char* pszName;
        int iId;
        int iSize;
    } cases[] = {{"STRING", 1, 0}, {"BINARY", 2, 0}, {"DOUBLE", 3, 8}, {"INT8", 4, 1},   {"UINT8", 5, 1},
                 {"INT16", 6, 2},  {"UINT16", 7, 2}, {"INT32", 8, 4},  {"UINT32", 9, 4}, {"int32", 0, 0},
                 {"NONE", 0, 0},   {"", 0, 0}};
    for (const auto& c : cases) {
        C_DataSetTypeInfo t;
        t.vSelectTypeName(c.pszName);
        EXPECT_EQ(t.iId(), c.iId) << c.pszName;
        EXPECT_EQ(t.iSize(), c.iSize) << c.pszName;
        // Only real types are looked up again by id, since every unknown name ends at id 0.
        if (c.iId) {
            C_DataSetTypeInfo u;
            u.vSelectType(c.iId);
            EXPECT_EQ(u.sName(), c.pszName);
        }
    }
    C_DataSetTypeInfo t;
    // 10 is one past the highest id in the table above and has to fall back to NONE.
    t.vSelectType(10);
    EXPECT_EQ(t.sName(), "NONE");
}

// A cursor on a table without rows is at the end from the start, and the body reports -1 as its
// first row, so loops over an empty table run zero times.
TEST(DataSetTable, NewTableIsEmptyAndItsCursorAtEnd) {
    C_DataSetTable t("T");
    C_DataSetTableRef ref(&t);
    EXPECT_EQ(ref.iRowCount(), 0);
    EXPECT_EQ(ref.iColumnCount(), 0);
    C_DataSetRow row = t.tBegin();
    EXPECT_FALSE(row.bIsValid());
    EXPECT_TRUE(row.bAtEnd());
    EXPECT_EQ(t.pBody()->iFirstRow(), -1);
}

// Offsets are the running sum of the widths before them, without padding: "a" fills bytes 0 to 3,
// "s" is given offset 4 but uses nothing, so "b" starts at 4 as well and the row is 6 bytes wide.
TEST(DataSetTable, FixedColumnsLieBackToBackAndTextColumnsTakeNoBytes) {
    C_DataSetTable t;
    C_DataSetTableRef ref(&t);
    ASSERT_TRUE(ref.bAddInt32Column("a"));
    ASSERT_TRUE(ref.bAddStringColumn("s", ""));
    ASSERT_TRUE(ref.bAddInt16Column("b"));
    const C_DataSetTableBody* p = t.pBody();
    EXPECT_EQ(p->pColumn(0)->wOffset, 0);
    EXPECT_EQ(p->pColumn(1)->wOffset, 4);
    EXPECT_EQ(p->pColumn(2)->wOffset, 4);
    EXPECT_EQ(p->pColumn(2)->wStoreKey, 2);
    EXPECT_EQ(p->iRowWidth(), 6);
}

// The wanted size is rounded up to the next multiple of eight, so 9 gives 16, and 65528, which is
// 8191 times 8, stays as it is.
TEST(DataSetTable, RowCapacityGrowsInStepsOfEight) {
    struct Case {
        int iBytes, iCapacity;
    } cases[] = {{1, 8}, {8, 8}, {9, 16}, {6, 8}, {65528, 65528}};
    for (const auto& c : cases) {
        C_DataSetRowBlock b;
        b.vGrow(c.iBytes);
        EXPECT_EQ(b.iCapacity(), c.iCapacity) << c.iBytes;
        b.vGrow(1);  // never shrinks
        EXPECT_EQ(b.iCapacity(), c.iCapacity);
    }
}

// 8191 doubles fill 65528 bytes. One INT8 more would make 65529, which still fits sixteen bits
// itself, but rounded up to a step of eight it becomes 65536, which does not. A text column adds
// no row bytes and is still accepted.
TEST(DataSetTable, RefusesAColumnThatWouldOutgrowTheSixteenBitRow) {
    C_DataSetTable t;
    C_DataSetTableRef ref(&t);
    for (int i = 0; i < 8191; ++i) ASSERT_TRUE(ref.bAddDoubleColumn("d" + std::to_string(i), 0.0)) << i;
    EXPECT_EQ(t.pBody()->iRowWidth(), 65528);
    EXPECT_FALSE(ref.bAddInt8Column("one more"));
    EXPECT_TRUE(ref.bAddStringColumn("texts take no row bytes", ""));
    EXPECT_EQ(ref.iColumnCount(), 8192);
}

TEST(DataSetTable, ColumnsAddedToExistingRowsTakeTheirStartValues) {
    C_DataSetTable t;
    // The rows are appended while the table has no columns at all. Adding a column must therefore
    // fill the new cell in every existing row, not only prepare the default for later rows.
    C_DataSetRow row = t.tBegin();
    row.vAppendRow();
    row.vAppendRow();
    C_DataSetTableRef ref(&t);
    ASSERT_TRUE(ref.bAddInt32Column("i"));
    ASSERT_TRUE(ref.bAddDoubleColumn("d", 2.5));
    ASSERT_TRUE(ref.bAddStringColumn("s", "x"));
    ASSERT_TRUE(ref.bAddBinaryColumn("b"));
    for (C_DataSetRow r = t.tBegin(); r.bIsValid(); ++r) {
        EXPECT_EQ(r.tGetCell("i").lGetInt32(), 0);
        EXPECT_EQ(r.tGetCell("d").dGetDouble(), 2.5);
        EXPECT_EQ(r.tGetCell("s").sGetString(), "x");
        EXPECT_EQ(r.tGetCell("b").iGetBinarySize(), 0);
    }
    // New rows start from the defaults too.
    row.vAppendRow();
    // The cursor was made before the columns existed and still works on the grown layout: it
    // stands on the row it has just appended, the third one.
    EXPECT_EQ(row.iIndex(), 2);
    EXPECT_EQ(row.tGetCell("d").dGetDouble(), 2.5);
    EXPECT_EQ(row.tGetCell("s").sGetString(), "x");
    // Starts at -1 to show that the call writes the length even when it returns null for an empty
    // value.
    int iLength = -1;
    EXPECT_EQ(row.tGetCell("b").pGetBinary(iLength), nullptr);
    EXPECT_EQ(iLength, 0);
}

// The name decides, whatever the type, so a text column "a" is refused beside an INT32 column "a".
// The refusal has to come before any change to the layout, which is why the count, the row width
// and the type are checked afterwards.
TEST(DataSetTable, DuplicateColumnNameIsRefusedAndChangesNothing) {
    C_DataSetTable t;
    C_DataSetTableRef ref(&t);
    ASSERT_TRUE(ref.bAddInt32Column("a"));
    EXPECT_FALSE(ref.bAddInt32Column("a"));
    EXPECT_FALSE(ref.bAddStringColumn("a", "x"));
    EXPECT_EQ(ref.iColumnCount(), 1);
    EXPECT_EQ(t.pBody()->iRowWidth(), 4);
    EXPECT_EQ(ref.iColumnType("a"), DSTYPE_INT32);
    EXPECT_EQ(ref.iColumnType("missing"), DSTYPE_NONE);
    EXPECT_EQ(ref.sColumnName(0), "a");
    // Index 1 is past the only column, so the second argument is returned as the fallback.
    EXPECT_EQ(ref.sColumnName(1, "none"), "none");
}

TEST(DataSetTable, FirstRowCellIsFoundByPositionThenByName) {
    C_DataSetTable t;
    C_DataSetTableRef ref(&t);
    ASSERT_TRUE(ref.bAddInt32Column("price"));
    ASSERT_TRUE(ref.bAddDoubleColumn("rate", 0.0));
    ASSERT_TRUE(ref.bAddStringColumn("name", ""));
    C_DataSetTableBody& b = *t.pBody();
    EXPECT_EQ(b.pFirstRowCell(0, "price", DSTYPE_INT32, DSTYPE_UINT32), nullptr);  // no row yet
    t.tBegin().vAppendRow();
    // Taken only after the row was appended, because before that there was no cell to point at.
    // The expected values below are compared as addresses, so no further row or column may be
    // added in between.
    uint8_t* pPrice = b.pFixedValue(0, 0);
    uint8_t* pRate = b.pFixedValue(1, 0);
    // The position is a hint: if the column there has another name, or there is none, the search
    // goes on by name. So position 1 or 7 with "price" still finds the cell of column 0. A
    // negative position is refused outright even though the name exists, and the column found must
    // have one of the accepted types and a fixed size.
    struct {
        int iColumn;
        const char* pszName;
        int iType, iType2;
        uint8_t* pWanted;
    } const aCases[] = {
        {0, "price", DSTYPE_INT32, DSTYPE_UINT32, pPrice},
        {1, "price", DSTYPE_INT32, DSTYPE_UINT32, pPrice},   // another column there: by name
        {7, "price", DSTYPE_INT32, DSTYPE_UINT32, pPrice},   // past the columns: by name
        {-1, "price", DSTYPE_INT32, DSTYPE_UINT32, nullptr},
        {0, "missing", DSTYPE_INT32, DSTYPE_UINT32, nullptr},
        {7, "", DSTYPE_INT32, DSTYPE_UINT32, nullptr},
        {1, "rate", DSTYPE_DOUBLE, DSTYPE_DOUBLE, pRate},
        {1, "rate", DSTYPE_INT32, DSTYPE_UINT32, nullptr},   // of another type
        {2, "name", DSTYPE_STRING, DSTYPE_STRING, nullptr},  // no fixed-size cell
    };
    for (const auto& c : aCases)
        EXPECT_EQ(b.pFirstRowCell(c.iColumn, c.pszName, c.iType, c.iType2), c.pWanted) << c.iColumn << " " << c.pszName;
}


// Each setter stores only into its own kind of column; every other getter
// answers the empty value.
TEST(DataSetCell, SettersAndGettersMatchOnlyTheirTypes) {
    C_DataSetTable t;
    C_DataSetTableRef ref(&t);
    ref.bAddInt8Column("i8");
    ref.bAddInt16Column("i16");
    ref.bAddUInt16Column("u16");
    ref.bAddInt32Column("i32");
    ref.bAddUInt32Column("u32");
    ref.bAddDoubleColumn("d", 0.0);
    ref.bAddStringColumn("s", "");
    ref.bAddBinaryColumn("b");
    C_DataSetRow row = t.tBegin();
    row.vAppendRow();
    const char* apszColumns[] = {"i8", "i16", "u16", "i32", "u32", "d", "s", "b"};
    // All six setters run on each column, so the one that fits has to store and the other five
    // must leave its value alone. The numbers differ enough to expose a wrong store: -70000
    // squeezed into sixteen bits would read as -4464, not as -300.
    for (const char* pszColumn : apszColumns) {
        C_DataSetCell c = row.tGetCell(pszColumn);
        c.vSetInt8(-3);
        c.vSetInt16(-300);
        c.vSetInt32(-70000);
        c.vSetDouble(1.25);
        c.vSetString("text");
        c.vSetBinary("xy", 2);
    }
    struct Expect {
        const char* pszColumn;
        int iInt8, iInt16;
        int32_t lInt32;
        double d;
        const char* pszText;
        int iBinary;
    } expect[] = {
        {"i8", -3, 0, 0, 0.0, "", 0},         {"i16", 0, -300, 0, 0.0, "", 0},  {"u16", 0, -300, 0, 0.0, "", 0},
        {"i32", 0, 0, -70000, 0.0, "", 0},    {"u32", 0, 0, -70000, 0.0, "", 0}, {"d", 0, 0, 0, 1.25, "", 0},
        {"s", 0, 0, 0, 0.0, "text", 0},       {"b", 0, 0, 0, 0.0, "", 2},        {"missing", 0, 0, 0, 0.0, "", 0},
    };
    // Reads each column through all the getters. A getter of another type answers 0 or an empty
    // text and does not convert, and the name "missing" goes through the same calls without a
    // special case.
    for (const auto& e : expect) {
        C_DataSetCell c = row.tGetCell(e.pszColumn);
        EXPECT_EQ(c.iGetInt8(), e.iInt8) << e.pszColumn;
        EXPECT_EQ(c.iGetInt16(), e.iInt16) << e.pszColumn;
        EXPECT_EQ(c.lGetInt32(), e.lInt32) << e.pszColumn;
        EXPECT_EQ(c.dGetDouble(), e.d) << e.pszColumn;
        EXPECT_EQ(c.sGetString(), e.pszText) << e.pszColumn;
        EXPECT_EQ(c.iGetBinarySize(), e.iBinary) << e.pszColumn;
    }
    // An unknown name or position still yields a usable cell, bound to a placeholder column with
    // type NONE and store key 65535, so callers can chain calls without checking first.
    EXPECT_EQ(row.tGetCell("missing").rColumn().wStoreKey, 65535);
    EXPECT_EQ(row.tGetCellAt(99).rColumn().byType, DSTYPE_NONE);
    EXPECT_EQ(row.tGetCellAt(6).sGetString(), "text");
}

// 65535 and -1 are the same sixteen bits, so one setter and one getter serve both column types.
// The casts take away the sign the getter may give the value.
TEST(DataSetCell, SignedAndUnsignedOfOneWidthShareTheBits) {
    C_DataSetTable t;
    C_DataSetTableRef ref(&t);
    ref.bAddUInt16Column("u");
    ref.bAddInt16Column("s");
    C_DataSetRow row = t.tBegin();
    row.vAppendRow();
    row.tGetCell("u").vSetInt16(65535);
    row.tGetCell("s").vSetInt16(-1);
    EXPECT_EQ(static_cast<uint16_t>(row.tGetCell("u").iGetInt16()), 0xFFFF);
    EXPECT_EQ(static_cast<uint16_t>(row.tGetCell("s").iGetInt16()), 0xFFFF);
}

TEST(DataSetCell, CellOfAMissingRowIgnoresSetsAndAnswersEmpty) {
    C_DataSetTable t;
    C_DataSetTableRef(&t).bAddInt32Column("a");
    C_DataSetRow row = t.tBegin();
    row.vAppendRow();
    // Seeking past the last row does not stop at that row but moves the cursor to the end, where
    // its index is -1.
    row.vSeek(5);
    EXPECT_TRUE(row.bAtEnd());
    EXPECT_EQ(row.iIndex(), -1);
    row.tGetCell("a").vSetInt32(9);
    EXPECT_EQ(row.tGetCell("a").lGetInt32(), 0);
    C_DataSetCell(&t, 0, 1).vSetInt32(9);  // one past the last row
    // A fresh cursor starts at row 0. Its cell must still hold 0, which shows that neither of the
    // two stores slipped into the existing row.
    EXPECT_EQ(C_DataSetRow(&t).tGetCell("a").lGetInt32(), 0);
}

TEST(DataSetCell, BinaryValuesStoreResizeAndEmpty) {
    C_DataSetTable t;
    C_DataSetTableRef(&t).bAddBinaryColumn("b");
    C_DataSetRow row = t.tBegin();
    row.vAppendRow();
    C_DataSetCell c = row.tGetCell("b");
    c.vSetBinary("abc", 3);
    // A null pointer with a length resizes the value: the three old bytes stay and two zero bytes
    // are added. The shorter length further down cuts the value to its first two bytes.
    c.vSetBinary(nullptr, 5);  // only the length changes
    std::vector<uint8_t> v;
    vCellToBytes(c, v);
    EXPECT_EQ(v, (std::vector<uint8_t>{'a', 'b', 'c', 0, 0}));
    c.vSetBinary(nullptr, 2);
    vCellToBytes(c, v);
    EXPECT_EQ(v, (std::vector<uint8_t>{'a', 'b'}));
    // Length 0 empties the value even when data is given, and an empty binary value is reported as
    // a null pointer with size 0.
    c.vSetBinary("zz", 0);
    EXPECT_EQ(c.pGetBinaryData(), nullptr);
    EXPECT_EQ(c.iGetBinarySize(), 0);
    // Not a binary cell: the static empty text, never null.
    EXPECT_NE(C_DataSetCell().pGetBinaryData(), nullptr);
    // Null data or a zero length is refused and the target is left as it was, so v still has its
    // two bytes. This differs from vSetBinary, where the same arguments change the value.
    EXPECT_FALSE(bAssignBytes(v, nullptr, 3));
    EXPECT_FALSE(bAssignBytes(v, "q", 0));
    EXPECT_EQ(v.size(), 2u);
    EXPECT_TRUE(bAssignBytes(v, "q", 1));
    EXPECT_EQ(v, std::vector<uint8_t>{'q'});
}

// Appending moves the cursor onto the new row, so the cell written next belongs to it. Stepping
// past the last row sets the index to -1, and a seek brings the cursor back from there.
TEST(DataSetRow, CursorWalksEveryRowThenStopsAtMinusOne) {
    C_DataSetTable t;
    C_DataSetTableRef(&t).bAddInt32Column("n");
    C_DataSetRow w = t.tBegin();
    for (int i = 0; i < 3; ++i) {
        w.vAppendRow();
        w.tGetCell("n").vSetInt32(i * 10);
    }
    std::vector<int> seen;
    C_DataSetRow r = t.tBegin();
    for (; r.bIsValid(); r++) seen.push_back(r.tGetCell("n").lGetInt32());
    EXPECT_EQ(seen, (std::vector<int>{0, 10, 20}));
    EXPECT_EQ(r.iIndex(), -1);
    EXPECT_FALSE(r.bIsValidAt());
    ++r;  // stays at the end
    EXPECT_EQ(r.iIndex(), -1);
    r.vSeek(1);
    EXPECT_TRUE(r.bIsValidAt());
    EXPECT_EQ(r.tGetCell("n").lGetInt32(), 10);
}

// pFindTable does not create a table, it returns null. Row, cell and table reference all accept
// that null: reads give empty values, adding a column gives false and appending a row gives -1.
TEST(DataSet, MissingTableGivesNullAndChainedCallsAnswerEmpty) {
    C_DataSet ds;
    C_DataSetTable* p = ds.pFindTable("none");
    EXPECT_EQ(p, nullptr);
    C_DataSetRow row(p);
    EXPECT_FALSE(row.bIsValid());
    EXPECT_EQ(row.tGetCell("x").sGetString(), "");
    EXPECT_EQ(row.iAppendRow(), -1);
    C_DataSetTableRef ref(p);
    EXPECT_FALSE(ref.bAddInt32Column("x"));
    EXPECT_EQ(ref.iRowCount(), 0);
    EXPECT_EQ(ref.sColumnName(0), "");
    EXPECT_FALSE(ds.bHasTable("none"));
}

TEST(DataSet, TableIsCreatedUnderItsOwnNameAndNamesComeInByteOrder) {
    C_DataSet ds;
    ds.pTable("a");
    C_DataSetTable* pB = ds.pTable("B");
    EXPECT_EQ(pB->sGetName(), "B");
    // Asking again for an existing name returns the same table and does not build a second one.
    EXPECT_EQ(ds.pTable("B"), pB);
    ds.pTable("表");  // Big5 bytes sort after ASCII
    // The leftover entry shows that the list is replaced and not appended to. Upper case sorts
    // before lower case, because 'B' is 0x42 and 'a' is 0x61.
    std::vector<std::string> vNames{"stale"};
    ds.vGetTableNames(vNames);
    EXPECT_EQ(vNames, (std::vector<std::string>{"B", "a", "表"}));
    EXPECT_TRUE(ds.bRemoveTable("a"));
    EXPECT_FALSE(ds.bRemoveTable("a"));
    EXPECT_EQ(ds.iTableCount(), 2);
}

TEST(DataSet, AddTableKeepsTheExistingOneOfThatName) {
    C_DataSet ds;
    C_DataSetTableRef(ds.pTable("T")).bAddInt32Column("old");
    C_DataSetTable other("T");
    C_DataSetTableRef(&other).bAddInt32Column("new");
    EXPECT_FALSE(ds.bAddTable(other));
    EXPECT_EQ(C_DataSetTableRef(ds.pFindTable("T")).sColumnName(0), "old");
    // The table is stored under the name it carries, so renaming the source is enough to have it
    // accepted beside "T".
    other.vSetName("U");
    EXPECT_TRUE(ds.bAddTable(other));
    // The set holds a copy: later changes to the source do not reach it.
    C_DataSetTableRef(&other).bAddInt32Column("later");
    EXPECT_EQ(C_DataSetTableRef(ds.pFindTable("U")).iColumnCount(), 1);
}

TEST(DataSet, CopiesAreDeepAndSelfAssignmentKeepsEverything) {
    C_DataSet ds;
    ds.vSetName("S");
    C_DataSetTable* p = ds.pTable("T");
    C_DataSetTableRef(p).bAddStringColumn("s", "d");
    C_DataSetTableRef(p).bAddBinaryColumn("b");
    C_DataSetRow row = p->tBegin();
    row.vAppendRow();
    row.tGetCell("s").vSetString("orig");

    C_DataSet copy(ds);
    // Changes the copy and then looks at the source. A text and a binary value are both tried, as
    // these are stored outside the fixed-size row bytes and a shallow copy could share them.
    C_DataSetRow(copy.pFindTable("T")).tGetCell("s").vSetString("changed");
    C_DataSetRow(copy.pFindTable("T")).tGetCell("b").vSetBinary("x", 1);
    EXPECT_EQ(C_DataSetRow(p).tGetCell("s").sGetString(), "orig");
    EXPECT_EQ(C_DataSetRow(p).tGetCell("b").iGetBinarySize(), 0);

    C_DataSet assigned;
    assigned.pTable("gone");
    assigned = ds;
    EXPECT_FALSE(assigned.bHasTable("gone"));
    EXPECT_EQ(assigned.sGetName(), "S");

    // Assigning a set to itself must not clear the target before copying from it, or the name and
    // tables would be lost. The same holds for a single table, checked right below through a
    // reference to it.
    C_DataSet& same = ds;
    ds = same;
    EXPECT_EQ(ds.sGetName(), "S");
    EXPECT_EQ(C_DataSetRow(ds.pFindTable("T")).tGetCell("s").sGetString(), "orig");
    C_DataSetTable& t = *ds.pFindTable("T");
    t = *ds.pFindTable("T");
    EXPECT_EQ(C_DataSetTableRef(&t).iRowCount(), 1);
    EXPECT_EQ(t.sGetName(), "T");

    // Clearing drops the name as well as the tables.
    ds.vClear();
    EXPECT_EQ(ds.iTableCount(), 0);
    EXPECT_EQ(ds.sGetName(), "");
}

TEST(LockedDataSet, CopyTakesContentsAndFlag) {
    C_LockedDataSet a;
    a.pTable("T");
    a.m_byFlag = 1;
    // The source is locked by this thread while it is copied. The mutex is recursive, so taking it
    // again on the same thread does not block.
    std::lock_guard<std::recursive_mutex> l(a.rLock());
    C_LockedDataSet b(a);
    EXPECT_TRUE(b.bHasTable("T"));
    EXPECT_EQ(b.m_byFlag, 1);
    b.vLock();  // its own lock, free while a's is held
    b.vUnlock();
}

// One thread fills a table while another reads it: readers take the table
// lock too, so the reader never sees a row whose stores are half built.
TEST(DataSetTable, ReadersAndWritersOnTwoThreads) {
    // The columns are added before the writer starts, so the threads share only the growing rows.
    // Each row starts with the default "v", which makes a missing text recognisable.
    C_DataSetTable t;
    C_DataSetTableRef(&t).bAddStringColumn("s", "v");
    C_DataSetTableRef(&t).bAddInt32Column("n");
    std::thread writer([&] {
        C_DataSetRow row(&t);
        for (int i = 0; i < 2000; ++i) {
            row.vAppendRow();
            row.tGetCell("n").vSetInt32(i);
        }
    });
    int iBad = 0;
    for (int k = 0; k < 2000; ++k) {
        // The count and the cell are read in two separate calls, and the writer may append between
        // them. That does no harm, because rows are only added here, so row iRows - 1 still exists
        // when it is read.
        const int iRows = C_DataSetTableRef(&t).iRowCount();
        if (iRows > 0 && C_DataSetCell(&t, 0, iRows - 1).sGetString() != "v") ++iBad;
    }
    // After the join all 2000 rows are in place, and the last one, at index 1999, holds its own
    // index.
    writer.join();
    EXPECT_EQ(iBad, 0);
    EXPECT_EQ(C_DataSetCell(&t, 1, 1999).lGetInt32(), 1999);
}

}  // namespace
