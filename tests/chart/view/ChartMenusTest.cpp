// The chart screens' menu texts parse into the rows a user is offered: the
// main menus' rows that follow the settings and the commodity, the data-source
// submenus, and the right button's screen menu with user-typed group names
// kept as text.
#include "chart/view/ChartMenus.h"

#include "display/KeyNameTable.h"
#include "frame/MenuText.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using N_PopMenu::T_MenuItem;
using N_PopMenu::T_MenuMap;

// Uses EXPECT because the fatal ASSERT forms cannot stand in a function that returns a value.
// After a failed parse the caller still gets a map, so the cause is the first failure reported,
// not the later ones about absent rows.
T_MenuMap mParse(const std::string& sText) {
    N_PopMenu::T_XmlReaderHolder r;
    EXPECT_TRUE(r.bParse(sText)) << sText;
    T_MenuMap m;
    EXPECT_TRUE(N_PopMenu::bParseMenuText(r, m));
    return m;
}

// Label -> return of every row that is not a submenu.
std::map<std::string, std::string> mRows(const T_MenuMap& m) {
    // Rows of all submenus land in one map, so a label that occurs twice keeps only the last
    // return and a count is either 0 or 1. Tests that care about position or number of rows read
    // the T_MenuMap itself.
    std::map<std::string, std::string> r;
    for (const auto& [name, rows] : m)
        for (const T_MenuItem& i : rows)
            if (!i.bSubMenu) r[i.sText] = i.sReturn;
    return r;
}

TEST(ChartMenus, EveryMainMenuRowAnswersAKnownKey) {
    for (bool bMinute : {false, true}) {
        SCOPED_TRACE(bMinute ? "minute" : "day");
        const T_ChartMenuState t;
        const T_MenuMap m = mParse(bMinute ? sMinuteMainMenuText(t) : sDayMainMenuText(t));
        // Counts the rows really checked. Without the lower bound after the loops, a menu that
        // parsed to nothing would pass, as the inner loop would never run.
        size_t n = 0;
        for (const auto& [name, rows] : m)
            for (const T_MenuItem& r : rows) {
                if (r.bSubMenu || name == "情境看盤") continue;
                // 0 is the answer for a name the key table does not know; a row returning such a
                // name would do nothing when chosen.
                EXPECT_NE(iKeyNameToCodeSafe(r.sReturn.c_str()), 0) << r.sText << " " << r.sReturn;
                ++n;
            }
        EXPECT_GT(n, 80u);
    }
}

