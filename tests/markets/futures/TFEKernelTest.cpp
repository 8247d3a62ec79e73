// The TAIEX-futures view "台指" over the futures store: its slots without
// and with a store, the keys of its market, the lookup by code text, and
// its 67-item layout with the trial-matching values of a commodity in
// trial matching or in the no-cancel phase.
#include "FuturesTestPackets.h"
#include "support/FuturesTestRoot.h"
#include "ScreenReads.h"

#include "kernel/FutureRow.h"
#include "decode/SecondsCount.h"
#include "foundation/Channel.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "kernel/CurStatusStructInfo.h"
#include "markets/futures/TFEOrdBuySellTickData.h"
#include "kernel/DyFieldNames.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/DyValue.h"
#include "kernel/KernelFactory.h"
#include "kernel/TickData.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "markets/futures/TFECurStatusData.h"
#include "markets/futures/TFECurStatusStructInfo.h"
#include "markets/futures/TFEKernel.h"
#include "markets/futures/TFEKernelEntity.h"
#include "markets/futures/TFERollExceptionTable.h"
#include "markets/futures/TFETickData.h"
#include "markets/futures/TFETickStructInfo.h"
#include "decode/FutureCurStatus.h"
#include "kernel/TickStructInfo.h"
#include "tickfile/KernelTickManager.h"
#include "foundation/DataSetTableRef.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;

namespace {

using Bytes = std::vector<uint8_t>;
using N_MisTest::P;

using N_FuturesTest::tKey;

// Compares the whole key array, so a difference in a byte that tKey does not set counts too.
bool bSame(const T_StockInfoKeys& a, const T_StockInfoKeys& b) { return std::memcmp(a.abyKey, b.abyKey, sizeof a.abyKey) == 0; }

constexpr uint32_t kTfeMarch = 0x63 | 0x94u << 24;
// Code word 15 in bytes 1 and 2 and kind 0x8A (138): a contract the store holds but the view does
// not list.
constexpr uint32_t kMsciMarch = 0x63 | 15u << 8 | 0x8Au << 24;

// Builds the view over a live store and feeds the store through its channels. Tests read results
// through the view, and go to m_pStore for comparison or to queue ticks.
class TFEKernelTest : public ::testing::Test, protected C_FuturesTestRoot {
protected:
    void SetUp() override {
        m_pStore = std::make_unique<C_RouteIndexKernel>(1, 2);
        ASSERT_TRUE(m_pStore->bInitial("CUR_FU.DAT", ".\\TICK"));
        m_pView = std::make_unique<C_TFEKernel>(m_pStore.get());
        ASSERT_GE(m_oSend.iOpenBroadcaster("RIKernelPacket"), 0);
        ASSERT_GE(m_oDynamic.iOpenBroadcaster("Channel#941"), 0);
    }
    void TearDown() override {
        // The view holds the store's raw pointer, so it goes first.
        m_pView.reset();
        m_pStore.reset();
    }
    // Through the store's channel and the view's routine: the store runs
    // only inside the view.
    void vSend(const Bytes& v) {
        // Sending alone changes no row. The routine that follows lets the store take the packet,
        // so a test can read the result as soon as vSend returns.
        m_oSend.iSend(v.data(), static_cast<int>(v.size()));
        m_pView->vRoutine();
    }
    void vContract(uint32_t k, const char* pszCode, const char* pszName, const char* pszId) {
        for (const Bytes& v : N_FuturesTest::vContractDay(k, pszCode, pszName, pszId)) vSend(v);
    }
    // The next 10 s window of the mapping.
    void vMapping() {
        m_oClock.m_dwTick += 10001;
        m_pView->vRoutine();
    }
    // 市場狀態 of the commodity record "%02X/%04X/00" of a kind and code
    // word: the dynamic record of a '|' 50941, as the distributer passes
    // it on "Channel#941".
    void vState(uint8_t byKind, uint16_t wCode, const char* pszState) {
        // The record's id bytes follow the order of a stock key: month 0, the code word low byte
        // first, then the kind. Month 0 means the commodity itself, so its contracts share the
        // state.
        Bytes v{0x81, 0x41, 0x09, 0x00, static_cast<uint8_t>(wCode), static_cast<uint8_t>(wCode >> 8), byKind, 1};
        uint8_t id[4], b[64];
        // Id and text are encoded with varying lengths, so only the n and m bytes actually written
        // are appended. A state text must fit the 64 bytes of b once encoded.
        const int32_t n = iEncodeFieldId(iDyFieldId("市場狀態"), id), m = iEncodeDyText(pszState, b);
        v.insert(v.end(), id, id + n);
        v.insert(v.end(), b, b + m);
        m_oDynamic.iSend(v.data(), static_cast<int>(v.size()));
        m_pView->vRoutine();
    }
    // The caller owns the result, which is null where the view has no data for the key, as with a
    // view that has no store.
    std::unique_ptr<N_ApKernel::T_Data> pData(const T_StockInfoKeys& k) {
        return std::unique_ptr<N_ApKernel::T_Data>(m_pView->pNewCurStatusData(k));
    }
    N_ApKernel::C_CurStatusStructInfo& rInfo() { return *m_pView->pGetCurStatusStructInfo(); }
    N_ApKernel::T_CurStatusStructItem* pItem(const char* pszName) {
        const int i = rInfo().iGetIndexByName(pszName);
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. The callers check the pointer for null.
        EXPECT_GE(i, 0) << pszName;
        return rInfo().pGetItem(i);
    }
    int32_t iByName(N_ApKernel::T_Data* p, const char* pszName) {
        N_ApKernel::T_CurStatusStructItem* q = pItem(pszName);
        // -999 is a value no test expects, so a missing item fails the comparison instead of
        // passing as 0.
        return q ? q->iGetInt32(p) : -999;
    }
    std::string sByName(N_ApKernel::T_Data* p, const char* pszName) {
        N_ApKernel::T_CurStatusStructItem* q = pItem(pszName);
        return q ? q->sGetString(p, "?") : "?";
    }

