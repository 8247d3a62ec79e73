// Screen 153, the international indices: RT_INDEX.DAT and its defaults,
// the keys and the cursor, the chooser's menu, the reload notices and the
// loop, over the world-index and exchange-rate kernels fed by the test
// quote server.
#include "OverviewFixture.h"
#include "support/ScreenLoopFakes.h"

#include "support/FrameTestServices.h"
#include "support/TraceCapture.h"
#include "foundation/KeyCode.h"
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/ScreenFrame.h"
#include "lists/Shuttle.h"
#include "screens/overview/AbroadIndex.h"
#include "screens/quote/ReadWriteScreen.h"

using namespace N_Overview;
using namespace overviewtest;

namespace {

// Answers the menu and chooser calls of the screen under test. The constructor registers the
// object and the destructor clears the registration with nullptr, so one instance at a time should
// exist and it has to outlive the screens that call it. Each call is recorded for the test to read
// back, and the context menu and the chooser return whatever text the test has put in the members.
class C_FakeServices : public I_AbroadIndexServices {
public:
    C_FakeServices() { vSetAbroadIndexServices(this); }
    ~C_FakeServices() override { vSetAbroadIndexServices(nullptr); }
    int iRunMenu(const std::string& s) override {
        m_vMenus.push_back(s);
        return 0;
    }
    std::string sRunContextMenu(const std::string& s, int, int) override {
        m_vMenus.push_back(s);
        return m_sContext;
    }
    std::string sRunChooser(const std::string& s) override {
        m_vChoosers.push_back(s);
        return m_sChoice;
    }
    int iServiceKey(int k, C_SHUTTLE*) override {
        m_vKeys.push_back(k);
        return -2;
    }
    std::vector<std::string> m_vMenus, m_vChoosers;
    std::vector<int> m_vKeys;
    // Both start empty, so a test that needs an answer sets it before it sends the key.
    std::string m_sChoice, m_sContext;
};

std::string sPath() { return sWindowSystemFile("RT_INDEX.DAT"); }

// An item table of the rows (service id, symbol), with the other tables as given.
void vWriteFile(const std::vector<std::pair<std::string, std::string>>& vRows, const char* pszRate = nullptr,
                const char* pszLower = nullptr) {
    // The data set starts empty on each call, so a null pszRate or pszLower leaves that table out
    // of the file altogether. Empty vRows still gives an item table, with its two columns and no
    // row.
    C_DataSet ds;
    C_DataSetTable* t = ds.pTable("自定國際指數商品");
    C_DataSetTableRef(t).bAddStringColumn("ServiceId", "");
    C_DataSetTableRef(t).bAddStringColumn("SymbolId", "");
    for (const auto& [a, b] : vRows) {
        C_DataSetRow r(t);
        r.iAppendRow();
        r.tGetCell("ServiceId").vSetString(a);
        r.tGetCell("SymbolId").vSetString(b);
    }
    if (pszRate) {
        C_DataSetTable* p = ds.pTable("漲跌(幅)切換設定");
        C_DataSetTableRef(p).bAddStringColumn("UD/UDRateFlag", "");
        C_DataSetRow r(p);
        r.iAppendRow();
        r.tGetCell("UD/UDRateFlag").vSetString(pszRate);
    }
    if (pszLower) {
        C_DataSetTable* p = ds.pTable("Lower設定");
        C_DataSetTableRef(p).bAddStringColumn("LowerFlag", "");
        C_DataSetRow r(p);
        r.iAppendRow();
        r.tGetCell("LowerFlag").vSetString(pszLower);
    }
    // ASSERT_TRUE returns from this helper only: a failed save marks the test as failed, but the
    // calling test runs on.
    ASSERT_TRUE(C_ScreenSetting::bSaveDataSet(ds, sPath()));
}

// Reads the file as it is on disk now, independent of any live screen. Called while a screen is
// still alive, it shows what was saved before the screen's destructor ran.
T_AbroadIndexSettings tFile() {
    C_DataSet ds;
    EXPECT_TRUE(C_ScreenSetting::bLoadDataSet(ds, sPath()));
    return tReadAbroadIndexSettings(ds);
}

// Joins id and name into one text, such as {1584, "DJI"} to "1584:DJI", so that a list compares in
// one step and a mismatch prints readably.
std::vector<std::string> vSymbols(const std::vector<T_NameID>& v) {
    std::vector<std::string> s;
    for (const T_NameID& t : v) s.push_back(std::to_string(t.iID) + ":" + t.sName);
    return s;
}

std::vector<std::string> vBoxSymbols(const C_Abroad_Index& s) {
    std::vector<T_NameID> v;
    for (const N_Chart::C_TickChartBox& b : s.m_vBoxes) v.push_back(b.GetId());
    return vSymbols(v);
}

}  // namespace

