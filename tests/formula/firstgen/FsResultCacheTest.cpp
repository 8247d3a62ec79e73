// The screening group file, the REG tables and their freshness (file times
// set explicitly), the RST files' layout, rebuilds and lookups, and the
// text export line, in a data root of their own.
#include "support/FsRunFixture.h"

#include "formula/firstgen/FsFiles.h"
#include "formula/firstgen/FsResultCache.h"
#include "display/MessageBoxes.h"
#include "foundation/FileTime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/resource.h>

namespace {

using N_FsRunTest::C_FsRunFixture;

// Writes the low byte first by hand, so the expected file bytes do not depend on the byte order of
// the machine.
std::string sLe16(int16_t i) {
    return std::string{static_cast<char>(i & 0xFF), static_cast<char>((i >> 8) & 0xFF)};
}

int16_t iLe16At(const std::string& s, size_t i) {
    // The casts to uint8_t are needed because char may be signed: a low byte of 0xE1 would
    // otherwise extend its sign over the high byte.
    return static_cast<int16_t>(static_cast<uint8_t>(s[i]) | (static_cast<uint8_t>(s[i + 1]) << 8));
}

// Group g holds search code 10 g + 1 and display numbers 10 g + 2 ... 10 g + 7.
std::string sDispItem(int16_t iGroup) {
    // The group number takes 2 bytes and each of the six groups 7 x 2 = 14, which makes 2 + 84 =
    // 86 bytes, the one length the loader accepts.
    std::string s = sLe16(iGroup);
    for (int g = 0; g < 6; ++g)
        for (int k = 0; k < 7; ++k) s += sLe16(static_cast<int16_t>(10 * g + 1 + k));
    return s;
}

class FsResultCache : public C_FsRunFixture {
protected:
    // Sets the file times outright, so the freshness tests need no waiting and do not depend on
    // the clock. The assertion needs a void function.
    void vTime(const std::string& sRel, int64_t llSeconds) const {
        T_FileTime t = W_FileTime::FromUnix(llSeconds);
        ASSERT_TRUE(W_FileTime().bSetTimes(sRel, nullptr, &t, &t)) << sRel;
    }
};

TEST_F(FsResultCache, GroupFileReadOrFallBack) {
    struct T_Case {
        const char* pszName;
        std::string sFile; // empty: no file
        bool bReadGroup;
        bool bOk;
        int iGroup;
        std::vector<int16_t> aWant; // search code and six display numbers
    };
    std::string sHundred = sDispItem(1);
    // Group 1 starts at 2 + 14 = 16 with its search code, and 2 x 3 further is its third display
    // number. That becomes 100 and the search code 250; both are above 99 and must load as -1,
    // while their neighbours are kept.
    std::memcpy(&sHundred[2 + 14 * 1 + 2 * 3], sLe16(100).data(), 2);
    std::memcpy(&sHundred[2 + 14 * 1], sLe16(250).data(), 2);
    // With bReadGroup false the group number in the file is ignored and the current one, 0, stays,
    // so group 0 is what the test sees. A number outside 0 to 5 falls back to 0. A file of the
    // wrong length gives empty groups, not the part that could be read.
    const std::vector<T_Case> aCases = {
        {"group 2", sDispItem(2), true, true, 2, {21, 22, 23, 24, 25, 26, 27}},
        {"group 5", sDispItem(5), true, true, 5, {51, 52, 53, 54, 55, 56, 57}},
        {"group 6 reads as 0", sDispItem(6), true, true, 0, {1, 2, 3, 4, 5, 6, 7}},
        {"group -1 reads as 0", sDispItem(-1), true, true, 0, {1, 2, 3, 4, 5, 6, 7}},
        {"group number kept", sDispItem(2), false, true, 0, {1, 2, 3, 4, 5, 6, 7}},
        {"above 99 empty", sHundred, true, true, 1, {-1, 12, 13, -1, 15, 16, 17}},
        {"85 bytes", sDispItem(2).substr(0, 85), true, false, 0, {-1, -1, -1, -1, -1, -1, -1}},
        {"87 bytes", sDispItem(2) + "x", true, false, 0, {-1, -1, -1, -1, -1, -1, -1}},
        {"missing", "", true, false, 0, {-1, -1, -1, -1, -1, -1, -1}},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        std::error_code ec;
        std::filesystem::remove(sNative("SYSTEM/DISPITEM.CFG"), ec);
        if (!c.sFile.empty()) vPut("SYSTEM/DISPITEM.CFG", c.sFile);
        vSetFSCurrentGroupNumber(0);
        // A value found in none of the files: if a failed load left the old groups in memory, 77
        // would show up in place of -1.
        rFSCurrentGroup().iSearchCode = 77;
        EXPECT_EQ(bLoadDispItemCfg(c.bReadGroup), c.bOk);
        EXPECT_EQ(iFSCurrentGroupNumber(), c.iGroup);
        std::vector<int16_t> aGot = {rFSCurrentGroup().iSearchCode};
        for (int16_t i : rFSCurrentGroup().aiDisplay) aGot.push_back(i);
        EXPECT_EQ(aGot, c.aWant);
    }
}

TEST_F(FsResultCache, SavingTheGroup) {
    vPut("SYSTEM/DISPITEM.CFG", sDispItem(0));
    vSetFSCurrentGroupNumber(3);
    // A default group holds -1 in the places not set here, which the check of the first display
    // number below relies on.
    rFSCurrentGroup() = T_FSDispGroup{};
    rFSCurrentGroup().iSearchCode = -4;
    rFSCurrentGroup().aiDisplay[1] = 9;
    ASSERT_TRUE(bSaveDispItemCfg());
    std::string s = sGet("SYSTEM/DISPITEM.CFG");
    ASSERT_EQ(s.size(), 86u);
    EXPECT_EQ(iLe16At(s, 0), 3);
    // Group 3 starts at 2 + 14 x 3 = 44: the search code is at 44, display number 0 at 46 and
    // number 1 at 48.
    EXPECT_EQ(iLe16At(s, 2 + 14 * 3), -4);
    EXPECT_EQ(iLe16At(s, 2 + 14 * 3 + 4), 9);
    EXPECT_EQ(iLe16At(s, 2 + 14 * 3 + 2), -1);
    EXPECT_EQ(s.substr(2, 14 * 3), sDispItem(0).substr(2, 14 * 3)) << "other groups kept";
    EXPECT_EQ(s.substr(2 + 14 * 4), sDispItem(0).substr(2 + 14 * 4));

    // A damaged file is written anew: every group the current one.
    vPut("SYSTEM/DISPITEM.CFG", sDispItem(0).substr(0, 40));
    ASSERT_TRUE(bSaveDispItemCfg());
    s = sGet("SYSTEM/DISPITEM.CFG");
    ASSERT_EQ(s.size(), 86u);
    // Nothing of the 40 bytes is carried over, not even the groups that lie whole within them; all
    // six become copies of group 3.
    for (int g = 0; g < 6; ++g) EXPECT_EQ(s.substr(2 + 14 * g, 14), s.substr(2 + 14 * 3, 14));
    // Moves away from group 3 first, so that the 3 seen after loading must come from the file.
    vSetFSCurrentGroupNumber(0);
    ASSERT_TRUE(bLoadDispItemCfg(true));
    EXPECT_EQ(iFSCurrentGroupNumber(), 3);
    EXPECT_EQ(rFSCurrentGroup().aiDisplay[1], 9);
}

// A group file that does not read whole (another length than 86) loads as
// empty groups and is written anew at the next save, but only after its
// bytes are kept as DISPITEM.CFG.bad; a folder in its place is neither
// written nor removed.
TEST_F(FsResultCache, ADamagedGroupFileIsKeptAsideBeforeItIsWrittenAnew) {
    vSetFSCurrentGroupNumber(2);
    rFSCurrentGroup() = T_FSDispGroup{};
    rFSCurrentGroup().iSearchCode = 4;
    ASSERT_TRUE(bSaveDispItemCfg());
    const std::string sGood = sGet("SYSTEM/DISPITEM.CFG");
    ASSERT_EQ(sGood.size(), 86u);
    struct T_Case {
        const char* pszName;
        std::string sFile; // empty: a folder in the file's place
    };
    const T_Case a[] = {{"85 bytes", sGood.substr(0, 85)}, {"87 bytes", sGood + "x"}, {"40 bytes", sGood.substr(0, 40)},
                        {"a folder", ""}};
    for (const T_Case& c : a) {
        SCOPED_TRACE(c.pszName);
        std::error_code ec;
        // Clears the kept copy as well as the file, so that a .bad file found later was made in
        // this case. remove_all also takes away a folder left in the file's place.
        for (const char* psz : {"SYSTEM/DISPITEM.CFG", "SYSTEM/DISPITEM.CFG.bad"}) std::filesystem::remove_all(sNative(psz), ec);
        if (c.sFile.empty()) std::filesystem::create_directory(sNative("SYSTEM/DISPITEM.CFG"));
        else vPut("SYSTEM/DISPITEM.CFG", c.sFile);
        // The load itself makes the copy: it is checked below before any save has run.
        EXPECT_FALSE(bLoadDispItemCfg(true));
        rFSCurrentGroup().aiDisplay[0] = 7;
        if (c.sFile.empty()) {
            // Both calls fail on the folder, and no .bad copy appears, since there are no file
            // bytes to keep.
            EXPECT_FALSE(bSaveDispItemCfg());
            EXPECT_TRUE(std::filesystem::is_directory(sNative("SYSTEM/DISPITEM.CFG"))) << "the folder stays";
            EXPECT_FALSE(bExists("SYSTEM/DISPITEM.CFG.bad"));
            continue;
        }
        ASSERT_TRUE(bExists("SYSTEM/DISPITEM.CFG.bad"));
        EXPECT_EQ(sGet("SYSTEM/DISPITEM.CFG.bad"), c.sFile) << "kept byte for byte";
        ASSERT_TRUE(bSaveDispItemCfg());
        EXPECT_EQ(sGet("SYSTEM/DISPITEM.CFG").size(), 86u);
        EXPECT_EQ(sGet("SYSTEM/DISPITEM.CFG.bad"), c.sFile) << "the copy is not written over";
        EXPECT_FALSE(bExists("SYSTEM/DISPITEM.CFG.bad2"));
    }
    std::error_code ec;
    // The last case leaves a folder where the group file belongs, so it is removed here.
    std::filesystem::remove_all(sNative("SYSTEM/DISPITEM.CFG"), ec);
}

// A save that cannot write (the disk refuses every byte past the fourth, for
// root too) answers false and leaves the group file that read whole as it
// was, byte for byte: neither cut short, nor removed, nor a file left beside it.
TEST_F(FsResultCache, ASaveThatCannotWriteKeepsTheGroupFile) {
    // Saves the groups one after another with values of their own, 10 g + k, so a change to any of
    // them shows in the byte comparison. Group 5 is saved last and is therefore the number left in
    // the file.
    for (int g = 0; g < 6; ++g) {
        vSetFSCurrentGroupNumber(g);
        rFSCurrentGroup().iSearchCode = static_cast<int16_t>(g);
        for (int k = 0; k < 6; ++k) rFSCurrentGroup().aiDisplay[k] = static_cast<int16_t>(10 * g + k);
        ASSERT_TRUE(bSaveDispItemCfg());
    }
    const std::string sOld = sGet("SYSTEM/DISPITEM.CFG");
    ASSERT_EQ(sOld.size(), 86u);
    auto vNames = [this] {
        std::vector<std::string> v;
        for (const auto& e : std::filesystem::directory_iterator(sNative("SYSTEM"))) v.push_back(e.path().filename());
        // directory_iterator gives no fixed order, so the names are sorted before two listings are
        // compared.
        std::sort(v.begin(), v.end());
        return v;
    };
    const std::vector<std::string> vBefore = vNames();
    // Group 0 lies right after the group number and group 4 well behind the 4 bytes that can be
    // written, so both a change near the start and one further in are tried.
    for (int iGroup : {0, 4}) {
        SCOPED_TRACE(iGroup);
        vSetFSCurrentGroupNumber(iGroup);
        rFSCurrentGroup().iSearchCode = 50;
        rFSCurrentGroup().aiDisplay[2] = 99;
        struct rlimit tOld;
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &tOld), 0);
        struct sigaction tIgnore {}, tOldAction {};
        // Writing past the size limit raises SIGXFSZ, which by default ends the process. Ignored,
        // it lets the write fail with an error that bSaveDispItemCfg can answer.
        tIgnore.sa_handler = SIG_IGN;
        ::sigaction(SIGXFSZ, &tIgnore, &tOldAction);
        struct rlimit tSmall = tOld;
        // Lowers the soft limit alone. The hard limit stays, so the process may raise the soft one
        // again afterwards.
        tSmall.rlim_cur = 4;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tSmall), 0);
        // The result is kept and checked after the limit and the signal action are restored, so
        // that the test's own output is not held to 4 bytes.
        const bool bSaved = bSaveDispItemCfg();
        ::setrlimit(RLIMIT_FSIZE, &tOld);
        ::sigaction(SIGXFSZ, &tOldAction, nullptr);
        EXPECT_FALSE(bSaved);
        ASSERT_TRUE(bExists("SYSTEM/DISPITEM.CFG"));
        EXPECT_EQ(sGet("SYSTEM/DISPITEM.CFG"), sOld);
        EXPECT_EQ(vNames(), vBefore);
    }
    // The groups read back as the last save that wrote left them.
    ASSERT_TRUE(bLoadDispItemCfg(true));
    EXPECT_EQ(iFSCurrentGroupNumber(), 5);
    // 5 and 10 x 5 + 2 = 52 come from the saves before the limit; the 50 and 99 of the failed
    // saves were in memory alone.
    EXPECT_EQ(rFSCurrentGroup().iSearchCode, 5);
    EXPECT_EQ(rFSCurrentGroup().aiDisplay[2], 52);
}

