// The formula and condition store in a data root of its own (one window:
// SYSTEM\; two windows: TASK\01\, TASK\02\): name maps, published sets, line
// reading and writing byte for byte, damaged files and a failed write.
#include "formula/firstgen/FsResultCache.h"
#include "formula/firstgen/FsScramble.h"
#include "formula/firstgen/FsStore.h"

#include "foundation/AppFolders.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Two screens are enough to move the store's files from SYSTEM to TASK\01 and TASK\02; the window
// wanted is then named in bLoadFormulaStoreOf.
class C_TwoWindows : public I_FolderEnvironment {
public:
    bool bNetworkMode() const override { return false; }
    std::string sNodeFolder() const override { return ""; }
    int iScreenCount() const override { return 2; }
    int iCurrentScreenIndex() const override { return 0; }
};

class FsStore : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        fs::create_directories(m_sRoot + "/SYSTEM");
    }
    void TearDown() override {
        vReleaseFormulaStore();
        vSetFolderEnvironment(nullptr);
        vRemoveRoot();
    }
    std::string sNative(const std::string& sRel) const { return m_sRoot + "/" + sRel; }
    void vPut(const std::string& sRel, const std::string& sBytes) const {
        fs::create_directories(fs::path(sNative(sRel)).parent_path());
        std::ofstream(sNative(sRel), std::ios::binary) << sBytes;
    }
    std::string sGet(const std::string& sRel) const {
        std::ifstream f(sNative(sRel), std::ios::binary);
        std::stringstream ss;
        ss << f.rdbuf();
        return ss.str();
    }
    bool bExists(const std::string& sRel) const { return fs::exists(sNative(sRel)); }

};

// A padded name is seven bytes wide and a label is the same seven with '=' behind. A number
// without an entry gets a name made of the prefix and the number: 公式 takes four bytes in Big5, so
// 公式7 is filled up with two blanks. bHasName still answers false for it.
TEST_F(FsStore, NameMapNamesAndLabels) {
    vPut("SYSTEM/formula.map", "5,ABC\r\n12,XYZ12\n");
    vPut("SYSTEM/condit.map", "");
    ASSERT_TRUE(bLoadFormulaStoreOf(0));
    C_FS_NameMap& r = *pFormulaNames();
    EXPECT_EQ(r.szPaddedName(5), "ABC    ");
    EXPECT_EQ(r.szLabel(12), "XYZ12  =");
    EXPECT_EQ(r.szPaddedName(7), "公式7  ");
    EXPECT_EQ(r.szLabel(1), "公式1  =");
    EXPECT_EQ(pConditionNames()->szPaddedName(7), "條件7  ");
    EXPECT_TRUE(r.bHasName(5));
    EXPECT_FALSE(r.bHasName(7));
    // A name of 13 bytes is accepted, not refused; the padded form shows its first seven.
    EXPECT_TRUE(r.bSetName(7, "LONGERTHAN11B"));
    EXPECT_EQ(r.szPaddedName(7), "LONGERT");
    EXPECT_TRUE(r.bRemove(5));
    // The second removal finds no entry and says so.
    EXPECT_FALSE(r.bRemove(5));
}

TEST_F(FsStore, ReleaseRewritesNameFilesOnly) {
    const std::string sPublished = "105,2," + std::string("XXXXXX") + ",YYYYYYYYYY\r\n";
    vPut("SYSTEM/formula.map", "5,ABC\n12,XYZ12\n");
    vPut("SYSTEM/formmap.txt", sPublished);
    // Without a number the store opens for the current window, 0 here. After the release the
    // window is -1 and the map pointers are null, so a pointer taken earlier must not be kept
    // across it.
    ASSERT_TRUE(bLoadFormulaStore());
    EXPECT_EQ(iFormulaStoreWindow(), 0);
    pConditionNames()->bSetName(3, "UP");
    vReleaseFormulaStore();
    EXPECT_EQ(iFormulaStoreWindow(), -1);
    EXPECT_EQ(pFormulaNames(), nullptr);
    // The number is right-aligned in two columns, the short name is padded to seven bytes, and the
    // bare LF read becomes CR LF.
    EXPECT_EQ(sGet("SYSTEM/formula.map"), " 5,ABC    \r\n12,XYZ12  \r\n");
    EXPECT_EQ(sGet("SYSTEM/condit.map"), " 3,UP     \r\n");
    EXPECT_EQ(sGet("SYSTEM/formmap.txt"), sPublished);
    // A published set that had no file does not get one from the release.
    EXPECT_FALSE(bExists("SYSTEM/conmap.txt"));
    vReleaseFormulaStore(); // nothing loaded: nothing happens
}

