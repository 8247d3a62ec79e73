// The listed-stock kernel and its entity in a private data root with a
// manual clock: dispatch, the status files, the save window, the estimate,
// ticks, dynamic notices, history-update texts and clearing.
#include "decode/NameTableWriter.h"
#include "decode/SecondsCount.h"
#include "decode/StockNameLookup.h"
#include "feed/ServerEventLinks.h"
#include "foundation/Channel.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "history/GuessTable.h"
#include "kernel/CurStatus.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/KernelFactory.h"
#include "kernel/KernelLink.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/StockDerivedThreads.h"
#include "markets/stock/StockKernelAEntity.h"
#include "markets/stock/StockKernelATickData.h"
#include "markets/stock/StockNameDirectoryView.h"
#include "kernel/StockNameDirectory.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

using N_ApKernel::N_Kernel::C_KernelStockA;
using N_ApKernel::N_Kernel::C_StockKernelAEntity;
using N_ApKernel::N_Kernel::T_EstimateCache;

namespace {

// The key carries market 0, the listed market this kernel reports as its id. The code goes in as a
// number, so 6488, an OTC code in the name table below, can still be looked up here and is
// expected to be absent.
T_StockInfoKeys tKernelStockAKey(uint16_t wCode) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, 0, wCode);
    return k;
}

// Stands in for the threads that derive data from the stock table. Each call leaves a count or a
// copy instead of starting work, so a test can compare exact numbers as soon as the entity
// returns.
class C_FakeThreads : public N_ApKernel::N_Kernel::I_StockDerivedThreads {
public:
    // Replaces the list, while vSetReloadFlag appends to its own: m_vCodes shows the latest call
    // alone and m_vFlags the whole sequence in order.
    void vSetCodes(const std::vector<std::string>& v) override { m_vCodes = v; }
    void vRestartHisData() override { ++m_iHis; }
    void vRestartChipAnalysis() override { ++m_iChip; }
    void vSetReloadFlag(const std::string& s) override { m_vFlags.push_back(s); }
    std::vector<std::string> m_vCodes, m_vFlags;
    int m_iHis = 0, m_iChip = 0;
};

// Takes the place of the older packet path that the entity reaches through rServerEventLinks().
// SetUp puts its address there and TearDown takes it out again.
class C_FakeLegacy : public N_Feed::I_LegacyPackets {
public:
    int iProcessLegacyPacket(const uint8_t* p, int n) override {
        // Keeps its own copy of the bytes, because the tests look at a packet long after the call
        // that delivered it has returned.
        m_vPackets.emplace_back(p, p + n);
        return 0;
    }
    bool bTakeApClearRequest() override { return false; }
    bool bTakeReconnectRequest() override { return false; }
    std::vector<std::vector<uint8_t>> m_vPackets;
};

// Empties the channel and returns its messages in arrival order. Each one is copied before
// vPopFront, since the front's data belongs to the channel. Called with the result dropped, it
// serves to clear away messages from the set-up, so that the next check counts new ones alone.
std::vector<std::vector<uint8_t>> vKernelStockADrain(N_System::N_Channel::C_Channel& c) {
    std::vector<std::vector<uint8_t>> v;
    while (c.bHasMessage()) {
        v.emplace_back(c.pFrontData(), c.pFrontData() + c.iFrontSize());
        c.vPopFront();
    }
    return v;
}

