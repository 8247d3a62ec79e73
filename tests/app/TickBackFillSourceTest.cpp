#include "app/TickBackFillSource.h"
#include "tickfile/TickWatch.h"

#include "support/FakeRecordKernel.h"
#include "support/FakeTickLink.h"
#include "support/TraceCapture.h"
#include "kernel/ApKernel.h"
#include "kernel/KernelLookup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

using NTick::NKernel::T_ONETICK;

// One stock's ticks in a tick manager that is open.
class C_Stocks : public NTick::NKernel::I_TickWatchSource {
public:
    bool bIsOpen() override { return m_bOpen; }
    int32_t iTickSize() const override { return 24; }
    const void* pAcquire(const NTick::NKernel::T_OldStockInfoKeysWithNameID& k) override {
        m_tKey = k;
        return m_bHave ? &m_vTicks : nullptr;
    }
    void vRelease(const NTick::NKernel::T_OldStockInfoKeysWithNameID&) override { ++m_iReleased; }
    int32_t iCountOf(const void*) override { return int32_t(m_vTicks.size()); }
    const uint8_t* pTickOf(const void*, int32_t i) override {
        return i >= 0 && size_t(i) < m_vTicks.size() ? reinterpret_cast<const uint8_t*>(&m_vTicks[size_t(i)]) : nullptr;
    }
    int32_t iGetSlot(const NTick::NKernel::T_OldStockInfoKeysWithNameID&) override { return 0; }
    uint8_t byCounter(int32_t) override { return 1; }
    std::vector<T_ONETICK> m_vTicks;
    NTick::NKernel::T_OldStockInfoKeysWithNameID m_tKey{};
    bool m_bOpen = true, m_bHave = true;
    int m_iReleased = 0;
};

