// The download-side files: the names and deletion of the intermediate
// files, the server-given names kept inside the data root, the warrant
// package folder, the TELTRANS.TIM marker and the screening result, the
// news logs and the dividend store's start-up check.
#include "download/TeleFiles.h"

#include "support/TeleTestSupport.h"

#include "foundation/AppFolders.h"
#include "frame/ZipArchive.h"
#include "platform/WinPath.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using TeleFiles = C_TeleTest;

TEST_F(TeleFiles, ADaysFileGoesWithItsOlderName) {
    for (const char* psz : {"20240105.DD4", "24-01-05.DD4", "20240106.DD4", "20240105.DD5", "cvstrans/20240105.DD4"})
        vWrite(psz, "x");
    vDeleteIntermediateFile(19727, ".DD4", "");
    EXPECT_FALSE(bExists("20240105.DD4"));
    EXPECT_FALSE(bExists("24-01-05.DD4"));
    EXPECT_TRUE(bExists("20240106.DD4"));
    EXPECT_TRUE(bExists("20240105.DD5"));
    EXPECT_TRUE(bExists("cvstrans/20240105.DD4"));
    vDeleteIntermediateFile(19727, ".DD4", "cvstrans\\");
    EXPECT_FALSE(bExists("cvstrans/20240105.DD4"));
    EXPECT_TRUE(m_vSleeps.empty());  // missing files are no error
}

TEST_F(TeleFiles, NamesOfDaysAndSingleFiles) {
    struct Case {
        int32_t lDay;
        const char* pszExt;
        const char* pszName;
    };
    // A real day gives yyyymmdd plus the extension in the caller's case (.fd4 stays small). A
    // negative day means a file without a date: the text is put in capitals and gets .SIN unless
    // it already ends so, hence X.SIN but EMERGY.DOC.SIN.
    const Case cases[] = {
        {19727, ".DD4", "20240105.DD4"}, {10957, ".fd4", "20000101.fd4"}, {-1, "abc", "ABC.SIN"},
        {-1, "x.sin", "X.SIN"},          {-5, "Emergy.Doc", "EMERGY.DOC.SIN"},
    };
    for (const Case& c : cases) EXPECT_EQ(sIntermediateFileName(c.lDay, c.pszExt), c.pszName) << c.pszName;
    EXPECT_EQ(sOldIntermediateFileName(19727, ".DD4"), "24-01-05.DD4");
    EXPECT_EQ(sOldIntermediateFileName(10957, ".DD4"), "00-01-01.DD4");

    // Deletion builds the same capital name: asked for abc it must hit ABC.SIN, also where file
    // names are case-sensitive.
    vWrite("ABC.SIN", "x");
    vWrite("X.SIN", "x");
    vDeleteIntermediateFile(-1, "abc", "");
    vDeleteIntermediateFile(-1, "x.sin", "");
    EXPECT_FALSE(bExists("ABC.SIN"));
    EXPECT_FALSE(bExists("X.SIN"));
}

TEST_F(TeleFiles, AFileThatCannotGoStaysAfterOnePause) {
    // A folder under the file's name makes the deletion fail. One 50 ms pause is recorded, then
    // the call gives up, and it must not remove the folder in the file's place.
    fs::create_directories(sAt("20240105.DD4"));
    vDeleteIntermediateFile(19727, ".DD4", "");
    EXPECT_TRUE(bExists("20240105.DD4"));
    EXPECT_EQ(m_vSleeps, (std::vector<uint32_t>{50}));
}

TEST_F(TeleFiles, DeletingAllWalksTheExtensionsInOrder) {
    ASSERT_EQ(vIntermediateExtensions().size(), 102u);
    EXPECT_EQ(vIntermediateExtensions().front(), "DD5");
    EXPECT_EQ(vIntermediateExtensions().back(), "IMD2");
    for (const char* psz : {"20240105.DD5", "20240105.imd2", "a.ibs", "keep.txt", "20240105.IMD2X"}) vWrite(psz, "x");
    fs::create_directories(sAt("folder.DD5"));
    C_TraceCapture trace;
    vDeleteAllIntermediateFiles();
    std::vector<std::string> vFinds, vDeletes;
    for (const std::string& s : trace.vLines()) {
        // The prefix has 11 characters and the closing bracket one, hence size - 12:
        // [TELE]find[*.DD5] has 17, which leaves the 5 of *.DD5. The delete prefix has 13, hence
        // size - 14.
        if (s.rfind("[TELE]find[", 0) == 0) vFinds.push_back(s.substr(11, s.size() - 12));
        if (s.rfind("[TELE]delete[", 0) == 0) vDeletes.push_back(s.substr(13, s.size() - 14));
    }
    ASSERT_EQ(vFinds.size(), 102u);
    for (size_t i = 0; i < vFinds.size(); ++i) EXPECT_EQ(vFinds[i], "*." + vIntermediateExtensions()[i]);
    // The order follows the extension list, not the file names. The match ignores case (imd2 under
    // IMD2) but takes the whole extension, so IMD2X is left. The folder folder.DD5 matches too,
    // yet is neither deleted nor traced.
    EXPECT_EQ(vDeletes, (std::vector<std::string>{"20240105.DD5", "a.ibs", "20240105.imd2"}));
    EXPECT_FALSE(bExists("20240105.DD5"));
    EXPECT_FALSE(bExists("a.ibs"));
    EXPECT_TRUE(bExists("keep.txt"));
    EXPECT_TRUE(bExists("20240105.IMD2X"));
    EXPECT_TRUE(bExists("folder.DD5"));
}

