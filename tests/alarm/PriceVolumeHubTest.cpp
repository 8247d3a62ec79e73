// The price-volume board's kinds against the real update hub with a fake
// listed kernel: the hub's hits land in their tabs in tick-time order
// (equal times in arrival order), "SelectSwitch" filters them with
// inclusive bounds, a full ring keeps the newest, and a board opened later
// takes the hub's recent records through the reload message.
#include "alarm/PriceVolumeAlerts.h"

#include "foundation/Channel.h"
#include "kernel/DIRode.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include "support/FakeHubKernel.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>

namespace {

using namespace N_ALARMPV_QUO;
using N_System::N_Channel::C_Channel;

class C_HubSource : public I_PVTickSource {
public:
    // The fixture's hub, made in its SetUp.
    explicit C_HubSource(std::unique_ptr<C_DIRode>& r) : m_r(r) {}
    bool bRecent(int32_t iMarket, int32_t iCondition, T_PVSorter& m) override {
        return m_r->bGetTickConditionRespond(iMarket, iCondition, m);
    }
    bool bSkipCommodity(const T_StockInfoKeys&) override { return false; }
    std::unique_ptr<C_DIRode>& m_r;
};

class PriceVolumeHub : public ::testing::Test {
protected:
    void SetUp() override {
        m_sRoot = std::filesystem::path(N_TestSupport::sMakeTempFolder("tq_pvhub"));
        std::filesystem::create_directories(m_sRoot);
        m_sOldRoot = N_Platform::sDataRoot();
        N_Platform::vSetDataRoot(m_sRoot);
        m_clock.m_tLocal.iHour = 9;
        N_Platform::vSetClock(&m_clock);
        for (uint16_t w : {1101, 2317, 2330}) {
            T_HubRecord& r = m_listed.rAdd(w, std::to_string(w), "S" + std::to_string(w));
            r.mInt["參考價"] = 1000;
            r.mInt["小數位數"] = 2;
            r.mInt["昨收量"] = 100;
        }
        m_list.vAdd(&m_listed);
        m_pHub = std::make_unique<C_DIRode>();
        m_pHub->vSetKernelList(&m_list);
        m_pHub->vConstructAll();
        m_oTicks.iOpenBroadcaster("StkKrnlAToDIRode(Tick)");
        m_vKinds = vBuildPVKinds();
        for (T_PVAlarmKind& k : m_vKinds) vResizePVRing(k.tRing, 5);
        for (size_t i = 0; i < m_vKinds.size(); ++i) {
            ++m_clock.m_tLocal.iMillisecond;
            ASSERT_TRUE(m_pHub->bRegisterTickMailbox(m_aoBoxes[i], 2, m_vKinds[i].iCondition));
        }
    }
    void TearDown() override {
        m_pHub.reset();
        N_Platform::vSetClock(nullptr);
        N_Platform::vSetDataRoot(m_sOldRoot);
        std::filesystem::remove_all(m_sRoot);
    }
    // A tick of a stock; at the limit up when bUp.
    void vTick(uint16_t wCode, int32_t iTime, int32_t iPrice, bool bUp) {
        T_BKTickNotice n{};
        n.tKey = tHubKey(wCode);
        n.iTime = iTime;
        n.iPrice = iPrice;
        n.iVolume = 5;
        n.byAtLimitUp = bUp ? 1 : 0;
        m_listed.m_mRecords[n.tKey].mInt["成交價"] = iPrice;
        m_oTicks.iSend(&n, sizeof n);
        m_pHub->vRoutine();
    }
    std::vector<uint16_t> vPass(size_t iKind, const T_PVDrainOptions& o = {}) {
        for (size_t i = 0; i < m_vKinds.size(); ++i) iDrainPVKind(m_aoBoxes[i], m_vKinds[i], o, m_src, m_sorter);
        std::vector<uint16_t> v;
        for (const T_AlertRecord& r : vPVRingOldestFirst(m_vKinds[iKind].tRing)) v.push_back(r.tKey.wCode());
        return v;
    }
    static constexpr size_t kLimitUp = 5;  // the tab 漲停股

    N_Platform::C_ManualClock m_clock;
    std::string m_sRoot, m_sOldRoot;
    C_FakeHubKernel m_listed{"上市"};
    C_FakeKernelList m_list;
    std::unique_ptr<C_DIRode> m_pHub;
    C_Channel m_oTicks;
    std::vector<T_PVAlarmKind> m_vKinds;
    C_Channel m_aoBoxes[kPVKindCount];
    C_HubSource m_src{m_pHub};
    T_PVSorter m_sorter;
};

TEST_F(PriceVolumeHub, HitsLandInTheirTabInTickTimeOrder) {
    ASSERT_EQ(m_vKinds[kLimitUp].sName, "漲停股");
    for (uint16_t w : {1101, 2317, 2330}) vTick(w, 50, 1000, false);
    vPass(kLimitUp);
    vTick(2317, 100, 1100, true);
    vTick(1101, 90, 1100, true);   // earlier, sent later
    vTick(2330, 100, 1100, true);  // the same time as 2317, after it
    EXPECT_EQ(vPass(kLimitUp), (std::vector<uint16_t>{1101, 2317, 2330}));
    EXPECT_TRUE(vPVRingOldestFirst(m_vKinds[6].tRing).empty()) << "nothing at the limit down";
}

TEST_F(PriceVolumeHub, SelectSwitchFiltersWithInclusiveBounds) {
    for (uint16_t w : {1101, 2317, 2330}) vTick(w, 50, 1000, false);
    vPass(kLimitUp);
    vTick(1101, 60, 1100, true);
    vTick(2317, 61, 1090, true);
    vTick(2330, 62, 1080, true);
    const std::vector<T_PVFilter> f = {{"成交", "10.9", "10.8", 0}};
    EXPECT_EQ(vPass(kLimitUp, {true, &f}), (std::vector<uint16_t>{2317, 2330}));
}

TEST_F(PriceVolumeHub, AFullRingKeepsTheNewestAndALaterBoardGetsTheRecentHits) {
    vResizePVRing(m_vKinds[kLimitUp].tRing, 2);
    for (uint16_t w : {1101, 2317, 2330}) vTick(w, 50, 1000, false);
    vPass(kLimitUp);
    int32_t t = 100;
    for (uint16_t w : {1101, 2317, 2330}) vTick(w, t++, 1100, true);
    EXPECT_EQ(vPass(kLimitUp), (std::vector<uint16_t>{2317, 2330}));

    // A second board registers the same kind: the hub answers with a reload.
    ++m_clock.m_tLocal.iMillisecond;
    T_PVAlarmKind later = vBuildPVKinds()[kLimitUp];
    vResizePVRing(later.tRing, 5);
    C_Channel box;
    ASSERT_TRUE(m_pHub->bRegisterTickMailbox(box, 2, later.iCondition));
    iDrainPVKind(box, later, {}, m_src, m_sorter);
    std::vector<uint16_t> v;
    for (const T_AlertRecord& r : vPVRingOldestFirst(later.tRing)) v.push_back(r.tKey.wCode());
    EXPECT_EQ(v, (std::vector<uint16_t>{1101, 2317, 2330}));
}

}  // namespace