    // Declared before the view, so that member destruction too would end the view first.
    std::unique_ptr<C_RouteIndexKernel> m_pStore;
    std::unique_ptr<C_TFEKernel> m_pView;
    N_System::N_Channel::C_Channel m_oSend, m_oDynamic;
};

TEST(TFEKernelNoStore, WithoutTheStoreTheViewIsBuiltAndAnswersNothing) {
    C_TFEKernel v(nullptr);
    EXPECT_EQ(v.rName(), "台指");
    EXPECT_TRUE(v.bIsInRegion("TW"));
    ASSERT_NE(v.pGetCurStatusStructInfo(), nullptr);
    EXPECT_EQ(v.pGetCurStatusStructInfo()->iGetItemCount(), 67);
    EXPECT_FALSE(v.bHasCommodity(tKey(0x63, 0, 0x94)));
    EXPECT_EQ(v.pNewCurStatusData(tKey(0x63, 0, 0x94)), nullptr);
    EXPECT_EQ(v.pNewTickData(tKey(0x63, 0, 0x94), nullptr), nullptr);
    // The dummy key shows that without a store the vector is left as it was: it is not even
    // cleared.
    std::vector<T_StockInfoKeys> vKeys{tKey(1, 2, 3)};
    v.vGetAllKeys(vKeys, "", "");
    ASSERT_EQ(vKeys.size(), 1u);
    EXPECT_TRUE(bSame(vKeys[0], tKey(1, 2, 3)));
    // A failed lookup answers the default key, not an error.
    EXPECT_TRUE(bSame(v.GetKeyByText("輸入碼", "7000A"), T_StockInfoKeys{}));
    v.vRoutine();
    v.vShowAll();
}

TEST_F(TFEKernelTest, TheViewsRoutineDrivesTheStoreAndItsLayoutReadsTheRow) {
    vContract(kTfeMarch, "TX", "台指", "TXFC6");
    // Last price 17080, volume 3, time 30000 and total 10, then the previous trade date March 12
    // and the trade date March 16.
    vSend(P(2319, kTfeMarch).d(17080).d(3).d(30000).d(10).d(0).d(16800).b(3).b(12).w(0).b(3).b(16).v);
    auto p = pData(tKey(0x63, 0, 0x94));
    ASSERT_NE(p, nullptr);
    N_ApKernel::C_RecordHold hold(p.get());
    EXPECT_NE(dynamic_cast<T_TFECurStatusData*>(p.get()), nullptr);
    // The name is the contract name followed by the two-digit month taken from month code 0x63.
    EXPECT_EQ(sByName(p.get(), "名稱"), "台指03");
    EXPECT_EQ(sByName(p.get(), "代碼"), "TX");
    EXPECT_EQ(sByName(p.get(), "期交所ID"), "TXFC6");
    EXPECT_EQ(sByName(p.get(), "合約名稱"), "台指");
    EXPECT_EQ(iByName(p.get(), "參考價"), 17000);
    // Ten percent above the reference price: 17000 + 1700.
    EXPECT_EQ(iByName(p.get(), "漲停價"), 18700);
    // A clone is a view data object too.
    std::unique_ptr<N_ApKernel::T_Data> c(p->pClone());
    EXPECT_NE(dynamic_cast<T_TFECurStatusData*>(c.get()), nullptr);
    EXPECT_EQ(sByName(c.get(), "名稱"), "台指03");
    // The store's dump runs through the view's.
    m_pView->vShowAll();
}

TEST_F(TFEKernelTest, ItsKeysAreTheTaiexFuturesWithTheirPseudoKeysInDisplayOrder) {
    vContract(kTfeMarch, "TX", "台指", "TXFC6");
    vContract(kMsciMarch, "TW", "摩台", "STWC6");
    vMapping();
    // The dummy key must vanish: with a store the list is replaced, not appended to.
    std::vector<T_StockInfoKeys> vAll, vView{tKey(1, 2, 3)};
    m_pStore->vGetAllKeys(vAll, "", "");
    m_pView->vGetAllKeys(vView, "", "");
    std::vector<T_StockInfoKeys> vExpected;
    // Filtering the store's own list keeps its order, so the comparison below checks the order of
    // the keys as well as their set.
    for (const T_StockInfoKeys& k : vAll)
        if (k.abyKey[3] == 0x94) vExpected.push_back(k);
    ASSERT_EQ(vView.size(), vExpected.size());
    for (size_t i = 0; i < vView.size(); ++i) EXPECT_TRUE(bSame(vView[i], vExpected[i])) << i;
    EXPECT_TRUE(std::any_of(vView.begin(), vView.end(), [](const T_StockInfoKeys& k) { return k.abyKey[0] == kNearPseudoMonth; }));
    // MSCI Taiwan (kind 138) is not the view's market, but its row reads.
    EXPECT_FALSE(m_pView->bHasCommodity(tKey(0x63, 15, 0x8A)));
    EXPECT_TRUE(m_pView->bHasCommodity(tKey(0x63, 0, 0x94)));
    EXPECT_TRUE(m_pView->bHasCommodity(tKey(kNearPseudoMonth, 0, 0x94)));
    // Kind 0 is refused although the month code is valid.
    EXPECT_FALSE(m_pView->bHasCommodity(tKey(0x63, 0, 0)));
    T_StockInfoKeys tOption = tKey(0x63, 0, 0x94);
    // A nonzero byte 4 takes the key out of the view's market, although month, code and kind still
    // match.
    tOption.abyKey[4] = 1;
    EXPECT_FALSE(m_pView->bHasCommodity(tOption));
    // bHasCommodity filters by market, but pNewCurStatusData does not.
    EXPECT_NE(pData(tKey(0x63, 15, 0x8A)), nullptr);
}

TEST_F(TFEKernelTest, AnInputCodeFindsTheNearPseudoKeyWithoutItsDot) {
    vContract(kTfeMarch, "TX", "台指", "TXFC6");
    // The near pseudo key maps to March only after this step.
    vMapping();
    auto p = pData(tKey(kNearPseudoMonth, 0, 0x94));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(dynamic_cast<T_TFECurStatusData*>(p.get())->m_tKey.abyKey[0], kNearPseudoMonth);
    EXPECT_EQ(sByName(p.get(), "名稱"), "台指近");
    EXPECT_EQ(sByName(p.get(), "輸入碼"), ".7000A");
    // The item shows ".7000A", but the lookup wants the code without the dot. It also minds the
    // case: both ".7000A" and "7000a" find nothing.
    EXPECT_TRUE(bSame(m_pView->GetKeyByText("輸入碼", "7000A"), tKey(kNearPseudoMonth, 0, 0x94)));
    EXPECT_TRUE(bSame(m_pView->GetKeyByText("輸入碼", "7000H"), tKey(0x63, 0, 0x94)));
    EXPECT_TRUE(bSame(m_pView->GetKeyByText("輸入碼", ".7000A"), T_StockInfoKeys{}));
    EXPECT_TRUE(bSame(m_pView->GetKeyByText("輸入碼", "7000a"), T_StockInfoKeys{}));
    // The name exists, yet this column is not one the lookup searches.
    EXPECT_TRUE(bSame(m_pView->GetKeyByText("名稱", "台指近"), T_StockInfoKeys{}));
    // 代碼 is the row's code text, so the first listed key with it answers.
    std::vector<T_StockInfoKeys> v;
    m_pView->vGetAllKeys(v, "", "");
    ASSERT_FALSE(v.empty());
    // The contract and its pseudo key share the code TX, so the display order decides which key is
    // found.
    EXPECT_TRUE(bSame(m_pView->GetKeyByText("代碼", "TX"), v.front()));
}

TEST_F(TFEKernelTest, TickDataAreTheViewsOwnForNoKindAndNoneForOtherKinds) {
    vContract(kTfeMarch, "TX", "台指", "TXFC6");
    ASSERT_NE(m_pView->pGetTickStructInfo(), nullptr);
    std::unique_ptr<N_ApKernel::T_TickData> p(m_pView->pNewTickData(tKey(0x63, 0, 0x94), nullptr));
    EXPECT_NE(dynamic_cast<T_TFETickData*>(p.get()), nullptr);
    // "當日TICK" is a range for vSetRange, not a kind of tick data, so asking for it here gives null
    // even for a contract that exists.
    EXPECT_EQ(m_pView->pNewTickData(tKey(0x63, 0, 0x94), "當日TICK"), nullptr);
    std::unique_ptr<N_ApKernel::T_TickData> pOrders(m_pView->pNewTickData(tKey(0x63, 0, 0x94), "期貨委買賣量"));
    EXPECT_NE(dynamic_cast<T_TFEOrdBuySellTickData*>(pOrders.get()), nullptr);
    EXPECT_EQ(m_pView->pNewTickData(tKey(0x64, 0, 0x94), "當日TICK"), nullptr);
}

// The store's thread applies trades, books and market states while a
// screen's thread reads every item of a contract and of the near pseudo key
// through the view and of the contract through the store's own layout,
// the trading hours, a new handle's snapshot, the ticks and the lookup by code:
// every read of the rows holds the store's lock (the thread sanitizer build
// names any that does not), and the last trade reads back whole.
TEST_F(TFEKernelTest, ScreenReadsHoldTheStoresLockWhileItsThreadWritesTheRows) {
    vContract(kTfeMarch, "TX", "台指", "TXFC6");
    // Month 0 makes this the commodity's own row, which the basis is measured against.
    vContract(0x94u << 24, "TX", "台指", "TXF");
    vMapping();
    N_ApKernel::C_CurStatus tContract, tNear, tStore;
    tContract.vAttach(m_pView.get(), tKey(0x63, 0, 0x94));
    tNear.vAttach(m_pView.get(), tKey(kNearPseudoMonth, 0, 0x94));
    // Attached to the store itself, so that its own layout is read beside the view's.
    tStore.vAttach(m_pStore.get(), tKey(0x63, 0, 0x94));
    ASSERT_TRUE(tContract.bIsReady());
    ASSERT_TRUE(tStore.bIsReady());
    constexpr int kTrades = 2000;
    const int iRounds = iReadWhileWriting(
        [&] {
            // Contract and commodity move together, 17000 + i against 16990 + i, so the basis is
            // 10 after each full round. The last state is sent at i = 2000, a multiple of 100, and
            // is "收盤": the final price is then the real one, not a trial price.
            for (int i = 1; i <= kTrades; ++i) {
                vSend(P(2319, kTfeMarch).d(17000 + i).d(1).d(30000 + i).d(i).d(0).d(16800).b(3).b(12).w(0).b(3).b(16).v);
                vSend(P(2319, 0x94u << 24).d(16990 + i).d(1).d(30000 + i).d(i).d(0).d(16800).b(3).b(12).w(0).b(3).b(16).v);
                vSend(P(2311, kTfeMarch).d(17000 + i).d(16999).d(16998).d(16997).d(16996).d(i).d(2).d(3).d(4).d(5).v);
                if (i % 50 == 0) vState(0x94, 0, i % 100 == 0 ? "收盤" : "試撮");
            }
        },
        [&] {
            for (N_ApKernel::C_CurStatus* c : {&tContract, &tNear, &tStore}) {
                vReadEveryItem(*c);
                C_DataSetTable t;
                c->vGetOpenCloseTime(t);
            }
            // Attaching anew in each round makes the handle take its first snapshot while the rows
            // are being written.
            N_ApKernel::C_CurStatus tFresh;
            tFresh.vAttach(m_pView.get(), tKey(0x63, 0, 0x94));
            std::unique_ptr<N_ApKernel::T_TickData> pTicks(m_pView->pNewTickData(tKey(0x63, 0, 0x94), nullptr));
            if (pTicks) pTicks->bHasChanged();
            EXPECT_NE(pData(tKey(0x63, 0, 0x94)), nullptr);
            m_pView->GetKeyByText("代碼", "TX");
        });
    // One round is guaranteed even if the writer has already ended. A second one starts only while
    // the writer is still running, so more than one proves that reads and writes overlapped.
    EXPECT_GT(iRounds, 1);
    EXPECT_EQ(tContract.iGetInt32ByName("成交價"), 17000 + kTrades);
    // 19000 for the contract less 18990 for the commodity.
    EXPECT_EQ(tContract.iGetInt32ByName("價差"), 10);
    EXPECT_EQ(tNear.iGetInt32ByName("成交價"), 17000 + kTrades);
    EXPECT_EQ(tStore.iGetInt32ByName("成交價"), 17000 + kTrades);
}

// One market state, whether it switches the items to trial values, and the code and text expected
// of 試撮合狀態.
struct T_StateCase {
    const char* pszState;
    bool bTrial;
    int32_t iCode;
    const char* pszText;
};

class TFEMarketState : public TFEKernelTest, public ::testing::WithParamInterface<T_StateCase> {};

TEST_P(TFEMarketState, TrialValuesShowWhileTheCommodityIsInTrialMatchingOrNoCancel) {
    const T_StateCase& c = GetParam();
    vContract(kTfeMarch, "TX", "台指", "TXFC6");
    // The real trade and book come first, then the trial book (9293 bids, 9495 asks) and the trial
    // trade (9697). Real and trial values differ in each item checked below, so reading the wrong
    // set shows.
    vSend(P(2319, kTfeMarch).d(17080).d(3).d(30000).d(10).d(0).d(16800).b(3).b(12).w(0).b(3).b(16).v);
    vSend(P(2311, kTfeMarch).d(17070).d(17060).d(17050).d(17040).d(17030).d(1).d(2).d(3).d(4).d(5).v);
    vSend(P(2312, kTfeMarch).d(17090).d(17100).d(17110).d(17120).d(17130).d(6).d(7).d(8).d(9).d(10).v);
    vSend(P(9293, kTfeMarch).d(17000).d(16990).d(16980).d(16970).d(16960).d(11).d(12).d(13).d(14).d(15).v);
    vSend(P(9495, kTfeMarch).d(17010).d(17020).d(17030).d(17040).d(17050).d(16).d(17).d(18).d(19).d(20).v);
    vSend(P(9697, kTfeMarch).d(123456).d(17005).d(42).v);
    // The empty case sends no state at all, so it covers a commodity whose record has not arrived.
    if (*c.pszState) vState(0x94, 0, c.pszState);
    auto p = pData(tKey(0x63, 0, 0x94));
    ASSERT_NE(p, nullptr);
    N_ApKernel::C_RecordHold hold(p.get());
    EXPECT_EQ(iByName(p.get(), "成交價"), c.bTrial ? 17005 : 17080);
    EXPECT_EQ(iByName(p.get(), "委買價一"), c.bTrial ? 17000 : 17070);
    EXPECT_EQ(iByName(p.get(), "委買量五"), c.bTrial ? 15 : 5);
    EXPECT_EQ(iByName(p.get(), "委賣價三"), c.bTrial ? 17030 : 17110);
    EXPECT_EQ(iByName(p.get(), "委賣量一"), c.bTrial ? 16 : 6);
    EXPECT_EQ(iByName(p.get(), "委賣量五"), c.bTrial ? 20 : 10);
    EXPECT_EQ(iByName(p.get(), "現成交量"), c.bTrial ? 42 : 3);
    EXPECT_EQ(iByName(p.get(), "試撮合狀態"), c.iCode);
    EXPECT_EQ(sByName(p.get(), "試撮合狀態"), c.pszText);
    // The far pseudo key has no contract; the near one reads the same state.
    vMapping();
    // The state belongs to the commodity, so the pseudo key must report the same code as the
    // contract.
    auto n = pData(tKey(kNearPseudoMonth, 0, 0x94));
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(iByName(n.get(), "試撮合狀態"), c.iCode);
}

// A nonzero code does not imply trial values: "暫停" has code 3 and still shows the real trade and
// book.
INSTANTIATE_TEST_SUITE_P(Table, TFEMarketState,
                         ::testing::Values(T_StateCase{"試撮", true, 2, "試撮合"}, T_StateCase{"禁刪", true, 1, "禁刪單"},
                                           T_StateCase{"暫停", false, 3, "暫停交易"}, T_StateCase{"收盤", false, 0, ""},
                                           T_StateCase{"", false, 0, ""}));

TEST_F(TFEKernelTest, TheViewsOwnItemsReadTheRow) {
    // A hand-built row, zero but for the fields under test, reaches layout branches without
    // sending packets.
    uint8_t r[kFutureRowSize] = {};
    r[0] = 0x63;
    r[3] = 0x94;
    std::memcpy(r + 192, "TX", 2);
    // Four bytes for two characters: the literal has to be in a double-byte encoding.
    std::memcpy(r + 203, "台指", 4);
    // Copies bytes because the offsets, such as 411, are not aligned for an int32.
    auto vPut = [&r](int32_t iAt, int32_t i) { std::memcpy(r + iAt, &i, 4); };
    // The offsets do not follow the order of the items: open 411, high 415, low 419, close 423,
    // total 431. Distinct values 1 to 5 expose a mix-up.
    vPut(411, 1);
    vPut(423, 2);
    vPut(415, 3);
    vPut(419, 4);
    vPut(431, 5);
    // Both objects point at r, so each later change to the array shows at once without building
    // them again.
    T_TFECurStatusData d(tKey(0x63, 0, 0x94), r);
    T_TFECurStatusData near(tKey(kNearPseudoMonth, 0, 0x94), r);
    // March with year digit 6: N03 and N近, with or without a name-table row.
    EXPECT_EQ(sByName(&d, "名稱"), "台指03");
    EXPECT_EQ(sByName(&near, "名稱"), "台指近");
    // The low four bits hold the month and 0xD is no month, so the name stays bare.
    r[0] = 0x6D;  // month 13
    EXPECT_EQ(sTFEName(tKey(0x6D, 0, 0x94), r), "台指");
    // The key of d still says 0x63; the bare name shows that the month is taken from the row.
    r[0] = 0;
    EXPECT_EQ(sByName(&d, "名稱"), "台指");
    r[0] = 0x63;
    EXPECT_EQ(sByName(&d, "合約名稱"), "台指");
    for (auto [pszName, iValue] : {std::pair<const char*, int32_t>{"前開盤價", 1}, {"前收盤價", 2}, {"前最高價", 3},
                                   {"前最低價", 4}, {"前總量", 5}})
        EXPECT_EQ(iByName(&d, pszName), iValue) << pszName;
    // 內外盤狀態: 12 is 2, 15 is 1, anything else 0.
    for (auto [byState, iValue] : {std::pair<uint8_t, int32_t>{12, 2}, {15, 1}, {11, 0}, {0, 0}}) {
        // Byte 277 holds the raw state that the item translates.
        r[277] = byState;
        EXPECT_EQ(iByName(&d, "內外盤狀態"), iValue) << int(byState);
    }
    // 最後成交時間: none at 46799 or less.
    vPut(34, 46799);
    EXPECT_EQ(iByName(&d, "最後成交時間"), 0);
    vPut(34, 46800 + 3600);
    EXPECT_EQ(iByName(&d, "最後成交時間"), 3600);
    // 交易日 with no last trade time and trade date March 5: March 5, 1970.
    vPut(34, 0);
    // Bytes 221 and 222 are the month and day of the trade date; the row holds no year there.
    r[221] = 3;
    r[222] = 5;
    // The year has to come from the last trade time, and without one it falls back to 1970.
    // T_PacketDate takes year, day, month, so {1970, 5, 3} is March 5.
    EXPECT_EQ(iByName(&d, "交易日"), lDateTimeToSeconds(T_PacketDate{1970, 5, 3}, T_PacketTime{}) - 46800);
    // A trade in 2026 keeps its year.
    vPut(34, static_cast<int32_t>(lDateTimeToSeconds(T_PacketDate{2026, 16, 3}, T_PacketTime{30, 10, 0, 0})));
    EXPECT_EQ(iByName(&d, "交易日"), lDateTimeToSeconds(T_PacketDate{2026, 5, 3}, T_PacketTime{}) - 46800);
    // 價差 without a commodity row: 0.
    vPut(38, 17000);
    EXPECT_EQ(iByName(&d, "價差"), 0);
    // Without a row every Int32 item answers 0 and every text item "".
    T_TFECurStatusData e(tKey(0x63, 0, 0x94), nullptr);
    for (int i = 0; i < rInfo().iGetItemCount(); ++i) {
        N_ApKernel::T_CurStatusStructItem* q = rInfo().pGetItem(i);
        EXPECT_EQ(q->iGetInt32(&e), 0) << q->sGetName();
        if (q->sGetType() == "String") {
            EXPECT_EQ(q->sGetString(&e, "?"), "") << q->sGetName();
        }
    }
}

TEST_F(TFEKernelTest, TheBasisIsTheContractsLastPriceLessTheCommodityRows) {
    vContract(kTfeMarch, "TX", "台指", "TXFC6");
    // Month 0: the commodity row, whose last price is subtracted.
    vContract(0x94u << 24, "TX", "台指", "TXF");
    vSend(P(2319, kTfeMarch).d(17080).d(3).d(30000).d(10).d(0).d(16800).b(3).b(12).w(0).b(3).b(16).v);
    auto p = pData(tKey(0x63, 0, 0x94));
    ASSERT_NE(p, nullptr);
    // Without the check for a missing price the basis would come out as the full 17080.
    EXPECT_EQ(iByName(p.get(), "價差"), 0);  // the commodity row has no last price yet
    vSend(P(2319, 0x94u << 24).d(17030).d(1).d(30000).d(1).d(0).d(16800).b(3).b(12).w(0).b(3).b(16).v);
    // 17080 - 17030. The data object made before the commodity's trade sees it without being
    // fetched again.
    EXPECT_EQ(iByName(p.get(), "價差"), 50);
}

TEST_F(TFEKernelTest, DataSetWritesFollowTheViewsExceptions) {
    vContract(kTfeMarch, "TX", "台指", "TXFC6");
    vSend(P(2319, kTfeMarch).d(17080).d(3).d(30000).d(10).d(0).d(16800).b(3).b(12).w(0).b(3).b(16).v);
    uint8_t r[kFutureRowSize];
    // The test edits this private copy. Later packets leave its row values alone, but the market
    // state is still looked up through the view.
    ASSERT_TRUE(m_pStore->bCopyCurStatus(tKey(0x63, 0, 0x94), r));
    const int32_t iTime = 46800 + 3600;
    std::memcpy(r + 34, &iTime, 4);
    // 0xFB tells the two readings apart: the table gets the low four bits, 0x0B = 11, while the
    // item itself answers 3.
    r[187] = 0xFB;
    r[221] = 3;
    r[222] = 16;
    T_TFECurStatusData d(tKey(0x63, 0, 0x94), r);
    C_DataSetTable t;
    rInfo().vFillSnapshot(&t, &d);
    // The table takes the raw time with its 46800 offset, which iGetInt32 would subtract.
    EXPECT_EQ(t.tBegin().tGetCell("最後成交時間").lGetInt32(), iTime);
    EXPECT_EQ(t.tBegin().tGetCell("小數位數").lGetInt32(), 0x0B);
    // The table holds just the day of the month, not the seconds count that iGetInt32 gives.
    EXPECT_EQ(t.tBegin().tGetCell("交易日").lGetInt32(), 16);
    EXPECT_EQ(iByName(&d, "小數位數"), 3);
    // 成交價 reports a change on a new market state even when its value
    // stays; the book items only when their value changes.
    N_ApKernel::T_CurStatusStructItem* pPrice = pItem("成交價");
    N_ApKernel::T_CurStatusStructItem* pBook = pItem("委買價二");
    // The snapshot has just written the same value under the same state, so there is nothing to
    // report.
    EXPECT_FALSE(pPrice->bUpdateTable(&d, &t));
    vState(0x94, 0, "暫停");
    EXPECT_TRUE(pPrice->bUpdateTable(&d, &t));
    // The state change is reported once; the same state does not count again.
    EXPECT_FALSE(pPrice->bUpdateTable(&d, &t));
    EXPECT_FALSE(pBook->bUpdateTable(&d, &t));
    vState(0x94, 0, "試撮");
    EXPECT_TRUE(pPrice->bUpdateTable(&d, &t));
    // No 9697 packet was sent, so the copied row has a trial price of 0, and "試撮" switches the
    // item to it.
    EXPECT_EQ(t.tBegin().tGetCell("成交價").lGetInt32(), 0);  // the trial price of the copy
    EXPECT_EQ(iByName(&d, "試撮合狀態"), 2);
}

TEST_F(TFEKernelTest, TheMarketClearOfTaiZhiReachesTheStore) {
    vContract(kTfeMarch, "TX", "台指", "TXFC6");
    // The registry must know the store before a clear of the view's market can reach it.
    vRegisterRouteIndexKernel();
    C_TFEKernelEntity* e = m_pView->pEntity();
    uint16_t wSeen = 0;
    // The first call only brings wSeen level with the counter, whatever that stands at, so its
    // result is ignored. From then on true means a clear since the last call.
    e->bClearCountChanged(wSeen);
    EXPECT_FALSE(e->bClearCountChanged(wSeen));
    N_ApKernel::rKernelRegistry().vClear(N_ApKernel::KR_TFE, *m_pView, "手動清盤");
    EXPECT_TRUE(e->bClearCountChanged(wSeen));
    EXPECT_FALSE(e->bClearCountChanged(wSeen));
    // The view's entity keeps no table or counter of its own here: it hands out the store's.
    EXPECT_EQ(e->pGetDyCommodityTable(), m_pStore->pGetDyCommodityTable());
    EXPECT_EQ(e->iGetMappingChangeCount(), m_pStore->pGetEntity()->rMapping().iChangeCounter());
}

// ---- trading hours and roll exceptions ------------------------------------------

// Code 326: the session row's period list (index in bits 0-2, count in
// bits 3-5) and its 9-byte entries; code 327: the row's period count.
Bytes vPeriodList(uint32_t dwKey, int iList, const std::vector<std::pair<int32_t, int32_t>>& vPeriods) {
    // Code 326 is 0x0146, sent low byte first; the key follows in the same byte order.
    Bytes v{'|', 0x46, 0x01};
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(dwKey >> (8 * i)));
    // The shift binds before the or: list 1 with one period gives 1 | 8 = 9, list 2 with two gives
    // 2 | 16 = 18. Three bits each leave room for values up to 7.
    v.push_back(static_cast<uint8_t>(iList | vPeriods.size() << 3));
    for (auto [iOpen, iClose] : vPeriods) {
        for (int32_t x : {iOpen, iClose})
            for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(x) >> (8 * i)));
        // A zero byte completes the entry: 4 bytes of open, 4 of close and this one make 9.
        v.push_back(0);
    }
    return v;
}

