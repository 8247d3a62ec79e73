// Set names per window and kind, the folders found from a window folder,
// the marker's layout and its damaged forms, group files in lower case.
#include "formula/FmaFolders.h"

#include "foundation/AppFolders.h"
#include "foundation/LittleEndian.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <fstream>

namespace {

// Names stay eight characters long: from window 10 on, the second digit takes the place of the
// last letter, so _KIVFor9 is followed by _KIVFo10. Code that looks for the prefix _KIVFor would
// miss the two-digit windows.
TEST(FmaFolders, SetNamesPerWindow) {
    struct {
        int iKind, iWindow;
        const char *pszUser, *pszPublished;
    } const k[] = {
        {kFmaFormulas, 1, "_KIVFor1", "_LimFor1"},  {kFmaConditions, 1, "_KIVCon1", "_LimCon1"},
        {kFmaFormulas, 9, "_KIVFor9", "_LimFor9"},  {kFmaFormulas, 10, "_KIVFo10", "_LimFo10"},
        {kFmaConditions, 12, "_KIVCo12", "_LimCo12"},
    };
    for (const auto& c : k) {
        EXPECT_EQ(sFmaUserSetName(c.iKind, c.iWindow), c.pszUser) << c.iWindow;
        EXPECT_EQ(sFmaPublishedSetName(c.iKind, c.iWindow), c.pszPublished) << c.iWindow;
    }
}

// The base is the path up to SYSTEM or TASK, with the window's own number folder dropped, and
// USERFMA is its sibling. The letter case of the input is kept in the base, yet "task" still
// counts as a base with windows.
TEST(FmaFolders, FoldersFromTheWindowFolder) {
    struct {
        const char *pszWindow, *pszBase, *pszUser;
        bool bWindows;
    } const k[] = {
        {"SYSTEM\\", "SYSTEM", "USERFMA", false},
        {"TASK\\02\\", "TASK", "USERFMA", true},
        {"task\\02\\", "task", "USERFMA", true},
        {".\\TASK\\01\\", ".\\TASK", ".\\USERFMA", true},
        {"AB12\\SYSTEM\\", "AB12\\SYSTEM", "AB12\\USERFMA", false},
        {"D\\AB12\\TASK\\03\\", "D\\AB12\\TASK", "D\\AB12\\USERFMA", true},
    };
    for (const auto& c : k) {
        const T_FmaFolders t = tFmaFindFolders(c.pszWindow);
        EXPECT_EQ(t.sBase, c.pszBase) << c.pszWindow;
        EXPECT_EQ(t.sUser, c.pszUser) << c.pszWindow;
        EXPECT_EQ(bFmaBaseHasWindows(t.sBase), c.bWindows) << c.pszWindow;
    }
    // Under TASK the window becomes a two-digit folder; under SYSTEM the number has no place in
    // the path.
    EXPECT_EQ(sFmaWindowFile("TASK", 2, "FORMULA.TXT"), "TASK\\02\\FORMULA.TXT");
    EXPECT_EQ(sFmaWindowFile("SYSTEM", 1, "FORMULA.TXT"), "SYSTEM\\FORMULA.TXT");
}

// Three screens with the second one current, so an answer that depended on the window would differ
// from the one given without any environment.
class C_ThreeScreens : public I_FolderEnvironment {
public:
    bool bNetworkMode() const override { return false; }
    std::string sNodeFolder() const override { return ""; }
    int iScreenCount() const override { return 3; }
    int iCurrentScreenIndex() const override { return 1; }
};

TEST(FmaFolders, UserFolderIsTheSameForEveryWindow) {
    vSetFolderEnvironment(nullptr);
    EXPECT_EQ(sUserFmaFolder(), "USERFMA");
    C_ThreeScreens env;
    vSetFolderEnvironment(&env);
    EXPECT_EQ(sUserFmaFolder(), "USERFMA");
    EXPECT_EQ(sUserFmaFolder(2), "USERFMA");
    // Clears the global setting while env is still alive, so that no later test meets a pointer to
    // a destroyed local. The checks above are expectations, which do not return early, so this
    // line is reached even when one fails.
    vSetFolderEnvironment(nullptr);
}

// Joins 32-bit little-endian numbers, the only unit the marker is made of.
std::string sRecords(std::initializer_list<int32_t> l) {
    std::string s;
    for (int32_t v : l) {
        char b[4];
        N_LittleEndian::vPutI32(b, 0, v);
        s.append(b, 4);
    }
    return s;
}

// The marker holds a count and its records for the user sets, then the same for the published
// ones. A record is four numbers: set number, changed flag, time, size. Two zero counts make the 8
// bytes of an empty marker. Records are written by rising number, so set 1 comes before set 3
// although the map is given the other way round.
TEST(FmaFolders, MarkerLayout) {
    EXPECT_EQ(sFmaMarkerBytes({}, {}).size(), 8u);
    T_FmaRecordMap mUser{{3, {3, 0, -5, 40}}, {1, {1, 1, 1700000000, 12}}};
    T_FmaRecordMap mPublished{{2, {2, 0, 7, 9}}};
    const std::string s = sFmaMarkerBytes(mUser, mPublished);
    EXPECT_EQ(s, sRecords({2, 1, 1, 1700000000, 12, 3, 0, -5, 40, 1, 2, 0, 7, 9}));
    T_FmaRecordMap u, p;
    ASSERT_TRUE(bFmaParseMarker(s, u, p));
    ASSERT_EQ(u.size(), 2u);
    EXPECT_EQ(u[3].iTime, -5);
    EXPECT_EQ(u[1].iChanged, 1);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[2].iSize, 9);
}

