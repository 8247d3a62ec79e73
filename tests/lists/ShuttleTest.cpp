/*
 * Runs C_SHUTTLE against a fake kernel and a temporary data root, checking which list and current
 * commodity each list type gives and where a step lands. A test fills the maps of C_Kernels or
 * writes list files first, then drives the shuttle, because the shuttle reads both when a list is
 * loaded or stepped. The fixture installs its fakes through global setters before each test and
 * takes them out afterwards, so the shuttle objects live inside the test bodies. The stepping
 * tests add a helper that refills the active list, and they release the kind counts that a rebuilt
 * stock table leaves behind.
 */
#include "support/FakeFolderEnvironment.h"
#include "support/TempRootFolder.h"
#include "support/ListFileWriter.h"
#include "support/ListFixture.h"
#include "support/TraceCapture.h"
#include "support/MappingFixture.h"

#include "foundation/DataSet.h"
#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "foundation/ScreenSetting.h"
#include "lists/KindCounts.h"
#include "lists/Shuttle.h"
#include "lists/StockListServices.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <thread>

namespace {

// Sets only kind and code, so comparing with such a key also shows whether other key bytes or a
// market word were dropped on the way.
T_StockInfoKeys tShuttleStock(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

// One object serves both interfaces, so a list set in mKeys is seen the same way whichever service
// the shuttle asks. The answers come from public members that a test may change between two calls.
class C_Kernels : public I_StockListServices, public I_NavigatorServices {
public:
    // I_StockListServices
    bool bFindPresentKey(const std::string&, T_StockInfoKeys&) override { return false; }
    int32_t iCollectCommodities(std::vector<T_ListCommodity>& v) override {
        v.clear();
        return 0;
    }
    // operator[] adds an empty list for an unknown name. After this call bKernelKeys finds that
    // name too and returns true with no keys.
    void vKernelKeys(const char* psz, std::vector<T_StockInfoKeys>& v) override { v = mKeys[psz]; }
    bool bIsIndexFutures(const T_StockInfoKeys&) override { return false; }
    void vRegisterCommodityList(const std::vector<T_StockInfoKeys>&) override {}
    void vUnregisterCommodityList(const std::vector<T_StockInfoKeys>&) override {}
    // Futures come back for market 0 with mode 2. Any other pair empties v and returns false, as
    // an empty vFutures does.
    bool bCollectCommodities(uint8_t byMarket, int32_t iMode, std::vector<T_StockInfoKeys>& v) override {
        v = byMarket == 0 && iMode == 2 ? vFutures : std::vector<T_StockInfoKeys>();
        return !v.empty();
    }
    int32_t iFsStockItemOf(int32_t) override { return -1; }

    // I_NavigatorServices
    bool bKernelKeys(const std::string& s, const std::string& s1, const std::string&,
                     std::vector<T_StockInfoKeys>& v) override {
        // Recorded before the lookup, so a request for an unknown name shows up in vCalls as well.
        vCalls.push_back(s + "/" + s1);
        auto it = mKeys.find(s);
        // An unknown name fails and leaves v as it was, while a known name with an empty list
        // succeeds and empties v. The Hong Kong test depends on the second case.
        if (it == mKeys.end()) return false;
        v = it->second;
        return true;
    }
    // The key is ignored: whichever commodity asks, the answer is the 港股 list, and it is true even
    // when that list is empty.
    bool bKernelKeysForKey(const T_StockInfoKeys&, const std::string&, const std::string&,
                           std::vector<T_StockInfoKeys>& v) override {
        v = mKeys["港股"];
        return true;
    }
    // One name at a time counts as changed, and it stays changed on later calls until the test
    // sets sChanged anew.
    int32_t iKernelListChanged(const std::string& s) override { return sChanged == s ? 1 : 0; }
    int32_t iKernelListChangedForKey(const T_StockInfoKeys&) override { return iChangedForKey; }
    // Succeeds for unknown names too, with an empty list, unlike bKernelKeys.
    bool bKernelItems(const std::string& s, const std::string&, const std::string&, std::vector<T_IdText>& v) override {
        v = mItems[s];
        return true;
    }
    // Fails on purpose for each item, which lets the international test reach the case where the
    // reload by item gives nothing.
    bool bKernelItemsForItem(const T_IdText&, const std::string&, const std::string&, std::vector<T_IdText>& v) override {
        v.clear();
        return false;
    }
    // The text tells which map was asked for: nonzero gives DJI, zero gives GOLD. List types 29
    // and 30 are told apart by it.
    void vListIntlCodes(int32_t iMap, std::vector<T_IdText>& v) override {
        v = {T_IdText(0x1D0, iMap ? "DJI" : "GOLD")};
    }
    // A text without an entry leaves t untouched. Sector stepping uses this to meet a kind that
    // names no commodity.
    bool bCommodityKeyFromText(const std::string& s, T_StockInfoKeys& t) override {
        auto it = mTexts.find(s);
        if (it == mTexts.end()) return false;
        t = it->second;
        return true;
    }
    void vBuildIntlMarketMap(std::map<std::string, std::string>& m) override { m = mMarketMap; }
    bool bFindContractKey(const std::string& s, T_StockInfoKeys& t) override {
        auto it = mContracts.find(s);
        if (it == mContracts.end()) return false;
        t = it->second;
        return true;
    }
    std::map<std::string, T_StockInfoKeys> mContracts;
    bool bSectorKernelExists() override { return bSectors; }
    // Three groups yield four kinds in all. "tse01" differs from "TSE01" by case alone, which
    // gives the search by text two matches.
    bool bGetKindList(int32_t iGroup, std::vector<T_SectorKind>& v) override {
        v.clear();
        auto add = [&v](const char* a, const char* b) {
            T_SectorKind k;
            std::strncpy(k.szText, a, 15);
            std::strncpy(k.szText2, b, 15);
            v.push_back(k);
        };
        // The comma operator keeps both adds under the one condition.
        if (iGroup == 2) add("TSE01", "水泥"), add("TSE02", "食品");
        if (iGroup == 4) add("tse01", "其他");
        if (iGroup == 3) add("OTC01", "生技");
        return true;
    }

    std::map<std::string, std::vector<T_StockInfoKeys>> mKeys;
    std::map<std::string, std::vector<T_IdText>> mItems;
    std::vector<T_StockInfoKeys> vFutures;
    std::vector<std::string> vCalls;
    std::string sChanged;
    std::map<std::string, T_StockInfoKeys> mTexts;
    std::map<std::string, std::string> mMarketMap;
    int32_t iChangedForKey = 0;
    // Set to false, it plays a system without a sector kernel. Loading the kinds then has to leave
    // the old ones in place.
    bool bSectors = true;
};

// The fakes are members and are registered by plain pointer, so they must be unregistered while
// the fixture still exists.
class ShuttleTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        vSetFolderEnvironment(&m_env);
        // This static outlives a single test, so it is set back here instead of relying on what
        // the previous test left.
        C_FakeFolderEnvironment::s_iScreen = 0;
        vSetStockListServices(&m_k);
        vSetNavigatorServices(&m_k);
    }
    // Clears the three registrations in reverse order. The data root goes last, once no service is
    // installed any more.
    void TearDown() override {
        vSetNavigatorServices(nullptr);
        vSetStockListServices(nullptr);
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    // One file holds several named lists, the map's key being the list name. A failed ASSERT
    // leaves only this helper: the test is marked failed but its body runs on.
    void vWriteList(const std::string& sRel, const std::map<std::string, std::vector<T_StockInfoKeys>>& lists) {
        ASSERT_TRUE(bWriteListFile(sAt(sRel), lists));
    }
    C_ListFixture m_fix;
    C_FakeFolderEnvironment m_env;
    C_Kernels m_k;
};

TEST_F(ShuttleTest, InitSizesBothListsAndLoadsTheListedMarket) {
    C_SHUTTLE s;
    ASSERT_TRUE(s.bInit());
    for (const C_StockList& l : s.m_aLists) {
        // The sum is 61, well above the 4 entries loaded, so the room is sized for more than the
        // listed market. The 3, 21 and 2 match the OTC stocks, their index rows and the warrants
        // of the master-table test.
        EXPECT_EQ(l.m_iCapacity, 5 + 30 + 3 + 21 + 2);
        EXPECT_EQ(l.m_iCount, 4);
    }
    EXPECT_EQ(s.m_vSectorKinds.size(), 4u);
    EXPECT_STREQ(s.m_vSectorKinds[2].szText, "tse01");   // STKTYPE, TSEOTH, then OTCTYPE
    EXPECT_EQ(s.m_iScreenCode, 101);
    EXPECT_EQ(s.m_iCurStockIndex, -1);
}

TEST_F(ShuttleTest, TheListPositionIsSetOnlyInsideTheActiveList) {
    C_SHUTTLE s;
    ASSERT_TRUE(s.bInit());
    ASSERT_EQ(s.m_aLists[0].m_iCount, 4);
    // Shortened by hand so that the two lists have different limits: position 3 is accepted in the
    // first list and refused in the second.
    s.m_aLists[1].m_iCount = 2;
    struct T_Case {
        int32_t iActive, iPosition;
        int32_t iFirst, iSecond;  // the two lists' positions after the call
    } kCases[] = {
        {0, 3, 3, 1}, {0, 0, 0, 1}, {0, 4, 2, 1}, {0, -1, 2, 1},
        {1, 1, 2, 1}, {1, 0, 2, 0}, {1, 2, 2, 1}, {1, 3, 2, 1},
    };
    for (const T_Case& c : kCases) {
        s.m_iActiveList = c.iActive;
        // Both positions are put back for each case. A refused call must leave 2 and 1 standing,
        // and an accepted one may change the active list alone.
        s.m_aLists[0].m_iCurIndex = 2;
        s.m_aLists[1].m_iCurIndex = 1;
        s.vSetListPosition(c.iPosition);
        EXPECT_EQ(s.m_aLists[0].m_iCurIndex, c.iFirst) << c.iActive << " " << c.iPosition;
        EXPECT_EQ(s.m_aLists[1].m_iCurIndex, c.iSecond) << c.iActive << " " << c.iPosition;
    }
}

// The cases run in order on one shuttle, so each starts from the state the one before left. Types
// 0, 49 and -1 keep the loaded market and its position: entry 2 in code order, after 1101 and
// 1102, is 2303.
TEST_F(ShuttleTest, ListTypes) {
    vWriteList("SYSTEM/01/USERID.DAT", {{"USERSTK.DAT", {tShuttleStock(1, 6488), tShuttleStock(0, 1101)}}});
    vWriteList("SYSTEM/01/FS_ID.DAT", {{"FS_STK.DAT", {tShuttleStock(0, 2330)}}, {"FS_STK07.dat", {tShuttleStock(0, 1102)}}});
    vWriteList("SYSTEM/01/USERKIND.DAT", {{"KINDSTK.DAT", {tShuttleStock(1, 4128)}}});
    m_k.mKeys["興櫃"] = {tShuttleStock(0x70, 1), tShuttleStock(0x70, 2)};
    m_k.mItems["國際指數"] = {T_IdText(0x630, "NIKKEI"), T_IdText(0x630, "HSI")};
    m_k.vFutures = {tShuttleStock(3, 7)};
    C_SHUTTLE s;
    ASSERT_TRUE(s.bInit());
    s.rActive().m_iCurIndex = 2;
    struct T_Case {
        int32_t iType;
        int32_t iStored;
        const char* pszCur;   // code of the current commodity, "" for the empty one
        int32_t iCount;       // entries of the active list after it
    };
    const T_Case cases[] = {
        {0, 0, "2303", 4},  {49, 0, "2303", 4},  {-1, 0, "2303", 4},  {2, 2, "4128", 3},
        // A self-select list of plain stocks settles on type 5.
        {5, 5, "6488", 2},  {11, 5, "6488", 2}, {31, 5, "6488", 2}, {8, 8, "2330", 1},
        {17, 17, "2330", 1}, {33, 33, "4128", 1}, {1, 1, "1101", 4},  {12, 12, "1101", 4},
        {23, 23, "1101", 4}, {24, 24, "1101", 4}, {35, 35, "1101", 4}, {43, 43, "1101", 4},
        {47, 47, "1101", 4}, {48, 48, "1101", 4}, {3, 3, "03001P", 2}, {14, 14, "2330", 2},
        {46, 46, "", 1},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.iType);
        // The fake hands out futures for mode 2 only, so the mode has to be set before the type.
        // The one futures key then makes the single entry.
        if (c.iType == 46) {
            s.m_iFutMode = 2;
        }
        s.iSetListType(c.iType);
        EXPECT_EQ(s.rActive().m_iListType, c.iStored);
        EXPECT_EQ(s.rActive().m_iCount, c.iCount);
        EXPECT_EQ(s.m_CurStock.sGetCode(), c.pszCur);
        // Back to the first entry, 1101, which the run of types from 12 to 48 expects as the
        // current commodity while the four listed entries stay loaded.
        if (c.iType == 1) s.rActive().m_iCurIndex = 0;
    }
    // The key list and the id list were filled during the run above and outlast the later types.
    // NIKKEI is current because it is the first item of its kernel.
    EXPECT_EQ(s.m_KeyList.m_vKeys.size(), 2u);
    EXPECT_EQ(s.m_IdList.GetCurrent().sText, "NIKKEI");
    s.iSetListType(29);
    EXPECT_EQ(s.m_IdList.GetCurrent().sText, "DJI");
    s.iSetListType(30);
    EXPECT_EQ(s.m_IdList.GetCurrent().sText, "GOLD");

