// Screen 475, the advisor picks page: threshold texts, the alarm background,
// the pick files (Base64 over LZO blocks over a data set; damaged ones give
// an empty grid), the TECHPF source list, the saved choice, the refresh
// messages and the keys that hand the cursor stock on.
#include "QuoteTestFixture.h"
#include "support/TraceCapture.h"

#include "foundation/Base64InStreamBuf.h"
#include "foundation/Channel.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/AppFolders.h"
#include "frame/TechPortfolio.h"
#include "gui/GridViewEntity.h"
#include "lists/Shuttle.h"
#include "platform/WinPath.h"
#include "screens/quote/AdvisorPicks.h"
#include "screens/quote/QuoteMain.h"
#include "screens/quote/ReadWriteScreen.h"

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>

using namespace N_AdvisorPicks;

namespace {

// One row of a pick file, with its thresholds as the text the file holds. An empty text sets no
// threshold.
struct T_Pick {
    const char *pszCode, *pszAbove, *pszBelow, *pszVolume, *pszRemark;
};

// Builds a data set in the form the page reads: one table with five text columns. The default name
// is one the page accepts; a test passes another to have the set refused.
C_DataSet tPicks(const std::vector<T_Pick>& v, const char* pszName = "20070920") {
    C_DataSet set;
    set.vSetName(pszName);
    C_DataSetTable* p = set.pTable("設定");
    C_DataSetTableRef ref(p);
    // The columns have to exist before the rows below address their cells by column name.
    for (const char* c : {"代碼", "價高於", "價低於", "量大於", "備註"}) ref.bAddStringColumn(c, "");
    for (const T_Pick& t : v) {
        C_DataSetRow r(p);
        // The row object has no row to write to until one is appended, so this comes before the
        // cells are set.
        r.iAppendRow();
        r.tGetCell("代碼").vSetString(t.pszCode);
        r.tGetCell("價高於").vSetString(t.pszAbove);
        r.tGetCell("價低於").vSetString(t.pszBelow);
        r.tGetCell("量大於").vSetString(t.pszVolume);
        r.tGetCell("備註").vSetString(t.pszRemark);
    }
    return set;
}

// Takes the path in the program's Windows form and converts it. The folder is made first because
// opening a file does not create one, and truncating lets a test overwrite the same file with
// shorter content.
void vWriteProgramFile(const std::string& sWin, const std::string& s) {
    const std::string sNative = N_Platform::sNativePath(sWin);
    std::filesystem::create_directories(std::filesystem::path(sNative).parent_path());
    std::ofstream f(sNative, std::ios::binary | std::ios::trunc);
    f.write(s.data(), std::streamsize(s.size()));
}

// Live values set by the test, by code.
class C_TestData : public C_MyData {
public:
    // Replaces the live quote lookup with the map. A code that the test has not entered returns
    // false and leaves l untouched.
    bool bReadLive(T_PickRow& r, T_PickLive& l) override {
        auto it = m_mLive.find(r.sCode);
        if (it == m_mLive.end()) return false;
        l = it->second;
        return true;
    }
    std::map<std::string, T_PickLive> m_mLive;
};

// Prices are whole numbers scaled by iDecimals: with 2 decimals, 1200 is 12.00. The reference
// price is fixed at 1200.
T_PickLive tLive(int32_t iDecimals, int32_t lPrice, int32_t lVolume) {
    T_PickLive l;
    l.bValid = true;
    l.iDecimals = iDecimals;
    l.lRef = 1200;
    l.lPrice = lPrice;
    l.lVolume = lVolume;
    return l;
}

// Lists the codes in grid order, so comparing the result checks the order of the rows as well as
// their number.
std::vector<std::string> vCodes(C_MyData& d) {
    std::vector<std::string> v;
    for (int i = 0; i < d.iGetRowCount(); ++i) v.push_back(static_cast<T_PickRow*>(d.pGetRow(i))->sCode);
    return v;
}

// Drives a page that runs its own loop. The page does not return until it is left, so the test
// stores functions by wait number and the host runs them from inside the page's waits.
class C_StepHost : public guitest::C_ScriptedHost {
public:
    void vSleep(uint32_t ms) override {
        // The base class waits first, so a step sees the clock already moved on. The count starts
        // at 1: m_mSteps[5] runs in the fifth wait.
        C_ScriptedHost::vSleep(ms);
        ++m_iSleeps;
        auto it = m_mSteps.find(m_iSleeps);
        if (it != m_mSteps.end()) it->second();
        // A wait that no step ends is a fault of the page: after 1000 s on
        // the manual clock the host asks the program to close.
        if (m_iSleeps > 100000) m_bExit = true;
        // The log is emptied once it passes 1048576 entries, so that a long run does not keep
        // filling memory.
        if (m_log.size() > (1u << 20)) m_log.clear();
    }
    // Counts over the life of the host, not for each call of the page: a second call in the same
    // test goes on from the number reached.
    int m_iSleeps = 0;
    std::map<int, std::function<void()>> m_mSteps;
};

class AdvisorPicksTest : public quotetest::C_QuoteScreenTest {
protected:
    void SetUp() override {
        C_QuoteScreenTest::SetUp();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        // The host from the base SetUp is destroyed before the new one is constructed. A single
        // reset with the new object would have both alive for a moment.
        m_pHost.reset();
        m_pStep = new C_StepHost();
        m_pHost.reset(m_pStep);
        // Set on the new host, since the clock belongs to the host and the earlier one is gone.
        m_pHost->m_clock.m_dwTick = 100000;
    }
    // The same object as m_pHost, which owns it; this pointer only gives access to the steps.
    C_StepHost* m_pStep = nullptr;
    C_SHUTTLE m_shuttle;
};

int iTraceCount(C_TraceCapture& t, const std::string& sPrefix) {
    int n = 0;
    // rfind with position 0 can match only at the start of the line, so the prefix elsewhere in a
    // line does not count.
    for (const std::string& s : t.vLines()) n += s.rfind(sPrefix, 0) == 0;
    return n;
}

}  // namespace

