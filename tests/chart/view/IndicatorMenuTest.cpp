// The indicator menus of the day and minute views: every row answers a key
// the key-name table knows (hot key = return, none for the HIDE_KEY_ rows),
// the rows that only the day menu has, and the formula-chart rows between
// 三陽線 and 雙遊龍 with their names made safe for the menu text.
#include "chart/view/IndicatorMenu.h"

#include "display/KeyNameTable.h"
#include "frame/MenuText.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

using N_PopMenu::T_MenuItem;
using N_PopMenu::T_MenuMap;

// Parses the menu text built for the day and minute views back into a map of menu name to rows,
// and checks the rows rather than the raw text. The parse helper feeds the tests; one test
// flattens its map to a set of labels, while the others walk the rows or look up one submenu by
// name. The helper has to use EXPECT, since gtest's ASSERT macros need a void function, so after a
// failed parse a test still goes on with whatever the map holds.
T_MenuMap mIndicatorMenuParse(const std::string& sText) {
    N_PopMenu::T_XmlReaderHolder r;
    EXPECT_TRUE(r.bParse(sText));
    T_MenuMap m;
    EXPECT_TRUE(N_PopMenu::bParseMenuText(r, m));
    return m;
}

// Rows of the root and of the submenus land in one set, so a label's place is lost and a label
// used twice still counts once.
std::set<std::string> sLabels(const T_MenuMap& m) {
    std::set<std::string> s;
    for (const auto& [name, rows] : m)
        for (const T_MenuItem& r : rows) s.insert(r.sText);
    return s;
}

TEST(IndicatorMenu, EveryRowAnswersAKnownKey) {
    for (bool bDay : {true, false}) {
        SCOPED_TRACE(bDay ? "day" : "minute");
        const T_MenuMap m = mIndicatorMenuParse(bDay ? sDayIndicatorMenuText({}) : sMinuteIndicatorMenuText({}));
        size_t n = 0;
        for (const auto& [name, rows] : m)
            for (const T_MenuItem& r : rows) {
                SCOPED_TRACE(r.sText);
                // Skipped before the counter, so n below counts only rows that answer a key.
                if (r.bSubMenu) continue;  // the row opens a submenu
                EXPECT_NE(iKeyNameToCodeSafe(r.sReturn.c_str()), 0) << r.sReturn;
                // Searching backwards from position 0 can match only at the very start, which
                // makes this a prefix test.
                const bool bHidden = r.sReturn.rfind("HIDE_KEY_", 0) == 0;
                EXPECT_EQ(r.sHotKey, bHidden ? std::string() : r.sReturn);
                ++n;
            }
        // Without a floor on the count, a menu parsed to nothing would pass the loop unchecked.
        EXPECT_GT(n, 50u);
        // Must stop the test here: front() on an empty vector is undefined.
        ASSERT_FALSE(m.at(N_PopMenu::kRootMenuName).empty());
        EXPECT_EQ(m.at(N_PopMenu::kRootMenuName).front().sText, "Ｋ線");
    }
}

TEST(IndicatorMenu, TheDayMenuAloneHasTheDataSourceRows) {
    struct Row {
        const char* pszLabel;
        bool bDay, bMinute;
    };
    const Row rows[] = {{"含鉅量", true, false},      {"融資融券指標", true, false}, {"三大法人指標", true, false},
                        {"券商進出指標", true, false}, {"外資指標", true, false},     {"集保庫存指標", true, false},
                        {"個股財務評價指標", true, false}, {"未平倉", true, false},    {"ＡＤＬ", true, false},
                        {"買口-賣口", false, true},     {"均買-均賣", false, true},   {"買賣差", true, true},
                        {"布林通道", true, true},       {"ＯＢＶ", true, true},       {"ＶＲ", true, true},
                        {"ＴＡＰＩ", true, true}};
    const std::set<std::string> day = sLabels(mIndicatorMenuParse(sDayIndicatorMenuText({})));
    const std::set<std::string> minute = sLabels(mIndicatorMenuParse(sMinuteIndicatorMenuText({})));
    for (const Row& r : rows) {
        // Comparing with the flag checks absence as well as presence: a false column fails if the
        // label turns up.
        EXPECT_EQ(day.count(r.pszLabel) == 1, r.bDay) << r.pszLabel;
        EXPECT_EQ(minute.count(r.pszLabel) == 1, r.bMinute) << r.pszLabel;
    }
}

