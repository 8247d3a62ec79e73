// The formula-group catalogue over a data root of three windows: the groups
// offered per kind in the order of their paths, published sets before the
// folder walk, user sets' groups skipped, a damaged group ending the scan,
// each formula's display cells and entry, and user sets read as rows.
#include "formula/FmaGroupList.h"

#include "FmaCatalogueFixture.h"
#include "formula/FmaFolders.h"

#include <gtest/gtest.h>

namespace {

using fmacat::C_CatalogueRoot;
using fmacat::T_CatFormula;

class FmaGroupList : public C_CatalogueRoot {
protected:
    // Each formula row gives name, display name, condition flag, stored period kind and count,
    // default arguments, comment and private flag. Stored kinds are one higher than those of the
    // entries, and kind 2 counts in fives: M15 is stored as 2 and 3 and comes out as 15 minutes.
    void vLibraryFixture() {
        vWriteGroup("FORMULA\\Default.FMA", "Default",
                    {{"MA", "均線", 0, 3, 1, {5, 0, 10}, "移動平均"},
                     {"KD", "", 0, 3, 1, {0, 20}},
                     {"W", "週", 0, 4, 1, {2.5}},
                     {"Z", "零", 0, 3, 1, {0, 0}},
                     {"M15", "十五分", 0, 2, 3, {}},
                     {"NONE", "無週期", 0, 0, 0, {}},
                     {"D3", "三日", 0, 3, 3, {}},
                     {"UPC", "上漲", 1, 3, 1, {}},
                     {"HID", "私有", 0, 3, 1, {}, "", 1}},
                    "預設群組");
        vWriteGroup("FORMULA\\三陽線.FMA", "三陽線", {{"三陽線翻紅", "", 1, 3, 1, {}}});
        vWriteGroup("USERFMA\\MyInd.FMA", "", {{"MYMA", "我的均線", 0, 3, 1, {}}});
        vWriteGroup("USERFMA\\CondOnly.FMA", "條件群", {{"C1", "條件一", 1, 3, 1, {}}});
        vWriteGroup("USERFMA\\_LimFor2.FMA", "發佈公式", {{"_4", "強勢股", 0, 3, 1, {}}});
        // Two groups of user sets, one per kind and with different letter case, which the scan has
        // to leave out whatever their spelling.
        vWriteGroup("USERFMA\\_KIVFor1.fma", "", {{"_3", "自編", 0, 3, 1, {}}});
        vWriteGroup("USERFMA\\_kivco1.FMA", "", {{"_3", "自編", 1, 3, 1, {}}});
        vWriteBytes("USERFMA/notes.txt", "not a group");
    }
};

TEST_F(FmaGroupList, GroupsOfferedPerKindInPathOrder) {
    vLibraryFixture();
    // A group is offered only when it holds something of the wanted kind: Default has both, MyInd
    // only formulas, CondOnly only a condition. MyInd is written without a group name and is
    // listed under its file name. It precedes _LimFor2 because "M" sorts below "_".
    struct {
        int iKind;
        std::vector<std::pair<std::string, std::string>> vWant;  // path, name
    } const k[] = {
        {0,
         {{"FORMULA\\Default.FMA", "Default"},
          {"USERFMA\\MyInd.FMA", "MyInd"},
          {"USERFMA\\_LimFor2.FMA", "發佈公式"}}},
        {1,
         {{"FORMULA\\Default.FMA", "Default"},
          {"FORMULA\\三陽線.FMA", "三陽線"},
          {"USERFMA\\CondOnly.FMA", "條件群"}}},
    };
    for (const auto& c : k) {
        SCOPED_TRACE(c.iKind);
        C_FmaGroupList l;
        l.m_iKind = c.iKind;
        std::vector<T_FmaGroupEntry> v;
        ASSERT_TRUE(l.bFillSelector(v, "USERFMA"));
        ASSERT_EQ(v.size(), c.vWant.size());
        for (size_t i = 0; i < v.size(); ++i) {
            EXPECT_EQ(v[i].sPath, c.vWant[i].first);
            EXPECT_EQ(v[i].sName, c.vWant[i].second);
            // The length counts bytes, not characters.
            EXPECT_EQ(v[i].nLength, static_cast<int16_t>(c.vWant[i].second.size()));
            EXPECT_EQ(v[i].nColor, 14);
        }
        // The skipped files must not be remembered either, as this map decides which names later
        // scans pass over.
        EXPECT_FALSE(l.mGroupFiles().count("_kivfor1.fma"));
        EXPECT_FALSE(l.mGroupFiles().count("_kivco1.fma"));
    }
}

// One list scans two folders into the same map, so the second scan shows what the list remembers
// from the first.
TEST_F(FmaGroupList, PublishedSetIsScannedBeforeTheFolder) {
    vWriteGroup("USERFMA\\_LimFor1.FMA", "發佈一", {{"_1", "甲", 0, 3, 1, {}}});
    vWriteGroup("USERFMA\\_LimCon1.FMA", "發佈條件", {{"_1", "乙", 1, 3, 1, {}}});
    C_FmaGroupList l;
    std::map<std::string, std::string> m;
    ASSERT_TRUE(l.bScanGroups(m, "USERFMA"));
    EXPECT_EQ(m.at("USERFMA\\_LimFor1.FMA"), "發佈一");
    EXPECT_EQ(l.mGroupFiles().at("_limfor1.fma"), "USERFMA\\_LimFor1.FMA");
    // The published condition set is walked as a plain group of the folder.
    EXPECT_EQ(m.size(), 2u);
    // The library folder's walk looks for no published set of its own, and
    // skips a file named as one already found.
    vWriteGroup("FORMULA\\_LimFor1.FMA", "同名", {{"_1", "丙", 0, 3, 1, {}}});
    vWriteGroup("FORMULA\\_LimFor2.FMA", "庫內", {{"_1", "丁", 0, 3, 1, {}}});
    // The names found so far are kept in lower case without their folder, so the library's
    // _LimFor1.FMA counts as already found although its path differs. _LimFor2.FMA is new and is
    // added.
    ASSERT_TRUE(l.bScanGroups(m, "FORMULA"));
    EXPECT_FALSE(m.count("FORMULA\\_LimFor1.FMA"));
    EXPECT_EQ(m.at("FORMULA\\_LimFor2.FMA"), "庫內") << "a plain group of the library folder";
    // Two groups from the user folder and one from the library; the earlier results stay in the
    // map.
    EXPECT_EQ(m.size(), 3u);
}

// One damaged file makes the whole call fail rather than being left out, so the result has to be
// tested before the list is used. The same list object works again once the file is gone.
TEST_F(FmaGroupList, GroupThatFailsToLoadEndsTheScan) {
    vLibraryFixture();
    vWriteBytes("FORMULA/Broken.FMA", "not a group file");
    C_FmaGroupList l;
    std::vector<T_FmaGroupEntry> v;
    EXPECT_FALSE(l.bFillSelector(v, "USERFMA"));
    std::filesystem::remove(m_sRoot + "/FORMULA/Broken.FMA");
    // Emptied before each new call, since a scan that failed midway may have left entries behind.
    v.clear();
    EXPECT_TRUE(l.bFillSelector(v, "USERFMA"));
    vWriteBytes("USERFMA/_LimFor3.FMA", "damaged");
    v.clear();
    EXPECT_FALSE(l.bFillSelector(v, "USERFMA")) << "a damaged published set ends it too";
}

// Loading one group fills three things together: the rows to show, the comments by name, and the
// entries that pFindEntry returns afterwards.
TEST_F(FmaGroupList, LibraryRowsCellsAndEntries) {
    vLibraryFixture();
    C_FmaGroupList l;
    C_FmaGroupList::T_Rows rows;
    C_FmaGroupList::T_Comments comments;
    ASSERT_TRUE(l.bLoadLibraryGroup(rows, comments, "FORMULA\\Default.FMA"));
    // Cells run name, period, arguments, display name, and a cell with nothing to say is left out
    // instead of shown empty: Z has only zero arguments and loses that cell, NONE has no period.
    // Cells therefore have to be told apart by more than their position. A formula without a
    // display name repeats its name.
    struct {
        std::vector<std::pair<std::string, int>> vCells;
    } const want[] = {
        {{{"MA", 0}, {"< 日線 >", 12}, {"5,,10", 15}, {"均線", 15}}},
        {{{"KD", 0}, {"< 日線 >", 12}, {",20", 15}, {"KD", 15}}},
        {{{"W", 0}, {"< 週線 >", 12}, {"2.5", 15}, {"週", 15}}},
        {{{"Z", 0}, {"< 日線 >", 12}, {"零", 15}}},
        {{{"M15", 0}, {"<15分線>", 12}, {"十五分", 15}}},
        {{{"NONE", 0}, {"無週期", 15}}},
        {{{"D3", 0}, {"< 3日線>", 12}, {"三日", 15}}},
    };
    ASSERT_EQ(rows.size(), std::size(want)) << "the condition and the private formula are not listed";
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_EQ(rows[i].size(), want[i].vCells.size());
        for (size_t j = 0; j < rows[i].size(); ++j) {
            EXPECT_EQ(rows[i][j].sText(), want[i].vCells[j].first);
            EXPECT_EQ(rows[i][j].nColor, want[i].vCells[j].second);
        }
    }
    // The group's own comment shares the map with the formulas' comments under a reserved key. A
    // formula without a comment gets no key at all.
    EXPECT_EQ(comments.at("__GroupCommentKeyName__"), "預設群組");
    EXPECT_EQ(comments.at("MA"), "移動平均");
    EXPECT_FALSE(comments.count("KD"));

