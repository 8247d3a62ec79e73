/*
 * Exercises the SQLite wrapper against real database files: opening, statements, row-by-row
 * queries, in-memory tables, error texts and transactions. Most tests start from the fixture's
 * three-row table t and pass each call that may fail through sThrown(), which turns an exception
 * into a text to compare. Later tests damage the schema through a second, plain SQLite connection
 * and follow how an open wrapper connection fails and recovers. Statements must be finalized
 * before their database is closed, so the order of scopes and closes matters throughout.
 */
#include "foundation/CppSQLite3DB.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/SQLiteOpenMode.h"
#include "foundation/SqlTextBuffer.h"

#include "support/TempRootFolder.h"

#include <sqlite3.h>

#include <functional>
#include <string>

namespace {

// Runs f and answers the message it threw ("" when it did not throw).
std::string sThrown(const std::function<void()>& f, int* pCode = nullptr) {
    // Just the wrapper's own exception is caught; another type passes through and fails the test.
    // When nothing is thrown, *pCode keeps its old value, so a code means something only beside a
    // non-empty message.
    try {
        f();
    } catch (const CppSQLite3Exception& e) {
        if (pCode) *pCode = e.iErrorCode();
        return e.szErrorMessage();
    }
    return "";
}

class CppSQLite3Test : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_db.vOpen(sAt("t.db").c_str());
        // Row 2 holds NULL and row 3 an empty string, so tests can tell the two apart. Prices 1.5
        // and 3.25 are exact in binary and compare without rounding.
        m_db.iExecDML("create table t(id integer, name text, price float);"
                      "insert into t values(1, 'one', 1.5);"
                      "insert into t values(2, NULL, NULL);"
                      "insert into t values(3, '', 3.25);");
    }
    CppSQLite3DB m_db;
};

struct T_MessageCase {
    // Expected text is the code's name, the number in brackets, then the detail; a null detail
    // reads as empty. Code 266 is an extended code whose low byte is 10, yet it is looked up whole
    // and comes out as UNKNOWN_ERROR[266].
    int iCode;
    const char* pszDetail;
    const char* pszMessage;
};

TEST(CppSQLite3ExceptionTest, MessageNamesTheCode) {
    const T_MessageCase cases[] = {
        {1000, "Database not open", "CPPSQLITE_ERROR[1000]: Database not open"},
        {5, "database is locked", "SQLITE_BUSY[5]: database is locked"},
        {25, "column index out of range", "SQLITE_RANGE[25]: column index out of range"},
        {101, nullptr, "SQLITE_DONE[101]: "},
        {26, "x", "UNKNOWN_ERROR[26]: x"},
        {266, "", "UNKNOWN_ERROR[266]: "},
        {99, "y", "UNKNOWN_ERROR[99]: y"},
        {-1, "z", "UNKNOWN_ERROR[-1]: z"},
    };
    for (const auto& c : cases) {
        CppSQLite3Exception e(c.iCode, c.pszDetail);
        EXPECT_EQ(e.iErrorCode(), c.iCode);
        EXPECT_STREQ(e.szErrorMessage(), c.pszMessage);
    }
}

TEST(CppSQLite3ExceptionTest, CopyOwnsItsMessage) {
    auto* pOriginal = new CppSQLite3Exception(19, "UNIQUE constraint failed");
    CppSQLite3Exception copy(*pOriginal);
    CppSQLite3Exception assigned(1, "other");
    assigned = *pOriginal;
    // The original goes before the texts are compared, so a copy that merely shared its pointer
    // would now read freed memory.
    delete pOriginal;
    EXPECT_STREQ(copy.szErrorMessage(), "SQLITE_CONSTRAINT[19]: UNIQUE constraint failed");
    EXPECT_STREQ(assigned.szErrorMessage(), "SQLITE_CONSTRAINT[19]: UNIQUE constraint failed");
    EXPECT_EQ(assigned.iErrorCode(), 19);
}

