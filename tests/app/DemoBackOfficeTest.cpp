// The test back office's password files and watched-account list that
// mkhistory writes, read by the program's own password store and account
// list: the demo account passes with its password under the demo key and
// fails with another password or without the key; a list that is there is
// kept.
#include "platform/WinPath.h"
#include "quoteserver/TradeReports.h"
#include "shell/SystemConfig.h"
#include "tradereport/TdPasswordStore.h"
#include "tradereport/TdSettingsFiles.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

using namespace N_TradeReport;

std::array<uint8_t, 8> aHexKey(const std::string& s) {
    std::array<uint8_t, 8> a{};
    for (size_t i = 0; i < 8; ++i) a[i] = uint8_t(std::strtoul(s.substr(2 * i, 2).c_str(), nullptr, 16));
    return a;
}

class DemoBackOffice : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        m_tSaved = g_tConfig;
        m_sSavedNode = g_tLan.sNodeId;
        g_tLan.sNodeId = "FFFFFFFF";
        g_tConfig.bNonPassword = g_tConfig.bDealPassOpen = false;
    }
    void TearDown() override {
        g_tConfig = m_tSaved;
        g_tLan.sNodeId = m_sSavedNode;
        vRemoveRoot();
    }
    std::string m_sSavedNode;
    T_SystemConfig m_tSaved;
};

TEST_F(DemoBackOffice, TheDemoAccountLogsInWithItsPasswordUnderTheDemoKey) {
    std::string sError;
    ASSERT_TRUE(N_QuoteServer::bWriteDemoPasswordFiles("00001234", N_QuoteServer::kDemoDealPassword, sError)) << sError;
    struct T_Case {
        const char* pszKey;  // DEAL_PASSKEY
        const char* pszAccount;
        const char* pszPassword;
        bool bAccepted;
    } const cases[] = {
        {N_QuoteServer::kDemoDealPassKey, "00001234", "1234", true},
        {N_QuoteServer::kDemoDealPassKey, "00001234", "12345", false},
        {N_QuoteServer::kDemoDealPassKey, "00001234", "", false},
        {N_QuoteServer::kDemoDealPassKey, "00005678", "1234", false},
        {"0000000000000000", "00001234", "1234", false},
    };
    for (const T_Case& c : cases) {
        g_tConfig.aDealPassKey = aHexKey(c.pszKey);
        C_TdPasswordStore store;
        ASSERT_TRUE(store.bOpen());
        EXPECT_EQ(c.bAccepted, store.bCheckPassword(c.pszAccount, c.pszPassword))
            << c.pszKey << " " << c.pszAccount << " " << c.pszPassword;
    }
}

TEST_F(DemoBackOffice, TheListWatchesTheDemoAccountAndAListThatIsThereIsKept) {
    std::string sError;
    ASSERT_TRUE(N_QuoteServer::bWriteDemoPasswordFiles("00001234", "1234", sError)) << sError;
    std::vector<std::string> v;
    ASSERT_TRUE(bLoadTdAccountListWhole(v));
    EXPECT_EQ((std::vector<std::string>{"00001234"}), v);

    ASSERT_TRUE(bSaveTdAccountList({"00005678", "00009999"}));
    ASSERT_TRUE(N_QuoteServer::bWriteDemoPasswordFiles("00001234", "1234", sError)) << sError;
    ASSERT_TRUE(bLoadTdAccountListWhole(v));
    EXPECT_EQ((std::vector<std::string>{"00005678", "00009999"}), v);
}

}  // namespace
