/*
 * Runs C_SQLiteDb and C_SQLiteStmt against real database files in a temporary data root. Queries
 * append their rows to a C_DataSetTable, whose column types and cells are then read back, while
 * statements go through prepare, bind, execute and finalize. Many calls answer 0 both for a
 * failure and for an empty result, so the tests read iLastErrorCode right after the call to tell
 * the two apart. The last test works with the raw SQLite API to leave behind the files of an
 * interrupted writer.
 */
#include "foundation/SQLiteDb.h"

#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/DataSetTypeInfo.h"

#include "support/TempRootFolder.h"

#include <sqlite3.h>

#include <filesystem>
#include <string>

namespace {

// Gives each test an open, empty database in its own data root. The base SetUp has to run first,
// because sAt builds the path from that root.
class SQLiteDbTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        ASSERT_TRUE(m_db.bOpen(sAt("s.db").c_str()));
    }
    C_SQLiteDb m_db;
};

// Reads one cell by row number and column name. The row object ends with this function, so callers
// use the cell without it.
C_DataSetCell tCell(C_DataSetTable& table, int iRow, const char* pszColumn) {
    C_DataSetRow row(&table);
    row.vSeek(iRow);
    return row.tGetCell(pszColumn);
}

// Letter case does not matter and a length such as (20) is ignored. An empty declaration and a
// null one differ: the first gives a double, the second a string.
TEST(SQLiteDbTypeTest, DeclaredTypeChoosesTheDataSetType) {
    const struct {
        const char* pszDecl;
        int iType;
    } cases[] = {
        {"UINT8", DSTYPE_UINT8},     {"uint16", DSTYPE_UINT16},  {"UINT32", DSTYPE_UINT32},
        {"UINT", DSTYPE_UINT32},     {"Int8", DSTYPE_INT8},      {"INT16", DSTYPE_INT16},
        {"INTEGER", DSTYPE_INT32},   {"Int32", DSTYPE_INT32},    {"STRING", DSTYPE_STRING},
        {"VARCHAR(20)", DSTYPE_STRING}, {"text", DSTYPE_STRING}, {"DATE", DSTYPE_STRING},
        {"TIME", DSTYPE_STRING},     {"BLOB", DSTYPE_BINARY},    {"VARBINARY", DSTYPE_BINARY},
        {"IMAGE", DSTYPE_BINARY},    {"RAW", DSTYPE_BINARY},     {"FLOAT", DSTYPE_DOUBLE},
        {"REAL", DSTYPE_DOUBLE},     {"NUMERIC(10,2)", DSTYPE_DOUBLE}, {"", DSTYPE_DOUBLE},
        {nullptr, DSTYPE_STRING},
    };
    for (const auto& c : cases)
        EXPECT_EQ(C_SQLiteDb::iTypeFromName(c.pszDecl), c.iType) << (c.pszDecl ? c.pszDecl : "(null)");
}

