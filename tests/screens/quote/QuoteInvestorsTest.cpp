// The recommended-stock pages: the reader of RCMDSTK.TJG (fields by name
// and type, a missing file), the pages of a group (the later menu row wins,
// the date title, empty page names), the stored page index and the
// potential-stock file names of the save dialog's answers.
#include "QuoteTestFixture.h"
#include "gui/Application.h"

#include "display/InputQueue.h"
#include "foundation/Channel.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "screens/quote/ExtraContents.h"
#include "screens/quote/QuoteInvestors.h"
#include "screens/quote/ReadWriteScreen.h"

#include <initializer_list>
#include <tuple>
#include <utility>

using namespace N_Quote;
using quotetest::C_QuoteScreenTest;

namespace {

using T_Rows = std::vector<std::vector<std::string>>;

// A STRING table of the given columns and rows.
void vTable(C_DataSet& set, const char* pszName, std::initializer_list<const char*> vColumns, const T_Rows& vRows) {
    // A second call with the same table name appends its rows to those already there; the
    // stored-page test relies on this to lengthen a group.
    C_DataSetTable* p = set.pTable(pszName);
    for (const char* c : vColumns) C_DataSetTableRef(p).bAddStringColumn(c, "");
    for (const auto& row : vRows) {
        C_DataSetRow r(p);
        r.iAppendRow();
        size_t i = 0;
        // A row shorter than the column list is filled up with empty strings, because i stops at
        // the row's end.
        for (const char* c : vColumns) r.tGetCell(c).vSetString(i < row.size() ? row[i++] : std::string());
    }
}

class QuoteInvestorsTest : public C_QuoteScreenTest {
protected:
    void vWrite(const C_DataSet& set) {
        // A failed ASSERT leaves only this helper, not the test that called it. The file has to be
        // written before a block's bInitBlock, which takes its title and pages from it.
        ASSERT_TRUE(bSaveDataSetFile(N_Platform::sNativePath(C_Extra_Contents::kFile).c_str(), set, "ZIP"));
    }
    // MENU with two rows for 法人買 (the later one counts), its group of
    // three page names (one empty) and the pages' codes.
    C_DataSet tFile(const std::string& sLaterDate) {
        C_DataSet set;
        // The earlier 法人買 row carries a valid date of its own, so a block that used the first
        // match would show "01/01" whatever the later date is.
        vTable(set, "MENU", {"TABLE_NAME", "DATE"},
               {{"法人買", "20240101"}, {"法人賣", "20240202"}, {"法人買", sLaterDate}});
        vTable(set, "法人買", {"TABLE_NAME"}, {{"買一"}, {""}, {"買二"}});
        vTable(set, "買一", {"ID"}, {{"1101"}, {"2330"}});
        vTable(set, "買二", {"ID"}, {{"0050"}});
        return set;
    }
    C_SHUTTLE m_shuttle;
    C_ReadWrite_SCREEN m_record;
};

TEST_F(QuoteInvestorsTest, TheReaderGivesFieldsByNameAndTypeAndKeepsItsContentWhenTheFileGoes) {
    C_DataSet set;
    vTable(set, "T", {"ID"}, {{"2330"}});
    // Added after the row exists, so the row is sought again below to fill in the new cell. The
    // table then has one STRING and one DOUBLE column, which the type checks need.
    C_DataSetTableRef(set.pTable("T")).bAddDoubleColumn("總量", 0);
    C_DataSetRow(set.pTable("T")).vSeek(0);
    {
        C_DataSetRow r(set.pTable("T"));
        r.vSeek(0);
        r.tGetCell("總量").vSetDouble(12.5);
    }
    vTable(set, "Empty", {"ID"}, {});
    vWrite(set);
    C_Extra_Contents c;
    EXPECT_EQ(nullptr, c.pSelectTable("T")) << "nothing loaded yet";
    ASSERT_TRUE(c.bLoad());
    ASSERT_NE(nullptr, c.pSelectTable("T"));
    EXPECT_FALSE(c.bAtEnd());
    EXPECT_EQ("2330", c.sGetField("ID"));
    EXPECT_EQ("", c.sGetField(""));
    // A field read as the wrong type gives the empty value of the type asked for and is not
    // converted: "" for the number 12.5, and 0.0 for the text "2330".
    EXPECT_EQ("", c.sGetField("總量")) << "a DOUBLE column read as text";
    EXPECT_EQ(12.5, c.dGetField("總量"));
    EXPECT_EQ(0.0, c.dGetField("ID")) << "a STRING column read as a number";
    EXPECT_EQ(0.0, c.dGetField("nothing"));
    // The table has one row, so one step reaches the end, where reading a field gives an empty
    // string.
    c.vNextRow();
    EXPECT_TRUE(c.bAtEnd());
    EXPECT_EQ("", c.sGetField("ID"));
    // A table without rows can be selected and is at its end at once; a name that does not exist
    // gives null instead.
    ASSERT_NE(nullptr, c.pSelectTable("Empty"));
    EXPECT_TRUE(c.bAtEnd());
    EXPECT_EQ(nullptr, c.pSelectTable("None"));
    std::remove(N_Platform::sNativePath(C_Extra_Contents::kFile).c_str());
    EXPECT_FALSE(c.bLoad());
    EXPECT_NE(nullptr, c.pSelectTable("T")) << "the content loaded before stays";
}

TEST_F(QuoteInvestorsTest, TheLaterMenuRowNamesTheDateAndEmptyPageNamesAreSkipped) {
    // The title is month and day of an eight-character date: "20240315" gives "03/15". With seven
    // characters or none it stays empty, and the date of the earlier menu row does not step in.
    struct Case {
        std::string sDate, sTitle;
    } cases[] = {{"20240315", "03/15"}, {"2024031", ""}, {"", ""}};
    for (const Case& c : cases) {
        vWrite(tFile(c.sDate));
        C_Quote_Investors b(5);
        ASSERT_TRUE(b.bInitBlock(&m_shuttle, &m_record, 0));
        EXPECT_EQ(c.sTitle, b.m_sTitle) << c.sDate;
        // The group has three rows, the middle one empty. It takes no place in the list, so 買二 is
        // page 1 and names, pages and tabs all count two.
        EXPECT_EQ((std::vector<std::string>{"買一", "買二"}), b.m_vPageNames);
        ASSERT_EQ(2u, b.m_vPages.size());
        EXPECT_EQ(2u, b.m_vPages[0].vKeys.size());
        b.vSetupTabs();
        ASSERT_EQ(2u, b.m_oTabs.m_vTabs.size());
    }
    // The selling group is absent: no pages, the one default tab.
    C_Quote_Investors s(6);
    // MENU does list 法人賣, but tFile writes no table of that name. Init still succeeds, and the tab
    // strip gets its default tab so that it is not left empty.
    ASSERT_TRUE(s.bInitBlock(&m_shuttle, &m_record, 0));
    EXPECT_TRUE(s.m_vPageNames.empty());
    s.vSetupTabs();
    ASSERT_EQ(1u, s.m_oTabs.m_vTabs.size());
    EXPECT_EQ("預設值1", s.m_oTabs.m_vTabs[0]->sTitle);
}

TEST_F(QuoteInvestorsTest, TheStoredPageOpensWhenTheFileHasItAndTheFirstOtherwise) {
    C_DataSet set = tFile("20240315");
    // Appended to the group from tFile, this makes the pages 買一, 買二, 買三, 買四 with indexes 0 to 3.
    // 買三 has no table of codes but keeps its place, which is why index 3 is 買四 with three keys.
    vTable(set, "法人買", {"TABLE_NAME"}, {{"買三"}, {"買四"}});
    vTable(set, "買四", {"ID"}, {{"1101"}, {"2330"}, {"0050"}});
    vWrite(set);
    // Pairs of stored index and page opened: 3 and 0 exist and are used, 9 lies past the end and
    // -2 below the start, so both open page 0.
    for (const auto& [iStored, iPage] : std::vector<std::pair<int, int>>{{3, 3}, {0, 0}, {9, 0}, {-2, 0}}) {
        C_DataSet screen;
        // The present settings are loaded first so that saving below changes one value and keeps
        // the file's other tables. The result is not checked, as there may be no file yet on the
        // first pass.
        C_ScreenSetting::bLoadSetting(screen, C_ReadWrite_SCREEN::kFileName);
        C_DataSetTable* p = screen.pTable("推薦股(610R05)");
        if (!screen.pFindTable("推薦股(610R05)") || p->pBody()->iFindColumn("TagFlag") < 0) {
            // Needed while the table has no TagFlag column; once column and row exist, a later
            // pass only overwrites row 0.
            C_DataSetTableRef(p).bAddInt32Column("TagFlag");
            C_DataSetRow(p).iAppendRow();
        }
        {
            C_DataSetRow r(p);
            r.vSeek(0);
            r.tGetCell("TagFlag").vSetInt32(iStored);
        }
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(screen, C_ReadWrite_SCREEN::kFileName));
        C_Quote_Investors b(5);
        ASSERT_TRUE(b.bInitBlock(&m_shuttle, &m_record, 0));
        b.vLoadSettingValues();
        EXPECT_EQ(iPage, b.m_iPage) << iStored;
        if (iPage == 3) {
            EXPECT_EQ(3u, b.m_vPages[3].vKeys.size());
        }
        // Page 1 is never the page opened above (3 or 0), so the new block c can get it only from
        // the file that b saved. The next pass overwrites it with its own stored value.
        b.m_iPage = 1;
        b.vSaveSettingValues();
        C_Quote_Investors c(5);
        ASSERT_TRUE(c.bInitBlock(&m_shuttle, &m_record, 0));
        c.vLoadSettingValues();
        EXPECT_EQ(1, c.m_iPage);
    }
}

