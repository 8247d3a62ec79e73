#include "frame/HelpMenus.h"
#include "frame/MainMenu.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using N_Frame::T_HelpMenuRow;

TEST(HelpMenus, RowsKeepTheirOwnSpacingAndAMissingHotKeyIsTheReturn) {
    struct T_Case {
        T_HelpMenuRow tRow;
        const char* pszItem;
    };
    const T_Case aCases[] = {
        {{"ESC", "ESC", "返回"}, "\t<Item Return='ESC'\tHotKey='ESC'>返回</Item>"},
        {{"F3", "F3/F4", "報價畫面"}, "\t<Item Return='F3'\tHotKey='F3/F4'>報價畫面</Item>"},
        {{"S_F11", "S_F11", "進階基本分析", " ", " "}, " <Item Return='S_F11' HotKey='S_F11'>進階基本分析</Item>"},
        {{"C_I", nullptr, "產業總覽", " "}, " <Item Return='C_I'\tHotKey='C_I'>產業總覽</Item>"},
        {N_Frame::kHelpMenuSeparator, "\t<Item Set='分隔線' />"},
        {N_Frame::oHelpSeparator("    ", N_Frame::E_HelpMenuRow::SeparatorShut), "    <Item Set='分隔線'/>"},
        {N_Frame::oHelpSeparator("\t", N_Frame::E_HelpMenuRow::SeparatorPair, 0, "\n"),
         "\t<Item Set='分隔線'></Item>\n"},
        {N_Frame::oHelpSubMenu("主畫面"), "<Item SubMenu='主畫面'\tHotKey=''>"},
        {N_Frame::oHelpSubMenu("直線", "", nullptr, nullptr, 0, "\n"), "<Item SubMenu='直線'>\n"},
        {N_Frame::oHelpSubMenu("欄位操作", "", "", ""), "<Item SubMenu='欄位操作'\tHotKey=''\tReturn=''>"},
        {N_Frame::oHelpSubMenu("潛力股", "    ", "A_F4"), "    <Item SubMenu='潛力股'\tHotKey='A_F4'>"},
        {N_Frame::oHelpEndSubMenu("\t"), "\t</Item>"},
        {N_Frame::oHelpNamedMenu("主畫面"), "\t<Menu Name='主畫面'>"},
        {N_Frame::oHelpNamedMenu("潛力股報價", "A_F4"), "\t<Menu Name='潛力股報價'\tHotKey='A_F4'>"},
        {N_Frame::oHelpEndNamedMenu(), "\t</Menu>"},
        {N_Frame::oHelpTextMenu("游標移動"), "<SubMenu Text='游標移動'>"},
        {N_Frame::kHelpEndTextMenu, "</SubMenu>"},
        {N_Frame::oHelpTitle(" 股票損益表", "Color='暗灰'", ""), "<Item Set='標題' Color='暗灰'> 股票損益表</Item>"},
        {N_Frame::oHelpTitle("  ", "Background='黑'", "\t", "\t"), "\t<Item Set='標題'\tBackground='黑'>  </Item>"},
        {{"B", "B", "損益表", "", "\t", 0, N_Frame::E_HelpMenuRow::ItemHotKeyFirst},
         "<Item HotKey='B'\tReturn='B'>損益表</Item>"},
        {{"HIDE_KEY_LF", "", "關閉", "", "\t", 0, N_Frame::E_HelpMenuRow::ItemHotKeyFirst},
         "<Item HotKey=''\tReturn='HIDE_KEY_LF'>關閉</Item>"},
        {{"ESC", "ESC", "返回", "    ", "     ", 0, N_Frame::E_HelpMenuRow::Item, "\n", "   "},
         "    <Item Return='ESC'     HotKey='ESC'   >返回</Item>\n"},
        {{"TAB", "TAB", "切換", "    ", "\t", 0, N_Frame::E_HelpMenuRow::Item, "\n"},
         "    <Item Return='TAB'\tHotKey='TAB'>切換</Item>\n"},
    };
    for (const T_Case& c : aCases) {
        std::string s;
        N_Frame::vAppendHelpMenuRows(s, {&c.tRow, 1});
        EXPECT_EQ(s, c.pszItem);
    }
}

