// Request packets byte for byte, the send door and the key helpers.
#include "feed/RequestPackets.h"
#include "feed/SessionHooks.h"
#include "foundation/Channel.h"

#include "support/TraceCapture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

using namespace N_Feed;
using N_System::N_Channel::C_Channel;
using V = std::vector<uint8_t>;

namespace {

struct T_Key {
    uint8_t a[11] = {};
};
T_Key oOld(uint16_t wKind, uint16_t wCode, uint16_t wMarket = 0) {
    T_Key k;
    vSetCommodityKey(k.a, wKind, wCode);
    k.a[9] = static_cast<uint8_t>(wMarket);
    k.a[10] = static_cast<uint8_t>(wMarket >> 8);
    return k;
}
// New-form key: month 0x0C, index word 0x3412, route 0x96 or 0x21, strike, letter.
T_Key oNew(uint8_t byRoute, uint32_t dwStrike, char cLetter) {
    T_Key k;
    k.a[0] = 0x0C;
    k.a[1] = 0x12;
    k.a[2] = 0x34;
    k.a[3] = byRoute;
    std::memcpy(k.a + 4, &dwStrike, 4);
    k.a[8] = static_cast<uint8_t>(cLetter);
    return k;
}

class C_Relay : public I_RequestServices {
public:
    bool bLanClient() override { return m_bClient; }
    bool bLanDataServer() override { return !m_bClient; }
    void vSendThroughRelay(const uint8_t* p, int n) override { m_vRelayed.emplace_back(p, p + n); }
    void vBroadcastToClients(const uint8_t* p, int n) override { m_vBroadcast.emplace_back(p, p + n); }
    void vSendLoginLogout(bool b) override { m_vCalls.push_back(b ? "login" : "logout"); }
    void vLanRegister(bool b) override { m_vCalls.push_back(b ? "register" : "unregister"); }
    bool m_bClient = true;
    std::vector<V> m_vRelayed, m_vBroadcast;
    std::vector<std::string> m_vCalls;
};

V vFront(C_Channel& c) {
    if (!c.bHasMessage()) return {};
    V v(c.pFrontData(), c.pFrontData() + c.iFrontSize());
    c.vPopFront();
    return v;
}

}  // namespace

