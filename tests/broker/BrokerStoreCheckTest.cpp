// The launcher's store check: TOP.DB and INFO.DB are needed, MII.DB only
// warned about.
#include "BrokerFixture.h"

#include "broker/BrokerStoreCheck.h"
#include "platform/WinPath.h"

#include <filesystem>

namespace {

// Takes stores away one after another and checks both the result of the check and the messages it
// would show. The message box is a global function, replaced here by one that collects the texts.
// It is put back in TearDown because the replacement refers to this fixture and must not be called
// after it is gone.
class BrokerStoreCheckTest : public C_BrokerTest {
protected:
    void SetUp() override {
        C_BrokerTest::SetUp();
        m_fnSaved = rBrokerStoreBox();
        rBrokerStoreBox() = [this](const std::string& s) { m_vBoxes.push_back(s); };
    }
    void TearDown() override {
        rBrokerStoreBox() = m_fnSaved;
        C_BrokerTest::TearDown();
    }
    std::function<void(const std::string&)> m_fnSaved;
    std::vector<std::string> m_vBoxes;
};

TEST_F(BrokerStoreCheckTest, MissingStores) {
    vWrite("20240305.BK0", sBk0Bytes("20240305", {{"1020", "合庫", "1", "1", "2", "1", "1"}},
                                     {{"2330", "1020", "1000", "0", "500000", "0"}}));
    ASSERT_TRUE(bConvertBrokerFile("20240305.BK0"));
    // An empty file is a valid empty database for SQLite, so the open below has something to add
    // its table to.
    vWrite("HIS/MII/MII.DB", "");
    {
        C_SQLiteDb db;
        ASSERT_TRUE(db.bOpen("HIS\\MII\\MII.DB", false));
        db.iExec("CREATE TABLE DBInfo (Version INT)");
    }
    struct T_Case {
        const char* pszRemove;
        bool bResult;
        size_t nBoxes;
    };
    // In this order: all there; MII.DB gone; INFO.DB gone too; TOP.DB gone too.
    for (const T_Case& c : {T_Case{nullptr, true, 0}, T_Case{"HIS\\MII\\MII.DB", true, 1},
                            T_Case{"HIS\\BROKER\\INFO.DB", false, 1}, T_Case{"HIS\\BROKER\\TOP.DB", false, 1}}) {
        if (c.pszRemove) std::filesystem::remove(N_Platform::sNativePath(c.pszRemove));
        // Boxes are counted per case, so those of the previous case have to go first.
        m_vBoxes.clear();
        EXPECT_EQ(bCheckBrokerStores(), c.bResult) << (c.pszRemove ? c.pszRemove : "all");
        EXPECT_EQ(m_vBoxes.size(), c.nBoxes);
        for (const std::string& s : m_vBoxes) EXPECT_EQ(s, "無券商資料,請洽客服!");
    }
}

}  // namespace