Bytes vPeriodCount(uint32_t dwKey, uint8_t byCount) {
    // Code 327 is 0x0147, low byte first.
    Bytes v{'|', 0x47, 0x01};
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(dwKey >> (8 * i)));
    v.push_back(byCount);
    return v;
}

// Code 323: an open/close entry of the product (every month) in minutes.
Bytes vOpenClose(uint8_t byMonth, const std::vector<std::pair<uint16_t, uint16_t>>& vPeriods) {
    // Code 323 is 0x0143, low byte first. The code word is 0 and the kind 0x94; month 0xFF makes
    // the entry hold for each month of the product.
    Bytes v{'|', 0x43, 0x01, byMonth, 0x00, 0x00, 0x94, static_cast<uint8_t>(vPeriods.size())};
    for (auto [wOpen, wClose] : vPeriods)
        for (uint16_t w : {wOpen, wClose}) {
            // 825 minutes (13:45) is 0x0339 and goes out as 39, then 03.
            v.push_back(static_cast<uint8_t>(w));
            v.push_back(static_cast<uint8_t>(w >> 8));
        }
    return v;
}

// One row of the 開收盤時間 table. vHours and the expected lists fill it by position, so the order of
// the fields matters.
struct T_Hours {
    int32_t iDay, iCount, iSameDay, iOpen, iClose;
    bool operator==(const T_Hours& o) const {
        return iDay == o.iDay && iCount == o.iCount && iSameDay == o.iSameDay && iOpen == o.iOpen && iClose == o.iClose;
    }
};

