// The newly-traded-stock store: the volume and rise conditions, the
// universes, the rings of 80, one message per trade, the conditions file
// with its repairs and the first ring's file.
#include "support/FakeNameDirectory.h"
#include "foundation/AppFolders.h"
#include "foundation/Channel.h"
#include "platform/WinPath.h"
#include "screens/quote/NewTradeRegistry.h"
#include "support/TempRootFolder.h"
#include "support/FakeFolderEnvironment.h"
#include "support/ListFileWriter.h"
#include "support/ListFixture.h"
#include "lists/KindCounts.h"
#include "lists/StockListServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

// Feeds trades to a C_NewTradeRegistry and checks what it takes, keeps, announces and stores. The
// first fixture uses hand-made records with a faked name directory and faked lists, while the
// second reads list files from a temporary folder and records the push registrations. The usual
// path is bInit, then the condition fields set directly on the registry, then vRegisterScreen,
// then iCheckNewTrade, whose result is 1 for a taken trade and 0 for a refused one. What a trade
// did is read from m_vStates, vGetRecord, the channel or the files. Reload checks use a second
// registry, so their values can come only from disk.
std::string sNativeSystemFile(const std::string& s) { return N_Platform::sNativePath(sSystemFile(s)); }

// Answers by window and ignores the file name except to log it in m_vAsked, which is how a test
// tells a new read from a remembered list.
class C_FakeLists : public I_NewTradeWindowLists {
public:
    std::set<uint32_t> sListOf(int32_t iWindow, const std::string& sFile) override {
        m_vAsked.push_back(sFile);
        // A window without an entry gets an empty set from operator[], so its screen takes nothing
        // in a list universe.
        return m_mLists[iWindow];
    }
    // Each key holds the kind in the upper 16 bits and the code in the lower: kind 1, code 6488 is
    // 65536 + 6488 = 72024.
    std::map<int32_t, std::set<uint32_t>> m_mLists;
    std::vector<std::string> m_vAsked;
};

// The four names added in SetUp are the known commodities of these tests: two of kind 0, one of
// kind 1 and one of kind 2. A trade in another code is refused, whatever its volume.
class NewTradeRegistryTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        // An ofstream creates no folders, so the system folder must exist before a test writes its
        // files there; "x" serves only to obtain the path.
        std::filesystem::create_directories(std::filesystem::path(sNativeSystemFile("x")).parent_path());
        m_names.vAdd(0, 1101, "1101", "台泥");
        m_names.vAdd(0, 2330, "2330", "台積電");
        m_names.vAdd(1, 6488, "6488", "環球晶");
        m_names.vAdd(2, 3001, "030001", "權證");
    }
    void TearDown() override {
        vRemoveRoot();
    }
    static T_NewTradeRecord tTrade(int16_t nKind, uint16_t wCode, int32_t iVolume, int32_t iReference,
                                   int32_t iPrice) {
        T_NewTradeRecord r;
        r.nKind = nKind;
        r.wCode = wCode;
        r.vSetAt(T_NewTradeRecord::kVolume, iVolume);
        r.vSetAt(T_NewTradeRecord::kReference, iReference);
        r.vSetAt(T_NewTradeRecord::kPrice, iPrice);
        // iCheckNewTrade refuses a record whose pending field is 0, so each trade built here
        // starts with 1.
        r.vSetAt16(T_NewTradeRecord::kPending, 1);
        r.dwTime = 93000;
        return r;
    }
    // The loop runs to m_nScreens, so call it after bInit. Calling it again also makes the
    // registry read its lists anew.
    void vShowAll(C_NewTradeRegistry& s) {
        for (int i = 0; i < s.m_nScreens; ++i) s.vRegisterScreen(i, true);
    }
    C_FakeNameDirectory m_names;
};

TEST_F(NewTradeRegistryTest, WithoutAConfigFileTheDefaultsHold) {
    C_NewTradeRegistry s;
    ASSERT_TRUE(s.bInit(2));
    EXPECT_EQ(0, s.m_nUniverse);
    EXPECT_EQ(0, s.m_nCondition);
    EXPECT_EQ(1, s.m_nVolume);
    EXPECT_EQ(0, s.m_nRise);
    // Head -1 marks an empty ring; the first trade then goes to slot 0.
    EXPECT_EQ(-1, s.m_vStates[0].nHead);
}

