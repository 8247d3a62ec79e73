/*
 * Checks the record table from the bottom up: key comparison, the linked list that owns the
 * records, the sorted indexes over it, and the table that keeps them in step. Index 0 holds the
 * primary key, which decides whether an insert adds or replaces, and further indexes hold
 * secondary keys. Indexes have to be created and then built before the first insert. Several tests
 * put records into the list directly, without the table, to see when a refresh catches up with
 * them.
 */
#include "foundation/DynamicTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// A 12-byte record: primary key at 0 (4 bytes), secondary key at 4 (4
// bytes), then a 4-byte value; longer records carry more payload.
std::vector<uint8_t> vRec(uint32_t uKey, uint32_t uSecond, uint32_t uValue, size_t uExtra = 0) {
    // Extra bytes are 0xEE, so that a longer record differs from a shorter one in length only and
    // not in its keys.
    std::vector<uint8_t> r(12 + uExtra, 0xEE);
    std::memcpy(r.data(), &uKey, 4);
    std::memcpy(r.data() + 4, &uSecond, 4);
    std::memcpy(r.data() + 8, &uValue, 4);
    return r;
}

uint32_t uAt(const W_DataNode* n, int off) {
    uint32_t v;
    // Copying avoids reading a 32-bit number through a byte pointer that may not be aligned for
    // it.
    std::memcpy(&v, n->pBlock + off, 4);
    return v;
}

class DynamicTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(t.bCreateIndexes(2));
        // Key length 4 at offset 0 here, and at offset 4 for index 1, matching the layout vRec
        // writes.
        ASSERT_TRUE(t.pIndex(0)->bBuild(&t.Link(), 4, 0, 4));
        ASSERT_TRUE(t.pIndex(1)->bBuild(&t.Link(), 4, 4, 4));
    }
    bool bPut(uint32_t k, uint32_t s, uint32_t v, size_t extra = 0) {
        auto r = vRec(k, s, v, extra);
        return t.bInsert(r.data(), static_cast<int32_t>(r.size()));
    }
    // Every built index holds each record once and is in order.
    void vExpectConsistent() {
        // Three checks together prove an index right: its count equals the table's, neighbours are
        // in order, and each linked node appears in it exactly once. With equal counts the last
        // check also rules out entries for nodes that are gone. The cost is quadratic: 600 records
        // mean 360,000 comparisons for each index.
        for (int32_t k = 0; k < t.iIndexCount(); ++k) {
            W_DataTable* ix = t.pIndex(k);
            ASSERT_EQ(ix->iCount(), t.iCount()) << "index " << k;
            for (int32_t i = 1; i < ix->iCount(); ++i)
                EXPECT_LE(ix->iCompareEntries(*ix->pEntry(i - 1), *ix->pEntry(i)), 0) << "index " << k;
            std::vector<W_DataNode*> seen;
            for (int32_t i = 0; i < ix->iCount(); ++i) seen.push_back(ix->pEntry(i)->pNode);
            for (W_DataNode* n = t.Link().pTail(); n; n = n->pPrev)
                EXPECT_EQ(std::count(seen.begin(), seen.end(), n), 1) << "index " << k;
        }
    }
    W_DynamicTable t;
};

}  // namespace

