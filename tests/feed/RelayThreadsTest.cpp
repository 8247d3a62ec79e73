#include "feed/RelayThreads.h"
#include "feed/ServerEvents.h"
#include "foundation/Channel.h"
#include "platform/Clock.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using V = std::vector<uint8_t>;

TEST(RelayFilters, EverySettingDropsItsPackets) {
    const V vFut2311 = {'|', 0x07, 0x09, 1}, vFut2314 = {'|', 0x0A, 0x09, 1}, vOpt = {'*', 0, 0},
            vSubs = {'S', 1}, vOtc = {'O', 1}, vOcs = {'p', 1}, vGf = {'8', 1}, vStock = {'C', 1};
    struct {
        const char* pszSetting;
        T_RelayFilters t;
        std::vector<V> vDropped, vKept;
    } aCases[] = {
        {"NOTSEND_TFETWI", {}, {vFut2311, vFut2314, vOpt}, {vSubs, vStock}},
        {"NOTSEND_OPTION", {}, {vFut2311, vOpt}, {vFut2314, vStock}},
        {"NOTSEND_SUBS", {}, {vSubs}, {vOtc, vFut2311}},
        {"NOTSEND_OTC", {}, {vOtc}, {vOcs}},
        {"NOTSEND_OCS", {}, {vOcs}, {vGf}},
        {"NOTSEND_GF", {}, {vGf}, {vStock}},
    };
    aCases[0].t.bNotSendTfeTwi = true;
    aCases[1].t.bNotSendOption = true;
    aCases[2].t.bNotSendSubs = true;
    aCases[3].t.bNotSendOtc = true;
    aCases[4].t.bNotSendOcs = true;
    aCases[5].t.bNotSendGf = true;
    for (const auto& c : aCases) {
        for (const V& v : c.vDropped) EXPECT_TRUE(bRelayExcluded(c.t, v.data(), int(v.size()))) << c.pszSetting;
        for (const V& v : c.vKept) EXPECT_FALSE(bRelayExcluded(c.t, v.data(), int(v.size()))) << c.pszSetting;
    }
    T_RelayFilters t;
    t.bNotSendStockFu = true;
    t.fnFuturesHeader = [](const uint8_t* p, int, uint8_t& byKind, int& iCode) {
        byKind = 0x94;
        iCode = p[3];
        return true;
    };
    for (int iCode : {0, 3, 9, 11, 78, 82}) {
        const V v = {'|', 0, 0, uint8_t(iCode)};
        EXPECT_FALSE(bRelayExcluded(t, v.data(), 4)) << iCode;
    }
    for (int iCode : {4, 12, 77, 83}) {
        const V v = {'*', 0, 0, uint8_t(iCode)};
        EXPECT_TRUE(bRelayExcluded(t, v.data(), 4)) << iCode;
    }
}

// The futures header the relay judges NOTSEND_STOCKFU by: layout A (kind
// in byte 3 with bit 7 set, code in byte 4) unless the sub-code always uses
// layout B or the packet's length is not the one its sub-code expects
// (kind in byte 6, code in bytes 4-5).
TEST(RelayFilters, TheFuturesHeaderFollowsTheSubCodeAndTheLength) {
    auto vPacket = [](uint16_t wSub, int iLength, uint8_t b3, uint8_t b4, uint8_t b5, uint8_t b6) {
        V v(size_t(iLength), 0);
        v[0] = '|';
        v[1] = uint8_t(wSub);
        v[2] = uint8_t(wSub >> 8);
        v[3] = b3;
        v[4] = b4;
        v[5] = b5;
        v[6] = b6;
        return v;
    };
    struct {
        uint16_t wSub;
        int iLength;
        uint8_t b3, b4, b5, b6;
        uint8_t byKind;
        int iCode;
    } aCases[] = {
        {309, 23, 0x14, 12, 0, 0x55, 0x94, 12},    // the length 309 expects: A
        {309, 24, 0x14, 12, 1, 0x94, 0x94, 268},   // another length: B
        {2317, 50, 0x94, 5, 0, 0x11, 0x94, 5},     // 47 after the head: A
        {322, 23, 0x14, 0x50, 0, 0x94, 0x94, 80},  // 321-327: always B
        {2320, 51, 0x14, 7, 0, 0x21, 0x21, 7},     // 2319-2321: always B
        {400, 9, 0x14, 83, 0, 0x00, 0x94, 83},     // a sub-code without a length: A
    };
    for (const auto& c : aCases) {
        const V v = vPacket(c.wSub, c.iLength, c.b3, c.b4, c.b5, c.b6);
        uint8_t byKind = 0;
        int iCode = -1;
        ASSERT_TRUE(bGetFuturesHeader(v.data(), int(v.size()), byKind, iCode)) << c.wSub;
        EXPECT_EQ(byKind, c.byKind) << c.wSub << " " << c.iLength;
        EXPECT_EQ(iCode, c.iCode) << c.wSub << " " << c.iLength;
    }
    uint8_t byKind = 0;
    int iCode = 0;
    const V vShort = {'|', 0x35, 0x01, 0x14, 1, 0};
    EXPECT_FALSE(bGetFuturesHeader(vShort.data(), int(vShort.size()), byKind, iCode)) << "nothing read past the packet";

    // The relay's filter with it: stock futures (kind 0x94, code outside
    // 0-3, 9-11, 78-82) are dropped, index futures kept.
    T_RelayFilters t;
    t.bNotSendStockFu = true;
    t.fnFuturesHeader = bGetFuturesHeader;
    const V vStockFutures = vPacket(400, 9, 0x14, 30, 0, 0), vIndexFutures = vPacket(400, 9, 0x14, 1, 0, 0),
            vOtherKind = vPacket(400, 9, 0x13, 30, 0, 0);
    EXPECT_TRUE(bRelayExcluded(t, vStockFutures.data(), int(vStockFutures.size())));
    EXPECT_FALSE(bRelayExcluded(t, vIndexFutures.data(), int(vIndexFutures.size())));
    EXPECT_FALSE(bRelayExcluded(t, vOtherKind.data(), int(vOtherKind.size())));
}

