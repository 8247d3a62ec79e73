/*
 * Saves data sets through C_ScreenSetting and the plain file functions, loads them back and
 * compares their serialized bytes. A fake folder environment supplies the node folder and the
 * current screen, from which the wrappers derive their paths: screen 0 uses SYSTEM/01 and screen 1
 * uses SYSTEM/02. Further tests cut, damage or block the files to pin down what a failed load or
 * save leaves in memory and on disk.
 */
#include "foundation/ScreenSetting.h"

#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "foundation/AppFolders.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetStream.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/FolderUtil.h"

#include <thread>

namespace {

namespace fs = std::filesystem;

// Two sets count as equal when these bytes are, which covers names, columns and cells in one
// comparison.
std::string sBytesOf(const C_DataSet& ds) {
    std::vector<uint8_t> v;
    vSaveDataSetToBuffer(v, ds);
    return std::string(v.begin(), v.end());
}

// A table with one row of an int and a text of the given length (pseudo
// random, so that it does not compress away).
void vAddTable(C_DataSet& ds, const std::string& sName, int32_t iValue, size_t uTextLength) {
    C_DataSetTable* p = ds.pTable(sName);
    C_DataSetTableRef ref(p);
    ref.bAddInt32Column("n");
    ref.bAddStringColumn("s", "");
    std::string text(uTextLength, 'a');
    // The seed depends on iValue alone, so a test sees the same text on each run. The cast comes
    // first so that a negative value such as -3 wraps as unsigned, and the 1 keeps the seed for 0
    // from being zero.
    uint32_t x = static_cast<uint32_t>(iValue) * 2654435761u + 1;
    for (auto& c : text) {
        x = x * 1103515245u + 12345u;
        // Uses the higher bits because the low bits of such a generator repeat in short cycles.
        // The result is a letter from A to Z.
        c = static_cast<char>('A' + (x >> 16) % 26);
    }
    C_DataSetRow row = p->tBegin();
    row.vAppendRow();
    row.tGetCell("n").vSetInt32(iValue);
    row.tGetCell("s").vSetString(text);
}

// Names outside ASCII and a negative number make a round trip check more than plain text.
C_DataSet tSample() {
    C_DataSet ds;
    ds.vSetName("設定");
    vAddTable(ds, "連動機制", 7, 20);
    vAddTable(ds, "共用設定", -3, 5);
    return ds;
}

// Installs the fake environment for each test with screen 1 on node N1, so bSaveSetting writes to
// N1/SYSTEM/02.
class ScreenSettingTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        m_env.m_iScreens = 2;
        m_env.m_bNetwork = true;
        m_env.m_sNode = "N1\\";
        C_FakeFolderEnvironment::s_iScreen = 1;
    }
    void TearDown() override {
        // The global pointer refers to m_env, so it has to be cleared before the fixture is
        // destroyed.
        vSetFolderEnvironment(nullptr);
        C_FakeFolderEnvironment::s_iScreen = 0;
        C_TempDataRoot::TearDown();
    }
    C_FakeFolderEnvironment m_env;
};

using F_Save = bool (*)(const C_DataSet&, const char*);
using F_Load = bool (*)(C_DataSet&, const char*);

// Pairs a save function with its load function and the folder both must use. pszFolder ends in a
// slash because the test appends the file name directly.
struct T_WrapperCase {
    const char* pszName;
    F_Save pSave;
    F_Load pLoad;
    const char* pszFolder;  // native, below the data root
};

class WrapperCases : public ScreenSettingTest, public ::testing::WithParamInterface<T_WrapperCase> {};

TEST_P(WrapperCases, RoundTripInItsFolder) {
    const auto& c = GetParam();
    C_DataSet ds = tSample();
    // A null name stands for SETTING.DAT.
    ASSERT_TRUE(c.pSave(ds, nullptr));
    EXPECT_TRUE(bExists(std::string(c.pszFolder) + "SETTING.DAT"));
    ASSERT_TRUE(c.pSave(ds, "NQUOSCRN.SET"));
    EXPECT_TRUE(bExists(std::string(c.pszFolder) + "NQUOSCRN.SET"));
    C_DataSet back;
    // Puts a table into the target first: the bytes match only if loading replaces the old content
    // instead of adding to it.
    back.pTable("stale");
    ASSERT_TRUE(c.pLoad(back, nullptr));
    EXPECT_EQ(sBytesOf(back), sBytesOf(ds));
}

