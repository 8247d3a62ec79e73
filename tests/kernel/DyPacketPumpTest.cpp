/*
 * Feeds serialized records to the packet pump and checks both results: the fields stored in the
 * commodity table and the messages forwarded on two channels. The record kind decides whether
 * values are merged, replaced, filtered or only passed on, and the record id decides whether the
 * pump accepts the record at all. Listeners must be open before a record is processed, and
 * draining them empties them, so each check sees only what arrived since the last drain.
 */
#include "kernel/DyCommodityTable.h"
#include "kernel/DyPacketPump.h"
#include "kernel/DyPacketRecord.h"

#include "foundation/Channel.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using N_System::N_Channel::C_Channel;
using T_Bytes = std::vector<uint8_t>;

T_Bytes aRecord(int32_t iKind, int32_t iId, const char* pszKey, std::vector<std::pair<int32_t, int32_t>> vValues) {
    T_DyPacketRecord r;
    r.bSetTextKey(iKind, iId, pszKey);
    for (auto [id, v] : vValues) r.bAddValue(id, v);
    // The pointer leads into the local record, so the bytes are copied out before it is destroyed.
    // Serializing comes first and the length is read afterwards.
    const uint8_t* p = r.pSerialize();
    return T_Bytes(p, p + r.iGetSerializedLength());
}

std::vector<T_Bytes> vDrain(C_Channel& c) {
    std::vector<T_Bytes> v;
    while (c.bHasMessage()) {
        // The message is copied before vPopFront drops it from the channel.
        v.emplace_back(c.pFrontData(), c.pFrontData() + c.iFrontSize());
        c.vPopFront();
    }
    return v;
}

class DyPacketPump : public ::testing::Test {
protected:
    DyPacketPump() {
        m_oPump.vOpenForwardChannels("PumpTestA", "PumpTestB");
        m_oA.iOpenListener("PumpTestA");
        m_oB.iOpenListener("PumpTestB");
    }
    int32_t iField(const char* pszKey, int32_t iId) {
        // Gives -1 when the key has no record. oGetValue would create a missing field, so tests of
        // absence use bHasField instead.
        C_DyCurStatusPtr p = m_oTable.oFind(pszKey);
        return p ? p->oGetValue(iId)->iGetInt32() : -1;
    }
    // The table is declared before the pump because the pump is constructed with a reference to
    // it, and members are built in declaration order.
    C_DyCommodityTable m_oTable;
    C_DyPacketPump m_oPump{m_oTable, "Channel#5F3"};
    C_Channel m_oA, m_oB;
};

TEST_F(DyPacketPump, Kind1KeepsRunningMaximaOfItsGrowingFields) {
    // Field '0' runs 500, 400, 600 and so holds 500, 500, 600. Field 7 has no such rule and drops
    // from 100 to 90.
    const T_Bytes first = aRecord(1, 1523, "IX0001", {{'0', 500}, {7, 100}});
    ASSERT_TRUE(m_oPump.bProcess5F3(first.data(), int32_t(first.size())));
    EXPECT_EQ(iField("IX0001", '0'), 500);
    EXPECT_EQ(m_oTable.oFind("IX0001")->iGetPacketId(), 1523);
    const T_Bytes lower = aRecord(1, 1523, "IX0001", {{'0', 400}, {7, 90}});
    m_oPump.bProcess5F3(lower.data(), int32_t(lower.size()));
    EXPECT_EQ(iField("IX0001", '0'), 500) << "a lower value leaves the stored one";
    EXPECT_EQ(iField("IX0001", 7), 90) << "other fields are replaced";
    const T_Bytes higher = aRecord(1, 1523, "IX0001", {{'0', 600}});
    m_oPump.bProcess5F3(higher.data(), int32_t(higher.size()));
    EXPECT_EQ(iField("IX0001", '0'), 600);
    const T_Bytes kind2 = aRecord(2, 1523, "IX0001", {{'0', 1}});
    m_oPump.bProcess5F3(kind2.data(), int32_t(kind2.size()));
    EXPECT_EQ(iField("IX0001", '0'), 1) << "kind 2 replaces";
    // Each of the four records is forwarded, including the one whose lower value was not stored.
    EXPECT_EQ(vDrain(m_oB).size(), 4u);
    EXPECT_TRUE(vDrain(m_oA).empty());
}

