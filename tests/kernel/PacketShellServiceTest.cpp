/*
 * Feeds hand-built packets to the 0x941 and 0x942 handlers and checks which ones enter the table
 * and under which key text. A handler turns a binary or text key into a string such as 34/1200/03,
 * and the table is then asked for that string. The fixture test takes the whole road: the
 * distributer routes a server packet, iDrain applies it, a notify channel passes it on, and the
 * table is saved and loaded again. Each handler is built on a table, so the table is created
 * first.
 */
#include "kernel/DyCommodityTable.h"
#include "kernel/DyPacketPump.h"
#include "kernel/DyPacketRecord.h"
#include "kernel/PacketShellService.h"

#include "feed/PacketChannels.h"
#include "feed/PacketDistributer.h"
#include "foundation/Channel.h"
#include "platform/WinPath.h"

#include "support/TraceCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <optional>
#include <vector>

namespace {

using N_System::N_Channel::C_Channel;
using T_Bytes = std::vector<uint8_t>;

int32_t iApply(C_PacketShellService_Dy& h, const T_Bytes& a) { return h.iApplyPacket(a.data(), int32_t(a.size())); }

// Lays out the flag, the little-endian record id, eight key bytes, the call/put letter and a zero
// value count. The key text starts from the fourth key byte: 03 34 12 94 gives 94/1234/03, and a
// strike of 1000 with 'C' adds /1000/C in decimal.
T_Bytes aOption8(uint8_t byFlag, uint16_t wId, int32_t iStrike, char cCallPut) {
    T_Bytes a{byFlag, uint8_t(wId), uint8_t(wId >> 8), 0x03, 0x34, 0x12, 0x94};
    for (int i = 0; i < 4; ++i) a.push_back(uint8_t(uint32_t(iStrike) >> (8 * i)));
    a.push_back(uint8_t(cCallPut));
    a.push_back(0x00);
    return a;
}

// The key's length is not stored: the first zero byte ends the text and the second is the value
// count.
T_Bytes aTextKey(uint8_t byFlag, uint16_t wId, const std::string& sKey) {
    T_Bytes a;
    a.reserve(sKey.size() + 5);
    a.push_back(byFlag);
    a.push_back(uint8_t(wId));
    a.push_back(uint8_t(wId >> 8));
    for (char c : sKey) a.push_back(uint8_t(c));
    a.push_back(0);
    a.push_back(0);  // no values
    return a;
}

TEST(PacketShellService0x941, KeyTextsAndAcceptedRecords) {
    C_DyCommodityTable t;
    C_PacketShellService_0x941 h(t);
    struct T_Case {
        const char* pszName;
        T_Bytes a;
        int32_t iApplied;
        const char* pszKey;
    };
    // The flag's high bits pick the key form (0x80 four bytes, 0x40 eight, neither means text) and
    // the low bits the kind. The bytes 03 00 12 34 read backwards as 34/1200/03. The cases share
    // one table, so the keys differ; a repeated key would find an earlier case's record.
    const T_Case cases[] = {
        {"4-byte key, kind 1", {0x81, 0x41, 0x09, 0x03, 0x00, 0x12, 0x34, 0x00}, 1, "34/1200/03"},
        {"id 0x951 ends in 1", {0x82, 0x51, 0x09, 0x04, 0x00, 0x12, 0x34, 0x00}, 1, "34/1200/04"},
        {"id 0x942 does not", {0x81, 0x42, 0x09, 0x05, 0x00, 0x12, 0x34, 0x00}, 0, "34/1200/05"},
        {"kind 3 dropped", {0x83, 0x41, 0x09, 0x06, 0x00, 0x12, 0x34, 0x00}, 0, "34/1200/06"},
        {"8-byte key dropped", aOption8(0x41, 0x941, 0, 'C'), 0, "94/1234/03"},
        {"text key as is", aTextKey(0x02, 0x941, "TXF1"), 1, "TXF1"},
        {"1025 bytes", T_Bytes(1025, 0x81), 0, ""},
    };
    for (const T_Case& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(iApply(h, c.a), c.iApplied);
        C_DyCurStatusPtr p = t.oFind(c.pszKey);
        EXPECT_EQ(static_cast<bool>(p), c.iApplied == 1);
        if (p) {
            EXPECT_TRUE(p->bAlive());
            // Holds for the 0x951 case too: its record also answers 0x941.
            EXPECT_EQ(p->iGetPacketId(), 0x941);
            EXPECT_EQ(p->uFieldCount(), 0u);
        }
    }
}

TEST(PacketShellService0x942, OptionKeys) {
    C_TraceCapture trace;
    C_DyCommodityTable t;
    C_PacketShellService_0x942 h(t);
    EXPECT_EQ(iApply(h, aOption8(0x42, 0x942, 1000, 'C')), 1);
    EXPECT_TRUE(t.oFind("94/1234/03/1000/C"));
    // A zero strike drops both the strike and the letter from the key text, although 'C' was sent.
    EXPECT_EQ(iApply(h, aOption8(0x41, 0x942, 0, 'C')), 1);
    EXPECT_TRUE(t.oFind("94/1234/03"));
    // A seven-digit strike keeps its call/put letter: call and put differ.
    EXPECT_EQ(iApply(h, aOption8(0x41, 0x942, 1234567, 'C')), 1);
    EXPECT_EQ(iApply(h, aOption8(0x41, 0x942, 1234567, 'P')), 1);
    EXPECT_TRUE(t.oFind("94/1234/03/1234567/C"));
    EXPECT_TRUE(t.oFind("94/1234/03/1234567/P"));
    EXPECT_EQ(iApply(h, aOption8(0x41, 0x943, 1000, 'C')), 0) << "exactly 0x942";
    EXPECT_EQ(iApply(h, {0x81, 0x42, 0x09, 0x03, 0x00, 0x12, 0x34, 0x00}), 0) << "4-byte key";
    // The text is hexadecimal and has no market: 94 comes from id 0x942, 3 is padded to 03 and 3E8
    // becomes 1000.
    EXPECT_EQ(iApply(h, aTextKey(0x01, 0x942, "1234/3/3E8/P")), 1);
    EXPECT_TRUE(t.oFind("94/1234/03/1000/P"));

    struct T_Case {
        const char* pszText;
        std::optional<std::string> oKey;
    };
    for (const T_Case& c : {T_Case{"1234/3/3E8/P", "94/1234/03/1000/P"}, T_Case{"1234/3", "94/1234/03"},
                            T_Case{"12", std::nullopt}, T_Case{"xyz", std::nullopt}}) {
        EXPECT_EQ(C_PacketShellService_0x942::cpOptKeyToSymbol(0x942, c.pszText), c.oKey) << c.pszText;
    }
    if (trace.bListening()) {
        // "12" and "xyz" both give no symbol, but only "xyz" is traced. It was converted last, so
        // once its line has arrived a line for "12" would be there too.
        EXPECT_TRUE(trace.bWaitForLine("[Error][C_PacketShellService_0x942][cpOptKeyToSymbol][cpOptKey=xyz]"));
        EXPECT_FALSE(trace.bHasLineStarting("[Error][C_PacketShellService_0x942][cpOptKeyToSymbol][cpOptKey=12]"));
    }
    // A key without its market byte takes the record id's market.
    const uint8_t aKey[8] = {0x03, 0x34, 0x12, 0x00, 0, 0, 0, 0};
    EXPECT_EQ(C_PacketShellService_0x942::sKey8Text(0x942, aKey, 'C'), "94/1234/03");
}

// A route-index kernel's part: its table, its 0x941 handler notifying on
// "0x0941Cur", and its own listener there.
struct T_RouteIndexEntity {
    // Must stay above oHandler, which binds to it when the members are initialised in declaration
    // order.
    C_DyCommodityTable oTable;
    C_PacketShellService_0x941 oHandler{oTable};
    C_Channel oCurListener;
    T_RouteIndexEntity() {
        oHandler.bOpenNotifyChannel("CurStatusNotify=0x0941Cur");
        oCurListener.iOpenListener("0x0941Cur");
    }
};

class DyRecordRoad : public ::testing::Test {
protected:
    void SetUp() override {
        m_sRoot = std::filesystem::path(N_TestSupport::sMakeTempFolder("tq_dyroad"));
        std::filesystem::create_directories(m_sRoot);
        m_sOldRoot = N_Platform::sDataRoot();
        N_Platform::vSetDataRoot(m_sRoot);
    }
    void TearDown() override {
        // Put back before the folder goes, so that the global root does not name a deleted folder.
        N_Platform::vSetDataRoot(m_sOldRoot);
        std::filesystem::remove_all(m_sRoot);
    }
    std::string m_sRoot, m_sOldRoot;
};

TEST_F(DyRecordRoad, ServerPacketReachesTheTableAndItsFile) {
    C_PacketChannels channels;
    C_PacketDistributer router(channels);
    T_RouteIndexEntity e;
    // After three leading bytes come flag 81, id 0x941, key 34/1200/03 and a count of 2. Field 7
    // holds 0x3039 = 12345 with one decimal, and field 9 holds 0x2710 = 10000.
    const T_Bytes packet{0x7C, 0xFD, 0xC6, 0x81, 0x41, 0x09, 0x03, 0x00, 0x12, 0x34, 0x02,
                         0x07, 0x21, 0x39, 0x30, 0x09, 0x01, 0x10, 0x27};
    router.vDistributePacket(packet.data(), int(packet.size()));
    // The routed packet waits in the handler's channel until it is drained here, on the test's own
    // thread.
    EXPECT_EQ(e.oHandler.iDrain(), 1);
    C_DyCurStatusPtr p = e.oTable.oFind("34/1200/03");
    ASSERT_TRUE(p);
    C_DyValuePtr v7 = p->oGetValue(7);
    EXPECT_EQ(v7->iGetInt32(), 12345);
    EXPECT_EQ(v7->byDecimals(), 1);
    EXPECT_EQ(p->oGetValue(9)->iGetInt32(), 10000);
    ASSERT_TRUE(e.oCurListener.bHasMessage());
    // The listener gets the packet from its flag byte on, without the three leading bytes.
    EXPECT_EQ(T_Bytes(e.oCurListener.pFrontData(), e.oCurListener.pFrontData() + e.oCurListener.iFrontSize()),
              T_Bytes(packet.begin() + 3, packet.end()));

    ASSERT_TRUE(e.oTable.bSaveFile("DYCUR_TFE.DAT"));
    // A fresh table, so the values found below can come only from the file.
    C_DyCommodityTable reloaded;
    ASSERT_TRUE(reloaded.bLoadFile("DYCUR_TFE.DAT"));
    EXPECT_EQ(reloaded.oFind("34/1200/03")->oGetValue(7)->iGetInt32(), 12345);
    EXPECT_EQ(reloaded.oFind("34/1200/03")->oGetValue(9)->iGetInt32(), 10000);
}

TEST(PacketShellService, NotifySettings) {
    C_DyCommodityTable t;
    C_PacketShellService_0x941 h(t);
    EXPECT_FALSE(h.bOpenNotifyChannel("Other=x"));
    EXPECT_FALSE(h.bOpenNotifyChannel("TickNotify="));
    EXPECT_TRUE(h.bOpenNotifyChannel("TickNotify=FutTick"));
    EXPECT_TRUE(h.bTickNotifyOpen());
    EXPECT_FALSE(h.bCurStatusNotifyOpen());
}

}  // namespace
