// Printing a range of the depository holdings table: the range dialog, the
// page header, the paired ranks of the body, the stop on ESC and the
// printer stand-in's pages, into a recording print backend.
#include "support/GuiTestScreen.h"
#include "support/StatTableFixture.h"

#include "display/LinePrinter.h"
#include "screens/statistics/TablePrinter.h"

#include <algorithm>
#include <functional>

using namespace stattest;

namespace {

// The constructor installs this object as the print backend and the destructor takes it out again,
// so one held as a fixture member serves a single test.
class C_RecordingPrinter : public I_PrintBackend {
public:
    C_RecordingPrinter() { vSetPrintBackend(this); }
    ~C_RecordingPrinter() override { vSetPrintBackend(nullptr); }
    bool bStartJob(const std::string& s) override {
        m_vLog.push_back("job " + s);
        // The job is logged before the answer, so a refused job still leaves its "job" entry.
        return m_bPrinter;
    }
    void vStartPage() override { m_vLog.push_back("page"); }
    void vTextOut(int x, int y, const std::string& s) override {
        // m_vText and m_vAt grow together: entry i of one is the position or text of entry i of
        // the other.
        m_vText.push_back(s);
        m_vAt.emplace_back(x, y);
        // Called after the line is recorded, so a callback that posts a key acts on a line already
        // counted.
        if (m_fnOnText) m_fnOnText(s);
    }
    void vEndPage() override { m_vLog.push_back("end page"); }
    void vEndJob() override { m_vLog.push_back("end job"); }
    int iPageWidth() override { return 2480; }
    int iPageHeight() override { return m_iHeight; }
    int iResolution() override { return 300; }

    bool m_bPrinter = true;
    // The default is A4 at 300 dpi; a test lowers it to force an early page break.
    int m_iHeight = 3508;
    std::vector<std::string> m_vLog, m_vText;
    std::vector<std::pair<int, int>> m_vAt;
    std::function<void(const std::string&)> m_fnOnText;
};

constexpr int kPrintStocks = 300;
// Days counted from 1970-01-01. The page shows them in the Republic calendar, so 2024 - 1911 gives
// year 113.
constexpr int32_t kDay0105 = 19727, kDay0112 = 19734;  // 2024-01-05 and 2024-01-12

class TablePrinterTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        // Both vectors get their final size before c_str() is taken below. Growing them later
        // would move the strings and leave the pointers in v dangling.
        m_vCodes.resize(kPrintStocks);
        m_vNames.resize(kPrintStocks);
        std::vector<T_Stock> v;
        for (int i = 0; i < kPrintStocks; ++i) {
            m_vCodes[size_t(i)] = std::to_string(1000 + i);
            m_vNames[size_t(i)] = "S" + std::to_string(1000 + i);
            v.push_back({0, static_cast<uint16_t>(i + 1), m_vCodes[size_t(i)].c_str(), m_vNames[size_t(i)].c_str()});
        }
        vInstallNames(v);
        // Row i carries the one-based commodity index i + 1, holdings 1000 + i, a ratio in
        // hundredths of a percent and the change i - 150. Row 295 prints as S1295, 1295, 295.00%
        // and 145.
        for (int i = 0; i < kPrintStocks; ++i)
            m_vRows.push_back({static_cast<uint16_t>(i + 1), 1000 + i, 100 * i, i - 150});
        // Ranked from the last element to the first.
        for (int i = kPrintStocks - 1; i >= 0; --i) m_vSort.push_back(i);
    }
    // The names go first, while m_vCodes and m_vNames, which they were installed from, are still
    // alive.
    void TearDown() override {
        vDropNames();
        C_GuiScreenTest::TearDown();
    }
    void vKeys(std::initializer_list<int> l) {
        for (int k : l) m_pHost->vPost(k);
    }
    // The rank lines of the body.
    std::vector<std::string> vBody() const {
        // Body lines are picked by shape. The five blanks before the bar rule out the frame of the
        // title, which has four, and the rules, which have no such bar; the heading row has both
        // length and bar, and is dropped for its 股.
        std::vector<std::string> v;
        for (const std::string& s : m_printer.m_vText)
            if (s.size() > 60 && s.find("     │") != std::string::npos && s.find("股") == std::string::npos)
                v.push_back(s);
        return v;
    }

    std::vector<std::string> m_vCodes, m_vNames;
    std::vector<T_GhrTableRecord> m_vRows;
    // Element numbers in rank order: rank r is element 300 - r, so rank 5 is 295.
    std::vector<int32_t> m_vSort;
    C_RecordingPrinter m_printer;
};