    // A potential-stock group, and a missing file that empties the list.
    s.m_iFsGroup = 7;
    s.iSetListType(8);
    EXPECT_EQ(s.m_CurStock.sGetCode(), "1102");
    std::filesystem::remove(sAt("SYSTEM/01/USERID.DAT"));
    s.iSetListType(5);
    EXPECT_EQ(s.rActive().m_iCount, 0);
    // With no entry to take, the current commodity is emptied as well: row -1 and a default key,
    // not the 1102 of the previous type.
    EXPECT_EQ(s.m_CurStock.iRow, -1);
    EXPECT_TRUE(s.m_CurStock.tKey == T_StockInfoKeys());
}

TEST_F(ShuttleTest, HongKongListWithoutKeysKeepsTheKeyListsKey) {
    C_SHUTTLE s;
    ASSERT_TRUE(s.bInit());
    const T_StockInfoKeys before = tShuttleStock(0x48, 700);
    s.m_KeyList.m_tCurKey = before;
    // The name exists but has no keys, so the request succeeds with nothing in it. The key already
    // current in the key list must then survive and become the current commodity.
    m_k.mKeys["港股"] = {};
    s.iSetListType(20);
    EXPECT_EQ(s.m_sCategory, "非指數");
    EXPECT_TRUE(s.m_KeyList.m_tCurKey == before);
    EXPECT_TRUE(s.m_CurStock.tKey == before);
    m_k.mKeys["港股"] = {tShuttleStock(0x48, 5), tShuttleStock(0x48, 6)};
    s.iSetListType(21);
    EXPECT_EQ(s.m_sCategory, "指數類");
    EXPECT_TRUE(s.m_CurStock.tKey == tShuttleStock(0x48, 5));
    EXPECT_EQ(m_k.vCalls.back(), "港股/指數類");
}

