// Chart definitions: the load table over small ".cht" fixtures, the
// preference entries of usrChart.cfg, the group files that references
// resolve to (and the names that must not reach outside the formula
// folders), the writers read back, and a shipped file updated in place.
#include "chart/user/CustomChartDef.h"

#include "support/TempRootFolder.h"

#include "formula/FmaGroup.h"
#include "foundation/XmlDocument.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

namespace {

// Gives a native path with forward slashes, while most other tests hand bLoad a program path with
// backslashes. Both forms have to load.
std::string sFixture(const std::string& sName) { return std::string(TQ_TEST_DATA_DIR) + "/cht/" + sName; }

// Binary mode keeps CR LF pairs as they are on disk, which the byte-for-byte checks rely on. A
// file that cannot be opened reads as "(none)", so it cannot be mistaken for an empty one.
std::string sReadNative(const std::string& sPath) {
    std::ifstream in(sPath, std::ios::binary);
    return in ? std::string(std::istreambuf_iterator<char>(in), {}) : std::string("(none)");
}

// Gives every test its own temporary root and a clock that stands still. Program paths such as
// "userfma\\cht\\x.cht" resolve below that root, so a test has to create the files it wants found.
class CustomChartDef : public ::testing::Test, protected C_TempRootFolder {
protected:
    // The one-digit hour, minute and second are deliberate test values: a stamp written now must
    // read "2026/12/29 09:05:07", which shows the zero padding as well as the source of the time.
    void SetUp() override {
        vMakeRoot();
        m_clock.m_tLocal = N_Platform::T_LocalTime{2026, 12, 29, 9, 5, 7, 0, 2};
        N_Platform::vSetClock(&m_clock);
    }
    // The platform layer holds a bare pointer to m_clock, a member of this fixture. It has to be
    // cleared here, before the fixture is destroyed, or later time calls would go through a
    // dangling pointer.
    void TearDown() override {
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }
    // A group file with one function of that display text, as a program path.
    void vPutGroup(const std::string& sWinPath, const std::string& sFunction, const std::string& sPet) {
        // The group is saved through a native path, so the program path is converted first and the
        // missing folders are created from the converted form.
        const std::string sNative = N_Platform::sNativePath(sWinPath);
        std::filesystem::create_directories(std::filesystem::path(sNative).parent_path());
        CFmaGroup g;
        g.vSetGroupName("G");
        TFmaHeader h;
        // szName is what a reference's function is looked up by; szPetName comes back as its
        // display text. Giving the same function a different display text in each file lets a test
        // tell which file was read.
        vCopyFmaName(h.szName, 31, sFunction);
        vCopyFmaName(h.szPetName, 32, sPet);
        // An ASSERT in a helper returns from the helper alone, so after a failure here the calling
        // test still runs on without its group file.
        ASSERT_TRUE(g.bAddFormula(h, {TNode::tNumber(1)}, {}, ""));
        ASSERT_TRUE(g.bSaveFile(sNative));
    }
    N_Platform::C_ManualClock m_clock;
};

// One row of the load table. When bLoads is false the numbers after it are not compared. fnMore is
// for checks that fit one fixture only, and an empty one is skipped.
struct T_LoadCase {
    const char* pszFile;
    bool bLoads;
    int iMin, iMax, iDefault;
    size_t nViewLines, nViewConditions;
    uint8_t cK;
    int iBar, iShift;
    std::function<void(const C_CustomChartDef&)> fnMore;
};

// CustomChartDef already brings in ::testing::Test, so the parameter is added through
// WithParamInterface; TestWithParam would bring in a second Test base.
class CustomChartLoad : public CustomChartDef, public ::testing::WithParamInterface<T_LoadCase> {};

TEST_P(CustomChartLoad, ReadsTheCountsTheViewAndTheFields) {
    const T_LoadCase& c = GetParam();
    C_CustomChartDef def;
    // An ASSERT, because a wrong load result would make every later comparison meaningless.
    ASSERT_EQ(def.bLoad(sFixture(c.pszFile)), c.bLoads);
    if (!c.bLoads) {
        EXPECT_EQ(def.sPath(), "") << "a failed load clears the path";
        return;
    }
    const T_CustomChartSetting& s = def.tSetting();
    EXPECT_EQ(s.iMinFormulaNo, c.iMin);
    EXPECT_EQ(s.iMaxFormulaNo, c.iMax);
    EXPECT_EQ(s.iDefaultFormulaNo, c.iDefault);
    // Has to stop the test on null, as the pointer is dereferenced on the next line.
    ASSERT_NE(def.pView(), nullptr);
    const T_CustomChartView& v = *def.pView();
    EXPECT_EQ(v.vLines.size(), c.nViewLines);
    EXPECT_EQ(v.vConditions.size(), c.nViewConditions);
    // One reference per shown line and condition. The sum holds for these fixtures; a condition
    // whose trace is on adds a further reference, as a later test shows with 1 line + 1 condition
    // + 1 trace = 3.
    EXPECT_EQ(v.vRefs.size(), c.nViewLines + c.nViewConditions);
    EXPECT_EQ(v.cKOverlap, c.cK);
    EXPECT_EQ(v.iBarFormula, c.iBar);
    EXPECT_EQ(v.iShiftDay, c.iShift);
    if (c.fnMore) c.fnMore(def);
}

// The numbers are minimum, maximum and default formula number, view lines, view conditions,
// overlap, bar formula and shift. In the rows that load, the view has as many lines as the default
// number says: three_lines.cht shows 3 of 3, default_02.cht 0 of 2.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CustomChartLoad,
    ::testing::Values(
        T_LoadCase{"only_setting.cht", false, 0, 0, 0, 0, 0, 0, 255, 0, {}},
        T_LoadCase{"one_condition.cht", true, 0, 0, 0, 0, 1, 0, 255, 0,
                   [](const C_CustomChartDef& d) {
                       const T_ChartCondition& c = d.vConditions()[0];
                       EXPECT_EQ(c.iPosition, 1);
                       EXPECT_EQ(c.nColor, 4);
                       EXPECT_EQ(c.sSign, "B");
                       EXPECT_EQ(c.sTraceColor, "") << "absent attributes read as empty texts";
                       EXPECT_EQ(d.tSetting().sName, C_CustomChartDef::kNamePlaceholder);
                   }},
        T_LoadCase{"three_lines.cht", true, 0, 3, 3, 3, 0, 0, 255, 0,
                   [](const C_CustomChartDef& d) {
                       EXPECT_EQ(d.tSetting().sName, "003");
                       EXPECT_EQ(d.tSetting().sCName, "three");
                       EXPECT_EQ(d.vLines()[0].nColor, 14);
                       EXPECT_EQ(d.vLines()[0].nUpColor, 6) << "missing upcolor is BROWN";
                       EXPECT_EQ(d.vLines()[0].nDownColor, 7);
                   }},
        T_LoadCase{"max_zero.cht", true, 0, 5, 5, 5, 0, 0, 255, 0, {}},
        T_LoadCase{"no_setting.cht", true, 0, 2, 0, 0, 1, 0, 255, 0, {}},
        T_LoadCase{"default_02.cht", true, 0, 2, 0, 0, 0, 0, 255, 0, {}},
        T_LoadCase{"default_02_min1.cht", true, 1, 2, 2, 2, 0, 0, 255, 0, {}},
        T_LoadCase{"barchart1.cht", true, 0, 3, 3, 3, 0, 0, 255, 0,
                   [](const C_CustomChartDef& d) {
                       // The bar formula is delivered as a line effect on the line it names, and
                       // the number itself then reads 255, in the setting as well as in the view.
                       EXPECT_EQ(d.pView()->vLines[1].sLineEffect, "BARline");
                       EXPECT_EQ(d.pView()->vLines[0].sLineEffect, "");
                       EXPECT_EQ(d.tSetting().iBarFormula, 255);
                   }},
        T_LoadCase{"koverlap_upper.cht", true, 0, 1, 1, 1, 0, 0, 255, 0,
                   [](const C_CustomChartDef& d) { EXPECT_EQ(d.tSetting().cKOverlap, 0); }},
        T_LoadCase{"attr_defaults.cht", true, 0, 1, 0, 0, 0, 0, 255, 0,
                   [](const C_CustomChartDef& d) {
                       // The definition keeps all lines of the file even when the view shows none:
                       // this row expects 0 view lines, yet vLines()[0] exists.
                       const T_FormulaLine& l = d.vLines()[0];
                       EXPECT_EQ(l.nColor, 9) << "colour names ignore case";
                       EXPECT_EQ(l.nLineWidth, 1);
                       EXPECT_EQ(l.nLineStyle, 0);
                       double ad[4] = {};
                       EXPECT_EQ(l.tRef.iParseParameters(ad, 4), 1);
                       EXPECT_EQ(ad[0], 5);
                   }},
        T_LoadCase{"cut_short.cht", false, 0, 0, 0, 0, 0, 0, 255, 0, {}},
        T_LoadCase{"empty_function.cht", false, 0, 0, 0, 0, 0, 0, 255, 0, {}}));

