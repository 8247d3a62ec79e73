/*
 * Runs the tables of the quote kinds against data files written byte by byte, then checks the
 * rows, the masks and the files saved again. The name table is written first in each test, because
 * it decides which codes get a row; the data files only fill those rows. After vExitLegacyData a
 * second iInitLegacyData sees just what the files hold. Values follow small formulas of the code,
 * so an expected number can be worked out by hand.
 */
#include "support/LegacyFixture.h"

#include "decode/CurStatus.h"
#include "decode/CurTables.h"
#include "decode/OldKindCount.h"
#include "foundation/StockInfoKeys.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace {

// Copies the object's bytes as they lie in memory, so a record struct must have the exact layout
// of its file record: T_CUR_STATUS gives 76 bytes.
void vAppend(std::vector<uint8_t>& a, const void* p, size_t n) {
    const auto* b = static_cast<const uint8_t*>(p);
    a.insert(a.end(), b, b + n);
}

// Each filled field has its own offset from the seed, so a value read from a wrong position shows
// up: seed 200 gives a reference price of 201 and a price of 209.
T_CUR_STATUS tRecord(uint16_t wCode, int32_t lSeed) {
    T_CUR_STATUS r{};
    r.lYestVolume = lSeed;
    r.lRefPrice = lSeed + 1;
    r.lUpLimit = lSeed + 2;
    r.lDownLimit = lSeed + 3;
    r.lPrice = lSeed + 9;
    r.lYestFixedVolume = lSeed + 17;
    r.wTickKind = 15;
    // A file record carries its code where a row in memory keeps its change mask.
    r.wChangeMask = wCode;
    return r;
}

class CurTablesTest : public LegacyTestRoot {
protected:
    // Main, extension and trade-state files of kind 0 for the codes, each
    // record marked by its code.
    void vWriteKind0(const std::vector<uint16_t>& codes, size_t uExtRecords = 99) {
        std::vector<uint8_t> main, ext, trade;
        for (uint16_t c : codes) {
            T_CUR_STATUS r = tRecord(c, c * 100);
            vAppend(main, &r, sizeof r);
            const T_NewCurExt e{c * 10, c * 20, 6, 0, c};
            // An extension record is 12 bytes, so the division counts those already written. With
            // uExtRecords 1 only the first code gets one.
            if (ext.size() / 12 < uExtRecords) vAppend(ext, &e, sizeof e);
            // None of these values is the bare code, so a trade-state record can be matched only
            // by its position beside the main record.
            const T_NewTradeExt t{c * 3, c * 4, 5, 3, 1, 0};
            vAppend(trade, &t, sizeof t);
        }
        vPutFile("CVS_CUR.DAT", main);
        vPutFile("CVS_EXT.DAT", ext);
        vPutFile("CUR_CVST.DAT", trade);
    }
    // One main record of a kind with a stored extension of n bytes.
    static std::vector<uint8_t> aStored(uint16_t wCode, size_t n, uint8_t byFill) {
        std::vector<uint8_t> a;
        T_CUR_STATUS r = tRecord(wCode, wCode * 100);
        vAppend(a, &r, sizeof r);
        // Code 11 with 10 bytes gives 86 bytes. One repeated fill byte lets a four-byte field be
        // predicted without its offset: 0x11 reads as 0x11111111.
        a.resize(a.size() + n, byFill);
        return a;
    }
};

