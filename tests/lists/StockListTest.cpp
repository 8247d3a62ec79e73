/*
 * Runs C_StockList through its loaders and checks which codes end up in the list, in which order,
 * and what happens to its cursor, list type and push keys. The name table comes from
 * C_ListFixture, while C_Services stands in for the kernel: tests fill its maps with keys and read
 * back the registrations it recorded. The fixture installs these helpers through global pointers
 * before each test and takes them out again afterwards. The file tests write real files below a
 * temporary root, load them, save them back and compare rows or bytes.
 */
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "support/TraceCapture.h"
#include "support/ListFixture.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "lists/StockList.h"
#include "lists/StockListServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <set>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace {

T_StockInfoKeys tStockListStock(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

class C_Services : public I_StockListServices {
public:
    bool bFindPresentKey(const std::string&, T_StockInfoKeys&) override { return false; }
    int32_t iCollectCommodities(std::vector<T_ListCommodity>& v) override {
        v.clear();
        return 0;
    }
    // operator[] makes an empty entry for a name no test has filled, so an unknown item yields no
    // keys instead of failing.
    void vKernelKeys(const char* psz, std::vector<T_StockInfoKeys>& v) override { v = mKernels[psz]; }
    bool bIsIndexFutures(const T_StockInfoKeys&) override { return false; }
    void vRegisterCommodityList(const std::vector<T_StockInfoKeys>& v) override { vRegistered.push_back(v); }
    void vUnregisterCommodityList(const std::vector<T_StockInfoKeys>& v) override { vUnregistered.push_back(v); }
    // Both arguments are ignored: the answer is whatever the test put into vCollected, and an
    // empty vector counts as a failed collection.
    bool bCollectCommodities(uint8_t, int32_t, std::vector<T_StockInfoKeys>& v) override {
        v = vCollected;
        return !v.empty();
    }
    int32_t iFsStockItemOf(int32_t) override { return -1; }
    std::map<std::string, std::vector<T_StockInfoKeys>> mKernels;
    // One element is added per call, so the outer size counts calls and the inner size the keys of
    // that call.
    std::vector<std::vector<T_StockInfoKeys>> vRegistered, vUnregistered;
    std::vector<T_StockInfoKeys> vCollected;
};

class StockListTest : public C_TempDataRoot {
protected:
    // The base class goes first, since the later steps and the file tests need its root folder. A
    // failed ASSERT here keeps the test body from running.
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 0;
        vSetStockListServices(&m_svc);
        ASSERT_TRUE(m_list.bAlloc(20, 0));
        // This flag is a global and would otherwise carry over from the previous test.
        g_bNameTableBroken = false;
    }
    void TearDown() override {
        // The list is cleared while m_svc is still installed, so that whatever the clearing hands
        // to the services meets a live object. The pointers are reset next, because they refer to
        // members that die with the fixture.
        m_list.vClear();
        vSetStockListServices(nullptr);
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    // Reads just the first m_iCount entries; slots behind them are not part of the list.
    std::vector<std::string> vCodes(const C_StockList& l) {
        std::vector<std::string> v;
        for (int32_t i = 0; i < l.m_iCount; ++i) v.push_back(l.pEntry(i)->sGetCode());
        return v;
    }
    C_ListFixture m_fix;
    C_FakeFolderEnvironment m_env;
    C_Services m_svc;
    C_StockList m_list;
};

using V = std::vector<std::string>;

TEST_F(StockListTest, WholeMarketSortedAndFiltered) {
    // A cursor off the first row makes the reset to 0 by the load visible.
    m_list.m_iCurIndex = 3;
    m_list.vLoadKind(0, true);
    EXPECT_EQ(vCodes(m_list), (V{"1101", "1102", "2330"}));   // 2303 a category stock, 1216 cut off
    EXPECT_EQ(m_list.m_iCurIndex, 0);
    m_list.vLoadKind(0, false);
    EXPECT_EQ(vCodes(m_list), (V{"1101", "1102", "2303", "2330"}));
    // Moving the fixture's clock back to 500 brings 1216 in, and it takes its place by code
    // between 1102 and 2303.
    m_fix.llNow = 500;   // before the cut-off
    m_list.vLoadKind(0, false);
    EXPECT_EQ(vCodes(m_list), (V{"1101", "1102", "1216", "2303", "2330"}));
    EXPECT_EQ(m_list.pEntry(0)->iRow, 0);
    // Loading a whole market registers nothing with the services, unlike the sector loads.
    EXPECT_TRUE(m_svc.vRegistered.empty());
}

TEST_F(StockListTest, MissingOtcStocksMarkTheNameTableBroken) {
    m_list.vLoadKind(0, false);
    // Kind 1 now has no rows. The load then sets the flag and leaves the list alone, so the four
    // stocks of kind 0 are still there.
    m_fix.iKind1Count = 0;
    m_list.vLoadKind(1, false);
    EXPECT_TRUE(g_bNameTableBroken);
    EXPECT_EQ(m_list.m_iCount, 4);   // untouched
    // With -1 the fixture supplies its kind 1 rows again, and a load that succeeds takes the flag
    // back.
    m_fix.iKind1Count = -1;
    m_list.vLoadKind(1, false);
    EXPECT_FALSE(g_bNameTableBroken);
    EXPECT_EQ(vCodes(m_list), (V{"4128", "5483", "6488"}));
}

TEST_F(StockListTest, SectorsByPrefixAndCategoryRegisterTheirWarrants) {
    // Just the two characters are written; the zero behind them has to be in the buffer already.
    std::memcpy(m_list.m_szSectorCode, "03", 2);
    m_list.vLoadSectorByPrefix();
    EXPECT_EQ(vCodes(m_list), (V{"03001P", "03002P"}));
    // Both warrants go out in one call, not in one call each.
    ASSERT_EQ(m_svc.vRegistered.size(), 1u);
    EXPECT_EQ(m_svc.vRegistered[0].size(), 2u);
    std::memcpy(m_list.m_szSectorCode, "99", 2);
    m_list.vLoadSectorByPrefix();   // nothing found: empty, and the warrants unregistered
    EXPECT_EQ(m_list.m_iCount, 0);
    EXPECT_EQ(m_list.m_iCurIndex, 0);
    EXPECT_TRUE(m_list.m_vPushKeys.empty());
    ASSERT_EQ(m_svc.vUnregistered.size(), 1u);

    // The sector code is still 99, which found nothing above, so the rows that iReload brings show
    // that a category of 0 or more decides first.
    m_list.m_iCategory = 0;
    m_list.iReload();
    EXPECT_EQ(vCodes(m_list), (V{"03001P", "2303", "2330"}));
    // Three rows but one push key: of these codes just the warrant 03001P is registered.
    EXPECT_EQ(m_list.m_vPushKeys.size(), 1u);
    // Without m_iAllCodes the category stock 2303 drops out, the same stock that the filtered
    // market load leaves out.
    m_list.m_iAllCodes = 0;
    m_list.vLoadSectorByCategory();
    EXPECT_EQ(vCodes(m_list), (V{"03001P", "2330"}));
    char ac[20];
    ASSERT_TRUE(m_list.bGetSectorTitle(ac));
    EXPECT_STREQ(ac, "半導體");
    // A category without a name gives no title, although a sector code is set.
    m_list.m_iCategory = 3;
    EXPECT_FALSE(m_list.bGetSectorTitle(ac));
    // With -1 there is no category, and the title is made from the two characters of the sector
    // code.
    m_list.m_iCategory = -1;
    std::memcpy(m_list.m_szSectorCode, "10", 2);
    ASSERT_TRUE(m_list.bGetSectorTitle(ac));
    EXPECT_STREQ(ac, ".10類股");
}

TEST_F(StockListTest, SectorTitlesWithoutTheNameTable) {
    m_fix.bTable = false;
    struct T_Case {
        const char* pszCode;
        const char* pszTitle;   // null: none
    };
    const T_Case cases[] = {{"41", "生技櫃"}, {"64", "水泥二"}, {"11", "水  泥"}, {"ZZ", nullptr}};
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszCode);
        std::memcpy(m_list.m_szSectorCode, c.pszCode, 2);
        char ac[20] = "x";
        // A null title stands for an expected result of false; for ZZ the buffer's content is not
        // looked at.
        EXPECT_EQ(m_list.bGetSectorTitle(ac), c.pszTitle != nullptr);
        if (c.pszTitle) {
            EXPECT_STREQ(ac, c.pszTitle);
        }
    }
}

