// The screening's column dialog and bound editor, run with scripted keys on
// a headless screen over the screening's own row source: the bounds stored,
// the fixed place of "代碼", the rows that take no condition, the defaults,
// the clearing, the apply and its refusal, and the redraw request.
#include "screens/fundamentals/FinSelfDialogs.h"

#include "support/DialogTestHost.h"
#include "display/InputQueue.h"
#include "gui/GridViewEntity.h"
#include "screens/fundamentals/FinSelfData.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace N_TableFinSelf;
using N_GUI::N_Controls::C_GridView;
using N_GUI::N_Controls::T_GridColumn;

enum : int { kTab = 9, kEnter = 13, kEsc = 27, kUp = 134, kDown = 136, kIns = 141, kDel = 142, kSUp = 390,
             kSDown = 392, kRedraw = 0xFF69 };
const double N = kFinSelfNoBound;

// The dialogs run on a scripted key queue, with a real grid and a real C_FinSelf_Data behind them.
// A test queues its keys first, then runs the dialog, and afterwards checks the grid's columns and
// the source's conditions.
class FinSelfDialogsTest : public guitest::C_DialogTest {
protected:
    // The base SetUp comes first, as it prepares the screen. The starting state has one column
    // with real bounds, 成交, and one without, 殖利率.
    void SetUp() override {
        guitest::C_DialogTest::SetUp();
        m_pData = std::make_unique<C_FinSelf_Data>();
        vSetColumns({"名稱", "代碼", "年度季別", "成交", "殖利率"});
        m_pData->m_mConditions["成交"] = {1, 5};
        m_pData->m_mConditions["殖利率"] = {N, N};
    }
    void TearDown() override {
        // The editor hook is static and may refer to a test's local variables, so it must not
        // outlast the test.
        C_GridViewSetDialog::vSetBoundEditor(nullptr);
        m_pData.reset();
        guitest::C_DialogTest::TearDown();
    }
    // The grid's own vector is refilled in place. Header and binding start out equal, so a changed
    // header must come from the dialog.
    void vSetColumns(const std::vector<std::string>& v) {
        m_tGrid.pGetColumns()->clear();
        for (const std::string& s : v) {
            T_GridColumn c;
            c.vSet(s, s, 4, 1);
            m_tGrid.pGetColumns()->push_back(c);
        }
    }
    std::vector<std::string> vColumns(bool bHeaders = false) {
        std::vector<std::string> v;
        for (const T_GridColumn& c : *m_tGrid.pGetColumns()) v.push_back(bHeaders ? c.HeaderText : c.DataBinding);
        return v;
    }
    static std::vector<std::string> vRows(C_GridViewSetDialog& d) {
        std::vector<std::string> v;
        for (const T_QuoViewRow& r : d.rRows()) v.push_back(r.sName);
        return v;
    }
    // Each key becomes a script step of its own.
    void vKeys(const std::vector<int>& v) {
        std::vector<std::vector<int>> e;
        for (int k : v) e.push_back({k});
        vScript(e);
    }
    // The queue is read to its end even after a match, so a second call finds nothing and other
    // waiting events are lost.
    bool bQueued(int iCode) {
        T_InputEvent ev;
        bool b = false;
        while (pInputQueue(0)->bPop(ev)) b = b || ev.wCode == iCode;
        return b;
    }

    C_GridView m_tGrid;
    std::unique_ptr<C_FinSelf_Data> m_pData;
};