TEST_F(CurTablesTest, StartUpSizesLoadsAndTheEndWritesTheSameBytes) {
    vWriteNames();
    vWriteKind0({1, 2, 3});
    vPutFile("OTC_CUR.DAT", aStored(11, 10, 0x11));
    std::vector<uint8_t> subsTrade(14, 0);
    subsTrade[0] = 7;
    vPutFile("CUR_OTCT.DAT", subsTrade);
    vPutFile("CVS_SUBC.DAT", aStored(21, 26, 0x21));
    vPutFile("CUR_SUBT.DAT", subsTrade);
    vPutFile("CVS_TWI.DAT", aStored(31, 6, 0x31));
    std::vector<uint8_t> tfe = aStored(41, 127, 0x41);
    tfe[76 + 123] = tfe[76 + 124] = 0;  // the word every read clears
    vPutFile("CVS_TFE.DAT", tfe);
    std::vector<uint8_t> tdr = aStored(51, 0, 0), tdrExt(12, 0x51);
    // Bytes 10 and 11 of an extension are its code word, low byte first, so they must name code 51
    // instead of the fill byte.
    tdrExt[10] = 51;
    tdrExt[11] = 0;
    vPutFile("CVS_TDRC.DAT", tdr);
    vPutFile("CVS_TDRE.DAT", tdrExt);
    vPutFile("CUR_TDRT.DAT", subsTrade);
    vPutFile("CVS_TIGC.DAT", aStored(61, 10, 0x61));
    std::vector<uint8_t> ocs(73 * 2, 0);
    ocs[0] = 9;
    ocs[69] = 5;
    ocs[73] = 8;
    ocs[73 + 69] = 6;
    vPutFile("CVS_OCS.DAT", ocs);

    // The result is the number of kind 0 rows that the names define, not of records loaded: other
    // tests get 3 without any data file.
    ASSERT_EQ(iInitLegacyData(".\\", true), 3);
    EXPECT_TRUE(std::filesystem::is_directory(sNative("TICK")));
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(iGetOldKindCount(k), 1) << k;
    C_NEW_CUR_STATUS* r = pFindRow0(2);
    ASSERT_NE(r, nullptr);
    // The unary plus makes a temporary value, so EXPECT_EQ binds its reference to a copy and not
    // to the record's field.
    EXPECT_EQ(+r->lRefPrice, 201);
    // The file holds code 2 in these bytes. Loading has to clear them, or the row would start with
    // changes that never happened.
    EXPECT_EQ(r->wGetChangeMask(), 0);
    EXPECT_EQ(+r->m_tExt.lAskVolume, 40);
    EXPECT_EQ(r->wGetExtMask(), 0);
    EXPECT_EQ(+pFindTradeRow(2, 0)->m_tExt.lTradeValueB, 8);
    EXPECT_EQ(+pFindRow1(11)->m_tExt.lBidVolume, 0x11111111);
    EXPECT_EQ(+pFindRow2(21)->m_tExt.lWarrantValue4, 0x21212121);
    EXPECT_EQ(+pFindRow5(51)->m_tExt.byStatus, 0x51);
    EXPECT_EQ(+pFindRow6(61)->lPrice, 6109);
    EXPECT_EQ(+static_cast<C_TFE_CUR_STATUS*>(pGetKindRow(4, 0))->m_tExt.alBidPrice[0], 0x41414141);
    EXPECT_EQ(+pGetOcsRow(1)->lC0, 8);
    EXPECT_EQ(+pGetOcsRow(1)->dwChangeMask, 0u);
    EXPECT_EQ(pGetKindRow(0, 3), nullptr);
    EXPECT_EQ(pGetKindRow(0, -1), nullptr);

    const std::vector<std::string> files = {"CVS_CUR.DAT",  "CVS_EXT.DAT",  "CUR_CVST.DAT", "OTC_CUR.DAT",
                                            "CUR_OTCT.DAT", "CVS_SUBC.DAT", "CUR_SUBT.DAT", "CVS_TWI.DAT",
                                            "CVS_TFE.DAT",  "CVS_TDRC.DAT", "CVS_TDRE.DAT", "CUR_TDRT.DAT",
                                            "CVS_TIGC.DAT", "CVS_OCS.DAT"};
    std::vector<std::vector<uint8_t>> before;
    // The snapshot has to come before the exit, which may write over the same files.
    for (const std::string& f : files) before.push_back(vFile(f));
    vExitLegacyData(2);
    for (size_t i = 0; i < files.size(); ++i) EXPECT_EQ(vFile(files[i]), before[i]) << files[i];
    EXPECT_EQ(iGetOldKindCount(0), 0);
    EXPECT_EQ(pGetKindRow(0, 0), nullptr);
}