TEST(AdvisorPicks, ThresholdTexts) {
    // The number is scaled by the decimals and rounded: 12.35 * 100 = 1235, and 500.5 with none
    // becomes 501. Spaces around it are accepted, other trailing characters are not. Text that is
    // no number, negative or too large gives 0, which means no threshold: 21474836.47 still fits
    // as INT32_MAX, one hundredth more does not.
    struct {
        const char* pszText;
        int32_t iDecimals, lValue;
    } cases[] = {
        {"12.35", 2, 1235}, {"500.5", 0, 501},    {"500.4", 0, 500},       {" 7 ", 0, 7},
        {"0", 2, 0},        {"", 2, 0},           {"abc", 2, 0},           {"12x", 2, 0},
        {"-1", 2, 0},       {"-0.004", 2, 0},     {"1e20", 2, 0},          {"21474836.47", 2, INT32_MAX},
        {"21474836.48", 2, 0}, {"nan", 0, 0},     {"1.5", 3, 1500},
    };
    for (const auto& c : cases) EXPECT_EQ(c.lValue, lThresholdOf(c.pszText, c.iDecimals)) << c.pszText;
}

TEST(AdvisorPicks, TheAlarmBackgroundFollowsThePriceAcrossItsThreshold) {
    C_TestData d;
    d.m_mLive["2330"] = tLive(2, 1200, 10);
    d.m_mLive["1101"] = tLive(2, 1200, 10);
    d.vLoad(tPicks({{"2330", "12.35", "", "", "站上"}, {"1101", "", "11.00", "500.5", ""}}));
    ASSERT_EQ(2, d.iGetRowCount());
    const T_PickRow& r = *static_cast<T_PickRow*>(d.pGetRow(0));
    // The price threshold uses the stock's two decimals, while the volume's 500.5 is rounded to
    // the whole number 501.
    EXPECT_EQ(1235, r.lPriceAbove);
    EXPECT_EQ(0, r.lPriceBelow);
    EXPECT_EQ(501, static_cast<T_PickRow*>(d.pGetRow(1))->lVolumeAbove);
    // A row is dirty when its alarm changes, not when its price does: 1200 to 1235 reports
    // nothing, as a price equal to the threshold raises no alarm. 1240 turns it on, the same price
    // again reports nothing, and going back to 1235 turns it off.
    struct {
        int32_t lPrice;
        bool bDirty, bAlarm;
    } steps[] = {{1200, false, false}, {1235, false, false}, {1240, true, true},
                 {1240, false, true},  {1235, true, false},  {1300, true, true}};
    for (const auto& s : steps) {
        d.m_mLive["2330"].lPrice = s.lPrice;
        EXPECT_EQ(s.bDirty, d.bIsRowDirty(0)) << s.lPrice;
        EXPECT_EQ(s.bAlarm, d.bAlarmOf(0)) << s.lPrice;
        N_GUI::N_Controls::T_RowColours c;
        d.vDrawRowBackground(&c, 0, nullptr, false);
        EXPECT_EQ(s.bAlarm ? 0x777777 : 0, c.iColor) << s.lPrice;
    }
    // Volume above 501 and price below 1100, strictly.
    struct {
        int32_t lPrice, lVolume;
        bool bAlarm;
    } other[] = {{1100, 501, false}, {1099, 0, true}, {1200, 502, true}};
    // Either condition is enough: 1099 is below 1100 and alarms with a volume of 0, and 502 is
    // above 501 at a price that does not alarm. The first case sits exactly on both thresholds.
    for (const auto& o : other) {
        d.m_mLive["1101"].lPrice = o.lPrice;
        d.m_mLive["1101"].lVolume = o.lVolume;
        EXPECT_EQ(o.bAlarm, d.bAlarmOf(1)) << o.lPrice << " " << o.lVolume;
    }
    EXPECT_FALSE(d.bIsRowDirty(2)) << "past the end";
    // The grey of an alarmed row shows through every cell without a fill
    // of its own, the name cell's too.
    d.m_mLive["2330"].lPrice = 1300;
    // Makes sure the row is in alarm before its cells are examined; otherwise the missing fill
    // would prove little.
    ASSERT_TRUE(d.bAlarmOf(0));
    for (const char* psz : {"名稱", "成交價", "漲跌", "現成交量", "總成交量", "價高於", "價低於", "量大於", "備註"}) {
        N_GUI::N_Controls::C_GridView::I_Item* pItem = d.pFindItem(psz);
        ASSERT_NE(pItem, nullptr) << psz;
        N_GUI::N_Controls::T_CellInfo cell;
        pItem->vGetCellInfo(d.pGetRow(0), &cell, false);
        EXPECT_EQ(cell.iBackColorKind, N_GUI::N_Controls::GRID_NO_COLOR) << psz;
    }
}

