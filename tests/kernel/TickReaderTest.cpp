#include "kernel/ContractName.h"
#include "kernel/TickSet.h"
#include "kernel/TickValueReader.h"
#include "kernel/WeightKindCurStatus.h"
#include "kernel/WeightKindTick.h"

#include "support/FakeRecordLink.h"
#include "support/FakeTickLink.h"
#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using N_APKernel::N_Interface_Cur::C_WeightKindCurStatus;
using N_APKernel::N_Interface_Tick::C_WeightKindTick;
T_StockInfoKeys tFutures(uint8_t byMonth) {
    T_StockInfoKeys k;
    k.vSetNew(1, 5, byMonth);
    return k;
}

T_Record& rStock(C_FakeLink& link) {
    T_Record& r = link.rKind(0, 2330);
    vPutText(r, 0, "2330");
    vPutText(r, 10, "台積");
    return r;
}

TEST(TickValueReader, BindingNeedsLinkKeyAndTickManager) {
    C_FakeTickLink link;
    rStock(link);
    const T_StockInfoKeys kStock = tOld(0, 2330), kKind7 = tOld(7, 1);
    link.rKind(7, 1);
    C_TickValueReader r;
    EXPECT_FALSE(r.bBind(nullptr, &link));
    EXPECT_FALSE(r.bBind(&kStock, nullptr));
    EXPECT_FALSE(r.bSetKey(&kStock, nullptr, &link)) << "no query record";
    ASSERT_TRUE(r.bBind(&kKind7, &link)) << "ticks have no kind restriction";
    ASSERT_TRUE(r.bBind(&kStock, &link));
    EXPECT_TRUE(r.bBound());
    EXPECT_EQ(r.sGetCode(), "2330");
    EXPECT_EQ(r.sGetName(), "台積");
    EXPECT_EQ(r.iTickEntry(), 77);
    EXPECT_EQ(link.m_tStreamKey, kStock) << "an old key streams under itself";
    EXPECT_EQ(r.iGetTradeMonth(), 0) << "old keys have no trading day";

    link.m_pTable = nullptr;
    C_TickValueReader none;
    EXPECT_FALSE(none.bBind(&kStock, &link)) << "no tick manager";
    EXPECT_FALSE(none.bBound());
    C_ContractName resolver;
    EXPECT_FALSE(resolver.bFind(&kStock, &link)) << "the resolver's tick reader fails too";
    EXPECT_EQ(resolver.eGetResolution(), N_ApKernel::I_ContractName::RESOLVED_NONE);
}

TEST(TickValueReader, NearMonthFuturesStreamsUnderItsContract) {
    C_FakeTickLink link;
    const T_StockInfoKeys kNear = tFutures(0xFF), kContract = tFutures(0x43);
    link.m_tContract = kContract;
    link.m_bHasContract = true;
    T_Record& r = link.rNew(link.m_mFutures, kNear);
    vPutText(r, 203, "台指");
    r[221] = 3;
    r[222] = 18;
    link.m_mProducts[1u << 16 | 5] = "TXF";
    C_TickValueReader t;
    ASSERT_TRUE(t.bBind(&kNear, &link));
    EXPECT_EQ(link.m_tStreamKey, kContract);
    EXPECT_EQ(t.rCurrentKey(), kContract);
    EXPECT_EQ(t.sGetCode(), "TXFA");
    EXPECT_EQ(t.sGetName(), "台指近");
    ASSERT_NE(t.pGetStreamKey(), nullptr);
    EXPECT_EQ(*t.pGetStreamKey(), kContract);
    EXPECT_EQ(t.iGetTradeMonth(), 3);
    EXPECT_EQ(t.iGetTradeDay(), 18);

    // Each counter move is reported once.
    EXPECT_FALSE(t.bStreamChanged());
    link.m_iTickCounter = 4;
    EXPECT_TRUE(t.bStreamChanged());
    EXPECT_FALSE(t.bStreamChanged());
    link.m_iFutures = 9;
    EXPECT_TRUE(t.bFuturesStoreChanged());
    EXPECT_FALSE(t.bFuturesStoreChanged());

    t.rIndexEntryCopy() = 12;
    C_TickValueReader copy;
    copy = t;
    EXPECT_TRUE(copy.bBound());
    EXPECT_EQ(copy.rKey(), kNear);
    EXPECT_EQ(copy.rIndexEntryCopy(), 12) << "taken over";
    EXPECT_FALSE(copy.bStreamChanged()) << "the stream counter copy is taken over";

    t.vReset();
    EXPECT_FALSE(t.bBound());
    EXPECT_EQ(t.rCurrentKey(), T_StockInfoKeys());
}

