// The per-table inserts of the INSERT lines, through C_BAS_SQL::iApplyInsert
// over a fresh BASIC.DB: one row of the table of cases per operation, with
// the rows read back by plain SQL.
#include "BasicImportFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using N_BasImportTest::C_BasImportTest;
using V = std::vector<std::string>;

// Adds nothing of its own; vQuery and bTraced used below come from the base fixture. Each test
// opens its own C_BAS_SQL, sends INSERT lines through it and reads the stored rows back as text.
class BasicInsertsTest : public C_BasImportTest {};

TEST_F(BasicInsertsTest, TableOfInserts) {
    // In the cases, 1 stands for a stored row, 0 for a line that is not taken and -1 for a failed
    // one. FIN_SOLD shows all three: eight values give 0, nine give 1, nine with 12x among them
    // give -1. The FIC_DIV case with an empty date checks a NULL key, which SQL equality would not
    // match, so a repeated line must still replace its first row.
    const struct {
        // Printed with each failed check, as the loop below has no other mark of the case it is
        // in.
        const char* pszWhat;
        bool bCnsod;
        std::vector<std::string> vLines;  // applied in order
        // Runs parallel to vLines: the loop takes its bound from vLines and indexes both, so the
        // two lists must have the same length.
        std::vector<int> vResults;
        std::string sQuery;
        // One string per row, columns joined by '|' and NULL spelled out: "0|integer" is the
        // stored 0 followed by its typeof.
        V vRows;
    } cases[] = {
        {"eight values for FIN_SOLD",
         false,
         {"INSERT INTO FIN_SOLD (a) VALUES (0,'2330',202403,0,1000,2000,3000,4)"},
         {0},
         "SELECT * FROM FIN_SOLD",
         {}},
        {"an empty SALES stores 0",
         false,
         {"INSERT INTO FIN_SOLD (a) VALUES (0,'2330',202403,0,,2000,3000,4,5)"},
         {1},
         "SELECT SALES, typeof(SALES) FROM FIN_SOLD",
         {"0|integer"}},
        {"an empty EARN_CT stores NULL",
         false,
         {"INSERT INTO FIN_EARN (a) VALUES (0,'2330',202403,,12,13,14)"},
         {1},
         "SELECT EARN_CT, EARN_ANNOUNCE FROM FIN_EARN",
         {"NULL|12"}},
        {"the same INCOME_STAT line twice leaves one row",
         false,
         {"INSERT INTO INCOME_STAT (a) VALUES (0,'2330',20241,1,2,3,4,5,6,7,8,9,10,11)",
          "INSERT INTO INCOME_STAT (a) VALUES (0,'2330',20241,1,2,3,4,5,6,7,8,9,10,11)"},
         {1, 1},
         "SELECT id, yqtr, NET_INC_P_SHARE FROM INCOME_STAT",
         {"2330|20241|11.0"}},
        {"a consolidated FIN_ANALYSIS goes to its twin only",
         true,
         {"INSERT INTO FIN_ANALYSIS_CNSOD (a) VALUES (0,'2330',20241,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17)"},
         {1},
         "SELECT 'twin', count(*) FROM FIN_ANALYSIS_CNSOD UNION ALL SELECT 'plain', count(*) FROM FIN_ANALYSIS",
         {"twin|1", "plain|0"}},
        {"CORBAS codes stay texts",
         false,
         {"INSERT INTO CORBAS (a) VALUES (0,'0050','0050','元大台灣50','YUANTA','0050','',,)",
          "INSERT INTO CORBAS (a) VALUES (0,'2330','2330','台積電','TSMC','2330','0050',1,1)"},
         {1, 1},
         "SELECT id, otccode, typeof(otccode), fin_rmk FROM CORBAS ORDER BY id",
         {"0050||text|NULL", "2330|0050|text|1"}},
        {"a text after \", \" keeps its blank, a quoted comma stays",
         false,
         {"INSERT INTO FIC_MET (a) VALUES (0,'2330',20240605, 0,'台北市, 中山區',1,2,3,4,5,20240401,20240405,"
          "'x','y','z','w','v')"},
         {1},
         "SELECT meet_time, meet_place FROM FIC_MET",
         {" 0|台北市, 中山區"}},
        {"a NULL key applied twice leaves one row",
         false,
         {"INSERT INTO FIC_DIV (a) VALUES (0,'2330',2024,,20240101,1.5,1,0.5)",
          "INSERT INTO FIC_DIV (a) VALUES (0,'2330',2024,,20240101,1.5,1,0.5)"},
         {1, 1},
         "SELECT id, div_year, risu_b_date, TOTAL_DIV FROM FIC_DIV",
         {"2330|2024|NULL|1.5"}},
        {"a value that is no number fails like a database error, the table unchanged",
         false,
         {"INSERT INTO FIN_SOLD (a) VALUES (0,'2330',202403,0,1000,2000,3000,4,5)",
          "INSERT INTO FIN_SOLD (a) VALUES (0,'2330',202403,0,12x,2000,3000,4,5)",
          "INSERT INTO FIN_SOLD (a) VALUES (0,'2330',202403,0,0x1A,2000,3000,4,5)",
          "INSERT INTO FIN_SOLD (a) VALUES (0,'2330',202403,0,inf,2000,3000,4,5)",
          "INSERT INTO FIN_SOLD (a) VALUES (0,'2330',202403,0,-nan,2000,3000,4,5)",
          "INSERT INTO FIN_SOLD (a) VALUES (0,'2330',202403,0,1e,2000,3000,4,5)",
          "INSERT INTO FIN_SOLD (a) VALUES (0,'2330',202403,0,.,2000,3000,4,5)",
          "INSERT INTO FIN_SOLD (a) VALUES (0,'2330',202403,0,1e999,2000,3000,4,5)"},
         {1, -1, -1, -1, -1, -1, -1, -1},
         "SELECT SALES FROM FIN_SOLD",
         {"1000"}},
        {"decimal numbers with a sign, a point and an exponent read, blanks before them allowed",
         false,
         {"INSERT INTO FIN_SOLD (a) VALUES (0,'2330',1,0,  -12,+3,1.5e2,.5,7.)"},
         {1},
         "SELECT SALES, ACC_SALES, ACC_SALES_FIS, EXPENSE, ACC_EXPENSE FROM FIN_SOLD",
         {"-12|3|150|0.5|7"}},
        {"a plain name is no candidate with the switch on",
         true,
         {"INSERT INTO FIC_DIV (a) VALUES (0,'2330',2024,20240701,20240701,1.5,1,0.5)"},
         {0},
         "SELECT count(*) FROM FIC_DIV",
         {"0"}},
        {"a consolidated balance sheet takes the IFRS layout",
         true,
         {"INSERT INTO BLNC_SHEET_CNSOD (a) VALUES (0,'2330',20241,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17)",
          "INSERT INTO BLNC_SHEET_CNSOD (a) VALUES (0,'2330',20242,1,2,3,4,5,6,7,8,9,10,11,12,13)"},
         {1, 0},
         "SELECT yqtr, CAPITAL_STOCK_IFRS FROM BLNC_SHEET_CNSOD",
         {"20241|12.0"}},
    };
    // The object is built anew for every case, so neither its switch nor its parsed values carry
    // over; the database file does, hence the deletes.
    for (const auto& t : cases) {
        C_BAS_SQL db;
        ASSERT_TRUE(db.bIsOpen());
        // The queries have no WHERE, so a leftover row would show up in a later case. The row with
        // SALES 1000 left by the case of unreadable numbers would join the -12 row of the next
        // one. A case that uses a further table has to add it to this list.
        for (const char* pszTable : {"FIN_SOLD", "FIN_EARN", "INCOME_STAT", "FIN_ANALYSIS", "FIN_ANALYSIS_CNSOD",
                                     "CORBAS", "FIC_MET", "FIC_DIV", "BLNC_SHEET_CNSOD"})  // each case on its own rows
            db.bApplyOther((std::string("DELETE FROM ") + pszTable).c_str());
        // Set before the first line, because iApplyInsert picks its tables by it: FIC_DIV is
        // refused with 0 while it is on.
        db.bCnsod = t.bCnsod;
        // The order counts: in the case of unreadable numbers the first line stores 1000, and the
        // seven after it must fail without removing that row, although they carry the same key.
        for (size_t i = 0; i < t.vLines.size(); ++i)
            EXPECT_EQ(t.vResults[i], db.iApplyInsert(t.vLines[i].c_str())) << t.pszWhat << " line " << i;
        // Compares the whole list, so a surplus row fails the case just as a missing one does.
        EXPECT_EQ(t.vRows, vQuery(t.sQuery)) << t.pszWhat;
    }
}

