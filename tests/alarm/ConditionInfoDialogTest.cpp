// The condition editor on a 1024 x 768 headless screen with font 16, run by
// scripted keys; the commodity choosers are a fake.
#include "support/DialogTestHost.h"
#include "alarm/CommodityDialogs.h"
#include "alarm/ConditionInfoDialog.h"
#include "foundation/KeyCode.h"
#include "formula/Decision.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace N_TarnAlarm;
using D = C_ConditionInfoDialog;

// Answers the stock chooser with 2330 unless a test empties m_sCode, and logs the digit it was
// opened with. Kind and category give nothing, so with this fake a commodity can be added as a
// stock but not through the sector row.
class C_InfoFakeChoosers : public I_CommodityChoosers {
public:
    bool bChooseOneStock(const std::string& sFirst, std::string& sCode) override {
        m_vLog.push_back("stock:" + sFirst);
        sCode = m_sCode;
        return !m_sCode.empty();
    }
    int32_t iChooseKind(int32_t&) override { return 0; }
    const T_NameCategory* pGetCategory(int32_t) override { return nullptr; }
    std::string m_sCode = "2330";
    std::vector<std::string> m_vLog;
};

// Registers the fake choosers around each test and holds the helpers that turn a dialog's rows and
// rectangles into vectors, so that one comparison covers a whole list or layout.
class ConditionInfoDialog : public guitest::C_DialogTest {
protected:
    void SetUp() override {
        guitest::C_DialogTest::SetUp();
        vSetCommodityChoosers(&m_tChoosers);
    }
    void TearDown() override {
        // Taken out before the fixture's members are destroyed, since the registration is a bare
        // pointer to m_tChoosers.
        vSetCommodityChoosers(nullptr);
        guitest::C_DialogTest::TearDown();
    }
    // Reads the row texts as displayed, so the add row is part of the result: a record with n
    // commodities gives n + 1 rows.
    static std::vector<std::string> vRows(const D& dlg) {
        std::vector<std::string> v;
        for (const auto& t : dlg.m_oStocks.m_vItems) v.push_back(t.sText);
        return v;
    }
    // The order is x, y, width, height, as in the expected rectangles of the tests below.
    static std::vector<int32_t> vRect(const N_GUI::C_Control& c) { return {c.m_iX, c.m_iY, c.m_iWidth, c.m_iHeight}; }
    // A strategy condition with two parameters, watching one category.
    static T_ConditionInfo tStrategy() {
        // The tests change or compare single fields of this record, so its values matter: period
        // 3/1 is the day line, the arguments 5 and 20 differ so that a swap would show, and the
        // commodity carries its leading 1.
        T_ConditionInfo t;
        t.m_sItemName = "黃金交叉";
        t.m_sDecFile = ".\\USERDEC\\MA.DEC";
        t.m_sDecCondID = "C001";
        t.m_iPeriodType = 3;
        t.m_iPeriodCount = 1;
        t.m_sMode = kszModeContinuous;
        t.m_vArguments = {5, 20};
        t.m_vStockID = {"1水泥"};
        return t;
    }
    C_InfoFakeChoosers m_tChoosers;
};