TEST_F(CurTablesTest, OlderLayoutsLoadAndOddLengthsLoadNothing) {
    vWriteNames();
    std::vector<uint8_t> bare;
    T_CUR_STATUS otc = tRecord(11, 1100);
    vAppend(bare, &otc, sizeof otc);
    vPutFile("OTC_CUR.DAT", bare);
    // Kind 3 with the code word first, and no code in the record itself.
    std::vector<uint8_t> twi = {31, 0};
    T_CUR_STATUS t = tRecord(0, 3100);
    vAppend(twi, &t, sizeof t);
    // Such a record takes 2 + 76 + 6 = 84 bytes, against 82 for the layout whose record carries
    // its own code.
    twi.resize(twi.size() + 6, 0x33);
    vPutFile("CVS_TWI.DAT", twi);
    // A stored record of kind 2 takes 76 + 26 = 102 bytes, so 103 is no whole number of records
    // and the rows stay zero.
    vPutFile("CVS_SUBC.DAT", std::vector<uint8_t>(103, 1));
    ASSERT_GE(iInitLegacyData(".\\", true), 0);
    EXPECT_EQ(+pFindRow1(11)->lRefPrice, 1101);
    EXPECT_EQ(+pFindRow1(11)->m_tExt.lBidVolume, 0);
    C_TWI_CUR_STATUS* w = static_cast<C_TWI_CUR_STATUS*>(pGetKindRow(3, 0));
    EXPECT_EQ(+w->lRefPrice, 3101);
    EXPECT_EQ(+w->m_tExt.lTwiValue, 0x33333333);
    EXPECT_EQ(+pFindRow2(21)->lRefPrice, 0);
    EXPECT_FALSE(bLoadKindTable(2));
}

TEST_F(CurTablesTest, SideRecordsStayPairedWhenTheNameTableChanged) {
    vWriteNames();
    vWriteKind0({1, 2, 3});
    ASSERT_EQ(iInitLegacyData(".\\", true), 3);
    vExitLegacyData(0);
    // 2330 left, 2890 came; the records of 1101 and 2603 keep their sides.
    std::vector<T_LegacyCommodity> changed = {{0, 1, "1101"}, {0, 3, "2603"}, {0, 4, "2890"}};
    vWriteNames(changed);
    ASSERT_EQ(iInitLegacyData(".\\", true), 3);
    // Code 3 was third in the files and is second in the new table. Its 301, 30 and 9 arrive
    // together only if main record, extension and trade state move as one.
    EXPECT_EQ(+pFindRow0(3)->lRefPrice, 301);
    EXPECT_EQ(+pFindRow0(3)->m_tExt.lBidVolume, 30);
    EXPECT_EQ(+pFindTradeRow(3, 0)->m_tExt.lTradeValueA, 9);
    EXPECT_EQ(+pFindRow0(4)->lRefPrice, 0);
    EXPECT_EQ(+pFindRow0(4)->m_tExt.lBidVolume, 0);
    EXPECT_EQ(pFindRow0(2), nullptr);
}

TEST_F(CurTablesTest, AShortExtensionFileGivesZerosAndAShortMainFileKeepsWhatWasRead) {
    vWriteNames();
    vWriteKind0({1, 2, 3}, 1);
    ASSERT_EQ(iInitLegacyData(".\\", true), 3);
    EXPECT_EQ(+pFindRow0(1)->m_tExt.lBidVolume, 10);
    EXPECT_EQ(+pFindRow0(3)->lRefPrice, 301);  // loaded although its extension is missing
    EXPECT_EQ(+pFindRow0(3)->m_tExt.lBidVolume, 0);

    std::vector<uint8_t> main = vFile("CVS_CUR.DAT");
    // 192 bytes are two whole records and 40 bytes over. The file is refused as a whole, so even
    // the complete record of code 2 is not taken.
    main.resize(76 * 2 + 40);
    vPutFile("CVS_CUR.DAT", main);
    vExitLegacyData(0);
    ASSERT_EQ(iInitLegacyData(".\\", true), 3);
    EXPECT_EQ(+pFindRow0(2)->lRefPrice, 0);  // a length that fits no record size
    main.resize(76 * 2);
    vPutFile("CVS_CUR.DAT", main);
    // 152 bytes are two whole records for three rows, which is accepted. The table is reloaded in
    // place, without a new start.
    EXPECT_TRUE(bLoadKindTable(0));
    EXPECT_EQ(+pFindRow0(2)->lRefPrice, 201);
}