// The two shared variants differ only in the node folder: N1/SYSTEM/01 against SYSTEM/01.
INSTANTIATE_TEST_SUITE_P(
    Wrappers, WrapperCases,
    ::testing::Values(
        T_WrapperCase{"Setting", &C_ScreenSetting::bSaveSetting, &C_ScreenSetting::bLoadSetting, "N1/SYSTEM/02/"},
        T_WrapperCase{"FirstWindow", &C_ScreenSetting::bSaveFirstWindowSetting,
                      &C_ScreenSetting::bLoadFirstWindowSetting, "N1/SYSTEM/01/"},
        T_WrapperCase{"Shared", &C_ScreenSetting::bSaveSharedSetting, &C_ScreenSetting::bLoadSharedSetting,
                      "N1/SYSTEM/01/"},
        T_WrapperCase{"SharedNoRoot", &C_ScreenSetting::bSaveSharedSettingNoRoot,
                      &C_ScreenSetting::bLoadSharedSettingNoRoot, "SYSTEM/01/"},
        T_WrapperCase{"CustomLayout", &C_ScreenSetting::bSaveCustomLayout, &C_ScreenSetting::bLoadCustomLayout,
                      "N1/LAYOUT/CUSTOM/"}),
    [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(ScreenSettingTest, DefaultLayoutIsReadFromTheWorkingFolder) {
    C_DataSet ds = tSample();
    ASSERT_TRUE(bMakeDirectoryTree("LAYOUT\\DEFAULT"));
    // The path has no node folder in front, unlike the one for custom layouts.
    ASSERT_TRUE(C_ScreenSetting::bSaveDataSet(ds, "LAYOUT\\DEFAULT\\L1"));
    C_DataSet back;
    EXPECT_TRUE(C_ScreenSetting::bLoadDefaultLayout(back, "L1"));
    EXPECT_EQ(sBytesOf(back), sBytesOf(ds));
    // The same name under LAYOUT/CUSTOM does not exist, and the load does not fall back to the
    // default layout.
    EXPECT_FALSE(C_ScreenSetting::bLoadCustomLayout(back, "L1"));
}

TEST_F(ScreenSettingTest, ThreadOfEachScreenUsesItsFolder) {
    C_DataSet one = tSample(), zero;
    vAddTable(zero, "only0", 0, 3);
    // The save runs on another thread that picks screen 1 itself, and the join lets it finish
    // before this thread saves as screen 0. Different content in the two sets would reveal a
    // mix-up of folders.
    std::thread t([&] {
        C_FakeFolderEnvironment::s_iScreen = 1;
        EXPECT_TRUE(C_ScreenSetting::bSaveSetting(one));
    });
    t.join();
    C_FakeFolderEnvironment::s_iScreen = 0;
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(zero));
    C_DataSet back;
    ASSERT_TRUE(C_ScreenSetting::bLoadDataSet(back, "N1\\SYSTEM\\02\\SETTING.DAT"));
    EXPECT_EQ(sBytesOf(back), sBytesOf(one));
    ASSERT_TRUE(C_ScreenSetting::bLoadFirstWindowSetting(back));
    EXPECT_EQ(sBytesOf(back), sBytesOf(zero));
}

TEST_F(ScreenSettingTest, MissingOrEmptyFileLeavesSetUntouched) {
    C_DataSet ds = tSample();
    const std::string before = sBytesOf(ds);
    EXPECT_FALSE(C_ScreenSetting::bLoadSetting(ds));
    // An empty file is treated like a missing one: the load fails before it clears what the set
    // already holds.
    vWrite("N1/SYSTEM/02/SETTING.DAT", "");
    EXPECT_FALSE(C_ScreenSetting::bLoadSetting(ds));
    EXPECT_EQ(sBytesOf(ds), before);
}

TEST_F(ScreenSettingTest, TruncatedFileKeepsTheCompleteTablesBeforeTheCut) {
    C_DataSet ds;
    vAddTable(ds, "A", 1, 9000);  // spans three blocks
    vAddTable(ds, "B", 2, 9000);
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds));
    std::string bytes = sRead("N1/SYSTEM/02/SETTING.DAT");
    // Makes sure that compression left enough bytes for the cut below to mean something.
    ASSERT_GT(bytes.size(), 10000u);
    // A and B are of equal size, so A ends near the middle of the file and a cut at four fifths
    // falls inside B.
    vWrite("N1/SYSTEM/02/SETTING.DAT", bytes.substr(0, bytes.size() * 4 / 5));
    C_DataSet back;
    // The load reports failure and still hands over table A, so false does not mean that the set
    // is empty.
    EXPECT_FALSE(C_ScreenSetting::bLoadSetting(back));
    ASSERT_NE(back.pFindTable("A"), nullptr);
    C_DataSetRow row(back.pFindTable("A"));
    EXPECT_EQ(row.tGetCell("s").sGetString().size(), 9000u);
    EXPECT_EQ(back.pFindTable("B"), nullptr);
}

