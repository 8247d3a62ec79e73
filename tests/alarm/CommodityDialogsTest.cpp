// The list picker, the commodity kind dialog and the group-name dialog on a
// 1024 x 768 headless screen with font 16, run by scripted keys and mouse
// events; the commodity dialog's sub-choosers are a recording fake.
#include "support/DialogTestHost.h"
#include "support/TestOutput.h"
#include "alarm/CommodityDialogs.h"
#include "decode/NameTableRecords.h"
#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"
#include "gui/TextBase.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace N_TarnAlarm;

// Logs each call in m_vLog in the order it comes, so a test can compare the whole sequence at
// once, cancelled calls included. The answers are plain members that a test presets before it runs
// the dialog.
class C_FakeChoosers : public I_CommodityChoosers {
public:
    // The call is logged before the cancel check, so a cancelled choice still shows in the log. On
    // a cancel sCode keeps what the caller had in it.
    bool bChooseOneStock(const std::string& sFirst, std::string& sCode) override {
        m_vLog.push_back("stock:" + sFirst);
        if (m_sCode.empty()) return false;
        sCode = m_sCode;
        return true;
    }
    // iRow is written whatever kind is returned, so even the cancelled kind 0 comes with a row.
    int32_t iChooseKind(int32_t& iRow) override {
        m_vLog.push_back("kind");
        iRow = m_iKindRow;
        return m_iKind;
    }
    // The pointer leads into the fake itself: it stays valid while the fake lives, but the record
    // behind it changes when a test assigns m_tCategory.
    const T_NameCategory* pGetCategory(int32_t iRow) override {
        m_vLog.push_back("category:" + std::to_string(iRow));
        return m_bHasCategory ? &m_tCategory : nullptr;
    }
    std::string m_sCode;  // empty: the chooser is cancelled
    int32_t m_iKind = 0;
    int32_t m_iKindRow = -1;
    bool m_bHasCategory = true;
    T_NameCategory m_tCategory{};
    std::vector<std::string> m_vLog;
};

// A category record whose name fills all 37 bytes after its number, the
// last character a double-byte one.
T_NameCategory tLongCategory(std::string& sName) {
    sName.clear();
    // These characters take two bytes each, so the loop gives 34. The one-byte X then puts the
    // last character at offsets 35 and 36, where a cut one byte short would split it.
    for (int i = 0; i < 17; ++i) sName += "電";
    sName += "X子";  // 37 bytes, ending on a whole Big5 character
    T_NameCategory t{};
    t.iNumber = 12;
    // Copied by the record's address rather than through a named member. No terminator is written,
    // so a reader of this name has to stop by length.
    std::memcpy(reinterpret_cast<char*>(&t) + sizeof t.iNumber, sName.data(), sName.size());
    return t;
}

// Runs the dialogs with the fake in place of the real sub-choosers. The fake is registered by
// pointer, so it is a member that lives as long as the test does.
class CommodityDialogs : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        C_DialogTest::SetUp();
        vSetCommodityChoosers(&m_tFake);
    }
    void TearDown() override {
        // Unregistered before m_tFake is destroyed, so that no pointer to a dead fake is left for
        // the next test.
        vSetCommodityChoosers(nullptr);
        C_DialogTest::TearDown();
    }
    C_FakeChoosers m_tFake;
};

// The size follows from the five arguments alone, so no screen is needed. A column is half the
// font size: 1024 / 8 = 128, and two thirds of that rounds down to 85. In the last case 600 / 24 =
// 25 rows, cut to 16. Content below the limits sets the size itself.
TEST(PickerSize, RowsAndColumns) {
    struct T_Case {
        int32_t n, iLongest, w, h, f;
        int32_t iRows, iColumns;
    };
    for (const T_Case& c : {
             T_Case{100, 10, 1024, 768, 16, 32, 10},   // two thirds of 48 rows
             T_Case{5, 10, 1024, 768, 16, 5, 10},
             T_Case{0, 0, 1024, 768, 16, 1, 1},         // an empty picker: one row
             T_Case{3, 200, 1024, 768, 16, 3, 85},      // cut to two thirds of 128 columns
             T_Case{100, 7, 800, 600, 24, 16, 7},
         }) {
        const T_PickerSize t = tPickerSize(c.n, c.iLongest, c.w, c.h, c.f);
        EXPECT_EQ(t.iRows, c.iRows) << c.n << " " << c.iLongest;
        EXPECT_EQ(t.iColumns, c.iColumns) << c.n << " " << c.iLongest;
    }
}

