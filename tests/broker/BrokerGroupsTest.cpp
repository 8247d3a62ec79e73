// BRKDEF.DAT: the ten user groups as saved and read back, the font table,
// and a damaged file that reads as ten empty groups and is not written over
// until the user saves.
#include "BrokerFixture.h"

#include "broker/BrokerGroups.h"
#include "foundation/AppFolders.h"
#include "foundation/ScreenSetting.h"
#include "platform/WinPath.h"

#include <filesystem>

namespace {

// Saves, reads and damages BRKDEF.DAT in a temporary root, looking at it both through the
// program's loaders and as raw bytes or rows. Groups travel as numbers in the editor's form and as
// hex texts in the file and in the quote loader, which addresses group i as 990 + i. The font
// table lives in the same file, so saving one part must keep the other. Comparing raw bytes before
// and after a call shows whether a refused operation wrote anything.
class BrokerGroupsTest : public C_BrokerTest {
protected:
    std::string sPath() const { return N_Platform::sNativePath(sFirstWindowFile("BRKDEF.DAT", true)); }
    std::string sFileBytes() const {
        std::ifstream in(sPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // "名稱"/"Data" of every row of "自定券商".
    std::vector<std::string> vGroupRows() {
        C_DataSet ds;
        // An EXPECT is used because an ASSERT does not compile in a function that returns a value.
        EXPECT_TRUE(C_ScreenSetting::bLoadSharedSetting(ds, "BRKDEF.DAT"));
        std::vector<std::string> v;
        C_DataSetTable* t = ds.pFindTable("自定券商");
        if (!t) return v;
        // Joins the row's index and its text, so group 2 with two codes reads as "2/1020 9A00 ".
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            v.push_back(std::to_string(r.tGetCell("名稱").iGetInt8()) + "/" + r.tGetCell("Data").sGetString());
        return v;
    }
};

TEST_F(BrokerGroupsTest, ANewFileSavedUnchangedHoldsTenEmptyRows) {
    std::vector<std::string> v;
    EXPECT_FALSE(bLoadUserBrokerGroup(v, 990));   // no file yet
    T_BrokerGroups g;
    // False reports that nothing was loaded, yet the groups remain usable and can be saved at
    // once.
    EXPECT_FALSE(bLoadBrokerGroupsForEdit(g));
    ASSERT_TRUE(bSaveBrokerGroups(g));
    std::vector<std::string> vWant;
    // An empty group is stored as a single blank, not as an empty text; the loader then finds no
    // code in it.
    for (int i = 0; i < 10; ++i) vWant.push_back(std::to_string(i) + "/ ");
    EXPECT_EQ(vGroupRows(), vWant);
    EXPECT_TRUE(bLoadUserBrokerGroup(v, 990));
    EXPECT_TRUE(v.empty());
}

TEST_F(BrokerGroupsTest, GroupsAreSavedAsUpperCaseHexTextsInTheirOrderAndReadByIndex) {
    T_BrokerGroups g;
    // The codes are hex values, so 0x1020 is written as 1020 and 0x102a as 102A, with a blank
    // after each code.
    g[2] = {0x1020, 0x9A00};
    g[9] = {0x102a};
    ASSERT_TRUE(bSaveBrokerGroups(g));
    const std::vector<std::string> vRows = vGroupRows();
    ASSERT_EQ(vRows.size(), 10u);
    EXPECT_EQ(vRows[2], "2/1020 9A00 ");
    EXPECT_EQ(vRows[9], "9/102A ");
    // The entry already in the list must survive, because the loader appends to what the caller
    // passes.
    std::vector<std::string> v{"keep"};
    ASSERT_TRUE(bLoadUserBrokerGroup(v, 992));
    EXPECT_EQ(v, (std::vector<std::string>{"keep", "1020", "9A00"}));
    T_BrokerGroups h;
    ASSERT_TRUE(bLoadBrokerGroupsForEdit(h));
    EXPECT_EQ(h, g);
}

TEST_F(BrokerGroupsTest, TheEditorDropsPiecesThatAreNotCodesWhileTheLoaderPassesThemOn) {
    T_BrokerGroups g;
    ASSERT_TRUE(bSaveBrokerGroups(g));
    C_DataSet ds;
    ASSERT_TRUE(C_ScreenSetting::bLoadSharedSetting(ds, "BRKDEF.DAT"));
    C_DataSetRow r = ds.pFindTable("自定券商")->tBegin();
    // Moves to the row of group 1, which is read below as 991.
    r.vSeek(1);
    // XYZ is not hex, and 123456789 has nine hex digits where a 32-bit code holds at most eight.
    // The editor drops both and keeps the order of the rest.
    r.tGetCell("Data").vSetString("1020 XYZ 123456789 9A00 ");
    ASSERT_TRUE(C_ScreenSetting::bSaveSharedSetting(ds, "BRKDEF.DAT"));
    std::vector<std::string> v;
    ASSERT_TRUE(bLoadUserBrokerGroup(v, 991));
    EXPECT_EQ(v, (std::vector<std::string>{"1020", "XYZ", "123456789", "9A00"}));
    ASSERT_TRUE(bLoadBrokerGroupsForEdit(g));
    EXPECT_EQ(g[1], (std::vector<int32_t>{0x1020, 0x9A00}));
}

TEST_F(BrokerGroupsTest, FontTableIsCreatedWithTwentyAndTheSizeStoredOnlyWhenPositive) {
    // False here means that the table was missing and has just been created with size 20; the
    // second call finds it.
    EXPECT_FALSE(bEnsureBrkQuoteScreenTable());   // created now
    EXPECT_TRUE(bEnsureBrkQuoteScreenTable());
    EXPECT_EQ(iGetBrkQuoteFontSize(), 20);
    const std::string sBefore = sFileBytes();
    EXPECT_FALSE(bSetBrkQuoteFontSize(0));
    // The refused size 0 must leave the file byte for byte as it was, not save it again.
    EXPECT_EQ(sFileBytes(), sBefore);
    EXPECT_TRUE(bSetBrkQuoteFontSize(32));
    EXPECT_EQ(iGetBrkQuoteFontSize(), 32);
    // The groups saved afterwards keep the font table.
    ASSERT_TRUE(bSaveBrokerGroups(T_BrokerGroups{}));
    EXPECT_EQ(iGetBrkQuoteFontSize(), 32);
}

TEST_F(BrokerGroupsTest, ADamagedFileReadsAsEmptyGroupsAndIsNotWrittenOverUntilTheUserSaves) {
    T_BrokerGroups g;
    g[0] = {0x1020};
    ASSERT_TRUE(bSaveBrokerGroups(g));
    const std::string sGood = sFileBytes();
    // One copy is cut in half. The other keeps its length and differs in a single byte, since XOR
    // with a nonzero value changes it, so a check of the size alone would miss it.
    const std::vector<std::string> vDamaged = {sGood.substr(0, sGood.size() / 2),
                                               [&] {
                                                   std::string s = sGood;
                                                   s[s.size() / 2] = static_cast<char>(s[s.size() / 2] ^ 0x5A);
                                                   return s;
                                               }()};
    for (const std::string& sBad : vDamaged) {
        std::ofstream(sPath(), std::ios::binary | std::ios::trunc) << sBad;
        std::vector<std::string> v;
        EXPECT_FALSE(bLoadUserBrokerGroup(v, 990));
        EXPECT_TRUE(v.empty());
        T_BrokerGroups h;
        EXPECT_FALSE(bLoadBrokerGroupsForEdit(h));
        EXPECT_EQ(h, T_BrokerGroups{});
        // False has another meaning here than for a missing table: nothing is created, as the
        // unchanged bytes below show.
        EXPECT_FALSE(bEnsureBrkQuoteScreenTable());
        EXPECT_FALSE(bSetBrkQuoteFontSize(24));
        EXPECT_EQ(sFileBytes(), sBad);   // nothing written over it
        EXPECT_TRUE(bTraced("[券商進出] BRKDEF.DAT damaged: read as ten empty groups, not written over"));
    }
    ASSERT_TRUE(bSaveBrokerGroups(g));   // the editor's save replaces it
    std::vector<std::string> v;
    ASSERT_TRUE(bLoadUserBrokerGroup(v, 990));
    EXPECT_EQ(v, (std::vector<std::string>{"1020"}));
}

TEST(BrokerGroupLabelTest, Labels) {
    // The letter and the numeral both follow the index, from A for 0 to J for 9. An index past the
    // ten groups gives an empty label.
    EXPECT_EQ(sBrokerGroupLabel(0), " A 自定一 ");
    EXPECT_EQ(sBrokerGroupLabel(9), " J 自定十 ");
    EXPECT_EQ(sBrokerGroupLabel(10), "");
}

}  // namespace