TEST_F(SQLiteDbTest, QueryFillsTypedColumns) {
    ASSERT_TRUE(m_db.iExec("create table k(u UINT8, i8 INT8, d DATE, t TIME, f FLOAT, n INTEGER, s TEXT, b BLOB, w UINT32);"
                           "insert into k values(200, -5, '2024-01-02', '09:00:00', 1.25, 7, '台積電', x'00FF01', 4000000000);"
                           "insert into k values(NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL);") >= 0);
    // iExec returns 0 on failure too, so its result being at least 0 does not show that the script
    // ran; the error code does.
    ASSERT_EQ(m_db.iLastErrorCode(), 0);
    C_DataSetTable table("k");
    EXPECT_EQ(m_db.iQuery(&table, "select * from k order by rowid"), 2);
    C_DataSetTableRef ref(&table);
    // The table does not keep every type that iTypeFromName gives: the UINT8 and UINT32 columns
    // both arrive as DSTYPE_INT32, while INT8 stays as it is.
    const struct {
        const char* pszColumn;
        int iType;
    } types[] = {
        {"u", DSTYPE_INT32}, {"i8", DSTYPE_INT8},  {"d", DSTYPE_STRING}, {"t", DSTYPE_STRING}, {"f", DSTYPE_DOUBLE},
        {"n", DSTYPE_INT32}, {"s", DSTYPE_STRING}, {"b", DSTYPE_BINARY}, {"w", DSTYPE_INT32},
    };
    for (const auto& c : types) EXPECT_EQ(ref.iColumnType(c.pszColumn), c.iType) << c.pszColumn;

    EXPECT_EQ(tCell(table, 0, "u").lGetInt32(), 200);
    EXPECT_EQ(tCell(table, 0, "i8").iGetInt8(), -5);
    EXPECT_EQ(tCell(table, 0, "d").sGetString(), "2024-01-02");
    EXPECT_EQ(tCell(table, 0, "t").sGetString(), "09:00:00");
    EXPECT_EQ(tCell(table, 0, "f").dGetDouble(), 1.25);
    EXPECT_EQ(tCell(table, 0, "n").lGetInt32(), 7);
    EXPECT_EQ(tCell(table, 0, "s").sGetString(), "台積電");
    // 4000000000 does not fit a signed 32-bit cell and is held as -294967296. Casting back to
    // uint32_t restores the value.
    EXPECT_EQ(static_cast<uint32_t>(tCell(table, 0, "w").lGetInt32()), 4000000000u);
    int iLen = 0;
    // The blob starts with a zero byte, so its size has to come from iLen and not from a search
    // for a terminator.
    const uint8_t* pBytes = tCell(table, 0, "b").pGetBinary(iLen);
    ASSERT_EQ(iLen, 3);
    EXPECT_EQ(pBytes[0], 0x00);
    EXPECT_EQ(pBytes[1], 0xFF);
    EXPECT_EQ(pBytes[2], 0x01);
    // NULL leaves the defaults.
    EXPECT_EQ(tCell(table, 1, "u").lGetInt32(), 0);
    EXPECT_EQ(tCell(table, 1, "f").dGetDouble(), 0.0);
    EXPECT_EQ(tCell(table, 1, "s").sGetString(), "");
    EXPECT_EQ(tCell(table, 1, "b").iGetBinarySize(), 0);
}

TEST_F(SQLiteDbTest, ExpressionsAreTextAndEmptyResultsKeepTheirColumns) {
    m_db.iExec("create table k(n INTEGER, s TEXT); insert into k values(1, 'a'); insert into k values(2, 'b');");
    C_DataSetTable counted("c");
    EXPECT_EQ(m_db.iQuery(&counted, "select count(*) from k"), 1);
    // SQLite gives no declared type for an expression, which matches the null case of
    // iTypeFromName: the count is the text "2", not a number.
    EXPECT_EQ(C_DataSetTableRef(&counted).iColumnType("count(*)"), DSTYPE_STRING);
    EXPECT_EQ(tCell(counted, 0, "count(*)").sGetString(), "2");

    C_DataSetTable empty("e");
    // No row matches, yet the columns are still created with their types, so a caller can rely on
    // them before looking at the row count.
    EXPECT_EQ(m_db.iQuery(&empty, "select n, s from k where n > 10"), 0);
    C_DataSetTableRef ref(&empty);
    EXPECT_EQ(ref.iColumnCount(), 2);
    EXPECT_EQ(ref.iColumnType("n"), DSTYPE_INT32);
    EXPECT_EQ(ref.iColumnType("s"), DSTYPE_STRING);

    // Rows already there count; a column that exists keeps its own type.
    C_DataSetTable kept("k");
    C_DataSetTableRef(&kept).bAddStringColumn("n", "?");
    C_DataSetRow(&kept).vAppendRow();
    // iQuery returns the rows the table holds afterwards, not the rows it added: one appended row
    // plus none is 1, and the next query adds two for 3.
    EXPECT_EQ(m_db.iQuery(&kept, "select n from k where n > 10"), 1);
    EXPECT_EQ(m_db.iQuery(&kept, "select n from k order by n"), 3);
    EXPECT_EQ(C_DataSetTableRef(&kept).iColumnType("n"), DSTYPE_STRING);
    // Row 0 is the one appended by hand, so the query's rows are 1 and 2, and the second holds n =
    // 2, converted to text for the existing string column.
    EXPECT_EQ(tCell(kept, 2, "n").sGetString(), "2");
    EXPECT_EQ(m_db.iQuery(nullptr, "select n from k"), 0);
}

TEST_F(SQLiteDbTest, ColumnNamesAreCutAt31Bytes) {
    C_DataSetTable table("t");
    // Letters of one byte each make the cut easy to count: of 40, the first 31 remain.
    const std::string sLong(40, 'c');
    m_db.iQuery(&table, ("select 1 as " + sLong).c_str());
    EXPECT_EQ(C_DataSetTableRef(&table).sColumnName(0), std::string(31, 'c'));
}

