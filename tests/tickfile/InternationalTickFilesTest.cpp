/*
 * Checks the international index and foreign exchange tick managers: their day files, keys, closed
 * mode and the loading of a saved commodity table. Ticks go in through vAddTickA, reach memory and
 * disk when vStep flushes past the write window, and come back through raw bytes, pAcquireTicks or
 * a C_TickReader. Where a test must prove what the file holds, it destroys the writing manager and
 * creates a read-only one on the same folder.
 */
#include "tickfile/InternationalTickFiles.h"
#include "tickfile/TickFileKinds.h"
#include "tickfile/TickReader.h"
#include "kernel/DyCommodityTable.h"
#include "TickFileTestRoot.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

namespace fs = std::filesystem;
using namespace N_ApKernel::N_Kernel;
using namespace NTick::NKernel;

namespace {

using T_IntlKey = T_InternationalalTickKey;
using T_FxKey = T_GlobalForeignExchangealTickKey;


T_Internationalal_Tick tIntl(int32_t iPrice, double dAmount) {
    // The volume of 5,000,000,000 does not fit in 32 bits, so a field cut short on its way to disk
    // would show.
    return T_Internationalal_Tick{iPrice, iPrice - 3, iPrice + 5, iPrice - 7, iPrice, 5000000000LL, dAmount};
}
T_GlobalForeignExchangeal_Tick tFx(int32_t iPrice, int64_t llAmount) {
    return T_GlobalForeignExchangeal_Tick{iPrice, iPrice, iPrice, iPrice, iPrice, 7, llAmount};
}

class InternationalTickFilesTest : public C_TickFileTestRoot {
protected:
    // A template because the two managers are separate types. The clock must pass the window
    // before the flush, or the ticks may stay queued.
    template <typename Manager>
    void vStep(Manager& m) {
        vPassWriteWindow();
        m.vFlush();
    }
};

TEST_F(InternationalTickFilesTest, BothKernelsKeepOneFilePerDayUnderTheTickFolder) {
    std::unique_ptr<C_InternationalTickManager> pIntl;
    ASSERT_TRUE(bCreateKernelTickManager(pIntl, TICKMODE_WRITE, "國際指數 Tick Initial 失敗"));
    auto pFx = std::make_unique<C_GlobalForeignExchangeTickManager>();
    ASSERT_TRUE(pFx->bInitial("ELSEWHERE", TICKMODE_WRITE)) << "the folder argument is not used";
    pIntl->vAddTickA(tMakeGlobalTickKey<T_IntlKey>("^DJI", 12, 14), 0, tIntl(100, 1.5));
    pIntl->vAddTickA(tMakeGlobalTickKey<T_IntlKey>("^N225", 12, 14), 0, tIntl(200, 2.5));
    // Same ID, next day: the date in the key sends it to a second file, while the two IDs of 14
    // December share one.
    pIntl->vAddTickA(tMakeGlobalTickKey<T_IntlKey>("^N225", 12, 15), 0, tIntl(201, 2.5));
    pFx->vAddTickA(tMakeGlobalTickKey<T_FxKey>("USDTWD", 12, 14), 0, tFx(3210, 99));
    vStep(*pIntl);
    vStep(*pFx);
    EXPECT_FALSE(fs::exists(m_root / "ELSEWHERE"));
    const struct {
        const char* pszFile;
        size_t uBlocks;
    } files[] = {{"TICK/1214/National", 2}, {"TICK/1215/National", 1}, {"TICK/1214/FChange", 1}};
    for (const auto& c : files) {
        SCOPED_TRACE(c.pszFile);
        const std::string s = sRead(c.pszFile);
        // The table takes 22 + 2000 * 66 = 132022 bytes, and each key in use adds a block of 1000
        // ticks of 36 bytes. Two keys give 132022 + 72000 = 204022.
        ASSERT_EQ(132022u + c.uBlocks * 36000, s.size());
        EXPECT_EQ(1, wFileU16(s, 0));
        EXPECT_EQ(18, wFileU16(s, 2));
        EXPECT_EQ(2000, wFileU16(s, 4));
        EXPECT_EQ(c.uBlocks, wFileU16(s, 6));
        EXPECT_EQ(66, wFileU16(s, 8));
        EXPECT_EQ(0u, dwFileU32(s, 10));
        EXPECT_EQ(4u, dwFileU32(s, 14));
        EXPECT_EQ(0u, dwFileU32(s, 18));
        // The key takes the first 46 bytes of a 66-byte entry and the bookkeeping the other 20, so
        // the block offset lies at 46 and the capacity at 64.
        EXPECT_EQ(132022u, dwFileU32(s, 22 + 46)) << "the first block follows the index table";
        EXPECT_EQ(1000, wFileU16(s, 22 + 64));
    }
    // tickdump lists them at their sizes, with the keys' texts.
    const std::string s = sRead("TICK/1214/FChange");
    // The lookup ignores case: the file on disk is named FChange.
    const T_TickFileKind* kind = pFindTickFileKind("fchange");
    ASSERT_NE(nullptr, kind);
    EXPECT_EQ(46, kind->wKeySize);
    EXPECT_EQ(36, kind->wTickSize);
    EXPECT_EQ("USDTWD 1214", kind->fnKeyText(reinterpret_cast<const uint8_t*>(s.data() + 22)));
    EXPECT_EQ(nullptr, pFindTickFileKind("NTICK.dat"));
}

// Ticks 0 to 999 fill the first block and tick 1000 opens the second, so reading 999 and 1000
// checks both sides of the seam.
TEST_F(InternationalTickFilesTest, ASecondBlockAfterAThousandTicksReadsBackWhole) {
    std::unique_ptr<C_InternationalTickManager> pIntl;
    ASSERT_TRUE(bCreateKernelTickManager(pIntl, TICKMODE_WRITE, "國際指數 Tick Initial 失敗"));
    const T_IntlKey k = tMakeGlobalTickKey<T_IntlKey>("^GSPC", 3, 12);
    for (uint32_t n = 0; n <= 1000; ++n) pIntl->vAddTickA(k, n, tIntl(int32_t(n), n * 0.25));
    vStep(*pIntl);
    EXPECT_EQ(uintmax_t(132022 + 2 * 36000), fs::file_size(m_root / "TICK" / "0312" / "National"));
    // The writer goes away before the read-only manager opens the file, so the reader cannot be
    // served from memory.
    pIntl.reset();
    ASSERT_TRUE(bCreateKernelTickManager(pIntl, iTickModeFromAccess("唯讀"), "國際指數 Tick Initial 失敗"));
    C_TickReader<T_IntlKey, T_Internationalal_Tick, C_InternationalStockTickRule> r(pIntl.get());
    r.vAttach(k);
    ASSERT_EQ(1001u, r.iCount());
    EXPECT_EQ(1000, +r.pGetTick(1000)->iPrice);
    // Tick n was given n * 0.25, which a double holds exactly: 1000 gives 250.
    EXPECT_DOUBLE_EQ(250.0, +r.pGetTick(1000)->dAmount);
    EXPECT_EQ(5000000000LL, +r.pGetTick(999)->llVolume);
    const T_Internationalal_Tick* pBlank = r.pGetTick(1001);
    EXPECT_EQ(0, +pBlank->iPrice);
    EXPECT_EQ(0.0, +pBlank->dAmount);
    EXPECT_EQ(0, +pBlank->llVolume);
}

// A commodity cleared and ticking again before the next flush keeps the
// new day's ticks, in memory and in its file; only the old ones go.
TEST_F(InternationalTickFilesTest, TicksAddedAfterAClearInOneFlushWindowStay) {
    std::unique_ptr<C_InternationalTickManager> pIntl;
    ASSERT_TRUE(bCreateKernelTickManager(pIntl, TICKMODE_WRITE, "國際指數 Tick Initial 失敗"));
    const T_IntlKey k = tMakeGlobalTickKey<T_IntlKey>("^HSI", 3, 12);
    // Acquiring and releasing once creates the entry in memory. Without it the ticks would go only
    // to the file and the in-memory half of the test would prove nothing.
    pIntl->pAcquireTicks(k);
    pIntl->vReleaseTicks(k);
    for (uint32_t n = 0; n < 3; ++n) pIntl->vAddTickA(k, n, tIntl(100 + int32_t(n), 0));
    vStep(*pIntl);
    for (uint32_t n = 3; n < 5; ++n) pIntl->vAddTickA(k, n, tIntl(100 + int32_t(n), 0));  // dropped by the clear
    // Ticks 0 to 2 are already on disk and 3 and 4 still queued. The clear drops all five, but not
    // the two added after it, so the order of calls decides what stays.
    pIntl->vClearCommodity(k);
    pIntl->vAddTickA(k, 0, tIntl(500, 0));
    pIntl->vAddTickA(k, 1, tIntl(501, 0));
    vStep(*pIntl);
    const std::vector<T_Internationalal_Tick>* p = pIntl->pAcquireTicks(k);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->size(), 2u);
    EXPECT_EQ((*p)[1].iPrice, 501);
    // The pointer is read only while the entry is held, so the release comes after the last use of
    // it.
    pIntl->vReleaseTicks(k);
    pIntl.reset();
    ASSERT_TRUE(bCreateKernelTickManager(pIntl, iTickModeFromAccess("唯讀"), "國際指數 Tick Initial 失敗"));
    C_TickReader<T_IntlKey, T_Internationalal_Tick, C_InternationalStockTickRule> r(pIntl.get());
    r.vAttach(k);
    ASSERT_EQ(2u, r.iCount());
    EXPECT_EQ(500, +r.pGetTick(0)->iPrice);
}