TEST_F(CustomChartDef, ParsesParametersUpToAnEmptyPiece) {
    struct T_Case {
        const char* psz;
        int n;
        int iWant;
    };
    // Reading stops at the first empty piece or after n numbers, and the count read is returned.
    // "5,20," gives 2 because the piece after the last comma is empty, "5,,20" gives 1, and ",5"
    // gives 0. "12,26,9," with room for 2 gives 2. A last piece without a comma, as in "0.5",
    // still counts.
    for (const T_Case& c : {T_Case{"", 8, 0}, T_Case{"5,20,", 8, 2}, T_Case{"5,,20", 8, 1}, T_Case{"12,26,9,", 2, 2},
                            T_Case{"0.5", 8, 1}, T_Case{",5", 8, 0}}) {
        T_FormulaRef r;
        r.sParameter = c.psz;
        double ad[8] = {};
        EXPECT_EQ(r.iParseParameters(ad, c.n), c.iWant) << c.psz;
    }
}

TEST_F(CustomChartDef, PathsNamesAndStrictNumbers) {
    // The results are optionals, and "(none)" stands for no value. That separates "csm001.", whose
    // extension is empty, from "csm001", which has none. A dot in a folder name, as in
    // "a.b\\csm001", does not start an extension, nor does a dot that begins the file name.
    EXPECT_EQ(C_CustomChartDef::oGetExtension("userfma\\cht\\csm001.cht").value_or("(none)"), "cht");
    EXPECT_EQ(C_CustomChartDef::oGetExtension("a.b\\csm001").value_or("(none)"), "(none)");
    EXPECT_EQ(C_CustomChartDef::oGetExtension("csm001.").value_or("(none)"), "");
    EXPECT_EQ(C_CustomChartDef::oGetExtension(".cht").value_or("(none)"), "(none)");
    EXPECT_EQ(C_CustomChartDef::oGetFileName("formula\\cht\\x.cht").value_or("(none)"), "x.cht");
    EXPECT_EQ(C_CustomChartDef::oGetFileName("x.cht").value_or("(none)"), "x.cht");
    EXPECT_EQ(C_CustomChartDef::oGetFileName("formula\\").value_or("(none)"), "(none)");
    for (const char* psz : {"userfma\\cht\\csm001", "userfma\\cht\\csm001.", "csm001.txt"}) {
        C_CustomChartDef def;
        EXPECT_FALSE(def.bLoad(psz)) << psz;
    }
    struct T_Num {
        const char* psz;
        bool bOk;
        int i;
    };
    // Only the plain decimal form passes: a leading zero, a plus sign, blanks on either side and
    // empty text all fail. 99999999999 fails because it exceeds the int32 maximum of 2147483647.
    for (const T_Num& c : {T_Num{"0", true, 0}, T_Num{"12", true, 12}, T_Num{"-3", true, -3}, T_Num{"02", false, 0},
                           T_Num{"+2", false, 0}, T_Num{" 2", false, 0}, T_Num{"2 ", false, 0}, T_Num{"", false, 0},
                           T_Num{"99999999999", false, 0}}) {
        // Starts at 0, which is also what the failing rows expect, so a failed parse must not
        // leave a half-read number such as the 2 of "2 " behind.
        int32_t i = 0;
        EXPECT_EQ(C_CustomChartDef::bParseStrictInt(c.psz, i), c.bOk) << c.psz;
        EXPECT_EQ(i, c.i) << c.psz;
    }
    EXPECT_EQ(C_CustomChartDef::iColorFromName("PINK"), 15);
    EXPECT_EQ(C_CustomChartDef::iColorFromName(""), 15);
    EXPECT_STREQ(C_CustomChartDef::pszColorName(16), "WHITE");
    EXPECT_EQ(C_CustomChartDef::iLineStyleFromName("點線"), 1);
    EXPECT_STREQ(C_CustomChartDef::pszLineStyleName(7), "虛線");
}

