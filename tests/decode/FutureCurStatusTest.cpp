// The futures store: its 439-byte rows against rows written by hand at
// their byte positions, the status file, the session rows' state blocks,
// the symbol filter, the trading-hours table and the price divisor.
#include "support/DecodeTestRoot.h"

#include "decode/FutOpenCloseTable.h"
#include "decode/FutureCurStatus.h"
#include "decode/FutureFilter.h"
#include "kernel/FutureRow.h"
#include "foundation/DataLink.h"
#include "foundation/DyTableDataFileIO.h"
#include "kernel/MisQuoteRecord.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

// Many row fields start at odd or unaligned positions, such as 229, so the value is copied
// bytewise and not stored through an int32_t pointer.
void vPut32(uint8_t* p, int32_t at, int32_t v) { std::memcpy(p + at, &v, 4); }
// The terminating zero is not copied. Callers rely on a row that was filled with zeros beforehand.
void vPutText(uint8_t* p, int32_t at, const char* s) { std::memcpy(p + at, s, std::strlen(s)); }
// The month is in the lowest byte, the code in the next two and the kind in the highest:
// dwKey(0x63, 1, 0x94) is 0x94000163. Stored low byte first, that is the order of bytes 0 to 3 of
// a row.
uint32_t dwKey(uint8_t byMonth, uint16_t wCode, uint8_t byKind) {
    return byMonth | static_cast<uint32_t>(wCode) << 8 | static_cast<uint32_t>(byKind) << 24;
}

// A March 2026 contract of kind 0x94, code word 0, at the positions the
// readers and the layout use.
Bytes vHandRow(uint8_t byMonth = 0x63, const char* pszId = "TXFC6") {
    Bytes r(kFutureRowSize, 0);
    r[0] = byMonth;
    r[1] = 0x00;
    r[2] = 0x00;
    r[3] = 0x94;
    r[9] = 3;  // status
    const int32_t aiValues[41] = {17010, 17080, 16990, 18700, 15300, 17000, 60300, 17050, 2,
                                  17049, 17048, 17047, 17046, 17045, 5, 6, 7, 8, 9,
                                  17051, 17052, 17053, 17054, 17055, 11, 12, 13, 14, 15,
                                  300, 1200, 310, 1180, 5500, 120, 130, 18000, 15000, 210, 17020, 88000};
    // The 41 values fill bytes 10 to 173 and end right before the tick counter. The price 17050
    // has index 7 and so lands at 10 + 4 * 7 = 38, the position later tests read directly.
    for (int i = 0; i < 41; ++i) vPut32(r.data(), 10 + 4 * i, aiValues[i]);
    r[174] = 21;                      // tick counter
    r[178] = 12;                      // inside/outside state
    vPutText(r.data(), 180, pszId);   // exchange id
    r[187] = 0x08;                    // whole points
    vPut32(r.data(), 188, 200);       // contract value
    vPutText(r.data(), 192, "TX");    // code
    vPutText(r.data(), 203, "台指");  // name
    r[221] = 3;
    r[222] = 16;
    r[227] = 4;                       // day counter
    vPut32(r.data(), 229, 77);        // order count
    r[233] = 3;
    r[234] = 13;
    vPut32(r.data(), 235, 16900);
    vPut32(r.data(), 239, 17040);
    vPut32(r.data(), 243, 3);
    vPut32(r.data(), 247, 17060);
    vPut32(r.data(), 251, 4);
    vPut32(r.data(), 273, 21);        // trade sequence
    vPutText(r.data(), 286, "TX");    // second code
    vPut32(r.data(), 307, 17000);     // trial bid price 1
    vPut32(r.data(), 387, 17005);     // trial price
    vPut32(r.data(), 391, 6);         // trial volume
    vPut32(r.data(), 395, 1020);      // trial value
    vPut32(r.data(), 411, 16950);     // 前開盤價
    vPut32(r.data(), 431, 91000);     // 前總量
    return r;
}