TEST_F(ShuttleTest, FsListNamesArePerThread) {
    C_SHUTTLE s;
    // Zero and negative groups use the plain name, a positive one is written with two digits: 7
    // gives FS_STK07.dat.
    for (auto [g, psz] : std::vector<std::pair<int, const char*>>{{0, "FS_STK.DAT"}, {7, "FS_STK07.dat"}, {-3, "FS_STK.DAT"}}) {
        s.m_iFsGroup = g;
        EXPECT_STREQ(s.szGetFsListName(), psz);
    }
    s.m_iFsGroup = 3;
    // This pointer is held across the other thread's call. Its text must still read FS_STK03.dat
    // afterwards, which a buffer shared by all threads would not give.
    const char* pMine = s.szGetFsListName();
    const char* pOther = nullptr;
    std::string sOther;
    std::thread([&] {
        C_SHUTTLE t;
        t.m_iFsGroup = 9;
        pOther = t.szGetFsListName();
        // The text is copied inside the thread because a per-thread buffer ends with its thread.
        // After the join, pOther is compared as an address and not read.
        sOther = pOther;
    }).join();
    EXPECT_NE(pMine, pOther);
    EXPECT_STREQ(pMine, "FS_STK03.dat");
    EXPECT_EQ(sOther, "FS_STK09.dat");
}

