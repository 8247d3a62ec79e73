/*
 * Checks the trade ledger from its bytes on disk up to its calculations and edits. The file cases
 * write tables into a temporary root, create the global ledger, inspect it and destroy it, which
 * is the step that saves the balance file, so its output is read only after that. The arithmetic
 * and editing cases skip the files: they build a bare ledger, place rows by hand and answer its
 * price, question and message callbacks from fixture fields. Both kinds start from the same record
 * builder, whose reserved fields hold distinctive values so that a lost byte shows.
 */
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "support/ListFixture.h"

#include "foundation/AppFolders.h"
#include "lists/KindCounts.h"
#include "lists/StockLedger.h"
#include "lists/StockListServices.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

namespace {


// Installed in SetUp as the share capital test and removed in TearDown; it gives the same answer
// in every case, so no result here depends on capital data.
bool bStockLedgerCapitalEmpty() { return true; }

// A stored record with the fields the cases use; the rest as a user's file
// would hold them after entry.
T_TradeRecord tRecord(uint16_t wKind, uint16_t wCode, int32_t iId, int32_t iKindOfTrade, int32_t iPrice, float fUnits) {
    T_TradeRecord r;
    // Clears the whole record before the fields are set, since the cases compare records as raw
    // bytes and a field left unset would make them differ from run to run.
    std::memset(&r, 0, sizeof r);
    r.wKind = wKind;
    r.wCode = wCode;
    r.iTradeId = iId;
    r.iTradePrice = iPrice;
    r.iTargetPrice = -1;
    r.iStopPrice = -1;
    r.iHighPrice = iPrice;
    r.iClosePrice = -1;
    r.iAccount = 0;
    r.iReserved1 = 0x11223344;
    r.iLastPrice = -1;
    r.iReserved2 = 7;
    r.iReserved3 = -7;
    r.nTradeDate = 20000;
    r.nCloseDate = -1;
    r.fTradeUnits = fUnits;
    r.fUnits = fUnits;
    r.fClosedUnits = -1;
    r.fMaintenance = -1;
    r.fReserved1 = 1.5f;
    r.fReserved2 = -1;
    r.iKind = iKindOfTrade;
    r.fMarginInterest = 0.096f;
    r.fMarginRatio = 0.5f;
    r.fMarginMaintenance = 1.4f;
    r.fShortDeposit = 0.9f;
    r.fShortFee = 0.008f;
    r.fShortMaintenance = 1.4f;
    r.fShortInterest = 0.02f;
    return r;
}

// Builds a file image of 200 slots, with unused slots zero. A uRec of 80 copies only the front of
// the record, which gives the older form. A negative iFlags leaves out the two trailing bytes, as
// in the history file; otherwise the low byte goes first, so 0x0107 stores 7 and then 1. With
// 108-byte records the sizes are 21602 and 21600.
std::string sTable(const std::vector<std::pair<int, T_TradeRecord>>& v, size_t uRec, int iFlags) {
    std::string s(200 * uRec + (iFlags >= 0 ? 2 : 0), '\0');
    for (const auto& e : v) std::memcpy(s.data() + static_cast<size_t>(e.first) * uRec, &e.second, uRec);
    if (iFlags >= 0) {
        s[200 * uRec] = static_cast<char>(iFlags & 0xFF);
        s[200 * uRec + 1] = static_cast<char>(iFlags >> 8);
    }
    return s;
}

// Stops at the end of the string, so a file that is too short gives a shorter hex text and a
// failed comparison instead of a read out of range.
std::string sHex(const std::string& s, size_t uFrom, size_t n) {
    std::string o;
    char b[4];
    for (size_t i = uFrom; i < uFrom + n && i < s.size(); ++i) {
        std::snprintf(b, sizeof b, "%02x", static_cast<uint8_t>(s[i]));
        o += b;
    }
    return o;
}

class StockLedgerTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        // The screen number is static and would otherwise carry over from an earlier test.
        C_FakeFolderEnvironment::s_iScreen = 0;
        vSetStockListServices(&m_push);
        vSetShareCapitalEmptyTest(&bStockLedgerCapitalEmpty);
    }
    void TearDown() override {
        // The ledger goes first because destroying it writes files, which needs the folder
        // environment and the temporary root that are taken down after it. Some cases have already
        // destroyed it, so this call must also work with no ledger present.
        vDestroyStockLedger();
        if (T_KindCounts* p = pGetKindCounts()) p->vDelete();
        vSetShareCapitalEmptyTest(nullptr);
        vSetStockListServices(nullptr);
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    // A ledger on empty tables, rows placed by hand, prices from the map.
    C_StockLedger& rBare() {
        // Each call replaces the previous bare ledger, so references to its rows end here. The
        // question and message lists belong to the fixture and are not cleared.
        m_pBare = std::make_unique<C_StockLedger>();
        m_pBare->m_pLedger.reset(new T_TradeRow[200]);
        m_pBare->m_pHistory.reset(new T_TradeRow[200]);
        // The price is read from m_iCur at the time of the call and is the same for every
        // commodity, so a test changes the market by assigning m_iCur between two checks.
        m_pBare->m_fnPriceOf = [this](const T_CommodityLocator&) { return m_iCur; };
        m_pBare->m_fnAskYesNo = [this](const char* psz) {
            m_vAsked.push_back(psz);
            return m_bAnswer;
        };
        m_pBare->m_fnMessage = [this](const char* psz) { m_vMessages.push_back(psz); };
        return *m_pBare;
    }
    // Sets the locator and the record together, as the ledger reads both. The count only grows, to
    // the highest row plus one. The returned reference names a slot and not a trade: after a split
    // or a delete has moved rows it may show another trade.
    T_TradeRow& rPut(C_StockLedger& l, int iRow, const T_TradeRecord& rec) {
        T_TradeRow& t = l.m_pLedger[static_cast<size_t>(iRow)];
        t.tLoc.vSetKindCode(rec.wKind, rec.wCode);
        t.r = rec;
        if (iRow >= l.m_iLedgerCount) l.m_iLedgerCount = iRow + 1;
        return t;
    }
    C_ListFixture m_fix;
    C_FakeFolderEnvironment m_env;
    C_NoListServices m_push;
    std::unique_ptr<C_StockLedger> m_pBare;
    int32_t m_iCur = 0;
    bool m_bAnswer = false;
    std::vector<std::string> m_vAsked, m_vMessages;
};

