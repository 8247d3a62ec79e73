// The list box, the combo box and the tabbed page on a headless screen:
// the list's key table, paging, reordering by keys and by dragging, the
// combo's open list and the pixels under it, and the tab layout and title
// fitting.
#include "support/GuiTestScreen.h"
#include "display/InputQueue.h"
#include "gui/Application.h"
#include "gui/ComboBox.h"
#include "gui/ListBox.h"
#include "gui/TabbedPage.h"
#include "gui/TextControl.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace N_GUI;
using namespace N_GUI::N_Controls;

namespace {

constexpr int kSelectionFont = 16;

using guitest::tKey;
using guitest::tMouse;

struct C_Swaps {
    static void vOn(void* p, T_GuiEvent* ev) { static_cast<C_Swaps*>(p)->v.emplace_back(ev->iX, ev->iY); }
    std::vector<std::pair<int, int>> v;
};

class SelectionControlsTest : public guitest::C_GuiScreenTest {
protected:
    // Ten items "item0".."item9" in four rows at (100, 100).
    void vFill(C_ListBox& l, int n = 10) {
        l.vSetFontSize(kSelectionFont);
        l.vSetRect(100, 100, 160, 4 * kSelectionFont);
        for (int i = 0; i < n; ++i) {
            T_ListItem it;
            it.sText = "item" + std::to_string(i);
            it.iColor = 14;
            it.iCurColor = 1;
            l.m_vItems.push_back(it);
        }
        l.vSetNotifyHandler(0, &m_tSwaps, &C_Swaps::vOn);
    }
    std::vector<std::string> vTexts(const C_ListBox& l) {
        std::vector<std::string> v;
        for (const auto& it : l.m_vItems) v.push_back(it.sText);
        return v;
    }
    C_Swaps m_tSwaps;
};

TEST_F(SelectionControlsTest, ListBoxKeyTable) {
    struct {
        int top, row, key;
        int wantTop, wantRow;
        bool handled;
    } cases[] = {
        {4, 1, 129, 0, 1, true},     // PGUP
        {0, 2, 129, 0, 2, true},     // not below 0
        {4, 3, 130, 8, 1, true},     // PGDN onto the last page: the cursor pulled back to item 9
        {8, 1, 130, 9, 0, true},     // PGDN on the last page keeps a valid item
        {0, 0, 131, 6, 3, true},     // END: the cursor on the last item
        {6, 2, 132, 0, 0, true},     // HOME
        {3, 0, 134, 2, 0, true},     // UP off the page's top scrolls one
        {0, 0, 134, 0, 0, true},
        {0, 3, 136, 1, 3, true},     // DOWN off the page's bottom scrolls one
        {6, 3, 136, 6, 3, true},     // no next item: nothing moves
        {5, 1, 646, 4, 1, true},     // C_UP
        {9, 0, 648, 9, 0, true},     // C_DOWN with the PGDN limits
        {2, 1, 390, 2, 1, false},    // S_UP without reordering: passed on
        {2, 1, 155, 2, 1, false},    // other keys: passed on
    };
    for (const auto& c : cases) {
        C_ListBox l;
        vFill(l);
        l.m_iTop = c.top;
        l.m_iCurRow = c.row;
        T_GuiEvent ev = tKey(c.key);
        l.vOnKey(&ev);
        EXPECT_EQ(l.m_iTop, c.wantTop) << c.key << " from " << c.top << "/" << c.row;
        EXPECT_EQ(l.m_iCurRow, c.wantRow) << c.key << " from " << c.top << "/" << c.row;
        EXPECT_EQ(ev.bHandled != 0, c.handled) << c.key;
        EXPECT_LT(l.iGetCurSel(), 10);
    }
}

TEST_F(SelectionControlsTest, ListBoxSelectionScrollingAndDrawing) {
    C_ListBox l;
    vFill(l, 6);
    EXPECT_EQ(l.iSetCurSel(99), 5) << "past the end: the last item";
    EXPECT_EQ(l.m_iTop, 4) << "on the page that holds it";
    EXPECT_EQ(l.iSetCurSel(3), 3);
    EXPECT_EQ(l.m_iTop, 0);
    EXPECT_EQ(l.iSetCurSel(4), 4);
    EXPECT_EQ(l.m_iTop, 4) << "off the page: a page starting at a multiple";
    EXPECT_EQ(l.iItemAt(110, 100 + kSelectionFont + 2), 5);
    EXPECT_EQ(l.iItemAt(110, 100 + 2 * kSelectionFont + 2), -1) << "past the last item";
    C_ListBox empty;
    empty.vSetFontSize(kSelectionFont);
    empty.vSetRect(0, 0, 50, 50);
    EXPECT_EQ(empty.iSetCurSel(3), -1);

    l.iSetCurSel(1);
    l.vDraw();
    EXPECT_EQ(sReadText(100, 100, 5, kSelectionFont, 14), "item0");
    EXPECT_EQ(sReadText(100, 100 + kSelectionFont, 5, kSelectionFont, 1), "item1") << "the cursor row's colour";
    EXPECT_EQ(dwAt(100 + 150, 100 + kSelectionFont + 8), dwPal(15)) << "on the cursor background";
    EXPECT_EQ(dwAt(100 + 150, 100 + 3 * kSelectionFont + 8), dwPal(0));

    // RIGHT never scrolls past the longest text seen in the last paint.
    l.m_vItems[2].sText = std::string(12, 'w');
    l.vDraw();
    T_GuiEvent right = tKey(135);
    l.vOnKey(&right);
    EXPECT_EQ(l.m_iHOffset, 10);
    l.vOnKey(&right);
    EXPECT_EQ(l.m_iHOffset, 10);
}

TEST_F(SelectionControlsTest, ReorderingByKeysAndByDragging) {
    C_ListBox l;
    vFill(l, 6);
    l.m_bReorder = 1;
    l.iSetCurSel(1);
    T_GuiEvent down = tKey(392);
    l.vOnKey(&down);
    EXPECT_EQ(vTexts(l), (std::vector<std::string>{"item0", "item2", "item1", "item3", "item4", "item5"}));
    EXPECT_EQ(l.iGetCurSel(), 2) << "the item travels with the cursor";
    EXPECT_EQ(m_tSwaps.v, (std::vector<std::pair<int, int>>{{2, 1}}));

    // Scrolled so the first row shows item 1; drag the current item 3 onto item 2.
    C_Application app;
    C_ListBox d;
    vFill(d, 6);
    d.m_bReorder = 1;
    app.vAddControl(&d);
    d.m_iTop = 1;
    d.m_iCurRow = 2;
    m_tSwaps.v.clear();
    T_GuiEvent press = tMouse(0xFFDC, 110, 100 + 2 * kSelectionFont + 3);
    app.bDispatchEvent(&press);
    EXPECT_EQ(app.m_pCapture, &d);
    T_GuiEvent same = tMouse(0xFFE5, 110, 100 + 2 * kSelectionFont + 5);
    app.bDispatchEvent(&same);
    EXPECT_TRUE(m_tSwaps.v.empty()) << "onto the current item: nothing";
    T_GuiEvent drag = tMouse(0xFFE5, 110, 100 + kSelectionFont + 3);
    app.bDispatchEvent(&drag);
    EXPECT_EQ(m_tSwaps.v, (std::vector<std::pair<int, int>>{{2, 3}}));
    EXPECT_EQ(d.m_vItems[2].sText, "item3");
    EXPECT_EQ(d.iGetCurSel(), 2);
    T_GuiEvent up = tMouse(0xFFDD, 110, 100 + kSelectionFont + 3);
    app.bDispatchEvent(&up);
    EXPECT_EQ(app.m_pCapture, nullptr);
    T_GuiEvent after = tMouse(0xFFE5, 110, 100 + 3);
    app.bDispatchEvent(&after);
    EXPECT_EQ(m_tSwaps.v.size(), 1u) << "no dragging after the release";

    // The wheel becomes page keys in the screen's queue.
    T_GuiEvent wheel = tMouse(0xFFDA, 110, 110);
    app.bDispatchEvent(&wheel);
    T_InputEvent raw;
    EXPECT_EQ(iReadInputEvent(raw), 129);
}

TEST_F(SelectionControlsTest, ComboBoxOpensAndPutsThePixelsBack) {
    vClear(6);
    C_Application app;
    C_ComboBox c;
    c.m_tList.vSetFontSize(kSelectionFont);
    c.m_tText.vSetFontSize(kSelectionFont);
    c.m_tButton.vSetFontSize(kSelectionFont);
    c.vAddItem(nullptr);
    c.vAddItem("alpha");
    c.vAddItem("beta");
    c.vAddItem("gamma");
    EXPECT_EQ(c.sGetText(), "alpha") << "the first item is the text";
    c.vSetRect(100, 100, 120, kSelectionFont);
    EXPECT_EQ(c.m_tButton.m_iX, 100 + 120 - 16);
    EXPECT_EQ(c.m_tList.m_iY, 100 + kSelectionFont + 1);
    EXPECT_EQ(c.m_iHeight, 5 * kSelectionFont);
    app.vAddControl(&c);
    c.vDraw();
    T_GuiEvent up = tKey(134);
    c.vOnKey(&up);
    EXPECT_TRUE(up.bHandled);
    EXPECT_EQ(c.m_bOpen, 1);
    T_GuiEvent down = tKey(136);
    c.vOnKey(&down);
    EXPECT_EQ(c.sGetText(), "beta") << "the list's current item is the text";
    EXPECT_EQ(dwAt(101, 100 + kSelectionFont + 1), dwPal(14)) << "the open list framed";
    T_GuiEvent enter = tKey(13);
    c.vOnKey(&enter);
    EXPECT_EQ(c.m_bOpen, 0);
    // Only the text changed: the list area is the screen as it was.
    EXPECT_EQ(iCount(100, 100 + kSelectionFont + 1, 219, 100 + 6 * kSelectionFont, 6), 120 * 5 * kSelectionFont);

    // Open again by a click, then lose the focus: closed and put back.
    c.vSetFocus(true);
    T_GuiEvent click = tMouse(0xFFDC, 110, 105);
    app.bDispatchEvent(&click);
    EXPECT_EQ(c.m_bOpen, 1);
    T_GuiEvent pick = tMouse(0xFFDE, 110, 100 + kSelectionFont + 1 + 2 * kSelectionFont + 3);
    app.bDispatchEvent(&pick);
    EXPECT_EQ(c.sGetText(), "gamma") << "a double click in the list chooses and closes";
    EXPECT_EQ(c.m_bOpen, 0);
    app.bDispatchEvent(&click);
    EXPECT_EQ(c.m_bOpen, 1);
    c.vSetFocus(false);
    EXPECT_EQ(c.m_bOpen, 0);
    EXPECT_EQ(iCount(100, 100 + kSelectionFont + 1, 219, 100 + 6 * kSelectionFont, 6), 120 * 5 * kSelectionFont);
    EXPECT_EQ(app.m_pCapture, nullptr);
    T_GuiEvent other = tKey(135);
    c.vOnKey(&other);
    EXPECT_FALSE(other.bHandled);
}

TEST(TabTitleTest, FittingToTheLabel) {
    struct {
        std::string title;
        int width;
        std::string shown;
    } cases[] = {
        {"abcd", 40, "abcd"},       // 4 columns of 10 at font 20: fits
        {"abcdef", 40, "abc."},
        {"abcdef", 20, ".."},       // two columns or fewer
        {"abcdef", 9, ".."},
        {"ab台北", 40, "ab.."},     // the cut leaves a lead byte: it becomes a point too
        {"a台北", 40, "a台."},
    };
    for (const auto& c : cases) EXPECT_EQ(C_TabbedPage::sFitTitle(c.title, c.width, 20), c.shown) << c.title;
}

TEST_F(SelectionControlsTest, TabLayoutAndSelection) {
    C_TabbedPage t;
    t.vSetRect(10, 10, 600, 300);  // 10 + 50 + 70 + 310 = 440 below the strip width 592
    for (const char* s : {"one", "three", "a much longer title than twenty-nine bytes"}) t.vAddPage(s);
    EXPECT_EQ(t.m_vTabs[2]->sTitle.size(), 29u);
    t.vLayout();
    // Horizontal, fitting: text width (f/2)(len+1), tab +20, step +10.
    EXPECT_EQ(t.m_tStrip.x, 14);
    EXPECT_EQ(t.m_tStrip.y, 10);
    EXPECT_EQ(t.m_tStrip.h, 296);
    EXPECT_EQ(t.m_vTabs[0]->tRect.w, 10 * 4 + 20);
    EXPECT_EQ(t.m_vTabs[1]->tRect.x, 14 + 10 * 4 + 10);
    EXPECT_EQ(t.m_vTabs[2]->tRect.x, 14 + 50 + 70);

    // Too wide to fit: shared widths.
    C_TabbedPage s;
    s.vSetRect(0, 0, 200, 100);
    for (int i = 0; i < 4; ++i) s.vAddPage("title" + std::to_string(i));
    s.vLayout();
    EXPECT_EQ(s.m_vTabs[1]->tRect.x - s.m_vTabs[0]->tRect.x, (192 - 10) / 4);
    EXPECT_EQ(s.m_vTabs[0]->tRect.w, (192 - 10) / 4 + 10);
    EXPECT_EQ(s.m_vTabs[0]->tLabel.m_sText, "ti.") << "45 - 24 = 21 pixels: two columns and a bit";

    // Fixed length, only what fits: the tab that passes the edge is cut there.
    C_TabbedPage f;
    f.vSetStyle("部分頁籤");
    f.vSetStyle("固定長度");
    f.vSetRect(0, 0, 200, 100);
    for (int i = 0; i < 4; ++i) f.vAddPage("longtitle" + std::to_string(i));
    EXPECT_EQ(f.m_vTabs[0]->sTitle, "longti") << "cut to the fixed length";
    f.vLayout();
    EXPECT_EQ(f.m_vTabs[0]->tRect.w, 10 * 7 + 20);
    EXPECT_EQ(f.m_vTabs[2]->tRect.x, 4 + 2 * 80);
    EXPECT_EQ(f.m_vTabs[2]->tRect.x + f.m_vTabs[2]->tRect.w, 4 + 200);
    EXPECT_EQ(f.m_vTabs[3]->bPlaced, 0);

    // Vertical: 2f + 20 high, overlapping by 10.
    C_TabbedPage v;
    v.vSetStyle("直式頁籤");
    v.vSetRect(0, 0, 100, 400);
    v.vAddPage("a");
    v.vAddPage("b");
    v.vLayout();
    EXPECT_EQ(v.m_vTabs[0]->tRect.h, 60);
    EXPECT_EQ(v.m_vTabs[1]->tRect.y, 4 + 50);
    EXPECT_EQ(v.m_vTabs[0]->tRect.w, 96);

    // Selecting notifies the old and the new index, also when unchanged or invalid.
    C_Swaps n;
    t.vSetNotifyHandler(0, &n, &C_Swaps::vOn);
    t.vSelectPage(1);
    t.vSelectPage(1);
    t.vSelectPage(7);
    EXPECT_EQ(n.v, (std::vector<std::pair<int, int>>{{0, 1}, {1, 1}, {1, 7}}));
    EXPECT_EQ(t.iCurrentPage(), 1);
    EXPECT_EQ(sReadText(t.m_vTabs[1]->tLabel.m_iX + 10, t.m_vTabs[1]->tLabel.m_iY + (292 - 20) / 2, 5, 20, 15), "")
        << "drawn in the pale colour, not white";
    C_TabbedPage none;
    none.vSelectPage(0);  // no tabs: nothing at all
}

}  // namespace
