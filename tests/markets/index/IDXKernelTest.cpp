// The index kernel in a private data root on a manual clock: ids and keys,
// the kinds of SKINDIDX.XML, dynamic index records into the store and the
// hub's notices, the status file's save window, the clear, ticks of the
// four kinds, the tick views and both layouts.
#include "decode/IDXKind.h"
#include "foundation/Channel.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "kernel/CurStatusStructInfo.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/TickStructInfo.h"
#include "decode/TradeDate.h"
#include "history/WMPeriod.h"
#include "markets/index/HisDataManger.h"
#include "markets/index/IDXCurStatusData.h"
#include "markets/index/IDXIds.h"
#include "markets/index/IDXKernel.h"
#include "markets/index/IDXKernelEntity.h"
#include "markets/index/IDXTickData.h"
#include "platform/Clock.h"
#include "platform/TraceSink.h"
#include "support/TempRootFolder.h"
#include "support/HisTestUtil.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <set>
#include <thread>
#include <string>
#include <utility>
#include <vector>

using namespace N_ApKernel::N_Kernel;
using N_System::N_Channel::C_Channel;
using T_Bytes = std::vector<uint8_t>;

namespace {

// The three MARKET elements give each lookup its case: two share the ETYPE STKTYPE, one O is only
// a prefix of record ids ("M_0103"), one O equals its own P, and "3000LI" is the text of the old
// code 3. TV stands on one entry alone, so that a missing attribute can be read elsewhere.
const char* const kXml =
    "<MARKETS>"
    "<MARKET><MARKETNAME ETYPE=\"STKTYPE\"/><KINDIDS>"
    "<KINDID SName=\"加權指數\" O=\"1000\" P=\"M_010300\"/>"
    "<KINDID SName=\"水泥類\" O=\"M_0103\" P=\"M_010301\" TV=\"x\"/>"
    "<KINDID SName=\"舊碼\" O=\"M_010200\" P=\"M_010200\"/>"
    "<KINDID SName=\"三碼\" O=\"3000LI\" P=\"W_0103\"/>"
    "</KINDIDS></MARKET>"
    "<MARKET><MARKETNAME ETYPE=\"OTCTYPE\"/><KINDIDS>"
    "<KINDID SName=\"櫃買指數\" O=\"4000\" P=\"M_020300\"/>"
    "</KINDIDS></MARKET>"
    "<MARKET><MARKETNAME ETYPE=\"STKTYPE\"/><KINDIDS>"
    "<KINDID SName=\"後來的\" O=\"9\" P=\"M_010302\"/>"
    "</KINDIDS></MARKET>"
    "</MARKETS>";

// The default kind is the one the fixed table's indexes carry. Tests pass 0 to get a key with the
// same code that the kernel must refuse.
T_StockInfoKeys tIndexKey(uint16_t wCode, uint16_t wKind = 0x5F) {
    T_StockInfoKeys k;
    k.vSetCode(wCode);
    k.vSetKind(wKind);
    return k;
}

struct T_IDXKernelValue {
    int32_t iField;
    int32_t iValue;
};

// Builds the bytes of one record as the input channel carries them. The order of v is kept in the
// record, which matters where two fields write the same place. A record that cannot be serialized
// gives an empty vector.
T_Bytes vRecord(int iType, const std::string& sID, std::vector<T_IDXKernelValue> v, int32_t iMarket = 1523,
                std::vector<std::pair<int32_t, std::string>> vTexts = {}) {
    T_DyPacketRecord r;
    r.bSetTextKey(iType, iMarket, sID);
    for (const auto& [f, s] : vTexts) {
        uint8_t ab[260];
        const int32_t n = iEncodeDyText(s.c_str(), ab);
        C_DyValueHolder h;
        h.bSetData(ab, n);
        r.bAddEncodedValue(f, h);
    }
    for (const T_IDXKernelValue& t : v) r.bAddValue(t.iField, t.iValue);
    // The bytes are copied into a vector because r, which hands out the pointer, ends with this
    // function.
    const uint8_t* p = r.pSerialize();
    return p ? T_Bytes(p, p + r.iGetSerializedLength()) : T_Bytes();
}

std::vector<T_Bytes> vDrain(C_Channel& c) {
    std::vector<T_Bytes> v;
    while (c.bHasMessage()) {
        // The message is copied before vPopFront, since the front pointer belongs to the message
        // being removed.
        v.emplace_back(c.pFrontData(), c.pFrontData() + c.iFrontSize());
        c.vPopFront();
    }
    return v;
}

// A key notice is 15 bytes: four zero bytes, then the 11 key bytes from offset 4.
T_Bytes vNotice(const T_StockInfoKeys& k) {
    T_Bytes v(15, 0);
    std::memcpy(v.data() + 4, k.abyKey, 11);
    return v;
}

// Guards g_vTrace. The kernel has a thread of its own for derived data, so a trace line can arrive
// while a test searches the list.
std::mutex g_traceLock;
std::vector<std::string> g_vTrace;
// The tap is a plain function registered with a null context, so it cannot reach the fixture and
// stores its lines in the globals.
void vTap(void*, const N_Platform::T_TraceMessage& m) {
    std::lock_guard<std::mutex> h(g_traceLock);
    g_vTrace.push_back(m.sData.c_str());
}

// Holds the far end of the kernel's channels: broadcasters where the kernel listens, listeners
// where it sends. The kernel is not started here. Tests first write the files they need and then
// call rStart, because the files are read at the start.
class IDXKernel : public C_TempDataRoot {
protected:
    void SetUp() override {
        C_TempDataRoot::SetUp();
        m_clock.m_dwTick = 1000;
        // The clock is set before a kernel exists, so that the save window counts in ticks the
        // test moves by hand, starting at 1000.
        N_Platform::vSetClock(&m_clock);
        m_oIn.iOpenBroadcaster("Channel#5F3");
        m_oOwn.iOpenBroadcaster("IDXKernelPacket");
        m_oNotices.iOpenListener("IDXKernelToDIRode");
        m_oTickNotices.iOpenListener("IDXKernelToDIRode(Tick)");
        m_oReload.iOpenListener("需要重新Reload的Kernel");
        m_oLogin.iOpenBroadcaster("Client登入");
        m_oHisUpdate.iOpenBroadcaster("HisDataUpdate");
        {
            std::lock_guard<std::mutex> h(g_traceLock);
            // The list is global and keeps the lines of the test before, which bTraced would
            // otherwise find.
            g_vTrace.clear();
        }
        N_Platform::vSetTraceTap(&vTap, nullptr);
    }
    void TearDown() override {
        // The kernel ends first, while the trace tap, the clock and the data root are still there
        // for whatever it does on its way out.
        m_pKernel.reset();
        N_Platform::vSetTraceTap(nullptr, nullptr);
        N_Platform::vSetClock(nullptr);
        C_TempDataRoot::TearDown();
    }
    // The mode text selects the access mode and bXml decides whether the kind file is written
    // first. The returned reference lasts until m_pKernel is reset or replaced. A test that
    // restarts resets m_pKernel itself beforehand, because the assignment here builds the new
    // kernel before it destroys the old one.
    C_IDXKernelEntity& rStart(const char* pszMode = "讀寫", bool bXml = true) {
        if (bXml) vWrite("SKINDIDX.XML", kXml);
        m_pKernel = std::make_unique<C_IDXKernel>();
        EXPECT_TRUE(m_pKernel->pGetEntity()->bInitial(pszMode));
        // Notices sent during the start are thrown away, so that a test sees those of its own
        // records.
        vDrain(m_oNotices);
        return *m_pKernel->pGetEntity();
    }
    // Sending only queues the bytes. The kernel takes them on its next pass, so several records
    // can be handled by one vRoutine.
    void vSend(const T_Bytes& v) { m_oIn.iSend(v.data(), static_cast<int>(v.size())); }
    // Matches a part of a line. Lines gather over the whole test, so one written by an earlier
    // kernel of the same test counts too.
    bool bTraced(const std::string& s) {
        std::lock_guard<std::mutex> h(g_traceLock);
        for (const std::string& t : g_vTrace)
            if (t.find(s) != std::string::npos) return true;
        return false;
    }
    // Gives -1 for a missing record, an unknown field and a value without data alike. A field that
    // really holds -1 cannot be told from these.
    int32_t iField(const std::string& sID, int32_t iFieldId) {
        C_DyCurStatusPtr p = m_pKernel->pGetEntity()->rDy().oFind(sID);
        if (!p) return -1;
        C_DyValuePtr v = p->oGetValueIfKnown(iFieldId);
        return v && v->pGetData() ? v->iGetInt32() : -1;
    }
    // The stores keep in memory the lists somebody reads; the rest goes to
    // the day files only.
    void vWatch(const std::string& sID) {
        auto& e = *m_pKernel->pGetEntity();
        T_StockInfoKeys k;
        // A failed ASSERT leaves only this helper and the test goes on, so a missing key shows up
        // again as missing ticks later.
        ASSERT_TRUE(e.bKeyFromID(k, sID));
        // One acquire and release is enough to mark a list as read. It must come before the ticks
        // are handled. The key carries the month and day in force now, so a later trade date means
        // another list.
        auto vOne = [&](auto* pm, uint8_t byKind) {
            const T_IDXKeyWithIDName key = tMakeIDXKey(k, sID.c_str(), byKind, e.byMonth(), e.byDay());
            pm->pAcquireTicks(key);
            pm->vReleaseTicks(key);
        };
        vOne(e.rTicks().pTrade(), IDX_TICK_TRADE);
        vOne(e.rTicks().pBuySell(), IDX_TICK_BUYSELL);
        vOne(e.rTicks().pTradeStat(), IDX_TICK_TRADESTAT);
        vOne(e.rTicks().pBreadth(), IDX_TICK_BREADTH);
    }
    // Returns a copy, so the result stays as it was while the test runs further passes. A manager
    // that gives no list yields an empty one.
    template <typename Manager>
    auto vTicks(Manager* pm, const std::string& sID, uint8_t byKind) {
        auto& e = *m_pKernel->pGetEntity();
        // The store's pass runs before the read. Tests that call vProcessPacket directly and skip
        // the kernel's vRoutine have no other pass before their ticks are read.
        e.rTicks().vRoutine();
        T_StockInfoKeys k;
        e.bKeyFromID(k, sID);
        const T_IDXKeyWithIDName key = tMakeIDXKey(k, sID.c_str(), byKind, e.byMonth(), e.byDay());
        auto p = pm->pAcquireTicks(key);
        // The list is copied between acquire and release, the span in which the caller holds it.
        auto v = p ? *p : std::remove_cvref_t<decltype(*p)>();
        pm->vReleaseTicks(key);
        return v;
    }

