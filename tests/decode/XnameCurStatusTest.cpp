/*
 * Builds small stores of quote rows, changes them through the store's calls or the table
 * underneath, and checks what lookups, files and queues then show. A row is found by a 32-bit key
 * with the class word in the upper half and the code word in the lower. The fixture's store is
 * filled between InitFirst and InitTable, and most tests start from its three rows. Tests that
 * need another starting state build a local store and repeat that order. File tests save, edit
 * bytes at known offsets, and load the result into a fresh or the same store.
 */
#include "support/DecodeTestRoot.h"

#include "decode/XnameCurStatus.h"
#include "kernel/XnameRow.h"
#include "foundation/DataLink.h"
#include "foundation/DyTableDataFileIO.h"
#include "foundation/DynamicTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace N_XnameRow;

// Copies the bytes at push time, so the checks can run after the caller's buffer has changed or
// gone. The order of blocks is the order of the pushes.
struct C_FakeQueue : I_NotifyQueue {
    std::vector<std::vector<uint8_t>> blocks;
    bool bPush(const void* pData, int32_t iLength) override {
        auto* p = static_cast<const uint8_t*>(pData);
        blocks.emplace_back(p, p + iLength);
        return true;
    }
};

// Counts the clears, which lets the new-day test tell one call from none or two.
struct C_FakeDySet : I_DyValueSet {
    int cleared = 0;
    void vClearAll() override { ++cleared; }
    std::string sApplyPacket(const uint8_t*, int32_t) override { return {}; }
};

// Builds the identity part of a row, with the same text in both code fields. The texts are copied
// without a terminator and without a length check, so they must be shorter than their fields.
std::vector<uint8_t> aIdentity(uint16_t wClass, uint16_t wCode, const char* pszCode, const char* pszName) {
    // The zero fill ends the copied texts; without it the string comparisons on the row would run
    // on into the next field.
    std::vector<uint8_t> id(kIdentitySize, 0);
    std::memcpy(id.data() + kCode, pszCode, std::strlen(pszCode));
    std::memcpy(id.data() + kSecondCode, pszCode, std::strlen(pszCode));
    vSet16(id.data(), kCodeWord, wCode);
    vSet16(id.data(), kClassWord, wClass);
    std::memcpy(id.data() + kName, pszName, std::strlen(pszName));
    return id;
}

class XnameCurStatusTest : public DecodeTestRoot {
protected:
    // The order matters: the base set-up comes first, then InitFirst, the rows, and InitTable. A
    // fatal assertion here keeps the test body from running on a half-built store.
    void SetUp() override {
        DecodeTestRoot::SetUp();
        ASSERT_TRUE(m_store.InitFirst());
        // Rows go in as 0x0000000B, 0x0000000A, 0x0001000C, which is not key order, so the saved
        // file can show that it is sorted.
        ASSERT_TRUE(m_store.bAddItemRow(aIdentity(0, 0x0B, "2330", "台積電").data(), false));
        ASSERT_TRUE(m_store.bAddItemRow(aIdentity(0, 0x0A, "1101", "台泥").data(), false));
        ASSERT_TRUE(m_store.bAddItemRow(aIdentity(1, 0x0C, "6488", "環球晶").data(), true));
        ASSERT_TRUE(m_store.InitTable());
        m_store.vSetHeaderText("KernelStock");
    }
    L_XnameCurStatus m_store;
};