TEST_F(CurTablesTest, SavingNeverTouchesTheRowsMasks) {
    vWriteNames();
    ASSERT_EQ(iInitLegacyData(".\\", true), 3);
    C_NEW_CUR_STATUS* r = pFindRow0(2);
    r->vAddChange(0x4004);
    r->vAddExtChange(0x3);
    pFindTradeRow(2, 0)->vAddExtChange(0x20);
    pGetOcsRow(0)->dwChangeMask = 0x77;
    vSaveAllTables();
    EXPECT_EQ(r->wGetChangeMask(), 0x4004);
    EXPECT_EQ(r->wGetExtMask(), 0x3);
    EXPECT_EQ(+pGetOcsRow(0)->dwChangeMask, 0x77u);
    // The file carries the code word in the mask's place.
    const std::vector<uint8_t> f = vFile("CVS_CUR.DAT");
    ASSERT_EQ(f.size(), 3u * 76);
    // Record 1 starts at byte 76. The 2 is its row's code, where the mask 0x4004 would have left
    // 0x04.
    EXPECT_EQ(f[76 + 74], 2);
    EXPECT_EQ(vFile("CVS_EXT.DAT")[12 + 10], 2);
    EXPECT_EQ(vFile("CUR_CVST.DAT")[14 + 12], 0x20);  // the trade-state mask is written as it is
    EXPECT_EQ(vFile("CVS_OCS.DAT")[69], 5);
}

TEST_F(CurTablesTest, AReaderWritesNothing) {
    vWriteNames();
    ASSERT_EQ(iInitLegacyData(".\\", false), 3);
    // Changes are made first so that a save would have something to write. The flags are allocated
    // by hand because no table file was loaded here.
    pFindRow0(1)->lRefPrice = 5;
    pGetStockFlags()->vAllocate(0, 3);
    pGetStockFlags()->pFlags(0)[0] = 1;
    vSaveGroup(-1);
    vExitLegacyData(3);
    for (const char* f : {"CVS_CUR.DAT", "CVS_REF.DAT", "STK_FLAG.DAT", "CVS_TI.DAT", "CVS_KVOL.DAT", "tfe_cur2.dat"})
        EXPECT_FALSE(std::filesystem::exists(sNative(f))) << f;
}

TEST_F(CurTablesTest, ReferenceFilesRoundTrip) {
    vWriteNames();
    ASSERT_EQ(iInitLegacyData(".\\", true), 3);
    pFindRow0(3)->lRefPrice = 4321;
    pFindRow0(3)->lDownLimit = 4000;
    pFindRow0(3)->lPrice = 9;
    pFindRow2(21)->lUpLimit = 77;
    vSaveRefFiles();
    EXPECT_EQ(vFile("CVS_REF.DAT").size(), 3u * 18);
    EXPECT_EQ(vFile("CVS_TDRR.DAT").size(), 18u);
    vExitLegacyData(0);
    // Ending with 0 did not save the main table, so the price is 0 again and 4321 can come only
    // from the reference file.
    ASSERT_EQ(iInitLegacyData(".\\", true), 3);
    EXPECT_EQ(+pFindRow0(3)->lRefPrice, 0);
    bLoadRefFiles();  // kind 6 has no file here
    EXPECT_EQ(+pFindRow0(3)->lRefPrice, 4321);
    EXPECT_EQ(+pFindRow0(3)->lDownLimit, 4000);
    EXPECT_EQ(+pFindRow0(3)->lPrice, 0);  // only bytes 0-15 travel
    EXPECT_EQ(+pFindRow2(21)->lUpLimit, 77);
    // A reference file of a wrong length is not read.
    vPutFile("CVS_REF.DAT", std::vector<uint8_t>(17, 1));
    pFindRow0(3)->lRefPrice = 1;
    bLoadRefFiles();
    EXPECT_EQ(+pFindRow0(3)->lRefPrice, 1);
}

