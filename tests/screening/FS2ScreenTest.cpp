// Screen 322's model: FS2DISP.CFG read field by field, the groups, the
// reference texts, the period texts and the boxed menu's room.
#include "screening/FS2Screen.h"

#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

// Gives each test a data root of its own with the two folders the screen's model uses, so a
// configuration written by one test is not seen by the next.
class FS2ScreenModel : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        std::filesystem::create_directories(m_sRoot + "/SYSTEM");
        std::filesystem::create_directories(m_sRoot + "/USERFMA");
    }
    void TearDown() override {
        vRemoveRoot();
    }
    // Title and formula get the same text. snprintf cuts a text too long for its field and still
    // ends it with a NUL; the remaining fields keep their defaults.
    static T_FS2FormulaRef tNamed(const char* pszTitle, const char* pszGroup) {
        T_FS2FormulaRef r;
        std::snprintf(r.szTitle, sizeof r.szTitle, "%s", pszTitle);
        std::snprintf(r.szFormula, sizeof r.szFormula, "%s", pszTitle);
        std::snprintf(r.szGroup, sizeof r.szGroup, "%s", pszGroup);
        return r;
    }
};

}  // namespace

// Nothing in the inner block calls a write: the file appears when the screen object goes out of
// scope, so the block must close before the size is checked.
TEST_F(FS2ScreenModel, TheFileIsWrittenWholeAndReadBack) {
    {
        C_FS2Screen s;
        s.rGroup(3).iScope = kFS2ScopePotential;
        s.rGroup(3).iList = 2;
        s.rGroup(3).tSearch = tNamed("條件一", "_KIVCond");
        s.vNextGroup();
        s.vNextGroup();
    }
    // 2 bytes for the current group and 5 groups of 1233: 4 + 4 + 7 * 171 + 24 + 4 = 1233, and 2 +
    // 5 * 1233 = 6167.
    ASSERT_EQ(std::filesystem::file_size(m_sRoot + "/SYSTEM/FS2DISP.CFG"), 6167u);
    C_FS2Screen s;
    ASSERT_TRUE(s.bReadConfig());
    EXPECT_EQ(s.iCurrentGroup(), 2);
    // The unary plus makes a plain value, so the macro binds no reference to the field inside the
    // record.
    EXPECT_EQ(+s.rGroup(3).iScope, kFS2ScopePotential);
    EXPECT_EQ(+s.rGroup(3).iList, 2);
    EXPECT_STREQ(s.rGroup(3).tSearch.szTitle, "條件一");
    // Group 0 was not touched, so its default of -1 has to survive the round trip.
    EXPECT_EQ(+s.rGroup(0).iCategory, -1);
}

TEST_F(FS2ScreenModel, AFileCutAtAnyFieldKeepsWhatWasRead) {
    C_FS2Screen tFull;
    for (int g = 0; g < 5; ++g) {
        tFull.rGroup(g).iScope = kFS2ScopeOtc;
        // The values differ from the defaults, so a field that was not read can be told from one
        // that was.
        tFull.rGroup(g).iList = 4;
        for (int i = 0; i < 6; ++i) tFull.rGroup(g).atDisplay[i] = tNamed("項", "_KIVForm");
        tFull.rGroup(g).tSearch = tNamed("條", "_KIVCond");
    }
    tFull.vNextGroup();
    const std::string sBytes = tFull.sConfigBytes();
    // The field sizes of one group in file order: scope, a second number, six display items, the
    // condition, a block of 24 bytes and the list number.
    const size_t aFields[] = {4, 4, 171, 171, 171, 171, 171, 171, 171, 24, 4};
    std::vector<size_t> aCuts = {0, 1, 2};
    // Adds up the sizes to get the offset after each field: 6, 10, 181 and so on, up to 6167, the
    // whole file. The cuts 0, 1 and 2 cover the leading group number.
    for (size_t g = 0, at = 2; g < 5; ++g)
        for (size_t f : aFields) aCuts.push_back(at += f);
    for (size_t uCut : aCuts) {
        C_FS2Screen s;
        s.bParseConfig(sBytes.substr(0, uCut));
        // With fewer than two bytes there is no complete group number, and the screen stays at
        // group 0.
        EXPECT_EQ(s.iCurrentGroup(), uCut >= 2 ? 1 : 0) << uCut;
        // The last group's list number is the file's last field.
        EXPECT_EQ(+s.rGroup(4).iList, uCut == sBytes.size() ? 4 : 0) << uCut;
        // The first scope takes bytes 2 to 5, so it is complete from a cut at 6 onwards.
        const bool bScope0 = uCut >= 6;
        EXPECT_EQ(+s.rGroup(0).iScope, bScope0 ? kFS2ScopeOtc : kFS2ScopeAll) << uCut;
        // The condition follows the six items and ends at 2 + 8 + 1197 = 1207. A cut before that
        // leaves its title empty.
        const bool bCondition0 = uCut >= 2 + 8 + 7 * 171;
        EXPECT_STREQ(s.rGroup(0).tSearch.szTitle, bCondition0 ? "條" : "") << uCut;
    }
}