// Follows rows by key and by code text while the table grows and shrinks. In the loop over shared
// slots, class 0 is asked for codes 1, 8, 15 and so on, which skip 10 and 11, so there both
// lookups must agree on a missing row; in class 5 they must agree on a real one.
TEST_F(XnameCurStatusTest, FindOrCreateMakesHexNamedRows) {
    uint8_t* row = m_store.pFindRow(uKey(0, 0x0B), false);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(m_store.pLookUpRow(uKey(0, 0x0B)), row);
    EXPECT_STREQ(reinterpret_cast<char*>(row + kName), "台積電");
    EXPECT_EQ(m_store.pFindRow(uKey(0, 0x0B), false), row);
    // Without the create flag a missing key gives null, and the next lookup shows that the
    // question itself added no row.
    EXPECT_EQ(m_store.pFindRow(uKey(2, 0x1234), false), nullptr);
    EXPECT_EQ(m_store.pLookUpRow(uKey(2, 0x1234)), nullptr);

    uint8_t* made = m_store.pFindRow(uKey(0x1F, 0xAB12), true);
    ASSERT_NE(made, nullptr);
    // The made-up code is '#' and the key as eight hex digits: class 0x1F becomes 001F, code
    // 0xAB12 becomes AB12.
    EXPECT_STREQ(reinterpret_cast<char*>(made + kCode), "#001FAB12");
    EXPECT_STREQ(reinterpret_cast<char*>(made + kSecondCode), "#001FAB12");
    EXPECT_EQ(uRowKey(made), uKey(0x1F, 0xAB12));
    // The three fixture rows plus the created one; the failed lookup for class 2 did not count.
    EXPECT_EQ(m_store.iRowCount(), 4);
    // Both code fields hold the same text in these rows, so text index 1 and text index 2 each
    // lead to the row.
    EXPECT_EQ(m_store.pFindRowByText("#001FAB12", 1), made);
    EXPECT_EQ(m_store.pFindRowByText("6488", 2), m_store.pFindRow(uKey(1, 0x0C), false));

    // Rows keep their address as others come and go.
    for (uint16_t code = 1; code < 300; ++code) ASSERT_NE(m_store.pFindRow(uKey(5, code), true), nullptr);
    // Keys that share a remembered slot each still find their own row.
    for (int pass = 0; pass < 2; ++pass)
        for (uint16_t code = 1; code < 300; code += 7)
            for (uint16_t wClass : {uint16_t{0}, uint16_t{5}})
                ASSERT_EQ(m_store.pFindRow(uKey(wClass, code), false), m_store.pLookUpRow(uKey(wClass, code)));
    // 299 rows were added since this pointer was fetched, so an equal address shows that growth
    // does not move existing rows.
    EXPECT_EQ(m_store.pFindRow(uKey(0, 0x0B), false), row);
    EXPECT_TRUE(m_store.bRemoveRowByCode("2330"));
    // The key was looked up just before the removal, so a remembered pointer must have been
    // dropped with the row.
    EXPECT_EQ(m_store.pFindRow(uKey(0, 0x0B), false), nullptr);
    EXPECT_FALSE(m_store.bRemoveRowByCode("2330"));
    EXPECT_EQ(m_store.pMarketRow(), m_store.pMarketRow());
    // Class 0x00FF and code 0xFF00 make this key. The line above checks that repeated calls give
    // one row and not a new one each time.
    EXPECT_EQ(uRowKey(m_store.pMarketRow()), 0x00FFFF00u);

    // InitFirst alone is not enough for lookups: before InitTable even a request to create a row
    // gives null.
    L_XnameCurStatus unready;
    ASSERT_TRUE(unready.InitFirst());
    EXPECT_EQ(unready.pFindRow(uKey(0, 1), true), nullptr);
}