TEST_F(CustomChartDef, GroupFilesResolveInTheFormulaFoldersOnly) {
    // GRP exists in both folders with different display texts; getting this one back proves that
    // userfma is searched before formula.
    vPutGroup("userfma\\GRP.fma", "MA", "均線");
    vPutGroup("formula\\SHIP.fma", "MA", "出貨");
    vPutGroup("formula\\GRP.fma", "MA", "不用");
    // This file and the next one really exist. If a name with a separator were followed, its
    // display text would turn up in the result, so the refusals below do not pass merely because
    // nothing is there.
    vPutGroup("x.fma", "MA", "外面");
    vPutGroup("userfma\\a\\b.fma", "MA", "外面");
    C_CustomChartDef def;
    struct T_Case {
        const char* pszGroup;
        const char* pszPathBefore;
        const char* pszPath;
        const char* pszDisplay;
    };
    // A group found in neither folder keeps the path the reference came with and takes its display
    // text from that file. A name with a slash, backslash or colon loses even a path it had:
    // "..\\x" comes with SHIP.fma and ends with an empty path. Without a path, the display text is
    // the function name.
    for (const T_Case& c : {T_Case{"GRP", "", ".\\userfma\\GRP.fma", "均線"},
                            T_Case{"SHIP", "", ".\\formula\\SHIP.fma", "出貨"},
                            T_Case{"NONE", ".\\formula\\SHIP.fma", ".\\formula\\SHIP.fma", "出貨"},
                            T_Case{"NONE", "", "", "MA"},
                            T_Case{"..\\x", ".\\formula\\SHIP.fma", "", "MA"},
                            T_Case{"a/b", "", "", "MA"},
                            T_Case{"a\\b", "", "", "MA"},
                            T_Case{"c:x", "", "", "MA"}}) {
        SCOPED_TRACE(c.pszGroup);
        T_FormulaRef r;
        // sPath is input as well as output: what it holds before the call is the fallback for a
        // missing group.
        r.sPath = c.pszPathBefore;
        def.vResolveFormulaRef(r, c.pszGroup, "MA");
        EXPECT_EQ(r.sGroup, c.pszGroup);
        EXPECT_EQ(r.sPath, c.pszPath);
        EXPECT_EQ(r.sDisplay, c.pszDisplay);
    }
}

