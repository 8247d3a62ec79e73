#include "kernel/DivTranslate.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>

#include "support/TempRootFolder.h"

namespace {

class DivTranslateTest : public C_TempDataRoot {
protected:
    void vMakeStore(const char* pszRows) {
        std::filesystem::create_directories(m_sRoot + "/HIS/MISC/DIV");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((m_sRoot + "/HIS/MISC/DIV/DIV_FILE").c_str(), &db), SQLITE_OK);
        const std::string s = std::string("CREATE TABLE DivTable(ID TEXT, lYear INT, lDate INT, fEXR REAL, fDIV REAL, "
                                          "fZero INT);") + pszRows;
        ASSERT_EQ(sqlite3_exec(db, s.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
};

TEST_F(DivTranslateTest, TwoEventsAdjustBackwardsAndForwards) {
    vMakeStore(
        "INSERT INTO DivTable VALUES('2330',2023,20230801,0,1.0,0);"
        "INSERT INTO DivTable VALUES('2330',2023,20230601,2.0,0,0);"
        "INSERT INTO DivTable VALUES('2317',2023,20230701,0,5.0,0);");
    N_GUI::C_DivTranslate t;
    ASSERT_TRUE(t.vLoad("2330"));
    EXPECT_EQ(t.m_iCount, 2);
    EXPECT_EQ(t.m_vEvents[0].lDate, 20230601);  // sorted by date
    t.m_uReferenceDate = 20231231;
    EXPECT_NEAR(t.fAdjustPrice(60.0f, 20230101), 49.1667f, 0.001f);
    int a, b;
    EXPECT_EQ(t.iFindEvents(20230101, a, b), -1);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // Forwards from an earlier reference: the earliest first.
    t.m_uReferenceDate = 20230101;
    EXPECT_NEAR(t.fAdjustPrice(49.1667f, 20231231), 60.0f, 0.001f);
    EXPECT_EQ(t.fAdjustPrice(60.0f, 20230101), 60.0f);
}

TEST_F(DivTranslateTest, EventDatesAtTheEdges) {
    vMakeStore("INSERT INTO DivTable VALUES('1101',2023,20230601,0,2.0,0);");
    N_GUI::C_DivTranslate t;
    ASSERT_TRUE(t.vLoad("1101"));
    const struct {
        uint32_t uReference, uRecord;
        float fExpected;
    } cases[] = {
        {20231231, 20230601, 10.0f},  // on the record date, record before the reference: not applied
        {20230101, 20230601, 12.0f},  // on the record date, record after the reference: applied
        {20230601, 20230101, 8.0f},   // on the reference date, adjusting backwards: applied
        {20230601, 20231231, 10.0f},  // on the reference date, forwards: not applied (R < lDate)
        {20230601, 20230601, 10.0f},
    };
    for (const auto& c : cases) {
        t.m_uReferenceDate = c.uReference;
        EXPECT_FLOAT_EQ(t.fAdjustPrice(10.0f, c.uRecord), c.fExpected) << c.uReference << " " << c.uRecord;
    }
}

TEST_F(DivTranslateTest, NoEventsOrNoStoreLeavePricesAlone) {
    N_GUI::C_DivTranslate t;
    t.m_byLoaded = 1;
    EXPECT_FALSE(t.vLoad("2330"));  // no store: an empty one is made
    EXPECT_EQ(t.m_byLoaded, 0);
    std::filesystem::remove(m_sRoot + "/HIS/MISC/DIV/DIV_FILE");
    vMakeStore("INSERT INTO DivTable VALUES('2317',2023,20230701,0,5.0,0);");
    EXPECT_FALSE(t.vLoad("2330' OR '1'='1"));  // the code is bound, never part of the SQL
    EXPECT_EQ(t.m_iCount, 0);
    t.m_uReferenceDate = 20231231;
    EXPECT_EQ(t.fAdjustPrice(33.0f, 20230101), 33.0f);
}

TEST_F(DivTranslateTest, AReaderCreatesAnEmptyStoreWhereNoneIsYet) {
    const std::string sStore = m_sRoot + "/HIS/MISC/DIV/DIV_FILE";
    N_GUI::C_DivDB db;
    EXPECT_FALSE(db.bOpen(1)) << "read-only needs the store";
    EXPECT_FALSE(std::filesystem::exists(sStore));
    ASSERT_TRUE(db.bOpen(0));
    std::vector<N_GUI::T_DivEvent> v;
    EXPECT_FALSE(db.iReadDividends(v, "2330"));
    db.vClose();
    ASSERT_TRUE(std::filesystem::exists(sStore));
    sqlite3* p = nullptr;
    ASSERT_EQ(sqlite3_open(sStore.c_str(), &p), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(p, "INSERT INTO DivTable (ID,lYear,lDate,fEXR,fDIV,fZero) VALUES('2330',2023,20230701,0,5,0);",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(p);
    N_GUI::C_DivTranslate t;
    EXPECT_TRUE(t.vLoad("2330"));
    EXPECT_TRUE(db.bOpen(1)) << "read-only once it is there";
}

}  // namespace