TEST_F(ShuttleTest, SectorKindsByTextTheLastMatchWins) {
    C_SHUTTLE s;
    s.vLoadSectorKinds();
    s.vSelectNamedList("TSE01");
    // Index 0 matches as well, but the search goes on to the end and ignores case, so index 2
    // stays. An unknown or null text changes nothing.
    EXPECT_EQ(s.m_iSectorIndex, 2);   // "TSE01" and "tse01"
    s.vSelectNamedList("NONE");
    EXPECT_EQ(s.m_iSectorIndex, 2);
    s.vSelectNamedList(nullptr);
    EXPECT_EQ(s.m_iSectorIndex, 2);
    s.vSetSectorMode(1);
    EXPECT_EQ(s.m_iSectorIndex, 2);
    // Leaving sector mode resets the index, while entering it keeps the index.
    s.vSetSectorMode(0);
    EXPECT_EQ(s.m_iSectorIndex, 0);
    m_k.bSectors = false;
    s.m_iSectorIndex = 3;
    s.vLoadSectorKinds();
    EXPECT_EQ(s.m_iSectorIndex, 3);
    EXPECT_EQ(s.m_vSectorKinds.size(), 4u);
}

TEST_F(ShuttleTest, CurrentCommodityAndIdTransitions) {
    C_SHUTTLE s;
    ASSERT_TRUE(s.bInit());
    // A commodity missing from the stock table still becomes current: the key is kept and row -1
    // marks that it has no row.
    s.iSetCurStock(0x70, 1234);
    EXPECT_EQ(s.m_CurStock.iRow, -1);
    EXPECT_EQ(s.m_CurStock.tKey.wCode(), 1234);
    EXPECT_EQ(s.iSetCurStock(0, 2330), 0);
    EXPECT_EQ(s.m_CurStock.iRow, 2);
    EXPECT_TRUE(s.m_KeyList.m_tCurKey == tShuttleStock(0, 2330));

    s.vSetCurId(T_IdText(0x630, "HSI"));
    EXPECT_EQ(s.m_bIdCurrent, 1);
    // Taking the commodity from the list does not end the id's turn. Setting a stock key below
    // does, and a link id is stored without touching the flag.
    s.iSetCurFromList();
    EXPECT_EQ(s.m_bIdCurrent, 1);   // unchanged
    T_CommodityLocator t;
    t.vSetKindCode(1, 6488);
    s.iSetCurStockKey(t);
    EXPECT_EQ(s.m_bIdCurrent, 0);
    EXPECT_EQ(s.m_CurStock.sGetCode(), "6488");
    s.vSetLinkId(T_IdText(1, "L"));
    EXPECT_EQ(s.GetLinkId().sText, "L");
    EXPECT_EQ(s.m_bIdCurrent, 0);

    // A dynamic key comes with id word 0 and its market word.
    T_CommodityLocator dyn;
    vSetRouteKey(dyn.tKey, 3, 9, 0);
    dyn.tKey.vSetMarket(0x1234);
    // A row that must not be kept: for a dynamic key the row becomes 0, and the market word is
    // both returned and stored.
    dyn.iRow = 77;
    EXPECT_EQ(s.iSetCurStockKey(dyn), 0x1234);
    EXPECT_EQ(s.m_CurStock.iRow, 0);
    EXPECT_EQ(s.m_wMarketWord, 0x1234);
}

