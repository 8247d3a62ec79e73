#include "tickfile/OldTickManager.h"
#include "feed/TickReqManger.h"
#include "platform/Clock.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace NTick::NKernel;

namespace {

class C_Names : public I_OldTickNames {
public:
    bool bCodeText(uint16_t wCode, uint16_t, std::string& s) override {
        auto it = m_mCodes.find(wCode);
        if (it == m_mCodes.end()) return false;
        s = it->second;
        return true;
    }
    int32_t iGlobalIndex(uint16_t wCode, uint16_t) override { return wCode < 10 ? wCode : -1; }
    void vMarketDay(uint8_t& m, uint8_t& d) override {
        m = 12;
        d = 17;
    }
    std::map<uint16_t, std::string> m_mCodes{{1, "1101"}, {2, "2330"}};
};

struct T_Hooked {
    uint16_t wCode, wKind;
    int32_t lDeal;
};
std::vector<T_Hooked> g_vHooked;
void vHook(uint16_t wCode, const T_ONETICK& t, uint16_t wKind) { g_vHooked.push_back({wCode, wKind, t.lDeal}); }

T_ONETICK tTick(uint32_t dwNumber, int32_t lDeal) {
    T_ONETICK t{};
    t.wTime = 32400;
    t.lDeal = lDeal;
    t.lVolume = 3;
    t.dwTick = dwNumber;
    return t;
}

class OldTickManagerTest : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_clock.m_dwTick = 100000;
        N_Platform::vSetClock(&m_clock);
        vSetOldTickNames(&m_names);
        g_vHooked.clear();
    }
    void TearDown() override {
        // A clear of a closed manager would stay pending for the next open.
        if (rOldTickManager().bIsOpen()) {
            vClearAllTick();
            vFlushOldTicks();
        }
        vSetTickHook(nullptr);
        vFreeTickSelection();
        vSetOldTickNames(nullptr);
        N_Platform::vSetClock(nullptr);
        C_TempDataRoot::TearDown();
    }
    void vFlush() {
        m_clock.m_dwTick += 1000;  // past the file set's window
        vFlushOldTicks();
    }
    C_Names m_names;
    N_Platform::C_ManualClock m_clock;
};

TEST_F(OldTickManagerTest, KeysCarryCodeKindIdTextAndTheMarketDay) {
    T_OldStockInfoKeysWithNameID k;
    vMakeTickKey(k, 2, 1);
    EXPECT_EQ(k.abyKey[0], 2);
    EXPECT_EQ(k.abyKey[2], 1);
    EXPECT_EQ(std::string(k.szID), "2330");
    EXPECT_EQ(k.byMonth, 12);
    EXPECT_EQ(k.byDay, 17);
    // A commodity the name table does not hold still has code, kind and date.
    vMakeTickKey(k, 77, 0);
    EXPECT_EQ(k.szID[0], 0);
    EXPECT_EQ(k.abyKey[0], 77);
    EXPECT_EQ(k.byDay, 17);
}

TEST_F(OldTickManagerTest, WrittenTicksReachTheDayFileAndCountAgain) {
    ASSERT_TRUE(bInitTick(".\\TICK\\", true));
    EXPECT_EQ(rOldTickManager().iTickMode(), TICKMODE_WRITE);
    EXPECT_EQ(iAddTickA(1, tTick(0, 500), 0), 1);
    EXPECT_EQ(iAddTickA(1, tTick(1, 510), 0), 1);
    vFlush();
    EXPECT_TRUE(fs::exists(fs::path(m_sRoot) / "TICK" / "1217" / "Stock2"));
    // A new entry is filled from the day file.
    EXPECT_EQ(iTickCount(1, 0), 2);
    std::vector<T_ONETICK> v;
    ASSERT_EQ(iGetTicks(1, v, 0), 2);
    EXPECT_EQ(+v[1].lDeal, 510);
    T_ONETICK one = tTick(9, 9);
    EXPECT_EQ(iGetOneTick(1, &one, 2, 0), 0);
    EXPECT_EQ(+one.lDeal, 9);  // untouched
    EXPECT_EQ(iGetOneTick(1, &one, 0, 0), 1);
    EXPECT_EQ(+one.lDeal, 500);
    EXPECT_EQ(iGetOneTick(1, nullptr, 0, 0), 0);
    EXPECT_EQ(iGetOneTick(1, &one, -1, 0), 0);
    EXPECT_EQ(iDumpTicks(1, 0), 2);
}

TEST_F(OldTickManagerTest, MemoryModeKeepsTicksAndWritesNoFile) {
    ASSERT_TRUE(bInitialTick(".\\TICK\\", TICKMODE_MEMORY));
    iTickCount(2, 0);  // an entry exists: ticks merge into it
    iAddTickA(2, tTick(0, 700), 0);
    iAddTickB(2, tTick(1, 710), 0);
    vFlush();
    EXPECT_EQ(iTickCount(2, 0), 2);
    EXPECT_FALSE(fs::exists(fs::path(m_sRoot) / "TICK" / "1217"));
}

TEST_F(OldTickManagerTest, AnUnwritableTickFolderFallsBackToReading) {
    std::ofstream(fs::path(m_sRoot) / "TICK") << "not a folder";
    ASSERT_TRUE(bInitTick(".\\TICK\\", true));
    EXPECT_EQ(rOldTickManager().iTickMode(), TICKMODE_READ);
    iTickCount(1, 0);
    iAddTickA(1, tTick(0, 500), 0);
    vFlush();
    EXPECT_EQ(iTickCount(1, 0), 1);
    EXPECT_TRUE(fs::is_regular_file(fs::path(m_sRoot) / "TICK"));
}

