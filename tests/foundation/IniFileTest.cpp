#include "foundation/IniFile.h"
#include "foundation/IniKeeper.h"

#include "support/IniKeeperFixture.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace {

using IniFileTest = C_IniKeeperFixture;

struct T_LineEnd {
    const char* pszName;
    const char* pszEol;
};

class IniSixLines : public IniFileTest, public ::testing::WithParamInterface<T_LineEnd> {};

TEST_P(IniSixLines, ParsesAndSavesThreeLines) {
    std::string eol = GetParam().pszEol;
    vWrite("T.INI", "a=1" + eol + "[S]" + eol + "k = v  " + eol + "K=w" + eol + "; note" + eol + "x" + eol);
    C_IniFile f("T.INI");
    EXPECT_EQ(f.pGetValue("a", nullptr), nullptr) << "the unnamed section is never looked up";
    ASSERT_NE(f.pGetValue("k", "s"), nullptr);
    EXPECT_STREQ(f.pGetValue("K", "S"), "w");
    ASSERT_EQ(f.vSections().size(), 2u);
    EXPECT_FALSE(f.vSections()[0].bNamed);
    EXPECT_EQ(f.vSections()[1].vEntries.size(), 1u);
    EXPECT_EQ(f.vSections()[1].vEntries[0].sKey, "k") << "first spelling kept";
    EXPECT_TRUE(f.bDirty()) << "a file read with keys starts dirty";
    ASSERT_TRUE(f.bSave());
    EXPECT_EQ(sRead("T.INI"), "a=1\r\n[S]\r\nk=w\r\n");
    EXPECT_FALSE(f.bDirty());
}

