// The world-index and exchange-rate kernels: the channel pump's status
// records, the record layout and refill request, the kernel slots, the
// status file and the notices.
#include "GlobalKernelFixture.h"

#include "foundation/DataSetCell.h"
#include "foundation/DataSetRow.h"
#include "foundation/DataSetTable.h"
#include "foundation/DataSetTableBody.h"
#include "kernel/CurStatusStructInfo.h"
#include "markets/index/InternalCurStructInfo.h"
#include "support/MappingFixture.h"

#include <filesystem>

using namespace N_ApKernel::N_Kernel;
using N_System::N_Channel::C_Channel;

namespace {

// Both listeners belong to the fixture, so they stay open when a test destroys m_pKernel and
// starts another. Notices wait in them until vDrain takes them, which is why several tests drain
// once before the step they want to measure.
class InternationalKernel : public C_GlobalKernelFixture<C_InternationalKernel> {
protected:
    void SetUp() override {
        C_GlobalKernelFixture::SetUp();
        vStart();
        m_oCur.iOpenListener("GF_國際指數_CurStatusNotify");
        m_oTick.iOpenListener("GF_國際指數_Tick_Notify");
    }
    C_Channel m_oCur, m_oTick;
};

TEST_F(InternationalKernel, StatusRecordOfANewIdMakesAnAliveRecordAndANoticeOfTheHeader) {
    const T_Bytes v = oMessage(2, 0x630, "DJI", {tInt(7, 4200000), tInt(45, 20260316), {1, oText("道瓊")}});
    vSend(v);
    vPass();
    // The assertion on p has to be fatal, because the lines after it go through the pointer.
    C_DyCurStatusPtr p = oRecord("DJI");
    ASSERT_TRUE(p);
    EXPECT_TRUE(p->bAlive());
    EXPECT_EQ(iValue("DJI", 7), 4200000);
    EXPECT_EQ(p->byUpdateCounter(), 1);
    const std::vector<T_Bytes> vNotices = vDrain(m_oCur);
    ASSERT_EQ(vNotices.size(), 1u);
    // The notice is the first 8 bytes of the packet: 1 for the type, 2 for the table (low byte
    // first), "DJI", its NUL and the one-byte count. The values are left out, so a receiver has to
    // read them from the record.
    EXPECT_EQ(vNotices[0], T_Bytes(v.begin(), v.begin() + 3 + 5)) << "type, table, ID, NUL, count byte";
}

// The expectations fall into three groups: the same date applies and clears nothing, a different
// accepted date applies and clears, and a refused date does neither.
struct T_DateCase {
    const char* pszName;
    int32_t iDate;
    bool bApplied;     // notice sent, counter stepped
    bool bOthersKept;  // the value of field 9 from the first packet
};

class InternationalTradeDate : public InternationalKernel, public ::testing::WithParamInterface<T_DateCase> {};

// With the next day, field 9 (777 from the first packet) is gone and reads -1, while 200 and 300
// from the second packet are both there. With a refused date the packet ends at field 45: the 200
// stored before it stays, the 300 after it is never reached, and 777 survives.
TEST_P(InternationalTradeDate, ChangeClearsFirstAndKeepsThePacketsOwnValues) {
    const T_DateCase& c = GetParam();
    vSend(oMessage(1, 0x630, "N225", {tInt(45, 20260316), tInt(9, 777), tInt(7, 100)}));
    vPass();
    // Taken before the second packet so that the check at the end is relative. The clear must not
    // restart this counter, or a reader comparing counters could miss the new date.
    const uint8_t byDateCounter = oRecord("N225")->oGetValueIfKnown(45)->byChangeCounter();
    // Removes the first packet's notice; otherwise the count below would be one too high in every
    // case.
    vDrain(m_oCur);
    // Field 7 comes before the date in the packet, field 5 after it.
    vSend(oMessage(1, 0x630, "N225", {tInt(7, 200), tInt(45, c.iDate), tInt(5, 300)}));
    vPass();
    EXPECT_EQ(vDrain(m_oCur).size(), c.bApplied ? 1u : 0u);
    EXPECT_EQ(oRecord("N225")->byUpdateCounter(), c.bApplied ? 2 : 1);
    EXPECT_EQ(iValue("N225", 7), 200) << "stored before the date, kept in every case";
    EXPECT_EQ(iValue("N225", 5), c.bApplied ? 300 : -1);
    EXPECT_EQ(iValue("N225", 9), c.bOthersKept ? 777 : -1);
    if (c.bApplied) {
        // The sum is an int, so the cast brings it back to a byte and lets 255 be followed by 0,
        // as in the counter itself.
        EXPECT_EQ(oRecord("N225")->oGetValueIfKnown(45)->byChangeCounter(), static_cast<uint8_t>(byDateCounter + 1))
            << "the date's counter goes on";
    }
}

// 19690101 lies before the stored 20260316 and still clears, so what matters is that the date
// differs, not that it is later. The two refused dates lie on either side of the accepted range.
INSTANTIATE_TEST_SUITE_P(
    Dates, InternationalTradeDate,
    ::testing::Values(T_DateCase{"SameDay", 20260316, true, true}, T_DateCase{"NextDay", 20260317, true, false},
                      T_DateCase{"FirstDate", 19690101, true, false},
                      T_DateCase{"DayBeforeTheFirst", 19681231, false, true},
                      T_DateCase{"AfterTheLast", 20390101, false, true}),
    [](const auto& i) { return std::string(i.param.pszName); });

// Field 53 at 0 leaves the record in the store but takes it out of iCountValid, which drops to 0
// because HSI is the sole record. A later nonzero state brings the same record back to life.
TEST_F(InternationalKernel, TradingStateZeroClearsTheAliveFlagAndALaterOneSetsIt) {
    vSend(oMessage(1, 0x630, "HSI", {tInt(53, 0)}));
    vPass();
    EXPECT_FALSE(oRecord("HSI")->bAlive());
    EXPECT_EQ(rEntity().rDy().iCountValid(), 0);
    vSend(oMessage(1, 0x630, "HSI", {tInt(53, 2)}));
    vPass();
    EXPECT_TRUE(oRecord("HSI")->bAlive());
}

// Both packets carry field 48, but the first is of type 1 and the second of type 2, so the single
// notice must hold 7 and not 5.
TEST_F(InternationalKernel, TradeCountOfARealtimeStatusSendsATickSizeNotice) {
    vSend(oMessage(1, 0x630, "HSI", {tInt(45, 20260316), tInt(48, 5)}));
    vSend(oMessage(2, 0x630, "HSI", {tInt(48, 7)}));
    // Only the pump runs: the queue would take the notices.
    rEntity().rPump().vProcess();
    const std::vector<T_Bytes> v = vDrain(m_oTick);
    ASSERT_EQ(v.size(), 1u) << "type 1 builds none";
    T_DyPacketRecord r;
    ASSERT_TRUE(r.bParse(v[0].data(), static_cast<int32_t>(v[0].size())));
    EXPECT_EQ(r.iGetFlag(), 11);
    EXPECT_EQ(r.iGetId(), 0x630);
    EXPECT_EQ(r.sGetKeyText(), "HSI");
    C_DyValueHolder o;
    // The second packet has no date. The notice gets 20260316 from the record, where the first
    // packet left it.
    ASSERT_TRUE(r.bGetValue(45, o));
    EXPECT_EQ(o.iGetInt32(), 20260316);
    ASSERT_TRUE(r.bGetValue(48, o));
    EXPECT_EQ(o.iGetInt32(), 7);
}

// A count too large for one byte takes two, with the top bit of the first as the mark: 261 is
// 0x105, so the high part 1 becomes 0x81 and the low byte 0x05 follows. They stand at 7 and 8,
// after 3 header bytes, "BIG" and its NUL.
TEST_F(InternationalKernel, TwoByteCountAnnouncesItsValues) {
    std::vector<T_Value> v;
    for (int i = 0; i < 261; ++i) v.push_back(tInt(1000 + i, i));
    const T_Bytes m = oMessage(1, 0x630, "BIG", v);
    ASSERT_EQ(m[7], 0x81);
    ASSERT_EQ(m[8], 0x05);
    vSend(m);
    vPass();
    EXPECT_EQ(oRecord("BIG")->uFieldCount(), 261u);
    // The last value has id 1000 + 260, so finding it shows that the walk went through the whole
    // count and not just its low byte.
    EXPECT_EQ(iValue("BIG", 1260), 260);
}

// A packet whose steps leave the message, or stop on a value of no size,
// fails where it breaks: what came before stays, nothing is announced.
TEST_F(InternationalKernel, DamagedStatusRecordsFailWithoutReadingPastThem) {
    // A good packet first, so that the record exists with field 7 at 5 and has an update counter
    // to compare with.
    const T_Bytes good = oMessage(1, 0x630, "DAX", {tInt(7, 5)});
    vSend(good);
    vPass();
    vDrain(m_oCur);
    struct T_Case {
        const char* psz;
        T_Bytes v;
    };
    // Field 7 is whole; the last byte of field 9 is missing, so its value would end one byte after
    // the message.
    T_Bytes cut = oMessage(1, 0x630, "DAX", {tInt(7, 6), tInt(9, 70000)});
    cut.pop_back();
    T_Bytes idCut = oMessage(1, 0x630, "DAX", {tInt(7, 7)});
    // Index 7 is the count byte, after 3 header bytes, "DAX" and its NUL.
    idCut[7] = 2;  // a second value announced, its id missing
    T_Bytes noSize = oMessage(1, 0x630, "DAX", {tInt(7, 8), {9, {0x60, 0x01}}});
    // The first count byte has its top bit set and so promises a second one, but the message ends
    // there.
    T_Bytes countCut = {1, 0x30, 0x06, 'D', 'A', 'X', 0, 0x81};
    const std::vector<T_Case> vCases = {{"value running past", cut}, {"id missing", idCut},
                                        {"value of no size", noSize}, {"count cut", countCut}};
    for (const T_Case& c : vCases) {
        SCOPED_TRACE(c.psz);
        const uint8_t byBefore = oRecord("DAX")->byUpdateCounter();
        // Called directly instead of through vSend and vPass, because the test needs the return
        // value of each message.
        EXPECT_FALSE(rEntity().rPump().bProcessMessage(c.v.data(), static_cast<int32_t>(c.v.size())));
        EXPECT_EQ(oRecord("DAX")->byUpdateCounter(), byBefore);
        EXPECT_TRUE(vDrain(m_oCur).empty());
    }
    // Field 7 went from 5 to 6, 7 and 8 with the first three damaged packets. The fourth breaks at
    // its count and stores nothing, so 8 remains.
    EXPECT_EQ(iValue("DAX", 7), 8) << "the values before each fault were stored";
    EXPECT_EQ(iValue("DAX", 9), -1);
}

// Types 3 and 4 are forwarded byte for byte in the order they came, even with a trade count of 0.
// The type 2 packet for table 0x400 leaves neither a record nor a notice in this kernel.
TEST_F(InternationalKernel, OtherTablesAreDroppedAndTicksPassUnchanged) {
    vSend(oMessage(2, 0x400, "USD", {tInt(7, 1)}));
    const T_Bytes tick = oMessage(3, 0x630, "DJI", {tInt(48, 0)});
    const T_Bytes backFill = oMessage(4, 0x630, "DJI", {tInt(48, 1)});
    vSend(tick);
    vSend(backFill);
    rEntity().rPump().vProcess();
    EXPECT_FALSE(oRecord("USD"));
    EXPECT_EQ(vDrain(m_oTick), (std::vector<T_Bytes>{tick, backFill}));
}

// ---- the layout and its refill --------------------------------------

TEST(InternationalLayout, NamesTheRegistryFieldsAndGrowsOnDemand) {
    C_InternalCurStructInfo t;
    EXPECT_EQ(t.iGetItemCount(), 19);
    EXPECT_EQ(t.iGetIndexByName("輸入碼"), 2);
    EXPECT_EQ(t.iGetIndexByName("代碼"), 2);
    EXPECT_EQ(t.pGetItemByName("輸入碼"), t.pGetItemByName("代碼"));
    EXPECT_EQ(t.pGetItemById(16), nullptr) << "no item before its name was asked for";
    EXPECT_EQ(t.iGetIndexByName("委買價一"), 16);
    EXPECT_EQ(t.iGetItemCount(), 20);
    EXPECT_EQ(t.pGetItemById(16), t.pGetItemByName("委買價一"));
    EXPECT_EQ(t.pGetItemById(2), t.pGetItemByName("輸入碼"));
    EXPECT_EQ(t.iGetIndexByName("委買價一"), 16);
    EXPECT_EQ(t.iGetItemCount(), 20);
    EXPECT_LT(t.iGetIndexByName("沒有這欄"), 0) << "an unknown name names no field";
    EXPECT_EQ(t.iGetItemCount(), 20);
}

TEST_F(InternationalKernel, ItemsReadNumbersTextsAndChanges) {
    // After the leading byte come five value bytes, lowest first, so the final 1 counts 256^4.
    T_Bytes wide = {0x04, 0x00, 0x00, 0x00, 0x00, 0x01};  // 2^32
    vSend(oMessage(1, 0x630, "SPX", {{7, oDecimal(250, 2)}, {9, wide}, {1, oText("標普")}}));
    vPass();
    // The raw pointer returned here is owned by the caller.
    std::unique_ptr<N_ApKernel::T_Data> d(m_pKernel->pNewCurStatusData(T_NameID{0x630, "SPX"}));
    ASSERT_TRUE(d);
    N_ApKernel::C_CurStatusStructInfo& r = *m_pKernel->pGetCurStatusStructInfo();
    N_ApKernel::T_CurStatusStructItem* pLast = r.pGetItemByName("成交價");
    N_ApKernel::T_CurStatusStructItem* pTotal = r.pGetItemByName("總成交量");
    EXPECT_DOUBLE_EQ(pLast->dGetDouble(d.get()), 2.5);
    // The 32-bit reading ignores the decimals: 250 with 2 decimals is 2.5 as a double but 250
    // here. A value too wide for it is held at the largest int32 instead of being cut to its low
    // bits, which for 2^32 would give 0.
    EXPECT_EQ(pLast->iGetInt32(d.get()), 250);
    EXPECT_EQ(pTotal->iGetInt32(d.get()), 2147483647) << "wider than 32 bits";
    EXPECT_EQ(pTotal->llGetInt64(d.get()), 4294967296LL);
    EXPECT_DOUBLE_EQ(pTotal->dGetDouble(d.get()), 4294967296.0);
    EXPECT_EQ(r.pGetItemByName("名稱")->sGetString(d.get(), "-"), "標普");
    // No packet brought this field, so the caller's default text comes back.
    EXPECT_EQ(r.pGetItemByName("最高價")->sGetString(d.get(), "-"), "-");

    C_DataSetTable tSnapshot;
    r.vFillSnapshot(&tSnapshot, d.get());
    EXPECT_FALSE(pLast->bUpdateColumn(d.get(), &tSnapshot));
    vSend(oMessage(1, 0x630, "SPX", {tInt(7, 260)}));
    vPass();
    // d was made before this packet and still shows the change, since it reads the live record.
    // Reporting the change also brings the snapshot up to date, so the next call returns false
    // until the value changes again.
    EXPECT_TRUE(pLast->bUpdateColumn(d.get(), &tSnapshot)) << "once after a change";
    EXPECT_FALSE(pLast->bUpdateColumn(d.get(), &tSnapshot));

    // Data without a record must still be readable: numbers give 0 and texts give the default.
    T_InternationalCurStatusData tGone(C_DyCurStatusPtr(), nullptr);
    EXPECT_EQ(pLast->iGetInt32(&tGone), 0);
    EXPECT_EQ(pLast->dGetDouble(&tGone), 0.0);
    EXPECT_EQ(pLast->sGetString(&tGone, "x"), "x");
}

// Returns the request bytes of the first row, or nothing if no row was made, so the tests can
// compare whole packets. It also checks that the length column agrees with the size of the binary
// cell.
T_Bytes vRefill(N_ApKernel::C_CurStatusStructInfo& r, const char* pszCode) {
    C_DataSetTable t;
    r.vMakeRefillRequest(pszCode, t);
    if (!t.pBody() || t.pBody()->iRowCount() == 0) return {};
    C_DataSetRow row = t.tBegin();
    int iSize = 0;
    const uint8_t* p = row.tGetCell("補CurrentStatus封包結構").pGetBinary(iSize);
    EXPECT_EQ(row.tGetCell("封包長度").lGetInt32(), iSize);
    return T_Bytes(p, p + iSize);
}

// Bytes 2 and 3 are the table, low byte first: 0x30 0x06 for 0x630 and 0x00 0x04 for 0x400. The ID
// starts at byte 6, stops at the comma and ends with a NUL, so 40 letters make 6 + 40 + 1 = 47
// bytes. An ID of 41 is refused, not shortened.
TEST(InternationalLayout, RefillRequestAsksForTheFirstIdOfTheText) {
    C_InternalCurStructInfo tIntl;
    EXPECT_EQ(vRefill(tIntl, "ABCD,EFG"), (T_Bytes{0x38, 0x43, 0x30, 0x06, 0x00, 0x00, 0x41, 0x42, 0x43, 0x44, 0x00}));
    C_GlobalForeignCurStructInfo tFx;
    EXPECT_EQ(vRefill(tFx, "USD"), (T_Bytes{0x38, 0x43, 0x00, 0x04, 0x00, 0x00, 'U', 'S', 'D', 0x00}));
    EXPECT_TRUE(vRefill(tIntl, "").empty());
    EXPECT_EQ(vRefill(tIntl, std::string(40, 'A').c_str()).size(), 47u);
    EXPECT_TRUE(vRefill(tIntl, std::string(41, 'A').c_str()).empty()) << "longer than a tick key holds";
    C_DataSetTable t;
    EXPECT_TRUE(tIntl.bMakeRefillRequest("SPX", t));
    EXPECT_FALSE(tIntl.bMakeRefillRequest("", t)) << "no ID, no request";
    EXPECT_FALSE(tIntl.bMakeRefillRequest(std::string(41, 'A').c_str(), t));
}

// ---- the kernel slots -------------------------------------------------

TEST_F(InternationalKernel, RecordSlotsAnswerByTableAndId) {
    EXPECT_TRUE(m_pKernel->bHasCommodity(T_NameID{0x630, "ANY"})) << "even without a record";
    EXPECT_FALSE(m_pKernel->bHasCommodity(T_NameID{0x400, "ANY"}));
    EXPECT_FALSE(m_pKernel->bHasCommodity(T_NameID{0x630, ""}));
    EXPECT_EQ(m_pKernel->pNewCurStatusData(T_NameID{0x630, "NONE"}), nullptr);
    const T_NameID t = m_pKernel->GetNameIDByText("輸入碼", "ABC");
    EXPECT_EQ(t.iID, 0x630);
    EXPECT_EQ(t.sName, "ABC");
    EXPECT_EQ(m_pKernel->GetNameIDByText("代碼", "X").sName, "X");
    EXPECT_TRUE(m_pKernel->GetNameIDByText("名稱", "ABC").sName.empty());
    EXPECT_EQ(m_pKernel->GetNameIDByText("名稱", "ABC").iID, 0);
}

std::vector<std::string> vNames(const std::vector<T_NameID>& v) {
    std::vector<std::string> s;
    for (const T_NameID& t : v) s.push_back(t.sName);
    return s;
}

class GlobalForeignExchangeKernel : public C_GlobalKernelFixture<C_GlobalForeignExchangeKernel> {
protected:
    void SetUp() override {
        C_GlobalKernelFixture::SetUp();
        vStart();
    }
};

TEST_F(GlobalForeignExchangeKernel, TeardownWritesTheStatusFileInEveryMode) {
    for (const char* pszMode : {"唯讀", "其他"}) {
        SCOPED_TRACE(pszMode);
        m_pKernel.reset();
        // The removal has to follow the reset, because the kernel being destroyed writes this file
        // too. In the other order the old file would satisfy the check below, whatever the mode
        // under test did.
        std::filesystem::remove(sAt("GFE_Cur.dat"));
        vStart(pszMode);
        vSend(oMessage(1, 0x400, "USD", {tInt(7, 3050)}));
        vPass();
        m_pKernel.reset();
        ASSERT_TRUE(bExists("GFE_Cur.dat"));
        vStart("唯讀");
        EXPECT_EQ(iValue("USD", 7), 3050);
    }
}

TEST_F(GlobalForeignExchangeKernel, AnyTableNamesARecordAndTheListKeepsStoreOrderWhateverMappingSays) {
    C_DataSet tSet;
    vAddStringTable(tSet, "國際指數畫面順序表", {"SYMBOL_ID"}, {{"USD"}});
    vWriteMappingFile(sAt("Mapping.TBL"), tSet);
    // The kernel is made anew with the file already in place, so a mapping order, if it were
    // followed, would show in the list.
    m_pKernel.reset();
    vStart();
    EXPECT_TRUE(m_pKernel->bHasCommodity(T_NameID{0x630, "EUR"}));
    EXPECT_FALSE(m_pKernel->bHasCommodity(T_NameID{0x400, ""}));
    EXPECT_EQ(m_pKernel->GetNameIDByText("代碼", "EUR").iID, 0x400);
    // Sent in an order that is neither the expected one nor sorted, so the list cannot pass by
    // following arrival.
    for (const char* psz : {"USD", "EUR", "JPY"}) vSend(oMessage(1, 0x400, psz, {tInt(7, 1)}));
    vPass();
    std::vector<T_NameID> v;
    m_pKernel->vGetAllNameIDs(v, nullptr, nullptr);
    EXPECT_EQ(vNames(v), (std::vector<std::string>{"EUR", "JPY", "USD"})) << "the store's order, by ID";
    EXPECT_EQ(v[0].iID, 0x400);
}

TEST_F(InternationalKernel, ListFollowsMappingTableOrderOrStoreOrder) {
    for (const char* psz : {"A", "B", "C"}) vSend(oMessage(1, 0x630, psz, {tInt(7, 1)}));
    vPass();
    std::vector<T_NameID> v;
    m_pKernel->vGetAllNameIDs(v, nullptr, nullptr);
    EXPECT_EQ(vNames(v), (std::vector<std::string>{"A", "B", "C"})) << "no Mapping.TBL: store order";

    C_DataSet tSet;
    // Z has no record and C is not in the table; both drop out, leaving B and A in the table's
    // order.
    vAddStringTable(tSet, "國際指數畫面順序表", {"SYMBOL_ID"}, {{"B"}, {"Z"}, {"A"}});
    vWriteMappingFile(sAt("Mapping.TBL"), tSet);
    C_InternationalKernel k;  // Mapping.TBL is read when the kernel is made
    ASSERT_TRUE(k.pGetEntity()->bInitial("唯讀"));
    for (const char* psz : {"A", "B", "C"}) {
        const T_Bytes m = oMessage(1, 0x630, psz, {tInt(7, 1)});
        // The fixture's kernel still exists, so the packets are handed straight to the pump of k.
        k.pGetEntity()->rPump().bProcessMessage(m.data(), static_cast<int32_t>(m.size()));
    }
    v.clear();
    k.vGetAllNameIDs(v, nullptr, nullptr);
    EXPECT_EQ(vNames(v), (std::vector<std::string>{"B", "A"}));
}

TEST_F(InternationalKernel, ClientLoginsSaveOncePerThirtySeconds) {
    vSend(oMessage(1, 0x630, "DJI", {tInt(7, 1)}));
    vPass();
    C_Channel oLogin;
    oLogin.iOpenBroadcaster("Client登入");
    // Each call removes the file first, so finding it afterwards means that this very login saved
    // it.
    auto bSavedAt = [&](uint32_t dwTick) {
        std::filesystem::remove(sAt("GBF_Cur.dat"));
        m_clock.m_dwTick = dwTick;
        oLogin.iSend("Client登入", 11);
        vPass();
        return bExists("GBF_Cur.dat");
    };
    EXPECT_TRUE(bSavedAt(1000)) << "the first login always saves";
    EXPECT_FALSE(bSavedAt(11000));
    // 32000 is 31 seconds after the save at 1000 but only 21 after the login at 11000, so the wait
    // runs from the last save and a refused login does not extend it.
    EXPECT_TRUE(bSavedAt(32000));
    oLogin.iSend("Client", 7);
    // 58 seconds after the last save, so the interval cannot be what holds this one back; the text
    // alone decides.
    m_clock.m_dwTick = 90000;
    std::filesystem::remove(sAt("GBF_Cur.dat"));
    vPass();
    EXPECT_FALSE(bExists("GBF_Cur.dat")) << "another text is no login";
}

TEST_F(InternationalKernel, StatusFileComesBackAtTheNextStart) {
    vSend(oMessage(1, 0x630, "DJI", {tInt(7, 123), {1, oText("道瓊")}}));
    vPass();
    m_pKernel.reset();
    ASSERT_TRUE(bExists("GBF_Cur.dat"));
    // Set up before the start, because the line is logged while the kernel loads the file.
    C_TraceCapture trace;
    vStart("唯讀");
    EXPECT_EQ(iValue("DJI", 7), 123);
    EXPECT_TRUE(trace.bHasLineStarting("◢AllAliveSymbol◣[1][1]"));
}

TEST_F(InternationalKernel, DamagedStatusFileIsLoggedAndTheKernelStartsEmpty) {
    m_pKernel.reset();
    // Written after the reset, since the old kernel's teardown would otherwise replace the damaged
    // content with a good file.
    vWrite("GBF_Cur.dat", "tb\x05garbage");
    C_TraceCapture trace;
    vStart();
    EXPECT_TRUE(trace.bHasLineStarting("GBKernel Load CurrentStatus fail [GBF_Cur.dat]"));
    EXPECT_EQ(rEntity().rDy().iSize(), 0);
}

// A node that saves nothing while it runs still writes the status file
// when it goes: the next start shows what it last received.
TEST_F(InternationalKernel, TeardownWritesTheStatusFileInEveryMode) {
    for (const char* pszMode : {"唯讀", "其他", "讀寫"}) {
        SCOPED_TRACE(pszMode);
        m_pKernel.reset();
        std::filesystem::remove(sAt("GBF_Cur.dat"));
        vStart(pszMode);
        vSend(oMessage(1, 0x630, "DJI", {tInt(7, 1)}));
        vPass();
        // A client login could save during the run, but none is sent here, so a file at this point
        // would come from somewhere else.
        EXPECT_EQ(bExists("GBF_Cur.dat"), false) << "nothing is saved while the kernel runs";
        // A second value, so that reading back 456 shows the teardown saved the latest state and
        // not the first.
        vSend(oMessage(1, 0x630, "DJI", {tInt(7, 456)}));
        vPass();
        m_pKernel.reset();
        ASSERT_TRUE(bExists("GBF_Cur.dat"));
        vStart("唯讀");
        EXPECT_EQ(iValue("DJI", 7), 456);
    }
}

// A single pass takes all three messages and answers each one, without merging them. The 20 bytes
// are the 19 letters of the name and its NUL.
TEST_F(InternationalKernel, ChangedFilesSendOneReloadNoticeEach) {
    C_Channel oChanged, oReload;
    oChanged.iOpenBroadcaster("與TS連線後異動的檔案");
    oReload.iOpenListener("需要重新Reload的Kernel");
    for (const char* psz : {"A.DAT", "B.DAT", "C.DAT"}) oChanged.iSend(psz, 6);
    vPass();
    const std::vector<T_Bytes> v = vDrain(oReload);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[0].size(), 20u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v[0].data())), "InternationalKernel");
}