TEST_F(StockListTest, FillersStopAtTheCapacity) {
    C_TraceCapture trace;
    // The capture has to be listening before the first filler runs, or the line awaited at the end
    // could be missed.
    ASSERT_TRUE(trace.bListening());
    C_StockList small;
    // Room for two, while kind 0 offers four stocks and the key and code arrays three each, so
    // every filler below has something to cut.
    ASSERT_TRUE(small.bAlloc(2, 0));
    small.vLoadKind(0, false);
    EXPECT_EQ(small.m_iCount, 2);
    const T_StockInfoKeys keys[] = {tStockListStock(0, 1101), tStockListStock(0, 1102), tStockListStock(0, 2330)};
    small.vSetKeys(keys, 3);
    EXPECT_EQ(small.m_iCount, 2);
    const uint16_t codes[] = {6488, 4128, 5483};
    EXPECT_TRUE(small.bSetCodeWords(codes, 3, 1));
    EXPECT_EQ(small.m_iCount, 2);
    // A count of zero is refused, whatever the array holds.
    EXPECT_FALSE(small.bSetCodeWords(codes, 0, 1));
    // The spare slot behind the last stays empty.
    EXPECT_EQ(small.m_pEntries[2].iRow, -1);
    EXPECT_TRUE(trace.bWaitForLine("[C_StockList] "));
}