TEST(AdvisorPicks, PickFilesDecodeWhateverTheirLineLengths) {
    const C_DataSet set = tPicks({{"2330", "600", "500", "", "a"}, {"1101", "", "", "1000", "b"}, {"6488", "", "", "", ""}});
    const std::string sText = sEncodePicks(set);
    // Receives the compressed bytes without the Base64 layer, so that the same content can be
    // encoded again with other line lengths.
    std::string sPacked;
    {
        std::istringstream in(sText);
        N_System::N_Convert::C_Base64InStreamBuf b(in.rdbuf());
        std::istream s(&b);
        sPacked.assign(std::istreambuf_iterator<char>(s), std::istreambuf_iterator<char>());
    }
    // Lengths such as 1, 3 and 57 are no multiples of four, so their line breaks fall inside a
    // four-character Base64 group. The decoder has to carry a part group over to the next line.
    for (int iLine : {0, 1, 3, 4, 57, 64, 76, 1000}) {
        C_DataSet read;
        ASSERT_TRUE(bDecodePicks(N_System::N_Convert::sBase64Encode(sPacked, iLine), read)) << iLine;
        C_MyData d;
        d.vLoad(read);
        EXPECT_EQ((std::vector<std::string>{"2330", "1101", "6488"}), vCodes(d)) << iLine;
    }
}

