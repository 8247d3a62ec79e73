// The futures store "期貨與國際金融": its start in each mode, the road of a
// '|' packet from "RIKernelPacket" into a contract row, the 57-item layout
// over the row, the naming rules, the trade-date packet and the save timer.
#include "../../decode/MisPacketBuilder.h"
#include "../../kernel/TraceCapture.h"

#include "decode/FutOpenCloseTable.h"
#include "decode/SecondsCount.h"
#include "decode/FutureCurStatus.h"
#include "decode/FutureRow.h"
#include "foundation/Channel.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "kernel/CurStatusStructInfo.h"
#include "markets/futures/RouteIndexCurStatusData.h"
#include "markets/futures/RouteIndexCurStatusStructInfo.h"
#include "markets/futures/RouteIndexKernel.h"
#include "markets/futures/RouteIndexKernelEntity.h"
#include "platform/Clock.h"
#include "platform/WinPath.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using namespace N_ApKernel::N_Kernel;

namespace {

using Bytes = std::vector<uint8_t>;

using N_MisTest::P;

T_StockInfoKeys tKey(uint8_t byMonth, uint16_t wCode, uint8_t byKind) {
    T_StockInfoKeys k;
    k.abyKey[0] = byMonth;
    k.abyKey[1] = static_cast<uint8_t>(wCode);
    k.abyKey[2] = static_cast<uint8_t>(wCode >> 8);
    k.abyKey[3] = byKind;
    return k;
}

// The 8-byte trade-date packet: status, minutes, the day's seconds count.
Bytes vDate(int32_t iSeconds, int iLength = 8) {
    Bytes v{'Z', 0xAA, 0x0E, 0x01};
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<uint8_t>(static_cast<uint32_t>(iSeconds) >> (8 * i)));
    v.resize(static_cast<size_t>(iLength), 0);
    return v;
}

constexpr uint32_t kMarch = 0x63 | 0x94u << 24;

class RouteIndexKernelTest : public ::testing::Test {
protected:
    void SetUp() override {
        char sz[] = "/tmp/tq-rikernel-XXXXXX";
        ASSERT_NE(::mkdtemp(sz), nullptr);
        m_sRoot = sz;
        N_Platform::vSetDataRoot(m_sRoot);
        m_oClock.m_dwTick = 5000;
        N_Platform::vSetClock(&m_oClock);
    }
    void TearDown() override {
        m_pKernel.reset();
        N_Platform::vSetClock(nullptr);
        N_Platform::vSetDataRoot(".");
        std::error_code ec;
        std::filesystem::remove_all(m_sRoot, ec);
    }
    void vStart(int iCurStatusMode = 1, int iTickMode = 2) {
        m_pKernel = std::make_unique<C_RouteIndexKernel>(iCurStatusMode, iTickMode);
        ASSERT_TRUE(m_pKernel->bInitial("CUR_FU.DAT", ".\\TICK"));
        ASSERT_GE(m_oSend.iOpenBroadcaster("RIKernelPacket"), 0);
    }
    // Through the kernel's channel and its routine, as the program feeds it.
    void vSend(const Bytes& v) {
        m_oSend.iSend(v.data(), static_cast<int>(v.size()));
        m_pKernel->vRoutine();
    }
    void vContract(uint32_t k, const char* pszCode, const char* pszName, const char* pszId) {
        vSend(P(2319, k).d(0).d(0).d(30000).d(0).d(0).d(16800).b(3).b(12).w(0).b(3).b(16).v);
        vSend(P(322, k).b(0x08).b(0).b(0).b(0).b(0).z(pszCode).z(pszName).v);
        vSend(P(422, k).z(pszId).v);
        vSend(P(2309, k).d(18700).d(17000).d(15300).v);
    }
    std::unique_ptr<N_ApKernel::T_Data> pData(const T_StockInfoKeys& k) {
        return std::unique_ptr<N_ApKernel::T_Data>(m_pKernel->pNewCurStatusData(k));
    }
    N_ApKernel::C_CurStatusStructInfo& rInfo() { return *m_pKernel->pGetCurStatusStructInfo(); }
    int32_t iByName(N_ApKernel::T_Data* p, const char* pszName) {
        const int i = rInfo().iGetIndexByName(pszName);
        return i < 0 ? -999 : rInfo().pGetItem(i)->iGetInt32(p);
    }
    std::string sByName(N_ApKernel::T_Data* p, const char* pszName) {
        const int i = rInfo().iGetIndexByName(pszName);
        return i < 0 ? "?" : rInfo().pGetItem(i)->sGetString(p, "?");
    }

