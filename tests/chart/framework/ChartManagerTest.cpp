// The chart box, the factory by chart id and the chart manager: charts from
// TEK.INI, the twelve layouts' geometry, stored values that are damaged, box
// moves, the options, the deduction marks, the marquee, help pages, TV mode,
// and snapshots of the boxes at 1024 x 768.
#include "support/TestCharts.h"
#include "support/ChartTestScreen.h"

#include "chart/framework/ChartBox.h"
#include "chart/framework/ChartManager.h"
#include "chart/framework/ChartRegistry.h"
#include "display/TextTarget.h"
#include "foundation/AppFolders.h"
#include "foundation/IniFile.h"
#include "foundation/IniKeeper.h"
#include "foundation/XmlDocument.h"
#include "frame/ScreenHelpers.h"
#include "platform/WinPath.h"
#include "shell/IniRef.h"

#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <cstring>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

// The window's own keys live in this section. Each box has a further section named after it with
// ~圖 and the box number counted from 1, so box 0 uses 日  線~圖1.
constexpr const char* kSection = "日  線";

// A data root of its own, a TEK.INI of the window, a 1024 x 768 screen with
// font 16, the test charts registered, and a document of 200 bars.
class ChartManagerTest : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vMakeFullScreen("1024x768");
        m_oDoc.m_vRecords = testcharts::vTestBars(200);
    }
    // The manager was given the raw pointer of m_pTek, so it goes first, then the reference, and
    // the base class takes down its part last.
    void TearDown() override {
        m_pManager.reset();
        m_pTek.reset();
        C_ChartRootTest::TearDown();
    }
    // A screen of the whole monitor, the size given, font 16.
    void vMakeFullScreen(const char* pszSize) {
        vScreen(pszSize);
        // Width and height are compared as one number: for "1024x768" both sides are 10240768. The
        // first atoi stops at the x.
        ASSERT_EQ(m_pScreen->m_nWidth * 10000 + m_pScreen->m_nHeight, std::atoi(pszSize) * 10000 + std::atoi(std::strchr(pszSize, 'x') + 1));
    }
    std::string sTekPath() const { return m_sRoot + "/SYSTEM/TEK.INI"; }
    void vWriteTek(const std::string& s) {
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        std::ofstream(sTekPath(), std::ios::binary) << s;
    }
    // A file that does not exist reads as an empty text.
    std::string sReadTek() {
        std::ifstream in(sTekPath(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    // The manager over the window's TEK.INI, with the document stepped in.
    C_TEK_CHART_MANAGER& rManager(const std::string& sTekText, T_BoxRect r = {0, 0, 1023, 767}) {
        vWriteTek(sTekText);
        vDestroyIniKeeper();  // the file as written, not a cached copy
        vCreateIniKeeper();
        m_pTek = std::make_unique<C_IniRef>(sTaskFile("TEK.INI").c_str(), true);
        m_pManager = std::make_unique<C_TEK_CHART_MANAGER>(m_pTek.get(), nullptr, r);
        m_pManager->doc(&m_oDoc);
        return *m_pManager;
    }
    std::string sChartName(int iBox) {
        C_TEKCHART* p = m_pManager->rBox(iBox).pChart();
        return p ? p->sGetName() : "(none)";
    }
    // A full draw as the view does it.
    void vDrawAll(int iFirst, int iCount) {
        m_pManager->vSetWindowAll(iFirst, iCount);
        m_pManager->vRedrawTitles();
        m_pManager->vDrawBoxes();
        m_pManager->vDrawCaptionsAll(iFirst + iCount - 1, true);
    }
    // Counts the pixels that differ from palette entry 0, with both corners included.
    int iNotBlack(int x1, int y1, int x2, int y2) const {
        int n = 0;
        for (int y = y1; y <= y2; ++y)
            for (int x = x1; x <= x2; ++x) n += dwAt(x, y) != dwPal(0);
        return n;
    }

    // The manager keeps being used with a pointer to this document, so the document is a member
    // and outlives every manager of the test.
    C_FakeTekDoc m_oDoc{oTestCommodity(1)};
    std::unique_ptr<C_IniRef> m_pTek;
    std::unique_ptr<C_TEK_CHART_MANAGER> m_pManager;
};

TEST_F(ChartManagerTest, EmptyTekIniShowsKVolKdRsiInLayoutThreeAndStoresTheIds) {
    ASSERT_EQ(iGetFontSize(), 16);
    C_TEK_CHART_MANAGER& m = rManager("");
    ASSERT_EQ(m.iBoxCount(), 4);
    EXPECT_EQ(sChartName(0), "K");
    EXPECT_EQ(sChartName(1), "VOL");
    EXPECT_EQ(sChartName(2), "KD");
    EXPECT_EQ(sChartName(3), "RSI");
    EXPECT_EQ(m.rBox(2).pChart()->iChartId(), 6);
    // vSetChartId works on the current box, so the loop sets an id and steps on. It relies on
    // starting at box 0; the fourth step wraps around, which the check after it confirms.
    for (int i = 0; i < 4; ++i) {
        m.vSetChartId(m.iGetDefaultChartId(i));
        m.vMoveCurrentBox(1);
    }
    EXPECT_EQ(m.iCurrentBox(), 0);
    vDestroyIniKeeper();  // what the disk holds
    vCreateIniKeeper();
    C_IniRef oRef(sTaskFile("TEK.INI").c_str());
    const C_IniSection oSection(oRef, kSection);
    const std::map<std::string, std::string> mExpected{{"視窗_1", "0"}, {"視窗_2", "2"}, {"視窗_3", "6"}, {"視窗_4", "5"}};
    // The fallback "?" is no stored id, so a key that was not written shows up as a difference.
    for (const auto& [sKey, sValue] : mExpected) EXPECT_EQ(sIniGetText(C_IniKey(oSection, sKey.c_str()), "?"), sValue) << sKey;
    // Both are released before the file is read, and the text they left is what the next manager
    // starts from. The snapshot therefore shows charts chosen by the stored keys, not by the
    // defaults.
    m_pManager.reset();
    m_pTek.reset();
    // Snapshot: the four test charts in layout 3.
    rManager(sReadTek());
    vClear(0);
    vDrawAll(80, 120);
    vExpectGolden("manager_layout3");
}

TEST_F(ChartManagerTest, AnIdNobodyServesShowsTheMissingDriverWithFrameAndTitle) {
    C_TraceCapture oTrace;
    // The id is written in hexadecimal and is read as 26. Layout 0 has a single box, so the whole
    // picture belongs to the box without a chart.
    C_TEK_CHART_MANAGER& m = rManager("[日  線]\r\n視窗格局=0\r\n視窗_1=0x1A\r\n");
    ASSERT_EQ(m.iBoxCount(), 1);
    EXPECT_EQ(m.rBox(0).pChart(), nullptr) << "26 is outside the factory's table";
    vClear(0);
    vDrawAll(0, 100);
    // Computing, marking and collecting run over a box whose chart is null, and each has to pass
    // it by.
    m.vComputeFrom(0);
    m.vDrawDeductionMarksAll(0, 100, 50);
    std::vector<std::string> v;
    m.vCollectRangeInfo(v, 0, 10);
    EXPECT_TRUE(v.empty()) << "a box without a chart is skipped";
    const T_BoxRect& r = m.rBox(0).m_rcPlot;
    // The message has eight characters of two bytes, hence the 16 columns read, starting one pixel
    // inside the frame.
    EXPECT_EQ(sReadText(r.left + 1, r.top + 1, 16, iGetFontSize(), 15), "圖表驅動器不存在");
    EXPECT_EQ(dwAt(r.left, r.top + 30), dwPal(6)) << "the frame";
    EXPECT_EQ(dwAt(r.right, r.bottom - 30), dwPal(6));
    EXPECT_EQ(dwAt(m.rBox(0).m_rcLabel.left + 5, m.rBox(0).m_rcLabel.top + 5), dwPal(4)) << "the active title cell";
    vExpectGolden("manager_no_driver");
    // An id of the table without a maker: null, one trace line per id.
    vClearChartRegistry();
    // Id 4 is in the factory's table but lost its maker when the registry was cleared. It is set
    // twice because a repeated request must not add a second trace line; the count below covers
    // both calls.
    m.vSetChartId(4);
    m.vSetChartId(4);
    EXPECT_EQ(m.rBox(0).pChart(), nullptr);
    int n = 0;
    for (const std::string& s : oTrace.vLines()) n += s.find("chart id 4 has no registered chart class") != std::string::npos;
    EXPECT_EQ(n, 1);
}

TEST_F(ChartManagerTest, AMakerThatThrowsStoresMinusOne) {
    // The parameter object belongs to the maker once it is called, so the maker deletes it before
    // throwing.
    vRegisterChartClass(8, [](const T_ChartBuild& b) -> C_TEKCHART* {
        delete b.pArgs;
        throw std::runtime_error("broken");
    });
    C_TEK_CHART_MANAGER& m = rManager("");
    m.vSetChartId(8);
    EXPECT_EQ(m.rBox(0).pChart(), nullptr);
    // The file is read while the manager and its reference are still alive, so -1 must have
    // reached the disk during vSetChartId and not at a later release.
    EXPECT_NE(sReadTek().find("視窗_1=-1"), std::string::npos) << sReadTek();
}

TEST_F(ChartManagerTest, Kdj24And220KeepTheirParametersUnderTheirOwnKeys) {
    for (int id : {24, 220})
        vRegisterChartClass(id, [](const T_ChartBuild& b) -> C_TEKCHART* { return new testcharts::C_TestLineChart(b, 2); });
    C_TEK_CHART_MANAGER& m = rManager("[日  線]\r\n視窗_1=24\r\n");
    ASSERT_NE(m.rBox(0).pChart(), nullptr);
    m.rBox(0).pChart()->pArgs()->vSetPeriod(0, 9);
    // Chart 24 is replaced here, so its edited period 9 has to be stored at this point: nothing
    // afterwards holds it any more. The period 12 of chart 220 is stored by the release further
    // down.
    m.vSetChartId(220);
    ASSERT_NE(m.rBox(0).pChart(), nullptr);
    EXPECT_EQ(m.rBox(0).pChart()->pArgs()->iGetPeriod(0), 5) << "KDJ2 reads its own key: the defaults";
    m.rBox(0).pChart()->pArgs()->vSetPeriod(0, 12);
    m.iSaveOptionsAndRelease();
    m.vSaveSettings();
    const std::string s = sReadTek();
    // The parameters are looked for from the box's own section header onward. Both charts share
    // that section and are told apart by their keys alone, KDJ and KDJ2.
    const size_t a = s.find("[日  線~圖1]");
    ASSERT_NE(a, std::string::npos) << s;
    // The blank after the 9 is part of the search, so a period such as 90 would not match.
    EXPECT_NE(s.find("參數 KDJ=$ 2 9 ", a), std::string::npos) << s;
    EXPECT_NE(s.find("參數 KDJ2=$ 2 12 ", a), std::string::npos) << s;
}

TEST_F(ChartManagerTest, SectionOverrideIsTheSameForEveryBox) {
    std::vector<std::string> vSections;
    // The maker only notes the section name it is handed and builds nothing. It still has to
    // delete the parameters, as ownership has passed to it.
    vRegisterChartClass(3, [&](const T_ChartBuild& b) -> C_TEKCHART* {
        vSections.push_back(b.pSection->pszName());
        delete b.pArgs;
        return nullptr;
    });
    C_TEK_CHART_MANAGER& m = rManager("");
    m.pNewChart(0, 3, "", &m_oDoc);
    // Index 5 lies beyond the four boxes of the default layout. pNewChart still names a section
    // for it, 日  線~圖6, because the name follows from the index alone.
    m.pNewChart(5, 3, "", &m_oDoc);
    m.vSetSectionOverride("共用設定");
    m.pNewChart(0, 3, "", &m_oDoc);
    m.pNewChart(5, 3, "", &m_oDoc);
    EXPECT_EQ(vSections, (std::vector<std::string>{"日  線~圖1", "日  線~圖6", "共用設定", "共用設定"}));
}

TEST_F(ChartManagerTest, LongSectionNamesAreCutAtACharacterBoundary) {
    std::string sName;
    vRegisterChartClass(3, [&](const T_ChartBuild& b) -> C_TEKCHART* {
        sName = b.pSection->pszName();
        delete b.pArgs;
        return nullptr;
    });
    C_TEK_CHART_MANAGER& m = rManager("");
    m_oDoc.m_sTitle = "A";
    // The document's title begins the section name. The single A shifts the two-byte characters to
    // odd offsets, so a cut after 80 bytes would split the fortieth one; 79 is the last boundary
    // before it.
    for (int i = 0; i < 45; ++i) m_oDoc.m_sTitle += "日";  // 91 bytes
    m.pNewChart(0, 3, "", &m_oDoc);
    EXPECT_EQ(sName.size(), 79u) << "1 + 39 characters of 2 bytes";
    EXPECT_EQ(sName.substr(0, 3), "A日");
}

// The factory's table: section, parameters and variant arguments per id.
struct T_FactoryRow {
    int iId;
    const char* pszName;
    int iLines;  // -1: no parameter object
    const char* pszLabel;
    int iMode;
    int iField;
    int iVariant;
};

// Names are not unique, so look rows up by id: 96 and 242 are both 買賣差, the first without
// parameters and the second with one line. 247 and 248 differ only in the variant.
const T_FactoryRow kTable[] = {
    {0, "K", -1, "", 0, 0, 0},          {1, "BAR", -1, "", 0, 0, 0},       {2, "VOL", 1, " MV", 0, -1, 0},
    {3, "OBV", -1, "", 0, 0, 0},        {4, "MACD", -1, "", 0, 0, 0},      {5, "RSI", -1, "", 0, 0, 0},
    {6, "KD", -1, "", 0, 0, 0},         {7, "TAPI", -1, "", 0, 0, 0},      {8, "PSY", -1, "", 0, 0, 0},
    {9, "BIAS", -1, "", 0, 0, 0},       {10, "VR", -1, "", 0, 0, 0},       {11, "AR", -1, "", 0, 0, 0},
    {12, "BR", -1, "", 0, 0, 0},        {13, "CR", -1, "", 0, 0, 0},       {14, "DMI", -1, "", 0, 0, 0},
    {15, "MTM", -1, "", 0, 0, 0},       {16, "WMS", -1, "", 0, 0, 0},      {17, "SAR", -1, "", 0, 0, 0},
    {18, "背離", -1, "", 0, 0, 0},      {19, "乖離", -1, "", 0, 0, 0},     {20, "多空", -1, "", 0, 0, 0},
    {21, "寶塔", -1, "", 0, 0, 0},      {22, "CLOSE", -1, "", 0, 0, 0},    {23, "軌道", -1, "", 0, 0, 0},
    {24, "KDJ", -1, "", 0, 0, 1},       {25, "CDP", -1, "", 0, 0, 0},      {29, "OSC", -1, "", 0, 0, 0},
    {57, "MDIF", -1, "", 0, 0, 0},      {62, "指數R", 1, " MA", 2, 0, 0},  {63, "金額R", 1, " MA", 2, 0, 5},
    {64, "未平倉", 1, " MV", 0, 6, 0},  {65, "自定", -1, "", 0, 0, 0},     {68, "周轉", -1, "", 0, 0, 0},
    {69, "力道", -1, "", 0, 0, 0},      {70, "BLASH", -1, "", 0, 0, 0},    {71, "AVG", -1, "", 0, 0, 0},
    {72, "CMO", -1, "", 0, 0, 0},       {73, "QSTICK", -1, "", 0, 0, 0},   {74, "RTM", -1, "", 0, 0, 0},
    {75, "新三價", -1, "", 0, 0, 0},    {76, "寶塔修", -1, "", 0, 0, 0},   {77, "寶塔％", -1, "", 0, 0, 0},
    {82, "期貨線", -1, "", 0, 0, 1},    {83, "價差線", -1, "", 0, 0, 0},   {84, "強度線", -1, "", 0, 0, 0},
    {85, "鏡射K", -1, "", 0, 0, 0},     {90, "外選額", -1, "", 0, 0, 0},   {91, "外選口", -1, "", 0, 0, 0},
    {92, "投選額", -1, "", 0, 0, 0},    {93, "投選口", -1, "", 0, 0, 0},   {94, "自選額", -1, "", 0, 0, 0},
    {95, "自選口", -1, "", 0, 0, 0},    {96, "買賣差", -1, "", 0, 0, 0},   {97, "買賣筆", -1, "", 0, 0, 0},
    {98, "均買賣", -1, "", 0, 0, 0},    {208, "布林", -1, "", 0, 0, 0},    {220, "KDJ2", -1, "", 0, 0, 0},
    {221, "自設", -1, "", 0, 0, 0},     {225, "丙式引", -1, "", 0, 0, 0},  {226, "日燭線", -1, "", 0, 0, 0},  {227, "雙多空", -1, "", 0, 0, 0},
    {228, "三陽線", -1, "", 0, 0, 0},   {229, "金手指", -1, "", 0, 0, 0},  {230, "雙遊龍", -1, "", 0, 0, 0},
    {231, "含鉅量", 1, " MV", 0, -1, 0}, {242, "買賣差", 1, " MA", 1, 0, 0}, {243, "買賣筆", 1, " MA", 1, 0, 1},
    {244, "均買", 1, " MA", 2, 0, 0},   {245, "均賣", 1, " MA", 2, 0, 1},  {246, "均差", 1, " MA", 2, 0, 2},
    {247, "BS-T", 0, " MA", 1, 0, 0},   {248, "BS-T", 0, " MA", 1, 0, 1},  {256, "多方量", -1, "", 0, 0, 0},
    {257, "空方量", -1, "", 0, 0, 0},   {272, "多空量", -1, "", 0, 0, 0},
};

TEST_F(ChartManagerTest, RegistrationTableGivesEveryIdItsSectionAndVariantArguments) {
    // Equal sizes here, and the check below that each row's id is registered, together show that
    // the table and the factory list the same ids. A new factory id needs a row here.
    ASSERT_EQ(std::size(kTable), rFactoryChartIds().size());
    // The initial values are those of a chart without parameters, so a maker that receives none
    // leaves -1 lines and an empty label to be compared with the row.
    struct T_Seen {
        std::string sSection, sName, sLabel;
        int iLines = -1, iMode = 0, iField = 0, iVariant = 0;
        C_TEK_DOC* pDoc = nullptr;
    };
    std::map<int, T_Seen> mSeen;
    vClearChartRegistry();
    for (int id : rFactoryChartIds()) {
        // The same recorder serves each id and files its notes under the id in the build record.
        // It copies the names and values during the call, because the parameter object is deleted
        // before it returns.
        vRegisterChartClass(id, [&mSeen](const T_ChartBuild& b) -> C_TEKCHART* {
            T_Seen& t = mSeen[b.iChartId];
            t.sSection = b.pSection->pszName();
            t.sName = b.sName;
            t.iField = b.iField;
            t.iVariant = b.iVariant;
            t.pDoc = b.pDoc;
            if (b.pArgs) {
                // The cast holds as long as the parameter objects the factory hands over here are
                // C_AVGLINE_ARGS; an id with another class would need its own branch.
                t.iLines = static_cast<C_AVGLINE_ARGS*>(b.pArgs)->iDefaultLineCount();
                t.sLabel = static_cast<C_AVGLINE_ARGS*>(b.pArgs)->sLabel();
                t.iMode = static_cast<C_AVGLINE_ARGS*>(b.pArgs)->iMode();
                delete b.pArgs;
            }
            return nullptr;
        });
    }
    C_TEK_CHART_MANAGER& m = rManager("");
    for (const T_FactoryRow& row : kTable) {
        SCOPED_TRACE(row.iId);
        EXPECT_TRUE(bChartClassRegistered(row.iId));
        // Null is simply what the recorder returns, so it proves nothing about the call; the entry
        // in mSeen does.
        EXPECT_EQ(m.pNewChart(2, row.iId, "", &m_oDoc), nullptr);
        // This must come before the index access below, which would insert an entry with initial
        // values, and those match many rows.
        ASSERT_EQ(mSeen.count(row.iId), 1u);
        const T_Seen& t = mSeen[row.iId];
        EXPECT_EQ(t.sSection, "日  線~圖3");
        EXPECT_EQ(t.sName, row.pszName);
        EXPECT_EQ(t.iLines, row.iLines);
        EXPECT_EQ(t.sLabel, row.pszLabel);
        EXPECT_EQ(t.iMode, row.iMode);
        EXPECT_EQ(t.iField, row.iField);
        EXPECT_EQ(t.iVariant, row.iVariant);
        EXPECT_EQ(t.pDoc, &m_oDoc);
    }
    // The entries of the table's ids are dropped so that the map can be used to show that no maker
    // ran for the ids that follow: both ends, and the gaps at 26, 30 and 99.
    mSeen.clear();
    for (int id : {-1, 26, 30, 99, 300}) EXPECT_EQ(m.pNewChart(0, id, "", &m_oDoc), nullptr) << id;
    EXPECT_TRUE(mSeen.empty()) << "no maker is asked for an id outside the table";
}

TEST_F(ChartManagerTest, OneTraceLineNamesTheIdsNoMakerServes) {
    C_TraceCapture oTrace;
    vTraceUnservedChartIds();
    std::vector<std::string> v;
    for (const std::string& s : oTrace.vLines())
        if (s.find("[Tek] no chart class registered for ") != std::string::npos) v.push_back(s);
    ASSERT_EQ(v.size(), 1u);
    // The ids are folded into ranges, and two neighbours already make one, as in 3-4. The 71 named
    // here and the four test charts make up the 75 rows of the factory's table.
    EXPECT_NE(v[0].find("for 71 chart ids (1,3-4,7-25,29,57,62-65,68-77,82-85,90-98,208,220-221,225-231,242-248,256-257,272)"),
              std::string::npos)
        << v[0] << ": 0, 2, 5 and 6 are the test charts";
    for (int id : rFactoryChartIds()) vRegisterChartClass(id, &testcharts::pMakeTestChart);
    vTraceUnservedChartIds();
    // The capture still holds the line of the first call, so a total of one means that the second
    // call added none.
    int n = 0;
    for (const std::string& s : oTrace.vLines()) n += s.find("[Tek] no chart class") != std::string::npos;
    EXPECT_EQ(n, 1) << "every id served: no line";
}

TEST_F(ChartManagerTest, LayoutThreeGeometryAtFontSixteen) {
    C_TEK_CHART_MANAGER& m = rManager("");
    m.chartArrange(0, 3);
    // Neighbouring plots share a border row: box 0 ends at 393, where box 1 begins. The heights
    // are 374, 124, 124 and 125, together the 747 from row 19 to 766, with the last box taking the
    // odd pixel.
    const int aTop[4] = {19, 393, 517, 641}, aBottom[4] = {393, 517, 641, 766};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(m.rBox(i).m_rcPlot.top, aTop[i]) << i;
        EXPECT_EQ(m.rBox(i).m_rcPlot.bottom, aBottom[i]) << i;
        EXPECT_EQ(m.rBox(i).m_rcPlot.left, 72);
        EXPECT_EQ(m.rBox(i).m_rcLabel.left, 0);
        EXPECT_EQ(m.rBox(i).m_rcLabel.right, 71);
    }
    EXPECT_EQ(m.rBox(0).m_rcPlot.bottom - m.rBox(0).m_rcPlot.top, 374);
    EXPECT_EQ(m.rBox(1).m_rcPlot.bottom - m.rBox(1).m_rcPlot.top, 124);
    // With 1 as the first argument the first three plots are equally high, 187 each, instead of
    // the top box being the tallest; the lower edge stays at 766.
    m.chartArrange(1, 3);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m.rBox(i).m_rcPlot.bottom - m.rBox(i).m_rcPlot.top, 187) << i;
    EXPECT_EQ(m.rBox(3).m_rcPlot.bottom, 766);
    // The arrangement proper: the top box leaves 9 px for the date labels.
    EXPECT_EQ(m.arrange(3), 4);
    EXPECT_EQ(m.rBox(0).m_rcPlot.bottom, 384);
    EXPECT_EQ(m.rBox(1).m_rcPlot.bottom, 517);
    // Three rows of font 16 take 48 pixels, so the label area begins at 67, the same row where the
    // left column's box ends.
    EXPECT_EQ(m.rBox(0).m_rcLabel.top, 19 + 48) << "the left column's three rows";
    EXPECT_EQ(m.rLeftColumnBox().bottom, 67);
}