TEST_F(ShuttleTest, ListKeysKeepOnlyCodeAndKindAndCopiesAreDeep) {
    C_SHUTTLE s;
    ASSERT_TRUE(s.bInit());
    T_StockInfoKeys k = tShuttleStock(0, 2330);
    // These extras must be gone from the list entry, which is compared below with a key of kind
    // and code alone. The row is looked up afresh: 2 for 2330, and -1 for the 0x70 key, which
    // stays in the list all the same.
    k.abyKey[7] = 9;
    k.vSetMarket(5);
    s.iSetListKeys({k, tShuttleStock(0x70, 3)});
    ASSERT_EQ(s.rActive().m_iCount, 2);
    EXPECT_TRUE(s.rActive().pEntry(0)->tKey == tShuttleStock(0, 2330));
    EXPECT_EQ(s.rActive().pEntry(0)->iRow, 2);
    EXPECT_EQ(s.rActive().pEntry(1)->iRow, -1);

    s.m_KeyList.m_vKeys = {tShuttleStock(0x48, 1)};
    s.m_IdList.m_vItems = {T_IdText(1, "A")};
    // Copied before the source is cleared. Entries, keys and items must survive in the copy, and
    // the entry array must be its own.
    C_SHUTTLE c(s);
    s.rActive().vClear();
    s.m_KeyList.m_vKeys.clear();
    s.m_IdList.m_vItems.clear();
    EXPECT_EQ(c.rActive().m_iCount, 2);
    EXPECT_NE(c.m_aLists[0].m_pEntries.get(), s.m_aLists[0].m_pEntries.get());
    EXPECT_EQ(c.m_aLists[1].m_iCount, 4);
    EXPECT_EQ(c.m_KeyList.m_vKeys.size(), 1u);
    EXPECT_EQ(c.m_IdList.m_vItems.size(), 1u);
}

TEST_F(ShuttleTest, KeyListReloadsWhenTheKernelChanged) {
    C_SHUTTLE s;
    m_k.mKeys["興櫃"] = {tShuttleStock(0x70, 1)};
    s.m_KeyList.vLoad("興櫃", "", "");
    // The kernel now has two keys, but the key list goes on giving its loaded one until the kernel
    // reports a change for that name.
    m_k.mKeys["興櫃"] = {tShuttleStock(0x70, 1), tShuttleStock(0x70, 2)};
    std::vector<T_StockInfoKeys> v;
    s.m_KeyList.m_tCurKey = T_StockInfoKeys();
    s.m_KeyList.vGetKeys(v);
    EXPECT_EQ(v.size(), 1u);
    m_k.sChanged = "興櫃";
    s.m_KeyList.vGetKeys(v);
    EXPECT_EQ(v.size(), 2u);
    const T_StockInfoKeys range[] = {tShuttleStock(0x48, 1), tShuttleStock(0x48, 2)};
    // The range is half open, and its first key becomes current. An empty range clears the keys
    // but leaves the current key as it was.
    s.vSetKeyListKeys(range, range + 2);
    EXPECT_TRUE(s.m_KeyList.m_tCurKey == tShuttleStock(0x48, 1));
    s.vSetKeyListKeys(range, range);
    EXPECT_TRUE(s.m_KeyList.m_vKeys.empty());
    EXPECT_TRUE(s.m_KeyList.m_tCurKey == tShuttleStock(0x48, 1));
}

TEST_F(ShuttleTest, ResetRewritesSettingDatOnlyWhenReadable) {
    // A replaced file has another inode than the one it replaces, so a rewrite shows even when the
    // content is the same.
    auto inode = [this](const char* psz) {
        struct stat st {};
        ::stat(sAt(psz).c_str(), &st);
        return st.st_ino;
    };
    // These bytes cannot be loaded as a setting, so constructing a shuttle must leave them exactly
    // as they are.
    vWrite("SYSTEM/01/SETTING.DAT", "damaged");
    { C_SHUTTLE s; }
    EXPECT_EQ(sRead("SYSTEM/01/SETTING.DAT"), "damaged");
    C_DataSet set;
    C_DataSetTableRef(set.pTable("Master")).bAddInt32Column("x");
    ASSERT_TRUE(C_ScreenSetting::bSaveSetting(set));
    const auto iBefore = inode("SYSTEM/01/SETTING.DAT");
    { C_SHUTTLE s; }
    EXPECT_NE(inode("SYSTEM/01/SETTING.DAT"), iBefore);
    C_DataSet back;
    ASSERT_TRUE(C_ScreenSetting::bLoadSetting(back));
    EXPECT_TRUE(back.bHasTable("Master"));
}