// Gives each test its own folder, clock, fakes and listeners. The kernel itself is not built in
// SetUp: a test calls rStart when its files and name table are in place, because the start is what
// reads them.
class KernelStockA : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        // The clock is set and installed before any kernel exists, so the save window and the
        // estimate run on times the test chooses. The same 5000 is the first tick used in the save
        // tests.
        m_oClock.m_dwTick = 5000;
        m_oClock.m_tLocal = N_Platform::T_LocalTime{2026, 12, 17, 10, 0, 0, 0, 4};
        N_Platform::vSetClock(&m_oClock);
        N_Feed::rServerEventLinks().pLegacy = &m_oLegacy;
        // Both listeners open before the first start, so notices sent while a kernel starts are
        // queued too. Tests that count notices therefore drain first.
        m_oNotices.iOpenListener("StkKrnlAToDIRode");
        m_oTicks.iOpenListener("StkKrnlAToDIRode(Tick)");
    }
    void TearDown() override {
        // The kernel goes first, while the fakes, the clock and the data folder it was started
        // with still stand. The folder goes last. The name tables are not freed here: a test that
        // calls vLoadNameTable has to call vFreeNameTables itself.
        m_pKernel.reset();
        vFreeGuessTable();
        N_Feed::rServerEventLinks().pLegacy = nullptr;
        N_Platform::vSetClock(nullptr);
        vRemoveRoot();
    }
    // Builds a fresh kernel and returns its entity. The reference lives as long as m_pKernel holds
    // that kernel, so it dangles after m_pKernel.reset() or another rStart. The default mode reads
    // and writes; "唯讀" is read-only, and "其他" is a mode that saves nothing either.
    C_StockKernelAEntity& rStart(const char* pszMode = "讀寫") {
        m_pKernel = std::make_unique<C_KernelStockA>();
        // The fakes and the session length go in before bInitial, because the start itself may
        // already hand codes to the threads and restart them.
        m_pKernel->pGetEntity()->vSetDerived(nullptr, &m_oThreads);
        // 270 minutes from a 9:00 open end the session at 13:30, which is why 13:40 counts as
        // after it in the estimate test.
        m_pKernel->pGetEntity()->vSetTradingMinutes([] { return 270; });
        EXPECT_TRUE(m_pKernel->pGetEntity()->bInitial(pszMode));
        return *m_pKernel->pGetEntity();
    }
    // Adds a row through the store and then writes its total volume straight into the row. It
    // needs a kernel from rStart. The code must stay under 10 characters, or its first copy would
    // run into the second one at offset 10.
    void vAddRow(uint16_t wCode, const char* pszCode, int32_t iTotal = 0) {
        // The 60 bytes are the row's identity part, the same size the status file's header names:
        // code text at 0 and again at 10, the number at 20. The zero fill ends the texts.
        uint8_t ab[60] = {};
        std::memcpy(ab, pszCode, std::strlen(pszCode));
        std::memcpy(ab + 10, pszCode, std::strlen(pszCode));
        std::memcpy(ab + 20, &wCode, 2);
        ASSERT_TRUE(m_pKernel->pGetEntity()->pStore()->bAddItemRow(ab, true));
        // Offset 102 lies beyond the identity, so it can be set only once the row exists. It is
        // the field read back as "總成交量".
        std::memcpy(m_pKernel->pGetEntity()->pFindRow(tKernelStockAKey(wCode)) + 102, &iTotal, 4);
    }
    // Path for the test's own file access. The program's functions are given bare names such as
    // "XNAME8.STK" and find them under the same root.
    std::string sNative(const std::string& s) { return m_sRoot + "/" + s; }
    // Writes and loads a table of two listed stocks and one OTC stock. It has to run before rStart
    // when the start should reconcile its rows with it.
    void vLoadNameTable() {
        using W = C_NameTableWriter;
        W w;
        w.vAddHeader({0, 0, 0, 0, 0, 0, 0, 0});
        w.vAddStocks({W::tStock(0, 1101, "1101", "台泥"), W::tStock(0, 2330, "2330", "台積電"),
                      W::tStock(1, 6488, "6488", "環球晶")});
        w.vAddCategoryBits({{0}, {0}, {1}}, 4);
        w.vAddCategories({W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "上櫃", "K1", "1")});
        ASSERT_TRUE(w.bWrite("XNAME8.STK"));
        ASSERT_TRUE(bLoadStockNameTable("XNAME8.STK"));
    }
    // Opening the stream truncates, so writing the same name twice leaves the second content
    // alone.
    void vWriteFile(const std::string& sName, const void* p, size_t n) {
        std::ofstream f(sNative(sName), std::ios::binary);
        f.write(static_cast<const char*>(p), std::streamsize(n));
    }
    // A 44-byte trade tick unit as the status table queues it.
    std::vector<uint8_t> vTradeUnit(uint16_t wCode, const char* pszCode, int32_t iPrice, bool bLive,
                                    uint32_t dwCount = 0) {
        // The zero fill matters: it ends the code text and leaves the bytes not set below at 0.
        // The text at 24 has 10 bytes before the count at 34.
        std::vector<uint8_t> v(44, 0);
        const uint16_t wTime = 33000;
        std::memcpy(v.data(), &wTime, 2);
        // The traded price is the third value, at offset 10. For a price of 500 the four are 499,
        // 501, 500 and 5. memcpy is used throughout because the offsets are not aligned.
        const int32_t a[4] = {iPrice - 1, iPrice + 1, iPrice, 5};
        std::memcpy(v.data() + 2, a, 16);
        std::memcpy(v.data() + 20, &wCode, 2);
        std::memcpy(v.data() + 24, pszCode, std::strlen(pszCode));
        // Tests that push several units for one stock give each a different count, so that two
        // units never agree in all their bytes.
        std::memcpy(v.data() + 34, &dwCount, 4);
        v[38] = bLive ? 0x80 : 0;
        return v;
    }

    N_Platform::C_ManualClock m_oClock;
    C_FakeThreads m_oThreads;
    C_FakeLegacy m_oLegacy;
    N_System::N_Channel::C_Channel m_oNotices, m_oTicks;
    // Declared last and so destroyed first: the fakes and channels above outlive the kernel even
    // without TearDown's reset.
    std::unique_ptr<C_KernelStockA> m_pKernel;
};

// bTakesPacket is static, so no kernel or data folder is needed. The cases come in near pairs: 'Z'
// is taken with 8 bytes and refused with 9, and 'P' depends on byte 3 and on the letter in byte 5.
TEST(KernelStockADispatch, OwnPacketTypesOnly) {
    const struct {
        std::vector<uint8_t> v;
        bool bTaken;
    } aCases[] = {
        {{'!'}, false}, {{'O', 1, 2}, false}, {{0xFB}, false}, {{0xFC}, false}, {{0xFD}, false}, {{0x7F}, false},
        {{0x80}, true}, {{'A', 0}, true}, {{'Z', 0, 0, 0, 1, 2, 3, 4}, true}, {{'Z', 0, 0, 0, 1, 2, 3, 4, 5}, false},
        {{'P', 1, 2, 0, 0, 'Q'}, true}, {{'P', 1, 2, 1, 0, 'Q'}, false}, {{'P', 1, 2, 0, 0, 'O'}, false},
        {{'P', 1, 2, 0, 0}, false},  // too short for byte 5
        {{}, false},
    };
    for (const auto& c : aCases)
        EXPECT_EQ(C_KernelStockA::bTakesPacket(c.v.data(), int(c.v.size())), c.bTaken) << int(c.v.empty() ? -1 : c.v[0]);
}

TEST_F(KernelStockA, TradeDatePacketsOfLengthEight) {
    C_StockKernelAEntity& e = rStart();
    // The day stands before the month in this initializer: {2026, 17, 12} is 17 December, as the
    // checks on byMonth and byDay confirm.
    T_PacketDate d{2026, 17, 12};
    const int32_t l = static_cast<int32_t>(lDateTimeToSeconds(d, T_PacketTime{0, 0, 0, 0}));
    uint8_t ab[9] = {'Z'};
    std::memcpy(ab + 4, &l, 4);
    // The 9-byte packet goes first, while the month is still 0. After the valid one, an ignored
    // packet and an accepted one would look the same.
    m_pKernel->vProcessPacket(ab, 9);
    EXPECT_EQ(e.byMonth(), 0);
    m_pKernel->vProcessPacket(ab, 8);
    EXPECT_EQ(e.byMonth(), 12);
    EXPECT_EQ(e.byDay(), 17);
    EXPECT_EQ(e.lTradeDate(), l);
}

