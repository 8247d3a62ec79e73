/*
 * Builds minute bars from hand-made records, reads stored minute history through a fake file and
 * checks a few small comparison and save rules. A bar starts from one record and then takes
 * further ones by key, where the key decides who sets open and close. The fakes stand in for a
 * file, a table and a kernel by offering just the members that the tested code uses.
 */
#include "foundation/IdText.h"
#include "kernel/MinuteBar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// fSecond is half the volume and fThird is 1, so sums after merging show whether each quantity was
// added once.
T_KRecord tTick(float fClose, float fOpen, float fHigh, float fLow, float fVolume, uint32_t dwPower = 0) {
    T_KRecord r;
    r.fClose = fClose;
    r.fOpen = fOpen;
    r.fHigh = fHigh;
    r.fLow = fLow;
    r.fVolume = fVolume;
    r.fSecond = fVolume / 2;
    r.fThird = 1;
    for (uint32_t& dw : r.adwPower) dw = dwPower;
    return r;
}

TEST(MinuteBar, StartTakesTheCloseForAllFourPrices) {
    T_MinuteBar b;
    // The record's own open, high and low (90, 120, 80) are ignored, since a bar starting here has
    // seen one price only. Quantities and the twelve values are copied.
    b.vStart(10, tTick(100, 90, 120, 80, 5, 7));
    EXPECT_EQ(b.iFirstKey(), 10);
    EXPECT_EQ(b.iLastKey, 10);
    for (float f : {b.tBar.fClose, b.tBar.fOpen, b.tBar.fHigh, b.tBar.fLow}) EXPECT_EQ(f, 100);
    EXPECT_EQ(b.tBar.fVolume, 5);
    EXPECT_EQ(b.tBar.fSecond, 2.5f);
    EXPECT_EQ(b.tBar.adwPower[11], 7u);
}

TEST(MinuteBar, TieRulesOfTheTwoMerges) {
    // The bar covers keys 10 to 20 with open 100 and close 101. An earlier key takes over the
    // open, a later one the close. The two merges differ only at a key equal to the last: strict
    // keeps the first close seen there, inclusive takes the newest, 55.
    struct {
        const char* pszCase;
        int32_t iKey;
        bool bInclusive;
        float fOpen, fClose;
    } const aCases[] = {
        {"equal to the first keeps the open", 10, false, 100, 101},
        {"equal to the last, strict, keeps the close", 20, false, 100, 101},
        {"equal to the last, inclusive, takes the close", 20, true, 100, 55},
        {"between changes neither", 15, true, 100, 101},
        {"before the first takes the open", 5, false, 44, 101},
        {"after the last takes the close", 25, false, 100, 55},
    };
    for (const auto& c : aCases) {
        T_MinuteBar b;
        b.vStart(10, tTick(100, 100, 100, 100, 1, 1));
        b.vMergeStrict(20, tTick(101, 101, 101, 101, 1, 2));
        const T_KRecord s = tTick(55, 44, 130, 40, 3, 9);
        if (c.bInclusive) b.vMergeInclusive(c.iKey, s);
        else b.vMergeStrict(c.iKey, s);
        EXPECT_EQ(b.tBar.fOpen, c.fOpen) << c.pszCase;
        EXPECT_EQ(b.tBar.fClose, c.fClose) << c.pszCase;
        // Always: high and low widen, the quantities add, the twelve values follow the source.
        EXPECT_EQ(b.tBar.fHigh, 130) << c.pszCase;
        EXPECT_EQ(b.tBar.fLow, 40) << c.pszCase;
        // Three records went in with volumes 1, 1 and 3, giving 5, and each added 1 to fThird.
        // This holds for every key, so a late record still counts in full.
        EXPECT_EQ(b.tBar.fVolume, 5) << c.pszCase;
        EXPECT_EQ(b.tBar.fThird, 3) << c.pszCase;
        EXPECT_EQ(b.tBar.adwPower[0], 9u) << c.pszCase;
    }
}

TEST(MinuteBar, NanNeverReplacesHighOrLow) {
    const float fNan = std::numeric_limits<float>::quiet_NaN();
    T_MinuteBar b;
    b.vStart(1, tTick(100, 100, 100, 100, 1));
    // Comparisons with NaN are false, so a merge that replaces only when the new value compares
    // higher or lower keeps the old one. The order of operands matters: std::max(fNew, fHigh)
    // would return the NaN.
    b.vMergeStrict(2, tTick(100, 100, fNan, fNan, 1));
    EXPECT_EQ(b.tBar.fHigh, 100);
    EXPECT_EQ(b.tBar.fLow, 100);
}

struct T_FakeMinuteFile {
    struct RecordType {
        int32_t iKey;
        uint32_t adw[7];
    };
    std::vector<std::vector<uint8_t>> vRecords;
    size_t uNext = 0;
    // Serves single-record reads only and returns 0 at the end without touching p.
    int iReadRecords(RecordType* p, uint32_t n) {
        if (n != 1 || uNext >= vRecords.size()) return 0;
        // Copies no more than the stored bytes. The rest of *p keeps what the reader put there, so
        // the reader has to clear the record first.
        std::memcpy(p, vRecords[uNext].data(), std::min(sizeof *p, vRecords[uNext].size()));
        ++uNext;
        return 1;
    }
};

std::vector<uint8_t> vRecord(int32_t iKey, const std::vector<int32_t>& vValues) {
    std::vector<uint8_t> v(4 + 4 * vValues.size());
    std::memcpy(v.data(), &iKey, 4);
    std::memcpy(v.data() + 4, vValues.data(), 4 * vValues.size());
    return v;
}

