// Which senders the receiver hears: the listed back-office addresses, or
// without a list the station's own networks.
#include "tradereport/TdSenderFilter.h"

#include "platform/LanNetworks.h"

#include "TdTestBackOffice.h"

#include <gtest/gtest.h>

namespace {

using N_TdTest::dwAddress;
using N_TradeReport::C_TdSenderFilter;

class TdSenders : public ::testing::Test {
protected:
    void SetUp() override {
        N_Platform::vSetLocalNetworkLister(
            [] { return std::vector<N_Platform::T_LocalNetwork>{{dwAddress("192.168.7.20"), dwAddress("255.255.255.0")}}; });
    }
    // The lister is set for the whole process, so it is taken out again before another test runs.
    void TearDown() override { N_Platform::vSetLocalNetworkLister(nullptr); }
};

TEST_F(TdSenders, ListedAddressesOnlyOrTheOwnNetworksWithoutAList) {
    struct T_Case {
        const char* pszList;
        const char* pszSender;
        bool bAccepted;
    };
    const T_Case cases[] = {
        {"", "127.0.0.1", true},
        {"", "192.168.7.99", true},
        {"", "192.168.8.1", false},
        {"", "8.8.8.8", false},
        {"10.0.0.5, 10.0.0.6", "10.0.0.6", true},
        {"10.0.0.5, 10.0.0.6", "10.0.0.5", true},
        {"10.0.0.5, 10.0.0.6", "127.0.0.1", false},
        {"10.0.0.5, 10.0.0.6", "192.168.7.99", false},
        {" 10.0.0.5 ,", "10.0.0.5", true},
        {"backoffice", "127.0.0.1", false},  // a list without one address accepts nobody
        {"10.0.0.300", "192.168.7.99", false},
        {" , ", "127.0.0.1", true},  // no entries: the own networks
    };
    for (const T_Case& c : cases) {
        // A new filter for each row keeps the list of the row before out of the result.
        C_TdSenderFilter f;
        f.vSetSenders(c.pszList);
        EXPECT_EQ(c.bAccepted, f.bAccepts(dwAddress(c.pszSender))) << "[" << c.pszList << "] " << c.pszSender;
    }
}

}  // namespace
