/*
 * Exercises the shell's accessor functions over status tables held in memory. For a fixture test
 * the fake becomes the global tables object, so a call goes through the accessor into the maps the
 * test has filled and comes back as a copy, a row of zeros, a null pointer or a cleared locator.
 * The fixture installs the tables after the shell's own SetUp and removes them before its
 * TearDown. Tests of the record getters also install a row counter, because a locator's row and
 * its record index are checked separately. The pure conversions run without the fixture.
 */
#include "shell/AppAccessors.h"
#include "decode/CurStatus.h"

#include "ShellFixture.h"

#include <cstring>
#include <functional>
#include <map>
#include <tuple>
#include <thread>

namespace {

// Answers from public maps and vectors that a test fills beforehand, and notes keys, sent packets
// and shown rows for it to compare. A kind without names or records counts 0, and a missing table
// or extension is a null pointer.
class C_FakeTables : public I_StatusTables {
public:
    const T_OldCurTable* pOldCurTable(int iKind) override {
        vNoteLock();
        auto it = m_mTables.find(iKind);
        return it == m_mTables.end() ? nullptr : &it->second;
    }
    // With m_bLocked: the writer's lock, and whether each row and record was
    // reached while another thread could not take it.
    std::recursive_mutex* pRowsLock() override { return m_bLocked ? &m_csRows : nullptr; }
    // Finds out whether the calling thread holds the rows lock. The try has to come from a second
    // thread, because a recursive mutex lets its owner lock it again and a try from here would
    // succeed either way. Only a failed try is noted as held. Without m_bLocked nothing is noted.
    void vNoteLock() {
        if (!m_bLocked) return;
        bool bFree = false;
        std::thread t([&] {
            // Unlocked at once, as the thread must not end while owning the mutex.
            if ((bFree = m_csRows.try_lock())) m_csRows.unlock();
        });
        t.join();
        m_vbHeld.push_back(!bFree);
    }
    bool m_bLocked = false;
    std::recursive_mutex m_csRows;
    std::vector<bool> m_vbHeld;
    bool bTradeSession(uint16_t& w, uint32_t& dw) override {
        w = m_wMinutes;
        dw = m_dwTime;
        return true;
    }
    C_DyCommodityTable* pRecordTable(bool b1001) override {
        // The addresses of two ints serve as two table pointers that can be told apart. They are
        // only compared; nothing may read through them.
        return reinterpret_cast<C_DyCommodityTable*>(b1001 ? &m_i1001 : &m_iDefault);
    }
    bool bHasDynamicNameTable() override { return !m_vDynamic.empty(); }
    bool bFindDynamicName(const uint8_t (&abKey)[10], int32_t& iType, uint16_t& wCode) override {
        // Stored before the search, so a test can look at the key after a miss as well.
        m_sLastKey.assign(reinterpret_cast<const char*>(abKey), 10);
        // The code starts at byte 3 of the key and is seven bytes long. Padding the name with
        // zeros makes "2330" match only a key with zeros behind those four characters, not a
        // longer code that begins with them.
        for (const auto& e : m_vDynamic)
            if (std::memcmp(abKey + 3, (e.first + std::string(7, '\0')).data(), 7) == 0) {
                iType = 7;
                wCode = e.second;
                return true;
            }
        return false;
    }
    int iDynamicNameCount() override { return static_cast<int>(m_vDynamic.size()); }
    bool bDynamicNameEntry(int i, std::string& s, uint16_t& w, int32_t& iType) override {
        s = m_vDynamic[i].first;
        w = m_vDynamic[i].second;
        iType = i < static_cast<int>(m_vDynamicTypes.size()) ? m_vDynamicTypes[i] : 0;
        return true;
    }
    int iOldNameCount(int iKind) override { return static_cast<int>(m_mNames[iKind].size()); }
    bool bOldNameEntry(int iKind, int iRow, std::string& s, uint16_t& w) override {
        s = m_mNames[iKind][iRow].first;
        w = m_mNames[iKind][iRow].second;
        return true;
    }
    // The row tells which kind and code were searched: kind 1 with code 56 gives 1056.
    int iFindStockRow(int iKind, uint16_t wCode) override { return iKind * 1000 + wCode; }
    // A redirected row reads 500 past its own.
    int iGetRowInfo(const T_CommodityLocator& t) override { return t.iRow == m_iRedirectedRow ? t.iRow + 500 : t.iRow; }
    void vShowCommodityBox(const T_CommodityLocator& t) override { m_vShown.push_back(t.iRow); }
    bool bListIndexMembers(const char* pszCode, std::vector<T_IndexMember>& v) override {
        auto it = m_mMembers.find(pszCode);
        if (it == m_mMembers.end()) return false;
        v = it->second;
        return true;
    }
    int iSendPacketToTS(int iLength, const uint8_t* p, int) override {
        m_vSent.emplace_back(p, p + iLength);
        return iLength;
    }
    int iRecordCount(int iTable, int iKind) override {
        return static_cast<int>(m_mRecords[{iTable, iKind}].size());
    }
    const T_CUR_STATUS* pRecordAt(int iTable, int iKind, int iIndex) override {
        vNoteLock();
        // at() throws on an index outside the vector, so an accessor that skips its bounds check
        // fails the test instead of reading stray memory.
        return &m_mRecords[{iTable, iKind}].at(static_cast<size_t>(iIndex));
    }
    std::map<std::pair<int, int>, std::vector<T_CUR_STATUS>> m_mRecords;
    int iRecordExtAt(int iTable, int iKind, int iIndex, const uint8_t*& pExt) override {
        vNoteLock();
        auto it = m_mExts.find({iTable, iKind, iIndex});
        pExt = it == m_mExts.end() ? nullptr : it->second.data();
        // Without an extension the length is 0 and pExt is null.
        return pExt ? static_cast<int>(it->second.size()) : 0;
    }
    std::map<std::tuple<int, int, int>, std::vector<uint8_t>> m_mExts;