TEST_F(ChartManagerTest, LayoutSevenPutsTheSecondColumnsLabelsOnTheRight) {
    C_TEK_CHART_MANAGER& m = rManager("[日  線]\r\n視窗格局=7\r\n");
    ASSERT_EQ(m.iBoxCount(), 8);
    EXPECT_EQ(m.iTopBox(0), 0);
    EXPECT_EQ(m.iTopBox(1), 4);
    // A second manager receives only the bare geometry of chartArrange, as a reference for the
    // arranged one.
    C_TEK_CHART_MANAGER oRaw(m_pTek.get(), nullptr, {0, 0, 1023, 767});
    oRaw.chartArrange(0, 7);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const T_BoxRect& b = m.rBox(i).m_rcPlot;
        const T_BoxRect& l = m.rBox(i).m_rcLabel;
        // Boxes 0 and 4 head their columns and give up the strip for the date labels; the other
        // six match the bare geometry.
        const int iShorter = (i == 0 || i == 4) ? 9 : 0;
        EXPECT_EQ(b.bottom, oRaw.rBox(i).m_rcPlot.bottom - iShorter);
        if (i < 4) {
            EXPECT_EQ(l.right, b.left - 1);
        } else {
            EXPECT_GT(l.left, b.right);
            // The right label area spans 951 to 1022, 72 pixels with both ends counted, as wide as
            // the left one from 0 to 71.
            EXPECT_EQ(l.left, 951);
            EXPECT_EQ(l.right, 1022);
            EXPECT_EQ(b.left, 510);
        }
    }
}

