/*
 * Checks how the state of one alarm condition, a runtime blob plus one blob for each commodity, is
 * written to a compressed data set file and read back. A group Index and a condition identifier
 * are first turned into a path below the alarm folder, and names of another form are refused
 * before any file is used. Loading merges into the caller's map and leaves the outputs alone on
 * failure. The tests work on real files below the data root, which the fixture creates and
 * removes, and it also counts the pauses made during long row loops.
 */
#include "alarm/ConditionStateFile.h"

#include "alarm/AlarmSetFormat.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/StreamAdapter.h"
#include "platform/WinPath.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace {

using namespace N_Alarm;
namespace fs = std::filesystem;

// Gives n bytes cycling through seven characters from c, then a NUL and "tail". For n = 3 and c =
// 'a' that is "abc", NUL, "tail", eight bytes; even n = 0 gives five. A writer or reader that
// stopped at the NUL would lose the tail.
std::string sStateBlob(size_t n, char c) {
    std::string s(n, c);
    for (size_t i = 0; i < n; ++i) s[i] = static_cast<char>(c + i % 7);
    s += std::string(1, '\0') + "tail";  // opaque: NULs and all
    return s;
}

class AlarmConditionState : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(N_Platform::sNativePath("UserAlam"));
        // The hook captures this fixture, so it must be taken out again before the object is
        // destroyed; TearDown does that first.
        vSetConditionStatePause([this] { ++m_iPauses; });
    }
    void TearDown() override {
        vSetConditionStatePause(nullptr);
        fs::remove_all(N_Platform::sNativePath("UserAlam"));
        fs::remove_all(N_Platform::sNativePath("Outside"));
    }
    int m_iPauses = 0;
};

TEST(AlarmStatePath, OnlyGeneratedIdentifiersNameAFile) {
    struct Row {
        const char* pszIndex;
        const char* pszID;
        bool bPath;
    };
    // Each refused row has one bad part and one good one, so the refusal can be put down to that
    // part. The accepted Index values have eight and nine characters, the second with capital F;
    // seven characters, a lower-case a, a colon, a separator or dots are refused.
    for (const Row& r : {Row{"00012345", "01A00100", true}, Row{"1FFF00000", "00086399", true},
                         Row{"..\\..", "01A00100", false}, Row{"00012345", "01A/0100", false},
                         Row{"00012345", "..", false}, Row{"0001234", "01A00100", false},
                         Row{"00a12345", "01A00100", false}, Row{"", "01A00100", false},
                         Row{"00012345", "01A0010X", false}, Row{"C:000000", "01A00100", false}}) {
        // The output is filled beforehand to show that a refused name leaves it untouched.
        std::string s = "unchanged";
        EXPECT_EQ(bConditionStatePath("UserAlam\\", r.pszIndex, r.pszID, s), r.bPath) << r.pszIndex << " " << r.pszID;
        if (r.bPath)
            EXPECT_EQ(s, std::string("UserAlam\\") + r.pszIndex + "\\" + r.pszID);
        else
            EXPECT_EQ(s, "unchanged");
    }
}

TEST_F(AlarmConditionState, WrittenAndReadBack) {
    T_ConditionStates m;
    for (int i = 0; i < 120; ++i) m["STK" + std::to_string(1000 + i)] = sStateBlob(size_t(i), 'a');
    const std::string sRuntime = sStateBlob(300, 'D');
    ASSERT_TRUE(bSaveConditionState("UserAlam\\", "00012345", "01A00100", sRuntime, m));
    EXPECT_TRUE(fs::is_regular_file(N_Platform::sNativePath("UserAlam\\00012345\\01A00100")))
        << "the group folder is made, the file has no extension";
    EXPECT_EQ(m_iPauses, 2) << "a pause after every 50 rows";
    std::string sBack;
    // One key is held already with a different value, so the load has to merge: it adds the other
    // 119 states and leaves this one. The key is then erased on both sides, so that the rest can
    // be compared as whole maps.
    T_ConditionStates mBack = {{"STK1000", "kept"}};
    ASSERT_TRUE(bLoadConditionState("UserAlam\\", "00012345", "01A00100", sBack, mBack));
    EXPECT_EQ(sBack, sRuntime);
    EXPECT_EQ(mBack.size(), m.size());
    EXPECT_EQ(mBack["STK1000"], "kept") << "a state already held is not replaced";
    mBack.erase("STK1000");
    m.erase("STK1000");
    EXPECT_EQ(mBack, m);
    // Loading 120 rows passes a multiple of 50 twice, at 50 and 100, which adds two pauses to the
    // two made by the save.
    EXPECT_EQ(m_iPauses, 4);

    // No commodities: the runtime alone.
    ASSERT_TRUE(bSaveConditionState("UserAlam\\", "00012345", "01A00101", "rt", {}));
    T_ConditionStates mNone;
    ASSERT_TRUE(bLoadConditionState("UserAlam\\", "00012345", "01A00101", sBack, mNone));
    EXPECT_EQ(sBack, "rt");
    EXPECT_TRUE(mNone.empty());
}

