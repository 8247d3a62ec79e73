/*
 * Feeds tick back-fill requests from fakes into the request manager and checks what it lists or
 * sends. Tick range views go through the back-fill queue and end in the second list; readers,
 * contract resolvers, plain keys and whole commodities end in the first, where duplicates merge. A
 * request for a previous trading day that is not known skips the list and goes straight to the
 * sender. Of the two flags on these requests, the first forces the back-fill and the second picks
 * the previous trading day. The request manager and the lookup manager are reached globally, so
 * tests clear or detach them before their local objects go away.
 */
#include "feed/TickReqManger.h"
#include "foundation/DataSet.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableRef.h"
#include "kernel/TickBackFillLink.h"
#include "kernel/ApKernel.h"
#include "kernel/Commodity.h"
#include "kernel/CommodityServices.h"
#include "kernel/CurStatusInterface.h"
#include "kernel/TickInterface.h"
#include "kernel/ContractName.h"
#include "kernel/KernelLookup.h"
#include "kernel/TickData.h"
#include "kernel/TickValueReader.h"

#include "support/FakeNameDirectory.h"
#include "support/FakeRecordKernel.h"
#include "support/FakeTickLink.h"
#include "support/FakeCommodityServices.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A range view of three ticks with a gap at index 1. Its answers are fixed, so the lock methods
// have nothing to guard.
struct T_FakeRange : N_ApKernel::T_TickData {
    T_TickData* pClone() const override { return new T_FakeRange(*this); }
    void vLock() override {}
    void vUnlock() override {}
    int iGetCount() override { return 3; }
    bool bHasChanged() override { return false; }
    bool bHasTickAt(int i) override { return i != 1; }
    int iGetBackFillBatch() override { return 200; }
    // Fills the one row from which the request entry takes its texts: strKey comes back as cpKey,
    // the other two under their own names.
    void vDescribe(C_DataSet& ds) override {
        C_DataSetTable* p = ds.pTable("C_Tick");
        C_DataSetTableRef ref(p);
        ref.bAddStringColumn("strKey", "");
        ref.bAddStringColumn("TickName", "");
        ref.bAddStringColumn("Command", "");
        C_DataSetRow row = p->tBegin();
        row.vAppendRow();
        row.tGetCell("strKey").vSetString("R03120034000000000M0000");
        row.tGetCell("TickName").vSetString("當日TICK");
        row.tGetCell("Command").vSetString("C1");
    }
    // Builds the packet as a table row holding a length and the bytes. For the range "0,5" the
    // bytes are "REQ 0,5", 7 long, while the length column says 57; the test expects just the 7
    // bytes back.
    void vMakeBackFillRequest(const char* pszRange, C_DataSetTable& t) override {
        C_DataSetTableRef ref(&t);
        ref.bAddInt32Column("結構長度");
        ref.bAddBinaryColumn("補Tick封包結構");
        C_DataSetRow row = t.tBegin();
        row.vAppendRow();
        const std::string s = std::string("REQ ") + pszRange;
        row.tGetCell("補Tick封包結構").vSetBinary(s.data(), int(s.size()));
        row.tGetCell("結構長度").vSetInt32(int32_t(s.size()) + 50);  // longer than the bytes: cut to them
    }
};

TEST(TickBackFillLink, RangeViewsBecomeSecondListRequests) {
    rTickReqManger().vClear();
    // Attached before the first vQueue, since the queue reaches the request manager through this
    // link. It is detached again at the end so that later tests start without it.
    N_ApKernel::vAttachTickBackFill(true);
    N_System::N_Memory::C_SharePtr<N_ApKernel::T_TickData> p(new T_FakeRange());
    N_ApKernel::rTickBackFillQueue().vQueue(p, "強迫回補");
    N_ApKernel::rTickBackFillQueue().vQueue(p, "正常回補");  // the same view: one request
    auto v = rTickReqManger().vSecondList();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].cpKey, "R03120034000000000M0000");
    EXPECT_EQ(v[0].TickName, "當日TICK");
    EXPECT_EQ(v[0].Command, "C1");
    EXPECT_EQ(v[0].Status, -1);
    ASSERT_TRUE(v[0].pTickData);
    EXPECT_EQ(v[0].pTickData->iGetBackFillBatch(), 200);
    // Index 1 is the gap of T_FakeRange, so this shows that the entry's view still answers as the
    // queued one does.
    EXPECT_FALSE(v[0].pTickData->bHasTickAt(1));
    const std::vector<uint8_t> vPacket = v[0].pTickData->vBackFillRequest("0,5");
    EXPECT_EQ(std::string(vPacket.begin(), vPacket.end()), "REQ 0,5");
    N_ApKernel::vAttachTickBackFill(false);
    rTickReqManger().vClear();
}