class AbroadIndexTest : public C_OverviewTest {
protected:
    void SetUp() override {
        C_OverviewTest::SetUp();
        vLogin();
    }
    // Each call makes a new screen that takes its settings from RT_INDEX.DAT, so the file has to
    // be written first. The screen writes the file again when it is destroyed, and it is handed a
    // pointer to m_nav. A test's local screen goes before the fixture's members do, so the
    // navigator and the services are still there at that point.
    std::unique_ptr<C_Abroad_Index> pScreen() {
        auto p = std::make_unique<C_Abroad_Index>();
        p->vInitial(&m_nav);
        return p;
    }
    C_FakeServices m_services;
    C_SHUTTLE m_nav;
};

TEST_F(AbroadIndexTest, MissingFileGivesTheTenDefaultBoxesAndWritesIt) {
    ASSERT_FALSE(std::filesystem::exists(m_sRoot + "/SYSTEM/RT_INDEX.DAT"));
    auto p = pScreen();
    const std::vector<std::string> vDefault = {"1024:JPY", "1024:EUR", "1024:TWD", "1584:SHI", "1584:KOR",
                                               "1584:NAS", "1584:DJI", "1584:SP5", "1584:NKI", "1584:HSI"};
    EXPECT_EQ(vBoxSymbols(*p), vDefault);
    EXPECT_EQ(p->m_iLowerMode, 5);
    EXPECT_EQ(p->m_bRate, 0);
    // The screen is still alive here, so the defaults were written while it was being set up and
    // not by its destructor.
    const T_AbroadIndexSettings t = tFile();
    EXPECT_EQ(vSymbols(t.vBoxes), vDefault);
    EXPECT_EQ(t.iLowerMode, 5);
    // Every default box is one of the server's symbols.
    int iBound = 0;
    for (N_Chart::C_TickChartBox& b : p->m_vBoxes) iBound += b.rData().bIsBound();
    EXPECT_EQ(iBound, 10);
}

TEST_F(AbroadIndexTest, ThreeValidRowsThenSevenTwdAndFaultyRowsGiveNoBox) {
    vWriteFile({{"1584", "DJI"}, {"1584", "HSI"}, {"1024", "EUR"}});
    {
        // The inner scope ends this screen before the next vWriteFile; otherwise its closing write
        // would replace the rows under test.
        auto p = pScreen();
        EXPECT_EQ(vBoxSymbols(*p), (std::vector<std::string>{"1584:DJI", "1584:HSI", "1024:EUR", "1024:TWD", "1024:TWD",
                                                              "1024:TWD", "1024:TWD", "1024:TWD", "1024:TWD",
                                                              "1024:TWD"}));
    }
    // The padding counts the rows read, not the boxes made. Four rows leave 10 - 4 = 6 TWD boxes,
    // and the two faulty rows (an id that is no number, an empty symbol) give none, so the result
    // is 2 + 6 = 8 boxes.
    vWriteFile({{"1584", "DJI"}, {"abc", "HSI"}, {"1584", ""}, {"1024", "EUR"}});
    auto p = pScreen();
    EXPECT_EQ(vBoxSymbols(*p), (std::vector<std::string>{"1584:DJI", "1024:EUR", "1024:TWD", "1024:TWD", "1024:TWD",
                                                          "1024:TWD", "1024:TWD", "1024:TWD"}));
}