// Every way the row table can lose, reload or move a row: a key found before
// must afterwards lead to the table's own row (or to none), never to the freed
// block. The freed block is taken by another allocation at once, so that a
// stale pointer still reads the same key (as a reused block would).
TEST_F(XnameCurStatusTest, FoundRowsAreForgottenWhenTheTableLosesOrMovesThem) {
    // Same key and code text as the row under test, so adding it again brings back the same key in
    // a new block.
    const std::vector<uint8_t> tsmc = aIdentity(0, 0x0B, "2330", "台積電");
    struct T_Case {
        const char* pszPath;
        // Runs on a store whose key has just been looked up, so the store has had the chance to
        // remember the row's address.
        std::function<void(L_XnameCurStatus&)> fChange;
        bool bRowBack;  // the key has a row afterwards
    };
    const T_Case cases[] = {
        {"removed by its code", [](L_XnameCurStatus& s) { s.bRemoveRowByCode("2330"); }, false},
        {"removed by code and listed again",
         [&](L_XnameCurStatus& s) {
             s.bRemoveRowByCode("2330");
             void* pTaken = std::malloc(kRowSize);
             s.bAddItemRow(tsmc.data(), true);
             // Released after the new row exists. Freed earlier, the old address could go to the
             // new row, and a stale pointer would pass the comparison by luck.
             std::free(pTaken);
         },
         true},
        {"table emptied and reloaded",
         [&](L_XnameCurStatus& s) {
             s.pRowTable()->bRebuildIndexes();
             void* pTaken = std::malloc(kRowSize);
             s.bAddItemRow(tsmc.data(), true);
             std::free(pTaken);
         },
         true},
        {"record list cleared and reloaded",
         [&](L_XnameCurStatus& s) {
             // Empties the list below the table directly, without going through the store, so the
             // store has to notice a change it did not make itself.
             s.pRowTable()->Link().vClear();
             void* pTaken = std::malloc(kRowSize);
             s.bAddItemRow(tsmc.data(), true);
             std::free(pTaken);
         },
         true},
        {"node deleted from the table",
         [](L_XnameCurStatus& s) {
             const uint32_t key = uKey(0, 0x0B);
             // The result of pFind can be used unchecked because the loop asserts that the key has
             // a row before it calls fChange.
             s.pRowTable()->bDelete(s.pRowTable()->pFind(&key, 0)->pNode);
         },
         false},
        {"a longer record of the key moves the row",
         [&](L_XnameCurStatus& s) {
             // Sixteen bytes more than a normal row but with the same identity, so the insert
             // meets an existing key whose block has another length.
             std::vector<uint8_t> longer(kRowSize + 16, 0);
             std::memcpy(longer.data(), tsmc.data(), kIdentitySize);
             s.pRowTable()->bInsert(longer.data(), static_cast<int32_t>(longer.size()));
         },
         true},
        {"a new trading day", [](L_XnameCurStatus& s) { s.vClear(); }, true},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszPath);
        // A new store for each case, so that no case inherits rows or remembered addresses from
        // the one before.
        L_XnameCurStatus store;
        ASSERT_TRUE(store.InitFirst());
        ASSERT_TRUE(store.bAddItemRow(tsmc.data(), false));
        ASSERT_TRUE(store.bAddItemRow(aIdentity(0, 0x0A, "1101", "台泥").data(), true));
        ASSERT_TRUE(store.InitTable());
        const uint32_t key = uKey(0, 0x0B);
        // This lookup is part of the set-up and not just a check: it makes the store remember the
        // address that the change then invalidates.
        ASSERT_NE(store.pFindRow(key, false), nullptr);
        c.fChange(store);
        // Asks the table itself, through index 0, for the expected answer. Using pFindRow here
        // would compare the store's memory with itself.
        W_DataEntry* e = store.pRowTable()->pFind(&key, 0);
        uint8_t* pTableRow = e ? e->pNode->pBlock : nullptr;
        ASSERT_EQ(pTableRow != nullptr, c.bRowBack);
        EXPECT_EQ(store.pFindRow(key, false), pTableRow);
        // Some cases also empty the list that holds this second row, so its two lookups are
        // compared with each other and not with a fixed result.
        EXPECT_EQ(store.pFindRow(uKey(0, 0x0A), false), store.pLookUpRow(uKey(0, 0x0A)));
        // Repeats the lookup after another key was asked for, so both the first answer after the
        // change and a later one are covered.
        EXPECT_EQ(store.pFindRow(key, false), pTableRow);
    }
}

// Before InitTable rows with equal keys are accepted; InitTable then keeps one per key. Three rows
// with keys 1, 1 and 2 become two.
TEST_F(XnameCurStatusTest, InitTableDropsRowsThatRepeatAKey) {
    L_XnameCurStatus store;
    ASSERT_TRUE(store.InitFirst());
    ASSERT_TRUE(store.bAddItemRow(aIdentity(0, 1, "1101", "a").data(), false));
    ASSERT_TRUE(store.bAddItemRow(aIdentity(0, 1, "1101", "a").data(), false));
    ASSERT_TRUE(store.bAddItemRow(aIdentity(0, 2, "1102", "b").data(), false));
    ASSERT_TRUE(store.InitTable());
    EXPECT_EQ(store.iRowCount(), 2);
    std::vector<uint8_t> row(kRowSize, 0);
    // The code text "X" is new and the key is not, so the refusal comes from the key alone. The
    // identity is copied into a full-size row because bAddRow takes a pointer without a length.
    std::memcpy(row.data(), aIdentity(0, 2, "X", "b").data(), kIdentitySize);
    EXPECT_FALSE(store.bAddRow(row.data()));  // its key is there
}