TEST(UdpRelayProcess, HandsOverCompletedPacketsButTheOneBeingFilled) {
    N_System::N_Channel::C_Channel server, handed;
    server.iOpenBroadcaster(kServerSendPacketChannel);
    handed.iOpenListener(kProcessToSendChannel);
    N_KivNet::C_UDP_CompoundPacket_Process process(T_RelayFilters{}, 16);
    const V v255(255, 'a');
    // 7 items of 255 fill one compound packet: 22 make three complete and one open.
    for (int i = 0; i < 22; ++i) server.iSend(v255.data(), 255);
    while (process.bPass()) {
    }
    int iHanded = 0;
    while (handed.bHasMessage()) {
        ++iHanded;
        handed.vPopFront();
    }
    EXPECT_EQ(iHanded, 2);  // three waiting: two handed over
    process.bPass();
    while (handed.bHasMessage()) {
        ++iHanded;
        handed.vPopFront();
    }
    EXPECT_EQ(iHanded, 3);  // one waiting: it goes
}

TEST(UdpRelayProcess, APacketTooLongForAnItemFollowsWhatWasPackedBeforeIt) {
    N_System::N_Channel::C_Channel server, handed;
    server.iOpenBroadcaster(kServerSendPacketChannel);
    handed.iOpenListener(kProcessToSendChannel);
    N_KivNet::C_UDP_CompoundPacket_Process process(T_RelayFilters{}, 16);
    const V vShort = {'C', 1, 2}, vLong(300, 'L');
    server.iSend(vShort.data(), 3);
    server.iSend(vLong.data(), 300);
    server.iSend(vShort.data(), 3);
    while (process.bPass()) {
    }
    process.bPass();
    std::vector<V> vHanded;
    while (handed.bHasMessage()) {
        vHanded.emplace_back(handed.pFrontData(), handed.pFrontData() + handed.iFrontSize());
        handed.vPopFront();
    }
    // The short packet after it waits in the compound packet being filled.
    ASSERT_EQ(vHanded.size(), 2u);
    EXPECT_EQ(vHanded[0][0], 0xF6);
    EXPECT_EQ(vHanded[0][2], 2);  // the sequence item and the first short packet
    EXPECT_EQ(vHanded[1], vLong);
}

TEST(UdpRelaySend, KeepsThePace) {
    N_Platform::C_ManualClock clock;
    clock.m_dwTick = 5000;
    N_Platform::vSetClock(&clock);
    for (int iPackets : {1, 0}) {
        N_System::N_Channel::C_Channel handed;
        handed.iOpenBroadcaster(kProcessToSendChannel);
        int iSent = 0;
        N_KivNet::C_UDP_CompoundPacket_Send send([&](const uint8_t*, int) { ++iSent; });
        send.vSetPace(iPackets, 10);
        const V v = {0xF6, 0xDA, 1, 0, 0};
        for (int i = 0; i < 500; ++i) handed.iSend(v.data(), int(v.size()));
        for (int ms = 0; ms < 1000; ++ms) {
            send.vSendStep();
            clock.m_dwTick += 1;
        }
        if (iPackets == 1) {
            EXPECT_LE(iSent, 100);
            EXPECT_GE(iSent, 90);
        } else {
            EXPECT_EQ(iSent, 0);  // DSCP_PACKET 0: the UDP relay sends nothing
        }
    }
    N_Platform::vSetClock(nullptr);
}

}  // namespace
