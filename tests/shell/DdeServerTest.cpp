// The DDE server: the item table, topics and option series, value texts,
// the XlTable cell, change collection, and a client over the socket.
#include "shell/DdeServer.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <algorithm>
#include <atomic>
#include <map>
#include <set>
#include <thread>

namespace {

// Fields by display name; a value change is seen once by the changed test.
class C_FakeDdeCommodity : public I_DdeCommodity {
public:
    // The position of a name in this list is its field index, and the tests use these numbers
    // directly: 0 is the trade price, 1 the volume.
    explicit C_FakeDdeCommodity(bool bInterface = false) : m_bInterface(bInterface) {
        const char* const apsz[] = {"成交價", "總成交量", "參考價", "委買價一", "買進價", "股名"};
        for (int i = 0; i < 6; ++i) m_mapIndex[apsz[i]] = i;
    }
    bool bInterfaceServed() override { return m_bInterface; }
    // count comes first because operator[] would insert an unknown name with index 0, which is the
    // trade price.
    int iFieldIndex(const std::string& s) override { return m_mapIndex.count(s) ? m_mapIndex[s] : -1; }
    bool bKeyReadable() override { return m_bKeyReadable; }
    bool bHasData() override { return m_bData; }
    // Field 5, the name, has no stored value; operator[] then yields 0.
    int32_t iValue(int i) override { return m_mapValue[i]; }
    int iDecimals() override { return m_iDecimals; }
    // erase returns how many entries it removed, so asking also uses up the change: a second
    // question about the same field gets false until vSet marks it again.
    bool bChanged(int i) override { return m_setChanged.erase(i) != 0; }
    void vSet(int i, int32_t v) {
        m_mapValue[i] = v;
        m_setChanged.insert(i);
    }
    bool m_bInterface;
    bool m_bKeyReadable = true, m_bData = true;
    int m_iDecimals = 2;
    std::map<std::string, int> m_mapIndex;
    // Fields 0 and 1 hold the same 12345 on purpose: the price prints as "123.45" and the volume
    // as "12345". Field 4 differs clearly from field 3, so it is visible which bid was read.
    std::map<int, int32_t> m_mapValue{{0, 12345}, {1, 12345}, {2, 12000}, {3, 12340}, {4, 99}};
    std::set<int> m_setChanged;
};

class C_FakeDdeSource : public I_DdeQuoteSource {
public:
    std::unique_ptr<I_DdeCommodity> pResolve(const std::string& s) override {
        // Each question is recorded before it is answered, so refused topics can be counted too.
        m_vAsked.push_back(s);
        if (s == "2330" || s == "TXO") {
            auto p = std::make_unique<C_FakeDdeCommodity>();
            // The caller owns the commodity; this is a plain pointer for changing it later. It is
            // valid as long as the topic map keeps the object, and it is not updated for FX or for
            // options.
            m_pLast = p.get();
            return p;
        }
        if (s == "FX") return std::make_unique<C_FakeDdeCommodity>(true);
        return nullptr;
    }
    std::unique_ptr<I_DdeCommodity> pResolveOption(const std::string& s, int32_t iStrike, char c) override {
        // The strike and the letter are kept as they arrive, which shows how the map split the
        // topic, for instance "TXO/805/C".
        m_sOption = s + "/" + std::to_string(iStrike) + "/" + c;
        if (iStrike <= 0) return nullptr;
        return std::make_unique<C_FakeDdeCommodity>();
    }
    std::vector<std::string> m_vAsked;
    std::string m_sOption;
    C_FakeDdeCommodity* m_pLast = nullptr;
};

class DdeTest : public ::testing::Test {
protected:
    void SetUp() override { vSetDdeQuoteSource(&m_tSource); }
    // The global pointer is withdrawn before the source is destroyed. Among the members, the map
    // is declared last and so goes first, while the source still exists.
    void TearDown() override { vSetDdeQuoteSource(nullptr); }
    C_FakeDdeSource m_tSource;
    C_DdeTopicMap m_tMap;
};

TEST(DdeItemTest, EnglishNamesIgnoreCaseChineseNamesMatchExactly) {
    // A name has to match in full: "TRADES" is refused although it begins with "TRADE", and a
    // space inside a Chinese name makes it a different name. Several names may lead to one field,
    // as "REF" and "昨收" do.
    struct T_Case {
        const char* pszItem;
        const char* pszField;  // nullptr: not an item
    } const cases[] = {
        {"TRADE", "成交價"}, {"trade", "成交價"}, {"成交", "成交價"}, {"VOLUME", "總成交量"}, {"總量", "總成交量"},
        {"成交金額", "成交金額"}, {"REF", "參考價"}, {"昨收", "參考價"}, {"BUY", "委買價一"}, {"name", "股名"},
        {"OPEN_INTEREST_ITEM", "未平倉量"}, {"TRADES", nullptr}, {"", nullptr}, {"成 交", nullptr},
    };
    for (const auto& c : cases) {
        const T_DdeItemSpec* p = pFindDdeItem(c.pszItem);
        if (!c.pszField) {
            EXPECT_EQ(p, nullptr) << c.pszItem;
        } else {
            ASSERT_NE(p, nullptr) << c.pszItem;
            EXPECT_STREQ(p->pszField, c.pszField) << c.pszItem;
        }
    }
}

TEST(DdeValueTest, TheXlTableCellAndTheValueTexts) {
    uint8_t ac[kXlTableMax];
    // The total is 13 bytes ahead of the text plus 6 characters. In the last block, 7 counts the
    // length byte and the text together, and 6 is that length byte. The two-byte numbers have
    // their low byte first.
    ASSERT_EQ(iBuildXlTableText(ac, "123.45"), 19u);
    const uint8_t aExpected[] = {0x10, 0, 4, 0, 1, 0, 1, 0, 2, 0, 7, 0, 6, '1', '2', '3', '.', '4', '5'};
    EXPECT_EQ(std::vector<uint8_t>(ac, ac + 19), std::vector<uint8_t>(aExpected, aExpected + 19));
    std::string s;
    EXPECT_TRUE(bParseXlTableText(ac, 19, s));
    EXPECT_EQ(s, "123.45");
    EXPECT_FALSE(bParseXlTableText(ac, 18, s)) << "short";
    // A text of 50 characters is cut to 39, so the cell takes 52 bytes.
    EXPECT_EQ(iBuildXlTableText(ac, std::string(50, 'x')), 13u + 39) << "at most 39 bytes of text";
    struct T_Case {
        int32_t iValue;
        int iDecimals;
        const char* psz;
    } const cases[] = {{12345, 0, "12345"}, {12345, 2, "123.45"}, {12345, 1, "1234.5"}, {-5, 3, "-0.005"},
                       {12345, 4, "1.2345"}, {123456, 6, "0.12346"}, {0, 2, "0.00"}};
    for (const auto& c : cases) EXPECT_EQ(sDdeValueText(c.iValue, c.iDecimals), c.psz) << c.iValue << "/" << c.iDecimals;
}

TEST_F(DdeTest, AdviseLinksOneItemPerTopicAndAnnounceOnceThenOnChange) {
    ASSERT_TRUE(m_tMap.bConnectTopic("2330"));
    EXPECT_TRUE(m_tMap.bStartAdvise("2330", "TRADE"));
    EXPECT_FALSE(m_tMap.bStartAdvise("2330", "TRADE")) << "one link per topic and item";
    EXPECT_TRUE(m_tMap.bStartAdvise("2330", "成交")) << "the Chinese name is an item of its own";
    EXPECT_TRUE(m_tMap.bStartAdvise("2330", "VOLUME"));
    EXPECT_FALSE(m_tMap.bStartAdvise("2330", "NOSUCH"));
    EXPECT_FALSE(m_tMap.bStartAdvise("1101", "TRADE")) << "a topic never connected";
    using V = std::vector<std::pair<std::string, std::string>>;
    V v;
    // No field is marked as changed yet, so this first pass reports the links because they are
    // new.
    m_tMap.bCollectChanged(v);
    // The order is not that of the advise calls: 成交 was linked second and comes last, after both
    // ASCII names.
    EXPECT_EQ(v, (V{{"2330", "TRADE"}, {"2330", "VOLUME"}, {"2330", "成交"}}));
    std::string s;
    EXPECT_TRUE(m_tMap.bFormatValue("2330", "TRADE", s));
    EXPECT_EQ(s, "123.45");
    EXPECT_TRUE(m_tMap.bFormatValue("2330", "VOLUME", s));
    EXPECT_EQ(s, "12345");
    v.clear();
    m_tMap.bCollectChanged(v);
    EXPECT_TRUE(v.empty()) << "nothing changed";
    // Field 1 is the volume. TRADE and 成交 share field 0, so neither may appear in this pass.
    m_tSource.m_pLast->vSet(1, 20000);
    m_tMap.bCollectChanged(v);
    EXPECT_EQ(v, (V{{"2330", "VOLUME"}}));
    EXPECT_TRUE(m_tMap.bStopAdvise("2330", "TRADE"));
    EXPECT_FALSE(m_tMap.bStopAdvise("2330", "TRADE"));
    EXPECT_TRUE(m_tMap.bStartAdvise("2330", "TRADE")) << "free again after the stop";
}

TEST_F(DdeTest, TopicsOfSeveralPartsAndOptionSeries) {
    // Of a two-part topic the first part alone is used: the entry is stored as "2330", and the
    // full text finds nothing.
    EXPECT_TRUE(m_tMap.bConnectTopic("2330-X"));
    EXPECT_TRUE(m_tMap.bHasTopic("2330"));
    EXPECT_FALSE(m_tMap.bStartAdvise("2330-X", "TRADE")) << "the two-part topic itself has no entry";
    EXPECT_TRUE(m_tMap.bConnectTopic("TXO-80.5-call"));
    // The point is dropped and not used for scaling: 80.5 arrives as 805, while 7000 below stays
    // 7000. The last part is reduced to its first letter in upper case.
    EXPECT_EQ(m_tSource.m_sOption, "TXO/805/C");
    // Unlike the two-part topic, an option is stored under its full text.
    EXPECT_TRUE(m_tMap.bStartAdvise("TXO-80.5-call", "TRADE"));
    EXPECT_TRUE(m_tMap.bConnectTopic("TXO--7000--p"));
    EXPECT_EQ(m_tSource.m_sOption, "TXO/7000/P") << "runs of - count as one";
    EXPECT_FALSE(m_tMap.bConnectTopic("TXO-0-C")) << "an option that does not resolve";
    EXPECT_FALSE(m_tMap.bConnectTopic("9999"));
    EXPECT_FALSE(m_tMap.bConnectTopic("9999"));
    // A refusal is not remembered, so the source is asked each time and a topic that becomes known
    // later can still connect.
    EXPECT_EQ(std::count(m_tSource.m_vAsked.begin(), m_tSource.m_vAsked.end(), "9999"), 2) << "tried again";
    EXPECT_FALSE(m_tMap.bConnectTopic("---"));
    EXPECT_FALSE(m_tMap.bConnectTopic(std::string(40, 'Z')));
    EXPECT_EQ(m_tSource.m_vAsked.back(), std::string(29, 'Z')) << "a topic is used up to 29 characters";
}

TEST_F(DdeTest, ValuesOfInterfaceServedAndUnreadableCommodities) {
    ASSERT_TRUE(m_tMap.bConnectTopic("FX"));
    ASSERT_TRUE(m_tMap.bStartAdvise("FX", "BUY"));
    std::string s;
    EXPECT_TRUE(m_tMap.bFormatValue("FX", "BUY", s));
    // BUY normally reads field 3, which holds 12340. For a commodity served by the interface it
    // reads field 4 instead, and 99 with 2 decimals gives "0.99".
    EXPECT_EQ(s, "0.99") << "the interface's bid field, 2 decimals";
    EXPECT_TRUE(m_tMap.bFormatValue("FX", "SELL", s));
    EXPECT_EQ(s, "0") << "an item not linked reads 0";
    ASSERT_TRUE(m_tMap.bConnectTopic("2330"));
    ASSERT_TRUE(m_tMap.bStartAdvise("2330", "NAME"));
    EXPECT_TRUE(m_tMap.bFormatValue("2330", "NAME", s));
    EXPECT_EQ(s, "") << "the name item carries an empty text";
    m_tSource.m_pLast->m_bData = false;
    ASSERT_TRUE(m_tMap.bStartAdvise("2330", "TRADE"));
    EXPECT_TRUE(m_tMap.bFormatValue("2330", "TRADE", s));
    EXPECT_EQ(s, "0") << "no data yet";
    // An unreadable key makes the call itself fail, whereas missing data still succeeds with the
    // text "0". The same false is returned for a topic that was never connected.
    m_tSource.m_pLast->m_bKeyReadable = false;
    EXPECT_FALSE(m_tMap.bFormatValue("2330", "TRADE", s));
    EXPECT_FALSE(m_tMap.bFormatValue("1101", "TRADE", s));
}

// A client of this user over the socket: connect, advise, the value at the
// next pass, then only on change; a wrong service is refused.
TEST_F(DdeTest, AClientOverTheSocketGetsTheValueThenOnlyChanges) {
    const std::string sFolder = (std::filesystem::path(N_TestSupport::sMakeTempFolder("tq_dde"))).string();
    const std::string sPath = sFolder + "/tarn.dde";
    C_DdeServer server(m_tMap, sPath);
    ASSERT_TRUE(server.bOpen());
    C_DdeServer second(m_tMap, sPath);
    EXPECT_FALSE(second.bOpen()) << "a live server's socket is not taken over";
    struct stat st {};
    ASSERT_EQ(::stat(sPath.c_str(), &st), 0);
    // The mask removes the file type bits that st_mode also carries, leaving the permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u) << "user-only socket";
    ::stat(sFolder.c_str(), &st);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The client blocks on its answers: the server is served from a thread.
    std::atomic<bool> bStop{false};
    // While this thread runs, the test reaches the server through its clients alone. It calls the
    // server directly again after the join, so the map and the server are not used from two
    // threads at once.
    std::thread t([&] {
        while (!bStop) server.vServeOnce(5);
    });
    C_DdeClient wrong;
    EXPECT_FALSE(wrong.bConnect(sPath, "other", "2330"));
    C_DdeClient c;
    ASSERT_TRUE(c.bConnect(sPath, "tarn", "2330"));
    EXPECT_TRUE(c.bAdvise("TRADE"));
    EXPECT_FALSE(c.bAdvise("TRADE"));
    EXPECT_FALSE(c.bAdvise("NOSUCH"));
    C_DdeClient lost;
    ASSERT_TRUE(lost.bConnect(sPath, "tarn", "9999")) << "an unknown topic is accepted";
    EXPECT_FALSE(lost.bAdvise("TRADE")) << "but refuses every advise";
    bStop = true;
    t.join();
    // A server that listens already keeps its socket and its conversations.
    EXPECT_TRUE(server.bInitDde());

    // Nothing is pushed by bAdvise or by serving; the value goes out with this pass. It is called
    // by hand here, so the test decides when changes are looked for.
    server.vAdvisePass();
    std::string sTopic, sItem, sText;
    ASSERT_TRUE(c.bReadValue(sTopic, sItem, sText, 5000));
    EXPECT_EQ(sTopic, "2330");
    EXPECT_EQ(sItem, "TRADE");
    EXPECT_EQ(sText, "123.45");
    server.vAdvisePass();
    // The pass has finished, so the read needs no waiting time: a value would have been sent by
    // now.
    EXPECT_FALSE(c.bReadValue(sTopic, sItem, sText, 0)) << "no change, no value";
    // 12350 with 2 decimals must arrive as "123.50", with the trailing zero kept.
    m_tSource.m_pLast->vSet(0, 12350);
    server.vAdvisePass();
    ASSERT_TRUE(c.bReadValue(sTopic, sItem, sText, 5000));
    EXPECT_EQ(sText, "123.50");

    // A client that goes ends its links: the item is free again.
    c.vClose();
    // The server notices the closed connection when it next serves. Until then the link would
    // still occupy the item.
    server.vServeOnce(100);
    EXPECT_TRUE(m_tMap.bStartAdvise("2330", "TRADE"));
    server.vClose();
    EXPECT_FALSE(std::filesystem::exists(sPath));
    std::filesystem::remove_all(sFolder);
}

TEST_F(DdeTest, TheServerThreadPushesOnItsOwnTimer) {
    const std::string sFolder = (std::filesystem::path(N_TestSupport::sMakeTempFolder("tq_dde2"))).string();
    C_DdeServer server(m_tMap, sFolder + "/tarn.dde");
    ASSERT_TRUE(server.bStart());
    C_DdeClient c;
    bool bConnected = false;
    // The thread may not be listening yet right after bStart, so the client tries up to 500 times
    // with 10 ms between, about five seconds in all.
    for (int i = 0; i < 500 && !bConnected; ++i) {
        bConnected = c.bConnect(sFolder + "/tarn.dde", "tarn", "2330");
        if (!bConnected) ::usleep(10000);
    }
    ASSERT_TRUE(bConnected);
    ASSERT_TRUE(c.bAdvise("VOLUME"));
    std::string sTopic, sItem, sText;
    // The test calls no vAdvisePass here, so the value can only come from the server's own thread.
    ASSERT_TRUE(c.bReadValue(sTopic, sItem, sText, 10000));
    EXPECT_EQ(sText, "12345");
    // The server is stopped before its folder is removed, since the socket lies in that folder.
    server.vStop();
    EXPECT_FALSE(server.bIsOpen()) << "a stop ends the service";
    std::filesystem::remove_all(sFolder);
}

}  // namespace