TEST_F(AbroadIndexTest, TheFrameStripReadsTheWrittenFile) {
    vWriteFile({{"1584", "NKI"}, {"1024", "JPY"}});
    {
        auto p = pScreen();
        // Changed in memory only: the file still says JPY for this box until the screen is
        // destroyed. KOR in the strip's keys therefore proves the closing write.
        p->m_vBoxes[1].vSetId(T_NameID{1584, "KOR"});
    }  // the screen writes its file when it goes
    // Has to exist before the strip, whose construction alone makes the key requests checked
    // below.
    frametest::C_FakeFrameServices svc;
    N_Frame::C_UserIndexStrip s;
    EXPECT_EQ(svc.m_vWorldKeys, (std::vector<std::string>{"1584:NKI", "1584:KOR", "1024:TWD", "1024:TWD", "1024:TWD",
                                                           "1024:TWD", "1024:TWD", "1024:TWD", "1024:TWD",
                                                           "1024:TWD"}));
}

TEST_F(AbroadIndexTest, TrueEntersRateModeAndTabWritesFalse) {
    vWriteFile({{"1584", "DJI"}}, "TRUE");
    auto p = pScreen();
    EXPECT_EQ(p->m_bRate, 1);
    for (N_Chart::C_TickChartBox& b : p->m_vBoxes) EXPECT_EQ(b.rData().m_bRate, 1);
    EXPECT_NE(p->m_vBoxes[0].rData().tPriceLine().sText.find('%'), std::string::npos);
    EXPECT_EQ(p->iHandleKey(KEY_TAB), -1);
    EXPECT_EQ(p->m_bRate, 0);
    EXPECT_EQ(p->m_vBoxes[0].rData().tPriceLine().sText.find('%'), std::string::npos);
    // Read with the screen still alive, so the Tab key itself saved the new mode.
    EXPECT_EQ(tFile().bRate, 0);
    C_DataSet ds;
    ASSERT_TRUE(C_ScreenSetting::bLoadDataSet(ds, sPath()));
    // The reader returns just a number, so the stored text is checked in the raw cell as well.
    EXPECT_EQ(C_DataSetRow(ds.pFindTable("漲跌(幅)切換設定")).tGetCell("UD/UDRateFlag").sGetString(), "FALSE");
}

TEST_F(AbroadIndexTest, LSteps5To0AndTheFrameTakesItOnReentry) {
    {
        auto p = pScreen();
        EXPECT_EQ(p->m_pFrame->m_iMode, 5);
        // 153 is this screen's own number: the key steps the mode from 5 round to 0 and leaves the
        // screen to be entered again, and it is the new entry that gives the frame its new mode.
        EXPECT_EQ(p->iHandleKey('L'), 153);
    }
    EXPECT_EQ(tFile().iLowerMode, 0);
    auto p = pScreen();
    EXPECT_EQ(p->m_iLowerMode, 0);
    EXPECT_EQ(p->m_pFrame->m_iMode, 0);
    // A known name is turned into its mode, and an unknown one falls back to 5, the same as with
    // no file. The temporary screens end with their statement, so their closing write comes before
    // the next vWriteFile.
    vWriteFile({}, nullptr, "LOWER_NEWS_TIME");
    EXPECT_EQ(pScreen()->m_iLowerMode, 3);
    vWriteFile({}, nullptr, "nonsense");
    EXPECT_EQ(pScreen()->m_iLowerMode, 5);
}

TEST_F(AbroadIndexTest, CursorStaysInsideTheGrid) {
    auto p = pScreen();
    struct T_Step {
        int iKey, iColumn, iRow;
    };
    // Columns run from 0 to 4 and rows from 0 to 1, and the cursor stops at an edge instead of
    // wrapping: a fifth KEY_RIGHT stays at column 4. A box's index is row * 5 + column, so the
    // last step, column 3 in row 0, ends on box 3.
    const T_Step kSteps[] = {{KEY_UP, 0, 0},    {KEY_LEFT, 0, 0},  {KEY_RIGHT, 1, 0}, {KEY_RIGHT, 2, 0},
                             {KEY_RIGHT, 3, 0}, {KEY_RIGHT, 4, 0}, {KEY_RIGHT, 4, 0}, {KEY_DOWN, 4, 1},
                             {KEY_DOWN, 4, 1},  {KEY_LEFT, 3, 1},  {KEY_UP, 3, 0}};
    for (const T_Step& s : kSteps) {
        EXPECT_EQ(p->iHandleKey(s.iKey), -1);
        EXPECT_EQ(p->m_iCursorColumn, s.iColumn) << s.iKey;
        EXPECT_EQ(p->m_iCursorRow, s.iRow) << s.iKey;
    }
    EXPECT_EQ(p->pCursorBox(), &p->m_vBoxes[3]);
}

