// The menu texts of the quote screens built for every variant, parsed by the
// menu parser and compared with golden row lists; the variant rules the
// edge cases name; list and scenario names escaped; the link channel store.
#include "frame/MainMenu.h"

#include "support/DialogTestHost.h"
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "frame/LayoutScenario.h"
#include "frame/MenuText.h"
#include "shell/ShellState.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

using namespace N_Frame;
using N_PopMenu::kRootMenuName;
using N_PopMenu::T_MenuMap;

namespace {

T_MenuMap tParse(const std::string& sText) {
    N_PopMenu::T_XmlReaderHolder r;
    EXPECT_TRUE(r.bParse(sText));
    T_MenuMap m;
    N_PopMenu::bParseMenuText(r, m);
    return m;
}

// One line per menu in document order of the root: "name: ret ret ...", a
// title row as "[text]", a sub-menu row as "<name>".
std::string sRows(const T_MenuMap& m, const std::string& sMenu) {
    std::string s = sMenu + ":";
    auto it = m.find(sMenu);
    // An absent menu becomes text in the dump, so it shows up as a difference in the comparison
    // and does not throw.
    if (it == m.end()) return s + " (none)";
    for (const auto& i : it->second) {
        if (i.bTitle)
            s += " [" + i.sText + "]";
        else if (i.bSubMenu)
            s += " <" + i.sText + ">";
        else
            s += " " + i.sReturn;
    }
    return s;
}

// Writes the root first and then its direct sub-menus, in the order of the root's rows and not of
// the map. Rows inside a sub-menu that open further menus are shown as names only. A map without a
// root makes at() throw.
std::string sDumpAll(const T_MenuMap& m) {
    std::string s = sRows(m, kRootMenuName) + "\n";
    for (const auto& i : m.at(kRootMenuName))
        if (i.bSubMenu) s += sRows(m, i.sText) + "\n";
    return s;
}

// An absent menu gives an empty vector, so callers should assert the size before they index.
std::vector<std::string> vTexts(const T_MenuMap& m, const std::string& sMenu) {
    std::vector<std::string> v;
    if (m.count(sMenu))
        for (const auto& i : m.at(sMenu)) v.push_back(i.sText);
    return v;
}

// Answers false for an absent menu as well as for an absent row, so a false answer alone does not
// show that the menu exists.
bool bHasReturn(const T_MenuMap& m, const std::string& sMenu, const std::string& sReturn) {
    if (!m.count(sMenu)) return false;
    for (const auto& i : m.at(sMenu))
        if (i.sReturn == sReturn) return true;
    return false;
}

class MainMenuTest : public guitest::C_DialogTest {};

TEST_F(MainMenuTest, EveryVariantMatchesTheGoldenRows) {
    std::string sGot;
    // The third argument of the short menu is true throughout, so the link row is in the dump, and
    // the fourth is true for even variants only, so both of its settings are covered.
    for (int v = 0; v <= 14; ++v) {
        std::string sMain, sShort;
        vBuildMainMenu(sMain, v, 0);
        vBuildQuoteShortMenu(sShort, v, true, v % 2 == 0, 0);
        sGot += "== variant " + std::to_string(v) + " main\n" + sDumpAll(tParse(sMain));
        sGot += "== variant " + std::to_string(v) + " short\n" + sDumpAll(tParse(sShort));
    }
    // Read in binary, so the comparison is byte for byte, line ends included. A file that cannot
    // be opened reads as empty text and counts as a difference.
    std::ifstream f(TQ_TEST_DATA_DIR "/quote_menus.txt", std::ios::binary);
    std::stringstream want;
    want << f.rdbuf();
    if (want.str() != sGot) {
        // The stream is a temporary and is closed at the end of this statement, so the file is
        // complete when the failure message names it.
        std::ofstream(std::string(::testing::TempDir()) + "quote_menus.txt", std::ios::binary) << sGot;
        ADD_FAILURE() << "menus differ; the built ones are in " << ::testing::TempDir() << "quote_menus.txt";
    }
}

TEST_F(MainMenuTest, VariantRules) {
    std::string s;
    // Variant 4 has neither the sort menu nor the tools menu.
    vBuildMainMenu(s, 4, 0);
    T_MenuMap m = tParse(s);
    EXPECT_EQ(m.count("排序功能"), 0u);
    EXPECT_FALSE(bHasReturn(m, kRootMenuName, "") && m.count("工具"));
    EXPECT_EQ(m.count("工具"), 0u);
    EXPECT_FALSE(bHasReturn(m, "重要資訊", "Z"));
    EXPECT_TRUE(bHasReturn(m, "商品報價", "O"));
    EXPECT_TRUE(bHasReturn(m, "商品報價", "A_L"));
    EXPECT_TRUE(bHasReturn(m, "特別報價", "C_J"));

    // Variant 14 carries A_F6 in the settings menu and not among the product quotes.
    vBuildMainMenu(s, 14, 0);
    m = tParse(s);
    EXPECT_TRUE(bHasReturn(m, "設定", "A_F6"));
    EXPECT_FALSE(bHasReturn(m, "商品報價", "A_F6"));

    // With 1 as the last argument variant 0 loses its tools menu; with 0 it has one.
    vBuildMainMenu(s, 0, 1);
    EXPECT_EQ(tParse(s).count("工具"), 0u);
    vBuildMainMenu(s, 0, 0);
    m = tParse(s);
    EXPECT_EQ(m.count("工具"), 1u);
    // The tenth list row returns the 0 key and shows [0].
    EXPECT_EQ(m.at("自選股報價(A_1~0)").at(9).sReturn, "A_0");
    EXPECT_EQ(m.at("潛力股報價(C_1~0)").at(9).sReturn, "C_0");
    // The two setting lists count differently from the quote lists: their tenth return ends in
    // SELF10, although the text still shows [0].
    EXPECT_EQ(m.at("自選股設定").at(9).sReturn, "HIDE_KEY_SELF10");
    EXPECT_EQ(m.at("快速儲存自選股").at(9).sReturn, "HIDE_KEY_A_F10_SELF10");
    // The prefix is four ASCII characters, so cutting by bytes cannot split a character of the
    // list name after it.
    EXPECT_EQ(m.at("自選股設定").at(9).sText.substr(0, 4), "[0] ");
    EXPECT_EQ(m.at("自選股設定").at(0).sHotKey, "");

    // Short menu, variant 9: six grey titles on screen 0, seven elsewhere.
    auto iTitles = [](const T_MenuMap& mm) {
        int n = 0;
        // Each title flag adds 0 or 1 to the count.
        for (const auto& i : mm.at(kRootMenuName)) n += i.bTitle;
        return n;
    };
    vBuildQuoteShortMenu(s, 9, false, false, 0);
    m = tParse(s);
    EXPECT_EQ(iTitles(m), 6);
    EXPECT_TRUE(bHasReturn(m, kRootMenuName, "AS_F3"));
    EXPECT_EQ(m.at(kRootMenuName)[6].iColor, 8);  // the first title, grey
    vBuildQuoteShortMenu(s, 9, false, false, 1);
    EXPECT_EQ(iTitles(tParse(s)), 7);
    // Link rows: none, or exactly one.
    vBuildQuoteShortMenu(s, 0, false, false, 0);
    m = tParse(s);
    EXPECT_FALSE(bHasReturn(m, kRootMenuName, "HIDE_KEY_LF") || bHasReturn(m, kRootMenuName, "HIDE_KEY_L0"));
    vBuildQuoteShortMenu(s, 0, true, true, 0);
    m = tParse(s);
    EXPECT_TRUE(bHasReturn(m, kRootMenuName, "HIDE_KEY_LF"));
    EXPECT_FALSE(bHasReturn(m, kRootMenuName, "HIDE_KEY_L0"));
    // Variant 14 short: no stock futures row; A_F6 adds all to the potential list.
    vBuildQuoteShortMenu(s, 14, false, false, 0);
    m = tParse(s);
    // The rows are counted here, since bHasReturn would also accept a second row with the same
    // return.
    int n = 0;
    for (const auto& i : m.at(kRootMenuName))
        if (i.sReturn == "A_F6") {
            ++n;
            EXPECT_EQ(i.sText, "全部加入潛力股");
        }
    EXPECT_EQ(n, 1);
    // The full flag picks the main menu.
    std::string sFull;
    vBuildQuoteMenu(sFull, 3, true, false, false, 0);
    vBuildMainMenu(s, 3, 0);
    // The raw texts are compared without parsing, so the two builders must agree in every byte.
    EXPECT_EQ(sFull, s);
}

TEST_F(MainMenuTest, UserNamesCannotBreakTheMenu) {
    // A list named to end its row and add a hidden command row.
    C_DataSet ds;
    C_DataSetTableRef ref(ds.pTable("多重自選股名稱"));
    ref.bAddStringColumn("名稱", "");
    C_DataSetRow r = ds.pTable("多重自選股名稱")->tBegin();
    // The first three names hold characters special to XML, and the fourth closes its row and
    // opens another. In Big5 the second byte of each character in the fifth is 0x5C, the
    // backslash.
    const std::vector<std::string> vNames = {"a<b", "x&y", "it's", "</Item><Item Return='CA_F10'>", "許功蓋",
                                             "6", "7", "8", "9", "10"};
    for (const std::string& s : vNames) {
        // The append leaves r on the new row, which is why the next statement can fill the cell
        // through it.
        r.vAppendRow();
        r.tGetCell("名稱").vSetString(s);
    }
    // The file has to exist before the menu is built, because the builder gets no names as
    // arguments and picks them up from there.
    ASSERT_TRUE(bSaveDataSetFile(sWindowSystemFile("USERID.DAT").c_str(), ds, ""));
    // The index counts from zero: group 2 is the row shown as [3].
    vSetLayoutName(2, "情<境>'3'&");
    std::string s;
    vBuildMainMenu(s, 0, 0);
    const T_MenuMap m = tParse(s);
    // Exactly ten rows also means that the fourth name added none. It is asserted because the loop
    // below indexes the list.
    ASSERT_EQ(m.at("自選股報價(A_1~0)").size(), 10u);
    // The shown digit is (i + 1) % 10, so row 0 shows 1 and row 9 shows 0.
    for (size_t i = 0; i < 10; ++i)
        EXPECT_EQ(m.at("自選股報價(A_1~0)")[i].sText, "[" + std::to_string((i + 1) % 10) + "] " + vNames[i]);
    // The row of the fourth name keeps its own return and does not take CA_F10 from the text in
    // the name.
    EXPECT_EQ(m.at("自選股報價(A_1~0)")[3].sReturn, "A_4");
    ASSERT_EQ(m.at("情境看盤").size(), 10u);
    EXPECT_EQ(m.at("情境看盤")[2].sText, "  [3]情<境>'3'&");
    EXPECT_EQ(m.at("情境看盤")[9].sText, "o [0]選擇自設情境看盤10");  // group 9 is current on a first run
    EXPECT_EQ(m.at("情境看盤")[9].sReturn, "HIDE_KEY_LOADLAYOUT10");
}

TEST_F(MainMenuTest, LayoutMenuMarksTheCurrentGroup) {
    // The group is global state that vAppendLayoutMenu reads for itself. It counts from zero, so 9
    // marks the tenth row with "o" where the others have a blank.
    g_iLayoutGroup = 9;
    // The function appends only a fragment, so the root element is written around it to make the
    // text parse.
    std::string s = "<Menu>";
    vAppendLayoutMenu(s);
    s += "</Menu>";
    const T_MenuMap m = tParse(s);
    const auto v = vTexts(m, "情境看盤");
    ASSERT_EQ(v.size(), 10u);
    EXPECT_EQ(v[0], "  [1]選擇自設情境看盤1");
    EXPECT_EQ(v[9], "o [0]選擇自設情境看盤10");
    // The save row comes after the sub-menu, as the last row of the root.
    EXPECT_EQ(m.at(kRootMenuName).back().sReturn, "CA_F10");
    EXPECT_EQ(m.at(kRootMenuName).back().sText, "儲存情境看盤");
}

TEST_F(MainMenuTest, LinkChannelStore) {
    // Loads the settings into a new data set on each call, so it sees what was really stored. It
    // returns -100 without the table and -200 unless exactly one row has the name, so a save that
    // appended a second row would fail here.
    auto iStored = [] {
        C_DataSet ds;
        C_ScreenSetting::bLoadSetting(ds);
        C_DataSetTable* t = ds.pFindTable("連動機制");
        if (!t) return -100;
        int n = 0, v = -100;
        for (C_DataSetRow r = t->tBegin(); r.bIsValid(); ++r)
            if (r.tGetCell("名稱").sGetString() == "連動") {
                ++n;
                v = r.tGetCell("Data").lGetInt32();
            }
        return n == 1 ? v : -200;
    };
    struct Case {
        int iIn, iWant;
    };
    // The values 3, 9 and -1 are stored as given, while 12 and -2 become 0. The 9 comes last on
    // purpose of order: the check after the loop expects to find it still stored.
    for (const Case& c : std::vector<Case>{{3, 3}, {12, 0}, {-1, -1}, {-2, 0}, {9, 9}}) {
        vSaveLinkChannel(c.iIn);
        EXPECT_EQ(iStored(), c.iWant) << c.iIn;
    }
    // While the reload flag is set, saving 5 changes nothing and the stored 9 remains. The flag is
    // global and goes back to 0 before the store is read.
    g_tCycle.byLayoutReload = 1;
    vSaveLinkChannel(5);
    g_tCycle.byLayoutReload = 0;
    EXPECT_EQ(iStored(), 9);
}

}  // namespace
