// The marked-up text table: splitting, tags and colours, the title row, the
// numbered day files and the sort kinds.
#include "alarm/MarkupTable.h"

#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdlib.h>

using namespace N_Alarm;

namespace {

// Covers the splitter on its own: runs of separators, separators at either end and input made only
// of separators yield no empty cells, and an empty text yields none at all.
TEST(MarkupSplit, DropsEmptyPiecesAtEverySeparator) {
    struct T_Case {
        const char* psz;
        std::vector<std::string> vWant;
    } const kaCases[] = {
        {"a,,b,c", {"a", "b", "c"}},
        {",a,", {"a"}},
        {"a\r\nb", {"a", "b"}},
        {"", {}},
        {",,\r\n", {}},
        {"股名,代號", {"股名", "代號"}},
    };
    for (const T_Case& c : kaCases) {
        // The vector starts with one element, so the cases also show that iSplitCells appends and
        // returns only the number of pieces it added: "a,,b,c" returns 3 while v ends with 4
        // elements.
        std::vector<std::string> v{"kept"};
        EXPECT_EQ(iSplitCells(c.psz, ",\r\n", v), static_cast<int>(c.vWant.size())) << c.psz;
        std::vector<std::string> vWant{"kept"};
        vWant.insert(vWant.end(), c.vWant.begin(), c.vWant.end());
        EXPECT_EQ(v, vWant) << c.psz;
    }
}

// Each case is checked twice: as a loaded cell for its text and two colours, then through
// iParseCellTags for the title tag. An unknown tag, an unreadable number or a colour outside the
// palette leaves the defaults 15 and 0, but the tag is still cut from the text.
TEST(MarkupTags, TextAfterTheLastTagAndColours) {
    struct T_Case {
        const char* psz;
        std::string sText;
        int iColor, iBack;
        bool bTitle;
    } const kaCases[] = {
        {"<f=14><b=2>2330", "2330", 14, 2, false},
        {"<TITLE><F=10>股名", "股名", 10, 0, true},
        {"plain", "plain", 15, 0, false},
        {"<x=3>a", "a", 15, 0, false},
        {"<f=99>a", "a", 15, 0, false},   // outside the palette
        {"<b=-1>a", "a", 15, 0, false},
        {"<f=abc><b=16>a", "a", 15, 0, false},
        {"<f=7>a<b=3>b", "b", 7, 3, false},  // every tag counts, the text follows the last
        {"<f=3", "<f=3", 15, 0, false},      // no closing bracket: no tag
    };
    for (const T_Case& c : kaCases) {
        C_MarkupTable t;
        // The leading "<title>h" line uses up the title row. Without it the case that itself
        // starts with <TITLE> would become the column titles, and row 0 would not exist.
        t.bLoadText(true, std::string("<title>h\r\n") + c.psz + "\r\n");
        ASSERT_EQ(t.iRowCount(), 1) << c.psz;
        const T_MarkupCell* p = t.pCell(0, 0);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->sText, c.sText) << c.psz;
        EXPECT_EQ(p->iColor, c.iColor) << c.psz;
        EXPECT_EQ(p->iBack, c.iBack) << c.psz;

        std::string s = c.psz;
        std::vector<std::pair<int32_t, std::string>> v;
        iParseCellTags(s, v);
        bool bTitle = false;
        for (const auto& [i, sv] : v) bTitle |= i == kTagTitle;
        EXPECT_EQ(bTitle, c.bTitle) << c.psz;
    }
}

// A title row may follow data lines. Blank lines and the line starting with \x1A are skipped, and
// a second title line is kept as ordinary data, which gives rows x1, 台積電 and late.
TEST(MarkupTable, TitleRowColumnsWidthsAndSkippedLines) {
    C_MarkupTable t;
    t.bLoadText(true,
                "x1,yy\r\n"
                "<TITLE><F=10>股名,<F=10>代號\r\n"
                "\r\n"
                "\x1A junk\r\n"
                "<f=14>台積電,2330,extra\r\n"
                "<title>late,title\r\n");
    ASSERT_EQ(t.iRowCount(), 3);  // the lines before and after the title row
    EXPECT_EQ(t.sColumnTitle(0), "股名");
    EXPECT_EQ(t.pColumn(0)->iColor, 10);
    EXPECT_EQ(t.sColumnTitle(1), "代號");
    ASSERT_EQ(t.iColumnCount(), 3);  // a data cell beyond the titles adds a column
    // A width is that of the widest text in the column, title or cell, without its tags and with
    // two places for a Chinese character. 台積電 therefore gives 6 against 4 for 股名 and "late".
    EXPECT_EQ(t.pColumn(0)->iWidth, 6);
    EXPECT_EQ(t.pColumn(1)->iWidth, 5);  // "title"
    EXPECT_EQ(t.pColumn(2)->iWidth, 5);
    EXPECT_EQ(t.sCell(0, 0), "x1");
    EXPECT_EQ(t.sCell(1, 0), "台積電");
    EXPECT_EQ(t.pCell(1, 0)->iColor, 14);
    EXPECT_EQ(t.sCell(2, 0), "late");
    // A row or column outside the table gives nullptr, so code calling pCell has to test the
    // pointer before using it.
    EXPECT_EQ(t.pCell(5, 0), nullptr);
    EXPECT_EQ(t.pCell(1, 7), nullptr);
}

