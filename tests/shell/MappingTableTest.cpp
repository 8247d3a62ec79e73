/*
 * Builds a small Mapping.TBL in the fixture's folder, loads it through C_MappingTable and checks
 * the lookups against rows chosen to tell first match, row order and absence apart. SetUp fills
 * m_tSet in memory and writes no file, so a test has to call vWriteFile before bLoad can succeed.
 * Later tests send the same data through the process-wide table and through the configuration
 * reader, which falls back on it for an empty phone. The comma splitter is tested without the
 * fixture, since it needs no file.
 */
#include "shell/ConfigReader.h"
#include "shell/MappingTable.h"

#include "support/MappingFixture.h"
#include "ShellFixture.h"

namespace {

class MappingTable : public C_ShellFixture {
protected:
    void SetUp() override {
        C_ShellFixture::SetUp();
        // "A" is the hot key of the first row and the id of the second, so a search for it shows
        // which column and which row win.
        vAddStringTable(m_tSet, "GlobalFuture_HOT_KEY_COrrespond", {"OLD_HOTKEY", "OLD_ID", "SYMBOL_ID", "SERVICE"},
                        {{"A", "B", "CL", "12"}, {"X", "A", "NG", "13"}});
        vAddStringTable(m_tSet, "國際指數畫面順序表", {"SYMBOL_ID"}, {{"DJI"}, {"N225"}});
        vAddStringTable(m_tSet, "國際金融畫面順序表", {"ROUTE", "INDEX"}, {{"7", "8"}});
        vAddStringTable(m_tSet, "指數型期貨", {"ROUTE", "INDEX"}, {{"1", "2"}, {"3", "4"}});
        vAddStringTable(m_tSet, "股票期貨", {"ROUTE", "INDEX"}, {{"5", "6"}});
        vAddStringTable(m_tSet, "技術分析Ctrl_R順序表", {"SYMBOL_ID"}, {{"1101"}, {"2330"}, {"TXF"}});
        // DJI stands here twice, first with V and then with A. A lookup that took the last row
        // would answer false for it.
        vAddStringTable(m_tSet, "國際指數技術分析取量取金額對應表", {"SYMBOL_ID", "SHOW_ITEM"},
                        {{"DJI", "V"}, {"N225", "A"}, {"DJI", "A"}});
        vAddStringTable(m_tSet, "主畫面參數設定", {"參數名", "參數值"}, {{"洽詢電話", "02-1234-5678#99999999999"}});
    }
    // Kept apart from SetUp so that a test can try bLoad with no file, or write a different set.
    void vWriteFile() { vWriteMappingFile(sAt("Mapping.TBL"), m_tSet); }