    // Entries hold the converted period: stored kind 2 with count 3 becomes kind 1 with count 15.
    const T_FmaEntry& m15 = l.pFindEntry("M15");
    EXPECT_EQ(m15.nPeriodKind, 1);
    EXPECT_EQ(m15.nPeriodCount, 15);
    EXPECT_STREQ(m15.szGroup, "Default");
    // The lookup ignores case, while the entry keeps the name as the group file spells it.
    const T_FmaEntry& ma = l.pFindEntry("ma");
    EXPECT_STREQ(ma.szName, "MA");
    EXPECT_STREQ(ma.szDisplay, "均線");
    EXPECT_STREQ(ma.szComment, "移動平均");
    // A zero argument is blank only in the display cell; the entry still counts it, so 5, 0, 10
    // are three arguments and the last stays at index 2.
    EXPECT_EQ(ma.nArgs, 3);
    EXPECT_EQ(ma.adArgs[2], 10);
    EXPECT_EQ(ma.nPeriodKind, 2);
    EXPECT_EQ(ma.nPeriodCount, 1);
    EXPECT_STREQ(l.pFindEntry("KD").szDisplay, "KD");
    EXPECT_EQ(l.pFindEntry("W").nPeriodKind, 3);
    // A miss returns a reference to an entry of zeros, not an error, so a caller cannot tell it
    // from the call itself. Since all misses share that object, writing to it would change what
    // the next miss returns.
    const T_FmaEntry& none = l.pFindEntry("NOSUCH");
    EXPECT_EQ(none.nArgs, 0);
    EXPECT_EQ(none.nPeriodKind, 0);
    EXPECT_EQ(&none, &l.pFindEntry("ALSONOT")) << "one shared zero entry";
}