// Checks the file byte by byte first and only then loads it, so matching mistakes in saving and
// loading cannot cancel each other out.
TEST_F(XnameCurStatusTest, CurrentStatusFileRoundTrips) {
    uint8_t* row = m_store.pFindRow(uKey(0, 0x0B), false);
    vSet32(row, kLast, 5850);
    vSet32(row, kTotalVolume, 12345);
    row[kLinks] = 0x77;  // memory-only bytes are never written
    // The last byte of the row, to catch a record that is written or read one byte short.
    row[kRowSize - 1] = 0x5A;
    ASSERT_TRUE(m_store.bSaveFile("CUR_STK.DAT"));
    std::vector<uint8_t> file = vFile("CUR_STK.DAT");
    // The header fills one whole record, so three rows make four records.
    ASSERT_EQ(file.size(), 4u * kRowSize);
    // Numbers are little-endian: 0x85, 1 at byte 4 is the record size 0x185 = 389, and the 3 at
    // byte 8 is the row count. The header text starts at byte 17, and the comparison stops after
    // its first seven letters.
    const uint8_t head[] = {1, 0, 60, 0, 0x85, 1, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 12, 'K', 'e', 'r', 'n', 'e', 'l', 'S'};
    EXPECT_EQ(std::vector<uint8_t>(file.begin(), file.begin() + sizeof head), std::vector<uint8_t>(head, head + sizeof head));
    // Rows in key order: 0:000A, 0:000B, 1:000C.
    EXPECT_EQ(file[kRowSize + kCodeWord], 0x0A);
    // Row i starts at (i + 1) * kRowSize because of the header record. 0x0B was added first but is
    // stored second.
    EXPECT_EQ(file[2 * kRowSize + kCodeWord], 0x0B);
    EXPECT_EQ(file[3 * kRowSize + kCodeWord], 0x0C);
    // The eight link bytes are zero in the file although the first of them was set to 0x77 in
    // memory.
    for (int32_t i = 0; i < 8; ++i) EXPECT_EQ(file[2 * kRowSize + kLinks + i], 0);

    L_XnameCurStatus fresh;
    ASSERT_TRUE(fresh.InitFirst());
    // Loading comes between InitFirst and InitTable, in the place where the fixture adds its rows
    // by hand.
    ASSERT_TRUE(fresh.bLoadFile("CUR_STK.DAT"));
    ASSERT_TRUE(fresh.InitTable());
    EXPECT_EQ(fresh.iRowCount(), 3);
    const uint8_t* back = fresh.pFindRow(uKey(0, 0x0B), false);
    ASSERT_NE(back, nullptr);
    // Starts behind the eight link bytes, which belong to the row in memory and need not match the
    // file.
    EXPECT_EQ(std::memcmp(back + kLinks + 8, file.data() + 2 * kRowSize + kLinks + 8, kRowSize - kLinks - 8), 0);
    EXPECT_EQ(iGet32(back, kLast), 5850);
    EXPECT_EQ(back[kRowSize - 1], 0x5A);

    // A longer file is cut to the rows saved.
    vPutFile("CUR_STK.DAT", std::vector<uint8_t>(10 * kRowSize, 0x11));
    ASSERT_TRUE(m_store.bRemoveRowByCode("1101"));
    ASSERT_TRUE(m_store.bSaveFile("CUR_STK.DAT"));
    // The header and the two remaining rows. If the old file were overwritten without being
    // shortened, it would still have ten records.
    EXPECT_EQ(vFile("CUR_STK.DAT").size(), 3u * kRowSize);
}

// A load into a filled store updates the rows that are there. The value is saved as 777 and then
// changed in memory, so finding 777 again proves that the load wrote it.
TEST_F(XnameCurStatusTest, ASecondLoadUpdatesRowsWithoutDuplicates) {
    vSet32(m_store.pFindRow(uKey(1, 0x0C), false), kLast, 777);
    ASSERT_TRUE(m_store.bSaveFile("CUR_STK.DAT"));
    vSet32(m_store.pFindRow(uKey(1, 0x0C), false), kLast, 1);
    ASSERT_TRUE(m_store.bLoadFile("CUR_STK.DAT"));
    ASSERT_TRUE(m_store.bLoadFile("CUR_STK.DAT"));
    EXPECT_EQ(m_store.iRowCount(), 3);
    EXPECT_EQ(iGet32(m_store.pFindRow(uKey(1, 0x0C), false), kLast), 777);
    // Found by key when the code text changed.
    std::memcpy(m_store.pFindRow(uKey(1, 0x0C), false) + kCode, "XXXX", 4);
    // The text was written straight into the row, behind the indexes' back. Without this refresh
    // the old text could still lead to the row, and the match by key would not be tested.
    m_store.Tables().pFindTable(L_XnameCurStatus::kRows)->vRefreshIndexes();
    vSet32(m_store.pFindRow(uKey(1, 0x0C), false), kLast, 2);
    ASSERT_TRUE(m_store.bLoadFile("CUR_STK.DAT"));
    EXPECT_EQ(m_store.iRowCount(), 3);
    EXPECT_EQ(iGet32(m_store.pFindRow(uKey(1, 0x0C), false), kLast), 777);
}