TEST(CategoryName, AFullNameIsKeptWhole) {
    std::string sName;
    const T_NameCategory t = tLongCategory(sName);
    ASSERT_EQ(sName.size(), 37u);
    EXPECT_EQ(sCategoryRecordName(t), sName);
    // The zeroed record supplies the terminator: the copy below brings in just the four bytes of
    // two characters.
    T_NameCategory u{};
    std::memcpy(u.szName, "水泥", 4);
    std::memcpy(u.szCode, "0101", 4);  // after the terminator: not part of the name
    EXPECT_EQ(sCategoryRecordName(u), "水泥");
}

// 101 items with one of 300 characters exceed both limits, so the box gets 32 rows and 85 columns
// plus a 6 pixel border on either side: 524 high and 692 wide, placed at x 166, y 122.
TEST_F(CommodityDialogs, ListPickerPlacesItselfOnTheScreen) {
    C_SelectSomethingBox box;
    for (int i = 0; i < 100; ++i) box.vAddItem("item" + std::to_string(i));
    box.vAddItem(std::string(300, 'w'));
    box.vPlace();
    EXPECT_EQ(box.m_iHeight, 32 * 16 + 12);
    EXPECT_EQ(box.m_iWidth, 85 * 8 + 12);
    EXPECT_EQ(box.m_iX, (1024 - box.m_iWidth) / 2);
    EXPECT_EQ(box.m_iY, (768 - box.m_iHeight) / 2);
    EXPECT_EQ(box.m_oList.m_iPageRows, 32);
    EXPECT_EQ(box.m_oList.m_iX, box.m_iX + 6);
}

TEST_F(CommodityDialogs, ListPickerRuns) {
    struct T_Case {
        const char* pszName;
        // An inner list is one event: its code and, for the mouse, the values that go with it.
        // When the script runs out the program closes, which gives 0 just as Escape does; in both
        // cases the cursor stays on the row it had reached.
        std::vector<std::vector<int>> vScript;
        int32_t iResult;
        int32_t iRow;
    };
    const std::vector<T_Case> vCases = {
        {"enter takes the first row", {{KEY_ENTER}}, 1, 0},
        {"down twice then enter", {{KEY_DOWN}, {KEY_DOWN}, {KEY_ENTER}}, 1, 2},
        {"escape", {{KEY_DOWN}, {KEY_ESC}}, 0, 1},
        {"the program closing", {{KEY_DOWN}}, 0, 1},
    };
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.pszName);
        vPaintBackground();
        // Taken before the box runs, as the reference for what must be on the screen once it has
        // closed.
        const std::vector<uint8_t> before = vSurface();
        C_SelectSomethingBox box;
        for (int i = 1; i <= 10; ++i) box.vAddItem("row" + std::to_string(i));
        vScript(c.vScript);
        EXPECT_EQ(box.iDoModal(), c.iResult);
        EXPECT_EQ(box.m_oList.iGetCurSel(), c.iRow);
        EXPECT_EQ(vSurface(), before) << "the screen under it is put back";
        ASSERT_FALSE(m_pSnap->m_vShots.empty());
        // While it was shown: a double frame in 14 and the rows in 15.
        const int x = box.m_iX, y = box.m_iY;
        EXPECT_EQ(dwShotAt(0, x, y + 5), dwPal(14));
        EXPECT_EQ(dwShotAt(0, x + 3, y + 5), dwPal(14));
        // The second row is read: 6 pixels of border, then one row of 16. Its four characters are
        // drawn in 15 in this first shot.
        EXPECT_EQ(sShotText(0, x + 6, y + 6 + 16, 4, 15), "row2");
    }
}

