/*
 * Checks both ends of the LAN request format without a network: the packets a client's forwarders
 * build, and the calls a data server makes when it parses them. C_Served stands for the server's
 * services and turns most calls into text lines, while option row replies are kept as bytes. Most
 * serving tests feed hand-written packets to bServeLanRequest. The forwarding tests catch outgoing
 * packets through the global forward hooks, and two of them pass the caught packets on to
 * bServeLanRequest, so that builder and parser are held to the same layout.
 */
#include "feed/LanRequest.h"
#include "feed/TickReqManger.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

using V = std::vector<uint8_t>;

// What the data server was asked to do, as text lines.
class C_Served {
public:
    // Most callbacks capture this, so the object has to stay where it was built: the services in a
    // copy would still write to the original's lists.
    C_Served() {
        // Prints the first four key bytes as hex, so 30 23 01 00 reads "30230100". A difference in
        // a later key byte does not show in the line.
        auto key = [](const uint8_t* k) {
            char sz[40];
            std::snprintf(sz, sizeof sz, "%02X%02X%02X%02X", k[0], k[1], k[2], k[3]);
            return std::string(sz);
        };
        t.fnStockBackFill = [=, this](const uint8_t* k, bool b) { v.push_back("stock " + key(k) + (b ? " forced" : "")); };
        t.fnLendingBackFill = [=, this](const uint8_t* k, bool b) { v.push_back("lending " + key(k) + (b ? " forced" : "")); };
        // The two flags become digits: true and false give "10" after the key.
        t.fnContractBackFill = [=, this](const uint8_t* k, bool a, bool b, bool bSpread) {
            v.push_back(std::string(bSpread ? "spread " : "contract ") + key(k) + " " + char('0' + a) + char('0' + b));
        };
        // The last flag has no name and is not recorded, so the expected lines say nothing about
        // it.
        t.fnReaderBackFill = [=, this](const uint8_t* k, const std::string& sId, const std::string& sName, int32_t q,
                                       bool a, bool) {
            v.push_back("reader " + key(k) + " " + sId + "/" + sName + "/" + std::to_string(q) + (a ? " forced" : ""));
        };
        // Notes the length and the last byte, which shows whether the body arrived up to its end.
        t.fnRawBackFill = [this](const uint8_t* p, int n) { v.push_back("raw " + std::to_string(n) + " " + char(p[n - 1])); };
        // Answers false for the key "bad", so a test can follow a refusal back through
        // bServeLanRequest.
        t.fnTickDataBackFill = [this](const std::string& k, const std::string& n, const std::string& c,
                                      const std::string& m) {
            v.push_back("ticks " + k + "|" + n + "|" + c + "|" + m);
            return k != "bad";
        };
        t.fnRegisterPush = [=, this](const uint8_t* k) {
            v.push_back("push " + key(k));
            return true;
        };
        // Rows exist just for a series whose first byte is 9: three in list 0 and two in list 1.
        t.fnOptionRowCount = [](const uint8_t* s, int iList) { return s[0] == 9 ? (iList == 0 ? 3 : 2) : 0; };
        // The first byte names list and row: list 1, row 1 gives 11. The rest of the row is zero.
        t.fnOptionRow = [](const uint8_t*, int iList, int i, uint8_t* pRow) {
            std::memset(pRow, 0, kOptionRowBytes);
            pRow[0] = uint8_t(iList * 10 + i);
            return true;
        };
        t.fnReply = [this](const uint8_t* p, int n) { vReplies.emplace_back(p, p + n); };
    }
    T_LanRequestServices t;
    std::vector<std::string> v;
    std::vector<V> vReplies;
};

// Joins head and key and fills up with zeros to uSize. A head of 4 and a key of 4 with size 15
// leave 7 zeros, which makes an 11-byte key from byte 4 on.
V vWithKey(std::initializer_list<uint8_t> head, std::initializer_list<uint8_t> key, size_t uSize) {
    V v(head);
    v.insert(v.end(), key);
    v.resize(uSize, 0);
    return v;
}