TEST_F(AbroadIndexTest, EnterSetsTheNavigatorAndQuoteType24) {
    C_ReadWrite_SCREEN rw;
    // A stored type other than 24 is put there first, so that the value kept as the previous one
    // can be told from the one Enter writes.
    ASSERT_TRUE(rw.bSetQuoType(7));
    auto p = pScreen();
    p->iHandleKey(KEY_RIGHT);
    p->iHandleKey(KEY_DOWN);  // box 6: DJI
    EXPECT_EQ(p->iHandleKey(KEY_ENTER), 492);
    EXPECT_EQ(m_nav.GetCurId().sText, "DJI");
    EXPECT_EQ(m_nav.GetCurId().iId, 1584);
    // Enter hands over the whole box list in box order, not just the box under the cursor.
    ASSERT_EQ(m_nav.m_IdList.m_vItems.size(), 10u);
    EXPECT_EQ(m_nav.m_IdList.m_vItems[0].sText, "JPY");
    EXPECT_EQ(m_nav.m_iScreenCode, 492);
    EXPECT_EQ(p->m_iPreviousQuote, 7);
    C_ReadWrite_SCREEN after;
    ASSERT_TRUE(after.bReadSetting());
    EXPECT_EQ(after.iGetQuoType(), 24);
    // This switches the quote type again. By now the stored type is 24, so 24 replaces the 7 kept
    // as the previous type, which the file shows at the end.
    EXPECT_EQ(p->iHandleKey(KEY_F1 + 7), 172);
    EXPECT_EQ(p->iHandleKey(KEY_F1 + 8), 173);
    p.reset();
    EXPECT_EQ(tFile().iPreviousQuote, 24) << "the last switch found type 24 already";
}

TEST_F(AbroadIndexTest, EmptyCellsAreNeverTouched) {
    // Ten rows leave nothing to pad, and nine of them are faulty, so a single box remains in a
    // grid of ten cells.
    vWriteFile({{"1584", "DJI"}, {"x", "y"}, {"x", "y"}, {"x", "y"}, {"x", "y"}, {"x", "y"}, {"x", "y"}, {"x", "y"},
                {"x", "y"}, {"x", "y"}});
    auto p = pScreen();
    ASSERT_EQ(p->m_vBoxes.size(), 1u);
    // The cursor moves by cell, whether or not a box is there, so pCursorBox() can return null and
    // each key that works on a box has to allow for it.
    p->iHandleKey(KEY_RIGHT);
    EXPECT_EQ(p->pCursorBox(), nullptr);
    // With an answer ready, a chooser opened by mistake would show up in m_vChoosers and could
    // change a box.
    m_services.m_sChoice = "HSI";
    for (int k : {int(KEY_ENTER), KEY_F1 + 7, KEY_F1 + 8, KEY_F1 + 9, 512 + 'E'}) EXPECT_EQ(p->iHandleKey(k), -1) << k;
    EXPECT_TRUE(m_services.m_vChoosers.empty());
    EXPECT_EQ(m_nav.GetCurId().sText, "");
    EXPECT_EQ(p->m_vBoxes[0].GetId().sName, "DJI");
}

TEST_F(AbroadIndexTest, EscapeByTheThreeCases) {
    auto p = pScreen();
    EXPECT_EQ(p->iHandleKey(KEY_ESC), 144) << "no settings record";
    C_ReadWrite_SCREEN rw;
    ASSERT_TRUE(rw.bSetQuoType(24));
    EXPECT_EQ(p->iHandleKey(KEY_ESC), 101);
    ASSERT_TRUE(rw.bSetQuoType(1));
    EXPECT_EQ(p->iHandleKey(KEY_ESC), 144);
    // The stored type is still 1, which gave 144 just above, so this flag takes precedence over
    // it.
    m_nav.rClassQuoReturn() = 1;
    EXPECT_EQ(p->iHandleKey(KEY_ESC), 157);
}