TEST_F(NewTradeRegistryTest, TheConfigFileIsRepairedAndWrittenBack) {
    {
        // The file holds four 16-bit values (universe, condition, volume, rise) and a 32-bit
        // sector, 12 bytes in all. The first four are out of range and come back as 0, 0, 1 and 0;
        // the sector 3 is kept.
        const int16_t a[4] = {9, 7, 20000, -5};
        const int32_t iSector = 3;
        std::ofstream f(sNativeSystemFile("NEWTRADE.CFG"), std::ios::binary);
        f.write(reinterpret_cast<const char*>(a), 8);
        f.write(reinterpret_cast<const char*>(&iSector), 4);
    }
    C_NewTradeRegistry s;
    ASSERT_TRUE(s.bReadConfig());
    EXPECT_EQ(0, s.m_nUniverse);
    EXPECT_EQ(0, s.m_nCondition);
    EXPECT_EQ(1, s.m_nVolume);
    EXPECT_EQ(0, s.m_nRise);
    EXPECT_EQ(3, s.m_iSector);
    s.m_nCondition = 2;
    s.m_nVolume = 50;
    s.m_nRise = 350;
    s.vWriteConfig();
    EXPECT_EQ(12u, std::filesystem::file_size(sNativeSystemFile("NEWTRADE.CFG")));
    C_NewTradeRegistry t;
    ASSERT_TRUE(t.bReadConfig());
    EXPECT_EQ(2, t.m_nCondition);
    EXPECT_EQ(50, t.m_nVolume);
    EXPECT_EQ(350, t.m_nRise);
}

TEST_F(NewTradeRegistryTest, TheRiseIsInHundredthsOfAPercentAndNeedsAReference) {
    C_NewTradeRegistry s;
    s.bInit(1);
    vShowAll(s);
    s.m_nCondition = 1;
    s.m_nRise = 350;
    // (10350 - 10000) * 10000 / 10000 = 350, which just meets the limit; at 351 the same trade is
    // refused.
    EXPECT_EQ(1, s.iCheckNewTrade(tTrade(0, 1101, 1, 10000, 10350)));
    s.m_nRise = 351;
    EXPECT_EQ(0, s.iCheckNewTrade(tTrade(0, 1101, 1, 10000, 10350)));
    s.m_nRise = 0;
    // With reference 0 there is no rise to compute, so even a limit of 0 lets nothing through.
    EXPECT_EQ(0, s.iCheckNewTrade(tTrade(0, 1101, 1, 0, 10350)));
    s.m_nCondition = 0;
    s.m_nVolume = 10;
    // Condition 0 looks at the volume, and the limit itself counts: 9 is refused and 10 taken,
    // though the price has not moved.
    EXPECT_EQ(0, s.iCheckNewTrade(tTrade(0, 1101, 9, 10000, 10000)));
    EXPECT_EQ(1, s.iCheckNewTrade(tTrade(0, 1101, 10, 10000, 10000)));
    // Not a fresh trade, not a known commodity.
    T_NewTradeRecord r = tTrade(0, 1101, 10, 10000, 10000);
    // The record equals the one just taken except for this field, so the refusal can come only
    // from it.
    r.vSetAt16(T_NewTradeRecord::kPending, 0);
    EXPECT_EQ(0, s.iCheckNewTrade(r));
    EXPECT_EQ(0, s.iCheckNewTrade(tTrade(0, 4242, 10, 10000, 10000)));
}