TEST_F(DyPacketPump, Kind3UpdatesItsListedFieldsAndForwardsBothForms) {
    // Field 8 is not on the list for kind 3. It is left out of the table and of the rebuilt record
    // on channel B, while channel A gets the original bytes unchanged.
    const T_Bytes k3 = aRecord(3, 1523, "IX0002", {{7, 10}, {9, 20}, {8, 30}, {'F', 40}});
    ASSERT_TRUE(m_oPump.bProcess5F3(k3.data(), int32_t(k3.size())));
    EXPECT_EQ(iField("IX0002", 7), 10);
    EXPECT_EQ(iField("IX0002", 9), 20);
    EXPECT_EQ(iField("IX0002", 'F'), 40);
    EXPECT_FALSE(m_oTable.oFind("IX0002")->bHasField(8));
    EXPECT_EQ(vDrain(m_oA), std::vector<T_Bytes>{k3});
    EXPECT_EQ(vDrain(m_oB), std::vector<T_Bytes>{aRecord(1, 1523, "IX0002", {{7, 10}, {9, 20}, {'F', 40}})});

    struct T_Case {
        int32_t iKind;
        int32_t iTaken, iLeft;
    };
    // Each pair has one id that its kind takes and a neighbouring one that it ignores. The cases
    // share the record IX0003, so an id expected to be absent must not be one that an earlier case
    // stored.
    for (const T_Case& c : {T_Case{5, 215, 216}, T_Case{5, '<', '='}, T_Case{7, 'G', 'F'}, T_Case{7, 220, 221}}) {
        const T_Bytes a = aRecord(c.iKind, 1523, "IX0003", {{c.iTaken, 1}, {c.iLeft, 2}});
        m_oPump.bProcess5F3(a.data(), int32_t(a.size()));
        EXPECT_TRUE(m_oTable.oFind("IX0003")->bHasField(c.iTaken)) << c.iKind << " " << c.iTaken;
        EXPECT_FALSE(m_oTable.oFind("IX0003")->bHasField(c.iLeft)) << c.iKind << " " << c.iLeft;
    }
    const T_Bytes k4 = aRecord(4, 1523, "IX0004", {{7, 1}});
    EXPECT_TRUE(m_oPump.bProcess5F3(k4.data(), int32_t(k4.size())));
    EXPECT_FALSE(m_oTable.oFind("IX0004")) << "kind 4 is only forwarded";
    vDrain(m_oB);
    // Only the newest message is compared, as channel A has not been drained since the records of
    // the loop above.
    EXPECT_EQ(vDrain(m_oA).back(), k4);
}

TEST_F(DyPacketPump, OtherPacketsChangeNothing) {
    const T_Bytes big(1025, 0x01);
    EXPECT_FALSE(m_oPump.bProcess5F3(big.data(), 1025));
    // This record and the next are well formed and differ from an accepted one only in the id or
    // the kind, so each refusal has a single cause.
    const T_Bytes otherId = aRecord(1, 3, "IX0001", {{7, 1}});
    EXPECT_FALSE(m_oPump.bProcess5F3(otherId.data(), int32_t(otherId.size())));
    const T_Bytes kind9 = aRecord(9, 1523, "IX0001", {{7, 1}});
    EXPECT_FALSE(m_oPump.bProcess5F3(kind9.data(), int32_t(kind9.size())));
    EXPECT_EQ(m_oTable.iSize(), 0);
    EXPECT_TRUE(vDrain(m_oA).empty());
    EXPECT_TRUE(vDrain(m_oB).empty());
}

TEST(DyPacketPump003, StockRecordsAndTheirOrigin) {
    C_DyCommodityTable t;
    C_DyPacketPump pump(t, "Channel#003");
    pump.vOpenForwardChannels("", "Pump003B");
    C_Channel b;
    b.iOpenListener("Pump003B");
    const T_Bytes a = aRecord(1, 3, "2330", {{'0', 5}});
    // The origin is filled even for a record that is not applied: id 1523 is reported below
    // although no record for 2317 appears. The argument may also be left out, as in the second
    // call.
    T_DyPacketOrigin o;
    pump.vProcess003(a.data(), int32_t(a.size()), &o);
    EXPECT_EQ(o.iId, 3);
    EXPECT_STREQ(o.szKey, "2330");
    EXPECT_EQ(t.oFind("2330")->oGetValue('0')->iGetInt32(), 5);
    const T_Bytes lower = aRecord(1, 3, "2330", {{'0', 4}});
    pump.vProcess003(lower.data(), int32_t(lower.size()));
    EXPECT_EQ(t.oFind("2330")->oGetValue('0')->iGetInt32(), 4) << "no running maximum here";
    const T_Bytes other = aRecord(1, 1523, "2317", {});
    pump.vProcess003(other.data(), int32_t(other.size()), &o);
    EXPECT_EQ(o.iId, 1523);
    EXPECT_FALSE(t.oFind("2317"));
    // The two records with id 3 were forwarded; the one with id 1523 was not.
    EXPECT_EQ(vDrain(b).size(), 2u);

    // Here the record arrives over the channel named in the pump's constructor instead of by a
    // direct call. iDrain returns the number of messages handled, one in this case.
    C_Channel in;
    in.iOpenBroadcaster("Channel#003");
    in.iSend(a.data(), int(a.size()));
    EXPECT_EQ(pump.iDrain(10), 1);
}

}  // namespace