TEST_F(CustomChartDef, AFormulaWhoseGroupIsMissingCarriesThePathReadBefore) {
    vPutGroup("userfma\\GRP.fma", "MA", "均線");
    // The order of the formulas is the point: a missing group first, with nothing to inherit, then
    // a found one, then the same missing name again, and last a name with a separator. vWrite
    // takes forward slashes below the root, bLoad the program path of the same file.
    vWrite("userfma/cht/carry.cht",
           "<CustomChart><FormulaGroup><Formula group=\"NOPE\" function=\"MA\"/>"
           "<Formula group=\"GRP\" function=\"MA\"/><Formula group=\"NOPE\" function=\"MA\"/>"
           "<Formula group=\"..\\x\" function=\"MA\"/></FormulaGroup></CustomChart>");
    C_CustomChartDef def;
    ASSERT_TRUE(def.bLoad("userfma\\cht\\carry.cht"));
    ASSERT_EQ(def.vLines().size(), 4u);
    EXPECT_EQ(def.vLines()[0].tRef.sPath, "");
    EXPECT_EQ(def.vLines()[1].tRef.sPath, ".\\userfma\\GRP.fma");
    EXPECT_EQ(def.vLines()[2].tRef.sPath, ".\\userfma\\GRP.fma");
    EXPECT_EQ(def.vLines()[2].tRef.sDisplay, "均線");
    EXPECT_EQ(def.vLines()[3].tRef.sPath, "") << "a name with a separator never takes a path";
}