TEST_F(CommodityDialogs, ADoubleClickTakesTheRow) {
    C_SelectSomethingBox box;
    for (int i = 1; i <= 4; ++i) box.vAddItem("row" + std::to_string(i));
    // Placed ahead of the run because the click needs screen coordinates. The y below is 4 pixels
    // into the third row, hence the expected index 2.
    box.vPlace();
    const int x = box.m_iX + 20, y = box.m_iY + 6 + 2 * 16 + 4;
    vScript({{MOUSE_LBUTTON_DOWN, 1, x, y}, {MOUSE_LBUTTON_UP, 1, x, y}, {MOUSE_LBUTTON_DBLCLK, 1, x, y}});
    EXPECT_EQ(box.iDoModal(), 1);
    EXPECT_EQ(box.m_oList.iGetCurSel(), 2);
}

// A selector is one leading digit and a text: 0 with a stock code, 1 with a category name, 2 with
// a whole market, 3 with a numbered user or potential list. The list pickers are not faked, so
// their keys come from the same script and they leave nothing in the log.
TEST_F(CommodityDialogs, SelectorTexts) {
    std::string sLong;
    const T_NameCategory tLong = tLongCategory(sLong);
    struct T_Case {
        const char* pszName;
        std::vector<std::vector<int>> vScript;
        std::string sCode;  // what the stock chooser gives ("" cancelled)
        int32_t iKind;
        bool bCategory;
        int32_t iResult;
        std::string sSelector;
        std::vector<std::string> vLog;
    };
    const std::vector<std::vector<int>> down = {{KEY_DOWN}};
    // Puts n Down keys before the tail. The dialog opens on row 0, so d(3, ...) acts on the sector
    // row and d(5, ...) on the last one.
    auto d = [](int n, std::vector<std::vector<int>> tail) {
        std::vector<std::vector<int>> v(static_cast<size_t>(n), std::vector<int>{KEY_DOWN});
        v.insert(v.end(), tail.begin(), tail.end());
        return v;
    };
    const std::vector<T_Case> vCases = {
        {"a digit key opens the stock chooser with it", d(3, {{'2'}}), "2330", 0, true, 1, "02330", {"stock:2"}},
        // A typed digit comes as its character and its key: one choice.
        {"a typed digit", {C_DialogTest::tChar("7"), {'7'}}, "7001", 0, true, 1, "07001", {"stock:7"}},
        {"enter on the stock row", {{KEY_ENTER}}, "1101", 0, true, 1, "01101", {"stock:"}},
        {"first user list", d(1, {{KEY_ENTER}, {KEY_ENTER}}), "", 0, true, 1, "3自選股1", {}},
        {"tenth user list", d(1, {{KEY_ENTER}, {KEY_END}, {KEY_ENTER}}), "", 0, true, 1, "3自選股0", {}},
        {"second potential list", d(2, {{KEY_ENTER}, {KEY_DOWN}, {KEY_ENTER}}), "", 0, true, 1, "3潛力股2", {}},
        {"a category of 37 bytes", d(3, {{KEY_ENTER}}), "", 1, true, 1, "1" + sLong, {"kind", "category:12"}},
        {"category 007", d(3, {{KEY_ENTER}}), "", 7, true, 1, "1" + sLong, {"kind", "category:12"}},
        {"all listed", d(4, {{KEY_ENTER}}), "", 0, true, 1, "2所有上市股", {}},
        {"all OTC", d(5, {{KEY_ENTER}}), "", 0, true, 1, "2所有上櫃股", {}},
        {"escape", {{KEY_ESC}}, "", 0, true, 0, "", {}},
        {"a cancelled stock chooser keeps the dialog", {{'5'}, {KEY_DOWN}, {KEY_DOWN}, {KEY_DOWN}, {KEY_DOWN}, {KEY_ENTER}},
         "", 0, true, 1, "2所有上市股", {"stock:5"}},
        {"a cancelled user-list picker keeps the dialog", d(1, {{KEY_ENTER}, {KEY_ESC}, {KEY_ESC}}), "", 0, true, 0, "", {}},
        {"a cancelled sector chooser keeps the dialog", d(3, {{KEY_ENTER}, {KEY_ESC}}), "", 0, true, 0, "", {"kind"}},
        {"no category record keeps the dialog", d(3, {{KEY_ENTER}, {KEY_ESC}}), "", 1, false, 0, "",
         {"kind", "category:12"}},
        {"a user sector has no category record", d(3, {{KEY_ENTER}, {KEY_ESC}}), "", 302, true, 0, "", {"kind"}},
    };
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.pszName);
        // Assigning a fresh fake empties the log between cases while the object keeps its address,
        // so the pointer registered in SetUp still holds.
        m_tFake = C_FakeChoosers();
        m_tFake.m_sCode = c.sCode;
        m_tFake.m_iKind = c.iKind;
        // Row 12 differs from the kinds 1 and 7, so "category:12" in the log proves that the row,
        // not the kind, is passed on. For kind 302 the category is not asked for at all.
        m_tFake.m_iKindRow = 12;
        m_tFake.m_bHasCategory = c.bCategory;
        m_tFake.m_tCategory = tLong;
        vPaintBackground();
        const std::vector<uint8_t> before = vSurface();
        C_SelectCommodityDialog dlg;
        vScript(c.vScript);
        EXPECT_EQ(dlg.iDoModal(), c.iResult);
        EXPECT_EQ(dlg.sGetSelector(), c.sSelector);
        EXPECT_EQ(m_tFake.m_vLog, c.vLog);
        // A result of 0 also comes from the program closing, so the cancelled cases need this
        // separate check on how the run ended.
        EXPECT_TRUE(bEndedByScript());
        EXPECT_EQ(vSurface(), before);
    }
}