// A NULL value, no matching row and a failed statement all return 0. Only the failed one leaves
// SQLITE_ERROR, so a caller that cares has to ask for the code.
TEST_F(SQLiteDbTest, QueryIntAnswersZeroWithoutAValue) {
    m_db.iExec("create table k(n INTEGER); insert into k values(42); insert into k values(NULL);");
    const struct {
        const char* pszSql;
        int iValue;
        int iError;
    } cases[] = {
        {"select n from k where n = 42", 42, SQLITE_OK},
        {"select n from k where n is null", 0, SQLITE_OK},
        {"select n from k where n = 1", 0, SQLITE_OK},
        {"select nosuch from k", 0, SQLITE_ERROR},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_db.iQueryInt(c.pszSql), c.iValue) << c.pszSql;
        EXPECT_EQ(m_db.iLastErrorCode(), c.iError) << c.pszSql;
    }
}

TEST_F(SQLiteDbTest, ExecFailureIsPrintedAndTellsApartFromNoChange) {
    m_db.iExec("create table k(n INTEGER)");
    testing::internal::CaptureStdout();
    EXPECT_EQ(m_db.iExec("selec 1"), 0);
    // The message goes to standard output with the result code in parentheses and SQLite's text in
    // brackets. It ends in a space and no line break, and the comparison is exact.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "sqlite3_exec error(1)[near \"selec\": syntax error] ");
    EXPECT_EQ(m_db.iLastErrorCode(), SQLITE_ERROR);

    testing::internal::CaptureStdout();
    EXPECT_EQ(m_db.iExec("COMMIT"), 0);  // no transaction: a failure, not zero rows
    // Ends the second capture and drops its text; googletest allows one capture of a stream at a
    // time.
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(m_db.iLastErrorCode(), SQLITE_ERROR);
    EXPECT_EQ(m_db.sLastErrorText(), "cannot commit - no transaction is active");

    // Deleting from an empty table also returns 0, but it succeeds and clears both the code and
    // the text of the failed COMMIT.
    EXPECT_EQ(m_db.iExec("delete from k"), 0);
    EXPECT_EQ(m_db.iLastErrorCode(), SQLITE_OK);
    EXPECT_EQ(m_db.sLastErrorText(), "");
}

TEST_F(SQLiteDbTest, OpensProgramPaths) {
    // Writing this file creates the upper-case folder that the lower-case, backslashed path below
    // has to find.
    vWrite("SYSTEM/keep", "");
    C_SQLiteDb db;
    ASSERT_TRUE(db.bOpen("system\\BASIC.DB"));
    db.iExec("create table k(n INTEGER)");
    EXPECT_TRUE(bExists("SYSTEM/BASIC.DB"));
}

TEST_F(SQLiteDbTest, ReadOnlyOpenOfAMissingFileFails) {
    C_SQLiteDb db;
    testing::internal::CaptureStdout();
    // The second argument asks for read-only access, under which SQLite does not create a missing
    // file.
    EXPECT_FALSE(db.bOpen(sAt("missing.db").c_str(), true));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "sqlite3_open error [unable to open database file]");
    EXPECT_FALSE(db.bIsOpen());
    EXPECT_FALSE(std::filesystem::exists(sAt("missing.db")));
    // Every call answers as for a closed database.
    EXPECT_EQ(db.iExec("select 1"), 0);
    EXPECT_EQ(db.iQueryInt("select 1"), 0);
    EXPECT_EQ(db.pPrepare("select 1"), nullptr);
    EXPECT_FALSE(db.tGenStatement("select 1").bIsValid());
    C_DataSetTable table("t");
    EXPECT_EQ(db.iQuery(&table, "select 1"), 0);
    EXPECT_FALSE(db.bTableExists("t"));
    // Closing a database that never opened, and closing it again, has to do nothing.
    db.vClose();
    db.vClose();
}

