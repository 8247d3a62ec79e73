#pragma once
// The securities-lending and day-trade store "HIS\OOW\OIBro.DB": per trading
// day and stock the lending figures (OIBorrow_Table), the day-trade lots
// (OIDayTrade_Table) and the newest and oldest lending day (DBInfo). Every
// figure is in lots. A user opens an object for one operation and ends it
// with vCommitAndClose, which refreshes DBInfo. Codes and marks are always
// bound, never formatted into a statement.
#include "foundation/SQLiteDb.h"
#include "foundation/SQLiteStmt.h"

#include <cstdint>
#include <map>
#include <string>

class C_DataSetTable;

struct T_BorrowSum {
    int32_t lDate = 0;
    double dPrevBalance = 0, dSold = 0, dReturned = 0, dAdjusted = 0, dBalance = 0, dLimit = 0;
    char szNote[5] = {};  // not necessarily terminated
};

struct T_DayTradeSum {
    double dDayTrade = 0;
    int32_t lVolume = 0;
};

class C_OIBroDB {
public:
    // With bOpenNow: opens and begins a transaction when open. Most users
    // declare the object and call bOpen themselves.
    explicit C_OIBroDB(bool bOpenNow = false);
    ~C_OIBroDB();
    C_OIBroDB(const C_OIBroDB&) = delete;
    C_OIBroDB& operator=(const C_OIBroDB&) = delete;

    // True whenever the folder HIS\OOW\ is in place; m_bOpen tells whether
    // the database and its tables are.
    bool bOpen();
    bool bCreateTables();
    bool bBeginTransaction();
    void vCommitAndClose();

    bool bWriteBorrow(const T_BorrowSum& r, const std::string& sCode);
    bool bWriteDayTrade(const std::string& sCode, int32_t lDay, double dDayTrade, int32_t lVolume);
    bool bReadMinDate(int32_t& lDay);
    bool bReadMaxDate(int32_t& lDay);
    bool bReadStockMaxDate(const std::string& sCode, int32_t& lDay);
    bool bWriteDBInfo();
    bool bReadDateRange(int32_t& lMinDay, int32_t& lMaxDay);
    bool bPruneBeforeEffectiveDate(const std::string& sCode);
    // Columns "last_stock_remain", "today_stock_remain", "today_stock_sell",
    // "today_stock_return", "today_stock_adjust", "today_stock_limit",
    // "note", "DataDate", ordered by date.
    bool bReadStockBorrow(const std::string& sCode, C_DataSetTable* pTable);
    // Columns "day_trade", "volume", "DataDate", ordered by date.
    bool bReadStockDayTrade(const std::string& sCode, C_DataSetTable* pTable);
    bool bDeleteStock(const std::string& sCode);
    bool bDeleteUselessData();
    // Per code over the days F..T: the first day's previous balance, the
    // sums of sold, returned and adjusted, the last day's balance, limit and
    // mark. The rows are walked in date order whatever plan SQLite picks.
    bool iReadBorrowRange(int32_t lFirst, int32_t lLast, std::map<std::string, T_BorrowSum>& m);
    bool iReadDayTradeRange(int32_t lFirst, int32_t lLast, std::map<std::string, T_DayTradeSum>& m);

    int iExec(const char* pszSql);
    bool m_bOpen = false;
    char m_szName[10] = "OIBro.DB";

private:
    bool bReadOneDate(const char* pszSql, const std::string* pCode, int32_t& lDay);
    void vFinalizeStatements();

    C_SQLiteDb m_db;
    C_SQLiteStmt m_stDeleteBorrow, m_stInsertBorrow, m_stDayTrade, m_stPrune;
    bool m_bInTransaction = false;
};

// The store's folder and path in program form.
constexpr const char* kOIBroFolder = "HIS\\OOW\\";