// Saves two rows and a dynamic value, checks the file's bytes, then starts a second kernel on the
// same folder and asks for everything again.
TEST_F(KernelStockA, StatusFilesComeBackAtTheNextStart) {
    C_StockKernelAEntity& e = rStart();
    vAddRow(2330, "2330", 900);
    // Added after 2330 on purpose: the key list further down comes back with 1101 first, so it
    // follows the code text and not the order of adding.
    vAddRow(1101, "1101", 100);
    e.rDy().bAddOrUpdate("2330", 0, 1);
    uint8_t abValue[8];
    e.rDy().oFind("2330")->oGetValue(219)->bSetData(abValue, iEncodeDyInt32(1, abValue));
    e.vSaveStatusFiles();
    // Ends the first kernel, and with it the reference e, before the file is read and the second
    // start begins.
    m_pKernel.reset();
    std::ifstream f(sNative("CUR_STK.DAT"), std::ios::binary);
    // The status table's header: u16 version, u16 identity size, u32
    // record size, u32 rows.
    uint8_t abHead[12];
    f.read(reinterpret_cast<char*>(abHead), sizeof abHead);
    uint16_t wVersion, iIdentity;
    int32_t iRecord, iRows;
    std::memcpy(&wVersion, abHead, 2);
    std::memcpy(&iIdentity, abHead + 2, 2);
    std::memcpy(&iRecord, abHead + 4, 4);
    std::memcpy(&iRows, abHead + 8, 4);
    EXPECT_EQ(wVersion, 1);
    EXPECT_EQ(iIdentity, 60);
    EXPECT_EQ(iRecord, 389);
    EXPECT_EQ(iRows, 2);
    // The header takes up a whole record although it uses just 12 bytes of it: two rows make 3 *
    // 389 = 1167 bytes.
    EXPECT_EQ(std::filesystem::file_size(sNative("CUR_STK.DAT")), 3u * 389u);

    C_StockKernelAEntity& e2 = rStart();
    ASSERT_NE(e2.pFindRow(tKernelStockAKey(2330)), nullptr);
    EXPECT_TRUE(m_pKernel->bHasCommodity(tKernelStockAKey(1101)));
    EXPECT_FALSE(m_pKernel->bHasCommodity(tKernelStockAKey(9999)));
    EXPECT_EQ(e2.rDy().oFind("2330")->oGetValue(219)->iGetInt32(), 1);
    std::vector<T_StockInfoKeys> v;
    m_pKernel->vGetAllKeys(v, nullptr, nullptr);
    EXPECT_EQ(v, (std::vector<T_StockInfoKeys>{tKernelStockAKey(1101), tKernelStockAKey(2330)}));  // by code text
    EXPECT_EQ(m_pKernel->GetKeyByText("輸入碼", "2330"), tKernelStockAKey(2330));
    // The same text under the name column finds nothing, and the answer is then an empty key
    // rather than the nearest row.
    EXPECT_EQ(m_pKernel->GetKeyByText("名稱", "2330"), T_StockInfoKeys{});

    N_ApKernel::C_CurStatus h;
    h.vAttach(m_pKernel.get(), tKernelStockAKey(2330));
    EXPECT_EQ(h.iGetInt32ByName("總成交量"), 900);
    EXPECT_EQ(h.sGetTextByName("代碼", ""), "2330");
}

TEST_F(KernelStockA, ReadOnlyAndOtherModesNeverSave) {
    for (const char* pszMode : {"唯讀", "其他"}) {
        C_StockKernelAEntity& e = rStart(pszMode);
        // With a row in the table there is something to save, so the absent file is due to the
        // mode and not to an empty table.
        vAddRow(2330, "2330");
        e.vSaveStatusFiles();
        m_pKernel.reset();
        EXPECT_FALSE(std::filesystem::exists(sNative("CUR_STK.DAT"))) << pszMode;
    }
}

TEST_F(KernelStockA, SavesFollowTheWindowAndClientLogins) {
    C_StockKernelAEntity& e = rStart();
    vAddRow(2330, "2330");
    const uint8_t abPacket[] = {0x80, 0, 0};
    // Removes the file before each packet, so its presence afterwards proves a save in that very
    // call. The error_code form keeps a failed removal from throwing.
    auto bSavedAfter = [&](uint32_t dwTick) {
        std::error_code ec;
        std::filesystem::remove(sNative("CUR_STK.DAT"), ec);
        m_oClock.m_dwTick = dwTick;
        e.bDecodePacket(abPacket, sizeof abPacket);
        return std::filesystem::exists(sNative("CUR_STK.DAT"));
    };
    EXPECT_TRUE(bSavedAfter(5000));     // the first packet saves
    EXPECT_FALSE(bSavedAfter(6000));
    // 65001 - 5000 = 60001, just past the minute. The refused try at 6000 did not restart the
    // window.
    EXPECT_TRUE(bSavedAfter(65001));    // a minute later
    N_System::N_Channel::C_Channel oLogin;
    oLogin.iOpenBroadcaster("Client登入");
    const char kLogin[] = "Client登入";
    // sizeof counts the closing zero, so the message on the channel is a complete C string.
    oLogin.iSend(kLogin, sizeof kLogin);
    oLogin.iSend(kLogin, sizeof kLogin);
    EXPECT_TRUE(bSavedAfter(65002));    // a login saves at once
    EXPECT_FALSE(bSavedAfter(65003));   // one save for both messages
    // Across the wrap of the tick counter.
    EXPECT_TRUE(bSavedAfter(0xFFFFF000u));
    // 4080 after the last save, and the next call, at tick 100, is 4196 after it once the counter
    // has wrapped. A plain comparison of the two ticks would go wrong there; the unsigned
    // difference does not.
    EXPECT_FALSE(bSavedAfter(0xFFFFFFF0u));
    EXPECT_FALSE(bSavedAfter(100));
    // The sum wraps to 55905, a smaller number than the last saved tick, yet the unsigned
    // difference is still 60001 and the save is due.
    EXPECT_TRUE(bSavedAfter(0xFFFFF000u + 60001u));
}

