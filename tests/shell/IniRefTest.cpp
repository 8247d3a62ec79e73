#include "shell/IniRef.h"

#include "foundation/IniFile.h"
#include "foundation/IniKeeper.h"

#include "support/IniKeeperFixture.h"

#include <cstring>

namespace {

using IniRefTest = C_IniKeeperFixture;

// The same visibility rules hold whether or not a keeper exists; only
// what is shared differs.
struct T_Mode {
    const char* pszName;
    bool bKeeper;
};

class IniRefModes : public IniRefTest, public ::testing::WithParamInterface<T_Mode> {
protected:
    void SetUp() override {
        IniRefTest::SetUp();
        if (!GetParam().bKeeper) vDestroyIniKeeper();
    }
};

TEST_P(IniRefModes, ChangeReachesDiskOnRelease) {
    vWrite("T.INI", "[S]\r\nk=1\r\n");
    {
        C_IniRef ref("T.INI", true);
        EXPECT_EQ(ref.bOwned(), !GetParam().bKeeper);
        C_IniSection sec(ref, "S");
        EXPECT_TRUE(bIniSetValue(C_IniKey(sec, "k"), "2"));
        EXPECT_EQ(sRead("T.INI"), "[S]\r\nk=1\r\n") << "nothing saved before the release";
        C_IniRef second("T.INI", false);
        C_IniSection sec2(second, "S");
        // Shared with the keeper: the change is visible at once; private
        // copies see the disk.
        EXPECT_EQ(sIniGetText(C_IniKey(sec2, "k")), GetParam().bKeeper ? "2" : "1");
    }
    EXPECT_EQ(sRead("T.INI"), "[S]\r\nk=2\r\n");
}

TEST_P(IniRefModes, MissingFileReadsDefaultsAndSavesNothing) {
    {
        C_IniRef ref("NONE.INI");
        C_IniSection sec(ref, "S");
        C_IniKey key(sec, "k");
        char buf[8] = "keep";
        sIniGetValue(key, buf, sizeof buf, "dflt");
        EXPECT_STREQ(buf, "dflt");
        EXPECT_EQ(lIniGetInt(key, 10, 7), 7);
        EXPECT_EQ(lIniGetInt(key, 10, 7, true), -1);
        bIniSetValue(key, "1");
    }
    EXPECT_FALSE(bExists("NONE.INI"));
}

INSTANTIATE_TEST_SUITE_P(Keeper, IniRefModes,
                         ::testing::Values(T_Mode{"WithKeeper", true}, T_Mode{"WithoutKeeper", false}),
                         [](const auto& info) { return std::string(info.param.pszName); });

TEST_F(IniRefTest, SharedFileWithoutWriteBackStaysInCacheUntilKeeperEnds) {
    vWrite("T.INI", "[S]\r\nk=1\r\n");
    {
        C_IniRef ref("T.INI", false);
        C_IniSection sec(ref, "S");
        C_IniKey(sec, "k").bWriteInt(5);
    }
    EXPECT_EQ(sRead("T.INI"), "[S]\r\nk=1\r\n");
    {
        C_IniRef ref("t.ini", false);
        C_IniSection sec(ref, "s");
        EXPECT_EQ(C_IniKey(sec, "K").lReadInt(), 5);
    }
    vDestroyIniKeeper();
    EXPECT_EQ(sRead("T.INI"), "[S]\r\nk=5\r\n");
}

TEST_P(IniRefModes, ReadingReferenceNeverWritesBack) {
    vWrite("T.INI", "[S]\r\nk=1\r\n");
    {
        C_IniRef ref("T.INI");
        EXPECT_FALSE(ref.bWriteBack());
        EXPECT_EQ(ref.bOwned(), !GetParam().bKeeper);
        C_IniSection sec(ref, "S");
        EXPECT_EQ(C_IniKey(sec, "k").lReadInt(), 1);
        if (GetParam().bKeeper) C_IniKey(sec, "k").bWriteInt(7);
    }
    EXPECT_EQ(sRead("T.INI"), "[S]\r\nk=1\r\n") << "the release saved nothing";
}

TEST_F(IniRefTest, OpenWithKeeperDiscardsUnsavedChanges) {
    vWrite("T.INI", "[S]\r\nk=1\r\n");
    C_IniRef ref("T.INI", false);
    C_IniSection sec(ref, "S");
    C_IniKey key(sec, "k");
    bIniSetValue(key, "changed");
    ASSERT_TRUE(ref.bOpen("T.INI"));
    EXPECT_EQ(sIniGetText(key), "1");
    EXPECT_FALSE(ref.bOwned());
}

TEST_F(IniRefTest, OpenWithoutKeeperReleasesPrivateCopyFirst) {
    vDestroyIniKeeper();
    vWrite("T.INI", "[S]\r\nk=1\r\n");
    C_IniRef ref("T.INI");
    C_IniSection sec(ref, "S");
    C_IniKey key(sec, "k");
    bIniSetValue(key, "2");
    ASSERT_TRUE(ref.bOpen("T.INI"));
    EXPECT_TRUE(ref.bOwned());
    EXPECT_EQ(sIniGetText(key), "2") << "the old copy was saved on its release";
}

TEST_F(IniRefTest, ReferenceOutlivingItsKeeperIsUnusable) {
    vWrite("T.INI", "[S]\r\nk=1\r\n");
    C_IniRef ref("T.INI", true);
    C_IniSection sec(ref, "S");
    C_IniKey key(sec, "k");
    ASSERT_TRUE(ref.bUsable());
    vDestroyIniKeeper();
    vCreateIniKeeper();  // a new keeper does not make the old file usable again
    EXPECT_FALSE(ref.bUsable());
    char buf[8] = "keep";
    sIniGetValue(key, buf, sizeof buf, "x");
    EXPECT_STREQ(buf, "keep");
    EXPECT_FALSE(bIniSetValue(key, "3"));
    EXPECT_FALSE(bIniSetValue2(sec, "n", "3"));
    EXPECT_EQ(key.lReadInt(), 0);
    EXPECT_EQ(lIniGetInt(key, 10, 4), 4);
    EXPECT_EQ(lIniGetInt(key, 10, 4, true), -1);
}

struct T_IntCase {
    const char* pszValue;
    int iBase;
    int32_t lExpected;       // lIniGetInt with default 77
    int32_t lExpectedStrict;
    int32_t lReadInt;
};

class IniRefInts : public IniRefTest, public ::testing::WithParamInterface<T_IntCase> {};

TEST_P(IniRefInts, ReadsAsThirtyTwoBitStrtol) {
    const T_IntCase& c = GetParam();
    C_IniRef ref("N.INI");
    C_IniSection sec(ref, "S");
    C_IniKey key(sec, "v");
    if (c.pszValue) bIniSetValue(key, c.pszValue);
    EXPECT_EQ(lIniGetInt(key, c.iBase, 77), c.lExpected);
    EXPECT_EQ(lIniGetInt(key, c.iBase, 77, true), c.lExpectedStrict);
    EXPECT_EQ(key.lReadInt(), c.lReadInt);
}

INSTANTIATE_TEST_SUITE_P(
    Values, IniRefInts,
    ::testing::Values(T_IntCase{"0x1A", 16, 26, 26, 26}, T_IntCase{"1A", 16, 26, 26, 1},
                      T_IntCase{"012", 0, 10, 10, 10}, T_IntCase{"012", 10, 12, 12, 10},
                      T_IntCase{"", 10, 77, -1, 0}, T_IntCase{nullptr, 10, 77, -1, 0},
                      T_IntCase{"abc", 10, 0, 0, 0}, T_IntCase{" -42x", 10, -42, -42, -42},
                      T_IntCase{"99999999999", 10, INT32_MAX, INT32_MAX, INT32_MAX},
                      T_IntCase{"-99999999999", 10, INT32_MIN, INT32_MIN, INT32_MIN}));

TEST_F(IniRefTest, WriteIntAndSecondSetterAndLongNames) {
    C_IniRef ref("N.INI");
    C_IniSection sec(ref, "S");
    EXPECT_TRUE(C_IniKey(sec, "a").bWriteInt(-15));
    EXPECT_TRUE(bIniSetValue2(sec, "b", "text"));
    C_IniFile* f = ref.pFile();
    ASSERT_NE(f, nullptr);
    EXPECT_STREQ(f->pGetValue("a", "S"), "-15");
    EXPECT_STREQ(f->pGetValue("b", "S"), "text");
    EXPECT_TRUE(bIniSetValue2(sec, "b", nullptr));
    EXPECT_EQ(f->pGetValue("b", "S"), nullptr);
    std::string longName(200, 'n');
    C_IniKey k(sec, longName.c_str());
    EXPECT_EQ(std::strlen(k.pszName()), 127u);
}

}  // namespace