// The requests the manager sends, as text.
class C_Sent : public I_TickRequestSender {
public:
    void vReqTicks(const uint8_t*, int32_t a, int32_t b) override { vAdd("ticks", a, b); }
    void vReqLendingTicks(const uint8_t*, int32_t a, int32_t b) override { vAdd("lending", a, b); }
    void vReqSpreadTicks(const uint8_t*, int32_t a, int32_t b) override { vAdd("spread", a, b); }
    void vReqKeyTicks(const uint8_t* k, int32_t a, int32_t b, uint8_t m, uint8_t d) override {
        // Only the first key byte is kept, printed in decimal, followed by month/day and the
        // range.
        vAdd("key " + std::to_string(k[0]) + " " + std::to_string(m) + "/" + std::to_string(d), a, b);
    }
    void vSendRaw(const uint8_t*, int) override { m_v.push_back("raw"); }
    void vAdd(const std::string& s, int32_t a, int32_t b) {
        m_v.push_back(s + " (" + std::to_string(a) + "," + std::to_string(b) + ")");
    }
    std::vector<std::string> m_v;
};

// Sets up a dated contract with a trading day and a near-month key that the link maps to it. Both
// records carry the code TXF, but only the dated one has a name and a day, which lets the tests
// tell whose fields were used.
class TickBackFillEntries : public ::testing::Test {
protected:
    void SetUp() override {
        rTickReqManger().vClear();
        // The manager gets the address of a fixture member, so TearDown must take it back before
        // the fixture is destroyed.
        rTickReqManger().vSetSender(&m_sent);
        m_kContract.vSetNew(1, 5, 0x43);
        T_Record& r = m_link.rNew(m_link.m_mFutures, m_kContract);
        vPutText(r, 192, "TXF");
        vPutText(r, 203, "台指");
        r[221] = 3;  // trading day 3/14
        r[222] = 14;
        // The link's answer when a near-month key asks for its dated contract; clearing
        // m_bHasContract makes that lookup fail.
        m_link.m_tContract = m_kContract;
        m_link.m_bHasContract = true;
        m_kNear = m_kContract;
        // Differs from the dated key in the first byte alone: FF here, 43 there. An entry that
        // starts with 43 therefore shows that the near key was replaced.
        m_kNear.abyKey[0] = 0xFF;
        T_Record& n = m_link.rNew(m_link.m_mFutures, m_kNear);
        vPutText(n, 192, "TXF");
    }
    void TearDown() override {
        rTickReqManger().vSetSender(nullptr);
        rTickReqManger().vClear();
    }
    // Short form of an entry's key: first byte in hex, then month/day in decimal, such as "43
    // 3/14". A key without a trading day gives 0/0.
    static std::string sKey(const T_TickReqInfo& e) {
        char sz[16];
        std::snprintf(sz, sizeof sz, "%02X %u/%u", e.tKey.abyKey[0], e.tKey.byMonth, e.tKey.byDay);
        return sz;
    }
    C_Sent m_sent;
    C_FakeTickLink m_link;
    T_StockInfoKeys m_kContract, m_kNear;
};