    std::string m_sRoot;
    N_Platform::C_ManualClock m_oClock;
    std::unique_ptr<C_RouteIndexKernel> m_pKernel;
    N_System::N_Channel::C_Channel m_oSend;
};

TEST_F(RouteIndexKernelTest, StartsInEachModeAsItsSettingsSay) {
    {
        C_TraceCapture trace;
        C_RouteIndexKernel k(1, 1);
        EXPECT_TRUE(k.bInitial("CUR_FU.DAT", ".\\TICK"));
        EXPECT_TRUE(trace.bHasLineStarting("RouteIndexKernel initial OK"));
        EXPECT_NE(k.pGetTickManager(), nullptr);
        EXPECT_EQ(k.rName(), "期貨與國際金融");
        EXPECT_TRUE(k.bIsInRegion("TW"));
    }
    {
        C_TraceCapture trace;
        C_RouteIndexKernel k(2, 1);
        EXPECT_FALSE(k.bInitial("CUR_FU.DAT", ".\\TICK"));
        EXPECT_TRUE(trace.bHasLineStarting("RouteIndexKernel initial失敗, m_iCurStatusMode == CUR_STATUS_MODE_NOT_USE"));
        EXPECT_EQ(k.pGetCurStatus(tKey(0x63, 0, 0x94)), nullptr);
        EXPECT_EQ(k.pGetOpenCloseTable(), nullptr);
    }
    {
        C_RouteIndexKernel k(0, 5);
        EXPECT_TRUE(k.bInitial("CUR_FU.DAT", ".\\TICK"));
        EXPECT_EQ(k.pGetEntity()->iTickMode(), 3);
        EXPECT_EQ(k.pGetTickManager(), nullptr);
        EXPECT_EQ(k.pGetEntity()->pGetBuySellTickManager(), nullptr);
        EXPECT_EQ(k.pGetEntity()->pCurStatus()->pTickQueue(), nullptr);
        EXPECT_NE(k.pGetOpenCloseTable(), nullptr);
    }
}

TEST_F(RouteIndexKernelTest, PacketsOnItsChannelBecomeAContractReadByName) {
    vStart();
    vContract(kMarch, "TX", "台指", "TXFC6");
    vSend(P(2311, kMarch).d(17049).d(17048).d(17047).d(17046).d(17045).d(5).d(6).d(7).d(8).d(9).v);
    vSend(P(2319, kMarch).d(17050).d(2).d(60300).d(42).d(3).d(4).d(0).b(3).b(16).v);
    auto p = pData(tKey(0x63, 0, 0x94));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(iByName(p.get(), "成交價"), 17050);
    EXPECT_EQ(iByName(p.get(), "參考價"), 17000);
    EXPECT_EQ(iByName(p.get(), "漲停價"), 18700);
    EXPECT_EQ(iByName(p.get(), "跌停價"), 15300);
    EXPECT_EQ(iByName(p.get(), "現成交量"), 2);
    EXPECT_EQ(iByName(p.get(), "總成交量"), 42);
    EXPECT_EQ(iByName(p.get(), "委買價五"), 17045);
    EXPECT_EQ(iByName(p.get(), "委買量一"), 5);
    EXPECT_EQ(iByName(p.get(), "小數位數"), 0);
    EXPECT_EQ(iByName(p.get(), "最後成交時間"), 60300 - 46800);
    EXPECT_EQ(iByName(p.get(), "交易日月份"), 3);
    EXPECT_EQ(iByName(p.get(), "交易日日期"), 16);
    EXPECT_EQ(iByName(p.get(), "前交易日參考價"), 16800);
    EXPECT_EQ(sByName(p.get(), "代碼"), "TX");
    EXPECT_EQ(sByName(p.get(), "期交所ID"), "TXFC6");
    EXPECT_EQ(sByName(p.get(), "成交價"), "17050");
    EXPECT_EQ(rInfo().iGetItemCount(), 57);
    EXPECT_EQ(rInfo().iGetIndexByName("不存在"), -1);
    // Listed, valid, and read by the program's link operations.
    std::vector<T_StockInfoKeys> vKeys;
    m_pKernel->vGetAllKeys(vKeys, nullptr, nullptr);
    ASSERT_EQ(vKeys.size(), 1u);
    EXPECT_EQ(std::memcmp(vKeys[0].abyKey, tKey(0x63, 0, 0x94).abyKey, 11), 0);
    const int32_t iEntry = m_pKernel->iGetFlagIndex(tKey(0x63, 0, 0x94));
    EXPECT_TRUE(m_pKernel->bTestFlag(iEntry));
    EXPECT_FALSE(m_pKernel->bTestFlag(iEntry + 1));
}