// Each damaged copy breaks one rule: one byte too many, a count of 4 with three rows present, a
// record size of 30, a huge count, and a file shorter than its header. A refused file must leave
// no rows behind.
TEST_F(XnameCurStatusTest, DamagedFilesLoadNothing) {
    ASSERT_TRUE(m_store.bSaveFile("CUR_STK.DAT"));
    std::vector<uint8_t> good = vFile("CUR_STK.DAT");
    std::vector<uint8_t> extra = good;
    extra.push_back(0);
    std::vector<uint8_t> moreRows = good;
    moreRows[8] = 4;
    std::vector<uint8_t> tiny = good;
    // Bytes 4 and 5 held 0x85 and 1; now they give a record size of 30 while the file keeps its
    // length.
    tiny[4] = 30;
    tiny[5] = 0;
    std::vector<uint8_t> huge = good;
    // Bytes 8 to 11 become 0x7FFFFFFF. Multiplied by a record size of 389 this exceeds 32 bits, so
    // a size check done in 32-bit arithmetic could be fooled.
    huge[8] = 0xFF;
    huge[9] = 0xFF;
    huge[10] = 0xFF;
    huge[11] = 0x7F;
    for (const auto& bytes : {extra, moreRows, tiny, huge, std::vector<uint8_t>(10, 0)}) {
        vPutFile("BAD.DAT", bytes);
        L_XnameCurStatus fresh;
        ASSERT_TRUE(fresh.InitFirst());
        EXPECT_FALSE(fresh.bLoadFile("BAD.DAT")) << bytes.size();
        EXPECT_EQ(fresh.iRowCount(), 0);
    }
    // InitFirst was not called here. The file is a good one, so the refusal comes from the state
    // of the store.
    L_XnameCurStatus closed;
    EXPECT_FALSE(closed.bLoadFile("CUR_STK.DAT"));
    EXPECT_FALSE(closed.bSaveFile("CUR_STK.DAT"));
}

// The record size comes from the file, so a reader must step by 420 bytes but copy no more than a
// row holds; copying the whole record would write past the row.
TEST_F(XnameCurStatusTest, LongerRecordsLoadOnlyTheRowsDataBytes) {
    const int32_t size = 420;
    std::vector<uint8_t> file(static_cast<size_t>(size) * 2, 0);
    vSet32(file.data(), 4, size);
    file[8] = 1;
    std::vector<uint8_t> id = aIdentity(0, 0x0B, "2330", "x");
    // The header takes a full record of 420 bytes here too, so the one row begins at offset 420.
    std::memcpy(file.data() + size, id.data(), id.size());
    // Every byte holds the low eight bits of its own offset, for example 388 - 256 = 132 at offset
    // 388, so data shifted by a few bytes shows up in the comparison.
    for (int32_t i = kIdentitySize; i < size; ++i) file[static_cast<size_t>(size + i)] = static_cast<uint8_t>(i);
    vPutFile("WIDE.DAT", file);
    ASSERT_TRUE(m_store.bLoadFile("WIDE.DAT"));
    const uint8_t* row = m_store.pFindRow(uKey(0, 0x0B), false);
    for (int32_t i = kIdentitySize; i < kRowSize; ++i) ASSERT_EQ(row[i], static_cast<uint8_t>(i)) << i;
    // The file carries the name "x" for this key, and the name the store already had stays.
    EXPECT_STREQ(reinterpret_cast<const char*>(row + kName), "台積電");  // identity kept
}