// ---- stepping

class ShuttleStepTest : public ShuttleTest {
protected:
    // Rebuilding the stock table leaves kind counts in a global that the next test would find.
    // Tests that never rebuilt it may get null here.
    void TearDown() override {
        if (T_KindCounts* p = pGetKindCounts()) p->vDelete();
        ShuttleTest::TearDown();
    }
    // The active list made of codes of kind 0, the current one at entry 0.
    void vList(C_SHUTTLE& s, const std::vector<uint16_t>& codes) {
        std::vector<T_StockInfoKeys> v;
        for (uint16_t c : codes) v.push_back(tShuttleStock(0, c));
        // The order matters: fill the list, put the position on entry 0, then copy that entry to
        // the current commodity. Without the last call the step would start from the commodity of
        // the previous case.
        s.iSetListKeys(v);
        s.rActive().m_iCurIndex = 0;
        s.iSetCurFromList();
    }
};

TEST_F(ShuttleStepTest, StepsWrapBothWays) {
    C_SHUTTLE s;
    ASSERT_TRUE(s.bInit());
    struct T_Case {
        int32_t iStep;
        int32_t iEntry;
    };
    // From entry 0 of five, -1 lands on 4, 7 on 7 mod 5 = 2, and -6 goes once around and one
    // further back, to 4.
    for (const T_Case& c : {T_Case{-1, 4}, T_Case{1, 1}, T_Case{7, 2}, T_Case{-6, 4}}) {
        SCOPED_TRACE(c.iStep);
        vList(s, {1101, 1102, 2330, 2303, 1216});
        EXPECT_EQ(s.iNextStockInfo(c.iStep, 0), 1);
        EXPECT_TRUE(s.m_CurStock.tKey == s.rActive().pEntry(c.iEntry)->tKey);
    }
    // Through the remembered position, whatever the current commodity is.
    vList(s, {1101, 1102, 2330, 2303, 1216});
    // With this flag set the step counts from the remembered index, 3 to 4, although the current
    // commodity is still entry 0.
    s.m_iViaCQ = 1;
    s.m_iCurStockIndex = 3;
    EXPECT_EQ(s.iNextStockInfo(1, 0), 1);
    EXPECT_EQ(s.m_iCurStockIndex, 4);
    EXPECT_TRUE(s.m_CurStock.tKey == tShuttleStock(0, 1216));
}

TEST_F(ShuttleStepTest, EmptyListsAndSectionsHaveNoTarget) {
    C_SHUTTLE s;
    s.vSetSectorMode(1);
    EXPECT_EQ(s.iNextStockInfo(1, 0), 0);   // no sector kinds
    s.vLoadSectorKinds();
    // TSE02 is the only kind that names a commodity, so stepping from index 0 to 1 succeeds and
    // the next step does not.
    m_k.mTexts["TSE02"] = tShuttleStock(0, 2330);
    EXPECT_EQ(s.iNextStockInfo(1, 0), 1);
    EXPECT_EQ(s.m_iSectorIndex, 1);
    EXPECT_TRUE(s.m_CurStock.tKey == tShuttleStock(0, 2330));
    EXPECT_EQ(s.iNextStockInfo(1, 0), 0);   // "tse01" names no commodity; the index moved
    EXPECT_EQ(s.m_iSectorIndex, 2);
    s.vSetSectorMode(0);
    s.iSetCurStock(0, 0);
    EXPECT_EQ(s.iNextStockInfo(1, 0), 0);   // code word 0, no list
}

TEST_F(ShuttleStepTest, AStockOutsideAUserListStepsInItsMarket) {
    vWriteList("SYSTEM/01/USERID.DAT", {{"USERSTK.DAT", {tShuttleStock(1, 6488)}}});
    C_SHUTTLE s;
    ASSERT_TRUE(s.bInit());
    s.iSetListType(5);
    // 1102 is not in the user list, which holds 6488 alone. The step therefore makes the listed
    // market the active list, type 1, and moves on from 1102 there.
    s.iSetCurStock(0, 1102);
    EXPECT_EQ(s.iNextStockInfo(1, 0), 1);
    EXPECT_EQ(s.rActive().m_iListType, 1);
    EXPECT_EQ(s.m_CurStock.sGetCode(), "2303");   // the listed market in code order
}

