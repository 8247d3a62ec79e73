// The text-mode menu engine and the list menus with scripted keys on a
// headless screen: the layout of a long list (saved as a snapshot), cursor
// keys in two columns, hot keys, the mouse, multiple choice, renaming,
// number entry and the line-style menu.
#include "frame/MenuEngine.h"
#include "support/GuiTestScreen.h"
#include "support/TestOutput.h"
#include "foundation/KeyCode.h"
#include "display/SurfacePng.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

using namespace N_Frame;

namespace {

// Item buffers of 25 bytes, as rename mode wants them.
struct T_Items {
    // All buffers are created at full size before the first pointer is taken, and vText does not
    // grow afterwards, so the pointers in vPtr stay valid. A text longer than 24 bytes is cut to
    // leave room for the terminator.
    explicit T_Items(const std::vector<std::string>& v) : vText(v.size(), std::vector<char>(25, 0)) {
        for (size_t i = 0; i < v.size(); ++i) {
            std::snprintf(vText[i].data(), 25, "%s", v[i].c_str());
            vPtr.push_back(vText[i].data());
        }
    }
    // The menu gets pointers into vText and may write through them; s() then reads the changed
    // text.
    char** pp() { return vPtr.data(); }
    std::string s(size_t i) const { return vText[i].data(); }
    std::vector<std::vector<char>> vText;
    std::vector<char*> vPtr;
};

std::vector<std::string> vNumbered(int n) {
    std::vector<std::string> v;
    for (int i = 0; i < n; ++i) {
        char s[16];
        // Two digits make every text six characters wide for up to 100 items, which the pixel
        // positions of the forty-item test rely on.
        std::snprintf(s, sizeof s, "item%02d", i);
        v.push_back(s);
    }
    return v;
}

// Keeps the first presented frame: the menu as the user sees it.
class C_CapturingHost : public guitest::C_ScriptedHost {
public:
    void vFlushScreen() override {
        // The base class handles the flush first. Later flushes find m_vFrame filled and leave it
        // alone, so the copy is not overwritten when the menu is erased.
        guitest::C_ScriptedHost::vFlushScreen();
        if (m_vFrame.empty() && pCurrentScreen()) m_vFrame = pCurrentScreen()->m_vOffScreen;
    }
    std::vector<uint8_t> m_vFrame;
};

class MenuEngineTest : public guitest::C_GuiScreenTest {
protected:
    void SetUp() override {
        vMakeScreen("800x600");
        ASSERT_TRUE(bSetFontSize(16));
        // The old host is destroyed before the new one is built; assigning directly would have
        // both alive for a moment.
        m_pHost.reset();
        m_pHost = std::make_unique<C_CapturingHost>();
    }
    // The cast holds because SetUp always installs a C_CapturingHost.
    C_CapturingHost& host() { return static_cast<C_CapturingHost&>(*m_pHost); }
    void vKeys(std::initializer_list<int> k) {
        for (int c : k) m_pHost->vPost(c);
    }
    // A typed character travels as the third argument of a 0xFF70 message, unlike the plain key
    // codes of vKeys. The cast keeps bytes above 0x7F from turning negative.
    void vChar(char c) { m_pHost->vPost(0xFF70, 1, static_cast<unsigned char>(c), 0); }
    // A 0xFFE5 message with the same position goes ahead of the button message.
    void vClick(int iCode, int x, int y) {
        m_pHost->vPost(0xFFE5, 0, x, y);
        m_pHost->vPost(iCode, 1, x, y);
    }
    int16_t m_nChanges = 0;
};

TEST_F(MenuEngineTest, FortyItemsMakeTwoColumnsFilledRowByRow) {
    T_Items items(vNumbered(40));
    std::vector<int32_t> hot(40, 0);
    int32_t l, t, r, b;
    vListMenuBox(items.pp(), 40, l, t, r, b);
    EXPECT_EQ(b - t, 20 * 16 + 13) << "20 rows";
    // The items run across before they run down, so RIGHT goes from item 0 to item 1.
    vKeys({KEY_RIGHT, KEY_ENTER});
    EXPECT_EQ(iShowListMenu(items.pp(), hot.data(), 40, &m_nChanges), 1);
    EXPECT_EQ(m_nChanges, 0);
    ASSERT_FALSE(host().m_vFrame.empty());
    // The menu has closed by now. The surface it left is kept while the captured frame takes its
    // place for the reading helpers, and is put back for the last check.
    const auto after = vSurface();
    m_pScreen->m_vOffScreen = host().m_vFrame;
    EXPECT_TRUE(bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "menu_40_items.png"));
    // Item 0 (the cursor, light red) and item 1 to its right (yellow), item 2 below item 0.
    const int gx = ((r - 2 * 8 * 6 - l - 13) / 2) / 2, gy = ((b - 16 * 20 - t - 13) / 20) / 2;
    // gx and gy are half the spare room of a cell. The height is 333, and 333 - 320 - 13 leaves 0,
    // so gy is 0, the first text starts at t + 7 and the next row 16 pixels lower. The second
    // column starts 48 pixels plus two margins to the right.
    const int x0 = l + gx + 7, x1 = x0 + 8 * 6 + 2 * gx, y0 = t + gy + 7, y1 = y0 + 16 + 2 * gy;
    EXPECT_EQ(sReadText(x0, y0, 6, 16, 12), "item00");
    EXPECT_EQ(sReadText(x1, y0, 6, 16, 14), "item01");
    EXPECT_EQ(sReadText(x0, y1, 6, 16, 14), "item02");
    EXPECT_EQ(dwAt(l, t + 30), dwPal(10)) << "the frame";
    EXPECT_EQ(dwAt(l + 2, t + 30), dwPal(15));
    m_pScreen->m_vOffScreen = after;
    // Every pixel of the screen must have colour 0 again, so nothing of the menu may remain.
    EXPECT_EQ(iCount(0, 0, 2000, 2000, 0), m_pScreen->m_nWidth * m_pScreen->m_nHeight) << "the strips were put back";
}