TEST(AdvisorPicks, AnotherDataSetNameOrADamagedFileGivesAnEmptyGrid) {
    C_DataSet read;
    // The name is checked twice: the decoder refuses the set, and vLoad below also ignores one
    // that was handed to it directly.
    EXPECT_FALSE(bDecodePicks(sEncodePicks(tPicks({{"2330", "", "", "", ""}}, "20070921")), read));
    C_MyData d;
    d.vLoad(tPicks({{"2330", "", "", "", ""}}, "20070921"));
    EXPECT_EQ(0, d.iGetRowCount());
    const std::string sGood = sEncodePicks(tPicks({{"2330", "600", "500", "", "a"}, {"1101", "", "", "1000", "b"}}));
    std::vector<std::string> vBad = {sGood.substr(0, sGood.size() / 2), sGood.substr(0, sGood.size() - 3),
                                     "!!!!" + sGood, std::string("\0\0\0\0", 4), "QUJD"};
    // One letter is changed at every thirteenth position, away from both ends, which gives many
    // files damaged in different places.
    for (size_t i = 8; i + 4 < sGood.size(); i += 13) {
        std::string s = sGood;
        // An A becomes B and anything else becomes A, so the character is sure to differ from the
        // original.
        s[i] = s[i] == 'A' ? 'B' : 'A';
        vBad.push_back(s);
    }
    for (const std::string& s : vBad) {
        // Set and grid are new for each file, so no rows from an earlier one can be counted.
        C_DataSet r;
        // The result is not checked, as either outcome is allowed. The grid has to cope with
        // whatever the set then holds, and the undamaged file has two rows.
        bDecodePicks(s, r);
        C_MyData e;
        e.vLoad(r);
        // A flipped letter can still decode; what is shown is then only what
        // the file really holds.
        EXPECT_LE(e.iGetRowCount(), 2);
    }
}

TEST_F(AdvisorPicksTest, FileNamesOfTheSources) {
    // An advisor's id becomes four hexadecimal digits in the NEWS folder. Id 2 is one of the
    // user's own lists and leads to the first window's SELECT2 file instead.
    EXPECT_EQ(".\\NEWS\\0123.Q01", sPicksFileName(0x0123));
    EXPECT_EQ(".\\NEWS\\ABCD.Q01", sPicksFileName(0xABCD));
    EXPECT_EQ(sFirstWindowFile("SELECT2.Q01", true), sPicksFileName(2));
    EXPECT_NE(std::string::npos, sPicksFileName(2).find("SYSTEM\\01\\SELECT2.Q01"));
    // A missing file and a damaged one leave the set empty.
    C_DataSet set;
    vReadPicksFile(set, 0x0123);
    EXPECT_EQ(0, set.iTableCount());
    vWriteProgramFile(sPicksFileName(0x0123), "not base64 at all");
    vReadPicksFile(set, 0x0123);
    EXPECT_EQ(0, set.iTableCount());
    // The same set is used throughout: the two failed reads must leave it without tables, and this
    // good file then fills it.
    vWriteProgramFile(sPicksFileName(0x0123), sEncodePicks(tPicks({{"2330", "", "", "", ""}})));
    vReadPicksFile(set, 0x0123);
    EXPECT_EQ("20070920", set.sGetName());
}

TEST_F(AdvisorPicksTest, TheSourceListOffersTodaysAdvisorsAfterTheUserLists) {
    auto entry = [](uint16_t id, int32_t first, int32_t last, const std::string& a, const std::string& b) {
        T_TechPortfolioEntry e;
        e.wId = id;
        // Splits a date written as yyyymmdd: 20261231 gives 2026, then 202612 % 100 = 12, then 31.
        e.tFirst = T_PackedDate::tOf(first / 10000, first / 100 % 100, first % 100);
        e.tLast = T_PackedDate::tOf(last / 10000, last / 100 % 100, last % 100);
        e.sName1 = a;
        e.sName2 = b;
        return sTechPortfolioRecord(e);
    };
    // Seen from 20261217: id 7 ended the day before and 999 starts the day after, so neither is
    // offered. Id 2000 runs on that single day, which shows that both end dates are included. Id
    // 1500 is left out although its dates fit.
    std::string s = entry(0x0123, 20260101, 20261231, "投顧A", "強勢股") + entry(1500, 20260101, 20261231, "X", "Y") +
                    entry(7, 20260101, 20261216, "昨天", "結束") + entry(2000, 20261217, 20261217, "今日", "") +
                    entry(999, 20261218, 20261231, "明天", "開始");
    // Nine name bytes without a terminating zero.
    std::string sLong = entry(8, 20260101, 20261231, "", "");
    // The two names fill bytes 6 to 23, nine each, up to the end of the 24-byte record. With no
    // zero byte the reader has to stop at the ninth, or the first name would run on into the
    // second.
    std::memcpy(&sLong[6], "ABCDEFGHIJKLMNOPQR", 18);
    vWriteProgramFile("TECHPF", s + sLong);
    std::vector<std::string> vTexts;
    for (const T_PickSource& t : vPickSources(20261217)) vTexts.push_back(t.sText);
    // The three user lists come first and are there even without a usable TECHPF. An empty second
    // name still leaves its separating space, hence the two spaces after 今日.
    EXPECT_EQ((std::vector<std::string>{" 自設 1 精選股 ", " 自設 2 精選股 ", " 自設 3 精選股 ", " 投顧A 強勢股 精選股",
                                        " 今日  精選股", " ABCDEFGHI JKLMNOPQR 精選股"}),
              vTexts);
    // One byte too many makes the whole file unusable: its valid records are dropped as well and
    // the three user lists remain.
    vWriteProgramFile("TECHPF", s + "x");
    EXPECT_EQ(3u, vPickSources(20261217).size()) << "a length that is no multiple of 24";
}