TEST_F(FsStore, DamagedNameFilesReadWithoutOverrun) {
    // Three of these eleven lines give an entry. The name of 9 is cut to 11 bytes. For 10 the cut
    // would fall inside the pair A4 40, so the whole character goes and ten bytes stay. 11 ends
    // the file without a line end and keeps its single byte. A number too large for an int, a
    // missing name and a blank before the comma each drop their line.
    vPut("SYSTEM/formula.map",
         "garbage\n,ABC\n7,\n8,   \nx,Y\n9,LONGNAME12345\n10,ABCDEFGHIJ\xA4\x40\n 4 , NO\n"
         "-\n99999999999999,BIG\n11,\xA4");
    ASSERT_TRUE(bLoadFormulaStoreOf(0));
    std::vector<std::pair<int, std::string>> vGot;
    for (const T_FSNameEntry& e : pFormulaNames()->vEntries()) vGot.emplace_back(e.iNumber, e.sName);
    const std::vector<std::pair<int, std::string>> vWant = {
        {9, "LONGNAME123"}, {10, "ABCDEFGHIJ"}, {11, "\xA4"}};
    EXPECT_EQ(vGot, vWant);
    vReleaseFormulaStore();
    // Emptied only after the release, which would otherwise write the three entries back over it.
    vPut("SYSTEM/formula.map", "");
    ASSERT_TRUE(bLoadFormulaStoreOf(0));
    EXPECT_TRUE(pFormulaNames()->vEntries().empty());
}

// A name file with a line the reader cannot take (or a name cut at 11
// bytes) would lose it at the release, which writes the entries alone: the
// file is kept as formula.map.bad byte for byte first. A file that reads
// whole gets no copy.
TEST_F(FsStore, NameFileLinesNotReadAreKeptAside) {
    ASSERT_TRUE(bLoadFormulaStoreOf(0));
    pFormulaNames()->bSetName(5, "ABC");
    pFormulaNames()->bSetName(12, "XYZ12");
    vReleaseFormulaStore();
    // The writer's own output is the base of each case, so a copy set aside can only be due to the
    // line added.
    const std::string sWritten = sGet("SYSTEM/formula.map");
    struct T_Case {
        const char* pszName;
        std::string sAdded; // after the writer's lines
        bool bKept;
    };
    // The empty line carries nothing that could be lost, so it counts as read whole. The 13-byte
    // name does give an entry, but two of its bytes would be gone after the rewrite, and that is
    // enough for a copy.
    const T_Case a[] = {
        {"read whole", "", false},
        {"an empty line", "\r\n", false},
        {"a word alone", "garbage\r\n", true},
        {"a blank before the comma", " 4 , NO\r\n", true},
        {"a number without a name", " 7,\r\n", true},
        {"a name of 13 bytes", " 9,LONGNAME12345\r\n", true},
    };
    for (const T_Case& c : a) {
        SCOPED_TRACE(c.pszName);
        std::error_code ec;
        // A copy left by the case before would make bExists answer for the wrong case.
        fs::remove(sNative("SYSTEM/formula.map.bad"), ec);
        const std::string sFile = sWritten + c.sAdded;
        vPut("SYSTEM/formula.map", sFile);
        ASSERT_TRUE(bLoadFormulaStoreOf(0));
        EXPECT_EQ(pFormulaNames()->szLabel(12), "XYZ12  =");
        vReleaseFormulaStore();
        EXPECT_EQ(bExists("SYSTEM/formula.map.bad"), c.bKept);
        if (c.bKept) EXPECT_EQ(sGet("SYSTEM/formula.map.bad"), sFile) << "kept byte for byte";
        // Only the front is compared, because the cut name of number 9 is written as one more line
        // behind 5 and 12.
        EXPECT_EQ(sGet("SYSTEM/formula.map").substr(0, sWritten.size()), sWritten) << "the names read are written back";
    }
}