// The pump's runs look at the save window once a run, after its last
// packet: a due save or a login still saves in the pass that hears them.
TEST_F(KernelStockA, PumpedRunsSaveAtTheirEndWhenDue) {
    rStart();
    vAddRow(2330, "2330");
    // No packet is waiting in this pass, so it does not use up the first save: the case at 5000
    // still finds one due.
    m_pKernel->vRoutine();  // opens the session channels
    N_System::N_Channel::C_Channel oSession, oLogin;
    oSession.iOpenBroadcaster("接收TS的封包 市場別(0)");
    oLogin.iOpenBroadcaster("Client登入");
    const uint8_t abPacket[] = {0x80, 0, 0};
    const char kLogin[] = "Client登入";
    struct T_Case {
        uint32_t dwTick;
        int iPackets;
        bool bLogin;
        bool bSaved;
    };
    // The window counts from the last save, whatever caused it. The login saves at 65002, so the
    // last case is due at 125004, 60002 later. At 65004 no packet arrives and nothing is due.
    for (const T_Case& c : {T_Case{5000, 3, false, true}, T_Case{6000, 40, false, false}, T_Case{65001, 1, false, true},
                            T_Case{65002, 2, true, true}, T_Case{65003, 2, false, false}, T_Case{65004, 0, false, false},
                            T_Case{125004, 40, false, true}}) {
        std::error_code ec;
        std::filesystem::remove(sNative("CUR_STK.DAT"), ec);
        m_oClock.m_dwTick = c.dwTick;
        if (c.bLogin) oLogin.iSend(kLogin, sizeof kLogin);
        for (int i = 0; i < c.iPackets; ++i) oSession.iSend(abPacket, sizeof abPacket);
        m_pKernel->vRoutine();
        // One vRoutine call empties the queue even with 40 packets, more than a single run takes.
        EXPECT_EQ(m_pKernel->iQueueSize(), 0) << c.dwTick;
        EXPECT_EQ(std::filesystem::exists(sNative("CUR_STK.DAT")), c.bSaved) << c.dwTick;
    }
}

// A pumped run tells the hub of each changed row once, after its last
// packet, in the order of the rows' first changes; a packet handed over
// alone tells it at once.
TEST_F(KernelStockA, PumpedRunsNotifyEachChangedRowOnce) {
    // This mode saves no files, so the passes here do nothing but decode and notify.
    rStart("其他");
    vAddRow(2330, "2330");
    vAddRow(2317, "2317");
    m_pKernel->vRoutine();  // opens the session channels
    vDrain(m_oNotices);
    N_System::N_Channel::C_Channel oSession;
    oSession.iOpenBroadcaster("接收TS的封包 市場別(0)");
    // The stock number sits at offset 3 and the price at 6. Prices differ between neighbouring
    // packets so that the rows really change.
    auto vPrice = [](uint16_t wCode, int32_t iPrice) {  // a bid price
        std::vector<uint8_t> v{'D', 'b', 0, 0, 0, 0, 0, 0, 0, 0};
        std::memcpy(v.data() + 3, &wCode, 2);
        std::memcpy(v.data() + 6, &iPrice, 4);
        return v;
    };
    auto vNotified = [&] {
        std::vector<uint16_t> v;
        for (const auto& n : vDrain(m_oNotices)) {
            // The row notices are 15 bytes long, 4 in front and then the 11-byte key; messages of
            // other sizes on this channel are left out of the list.
            if (n.size() != 15) continue;
            T_StockInfoKeys k;
            std::memcpy(k.abyKey, n.data() + 4, 11);
            v.push_back(k.wCode());
        }
        return v;
    };
    struct T_Case {
        std::vector<uint16_t> vPackets;
        std::vector<uint16_t> vNotices;
    };
    // In the first case 2317 changes three times but is told once, and stands ahead of 2330
    // because it changed first. Forty packets for one stock split into runs of 32 and 8, and each
    // run tells of it once.
    for (const T_Case& c : {T_Case{{2317, 2330, 2317, 2317}, {2317, 2330}}, T_Case{{2330}, {2330}},
                            T_Case{std::vector<uint16_t>(40, 2330), {2330, 2330}}}) {  // 40 packets: two runs
        int32_t iPrice = 1000;
        for (uint16_t w : c.vPackets) {
            const std::vector<uint8_t> v = vPrice(w, iPrice++);
            oSession.iSend(v.data(), int(v.size()));
        }
        m_pKernel->vRoutine();
        EXPECT_EQ(vNotified(), c.vNotices) << c.vPackets.size();
    }
    // 900 differs from the last pumped price, so this is a change. Handed over outside the pump,
    // it is told before vProcessPacket returns.
    const std::vector<uint8_t> v = vPrice(2330, 900);
    m_pKernel->vProcessPacket(v.data(), int(v.size()));
    EXPECT_EQ(vNotified(), std::vector<uint16_t>{2330});
}

// A run keeps the row lock from one packet to the next; when the pump's
// pass is over, a reader on another thread takes it at once.
TEST_F(KernelStockA, PumpedRunsLetTheRowLockGoAtTheirEnd) {
    C_StockKernelAEntity& e = rStart("其他");
    vAddRow(2330, "2330");
    m_pKernel->vRoutine();
    N_System::N_Channel::C_Channel oSession;
    oSession.iOpenBroadcaster("接收TS的封包 市場別(0)");
    for (int iPackets : {1, 5, 32, 40}) {  // 40: a run of 32, then one of 8
        for (int i = 0; i < iPackets; ++i) {
            // 0x1A, 0x09 is 2330 with the low byte first: 0x091A = 9 * 256 + 26.
            std::vector<uint8_t> v{'D', 'b', 0, 0x1A, 0x09, 0, 0, 0, 0, 0};  // 2330's bid price
            const int32_t iPrice = 1000 + i;
            std::memcpy(v.data() + 6, &iPrice, 4);
            oSession.iSend(v.data(), int(v.size()));
        }
        m_pKernel->vRoutine();
        EXPECT_EQ(m_pKernel->iQueueSize(), 0) << iPackets;
        bool bTaken = false;
        // The try has to come from another thread: on the pump's own thread a recursive mutex
        // would grant it even while held, and a plain one gives no defined answer. try_lock lets a
        // held lock show up as a failed check instead of a hang.
        std::thread reader([&] {
            bTaken = e.rRowLock().try_lock();
            if (bTaken) e.rRowLock().unlock();
        });
        // The join comes before bTaken is read, so the two threads never touch it at the same
        // time.
        reader.join();
        EXPECT_TRUE(bTaken) << iPackets << " packets";
    }
}