TEST_F(SQLiteDbTest, ExistenceChecksBindTheName) {
    m_db.iExec("create table Message(t text); create table \"a'b\"(x); create index idx_msg on Message(t);");
    // Tables and indexes are looked up separately: idx_msg is no table and Message is no index.
    // The names with quotes would change the meaning of the query if they were pasted into its
    // text.
    const struct {
        const char* pszName;
        bool bTable;
        bool bIndex;
    } cases[] = {
        {"Message", true, false}, {"idx_msg", false, true}, {"a'b", true, false},
        {"x' or '1'='1", false, false}, {"'; drop table Message; --", false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(m_db.bTableExists(c.pszName), c.bTable) << c.pszName;
        EXPECT_EQ(m_db.bIndexExists(c.pszName), c.bIndex) << c.pszName;
    }
    // The table is still there, so the name containing a drop statement was compared as a value
    // and not run.
    EXPECT_TRUE(m_db.bTableExists("Message"));
}

TEST_F(SQLiteDbTest, BindsRefuseBadIndexes) {
    m_db.iExec("create table k(n INTEGER, f FLOAT, s TEXT)");
    C_SQLiteStmt stmt = m_db.tGenStatement("insert into k values(?, ?, ?)");
    ASSERT_TRUE(stmt.bIsValid());
    // SQLite numbers parameters from 1, so with three placeholders both 0 and 4 are out of range.
    // A refused bind leaves SQLITE_RANGE until the next successful one replaces it.
    EXPECT_FALSE(stmt.bBindInt(0, 1));
    EXPECT_EQ(stmt.iLastErrorCode(), SQLITE_RANGE);
    EXPECT_FALSE(stmt.bBindDouble(4, 1.0));
    EXPECT_FALSE(stmt.bBindText(0, "x"));
    EXPECT_TRUE(stmt.bBindInt(1, 5));
    EXPECT_EQ(stmt.iLastErrorCode(), SQLITE_OK);
    EXPECT_TRUE(stmt.bBindDouble(2, 2.5));
    // The length is given because the text has a zero byte inside; a plain literal would end after
    // "a".
    EXPECT_TRUE(stmt.bBindText(3, std::string("a\0b", 3)));
    EXPECT_EQ(stmt.iExecute(), 1);
    // length() of a text stops at its first zero byte, so the cast to blob is needed to count all
    // 3 bytes.
    EXPECT_EQ(m_db.iQueryInt("select length(cast(s as blob)) from k"), 3);

    // A statement that was never prepared, or whose prepare failed as below, refuses each call
    // tried here instead of passing a null handle on.
    C_SQLiteStmt none;
    EXPECT_FALSE(none.bBindInt(1, 1));
    EXPECT_FALSE(none.bReset());
    EXPECT_EQ(none.iExecute(), 0);
    C_SQLiteStmt bad = m_db.tGenStatement("insert into nosuch values(?)");
    EXPECT_FALSE(bad.bIsValid());
    EXPECT_FALSE(bad.bBindInt(1, 1));
}

TEST_F(SQLiteDbTest, FailedExecuteReportsAndResetsForTheNextRow) {
    m_db.iExec("create table k(n INTEGER PRIMARY KEY)");
    C_SQLiteStmt stmt = m_db.tGenStatement("insert into k values(?)");
    ASSERT_TRUE(stmt.bBindInt(1, 1));
    EXPECT_EQ(stmt.iExecute(), 1);
    // No new bind is needed to provoke the conflict: SQLite keeps bound values across a reset, so
    // key 1 is inserted a second time.
    EXPECT_EQ(stmt.iExecute(), 0);  // the same key again
    EXPECT_EQ(stmt.iLastErrorCode(), SQLITE_CONSTRAINT);
    // SQLite refuses to bind to a statement that has been stepped and not reset. This bind
    // therefore works only if the failed iExecute has reset the statement.
    ASSERT_TRUE(stmt.bBindInt(1, 2));
    EXPECT_EQ(stmt.iExecute(), 1);
    EXPECT_EQ(stmt.iLastErrorCode(), SQLITE_OK);
    EXPECT_TRUE(stmt.bReset());
    // sqlite3_finalize repeats the error of the latest run, so OK here depends on the successful
    // insert of key 2 just before.
    EXPECT_EQ(stmt.pFinalize(), SQLITE_OK);
    EXPECT_FALSE(stmt.bIsValid());
    EXPECT_EQ(m_db.iQueryInt("select count(*) from k"), 2);
}

TEST_F(SQLiteDbTest, BulkWriteInOneTransaction) {
    m_db.iExec("create table tick(id INTEGER, price FLOAT, name TEXT)");
    C_SQLiteStmt stmt = m_db.tGenStatement("insert into tick values(?, ?, ?)");
    ASSERT_TRUE(stmt.bIsValid());
    // Without an explicit transaction SQLite would commit each of the 10000 inserts on its own,
    // which is far slower.
    m_db.iExec("BEGIN");
    ASSERT_EQ(m_db.iLastErrorCode(), 0);
    int iWritten = 0;
    for (int i = 0; i < 10000; ++i) {
        ASSERT_TRUE(stmt.bBindInt(1, i));
        ASSERT_TRUE(stmt.bBindDouble(2, i * 0.5));
        ASSERT_TRUE(stmt.bBindText(3, "股" + std::to_string(i % 10)));
        // Each insert returns 1 changed row, so the sum reaches 10000 only if none failed.
        iWritten += stmt.iExecute();
    }
    m_db.iExec("COMMIT");
    EXPECT_EQ(m_db.iLastErrorCode(), 0);
    EXPECT_EQ(iWritten, 10000);
    EXPECT_EQ(m_db.iQueryInt("select count(*) from tick"), 10000);
    // The ids run from 0 to 9999, so their sum is 9999 * 10000 / 2 = 49995000, which still fits an
    // int. Each of the ten names occurs 1000 times.
    EXPECT_EQ(m_db.iQueryInt("select sum(id) from tick"), 49995000);
    EXPECT_EQ(m_db.iQueryInt("select count(*) from tick where name = '股7'"), 1000);
}

TEST_F(SQLiteDbTest, StatementMayOutliveTheClose) {
    m_db.iExec("create table k(n INTEGER)");
    C_SQLiteStmt stmt = m_db.tGenStatement("insert into k values(1)");
    ASSERT_TRUE(stmt.bIsValid());
    // The statement is still alive here. sqlite3_close would refuse with SQLITE_BUSY in that
    // state, so the close has to leave the connection to the last statement.
    m_db.vClose();
    EXPECT_FALSE(m_db.bIsOpen());
    EXPECT_EQ(stmt.pFinalize(), SQLITE_OK);  // the connection goes with it
}

// A writer that dies mid-transaction leaves its journal and pages it had
// already spilled into the file. Opening must roll that back, not delete it.
TEST_F(SQLiteDbTest, CrashJournalIsRolledBack) {
    const std::string sLive = sAt("live.db"), sCrashed = sAt("crashed.db");
    m_db.vClose();
    {
        // The block closes this connection before the file is read, so sCommitted holds the
        // finished state: 400 rows of 2000 bytes.
        C_SQLiteDb db;
        ASSERT_TRUE(db.bOpen(sLive.c_str()));
        db.iExec("create table k(v BLOB);"
                 "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM c WHERE i < 400)"
                 " INSERT INTO k SELECT randomblob(2000) FROM c;");
    }
    const std::string sCommitted = sRead("live.db");
    sqlite3* pWriter = nullptr;
    ASSERT_EQ(sqlite3_open(sLive.c_str(), &pWriter), SQLITE_OK);
    // A cache of two pages cannot hold the update, so SQLite writes changed pages to the file
    // before any commit. The new values have 1000 bytes instead of 2000, which makes an update
    // that was not undone visible in the sum below.
    ASSERT_EQ(sqlite3_exec(pWriter,
                           "PRAGMA cache_size=2; BEGIN; UPDATE k SET v = randomblob(1000);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    ASSERT_TRUE(std::filesystem::exists(sLive + "-journal"));
    ASSERT_NE(sRead("live.db"), sCommitted);  // uncommitted pages reached the file
    // Both files are copied while the transaction is open, since ROLLBACK would restore the first
    // and remove the second. The journal's copy must be named after the database's copy, because
    // SQLite finds a journal by name.
    std::filesystem::copy_file(sLive, sCrashed);
    std::filesystem::copy_file(sLive + "-journal", sCrashed + "-journal");
    sqlite3_exec(pWriter, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(pWriter);

    C_SQLiteDb db;
    ASSERT_TRUE(db.bOpen(sCrashed.c_str()));
    EXPECT_EQ(db.iQueryInt("select count(*) from k"), 400);
    // 400 * 2000 = 800000 shows the old values are back; rows left with the update would lower the
    // sum.
    EXPECT_EQ(db.iQueryInt("select sum(length(v)) from k"), 800000);
    C_DataSetTable check("c");
    db.iQuery(&check, "PRAGMA integrity_check");
    EXPECT_EQ(C_DataSetRow(&check).tGetCellAt(0).sGetString(), "ok");
    EXPECT_FALSE(std::filesystem::exists(sCrashed + "-journal"));
}

}  // namespace