TEST(RequestPackets, BuildersAreByteExact) {
    const T_Key stock1 = oOld(1, 0x2330), stock2 = oOld(2, 0x0102), stock4 = oOld(4, 0x0A0B),
                index = oOld(0x5F, 0x0001), spread = oNew(0x96, 0, 0), fut = oNew(0x21, 0, 0),
                opt = oNew(0xA1, 0x01020304, 'C');
    struct {
        const char* pszName;
        V got;
        V want;
    } cases[] = {
        {"named short", oNamedCommand("AP_CLEAR"),
         {'$', 'A', 'P', '_', 'C', 'L', 'E', 'A', 'R', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"named 20 chars", oNamedCommand("ABCDEFGHIJKLMNOPQRST"),
         {'$', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T'}},
        {"named 22 chars cut", oNamedCommand("ABCDEFGHIJKLMNOPQRSTUV"),
         {'$', 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J', 'K', 'L', 'M', 'N', 'O', 'P', 'Q', 'R', 'S', 'T'}},
        {"lan text", oLanText("REQ_LOGIN"),
         {'#', 'R', 'E', 'Q', '_', 'L', 'O', 'G', 'I', 'N', 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {"cur status kind 4", oCurStatusRequest(stock4.a, 4, 0x0A0B), {'Y', 'C', 0x0B, 0x0A, 0, 0, 0, 0}},
        {"cur status no letter", oCurStatusRequest(index.a, 0x5F, 0x0001), {'C', 0x01, 0x00, 0, 0, 0, 0}},
        {"cur status new key is kind 4", oCurStatusRequest(fut.a, 0, 0x0005), {'Y', 'C', 0x05, 0x00, 0, 0, 0, 0}},
        {"contract future", oContractRecordRequest(fut.a), {'|', 'h', 0x0C, 0x12, 0x34, 0x21, 0, 0, 0, 0, 0}},
        {"contract option", oContractRecordRequest(opt.a), {'*', 'h', 0x0C, 0x12, 0x34, 0xA1, 4, 3, 2, 1, 'C'}},
        {"new-key status future", oCurStatusNewKeyRequest(fut.a), {'|', 'h', 0x0C, 0x12, 0x34, 0x21, 0, 0, 0, 0, 0}},
        {"new-key status option", oCurStatusNewKeyRequest(opt.a),
         {'*', 'h', 0x0C, 0x12, 0x34, 0xA1, 4, 3, 2, 1, 'C'}},
        {"new-key status old key", oCurStatusNewKeyRequest(stock4.a), {'Y', 'C', 0x0B, 0x0A, 0, 0, 0, 0}},
        {"ticks short edge", oTickRequest(stock1.a, 32700, 32760), {'O', 'T', 0x30, 0x23, 0xBC, 0x7F, 0xF8, 0x7F}},
        {"ticks long from 32701", oTickRequest(stock1.a, 32701, 32760),
         {'O', 'A', 0x30, 0x23, 0xBD, 0x7F, 0, 0, 0xF8, 0x7F, 0, 0}},
        {"ticks kind 2 long", oTickRequest(stock2.a, 0, 40000),
         {'S', 'A', 0x02, 0x01, 0, 0, 0, 0, 0x40, 0x9C, 0, 0}},
        {"ticks kind 4 no letter", oTickRequest(stock4.a, 1, -1), {'T', 0x0B, 0x0A, 1, 0, 0xFF, 0xFF}},
        {"ticks new key nothing", oTickRequest(fut.a, 1, 2), {}},
        {"ticks code 0 nothing", oTickRequest(oOld(1, 0).a, 1, 2), {}},
        {"lending kind 1", oLendingTickRequest(stock1.a, 1, 2), {'O', 0x9F, 0x30, 0x23, 1, 0, 0, 0, 2, 0, 0, 0}},
        {"lending kind 2 no letter", oLendingTickRequest(stock2.a, 1, 2), {0x9F, 0x02, 0x01, 1, 0, 0, 0, 2, 0, 0, 0}},
        {"spread", oSpreadTickRequest(spread.a, 5, 6),
         {'|', '0', 0x0C, 0x12, 0x34, 0x96, 0, 0, 0, 0, 0, 5, 0, 0, 0, 6, 0, 0, 0, 0, 0}},
        {"spread empty key nothing", oSpreadTickRequest(T_Key().a, 5, 6), {}},
        {"key ticks index", oKeyTickRequest(index.a, 3, 4, 12, 16), {'_', 'T', 0x01, 0x00, 3, 0, 4, 0}},
        {"key ticks option", oKeyTickRequest(opt.a, 3, 4, 12, 16),
         {'*', 'T', 0x21, 0x12, 0x0C, 4, 3, 2, 1, 'C', 3, 0, 4, 0}},
        {"key ticks futures", oKeyTickRequest(fut.a, 3, 4, 12, 16),
         {'|', '0', 0x0C, 0x12, 0x34, 0x21, 0, 0, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0, 12, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pszName);
        EXPECT_EQ(c.got, c.want);
    }
}

TEST(RequestPackets, StandAloneSendsGoOnTheMarketChannel) {
    vSetRequestServices(nullptr);
    EXPECT_EQ(sSendChannelName(0), "傳送封包給TS 市場別(0)");
    C_Channel m0, m3;
    m0.iOpenListener(sSendChannelName(0));
    m3.iOpenListener(sSendChannelName(3));
    vSendNamedCommand("RE_LOGIN");
    EXPECT_EQ(vFront(m0), oNamedCommand("RE_LOGIN"));
    // Tick requests go to the market of key bytes 9-10 and clear the mark.
    g_wTickAnswerDone = 7;
    T_Key k = oOld(1, 0x2330, 3);
    vReqTicks(k.a, 1, 2);
    EXPECT_EQ(vFront(m3), oTickRequest(k.a, 1, 2));
    EXPECT_FALSE(m0.bHasMessage());
    EXPECT_EQ(g_wTickAnswerDone.load(), 0);
    // Raw requests: 1 to 500 bytes.
    V raw(501, 'r');
    EXPECT_EQ(iSendRawRequest(raw.data(), 501), 0);
    EXPECT_EQ(iSendRawRequest(raw.data(), 0), 0);
    EXPECT_FALSE(m0.bHasMessage());
    EXPECT_EQ(iSendRawRequest(raw.data(), 500), 500);
    EXPECT_EQ(vFront(m0).size(), 500u);
    // The shared locator of a dynamic key asks as kind 4.
    T_CommodityLocator loc;
    loc.tKey.abyKey[3] = 0x21;
    loc.tKey.vSetCode(0x0005);
    vReqCurStatus(loc);
    EXPECT_EQ(vFront(m0), (V{'Y', 'C', 0x05, 0x00, 0, 0, 0, 0}));
    // The code word the session's hook gives for the locator (a row that
    // moved to another code).
    rSessionHooks().fnCurStatusCode = [](const T_CommodityLocator&) { return uint16_t(0x0917); };
    vReqCurStatus(loc);
    rSessionHooks().fnCurStatusCode = nullptr;
    EXPECT_EQ(vFront(m0), (V{'Y', 'C', 0x17, 0x09, 0, 0, 0, 0}));
    // The new-style request of that key is its 11 bytes; a null key sends nothing.
    vReqCurStatusNewKey(nullptr);
    EXPECT_FALSE(m0.bHasMessage());
    vReqCurStatusNewKey(&loc.tKey);
    EXPECT_EQ(vFront(m0), (V{'|', 'h', 0x05, 0x00, 0x00, 0x21, 0, 0, 0, 0, 0}));
}

TEST(RequestPackets, LanClientSendsThroughTheRelayOnly) {
    C_Relay relay;
    vSetRequestServices(&relay);
    C_Channel m0, m3;
    m0.iOpenListener(sSendChannelName(0));
    m3.iOpenListener(sSendChannelName(3));
    T_Key k = oOld(1, 0x2330, 3);
    vReqTicks(k.a, 1, 2);
    vSendNamedCommand("STOP_TICK");
    vReqLogin();
    vReqLogout();
    vBroadcastLanText({"REQ_LOGIN"});  // a client broadcasts nothing
    EXPECT_FALSE(m0.bHasMessage());
    EXPECT_FALSE(m3.bHasMessage());
    ASSERT_EQ(relay.m_vRelayed.size(), 2u);
    EXPECT_EQ(relay.m_vRelayed[0], oTickRequest(k.a, 1, 2));
    EXPECT_EQ(relay.m_vCalls, (std::vector<std::string>{"register", "unregister"}));
    EXPECT_TRUE(relay.m_vBroadcast.empty());
    relay.m_bClient = false;
    vBroadcastLanText({"DS_TELE_START", "AP_RELOAD_GUESS"});
    ASSERT_EQ(relay.m_vBroadcast.size(), 2u);
    EXPECT_EQ(relay.m_vBroadcast[1], oLanText("AP_RELOAD_GUESS"));
    vReqLogin();
    EXPECT_EQ(relay.m_vCalls.back(), "login");
    vSetRequestServices(nullptr);
}

TEST(RequestPackets, TimerDueOutsideItsWindow) {
    struct {
        uint32_t dwStart, dwEnd, dwNow;
        bool bDue;
    } cases[] = {
        {100, 200, 100, false},          {100, 200, 200, false},          {100, 200, 201, true},
        {100, 200, 99, true},            {0xFFFFFF00u, 0x10, 0xFFFFFFFFu, false},
        {0xFFFFFF00u, 0x10, 0x10, false}, {0xFFFFFF00u, 0x10, 0x11, true}, {0xFFFFFF00u, 0x10, 0xFFFFFEFFu, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dwNow);
        EXPECT_EQ(bTimerDue(T_Timer{c.dwStart, c.dwEnd}, c.dwNow), c.bDue);
    }
}

TEST(RequestPackets, KindWordAndTickKeyText) {
    struct {
        T_Key k;
        const char* pszWord;
    } words[] = {{oNew(0xA1, 5, 'C'), "Option"}, {oNew(0x96, 0, 0), "Spread"}, {oNew(0x21, 0, 0), "Route"},
                 {oOld(0x5F, 1), "Index"},       {oOld(0x70, 1), "OCS"},       {oOld(1, 0x2330), "Stock2"}};
    char buf[100];
    for (const auto& w : words) EXPECT_STREQ(szGetKindWord(w.k.a, buf), w.pszWord);

    auto tick = [](const T_Key& k, const char* pszName) {
        std::vector<uint8_t> t(43, 0);
        std::memcpy(t.data(), k.a, 9);
        std::strncpy(reinterpret_cast<char*>(t.data() + 9), pszName, 31);
        t[41] = 12;
        t[42] = 5;
        return t;
    };
    struct {
        std::vector<uint8_t> t;
        const char* pszText;
    } texts[] = {
        {tick(oNew(0x96, 0, 0), ""), "1205 16 3412 0C"},
        {tick(oNew(0xA1, 1234, 'P'), ""), "1205 21 3412 0C P1234"},
        {tick(oOld(0x5F, 1), "TSE"), "Index 1205 T TSE"},
        {tick(oOld(1, 0x2330), "2330"), "1205 2 3 2330"},
    };
    for (const auto& t : texts) EXPECT_STREQ(szFormat(t.t.data(), buf, sizeof buf), t.pszText);
}

namespace {

TEST(DirectTickRequests, TicksByCodeAndAllLendingTicks) {
    using V = std::vector<uint8_t>;
    V v = N_Feed::oTicksByCodeRequest("2330", 0, 0xFFFF);
    V e(26, 0);
    e[0] = '9';
    e[3] = 0xFF;
    e[4] = 0xFF;
    e[5] = '2';
    e[6] = '3';
    e[7] = '3';
    e[8] = '0';
    EXPECT_EQ(v, e);
    EXPECT_EQ(N_Feed::oTicksByCodeRequest(std::string(30, 'A'), 1, 2)[23], 'A');  // 19 characters kept
    EXPECT_EQ(N_Feed::oTicksByCodeRequest(std::string(30, 'A'), 1, 2)[24], 0);
    struct {
        uint16_t wKind;
        V vExpected;
    } const aCases[] = {
        {1, {'O', 0x9F, 0x1A, 0x09, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {5, {'f', 0x9F, 0x1A, 0x09, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF}},
        {0, {0x9F, 0x1A, 0x09, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF, 0}},
    };
    for (const auto& c : aCases) {
        uint8_t k[11] = {0x1A, 0x09, uint8_t(c.wKind), 0};
        EXPECT_EQ(N_Feed::oAllLendingTicksRequest(k), c.vExpected) << c.wKind;
    }
}

}  // namespace

namespace {
bool bFakeRefill(const T_NameID& t, T_Bytes& v) {
    if (t.sName != "DJI") return false;
    v = {'8', 'C', 0x30, 0x06, 0, 0, 'D', 'J', 'I', 0};
    return true;
}
}  // namespace

TEST(RequestPackets, RefillGoesForMarketZeroOnlyForACommodityItsKernelKnows) {
    vSetRequestServices(nullptr);
    C_Channel m0;
    m0.iOpenListener(sSendChannelName(0));
    vReqCurStatusRefill(T_NameID{0x630, "DJI"});
    EXPECT_FALSE(m0.bHasMessage()) << "no kernel side installed";
    vSetCurStatusRefillBuilder(&bFakeRefill);
    vReqCurStatusRefill(T_NameID{0x630, "DJI"});
    EXPECT_EQ(vFront(m0), (V{'8', 'C', 0x30, 0x06, 0, 0, 'D', 'J', 'I', 0}));
    {
        C_TraceCapture trace;
        vReqCurStatusRefill(T_NameID{0x630, "NONE"});
        EXPECT_TRUE(trace.bHasLineStarting("回補CurStatus之商品有誤[DariRiru/APCMD]["));
    }
    EXPECT_FALSE(m0.bHasMessage());
    vSetCurStatusRefillBuilder(nullptr);
}
