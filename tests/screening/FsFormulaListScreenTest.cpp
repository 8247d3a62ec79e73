// The formula list on a headless 1024 x 768 screen over a small store:
// which entries it offers, the keys that leave it, names removed and set,
// and the publication with its warning.
#include "foundation/KeyCode.h"
#include "formula/firstgen/FsError.h"
#include "formula/firstgen/FsStore.h"
#include "screening/FsFormulaList.h"
#include "display/SurfacePng.h"

#include "support/ScreenFixture.h"
#include "support/TestOutput.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Drives iChooseFormula with queued keys against a formula store loaded from files in a temporary
// folder, then checks its return value, the names and texts left in the store, and the pixels
// drawn. vStore writes the files and loads them, iRun queues the keys and opens the list, and
// TearDown releases the store. Results count from 0 with the published entries from 100 on, while
// the store numbers formulas from 1, so result 1 is formula 2. A key sequence has to end with a
// key that leaves the list.
class FsFormulaListScreen : public ScreenFixture {
protected:
    // The files must exist before the load. An empty formmap.txt is enough for the published set
    // to be offered; formula 1 starts out named ABC.
    void vStore(bool bPublished) {
        vStart("1024x768");
        std::filesystem::create_directories(m_root / "SYSTEM");
        vPut("SYSTEM/FORMULA.TXT", "D 1 C > 5MA\r\nD 1 ( ( C ) )\r\n\r\nD 2 FORM1 + 5#10MA\r\n");
        vPut("SYSTEM/formula.map", "1,ABC\r\n");
        if (bPublished) vPut("SYSTEM/formmap.txt", "");
        ASSERT_TRUE(bLoadFormulaStoreOf(0));
    }
    // The store is reached through free functions, not through the fixture, so it is released here
    // before the next test loads its own.
    void TearDown() override {
        vReleaseFormulaStore();
        ScreenFixture::TearDown();
    }
    // Binary mode keeps the \r\n as written, and the temporary stream closes at the end of the
    // statement, so a load that follows sees the whole file.
    void vPut(const std::string& sRel, const std::string& s) {
        std::ofstream(m_root / sRel, std::ios::binary) << s;
    }
    std::string sGet(const std::string& sRel) {
        std::ifstream in(m_root / sRel, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    // All keys are queued before the list opens. The parameter iCount hides the fixture's pixel
    // counter of the same name.
    int iRun(const std::vector<int>& vKeys, int iCount) {
        for (int k : vKeys) vKey(k);
        return iChooseFormula(0, 40, 1023, 700, 1, iCount);
    }
};

struct T_ListCase {
    const char* pszName;
    bool bPublished;
    int iCount;
    std::vector<int> vKeys;
    int iResult;
};

class FsFormulaListLeave : public FsFormulaListScreen, public ::testing::WithParamInterface<T_ListCase> {};

TEST_P(FsFormulaListLeave, KeysGiveTheResult) {
    const T_ListCase& c = GetParam();
    vStore(c.bPublished);
    EXPECT_EQ(iRun(c.vKeys, c.iCount), c.iResult) << c.pszName;
}

const int kF3 = KEY_F3, kF4 = KEY_F4, kF5 = KEY_F5, kE = KEY_ENTER, kDn = KEY_DOWN, kEnd = KEY_END;

// A typed number takes one Enter to go there and a second to choose: 4, 2, Enter, Enter gives 42 -
// 1 = 41. A refused number still uses up its Enter, so the second one returns the old cursor.
INSTANTIATE_TEST_SUITE_P(
    Cases, FsFormulaListLeave,
    ::testing::Values(T_ListCase{"F3", false, 100, {kF3}, -2}, T_ListCase{"AltF3", false, 100, {KEY_ALT | kF3}, -3},
                      T_ListCase{"F4", false, 100, {kF4}, -4}, T_ListCase{"F5", false, 100, {kF5}, -5},
                      T_ListCase{"Esc", false, 100, {KEY_ESC}, -1}, T_ListCase{"Close", false, 100, {KEY_CLOSING}, -1},
                      T_ListCase{"CountZeroAtOnce", false, 0, {}, -1}, T_ListCase{"CountNegative", false, -3, {}, -1},
                      T_ListCase{"Down", false, 100, {kDn, kDn, kE}, 2},
                      T_ListCase{"EndWithoutPublished", false, 100, {kEnd, kE}, 99},
                      T_ListCase{"EndOfThree", false, 3, {kDn, kDn, kDn, kDn, kE}, 2},
                      T_ListCase{"TypedNumber", false, 100, {'4', '2', kE, kE}, 41},
                      T_ListCase{"TypedZeroLeavesTheCursor", false, 100, {kDn, '0', kE, kE}, 1},
                      T_ListCase{"Typed150LeavesTheCursor", false, 100, {kDn, '1', '5', '0', kE, kE}, 1},
                      T_ListCase{"TypedFiveOfThreeLeavesTheCursor", false, 3, {'5', kE, kE}, 0},
                      T_ListCase{"PublishedOpensAt101", true, 100, {kE}, 100},
                      T_ListCase{"PublishedEndAlternates", true, 100, {kEnd, kE}, 199},
                      T_ListCase{"PublishedEndTwice", true, 100, {kEnd, kEnd, kE}, 99},
                      T_ListCase{"PublishedNotOfferedBelowAHundred", true, 99, {kE}, 0}),
    [](const ::testing::TestParamInfo<T_ListCase>& i) { return std::string(i.param.pszName); });

TEST_F(FsFormulaListScreen, DelRemovesAnOwnNameOnly) {
    vStore(true);
    vPut("SYSTEM/formmap.txt", "");
    // With a published set the list opens at entry 101, so HOME is needed to reach own formula 1.
    EXPECT_EQ(iRun({KEY_HOME, KEY_DEL, kE}, 100), 0);
    EXPECT_FALSE(pFormulaNames()->bHasName(1));
    pPublishedFormulas()->bSetName(101, "PUB");
    EXPECT_EQ(iRun({KEY_DEL, kE}, 100), 100);
    EXPECT_TRUE(pPublishedFormulas()->bHasName(101));
}

TEST_F(FsFormulaListScreen, HostileNamesAndLongLinesAreShownAsData) {
    vStore(true);
    pPublishedFormulas()->bSetName(101, "%s%n");
    pPublishedFormulas()->bSetText(101, "D 1 %s%n%s > C");
    // The explicit length keeps the lone lead byte of a two-byte character as the last byte of the
    // name.
    pPublishedFormulas()->bSetName(102, std::string("AB\xa4", 3)); // cut inside a character
    pPublishedFormulas()->bSetText(102, "D 1 " + std::string(600, '9'));
    ASSERT_TRUE(bWriteFormulaLine("D 1 " + std::string(600, 'C') + " > O", 5, 1));
    class C_Quiet : public I_FsErrorSink {
    public:
        void vReport(const std::string& s) override { m_vTexts.push_back(s); }
        std::vector<std::string> m_vTexts;
    } tQuiet;
    I_FsErrorSink* pOld = pSetFsErrorSink(&tQuiet);
    EXPECT_EQ(iRun({kDn, kE}, 100), 101);
    EXPECT_EQ(iRun({KEY_HOME, kE}, 100), 0);
    // The old sink goes back before tQuiet leaves scope, or the global pointer would dangle.
    pSetFsErrorSink(pOld);
    for (const std::string& t : tQuiet.m_vTexts) EXPECT_LE(t.size(), 79u);
}

TEST_F(FsFormulaListScreen, F12NamesAnOwnEntryWhenAllAreOffered) {
    vStore(false);
    // The % is dropped from the typed name; the first Enter ends the naming and the second chooses
    // formula 2, result 1.
    EXPECT_EQ(iRun({kDn, KEY_F12, 'X', '9', '%', 'Z', kE, kE}, 100), 1);
    EXPECT_EQ(pFormulaNames()->szPaddedName(2), "X9Z    ");
    EXPECT_EQ(iRun({kDn, KEY_F12, kE}, 3), 1) << "F12 does nothing below a count of 100";
    EXPECT_EQ(pFormulaNames()->szPaddedName(2), "X9Z    ");
    // ESC here ends the naming only: the list stays open and Enter still chooses entry 2.
    EXPECT_EQ(iRun({kDn, kDn, KEY_F12, KEY_ESC, kE}, 100), 2);
    EXPECT_FALSE(pFormulaNames()->bHasName(3));
}

TEST_F(FsFormulaListScreen, F10WarnsForASecondThenPublishesOnYes) {
    vStore(false);
    // Cleared so that the sleep found below comes from this run.
    m_host.m_log.clear();
    EXPECT_EQ(iRun({KEY_F10, 'Q', 'N', kE}, 100), 0);
    EXPECT_NE(m_host.m_log.find("sleep1000;"), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(m_root / "SYSTEM/formmap.txt"));
    EXPECT_EQ(iRun({KEY_F10, 'Y', kEnd, kE}, 100), 199) << "after publishing the list offers the published set";
    EXPECT_EQ(iRun({kE}, 100), 100);
    EXPECT_TRUE(std::filesystem::exists(m_root / "SYSTEM/formmap.txt"));
    std::string sText;
    // Own formula 2 is published under 100 + 2 = 102.
    EXPECT_TRUE(pPublishedFormulas()->bGetText(102, sText));
    EXPECT_EQ(sText, "D 1 ( ( C ) )");
    EXPECT_EQ(iRun({KEY_F10, kE}, 3), 0) << "F10 does nothing below a count of 100";
}

TEST_F(FsFormulaListScreen, RowsAreDrawnInTheirColours) {
    vStore(false);
    vKey(KEY_ESC);
    bool bSeen = false;
    // The hook runs while the list waits, when its rows are already drawn; bSeen limits the checks
    // to the first wait.
    m_host.m_fnOnSleep = [&] {
        if (bSeen) return;
        bSeen = true;
        const int f = iGetFontSize();
        // Row 2, formula 2: "< 日線 >" in 12, then "(" in 14, "(" in 11, "收" in 10.
        int y = 40 + f;
        EXPECT_GT(iCount(0, y, 6 * f, y + f, 15), 0) << "own label";
        EXPECT_GT(iCount(9 * f / 2, y, 9 * f / 2 + 4 * f, y + f, 12), 0) << "period label";
        EXPECT_GT(iCount(0, 40, 6 * f, 40 + f, 11), 0) << "the cursor's label highlighted";
        // The formula text starts 9.5 font sizes from the left, after the label column of 4.5 and
        // 5 for the period label with its gap.
        int x = 9 * f / 2 + 5 * f;
        EXPECT_GT(iCount(x, y, x + f / 2, y + f, 14), 0);
        x += f;
        EXPECT_GT(iCount(x, y, x + f / 2, y + f, 11), 0);
        x += f;
        EXPECT_GT(iCount(x, y, x + f, y + f, 10), 0);
        bSaveOffScreenPng(*m_pScreen, N_TestSupport::sTestOutputFolder() + "fs_formula_list.png");
    };
    EXPECT_EQ(iChooseFormula(0, 40, 1023, 700, 1, 100), -1);
    // The hook captures the local bSeen by reference, so it must not outlive this test.
    m_host.m_fnOnSleep = nullptr;
    EXPECT_TRUE(bSeen);
}

} // namespace