TEST_F(StockLedgerTest, RecordLayoutIsTheFileForm) {
    const T_TradeRecord r = tRecord(0, 2330, 0x0201, 2, 0x1388, 2.0f);
    std::string s(reinterpret_cast<const char*>(&r), sizeof r);
    // Numbers are stored low byte first: code 2330 is 0x091a and appears as 1a09, price 5000 is
    // 0x1388 and appears as 88130000.
    EXPECT_EQ(sHex(s, 0, 12), "00001a0901020000" "88130000");    // kind, code, id, price
    EXPECT_EQ(sHex(s, 28, 8), "0000000044332211");               // account, reserved int 1
    // Trade date 20000 is 0x4e20, hence 204e, and the open close date of -1 is ffff; both are
    // 16-bit.
    EXPECT_EQ(sHex(s, 48, 8), "204effff" "00000040");            // dates, trade units 2.0
    EXPECT_EQ(sHex(s, 76, 8), "02000000" "a69bc43d");            // kind, margin interest 0.096
}

TEST_F(StockLedgerTest, LedgerRoundTripKeepsUnresolvedRecordsVerbatim) {
    // Two trades and a record of a commodity the name tables do not know.
    const std::string sIn = sTable({{0, tRecord(0, 2330, 205, 0, 5000, 2)},
                                    {1, tRecord(1, 6488, 206, 2, 33333, 1)},
                                    {2, tRecord(0, 9999, 207, 3, 1000, 5)}},
                                   108, 0x0001);
    vWrite("SYSTEM/BALANCE.DAT", sIn);
    ASSERT_EQ(bCreateStockLedger(), 1);
    C_StockLedger* p = pGetStockLedger();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->m_iLedgerCount, 2);
    // The record of 9999 cannot be resolved, so it is left out of the rows and the count but held
    // apart to be written back.
    EXPECT_EQ(p->m_vKeptLedger.size(), 1u);
    EXPECT_EQ(p->m_bySoundOff, 1);
    EXPECT_EQ(p->m_byStopOff, 0);
    // The highest stored id is 207, and it belongs to the kept record. Counting only the two
    // visible rows would give 207 again and let two trades share an id.
    EXPECT_EQ(p->iNewTradeId(), 208);
    vDestroyStockLedger();
    const std::string sOut = sRead("SYSTEM/BALANCE.DAT");
    // 200 records of 108 bytes and the two flag bytes.
    ASSERT_EQ(sOut.size(), 21602u);
    EXPECT_TRUE(sOut == sIn) << sHex(sOut, 0, 24);
    struct stat st;
    ASSERT_EQ(::stat(sAt("SYSTEM/BALANCE.DAT").c_str(), &st), 0);
    // The saved file is readable and writable by its owner alone.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

TEST_F(StockLedgerTest, NothingIsDroppedWhileTheNameTablesAreNotLoaded) {
    const std::string sIn = sTable({{0, tRecord(0, 2330, 205, 0, 5000, 2)}, {5, tRecord(0, 1101, 206, 0, 4000, 1)}},
                                   108, 0);
    vWrite("SYSTEM/BALANCE.DAT", sIn);
    // With no names at all, not one record can be resolved. Both must still survive the save,
    // though no longer in slots 0 and 5.
    m_fix.vRecords.clear();
    ASSERT_EQ(bCreateStockLedger(), 1);
    EXPECT_EQ(pGetStockLedger()->m_iLedgerCount, 0);
    vDestroyStockLedger();
    // Written back packed, every byte kept.
    EXPECT_TRUE(sRead("SYSTEM/BALANCE.DAT") ==
                sTable({{0, tRecord(0, 2330, 205, 0, 5000, 2)}, {1, tRecord(0, 1101, 206, 0, 4000, 1)}}, 108, 0));
}