TEST_F(RouteIndexKernelTest, AWithdrawnContractGivesNothingAnywhere) {
    vStart();
    vContract(kMarch, "TX", "台指", "------");
    EXPECT_NE(m_pKernel->pGetEntity()->pCurStatus()->pFindRow(kMarch), nullptr);  // it stays in the table
    EXPECT_EQ(pData(tKey(0x63, 0, 0x94)), nullptr);
    EXPECT_EQ(m_pKernel->pGetCurStatus(tKey(0x63, 0, 0x94)), nullptr);
    uint8_t a[kFutureRowSize];
    EXPECT_FALSE(m_pKernel->bCopyCurStatus(tKey(0x63, 0, 0x94), a));
    std::vector<T_StockInfoKeys> vKeys;
    m_pKernel->vGetAllKeys(vKeys, nullptr, nullptr);
    EXPECT_TRUE(vKeys.empty());
}

TEST_F(RouteIndexKernelTest, ValidKeysNeedAKindAndNoStrike) {
    vStart();
    struct T_Case {
        T_StockInfoKeys k;
        bool bValid;
    };
    T_StockInfoKeys tOption = tKey(0x63, 0, 0x94);
    tOption.abyKey[5] = 1;
    for (const T_Case& c : {T_Case{tKey(0x63, 0, 0x94), true}, T_Case{tKey(0x63, 15, 0x8A), true},
                            T_Case{tKey(0x63, 5, 0), false}, T_Case{tOption, false}})
        EXPECT_EQ(m_pKernel->bHasCommodity(c.k), c.bValid);
}

// A mapping that answers one near contract, for the pseudo-key paths.
class C_OneNearMonth : public I_NearFarMapping {
public:
    void vSetToday(int32_t y, int32_t m, int32_t d) override { m_aiToday = {y, m, d}; }
    void vRebuild(const L_FutureCurStatus&) override { ++m_iRebuilds; }
    bool bMap(const T_StockInfoKeys& k, bool, T_StockInfoKeys& out) const override {
        if (k.abyKey[0] != kNearPseudoMonth) return false;
        out = k;
        out.abyKey[0] = 0x63;
        return true;
    }
    std::array<int32_t, 3> m_aiToday{};
    int m_iRebuilds = 0;
};

TEST_F(RouteIndexKernelTest, ANearPseudoKeyKeepsItsKeyAndReadsTodaysContract) {
    vStart();
    C_OneNearMonth mapping;
    m_pKernel->pGetEntity()->vSetNearFarMapping(&mapping);
    vContract(kMarch, "TX", "台指", "TXFC6");
    auto p = pData(tKey(kNearPseudoMonth, 0, 0x94));
    ASSERT_NE(p, nullptr);
    auto* d = dynamic_cast<T_RouteIndexCurStatusData*>(p.get());
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->m_tKey.abyKey[0], kNearPseudoMonth);
    EXPECT_EQ(d->m_pRow, m_pKernel->pGetEntity()->pCurStatus()->pFindRow(kMarch));
    EXPECT_EQ(sByName(p.get(), "名稱"), "台指近");
    EXPECT_EQ(sByName(p.get(), "輸入碼"), ".7000A");  // the built-in name table row (148, 0, "7000")
    EXPECT_EQ(pData(tKey(kFarPseudoMonth, 0, 0x94)), nullptr);
    // A clone keeps both.
    std::unique_ptr<N_ApKernel::T_Data> c(p->pClone());
    EXPECT_EQ(sByName(c.get(), "名稱"), "台指近");
    m_pKernel->pGetEntity()->vSetNearFarMapping(nullptr);
}