    N_Platform::C_ManualClock m_clock;
    C_Channel m_oIn, m_oOwn, m_oNotices, m_oTickNotices, m_oReload, m_oLogin, m_oHisUpdate;
    // Declared last, so it is destroyed before the channels and the clock even when TearDown has
    // not reset it.
    std::unique_ptr<C_IDXKernel> m_pKernel;
};

// ---- ids ---------------------------------------------------------------

TEST(IDXIds, EveryIdOfTheTableRoundTripsThroughItsCode) {
    std::set<std::string> sIds;
    // The counter is wider than the code on purpose: a uint16_t would wrap from 0xFFFF to 0 and
    // the loop would not end.
    for (uint32_t w = 0; w <= 0xFFFF; ++w) {
        const std::string s = sIDXCodeToID(static_cast<uint16_t>(w));
        // An empty text means the code has no id. Most of the 65536 codes end here, so the count
        // after the loop is what notices a table that gives too few ids.
        if (s.empty()) continue;
        EXPECT_EQ(iIDXIDToCode(s), w) << s;
        sIds.insert(s);
    }
    EXPECT_EQ(sIds.size(), 161u);
}

TEST(IDXIds, RangesRiseTogetherAndSkippedNumbersHaveNoCode) {
    // A code of 0 means that the id has none. The low byte usually equals the number at the end of
    // the id: M_010342 gives 0x2A, which is 42, and W_0118 gives 0x12, which is 18. After the gap
    // it shifts: W_0120 is still 0x14 (20), but W_0121 is 0x16 (22).
    const struct {
        const char* pszID;
        uint16_t wCode;
    } kCases[] = {{"M_010300", 0x1000}, {"M_010301", 0x1001}, {"M_010305", 0x1005}, {"M_010342", 0x102A},
                  {"M_010202", 0x5002}, {"M_020202", 0x5005}, {"M_010423", 0x1117}, {"W_0118", 0x0112},
                  {"W_0119", 0},        {"W_0120", 0x0114},   {"W_0121", 0x0116},   {"W_0201", 0},
                  {"W_0207", 0},        {"W_0230", 0x021E},   {"M_000100", 0xF000}, {"M_020327", 0x201B},
                  {"M_010343", 0},      {"", 0}};
    for (const auto& c : kCases) EXPECT_EQ(iIDXIDToCode(c.pszID), c.wCode) << c.pszID;
}

TEST(IDXIds, OldCodeTextsByDigitCount) {
    // One digit is followed by "000LI" (3 becomes "3000LI"), five digits get "M_0" in front (10200
    // becomes "M_010200"), and the three and four digit cases stay plain decimal, so 0x7F reads
    // "127".
    const struct {
        uint16_t wCode;
        const char* psz;
    } kCases[] = {{10200, "M_010200"}, {3, "3000LI"}, {7, "7000LI"}, {0x7F, "127"}, {1000, "1000"}};
    for (const auto& c : kCases) EXPECT_EQ(sIDXOldCodeText(c.wCode), c.psz) << c.wCode;
}

// ---- kinds -------------------------------------------------------------

TEST_F(IDXKernel, KindFileFirstMarketOfAnEtypeWinsAndMissingAttributesReadEmpty) {
    // No kernel is started. C_IDXKind reads the file from the private root by itself.
    vWrite("SKINDIDX.XML", kXml);
    C_IDXKind k;
    ASSERT_TRUE(k.bLoad());
    // Three MARKET elements leave two entries, because the kinds are held by ETYPE.
    ASSERT_EQ(k.rKinds().size(), 2u);
    EXPECT_EQ(k.rKinds().at("STKTYPE").size(), 4u);
    T_KindAttributes v;
    EXPECT_FALSE(k.bFindKind(v, "M_010302")) << "the second STKTYPE market is ignored";
    ASSERT_TRUE(k.bFindKind(v, "M_010301"));
    // The list has a place for each attribute even when the XML names only a few, which is what
    // makes indexing by the KA_ constants valid.
    ASSERT_EQ(v.size(), size_t(KA_COUNT));
    EXPECT_EQ(v[KA_SNAME], "水泥類");
    EXPECT_EQ(v[KA_TV], "x");
    EXPECT_EQ(v[KA_M], "");
}

TEST_F(IDXKernel, DamagedKindFileLeavesTheKindsAsTheyWere) {
    vWrite("SKINDIDX.XML", kXml);
    // The same object loads twice. A fresh one would have no earlier kinds to keep.
    C_IDXKind k;
    ASSERT_TRUE(k.bLoad());
    vWrite("SKINDIDX.XML", "not xml at all");
    EXPECT_FALSE(k.bLoad());
    T_KindAttributes v;
    EXPECT_TRUE(k.bFindKind(v, "M_010300"));
}

// ---- keys --------------------------------------------------------------

TEST_F(IDXKernel, KeyFromIdCases) {
    C_IDXKernelEntity& e = rStart();
    // A record with a positive INDEX, one whose input code is a prefix.
    vSend(vRecord(1, "M_010302", {{54, (0x0003 << 16) | 0x0777}}));
    // Field 54 packs the kind into the upper 16 bits and the code into the lower. The record above
    // therefore gives kind 3 and code 0x0777, this one kind 0 and code 0x0888. The input code
    // "M_0103" of this record is the O of its KINDID, not something sent here.
    vSend(vRecord(2, "M_010301", {{54, 0x0888}}));
    vSend(vRecord(1, "M_000100", {{54, 0x0999}}));
    // The records must be stored before the lookups, since three of the cases take their key from
    // a stored INDEX.
    e.vRoutine();
    const struct {
        const char* pszID;
        bool bKey;
        uint16_t wCode, wKind;
    } kCases[] = {
        {"M_010300", true, 0x1000, 0x5F},   // the fixed table
        {"M_010302", true, 0x0777, 0x0003},  // INDEX of its record
        {"M_010399", true, 0x0888, 0},       // INDEX of the record whose input code "M_0103" is a prefix
        {"M_01002", true, 0x1005, 0x5F},     // the sector-code fallback: sector 1002
        {"M_000100", true, 0x0999, 0},       // a positive INDEX beats the table
        {"M_000200", false, 0, 0},           // 0xF001 is no key
        {"W_0119", false, 0, 0},
    };
    for (const auto& c : kCases) {
        T_StockInfoKeys k;
        ASSERT_EQ(e.bKeyFromID(k, c.pszID), c.bKey) << c.pszID << " " << e.rDy().iSize();
        // After a refusal the content of k is not looked at.
        if (!c.bKey) continue;
        EXPECT_EQ(k.wCode(), c.wCode) << c.pszID;
        EXPECT_EQ(k.wKind(), c.wKind) << c.pszID;
        EXPECT_TRUE(k.bExtraZero());
    }
}

TEST_F(IDXKernel, AccessModeTwoGivesNoKeys) {
    C_IDXKernelEntity& e = rStart("無");
    T_StockInfoKeys k;
    // The id is in the fixed table and the kind file is there, so the mode alone accounts for the
    // refusal.
    EXPECT_FALSE(e.bKeyFromID(k, "M_010300"));
}

// An old code is found in two steps: the number becomes its old text, then the KINDID with that O
// gives its P. So 3 becomes "3000LI" and then "W_0103", while 127 becomes "127", which matches no
// O and gives an empty id.
TEST_F(IDXKernel, IdOfAKey) {
    C_IDXKernelEntity& e = rStart();
    const struct {
        T_StockInfoKeys k;
        const char* pszID;
    } kCases[] = {
        {tIndexKey(0x1005), "M_010305"},
        {tIndexKey(10200), "M_010200"},  // through the O of SKINDIDX.XML
        {tIndexKey(3), "W_0103"},        // "3000LI"
        {tIndexKey(0x7F), ""},           // "127" is no O
        {tIndexKey(0x1000, 0), ""},      // another kind
    };
    for (const auto& c : kCases) EXPECT_EQ(e.sIDOfKey(c.k), c.pszID) << c.k.wCode();
}

// ---- records and notices -----------------------------------------------

TEST_F(IDXKernel, RecordsOfTypeOneKeepTheRunningMaximumOfTheirCounters) {
    C_IDXKernelEntity& e = rStart();
    vSend(vRecord(1, "M_010300", {{7, 1700000}, {48, 10}, {50, 33000}, {60, 5}, {95, 33000}, {220, 8}}));
    // Each value is lower than in the record before. The counters must keep the first record's
    // values, and field 7 must drop from 1700000 to 1699000.
    vSend(vRecord(1, "M_010300", {{7, 1699000}, {48, 9}, {50, 32000}, {60, 4}, {95, 32000}, {220, 7}}));
    e.vRoutine();
    EXPECT_EQ(iField("M_010300", 7), 1699000) << "prices follow every record";
    const T_IDXKernelValue kKept[] = {{48, 10}, {50, 33000}, {60, 5}, {95, 33000}, {220, 8}};
    for (const T_IDXKernelValue& t : kKept) EXPECT_EQ(iField("M_010300", t.iField), t.iValue) << t.iField;
    // Field 48 stands at 10 by now. A type 1 record with 3 would leave it there, a type 2 record
    // overwrites it.
    vSend(vRecord(2, "M_010300", {{48, 3}}));
    e.vRoutine();
    EXPECT_EQ(iField("M_010300", 48), 3) << "type 2 stores as it comes";
}

TEST_F(IDXKernel, ChangedRecordsSendTheKeyNoticeAndTakeTheKindNames) {
    C_IDXKernelEntity& e = rStart();
    // The record brings a name of its own in field 1, which differs from the SName of the kind
    // file. That is what sets off the line about the doubled name.
    vSend(vRecord(1, "M_010300", {{7, 1700000}}, 1523, {{1, "舊名"}}));
    vSend(vRecord(1, "M_099999", {{7, 1}}));        // no kind in SKINDIDX.XML
    vSend(vRecord(1, "M_010300", {{7, 1}}, 1524));  // another market
    e.vRoutine();
    const auto v = vDrain(m_oNotices);
    // Only the first notice is compared. The total number is left open.
    ASSERT_GE(v.size(), 1u);
    EXPECT_EQ(v[0], vNotice(tIndexKey(0x1000)));
    C_DyCurStatusPtr p = e.rDy().oFind("M_010300");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->oGetValueIfKnown(1)->sGetText(), "加權指數");
    // Field 3, the input code, was not sent. It is filled from the O of the KINDID.
    EXPECT_EQ(p->oGetValueIfKnown(3)->sGetText(), "1000");
    EXPECT_TRUE(bTraced("[IDXKernel] 名稱重覆 Cur[舊名]Xml[加權指數]"));
    EXPECT_FALSE(bTraced("代碼重覆")) << "an empty field takes the text without a line";
    // The record exists although it holds no data, so finding it does not show that it can be
    // read. That takes bAlive.
    ASSERT_TRUE(e.rDy().oFind("M_099999"));
    EXPECT_FALSE(e.rDy().oFind("M_099999")->bAlive()) << "an id absent from SKINDIDX.XML holds no data";
}