// Lets a failed comparison print the rows as numbers instead of raw bytes.
std::ostream& operator<<(std::ostream& s, const T_Hours& h) {
    return s << "(" << h.iDay << "," << h.iCount << "," << h.iSameDay << "," << h.iOpen << "," << h.iClose << ")";
}

class TFETradingHours : public TFEKernelTest {
protected:
    std::vector<T_Hours> vHours(const T_StockInfoKeys& k) {
        auto p = pData(k);
        // No data gives an empty list, which fails against any expected row.
        if (!p) return {};
        C_DataSetTable t;
        // Held across the table read, so that the hours come from one state of the row.
        N_ApKernel::C_RecordHold hold(p.get());
        pItem("開收盤時間")->vGetTable(p.get(), t);
        std::vector<T_Hours> v;
        for (C_DataSetRow row = t.tBegin(); row.bIsValid(); ++row)
            v.push_back({row.tGetCell("交易日").lGetInt32(), row.tGetCell("交易日盤別").lGetInt32(),
                         row.tGetCell("同日範圍").lGetInt32(), row.tGetCell("開盤時間").lGetInt32(),
                         row.tGetCell("收盤時間").lGetInt32()});
        return v;
    }
    // March and April of 台指, traded on March 16 at 10:00.
    void vTwoMonths() {
        vContract(kTfeMarch, "TX", "台指", "TXFC6");
        vContract(kApril, "TX", "台指", "TXFD6");
        // Only March gets a trade time; April stays without one, which a test below relies on.
        vSend(P(2319, kTfeMarch).d(17080).d(3).d(iTradeTime).d(10).d(0).d(16800).b(3).b(12).w(0).b(3).b(16).v);
        vMapping();
    }
    // A contract's day: the previous and the trade date (March).
    void vDay(uint32_t k, int iPrevDay, int iTradeDay, const char* pszId) {
        // The day fields come from the caller and the months are fixed at 3. Code and id follow in
        // packets of their own, so "------" can withdraw a contract.
        vSend(P(2319, k).d(0).d(0).d(30000).d(0).d(0).d(16800).b(3).b(static_cast<uint8_t>(iPrevDay)).w(0).b(3)
                  .b(static_cast<uint8_t>(iTradeDay)).v);
        vSend(P(322, k).b(0x08).b(0).b(0).b(0).b(0).z("TX").z("台指").v);
        vSend(P(422, k).z(pszId).v);
    }
    static constexpr uint32_t kApril = 0x64 | 0x94u << 24;
    // Month code 0xF1 is the row that carries the session lists; the contracts of the product read
    // their periods from it.
    static constexpr uint32_t kSessionRow = 0xF1 | 0x94u << 24;
    const int32_t iTradeTime = static_cast<int32_t>(lDateTimeToSeconds(T_PacketDate{2026, 16, 3}, T_PacketTime{0, 10, 0, 0}));
};