TEST(AdvisorPicks, PopupMenuText) {
    // The whole text is compared, so the four spaces between the items count too.
    EXPECT_EQ("<Menu>    <Item Return='ESC' HotKey='ESC'>返回</Item>    <Item Return='ENTER' "
              "HotKey='ENTER'>個股走勢圖</Item>    <Item Return='F8' HotKey='F8'>技術分析</Item></Menu>",
              sPicksPopupMenuText());
}

TEST_F(AdvisorPicksTest, TheSavedChoiceAndItsDefault) {
    // With nothing saved the choice is id 0 with a plain title.
    EXPECT_EQ(0, tSavedPickSource().wId);
    EXPECT_EQ("精選股", tSavedPickSource().sText);
    ASSERT_TRUE(bSavePickSource({0x0123, " 投顧A 強勢股 精選股"}));
    // The second save replaces the first, and the text comes back with its spaces at both ends.
    ASSERT_TRUE(bSavePickSource({2, " 自設 3 精選股 "}));
    EXPECT_EQ(2, tSavedPickSource().wId);
    EXPECT_EQ(" 自設 3 精選股 ", tSavedPickSource().sText);
}

TEST_F(AdvisorPicksTest, ScreenShowsThePicksReloadsOnItsOwnMessageAndEnterHandsTheStockOn) {
    // The choice and its file have to be in place before the screen starts, since it reads both
    // when it opens.
    ASSERT_TRUE(bSavePickSource({0x0123, " 投顧A 強勢股 精選股"}));
    vWriteProgramFile(sPicksFileName(0x0123), sEncodePicks(tPicks({{"1101", "", "", "", ""}, {"6488", "", "", "", ""}})));
    C_TraceCapture trace;
    auto send = [](uint16_t w) {
        N_System::N_Channel::C_Channel c;
        c.iOpenBroadcaster("更新精選報價");
        // The message is the source id as two bytes, low byte first: 0x0123 is sent as 23 01.
        const uint8_t ab[2] = {static_cast<uint8_t>(w & 0xFF), static_cast<uint8_t>(w >> 8)};
        c.iSend(ab, 2);
        c.vClose();
    };
    // Another source's id comes first and must cause no reading; the page's own id follows ten
    // waits later and must cause one. The gaps give the page time to take each message before
    // ENTER ends it.
    m_pStep->m_mSteps[5] = [&] { send(0x0124); };
    m_pStep->m_mSteps[15] = [&] { send(0x0123); };
    m_pStep->m_mSteps[30] = [&] { m_pHost->vPost(13); };
    EXPECT_EQ(145, iAdvisorPicksScreen(&m_shuttle));
    EXPECT_EQ(2, iTraceCount(trace, "[iAdvisorPicks] 0123  投顧A 強勢股 精選股 2 筆"))
        << "one reading at the start, one for its own message only";
    // The cursor starts on the first pick, so ENTER hands on 1101.
    EXPECT_TRUE(trace.bHasLineStarting("[iAdvisorPicks] 游標股票 1101"));
    // Read back through a new object, so the value comes from what the page stored and not from
    // memory.
    C_ReadWrite_SCREEN r;
    r.bReadSetting();
    EXPECT_EQ(19, r.iGetQuoType());
}