// A definition of two lines and one condition, and a preference document
// with an entry for its file and the period "D_1".
constexpr const char* kTwoLines =
    "<CustomChart><FormulaGroup><Formula group=\"G\" function=\"A\" color=\"RED\" suffix=\"s0\"/>"
    "<Formula group=\"G\" function=\"B\" color=\"GREEN\" suffix=\"s1\"/></FormulaGroup>"
    "<ConditionGroup><Condition group=\"G\" function=\"C\" position=\"up\" trace=\"ON\" TraceGroup=\"G\" "
    "TraceFunction=\"T\"/></ConditionGroup><Setting><KChartOverlap option=\"y\"/>%s</Setting></CustomChart>";

// The template is a printf format with a single %s inside Setting, so a percent sign added to it
// would have to be doubled. A result over 1023 bytes would be cut, leaving XML that is not closed.
std::string sWithStamp(const char* pszStamp) {
    char sz[1024];
    std::snprintf(sz, sizeof sz, kTwoLines, pszStamp);
    return sz;
}

TEST_F(CustomChartDef, APreferenceEntryOverridesOnlyWhenItsDateIsCurrent) {
    // Entries are found by file name first and period second. This one has four formulas against
    // the definition's two, so it tests overriding lines and adding them.
    const std::string sEntry =
        "<Preference><two.cht><D_1><Formula color=\"BLUE\"/><Formula color=\"CYAN\" parameter=\"9,\"/>"
        "<Formula color=\"LIGHTRED\"/><Formula color=\"YELLOW\"/><Condition color=\"WHITE\" position=\"down\"/>"
        "<BarChart formulaNo=\"2\"/><KChartOverlap option=\"n\"/><ShiftDay option=\"3\"/>"
        "<LastModify Date=\"2026/12/01 10:00:00\"/></D_1></two.cht></Preference>";
    struct T_Case {
        const char* pszName;
        const char* pszSetting;  // inside Setting
        const char* pszPeriod;
        bool bApplies;
    };
    // The dates have to match exactly; one second of difference drops the whole entry. A
    // definition without a LastModify accepts the entry whatever its date.
    for (const T_Case& c : {T_Case{"same date", "<LastModify Date=\"2026/12/01 10:00:00\"/>", "D_1", true},
                            T_Case{"one second off", "<LastModify Date=\"2026/12/01 10:00:01\"/>", "D_1", false},
                            T_Case{"no LastModify", "", "D_1", true},
                            T_Case{"other period", "", "D_5", false},
                            T_Case{"no period", "", "", false}}) {
        SCOPED_TRACE(c.pszName);
        vWrite("two.cht", sWithStamp(c.pszSetting));
        // Declared before def, so it is destroyed after it. The definition keeps using the
        // document it was loaded with, as saving and vWritePreference later change it without
        // being handed it again.
        C_XmlDocument pref;
        ASSERT_TRUE(pref.bParseText(sEntry));
        C_CustomChartDef def;
        ASSERT_TRUE(def.bLoad("two.cht", c.pszPeriod, &pref));
        const T_CustomChartView& v = *def.pView();
        EXPECT_EQ(pref.sGetText(), sEntry) << "loading never changes the document";
        if (!c.bApplies) {
            // With the entry ignored, the view is the definition's own: two lines, and the overlap
            // on from option "y".
            EXPECT_EQ(v.vLines.size(), 2u);
            EXPECT_EQ(v.cKOverlap, 1);
            continue;
        }
        ASSERT_EQ(v.vLines.size(), 4u);
        EXPECT_EQ(v.vLines[0].nColor, 1);
        EXPECT_EQ(v.vLines[1].tRef.sParameter, "9,");
        // The fourth formula carries nothing but a colour, so its function and suffix come from
        // the definition's second and last line.
        EXPECT_EQ(v.vLines[3].tRef.sFunction, "B") << "lines past the definition's are based on its last";
        EXPECT_EQ(v.vLines[3].sSuffix, "s1");
        // Formula numbers count from 0, so formulaNo 2 marks the third line; the number is then
        // reset to 255.
        EXPECT_EQ(v.vLines[2].sLineEffect, "BARline");
        EXPECT_EQ(v.iBarFormula, 255);
        EXPECT_EQ(v.cKOverlap, 0);
        EXPECT_EQ(v.iShiftDay, 3);
        ASSERT_EQ(v.vConditions.size(), 1u);
        EXPECT_EQ(v.vConditions[0].iPosition, -1);
        EXPECT_EQ(v.vConditions[0].sTrace, "") << "taken from the entry";
        // The definition has trace="ON", which would have made it six. A condition in the entry
        // replaces that attribute even when it does not mention it.
        EXPECT_EQ(v.vRefs.size(), 5u) << "four lines and the condition; its trace is off in the entry";
    }
}