TEST_F(FsResultCache, RegFreshness) {
    struct T_Case {
        const char* pszName;
        int64_t llReg, llTel, llName8, llName7; // 0: no file
        bool bStale;
    };
    const int64_t T = 1800000000;
    // REG is stale when TELTRANS.TIM or the name table is newer, but only if all three files are
    // there; one missing gives false. XNAME7.STK counts only when XNAME8.STK is absent, so a newer
    // XNAME7.STK beside an older XNAME8.STK changes nothing.
    const T_Case aCases[] = {
        {"newer than both", T, T - 10, T - 10, 0, false},
        {"older than TELTRANS.TIM", T, T + 10, T - 10, 0, true},
        {"older than XNAME8.STK", T, T - 10, T + 10, 0, true},
        {"XNAME8.STK used before XNAME7.STK", T, T - 10, T - 10, T + 10, false},
        {"XNAME7.STK without XNAME8.STK", T, T - 10, 0, T + 10, true},
        {"XNAME7.STK older", T, T - 10, 0, T - 10, false},
        {"no name table", T, T + 10, 0, 0, false},
        {"no TELTRANS.TIM", T, 0, T + 10, 0, false},
        {"no REG file", 0, T + 10, T + 10, 0, false},
        {"all three missing", 0, 0, 0, 0, false},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // Files of the case before must go, because a time of 0 means that the file is absent, not
        // that it is old.
        for (const char* psz : {"SYSTEM/TODAY.REG", "SYSTEM/TELTRANS.TIM", "XNAME8.STK", "XNAME7.STK"}) {
            std::error_code ec;
            std::filesystem::remove(sNative(psz), ec);
        }
        // Takes the path twice: vPut wants it with a slash, while vTime is given the backslash
        // form.
        auto vFile = [&](const char* pszRel, const char* pszWin, int64_t ll) {
            if (!ll) return;
            vPut(pszRel, std::string(400, '\0'));
            vTime(pszWin, ll);
        };
        vFile("SYSTEM/TODAY.REG", "SYSTEM\\TODAY.REG", c.llReg);
        vFile("SYSTEM/TELTRANS.TIM", "SYSTEM\\TELTRANS.TIM", c.llTel);
        vFile("XNAME8.STK", "XNAME8.STK", c.llName8);
        vFile("XNAME7.STK", "XNAME7.STK", c.llName7);
        EXPECT_EQ(bRegFileStale(0), c.bStale);
    }
}

