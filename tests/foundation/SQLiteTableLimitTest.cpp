/*
 * Runs SQL texts on a connection limited by C_SQLiteTableLimit and compares the result code of
 * each. The limit holds a list of table names and works while its object lives; statements on
 * other tables, and kinds of statement that reach beyond the listed ones, end in SQLITE_AUTH. The
 * cases share one database and run in order, so each has to leave BASIC in place for the next.
 */
#include "foundation/CppSQLite3DB.h"
#include "foundation/CppSQLite3Exception.h"
#include "foundation/SQLiteTableLimit.h"

#include "support/TempRootFolder.h"

#include <sqlite3.h>

namespace {

class SQLiteTableLimitTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_db.vOpen(sAt("f.db").c_str());
        m_db.iExecDML("create table BASIC(id integer, v text); create table Other(x);");
    }
    // The result code of running the text: 0 when it ran.
    int iRun(const char* pszSql) {
        try {
            m_db.iExecDML(pszSql);
        } catch (const CppSQLite3Exception& e) {
            return e.iErrorCode();
        }
        return 0;
    }
    CppSQLite3DB m_db;
};

TEST_F(SQLiteTableLimitTest, OutsideSqlTouchesOnlyTheListedTables) {
    // A listed name is not enough by itself: a temp table called BASIC is refused, as are a
    // trigger and a view on the real one.
    const struct {
        const char* pszSql;
        int iResult;
    } cases[] = {
        {"BEGIN; insert into basic values(1, 'a'); update BASIC set v = 'b'; COMMIT;", SQLITE_OK},
        {"delete from BASIC where id = 2", SQLITE_OK},
        {"create index ib on BASIC(id); drop index ib;", SQLITE_OK},
        {"drop table BASIC; create table BASIC(id integer, v text);", SQLITE_OK},
        {"select count(*) from BASIC", SQLITE_OK},
        {"insert into Other values(1)", SQLITE_AUTH},
        {"insert into BASIC select x, x from Other", SQLITE_AUTH},
        {"drop table Other", SQLITE_AUTH},
        {"create table Extra(y)", SQLITE_AUTH},
        {"create temp table BASIC(y)", SQLITE_AUTH},
        {"create index io on Other(x)", SQLITE_AUTH},
        {"create trigger tr after insert on BASIC begin delete from Other; end", SQLITE_AUTH},
        {"create view vw as select * from BASIC", SQLITE_AUTH},
        {"PRAGMA writable_schema = 1", SQLITE_AUTH},
        {"PRAGMA journal_mode = OFF", SQLITE_AUTH},
        {"ATTACH 'x.db' AS x", SQLITE_AUTH},
        {"select load_extension('x')", SQLITE_ERROR},  // SQLite reports a refused function so
    };
    {
        // The list says "basic" while the table is BASIC, so names have to match without regard to
        // case.
        C_SQLiteTableLimit limit(m_db.pHandle(), {"basic"});
        for (const auto& c : cases) EXPECT_EQ(iRun(c.pszSql), c.iResult) << c.pszSql;
    }
    // The limit ends with its object.
    EXPECT_EQ(iRun("insert into Other values(1)"), SQLITE_OK);
    // Exactly one row shows that the same insert, refused earlier, had written nothing.
    EXPECT_EQ(m_db.iExecScalar("select count(*) from Other"), 1);
}

}  // namespace