TEST_F(ChartManagerTest, DamagedLayoutAndCurrentBoxFallBack) {
    struct T_Case {
        const char* pszStored;
        int iBoxes;
    };
    // Layouts run from 0 to 11, so 12 is the first number refused. Out of range, not a number or
    // empty, the result is the four boxes of the default layout.
    for (const T_Case& c : {T_Case{"12", 4}, T_Case{"abc", 4}, T_Case{"-1", 4}, T_Case{"", 4}, T_Case{"2", 3},
                            T_Case{"0", 1}, T_Case{"11", 12}, T_Case{"8", 5}}) {
        SCOPED_TRACE(c.pszStored);
        m_pManager.reset();
        m_pTek.reset();
        EXPECT_EQ(rManager(std::string("[日  線]\r\n視窗格局=") + c.pszStored + "\r\n").iBoxCount(), c.iBoxes);
    }
    // No layout is stored here, so there are four boxes and 3 is the highest index accepted. An
    // index beyond them goes to box 0 and is not clamped to the last box.
    for (const auto& [pszStored, iBox] : std::vector<std::pair<const char*, int>>{{"5", 0}, {"2", 2}, {"3", 3}, {"x", 0}, {"-1", 0}}) {
        SCOPED_TRACE(pszStored);
        m_pManager.reset();
        m_pTek.reset();
        EXPECT_EQ(rManager(std::string("[日  線]\r\n目前視窗=") + pszStored + "\r\n").iCurrentBox(), iBox);
    }
}