TEST_F(TFETradingHours, PeriodListsGiveListTwoThenListOneWithTheSameDayMarks) {
    vTwoMonths();
    vSend(vPeriodList(kSessionRow, 0, {{31500, 49500}}));
    // 54000 is 15:00, and 104400 is 29:00, which means 05:00 of the next day. Closes after
    // midnight count on past 86400.
    vSend(vPeriodList(kSessionRow, 1, {{54000, 104400}}));
    // List 2 names only the day period. In the result that period is marked 1, and the night
    // period, absent from this list, is marked 0.
    vSend(vPeriodList(kSessionRow, 2, {{31500, 49500}}));
    vSend(vPeriodCount(kSessionRow, 2));
    // Drops the time of day: 10:00 lies 7200 above a multiple of 86400 once 46800 is subtracted,
    // and the integer division cuts that off.
    const int32_t iDay = (iTradeTime - 46800) / 86400 * 86400;
    const std::vector<T_Hours> vWant = {{iDay, 2, 0, 54000, 104400}, {iDay, 2, 1, 31500, 49500}};
    EXPECT_EQ(vHours(tKey(0x63, 0, 0x94)), vWant);
    // The near pseudo key reads its contract's session row too.
    EXPECT_EQ(vHours(tKey(kNearPseudoMonth, 0, 0x94)), vWant);
    // A row without a last trade time: trade day 0.
    const std::vector<T_Hours> vApril = {{0, 2, 0, 54000, 104400}, {0, 2, 1, 31500, 49500}};
    EXPECT_EQ(vHours(tKey(0x64, 0, 0x94)), vApril);
}

// Minutes as sent, the seconds expected back, and the same-day mark expected on each of the rows.
struct T_OpenCloseCase {
    std::vector<std::pair<uint16_t, uint16_t>> vMinutes;
    std::vector<std::pair<int32_t, int32_t>> vSeconds;
    int32_t iSameDay;
};

class TFEOpenCloseHours : public TFETradingHours, public ::testing::WithParamInterface<T_OpenCloseCase> {};

TEST_P(TFEOpenCloseHours, WithoutPeriodListsTheOpenCloseTableGivesSecondsPastMidnight) {
    const T_OpenCloseCase& c = GetParam();
    vTwoMonths();
    vSend(vOpenClose(0xFF, c.vMinutes));
    std::vector<T_Hours> vWant;
    // Trade day and period count stay 0 on this path, although March has a last trade time.
    for (auto [iOpen, iClose] : c.vSeconds) vWant.push_back({0, 0, c.iSameDay, iOpen, iClose});
    EXPECT_EQ(vHours(tKey(0x63, 0, 0x94)), vWant);
}

// Each time is multiplied by 60, and a close below its open gains a day: 300 * 60 + 86400 =
// 104400. Such a crossing marks both rows 1. The period 0 to 1439 ends at 86340 without crossing,
// so it stays 0.
INSTANTIATE_TEST_SUITE_P(Table, TFEOpenCloseHours,
                         ::testing::Values(T_OpenCloseCase{{{525, 825}, {900, 300}}, {{31500, 49500}, {54000, 104400}}, 1},
                                           T_OpenCloseCase{{{525, 825}}, {{31500, 49500}}, 0},
                                           T_OpenCloseCase{{{0, 1439}}, {{0, 86340}}, 0}));

struct T_RollCase {
    std::vector<T_TFERollException> vEntries;
    int32_t iOpenShift, iCloseShift;  // seconds, of the near pseudo key on the roll day
};

class TFERollHours : public TFETradingHours, public ::testing::WithParamInterface<T_RollCase> {};

TEST_P(TFERollHours, OnTheFirstDayAfterTheRollTheNearPseudoKeyIsShifted) {
    const T_RollCase& c = GetParam();
    // Exceptions are loaded before the roll, through the view's entity, because they shift only
    // what the view answers.
    m_pView->pEntity()->rRollExceptions().vLoad(c.vEntries);
    vSend(vOpenClose(0xFF, {{525, 825}}));
    // March 13: March is the near month.
    vDay(kTfeMarch, 12, 13, "TXFC6");
    vDay(kApril, 12, 13, "TXFD6");
    vMapping();
    const std::vector<T_Hours> vPlain = {{0, 0, 0, 31500, 49500}};
    EXPECT_EQ(vHours(tKey(kNearPseudoMonth, 0, 0x94)), vPlain);  // no roll yet
    // March 16: March withdrawn, April is the near month.
    vDay(kTfeMarch, 12, 13, "------");
    vDay(kApril, 13, 16, "TXFD6");
    vMapping();
    T_StockInfoKeys tToday, tBefore;
    // The flag picks the day: false gives today's contract, true the previous day's. The near key
    // counts as freshly rolled when the two differ, here April and March.
    ASSERT_TRUE(m_pStore->bMapNearFarKey(tKey(kNearPseudoMonth, 0, 0x94), false, tToday));
    ASSERT_TRUE(m_pStore->bMapNearFarKey(tKey(kNearPseudoMonth, 0, 0x94), true, tBefore));
    ASSERT_EQ(tToday.abyKey[0], 0x64);
    ASSERT_EQ(tBefore.abyKey[0], 0x63);
    const std::vector<T_Hours> vShifted = {{0, 0, 0, 31500 + c.iOpenShift, 49500 + c.iCloseShift}};
    EXPECT_EQ(vHours(tKey(kNearPseudoMonth, 0, 0x94)), vShifted);
    // The contract itself is not shifted.
    EXPECT_EQ(vHours(tKey(0x64, 0, 0x94)), vPlain);
}

// An entry is kind, code, day, then the open and close shift in minutes: 15 and -15 give 900 and
// -900 seconds. Code 0xFFFF is the default for the kind. In the third case the exact entry
// replaces the default as a whole, so the close shift is 0, not 900. Day 1 or another code shifts
// nothing.
INSTANTIATE_TEST_SUITE_P(
    Table, TFERollHours,
    ::testing::Values(T_RollCase{{T_TFERollException{0x94, 0, 0, 15, -15}}, 900, -900},
                      T_RollCase{{T_TFERollException{0x94, 0xFFFF, 0, 0, 15}}, 0, 900},
                      T_RollCase{{T_TFERollException{0x94, 0xFFFF, 0, 0, 15}, T_TFERollException{0x94, 0, 0, -15, 0}}, -900, 0},
                      T_RollCase{{T_TFERollException{0x94, 0, 1, 15, 15}}, 0, 0},
                      T_RollCase{{T_TFERollException{0x94, 1, 0, 15, 15}}, 0, 0},
                      T_RollCase{{}, 0, 0}));

TEST(TFERollExceptionTable, LoadsWithItsLogLinesAndKeepsTheDefaults) {
    C_TraceCapture trace;
    C_TFERollExceptionTable t;
    t.vLoad({T_TFERollException{0x94, 0, 1, 5, 6}, T_TFERollException{0x94, 0xFFFF, 0, 1, 2},
             T_TFERollException{0x94, 0xFFFF, 1, 3, 4}, T_TFERollException{0x94, 0xFFFF, 7, 9, 9},
             T_TFERollException{0x94, 0xFFFF, 0, 10, 20}});
    // The log lines are part of the checked behaviour: heading, one line per entry with the key in
    // hex, and a closing rule of 49 signs.
    EXPECT_TRUE(trace.bHasLineStarting("=========TFEKernel近月換倉例外開收盤時間========="));
    EXPECT_TRUE(trace.bHasLineStarting("Key[94,0000] [前日]盤 開盤時間移位[5] 收盤時間移位[6]"));
    EXPECT_TRUE(trace.bHasLineStarting("Key[94,FFFF] [當日]盤 開盤時間移位[10] 收盤時間移位[20]"));
    EXPECT_TRUE(trace.bHasLineStarting(std::string(49, '=')));
    // Only the entry with a code of its own is listed. The 0xFFFF entries become defaults for day
    // 0 or 1, and the one with day 7 ends up in neither default.
    ASSERT_EQ(t.rEntries().size(), 1u);
    EXPECT_EQ(+t.rTodayDefault().iCloseShift, 20);  // the later default replaces the earlier
    EXPECT_EQ(+t.rPreviousDayDefault().iOpenShift, 3);
    // A day-1 entry is never applied: the today default moves the key.
    int32_t iOpen = 100, iClose = 200;
    t.vShiftOpenClose(tKey(kNearPseudoMonth, 0, 0x94), iOpen, iClose);
    // 100 + 10 * 60 = 700, and the close becomes 200 + 20 * 60 = 1400.
    EXPECT_EQ(iOpen, 700);
    EXPECT_EQ(iClose, 1400);
}

