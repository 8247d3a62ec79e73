// The typed index command over TOP.DB: nothing to do when the four indexes
// are there, only the missing ones after a yes, and an error box for a
// store that cannot be opened.
#include "BrokerFixture.h"

#include <filesystem>

namespace {

constexpr const char* kIndexTop = "HIS\\BROKER\\TOP.DB";

class TopIndexCommandTest : public C_BrokerTest {
protected:
    // The three boxes write into one list, so a test checks their order as well as their number. A
    // question is noted as "ask" without its text; the other two keep theirs.
    void SetUp() override {
        C_BrokerTest::SetUp();
        rBrokerConvertEnv().fnAskYesNo = [this](const std::string&) {
            m_vBoxes.push_back("ask");
            return m_bYes;
        };
        rBrokerConvertEnv().fnErrorBox = [this](const std::string& s) { m_vBoxes.push_back("error:" + s); };
        rBrokerConvertEnv().fnStatusBox = [this](const std::string& s) { m_vBoxes.push_back("status:" + s); };
    }
    // The conversion itself leaves the store with its four indexes, which is the starting point of
    // the tests that call this.
    void vConvertOneDay() {
        vWrite("20240305.BK0", sBk0Bytes("20240305", {{"1020", "x", "1", "1", "2", "1", "1"}}, {{"2330", "1020", "1", "2", "3", "4"}}));
        ASSERT_TRUE(bConvertBrokerFile("20240305.BK0"));
    }
    // Indexes that SQLite makes by itself for a key or a UNIQUE column have a null sql and are
    // left out here.
    static std::vector<std::string> vIndexes() {
        return vRows(kIndexTop, "select name from sqlite_master where type='index' and sql is not null order by name");
    }
    std::vector<std::string> m_vBoxes;
    bool m_bYes = true;
};

TEST_F(TopIndexCommandTest, AllIndexesPresentOnlySaysSo) {
    vConvertOneDay();
    vRebuildTopIndexes();
    EXPECT_EQ(m_vBoxes, (std::vector<std::string>{"error:已經建立索引，不需重複執行！"}));
}

TEST_F(TopIndexCommandTest, MissingIndexIsCreatedAfterYesAndNotAfterNo) {
    const std::vector<std::string> vAll{"IndexDate", "IndexStkIdBrkId", "IndexStkIdDate", "IndexStockId"};
    for (bool bYes : {false, true}) {
        // Each answer starts from a new root, so the store and the boxes of the "no" pass cannot
        // affect the "yes" pass.
        vRemoveRoot();
        vMakeRoot();
        m_vBoxes.clear();
        m_bYes = bYes;
        vConvertOneDay();
        // One index of four is gone: a "no" leaves three, a "yes" brings back the full list.
        vExec(kIndexTop, "DROP INDEX IndexDate");
        vRebuildTopIndexes();
        if (bYes) {
            EXPECT_EQ(m_vBoxes, (std::vector<std::string>{"ask", "status:開始建立券商進出索引", "status:完成"}));
            EXPECT_EQ(vIndexes(), vAll);
        } else {
            EXPECT_EQ(m_vBoxes, (std::vector<std::string>{"ask"}));
            EXPECT_EQ(vIndexes().size(), 3u);
        }
    }
}

TEST_F(TopIndexCommandTest, UnopenableOrTablelessStoreShowsTheError) {
    vRebuildTopIndexes();
    EXPECT_EQ(m_vBoxes, (std::vector<std::string>{"error:券商進出資料無法重整,請洽客服!"}));
    // The failed attempt must not leave an empty database behind.
    EXPECT_FALSE(bExists("HIS/BROKER/TOP.DB"));
    m_vBoxes.clear();
    std::filesystem::create_directories(sAt("HIS/BROKER"));
    // This store opens but has no Top to index, so the message differs from the one above, and no
    // question comes first.
    vExec(kIndexTop, "CREATE TABLE Other (x)");
    vRebuildTopIndexes();
    EXPECT_EQ(m_vBoxes, (std::vector<std::string>{"error:券商進出索引無法建立"}));
}

}  // namespace