TEST_F(ChartManagerTest, MovesWrapAroundTheBoxes) {
    C_TEK_CHART_MANAGER& m = rManager("");
    struct T_Case {
        int iFrom, iStep, iTo;
    };
    // With four boxes, 3 + 2 = 5 gives box 1, and 1 - 5 = -4 gives box 0. The remainder of a
    // negative number is negative or zero in C++, so 0 - 1 needs a correction to arrive at 3.
    for (const T_Case& c : {T_Case{0, -1, 3}, T_Case{3, 1, 0}, T_Case{3, 2, 1}, T_Case{1, -5, 0}, T_Case{2, 0, 2}}) {
        // The difference brings the current box to the start of the case, from wherever the
        // previous case left it.
        m.vMoveCurrentBox(c.iFrom - m.iCurrentBox());
        ASSERT_EQ(m.iCurrentBox(), c.iFrom);
        m.vMoveCurrentBox(c.iStep);
        EXPECT_EQ(m.iCurrentBox(), c.iTo) << c.iFrom << " by " << c.iStep;
    }
}

TEST_F(ChartManagerTest, WithoutTheKeepKeyOnlyTheLogarithmicScaleIsRead) {
    // Each option is stored with the opposite of its default, so one that is read can be told from
    // one that is ignored: the grid lines are on by default, the other three off.
    const std::string sOptions = "對數座標=1\r\n顯示刻度線=0\r\n百分比座標=1\r\n較寬圖形=1\r\n";
    C_TEK_CHART_MANAGER& a = rManager("[日  線]\r\n" + sOptions);
    // The stored 0 for the grid lines is ignored and they stay on; the percent and wider options
    // are ignored too. With the keep key, below, the 0 counts and the grid lines go.
    EXPECT_EQ(a.tSwitches(), static_cast<unsigned>(MGR_GRID_LINES | MGR_LOG_SCALE));
    m_pManager.reset();
    m_pTek.reset();
    C_TEK_CHART_MANAGER& b = rManager("[日  線]\r\n" + sOptions + "使用原視窗、游標=1\r\n");
    EXPECT_EQ(b.tSwitches(), static_cast<unsigned>(MGR_LOG_SCALE | MGR_PERCENT | MGR_WIDER));
    // The release writes them back with the keep key.
    b.vMoveCurrentBox(2);
    // The edited state is handed over by the release first and then written by vSaveSettings, and
    // only after both is the file read.
    b.iSaveOptionsAndRelease();
    b.vSaveSettings();
    const std::string s = sReadTek();
    for (const char* p : {"目前視窗=2", "顯示刻度線=0", "對數座標=1", "百分比座標=1", "較寬圖形=1", "使用原視窗、游標=1"})
        EXPECT_NE(s.find(p), std::string::npos) << p << "\n" << s;
}