TEST_F(StockLedgerTest, LoadChecksFlagsAccountsKindsAndPacksRows) {
    // The first record has an account and a kind out of range, which are read as -1, while account
    // 9 in the second is the highest valid one. Slot 3 moves up to row 1.
    T_TradeRecord a = tRecord(0, 2330, 7, 9, 5000, 2);
    a.iAccount = 12;
    T_TradeRecord b = tRecord(0, 1101, 3, 1, 1000, 1);
    b.iAccount = 9;
    vWrite("SYSTEM/BALANCE.DAT", sTable({{0, a}, {3, b}}, 108, 0x0107));
    ASSERT_EQ(bCreateStockLedger(), 1);
    C_StockLedger& l = *pGetStockLedger();
    EXPECT_EQ(l.m_iLedgerCount, 2);
    EXPECT_EQ(l.m_bySoundOff, 0);   // 7 reads as 0
    EXPECT_EQ(l.m_byStopOff, 1);
    EXPECT_EQ(l.m_pLedger[0].r.iAccount, -1);
    EXPECT_EQ(l.m_pLedger[0].r.iKind, -1);
    EXPECT_EQ(l.m_pLedger[1].r.iAccount, 9);
    EXPECT_EQ(l.m_pLedger[1].tLoc.tKey.wCode(), 1101);
    // The highest stored id is 7, but new ids do not continue from it: they start above 200.
    EXPECT_FALSE(l.m_pLedger[2].bIsValid());
    // Ids below 200 stored: new trades still start at 201.
    EXPECT_EQ(l.iNewTradeId(), 201);
}

TEST_F(StockLedgerTest, HistoryKeepsItsSlots) {
    vWrite("SYSTEM/INTESTES.DAT", sTable({{0, tRecord(0, 2330, 205, 0, 5000, 2)}, {2, tRecord(0, 1101, 206, 0, 4000, 1)}},
                                         108, -1));
    ASSERT_EQ(bCreateStockLedger(), 1);
    C_StockLedger& l = *pGetStockLedger();
    ASSERT_TRUE(l.bLoadHistoryFile());
    EXPECT_TRUE(l.m_pHistory[0].bIsValid());
    EXPECT_FALSE(l.m_pHistory[1].bIsValid());
    EXPECT_TRUE(l.m_pHistory[2].bIsValid());
    // The history is not packed: slot 1 stays empty, and the count is the number of valid rows,
    // not the highest slot plus one.
    EXPECT_EQ(l.m_iHistoryCount, 2);
    ASSERT_TRUE(l.vSaveHistoryFile());
    EXPECT_EQ(sRead("SYSTEM/INTESTES.DAT").size(), 21600u);
    EXPECT_TRUE(sRead("SYSTEM/INTESTES.DAT") ==
                sTable({{0, tRecord(0, 2330, 205, 0, 5000, 2)}, {2, tRecord(0, 1101, 206, 0, 4000, 1)}}, 108, -1));
}

TEST_F(StockLedgerTest, OlderFormsMigrateOnlyWithoutTheNewFile) {
    // Only the first 80 bytes of this record reach the older files. The seven rates behind them,
    // 28 bytes, are cut off and have to come back as defaults.
    T_TradeRecord old = tRecord(0, 2330, 210, 2, 5000, 2);
    vWrite("SYSTEM/BALANCED.DAT", sTable({{0, old}}, 80, 0x0100));
    vWrite("SYSTEM/INTESTE.DAT", sTable({{1, old}}, 80, -1));
    ASSERT_EQ(bCreateStockLedger(), 1);
    C_StockLedger& l = *pGetStockLedger();
    ASSERT_EQ(l.m_iLedgerCount, 1);
    EXPECT_FLOAT_EQ(l.m_pLedger[0].r.fMarginInterest, 0.096f);
    EXPECT_FLOAT_EQ(l.m_pLedger[0].r.fShortInterest, 0.02f);
    EXPECT_EQ(l.m_byStopOff, 1);
    // The new file is written, then the old one goes.
    EXPECT_FALSE(bExists("SYSTEM/BALANCED.DAT"));
    const std::string sNew = sRead("SYSTEM/BALANCE.DAT");
    ASSERT_EQ(sNew.size(), 21602u);
    // The comparison works because tRecord fills the rates with the same values that the migration
    // supplies.
    EXPECT_EQ(sHex(sNew, 80, 28), sHex(std::string(reinterpret_cast<const char*>(&old), 108), 80, 28));
    ASSERT_TRUE(l.bLoadHistoryFile());
    EXPECT_TRUE(l.m_pHistory[1].bIsValid());
    EXPECT_FALSE(bExists("SYSTEM/INTESTE.DAT"));
    EXPECT_EQ(sRead("SYSTEM/INTESTES.DAT").size(), 21600u);

    // Beside a current file the older one is not read and stays.
    vDestroyStockLedger();
    // Trade 220 in the first slot gives the older file away: had it been read, the count would be
    // 2 and the first id 220 instead of 210.
    vWrite("SYSTEM/BALANCED.DAT", sTable({{0, tRecord(0, 1101, 220, 0, 100, 9)}, {1, old}}, 80, 0));
    ASSERT_EQ(bCreateStockLedger(), 1);
    EXPECT_EQ(pGetStockLedger()->m_iLedgerCount, 1);
    EXPECT_EQ(pGetStockLedger()->m_pLedger[0].r.iTradeId, 210);
    EXPECT_TRUE(bExists("SYSTEM/BALANCED.DAT"));
}