TEST_F(ShuttleStepTest, MasterTableSectionsWithAndWithoutIndexRows) {
    // The steps below go through the stock table, so it is built before the shuttle is used.
    ASSERT_EQ(bRebuildStockTable(), 1);
    C_SHUTTLE s;
    ASSERT_TRUE(s.bInit());
    s.iSetListType(1);
    vList(s, {1101});   // type 1, but 2330 is not in it
    s.iSetCurStock(0, 2330);
    EXPECT_EQ(s.iNextStockInfo(3, 0), 1);
    EXPECT_TRUE(s.m_CurStock.tKey == tShuttleStock(0, 1101));   // (2 + 3) mod 5
    s.iSetCurStock(0, 2330);
    // With index rows the section goes on behind its five stocks, so 2 + 3 = 5 is the first index
    // row and no longer wraps to 1101. One step back from it is row 4, 1216.
    EXPECT_EQ(s.iNextStockInfo(3, 1), 1);
    EXPECT_TRUE(s.m_CurStock.tKey == tShuttleStock(0, 0xFFE0));   // the first index row
    s.iSetCurStock(0, 0xFFE0);
    EXPECT_EQ(s.iNextStockInfo(-1, 1), 1);
    EXPECT_TRUE(s.m_CurStock.tKey == tShuttleStock(0, 1216));
    s.iSetCurStock(0, 4321);   // in no table
    EXPECT_EQ(s.iNextStockInfo(1, 0), 0);
}

TEST_F(ShuttleStepTest, MasterTableSectionsBehindTheOtcIndexRows) {
    // OTC stocks 6488, 4128, 5483 with their 21 index rows, then the warrants
    // 3001, 3002: each section steps within itself. The market's own list
    // is active but holds neither, so the step goes through the table.
    ASSERT_EQ(bRebuildStockTable(), 1);
    C_SHUTTLE s;
    ASSERT_TRUE(s.bInit());
    struct T_Case {
        const char* pszWhat;
        uint16_t wKind, wCode;
        int32_t iStep, iWithIndexRows;
        T_StockInfoKeys tTarget;
    };
    // Without index rows the last OTC stock wraps to the first, with them it runs on into 0xFFB0.
    // The index rows follow the order of the table, not consecutive codes: 0xFFEB comes after
    // 0xFFB0.
    const T_Case cases[] = {
        {"warrant forward", 2, 3001, 1, 0, tShuttleStock(2, 3002)},
        {"warrant wraps", 2, 3002, 1, 1, tShuttleStock(2, 3001)},
        {"warrant back", 2, 3002, -1, 0, tShuttleStock(2, 3001)},
        {"OTC stocks only", 1, 5483, 1, 0, tShuttleStock(1, 6488)},
        {"OTC stock into the index rows", 1, 5483, 1, 1, tShuttleStock(1, 0xFFB0)},
        {"OTC back to the last index row", 1, 6488, -1, 1, tShuttleStock(1, 0xFFFE)},
        {"OTC index rows in order", 1, 0xFFB0, 1, 1, tShuttleStock(1, 0xFFEB)},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszWhat);
        // Kind 1 takes list type 2 and kind 2 type 3. The list is then refilled with 1101 alone,
        // which keeps the type but hides the current commodity from the list.
        s.iSetListType(c.wKind + 1);
        vList(s, {1101});
        s.iSetCurStock(c.wKind, c.wCode);
        EXPECT_EQ(s.iNextStockInfo(c.iStep, c.iWithIndexRows), 1);
        EXPECT_TRUE(s.m_CurStock.tKey == c.tTarget) << s.m_CurStock.tKey.wKind() << "/" << s.m_CurStock.tKey.wCode();
    }
}

TEST_F(ShuttleStepTest, IndexFuturesWrapFromTheFirstToTheLast) {
    T_StockInfoKeys a, b, c;
    vSetRouteKey(a, 3, 1, 1);
    vSetRouteKey(b, 3, 1, 2);
    vSetRouteKey(c, 3, 1, 3);
    // The three keys wrap as a ring: -1 from a is c, -2 from c is a, and 4 from a is 4 mod 3 = 1,
    // which is b. A futures key outside the list has no target.
    m_k.mKeys["台指"] = {a, b, c};
    C_SHUTTLE s;
    T_CommodityLocator t;
    t.tKey = a;
    s.iSetCurStockKey(t);
    EXPECT_EQ(s.iNextStockInfo(-1, 0), 1);
    EXPECT_TRUE(s.m_CurStock.tKey == c);
    EXPECT_EQ(s.iNextStockInfo(-2, 0), 1);   // c back by two: a
    EXPECT_TRUE(s.m_CurStock.tKey == a);
    EXPECT_EQ(s.iNextStockInfo(4, 0), 1);
    EXPECT_TRUE(s.m_CurStock.tKey == b);
    T_CommodityLocator o;
    vSetRouteKey(o.tKey, 3, 9, 9);
    s.iSetCurStockKey(o);
    EXPECT_EQ(s.iNextStockInfo(1, 0), 0);
}