// Writes a data set through the same kind of compressed stream, so a test can make files that
// decompress well but have the wrong tables. The stream is flushed and destroyed in its own scope
// before the string is taken, so nothing it still holds is missed.
std::string sDataSetBytes(const C_DataSet& ds) {
    std::ostringstream out;
    {
        N_System::N_IO::C_ZlibOutStream z(out.rdbuf());
        ds.vWrite(z);
        z.flush();
    }
    return out.str();
}

TEST_F(AlarmConditionState, TheCommittedFileReadsAndIsWrittenAlike) {
    // Written once by the writer: 55 commodities "STK0" ... "STK54", the
    // i-th state i bytes of one letter.
    std::ifstream in(std::string(TQ_TEST_DATA_DIR) + "/UserAlam/00012345/01A00100", std::ios::binary);
    // The extra parentheses around the first iterator keep this from being parsed as a function
    // declaration.
    const std::string sFile((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::string sRuntime;
    T_ConditionStates m;
    ASSERT_TRUE(bReadConditionStateBytes(sFile, sRuntime, m));
    EXPECT_EQ(sRuntime, "Dec_B runtime bytes");
    // The size has to be asserted before the loop: m[...] inserts an empty state for a missing
    // key, and STK0 is itself expected to be empty. The letters wrap after 26, so STK27 holds 27
    // times 'b'.
    ASSERT_EQ(m.size(), 55u);
    for (int i = 0; i < 55; ++i)
        EXPECT_EQ(m["STK" + std::to_string(i)], std::string(size_t(i), char('a' + i % 26))) << i;
    std::string sAgain;
    ASSERT_TRUE(bWriteConditionStateBytes(sRuntime, m, sAgain));
    // Comparing bytes also covers the compression and the order of the rows, so a change there can
    // fail this test even though the data still read back correctly.
    EXPECT_EQ(sAgain, sFile) << "the format is unchanged";
}

TEST_F(AlarmConditionState, DamagedFilesAreUnreadableAndChangeNothing) {
    std::string sGood;
    ASSERT_TRUE(bWriteConditionStateBytes("runtime", {{"2330", sStateBlob(5000, 'x')}}, sGood));
    // Two data sets that decompress and parse, but lack what a state needs: the first has the
    // decision table without a row, the second has only the commodity table.
    C_DataSet dsNoRow;
    C_DataSetTableRef(dsNoRow.pTable(kszStateDecisionTable)).bAddBinaryColumn(kszStateBinaryData);
    C_DataSet dsNoTable;
    C_DataSetTableRef(dsNoTable.pTable(kszStateCommodityTable)).bAddBinaryColumn(kszStateBinaryData);
    std::vector<std::pair<std::string, std::string>> vCases = {
        {"no DecisionTable row", sDataSetBytes(dsNoRow)},
        {"no DecisionTable", sDataSetBytes(dsNoTable)},
        {"empty", ""},
        {"not zlib", "plain bytes"},
    };
    // The cuts run from a bare three bytes to two bytes short of the end. The last one leaves
    // nearly the whole stream in place, so a loss at the very end must be noticed too.
    for (size_t n : {size_t(3), sGood.size() / 3, sGood.size() / 2, sGood.size() - 2})
        vCases.emplace_back("cut at " + std::to_string(n), sGood.substr(0, n));
    for (const auto& [sWhat, sBytes] : vCases) {
        std::string sRuntime = "old";
        T_ConditionStates m = {{"1101", "old"}};
        EXPECT_FALSE(bReadConditionStateBytes(sBytes, sRuntime, m)) << sWhat;
        EXPECT_EQ(sRuntime, "old") << sWhat;
        EXPECT_EQ(m, (T_ConditionStates{{"1101", "old"}})) << sWhat;
    }
    // The same through the file.
    fs::create_directories(N_Platform::sNativePath("UserAlam\\00012345"));
    // The temporary stream is closed at the end of this statement, so the half file is complete on
    // disk before the load opens it.
    std::ofstream(N_Platform::sNativePath("UserAlam\\00012345\\00000001"), std::ios::binary)
        << sGood.substr(0, sGood.size() / 2);
    std::string sRuntime;
    T_ConditionStates m;
    EXPECT_FALSE(bLoadConditionState("UserAlam\\", "00012345", "00000001", sRuntime, m));
    EXPECT_FALSE(bLoadConditionState("UserAlam\\", "00012345", "00000002", sRuntime, m)) << "no file";
}

TEST_F(AlarmConditionState, NothingOutsideTheAlarmFolderIsTouched) {
    // A file beside the alarm folder that a crafted Index or identifier would reach.
    fs::create_directories(N_Platform::sNativePath("Outside"));
    std::string sOther;
    // The planted files hold a valid state, so a load that reached them would succeed. The
    // refusals below therefore have to come from the names: UserAlam\..\Outside leads to the first
    // file, and the identifier ..\..\Outside\x to the second.
    ASSERT_TRUE(bWriteConditionStateBytes("foreign", {}, sOther));
    std::ofstream(N_Platform::sNativePath("Outside\\01A00100"), std::ios::binary) << sOther;
    std::ofstream(N_Platform::sNativePath("Outside/x"), std::ios::binary) << sOther;
    const auto vBefore = [] {
        std::vector<std::string> v;
        for (const auto& e : fs::recursive_directory_iterator(N_Platform::sDataRoot())) v.push_back(e.path().string());
        // Directory iteration has no fixed order, so both listings are sorted before they are
        // compared.
        std::sort(v.begin(), v.end());
        return v;
    }();
    struct Row {
        const char* pszIndex;
        const char* pszID;
    };
    for (const Row& r : {Row{"..\\Outside", "01A00100"}, Row{"..\\..", "01A00100"}, Row{"00012345", "..\\..\\Outside\\x"},
                         Row{"00012345", "a/b"}, Row{"/tmp", "01A00100"}}) {
        EXPECT_FALSE(bSaveConditionState("UserAlam\\", r.pszIndex, r.pszID, "new", {{"2330", "s"}}));
        std::string sRuntime = "mine";
        T_ConditionStates m;
        EXPECT_FALSE(bLoadConditionState("UserAlam\\", r.pszIndex, r.pszID, sRuntime, m));
        EXPECT_EQ(sRuntime, "mine");
    }
    std::vector<std::string> vAfter;
    for (const auto& e : fs::recursive_directory_iterator(N_Platform::sDataRoot())) vAfter.push_back(e.path().string());
    std::sort(vAfter.begin(), vAfter.end());
    EXPECT_EQ(vAfter, vBefore) << "nothing written or deleted";
    // The listings compare names only; reading the content back also catches a file overwritten in
    // place.
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(std::ifstream(N_Platform::sNativePath("Outside/x"),
                                                                          std::ios::binary).rdbuf())),
                          std::istreambuf_iterator<char>()),
              sOther);
}

TEST_F(AlarmConditionState, AGroupFolderLinkedOutOfTheDataRootIsRefused) {
    const fs::path pOut = std::filesystem::path(N_TestSupport::sMakeTempFolder("tq_alarm_out"));
    fs::create_directories(pOut);
    // Index and identifier are well formed here, so a check of the names alone would let the save
    // through. It has to notice that the group folder really lies elsewhere.
    fs::create_directory_symlink(pOut, N_Platform::sNativePath("UserAlam\\00012345"));
    EXPECT_FALSE(bSaveConditionState("UserAlam\\", "00012345", "01A00100", "rt", {}));
    EXPECT_TRUE(fs::is_empty(pOut));
    // The target lies outside the folders that TearDown removes, and removing the link there does
    // not remove its target.
    fs::remove_all(pOut);
}

}  // namespace