// A host that looks at the screen at each sleep of a key read.
class C_LookingHost : public guitest::C_ScriptedHost {
public:
    // The look comes after the base class has handled the sleep, while the dialog still waits for
    // its key and is on the screen.
    void vSleep(uint32_t ms) override {
        C_ScriptedHost::vSleep(ms);
        if (m_fnLook) m_fnLook();
    }
    std::function<void()> m_fnLook;
};

TEST_F(TablePrinterTest, TheDialogOpensOnTheWholeTableAndPutsTheScreenBackOnEsc) {
    // Emptying the pointer first destroys the old host before the new one is constructed, so the
    // two never exist together.
    m_pHost.reset();
    auto* pHost = new C_LookingHost();
    m_pHost.reset(pHost);
    C_CPRN_GHR p(0, m_vRows.data(), kPrintStocks, kDay0105, kDay0112, m_vSort);
    // The range is kept as a zero-based first position and an end position that is not printed
    // itself: 0 and 300 stand for ranks 1 to 300.
    EXPECT_EQ(p.m_iFirstPrint, 0);
    EXPECT_EQ(p.m_iLastPrint, kPrintStocks);
    const std::vector<uint8_t> vBefore = vSurface();
    const int fs = iGetFontSize();
    const int x0 = m_pScreen->m_nWidth / 2 - 5 * fs, y0 = m_pScreen->m_nHeight / 2 - 2 * fs;
    std::string sTitle, sFrom, sTo;
    pHost->m_fnLook = [&] {
        // The first successful look is kept. It has to happen during the read, because the dialog
        // has restored the screen by the time the call returns.
        if (!sTitle.empty()) return;
        sTitle = sReadText(x0, y0 - fs - 2, 18, fs, 11);
        sFrom = sReadText(x0 + 4 * fs, y0, 3, fs, 14);
        sTo = sReadText(x0 + 4 * fs, y0 + fs, 3, fs, 14);
    };
    vKeys({KEY_ESC});
    EXPECT_EQ(p.iSelectPrintRange(), 0);
    // (The test font has no glyph for the stars.)
    EXPECT_NE(sTitle.find("選擇列印範圍"), std::string::npos) << sTitle;
    EXPECT_EQ(sFrom, "  1");
    EXPECT_EQ(sTo, "300");
    EXPECT_EQ(vSurface(), vBefore);
    EXPECT_EQ(p.m_iFirstPrint, 0);
    EXPECT_EQ(p.m_iLastPrint, kPrintStocks);
}

// Each case builds its own printer object and so starts from the full range. Typed ranks are
// one-based: 5 is stored as first position 4, while 20 is stored unchanged as the end.
TEST_F(TablePrinterTest, TypedValuesAreKeptWithinOneAndTheRecordCount) {
    struct T_Case {
        std::vector<int> vKeys;
        int32_t iFirst, iLast;
    } const kCases[] = {
        {{'5', KEY_ENTER, '2', '0', KEY_ENTER}, 4, 20},       // ranks 5 to 20
        {{'2', '0', KEY_ENTER, '5', KEY_ENTER}, 4, 20},       // from 20 to 5: the same ranks
        {{'0', KEY_ENTER, '9', '9', '9', KEY_ENTER}, 0, 300}, // 0 stores 1, 999 the record count
        {{KEY_ENTER, KEY_ENTER}, 0, 300},                     // ENTER twice keeps both
        {{KEY_DOWN, '7', KEY_ENTER}, 0, 7},                   // DOWN to "to": 7 confirms at once
        {{KEY_DOWN, KEY_UP, '9', KEY_ENTER, KEY_ENTER}, 8, 300},
    };
    for (const T_Case& c : kCases) {
        C_CPRN_GHR p(0, m_vRows.data(), kPrintStocks, kDay0105, kDay0112, m_vSort);
        const std::vector<uint8_t> vBefore = vSurface();
        for (int k : c.vKeys) m_pHost->vPost(k);
        EXPECT_EQ(p.iSelectPrintRange(), 1);
        EXPECT_EQ(p.m_iFirstPrint, c.iFirst);
        EXPECT_EQ(p.m_iLastPrint, c.iLast);
        EXPECT_EQ(vSurface(), vBefore);
        // An empty queue shows that the dialog took exactly the keys of the case and returned on
        // the last one.
        T_InputEvent ev;
        EXPECT_EQ(iReadInputEvent(ev), 0) << "keys left over";
    }
}