// A new SKINDIDX.XML delivered while the kernel runs: the kinds' names follow
// on the routine's next pass, not before.
TEST_F(IDXKernel, ReloadedKindFileRenamesOnTheNextPass) {
    C_IDXKernelEntity& e = rStart();
    vSend(vRecord(1, "M_010300", {{7, 1700000}}));
    e.vRoutine();
    C_DyCurStatusPtr p = e.rDy().oFind("M_010300");
    ASSERT_TRUE(p);
    ASSERT_EQ(p->oGetValueIfKnown(1)->sGetText(), "加權指數");
    vWrite("SKINDIDX.XML",
           "<MARKETS><MARKET><MARKETNAME ETYPE=\"STKTYPE\"/><KINDIDS>"
           "<KINDID SName=\"發行量加權\" O=\"1000\" P=\"M_010300\"/></KINDIDS></MARKET></MARKETS>");
    // The request is only noted here. The names change when vRoutine runs, and they change in the
    // record p already points to, so holders of a record see the new name without another lookup.
    e.vRequestKindReload();
    EXPECT_EQ(p->oGetValueIfKnown(1)->sGetText(), "加權指數");
    e.vRoutine();
    EXPECT_EQ(p->oGetValueIfKnown(1)->sGetText(), "發行量加權");
}