// Here a pass takes one message and leaves the others queued, so three changes need three passes
// and the fourth finds nothing. The size is 27 letters and the NUL.
TEST_F(GlobalForeignExchangeKernel, ChangedFilesSendOneReloadNoticeAPass) {
    C_Channel oChanged, oReload;
    oChanged.iOpenBroadcaster("與TS連線後異動的檔案");
    oReload.iOpenListener("需要重新Reload的Kernel");
    for (const char* psz : {"A.DAT", "B.DAT", "C.DAT"}) oChanged.iSend(psz, 6);
    for (int i = 0; i < 3; ++i) {
        vPass();
        const std::vector<T_Bytes> v = vDrain(oReload);
        ASSERT_EQ(v.size(), 1u);
        EXPECT_EQ(v[0].size(), 28u);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(v[0].data())), "GlobalForeignExchangeKernel");
    }
    vPass();
    EXPECT_TRUE(vDrain(oReload).empty());
}

struct T_ClearCase {
    const char* pszMode;
    const char* pszText;
    bool bClears;
};

TEST_F(InternationalKernel, ManualClearOutsideModeTwoEndsTheDayOfEveryRecord) {
    C_Channel oReload;
    oReload.iOpenListener("需要重新Reload的Kernel");
    // Both conditions must hold: the full manual text, and a mode other than the second. The first
    // two cases each break one of them.
    const T_ClearCase kCases[] = {{"讀寫", "清盤", false}, {"其他", "手動清盤", false}, {"讀寫", "手動清盤", true},
                                  {"唯讀", "手動清盤", true}};
    for (const T_ClearCase& c : kCases) {
        SCOPED_TRACE(std::string(c.pszMode) + c.pszText);
        m_pKernel.reset();
        vStart(c.pszMode);
        vSend(oMessage(1, 0x630, "DJI", {tInt(7, 1)}));
        vPass();
        // Discards notices from the restart and the packet, so that what follows comes from the
        // clear alone.
        vDrain(oReload);
        m_pKernel->vReceiveClearMessage(c.pszText);
        // The packet above made the record alive in this round, so a false here is the work of the
        // clear and not left over from an earlier case.
        EXPECT_EQ(oRecord("DJI")->bAlive(), !c.bClears);
        EXPECT_EQ(iValue("DJI", 7), 1) << "the values stay";
        const std::vector<T_Bytes> v = vDrain(oReload);
        ASSERT_EQ(v.size(), c.bClears ? 1u : 0u);
        if (c.bClears) {
            EXPECT_EQ(v[0].size(), 24u);
        }
    }
}

// No packet was sent, so the notice does not depend on there being records to clear. Its 17 bytes
// are 12 letters, two characters of two bytes each and the NUL.
TEST_F(GlobalForeignExchangeKernel, ManualClearSendsItsOwnNotice) {
    C_Channel oReload;
    oReload.iOpenListener("需要重新Reload的Kernel");
    m_pKernel->vReceiveClearMessage("手動清盤");
    const std::vector<T_Bytes> v = vDrain(oReload);
    ASSERT_EQ(v.size(), 1u);
    EXPECT_EQ(v[0].size(), 17u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(v[0].data())), "DUroExchange清盤");
}

}  // namespace