TEST_F(StockListTest, KindSevenReferencesAndKernelItems) {
    m_list.vLoadGroup7();
    EXPECT_EQ(vCodes(m_list), (V{"2330", "6488"}));   // once each, kind 4 skipped
    m_svc.mKernels["價差"] = {tStockListStock(0, 1101), tStockListStock(1, 6488)};
    m_list.vLoadSpreads();
    EXPECT_EQ(vCodes(m_list), (V{"1101", "6488"}));
    m_svc.vCollected = {tStockListStock(0, 2330)};
    // C_Services ignores the 0 and 2, so this shows the keys arriving in the list, not how the
    // arguments choose them.
    m_list.vLoadCollected(0, 2);
    EXPECT_EQ(vCodes(m_list), (V{"2330"}));
    // Nothing was supplied for this load, and it must empty the list instead of leaving 2330 from
    // the one before.
    m_list.vLoadIntlFinance();
    EXPECT_EQ(m_list.m_iCount, 0);
}

TEST_F(StockListTest, ListFileRebuildsEntries) {
    C_DataSet set;
    // Builds one table with a string column ID and a row per key. The row must be appended before
    // its cell can be set, and the cell holds the key in its text form.
    auto vTable = [&set](const char* pszName, std::vector<T_StockInfoKeys> keys) {
        C_DataSetTable* p = set.pTable(pszName);
        C_DataSetTableRef(p).bAddStringColumn("ID", "");
        for (const T_StockInfoKeys& k : keys) {
            C_DataSetRow r(p);
            r.iAppendRow();
            r.tGetCell("ID").vSetString(T_StockInfoKeys::sKeyText(k));
        }
    };
    vTable("USERSTK.DAT", {tStockListStock(0, 2330), tStockListStock(0, 9999), tStockListStock(1, 6488)});
    vTable("USERST1.DAT", {tStockListStock(112, 7)});
    std::filesystem::create_directories(sAt("SYSTEM/01"));
    ASSERT_TRUE(bSaveDataSetFile(sAt("SYSTEM/01/USERID.DAT").c_str(), set, ""));

    // Type and cursor are set beforehand to show that an ordinary load keeps both.
    m_list.m_iListType = 5;
    m_list.m_iCurIndex = 1;
    ASSERT_TRUE(m_list.bLoadFile("USERSTK.DAT", false));
    // The stale 9999 leaves no gap.
    ASSERT_EQ(m_list.m_iCount, 2);
    EXPECT_TRUE(m_list.pEntry(0)->tKey == tStockListStock(0, 2330));
    EXPECT_TRUE(m_list.pEntry(1)->tKey == tStockListStock(1, 6488));
    EXPECT_EQ(m_list.m_iListType, 5);
    EXPECT_EQ(m_list.m_iCurIndex, 1);
    // An emerging stock the kernel does not know makes a self-select list type 31 ...
    ASSERT_TRUE(m_list.bLoadFile("USERST1.DAT", false));
    EXPECT_EQ(m_list.m_iCount, 1);
    EXPECT_EQ(m_list.m_iListType, 31);
    // ... but type 8 stays 8,
    m_list.m_iListType = 8;
    ASSERT_TRUE(m_list.bLoadFile("USERST1.DAT", false));
    EXPECT_EQ(m_list.m_iListType, 8);
    // and a known emerging stock changes nothing.
    m_svc.mKernels["興櫃"] = {tStockListStock(112, 7)};
    m_list.m_iListType = 5;
    ASSERT_TRUE(m_list.bLoadFile("USERST1.DAT", false));
    EXPECT_EQ(m_list.m_iListType, 5);
    // The file exists but has no table of this name, which is a failed load, not an empty list.
    EXPECT_FALSE(m_list.bLoadFile("FS_STK.DAT", false));
    m_svc.mKernels.clear();
    // Brings back the two entries 2330 and 6488, which the save below writes.
    ASSERT_TRUE(m_list.bLoadFile("USERSTK.DAT", false));

    // Saving writes the entries' keys in order.
    ASSERT_TRUE(m_list.bSaveFile("USERST4.DAT"));
    C_DataSet back;
    ASSERT_TRUE(bLoadDataSetFile(sAt("SYSTEM/01/USERID.DAT").c_str(), back, ""));
    // Two rows are saved under the new name, while USERSTK.DAT keeps its three, the stale 9999
    // included: a save replaces its own table and leaves the others in the file.
    EXPECT_EQ(C_DataSetTableRef(back.pFindTable("USERST4.DAT")).iRowCount(), 2);
    EXPECT_EQ(C_DataSetTableRef(back.pFindTable("USERSTK.DAT")).iRowCount(), 3);
    // This list was never given room, so reading the file succeeds and still adds no entry.
    C_StockList reader;
    EXPECT_TRUE(reader.bReadDataSet(sAt("SYSTEM/01/USERID.DAT").c_str()));
    EXPECT_EQ(reader.m_iCount, 0);
    EXPECT_FALSE(reader.bReadDataSet(sAt("SYSTEM/01/NONE.DAT").c_str()));
}