// ---- the status file ---------------------------------------------------

TEST_F(IDXKernel, StatusFileIsSavedOnTheFirstPassEverySixtySecondsAndAfterALogin) {
    C_IDXKernelEntity& e = rStart();
    vSend(vRecord(1, "M_010300", {{7, 1700000}}));
    e.vRoutine();
    ASSERT_TRUE(bExists("CVS_IDX.DAT")) << "the first pass saves";
    // The file is removed after each save, so that its presence later proves a new one.
    std::filesystem::remove(sAt("CVS_IDX.DAT"));
    m_clock.m_dwTick += 30000;
    e.vRoutine();
    EXPECT_FALSE(bExists("CVS_IDX.DAT"));
    const char szLong[] = "Client登入!";
    // sizeof counts the closing zero, so the terminator travels with the text.
    m_oLogin.iSend(szLong, sizeof szLong);
    e.vRoutine();
    EXPECT_FALSE(bExists("CVS_IDX.DAT")) << "a login text with more characters is none";
    const char sz[] = "Client登入";
    // Two logins wait for the same pass, which must cope with both.
    m_oLogin.iSend(sz, sizeof sz);
    m_oLogin.iSend(sz, sizeof sz);
    e.vRoutine();
    EXPECT_TRUE(bExists("CVS_IDX.DAT"));
    EXPECT_TRUE(bTraced("[IDXKernel]Client Login 寫IDX CurrentStatus檔案"));
    std::filesystem::remove(sAt("CVS_IDX.DAT"));
    // The clock stood at 31000 at the login's save and now stands at 91001. That is 60001 ms after
    // that save and 90001 after the first.
    m_clock.m_dwTick += 60001;
    e.vRoutine();
    EXPECT_TRUE(bExists("CVS_IDX.DAT")) << "sixty seconds on";

    // Read back by the next kernel.
    m_pKernel.reset();
    C_IDXKernelEntity& e2 = rStart();
    // No record was sent to this kernel, so the price can only come from the file.
    EXPECT_EQ(iField("M_010300", 7), 1700000);
    EXPECT_TRUE(bTraced("[IDXKernel] CVS_IDX.DAT Load OK All["));
    (void)e2;
}

TEST_F(IDXKernel, ReadOnlyModeNeverWritesTheStatusFile) {
    C_IDXKernelEntity& e = rStart("唯讀");
    vSend(vRecord(1, "M_010300", {{7, 1700000}}));
    e.vRoutine();
    const char sz[] = "Client登入";
    m_oLogin.iSend(sz, sizeof sz);
    e.vRoutine();
    // The kernel is ended before the check, so that a save on the way out would be noticed as well
    // as one on the first pass or after the login.
    m_pKernel.reset();
    EXPECT_FALSE(bExists("CVS_IDX.DAT"));
}

TEST_F(IDXKernel, DamagedStatusFileLeavesAnEmptyStoreAndTheKernelRuns) {
    vWrite("CVS_IDX.DAT", "tb garbage");
    // There is no kind file here either, and the record is still stored. This differs from an id
    // that is absent from a loaded SKINDIDX.XML, which holds no data.
    C_IDXKernelEntity& e = rStart("唯讀", false);
    EXPECT_TRUE(bTraced("[IDXKernel] CVS_IDX.DAT Load Fail"));
    vSend(vRecord(1, "M_010300", {{7, 5}}));
    e.vRoutine();
    EXPECT_EQ(iField("M_010300", 7), 5);
}

TEST_F(IDXKernel, TradeDateFileOfSixBytesSetsTheDateOthersOnlyTheLog) {
    const struct {
        size_t uLength;
        int32_t iYmd;
    } kCases[] = {{6, 20261217}, {5, 0}, {7, 0}};
    for (const auto& c : kCases) {
        // 2026-12-17 in the seconds count the 'Z' packet carries.
        const int32_t l = 1797465600 + 18000 + 3600;
        // The first four bytes are the same date in each case and zeros fill up the rest, so the
        // length alone decides. The count itself is 20804 whole days, midnight of 2026-12-17, plus
        // 21600 seconds, which stays within that day.
        std::string s(reinterpret_cast<const char*>(&l), 4);
        s.resize(c.uLength, '\0');
        vWrite("CVS_TI.DAT", s);
        // The old kernel goes before the next one starts, so each case reads its date from the
        // file and not from the case before.
        m_pKernel.reset();
        C_IDXKernelEntity& e = rStart("唯讀");
        EXPECT_EQ(e.iTradeYmd(), c.iYmd) << c.uLength;
        EXPECT_TRUE(bTraced("vLoadTodayDateFile[IDX][")) << c.uLength;
    }
}

// ---- clearing and the packets of the kernel's channel ------------------