// Decoding and encoding are checked separately: the field checks catch a value read from a wrong
// position, and the final comparison catches bytes that the round trip loses. Two swapped fields
// could pass the round trip alone.
TEST(FutureRow, AHandWrittenRowDecodesIntoTheHandlersFieldsAndEncodesBackByteForByte) {
    const Bytes r = vHandRow();
    T_MisQuoteRecord q;
    vDecodeFutureRow(r.data(), q);
    EXPECT_EQ(q.ai[MF_OPEN], 17010);
    EXPECT_EQ(q.ai[MF_REFERENCE], 17000);
    EXPECT_EQ(q.ai[MF_LAST_TIME], 60300);
    EXPECT_EQ(q.ai[MF_PRICE], 17050);
    EXPECT_EQ(q.ai[MF_BID1 + 4], 17045);
    EXPECT_EQ(q.ai[MF_ASK_VOL1], 11);
    EXPECT_EQ(q.ai[MF_TOTAL_VOLUME], 5500);
    EXPECT_EQ(q.ai[MF_OPEN_INTEREST], 88000);
    EXPECT_EQ(q.ai[MF_PREV_REFERENCE], 16900);
    EXPECT_EQ(q.ai[MF_DERIVED_ASK_VOLUME], 4);
    EXPECT_EQ(q.ai[MF_TRIAL_BID1], 17000);
    EXPECT_EQ(q.ai[MF_TRIAL_PRICE], 17005);
    EXPECT_EQ(q.ai[MF_TRIAL_VOLUME], 6);
    EXPECT_EQ(q.ai[MF_TRIAL_VALUE], 1020);
    EXPECT_EQ(q.ai[kPrevOpen], 16950);
    EXPECT_EQ(q.ai[kPrevVolume], 91000);
    EXPECT_EQ(q.byStatus, 3);
    EXPECT_EQ(q.byDecimals, 0x08);
    EXPECT_EQ(q.iContractValue, 200);
    EXPECT_EQ(q.byTradeMonth, 3);
    EXPECT_EQ(q.byTradeDay, 16);
    EXPECT_EQ(q.byPrevDay, 13);
    EXPECT_EQ(q.wTickCounter, 21);
    EXPECT_EQ(q.byInOut, 12);
    EXPECT_EQ(q.wDayCounter, 4);
    EXPECT_EQ(q.iOrderCount, 77);
    EXPECT_EQ(q.dwTradeSequence, 21u);
    EXPECT_STREQ(q.szExchangeId, "TXFC6");
    EXPECT_STREQ(q.szName, "TX");
    EXPECT_STREQ(q.szSecondText, "台指");
    // The buffer starts with a byte other than zero, so each position the encoder fails to write
    // differs from the zeros in the hand-written row.
    Bytes out(kFutureRowSize, 0xEE);
    vEncodeFutureRow(dwFutureRowKey(r.data()), 0, 0, q, out.data());
    EXPECT_EQ(out, r);
}

TEST(FutureRow, LongTextsAreCutAtAWholeCharacter) {
    T_MisQuoteRecord q;
    std::strcpy(q.szSecondText, "台指期貨近月合約");  // 16 bytes: one more than the row's field holds
    std::strcpy(q.szExchangeId, "TXFC6XYZ");
    Bytes out(kFutureRowSize);
    vEncodeFutureRow(dwKey(0x63, 0, 0x94), 0, 0, q, out.data());
    // 15 bytes would end in the middle of the eighth character, so seven characters, 14 bytes,
    // remain.
    EXPECT_STREQ(reinterpret_cast<const char*>(out.data() + 203), "台指期貨近月合");
    // The id's field is bytes 180 to 186: six characters and the terminating zero. A seventh
    // character would leave no room for the zero before the decimals flag at 187.
    EXPECT_STREQ(reinterpret_cast<const char*>(out.data() + 180), "TXFC6X");
}

// A session row: three state blocks, each a count byte (bits 3-5) and
// 9-byte entries, at 10, 47 and 84.
Bytes vSessionRow(uint8_t byMonth, uint8_t byState) {
    Bytes r(kFutureRowSize, 0);
    r[0] = byMonth;
    r[3] = 0x94;
    // The low bits hold the state and 0x40 is an extra bit beside it: state 5 gives 0x45. That
    // lets the tests see whether a read or a reset covers the whole byte or just the state.
    r[9] = static_cast<uint8_t>(0x40 | byState);
    // Two entries, so 18 bytes follow. A block takes 37 bytes, room for the count byte and four
    // entries, which puts the next ones at 47 and 84.
    r[10] = 2 << 3;
    for (int i = 0; i < 18; ++i) r[11 + i] = static_cast<uint8_t>(i + 1);
    // One entry, with bit 0 set as well. A reader that does not mask out bits 3-5 gets a wrong
    // count from this byte. The third block stays zero and has to come back as an empty list.
    r[47] = 1 << 3 | 1;
    for (int i = 0; i < 9; ++i) r[48 + i] = static_cast<uint8_t>(0xA0 + i);
    return r;
}