TEST(IndicatorMenu, FormulaChartsStandBetweenThreeSunAndDoubleDragonEscaped) {
    // The key's number is the name's index in this list, and the middle name must come back from
    // the parser with its markup characters restored.
    const T_MenuMap m = mIndicatorMenuParse(sDayIndicatorMenuText({"甲", "a'b<c&d", "乙"}));
    const std::vector<T_MenuItem>& v = m.at("瀾湧系列指標(加值)");
    std::vector<std::string> got;
    for (const T_MenuItem& r : v) got.push_back(r.sText + "=" + r.sReturn);
    const std::vector<std::string> want = {"日本燭台線=A_N",
                                           "雙多空線=HIDE_KEY_DBEMPTY",
                                           "三陽線=HIDE_KEY_THREESUN",
                                           "甲=HIDE_KEY_HONGKONG0",
                                           "a'b<c&d=HIDE_KEY_HONGKONG1",
                                           "乙=HIDE_KEY_HONGKONG2",
                                           "雙遊龍=HIDE_KEY_DOUBLEFLYINGDRAGON",
                                           "金手指=HIDE_KEY_GOLDFINGURE"};
    // Comparing the whole vector pins the order and the neighbours, not just that the rows exist.
    EXPECT_EQ(got, want);
}

// A long name, and one whose escaped form is several times its length,
// are cut at a character boundary where the row would no longer fit its
// 300 bytes whole: the menu still reads, and the row keeps its key.
TEST(IndicatorMenu, ALongOrMarkupHeavyFormulaChartNameIsCutAndTheMenuStillReads) {
    // The names strain the row differently: 125 two-byte characters are long as they stand, while
    // 200 ampersands grow to 1000 bytes at five bytes for each XML entity.
    const struct {
        const char* pszName;
        std::string sChart;
    } cases[] = {
        {"short", "甲"},
        {"250 bytes of Big5", [] { std::string s; for (int i = 0; i < 125; ++i) s += "甲"; return s; }()},
        {"200 ampersands", std::string(200, '&')},
        {"200 quotes and brackets", [] { std::string s; for (int i = 0; i < 50; ++i) s += "'<>\""; return s; }()},
    };
    for (const auto& c : cases) {
        const std::string sText = sDayIndicatorMenuText({c.sChart});
        // Runs at most once because of the break; if the key is absent it is skipped, and the
        // sShown check below fails instead.
        for (size_t a = sText.find("HIDE_KEY_HONGKONG0"); a != std::string::npos;) {
            const size_t b = sText.rfind("<Item", a), e = sText.find('\n', a);
            // The length runs from the row's opening bracket through its newline, both included: b
            // = 1000 and e = 1298 give 299, the largest accepted.
            EXPECT_LE(e - b + 1, 299u) << c.pszName;
            break;
        }
        const T_MenuMap m = mIndicatorMenuParse(sText);
        const std::vector<T_MenuItem>& v = m.at("瀾湧系列指標(加值)");
        std::string sShown;
        for (const T_MenuItem& r : v)
            if (r.sReturn == "HIDE_KEY_HONGKONG0") sShown = r.sText;
        ASSERT_FALSE(sShown.empty()) << c.pszName;
        // A shown name longer than the original fails too, since compare clips the original to its
        // own length.
        EXPECT_EQ(c.sChart.compare(0, sShown.size(), sShown), 0) << c.pszName << ": not a head of the name";
        // The high bit of the first byte picks the character width: a 250-byte name may be cut to
        // 120 bytes but not 121, and an ASCII name at any byte.
        EXPECT_EQ(sShown.size() % (c.sChart[0] & 0x80 ? 2 : 1), 0u) << c.pszName << ": half a character";
        // The last row still having its key shows that the cut did not swallow the rows after it.
        EXPECT_EQ(v.back().sReturn, "HIDE_KEY_GOLDFINGURE") << c.pszName;
    }
}

}  // namespace
