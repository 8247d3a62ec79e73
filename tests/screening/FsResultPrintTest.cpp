// The result printout captured as text (Big5 bytes) over a small store: the
// golden printout, a label holding "%", the wrapping of a long formula, and
// ESC in the description and in the table.
#include "support/FsRunFixture.h"

#include "formula/firstgen/FsCompiler.h"
#include "screening/FsResultList.h"
#include "screening/FsResultPrint.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace {

class FsResultPrint : public N_FsRunTest::C_FsRunFixture {
protected:
    void SetUp() override {
        C_FsRunFixture::SetUp();
        vReleaseFormulaStore(); // writes its name maps: before the test's own
        vItems(true, {"D 1 C", "D 1 C - 5MA"});
        vItems(false, {"D 1 C > 5MA"});
        // The label holds a printf conversion on purpose: passed on as a format string instead of
        // as text it would read an argument that is not there.
        vPut("SYSTEM/formula.map", "1,A%sB\r\n");
        ASSERT_TRUE(bLoadFormulaStoreOf(0));
        m_tGroup.iSearchCode = 0;
        m_tGroup.aiDisplay[0] = 0;
        // Slot 1 is left at its default, so the table has an unused column between two used ones.
        m_tGroup.aiDisplay[2] = 1;
        const char* const apsz[2][2] = {{"1101", "台泥"}, {"6488", "環球晶"}};
        // The numbers test the width of a value column: 123456.789 loses its decimals and prints
        // as 123457, 12.5 prints as 12.50, and -2e7 needs nine characters even without decimals.
        const float af[2][2] = {{123456.789f, -2e7f}, {12.5f, 3.0f}};
        const int16_t ai[2] = {1, -1};
        for (int i = 0; i < 2; ++i) {
            T_FSResultEntry e;
            e.sCode = apsz[i][0];
            e.sName = apsz[i][1];
            e.afValue[0] = af[i][0];
            e.afValue[2] = af[i][1];
            e.aiMark[0] = ai[i];
            m_aEntries.push_back(e);
        }
    }
    // Prints the fixture's entries into a string. Each stop poll takes the next answer from
    // vStops, and polls past its end answer false, so an empty list lets the printout run through.
    std::string sPrint(int iSortColumn, std::vector<bool> vStops = {}) {
        std::string s;
        size_t iPoll = 0;
        T_FSPrintJob t;
        t.pEntries = &m_aEntries;
        t.pGroup = &m_tGroup;
        t.iSortColumn = iSortColumn;
        t.iDataDay = 0;
        t.iFirst = 0;
        t.iLast = static_cast<int>(m_aEntries.size());
        t.fnOut = [&s](const std::string& x) { s += x; };
        t.fnStop = [&] { return iPoll < vStops.size() && vStops[iPoll++]; };
        vPrintFSResultText(t);
        return s;
    }
    T_FSDispGroup m_tGroup;
    std::vector<T_FSResultEntry> m_aEntries;
};

TEST_F(FsResultPrint, MatchesTheGoldenPrintout) {
    const std::string s = sPrint(2);
    // Binary mode keeps the line ends and the Big5 bytes as they are, since the comparison is byte
    // for byte.
    std::ifstream f(std::string(TQ_SCREENING_DATA) + "/fs_printout.txt", std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    // The process id in the name keeps test processes running side by side from overwriting each
    // other's output.
    const std::string sActual = ::testing::TempDir() + "/fs_printout." + std::to_string(::getpid()) + ".actual";
    if (ss.str() != s) std::ofstream(sActual, std::ios::binary) << s;
    EXPECT_EQ(s, ss.str()) << "the actual printout is in " << sActual;
    EXPECT_NE(s.find("A%sB"), std::string::npos) << "a label holding % prints as text";
    EXPECT_NE(s.find("  123457\x0E"), std::string::npos);
    EXPECT_NE(s.find("--------"), std::string::npos);
    EXPECT_NE(s.find("   12.50\x0F"), std::string::npos);
}

TEST_F(FsResultPrint, EscStopsTheDescriptionOrTheTableAndTheBorderStays) {
    // The first poll is before the first display item: no items, no sort line, the whole table.
    std::string s = sPrint(-1, {true});
    EXPECT_EQ(s.find("排序方式"), std::string::npos);
    EXPECT_NE(s.find("台泥"), std::string::npos);
    // Polls: two items, then the rows: ESC before the second row.
    s = sPrint(-1, {false, false, false, true});
    EXPECT_NE(s.find("依股票順序"), std::string::npos);
    EXPECT_NE(s.find("台泥"), std::string::npos);
    EXPECT_EQ(s.find("環球晶"), std::string::npos);
    // The search for the line break starts at size - 2 to step over the final one, so the text
    // compared is the whole last line.
    EXPECT_EQ(s.substr(s.rfind('\n', s.size() - 2) + 1), "└──┴───────┴─────┴─────┴─────┴─────┴─────┴─────┘\n");
}

TEST_F(FsResultPrint, ALongFormulaWrapsAt110Columns) {
    // The start has 5 characters and each of the 30 additions 6, so the formula is 185 long and
    // cannot fit in 110 columns.
    std::string sLine = "D 1 C";
    for (int i = 0; i < 30; ++i) sLine += " + 5MA";
    const std::string s = sFSPrintFormulaText(sLine);
    std::istringstream in(s);
    std::string l;
    int iLines = 0;
    while (std::getline(in, l)) {
        // Continuation lines are indented by 13 blanks to stand under the formula, behind the
        // period label of the first line; hence the limit of 110 + 13 = 123 below.
        if (iLines++ > 0) EXPECT_EQ(l.substr(0, 13), std::string(13, ' '));
        EXPECT_LE(static_cast<int>(l.size()), 110 + 13);
    }
    EXPECT_GT(iLines, 1);
    EXPECT_EQ(sFSPrintFormulaText("M 2 C").substr(0, 10), "<10分線>  ");
    EXPECT_EQ(sFSPrintFormulaText("D 3 C").substr(0, 9), "< 月線 > ");
}

} // namespace
