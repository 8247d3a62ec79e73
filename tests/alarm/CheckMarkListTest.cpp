// The check-mark list on a headless screen: keys and mouse events go
// through the screen's input queue to an application, the notices are
// logged in order, and the drawn rows are read back with their colours.
#include "support/GuiTestScreen.h"
#include "support/TestOutput.h"
#include "alarm/CheckMarkList.h"
#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"
#include "gui/Application.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using namespace N_TarnAlarm;

// The list's left and top edge, the font size that is also the row height, and the number of rows
// that fit into its rectangle.
constexpr int kX = 100, kY = 100, kF = 16, kRows = 10;

// Posts the events one by one through the screen's input queue and hands
// what the queue gives to the application, as a dialog's loop does; a
// mouse move reaches it only while someone listens to moves.
void vPump(N_GUI::C_Application& app, const std::vector<std::vector<int>>& vEvents) {
    for (const auto& e : vEvents) {
        T_InputEvent raw;
        raw.wCode = static_cast<uint16_t>(e[0]);
        // Missing coordinates become 0, so a key event can be written as its code alone.
        raw.nX = static_cast<int16_t>(e.size() > 1 ? e[1] : 0);
        raw.nY = static_cast<int16_t>(e.size() > 2 ? e[2] : 0);
        pInputQueue(0)->vPush(raw);
        // A key event with code 0 means the queue is empty. Draining it after each post lets a
        // press take effect, including the capture it starts, before the move that depends on it
        // is posted.
        for (;;) {
            N_GUI::T_GuiEvent ev = N_GUI::C_Application::vGetEvent();
            if (ev.iKind == N_GUI::GUI_EVENT_KEY && ev.iCode == 0) break;
            app.bDispatchEvent(&ev);
        }
    }
}

class CheckMarkList : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        C_GuiScreenTest::SetUp();
        // Made on the screen: a text pen binds to the screen it is made on.
        m_pList = std::make_unique<C_SelectListBox>();
        m_pList->vSetFontSize(kF);
        m_pList->vSetRect(kX, kY, 300, kF * kRows);
        m_app.vAddControl(m_pList.get());
        m_pList->vSetFocus(true);
    }
    void TearDown() override {
        // The order matters: the application holds a bare pointer to the list, and the list's pen
        // is bound to the screen, so the list leaves the application first, is destroyed next, and
        // the screen goes last.
        m_app.vRemoveControl(m_pList.get());
        m_pList.reset();
        C_GuiScreenTest::TearDown();
    }
    // Rows "r0" ... with values 100 + r; row 1 a title.
    void vFill(int n) {
        for (int r = 0; r < n; ++r) {
            // The title takes up a row number. Eight rows give the values 100, -1, 102 to 107,
            // with rows 0, 3 and 6 marked.
            if (r == 1)
                m_pList->vAddTitle("title");
            else
                m_pList->vAddItem(r % 3 == 0, "r" + std::to_string(r), 100 + r);
        }
        m_pList->vDraw();
    }
    void vRun(const std::vector<std::vector<int>>& vEvents) { vPump(m_app, vEvents); }
    // The vertical middle of a visible row: row 2 gives 100 + 32 + 8 = 140. It counts from the top
    // of the rectangle, so once the view has scrolled it no longer equals the item's index.
    static int iRowY(int r) { return kY + r * kF + kF / 2; }

    N_GUI::C_Application m_app;
    std::unique_ptr<C_SelectListBox> m_pList;
};

// A recorder that keeps the code with each record.
struct T_NoticeLog {
    static void v0(void* p, N_GUI::T_GuiEvent*) { static_cast<T_NoticeLog*>(p)->v.push_back("0"); }
    // Writes both rows with the values they hold after the swap: "1:2=103,3=102" says that row 2
    // now has 103 and row 3 has 102.
    static void v1(void* p, N_GUI::T_GuiEvent* e) {
        const auto* n = static_cast<T_SelectListNotice*>(e);
        static_cast<T_NoticeLog*>(p)->v.push_back("1:" + std::to_string(n->aiData[0]) + "=" + std::to_string(n->aiData[1]) +
                                                  "," + std::to_string(n->aiData[2]) + "=" + std::to_string(n->aiData[3]));
    }
    // Writes row, value and new mark state: "2:3=103,0" is row 3 with value 103, just cleared.
    static void v2(void* p, N_GUI::T_GuiEvent* e) {
        const auto* n = static_cast<T_SelectListNotice*>(e);
        static_cast<T_NoticeLog*>(p)->v.push_back("2:" + std::to_string(n->aiData[0]) + "=" + std::to_string(n->aiData[1]) +
                                                  "," + std::to_string(n->aiData[2]));
    }
    // The list is given this object's address, so the log has to stay alive for as long as the
    // list can send notices.
    void vAttach(C_SelectListBox& l) {
        l.vSetNotifyHandler(SELECT_LIST_CURSOR, this, &T_NoticeLog::v0);
        l.vSetNotifyHandler(SELECT_LIST_SWAP, this, &T_NoticeLog::v1);
        l.vSetNotifyHandler(SELECT_LIST_MARK, this, &T_NoticeLog::v2);
    }
    std::vector<std::string> v;
};