TEST_F(QuoteInvestorsTest, ThePageStripHandsTheFocusToTheGrid) {
    vWrite(tFile("20240315"));
    N_GUI::C_Application app;
    C_Quote_Investors b(5);
    ASSERT_TRUE(b.bInitBlock(&m_shuttle, &m_record, 0));
    b.vSetupTabs();
    // The block must belong to the application before the strip is given the focus, since the
    // handover to the grid is seen in the application's m_pFocus.
    app.vAddControl(&b);
    b.m_oTabs.vSetFocus(true);
    EXPECT_EQ(app.m_pFocus, &b.m_oGrid);
    EXPECT_EQ(b.m_oTabs.m_bFocus, 0);
    // The block is declared after the application and so is destroyed first; removing it keeps the
    // application from holding a pointer to a dead control.
    app.vRemoveControl(&b);
}

// The server pushes RCMDSTK.TJG again after the connection (the session
// copies it into the working folder and sends its name on
// "連線後異動檔案通知", twice: before and after the copy): the shown block
// asks the quote main screen for its type again (Alt+Shift+F1 for 法人買,
// Alt+Shift+F2 for 法人賣) once per notice, and the block built again shows
// the new file's date and pages.
TEST_F(QuoteInvestorsTest, ASecondPushOfTheFileAsksForTheBlockAgainAndTheNewBlockShowsIt) {
    // Block argument, block type and expected key for the two groups: 5 goes with 41 and 1424, 6
    // with 42 and 1425.
    for (const auto& [iArgument, iType, iKey] : {std::tuple{5, 41, 1424}, std::tuple{6, 42, 1425}}) {
        SCOPED_TRACE(iType);
        C_DataSet first = tFile("20240315");
        // tFile gives 法人賣 a menu row but no group, so its page is added here for the run with
        // argument 6.
        vTable(first, "法人賣", {"TABLE_NAME"}, {{"賣一"}});
        vTable(first, "賣一", {"ID"}, {{"2330"}});
        vWrite(first);
        m_record.active = 0;
        m_record.blocks[0].user_type = iType;
        C_Quote_Investors b(iArgument);
        ASSERT_TRUE(b.bInitBlock(&m_shuttle, &m_record, 0));
        const std::string sFirstTitle = b.m_sTitle;
        b.vCheckChangedFiles();
        T_InputEvent ev{};
        EXPECT_EQ(iReadInputEvent(ev), 0) << "no notice, no key";

        // The second push: other dates, another page of 法人買 and 法人賣.
        C_DataSet second;
        vTable(second, "MENU", {"TABLE_NAME", "DATE"}, {{"法人買", "20240422"}, {"法人賣", "20240423"}});
        vTable(second, "法人買", {"TABLE_NAME"}, {{"新一"}, {"新二"}, {"新三"}});
        vTable(second, "法人賣", {"TABLE_NAME"}, {{"新賣"}, {"新賣二"}});
        vTable(second, "新一", {"ID"}, {{"2330"}, {"1101"}, {"0050"}});
        vTable(second, "新賣", {"ID"}, {{"1101"}});
        // The new file is in place before the notices go out, yet the shown block b keeps its
        // first title; only c, built afterwards, reads the new content.
        vWrite(second);
        N_System::N_Channel::C_Channel notice;
        ASSERT_GE(notice.iOpenBroadcaster("連線後異動檔案通知"), 0);
        const std::string sName = "ATL\\RCMDSTK.TJG";
        // The length sent includes the terminating zero of the name.
        for (int i = 0; i < 2; ++i) notice.iSend(sName.c_str(), static_cast<int>(sName.size()) + 1);
        for (int i = 0; i < 2; ++i) {
            // Delivery is not immediate, so this polls up to 1000 times with a 1 ms sleep. If
            // nothing arrives, the loop ends and the key check fails instead of the test hanging.
            for (int k = 0; k < 1000 && !b.m_oChanged.bHasMessage(); ++k) N_Platform::vSleep(1);
            b.vCheckChangedFiles();
            EXPECT_EQ(iReadInputEvent(ev), iKey) << "notice " << i;
        }
        // Both notices have been used up by now, so another check must leave the queue empty: two
        // notices, exactly two keys.
        b.vCheckChangedFiles();
        EXPECT_EQ(iReadInputEvent(ev), 0) << "each notice asks once";
        EXPECT_EQ(sFirstTitle, b.m_sTitle) << "the shown block keeps its pages until it is built again";

        C_Quote_Investors c(iArgument);
        ASSERT_TRUE(c.bInitBlock(&m_shuttle, &m_record, 0));
        if (iType == 41) {
            EXPECT_EQ("04/22", c.m_sTitle);
            EXPECT_EQ((std::vector<std::string>{"新一", "新二", "新三"}), c.m_vPageNames);
            // Only 新一 has a table of codes, but 新二 and 新三 still count as pages; 新賣二 does the same
            // in the other group.
            ASSERT_EQ(3u, c.m_vPages.size());
            EXPECT_EQ(3u, c.m_vPages[0].vKeys.size());
        } else {
            EXPECT_EQ("04/23", c.m_sTitle);
            EXPECT_EQ((std::vector<std::string>{"新賣", "新賣二"}), c.m_vPageNames);
            ASSERT_EQ(2u, c.m_vPages.size());
            EXPECT_EQ(1u, c.m_vPages[0].vKeys.size());
        }
    }
}

TEST_F(QuoteInvestorsTest, TheSaveDialogsAnswerNamesThePotentialStockFile) {
    // Answer 0 gives the name without a number; other answers are padded to two digits, so 2
    // becomes "02", and these names end in lower-case ".dat".
    const std::pair<int, const char*> cases[] = {{0, "FS_STK.DAT"}, {2, "FS_STK02.dat"}, {12, "FS_STK12.dat"}};
    for (const auto& [i, psz] : cases) EXPECT_EQ(psz, C_Quote_Investors::sPotentialFile(i));
}

}  // namespace