struct T_WriteCase {
    const char* pszName;
    bool bOldFile;
    std::string sOld;
    std::string sWant;
};

TEST_F(FsStore, WritingLineFive) {
    // These lines end in LF alone while the wanted ones end in CR LF: a write goes over the whole
    // file and changes the line ends of the lines it keeps, too.
    std::string sTen, sTenWant;
    for (int i = 1; i <= 10; ++i) {
        sTen += "D 1 C > " + std::to_string(i) + "\n";
        sTenWant += (i == 5 ? std::string("D 1 NEW") : "D 1 C > " + std::to_string(i)) + "\r\n";
    }
    std::string s102, s102Want;
    for (int i = 1; i <= 102; ++i) s102 += "L" + std::to_string(i) + "\r\n";
    for (int i = 1; i <= 100; ++i) s102Want += (i == 5 ? std::string("D 1 NEW") : "L" + std::to_string(i)) + "\r\n";
    const T_WriteCase aCases[] = {
        {"two lines", true, "D 1 C\r\nD 1 O\r\n", "D 1 C\r\nD 1 O\r\n\r\n\r\nD 1 NEW\r\n"},
        {"ten lines", true, sTen, sTenWant},
        {"missing file", false, "", "\r\n\r\n\r\n\r\nD 1 NEW\r\n"},
        {"trailing blanks", true, "A  \t\r\n", "A\r\n\r\n\r\n\r\nD 1 NEW\r\n"},
        {"beyond line 100", true, s102, s102Want},
    };
    ASSERT_TRUE(bLoadFormulaStoreOf(0));
    for (const T_WriteCase& c : aCases) {
        SCOPED_TRACE(c.pszName);
        // On the first pass there is nothing to remove; fs::remove then answers false and does not
        // throw.
        fs::remove(sNative("SYSTEM/FORMULA.TXT"));
        if (c.bOldFile) vPut("SYSTEM/FORMULA.TXT", c.sOld);
        ASSERT_TRUE(bWriteFormulaLine("D 1 NEW  \r", 4, 1));
        EXPECT_EQ(sGet("SYSTEM/FORMULA.TXT"), c.sWant);
    }
    // Indexes run from 0 to 99, and 100 is refused. The writes so far were all formulas, so the
    // condition file must not exist yet.
    EXPECT_FALSE(bWriteFormulaLine("D 1 C", 100, 1));
    EXPECT_FALSE(bExists("SYSTEM/CONDITIO.TXT"));
    ASSERT_TRUE(bWriteFormulaLine("D 1 C", 0, 0));
    EXPECT_EQ(sGet("SYSTEM/CONDITIO.TXT"), "D 1 C\r\n");
    // A line end inside a text cannot shift the numbers after it.
    ASSERT_TRUE(bWriteFormulaLine("D 1 A\nD 1 B", 0, 0));
    ASSERT_TRUE(bWriteFormulaLine("D 1 X\r\n", 1, 0));
    // Of "D 1 A\nD 1 B" only the part before the line end was stored, so index 1 is still the
    // second line of the file.
    EXPECT_EQ(sGet("SYSTEM/CONDITIO.TXT"), "D 1 A\r\nD 1 X\r\n");
}