TEST_F(CheckMarkList, KeyAndMouseScripts) {
    struct T_Case {
        const char* pszName;
        uint8_t bReorder;
        int iStart;                          // the cursor row before the script
        std::vector<std::vector<int>> vEvents;
        std::vector<std::string> vNotices;
        std::vector<int32_t> vValuesAfter;   // empty: unchanged
        int iCurAfter;
    };
    const std::vector<int32_t> v0 = {100, -1, 102, 103, 104, 105, 106, 107};
    // The mark column is kF wide. xMark lies 4 pixels inside it and xText 20 pixels past it, so
    // the same row can be pressed for its mark or for its text.
    const int xText = kX + kF + 20, xMark = kX + 4;
    // A drag moves the row one step at a time, and each step tells the cursor move and then the
    // swap. From 5 to 2 the press gives "0", followed by three pairs for 5 to 4, 4 to 3 and 3 to
    // 2. Shift with an arrow tells the swap alone. A press in the mark column tells the mark
    // before the cursor move.
    const std::vector<T_Case> vCases = {
        {"space on a title row", 1, 1, {{KEY_SPACE}}, {}, {}, 1},
        {"space marks a plain row", 1, 2, {{KEY_SPACE}}, {"2:2=102,1"}, {}, 2},
        {"space clears a marked row", 1, 3, {{KEY_SPACE}}, {"2:3=103,0"}, {}, 3},
        {"down moves and tells", 1, 0, {{KEY_DOWN}}, {"0"}, {}, 1},
        {"up on row 0 tells nothing", 1, 0, {{KEY_UP}}, {}, {}, 0},
        {"shift+up on row 0", 1, 0, {{KEY_SHIFT | KEY_UP}}, {}, {}, 0},
        {"shift+down on the last row", 1, 7, {{KEY_SHIFT | KEY_DOWN}}, {}, {}, 7},
        {"shift+down moves the row", 1, 2, {{KEY_SHIFT | KEY_DOWN}}, {"1:2=103,3=102"},
         {100, -1, 103, 102, 104, 105, 106, 107}, 3},
        {"shift+up without reordering", 0, 2, {{KEY_SHIFT | KEY_UP}}, {}, {}, 2},
        {"drag from 5 to 2", 1, 0,
         {{MOUSE_LBUTTON_DOWN, xText, iRowY(5)}, {MOUSE_MOVE, xText, iRowY(2)}, {MOUSE_LBUTTON_UP, xText, iRowY(2)}},
         {"0", "0", "1:5=104,4=105", "0", "1:4=103,3=105", "0", "1:3=102,2=105"},
         {100, -1, 105, 102, 103, 104, 106, 107}, 2},
        {"drag without reordering only selects", 0, 0,
         {{MOUSE_LBUTTON_DOWN, xText, iRowY(5)}, {MOUSE_MOVE, xText, iRowY(2)}, {MOUSE_LBUTTON_UP, xText, iRowY(2)}},
         {"0"}, {}, 5},
        {"a press in the mark column toggles", 0, 0, {{MOUSE_LBUTTON_DOWN, xMark, iRowY(4)}, {MOUSE_LBUTTON_UP, xMark, iRowY(4)}},
         {"2:4=104,1", "0"}, {}, 4},
        {"a press on a title's mark", 0, 0, {{MOUSE_LBUTTON_DOWN, xMark, iRowY(1)}, {MOUSE_LBUTTON_UP, xMark, iRowY(1)}},
         {"0"}, {}, 1},
        {"a press below the last row", 0, 3, {{MOUSE_LBUTTON_DOWN, xText, iRowY(9)}, {MOUSE_LBUTTON_UP, xText, iRowY(9)}},
         {}, {}, 3},
        {"a drag below the last row stops on it", 1, 6,
         {{MOUSE_LBUTTON_DOWN, xText, iRowY(6)}, {MOUSE_MOVE, xText, iRowY(9)}, {MOUSE_LBUTTON_UP, xText, iRowY(9)}},
         {"0", "1:6=107,7=106"}, {100, -1, 102, 103, 104, 105, 107, 106}, 7},
    };
    for (const auto& c : vCases) {
        SCOPED_TRACE(c.pszName);
        // Runs in every pass and once more in TearDown, so vRemoveControl has to accept a control
        // that is no longer there.
        m_app.vRemoveControl(m_pList.get());
        C_SelectListBox l;
        l.m_bReorder = c.bReorder;
        l.vSetFontSize(kF);
        l.vSetRect(kX, kY, 300, kF * kRows);
        for (int r = 0; r < 8; ++r) {
            if (r == 1)
                l.vAddTitle("title");
            else
                l.vAddItem(r % 3 == 0, "r" + std::to_string(r), 100 + r);
        }
        T_NoticeLog log;
        N_GUI::C_Application app;
        app.vAddControl(&l);
        l.vSetFocus(true);
        // The marks and the texts are two lists with a cursor each, and both must be set to the
        // same row. This happens before the log is attached, so the setup leaves no notices.
        l.m_oMarks.iSetCurSel(c.iStart);
        l.m_oTexts.iSetCurSel(c.iStart);
        l.vDraw();
        log.vAttach(l);
        vPump(app, c.vEvents);
        EXPECT_EQ(log.v, c.vNotices);
        EXPECT_EQ(l.m_vValues, c.vValuesAfter.empty() ? v0 : c.vValuesAfter);
        EXPECT_EQ(l.iGetCurSel(), c.iCurAfter);
        EXPECT_EQ(l.m_oMarks.iGetCurSel(), l.m_oTexts.iGetCurSel());
        // After each script nothing may still hold the mouse, or later events would go on to the
        // old drag.
        EXPECT_EQ(app.m_pCapture, nullptr);
        app.vRemoveControl(&l);
    }
}

