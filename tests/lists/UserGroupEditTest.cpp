/*
 * Runs the self-select, emerging and potential group edits against list files under a temporary
 * root and judges them by what they leave behind: the keys on disk, the messages shown and the
 * alarm refreshes asked for. A test seeds groups with vStoreGroup, edits them through
 * C_UserGroupEdit or C_AddUserSelfFS, then reads them back with vGroup. The fixture registers its
 * fakes as global services before a test and clears them after it. The size limit is global too,
 * so the fixture saves it and puts it back.
 */
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"

#include "lists/StockListFile.h"
#include "lists/UserGroupEdit.h"
#include "shell/ShellServices.h"
#include "shell/SystemConfig.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Takes the code first, while vSetCommodityKey takes the kind first. Both are uint16_t, so swapped
// arguments would compile without a word.
T_StockInfoKeys tUserGroupEditStock(uint16_t wCode, uint16_t wKind = 0) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

// Consecutive codes make n distinct keys: vStocks(1000, 500) holds 1000 to 1499, so a later add of
// 2330 is a new key and not a duplicate.
std::vector<T_StockInfoKeys> vStocks(uint16_t wFirst, int n) {
    std::vector<T_StockInfoKeys> v;
    for (int i = 0; i < n; ++i) v.push_back(tUserGroupEditStock(static_cast<uint16_t>(wFirst + i)));
    return v;
}

// Plays the user: m_iPick is the group picked, with -1 for leaving the choice, and the messages
// are kept in order so that a test can check both their text and their number.
class C_FakeUi : public I_UserGroupUi {
public:
    int iPickUserGroup() override { return m_iPick; }
    void vShowLimitMessage(const std::string& s) override { m_vMessages.push_back(s); }
    int m_iPick = -1;
    std::vector<std::string> m_vMessages;
};

class C_FakeAlarms : public I_BackgroundKernels {
public:
    bool bAccountsLoaded() override { return true; }
    void vAccountsStep() override {}
    // Stores the text as a std::string of its own, so the record does not depend on how long the
    // caller's pointer lives.
    void vRefreshAlarmSettings(const char* psz) override { m_vRefreshes.push_back(psz); }
    void vAlarmRoutine() override {}
    void vRobotRoutine() override {}
    std::vector<std::string> m_vRefreshes;
};

