/*
 * Checks a fixed-capacity ring of records and the named wrapper around it, with a small packed
 * record as the element type. Records enter through vPush, vCollectUsed gives them back oldest
 * first, and iHead is the slot of the newest. The ring notes changed slots in mDirty, which a test
 * empties by hand before a step whose marks it wants to see. An empty record still takes up its
 * slot and is left out only when the records are collected.
 */
#include "gui/RecordRing.h"

#include <gtest/gtest.h>

namespace {

#pragma pack(push, 1)
struct T_TestRecord {
    uint16_t wCode;
    uint8_t byA, byFlag;
    char szName[8];
    int32_t iVolume;
    // With packing at 1, the two-byte code and the two single bytes put szName at offset 4, so
    // both constants must change along with the fields above.
    static constexpr size_t kTextOffset = 4;
    static constexpr size_t kTextSize = 8;
};
#pragma pack(pop)

T_TestRecord tRec(uint16_t w, const char* psz = "") {
    T_TestRecord r{};
    r.wCode = w;
    std::strncpy(r.szName, psz, sizeof r.szName);
    return r;
}

using T_Ring = N_GUI::T_RecordRing<T_TestRecord>;

std::vector<uint16_t> vCodes(const T_Ring& r) {
    std::vector<T_TestRecord> v;
    r.vCollectUsed(v);
    std::vector<uint16_t> w;
    for (const auto& x : v) w.push_back(x.wCode);
    return w;
}

TEST(RecordRingTest, ResizeKeepsTheNewest) {
    T_Ring r;
    r.vResize(5);
    for (uint16_t i = 1; i <= 5; ++i) r.vPush(tRec(i));
    r.mDirty.clear();
    r.vResize(3);
    EXPECT_EQ(vCodes(r), (std::vector<uint16_t>{3, 4, 5}));
    EXPECT_EQ(r.vSlots[static_cast<size_t>(r.iHead)].wCode, 5);
    EXPECT_FALSE(r.mDirty.empty());
    r.mDirty.clear();
    r.vResize(3);
    EXPECT_TRUE(r.mDirty.empty());
    r.vResize(6);  // growing keeps all, oldest first
    EXPECT_EQ(vCodes(r), (std::vector<uint16_t>{3, 4, 5}));
    r.vResize(0);  // no slots: nothing kept, no division by zero
    EXPECT_EQ(r.iCapacity, 0);
    EXPECT_TRUE(vCodes(r).empty());
    r.vResize(-2);
    EXPECT_EQ(r.iCapacity, 0);
}

TEST(RecordRingTest, EmptySlotsAreSkippedInPlace) {
    T_Ring r;
    r.vResize(4);
    r.vPush(tRec(1));
    r.vPush(tRec(0));  // an empty record
    T_TestRecord t = tRec(0);
    t.byFlag = 1;  // the fourth byte alone makes it used
    r.vPush(t);
    EXPECT_EQ(vCodes(r), (std::vector<uint16_t>{1, 0}));
    EXPECT_EQ(r.vSlots[1].wCode, 0);
    EXPECT_EQ(r.vSlots[0].wCode, 1);
    r.vClear();
    EXPECT_TRUE(vCodes(r).empty());
    EXPECT_EQ(r.mDirty.size(), 4u);
    EXPECT_EQ(r.iHead, 3);
}

TEST(RecordRingTest, NamedRingCursorAndTexts) {
    N_GUI::T_NamedRecordRing<T_TestRecord> n;
    n.vInit("股名");
    EXPECT_EQ(n.sName, "股名");
    EXPECT_EQ(n.tRing.iCapacity, 1);
    EXPECT_FALSE(n.bCurrentUsed());
    EXPECT_EQ(n.sCurrentText(), "");
    n.tRing.vResize(2);
    T_TestRecord full = tRec(7);
    std::memcpy(full.szName, "ABCDEFGH", 8);  // no terminating zero in the field
    // Fills the four bytes right after the name with 'A', so a read running past the eight-byte
    // field would give a longer text than "ABCDEFGH".
    full.iVolume = 0x41414141;
    n.tRing.vPush(full);
    n.iCursor = n.tRing.iHead;
    EXPECT_TRUE(n.bCurrentUsed());
    EXPECT_EQ(n.sCurrentText(), "ABCDEFGH");
    // With two slots the valid cursors are 0 and 1, so 2 is the first one out of range.
    n.iCursor = 2;
    EXPECT_EQ(n.pCurrent(), nullptr);
    EXPECT_EQ(n.tRing.sText(5), "");
}

}  // namespace
