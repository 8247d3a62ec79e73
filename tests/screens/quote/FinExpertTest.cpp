// The expert picks: the month arithmetic, the ten conditions over hand-made
// records, the records built from the database rows (margins, a repeated
// period key, the spinner), the cache that only the first block fills, the
// condition tabs, the stored condition and the save as a potential group.
#include "QuoteTestFixture.h"
#include "gui/Application.h"

#include "display/DisplayServices.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "lists/Shuttle.h"
#include "lists/StockListFile.h"
#include "screens/quote/FinExpert.h"
#include "screens/quote/ReadWriteScreen.h"

#include <atomic>
#include <thread>
#include <utility>

using namespace N_Quote;
using quotetest::C_QuoteScreenTest;

namespace {

using T_Months = std::vector<std::pair<int32_t, int32_t>>;
using T_Quarters = std::vector<T_ExpertQuarter>;

// Months are plain yyyymm keys, so a repeated month keeps its last value. Quarters are listed
// oldest first and the last one is the newest.
T_ExpertRecord tRecord(const T_Months& vMonths, const T_Quarters& vQuarters = {}) {
    T_ExpertRecord r;
    for (const auto& [ym, v] : vMonths) r.mMonths[ym] = v;
    // The keys simply count up and don't roll over into the next year: a fifth quarter gets 20205.
    // They order the quarters in the map and are not calendar quarters.
    int32_t k = 20201;
    for (const T_ExpertQuarter& q : vQuarters) r.mQuarters[k++] = q;
    return r;
}

// Twelve months of 2023 at 100, then the given months of 2024.
T_Months vYearOf100(const T_Months& v2024) {
    // With a base of 100, a 2024 value minus 100 is its growth over the year before in percent:
    // 112 in 202412 against 100 in 202312 is 12%.
    T_Months v;
    for (int m = 1; m <= 12; ++m) v.emplace_back(202300 + m, 100);
    v.insert(v.end(), v2024.begin(), v2024.end());
    return v;
}

// The months are yyyymm numbers, so a plain minus one would turn 202401 into 202400. The cases
// cross a year end twice, once over the turn of the century; going back a year keeps the month.
TEST(FinExpertMonths, ThePreviousMonthOfJanuaryIsDecemberOfTheYearBefore) {
    const std::pair<int32_t, int32_t> cases[] = {{202401, 202312}, {202402, 202401}, {202312, 202311}, {200001, 199912}};
    for (const auto& [ym, want] : cases) EXPECT_EQ(want, iPreviousMonth(ym)) << ym;
    EXPECT_EQ(202301, iYearEarlier(202401));
}

// Months are compared strictly. For a newest month of 202405 the year-high window starts at
// 202306, so the 500 in 202305 doesn't count, while an equal 100 in 202306 fails the condition.
// Growths are named newest first: 12, 8, 4 passes condition 1 and 12, 8, 8 does not. Three
// month-on-month rises need four months in a row, so the gap before 202405 fails condition 3. At
// condition 5 a rise of exactly 5% is too little.
TEST(FinExpertConditions, EachConditionOverItsRecords) {
    struct Case {
        const char* pszWhat;
        // The cases for 10 and -1 use a record that meets condition 0, so their false comes from
        // the index and not from the data.
        int32_t iCondition;
        // A quarter is written as {A, B, C}: earnings per share, gross margin and operating
        // margin, both margins as fractions. The cases for conditions 0 to 5 fill months alone,
        // those for 6 to 9 quarters alone.
        T_ExpertRecord r;
        bool bWant;
    } cases[] = {
        {"營高Y1 without months", 0, tRecord({}), false},
        {"營高Y1 one month", 0, tRecord({{202405, 7}}), true},
        {"營高Y1 above the eleven months before", 0, tRecord({{202305, 500}, {202306, 90}, {202404, 99}, {202405, 100}}), true},
        {"營高Y1 equal to a month in the window", 0, tRecord({{202306, 100}, {202405, 100}}), false},
        {"營升Y3 growths 12, 8, 4", 1, tRecord(vYearOf100({{202410, 104}, {202411, 108}, {202412, 112}})), true},
        {"營升Y3 growths 12, 8, 8", 1, tRecord(vYearOf100({{202410, 108}, {202411, 108}, {202412, 112}})), false},
        {"營升Y3 below 1%", 1, tRecord(vYearOf100({{202410, 100}, {202411, 108}, {202412, 112}})), false},
        {"營增Y3 6, 6, 6", 2, tRecord(vYearOf100({{202410, 106}, {202411, 106}, {202412, 106}})), true},
        {"營增Y3 6, 6, 4", 2, tRecord(vYearOf100({{202410, 104}, {202411, 106}, {202412, 106}})), false},
        {"營增Y3 a month without the year before", 2, tRecord({{202311, 100}, {202312, 100}, {202411, 106}, {202412, 106}}), false},
        {"營增M3 over a January", 3, tRecord({{202311, 100}, {202312, 102}, {202401, 104}, {202402, 106}}), true},
        {"營增M3 a gap before the third month", 3, tRecord({{202401, 100}, {202402, 102}, {202405, 104}, {202406, 106}, {202407, 108}}), false},
        {"營增M3 equal months", 3, tRecord({{202401, 100}, {202402, 100}, {202403, 102}, {202404, 104}}), false},
        {"營YM3 both", 4, tRecord(vYearOf100({{202409, 108}, {202410, 110}, {202411, 112}, {202412, 114}})), true},
        {"營YM3 YoY only", 4, tRecord(vYearOf100({{202409, 110}, {202410, 110}, {202411, 110}, {202412, 110}})), false},
        {"營收增 6% over both", 5, tRecord({{202312, 100}, {202411, 100}, {202412, 106}}), true},
        {"營收增 exactly 5%", 5, tRecord({{202312, 100}, {202411, 100}, {202412, 105}}), false},
        {"營收增 newest 0", 5, tRecord({{202312, -100}, {202411, -100}, {202412, 0}}), false},
        {"營收增 over zero values", 5, tRecord({{202312, 0}, {202411, 0}, {202412, 10}}), true},
        {"EPS Y1 four quarters", 6, tRecord({}, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}), false},
        {"EPS Y1 five quarters", 6, tRecord({}, {{9, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}), true},
        {"EPS Y1 equal to an earlier quarter", 6, tRecord({}, {{1, 0, 0}, {4, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}), false},
        {"EPS增2 rising", 7, tRecord({}, {{-3, 0, 0}, {-2, 0, 0}, {1, 0, 0}}), true},
        {"EPS增2 newest not positive", 7, tRecord({}, {{-3, 0, 0}, {-2, 0, 0}, {-1, 0, 0}}), false},
        {"EPS增2 two quarters", 7, tRecord({}, {{1, 0, 0}, {2, 0, 0}}), false},
        {"三率增 all rose", 8, tRecord({}, {{1, .2, .1}, {2, .3, .2}}), true},
        {"三率增 previous C of 0", 8, tRecord({}, {{1, .2, 0}, {2, .3, .2}}), false},
        {"三率增 one margin equal", 8, tRecord({}, {{1, .2, .1}, {2, .2, .2}}), false},
        {"虧轉盈", 9, tRecord({}, {{-1, 0, 0}, {1, 0, .1}}), true},
        {"虧轉盈 operating loss", 9, tRecord({}, {{-1, 0, 0}, {1, 0, 0}}), false},
        {"虧轉盈 previous profit", 9, tRecord({}, {{1, 0, 0}, {2, 0, .1}}), false},
        {"condition above 9", 10, tRecord({{202405, 7}}), false},
        {"negative condition", -1, tRecord({{202405, 7}}), false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.bWant, bMeetsExpertCondition(c.r, c.iCondition)) << c.pszWhat;
}

// The database rows the records are made from; counts its opens.
class C_FakeFundamentals : public I_ExpertFundamentals {
public:
    // The flag is copied when the fake is made, so changing the fixture's m_bOpen affects the next
    // fake and not one already handed out.
    explicit C_FakeFundamentals(bool bOpen) : m_bOpen(bOpen) {}
    bool bIsOpen() const override { return m_bOpen; }
    int iGetFinSold(std::map<std::string, std::vector<T_ExpertMonthRow>>& m) override {
        // 202402 comes twice on purpose: 110 has to stay and 999 has to be dropped. The return
        // value is the number of rows, the repeated one included.
        m["1101"] = {{202401, 100}, {202402, 110}, {202402, 999}};
        return 3;
    }
    int iGetIncomeStatCSIN(std::map<std::string, std::vector<T_ExpertQuarterRow>>& m) override {
        T_ExpertQuarterRow q;
        // Gives a gross margin of (200 - 150) / 200 = 0.25 and an operating margin of 20 / 200 =
        // 0.1.
        q.sQuarter = 20241;
        q.ad[0] = 200;   // revenue
        q.ad[1] = 150;   // cost
        q.ad[4] = 20;    // operating income
        q.ad[10] = 1.5;  // earnings per share
        T_ExpertQuarterRow z;
        z.sQuarter = 20242;
        // This quarter sets no revenue, so there is nothing to divide by and its margins are
        // expected to be 0. The loss after a profit also keeps 1101 out of condition 9, which
        // needs the opposite turn.
        z.ad[10] = -0.5;
        m["1101"] = {q, z};
        return 2;
    }
    bool m_bOpen;
};

// The status box's texts.
class C_StatusTexts : public I_DisplayServices {
public:
    // The object registers itself for as long as it lives, and the destructor sets the service to
    // null instead of restoring an earlier one. Two of them must therefore not overlap.
    C_StatusTexts() { vSetDisplayServices(this); }
    ~C_StatusTexts() override { vSetDisplayServices(nullptr); }
    std::string sVersionText() override { return "TWQ"; }
    bool bLanEdition() override { return false; }
    bool bLanClientNode() override { return false; }
    bool bLanDataServer() override { return false; }
    std::string sNodeId() override { return ""; }
    std::string sSupportPhone() override { return ""; }
    int iBoxPattern() override { return 1; }
    void vReadConnectionFacts(T_ConnectionFacts&) override {}
    int iSessionState() override { return -1; }
    void vSetNameTableRepair(bool) override {}
    // Keeps the texts in the order shown, so a test can check both their number and their
    // sequence.
    void vShowStatusBox(const std::string& s) override { m_v.push_back(s); }
    void vShowErrorBox(int, const std::string&) override {}
    bool bSaveUnifiedFont(int, int) override { return false; }
    std::vector<std::string> m_v;
};

// Puts the fake database behind the blocks and starts each test with an empty record cache. The
// cache lives outside the blocks, so records left by one test would otherwise be copied by the
// next one's first block.
class FinExpertTest : public C_QuoteScreenTest {
protected:
    void SetUp() override {
        C_QuoteScreenTest::SetUp();
        vClearExpertCache();
        // The lambda reads m_bOpen when it is called, so a test can close or open the database
        // between two blocks. It holds this, which is why TearDown has to take it out before the
        // fixture is gone.
        vSetExpertFundamentals([this] {
            ++m_iOpens;
            return std::make_unique<C_FakeFundamentals>(m_bOpen);
        });
    }
    void TearDown() override {
        vSetExpertFundamentals(nullptr);
        vClearExpertCache();
        C_QuoteScreenTest::TearDown();
    }
    // Writes the stored condition straight into the settings file, as an earlier visit would have
    // left it. Loading first keeps the other tables of the file. The column and its row are added
    // just when the column is absent, so a second call overwrites row 0 and doesn't append.
    void vStoreTagFlag(int32_t v) {
        C_DataSet set;
        C_ScreenSetting::bLoadSetting(set, C_ReadWrite_SCREEN::kFileName);
        C_DataSetTable* p = set.pTable("專家選(610R05)");
        if (p->pBody()->iFindColumn("TagFlag") < 0) {
            C_DataSetTableRef(p).bAddInt32Column("TagFlag");
            C_DataSetRow(p).iAppendRow();
        }
        C_DataSetRow r(p);
        r.vSeek(0);
        r.tGetCell("TagFlag").vSetInt32(v);
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(set, C_ReadWrite_SCREEN::kFileName));
    }
    // Counts calls of the maker, whether the database it returns is open or closed.
    int m_iOpens = 0;
    bool m_bOpen = true;
    C_SHUTTLE m_shuttle;
    C_ReadWrite_SCREEN m_record;
};

TEST_F(FinExpertTest, RecordsTakeTheFirstRowOfAPeriodAndTheMarginsOfTheRevenue) {
    C_FinExpertQuo b;
    const std::vector<T_StockInfoKeys> v = m_src.m_mKernels["上市"];
    b.vLoadExpertRecords(v);
    // There is one record per key in the order of the keys, also for stocks the database has no
    // rows for; the checks by index below rely on that.
    ASSERT_EQ(v.size(), b.m_vRecords.size());
    EXPECT_TRUE(b.m_bDatabaseRead);
    const T_ExpertRecord& r = b.m_vRecords[0];
    EXPECT_EQ("1101", r.sCode);
    EXPECT_EQ((std::map<int32_t, int32_t>{{202401, 100}, {202402, 110}}), r.mMonths) << "a later row does not replace";
    ASSERT_EQ(2u, r.mQuarters.size());
    EXPECT_DOUBLE_EQ(1.5, r.mQuarters.at(20241).A);
    EXPECT_DOUBLE_EQ(0.25, r.mQuarters.at(20241).B);
    EXPECT_DOUBLE_EQ(0.1, r.mQuarters.at(20241).C);
    EXPECT_EQ(0.0, r.mQuarters.at(20242).B) << "no revenue: no margins";
    EXPECT_EQ(0.0, r.mQuarters.at(20242).C);
    EXPECT_TRUE(b.m_vRecords[1].mMonths.empty()) << "a stock without rows";
}

// The counts fit a frame at stocks 0, 50, 100 and 150 of every 200: 199 stocks show four frames,
// and stock 201 starts the next turn with a fifth.
TEST_F(FinExpertTest, TheSpinnerTurnsOnceEveryTwoHundredStocks) {
    for (const auto& [n, iFrames] : std::vector<std::pair<size_t, int>>{{1, 1}, {199, 4}, {200, 4}, {201, 5}}) {
        C_StatusTexts status;
        C_FinExpertQuo b;
        // Default keys are enough here, because the box follows the number of stocks and not what
        // is found for them.
        b.vLoadExpertRecords(std::vector<T_StockInfoKeys>(n));
        ASSERT_FALSE(status.m_v.empty());
        EXPECT_EQ("讀檔中", status.m_v[0]);
        // The first text is the plain one without a spinner mark, so it is taken off the count.
        EXPECT_EQ(iFrames, static_cast<int>(status.m_v.size()) - 1) << n;
        if (n >= 200) {
            EXPECT_EQ((std::vector<std::string>{"讀檔中  ＼  ", "讀檔中  ｜  ", "讀檔中  ／  ", "讀檔中 －－ "}),
                      std::vector<std::string>(status.m_v.begin() + 1, status.m_v.begin() + 5));
        }
    }
}

TEST_F(FinExpertTest, OnlyTheFirstBlockReadsTheDatabaseAndAClosedOneIsNotKept) {
    m_bOpen = false;
    {
        C_FinExpertQuo b;
        ASSERT_TRUE(b.bInitBlock(&m_shuttle, &m_record, 0));
        EXPECT_FALSE(b.m_bDatabaseRead);
        // Had the empty result of a closed database been cached, later blocks would copy it and
        // never see the rows once the database opens.
        EXPECT_TRUE(vCopyExpertCache().empty()) << "the next block tries again";
    }
    m_bOpen = true;
    // Taken after the closed attempt, which has already called the maker, so the checks below
    // count just the opens from here on.
    const int iBefore = m_iOpens;
    C_FinExpertQuo first;
    ASSERT_TRUE(first.bInitBlock(&m_shuttle, &m_record, 0));
    EXPECT_EQ(iBefore + 1, m_iOpens);
    const std::vector<T_ExpertRecord> v = vCopyExpertCache();
    ASSERT_EQ(7u, v.size()) << "every listed and OTC key";
    EXPECT_EQ("", v[0].sCode) << "ascending code text: the unnamed key first";
    EXPECT_EQ("0050", v[1].sCode);
    EXPECT_EQ("6488", v[6].sCode) << "the OTC kernel after the listed one";
    C_FinExpertQuo second;
    ASSERT_TRUE(second.bInitBlock(&m_shuttle, &m_record, 1));
    EXPECT_EQ(iBefore + 1, m_iOpens) << "the second block copies the cache";
    EXPECT_EQ(v.size(), second.m_vRecords.size());
    // 1101's one month is a year high: condition 0 lists it alone.
    EXPECT_EQ((std::vector<std::string>{"1101"}), vCodes(second));
    // The cache holds the seven records by now, so another offer is turned down.
    EXPECT_FALSE(bStoreExpertCache({}));
}

TEST_F(FinExpertTest, TwoScreensFillingTheCacheAtOnceStoreOnlyTheFirstList) {
    // Two blocks that read the database at the same time both offer their
    // list: one is kept whole, never a mix and never the later one over it.
    for (int round = 0; round < 50; ++round) {
        // Without this the list of the round before would still be there, both offers would be
        // refused and bA would equal bB.
        vClearExpertCache();
        // The lists differ in length and in code, so a mix of the two shows up either in the size
        // or in one of the codes.
        std::vector<T_ExpertRecord> a(1), b(2);
        a[0].sCode = "A";
        b[0].sCode = b[1].sCode = "B";
        // A starting gate: each thread counts itself in and waits until both have arrived, which
        // makes the two store calls likely to overlap.
        std::atomic<int> iReady{0};
        bool bA = false, bB = false;
        auto run = [&iReady](const std::vector<T_ExpertRecord>& v, bool& bStored) {
            ++iReady;
            while (iReady.load() < 2) std::this_thread::yield();
            bStored = bStoreExpertCache(v);
        };
        // std::thread copies its arguments, so the flags need std::ref for the results to reach
        // this scope. Each flag is written by one thread and read after the joins.
        std::thread ta(run, std::cref(a), std::ref(bA)), tb(run, std::cref(b), std::ref(bB));
        ta.join();
        tb.join();
        ASSERT_NE(bA, bB) << "exactly one list is stored, round " << round;
        const std::vector<T_ExpertRecord> v = vCopyExpertCache();
        ASSERT_EQ(bA ? 1u : 2u, v.size());
        for (const T_ExpertRecord& r : v) EXPECT_EQ(bA ? "A" : "B", r.sCode);
    }
}

TEST_F(FinExpertTest, ControlTabTurnsFromTheLastConditionToTheFirst) {
    C_FinExpertQuo b;
    ASSERT_TRUE(b.bInitBlock(&m_shuttle, &m_record, 0));
    b.vSetupTabs();
    ASSERT_EQ(10u, b.m_oTabs.m_vTabs.size());
    EXPECT_EQ("營高Y1", b.m_oTabs.m_vTabs[0]->sTitle);
    EXPECT_EQ("虧轉盈", b.m_oTabs.m_vTabs[9]->sTitle);
    // Condition 9 wants a loss followed by a profit. The earnings of 1101 go from 1.5 to -0.5, so
    // the grid is empty before the turn to condition 0 fills it again.
    b.vChangeCondition(9);
    EXPECT_TRUE(vCodes(b).empty());
    b.vNextQuoteTab();
    EXPECT_EQ(0, b.m_iCondition);
    // 1101 is listed because 110 in 202402 is above the 100 of 202401; the other stocks have no
    // months and can't meet the condition.
    EXPECT_EQ((std::vector<std::string>{"1101"}), vCodes(b));
    b.vNextQuoteTab();
    EXPECT_EQ(1, b.m_iCondition);
}

TEST_F(FinExpertTest, TheConditionStripHandsTheFocusToTheGrid) {
    N_GUI::C_Application app;
    C_FinExpertQuo b;
    ASSERT_TRUE(b.bInitBlock(&m_shuttle, &m_record, 0));
    b.vSetupTabs();
    app.vAddControl(&b);
    // The focus is given to the strip itself, yet it has to end on the grid, with the strip's own
    // flag cleared.
    b.m_oTabs.vSetFocus(true);
    EXPECT_EQ(app.m_pFocus, &b.m_oGrid);
    EXPECT_EQ(b.m_oTabs.m_bFocus, 0);
    // The block is declared after the application and is destroyed first, so it is taken out
    // before the application is left with a pointer to it.
    app.vRemoveControl(&b);
}

TEST_F(FinExpertTest, TheStoredConditionIsTakenOnlyFromTheStrip) {
    // Pairs of stored value and expected condition. A 3 is taken; a 0 leaves the block's own 2 in
    // place; 12 and -1 lie outside the ten tabs and give 0.
    for (const auto& [iStored, iWant] : std::vector<std::pair<int32_t, int32_t>>{{3, 3}, {0, 2}, {12, 0}, {-1, 0}}) {
        vStoreTagFlag(iStored);
        C_FinExpertQuo b;
        // Starts at 2 so that a stored value that is ignored can be told from one that resets the
        // condition to 0.
        b.m_iCondition = 2;
        ASSERT_TRUE(b.bInitBlock(&m_shuttle, &m_record, 0));
        b.vLoadSettingValues();
        EXPECT_EQ(iWant, b.m_iCondition) << iStored;
    }
    // The way back: a 7 saved by one block must reach a fresh one, replacing the -1 left by the
    // loop above.
    C_FinExpertQuo b;
    ASSERT_TRUE(b.bInitBlock(&m_shuttle, &m_record, 0));
    b.m_iCondition = 7;
    b.vSaveSettingValues();
    C_FinExpertQuo c;
    ASSERT_TRUE(c.bInitBlock(&m_shuttle, &m_record, 0));
    c.vLoadSettingValues();
    EXPECT_EQ(7, c.m_iCondition);
}

TEST_F(FinExpertTest, SavingToGroupThreeWritesItsOwnListAndKeepsTheOthers) {
    C_StockListFile other;
    other.m_sListName = "FS_STK.DAT";
    // Group 0 gets an OTC key first, so a save that went to the wrong list would be noticed.
    other.vSetGroupKeys({m_src.m_mKernels["上櫃"][0]});
    ASSERT_TRUE(other.bSave("FS_STK.DAT"));
    C_FinExpertQuo b;
    ASSERT_TRUE(b.bInitBlock(&m_shuttle, &m_record, 0));
    ASSERT_EQ(1u, b.m_vShown.size());
    // The keys are posted before the call because the dialog takes them while iSaveRowsToGroup
    // runs. Groups count from 0, so the fourth row is group 3 and its file is FS_STK03.dat; 13 is
    // Enter.
    m_pHost->vPost('4');   // the fourth row: group 3
    m_pHost->vPost(13);
    EXPECT_EQ(144, b.iSaveRowsToGroup());
    C_StockListFile three, zero;
    ASSERT_TRUE(three.bLoad(-1, "FS_STK03.dat"));
    EXPECT_EQ(b.m_vShown, three.m_vKeys);
    ASSERT_TRUE(zero.bLoad(-1, "FS_STK.DAT"));
    EXPECT_EQ(1u, zero.m_vKeys.size()) << "group 0 is kept";
    // Escape leaves the dialog. The return value is 144 for a save and a cancel alike, so it can't
    // tell them apart; the proof of the save is the list loaded above.
    m_pHost->vPost(27);
    EXPECT_EQ(144, b.iSaveRowsToGroup()) << "a cancelled dialog";
}

}  // namespace