TEST_F(CommodityDialogs, TheDialogsFrameAndRows) {
    C_SelectCommodityDialog dlg;
    vScript({{KEY_ESC}});
    EXPECT_EQ(dlg.iDoModal(), 0);
    // The longest rows hold five double-width characters of 16 pixels; with six rows and a 4 pixel
    // border the dialog is 88 x 104.
    EXPECT_EQ(dlg.m_iWidth, 5 * 16 + 8);
    EXPECT_EQ(dlg.m_iHeight, 6 * 16 + 8);
    EXPECT_EQ(dlg.m_iX, (1024 - 88) / 2);
    EXPECT_EQ(dlg.m_oList.m_iX, dlg.m_iX + 4);
    const std::vector<std::string> vRows = {"個股", "自選股", "潛力股", "特定類股", "所有上市股", "所有上櫃股"};
    for (size_t r = 0; r < vRows.size(); ++r)
        EXPECT_EQ(sShotText(0, dlg.m_iX + 4, dlg.m_iY + 4 + 16 * static_cast<int>(r), 10, 15), vRows[r]) << r;
}

TEST_F(CommodityDialogs, ChoosingAKindWithoutARun) {
    m_tFake.m_sCode = "2330";
    C_SelectCommodityDialog dlg;
    // The choice is made directly, with no event loop: the digit goes to the stock chooser as its
    // first character, and the result can be read straight away.
    dlg.vChooseKind('3');
    EXPECT_EQ(dlg.sGetSelector(), "02330");
    EXPECT_EQ(dlg.m_bDone, 1);
    EXPECT_EQ(m_tFake.m_vLog, std::vector<std::string>{"stock:3"});
    // A second choice that is cancelled leaves no result behind.
    m_tFake.m_sCode.clear();
    // The emptied m_sCode makes the fake cancel. Both the selector and the done flag of the first
    // choice must go, or a caller would read 02330 again.
    dlg.vChooseKind();
    EXPECT_EQ(dlg.sGetSelector(), "");
    EXPECT_EQ(dlg.m_bDone, 0);
}