TEST_F(TablePrinterTest, RanksFiveToTwentyPrintTheHeaderSixteenPairedLinesAndTheClosingRule) {
    C_CPRN_GHR p(0, m_vRows.data(), kPrintStocks, kDay0105, kDay0112, m_vSort);
    vKeys({'5', KEY_ENTER, '2', '0', KEY_ENTER});
    ASSERT_EQ(p.iSelectPrintRange(), 1);
    p.vPrintPageHeader();
    p.vPrint();
    // 1 tells that a job was open and has been ended.
    EXPECT_EQ(p.vEndPrintJob(), 1);
    const std::vector<std::string>& t = m_printer.m_vText;
    ASSERT_GE(t.size(), 9u);
    EXPECT_EQ(t[0], "  ┌─────────────────┐");
    EXPECT_EQ(t[1], "  │    雲梭星證券即時行情分析系統    │");
    // Lengths are in bytes with two per wide character: 2 + 19 * 2 for the rule and 2 + 2 + 4 + 26
    // + 4 + 2 for the title both give 40, which keeps the frame straight.
    EXPECT_EQ(t[1].size(), t[0].size());
    EXPECT_EQ(t[2], "  └─────────────────┘");
    EXPECT_EQ(t[3], "  表列名稱: 集保庫存分析表");
    EXPECT_EQ(t[4], "  資料日期: 113-0105 至 113-0112");
    EXPECT_EQ(t[5], "  列印範圍: 第 5 到 20 名");
    EXPECT_EQ(t[6], "────────────────────────┬────────────────────────");
    EXPECT_EQ(t[7], "       股            名    庫  存    比  率    增  減     │       股            名    庫  存    比  率    增  減     ");
    EXPECT_EQ(t[8], "────────────────────────┼────────────────────────");
    const std::vector<std::string> vBody = this->vBody();
    // Positions 4 to 19, one line each.
    ASSERT_EQ(vBody.size(), 16u);
    // Rank 5 is element 295 (sorted backwards) and pairs with rank 296, element 4.
    char sz[200];
    std::snprintf(sz, sizeof sz, "  %3d  %-16s  %8d  %7.2f%%  %8d     │  %3d  %-16s  %8d  %7.2f%%  %8d", 5, "S1295", 1295,
                  295.0, 145, 296, "S1004", 1004, 4.0, -146);
    EXPECT_EQ(vBody[0], sz);
    // The last line is position 19. Its partner is position 300 - 1 - 19 = 280, which is rank 281
    // and element 299 - 280 = 19.
    EXPECT_EQ(vBody[15].substr(0, 7), "   20  ");
    EXPECT_NE(vBody[15].find("│  281  S1019"), std::string::npos);
    EXPECT_EQ(t.back(), "────────────────────────┴────────────────────────");
    EXPECT_EQ(m_printer.m_vLog.front(), "job 雲梭星列印");
    EXPECT_EQ(m_printer.m_vLog.back(), "end job");
    // The system's name stands in the framed title and nowhere else on the page.
    EXPECT_EQ(std::count_if(t.begin(), t.end(), [](const std::string& s) { return s.find("雲梭星") != std::string::npos; }),
              1);
    // Lines from the left margin down, 40 units apart at 300 dpi.
    EXPECT_EQ(m_printer.m_vAt[0], std::make_pair(80, 80));
    EXPECT_EQ(m_printer.m_vAt[1], std::make_pair(80, 120));
    // One 10 ms yield per printed line.
    size_t uSleeps = 0;
    for (size_t i = m_pHost->m_log.find("sleep10;"); i != std::string::npos; i = m_pHost->m_log.find("sleep10;", i + 1))
        ++uSleeps;
    // A lower bound, since other waits may also sleep 10 ms.
    EXPECT_GE(uSleeps, 16u);
}