TEST_F(FsStore, LongLinesReadWhole) {
    // 4 + 509 bytes make a line of 513. If the reader took it in two pieces, the rest would count
    // as a line and "D 1 O > C" would no longer be index 1.
    std::string sLong = "D 1 " + std::string(509, 'C');
    ASSERT_EQ(sLong.size(), 513u);
    vPut("SYSTEM/FORMULA.TXT", sLong + "\r\nD 1 O > C\r\n");
    ASSERT_TRUE(bLoadFormulaStoreOf(0));
    std::string s;
    EXPECT_TRUE(bReadFormulaLine(0, s, 1));
    EXPECT_EQ(s, sLong);
    EXPECT_TRUE(bReadFormulaLine(1, s, 1));
    EXPECT_EQ(s, "D 1 O > C");
    EXPECT_FALSE(bReadFormulaLine(2, s, 1));
    // Index 2 lies directly behind the last line, so the text is appended with no empty line
    // between, and the long line survives the rewrite uncut.
    ASSERT_TRUE(bWriteFormulaLine("D 1 V", 2, 1));
    EXPECT_EQ(sGet("SYSTEM/FORMULA.TXT"), sLong + "\r\nD 1 O > C\r\nD 1 V\r\n");
    EXPECT_FALSE(bReadFormulaLine(100, s, 1));
    EXPECT_FALSE(bReadFormulaLine(0, s, 0)); // no CONDITIO.TXT
}

TEST_F(FsStore, FailedWriteKeepsTheOldFile) {
    const std::string sOld = "D 1 C\r\nD 1 O\r\n";
    vPut("SYSTEM/FORMULA.TXT", sOld);
    ASSERT_TRUE(bLoadFormulaStoreOf(0));
    // A file-size limit makes every write beyond 4 bytes fail, for root too.
    struct rlimit tOld;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &tOld), 0);
    struct sigaction tIgnore {}, tOldAction {};
    // Writing past the limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored the write returns an error that the store can report.
    tIgnore.sa_handler = SIG_IGN;
    ::sigaction(SIGXFSZ, &tIgnore, &tOldAction);
    struct rlimit tSmall = tOld;
    // Only the soft limit goes down. The hard limit stays, so the old value can be set again
    // without special rights.
    tSmall.rlim_cur = 4;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &tSmall), 0);
    // The result is kept and checked after the limit is back, because a failing check may write
    // output of its own, which the limit would cut as well.
    bool bWritten = bWriteFormulaLine("D 1 NEW", 4, 1);
    ::setrlimit(RLIMIT_FSIZE, &tOld);
    ::sigaction(SIGXFSZ, &tOldAction, nullptr);
    EXPECT_FALSE(bWritten);
    EXPECT_EQ(sGet("SYSTEM/FORMULA.TXT"), sOld);
    int iFiles = 0;
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(sNative("SYSTEM"))) ++iFiles;
    // FORMULA.TXT must be the only entry left, so a failed write leaves no half-written file
    // beside it.
    EXPECT_EQ(iFiles, 1);
}

// The store there but unreadable (no read right, a folder in its place): a
// line written is refused, and the other lines are never replaced by it.
TEST_F(FsStore, AnUnreadableStoreIsNotReplacedByTheLineWritten) {
    std::string sOld;
    for (int i = 1; i <= 10; ++i) sOld += "D 1 C > " + std::to_string(i) + "\r\n";
    vPut("SYSTEM/FORMULA.TXT", sOld);
    ASSERT_TRUE(bLoadFormulaStoreOf(0));
    fs::permissions(sNative("SYSTEM/FORMULA.TXT"), fs::perms::owner_write);
    // Both folders are opened to everyone, so the other user can reach the file and may create or
    // rename entries in SYSTEM. A refusal then has to come from the unreadable file itself and not
    // from the folder around it.
    fs::permissions(m_sRoot, fs::perms::all);
    fs::permissions(sNative("SYSTEM"), fs::perms::all);
    // Root can read a file whatever its mode, so the calls run without root's rights. The two
    // answers are added up: 0 means that both the read and the write were refused.
    const int iFailed = iRunUnprivileged([] {
        std::string s;
        return int(bReadFormulaLine(0, s, 1)) + int(bWriteFormulaLine("D 1 NEW", 4, 1));
    });
    EXPECT_EQ(iFailed, 0);
    // The read right has to return first, or sGet would find nothing to compare.
    fs::permissions(sNative("SYSTEM/FORMULA.TXT"), fs::perms::owner_all);
    EXPECT_EQ(sGet("SYSTEM/FORMULA.TXT"), sOld);
    fs::remove(sNative("SYSTEM/FORMULA.TXT"));
    fs::create_directory(sNative("SYSTEM/FORMULA.TXT"));
    // A folder cannot be read as a file even by root, so this half needs no change of user. The
    // folder must stay, and stay empty.
    EXPECT_FALSE(bWriteFormulaLine("D 1 NEW", 4, 1));
    EXPECT_TRUE(fs::is_directory(sNative("SYSTEM/FORMULA.TXT")));
    EXPECT_TRUE(fs::is_empty(sNative("SYSTEM/FORMULA.TXT")));
}