// Covers the texts first and the layout after the run, because the rectangles are checked once the
// dialog has been shown. Without a period and parameters the right column is just the item and the
// mode label.
TEST_F(ConditionInfoDialog, AnEmptyRecordShowsTheAddTextsAndNoPeriodOrParameters) {
    vPaintBackground();
    D dlg;
    dlg.vSetCondition(T_ConditionInfo());
    EXPECT_EQ("<<新增警示項目>>", dlg.m_oItem.m_sText);
    EXPECT_EQ("模式:只警示一次", dlg.m_oMode.m_sText);
    EXPECT_EQ((std::vector<std::string>{" <<新增商品>>"}), vRows(dlg));
    EXPECT_FALSE(dlg.bPeriodShown());
    EXPECT_TRUE(dlg.m_vArgEdits.empty());
    EXPECT_EQ(D::FOCUS_ITEM, dlg.m_iFocus);
    vScript({{KEY_ESC}});
    EXPECT_FALSE(dlg.bDoModal());
    EXPECT_TRUE(bEndedByScript());
    // h 16, d 8: content 400 x 40 (the right column's 2h + d), the dialog 416 x 80 centred.
    EXPECT_EQ((std::vector<int32_t>{304, 344, 416, 80}), vRect(dlg));
    // The list takes the full content height of 40 although it has one row. Its width of 192, a
    // gap of 8 and the right column's 200 make up the 400.
    EXPECT_EQ((std::vector<int32_t>{312, 352, 192, 40}), vRect(dlg.m_oStocks));
    EXPECT_EQ((std::vector<int32_t>{512, 352, 200, 16}), vRect(dlg.m_oItem));
    EXPECT_EQ((std::vector<int32_t>{512, 376, 200, 16}), vRect(dlg.m_oMode));
    // The buttons 9d wide, d apart, centred: OK left.
    EXPECT_EQ((std::vector<int32_t>{436, 400, 72, 16}), vRect(dlg.m_oOk));
    // Two buttons of 72 and the gap of 8 take 152; (416 - 152) / 2 = 132 from the dialog's left
    // edge puts OK at 436 and Cancel 80 further on.
    EXPECT_EQ((std::vector<int32_t>{516, 400, 72, 16}), vRect(dlg.m_oCancel));
    ASSERT_FALSE(m_pSnap->m_vShots.empty());
    EXPECT_EQ(dwPal(14), dwShotAt(0, 304, 344));
    EXPECT_EQ(dwPal(14), dwShotAt(0, 307, 347));
    // Read one pixel inside the label's corner to get its background, which is 1 with the focus
    // and 0 without it.
    EXPECT_EQ(dwPal(1), dwShotAt(0, 513, 353));  // the focused item label
    EXPECT_EQ(dwPal(0), dwShotAt(0, 513, 377));  // the mode label
}

TEST_F(ConditionInfoDialog, EveryPeriodHasItsTenByteNameAndAnUnknownOneBecomesDay) {
    // Kind 2 counts in steps of five minutes, so a count of 12 is the 60 minute line. A count of 5
    // would be 25 minutes, which has no name and falls back to the day line, as kinds 1 and 0 do.
    struct {
        int32_t iKind, iCount;
        const char* pszName;
    } const aCases[] = {
        {3, 1, "< 日  線 >"},  {4, 1, "< 週  線 >"},  {5, 1, "< 月  線 >"},  {2, 1, "<  5分線 >"},
        {2, 2, "< 10分線 >"},  {2, 3, "< 15分線 >"},  {2, 4, "< 20分線 >"},  {2, 6, "< 30分線 >"},
        {2, 9, "< 45分線 >"},  {2, 12, "< 60分線 >"}, {2, 18, "< 90分線 >"}, {2, 5, "< 日  線 >"},
        {1, 1, "< 日  線 >"},  {0, 0, "< 日  線 >"},
    };
    for (const auto& c : aCases) {
        T_ConditionInfo t = tStrategy();
        t.m_iPeriodType = c.iKind;
        t.m_iPeriodCount = c.iCount;
        D dlg;
        dlg.vSetCondition(t);
        EXPECT_EQ(c.pszName, dlg.m_oPeriod.m_sText) << c.iKind << "/" << c.iCount;
        EXPECT_EQ(10u, dlg.m_oPeriod.m_sText.size());
        T_ConditionInfo r;
        dlg.vGetCondition(r);
        // An empty name marks an unknown period. The fallback is more than a label: what comes
        // back from the dialog is 3/1, so opening and reading such a record changes it.
        const bool bKnown = !sConditionPeriodName(c.iKind, c.iCount).empty();
        EXPECT_EQ(bKnown ? c.iKind : 3, r.m_iPeriodType);
        EXPECT_EQ(bKnown ? c.iCount : 1, r.m_iPeriodCount);
    }
}