TEST_F(NewTradeRegistryTest, UniversesChooseTheScreensThatTakeATrade) {
    C_NewTradeRegistry s;
    C_FakeLists lists;
    // Set before any screen registers, so that every list the registry asks for comes from the
    // fake.
    s.m_pLists = &lists;
    s.bInit(2);
    vShowAll(s);
    // 0: no warrants.
    EXPECT_EQ(0, s.iCheckNewTrade(tTrade(2, 3001, 5, 100, 100)));
    s.m_nUniverse = 3;
    EXPECT_EQ(1, s.iCheckNewTrade(tTrade(2, 3001, 5, 100, 100)));
    // 1: each screen's own self-select list.
    s.m_nUniverse = 1;
    lists.m_mLists[1] = {6488u | 1u << 16};
    const int16_t h0 = s.m_vStates[0].nHead, h1 = s.m_vStates[1].nHead;
    // No screen registered after the universe changed, so iCheckNewTrade itself has to fetch the
    // lists. One matching screen is enough for a result of 1.
    EXPECT_EQ(1, s.iCheckNewTrade(tTrade(1, 6488, 5, 100, 100)));
    EXPECT_EQ(h0, s.m_vStates[0].nHead);
    EXPECT_EQ(h1 + 1, s.m_vStates[1].nHead);
    EXPECT_EQ("USERSTK.DAT", lists.m_vAsked.back());
    // The lists are read once, not for every trade, until a screen registers again.
    const size_t uAsked = lists.m_vAsked.size();
    EXPECT_EQ(1, s.iCheckNewTrade(tTrade(1, 6488, 5, 100, 100)));
    EXPECT_EQ(uAsked, lists.m_vAsked.size());
    s.m_nUniverse = 4;
    vShowAll(s);
    // Window 1 still holds only 6488 under either file name, so 2330 is refused on both screens.
    EXPECT_EQ(0, s.iCheckNewTrade(tTrade(0, 2330, 5, 100, 100)));
    EXPECT_EQ("FS_STK.DAT", lists.m_vAsked.back());
}

TEST_F(NewTradeRegistryTest, TheRingKeepsTheLast80AndOneMessageGoesOutPerTrade) {
    C_NewTradeRegistry s;
    s.bInit(2);
    N_System::N_Channel::C_Channel in;
    // The listener is opened before the first trade so that all the messages are there to count.
    in.iOpenListener(C_NewTradeRegistry::kChannel);
    vShowAll(s);
    // The volume numbers the trades from 1 to 81, so a slot's volume tells which trade it holds.
    for (int i = 0; i < 81; ++i) ASSERT_EQ(1, s.iCheckNewTrade(tTrade(0, i % 2 ? 1101 : 2330, 1 + i, 100, 100)));
    // The head runs from -1 to 79 over 80 trades, then wraps to 0, where volume 81 replaces volume
    // 1.
    EXPECT_EQ(0, s.m_vStates[0].nHead) << "the 81st trade took the oldest slot";
    T_NewTradeRecord r;
    s.vGetRecord(0, 0, r);
    EXPECT_EQ(81, r.iAt(T_NewTradeRecord::kVolume));
    int n = 0;
    while (in.bHasMessage()) {
        // A message is four bytes longer than the 84 bytes a record takes in the trades file.
        EXPECT_EQ(88, in.iFrontSize());
        in.vPopFront();
        ++n;
    }
    // Two screens are shown, yet the count is 81 and not 162: messages go by trade, not by screen.
    EXPECT_EQ(81, n);
    EXPECT_TRUE(s.m_bChanged.load());
}

TEST_F(NewTradeRegistryTest, TheFirstRingSurvivesInItsFileOldestFirst) {
    {
        C_NewTradeRegistry s;
        s.bInit(1);
        vShowAll(s);
        // After 85 trades slots 0-4 hold volumes 81-85 and slots 5-79 hold 6-80, so the save has
        // to start at slot 5 to write the oldest first.
        for (int i = 0; i < 85; ++i) s.iCheckNewTrade(tTrade(0, 1101, 1 + i, 100, 100));
        s.vSaveTrades();
    }
    EXPECT_EQ(80u * 84u, std::filesystem::file_size(sNativeSystemFile("NEWTRADE.DAT")));
    C_NewTradeRegistry t;
    t.bInit(1);
    // The loaded ring is full and in order, so the next trade would replace slot 0, the oldest.
    EXPECT_EQ(79, t.m_vStates[0].nHead);
    T_NewTradeRecord r;
    t.vGetRecord(0, 0, r);
    EXPECT_EQ(6, r.iAt(T_NewTradeRecord::kVolume));
    t.vGetRecord(79, 0, r);
    EXPECT_EQ(85, r.iAt(T_NewTradeRecord::kVolume));
}