TEST_F(AbroadIndexTest, ChooserFollowsTheCtrlROrderAndSetsTheBox) {
    auto p = pScreen();
    // The chooser returns the symbol alone. Box 0 starts as 1024:JPY and ends as 1584:KOR, so the
    // service id has to be looked up from the symbol.
    m_services.m_sChoice = "KOR";
    EXPECT_EQ(p->iHandleKey(KEY_F1 + 9), -1);
    ASSERT_EQ(m_services.m_vChoosers.size(), 1u);
    // The server's table lists every symbol in its universe's order.
    std::string sExpected = "<Menu>";
    for (const C_GlobalMarket::T_Symbol& t : m_market.rGlobal().vSymbols())
        sExpected += "    <Item Return='" + t.sID + "' HotKey=''>" + t.sName + "</Item>";
    sExpected += "</Menu>";
    EXPECT_EQ(m_services.m_vChoosers[0], sExpected);
    EXPECT_EQ(p->m_vBoxes[0].GetId().sName, "KOR");
    EXPECT_TRUE(p->m_vBoxes[0].rData().bIsBound());
    // Read while the screen is alive: a choice is saved at once.
    EXPECT_EQ(vSymbols(tFile().vBoxes)[0], "1584:KOR");
}

TEST_F(AbroadIndexTest, WithoutMappingTblTheKernelsOrderAndATrace) {
    std::filesystem::remove(m_sRoot + "/Mapping.TBL");
    // Capturing has to start before the call below, which writes the line looked for.
    C_TraceCapture trace;
    std::vector<T_NameID> vCollected;
    // The return value is the order the chooser shows and vCollected the order in which the
    // kernels gave the records. Without the mapping file the two are the same.
    const std::vector<T_NameID> v = vAbroadChooserRecords(&vCollected);
    EXPECT_TRUE(trace.bHasLineStarting("[test]找不到Mapping.TBL"));
    EXPECT_EQ(vSymbols(v), vSymbols(vCollected));
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.front().iID, 1584) << "world indexes first";
    EXPECT_EQ(v.back().iID, 1024);
}

// A plain TEST, so the fixture's SetUp with its login does not run. The record passed in is well
// formed and still gives no item, since items need a kernel to look the symbol up in.
TEST(AbroadIndexChooser, NothingIsListedWithoutAKernel) {
    // No kernel: nothing is listed.
    EXPECT_EQ(sAbroadChooserMenu({{1584, "DJI"}}), "<Menu></Menu>");
}

TEST_F(AbroadIndexTest, ChooserItemsEscapeAndCutOnWholeCharacters) {
    // Records with quotes, brackets and ampersands, and one name longer
    // than an item holds, through the kernel as the server would send them.
    std::vector<T_Packet> v;
    C_GlobalMarket::T_Symbol t;
    t.sID = "A&'<";
    t.sName = "道瓊<'&>";
    t.iReference = t.iLast = 100;
    v.push_back(C_GlobalMarket::oStatus(t, 2, 20261217, 20261216));
    t.sID = "LONG";
    t.sName.clear();
    for (int i = 0; i < 40; ++i) t.sName += "國";  // 80 bytes
    v.push_back(C_GlobalMarket::oStatus(t, 2, 20261217, 20261216));
    // The packets have to be played first: the menu call below passes ids and symbols only, and
    // the display names come from the kernel.
    vPlay(v);
    const std::string s = sAbroadChooserMenu({{1584, "A&'<"}, {1584, "LONG"}});
    EXPECT_NE(s.find("<Item Return='A&amp;&apos;&lt;' HotKey=''>道瓊&lt;&apos;&amp;&gt;</Item>"), std::string::npos)
        << s;
    const size_t a = s.find("<Item Return='LONG'");
    ASSERT_NE(a, std::string::npos);
    const size_t e = s.find("</Item>", a);
    ASSERT_NE(e, std::string::npos);
    // The search began at "<Item", so the item's four leading spaces are put back to count towards
    // the 100 bytes; the 7 is the length of "</Item>". Around the name, this item takes 34 bytes
    // in front and 7 behind, which leaves 59, so at most 58 for two-byte characters.
    const std::string sItem = "    " + s.substr(a, e + 7 - a);
    EXPECT_LE(sItem.size(), 100u);
    const std::string sName = sItem.substr(sItem.find('>') + 1, sItem.rfind("</Item>") - sItem.find('>') - 1);
    EXPECT_EQ(sName.size() % 2, 0u) << "whole characters";
    // Keeps the cut from being far too short: with the even length above, the name has at least 42
    // of its 80 bytes.
    EXPECT_GT(sName.size(), 40u);
}