TEST_F(CheckMarkList, TheDraggedRowKeepsItsTextAndMark) {
    m_pList->m_bReorder = 1;
    vFill(8);
    T_NoticeLog log;
    log.vAttach(*m_pList);
    const int x = kX + kF + 20;
    // Row 6 is marked and row 2 is not, so the expected marks differ at rows 2 and 3. Rows 2 to 5
    // each move down by one, and the title in row 1 is above the range and stays.
    vRun({{MOUSE_LBUTTON_DOWN, x, iRowY(6)}, {MOUSE_MOVE, x, iRowY(2)}, {MOUSE_LBUTTON_UP, x, iRowY(2)}});
    EXPECT_EQ(m_pList->sGetText(2), "r6");
    EXPECT_TRUE(m_pList->bIsMarked(2));
    EXPECT_EQ(m_pList->sGetText(3), "r2");
    EXPECT_FALSE(m_pList->bIsMarked(3));
    EXPECT_TRUE(m_pList->bIsTitle(1));
    EXPECT_EQ(m_pList->iGetCurValue(), 106);
}

TEST_F(CheckMarkList, CtrlArrowsWhileDraggingCarryTheRow) {
    m_pList->m_bReorder = 1;
    // Set before the rows are added, so that the first drawing already shows only rows 0 to 3.
    m_pList->vSetRect(kX, kY, 300, kF * 4);  // four rows shown of eight
    vFill(8);
    T_NoticeLog log;
    log.vAttach(*m_pList);
    const int x = kX + kF + 20;
    vRun({{MOUSE_LBUTTON_DOWN, x, iRowY(2)}});
    ASSERT_EQ(m_app.m_pCapture, m_pList.get());
    vRun({{KEY_CTRL | KEY_DOWN}});
    // The cursor goes from 2 to 3 and the top row from 0 to 1, so the carried row stays at visible
    // position 3 - 1 = 2, under the mouse. The release at iRowY(2) therefore does not move it
    // again.
    EXPECT_EQ(m_pList->iGetCurSel(), 3);
    EXPECT_EQ(m_pList->sGetText(3), "r2");
    EXPECT_EQ(m_pList->m_oTexts.m_iTop, 1);
    EXPECT_EQ(m_pList->m_oMarks.m_iTop, 1);
    vRun({{MOUSE_LBUTTON_UP, x, iRowY(2)}});
    EXPECT_EQ(m_app.m_pCapture, nullptr);
    // Without a drag the view scrolls and the rows stay where they are.
    log.v.clear();
    // The same key with the button up: the cursor goes from 3 to 4, r4 keeps its place, and a
    // cursor notice is sent without a swap.
    vRun({{KEY_CTRL | KEY_DOWN}});
    EXPECT_EQ(m_pList->iGetCurSel(), 4);
    EXPECT_EQ(m_pList->sGetText(4), "r4");
    EXPECT_EQ(log.v, std::vector<std::string>{"0"});
}