TEST_F(MenuEngineTest, CursorKeysInTwoColumns) {
    // Five items in two columns: rows {0,1} {2,3} {4}.
    T_Items items(vNumbered(5));
    // A step down adds the column count: 3 + 2 = 5 is past the last item, so the cursor goes to
    // the top of column 1, item 1. Going up from item 1 ends on 3, the last item of that column,
    // and not on 4.
    struct {
        std::vector<int> keys;
        int first, want;
    } cases[] = {
        {{KEY_DOWN}, 4, 0},         // last row to the top row of the same column
        {{KEY_DOWN}, 3, 1},
        {{KEY_UP}, 0, 4},           // top row to the last item of the same column
        {{KEY_UP}, 1, 3},
        {{KEY_LEFT}, 0, 4},
        {{KEY_RIGHT}, 4, 0},
        {{KEY_SPACE}, 2, 2},        // no multiple choice: nothing
    };
    for (const auto& c : cases) {
        for (int k : c.keys) m_pHost->vPost(k);
        // ENTER follows the keys of each case, so the returned index is the place the cursor
        // reached.
        m_pHost->vPost(KEY_ENTER);
        EXPECT_EQ(iRunMenuEngine(100, 100, 400, 200, items.pp(), nullptr, 5, 2, &m_nChanges, false, false, c.first,
                                 RENAME_NONE, 0),
                  c.want)
            << c.keys.front() << " from " << c.first;
    }
    // A box too narrow for one column, or too low for the rows: -1 at once.
    EXPECT_EQ(iRunMenuEngine(100, 100, 140, 400, items.pp(), nullptr, 5, 1, &m_nChanges, false, false, 0, -1, 0), -1);
    // The box is 20 pixels high, while five rows of 16 need 80. No key is posted for these calls,
    // so they must return without waiting for input.
    EXPECT_EQ(iRunMenuEngine(100, 100, 400, 120, items.pp(), nullptr, 5, 1, &m_nChanges, false, false, 0, -1, 0), -1);
    EXPECT_EQ(iShowListMenu(items.pp(), nullptr, 0, &m_nChanges), 0);
}