TEST_F(NewTradeRegistryTest, ABrokenTradesFileIsSetAsideAndLongOnesLoad80) {
    {
        std::ofstream f(sNativeSystemFile("NEWTRADE.DAT"), std::ios::binary);
        f << "short";
    }
    C_NewTradeRegistry s;
    s.bInit(1);
    // Five bytes are less than one record. The file is renamed with its content kept, and the ring
    // starts empty.
    EXPECT_FALSE(std::filesystem::exists(sNativeSystemFile("NEWTRADE.DAT")));
    {
        std::ifstream f(sNativeSystemFile("NEWTRADE.DAT") + ".bad", std::ios::binary);
        std::string sKept((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_EQ("short", sKept);
    }
    EXPECT_EQ(-1, s.m_vStates[0].nHead);
    {
        std::ofstream f(sNativeSystemFile("NEWTRADE.DAT"), std::ios::binary);
        for (int i = 0; i < 90; ++i) {
            const T_NewTradeRecord r = tTrade(0, 2330, i, 100, 100);
            f.write(reinterpret_cast<const char*>(&r), sizeof r);
        }
    }
    C_NewTradeRegistry t;
    t.bInit(1);
    EXPECT_EQ(79, t.m_vStates[0].nHead);
    T_NewTradeRecord r;
    t.vGetRecord(79, 0, r);
    // Volumes run from 0 to 89 in the file; slot 79 holding 79 shows that the first 80 records are
    // loaded, not the last.
    EXPECT_EQ(79, r.iAt(T_NewTradeRecord::kVolume));
}

}  // namespace

namespace {

// Only the two register calls are recorded, in call order; the other methods report that nothing
// was found.
class C_RecordedPushes : public I_StockListServices {
public:
    bool bFindPresentKey(const std::string&, T_StockInfoKeys&) override { return false; }
    int32_t iCollectCommodities(std::vector<T_ListCommodity>& v) override {
        v.clear();
        return 0;
    }
    void vKernelKeys(const char*, std::vector<T_StockInfoKeys>& v) override { v.clear(); }
    bool bIsIndexFutures(const T_StockInfoKeys&) override { return false; }
    void vRegisterCommodityList(const std::vector<T_StockInfoKeys>& v) override { vRegistered.push_back(v); }
    void vUnregisterCommodityList(const std::vector<T_StockInfoKeys>& v) override { vUnregistered.push_back(v); }
    bool bCollectCommodities(uint8_t, int32_t, std::vector<T_StockInfoKeys>& v) override {
        v.clear();
        return false;
    }
    int32_t iFsStockItemOf(int32_t) override { return -1; }
    std::vector<std::vector<T_StockInfoKeys>> vRegistered, vUnregistered;
};

T_StockInfoKeys tListKey(uint16_t wKind, uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    return k;
}

bool bKeepCapital() { return true; }

// m_pLists is left alone here, so the registry's own reading of the list files is under test.
class NewTradePushTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_env.m_iScreens = 1;
        // This and the next setters publish addresses of members process-wide, so TearDown must
        // take them back before the fixture is destroyed.
        vSetFolderEnvironment(&m_env);
        C_FakeFolderEnvironment::s_iScreen = 0;
        vSetStockListServices(&m_push);
        vSetShareCapitalEmptyTest(&bKeepCapital);
    }
    void TearDown() override {
        vSetShareCapitalEmptyTest(nullptr);
        // The kind counts outlive a test unless deleted, and they go while the services and the
        // folder environment are still installed.
        if (T_KindCounts* p = pGetKindCounts()) p->vDelete();
        vSetStockListServices(nullptr);
        vSetFolderEnvironment(nullptr);
        C_TempDataRoot::TearDown();
    }
    C_ListFixture m_fix;
    C_FakeFolderEnvironment m_env;
    C_RecordedPushes m_push;
};