// Shortens the index rows of the tests to pairs of kind and code. The caller must keep the vector
// alive while a cache points to it.
std::vector<T_FSRstIndexEntry> aRows(std::initializer_list<std::pair<int, int>> a) {
    std::vector<T_FSRstIndexEntry> v;
    for (auto [k, c] : a) v.push_back({static_cast<int16_t>(k), static_cast<uint16_t>(c)});
    return v;
}

TEST_F(FsResultCache, RowsKept) {
    struct T_Case {
        unsigned uCode;
        bool bFuture, bKept;
    };
    // The codes lie on both sides of each limit: 0xFFB0 is dropped between two kept neighbours,
    // 0xFFC0 and 0xFFD2 are the ends of one dropped run, and 0xFFE0 and 0xFFFE those of another.
    // The last case has a code kept elsewhere in the table, dropped here because of bFuture.
    const T_Case aCases[] = {{1, false, true},       {2330, false, true},   {0xFFB0, false, false},
                             {0xFFAF, false, true},  {0xFFB1, false, true}, {0xFFC0, false, false},
                             {0xFFD2, false, false}, {0xFFD3, false, true}, {0xFFDF, false, true},
                             {0xFFE0, false, false}, {0xFFFE, false, false}, {0xFFFF, false, true},
                             {2330, true, false}};
    for (const T_Case& c : aCases)
        EXPECT_EQ(bFSCacheKeepsRow(static_cast<uint16_t>(c.uCode), c.bFuture), c.bKept) << std::hex << c.uCode;
}