// Three readers ask for one contract and leave one entry. The first request sets its code, name
// and id; the later ones do not overwrite them, so TXFH4 stays although the named reader carries
// TXF.
TEST_F(TickBackFillEntries, ReaderQueuesItsContractWithItsCodeNameBlock) {
    C_TickValueReader r;
    ASSERT_TRUE(r.bBind(&m_kContract, &m_link));
    vReqTickBackFillOne(r, false, false);
    T_ReaderQuery q;
    std::strcpy(q.szId, "TXF");
    std::strcpy(q.szName, "台指");
    q.iQuery = 5;
    C_TickValueReader rNamed;
    ASSERT_TRUE(rNamed.bSetKey(&m_kContract, &q, &m_link));
    vReqTickBackFillOne(rNamed, true, false);  // the same contract: a duplicate
    // A near-month reader stands for its dated contract.
    C_TickValueReader rNear;
    ASSERT_TRUE(rNear.bBind(&m_kNear, &m_link));
    vReqTickBackFillOne(rNear, false, false);

    const std::vector<T_TickReqInfo> v = rTickReqManger().vFirstList();
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].iType, T_TickReqInfo::TYPE_CONTRACT);
    EXPECT_EQ(sKey(v[0]), "43 0/0");
    EXPECT_EQ(v[0].sCode, "TXFH4");
    EXPECT_EQ(v[0].sName, "台指4-03");
    EXPECT_EQ(v[0].iNameId, 18);
    EXPECT_EQ(v[0].iStep, 0) << "a forced duplicate only refreshes";

    // With the list empty, the named reader creates the entry itself. Code and id now come
    // unchanged from its query (TXF, 5), and a forced new entry starts at step -1 instead of the 0
    // seen after a forced duplicate.
    rTickReqManger().vClear();
    vReqTickBackFillOne(rNamed, true, false);
    ASSERT_EQ(rTickReqManger().vFirstList().size(), 1u);
    EXPECT_EQ(rTickReqManger().vFirstList()[0].sCode, "TXF");
    EXPECT_EQ(rTickReqManger().vFirstList()[0].iNameId, 5);
    EXPECT_EQ(rTickReqManger().vFirstList()[0].iStep, -1);

    // A pseudo key of an options reader, or without a dated contract: nothing.
    rTickReqManger().vClear();
    // Without a mapping the near key has no dated contract to stand for, so the request is dropped
    // and not queued under the FF key.
    m_link.m_bHasContract = false;
    C_TickValueReader rUnmapped;
    ASSERT_TRUE(rUnmapped.bBind(&m_kNear, &m_link));
    vReqTickBackFillOne(rUnmapped, false, false);
    EXPECT_TRUE(rTickReqManger().vFirstList().empty());
}

// The day comes from the record's bytes: 221 and 222 for the trading day, 233 and 234 for the
// previous one. It is part of the entry's key, so two days of one contract are two entries.
TEST_F(TickBackFillEntries, ResolverQueuesTheTradingDayOfItsQuoteFields) {
    C_ContractName c;
    ASSERT_TRUE(c.bFind(&m_kContract, &m_link));
    vReqTickBackFill(c, false, false);
    ASSERT_EQ(rTickReqManger().vFirstList().size(), 1u);
    EXPECT_EQ(sKey(rTickReqManger().vFirstList()[0]), "43 3/14");
    EXPECT_TRUE(m_sent.m_v.empty());

    // The previous trading day unknown: its whole day at once, nothing queued.
    vReqTickBackFill(c, true, true);
    // 67 is the key byte 0x43 in decimal. Day 255 with month 0 and the range 0 to -1 is what goes
    // out when bytes 233 and 234 hold no date.
    EXPECT_EQ(m_sent.m_v, std::vector<std::string>{"key 67 0/255 (0,-1)"});
    EXPECT_EQ(rTickReqManger().vFirstList().size(), 1u);

    // Known: an entry of its own; a near-month resolver queues its contract.
    T_Record& r = m_link.m_mFutures[std::string(reinterpret_cast<const char*>(m_kContract.abyKey), 11)];
    r[233] = 3;
    r[234] = 13;
    // The resolver is not bound again, yet it sees the 3/13 just written: the day is read at the
    // time of the request.
    vReqTickBackFill(c, true, true);
    C_ContractName near;
    ASSERT_TRUE(near.bFind(&m_kNear, &m_link));
    vReqTickBackFill(near, false, false);  // the near key's record has no trading day
    const std::vector<T_TickReqInfo> v = rTickReqManger().vFirstList();
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(sKey(v[1]), "43 3/13");
    EXPECT_EQ(v[1].iStep, -1);
    // The key is the dated contract's, but the day is that of the near record, which has none;
    // hence 0/0 and a third entry beside 3/14.
    EXPECT_EQ(sKey(v[2]), "43 0/0");

    // A resolver that never found a contract adds nothing, so the count stays at 3.
    C_ContractName unbound;
    vReqTickBackFill(unbound, false, false);
    EXPECT_EQ(rTickReqManger().vFirstList().size(), 3u);
}