TEST(TickValueReader, OptionTradingDayFromItselfOnlyWhenBothBytesSet) {
    struct T_Case {
        uint8_t byOwnMonth, byOwnDay;
        uint8_t byMonth, byDay;
    };
    for (const T_Case& c : {T_Case{4, 9, 4, 9}, T_Case{4, 0, 3, 18}, T_Case{0, 0, 3, 18}}) {
        C_FakeTickLink link;
        T_StockInfoKeys kOption;
        kOption.vSet(2, 7, 0x43, 16000, 'C');
        T_StockInfoKeys kProduct;
        kProduct.vSet(2, 7, 0xF0, 1, 'C');
        T_Record& o = link.rNew(link.m_mOptions, kOption);
        o[221] = c.byOwnMonth;
        o[222] = c.byOwnDay;
        T_Record& p = link.rNew(link.m_mOptions, kProduct);
        p[221] = 3;
        p[222] = 18;
        C_TickValueReader t;
        ASSERT_TRUE(t.bBind(&kOption, &link));
        EXPECT_EQ(t.iGetKind(), 2);
        EXPECT_EQ(t.iGetTradeMonth(), c.byMonth) << int(c.byOwnMonth) << "/" << int(c.byOwnDay);
        EXPECT_EQ(t.iGetTradeDay(), c.byDay) << int(c.byOwnMonth) << "/" << int(c.byOwnDay);
    }
}

TEST(ContractName, BindsBothReadersAndCopiesItsBinding) {
    C_FakeTickLink link;
    const T_StockInfoKeys kContract = tFutures(0x43);
    T_Record& r = link.rNew(link.m_mFutures, kContract);
    vPutText(r, 192, "TXF");
    vPutText(r, 203, "台指");
    vPut32(r, 9 + 1, 16250);  // field 2
    link.m_table.m_mTicks["TXFH4"] = {T_TickEntry{32400, 1, 2, 16250, 5}, T_TickEntry{32460, 1, 2, 16251, 9}};

    C_ContractName c;
    EXPECT_FALSE(c.bFind(nullptr, &link));
    EXPECT_FALSE(c.bFindByName(&kContract, nullptr, &link));
    ASSERT_TRUE(c.bFind(&kContract, &link));
    EXPECT_EQ(c.eGetResolution(), N_ApKernel::I_ContractName::RESOLVED_FUTURES);
    EXPECT_EQ(c.sGetCode(), "TXFH4");
    EXPECT_EQ(c.sGetName(), "台指4-03");
    EXPECT_EQ(c.lGetValue(2), 16250);
    EXPECT_EQ(c.iGetMonthByte(), 0x43);
    ASSERT_NE(c.pGetStreamKey(), nullptr);
    EXPECT_EQ(*c.pGetStreamKey(), kContract);
    EXPECT_EQ(c.oGetCurrentKey(), kContract);

    c.vLoadTicks(0, 0, 0);
    ASSERT_EQ(c.iTickCount(), 2);
    int32_t iValue;
    std::memcpy(&iValue, c.pTickAt(1) + 12, 4);
    EXPECT_EQ(iValue, 16251);
    c.vClearTicks();
    EXPECT_EQ(c.iTickCount(), 0);

    // Update counters: each move once.
    EXPECT_FALSE(c.bUpdated());
    link.m_iIndexEntry = 3;
    EXPECT_TRUE(c.bUpdated());
    EXPECT_FALSE(c.bUpdated());
    link.m_wKernel = 8;
    EXPECT_TRUE(c.bKernelChanged());
    EXPECT_FALSE(c.bKernelChanged());

    T_ReaderQuery q;
    std::strcpy(q.szId, "TXF");
    q.iQuery = 5;
    C_ContractName named;
    ASSERT_TRUE(named.bFindByName(&kContract, &q, &link));
    C_ContractName copy(named);
    EXPECT_TRUE(copy.bBound());
    ASSERT_NE(copy.pQuery(), nullptr);
    EXPECT_STREQ(copy.pQuery()->szId, "TXF");
    EXPECT_EQ(copy.pQuery()->iQuery, 5);
    EXPECT_EQ(copy.pLink(), &link);
    EXPECT_EQ(copy.sGetCode(), "TXFH4");
    std::unique_ptr<N_ApKernel::I_ContractName> pClone = c.pClone();
    EXPECT_EQ(pClone->sGetName(), "台指4-03");
}