    std::map<int, T_OldCurTable> m_mTables;
    uint16_t m_wMinutes = 0;
    uint32_t m_dwTime = 0;
    int m_i1001 = 0, m_iDefault = 0;
    std::vector<std::pair<std::string, uint16_t>> m_vDynamic;
    std::vector<int32_t> m_vDynamicTypes;  // of m_vDynamic's entries; 0 past its end
    std::map<int, std::vector<std::pair<std::string, uint16_t>>> m_mNames;
    std::string m_sLastKey;
    // -1 is the row of a locator that was not found, so the default uses -2 to redirect nothing.
    int m_iRedirectedRow = -2;
    std::vector<int> m_vShown;
    std::map<std::string, std::vector<T_IndexMember>> m_mMembers;
    std::vector<std::vector<uint8_t>> m_vSent;
};

class AppAccessors : public C_ShellFixture {
protected:
    void SetUp() override {
        // The shell fixture goes first here and last in TearDown, so the fake tables are installed
        // only while it is set up.
        C_ShellFixture::SetUp();
        vSetStatusTables(&m_tTables);
    }
    void TearDown() override {
        vSetStatusTables(nullptr);
        C_ShellFixture::TearDown();
    }
    C_FakeTables m_tTables;
};

TEST(SectorTable, KindsAndCodes) {
    struct {
        int iKind, iCode;
    } both[] = {{0x1000, 1000}, {0x1003, 10303}, {0x1022, 10334}, {0x102B, 10343}, {0x2001, 4053},
                {0x2011, 20317}, {0x2018, 20324}, {0x201B, 4062}};
    // The pairs are checked in both directions, so a code shared by two kinds or a typing slip in
    // one direction shows up.
    for (const auto& c : both) {
        EXPECT_EQ(iSectorKindToCode(c.iKind), c.iCode) << std::hex << c.iKind;
        EXPECT_EQ(iSectorCodeToKind(c.iCode), c.iKind) << c.iCode;
    }
    // There are two answers for a kind without a code: -1 for 0x100C and 0 for 0x3000. The way
    // back knows only 0.
    EXPECT_EQ(iSectorKindToCode(0x100C), -1);
    EXPECT_EQ(iSectorKindToCode(0x3000), 0);
    for (int code : {-1, 1024, 4049, 4052, 4054}) EXPECT_EQ(iSectorCodeToKind(code), 0) << code;
    // 0x10000 + 1000 is 66536, whose low 16 bits are 1000 again.
    EXPECT_EQ(iSectorCodeToKind(0x10000 + 1000), 0x1000) << "the low 16 bits are compared";
}

TEST_F(AppAccessors, TradingSession) {
    // The fake still reports 0 minutes, which is read as a session of 270; at five minutes a bar
    // that makes 54 bars. With 180 minutes below it is 36.
    EXPECT_EQ(iGetTradingMinutes(), 270);
    EXPECT_EQ(iGetFiveMinuteBars(), 54);
    EXPECT_EQ(iGetFiveMinuteBarsPlusOne(), 55);
    m_tTables.m_wMinutes = 180;
    // The time is in seconds, and the trade day is its whole days: the extra 3600 seconds must not
    // change the 20000.
    m_tTables.m_dwTime = 20000 * 86400u + 3600;
    EXPECT_EQ(iGetFiveMinuteBars(), 36);
    EXPECT_EQ(C_PLOV_STOCK_SERVICE::iGetTradeDay(), 20000);
    // With no tables installed the 270 of the default session comes back, although the fake still
    // holds 180.
    vSetStatusTables(nullptr);
    EXPECT_EQ(iGetTradingMinutes(), 270);
}

TEST_F(AppAccessors, ScreenOfTheCallingThread) {
    m_tScreens.m_iScreen = 2;
    m_tScreens.m_iMonitor = 3;
    m_tScreens.m_tRect = T_ScreenRect{0, 0, 1920, 1080};
    T_ScreenRect r;
    vGetCurrentMonitorRect(r);
    EXPECT_EQ(iGetCurrentScreenIndex(), 2);
    EXPECT_EQ(iGetCurrentMonitorNumber(), 3);
    EXPECT_EQ(r.iRight, 1920);
    // The same r is passed again, so a right edge of 0 shows that the rectangle was cleared and
    // not left at 1920.
    vSetShellScreens(nullptr);
    vGetCurrentMonitorRect(r);
    EXPECT_EQ(iGetCurrentScreenIndex(), 0);
    EXPECT_EQ(iGetCurrentMonitorNumber(), 0);
    EXPECT_EQ(r.iRight, 0);
}

TEST_F(AppAccessors, OldRecordsAreBoundsCheckedForEveryKind) {
    // kind 0: blocks of 2 rows of 92 bytes, 3 rows in all
    std::vector<uint8_t> b0(2 * 92), b1(2 * 92);
    b0[92] = 0xA1;   // row 1
    b1[0] = 0xA2;    // row 2
    // Three rows at two to a block: row 2 lies in block 2 / 2 = 1 at position 2 % 2 = 0, which is
    // where the 0xA2 was put.
    m_tTables.m_mTables[0] = T_OldCurTable{3, 2, {b0.data(), b1.data()}};
    std::vector<uint8_t> k4(2 * 207, 0x44);
    m_tTables.m_mTables[4] = T_OldCurTable{2, 2, {k4.data()}};

    EXPECT_EQ(pGetOldCurRecord0(1)[0], 0xA1);
    EXPECT_EQ(pGetOldCurRecord0(2)[0], 0xA2);
    // Row 1 of kind 4 starts at byte 207, the row size. Changing its first byte sets it apart from
    // row 0, which is otherwise the same.
    k4[207] = 0x45;
    EXPECT_EQ(std::memcmp(pGetOldCurRecord(4, 1), k4.data() + 207, 207), 0);
    EXPECT_EQ(pGetOldCurRecord(99, 1)[0], 0xA1) << "unknown kinds read kind 0";
    struct {
        int iKind, iRow;
    } outside[] = {{0, 3}, {0, -1}, {1, 0}, {4, 2}, {4, 1000}, {112, 0}};
    // Outside a table the accessor still returns a pointer, with a whole row of zeros behind it,
    // so callers may read all fields without a null check. Kinds 1 and 112 have no table here;
    // kinds 0 and 4 are asked for rows below 0 or past their count.
    for (const auto& c : outside) {
        const uint8_t* p = pGetOldCurRecord(c.iKind, c.iRow);
        ASSERT_NE(p, nullptr);
        for (int i = 0; i < iOldCurRowSize(c.iKind); ++i) ASSERT_EQ(p[i], 0) << c.iKind << "/" << c.iRow;
    }
    EXPECT_EQ(iOldCurRowSize(2), 106);
    EXPECT_EQ(iOldCurRowSize(112), 73);
}

TEST_F(AppAccessors, RecordTableByCode) {
    EXPECT_EQ(pGetRecordTableByCode(1001), reinterpret_cast<C_DyCommodityTable*>(&m_tTables.m_i1001));
    EXPECT_EQ(pGetRecordTableByCode(1000), reinterpret_cast<C_DyCommodityTable*>(&m_tTables.m_iDefault));
}

TEST_F(AppAccessors, DynamicCodeLookup) {
    int32_t type = -1;
    EXPECT_EQ(iLookupDynamicCode("2330", type), 0) << "no dynamic table";
    m_tTables.m_vDynamic = {{"2330", 0x1234}, {"ABCDEFG", 9}};
    EXPECT_EQ(iLookupDynamicCode("2330 TSMC", type), 0x1234);
    EXPECT_EQ(type, 7);
    // The literal is in two parts because \0 followed directly by 2330 would be read as the octal
    // escape \023. Three zeros, four digits and three zeros make the ten bytes.
    EXPECT_EQ(m_tTables.m_sLastKey, std::string("\0\0\0" "2330\0\0\0", 10)) << "cut at the blank";
    EXPECT_EQ(iLookupDynamicCode("ABCDEFGHI", type), 9) << "seven characters are searched";
    EXPECT_EQ(iLookupDynamicCode("9999", type), 0);
    EXPECT_EQ(iLookupDynamicCode(nullptr, type), 0);
}

TEST_F(AppAccessors, CommodityByCode) {
    m_tTables.m_mNames[0] = {{"1101", 11}, {"1234", 12}};
    m_tTables.m_mNames[1] = {{"5678", 56}};
    m_tTables.m_mNames[4] = {{"txfa", 0}, {"TXFB", 0}};
    // The expected rows come from the fake: 0 * 1000 + 12, 1 * 1000 + 56, and 4 * 1000 + 1 for the
    // second name of kind 4, whose own code word of 0 is not used.
    struct {
        const char* pszCode;
        int iKind, iCodeWord, iRow;
    } cases[] = {
        {"1234.TW", 0, 12, 12},   // searched as the four digits
        {"5678", 1, 56, 1056},
        {"TXFB", 4, 1, 4001},     // kinds 3 to 6 key by the row
        {"txfb1", -1, 0, -1},
        {"", -1, 0, -1},
        {".1234", -1, 0, -1},
    };
    for (const auto& c : cases) {
        T_CommodityLocator t;
        // A leftover row, so a search without a result has to write -1 and cannot pass by leaving
        // the locator alone.
        t.iRow = 77;
        vFindCommodityByCode(c.pszCode, t);
        EXPECT_EQ(t.iRow, c.iRow) << c.pszCode;
        if (c.iKind >= 0) {
            EXPECT_EQ(t.tKey.wKind(), c.iKind) << c.pszCode;
            EXPECT_EQ(t.tKey.wCode(), c.iCodeWord) << c.pszCode;
        } else {
            EXPECT_EQ(t.iCurrentRow, -1);
            EXPECT_EQ(t.tKey.wCode(), 0);
        }
    }
    // Only the three codes that were found are passed on to the commodity box; the misses show
    // nothing.
    EXPECT_EQ(m_tTables.m_vShown, (std::vector<int>{12, 1056, 4001}));
    // with a dynamic table, kind 0 is read from it: its entries of type 0
    m_tTables.m_vDynamic = {{"5678", 0x56}, {"9999", 0x99}};
    m_tTables.m_vDynamicTypes = {1, 0};
    T_CommodityLocator t;
    vFindCommodityByCode("9999", t);
    EXPECT_EQ(t.tKey.wCode(), 0x99);
    // 1101 is still in the old names of kind 0, but these are no longer read once a dynamic table
    // exists.
    vFindCommodityByCode("1101", t);
    EXPECT_EQ(t.iRow, -1);
    // an OTC entry of the dynamic table is found as kind 1, not as kind 0
    vFindCommodityByCode("5678", t);
    EXPECT_EQ(t.tKey.wKind(), 1);
    // 1056 is built from the 56 of the old name table. The dynamic entry's 0x56 is 86 and would
    // have given 1086.
    EXPECT_EQ(t.iRow, 1056);
}

TEST_F(AppAccessors, CommodityByCodeKeepsItsRowBesideTheRedirectedOne) {
    m_tTables.m_mNames[0] = {{"1101", 11}};
    // The redirection moves only iCurrentRow, to 11 + 500 = 511; iRow keeps the row that was
    // searched.
    m_tTables.m_iRedirectedRow = 11;
    T_CommodityLocator t;
    vFindCommodityByCode("1101", t);
    EXPECT_EQ(t.iRow, 11);
    EXPECT_EQ(t.iCurrentRow, 511);
}

TEST(CommodityLocator, KeyHelpers) {
    struct {
        // The first two keys differ only in byte 6. With 0 there the key is dynamic and its state
        // is 1; with 5 it is no longer dynamic and the state is 2.
        std::array<uint8_t, 8> ab;
        bool bDynamic;
        int iState;
        bool bFlagged;
    } cases[] = {
        {{0, 0, 0, 1, 0, 0, 0, 0}, true, 1, true},
        {{0, 0, 0, 1, 0, 0, 5, 0}, false, 2, true},
        {{0, 0, 4, 0, 0, 0, 0, 0}, false, 4, false},
        {{3, 0, 4, 0, 0, 0, 0, 0}, false, 0, true},
    };
    for (const auto& c : cases) {
        T_CommodityLocator t;
        // Only the first eight bytes are set; the rest of the key stays as constructed.
        std::copy(c.ab.begin(), c.ab.end(), t.tKey.abyKey);
        EXPECT_EQ(t.bIsDynamicKey(), c.bDynamic);
        EXPECT_EQ(iRecordStateCode(t.tKey), c.iState);
        EXPECT_EQ(bIsRecordFlagged(t.tKey), c.bFlagged);
        // A dynamic key counts as kind 4 here but as market 0 below; other keys give their own
        // kind word in both places.
        EXPECT_EQ(t.iGetKind(), c.bDynamic ? 4 : t.tKey.wKind());
        EXPECT_EQ(iGetLocatorMarket(t), c.bDynamic ? 0 : t.tKey.wKind());
    }
    T_StockInfoKeys k;
    k.abyKey[0] = 0x11;
    k.abyKey[1] = 0x22;
    k.abyKey[2] = 0x33;
    k.abyKey[3] = 0x44;
    EXPECT_EQ(iKeyByte0(k), 0x11);
    // Bytes 1 and 2 are read low byte first, so 0x22 and 0x33 make 0x3322.
    EXPECT_EQ(iKeyWord1(k), 0x3322);
    EXPECT_EQ(iKeyByte3(k), 0x44);
    EXPECT_TRUE(bHasTwoFlags(1, 2));
    EXPECT_FALSE(bHasTwoFlags(1, 0));
    T_CommodityLocator t;
    t.iRow = 5;
    // Byte 9 lies behind the eight bytes used above, so the clearing must reach further than
    // those.
    t.tKey.abyKey[9] = 1;
    t.vClear();
    EXPECT_EQ(t.iRow, -1);
    EXPECT_EQ(t.tKey.abyKey[9], 0);
}

// Each member goes as its current-status request: [kind letter] 'C', the
// code word, zeros to 7 bytes or 8 with a letter.
TEST_F(AppAccessors, MarketBackfillRequestsEveryMembersCurrentStatus) {
    // A member's value is the code word, low byte first, and then the kind: 1101 is 0x044D and is
    // stored as 4D 04.
    auto member = [](uint16_t wKind, uint16_t wCode) {
        T_IndexMember m;
        m.abValue = {static_cast<uint8_t>(wCode), static_cast<uint8_t>(wCode >> 8), static_cast<uint8_t>(wKind)};
        return m;
    };
    // A member of type 1 is requested by what it refers to, here code 0x5678 of kind 6. Its own
    // value of 0xFF must not show up in a packet.
    T_IndexMember ref;
    ref.abValue = {0xFF};
    ref.iType = 1;
    ref.abReferred = {0x78, 0x56, 0x06};
    // Type 2 is left out: nothing is sent for it, although it stands between two members that are
    // sent.
    T_IndexMember other;
    other.abValue = {0xFE};
    other.iType = 2;
    m_tTables.m_mMembers["1000"] = {member(0, 1101), other, member(5, 0x1234), member(2, 0x0203)};
    m_tTables.m_mMembers["4000"] = {member(1, 5347), ref};
    vRequestMarketBackfill();
    // The members of list 1000 go before those of 4000, in list order. Kind 0 has no letter and
    // makes 7 bytes; kinds 5, 2, 1 and 6 put f, S, O and g in front and make 8.
    EXPECT_EQ(m_tTables.m_vSent, (std::vector<std::vector<uint8_t>>{{'C', 0x4D, 0x04, 0, 0, 0, 0},
                                                                    {'f', 'C', 0x34, 0x12, 0, 0, 0, 0},
                                                                    {'S', 'C', 0x03, 0x02, 0, 0, 0, 0},
                                                                    {'O', 'C', 0xE3, 0x14, 0, 0, 0, 0},
                                                                    {'g', 'C', 0x78, 0x56, 0, 0, 0, 0}}));
}

}  // namespace

