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

}  // namespace