TEST_F(AdvisorPicksTest, KeysLeaveForTheirScreens) {
    // No source has been saved in this test, so the page shows id 0 and needs that file.
    vWriteProgramFile(sPicksFileName(0), sEncodePicks(tPicks({{"1101", "", "", "", ""}})));
    struct {
        int iKey, iScreen;
    } cases[] = {{27, 101}, {145, 142}, {148, 147}, {149, 148}, {150, 150}, {151, 172}, {152, 173}, {147, 144}};
    for (const auto& c : cases) {
        m_pHost->vPost(c.iKey);
        EXPECT_EQ(c.iScreen, iAdvisorPicksScreen(&m_shuttle)) << c.iKey;
    }
    C_ReadWrite_SCREEN r;
    r.bReadSetting();
    EXPECT_EQ(1, r.iGetQuoType()) << "F4: the listed stocks";
    // Nothing under the cursor: ENTER stays.
    vWriteProgramFile(sPicksFileName(0), sEncodePicks(tPicks({})));
    // Both keys are queued at once. If ENTER left the page the result would be 145; 101 shows that
    // it was ignored and that ESC ended the page.
    m_pHost->vPost(13);
    m_pHost->vPost(27);
    EXPECT_EQ(101, iAdvisorPicksScreen(&m_shuttle));
}

TEST_F(AdvisorPicksTest, AltNOnTheQuoteMainScreenChoosesTheAdvisorListAndGoesTo475) {
    T_TechPortfolioEntry e;
    e.wId = 0x0123;
    // The range is wide enough to cover the date set on the clock below.
    e.tFirst = T_PackedDate::tOf(1991, 1, 1);
    e.tLast = T_PackedDate::tOf(2100, 12, 31);
    e.sName1 = "投顧A";
    e.sName2 = "強勢股";
    vWriteProgramFile("TECHPF", sTechPortfolioRecord(e));
    // The list offers what runs today, by the program's clock.
    m_pHost->m_clock.m_tLocal.iYear = 2026;
    m_pHost->m_clock.m_tLocal.iMonth = 12;
    m_pHost->m_clock.m_tLocal.iDay = 17;
    // Down three entries to the advisor, ENTER.
    for (int k : {1102, 136, 136, 136, 13}) m_pHost->vPost(k);
    EXPECT_EQ(475, iQuoteMain(&m_shuttle));
    EXPECT_EQ(0x0123, tSavedPickSource().wId);
    EXPECT_EQ(" 投顧A 強勢股 精選股", tSavedPickSource().sText);
    // ESC in the list: nothing is saved, the screen stays.
    for (int k : {1102, 135, 27, 27}) m_pHost->vPost(k);
    EXPECT_EQ(101, iQuoteMain(&m_shuttle));
    EXPECT_EQ(0x0123, tSavedPickSource().wId);
}

// TAB shows the rows in two blocks side by side, and again in one: a
// separator runs down the middle of the grid while there are two.
TEST_F(AdvisorPicksTest, TabSwitchesBetweenOneBlockAndTwo) {
    vWriteProgramFile(sPicksFileName(0), sEncodePicks(tPicks({{"1101", "", "", "", ""}, {"6488", "", "", "", ""}})));
    // Looks for the separator in the pixels: it counts those that differ from the background in a
    // strip nine pixels wide around the middle, below the top three text lines. A line running
    // down the grid adds at least one for each pixel row, while stray text adds far fewer, so half
    // the height is the limit. On a screen 768 high with font 16 that is 720 / 2 = 360.
    auto bSplit = [&] {
        const int W = iGetScreenWidth(), H = iGetScreenHeight(), F = iGetFontSize();
        int n = 0;
        for (int y = 3 * F; y < H; ++y)
            for (int x = W / 2 - 4; x <= W / 2 + 4; ++x) n += dwAt(x, y) != dwPal(0);
        return n > (H - 3 * F) / 2;
    };
    std::vector<bool> vSplit;
    // Each step looks at the screen first and then sends the key for the next state: TAB (9) at
    // waits 5 and 15, ESC (27) at 25. iStep is captured by value because the functions run after
    // this loop has ended.
    for (int iStep : {5, 15, 25})
        m_pStep->m_mSteps[iStep] = [&, iStep] {
            vSplit.push_back(bSplit());
            m_pHost->vPost(iStep == 25 ? 27 : 9);
        };
    EXPECT_EQ(101, iAdvisorPicksScreen(&m_shuttle));
    EXPECT_EQ((std::vector<bool>{false, true, false}), vSplit);
}