TEST_F(FsResultCache, BuiltLayoutAndRecordsAfterReopen) {
    // 250 rows (three batches) and two index rows skipped.
    std::vector<T_FSRstIndexEntry> a;
    // Kinds alternate and codes run from 1000 to 1249, so row 1 is kind 1 with code 1001, the
    // record written and looked up below.
    for (int i = 0; i < 250; ++i) a.push_back({static_cast<int16_t>(i % 2), static_cast<uint16_t>(1000 + i)});
    a.push_back({0, 0xFFB0});
    a.push_back({1, 0xFFE5});
    C_FSResultCache& r = rFSResultCache(0);
    r.vSetRows(&a);
    // Marks a formula as done, so that clearing the table on a rebuild can be seen.
    rFSRegTable(0).aEntries[4].iFormula = 1;
    ASSERT_TRUE(r.bOpen());
    EXPECT_EQ(r.iCount(), 250);
    EXPECT_EQ(r.iRecordsFound(), 0);
    EXPECT_EQ(rFSRegTable(0).aEntries[4].iFormula, 0) << "a rebuilt file clears its REG table";
    EXPECT_EQ(sGet("SYSTEM/TODAY.REG"), std::string(400, '\0'));
    T_FSResultRecord tRec{};
    EXPECT_FALSE(r.bReadRecord(1, 1001, tRec)) << "not found until reopened";
    tRec.iKind = 1;
    tRec.wCode = 1001;
    tRec.afFormula[7] = 12.5f;
    tRec.aiCondition[99] = 1;
    // Writing works right after a rebuild although reading the same key does not: a new file holds
    // no results yet, and reads succeed after the next open has found its records.
    ASSERT_TRUE(r.bWriteRecord(1, 1001, tRec));
    r.vClose();

    std::string s = sGet("SYSTEM/TODAY.RST");
    // A row takes 608 bytes: 4 in the index and 604 in its record, which is 2 for the kind, 2 for
    // the code, 100 x 4 for formulas and 100 x 2 for conditions. The whole index comes first, then
    // the records.
    ASSERT_EQ(s.size(), 250u * 608u);
    EXPECT_EQ(iLe16At(s, 4 * 1), 1);
    EXPECT_EQ(static_cast<uint16_t>(iLe16At(s, 4 * 1 + 2)), 1001);
    // Row 1 starts at 1000 + 604 = 1604. Formula 7 is then at 1604 + 4 + 28 = 1636 and condition
    // 99 at 1604 + 404 + 198 = 2206.
    const size_t uRec1 = 4 * 250 + 604 * 1;
    EXPECT_EQ(iLe16At(s, uRec1), 1);
    EXPECT_EQ(static_cast<uint16_t>(iLe16At(s, uRec1 + 2)), 1001);
    float f = 0;
    std::memcpy(&f, &s[uRec1 + 4 + 4 * 7], 4);
    EXPECT_EQ(f, 12.5f);
    EXPECT_EQ(iLe16At(s, uRec1 + 404 + 2 * 99), 1);
    // Row 249 was never written by the test, yet its record already carries its code: the rebuild
    // fills in kind and code for every row.
    EXPECT_EQ(iLe16At(s, 4 * 250 + 604 * 249 + 2), static_cast<int16_t>(1249)) << "the last batch";

    // Sets the mark again; this time the file is whole, so opening must leave it alone.
    rFSRegTable(0).aEntries[4].iFormula = 1;
    ASSERT_TRUE(r.bOpen());
    EXPECT_EQ(r.iRecordsFound(), 250);
    EXPECT_EQ(rFSRegTable(0).aEntries[4].iFormula, 1) << "an intact file keeps the table";
    T_FSResultRecord tGot{};
    ASSERT_TRUE(r.bReadRecord(1, 1001, tGot));
    EXPECT_EQ(tGot.afFormula[7], 12.5f);
    EXPECT_EQ(tGot.aiCondition[99], 1);
    EXPECT_FALSE(r.bReadRecord(0, 1001, tGot)) << "kind and code both";
    EXPECT_FALSE(r.bReadRecord(0, 0xFFB0, tGot));
    // The cache outlives the test while the rows are a local vector, so the pointer is taken back
    // before the vector goes.
    r.vSetRows(nullptr);
}