TEST(TFERollExceptionTable, AShiftPastTheTimeRangeHoldsAtItsEndWithATraceLine) {
    C_TraceCapture trace;
    C_TFERollExceptionTable t;
    // 2^28 minutes, and the least int32: neither fits a time counted in seconds.
    t.vLoad({T_TFERollException{0x94, 0, 0, 0x10000000, std::numeric_limits<int32_t>::min()},
             T_TFERollException{0x94, 0xFFFF, 0, 35791394, -35791394}});
    EXPECT_TRUE(trace.bHasLineStarting("Key[94,0000] 開收盤時間移位超出範圍, 以上下限計"));
    // 35791394 * 60 = 2147483640 is just within the int32 maximum of 2147483647, so this entry
    // loads without the trace line. One minute more would not fit.
    EXPECT_FALSE(trace.bHasLineStarting("Key[94,FFFF] 開收盤時間移位超出範圍"));
    int32_t iOpen = 31500, iClose = 49500;
    // Code 0 meets the exact entry, whose shifts were cut to the limits; adding them must hold at
    // the limits too instead of wrapping round.
    t.vShiftOpenClose(tKey(kNearPseudoMonth, 0, 0x94), iOpen, iClose);
    EXPECT_EQ(iOpen, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(iClose, std::numeric_limits<int32_t>::min());
    // The largest shift that fits still moves a time past the range's end.
    iOpen = 31500, iClose = 49500;
    // Code 1 has no entry of its own and takes the default. 31500 + 2147483640 passes the maximum
    // and is held there, while the close stays within range and is exact.
    t.vShiftOpenClose(tKey(kNearPseudoMonth, 1, 0x94), iOpen, iClose);
    EXPECT_EQ(iOpen, std::numeric_limits<int32_t>::max());
    EXPECT_EQ(iClose, 49500 - 35791394 * 60);
}

TEST_F(TFETradingHours, TheTableWriteIsTheCommodityValueAndReportsItsChange) {
    vTwoMonths();
    auto p = pData(tKey(0x63, 0, 0x94));
    ASSERT_NE(p, nullptr);
    C_DataSetTable t;
    rInfo().vFillSnapshot(&t, p.get());
    EXPECT_EQ(t.tBegin().tGetCell("開收盤時間").lGetInt32(), 0);  // no period lists
    N_ApKernel::T_CurStatusStructItem* q = pItem("開收盤時間");
    // The snapshot already wrote 0, so an unchanged value reports nothing.
    EXPECT_FALSE(q->bUpdateTable(p.get(), &t));
    vSend(vPeriodList(kSessionRow, 0, {{31500, 49500}}));
    vSend(vPeriodCount(kSessionRow, 1));
    // With period lists the commodity value is the open of the first period, 31500, and the table
    // cell gets that one number instead of the whole list.
    EXPECT_EQ(m_pView->pEntity()->iGetCommodityValue(tKey(0x63, 0, 0x94)), 31500);
    EXPECT_TRUE(q->bUpdateTable(p.get(), &t));
    EXPECT_EQ(t.tBegin().tGetCell("開收盤時間").lGetInt32(), 31500);
    EXPECT_FALSE(q->bUpdateTable(p.get(), &t));
    // Without the store: nothing.
    C_TFEKernel v(nullptr);
    // The row is a real one from the store, so the empty answers are due to the view having no
    // store and not to missing data.
    T_TFECurStatusData d(tKey(0x63, 0, 0x94), m_pStore->pGetCurStatus(tKey(0x63, 0, 0x94)));
    N_ApKernel::T_CurStatusStructItem* r = v.pGetCurStatusStructInfo()->pGetItemByName("開收盤時間");
    EXPECT_FALSE(r->bUpdateTable(&d, &t));
    C_DataSetTable u;
    r->vGetTable(&d, u);
    // A cursor on a table without rows is invalid from the start.
    EXPECT_FALSE(C_DataSetRow(&u).bIsValid());
}

// ---- the tick layout ----------------------------------------------------------

// An order buy/sell tick data as the layout sees one: the name
// "期貨委買賣量" and its ticks.
struct T_FakeOrderTicks : N_ApKernel::T_TickData, I_TFEOrderTicks {
    // The layout tells order ticks from trade ticks by this name, so the fake has to carry it.
    T_FakeOrderTicks() : T_TickData(kszOrderBuySellTicks) {}
    N_ApKernel::T_TickData* pClone() const override { return new T_FakeOrderTicks(*this); }
    void vLock() override {}
    void vUnlock() override {}
    int iGetCount() override { return static_cast<int>(v.size()); }
    bool bHasChanged() override { return false; }
    bool bHasTickAt(int i) override { return i >= 0 && i < iGetCount(); }
    const NTick::NKernel::T_FutOrdBuySellTick& rOrderTickAt(int i) override {
        // The result is a reference, so an index out of range needs an object that outlives the
        // call; a static zero tick serves.
        static const NTick::NKernel::T_FutOrdBuySellTick kZero{};
        return bHasTickAt(i) ? v[static_cast<size_t>(i)] : kZero;
    }
    std::vector<NTick::NKernel::T_FutOrdBuySellTick> v;
};

TEST_F(TFEKernelTest, TheNineTickItemsReadPlainAndOrderBuySellTicks) {
    vContract(kTfeMarch, "TX", "台指", "TXFC6");
    N_ApKernel::C_TickStructInfo* pInfo = m_pView->pGetTickStructInfo();
    ASSERT_NE(pInfo, nullptr);
    ASSERT_EQ(pInfo->iGetItemCount(), 9);
    const char* const kNames[9] = {"時間", "委買價", "委賣價", "成交價", "成交量",
                                   "累計委買筆數", "累計委賣筆數", "累計委買口數", "累計委賣口數"};
    // The order of the items is fixed: later checks address them by index, such as 3 for 成交價 and 5
    // for 累計委買筆數.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(pInfo->pGetItem(i)->sGetName(), kNames[i]);
        EXPECT_EQ(pInfo->pGetItem(i)->sGetType(), "Int32");
    }
    // A plain tick of the store: today's list of March, which a reader
    // opened first (the store keeps the ticks of open lists).
    std::unique_ptr<N_ApKernel::T_TickData> p(m_pView->pNewTickData(tKey(0x63, 0, 0x94), nullptr));
    ASSERT_NE(p, nullptr);
    // Opening the list is needed before the tick is queued; otherwise the store would drop it and
    // the count below would be 0.
    p->vLock();
    p->vUnlock();
    T_MisTickNotice n{};
    n.iPrice = 17080;
    n.iVolume = 3;
    n.iTime = 46800 + 36000;
    n.dwKey = kTfeMarch;
    n.byTradeMonth = 3;
    n.byTradeDay = 16;
    n.byFlags = 0x80;
    // The notice waits in the queue until the next packet passes through the store.
    m_pStore->pGetEntity()->pCurStatus()->pTickQueue()->push_back(n);
    vSend(P(9999, kTfeMarch).v);
    p->vLock();
    ASSERT_EQ(p->iGetCount(), 1);
    // 46800 + 36000 is shown as 36000, which is 10:00. The notice sets no bid or ask, and a plain
    // tick has no order totals, so those items are 0.
    const int32_t aiPlain[9] = {36000, 0, 0, 17080, 3, 0, 0, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(pInfo->pGetItem(i)->iGetInt32(p.get(), 0), aiPlain[i]) << kNames[i];
    p->vUnlock();
    // An order buy/sell tick: its time and the four totals, nothing else.
    T_FakeOrderTicks o;
    // Time, trades 9, buy orders 5, sell orders 6, buy contracts 7, sell contracts 8.
    o.v.push_back({46800 + 100, 9, 5, 6, 7, 8});
    o.v.push_back({46799, 1, 1, 1, 1, 1});
    // The trade count 9 appears nowhere: 成交量 stays 0 for an order tick.
    const int32_t aiOrders[9] = {100, 0, 0, 0, 0, 5, 6, 7, 8};
    for (int i = 0; i < 9; ++i) EXPECT_EQ(pInfo->pGetItem(i)->iGetInt32(&o, 0), aiOrders[i]) << kNames[i];
    EXPECT_EQ(pInfo->pGetItem(0)->iGetInt32(&o, 1), 0);  // 46799 or less: no time
    EXPECT_EQ(pInfo->pGetItem(5)->iGetInt32(&o, 5), 0);  // out of range: the zero tick
}

// ---- the view's tick data -----------------------------------------------------------

// Seconds counts as the ticks keep them, days from the trade date (March
// 16, day 0) on; a day's 00:00 is 18000 above a multiple of 86400.
int32_t iAt(int iDay, int32_t iSecond) {
    // The day may be negative and the seconds may pass 86400: iAt(-3, 36000) is 10:00 on March 13,
    // iAt(0, 104400) is 05:00 on March 17.
    return static_cast<int32_t>(lDateTimeToSeconds(T_PacketDate{2026, 16, 3}, T_PacketTime{})) + iDay * 86400 + iSecond;
}

// Less the 46800 offset, midnight falls 28800 seconds (8 hours) below a multiple of 86400, so a
// plain division by 86400 does not split the days at midnight.
TEST(TFESecondsCount, ADayStarts18000AboveAMultipleOfADay) { EXPECT_EQ((iAt(0, 0) - 18000) % 86400, 0); }

// Tests the range "同日TICK", whose window comes from the trading hours and the last trade time and
// may begin in the previous trade date's list.
class TFESameDayTicks : public TFETradingHours {
protected:
    // March: previous trade date 13, trade date 16, the last trade at a time.
    void vMarch(int32_t iLast) {
        // The last trade time is what places the window, so tests send this packet again to move
        // it.
        vSend(P(2319, kTfeMarch).d(0).d(0).d(iLast).d(0).d(0).d(16800).b(3).b(13).w(0).b(3).b(16).v);
        vSend(P(322, kTfeMarch).b(0x08).b(0).b(0).b(0).b(0).z("TX").z("台指").v);
        vSend(P(422, kTfeMarch).z("TXFC6").v);
        vSend(P(2309, kTfeMarch).d(18700).d(17000).d(15300).v);
    }
    // The session lists of the test market: night 15:00-05:00, then day
    // 08:45-13:45, both of the same trading day.
    void vNightAndDayLists() {
        vSend(vPeriodList(kSessionRow, 0, {{31500, 49500}}));
        vSend(vPeriodList(kSessionRow, 1, {{54000, 104400}}));
        // List 2 holds both periods here, which makes night and day one trading day. List 0 is the
        // day session and list 1 the night.
        vSend(vPeriodList(kSessionRow, 2, {{31500, 49500}, {54000, 104400}}));
        vSend(vPeriodCount(kSessionRow, 2));
    }
    void vTick(int iTradeDay, int32_t iTime, int32_t iPrice, uint32_t dwNumber) {
        T_MisTickNotice n{};
        n.iPrice = iPrice;
        n.iVolume = 1;
        n.iTime = iTime;
        n.dwKey = kTfeMarch;
        n.byTradeMonth = 3;
        n.byTradeDay = static_cast<uint8_t>(iTradeDay);
        n.dwSequence = dwNumber;
        n.byFlags = 0x80;
        m_pStore->pGetEntity()->pCurStatus()->pTickQueue()->push_back(n);
    }
    void vFlush() { vSend(P(9999, kTfeMarch).v); }
    // Returns the view's tick data in the wanted range, or null if the object is of another type.
    // Call it before queueing ticks.
    std::unique_ptr<T_TFETickData> pTicks(const char* pszRange) {
        std::unique_ptr<N_ApKernel::T_TickData> p(m_pView->pNewTickData(tKey(0x63, 0, 0x94), nullptr));
        auto* d = dynamic_cast<T_TFETickData*>(p.get());
        if (!d) return nullptr;
        // Ownership moves only after the cast has succeeded; on failure p still frees the object.
        p.release();
        std::unique_ptr<T_TFETickData> q(d);
        q->vSetRange(pszRange);
        // Readers open the lists once first: the store keeps the ticks of
        // lists that were asked for.
        for (const char* psz : {"當日TICK", "前日TICK"}) {
            std::unique_ptr<N_ApKernel::T_TickData> r(m_pView->pNewTickData(tKey(0x63, 0, 0x94), nullptr));
            r->vSetRange(psz);
            r->vLock();
            r->vUnlock();
            m_vOpen.push_back(std::move(r));
        }
        return q;
    }
    std::vector<int32_t> vPrices(N_ApKernel::T_TickData& t) {
        // An unchecked cast: pass only tick data that is a T_TFETickData, including clones of one.
        auto& d = static_cast<T_TFETickData&>(t);
        d.vLock();
        std::vector<int32_t> v;
        for (int i = 0; i < d.iGetCount(); ++i) v.push_back(d.rTickAt(i).lDeal);
        d.vUnlock();
        return v;
    }
    // Null when the range has fallen back to today's list, so a test can tell the two kinds apart.
    T_TFETickData::C_TickDataD* pSameDay(T_TFETickData& t) { return dynamic_cast<T_TFETickData::C_TickDataD*>(t.pKind()); }
    void TearDown() override {
        // The opened tick data go before the base ends the view and the store they were made from.
        m_vOpen.clear();
        TFETradingHours::TearDown();
    }
    std::vector<std::unique_ptr<N_ApKernel::T_TickData>> m_vOpen;
};

// The early object finds no row and counts 0; it must not stay tied to that answer.
TEST_F(TFESameDayTicks, ATickDataAskedForBeforeItsContractReadsTheTicksOnceTheyCome) {
    std::unique_ptr<N_ApKernel::T_TickData> p(m_pView->pNewTickData(tKey(0x63, 0, 0x94), nullptr));
    ASSERT_NE(dynamic_cast<T_TFETickData*>(p.get()), nullptr);
    p->vLock();
    EXPECT_EQ(p->iGetCount(), 0);
    p->vUnlock();
    vMarch(iAt(0, 36000));
    auto t = pTicks("當日TICK");  // the lists are asked for
    vTick(16, iAt(0, 36000), 201, 0);
    vTick(16, iAt(0, 36060), 202, 1);
    vFlush();
    EXPECT_TRUE(p->bHasChanged());
    EXPECT_EQ(vPrices(*p), (std::vector<int32_t>{201, 202}));
}

TEST_F(TFESameDayTicks, WithoutASameDayPeriodTheSameDayIsToday) {
    vMarch(iAt(0, 36000));
    // A single period within one day, so there is no night session to join.
    vSend(vOpenClose(0xFF, {{525, 825}}));
    auto t = pTicks("同日TICK");
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(t->bHasSameDaySessions());
    // The fallback is the kind used for today's list, and the tick of trade day 13 is left out.
    EXPECT_NE(dynamic_cast<T_TFETickData::C_TickDataA*>(t->pKind()), nullptr);
    vTick(13, iAt(-3, 36000), 101, 0);
    vTick(16, iAt(0, 36000), 201, 0);
    vFlush();
    EXPECT_EQ(vPrices(*t), (std::vector<int32_t>{201}));
}

TEST_F(TFESameDayTicks, TheNightBeforeStartsTheTradingDayInThePreviousList) {
    // With the last trade at 10:00 on March 16, the window runs from 15:00 on March 15 to the end
    // of that day session.
    vMarch(iAt(0, 36000));
    vNightAndDayLists();
    auto t = pTicks("同日TICK");
    auto tBoth = pTicks("雙日TICK");
    ASSERT_NE(t, nullptr);
    // The previous trade date's list: its day session, then the night
    // that opens the trade date, across midnight.
    vTick(13, iAt(-3, 36000), 101, 0);
    // 15:30 on March 15, half an hour into the night session: the first tick in the window.
    vTick(13, iAt(-1, 54000 + 1800), 102, 1);
    vTick(13, iAt(0, 3600), 103, 2);
    vTick(16, iAt(0, 32400), 201, 0);
    vTick(16, iAt(0, 36000), 202, 1);
    vFlush();
    EXPECT_TRUE(t->bHasChanged());
    EXPECT_EQ(vPrices(*t), (std::vector<int32_t>{102, 103, 201, 202}));
    T_TFETickData::C_TickDataD* d = pSameDay(*t);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->bStartInBefore());
    // Index 1 in the previous list: tick 0, from March 13, belongs to an earlier trading day.
    EXPECT_EQ(d->iStart(), 1);
    EXPECT_TRUE(d->bSettled());
    // Both days from the first tick of the previous trade date on; a clone reads the same.
    EXPECT_EQ(vPrices(*tBoth), (std::vector<int32_t>{101, 102, 103, 201, 202}));
    std::unique_ptr<N_ApKernel::T_TickData> c(t->pClone());
    EXPECT_EQ(vPrices(*c), (std::vector<int32_t>{102, 103, 201, 202}));
    // The tick layout reads the view's tick data.
    t->vLock();
    EXPECT_EQ(m_pView->pGetTickStructInfo()->pGetItem(3)->iGetInt32(t.get(), 0), 102);
    // Only four ticks are in the window, so index 9 answers 0.
    EXPECT_EQ(m_pView->pGetTickStructInfo()->pGetItem(3)->iGetInt32(t.get(), 9), 0);
    t->vUnlock();
}