TEST(InternationalTickKeyTest, KeysCompareAllTheirBytes) {
    const T_IntlKey a = tMakeGlobalTickKey<T_IntlKey>("^DJI", 12, 14);
    const auto bytes = [](const T_IntlKey& k) { return reinterpret_cast<const uint8_t*>(&k); };
    // A 39-character ID keeps its NUL at 39, the market word at 40; a longer one is cut.
    const std::string s39(39, 'X');
    // The 41 characters are cut to 39, which leaves byte 39 for the terminator. The market word
    // 0x0630 follows with its low byte first, 0x30 and then 0x06.
    const T_IntlKey k39 = tMakeGlobalTickKey<T_IntlKey>((s39 + "YZ").c_str(), 1, 2);
    EXPECT_EQ('X', bytes(k39)[38]);
    EXPECT_EQ(0, bytes(k39)[39]);
    EXPECT_EQ(0x30, bytes(k39)[40]);
    EXPECT_EQ(0x06, bytes(k39)[41]);
    EXPECT_EQ(s39 + " 0102", sTickKeyText(k39));
    EXPECT_EQ(kForeignExchangeMarketWord, +tMakeGlobalTickKey<T_FxKey>("USDJPY", 1, 2).iMarket);

    T_IntlKey market = a;
    market.iMarket = kForeignExchangeMarketWord;
    T_IntlKey afterNul = a;
    // Bytes behind the terminator count in the comparison, so keys must be zero-filled when built;
    // otherwise one ID could give two different keys.
    afterNul.szID[10] = 'Q';  // past the ID's NUL
    T_IntlKey date = a;
    date.byDay = 15;
    T_IntlKey high = a;
    high.szID[0] = static_cast<char>(0xA4);  // above every ASCII letter
    T_TickKeyOrder<T_IntlKey> less;
    for (const T_IntlKey& other : {market, afterNul, date, high}) {
        // Exactly one direction may be true for two different keys. If both were false, a map
        // would treat them as the same commodity.
        EXPECT_TRUE(less(a, other) != less(other, a)) << "a different key";
        EXPECT_FALSE(less(other, other));
    }
    // Where char is signed, 0xA4 would be negative and sort before the caret; the order must
    // compare unsigned bytes.
    EXPECT_TRUE(less(a, high)) << "unsigned bytes";
    EXPECT_TRUE(T_IntlKey::bLess(market, a)) << "0x400 sorts before 0x630";
    char buf[8];
    // The full text is "^DJI 1214". Eight bytes hold seven characters and the terminator, so the
    // day is lost.
    EXPECT_STREQ("^DJI 12", a.szToText(buf, sizeof buf)) << "cut to the buffer";
    EXPECT_EQ(nullptr, a.szToText(nullptr, 8));
}

