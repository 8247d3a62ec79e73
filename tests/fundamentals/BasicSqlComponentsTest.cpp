// The statement components: the VALUES list of an INSERT line and the
// values after the "=" signs of a DELETE statement.
#include "fundamentals/BasicSqlComponents.h"

#include "BasicImportFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Reads back what the last parse stored, one sValue call per index below iGetCount, so that a test
// can compare the whole list at once.
std::vector<std::string> vValuesOf(const C_BAS_SQL_BASE_COMPONENT& c) {
    std::vector<std::string> v;
    for (int i = 0; i < c.iGetCount(); ++i) v.push_back(c.sValue(i));
    return v;
}

TEST(BasicSqlComponentsTest, InsertValuesAreSplitOutsideQuotes) {
    C_BAS_SQL_INSERT_INTO c;
    ASSERT_TRUE(c.bAllocate());
    const std::string sLine =
        "INSERT INTO FIN_SOLD (type,id,ym,kind,SALES,ACC_SALES,ACC_SALES_FIS,EXPENSE,ACC_EXPENSE) VALUES "
        "(0,'2330',202403, 0,1000,,3000,4,5)\r\n";
    // The blank after a comma stays in the value (" 0"), two commas in a row give an empty value
    // that still counts, and the trailing line break is not part of the "5".
    EXPECT_EQ(9, c.iParse(sLine.c_str()));
    EXPECT_EQ((std::vector<std::string>{"0", "2330", "202403", " 0", "1000", "", "3000", "4", "5"}), vValuesOf(c));

    // Lower-case keywords parse too. The comma and the brackets inside quotes do not split, and
    // the quotes themselves are dropped while the blank before one is kept.
    EXPECT_EQ(3, c.iParse("insert into FIC_MET (a,b,c) values (1,'A,B', 'x(y)')"));
    EXPECT_EQ((std::vector<std::string>{"1", "A,B", " x(y)"}), vValuesOf(c));
}

TEST(BasicSqlComponentsTest, InsertListsThatDoNotParseGiveZero) {
    std::string s30 = "0", s31 = "0";
    // Starts at 1 because s30 already holds its first value: 1 + 29 appended make 30, and s31
    // holds one more.
    for (int i = 1; i < 30; ++i) s30 += ",0";
    s31 = s30 + ",0";
    const struct {
        std::string sLine;
        int iCount;
    } cases[] = {
        {"INSERT INTO T (a) VALUES (" + s30 + ")", 30},
        {"INSERT INTO T (a) VALUES (" + s31 + ")", 0},
        {"INSERT INTO T (a) VALUES ('" + std::string(149, 'x') + "')", 1},
        {"INSERT INTO T (a) VALUES ('" + std::string(150, 'x') + "')", 0},
        {"INSERT INTO T (a) VALUES (1,2", 0},
        {"INSERT INTO T (a) SELECT 1", 0},
        {"INSERT INTO T (a) VALUES ('" + std::string(990, 'x') + "')", 0},
    };
    C_BAS_SQL_INSERT_INTO c;
    ASSERT_TRUE(c.bAllocate());
    for (const auto& t : cases) {
        EXPECT_EQ(t.iCount, c.iParse(t.sLine.c_str())) << t.sLine.substr(0, 60);
        // One object runs all cases, so a line that fails must also reset the count: the second
        // case gives 0 although the first left 30 values behind.
        EXPECT_EQ(t.iCount, c.iGetCount());
    }
    EXPECT_EQ(0, c.iParse(nullptr));
    // Without slots every parse gives 0.
    C_BAS_SQL_INSERT_INTO tEmpty;
    EXPECT_EQ(0, tEmpty.iParse("INSERT INTO T (a) VALUES (1)"));
}

TEST(BasicSqlComponentsTest, NoOpeningAfterValuesShowsTheStatusText) {
    N_BasImportTest::C_BasStatusTexts tStatus;
    C_BAS_SQL_INSERT_INTO c;
    ASSERT_TRUE(c.bAllocate());
    EXPECT_EQ(0, c.iParse("INSERT INTO FIN_SOLD (a,b) VALUES 1,2"));
    // Comparing the whole list shows that the text came exactly once.
    EXPECT_EQ((std::vector<std::string>{"SQL無開頭"}), tStatus.m_v);
}

TEST(BasicSqlComponentsTest, DeleteValuesFollowTheEqualSigns) {
    C_BAS_SQL_DELETE_FROM c;
    ASSERT_TRUE(c.bAllocate());
    // Unlike in an INSERT list, the blanks between "=" and the quote are not part of the value.
    EXPECT_EQ(2, c.iParse("DELETE FROM FIN_SOLD WHERE id=  '2330' AND ym=202403\r\n"));
    EXPECT_EQ((std::vector<std::string>{"2330", "202403"}), vValuesOf(c));
    EXPECT_EQ(0, c.iParse("DELETE FROM FIN_SOLD"));
    std::string s31 = "DELETE FROM T WHERE a";
    // 31 equal signs give 0 values, not the first 30 of them.
    for (int i = 0; i < 31; ++i) s31 += "=1 ";
    EXPECT_EQ(0, c.iParse(s31.c_str()));
}

}  // namespace