TEST_F(StockLedgerTest, WrongSizedFilesMoveAsideAndAreNeverOverwritten) {
    struct T_Case {
        const char* pszFile;
        size_t uSize;
    };
    // Each size is wrong for its file: 21601 is one byte short of 21602, 44 is short of 48, 678 is
    // one more than 677, and 100 is far below 21600.
    for (const T_Case& c : {T_Case{"BALANCE.DAT", 21601}, T_Case{"BASETUP.DAT", 44}, T_Case{"BANK.DAT", 678},
                            T_Case{"INTESTES.DAT", 100}}) {
        SCOPED_TRACE(c.pszFile);
        const std::string sBad(c.uSize, '\x5a');
        vWrite(std::string("SYSTEM/") + c.pszFile, sBad);
        ASSERT_EQ(bCreateStockLedger(), 1);
        C_StockLedger& l = *pGetStockLedger();
        l.bLoadHistoryFile();
        l.bLoadBankFile();
        EXPECT_EQ(l.m_iLedgerCount, 0);
        EXPECT_EQ(l.m_iHistoryCount, 0);
        EXPECT_FLOAT_EQ(l.m_afRates[kRateFee], 0.001425f);   // the defaults, never zeros
        EXPECT_FLOAT_EQ(l.m_afRates[kRateTax], 0.003f);
        vDestroyStockLedger();
        // The unusable content must be found again under the .bad name, byte for byte.
        EXPECT_EQ(sRead(std::string("SYSTEM/") + c.pszFile + ".bad"), sBad);
        std::filesystem::remove(sAt(std::string("SYSTEM/") + c.pszFile + ".bad"));
        // Loading a missing bank table creates one, so the other cases leave a BANK.DAT behind
        // that has to go before the next round.
        if (std::string(c.pszFile) != "BANK.DAT") std::filesystem::remove(sAt("SYSTEM/BANK.DAT"));
        // The way out wrote nothing it had not read.
        EXPECT_FALSE(bExists("SYSTEM/BALANCE.DAT"));
        EXPECT_FALSE(bExists("SYSTEM/BASETUP.DAT"));
        // Removes what a case may have left under its own name; remove just returns false when
        // there is no such file.
        std::filesystem::remove(sAt(std::string("SYSTEM/") + c.pszFile));
    }
}

TEST_F(StockLedgerTest, FirstStartAndTheBankTable) {
    ASSERT_EQ(bCreateStockLedger(), 1);
    C_StockLedger& l = *pGetStockLedger();
    EXPECT_EQ(l.m_iLedgerCount, 0);
    EXPECT_FLOAT_EQ(l.m_afRates[kRateStopPoint], 0.3f);
    EXPECT_FLOAT_EQ(l.m_afRates[kRateShortMaintenance], 1.4f);
    EXPECT_FALSE(l.bLoadBankFile());
    // A missing table counts as not loaded, but a zeroed one is written: 26 entries of 26 bytes,
    // each 22 of text and a 4-byte deposit, then one byte for the current account, 677 in all.
    EXPECT_EQ(sRead("SYSTEM/BANK.DAT"), std::string(677, '\0'));

    // Text after the terminator is not significant; byte 21 ends the text;
    // a current account outside 0-9 reads as 0.
    std::string s(677, '\0');
    std::memcpy(s.data(), "123-456\0garbage", 15);
    // Fills all 22 text bytes of entry 1 and leaves no terminator, so the loader has to end the
    // text itself after 21 characters.
    std::memset(s.data() + 26, 'A', 22);
    const float f = 5000.5f;
    std::memcpy(s.data() + 26 + 22, &f, 4);
    s[676] = 12;
    vWrite("SYSTEM/BANK.DAT", s);
    ASSERT_TRUE(l.bLoadBankFile());
    EXPECT_STREQ(l.m_pBank[0].szAccount, "123-456");
    EXPECT_EQ(std::string(l.m_pBank[1].szAccount), std::string(21, 'A'));
    EXPECT_FLOAT_EQ(l.m_pBank[1].fDeposit, 5000.5f);
    EXPECT_EQ(l.m_iCurrentAccount, 0);
    l.m_iCurrentAccount = 3;
    ASSERT_TRUE(l.vSaveBankFile());
    std::string sWant = s;
    // Saving writes zeros after the text: bytes 7 to 21 of entry 0 lose the old remainder, and the
    // last text byte of entry 1 becomes its terminator.
    std::memset(sWant.data() + 7, 0, 15);
    sWant[26 + 21] = 0;
    sWant[676] = 3;
    EXPECT_EQ(sHex(sRead("SYSTEM/BANK.DAT"), 0, 60), sHex(sWant, 0, 60));
    EXPECT_TRUE(sRead("SYSTEM/BANK.DAT") == sWant);

    // The rate menus: defaults written when missing, then read back.
    T_RateMenu m;
    EXPECT_FALSE(m.bLoad());
    // 26 rates of 4 bytes each, so af[25], checked below, is the last one.
    EXPECT_EQ(sRead("SYSTEM/RATEMENU.DAT").size(), 104u);
    m.af[3] = 8.5f;
    m.vSave();
    T_RateMenu m2;
    EXPECT_TRUE(m2.bLoad());
    EXPECT_FLOAT_EQ(m2.af[3], 8.5f);
    EXPECT_FLOAT_EQ(m2.af[25], 1.2f);

    // The settings: written as read.
    std::string sSetup(48, '\0');
    const float fFee = 0.0006f;
    // The fee rate sits at byte 8. The other rates stay zero here, and the file must come back
    // unchanged, so a correctly sized file is not filled up with defaults.
    std::memcpy(sSetup.data() + 8, &fFee, 4);
    vWrite("SYSTEM/BASETUP.DAT", sSetup);
    ASSERT_TRUE(l.bLoadSetupFile());
    EXPECT_FLOAT_EQ(l.m_afRates[kRateFee], 0.0006f);
    ASSERT_TRUE(l.vSaveSetupFile());
    EXPECT_TRUE(sRead("SYSTEM/BASETUP.DAT") == sSetup);
}