TEST_F(TeleFiles, ServerNamesStayInsideTheDataRoot) {
    // This folder sits beside the root and its path begins with the root's own text, so a prefix
    // check without the slash would let it pass. The link "out" leads into it, so a name below
    // that link merely looks inside.
    const std::string sOutside = m_sRoot + "_outside";
    fs::create_directories(sOutside);
    fs::create_directory_symlink(sOutside, sAt("out"));
    struct Case {
        const char* pszName;
        bool bAccepted;
    };
    const Case cases[] = {
        {"20240105.DD5", true},  {"SUBS\\subs.pkz", true}, {"EMERGY.DOC", true},   {"/etc/passwd", false},
        {"\\x.DD5", false},      {"C:\\x.DD5", false},     {"c:x.DD5", false},     {"..\\x.DD5", false},
        {"SUBS\\..\\..\\x", false}, {"out\\x.DD5", false},  {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        // The old text shows that a refusal empties the result and does not just leave it alone.
        std::string sNative = "unchanged";
        EXPECT_EQ(bResolveReceivedFile(c.pszName, sNative), c.bAccepted);
        if (c.bAccepted)
            EXPECT_EQ(sNative.rfind(m_sRoot + "/", 0), 0u);
        else
            EXPECT_TRUE(sNative.empty());
    }
    fs::remove_all(sOutside);
}

TEST_F(TeleFiles, TheWarrantFolderKeepsOnlyItsPackage) {
    const std::string sOutside = m_sRoot + "_outside";
    fs::create_directories(sOutside + "/deep");
    vWrite("SUBS/subs.pkz", "pkz");
    vWrite("SUBS/old.txt", "x");
    vWrite("SUBS/tree/inner/b.txt", "x");
    std::ofstream(sOutside + "/keep.txt") << "x";
    std::ofstream(sOutside + "/deep/keep.txt") << "x";
    // Both links have to go as links: following them would delete files outside the data root.
    fs::create_directory_symlink(sOutside, sAt("SUBS/linkdir"));
    fs::create_symlink(sOutside + "/keep.txt", sAt("SUBS/linkfile"));

    vCleanSubsFolder({"x\\other.pkz"});  // the package was not received: nothing goes
    EXPECT_TRUE(bExists("SUBS/old.txt"));

    // One matching name in the list is enough, and its case does not count: SUBS.PKZ stands for
    // subs.pkz on disk. Listing the folder afterwards also catches leftovers of the tree or the
    // links.
    vCleanSubsFolder({"x\\other.pkz", "SUBS\\SUBS.PKZ"});
    std::vector<std::string> vLeft;
    for (const auto& e : fs::directory_iterator(sAt("SUBS"))) vLeft.push_back(e.path().filename().string());
    EXPECT_EQ(vLeft, (std::vector<std::string>{"subs.pkz"}));
    EXPECT_TRUE(fs::exists(sOutside + "/keep.txt"));
    EXPECT_TRUE(fs::exists(sOutside + "/deep/keep.txt"));
    EXPECT_TRUE(m_vSleeps.empty());
    fs::remove_all(sOutside);
}

TEST_F(TeleFiles, AFileThatStaysIsTriedElevenTimes) {
    vWrite("SUBS/subs.pkz", "pkz");
    fs::create_directories(sAt("SUBS/stuck"));
    vWrite("SUBS/stuck/x", "x");
    // A file in a folder the program cannot write stays.
    vWrite("SUBS/ro.txt", "x");
    // Removing an entry needs write permission on its folder, not on the file. The superuser
    // passes over such permissions, so the cleaning runs under iRunUnprivileged.
    vReadOnlyFolder("SUBS");
    const int iRc = iRunUnprivileged([&] {
        std::vector<uint32_t> vSleeps;
        // The hook holds a reference to the local vSleeps, so it has to be taken back before the
        // lambda returns.
        vSetTeleSleep([&](uint32_t dw) { vSleeps.push_back(dw); });
        // Eleven attempts leave ten gaps, hence ten pauses. That is the total of the call, though
        // both stuck and ro.txt lie in SUBS.
        vCleanSubsFolder({"subs\\subs.pkz"});
        vSetTeleSleep(nullptr);
        // Eleven attempts, 50 ms apart.
        return fs::exists(sAt("SUBS/ro.txt")) && vSleeps == std::vector<uint32_t>(10, 50) ? 0 : 1;
    });
    EXPECT_EQ(iRc, 0);
}

TEST_F(TeleFiles, TheSubsFolderBeingALinkOutIsLeftAlone) {
    const std::string sOutside = m_sRoot + "_outside";
    fs::create_directories(sOutside);
    std::ofstream(sOutside + "/keep.txt") << "x";
    fs::create_directory_symlink(sOutside, sAt("SUBS"));
    vCleanSubsFolder({"subs\\subs.pkz"});
    EXPECT_TRUE(fs::exists(sOutside + "/keep.txt"));
    fs::remove_all(sOutside);
}

TEST_F(TeleFiles, TheMarkerOutdatesAnOlderScreeningResult) {
    fs::create_directories(sAt("SYSTEM"));
    const std::string sResult = N_Platform::sNativePath(sTaskFile("fs2resit.dat"));
    fs::create_directories(fs::path(sResult).parent_path());
    // Modification times in milliseconds from a fixed second.
    auto vStamp = [](const std::string& sPath, int64_t llMs) {
        // Opening for append creates a missing file and keeps the content of an existing one. It
        // is closed before the time is set, so that no later write moves the time.
        std::ofstream(sPath, std::ios::app).close();
        // For llMs 3599999 this gives second 1704703599 and 999000000 ns; the whole value, about
        // 1.7e18, fits in 64 bits. The two array entries are access and modification time.
        const int64_t llNs = (int64_t(1704700000) * 1000 + llMs) * 1000000;
        const struct timespec a[2] = {{llNs / 1000000000, llNs % 1000000000}, {llNs / 1000000000, llNs % 1000000000}};
        ASSERT_EQ(::utimensat(AT_FDCWD, sPath.c_str(), a, 0), 0);
    };
    EXPECT_FALSE(bDropStaleScreeningResult());  // neither file
    vStamp(sResult, 0);
    EXPECT_FALSE(bDropStaleScreeningResult());  // no marker
    EXPECT_TRUE(fs::exists(sResult));
    vWrite("SYSTEM/TELTRANS.TIM", "old content");
    vTouchTelTransTim();
    EXPECT_EQ(fs::file_size(sAt("SYSTEM/TELTRANS.TIM")), 0u);
    // A result newer than the marker stays, an older one goes.
    vStamp(sResult, 7200000);
    vStamp(sAt("SYSTEM/TELTRANS.TIM"), 3600000);
    EXPECT_FALSE(bDropStaleScreeningResult());
    EXPECT_TRUE(fs::exists(sResult));
    // 3599999 against the marker's 3600000: one millisecond older is enough, and true reports that
    // the result was deleted.
    vStamp(sResult, 3600000 - 1);
    EXPECT_TRUE(bDropStaleScreeningResult());
    EXPECT_FALSE(fs::exists(sResult));
    fs::remove(sAt("SYSTEM/TELTRANS.TIM"));
    EXPECT_FALSE(bDropStaleScreeningResult());
    // A newer name table is no question of the conversion: without the marker,
    // or with a marker older than the result, the result stays.
    vStamp(sResult, 3600000);
    for (const char* pszTable : {"XNAME8.STK", "XNAME7.STK"}) {
        SCOPED_TRACE(pszTable);
        // The table is one millisecond newer than the result, the marker then one older. Both are
        // removed at the end of the pass, so the second table starts from the same state.
        vStamp(sAt(pszTable), 3600000 + 1);
        EXPECT_FALSE(bDropStaleScreeningResult());
        EXPECT_TRUE(fs::exists(sResult));
        vStamp(sAt("SYSTEM/TELTRANS.TIM"), 3600000 - 1);
        EXPECT_FALSE(bDropStaleScreeningResult());
        EXPECT_TRUE(fs::exists(sResult));
        fs::remove(sAt("SYSTEM/TELTRANS.TIM"));
        fs::remove(sAt(pszTable));
    }
}

TEST_F(TeleFiles, ALanClientWritesNoMarker) {
    fs::create_directories(sAt("SYSTEM"));
    const T_LanSettings tOld = g_tLan;
    // With bNetware on and bDataServer off no marker is written. The global is restored before the
    // second call, which writes one and so shows that the folder was not the obstacle.
    g_tLan.bNetware = true;
    g_tLan.bDataServer = false;
    vTouchTelTransTim();
    g_tLan = tOld;
    EXPECT_FALSE(bExists("SYSTEM/TELTRANS.TIM"));
    vTouchTelTransTim();
    EXPECT_TRUE(bExists("SYSTEM/TELTRANS.TIM"));
}

// The log holds the day's four raw bytes in machine order: 19727 is 0x4D0F, on a little-endian
// machine 0F 4D 00 00.
std::string sDayBytes(int32_t l) { return std::string(reinterpret_cast<const char*>(&l), 4); }

TEST_F(TeleFiles, TheNewsLogTakesTheOlderCopyAndRisesInBoth) {
    fs::create_directories(sAt("SYSTEM"));
    fs::create_directories(sAt("His/NEWS"));
    vWrite("SYSTEM/hisnews.log", sDayBytes(19720));
    vRaiseNewsLog(19710);  // the older copy's day is later: nothing changes
    EXPECT_EQ(sRead("His/NEWS/hisnews.log"), "");
    EXPECT_EQ(sRead("SYSTEM/hisnews.log"), sDayBytes(19720));
    vRaiseNewsLog(19727);
    EXPECT_EQ(sRead("His/NEWS/hisnews.log"), sDayBytes(19727));
    EXPECT_EQ(sRead("SYSTEM/hisnews.log"), sDayBytes(19727));
    // Once the first holds a day, the older copy is not asked.
    vWrite("SYSTEM/hisnews.log", sDayBytes(19800));
    // 19728 is compared with the first log's 19727 and wins. The 19800 in the older copy would
    // have blocked it, and is overwritten with the lower day.
    vRaiseNewsLog(19728);
    EXPECT_EQ(sRead("His/NEWS/hisnews.log"), sDayBytes(19728));
    EXPECT_EQ(sRead("SYSTEM/hisnews.log"), sDayBytes(19728));
}

// Records the bForce of each call and reports success without building anything.
class C_FakeDividendStore : public I_DividendStore {
public:
    bool bRebuildDividendStore(bool bForce) override {
        vCalls.push_back(bForce);
        return true;
    }
    std::vector<bool> vCalls;
};

TEST_F(TeleFiles, AMissingDividendStoreIsRebuiltFromItsArchives) {
    C_FakeDividendStore tStore;
    // The store is registered by address, so it must be unregistered before tStore goes out of
    // scope.
    vSetDividendStore(&tStore);
    vWrite("HIS/MISC/DIV/DIV_FILE", "store");
    vWrite("DIV/CHECKDIV.DAT", "check");
    vEnsureDividendStore();
    EXPECT_TRUE(tStore.vCalls.empty());
    EXPECT_TRUE(bExists("DIV/CHECKDIV.DAT"));

    // The rebuild unpacks the archives where it works: nothing of them
    // lands in the data root, nor over a user's file of a member's name.
    fs::remove(sAt("HIS/MISC/DIV/DIV_FILE"));
    vWrite("src/DIV_HIS.DAT", "history");
    vWrite("src/TASK.INI", "theirs");
    vWrite("SYSTEM/TASK.INI", "mine");
    ASSERT_TRUE(N_Frame::C_ZipArchiver().bCreate(
        "DIV_HIS.DIZ",
        {N_Frame::T_ZipSource{"src\\DIV_HIS.DAT", "DIV_HIS.DAT"}, N_Frame::T_ZipSource{"src\\TASK.INI", "SYSTEM\\TASK.INI"}},
        false));
    // With DIV_FILE gone, one forced rebuild is asked for and CHECKDIV.DAT is removed. The user's
    // TASK.INI must still read "mine", not the archive member's "theirs".
    vEnsureDividendStore();
    vSetDividendStore(nullptr);
    EXPECT_EQ(tStore.vCalls, (std::vector<bool>{true}));
    EXPECT_FALSE(bExists("DIV/CHECKDIV.DAT"));
    EXPECT_FALSE(bExists("DIV_HIS.DAT"));
    EXPECT_EQ(sRead("SYSTEM/TASK.INI"), "mine");
}

}  // namespace
