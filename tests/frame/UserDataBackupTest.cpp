#include "frame/UserDataBackup.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>
#include <zlib.h>

#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "frame/BackupLists.h"
#include "frame/ZipArchive.h"

using namespace N_Frame;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::UnorderedElementsAre;

namespace {

class C_RecordingReporter : public I_BackupReporter {
public:
    void vMessage(const std::string& s) override { m_vBoxes.push_back(s); }
    void vShowLoading(const std::string& s) override { m_vLoading.push_back(s); }
    void vTrace(const std::string& s) override { m_vTraces.push_back(s); }
    bool bTraced(const std::string& s) const {
        for (const std::string& t : m_vTraces)
            if (t.find(s) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> m_vBoxes, m_vLoading, m_vTraces;
};

class C_MissingArchiver : public I_ZipArchiver {
public:
    bool bAvailable() override { return false; }
    bool bCreate(const std::string&, const std::vector<T_ZipSource>&, bool) override { return false; }
    bool bExtract(const std::string&, const std::string&) override { return false; }
};

class C_NotesHook : public I_NotesStoreHook {
public:
    explicit C_NotesHook(const std::string& sLive) : m_sLive(sLive) {}
    void vCloseNotesStore() override { m_vCalls.push_back("close"); }
    void vReopenNotesStore() override {
        std::ifstream in(m_sLive, std::ios::binary);
        m_vCalls.push_back("open " + std::string(std::istreambuf_iterator<char>(in), {}));
    }
    std::string m_sLive;
    std::vector<std::string> m_vCalls;
};

class BackupTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_env.m_iScreens = 2;
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 0;
        vSetBackupReporter(&m_rep);
    }
    void TearDown() override {
        vSetBackupReporter(nullptr);
        vSetZipArchiver(nullptr);
        vSetNotesStoreHook(nullptr);
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    std::vector<std::string> vEntries(const std::string& sArchive) {
        std::vector<std::string> v;
        EXPECT_TRUE(bListZipEntries(sArchive, v)) << sArchive;
        return v;
    }
    C_FakeFolderEnvironment m_env;
    C_RecordingReporter m_rep;
};

TEST_F(BackupTest, UserListsRoundTrip) {
    vWrite("SYSTEM/USERID.DAT", "ids");
    vWrite("SYSTEM/MutiUser.txt", "names");
    vWrite("SYSTEM/01/USERID.DAT", "ids1");
    vWrite("SYSTEM/02/MutiUser.txt", "names2");
    vWrite("SYSTEM/04/USERID.DAT", "beyond the gap");
    ASSERT_TRUE(bBackupUserLists());
    EXPECT_THAT(vEntries(".\\BACKUP\\USERSTK\\USERID.sav"),
                ElementsAre("SYSTEM/USERID.DAT", "SYSTEM/MutiUser.txt", "SYSTEM/01/USERID.DAT",
                            "SYSTEM/02/MutiUser.txt"));
    EXPECT_FALSE(bExists("TASK/02/compresslist.txt"));
    EXPECT_FALSE(bExists("SYSTEM/compresslist.txt"));

    vWrite("SYSTEM/01/USERID.DAT", "changed");
    std::filesystem::remove(sAt("SYSTEM/MutiUser.txt"));
    ASSERT_TRUE(bRestoreUserLists());
    EXPECT_EQ(sRead("SYSTEM/01/USERID.DAT"), "ids1");
    EXPECT_EQ(sRead("SYSTEM/MutiUser.txt"), "names");
    EXPECT_TRUE(m_rep.m_vBoxes.empty());
}

TEST_F(BackupTest, UserListEntriesAreRelativeToAConfiguredRoot) {
    m_env.m_bNetwork = true;
    m_env.m_sNode = "N1\\";
    vWrite("N1/SYSTEM/USERID.DAT", "ids");
    vWrite("N1/TASK/01/USERID.DAT", "task ids");
    ASSERT_TRUE(bBackupUserLists());
    EXPECT_THAT(vEntries("N1\\BACKUP\\USERSTK\\USERID.sav"), ElementsAre("SYSTEM/USERID.DAT", "TASK/01/USERID.DAT"));
    std::filesystem::remove_all(sAt("N1/TASK"));
    ASSERT_TRUE(bRestoreUserLists());
    EXPECT_EQ(sRead("N1/TASK/01/USERID.DAT"), "task ids");
    EXPECT_FALSE(bExists("TASK"));
}

TEST_F(BackupTest, NothingToBackUpKeepsThePreviousArchive) {
    vWrite("SYSTEM/USERID.DAT", "ids");
    ASSERT_TRUE(bBackupUserLists());
    const std::string sOld = sRead("BACKUP/USERSTK/USERID.sav");
    std::filesystem::remove(sAt("SYSTEM/USERID.DAT"));
    EXPECT_FALSE(bBackupUserLists());
    EXPECT_EQ(sRead("BACKUP/USERSTK/USERID.sav"), sOld);
}

TEST_F(BackupTest, UserSectors) {
    EXPECT_FALSE(bBackupUserSectors());
    vWrite("SYSTEM/01/KINDNAME.DAT", "kinds");
    ASSERT_TRUE(bBackupUserSectors());
    EXPECT_THAT(vEntries(".\\BACKUP\\USERSTK\\USERKIND.sav"), ElementsAre("SYSTEM/01/KINDNAME.DAT"));
    vWrite("SYSTEM/01/KINDNAME.DAT", "other");
    ASSERT_TRUE(bRestoreUserSectors());
    EXPECT_EQ(sRead("SYSTEM/01/KINDNAME.DAT"), "kinds");
}

TEST_F(BackupTest, NotesRoundTripReplacesTheClosedStore) {
    EXPECT_FALSE(bBackupNotes());
    vWrite("NOTE/NoteDB", "notes v1");
    ASSERT_TRUE(bBackupNotes());
    EXPECT_FALSE(bExists("BACKUP/USERSTK/NoteDB"));
    EXPECT_THAT(vEntries(".\\BACKUP\\USERSTK\\NoteDB.sav"), ElementsAre("NoteDB"));
    vWrite("NOTE/NoteDB", "notes v2");
    C_NotesHook hook(sAt("NOTE/NoteDB"));
    vSetNotesStoreHook(&hook);
    ASSERT_TRUE(bRestoreNotes());
    EXPECT_EQ(sRead("NOTE/NoteDB"), "notes v1");
    EXPECT_THAT(hook.m_vCalls, ElementsAre("close", "open notes v1"));
    EXPECT_FALSE(bExists("BACKUP/USERSTK/NoteDB"));
    EXPECT_TRUE(bExists("BACKUP/USERSTK/NoteDB.sav"));
}

TEST_F(BackupTest, LayoutArchiveLeavesOutTheMachineFiles) {
    vWrite("SYSTEM/01/SETTING.DAT", "grid");
    vWrite("SYSTEM/02/SETTING.DAT", "grid2");
    vWrite("SYSTEM/TELE.SET", "tele");
    vWrite("SYSTEM/USERID.DAT", "ids");
    vWrite("SYSTEM/QUOTE.INI", "quote");
    vWrite("TASK/01/INTESTES.DAT", "machine");
    vWrite("TASK/01/NQUOSCRN.SET", "screen");
    vWrite("TASK/02/INTESTES.DAT", "kept: only the first window's task files are left out");
    EXPECT_FALSE(bBackupLayoutArchive(2, 1, true));
    ASSERT_TRUE(bBackupLayoutArchive(2, 0, true));
    EXPECT_THAT(vEntries(sCustomLayoutArchive(2)),
                UnorderedElementsAre("TASK/01/NQUOSCRN.SET", "TASK/02/INTESTES.DAT", "SYSTEM/QUOTE.INI",
                                     "SYSTEM/01/SETTING.DAT", "SYSTEM/02/SETTING.DAT"));
    EXPECT_TRUE(bExists("LAYOUT/CUSTOM/USETUP03.DAT"));
    EXPECT_FALSE(bExists("TASK/01/delelist.txt"));

    vWrite("SYSTEM/01/SETTING.DAT", "changed");
    vWrite("SYSTEM/TELE.SET", "tele2");
    EXPECT_TRUE(bRestoreLayoutArchive(2, true, true));
    ASSERT_TRUE(bRestoreLayoutArchive(2, false, true));
    EXPECT_EQ(sRead("SYSTEM/01/SETTING.DAT"), "grid");
    EXPECT_EQ(sRead("SYSTEM/TELE.SET"), "tele2");
    EXPECT_THAT(m_rep.m_vLoading, ElementsAre("情境看盤設定載入中..."));
    EXPECT_TRUE(m_rep.bTraced("組別[3]"));
}

TEST_F(BackupTest, ListFileEntriesAndTheirMatches) {
    // A list left by another installation: LF or CR LF, empty lines, no last line end.
    vWrite("SYSTEM/delelist.txt", "USERID.DAT\n\r\n\nSYSTEM\\BANK.DAT\r\nTASK\\01\\TELE.SET");
    const std::vector<std::string> v = vReadBackupList(".\\SYSTEM\\delelist.txt");
    EXPECT_THAT(v, ElementsAre("USERID.DAT", "SYSTEM\\BANK.DAT", "TASK\\01\\TELE.SET"));
    EXPECT_TRUE(vReadBackupList(".\\SYSTEM\\missing.txt").empty());
    const struct {
        const char* pszPath;
        bool bExcluded;
    } kCases[] = {
        {"USERID.DAT", true},
        {"system\\bank.dat", true},
        {"SYSTEM\\01\\USERID.DAT", true},
        {"TASK\\02\\TELE.SET", false},
        {"SYSTEM\\MYUSERID.DAT", false},
        {"SYSTEM\\\xA4\xA4\\USERID.DAT", true},
        // 許 (B3 5C) ends in the byte of '\': "許USERID.DAT" is another name.
        {"SYSTEM\\\xB3\\USERID.DAT", false},
    };
    for (const auto& c : kCases) EXPECT_EQ(bBackupListExcludes(c.pszPath, v), c.bExcluded) << c.pszPath;
}

TEST_F(BackupTest, LayoutRestoreFallsBackToTheDeliveredArchive) {
    vWrite("SYSTEM/01/SETTING.DAT", "delivered");
    ASSERT_TRUE(bBackupLayoutArchive(4, 0, false));
    std::filesystem::create_directories(sAt("LAYOUT/DEFAULT"));
    std::filesystem::rename(sAt("LAYOUT/CUSTOM/USETUP05.DAT"), sAt("LAYOUT/DEFAULT/DSETUP05.DAT"));
    vWrite("SYSTEM/01/SETTING.DAT", "mine");
    ASSERT_TRUE(bRestoreLayoutArchive(4, false, false));
    EXPECT_EQ(sRead("SYSTEM/01/SETTING.DAT"), "delivered");
    EXPECT_TRUE(m_rep.bTraced("自設情境檔案不存在，檢查是否有預設情境看盤檔案"));

    EXPECT_FALSE(bRestoreLayoutArchive(5, true, true));
    EXPECT_THAT(m_rep.m_vBoxes, ElementsAre("此組情境看盤設定尚未儲存！"));
    EXPECT_TRUE(m_rep.bTraced("預設情境看盤檔案也不存在，所以無法還原"));
}

TEST_F(BackupTest, MissingArchiverAndMissingArchiveMessages) {
    struct T_Case {
        const char* pszName;
        bool bArchiver;
        bool (*fn)();
        const char* pszBox;  // empty: none
        const char* pszTrace;
    };
    const T_Case cases[] = {
        {"lists restore, no archive", true, bRestoreUserLists, "自選股還原失敗", "自選股檔案不存在"},
        {"kinds restore, no archive", true, bRestoreUserSectors, "自設類股還原失敗", "自設類股檔案不存在"},
        {"notes restore, no archive", true, bRestoreNotes, "備註備份還原失敗", "備註備份檔案不存在"},
        {"layout backup, no archiver", false, [] { return bBackupLayoutArchive(0, 0, true); },
         "情境看盤備份失敗，請先進行電傳，以下載情境看盤所需檔案！", "進行情境看盤備份時，7za.exe不存在，所以無法備份"},
        {"layout restore, no archiver", false, [] { return bRestoreLayoutArchive(0, false, true); },
         "情境看盤還原失敗，請先進行電傳，以下載情境看盤所需檔案！", "進行情境看盤還原時，7za.exe不存在，所以無法還原"},
        {"lists backup, no archiver", false, bBackupUserLists, "", ""},
        {"kinds backup, no archiver", false, bBackupUserSectors, "", ""},
        {"notes backup, no archiver", false, bBackupNotes, "", ""},
    };
    C_MissingArchiver missing;
    vWrite("SYSTEM/01/USERKIND.DAT", "k");
    vWrite("NOTE/NoteDB", "n");
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        m_rep.m_vBoxes.clear();
        m_rep.m_vTraces.clear();
        vSetZipArchiver(c.bArchiver ? nullptr : &missing);
        EXPECT_FALSE(c.fn());
        if (*c.pszBox) {
            EXPECT_THAT(m_rep.m_vBoxes, ElementsAre(c.pszBox));
        } else {
            EXPECT_TRUE(m_rep.m_vBoxes.empty());
        }
        if (*c.pszTrace) {
            EXPECT_TRUE(m_rep.bTraced(c.pszTrace));
        }
    }
    // With the archives in place, a missing archiver is traced before the box.
    vSetZipArchiver(nullptr);
    ASSERT_TRUE(bBackupUserSectors());
    vSetZipArchiver(&missing);
    m_rep.m_vBoxes.clear();
    EXPECT_FALSE(bRestoreUserSectors());
    EXPECT_THAT(m_rep.m_vBoxes, ElementsAre("自設類股還原失敗"));
    EXPECT_TRUE(m_rep.bTraced("沒有7za.exe，所以無法還原"));
}

// ---- the archiver itself ------------------------------------------------------

struct T_RawEntry {
    std::string sName;
    std::string sBytes;
    bool bLink = false;
};

void vMakeZip(const std::string& sNative, const std::vector<T_RawEntry>& v) {
    zipFile z = zipOpen64(sNative.c_str(), APPEND_STATUS_CREATE);
    ASSERT_NE(z, nullptr);
    for (const T_RawEntry& e : v) {
        zip_fileinfo info = {};
        uLong uMadeBy = 20;
        if (e.bLink) {
            info.external_fa = static_cast<uLong>(S_IFLNK | 0777) << 16;
            uMadeBy = (3u << 8) | 20;
        }
        ASSERT_EQ(zipOpenNewFileInZip4_64(z, e.sName.c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0, 0,
                                          -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, uMadeBy, 0, 0),
                  ZIP_OK);
        zipWriteInFileInZip(z, e.sBytes.data(), static_cast<unsigned>(e.sBytes.size()));
        zipCloseFileInZip(z);
    }
    zipClose(z, nullptr);
}

TEST_F(BackupTest, ExtractionRefusesEntriesLeavingTheFolder) {
    struct T_Case {
        const char* pszName;
        T_RawEntry tBad;
    };
    const T_Case cases[] = {
        {"parent", {"../evil.txt", "x"}},
        {"parent inside", {"SYSTEM/../../evil.txt", "x"}},
        {"backslash parent", {"SYSTEM\\..\\..\\evil.txt", "x"}},
        {"absolute", {"/tmp/evil.txt", "x"}},
        {"drive letter", {"C:\\evil.txt", "x"}},
        {"link", {"SYSTEM/link", "/etc", true}},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        std::filesystem::remove_all(sAt("SYSTEM"));
        const std::string sZip = sAt("bad.zip");
        std::filesystem::remove(sZip);
        vMakeZip(sZip, {{"SYSTEM/good.txt", "good"}, c.tBad});
        EXPECT_FALSE(C_ZipArchiver().bExtract(".\\bad.zip", ".\\"));
        EXPECT_FALSE(bExists("SYSTEM/good.txt"));  // nothing is written
        EXPECT_FALSE(std::filesystem::exists(m_sRoot + "/../evil.txt"));
        EXPECT_FALSE(bExists("SYSTEM/link"));
    }
    // A link inside the root pointing out of it is not followed either.
    std::filesystem::create_directories(sAt("SYSTEM"));
    std::filesystem::create_directory_symlink("/tmp", sAt("SYSTEM/out"));
    vMakeZip(sAt("bad2.zip"), {{"SYSTEM/out/evil.txt", "x"}});
    EXPECT_FALSE(C_ZipArchiver().bExtract(".\\bad2.zip", ".\\"));
}

TEST_F(BackupTest, FailedArchiveKeepsTheOldOne) {
    vWrite("a.txt", "a");
    C_ZipArchiver z;
    ASSERT_TRUE(z.bCreate(".\\old.zip", {{".\\a.txt", "a.txt"}}, true));
    const std::string sOld = sRead("old.zip");
    EXPECT_FALSE(z.bCreate(".\\old.zip", {{".\\a.txt", "a.txt"}, {".\\missing.txt", "missing.txt"}}, false));
    EXPECT_EQ(sRead("old.zip"), sOld);
    EXPECT_FALSE(bExists("old.zip.new"));
    std::string s;
    EXPECT_TRUE(bReadZipEntry(".\\old.zip", "a.txt", s));
    EXPECT_EQ(s, "a");
}

TEST_F(BackupTest, AnEntryIsReadOnlyWithinTheSizeLimit) {
    // Compressed, the entry is a few hundred bytes: the limit is on what it
    // unpacks to, checked before anything is read.
    vWrite("big.txt", std::string(100000, 'z'));
    ASSERT_TRUE(C_ZipArchiver().bCreate(".\\big.zip", {{".\\big.txt", "big.txt"}}, false));
    struct {
        uint64_t uLimit;
        bool bRead;
    } cases[] = {{99999, false}, {100000, true}, {kMaxZipEntryBytes, true}};
    for (const auto& c : cases) {
        std::string s = "old";
        EXPECT_EQ(bReadZipEntry(".\\big.zip", "big.txt", s, c.uLimit), c.bRead) << c.uLimit;
        EXPECT_EQ(s.size(), c.bRead ? 100000u : 0u) << c.uLimit;
    }
}

TEST_F(BackupTest, DamagedArchiveRestoresNothing) {
    vWrite("BACKUP/USERSTK/USERID.sav", "PK\x03\x04 not really a zip");
    EXPECT_FALSE(bRestoreUserLists());
    EXPECT_THAT(m_rep.m_vBoxes, ElementsAre("自選股還原失敗，請洽客服！"));
    EXPECT_TRUE(m_rep.bTraced("自選股還原失敗，解壓縮失敗?!"));
}

}  // namespace