namespace {

// Installs itself as the global row counter for as long as the object lives, so a test only needs
// a local one. With five rows for every kind, rows 0 to 4 exist.
class C_FiveRows : public I_OldKindCounter {
public:
    C_FiveRows() { vSetOldKindCounter(this); }
    ~C_FiveRows() override { vSetOldKindCounter(nullptr); }
    int32_t iGetOldKindCount(int32_t) override { return 5; }
};

// iRow is the row in the name table, checked against the kind's count, and iIndex selects the
// record. For a dynamic locator byte 3 of the key is not zero, and wKind is ignored.
T_CommodityLocator tLocator(uint16_t wKind, int32_t iRow, int32_t iIndex, bool bDynamic = false) {
    T_CommodityLocator t;
    t.iRow = iRow;
    t.iCurrentRow = iIndex;
    if (bDynamic) {
        t.tKey.abyKey[3] = 0x94;
        t.tKey.abyKey[0] = 1;
    } else {
        t.tKey.vSetCode(2330);
        t.tKey.vSetKind(wKind);
    }
    return t;
}

}  // namespace

TEST_F(AppAccessors, KindGettersHandOutOnlyTheirKindsRecords) {
    C_FiveRows rows;
    std::vector<uint8_t> k1(90 * 2, 0x11), k2(106 * 2, 0x22);
    m_tTables.m_mTables[1] = T_OldCurTable{2, 2, {k1.data()}};
    m_tTables.m_mTables[2] = T_OldCurTable{2, 2, {k2.data()}};
    m_tTables.m_mRecords[{I_StatusTables::kKindCurRecords, 5}].resize(2);
    m_tTables.m_mRecords[{I_StatusTables::kKindCurRecords, 6}].resize(2);
    // Taken after both vectors have their final size. Adding other map entries does not move
    // these, but another resize could leave the pointers dangling.
    const auto* p5 = &m_tTables.m_mRecords[{I_StatusTables::kKindCurRecords, 5}][1];
    const auto* p6 = &m_tTables.m_mRecords[{I_StatusTables::kKindCurRecords, 6}][0];

    // Marks the first byte of the row that is asked for, index 1 of kind 1 and index 0 of kind 2,
    // so a copy of the neighbouring row would not match.
    k1[90] = 0x12;
    k2[0] = 0x23;
    const_cast<T_CUR_STATUS*>(p5)->lPrice = 55;
    const_cast<T_CUR_STATUS*>(p6)->lPrice = 66;
    // Copies of the records, byte for byte.
    EXPECT_EQ(0, std::memcmp(k1.data() + 90, pGetKind1CurRecord(tLocator(1, 0, 1)), 90));
    EXPECT_EQ(nullptr, pGetKind2CurRecord(tLocator(1, 0, 1))) << "a kind-1 locator";
    EXPECT_EQ(0, std::memcmp(k2.data(), pGetKind2CurRecord(tLocator(2, 0, 0)), 106));
    EXPECT_EQ(0, std::memcmp(p5, pGetKind5CurRecord(tLocator(5, 0, 1)), sizeof *p5));
    EXPECT_EQ(0, std::memcmp(p6, pGetKind6CurRecord(tLocator(6, 0, 0)), sizeof *p6));
    EXPECT_EQ(nullptr, pGetKind5CurRecord(tLocator(5, 0, 2))) << "beyond the table";
    EXPECT_EQ(nullptr, pGetKind6CurRecord(tLocator(6, 0, -1)));
    // Index 0 is a valid record; it is row 7 against a count of five that makes the answer null.
    EXPECT_EQ(nullptr, pGetKind1CurRecord(tLocator(1, 7, 0))) << "a row the name table does not have";
    for (auto pfn : {pGetKind1CurRecord, pGetKind2CurRecord})
        EXPECT_EQ(nullptr, pfn(tLocator(0, 0, 0, true))) << "a dynamic key";
    EXPECT_EQ(nullptr, pGetKind5CurRecord(tLocator(0, 0, 0, true)));
    EXPECT_EQ(nullptr, pGetKind6CurRecord(tLocator(0, 0, 0, true)));
}