// The strategy condition shows what the empty record lacks: a period row and one row per
// parameter. The item text lists the parameter values, and the commodity's row drops its leading
// digit.
TEST_F(ConditionInfoDialog, ARecordWithPeriodAndParametersIsLaidOutInRows) {
    D dlg;
    dlg.vSetCondition(tStrategy());
    EXPECT_EQ("黃金交叉(5,20)", dlg.m_oItem.m_sText);
    EXPECT_EQ("模式:連續警示", dlg.m_oMode.m_sText);
    EXPECT_EQ((std::vector<std::string>{"水泥", " <<新增商品>>"}), vRows(dlg));
    ASSERT_EQ(2u, dlg.m_vArgEdits.size());
    EXPECT_EQ("參數2 : ", dlg.m_vArgLables[1]->m_sText);
    EXPECT_EQ("20", dlg.m_vArgEdits[1]->sGetText());
    // E = 2h + d + h + d + d + 2(h + 1) = 106; the dialog 416 x 146, the content at y 319.
    EXPECT_EQ((std::vector<int32_t>{304, 311, 416, 146}), vRect(dlg));
    // The rows follow from the content top 319: the period is 16 + 8 below it, the first parameter
    // 24 below that, the second 17 further on at 384, and the mode at 384 + 17 + 8 = 409. Label
    // and box share the 200 as 110 and 90.
    EXPECT_EQ((std::vector<int32_t>{512, 343, 200, 16}), vRect(dlg.m_oPeriod));
    EXPECT_EQ((std::vector<int32_t>{512, 367, 110, 16}), vRect(*dlg.m_vArgLables[0]));
    EXPECT_EQ((std::vector<int32_t>{622, 384, 90, 16}), vRect(*dlg.m_vArgEdits[1]));
    EXPECT_EQ((std::vector<int32_t>{512, 409, 200, 16}), vRect(dlg.m_oMode));
}

// Down runs through item, period, the parameters one by one, mode, Cancel and OK; a sixth Down
// from the item reaches OK, as Right then leads to Cancel. Up differs between the buttons: from
// Cancel it goes to the mode, from OK to the list. Up from the mode lands on the last parameter.
TEST_F(ConditionInfoDialog, KeysMoveTheFocusAsTheTableSays) {
    const int U = KEY_UP, Dn = KEY_DOWN, L = KEY_LEFT, R = KEY_RIGHT;
    struct {
        bool bStrategy;
        std::vector<int> vKeys;
        int32_t iFocus, iArg;
    } const aCases[] = {
        {true, {Dn}, D::FOCUS_PERIOD, 0},
        {true, {Dn, Dn}, D::FOCUS_ARGUMENT, 0},
        {true, {Dn, Dn, Dn}, D::FOCUS_ARGUMENT, 1},
        {true, {Dn, Dn, Dn, Dn}, D::FOCUS_MODE, 0},
        {true, {Dn, Dn, Dn, Dn, U}, D::FOCUS_ARGUMENT, 1},
        {true, {Dn, Dn, U}, D::FOCUS_PERIOD, 0},
        {true, {Dn, U}, D::FOCUS_ITEM, 0},
        {true, {Dn, L}, D::FOCUS_LIST, 0},
        {true, {Dn, Dn, Dn, Dn, Dn}, D::FOCUS_CANCEL, 0},
        {true, {Dn, Dn, Dn, Dn, Dn, L}, D::FOCUS_OK, 0},
        {true, {Dn, Dn, Dn, Dn, Dn, U}, D::FOCUS_MODE, 0},
        {true, {Dn, Dn, Dn, Dn, Dn, Dn, R}, D::FOCUS_CANCEL, 0},
        {true, {Dn, Dn, Dn, Dn, Dn, Dn, U}, D::FOCUS_LIST, 0},
        {true, {L, R}, D::FOCUS_ITEM, 0},
        {true, {L, L}, D::FOCUS_LIST, 0},
        {true, {L, Dn}, D::FOCUS_LIST, 0},      // the cursor moved to the add row
        {true, {L, Dn, Dn}, D::FOCUS_OK, 0},    // it could not move on
        {false, {Dn}, D::FOCUS_MODE, 0},        // no period, no parameters
        {false, {Dn, U}, D::FOCUS_ITEM, 0},
        {false, {U, R}, D::FOCUS_ITEM, 0},      // consumed on the item label
    };
    for (const auto& c : aCases) {
        D dlg;
        dlg.vSetCondition(c.bStrategy ? tStrategy() : T_ConditionInfo());
        std::vector<std::vector<int>> v;
        for (int k : c.vKeys) v.push_back({k});
        // Escape ends the run without moving the focus, so m_iFocus still shows where the keys
        // led.
        v.push_back({KEY_ESC});
        vScript(v);
        EXPECT_FALSE(dlg.bDoModal());
        EXPECT_TRUE(bEndedByScript());
        EXPECT_EQ(c.iFocus, dlg.m_iFocus) << c.vKeys.size() << " " << c.bStrategy;
        // The parameter index counts just while a parameter has the focus; the other rows of the
        // table carry 0 as a filler.
        if (c.iFocus == D::FOCUS_ARGUMENT) {
            EXPECT_EQ(c.iArg, dlg.m_iArgFocus);
        }
    }
}