TEST_F(FsResultCache, DamagedLengthRebuilt) {
    // None of these is a multiple of 608; the last is three whole rows and 5 bytes more. Such a
    // file is not repaired but built anew from the rows, and its REG table is cleared with it.
    for (size_t uLength : {size_t(1), size_t(607), size_t(609), size_t(608 * 3 + 5)}) {
        SCOPED_TRACE(uLength);
        vPut("SYSTEM/YESTERDA.RST", std::string(uLength, '\x7F'));
        auto a = aRows({{0, 2330}, {1, 4100}});
        C_FSResultCache& r = rFSResultCache(1);
        r.vSetRows(&a);
        rFSRegTable(1).aEntries[0].iCondition = 1;
        ASSERT_TRUE(r.bOpen());
        EXPECT_EQ(r.iCount(), 2);
        EXPECT_EQ(rFSRegTable(1).aEntries[0].iCondition, 0);
        r.vClose();
        EXPECT_EQ(sGet("SYSTEM/YESTERDA.RST").size(), 2u * 608u);
        r.vSetRows(nullptr);
    }
}

// An empty list of rows is no error: the open succeeds, and reads and writes of a record then
// answer false.
TEST_F(FsResultCache, NoRowsGiveAnEmptyFile) {
    std::vector<T_FSRstIndexEntry> a;
    C_FSResultCache& r = rFSResultCache(0);
    r.vSetRows(&a);
    ASSERT_TRUE(r.bOpen());
    T_FSResultRecord t{};
    EXPECT_FALSE(r.bReadRecord(0, 2330, t));
    EXPECT_FALSE(r.bWriteRecord(0, 2330, t));
    r.vClose();
    EXPECT_TRUE(bExists("SYSTEM/TODAY.RST"));
    EXPECT_EQ(sGet("SYSTEM/TODAY.RST").size(), 0u);
    ASSERT_TRUE(r.bOpen()); // a 0-byte file has no index: built again
    EXPECT_FALSE(r.bReadRecord(0, 2330, t));
    r.vSetRows(nullptr);
}

