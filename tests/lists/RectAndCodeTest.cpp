#include "lists/KindCode.h"
#include "lists/Rect.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

struct T_RectCase {
    const char* pszName;
    N_StkIdx::T_Rect tGot;
    N_StkIdx::T_Rect tWant;
};

TEST(RectTest, OperationsTable) {
    const N_StkIdx::T_Rect r{10, 20, 11, 8};
    const N_StkIdx::T_Rect neg = N_StkIdx::T_Rect::vRectFromCorners(10, 10, 19, 5);
    const T_RectCase cases[] = {
        {"same corners give 1 x 1", N_StkIdx::T_Rect::vRectFromCorners(10, 10, 10, 10), {10, 10, 1, 1}},
        {"upward height is negative", neg, {10, 10, 10, -6}},
        {"right half of 11 is 6 at x + 6", r.vRectRightPart(0.5), {16, 20, 6, 8}},
        {"left half of 11 rounds to 6", r.vRectLeftPart(0.5), {10, 20, 6, 8}},
        {"top quarter of 8 is 2", r.vRectTopPart(0.25), {10, 20, 11, 2}},
        {"bottom quarter moves y by 6", r.vRectBottomPart(0.25), {10, 26, 11, 2}},
        {"overlap", r.vRectIntersect({15, 22, 20, 20}), {15, 22, 6, 6}},
        {"union", r.vRectUnion({15, 22, 20, 20}), {10, 20, 25, 22}},
        {"apart: negative width", r.vRectIntersect({40, 20, 5, 5}), {40, 20, -21, 5}},
    };
    for (const T_RectCase& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.tGot.m_iX, c.tWant.m_iX);
        EXPECT_EQ(c.tGot.m_iY, c.tWant.m_iY);
        EXPECT_EQ(c.tGot.m_iWidth, c.tWant.m_iWidth);
        EXPECT_EQ(c.tGot.m_iHeight, c.tWant.m_iHeight);
    }
    EXPECT_EQ(neg.iGetRectRight(), 19);
    EXPECT_EQ(neg.iGetRectBottom(), 5);
    EXPECT_EQ(neg.pGetRectFarCorner().x, 19);
    EXPECT_EQ(neg.pGetRectFarCorner().y, 5);
    EXPECT_EQ((N_StkIdx::T_Rect{5, 5, 0, 0}).iGetRectRight(), 5);
}

TEST(RectTest, ContainsReachesOnePastThePositiveFarEdge) {
    const N_StkIdx::T_Rect r{10, 20, 11, 8};
    EXPECT_TRUE(r.bRectContains(10, 20));
    EXPECT_TRUE(r.bRectContains(21, 28));   // x + width, y + height
    EXPECT_FALSE(r.bRectContains(22, 28));
    EXPECT_FALSE(r.bRectContains(9, 20));
    EXPECT_FALSE(r.bRectContains(15, 29));
}

enum class E_Op { kMake, kShow, kHide, kToLetters, kToDigits };

struct T_CodeCase {
    E_Op eOp;
    const char* pszIn;
    int32_t iSize;
    bool bResult;
    const char* pszOut;
};

TEST(DisplayCodeTest, ConversionTable) {
    const T_CodeCase cases[] = {
        {E_Op::kMake, "1000", 10, true, ".1000"},
        {E_Op::kMake, "B-01", 10, true, "1001"},
        {E_Op::kMake, "2330", 10, false, "2330"},
        {E_Op::kMake, "4000", 10, true, ".4000"},
        {E_Op::kHide, ".4000", 10, true, "4000"},
        {E_Op::kHide, "4000", 10, false, "4000"},
        {E_Op::kShow, "7000", 10, true, ".7000"},
        {E_Op::kShow, "9000", 10, true, ".9000"},
        {E_Op::kShow, ".900", 10, false, ".900"},
        {E_Op::kToLetters, "10AB", 0, true, "B-AB"},
        {E_Op::kToLetters, "40AB", 0, true, "E-AB"},
        {E_Op::kToDigits, "b-01", 0, false, "b-01"},
        {E_Op::kToDigits, "J-12", 0, true, "9012"},
        {E_Op::kToDigits, "H-", 0, true, "70"},
    };
    for (const T_CodeCase& c : cases) {
        SCOPED_TRACE(c.pszIn);
        char ac[32] = {};
        std::strcpy(ac, c.pszIn);
        bool b = false;
        switch (c.eOp) {
        case E_Op::kMake: b = bMakeDisplayCode(ac, c.iSize); break;
        case E_Op::kShow: b = bToDisplayCode(ac, c.iSize, 1); break;
        case E_Op::kHide: b = bToDisplayCode(ac, c.iSize, 0); break;
        case E_Op::kToLetters: b = bConvertLetterCode(ac, 0); break;
        case E_Op::kToDigits: b = bConvertLetterCode(ac, 1); break;
        }
        EXPECT_EQ(b, c.bResult);
        EXPECT_STREQ(ac, c.pszOut);
    }
    EXPECT_FALSE(bToDisplayCode(nullptr, 10, 1));
    EXPECT_FALSE(bConvertLetterCode(nullptr, 1));
}

