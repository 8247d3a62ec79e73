// The account password check against the back office's DEALSYS\ files:
// right, linked and wrong passwords, the closed store refusing unless the
// site allows it, the replaced index and damaged files.
#include "tradereport/TdPasswordStore.h"

#include "platform/WinPath.h"
#include "shell/SystemConfig.h"

#include "TdTestBackOffice.h"
#include "support/TempRootFolder.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>

namespace {

using namespace N_TdTest;
using namespace N_TradeReport;

class TdPasswordStore : public ::testing::Test, protected C_TempRootFolder {
protected:
    void SetUp() override {
        vMakeRoot();
        m_tSaved = g_tConfig;
        g_tConfig.aDealPassKey = kTestPassKey;
        g_tConfig.bNonPassword = g_tConfig.bDealPassOpen = false;
    }
    void TearDown() override {
        g_tConfig = m_tSaved;
        vRemoveRoot();
    }
    static std::vector<T_PasswordEntry> vAccounts() {
        return {{12345678, "pw1", {0, 555, 0}}, {555, "shared88", {}}, {4321, "zz", {}}, {99, "", {}}};
    }
    T_SystemConfig m_tSaved;
};

TEST_F(TdPasswordStore, ChecksAndTheFailClosedRule) {
    enum E_Store { kWhole, kNoStore, kNoIndex, kSpecial51 };
    struct T_Case {
        const char* pszName;
        E_Store e;
        const char* pszAccount;
        const char* pszPassword;
        bool bNonPassword, bPassOpen, bExpected;
    } const cases[] = {
        {"right", kWhole, "12345678", "pw1", false, false, true},
        {"linked account's", kWhole, "12345678", "shared88", false, false, true},
        {"wrong", kWhole, "12345678", "pw2", false, false, false},
        {"a prefix of the right one", kWhole, "12345678", "pw", false, false, false},
        {"longer than the right one", kWhole, "12345678", "pw1x", false, false, false},
        {"over 8 characters", kWhole, "00000555", "shared889", false, false, false},
        {"leading zeros", kWhole, "00004321", "zz", false, false, true},
        {"empty password", kWhole, "00000099", "", false, false, true},
        {"wrong even with NONPASSWORD", kWhole, "12345678", "pw2", true, false, false},
        {"account absent", kWhole, "77777777", "x", false, false, false},
        {"account absent, NONPASSWORD", kWhole, "77777777", "x", true, false, true},
        {"account absent, DEAL_PASS_OPEN", kWhole, "77777777", "x", false, true, true},
        {"a path for an account", kWhole, "../x", "pw1", true, true, false},
        {"letters: no record", kWhole, "AB12", "pw1", false, false, false},
        {"letters: no record, NONPASSWORD", kWhole, "AB12", "pw1", true, false, true},
        {"store missing", kNoStore, "12345678", "pw1", false, false, false},
        {"store missing, NONPASSWORD", kNoStore, "12345678", "pw1", true, false, true},
        {"store missing, DEAL_PASS_OPEN", kNoStore, "12345678", "x", false, true, true},
        {"index missing", kNoIndex, "12345678", "pw1", false, false, false},
        {"index missing, DEAL_PASS_OPEN", kNoIndex, "12345678", "pw1", false, true, true},
        {"51 special users", kSpecial51, "12345678", "pw1", false, false, false},
    };
    for (const T_Case& c : cases) {
        std::filesystem::remove_all(std::filesystem::path(m_sRoot) / "DEALSYS");
        if (c.e != kNoStore) vWritePasswordStore(vAccounts(), c.e == kSpecial51 ? 51 : 50);
        if (c.e == kNoIndex) std::filesystem::remove(std::filesystem::path(m_sRoot) / "DEALSYS/PASSWORD.NDX");
        g_tConfig.bNonPassword = c.bNonPassword;
        g_tConfig.bDealPassOpen = c.bPassOpen;
        C_TdPasswordStore s;
        EXPECT_EQ(c.e == kWhole, s.bOpen()) << c.pszName;
        EXPECT_EQ(c.bExpected, s.bCheckPassword(c.pszAccount, c.pszPassword)) << c.pszName;
    }
}

TEST_F(TdPasswordStore, TheSpecialUserLiftsTheRefusalOfAClosedStore) {
    C_TdPasswordStore s;
    EXPECT_FALSE(s.bOpen());
    EXPECT_FALSE(s.bCheckPassword("12345678", "pw1"));
    s.vSetSpecialUser(true);
    EXPECT_TRUE(s.bCheckPassword("12345678", "pw1"));
}

TEST_F(TdPasswordStore, TheKeyDecidesTheStoredText) {
    vWritePasswordStore(vAccounts());
    C_TdPasswordStore s;
    ASSERT_TRUE(s.bOpen());
    EXPECT_EQ(4, s.iRecordCount());
    EXPECT_EQ(2, s.iSpecialUserCount());
    g_tConfig.aDealPassKey = {};
    EXPECT_FALSE(s.bCheckPassword("12345678", "pw1")) << "another site's key reads other texts";
}

TEST_F(TdPasswordStore, AnIndexReplacedWhileOpenIsFoundAgain) {
    vWritePasswordStore(vAccounts());
    C_TdPasswordStore s;
    ASSERT_TRUE(s.bOpen());
    std::vector<T_PasswordEntry> v = vAccounts();
    v.push_back({20000000, "new", {}});
    // The back office rewrites the records in place and puts a new index
    // file in the old one's place; the open handle still reads the old index.
    const std::filesystem::path d = std::filesystem::path(m_sRoot) / "DEALSYS";
    std::filesystem::rename(d / "PASSWORD.NDX", d / "OLD.NDX");
    vWritePasswordStore(v);
    EXPECT_TRUE(s.bCheckPassword("20000000", "new"));
    EXPECT_FALSE(s.bCheckPassword("20000000", "old"));
}

TEST_F(TdPasswordStore, AnIndexPointingPastTheRecordsRefuses) {
    vWritePasswordStore(vAccounts(), 2, 10);
    C_TdPasswordStore s;
    ASSERT_TRUE(s.bOpen());
    EXPECT_FALSE(s.bCheckPassword("12345678", "pw1"));
    g_tConfig.bDealPassOpen = true;
    EXPECT_FALSE(s.bCheckPassword("12345678", "pw1")) << "a damaged store is no missing store";
    // An index shorter than the record count ends the search, not a read past it.
    vWritePasswordStore(vAccounts());
    vPutBackOfficeFile("DEALSYS/PASSWORD.NDX", std::string(5, '\0'));
    C_TdPasswordStore t;
    ASSERT_TRUE(t.bOpen());
    g_tConfig.bDealPassOpen = false;
    EXPECT_FALSE(t.bCheckPassword("12345678", "pw1"));
}

}  // namespace
