// Tick selection over a fake tick reader with two fake stores.
#include "foundation/TickSelection.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// Each entry holds the store's mark and its own index, so a test can tell from two bytes which
// store an entry came from and at which place. Attached keys pile up in m_vAttached, the latest at
// the back.
class C_FakeStore : public I_TickListStore {
public:
    explicit C_FakeStore(int iCount, uint8_t byMark) {
        for (int i = 0; i < iCount; ++i) m_vEntries.push_back({uint8_t(byMark), uint8_t(i)});
        m_abyDefault[0] = 0xDF;
    }
    bool bAttach(const T_TickListKey& t) override {
        m_vAttached.push_back(t);
        m_bAttached = true;
        return m_bAnswer;
    }
    void vDetach() override { m_bAttached = false; }
    int iCount() override { return int(m_vEntries.size()); }
    const uint8_t* pEntryAt(int i) override {
        // An index outside the list answers the 0xDF entry, which neither store's mark can be
        // mistaken for.
        return i >= 0 && i < iCount() ? m_vEntries[size_t(i)].data() : m_abyDefault;
    }
    bool bChanged() override {
        // Counts the questions, so a test can show that a store was asked even when its answer
        // could not alter the result.
        ++m_iAsked;
        return m_bChanged;
    }
    std::vector<std::vector<uint8_t>> m_vEntries;
    std::vector<T_TickListKey> m_vAttached;
    bool m_bChanged = false;
    int m_iAsked = 0;
    bool m_bAttached = false;
    bool m_bAnswer = true;
    uint8_t m_abyDefault[20] = {};
};

// Its two stores differ in length and mark: the first has 5 entries marked 1, the second 3 entries
// marked 2. Tests change the public fields between loads to play a change in the source.
class C_FakeReader : public I_TickSelectionReader {
public:
    C_FakeReader() {
        m_abyKey[0] = 0x0C;
        m_abyKey[3] = 0x81;
        m_abyKey[8] = 'C';
    }
    bool bIsReady() override { return m_bReady; }
    const uint8_t* pGetKey() override { return m_abyKey; }
    std::string sGetCode() override { return "TXF"; }
    std::string sGetSecondText() override { return "台指"; }
    const uint8_t* pGetContractRecord() override { return m_bRecord ? m_abyRecord : nullptr; }
    int iGetKind() override { return m_iKind; }
    I_TickListStore& rStore(int i) override { return i == 0 ? m_oFirst : m_oSecond; }
    int32_t lGetFuturesMapValue() override { return m_lMap; }
    // Handed out by reference so that the selection can keep the last map value in the reader,
    // where it lasts from one load to the next.
    int32_t& rRememberedMapValue() override { return m_lRemembered; }
    bool bCurrentDiffersFromBase() override { return m_bMoved; }
    bool bBaseTexts(std::string& s1, std::string& s2) override {
        // On failure both texts are left as the caller passed them.
        if (!m_bBaseReachable) return false;
        s1 = "TXFL6";
        s2 = "台指12";
        return true;
    }
    bool bGetCurrentContractEntry(uint8_t& a, uint8_t& b) override {
        a = 0x21;
        b = 0x22;
        return true;
    }
    bool bGetOptionPair(uint8_t& a, uint8_t& b) override {
        a = 0x31;
        b = 0x32;
        return true;
    }
    bool m_bReady = true;
    uint8_t m_abyKey[11] = {};
    bool m_bRecord = false;
    uint8_t m_abyRecord[45] = {};
    int m_iKind = 0;
    C_FakeStore m_oFirst{5, 1};
    C_FakeStore m_oSecond{3, 2};
    int32_t m_lMap = 0, m_lRemembered = 0;
    bool m_bMoved = false;
    bool m_bBaseReachable = true;
};