INSTANTIATE_TEST_SUITE_P(LineEnds, IniSixLines,
                         ::testing::Values(T_LineEnd{"LF", "\n"}, T_LineEnd{"CRLF", "\r\n"}),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(IniFileTest, SectionNamesKeepBlanksAndHeadersWithoutBracket) {
    vWrite("T.INI", "[ S ]\r\nk=1\r\n[Open\r\nm=2\r\n");
    C_IniFile f("T.INI");
    EXPECT_EQ(f.pGetValue("k", "S"), nullptr);
    EXPECT_STREQ(f.pGetValue("k", " S "), "1");
    EXPECT_STREQ(f.pGetValue("m", "Open"), "2") << "no ']' takes the name to the end of the line";
}

TEST_F(IniFileTest, RepeatedKeysAndSectionsMergeIntoFirst) {
    vWrite("T.INI", "[A]\nx=1\ny=2\n[B]\nz=3\n[a]\nX=9\nw=4\n");
    C_IniFile f("T.INI");
    EXPECT_EQ(f.sFormat(), "[A]\r\nx=9\r\ny=2\r\nw=4\r\n[B]\r\nz=3\r\n");
}

TEST_F(IniFileTest, SetValueAddsReplacesAndRemoves) {
    C_IniFile f("NEW.INI");
    EXPECT_FALSE(f.bDirty());
    EXPECT_FALSE(f.bSetValue(nullptr, "v", "S"));
    EXPECT_TRUE(f.bSetValue("gone", nullptr, "S")) << "removing from a missing section";
    EXPECT_FALSE(f.bDirty());
    ASSERT_TRUE(f.bSetValue("k", "1", "S"));
    ASSERT_TRUE(f.bSetValue("j", "2", "T"));
    ASSERT_TRUE(f.bSetValue("K", "3", "s"));
    EXPECT_EQ(f.sFormat(), "[S]\r\nk=3\r\n[T]\r\nj=2\r\n") << "new section at the end";
    ASSERT_TRUE(f.bSetValue("k", nullptr, "S"));
    EXPECT_EQ(f.sFormat(), "[T]\r\nj=2\r\n") << "last key gone takes its section";
    EXPECT_TRUE(f.bDirty());
}

// Keys removed from the middle of a section, and whole sections removed
// before others, leave every later key and section found where it is, and
// what is added after them lands in the right section at its end.
TEST_F(IniFileTest, RemovalsLeaveEveryLaterKeyAndSectionFound) {
    vWrite("T.INI", "[A]\r\na1=1\r\na2=2\r\na3=3\r\na4=4\r\n[B]\r\nb1=5\r\n[C]\r\nc1=6\r\nc2=7\r\n");
    C_IniFile f("T.INI");
    ASSERT_TRUE(f.bSetValue("A2", nullptr, "a"));
    ASSERT_TRUE(f.bSetValue("b1", nullptr, "B"));  // the section goes with its last key
    const struct {
        const char* pszKey;
        const char* pszSection;
        const char* pszValue;  // null: not there
    } aAfter[] = {{"a1", "A", "1"}, {"a2", "A", nullptr}, {"a3", "A", "3"}, {"a4", "A", "4"},
                  {"b1", "B", nullptr}, {"c1", "C", "6"}, {"C2", "c", "7"}};
    for (const auto& c : aAfter) {
        SCOPED_TRACE(std::string(c.pszSection) + "/" + c.pszKey);
        const char* v = f.pGetValue(c.pszKey, c.pszSection);
        if (c.pszValue)
            EXPECT_STREQ(v, c.pszValue);
        else
            EXPECT_EQ(v, nullptr);
    }
    ASSERT_TRUE(f.bSetValue("a4", "44", "A"));
    ASSERT_TRUE(f.bSetValue("a5", "5", "A"));
    ASSERT_TRUE(f.bSetValue("c3", "8", "C"));
    ASSERT_TRUE(f.bSetValue("b1", "9", "B"));
    ASSERT_TRUE(f.bSetValue("a1", nullptr, "A"));
    EXPECT_EQ(f.sFormat(), "[A]\r\na3=3\r\na4=44\r\na5=5\r\n[C]\r\nc1=6\r\nc2=7\r\nc3=8\r\n[B]\r\nb1=9\r\n");
    EXPECT_STREQ(f.pGetValue("A5", "A"), "5");
    EXPECT_STREQ(f.pGetValue("c3", "C"), "8");
}

TEST_F(IniFileTest, GetStringCutsAndAnswersFullLength) {
    C_IniFile f(nullptr);
    f.bSetValue("k", "abcde", "S");
    char buf[4] = {'z', 'z', 'z', 'z'};
    EXPECT_EQ(f.iGetString(buf, sizeof buf, "dflt", "k", "S"), 5);
    EXPECT_STREQ(buf, "abc");
    char big[16];
    EXPECT_EQ(f.iGetString(big, sizeof big, "dflt", "nokey", "S"), 0);
    EXPECT_STREQ(big, "dflt");
    EXPECT_EQ(f.iGetString(big, sizeof big, nullptr, "nokey", "S"), 0);
    EXPECT_STREQ(big, "");
    // A cut never leaves half a double-byte character.
    f.bSetValue("b", "名稱", "S");
    EXPECT_EQ(f.iGetString(buf, sizeof buf, "", "b", "S"), 4);
    EXPECT_EQ(std::strlen(buf), 2u);
}

TEST_F(IniFileTest, CaseFoldingIsAsciiByteWise) {
    EXPECT_EQ(iIniCompareNoCase("Tek", "tEK"), 0);
    // Trail bytes in the letter ranges fold as the C library folds them.
    EXPECT_EQ(iIniCompareNoCase("\xA4\x41", "\xA4\x61"), 0);
    EXPECT_NE(iIniCompareNoCase("\xA4\x40", "\xA4\x41"), 0);
    EXPECT_LT(iIniCompareNoCase("ab", "abc"), 0);
    EXPECT_LT(iIniCompareNoCase("A", "b"), 0);
    C_IniFile f(nullptr);
    f.bSetValue("k", "1", "\xA4\x41");
    EXPECT_STREQ(f.pGetValue("K", "\xA4\x61"), "1");
}

TEST_F(IniFileTest, OverlongLineIsReadInEntries) {
    std::string value(70000, 'x');
    vWrite("T.INI", "[S]\nk=" + value + "\nn=1\n");
    C_IniFile f("T.INI");
    ASSERT_NE(f.pGetValue("k", "S"), nullptr);
    EXPECT_EQ(std::strlen(f.pGetValue("k", "S")), 60035u - 2u);
    EXPECT_STREQ(f.pGetValue("n", "S"), "1") << "the rest of the long line is a piece of its own";
}

TEST_F(IniFileTest, MissingFileIsEmptyAndNeverSavedOnRelease) {
    C_IniFile f("MISSING.INI");
    EXPECT_FALSE(f.bSaveOnRelease());
    f.bSetValue("k", "1", "S");
    f.vRelease();
    EXPECT_FALSE(bExists("MISSING.INI"));
    EXPECT_TRUE(f.vSections().empty());
}

// A file there that cannot be read (a folder, no read rights) is left as
// it is: neither saved on release nor by an explicit save.
TEST_F(IniFileTest, AFileThereButUnreadableIsNeverSavedOver) {
    std::filesystem::create_directories(sAt("DIR.INI"));
    vWrite("LOCKED.INI", "[S]\r\nk=1\r\n");
    std::filesystem::permissions(sAt("LOCKED.INI"), std::filesystem::perms::none);
    // The root open to the user without rights that iRunUnprivileged takes.
    std::filesystem::permissions(m_sRoot, std::filesystem::perms::all);
    const int iFailed = iRunUnprivileged([&] {
        int iBad = 0;
        for (const char* psz : {"DIR.INI", "LOCKED.INI"}) {
            C_IniFile f(psz);
            iBad += f.eRead() == E_FileRead::kRead || f.eRead() == E_FileRead::kMissing;
            f.bSetValue("k", "2", "S");
            iBad += f.bSave();
            f.vRelease();
        }
        return iBad;
    });
    EXPECT_EQ(iFailed, 0);
    std::filesystem::permissions(sAt("LOCKED.INI"), std::filesystem::perms::owner_all);
    EXPECT_EQ(sRead("LOCKED.INI"), "[S]\r\nk=1\r\n");
    EXPECT_TRUE(std::filesystem::is_directory(sAt("DIR.INI")));
}

// As the program ends (a signal), a long file being read stops being read,
// and what was read in part is never saved over the whole.
TEST_F(IniFileTest, AReadAsTheProgramEndsStopsAndIsNeverSaved) {
    std::string sText = "[S]\r\n";
    for (int i = 0; i < 100000; ++i) sText += "K" + std::to_string(i) + "=V\r\n";
    vWrite("BIG.INI", sText);
    vEndIniReads();
    C_IniFile f("BIG.INI");
    vEndIniReads(false);
    EXPECT_TRUE(f.bCutByTheEnd());
    ASSERT_EQ(f.vSections().size(), 1u);
    EXPECT_LT(f.vSections()[0].vEntries.size(), 10000u);
    f.bSetValue("K1", "2", "S");
    EXPECT_FALSE(f.bSave());
    f.vRelease();
    EXPECT_EQ(sRead("BIG.INI"), sText);
    // Read again, the whole file.
    C_IniFile g("BIG.INI");
    EXPECT_FALSE(g.bCutByTheEnd());
    ASSERT_EQ(g.vSections().size(), 1u);
    EXPECT_EQ(g.vSections()[0].vEntries.size(), 100000u);
}

TEST_F(IniFileTest, ReleaseRewritesReadFileWithoutComments) {
    vWrite("T.INI", "; header comment\r\n[S]\r\nk=1\r\n");
    C_IniFile f("T.INI");
    f.vRelease();
    EXPECT_EQ(sRead("T.INI"), "[S]\r\nk=1\r\n");
}

TEST_F(IniFileTest, AFileWithUnreadableLinesIsKeptAsideBeforeItsFirstSave) {
    struct {
        const char* pszName;
        std::string sText;
        int iUnread;
    } cases[] = {
        {"clean", "[S]\r\nk=1\r\n; note\r\n\r\n", 0},
        {"a line without '='", "[S]\r\nk=1\r\ngarbage here\r\n", 1},
        {"a key of control bytes", std::string("[S]\r\nAU\x01\x02TO=Y\r\nk=1\r\n"), 1},
        // A line end flipped into ESC: in a header's name, after its bracket,
        // in a header without one. The keys of a section whose name holds it
        // are not taken either (the save could not write that name back).
        {"a section name holding ESC", "[S]\r\nk=1\r\n[T\x1bU]\r\nm=2\r\n", 2},
        {"ESC after a header's bracket", "[S]\x1b\nk=1\r\n", 1},
        {"a header without bracket ending in ESC", "[S]\r\nk=1\r\n[T\x1b\nm=2\r\n", 2},
        {"no key", "[S]\r\n=Y\r\nk=1\r\nxx\r\n", 2},
        // A NUL ends the line: the value is cut there and trimmed as saved,
        // and what followed it is kept in the copy.
        {"a NUL inside a value", std::string("[S]\r\nk=1\r\0\0junk\r\n", 17), 1},
        // Read in pieces, each taken as a line: no whole file holds one (the
        // cut, and its tail of no key).
        {"a line longer than a piece", "[S]\r\nk=1\r\nx=" + std::string(60040, 'A') + "\r\n", 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove(sAt("T.INI.bad"));
        vWrite("T.INI", c.sText);
        C_IniFile f("T.INI");
        EXPECT_EQ(f.iUnreadLines(), c.iUnread);
        EXPECT_STREQ(f.pGetValue("k", "S"), "1");
        f.bSetValue("n", "2", "S");
        ASSERT_TRUE(f.bSave());
        EXPECT_EQ(bExists("T.INI.bad"), c.iUnread > 0);
        if (c.iUnread > 0) {
            EXPECT_EQ(sRead("T.INI.bad"), c.sText) << "the copy is the file as it was";
        }
        // Only the first save keeps a copy: the saved file is clean.
        vWrite("T.INI.bad", "older");
        f.bSetValue("n", "3", "S");
        ASSERT_TRUE(f.bSave());
        EXPECT_EQ(sRead("T.INI.bad"), "older");
    }
}

TEST_F(IniFileTest, SaveRefusesControlCharacterPath) {
    C_IniFile f("BAD\x01.INI");
    f.bSetValue("k", "1", "S");
    EXPECT_FALSE(f.bSave());
    EXPECT_TRUE(f.bDirty());
}

TEST_F(IniFileTest, SaveResolvesExistingNameInOtherCase) {
    vWrite("SYSTEM/tek.ini", "[S]\r\nk=1\r\n");
    C_IniFile f("SYSTEM\\TEK.INI");
    EXPECT_STREQ(f.pGetValue("k", "S"), "1");
    f.bSetValue("k", "2", "S");
    ASSERT_TRUE(f.bSave());
    EXPECT_EQ(sRead("SYSTEM/tek.ini"), "[S]\r\nk=2\r\n");
    EXPECT_FALSE(bExists("SYSTEM/TEK.INI"));
}

TEST_F(IniFileTest, FailedSaveKeepsOldFileAndDirtyFlag) {
    vWrite("RO/T.INI", "[S]\r\nk=old\r\n");
    C_IniFile f("RO\\T.INI");
    f.bSetValue("k", "new", "S");
    vReadOnlyFolder("RO");
    int rc = iRunUnprivileged([&] {
        if (f.bSave()) return 1;
        return f.bDirty() ? 0 : 2;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(sRead("RO/T.INI"), "[S]\r\nk=old\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sAt("RO")), {}), 1) << "no temporary file left";
}

TEST_F(IniFileTest, FailedRenameLeavesNoTemporaryFile) {
    std::filesystem::create_directories(sAt("D/T.INI/inner"));
    C_IniFile f("D\\T.INI");
    f.bSetValue("k", "1", "S");
    EXPECT_FALSE(f.bSave());
    EXPECT_TRUE(f.bDirty());
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(sAt("D")), {}), 1);
}

TEST_F(IniFileTest, KeeperSharesOneObjectPerPathWhateverTheCase) {
    C_IniKeeper* k = pIniKeeper();
    ASSERT_NE(k, nullptr);
    auto a = k->pGetFile("system\\tek.ini");
    auto b = k->pGetFile("SYSTEM\\TEK.INI");
    auto c = k->pGetFile(".\\SYSTEM\\x\\..\\Tek.Ini");
    auto d = k->pGetFile("SYSTEM\\LINE.INI");
    EXPECT_EQ(a, b);
    EXPECT_EQ(a, c);
    EXPECT_NE(a, d);
    EXPECT_EQ(a->sPath(), m_sRoot + "/system/tek.ini");
    EXPECT_TRUE(k->bHolds(a.get()));
}

// A name that is no file below the root: the data root itself. Its file is
// never written, neither saved nor released, so the folder stays a folder.
TEST_F(IniFileTest, KeeperNeverWritesOverTheDataRootItself) {
    const char* const kNames[] = {nullptr, "", ".\\", "SYSTEM\\..", "/"};
    std::filesystem::create_directories(sAt("SYSTEM"));
    for (const char* psz : kNames) {
        const std::string sName = psz ? psz : "(null)";
        C_IniKeeper* k = pIniKeeper();
        ASSERT_NE(k, nullptr);
        auto f = k->pGetFile(psz);
        ASSERT_NE(f, nullptr) << sName;
        EXPECT_TRUE(f->sPath().empty()) << sName << " gave " << f->sPath();
        f->bSetValue("k", "2", "S");
        EXPECT_FALSE(f->bSave()) << sName;
        vDestroyIniKeeper();
        vCreateIniKeeper();
        EXPECT_TRUE(std::filesystem::is_directory(m_sRoot)) << sName;
        EXPECT_TRUE(std::filesystem::is_directory(sAt("SYSTEM"))) << sName;
    }
}

TEST_F(IniFileTest, SecondKeeperThrowsAndFirstStays) {
    C_IniKeeper* first = pIniKeeper();
    EXPECT_THROW(C_IniKeeper second, EXP_MoreThanOneIniKeeper);
    EXPECT_EQ(pIniKeeper(), first);
    vDestroyIniKeeper();
    EXPECT_FALSE(bIniKeeperActive());
    EXPECT_NO_THROW(C_IniKeeper alone);
}

TEST_F(IniFileTest, KeeperDropDiscardsAndRemoveSaves) {
    vWrite("A.INI", "[S]\r\nk=1\r\n");
    vWrite("B.INI", "[S]\r\nk=1\r\n");
    C_IniKeeper* k = pIniKeeper();
    auto a = k->pGetFile("A.INI");
    auto b = k->pGetFile("B.INI");
    a->bSetValue("k", "2", "S");
    b->bSetValue("k", "2", "S");
    k->vDropFile("a.ini");
    EXPECT_FALSE(k->bHolds(a.get()));
    EXPECT_EQ(sRead("A.INI"), "[S]\r\nk=1\r\n");
    EXPECT_STREQ(k->pGetFile("A.INI")->pGetValue("k", "S"), "1") << "read again from disk";
    k->vRemoveFile("b.ini");
    EXPECT_TRUE(k->bHolds(b.get())) << "remove compares the stored path exactly";
    k->vRemoveFile(b->sPath().c_str());
    EXPECT_FALSE(k->bHolds(b.get()));
    EXPECT_EQ(sRead("B.INI"), "[S]\r\nk=2\r\n");
}

TEST_F(IniFileTest, DestroyingKeeperSavesChangedFilesReadFromDisk) {
    vWrite("A.INI", "; c\r\n[S]\r\nk=1\r\n");
    C_IniKeeper* k = pIniKeeper();
    k->pGetFile("A.INI")->bSetValue("k", "2", "S");
    k->pGetFile("NEW.INI")->bSetValue("k", "2", "S");
    vDestroyIniKeeper();
    EXPECT_EQ(sRead("A.INI"), "[S]\r\nk=2\r\n");
    EXPECT_FALSE(bExists("NEW.INI"));
}

// The program's end destroys the keeper among the other statics, after the
// path layer has been used: the changed file is still saved, and the end
// is clean (the folder names the path layer keeps outlive it).
TEST_F(IniFileTest, AChangedFileIsSavedWhenTheProgramEnds) {
    vWrite("A.INI", "[S]\r\nk=1\r\n");
    EXPECT_EXIT(
        {
            pIniKeeper()->pGetFile("A.INI")->bSetValue("k", "2", "S");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(sRead("A.INI"), "[S]\r\nk=2\r\n");
}

}  // namespace