TEST_F(IDXKernel, ClearEmptiesTheStoreAndBroadcastsTheKernelName) {
    C_IDXKernelEntity& e = rStart();
    vSend(vRecord(1, "M_010300", {{7, 1700000}}));
    e.vRoutine();
    // A text that is no clear command leaves the reload channel silent. Without this step a clear
    // on just any text would pass.
    e.vClear("其他");
    EXPECT_TRUE(vDrain(m_oReload).empty());
    e.vClear("清盤");
    EXPECT_EQ(iField("M_010300", 7), -1);
    const auto v = vDrain(m_oReload);
    ASSERT_EQ(v.size(), 1u);
    // Five characters of two bytes each and the closing zero make 11. The zero is what allows the
    // next line to read the text from a bare pointer.
    EXPECT_EQ(v[0].size(), 11u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v[0].data())), "新大盤類股");
}

TEST_F(IDXKernel, ModeTwoClearDoesNothing) {
    C_IDXKernelEntity& e = rStart("無");
    e.vClear("手動清盤");
    EXPECT_TRUE(vDrain(m_oReload).empty());
}

TEST_F(IDXKernel, TradeDatePacketOnlyAtEightBytes) {
    C_IDXKernelEntity& e = rStart();
    const int32_t l = 1797465600 + 18000 + 3600;
    // The packet has its letter at byte 0 and the seconds count at offset 4. The ninth byte exists
    // only to make the packet one too long.
    uint8_t ab[9] = {'Z', 0, 0, 0};
    std::memcpy(ab + 4, &l, 4);
    // The first eight bytes are already right, so the refusal rests on the length alone.
    e.vProcessPacket(ab, 9);
    EXPECT_EQ(e.lTradeDate(), 0);
    e.vProcessPacket(ab, 8);
    EXPECT_EQ(e.iTradeYmd(), 20261217);
    EXPECT_EQ(e.byMonth(), 12);
    EXPECT_EQ(e.byDay(), 17);
}

TEST_F(IDXKernel, HistoryUpdateNoticesEveryIndexKey) {
    C_IDXKernelEntity& e = rStart();
    vSend(vRecord(1, "M_010300", {{7, 1}}));
    e.vRoutine();
    // The record itself has caused a notice with the same key. Left in the channel, it would
    // satisfy the search below.
    vDrain(m_oNotices);
    const char sz[] = "其他";
    m_oHisUpdate.iSend(sz, sizeof sz);
    e.vRoutine();
    const auto v = vDrain(m_oNotices);
    EXPECT_NE(std::find(v.begin(), v.end(), vNotice(tIndexKey(0x1000))), v.end());
}

// ---- ticks -------------------------------------------------------------

TEST_F(IDXKernel, IndexTickRecordsBecomeTicksAndNoticesRepeatsAreRevisions) {
    C_IDXKernelEntity& e = rStart();
    vWatch("M_010300");
    // In a type 3 record field 50 is the time, 48 the tick number, 7 the index value, 9 the total
    // volume, 49 the total amount and 96 the buy order count. Numbers count from 0, so number 1 is
    // the second tick.
    vSend(vRecord(3, "M_010300", {{50, 33000}, {48, 0}, {7, 1700000}, {9, 100}, {49, 2000}, {96, 7}}));
    vSend(vRecord(3, "M_010300", {{50, 33005}, {48, 1}, {7, 1700100}}));  // price only
    vSend(vRecord(3, "M_010300", {{50, 33006}, {48, 1}, {7, 1700200}}));  // repeated number
    e.vRoutine();
    const auto v = vTicks(e.rTicks().pTrade(), "M_010300", IDX_TICK_TRADE);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[1].iPrice, 1700200) << "the revision replaced number 2";
    EXPECT_EQ(v[1].iTotalVolume, 100) << "a price-only record inherits";
    EXPECT_EQ(v[1].iTotalAmount, 2000);
    EXPECT_EQ(v[1].iBuyOrderCount, 7);
    const auto n = vDrain(m_oTickNotices);
    ASSERT_EQ(n.size(), 2u) << "a repeat sends no notice";
    // A tick notice is 54 bytes: the key in the first 11, the time at 11, the index value at 23
    // and the volume at 31. The rest is zero, so the amount and the order count are not passed on.
    T_Bytes want(54, 0);
    const T_StockInfoKeys k = tIndexKey(0x1000);
    std::memcpy(want.data(), k.abyKey, 11);
    const int32_t a[] = {33000, 1700000, 100};
    std::memcpy(want.data() + 11, &a[0], 4);
    std::memcpy(want.data() + 23, &a[1], 4);
    std::memcpy(want.data() + 31, &a[2], 4);
    EXPECT_EQ(n[0], want);
    EXPECT_EQ(iField("M_010300", 7), 1700200) << "the record shows the newest index value";
}

TEST_F(IDXKernel, OrderStatisticsAfterTheCloseStartFromZeros) {
    C_IDXKernelEntity& e = rStart();
    vWatch("M_010300");
    vWatch("M_020300");
    // In types 5 and 6 field 95 is the time and 60 the number. Field 96 fills aiOrderStat[0], 100
    // fills [4] and 136 fills [40]. The array begins at offset 20, hence 20 + 4 * 4 = 36 and 20 +
    // 40 * 4 = 180.
    vSend(vRecord(5, "M_010300", {{95, 33000}, {60, 0}, {96, 10}, {100, 20}, {136, 30}}));
    // 48605 seconds are 13:30:05. Before the close a field that is not sent would keep the value
    // of the tick before; here [4] must fall from 20 to 0. Field 156 writes the same place as 96.
    vSend(vRecord(5, "M_010300", {{95, 48605}, {60, 1}, {156, 5}}));
    vSend(vRecord(6, "M_020300", {{95, 33000}, {60, 0}, {96, 3}}));  // a revision before any new tick
    e.vRoutine();
    const auto v = vTicks(e.rTicks().pBuySell(), "M_010300", IDX_TICK_BUYSELL);
    ASSERT_EQ(v.size(), 2u);
    EXPECT_EQ(v[0].aiOrderStat[0], 10);
    EXPECT_EQ(v[0].aiOrderStat[4], 20) << "基金 buy count at offset 36";
    EXPECT_EQ(v[0].aiOrderStat[40], 30) << "limit-down 整體 buy count at offset 180";
    EXPECT_EQ(v[1].aiOrderStat[0], 5) << "the fixed-price twin writes the same place";
    EXPECT_EQ(v[1].aiOrderStat[4], 0) << "13:30:05 starts from zeros";
    // A revision that finds no tick to replace is stored as a tick.
    EXPECT_EQ(vTicks(e.rTicks().pBuySell(), "M_020300", IDX_TICK_BUYSELL).size(), 1u);
}