TEST_F(ChartManagerTest, LayoutFiveToThreeAndBackRebuildsNoChart) {
    int iBuilt = 0;
    vClearChartRegistry();
    // Eight makers are registered because layout 7 has eight boxes; the first four boxes alone
    // would not need them all.
    for (int id : {0, 2, 5, 6, 4, 8, 14, 3})
        vRegisterChartClass(id, [&iBuilt](const T_ChartBuild& b) {
            ++iBuilt;
            return new testcharts::C_TestLineChart(b, 1);
        });
    C_TEK_CHART_MANAGER& m = rManager("[日  線]\r\n視窗格局=5\r\n");
    EXPECT_EQ(iBuilt, 4);
    C_TEKCHART* p = m.rBox(3).pChart();
    EXPECT_EQ(m.arrange(3), 4);
    EXPECT_EQ(m.arrange(5), 4);
    EXPECT_EQ(iBuilt, 4);
    // The count alone would miss a chart swapped for another, so the pointer of the last box is
    // compared as well.
    EXPECT_EQ(m.rBox(3).pChart(), p);
    EXPECT_EQ(m.arrange(7), 8);
    EXPECT_EQ(iBuilt, 8) << "the four new boxes only";
}

TEST_F(ChartManagerTest, DeductionMarksOfFiveTwentySixtyAtRecordHundred) {
    vClearChartRegistry();
    vRegisterChartClass(0, [](const T_ChartBuild& b) { return new testcharts::C_TestKChart(b, 3); });
    C_TEK_CHART_MANAGER& m = rManager("[日  線]\r\n視窗格局=0\r\n");
    C_TEKCHART* p = m.rBox(0).pChart();
    ASSERT_NE(p, nullptr);
    const int aPeriods[3] = {5, 20, 60};
    for (int i = 0; i < 3; ++i) p->pArgs()->vSetPeriod(i, aPeriods[i]);
    const T_BoxRect& r = m.rBox(0).m_rcPlot;
    // The frame takes the border pixels, so the width inside it is divided by 6 to get a count.
    // The division back is checked because the box works out its own bar width from the count.
    const int iCount = (r.right - r.left - 1) / 6;
    ASSERT_GT(iCount, 100);
    ASSERT_EQ((r.right - r.left - 1) / iCount, 6) << "6 px per bar";
    m.vSetWindowAll(0, iCount);
    vClear(0);
    m.vDrawDeductionMarksAll(0, iCount, 100);
    // The centre of bar 100: one pixel for the frame, 100 bars of 6 pixels, and half a bar.
    const int cx = r.left + 6 * 100 + 3 + 1;
    int iInMarks = 0;
    // A period counts the current record, so period 5 at record 100 reaches back to record 96,
    // four bars or 24 pixels. Likewise 20 gives 19 x 6 = 114 and 60 gives 59 x 6 = 354.
    for (int iLeft : {24, 114, 354}) {
        const int n = iNotBlack(cx - iLeft - 3, r.top, cx - iLeft + 3, r.bottom);
        EXPECT_GT(n, 0) << iLeft;
        iInMarks += n;
    }
    // The pixels found in the three bands must be all there are on the screen, so a mark that is
    // misplaced or wider than its band breaks the sum.
    EXPECT_EQ(iNotBlack(0, 0, 1023, 767), iInMarks) << "nothing but the three marks";
    // Drawn again by exclusive-or they are gone.
    m.vDrawDeductionMarksAll(0, iCount, 100);
    EXPECT_EQ(iNotBlack(0, 0, 1023, 767), 0);
}

// A commodity with a name of the given bytes.
C_Commodity oNamed(const std::string& sName) {
    oTestCommodity(1);  // the services
    T_NameID t;
    t.iID = 480;
    t.sName = sName;
    return C_Commodity(t);
}