// A name of 25 bytes has to come through uncut in the cell and in the entry alike, because the
// entry is looked up by the very text the cell shows.
TEST_F(FmaGroupList, LongFormulaNameReachesTheEntryWhole) {
    const std::string sLong = "ABCDEFGHIJKLMNOPQRSTUVWXY";  // 25 bytes
    vWriteGroup("FORMULA\\Long.FMA", "長名", {{sLong, "", 0, 3, 1, {5}}});
    C_FmaGroupList l;
    C_FmaGroupList::T_Rows rows;
    C_FmaGroupList::T_Comments comments;
    ASSERT_TRUE(l.bLoadLibraryGroup(rows, comments, "FORMULA\\Long.FMA"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0][0].sText(), sLong);
    EXPECT_EQ(std::string(l.pFindEntry(sLong).szName), sLong);
    // The entry's group is the file's base name, not the display name 長名 written into the file.
    EXPECT_STREQ(l.pFindEntry(sLong).szGroup, "Long");
}

// A user set is read from its .dat file, and its formulas become rows in number order, each worded
// through the dictionary. The Default group is written first so that MA can show as 均線.
TEST_F(FmaGroupList, UserSetRows) {
    vWriteGroup("FORMULA\\Default.FMA", "Default", {{"MA", "均線", 0, 3, 1, {5}}});
    std::map<int, T_ConvertedFormula> m;
    T_ConvertedFormula a;
    a.iNumber = 2;
    a.iPeriodKind = 2;
    a.iPeriodCount = 1;
    a.vSetName("站上均線");
    a.bAddItem(tItem("stk", "C"));
    a.vAddOperator(">");
    a.bAddItem(tItem("DEFAULT", "MA", {5}));
    m[2] = a;
    T_ConvertedFormula b;
    b.iNumber = 7;
    // Periods in a user set already use the kinds of the entries, so 1 and 15 come back unchanged,
    // unlike those of a library group.
    b.iPeriodKind = 1;
    b.iPeriodCount = 15;
    b.bAddItem(tItem("stk", "TOP_BUY_PERCENT", {20}));
    m[7] = b;
    const std::string sPath = "USERFMA\\" + sFmaUserSetName(0, 1) + ".dat";
    vWriteUserSet(0, sPath, m);
    C_FmaGroupList l;
    C_FmaGroupList::T_Rows rows;
    ASSERT_TRUE(l.bLoadUserSet(rows, sPath));
    ASSERT_EQ(rows.size(), 2u);
    const std::vector<std::string> want0 = {"_2", "< 日線 >", "站上均線", "=", "收", ">", "5均線"};
    // Formula 7 has no name, so its number cell appears a second time in the name's place.
    const std::vector<std::string> want1 = {"_7", "<15分線>", "_7", "=", "券商買進比例20%"};
    ASSERT_EQ(rows[0].size(), want0.size());
    for (size_t i = 0; i < want0.size(); ++i) EXPECT_EQ(rows[0][i].sText(), want0[i]) << i;
    ASSERT_EQ(rows[1].size(), want1.size());
    for (size_t i = 0; i < want1.size(); ++i) EXPECT_EQ(rows[1][i].sText(), want1[i]) << i;
    // The entry is found by "_7", but its display text for an unnamed formula is the bare number.
    // The group is the base name of the set's file.
    const T_FmaEntry& e = l.pFindEntry("_7");
    EXPECT_STREQ(e.szDisplay, "7");
    EXPECT_STREQ(e.szGroup, "_KIVFor1");
    EXPECT_EQ(e.nArgs, 0);
    EXPECT_EQ(e.nPeriodKind, 1);
    EXPECT_EQ(e.nPeriodCount, 15);
    EXPECT_STREQ(l.pFindEntry("_2").szDisplay, "站上均線");
    // A missing set opens empty.
    C_FmaGroupList l2;
    rows.clear();
    // Nothing was written for window 2. A set that does not exist yet is a normal state: the call
    // succeeds and leaves no rows.
    EXPECT_TRUE(l2.bLoadUserSet(rows, "USERFMA\\" + sFmaUserSetName(0, 2) + ".dat"));
    EXPECT_TRUE(rows.empty());
}