class FutureCurStatusTest : public DecodeTestRoot {
protected:
    void SetUp() override {
        // The base class sets the data root and the clock, so it runs before the store is started.
        DecodeTestRoot::SetUp();
        ASSERT_TRUE(m_store.InitFirst());
        ASSERT_TRUE(m_store.InitTable());
    }
    // Builds a status file: the header, padded with zeros to the size of a full row, then the
    // rows. Two rows give 3 * 439 = 1317 bytes. The count is taken from the list, so a damaged
    // file has to be made by changing the result.
    Bytes vFileOf(const std::vector<Bytes>& vRows) {
        Bytes f(kFutureRowSize, 0);
        const T_FutureFileHeader h{1, 9, kFutureRowSize, static_cast<uint32_t>(vRows.size())};
        std::memcpy(f.data(), &h, sizeof h);
        for (const Bytes& r : vRows) f.insert(f.end(), r.begin(), r.end());
        return f;
    }
    L_FutureCurStatus m_store;
};

TEST_F(FutureCurStatusTest, StatusFileOfTwoContractsAndAPlaceholderSavesTheContractsByteForByte) {
    Bytes vPlaceholder(kFutureRowSize, 0);
    vPlaceholder[0] = 0x62;
    vPlaceholder[3] = 0x94;
    vPutText(vPlaceholder.data(), 180, kPlaceholderId);
    const Bytes a = vHandRow(0x63), b = vHandRow(0x64, "TXFD6");
    vPutFile("CUR_FU.DAT", vFileOf({vPlaceholder, a, b}));
    ASSERT_TRUE(m_store.bLoad("CUR_FU.DAT", false));
    // Without the drop flag the placeholder is loaded and counted like a contract. It is left out
    // only when the store is saved, so the saved header counts two.
    EXPECT_EQ(m_store.iCount(), 3);
    ASSERT_TRUE(m_store.bSave("SAVED.DAT"));
    EXPECT_EQ(vFile("SAVED.DAT"), vFileOf({a, b}));
    // The loaded rows are the handlers' records too.
    T_MisQuoteRecord* q = m_store.pFind(dwKey(0x64, 0, 0x94));
    ASSERT_NE(q, nullptr);
    EXPECT_STREQ(q->szExchangeId, "TXFD6");
}

TEST_F(FutureCurStatusTest, LoadingWithTheDropFlagRemovesPlaceholdersAndMirrorsTheCode) {
    Bytes vPlaceholder(kFutureRowSize, 0);
    vPlaceholder[0] = 0x62;
    vPlaceholder[3] = 0x94;
    vPutText(vPlaceholder.data(), 180, kPlaceholderId);
    Bytes a = vHandRow();
    // Clears the second code, bytes 286 to 306, up to the trial prices at 307. The TX expected
    // below can then come only from the code at 192.
    std::memset(a.data() + 286, 0, 21);
    vPutFile("CUR_FU.DAT", vFileOf({vPlaceholder, a}));
    ASSERT_TRUE(m_store.bLoad("CUR_FU.DAT", true));
    EXPECT_EQ(m_store.pFindRow(dwKey(0x62, 0, 0x94)), nullptr);
    const uint8_t* r = m_store.pFindRow(dwKey(0x63, 0, 0x94));
    ASSERT_NE(r, nullptr);
    EXPECT_STREQ(reinterpret_cast<const char*>(r + 286), "TX");
}

TEST_F(FutureCurStatusTest, DamagedStatusFilesAreRefusedAndKeepWhatIsStored) {
    // A row that is in none of the files, so its survival shows that a refused load leaves the
    // store alone.
    m_store.bAdd(dwKey(0x65, 0, 0x94));
    const Bytes a = vHandRow();
    Bytes vShort = vFileOf({a, a});
    vShort.resize(vShort.size() - 100);  // the header counts two rows, one and a bit are there
    Bytes vBadSize = vFileOf({a});
    // The header's record size is at bytes 4 and 5, low byte first.
    vBadSize[4] = 8;  // a record size below the header's
    vBadSize[5] = 0;
    for (const Bytes& f : {vShort, vBadSize, Bytes(7, 0)}) {
        vPutFile("CUR_FU.DAT", f);
        EXPECT_FALSE(m_store.bLoad("CUR_FU.DAT", false));
        // The short file still holds one complete row. The count of 1 shows that this row is not
        // taken in before the refusal.
        EXPECT_EQ(m_store.iCount(), 1);
        EXPECT_NE(m_store.pFindRow(dwKey(0x65, 0, 0x94)), nullptr);
    }
    EXPECT_FALSE(m_store.bLoad("MISSING.DAT", false));
}