TEST_F(KernelStockA, EstimatedVolumeByTimeAndTradeDate) {
    C_StockKernelAEntity& e = rStart("其他");
    const int16_t n = 3;
    const int32_t aiGuess[4] = {1000, 300, 600, 900};  // S, W(0..2)
    // The file is a 16-bit slot count followed by count + 1 32-bit values, the total and then the
    // running weights: 2 + 4 * 4 = 18 bytes for three slots.
    std::vector<uint8_t> vGuess(2 + 16);
    std::memcpy(vGuess.data(), &n, 2);
    std::memcpy(vGuess.data() + 2, aiGuess, 16);
    vWriteFile("GUESS.DAT", vGuess.data(), vGuess.size());
    ASSERT_TRUE(bLoadGuessTable());
    // Rounds down to a day boundary that lies 18000 seconds, or five hours, into the day. One
    // second before that point the result is still the boundary of the day before.
    const int64_t llToday = ((lGetNowSeconds() - 18000) / 86400) * 86400 + 18000;
    // With weights 300 and 600 and 300 seconds a slot, 9:07 is 120 seconds into slot 1: 300 + 120
    // = 420, and 100 * 1000 / 420 rounds to 238. At 9:00 the weight is 60, which gives 1667. The
    // cases that expect 100 hand the volume back unchanged.
    struct {
        int iHour, iMinute;
        int32_t iVolume;
        int iFile;  // 0 none, 1 today, 2 yesterday
        int32_t iExpected;
    } aCases[] = {
        {9, 0, 100, 1, int32_t(100.0f * (1000.0f / 60.0f) + 0.5f)},   // slot 0, d 0 taken as 60: w = 1 * 60
        {9, 7, 100, 1, int32_t(100.0f * (1000.0f / 420.0f) + 0.5f)},  // slot 1: 300 + (300 / 300) * 120
        {8, 57, 100, 1, 0},                    // before the open
        {8, 29, 100, 1, 100},                  // far before it
        {9, 7, 100, 2, 100},                   // yesterday's date
        {13, 40, 100, 0, 100},                 // after the session
    };
    for (const auto& c : aCases) {
        std::error_code ec;
        std::filesystem::remove(sNative("CVS_TI.DAT"), ec);
        if (c.iFile) {
            // The trade date fills the first 4 of the file's 6 bytes. Yesterday's is exactly 86400
            // seconds less, enough to turn the estimate off at the same 9:07.
            int32_t l = static_cast<int32_t>(c.iFile == 1 ? llToday : llToday - 86400);
            uint8_t ab[6] = {};
            std::memcpy(ab, &l, 4);
            vWriteFile("CVS_TI.DAT", ab, 6);
        }
        m_oClock.m_dwTick += 5000;  // the file is read again
        m_oClock.m_tLocal.iHour = c.iHour;
        m_oClock.m_tLocal.iMinute = c.iMinute;
        // A new cache for each case: the volume is 100 throughout, and a shared cache would hold
        // on to the time of an earlier case.
        T_EstimateCache tCache;
        EXPECT_EQ(e.iEstimateVolume(c.iVolume, tCache), c.iExpected) << c.iHour << ":" << c.iMinute;
    }
    // Between trades a stock keeps the time of its last change.
    T_EstimateCache tCache;
    m_oClock.m_tLocal.iHour = 9;
    m_oClock.m_tLocal.iMinute = 0;
    // Both calls share one cache and one volume, so the second, seven minutes later, has to repeat
    // the first result.
    const int32_t iAtOpen = e.iEstimateVolume(100, tCache);
    m_oClock.m_tLocal.iMinute = 7;
    EXPECT_EQ(e.iEstimateVolume(100, tCache), iAtOpen);
}

TEST_F(KernelStockA, TradeTicksReachTheManagerAndLiveOnesTheHub) {
    C_StockKernelAEntity& e = rStart();
    // The date is set before the first unit is pushed, since ticks that arrive without one have to
    // wait for it.
    e.vSetTradeDate(static_cast<int32_t>(lDateTimeToSeconds(T_PacketDate{2026, 17, 12}, T_PacketTime{0, 0, 0, 0})));
    vAddRow(2330, "2330", 900);
    I_NotifyQueue* pQueue = e.pStore()->pTickQueue();
    ASSERT_NE(pQueue, nullptr);
    std::vector<uint8_t> vLive = vTradeUnit(2330, "2330", 500, true);
    pQueue->bPush(vLive.data(), int32_t(vLive.size()));
    e.vProcessTickNotifyQueue();
    e.vRoutine();  // the managers merge what was added
    auto vNotices = vKernelStockADrain(m_oTicks);
    ASSERT_EQ(vNotices.size(), 1u);
    ASSERT_EQ(vNotices[0].size(), 54u);
    EXPECT_EQ(std::memcmp(vNotices[0].data(), tKernelStockAKey(2330).abyKey, 11), 0);
    int32_t iPrice, iTotal;
    std::memcpy(&iPrice, vNotices[0].data() + 23, 4);
    // The total comes from the row, where vAddRow put 900; the unit itself carries no such value.
    // The price at 23 is the unit's own.
    std::memcpy(&iTotal, vNotices[0].data() + 31, 4);
    EXPECT_EQ(iPrice, 500);
    EXPECT_EQ(iTotal, 900);

    // Not live, price 0 and short units: no notice.
    for (auto v : {vTradeUnit(2330, "2330", 501, false, 1), vTradeUnit(2330, "2330", 0, true, 2),
                   std::vector<uint8_t>(vLive.begin(), vLive.begin() + 30)}) {
        pQueue->bPush(v.data(), int32_t(v.size()));
        e.vProcessTickNotifyQueue();
    }
    e.vRoutine();
    EXPECT_TRUE(vKernelStockADrain(m_oTicks).empty());

    // pNewTickData hands over ownership of a raw pointer, so it goes straight into a unique_ptr.
    std::unique_ptr<N_ApKernel::T_TickData> p(m_pKernel->pNewTickData(tKernelStockAKey(2330), nullptr));
    ASSERT_NE(p, nullptr);
    p->vLock();
    // A lower bound, because the units pushed after the live one are tested for their notices and
    // not for whether they were stored.
    EXPECT_GE(p->iGetCount(), 1);
    N_ApKernel::C_TickStructInfo& rLayout = *m_pKernel->pGetTickStructInfo();
    EXPECT_EQ(rLayout.pGetItem(rLayout.iGetIndexByName("成交價"))->iGetInt32(p.get(), 0), 500);
    EXPECT_EQ(rLayout.pGetItem(3)->iGetInt32(p.get(), 9), 0);  // past the ticks: the fallback
    p->vUnlock();
    EXPECT_EQ(m_pKernel->pNewTickData(tKernelStockAKey(2330), "其他"), nullptr);
}

