// The price-volume table screen: its entry's checks, its keys and their
// result codes, the window of bars, the parameter dialog, PQ.SAV, and
// snapshots of the three views.
#include "PQFixture.h"

#include "chart/framework/ChartBox.h"
#include "foundation/AppFolders.h"
#include "foundation/IniFile.h"
#include "shell/IniRef.h"

#include <fstream>

using namespace pqtest;

namespace {

std::string sSimulatedBars() {
    C_IniRef o(sTaskFile("TEK.INI").c_str());
    return sIniGetText(C_IniKey(C_IniSection(o, "通用/一般"), "模擬K線"), "<none>");
}

// Saves at once, so the value is in the file before the screen under test starts.
void vSetTekValue(const char* pszKey, const char* pszValue) {
    C_IniRef o(sTaskFile("TEK.INI").c_str(), true);
    bIniSetValue(C_IniKey(C_IniSection(o, "通用/一般"), pszKey), pszValue);
    if (o.pFile()) o.pFile()->bSave();
}

class PQScreenTest : public C_ChartRootTest {
protected:
    void SetUp() override {
        C_ChartRootTest::SetUp();
        vScreen("800x600");
        m_svc.m_vDays = vRisingDays(60);
        vWriteHistory("2330", m_svc.m_vDays);
        // iPQScreenMain is given a commodity and the screen services but no data services, so
        // these are registered globally.
        vSetPQServices(&m_svc);
    }
    void TearDown() override {
        // Unregistered before the fixture and its m_svc are destroyed, or the global pointer would
        // dangle into the next test.
        vSetPQServices(nullptr);
        C_ChartRootTest::TearDown();
    }
    // Screens built one after another in a test share m_tRange and the save file, so what one
    // leaves there is seen by the next.
    std::unique_ptr<FO_PQ_PERSIST_SUBFUNC> pScreen() {
        return std::make_unique<FO_PQ_PERSIST_SUBFUNC>(pStockSource(m_svc, "2330"), &m_tRange, sSavePath(), m_ui);
    }
    static std::string sSavePath() { return sTaskFile("PQ.SAV"); }
    void vWriteSave(const std::string& s) {
        // Binary mode keeps the bytes as given, and truncation drops a longer earlier record. The
        // stream closes on return, before a screen reads the file.
        std::ofstream f(N_Platform::sNativePath(sSavePath()), std::ios::binary | std::ios::trunc);
        f.write(s.data(), static_cast<std::streamsize>(s.size()));
    }
    // Gives the raw bytes of a record whose head and tag are the struct's defaults. v must hold
    // four values: decay rate, decay days and the two periods.
    static std::string sRecord(int16_t sMode, int16_t sBars, std::vector<int16_t> v, int16_t sLines) {
        T_PQ_SAVE t;
        t.sMode = sMode;
        t.sBars = sBars;
        t.sDecayRate = v[0];
        t.sDecayDays = v[1];
        t.asPeriod[0] = v[2];
        t.asPeriod[1] = v[3];
        t.sLines = sLines;
        return std::string(reinterpret_cast<const char*>(&t), sizeof t);
    }
    // The bars shown after fitting m into the K chart's box.
    static int iFitted(int m) {
        // On the 800-pixel screen the max is 366, and 799 - 366 - 65 - 2 leaves w = 366 pixels for
        // bars.
        const int w = 800 - 1 - std::max((799 - 64) / 2 - 1, 315) - 65 - 2;
        // A bar takes whole pixels, so the count shown is often not the one asked for: 50 gives
        // 366 / 50 = 7 pixels and 366 / 7 = 52 bars. More bars than pixels gives -1. m must not be
        // 0.
        const int p = w / m;
        return p == 0 ? -1 : w / p;
    }
    C_PQFixtureServices m_svc;
    C_FakeScreenServices m_ui;
    T_PQ_DATE_RANGE m_tRange;
};

TEST_F(PQScreenTest, KeysLeaveWithTheirCodes) {
    struct T_Case {
        std::vector<const char*> vKeys;
        int iResult;
        int iListType;
        bool bMoves;
    };
    // F3 and F4 leave with the same code and differ in the list type they set. When the navigator
    // does not move, PGDN does not leave; the dry queue then gives ESC, hence 145. TAB, "+", "-"
    // and "T" do not leave either, so a leaving key follows them.
    const std::vector<T_Case> vCases = {
        {{"ESC"}, 145, 0, true},          {{"F2"}, 142, 0, true},         {{"F3"}, 144, 5, true},
        {{"F4"}, 144, 1, true},           {{"F5"}, 147, 0, true},         {{"F6"}, 148, 0, true},
        {{"F7"}, 150, 0, true},           {{"F8"}, 172, 0, true},         {{"F9"}, 173, 0, true},
        {{"C_F5"}, 351, 0, true},         {{"PGUP"}, 351, 0, true},       {{"PGDN"}, 351, 0, true},
        {{"PGDN"}, 145, 0, false},        {{"TAB", "TAB", "F2"}, 142, 0, true},
        {{"+", "-", "T", "T", "F9"}, 173, 0, true},
    };
    // Set to "1", the opposite of what the running screen uses, so that a missing restore would
    // show.
    vSetTekValue("模擬K線", "1");
    const C_Commodity o = oTestStock("2330");
    for (const T_Case& c : vCases) {
        m_ui = C_FakeScreenServices();
        m_ui.m_bNavigatorMoves = c.bMoves;
        for (const char* p : c.vKeys) m_ui.vKeys({p});
        std::string sDuring;
        EXPECT_EQ(c.iResult, iPQScreenMain(&o, m_ui)) << c.vKeys[0];
        EXPECT_EQ(c.iListType, m_ui.m_iListType) << c.vKeys[0];
        EXPECT_EQ("1", sSimulatedBars()) << "模擬K線 restored after " << c.vKeys[0];
    }
    m_ui = C_FakeScreenServices();
    m_ui.m_dqKeys.push_back(KEY_REDRAW);
    EXPECT_EQ(351, iPQScreenMain(&o, m_ui)) << "65385";
}

TEST_F(PQScreenTest, SimulatedBarsAreOffWhileTheScreenRuns) {
    // Starts from "1", so the "0" seen by the spy must have been set by the screen itself.
    vSetTekValue("模擬K線", "1");
    const C_Commodity o = oTestStock("2330");
    // The dynamic-sector check runs inside the screen: the value then.
    struct C_Spy : C_FakeScreenServices {
        bool bIsDynamicSectorIndex(const C_Commodity&) override {
            m_sSeen = sSimulatedBars();
            return false;
        }
        std::string m_sSeen;
    } spy;
    // No key is queued, so the screen ends on the queue's ESC.
    EXPECT_EQ(145, iPQScreenMain(&o, spy));
    EXPECT_EQ("0", spy.m_sSeen);
    EXPECT_EQ("1", sSimulatedBars());
    // Also on the way out through an exception.
    m_ui.m_bThrow = true;
    C_TraceCapture trace;
    // The exception stops inside iPQScreenMain, which answers 145 as for ESC. The trace line is
    // what tells the two apart.
    EXPECT_EQ(145, iPQScreenMain(&o, m_ui));
    EXPECT_TRUE(trace.bHasLineStarting("分價量表 Exception ["));
    EXPECT_EQ("1", sSimulatedBars());
}

TEST_F(PQScreenTest, EntryRefusals) {
    struct T_Case {
        const char* pszWhat;
        std::string sCode;
        int iRecordState;
        bool bFiles, bDynamic;
        int iResult;
        const char* pszBox;
        const char* pszTrace;
    };
    // Holding 0050 refuses a code, but 0050 itself passes. State -1 is refused even though the
    // files exist; state 0 is refused when they are missing.
    const std::vector<T_Case> vCases = {
        {"a code holding 0050", "00501", 1, true, false, 145, "此商品不支援此功能/2000", nullptr},
        {"0050 itself", "0050", 1, true, false, 142, nullptr, nullptr},
        {"no current record", "2330", -1, true, false, 145, nullptr, nullptr},
        {"incomplete record, no files", "2330", 0, false, false, 145, nullptr, "分價量表 CurStatus資訊不完整 ["},
        {"incomplete record with files", "2330", 0, true, false, 142, nullptr, nullptr},
        {"a dynamic sector index", "2330", 1, true, true, 145, nullptr, nullptr},
    };
    for (const T_Case& c : vCases) {
        m_ui = C_FakeScreenServices();
        m_ui.m_iRecordState = c.iRecordState;
        m_ui.m_bFilesExist = c.bFiles;
        m_ui.m_bDynamicSector = c.bDynamic;
        // F2 is waiting in every case. A result of 142 means that the screen opened and read it,
        // and 145 means that the entry turned back before reading a key.
        m_ui.vKeys({"F2"});
        C_TraceCapture trace;
        // The fixture's history belongs to 2330, so 0050 opens on bars without history days.
        const C_Commodity o = oTestStock(c.sCode);
        EXPECT_EQ(c.iResult, iPQScreenMain(&o, m_ui)) << c.pszWhat;
        if (c.pszBox) {
            ASSERT_EQ(1u, m_ui.m_vsBoxes.size()) << c.pszWhat;
            EXPECT_EQ(c.pszBox, m_ui.m_vsBoxes[0]);
        } else {
            EXPECT_TRUE(m_ui.m_vsBoxes.empty()) << c.pszWhat;
        }
        if (c.pszTrace) EXPECT_TRUE(trace.bHasLineStarting(c.pszTrace)) << c.pszWhat;
    }
    EXPECT_EQ(-1, iPQScreenMain(nullptr, m_ui));
}

TEST_F(PQScreenTest, TabCyclesTheViewsAndKeepsTheMarkedPrice) {
    auto p = pScreen();
    EXPECT_EQ(0, p->iMode());
    const int32_t lMarked = p->pView()->iScreenPrice();
    EXPECT_EQ(15900, lMarked) << "the newest close";
    int k = KEY_TAB, r = 0;
    // Each TAB reorders or rebuilds the list, so the row may change; the price is what has to
    // carry over. 15900 is a price of the newest day's pairs and so has a row in all three views.
    for (int iWant : {1, 2, 0}) {
        EXPECT_EQ(0, p->iOnKey(&k, &r));
        EXPECT_EQ(iWant, p->iMode());
        EXPECT_EQ(lMarked, p->pView()->iScreenPrice());
        EXPECT_EQ(lMarked, p->pView()->iSelectedPrice());
    }
}

TEST_F(PQScreenTest, WindowKeys) {
    auto p = pScreen();
    int r = 0;
    auto key = [&](int k) { return p->iOnKey(&k, &r); };
    EXPECT_EQ(iFitted(50), p->iBarsShown());
    // The window counts the bars up to its newest one, not the 52 that fit on the screen.
    EXPECT_EQ(60, p->iWindowBars());
    // "-": 2n/3 while bars are wider than a pixel.
    const int n0 = p->iBarsShown();
    key('-');
    // From 52 bars, 2 * 52 / 3 = 34 gives 10 pixels a bar and so 36 bars.
    EXPECT_EQ(iFitted(2 * n0 / 3), p->iBarsShown());
    // "+": (3n + 1)/2 while older days exist, nothing at the oldest.
    const int n1 = p->iBarsShown();
    key('+');
    // From 36, (36 * 3 + 1) / 2 = 54 gives 6 pixels a bar and so 61 bars, more than the 60 there
    // are. The next "+" therefore already finds the oldest day shown.
    EXPECT_EQ(iFitted((n1 * 3 + 1) / 2), p->iBarsShown());
    key('+');
    const int n3 = p->iBarsShown();
    EXPECT_GE(n3, 60) << "all bars shown";
    key('+');
    EXPECT_EQ(n3, p->iBarsShown()) << "the oldest day is shown: nothing changes";
    // T twice: the range, then the window before it.
    m_ui.m_iRangeStart = kToday - 20;
    m_ui.m_iRangeEnd = kToday - 11;
    key('T');
    EXPECT_EQ(kToday - 20, p->sRangeStart());
    // The first of the 60 bars is day kToday - 59, which makes day kToday - 11 the 49th.
    EXPECT_EQ(49, p->iWindowBars()) << "the range's last bar (day kToday - 11) is the newest";
    EXPECT_EQ(iFitted(10), p->iBarsShown());
    // The date chooser would still answer with the same range, so the 0 below shows that a second
    // T drops the range instead of asking again.
    key('T');
    EXPECT_EQ(0, p->sRangeStart());
    EXPECT_EQ(60, p->iWindowBars());
    EXPECT_EQ(n3, p->iBarsShown());
    // 1-pixel bars: "-" halves.
    const int w = p->pBox(0)->m_rcPlot.right - p->pBox(0)->m_rcPlot.left - 2;
    // With w = 366 each bar is one pixel. Two thirds would be 244, which still gives one-pixel
    // bars and 366 again, so "-" would be stuck; half is 183, at 2 pixels a bar.
    p->vFitBars(w);
    ASSERT_EQ(w, p->iBarsShown());
    key('-');
    EXPECT_EQ(iFitted(w / 2), p->iBarsShown());
}

TEST_F(PQScreenTest, CursorKeysAndTheMouse) {
    auto p = pScreen();
    int r = 0;
    auto key = [&](int k) { return p->iOnKey(&k, &r); };
    EXPECT_EQ(1, p->iCursorOffset());
    key(KEY_LEFT);
    EXPECT_EQ(2, p->iCursorOffset());
    // The bar before the newest closes at 158 with its high at 159, so the price is 15900, less
    // 100.
    EXPECT_EQ(15800, p->pView()->iScreenPrice() - 100) << "the marked price goes to the new bar's high";
    key(KEY_END);
    EXPECT_EQ(1, p->iCursorOffset());
    key(KEY_HOME);
    // The offset counts back from the newest bar, so the oldest bar shown has the largest offset.
    EXPECT_EQ(p->iBarsShown(), p->iCursorOffset());
    key(KEY_RIGHT);
    EXPECT_EQ(p->iBarsShown() - 1, p->iCursorOffset());
    // A left click in the K chart's box: offset = n - x n / (w - 2).
    const T_BoxRect& b = p->pBox(0)->m_rcPlot;
    // The pixel is counted from the left and the offset from the right, hence the subtraction:
    // with w = 366 and 52 bars, x = 183 gives 52 - 183 * 52 / 366 = 26.
    const int w = b.right - b.left - 2;
    m_ui.m_iMouseX = b.left + w / 2;
    m_ui.m_iMouseY = (b.top + b.bottom) / 2;
    EXPECT_TRUE(p->bMouseOn());
    key(MOUSE_LBUTTON_DOWN);
    EXPECT_EQ(p->iBarsShown() - (w / 2) * p->iBarsShown() / w, p->iCursorOffset());
    // Puts the cursor back on the newest bar, so that a click still in effect would move it away
    // from 1.
    key(KEY_END);
    key(iKeyNameToCodeSafe("HIDE_MOUSE_ON_KCHART"));
    EXPECT_FALSE(p->bMouseOn());
    key(MOUSE_LBUTTON_DOWN);
    EXPECT_EQ(1, p->iCursorOffset()) << "the mouse action is off";
    // The price keys: the cursor bar's high, low, open, close.
    const std::vector<std::pair<const char*, int32_t>> vPrices{
        {"C_PGUP", 16000}, {"C_PGDN", 15800}, {"S_PGUP", 15850}, {"S_PGDN", 15900}};
    // The cursor is on the newest bar. Its high, 16000, was not traded on any fixture day, so the
    // marked price need not have a row in the list.
    for (const auto& [psz, l] : vPrices) {
        key(iKeyNameToCodeSafe(psz));
        EXPECT_EQ(l, p->pView()->iScreenPrice()) << psz;
    }
}

TEST_F(PQScreenTest, MouseActionSettingIsRead) {
    // Written before pScreen, since the screen takes the setting over when it is built.
    vSetTekValue("滑鼠作用", "0");
    auto p = pScreen();
    EXPECT_FALSE(p->bMouseOn());
    const T_BoxRect& b = p->pBox(0)->m_rcPlot;
    // Inside the K chart's box, so the click is ignored for the setting and not for its place.
    m_ui.m_iMouseX = b.left + 5;
    m_ui.m_iMouseY = b.top + 5;
    int k = MOUSE_LBUTTON_DOWN, r = 0;
    p->iOnKey(&k, &r);
    EXPECT_EQ(1, p->iCursorOffset());
}

TEST_F(PQScreenTest, SaveFileCases) {
    struct T_Case {
        const char* pszWhat;
        std::string sBytes;
        int iMode, iBars;
        std::vector<int> vSettings;
        int iLines;
    };
    // Every value differs from the defaults, so a field that was not loaded would show.
    const std::string sGood = sRecord(2, 30, {80, 10, 5, 3}, 1);
    T_PQ_SAVE tBadHead;
    tBadHead.wHead = 255;
    std::string sOtherTag = sGood;
    // Byte 2 lies in the tag, behind the head; the rest of the record stays valid.
    sOtherTag[2] = 'X';
    // A record is taken whole or not at all: one bad byte in the head or tag, or one byte too few,
    // brings back all the defaults.
    const std::vector<T_Case> vCases = {
        {"the record", sGood, 2, iFitted(30), {80, 10, 5, 3}, 1},
        {"bytes after 24 ignored", sGood + "tail", 2, iFitted(30), {80, 10, 5, 3}, 1},
        {"23 bytes", sGood.substr(0, 23), 0, iFitted(50), {95, 30, 2, 1}, 2},
        {"another head", std::string(reinterpret_cast<const char*>(&tBadHead), 24), 0, iFitted(50), {95, 30, 2, 1}, 2},
        {"another tag", sOtherTag, 0, iFitted(50), {95, 30, 2, 1}, 2},
        {"empty", "", 0, iFitted(50), {95, 30, 2, 1}, 2},
    };
    for (const T_Case& c : vCases) {
        // Written anew for each case, because the screen of the case before saves its own settings
        // when it is destroyed.
        vWriteSave(c.sBytes);
        auto p = pScreen();
        EXPECT_EQ(c.iMode, p->iMode()) << c.pszWhat;
        EXPECT_EQ(c.iBars, p->iBarsShown()) << c.pszWhat;
        const T_PQ_SAVE& t = p->rSettings();
        EXPECT_EQ(c.vSettings, (std::vector<int>{t.sDecayRate, t.sDecayDays, t.asPeriod[0], t.asPeriod[1]})) << c.pszWhat;
        EXPECT_EQ(c.iLines, t.sLines) << c.pszWhat;
        EXPECT_EQ(c.iLines, p->pPQKChart()->iLineCount()) << c.pszWhat;
    }
    // Written at the end: 24 bytes of the screen's settings.
    std::remove(N_Platform::sNativePath(sSavePath()).c_str());
    {
        // The block ends the screen's life, and its destructor writes the file that is read below.
        auto p = pScreen();
        int k = KEY_TAB, r = 0;
        p->iOnKey(&k, &r);
    }
    std::ifstream f(N_Platform::sNativePath(sSavePath()), std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(f)), {});
    T_PQ_SAVE t;
    ASSERT_TRUE(bParsePQSave(s.data(), s.size(), t));
    EXPECT_EQ(24u, s.size());
    EXPECT_EQ(1, t.sMode);
    // The fitted 52 is stored, not the 50 first asked for. It fits to 52 again, so the count does
    // not drift from one run to the next.
    EXPECT_EQ(iFitted(50), t.sBars);
    // Not while the program is leaving.
    std::remove(N_Platform::sNativePath(sSavePath()).c_str());
    // The file was removed first, so its absence after the destructor shows that nothing was
    // written.
    m_ui.m_bExiting = true;
    pScreen().reset();
    EXPECT_FALSE(std::filesystem::exists(N_Platform::sNativePath(sSavePath())));
}