// The store keeps a decoded record for the handlers and an encoded row for the readers. pFind
// gives the first and pFindRow the second, and vSyncRows carries changes from record to row.
TEST_F(FutureCurStatusTest, HandlerWritesReachTheRowOnlyAfterTheSync) {
    ASSERT_TRUE(m_store.bAdd(dwKey(0x63, 0, 0x94)));
    T_MisQuoteRecord* q = m_store.pFind(dwKey(0x63, 0, 0x94));
    const uint8_t* r = m_store.pFindRow(dwKey(0x63, 0, 0x94));
    q->ai[MF_PRICE] = 17050;
    int32_t v;
    std::memcpy(&v, r + 38, 4);
    EXPECT_EQ(v, 0);
    m_store.vSyncRows();
    std::memcpy(&v, r + 38, 4);
    EXPECT_EQ(v, 17050);
    // The row stays where it was: readers keep its address.
    m_store.bAdd(dwKey(0x64, 0, 0x94));
    EXPECT_EQ(m_store.pFindRow(dwKey(0x63, 0, 0x94)), r);
}

TEST_F(FutureCurStatusTest, OptionSeriesLiveUnderTheirFuturesRecordAndSaveAfterIt) {
    ASSERT_TRUE(m_store.bAdd(dwKey(0x63, 1, 0x94)));
    T_MisQuoteRecord* f = m_store.pFind(dwKey(0x63, 1, 0x94));
    bool bCreated = false;
    // A series is found by its futures record, the strike and the letter C or P. The true asks for
    // it to be created when absent, which bCreated reports.
    T_MisQuoteRecord* o = m_store.pFindOption(*f, 17000, 'C', true, bCreated);
    ASSERT_NE(o, nullptr);
    EXPECT_TRUE(bCreated);
    o->ai[MF_PRICE] = 230;
    // The price was set in the record alone, so without this call the row and the saved file would
    // not carry the 230.
    m_store.vSyncRows();
    const uint8_t* r = m_store.pFindOptionRow(dwKey(0x63, 1, 0x94), 17000, 'C');
    ASSERT_NE(r, nullptr);
    int32_t iStrike, iPrice;
    std::memcpy(&iStrike, r + 4, 4);
    std::memcpy(&iPrice, r + 38, 4);
    EXPECT_EQ(iStrike, 17000);
    EXPECT_EQ(r[8], 'C');
    EXPECT_EQ(iPrice, 230);
    ASSERT_TRUE(m_store.bSave("CUR_OPT.DAT"));
    L_FutureCurStatus again;
    ASSERT_TRUE(again.InitFirst());
    // The second store has no futures record of its own beforehand, so both the contract and its
    // option series have to come from the file.
    ASSERT_TRUE(again.bLoad("CUR_OPT.DAT", false));
    const uint8_t* r2 = again.pFindOptionRow(dwKey(0x63, 1, 0x94), 17000, 'C');
    ASSERT_NE(r2, nullptr);
    EXPECT_EQ(std::memcmp(r, r2, kFutureRowSize), 0);
}

