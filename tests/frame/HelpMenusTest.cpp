#include "frame/HelpMenus.h"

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
}

}  // namespace