TEST_F(MenuEngineTest, HotKeysMouseAndEnding) {
    T_Items items({"A  one", "B  two", "Q  quit"});
    std::vector<int32_t> hot{'A', 'B', 'Q'};
    const int l = 100, t = 100, r = 300, b = 200;
    // Each run starts with the cursor on item 0, and its input must be posted beforehand.
    auto iRun = [&]() {
        return iRunMenuEngine(l, t, r, b, items.pp(), hot.data(), 3, 1, &m_nChanges, false, false, 0, RENAME_NONE, 0);
    };
    vKeys({'B'});
    EXPECT_EQ(iRun(), 1) << "a hot key chooses at once";
    vKeys({KEY_CLOSING});
    EXPECT_EQ(iRun(), -1);
    vKeys({0xFFDF});
    EXPECT_EQ(iRun(), -1) << "the right button cancels";
    vClick(0xFFDC, r + 1, t + 50);
    EXPECT_EQ(iRun(), MENU_CLICK_OUTSIDE) << "one pixel outside the frame";
    // A press on the edge neither ends the menu nor moves the cursor, so ENTER still gives item 0.
    vClick(0xFFDC, r, b);  // the frame itself is inside, though under no item
    m_pHost->vPost(KEY_ENTER);
    EXPECT_EQ(iRun(), 0);
    // A single press only moves the cursor, so ENTER is needed to choose.
    vClick(0xFFDC, l + 1, t + 80);  // (80 * 3 / 100) = row 2
    m_pHost->vPost(KEY_ENTER);
    EXPECT_EQ(iRun(), 2);
    // 50 * 3 / 100 is 1, the middle item, and no ENTER follows.
    vClick(0xFFDE, l + 20, t + 50);
    EXPECT_EQ(iRun(), 1) << "a double click chooses";
    // 'E' opens no editing here because the menu runs with RENAME_NONE.
    vKeys({'E', 'x', KEY_ENTER});
    EXPECT_EQ(iRun(), 0) << "keys that are no hot key do nothing";
}

TEST_F(MenuEngineTest, MultipleChoiceWritesBackTheUnmarkedHotKeys) {
    T_Items items(vNumbered(4));
    std::vector<int32_t> hot{'a', 'b', 'c', 'd'};
    // SPACE toggles the mark: items 0 and 2 are marked, and item 3 is marked and unmarked again.
    // The return value is only the cursor, 3; the choice itself is read from the hot keys, where
    // -1 stands for an unmarked item.
    vKeys({KEY_SPACE, KEY_DOWN, KEY_DOWN, KEY_SPACE, KEY_DOWN, KEY_SPACE, KEY_SPACE, KEY_ENTER});
    EXPECT_EQ(iShowListMenu(items.pp(), hot.data(), 4, &m_nChanges, true), 3);
    EXPECT_EQ(hot, (std::vector<int32_t>{'a', -1, 'c', -1}));
}

TEST_F(MenuEngineTest, RenamingUserListsAndLayouts) {
    T_Items items({"01 我的清單", "02 ab", "Q  離開"});
    std::vector<int32_t> hot{'1', '2', 'Q'};
    // Mode 1: erase the name (four characters) and accept: the default name.
    vKeys({'E'});
    // Four backspaces remove four multi-byte characters, so erasing goes by character and not by
    // byte. The number in front of the name is kept.
    for (int i = 0; i < 4; ++i) vChar('\b');
    vKeys({KEY_ENTER, KEY_DOWN, 'E'});
    vChar('z');
    vKeys({KEY_ESC, KEY_ESC});  // the second edit is cancelled, then the menu
    EXPECT_EQ(iShowListMenu(items.pp(), hot.data(), 3, &m_nChanges, false, 0, RENAME_USER_LISTS), -1);
    EXPECT_EQ(items.s(0), "01 多重自選股");
    EXPECT_EQ(items.s(1), "02 ab") << "a cancelled edit keeps the name";

    // Mode 2: the first two rows are titles the keys never reach.
    T_Items layouts({"情境看盤設定", "     ------", "01 - 情境一", "02 - 情境二"});
    std::vector<int32_t> lhot{MENU_TITLE_ROW, MENU_TITLE_ROW2, '1', '2'};
    // The cursor starts on row 2. UP skips both titles and wraps to row 3, where the name is
    // edited; the two later UPs go to 2 and back to 3, which ENTER chooses.
    vKeys({KEY_UP, 'E'});
    vChar('n');
    vChar('e');
    vChar('w');
    vKeys({KEY_ENTER, KEY_UP, KEY_UP, KEY_ENTER});
    EXPECT_EQ(iShowListMenu(layouts.pp(), lhot.data(), 4, &m_nChanges, false, 2, RENAME_LAYOUTS, 16), 3);
    EXPECT_EQ(layouts.s(3), "02 - 情境二new") << "typed at the end of the name";
    EXPECT_EQ(layouts.s(0), "情境看盤設定");
    EXPECT_EQ(layouts.s(1), "     ------");
}