TEST_F(ChartManagerTest, OtherCommodityNameOfNineBytesScrolls) {
    struct T_Case {
        const char* pszName;
        bool bScrolls;
    };
    // Eight bytes are the longest name shown standing still; the ninth starts the marquee.
    for (const T_Case& c : {T_Case{"ABCDEFGH", false}, T_Case{"ABCDEFGHI", true}}) {
        SCOPED_TRACE(c.pszName);
        C_FakeTekDoc oDoc(oNamed(c.pszName));
        oDoc.m_vRecords = testcharts::vTestBars(10);
        C_IniRef oRef(nullptr);
        const T_IniSectionRef tSection(oRef, "x");
        T_ChartBuild b;
        b.iChartId = 5;
        b.pDoc = &oDoc;
        b.pSection = &tSection;
        b.sName = "RSI";
        C_TEKCHART_BOX oBox;
        // The box takes ownership of the chart, while the document, reference and section outlive
        // the box because they are declared before it.
        oBox.pSetChart(std::unique_ptr<C_TEKCHART>(new testcharts::C_TestLineChart(b, 1)));
        oBox.m_rcPlot = {100, 100, 500, 300};
        oBox.m_rcLabel = {10, 100, 99, 300};
        oBox.m_dwFlags = 1;
        vClear(0);
        oBox.vDrawCaptions(5, true, 0);
        EXPECT_EQ(oBox.bMarqueeRunning(), c.bScrolls);
        if (!c.bScrolls) {
            // The name is written in the third font if there is one, otherwise in the main font,
            // and its place depends on that size.
            const int ts = iGetThirdFontSize() > 0 ? iGetThirdFontSize() : iGetFontSize();
            // The name is right-aligned: eight characters, each half the font size wide, end at
            // the label's right edge 99. Its row lies below the title cell, the font height plus 3
            // pixels down.
            EXPECT_EQ(sReadText(99 - 8 * ts / 2, 100 + iGetFontSize() + 3, 8, ts, 15), c.pszName);
        } else {
            // Only the first eight letters are looked for, so the marquee text may carry more than
            // the name.
            EXPECT_NE(oBox.sMarqueeText().find("ABCDEFGH"), std::string::npos) << oBox.sMarqueeText();
        }
    }
}

// The captions of a box whose label area holds fewer rows than its chart
// has lines run inside the area's viewport with clipping: the area shows
// what a tall area shows within its own rows, a row at its bottom cut
// there, and nothing below it.
TEST_F(ChartManagerTest, CaptionRowsRunInsideTheLabelAreaWithClipping) {
    C_IniRef oRef(nullptr);
    const T_IniSectionRef tSection(oRef, "x");
    T_ChartBuild b;
    b.iChartId = 5;
    b.pDoc = &m_oDoc;
    b.pSection = &tSection;
    b.sName = "RSI";
    const int F = iGetFontSize(), h = 8, r = h + h / 8;  // caption rows 9 pixels apart
    struct T_Case {
        const char* pszWhat;
        int iAreaHeight;  // below the title cell
    };
    // With rows of 8 pixels every 9, the areas are 36, 34, 23 and 7 pixels high. The fourth row
    // begins at 27 and needs 35, so 34 cuts off just its last pixel row, and 7 cuts even the
    // first.
    const T_Case aCases[] = {
        {"room for the four rows", 4 * r},
        {"the fourth row's last pixel row missing", 3 * r + h - 1},
        {"two rows and most of a third", 2 * r + 5},
        {"not one row whole", h - 1},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        const int y0 = 100 + F + 3, yLast = y0 + c.iAreaHeight - 1;
        // Draws the captions in a new box, so nothing carries over between the two heights
        // compared. It returns the pixels of the four rows, with those below the short area set to
        // 0, and the number of pixels lit below that area.
        auto draw = [&](int iLabelBottom) {
            C_TEKCHART_BOX oBox;
            auto* p = new testcharts::C_TestLineChart(b, 4);
            p->vSetCharSize(h, 8);
            oBox.pSetChart(std::unique_ptr<C_TEKCHART>(p));
            oBox.m_rcPlot = {100, 100, 500, 300};
            oBox.m_rcLabel = {10, 100, 99, iLabelBottom};
            // The window is set and the values are computed before drawing. The pointer p may
            // still be used after pSetChart because the box keeps the chart alive until the lambda
            // ends.
            oBox.vSetWindow(0, 50, false, false, false, false, false);
            p->vCompute(0);
            vClear(0);
            oBox.vDrawCaptions(20, false, 0);
            std::vector<uint32_t> v;
            for (int y = y0; y < y0 + 4 * r; ++y)
                for (int x = 10; x <= 99; ++x) v.push_back(y <= yLast ? dwAt(x, y) : 0);
            return std::make_pair(v, iNotBlack(10, yLast + 1, 99, y0 + 4 * r));
        };
        const auto [vShort, iBelow] = draw(yLast);
        // A label area down to 300 has room for all four rows and serves as the pattern. Its
        // pixels below yLast are masked like those of the short one, so only the shared rows are
        // compared.
        const auto [vTall, iTallBelow] = draw(300);
        EXPECT_EQ(vShort, vTall) << "the area shows the rows as far as it reaches";
        EXPECT_EQ(iBelow, 0) << "nothing below the area";
        // Two blank areas would be equal too, so something must have been drawn.
        EXPECT_GT(std::count_if(vShort.begin(), vShort.end(), [](uint32_t d) { return d != 0; }), 0);
    }
}

// The cursor's vertical line runs from the plot's top to its bottom, over
// the high label as over everything else the plot holds, and drawn twice
// leaves the picture as it was.
TEST_F(ChartManagerTest, TheCursorLineRunsTheWholePlotThroughTheHighLabel) {
    vClearChartRegistry();
    vRegisterChartClass(0, [](const T_ChartBuild& b) { return new testcharts::C_TestKChart(b, 1); });
    C_TEK_CHART_MANAGER& m = rManager("[日  線]\r\n視窗格局=0\r\n");
    C_TEKCHART_BOX& oBox = m.rBox(0);
    C_TEKCHART* p = oBox.pChart();
    ASSERT_NE(p, nullptr);
    const T_BoxRect& r = oBox.m_rcPlot;
    // ppb is the whole number of pixels per bar inside the frame, the spacing at which the cursor
    // lines below are placed.
    const int iCount = 60, ppb = (r.right - r.left - 1) / iCount;
    vClear(0);
    vDrawAll(0, iCount);
    ASSERT_FALSE(p->rPlotLabels().empty());
    const C_TEKCHART::T_PlotLabel l = p->rPlotLabels()[0];  // the high's
    // The label's edges are relative to the inside of the plot, hence the 1 for the frame. Its
    // right edge is exclusive, so that 1 cancels out and x2 is the last column of the label.
    const int x1 = r.left + 1 + l.left, x2 = r.left + l.right;
    auto pixels = [&](int xa, int ya, int xb, int yb) {
        std::vector<uint32_t> v;
        for (int y = ya; y <= yb; ++y)
            for (int x = xa; x <= xb; ++x) v.push_back(dwAt(x, y));
        return v;
    };
    // The picture before any cursor line, row by row over the full width, so pixel (x, y) is at y
    // * 1024 + x. The index below depends on the 1024 screen of the fixture.
    const std::vector<uint32_t> vAll = pixels(0, 0, 1023, 767);
    int iBars = 0;
    for (int i = 0; i < iCount; ++i) {
        const int xOffset = i * ppb + ppb / 2, x = r.left + xOffset + 1;
        // Only bars whose centre falls on the label are tried.
        if (x < x1 || x > x2) continue;
        ++iBars;
        oBox.vXorBarLine(xOffset, 13);
        // Exclusive-or with a colour that is not zero changes every pixel it touches, so a row
        // left unchanged shows a gap in the line, whatever was below it.
        for (int y = r.top; y <= r.bottom; ++y)
            EXPECT_NE(dwAt(x, y), vAll[static_cast<size_t>(y * 1024 + x)]) << "bar " << i << " row " << y;
        oBox.vXorBarLine(xOffset, 13);
        EXPECT_EQ(pixels(0, 0, 1023, 767), vAll) << "bar " << i;
    }
    // Without this the test would pass when no bar crosses the label and the loop checks nothing.
    EXPECT_GE(iBars, 2);
}

