// The formula list's cursor and pages over entries of one and more lines:
// the ends, scrolling by an entry, pages, END's alternation over own and
// published entries, and typed numbers.
#include "screening/FsFormulaList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

enum E_NavKey { Up, Down, PgUp, PgDn, Home, End, Num };

struct T_NavStep {
    E_NavKey eKey;
    int iNumber;        // for Num
    int iTop, iCursor;  // after the key
};

struct T_NavCase {
    const char* pszName;
    int iEntries;
    int iRegion;
    int iStartTop;
    std::vector<T_NavStep> vSteps;
};

class FsListNavKeys : public ::testing::TestWithParam<T_NavCase> {};

TEST_P(FsListNavKeys, TopAndCursorAfterEachKey) {
    const T_NavCase& c = GetParam();
    // Every seventh entry takes two lines.
    std::vector<int> v;
    for (int i = 0; i < c.iEntries; ++i) v.push_back(i % 7 == 6 ? 2 : 1);
    C_FsListNav n(v, c.iRegion);
    n.vSetTop(c.iStartTop);
    n.vSetCursor(c.iStartTop);
    int iStep = 0;
    for (const T_NavStep& s : c.vSteps) {
        switch (s.eKey) {
        case Up: n.bUp(); break;
        case Down: n.bDown(); break;
        case PgUp: n.bPageUp(); break;
        case PgDn: n.bPageDown(); break;
        case Home: n.bHome(); break;
        case End: n.bEnd(); break;
        case Num: n.bGoToNumber(s.iNumber); break;
        }
        EXPECT_EQ(n.iTop(), s.iTop) << c.pszName << " step " << iStep;
        EXPECT_EQ(n.iCursor(), s.iCursor) << c.pszName << " step " << iStep;
        if (n.iAfterLast() - n.iTop() > 1) {
            EXPECT_LE(n.iLinesBetween(n.iTop(), n.iAfterLast()), c.iRegion) << c.pszName << " step " << iStep;
        }
        EXPECT_LT(n.iCursor(), n.iAfterLast()) << c.pszName << " step " << iStep;
        ++iStep;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FsListNavKeys,
    ::testing::Values(
        // Region of 5 lines: entries 0-4 shown first; 6, 13, ..., 90, 97 and
        // 195 take two lines, so a page ending with 99 or 199 starts at 96 or 196.
        T_NavCase{"UpOnTheFirstEntryStays", 100, 5, 0, {{Up, 0, 0, 0}}},
        T_NavCase{"DownScrollsOneEntryAtTheEnd", 100, 5, 0,
                  {{Down, 0, 0, 1}, {Down, 0, 0, 2}, {Down, 0, 0, 3}, {Down, 0, 0, 4}, {Down, 0, 1, 5},
                   {Down, 0, 3, 6}}},
        T_NavCase{"UpScrollsBackOnTheTopEntry", 100, 5, 10, {{Up, 0, 9, 9}, {Up, 0, 8, 8}}},
        T_NavCase{"PagesKeepTheCursorsOffset", 100, 5, 0,
                  {{Down, 0, 0, 1}, {Down, 0, 0, 2}, {PgDn, 0, 5, 7}, {PgUp, 0, 1, 3}, {PgUp, 0, 0, 2}}},
        T_NavCase{"EndWithoutPublishedGoesToTheLast", 100, 5, 0, {{End, 0, 96, 99}, {End, 0, 96, 99}, {Home, 0, 0, 0}}},
        T_NavCase{"EndAlternatesPublishedAndOwn", 200, 5, 100,
                  {{End, 0, 196, 199}, {End, 0, 96, 99}, {End, 0, 196, 199}}},
        T_NavCase{"EndOnAShownLastEntryMovesOnlyTheCursor", 3, 5, 0, {{End, 0, 0, 2}}},
        T_NavCase{"NumbersOfferedOnly", 3, 5, 0, {{Num, 5, 0, 0}, {Num, 0, 0, 0}, {Num, 2, 1, 1}}},
        T_NavCase{"NumbersAboveAHundredRefused", 200, 5, 100, {{Num, 150, 100, 100}, {Num, 42, 41, 41}}},
        T_NavCase{"ARegionSmallerThanAnEntryStillShowsIt", 20, 1, 6, {{Down, 0, 7, 7}, {Up, 0, 6, 6}}}),
    [](const ::testing::TestParamInfo<T_NavCase>& i) { return std::string(i.param.pszName); });

} // namespace