TEST_F(FutureCurStatusTest, StateOfAKeyReadsItsSessionRow) {
    // The two session rows carry different states, 5 and 2, so the result tells which one was
    // read.
    m_store.pApplyRow(vSessionRow(0xF1, 5).data());
    m_store.pApplyRow(vSessionRow(0xF0, 2).data());
    std::array<std::vector<uint8_t>, 3> av;
    struct T_Case {
        uint32_t dwKey;
        bool bOption;
        int32_t iState;
    };
    // A contract reads 0xF1, a commodity row 0xF0, options 0xF2 (absent);
    // a spread key reads the futures market's rows.
    for (const T_Case& c : {T_Case{dwKey(0x63, 0, 0x94), false, 5}, T_Case{dwKey(0x63, 0, 0x96), false, 5},
                            T_Case{dwKey(0, 0, 0x94), false, 2}, T_Case{dwKey(0x63, 0, 0x94), true, 0}}) {
        EXPECT_EQ(m_store.iGetState(c.dwKey, c.bOption, av), c.iState) << std::hex << c.dwKey;
        // The option case finds no session row, so there are no lists to check.
        if (c.iState == 0) continue;
        ASSERT_EQ(av[0].size(), 18u);
        // Both entries come back joined and without the count byte: the last of the values 1 to 18
        // is at index 17.
        EXPECT_EQ(av[0][17], 18);
        ASSERT_EQ(av[1].size(), 9u);
        EXPECT_EQ(av[1][0], 0xA0);
        EXPECT_TRUE(av[2].empty());
    }
    EXPECT_EQ(m_store.byGetStatePart(dwKey(0x63, 0, 0x96), false), 0x45);
    // A session row keeps its lists when it is reset: only bits 0-5 go.
    m_store.vResetFlags(dwKey(0xF1, 0, 0x94), false, true, false);
    EXPECT_EQ(m_store.byGetStatePart(dwKey(0x63, 0, 0x94), false), 0x40);
    // State 0 does not mean empty lists: after the reset the state is gone, but the entries of the
    // first block are still delivered.
    EXPECT_EQ(m_store.iGetState(dwKey(0x63, 0, 0x94), false, av), 0);
    EXPECT_EQ(av[0].size(), 18u);
}

TEST_F(FutureCurStatusTest, ResetFlagsKeepOneOptionSeriesOrResetTheOthers) {
    m_store.bAdd(dwKey(0x63, 1, 0x94));
    T_MisQuoteRecord* f = m_store.pFind(dwKey(0x63, 1, 0x94));
    bool b;
    m_store.pFindOption(*f, 1, 'C', true, b)->ai[MF_PRICE] = 1;
    m_store.pFindOption(*f, 17000, 'P', true, b)->ai[MF_PRICE] = 2;
    f->ai[MF_PRICE] = 3;
    // The rows must hold the prices before the reset, otherwise a zero read below would prove
    // nothing.
    m_store.vSyncRows();
    // With these flags the series 17000 P goes to zero, while the series 1 C and the futures
    // record keep their prices. The reset reaches the rows without another vSyncRows.
    m_store.vResetFlags(dwKey(0x63, 1, 0x94), false, false, true);
    int32_t v;
    std::memcpy(&v, m_store.pFindOptionRow(dwKey(0x63, 1, 0x94), 17000, 'P') + 38, 4);
    EXPECT_EQ(v, 0);
    std::memcpy(&v, m_store.pFindOptionRow(dwKey(0x63, 1, 0x94), 1, 'C') + 38, 4);
    EXPECT_EQ(v, 1);
    std::memcpy(&v, m_store.pFindRow(dwKey(0x63, 1, 0x94)) + 38, 4);
    EXPECT_EQ(v, 3);
    // With these flags the futures row is reset and the series 17000 P is removed altogether, not
    // just zeroed. The series 1 C stays here too.
    m_store.vResetFlags(dwKey(0x63, 1, 0x94), true, true, false);
    EXPECT_EQ(m_store.pFindOptionRow(dwKey(0x63, 1, 0x94), 17000, 'P'), nullptr);
    EXPECT_NE(m_store.pFindOptionRow(dwKey(0x63, 1, 0x94), 1, 'C'), nullptr);
    std::memcpy(&v, m_store.pFindRow(dwKey(0x63, 1, 0x94)) + 38, 4);
    EXPECT_EQ(v, 0);
}

struct T_FilterCase {
    int32_t iMode;
    uint32_t dwKey;
    bool bAccept;
};

// Each case of the table becomes a test of its own with a fresh filter, so no enabled route
// carries over.
class FutureFilterModes : public ::testing::TestWithParam<T_FilterCase> {};

TEST_P(FutureFilterModes, AcceptsByTheWildcardRules) {
    const T_FilterCase& c = GetParam();
    L_FutureFilter f;
    ASSERT_TRUE(f.Init(c.iMode));
    EXPECT_EQ(f.bAccept(c.dwKey), c.bAccept);
}