// The clear moves values before it wipes them: total volume 900 replaces yesterday's 10, last
// price 105 replaces the reference 100, and fixed volume 40 becomes yesterday's. Wiping first
// would carry zeros over. The row pointers taken before the clear are used after it, so the clear
// must work in place.
TEST_F(XnameCurStatusTest, NewDayClearResetsTradingFieldsAndSideTables) {
    C_FakeDySet first, second;
    m_store.vSetDyValueSets(&first, &second);
    uint8_t* row = m_store.pFindRow(uKey(0, 0x0B), false);
    vSet32(row, kYesterdayVolume, 10);
    vSet32(row, kReference, 100);
    vSet32(row, kLast, 105);
    vSet32(row, kTotalVolume, 900);
    vSet32(row, kFixedVolume, 40);
    vSet32(row, kHigh, 110);
    vSet16(row, kTickCount, 33);
    uint8_t* other = m_store.pFindRow(uKey(1, 0x0C), false);
    vSet32(other, kReference, 50);
    // Asking for these records creates them, which gives the clear something to remove in all
    // three side tables.
    ASSERT_NE(m_store.pSideRecord(row), nullptr);
    ASSERT_NE(m_store.pSpecialRecord(L_XnameCurStatus::kSpecial, 7, true), nullptr);
    ASSERT_NE(m_store.pSpecialRecord(L_XnameCurStatus::kSpecialSubs, 8, true), nullptr);

    m_store.vClear();
    EXPECT_EQ(iGet32(row, kYesterdayVolume), 900);
    EXPECT_EQ(iGet32(row, kReference), 105);
    EXPECT_EQ(iGet32(row, kYesterdayFixedVolume), 40);
    EXPECT_EQ(iGet32(row, kHigh), 0);
    EXPECT_EQ(iGet32(row, kTotalVolume), 0);
    EXPECT_EQ(wGet16(row, kTickCount), 0);
    EXPECT_STREQ(reinterpret_cast<char*>(row + kName), "台積電");
    EXPECT_EQ(iGet32(other, kReference), 50);  // no last price: reference kept
    // The side table itself is gone, not just emptied; the next request for a side record has to
    // build it again.
    EXPECT_EQ(m_store.Tables().pFindTable(L_XnameCurStatus::kSide), nullptr);
    // Asked without the create flag, otherwise the check would make the record it expects to be
    // missing.
    EXPECT_EQ(m_store.pSpecialRecord(L_XnameCurStatus::kSpecial, 7, false), nullptr);
    EXPECT_EQ(m_store.pSpecialRecord(L_XnameCurStatus::kSpecialSubs, 8, false), nullptr);
    EXPECT_EQ(first.cleared, 1);
    EXPECT_EQ(second.cleared, 1);

    // A second clear on a day without trades keeps yesterday's values.
    m_store.vClear();
    EXPECT_EQ(iGet32(row, kYesterdayVolume), 900);
    EXPECT_EQ(iGet32(row, kReference), 105);
    // A fresh side record after the clear.
    uint8_t* side = m_store.pSideRecord(row);
    ASSERT_NE(side, nullptr);
    // A side record begins with the four key bytes of its row, the code word and then the class
    // word.
    EXPECT_EQ(std::memcmp(side, row + kCodeWord, 4), 0);
}

// Side records belong to rows by key. Running InitTable again must link the surviving record to
// its row at the same address and drop a record whose row is gone.
TEST_F(XnameCurStatusTest, SideRecordsAreRelinkedByKey) {
    uint8_t* row = m_store.pFindRow(uKey(0, 0x0B), false);
    uint8_t* side = m_store.pSideRecord(row);
    ASSERT_NE(side, nullptr);
    side[10] = 0x42;
    EXPECT_EQ(m_store.pSideRecord(row), side);
    // Gives the second row a side record too, so removing that row leaves one without an owner:
    // two records before InitTable, one after.
    ASSERT_NE(m_store.pSideRecord(m_store.pFindRow(uKey(0, 0x0A), false)), nullptr);
    ASSERT_TRUE(m_store.bRemoveRowByCode("1101"));
    ASSERT_TRUE(m_store.InitTable());
    EXPECT_EQ(m_store.pSideRecord(row), side);
    EXPECT_EQ(m_store.Tables().pFindTable(L_XnameCurStatus::kSide)->iCount(), 1);  // orphan removed
}