// The first line is 596 characters long. Its first cell is cut to kMarkupCellMax, but the cut
// moves nothing: "tail" is still cell 2 and the following line is still row 1.
TEST(MarkupTable, ALongLineStaysOneRow) {
    std::string sLong(300, 'a');
    C_MarkupTable t;
    t.bLoadText(true, "<title>a,b,c\n" + sLong + "," + std::string(290, 'b') + ",tail\n2330,x,y\n");
    ASSERT_EQ(t.iRowCount(), 2);
    EXPECT_EQ(t.sCell(0, 0).size(), kMarkupCellMax);
    EXPECT_EQ(t.sCell(0, 2), "tail");
    EXPECT_EQ(t.sCell(1, 0), "2330");
}

// In append mode the first line becomes titles even without a title tag. The new titles go behind
// the old ones, c at column 2, yet the appended rows fill from cell 0, so "3" stands under a.
TEST(MarkupTable, AppendingTakesTheFirstLineAsTitles) {
    C_MarkupTable t;
    t.bLoadText(true, "<title>a,b\n1,2\n");
    t.bLoadText(false, "c,d\n3,4\n");
    ASSERT_EQ(t.iRowCount(), 2);
    ASSERT_EQ(t.iColumnCount(), 4);
    EXPECT_EQ(t.sColumnTitle(2), "c");
    EXPECT_EQ(t.sCell(1, 0), "3");
}

// A null name is refused before anything is cleared: even with true as the first argument, the row
// loaded earlier is still there.
TEST(MarkupTable, MissingFileLoadsNothing) {
    C_MarkupTable t;
    t.bLoadText(true, "<title>a\n1\n");
    EXPECT_FALSE(t.bLoadFile(true, nullptr));
    EXPECT_EQ(t.iRowCount(), 1);
}

// The column number chooses the comparison. Columns 5 and 7 compare as numbers; by bytes "101"
// would come before "12.5" and "10" before "9", and both cases would give ABC.
TEST(MarkupTable, SortKindsByColumn) {
    const std::string sTitle = "<title>0,1,2,3,4,5,6,7,8,9\n";
    struct T_Case {
        int iColumn;
        const char* pszWant;  // cell 0 of the rows in sorted order
    } const kaCases[] = {
        {5, "BAC"},  // 12.5 before 101, numeric
        {7, "CAB"},  // 9 before 10
        {2, "ACB"},  // bytes, ties by cells 0 and 1
        {6, "ABC"},  // equal keys keep file order
    };
    for (const T_Case& c : kaCases) {
        C_MarkupTable t;
        t.bLoadText(true, sTitle +
                              "A,x,k,3,s,101,1,10,0,0\n"
                              "B,x,z,3,s,12.5,1,11,0,0\n"
                              "C,x,k,3,s,200,1,9,0,0\n");
        t.vSortByColumn(c.iColumn);
        std::string s;
        for (int r = 0; r < t.iRowCount(); ++r) s += t.sCell(r, 0);
        EXPECT_EQ(s, c.pszWant) << "column " << c.iColumn;
    }
}

// Works on real files in a temporary root folder that is made and removed around each test. The
// tests pass backslash paths relative to that root, while vWrite builds the native path itself.
class MarkupFiles : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        std::filesystem::create_directories(m_sRoot + "/POPUPHIS");
    }
    void TearDown() override {
        vRemoveRoot();
    }
    void vWrite(const std::string& sName, const std::string& s) {
        std::ofstream(m_sRoot + "/POPUPHIS/" + sName, std::ios::binary) << s;
    }
};

// A name is listed as its number. Lower-case .pop matches too, the .TXT file does not, and
// notes.POP counts as 0, which falling order puts last.
TEST_F(MarkupFiles, DayFilesListNewestFirst) {
    vWrite("20260103.POP", "");
    vWrite("20260105.POP", "");
    vWrite("20260104.pop", "");
    vWrite("notes.POP", "");
    vWrite("20260106.TXT", "");
    std::vector<int32_t> v;
    EXPECT_EQ(iListPopFiles(v, "POPUPHIS\\*.POP"), 4);
    EXPECT_EQ(v, (std::vector<int32_t>{20260105, 20260104, 20260103, 0}));
}

// The files are written out of order, so the result can come only from their numbers. Rows run
// oldest day first while m_vFileNumbers runs newest first: row 0 belongs to the last number in the
// list.
TEST_F(MarkupFiles, AllDaysLoadOldestFirstWithTheOldestTitles) {
    vWrite("20260103.POP", "<title>日期,代號\n3,a\n");
    vWrite("20260105.POP", "<title>日期,代號\n5,c\n");
    vWrite("20260104.POP", "<title>日期,代號\n4,b\n");
    C_MarkupTable t;
    ASSERT_TRUE(t.bLoadAllPopFiles("POPUPHIS\\"));
    ASSERT_EQ(t.iRowCount(), 3);
    EXPECT_EQ(t.sCell(0, 0), "3");
    EXPECT_EQ(t.sCell(2, 0), "5");
    EXPECT_EQ(t.sColumnTitle(0), "日期");
    EXPECT_EQ(t.m_vFileNumbers, (std::vector<int32_t>{20260105, 20260104, 20260103}));
}

}  // namespace
