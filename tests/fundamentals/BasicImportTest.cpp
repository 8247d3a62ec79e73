// The import of a day's statement files (day 19787, "20240305"): the
// routing of the lines, the files' order and transactions, the error log
// and the date mark, the unpacking of the archives, and the error log's
// purge at start-up.
#include "BasicImportFixture.h"

#include "display/TeleChannel.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <utime.h>

#include <string>
#include <vector>

namespace {

using N_BasImportTest::C_BasImportTest;
using V = std::vector<std::string>;

const std::string kSold = "INSERT INTO FIN_SOLD (type,id,ym,kind,SALES,ACC_SALES,ACC_SALES_FIS,EXPENSE,ACC_EXPENSE) VALUES ";
const std::string kSoldTwin =
    "INSERT INTO FIN_SOLD_CNSOD (type,id,ym,kind,SALES,ACC_SALES,ACC_SALES_FIS,EXPENSE,ACC_EXPENSE) VALUES ";

// Builds one line with the nine values the column list asks for: id 2330, ym 202403 and sales 7
// give (0,'2330',202403,0,7,1,2,3,4) and a line end. The fixed 1 to 4 fill the columns after
// SALES.
std::string sSold(const std::string& sInsert, const char* pszId, int ym, int iSales) {
    return sInsert + "(0,'" + pszId + "'," + std::to_string(ym) + ",0," + std::to_string(iSales) + ",1,2,3,4)\r\n";
}

class BasicImportTest : public C_BasImportTest {
protected:
    // A null pszSq4 writes no .SQ4 file, while an empty text writes an empty one. The difference
    // matters to bCheckBasSqlFiles, which wants the file to exist.
    void vDay(const std::string& sSq3, const std::string& sSql, const std::string& sSq2, const char* pszSq4,
              const std::string& sPrefix = "") {
        vWrite(sPrefix + "20240305.SQ3", sSq3);
        vWrite(sPrefix + "20240305.SQL", sSql);
        vWrite(sPrefix + "20240305.SQ2", sSq2);
        if (pszSq4) vWrite(sPrefix + "20240305.SQ4", pszSq4);
    }
    int iMark() {
        C_BAS_SQL db;
        // Starts at -1 so that a call which leaves i untouched cannot pass for the 0 that tests
        // expect when the mark was not raised.
        int i = -1;
        db.bGetMaxDate(i);
        return i;
    }
    // Returns void because the ASSERT macros leave the function with a plain return. A failed
    // ASSERT therefore ends this helper but not the test that called it.
    static void vZip(const std::string& sNativeZip, const std::vector<std::pair<std::string, std::string>>& vEntries) {
        zipFile z = zipOpen(sNativeZip.c_str(), APPEND_STATUS_CREATE);
        ASSERT_NE(nullptr, z);
        for (const auto& [sName, sBytes] : vEntries) {
            zip_fileinfo zi{};
            ASSERT_EQ(ZIP_OK, zipOpenNewFileInZip(z, sName.c_str(), &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, 6));
            zipWriteInFileInZip(z, sBytes.data(), static_cast<unsigned>(sBytes.size()));
            zipCloseFileInZip(z);
        }
        // Writes the archive's central directory; without this step the file could not be read as
        // a zip.
        zipClose(z, nullptr);
    }
};

TEST_F(BasicImportTest, RoutingOfTheLines) {
    C_BAS_SQL db;
    // Consolidated file: the twin's name reaches its table, a plain name is refused.
    db.bCnsod = true;
    EXPECT_EQ(1, db.iApplyInsert(sSold(kSoldTwin, "2330", 202403, 7).c_str()));
    // A refusal is a return of 0 with nothing written, not an error: the plain table still counts
    // no rows below.
    EXPECT_EQ(0, db.iApplyInsert(sSold(kSold, "2330", 202403, 8).c_str()));
    EXPECT_EQ(V{"7"}, vQuery("SELECT SALES FROM FIN_SOLD_CNSOD"));
    EXPECT_EQ(V{"0"}, vQuery("SELECT count(*) FROM FIN_SOLD"));
    db.bCnsod = false;
    // Positions 13 to 15, unknown names, no column list.
    for (const char* psz : {"INSERT INTO INCOME_STAT_CSIN (a) VALUES (0,'2330',20241,1,2,3,4,5,6,7,8,9,10,11)",
                            "INSERT INTO INCOME_STAT_CNSOD (a) VALUES (0,'2330',20241,1,2,3,4,5,6,7,8,9,10,11)",
                            "INSERT INTO BLNC_SHEET_CNSOD (a) VALUES (0,'2330',20241,1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17)",
                            "INSERT INTO sqlite_master (a) VALUES (1)",
                            "INSERT INTO FIN_SOLD VALUES (0,'2330',202403,0,1,2,3,4,5)"})
        EXPECT_EQ(0, db.iApplyInsert(psz)) << psz;
    // The table does exist, as the raw file test fills it, so the zero count comes from the
    // refusal of the line.
    EXPECT_EQ(V{"0"}, vQuery("SELECT count(*) FROM INCOME_STAT_CSIN"));
}

TEST_F(BasicImportTest, TruncateEmptiesTheWholeWordTable) {
    {
        C_BAS_SQL db;
        db.iApplyInsert("INSERT INTO INCOME_STAT (a) VALUES (0,'2330',20241,1,2,3,4,5,6,7,8,9,10,11)");
        db.iApplyInsert("INSERT INTO INCOME_STAT_IFRS (a) VALUES (0,'2330',20241,1,2,3,4,5,6,7,8,9,10,11)");
        EXPECT_EQ(1, db.bApplyTruncate("TRUNCATE TABLE INCOME_STAT_IFRS\r\n"));
        // INCOME_STAT is a prefix of the truncated name, so its surviving row proves that the name
        // is matched as a whole.
        EXPECT_EQ(V{"1"}, vQuery("SELECT count(*) FROM INCOME_STAT"));
        EXPECT_EQ(V{"0"}, vQuery("SELECT count(*) FROM INCOME_STAT_IFRS"));
        // An unknown table counts as success here, whereas the unknown name in consolidated mode
        // just below returns 0.
        EXPECT_EQ(1, db.bApplyTruncate("TRUNCATE TABLE NOTHING_HERE"));
        db.bCnsod = true;
        EXPECT_EQ(0, db.bApplyTruncate("TRUNCATE TABLE INCOME_STAT_CSIN_CNSOD"));
    }
    // The same failure in a consolidated file is logged with its line.
    vDay("", "", "\r\nTRUNCATE TABLE INCOME_STAT_CSIN_CNSOD\r\n", nullptr);
    EXPECT_EQ(0, C_BAS_SQL::bImportSqlFiles(kDay, ""));
    EXPECT_EQ("<<2024/03/05, 14:07:09>>SQL error in file 20240305.SQ2, at line 2.\n", sRead("BAS_ERR.TXT"));
}

TEST_F(BasicImportTest, ACompleteDayRaisesTheMark) {
    vDay("INSERT INTO CORBAS (a) VALUES (0,'2330','2330','台積電','TSMC','2330','',1,1)\r\n",
         sSold(kSold, "2330", 202402, 10) + sSold(kSold, "2330", 202403, 11),  // no line end after the last
         sSold(kSoldTwin, "2330", 202403, 12), nullptr);
    {
        std::string s = sRead("20240305.SQL");
        // Takes off the final \r\n, two bytes, so that the 202403 row ends at the end of the file.
        // It must still be imported.
        s.resize(s.size() - 2);
        vWrite("20240305.SQL", s);
    }
    // The day has no .SQ4 file, yet it counts as complete and raises the mark.
    EXPECT_EQ(1, C_BAS_SQL::bImportSqlFiles(kDay, ""));
    EXPECT_EQ("基本面轉檔完成", sCurrentTeleMessage());
    EXPECT_EQ(kDay, iMark());
    EXPECT_EQ((V{"202402|10", "202403|11"}), vQuery("SELECT ym, SALES FROM FIN_SOLD ORDER BY ym"));
    EXPECT_EQ(V{"12"}, vQuery("SELECT SALES FROM FIN_SOLD_CNSOD"));
    EXPECT_EQ(V{"台積電"}, vQuery("SELECT nm FROM CORBAS"));
    EXPECT_FALSE(bExists("BAS_ERR.TXT"));
    // Applying the same files again leaves the same rows.
    EXPECT_EQ(1, C_BAS_SQL::bImportSqlFiles(kDay, ""));
    // Two rows rather than four: a line whose key is already present replaces the row instead of
    // adding another.
    EXPECT_EQ(V{"2"}, vQuery("SELECT count(*) FROM FIN_SOLD"));
}

TEST_F(BasicImportTest, OneBadLineAmongGoodOnesIsLoggedAndKeepsTheMark) {
    std::string sSql;
    for (int i = 1; i <= 11; ++i) sSql += sSold(kSold, "2330", 202300 + i, i);
    sSql += kSold + "(0,'2330',202312,0,1,2,3,4)\r\n";  // line 12: eight values
    sSql += sSold(kSold, "1101", 202312, 99);
    vDay("", sSql, "", nullptr);
    EXPECT_EQ(0, C_BAS_SQL::bImportSqlFiles(kDay, ""));
    // Eleven rows from before the bad line and one from after it: the line is skipped, and the
    // file neither stops nor rolls back.
    EXPECT_EQ(V{"12"}, vQuery("SELECT count(*) FROM FIN_SOLD"));
    EXPECT_EQ("<<2024/03/05, 14:07:09>>SQL error in file 20240305.SQL, at line 12.\n", sRead("BAS_ERR.TXT"));
    EXPECT_EQ("基本面轉檔部分未轉入", sCurrentTeleMessage());
    EXPECT_TRUE(bTraced("基本面轉檔部分未轉入"));
    // The recorded list must hold exactly one pause of 100 ms for the whole run; the hook notes it
    // without waiting.
    EXPECT_EQ(std::vector<uint32_t>{100}, N_BasImportTest::vPauses());
    EXPECT_EQ(0, iMark());
}

TEST_F(BasicImportTest, ADatabaseErrorAbortsTheFileAndKeepsTheEarlierOnes) {
    vDay(sSold(kSold, "2330", 202401, 1), sSold(kSold, "2330", 202402, 2) + sSold(kSold, "2330", 202403, 3),
         "INSERT INTO CURRENCY_STAT_CNSOD (a) VALUES (201612,1,2,3,4,5,6,7,8,9,10,11,12)\r\n" +
             sSold(kSoldTwin, "2330", 202403, 4),
         nullptr);
    // FIN_SOLD_CNSOD without its key columns: the consolidated file aborts.
    vQuery("DROP TABLE FIN_SOLD_CNSOD");
    // The replacement has nine columns but none of the key names, so the delete by key that
    // precedes the insert fails. That is the "Delete DBERR" trace checked at the end.
    vQuery("CREATE TABLE FIN_SOLD_CNSOD(a,b,c,d,e,f,g,h,i)");
    EXPECT_EQ(-1, C_BAS_SQL::bImportSqlFiles(kDay, ""));
    // One row from .SQ3 and two from .SQL stay, because those files were committed before .SQ2
    // began. The CURRENCY_STAT_CNSOD line was good, but it shares the failing file's transaction
    // and goes with it.
    EXPECT_EQ(V{"3"}, vQuery("SELECT count(*) FROM FIN_SOLD"));
    EXPECT_EQ(V{"0"}, vQuery("SELECT count(*) FROM FIN_SOLD_CNSOD"));
    EXPECT_EQ(V{"0"}, vQuery("SELECT count(*) FROM CURRENCY_STAT_CNSOD")) << "the aborted file is rolled back";
    EXPECT_EQ(0, iMark());
    EXPECT_TRUE(bTraced("SQLite_InsertFinSold Delete DBERR"));
}

// A value that is no decimal number fails like a database error: the file
// is rolled back and the later files of the day do not run.
TEST_F(BasicImportTest, AValueThatIsNoNumberAbortsTheFileLikeADatabaseError) {
    // C's strtod would accept 0x1A, inf and nan and would read 12 out of 12x, so these cases pin a
    // stricter check. The trace differs by place: a bad key already fails in the delete, a bad
    // SALES value in the insert.
    const struct {
        const char* pszValue;  // SALES, or the key ym when it starts with "ym:"
        const char* pszTrace;
    } cases[] = {
        {"12x", "SQLite_InsertFinSold insert DBERR"},
        {"0x1A", "SQLite_InsertFinSold insert DBERR"},
        {"inf", "SQLite_InsertFinSold insert DBERR"},
        {"nan", "SQLite_InsertFinSold insert DBERR"},
        {"ym:2024x", "SQLite_InsertFinSold Delete DBERR"},
    };
    for (const auto& c : cases) {
        // Rows committed from .SQ3 survive an aborted day, so the tables are emptied before the
        // next case.
        vQuery("DELETE FROM FIN_SOLD");
        vQuery("DELETE FROM FIN_SOLD_CNSOD");
        const std::string v = c.pszValue;
        // A "ym:" prefix moves the text into the key: "ym:2024x" gives 2024x as ym with SALES 5.
        // Other values go into SALES with the good key 202403.
        const std::string sBad = v.rfind("ym:", 0) == 0 ? kSold + "(0,'2330'," + v.substr(3) + ",0,5,1,2,3,4)\r\n"
                                                          : kSold + "(0,'2330',202403,0," + v + ",1,2,3,4)\r\n";
        vDay(sSold(kSold, "2330", 202401, 1), sSold(kSold, "2330", 202402, 2) + sBad + sSold(kSold, "2330", 202404, 4),
             sSold(kSoldTwin, "2330", 202403, 5), nullptr);
        EXPECT_EQ(-1, C_BAS_SQL::bImportSqlFiles(kDay, "")) << v;
        // 202401 comes from .SQ3, which runs first. 202402 stood before the bad line in the .SQL
        // file and is undone with it, and 202404 after it leaves no row either.
        EXPECT_EQ(V{"202401"}, vQuery("SELECT ym FROM FIN_SOLD")) << v << ": the aborted file is rolled back";
        EXPECT_EQ(V{"0"}, vQuery("SELECT count(*) FROM FIN_SOLD_CNSOD")) << v << ": the later file does not run";
        EXPECT_EQ(0, iMark()) << v;
        EXPECT_TRUE(bTraced(c.pszTrace)) << v;
    }
}

TEST_F(BasicImportTest, RawFileRunsUnderTheTableLimit) {
    vDay("", "", "",
         "DELETE FROM FIN_SOLD WHERE id='9999';\r\n"
         "INSERT INTO INCOME_STAT_CSIN VALUES (0,'2330',20241,1,2,3,4,5,6,7,8,9,10,11);\r\n"
         "ATTACH DATABASE 'escape.db' AS x;\r\n"
         "CREATE TRIGGER t AFTER INSERT ON FIN_SOLD BEGIN DELETE FROM CORBAS; END;\r\n");
    // Gives the DELETE in the raw file a row to remove, so the zero count below proves that the
    // statement ran.
    vQuery("INSERT INTO FIN_SOLD(type,id,ym,kind) VALUES (0,'9999',1,0)");
    // Refused raw lines are logged and leave the day complete.
    EXPECT_EQ(1, C_BAS_SQL::bImportSqlFiles(kDay, ""));
    EXPECT_EQ(V{"0"}, vQuery("SELECT count(*) FROM FIN_SOLD"));
    // The insert has no column list, which iApplyInsert refuses but the raw file allows. The last
    // of its 14 values, 11, reads back as 11.0 because the column holds a real number.
    EXPECT_EQ(V{"2330|11.0"}, vQuery("SELECT id, NET_INC_P_SHARE_IFRS FROM INCOME_STAT_CSIN"));
    EXPECT_FALSE(bExists("escape.db"));
    EXPECT_EQ(V{}, vQuery("SELECT name FROM sqlite_master WHERE type='trigger'"));
    EXPECT_TRUE(bTraced("轉檔出錯 20240305.SQ4,ATTACH DATABASE 'escape.db' AS x;"));
    const std::string sLog = sRead("BAS_ERR.TXT");
    // Raw file entries quote the statement itself, where the other files' entries give a line
    // number.
    EXPECT_NE(std::string::npos, sLog.find(">>SQL error in file 20240305.SQ4 ATTACH DATABASE 'escape.db' AS x;\n"));
    EXPECT_NE(std::string::npos, sLog.find(">>SQL error in file 20240305.SQ4 CREATE TRIGGER"));
    EXPECT_EQ(kDay, iMark());
}

TEST_F(BasicImportTest, OtherLinesDropTheColumnListAndARefusalIsABadLine) {
    C_BAS_SQL db;
    EXPECT_EQ(1, db.bApplyOther("INSERT OR REPLACE INTO FIC_CASH (type,id,cash_date,div_year,cash_div) "
                                "VALUES (0,'2330',20240701,2024,3.5)\r\n"));
    EXPECT_EQ(V{"2330|3.5"}, vQuery("SELECT id, cash_div FROM FIC_CASH"));
    vQuery("CREATE TABLE OTHER_TABLE(a)");
    // Goes through vQuery's own connection, so the table limit on db does not apply and the row is
    // there for the refused DELETE to leave alone.
    vQuery("INSERT INTO OTHER_TABLE VALUES (1)");
    EXPECT_EQ(0, db.bApplyOther("DELETE FROM OTHER_TABLE"));  // refused by the limit: a bad line
    EXPECT_EQ(V{"1"}, vQuery("SELECT count(*) FROM OTHER_TABLE"));
    EXPECT_EQ(0, db.bApplyOther("PRAGMA writable_schema = 1"));
    // FIC_CASH is an allowed table and the failure is an unknown column. Such an error returns 1,
    // so it does not count as a bad line the way a refusal does.
    EXPECT_EQ(1, db.bApplyOther("DELETE FROM FIC_CASH WHERE nothing_here = 1"));  // other failures are ignored
}

TEST_F(BasicImportTest, MissingStatementFilesApplyNothing) {
    vWrite("20240305.SQL", sSold(kSold, "2330", 202402, 2));
    vWrite("20240305.SQ3", sSold(kSold, "2330", 202401, 1));
    // The two files that are present hold good lines, yet no row arrives: the files are looked for
    // before the first one is applied. A missing file gives 0, not the -1 of a database error.
    EXPECT_EQ(0, C_BAS_SQL::bImportSqlFiles(kDay, ""));
    EXPECT_EQ(V{"0"}, vQuery("SELECT count(*) FROM FIN_SOLD"));
    EXPECT_TRUE(bTraced("[基本分析] 中間檔 [20240305.SQ2] 不存在"));
    EXPECT_EQ(0, iMark());
}

TEST_F(BasicImportTest, UnpackingTheArchives) {
    const std::string sPrefix = "cvstrans\\";
    // vZip does not create folders, so the target must exist before the archives are written.
    std::filesystem::create_directories(sNative("cvstrans"));
    const auto sZipPath = [&](const char* pszExt) { return sNative(std::string("cvstrans/20240305") + pszExt); };
    // Y carries .SQ3 and .SQ4, Z .SQL, X .SQ2; a stray member and an escaping one are skipped.
    vZip(sZipPath(".PSY"), {{"20240305.sq3", "S3"}, {"20240305.SQ4", "S4"}, {"../evil.SQL", "x"}, {"OTHER.TXT", "x"}});
    vZip(sZipPath(".PSZ"), {{"20240305.SQL", "S1"}});
    vZip(sZipPath(".PSX"), {{"20240305.SQ2", "S2"}});
    EXPECT_TRUE(bCheckBasSqlFiles(kDay, sPrefix.c_str()));
    EXPECT_EQ("S1", sRead("cvstrans/20240305.SQL"));
    EXPECT_EQ("S2", sRead("cvstrans/20240305.SQ2"));
    // The member is stored as 20240305.sq3 in lower case, so its extension is matched without
    // regard to case.
    EXPECT_EQ("S3", sRead("cvstrans/20240305.SQ3"));
    // The archives are deleted once unpacked, leaving the statement files.
    for (const char* psz : {".PSY", ".PSZ", ".PSX"}) EXPECT_FALSE(bExists(std::string("cvstrans/20240305") + psz));
    // Seen from cvstrans, "../evil.SQL" would land in the data root, which is why the check looks
    // there and not in the subfolder.
    EXPECT_FALSE(bExists("evil.SQL"));
    EXPECT_FALSE(bExists("cvstrans/OTHER.TXT"));
    EXPECT_TRUE(bTraced("[基本分析] 先檢查中間檔 PSX、 PSQ、 PSZ, date[20240305]"));
    EXPECT_EQ("基本面解壓縮中...", sCurrentTeleMessage());
}

TEST_F(BasicImportTest, ADamagedPszFallsBackToThePsq) {
    vZip(sNative("20240305.PSY"), {{"20240305.SQ3", "S3"}, {"20240305.SQ4", "S4"}});
    // Present but unreadable, so the fallback is reached through a failed unpacking rather than a
    // missing file.
    vWrite("20240305.PSZ", "not a zip");
    // The worked example of the implode format.
    vWrite("20240305.PSQ", std::string("\x00\x04\x82\x24\x25\x8f\x80\x7f", 8));
    vZip(sNative("20240305.PSX"), {{"20240305.SQ2", "S2"}});
    EXPECT_TRUE(bUnpackBasFiles("20240305", ""));
    EXPECT_EQ("AIAIAIAIAIAIA", sRead("20240305.SQL"));
    // The fallback archive is removed after use, just like the zip archives.
    EXPECT_FALSE(bExists("20240305.PSQ"));
    EXPECT_TRUE(bTraced("[基本分析] 中間檔 [20240305.PSZ] 解壓縮失敗"));
}

TEST_F(BasicImportTest, UnpackingFailures) {
    // A trailing "!" marks a file to be written damaged. The trace depends on how far the
    // unpacking got: with neither PSZ nor PSQ present it names the PSZ, but after a damaged PSZ it
    // names the PSQ that could not be opened.
    const struct {
        const char* pszWhat;
        std::vector<const char*> vFiles;
        const char* pszTrace;
    } cases[] = {
        {"no PSZ nor PSQ", {".PSY", ".PSX"}, "[基本分析] 中間檔 [20240305.PSZ] 不存在"},
        {"no PSX", {".PSY", ".PSZ"}, "[基本分析] 中間檔 [20240305.PSX] 不存在"},
        {"PSZ damaged, no PSQ", {".PSY", ".PSX", ".PSZ!"}, "[基本分析] 中間檔 [20240305.PSQ] 存取失敗"},
        {"PSQ damaged", {".PSY", ".PSX", ".PSQ!"}, "[基本分析] 中間檔 [20240305.PSQ] 解壓縮失敗"},
    };
    for (const auto& t : cases) {
        // Clears archives and unpacked files of the case before, since leftovers could satisfy the
        // next one. Removing a file that is not there is no error.
        for (const char* psz : {".PSY", ".PSZ", ".PSQ", ".PSX", ".SQL", ".SQ2", ".SQ3", ".SQ4"})
            std::filesystem::remove(sNative(std::string("20240305") + psz));
        for (std::string s : t.vFiles) {
            const bool bDamaged = s.back() == '!';
            if (bDamaged) s.pop_back();
            if (bDamaged)
                vWrite("20240305" + s, "damaged");
            else
                vZip(sNative("20240305" + s), {{"20240305" + std::string(s == ".PSY" ? ".SQ3" : ".SQ2"), "x"}});
        }
        EXPECT_FALSE(bUnpackBasFiles("20240305", "")) << t.pszWhat;
        EXPECT_TRUE(bTraced(t.pszTrace)) << t.pszWhat;
    }
    // Only the statement files present: the check passes.
    for (const char* psz : {".PSY", ".PSZ", ".PSQ", ".PSX"}) std::filesystem::remove(sNative(std::string("20240305") + psz));
    // The empty fourth text creates an empty .SQ4, and four empty files are enough for the check
    // to pass.
    vDay("", "", "", "");
    EXPECT_TRUE(bCheckBasSqlFiles(kDay, ""));
    std::filesystem::remove(sNative("20240305.SQ4"));
    // Here .SQ4 is required, although bImportSqlFiles completes a day without it.
    EXPECT_FALSE(bCheckBasSqlFiles(kDay, ""));
    EXPECT_TRUE(bTraced("[基本分析] 中間檔 [20240305.SQ4] 不存在"));
}

TEST_F(BasicImportTest, ErrorLogPurgeCountsDays) {
    const struct {
        int iDaysOld;
        bool bKept;
    } cases[] = {{31, false}, {30, true}, {0, true}};
    for (const auto& t : cases) {
        // Written anew for each case, because the purge may have deleted it in the round before.
        vWrite("BAS_ERR.TXT", "x\n");
        // Noon of the market's day, t.iDaysOld days before the clock's.
        const time_t tChanged = static_cast<time_t>(kDay - t.iDaysOld) * 86400 + 4 * 3600;
        struct utimbuf u {tChanged, tChanged};
        ASSERT_EQ(0, ::utime(sNative("BAS_ERR.TXT").c_str(), &u));
        vPurgeBasErrorLog();
        EXPECT_EQ(t.bKept, bExists("BAS_ERR.TXT")) << t.iDaysOld;
    }
}

}  // namespace