TEST_F(FsResultCache, StaleRegRebuildsTheRstWithANewStock) {
    const int64_t T = 1800000000;
    auto aOld = aRows({{0, 2330}});
    C_FSResultCache& r = rFSResultCache(0);
    r.vSetRows(&aOld);
    ASSERT_TRUE(r.bOpen());
    r.vClose();
    rFSRegTable(0).aEntries[2].iFormula = 1;
    // Both REG files get a time of their own below, so both must exist on disk first.
    vWriteRegFile(0);
    vWriteRegFile(1);
    vPut("SYSTEM/TELTRANS.TIM", "");
    vPut("XNAME8.STK", "");
    vTime("SYSTEM\\TODAY.REG", T);
    vTime("SYSTEM\\YESTERDA.REG", T);
    vTime("SYSTEM\\TELTRANS.TIM", T - 100);
    vTime("XNAME8.STK", T + 100); // a name table with one more stock
    // Clears the table in memory, so that a mark seen after vPrepareRegFiles could come only from
    // the file. The stale file still holds one, and the 0 below shows that it was not taken over.
    rFSRegTable(0) = T_FSRegFile{};
    vPrepareRegFiles();
    EXPECT_EQ(rFSRegTable(0).aEntries[2].iFormula, 0);
    // The result file goes together with the stale table. Left in place with its one row, it would
    // be opened as intact and have no record for stock 2331.
    EXPECT_FALSE(bExists("SYSTEM/TODAY.RST"));
    auto aNew = aRows({{0, 2330}, {0, 2331}});
    r.vSetRows(&aNew);
    ASSERT_TRUE(r.bOpen());
    EXPECT_EQ(r.iCount(), 2);
    T_FSResultRecord t{};
    EXPECT_TRUE(r.bWriteRecord(0, 2331, t)) << "the new stock has a record";
    r.vClose();
    r.vSetRows(nullptr);

    // Not stale: the table is read back.
    rFSRegTable(0).aEntries[5].iCondition = 1;
    vWriteRegFile(0);
    // T + 200 is later than both TELTRANS.TIM at T - 100 and XNAME8.STK at T + 100, so the tables
    // count as fresh and the result file stays.
    vTime("SYSTEM\\TODAY.REG", T + 200);
    vTime("SYSTEM\\YESTERDA.REG", T + 200);
    rFSRegTable(0) = T_FSRegFile{};
    vPrepareRegFiles();
    EXPECT_EQ(rFSRegTable(0).aEntries[5].iCondition, 1);
    EXPECT_TRUE(bExists("SYSTEM/TODAY.RST"));
}