TEST_F(CommodityDialogs, GroupNameRuns) {
    struct T_Case {
        const char* pszName;
        std::vector<std::vector<int>> vScript;
        bool bResult;
    };
    // The dialog: 15h x 3.5h centred; the buttons 11 half-characters wide,
    // one apart, centred on the second row.
    const int W = 15 * 16, H = 56, x = (1024 - W) / 2, y = (768 - H) / 2;
    // The height left beside the two text rows, 56 - 32 = 24, is split into three gaps of 8. This
    // puts the buttons at y 388, OK at x 420 and Cancel at x 516.
    const int c3 = (H - 32) / 3, yButtons = y + 16 + 2 * c3, xOk = x + (W - 8 - 2 * 88) / 2, xCancel = xOk + 88 + 8;
    const std::vector<T_Case> vCases = {
        {"enter", {C_DialogTest::tChar("A"), {KEY_ENTER}}, true},
        {"escape", {C_DialogTest::tChar("A"), {KEY_ESC}}, false},
        {"the program closing", {C_DialogTest::tChar("A")}, false},
        {"a click on OK", {C_DialogTest::tChar("A"), {MOUSE_LBUTTON_DOWN, 1, xOk + 10, yButtons + 4}}, true},
        {"a click on cancel", {C_DialogTest::tChar("A"), {MOUSE_LBUTTON_DOWN, 1, xCancel + 10, yButtons + 4}}, false},
    };
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.pszName);
        C_GroupInfoDialog dlg;
        // The name is set before the run, as a caller would do it, with the cursor at its end; the
        // selection is then made by the dialog as it opens.
        dlg.m_oEdit.pText()->vSetText("群組", dlg.m_oEdit.pText()->iFindStyle("document.default"));
        dlg.m_oEdit.pText()->vCursorEnd();
        vScript(c.vScript);
        EXPECT_EQ(dlg.bDoModal(), c.bResult);
        EXPECT_EQ(dlg.m_iX, x);
        EXPECT_EQ(dlg.m_iY, y);
        EXPECT_EQ(dlg.m_iWidth, W);
        EXPECT_EQ(dlg.m_iHeight, H);
        // The name it opens with is selected: typing replaces it.
        if (c.bResult) EXPECT_EQ(dlg.sGetInputText(), "A");
    }
}

TEST_F(CommodityDialogs, GroupNameSnapshot) {
    const int W = 15 * 16, H = 56, x = (1024 - W) / 2, y = (768 - H) / 2;
    const int c3 = (H - 32) / 3, yButtons = y + 16 + 2 * c3, xOk = x + (W - 8 - 2 * 88) / 2, xCancel = xOk + 88 + 8;
    C_GroupInfoDialog dlg;
    // Tracking is switched on for this run so that the scripted pointer move counts, and off again
    // right after it.
    pInputQueue(0)->bSetTrackMoves(true);
    vScript({{MOUSE_MOVE, 0, xOk + 40, yButtons + 10}});
    EXPECT_FALSE(dlg.bDoModal());
    pInputQueue(0)->bSetTrackMoves(false);
    // Two shots are the least that can show a change: the first from before the move, the last
    // from after it.
    ASSERT_GE(m_pSnap->m_vShots.size(), 2u);
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "group_name_dialog.png"));
    const size_t first = 0, last = m_pSnap->m_vShots.size() - 1;
    EXPECT_EQ(dwShotAt(first, x, y), dwPal(14)) << "the frame";
    EXPECT_EQ(dwShotAt(first, x + W - 1, y + H - 1), dwPal(14));
    EXPECT_EQ(sShotText(first, x + 8, y + c3, 9, 10), "群組名稱:");
    EXPECT_EQ(sShotText(first, xOk, yButtons, 11, 11), "確認(ENTER)");
    // The text is 9 columns wide in a button of 11, so it starts one column, 8 pixels, to the
    // right of the button's edge.
    EXPECT_EQ(sShotText(first, xCancel + 8, yButtons, 9, 11), "取消(ESC)") << "centred in its 11 columns";
    EXPECT_EQ(dwShotAt(first, xOk + 40, yButtons + 10), dwPal(0)) << "no hover yet";
    EXPECT_EQ(dwShotAt(last, xOk + 40, yButtons + 10), dwPal(8)) << "the pointer over OK";
    EXPECT_EQ(dwShotAt(last, xCancel + 40, yButtons + 10), dwPal(0));
}

// The default sub-chooser: the choose-one-stock window opens with the digit
// already in its code entry (its search line at the foot of the window).
TEST_F(CommodityDialogs, ADigitReachesTheStockWindow) {
    // SetUp has registered the fake; null brings the default chooser back for this test.
    vSetCommodityChoosers(nullptr);
    C_SelectCommodityDialog dlg;
    vScript({{'2'}});
    EXPECT_EQ(dlg.iDoModal(), 0) << "the window closes with the program: nothing chosen";
    const int left = (1023 - 13 * 16) / 2, top = 768 / 8, h = 767 - 2 * (768 / 8);
    ASSERT_GE(m_pSnap->m_vShots.size(), 2u);
    // With left 407, top 96 and h 575 the entry's text starts at x 411, y 650. One column is read,
    // since what comes after the digit is not text.
    EXPECT_EQ(sShotText(1, left + 4, top + h - 21, 1, 15), "2");  // the caret follows it
}

}  // namespace