// The return value and the service call are checked apart, because they can differ: a push request
// reaches fnRegisterPush and bServeLanRequest still returns false.
TEST(LanRequestServe, EveryFormReachesItsRequest) {
    // The body length follows the two code bytes, low byte first: 300 is 0x012C and goes as 2C 01.
    // With the 4 head bytes the packet has 304.
    const V vRaw = [] {
        V v = {0xD1, 0xCC, 300 & 0xFF, 300 >> 8};
        v.resize(304, 'r');
        v.back() = 'z';
        return v;
    }();
    // A reader request is the 15-byte head and key followed by the block that holds id, name and
    // number.
    V vReader = vWithKey({0xD1, 0xCB, 1, 0}, {0x03, 0x12, 0x00, 0x34}, 15);
    const V vBlock = vReaderBlock("TXF", "台指", 18);
    vReader.insert(vReader.end(), vBlock.begin(), vBlock.end());
    // In the six-byte stock and lending forms the last byte is the forced flag. It is 1 in the
    // first row and 0 in the second, and both give the key 30230100.
    struct {
        const char* pszCase;
        V vRequest;
        bool bAnswer;
        const char* pszServed;  // null: nothing
    } const aCases[] = {
        {"stock", {0xD1, 0xC9, 0x01, 0x30, 0x23, 0x01}, true, "stock 30230100 forced"},
        {"lending", {0xD1, 0xCE, 0x01, 0x30, 0x23, 0x00}, true, "lending 30230100"},
        {"short stock", {0xD1, 0xC9, 0x01, 0x30, 0x23}, false, nullptr},
        {"contract", vWithKey({0xD1, 0xCA, 1, 1}, {0x03, 0x12, 0x00, 0x34}, 15), true, "contract 03120034 11"},
        {"spread", vWithKey({0xD1, 0xCA, 0, 1}, {0x03, 0x12, 0x00, 0x96}, 15), true, "spread 03120096 01"},
        {"reader", vReader, true, "reader 03120034 TXF/台指/18 forced"},
        {"raw 300", vRaw, true, "raw 300 z"},
        {"raw past its packet", {0xD1, 0xCC, 10, 0, 1, 2}, false, nullptr},
        {"push C", vWithKey({0xD1, '$', '+', 'C', 0, 0}, {0x30, 0x23, 0x01, 0x00}, 15), false, "push 30230100"},
        {"push c", vWithKey({0xD1, '$', '+', 'c'}, {0x30, 0x23, 0x01, 0x00}, 8), false, "push 30230100"},
        {"push of the empty key", vWithKey({0xD1, '$', '+', 'c'}, {0, 0, 1, 0}, 8), false, nullptr},
        {"unsubscribe", vWithKey({0xD1, '$', '-', 'c'}, {0x30, 0x23, 0x01, 0x00}, 8), false, nullptr},
        {"unknown key form", vWithKey({0xD1, '$', '+', 'x'}, {0x30, 0x23, 0x01, 0x00}, 15), false, nullptr},
        {"unknown code", {0xD1, 0x77, 1, 2, 3, 4}, false, nullptr},
        {"not a LAN request", {0xC9, 0xD1, 1, 2, 3, 4}, false, nullptr},
    };
    for (const auto& c : aCases) {
        C_Served s;
        EXPECT_EQ(bServeLanRequest(c.vRequest.data(), int(c.vRequest.size()), s.t), c.bAnswer) << c.pszCase;
        // Comparing the whole list also proves that a request is served exactly once.
        if (c.pszServed) EXPECT_EQ(s.v, std::vector<std::string>{c.pszServed}) << c.pszCase;
        else EXPECT_TRUE(s.v.empty()) << c.pszCase << ": " << (s.v.empty() ? "" : s.v[0]);
    }
}