TEST(DisplayCodeTest, SizeIsCappedAtTwenty) {
    char ac[40];
    std::memset(ac, 'x', sizeof ac);
    std::memcpy(ac, "1000", 4);
    ASSERT_TRUE(bToDisplayCode(ac, 35, 1));
    EXPECT_EQ(ac[0], '.');
    EXPECT_EQ(ac[19], 'x');   // shifted within the first 20 bytes only
    EXPECT_EQ(ac[20], 'x');
    EXPECT_EQ(std::string(ac, 5), ".1000");
}

// A name table with two listed categories and a master table of five rows.
class C_FakeSectors : public I_SectorSource {
public:
    bool bTable = false;
    std::vector<std::string> vMaster{"1101", "1102", "1216", "2330", "2303"};
    bool bHasNameTable() override { return bTable; }
    int32_t iCollectCategories(int32_t iType, std::vector<int32_t>& v) override {
        v.clear();
        if (iType == 0) v = {4, 7};
        return static_cast<int32_t>(v.size());
    }
    bool bGetCategory(int32_t i, std::string& sCode, std::string& sName) override {
        if (i == 4) { sCode = "11"; sName = "水泥"; return true; }
        if (i == 7) { sCode = "24"; sName = "半導"; return true; }
        return false;
    }
    int32_t iCollectByCategoryBit(int32_t i, std::vector<int32_t>& v) override {
        v.clear();
        if (i == 4) v = {0, 1};
        return static_cast<int32_t>(v.size());
    }
    int32_t iMasterRowCount() override { return static_cast<int32_t>(vMaster.size()); }
    std::string sMasterRowCode(int32_t i) override { return vMaster[static_cast<size_t>(i)]; }
};

class SectorTest : public ::testing::Test {
protected:
    void SetUp() override { vSetSectorSource(&m_fake); }
    void TearDown() override { vSetSectorSource(nullptr); }
    C_FakeSectors m_fake;
};

TEST_F(SectorTest, FixedTableWithoutNameTable) {
    T_KindCode k;
    struct T_Case {
        int32_t iType, n;
        const char* pszCode;
        const char* pszName;
    };
    const T_Case cases[] = {
        {0, 0, "00", "基金"}, {0, 22, "99", "其他"}, {0, 23, "", ""},   {1, 0, "41", "生技"},
        {1, 27, "89", "其他"}, {6, 10, "84", "其他"}, {6, 11, "", ""},  {2, 0, "", ""},
        {0, -1, "", ""},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.iType * 100 + c.n);
        EXPECT_STREQ(k.szGetCode(c.iType, c.n), c.pszCode);
        EXPECT_STREQ(k.szGetName(c.iType, c.n), c.pszName);
    }
    EXPECT_EQ(iGetKindCount(0), 23);
    EXPECT_EQ(iGetKindCount(1), 28);
    EXPECT_EQ(iGetKindCount(6), 11);
    EXPECT_EQ(iGetKindCount(3), 0);
}

TEST_F(SectorTest, FirstRowByCodePrefixWithoutNameTable) {
    T_KindCode k;
    int32_t iCount = -5;
    EXPECT_EQ(k.iGetFirstRow(0, 1, &iCount), 0);   // "11" 水泥
    EXPECT_EQ(iCount, 2);
    EXPECT_EQ(k.iGetFirstRow(0, 2, &iCount), 2);   // "12" 食品
    EXPECT_EQ(iCount, 1);
    EXPECT_EQ(k.iGetFirstRow(0, 20, &iCount), -1); // "29": no row
    EXPECT_EQ(iCount, 0);
    EXPECT_EQ(k.iGetFirstRow(0, 99, &iCount), -1);
    EXPECT_EQ(iCount, 0);
}

TEST_F(SectorTest, CategoriesOfTheNameTable) {
    m_fake.bTable = true;
    T_KindCode k;
    EXPECT_EQ(iGetKindCount(0), 2);
    EXPECT_EQ(iGetKindCount(1), 0);
    EXPECT_STREQ(k.szGetCode(0, 1), "24");
    EXPECT_STREQ(k.szGetName(0, 0), "水泥");
    EXPECT_STREQ(k.szGetCode(0, 2), "");     // out of range reads nothing
    EXPECT_STREQ(k.szGetName(1, 0), "");
    int32_t iCount = -1;
    EXPECT_EQ(k.iGetFirstRow(0, 0, &iCount), 0);
    EXPECT_EQ(iCount, 2);
    EXPECT_EQ(k.iGetFirstRow(0, 1, &iCount), -1);   // a category without rows
    EXPECT_EQ(iCount, 0);
    EXPECT_EQ(k.iGetFirstRow(0, 5, &iCount), -1);
}

}  // namespace