// In mode 2 the second store's entries come first: indexes 0 to 2 are its three, index 3 is entry
// 0 of the first store, and 8 is one past the end.
TEST(TickSelection, BothListsSecondFirst) {
    C_FakeReader r;
    C_TickSelection s(&r);
    EXPECT_TRUE(s.vLoad(7, 8, 2));
    EXPECT_EQ(s.iCount(), 8);
    EXPECT_EQ(s.pTickAt(0)[0], 2);
    EXPECT_EQ(s.pTickAt(2)[1], 2);
    EXPECT_EQ(s.pTickAt(3)[0], 1);
    EXPECT_EQ(s.pTickAt(3)[1], 0);
    EXPECT_EQ(s.pTickAt(8)[0], 0xDF);  // the store's default entry
    ASSERT_EQ(r.m_oSecond.m_vAttached.size(), 1u);
    // The selectors given to vLoad() go to the second store, while the texts and key bytes come
    // from the reader.
    const T_TickListKey& t = r.m_oSecond.m_vAttached[0];
    EXPECT_EQ(t.bySelector1, 7);
    EXPECT_EQ(t.bySelector2, 8);
    EXPECT_STREQ(t.szFirst, "TXF");
    EXPECT_EQ(t.abyKey[3], 0x81);
    EXPECT_EQ(t.byKey8, 'C');
    EXPECT_EQ(r.m_oFirst.m_vAttached[0].bySelector1, 0);  // no contract record
}

// Mode 1 uses the second store alone.
TEST(TickSelection, ModesAttachAndClearTheirOwnStores) {
    C_FakeReader r;
    C_TickSelection s(&r);
    s.vLoad(7, 8, 1);
    EXPECT_FALSE(r.m_oFirst.m_bAttached);
    EXPECT_EQ(s.iCount(), 3);
    // Set by hand, so that a vClear() which also detached the store this mode does not use would
    // show.
    r.m_oFirst.m_bAttached = true;
    s.vClear();
    EXPECT_TRUE(r.m_oFirst.m_bAttached);
    EXPECT_FALSE(r.m_oSecond.m_bAttached);

    // Mode 0: the contract record's selectors, else the kernels'.
    struct {
        bool bRecord;
        int iKind;
        uint8_t by1, by2;
    } aCases[] = {{true, 0, 0x11, 0x12}, {false, 0, 0x21, 0x22}, {false, 2, 0x31, 0x32}, {false, 1, 0, 0}};
    // A contract record wins and gives its bytes 34 and 35. Without one, kind 0 takes the current
    // contract entry, kind 2 the option pair, and kind 1 leaves both selectors at 0. The 7 and 8
    // passed in must not appear here.
    for (const auto& c : aCases) {
        r.m_bRecord = c.bRecord;
        r.m_abyRecord[34] = 0x11;
        r.m_abyRecord[35] = 0x12;
        r.m_iKind = c.iKind;
        s.vLoad(7, 8, 0);
        // The reader is shared by the cases, so only the last key belongs to this load.
        const T_TickListKey& t = r.m_oFirst.m_vAttached.back();
        EXPECT_EQ(t.bySelector1, c.by1) << c.iKind << c.bRecord;
        EXPECT_EQ(t.bySelector2, c.by2) << c.iKind << c.bRecord;
    }
    EXPECT_EQ(s.iCount(), 5);
}

// Mode 0 heeds only the first store, mode 1 only the second, and mode 2 reports a change in
// either.
TEST(TickSelection, ChangesOfTheModesStores) {
    struct T_Case {
        int iMode;
        bool bFirst, bSecond, bChanged;
    };
    for (const T_Case& c : {T_Case{0, true, false, true}, T_Case{0, false, true, false}, T_Case{1, true, false, false},
                            T_Case{1, false, true, true}, T_Case{2, false, true, true}, T_Case{2, true, false, true},
                            T_Case{2, false, false, false}}) {
        C_FakeReader r;
        C_TickSelection s(&r);
        s.vLoad(0, 0, c.iMode);
        r.m_oFirst.m_bChanged = c.bFirst;
        r.m_oSecond.m_bChanged = c.bSecond;
        EXPECT_EQ(s.bHasChanged(), c.bChanged) << c.iMode << c.bFirst << c.bSecond;
        // The count must be 2 even when the first answer is already true, so the two answers may
        // not be joined by a short-circuiting "or".
        if (c.iMode == 2) {
            EXPECT_EQ(r.m_oFirst.m_iAsked + r.m_oSecond.m_iAsked, 2) << "both watches are asked";
        }
    }
    C_FakeReader r;
    r.m_bReady = false;
    r.m_oFirst.m_bChanged = true;
    EXPECT_FALSE(C_TickSelection(&r).bHasChanged()) << "no loaded source";
    EXPECT_FALSE(C_TickSelection(nullptr).bHasChanged());
}