TEST_F(ChartManagerTest, HelpPageOfTheChartId) {
    // The id is padded with zeros to four digits.
    EXPECT_EQ(sChartHelpFile(2), "HELP\\TEK0002.HLP");
    EXPECT_EQ(sChartHelpFile(221), "HELP\\TEK0221.HLP");
    C_TEK_CHART_MANAGER& m = rManager("");
    ASSERT_NE(m.rBox(1).pChart(), nullptr);
    EXPECT_EQ(sChartHelpFile(m.rBox(1).pChart()->iChartId()), "HELP\\TEK0002.HLP");
    // F1 on the VOL box runs the viewer over its page until ESC; a box
    // without a chart shows nothing.
    std::filesystem::create_directories(m_sRoot + "/HELP");
    std::ofstream(m_sRoot + "/HELP/TEK0002.HLP", std::ios::binary) << "VOL help\r\n";
    T_InputEvent ev;
    C_TEKCHART_BOX oEmpty;
    for (const auto& [pBox, bRuns] : std::vector<std::pair<C_TEKCHART_BOX*, bool>>{{&m.rBox(1), true}, {&oEmpty, false}}) {
        SCOPED_TRACE(bRuns);
        // Left-over keys are drained so that the pop after the call can see nothing but the ESC
        // posted here.
        while (pInputQueue(0)->bPop(ev)) {
        }
        // The ESC is queued beforehand because the viewer holds the thread until it reads one.
        // Over the box without a chart nobody reads it, and it is still there afterwards.
        m_pHost->vPost(27);
        pBox->vShowHelp();
        EXPECT_EQ(pInputQueue(0)->bPop(ev), !bRuns) << "the viewer read the ESC";
    }
}

// C_F1 on a box of the user chart (221): its own help text, not a page of
// the help folder, between its title on the top row and its definition file
// on the bottom row, over the whole screen; page keys go to the text, and
// ESC puts the screen back as it was.
TEST_F(ChartManagerTest, TheUserChartsHelpIsItsOwnText) {
    // The chart carries its help as text and names its definition file through the override, so
    // the box can show both without a page on the disk.
    class C_UserChart : public C_TestChart {
    public:
        C_UserChart(C_TEK_DOC* p, const T_IniSectionRef& r) : C_TestChart(p, r, nullptr, 1) {
            m_iChartId = 221;
            m_sName = "USERTWO";
            m_sHelpText = "MY OWN HELP TEXT\r\nSECOND LINE";
        }
        std::string sReadUserSetLabel() override { return "USER\\MY.FML"; }
    };
    // Every presented surface is kept.
    class C_ShotHost : public guitest::C_ScriptedHost {
    public:
        explicit C_ShotHost(C_DDrawScreen* p) : m_pScreen(p) {}
        void vFlushScreen() override { m_vShots.push_back(m_pScreen->m_vOffScreen); }
        void vFlushScreenLocked() override { m_vShots.push_back(m_pScreen->m_vOffScreen); }
        C_DDrawScreen* m_pScreen;
        std::vector<std::vector<uint8_t>> m_vShots;
    };
    m_pHost.reset();
    auto pHost = std::make_unique<C_ShotHost>(m_pScreen);
    // The fixture's pointer is taken over below, so this reference keeps the access to the
    // collected shots.
    C_ShotHost& rHost = *pHost;
    m_pHost = std::move(pHost);
    C_IniRef oRef{nullptr};
    const T_IniSectionRef tSection(oRef, "日  線~help");
    C_TEKCHART_BOX oBox;
    oBox.pSetChart(std::make_unique<C_UserChart>(&m_oDoc, tSection));
    // A background other than black tells a screen that was put back from one that was merely
    // cleared.
    vClear(3);
    const std::vector<uint8_t> vBefore = vSurface();
    T_InputEvent ev;
    while (pInputQueue(0)->bPop(ev)) {
    }
    // The two keys before the ESC must not end the help. The X behind it must stay in the queue,
    // which shows that the viewer stops reading at the ESC.
    for (int k : {130, 0xFF70, 27, int('X')}) m_pHost->vPost(k);
    oBox.vShowHelp();
    ASSERT_TRUE(pInputQueue(0)->bPop(ev)) << "the key after ESC is left";
    EXPECT_EQ(ev.wCode, 'X');
    EXPECT_EQ(vSurface(), vBefore) << "the screen is put back";
    // Somewhere on rows [y0, y1) of a shown surface, in the colour.
    const int SW = m_pScreen->m_nWidth, SH = m_pScreen->m_nHeight, fs = iGetFontSize();
    // sReadText works on the current surface, so each shot is loaded into it in turn and the
    // present one is put back at the end. Text may start at any pixel of an 8-pixel cell, so eight
    // offsets are tried; one column fewer is read so that the shifted reading stays on the screen,
    // 127 x 8 + 7 = 1023.
    auto shown = [&](const std::string& sText, int y0, int y1, int iColour) {
        const std::vector<uint8_t> vNow = vSurface();
        bool b = false;
        for (const auto& v : rHost.m_vShots) {
            m_pScreen->m_vOffScreen = v;
            for (int y = y0; y < y1 && !b; ++y)
                for (int x = 0; x < 8 && !b; ++x) b = sReadText(x, y, SW / 8 - 1, fs, iColour).find(sText) != std::string::npos;
        }
        m_pScreen->m_vOffScreen = vNow;
        return b;
    };
    ASSERT_FALSE(rHost.m_vShots.empty());
    EXPECT_TRUE(shown("USERTWO指標說明", 0, fs, 14)) << "the title on the top row";
    EXPECT_TRUE(shown("MY OWN HELP TEXT", fs, fs + 3 * fs, 15)) << "the help text below it";
    EXPECT_TRUE(shown(".\\USER\\MY.FML", SH - fs - 1, SH, 15)) << "the definition file on the bottom row";
}