TEST_F(OldTickManagerTest, TheHookSeesSelectedCommoditiesOnly) {
    ASSERT_TRUE(bInitialTick(".\\TICK\\", TICKMODE_MEMORY));
    iAddTickA(1, tTick(0, 1), 0);  // no hook: nothing called
    vSetTickHook(&vHook);
    iAddTickA(1, tTick(1, 2), 0);
    vSetTickSelection({0, 0, 1});
    iAddTickA(1, tTick(2, 3), 0);   // index 1 not selected
    iAddTickB(2, tTick(0, 4), 5);   // index 2 selected
    iAddTickA(50, tTick(0, 5), 0);  // no index: called
    ASSERT_EQ(g_vHooked.size(), 3u);
    EXPECT_EQ(+g_vHooked[0].lDeal, 2);
    EXPECT_EQ(+g_vHooked[1].wKind, 5);
    EXPECT_EQ(+g_vHooked[2].wCode, 50);
}

TEST_F(OldTickManagerTest, StoredTimesFromSixInTheEveningWrap) {
    const struct {
        uint16_t w;
        int i;
    } cases[] = {{21599, 86399}, {21600, 21600}, {0, 64800}, {32400, 32400}};
    for (const auto& c : cases) EXPECT_EQ(iTickTimeToSeconds(c.w), c.i) << c.w;
}

TEST_F(OldTickManagerTest, ClearingDropsEveryTick) {
    ASSERT_TRUE(bInitialTick(".\\TICK\\", TICKMODE_MEMORY));
    iTickCount(1, 0);
    iAddTickA(1, tTick(0, 1), 0);
    vFlush();
    ASSERT_EQ(iTickCount(1, 0), 1);
    vClearAllTick();
    vFlush();
    EXPECT_EQ(iTickCount(1, 0), 0);
}

// The stock tick screens' day file found damaged at the start and set
// aside: the first look at each commodity after it asks the back-fill
// manager for the commodity's day, forced, once, at the manager's next step
// with the session up (a screen opened before the login asks too): a
// listed stock, a warrant and a kind-3 futures commodity alike.
class C_OldTickRefillSender : public I_TickRequestSender {
public:
    void vReqTicks(const uint8_t* p, int32_t iFrom, int32_t iTo) override {
        m_vSent.push_back(std::to_string(p[0] | (p[1] << 8)) + "/" + std::to_string(p[2]) + " " +
                          std::to_string(iFrom) + " " + std::to_string(iTo));
    }
    void vReqLendingTicks(const uint8_t*, int32_t, int32_t) override { m_vSent.push_back("lending"); }
    void vReqSpreadTicks(const uint8_t*, int32_t, int32_t) override { m_vSent.push_back("spread"); }
    void vReqKeyTicks(const uint8_t*, int32_t, int32_t, uint8_t, uint8_t) override { m_vSent.push_back("key"); }
    void vSendRaw(const uint8_t*, int) override { m_vSent.push_back("raw"); }
    std::vector<std::string> m_vSent;
};

TEST_F(OldTickManagerTest, ADamagedDayFileAsksForEachCommoditysDayAtItsFirstLook) {
    const fs::path pDay = fs::path(m_sRoot) / "TICK" / "1217" / "Stock2";
    fs::create_directories(pDay.parent_path());
    const std::string sDamaged("\x02\x00\x16\x00 cut short by a crash");
    std::ofstream(pDay, std::ios::binary) << sDamaged;
    C_OldTickRefillSender sender;
    bool bConnected = false;
    C_TickReqManger& rReq = rTickReqManger();
    rReq.vClear();
    rReq.vSetSender(&sender);
    rReq.vSetConnectionProbe([&] { return bConnected; });
    ASSERT_TRUE(bInitTick(".\\TICK\\", true));
    struct {
        uint16_t wCode, wKind;
    } looks[] = {{5, 0}, {6, 2}, {7, 3}, {5, 0}, {6, 2}};  // codes no other case looked at
    for (const auto& l : looks) EXPECT_EQ(iTickCount(l.wCode, l.wKind), 0);
    // Before the login nothing is queued: the step would drop it.
    rReq.vProcess();
    EXPECT_TRUE(rReq.vFirstList().empty());
    bConnected = true;
    rReq.vProcess();
    const std::vector<T_TickReqInfo> v = rReq.vFirstList();
    std::vector<std::string> vAsked;
    for (const T_TickReqInfo& e : v) {
        EXPECT_EQ(e.iType, T_TickReqInfo::TYPE_KEY);
        EXPECT_EQ(e.iForced, 1);
        vAsked.push_back(std::to_string(e.tKey.abyKey[0]) + "/" + std::to_string(e.iKind));
    }
    EXPECT_EQ(vAsked, (std::vector<std::string>{"5/0", "6/2", "7/3"}));
    // One step: the newest tick of the first.
    EXPECT_EQ(sender.m_vSent, std::vector<std::string>{"5/0 -1 -1"});
    std::ifstream kept(pDay.string() + ".bad", std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(kept)), std::istreambuf_iterator<char>()), sDamaged);
    rReq.vClear();
    rReq.vSetSender(nullptr);
    rReq.vSetConnectionProbe(nullptr);
}

}  // namespace