TEST_F(StockLedgerTest, HeldMarksFollowTheLedgerAcrossResets) {
    vWrite("SYSTEM/BALANCE.DAT", sTable({{0, tRecord(0, 2330, 205, 0, 5000, 2)}, {1, tRecord(1, 4128, 206, 0, 4000, 1)}},
                                        108, 0));
    // Rebuilding the stock table starts the marks afresh, so creating the ledger has to set them
    // again. The second pass does this while the ledger of the first still exists.
    for (int iReset = 0; iReset < 2; ++iReset) {
        ASSERT_EQ(bRebuildStockTable(), 1);
        ASSERT_EQ(bCreateStockLedger(), 1);
        T_CommodityLocator t;
        struct T_Case {
            uint16_t wKind, wCode;
            bool bHeld;
        };
        for (const T_Case& c : {T_Case{0, 2330, true}, T_Case{1, 4128, true}, T_Case{0, 1101, false},
                                T_Case{1, 6488, false}}) {
            t.vSetKindCode(c.wKind, c.wCode);
            EXPECT_EQ(bIsHeldStock(t), c.bHeld) << c.wCode << " reset " << iReset;
        }
    }
}

// ---------------------------------------------------------------- arithmetic

TEST_F(StockLedgerTest, ArithmeticOfTheWorkedTrades) {
    C_StockLedger& l = rBare();
    // A cash buy of 2 units at 50.00, closed whole at 55.00 after 10 days.
    T_TradeRow& cash = rPut(l, 0, tRecord(0, 2330, 201, 0, 5000, 2));
    cash.r.iClosePrice = 5500;
    cash.r.fClosedUnits = 2;
    cash.r.nCloseDate = 20010;
    // A margin buy of 1 unit at 33.33 with margin ratio 0.5.
    T_TradeRow& margin = rPut(l, 1, tRecord(0, 1101, 202, 2, 3333, 1));
    // A stock dividend row of 1 unit.
    T_TradeRow& dividend = rPut(l, 2, tRecord(0, 1102, 203, 1, 0, 1));
    dividend.r.iClosePrice = 0;
    dividend.r.fClosedUnits = 0.5f;
    // A short sale of 2 units at 50.00, one unit still open (a continuation row).
    T_TradeRow& shortRow = rPut(l, 3, tRecord(0, 2303, 204, 3, 5000, 1));
    shortRow.r.fTradeUnits = 2;
    m_iCur = 4000;

    EXPECT_FLOAT_EQ(l.fTradeAmount(cash), 100000.0f);
    EXPECT_FLOAT_EQ(l.fHoldingCost(cash), 100142.0f);   // 100000 + trunc(142.5)
    EXPECT_FLOAT_EQ(l.fCloseAmount(cash), 110000.0f);
    // The 486 are the tax of 330 and the fee of 156.75 on 110000, with the fraction dropped. The
    // buying fee of 142.5 keeps its fraction here, unlike in the holding cost.
    EXPECT_FLOAT_EQ(l.fRealizedProfit(cash), 9371.5f);  // 10000 - 486 - 142.5
    EXPECT_FLOAT_EQ(l.fClosedInvestment(cash), 100142.5f);

    EXPECT_NEAR(l.fTradeAmount(margin), 33330.0f, 0.01f);
    // The loan is half of 33330 rounded down to whole thousands, whereas the maintenance ratio on
    // the next line works on the unrounded half: 4000 / 1666.5 * 100 is about 240.02.
    EXPECT_NEAR(l.fMarginLoan(margin), 16000.0f, 0.01f);  // 16665 less its 665
    EXPECT_NEAR(l.fMarginMaintenance(margin), 4000.0f / (0.5f * 3333.0f) * 100.0f, 0.001f);

    EXPECT_FLOAT_EQ(l.fHoldingCost(dividend), 0.0f);
    // The whole unit counts in spite of the 0.5 closed units, and as a dividend row has no cost,
    // all of its value is profit and its return is given as 100.
    EXPECT_FLOAT_EQ(l.fUnrealizedProfit(dividend), 40000.0f);   // 10 tenths x 4000
    EXPECT_FLOAT_EQ(l.fReturnRate(dividend), 100.0f);

    // Deposit and proceeds on the trade's 2 units, market value on the row's 1.
    const float e = 100000.0f, fCosts = 0.003f + 0.001425f + 0.008f;
    EXPECT_NEAR(l.fShortMaintenance(shortRow), (0.9f * e + e - fCosts * e) / 40000.0f * 100.0f, 0.001f);
    EXPECT_NEAR(l.fShortMaintenance(shortRow), 471.89f, 0.01f);
    // The profit, unlike the maintenance ratio, uses only the unit still open and takes off no
    // costs.
    EXPECT_FLOAT_EQ(l.fUnrealizedProfit(shortRow), 50000.0f - 40000.0f);

    // Divisors of zero give 0, never a division.
    m_iCur = 0;
    // A price of 0 makes the market value 0, which is the divisor of the short maintenance.
    EXPECT_EQ(l.fShortMaintenance(shortRow), 0.0f);
    // A ratio of 1 leaves no loan to divide by. As the price is still 0, a plain division would
    // give NaN, which does not equal 0.
    margin.r.fMarginRatio = 1.0f;
    EXPECT_EQ(l.fMarginMaintenance(margin), 0.0f);
}

