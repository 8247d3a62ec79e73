// The warrant list: what a file puts where, and the loader's reload rule
// (a lookup during a load answers at once and starts nothing; a changed
// file loads again; a broken one is not parsed again until it changes).
#include "screens/derivatives/SubsInfo.h"

#include "support/TraceCapture.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <thread>

namespace fs = std::filesystem;
using N_TRANS_SUBS::C_SubsInfoList;
using N_TRANS_SUBS::T_SubsInfo;
using V = std::vector<std::string>;

namespace {

// Big5 texts of the fixture.
const std::string kYuanta = "元大", kKgi = "凱基", kCapital = "群益";

class SubsInfoTest : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        m_root = m_sRoot;
        fs::create_directories(m_root / "SUBS");
    }
    void TearDown() override {
        m_pList.reset();
        vRemoveRoot();
    }
    fs::path file() const { return m_root / "SUBS" / "SUBS.XML"; }
    void vCopyFixture(const char* pszName) {
        fs::copy_file(fs::path(TQ_TEST_DATA_DIR) / pszName, file(), fs::copy_options::overwrite_existing);
    }
    // A new modification time, whatever the clock's resolution.
    void vTouchLater() {
        fs::last_write_time(file(), fs::last_write_time(file()) + std::chrono::seconds(5));
    }
    C_SubsInfoList& list() {
        if (!m_pList) m_pList = std::make_unique<C_SubsInfoList>();
        return *m_pList;
    }
    // Waits for the running load to end, however long a loaded machine takes.
    void vWaitLoadEnded() {
        while (list().bIsLoading()) N_Platform::vSleep(1);
    }
    void vLoad() {
        list().vReloadSubsInfo();
        vWaitLoadEnded();
    }
    fs::path m_root;
    std::unique_ptr<C_SubsInfoList> m_pList;
};

TEST_F(SubsInfoTest, FixtureFillsTheThreeMaps) {
    vCopyFixture("SUBS.XML");
    vLoad();
    ASSERT_TRUE(list().bIsLoaded());
    V v;
    // File order, a duplicate ID twice, a warrant on two underlyings in both.
    ASSERT_TRUE(list().bGetSubsOfStock("2330", v));
    EXPECT_EQ(v, (V{"030001", "700006", "030001", "70004P"}));
    ASSERT_TRUE(list().bGetSubsOfStock("2317", v));
    EXPECT_EQ(v, (V{"700006", "70008P"}));
    ASSERT_TRUE(list().bGetSubsStockList(v));
    EXPECT_EQ(v, (V{"2317", "2330"}));
    // The empty-data warrant is its issuer's; the foreign KIND is nobody's.
    ASSERT_TRUE(list().bGetSubsOfBroker(kKgi, v));
    EXPECT_EQ(v, (V{"700006", "700007", "70004P"}));
    ASSERT_TRUE(list().bGetSubsOfBroker(kYuanta, v));
    EXPECT_EQ(v, (V{"030001", "030001"}));
    ASSERT_TRUE(list().bGetSubsBrokerList(v));
    V vBrokers{kKgi, kCapital, kYuanta};
    std::sort(vBrokers.begin(), vBrokers.end());
    EXPECT_EQ(v, vBrokers);
    EXPECT_FALSE(list().bGetSubsOfStock("1101", v));
    EXPECT_TRUE(v.empty());
}

