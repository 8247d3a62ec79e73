// The fundamentals field-name table as the start-up builds it.
#include "fundamentals/FieldInfo.h"

#include "BasicImportFixture.h"

#include <gtest/gtest.h>

#include <utime.h>

#include <set>
#include <string>

namespace {

// Each test starts with a freshly built table behind the global opFieldInfo, which the tests read
// directly as well as through the lookup functions.
class FieldInfoTest : public N_BasImportTest::C_BasImportTest {
protected:
    // A failed ASSERT here keeps the test body from running, so the bodies use opFieldInfo without
    // a null check.
    void SetUp() override {
        C_BasImportTest::SetUp();
        ASSERT_TRUE(bInitFieldInfoTable());
        ASSERT_NE(nullptr, opFieldInfo);
    }
    void TearDown() override {
        vFreeFieldInfoTable();
        C_BasImportTest::TearDown();
    }
};

TEST_F(FieldInfoTest, EveryCodeOnceWithItsName) {
    EXPECT_EQ(212, opFieldInfo->iCount);
    // The set drops repeats, so 212 entries and 212 distinct codes together prove that no code
    // occurs twice.
    std::set<int> sCodes;
    for (const T_FieldInfo& r : opFieldInfo->pEntries) {
        sCodes.insert(r.iCode);
        EXPECT_STREQ(r.szName, opFieldInfo->pNames[static_cast<size_t>(r.iCode)]) << r.iCode;
    }
    EXPECT_EQ(212u, sCodes.size());
    // Stored by group, indexed by code: 87 and 88 stand between 22 and 23.
    const auto& v = opFieldInfo->pEntries;
    // If 22 were absent, i would end at v.size() and the ASSERT_LT would stop the test before v[i
    // + 1] is read.
    size_t i = 0;
    while (i < v.size() && v[i].iCode != 22) ++i;
    ASSERT_LT(i + 3, v.size());
    EXPECT_EQ(87, v[i + 1].iCode);
    EXPECT_EQ(88, v[i + 2].iCode);
    EXPECT_EQ(23, v[i + 3].iCode);
}

TEST_F(FieldInfoTest, Lookups) {
    std::string s = "untouched";
    EXPECT_TRUE(bGetFieldName(24, s));
    EXPECT_EQ("每股純益", s);
    // A failed lookup must leave the caller's string as it was, hence the reset before the two
    // codes just outside the range.
    s = "untouched";
    EXPECT_FALSE(bGetFieldName(212, s));
    EXPECT_FALSE(bGetFieldName(-1, s));
    EXPECT_EQ("untouched", s);
    // An index of -1 has two sources: code 1, which the next test expects to carry a text flag,
    // and codes outside the table such as 212.
    const struct {
        int16_t iCode;
        int16_t iIndex;
    } cases[] = {{203, 6}, {87, 7}, {1, -1}, {211, 10}, {212, -1}, {-1, -1}};
    for (const auto& t : cases) EXPECT_EQ(t.iIndex, iGetFieldValueIndex(t.iCode)) << t.iCode;
}

TEST_F(FieldInfoTest, BlanksAndTablesAsStored) {
    std::string s;
    ASSERT_TRUE(bGetFieldName(178, s));
    EXPECT_EQ(std::string("\xa1\x40"), s.substr(0, 2));
    for (int16_t i : {196, 197}) {
        ASSERT_TRUE(bGetFieldName(i, s));
        EXPECT_EQ(' ', s[0]) << i;
    }
    ASSERT_TRUE(bGetFieldName(198, s));
    EXPECT_NE(' ', s[0]);
    for (const T_FieldInfo& r : opFieldInfo->pEntries) {
        if (r.iCode == 1) EXPECT_EQ(1, r.iTextFlag);
        if (r.iCode == 203) EXPECT_EQ(12, r.iTable);
        if (r.iCode == 74) EXPECT_EQ(8, r.iTable);
        if (r.iCode == 89) EXPECT_EQ(-1, r.iTable);
    }
}

TEST_F(FieldInfoTest, WithoutATableEveryLookupAnswersSafely) {
    vFreeFieldInfoTable();
    EXPECT_EQ(nullptr, opFieldInfo);
    std::string s = "untouched";
    EXPECT_FALSE(bGetFieldName(24, s));
    EXPECT_EQ(-1, iGetFieldValueIndex(24));
    // A second build replaces the first.
    ASSERT_TRUE(bInitFieldInfoTable());
    // Built twice in a row without a free between, unlike the call above, which starts from no
    // table.
    ASSERT_TRUE(bInitFieldInfoTable());
    EXPECT_TRUE(bGetFieldName(24, s));
}

}  // namespace

namespace {

TEST_F(FieldInfoTest, TheBuildPurgesAnOldErrorLog) {
    vWrite("BAS_ERR.TXT", "x\n");
    // Days become seconds of Unix time: were kDay 20000, this would be 19960 * 86400 = 1724544000.
    const time_t tOld = static_cast<time_t>(kDay - 40) * 86400;
    struct utimbuf u {tOld, tOld};
    ASSERT_EQ(0, ::utime(sNative("BAS_ERR.TXT").c_str(), &u));
    // SetUp's build ran before the log was written, so only this one can remove it.
    ASSERT_TRUE(bInitFieldInfoTable());
    EXPECT_FALSE(bExists("BAS_ERR.TXT"));
}

}  // namespace