// Fees, taxes and interest of a few trades; the expected values come from
// ledger_cases.py beside this file, which computes them in single precision.
TEST_F(StockLedgerTest, FeesTaxesAndInterestAgainstTheScript) {
    struct T_Case {
        int32_t iKind, iPrice, iClose, iDays;
        float fUnits, fClosed;
        float fHolding, fRealized, fClosedInvestment;
    };
    const T_Case aCases[] = {
#include "ledger_cases.inc"
    };
    for (const T_Case& c : aCases) {
        C_StockLedger& l = rBare();
        T_TradeRow& t = rPut(l, 0, tRecord(0, 2330, 201, c.iKind, c.iPrice, c.fUnits));
        t.r.iClosePrice = c.iClose;
        t.r.fClosedUnits = c.fClosed;
        // The sum is an int and the field has 16 bits, so from trade date 20000 a case can span at
        // most 12767 days.
        t.r.nCloseDate = static_cast<int16_t>(t.r.nTradeDate + c.iDays);
        SCOPED_TRACE(testing::Message() << "kind " << c.iKind << " price " << c.iPrice);
        EXPECT_NEAR(l.fHoldingCost(t), c.fHolding, 0.02f);
        EXPECT_NEAR(l.fRealizedProfit(t), c.fRealized, 0.02f);
        EXPECT_NEAR(l.fClosedInvestment(t), c.fClosedInvestment, 0.02f);
    }
}

TEST_F(StockLedgerTest, TotalsByPage) {
    C_StockLedger& l = rBare();
    T_TradeRow& a = rPut(l, 0, tRecord(0, 2330, 201, 0, 5000, 2));
    T_TradeRow& b = rPut(l, 1, tRecord(0, 1101, 202, 0, 1000, 1));
    // The open row belongs to account 1 and the closed one to account 0, which separates page 0,
    // covering both, from page 1, covering the current account.
    b.r.iAccount = 1;
    a.r.iClosePrice = 5500;
    a.r.fClosedUnits = 2;
    a.r.nCloseDate = 20010;
    m_iCur = 1200;
    l.m_afRates[kRateDeposit] = 500000;
    // 1000 * 10 * 1 = 10000 plus the fee of 14.25 cut to 14.
    EXPECT_FLOAT_EQ(l.fTotalInvested(0), 10014.0f);   // only the open row
    EXPECT_FLOAT_EQ(l.fTotalRealized(0), 9371.5f);
    // (1200 - 1000) * 10 = 2000, before any cost of selling.
    EXPECT_FLOAT_EQ(l.fTotalUnrealized(0), 2000.0f);
    EXPECT_FLOAT_EQ(l.fAvailableFunds(0), 500000.0f - 10014.0f + 9371.5f);
    EXPECT_NEAR(l.fTotalReturnRate(0), 9371.5f / 100142.5f * 100.0f, 0.001f);
    l.m_iCurrentAccount = 1;
    EXPECT_FLOAT_EQ(l.fTotalRealized(1), 0.0f);
    // Account 1 has no closed trade, so the closed investment is 0 and the rate must be 0 without
    // a division.
    EXPECT_FLOAT_EQ(l.fTotalReturnRate(1), 0.0f);
    EXPECT_FLOAT_EQ(l.fTotalInvested(1), 10014.0f);
}