// A tick handle taken on a stock that has not traded yet follows the ticks
// that come after it, as one taken after the first trade does: whether the
// trade date was known when it was taken, came later, or moved to the next
// day since.
TEST_F(KernelStockA, AHandleTakenBeforeTheFirstTradeSeesTheLaterTicks) {
    auto lDay = [](uint8_t byDay) {
        return static_cast<int32_t>(lDateTimeToSeconds(T_PacketDate{2026, byDay, 12}, T_PacketTime{0, 0, 0, 0}));
    };
    // The cases vary when the date becomes known relative to the handle and to the ticks. All of
    // them end with three ticks on 17 December that the old handle must show.
    const struct {
        const char* pszName;
        int32_t lDateAtTake;  // 0: not known yet
        int32_t lDateOfTicks;
        bool bTicksWait;  // the ticks come before the date and wait for it
        uint16_t wCode;  // one stock each: no case finds another's tick file
        const char* pszCode;
    } aCases[] = {
        {"date known", lDay(17), lDay(17), false, 2330, "2330"},
        {"date after the handle", 0, lDay(17), false, 2317, "2317"},
        {"ticks waiting for the date", 0, lDay(17), true, 2454, "2454"},
        {"next day", lDay(16), lDay(17), false, 1101, "1101"},
    };
    for (const auto& c : aCases) {
        SCOPED_TRACE(c.pszName);
        C_StockKernelAEntity& e = rStart();
        vAddRow(c.wCode, c.pszCode, 900);
        // A date of 0 means the call is left out altogether, so the handle is taken while the
        // entity has no trade date.
        if (c.lDateAtTake) e.vSetTradeDate(c.lDateAtTake);
        std::unique_ptr<N_ApKernel::T_TickData> p(m_pKernel->pNewTickData(tKernelStockAKey(c.wCode), nullptr));
        ASSERT_NE(p, nullptr);
        p->vLock();
        EXPECT_EQ(p->iGetCount(), 0);
        p->vUnlock();
        // Asked once with the answer dropped, so that the true expected further down speaks for
        // the ticks added in between.
        p->bHasChanged();
        if (!c.bTicksWait) e.vSetTradeDate(c.lDateOfTicks);
        I_NotifyQueue* pQueue = e.pStore()->pTickQueue();
        for (uint32_t n = 0; n < 3; ++n) {
            // The loop number is both the unit's count and its price step, so the ticks are
            // distinct and index 2 must show 502.
            std::vector<uint8_t> v = vTradeUnit(c.wCode, c.pszCode, 500 + int32_t(n), true, n);
            pQueue->bPush(v.data(), int32_t(v.size()));
            e.vProcessTickNotifyQueue();
        }
        if (c.bTicksWait) e.vSetTradeDate(c.lDateOfTicks);
        e.vRoutine();
        EXPECT_TRUE(p->bHasChanged());
        p->vLock();
        EXPECT_EQ(p->iGetCount(), 3);
        N_ApKernel::C_TickStructInfo& rLayout = *m_pKernel->pGetTickStructInfo();  // 0 past the ticks held
        EXPECT_EQ(rLayout.pGetItem(3)->iGetInt32(p.get(), 2), 502);
        p->vUnlock();
        // The handle is released while the kernel that made it still exists; the next case then
        // starts with neither.
        p.reset();
        m_pKernel.reset();
    }
}

TEST_F(KernelStockA, BackFillRequestsOfBothKinds) {
    rStart();
    // The number 0x1234 has two different bytes, so the requests show its byte order: 0x34 comes
    // before 0x12.
    vAddRow(0x1234, "1234");
    std::unique_ptr<N_ApKernel::T_TickData> pTrade(m_pKernel->pNewTickData(tKernelStockAKey(0x1234), nullptr));
    std::unique_ptr<N_ApKernel::T_TickData> pSSB(m_pKernel->pNewTickData(tKernelStockAKey(0x1234), "借券可賣"));
    auto vBytes = [](N_ApKernel::T_TickData& d, const char* pszRange) {
        C_DataSetTable t;
        d.vMakeBackFillRequest(pszRange, t);
        int n = 0;
        const uint8_t* p = t.tBegin().tGetCell("補Tick封包結構").pGetBinary(n);
        // Copied out because t, which holds the binary cell, ends with the lambda.
        std::vector<uint8_t> v(p, p + n);
        EXPECT_EQ(t.tBegin().tGetCell("結構長度").lGetInt32(), n);
        return v;
    };
    // The trade request packs both ends of the range in 16 bits, 12 as 0C 00, for 8 bytes in all.
    // The "借券可賣" request uses 32 bits for each end and comes to 11. A range of -1 fills its field
    // with FF in either width.
    EXPECT_EQ(vBytes(*pTrade, "12,15"), (std::vector<uint8_t>{0x00, 0x54, 0x34, 0x12, 0x0C, 0x00, 0x0F, 0x00}));
    EXPECT_EQ(vBytes(*pSSB, "12,15"),
              (std::vector<uint8_t>{0x9F, 0x34, 0x12, 0x0C, 0, 0, 0, 0x0F, 0, 0, 0}));
    EXPECT_EQ(vBytes(*pTrade, "-1,-1"), (std::vector<uint8_t>{0x00, 0x54, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF}));
    EXPECT_EQ(vBytes(*pSSB, "-1,-1"),
              (std::vector<uint8_t>{0x9F, 0x34, 0x12, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}));
    // A range needs exactly two numbers. With one or three the binary is empty, and the lambda has
    // already checked that the stated length is 0 as well.
    for (const char* psz : {"12", "1,2,3"}) EXPECT_TRUE(vBytes(*pTrade, psz).empty()) << psz;
    EXPECT_EQ(pTrade->iGetBackFillBatch(), 200);
}