TEST_F(FinSelfDialogsTest, BoundEditorStoresOrderedBoundsInsideTheKindsRange) {
    struct T_Case {
        const char* pszColumn;
        const char *pszLower, *pszUpper;
        double dLower, dUpper;
    };
    // The bounds are put in order first and checked against the column's range afterwards. With
    // 100000 and 99999 the swap makes 100000 the upper bound, which is out of range and becomes no
    // bound. Text that is no number counts as 0: 1.234 and abc give 0 and 1.23. A negative bound
    // is dropped for 成交 but kept for EPS.
    const T_Case cases[] = {
        {"EPS", "5", "3", 3, 5},
        {"成交", "-1", "", N, N},
        {"成交", "-1", "20", N, 20},
        {"EPS", "1.234", "abc", 0, 1.23},
        {"EPS", "", "", N, N},
        {"本益比", "100000", "99999", 99999, N},   // swapped first, then the range
        {"EPS", "-99999", "999999", -99999, 999999},
        {"EPS", "-100000", "", N, N},
        {"總量", "12", "", 12, N},
    };
    for (const T_Case& c : cases) {
        T_QuoViewRow r;
        r.sName = c.pszColumn;
        // The starting bounds 7 and 8 appear in no expected result, so a bound that was not stored
        // is noticed, and an empty box must clear the old value.
        r.dLower = 7;
        r.dUpper = 8;
        {
            // The dialog works on r itself, and the bounds are read after it has gone.
            C_SettingDialog d(r, iFinSelfConditionKind(c.pszColumn));
            d.m_tLower.vSetTextOfEdit(c.pszLower);
            d.m_tUpper.vSetTextOfEdit(c.pszUpper);
            vKeys({kEnter});
            EXPECT_TRUE(d.bDoModal());
        }
        EXPECT_EQ(c.dLower, r.dLower) << c.pszColumn << " '" << c.pszLower << "' '" << c.pszUpper << "'";
        EXPECT_EQ(c.dUpper, r.dUpper) << c.pszColumn << " '" << c.pszLower << "' '" << c.pszUpper << "'";
    }
    {
        // Typed: the lower box has the focus, TAB goes to the upper one.
        T_QuoViewRow t;
        t.sName = "EPS";
        C_SettingDialog d(t, 0);
        vScript({tChar("2"), {kTab}, tChar("7"), {kEnter}});
        EXPECT_TRUE(d.bDoModal());
        EXPECT_EQ(2, t.dLower);
        EXPECT_EQ(7, t.dUpper);
    }
    T_QuoViewRow r;
    r.sName = "漲幅";
    r.dLower = 1.5;
    C_SettingDialog d(r, 0);
    // The title uses the column's heading 漲跌幅% and not its name 漲幅.
    EXPECT_EQ("漲跌幅% <<參數設定>>", d.m_tTitle.m_sText);
    EXPECT_EQ("1.50", d.m_tLower.sGetText());
    d.m_tLower.vSetTextOfEdit("9");
    vKeys({kRedraw});
    // A redraw request closes the dialog as a cancel does, so the 9 in the lower box is lost.
    EXPECT_FALSE(d.bDoModal());
    EXPECT_TRUE(bQueued(kRedraw)) << "the redraw request is posted again";
    EXPECT_EQ(1.5, r.dLower) << "nothing stored";
}

TEST_F(FinSelfDialogsTest, CodeStaysFirstAndThePeriodTakesNoCondition) {
    std::vector<std::pair<std::string, int32_t>> vEdited;
    // The replacement editor records each call and returns true, so the bounds 2 and 3 are taken
    // over as if they had been confirmed.
    C_GridViewSetDialog::vSetBoundEditor([&vEdited](T_QuoViewRow& r, int32_t iKind) {
        vEdited.emplace_back(r.sName, iKind);
        r.dLower = 2;
        r.dUpper = 3;
        return true;
    });
    C_GridViewSetDialog d(m_tGrid, *m_pData);
    // The dialog leaves 名稱 out of its rows and adds the row for new columns at the end.
    EXPECT_EQ((std::vector<std::string>{"代碼", "年度季別", "成交", "殖利率", kFinSelfNewRow}), vRows(d));
    EXPECT_EQ(1, d.rRows()[2].dLower);
    EXPECT_EQ(5, d.rRows()[2].dUpper);
    ASSERT_GE(d.m_tList.m_vItems.size(), 2u);
    EXPECT_EQ("漲跌", d.m_tList.m_vItems[0].sText);
    EXPECT_EQ("漲跌幅%", d.m_tList.m_vItems[1].sText);
    // On 代碼: no move, no condition; on 年度季別: a move, no condition; on 成交: kind 1.
    vKeys({kTab, kSDown, 'S', kDown, 'S', kSDown, 'S', kUp, 'S', kEnter});
    // The first move and the first S have no effect on 代碼. Then 年度季別 moves below 成交 and the cursor
    // goes with it, so the next S again meets a column without a condition. After one step up, S
    // reaches 成交, the only edit. iRun returns 0 for an applied dialog.
    EXPECT_EQ(0, d.iRun());
    EXPECT_EQ((std::vector<std::pair<std::string, int32_t>>{{"成交", 1}}), vEdited);
    // Applying puts 名稱 back in front of the dialog's rows.
    EXPECT_EQ((std::vector<std::string>{"名稱", "代碼", "成交", "年度季別", "殖利率"}), vColumns());
    EXPECT_EQ((std::vector<std::string>{"股名", "代碼", "股價", "年度季別", "殖利率"}), vColumns(true));
    // Only 成交 and 殖利率 are stored; 代碼 and 年度季別 get no entry, not even an empty one.
    ASSERT_EQ(2u, m_pData->m_mConditions.size());
    EXPECT_EQ(2, m_pData->m_mConditions["成交"].dLower);
    EXPECT_EQ(3, m_pData->m_mConditions["成交"].dUpper);
    EXPECT_EQ(N, m_pData->m_mConditions["殖利率"].dLower);
}