    C_DataSet m_tSet;
};

TEST_F(MappingTable, EveryAccessorAnswersFromTheFile) {
    vWriteFile();
    C_MappingTable t;
    ASSERT_TRUE(t.bLoad());
    EXPECT_TRUE(t.bLoaded());

    // Ids count as well as hot keys: "B" is found as the OLD_ID of the first row. The match is
    // case-sensitive, and null is answered with false.
    EXPECT_TRUE(t.bGetGlobalFutureHotKey("A"));
    EXPECT_TRUE(t.bGetGlobalFutureHotKey("B"));
    EXPECT_FALSE(t.bGetGlobalFutureHotKey("a"));
    EXPECT_FALSE(t.bGetGlobalFutureHotKey(nullptr));
    // the hot key is compared before the id within a row, rows in order
    T_GlobalFutureSymbol s = t.tFindSymbol("A");
    EXPECT_EQ(s.sSymbol, "CL");
    EXPECT_EQ(s.iService, 12);
    EXPECT_EQ(t.tFindSymbol("X").iService, 13);
    EXPECT_EQ(t.tFindSymbol("Q").sSymbol, "");

    // The old entry shows that a table that is found replaces the vector's content. Two-column
    // rows come back joined by a comma, so {"1", "2"} becomes "1,2".
    std::vector<std::string> v = {"stale"};
    EXPECT_EQ(t.iGetIndexFuturesMap(v), 2);
    EXPECT_EQ(v, (std::vector<std::string>{"1,2", "3,4"}));
    EXPECT_EQ(t.iGetStockFuturesMap(v), 1);
    EXPECT_EQ(v, (std::vector<std::string>{"5,6"}));
    EXPECT_EQ(t.iGetIntlFinanceMap(v), 1);
    EXPECT_EQ(v[0], "7,8");
    EXPECT_EQ(t.iGetIntlIndexOrder(v), 2);
    EXPECT_EQ(v, (std::vector<std::string>{"DJI", "N225"}));
    EXPECT_EQ(t.iGetTekCtrlROrder(v), 3);
    EXPECT_EQ(v[2], "TXF");

    // the first row of a symbol decides
    EXPECT_TRUE(t.bIntlIndexShowsVolume("DJI"));
    // N225 has a row, but with A; HSI has none. Both give false.
    EXPECT_FALSE(t.bIntlIndexShowsVolume("N225"));
    EXPECT_FALSE(t.bIntlIndexShowsVolume("HSI"));
}

// A count of 0 has two meanings: an absent table leaves the caller's vector as it was, while a
// table without rows clears it.
TEST_F(MappingTable, MissingTablesLeaveTheVectorAlone) {
    C_DataSet only;
    vAddStringTable(only, "股票期貨", {"ROUTE", "INDEX"}, {});
    vWriteMappingFile(sAt("Mapping.TBL"), only);
    C_MappingTable t;
    ASSERT_TRUE(t.bLoad());
    std::vector<std::string> v = {"kept"};
    EXPECT_EQ(t.iGetIndexFuturesMap(v), 0);
    EXPECT_EQ(v, std::vector<std::string>{"kept"});
    EXPECT_EQ(t.iGetStockFuturesMap(v), 0);
    EXPECT_TRUE(v.empty()) << "an empty table empties it";
    EXPECT_FALSE(t.bGetGlobalFutureHotKey("A"));
}

TEST_F(MappingTable, MissingOrDamagedFileLoadsNothing) {
    C_MappingTable t;
    EXPECT_FALSE(t.bLoad());
    EXPECT_FALSE(t.bLoaded());

    // A good load comes first, so that the failed one has to turn bLoaded from true to false and
    // drop rows already held.
    vWriteFile();
    ASSERT_TRUE(t.bLoad());
    // cut the file short: the stream fails part way
    std::string whole = sRead("Mapping.TBL");
    vWrite("Mapping.TBL", whole.substr(0, whole.size() / 2));
    EXPECT_FALSE(t.bLoad());
    EXPECT_FALSE(t.bLoaded());
    std::vector<std::string> v;
    EXPECT_EQ(t.iGetIntlIndexOrder(v), 0) << "nothing of the damaged file is kept";
    vWrite("Mapping.TBL", "not a block stream at all");
    EXPECT_FALSE(t.bLoad());
}

TEST_F(MappingTable, ProcessWideTableAnswersFromItsLastLoad) {
    vWriteFile();
    ASSERT_TRUE(rMappingTable().bLoad());
    EXPECT_TRUE(rMappingTable().bLoaded());
    EXPECT_EQ(tFindGlobalFutureSymbol("B").sSymbol, "CL");
    EXPECT_EQ(tFindGlobalFutureSymbol(nullptr).sSymbol, "");
    // a load replaces the whole content
    C_DataSet other;
    // The new row has an empty OLD_ID and no "B" anywhere, so finding "B" afterwards would mean
    // that old rows had survived.
    vAddStringTable(other, "GlobalFuture_HOT_KEY_COrrespond", {"OLD_HOTKEY", "OLD_ID", "SYMBOL_ID", "SERVICE"},
                    {{"Z", "", "ES", "7"}});
    vWriteMappingFile(sAt("Mapping.TBL"), other);
    ASSERT_TRUE(rMappingTable().bLoad());
    EXPECT_EQ(tFindGlobalFutureSymbol("B").sSymbol, "");
    EXPECT_EQ(tFindGlobalFutureSymbol("Z").iService, 7);
}

TEST_F(MappingTable, EmptyPhoneTakesTheParameterTableCutToItsRoom) {
    vWriteFile();
    // PHONE is present but empty, which is what brings in the table's value. Of its 24 characters
    // 19 remain: "02-1234-5678#" is 13, and six of the eleven nines follow.
    vWrite("CONFIG.DAT", "[SYSTEM]\r\nPHONE=\r\nSubNet=\r\nFORMAT_VERSION=1.00\r\n");
    vReadConfigFull("CONFIG.DAT");
    EXPECT_EQ(g_tConfig.sPhone, "02-1234-5678#999999");
    // A phone given in the file wins over the table, which still holds its number.
    vWrite("CONFIG.DAT", "[SYSTEM]\r\nPHONE=0800-000-000\r\nSubNet=\r\nFORMAT_VERSION=1.00\r\n");
    vReadConfigFull("CONFIG.DAT");
    EXPECT_EQ(g_tConfig.sPhone, "0800-000-000");
}

TEST(SplitByComma, PiecesBetweenCommas) {
    struct {
        const char* psz;
        std::vector<std::string> v;
    } cases[] = {
        {",a,,b,", {"a", "b"}},
        {"a", {"a"}},
        {",,,", {}},
        {"", {}},
        {"許,功", {"許", "功"}},
    };
    for (const auto& c : cases) {
        // The vector starts with "x" because pieces are added behind what is there. Empty pieces
        // are dropped: ",a,,b," splits into five, of which "a" and "b" stay.
        std::vector<std::string> v = {"x"};
        vSplitByComma(c.psz, v);
        std::vector<std::string> want = {"x"};
        want.insert(want.end(), c.v.begin(), c.v.end());
        EXPECT_EQ(v, want) << c.psz << " (appends)";
    }
}

}  // namespace