TEST(FsLines, FormulaLines) {
    // The first letter counts and so does its case: "D" and "M" pass here, "X" and "d" do not. A
    // head with nothing behind it, as in "D 1 ", is no formula, and control bytes in the body are
    // refused.
    const std::pair<const char*, bool> aCases[] = {
        {"D 1 ", false}, {"D 1 C", true}, {"M < C", true}, {"X 1 C", false},
        {"D 1 \x01\x02", false}, {"", false}, {"d 1 C", false},
    };
    for (const auto& [psz, b] : aCases) EXPECT_EQ(bIsFSFormulaLine(psz), b) << psz;
}

TEST_F(FsStore, PublishedWriteAndReadBack) {
    vPut("SYSTEM/formula.map", "5,ABCDEFGH\n7,XY\n");
    vPut("SYSTEM/FORMULA.TXT", "\r\n\r\nD 1 \r\n\r\nD 1 C > 5MA\r\n\r\nD 2 C < O\r\n");
    ASSERT_TRUE(bLoadFormulaStoreOf(0));
    C_FS_PublishedMap& rPub = *pPublishedFormulas();
    vCopyToPublished(rPub, *pFormulaNames(), 1);
    // Number 5: name cut to six bytes and its text; 7: name and text; 3:
    // an empty formula gets no entry.
    ASSERT_EQ(rPub.vEntries().size(), 2u);
    // Before the save an entry has the plain number of its formula. The file stores it with 100
    // added, 5 as 105, and the entries loaded from the file keep that, so below 105 is found and 5
    // is not.
    EXPECT_EQ(rPub.szName(5), "ABCDEF");
    EXPECT_EQ(rPub.szLabel(7), "XY     =");
    ASSERT_TRUE(rPub.bSave());
    std::string sFile = sGet("SYSTEM/formmap.txt");
    std::istringstream ss(sFile);
    std::vector<std::string> vLines;
    for (std::string s; std::getline(ss, s);) vLines.push_back(s);
    ASSERT_EQ(vLines.size(), 2u);
    // A line has the number in columns 0 to 2, the kind in 4, the name in 6 to 11, a comma in 12
    // and the text from 13 up to the CR.
    EXPECT_EQ(vLines[0].substr(0, 6), "105,2,");
    EXPECT_EQ(vLines[1].substr(0, 6), "107,2,");
    for (const std::string& s : vLines) {
        ASSERT_GE(s.size(), 24u);
        EXPECT_EQ(s[12], ',');
        EXPECT_EQ(s.back(), '\r');
        // The fields are blank-padded to their widths; inside, no blank.
        std::string sName = s.substr(6, 6), sText = s.substr(13, s.size() - 14);
        while (!sText.empty() && sText.back() == ' ') sText.pop_back();
        while (!sName.empty() && sName.back() == ' ') sName.pop_back();
        // The plain text "D 1 C > 5MA" has blanks inside, and scrambling turns each into another
        // byte. A blank in the file can therefore only be padding, and cutting blanks off the end
        // loses nothing.
        EXPECT_EQ(sText.find(' '), std::string::npos) << s;
        EXPECT_EQ(sName.find(' '), std::string::npos) << s;
        if (s[2] == '5') EXPECT_EQ(sName.size(), 6u) << s;
    }
    ASSERT_TRUE(rPub.bLoad());
    std::string sText;
    EXPECT_TRUE(rPub.bGetText(105, sText));
    EXPECT_EQ(sText, "D 1 C > 5MA");
    EXPECT_EQ(rPub.szName(105), "ABCDEF");
    EXPECT_TRUE(rPub.bGetText(107, sText));
    EXPECT_EQ(sText, "D 2 C < O");
    EXPECT_FALSE(rPub.bGetText(5, sText));
    // A failed lookup still sets the text, to a single blank, so the caller does not keep the text
    // of the number asked before.
    EXPECT_EQ(sText, " ");
    EXPECT_FALSE(rPub.bGetText(201, sText));
}

