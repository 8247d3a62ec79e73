/*
 * Rows added through one C_BrokerStores object collect in an open transaction on each of its three
 * databases; other connections see them once vCommit, or the destructor, commits and closes. A
 * test therefore ends the object's scope before it lets a loader read. C_FakeBrokerStatistics
 * answers from public fields the test sets and logs the filter edits. C_BrokerTest plugs one in
 * for the length of a test and resets the shared filter before and after it.
 */
#pragma once
// Broker stores built by the test in the temporary data root: TOP.DB (its
// DBInfo range), StkVol.DB and MII.DB with the columns the broker
// statistics write, and a broker-statistics double with groups and names.
#include "chart/datasource/BrokerData.h"

#include "DataSourceFixture.h"
#include "foundation/SQLiteDb.h"
#include "platform/WinPath.h"

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace datasourcetest {

class C_BrokerStores {
public:
    C_BrokerStores() {
        // SQLite can create a missing database file but not its folder, so the folders come first.
        std::filesystem::create_directories(N_Platform::sNativePath("HIS\\Broker"));
        std::filesystem::create_directories(N_Platform::sNativePath("HIS\\MII"));
        EXPECT_TRUE(m_oTop.bOpen("HIS\\Broker\\TOP.DB", false));
        EXPECT_TRUE(m_oVol.bOpen("HIS\\Broker\\StkVol.DB", false));
        EXPECT_TRUE(m_oMii.bOpen("HIS\\MII\\MII.DB", false));
        m_oTop.iExec(
            "CREATE TABLE TOP (Date TEXT, Stockid TEXT, BrokerId TEXT, BuyStock REAL, SellStock REAL, BuyMoney REAL, "
            "SellMoney REAL); CREATE TABLE DBInfo (MaxDate TEXT, MinDate TEXT)");
        m_oVol.iExec("CREATE TABLE StkVol (Date TEXT, StockId TEXT, StockVol INTEGER)");
        m_oMii.iExec("CREATE TABLE MII (Date TEXT, StockId TEXT, BuyDEALER REAL, SellDEALER REAL)");
        m_oTop.iExec("BEGIN");
        m_oVol.iExec("BEGIN");
        m_oMii.iExec("BEGIN");
    }
    ~C_BrokerStores() { vCommit(); }
    // Buy and sell are share counts, while vVolume takes lots of 1000 shares: 60000 bought against
    // a volume of 1000 is 60 lots, or 6 %.
    void vTop(int iDay, const char* pszBroker, double dBuy, double dSell, double dBuyMoney = 0, double dSellMoney = 0,
              const char* pszStock = "2330") {
        C_SQLiteStmt s = m_oTop.tGenStatement("INSERT INTO TOP VALUES (?, ?, ?, ?, ?, ?, ?)");
        s.bBindText(1, vFormatRocDate(iDay));
        s.bBindText(2, pszStock);
        s.bBindText(3, pszBroker);
        s.bBindDouble(4, dBuy);
        s.bBindDouble(5, dSell);
        s.bBindDouble(6, dBuyMoney);
        s.bBindDouble(7, dSellMoney);
        s.iExecute();
    }
    void vRange(int iMin, int iMax) {
        C_SQLiteStmt s = m_oTop.tGenStatement("INSERT INTO DBInfo VALUES (?, ?)");
        // The table holds MaxDate before MinDate, the reverse of this method's parameters, so the
        // newest day is bound first.
        s.bBindText(1, vFormatRocDate(iMax));
        s.bBindText(2, vFormatRocDate(iMin));
        s.iExecute();
    }
    void vVolume(int iDay, int64_t lLots, const char* pszStock = "2330") {
        C_SQLiteStmt s = m_oVol.tGenStatement("INSERT INTO StkVol VALUES (?, ?, ?)");
        s.bBindText(1, vFormatRocDate(iDay));
        s.bBindText(2, pszStock);
        // Bound as a double, a whole number is still stored as an integer, through the INTEGER
        // affinity of the column.
        s.bBindDouble(3, static_cast<double>(lLots));
        s.iExecute();
    }
    void vDealer(int iDay, double dBuy, double dSell, const char* pszStock = "2330") {
        C_SQLiteStmt s = m_oMii.tGenStatement("INSERT INTO MII VALUES (?, ?, ?, ?)");
        s.bBindText(1, vFormatRocDate(iDay));
        s.bBindText(2, pszStock);
        s.bBindDouble(3, dBuy);
        s.bBindDouble(4, dSell);
        s.iExecute();
    }
    void vCommit() {
        // The open check lets the destructor run this again after a test has called it.
        for (C_SQLiteDb* p : {&m_oTop, &m_oVol, &m_oMii})
            if (p->bIsOpen()) {
                // SQLite rolls back a transaction that is still open when its connection closes,
                // so the commit must come before vClose.
                p->iExec("COMMIT");
                p->vClose();
            }
    }

private:
    C_SQLiteDb m_oTop, m_oVol, m_oMii;
};

class C_FakeBrokerStatistics : public I_BrokerStatistics {
public:
    int iGetHisDefLength() override { return m_iLength; }
    void vGetBrokerGroupIds(std::vector<std::string>& v, int iGroup) override {
        // An unknown group empties the caller's list rather than leaving old ids in it, and the
        // lookup adds no entry to the map.
        const auto it = m_mGroups.find(iGroup);
        v = it == m_mGroups.end() ? std::vector<std::string>{} : it->second;
    }
    bool bLoadFloatShares() override { return m_bFloatLoaded = true; }
    bool bFloatSharesLoaded() override { return m_bFloatLoaded; }
    int iGetFloatShares(const std::string&) override { return 123456; }
    void vLoadBrokerNames(std::map<std::string, std::string>& m) override { m = m_mNames; }
    bool bEditBrokerFilter(const std::string& sCfg, const std::string& sDat) override {
        m_vEdits.push_back(sCfg + "|" + sDat);
        // The filter changes before the method returns true, so a caller that reloads on true
        // already sees m_tEdited. On false the filter is left alone, yet the call is still logged.
        if (m_bEditChanges) vSetBrokerFilter(m_tEdited);
        return m_bEditChanges;
    }

    int m_iLength = 365;
    std::map<int, std::vector<std::string>> m_mGroups;
    std::map<std::string, std::string> m_mNames;
    bool m_bFloatLoaded = false;
    bool m_bEditChanges = false;
    T_BrokerFilter m_tEdited{1, 30};
    std::vector<std::string> m_vEdits;
};

class C_BrokerTest : public C_DataSourceTest {
protected:
    void SetUp() override {
        C_DataSourceTest::SetUp();
        vResetBrokerFilter();
        vSetBrokerStatistics(&m_oStats);
    }
    void TearDown() override {
        // The base class destroys the document here, while the statistics double is still
        // installed.
        C_DataSourceTest::TearDown();
        vSetBrokerStatistics(nullptr);
        vResetBrokerFilter();
    }
    // One bar on each day from iFirst to iLast (volume 1000 lots).
    C_DAY_TEK_DOC& rDays(int iFirst, int iLast, uint32_t uVolume = 1000) {
        // Prices are in hundredths: close and open 100.00, high 100.10, low 99.90. Weekends get
        // bars too, unlike with vWeekdays.
        for (int d = iFirst; d <= iLast; ++d) m_oSource.vAdd(d, 10000, 10000, 10010, 9990, uVolume);
        return rDoc(oNamed("2330"));
    }
    C_FakeBrokerStatistics m_oStats;
};

}  // namespace datasourcetest