// ---------------------------------------------------------------- operations

TEST_F(StockLedgerTest, CloseSplitsAndUndoRemovesTheContinuation) {
    C_StockLedger& l = rBare();
    T_TradeRow& t = rPut(l, 0, tRecord(0, 2330, 201, 0, 5000, 3));
    t.r.fClosedUnits = -1;
    rPut(l, 1, tRecord(0, 1101, 202, 0, 1000, 1));
    // Closed units need the close date and price first.
    l.vEditClosedUnits(0, 1);
    EXPECT_FLOAT_EQ(l.m_pLedger[0].r.fClosedUnits, -1.0f);
    l.vEditCloseDate(0, 20005);
    l.vEditClosePrice(0, 5500);
    EXPECT_EQ(l.m_iLedgerCount, 2);
    l.vEditClosedUnits(0, 1);
    ASSERT_EQ(l.m_iLedgerCount, 3);
    EXPECT_FLOAT_EQ(l.m_pLedger[0].r.fClosedUnits, 1.0f);
    // The open remainder goes in directly below its head under the same id, with its close fields
    // at 0, and pushes trade 202 down to row 2. fUnits is what is left, 3 - 1 = 2, while
    // fTradeUnits keeps the original 3.
    const T_TradeRecord& c = l.m_pLedger[1].r;
    EXPECT_EQ(c.iTradeId, 201);
    EXPECT_FLOAT_EQ(c.fUnits, 2.0f);
    EXPECT_FLOAT_EQ(c.fTradeUnits, 3.0f);
    EXPECT_FLOAT_EQ(c.fClosedUnits, 0.0f);
    EXPECT_EQ(c.iClosePrice, 0);
    EXPECT_EQ(c.nCloseDate, 0);
    EXPECT_EQ(l.m_pLedger[2].r.iTradeId, 202);
    // The question comes once, when the close is complete, and not for the date or the price
    // alone. The answer is no, so nothing goes to the history.
    EXPECT_EQ(m_vAsked, (std::vector<std::string>{"是否加入平倉歷史資料？"}));

    // A second partial close carries the remainder down.
    l.vEditClosedUnits(0, 2);
    EXPECT_FLOAT_EQ(l.m_pLedger[1].r.fUnits, 1.0f);
    // Back to 0: the continuation goes and the close is cleared.
    l.vEditClosedUnits(0, 0);
    ASSERT_EQ(l.m_iLedgerCount, 2);
    EXPECT_FLOAT_EQ(l.m_pLedger[0].r.fClosedUnits, 0.0f);
    EXPECT_EQ(l.m_pLedger[0].r.nCloseDate, 0);
    EXPECT_EQ(l.m_pLedger[0].r.iClosePrice, 0);
    EXPECT_EQ(l.m_pLedger[1].r.iTradeId, 202);
}

TEST_F(StockLedgerTest, CloseCompletedByTheLastEntryAndCopiedToHistory) {
    C_StockLedger& l = rBare();
    rPut(l, 0, tRecord(0, 2330, 201, 0, 5000, 2));
    m_bAnswer = true;
    l.vEditClosedUnits(0, 2);   // refused: no date or price yet
    l.vEditCloseDate(0, 20005);
    // Set directly, since the edit method refuses units before date and price are there. This
    // makes the price the last missing entry.
    l.m_pLedger[0].r.fClosedUnits = 2;
    l.vEditClosePrice(0, 5500);   // now complete: whole row, no split
    EXPECT_EQ(l.m_iLedgerCount, 1);
    // Both units are closed, so there is no remainder to split off, and the yes answer copies the
    // row to the first free history slot.
    ASSERT_TRUE(l.m_pHistory[0].bIsValid());
    EXPECT_EQ(l.m_pHistory[0].r.iClosePrice, 5500);
    EXPECT_EQ(l.m_iHistoryCount, 1);
}

TEST_F(StockLedgerTest, ASplitOfAFullTableIsRefusedWhole) {
    C_StockLedger& l = rBare();
    for (int i = 0; i < 200; ++i) rPut(l, i, tRecord(0, 2330, 201 + i, 0, 5000, 3));
    // Date and price are entered first, so that the refusal below can only come from the lack of a
    // free row.
    l.vEditCloseDate(7, 20005);
    l.vEditClosePrice(7, 5500);
    const T_TradeRecord last = l.m_pLedger[199].r;
    l.vEditClosedUnits(7, 1);
    EXPECT_EQ(m_vMessages.size(), 1u);
    EXPECT_EQ(l.m_iLedgerCount, 200);
    // An insertion at row 8 would push the last trade out of the table. The refusal therefore has
    // to come before any row moves, and before the history question.
    EXPECT_EQ(std::memcmp(&l.m_pLedger[199].r, &last, sizeof last), 0);
    EXPECT_EQ(l.m_pLedger[8].r.iTradeId, 209);
    EXPECT_TRUE(m_vAsked.empty());
}