TEST(LanRequestServe, OptionRowsOfASeriesGoAsOneReplyPerRow) {
    C_Served s;
    const V v = {0xD1, '*', 'A', 1, 9, 2, 3, 4, 5, 6, 7};
    EXPECT_TRUE(bServeLanRequest(v.data(), int(v.size()), s.t));
    ASSERT_EQ(s.vReplies.size(), 5u);
    // List 0 answers with selector 2 and list 1 with selector 3, in that order, so the row bytes
    // run 0, 1, 2, 10, 11.
    const uint8_t aSelector[] = {2, 2, 2, 3, 3}, aRow[] = {0, 1, 2, 10, 11};
    for (size_t i = 0; i < 5; ++i) {
        const V& r = s.vReplies[i];
        ASSERT_EQ(r.size(), size_t(kOptionRowReply));
        EXPECT_EQ(r[0], '*');
        EXPECT_EQ(r[1], '%');
        EXPECT_EQ(r[2], aSelector[i]);
        // The seven series bytes of the request come back ahead of the row, which starts at byte
        // 10.
        EXPECT_EQ(V(r.begin() + 3, r.begin() + 10), V(v.begin() + 4, v.end()));
        EXPECT_EQ(r[10], aRow[i]);
    }
    // Differs from the good request in byte 3 alone, 2 in place of 1, and is refused.
    const V vWrong = {0xD1, '*', 'A', 2, 9, 2, 3, 4, 5, 6, 7};
    EXPECT_FALSE(bServeLanRequest(vWrong.data(), int(vWrong.size()), s.t));
    // Without the status table nothing is answered.
    C_Served none;
    // A count of -1 stands for the absent table. The request still counts as handled, so the
    // result stays true.
    none.t.fnOptionRowCount = [](const uint8_t*, int) { return -1; };
    EXPECT_TRUE(bServeLanRequest(v.data(), int(v.size()), none.t));
    EXPECT_TRUE(none.vReplies.empty());
}

// The client's forwarders, and the data server serving what they built.
class C_ForwardTest : public ::testing::Test {
protected:
    // Starts from empty hooks, which leaves fnResolvePseudoKey unset. The role is read from
    // m_bClient at each call, so a test can change it midway.
    void SetUp() override {
        rLanForwardHooks() = T_LanForwardHooks{};
        rLanForwardHooks().fnLanClient = [this] { return m_bClient; };
        rLanForwardHooks().fnSend = [this](const uint8_t* p, int n) { m_vSent.emplace_back(p, p + n); };
    }
    // The hooks hold a pointer to this fixture and outlive it, so they have to be emptied here.
    void TearDown() override { rLanForwardHooks() = T_LanForwardHooks{}; }
    bool m_bClient = true;
    std::vector<V> m_vSent;
};

// The group name is matched as a whole: the third name begins with the first one and still chooses
// another code.
TEST_F(C_ForwardTest, GroupsChooseTheKeyRequest) {
    const uint8_t abyKey[11] = {0x30, 0x23, 0x01, 0x00};
    struct {
        const char* pszGroup;
        int iCode;  // -1: nothing sent
    } const aCases[] = {{"台灣股票", 0xC9}, {"港股", 0xC9}, {"台灣股票借券可賣", 0xCE}, {"香港股票", -1}, {"", -1}};
    for (const auto& c : aCases) {
        m_vSent.clear();
        vForwardKeyReq(abyKey, true, c.pszGroup);
        if (c.iCode < 0) {
            EXPECT_TRUE(m_vSent.empty()) << c.pszGroup;
            continue;
        }
        ASSERT_EQ(m_vSent.size(), 1u) << c.pszGroup;
        EXPECT_EQ(m_vSent[0], (V{0xD1, uint8_t(c.iCode), 0x01, 0x30, 0x23, 0x01})) << c.pszGroup;
    }
    m_bClient = false;
    m_vSent.clear();
    vForwardKeyReq(abyKey, true, "台灣股票");
    EXPECT_TRUE(m_vSent.empty());
}

TEST_F(C_ForwardTest, PseudoKeysGoAsTheirContract) {
    const uint8_t abyPseudo[11] = {0xFF, 0x12, 0x00, 0x03}, abyContract[11] = {0x0C, 0x12, 0x00, 0x03};
    vForwardContractReq(abyPseudo, true, false);
    EXPECT_TRUE(m_vSent.empty());  // no resolver: nothing is sent
    // The resolver fills all 11 bytes of the output key. The packet then carries 0C where the
    // pseudo key had FF.
    rLanForwardHooks().fnResolvePseudoKey = [&](const uint8_t*, uint8_t* pOut) {
        std::memcpy(pOut, abyContract, 11);
        return true;
    };
    vForwardContractReq(abyPseudo, true, false);
    ASSERT_EQ(m_vSent.size(), 1u);
    EXPECT_EQ(m_vSent[0], vWithKey({0xD1, 0xCA, 1, 0}, {0x0C, 0x12, 0x00, 0x03}, 15));
}