TEST_F(AppAccessors, StoredRecordsComeFromTheirKindsTableOrKindZero) {
    C_FiveRows rows;
    for (int k : {0, 1, 2, 5}) m_tTables.m_mRecords[{I_StatusTables::kStoredRecords, k}].resize(3);
    auto pAt = [&](int k, int i) { return &m_tTables.m_mRecords[{I_StatusTables::kStoredRecords, k}][i]; };
    // Each record marked by its table and index; the accessors hand out copies.
    for (int k : {0, 1, 2, 5})
        for (int i = 0; i < 3; ++i) pAt(k, i)->lPrice = 100 * k + i;
    // No marked record has a price of -1, so it stands for a null pointer. A price names its
    // source: 102 is index 2 of kind 1 and 500 is index 0 of kind 5, while 1 and 2 have no
    // hundreds and so come from kind 0.
    auto iPrice = [](const T_CUR_STATUS* p) { return p ? p->lPrice : -1; };
    EXPECT_EQ(102, iPrice(pGetOldStoredRecord(tLocator(1, 0, 2))));
    EXPECT_EQ(500, iPrice(pGetOldStoredRecord(tLocator(5, 4, 0))));
    EXPECT_EQ(1, iPrice(pGetOldStoredRecord(tLocator(6, 0, 1)))) << "other kinds read kind 0";
    EXPECT_EQ(2, iPrice(pGetOldStoredRecord(tLocator(0, 0, 2, true)))) << "a dynamic key counts as kind 4";
    EXPECT_EQ(nullptr, pGetOldStoredRecord(tLocator(0, -1, 0)));
    // Rows run from 0 to 4 here, so 5 is the first one outside; record index 0 would be there.
    EXPECT_EQ(nullptr, pGetOldStoredRecord(tLocator(0, 5, 0))) << "a row beyond the kind";
    EXPECT_EQ(nullptr, pGetOldStoredRecord(tLocator(2, 0, 3))) << "a record beyond the table";
}

