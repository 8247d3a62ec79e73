// Broker names from INFO.DB: head offices only, the pseudo-brokers, the
// hexadecimal numeric codes and the empty map.
#include "BrokerFixture.h"

#include "broker/BrokerNameMap.h"

namespace {

// Converts one day file into INFO.DB and checks which names the map loads from it and what its
// lookups answer. The flag of vLoad decides whether the pseudo-brokers join the stored names. A
// lookup by number goes through the hexadecimal digits, so 0x1020 stands for the id 1020.
class BrokerNameMapTest : public C_BrokerTest {};

TEST_F(BrokerNameMapTest, HeadOfficesAndPseudoBrokers) {
    vWrite("20240305.BK0", sBk0Bytes("20240305",
                                     {{"1020", "合庫", "1", "1", "2", "1", "1"},
                                      {"1021", "合庫台中", "1", "1", "2", "1", "1"},
                                      {"102A", "合庫甲", "1", "1", "2", "1", "1"},
                                      {"9990", "真券商", "1", "1", "2", "1", "1"}},
                                     {}));
    ASSERT_TRUE(bConvertBrokerFile("20240305.BK0"));
    C_BrokerNameMap m;
    m.vLoad(false);
    EXPECT_EQ(m.mNames(), (std::map<std::string, std::string>{{"1020", "合庫"}, {"9990", "真券商"}}));
    struct T_Case {
        int iCode;
        const char* pszName;
    };
    // Branches are not in the map, so a lookup for one gives back its own id: 0x102A becomes
    // "102A".
    for (const T_Case& c : {T_Case{0x1020, "合庫"}, T_Case{0x1021, "1021"}, T_Case{0x102A, "102A"}})
        EXPECT_EQ(m.sNameOfCode(c.iCode), c.pszName) << c.iCode;
    m.vLoad(true);
    EXPECT_EQ(m.sNameOfId("990"), "自定一");
    EXPECT_EQ(m.sNameOfId("998"), "自定九");
    EXPECT_EQ(m.sNameOfId("999"), "自營商");
    EXPECT_EQ(m.sNameOfCode(0x999), "自營商");
    EXPECT_EQ(m.sNameOfId("1020"), "合庫");
}

TEST_F(BrokerNameMapTest, MissingStoreGivesAnEmptyMapOrOnlyThePseudoBrokers) {
    C_BrokerNameMap m;
    m.vLoad(false);
    EXPECT_FALSE(m.bLoaded());
    EXPECT_EQ(m.sNameOfId("1020"), "");
    m.vLoad(true);
    EXPECT_TRUE(m.bLoaded());
    // The ten entries are the ids 990 to 999; none of them needs the store.
    EXPECT_EQ(m.mNames().size(), 10u);
    // An id without a name is echoed once something is loaded, whereas the empty map above answers
    // with an empty text.
    EXPECT_EQ(m.sNameOfId("1020"), "1020");
}

}  // namespace