TEST_F(CurTablesTest, StockFlagsRoundTripAndBadDirectoriesAreRefused) {
    vWriteNames();
    vWriteKind0({1, 2, 3});
    ASSERT_EQ(iInitLegacyData(".\\", true), 3);
    C_StockFlags* f = pGetStockFlags();
    ASSERT_TRUE(f->bHas(0));  // its table was loaded from its file
    EXPECT_FALSE(f->bHas(1));
    f->pFlags(0)[1] = 7;
    f->pFlags(0)[2] = 1;
    vSaveStockFlags();
    const std::vector<uint8_t> good = vFile("STK_FLAG.DAT");
    // A 66-byte head and two bytes for each of the three rows make 72 bytes.
    ASSERT_EQ(good.size(), 66u + 2 * 3);
    EXPECT_EQ(good[0], 8);
    f->vZeroAll();
    vLoadStockFlags();
    EXPECT_EQ(f->pFlags(0)[1], 7);
    EXPECT_EQ(f->pFlags(0)[2], 1);
    EXPECT_EQ(f->pFlags(0)[0], 0);

    struct T_Case {
        const char* pszName;
        size_t uAt;
        uint8_t byValue;
        bool bCleared;  // false: the file is ignored and the flags stay
    };
    const T_Case cases[] = {{"count9", 0, 9, false}, {"count0", 0, 0, false}, {"kind8", 2, 8, true}};
    for (const T_Case& c : cases) {
        std::vector<uint8_t> bad = good;
        bad[c.uAt] = c.byValue;
        vPutFile("STK_FLAG.DAT", bad);
        // 3 differs from the 7 in the file, so the outcomes can be told apart: 3 means ignored, 0
        // cleared and 7 loaded.
        f->pFlags(0)[1] = 3;
        vLoadStockFlags();
        EXPECT_EQ(f->pFlags(0)[1], c.bCleared ? 0 : 3) << c.pszName;
    }
}

TEST_F(CurTablesTest, GlobalRowsCountEveryLowerKind) {
    vWriteNames();
    ASSERT_EQ(iInitLegacyData(".\\", true), 3);
    // Row 0 of kind 2 follows the 3 rows of kind 0 and the 1 row of kind 1, so its global row is
    // 4.
    EXPECT_EQ(iGlobalRow(21, 2), iGetOldKindCount(0) + iGetOldKindCount(1));
    EXPECT_EQ(iGlobalRow(2, 0), 1);
    EXPECT_EQ(iGlobalRow(999, 0), -1);
    EXPECT_EQ(iFindKindRow(6, 112), 1);
    EXPECT_EQ(pGetTradeRow(3, 0), pGetTradeRow(0, 0));  // kinds without their own: kind 0
    EXPECT_EQ(pFindTradeRow(31, 3), nullptr);
    T_KindTableView v;
    ASSERT_TRUE(bDescribeKindTable(0, v));
    EXPECT_EQ(+v.iRows, 3);
    EXPECT_EQ(+v.iBlockRows, kBlockRows0);
    // The second record lies one stride after the block's start, so the view points at the rows in
    // place and not at a copy.
    EXPECT_EQ(+v.vpBlocks[0] + v.iStride, reinterpret_cast<const uint8_t*>(&pGetKindRow(0, 1)->rRecord()));
}

}  // namespace