// Each getter hands out its class's whole record: the common 76 bytes and,
// behind them, the extension.
TEST_F(AppAccessors, KindAndStoredRecordsComeWithTheirExtensions) {
    C_FiveRows rows;
    struct T_Case {
        const char* pszName;
        int iTable, iKind, iIndex;
        size_t uExt;
        std::function<const T_CUR_STATUS*()> fnGet;
    };
    const std::vector<T_Case> vCases = {
        {"kind 5", I_StatusTables::kKindCurRecords, 5, 1, 12, [] { return pGetKind5CurRecord(tLocator(5, 0, 1)); }},
        {"kind 6", I_StatusTables::kKindCurRecords, 6, 0, 10, [] { return pGetKind6CurRecord(tLocator(6, 0, 0)); }},
        {"stored", I_StatusTables::kStoredRecords, 1, 2, 14, [] { return pGetOldStoredRecord(tLocator(1, 0, 2)); }},
    };
    for (const auto& c : vCases) {
        auto& v = m_tTables.m_mRecords[{c.iTable, c.iKind}];
        v.resize(3);
        v[static_cast<size_t>(c.iIndex)].lPrice = 10 * c.iKind + c.iTable;
        std::vector<uint8_t>& vExt = m_tTables.m_mExts[{c.iTable, c.iKind, c.iIndex}];
        // The bytes count up from 0xA0 plus the kind: A5 onwards for kind 5, A6 for kind 6 and A1
        // for kind 1. An extension taken from another case would therefore not match.
        for (size_t i = 0; i < c.uExt; ++i) vExt.push_back(static_cast<uint8_t>(0xA0 + c.iKind + i));
    }
    // All three taken before any is read: each getter keeps its own copy.
    std::vector<const T_CUR_STATUS*> vGot;
    for (const auto& c : vCases) vGot.push_back(c.fnGet());
    for (size_t i = 0; i < vCases.size(); ++i) {
        const T_Case& c = vCases[i];
        SCOPED_TRACE(c.pszName);
        ASSERT_NE(vGot[i], nullptr);
        EXPECT_EQ(vGot[i]->lPrice, 10 * c.iKind + c.iTable);
        const auto* p = reinterpret_cast<const uint8_t*>(vGot[i]);
        const std::vector<uint8_t>& vExt = m_tTables.m_mExts[{c.iTable, c.iKind, c.iIndex}];
        // The copy has to be longer than the common part: for the stored case 76 + 14 = 90 bytes
        // must be readable behind the pointer.
        EXPECT_EQ(std::vector<uint8_t>(p + 76, p + 76 + c.uExt), vExt);
    }
}