TEST_F(C_ForwardTest, TheBackFillManagerOfAClientForwardsAndTheDataServerServes) {
    C_TickReqManger client;
    // The manager learns its role from this probe, while the forwarders ask fnLanClient. Both say
    // client here.
    client.vSetLanClientProbe([] { return true; });
    const uint8_t abyStock[11] = {0x30, 0x23, 0x01, 0x00};
    T_TickReqKey tContract;
    const uint8_t abyContract[11] = {0x03, 0x12, 0x00, 0x34};
    std::memcpy(tContract.abyKey, abyContract, 11);
    client.vReqTickBackFillByKey(abyStock, true);
    client.vReqLendingTickBackFill(abyStock, false);
    client.vReqHKStockTickBackFill(abyStock, false);  // not forwarded
    client.vReqTickBackFill(tContract, false);
    client.vReqTickBackFillOne(tContract, "TXF", "台指", 18, true);
    client.vReqTickDataBackFill(nullptr, "k", "t", "c", "m");  // no tick data: nothing
    // A client leaves the work to its data server, so neither of its own request lists may grow.
    EXPECT_TRUE(client.vFirstList().empty());
    EXPECT_TRUE(client.vSecondList().empty());
    C_Served s;
    // Serves the packets in the order they were sent. Six requests were made and four lines are
    // expected, since two of them send nothing.
    for (const V& v : m_vSent) bServeLanRequest(v.data(), int(v.size()), s.t);
    EXPECT_EQ(s.v, (std::vector<std::string>{"stock 30230100 forced", "lending 30230100", "contract 03120034 00",
                                             "reader 03120034 TXF/台指/18 forced"}));
}

TEST_F(C_ForwardTest, TickDataDescriptionTravelsAsADataSet) {
    ASSERT_TRUE(bForwardTickDataReq("R03120034000000000M0000", "當日TICK", "C1", "強迫回補"));
    ASSERT_EQ(m_vSent.size(), 1u);
    const V& v = m_vSent[0];
    EXPECT_EQ(v[0], 0xD1);
    EXPECT_EQ(v[1], 0xCD);
    // The length in bytes 2 and 3 leaves out the 4 head bytes.
    EXPECT_EQ(size_t(v[2] | (v[3] << 8)) + 4, v.size());
    C_Served s;
    EXPECT_TRUE(bServeLanRequest(v.data(), int(v.size()), s.t));
    EXPECT_EQ(s.v, std::vector<std::string>{"ticks R03120034000000000M0000|當日TICK|C1|強迫回補"});
    // A key that does not resolve is dropped with false.
    m_vSent.clear();
    // The forwarder does not judge the key: "bad" is sent with true, and the refusal comes from
    // the serving side.
    ASSERT_TRUE(bForwardTickDataReq("bad", "當日TICK", "C1", ""));
    EXPECT_FALSE(bServeLanRequest(m_vSent[0].data(), int(m_vSent[0].size()), s.t));
    // A damaged data set is answered true and nothing is asked.
    V vBad = v;
    // Starts at byte 4, so code and length stay valid and the damage lies in the data set itself.
    for (size_t i = 4; i < vBad.size(); ++i) vBad[i] = uint8_t(0xA5 ^ i);
    C_Served s2;
    EXPECT_TRUE(bServeLanRequest(vBad.data(), int(vBad.size()), s2.t));
    EXPECT_TRUE(s2.v.empty());
    // A description longer than one request is not sent in part.
    m_vSent.clear();
    EXPECT_FALSE(bForwardTickDataReq(std::string(300, 'k'), "t", "c", "m"));
    EXPECT_TRUE(m_vSent.empty());
}

}  // namespace