TEST_F(PQScreenTest, ParameterDialog) {
    auto p = pScreen();
    int r = 0;
    // Starts from an empty queue and an empty pause list, so the pauses seen belong to this
    // script. The result is true when the dialog ends by ENTER and false by ESC.
    auto edit = [&](std::initializer_list<const char*> v) {
        m_ui.m_dqKeys.clear();
        m_ui.m_viPauses.clear();
        m_ui.vKeys(v);
        return p->bEditParameters();
    };
    // 101 is refused after a pause and the old rate kept; ENTER applies.
    EXPECT_TRUE(edit({"1", "0", "1", "ENTER"}));
    EXPECT_EQ(std::vector<int>{500}, m_ui.m_viPauses);
    EXPECT_EQ(95, p->rSettings().sDecayRate);
    // DOWN leaves the rate for the decay days, so one ENTER applies both fields.
    EXPECT_TRUE(edit({"8", "0", "DOWN", "4", "5", "ENTER"}));
    EXPECT_EQ(80, p->rSettings().sDecayRate);
    EXPECT_EQ(45, p->rSettings().sDecayDays);
    // Period 0 is refused on ENTER and the field stays; ESC restores all.
    EXPECT_FALSE(edit({"7", "DOWN", "DOWN", "0", "ENTER", "ESC"}));
    EXPECT_EQ(std::vector<int>{500}, m_ui.m_viPauses);
    EXPECT_EQ(80, p->rSettings().sDecayRate);
    EXPECT_EQ(2, p->rSettings().asPeriod[0]);
    // PGUP removes lines down to 0, PGDN adds up to 2.
    EXPECT_TRUE(edit({"PGUP", "PGUP", "PGUP", "ENTER"}));
    EXPECT_EQ(0, p->rSettings().sLines);
    // The chart's count is checked beside the setting: applying the dialog must reach the chart at
    // once.
    EXPECT_EQ(0, p->pPQKChart()->iLineCount());
    EXPECT_TRUE(edit({"PGDN", "PGDN", "PGDN", "ENTER"}));
    EXPECT_EQ(2, p->rSettings().sLines);
    // Through F10 the settings are saved.
    m_ui.m_dqKeys.clear();
    m_ui.vKeys({"9", "0", "ENTER"});
    // The function keys are numbered on from KEY_F1, so this is F10; KEY_F1 + 10 elsewhere is F11.
    int k = KEY_F1 + 9;
    p->iOnKey(&k, &r);
    // The screen is still alive, so the record comes from the key's handling and not from the
    // destructor.
    std::ifstream f(N_Platform::sNativePath(sSavePath()), std::ios::binary);
    const std::string s((std::istreambuf_iterator<char>(f)), {});
    T_PQ_SAVE t;
    ASSERT_TRUE(bParsePQSave(s.data(), s.size(), t));
    EXPECT_EQ(90, t.sDecayRate);
}