TEST_F(ShuttleStepTest, KeyListStepsBackForAnyOtherStep) {
    const T_StockInfoKeys k1 = tShuttleStock(0x48, 1), k2 = tShuttleStock(0x48, 2), k3 = tShuttleStock(0x48, 3);
    m_k.mKeys["港股"] = {k1, k2, k3};
    C_SHUTTLE s;
    s.vSetKeyListKeys(&m_k.mKeys["港股"][0], &m_k.mKeys["港股"][0] + 3);
    // Only the step 1 goes forward here. 0 and -5 count as one step back, just like -1, so each
    // goes from the first key round to k3.
    for (int32_t iStep : {0, -5, -1}) {
        SCOPED_TRACE(iStep);
        s.m_KeyList.m_tCurKey = k1;
        EXPECT_TRUE(s.bNextKeyListItem(iStep));
        EXPECT_TRUE(s.m_CurStock.tKey == k3);
        EXPECT_TRUE(s.m_KeyList.m_tCurKey == k3);
    }
    EXPECT_TRUE(s.bNextKeyListItem(1));
    EXPECT_TRUE(s.m_CurStock.tKey == k1);
    // A market word sends the general step here.
    T_CommodityLocator t;
    t.tKey = k1;
    t.tKey.vSetMarket(278);
    m_k.mKeys["港股"] = {k1, t.tKey};
    // Emptied so that the step has to fetch the keys again. The current key is the second of the
    // two fetched, and one step forward wraps to k1.
    s.m_KeyList.m_vKeys.clear();
    s.iSetCurStockKey(t);
    EXPECT_EQ(s.iNextStockInfo(1, 0), 1);
    EXPECT_TRUE(s.m_CurStock.tKey == k1);
    EXPECT_EQ(s.m_sCategory, "");
    T_StockInfoKeys gone = tShuttleStock(0x48, 9);
    // The key is in no list and the kernel has none to offer, so there is nothing to step to.
    s.m_KeyList.m_tCurKey = gone;
    m_k.mKeys["港股"] = {};
    EXPECT_FALSE(s.bNextKeyListItem(1));
}

TEST_F(ShuttleStepTest, InternationalItemsFollowTheMappingOrder) {
    C_TraceCapture trace;
    ASSERT_TRUE(trace.bListening());
    m_k.mItems["國際指數"] = {T_IdText(0x630, "DJI"), T_IdText(0x630, "NIKKEI"), T_IdText(0x630, "HSI")};
    m_k.mItems["國際外匯"] = {T_IdText(0x400, "USD")};
    C_DataSet set;
    // The order mixes items of two kernels and leaves out NIKKEI. From HSI the step crosses to
    // USD, then DJI, and wraps to HSI; a step of 0 stays there.
    vAddStringTable(set, "技術分析Ctrl_R順序表", {"SYMBOL_ID"}, {{"HSI"}, {"USD"}, {"DJI"}});
    vWriteMappingFile(sAt("Mapping.TBL"), set);
    C_SHUTTLE s;
    s.vSetCurId(T_IdText(0x630, "HSI"));
    EXPECT_EQ(s.iLoadIntlList(1), 1);
    EXPECT_EQ(s.GetCurId().sText, "USD");
    EXPECT_EQ(s.iLoadIntlList(1), 1);
    EXPECT_EQ(s.GetCurId().sText, "DJI");
    EXPECT_EQ(s.iLoadIntlList(1), 1);
    EXPECT_EQ(s.GetCurId().sText, "HSI");
    EXPECT_EQ(s.iLoadIntlList(0), 1);
    EXPECT_EQ(s.GetCurId().sText, "HSI");

    // Not in the order table: the kernel's own order, and without the file the trace.
    std::filesystem::remove(sAt("Mapping.TBL"));
    s.vSetCurId(T_IdText(0x630, "NIKKEI"));
    EXPECT_EQ(s.iLoadIntlList(-1), 0);   // the fallback reload by item finds no kernel here
    EXPECT_TRUE(trace.bWaitForLine("找不到Mapping.TBL"));

    // The international market map: ordered by market tag and item text.
    m_k.mMarketMap = {{"464,AAPL;US", "NAS"}, {"464,7203", "JPX"}, {"464,IBM", "NYS"}, {"bad", "X"}};
    s.vSetCurId(T_IdText(464, "7203"));
    EXPECT_EQ(s.iLoadIntlList(1), 1);
    EXPECT_EQ(s.GetCurId().sText, "AAPL;US");
    EXPECT_EQ(s.iLoadIntlList(1), 1);
    EXPECT_EQ(s.GetCurId().sText, "IBM");
    EXPECT_EQ(s.iLoadIntlList(1), 1);
    EXPECT_EQ(s.GetCurId().sText, "7203");
}

}  // namespace