TEST(DataTableCompare, KeysAreLittleEndianNumbersOverTheCommonLength) {
    struct Case {
        std::vector<uint8_t> a, b;
        int expected;
    };
    // Keys compare from the last common byte down to the first, as unsigned numbers. In the third
    // case 0x80000001 must come after 0x7FFFFFFF, which a signed comparison would turn round. With
    // unequal lengths the surplus bytes don't count: {1, 3} against {1, 2, 9, 9} is 0x0301 against
    // 0x0201.
    const std::vector<Case> cases = {
        {{0x00, 0x01, 0, 0}, {0xFF, 0x00, 0, 0}, 1},   // 0x0100 after 0x00FF
        {{0xFF, 0x00, 0, 0}, {0x00, 0x01, 0, 0}, -1},
        {{0x01, 0, 0, 0x80}, {0xFF, 0xFF, 0xFF, 0x7F}, 1},  // unsigned: top byte decides
        {{1, 2, 3, 4}, {1, 2, 3, 4}, 0},
        {{1, 2}, {1, 2, 9, 9}, 0},  // equal over the common length
        {{1, 3}, {1, 2, 9, 9}, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(W_DataTable::iCompareKeys(c.a.data(), static_cast<int32_t>(c.a.size()), c.b.data(),
                                            static_cast<int32_t>(c.b.size())),
                  c.expected);
}

TEST(DataTableCompare, ZeroLengthComparesTextsAndAMissingKeySortsFirst) {
    auto u = [](const char* s) { return reinterpret_cast<const uint8_t*>(s); };
    EXPECT_LT(W_DataTable::iCompareKeys(u("ABC"), 0, u("abc"), 0), 0);
    // One zero length is enough to make it a text comparison, whatever the other length is. Upper
    // and lower case differ.
    EXPECT_GT(W_DataTable::iCompareKeys(u("abd"), 0, u("abc"), 4), 0);
    EXPECT_EQ(W_DataTable::iCompareKeys(u("abc"), 0, u("abc"), 0), 0);
    // A missing key comes before an existing one and equals another missing key, so records too
    // short for their key still have a fixed place in an index.
    EXPECT_LT(W_DataTable::iCompareKeys(nullptr, 0, u("a"), 0), 0);
    EXPECT_EQ(W_DataTable::iCompareKeys(nullptr, 4, nullptr, 4), 0);
}

TEST(DataLink, InsertsAtTheHeadAndWalksOldestFirstFromTheTail) {
    W_DataLink link;
    ASSERT_TRUE(link.bInsertCopy("one", 0));
    ASSERT_TRUE(link.bInsertCopy("two", 0));
    ASSERT_TRUE(link.bInsertCopy("three", 0));
    EXPECT_EQ(link.iCount(), 3);
    std::vector<std::string> order;
    for (W_DataNode* n = link.pTail(); n; n = n->pPrev) order.emplace_back(reinterpret_cast<char*>(n->pBlock));
    EXPECT_EQ(order, (std::vector<std::string>{"one", "two", "three"}));
    // A length of 0 at insertion means terminated text: "one" is stored with its zero byte as 4
    // bytes.
    EXPECT_EQ(link.pTail()->iLength, 4);  // terminator counted
    EXPECT_FALSE(link.bInsert(nullptr, 4));
}

TEST(DataLink, ValidateRefusesAndDeleteSeesEveryBlock) {
    // Declared outside the inner block because the list's destructor still calls the delete
    // function, which writes here.
    std::vector<std::string> deleted;
    {
        W_DataLink link;
        link.vSetValidate([](const uint8_t* p, int32_t) { return p[0] != 'x'; });
        link.vSetDelete([&](uint8_t* p, int32_t) {
            deleted.emplace_back(reinterpret_cast<char*>(p));
            return true;
        });
        EXPECT_FALSE(link.bInsertCopy("xray", 0));
        EXPECT_TRUE(link.bInsertCopy("alpha", 0));
        EXPECT_TRUE(link.bInsertCopy("beta", 0));
        EXPECT_EQ(link.iCount(), 2);
        EXPECT_TRUE(link.bDelete(link.pTail()));
        EXPECT_EQ(deleted, std::vector<std::string>{"alpha"});
    }
    // "beta" was reported when the list was destroyed. "xray" is missing because a refused block
    // never entered the list and is not passed to the delete function.
    EXPECT_EQ(deleted, (std::vector<std::string>{"alpha", "beta"}));
}

TEST(DataLink, RefusesToUnlinkANodeOfAnotherList) {
    W_DataLink a, b;
    ASSERT_TRUE(a.bInsertCopy("a1", 0));
    ASSERT_TRUE(b.bInsertCopy("b1", 0));
    ASSERT_TRUE(b.bInsertCopy("b2", 0));
    // The foreign node is tried as head and as tail, the places where unlinking would change a
    // list's end pointers. Both lists must keep their counts.
    EXPECT_EQ(a.pUnlink(b.pHead()), nullptr);
    EXPECT_EQ(a.pUnlink(b.pTail()), nullptr);
    EXPECT_FALSE(a.bDelete(b.pTail()));
    EXPECT_EQ(a.iCount(), 1);
    EXPECT_EQ(b.iCount(), 2);
}

TEST_F(DynamicTableTest, IndexOrderIsNumericNotByteOrder) {
    // In memory 0x0100 starts with byte 00 and 0x00FF with FF, so a plain byte comparison would
    // give the wrong order for these two.
    for (uint32_t k : {0x0100u, 0x00FFu, 0x01000000u, 0x00010000u, 0x02u}) ASSERT_TRUE(bPut(k, k + 7, 0));
    std::vector<uint32_t> order;
    // pNext takes no position: the index itself remembers where the walk is, and pFirst resets it.
    for (W_DataEntry* e = t.pIndex(0)->pFirst(); e; e = t.pIndex(0)->pNext()) order.push_back(uAt(e->pNode, 0));
    EXPECT_EQ(order, (std::vector<uint32_t>{0x02, 0x00FF, 0x0100, 0x00010000, 0x01000000}));
}

TEST_F(DynamicTableTest, FindsThroughEachIndex) {
    ASSERT_TRUE(bPut(10, 100, 1));
    ASSERT_TRUE(bPut(20, 200, 2));
    uint32_t k = 20, s = 100, missing = 30;
    ASSERT_NE(t.pFind(&k, 0), nullptr);
    EXPECT_EQ(uAt(t.pFind(&k, 0)->pNode, 8), 2u);
    ASSERT_NE(t.pFind(&s, 1), nullptr);
    EXPECT_EQ(uAt(t.pFind(&s, 1)->pNode, 8), 1u);
    EXPECT_EQ(t.pFind(&missing, 0), nullptr);
    // An index number outside the range and a null key both count as not found.
    EXPECT_EQ(t.pFind(&k, 2), nullptr);
    EXPECT_EQ(t.pFind(&k, -1), nullptr);
    EXPECT_EQ(t.pFind(nullptr, 0), nullptr);
}

TEST_F(DynamicTableTest, SameKeyReplacesInPlaceAndKeepsTheCount) {
    ASSERT_TRUE(bPut(1, 11, 100));
    ASSERT_TRUE(bPut(2, 22, 200));
    uint32_t k = 1;
    uint8_t* before = t.pFind(&k, 0)->pNode->pBlock;
    ASSERT_TRUE(bPut(1, 11, 101));
    EXPECT_EQ(t.iCount(), 2);
    W_DataEntry* e = t.pFind(&k, 0);
    // A replacement of equal length overwrites the old block, so its address stays the same.
    EXPECT_EQ(e->pNode->pBlock, before);
    EXPECT_EQ(uAt(e->pNode, 8), 101u);
    vExpectConsistent();
}

TEST_F(DynamicTableTest, LongerReplacementMovesAndEveryIndexFindsTheNewBytes) {
    ASSERT_TRUE(bPut(1, 11, 100));
    ASSERT_TRUE(bPut(2, 22, 200));
    // 12 + 500 = 512 bytes don't fit the old 12-byte block. The record moves to a new one, and the
    // entries of both indexes have to follow it, or their keys would point into the old block.
    ASSERT_TRUE(bPut(1, 11, 555, 500));
    EXPECT_EQ(t.iCount(), 2);
    uint32_t k = 1, s = 11;
    W_DataEntry* byKey = t.pFind(&k, 0);
    W_DataEntry* bySecond = t.pFind(&s, 1);
    ASSERT_NE(byKey, nullptr);
    ASSERT_NE(bySecond, nullptr);
    EXPECT_EQ(byKey->pNode, bySecond->pNode);
    EXPECT_EQ(byKey->pNode->iLength, 512);
    EXPECT_EQ(uAt(byKey->pNode, 8), 555u);
    // The entries' keys point into the new block.
    EXPECT_EQ(byKey->pKey, byKey->pNode->pBlock);
    EXPECT_EQ(bySecond->pKey, bySecond->pNode->pBlock + 4);
    vExpectConsistent();
}

TEST_F(DynamicTableTest, SecondaryKeyCollisionsAreRefused) {
    ASSERT_TRUE(bPut(1, 11, 100));
    ASSERT_TRUE(bPut(2, 22, 200));
    // Each refusal must happen before anything is changed: record 1 still has its value 100
    // afterwards and the count stays 2.
    EXPECT_FALSE(bPut(3, 11, 300));  // new primary, secondary of record 1
    EXPECT_FALSE(bPut(1, 22, 300));  // primary of 1, secondary of 2
    EXPECT_FALSE(bPut(1, 33, 300));  // a replacement may not change its secondary key
    EXPECT_EQ(t.iCount(), 2);
    uint32_t k = 1;
    EXPECT_EQ(uAt(t.pFind(&k, 0)->pNode, 8), 100u);
    vExpectConsistent();
}

TEST_F(DynamicTableTest, DeleteRemovesFromEveryIndex) {
    ASSERT_TRUE(bPut(1, 11, 100));
    ASSERT_TRUE(bPut(2, 22, 200));
    uint32_t k = 1, s = 11;
    EXPECT_TRUE(t.bDelete(t.pFind(&k, 0)->pNode));
    EXPECT_EQ(t.pFind(&k, 0), nullptr);
    EXPECT_EQ(t.pFind(&s, 1), nullptr);
    vExpectConsistent();
}

TEST_F(DynamicTableTest, DeletingARecordAnIndexDoesNotHoldRefreshesTheIndexes) {
    ASSERT_TRUE(bPut(1, 11, 100));
    ASSERT_TRUE(bPut(2, 22, 200));
    // Linked behind the indexes' back: no index holds it.
    auto r = vRec(3, 33, 300);
    ASSERT_TRUE(t.Link().bInsertCopy(r.data(), 12));
    // Before this insert the indexes hold two records and the list three. Afterwards all hold
    // four.
    ASSERT_TRUE(bPut(4, 44, 400));  // an insert refresh picks the stray one up
    auto stray = vRec(5, 55, 500);
    ASSERT_TRUE(t.Link().bInsertCopy(stray.data(), 12));
    // False here tells that an index did not know the record, not that the record is still there.
    // The count drops from 5 to 4 and the indexes are brought up to date.
    EXPECT_FALSE(t.bDelete(t.Link().pHead()));
    EXPECT_EQ(t.iCount(), 4);
    vExpectConsistent();
    uint32_t k = 3;
    EXPECT_NE(t.pFind(&k, 0), nullptr);
}

TEST_F(DynamicTableTest, DeleteThroughOneIndexRefreshesTheOthers) {
    ASSERT_TRUE(bPut(1, 11, 100));
    ASSERT_TRUE(bPut(2, 22, 200));
    uint32_t k = 2, s = 22;
    // Index 0 gives up the entry directly, and index 1 must lose it through the refresh. Index
    // number 5, which does not exist, is refused.
    EXPECT_TRUE(t.bDeleteFromIndex(t.pFind(&k, 0)->pNode, 0));
    EXPECT_EQ(t.pFind(&s, 1), nullptr);
    vExpectConsistent();
    EXPECT_FALSE(t.bDeleteFromIndex(t.Link().pHead(), 5));
}

TEST(DynamicTableDuplicates, ThreeEqualKeysLeaveTheOldest) {
    W_DynamicTable t;
    ASSERT_TRUE(t.bCreateIndexes(2));
    ASSERT_TRUE(t.pIndex(0)->bBuild(&t.Link(), 4, 0, 1));
    // Index 1 on the value, so that three records can share it.
    ASSERT_TRUE(t.pIndex(1)->bBuild(&t.Link(), 4, 8, 1));
    // Linked one by one behind the table, each picked up by a refresh.
    for (uint32_t k : {1u, 2u, 3u, 4u}) {
        // Records 1 to 3 share the value 7 and record 4 has 9. Linking and refreshing does not
        // refuse equal keys as bInsert does, which is how duplicates can arise at all.
        auto r = vRec(k, 0, k == 4 ? 9 : 7);
        ASSERT_TRUE(t.Link().bInsertCopy(r.data(), 12));
        t.vRefreshIndexes();
    }
    // The result is the number of records removed: two of the three with value 7, leaving record 1
    // as the oldest. No duplicates gives 0 and an unknown index gives -1.
    EXPECT_EQ(t.iRemoveDuplicates(1), 2);
    EXPECT_EQ(t.iCount(), 2);
    for (uint32_t k : {1u, 2u, 3u, 4u}) EXPECT_EQ(t.pFind(&k, 0) != nullptr, k == 1 || k == 4) << k;
    EXPECT_EQ(t.pIndex(0)->iCount(), 2);
    EXPECT_EQ(t.iRemoveDuplicates(1), 0);
    EXPECT_EQ(t.iRemoveDuplicates(3), -1);
}

TEST(DynamicTableDuplicates, DataTableRemovesDuplicatesFromItsList) {
    W_DataLink link;
    for (const char* s : {"b", "a", "b", "b"}) ASSERT_TRUE(link.bInsertCopy(s, 0));
    W_DataTable ix;
    // The index is built over a list that already has records, and it takes them in.
    ASSERT_TRUE(ix.bBuild(&link, 0, 0, 1));
    EXPECT_EQ(ix.iRemoveDuplicates(), 2);
    EXPECT_EQ(link.iCount(), 2);
    EXPECT_EQ(ix.iCount(), 2);
    W_DataTable empty;
    W_DataLink none;
    ASSERT_TRUE(empty.bBuild(&none, 4, 0, 1));
    // On an empty index the answer is -1, not 0.
    EXPECT_EQ(empty.iRemoveDuplicates(), -1);
}

TEST_F(DynamicTableTest, ManyInsertsKeepEveryIndexSortedAndComplete) {
    std::mt19937 rng(13);
    std::vector<uint32_t> keys(600);
    // The multiplier is odd, so the products stay distinct after being cut to 32 bits, and so do
    // their complements used as secondary keys. No insert can then collide by accident. The fixed
    // seed gives the same random numbers in each run.
    for (size_t i = 0; i < keys.size(); ++i) keys[i] = static_cast<uint32_t>(i * 2654435761u);
    std::shuffle(keys.begin(), keys.end(), rng);
    for (uint32_t k : keys) ASSERT_TRUE(bPut(k, ~k, k ^ 0x5A5A, k % 3 == 0 ? 40 : 0));
    // Replace a third with longer records.
    for (size_t i = 0; i < keys.size(); i += 3) ASSERT_TRUE(bPut(keys[i], ~keys[i], 1, 90));
    EXPECT_EQ(t.iCount(), 600);
    vExpectConsistent();
    for (uint32_t k : keys) {
        uint32_t s = ~k;
        W_DataEntry* a = t.pFind(&k, 0);
        W_DataEntry* b = t.pFind(&s, 1);
        ASSERT_NE(a, nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(a->pNode, b->pNode);
    }
}

TEST(DynamicTableText, TerminatedTextKeysAndShortRecords) {
    W_DynamicTable t;
    ASSERT_TRUE(t.bCreateIndexes(1));
    // Key at offset 2, compared as text.
    ASSERT_TRUE(t.pIndex(0)->bBuild(&t.Link(), 0, 2, 1));
    ASSERT_TRUE(t.bInsert("..beta", 0));
    ASSERT_TRUE(t.bInsert("..alpha", 0));
    // "x" takes 2 bytes with its terminator, so offset 2 lies just past its end. The entry gets a
    // null key.
    ASSERT_TRUE(t.bInsert("x", 0));  // too short to reach its key: sorts first
    // Same key text as the first record, so this replaces it and the count ends at 3.
    ASSERT_TRUE(t.bInsert("..beta", 0));
    EXPECT_EQ(t.iCount(), 3);
    EXPECT_EQ(t.pIndex(0)->pEntry(0)->pKey, nullptr);
    // A search passes the key alone, without the two bytes that come before it in the record.
    ASSERT_NE(t.pFind("alpha", 0), nullptr);
    EXPECT_STREQ(reinterpret_cast<char*>(t.pFind("alpha", 0)->pNode->pBlock), "..alpha");
    EXPECT_EQ(t.pFind("gamma", 0), nullptr);
}

TEST(DynamicTableSetup, RefusesWithoutIndexesAndRebuildsEmpty) {
    W_DynamicTable t;
    uint32_t v = 1;
    EXPECT_FALSE(t.bInsert(&v, 4));
    ASSERT_TRUE(t.bCreateIndexes(1));
    EXPECT_FALSE(t.bCreateIndexes(1));
    EXPECT_FALSE(t.bInsert(&v, 4));  // index not built
    ASSERT_TRUE(t.pIndex(0)->bBuild(&t.Link(), 4, 0, 1));
    // The number is the whole record and its key at once. Twenty inserts make the index, built
    // with a last argument of 1, grow.
    for (v = 0; v < 20; ++v) ASSERT_TRUE(t.bInsert(&v, 4));
    EXPECT_GE(t.pIndex(0)->iCapacity(), 20);
    // Rebuilding also drops the records, but the indexes stay built: the insert at the end works
    // without another bBuild.
    EXPECT_TRUE(t.bRebuildIndexes());
    EXPECT_EQ(t.iCount(), 0);
    EXPECT_EQ(t.pIndex(0)->iCount(), 0);
    v = 3;
    EXPECT_EQ(t.pFind(&v, 0), nullptr);
    EXPECT_TRUE(t.bInsert(&v, 4));
}