TEST_F(PQScreenTest, CommodityKeysAndPages) {
    auto p = pScreen();
    int r = 0;
    auto key = [&](int k) { return p->iOnKey(&k, &r); };
    m_ui.m_sKeyIn = "00501";
    // A return of 0 means that the screen goes on; 3 means that it leaves, with the result code in
    // r.
    EXPECT_EQ(0, key('1'));
    EXPECT_EQ(std::vector<std::string>{"此商品不支援此功能/2000"}, m_ui.m_vsBoxes);
    m_ui.m_sKeyIn = "2317";
    EXPECT_EQ(3, key('2'));
    EXPECT_EQ(351, r);
    EXPECT_EQ("2317", m_ui.m_sNavigatorCode);
    m_ui.m_iRecordState = -1;
    m_ui.m_sNavigatorCode.clear();
    // m_sKeyIn still holds "2317", so the entry does yield a commodity, and it is the record state
    // that stops it.
    EXPECT_EQ(0, key('?')) << "no current record: ignored";
    EXPECT_TRUE(m_ui.m_sNavigatorCode.empty());
    struct T_Case {
        int iPages, iResult;
    };
    // Results 101 and 172 are passed on. Others, 0 as well as the unknown 999, become 351 and so
    // reopen the table.
    for (const T_Case& c : std::vector<T_Case>{{101, 101}, {172, 172}, {0, 351}, {999, 351}}) {
        m_ui.m_iInfoPages = c.iPages;
        EXPECT_EQ(3, key(KEY_F1 + 10));
        EXPECT_EQ(c.iResult, r) << c.iPages;
    }
    // A news result of 0 falls back to 144, not to the 351 of the information pages. The exiting
    // mark set by the first case lasts through the later ones.
    for (const T_Case& c : std::vector<T_Case>{{116, 116}, {101, 101}, {0, 144}}) {
        m_ui.m_iNews = c.iPages;
        EXPECT_EQ(3, key(iKeyNameToCodeSafe("A_F11")));
        EXPECT_EQ(c.iResult, r) << c.iPages;
    }
    EXPECT_TRUE(m_ui.m_bExiting) << "116 from the news marks the program as leaving";
    key(iKeyNameToCodeSafe("S_F11"));
    key(iKeyNameToCodeSafe("A_F10"));
    EXPECT_EQ(1, m_ui.m_iAdded);
    // F1 posts the chosen item's key.
    m_ui.m_iMenuKey = KEY_TAB;
    // Emptied first, so that the one key found afterwards is the one posted by the menu.
    m_ui.m_dqKeys.clear();
    key(KEY_F1);
    ASSERT_EQ(1u, m_ui.m_dqKeys.size());
    EXPECT_EQ(KEY_TAB, m_ui.m_dqKeys.front());
    EXPECT_NE(std::string::npos, m_ui.m_sMenu.find("價量參數設定"));
    EXPECT_NE(std::string::npos, m_ui.m_sMenu.find("關閉滑鼠K線移動"));
}

