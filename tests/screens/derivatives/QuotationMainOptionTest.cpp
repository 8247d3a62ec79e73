// The option quotation screen (431) over the fake options kernel: the month
// list and memory, the series text, the build with its saved row, the keys
// and their screen codes, the quote-screen record notes, the linkage bytes,
// the reload and roll-over checks, the destructor's mode and the entry.
#include "support/OptionTableFixture.h"
#include "support/TraceCapture.h"
#include "kernel/KernelLookup.h"
#include "kernel/ApKernel.h"
#include "support/FakeKernels.h"

#include "display/InputQueue.h"
#include "display/KeyNameTable.h"
#include "kernel/Commodity.h"
#include "foundation/Channel.h"
#include "foundation/KeyCode.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/ScreenSetting.h"
#include "screens/derivatives/OptionProductPicker.h"
#include "screens/derivatives/OptionScreenSettings.h"
#include "screens/derivatives/QuotationMainOption.h"
#include "screens/derivatives/QuotationManagerOption.h"
#include "screens/derivatives/OptionDetail.h"
#include "screens/derivatives/ShowOneCurStock.h"
#include "screens/quote/ReadWriteScreen.h"
#include "platform/WinPath.h"
#include "shell/ScreenEntries.h"
#include "shell/ShellState.h"
#include "shell/SystemConfig.h"

#include <filesystem>
#include <thread>

namespace {

// Joins the month letters in array order, so one string compare checks both which months were
// picked and the order they are listed in.
std::string sLetters(const std::array<T_OptionMonth, 5>& a) {
    std::string s;
    for (const T_OptionMonth& m : a) s += m.cLetter;
    return s;
}

TEST(OptionMonths, TheListIsTheNearMonthTheNextAndThreeQuarterMonths) {
    // Worked cases: near month 6 gives M and N, then the quarter months U, Z and H. Near month 11
    // gives X and Z; December is already listed as the next month, so the quarter months go on
    // with H, M and U. Near month 12 takes its next month, F, from the new year.
    struct T_Case {
        int iNear;
        const char* pszWant;
    } kCases[] = {{6, "MNUZH"}, {12, "ZFHMU"}, {11, "XZHMU"}, {2, "GHMUZ"}, {3, "HJMUZ"}, {1, "FGHMU"}};
    for (const T_Case& c : kCases) {
        std::array<T_OptionMonth, 5> a;
        EXPECT_EQ(iMonthList(c.iNear, a), 5);
        EXPECT_EQ(sLetters(a), c.pszWant) << c.iNear;
    }
    // A fresh array for the text checks; near month 6 puts June in slot 0.
    std::array<T_OptionMonth, 5> a;
    iMonthList(6, a);
    EXPECT_STREQ(a[0].pszText, "六月   M");
    // The month table is indexed from zero, so index 10 is November. Each text ends in the month's
    // letter.
    EXPECT_STREQ(rOptionMonthTable()[10].pszText, "十一月 X");
    // An unknown near month starts from the calendar month: still five months.
    EXPECT_EQ(iMonthList(-1, a), 5);
    // This test sets no clock, so the first letter depends on the day it runs. All that can be
    // checked is that a letter was filled in.
    EXPECT_NE(a[0].cLetter, 0);
}

TEST(OptionMonths, TheSeriesTextAppendsUpToFourCharactersElseReplacesTheLast) {
    // The length of the code decides. "TXO" and "2330" have at most four characters and get the
    // letter appended. "2330X" has five, so its last character is taken as an old month and
    // replaced. An empty code yields the letter alone.
    EXPECT_EQ(sOptionSeriesText("TXO", 'M'), "TXOM");
    EXPECT_EQ(sOptionSeriesText("2330", 'U'), "2330U");
    EXPECT_EQ(sOptionSeriesText("2330X", 'U'), "2330U");
    EXPECT_EQ(sOptionSeriesText("", 'F'), "F");
}

TEST(OptionMonths, TheMemoryIsSharedByTheWindowThreads) {
    // The month memory outlives a single test, so it is emptied here and again at the end;
    // otherwise a month left by another test could be found under the same code.
    vForgetOptionMonths();
    // The month is written on another thread and read back on this one, which would fail if the
    // memory were kept per thread. The join makes sure the write is finished before the read.
    std::thread t([] { vRememberOptionMonth("7000", 'U'); });
    t.join();
    EXPECT_EQ(cRememberedOptionMonth("7000"), 'U');
    // A code that was never stored answers 0, which callers can tell from a month letter.
    EXPECT_EQ(cRememberedOptionMonth("2330"), 0);
    vForgetOptionMonths();
}

TEST(OptionProductPicker, WithoutASeriesTheKeyOpensNoMenuAndSaysSo) {
    // This is a plain test without a fixture, so the lookup manager is saved here and put back by
    // hand at the end. A manager left at null would reach the tests that run after it.
    N_ApKernel::C_ApKernel* pSaved = N_ApKernel::pGetLookupManager();
    N_ApKernel::vSetLookupManager(nullptr);
    C_TraceCapture tTrace;
    T_StockInfoKeys k;
    EXPECT_FALSE(bPickOptionProduct(k));
    // The capture must exist before the picker is called, since the refusal is reported in the
    // trace as well as in the return value.
    EXPECT_TRUE(tTrace.bHasLineStarting("[選擇權商品選單]尚無可選的選擇權商品"));
    N_ApKernel::vSetLookupManager(pSaved);
}

TEST(OptionProductPicker, GroupNamesLoseTheirLastTwoBytesOnACharacterBoundary) {
    EXPECT_EQ(sOptionGroupName("臺指選12"), "臺指選");
    EXPECT_EQ(sOptionGroupName("臺指選"), "臺指");   // the cut falls on a character boundary
    EXPECT_EQ(sOptionGroupName("AB臺"), "AB");
    EXPECT_EQ(sOptionGroupName("A臺"), "A");         // "臺" is kept whole or dropped whole
    // Names shorter than two bytes give an empty text; the length must not run below zero when two
    // is taken off.
    EXPECT_EQ(sOptionGroupName("x"), "");
    EXPECT_EQ(sOptionGroupName(""), "");
    T_StockInfoKeys k = tOpt(18000, 'C');
    // The series key keeps the first four bytes of the contract key and clears the rest. Contracts
    // that differ only after those four bytes therefore share one series key.
    const T_StockInfoKeys s = tOptionSeriesKey(k);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(s.abyKey[i], k.abyKey[i]);
    for (size_t i = 4; i < sizeof s.abyKey; ++i) EXPECT_EQ(s.abyKey[i], 0) << i;
}

// Fixture for the screen tests: a series of 40 strikes, the navigator, and the setup, record and
// panel that the screens point to. These members live for the whole test, so a second screen made
// by pMain sees what the first one left behind, as on a re-entry.
class QuotationMainOption : public OptionQuoteTable {
protected:
    void SetUp() override {
        // The base fixture goes first, before its kernel and navigator are filled here; TearDown
        // runs the other way round and calls the base last.
        OptionQuoteTable::SetUp();
        // Row i of the built table is the strike 17000 + 100 * i, with a call and a put. Row 0 is
        // 17000, row 10 is 18000 and row 39 is 20900; many expected values below rest on this.
        for (uint32_t i = 0; i < 40; ++i) {
            m_kernel.vKey(17000 + 100 * i, 'C');
            m_kernel.vKey(17000 + 100 * i, 'P');
        }
        // A contract list (type 4): the series of the navigator's contract.
        m_nav.rActive().m_iListType = 4;
        m_nav.m_CurStock.tKey = tOpt(18000, 'C');
        // User type 13 differs from the list type 4 set above, so the record does not match the
        // current list at the start.
        m_rec.blocks[0].user_type = 13;
        m_rec.blocks[0].quo_type = 1;
        // These two globals are shared by the whole process. They are reset before and after each
        // test, so a test that sets one cannot change the outcome of the next.
        g_tConfig.bQuoControl = false;
        g_tCycle.byLayoutReload = 0;
    }
    void TearDown() override {
        g_tConfig.bQuoControl = false;
        g_tCycle.byLayoutReload = 0;
        // Removes a picker that a test installed, so later tests do not get its scripted answer.
        vSetOptionProductPicker(nullptr);
        OptionQuoteTable::TearDown();
    }
    // Returns a screen that is laid out but not built. Tests can still change the setup, the
    // kernel or the panel before calling bBuild. The screen holds raw pointers to fixture members
    // and must be destroyed before the fixture is.
    std::unique_ptr<C_QuotationMainOption> pMain() {
        auto p = std::make_unique<C_QuotationMainOption>(&m_nav);
        // The font size 16 given here is the one the destructor test later reads back from the
        // saved setting.
        p->vLayout(2, 40, 797, 500, 16, 16, &m_setup, &m_rec);
        // The underlying's panel, as the manager gives it.
        m_panel.bInit(&m_nav, 0, 0, 799, 40, 16, 16, 18, 2);
        p->m_pPanel = &m_panel;
        return p;
    }
    static int iKey(const char* pszName) { return iKeyNameToCodeSafe(pszName); }
    // Turns a task file name into a path that std::filesystem and the file streams can open, so
    // the tests look at the same file as the screen.
    static std::string sNative(const char* pszFile) { return N_Platform::sNativePath(sTaskFile(pszFile)); }