TEST(HelpMenus, AMenuWithoutTheLayoutIsItsRowsInOrder) {
    const T_HelpMenuRow aRows[] = {{"ESC", "ESC", "返回"}, N_Frame::kHelpMenuSeparator, {"L", "L", "切換"}};
    EXPECT_EQ(N_Frame::sHelpMenuText(aRows, false),
              "<Menu>\t<Item Return='ESC'\tHotKey='ESC'>返回</Item>\t<Item Set='分隔線' />"
              "\t<Item Return='L'\tHotKey='L'>切換</Item></Menu>");
    EXPECT_EQ(N_Frame::sHelpMenuText({}, false), "<Menu></Menu>");
    // The layout sub-menu stands where its row does.
    std::string sLayout;
    N_Frame::vAppendLayoutMenu(sLayout);
    const T_HelpMenuRow aLayoutFirst[] = {N_Frame::kHelpLayoutMenu, {"U", "U", "字型"}};
    EXPECT_EQ(N_Frame::sHelpMenuText(aLayoutFirst, false),
              "<Menu>" + sLayout + "\t<Item Return='U'\tHotKey='U'>字型</Item></Menu>");
    EXPECT_EQ(N_Frame::sHelpMenuText(aLayoutFirst, true),
              "<Menu>" + sLayout + "\t<Item Return='U'\tHotKey='U'>字型</Item>" + sLayout + "</Menu>");
}

TEST(HelpMenus, AConditionalRowStandsOnlyWhileOneOfItsFlagsIsOn) {
    const T_HelpMenuRow aRows[] = {
        {"ESC", "ESC", "返回"},
        {"RIGHT", "RIGHT", "向右", "\t", "\t", 1},
        {"L", "L", "切換", "\t", "\t", 2 | 4},
    };
    struct T_Case {
        unsigned uFlags;
        const char* pszMenu;
    };
    const T_Case aCases[] = {
        {0, "<Menu>\t<Item Return='ESC'\tHotKey='ESC'>返回</Item></Menu>"},
        {1, "<Menu>\t<Item Return='ESC'\tHotKey='ESC'>返回</Item>\t<Item Return='RIGHT'\tHotKey='RIGHT'>向右</Item></Menu>"},
        {4, "<Menu>\t<Item Return='ESC'\tHotKey='ESC'>返回</Item>\t<Item Return='L'\tHotKey='L'>切換</Item></Menu>"},
        {8, "<Menu>\t<Item Return='ESC'\tHotKey='ESC'>返回</Item></Menu>"},
    };
    for (const T_Case& c : aCases) EXPECT_EQ(N_Frame::sHelpMenuText(aRows, false, c.uFlags), c.pszMenu) << c.uFlags;
}

TEST(HelpMenus, ASharedTableStandsWhereItsRowIsAndItsRowsKeepTheirConditions) {
    static const T_HelpMenuRow kShared[] = {{"LEFT", "←", "左移"}, {"HOME", "HOME", "第一筆", "\t", "\t", 2}};
    const T_HelpMenuRow aRows[] = {{"ESC", "ESC", "返回"}, N_Frame::oHelpRows(kShared), {"L", "L", "切換"},
                                   N_Frame::oHelpRows(kShared, 4)};
    EXPECT_EQ(N_Frame::sHelpMenuText(aRows, false, 0),
              "<Menu>\t<Item Return='ESC'\tHotKey='ESC'>返回</Item>\t<Item Return='LEFT'\tHotKey='←'>左移</Item>"
              "\t<Item Return='L'\tHotKey='L'>切換</Item></Menu>");
    EXPECT_EQ(N_Frame::sHelpMenuText(aRows, false, 2 | 4),
              "<Menu>\t<Item Return='ESC'\tHotKey='ESC'>返回</Item>\t<Item Return='LEFT'\tHotKey='←'>左移</Item>"
              "\t<Item Return='HOME'\tHotKey='HOME'>第一筆</Item>\t<Item Return='L'\tHotKey='L'>切換</Item>"
              "\t<Item Return='LEFT'\tHotKey='←'>左移</Item>\t<Item Return='HOME'\tHotKey='HOME'>第一筆</Item></Menu>");
}