TEST_F(FsStore, PublishedDamagedAndEdgeLines) {
    auto sScrambled = [](std::string s) {
        vScrambleText(s);
        return s;
    };
    const std::string sText = sScrambled("D 1 C > O");
    std::string sFile;
    sFile += "105,1,      ," + sText + "\r\n";              // no name
    sFile += "106,2," + sScrambled("N6") + "    , \r\n";    // no text
    sFile += "107,3,AAAAAA,BBBBBBBBBB\r\n";                 // kind 3: skipped
    sFile += "108,2,NAMEISTOOLONG" + sText + "\r\n";        // column 12 forced blank
    sFile += "109,2," + sScrambled("AB") + "    ," + std::string(3000, 'Q') + "\n";
    sFile += "garbage\r\n";
    sFile += "110,2,\xA4\r\n";                              // cut inside a character
    sFile += "111,0,      ,      \r\n";                     // kind 0 ends the reading
    sFile += "112,2," + sScrambled("LATE") + "  ," + sText + "\r\n";
    vPut("SYSTEM/formmap.txt", sFile);
    ASSERT_TRUE(bLoadFormulaStoreOf(0));
    C_FS_PublishedMap& r = *pPublishedFormulas();
    std::vector<int> vNumbers;
    for (const T_FSPublishedEntry& e : r.vEntries()) vNumbers.push_back(e.iNumber);
    // Kind 3 costs only its own line and the reading goes on, but kind 0 ends it, so the
    // well-formed 112 is not taken. Short 110 still makes an entry.
    EXPECT_EQ(vNumbers, (std::vector<int>{105, 106, 108, 109, 110}));
    std::string s;
    EXPECT_EQ(r.szName(105), "公式105");
    // szName falls back to the made-up name, so bHasName is the way to tell it from a name in the
    // file.
    EXPECT_FALSE(r.bHasName(105));
    EXPECT_TRUE(r.bGetText(105, s));
    EXPECT_EQ(s, "D 1 C > O");
    EXPECT_EQ(r.szName(106), "N6");
    EXPECT_FALSE(r.bGetText(106, s));
    EXPECT_EQ(s, " ");
    EXPECT_EQ(r.vEntries()[2].sName.size(), 6u);
    // The 3000 bytes are cut to 529, and the lines behind are still read from their own start.
    EXPECT_EQ(r.vEntries()[3].sText.size(), 529u);
    EXPECT_EQ(pPublishedConditions()->szName(112), "條件112");
    // An empty file is a valid set without entries: the load succeeds.
    vPut("SYSTEM/conmap.txt", "");
    ASSERT_TRUE(pPublishedConditions()->bLoad());
    EXPECT_TRUE(pPublishedConditions()->vEntries().empty());
}

TEST_F(FsStore, FormulaLabelFromTheNameFile) {
    // No store is opened in this test; the label is read from formula.map itself, so the file
    // written next shows in the following call. Without a file the made-up name is followed by one
    // blank and '='. With a file it is fitted to seven bytes: 公式100 fills them exactly and gets no
    // blank.
    EXPECT_EQ(sFormulaLabel(100), "公式100 =");
    vPut("SYSTEM/formula.map", "x\n5,ABCDEFGHIJ\n6,AB\n");
    EXPECT_EQ(sFormulaLabel(5), "ABCDEFG=");
    EXPECT_EQ(sFormulaLabel(6), "AB     =");
    EXPECT_EQ(sFormulaLabel(100), "公式100=");
    EXPECT_EQ(sFormulaLabel(7), "公式7  =");
}