TEST_F(FsResultCache, RegFileOfWrongLengthIsReset) {
    // An empty file, one byte short and one byte long: the mark in memory is cleared each time,
    // and the file is written back as 400 zero bytes.
    for (size_t uLength : {size_t(0), size_t(399), size_t(401)}) {
        vPut("SYSTEM/TODAY.REG", std::string(uLength, '\x01'));
        rFSRegTable(0).aEntries[0].iFormula = 1;
        vLoadRegFile(0);
        EXPECT_EQ(rFSRegTable(0).aEntries[0].iFormula, 0);
        EXPECT_EQ(sGet("SYSTEM/TODAY.REG"), std::string(400, '\0'));
    }
    std::string s(400, '\0');
    // An entry has 4 bytes, the formula mark first and the condition mark 2 bytes on: formula 7 is
    // at 28 and condition 99 at 398.
    s[4 * 7] = 1;      // formula 7
    s[4 * 99 + 2] = 1; // condition 99
    vPut("SYSTEM/TODAY.REG", s);
    vLoadRegFile(0);
    EXPECT_TRUE(bFSRegMarked(0, 7, 1));
    // The last argument picks the mark, 1 for formulas and 0 for conditions; the two marks of one
    // entry are independent.
    EXPECT_FALSE(bFSRegMarked(0, 7, 0));
    EXPECT_TRUE(bFSRegMarked(0, 99, 0));
}

TEST_F(FsResultCache, MarkFromRegisteredItems) {
    // The first argument of vItems chooses formulas (true) or conditions (false). Formula 2 looks
    // at formula 1 two days back, so compiling it at shifts 0 and 1 brings in formula 1 at shifts
    // 2 and 3, for which there is no REG table.
    vItems(true, {"D 1 C", "D 1 2#FORM1 + 1"});
    vItems(false, {"D 1 C > O"});
    T_FSDispGroup tGroup;
    // Selections count from zero: search code 0 is condition 1 and display number 1 is formula 2.
    // The other places stay at -1 and select nothing.
    tGroup.iSearchCode = 0;
    tGroup.aiDisplay[0] = 1;
    ASSERT_TRUE(bFSCompileSelection(tGroup));
    vMarkRegFromItems();
    std::string sToday = sGet("SYSTEM/TODAY.REG"), sYesterday = sGet("SYSTEM/YESTERDA.REG");
    ASSERT_EQ(sToday.size(), 400u);
    ASSERT_EQ(sYesterday.size(), 400u);
    EXPECT_EQ(iLe16At(sToday, 4 * 1), 1);     // formula 2 at shift 0
    EXPECT_EQ(iLe16At(sYesterday, 4 * 1), 1); // and at shift 1
    EXPECT_EQ(iLe16At(sToday, 4 * 0), 0);     // formula 1 only at shifts 2 and 3
    EXPECT_EQ(iLe16At(sToday, 2), 1);         // condition 1
    EXPECT_EQ(iLe16At(sYesterday, 2), 0);
}