TEST_F(ChartManagerTest, TvModeMovesEveryViewportFortyPixelsDown) {
    // The fixture's 1024 x 768 screen has to go before one of 640 x 480 is made, the size at which
    // the TV mode takes effect here.
    vDropScreen();
    vMakeFullScreen("640x480");
    for (bool bTv : {false, true}) {
        SCOPED_TRACE(bTv);
        N_Frame::vSetTVMode(bTv);
        ASSERT_EQ(iGetResolutionClass(), 2);
        ASSERT_EQ(N_Frame::bIsTVModeScreen(), bTv);
        C_TEKCHART_BOX oBox;
        oBox.m_rcPlot = {100, 50, 300, 200};
        oBox.m_rcLabel = {10, 50, 99, 200};
        vClear(0);
        oBox.vDrawTitle(false);
        oBox.vDraw();
        // The box's own rectangles stay the same in both modes; the shift appears only in what
        // reaches the screen, so row 50 is found at 90.
        const int d = bTv ? 40 : 0;
        EXPECT_EQ(dwAt(200, 50 + d), dwPal(6)) << "the frame's top";
        EXPECT_EQ(dwAt(200, 200 + d), dwPal(6)) << "the frame's bottom";
        EXPECT_EQ(sReadText(101, 51 + d, 16, iGetFontSize(), 15), "圖表驅動器不存在");
        // The old place must no longer show the frame, or the picture would have been drawn twice
        // and not moved.
        if (bTv) EXPECT_NE(dwAt(200, 50), dwPal(6));
    }
    // The mode is kept outside the fixture, so it is switched off again for the tests that follow.
    N_Frame::vSetTVMode(false);
}

}  // namespace

namespace {

TEST_F(ChartManagerTest, UserChartDocumentIsReadOnFirstUseAndSavedOnlyWhenChanged) {
    const std::string sFile = m_sRoot + "/SYSTEM/usrChart.cfg";
    // An absent file reads as "(none)", which keeps it apart from an empty one.
    auto sRead = [&] {
        std::ifstream in(sFile, std::ios::binary);
        return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(none)");
    };
    auto vPut = [&](const std::string& s) { std::ofstream(sFile, std::ios::binary) << s; };
    struct T_Case {
        const char* pszName;
        const char* pszFile;  // null: no file
        bool bChange;
        bool bSaved;
    };
    // Saving depends on a change and not on the file: the two unchanged cases leave the disk as it
    // was, and the three changed ones write, even over a damaged file.
    for (const T_Case& c : {T_Case{"absent, unchanged", nullptr, false, false}, T_Case{"absent, changed", nullptr, true, true},
                            T_Case{"readable, unchanged", "<charts><c n=\"1\"/></charts>", false, false},
                            T_Case{"readable, changed", "<charts><c n=\"1\"/></charts>", true, true},
                            T_Case{"damaged, changed", "<charts><c", true, true}}) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove(sFile);
        if (c.pszFile) vPut(c.pszFile);
        C_TraceCapture oTrace;
        {
            C_TEK_CHART_MANAGER& m = rManager("");
            C_XmlDocument* p = m.pGetUserChartDocument();
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(m.pGetUserChartDocument(), p) << "made once";
            if (c.pszFile && std::string(c.pszFile).find("</charts>") != std::string::npos)
                EXPECT_NE(p->sGetText().find("<c n=\"1\"/>"), std::string::npos) << p->sGetText();
            if (c.bChange) {
                // The search starts from the top of the document. The root is added only if it is
                // not there, as in the absent and damaged cases; the new element then goes inside
                // it, next to what was read.
                p->vResetPos();
                if (!p->bFindElement("charts")) ASSERT_TRUE(p->bAddElement("charts"));
                ASSERT_TRUE(p->bIntoElement());
                ASSERT_TRUE(p->bAddElement("c"));
            }
            // The document is written when its manager goes, so the manager has to be destroyed
            // before the file is read.
            m_pManager.reset();
        }
        const std::string s = sRead();
        // Without a change the file must be the same byte for byte, and an absent file must not be
        // created.
        if (!c.bSaved) EXPECT_EQ(s, c.pszFile ? c.pszFile : "(none)");
        else EXPECT_NE(s.find("<c"), std::string::npos) << s;
        const bool bDamaged = std::string(c.pszName).rfind("damaged", 0) == 0;
        // The element from the old file must survive beside the added one. The damaged case is
        // left out, as nothing of it is carried over.
        if (c.bSaved && c.pszFile && !bDamaged) EXPECT_NE(s.find("<c n=\"1\"/>"), std::string::npos) << s;
        const bool bTraced = oTrace.bHasLineStarting("[Tek] SYSTEM\\usrChart.cfg cannot be read");
        EXPECT_EQ(bTraced, bDamaged);
        // The damaged bytes are kept aside, and the new document starts empty.
        std::ifstream aside(sFile + ".bad", std::ios::binary);
        EXPECT_EQ(aside ? std::string(std::istreambuf_iterator<char>(aside), {}) : std::string("(none)"),
                  bDamaged ? c.pszFile : "(none)");
        // The copy would otherwise remain and be found by the next case; the start of the loop
        // removes only the main file.
        std::filesystem::remove(sFile + ".bad");
    }
}

}  // namespace

namespace {

TEST_F(ChartManagerTest, AUserChartsTitleSitsHalfACharacterLeftOfCentre) {
    C_IniRef oRef(nullptr);
    const T_IniSectionRef tSection(oRef, "x");
    const int fs = iGetFontSize();
    // Centred in the label cell 10..99: x = 10 + (90 - 4 bytes x fs / 2) / 2.
    const int xCentre = 10 + (90 - 4 * fs / 2) / 2;
    // Both boxes have id 221 and names of four bytes, so the shift depends on the name and not on
    // the id or the length.
    for (const auto& [pszName, x] : std::vector<std::pair<const char*, int>>{{"ABCD", xCentre}, {"自設", xCentre - fs / 2}}) {
        SCOPED_TRACE(pszName);
        T_ChartBuild b;
        b.iChartId = 221;
        b.pDoc = &m_oDoc;
        b.pSection = &tSection;
        b.sName = pszName;
        C_TEKCHART_BOX oBox;
        oBox.pSetChart(std::unique_ptr<C_TEKCHART>(new testcharts::C_TestLineChart(b, 1)));
        oBox.m_rcPlot = {100, 100, 500, 300};
        oBox.m_rcLabel = {10, 100, 99, 300};
        vClear(0);
        oBox.vDrawTitle(false);
        EXPECT_EQ(sReadText(x, 101, 4, fs, 15), pszName);
    }
}

}  // namespace