// The rows that follow the settings, the linkage channel and the commodity.
TEST(ChartMenus, MainMenuRowsFollowTheStateAndTheCommodity) {
    struct Case {
        const char* pszWhat;
        T_ChartMenuState t;
        bool bMinute;
        std::vector<std::string> vHas, vHasNot;
    };
    T_ChartMenuState intl;
    intl.bOrdinary = false;
    T_ChartMenuState mouseOff;
    mouseOff.bMouseOn = false;
    T_ChartMenuState simulated;
    simulated.bSimulatedBars = true;
    T_ChartMenuState linked;
    linked.iLinkChannel = 3;
    // A switch row names what choosing it will do, so its label is the opposite of the state: with
    // the mouse on the menu offers 關閉滑鼠K線移動, and with it off 開啟滑鼠K線移動. Each pair is tested from
    // both sides, so showing both rows at once fails as well.
    const Case cases[] = {
        {"defaults", T_ChartMenuState{}, false,
         {"關閉滑鼠K線移動", "開啟模擬K線", "開啟連動視窗", "分價量表", "快速儲存自選股", "個股基本分析", "個股新聞",
          "單股多時段技術分析", "選擇群組版面"},
         {"開啟滑鼠K線移動", "關閉模擬K線", "關閉連動視窗", "期貨電子盤切換", "價位線小時刻度開關"}},
        {"mouse off", mouseOff, false, {"開啟滑鼠K線移動"}, {"關閉滑鼠K線移動"}},
        {"simulated bars", simulated, false, {"關閉模擬K線"}, {"開啟模擬K線"}},
        {"linked", linked, false, {"關閉連動視窗"}, {"開啟連動視窗"}},
        {"international index", intl, false, {"進階基本分析Web", "產業總覽(加值)"},
         {"分價量表", "快速儲存自選股", "個股基本分析", "個股新聞"}},
        {"minute", T_ChartMenuState{}, true, {"價位線小時刻度開關", "期貨電子盤切換", "加入自選股", "設定群組"},
         {"單股多時段技術分析", "快速儲存自選股", "選擇群組版面", "設定群組版面"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        const auto rows = mRows(mParse(c.bMinute ? sMinuteMainMenuText(c.t) : sDayMainMenuText(c.t)));
        for (const std::string& s : c.vHas) EXPECT_EQ(rows.count(s), 1u) << s;
        for (const std::string& s : c.vHasNot) EXPECT_EQ(rows.count(s), 0u) << s;
    }
    T_ChartMenuState t;
    const auto rows = mRows(mParse(sDayMainMenuText(t)));
    EXPECT_EQ(rows.at("開啟連動視窗"), "HIDE_KEY_L0");
    EXPECT_EQ(rows.at("關閉滑鼠K線移動"), "HIDE_MOUSE_ON_KCHART");
    // This row's return is a lone apostrophe, which must come through the menu text's quoting as
    // that one character.
    EXPECT_EQ(rows.at("下降甘氏線"), "'");
}

TEST(ChartMenus, DataSourceSubmenusAndTheKeysThatOpenThem) {
    struct Case {
        const char* pszKey;
        size_t uRows;
        const char* pszFirst;
        const char* pszFirstReturn;
    };
    // Each case gives the key that opens the submenu, its number of rows, and the label and return
    // of the first row. A row added to a submenu needs its count changed here.
    const Case cases[] = {{"A_A", 19, "當沖量", "A_B"},          {"A_Q", 8, "法人買賣超", "C_D"},
                          {"A_V", 4, "進出", "C_J"},             {"A_W", 3, "外資尚可投資率", "HIDE_KEY_INVR"},
                          {"HIDE_KEY_LSTORE_M", 2, "集保庫存", "HIDE_KEY_LSTORE"},
                          {"CA_F", 2, "丙式趨勢", "HIDE_KEY_QE_FUTURETREND"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszKey);
        const T_MenuMap m = mParse(sDataSourceMenuText(iKeyNameToCodeSafe(c.pszKey)));
        const std::vector<T_MenuItem>& v = m.at(N_PopMenu::kRootMenuName);
        // Fatal on purpose: the next lines read v[0], which must not happen on an empty list.
        ASSERT_EQ(v.size(), c.uRows);
        EXPECT_EQ(v[0].sText, c.pszFirst);
        EXPECT_EQ(v[0].sReturn, c.pszFirstReturn);
        for (const T_MenuItem& r : v) {
            EXPECT_NE(iKeyNameToCodeSafe(r.sReturn.c_str()), 0) << r.sReturn;
            // A return that is a real key is also shown as the hot key, so A_B shows A_B. Names
            // beginning with HIDE_KEY_ are internal and leave the hot key column blank, as for
            // HIDE_KEY_INVR.
            EXPECT_EQ(r.sHotKey, r.sReturn.rfind("HIDE_KEY_", 0) == 0 ? std::string() : r.sReturn);
        }
    }
    // The same key gives two rows when the second argument is left at its default, so the flag
    // alone empties this menu.
    EXPECT_TRUE(sDataSourceMenuText(iKeyNameToCodeSafe("CA_F"), false).empty()) << "not an overlay source";
    EXPECT_TRUE(sDataSourceMenuText(iKeyNameToCodeSafe("Q")).empty());
    // 0 is also what a failed key lookup gives, so an unknown key opens no submenu.
    EXPECT_TRUE(sDataSourceMenuText(0).empty());
}

// The right button's menu: group names as typed, even with markup characters,
// the groups' submenus selectable themselves, the linkage and switch rows.
TEST(ChartMenus, ScreenMenuKeepsGroupNamesAsTextAndFollowsTheSwitches) {
    T_ScreenMenuState t;
    // Ten slots with only three filled. The blank ones must still give rows, because a row's
    // position decides its key; dropping them would move 十 from the tenth slot to the third.
    t.vGroupNames = {"短線", "it's <mine> & \"yours\"", "", "", "", "", "", "", "", "十"};
    const T_MenuMap m = mParse(sTekScreenMenuText(t));
    const std::vector<T_MenuItem>& vRecall = m.at("選擇群組版面");
    ASSERT_EQ(vRecall.size(), 10u);
    EXPECT_EQ(vRecall[1].sText, "it's <mine> & \"yours\"");
    EXPECT_EQ(vRecall[1].sReturn, "C_2");
    // Keys follow the digits of the keyboard: slot 1 is C_1, slot 2 is C_2, and the tenth wraps to
    // C_0. The storing submenu counts the same way with HIDE_KEY_A1 to HIDE_KEY_A0.
    EXPECT_EQ(vRecall[9].sReturn, "C_0");
    const std::vector<T_MenuItem>& vStore = m.at("設定群組版面");
    ASSERT_EQ(vStore.size(), 10u);
    EXPECT_EQ(vStore[1].sReturn, "HIDE_KEY_A2");
    EXPECT_EQ(vStore[9].sReturn, "HIDE_KEY_A0");
    // The submenu rows themselves answer their keys.
    std::map<std::string, std::string> subs;
    for (const T_MenuItem& r : m.at(N_PopMenu::kRootMenuName))
        if (r.bSubMenu) subs[r.sText] = r.sReturn;
    // A missing submenu row makes operator[] return an empty string, so the check fails with a
    // readable message instead of throwing as at() would.
    EXPECT_EQ(subs["選擇群組版面"], "C_L");
    EXPECT_EQ(subs["設定群組版面"], "A_L");
    const auto rows = mRows(m);
    EXPECT_EQ(rows.at("開啟連動視窗"), "HIDE_KEY_L0");
    EXPECT_EQ(rows.at("關閉除權還原"), "HIDE_KEY_TEK_DEVIDE");
    EXPECT_EQ(rows.at("關閉滑鼠K線移動"), "HIDE_MOUSE_ON_KCHART");
    EXPECT_EQ(rows.at("國際重要指數"), "C_R");
    T_ScreenMenuState u;
    // Channel 0 already counts as linked in this menu, so the row changes to the closing one and
    // its return from HIDE_KEY_L0 to HIDE_KEY_LF.
    u.iStoredLinkChannel = 0;
    u.bDivUse = false;
    u.bMouseOn = false;
    const auto other = mRows(mParse(sTekScreenMenuText(u)));
    EXPECT_EQ(other.at("關閉連動視窗"), "HIDE_KEY_LF");
    EXPECT_EQ(other.count("開啟除權還原"), 1u);
    EXPECT_EQ(other.count("開啟滑鼠K線移動"), 1u);
    const T_MenuMap mu = mParse(sTekScreenMenuText(u));
    // Both a missing submenu and an empty one are accepted. The test of count comes first, because
    // at() throws when the name is absent.
    EXPECT_TRUE(!mu.count("選擇群組版面") || mu.at("選擇群組版面").empty()) << "no names, no rows";
}

TEST(ChartMenus, LineMenuHasItsOwnHalfLineKeys) {
    const T_MenuMap m = mParse(sTekLineMenuText());
    const std::vector<T_MenuItem>& v = m.at("1/2分割線");
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].sReturn, "HIDE_KEY_HALF_ADD");
    // Here the hot key shown and the key returned differ, unlike in the data-source submenus: the
    // user reads CA_H while the screen receives HIDE_KEY_HALF_ADD. Filling one from the other
    // would break this row.
    EXPECT_EQ(v[0].sHotKey, "CA_H");
    EXPECT_EQ(mRows(m).at("畫弧形"), "CA_P");
}

}  // namespace