// Escaping: every text, name, return and hot key as entities, the leads, gaps,
// tails and the title's colour never; without it all as given. Big5 text
// (here with trail bytes 0x40, 0x5C and 0x7E) passes byte for byte.
TEST(HelpMenus, AnEscapedMenuWritesItsMarkupCharactersAsEntities) {
    struct T_Case {
        T_HelpMenuRow tRow;
        const char* pszEscaped;
        const char* pszAsGiven;
    };
    const T_Case aCases[] = {
        {{"'", nullptr, "下降甘氏線"}, "\t<Item Return='&apos;'\tHotKey='&apos;'>下降甘氏線</Item>",
         "\t<Item Return='''\tHotKey='''>下降甘氏線</Item>"},
        {{"A&B", "<", "a>b \"c\""}, "\t<Item Return='A&amp;B'\tHotKey='&lt;'>a&gt;b &quot;c&quot;</Item>",
         "\t<Item Return='A&B'\tHotKey='<'>a>b \"c\"</Item>"},
        {{"HIDE_KEY_A1", "", "\xA4\x40\xB3\x5C\xA1\x7E&"},
         "\t<Item Return='HIDE_KEY_A1'\tHotKey=''>\xA4\x40\xB3\x5C\xA1\x7E&amp;</Item>",
         "\t<Item Return='HIDE_KEY_A1'\tHotKey=''>\xA4\x40\xB3\x5C\xA1\x7E&</Item>"},
        {{"'", "'", "x", "", "\t", 0, N_Frame::E_HelpMenuRow::ItemHotKeyFirst},
         "<Item HotKey='&apos;'\tReturn='&apos;'>x</Item>", "<Item HotKey='''\tReturn='''>x</Item>"},
        {N_Frame::oHelpSubMenu("R&D", "", "'", "<", 0, "\n"),
         "<Item SubMenu='R&amp;D'\tHotKey='&apos;'\tReturn='&lt;'>\n", "<Item SubMenu='R&D'\tHotKey='''\tReturn='<'>\n"},
        {N_Frame::oHelpNamedMenu("a<b", "&"), "\t<Menu Name='a&lt;b'\tHotKey='&amp;'>", "\t<Menu Name='a<b'\tHotKey='&'>"},
        {N_Frame::oHelpTextMenu("\"q\""), "<SubMenu Text='&quot;q&quot;'>", "<SubMenu Text='\"q\"'>"},
        {N_Frame::oHelpTitle("1<2", "Color='&'"), "\t<Item Set='標題' Color='&'>1&lt;2</Item>",
         "\t<Item Set='標題' Color='&'>1<2</Item>"},
        {N_Frame::oHelpSeparator("'", N_Frame::E_HelpMenuRow::Separator, 0, "&"), "'<Item Set='分隔線' />&",
         "'<Item Set='分隔線' />&"},
    };
    for (const T_Case& c : aCases) {
        std::string sEscaped, sAsGiven;
        N_Frame::vAppendHelpMenuRows(sEscaped, {&c.tRow, 1}, 0, true);
        N_Frame::vAppendHelpMenuRows(sAsGiven, {&c.tRow, 1});
        EXPECT_EQ(sEscaped, c.pszEscaped);
        EXPECT_EQ(sAsGiven, c.pszAsGiven);
    }
}

TEST(HelpMenus, AnEscapedMenuEscapesTheRowsOfASharedTableToo) {
    static const T_HelpMenuRow kShared[] = {{"'", nullptr, "a&b", "\t", "\t", 2}};
    const T_HelpMenuRow aRows[] = {N_Frame::oHelpRows(kShared)};
    EXPECT_EQ(N_Frame::sHelpMenuText(aRows, false, 2, true),
              "<Menu>\t<Item Return='&apos;'\tHotKey='&apos;'>a&amp;b</Item></Menu>");
    EXPECT_EQ(N_Frame::sHelpMenuText(aRows, false, 0, true), "<Menu></Menu>");
}

}  // namespace