// A null access text leads to the closed mode. Creation still reports success and yields a
// manager, which then ignores what it is given.
TEST_F(InternationalTickFilesTest, ModeThreeManagerDropsTicksAndAttachesNothing) {
    std::unique_ptr<C_GlobalForeignExchangeTickManager> pFx;
    ASSERT_TRUE(bCreateKernelTickManager(pFx, iTickModeFromAccess(nullptr), "國際外匯 Tick Initial 失敗"));
    ASSERT_NE(nullptr, pFx);
    EXPECT_FALSE(pFx->bIsOpen());
    const T_FxKey k = tMakeGlobalTickKey<T_FxKey>("EURUSD", 12, 14);
    pFx->vAddTickA(k, 0, tFx(1, 1));
    vStep(*pFx);
    EXPECT_FALSE(fs::exists(m_root / "TICK"));
    C_TickReader<T_FxKey, T_GlobalForeignExchangeal_Tick, C_GlobalForeignExchangeStockTickRule> r(pFx.get());
    r.vAttach(k);
    EXPECT_EQ(0u, r.iCount());
    EXPECT_EQ(0, +r.pGetTick(0)->llAmount);
}

TEST_F(InternationalTickFilesTest, CurrentStatusLoadRefusesMissingAndEmptyFiles) {
    C_DyCommodityTable saved;
    ASSERT_TRUE(saved.bAddOrUpdate("USDTWD", 0, 1));
    ASSERT_TRUE(saved.bSaveFile(C_GlobalForeignExchangeStockTickRule::kCurStatusFile));
    C_DyCommodityTable t;
    // The table was saved under the name in kCurStatusFile and is asked for here in lower case.
    ASSERT_TRUE(bLoadDyCurStatusFile(&t, "gfe_cur.dat")) << "names match whatever their case";
    EXPECT_EQ(1, t.iSize());

    // Overwrites the file that has just loaded, so the refusal below is due to its content and not
    // to its name.
    vWrite("GFE_Cur.dat", "");
    vWrite("GBF_Cur.dat", "tb\x7F\x7F");
    const struct {
        C_DyCommodityTable* pTable;
        const char* pszPath;
    } cases[] = {{&t, "GFE_Cur.dat"}, {&t, "NOSUCH.dat"}, {&t, "GBF_Cur.dat"}, {nullptr, "GFE_Cur.dat"}};
    for (const auto& c : cases) EXPECT_FALSE(bLoadDyCurStatusFile(c.pTable, c.pszPath)) << c.pszPath;
    C_DyCommodityTable kept;
    ASSERT_TRUE(kept.bAddOrUpdate("EURUSD", 0, 1));
    // A refused load must not clear the table first, or an empty file would wipe the commodities
    // already known.
    EXPECT_FALSE(bLoadDyCurStatusFile(&kept, "GFE_Cur.dat"));
    EXPECT_EQ(1, kept.iSize()) << "an empty file leaves the table as it was";
    EXPECT_TRUE(kept.oFind("EURUSD"));
}

}  // namespace