TEST(TickBackFillSource, StockTicksMissingWhenDealAndTickNumberAreZero) {
    C_Stocks stocks;
    stocks.m_vTicks.resize(4);
    stocks.m_vTicks[0].lDeal = 100;
    stocks.m_vTicks[1].wTickLow = 1;  // a tick number alone is held
    stocks.m_vTicks[3].lDeal = 101;
    C_TickBackFillSource source(&stocks);
    T_TickReqKey k;
    k.abyKey[0] = 0x1A;  // code word 2330
    k.abyKey[1] = 0x09;
    std::vector<bool> v;
    ASSERT_TRUE(source.bStockTicks(k, v));
    EXPECT_EQ(v, (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(stocks.m_tKey.abyKey[0], 0x1A);
    EXPECT_EQ(stocks.m_iReleased, 1);  // the watch lets the entry go
    stocks.m_bHave = false;
    EXPECT_FALSE(source.bStockTicks(k, v));
    EXPECT_TRUE(v.empty());
    T_TickReqInfo e;
    EXPECT_FALSE(source.bIndexTicks(e, v));
}

// A kernel's ticks as its tick handle reads them: the fake kernel's
// series under the field names of the kind asked for.
struct T_NamedTickItem : N_ApKernel::T_TickStructItem {
    T_NamedTickItem(const char* pszName, bool bTime) : T_TickStructItem(pszName, N_ApKernel::kszTypeInt32), m_bTime(bTime) {}
    int32_t iGetInt32(N_ApKernel::T_TickData* p, int r) override {
        auto& v = static_cast<T_FakeTickData*>(p)->rTicks();
        if (r < 0 || r >= int(v.size())) return 0;
        return m_bTime ? v[size_t(r)].iTime : v[size_t(r)].iPrice;
    }
    bool m_bTime;
};
class C_LendingTickStructInfo : public N_ApKernel::C_TickStructInfo {
public:
    C_LendingTickStructInfo() {
        iAddItem(std::make_unique<T_NamedTickItem>("借券可賣餘額時間", true));
        iAddItem(std::make_unique<T_NamedTickItem>("借券可賣餘額", false));
    }
};
class C_LendingKernel : public C_FakeRecordKernel {
public:
    explicit C_LendingKernel(const char* pszName) : C_FakeRecordKernel(pszName) {
        m_pTickInfo = std::make_shared<C_LendingTickStructInfo>();
    }
};

class C_Kernels : public N_ApKernel::C_ApKernel {
public:
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

T_TickReqKey tReq(uint16_t wKind, uint16_t wCode, uint16_t wMarket = 0) {
    T_StockInfoKeys k;
    vSetCommodityKey(k, wKind, wCode);
    k.vSetMarket(wMarket);
    T_TickReqKey t;
    std::memcpy(t.abyKey, k.abyKey, 11);
    return t;
}

class TickBackFillKernels : public ::testing::Test {
protected:
    void SetUp() override {
        m_oListed.m_mRecords[tOld(0, 2330)] = {"2330", "台積電", 100, 0, 0, 0.0, true};
        // A held tick with deal 0 (its time is set) stays held.
        m_oListed.m_mSeries[tOld(0, 2330)].vToday = {{32400, 100}, {0, 0}, {32410, 0}};
        T_StockInfoKeys kHK;
        vSetCommodityKey(kHK, 0, 700);
        kHK.vSetMarket(278);
        m_oListed.m_mRecords[kHK] = {"700", "騰訊", 1, 0, 0, 0.0, true};
        m_oListed.m_mSeries[kHK].vToday = {{1, 300}, {2, 0}};
        T_StockInfoKeys kSpread;
        kSpread.vSetNew(0x96, 0x1200, 0x43);
        m_oListed.m_mRecords[kSpread] = {"TXFC4/D4", "價差", 1, 0, 0, 0.0, true};
        m_oListed.m_mSeries[kSpread].vToday = {{1, -100000000}, {2, 5}};
        for (C_LendingKernel* p : {&m_oListedLending, &m_oOtcLending})
            p->m_mSeries[tOld(p == &m_oOtcLending ? 1 : 0, 2330)].vToday = {{0, 0}, {5, 0}, {0, 9}};
        m_oKernels.vAdd(&m_oListed);
        m_oKernels.vAdd(&m_oListedLending);
        m_oKernels.vAdd(&m_oOtcLending);
        N_ApKernel::vSetLookupManager(&m_oKernels);
    }
    void TearDown() override { N_ApKernel::vSetLookupManager(nullptr); }

    C_FakeRecordKernel m_oListed{"台股"};
    C_LendingKernel m_oListedLending{"上市"}, m_oOtcLending{"上櫃"};
    C_Kernels m_oKernels;
};

TEST_F(TickBackFillKernels, EachKindReadsItsKernelsTicks) {
    C_TickBackFillSource source;  // no stock tick manager registered: the kernel's handle
    T_TickReqKey kSpread;
    {
        T_StockInfoKeys k;
        k.vSetNew(0x96, 0x1200, 0x43);
        std::memcpy(kSpread.abyKey, k.abyKey, 11);
    }
    using F = bool (C_TickBackFillSource::*)(const T_TickReqKey&, std::vector<bool>&);
    struct T_Case {
        const char* pszWhat;
        F pfn;
        T_TickReqKey tKey;
        bool bHave;
        std::vector<bool> vMissing;
    } const cases[] = {
        {"stock: deal and time both 0", &C_TickBackFillSource::bStockTicks, tReq(0, 2330), true, {false, true, false}},
        {"stock the kernels lack", &C_TickBackFillSource::bStockTicks, tReq(0, 1101), false, {}},
        {"Hong Kong: deal 0", &C_TickBackFillSource::bHKStockTicks, tReq(0, 700, 278), true, {false, true}},
        {"spread: the empty price", &C_TickBackFillSource::bSpreadTicks, kSpread, true, {true, false}},
        {"lending of a listed stock", &C_TickBackFillSource::bLendingTicks, tReq(0, 2330), true, {true, false, false}},
        {"lending of an OTC stock", &C_TickBackFillSource::bLendingTicks, tReq(1, 2330), true, {true, false, false}},
        {"no lending of other kinds", &C_TickBackFillSource::bLendingTicks, tReq(2, 2330), false, {}},
    };
    for (const T_Case& c : cases) {
        std::vector<bool> v{true};
        EXPECT_EQ((source.*c.pfn)(c.tKey, v), c.bHave) << c.pszWhat;
        EXPECT_EQ(v, c.vMissing) << c.pszWhat;
    }
    const T_FakeSeries& t = m_oListed.m_mSeries[tOld(0, 2330)];
    EXPECT_EQ(t.iLocks, t.iUnlocks) << "every tick access is closed again";
}

// A futures contract and an index with ticks, some not held.
struct T_ResolverLink {
    T_ResolverLink() {
        kContract.vSetNew(1, 5, 0x43);
        T_Record& r = link.rNew(link.m_mFutures, kContract);
        vPutText(r, 192, "TXF");
        vPutText(r, 203, "台指");
        link.m_table.m_mTicks["TXFH4"] = {T_TickEntry{32400, 1, 2, 16250, 5}, T_TickEntry{},
                                         T_TickEntry{32460, 1, 2, 16251, 9}};
        // An index: kind word 95, found by its query record.
        T_Record& x = link.m_mByCode["IX01#7"];
        x.assign(300, 0);
        vPutText(x, 0, "IX01");
        vPut16(x, 20, 1);
        vPut16(x, 22, 95);
        link.m_table.m_mTicks["IX01"] = {T_TickEntry{}, T_TickEntry{32400, 0, 0, 900, 1}};
    }
    T_TickReqKey tContract() const {
        T_TickReqKey k;
        std::memcpy(k.abyKey, kContract.abyKey, 11);
        return k;
    }
    static T_TickReqInfo tIndex(int32_t iNameId = 7) {
        T_TickReqInfo e = {};
        e.tKey = tReq(95, 1);
        e.sCode = "IX01";
        e.iNameId = iNameId;
        return e;
    }
    C_FakeTickLink link;
    T_StockInfoKeys kContract;
};

TEST(TickBackFillResolvers, ContractsAndIndexesReadTheResolversSelection) {
    T_ResolverLink t;
    C_TickBackFillSource source(nullptr, &t.link);
    std::vector<bool> v;
    ASSERT_TRUE(source.bContractTicks(t.tContract(), v));
    EXPECT_EQ(v, (std::vector<bool>{false, true, false}));
    T_TickReqKey kNone;
    kNone.abyKey[3] = 9;  // a contract the kernels do not hold
    EXPECT_FALSE(source.bContractTicks(kNone, v));
    EXPECT_TRUE(v.empty());

    ASSERT_TRUE(source.bIndexTicks(T_ResolverLink::tIndex(), v));
    EXPECT_EQ(v, (std::vector<bool>{true, false}));
    EXPECT_FALSE(source.bIndexTicks(T_ResolverLink::tIndex(8), v));
}

// The program makes the source before its kernels: their link, installed
// later, is the one each step reads, and a step after they are gone reads
// none again. Only a step without a link traces, once.
TEST(TickBackFillResolvers, TheLinkInstalledAfterTheSourceIsUsedAndItsAbsenceTracedOnceAtAStep) {
    C_TraceCapture trace;
    vSetKernelRecordLink(nullptr);
    C_TickBackFillSource source;
    auto iTraced = [&] {
        const std::vector<std::string> vLines = trace.vLines();
        return std::count_if(vLines.begin(), vLines.end(),
                             [](const std::string& s) { return s.find("without the kernels' record link") != std::string::npos; });
    };
    EXPECT_EQ(iTraced(), 0) << "making the source before the kernels is no absence";

    T_ResolverLink t;
    std::vector<bool> v{true};
    vSetKernelRecordLink(&t.link);
    ASSERT_TRUE(source.bContractTicks(t.tContract(), v));
    EXPECT_EQ(v, (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(source.bIndexTicks(T_ResolverLink::tIndex(), v));
    EXPECT_EQ(v, (std::vector<bool>{true, false}));
    EXPECT_EQ(iTraced(), 0);

    vSetKernelRecordLink(nullptr);
    EXPECT_FALSE(source.bContractTicks(t.tContract(), v));
    EXPECT_TRUE(v.empty());
    EXPECT_FALSE(source.bIndexTicks(T_ResolverLink::tIndex(), v));
    EXPECT_FALSE(source.bContractTicks(t.tContract(), v));
    EXPECT_LE(iTraced(), 1);
}

}  // namespace