TEST_F(ScreenSettingTest, ADamagedFileIsKeptAsideBeforeTheSaveAfterIt) {
    C_DataSet ds;
    vAddTable(ds, "A", 1, 9000);
    vAddTable(ds, "B", 2, 9000);
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds, "NQUOSCRN.SET"));
    const std::string sGood = sRead("N1/SYSTEM/02/NQUOSCRN.SET");
    std::string sFlipped = sGood;
    // XOR with a value other than zero is certain to change a byte, whatever it was.
    sFlipped[sFlipped.size() / 2] ^= 0x5A;
    sFlipped[sFlipped.size() / 2 + 1] ^= 0xA5;
    // Bytes after a complete data set count as damage too, even when they are a second valid copy.
    const struct {
        const char* pszWhat;
        std::string sBytes;
    } aCases[] = {{"two bytes flipped", sFlipped},
                  {"cut in half", sGood.substr(0, sGood.size() / 2)},
                  {"empty", ""},
                  {"a byte appended", sGood + '\0'},
                  {"a megabyte appended", sGood + std::string(1 << 20, 'x')},
                  {"the file twice", sGood + sGood}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszWhat);
        // Removes the copy of the previous case, so the one found below must come from this load.
        fs::remove(sAt("N1/SYSTEM/02/NQUOSCRN.SET.bad"));
        vWrite("N1/SYSTEM/02/NQUOSCRN.SET", c.sBytes);
        C_DataSet back;
        EXPECT_FALSE(C_ScreenSetting::bLoadSetting(back, "NQUOSCRN.SET"));
        // The copy exists as soon as the load has failed, before any save could overwrite the
        // original.
        ASSERT_TRUE(bExists("N1/SYSTEM/02/NQUOSCRN.SET.bad"));
        EXPECT_EQ(sRead("N1/SYSTEM/02/NQUOSCRN.SET.bad"), c.sBytes);
        // The save of what was read goes on: the user's file is in the copy.
        ASSERT_TRUE(C_ScreenSetting::bSaveSetting(back, "NQUOSCRN.SET"));
        EXPECT_EQ(sRead("N1/SYSTEM/02/NQUOSCRN.SET.bad"), c.sBytes);
        // Saving over the damaged file makes no second copy, and the first one keeps its bytes.
        EXPECT_FALSE(bExists("N1/SYSTEM/02/NQUOSCRN.SET.bad2"));
    }
    // A file read whole leaves no copy.
    fs::remove(sAt("N1/SYSTEM/02/NQUOSCRN.SET.bad"));
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(ds, "NQUOSCRN.SET"));
    C_DataSet whole;
    EXPECT_TRUE(C_ScreenSetting::bLoadSetting(whole, "NQUOSCRN.SET"));
    EXPECT_FALSE(bExists("N1/SYSTEM/02/NQUOSCRN.SET.bad"));
}

TEST_F(ScreenSettingTest, GarbageFileIsAnError) {
    vWrite("N1/SYSTEM/02/SETTING.DAT", std::string(300, '\x5A'));
    C_DataSet back;
    EXPECT_FALSE(C_ScreenSetting::bLoadSetting(back));
    EXPECT_EQ(back.iTableCount(), 0);
}

