// The views "摩根" and "國際金融" over the futures store: their markets by
// the store's filter files, their naming rules, their own layout items, the
// text lookup and the clear, and what each answers without a store.
#include "support/MisPacketBuilder.h"
#include "support/TraceCapture.h"
#include "FuturesTestPackets.h"
#include "support/FuturesTestRoot.h"
#include "ScreenReads.h"

#include "kernel/FutureRow.h"
#include "decode/SecondsCount.h"
#include "foundation/Channel.h"
#include "foundation/DyTableDataFileIO.h"
#include "kernel/CurStatusStructInfo.h"
#include "markets/futures/InterFinanceKernel.h"
#include "kernel/TickStructInfo.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/TFETickData.h"
#include "markets/futures/TWIKernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;

namespace {

using Bytes = std::vector<uint8_t>;
using N_MisTest::P;

using N_FuturesTest::tKey;

uint32_t dwKey(uint8_t byMonth, uint16_t wCode, uint8_t byKind) {
    return byMonth | static_cast<uint32_t>(wCode) << 8 | static_cast<uint32_t>(byKind) << 24;
}

// A row with its month code, code text and name text.
Bytes vRow(uint8_t byMonth, const char* pszCode, const char* pszName) {
    Bytes r(kFutureRowSize, 0);
    r[0] = byMonth;
    std::memcpy(r.data() + 192, pszCode, std::strlen(pszCode));
    std::memcpy(r.data() + 203, pszName, std::strlen(pszName));
    return r;
}

struct T_NameCase {
    uint8_t byRowMonth, byKeyMonth;
    const char* pszCode;
    const char* pszTWIName;
    const char* pszFinanceName;
    const char* pszFinanceInput;
};

class ViewNames : public ::testing::TestWithParam<T_NameCase> {};

TEST_P(ViewNames, FollowTheRowMonthAndThePseudoKey) {
    const T_NameCase& c = GetParam();
    const Bytes r = vRow(c.byRowMonth, c.pszCode, "N");
    const T_StockInfoKeys k = tKey(c.byKeyMonth, 15, 0x8A);
    // The name table plays no part: a row of the commodity changes nothing.
    const T_FutureNameTable vNames = {{0x8A, 15, "TW"}};
    for (const T_FutureNameTable* p : {static_cast<const T_FutureNameTable*>(nullptr), &vNames}) {
        EXPECT_EQ(sTWIName(k, r.data(), p), c.pszTWIName);
        EXPECT_EQ(sInterFinanceName(k, r.data(), p), c.pszFinanceName);
        EXPECT_EQ(sInterFinanceInputCode(k, r.data(), p), c.pszFinanceInput);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ViewNames,
                         ::testing::Values(T_NameCase{0x63, 0x63, "TWFC6", "N6-03", "N6-03", "TWFC6"},
                                           T_NameCase{0x6C, 0x6C, "TWFL6", "N6-12", "N6-12", "TWFL6"},
                                           T_NameCase{0x60, 0x60, "USJPY", "N", "N", "USJPY"},
                                           T_NameCase{0x00, 0x00, "USJPY", "N", "N", "USJPY"},
                                           // A month nibble past 12: the MSCI rule keeps the plain name.
                                           T_NameCase{0x6D, 0x6D, "X", "N", "N6-13", "X"},
                                           T_NameCase{0x63, 0xFF, "TWFC26", "N近", "N近", "TWFC@N"},
                                           T_NameCase{0x64, 0xFE, "TWFD26", "N遠", "N遠", "TWFD@F"},
                                           // Two bytes or less keep the code text as it is.
                                           T_NameCase{0x63, 0xFF, "TW", "N近", "N近", "TW"},
                                           T_NameCase{0x63, 0xFE, "T", "N遠", "N遠", "T"}));

class FuturesViewsTest : public ::testing::Test, protected C_FuturesTestRoot {
protected:
    void TearDown() override {
        m_pTWI.reset();
        m_pFinance.reset();
        m_pStore.reset();
    }
    void vWrite(const char* pszName, uint8_t byKind) {
        Bytes v(32, 0);
        v[0] = 0xFF;
        v[1] = v[2] = 0xFF;
        v[3] = byKind;
        const Bytes vImage = W_DyTableDataFileIO::vImage({v});
        std::ofstream(m_sRoot + "/" + pszName, std::ios::binary)
            .write(reinterpret_cast<const char*>(vImage.data()), std::streamsize(vImage.size()));
    }
    // FUT_OCT2.DAT: per kind its periods (minutes of the day, open and close).
    void vWriteHours(const std::vector<std::pair<uint8_t, std::vector<std::pair<uint16_t, uint16_t>>>>& vKinds) {
        std::vector<Bytes> vRecords;
        for (const auto& [byKind, vPeriods] : vKinds) {
            Bytes r = {0xFF, 0xFF, 0xFF, byKind, static_cast<uint8_t>(vPeriods.size())};
            for (auto [wOpen, wClose] : vPeriods)
                for (uint16_t w : {wOpen, wClose}) r.insert(r.end(), {static_cast<uint8_t>(w), static_cast<uint8_t>(w >> 8)});
            vRecords.push_back(r);
        }
        const Bytes vImage = W_DyTableDataFileIO::vImage(vRecords, "Fut_OCT.dat");
        std::ofstream(m_sRoot + "/FUT_OCT2.DAT", std::ios::binary)
            .write(reinterpret_cast<const char*>(vImage.data()), std::streamsize(vImage.size()));
    }
    // The MSCI market is kind 0x8A, the international-finance market kind 0x89.
    void vStart() {
        vWrite("Fut_Fil3.dat", 0x8A);
        vWrite("Fut_Fil1.dat", 0x89);
        m_pStore = std::make_unique<C_RouteIndexKernel>(1, 2);
        ASSERT_TRUE(m_pStore->bInitial("CUR_FU.DAT", ".\\TICK"));
        ASSERT_GE(m_oSend.iOpenBroadcaster("RIKernelPacket"), 0);
        m_pTWI = std::make_unique<C_TWIKernel>(m_pStore.get());
        m_pFinance = std::make_unique<C_InterFinanceKernel>(m_pStore.get());
    }
    void vSend(const Bytes& v) {
        m_oSend.iSend(v.data(), static_cast<int>(v.size()));
        m_pStore->vRoutine();
    }
    void vContract(uint32_t k, const char* pszCode, const char* pszName, const char* pszId, int32_t iLast) {
        vSend(P(2319, k).d(0).d(0).d(30000).d(0).d(0).d(16800).b(3).b(12).w(0).b(3).b(16).v);
        vSend(P(322, k).b(0x08).b(0).b(0).b(0).b(0).z(pszCode).z(pszName).v);
        vSend(P(422, k).z(pszId).v);
        if (iLast) vSend(P(2319, k).d(iLast).d(2).d(60300).d(42).d(3).d(4).d(0).b(3).b(16).v);
    }
    void vMapping() {
        m_oClock.m_dwTick += 10001;
        m_pStore->vRoutine();
    }
    static int32_t iItem(N_ApKernel::C_Kernel& k, N_ApKernel::T_Data* p, const char* pszName) {
        auto& r = *k.pGetCurStatusStructInfo();
        const int i = r.iGetIndexByName(pszName);
        return i < 0 ? -999 : r.pGetItem(i)->iGetInt32(p);
    }
    static std::string sItem(N_ApKernel::C_Kernel& k, N_ApKernel::T_Data* p, const char* pszName) {
        auto& r = *k.pGetCurStatusStructInfo();
        const int i = r.iGetIndexByName(pszName);
        return i < 0 ? "?" : r.pGetItem(i)->sGetString(p, "");
    }

    std::unique_ptr<C_RouteIndexKernel> m_pStore;
    std::unique_ptr<C_TWIKernel> m_pTWI;
    std::unique_ptr<C_InterFinanceKernel> m_pFinance;
    N_System::N_Channel::C_Channel m_oSend;
};

// The MSCI and international-finance views read the store's rows on a
// screen's thread while the store's thread writes them: every item read
// holds the store's lock (the thread sanitizer build names any that does
// not), and the last trades read back whole.
TEST_F(FuturesViewsTest, ScreenReadsOfEitherViewHoldTheStoresLockWhileItsThreadWrites) {
    vStart();
    const uint32_t kMsci = dwKey(0x63, 15, 0x8A), kYen = dwKey(0, 10, 0x89);
    vContract(kMsci, "TWFC6", "摩台", "TWFC6", 50250);
    vContract(kYen, "USJPY", "日圓", "USJPY", 15012);
    vMapping();
    N_ApKernel::C_CurStatus tMsci, tYen;
    tMsci.vAttach(m_pTWI.get(), tKey(0x63, 15, 0x8A));
    tYen.vAttach(m_pFinance.get(), tKey(0, 10, 0x89));
    ASSERT_TRUE(tMsci.bIsReady());
    ASSERT_TRUE(tYen.bIsReady());
    constexpr int kTrades = 2000;
    const int iRounds = iReadWhileWriting(
        [&] {
            for (int i = 1; i <= kTrades; ++i)
                for (uint32_t k : {kMsci, kYen})
                    vSend(P(2319, k).d(50000 + i).d(2).d(60300 + i).d(i).d(3).d(4).d(0).b(3).b(16).v);
        },
        [&] {
            for (N_ApKernel::C_CurStatus* c : {&tMsci, &tYen}) vReadEveryItem(*c);
            m_pTWI->GetKeyByText("代碼", "TWFC6");
        });
    EXPECT_GT(iRounds, 1);
    EXPECT_EQ(tMsci.iGetInt32ByName("成交價"), 50000 + kTrades);
    EXPECT_EQ(tYen.iGetInt32ByName("成交價"), 50000 + kTrades);
}

TEST_F(FuturesViewsTest, EachViewListsWhatItsFilterFileTakes) {
    vStart();
    vContract(dwKey(0x63, 15, 0x8A), "TWFC6", "摩台", "TWFC6", 50250);
    vContract(dwKey(0, 10, 0x89), "USJPY", "日圓", "USJPY", 15012);
    vContract(dwKey(0x63, 0, 0x94), "TX", "台指", "TXFC6", 17050);
    vMapping();
    std::vector<T_StockInfoKeys> v;
    m_pTWI->vGetAllKeys(v, nullptr, nullptr);
    ASSERT_FALSE(v.empty());
    for (const T_StockInfoKeys& k : v) EXPECT_EQ(k.abyKey[3], 0x8A);
    EXPECT_NE(std::find(v.begin(), v.end(), tKey(0x63, 15, 0x8A)), v.end());
    m_pFinance->vGetAllKeys(v, nullptr, nullptr);
    EXPECT_EQ(v, (std::vector<T_StockInfoKeys>{tKey(0, 10, 0x89)}));
    // Accepted by Fut_Fil3.dat, not by Fut_Fil1.dat: one view only.
    EXPECT_TRUE(m_pTWI->bHasCommodity(tKey(0x63, 15, 0x8A)));
    EXPECT_FALSE(m_pFinance->bHasCommodity(tKey(0x63, 15, 0x8A)));
    EXPECT_TRUE(m_pFinance->bHasCommodity(tKey(0, 10, 0x89)));
    // A strike or no kind is no key of either.
    T_StockInfoKeys kStrike = tKey(0x63, 15, 0x8A);
    kStrike.abyKey[5] = 1;
    EXPECT_FALSE(m_pTWI->bHasCommodity(kStrike));
    EXPECT_FALSE(m_pTWI->bHasCommodity(tKey(0x63, 15, 0)));
    // Records are not filtered: any valid contract of the store is read.
    std::unique_ptr<N_ApKernel::T_Data> p(m_pTWI->pNewCurStatusData(tKey(0x63, 0, 0x94)));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(iItem(*m_pTWI, p.get(), "成交價"), 17050);
    p.reset(m_pFinance->pNewCurStatusData(tKey(0, 10, 0x89)));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(sItem(*m_pFinance, p.get(), "名稱"), "日圓");
    EXPECT_EQ(iItem(*m_pFinance, p.get(), "成交價"), 15012);
    EXPECT_EQ(m_pFinance->pGetCurStatusStructInfo()->iGetItemCount(), 52);
    EXPECT_EQ(m_pFinance->pGetCurStatusStructInfo()->iGetIndexByName("期交所ID"), -1);
    EXPECT_EQ(m_pTWI->pGetCurStatusStructInfo()->iGetItemCount(), 56);
    // Packets on a view's own channel change nothing.
    N_System::N_Channel::C_Channel oMarket;
    m_pTWI->vRoutine();
    ASSERT_GE(oMarket.iOpenBroadcaster("接收TS的封包 市場別(0)"), 0);
    const Bytes vJunk = P(2319, dwKey(0x63, 15, 0x8A)).d(1).v;
    oMarket.iSend(vJunk.data(), int(vJunk.size()));
    m_pTWI->vRoutine();
    m_pFinance->vRoutine();
    p.reset(m_pTWI->pNewCurStatusData(tKey(0x63, 15, 0x8A)));
    EXPECT_EQ(iItem(*m_pTWI, p.get(), "成交價"), 50250);
}

TEST_F(FuturesViewsTest, TheMsciItemsReadTheBasisTradeDayAndState) {
    vStart();
    vContract(dwKey(0, 15, 0x8A), "TW", "摩台", "TWF", 0);
    vContract(dwKey(0x63, 15, 0x8A), "TWFC6", "摩台", "TWFC6", 50250);
    vMapping();
    std::unique_ptr<N_ApKernel::T_Data> p(m_pTWI->pNewCurStatusData(tKey(0x63, 15, 0x8A)));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(sItem(*m_pTWI, p.get(), "名稱"), "摩台6-03");
    EXPECT_EQ(sItem(*m_pTWI, p.get(), "期交所ID"), "TWFC6");
    // No last price of the commodity row: no basis.
    EXPECT_EQ(iItem(*m_pTWI, p.get(), "價差"), 0);
    vSend(P(2319, dwKey(0, 15, 0x8A)).d(50000).d(1).d(60300).d(1).d(0).d(0).d(0).b(3).b(16).v);
    EXPECT_EQ(iItem(*m_pTWI, p.get(), "價差"), 250);
    // The trade date at midnight of the last trade's year, less 46800.
    T_PacketDate d;
    T_PacketTime t;
    vSecondsToDateTime(60300, d, t);
    d.byMonth = 3;
    d.byDay = 16;
    t = T_PacketTime{};
    EXPECT_EQ(iItem(*m_pTWI, p.get(), "交易日"), lDateTimeToSeconds(d, t) - 46800);
    EXPECT_EQ(iItem(*m_pTWI, p.get(), "內外盤狀態"), 0);
    // The state byte, and the stored time of 46799 or less, on a row of its own.
    Bytes r = vRow(0x63, "TWFC6", "摩台");
    for (auto [byState, iWant] : {std::pair<uint8_t, int32_t>{12, 2}, {15, 1}, {13, 0}}) {
        r[277] = byState;
        T_TWICurStatusData o(tKey(0x63, 15, 0x8A), r.data());
        EXPECT_EQ(iItem(*m_pTWI, &o, "內外盤狀態"), iWant) << int(byState);
    }
    for (auto [iStored, iWant] : {std::pair<int32_t, int32_t>{46799, 0}, {46800, 0}, {46801, 1}}) {
        std::memcpy(r.data() + 34, &iStored, 4);
        T_TWICurStatusData o(tKey(0x63, 15, 0x8A), r.data());
        EXPECT_EQ(iItem(*m_pTWI, &o, "最後成交時間"), iWant) << iStored;
    }
}

TEST_F(FuturesViewsTest, TheMsciViewFindsAKeyByCodeOrInputCode) {
    vStart();
    vContract(dwKey(0x63, 15, 0x8A), "TWFC6", "摩台", "TWFC6", 50250);
    vMapping();
    EXPECT_EQ(m_pTWI->GetKeyByText("代碼", "TWFC6"), tKey(0x63, 15, 0x8A));
    EXPECT_EQ(m_pTWI->GetKeyByText("代碼", "twfc6"), T_StockInfoKeys{});
    EXPECT_EQ(m_pTWI->GetKeyByText("名稱", "摩台6-03"), T_StockInfoKeys{});
    // The store's input code: "." and the name table's code, then the
    // month letter; the leading "." is dropped before comparing.
    std::unique_ptr<N_ApKernel::T_Data> p(m_pTWI->pNewCurStatusData(tKey(0x63, 15, 0x8A)));
    const std::string sInput = sItem(*m_pTWI, p.get(), "輸入碼");
    ASSERT_EQ(sInput.substr(0, 1), ".");
    EXPECT_EQ(m_pTWI->GetKeyByText("輸入碼", sInput.substr(1).c_str()), tKey(0x63, 15, 0x8A));
    EXPECT_EQ(m_pTWI->GetKeyByText("輸入碼", sInput.c_str()), T_StockInfoKeys{});
    // This market is not searched by text.
    vContract(dwKey(0, 10, 0x89), "USJPY", "日圓", "USJPY", 15012);
    vMapping();
    EXPECT_EQ(m_pFinance->GetKeyByText("代碼", "USJPY"), T_StockInfoKeys{});
    EXPECT_EQ(m_pFinance->GetKeyByText("輸入碼", "USJPY"), T_StockInfoKeys{});
}

TEST_F(FuturesViewsTest, TheViewsSameDayTicksNeedOverlappingPeriodsAndSpanThem) {
    // 摩根 one day session; 國際金融 a night session listed before the day
    // session, which opens before the night one closes.
    vWriteHours({{0x8A, {{525, 825}}}, {0x89, {{900, 300}, {525, 825}}}});
    vStart();
    vContract(dwKey(0x63, 15, 0x8A), "TWFC6", "摩台", "TWFC6", 50250);
    vContract(dwKey(0, 10, 0x89), "USJPY", "日圓", "USJPY", 15012);
    vMapping();
    C_TraceCapture trace;
    std::unique_ptr<N_ApKernel::T_TickData> pTWI(m_pTWI->pNewTickData(tKey(0x63, 15, 0x8A), nullptr));
    ASSERT_NE(dynamic_cast<T_TWITickData*>(pTWI.get()), nullptr);
    pTWI->vSetRange("同日TICK");
    EXPECT_EQ(pTWI->sGetRange(), "當日TICK");
    EXPECT_NE(dynamic_cast<T_RouteIndexTickData::C_TickDataA*>(dynamic_cast<T_TFETickData*>(pTWI.get())->pKind()), nullptr);
    std::unique_ptr<N_ApKernel::T_TickData> pFinance(m_pFinance->pNewTickData(tKey(0, 10, 0x89), nullptr));
    auto* f = dynamic_cast<C_InterFinanceTickData*>(pFinance.get());
    ASSERT_NE(f, nullptr);
    f->vSetRange("同日TICK");
    EXPECT_EQ(f->sGetRange(), "同日TICK");
    auto* d = dynamic_cast<T_TFETickData::C_TickDataD*>(f->pKind());
    ASSERT_NE(d, nullptr);
    // From the least open (08:45) to the greatest close (05:00 the next
    // day) on the last trade's day, the idle gap split either side.
    const int32_t iBase = 60300 / 86400 * 86400 - 28800, g = (31500 - 18000) / 2;
    EXPECT_EQ(d->iWindowStart(), iBase + 31500 - g);
    EXPECT_EQ(d->iWindowEnd(), iBase + 104400 + g - 1);
    auto iWindowLines = [&] {
        const auto v = trace.vLines();
        return std::count_if(v.begin(), v.end(), [](const std::string& s) { return s.rfind("交易日[", 0) == 0; });
    };
    EXPECT_EQ(iWindowLines(), 1);
    f->vSetRange("同日TICK");
    EXPECT_EQ(iWindowLines(), 2);
    // Both views read their ticks through the five items.
    EXPECT_EQ(m_pTWI->pGetTickStructInfo()->iGetItemCount(), 5);
    EXPECT_EQ(m_pFinance->pGetTickStructInfo()->iGetItemCount(), 5);
}

TEST_F(FuturesViewsTest, WithoutAStoreTheViewsAnswerNothingAndKeepTheCallersList) {
    C_TWIKernel oTWI(nullptr);
    C_InterFinanceKernel oFinance(nullptr);
    const std::vector<T_StockInfoKeys> vBefore{tKey(1, 2, 3)};
    for (N_ApKernel::C_Kernel* k : {static_cast<N_ApKernel::C_Kernel*>(&oTWI), static_cast<N_ApKernel::C_Kernel*>(&oFinance)}) {
        EXPECT_FALSE(k->bHasCommodity(tKey(0x63, 15, 0x8A)));
        EXPECT_EQ(k->pNewCurStatusData(tKey(0x63, 15, 0x8A)), nullptr);
        EXPECT_EQ(k->pNewTickData(tKey(0x63, 15, 0x8A), nullptr), nullptr);
        std::vector<T_StockInfoKeys> v = vBefore;
        k->vGetAllKeys(v, nullptr, nullptr);
        EXPECT_EQ(v, vBefore);
        EXPECT_EQ(k->GetKeyByText("代碼", "TWFC6"), T_StockInfoKeys{});
    }
    EXPECT_EQ(oTWI.rName(), "摩根");
    EXPECT_EQ(oFinance.rName(), "國際金融");
}

TEST_F(FuturesViewsTest, TheMsciClearAsksListenersToReloadIt) {
    N_System::N_Channel::C_Channel oReload;
    ASSERT_GE(oReload.iOpenListener("需要重新Reload的Kernel"), 0);
    C_TWIKernel oTWI(nullptr);
    oTWI.vReceiveClearMessage("清盤");
    ASSERT_TRUE(oReload.bHasMessage());
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(oReload.pFrontData()), size_t(oReload.iFrontSize())),
              std::string("摩根\0", 5));
}

}  // namespace