TEST_F(StockListTest, CopySharesNothingAndSeekKey) {
    m_list.vLoadKind(0, false);
    m_list.m_iCurIndex = 2;
    std::memcpy(m_list.m_szSectorCode, "11", 2);
    // The source is cleared after the copy, so the codes can come from the copy's own entries
    // alone.
    C_StockList copy(m_list);
    ASSERT_EQ(copy.m_iCount, 4);
    EXPECT_NE(copy.m_pEntries.get(), m_list.m_pEntries.get());
    EXPECT_STREQ(copy.m_szSectorCode, "11");
    m_list.vClear();
    EXPECT_EQ(vCodes(copy), (V{"1101", "1102", "2303", "2330"}));
    EXPECT_TRUE(copy.m_vPushKeys.empty());

    T_CommodityLocator t;
    t.vSetKindCode(0, 2303);
    copy.vSeekKey(t);
    EXPECT_EQ(copy.m_iCurIndex, 2);
    // 2330 is the last of the four, at index 3. The absent key further down must leave the cursor
    // there.
    t.vSetKindCode(0, 2330);
    copy.vSeekKey(t);
    EXPECT_EQ(copy.m_iCurIndex, 3);
    T_CommodityLocator absent;
    absent.vSetKindCode(1, 6488);
    copy.vSeekKey(absent);
    EXPECT_EQ(copy.m_iCurIndex, 3);

    // The sector code becomes the first two characters of the code, 2330 giving 23; a locator
    // without a code is refused.
    EXPECT_TRUE(copy.vSetMarketCode(t));
    EXPECT_STREQ(copy.m_szSectorCode, "23");
    EXPECT_FALSE(copy.vSetMarketCode(T_CommodityLocator()));
    copy.vFree();
    EXPECT_EQ(copy.m_iCapacity, 0);
    EXPECT_EQ(copy.m_iCategory, -1);
    EXPECT_STREQ(copy.m_szSectorCode, "");
}

}  // namespace