struct T_NameCase {
    uint8_t byKeyMonth;
    uint8_t byRowMonth;
    bool bNameRow;
    const char* pszName;
    const char* pszInput;
};

class RouteIndexNames : public ::testing::TestWithParam<T_NameCase> {};

TEST_P(RouteIndexNames, NameAndInputCodeFollowTheKeyAndTheNameTable) {
    const T_NameCase& c = GetParam();
    uint8_t r[kFutureRowSize] = {};
    r[0] = c.byRowMonth;
    r[3] = 0x94;
    std::memcpy(r + 192, "TX", 2);
    std::memcpy(r + 203, "台指", 4);
    T_FutureNameTable vNames;
    if (c.bNameRow) vNames.push_back(T_FutureNameRow{0x94, 0, "7000"});
    const T_StockInfoKeys k = tKey(c.byKeyMonth, 0, 0x94);
    EXPECT_EQ(sRouteIndexName(k, r, &vNames), c.pszName);
    EXPECT_EQ(sRouteIndexInputCode(k, r, &vNames), c.pszInput);
}

INSTANTIATE_TEST_SUITE_P(Table, RouteIndexNames,
                         ::testing::Values(T_NameCase{0xFF, 0x63, true, "台指近", ".7000A"},
                                           T_NameCase{0xFE, 0x64, true, "台指遠", ".7000B"},
                                           T_NameCase{0x63, 0x63, false, "台指6-03", "TXH6"},
                                           T_NameCase{0x63, 0x63, true, "台指03", ".7000H"},
                                           T_NameCase{0x6C, 0x6C, true, "台指12", ".7000Z"},
                                           T_NameCase{0xFF, 0x63, false, "台指近", "TX@N"},
                                           T_NameCase{0xFE, 0x63, false, "台指遠", "TX@F"},
                                           T_NameCase{0, 0, true, "台指", ".7000"},
                                           T_NameCase{0, 0, false, "台指", "TX"},
                                           T_NameCase{0x6D, 0x6D, true, "台指", ".7000"},  // month 13
                                           T_NameCase{0x6D, 0x6D, false, "台指6-13", "TX"}));

TEST_F(RouteIndexKernelTest, TradingHoursComeFromTheOpenCloseTableInSeconds) {
    vStart();
    vContract(kMarch, "TX", "台指", "TXFC6");
    // 323 is not the shell's: the open/close table takes it. 08:45-13:45
    // and 15:00-05:00 (across midnight) for every month of the product.
    Bytes v{'|', 0x43, 0x01, 0xFF, 0x00, 0x00, 0x94, 0x02};
    for (uint16_t w : {525, 825, 900, 300}) {
        v.push_back(static_cast<uint8_t>(w));
        v.push_back(static_cast<uint8_t>(w >> 8));
    }
    vSend(v);
    auto p = pData(tKey(0x63, 0, 0x94));
    ASSERT_NE(p, nullptr);
    const int i = rInfo().iGetIndexByName("開收盤時間");
    ASSERT_EQ(i, 51);
    C_DataSetTable t;
    rInfo().pGetItem(i)->vGetTable(p.get(), t);
    C_DataSetRow row = t.tBegin();
    std::vector<std::pair<int32_t, int32_t>> vGot;
    for (; row.bIsValid(); ++row)
        vGot.emplace_back(row.tGetCell("開盤時間").lGetInt32(), row.tGetCell("收盤時間").lGetInt32());
    const std::vector<std::pair<int32_t, int32_t>> vWant = {{31500, 49500}, {54000, 104400}};
    EXPECT_EQ(vGot, vWant);
}

TEST_F(RouteIndexKernelTest, DecimalsAnswerTheFlaggedCountAndWriteTheNibble) {
    vStart();
    struct T_Case {
        uint8_t byFlags;
        int32_t iAnswer, iWritten;
    };
    const int i = rInfo().iGetIndexByName("小數位數");
    for (const T_Case& c : {T_Case{0x0B, 3, 11}, T_Case{0x03, 2, 3}, T_Case{0x08, 0, 8}, T_Case{0xF9, 1, 9}}) {
        uint8_t r[kFutureRowSize] = {};
        r[187] = c.byFlags;
        T_RouteIndexCurStatusData d(tKey(0x63, 0, 0x94), r);
        EXPECT_EQ(rInfo().pGetItem(i)->iGetInt32(&d), c.iAnswer) << int(c.byFlags);
        C_DataSetTable t;
        rInfo().vFillSnapshot(&t, &d);
        EXPECT_EQ(t.tBegin().tGetCell("小數位數").lGetInt32(), c.iWritten) << int(c.byFlags);
    }
}