TEST_F(ConditionInfoDialog, ButtonsAndYCloseTheDialog) {
    // Five Downs from the item reach Cancel, so Enter there closes without confirming, while Left
    // first moves to OK. KEY_CLOSING is sent as an event of its own and also counts as not
    // confirmed.
    struct {
        std::vector<std::vector<int>> vScript;
        bool bOk;
    } const aCases[] = {
        {{{KEY_DOWN}, {KEY_DOWN}, {KEY_DOWN}, {KEY_DOWN}, {KEY_DOWN}, {KEY_LEFT}, {KEY_ENTER}}, true},
        {{{KEY_DOWN}, {KEY_DOWN}, {KEY_DOWN}, {KEY_DOWN}, {KEY_DOWN}, {KEY_ENTER}}, false},
        // Y typed: its character, then its key, which closes (the character alone does not).
        {{guitest::C_DialogTest::tChar("Y"), {'Y'}}, true},
        {{guitest::C_DialogTest::tChar("y"), {'Y'}}, true},
        {{{'Y'}}, true},
        {{{KEY_CLOSING}}, false},
    };
    for (const auto& c : aCases) {
        D dlg;
        dlg.vSetCondition(tStrategy());
        vScript(c.vScript);
        EXPECT_EQ(c.bOk, dlg.bDoModal()) << c.vScript.size();
        EXPECT_TRUE(bEndedByScript());
    }
}

// Two Downs reach the first parameter and a third the second one. The typed Y must not end up in
// the box, yet its key still closes the dialog, so the values read back are 2 and 7.
TEST_F(ConditionInfoDialog, TypedParametersComeBackAsNumbersAndYClosesInAnEditBox) {
    D dlg;
    dlg.vSetCondition(tStrategy());
    // The first box: its "5" selected, typed over with "2"; the second box:
    // its value deleted, a letter refused, then "7".
    vScript({{KEY_DOWN}, {KEY_DOWN}, tChar("2"), {KEY_DOWN}, tChar("\b"), tChar("\b"), tChar("x"), tChar("7"),
             tChar("Y"), {'Y'}});
    ASSERT_TRUE(dlg.bDoModal());
    EXPECT_TRUE(bEndedByScript());
    EXPECT_EQ(D::FOCUS_ARGUMENT, dlg.m_iFocus);
    T_ConditionInfo r;
    dlg.vGetCondition(r);
    EXPECT_EQ((std::vector<double>{2, 7}), r.m_vArguments);
    // Fields without a control being edited must come through unchanged, or saving a parameter
    // would damage the rest of the condition.
    EXPECT_EQ("C001", r.m_sDecCondID);
    EXPECT_EQ((std::vector<std::string>{"1水泥"}), r.m_vStockID);
}