// Nothing may be attached while the reader is not ready, and the entry answered starts with 0, not
// with the 0xDF of a store's default. A selection without a reader and a reference to none give
// the same empty count.
TEST(TickSelection, AReaderNotReadyAnswersTheDefault) {
    C_FakeReader r;
    r.m_bReady = false;
    C_TickSelection s(&r);
    EXPECT_FALSE(s.vLoad(1, 2, 2));
    EXPECT_TRUE(r.m_oFirst.m_vAttached.empty());
    EXPECT_EQ(s.iCount(), 0);
    EXPECT_EQ(s.pTickAt(0)[0], 0);
    C_TickSelection sNone;
    EXPECT_EQ(sNone.iCount(), 0);
    C_TickSelectionRef oRef(nullptr);
    EXPECT_EQ(oRef.iCount(), 0);
    EXPECT_FALSE(oRef.vLoad(1, 2, 0));
}

// A first key byte of 255 takes the continuous path. The cases build on each other through the
// remembered value: 0 equals the initial 0, 5 differs from it, the second 5 is equal so that only
// bMoved matters, and 6 differs again. Reordering them changes what they test.
TEST(TickSelection, ContinuousContractsFollowTheMappedContract) {
    C_FakeReader r;
    r.m_abyKey[0] = 255;
    C_TickSelection s(&r);
    struct {
        int32_t lMap;
        bool bMoved, bReachable;
        const char* pszFirst;
    } aCases[] = {
        {0, false, true, "TXF"},    // unchanged mapping, same contract
        {5, false, true, "TXFL6"},  // the mapping moved
        {5, true, true, "TXFL6"},   // the contract left its base key
        {6, false, false, "TXF"},   // the base key cannot be reached
    };
    for (const auto& c : aCases) {
        r.m_lMap = c.lMap;
        r.m_bMoved = c.bMoved;
        r.m_bBaseReachable = c.bReachable;
        s.vLoad(1, 2, 1);
        EXPECT_STREQ(r.m_oSecond.m_vAttached.back().szFirst, c.pszFirst) << c.lMap << c.bMoved;
    }
    // The new map value is remembered even though the last case could not reach the base texts.
    EXPECT_EQ(r.m_lRemembered, 6);
}

// The key's 43 bytes come from the record's 45 without bytes 9 and 10: 0 to 8 stay in place, 11 to
// 42 move down by two, and 43 and 44 close the key. Each source byte has its own value, so a wrong
// offset shows.
TEST(TickListKey, FilledFromAContractKey) {
    uint8_t abyContract[45];
    for (int i = 0; i < 45; ++i) abyContract[i] = uint8_t(0xA0 + i);
    T_TickListKey t;
    t.vFromContractKey(abyContract);
    uint8_t abyExpected[43];
    for (int i = 0; i < 9; ++i) abyExpected[i] = uint8_t(0xA0 + i);
    for (int i = 0; i < 32; ++i) abyExpected[9 + i] = uint8_t(0xA0 + 11 + i);
    abyExpected[41] = 0xA0 + 43;
    abyExpected[42] = 0xA0 + 44;
    EXPECT_EQ(std::memcmp(&t, abyExpected, 43), 0);

    // Eighteen characters are cut to 15, which leaves room for the NUL.
    t.vSetFirstText("0123456789ABCDEFGH");
    EXPECT_EQ(std::string(t.szFirst), "0123456789ABCDE");
    // A null text leaves the field as it was: its first byte is still the record's byte 27, copied
    // to key byte 25.
    t.vSetSecondText(nullptr);
    EXPECT_EQ(uint8_t(t.szSecond[0]), 0xA0 + 27);
}

}  // namespace