TEST_F(RouteIndexKernelTest, ADataObjectWithoutARowAnswersZeroAndEmptyTexts) {
    vStart();
    T_RouteIndexCurStatusData d(tKey(0x63, 0, 0x94), nullptr);
    for (int i = 0; i < rInfo().iGetItemCount(); ++i) {
        N_ApKernel::T_CurStatusStructItem* p = rInfo().pGetItem(i);
        EXPECT_EQ(p->iGetInt32(&d), 0) << p->sGetName();
    }
    EXPECT_EQ(sByName(&d, "代碼"), "");
    EXPECT_EQ(sByName(&d, "期交所ID"), "");
    EXPECT_EQ(sByName(&d, "名稱"), "");
}

TEST_F(RouteIndexKernelTest, TheTradeDateChangesOncePerNewDateOfEightBytes) {
    vStart();
    // 2026-03-16 00:00 as the day's seconds count.
    const int32_t iDay = static_cast<int32_t>(lDateTimeToSeconds(T_PacketDate{2026, 16, 3}, T_PacketTime{}));
    struct T_Step {
        Bytes v;
        int32_t iChanges;
    };
    for (const T_Step& s : {T_Step{vDate(iDay, 7), 0}, T_Step{vDate(iDay, 9), 0}, T_Step{vDate(iDay), 1},
                            T_Step{vDate(iDay), 1}, T_Step{vDate(iDay + 86400), 2}}) {
        m_pKernel->vProcessPacket(s.v.data(), static_cast<int>(s.v.size()));
        EXPECT_EQ(m_pKernel->pGetEntity()->iTodayChanges(), s.iChanges);
    }
    int32_t y, m, d;
    m_pKernel->pGetEntity()->vGetToday(y, m, d);
    EXPECT_EQ(y, 6);
    EXPECT_EQ(m, 3);
    EXPECT_EQ(d, 17);
    // Other first bytes change nothing, also without a start.
    C_RouteIndexKernel k(1, 3);
    const Bytes v{'X', 1, 2, 3};
    k.vProcessPacket(v.data(), 4);
    EXPECT_EQ(k.pGetEntity()->iTodayChanges(), 0);
}

TEST(RouteIndexSaveTimer, IsDueAtItsTimeAndAcrossATickCountWrap) {
    struct T_Case {
        uint32_t dwNow, dwDue;
        bool bDue;
    };
    for (const T_Case& c : {T_Case{1000, 2000, false}, T_Case{2000, 2000, true}, T_Case{2001, 2000, true},
                            T_Case{5, 0xF0000100u, true},     // wrapped past a due value near the top
                            T_Case{0x10000005u, 0xF0000100u, false},
                            T_Case{5, 0xE0000100u, false}})
        EXPECT_EQ(C_RouteIndexKernelEntity::bSaveDue(c.dwNow, c.dwDue), c.bDue) << c.dwNow << " " << c.dwDue;
}

TEST_F(RouteIndexKernelTest, StatusFilesAreSavedOnTheTimerAndReadAtTheNextStart) {
    vStart();
    vContract(kMarch, "TX", "台指", "TXFC6");
    EXPECT_FALSE(std::filesystem::exists(m_sRoot + "/CUR_FU.DAT"));
    m_oClock.m_dwTick += kSaveIntervalMs;
    vSend(P(2309, kMarch).d(18710).d(17010).d(15310).v);
    EXPECT_TRUE(std::filesystem::exists(m_sRoot + "/CUR_FU.DAT"));
    m_pKernel.reset();
    C_RouteIndexKernel again(0, 3);
    ASSERT_TRUE(again.bInitial("CUR_FU.DAT", ".\\TICK"));
    const uint8_t* r = again.pGetCurStatus(tKey(0x63, 0, 0x94));
    ASSERT_NE(r, nullptr);
    int32_t v;
    std::memcpy(&v, r + 30, 4);
    EXPECT_EQ(v, 17010);
}

}  // namespace