TEST_F(ConditionInfoDialog, CommoditiesAreAddedAndDeletedOnTheList) {
    D dlg;
    dlg.vSetCondition(tStrategy());
    // A digit on the add row opens the stock chooser with it (the cursor
    // keeps its index, now on the new row); DEL on the add row does nothing;
    // DEL on a commodity removes it.
    vScript({{KEY_LEFT}, {KEY_DOWN}, {'2'}, {KEY_END}, {KEY_DEL}, {KEY_HOME}, {KEY_DEL}, {KEY_ESC}});
    EXPECT_FALSE(dlg.bDoModal());
    EXPECT_TRUE(bEndedByScript());
    EXPECT_EQ((std::vector<std::string>{"stock:2"}), m_tChoosers.m_vLog);
    // The list edits go straight into the dialog's own record and remain there although Escape
    // gave false. A caller must therefore look at the result of bDoModal before it takes the
    // condition over.
    EXPECT_EQ((std::vector<std::string>{"02330"}), dlg.m_tCondition.m_vStockID);
    ASSERT_EQ(2u, vRows(dlg).size());
    EXPECT_EQ(" <<新增商品>>", vRows(dlg).back());
    // DEL on the last commodity leaves only the add row.
    vScript({{KEY_LEFT}, {KEY_HOME}, {KEY_DEL}, {KEY_DEL}, {KEY_ESC}});
    EXPECT_FALSE(dlg.bDoModal());
    EXPECT_TRUE(dlg.m_tCondition.m_vStockID.empty());
    EXPECT_EQ((std::vector<std::string>{" <<新增商品>>"}), vRows(dlg));
}

TEST_F(ConditionInfoDialog, FifteenCommoditiesMakeATenRowList) {
    T_ConditionInfo t;
    // i % 10 repeats the first five selectors, and all 15 entries stay as rows: repeated
    // commodities are not merged.
    for (int i = 0; i < 15; ++i) t.m_vStockID.push_back("3自選股" + std::to_string(i % 10));
    D dlg;
    dlg.vSetCondition(t);
    EXPECT_EQ(16u, vRows(dlg).size());
    EXPECT_EQ("自選股0", vRows(dlg)[0]);
    // Sixteen rows are cut to ten of 16 pixels; 40 more for borders, gap and buttons give the
    // dialog's 200. The list must then scroll, so End on row 15 leaves m_iTop above 0.
    EXPECT_EQ(160, dlg.m_oStocks.m_iHeight);
    EXPECT_EQ(200, dlg.m_iHeight);
    vScript({{KEY_LEFT}, {KEY_END}, {KEY_ESC}});
    EXPECT_FALSE(dlg.bDoModal());
    EXPECT_EQ(15, dlg.m_oStocks.iGetCurSel());
    EXPECT_GT(dlg.m_oStocks.m_iTop, 0);
}

// The leading digits 1, 2 and 3 are stripped for display and the rest is shown as it is. A
// selector with an unknown first character such as 9 gives no text.
TEST_F(ConditionInfoDialog, SelectorRowsFollowTheirFirstCharacter) {
    struct {
        const char* psz;
        const char* pszRow;
    } const aCases[] = {
        {"1台灣50成份股", "台灣50成份股"}, {"2所有上市股", "所有上市股"}, {"3潛力股1", "潛力股1"}, {"9x", ""}, {"", ""},
    };
    for (const auto& c : aCases) EXPECT_EQ(c.pszRow, sConditionStockRow(c.psz)) << c.psz;
}

TEST_F(ConditionInfoDialog, ABuiltInItemChosenReplacesTheItemAndItsParameters) {
    D dlg;
    dlg.vSetCondition(tStrategy());
    // The pick: ENTER on the built-in folder, the second item.
    vScript({{KEY_ENTER}, {KEY_ENTER}, {KEY_DOWN}, {KEY_ENTER}, {KEY_DOWN}, tChar("Y"), {'Y'}});
    ASSERT_TRUE(dlg.bDoModal());
    EXPECT_EQ("委買價低於(0)", dlg.m_oItem.m_sText);
    EXPECT_FALSE(dlg.bPeriodShown());
    EXPECT_EQ(D::FOCUS_ARGUMENT, dlg.m_iFocus);
    T_ConditionInfo r;
    dlg.vGetCondition(r);
    EXPECT_EQ("", r.m_sDecFile);
    // A built-in condition is identified by its own name, where a strategy condition has an ID
    // such as C001. The old parameters 5 and 20 are gone, replaced by the one default value 0.
    EXPECT_EQ("委買價低於", r.m_sDecCondID);
    EXPECT_EQ((std::vector<double>{0}), r.m_vArguments);
}