TEST_F(IDXKernel, TradeStatisticsTicks) {
    C_IDXKernelEntity& e = rStart();
    vWatch("M_010300");
    // Field 71 fills aiTradeStat[0] and 82 fills [11]. Field 94 writes [11] too, so the order
    // inside the record decides: 22 is replaced by 33.
    vSend(vRecord(7, "M_010300", {{50, 33000}, {220, 0}, {71, 11}, {82, 22}, {94, 33}}));
    e.vRoutine();
    const auto v = vTicks(e.rTicks().pTradeStat(), "M_010300", IDX_TICK_TRADESTAT);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].iTime, 33000);
    EXPECT_EQ(v[0].aiTradeStat[0], 11);
    EXPECT_EQ(v[0].aiTradeStat[11], 33) << "the twin of 82 came later and wins";
}

TEST_F(IDXKernel, BreadthPacketOfExactlyTwentyTwoBytes) {
    C_IDXKernelEntity& e = rStart();
    vWatch("M_010300");
    // The three lengths carry different times and numbers, so the tick that is stored tells which
    // packet was taken: 22 bytes give time 33022 and number 0.
    for (size_t n : {21u, 22u, 23u}) {
        uint8_t ab[23] = {'~', 0x80};
        const int16_t c[6] = {300, 400, 50, 1, 2, 3};
        // Six 16-bit counts start at offset 2, the time is at 14 and the number at 18, which ends
        // the packet at 22. The first count is the rising one and the last lands in
        // anOtherCount[2].
        std::memcpy(ab + 2, c, 12);
        const int32_t iTime = 33000 + static_cast<int32_t>(n), iNumber = static_cast<int32_t>(n) - 22;
        std::memcpy(ab + 14, &iTime, 4);
        std::memcpy(ab + 18, &iNumber, 4);
        e.vProcessPacket(ab, static_cast<int>(n));
    }
    // Right length, but another first byte. It must not add a second tick.
    uint8_t ab7F[22] = {0x7F, 0x80};
    e.vProcessPacket(ab7F, 22);
    const auto v = vTicks(e.rTicks().pBreadth(), "M_010300", IDX_TICK_BREADTH);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].iTime, 33022);
    EXPECT_EQ(v[0].nUpCount, 300);
    EXPECT_EQ(v[0].anOtherCount[2], 3);
}

TEST_F(IDXKernel, TickPassStopsAtTheFirstStoredTickAfterFiveHundredAndOneMessages) {
    C_IDXKernelEntity& e = rStart();
    vWatch("M_010300");
    for (int i = 0; i < 510; ++i) vSend(vRecord(3, "M_010300", {{50, 33000 + i}, {48, i}, {7, i}}));
    m_oIn.iSend("x", 1);
    // The pump and the tick pass are called separately instead of through vRoutine, so that the
    // test can count the tick passes one by one.
    e.rPump().iDrain(5002);
    e.vDrainTickNotify();
    // The first pass leaves seven of the 510 waiting. vTicks runs only the store's own pass, so
    // they stay there until vDrainTickNotify is called again.
    EXPECT_EQ(vTicks(e.rTicks().pTrade(), "M_010300", IDX_TICK_TRADE).size(), 503u);
    e.vDrainTickNotify();
    EXPECT_EQ(vTicks(e.rTicks().pTrade(), "M_010300", IDX_TICK_TRADE).size(), 510u);
}

// ---- views and layouts -------------------------------------------------

TEST_F(IDXKernel, ViewsByKindTextAndTheTickLayoutReadsEachKind) {
    C_IDXKernelEntity& e = rStart();
    vWatch("M_010300");
    vSend(vRecord(3, "M_010300", {{50, 33000}, {48, 0}, {7, 1700000}, {9, 100}, {96, 7}}));
    vSend(vRecord(5, "M_010300", {{95, 33001}, {60, 0}, {96, 8}, {100, 9}, {126, 41}}));
    vSend(vRecord(7, "M_010300", {{50, 33002}, {220, 0}, {71, 12}}));
    e.vRoutine();
    // The bytes 0x2C and 0x01 are the count 300 with the low byte first (0x012C).
    uint8_t abUD[22] = {'~', 0x80, 0x2C, 0x01};
    const int32_t iTime = 33003;
    std::memcpy(abUD + 14, &iTime, 4);
    e.vProcessPacket(abUD, 22);
    // The views read the store directly and not through vTicks, so the store's pass is run here
    // for the packet just handed in.
    e.rTicks().vRoutine();

    N_ApKernel::C_TickStructInfo& rLayout = *m_pKernel->pGetTickStructInfo();
    // One layout serves the four kinds of view. An item that a kind does not hold reads 0, as the
    // price does for the trade statistics.
    ASSERT_EQ(rLayout.iGetItemCount(), 48);
    auto iItem = [&](N_ApKernel::T_TickData& v, const char* psz, int iRow = 0) {
        const int i = rLayout.iGetIndexByName(psz);
        EXPECT_GE(i, 0) << psz;
        // The check keeps a negative index from reaching pGetItem, so a wrong name fails the test
        // and does not break it off.
        return i < 0 ? -1 : rLayout.pGetItem(i)->iGetInt32(&v, iRow);
    };
    // No kind text, an empty one and an unknown one all lead to the trade view. Field 96 is sent
    // as 7 in the trade record and as 8 in the order record, so the value shows which list a view
    // reads.
    const struct {
        const char* pszKind;
        const char* pszView;
        const char* pszItem;
        int32_t iValue;
    } kCases[] = {
        {nullptr, "IDXTick", "成交時間", 33000},       {"", "IDXTick", "成交價", 1700000},
        {"其他", "IDXTick", "整體委託買進筆數", 7},    {nullptr, "IDXTick", "基金成交金額", 0},
        {"委買賣", "IDXBSTick", "成交時間", 33001},    {"委買賣", "IDXBSTick", "整體委託買進筆數", 8},
        {"委買賣", "IDXBSTick", "基金委託買進筆數", 9}, {"委買賣", "IDXBSTick", "股票漲停委託買進數量", 41},
        {"委買賣", "IDXBSTick", "上漲家數", 0},         {"成交統計", "IDXTSTick", "成交時間", 33002},
        {"成交統計", "IDXTSTick", "基金成交金額", 12},  {"成交統計", "IDXTSTick", "成交價", 0},
        {"漲跌平家數", "IDXUDTick", "上漲家數", 300},   {"漲跌平家數", "IDXUDTick", "成交時間", 33003},
    };
    for (const auto& c : kCases) {
        // pNewTickData hands over ownership, as does pClone below.
        std::unique_ptr<N_ApKernel::T_TickData> p(m_pKernel->pNewTickData(tIndexKey(0x1000), c.pszKind));
        ASSERT_TRUE(p);
        EXPECT_EQ(p->sGetTickKind(), c.pszView);
        EXPECT_EQ(p->sGetRange(), "當日TICK");
        // The lock comes before the count. The clone, which is not locked, counts 0 although its
        // original counts 1.
        p->vLock();
        EXPECT_EQ(p->iGetCount(), 1) << c.pszView;
        EXPECT_EQ(iItem(*p, c.pszItem), c.iValue) << c.pszView << " " << c.pszItem;
        EXPECT_EQ(iItem(*p, c.pszItem, 1), 0) << "past the list: zeros";
        std::unique_ptr<N_ApKernel::T_TickData> q(p->pClone());
        EXPECT_EQ(q->iGetCount(), 0) << "a clone is not attached";
        EXPECT_EQ(p->iGetBackFillBatch(), 600);
    }
}