TEST_F(FS2ScreenModel, DamagedFieldsAreTerminatedAndBroughtIntoRange) {
    // Every number reads as 0x7f repeated, far out of range, and no text field contains a NUL.
    std::string s(kFS2DisplayFileSize, '\x7f');
    C_FS2Screen t;
    t.bParseConfig(s);
    EXPECT_EQ(t.iCurrentGroup(), 0);
    for (int g = 0; g < 5; ++g) {
        EXPECT_EQ(+t.rGroup(g).iScope, kFS2ScopeAll);
        EXPECT_EQ(+t.rGroup(g).iList, 0);
        // The field holds 33 bytes; the last one is made the terminator, which leaves 32.
        EXPECT_EQ(std::strlen(t.rGroup(g).tSearch.szTitle), 32u);
        EXPECT_EQ(std::strlen(t.rGroup(g).atDisplay[5].szGroup), 32u);
        EXPECT_EQ(+t.rGroup(g).tSearch.iParamCount, 0);
    }
    EXPECT_EQ(t.sScopeText(), "所有上市上櫃");
}

// A file the reader must cut or bring into range is kept as
// FS2DISP.CFG.bad, byte for byte, before the screen's write replaces it.
TEST_F(FS2ScreenModel, ADamagedFileIsKeptAsideBeforeTheWriteReplacesIt) {
    std::string sGood;
    {
        C_FS2Screen t;
        t.rGroup(1).iScope = kFS2ScopeOtc;
        t.rGroup(1).tSearch = tNamed("條", "_KIVCond");
        sGood = t.sConfigBytes();
    }
    std::string sFlipped = sGood;
    // Skips the group number and group 0, then picks the scope's last byte. On a little-endian
    // machine that is the high byte, so the flip turns a small scope into a number above a
    // thousand million.
    sFlipped[2 + sizeof(T_FS2SearchSetting) + 3] ^= '\x40';  // group 1's scope
    struct {
        const char* pszName;
        std::string sBytes;
    } const aCases[] = {
        {"flipped bytes", sFlipped},
        {"cut in half", sGood.substr(0, sGood.size() / 2)},
        {"emptied", std::string()},
    };
    const std::string sFile = m_sRoot + "/SYSTEM/FS2DISP.CFG";
    auto sRead = [](const std::string& sPath) {
        std::ifstream f(sPath, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_FALSE(bFS2ConfigWhole(c.sBytes));
        // The copy must be made whether the screen read the file first or writes without having
        // read it. In the first case the later write must also leave the copy as it was.
        for (const bool bReadFirst : {true, false}) {
            std::filesystem::remove(sFile + ".bad");
            // The temporary stream is closed at the end of the statement, so the bytes are in the
            // file before the screen opens it.
            std::ofstream(sFile, std::ios::binary | std::ios::trunc) << c.sBytes;
            C_FS2Screen s;
            if (bReadFirst) {
                s.bReadConfig();
                EXPECT_NE(s.sDamagedCopy().find("FS2DISP.CFG.bad"), std::string::npos) << "named for the message";
                EXPECT_EQ(sRead(sFile + ".bad"), c.sBytes) << "kept at the read";
                EXPECT_EQ(sRead(sFile), c.sBytes) << "the read replaces nothing";
            }
            ASSERT_TRUE(s.bWriteConfig());
            EXPECT_EQ(sRead(sFile + ".bad"), c.sBytes) << bReadFirst;
            EXPECT_TRUE(bFS2ConfigWhole(sRead(sFile))) << bReadFirst;
        }
    }
    // A whole file is no damage.
    std::filesystem::remove(sFile + ".bad");
    std::ofstream(sFile, std::ios::binary | std::ios::trunc) << sGood;
    EXPECT_TRUE(bFS2ConfigWhole(sGood));
    C_FS2Screen s;
    EXPECT_TRUE(s.bReadConfig());
    EXPECT_EQ(s.sDamagedCopy(), "");
    EXPECT_TRUE(s.bWriteConfig());
    EXPECT_FALSE(std::filesystem::exists(sFile + ".bad"));
}

TEST_F(FS2ScreenModel, TabWrapsAndDelOnTheScopeRowKeepsTheCondition) {
    C_FS2Screen s;
    // Four steps from group 0 reach group 4, the last; the fifth wraps to 0.
    for (int i = 0; i < 4; ++i) s.vNextGroup();
    EXPECT_EQ(s.iCurrentGroup(), 4);
    s.vNextGroup();
    EXPECT_EQ(s.iCurrentGroup(), 0);
    EXPECT_EQ(s.vInfoLines().front(), "組    別: 0");
    s.rCurrent().tSearch = tNamed("條件", "_KIVCond");
    // Row 0 is the scope and row 1 the condition; only the latter clears the reference.
    s.vDeleteConditionRow(0);
    EXPECT_STREQ(s.rCurrent().tSearch.szTitle, "條件");
    s.vDeleteConditionRow(1);
    EXPECT_FALSE(s.rCurrent().tSearch.bIsSet());
}

TEST_F(FS2ScreenModel, StoredGroupNamesThatAreNoPlainNameAreNotFound) {
    C_FS2Screen s;
    s.vSetUserFolder("USERFMA");
    // Names with a path separator or a drive colon, the parent folder and the empty name: used as
    // part of a path, they could lead out of the user folder or name no file.
    for (const char* psz : {"..\\SYSTEM\\x", "a/b", "c:d", "..", ""}) {
        T_FS2FormulaRef r = tNamed("F", psz);
        EXPECT_FALSE(bIsPlainFS2GroupName(r)) << psz;
        EXPECT_FALSE(s.bRefreshRefText(0, 0, r)) << psz;
        EXPECT_STREQ(r.szTitle, "F") << "left unchanged: " << psz;
    }
    T_FS2FormulaRef r = tNamed("F", "x");
    // Fills the whole field so that it has no terminator; the check has to stop at the end of the
    // array.
    std::memset(r.szGroup, 'a', sizeof r.szGroup);
    EXPECT_FALSE(bIsPlainFS2GroupName(r)) << "no NUL within 33 bytes";
    EXPECT_TRUE(bIsPlainFS2GroupName(tNamed("F", "_KIVFor1")));
}

TEST_F(FS2ScreenModel, AFormulaGoneFromItsGroupClearsTheReference) {
    C_FS2Screen s;
    s.vSetUserFolder("USERFMA");
    // An empty user set: the group is there, the formula is not.
    T_FS2FormulaRef r = tNamed("不存在", "_KIVForm");
    // A parameter is set so that the comparison below also shows that more than the names is
    // cleared.
    r.vSetParam(0, 5);
    // Unlike a name that is not plain, this group name is accepted and looked up. The missing
    // formula then resets the reference to a default one, byte for byte.
    EXPECT_FALSE(s.bRefreshRefText(0, 2, r));
    T_FS2FormulaRef tZero;
    EXPECT_EQ(std::memcmp(&r, &tZero, sizeof r), 0);
}

TEST(FS2ScreenTexts, PeriodTexts) {
    struct T_Case {
        uint16_t wCode, wMinutes;
        const char* psz;
    };
    // Minutes count only with code 1 and are padded to two places, so 5 and 30 give texts of equal
    // width. Code 5 has no text and leaves the string as it was.
    for (const T_Case& c : {T_Case{0, 0, "<不指定>"}, T_Case{1, 5, "< 5分線>"}, T_Case{1, 30, "<30分線>"},
                            T_Case{2, 0, "< 日線 >"}, T_Case{3, 0, "< 週線 >"}, T_Case{4, 0, "< 月線 >"},
                            T_Case{5, 0, "keep"}}) {
        T_FS2FormulaRef r;
        r.wPeriod = c.wCode;
        r.wMinutes = c.wMinutes;
        std::string s = "keep";
        vFormatPeriodText(s, r);
        EXPECT_EQ(s, c.psz) << c.wCode;
    }
}

TEST(FS2ScreenTexts, AMenuBoxNarrowerThanItsLongestTextHasNoRoom) {
    const std::vector<std::string> v = {"  A 開始搜尋    ", "TAB 組別切換    "};  // 16 bytes: 128 pixels at F 16
    // 13 pixels beyond the text are just enough in width, and 12 are one too few. The height case
    // below has ample width, so only its 44 pixels for two rows of 16 can refuse it.
    EXPECT_EQ(iHotKeyMenuFits(0, 0, 128 + 13, 100, v, 16), 0);
    EXPECT_EQ(iHotKeyMenuFits(0, 0, 128 + 12, 100, v, 16), -1);
    EXPECT_EQ(iHotKeyMenuFits(0, 0, 200, 2 * 16 + 12, v, 16), -1);
    EXPECT_EQ(iHotKeyMenuFits(0, 0, 200, 100, {}, 16), -1);
    EXPECT_EQ(iHotKeyMenuFits(0, 0, 200, 100, {"", ""}, 16), -1);
}