TEST_F(FinSelfDialogsTest, CodeIsInsertedFirstAndOthersAfterIt) {
    C_GridViewSetDialog d(m_tGrid, *m_pData);
    // Remove 代碼, go down to 殖利率, back to the list: 代碼 is offered first again.
    vKeys({kTab, kDel, kDown, kDown, kTab, kIns, kIns, kEnter});
    EXPECT_EQ(0, d.iRun());
    // The cursor stood on 殖利率, yet 代碼 goes to the top, and 漲跌, next in the list, is placed
    // directly after it.
    EXPECT_EQ((std::vector<std::string>{"代碼", "漲跌", "年度季別", "成交", "殖利率", kFinSelfNewRow}), vRows(d));
    EXPECT_EQ((std::vector<std::string>{"名稱", "代碼", "漲跌", "年度季別", "成交", "殖利率"}), vColumns());
}

TEST_F(FinSelfDialogsTest, DefaultsClearingAndTheRefusedApply) {
    {
        C_GridViewSetDialog d(m_tGrid, *m_pData);
        vKeys({'R', kEnter});
        EXPECT_EQ(0, d.iRun());
    }
    const std::vector<std::string> v = vColumns();
    EXPECT_EQ(20u, v.size()) << "股名 and the 19 defaults";
    EXPECT_EQ("名稱", v[0]);
    EXPECT_EQ(v.end(), std::find(v.begin(), v.end(), "殖利率"));
    EXPECT_EQ(18u, m_pData->m_mConditions.size()) << "every default but 年度季別";
    for (const auto& [s, b] : m_pData->m_mConditions) {
        EXPECT_EQ(N, b.dLower) << s;
        EXPECT_EQ(N, b.dUpper) << s;
    }
    // C clears the bounds, keeps the columns.
    m_pData->m_mConditions["成交"] = {1, 2};
    {
        C_GridViewSetDialog d(m_tGrid, *m_pData);
        vKeys({'c', kEnter});
        EXPECT_EQ(0, d.iRun());
    }
    EXPECT_EQ(v, vColumns());
    EXPECT_EQ(N, m_pData->m_mConditions["成交"].dLower);
    // Nothing that filters: refused, the source untouched; ESC then cancels.
    vSetColumns({"名稱", "代碼", "年度季別"});
    // The condition belongs to 成交, which is no longer among the columns, so it does not count as a
    // filter.
    m_pData->m_mConditions = {{"成交", {1, 2}}};
    C_GridViewSetDialog d(m_tGrid, *m_pData);
    // bApply is called directly here, so the refusal can be checked without running the dialog.
    // The old condition and columns must survive it.
    EXPECT_FALSE(d.bApply());
    EXPECT_EQ("請設定篩選條件!", d.m_sError);
    EXPECT_EQ(1u, m_pData->m_mConditions.size());
    EXPECT_EQ((std::vector<std::string>{"名稱", "代碼", "年度季別"}), vColumns());
    vKeys({kEsc});
    // iRun returns 1 when nothing is applied, for ESC and for a redraw request alike; the latter
    // is also put back in the queue.
    EXPECT_EQ(1, d.iRun());
    vKeys({kRedraw});
    EXPECT_EQ(1, d.iRun());
    EXPECT_TRUE(bQueued(kRedraw));
}

}  // namespace