TEST_F(KernelStockA, MarketTrialStateAndLegacyValues) {
    C_StockKernelAEntity& e = rStart();
    vAddRow(2330, "2330");
    vAddRow(1101, "1101");
    N_System::N_Channel::C_Channel oOut;
    oOut.iOpenBroadcaster("0x003ACur");
    // Builds one record from a text key and its values, sends it and has the entity process it at
    // once, so the checks after each call see that record's effect alone.
    auto vSend = [&](const char* pszKey, std::vector<std::pair<int, int>> vValues) {
        T_DyPacketRecord r;
        ASSERT_TRUE(r.bSetTextKey(1, 3, pszKey));
        for (auto [f, v] : vValues) r.bAddValue(f, v);
        const uint8_t* p = r.pSerialize();
        ASSERT_NE(p, nullptr);
        oOut.iSend(p, r.iGetSerializedLength());
        e.vProcessDynamicNotices();
    };
    vKernelStockADrain(m_oNotices);
    vSend("##TSE", {{234, 1}});
    EXPECT_EQ(e.iMarketTrialState(), 1);
    EXPECT_TRUE(vKernelStockADrain(m_oNotices).empty());
    // Going from 1 to 2 tells of both rows. Arriving at 1 told of none, and repeating 2 changes
    // nothing and stays silent.
    vSend("##TSE", {{234, 2}});
    EXPECT_EQ(vKernelStockADrain(m_oNotices).size(), 2u);  // every listed stock
    vSend("##TSE", {{234, 2}});
    EXPECT_TRUE(vKernelStockADrain(m_oNotices).empty());
    // The legacy path gets a packet for each of the three records, even for the repeated one that
    // caused no notice.
    ASSERT_EQ(m_oLegacy.m_vPackets.size(), 3u);
    EXPECT_EQ(m_oLegacy.m_vPackets[0].size(), 15u);
    EXPECT_EQ(m_oLegacy.m_vPackets[0][0], 0x19);

    vSend("X", {{217, 91500}, {219, 1}, {219, 3}});
    // The reference points into the fake's vector, which another packet could reallocate; none is
    // sent after this.
    const std::vector<uint8_t>& v = m_oLegacy.m_vPackets.back();
    int32_t a217;
    int16_t c219;
    std::memcpy(&a217, v.data() + 5, 4);
    std::memcpy(&c219, v.data() + 13, 2);
    EXPECT_EQ(a217, 91500);
    EXPECT_EQ(c219, 3);  // the last one counts
}

TEST_F(KernelStockA, ReconciliationWithTheNameTable) {
    // A saved table of 2330, an OTC code and an unknown code.
    {
        // This first start runs without a name table, so the three rows are saved as they were
        // added. The inner scope keeps the reference from being used after the reset.
        C_StockKernelAEntity& e = rStart();
        vAddRow(2330, "2330");
        vAddRow(6488, "6488");
        vAddRow(9999, "9999");
        e.vSaveStatusFiles();
        m_pKernel.reset();
    }
    vLoadNameTable();
    C_StockKernelAEntity& e = rStart();
    EXPECT_NE(e.pFindRow(tKernelStockAKey(2330)), nullptr);
    EXPECT_NE(e.pFindRow(tKernelStockAKey(1101)), nullptr);  // added from the name table
    EXPECT_EQ(e.pFindRow(tKernelStockAKey(6488)), nullptr);  // listed there as OTC
    EXPECT_EQ(e.pFindRow(tKernelStockAKey(9999)), nullptr);
    EXPECT_EQ(m_oThreads.m_vCodes, (std::vector<std::string>{"1101", "2330"}));
    // The counters run on across both starts, so 1 means that the restarts came from the start
    // with the name table and not from the earlier one.
    EXPECT_EQ(m_oThreads.m_iChip, 1);
    EXPECT_EQ(m_oThreads.m_iHis, 1);
    N_ApKernel::C_CurStatus h;
    h.vAttach(m_pKernel.get(), tKernelStockAKey(2330));
    EXPECT_EQ(h.sGetTextByName("名稱", ""), "台積電");

    // The framework's locators see the same table through the view.
    N_ApKernel::N_Kernel::vInstallStockNameDirectory();
    T_CommodityLocator t;
    t.vSetKey(tKernelStockAKey(2330));
    // Rows count from 0 in the name table's order: 1101 is row 0 and 2330 is row 1.
    EXPECT_EQ(t.iRow, 1);
    EXPECT_EQ(t.sGetName(), "台積電");
    EXPECT_EQ(t.sGetCode(), "2330");
    // The directory is a global pointer and the view reads the name tables, so it is taken away
    // before they are freed.
    N_ApKernel::vSetStockNameDirectory(nullptr);
    vFreeNameTables();
}