TEST_F(ConditionInfoDialog, AStrategyItemChosenKeepsItsFileAndShowsThePeriod) {
    // The folder has to exist before the strategy is saved, and the strategy before the picker is
    // opened, since the picker offers it as a folder of its own.
    std::filesystem::create_directories(m_sRoot + "/USERDEC");
    C_Decision dec;
    dec.sName = "均線策略";
    // The variable's value 10 is what the test finds again as the condition's parameter once the
    // item has been picked.
    dec.vVariables.push_back({"$V_1", 10});
    const int i = dec.iAddCondition();
    dec.rCondition(i).Name = "黃金交叉";
    dec.rCondition(i).Function_ID = "C001";
    ASSERT_TRUE(dec.bSave(".\\USERDEC\\MA.DEC"));
    D dlg;
    dlg.vSetCondition(T_ConditionInfo());
    // The pick: the strategy folder below the built-in one, its condition.
    vScript({{KEY_ENTER}, {KEY_DOWN}, {KEY_ENTER}, {KEY_ENTER}, {KEY_DOWN}, {KEY_DOWN}, tChar("Y"), {'Y'}});
    ASSERT_TRUE(dlg.bDoModal());
    EXPECT_TRUE(dlg.bPeriodShown());
    EXPECT_EQ("< 日  線 >", dlg.m_oPeriod.m_sText);
    EXPECT_EQ(D::FOCUS_ARGUMENT, dlg.m_iFocus);
    T_ConditionInfo r;
    dlg.vGetCondition(r);
    // Not the built-in mark: the condition names its strategy file.
    EXPECT_EQ(".\\USERDEC\\MA.DEC", r.m_sDecFile);
    EXPECT_EQ("C001", r.m_sDecCondID);
    EXPECT_EQ((std::vector<double>{10}), r.m_vArguments);
    EXPECT_EQ(3, r.m_iPeriodType);
    EXPECT_EQ(1, r.m_iPeriodCount);
}

TEST_F(ConditionInfoDialog, ThePeriodAndModeArePickedFromTheirBoxes) {
    D dlg;
    dlg.vSetCondition(tStrategy());
    // From the day line three Downs in the period box pass week and month and reach 5 minutes.
    // Back in the dialog three more Downs cross both parameters to the mode, where Home picks the
    // first mode in place of the continuous one.
    vScript({{KEY_DOWN}, {KEY_ENTER}, {KEY_DOWN}, {KEY_DOWN}, {KEY_DOWN}, {KEY_ENTER}, {KEY_DOWN}, {KEY_DOWN}, {KEY_DOWN},
             {KEY_ENTER}, {KEY_HOME}, {KEY_ENTER}, tChar("Y"), {'Y'}});
    ASSERT_TRUE(dlg.bDoModal());
    T_ConditionInfo r;
    dlg.vGetCondition(r);
    EXPECT_EQ("<  5分線 >", dlg.m_oPeriod.m_sText);
    EXPECT_EQ(2, r.m_iPeriodType);
    EXPECT_EQ(1, r.m_iPeriodCount);
    EXPECT_EQ(kszModeOnce, r.m_sMode);
}