TEST_F(PQScreenTest, ANameOfNineBytesScrolls) {
    // The two codes lie on either side of the limit: 8 bytes stand still and 9 scroll.
    for (const auto& [sCode, bScrolls] : std::vector<std::pair<std::string, bool>>{{"ABCDEFGH", false}, {"ABCDEFGHI", true}}) {
        vWriteHistory(sCode, m_svc.m_vDays);
        FO_PQ_PERSIST_SUBFUNC o(pStockSource(m_svc, sCode), &m_tRange, sSavePath(), m_ui);
        // The scrolling state is read after a full draw.
        o.vDrawAll();
        EXPECT_EQ(bScrolls, o.bScrollsName()) << sCode;
    }
}

// What the screen shows on a fixture stock in each view.
TEST_F(PQScreenTest, SnapshotsOfTheThreeViews) {
    auto p = pScreen();
    // Moves the cursor off the newest bar, so that the snapshots cover a cursor inside the window.
    int k = KEY_LEFT, r = 0;
    p->iOnKey(&k, &r);
    p->vDrawAll();
    vExpectGolden("pq_screen_accumulated");
    for (const char* psz : {"pq_screen_by_price", "pq_screen_by_quantity"}) {
        k = KEY_TAB;
        // No vDrawAll follows: the key's own redraw has to produce the whole new picture.
        p->iOnKey(&k, &r);
        vExpectGolden(psz);
    }
}

}  // namespace