TEST(CppSQLite3ClosedTest, EveryCallNeedsAnOpenDatabase) {
    CppSQLite3DB db;
    const std::function<void()> calls[] = {
        [&] { db.iExecDML("select 1"); },
        [&] { db.pCompile("select 1"); },
        [&] { db.tExecQuery("select 1"); },
        [&] { db.iExecScalar("select 1"); },
        [&] { db.tGetTable("select 1"); },
        [&] { db.bTableExists("t"); },
    };
    for (const auto& f : calls) EXPECT_EQ(sThrown(f), "CPPSQLITE_ERROR[1000]: Database not open");
    // Closing a closed database, twice, does nothing.
    EXPECT_EQ(sThrown([&] { db.vClose(); db.vClose(); }), "");
}

TEST_F(CppSQLite3Test, FailedOpenThrowsSQLiteCode) {
    CppSQLite3DB db;
    int iCode = 0;
    // SQLite creates a missing file but not missing folders, so this open cannot succeed. The
    // close that follows must cope with an open that failed, and leave the handle null.
    std::string sPathInMissing = sAt("no/such/folder/x.db");
    EXPECT_NE(sThrown([&] { db.vOpen(sPathInMissing.c_str()); }, &iCode), "");
    EXPECT_EQ(iCode, SQLITE_CANTOPEN);
    EXPECT_EQ(sThrown([&] { db.vClose(); }), "");
    EXPECT_EQ(db.pHandle(), nullptr);
}

TEST_F(CppSQLite3Test, ScalarQueries) {
    struct {
        const char* pszSql;
        int iValue;
        const char* pszThrown;
    } cases[] = {
        {"select count(*) from t", 3, ""},
        {"select price from t where id=3", 3, ""},
        {"select name from t where id=2", 0, ""},  // NULL
        {"select id from t where id=99", 0, "CPPSQLITE_ERROR[1000]: Invalid scalar query"},
        {"-- nothing to run", 0, "CPPSQLITE_ERROR[1000]: Invalid scalar query"},
    };
    for (const auto& c : cases) {
        // Starts at -1 so that the 0 expected for a NULL value can only come from the call. A
        // price of 3.25 is cut to 3. No row, and text without a statement, both throw instead of
        // giving 0.
        int iValue = -1;
        EXPECT_EQ(sThrown([&] { iValue = m_db.iExecScalar(c.pszSql); }), c.pszThrown) << c.pszSql;
        if (!*c.pszThrown) {
            EXPECT_EQ(iValue, c.iValue) << c.pszSql;
        }
    }
}

TEST_F(CppSQLite3Test, QueryWalksRowsAndGuardsFieldIndexes) {
    CppSQLite3Query q = m_db.tExecQuery("select id, name, price from t order by id");
    ASSERT_EQ(q.iNumFields(), 3);
    std::string sSeen;
    // The query already stands on its first row when tExecQuery() returns, so the loop tests for
    // the end, reads, and only then steps. Stepping first would skip id 1.
    while (!q.bEof()) {
        const char* pszName = q.szFieldValue(1);
        ASSERT_NE(pszName, nullptr);  // NULL and '' both read ""
        // The second argument of dFieldFloat() is what a NULL gives: row 2 shows -1.000000.
        // std::to_string writes six decimals.
        sSeen += std::string(q.szFieldValue(0)) + ":" + pszName + ":" + std::to_string(q.dFieldFloat(2, -1)) + ";";
        q.vNextRow();
    }
    EXPECT_EQ(sSeen, "1:one:1.500000;2::-1.000000;3::3.250000;");

    CppSQLite3Query r = m_db.tExecQuery("select id, name from t order by id");
    EXPECT_EQ(r.iFieldDataType(0), SQLITE_INTEGER);
    // With two fields, -1 and 2 lie just outside the range 0 to 1. Asking for the type throws,
    // while the value readers fall back to an empty text or the caller's default.
    for (int iBad : {-1, 2}) {
        EXPECT_EQ(sThrown([&] { r.iFieldDataType(iBad); }), "CPPSQLITE_ERROR[1000]: Invalid field index requested");
        EXPECT_STREQ(r.szFieldValue(iBad), "");
        EXPECT_EQ(r.dFieldFloat(iBad, -7.5), -7.5);
    }
}