// With the switch on, iApplyInsert does not take a plain FIC_DIV line, so this test parses the
// line and calls the table's insert method itself.
TEST_F(BasicInsertsTest, FicDivPlainAndCurrencyTwin) {
    C_BAS_SQL db;
    db.bCnsod = true;
    // The line holds eight values, and iParse returns that count. The parse has to come first: the
    // insert method receives only the count and relies on the values kept in the object's parser.
    ASSERT_EQ(8, db.rInsertInto().iParse("INSERT INTO FIC_DIV (a) VALUES (0,'2330',2024,20240701,20240701,1.5,1,0.5)"));
    EXPECT_EQ(1, db.SQLite_InsertFicDiv(8));
    // This table has no type and id in front: 13 values, the month 201612 and then 1 to 12, so the
    // last column reads back as 12.0 below.
    EXPECT_EQ(1, db.iApplyInsert("INSERT INTO CURRENCY_STAT_CNSOD (a) VALUES (201612,1,2,3,4,5,6,7,8,9,10,11,12)"));
    EXPECT_EQ(V{"1"}, vQuery("SELECT count(*) FROM FIC_DIV"));
    EXPECT_EQ((V{"201612|12.0"}), vQuery("SELECT yearall, RATE_M2_MONTH FROM CURRENCY_STAT_CNSOD"));
    // The consolidated line must not reach the plain table as well.
    EXPECT_EQ(V{"0"}, vQuery("SELECT count(*) FROM CURRENCY_STAT"));
}