TEST_F(KernelStockA, HistoryUpdateTextsRestartTheirThreads) {
    vLoadNameTable();
    C_StockKernelAEntity& e = rStart();
    N_System::N_Channel::C_Channel oOut;
    oOut.iOpenBroadcaster("HisDataUpdate");
    auto vSend = [&](const char* psz) {
        // The + 1 sends the closing zero along with the text.
        oOut.iSend(psz, int(std::strlen(psz) + 1));
        e.vProcessHisDataUpdate();
    };
    // The start has restarted both threads already, so the checks are made against these values
    // and not against 0.
    const int iChip = m_oThreads.m_iChip, iHis = m_oThreads.m_iHis;
    vKernelStockADrain(m_oNotices);
    vSend("updateOI");
    EXPECT_EQ(m_oThreads.m_iChip, iChip + 1);
    EXPECT_EQ(m_oThreads.m_iHis, iHis);
    EXPECT_EQ(vKernelStockADrain(m_oNotices).size(), 2u);
    // This text and an unknown one are judged together: after both, each counter has risen by one
    // and no further reload flag was set.
    vSend("UpDateGorvatVerData");
    vSend("其他");
    EXPECT_EQ(m_oThreads.m_vFlags, (std::vector<std::string>{"updateOI"}));
    EXPECT_EQ(m_oThreads.m_iChip, iChip + 2);
    EXPECT_EQ(m_oThreads.m_iHis, iHis + 1);
    vFreeNameTables();
}

TEST_F(KernelStockA, ClearingActsOnItsOwnTextsOnly) {
    N_System::N_Channel::C_Channel oReload;
    oReload.iOpenListener("需要重新Reload的Kernel");
    C_StockKernelAEntity& e = rStart();
    vAddRow(2330, "2330", 900);
    // A text that names another market together with the manual clear must leave the stock kernel
    // alone; the bare text two lines down clears it.
    e.vClear("台指期貨,手動清盤");
    EXPECT_TRUE(vKernelStockADrain(oReload).empty());
    e.vClear("手動清盤");
    auto v = vKernelStockADrain(oReload);
    ASSERT_EQ(v.size(), 1u);
    // Four characters of two bytes each and the closing zero. That zero is also what lets the next
    // check read the data as a C string.
    EXPECT_EQ(v[0].size(), 9u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v[0].data())), "台灣上市");
    m_pKernel.reset();
    C_StockKernelAEntity& e2 = rStart("其他");
    e2.vClear("清盤");
    EXPECT_TRUE(vKernelStockADrain(oReload).empty());
}

}  // namespace

namespace {

// Goes through the registry from registration to clearing, without rStart: the kernel belongs to
// the local p and is gone before TearDown runs.
TEST_F(KernelStockA, TheProgramsRegistryBuildsStartsAndClearsIt) {
    N_ApKernel::N_Kernel::vRegisterKernelStockA();
    N_ApKernel::C_KernelRegistry& r = N_ApKernel::rKernelRegistry();
    ASSERT_TRUE(r.bHas(N_ApKernel::KR_STOCK_A));
    N_ApKernel::C_KernelLink oLink;
    std::unique_ptr<N_ApKernel::C_Kernel> p = r.pCreate(N_ApKernel::KR_STOCK_A, "讀寫", oLink);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->rName(), "上市");
    EXPECT_EQ(p->wGetMarketId(), 0);
    EXPECT_TRUE(p->bIsInRegion("TW"));
    // Creating and starting are separate steps, each given the mode; the start works on the kernel
    // that pCreate returned.
    EXPECT_TRUE(r.bStart(N_ApKernel::KR_STOCK_A, *p, "讀寫"));
    r.vClear(N_ApKernel::KR_STOCK_A, *p, "清盤");
}

}  // namespace

namespace {

// A status file in the status table's layout: header record, then rows.
std::vector<uint8_t> vCurFile(int32_t iRecord, int32_t iHeaderRows, const std::vector<uint16_t>& vCodes) {
    std::vector<uint8_t> v(static_cast<size_t>(iRecord) * (vCodes.size() + 1), 0);
    const uint16_t wVersion = 1, wIdentity = 60;
    std::memcpy(v.data(), &wVersion, 2);
    std::memcpy(v.data() + 2, &wIdentity, 2);
    std::memcpy(v.data() + 4, &iRecord, 4);
    std::memcpy(v.data() + 8, &iHeaderRows, 4);
    for (size_t i = 0; i < vCodes.size(); ++i) {
        // Row i lies at record i + 1, because the header fills record 0.
        uint8_t* p = v.data() + static_cast<size_t>(iRecord) * (i + 1);
        const std::string s = std::to_string(vCodes[i]);
        std::memcpy(p, s.data(), s.size());
        std::memcpy(p + 20, &vCodes[i], 2);
        const int32_t iTotal = 77;
        // The total takes bytes 102 to 105, so a record shorter than 106 bytes goes without it
        // instead of being written past its end.
        if (iRecord >= 106) std::memcpy(p + 102, &iTotal, 4);
    }
    return v;
}

TEST_F(KernelStockA, StatusFilesOfOtherRecordSizesAndBrokenCounts) {
    // 200-byte records load: their bytes 60-199 land at the same row offsets.
    std::vector<uint8_t> v = vCurFile(200, 2, {2330, 1101});
    vWriteFile("CUR_STK.DAT", v.data(), v.size());
    {
        // No name table is loaded yet, so the rows can come from the file alone, and the read-only
        // mode leaves that file as it was written.
        C_StockKernelAEntity& e = rStart("唯讀");
        const uint8_t* pRow = e.pFindRow(tKernelStockAKey(2330));
        ASSERT_NE(pRow, nullptr);
        int32_t iTotal;
        std::memcpy(&iTotal, pRow + 102, 4);
        EXPECT_EQ(iTotal, 77);
        m_pKernel.reset();
    }
    // A header of 3 rows in a file of 5 records is refused: the rows come
    // from the name table instead.
    v = vCurFile(389, 3, {2330, 1101, 9001, 9002});
    vWriteFile("CUR_STK.DAT", v.data(), v.size());
    // Loaded before the start, since that start has to fill the table from it once the file is
    // refused.
    vLoadNameTable();
    C_StockKernelAEntity& e = rStart("唯讀");
    EXPECT_NE(e.pFindRow(tKernelStockAKey(2330)), nullptr);
    EXPECT_NE(e.pFindRow(tKernelStockAKey(1101)), nullptr);
    EXPECT_EQ(e.pFindRow(tKernelStockAKey(9001)), nullptr);
    m_pKernel.reset();
    vFreeNameTables();
}

}  // namespace