TEST(FmaGroupListTexts, ArgumentsAndTitles) {
    // A zero prints as nothing but keeps its comma when a later argument has a value, so the
    // position of each argument stays readable. When all are zero the cell is empty, with no lone
    // commas.
    struct {
        std::vector<double> v;
        const char* pszWant;
    } const k[] = {{{5, 0, 10}, "5,,10"}, {{0, 20}, ",20"}, {{2.5}, "2.5"}, {{0, 0}, ""},
                   {{}, ""},             {{100}, "100"},  {{-1.25, 3}, "-1.25,3"}};
    for (const auto& c : k) EXPECT_EQ(sFmaArgumentsCell(static_cast<int>(c.v.size()), c.v.data()), c.pszWant);
    // The title runs from the last backslash to the first dot, so "A.B.FMA" gives "A". It is cut
    // at 32 bytes: the 26 letters and the first six digits.
    struct {
        const char* pszPath;
        const char* pszWant;
    } const t[] = {{"USERFMA\\MyInd.FMA", "MyInd"},
                   {"FORMULA\\三陽線.FMA", "三陽線"},
                   {"A.B.FMA", "A"},
                   {"x\\ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.FMA", "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"}};
    for (const auto& c : t) {
        std::string s;
        vGroupTitle(c.pszPath, s);
        EXPECT_EQ(s, c.pszWant);
    }
}

}  // namespace