TEST_F(IDXKernel, ViewOfACodeOutsideTheTableHasAnEmptyIdAndNoTicks) {
    C_IDXKernelEntity& e = rStart();
    vSend(vRecord(3, "M_010200", {{50, 33000}, {48, 1}, {7, 1}}));
    e.vRoutine();
    // 10200 is no code of the fixed table and is known only through an O of the kind file. The
    // tick view does not go that way and stays without an id, while the current record below is
    // found by it.
    std::unique_ptr<N_ApKernel::T_TickData> p(m_pKernel->pNewTickData(tIndexKey(10200), nullptr));
    auto* v = dynamic_cast<T_IDXTickViewBase*>(p.get());
    ASSERT_TRUE(v);
    EXPECT_EQ(v->rKey().szID[0], 0);
    p->vLock();
    EXPECT_EQ(p->iGetCount(), 0);
    std::unique_ptr<N_ApKernel::T_Data> d(m_pKernel->pNewCurStatusData(tIndexKey(10200)));
    EXPECT_TRUE(d) << "the record is found through SKINDIDX.XML";
}

TEST_F(IDXKernel, ViewReportsANewTradeDateOnceAndReadsTheNewDay) {
    C_IDXKernelEntity& e = rStart();
    std::unique_ptr<N_ApKernel::T_TickData> p(m_pKernel->pNewTickData(tIndexKey(0x1000), nullptr));
    auto* v = dynamic_cast<T_IDXTickViewBase*>(p.get());
    ASSERT_TRUE(v);
    // The first answer of a new view is dropped. Only from the second call on does true mean a
    // change since the last question.
    p->bHasChanged();
    EXPECT_FALSE(p->bHasChanged());
    const int32_t l = 1797465600 + 18000 + 3600;
    uint8_t abZ[8] = {'Z'};
    std::memcpy(abZ + 4, &l, 4);
    e.vProcessPacket(abZ, 8);
    // The view takes over the new date when it is asked, so the key is checked after this call.
    // Having reported the change once, it answers false again.
    EXPECT_TRUE(p->bHasChanged());
    EXPECT_EQ(v->rKey().byMonth, 12);
    EXPECT_EQ(v->rKey().byDay, 17);
    EXPECT_EQ(v->iYmd(), 20261217);
    EXPECT_FALSE(p->bHasChanged());
}

TEST_F(IDXKernel, BackFillRequestBytes) {
    C_IDXKernelEntity& e = rStart();
    const int32_t l = 1797465600 + 18000 + 3600;
    uint8_t abZ[8] = {'Z'};
    std::memcpy(abZ + 4, &l, 4);
    e.vProcessPacket(abZ, 8);
    // A request needs a range of exactly two numbers and a kind that has a letter. One number,
    // three numbers or the breadth kind leave the table without a row.
    const struct {
        const char* pszKind;
        const char* pszRange;
        char cLetter;  // 0: no packet
    } kCases[] = {{nullptr, "3,9", 'T'}, {"委買賣", "3,9", 'B'}, {"成交統計", "3,9", 'S'},
                  {"漲跌平家數", "3,9", 0}, {nullptr, "3", 0}, {nullptr, "3,9,10", 0}};
    for (const auto& c : kCases) {
        std::unique_ptr<N_ApKernel::T_TickData> p(m_pKernel->pNewTickData(tIndexKey(0x1000), c.pszKind));
        C_DataSetTable t;
        p->vMakeBackFillRequest(c.pszRange, t);
        if (!c.cLetter) {
            // A table to which nothing was added may have no body at all, so the pointer is tested
            // before the rows.
            EXPECT_TRUE(!t.pBody() || t.pBody()->iRowCount() == 0) << c.pszRange;
            continue;
        }
        C_DataSetRow r = t.tBegin();
        // The length is that of the packet built below: two leading bytes, four 32-bit numbers and
        // the closing zero make 19, and the id "M_010300" adds 8.
        EXPECT_EQ(r.tGetCell("結構長度").lGetInt32(), 8 + 19);
        T_Bytes want = {'!', static_cast<uint8_t>(c.cLetter)};
        // The market, the trade date and the two ends of the range follow in this order, each in
        // the machine's byte order.
        for (int32_t i : {1523, 20261217, 3, 9})
            want.insert(want.end(), reinterpret_cast<uint8_t*>(&i), reinterpret_cast<uint8_t*>(&i) + 4);
        for (char ch : std::string("M_010300")) want.push_back(static_cast<uint8_t>(ch));
        want.push_back(0);
        int n = 0;
        const uint8_t* pBytes = r.tGetCell("補Tick封包結構").pGetBinary(n);
        ASSERT_TRUE(pBytes);
        EXPECT_EQ(T_Bytes(pBytes, pBytes + n), want) << c.cLetter;
    }
}

TEST_F(IDXKernel, RecordLayoutReadsByDisplayName) {
    C_IDXKernelEntity& e = rStart();
    // Field 40 is sent as 4 so that the fixed 2 of the decimals item cannot be mistaken for the
    // record's value.
    vSend(vRecord(1, "M_010300", {{7, 1700000}, {4, 1690000}, {40, 4}, {82, 17}, {155, 19}}));
    e.vRoutine();
    std::unique_ptr<N_ApKernel::T_Data> d(m_pKernel->pNewCurStatusData(tIndexKey(0x1000)));
    ASSERT_TRUE(d);
    N_ApKernel::C_CurStatusStructInfo& rLayout = *m_pKernel->pGetCurStatusStructInfo();
    EXPECT_EQ(rLayout.iGetItemCount(), 86);
    auto pItem = [&](const char* psz) { return rLayout.pGetItem(rLayout.iGetIndexByName(psz)); };
    EXPECT_EQ(pItem("成交價")->iGetInt32(d.get()), 1700000);
    EXPECT_EQ(pItem("開盤價")->iGetInt32(d.get()), 1690000);
    EXPECT_EQ(pItem("小數位數")->iGetInt32(d.get()), 2) << "whatever the record holds";
    EXPECT_EQ(pItem("認售權證成交筆數")->iGetInt32(d.get()), 17);
    EXPECT_EQ(pItem("認售權證跌停委託賣出數量")->iGetInt32(d.get()), 19);
    EXPECT_EQ(pItem("名稱")->sGetString(d.get(), "-"), "加權指數");
    EXPECT_EQ(pItem("輸入碼")->sGetString(d.get(), "-"), "1000");
    EXPECT_EQ(pItem("總成交量")->iGetInt32(d.get()), 0) << "no value reads 0";
    EXPECT_EQ(pItem("週幅")->dGetDouble(d.get()), 0.0) << "no bars: no rate";
    // The code has a record, so the refusal comes from the kind alone. The next line is the
    // reverse: the right kind and no record.
    EXPECT_FALSE(m_pKernel->pNewCurStatusData(tIndexKey(0x1000, 0)));
    EXPECT_FALSE(m_pKernel->pNewCurStatusData(tIndexKey(0x1010))) << "no record";
}