// A current status with the trading days by name.
struct T_DayItem : N_ApKernel::T_StructItemPrepareTableInt32 {
    T_DayItem(const char* pszName, int32_t iValue) : T_StructItemPrepareTableInt32(pszName), m_iValue(iValue) {}
    int32_t iGetInt32(N_ApKernel::T_Data*) override { return m_iValue; }
    int32_t m_iValue;
};
class C_DayStructInfo : public N_ApKernel::C_CurStatusStructInfo {
public:
    C_DayStructInfo() {
        iAddItem(std::make_unique<N_FakeItems::T_Code>("代碼"));
        iAddItem(std::make_unique<T_DayItem>("交易日月份", 0x103));  // the low byte counts
        iAddItem(std::make_unique<T_DayItem>("交易日日期", 17));
        iAddItem(std::make_unique<T_DayItem>("前交易日月份", 3));
        iAddItem(std::make_unique<T_DayItem>("前交易日日期", 16));
    }
};
// Answers to the name 上市 and swaps in the status layout above, so the day fields can be found by
// name.
class C_DayKernel : public C_FakeRecordKernel {
public:
    C_DayKernel() : C_FakeRecordKernel("上市") { m_pCurStatusInfo = std::make_shared<C_DayStructInfo>(); }
};
class C_TickBackFillLinkKernels : public N_ApKernel::C_ApKernel {
public:
    // Stores the bare pointer. The tests declare the kernel before this manager, so it outlives
    // it.
    void vAdd(N_ApKernel::C_Kernel* p) { m_vKernels.push_back(p); }
};

TEST_F(TickBackFillEntries, ByNameReadsTheTradingDayOfTheCurrentStatus) {
    C_FakeNameDirectory d;
    d.vAdd(0, 2330, "2330", "台積電", 2);
    C_DayKernel k;
    k.m_mRecords[tOld(0, 2330)] = {"2330", "台積電", 5000, 0, 0, 0.0, true};
    C_TickBackFillLinkKernels m;
    m.vAdd(&k);
    N_ApKernel::vSetLookupManager(&m);
    vReqTickBackFillByName(tOld(0, 2330), false, false);
    vReqTickBackFillByName(tOld(0, 2330), false, true);
    vReqTickBackFillByName(tOld(0, 2330), true, true);  // a duplicate
    vReqTickBackFillByName(tOld(0, 0), false, false);   // no code: ignored
    vReqTickBackFillByName(tOld(0, 1101), false, false);  // no commodity: ignored
    // Detached before the assertions because a failed ASSERT leaves the test at once, and the
    // global pointer would then outlast m.
    N_ApKernel::vSetLookupManager(nullptr);
    const std::vector<T_TickReqInfo> v = rTickReqManger().vFirstList();
    ASSERT_EQ(v.size(), 2u);
    // 1A is the low byte of 2330 (0x091A). The month field holds 0x103, of which the low byte 3 is
    // used, giving 3/17; the previous day gives 3/16.
    EXPECT_EQ(sKey(v[0]), "1A 3/17");
    EXPECT_EQ(sKey(v[1]), "1A 3/16");
    EXPECT_EQ(v[1].iStep, 0);
}

// A weighted sector whose tick interface lists one reader per stream.
struct T_ReaderTicks : T_NullTick {
    // Keys the readers from 2 upward, so two readers get 2 and 3. The map points into the vector,
    // which must be set beforehand and must not be resized while the map is in use.
    void vGetReaders(std::map<int, C_TickValueReader*>& m) override {
        for (size_t i = 0; i < m_pReaders->size(); ++i) m[int(i) + 2] = &(*m_pReaders)[i];
    }
    std::vector<C_TickValueReader>* m_pReaders = nullptr;
};
class C_SectorServices : public C_FakeCommodityServices {
public:
    C_SectorServices() { m_mSectors[1] = {{"OTC10", "電子類"}}; }
    // Each call creates a new tick interface that shares the test's reader vector, so the vector
    // has to outlive the commodity using it.
    N_APKernel::N_Interface::I_Tick* pNewWeightKindTick(N_APKernel::N_Interface::I_CurStatus*,
                                                        const std::string&) override {
        auto* p = new T_ReaderTicks;
        p->m_pReaders = m_pReaders;
        return p;
    }
    std::vector<C_TickValueReader>* m_pReaders = nullptr;
};