// The order buy/sell ticks of "同日TICK" start where the trade ticks do.
class TFESameDayOrderTicks : public TFESameDayTicks {
protected:
    // Writes an order tick straight into the store's manager, past the packet path. The key's four
    // bytes are copied from the packed contract key, and trade month and day select the list.
    void vOrder(int iTradeDay, uint32_t dwNumber, int32_t iTime) {
        T_TFEOrdBuySellTickData::T_TickKey k{};
        std::memcpy(k.abyKey, &kTfeMarch, 4);
        k.byMonth = 3;
        k.byDay = static_cast<uint8_t>(iTradeDay);
        auto* m = m_pStore->pGetEntity()->pGetBuySellTickManager();
        // The memory-only store keeps the ticks of lists a reader opened.
        m->pAcquireTicks(k);
        m->vReleaseTicks(k);
        m->vAddTickA(k, dwNumber, {iTime, 1, 2, 3, 4, 5});
        // Without the flush the tick might still wait when the test reads.
        m->vFlush();
    }
    std::unique_ptr<T_TFEOrdBuySellTickData> pOrders() {
        auto* p = dynamic_cast<T_TFEOrdBuySellTickData*>(m_pView->pNewTickData(tKey(0x63, 0, 0x94), "期貨委買賣量"));
        // The range is set here, so the trading hours a test needs must be sent before this call.
        if (p) p->vSetRange("同日TICK");
        return std::unique_ptr<T_TFEOrdBuySellTickData>(p);
    }
    static std::vector<int32_t> vTimes(N_ApKernel::T_TickData& t) {
        auto& d = static_cast<T_TFEOrdBuySellTickData&>(t);
        std::vector<int32_t> v;
        d.vLock();
        for (int i = 0; i < d.iGetCount(); ++i) v.push_back(d.rTickAt(i).lTime);
        d.vUnlock();
        return v;
    }
    static T_TFEOrdBuySellTickData::C_TickD* pSameDayOrders(T_TFEOrdBuySellTickData& t) {
        return dynamic_cast<T_TFEOrdBuySellTickData::C_TickD*>(&t.rView());
    }
};