// The press alone moves the focus, and a press outside the controls, at 20, 20, leaves it on the
// item. In the table iResult 1 means confirmed and 2 not confirmed.
TEST_F(ConditionInfoDialog, TheMouseFocusesControlsAndADoubleClickActsAsEnter) {
    // The strategy record's layout (see above): item at y 319, period 343,
    // parameter boxes 367 and 384 from x 622, mode 409, buttons at 433.
    struct {
        std::vector<std::vector<int>> vScript;
        int32_t iFocus;
        int32_t iResult;
    } const aCases[] = {
        {{{MOUSE_LBUTTON_DOWN, 1, 600, 350}}, D::FOCUS_PERIOD, 2},
        {{{MOUSE_LBUTTON_DOWN, 1, 650, 390}}, D::FOCUS_ARGUMENT, 2},
        {{{MOUSE_LBUTTON_DOWN, 1, 600, 412}}, D::FOCUS_MODE, 2},
        {{{MOUSE_LBUTTON_DOWN, 1, 400, 330}}, D::FOCUS_LIST, 2},
        {{{MOUSE_LBUTTON_DOWN, 1, 20, 20}}, D::FOCUS_ITEM, 2},
        {{{MOUSE_LBUTTON_DOWN, 1, 450, 440}, {MOUSE_LBUTTON_DBLCLK, 1, 450, 440}}, D::FOCUS_OK, 1},
        {{{MOUSE_LBUTTON_DOWN, 1, 530, 440}, {MOUSE_LBUTTON_DBLCLK, 1, 530, 440}}, D::FOCUS_CANCEL, 2},
        // A double click on the mode label is no ENTER: the dialog stays.
        {{{MOUSE_LBUTTON_DOWN, 1, 600, 412}, {MOUSE_LBUTTON_DBLCLK, 1, 600, 412}}, D::FOCUS_MODE, 2},
    };
    for (const auto& c : aCases) {
        D dlg;
        dlg.vSetCondition(tStrategy());
        auto v = c.vScript;
        // Closes the dialog in the cases where the mouse does not. After a double click on OK the
        // run is already over, so the result stays true.
        v.push_back({KEY_ESC});
        vScript(v);
        EXPECT_EQ(c.iResult == 1, dlg.bDoModal()) << c.vScript[0][2] << "," << c.vScript[0][3];
        EXPECT_EQ(c.iFocus, dlg.m_iFocus) << c.vScript[0][2] << "," << c.vScript[0][3];
        if (c.iFocus == D::FOCUS_ARGUMENT) {
            // The click at y 390 lies in the second box, which begins at 384, so the index must
            // follow the mouse as well as the focus.
            EXPECT_EQ(1, dlg.m_iArgFocus);
        }
    }
}

TEST_F(ConditionInfoDialog, TheWheelPagesTheList) {
    T_ConditionInfo t;
    for (int i = 0; i < 25; ++i) t.m_vStockID.push_back("3潛力股" + std::to_string(i % 10));
    D dlg;
    dlg.vSetCondition(t);
    // The first event is over the list, the second at x 600 over the right column, which starts at
    // 512.
    vScript({{MOUSE_WHEEL_DOWN, 0, 400, 400}, {MOUSE_WHEEL_DOWN, 0, 600, 400}, {KEY_ESC}});
    EXPECT_FALSE(dlg.bDoModal());
    EXPECT_GT(dlg.m_oStocks.iGetCurSel(), 0);
    const int32_t iAfterOne = dlg.m_oStocks.iGetCurSel();
    // This run starts at the row where the first one stopped, so one page down and one up must
    // cancel out. That needs room below: if the way down were cut off at the last row, the way
    // back would end too high. The 26 rows provide it.
    vScript({{MOUSE_WHEEL_DOWN, 0, 400, 400}, {MOUSE_WHEEL_UP, 0, 400, 400}, {KEY_ESC}});
    EXPECT_FALSE(dlg.bDoModal());
    EXPECT_EQ(iAfterOne, dlg.m_oStocks.iGetCurSel());
}

TEST_F(ConditionInfoDialog, TheDefaultConditionWatchesTaiwanFiftyOnDayBarsOnce) {
    D dlg;
    T_ConditionInfo r;
    dlg.vMakeDefaultCondition(r);
    EXPECT_EQ((std::vector<std::string>{"1台灣50成份股"}), r.m_vStockID);
    EXPECT_EQ(3, r.m_iPeriodType);
    EXPECT_EQ(1, r.m_iPeriodCount);
    EXPECT_EQ(kszModeOnce, r.m_sMode);
}

}  // namespace
