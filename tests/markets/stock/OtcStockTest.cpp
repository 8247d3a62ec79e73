// What the OTC kernel, entity and layout do differently from the listed
// ones, each case run on both.
#include "decode/XnameCurStatus.h"
#include "foundation/Channel.h"
#include "kernel/DyCommodityTable.h"
#include "kernel/DyValue.h"
#include "kernel/TickData.h"
#include "markets/stock/KernelStockA.h"
#include "markets/stock/KernelStockB.h"
#include "markets/stock/StockKernelACurStatusData.h"
#include "markets/stock/StockKernelACurStatusStructInfo.h"
#include "markets/stock/StockKernelBEntity.h"
#include "markets/stock/StockMarketConfig.h"
#include "platform/WinPath.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;

namespace {

struct T_Market {
    bool bOtc;
    const char* pszName;
};

class StockMarkets : public ::testing::TestWithParam<T_Market> {
protected:
    void SetUp() override {
        bOtc = GetParam().bOtc;
        m_pInfo = bOtc ? std::unique_ptr<C_StockKernelACurStatusStructInfo>(new C_StockKernelBCurStatusStructInfo)
                       : std::make_unique<C_StockKernelACurStatusStructInfo>();
        const uint16_t wKind = bOtc ? 1 : 0;
        std::memcpy(m_abyRow + 22, &wKind, 2);
        std::memcpy(m_abyRow, "6488", 5);
        ASSERT_TRUE(m_oStore.InitFirst());
        m_pData = bOtc ? std::unique_ptr<T_StockKernelACurStatusData>(
                             new T_StockKernelBCurStatusData(nullptr, m_abyRow, &m_oStore, &m_oDy))
                       : std::make_unique<T_StockKernelACurStatusData>(nullptr, m_abyRow, &m_oStore, &m_oDy);
    }
    int32_t iInt(int i) { return m_pInfo->pGetItem(i)->iGetInt32(m_pData.get()); }
    bool bOtc = false;
    uint8_t m_abyRow[389] = {};
    L_XnameCurStatus m_oStore;
    C_DyCommodityTable m_oDy;
    std::unique_ptr<C_StockKernelACurStatusStructInfo> m_pInfo;
    std::unique_ptr<T_StockKernelACurStatusData> m_pData;
};

TEST_P(StockMarkets, BestFiveEntryFollowsTheKindWord) {
    const int iEntry = bOtc ? 150 : 152;
    m_abyRow[iEntry] = 2 << 1;  // two buy levels, no sell level
    const int32_t aVolumes[2] = {7, 8};
    std::memcpy(m_abyRow + iEntry + 1 + 4, &aVolumes[0], 4);
    std::memcpy(m_abyRow + iEntry + 9 + 4, &aVolumes[1], 4);
    const int32_t iLast = 100;
    std::memcpy(m_abyRow + 98, &iLast, 4);
    EXPECT_DOUBLE_EQ(m_pInfo->pGetItem(45)->dGetDouble(m_pData.get()), 15.0);
    EXPECT_EQ(iInt(54), 1);
}

TEST_P(StockMarkets, TrialMarkColourAndWhichTestAddsTheMarketField) {
    m_abyRow[305] = 0x08;
    const int32_t aPrices[2] = {500, 510};
    std::memcpy(m_abyRow + 98, &aPrices[0], 4);
    std::memcpy(m_abyRow + 306, &aPrices[1], 4);
    m_oDy.bAddOrUpdate("##TSE", 0, 1);
    EXPECT_EQ(iInt(59), 1);  // the state test
    EXPECT_EQ(m_oDy.oFind("##TSE")->bHasField(234), !bOtc);
    EXPECT_EQ(iInt(6), 510);  // the value test
    EXPECT_TRUE(m_oDy.oFind("##TSE")->bHasField(234));
    EXPECT_EQ(m_pInfo->pGetItem(6)->iGetMark(m_pData.get()), bOtc ? 0 : 1);
    EXPECT_EQ(m_pInfo->pGetItem(7)->iGetMark(m_pData.get()), bOtc ? 0 : 1);
    m_abyRow[305] = 0;
    EXPECT_EQ(iInt(51), bOtc ? 0x00FF00 : 0x00FFFF);
    EXPECT_EQ(m_pInfo->iGetIndexByName("前短均"), 153);
}

INSTANTIATE_TEST_SUITE_P(ListedAndOtc, StockMarkets,
                         ::testing::Values(T_Market{false, "listed"}, T_Market{true, "otc"}),
                         [](const auto& i) { return std::string(i.param.pszName); });

TEST(OtcKernel, DispatchIsTheListedKernelsComplement) {
    const struct {
        std::vector<uint8_t> v;
        bool bListed, bOtc;
    } aCases[] = {
        {{'P', 1, 2, 0, 0, 'Q'}, true, false}, {{'P', 1, 2, 1, 0, 'Q'}, false, true}, {{'P', 1, 2, 1, 0, 'O'}, false, false},
        {{'O', 0}, false, true},               {{0xFD}, false, true},              {{'E'}, false, false},
        {{'Z', 0, 0, 0, 1, 2, 3, 4}, true, true}, {{0x80}, true, false},
    };
    for (const auto& c : aCases) {
        EXPECT_EQ(C_KernelStockA::bTakesPacket(c.v.data(), int(c.v.size())), c.bListed) << int(c.v[0]);
        EXPECT_EQ(C_KernelStockB::bTakesPacket(c.v.data(), int(c.v.size())), c.bOtc) << int(c.v[0]);
    }
}

TEST(OtcKernel, NamesFilesAndChannelsOfItsOwn) {
    const C_ScopedDataRoot root;
    N_System::N_Channel::C_Channel oHub, oReload, oIn;
    oHub.iOpenListener("StkKrnlBToDIRode");
    oReload.iOpenListener("需要重新Reload的Kernel");
    {
        C_KernelStockB oKernel;
        EXPECT_EQ(oKernel.rName(), "上櫃");
        EXPECT_TRUE(oKernel.bChannelsOpen());
        C_StockKernelBEntity& e = *oKernel.pGetEntity();
        ASSERT_TRUE(e.bInitial("讀寫"));
        uint8_t ab[60] = {};
        std::memcpy(ab, "6488", 4);
        const uint16_t wCode = 6488, wKind = 1;
        std::memcpy(ab + 20, &wCode, 2);
        std::memcpy(ab + 22, &wKind, 2);
        ASSERT_TRUE(e.pStore()->bAddItemRow(ab, true));
        T_StockInfoKeys k;
        vSetCommodityKey(k, 1, 6488);
        EXPECT_TRUE(oKernel.bHasCommodity(k));
        std::unique_ptr<N_ApKernel::T_Data> p(oKernel.pNewCurStatusData(k));
        ASSERT_NE(dynamic_cast<T_StockKernelBCurStatusData*>(p.get()), nullptr);
        std::unique_ptr<N_ApKernel::T_TickData> t(oKernel.pNewTickData(k, nullptr));
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->sGetTickKind(), "上櫃Tick");
        e.vNotifyAllListed();
        EXPECT_TRUE(oHub.bHasMessage());  // kind word 1 keys
        e.vClear("清盤");
        ASSERT_TRUE(oReload.bHasMessage());
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(oReload.pFrontData())), "台灣上櫃");
        e.vSaveStatusFiles();
        EXPECT_TRUE(std::filesystem::exists(root.sRoot() + "/CUR_OTC.DAT"));
        EXPECT_TRUE(std::filesystem::exists(root.sRoot() + "/DYCUR_OTC.DAT"));
    }
}

}  // namespace