TEST_F(MenuEngineTest, NumberEntryWritesTheTypedTextIntoTheItem) {
    std::vector<std::vector<char>> texts{{}, {}, {}};
    const char* init[] = {"設定值", "10", "20"};
    std::vector<char*> pp;
    for (int i = 0; i < 3; ++i) {
        // The buffer gets its final size before its address is stored, and the outer vector
        // already has its three elements, so the pointers remain good.
        texts[i].assign(25, 0);
        std::snprintf(texts[i].data(), 25, "%s", init[i]);
        pp.push_back(texts[i].data());
    }
    // The first digit opens the entry field. The first ENTER accepts the number and the second
    // chooses the item. The text is stored as typed, with its trailing zero.
    vKeys({'1', '2', '.', '5', '0', KEY_ENTER, KEY_ENTER});
    EXPECT_EQ(iShowStringListMenu(pp.data(), "TAB", 3, &m_nChanges, 2), 1) << "the cursor starts on item 1";
    EXPECT_STREQ(texts[1].data(), "12.50");
    EXPECT_EQ(m_nChanges, 10);
    vKeys({KEY_ESC});
    EXPECT_EQ(iEditNumberField(10, 10, 8, nullptr, -1, 'x'), -1) << "cancelled";
    // The last argument acts as the first typed character, here '3'. The second point is ignored
    // and the backspace removes the 0, which leaves 3.25. An 'x' in that place counts as nothing
    // typed.
    vKeys({'.', '.', '2', '5', '0', KEY_BACKSPACE, KEY_ENTER});
    EXPECT_EQ(iEditNumberField(10, 10, 8, nullptr, -1, '3'), 2) << "3.25: two decimals";
    vKeys({KEY_ENTER});
    EXPECT_EQ(iEditNumberField(10, 10, 8, nullptr, -1, 'x'), -1) << "nothing typed";

    // Mode 0 answers the hot key; modes 1 and 2 turn a click outside into -1.
    vKeys({KEY_DOWN, KEY_ENTER});
    // Each letter of "TAB" belongs to the item at the same position, so one step down from item 0
    // answers 'A'.
    EXPECT_EQ(iShowStringListMenu(pp.data(), "TAB", 3, &m_nChanges, 0), 'A');
    vClick(0xFFDC, 0, 0);
    EXPECT_EQ(iShowStringListMenu(pp.data(), "TAB", 3, &m_nChanges, 1), -1);
}

TEST_F(MenuEngineTest, MenuColumnsShowAgainAfterAClickOutside) {
    T_Items items({"A  one", "B  two"});
    std::vector<int32_t> hot{'A', 'B'};
    vClick(0xFFDC, 0, 0);
    vKeys({KEY_DOWN, KEY_ENTER});
    // The click does not end the call: the same call goes on to take DOWN and ENTER. The answer is
    // the hot key and not the index, and Esc gives 27.
    EXPECT_EQ(iShowMenuColumns(items.pp(), hot.data(), 2, &m_nChanges), 'B');
    vKeys({KEY_ESC});
    EXPECT_EQ(iShowMenuColumns(items.pp(), hot.data(), 2, &m_nChanges), 27);
}

TEST_F(MenuEngineTest, LineStyleMenu) {
    std::vector<T_LineStyleItem> v{{0, 0, 1, 15}, {1, 0, 1, 12}, {3, 0, 2, 14}};
    // With three entries the cursor wraps at both ends: RIGHT from 2 gives 0, and UP from 0 gives
    // 2.
    vKeys({KEY_RIGHT, KEY_ENTER});
    EXPECT_EQ(iShowLineStyleMenu(v, &m_nChanges, 2), 0) << "RIGHT from the last entry goes to the first";
    vKeys({KEY_UP, KEY_ENTER});
    EXPECT_EQ(iShowLineStyleMenu(v, &m_nChanges, 0), 2);
    vKeys({0xFFDF});
    EXPECT_EQ(iShowLineStyleMenu(v, &m_nChanges, 1), -1);
    vClick(0xFFDC, 0, 0);
    EXPECT_EQ(iShowLineStyleMenu(v, &m_nChanges, 1), 1) << "a press outside chooses the cursor entry";
    // An empty list answers 0 at once, with no input posted.
    EXPECT_EQ(iShowLineStyleMenu({}, &m_nChanges, 0), 0);
    // After all these runs, cancelled ones included, the screen must be entirely colour 0 again.
    EXPECT_EQ(iCount(0, 0, 2000, 2000, 0), m_pScreen->m_nWidth * m_pScreen->m_nHeight);
}

}  // namespace
