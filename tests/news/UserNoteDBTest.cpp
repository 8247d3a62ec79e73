// The notes store over a temporary data root: the database it creates, the
// rows it writes (read back with SQLite's own API), the cut of long notes,
// refused field numbers, a table without rows, exit and the backup's
// close and reopen.
#include "HisNewsFixture.h"
#include "news/UserNoteDB.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

namespace {

using N_HisNewsTest::C_HisNewsFixture;

class UserNoteDBTest : public C_HisNewsFixture {
public:
    std::string sDbPath() const { return sAt("NOTE/NoteDB"); }
    // The columns of table note and the rows' notes, read with SQLite itself.
    std::vector<std::string> vColumns() const {
        std::vector<std::string> v;
        sqlite3* p = nullptr;
        sqlite3_open_v2(sDbPath().c_str(), &p, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(p, "PRAGMA table_info(note);", -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW) v.push_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        sqlite3_finalize(s);
        sqlite3_close(p);
        return v;
    }
    std::vector<std::string> vRowsOf(const std::string& sSql) const {
        std::vector<std::string> v;
        sqlite3* p = nullptr;
        sqlite3_open_v2(sDbPath().c_str(), &p, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(p, sSql.c_str(), -1, &s, nullptr);
        while (s && sqlite3_step(s) == SQLITE_ROW) {
            std::string r;
            for (int i = 0; i < sqlite3_column_count(s); ++i) {
                const unsigned char* t = sqlite3_column_text(s, i);
                r += (i ? "|" : "") + std::string(t ? reinterpret_cast<const char*>(t) : "NULL");
            }
            v.push_back(r);
        }
        sqlite3_finalize(s);
        sqlite3_close(p);
        return v;
    }
    void vExec(const std::string& sSql) {
        std::filesystem::create_directories(sAt("NOTE"));
        sqlite3* p = nullptr;
        ASSERT_EQ(SQLITE_OK, sqlite3_open(sDbPath().c_str(), &p));
        ASSERT_EQ(SQLITE_OK, sqlite3_exec(p, sSql.c_str(), nullptr, nullptr, nullptr));
        sqlite3_close(p);
    }
};

const std::vector<std::string> kAllColumns = {"MarketType", "stockID", "Title",  "Description", "Title2",
                                              "Title3",     "Title4",  "Title5", "Title6"};

TEST_F(UserNoteDBTest, FirstUseCreatesTheDatabaseWithTheSixthColumn) {
    C_UserNoteDB db;
    EXPECT_FALSE(bExists("NOTE/NoteDB"));  // nothing before the first use
    ASSERT_TRUE(db.bSetNote("2330", "six", 6));
    EXPECT_EQ(kAllColumns, vColumns());
    EXPECT_EQ(std::vector<std::string>{"2330|NULL|NULL|NULL|NULL|NULL|six"},
              vRowsOf("SELECT stockID, Title, Title2, Title3, Title4, Title5, Title6 FROM note"));
}

TEST_F(UserNoteDBTest, InsertThenUpdateKeepsOneRow) {
    C_UserNoteDB db;
    ASSERT_TRUE(db.bSetNote("2330", "third", 3));
    EXPECT_EQ(std::vector<std::string>{"2330|NULL|third"}, vRowsOf("SELECT stockID, Title, Title3 FROM note"));
    ASSERT_TRUE(db.bSetNote("2330", "first", 1));
    EXPECT_EQ(std::vector<std::string>{"2330|first|third"}, vRowsOf("SELECT stockID, Title, Title3 FROM note"));
    std::string s;
    EXPECT_TRUE(db.bGetNote("2330", s, 3));
    EXPECT_EQ("third", s);
}

// What a stored note reads back as: at most 20 bytes, never half a
// double-byte character, quotes kept.
TEST_F(UserNoteDBTest, StoredTextsTable) {
    struct T_Case {
        const char* pszName;
        std::string sIn, sOut;
    } const aCases[] = {
        {"short", "buy at 600", "buy at 600"},
        {"25 single bytes keep 20", "abcdefghijklmnopqrstuvwxy", "abcdefghijklmnopqrst"},
        {"20 bytes exactly", "abcdefghijklmnopqrst", "abcdefghijklmnopqrst"},
        // 3 + 11 x 2 = 25 bytes: the ninth character would end at 21, so 19 stay.
        {"cut before a double-byte character", "ABC台積電台積電台積電台積", "ABC台積電台積電台積"},
        {"double-byte characters exactly 20", "台積電台積電台積電台", "台積電台積電台積電台"},
        {"single quote", "it's 'hot'", "it's 'hot'"},
        {"sql text stays text", "x'); DROP TABLE note;--", "x'); DROP TABLE note"},
        {"empty", "", ""},
    };
    C_UserNoteDB db;
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        ASSERT_TRUE(db.bSetNote("O'NEIL", c.sIn, 2));
        std::string s = "junk";
        EXPECT_TRUE(db.bGetNote("O'NEIL", s, 2));
        EXPECT_EQ(c.sOut, s);
    }
    EXPECT_EQ(std::vector<std::string>{"O'NEIL"}, vRowsOf("SELECT stockID FROM note"));
}

TEST_F(UserNoteDBTest, MissingRowReadsTrueAndEmpty) {
    C_UserNoteDB db;
    ASSERT_TRUE(db.bSetNote("2330", "x", 1));
    std::string s = "junk";
    EXPECT_TRUE(db.bGetNote("2317", s, 2));
    EXPECT_EQ("", s);
}

TEST_F(UserNoteDBTest, FieldNumbersOutsideOneToSixAreRefused) {
    C_UserNoteDB db;
    ASSERT_TRUE(db.bSetNote("2330", "kept", 1));
    for (const int iField : {0, 7, -1}) {
        SCOPED_TRACE(iField);
        std::string s = "junk";
        EXPECT_FALSE(db.bGetNote("2330", s, iField));
        EXPECT_EQ("", s);
        EXPECT_FALSE(db.bSetNote("2330", "lost", iField));
        EXPECT_TRUE(bTraced("[NOTE\\NoteDB] 未定義的備註欄位[" + std::to_string(iField) + "]"));
    }
    EXPECT_EQ(std::vector<std::string>{"2330|kept"}, vRowsOf("SELECT stockID, Title FROM note"));
}

// An older database of five note columns and no rows: only Title6 is
// added, and no existing column is traced as a failed addition.
TEST_F(UserNoteDBTest, EmptyOlderTableGetsOnlyTheMissingColumn) {
    vExec("CREATE TABLE note(MarketType INTEGER, stockID char(16) Primary Key, Title char(20), Description TEXT, "
          "Title2 TEXT, Title3 TEXT, Title4 TEXT, Title5 TEXT);");
    C_UserNoteDB db;
    ASSERT_TRUE(db.bIsOpen());
    EXPECT_EQ(kAllColumns, vColumns());
    for (int i = 1; i <= 6; ++i) EXPECT_FALSE(bTraced("備註" + std::to_string(i) + "新增錯誤")) << i;
    EXPECT_TRUE(db.bSetNote("2330", "six", 6));
}

TEST_F(UserNoteDBTest, AfterExitBeginsReadsFailEmptyAndWritesAreSkipped) {
    C_UserNoteDB db;
    ASSERT_TRUE(db.bSetNote("2330", "kept", 1));
    db.vDestroy();
    std::string s = "junk";
    EXPECT_FALSE(db.bGetNote("2330", s, 1));
    EXPECT_EQ("", s);
    EXPECT_FALSE(db.bSetNote("2330", "lost", 1));
    db.vReopenNotesStore();  // a restore finishing late opens nothing
    EXPECT_FALSE(db.bGetNote("2330", s, 1));
    EXPECT_EQ(std::vector<std::string>{"kept"}, vRowsOf("SELECT Title FROM note"));
}

TEST_F(UserNoteDBTest, AFolderThatCannotBeMadeLeavesItClosed) {
    vWrite("NOTE", "a file where the folder should be");
    C_UserNoteDB db;
    std::string s = "junk";
    EXPECT_FALSE(db.bGetNote("2330", s, 1));
    EXPECT_EQ("", s);
    EXPECT_FALSE(db.bSetNote("2330", "x", 1));
}

// The backup's restore: the store lets go of the file, the file is
// replaced, the store reads the restored notes and keeps later ones.
TEST_F(UserNoteDBTest, CloseAndReopenAroundARestore) {
    C_UserNoteDB db;
    ASSERT_TRUE(db.bSetNote("2330", "before", 1));
    std::filesystem::copy_file(sDbPath(), sAt("saved"));
    ASSERT_TRUE(db.bSetNote("2330", "after the backup", 1));
    db.vCloseNotesStore();
    std::string s = "junk";
    EXPECT_FALSE(db.bGetNote("2330", s, 1));
    std::filesystem::rename(sAt("saved"), sDbPath());
    db.vReopenNotesStore();
    EXPECT_TRUE(db.bGetNote("2330", s, 1));
    EXPECT_EQ("before", s);
    ASSERT_TRUE(db.bSetNote("2317", "later", 4));
    EXPECT_EQ((std::vector<std::string>{"2317|later", "2330|NULL"}),
              vRowsOf("SELECT stockID, Title4 FROM note ORDER BY stockID"));
}

TEST_F(UserNoteDBTest, TheHubInterfaceReadsAndWrites) {
    C_UserNoteDB db;
    I_UserNotes& r = db;
    r.vSetNote("2330", 5, "fifth");
    EXPECT_EQ("fifth", r.sGetNote("2330", 5));
    EXPECT_EQ("", r.sGetNote("2330", 9));
}

}  // namespace