TEST_F(AbroadIndexTest, ReloadNoticeInLowerCaseRebuilds) {
    N_System::N_Channel::C_Channel b;
    // The channel is open before the screen is made and closed only after the loop has ended, so
    // the notice can be sent between the two.
    b.iOpenBroadcaster("需要重新Reload的Kernel");
    auto p = pScreen();
    static const char kText[] = "internationalkernel";
    // sizeof counts the closing zero byte too, so 20 bytes go out for the 19 letters.
    b.iSend(reinterpret_cast<const uint8_t*>(kText), sizeof kText);
    m_pHost->vPost(KEY_ESC);  // left with 144 when the notice went unheard
    EXPECT_EQ(p->iRun(), 153);
    b.vClose();
}

// Each pass runs the trade-report notice step and, after the refresh,
// shows the tracking systems' queued popups.
TEST_F(AbroadIndexTest, TheLoopRunsNoticesAndPopups) {
    auto p = pScreen();
    C_FakeScreenLoop loop(true);
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(p->iRun(), 144);
    EXPECT_EQ(1, loop.m_iPostponed);
    EXPECT_GE(loop.m_iRoutines, 1);
    EXPECT_GE(loop.m_iShown, 1);
}

TEST_F(AbroadIndexTest, LoopRunsKeysAndRefreshesTheBoxes) {
    auto p = pScreen();
    vPlayUntilTraded(2);
    // Both keys are queued before iRun, which does not return until a key ends it. KEY_RIGHT gives
    // -1, which keeps the loop going; 'L' gives 153, which iRun passes on.
    m_pHost->vPost(KEY_RIGHT);
    m_pHost->vPost('L');
    EXPECT_EQ(p->iRun(), 153);
    EXPECT_EQ(p->m_iCursorColumn, 1);
    // The focus box has the white frame, the others none.
    EXPECT_EQ(p->m_vBoxes[1].rData().m_iFrameColor, 15);
    EXPECT_EQ(p->m_vBoxes[0].rData().m_iFrameColor, 0);
    int iDrawn = 0;
    for (N_Chart::C_TickChartBox& b : p->m_vBoxes) iDrawn += b.rData().m_tLastPlot.bDrawn;
    EXPECT_EQ(iDrawn, 10);
}

TEST_F(AbroadIndexTest, MenuListsTheItemsInOrder) {
    auto p = pScreen();
    p->iHandleKey(KEY_F1);
    ASSERT_EQ(m_services.m_vMenus.size(), 1u);
    const std::string& s = m_services.m_vMenus[0];
    // rfind with position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(s.rfind("<Menu>\t<Item Return='ESC'\t\tHotKey='ESC'>返回</Item>", 0), 0u);
    EXPECT_NE(s.find("\t<Item Return='ENTER'\tHotKey='ENTER'>個股走勢圖</Item>\t<Item Return='F8'"), std::string::npos);
    EXPECT_NE(s.find("\t<Item Set='分隔線' />    <Item Return='TAB'\t\tHotKey='TAB'>漲跌/漲跌幅切換</Item>"),
              std::string::npos);
    EXPECT_NE(s.find("    <Item Return='A_F11'\tHotKey='A_F11'>個股新聞</Item>"), std::string::npos);
    EXPECT_LT(s.find("鐵衛主力追蹤系統"), s.find("雪鴞追蹤系統"));
}