TEST_F(CustomChartDef, APreferenceCannotTurnTheOverlapOnAndTracesAddSeries) {
    // Finds the y of option="y" in the overlap element and turns that one character into n. Both
    // calls build the same text, so the position found in one is valid in the other.
    vWrite("two.cht", sWithStamp("").replace(sWithStamp("").find("y\"/>"), 1, "n"));
    C_XmlDocument pref;
    ASSERT_TRUE(pref.bParseText("<Preference><two.cht><D_1><Formula/><Condition trace=\"on\"/>"
                                "<KChartOverlap option=\"y\"/></D_1></two.cht></Preference>"));
    C_CustomChartDef def;
    ASSERT_TRUE(def.bLoad("two.cht", "D_1", &pref));
    // The overlap shows when both the definition and the entry allow it; an entry can switch it
    // off but not on.
    EXPECT_EQ(def.pView()->cKOverlap, 0);
    ASSERT_EQ(def.pView()->vRefs.size(), 3u);
    // The entry turns the trace on, while the traced function T comes from the definition. It is
    // the third reference, after the line and the condition.
    EXPECT_EQ(def.pView()->vRefs[2].sFunction, "T");
}

TEST_F(CustomChartDef, ANewDefinitionIsWrittenAsCsmAndReadsBackEqual) {
    vWrite("two.cht", sWithStamp("<ShiftDay option=\"2\"/>"));
    C_CustomChartDef src;
    ASSERT_TRUE(src.bLoad("two.cht"));
    // A copy, since pView() gives read access only. The changes reach the file through vSave, not
    // through src.
    T_CustomChartView view = *src.pView();
    view.vLines[0].nLineStyle = 2;
    view.vLines[0].nLineWidth = 3;
    view.vLines[0].fInvert = 7.9f;
    view.vLines[1].tRef.sParameter = "12,26,";
    view.iBarFormula = 1;
    view.cKOverlap = 0;

    C_CustomChartDef def;
    // Has to come before vSave: def was never loaded and has no path, so the file name is built
    // from this name, "007" giving csm007.cht. The two blanks in the second text check that runs
    // of spaces survive the round trip.
    def.vSetChartName("007", "自  7");
    def.vSave(view);
    ASSERT_TRUE(def.bSaved());
    EXPECT_EQ(def.sPath(), ".\\userfma\\cht\\csm007.cht");
    const std::string sText = sReadNative(sAt("userfma/cht/csm007.cht"));
    // rfind with position 0 can match at the start only, so this tests how the file begins.
    EXPECT_EQ(sText.rfind("<?xml version=\"1.0\" ?>\r\n<CustomChart>", 0), 0u) << sText;
    EXPECT_NE(sText.find("<LastModify Date=\"2026/12/29 09:05:07\"/>"), std::string::npos) << sText;
    EXPECT_NE(sText.find("<BarChart formulaNo=\"1\"/>"), std::string::npos) << sText;
    EXPECT_NE(sText.find("<ShiftDay option=\"2\"/>"), std::string::npos) << sText;

    // Reads with a fresh object, so the comparisons see what is on disk and not what def still
    // holds.
    C_CustomChartDef back;
    ASSERT_TRUE(back.bLoad(def.sPath()));
    EXPECT_EQ(back.tSetting().sName, "007");
    EXPECT_EQ(back.tSetting().sCName, "自  7");
    ASSERT_EQ(back.vLines().size(), 2u);
    T_FormulaLine want0 = view.vLines[0];
    // The fraction is cut off, not rounded: 7.9 comes back as 7.
    want0.fInvert = 7;  // written as its whole part
    EXPECT_EQ(back.vLines()[0], want0);
    EXPECT_EQ(back.vLines()[1], view.vLines[1]);
    EXPECT_EQ(back.vConditions(), view.vConditions);
    EXPECT_EQ(back.pView()->vLines[1].sLineEffect, "BARline");
    EXPECT_EQ(back.pView()->iShiftDay, 2);
}