    T_OptionSetup m_setup;
    C_ReadWrite_SCREEN m_rec;
    C_ShowOneCurStock m_panel;
};

TEST_F(QuotationMainOption, ASavedRowBeyondTheTableStartsOnTheLastRow) {
    // Row 500 is far beyond the 40 rows. The build must pull it back to the last row, 40 - 1 = 39,
    // or the cursor would point past the table.
    ASSERT_TRUE(bSaveCursorRowFile(500));
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    ASSERT_EQ(p->m_pData->iGetRowCount(), 40);
    EXPECT_EQ(p->m_iSelectedRow, 39);
    ASSERT_NE(p->m_pList, nullptr);
    int iCursor = -1;
    // The row is held twice, in the screen and in the list control. Both are checked, since keys
    // act on the one and the user sees the other.
    ASSERT_TRUE(p->m_pList->bGetCursorRow(iCursor));
    EXPECT_EQ(iCursor, 39);
    // A missing file starts on row 0 and is written.
    std::filesystem::remove(sNative(kOptionScreenFile));
    auto q = pMain();
    ASSERT_TRUE(q->bBuild());
    EXPECT_EQ(q->m_iSelectedRow, 0);
    // The start value -5 is one the screen would not store, so the check for 0 passes only if the
    // load really filled the variable.
    int32_t iRow = -5;
    EXPECT_TRUE(bLoadCursorRowFile(iRow));
    EXPECT_EQ(iRow, 0);
}

TEST_F(QuotationMainOption, AListWithoutOptionsFailsTheBuild) {
    // List type 1 with an empty key names no option series. That makes the build fail, unlike a
    // known series without contracts, which the next test builds with success.
    m_nav.rActive().m_iListType = 1;
    m_nav.m_CurStock.tKey = T_StockInfoKeys();
    auto p = pMain();
    EXPECT_FALSE(p->bBuild());
    EXPECT_EQ(p->m_iSelectedRow, 0);
}

TEST_F(QuotationMainOption, AnEmptySeriesHasNoSelectedRow) {
    // The series is still known through the navigator, but the kernel has no keys for it. The
    // build succeeds with zero rows, and -1 marks that no row is selected.
    m_kernel.m_vKeys.clear();
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    EXPECT_EQ(p->m_iSelectedRow, -1);
    EXPECT_EQ(p->pSelectedContract(true), nullptr);
    // The function-key handler answers 0 here for "nothing to do", while iHandleKey answers -1 for
    // "stay". The two results must not be mixed up.
    int32_t c = 0, k = 13;
    EXPECT_EQ(p->iHandleFunctionKey(c, k), 0);  // ENTER without a row stays
    EXPECT_EQ(p->iHandleKey(0), -1);
}

TEST_F(QuotationMainOption, LeavingKeysGiveTheirScreensAndNoteTheListType) {
    // Each case gives the key, the screen code returned and the list type that must be noted in
    // the record. Key 147 is the one that notes type 1 and not the current type 4.
    struct T_Case {
        int iKey, iWant, iType;
    } kCases[] = {{27, 144, 4}, {'+', 144, 4}, {'O', 144, 4}, {'o', 144, 4}, {145, 142, 4}, {147, 144, 1},
                  {148, 147, 4}, {149, 148, 4}, {150, 150, 4}};
    for (const T_Case& c : kCases) {
        // A fresh record per key, because leaving rewrites it. It starts with two blocks and the
        // second one active, holding values that differ from the list on show.
        m_rec = C_ReadWrite_SCREEN();
        m_rec.quo_no = 2;
        m_rec.active = 1;
        m_rec.blocks[1].user_type = 13;
        m_rec.blocks[1].quo_type = 3;
        auto p = pMain();
        ASSERT_TRUE(p->bBuild());
        EXPECT_EQ(p->iHandleKey(c.iKey), c.iWant) << c.iKey;
        EXPECT_TRUE(p->m_bRecordChanged) << c.iKey;
        // Leaving reduces the record to one block: the count falls from 2 to 1, block 0 becomes
        // active with quote type 1, and its cursor position is 0.
        EXPECT_EQ(m_rec.quo_no, 1) << c.iKey;
        EXPECT_EQ(m_rec.active, 0) << c.iKey;
        EXPECT_EQ(m_rec.blocks[0].user_type, c.iType) << c.iKey;
        EXPECT_EQ(m_rec.blocks[0].quo_type, 1) << c.iKey;
        EXPECT_EQ(m_rec.blocks[0].cur_pos, 0) << c.iKey;
    }
    // The same list type and quote type 1: nothing changes.
    m_rec = C_ReadWrite_SCREEN();
    // With user type 4 the default record already agrees with the list, so the same key returns
    // 144 without marking the record as changed.
    m_rec.blocks[0].user_type = 4;
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    EXPECT_EQ(p->iHandleKey(27), 144);
    EXPECT_FALSE(p->m_bRecordChanged);
    EXPECT_EQ(p->iHandleKey(KEY_CLOSING), 101);
    // Results follow one scheme: -1 keeps the screen running, 431 is this screen's own code and so
    // enters it again, and other codes lead to another screen.
    EXPECT_EQ(p->iHandleKey(KEY_REDRAW), 431);
    EXPECT_EQ(p->iHandleKey(0), -1);
}

TEST_F(QuotationMainOption, LStepsTheLowerModeAndADTogglesTheDetail) {
    // From 15 the key walks through 4, 2 and 0 and then back to 15.
    m_setup.byLowerMode = 15;
    const uint8_t kWant[] = {4, 2, 0, 15};
    for (uint8_t w : kWant) {
        // Each step uses a new screen, because L returns 431 and the screen is entered again. The
        // mode lives in the shared setup, so it carries over from one object to the next.
        auto p = pMain();
        ASSERT_TRUE(p->bBuild());
        EXPECT_EQ(p->iHandleKey('L'), 431);
        EXPECT_EQ(m_setup.byLowerMode, w);
    }
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    // The detail switch is flipped between 0 and 1 in the setup. The result 431 enters the screen
    // again, and the detail panel is made or left out by the next build.
    EXPECT_EQ(p->iHandleKey(iKey("A_D")), 431);
    EXPECT_EQ(m_setup.iShowOptionDetail, 1);
    EXPECT_EQ(p->iHandleKey(iKey("A_D")), 431);
    EXPECT_EQ(m_setup.iShowOptionDetail, 0);
}

TEST_F(QuotationMainOption, TheDestructorSavesTheFontAndTheMappedMode) {
    // Modes 0, 2, 4 and 15 are saved unchanged. The other values tried, 7 and 1, are saved as 15,
    // so a later start reads back one of the modes that L steps through.
    struct T_Case {
        uint8_t byMode;
        int32_t iWant;
    } kCases[] = {{4, 4}, {2, 2}, {0, 0}, {15, 15}, {7, 15}, {1, 15}};
    for (const T_Case& c : kCases) {
        m_setup.byLowerMode = c.byMode;
        // The screen is destroyed at once without having been built, which shows that the save
        // does not depend on a successful build.
        pMain().reset();
        int32_t iFont = -1, iMode = -1;
        ASSERT_TRUE(bLoadOptionFontSetting(iFont, iMode)) << int(c.byMode);
        EXPECT_EQ(iFont, 16);
        EXPECT_EQ(iMode, c.iWant) << int(c.byMode);
    }
}

TEST_F(QuotationMainOption, LinkGroupKeysStoreTheWindowsGroupAndStay) {
    // Reads the group back from the saved settings and not from the screen. It answers -100 when
    // the table or row is missing, because -1 is a real stored value here.
    auto iStored = [] {
        C_DataSet ds;
        C_ScreenSetting::bLoadSetting(ds);
        C_DataSetTable* t = ds.pFindTable("連動機制");
        if (!t) return -100;
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            if (r.tGetCell("名稱").sGetString() == "連動") return static_cast<int>(r.tGetCell("Data").lGetInt32());
        return -100;
    };
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    // L3 stores 3, the raw code 0xC579 stores 9 and LF stores -1. All three return -1, so the
    // screen stays open while the setting changes.
    EXPECT_EQ(p->iHandleKey(iKey("HIDE_KEY_L3")), -1);
    EXPECT_EQ(iStored(), 3);
    EXPECT_EQ(p->iHandleKey(0xC579), -1);
    EXPECT_EQ(iStored(), 9);
    EXPECT_EQ(p->iHandleKey(iKey("HIDE_KEY_LF")), -1);
    EXPECT_EQ(iStored(), -1);
}

TEST_F(QuotationMainOption, CtrlNRunsTheNewsViewerAndRedraws) {
    int iCalls = 0;
    // The handler holds a reference to the local counter. It must be taken out again before the
    // test ends, or the registry would keep a handler whose counter is gone.
    vRegisterEntry("vShowRealtimeNewsViewer", [&](T_EntryCall&) {
        ++iCalls;
        return 1;
    });
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    // The handler returns 1, yet the key gives 431: the viewer's result is not passed on as a
    // screen code.
    EXPECT_EQ(p->iHandleKey(iKey("C_N")), 431);
    vRegisterEntry("vShowRealtimeNewsViewer", {});
    EXPECT_EQ(iCalls, 1);
}

TEST_F(QuotationMainOption, EnterWritesTheCallsKeyToAnExistingComboFileAndOpensTheTickChart) {
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    ASSERT_EQ(p->m_iSelectedRow, 0);
    // No ComboKey.DAT: it is not created, the jump still happens.
    EXPECT_EQ(p->iHandleKey(13), 433);
    EXPECT_FALSE(std::filesystem::exists(sNative(kComboKeyFile)));
    // Eleven zero bytes make an existing file of one key's length. The stream is a temporary, so
    // it is closed and flushed at the end of this statement, before the next key writes to the
    // file.
    std::ofstream(sNative(kComboKeyFile), std::ios::binary) << std::string(11, '\0');
    EXPECT_EQ(p->iHandleKey('.'), 433);
    T_StockInfoKeys k;
    ASSERT_TRUE(bReadComboKey(k));
    // Row 0 is the strike 17000. The full stop writes that row's put and the comma its call, and
    // both open screen 433.
    EXPECT_EQ(k, tOpt(17000, 'P'));
    EXPECT_EQ(p->iHandleKey(','), 433);
    ASSERT_TRUE(bReadComboKey(k));
    EXPECT_EQ(k, tOpt(17000, 'C'));
    // A row whose call has no record stays.
    m_kernel.m_vKeys.clear();
    m_kernel.m_mOptions.clear();
    // The last argument leaves the call without a record. Call and put still share the one row of
    // strike 18000, but ENTER has no call to open and the screen stays.
    m_kernel.vKey(18000, 'C', false);
    m_kernel.vKey(18000, 'P');
    auto q = pMain();
    ASSERT_TRUE(q->bBuild());
    ASSERT_EQ(q->m_pData->iGetRowCount(), 1);
    EXPECT_EQ(q->iHandleKey(13), -1);
}

TEST_F(QuotationMainOption, ALClickSendsTheCallsLinkageWithTheQuoteControlOn) {
    // Drains the channel into a list of texts. Each message is copied before it is popped, since
    // the pointer refers to the message at the front.
    auto vRead = [](N_System::N_Channel::C_Channel& in) {
        std::vector<std::string> v;
        while (in.bHasMessage()) {
            const unsigned char* p = nullptr;
            int n = 0;
            if (in.bFront(p, n) && p) v.emplace_back(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
            in.vPopFront();
        }
        return v;
    };
    N_System::N_Channel::C_Channel in;
    // The listener is opened before the first key, so that it is there when the notices go out.
    in.iOpenListener("連動機制#00");
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    // While quote control is off, the click is accepted but nothing may be sent. The same key is
    // repeated below with the switch on.
    EXPECT_EQ(p->iHandleKey(0xFFDC), -1);
    EXPECT_TRUE(vRead(in).empty());  // IS_QuoControl N
    g_tConfig.bQuoControl = true;
    EXPECT_EQ(p->iHandleKey(0xFFDC), -1);
    const std::string sKey = T_StockInfoKeys::sKeyText(tOpt(17000, 'C'));
    const std::vector<std::string> v = vRead(in);
    ASSERT_EQ(v.size(), 2u);
    // Two messages go out, first the one for the tick chart and then the one for the technical
    // chart. Each carries a closing zero byte on the channel, while the remembered texts below are
    // kept without it.
    EXPECT_EQ(v[0], "走勢畫面,433," + sKey + std::string(1, '\0'));
    EXPECT_EQ(v[1], "技術分析," + sKey + std::string(1, '\0'));
    EXPECT_EQ(sLastOptionTickLinkage(), "走勢畫面,433," + sKey);
    EXPECT_EQ(sLastOptionChartLinkage(), "技術分析," + sKey);
    // A cursor move sends the row it moved to.
    EXPECT_EQ(p->iHandleKey(136), -1);
    EXPECT_EQ(p->m_iSelectedRow, 1);
    const std::vector<std::string> w = vRead(in);
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[1], "技術分析," + T_StockInfoKeys::sKeyText(tOpt(17100, 'C')) + std::string(1, '\0'));
    EXPECT_EQ(m_rec.blocks[0].t_head, 1);
    in.vClose();
}

TEST_F(QuotationMainOption, AltLTakesThePickedSeriesAsTheCurrentContract) {
    // Stands in for the product menu: it fills in a key and returns true for a choice. The second
    // picker returns false, which must leave the screen where it is.
    vSetOptionProductPicker([](T_StockInfoKeys& k) {
        k = tOpt(18500, 'C');
        return true;
    });
    m_nav.m_iFutMode = 1;
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    EXPECT_EQ(p->iHandleKey(iKey("A_L")), 431);
    // With m_iFutMode at 1, the accepted choice sets list type 46 and makes the picked key
    // current. The result 431 then enters the screen again on the new series.
    EXPECT_EQ(m_nav.rActive().m_iListType, 46);
    EXPECT_EQ(m_nav.m_CurStock.tKey, tOpt(18500, 'C'));
    vSetOptionProductPicker([](T_StockInfoKeys&) { return false; });
    EXPECT_EQ(p->iHandleKey(iKey("A_L")), -1);
}

TEST_F(QuotationMainOption, F8AndF9OpenTheChartsOnTheSelectedCallOrTraceAndStay) {
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    ASSERT_GE(p->m_iSelectedRow, 0);
    // The expected key is taken before the navigator is cleared. Clearing it ahead of each key
    // proves that the key press itself stored the call.
    const T_StockInfoKeys tCall = *p->pSelectedContract(true)->pGetKey();
    m_nav.m_CurStock.tKey = T_StockInfoKeys();
    EXPECT_EQ(p->iHandleKey(iKey("F8")), 172);
    EXPECT_EQ(m_nav.m_CurStock.tKey, tCall);
    m_nav.m_CurStock.tKey = T_StockInfoKeys();
    EXPECT_EQ(p->iHandleKey(iKey("F9")), 173);
    EXPECT_EQ(m_nav.m_CurStock.tKey, tCall);
    // No row: F8 traces both lines and the screen stays.
    m_kernel.m_vKeys.clear();
    auto q = pMain();
    ASSERT_TRUE(q->bBuild());
    // The capture starts after the build, so the lines found below come from the key presses.
    C_TraceCapture trace;
    EXPECT_EQ(q->iHandleKey(iKey("F8")), -1);
    EXPECT_TRUE(trace.bHasLineStarting("選擇權報價畫面按下 F8 按鈕, file[RealTime\\OptMain], line[3686]"));
    EXPECT_TRUE(trace.bHasLineStarting("bSetOptionTek==false, file[RealTime\\OptMain], line[3693]"));
    EXPECT_TRUE(trace.bHasLineStarting("該畫面無任何的 Strike"));
    EXPECT_EQ(q->iHandleKey(iKey("F9")), -1);
}

TEST_F(QuotationMainOption, TheChartsPageThroughTheStrikesOfTheSeries) {
    // The navigator came with another list; the chart's PGUP/PGDN walk the
    // series' calls and puts.
    ASSERT_TRUE(m_nav.bInit());
    // The list type is set again after the navigator's bInit, so that the build still sees a
    // contract list.
    m_nav.rActive().m_iListType = 4;
    T_CommodityLocator other;
    other.vSetKey(tNearFutures());
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    for (const char* pszKey : {"F8", "F9"}) {
        // The foreign one-entry list is put back before each key, so F9 has to replace it by
        // itself and cannot pass on what F8 left.
        m_nav.rActive().vSetLocators({other});
        EXPECT_EQ(p->iHandleKey(iKey(pszKey)), std::string(pszKey) == "F8" ? 172 : 173);
        const C_StockList& l = m_nav.rActive();
        // The list keeps what its slots hold, in the kernel's order.
        ASSERT_EQ(l.m_iCount, std::min<int32_t>(l.m_iCapacity, static_cast<int32_t>(m_kernel.m_vKeys.size())))
            << pszKey;
        // Without this check, a list of a single entry would pass the loop although there would be
        // nothing to page through.
        ASSERT_GT(l.m_iCount, 1);
        for (int32_t i = 0; i < l.m_iCount; ++i) EXPECT_EQ(l.pEntry(i)->tKey, m_kernel.m_vKeys[size_t(i)]) << i;
    }
}

// A kernel that carries the options kernel's name and counts the dump requests, so the test can
// see that the key reached it.
class C_OptionKernelDumpCounter : public C_FakeKernel {
public:
    C_OptionKernelDumpCounter() : C_FakeKernel("選擇權") {}
    void vShowAll() override { ++m_iShown; }
    int m_iShown = 0;
};

class C_OptionScreenKernels : public N_ApKernel::C_ApKernel {
public:
    // The manager keeps the plain pointer. In the test below the kernel is declared first and so
    // outlives the manager.
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

TEST_F(QuotationMainOption, CtrlEWritesTheOptionsKernelsStatusesToTheTraceAndStays) {
    C_OptionKernelDumpCounter kernel;
    C_OptionScreenKernels manager;
    manager.vAdd(&kernel);
    N_ApKernel::vSetLookupManager(&manager);
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    EXPECT_EQ(p->iHandleKey(iKey("C_E")), -1);
    EXPECT_EQ(kernel.m_iShown, 1);
    // Clears the global pointer before the local manager is destroyed, and also checks that the
    // key still just stays when there is no manager to ask.
    N_ApKernel::vSetLookupManager(nullptr);
    EXPECT_EQ(p->iHandleKey(iKey("C_E")), -1);
}

TEST_F(QuotationMainOption, OnlyTheManualClearingNoticeEndsTheScreen) {
    // The product name alone does not count; of these texts only the one that adds the manual
    // clearing ends the screen.
    EXPECT_TRUE(C_QuotationMainOption::bIsClearingNotice("台指期貨,手動清盤"));
    EXPECT_FALSE(C_QuotationMainOption::bIsClearingNotice("台指期貨"));
    EXPECT_FALSE(C_QuotationMainOption::bIsClearingNotice("新大盤類股"));
    EXPECT_FALSE(C_QuotationMainOption::bIsClearingNotice(""));
    N_System::N_Channel::C_Channel in, out;
    in.iOpenListener("需要重新Reload的Kernel");
    out.iOpenBroadcaster("需要重新Reload的Kernel");
    // The length sent is one more than the text, so the closing zero byte travels along and the
    // receiver can read the message as a C string.
    auto vSend = [&](const std::string& s) { out.iSend(s.c_str(), static_cast<int>(s.size()) + 1); };
    vSend("新大盤類股");
    EXPECT_FALSE(C_QuotationMainOption::bTakeClearingNotice(in, "[%s]"));
    EXPECT_FALSE(in.bHasMessage());  // the other notice is dropped
    // Three messages are queued. The call drops "x", stops at the clearing notice and leaves "y"
    // unread. The second argument is the trace pattern, and the notice takes the place of %s.
    vSend("x");
    vSend("台指期貨,手動清盤");
    vSend("y");
    C_TraceCapture trace;
    EXPECT_TRUE(C_QuotationMainOption::bTakeClearingNotice(in, "★期貨選擇權報價收到[%s]回報價★"));
    EXPECT_TRUE(trace.bHasLineStarting("★期貨選擇權報價收到[台指期貨,手動清盤]回報價★"));
    EXPECT_TRUE(in.bHasMessage());  // what came after it waits
    in.vClose();
    out.vClose();
}

TEST_F(QuotationMainOption, ANearFarRollOverRebuildsWithinTheCheckPeriodAcrossTheTickWrap) {
    // The clock starts 1000 ticks below the top of the 32-bit counter. Adding 1979 wraps it to
    // 978, still one tick short; one more makes 1980 elapsed and the check is due. A plain
    // comparison of the two times would fail across the wrap.
    m_clock.m_dwTick = 0xFFFFFFFFu - 1000;
    m_kernel.m_iFuturesValue = 5;
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    EXPECT_EQ(m_nav.m_iNearFarHandle, 5);  // taken at the first build
    m_kernel.m_iFuturesValue = 6;
    m_clock.m_dwTick += 1979;
    EXPECT_FALSE(p->bMappingChanged());    // not due yet
    m_clock.m_dwTick += 1;                 // due, after the wrap
    // The file says 7 while the screen stands on row 3. Finding 3 afterwards shows that the
    // roll-over saves the current row, so the rebuilt screen can open on it.
    ASSERT_TRUE(bSaveCursorRowFile(7));
    p->m_iSelectedRow = 3;
    EXPECT_TRUE(p->bMappingChanged());
    EXPECT_EQ(m_nav.m_iNearFarHandle, 6);
    int32_t iRow = 0;
    EXPECT_TRUE(bLoadCursorRowFile(iRow));
    EXPECT_EQ(iRow, 3);
    // A full period later the check runs again, but the handle is still 6, so no rebuild is asked
    // for.
    m_clock.m_dwTick += C_QuotationMainOption::kMappingCheckMs;
    EXPECT_FALSE(p->bMappingChanged());    // the same handle
}

TEST_F(QuotationMainOption, ProductSeriesTakeTheNavigatorsMonthOrTheRememberedOne) {
    vForgetOptionMonths();
    m_nav.rActive().m_iListType = 14;
    m_nav.m_CurStock.tKey = tNearFutures();
    const std::string sCode = m_nav.m_CurStock.sGetCode();
    // The navigator's month is used and also remembered under the product's code, which is what
    // the second screen falls back on.
    m_nav.m_cOptionMonth = 'U';
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    EXPECT_EQ(cRememberedOptionMonth(sCode), 'U');
    EXPECT_EQ(m_nav.m_cOptionMonth, 'U');
    EXPECT_FALSE(p->m_bFirstBuild);
    // No navigator month: the remembered month wins over the near month.
    m_nav.m_cOptionMonth = 0;
    auto q = pMain();
    ASSERT_TRUE(q->bBuild());
    EXPECT_EQ(m_nav.m_cOptionMonth, 'U');
    // A reused object asks; a cancelled list fails the build.
    vSetOptionMonthChooser([](const std::array<T_OptionMonth, 5>&) { return char(0); });
    EXPECT_FALSE(q->bBuild());
    vSetOptionMonthChooser([](const std::array<T_OptionMonth, 5>& a) { return a[2].cLetter; });
    EXPECT_TRUE(q->bBuild());
    // The near month of the fixture is unknown: the list starts in the
    // clock's month, June, and its third entry is September.
    EXPECT_EQ(m_nav.m_cOptionMonth, 'U');
    vSetOptionMonthChooser(nullptr);
    vForgetOptionMonths();
}

TEST_F(QuotationMainOption, TheEntryFailsWithASecondSubScreenAndForgetsTheFontOn144) {
    // ScreenNumber 1: the manager does not start, the entry returns 144.
    {
        std::ofstream f(sNative("SetupKIV.DAT"), std::ios::binary);
        f << "[OPTION_QUOTATION_MAIN]\r\nScreenNumber=1\r\n";
    }
    // Drops the settings held in memory, so that the file just written is the one that gets read.
    vDestroyIniKeeper();
    ASSERT_TRUE(bSetSecondFontSize(16));
    EXPECT_EQ(iOptionQuotationScreen(&m_nav), 144);
    // The remembered size is cleared, but the size in use stays at 16; leaving with 144 touches
    // the one and not the other.
    EXPECT_EQ(iRememberedOptionSecondFont(), 0);  // forgotten on 144
    EXPECT_EQ(iGetSecondFontSize(), 16);
    EXPECT_EQ(iOptionQuotationScreen(nullptr), 144);
}

// Handed over by the charts (the settings-reload mark), the entry queues
// the font reload as the screen's first key, and only when a font is saved.
TEST_F(QuotationMainOption, TheEntryFromTheChartsQueuesTheFontReload) {
    {
        std::ofstream f(sNative("SetupKIV.DAT"), std::ios::binary);
        f << "[OPTION_QUOTATION_MAIN]\r\nScreenNumber=1\r\n";   // the manager stops at once
    }
    vDestroyIniKeeper();
    const int iReload = iKeyNameToCodeSafe("HIDE_KEY_LOADFONTSETTING");
    // An unknown key name would make the queue checks below meaningless, so the test stops here if
    // the name has no code.
    ASSERT_GT(iReload, 0);
    // The order of the cases matters: a saved font stays saved, so the case without one must come
    // first. The key is queued only when a font is saved and the mark is set.
    struct {
        bool bSaved;
        uint8_t byMark;
        bool bQueued;
    } cases[] = {{false, 1, false}, {true, 1, true}, {true, 0, false}};   // nothing saved before the first
    for (const auto& c : cases) {
        if (c.bSaved) ASSERT_TRUE(bSaveOptionFontSetting(20, OPTION_LOWER_LOWER));
        m_nav.m_bySettingsReload = c.byMark;
        EXPECT_EQ(iOptionQuotationScreen(&m_nav), 144);
        // Reads the queue until it is empty or gives code 0. This also leaves it empty, so a key
        // queued in one case cannot be counted in the next.
        std::vector<int> vKeys;
        T_InputEvent ev;
        while (iReadInputEvent(ev) && ev.wCode != 0) vKeys.push_back(ev.wCode);
        EXPECT_EQ(c.bQueued ? std::vector<int>{iReload} : std::vector<int>{}, vKeys)
            << c.bSaved << " " << int(c.byMark);
    }
}

TEST_F(QuotationMainOption, TheManagerDoesNotSaveTheRecordWhileFrozen) {
    C_QuotationManagerOption m;
    // While the layout-reload flag is set, the save is refused with false; clearing the flag is
    // enough to make the same object save again.
    g_tCycle.byLayoutReload = 1;
    EXPECT_FALSE(m.bSaveScreenRecord());
    g_tCycle.byLayoutReload = 0;
    EXPECT_TRUE(m.bSaveScreenRecord());
}

}  // namespace

namespace {

TEST_F(QuotationMainOption, AContractSeriesIsPricedOnTheNearIndexFutures) {
    T_Record& r = m_kernel.rOption(18000, 'C');
    C_FakeOptionKernel::vField(r, 1, 30);      // days to expiry
    vPut32(r, 188, 2000);                      // volatility 0.20
    // The price is kept in hundredths. Together with 30 days and the futures at the strike, it was
    // chosen so that solving for the volatility gives 20 percent.
    C_FakeOptionKernel::vField(r, 9, 42446);   // 424.46: 20 % at S = K = 18000
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    // Row 10 is (18000 - 17000) / 100. The strike is checked next, so a change in the series
    // cannot make the test price another contract.
    C_OPTInfo* pRow = p->m_pData->pGetRow(10);
    ASSERT_NE(pRow, nullptr);
    ASSERT_EQ(pRow->m_dwStrike, 18000u);
    // S is the near futures' 18000.00, not the option's own price.
    EXPECT_NEAR(pRow->dImpliedVolatility(true), 20.0, 0.001);  // in percent
}

}  // namespace

namespace {

// The scripted answers are used up from the front, and the menu texts shown are collected beside
// them. Both are global because the menu runner is a plain function, so each test sets them before
// it opens a menu.
std::vector<std::string> g_vMenuAnswers;
std::vector<std::string> g_vMenuTexts;
std::string sScriptedMenu(const std::string& sText, bool, int32_t, int32_t) {
    g_vMenuTexts.push_back(sText);
    // Without an answer left the menu counts as cancelled, so a screen that shows its menu more
    // often than expected comes to an end and does not loop.
    if (g_vMenuAnswers.empty()) return std::string();
    std::string s = g_vMenuAnswers.front();
    g_vMenuAnswers.erase(g_vMenuAnswers.begin());
    return s;
}

TEST_F(QuotationMainOption, F1sChoiceRunsAsTheKeyAndACancelStays) {
    vSetOptionMenuRunner(&sScriptedMenu);
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    // The menu's answer is a key name that is then handled as that key: F2 leads to 142, and A_D
    // and L to 431. An empty answer is a cancel and stays.
    struct T_Case {
        const char* pszAnswer;
        int iWant;
    } kCases[] = {{"F2", 142}, {"A_D", 431}, {"ESC", 144}, {"", -1}, {"L", 431}};
    for (const T_Case& c : kCases) {
        g_vMenuAnswers = {c.pszAnswer};
        g_vMenuTexts.clear();
        // The argument 144 is the key code of F1. The 144 expected for ESC is a screen code; the
        // equal numbers have nothing to do with each other.
        EXPECT_EQ(p->iHandleKey(144), c.iWant) << c.pszAnswer;
        ASSERT_EQ(g_vMenuTexts.size(), 1u);
    }
    const std::string s = sOptionFunctionMenuText();
    for (const char* pszRow : {"<Item Return='F2'\tHotKey='F2'>大盤走勢</Item>",
                               "<Item Return=','\tHotKey='<'>買權分時走勢</Item>",
                               "<Item Return='.'\tHotKey='&gt;'>賣權分時走勢</Item>",
                               "<Item Return='O'\tHotKey='O'>回報價畫面</Item>"})
        EXPECT_NE(s.find(pszRow), std::string::npos) << pszRow;
    EXPECT_LT(s.find("指數及新聞列切換"), s.find("報價項目設定"));
    vSetOptionMenuRunner(nullptr);
}

TEST_F(QuotationMainOption, AKeyStepReadsOneEventAndTheMenuAnswersTheChosenKey) {
    vSetOptionMenuRunner(&sScriptedMenu);
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    EXPECT_EQ(p->iKeyStep(), -1);   // no event: stay
    m_pHost->vPost(KEY_ESC);
    EXPECT_EQ(p->iKeyStep(), 144);
    // The function returns the key code and also hands back the raw answer. A text that is no key
    // name, such as "連動", gives code 0 but still arrives in sReturn, so the caller can act on it.
    struct {
        const char* pszAnswer;
        int32_t iKey;
    } const cases[] = {{"F8", iKey("F8")}, {"A_D", iKey("A_D")}, {"", 0}, {"連動", 0}};
    for (const auto& c : cases) {
        g_vMenuAnswers = {c.pszAnswer};
        // The old content shows that the answer overwrites it even when the menu is cancelled and
        // the answer is empty.
        std::string sReturn = "stale";
        EXPECT_EQ(p->iRightClickMenu(sReturn, -1, -1), c.iKey) << c.pszAnswer;
        EXPECT_EQ(sReturn, c.pszAnswer);
    }
    vSetOptionMenuRunner(nullptr);
}

TEST_F(QuotationMainOption, TheRightButtonMenuShowsAgainAndACancelSendsTheLinkage) {
    vSetOptionMenuRunner(&sScriptedMenu);
    g_tConfig.bQuoControl = true;
    N_System::N_Channel::C_Channel in;
    in.iOpenListener("連動機制#00");
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    // Two answers ask for the menu again and the third cancels it, so three menus are shown in a
    // single key press.
    g_vMenuAnswers = {"重新顯示選單", "重新顯示選單", ""};
    g_vMenuTexts.clear();
    EXPECT_EQ(p->iHandleKey(0xFFDF), -1);
    EXPECT_EQ(g_vMenuTexts.size(), 3u);
    int n = 0;
    while (in.bHasMessage()) {
        in.vPopFront();
        ++n;
    }
    EXPECT_EQ(n, 2);  // the cancel set linkage pending: both notices went out
    // A choice that names a key leaves the menu and runs as that key, here to screen 142.
    g_vMenuAnswers = {"F2"};
    EXPECT_EQ(p->iHandleKey(0xFFDF), 142);
    std::string s = "stale";
    vMainMenuText(s);
    // Position 0 proves both that the old text was replaced and that the return item comes before
    // F1.
    EXPECT_EQ(s.find("<Menu><Item Return='ESC'\tHotKey='ESC'>返回</Item><Item Return='F1'"), 0u);
    in.vClose();
    vSetOptionMenuRunner(nullptr);
}

}  // namespace

namespace {

TEST_F(QuotationMainOption, ThePanelsShowTheSeriesAndTheDetailFollowsTheSelectedRow) {
    m_setup.iShowOptionDetail = 1;
    // The saved row 3 makes the detail start on a row other than 0, so a panel that always bound
    // the first row would be noticed.
    ASSERT_TRUE(bSaveCursorRowFile(3));
    auto p = pMain();
    ASSERT_TRUE(p->bBuild());
    EXPECT_EQ(m_panel.m_sSeriesText, p->m_sSeriesText);
    EXPECT_EQ(m_panel.m_sProductKey, p->m_sProductKey);
    ASSERT_NE(p->m_pDetail, nullptr);
    p->vDrawAll();
    EXPECT_EQ(p->m_pDetail->pBoundRow(), p->m_pData->pGetRow(3));
    EXPECT_EQ(p->iHandleKey(iKey("DOWN")), -1);
    // The key moves the cursor to row 4; the binding of the detail panel is checked after the
    // refresh that follows the move.
    p->vRefresh();
    EXPECT_EQ(p->m_iSelectedRow, 4);
    EXPECT_EQ(p->m_pDetail->pBoundRow(), p->m_pData->pGetRow(4));
    // Without the detail switch there is no panel; without the underlying's panel no build.
    m_setup.iShowOptionDetail = 0;
    auto q = pMain();
    ASSERT_TRUE(q->bBuild());
    EXPECT_EQ(q->m_pDetail, nullptr);
    auto r = pMain();
    r->m_pPanel = nullptr;
    EXPECT_FALSE(r->bBuild());
}

}  // namespace