namespace {

// Binary mode keeps the bytes as they are. A file that cannot be opened reads as an empty string.
std::string sReadFile(const std::string& sPath) {
    std::ifstream f(sPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

// Writes each pair as kind and code, low byte first whatever the host's order: {1, 6488} becomes
// 01 00 58 19, as 6488 is 0x1958.
std::string sTaskListBytes(std::initializer_list<std::pair<uint16_t, uint16_t>> v) {
    std::string s;
    for (const auto& [a, b] : v)
        for (uint16_t x : {a, b}) {
            s.push_back(static_cast<char>(x & 0xFF));
            s.push_back(static_cast<char>(x >> 8));
        }
    return s;
}

}  // namespace

TEST_F(StockListTest, TheTrackingListIsFourByteRecordsInSystem) {
    const std::string sBytes = sTaskListBytes({{0, 1101}, {1, 6488}, {112, 7001}, {0, 2330}});
    std::filesystem::create_directories(m_sRoot + "/SYSTEM");
    {
        // The inner block closes the stream, so the bytes are on disk before the list reads them.
        std::ofstream f(m_sRoot + "/SYSTEM/USERPOP2.DAT", std::ios::binary);
        f << sBytes;
    }
    ASSERT_TRUE(m_list.bLoadFile("USERPOP2.DAT", false));
    ASSERT_EQ(4, m_list.m_iCount);
    EXPECT_EQ(1, m_list.pEntry(1)->tKey.wKind());
    EXPECT_EQ(6488, m_list.pEntry(1)->tKey.wCode());
    EXPECT_EQ(112, m_list.pEntry(2)->tKey.wKind());
    // Saved back byte for byte; a new-style futures key has no 4-byte form.
    T_CommodityLocator fut;
    vSetRouteKey(fut.tKey, 1, 10, 1);
    std::vector<T_CommodityLocator> v;
    for (int i = 0; i < 4; ++i) v.push_back(*m_list.pEntry(i));
    // Placed second, the futures key must be skipped without disturbing its neighbours: five
    // locators go in and the four original records, 16 bytes, come out.
    v.insert(v.begin() + 1, fut);
    m_list.vSetLocators(v);
    ASSERT_TRUE(m_list.bSaveFile("USERPOP2.DAT"));
    EXPECT_EQ(sBytes, sReadFile(m_sRoot + "/SYSTEM/USERPOP2.DAT"));
    // The list's room cuts a longer file.
    C_StockList small;
    ASSERT_TRUE(small.bAlloc(2, 1));
    ASSERT_TRUE(small.bLoadFile("USERPOP2.DAT", false));
    EXPECT_EQ(2, small.m_iCount);
}

TEST_F(StockListTest, ADamagedOrUnwritableTrackingListLosesNothing) {
    std::filesystem::create_directories(m_sRoot + "/SYSTEM");
    // Five bytes are one whole record and a stray byte. The load rejects the file as a whole, so
    // not even the intact 1101 enters the list.
    const std::string sBad = sTaskListBytes({{0, 1101}}) + "x";
    {
        std::ofstream f(m_sRoot + "/SYSTEM/USERPOP2.DAT", std::ios::binary);
        f << sBad;
    }
    C_TraceCapture trace;
    EXPECT_FALSE(m_list.bLoadFile("USERPOP2.DAT", false));
    EXPECT_EQ(0, m_list.m_iCount);
    EXPECT_EQ(sBad, sReadFile(m_sRoot + "/SYSTEM/USERPOP2.DAT"));
    EXPECT_FALSE(m_list.bLoadFile("userpop2.dat", false)) << "the name is matched without case";
    // A write that cannot happen is reported and keeps the old file.
    std::filesystem::create_directories(m_sRoot + "/SYSTEM/USERPOP2.DAT.tmp");
    // A directory now occupies the .tmp name, so no file can be opened there for writing.
    EXPECT_FALSE(m_list.bSaveFile("USERPOP2.DAT"));
    EXPECT_EQ(sBad, sReadFile(m_sRoot + "/SYSTEM/USERPOP2.DAT"));
    const auto lines = trace.vLines();
    // The file name and the failure text must stand in the same line.
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [](const std::string& l) {
        return l.find("USERPOP2.DAT") != std::string::npos && l.find("寫入失敗") != std::string::npos;
    }));
}