TEST_F(TablePrinterTest, EscInTheBodyStillPrintsTheClosingRuleAndEndsTheJob) {
    C_CPRN_GHR p(0, m_vRows.data(), kPrintStocks, kDay0105, kDay0112, m_vSort);
    int iRows = 0;
    m_printer.m_fnOnText = [&](const std::string& s) {
        // The counter stands last in the condition, so it advances on body lines alone, and the
        // equality posts ESC once, after the third.
        if (s.size() > 60 && s.find("     │") != std::string::npos && s.find("股") == std::string::npos && ++iRows == 3)
            m_pHost->vPost(KEY_ESC);
    };
    p.vPrintPageHeader();
    p.vPrint();
    EXPECT_EQ(p.vEndPrintJob(), 1);
    EXPECT_EQ(vBody().size(), 3u);
    EXPECT_EQ(m_printer.m_vText.back(), "────────────────────────┴────────────────────────");
    EXPECT_EQ(m_printer.m_vLog.back(), "end job");
    // The first call closed the job, so a second finds none to end.
    EXPECT_EQ(p.vEndPrintJob(), 0);
}

TEST_F(TablePrinterTest, WithoutASortIndexElementPPairsWithElementNMinusOneMinusP) {
    C_CPRN_GHR p(0, m_vRows.data(), kPrintStocks, kDay0105, kDay0112, {});
    // The range is set directly, without the dialog; the body also prints without a page header
    // before it.
    p.m_iFirstPrint = 0;
    p.m_iLastPrint = 2;
    p.vPrint();
    p.vEndPrintJob();
    const std::vector<std::string> v = vBody();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].substr(0, 12), "    1  S1000");
    EXPECT_NE(v[0].find("│  300  S1299"), std::string::npos);
    EXPECT_NE(v[1].find("│  299  S1298"), std::string::npos);
}

TEST_F(TablePrinterTest, PositionsPastTheSortedRowsPrintNothing) {
    // Ten result rows of a kind with 300 commodities.
    const std::vector<int32_t> vSort = {9, 8, 7, 6, 5, 4, 3, 2, 1, 0};
    C_CPRN_GHR p(0, m_vRows.data(), 10, kDay0105, kDay0112, vSort);
    // The record count follows the 300 commodities, not the 10 rows passed in, so the default
    // range reaches far beyond vSort. The body has to check each position against the sorted rows.
    EXPECT_EQ(p.m_iRecordCount, kPrintStocks);
    p.vPrint();
    p.vEndPrintJob();
    const std::vector<std::string> v = vBody();
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(v[0].substr(0, 12), "    1  S1009");
    EXPECT_EQ(m_printer.m_vText.back(), "────────────────────────┴────────────────────────");
}

TEST_F(TablePrinterTest, WithoutAPrinterNothingIsPrintedAndTheEndReportsNoJob) {
    // The backend now refuses the job, and the printer object must then send no text at all.
    m_printer.m_bPrinter = false;
    C_CPRN_GHR p(0, m_vRows.data(), kPrintStocks, kDay0105, kDay0112, m_vSort);
    p.m_iLastPrint = 3;
    p.vPrintPageHeader();
    p.vPrint();
    EXPECT_EQ(p.vEndPrintJob(), 0);
    EXPECT_TRUE(m_printer.m_vText.empty());
}

TEST_F(TablePrinterTest, APageEndsWhenTheNextLineWouldNotEndAboveTheMargin) {
    // Room for five lines: after the fifth (at 240) the next would end at 320, below 360 - 80.
    m_printer.m_iHeight = 360;
    C_CPRN_GHR p(0, m_vRows.data(), kPrintStocks, kDay0105, kDay0112, m_vSort);
    p.vPrintPageHeader();
    p.vEndPrintJob();
    int iPages = 0;
    // The exact match leaves out the "end page" entries. The nine header lines split into five and
    // four, hence two pages.
    for (const std::string& s : m_printer.m_vLog) iPages += s == "page";
    EXPECT_EQ(iPages, 2);
    EXPECT_EQ(m_printer.m_vAt[4], std::make_pair(80, 240));
    EXPECT_EQ(m_printer.m_vAt[5], std::make_pair(80, 80));
}

TEST_F(TablePrinterTest, HoldingsAboveTwoBillionPrintUnsigned) {
    // The field is a signed 32-bit value, so three billion is stored as -1294967296 and must be
    // read back as unsigned when formatted.
    m_vRows[0].lHoldings = int32_t(3000000000u);
    C_CPRN_GHR p(0, m_vRows.data(), kPrintStocks, kDay0105, kDay0112, {});
    EXPECT_NE(p.sHalf(1, m_vRows[0]).find("  3000000000"), std::string::npos);
}

}  // namespace