TEST_F(ScreenSettingTest, FailedSaveKeepsTheOldFile) {
    C_DataSet old = tSample(), fresh;
    vAddTable(fresh, "new", 9, 10);
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(old));
    const std::string before = sRead("N1/SYSTEM/02/SETTING.DAT");
    // The save has to fail on the folder, which must not cost the user the existing file.
    vReadOnlyFolder("N1/SYSTEM/02");
    // Root ignores permission bits, so the save runs without privileges. The lambda sets the
    // screen itself, so the target is folder 02 wherever it runs, and a result of 0 means the save
    // returned false.
    int rc = iRunUnprivileged([&] {
        C_FakeFolderEnvironment::s_iScreen = 1;
        return C_ScreenSetting::bSaveSetting(fresh) ? 1 : 0;
    });
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(sRead("N1/SYSTEM/02/SETTING.DAT"), before);
    // A missing folder is not created by the save; it fails instead.
    EXPECT_FALSE(C_ScreenSetting::bSaveDataSet(fresh, "NODIR\\SETTING.DAT"));
}

TEST_F(ScreenSettingTest, FileOfAnotherCaseIsFoundAndReplaced) {
    C_DataSet ds = tSample();
    fs::create_directories(sAt("N1/system/01"));  // as another tool left it
    // Both the folder and the file are spelled differently from what the shared wrappers ask for
    // below.
    ASSERT_TRUE(C_ScreenSetting::bSaveDataSet(ds, "N1\\system\\01\\taskmset.dat"));
    C_DataSet back;
    ASSERT_TRUE(C_ScreenSetting::bLoadSharedSetting(back, "TASKMSET.Dat"));
    EXPECT_EQ(sBytesOf(back), sBytesOf(ds));
    vAddTable(back, "more", 1, 1);
    ASSERT_TRUE(C_ScreenSetting::bSaveSharedSetting(back, "TASKMSET.Dat"));
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(sAt("N1/system/01"))) names.push_back(e.path().filename());
    // A single entry under the old spelling proves that the save replaced the file, and that
    // neither a second spelling nor a temporary file stayed behind.
    EXPECT_EQ(names, std::vector<std::string>{"taskmset.dat"});
}

// Names the packing for writing and for reading, and whether that pair gives the data back.
struct T_PackCase {
    const char* pszWrite;
    const char* pszRead;
    bool bReads;
};

class PackingCases : public ScreenSettingTest, public ::testing::WithParamInterface<T_PackCase> {};

TEST_P(PackingCases, ReaderMustMatchWriter) {
    const auto& c = GetParam();
    C_DataSet ds;
    vAddTable(ds, "T", 5, 6000);
    ASSERT_TRUE(bSaveDataSetFile("DS.DAT", ds, c.pszWrite));
    C_DataSet back;
    EXPECT_EQ(bLoadDataSetFile("DS.DAT", back, c.pszRead), c.bReads);
    if (c.bReads) {
        EXPECT_EQ(sBytesOf(back), sBytesOf(ds));
    }
}

// Packing names are case-sensitive: "zip" acts like the empty name, so those two read each other's
// files, while "ZIP" and "zip" do not match.
INSTANTIATE_TEST_SUITE_P(Packings, PackingCases,
                         ::testing::Values(T_PackCase{"ZIP", "ZIP", true}, T_PackCase{"LZO", "LZO", true},
                                           T_PackCase{"", "", true}, T_PackCase{"", "zip", true},
                                           T_PackCase{"zip", "", true}, T_PackCase{"ZIP", "zip", false},
                                           T_PackCase{"LZO", "ZIP", false}, T_PackCase{"ZIP", "LZO", false},
                                           T_PackCase{"ZIP", "", false}));

TEST_F(ScreenSettingTest, DataSetFileErrors) {
    C_DataSet ds = tSample();
    EXPECT_FALSE(bSaveDataSetFile(nullptr, ds, "ZIP"));
    EXPECT_FALSE(bSaveDataSetFile("", ds, "ZIP"));
    EXPECT_FALSE(bSaveDataSetFile("NODIR\\X.DAT", ds, "ZIP"));
    EXPECT_FALSE(bLoadDataSetFile(nullptr, ds, "ZIP"));
    EXPECT_FALSE(bLoadDataSetFile("NONE.DAT", ds, "ZIP"));
    vWrite("G.DAT", "garbage that is no data set");
    C_DataSet back;
    // Content that is no data set has to fail both read as it is and unpacked.
    EXPECT_FALSE(bLoadDataSetFile("G.DAT", back, ""));
    EXPECT_FALSE(bLoadDataSetFile("G.DAT", back, "ZIP"));
}

}  // namespace