// Neighbouring cases change one part of the key or the mode alone, so a failure points at one
// rule. For kind 0x8A code 15 passes and 14 does not; for 0x91 the same code passes with month 0
// and fails with 0x63. The key's arguments are month, code and kind.
INSTANTIATE_TEST_SUITE_P(
    Table, FutureFilterModes,
    ::testing::Values(T_FilterCase{0, dwKey(0x63, 5, 0x94), true},    // (0x94, any, any)
                      T_FilterCase{0, dwKey(0x63, 0, 0x96), true},    // spreads
                      T_FilterCase{0, dwKey(0x63, 15, 0x8A), true},   // (0x8A, 15, any)
                      T_FilterCase{0, dwKey(0x63, 14, 0x8A), false},
                      T_FilterCase{0, dwKey(0, 7, 0x91), true},       // (0x91, 7, month 0)
                      T_FilterCase{0, dwKey(0x63, 7, 0x91), false},
                      T_FilterCase{0, dwKey(0x63, 33, 0x81), true},   // second group
                      T_FilterCase{1, dwKey(0x63, 5, 0x94), false},   // mode 1: the second group only
                      T_FilterCase{1, dwKey(0x63, 0, 0x90), true},
                      T_FilterCase{2, dwKey(0x63, 5, 0x94), true},
                      T_FilterCase{3, dwKey(0x63, 5, 0x94), false},   // mode 3: nothing
                      T_FilterCase{3, dwKey(0x63, 33, 0x81), false}));

TEST(FutureFilter, ModeThreeTakesOnlyWhatIsEnabledAndTheWildRowTakesAnyMonthAndCode) {
    L_FutureFilter f;
    f.Init(3);
    EXPECT_FALSE(f.bAccept(dwKey(0x03, 5, 0x94)));
    // Here the kind comes first, then code and month, the reverse of dwKey. 0xFFFF stands for any
    // code and 0xFF for any month.
    f.RouteEnable(0x94, 0xFFFF, 0xFF, "TFE", "台期");
    EXPECT_TRUE(f.bAccept(dwKey(0x03, 5, 0x94)));
    EXPECT_FALSE(f.bAccept(dwKey(0x03, 5, 0x95)));
    // The code is open but the month is fixed, so code 9 passes with month 0x03 and fails with
    // 0x04.
    f.RouteEnable(0x95, 0xFFFF, 0x03, "X", "");
    EXPECT_TRUE(f.bAccept(dwKey(0x03, 9, 0x95)));
    EXPECT_FALSE(f.bAccept(dwKey(0x04, 9, 0x95)));
    f.vRemoveTable();
    // A removed table differs from an empty one: this key was refused just before and now passes,
    // whereas a fresh mode 3 filter refuses.
    EXPECT_TRUE(f.bAccept(dwKey(0x04, 9, 0x95)));
}

// Code 323: u16 code, key, count byte, n × {open, close} minutes.
Bytes v323(uint32_t k, std::vector<std::pair<uint16_t, uint16_t>> vPeriods, uint8_t byFlags = 0) {
    // 323 is 0x0143, low byte first. A packet takes 2 + 4 + 1 + 4n bytes, which gives the lengths
    // the tests pass: 7 without periods, 11 with one and 15 with two.
    Bytes p{0x43, 0x01};
    for (int i = 0; i < 4; ++i) p.push_back(static_cast<uint8_t>(k >> (8 * i)));
    p.push_back(static_cast<uint8_t>(vPeriods.size() | byFlags));
    for (auto [o, c] : vPeriods) {
        p.push_back(static_cast<uint8_t>(o));
        p.push_back(static_cast<uint8_t>(o >> 8));
        p.push_back(static_cast<uint8_t>(c));
        p.push_back(static_cast<uint8_t>(c >> 8));
    }
    return p;
}