TEST_F(CppSQLite3Test, QueryWithoutRowsIsAtItsEnd) {
    CppSQLite3Query q = m_db.tExecQuery("select id from t where id > 100");
    EXPECT_TRUE(q.bEof());
    // The column count comes from the statement, not from a row, so it is known even when nothing
    // matches.
    EXPECT_EQ(q.iNumFields(), 1);
}

TEST_F(CppSQLite3Test, AssignmentMovesTheStatement) {
    CppSQLite3Query target;
    EXPECT_EQ(sThrown([&] { target.bEof(); }), "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
    {
        CppSQLite3Query source = m_db.tExecQuery("select id from t order by id");
        target = m_db.tExecQuery("select 1");  // replaced: its statement is finalized
        target = std::move(source);
        EXPECT_EQ(sThrown([&] { source.bEof(); }), "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
    }  // the source is gone and must not have finalized the moved statement
    // The move kept the position on id 1, so one step reaches id 2. Had the source finalized the
    // statement when it went out of scope, this step would fail.
    target.vNextRow();
    EXPECT_STREQ(target.szFieldValue(0), "2");
    // A live statement keeps the database from closing; the handle stays.
    EXPECT_EQ(sThrown([&] { m_db.vClose(); }), "CPPSQLITE_ERROR[1000]: Unable to close database");
    EXPECT_NE(m_db.pHandle(), nullptr);
    target.vFinalize();
    EXPECT_EQ(sThrown([&] { m_db.vClose(); }), "");
    EXPECT_EQ(m_db.pHandle(), nullptr);
}

TEST_F(CppSQLite3Test, StepErrorFinalizesTheQuery) {
    // The second value is the smallest 64-bit integer. Its absolute value does not fit in 64 bits,
    // so abs() raises an error when that row is stepped, not when the statement is compiled.
    m_db.iExecDML("create table big(v integer); insert into big values(1); insert into big values(-9223372036854775808);");
    int iCode = 0;
    // The filter leaves just the overflowing row, so the first step, made inside tExecQuery(), is
    // the one that fails.
    EXPECT_NE(sThrown([&] { m_db.tExecQuery("select abs(v) from big where v < 0"); }, &iCode), "");
    EXPECT_EQ(iCode, SQLITE_ERROR);

    // Here rowid order puts the good row first, so the query opens normally and the failure comes
    // from vNextRow(). The statement is finalized by then: bEof() throws, but szFieldValue() still
    // answers an empty text.
    CppSQLite3Query q = m_db.tExecQuery("select abs(v) from big order by rowid");
    EXPECT_STREQ(q.szFieldValue(0), "1");
    EXPECT_NE(sThrown([&] { q.vNextRow(); }, &iCode), "");
    EXPECT_EQ(iCode, SQLITE_ERROR);
    EXPECT_EQ(sThrown([&] { q.bEof(); }), "CPPSQLITE_ERROR[1000]: Null Virtual Machine pointer");
    EXPECT_STREQ(q.szFieldValue(0), "");
}

TEST_F(CppSQLite3Test, ExecErrorsCarrySQLiteText) {
    int iCode = 0;
    std::string sMessage = sThrown([&] { m_db.iExecDML("insert into nosuch values(1)"); }, &iCode);
    EXPECT_EQ(iCode, SQLITE_ERROR);
    EXPECT_EQ(sMessage, "SQLITE_ERROR[1]: no such table: nosuch");
    // rfind with position 0 matches only at the start, so this checks the prefix and leaves
    // SQLite's wording open.
    EXPECT_EQ(sThrown([&] { m_db.pCompile("selec 1"); }, &iCode).rfind("SQLITE_ERROR[1]: ", 0), 0u);
    // The return value is the number of rows changed: ids 2 and 3.
    EXPECT_EQ(m_db.iExecDML("update t set price = 0 where id >= 2"), 2);
}

TEST_F(CppSQLite3Test, TableHoldsCellsAndSideStores) {
    CppSQLite3Table table = m_db.tGetTable("select id, name from t order by id");
    ASSERT_EQ(table.iNumRows(), 3);
    ASSERT_EQ(table.iNumFields(), 2);
    // Rows count from 0, so row 1 is id 2. A table gives a null pointer for NULL, unlike a query,
    // which gives an empty text; code moved from one to the other has to allow for that.
    table.vSetRow(1);
    EXPECT_STREQ(table.szFieldValue(0), "2");
    EXPECT_EQ(table.szFieldValue(1), nullptr);
    EXPECT_TRUE(table.bFieldIsNull(1));
    table.vSetRow(2);
    EXPECT_FALSE(table.bFieldIsNull(1));
    EXPECT_STREQ(table.szFieldValue(1), "");
    for (int iBad : {-1, 2}) {
        EXPECT_EQ(sThrown([&] { table.szFieldValue(iBad); }), "CPPSQLITE_ERROR[1000]: Invalid field index requested");
        EXPECT_EQ(sThrown([&] { table.bFieldIsNull(iBad); }), "CPPSQLITE_ERROR[1000]: Invalid field index requested");
    }
    for (int iBad : {-1, 3})
        EXPECT_EQ(sThrown([&] { table.vSetRow(iBad); }), "CPPSQLITE_ERROR[1000]: Invalid row index requested");

    // The three stores share the key "2330" without touching each other, and setting a key again
    // replaces its value. An unknown key reads as an empty text or 0, so it cannot be told from a
    // stored one of that value.
    table.vSetKeyText1("2330", "note");
    table.vSetKeyNumber("2330", 7);
    table.vSetKeyText2("2330", "text");
    table.vSetKeyText1("2330", "newer note");
    EXPECT_EQ(table.sGetKeyText1("2330"), "newer note");
    EXPECT_EQ(table.iGetKeyNumber("2330"), 7);
    EXPECT_EQ(table.sGetKeyText2("2330"), "text");
    EXPECT_EQ(table.sGetKeyText1("1101"), "");
    EXPECT_EQ(table.iGetKeyNumber("1101"), 0);

    // Assignment moves the results but not the side stores.
    CppSQLite3Table other;
    EXPECT_EQ(sThrown([&] { other.iNumRows(); }), "CPPSQLITE_ERROR[1000]: Null Results pointer");
    other = std::move(table);
    EXPECT_EQ(other.iNumRows(), 3);
    EXPECT_STREQ(other.szFieldValue(0), "3");  // the current row came along
    EXPECT_EQ(other.sGetKeyText1("2330"), "");
    EXPECT_EQ(table.sGetKeyText1("2330"), "newer note");
    // After the move the old table has no results and row access throws, though its side stores
    // still answer.
    EXPECT_EQ(sThrown([&] { table.vSetRow(0); }), "CPPSQLITE_ERROR[1000]: Null Results pointer");
}

TEST_F(CppSQLite3Test, TableExistsTakesAnyNameAsData) {
    m_db.iExecDML("create table Message(t text); create table \"a'b\"(x);");
    struct {
        const char* pszName;
        bool bExists;
    } cases[] = {
        {"Message", true}, {"message", false}, {"a'b", true}, {"missing", false},
        {"x' or '1'='1", false}, {"t'; drop table t; --", false},
    };
    for (const auto& c : cases) {
        // Starts as the opposite of the expected answer, so a call that leaves it unset cannot
        // pass.
        bool bExists = !c.bExists;
        EXPECT_EQ(sThrown([&] { bExists = m_db.bTableExists(c.pszName); }), "") << c.pszName;
        EXPECT_EQ(bExists, c.bExists) << c.pszName;
    }
    // Three rows still there show that the "drop table t" inside a name was compared as text and
    // not run. The lookup also minds case: "message" does not find "Message".
    EXPECT_EQ(m_db.iExecScalar("select count(*) from t"), 3);
}

TEST_F(CppSQLite3Test, ZeroBusyTimeoutFailsAtOnceOnALock) {
    CppSQLite3DB other;
    // The timeout is set while the database is still closed and has to hold once it is open.
    other.vSetBusyTimeout(0);
    other.vOpen(sAt("t.db").c_str());
    // The other connection is opened before this lock is taken, so the open itself does not meet
    // it. With a rollback journal an exclusive lock shuts out readers too, which is why the select
    // below also fails.
    m_db.iExecDML("BEGIN EXCLUSIVE TRANSACTION");
    int iCode = 0;
    EXPECT_NE(sThrown([&] { other.iExecDML("insert into t values(9, 'x', 0)"); }, &iCode), "");
    EXPECT_EQ(iCode, SQLITE_BUSY);
    EXPECT_NE(sThrown([&] { other.tExecQuery("select * from t"); }, &iCode), "");
    EXPECT_EQ(iCode, SQLITE_BUSY);
    m_db.iExecDML("COMMIT TRANSACTION");
    EXPECT_EQ(other.iExecDML("insert into t values(9, 'x', 0)"), 1);
}

TEST_F(CppSQLite3Test, OpenKeepsTheRollbackJournalUnlessFastWritesAreSet) {
    // The query is a temporary that ends with this statement, taking its text with it; the text is
    // copied into a string to compare by content rather than by pointer.
    EXPECT_EQ(std::string(m_db.tExecQuery("PRAGMA journal_mode").szFieldValue(0)), "delete");
    EXPECT_EQ(m_db.iExecScalar("PRAGMA synchronous"), 1);  // NORMAL

    // The setting is global and matters at the moment of opening. It is switched back straight
    // after, so later opens are normal, while the connection already opened keeps journal "off"
    // and synchronous 0.
    N_System::N_Data::vSetSQLiteFastWrites(true);
    CppSQLite3DB fast;
    fast.vOpen(sAt("fast.db").c_str());
    N_System::N_Data::vSetSQLiteFastWrites(false);
    EXPECT_EQ(std::string(fast.tExecQuery("PRAGMA journal_mode").szFieldValue(0)), "off");
    EXPECT_EQ(fast.iExecScalar("PRAGMA synchronous"), 0);
}

TEST_F(CppSQLite3Test, TransactionRollsBackAFailedBatch) {
    EXPECT_NE(sThrown([&] {
                  m_db.iExecDML("BEGIN TRANSACTION; insert into t values(4, 'four', 4);"
                                "insert into nosuch values(1); COMMIT TRANSACTION;");
              }),
              "");
    // Execution stops at the failing insert, so the COMMIT behind it is not reached and the
    // transaction is still open. Only this rollback removes row 4; without it the count would be
    // 4.
    m_db.iExecDML("ROLLBACK TRANSACTION");
    EXPECT_EQ(m_db.iExecScalar("select count(*) from t"), 3);
}

TEST(SqlTextBufferTest, FormatsWithSQLiteQuoting) {
    T_SqlTextBuffer buf;
    // %Q adds the surrounding quotes and writes a null pointer as NULL, while %q only doubles
    // inner quotes and needs its own pair in the format.
    EXPECT_STREQ(buf.szFormat("insert into t values(%Q, %Q, '%q')", "a'b", nullptr, "c'd"),
                 "insert into t values('a''b', NULL, 'c''d')");
    EXPECT_STREQ(buf.szFormat("%d", 5), "5");
    buf.vClear();
    EXPECT_EQ(buf.szText(), nullptr);
}

}  // namespace

namespace {

// Another connection rewrites the schema entry of a table (a damaged or a
// mended schema, committed as SQLite commits any change).
void vSetSchemaText(const std::string& sPath, const char* pszTable, const std::string& sSql) {
    sqlite3* p = nullptr;
    // Opened without the create flag, so a wrong path is an error instead of a new empty database.
    // A failed ASSERT leaves this helper only; the calling test goes on.
    ASSERT_EQ(sqlite3_open_v2(sPath.c_str(), &p, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // SQLite refuses to change sqlite_master unless writable_schema is on. sSql goes between
    // single quotes as it is, so it must not contain one. The same call serves to damage an entry
    // and to mend it.
    const std::string s = "PRAGMA writable_schema=ON; UPDATE sqlite_master SET sql='" + sSql + "' WHERE name='" +
                          pszTable + "'; PRAGMA writable_schema=OFF;";
    EXPECT_EQ(sqlite3_exec(p, s.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(p);
    sqlite3_close(p);
}

}  // namespace

TEST_F(CppSQLite3Test, AReadOnlyFileWhoseSchemaDoesNotReadFailsEveryStatementUntilItChanges) {
    m_db.iExecDML("create table u(a);");
    m_db.vClose();
    const std::string sPath = sAt("t.db");
    vSetSchemaText(sPath, "t", "CREATE TABLE t(id integer, name text, price float(");
    CppSQLite3DB ro;
    ro.vOpenReadOnly(sPath.c_str());
    // Every statement fails as the first did, whatever it names.
    int iFirst = 0;
    const std::string sFirst = sThrown([&] { ro.tExecQuery("select count(*) from t;"); }, &iFirst);
    ASSERT_NE(sFirst.find("malformed database schema"), std::string::npos) << sFirst;
    // The low byte is the primary code, so an extended form of SQLITE_CORRUPT is accepted as well.
    EXPECT_EQ(iFirst & 0xFF, SQLITE_CORRUPT);
    for (const char* psz : {"select count(*) from t;", "select * from u;", "select 1;", "select count(*) from t;",
                            "select * from t where id=1;"}) {
        int iCode = 0;
        // The handle goes straight to sqlite3_finalize(), so a statement that did compile would
        // not leak. The list names the damaged table, the intact one and no table at all; the text
        // and code must equal the first failure each time.
        EXPECT_EQ(sThrown([&] { sqlite3_finalize(ro.pCompile(psz)); }, &iCode), sFirst) << psz;
        EXPECT_EQ(iCode, iFirst) << psz;
    }
    // Mended by another connection: the same open connection reads it.
    vSetSchemaText(sPath, "t", "CREATE TABLE t(id integer, name text, price float)");
    EXPECT_EQ(ro.iExecScalar("select count(*) from t;"), 3);
    EXPECT_EQ(ro.iExecScalar("select count(*) from u;"), 0);
    // Damaged again, another way, and opened again: the new failure, then
    // read once mended again.
    vSetSchemaText(sPath, "u", "CREATE TABLE u(a,");
    // Opens again on the same object without a close between. The message must now name u, so
    // nothing of the earlier failure on t may remain.
    ro.vOpenReadOnly(sPath.c_str());
    const std::string sSecond = sThrown([&] { ro.tExecQuery("select count(*) from t;"); });
    EXPECT_NE(sSecond.find("malformed database schema (u)"), std::string::npos) << sSecond;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(sThrown([&] { ro.tExecQuery("select count(*) from t;"); }), sSecond);
    vSetSchemaText(sPath, "u", "CREATE TABLE u(a)");
    EXPECT_EQ(ro.iExecScalar("select count(*) from t;"), 3);
    // A read-write connection over a damaged file fails every statement as SQLite does.
    vSetSchemaText(sPath, "t", "CREATE TABLE t(");
    CppSQLite3DB rw;
    rw.vOpen(sPath.c_str());
    // The statement reads u while the damage is in t: SQLite reads the schema as a whole, so one
    // bad entry stops statements on the other tables.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(sThrown([&] { rw.tExecQuery("select count(*) from u;"); }).find("malformed database schema (t)"),
                  std::string::npos);
}

// The open's PRAGMAs meet a damaged schema first. Read-only, the open keeps
// that failure: every statement, one that names no table too, fails as a
// later statement would, and a file mended after the open, even before the
// first statement, reads. Read-write, the open stands and statements fail
// as SQLite fails them; once mended, the open's journal and sync settings
// hold.
TEST_F(CppSQLite3Test, AnOpenOverADamagedSchemaKeepsItsFailureOnlyWhileTheFileIsUnchanged) {
    m_db.vClose();
    const std::string sPath = sAt("t.db");
    const std::string sDamaged = "CREATE TABLE t(id integer, name text, price float(";
    const std::string sMended = "CREATE TABLE t(id integer, name text, price float)";
    struct T_Case {
        const char* pszName;
        bool bReadOnly;
        bool bMendBeforeFirst;
    };
    for (const T_Case& c : {T_Case{"read-only", true, false}, T_Case{"read-only, mended at once", true, true},
                            T_Case{"read-write", false, false}, T_Case{"read-write, mended at once", false, true}}) {
        SCOPED_TRACE(c.pszName);
        // The case before left the file mended, so each one damages it anew before opening.
        vSetSchemaText(sPath, "t", sDamaged);
        CppSQLite3DB db;
        if (c.bReadOnly)
            db.vOpenReadOnly(sPath.c_str());
        else
            db.vOpen(sPath.c_str());
        if (!c.bMendBeforeFirst) {
            // What the first statement meets, thrown before it, once.
            const std::string sOpen = sThrown([&] { db.vThrowOpenSchemaFailure(); });
            EXPECT_EQ(sOpen, "SQLITE_CORRUPT[11]: malformed database schema (t) - incomplete input");
            int iCode = 0;
            const std::string s = sThrown([&] { db.tExecQuery("select count(*) from t;"); }, &iCode);
            EXPECT_EQ(s, "SQLITE_CORRUPT[11]: malformed database schema (t) - incomplete input");
            EXPECT_EQ(iCode, SQLITE_CORRUPT);
            for (const char* psz : {"select * from t;", "select count(*) from t;"})
                EXPECT_EQ(sThrown([&] { sqlite3_finalize(db.pCompile(psz)); }), s) << psz;
            // This statement names no table and so needs no schema; only the read-only connection
            // is required to refuse it.
            if (c.bReadOnly) EXPECT_EQ(sThrown([&] { db.iExecScalar("select 1;"); }), s);
            std::string sError;
            sqlite3_stmt* p = nullptr;
            // iPrepare() reports by return value instead of throwing. Its text is SQLite's own,
            // without the "SQLITE_CORRUPT[11]: " in front, and the statement pointer stays null.
            EXPECT_EQ(db.iPrepare("select id from t;", &p, sError), SQLITE_CORRUPT);
            EXPECT_EQ(p, nullptr);
            EXPECT_EQ(sError, "malformed database schema (t) - incomplete input");
            EXPECT_EQ(sThrown([&] { db.vThrowOpenSchemaFailure(); }), "") << "a statement ran since the open";
        } else {
            vSetSchemaText(sPath, "t", sMended);
            EXPECT_EQ(sThrown([&] { db.vThrowOpenSchemaFailure(); }), "") << "mended since the open";
        }
        vSetSchemaText(sPath, "t", sMended);
        EXPECT_EQ(db.iExecScalar("select count(*) from t;"), 3);
        if (!c.bReadOnly) {
            EXPECT_EQ(std::string(db.tExecQuery("PRAGMA journal_mode").szFieldValue(0)), "delete");
            // A good open gives 1 here. The value 2 shows that the setting which failed during the
            // open is not tried again after the file is mended.
            EXPECT_EQ(db.iExecScalar("PRAGMA synchronous"), 2) << "FULL: the open's NORMAL failed with the schema";
        }
        // Closing throws while a statement is alive; the queries above were temporaries and are
        // already finalized. The next case then rewrites a file that this connection no longer
        // holds.
        db.vClose();
    }
}