#include "decode/NameTableWriter.h"
#include "decode/StockNameLookup.h"
#include "feed/ServerEventLinks.h"
#include "kernel/DyPacketRecord.h"
#include "markets/stock/StockDerivedThreads.h"

namespace {

class C_CountLegacy : public N_Feed::I_LegacyPackets {
public:
    int iProcessLegacyPacket(const uint8_t*, int) override { return ++m_iCount; }
    bool bTakeApClearRequest() override { return false; }
    bool bTakeReconnectRequest() override { return false; }
    int m_iCount = 0;
};

class C_NoThreads : public I_StockDerivedThreads {
public:
    void vSetCodes(const std::vector<std::string>& v) override { m_vCodes = v; }
    void vRestartHisData() override {}
    void vRestartChipAnalysis() override {}
    void vSetReloadFlag(const std::string&) override {}
    std::vector<std::string> m_vCodes;
};

TEST(OtcKernel, ReconcilesWithItsCategoryAndNotifiesItsKind) {
    const C_ScopedDataRoot root;
    using W = C_NameTableWriter;
    W w;
    w.vAddHeader({0, 0, 0, 0, 0, 0, 0, 0});
    w.vAddStocks({W::tStock(0, 2330, "2330", "台積電"), W::tStock(1, 6488, "6488", "環球晶"),
                  W::tStock(1, 8069, "8069", "元太")});
    w.vAddCategoryBits({{0}, {1}, {1}}, 4);
    w.vAddCategories({W::tCategory(0, "上市", "K0", "0"), W::tCategory(1, "櫃檯", "K1", "1")});
    ASSERT_TRUE(w.bWrite("XNAME8.STK"));
    ASSERT_TRUE(bLoadStockNameTable("XNAME8.STK"));
    C_CountLegacy oLegacy;
    N_Feed::rServerEventLinks().pLegacy = &oLegacy;
    N_System::N_Channel::C_Channel oHub, oOut;
    oHub.iOpenListener("StkKrnlBToDIRode");
    oOut.iOpenBroadcaster("0x003BCur");
    {
        C_KernelStockB oKernel;
        C_NoThreads oThreads;
        C_StockKernelBEntity& e = *oKernel.pGetEntity();
        e.vSetDerived(nullptr, &oThreads);
        ASSERT_TRUE(e.bInitial("讀寫"));
        // A kind-0 row added by hand: the OTC notices leave it out.
        uint8_t ab[60] = {};
        std::memcpy(ab, "2330", 4);
        const uint16_t wCode = 2330;
        std::memcpy(ab + 20, &wCode, 2);
        e.pStore()->bAddItemRow(ab, true);
        EXPECT_EQ(oThreads.m_vCodes, (std::vector<std::string>{"6488", "8069"}));
        T_StockInfoKeys k;
        vSetCommodityKey(k, 1, 6488);
        EXPECT_TRUE(oKernel.bHasCommodity(k));

        while (oHub.bHasMessage()) oHub.vPopFront();
        T_DyPacketRecord r;
        ASSERT_TRUE(r.bSetTextKey(1, 3, "##TSE"));
        r.bAddValue(234, 2);
        const uint8_t* p = r.pSerialize();
        oOut.iSend(p, r.iGetSerializedLength());
        e.vProcessDynamicNotices();
        int iNotices = 0;
        for (; oHub.bHasMessage(); oHub.vPopFront()) {
            ++iNotices;
            EXPECT_EQ(oHub.pFrontData()[4 + 2], 1);  // kind word 1
        }
        EXPECT_EQ(iNotices, 2);  // the two OTC rows, not the listed one
        EXPECT_EQ(oLegacy.m_iCount, 0);
    }

    N_Feed::rServerEventLinks().pLegacy = nullptr;
    vFreeNameTables();
}

}  // namespace