TEST_F(CheckMarkList, EmptyListAndRowsOutOfRange) {
    EXPECT_EQ(m_pList->iGetCount(), 0);
    EXPECT_EQ(m_pList->iGetCurSel(), -1);
    EXPECT_EQ(m_pList->iGetCurValue(), -1);
    T_NoticeLog log;
    log.vAttach(*m_pList);
    m_pList->m_bReorder = 1;
    // Reordering is on, so the empty list also has to withstand a row move and a whole drag
    // without sending a notice.
    vRun({{KEY_SPACE}, {KEY_SHIFT | KEY_DOWN}, {KEY_DOWN}, {MOUSE_LBUTTON_DOWN, kX + 30, iRowY(0)},
          {MOUSE_MOVE, kX + 30, iRowY(3)}, {MOUSE_LBUTTON_UP, kX + 30, iRowY(3)}});
    EXPECT_TRUE(log.v.empty());
    vFill(3);
    // The first index outside on either side of three rows. Reads give false or an empty text, and
    // writes change nothing and tell nothing.
    for (int r : {-1, 3}) {
        EXPECT_FALSE(m_pList->bIsTitle(r));
        EXPECT_FALSE(m_pList->bIsMarked(r));
        EXPECT_EQ(m_pList->sGetText(r), "");
        m_pList->vSetMark(r, true);
        m_pList->vSwapRows(0, r);
    }
    // Swapping a row with itself counts as no change, so the log stays empty here too.
    m_pList->vSwapRows(2, 2);
    m_pList->vSetMark(1, true);  // a title takes no mark
    EXPECT_FALSE(m_pList->bIsMarked(1));
    EXPECT_TRUE(log.v.empty());
}

// What the rows look like: the mark "ｏ" in 12, marked text 14, plain text
// 7, titles 15; read back from the surface as a golden table of cells.
TEST_F(CheckMarkList, RowsInTheirColours) {
    vFill(4);  // r0 marked, title, r2 plain, r3 marked
    // Moves the cursor to row 2 in both lists, so that the highlight and the current value checked
    // at the end belong to the plain row.
    m_pList->m_oMarks.iSetCurSel(2);
    m_pList->m_oTexts.iSetCurSel(2);
    m_pList->vDraw();
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "check_mark_list.png"));
    struct T_Cell {
        int iRow;
        int x;
        int iColor;
        const char* pszText;
    };
    const int xt = kX + kF;
    // An entry with empty text asserts that nothing is drawn there in that colour: row 2 has no
    // text in 14 and row 3 none in 7, so a row drawn in the wrong colour fails twice.
    const std::vector<T_Cell> vGolden = {
        {0, xt, 14, "r0"}, {1, kX, 15, ""}, {1, xt, 15, "title"}, {2, xt, 7, "r2"},
        {2, xt, 14, ""},   {3, xt, 14, "r3"}, {3, xt, 7, ""},
    };
    for (const auto& c : vGolden) {
        SCOPED_TRACE(std::to_string(c.iRow) + ":" + std::to_string(c.iColor));
        // Two characters are read at the mark column and eight at the text, so the first read does
        // not run into the title.
        EXPECT_EQ(sReadText(c.x, kY + c.iRow * kF, c.x == kX ? 2 : 8, kF, c.iColor), c.pszText);
    }
    // The mark glyph lies outside the test font's characters: its cells as drawn.
    const std::vector<std::pair<std::string, int32_t>> vMarks = {{"ｏ", 12}, {"", 15}, {"", 12}, {"ｏ", 12}};
    for (size_t r = 0; r < vMarks.size(); ++r) {
        EXPECT_EQ(m_pList->m_oMarks.m_vItems[r].sText, vMarks[r].first) << r;
        EXPECT_EQ(m_pList->m_oMarks.m_vItems[r].iColor, vMarks[r].second) << r;
    }
    EXPECT_EQ(m_pList->iGetCurValue(), 102);
    EXPECT_EQ(m_pList->m_vValues[1], -1);
    // The cursor row's fill is the highlight colour.
    EXPECT_EQ(dwAt(kX + 200, kY + 2 * kF + kF / 2), dwPal(1));
}

}  // namespace