// Three records of growing precision are stored: any month and any code, any month of code 0, and
// one exact key. Each case is answered by the most precise record that fits.
TEST(FutOpenCloseTable, LookupsWidenMonthThenCodeThenMarket) {
    L_FutOpenCloseTable t;
    ASSERT_TRUE(t.bApply(v323(dwKey(0xFF, 0, 0x94), {{525, 825}}).data(), 11));
    ASSERT_TRUE(t.bApply(v323(dwKey(0xFF, 0xFFFF, 0x94), {{525, 825}, {900, 300}}).data(), 15));
    ASSERT_TRUE(t.bApply(v323(dwKey(0x63, 0, 0x94), {{480, 825}}).data(), 11));
    struct T_Case {
        uint32_t dwKey;
        int32_t iLength;
        uint16_t wFirstOpen;
    };
    for (const T_Case& c : {T_Case{dwKey(0x63, 0, 0x94), 9, 480},   // its own record
                            T_Case{dwKey(0x64, 0, 0x94), 9, 525},   // the product's any-month record
                            T_Case{dwKey(0x64, 5, 0x94), 13, 525},  // the market's record
                            T_Case{dwKey(0x64, 5, 0x8A), 0, 0}}) {
        uint8_t a[kOpenCloseRecordMax] = {};
        // The length is that of the packet without its two code bytes: 11 - 2 = 9 for one period,
        // 13 for two, and 0 when nothing fits. The first opening time follows the key and the
        // count byte, at bytes 5 and 6.
        EXPECT_EQ(t.iFind(c.dwKey, a), c.iLength) << std::hex << c.dwKey;
        if (c.iLength) {
            EXPECT_EQ(a[5] | a[6] << 8, c.wFirstOpen);
        }
    }
    // Wrong code or length: refused; no periods: the key goes.
    Bytes vWrong = v323(dwKey(0x65, 0, 0x94), {{1, 2}});
    EXPECT_FALSE(t.bApply(vWrong.data(), 10));
    vWrong[0] = 0x44;
    EXPECT_FALSE(t.bApply(vWrong.data(), 11));
    ASSERT_TRUE(t.bApply(v323(dwKey(0x63, 0, 0x94), {}).data(), 7));
    uint8_t a[kOpenCloseRecordMax];
    // With its own record gone the key falls back to the product's any-month record, so the
    // opening time is 525 and no longer 480.
    EXPECT_EQ(t.iFind(dwKey(0x63, 0, 0x94), a), 9);
    EXPECT_EQ(a[5] | a[6] << 8, 525);
}

TEST_F(FutureCurStatusTest, OpenCloseFileLoadsWithTheCountFlagCleared) {
    W_DataLink list;
    const Bytes vPacket = v323(dwKey(0xFF, 0, 0x94), {{525, 825}}, 0x80);
    // A stored record starts with the key, so the packet's two code bytes are left out. Its count
    // byte is 0x81, one period with the flag set, and is expected as 1 after loading.
    const Bytes r1(vPacket.begin() + 2, vPacket.end());
    list.bInsertCopy(r1.data(), static_cast<int32_t>(r1.size()));
    ASSERT_TRUE(W_DyTableDataFileIO::bWrite("FUT_OCT2.DAT", list, "Fut_OCT.dat"));
    L_FutOpenCloseTable t;
    ASSERT_TRUE(t.bLoad("FUT_OCT2.DAT"));
    uint8_t a[kOpenCloseRecordMax];
    ASSERT_EQ(t.iFind(dwKey(0x63, 0, 0x94), a), 9);
    EXPECT_EQ(a[4], 1);
    vPutFile("BROKEN.DAT", {1, 2, 3});
    EXPECT_FALSE(t.bLoad("BROKEN.DAT"));
    // A failed load leaves this table empty, unlike the futures store, which keeps its rows when a
    // status file is refused.
    EXPECT_EQ(t.iCount(), 0);
}

// With 0x08 in the flags the low bits alone decide: 0x08 gives 100, 0x09 gives 10, and 0x0A and
// 0x0B give 1. With flags 0 the market and type count: type 0 gives 100 for market 0x94 but 1 for
// 0x8A, and type 2 gives 10 for both.
TEST(FuturePriceDivisor, FollowsTheDecimalsFlagElseTheMarketAndPriceType) {
    struct T_Case {
        uint8_t byFlags, byMarket;
        int32_t iType, iDivisor;
    };
    for (const T_Case& c : {T_Case{0x08, 0x94, 0, 100}, T_Case{0x09, 0x94, 0, 10}, T_Case{0x0A, 0x8A, 2, 1},
                            T_Case{0x0B, 0x94, 0, 1}, T_Case{0x00, 0x94, 0, 100}, T_Case{0x00, 0x94, 3, 100},
                            T_Case{0x00, 0x94, 9, 100}, T_Case{0x00, 0x94, 2, 10}, T_Case{0x00, 0x8A, 2, 10},
                            T_Case{0x00, 0x8A, 0, 1}, T_Case{0x00, 0x94, 1, 1}})
        EXPECT_EQ(iFuturePriceDivisor(c.byFlags, c.byMarket, c.iType), c.iDivisor)
            << int(c.byFlags) << " " << int(c.byMarket) << " " << c.iType;
}

}  // namespace