TEST_F(XnameCurStatusTest, SpecialFlagsRoundTripAsDtdf) {
    uint8_t* rec = m_store.pSpecialRecord(L_XnameCurStatus::kSpecial, 0x00010203, true);
    ASSERT_NE(rec, nullptr);
    rec[8] = 'Y';
    ASSERT_NE(m_store.pSpecialRecord(L_XnameCurStatus::kSpecial, 5, true), nullptr);
    ASSERT_TRUE(m_store.bSaveSpecialFlags("HNT_STK.DAT"));
    std::vector<uint8_t> file = vFile("HNT_STK.DAT");
    // The tag starts at byte 8, and its 12 characters and terminator end at byte 20, so the file
    // must be longer than that before it is read as a string.
    ASSERT_GT(file.size(), 21u);
    EXPECT_EQ(file[4], 13);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(file.data() + 8)), "Hnt_Spec.dat");

    L_XnameCurStatus other;
    ASSERT_TRUE(other.InitFirst());
    ASSERT_TRUE(other.bLoadSpecialFlags("HNT_STK.DAT"));
    const uint8_t* back = other.pSpecialRecord(L_XnameCurStatus::kSpecial, 0x00010203, false);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back[8], 'Y');
    EXPECT_NE(other.pSpecialRecord(L_XnameCurStatus::kSpecial, 5, false), nullptr);
    // The same records are loaded a second time; the count of 2 below shows that they were matched
    // by key and not appended.
    ASSERT_TRUE(other.bLoadSpecialFlags("HNT_STK.DAT"));  // no doubles
    EXPECT_EQ(other.Tables().pFindTable(L_XnameCurStatus::kSpecial)->iCount(), 2);

    // Another table's tag is refused.
    W_DataLink list;
    // The temporary string lives until the end of this statement, so the list has to take a copy
    // of the bytes.
    ASSERT_TRUE(list.bInsertCopy(std::string(40, 'x').data(), 40));
    // The file is written by the normal writer and differs in its tag, so the tag is what the load
    // objects to.
    ASSERT_TRUE(W_DyTableDataFileIO::bWrite("OTHER.DAT", list, "Hnt_SUBS.dat"));
    EXPECT_FALSE(other.bLoadSpecialFlags("OTHER.DAT"));
}

// Each notification pushes the row's key to one queue and the packet to the other. The packet
// pointer may lie one byte inside the received buffer, and the five calls show when that leading
// byte is sent along.
TEST_F(XnameCurStatusTest, NotifyPushesTheKeyAndThePacket) {
    C_FakeQueue status, raw;
    m_store.vSetQueues(nullptr, nullptr, nullptr, &status, &raw);
    const uint8_t packet[] = {'O', 'D', 't', 1, 2};
    m_store.vSetReceived(packet, 5);
    m_store.vNotify(m_store.pFindRow(uKey(1, 0x0C), false), packet + 1, 4);
    m_store.vNotify(m_store.pFindRow(uKey(0, 0x0B), false), packet + 1, 4);
    // A null row is still announced, with key 0, so both queues keep the same number of blocks.
    m_store.vNotify(nullptr, packet + 1, 4);
    const uint8_t ps[] = {'O', 'P', 'S'};
    m_store.vSetReceived(ps, 3);
    m_store.vNotify(m_store.pFindRow(uKey(1, 0x0C), false), ps + 1, 2);
    // Without a received packet in front nothing goes along: the bytes
    // before a bare packet are not its own.
    m_store.vSetReceived(nullptr, 0);
    m_store.vNotify(m_store.pFindRow(uKey(1, 0x0C), false), packet + 1, 4);
    ASSERT_EQ(status.blocks.size(), 5u);
    // Key 0x0001000C in little-endian order: code 0x0C first, then class 1.
    EXPECT_EQ(status.blocks[0], (std::vector<uint8_t>{0x0C, 0, 1, 0}));
    EXPECT_EQ(status.blocks[2], (std::vector<uint8_t>{0, 0, 0, 0}));
    ASSERT_EQ(raw.blocks.size(), 5u);
    // The leading 'O' goes along here: class 1 row, a 'D' 't' packet, and a received buffer that
    // starts one byte earlier. The class 0 row and the null row get the bare packet.
    EXPECT_EQ(raw.blocks[0], (std::vector<uint8_t>{'O', 'D', 't', 1, 2}));
    EXPECT_EQ(raw.blocks[1], (std::vector<uint8_t>{'D', 't', 1, 2}));
    EXPECT_EQ(raw.blocks[2], (std::vector<uint8_t>{'D', 't', 1, 2}));
    // Same class 1 row and a received buffer in front, but for a 'P' 'S' packet the leading byte
    // stays out.
    EXPECT_EQ(raw.blocks[3], (std::vector<uint8_t>{'P', 'S'}));
    EXPECT_EQ(raw.blocks[4], (std::vector<uint8_t>{'D', 't', 1, 2}));
}

}  // namespace