TEST_F(CustomChartDef, NothingIsWrittenWithoutANameOrForAnEmptyNewView) {
    C_CustomChartDef def;
    def.vSetChartName("", "");
    T_CustomChartView v;
    // The view has a line, so the missing name is the sole reason that nothing is written. The
    // second save below turns this around: a name, but an empty view.
    v.vLines.resize(1);
    def.vSave(v);
    EXPECT_FALSE(def.bSaved());
    EXPECT_EQ(def.sPath(), "");
    def.vSetChartName("009", "n");
    def.vSave(T_CustomChartView{});
    EXPECT_FALSE(def.bSaved());
    EXPECT_FALSE(std::filesystem::exists(sAt("userfma/cht/csm009.cht")));
}

TEST_F(CustomChartDef, AShippedFileUpdatedInPlaceKeepsItsOtherSettingsByteForByte) {
    // These are settings a view does not carry, so saving one must leave them alone. The last has
    // an escaped ampersand, which would show a double or missing escape if the text were written
    // anew.
    const std::string sKept[] = {
        "<ChartName name=\"ship\" cname=\"Shipped one\"/>", "<ShowIndexText option=\"n\"/>",
        "<ShowParameter option=\"n\"/>", "<MinFormulaNo option=\"1\"/>", "<MaxFormulaNo option=\"2\"/>",
        "<DefaultFormulaNo option=\"2\"/>", "<UserDefineSign option=\"X,Y\"/>",
        "<IndexComment option=\"crossing &amp; more\"/>"};
    std::string sSetting;
    for (const std::string& s : sKept) sSetting += "\r\n    " + s;
    const std::string sFile = "<?xml version=\"1.0\" ?>\r\n<CustomChart>\r\n  <FormulaGroup>\r\n    <Formula group=\"G\" "
                              "function=\"A\"/>\r\n    <Formula group=\"G\" function=\"B\"/>\r\n  </FormulaGroup>\r\n"
                              "  <Setting>" + sSetting + "\r\n    <BarChart formulaNo=\"1\"/>\r\n"
                              "    <ShiftDay option=\"4\"/>\r\n    <LastModify Date=\"2020/01/01 00:00:00\"/>\r\n"
                              "  </Setting>\r\n</CustomChart>\r\n";
    vWrite("formula/cht/ship.cht", sFile);
    C_XmlDocument pref;
    // The entry for ship.cht has two periods, and one is loaded. Saving must drop the entry with
    // both, and leave that of other.cht.
    ASSERT_TRUE(pref.bParseText("<Preference><other.cht><D_1/></other.cht><ship.cht><D_1><Formula/></D_1><W_1/>"
                                "</ship.cht></Preference>"));
    C_CustomChartDef def;
    // Loading gives def a path, and that is what makes vSave update this file in place instead of
    // creating a csm file under userfma.
    ASSERT_TRUE(def.bLoad(".\\formula\\cht\\ship.cht", "D_1", &pref));
    // A fresh view, not a copy of the loaded one, so it has no bar formula and a shift of 0. The
    // file's BarChart element must therefore disappear and its ShiftDay go from 4 to 0.
    T_CustomChartView view;
    view.vLines = def.vLines();
    view.vLines.pop_back();
    view.vConditions.resize(1);
    view.vConditions[0].tRef.sGroup = "G";
    view.vConditions[0].tRef.sFunction = "C";
    def.vSave(view);
    ASSERT_TRUE(def.bSaved());
    EXPECT_FALSE(std::filesystem::exists(sAt("userfma/cht")));
    const std::string sText = sReadNative(sAt("formula/cht/ship.cht"));
    for (const std::string& s : sKept) EXPECT_NE(sText.find(s), std::string::npos) << s << "\n" << sText;
    EXPECT_EQ(sText.find("BarChart"), std::string::npos) << "no bar formula: removed\n" << sText;
    EXPECT_NE(sText.find("<ShiftDay option=\"0\"/>"), std::string::npos) << sText;
    EXPECT_NE(sText.find("<LastModify Date=\"2026/12/29 09:05:07\"/>"), std::string::npos) << sText;
    EXPECT_NE(sText.find("<Condition group=\"G\" function=\"C\" color=\"BLACK\" parameter=\"\""), std::string::npos)
        << sText;
    EXPECT_EQ(pref.sGetText().find("ship.cht"), std::string::npos) << "the overrides are dropped\n" << pref.sGetText();
    EXPECT_NE(pref.sGetText().find("<other.cht>"), std::string::npos);
    EXPECT_EQ(def.tSetting().sLastModify, "2020/01/01 00:00:00") << "saving leaves the loaded settings";

    C_CustomChartDef back;
    ASSERT_TRUE(back.bLoad(".\\formula\\cht\\ship.cht"));
    EXPECT_EQ(back.vLines().size(), 1u);
    EXPECT_EQ(back.vConditions().size(), 1u);
    EXPECT_EQ(back.tSetting().sIndexComment, "crossing & more");
    EXPECT_EQ(back.tSetting().iMinFormulaNo, 1);
}