TEST_F(SubsInfoTest, RecordsTakeTheirFieldsAsTheFileSaysThem) {
    vCopyFixture("SUBS.XML");
    vLoad();
    T_SubsInfo t;
    ASSERT_TRUE(list().bGetSubsInfo("030001", t));
    // The first of the two 030001 records, every field.
    EXPECT_EQ(t.strName, "台積電購01");
    EXPECT_EQ(t.strKind, "C");
    EXPECT_EQ(t.strStrike, "1000.00");
    EXPECT_EQ(t.strVolume, "5000");
    EXPECT_EQ(t.strRatio, "0.100");
    EXPECT_EQ(t.strRefStrike, "990.00");
    EXPECT_EQ(t.strExerStart, "2026/01/02");
    EXPECT_EQ(t.strExerEnd, "2026/05/02");
    EXPECT_EQ(t.strStartDate, "2025/11/02");
    EXPECT_EQ(t.strRefRatio, "0.100");
    EXPECT_EQ(t.strBroker, kYuanta);
    EXPECT_EQ(t.strLastTxn, "2026/04/28");
    EXPECT_EQ(t.strIssueAmt, "7500000");
    EXPECT_EQ(t.strIssuePrice, "1.50");
    EXPECT_EQ(t.strIssueDate, "2025/10/30");
    EXPECT_EQ(t.strPremiumRate, "12.50");
    EXPECT_EQ(t.strLimitPrice, "0");
    EXPECT_EQ(t.strHisVolatility, "32.50");
    EXPECT_EQ(t.strTD1Y, "1.60");
    EXPECT_EQ(t.strStrikeCurrCode, "TWD");
    EXPECT_EQ(t.strStock, "2330");
    EXPECT_EQ(t.strDropDate, "");
    // An empty NAMEV2 takes NAME; the first underlying of "2330, 2317".
    ASSERT_TRUE(list().bGetSubsInfo("700006", t));
    EXPECT_EQ(t.strName, "台積鴻購06");
    EXPECT_EQ(t.strStock, "2330");
    ASSERT_TRUE(list().bGetSubsInfo("70004P", t));
    EXPECT_EQ(t.strKind, "P");
    // No underlying: no record; a foreign KIND: skipped.
    EXPECT_FALSE(list().bGetSubsInfo("700007", t));
    EXPECT_FALSE(list().bGetSubsInfo("999999", t));
}

TEST_F(SubsInfoTest, ExerciseStyleFromOtype) {
    vCopyFixture("SUBS.XML");
    vLoad();
    struct T_Case {
        const char* pszCode;
        const char* pszOtype;  // as the fixture has it
        const char* pszStyle;
    };
    for (const T_Case& c : {T_Case{"030001", "1", "美式"}, T_Case{"700006", "0", "歐式"},
                            T_Case{"70004P", "2", "歐式"}, T_Case{"70008P", "missing", "歐式"}}) {
        T_SubsInfo t;
        ASSERT_TRUE(list().bGetSubsInfo(c.pszCode, t)) << c.pszCode;
        EXPECT_EQ(t.strStyle, c.pszStyle) << c.pszCode << " OTYPE " << c.pszOtype;
    }
}

TEST_F(SubsInfoTest, LoadWritesItsTwoTraceLines) {
    C_TraceCapture trace;
    vCopyFixture("SUBS.XML");
    vLoad();
    EXPECT_TRUE(trace.bHasLineStarting("[讀SUBS.XML檔]開始"));
    EXPECT_TRUE(trace.bHasLineStarting("[讀SUBS.XML檔]結束"));
}

TEST_F(SubsInfoTest, MissingFileLeavesTheListNotLoadedAndIsNotTriedAgainUntilItAppears) {
    vLoad();
    EXPECT_FALSE(list().bIsLoaded());
    T_SubsInfo t;
    V v{"stale"};
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(list().bGetSubsInfo("030001", t));
    EXPECT_FALSE(list().bGetSubsStockList(v));
    EXPECT_TRUE(v.empty());
    v = {"stale"};
    EXPECT_FALSE(list().bGetSubsOfBroker(kYuanta, v));
    EXPECT_TRUE(v.empty());
    EXPECT_FALSE(list().bGetSubsBrokerList(v));
    EXPECT_FALSE(list().bGetSubsOfStock("2330", v));
    vWaitLoadEnded();
    EXPECT_EQ(list().iLoadsStarted(), 1) << "an absent file is not looked for at every lookup";
    // The download brings it: the next lookup loads it.
    vCopyFixture("SUBS.XML");
    EXPECT_FALSE(list().bGetSubsInfo("030001", t));
    vWaitLoadEnded();
    EXPECT_TRUE(list().bGetSubsInfo("030001", t));
    EXPECT_EQ(list().iLoadsStarted(), 2);
}

TEST_F(SubsInfoTest, LookupDuringALoadAnswersAtOnceAndStartsNothing) {
    vCopyFixture("SUBS.XML");
    std::mutex m;
    std::condition_variable cv;
    bool bOpen = false;
    std::atomic<bool> bHeld{false};
    list().vSetLoadGate([&] {
        bHeld.store(true);
        std::unique_lock<std::mutex> lock(m);
        cv.wait(lock, [&] { return bOpen; });
    });
    list().vReloadSubsInfo();
    while (!bHeld.load()) N_Platform::vSleep(1);
    T_SubsInfo t;
    V v;
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(list().bGetSubsInfo("030001", t));
    EXPECT_FALSE(list().bGetSubsOfStock("2330", v));
    EXPECT_FALSE(list().bApplyReloadRule());
    list().vReloadSubsInfo();
    EXPECT_FALSE(list().vClearSubsInfo()) << "a running load is not discarded";
    EXPECT_EQ(list().iLoadsStarted(), 1);
    EXPECT_TRUE(list().bIsLoading());
    {
        std::lock_guard<std::mutex> lock(m);
        bOpen = true;
    }
    cv.notify_all();
    vWaitLoadEnded();
    EXPECT_TRUE(list().bGetSubsInfo("030001", t));
    EXPECT_EQ(list().iLoadsStarted(), 1);
}