// A screen that shows the list registers the push of its list's warrants,
// for the self-selected and the potential-stock universes alike.
TEST_F(NewTradePushTest, RegisteringAScreenPushesTheWarrantsOfItsList) {
    // Each file pairs one warrant (kind 2) with one stock of kind 0. The warrants differ, 3001
    // here and 3002 below, so the pushed key tells which file was read.
    ASSERT_TRUE(bWriteListFile(sAt("SYSTEM/01/USERID.DAT"), {{"USERSTK.DAT", {tListKey(2, 3001), tListKey(0, 1101)}}}));
    ASSERT_TRUE(bWriteListFile(sAt("SYSTEM/01/FS_ID.DAT"), {{"FS_STK.DAT", {tListKey(2, 3002), tListKey(0, 2330)}}}));
    ASSERT_EQ(bRebuildStockTable(), 1);
    const struct {
        int16_t nUniverse;
        std::vector<T_StockInfoKeys> vPushed;
    } aCases[] = {{1, {tListKey(2, 3001)}}, {4, {tListKey(2, 3002)}}, {0, {}}, {3, {}}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nUniverse);
        m_push.vRegistered.clear();
        m_push.vUnregistered.clear();
        C_NewTradeRegistry s;
        ASSERT_TRUE(s.bInit(1));
        // The universe is set before the screen registers, because registering is what selects the
        // list to push.
        s.m_nUniverse = c.nUniverse;
        s.vRegisterScreen(0, true);
        s.vRegisterScreen(0, false);
        if (c.vPushed.empty()) {
            EXPECT_TRUE(m_push.vRegistered.empty());
            continue;
        }
        ASSERT_EQ(m_push.vRegistered.size(), 1u);
        EXPECT_EQ(m_push.vRegistered[0], c.vPushed);
        ASSERT_EQ(m_push.vUnregistered.size(), 1u);
        EXPECT_EQ(m_push.vUnregistered[0], c.vPushed);
    }
}

// A change of the list file while the screen shows the list: the next
// trade finds it, takes the new list and moves the push to its warrants,
// once; leaving gives back what was taken.
TEST_F(NewTradePushTest, ATradeAfterTheListChangedTakesTheNewListAndItsPush) {
    const struct {
        int16_t nUniverse;
        const char* pszFile;
        const char* pszList;
    } aCases[] = {{1, "SYSTEM/01/USERID.DAT", "USERSTK.DAT"}, {4, "SYSTEM/01/FS_ID.DAT", "FS_STK.DAT"}};
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.nUniverse);
        ASSERT_TRUE(bWriteListFile(sAt(c.pszFile), {{c.pszList, {tListKey(2, 3001), tListKey(0, 1101)}}}));
        ASSERT_EQ(bRebuildStockTable(), 1);
        m_push.vRegistered.clear();
        m_push.vUnregistered.clear();
        C_NewTradeRegistry s;
        ASSERT_TRUE(s.bInit(1));
        s.m_nUniverse = c.nUniverse;
        s.vRegisterScreen(0, true);
        T_NewTradeRecord r;
        r.nKind = 2;
        r.wCode = 3002;
        // Volume 5 passes the default condition of at least 1, so only the list decides about this
        // trade.
        r.vSetAt(T_NewTradeRecord::kVolume, 5);
        r.vSetAt16(T_NewTradeRecord::kPending, 1);
        EXPECT_EQ(s.iCheckNewTrade(r), 0) << "not in the list yet";
        // Nothing is rebuilt or registered after this write; the next iCheckNewTrade has to notice
        // the change by itself.
        ASSERT_TRUE(
            bWriteListFile(sAt(c.pszFile), {{c.pszList, {tListKey(2, 3001), tListKey(2, 3002), tListKey(0, 1101)}}}));
        const size_t nBefore = m_push.vRegistered.size();
        EXPECT_EQ(s.iCheckNewTrade(r), 1) << "the list holds it now";
        EXPECT_EQ(s.iCheckNewTrade(r), 1);
        ASSERT_EQ(m_push.vRegistered.size(), nBefore + 1) << "the push moves once";
        // The push carries the whole new warrant list, including 3001 which was already
        // registered; stock 1101 is left out.
        EXPECT_EQ(m_push.vRegistered.back(), (std::vector<T_StockInfoKeys>{tListKey(2, 3001), tListKey(2, 3002)}));
        ASSERT_EQ(m_push.vUnregistered.size(), 1u);
        EXPECT_EQ(m_push.vUnregistered.back(), (std::vector<T_StockInfoKeys>{tListKey(2, 3001)}));
        s.vRegisterScreen(0, false);
        // Every registration given back, key by key.
        std::map<T_StockInfoKeys, int> mCount;
        // Counting by key allows for the overlap: 3001 is registered twice and given back twice,
        // 3002 once each, so both end at 0.
        for (const auto& v : m_push.vRegistered)
            for (const T_StockInfoKeys& k : v) ++mCount[k];
        for (const auto& v : m_push.vUnregistered)
            for (const T_StockInfoKeys& k : v) --mCount[k];
        for (const auto& kv : mCount) EXPECT_EQ(kv.second, 0) << kv.first.wCode();
    }
}

}  // namespace
