#pragma once
// The institutional investors' daily futures and options statistics,
// FuOpJP.JP: per day, product and investor group (身份別) the long and short
// trading and open interest with their nets, in lots and in thousand NT$.
// One SQLite file with two tables of the same columns, futures and options,
// chosen by m_iTable before each call. Products, groups and days always
// reach SQL as bound parameters; the table name only from the selector.
#include "foundation/SQLiteDb.h"

#include <cstdint>
#include <set>
#include <string>

class C_DataSetTable;

struct T_FuOpJPRow {
    int32_t iDay = 0;
    std::string sProduct;
    std::string sIdentity;
    // 多方交易口數 .. 多空未平倉契約金額淨額(千元), in the tables' column order.
    int32_t alValue[12] = {};
};

// The twelve value columns, in table order.
extern const char* const kFuOpJPValueColumns[12];
extern const char* const kFuOpJPCreateFutures;
extern const char* const kFuOpJPCreateOptions;

// Days since 1970-01-01 of "yyyy/mm/dd" or "yyyy-m-d" (any run of '/' and
// '-' separates). A text without three fields gives 0.
int32_t iDayFromDateText(const std::string& sText);

class C_FuOpJPDB {
public:
    C_FuOpJPDB() = default;
    ~C_FuOpJPDB();
    C_FuOpJPDB(const C_FuOpJPDB&) = delete;
    C_FuOpJPDB& operator=(const C_FuOpJPDB&) = delete;

    // "FuOpJP.JP" of the data root when it exists, else
    // "HIS\MISC\FOQ\FuOpJP.JP" (the folder made first); both tables ensured.
    bool bOpen();
    void vEnsureTables();
    void vClose();
    bool bIsOpen() const { return m_bOpen; }
    // Replaces the row of the same day, product and identity. True whenever
    // the store is open: a failing statement is traced by the database layer.
    bool bSaveRow(const T_FuOpJPRow& r);
    bool bGetMaxDate(int32_t& iDay);
    bool bGetDateRange(int32_t& iFirst, int32_t& iLast);
    bool bHasDate(int32_t iDay);
    void vGetProductNames(int32_t iDay, std::set<std::string>& setNames);
    // Day, product and identity set by the caller; the twelve values filled.
    bool bGetRow(T_FuOpJPRow& r);
    // Every column of the rows of the product and identity, for a chart.
    bool bQueryProductIdentity(const std::string& sProduct, const std::string& sIdentity, C_DataSetTable* pTable);
    // Runs a statement such as "BEGIN TRANSACTION" (nothing while closed).
    void vExec(const char* pszSql);

    bool m_bOpen = false;
    int m_iTable = 0;  // 0 futures, 1 options

private:
    // Null for a selector other than 0 or 1.
    const char* pszTable() const;
    C_SQLiteDb m_db;
    // The row query of each table, prepared at its first use (a screen asks
    // for a row per product and group), finalized when the store closes.
    sqlite3_stmt* m_apRowQuery[2] = {nullptr, nullptr};
};