TEST(ContractName, IsTheResolverCommoditiesMake) {
    std::unique_ptr<N_ApKernel::I_ContractName> p = N_ApKernel::pNewContractName();
    EXPECT_NE(dynamic_cast<C_ContractName*>(p.get()), nullptr);
    vSetKernelRecordLink(nullptr);
    EXPECT_FALSE(p->bFind(tFutures(0x43))) << "no kernel link installed";
}

// A weighted kind whose price stream (query 2) has the extra opening row
// and whose volume stream (query 3) has none.
class WeightKindTick : public ::testing::Test {
protected:
    void SetUp() override {
        std::strcpy(m_aIdentity, "M_0103");
        std::strcpy(m_aIdentity + 16, "水泥類");
        vIndexRecord(2, "M_010300", 5000);
        vIndexRecord(3, "V_0103", 0);
        m_pCur = std::make_unique<C_WeightKindCurStatus>(m_aIdentity, &m_link);
        auto& v = m_link.m_table.m_mTicks["M_010300"];
        for (int i = 0; i < 5; ++i) v.push_back(T_TickEntry{32460 + 60 * i, 10 + i, 20 + i, 5001 + i, 100 + i});
        m_link.m_table.m_mTicks["V_0103"] = {T_TickEntry{32460, 0, 0, 7, 70}};
        m_pTick = T_TickPtr(new C_WeightKindTick(m_pCur.get(), m_aIdentity, &m_link));
    }
    void vIndexRecord(int32_t iQuery, const char* pszCode, int32_t iReference) {
        T_Record& r = m_link.m_mByCode["M_0103#" + std::to_string(iQuery)];
        r.assign(300, 0);
        vPutText(r, 0, pszCode);
        vPut16(r, 20, static_cast<uint16_t>(iQuery));
        vPut16(r, 22, 95);
        vPut32(r, 62 + 24, iReference);  // the reference price column
    }

    C_FakeTickLink m_link;
    char m_aIdentity[32] = {};
    std::unique_ptr<C_WeightKindCurStatus> m_pCur;
    T_TickPtr m_pTick;
};

TEST_F(WeightKindTick, OpeningRowThenTicksInOrder) {
    EXPECT_EQ(m_pTick->iGetIdByName("成交價"), 7);
    EXPECT_EQ(m_pTick->iGetIdByName("無此欄"), -1);
    EXPECT_EQ(m_pTick->iGetCount(7), 6) << "5 ticks and the opening row";
    struct T_Case {
        int iRow, iId, iValue;
    };
    for (const T_Case& c : {T_Case{0, 4, 32400}, T_Case{0, 7, 5000}, T_Case{0, 5, 0}, T_Case{-1, 4, 32400},
                            T_Case{-1, 7, 5000}, T_Case{1, 4, 32460}, T_Case{1, 5, 10}, T_Case{1, 6, 20},
                            T_Case{1, 7, 5001}, T_Case{5, 7, 5005}, T_Case{6, 7, 0}, T_Case{0, 11, 7},
                            T_Case{0, 12, 70}, T_Case{1, 11, 0}, T_Case{0, 1, 0}, T_Case{0, 3, 0}, T_Case{0, -1, 0}}) {
        m_pTick->vSetRow(c.iRow);
        EXPECT_EQ(m_pTick->iGetValue(c.iId), c.iValue) << "row " << c.iRow << " id " << c.iId;
    }
    EXPECT_EQ(m_pTick->iGetCount(11), 1) << "no opening row for other codes";
    EXPECT_EQ(m_pTick->sGetText(1), "水泥類");
    EXPECT_EQ(m_pTick->sGetText(2), "M_0103");
    EXPECT_EQ(m_pTick->sGetText(4), "");
    m_pTick->vSetRow(0);
    EXPECT_EQ(m_pTick->iMoveRow(-1), -1);
    EXPECT_EQ(m_pTick->iGetRow(), -1);
}

TEST_F(WeightKindTick, EmptyStreamHasNoRows) {
    m_link.m_table.m_mTicks["M_010300"].clear();
    EXPECT_EQ(m_pTick->iGetCount(7), 0);
    m_pTick->vSetRow(0);
    for (int iId : {4, 5, 7}) EXPECT_EQ(m_pTick->iGetValue(iId), 0) << iId;
}