class UserGroupEditTest : public C_TempDataRoot {
protected:
    // The base fixture is set up first and torn down last, so the fakes come and go while it
    // stands. s_iScreen is static and would otherwise carry over a value from an earlier test.
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_env.m_iScreens = 1;
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 0;
        vSetUserGroupUi(&m_ui);
        vSetBackgroundKernels(&m_alarms);
        m_iOldLimit = g_tConfig.iSelfStockNo;
        g_tConfig.iSelfStockNo = 500;
    }
    // Runs after a failed ASSERT as well. The registered pointers lead to members of this fixture,
    // so they must be cleared before it is destroyed.
    void TearDown() override {
        g_tConfig.iSelfStockNo = m_iOldLimit;
        vSetBackgroundKernels(nullptr);
        vSetUserGroupUi(nullptr);
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    // Writes through C_StockListFile directly, past the editor's limit and alarm refresh. The
    // ASSERT leaves this helper only; the calling test goes on after a failed save.
    void vStoreGroup(const std::string& sName, const std::vector<T_StockInfoKeys>& v) {
        C_StockListFile f;
        f.m_sListName = sName;
        f.vSetGroupKeys(v);
        ASSERT_TRUE(f.bSave(sName));
    }
    // Loads with a new object, so the answer comes from the disk and not from what an editor holds
    // in memory. A list that fails to load and an empty list both come back empty.
    std::vector<T_StockInfoKeys> vGroup(const std::string& sName) {
        C_StockListFile f;
        if (!f.bLoad(-1, sName)) return {};
        return f.m_vKeys;
    }
    // The self-select list file's bytes.
    std::string sListFile() {
        C_StockListFile f;
        return sRead(f.sGetPath(-1, false, "USERST0.DAT"));
    }
    // Binary mode keeps the bytes as stored. A file that cannot be opened gives an empty string,
    // not a test failure.
    std::string sRead(const std::string& sWinPath) {
        std::ifstream in(N_Platform::sNativePath(sWinPath), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    C_FakeFolderEnvironment m_env;
    C_FakeUi m_ui;
    C_FakeAlarms m_alarms;
    int32_t m_iOldLimit = 500;
};

TEST(UserGroupNamesTest, SelfSelectAndPotentialGroupNames) {
    struct T_Case {
        int n;
        const char* pszSelf;
        const char* pszPotential;
    };
    // Group 0 has the potential name without digits; the others are padded to two digits and end
    // in a lower-case "dat". A number outside 0 to 9 gives an empty name.
    const T_Case aCases[] = {
        {0, "USERST0.DAT", "FS_STK.DAT"},
        {3, "USERST3.DAT", "FS_STK03.dat"},
        {9, "USERST9.DAT", "FS_STK09.dat"},
        {-1, "", ""},
    };
    for (const T_Case& c : aCases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(c.pszSelf, sUserGroupListName(c.n));
        EXPECT_EQ(c.pszPotential, sPotentialGroupListName(c.n));
    }
    EXPECT_EQ("", sUserGroupListName(10));
    // With another base name the digit takes the place of the last letter before the extension:
    // OCSSELF.DAT and 4 give OCSSEL4.DAT.
    EXPECT_EQ("OCSSEL4.DAT", sUserGroupListName(4, "OCSSELF.DAT"));
}

TEST_F(UserGroupEditTest, AddingStopsAtTheLimitInForce) {
    vStoreGroup("USERST1.DAT", vStocks(1000, 500));
    const std::string sBefore = sListFile();
    C_UserGroupEdit e;
    // The group holds 500 keys at a limit of 500, so one more is refused before anything is
    // written or refreshed.
    EXPECT_FALSE(bAddToUserStockGroup(e, tUserGroupEditStock(2330), 1));
    EXPECT_EQ((std::vector<std::string>{"自選股已超過500支上限,無法再加入"}), m_ui.m_vMessages);
    EXPECT_EQ(sBefore, sListFile());
    EXPECT_TRUE(m_alarms.m_vRefreshes.empty());

    g_tConfig.iSelfStockNo = 600;
    C_UserGroupEdit e2;
    ASSERT_TRUE(bAddToUserStockGroup(e2, tUserGroupEditStock(2330), 1));
    const std::vector<T_StockInfoKeys> v = vGroup("USERST1.DAT");
    ASSERT_EQ(501u, v.size());
    EXPECT_EQ(tUserGroupEditStock(2330), v.back());
    EXPECT_EQ((std::vector<std::string>{"即時警示自選股重整中..."}), m_alarms.m_vRefreshes);

    // The group now holds 501 keys. The same e2 that could add under 600 refuses under 501, so the
    // limit counts as it stands at the add, not as it was when the editor was made.
    g_tConfig.iSelfStockNo = 501;
    EXPECT_FALSE(bAddToUserStockGroup(e2, tUserGroupEditStock(2317), 1));
    EXPECT_EQ("自選股已超過501支上限,無法再加入", m_ui.m_vMessages.back());
}

// A list file that does not read whole: the user is told which file and
// where its copy is before the add saves the lists that could be read.
TEST_F(UserGroupEditTest, AddingToADamagedListFileNamesTheFileAndItsCopyFirst) {
    vStoreGroup("USERST1.DAT", {tUserGroupEditStock(1101)});
    // These 200 keys make the file long enough that a cut at half its length still leaves group 1
    // readable, which the check on 1101 below needs.
    vStoreGroup("USERST5.DAT", vStocks(3000, 200));
    const std::string sGood = sListFile();
    C_StockListFile f;
    const std::string sPath = N_Platform::sNativePath(f.sGetPath(-1, false, "USERST0.DAT"));
    const std::string sCut = sGood.substr(0, sGood.size() / 2);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the add opens the file.
    std::ofstream(sPath, std::ios::binary | std::ios::trunc) << sCut;
    C_UserGroupEdit e;
    ASSERT_TRUE(bAddToUserStockGroup(e, tUserGroupEditStock(2330), 1));
    EXPECT_EQ((std::vector<std::string>{"USERID.DAT 讀取不完整, 原檔存成 USERID.DAT.bad"}), m_ui.m_vMessages);
    // The copy must hold the damaged bytes exactly, because the save then replaces the original.
    EXPECT_EQ(sRead(f.sGetPath(-1, false, "USERST0.DAT") + std::string(".bad")), sCut);
    EXPECT_EQ(vGroup("USERST1.DAT"), (std::vector<T_StockInfoKeys>{tUserGroupEditStock(1101), tUserGroupEditStock(2330)}));
    // The saved file reads whole: the next add tells nothing.
    m_ui.m_vMessages.clear();
    ASSERT_TRUE(bAddToUserStockGroup(e, tUserGroupEditStock(2317), 1));
    EXPECT_TRUE(m_ui.m_vMessages.empty());
}

// The list file there but unreadable (a file without read rights, a folder
// in its place): the add is not saved over it, and the user is told so once.
TEST_F(UserGroupEditTest, AddingToAnUnreadableListFileSaysOnceThatNothingIsSaved) {
    vStoreGroup("USERST1.DAT", {tUserGroupEditStock(1101)});
    const std::string sGood = sListFile();
    C_StockListFile f;
    const std::string sPath = N_Platform::sNativePath(f.sGetPath(-1, false, "USERST0.DAT"));
    // No read rights, in a process of its own (what it is told stays there).
    std::filesystem::permissions(sPath, std::filesystem::perms::none);
    // Opens the folders to the other process, so that the file's own rights are the only thing
    // tested and not an unreachable path.
    for (auto it = std::filesystem::recursive_directory_iterator(m_sRoot); it != std::filesystem::recursive_directory_iterator(); ++it)
        if (it->is_directory()) std::filesystem::permissions(it->path(), std::filesystem::perms::all);
    // The recursive iterator does not visit the folder it starts from, so the root needs a call of
    // its own.
    std::filesystem::permissions(m_sRoot, std::filesystem::perms::all);
    // Only the returned number comes back from the other process. Each add that reports success
    // counts 1 and a wrong message list counts 1, so 0 means two refusals and a single message.
    const int iFailed = iRunUnprivileged([&] {
        C_UserGroupEdit e;
        int iBad = bAddToUserStockGroup(e, tUserGroupEditStock(2330), 1);
        iBad += bAddToUserStockGroup(e, tUserGroupEditStock(2317), 1);
        iBad += m_ui.m_vMessages != std::vector<std::string>{"USERID.DAT 無法讀取, 不寫入"};
        return iBad;
    });
    EXPECT_EQ(iFailed, 0);
    // The rights must be back before sListFile, which would otherwise read an empty string
    // wherever the missing rights apply to this process.
    std::filesystem::permissions(sPath, std::filesystem::perms::owner_all);
    EXPECT_EQ(sGood, sListFile());
    // A folder in place of the second window's file stays as it is.
    m_env.m_iScreens = 2;
    C_FakeFolderEnvironment::s_iScreen = 1;
    const std::string sSecond = N_Platform::sNativePath(f.sGetPath(-1, false, "USERST0.DAT"));
    // If both windows had the same path, the folder below could not be made in place of the file.
    ASSERT_NE(sSecond, sPath);
    std::filesystem::create_directories(sSecond);
    m_ui.m_vMessages.clear();
    C_UserGroupEdit e;
    EXPECT_FALSE(bAddToUserStockGroup(e, tUserGroupEditStock(2330), 1));
    EXPECT_FALSE(bAddToUserStockGroup(e, tUserGroupEditStock(2317), 1));
    EXPECT_EQ((std::vector<std::string>{"USERID.DAT 不是檔案, 不寫入"}), m_ui.m_vMessages);
    EXPECT_TRUE(std::filesystem::is_directory(sSecond));
    EXPECT_TRUE(std::filesystem::is_empty(sSecond));
    C_FakeFolderEnvironment::s_iScreen = 0;
}

TEST_F(UserGroupEditTest, KeyAlreadyThereWritesAndRefreshesNothing) {
    vStoreGroup("USERST2.DAT", {tUserGroupEditStock(1101), tUserGroupEditStock(2330)});
    const std::string sBefore = sListFile();
    C_UserGroupEdit e;
    // True means that the key is in the group, not that a save took place.
    EXPECT_TRUE(bAddToUserStockGroup(e, tUserGroupEditStock(2330), 2));
    EXPECT_EQ(sBefore, sListFile());
    EXPECT_TRUE(m_alarms.m_vRefreshes.empty());
}

TEST_F(UserGroupEditTest, RemovingRewritesTheGroupAndRefreshesEvenForAnAbsentKey) {
    vStoreGroup("USERST2.DAT", {tUserGroupEditStock(1101), tUserGroupEditStock(2330), tUserGroupEditStock(1101)});
    vStoreGroup("USERST5.DAT", {tUserGroupEditStock(2603)});
    C_UserGroupEdit e;
    ASSERT_TRUE(e.bLoadUserGroup(2));
    // 1101 is stored twice and one call removes both.
    ASSERT_TRUE(e.bRemoveKey(tUserGroupEditStock(1101)));
    EXPECT_EQ((std::vector<T_StockInfoKeys>{tUserGroupEditStock(2330)}), vGroup("USERST2.DAT"));
    // Removing 9999 changes no key, yet it succeeds and counts as the second refresh.
    ASSERT_TRUE(e.bRemoveKey(tUserGroupEditStock(9999)));
    EXPECT_EQ((std::vector<T_StockInfoKeys>{tUserGroupEditStock(2330)}), vGroup("USERST2.DAT"));
    EXPECT_EQ(2u, m_alarms.m_vRefreshes.size());
    EXPECT_EQ((std::vector<T_StockInfoKeys>{tUserGroupEditStock(2603)}), vGroup("USERST5.DAT")) << "other groups stay";
}

TEST_F(UserGroupEditTest, PickedGroupGetsTheKeyAndALeftPickAddsNothing) {
    C_UserGroupEdit e;
    m_ui.m_iPick = -1;
    // Group -1 asks the UI for the group. Leaving that choice is no error, so the call returns
    // true with nothing added.
    EXPECT_TRUE(bAddToUserStockGroup(e, tUserGroupEditStock(2330), -1));
    EXPECT_TRUE(m_alarms.m_vRefreshes.empty());
    EXPECT_TRUE(vGroup("USERST4.DAT").empty());
    m_ui.m_iPick = 4;
    ASSERT_TRUE(bAddToUserStockGroup(e, tUserGroupEditStock(2330), -1));
    EXPECT_EQ((std::vector<T_StockInfoKeys>{tUserGroupEditStock(2330)}), vGroup("USERST4.DAT"));
    EXPECT_TRUE(vGroup("USERSTK.DAT").empty()) << "the active list is not a group";
}

TEST_F(UserGroupEditTest, EmergingStocksGoToTheirOwnListOnce) {
    // The list lives in the window's task folder, which the program makes at start.
    C_StockListFile f;
    std::filesystem::create_directories(
        std::filesystem::path(N_Platform::sNativePath(f.sGetPath(-1, false, "OCSSELF.DAT"))).parent_path());
    C_UserGroupEdit e;
    ASSERT_TRUE(bAddToOtcSelfList(e, tUserGroupEditStock(6488, 112)));
    // The repeated key succeeds without a refresh, so three adds give two refreshes and two keys.
    ASSERT_TRUE(bAddToOtcSelfList(e, tUserGroupEditStock(6488, 112)));
    ASSERT_TRUE(bAddToOtcSelfList(e, tUserGroupEditStock(1240, 112)));
    EXPECT_EQ((std::vector<T_StockInfoKeys>{tUserGroupEditStock(6488, 112), tUserGroupEditStock(1240, 112)}), vGroup("OCSSELF.DAT"));
    EXPECT_TRUE(vGroup("USERSTK.DAT").empty()) << "the self-select lists stay";
    EXPECT_EQ(2u, m_alarms.m_vRefreshes.size());
}

TEST_F(UserGroupEditTest, GroupNotThereYetGetsTheNewKeyOnly) {
    C_UserGroupEdit e;
    EXPECT_FALSE(e.bLoadUserGroup(-1));
    // False says that no group was read, but 3 stays the target: the add that follows creates
    // USERST3.DAT with the one key.
    EXPECT_FALSE(e.bLoadUserGroup(3));
    ASSERT_TRUE(e.bAddKey(tUserGroupEditStock(2330)));
    EXPECT_EQ((std::vector<T_StockInfoKeys>{tUserGroupEditStock(2330)}), vGroup("USERST3.DAT"));
}

TEST_F(UserGroupEditTest, PotentialGroupReadsAndRemoves) {
    vStoreGroup("FS_STK03.dat", {tUserGroupEditStock(1101), tUserGroupEditStock(2330)});
    vStoreGroup("FS_STK.DAT", {tUserGroupEditStock(2603)});
    C_AddUserSelfFS fs;
    EXPECT_FALSE(fs.bLoadGroup(-1));
    EXPECT_FALSE(fs.bRemoveKey(tUserGroupEditStock(1101))) << "no group loaded";
    // Filled beforehand to show that vGetKeys replaces the content of the vector, even when no
    // group is loaded.
    std::vector<T_StockInfoKeys> v = {tUserGroupEditStock(1)};
    fs.vGetKeys(v);
    EXPECT_TRUE(v.empty());

    ASSERT_TRUE(fs.bLoadGroup(3));
    fs.vGetKeys(v);
    EXPECT_EQ((std::vector<T_StockInfoKeys>{tUserGroupEditStock(1101), tUserGroupEditStock(2330)}), v);
    ASSERT_TRUE(fs.bRemoveKey(tUserGroupEditStock(1101)));
    EXPECT_EQ((std::vector<T_StockInfoKeys>{tUserGroupEditStock(2330)}), vGroup("FS_STK03.dat"));
    // One entry, so the remove refused earlier for want of a group asked for no refresh.
    EXPECT_EQ((std::vector<std::string>{"即時警示潛力股重整中..."}), m_alarms.m_vRefreshes);

    // Loading another group replaces the keys of the one before; group 0 reads FS_STK.DAT.
    ASSERT_TRUE(fs.bLoadGroup(0));
    fs.vGetKeys(v);
    EXPECT_EQ((std::vector<T_StockInfoKeys>{tUserGroupEditStock(2603)}), v);
}

}  // namespace
