// The broker maintenance scripts of the drop folder: statements run inside
// the named database of the data root; ATTACH, extension loading and
// databases outside the data root are refused and traced while the other
// statements run; the version condition decides whether an element runs.
#include "convert/DropMaintainSql.h"

#include "foundation/SQLiteDb.h"

#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

class DropMaintainSqlTest : public C_TempDataRoot {
protected:
    int iCount(const std::string& sRel, const char* pszSql) {
        C_SQLiteDb db;
        if (!db.bOpen(sAt(sRel).c_str(), true)) return -1;
        return db.iQueryInt(pszSql);
    }
    static std::string sScript(const std::string& sFiles) {
        return "<?xml version=\"1.0\" encoding=\"big5\"?><MAINTAINSQL>" + sFiles + "</MAINTAINSQL>";
    }
    static std::string sFile(const std::string& sName, const std::string& sVersion, const std::string& sSql) {
        return "<FILE version=\"" + sVersion + "\" name=\"" + sName + "\"><![CDATA[" + sSql + "]]></FILE>";
    }
};

TEST_F(DropMaintainSqlTest, StatementsReachingOutsideTheDatabaseAreRefusedAndTheOthersRun) {
    const std::string sOutside = m_sRoot + "_outside.db";
    std::filesystem::create_directories(sAt("HIS/BROKER"));
    vWrite("cvstrans/20240105.SMX",
           sScript(sFile(".\\HIS\\BROKER\\TOP.DB", "",
                         "CREATE TABLE t(a);INSERT INTO t VALUES(1);ATTACH '" + sOutside +
                             "' AS o;CREATE TABLE o.x(a);INSERT INTO t VALUES(2);SELECT load_extension('libm.so');"
                             "VACUUM INTO '" + sOutside + "';INSERT INTO t VALUES(3)") +
                   sFile("..\\outside.db", "", "CREATE TABLE y(a)") + sFile("/tmp/abs.db", "", "CREATE TABLE y(a)")));
    vWrite("cvstrans/20240106.SMX", sScript(sFile("HIS\\BROKER\\INFO.DB", "", "CREATE TABLE i(a);INSERT INTO i VALUES(9)")));
    C_TraceCapture tTrace;
    EXPECT_EQ(6, iApplyDropMaintainSql("cvstrans\\"));
    EXPECT_EQ(3, iCount("HIS/BROKER/TOP.DB", "select count(*) from t"));
    EXPECT_EQ(1, iCount("HIS/BROKER/INFO.DB", "select count(*) from i"));
    EXPECT_FALSE(std::filesystem::exists(sOutside));
    EXPECT_FALSE(std::filesystem::exists(m_sRoot + "/../outside.db"));
    EXPECT_TRUE(tTrace.bHasLineStarting("[cvstrans] 20240105.SMX: statement refused [ATTACH"));
    EXPECT_TRUE(tTrace.bHasLineStarting("[cvstrans] 20240105.SMX: statement refused [SELECT load_extension"));
    EXPECT_TRUE(tTrace.bHasLineStarting("[cvstrans] 20240105.SMX: statement refused [VACUUM INTO"));
    EXPECT_TRUE(tTrace.bHasLineStarting("[cvstrans] 20240105.SMX: database [..\\outside.db] outside the data folder refused"));
    EXPECT_TRUE(tTrace.bHasLineStarting("[cvstrans] 20240105.SMX: database [/tmp/abs.db] outside the data folder refused"));
}

TEST_F(DropMaintainSqlTest, TheVersionConditionDecidesWhetherAnElementRuns) {
    struct T_Case {
        const char* pszCondition;
        bool bRuns;
    } aCases[] = {
        {"", true}, {"大於4", true}, {"大於5", false}, {"小於6", true}, {"小於5", false},
        {"等於5", true}, {"等於4", false}, {"大於", false}, {"多於1", false},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszCondition);
        std::filesystem::remove(sAt("V.DB"));
        {
            C_SQLiteDb db;
            ASSERT_TRUE(db.bOpen(sAt("V.DB").c_str(), false));
            db.iExec("CREATE TABLE DBInfo(Version INTEGER);INSERT INTO DBInfo VALUES(3);INSERT INTO DBInfo VALUES(5);"
                     "CREATE TABLE t(a)");
        }
        EXPECT_EQ(c.bRuns ? 1 : 0, iApplyMaintainSqlText(sScript(sFile("V.DB", c.pszCondition, "INSERT INTO t VALUES(1)")), "s"));
        EXPECT_EQ(c.bRuns ? 1 : 0, iCount("V.DB", "select count(*) from t"));
    }
}

}  // namespace
