// The server's maintenance scripts: the version conditions, the statement
// splitting, the stores a script may reach and the SQL it may run there.
#include "BrokerFixture.h"

#include "broker/MaintainSqlFile.h"

#include <cstring>
#include <filesystem>

namespace {

constexpr const char* kSmxTop = "HIS\\BROKER\\TOP.DB";

class MaintainSqlFileTest : public C_BrokerTest {
protected:
    // SQLite makes a database file but not its folder, so the folder has to be there before the
    // first vExec on TOP.DB.
    void SetUp() override {
        C_BrokerTest::SetUp();
        std::filesystem::create_directories(sAt("HIS/BROKER"));
    }
    // The script goes to one fixed name, so a test that calls this again in a loop works with a
    // single script in the drop folder.
    void vScript(const std::string& sFiles) {
        vWrite("cvstrans/fix.SMX", "<?xml version=\"1.0\" encoding=\"big5\"?><MAINTAINSQL>" + sFiles + "</MAINTAINSQL>");
    }
    // The three strings go into the markup unescaped: a name or condition must hold no double
    // quote, and the SQL no < or &.
    static std::string sFile(const std::string& sVersion, const std::string& sName, const std::string& sSql) {
        return "<FILE version=\"" + sVersion + "\" name=\"" + sName + "\">" + sSql + "</FILE>";
    }
};

TEST_F(MaintainSqlFileTest, VersionConditionDecidesWhetherAStoreIsRepaired) {
    struct T_Case {
        const char* pszCondition;
        int iVersion;  // 0: no DBInfo at all
        bool bRuns;
    };
    // Both comparisons are strict: 小於3 holds for 2 but not for 3, 大於1 for 2 but not for 1. A store
    // without DBInfo counts as lower than 3. 大於 without a number and the unlisted word 超過 hold for
    // no version tried, while an empty condition runs.
    const T_Case cases[] = {
        {"", 1, true},       {"小於3", 2, true},  {"小於3", 0, true},  {"小於3", 3, false}, {"大於1", 1, false},
        {"大於1", 2, true},  {"大於", 9, false},  {"等於2", 2, true},  {"等於2", 1, false}, {"超過1", 5, false},
    };
    for (const T_Case& c : cases) {
        // Each case needs a new store: CREATE TABLE Top would fail on the old one, and rows of an
        // earlier case would spoil the count.
        std::filesystem::remove(sAt("HIS/BROKER/TOP.DB"));
        vExec(kSmxTop, "CREATE TABLE Top (Date)");
        if (c.iVersion) vExec(kSmxTop, "CREATE TABLE DBInfo (Version); INSERT INTO DBInfo VALUES(" + std::to_string(c.iVersion) + ")");
        vScript(sFile(c.pszCondition, ".\\HIS\\BROKER\\TOP.DB", "INSERT INTO Top VALUES('2024-01-02')"));
        vApplyBrokerMaintainSql();
        EXPECT_EQ(vRows(kSmxTop, "select count(*) from Top"), (std::vector<std::string>{c.bRuns ? "1" : "0"}))
            << c.pszCondition << " on " << c.iVersion;
    }
}

TEST_F(MaintainSqlFileTest, StatementsSplitAtSemicolonsWithoutEmptyPieces) {
    std::vector<std::string> v;
    vSplitText("a;;b;", ";", v);
    EXPECT_EQ(v, (std::vector<std::string>{"a", "b"}));
    // Emptied here so that the next check does not depend on whether vSplitText clears its output.
    v.clear();
    vSplitText(";;;", ";", v);
    EXPECT_TRUE(v.empty());
    vExec(kSmxTop, "CREATE TABLE Top (Date)");
    // The name differs from the store's in case and slashes and must still reach it; the empty
    // piece between the two INSERTs must not stop the second.
    vScript(sFile("", "his/broker/top.db",
                  "INSERT INTO Top VALUES('1');;INSERT INTO Top VALUES('2');"));
    vApplyBrokerMaintainSql();
    EXPECT_EQ(vRows(kSmxTop, "select Date from Top order by Date"), (std::vector<std::string>{"1", "2"}));
}

TEST_F(MaintainSqlFileTest, ScriptsReachOnlyTheBrokerStoresAndTheirTables) {
    vExec(kSmxTop, "CREATE TABLE Top (Date)");
    std::filesystem::create_directories(sAt("SYSTEM"));
    vExec("SYSTEM\\NOTES.DB", "CREATE TABLE Notes (Text)");
    // In order: another folder, a climb out of the accepted folder, an absolute path, an unlisted
    // name in the right folder, another folder under HIS, and a path that starts above the root.
    const char* refused[] = {"SYSTEM\\NOTES.DB", "HIS\\BROKER\\..\\..\\SYSTEM\\NOTES.DB", "/tmp/x.db",
                             "HIS\\BROKER\\OTHER.DB", "HIS\\MII\\MII.DB", "..\\HIS\\BROKER\\TOP.DB"};
    std::string sFiles;
    for (const char* psz : refused) sFiles += sFile("", psz, "CREATE TABLE Bad (x)");
    // ATTACH, PRAGMA and another table in an accepted store.
    sFiles += sFile("", "HIS\\BROKER\\TOP.DB",
                    "ATTACH 'SYSTEM/NOTES.DB' AS n;PRAGMA journal_mode=WAL;CREATE TABLE Other (x);"
                    "INSERT INTO Top VALUES('ok')");
    // A missing store is not created.
    sFiles += sFile("", "HIS\\BROKER\\TURNOVER.DB", "CREATE TABLE Turnover (x)");
    vScript(sFiles);
    vApplyBrokerMaintainSql();
    EXPECT_EQ(vRows(kSmxTop, "select name from sqlite_master order by name"), (std::vector<std::string>{"Top"}));
    // The INSERT stands behind three refused statements of the same element, so a refusal skips
    // one statement and not the rest.
    EXPECT_EQ(vRows(kSmxTop, "select Date from Top"), (std::vector<std::string>{"ok"}));
    EXPECT_EQ(vRows("SYSTEM\\NOTES.DB", "select name from sqlite_master"), (std::vector<std::string>{"Notes"}));
    EXPECT_FALSE(bExists("HIS/BROKER/TURNOVER.DB"));
    EXPECT_FALSE(bExists("tmp"));
}

TEST_F(MaintainSqlFileTest, OnlyTheFirstScriptOfTheDropFolderIsApplied) {
    vExec(kSmxTop, "CREATE TABLE Top (Date)");
    // Both scripts carry the same INSERT, so one row means one script ran, whichever it was; two
    // would mean both.
    const std::string sBody = sFile("", "HIS\\BROKER\\TOP.DB", "INSERT INTO Top VALUES('x')");
    vWrite("cvstrans/a.SMX", "<MAINTAINSQL>" + sBody + "</MAINTAINSQL>");
    vWrite("cvstrans/b.SMX", "<MAINTAINSQL>" + sBody + "</MAINTAINSQL>");
    vApplyBrokerMaintainSql();
    EXPECT_EQ(vRows(kSmxTop, "select count(*) from Top"), (std::vector<std::string>{"1"}));
}

TEST(MaintainSpinnerTest, FramesAreTwelveBytesAndCycle) {
    EXPECT_STREQ(C_MaintainSqlFile::pszSpinnerFrame(0), "修檔中  ﹨  ");
    EXPECT_STREQ(C_MaintainSqlFile::pszSpinnerFrame(3), "修檔中 －－ ");
    // strlen counts bytes, so twelve needs two bytes for each wide character: frame 0 is 6 + 2 + 2
    // + 2, frame 3 is 6 + 1 + 4 + 1.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(std::strlen(C_MaintainSqlFile::pszSpinnerFrame(i)), 12u) << i;
    EXPECT_STREQ(C_MaintainSqlFile::pszSpinnerFrame(4), C_MaintainSqlFile::pszSpinnerFrame(0));
}

}  // namespace