TEST_F(TickBackFillEntries, AllQueuesEveryReaderOfTheCommoditysTicks) {
    T_StockInfoKeys kOther;
    kOther.vSetNew(1, 6, 0x44);
    vPutText(m_link.rNew(m_link.m_mFutures, kOther), 192, "MXF");
    std::vector<C_TickValueReader> vReaders(2);
    ASSERT_TRUE(vReaders[0].bBind(&m_kContract, &m_link));
    ASSERT_TRUE(vReaders[1].bBind(&kOther, &m_link));
    C_FakeNameDirectory d;
    C_SectorServices s;
    s.m_pReaders = &vReaders;
    C_TickBackFillLinkKernels m;
    N_ApKernel::vSetLookupManager(&m);
    // Has to run once the services with their sector list exist and before the commodity is built,
    // so that OTC10 is found as a weighted sector.
    vRebuildSectorMap();
    const C_Commodity c("OTC10");
    // The commodity was resolved when it was built, so the checks and the request below work
    // without the lookup manager.
    N_ApKernel::vSetLookupManager(nullptr);
    ASSERT_TRUE(c.bIsWeightSector());
    vReqTickBackFillAll(c, false, false);
    const std::vector<T_TickReqInfo> v = rTickReqManger().vFirstList();
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].sCode, "TXFH4");
    EXPECT_EQ(v[1].sCode, "MXFJ4");
    // A commodity without a tick interface queues nothing.
    rTickReqManger().vClear();
    vReqTickBackFillAll(C_Commodity(tOld(0, 2330)), false, false);
    EXPECT_TRUE(rTickReqManger().vFirstList().empty());
}

// The back-fill and the commodity's code and name read their fields through
// a handle without a snapshot: every field reads as through an attached one.
TEST_F(TickBackFillEntries, AFieldsOnlyHandleReadsWhatAnAttachedOneReads) {
    C_DayKernel k;
    k.m_mRecords[tOld(0, 2330)] = {"2330", "台積電", 5000, 0, 0, 0.0, true};
    C_TickBackFillLinkKernels m;
    m.vAdd(&k);
    N_ApKernel::vSetLookupManager(&m);
    struct T_Case {
        T_StockInfoKeys tKey;
        const char* pszKernel;
        bool bKernel;
    };
    const T_Case aCases[] = {
        {tOld(0, 2330), nullptr, true},
        {tOld(0, 2330), "上市", true},
        {tOld(0, 2330), "上櫃", false},  // no such kernel
    };
    // The last name is not among the fields C_DayStructInfo adds, so the comparison also covers a
    // field that may be missing.
    const char* const apszFields[] = {"代碼", "交易日月份", "交易日日期", "前交易日月份", "前交易日日期", "名稱"};
    for (const T_Case& c : aCases) {
        N_ApKernel::C_CurStatus full = N_ApKernel::oGetCurStatusByKey(c.tKey, c.pszKernel);
        N_ApKernel::C_CurStatus fields = N_ApKernel::oGetCurStatusFieldsByKey(c.tKey, c.pszKernel);
        EXPECT_EQ(fields.pGetKernel(), full.pGetKernel());
        EXPECT_EQ(fields.pGetKernel() != nullptr, c.bKernel);
        EXPECT_EQ(fields.bIsReady(), full.bIsReady());
        // Without a kernel the handle does not keep the key it was asked for: its code reads 0.
        EXPECT_EQ(fields.oGetKey().wCode(), c.bKernel ? 2330 : 0);
        for (const char* pszField : apszFields) {
            SCOPED_TRACE(pszField);
            EXPECT_EQ(fields.iGetIndexByName(pszField), full.iGetIndexByName(pszField));
            EXPECT_EQ(fields.iGetInt32ByName(pszField), full.iGetInt32ByName(pszField));
            EXPECT_EQ(fields.sGetTextByName(pszField, "-"), full.sGetTextByName(pszField, "-"));
        }
    }
    // Fixed values are needed as well, since the comparisons above would also pass if both handles
    // returned only defaults. The month reads as the full 0x103 here; cutting it to the low byte
    // is left to the back-fill.
    EXPECT_EQ(N_ApKernel::oGetCurStatusFieldsByKey(tOld(0, 2330)).iGetInt32ByName("交易日月份"), 0x103);
    EXPECT_EQ(N_ApKernel::oGetCurStatusFieldsByKey(tOld(0, 2330)).sGetTextByName("代碼", ""), "2330");
    N_ApKernel::vSetLookupManager(nullptr);
}

}  // namespace