TEST_F(SubsInfoTest, NewFileTimeReloadsTheList) {
    vCopyFixture("SUBS.XML");
    vLoad();
    T_SubsInfo t;
    ASSERT_TRUE(list().bGetSubsInfo("030001", t));
    EXPECT_FALSE(list().bIsSubsXmlChanged());
    // A download replaces the file: only 70004P stays.
    {
        std::ofstream f(file(), std::ios::binary | std::ios::trunc);
        f << "<XNAME><KIND NAME=\"" << "認售權證" << "\"><STOCK ID=\"70004P\" PSTRIKE=\"900\">2330</STOCK></KIND></XNAME>";
    }
    vTouchLater();
    EXPECT_TRUE(list().bIsSubsXmlChanged());
    EXPECT_FALSE(list().bGetSubsInfo("70004P", t)) << "the lookup that finds the change starts the load";
    vWaitLoadEnded();
    ASSERT_TRUE(list().bGetSubsInfo("70004P", t));
    EXPECT_EQ(t.strStrike, "900");
    EXPECT_FALSE(list().bGetSubsInfo("030001", t));
    EXPECT_EQ(list().iLoadsStarted(), 2);
}

TEST_F(SubsInfoTest, BrokenFileIsNotParsedAgainUntilItsTimeChanges) {
    C_TraceCapture trace;
    vCopyFixture("broken.xml");
    vLoad();
    EXPECT_FALSE(list().bIsLoaded());
    EXPECT_TRUE(trace.bHasLineStarting("[讀SUBS.XML檔]讀取失敗"));
    T_SubsInfo t;
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(list().bGetSubsInfo("030001", t));
    vWaitLoadEnded();
    EXPECT_EQ(list().iLoadsStarted(), 1);
    vCopyFixture("SUBS.XML");
    vTouchLater();
    EXPECT_FALSE(list().bGetSubsInfo("030001", t));
    vWaitLoadEnded();
    EXPECT_TRUE(list().bGetSubsInfo("030001", t));
}

TEST_F(SubsInfoTest, OversizedFileIsRefused) {
    C_TraceCapture trace;
    vCopyFixture("SUBS.XML");
    fs::resize_file(file(), C_SubsInfoList::kMaxFileBytes + 1);  // sparse: no real 16 MiB written
    vLoad();
    EXPECT_FALSE(list().bIsLoaded());
    EXPECT_TRUE(trace.bHasLineStarting("[讀SUBS.XML檔]檔案過大或無法讀取"));
}

// Readers on several threads while the file changes under them: the suite's
// tsan run checks that the loaded flag and the maps are not raced.
TEST_F(SubsInfoTest, ReadersDuringReloadsAreNotRaced) {
    vCopyFixture("SUBS.XML");
    vLoad();
    std::atomic<bool> bStop{false};
    std::atomic<int> iFound{0};
    std::vector<std::thread> vReaders;
    for (int k = 0; k < 3; ++k)
        vReaders.emplace_back([&] {
            while (!bStop.load()) {
                T_SubsInfo t;
                V v;
                if (list().bGetSubsInfo("030001", t) && t.strStock == "2330") iFound.fetch_add(1);
                list().bGetSubsOfStock("2330", v);
                list().bGetSubsBrokerList(v);
                // A breath between rounds: three busy readers must not starve
                // the loader of the list lock on a loaded machine.
                N_Platform::vSleep(1);
            }
        });
    for (int i = 0; i < 3; ++i) {
        vTouchLater();
        while (list().iLoadsStarted() < i + 2) N_Platform::vSleep(1);
        vWaitLoadEnded();
    }
    // Loaded again at the end: some reader finds the record.
    while (iFound.load() == 0) N_Platform::vSleep(1);
    bStop.store(true);
    for (std::thread& t : vReaders) t.join();
    EXPECT_EQ(list().iLoadsStarted(), 4);
}

}  // namespace