// The rates read the index's own week and month files, kept in the history
// kinds' "Index" folder under the record id, through the kernel's
// derived-data thread started with the ids of the saved store.
class IDXRatesFromHistory : public IDXKernel {
protected:
    void SetUp() override {
        IDXKernel::SetUp();
        // The trade date is a global that outlives the test. It is saved here and put back in
        // TearDown, so that the dates set by the cases do not reach other tests.
        m_lSavedTradeDate = g_lTradeDate.load();
    }
    void TearDown() override {
        g_lTradeDate = m_lSavedTradeDate;
        IDXKernel::TearDown();
    }
    struct T_Bar {
        int iYear, iMonth, iLastDay;  // the bar's last trading day
        uint32_t uClose;
    };
    void vWritePeriods(const char* pszKind, const std::vector<T_Bar>& v) {
        his_test::C_Bytes b;
        // The second number is the size of one bar: three 16-bit days and five 32-bit values make
        // 6 + 20 = 26. The third is the number of bars and must agree with the loop.
        b.u32(8).u32(26).u32(static_cast<uint32_t>(v.size()));
        for (const T_Bar& t : v) {
            const int16_t sLast = static_cast<int16_t>(KIV::iDayOfDate(t.iYear, t.iMonth, t.iLastDay));
            b.i16(sLast).i16(static_cast<int16_t>(sLast - 4)).i16(static_cast<int16_t>(sLast + 1));
            // Four of the values are the close, so the expected rates do not depend on opening,
            // highest or lowest prices.
            b.u32(t.uClose).u32(t.uClose).u32(t.uClose).u32(t.uClose).u32(0);
        }
        vWrite(std::string("HIS/") + pszKind + "/Index/M_010300", b.str());
    }
    int32_t m_lSavedTradeDate = 0;
};

TEST_F(IDXRatesFromHistory, FourRatesAgainstTheBarsOfTheIndexFiles) {
    // Closes in hundredths, as the records carry the index.
    vWritePeriods("WEEK", {{2024, 5, 31, 50000}, {2024, 6, 7, 55000}, {2024, 6, 11, 60000}});
    // Only week and month files exist. The quarter and the year are formed from the month bars,
    // which is why these reach back to December 2023.
    vWritePeriods("MONTH", {{2023, 12, 29, 5000}, {2024, 1, 31, 10000}, {2024, 2, 29, 20000}, {2024, 3, 29, 30000},
                            {2024, 4, 30, 40000}, {2024, 5, 31, 50000}, {2024, 6, 11, 60000}});
    // A first run stores the record and saves the store; the next start
    // hands its ids to the derived-data thread.
    rStart();
    vSend(vRecord(1, "M_010300", {{7, 66000}}));
    m_pKernel->pGetEntity()->vRoutine();
    // The first kernel has saved its store on its first pass and is ended before the second start
    // reads it.
    m_pKernel.reset();
    // The loop below waits until the history thread has read the bars. Without bars a rate reads
    // 0, and the cases would fail by chance.
    C_IDXKernelEntity& e = rStart();
    while (!e.rHisData().bIsReady()) std::this_thread::yield();

    // For 12 June the price 66000 stands against 55000 for the week (20), 50000 for the month
    // (32), the March close 30000 for the quarter (120) and the December close 5000 for the year
    // (1220). In January 2025 the four use the newest close, 60000, which gives 10.
    const struct {
        const char* pszCase;
        int iYear, iMonth, iDay;  // the trade date
        int32_t iPrice;           // -1: the record holds no price
        double dWeek, dMonth, dQuarter, dYear;
    } kCases[] = {
        // Wednesday 12 June: every newest bar is this period's, so the
        // price goes against the close before it.
        {"in every newest period", 2024, 6, 12, 66000, 20.0, 32.0, 120.0, 1220.0},
        // Tuesday 2 July: week and month are new periods (against the
        // newest close); July still groups with April to June, so the
        // quarter goes against the first quarter, as the stock fields count.
        {"after the newest week and month", 2024, 7, 2, 66000, 10.0, 10.0, 120.0, 1220.0},
        {"January of the next year", 2025, 1, 7, 66000, 10.0, 10.0, 10.0, 10.0},
        // Price 0: the newest close against the one before, whatever the date.
        {"price 0", 2024, 6, 12, 0, 100.0 / 11.0, 20.0, 100.0, 1100.0},
    };
    const char* const kItems[] = {"週幅", "月幅", "季幅", "年幅"};
    N_ApKernel::C_CurStatusStructInfo& rLayout = *m_pKernel->pGetCurStatusStructInfo();
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.pszCase);
        // Type 2 stores a value as it comes, so the price 0 of the last case really replaces
        // 66000.
        vSend(vRecord(2, "M_010300", {{7, c.iPrice}}));
        e.vRoutine();
        // The date is set straight into the global after the pass, as day number times 86400 plus
        // 18000 seconds, so one kernel can serve the four dates.
        g_lTradeDate = KIV::iDayOfDate(c.iYear, c.iMonth, c.iDay) * 86400 + 18000;
        std::unique_ptr<N_ApKernel::T_Data> d(m_pKernel->pNewCurStatusData(tIndexKey(0x1000)));
        ASSERT_TRUE(d);
        const double aWant[4] = {c.dWeek, c.dMonth, c.dQuarter, c.dYear};
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(rLayout.pGetItem(rLayout.iGetIndexByName(kItems[i]))->dGetDouble(d.get()), aWant[i], 1e-9)
                << kItems[i];
    }
}

TEST(IDXRates, RateAgainstTheCloseOfTheRightPeriod) {
    // Price 0 and no price at all take the same way: 1000 against 800 gives 25. In the last two
    // cases a close of 0 gives the rate 0, even where it is not the divisor: with c0 at 0 the
    // price would make 37.5 against 800.
    const struct {
        int32_t iPrice;
        bool bHasPrice;
        double c0, c1;
        bool bCurrent;
        double dRate;
    } kCases[] = {
        {1100, true, 1000, 800, true, 37.5},     // bar 0 is this period: against close1
        {1100, true, 1000, 800, false, 10.0},    // bar 0 is an earlier one: against close0
        {0, true, 1000, 800, true, 25.0},        // price 0: close1 to close0
        {0, false, 1000, 800, false, 25.0},
        {1100, true, 0, 800, true, 0.0},
        {1100, true, 1000, 0, true, 0.0},
    };
    for (const auto& c : kCases)
        EXPECT_DOUBLE_EQ(C_IDXCurStructInfo::dRate(c.iPrice, c.bHasPrice, c.c0, c.c1, c.bCurrent), c.dRate)
            << c.iPrice << " " << c.bCurrent;
}

}  // namespace