TEST(MinuteHistoryRecord, IntegerAndFloatForms) {
    T_FakeMinuteFile f;
    // The key counts minutes and becomes seconds: 29000000 * 60 = 1740000000, which still fits an
    // int32. 16777217 is 2^24 + 1, which a float cannot hold, hence the rounded close. fSecond is
    // the volume divided by 100. The two 99s are read but go nowhere.
    f.vRecords.push_back(vRecord(29000000, {16777217, -5, 7, 3, 250, 99, 99}));
    T_KRecord r;
    r.fThird = 8;
    r.adwPower[3] = 4;
    ASSERT_TRUE(bReadMinHisRecord(f, r));
    EXPECT_EQ(r.iTime, static_cast<int32_t>(29000000u * 60u));
    EXPECT_EQ(r.fClose, 16777216.0f);  // rounded to the nearest float
    EXPECT_EQ(r.fOpen, -5);
    EXPECT_EQ(r.fVolume, 250);
    EXPECT_FLOAT_EQ(r.fSecond, 2.5f);
    EXPECT_EQ(r.fThird, 8);  // untouched
    EXPECT_EQ(r.adwPower[3], 4u);
    EXPECT_FALSE(bReadMinHisRecord(f, r));  // the end: r stays
    EXPECT_EQ(r.fOpen, -5);

    T_FakeMinuteFile g;
    // The same 32-byte layout with floats in place of integers: key 100 gives 6000 seconds and
    // volume 300 gives an fSecond of 3.
    std::vector<uint8_t> v(32, 0);
    const int32_t iKey = 100;
    const float afValues[5] = {12.5f, 11.25f, 13, 10, 300};
    std::memcpy(v.data(), &iKey, 4);
    std::memcpy(v.data() + 4, afValues, sizeof afValues);
    g.vRecords.push_back(v);
    T_KRecord k;
    ASSERT_TRUE(bReadMinFloatHisRecord(g, k));
    EXPECT_EQ(k.iTime, 6000);
    EXPECT_EQ(k.fClose, 12.5f);
    EXPECT_EQ(k.fOpen, 11.25f);
    EXPECT_FLOAT_EQ(k.fSecond, 3.0f);
}

TEST(MinuteHistoryRecord, ShortStoredRecordLeavesTheMissingValuesZero) {
    T_FakeMinuteFile f;
    f.vRecords.push_back(vRecord(1, {5, 6, 7, 8, 9}));  // 24 bytes
    // The volume is the fifth value and needs 24 bytes. This record ends at 16, and r still holds
    // 9 from the one before, so the expected 0 shows that nothing carries over.
    f.vRecords.push_back(vRecord(2, {5, 6, 7}));        // 16 bytes: no volume
    T_KRecord r;
    ASSERT_TRUE(bReadMinHisRecord(f, r));
    EXPECT_EQ(r.fVolume, 9);
    ASSERT_TRUE(bReadMinHisRecord(f, r));
    EXPECT_EQ(r.fVolume, 0);
    EXPECT_EQ(r.fSecond, 0);
}

TEST(TickKeyIdentity, OrdersByTheFirstNineBytesUnsigned) {
    uint8_t a[43] = {}, b[43] = {};
    // Differences at bytes 42 and 20 lie behind the nine compared, so neither key is less and the
    // two count as the same.
    a[42] = 9;
    b[20] = 'X';
    EXPECT_FALSE(bTickKeyIdentityLess(a, b));
    EXPECT_FALSE(bTickKeyIdentityLess(b, a));
    // Byte 8 is the last one compared. As signed chars 0x80 would be -128 and sort before 0x7F, so
    // the comparison has to be unsigned.
    b[8] = 0x80;
    a[8] = 0x7F;
    EXPECT_TRUE(bTickKeyIdentityLess(a, b));
    EXPECT_FALSE(bTickKeyIdentityLess(b, a));
}

TEST(IdTextEquality, IdsAndWholeTexts) {
    EXPECT_TRUE(T_IdText(3, "abc") == T_IdText(3, "abc"));
    EXPECT_FALSE(T_IdText(3, "abc") == T_IdText(4, "abc"));
    EXPECT_FALSE(T_IdText(3, "ab") == T_IdText(3, "abc"));  // a prefix is not equal
    // The zero byte belongs to the text: three bytes against two. Comparing as C strings would
    // call them equal.
    EXPECT_FALSE(T_IdText(3, std::string("ab\0", 3)) == T_IdText(3, "ab"));
}

}  // namespace

namespace {

// The sector-kind kernel's data as the save step reads it.
struct T_FakeStatusTable {
    bool bSaveFile(const std::string& s) {
        m_vSaved.push_back(s);
        return false;  // the answer is not used
    }
    std::vector<std::string> m_vSaved;
};
struct T_FakeTypeKernel {
    int32_t m_iCurStatusMode = 1;
    T_FakeStatusTable* m_opCurStatus = nullptr;
    std::string m_sCurStatusFile = "CUR_XN.DAT";
};

TEST(CurStatusSave, OnlyModeOneWithATableWrites) {
    T_FakeStatusTable table;
    T_FakeTypeKernel k;
    // The mode is already 1 here, so it is the null table alone that has to stop the save.
    vSaveCurStatusFile(k);  // no table yet
    k.m_opCurStatus = &table;
    for (int32_t iMode : {0, 2}) {
        k.m_iCurStatusMode = iMode;
        vSaveCurStatusFile(k);
    }
    EXPECT_TRUE(table.m_vSaved.empty());
    k.m_iCurStatusMode = 1;
    vSaveCurStatusFile(k);
    // A second call writes again: neither an earlier save nor its false result holds the next one
    // back.
    vSaveCurStatusFile(k);
    EXPECT_EQ(table.m_vSaved, (std::vector<std::string>{"CUR_XN.DAT", "CUR_XN.DAT"}));
}

}  // namespace