// Covers one table of 14 columns and one of 9, each with a line that would be stored if the table
// had its usual columns.
TEST_F(BasicInsertsTest, ADatabaseErrorGivesMinusOneWithItsTrace) {
    const struct {
        const char* pszTable;
        const char* pszLine;
        const char* pszTrace;
    } cases[] = {
        {"INCOME_STAT_IFRS", "INSERT INTO INCOME_STAT_IFRS (a) VALUES (0,'2330',20241,1,2,3,4,5,6,7,8,9,10,11)",
         "SQLite_InsertIncomeStatIFRS detete DBERR"},
        {"FIN_SOLD", "INSERT INTO FIN_SOLD (a) VALUES (0,'2330',202403,0,1,2,3,4,5)", "SQLite_InsertFinSold Delete DBERR"},
    };
    for (const auto& t : cases) {
        C_BAS_SQL db;
        // A table with the same column count but no key columns: the delete
        // meets a database error.
        db.bApplyOther((std::string("DROP TABLE ") + t.pszTable).c_str());
        // Builds "c0,c1,...,c8" for FIN_SOLD and up to c13 for the other table, matching the
        // number of values in each line, so that a differing count cannot be what stops the
        // insert.
        std::string sCols;
        for (int i = 0; i < (std::string(t.pszTable) == "FIN_SOLD" ? 9 : 14); ++i) sCols += (i ? ",c" : "c") + std::to_string(i);
        // Runs after db was opened, since opening an object creates the tables it misses. vQuery
        // serves only to execute the statement; its rows are ignored.
        vQuery(std::string("CREATE TABLE ") + t.pszTable + "(" + sCols + ")");
        // A database error has to come back as -1 and not as the 0 of a line that is not taken.
        EXPECT_EQ(-1, db.iApplyInsert(t.pszLine)) << t.pszTable;
        EXPECT_TRUE(bTraced(t.pszTrace)) << t.pszTrace;
    }
}

}  // namespace