TEST_F(FsStore, EachWindowHasItsFiles) {
    C_TwoWindows tEnv;
    vSetFolderEnvironment(&tEnv);
    vPut("TASK/01/formula.map", "1,FIRST\n");
    vPut("TASK/02/formula.map", "1,SECOND\n");
    vPut("TASK/02/FORMULA.TXT", "D 1 C\n");
    ASSERT_TRUE(bLoadFormulaStoreOf(1));
    EXPECT_EQ(pFormulaNames()->szPaddedName(1), "SECOND ");
    std::string s;
    EXPECT_TRUE(bReadFormulaLine(0, s, 1));
    // Opening another window needs no release first. The line reads follow the window opened last:
    // window 0 has no FORMULA.TXT, so the line found a moment ago is gone.
    ASSERT_TRUE(bLoadFormulaStoreOf(0));
    EXPECT_EQ(pFormulaNames()->szPaddedName(1), "FIRST  ");
    EXPECT_FALSE(bReadFormulaLine(0, s, 1));
}

// The smart selection's visit leaves its group (DISPITEM.CFG read) and the
// REG tables of its last search; the robot opens the store after it and sets
// only the search code, so the open must not hand it the display formulas.
TEST_F(FsStore, EachOpenStartsWithAnEmptyGroup) {
    vPut("SYSTEM/FORMULA.TXT", "D 1 C\r\nD 1 V\r\n");
    ASSERT_TRUE(bLoadFormulaStoreOf(0));
    // The file begins with the group number 2, low byte first, followed by six records of seven
    // 16-bit values. Record 2 alone starts with 0 instead of -1.
    std::string sCfg("\x02\x00", 2);
    for (int g = 0; g < 6; ++g) {
        const int16_t a[7] = {static_cast<int16_t>(g == 2 ? 0 : -1), 1, 0, -1, -1, -1, -1};
        sCfg.append(reinterpret_cast<const char*>(a), sizeof a);
    }
    vPut("SYSTEM/DISPITEM.CFG", sCfg);
    ASSERT_TRUE(bLoadDispItemCfg(true));
    ASSERT_EQ(rFSCurrentGroup().aiDisplay[0], 1);
    // One formula and one condition are set, each in a different table, so the check below fails
    // if the open clears only one table or one of the two fields.
    rFSRegTable(0).aEntries[1].iFormula = 1;
    rFSRegTable(1).aEntries[0].iCondition = 1;
    vReleaseFormulaStore();

    ASSERT_TRUE(bLoadFormulaStoreOf(0));
    const T_FSDispGroup& g = rFSCurrentGroup();
    // Empty is -1 in the group but 0 in the REG entries.
    EXPECT_EQ(g.iSearchCode, -1);
    for (int16_t i : g.aiDisplay) EXPECT_EQ(i, -1);
    for (int iDay : {0, 1})
        for (const T_FSRegEntry& e : rFSRegTable(iDay).aEntries) {
            EXPECT_EQ(e.iFormula, 0) << iDay;
            EXPECT_EQ(e.iCondition, 0) << iDay;
        }
    // The group number is the file's choice, read again with the group.
    EXPECT_EQ(iFSCurrentGroupNumber(), 2);
}

TEST(FsScramble, PairIsExactAndLeavesNoBlank) {
    // One string with each of the 256 byte values once, so the way back is checked for control
    // bytes as well.
    std::string sAll;
    for (int i = 0; i < 256; ++i) sAll += static_cast<char>(i);
    std::string s = sAll;
    vScrambleText(s);
    EXPECT_NE(s, sAll);
    vUnscrambleText(s);
    EXPECT_EQ(s, sAll);
    // Printable and Big5 bytes and the blank never become a blank, CR or LF,
    // and each range stays in itself.
    for (int i = 0x20; i <= 0xFE; ++i) {
        // 7F and 80 belong to neither of the two ranges checked below.
        if (i == 0x7F || i == 0x80) continue;
        std::string c(1, static_cast<char>(i));
        vScrambleText(c);
        unsigned char u = static_cast<unsigned char>(c[0]);
        // The blank itself, 0x20, is tested here alone: it must turn into something else, as the
        // published files are padded with blanks and divided into lines by CR and LF.
        EXPECT_TRUE(u != ' ' && u != '\r' && u != '\n') << i;
        if (i >= 0x21 && i <= 0x7E) EXPECT_TRUE(u >= 0x21 && u <= 0x7E) << i;
        if (i >= 0x81) EXPECT_TRUE(u >= 0x81 && u <= 0xFE) << i;
    }
}

} // namespace