TEST_F(AppAccessors, RowsAndRecordsAreCopiedUnderTheWritersLock) {
    C_FiveRows rows;
    m_tTables.m_bLocked = true;
    std::vector<uint8_t> k0(92, 0x5A);
    m_tTables.m_mTables[0] = T_OldCurTable{1, 1, {k0.data()}};
    m_tTables.m_mRecords[{I_StatusTables::kStoredRecords, 0}].resize(1);
    m_tTables.m_mRecords[{I_StatusTables::kStoredRecords, 0}][0].lPrice = 77;

    const uint8_t* p = pGetOldCurRecord0(0);
    EXPECT_EQ(p[91], 0x5A);
    // The table's row is changed after the call. A getter that returned a pointer into the table
    // would now show the 0.
    k0[91] = 0;
    EXPECT_EQ(p[91], 0x5A) << "the reader's copy, not the row";
    const T_CUR_STATUS* r = pGetOldStoredRecord(tLocator(0, 0, 0));
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->lPrice, 77);
    // One note each from pOldCurTable, pRecordAt and iRecordExtAt, in the order of the calls. No
    // extension is stored, yet looking for it must happen under the lock too. An accessor that
    // asked the tables once more would change the count.
    ASSERT_EQ(m_tTables.m_vbHeld.size(), 3u);
    EXPECT_TRUE(m_tTables.m_vbHeld[0]) << "the row";
    EXPECT_TRUE(m_tTables.m_vbHeld[1]) << "the record";
    EXPECT_TRUE(m_tTables.m_vbHeld[2]) << "its extension";
}

TEST(TickTimeOfDay, OldTicksBeforeSixCountFromSixPm) {
    // 21600 is six o'clock and stays as it is. Earlier ticks get 64800, eighteen hours, added: 0
    // becomes 64800 and 21599 becomes 86399, the last second of a day. The 5 in lSecond does not
    // change that result, but a price of 0 or a negative lSecond makes the tick invalid, which
    // gives -1.
    struct {
        uint16_t t;
        int32_t lPrice, lSecond, iExpected;
    } cases[] = {{21600, 100, 0, 21600}, {0, 100, 0, 64800}, {21599, 100, 5, 86399},
                 {40000, 0, 0, -1},      {40000, 100, -1, -1}};
    for (const auto& c : cases) {
        uint8_t ab[10];
        // The tick is packed into ten bytes, the time at 0, the price at 2 and the second at 6.
        // The 32-bit values are not aligned there, hence the byte copies.
        std::memcpy(ab, &c.t, 2);
        std::memcpy(ab + 2, &c.lPrice, 4);
        std::memcpy(ab + 6, &c.lSecond, 4);
        EXPECT_EQ(c.iExpected, iGetTickTimeOfDay(ab)) << c.t << "/" << c.lPrice << "/" << c.lSecond;
    }
}