TEST_F(WeightKindTick, BatchLoadsEachStreamOnce) {
    int& n = m_link.m_table.m_iAttaches;
    m_pTick->iGetValue(7);
    m_pTick->iGetValue(4);
    EXPECT_EQ(n, 2) << "outside a batch every read loads";
    n = 0;
    m_pTick->vBeginBatch();
    m_pTick->vSetRow(2);
    EXPECT_EQ(m_pTick->iGetValue(7), 5002);
    EXPECT_EQ(m_pTick->iGetValue(4), 32520);
    EXPECT_EQ(m_pTick->iGetCount(5), 6);
    EXPECT_EQ(m_pTick->iGetValue(11), 0);
    m_pTick->vBeginBatch();  // already batching: the members stay
    EXPECT_EQ(m_pTick->iGetValue(6), 21);
    EXPECT_EQ(n, 2) << "one load per stream";
    m_pTick->vEndBatch();
    m_pTick->iGetValue(7);
    EXPECT_EQ(n, 3) << "loaded again after the batch";
}

TEST_F(WeightKindTick, AccessorsRefreshAndNewTicks) {
    C_TickSet set = oGetTickSet(m_pTick, 1);
    EXPECT_EQ(m_pTick->iGetRow(), 1);
    EXPECT_TRUE(set.bHasTick());
    EXPECT_EQ(set.iGetValue(7), 5001);
    EXPECT_EQ(set.iGetValue(-1), 0);
    EXPECT_EQ(set.sGetTextByName("名稱"), "水泥類");
    EXPECT_EQ(set.sGetTextByName("無此欄"), "");
    EXPECT_TRUE(set.bSetRow(5));
    EXPECT_FALSE(set.bSetRow(6)) << "past the last row";

    T_TickPtr pFresh(new C_WeightKindTick(m_pCur.get(), m_aIdentity, &m_link));
    std::map<int, C_TickValueReader*> m;
    pFresh->vGetReaders(m);
    EXPECT_TRUE(m.empty());
    EXPECT_EQ(iRefresh(pFresh), 6) << "the price stream's rows";
    pFresh->vGetReaders(m);
    EXPECT_EQ(m.size(), 1u) << "and thereby its reader";
    pFresh->vPrepare(11);
    EXPECT_EQ(iRefresh(pFresh), 6) << "the longest stream";

    EXPECT_FALSE(bHasNewTicks(pFresh));
    m_link.m_table.m_mChanged["V_0103"] = true;
    EXPECT_TRUE(bHasNewTicks(pFresh)) << "a stream's watch moved";
    m_link.m_table.m_mChanged["V_0103"] = false;
    vPut32(m_link.m_mByCode["M_0103#2"], 62 + 24, 5100);
    EXPECT_TRUE(bHasNewTicks(pFresh)) << "the reference price moved";
    pFresh->vSetRow(0);
    EXPECT_EQ(pFresh->iGetValue(7), 5100) << "and the opening row follows it";

    const T_TickPtr pEmpty;
    EXPECT_EQ(iRefresh(pEmpty), 0);
    EXPECT_FALSE(bHasNewTicks(pEmpty));
    EXPECT_FALSE(oGetTickSet(pEmpty, 3).bHasTick());
}

TEST_F(WeightKindTick, DumpListsTheFieldsOfStreamsWithReaders) {
    m_pTick->iGetCount(7);
    C_TraceCapture trace;
    m_pTick->vDump();
    EXPECT_TRUE(trace.bHasLineStarting("[M_0103][水泥類] 欄位[成交價] 型態[E_INT32]"));
    EXPECT_TRUE(trace.bHasLineStarting("[M_0103][水泥類] 欄位[時間] 型態[E_INT32]"));
    EXPECT_FALSE(trace.bHasLineStarting("[M_0103][水泥類] 欄位[成交量]")) << "no reader for that stream yet";
}

TEST_F(WeightKindTick, WithoutTickManagerOrCurrentStatus) {
    m_link.m_pTable = nullptr;
    C_WeightKindTick t(nullptr, m_aIdentity, &m_link);
    EXPECT_EQ(t.iReferencePrice(), 0);
    EXPECT_EQ(t.iGetCount(7), 0) << "the reader fails to bind";
    EXPECT_EQ(t.iGetValue(7), 0);
    EXPECT_FALSE(t.bIsChanged(9999));
    EXPECT_FALSE(t.bIsChanged(7));
    m_link.m_pTable = &m_link.m_table;
    EXPECT_EQ(t.iGetCount(7), 6) << "a failed binding is tried again";
}

}  // namespace