TEST_F(CustomChartDef, AFileThatDoesNotParseIsReplacedWholeAndADamagedLoadWritesNothing) {
    vWrite("userfma/cht/csm004.cht", "<CustomChart><FormulaGroup><Formula");
    C_CustomChartDef bad;
    EXPECT_FALSE(bad.bLoad("userfma\\cht\\csm004.cht"));
    // A failed load must leave the file's bytes alone, however damaged they are.
    EXPECT_EQ(sReadNative(sAt("userfma/cht/csm004.cht")), "<CustomChart><FormulaGroup><Formula");
    C_CustomChartDef def;
    // The name "004" leads to the same csm004.cht. Its content cannot be parsed, so there is
    // nothing to update in place and the file is written from scratch.
    def.vSetChartName("004", "four");
    T_CustomChartView v;
    // One condition and no lines is enough for a new definition to count as not empty.
    v.vConditions.resize(1);
    v.vConditions[0].tRef.sGroup = "G";
    v.vConditions[0].tRef.sFunction = "C";
    def.vSave(v);
    ASSERT_TRUE(def.bSaved());
    C_CustomChartDef back;
    ASSERT_TRUE(back.bLoad("userfma\\cht\\csm004.cht"));
    EXPECT_EQ(back.vConditions().size(), 1u);
    EXPECT_EQ(back.tSetting().sCName, "four");
}

TEST_F(CustomChartDef, WritingThePreferenceReplacesTheEntryAndStampsTheDefinitionsDate) {
    vWrite("two.cht", sWithStamp("<LastModify Date=\"2026/12/01 10:00:00\"/>"));
    C_XmlDocument pref;
    // Nothing but the XML declaration: there is no Preference element yet, so the first write has
    // to create it.
    pref.bParseText("<?xml version=\"1.0\" ?>\r\n");
    C_CustomChartDef def;
    ASSERT_TRUE(def.bLoad("two.cht", "D_1", &pref));
    T_CustomChartView v = *def.pView();
    // 12 is LIGHTRED. The second write uses 13, so the name LIGHTRED left in the text would mean
    // that the first entry was still there.
    v.vLines[0].nColor = 12;
    // Copies the definition's last line. The entry stores no group or function, so on loading a
    // third line takes its names from that last line; a copy of it is therefore restored in full.
    v.vLines.push_back(v.vLines[1]);
    v.vConditions[0].sSign = "買";
    def.vWritePreference(v);
    v.vLines[0].nColor = 13;
    def.vWritePreference(v);
    const std::string sText = pref.sGetText();
    EXPECT_EQ(sText.find("LIGHTRED"), std::string::npos) << "the older entry is gone\n" << sText;
    // The stamp is the definition's date, not the clock's 2026/12/29. An entry with any other date
    // would be ignored on the next load.
    EXPECT_NE(sText.find("<LastModify Date=\"2026/12/01 10:00:00\"/>"), std::string::npos) << sText;
    EXPECT_EQ(sText.find("group="), std::string::npos) << "names always come from the definition";

    C_CustomChartDef again;
    ASSERT_TRUE(again.bLoad("two.cht", "D_1", &pref));
    ASSERT_EQ(again.pView()->vLines.size(), 3u);
    EXPECT_EQ(again.pView()->vLines[0].nColor, 13);
    EXPECT_EQ(again.pView()->vConditions[0].sSign, "買");
    EXPECT_EQ(again.pView()->cKOverlap, 1);
}

}  // namespace
