// The menu-description parser: the menu map of nested texts, which items are
// kept, colours, separators and titles, and the first-of-a-name rule.
#include "frame/MenuText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace N_PopMenu;

namespace {

// One line per menu: "name: text|hot|return|flags|colour/bcolour; ...".
std::string sDump(const T_MenuMap& m) {
    // Each row becomes six parts, with empty fields kept, so a row holding only a hot key still
    // shows its position: "|F9|||14/0;".
    std::string s;
    for (const auto& [name, items] : m) {
        s += name + ":";
        for (const T_MenuItem& i : items) {
            s += " " + i.sText + "|" + i.sHotKey + "|" + i.sReturn + "|" + (i.bSubMenu ? "S" : "") +
                 (i.bTitle ? "T" : "") + "|" + std::to_string(i.iColor) + "/" + std::to_string(i.iBColor) + ";";
        }
        s += "\n";
    }
    return s;
}

// The result of bParseMenuText is dropped, so callers judge a failure by the map, which is
// expected to stay empty, and by pbParsed, which tells whether the reader took the text.
T_MenuMap tMenuTextParse(const std::string& sText, bool* pbParsed = nullptr) {
    T_XmlReaderHolder reader;
    const bool b = reader.bParse(sText);
    if (pbParsed) *pbParsed = b;
    T_MenuMap m;
    bParseMenuText(reader, m);
    return m;
}

TEST(MenuTextTest, NestedTextGivesTheMenuMap) {
    const std::string sText =
        "<Menu>"
        "<Item Return='ESC'\tHotKey='ESC'>返回</Item>"
        "<Item SubMenu='商品報價'\tHotKey=''>"
        "  <Item Return='F4' HotKey='F4' Color='亮紅'>上市股報價</Item>"
        "  <Item SubMenu='自選股報價(A_1~0)' HotKey='F3'>"
        "    <Item Return='A_1' HotKey='A_1'>[1] 甲</Item>"
        "    <Item SubMenu='深'><Item Return='X'>最深</Item></Item>"
        "  </Item>"
        "  <Item Set='分隔線'>ignored</Item>"
        "  <Item Set='標題' Color='暗灰' BColor='藍'> 標題列</Item>"
        "</Item>"
        "<Item Return='F2' HotKey='F2' Color='粉紅' BColor='粉紅'>大盤走勢</Item>"
        "<Other Return='Q'>not a row</Other>"
        "<Item Return='' HotKey=''></Item>"
        "<Item HotKey='F9'></Item>"
        "</Menu>";
    // The row with empty text, Return and HotKey is gone, while the one with just HotKey='F9'
    // stays. '粉紅' is no known colour, so that row gets the defaults 14/0. A separator row carries
    // the separator word in place of its own text, and the title keeps its leading space.
    EXPECT_EQ(sDump(tMenuTextParse(sText)),
              "Menu主選單: 返回|ESC|ESC||14/0; 商品報價|||S|14/0; 大盤走勢|F2|F2||14/0; |F9|||14/0;\n"
              "自選股報價(A_1~0): [1] 甲|A_1|A_1||14/0; 深|||S|14/0;\n"
              "商品報價: 上市股報價|F4|F4||12/0; 自選股報價(A_1~0)|F3||S|14/0; 分隔線||||14/0;  標題列|||T|8/1;\n"
              "深: 最深||X||14/0;\n");  // names in byte order
}

TEST(MenuTextTest, FirstMenuOfANameWinsAndEmptyMenusAreAbsent) {
    const std::string sText =
        "<Menu>"
        "<Item SubMenu='同名'><Item Return='A'>first</Item></Item>"
        "<Item SubMenu='同名'><Item Return='B'>second</Item></Item>"
        "<Item SubMenu='空的'></Item>"
        "<Item SubMenu='Menu主選單'><Item Return='C'>inner root</Item></Item>"
        "</Menu>";
    const T_MenuMap m = tMenuTextParse(sText);
    ASSERT_EQ(m.count("同名"), 1u);
    EXPECT_EQ(m.at("同名").at(0).sReturn, "A");
    // An empty sub-menu leaves no key at all, so a lookup by name has to allow for a missing
    // entry.
    EXPECT_EQ(m.count("空的"), 0u);
    // A sub-menu named like the root is inserted first and wins.
    EXPECT_EQ(m.at(kRootMenuName).at(0).sText, "inner root");
}

TEST(MenuTextTest, EmptyUnparsableAndOddTexts) {
    bool bParsed = true;
    EXPECT_TRUE(tMenuTextParse("<Menu></Menu>", &bParsed).empty());
    EXPECT_TRUE(bParsed);
    // The unclosed Item makes the whole text fail: the row before the error is not kept either.
    EXPECT_TRUE(tMenuTextParse("<Menu><Item Return='A'>x</Menu>", &bParsed).empty());
    EXPECT_FALSE(bParsed);
    // Without a Menu element the first element's items are the root.
    const T_MenuMap m = tMenuTextParse("<Root><Item Return='A'>x</Item></Root>");
    ASSERT_EQ(m.count(kRootMenuName), 1u);
    // Entities are decoded; a row whose text is the separator word is one.
    const T_MenuMap e = tMenuTextParse("<Menu><Item Return='A'>a &amp; b &lt;c&gt;</Item><Item>分隔線</Item></Menu>");
    EXPECT_EQ(e.at(kRootMenuName).at(0).sText, "a & b <c>");
    EXPECT_EQ(e.at(kRootMenuName).at(1).sText, "分隔線");
}

TEST(MenuTextTest, ColourNames) {
    struct Case {
        const char* pszName;
        int iColor, iBColor;
    };
    // The name must match exactly: "亮紅 " with a trailing space is not found, though "亮紅" gives 12.
    for (const Case& c : std::vector<Case>{{"黑", 0, 0},
                                           {"亮青綠", 11, 11},
                                           {"白", 15, 15},
                                           {"", 14, 0},
                                           {"黃", 14, 0},
                                           {"亮紅 ", 14, 0}}) {
        // Two different fallbacks tell a known name from an unknown one. "黃" gives 14 and then 0,
        // so it merely returns the fallback, while "白" gives 15 both times.
        EXPECT_EQ(iMenuColorIndex(c.pszName, 14), c.iColor) << c.pszName;
        EXPECT_EQ(iMenuColorIndex(c.pszName, 0), c.iBColor) << c.pszName;
    }
}

TEST(MenuTextTest, EscapedUserTextsStayOneRow) {
    // Unescaped, the fourth name would close its row and start another, and the count of 2 below
    // would fail.
    for (const std::string& sName : {std::string("a<b"), std::string("x&y"), std::string("it's"),
                                     std::string("</Item><Item Return='HIDE_KEY_SELF1'>"), std::string("許功蓋")}) {
        // The name goes in both as element text and inside a single-quoted attribute, where the
        // apostrophe of "it's" would otherwise end the value early.
        const std::string sText = "<Menu><Item Return='A_1'\tHotKey='A_1'>" + sMenuEscape(sName) +
                                  "</Item><Item Return='" + sMenuEscape(sName) + "'>b</Item></Menu>";
        const T_MenuMap m = tMenuTextParse(sText);
        // These two checks stop the test before at() could throw or an index could run past the
        // rows.
        ASSERT_EQ(m.count(kRootMenuName), 1u) << sName;
        ASSERT_EQ(m.at(kRootMenuName).size(), 2u) << sName;
        EXPECT_EQ(m.at(kRootMenuName)[0].sText, sName);
        EXPECT_EQ(m.at(kRootMenuName)[1].sReturn, sName);
    }
}

}  // namespace
