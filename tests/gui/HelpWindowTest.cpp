// The key-help window with scripted keys on a headless screen: typed
// numbers, hot keys, the mouse, drawing of numbered entries, the saved
// screen area and the quote menu's choices.
#include "support/GuiTestScreen.h"
#include "foundation/KeyCode.h"
#include "foundation/StockInfoKeys.h"
#include "gui/HelpWindow.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

using namespace N_GUI;

namespace {

std::vector<T_HelpEntry> vEntries(int n) {
    std::vector<T_HelpEntry> v(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::snprintf(v[i].szText, sizeof v[i].szText, "entry%02d", i + 1);
        v[i].iKey = 0x7000 + i;  // no key types these
        v[i].iResult = 100 + i;
        v[i].iValue = 1000 + i;
    }
    return v;
}

class HelpWindowTest : public guitest::C_GuiScreenTest {
protected:
    void vKeys(std::initializer_list<int> k) {
        for (int c : k) m_pHost->vPost(c);
    }
    void vClick(int iCode, int x, int y) {
        m_pHost->vPost(0xFFE5, 0, x, y);  // the pointer moves there first
        m_pHost->vPost(iCode, 1, x, y);
    }
};

TEST(DigitAccumulatorTest, KeepsTheLastDigits) {
    T_DigitAccumulator t(2);
    EXPECT_EQ(t.iAddDigit('1'), 1);
    EXPECT_EQ(t.iAddDigit('2'), 12);
    EXPECT_EQ(t.iAddDigit('3'), 23);
    EXPECT_EQ(t.iAddDigit('x'), 64536) << "no digit: nothing added";
    EXPECT_EQ(t.iAddDigit('0'), 30);
    T_DigitAccumulator three(3);
    for (int k : {'9', '0', '0'}) three.iAddDigit(k);
    EXPECT_EQ(three.iAddDigit('7'), 7) << "leading zeros count as digits";
}

TEST_F(HelpWindowTest, TypedNumbersMoveTheCursorDroppingDigitsThatOverflow) {
    struct {
        int count;
        int want;
    } cases[] = {{9, 101}, {12, 111}};  // "1" "2": entry 2 of nine, entry 12 of twelve
    for (const auto& c : cases) {
        auto v = vEntries(c.count);
        C_HelpWindow w(v.data(), c.count);
        vKeys({'1', '2', KEY_ENTER});
        EXPECT_EQ(w.iRun(), c.want) << c.count;
        EXPECT_EQ(w.m_iChosenValue, c.want + 900);
    }
}

TEST_F(HelpWindowTest, EndingKeysAndHotKeys) {
    auto v = vEntries(5);
    v[3].iKey = 'A';
    struct {
        std::vector<int> keys;
        int want;
    } cases[] = {
        {{'A'}, 103},                      // a hot key chooses without ENTER
        {{KEY_DOWN, KEY_DOWN, KEY_ENTER}, 102},  // one column: a row is an entry
        {{KEY_RIGHT, KEY_ENTER}, 101},
        {{KEY_LEFT, KEY_ENTER}, 104},      // wraps to the last item
        {{KEY_ESC}, 0xFC18},
        {{KEY_CLOSING}, 0xFC18},
        {{KEY_REDRAW}, 0xFF69},
        {{0xFFDF}, 0xFFB0},                // the right button, anywhere
        {{'x', KEY_F1 + 8, KEY_END, KEY_ENTER}, 104},  // other keys are ignored
    };
    for (const auto& c : cases) {
        C_HelpWindow w(v.data(), 5);
        for (int k : c.keys) m_pHost->vPost(k);
        EXPECT_EQ(w.iRun(), c.want) << c.keys.front();
    }
}

TEST_F(HelpWindowTest, NumberedEntriesAndTheScreenUnderTheWindow) {
    vClear(3);
    const auto before = vSurface();
    auto v = vEntries(3);
    const int F = iGetFontSize();
    {
        C_HelpWindow w(v.data(), 3);
        vKeys({KEY_ESC});
        EXPECT_EQ(w.iRun(), 0xFC18);
        EXPECT_NE(vSurface(), before) << "still shown after the run";
        const T_HelpTable& t = *w.m_pView;
        int x = 0, y = 0;
        t.vItemPos(1, x, y);
        EXPECT_EQ(sReadText(x, y, 2, F, 15), " 2") << "the number in white";
        EXPECT_EQ(sReadText(x + F * 3 / 2, y, 7, F, 12), "entry02") << "the text 1.5 sizes on";
        t.vItemPos(0, x, y);
        EXPECT_EQ(sReadText(x + F * 3 / 2, y, 7, F, 14), "entry01") << "the cursor entry in yellow";
        EXPECT_EQ(dwAt(w.m_iLeft + 2, w.m_iTop + 10), dwPal(15));
        EXPECT_EQ(dwAt(w.m_iLeft + 1, w.m_iTop + 10), dwPal(10));
        // A second run does not draw again; the cursor stays.
        vKeys({KEY_ENTER});
        EXPECT_EQ(w.iRun(), 100);
    }
    EXPECT_EQ(vSurface(), before) << "put back by the destructor";
}

TEST_F(HelpWindowTest, TheMouseChoosesInsideAndLeavesOutside) {
    auto v = vEntries(4);
    {
        C_HelpWindow w(v.data(), 4);
        vKeys({KEY_ESC});
        w.iRun();
        int x = 0, y = 0;
        w.m_pView->vItemPos(3, x, y);
        vClick(0xFFDE, x + 3, y + 3);
        EXPECT_EQ(w.iRun(), 103) << "a double click chooses";
        // The pointer position is taken when the click is read, so each
        // click runs on its own.
        vClick(0xFFDC, w.m_iRight, w.m_iBottom);  // the frame counts as inside
        vKeys({KEY_ESC});
        EXPECT_EQ(w.iRun(), 0xFC18);
        vClick(0xFFDC, w.m_iRight + 1, w.m_iBottom);
        EXPECT_EQ(w.iRun(), 0xFFB0);
    }
    // An empty list ignores ENTER.
    C_HelpWindow none(v.data(), 0);
    vKeys({KEY_ENTER, KEY_ESC});
    EXPECT_EQ(none.iRun(), 0xFC18);
}

class C_FakeMenuServices : public I_QuoteMenuServices {
public:
    int32_t iFindCategoryByCode(const std::string& s) override { return s == "24" ? 5 : -1; }
    bool bListedIndexExists() override { return true; }
    bool bFindCommodityByCode(const std::string& s, T_CommodityLocator& t) override {
        m_sLooked = s;
        t.iRow = 42;
        return true;
    }
    bool bListedNameTableExists() override { return true; }
    void vStoreQuoteType(int32_t iType, int32_t iCategory) override {
        m_iType = iType;
        m_iCategory = iCategory;
    }
    std::string m_sLooked;
    int32_t m_iType = -9, m_iCategory = -9;
};

TEST_F(HelpWindowTest, QuoteMenuChoices) {
    C_FakeMenuServices s;
    vSetQuoteMenuServices(&s);
    auto v = vEntries(7);
    T_HelpChoice c[7];
    const struct {
        int kind;
        const char* text;
    } kChoices[] = {{0, "A_F8"}, {0, "999"}, {0, "24"}, {1, "1000"}, {1, "2330"}, {0, ".70"}, {2, ""}};
    for (int i = 0; i < 7; ++i) {
        c[i].iKind = kChoices[i].kind;
        std::snprintf(c[i].szText, sizeof c[i].szText, "%s", kChoices[i].text);
    }
    T_StockInfoKeys key;
    vSetCommodityKey(key, 1, 1101);
    std::memcpy(c[6].szText + 10, key.abyKey, 11);
    struct {
        int item;
        int want, type, category;
    } cases[] = {
        {1, 14, 14, 7}, {2, 155, -9, -9}, {3, 144, 6, 5}, {4, 142, -9, -9}, {5, 145, -9, -9}, {6, -1, -9, -9},
    };
    for (const auto& k : cases) {
        s.m_iType = s.m_iCategory = -9;
        C_HelpWindow w(v.data(), 7);
        m_pHost->vPost('0' + k.item);
        m_pHost->vPost(KEY_ENTER);
        T_CommodityLocator loc;
        EXPECT_EQ(w.iRunQuoteMenu(c, loc), k.want) << k.item;
        EXPECT_EQ(s.m_iType, k.type) << k.item;
        EXPECT_EQ(s.m_iCategory, k.category) << k.item;
        if (k.item == 5) {
            EXPECT_EQ(s.m_sLooked, "2330");
            EXPECT_EQ(loc.iRow, 42);
        }
    }
    C_HelpWindow w(v.data(), 7);
    m_pHost->vPost('7');
    m_pHost->vPost(KEY_ENTER);
    T_CommodityLocator loc;
    EXPECT_EQ(w.iRunQuoteMenu(c, loc), 145);
    EXPECT_TRUE(loc.tKey == key) << "the commodity key of the choice";
    vClick(0xFFDC, 0, 0);
    EXPECT_EQ(w.iRunQuoteMenu(c, loc), 0xFC18) << "a click outside ends the menu";
    vSetQuoteMenuServices(nullptr);
}

}  // namespace