// Only a first count that cannot be read gives false. After that the bytes decide, not the count:
// with 40 bytes, 4 go to the count and 32 to two records, and the last 4 are read as a second
// count of 0. A negative count is likewise limited only by the bytes left, and a cut record is
// dropped.
TEST(FmaFolders, DamagedMarkersReadWhatFits) {
    struct {
        const char* pszCase;
        std::string sBytes;
        bool bRead;
        size_t uUser, uPublished;
    } const k[] = {
        {"empty", "", false, 0, 0},
        {"short count", std::string("\1\0", 2), false, 0, 0},
        // A = 2^31 - 1 in 40 bytes: the two records that fit, then the end.
        {"huge count", sRecords({0x7FFFFFFF, 1, 0, 5, 6, 2, 0, 5, 6, 0}), true, 2, 0},
        {"negative count", sRecords({-1, 1, 0, 5, 6}), true, 1, 0},
        {"no second count", sRecords({1, 1, 0, 5, 6}), true, 1, 0},
        {"second count too large", sRecords({0, 3, 2, 0, 5, 6}), true, 0, 1},
        {"cut record", sRecords({1, 1, 0, 5}), true, 0, 0},
    };
    for (const auto& c : k) {
        // Both maps start with an entry for set 9, so the sizes also prove that old contents are
        // cleared, even when the parse returns false.
        T_FmaRecordMap u{{9, {}}}, p{{9, {}}};
        EXPECT_EQ(bFmaParseMarker(c.sBytes, u, p), c.bRead) << c.pszCase;
        EXPECT_EQ(u.size(), c.uUser) << c.pszCase;
        EXPECT_EQ(p.size(), c.uPublished) << c.pszCase;
    }
}

// A record is current only if time and size both match and its changed flag is 0; the last check
// has equal time and size and fails on the flag alone.
TEST(FmaFolders, RecordCurrentComparesTheStoredLowBits) {
    const T_FmaSourceRecord t{1, 0, -2, 100};
    EXPECT_TRUE(bFmaRecordCurrent(t, -2, 100));
    EXPECT_FALSE(bFmaRecordCurrent(t, -2, 101));
    EXPECT_FALSE(bFmaRecordCurrent(t, 2, 100));
    EXPECT_FALSE(bFmaRecordCurrent(T_FmaSourceRecord{1, 1, -2, 100}, -2, 100));
}

TEST(FmaFolders, GroupFilesAreStoredInLowerCase) {
    const C_ScopedDataRoot root;
    for (const char* n : {"Default.FMA", "_LimFor1.fma", "notes.txt"}) root.vWrite(std::string("USERFMA/") + n, "x");
    std::map<std::string, std::string> m;
    EXPECT_EQ(iFmaFindGroupFiles("USERFMA", m), 2);
    ASSERT_EQ(m.size(), 2u);
    // Shows that the keys are lowered before sorting: "_" lies before "d" but after "D", so with
    // the names as spelled on disk Default.FMA would come first. The value keeps the spelling on
    // disk.
    EXPECT_EQ(m.begin()->first, "_limfor1.fma");
    EXPECT_EQ(m["default.fma"], "USERFMA\\Default.FMA");
}

}  // namespace