TEST_F(TFESameDayOrderTicks, TheNightBeforeStartsTheTradingDayAsForTheTrades) {
    vMarch(iAt(0, 36000));
    vMapping();  // the trading hours are the near pseudo key's
    vNightAndDayLists();
    for (int iDay : {13, 16}) vOrder(iDay, 0, 0);  // the lists exist before the reader
    auto p = pOrders();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sGetRange(), "同日TICK");
    auto* d = pSameDayOrders(*p);
    ASSERT_NE(d, nullptr);
    auto t = pTicks("同日TICK");
    // Trades and orders must agree on the window, or the two displays would start the day at
    // different ticks.
    EXPECT_EQ(d->iWindowStart(), pSameDay(*t)->iWindowStart());
    EXPECT_EQ(d->iWindowEnd(), pSameDay(*t)->iWindowEnd());
    vOrder(13, 0, iAt(-3, 36000));
    vOrder(13, 1, iAt(-1, 54000 + 1800));
    vOrder(13, 2, iAt(0, 3600));
    vOrder(16, 0, iAt(0, 32400));
    vOrder(16, 1, iAt(0, 36000));
    EXPECT_TRUE(p->bHasChanged());
    // The order tick of March 13 is missing because it lies before the night that opens the trade
    // date.
    const std::vector<int32_t> vWant{iAt(-1, 54000 + 1800), iAt(0, 3600), iAt(0, 32400), iAt(0, 36000)};
    EXPECT_EQ(vTimes(*p), vWant);
    EXPECT_TRUE(d->bStartInBefore());
    EXPECT_EQ(d->iStart(), 1);
    EXPECT_TRUE(d->bSettled());
    std::unique_ptr<N_ApKernel::T_TickData> c(p->pClone());
    EXPECT_EQ(vTimes(*c), vWant);
}

TEST_F(TFESameDayOrderTicks, WithoutPeriodListsTheWindowIsTheCalendarDayOfTheLastTrade) {
    // The open/close table crosses midnight (a same-day row) and gives no
    // period count: the day of the last trade, later ticks not cut.
    vMarch(iAt(0, 36000));
    vMapping();
    // 900 to 300 crosses midnight, so the same-day view is chosen, but no period list exists to
    // bound it.
    vSend(vOpenClose(0xFF, {{525, 825}, {900, 300}}));
    for (int iDay : {13, 16}) vOrder(iDay, 0, 0);
    auto p = pOrders();
    ASSERT_NE(p, nullptr);
    auto* d = pSameDayOrders(*p);
    ASSERT_NE(d, nullptr);
    // From 00:00:00 to 23:59:59 of March 16. Window bounds are kept without the 46800 offset that
    // the ticks carry.
    EXPECT_EQ(d->iWindowStart(), iAt(0, 0) - 46800);
    EXPECT_EQ(d->iWindowEnd(), iAt(0, 86399) - 46800);
    vOrder(13, 0, iAt(-1, 72000));
    // One second before the window although it is in today's list, so the start has to move within
    // that list.
    vOrder(16, 0, iAt(-1, 86399));
    vOrder(16, 1, iAt(0, 32400));
    vOrder(16, 2, iAt(1, 100));
    EXPECT_TRUE(p->bHasChanged());
    // The tick at 00:01:40 of the next day lies past the window's end and is still read: only the
    // start cuts.
    EXPECT_EQ(vTimes(*p), (std::vector<int32_t>{iAt(0, 32400), iAt(1, 100)}));
    EXPECT_FALSE(d->bStartInBefore());
    // A last trade the next day moves the window.
    vSend(P(2319, kTfeMarch).d(0).d(0).d(iAt(1, 36000)).d(0).d(0).d(16800).b(3).b(13).w(0).b(3).b(16).v);
    EXPECT_TRUE(p->bHasChanged());
    EXPECT_EQ(d->iWindowStart(), iAt(1, 0) - 46800);
    // With the window now on March 17, the tick of 09:00 on March 16 falls before its start.
    EXPECT_EQ(vTimes(*p), (std::vector<int32_t>{iAt(1, 100)}));
}

TEST_F(TFESameDayTicks, AnEveningTradeOpensTheNextTradingDay) {
    // The last trade at 15:30 of the trade date: the window is that
    // evening's night and the next day session.
    vMarch(iAt(0, 55800));
    vNightAndDayLists();
    auto t = pTicks("同日TICK");
    vTick(16, iAt(0, 36000), 201, 0);
    vTick(16, iAt(0, 55800), 202, 1);
    vFlush();
    t->bHasChanged();
    // The tick of 10:00 belongs to the trading day that has ended, although it has the same trade
    // date.
    EXPECT_EQ(vPrices(*t), (std::vector<int32_t>{202}));
}

TEST_F(TFESameDayTicks, TheOpenCloseTableSpansTheLeastOpenToTheGreatestCloseAndMovesWithTheLastTrade) {
    vMarch(iAt(0, 36000));
    vSend(vOpenClose(0xFF, {{525, 825}, {900, 300}}));
    auto t = pTicks("同日TICK");
    T_TFETickData::C_TickDataD* d = pSameDay(*t);
    ASSERT_NE(d, nullptr);
    // 08:45 to 05:00 of the next day, the idle 3 h 45 min split in the middle.
    EXPECT_EQ(d->iWindowStart(), iAt(0, 31500 - 6750) - 46800);
    EXPECT_EQ(d->iWindowEnd(), iAt(0, 104400 + 6750 - 1) - 46800);
    // 20:00 on March 15, before the window opens at 06:52:30 on March 16.
    vTick(13, iAt(-1, 72000), 101, 0);
    vTick(16, iAt(0, 32400), 201, 0);
    vTick(16, iAt(0, 72000), 202, 1);
    vFlush();
    t->bHasChanged();
    EXPECT_EQ(vPrices(*t), (std::vector<int32_t>{201, 202}));
    EXPECT_FALSE(d->bStartInBefore());
    EXPECT_FALSE(t->bHasChanged());
    // A last trade inside the window changes nothing; one past its end moves it.
    vSend(P(2319, kTfeMarch).d(0).d(0).d(iAt(0, 80000)).d(0).d(0).d(16800).b(3).b(13).w(0).b(3).b(16).v);
    EXPECT_FALSE(t->bHasChanged());
    // 10:00 of the next day is 122400 seconds from the first midnight and past 111149, so the
    // window moves on by one day.
    vSend(P(2319, kTfeMarch).d(0).d(0).d(iAt(1, 36000)).d(0).d(0).d(16800).b(3).b(13).w(0).b(3).b(16).v);
    EXPECT_TRUE(t->bHasChanged());
    EXPECT_EQ(d->iWindowStart(), iAt(1, 31500 - 6750) - 46800);
    // The latest tick, at 72000, lies before the new start, so the view empties even though the
    // lists still hold their ticks.
    EXPECT_EQ(vPrices(*t), (std::vector<int32_t>{}));
}

TEST_F(TFESameDayTicks, NoTickInTheWindowCountsNone) {
    vMarch(iAt(0, 36000));
    vNightAndDayLists();
    auto t = pTicks("同日TICK");
    // One tick lies before the night opens and the other, at 20:00 on March 16, after the day
    // session has closed, so neither list has a tick inside the window.
    vTick(13, iAt(-3, 36000), 101, 0);
    vTick(16, iAt(0, 72000), 201, 0);
    vFlush();
    t->bHasChanged();
    t->vLock();
    EXPECT_EQ(t->iGetCount(), 0);
    EXPECT_FALSE(t->bHasTickAt(0));
    t->vUnlock();
}

TEST_F(TFESameDayTicks, AGapInThePreviousListKeepsTheStartUnsettled) {
    vMarch(iAt(0, 36000));
    vNightAndDayLists();
    auto t = pTicks("同日TICK");
    // Tick 1 of the previous list is missing.
    vTick(13, iAt(-3, 36000), 101, 0);
    vTick(13, iAt(0, 3600), 103, 2);
    vTick(16, iAt(0, 32400), 201, 0);
    vFlush();
    EXPECT_TRUE(t->bHasChanged());
    // The start is taken at tick 2 for now, the first known one inside the window.
    EXPECT_EQ(vPrices(*t), (std::vector<int32_t>{103, 201}));
    T_TFETickData::C_TickDataD* d = pSameDay(*t);
    // With tick 1 missing, an earlier start may still turn up, so the start must not be treated as
    // final.
    EXPECT_FALSE(d->bSettled());
    // The gap filled: the next reload finds the earlier start.
    vTick(13, iAt(-1, 54000 + 1800), 102, 1);
    vFlush();
    // No bHasChanged comes before this read: opening the lists is enough to look for the start
    // again.
    const std::vector<int32_t> v = vPrices(*t);
    ASSERT_FALSE(v.empty());
    EXPECT_EQ(v.front(), 102);
    EXPECT_TRUE(d->bSettled());
}

TEST_F(TFESameDayTicks, AManualClearMakesTheNextRefreshTrue) {
    vMarch(iAt(0, 36000));
    vRegisterRouteIndexKernel();
    vNightAndDayLists();
    auto t = pTicks("同日TICK");
    ASSERT_NE(pSameDay(*t), nullptr);
    // Takes whatever change is still pending, so the false below is a real baseline.
    t->bHasChanged();
    EXPECT_FALSE(t->bHasChanged());
    N_ApKernel::rKernelRegistry().vClear(N_ApKernel::KR_TFE, *m_pView, "手動清盤");
    // No tick has arrived; the clear alone has to make the view report a change.
    EXPECT_TRUE(t->bHasChanged());
}

}  // namespace