TEST_F(StockLedgerTest, DeleteRules) {
    // Each case deletes one row of the same three-row ledger. Deleting the open continuation sets
    // the closed units of its head back to 0, deleting the closed head takes both rows of trade
    // 201, and deleting trade 202 leaves 201 as it was.
    struct T_Case {
        const char* pszName;
        int iDelete;
        std::vector<int> vIdsAfter;
        float fFirstClosed;   // closed units of row 0 afterwards
    };
    for (const T_Case& c : {T_Case{"open continuation reopens the head", 1, {201, 202}, 0.0f},
                            T_Case{"closed head of two rows", 0, {202}, -1.0f},
                            T_Case{"single open trade", 2, {201, 201}, 1.0f}}) {
        SCOPED_TRACE(c.pszName);
        C_StockLedger& l = rBare();
        // Trade 201: 1 of 3 units closed, 2 open below; trade 202 open.
        T_TradeRow& h = rPut(l, 0, tRecord(0, 2330, 201, 0, 5000, 3));
        h.r.fClosedUnits = 1;
        h.r.iClosePrice = 5500;
        h.r.nCloseDate = 20005;
        T_TradeRow& t = rPut(l, 1, tRecord(0, 2330, 201, 0, 5000, 2));
        // Trade units of 3 against 2 row units mark this row as the remainder of trade 201.
        t.r.fTradeUnits = 3;
        rPut(l, 2, tRecord(0, 1101, 202, 0, 1000, 1));
        l.vDeleteRow(c.iDelete);
        std::vector<int> v;
        for (int i = 0; i < l.m_iLedgerCount; ++i) v.push_back(l.m_pLedger[static_cast<size_t>(i)].r.iTradeId);
        EXPECT_EQ(v, c.vIdsAfter);
        // A failed EXPECT_EQ does not end the test, so the guard keeps an empty ledger from being
        // read.
        if (l.m_iLedgerCount > 0) {
            EXPECT_FLOAT_EQ(l.m_pLedger[0].r.fClosedUnits, c.fFirstClosed);
        }
    }
}

TEST_F(StockLedgerTest, SortKeepsTradesTogetherAndEqualDatesInOrder) {
    C_StockLedger& l = rBare();
    auto vAt = [&](int i, int id, int16_t nDate, float fUnits, float fTrade) {
        T_TradeRow& t = rPut(l, i, tRecord(0, 2330, id, 0, 5000, fUnits));
        t.r.fTradeUnits = fTrade;
        t.r.nTradeDate = nDate;
    };
    vAt(0, 301, 50, 2, 2);
    vAt(1, 302, 30, 3, 3);
    vAt(2, 302, 99, 2, 3);    // continuation: follows its head whatever its date
    vAt(3, 303, 50, 1, 1);
    vAt(4, 304, 10, 1, -1);   // no trade units: a group of its own
    l.vSortTrades(false, false);
    std::vector<int> v;
    for (int i = 0; i < 5; ++i) v.push_back(l.m_pLedger[static_cast<size_t>(i)].r.iTradeId);
    // By date the groups are 304 at 10, 302 at 30, then 301 and 303 both at 50, which keep their
    // earlier order. The continuation of 302 has date 99 but moves with its head.
    EXPECT_EQ(v, (std::vector<int>{304, 302, 302, 301, 303}));
    EXPECT_FLOAT_EQ(l.m_pLedger[2].r.fUnits, 2.0f);
}

TEST_F(StockLedgerTest, EntryOfUnitsAndPrices) {
    C_StockLedger& l = rBare();
    // A price and units of -1 stand for a row not yet filled in.
    T_TradeRow& t = rPut(l, 0, tRecord(0, 2330, 201, 0, -1, -1));
    l.vEditUnits(0, 2);
    EXPECT_FLOAT_EQ(t.r.fUnits, 2.0f);
    // The first entry also fixes the trade's original size, which later splits rely on.
    EXPECT_FLOAT_EQ(t.r.fTradeUnits, 2.0f);
    l.vEditUnits(0, 5);   // the units are entered once
    EXPECT_FLOAT_EQ(t.r.fUnits, 2.0f);
    l.vEditTradePrice(0, 5000);
    EXPECT_EQ(t.r.iTradePrice, 5000);
    // The high starts at the purchase price, as no other price has been recorded yet.
    EXPECT_EQ(t.r.iHighPrice, 5000);
    l.vEditTradePrice(0, -1);   // cancelled
    EXPECT_EQ(t.r.iTradePrice, 5000);
    T_TradeRow& d = rPut(l, 1, tRecord(0, 1101, 202, 1, 0, 1));
    m_iCur = 1234;
    l.vEditTradePrice(1, 999);   // a dividend row takes no price
    EXPECT_EQ(d.r.iTradePrice, 0);
    // The entered 999 is ignored, but the call still has an effect: the high is set from the
    // current price.
    EXPECT_EQ(d.r.iHighPrice, 1234);
}

}  // namespace