TEST_F(FsResultCache, DeletingResultFiles) {
    vDeleteResultFiles(0); // none there: nothing happens
    for (const char* psz : {"SYSTEM/TODAY.REG", "SYSTEM/YESTERDA.REG", "SYSTEM/TODAY.RST", "SYSTEM/YESTERDA.RST"})
        vPut(psz, "x");
    // The group file lies in the same folder but holds settings, not results, so the deletion must
    // leave it.
    vPut("SYSTEM/DISPITEM.CFG", sDispItem(0));
    vDeleteResultFiles(0);
    for (const char* psz : {"SYSTEM/TODAY.REG", "SYSTEM/YESTERDA.REG", "SYSTEM/TODAY.RST", "SYSTEM/YESTERDA.RST"})
        EXPECT_FALSE(bExists(psz)) << psz;
    EXPECT_TRUE(bExists("SYSTEM/DISPITEM.CFG"));
}

// Answers the yes/no question with a fixed number and records the text asked. The other services
// do nothing, since the deletion is meant to need just the question.
class C_FsAnswer : public I_BoxServices {
public:
    explicit C_FsAnswer(int iAnswer) : m_iAnswer(iAnswer) {}
    int iYesNoDialog(const std::string& sText, int, int, const std::string&, const std::string&) override {
        m_vAsked.push_back(sText);
        return m_iAnswer;
    }
    int iHelpDialog(const std::string&) override { return 0; }
    void vBeepAndWait(uint32_t) override {}
    bool bIsLanClient() override { return false; }
    bool bConversionRunning() override { return false; }
    void vFatalTeardown() override {}
    int m_iAnswer;
    std::vector<std::string> m_vAsked;
};

TEST_F(FsResultCache, DeletingAfterTheQuestion) {
    // Only the answer 1 deletes; 0 and 27 both leave the file.
    for (int iAnswer : {0, 27, 1}) {
        SCOPED_TRACE(iAnswer);
        vPut("SYSTEM/TODAY.RST", "x");
        C_FsAnswer tAnswer(iAnswer);
        vSetBoxServices(&tAnswer);
        vDeleteResultFilesAsk();
        // The services are set globally, so the pointer must be cleared before tAnswer goes out of
        // scope at the end of the round.
        vSetBoxServices(nullptr);
        EXPECT_EQ(tAnswer.m_vAsked, std::vector<std::string>{"確定刪除嗎?"});
        EXPECT_EQ(bExists("SYSTEM/TODAY.RST"), iAnswer != 1);
    }
}

TEST_F(FsResultCache, ExportLines) {
    // Values are written with two decimals, so 2.345 becomes 2.35 and 0.004 becomes 0.00. A ';'
    // follows every field, the last one too, and large numbers get no separators.
    T_FSExportLine a{"2330", "台積電", {1.0f, 2.345f, -0.5f, 0.0f, 1234567.0f, 0.004f}};
    T_FSExportLine b{"1101", "B", {}};
    EXPECT_EQ(sFSExportLine(a), "2330;台積電;1.00;2.35;-0.50;0.00;1234567.00;0.00;\r\n");
    vExportResultText({a, b});
    // The file is the export lines one after another, with no heading and nothing behind the last
    // CR LF.
    EXPECT_EQ(sGet("fsresult.txt"), sFSExportLine(a) + "1101;B;0.00;0.00;0.00;0.00;0.00;0.00;\r\n");
    T_FSExportLine tLong{std::string(300, 'x'), "N", {}};
    // The 300-character code alone is over the limit, so the line comes back cut to 255 bytes.
    EXPECT_EQ(sFSExportLine(tLong).size(), 255u);
}

} // namespace
